/*
 * Turns symbol strings into parallel lists of entries and takes entries out again without losing
 * step with the pin-name string. Parsing runs in two stages: marked bracket groups are first
 * written out as text, then a one-pass character parser fills the symbol list and, in step with
 * it, the sub-name list. An entry inside brackets carries its or-section and alternative packed
 * into its object slot. The removal routines read that slot later to settle a section, so list
 * index J and pin section J + 1 must keep describing the same entry.
 */
#include "foundation/DBStrings.h"

#include "foundation/Counters.h"
#include "foundation/ListItems.h"
#include "foundation/SymbolStrings.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

#include <cstdint>
#include <vector>

namespace {

// Longer items lose their tail without an error. The parser counts characters before trimming,
// SplitDBStringSections after it.
constexpr int MaxItemLength = 255;

[[noreturn]] void RaiseTooLong(const String& AStr)
{
    throw EConvertError(
        QStringLiteral("Symbol string too long after expansion: \"%1\"").arg(AStr.left(200)));
}

String UpperToQuestionMark(const String& AName)
{
    String S = AName.toUpper();
    const int Q = S.indexOf(u'?');
    if (Q >= 0)
        S.truncate(Q);
    return S;
}

} // namespace

// Each extractor works on what the one before left in P.Name, so the order of the three calls is
// part of the entry format.
TDBEntryParts SplitDBEntry(const String& AEntry)
{
    TDBEntryParts P;
    P.Name = AEntry;
    ExtractSymbolTypesSuffix(P.Name, P.Type1, P.Type2);
    ExtractSectionNumberSuffix(P.Name, P.State);
    ExtractRefTypeSuffix(P.Name, P.RefType);
    return P;
}

// The cut at "?" comes before the suffixes are split off, so a suffix written behind a "?" has no
// effect on the name or on AState.
String DBEntryName(const String& AEntry, int* AState)
{
    const TDBEntryParts P = SplitDBEntry(UpperToQuestionMark(AEntry));
    if (AState)
        *AState = P.State;
    return P.Name;
}

String DBLibTypeName(const String& ALibName)
{
    // Only the last extension goes: "lib/a.b.sym" gives "A.B".
    return UpperToQuestionMark(QFileInfo(ALibName).completeBaseName());
}

namespace {

// Step 1 of parsing: repeats the bracket groups marked "]#n".
String ExpandBracketRepeats(const String& AStr)
{
    String S = AStr;
    int Start = 0;
    for (;;) {
        // Example: in "[K1;K2]#2" the marker is at 6 and the group at 0..6. The "#2" is removed
        // and ";[K1;K2]" inserted, giving "[K1;K2];[K1;K2]". Without a further marker, or with no
        // digit behind it, the loop ends and the rest stays as written.
        const int Marker = S.indexOf(QStringLiteral("]#"), Start);
        // A group needs something between its brackets.
        if (Marker < 0 || Marker < Start + 2)
            break;
        const int Open = S.indexOf(u'[', Start);
        if (Open < 0 || Open > Marker - 2)
            break;
        int End = Marker + 2;
        while (End < S.size() && S[End].isDigit())
            ++End;
        if (End == Marker + 2)
            break;
        bool Ok = false;
        const qlonglong N = S.mid(Marker + 2, End - Marker - 2).toLongLong(&Ok);
        S.remove(Marker + 1, End - Marker - 1);
        Start = Marker + 1;
        if (!Ok || N < 2)
            continue; // the count goes; later groups are still expanded
        const String Group = S.mid(Open, Marker + 1 - Open);
        // The size is worked out before anything is copied, and in double, because a count with
        // many digits would overflow an integer product.
        if (double(S.size()) + double(N - 1) * double(Group.size() + 1) > MaxDBStringLength)
            RaiseTooLong(AStr);
        String Copies;
        for (qlonglong I = 1; I < N; ++I)
            Copies += u';' + Group;
        S.insert(Marker + 1, Copies);
        // The search goes on behind the inserted copies, so they are not scanned again.
        Start = Marker + 1 + int(Copies.size());
    }
    // Also catches a string that was too long from the start and had nothing to repeat.
    if (S.size() > MaxDBStringLength)
        RaiseTooLong(AStr);
    return S;
}

// Holds the state of one pass over the expanded string. Source is a reference to the unexpanded
// text, used for the error message, and must outlive the parser.
struct TParser {
    TParser(const String& ASource, TStringList* ASymbols, TStringList* ANames)
        : Source(ASource), Symbols(ASymbols), Names(ANames)
    {}
    const String& Source;
    TStringList* Symbols;
    TStringList* Names;
    String Item, SubName;
    bool Counting = false;
    int Section = 0, Alternative = 0;
    // AfterBracket and AfterParen record that a closing character has already ended the item, so
    // the separator that follows does not add an empty entry. The next ";" resets both.
    bool InBrackets = false, AfterBracket = false, InNameGroup = false, AfterParen = false;

