#include "dialogs/ModelValues.h"

#include "foundation/StringLists.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Classes.h"

QStringList SplitModelValues(const String& AText)
{
    TStringList L;
    L.SetDelimiter(u';');
    SetDelimitedTextAnyQuote(&L, AText);
    QStringList R;
    for (int I = 0; I < L.Count(); ++I)
        R << L.Strings(I);
    return R;
}

String JoinModelValues(const QStringList& AValues)
{
    QStringList Q;
    for (const String& V : AValues)
        Q << QuoteIfNeeded(V.trimmed(), u'"', u';');
    return Q.join(u';');
}

String ModelLineValues(const TStringList& ATable, const String& AKey)
{
    const int I = ATable.IndexOfName(AKey);
    if (I < 0)
        return {};
    const String S = ATable.Strings(I);
    return S.mid(S.indexOf(u'=') + 1);
}
