/*
 * Prepares a cable wire list for layout, mostly by changing the wires of the list in place. The
 * two splitting steps first number the rows of each run of one-line wires through
 * NumberOneLineWires, then use that position to pick one element out of comma lists of wire and
 * pin names. CalcUniqueSymbolIndexes reads the same OneLineWireIndex to keep such wires apart, so
 * it sees them as one-line wires only once they are numbered. Both selection steps go through
 * KeepWires, which puts a new list object in place of the old one, so a pointer to the old list
 * must not be kept across them.
 */
#include "CableWireSteps.h"

#include "tools/toolkit/PlanHelpers.h"

#include "platform/rtl/Classes.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace plan {

namespace {

// An empty name needs no quotes here and becomes nothing between two commas; only CableCommaText
// treats a lone empty name specially.
bool NeedsQuotes(const String& AName)
{
    for (const QChar C : AName) {
        if (C.unicode() <= u' ' || C == u',' || C == u'"')
            return true;
    }
    return false;
}

// The content of the quoted text at the start, doubled quotes reduced to one.
String FirstQuotedName(const String& AText)
{
    String Out;
    // Starts at 1 because the caller has checked that character 0 is the opening quote. The text
    // "A""B",C gives A"B: the doubled quote is taken as one, the next single quote ends the name.
    for (qsizetype i = 1; i < AText.size(); ++i) {
        if (AText[i] == u'"') {
            if (i + 1 < AText.size() && AText[i + 1] == u'"') {
                Out += u'"';
                ++i;
                continue;
            }
            break;
        }
        Out += AText[i];
    }
    return Out;
}

// Reduces a path to its file name without case, so one symbol file reached through different
// folders or spellings compares equal: C:\Lib\IEC_X.SYM and /lib/iec_x.sym both give iec_x.sym.
// Without a slash lastIndexOf gives -1 and the whole name is used.
String FileKey(const String& AName)
{
    const qsizetype Slash = std::max(AName.lastIndexOf(u'\\'), AName.lastIndexOf(u'/'));
    return AName.mid(Slash + 1).toCaseFolded();
}

bool SamePinNames(const TKvnCableEnd& A, const TKvnCableEnd& B)
{
    // Equal counts are needed before the loop, as it reads both ends at the same index.
    if (A.PinCount() != B.PinCount())
        return false;
    for (int i = 0; i < A.PinCount(); ++i) {
        if (A.KvnSymConns->GetItem(i).NameText != B.KvnSymConns->GetItem(i).NameText)
            return false;
    }
    return true;
}

// Ends with equal pin names get one number, so the pair test compares numbers; the names are
// hashed in place, without joining them.
class TPinNameIds {
public:
    int IdOf(const TKvnCableEnd& AEnd)
    {
        size_t Hash = qHash(AEnd.PinCount());
        for (int i = 0; i < AEnd.PinCount(); ++i)
            Hash = qHashMulti(Hash, AEnd.KvnSymConns->GetItem(i).NameText);
        // Different names can share a hash, so a bucket holds each distinct end found under it and
        // the names themselves decide.
        std::vector<std::pair<const TKvnCableEnd*, int>>& Bucket = FBuckets[Hash];
        for (const auto& [End, Id] : Bucket) {
            if (SamePinNames(*End, AEnd))
                return Id;
        }
        // Keeps the address of the end, not a copy: the ends must stay alive and their pin names
        // unchanged for as long as this object is in use.
        Bucket.emplace_back(&AEnd, FCount);
        return FCount++;
    }

private:
    QHash<size_t, std::vector<std::pair<const TKvnCableEnd*, int>>> FBuckets;
    int FCount = 0;
};

// Groups the row numbers by key, then collects them name by name, so the result follows the order
// of ANames and, within one name, the old list order. With the names -W2, -W1 all wires of -W2
// come first. If no wire matches, the list ends up empty, while an empty ANames leaves it as it
// was.
void KeepWires(std::unique_ptr<TKvnCablewireList>& AList, const QStringList& ANames,
               const std::function<const String&(const TKvnCablewire&)>& AKey)
{
    if (ANames.isEmpty() || !AList)
        return;
    QHash<String, std::vector<int>> Rows;
    for (int i = 0; i < AList->Count(); ++i)
        Rows[AKey(*AList->GetItem(i))].push_back(i);
    auto Kept = std::make_unique<TKvnCablewireList>(true);
    std::vector<bool> Taken(static_cast<size_t>(AList->Count()), false);
    QSet<String> Seen;
    for (const String& Name : ANames) {
        // A repeated name would add the same wire pointers to the owning list twice, and they
        // would then be deleted twice.
        if (Seen.contains(Name))
            continue;
        Seen.insert(Name);
        for (const int Row : Rows.value(Name)) {
            Kept->Add(AList->GetItem(Row));
            Taken[static_cast<size_t>(Row)] = true;
        }
    }
    // Ownership is read before Release, and the old list gives up its wires before it is replaced;
    // otherwise its destruction would delete wires that the new list now holds. Only an owning
    // list has its unselected wires deleted here.
    const bool Owned = AList->OwnsObjects();
    std::vector<TKvnCablewire*> Old = AList->Release();
    if (Owned) {
        for (size_t i = 0; i < Old.size(); ++i) {
            if (!Taken[i])
                delete Old[i];
        }
    }
    AList = std::move(Kept);
}

QStringList CommaItems(const String& AText)
{
    TStringList Items;
    SetCommaList(Items, AText);
    QStringList Out;
    for (int i = 0; i < Items.Count(); ++i)
        Out << Items[i];
    return Out;
}

// Row k of a one-line run takes the element at place k of the key's order; empty elements
// keep their places.
std::vector<int> SortedPlaces(const QStringList& AKeys)
{
    // Only the filled places take part in the sort. For the keys 3, empty, 1 Filled is 0, 2 and
    // Sorted is 2, 0, which gives the places 2, 1, 0: row 0 takes "1", row 1 the empty element,
    // row 2 takes "3". Equal keys keep their order.
    std::vector<int> Filled;
    for (int i = 0; i < AKeys.size(); ++i) {
        if (!AKeys[i].isEmpty())
            Filled.push_back(i);
    }
    std::vector<int> Sorted = Filled;
    std::stable_sort(Sorted.begin(), Sorted.end(),
                     [&AKeys](int a, int b) { return ComparePinNames(AKeys[a], AKeys[b]) < 0; });
    std::vector<int> Places(static_cast<size_t>(AKeys.size()));
    for (int i = 0; i < AKeys.size(); ++i)
        Places[static_cast<size_t>(i)] = i;
    for (size_t m = 0; m < Filled.size(); ++m)
        Places[static_cast<size_t>(Filled[m])] = Sorted[m];
    return Places;
}

// Replaces each pin name that is a comma list by its element AElement. Names without a comma stay,
// and so does the whole list when the element is out of range, including the -1 of a failed
// search.
void PickCommaPins(TKvnCableEnd& AEnd, int AElement)
{
    for (int p = 0; p < AEnd.PinCount(); ++p) {
        String& Name = AEnd.KvnSymConns->GetItem(p).NameText;
        if (!Name.contains(u','))
            continue;
        const QStringList Items = CommaItems(Name);
        if (AElement >= 0 && AElement < Items.size())
            Name = Items[AElement];
    }
}

void PickWireName(TKvnCablewire& AWire, int AElement)
{
    const QStringList Names = CommaItems(AWire.CableWireName);
    if (AElement >= 0 && AElement < Names.size())
        AWire.CableWireName = Names[AElement];
}

String FirstPinName(const TKvnCableEnd& AEnd)
{
    return AEnd.PinCount() > 0 ? AEnd.KvnSymConns->GetItem(0).NameText : String();
}

// Positions within each run of one-line wires; ANewRun says where a run starts.
void NumberOneLineWires(
    TKvnCablewireList& AList,
    const std::function<bool(const TKvnCablewire&, const TKvnCablewire&)>& ANewRun)
{
    int i = 0;
    for (int n = 0; n < AList.Count(); ++n) {
        TKvnCablewire& W = *AList.GetItem(n);
        // An ordinary wire ends the run, so one-line wires behind it count from 0 again even for
        // the same cable.
        if (!IsOneLineWire(W)) {
            i = 0;
            continue;
        }
        if (n > 0 && ANewRun(*AList.GetItem(n - 1), W))
            i = 0;
        // A row that already has a position keeps it and does not advance the counter.
        if (W.OneLineWireIndex == -1)
            W.OneLineWireIndex = i++;
    }
}

} // namespace