    void Append(QChar C)
    {
        if (Item.size() < MaxItemLength)
            Item += C;
    }
    // Adds to both lists together, which keeps a sub name at the index of its symbol. With
    // counting on, "++X1(R;R)" gives R with X1, then R with X2.
    void Add(const String& AName, TObject* AOrIndex)
    {
        if (Symbols->Count() >= MaxDBStringEntries)
            RaiseTooLong(Source);
        Symbols->AddObject(AName, AOrIndex);
        if (Names) {
            Names->Add(SubName);
            if (Counting)
                StepCounterTextAuto(SubName, true);
        }
    }
    // Ends the current item and adds it as often as its "#n" says: "NO#3" gives NO three times. An
    // empty item without a count is added as an empty entry, so "A;;B" gives three entries and
    // later ones keep their position. A count that is no number, zero or negative adds nothing.
    void End(bool WithOrIndex)
    {
        String E = Item.trimmed();
        Item.clear();
        TObject* OrIndex = WithOrIndex ? DBOrIndexObject(Section, Alternative) : nullptr;
        // The search starts at 1, so a "#" in first place belongs to the name.
        const int Hash = E.indexOf(u'#', 1);
        if (Hash < 1) {
            Add(E, OrIndex);
            return;
        }
        bool Ok = false;
        const qlonglong N = E.mid(Hash + 1).trimmed().toLongLong(&Ok);
        E.truncate(Hash);
        if (!Ok)
            return;
        // Tested before the loop, so a huge count fails at once instead of filling the lists
        // first.
        if (N > MaxDBStringEntries - Symbols->Count())
            RaiseTooLong(Source);
        for (qlonglong I = 0; I < N; ++I)
            Add(E, OrIndex);
    }
    // Example: "A;[B|C;D];E" gives A and E without an or-index, B as section 1 alternative 1, and
    // C and D as section 1 alternative 2. Section keeps rising over the whole string, so the
    // copies of a repeated group are separate sections that are decided independently.
    void Char(QChar C)
    {
        switch (C.unicode()) {
        case u'[':
            InBrackets = true;
            ++Section;
            Alternative = 1;
            break;
        case u'|':
            if (!AfterParen)
                End(true);
            AfterParen = false;
            Item.clear();
            ++Alternative;
            break;
        case u';':
            if (AfterBracket || AfterParen) {
                AfterBracket = AfterParen = false;
                break;
            }
            End(InBrackets);
            break;
        case u']':
            AfterBracket = true;
            if (!AfterParen)
                End(true);
            AfterParen = false;
            Item.clear();
            InBrackets = false;
            break;
        case u'(':
            SubName = Item;
            Counting = SubName.startsWith(QStringLiteral("++"));
            if (Counting)
                SubName.remove(0, 2);
            Item.clear();
            // Parentheses without a name in front form no group: the matching ")" is then ignored
            // and the item before it is ended by the next separator or the end of the string.
            InNameGroup = !IsBlank(SubName);
            break;
        case u')':
            if (!InNameGroup)
                break;
            AfterParen = true;
            // A bracket closed just before, as in "X([A|B])", has already ended its last item.
            if (!AfterBracket)
                End(InBrackets);
            Item.clear();
            SubName.clear();
            Counting = false;
            InNameGroup = false;
            break;
        default:
            Append(C);
            break;
        }
    }
};

} // namespace

