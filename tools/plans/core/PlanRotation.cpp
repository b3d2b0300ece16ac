/*
 * Works out how far a plan symbol is turned and shrunk to fit its column area, and keeps the
 * symbols' measured boxes and lists that go with it. CalcRotationAndScale drives the fit: it takes
 * the symbol's sizes, asks the pin grid and the fixed scale steps for a factor, and leaves the
 * turn to the counts of lines on each side. Boxes are cached in column coordinates, so they have
 * to be invalidated once the plan symbol behind them is turned or scaled. Choosing between a turn,
 * its half turn and their mirrored forms is a separate calculation that works on pin lines alone.
 */
#include "PlanRotation.h"

#include "tools/toolkit/PlanHelpers.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plan {

namespace {

// Halves go to the even neighbour.
int32_t Rnd(double X)
{
    // nearbyint follows the current floating-point rounding mode; under the default one 2.5 gives
    // 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(X));
}

int32_t CheckedAbsDiff(int32_t A, int32_t B)
{
    // Widened to 64 bits so that the subtraction itself cannot overflow: 2000000000 and
    // -2000000000 differ by 4000000000, which is then refused below.
    const int64_t D = std::llabs(int64_t(A) - int64_t(B));
    if (D > std::numeric_limits<int32_t>::max())
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return int32_t(D);
}

} // namespace

double NextSmallerScale(double X)
{
    static const double Steps[] = {1, 0.7, 0.5, 0.35, 0.25, 0.18};
    for (size_t I = 0; I + 1 < std::size(Steps); ++I) {
        // An exact comparison works because FitScale passes back values that came from this same
        // table; a computed factor merely close to a step ends at 0.
        if (X == Steps[I])
            return Steps[I + 1];
    }
    return 0;
}

double FitScale(int32_t A, int32_t B, int32_t MaxA, int32_t MaxB)
{
    double S = 1;
    int32_t U = A, V = B;
    while (U > MaxA || V > MaxB) {
        S = NextSmallerScale(S);
        // Each step is applied to the original sides, so rounding does not build up. With A 30000,
        // B 10000 and both limits 20000, 0.7 gives 21000 and 7000, then 0.5 gives 15000 and 5000,
        // and 0.5 is returned. With B 9000 the second side would be 4500, so the result is 0.18.
        // Sides that fit at once give 1, however small they are.
        U = Rnd(A * S);
        V = Rnd(B * S);
        if (S <= 0 || U < 5000 || V < 5000)
            return 0.18;
    }
    return S;
}

int32_t ChooseSymbolRotation(const TRect& C, bool ATurn, bool AFlat)
{
    // Flat outranks Turn when both are set.
    if (AFlat)
        ATurn = false;
    enum {
        Left,
        Top,
        Right,
        Bottom
    } Choice;
    int64_t Best;
    if (!ATurn) {
        // The two added here are the lead of the side already in place: with Left 3, Right needs 6
        // to win, as 5 only equals Best. An empty left side gets no lead, so a single line on the
        // right is enough for 1800.
        Best = C.Left != 0 ? int64_t(C.Left) + 2 : 0;
        Choice = Left;
        if (C.Right > Best) {
            Best = C.Right;
            Choice = Right;
        }
    } else {
        Best = 0;
        Choice = Top;
    }
    // Later sides must be strictly greater, so ties keep the earlier choice. With Turn set and no
    // line at the top or bottom the answer is still 900.
    if (!AFlat) {
        if (C.Top > Best) {
            Best = C.Top;
            Choice = Top;
        }
        if (C.Bottom > Best)
            Choice = Bottom;
    }
    switch (Choice) {
    case Right:
        return 1800;
    case Top:
        return 900;
    case Bottom:
        return 2700;
    case Left:
        break;
    }
    return 0;
}

void TSymbolSizeData::SetSymbolBox(const TRect& A)
{
    // The exchange makes the former height the width: Left 0, Top 50, Right 20, Bottom 10 is
    // stored as Left 10, Top 20, Right 50, Bottom 0, so RelWidth is 40 and RelHeight 20.
    FSymbolBox = FTopToBottom ? A : TRect{A.Bottom, A.Right, A.Top, A.Left};
}

TRect TSymbolSizeData::TrueSymbolBox() const
{
    const TRect& B = FSymbolBox;
    return {std::min(B.Left, B.Right), std::max(B.Top, B.Bottom), std::max(B.Left, B.Right),
            std::min(B.Top, B.Bottom)};
}