String CableCommaText(const QStringList& ANames)
{
    // Without this a single unnamed wire would give the same empty text as no names at all.
    if (ANames.size() == 1 && ANames.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList Parts;
    for (const String& Name : ANames) {
        // Example: the names A 1, B"2 and 3 give "A 1","B""2",3.
        if (NeedsQuotes(Name))
            Parts << u'"' + String(Name).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            Parts << Name;
    }
    return Parts.join(u',');
}

void CalcWiresStr(TKvnCablewireList& AList)
{
    // One pass per cable instead of one per wire.
    QHash<String, QStringList> Names;
    std::vector<String> Cables;
    Cables.reserve(static_cast<size_t>(AList.Count()));
    for (int i = 0; i < AList.Count(); ++i) {
        TKvnCablewire* W = AList.GetItem(i);
        W->WiresStr.clear();
        // The cable name is kept per row so that the last loop can look up the text without asking
        // the wire again.
        Cables.push_back(W->CableName());
        Names[Cables.back()] << W->CableWireName;
    }
    QHash<String, String> Texts;
    for (auto It = Names.cbegin(); It != Names.cend(); ++It) {
        String Text = CableCommaText(It.value());
        // Only the start of the text counts: "A 1",B becomes A 1, while 1,"A 2" stays whole. A
        // cable with one unnamed wire has the text "" and so ends with an empty WiresStr.
        if (Text.startsWith(u'"'))
            Text = FirstQuotedName(Text);
        Texts.insert(It.key(), Text);
    }
    for (int i = 0; i < AList.Count(); ++i)
        AList.GetItem(i)->WiresStr = Texts.value(Cables[static_cast<size_t>(i)]);
}

// Works in two passes. The first collects what the pair test needs and resets all numbers to -1;
// the second gives the next number to each end still at -1 and passes it on to the ends of its
// group that may merge with it. The passes cannot be joined, because the pin use counts are
// complete only after the last wire.
void CalcUniqueSymbolIndexes(TKvnCablewireList& AList, bool AFromSide)
{
    // Only ends of one full name can merge, so the pair test runs within those groups; in list
    // order within a group it gives what a scan over all wires gives.
    QHash<String, std::vector<int>> Groups;
    QHash<QPair<String, int32_t>, int> PinUse;
    std::vector<String> CableNames;
    std::vector<String> FileKeys;
    std::vector<int> PinIds;
    TPinNameIds Ids;
    for (int i = 0; i < AList.Count(); ++i) {
        CableNames.push_back(AList.GetItem(i)->CableName());
        TKvnCableEnd& E = AList.GetItem(i)->CableEnd(AFromSide);
        FileKeys.push_back(FileKey(E.SymbolFilename));
        PinIds.push_back(E.SymbolHandle != 0 ? Ids.IdOf(E) : -1);
        E.UniqueSymbolIndex = -1;
        ++PinUse[{E.FullName, E.SymbolPinIndex}];
        if (E.SymbolHandle != 0)
            Groups[E.FullName].push_back(i);
    }
    // Ends without a symbol are counted too. If three wires use one terminal pin, none of those
    // terminal ends merges through the terminal rule, and each gets its own symbol.
    auto UsedMoreThanTwice = [&PinUse](const TKvnCableEnd& E) {
        return PinUse.value({E.FullName, E.SymbolPinIndex}) > 2;
    };
    auto MayMerge = [&](int j, int k) {
        const TKvnCablewire& WJ = *AList.GetItem(j);
        const TKvnCablewire& WK = *AList.GetItem(k);
        const TKvnCableEnd& E = WJ.CableEnd(AFromSide);
        const TKvnCableEnd& E2 = WK.CableEnd(AFromSide);
        // One-line wires stay separate whatever their ends are, hence this test comes first.
        if (WJ.OneLineWireIndex != -1 || WK.OneLineWireIndex != -1)
            return false;
        // For a power rail the same symbol and pin are enough; pin names and symbol file are not
        // compared.
        if (E.SymbolIsPowerrail)
            return E2.SymbolHandle == E.SymbolHandle && E2.SymbolPinIndex == E.SymbolPinIndex;
        if (PinIds[static_cast<size_t>(j)] != PinIds[static_cast<size_t>(k)] ||
            FileKeys[static_cast<size_t>(j)] != FileKeys[static_cast<size_t>(k)])
            return false;
        // Terminals merge only for the same wire index of the same cable, so two different cores
        // on one terminal are drawn as two symbols.
        if (E.SymbolIsTerm || E2.SymbolIsTerm) {
            return CableNames[static_cast<size_t>(j)] == CableNames[static_cast<size_t>(k)] &&
                   WJ.CableWireIndex == WK.CableWireIndex && !UsedMoreThanTwice(E) &&
                   !UsedMoreThanTwice(E2);
        }
        return true;
    };
    int N = 0;
    for (int j = 0; j < AList.Count(); ++j) {
        TKvnCableEnd& E = AList.GetItem(j)->CableEnd(AFromSide);
        if (E.UniqueSymbolIndex != -1)
            continue;
        E.UniqueSymbolIndex = N++;
        const auto Group = Groups.constFind(E.FullName);
        // Ends without a symbol are never put in a group, so they neither pass on their number nor
        // receive one.
        if (E.SymbolHandle == 0 || Group == Groups.constEnd())
            continue;
        for (const int k : *Group) {
            if (k != j && MayMerge(j, k))
                AList.GetItem(k)->CableEnd(AFromSide).UniqueSymbolIndex = E.UniqueSymbolIndex;
        }
    }
}

void KeepCablewiresOfCables(std::unique_ptr<TKvnCablewireList>& AList, const QStringList& ANames)
{
    // The return type is spelled out because the lambda would otherwise return a copy, and the
    // reference handed on by the std::function would point to a destroyed string.
    KeepWires(AList, ANames,
              [](const TKvnCablewire& W) -> const String& { return W.CableFullName; });
}

void SelectIncludedTerminals(std::unique_ptr<TKvnCablewireList>& AList,
                             const QStringList& AIncluded)
{
    KeepWires(AList, AIncluded,
              [](const TKvnCablewire& W) -> const String& { return W.FromSide.FullName; });
}

void MoveScreenWiresToCableEnd(TKvnCablewireList& AList)
{
    const int Count = AList.Count();
    for (int p = 0; p < Count - 1; ++p) {
        const TKvnCablewire* W = AList.GetItem(p);
        if (!W->CableWireIsScreen)
            continue;
        // f becomes the first row of the cable and q the last row of its first unbroken run. The
        // search for f needs no bound, since the screen's own row p matches at the latest.
        int f = 0;
        while (AList.GetItem(f)->CableHandle != W->CableHandle)
            ++f;
        int q = f;
        while (q + 1 < AList.Count() && AList.GetItem(q + 1)->CableHandle == W->CableHandle)
            ++q;
        // A screen inside the run moves down to its last place. One that stands apart moves up
        // behind the run: in A A B S C, with S the screen of A, p is 3 and q is 1, so S goes to
        // place 2 and B follows it.
        if (q > p)
            AList.Move(p, q);
        else if (q + 1 < p)
            AList.Move(p, q + 1);
    }
}

// With a cable the pins are not looked at. The answer can change once a name has been picked from
// its list, which is why the splitting steps number the whole list first and from then on go by
// OneLineWireIndex.
bool IsOneLineWire(const TKvnCablewire& AWire)
{
    if (AWire.CableHandle != 0)
        return AWire.CableWireName.contains(u',');
    const TKvnCableEnd& F = AWire.FromSide;
    return F.PinCount() > 0 && F.KvnSymConns->GetItem(0).NameText.contains(u',');
}

} // namespace plan

