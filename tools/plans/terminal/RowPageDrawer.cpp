#include "tools/plans/terminal/RowPageDrawer.h"

#include "tools/plans/terminal/LineRoute.h"
#include "tools/plans/terminal/RowArith.h"
#include "tools/plans/terminal/RowMeasure.h"

#include "tools/plans/core/PlanRoutines.h"
#include "tools/toolclient/Kvn.h"

#include "platform/rtl/Rounding.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

namespace termplan {

using plan::TKvnSymbol;

namespace {

constexpr int TextLinesNotDrawn = 15108;
constexpr int TextPage = 15088;

// A placed symbol: its insertion point and its box relative to it.
struct TPlaced {
    bool Present = false;
    TPoint Q;
    TRect Box;
};

} // namespace

String TerminalPageTitle(const TCSymBoxListArray& AColumns)
{
    for (const TCSymBoxList* C : AColumns) {
        if ((C->Options & sbIsTerminalRow) && C->Count() > 0)
            return (*C)[0]->SymbolName;
    }
    return {};
}

TDrawSymbolRowPage::TDrawSymbolRowPage(TKvn& AKvn, std::function<void(const String&)> AErrorLog,
                                       std::function<String(int)> APageRef)
    : FKvn(AKvn), FErrorLog(std::move(AErrorLog)), FPageRef(std::move(APageRef)),
      FNoDraw(IsCmdSwitch(QStringLiteral("NODRAW")))
{}

void TDrawSymbolRowPage::DrawSymbolRowPage(int APageNumber, TCSymbolRowPage& APage,
                                           const TCSymbolColumnsRec& ASymbols,
                                           const TLineOptionsArray& ALineOptions,
                                           const TSymbolRowConfig& AConfig,
                                           const TRect& APlaceRectWCS)
{
    const TCSymBoxListArray Columns = APage.SymBoxListArray();
    const String PageRef = FPageRef ? FPageRef(APageNumber) : QString::number(APageNumber);

    // The special forms show their names (or not) before anything is measured.
    std::vector<plan::TPlanCallSpec> Calls;
    for (std::size_t C = 0; C < Columns.size() && C < ASymbols.Symbols.size(); ++C) {
        for (int B = 0; B < Columns[C]->Count() && B < ASymbols.Symbols[C]->Count(); ++B) {
            TKvnSymbol* S = (*ASymbols.Symbols[C])[B];
            if (!(*Columns[C])[B]->SpecialSymbol() || S->Handle() == 0)
                continue;
            const bool Visible =
                (*Columns[C])[B]->SymbolType == bstTerminal
                    ? AConfig.VisibleTexts.TermName
                    : !AConfig.AllowTextManipulation && AConfig.VisibleTexts.SymName;
            Calls.push_back(
                {"SetSymbolNameData",
                 {S->Page(), S->Handle(), -1, -1, -1, -1, -1, -1, Visible ? 1 : 0, -1}});
            S->InvalidateSymbolBox();
        }
    }
    RunRowCalls(FKvn, Calls);

    const TSymbolRowPageLayout Layout(APage, ASymbols, ALineOptions, AConfig, APlaceRectWCS,
                                      PageRef, FErrorLog);
    plan::RunHostCalls(FKvn, {{"SetPageTitle", {APageNumber, TerminalPageTitle(Columns)}}});

    // The boxes (relative to the insertion points) of every symbol of the page in one run.
    std::vector<TKvnSymbol*> All;
    for (std::size_t C = 0; C < Columns.size() && C < ASymbols.Symbols.size(); ++C) {
        for (TKvnSymbol* S : ASymbols.Symbols[C]->Symbols()) {
            if (S->Handle() != 0)
                All.push_back(S);
        }
    }
    Calls.clear();
    for (TKvnSymbol* S : All)
        Calls.push_back({"GetSymbolBox", {-1, S->Handle(), 0}});
    const std::vector<QVariantList> Out = RunRowCalls(FKvn, Calls);
    std::map<const TKvnSymbol*, TRect> Relative;
    for (std::size_t K = 0; K < All.size(); ++K) {
        const QVariantList& B = Out[K];
        Relative[All[K]] = plan::NormalizeRect(
            {B.value(0).toInt(), B.value(1).toInt(), B.value(2).toInt(), B.value(3).toInt()});
    }

    const int N = Layout.ColCount();
    const plan::TCoordSystem& CS = Layout.CoordSystem();
    const TPoint O = Layout.DiagramOrigin();
    const bool V = CS.XDir.X != 0;
    // Where each box's symbol goes, column by column.
    std::vector<std::vector<TPlaced>> Placed(static_cast<std::size_t>(N));
    Calls.clear();
    std::vector<TKvnSymbol*> Moved;
    for (int C = 0; C < N; ++C) {
        const TDrawColumnParams P = Layout.ColumnParams(C);
        TCSymBoxList& Boxes = *P.SymBoxList;
        Placed[std::size_t(C)].resize(std::size_t(Boxes.Count()));
        const int32_t Right = Narrow(int64_t(P.XStart) + P.ColumnWidth - P.LineWidth);
        for (int B = 0; B < Boxes.Count() && B < P.Placements->Count(); ++B) {
            TKvnSymbol* S = P.Symbols && B < P.Symbols->Count() ? (*P.Symbols)[B] : nullptr;
            if (!S || S->Handle() == 0)
                continue;
            const TCSymBox& Box = *Boxes[B];
            const double X =
                BoxCentreAcross(P.XStart, Right, P.ColumnKind, Boxes.GetFullWidth(),
                                Boxes.GetWidth(), Box.UsedSizeData().CenterOfRawBoxOffset);
            const double Y = double(P.Height) - (*P.Placements)[B] -
                             Box.CalcValues().TopOffsetToActualSymBox() -
                             Box.CalcValues().Height() / 2.0;
            const plan::TPointReal Centre = plan::TransformPointF(X, Y, CS);
            const TRect& Rel = Relative[S];
            const TPoint Q = SymbolInsertionAt(Centre.X + O.X, Centre.Y + O.Y, Rel);
            Placed[std::size_t(C)][std::size_t(B)] = {true, Q, Rel};
            Calls.push_back({"MoveSymbol", {S->Page(), S->Handle(), APageNumber, Q.X, Q.Y, 0, 1}});
            Moved.push_back(S);
            S->SetPage(APageNumber);
        }
    }
    try {
        plan::RunHostCalls(FKvn, Calls);
    } catch (const std::exception&) {
        // One symbol the program does not move must not cost the others their place: each is
        // moved again on its own, and the one that fails is named in the log.
        for (std::size_t K = 0; K < Calls.size(); ++K) {
            try {
                plan::RunHostCalls(FKvn, {Calls[K]});
            } catch (const std::exception& E) {
                if (FErrorLog)
                    FErrorLog(QStringLiteral("Unable to place symbol %1 on page %2: %3")
                                  .arg(Moved[K]->Name(), PageRef, QString::fromUtf8(E.what())));
            }
        }
    }

    for (int G = 0; G + 1 < N; ++G) {
        const TDrawColumnParams P = Layout.ColumnParams(G);
        TCConnLineList& Lines = *P.ConnLines;
        const int32_t Band = CeilToSnap(
            Narrow(int64_t(P.XStart) + P.ColumnWidth - P.LineWidth / 2 + (V ? O.X : O.Y)));
        std::vector<plan::TPageLineSpec> Specs;
        for (int K = 0; K < Lines.Count(); ++K) {
            TCConnLine& L = *Lines[K];
            const int LB = L.SymBoxLeftIndex, RB = L.SymBoxRightIndex;
            const TPlaced* Left = LB >= 0 ? &Placed[std::size_t(G)][std::size_t(LB)] : nullptr;
            const TPlaced* Rightp =
                RB >= 0 ? &Placed[std::size_t(G + 1)][std::size_t(RB)] : nullptr;
            const bool Both = Left && Left->Present && Rightp && Rightp->Present;
            if (!Both && !L.Info().IsScreen)
                continue;
            L.HasBeenDrawn = true;
            if (L.Info().IsScreen || FNoDraw)
                continue;
            TKvnSymbol& SL = *(*P.Symbols)[LB];
            TKvnSymbol& SR = *(*P.NextSymbols)[RB];
            const auto PinOf = [](TKvnSymbol& S, const TCSymBox& Box, bool ARightPins, int AConn,
                                  plan::TDirection& ADir) {
                const TCConnList* Conns = Box.ConnList(!ARightPins);
                ADir = plan::dirNoValue;
                if (!Conns || AConn < 0 || (*Conns)[AConn]->OrigPinNo < 0)
                    return TPoint{0, 0};
                const plan::TKvnSymConnPoint& Pin =
                    S.ConnectionsPoints()[(*Conns)[AConn]->OrigPinNo];
                ADir = Pin.LineDir;
                return TPoint{Pin.Pos().X, Pin.Pos().Y};
            };
            plan::TDirection DL = plan::dirNoValue, DR = plan::dirNoValue;
            const TPoint PL = PinOf(SL, *(*P.SymBoxList)[LB], true, L.ConnLeftIndex, DL);
            const TPoint PR = PinOf(SR, *(*P.NextSymBoxList)[RB], false, L.ConnRightIndex, DR);
            if (DL == plan::dirNoValue)
                plan::RotateDirection(DL = DR, 1800);
            if (DR == plan::dirNoValue)
                plan::RotateDirection(DR = DL, 1800);
            const bool Gl = SideFlag(Left->Q, Rightp->Q, V);
            const int32_t Shift = Narrow((int64_t((*P.LineOffsets)[K]) - P.MaxLineOffset / 2) *
                                         AConfig.SpaceBetweenLines);
            const auto Offset = [&AConfig](const TCSymBox& Box, bool ARightPins, int AConn) {
                const TCConnList* Conns = Box.ConnList(!ARightPins);
                if (!Conns || AConn < 0)
                    return 0;
                return int((*Conns)[AConn]->Calc.CalcOffset(AConfig.SpaceBtwSymbolLines,
                                                            AConfig.SpaceLineToSymbol));
            };
            const TLineEndPoints EL = CalcLineEndPoints(
                Left->Q, PL, Left->Box, Gl, V, DL, L.CalcMultiConnOffset(true, AConfig),
                Offset(*(*P.SymBoxList)[LB], true, L.ConnLeftIndex));
            const TLineEndPoints ER = CalcLineEndPoints(
                Rightp->Q, PR, Rightp->Box, !Gl, V, DR, L.CalcMultiConnOffset(false, AConfig),
                Offset(*(*P.NextSymBoxList)[RB], false, L.ConnRightIndex));
            plan::TPageLineSpec Spec;
            Spec.Layer = 1;
            for (const TPoint& Pt : ThinRoute(LineRoute(EL, ER, Narrow(int64_t(Band) + Shift), V)))
                Spec.Points.push_back({Pt.X, Pt.Y, 0});
            Specs.push_back(std::move(Spec));
        }
        if (!Specs.empty())
            plan::CreatePageLines(FKvn, APageNumber, Specs);
    }
    FKvn.CreateJoins(APageNumber);
    FKvn.UpdateDrawing();
    if (!APage.CheckAllDrawn() && FErrorLog)
        FErrorLog(GetToolString(TextLinesNotDrawn) + u' ' + GetToolString(TextPage) + u' ' +
                  PageRef);
}

} // namespace termplan
