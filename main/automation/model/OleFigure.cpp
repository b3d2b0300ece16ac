#include "automation/model/OleFigure.h"

#include "automation/AutomationServices.h"

#include <algorithm>

namespace kvn {

KvnPtr<IUnknownK> FigureCollection(const String& AClassName, TFigurObject* AFigure,
                                   TKvnAutoObject& AOwner)
{
    return MakeWrapper(AClassName, AFigure, AOwner.OwnerDocumentRef(), AOwner.Application());
}

void SetFigureLanguageTitle(TFigurObject& AFigure, std::int32_t ALangCode, const QString& AValue)
{
    if (TStringList* Titles = AFigure.Titles())
        for (int I = 0; I < Titles->Count(); ++I)
            if (TFigurObject::TitleLanguage(Titles, I) == ALangCode) {
                Titles->SetStrings(I, AValue);
                return;
            }
    AFigure.AddTitle(AValue, ALangCode);
}

QVariant FigureStates(const TFigurObject& AFigure)
{
    std::vector<Integer> States;
    AFigure.GetStates(States);
    KvnArrayValue Array;
    Array.LowerBound = 0;
    for (Integer State : States)
        Array.Items.append(std::int32_t(State));
    return QVariant::fromValue(Array);
}

} // namespace kvn