// The side lists may be null or shorter than the symbol list; an index beyond their end is
// skipped.
void TakeOutDBEntry(int J, TStringList* SymbolList, TStringList* NameList,
                    TStringList* AArticleList)
{
    SymbolList->Delete(J);
    for (TStringList* L : {NameList, AArticleList})
        if (L && J < L->Count())
            L->Delete(J);
}

// The number itself is stored as the pointer, so it must never be dereferenced or freed. Section
// 1, alternative 2 gives 0x20001.
TObject* DBOrIndexObject(int ASection, int AAlternative)
{
    const std::uintptr_t V = (std::uintptr_t(std::uint16_t(AAlternative)) << 16) |
                             std::uintptr_t(std::uint16_t(ASection));
    return reinterpret_cast<TObject*>(V);
}

int DBOrSection(const TObject* AObject)
{
    return int(reinterpret_cast<std::uintptr_t>(AObject) & 0xFFFF);
}

int DBOrAlternative(const TObject* AObject)
{
    return int((reinterpret_cast<std::uintptr_t>(AObject) >> 16) & 0xFFFF);
}

// Blank parts are not counted and "#n" is not expanded, so N is not an index into the lists of
// ParseDBSectionString: in "A;;B" the second entry is B.
bool GetDBStringSection(const String& AStr, int N, String& AItem)
{
    AItem.clear();
    if (IsBlank(AStr) || N < 1)
        return false;
    String S = AStr;
    S.remove(u'[');
    S.remove(u']');
    S.replace(u'|', u';');
    int Count = 0;
    for (const QStringView Part : QStringView(S).split(u';')) {
        if (IsBlank(Part.toString()))
            continue;
        if (++Count == N) {
            AItem = Part.toString().trimmed();
            return true;
        }
    }
    return false;
}

bool IsSimpleDBString(const String& S)
{
    return !S.contains(u';') && !S.contains(u'|') && S.indexOf(u'#', 1) < 0;
}

int FindDBStringSectionIndex(const String& ALibName, const String& AStr)
{
    const String Name = DBLibTypeName(ALibName);
    String Entry;
    for (int N = 1; GetDBStringSection(AStr, N, Entry); ++N)
        if (DBEntryName(Entry) == Name)
            return N;
    return -1;
}

void ParseDBSectionString(const String& AStr, TStringList* ASymbolList, TStringList* ANameList)
{
    ASymbolList->Clear();
    if (ANameList)
        ANameList->Clear();
    try {
        const String S = ExpandBracketRepeats(AStr);
        TParser P{AStr, ASymbolList, ANameList};
        for (const QChar C : S)
            P.Char(C);
        // A trailing ";" leaves Item empty and therefore adds no entry.
        if (!P.Item.isEmpty())
            P.End(false);
    } catch (...) {
        // The lists may be partly filled when an error comes, so they are emptied before it is
        // passed on.
        ASymbolList->Clear();
        if (ANameList)
            ANameList->Clear();
        throw;
    }
}

void SplitDBStringSections(const String& AStr, TStringList* AList)
{
    AList->Clear();
    QStringList Parts = AStr.split(u';');
    // One empty part at the end is dropped; empty parts elsewhere stay as entries, so "A;;" gives
    // A and an empty one.
    if (Parts.size() > 1 && Parts.last().isEmpty())
        Parts.removeLast();
    if (AStr.isEmpty())
        return;
    for (const String& Part : Parts)
        AList->Add(Part.trimmed().left(MaxItemLength));
}

int GetSectionNumberSuffix(const String& S)
{
    const int P = S.indexOf(QChar(0x00A7));
    if (P < 0)
        return 0;
    bool Ok = false;
    // The whole rest must be a number: "A§2" gives 2, "A§2x" gives 0.
    const int N = S.mid(P + 1).toInt(&Ok);
    return Ok ? N : 0;
}

