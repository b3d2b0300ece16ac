/*
 * Splits and joins the semicolon-separated values that follow the "=" of a table line, and finds
 * lines by key, one at a time or through an index built once for many look-ups.
 */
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

String ModelLineValuesAt(const TStringList& ATable, int I)
{
    if (I < 0 || I >= ATable.Count())
        return {};
    const String S = ATable.Strings(I);
    const int Eq = S.indexOf(u'=');
    return Eq < 0 ? String() : S.mid(Eq + 1);
}

String ModelLineValues(const TStringList& ATable, const String& AKey)
{
    return ModelLineValuesAt(ATable, ATable.IndexOfName(AKey));
}

QHash<String, int> ModelLineIndex(const TStringList& ATable)
{
    QHash<String, int> Index;
    Index.reserve(ATable.Count());
    for (int I = ATable.Count() - 1; I >= 0; --I) {
        const String S = ATable.Strings(I);
        const int Eq = S.indexOf(u'=');
        if (Eq >= 0)
            Index.insert(S.left(Eq).trimmed().toUpper(), I);
    }
    return Index;
}
