/*
 * Picks a replacement symbol file for a plan symbol from entries read out of an ini section.
 * FromSection turns each line into an entry, CountConnections then loads every enabled entry once
 * to learn its connection count, and SubstituteSymbol matches a symbol against the entries by
 * letter code or bare file name. CountConnections has to run before SubstituteSymbol, because
 * CheckCanSubst compares against the count it stores. Accepted pairs go into a cache owned by the
 * caller, which spares loading the replaced symbol again. Texts are compared without regard to
 * case throughout.
 */
#include "PlanSubst.h"

#include "tools/toolclient/Kvn.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/IntList.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QFileInfo>

namespace plan {

namespace {

const String SubstSection = QStringLiteral("SymbolSubstitutions");

String Unquoted(const String& AText)
{
    const String T = AText.trimmed();
    return T.startsWith(u'"') ? AnsiDequotedStr(T, u'"') : T;
}

String BareFileName(const String& AFile)
{
    const String Name = AFile.mid(std::max(AFile.lastIndexOf(u'\\'), AFile.lastIndexOf(u'/')) + 1);
    return Name.left(Name.indexOf(u'.') < 0 ? Name.size() : Name.indexOf(u'.'));
}

bool IsLetter(QChar C)
{
    return C.isLetter();
}

} // namespace

// Takes what follows the last "-", keeps its trailing letters, or the letters before its trailing
// digits, and cuts at the first digit left. For =A1+B2-KA3 that is KA3, then KA, returned as -KA.
// An empty name gives an empty string, while a name without letters such as -12 gives a bare "-".
String GetNameTextPrefix(const String& ANameText)
{
    if (ANameText.isEmpty())
        return {};
    String T = ANameText.mid(ANameText.lastIndexOf(u'-') + 1);
    if (!T.isEmpty()) {
        const QChar Last = T.back();
        if (IsLetter(Last)) {
            qsizetype K = T.size();
            while (K > 0 && IsLetter(T[K - 1]))
                --K;
            T = T.mid(K);
        } else if (Last.isDigit() || Last == u'.') {
            qsizetype J = T.size();
            while (J > 0 && T[J - 1].isDigit())
                --J;
            qsizetype K = J;
            while (K > 0 && IsLetter(T[K - 1]))
                --K;
            T = T.mid(K);
        }
    }
    // Needed for the digit branch, which keeps the number behind the letters, and for names ending
    // in some other character, which reach this point uncut.
    for (qsizetype I = 0; I < T.size(); ++I)
        if (T[I].isDigit()) {
            T.truncate(I);
            break;
        }
    return u'-' + T;
}

// Compares whole codes, so an entry -K matches K12 but not KA3. An empty name text yields an empty
// code, which no entry from FromSection equals, since each of those starts with "-" or "*".
bool TSymbolSubst::HasPrefix(const String& ANameText) const
{
    return Prefix.contains(GetNameTextPrefix(ANameText).toUpper(), Qt::CaseInsensitive);
}

bool TSymbolSubst::HasFilename(const String& AName) const
{
    return Filename.contains(AName, Qt::CaseInsensitive);
}

// The line break between the two names keeps pairs apart that would otherwise join to the same
// key, such as AB with C and A with BC. Add must build its key in the same way.
bool TSubstAcceptedCache::Contains(const String& AReplaced, const String& ASubstitute) const
{
    return FAccepted.contains(AReplaced.toUpper() + u'\n' + ASubstitute.toUpper());
}

void TSubstAcceptedCache::Add(const String& AReplaced, const String& ASubstitute)
{
    FAccepted.insert(AReplaced.toUpper() + u'\n' + ASubstitute.toUpper());
}

TSymbolSubstList TSymbolSubstList::FromSection(const TStrings& ALines)
{
    TSymbolSubstList List;
    for (int I = 0; I < ALines.Count(); ++I) {
        const String Line = ALines.Strings(I);
        const qsizetype Eq = Line.indexOf(u'=');
        // Skips lines without "=" and lines with nothing in front of it, as they name no
        // substitute file.
        if (Eq <= 0)
            continue;
        TSymbolSubst S;
        S.NewSymbolFilename = Line.left(Eq);
        // Items split at every comma: a quoted code holding one is not supported by the file.
        String Rest = Line.mid(Eq + 1);
        while (!Rest.isEmpty()) {
            String Item;
            SplitFirstToken(QStringLiteral(","), Rest, Item);
            // Raising the whole item makes the keywords case-insensitive and stores codes and file
            // names in upper case. new.sym=prefix:k,disabled:yes gives the prefix -K and a
            // disabled entry.
            Item = Item.toUpper();
            if (Item.startsWith(QStringLiteral("PREFIX:"))) {
                String Code = Unquoted(Item.mid(7));
                if (!Code.startsWith(u'-') && !Code.startsWith(u'*'))
                    Code.prepend(u'-');
                S.Prefix << Code;
            } else if (Item.startsWith(QStringLiteral("FILENAME:"))) {
                S.Filename << Unquoted(Item.mid(9));
            } else if (Item.trimmed() == QStringLiteral("DISABLED:YES")) {
                S.Disabled = true;
            }
        }
        List.Items.push_back(std::move(S));
    }
    return List;
}

TSymbolSubstList TSymbolSubstList::ReadFile(const String& AFileName)
{
    // Checked before the ini is opened, so that a missing file is reported instead of passing for
    // an empty list.
    if (!QFileInfo(AFileName).isFile())
        throw ETools(GetToolString(60016));
    TMemIniFile Ini(AFileName);
    TStringList Lines;
    Ini.ReadSectionValues(SubstSection, &Lines);
    return FromSection(Lines);
}

// Rebuilds Items from the entries that could be placed. The entries are moved out while the loop
// runs, so AUnplaceable must not touch the list.
void TSymbolSubstList::CountConnections(TKvn& AKvn,
                                        const std::function<void(const String& file)>& AUnplaceable)
{
    std::vector<TSymbolSubst> Kept;
    for (TSymbolSubst& S : Items) {
        if (S.Disabled)
            continue;
        const int32_t Handle = AKvn.PlaceSymbol(S.NewSymbolFilename, 0, 10, 10, 0, 1);
        if (Handle == 0) {
            if (AUnplaceable)
                AUnplaceable(S.NewSymbolFilename);
            continue;
        }
        S.NoOfConns = AKvn.GetSymbolConnectionCount(0, Handle);
        // The symbol was placed only to be counted and is removed at once, so that it does not
        // stay in the plan.
        AKvn.RemoveSymbol(0, Handle);
        Kept.push_back(std::move(S));
    }
    Items = std::move(Kept);
}

// Accepts a substitute with 4 connections for a symbol with 3 or 4, but not for one with 5. Only
// acceptance is cached; a refused pair, or a replaced file that yields no handle, is tried again
// on the next call.
bool CheckCanSubst(TKvn& AKvn, const TSymbolSubst& ASubst, const String& AReplacedFile,
                   TSubstAcceptedCache& ACache)
{
    if (ACache.Contains(AReplacedFile, ASubst.NewSymbolFilename))
        return true;
    const int32_t Handle = AKvn.CreateSymbol(AReplacedFile);
    if (Handle == 0)
        return false;
    const int Count = AKvn.GetSymbolConnectionCount(0, Handle);
    AKvn.RemoveSymbol(0, Handle);
    const bool Accepted = ASubst.NoOfConns >= Count;
    if (Accepted)
        ACache.Add(AReplacedFile, ASubst.NewSymbolFilename);
    return Accepted;
}

String TSymbolSubstList::SubstituteSymbol(TKvn& AKvn, const String& AReplacedFile,
                                          const String& ANameText, TSubstAcceptedCache& ACache,
                                          QStringList& ANotAccepted) const
{
    const String Name = BareFileName(AReplacedFile);
    String Result;
    // Runs through all entries without stopping, so a later accepted one overrides an earlier one,
    // while a later refused one leaves the result alone. The result stays empty when nothing is
    // accepted.
    for (const TSymbolSubst& S : Items) {
        if (S.Disabled || !(S.HasPrefix(ANameText) || S.HasFilename(Name)))
            continue;
        if (CheckCanSubst(AKvn, S, AReplacedFile, ACache))
            Result = S.NewSymbolFilename;
        else if (!ANotAccepted.contains(S.NewSymbolFilename))
            ANotAccepted << S.NewSymbolFilename;
    }
    return Result;
}

} // namespace plan