int32_t TSymbolSizeData::RelWidth() const
{
    return CheckedAbsDiff(FSymbolBox.Right, FSymbolBox.Left);
}

int32_t TSymbolSizeData::RelHeight() const
{
    return CheckedAbsDiff(FSymbolBox.Top, FSymbolBox.Bottom);
}

int32_t TSymbolSizeData::RelHeightInSnap() const
{
    const int32_t N = std::min(FSymbolBox.Top, FSymbolBox.Bottom);
    // A negative lower edge is rounded by its magnitude, which moves it away from zero and so
    // outwards: on a grid of 100, edges at 130 and -130 become 200 and -200, a height of 400.
    const int32_t M = N < 0 ? -CeilToSnap(-N) : FloorToSnap(N);
    return CheckedAbsDiff(CeilToSnap(std::max(FSymbolBox.Top, FSymbolBox.Bottom)), M);
}

void TRotationScaleCalcList::Add(int32_t AOrigHandle, int32_t ARotation, double AScale)
{
    std::erase_if(
        FItems, [AOrigHandle](const TRotationScaleCalc& I) { return I.OrigHandle == AOrigHandle; });
    // OrigRowIndex stays 0. A rotation of 4500 is kept as 900, while -900 stays -900.
    FItems.push_back({AOrigHandle, 0, ARotation % 3600, AScale});
}

// The pointer leads into the vector, so it must not be kept across a later Add.
const TRotationScaleCalc* TRotationScaleCalcList::FindItem(int32_t AOrigHandle) const
{
    for (const auto& I : FItems) {
        if (I.OrigHandle == AOrigHandle)
            return &I;
    }
    return nullptr;
}

TSymbol::TSymbol(bool ATopToBottom)
    : FSizeDataNormal(ATopToBottom, this), FTopToBottom(ATopToBottom)
{}

TSymbol::~TSymbol() = default;

// A second call returns the existing record with its box, so references handed out earlier stay
// valid.
TSymbolSizeData& TSymbol::CreateSizeDataSpecial()
{
    if (!FSizeDataSpecial)
        FSizeDataSpecial = std::make_unique<TSymbolSizeData>(FTopToBottom, this);
    return *FSizeDataSpecial;
}

TSymbolSizeData& TSymbol::SizeData()
{
    if (!SpecialSymbol)
        return FSizeDataNormal;
    if (!FSizeDataSpecial)
        throw EInvalidOperation(
            QStringLiteral("The special form of symbol %1 was not measured").arg(SymbolName()));
    return *FSizeDataSpecial;
}

// The cached boxes are not touched here; they go on describing the earlier symbol until
// InvalidateSizeData is called.
std::unique_ptr<TKvnSymbol> TSymbol::SetKvnSymbol(std::unique_ptr<TKvnSymbol> ASymbol)
{
    std::swap(FKvnSymbol, ASymbol);
    return ASymbol;
}

void TSymbol::InvalidateSizeData()
{
    FSizeDataNormal.Clear();
    if (FSizeDataSpecial)
        FSizeDataSpecial->Clear();
    FRawSymBox = {};
}

const TRect& TSymbol::RawSymbolBox()
{
    // An all-zero box stands for "not fetched yet", which is why InvalidateSizeData resets it to
    // that value to force a new fetch.
    if (FRawSymBox == TRect() && Handle != 0 && FKvnSymbol) {
        FRawSymBox = FKvnSymbol->GetRawSymbolBox();
        if (!FTopToBottom)
            RotateRectCorners(FRawSymBox, 900);
    }
    return FRawSymBox;
}

TRect TSymbol::TrueRawSymbolBox() const
{
    return NormalizeRect(FRawSymBox);
}

String TSymbol::SymbolName() const
{
    if (!FKvnSymbol)
        return {};
    const TKvnSymbolConnPointList* Pins =
        FKvnSymbol->HasConnectionsPoints() ? &FKvnSymbol->ConnectionsPoints() : nullptr;
    const int Count = Pins ? Pins->Count() : 0;
    String Result = FKvnSymbol->Name() + u':';
    const int Shown = FKvnSymbol->IsTerminalSymbol() ? 1 : 5;
    for (int I = 0; I < std::min(Count, Shown); ++I)
        Result += (*Pins)[I].Name + u',';
    // Drops the last comma, or the colon when the symbol has no pins: "K1:1,2," becomes "K1:1,2"
    // and "K1:" becomes "K1".
    Result.chop(1);
    return Result;
}

