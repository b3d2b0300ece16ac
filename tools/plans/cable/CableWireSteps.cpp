#include "CableWireSteps.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace plan {

namespace {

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

String FileKey(const String& AName)
{
    const qsizetype Slash = std::max(AName.lastIndexOf(u'\\'), AName.lastIndexOf(u'/'));
    return AName.mid(Slash + 1).toCaseFolded();
}

bool SamePinNames(const TKvnCableEnd& A, const TKvnCableEnd& B)
{
    if (A.PinCount() != B.PinCount())
        return false;
    if (A.KvnSymConns.get() == B.KvnSymConns.get())
        return true;
    for (int i = 0; i < A.PinCount(); ++i) {
        if (A.KvnSymConns->GetItem(i).NameText != B.KvnSymConns->GetItem(i).NameText)
            return false;
    }
    return true;
}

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
        if (Seen.contains(Name))
            continue;
        Seen.insert(Name);
        for (const int Row : Rows.value(Name)) {
            Kept->Add(AList->GetItem(Row));
            Taken[static_cast<size_t>(Row)] = true;
        }
    }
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

} // namespace

String CableCommaText(const QStringList& ANames)
{
    if (ANames.size() == 1 && ANames.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList Parts;
    for (const String& Name : ANames) {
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
        Cables.push_back(W->CableName());
        Names[Cables.back()] << W->CableWireName;
    }
    QHash<String, String> Texts;
    for (auto It = Names.cbegin(); It != Names.cend(); ++It) {
        String Text = CableCommaText(It.value());
        if (Text.startsWith(u'"'))
            Text = FirstQuotedName(Text);
        Texts.insert(It.key(), Text);
    }
    for (int i = 0; i < AList.Count(); ++i)
        AList.GetItem(i)->WiresStr = Texts.value(Cables[static_cast<size_t>(i)]);
}

void CalcUniqueSymbolIndexes(TKvnCablewireList& AList, bool AFromSide)
{
    // Only ends of one full name can merge, so the pair test runs within those groups; in list
    // order within a group it gives what a scan over all wires gives.
    QHash<String, std::vector<int>> Groups;
    QHash<QPair<String, int32_t>, int> PinUse;
    std::vector<String> CableNames;
    std::vector<String> FileKeys;
    for (int i = 0; i < AList.Count(); ++i) {
        CableNames.push_back(AList.GetItem(i)->CableName());
        TKvnCableEnd& E = AList.GetItem(i)->CableEnd(AFromSide);
        FileKeys.push_back(FileKey(E.SymbolFilename));
        E.UniqueSymbolIndex = -1;
        ++PinUse[{E.FullName, E.SymbolPinIndex}];
        if (E.SymbolHandle != 0)
            Groups[E.FullName].push_back(i);
    }
    auto UsedMoreThanTwice = [&PinUse](const TKvnCableEnd& E) {
        return PinUse.value({E.FullName, E.SymbolPinIndex}) > 2;
    };
    auto MayMerge = [&](int j, int k) {
        const TKvnCablewire& WJ = *AList.GetItem(j);
        const TKvnCablewire& WK = *AList.GetItem(k);
        const TKvnCableEnd& E = WJ.CableEnd(AFromSide);
        const TKvnCableEnd& E2 = WK.CableEnd(AFromSide);
        if (WJ.OneLineWireIndex != -1 || WK.OneLineWireIndex != -1)
            return false;
        if (E.SymbolIsPowerrail)
            return E2.SymbolHandle == E.SymbolHandle && E2.SymbolPinIndex == E.SymbolPinIndex;
        if (!SamePinNames(E, E2) ||
            FileKeys[static_cast<size_t>(j)] != FileKeys[static_cast<size_t>(k)])
            return false;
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
        int f = 0;
        while (AList.GetItem(f)->CableHandle != W->CableHandle)
            ++f;
        int q = f;
        while (q + 1 < AList.Count() && AList.GetItem(q + 1)->CableHandle == W->CableHandle)
            ++q;
        if (q > p)
            AList.Move(p, q);
        else if (q + 1 < p)
            AList.Move(p, q + 1);
    }
}

bool IsOneLineWire(const TKvnCablewire& AWire)
{
    if (AWire.CableHandle != 0)
        return AWire.CableWireName.contains(u',');
    const TKvnCableEnd& F = AWire.FromSide;
    return F.PinCount() > 0 && F.KvnSymConns->GetItem(0).NameText.contains(u',');
}

} // namespace plan