namespace plan {

void SplitOneLineWires(TKvnCablewireList& AList, int APrimSortOrder)
{
    // Two neighbours that both have a cable are compared by cable; if either has none, the from
    // symbol decides.
    NumberOneLineWires(AList, [](const TKvnCablewire& P, const TKvnCablewire& W) {
        if (P.CableHandle != 0 && W.CableHandle != 0)
            return P.CableHandle != W.CableHandle;
        return P.FromSide.SymbolHandle != W.FromSide.SymbolHandle;
    });
    QStringList Keys; // a row without its key uses the row before's
    for (int n = 0; n < AList.Count(); ++n) {
        TKvnCablewire& W = *AList.GetItem(n);
        const int k = W.OneLineWireIndex;
        if (k == -1)
            continue;
        int r = 0;
        if (W.CableHandle != 0) {
            const TKvnCableEnd* KeyEnd = APrimSortOrder == 0   ? &W.ToSide
                                         : APrimSortOrder == 5 ? &W.FromSide
                                                               : nullptr;
            // The key must be read before the picks below, which overwrite this row's own lists.
            // Other rows still hold their full lists. With order 2 and the wire names 3,1,2 the
            // places are 1, 2, 0, so rows 0, 1 and 2 take the names 1, 2 and 3.
            if (APrimSortOrder == 2)
                Keys = CommaItems(W.CableWireName);
            else if (KeyEnd && KeyEnd->HasPinName() && KeyEnd->SymbolPinIndex < KeyEnd->PinCount())
                Keys = CommaItems(KeyEnd->PinName());
            const std::vector<int> Places = SortedPlaces(Keys);
            if (k < static_cast<int>(Places.size()))
                r = Places[static_cast<size_t>(k)];
            PickWireName(W, r);
        }
        PickCommaPins(W.FromSide, r);
        PickCommaPins(W.ToSide, r);
    }
}

void SplitOneLineTerminalWires(TKvnCablewireList& AList)
{
    NumberOneLineWires(AList, [](const TKvnCablewire& P, const TKvnCablewire& W) {
        return P.FromSide.SymbolHandle != W.FromSide.SymbolHandle;
    });
    TStringList Keys;
    TStringList PinNames;
    // All rows are entered, ordinary ones too, so that entry n of both lists belongs to wire n.
    for (int n = 0; n < AList.Count(); ++n) {
        Keys.Add(AList.GetItem(n)->FromSide.FullName);
        PinNames.Add(FirstPinName(AList.GetItem(n)->FromSide));
    }
    DistributeCommaPinNames(Keys, PinNames);
    for (int n = 0; n < AList.Count(); ++n) {
        TKvnCablewire& W = *AList.GetItem(n);
        if (W.OneLineWireIndex == -1)
            continue;
        const String Name = PinNames[n];
        // The place of the name is looked up in the terminal's comma list before the loop below
        // overwrites that list. The to end and the wire name then take the element at the same
        // place; a name that is not found gives -1 and leaves both unchanged.
        const int a = static_cast<int>(CommaItems(FirstPinName(W.FromSide)).indexOf(Name));
        for (int p = 0; p < W.FromSide.PinCount(); ++p)
            W.FromSide.KvnSymConns->GetItem(p).NameText = Name;
        PickCommaPins(W.ToSide, a);
        PickWireName(W, a);
    }
}

} // namespace plan
