/*
 * Turns components into blackbox rectangles in the plan. Pins are first divided between sides A
 * and B, by number or by position on a mechanical symbol. The side sizes then make a name from
 * which the program builds the rectangle, and the placed symbol is filled with texts and pin
 * names. Pin order ties the steps together: the pin list puts side A before side B, and pin names
 * are sent by index in that order. Calls to the program are gathered into batches, so answers are
 * matched to symbols by position.
 */
#include "Blackbox.h"

#include "tools/plans/core/PlanRoutines.h"

#include "plugins/base/ToolUtil.h"

#include <algorithm>

namespace connplan {

namespace {

constexpr int MinimumHeight = 10;
// The name text's origin beside a direct placement symbol; -1 leaves a value as it is.
constexpr int NameOrigin = 4;
constexpr int RefDesOptionFlip = 8;

// Old-interface setters sent together; their answers are only waited for.
void SendCalls(TKvn& AKvn, const std::vector<plan::TPlanCallSpec>& ACalls)
{
    // The lambdas hold ACalls by reference, and index K picks both the member name and its
    // arguments from the same entry.
    AKvn.BulkCalls(
        int(ACalls.size()), [&](int K) { return ACalls[size_t(K)].Member; },
        [&](int K) { return ACalls[size_t(K)].In; });
}

// The parity of the last run of digits; -1 without digits.
int LastNumberParity(const String& AName)
{
    // The scan runs backwards and stops at the first digit it meets, since the units digit alone
    // settles the parity: "X12.3a" stops at 3 and gives 1, "A10" stops at 0 and gives 0.
    for (qsizetype I = AName.size() - 1; I >= 0; --I)
        if (AName[I].isDigit())
            return AName[I].digitValue() % 2;
    return -1;
}

// Appends behind the pins already decided, so a side is not necessarily in ascending index order.
// With names "1", "X", "Y", "3" side A starts as {0, 3}; the undecided {1, 2} then send 1 to B and
// 2 to A, leaving A = {0, 3, 2}.
void Alternate(const std::vector<int>& AUndecided, TBlackboxSides& ASides)
{
    for (size_t I = 0; I < AUndecided.size(); ++I)
        (I % 2 == 1 ? ASides.A : ASides.B).push_back(AUndecided[I]);
}

} // namespace

// Only the first name, trimmed, chooses between the two ways of splitting. "1", "2", "A3" goes by
// parity and gives A = {0, 2}, B = {1}, while "A1", "A2", "A3" alternates by index and gives A =
// {1}, B = {0, 2}.
TBlackboxSides SplitPinsByNumber(const plan::TKvnSymbolConnPointList& APins)
{
    TBlackboxSides Sides;
    // The first pin is read below, so an empty list has to leave here with both sides empty.
    if (APins.Count() == 0)
        return Sides;
    bool Numbered = false;
    APins[0].Name.trimmed().toLongLong(&Numbered);
    std::vector<int> Undecided;
    for (int I = 0; I < APins.Count(); ++I) {
        // The index branch yields 0 or 1 and never -1, so pins can stay undecided only in the
        // numbered case.
        const int Parity = Numbered ? LastNumberParity(APins[I].Name) : (I % 2);
        if (Parity < 0)
            Undecided.push_back(I);
        else
            (Parity == 1 ? Sides.A : Sides.B).push_back(I);
    }
    Alternate(Undecided, Sides);
    return Sides;
}

TBlackboxSides SplitPinsByPosition(const plan::TKvnSymbolConnPointList& APins,
                                   const plan::TKvnSymbolConnPointList& AMechanicalPins,
                                   int32_t AMiddleY)
{
    TBlackboxSides Sides;
    std::vector<int> Undecided;
    for (int I = 0; I < APins.Count(); ++I) {
        const int M = AMechanicalPins.FindByName(APins[I].Name);
        // A pin is undecided when the mechanical symbol lacks its name or has no calculated
        // position for it; the test must come before Pos() is read.
        if (M < 0 || !AMechanicalPins[M].PosCalced())
            Undecided.push_back(I);
        else
            (AMechanicalPins[M].Pos().Y < AMiddleY ? Sides.A : Sides.B).push_back(I);
    }
    Alternate(Undecided, Sides);
    return Sides;
}

// Indexes must be valid for APins. A pin named in neither side is left out, and one named twice is
// copied twice.
std::unique_ptr<plan::TKvnSymbolConnPointList>
BlackboxPinOrder(const plan::TKvnSymbolConnPointList& APins, const TBlackboxSides& ASides)
{
    auto R = std::make_unique<plan::TKvnSymbolConnPointList>();
    for (const std::vector<int>* Side : {&ASides.A, &ASides.B})
        for (int I : *Side)
            R->Items.push_back(APins[I]);
    return R;
}

// With AL = 3, AR = 2, width 30 and pitch 10 the larger side gives 3 * 10 = 30, so the name is
// "#X30mmY30mmL3R2". Without pins the height falls back to the minimum and both suffixes are
// missing: "#X30mmY10mm".
String DirectPlacementName(int AL, int AR, uint32_t AWidth, int32_t APitch)
{
    // The product is formed in 64 bits, so a large pin count times the pitch does not overflow
    // int.
    const qint64 H = std::max<qint64>(qint64(std::max(AL, AR)) * APitch, MinimumHeight);
    String Name = QStringLiteral("#X%1mmY%2mm").arg(AWidth).arg(H);
    if (AL > 0)
        Name += QStringLiteral("L%1").arg(AL);
    if (AR > 0)
        Name += QStringLiteral("R%1").arg(AR);
    return Name;
}

namespace {

// The direct placement symbols of those names placed, their name texts beside them, read back.
std::vector<int32_t> PlaceDirectPlacementSymbols(plan::TPlanHost& AHost,
                                                 const std::vector<String>& ANames)
{
    TKvn& Kvn = AHost.Kvn();
    const std::vector<int32_t> Handles = Kvn.CreateSymbols(ANames);
    // One zero handle fails the whole batch, before any text is moved.
    if (std::find(Handles.begin(), Handles.end(), 0) != Handles.end())
        throw ETools(QStringLiteral("Error creating Direct placement symbol"));
    std::vector<plan::TPlanCallSpec> Calls;
    for (int32_t H : Handles)
        Calls.push_back({"GetSymbolPos", {-1, H}});
    // Positions are fetched for the whole batch first; Pos[K] answers for Handles[K], which the
    // loop below relies on.
    const std::vector<QVariantList> Pos = plan::RunHostCalls(Kvn, Calls);
    Calls.clear();
    for (size_t K = 0; K < Handles.size(); ++K) {
        const int32_t H = Handles[K];
        Calls.push_back({"SetSymbolNameData", {-1, H, -1, -1, NameOrigin, -1, -1, -1, -1, -1}});
        Calls.push_back(
            {"SetSymbolNamePos", {-1, H, Pos[K].value(0), Pos[K].value(1), Pos[K].value(2)}});
    }
    SendCalls(Kvn, Calls);
    // Forgetting the handles before prefetching them makes the read-back follow the setters sent
    // above.
    for (int32_t H : Handles)
        AHost.Forget(H);
    AHost.PrefetchSymbols(Handles);
    return Handles;
}

} // namespace

std::unique_ptr<TKvnSymbol> PlaceDirectPlacementSymbol(plan::TPlanHost& AHost, int AL, int AR,
                                                       const TBlackboxSettings& ASettings)
{
    const std::vector<int32_t> H = PlaceDirectPlacementSymbols(
        AHost, {DirectPlacementName(AL, AR, ASettings.Width, ASettings.Pitch)});
    return plan::CreateKvnSymbol(AHost, 0, H.front());
}

// Pins, Names, Handles and Symbols run parallel to ARequests, so index K means the same component
// throughout. R.Pins must not be null even when the sides are given, because the pin order is
// built from it.
std::vector<std::unique_ptr<TKvnSymbol>>
PlaceBlackboxes(plan::TPlanHost& AHost, const std::vector<TBlackboxRequest>& ARequests,
                const TBlackboxSettings& ASettings)
{
    std::vector<std::unique_ptr<plan::TKvnSymbolConnPointList>> Pins;
    std::vector<String> Names;
    for (const TBlackboxRequest& R : ARequests) {
        const TBlackboxSides Sides = R.Sides ? *R.Sides : SplitPinsByNumber(*R.Pins);
        Pins.push_back(BlackboxPinOrder(*R.Pins, Sides));
        Names.push_back(DirectPlacementName(int(Sides.A.size()), int(Sides.B.size()),
                                            ASettings.Width, ASettings.Pitch));
    }
    const std::vector<int32_t> Handles = PlaceDirectPlacementSymbols(AHost, Names);
    TKvn& Kvn = AHost.Kvn();
    std::vector<std::unique_ptr<TKvnSymbol>> Symbols;
    std::vector<plan::TPlanCallSpec> Calls;
    for (size_t K = 0; K < ARequests.size(); ++K) {
        const TSymbolArticleData& D = ARequests[K].Data;
        const int32_t H = Handles[K];
        Symbols.push_back(plan::CreateKvnSymbol(AHost, 0, H));
        Calls.push_back({"SetSymbolText", {0, H, String(), D.TypeText, D.Article, D.FunctionText}});
        Calls.push_back({"SetReferenceID",
                         {0, H, D.RefDes.Func, D.RefDes.Loc, D.RefDes.CName, D.RefDes.SubName}});
        // The count comes from the placed symbol and must be read before SetConnectionsPoints
        // replaces its pins further down. The index test in the loop keeps the lookup inside the
        // request's own list when the rectangle has more pins.
        const int HostPins = Symbols.back()->ConnectionsPoints().Count();
        for (int I = 0; I < HostPins; ++I)
            Calls.push_back({"SetSymbolConnectionText",
                             {0, H, I, I < Pins[K]->Count() ? (*Pins[K])[I].Name : String(),
                              String(), String(), String()}});
    }
    SendCalls(Kvn, Calls);
    plan::FlipRefDesOptions(Kvn, 0, Handles, RefDesOptionFlip);
    // Asked only after the designations were sent and the options flipped, so that the names
    // reflect both.
    const std::vector<String> FullNames =
        plan::SymbolFullNames(Kvn, AHost.SourceDoc(), Handles, AHost.SourceProject());
    // The symbol objects were created before their texts were sent, so the same data is now set on
    // them too. Pins[K] is given away here, after its last use.
    for (size_t K = 0; K < Symbols.size(); ++K) {
        const TSymbolArticleData& D = ARequests[K].Data;
        Symbols[K]->SetConnectionsPoints(std::move(Pins[K]));
        Symbols[K]->SetTexts(D.RefDes, D.FunctionText, D.TypeText, D.Article);
        Symbols[K]->FullRefID = FullNames[K];
    }
    return Symbols;
}

std::unique_ptr<TKvnSymbol> PlaceBlackbox(plan::TPlanHost& AHost, const TSymbolArticleData& AData,
                                          const plan::TKvnSymbolConnPointList& APins,
                                          const TBlackboxSettings& ASettings,
                                          std::optional<TBlackboxSides> ASides)
{
    // One request yields one symbol, so front() exists and can be moved out of the temporary
    // vector.
    return std::move(
        PlaceBlackboxes(AHost, {{AData, &APins, std::move(ASides)}}, ASettings).front());
}

} // namespace connplan
