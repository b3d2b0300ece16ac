/*
 * Reads the program's connection list into raw rows and prepares their ends for the plan.
 * BuildRawConnList fetches the rows, line texts and symbol names in batches, and on request
 * AssignJumperIDs adds the jumper numbers from the terminal list. SplitTerminalsIntoPseudoSymbols
 * then replaces some terminal sides by data of their own, from which SymbolForSide later makes a
 * symbol without reading the terminal again. The jumper numbers must be set before the split,
 * since they are looked up by the symbol handle that the split clears.
 */
#include "HostConnList.h"

#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanTermList.h"

#include "plugins/base/KvnOle.h"
#include "plugins/base/ToolUtil.h"

#include <unordered_map>
#include <unordered_set>

namespace connplan {

namespace {

constexpr int TerminalType = 11;
// All row elements: both sides, the wire number and the line.
constexpr int ConnListFlags = 63;
constexpr int JumperLinkData = 10;

// Releases a list of the program when its block is left, also by an exception. It is made after
// the Create call has returned, so a failed creation frees nothing.
template <void (TKvn::*Free)()> class TListGuard {
public:
    explicit TListGuard(TKvn& AKvn) : FKvn(AKvn) {}
    ~TListGuard()
    {
        try {
            (FKvn.*Free)();
        } catch (const std::exception&) {
            // A program gone in the middle of the read has no list left to release.
        }
    }
    TListGuard(const TListGuard&) = delete;
    TListGuard& operator=(const TListGuard&) = delete;

private:
    TKvn& FKvn;
};

// Gives exactly ACount numbers whatever the program answers: a shorter array is filled up with
// zeros and a longer one cut. Nine items with ACount 12 leave R[9] to R[11] at 0, so the callers
// may use fixed positions.
std::vector<int32_t> Elements(const QVariant& AArray, size_t ACount)
{
    const QVariantList Items =
        AArray.typeId() == QMetaType::QVariantList ? AArray.toList() : VariantArrayItems(AArray);
    std::vector<int32_t> R(ACount, 0);
    for (size_t K = 0; K < ACount && K < size_t(Items.size()); ++K)
        R[K] = Items[qsizetype(K)].toInt();
    return R;
}

bool RowIsEmpty(const QVariant& AArray)
{
    if (!AArray.isValid() || AArray.isNull())
        return true;
    return AArray.typeId() == QMetaType::QVariantList ? AArray.toList().isEmpty()
                                                      : VariantArrayItems(AArray).isEmpty();
}

// Takes four numbers in a row from AFirst: 0 reads E[0] to E[3], 4 reads E[4] to E[7]. The jumper
// number starts as -1 and changes for terminals alone, in AssignJumperIDs.
void FillSide(TKvnRawConnListItemSide& S, const std::vector<int32_t>& E, int AFirst)
{
    S.SymbolHandle = E[size_t(AFirst)];
    S.PinIndex = E[size_t(AFirst) + 1];
    S.PageIndex = E[size_t(AFirst) + 2];
    S.SymbolType = E[size_t(AFirst) + 3];
    S.LaskeID = -1;
}

} // namespace

TKvnRawConnList BuildRawConnList(TPlanHost& AHost, bool AAssignJumperIDs)
{
    TKvn& Kvn = AHost.Kvn();
    TKvnRawConnList List;
    {
        Kvn.CreateConnList(0, -1);
        const TListGuard<&TKvn::FreeConnList> Guard(Kvn);
        const int Count = Kvn.GetConnListCount();
        std::vector<plan::TPlanCallSpec> Calls;
        Calls.reserve(size_t(std::max(0, Count)));
        for (int Row = 0; Row < Count; ++Row)
            Calls.push_back({"GetConnList", {Row, ConnListFlags}});
        const std::vector<QVariantList> Rows = plan::RunHostCalls(Kvn, Calls);
        std::vector<int32_t> Handles, PartLines;
        std::unordered_set<int32_t> Seen;
        for (int Row = 0; Row < Count; ++Row) {
            const QVariant& Array = Rows[size_t(Row)].value(0);
            if (RowIsEmpty(Array))
                throw ETools(QStringLiteral("Unable to create connection list"));
            const std::vector<int32_t> E = Elements(Array, 12);
            auto Item = std::make_unique<TKvnRawConnListItem>();
            FillSide(Item->FromSide, E, 0);
            FillSide(Item->ToSide, E, 4);
            Item->WireNoHandle = E[8];
            Item->WireNoPageIndex = E[9];
            // One entry per row, repeats included, because the texts are handed back to the rows
            // by index.
            PartLines.push_back(E[10]);
            for (int32_t H : {E[0], E[4]})
                if (Seen.insert(H).second)
                    Handles.push_back(H);
            List.push_back(std::move(Item));
        }
        std::vector<std::unique_ptr<plan::TPartLineTexts>> LineTexts =
            plan::ReadPartLineTextsOf(AHost, PartLines);
        for (size_t K = 0; K < List.size(); ++K)
            List[K]->FPartLineTexts = std::move(LineTexts[K]);
        // The symbol names once per handle, in one run.
        std::vector<plan::TPlanCallSpec> Names;
        Names.reserve(Handles.size());
        for (int32_t H : Handles)
            Names.push_back({"GetSymbolText", {-1, H}});
        const std::vector<QVariantList> Texts = plan::RunHostCalls(Kvn, Names);
        std::unordered_map<int32_t, String> NameOf;
        for (size_t K = 0; K < Handles.size(); ++K)
            NameOf[Handles[K]] = Texts[K].value(0).toString();
        for (auto& Item : List) {
            Item->FromSide.FID = NameOf[Item->FromSide.SymbolHandle];
            Item->ToSide.FID = NameOf[Item->ToSide.SymbolHandle];
        }
    }
    // The block above has ended, so the connection list is released before AssignJumperIDs creates
    // the terminal list.
    if (AAssignJumperIDs)
        AssignJumperIDs(AHost, List);
    return List;
}

void AssignJumperIDs(TPlanHost& AHost, TKvnRawConnList& AList)
{
    TKvn& Kvn = AHost.Kvn();
    Kvn.CreateTermList();
    const TListGuard<&TKvn::FreeTermList> Guard(Kvn);
    const int Count = Kvn.GetTermListCount();
    std::vector<plan::TPlanCallSpec> Calls;
    Calls.reserve(size_t(std::max(0, Count)) * 2);
    for (int Row = 0; Row < Count; ++Row) {
        Calls.push_back({"GetTermList", {Row}});
        Calls.push_back({"GetTermListData", {Row, JumperLinkData}});
    }
    const std::vector<QVariantList> Out = plan::RunHostCalls(Kvn, Calls);
    std::vector<std::pair<int32_t, int32_t>> Rows;
    for (int Row = 0; Row < Count; ++Row) {
        // Element 4 names the row's terminal and element 6 stands in when that is 0; the second
        // answer of the row is its jumper link.
        const std::vector<int32_t> E = Elements(Out[size_t(Row) * 2].value(0), 12);
        Rows.emplace_back(E[4] != 0 ? E[4] : E[6], Out[size_t(Row) * 2 + 1].value(0).toInt());
    }
    const std::unordered_map<int32_t, int32_t> Jumper = JumperLinksOfRows(Rows);
    for (auto& Item : AList)
        for (TKvnRawConnListItemSide* S : {&Item->FromSide, &Item->ToSide})
            if (S->SymbolType == TerminalType)
                S->LaskeID = JumperIDOf(Jumper, S->SymbolHandle);
}

// A terminal may have several rows. A later value other than 0 replaces the earlier one, and 0
// never clears it: (5,0), (5,3), (5,0) give 3 for terminal 5, while (5,3), (5,4) give 4.
std::unordered_map<int32_t, int32_t>
JumperLinksOfRows(const std::vector<std::pair<int32_t, int32_t>>& ARows)
{
    std::unordered_map<int32_t, int32_t> Links;
    for (const auto& [Terminal, Value] : ARows) {
        const auto [At, New] = Links.emplace(Terminal, Value);
        if (!New && Value != 0)
            At->second = Value;
    }
    return Links;
}

// A value of 0 and an unknown terminal both give -1. If 0 came through, two unlinked terminals
// would look joined by one jumper when BuildConnListFromHost compares their numbers.
int32_t JumperIDOf(const std::unordered_map<int32_t, int32_t>& ALinks, int32_t ATerminal)
{
    const auto Found = ALinks.find(ATerminal);
    return Found == ALinks.end() || Found->second == 0 ? -1 : Found->second;
}

bool IsSplitTerminal(TPlanHost& AHost, int32_t AHandle)
{
    const plan::TPlanSymbolRead& R = AHost.ReadSymbol(AHandle);
    if (R.SymbolType != TerminalType)
        return false;
    return IsSplitPinSet(R.PinNames, R.PinIOStatus);
}

// The first pin with a direction that has a later pin of another name decides, together with that
// pin; further pairs are not looked at. One input and one output leave the terminal whole,
// anything else splits it: "1" and "2" both inputs give true, "1" input and "2" output false. Pins
// that all share a name never split.
bool IsSplitPinSet(const std::vector<String>& ANames, const std::vector<int32_t>& AIOStatus)
{
    const size_t N = std::min(ANames.size(), AIOStatus.size());
    std::vector<TKvnOutputStatus> Status(N);
    for (size_t I = 0; I < N; ++I)
        Status[I] = plan::OutputStatusOfIO(AIOStatus[I] & 255);
    for (size_t I = 0; I < N; ++I) {
        if (Status[I] == TKvnOutputStatus::osNone)
            continue;
        for (size_t J = I + 1; J < N; ++J) {
            if (ANames[I].compare(ANames[J], Qt::CaseInsensitive) == 0)
                continue;
            const bool InDiffers = (Status[I] == TKvnOutputStatus::osInput) !=
                                   (Status[J] == TKvnOutputStatus::osInput);
            const bool OutDiffers = (Status[I] == TKvnOutputStatus::osOutput) !=
                                    (Status[J] == TKvnOutputStatus::osOutput);
            return !(InDiffers && OutDiffers);
        }
    }
    return false;
}

void SplitTerminalsIntoPseudoSymbols(TPlanHost& AHost, TKvnRawConnList& AList)
{
    std::vector<int32_t> Terminals;
    std::unordered_set<int32_t> Seen;
    for (const auto& Item : AList)
        for (const TKvnRawConnListItemSide* S : {&Item->FromSide, &Item->ToSide})
            if (S->SymbolType == TerminalType && S->SymbolHandle != 0 &&
                Seen.insert(S->SymbolHandle).second)
                Terminals.push_back(S->SymbolHandle);
    AHost.PrefetchSymbols(Terminals);
    // Terminals are judged once up front. For any other symbol the lookup below inserts false, so
    // it passes unchanged.
    std::unordered_map<int32_t, bool> Split;
    for (int32_t H : Terminals)
        Split[H] = IsSplitTerminal(AHost, H);
    for (auto& Item : AList)
        for (TKvnRawConnListItemSide* S : {&Item->FromSide, &Item->ToSide}) {
            if (S->SymbolHandle == 0 || !Split[S->SymbolHandle])
                continue;
            const plan::TPlanSymbolRead& R = AHost.ReadSymbol(S->SymbolHandle);
            // Each side gets a pseudo symbol of its own, even when two wires share a pin: a split
            // terminal with three wire ends becomes three pseudo symbols.
            auto D = std::make_unique<TPseudoSymbolData>();
            D->SymbolType = R.SymbolType;
            D->RefDes = R.RefDes;
            // A negative index counts as pin 0; one past the pins read gives an empty name and
            // osNone.
            const size_t Pin = size_t(std::max(0, S->PinIndex));
            D->OutputStatus = Pin < R.PinIOStatus.size()
                                  ? plan::OutputStatusOfIO(R.PinIOStatus[Pin] & 255)
                                  : TKvnOutputStatus::osNone;
            D->PinName = Pin < R.PinNames.size() ? R.PinNames[Pin] : String();
            D->SymbolArticle = R.Texts.Article;
            D->SymbolTypeText = R.Texts.TypeText;
            D->SymbolFunction = R.Texts.FunctionText;
            D->PseudoHandle = NextPseudoHandle();
            // Stored before SymbolHandle is cleared below, because SideKey needs it to match the
            // side with the filter. PinIndex becomes 0 since the pseudo symbol has this pin first.
            D->OrigHandle = S->SymbolHandle;
            S->FPseudoSymbolData = std::move(D);
            S->PinIndex = 0;
            S->SymbolHandle = 0;
        }
}

std::unique_ptr<TKvnSymbol> SymbolFromPseudoData(const TPseudoSymbolData& AData)
{
    std::unique_ptr<TKvnSymbol> S = plan::NewSymbolOfType(AData.SymbolType, nullptr);
    S->SymbolType = AData.SymbolType;
    S->SubHandle = AData.PseudoHandle;
    S->SetTexts(AData.RefDes, AData.SymbolFunction, AData.SymbolTypeText, AData.SymbolArticle);
    auto Pins = std::make_unique<plan::TKvnSymbolConnPointList>();
    Pins->Items.emplace_back();
    Pins->Items.back().Name = AData.PinName;
    // A terminal gets a second pin of the same name facing the other way: an input is paired with
    // an output, and an output or a pin without direction with an input. Other symbols keep the
    // one pin.
    if (S->IsTerminalSymbol()) {
        Pins->Items[0].OutputStatus = AData.OutputStatus;
        Pins->Items.emplace_back();
        Pins->Items[1].Name = AData.PinName;
        Pins->Items[1].OutputStatus = AData.OutputStatus == TKvnOutputStatus::osInput
                                          ? TKvnOutputStatus::osOutput
                                          : TKvnOutputStatus::osInput;
    }
    S->SetConnectionsPoints(std::move(Pins));
    return S;
}

std::unique_ptr<TKvnSymbol> SymbolForSide(TPlanHost& AHost, const TKvnRawConnListItemSide& ASide)
{
    if (ASide.FPseudoSymbolData)
        return SymbolFromPseudoData(*ASide.FPseudoSymbolData);
    std::unique_ptr<TKvnSymbol> S = plan::CreateKvnSymbol(AHost, -1, ASide.SymbolHandle);
    if (S->IsPowerrailSymbol())
        NameUnnamedPowerRailPins(S->ConnectionsPoints());
    return S;
}

// Nameless pins take the first pin's name: "L1", "", "" become three times "L1". If the first is
// nameless itself, they stay as they are, and an empty list is left alone.
void NameUnnamedPowerRailPins(plan::TKvnSymbolConnPointList& APins)
{
    for (auto& P : APins.Items)
        if (P.Name.isEmpty())
            P.Name = APins.Items.front().Name;
}

} // namespace connplan