TSymbolList::~TSymbolList()
{
    Clear();
}

TSymbol* TSymbolList::Items(int I) const
{
    if (I < 0 || I >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(I));
    return FItems[size_t(I)];
}

// Every adding or replacing method calls this first: a borrowed pointer in an owning list would be
// deleted twice, and an owned one in a borrowing list never.
void TSymbolList::CheckOwned(bool AOwned) const
{
    if (AOwned != FOwnsObjects)
        throw EListError(AOwned ? QStringLiteral("An owned symbol given to a borrowing list")
                                : QStringLiteral("A borrowed symbol given to an owning list"));
}

int TSymbolList::Add(std::unique_ptr<TSymbol> ASymbol)
{
    CheckOwned(true);
    FItems.push_back(ASymbol.release());
    return Count() - 1;
}

int TSymbolList::Add(TSymbol* ASymbol)
{
    CheckOwned(false);
    FItems.push_back(ASymbol);
    return Count() - 1;
}

void TSymbolList::SetItem(int I, std::unique_ptr<TSymbol> ASymbol)
{
    CheckOwned(true);
    // Called for its range check alone, so a bad index throws before the old symbol is deleted.
    Items(I);
    delete FItems[size_t(I)];
    FItems[size_t(I)] = ASymbol.release();
}

void TSymbolList::SetItem(int I, TSymbol* ASymbol)
{
    CheckOwned(false);
    Items(I);
    FItems[size_t(I)] = ASymbol;
}

void TSymbolList::Delete(int I)
{
    TSymbol* S = Items(I);
    // Taken out before it is deleted, so the list does not hold a dangling pointer while the
    // destructor runs; Clear swaps its items out for the same reason.
    FItems.erase(FItems.begin() + I);
    if (FOwnsObjects)
        delete S;
}

void TSymbolList::Clear()
{
    std::vector<TSymbol*> Old;
    Old.swap(FItems);
    if (FOwnsObjects)
        for (TSymbol* S : Old)
            delete S;
}

bool PinsOnGridAtScale(const TIntList& APins, TKvnSymbol& S, int ADivisor)
{
    const int32_t Snap = PlanGlobals().Snap();
    TKvnSymbolConnPointList& Pins = S.ConnectionsPoints();
    std::vector<TPoint> Points;
    Points.reserve(size_t(APins.Count()));
    for (int32_t Index : APins.Values()) {
        const TPoint3D& P = Pins[Index].Pos();
        // Pins are moved onto the grid at full scale first, so a pin slightly off it is judged by
        // its next grid place.
        Points.push_back({CeilToSnap(P.X), CeilToSnap(P.Y)});
    }
    const auto OnGrid = [Snap](int64_t V) { return V % Snap == 0; };
    const auto Apart = [Snap, &OnGrid](int64_t D) {
        // With a snap of 2500, pins 15000 apart pass at divisor 3 (5000, two snaps) but fail at 6
        // (2500, a single snap). Zero has to pass, since pins may share a coordinate and each pin
        // is also compared with itself.
        return OnGrid(D) && (D == 0 || D >= 2 * Snap);
    };
    for (const TPoint& P : Points) {
        if (!OnGrid(P.X / ADivisor) || !OnGrid(P.Y / ADivisor))
            return false;
    }
    for (const TPoint& P : Points) {
        for (const TPoint& Q : Points) {
            if (!Apart(std::llabs(int64_t(P.X) - Q.X) / ADivisor) ||
                !Apart(std::llabs(int64_t(P.Y) - Q.Y) / ADivisor))
                return false;
        }
    }
    return true;
}