namespace {

// Entry J leaves the lists, and its section the pin-name string (into ARemoved when given).
void RemoveEntryWithPins(int J, String& PinNameStr, TRemovedSection* ARemoved,
                         TStringList* NameList, TStringList* SymbolList, TStringList* AArticleList)
{
    TakeOutDBEntry(J, SymbolList, NameList, AArticleList);
    if (!IsBlank(PinNameStr)) {
        String Pins;
        ExtractListItem(u';', J + 1, PinNameStr, Pins);
        if (ARemoved)
            ARemoved->PinNames = Pins;
    }
}

} // namespace

namespace {

// Takes the entries at AGone (descending indexes) out of AList in one pass: an or-section can
// hold tens of thousands of alternatives, and each single removal shifts the whole list.
void DeleteEntries(TStringList* AList, const std::vector<int>& AGone)
{
    if (!AList || AGone.empty())
        return;
    // Shifting entries forward suits neither kind of list: an owning list would free objects in
    // the tail that were already moved forward, and a sorted list sets its own positions. These
    // delete singly, which needs the descending order to keep the remaining indexes valid.
    if (AList->OwnsObjects() || AList->Sorted()) {
        for (int J : AGone)
            if (J < AList->Count())
                AList->Delete(J);
        return;
    }
    std::vector<bool> Drop(size_t(AList->Count()), false);
    for (int J : AGone)
        if (J < AList->Count())
            Drop[size_t(J)] = true;
    // Kept is the next slot to fill. With 1 and 3 gone out of five, entries 2 and 4 move to 1 and
    // 2, and the last two slots are cut off.
    int Kept = 0;
    for (int R = 0; R < AList->Count(); ++R) {
        if (Drop[size_t(R)])
            continue;
        if (Kept != R) {
            AList->SetStrings(Kept, AList->Strings(R));
            AList->SetObjects(Kept, AList->Objects(R));
        }
        ++Kept;
    }
    while (AList->Count() > Kept)
        AList->Delete(AList->Count() - 1);
}

} // namespace

void DecideDBOrSection(int ASection, int AAlternative, String& PinNameStr, TStringList* NameList,
                       TStringList* SymbolList, TStringList* AArticleList)
{
    // Section 0 marks plain entries, which would otherwise all match here and could be removed.
    if (ASection == 0)
        return;
    std::vector<int> Gone;
    for (int J = SymbolList->Count() - 1; J >= 0; --J) {
        if (DBOrSection(SymbolList->Objects(J)) != ASection)
            continue;
        // Clearing the slot makes a chosen member plain, so a later call for this section passes
        // it by.
        if (DBOrAlternative(SymbolList->Objects(J)) == AAlternative)
            SymbolList->SetObjects(J, nullptr);
        else
            Gone.push_back(J);
    }
    // The pin-name sections leave last first, as one removal after another would take them.
    for (int J : Gone) {
        if (IsBlank(PinNameStr))
            break;
        String Pins;
        ExtractListItem(u';', J + 1, PinNameStr, Pins);
    }
    for (TStringList* L : {SymbolList, NameList, AArticleList})
        DeleteEntries(L, Gone);
}

void RemoveDBStringSectionItem(int AIndex, String& PinNameStr, const String& ANewPins,
                               TRemovedSection* Removed, TStringList* NameList,
                               TStringList* SymbolList, TStringList* AArticleList)
{
    if (!SymbolList || AIndex < 0 || AIndex >= SymbolList->Count())
        return;
    // Read before the removal, because the index then belongs to another entry or to none.
    const int Section = DBOrSection(SymbolList->Objects(AIndex));
    const int Alternative = DBOrAlternative(SymbolList->Objects(AIndex));
    if (IsBlank(ANewPins)) {
        RemoveEntryWithPins(AIndex, PinNameStr, Removed, NameList, SymbolList, AArticleList);
    } else {
        // A cable that keeps pins stays with the pins left over.
        String Old;
        ReplaceListItem(u';', AIndex + 1, ANewPins, PinNameStr, Old);
    }
    // The other alternatives of its or-section leave whole, also in the cable case.
    DecideDBOrSection(Section, Alternative, PinNameStr, NameList, SymbolList, AArticleList);
}
