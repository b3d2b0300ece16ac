/*
 * Makes a new area that holds the mechanical counterparts of the symbols in a given one, lined up
 * in a row. The counterpart's name comes from the database, its library type from the drawing or,
 * failing that, from a load through the window. Symbols without a name or type are left out. If
 * none remains, a warning is shown and the empty area is still returned, so a caller has to test
 * for symbols and not for null.
 */
#include "handlers/AreaHandler.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/commands/ReplaceSymbols.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "symbols/LibType.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <cstdlib>

namespace {

constexpr Word txNoMechanicalSymbols = 2785;

// Does nothing when either symbol has no texts. The tag number is carried over only for those of
// the four texts that both symbols have.
void TakeTexts(TGdrSymbol& ANew, const TGdrSymbol& AOld)
{
    TSymbolTexts* To = ANew.SymbolTexts();
    const TSymbolTexts* From = AOld.SymbolTexts();
    if (!To || !From)
        return;
    To->SetName(From->Name());
    To->SetSymbType(From->SymbType());
    To->SetArticle(From->Article());
    To->SetSymbFunction(From->SymbFunction());
    for (TMainTextType Kind : {tt_SymbolName, tt_SymbolType, tt_SymbolArticle, tt_SymbolFunction})
        if (TGdrText* T = To->GetSymbText(Kind); T && From->GetSymbText(Kind))
            T->SetTagNo(From->GetSymbText(Kind)->TagNo());
}

} // namespace

std::unique_ptr<TSelectArea> MechanicalSymbolsArea(TDocWindow& AWindow, TSelectArea& AArea)
{
    TDrawing* D = AWindow.Drawing();
    auto Result = std::make_unique<TSelectArea>();
    Result->SetSubDrawing(AArea.SubDrawing());
    Result->SetSubDrawingArticle(AArea.SubDrawingArticle());
    Result->SetSymbols(new TSymbols);
    const TSymbols* Symbols = AArea.Symbols();
    Integer X = 0;
    const TGdrSymbol* Previous = nullptr;
    // Without a drawing, library types or symbols the loop does not run, and the warning at the
    // end follows.
    for (int I = 0; D && D->LibTypes() && Symbols && I < Symbols->Count(); ++I) {
        const TGdrSymbol* Old = Symbols->Symbol(I);
        Integer State = 0;
        const String Name = Old ? DatabaseMechanicalSymbol(*Old, &State) : String();
        if (Name.isEmpty())
            continue;
        TGdrLibType* Type = D->LibTypes()->FindType(Name, 0, false, false);
        // A loaded type may already stand in the drawing's list; the index test avoids inserting
        // it twice. After an insert, the pointer the list returns is the one used.
        if (!Type) {
            Type = AWindow.LoadLibType(Name);
            if (Type && D->LibTypes()->IndexOf(Type) < 0)
                Type = D->LibTypes()->InsertLibType(Type, false);
        }
        if (!Type)
            continue;
        auto* New = new TGdrSymbol(Type, true, true);
        if (State > 0)
            New->SetState(State);
        TakeTexts(*New, *Old);
        New->SetLay(Old->Lay());
        // In a row from the origin, each box beside the one before.
        if (Previous)
            X += std::abs(Previous->SymbolBox().Right) + std::abs(New->SymbolBox().Left);
        // The first symbol stands at X 0. If its box ends at Right 30 and the next one begins at
        // Left -10, the next is placed at 30 + 10 = 40, so the two boxes touch at 30.
        New->SetPosition({X, 0, 0});
        Result->Symbols()->Add(New);
        Previous = New;
    }
    if (!Result->HasSymbols())
        MessageDlgOk(ProgramTitle(), GetLanguageText(txNoMechanicalSymbols), mtWarning);
    return Result;
}