double CalcPinGridScale(TKvnSymbol& S, const TIntList& APins, const TRotationScaleOptions& AOptions)
{
    if (S.IsTerminalSymbol() || APins.Count() == 0)
        return 1;
    double P = 1;
    // Runs from the strongest reduction to the weakest and lets later hits overwrite earlier ones,
    // so the largest passing scale wins: if 3 and 2 both pass, P ends as 0.5. If none passes, P
    // stays 1.
    for (int D = 6; D >= 2; --D) {
        if (PinsOnGridAtScale(APins, S, D))
            P = 1.0 / D;
    }
    if (P == 1)
        return P;
    const TRect& Box = S.GetRawSymbolBox();
    const double BW = std::fabs(double(Box.Right) - Box.Left);
    const double BH = std::fabs(double(Box.Bottom) - Box.Top);
    // The configured minimum sizes apply only to symbols less than four times as long as wide; the
    // 5000 limit further down applies to long ones too.
    if (BH * 4 > BW && BW * 4 > BH) {
        while (BW * P <= AOptions.MinSymbolWidthScaling ||
               BH * P <= AOptions.MinSymbolHeightScaling) {
            P *= 2;
            if (P <= 0 || P >= 1)
                break;
        }
    }
    const double Step = PlanGlobals().Snap() / 10000.0;
    // With a snap of 2500 the step is 0.25: a side of 8000 at 0.5 measures 4000, so P rises to
    // 0.75 and the side to 6000. Overshooting 1 ends the loop and is cut back below.
    while (BW * P < 5000 || BH * P < 5000) {
        P += Step;
        if (P < 0 || P >= 1)
            break;
    }
    if (P > 1 || P <= 0)
        P = 1;
    return P;
}

TRotationAndScale CalcRotationAndScale(TKvnSymbol& S, TRect ACounts, const TIntList& APins,
                                       const String& APlaceText,
                                       const TRotationScaleOptions& AOptions,
                                       const std::function<void(const String&)>& AErrorLog)
{
    const double W = AOptions.AreaWidth, H = AOptions.AreaHeight;
    const auto LogForced = [&]() {
        if (!AOptions.AllowScaling && AErrorLog && !APlaceText.isEmpty())
            AErrorLog(Format(GetToolString(15109), {S.GetFullName(), APlaceText}));
    };
    bool Turn = false, Flat = false;
    double Sc = 1, S2 = 1;

    // ChooseSymbolRotation knows a single target side, so the counts are turned by this angle
    // beforehand to serve all four directions.
    int BaseAngle = 0;
    switch (AOptions.Direction) {
    case dirLeft:
        BaseAngle = 1800;
        break;
    case dirUp:
        BaseAngle = 2700;
        break;
    case dirDown:
        BaseAngle = 900;
        break;
    default:
        break;
    }
    // The box is read once and kept; the sizes below are of it.
    S.GetSymbolBox();
    const bool Along = AOptions.Direction == dirLeft || AOptions.Direction == dirRight;
    // Across the column the symbol lies turned: its sides exchange, raw ones alike.
    double Wd = Along ? S.GetWidth() : S.GetHeight();
    double Hd = Along ? S.GetHeight() : S.GetWidth();
    const int32_t RW = Along ? S.GetRawWidth() : S.GetRawHeight();
    const int32_t RH = Along ? S.GetRawHeight() : S.GetRawWidth();
    const auto Fits = [](double A, double B, double MaxA, double MaxB) {
        return A <= MaxA && B <= MaxB;
    };

    // Reached when the symbol fits neither as it lies nor after a quarter turn. S2 keeps the
    // combined factor and caps the scales chosen later; it stays 1 for a symbol that fitted.
    if (!Fits(Wd, Hd, W, H) && !Fits(Wd, Hd, H, W)) {
        const double K = CalcPinGridScale(S, APins, AOptions);
        Wd = Rnd(Wd * K);
        Hd = Rnd(Hd * K);
        // The sides are paired with the area the way that leaves more room. For an area of 10000
        // by 40000 and a symbol of 50000 by 12000, H / Hd is 3.33 against 0.2, so the exchanged
        // pairing is tried and 0.7 suffices (8400 by 35000).
        Sc = H / Hd >= W / Wd ? FitScale(int32_t(Hd), int32_t(Wd), int32_t(W), int32_t(H))
                              : FitScale(int32_t(Wd), int32_t(Hd), int32_t(W), int32_t(H));
        Wd = Rnd(Wd * Sc);
        Hd = Rnd(Hd * Sc);
        S2 = Sc * K;
        LogForced();
    }

    // A means it fits as it lies, B after a quarter turn. Both describe the sides before the swap
    // below.
    const bool A = Fits(Wd, Hd, W, H);
    const bool B = Fits(Wd, Hd, H, W);
    if (Hd * 4 < Wd && A)
        Flat = true;
    // A symbol more than four times as tall as wide is laid down if it fits that way, or if it
    // does not fit upright anyway.
    if (AOptions.AllowRotation && Wd * 4 < Hd && (B || !A)) {
        std::swap(Wd, Hd);
        Turn = true;
    }

    if (AOptions.AllowScaling && RW > AOptions.MinSymbolWidthScaling &&
        RH > AOptions.MinSymbolHeightScaling) {
        Sc = std::min(CalcPinGridScale(S, APins, AOptions), S2);
        Wd = Rnd(Wd * Sc);
        Hd = Rnd(Hd * Sc);
    }

    if (Wd > W || Hd > H) {
        double T = S2;
        if (AOptions.AllowScaling) {
            T = std::min(CalcPinGridScale(S, APins, AOptions), S2);
            if (!Fits(Wd * T, Hd * T, W, H)) {
                if (Fits(Wd * T, Hd * T, H, W) && !Turn) {
                    Turn = B;
                } else if (!AOptions.SkipForcedFit) {
                    T = FitScale(int32_t(Wd), int32_t(Hd), int32_t(W), int32_t(H));
                }
            }
        } else if (Fits(Wd * T, Hd * T, H, W) && !Turn && AOptions.AllowRotation) {
            Turn = B;
        } else if (!(AOptions.SkipForcedFit && Fits(Wd * T, Hd * T, H, W))) {
            T = FitScale(int32_t(Hd), int32_t(Wd), int32_t(W), int32_t(H));
            // A factor of 1 shrinks nothing, so it is not reported.
            if (T != 1)
                LogForced();
        }
        Sc = T;
    }

    RotateRectSides(ACounts, BaseAngle);
    // A terminal may face any of the four sides, and it is turned even where AllowRotation is off;
    // other symbols then keep rotation 0 but still get their scale.
    if (S.IsTerminalSymbol()) {
        Turn = false;
        Flat = false;
    }
    TRotationAndScale Result;
    if (AOptions.AllowRotation || S.IsTerminalSymbol())
        Result.Rotation = ChooseSymbolRotation(ACounts, Turn, Flat);
    Result.Scale = Sc;
    return Result;
}

TSymbolTurn ChooseTurnTowardsTerminals(const std::vector<TPinLine>& ALines, int32_t ARotation,
                                       TDirection AToward, TPoint ARowDir)
{
    const TPoint Toward = DirectionToVector(AToward);
    // A row running along X is mirrored by negating X, otherwise Y is negated.
    const auto Mirror = [&ARowDir](TPoint P) {
        return ARowDir.X != 0 ? TPoint{-P.X, P.Y} : TPoint{P.X, -P.Y};
    };
    struct TScore {
        int Toward = 0;
        int Crossings = 0;
    };
    const auto Score = [&](int32_t ARot, bool AMirrored) {
        TScore Result;
        std::vector<std::pair<qint64, int>> Along;
        for (const TPinLine& L : ALines) {
            TPoint P = RotateQuarter(L.Pos, ARot);
            // A line without a direction becomes a zero vector and so earns no point for a nonzero
            // Toward, yet its place still counts for crossings.
            TPoint D = L.Dir == dirNoValue || L.Dir == dirUninitialized
                           ? TPoint{0, 0}
                           : RotateQuarter(DirectionToVector(L.Dir), ARot);
            if (AMirrored) {
                P = Mirror(P);
                D = Mirror(D);
            }
            if (D == Toward)
                ++Result.Toward;
            // The projection on ARowDir gives the pin's place in the row, widened to 64 bits
            // before multiplying.
            Along.emplace_back(qint64(P.X) * ARowDir.X + qint64(P.Y) * ARowDir.Y, L.TerminalOrder);
        }
        for (std::size_t I = 0; I < Along.size(); ++I)
            for (std::size_t J = I + 1; J < Along.size(); ++J)
                if ((Along[I].first - Along[J].first) * qint64(Along[I].second - Along[J].second) <
                    0)
                    ++Result.Crossings;
        return Result;
    };
    TSymbolTurn Best{ARotation, false};
    TScore BestScore = Score(ARotation, false);
    for (const TSymbolTurn Other :
         {TSymbolTurn{ARotation, true}, TSymbolTurn{(ARotation + 1800) % 3600, false},
          TSymbolTurn{(ARotation + 1800) % 3600, true}}) {
        const TScore S = Score(Other.Rotation, Other.Mirrored);
        // Crossings decide only between equal Toward counts: three lines towards the terminals
        // with four crossings beat two with none. As a candidate must be strictly better, ties go
        // to the earlier one, and without any lines ARotation comes back unmirrored.
        if (S.Toward > BestScore.Toward ||
            (S.Toward == BestScore.Toward && S.Crossings < BestScore.Crossings)) {
            Best = Other;
            BestScore = S;
        }
    }
    return Best;
}

} // namespace plan
