#include "tools/plans/terminal/RowPageDrawer.h"

#include "tools/plans/terminal/GapExtras.h"
#include "tools/plans/terminal/LineRoute.h"
#include "tools/plans/terminal/RowArith.h"
#include "tools/plans/terminal/RowMeasure.h"

#include "tools/plans/core/PlanCriteria.h"
#include "tools/plans/core/PlanData.h"
#include "tools/plans/core/PlanDebug.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbolTexts.h"
#include "tools/plans/core/PlanTermList.h"
#include "tools/toolclient/Kvn.h"

#include "platform/rtl/Rounding.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "tools/toolkit/PlanHelpers.h"

namespace termplan {

using plan::TKvnSymbol;

namespace {

constexpr int TextLinesNotDrawn = 15108;
constexpr int TextPage = 15088;
constexpr int TextNoJumperPins = 15107;

// A text's data: width, height, origin, outline, colour, bold, visible, angle; -1 unchanged.
plan::TPlanCallSpec TextData(const char* AMember, int32_t AHandle, int AVisible, int AAngle)
{
    return {AMember, {-1, AHandle, -1, -1, 1, -1, -1, -1, AVisible, AAngle}};
}

// A polyline of the page on ALayer: x, y, 0 of each point.
plan::TPlanCallSpec PolyLineCall(int APage, int32_t ALayer, const std::vector<TPoint>& APoints)
{
    QVariantList L;
    for (const TPoint& P : APoints)
        L << P.X << P.Y << 0;
    return {"PlacePolyLine", {APage, ALayer, QVariant(L)}};
}

String ErrorText(const std::exception_ptr& AError)
{
    try {
        std::rethrow_exception(AError);
    } catch (const std::exception& E) {
        return QString::fromUtf8(E.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

void TPageRuns::Send(const std::vector<plan::TPlanCallSpec>& ACalls,
                     std::function<void(std::size_t, const String&)> AFailed)
{
    if (ACalls.empty())
        return;
    if (FKvn.InProcess()) {
        if (!AFailed) {
            RunRowCalls(FKvn, ACalls);
            return;
        }
        for (std::size_t K = 0; K < ACalls.size(); ++K) {
            try {
                RunRowCalls(FKvn, {ACalls[K]});
            } catch (const std::exception& E) {
                AFailed(K, QString::fromUtf8(E.what()));
            }
        }
        return;
    }
    FSent.Send(FKvn, ACalls);
    for (std::size_t K = 0; K < ACalls.size(); ++K) {
        if (AFailed)
            FFailed.emplace_back([AFailed, K](const String& AError) { AFailed(K, AError); });
        else
            FFailed.emplace_back();
    }
}

std::vector<QVariantList> TPageRuns::Ask(const std::vector<plan::TPlanCallSpec>& ACalls)
{
    if (FKvn.InProcess() || ACalls.empty())
        return RunRowCalls(FKvn, ACalls);
    const std::size_t First = FFailed.size();
    Send(ACalls);
    return Collect(First);
}

void TPageRuns::Flush()
{
    if (FSent.Pending())
        Collect(FFailed.size());
}

void TPageRuns::Clear()
{
    FSent.Clear();
    FFailed.clear();
}

std::vector<QVariantList> TPageRuns::Collect(std::size_t AFirst)
{
    std::vector<plan::TDeferredHostCalls::TAnswer> Answers = FSent.CollectAnswers();
    std::vector<std::function<void(const String&)>> Failed;
    std::swap(Failed, FFailed);
    std::exception_ptr Raise;
    for (std::size_t K = 0; K < Answers.size(); ++K) {
        if (!Answers[K].Error)
            continue;
        if (K < Failed.size() && Failed[K])
            Failed[K](ErrorText(Answers[K].Error));
        else if (!Raise)
            Raise = Answers[K].Error;
    }
    if (Raise)
        std::rethrow_exception(Raise);
    std::vector<QVariantList> Out;
    for (std::size_t K = AFirst; K < Answers.size(); ++K)
        Out.push_back(std::move(Answers[K].Out));
    return Out;
}

std::vector<plan::TPlanCallSpec> CableSymbolTextCalls(int32_t AHandle, const TPoint& APos,
                                                      const plan::TSymbolTextsVisible& AVisible,
                                                      bool ATurned)
{
    const auto Flag = [&AVisible](bool AShown) {
        return AVisible.VisibilityAsInProject ? -1 : (AShown ? 1 : 0);
    };
    const int Name = Flag(AVisible.CableName), Function = Flag(AVisible.CableFunction),
              Article = Flag(AVisible.CableArticle), Type = Flag(AVisible.CableType);
    std::vector<plan::TPlanCallSpec> Calls{TextData("SetSymbolFunctionData", AHandle, Function, -1),
                                           TextData("SetSymbolTypeTextData", AHandle, Type, -1),
                                           TextData("SetSymbolArticleData", AHandle, Article, -1)};
    // The shown texts stack leftwards of the symbol, turned, the name outermost; on a symbol
    // turned by 900 they stack downwards, turned once more.
    const int Angle = ATurned ? 1800 : 900;
    int32_t Off = 0;
    const auto At = [&](int32_t AOff) -> QVariantList {
        return ATurned ? QVariantList{-1, AHandle, APos.X, Narrow(int64_t(APos.Y) - AOff), 0}
                       : QVariantList{-1, AHandle, Narrow(int64_t(APos.X) - AOff), APos.Y, 0};
    };
    const struct {
        int Visible;
        const char* Pos;
        const char* Data;
    } Stack[] = {{Function, "SetSymbolFunctionPos", "SetSymbolFunctionData"},
                 {Article, "SetSymbolArticlePos", "SetSymbolArticleData"},
                 {Type, "SetSymbolTypeTextPos", "SetSymbolTypeTextData"}};
    for (const auto& T : Stack) {
        if (T.Visible != 1)
            continue;
        Off += 2500;
        Calls.push_back({T.Pos, At(Off)});
        Calls.push_back(TextData(T.Data, AHandle, 1, Angle));
    }
    Calls.push_back({"SetSymbolNamePos", At(Off + 2500)});
    Calls.push_back(TextData("SetSymbolNameData", AHandle, Name, Angle));
    return Calls;
}

TRefDes PageRefDes(const TCSymBoxListArray& AColumns, const TCSymbolColumnsRec& ASymbols)
{
    plan::TKvnSymbolList Terminals(false);
    for (std::size_t C = 0; C < AColumns.size() && C < ASymbols.Symbols.size(); ++C) {
        if (!(AColumns[C]->Options & sbIsTerminalRow) || !ASymbols.Symbols[C])
            continue;
        for (TKvnSymbol* S : ASymbols.Symbols[C]->Symbols())
            Terminals.Add(S);
    }
    return plan::CommonRefDesOfSymbols(Terminals);
}

std::vector<plan::TRefDesOptionsItem> PageRefDesOptions(const TCSymBoxListArray& AColumns,
                                                        const TCSymbolColumnsRec& ASymbols)
{
    std::vector<plan::TRefDesOptionsItem> Items;
    for (std::size_t C = 0; C < AColumns.size() && C < ASymbols.Symbols.size(); ++C) {
        if (!ASymbols.Symbols[C])
            continue;
        const std::vector<TKvnSymbol*>& Symbols = ASymbols.Symbols[C]->Symbols();
        for (std::size_t K = 0; K < Symbols.size(); ++K) {
            TKvnSymbol* S = Symbols[K];
            // A function text is shown where it changes down the column.
            const bool ShowFunction =
                K == 0 ||
                S->FunctionText.compare(Symbols[K - 1]->FunctionText, Qt::CaseInsensitive) != 0;
            const bool Special =
                int(K) < AColumns[C]->Count() && (*AColumns[C])[int(K)]->SpecialSymbol();
            if (S->Handle() != 0)
                Items.push_back({S->Handle(), S->IsTerminalSymbol(), Special, ShowFunction});
        }
    }
    return Items;
}

void TDrawSymbolRowPage::SetPageSymbolTexts(const TCSymBoxListArray& AColumns,
                                            const TCSymbolColumnsRec& ASymbols,
                                            const TSymbolRowConfig& AConfig,
                                            const TSymbolRowPageLayout& ALayout)
{
    const std::size_t N = std::min(AColumns.size(), ASymbols.Symbols.size());
    if (AConfig.AllowTextManipulation && N > 0) {
        const TRect& R = ALayout.PlaceRectRel();
        plan::TTextColumns Text;
        Text.LeftWidth = ALayout.TextColumnWidthLeft();
        Text.LeftStart = Narrow(int64_t(R.Left) - Text.LeftWidth);
        Text.RightStart = R.Right;
        Text.RightWidth = ALayout.TextColumnWidthRight();
        const auto Side = [&](std::size_t AColumn, bool ALeft) {
            if (ASymbols.Symbols[AColumn])
                plan::PlaceSymbolTextsInColumn(nullptr, ASymbols.Symbols[AColumn]->Symbols(),
                                               AConfig.TopToBottom, ALeft, Text,
                                               AConfig.VisibleTexts);
        };
        Side(0, true);
        if (N >= 2)
            Side(N - 1, false);
    }
    plan::ApplySymbolRefDesOptions(FKvn, PageRefDesOptions(AColumns, ASymbols),
                                   AConfig.VisibleTexts, false);
}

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
      FNoDraw(IsCmdSwitch(QStringLiteral("NODRAW"))), FRuns(AKvn)
{}

void TDrawSymbolRowPage::DrawSymbolRowPage(int APageNumber, TCSymbolRowPage& APage,
                                           const TCSymbolColumnsRec& ASymbols,
                                           const TLineOptionsArray& ALineOptions,
                                           const TSymbolRowConfig& AConfig,
                                           const TRect& APlaceRectWCS)
{
    const TCSymBoxListArray Columns = APage.SymBoxListArray();
    const String PageRef = FPageRef ? FPageRef(APageNumber) : QString::number(APageNumber);
    FRuns.Clear();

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
    FRuns.Send(Calls);

    const TSymbolRowPageLayout Layout(APage, ASymbols, ALineOptions, AConfig, APlaceRectWCS,
                                      PageRef, FErrorLog);
    std::vector<plan::TPlanCallSpec> TitleCalls{
        {"SetPageTitle", {APageNumber, TerminalPageTitle(Columns)}}};
    if (AConfig.SetPageRefDes) {
        // Symbol handle 0 addresses the page itself.
        const TRefDes D = PageRefDes(Columns, ASymbols);
        TitleCalls.push_back(
            {"SetReferenceID", {APageNumber, 0, D.Func, D.Loc, String(), String()}});
    }
    FRuns.Send(TitleCalls);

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
    const std::vector<QVariantList> Out = FRuns.Ask(Calls);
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
    std::vector<std::vector<TPlacedSymbol>> Placed(static_cast<std::size_t>(N));
    Calls.clear();
    std::vector<TKvnSymbol*> CallSymbol; // the symbol of each call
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
            CallSymbol.push_back(S);
            S->SetPage(APageNumber);
            if (plan::BecomesPlainSymbol(*S)) {
                Calls.push_back({"SetSymbolType", {APageNumber, S->Handle(), 0}});
                CallSymbol.push_back(S);
            }
        }
    }
    // One symbol the program does not move must not cost the others their place: the one that
    // fails is named in the log.
    FRuns.Send(Calls, [this, &CallSymbol, &PageRef](std::size_t K, const String& AError) {
        if (FErrorLog)
            FErrorLog(QStringLiteral("Unable to place symbol %1 on page %2: %3")
                          .arg(CallSymbol[K]->Name(), PageRef, AError));
    });

    if (plan::DebugSwitches().TestOutlines) {
        // Each column's frame without its line band, for inspection.
        Calls = {{"SetLineOptions", {14, -1, -1}}};
        for (int C = 0; C < N; ++C) {
            const TDrawColumnParams P = Layout.ColumnParams(C);
            const TPoint A = Layout.ToPage(P.XStart, 0);
            const TPoint B =
                Layout.ToPage(Narrow(int64_t(P.XStart) + P.ColumnWidth - P.LineWidth), P.Height);
            Calls.push_back(PolyLineCall(APageNumber, 2, {A, {B.X, A.Y}, B, {A.X, B.Y}, A}));
        }
        Calls.push_back({"SetLineOptions", {0, -1, -1}});
        FRuns.Send(Calls);
    }
    // The lines of every gap are routed here and added in one go: they need nothing of the
    // program but the places computed above.
    std::vector<plan::TPageLineSpec> Specs;
    // Per gap, each line's reference point relative to the origin: its height across the rows.
    std::vector<std::vector<TPoint>> Refs;
    for (int G = 0; G + 1 < N; ++G) {
        const TDrawColumnParams P = Layout.ColumnParams(G);
        TCConnLineList& Lines = *P.ConnLines;
        const int32_t Band = CeilToSnap(
            Narrow(int64_t(P.XStart) + P.ColumnWidth - P.LineWidth / 2 + (V ? O.X : O.Y)));
        std::vector<TPoint>& Ref = Refs.emplace_back(std::size_t(Lines.Count()));
        const auto PinOf = [](TKvnSymbol& S, const TCSymBox& Box, bool ARightPins, int AConn,
                              plan::TDirection& ADir) {
            const TCConnList* Conns = Box.ConnList(!ARightPins);
            ADir = plan::dirNoValue;
            if (!Conns || AConn < 0 || (*Conns)[AConn]->OrigPinNo < 0)
                return TPoint{0, 0};
            const plan::TKvnSymConnPoint& Pin = S.ConnectionsPoints()[(*Conns)[AConn]->OrigPinNo];
            ADir = Pin.LineDir;
            return TPoint{Pin.Pos().X, Pin.Pos().Y};
        };
        const auto ToRefPoint = [&O, V](TPoint R) {
            return V ? TPoint{Narrow(int64_t(R.X) - O.X), Narrow(int64_t(R.Y) - O.Y)}
                     : TPoint{Narrow(int64_t(R.X) - O.Y), Narrow(int64_t(R.Y) - O.X)};
        };
        for (int K = 0; K < Lines.Count(); ++K) {
            TCConnLine& L = *Lines[K];
            const int LB = L.SymBoxLeftIndex, RB = L.SymBoxRightIndex;
            const TPlacedSymbol* Left = LB >= 0 && Placed[std::size_t(G)][std::size_t(LB)].Present
                                            ? &Placed[std::size_t(G)][std::size_t(LB)]
                                            : nullptr;
            const TPlacedSymbol* Rightp =
                RB >= 0 && Placed[std::size_t(G + 1)][std::size_t(RB)].Present
                    ? &Placed[std::size_t(G + 1)][std::size_t(RB)]
                    : nullptr;
            if (!(Left && Rightp) && !L.Info().IsScreen)
                continue;
            L.HasBeenDrawn = true;
            plan::TDirection DL = plan::dirNoValue, DR = plan::dirNoValue;
            const TPoint PL =
                Left ? PinOf(*(*P.Symbols)[LB], *(*P.SymBoxList)[LB], true, L.ConnLeftIndex, DL)
                     : TPoint{};
            const TPoint PR = Rightp ? PinOf(*(*P.NextSymbols)[RB], *(*P.NextSymBoxList)[RB], false,
                                             L.ConnRightIndex, DR)
                                     : TPoint{};
            if (L.Info().IsScreen) {
                // The screen's pin point; its line comes with the cable.
                const TPoint R = Left && L.ConnLeftIndex != -1
                                     ? TPoint{Narrow(int64_t(Left->Q.X) + PL.X),
                                              Narrow(int64_t(Left->Q.Y) + PL.Y)}
                                 : Rightp ? TPoint{Narrow(int64_t(Rightp->Q.X) + PR.X),
                                                   Narrow(int64_t(Rightp->Q.Y) + PR.Y)}
                                          : TPoint{};
                Ref[std::size_t(K)] = ToRefPoint(R);
                continue;
            }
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
            const std::vector<TPoint> Route = LineRoute(EL, ER, Narrow(int64_t(Band) + Shift), V);
            const TPoint& Track = P.ColumnKind == 0 ? Route[5] : Route[6];
            Ref[std::size_t(K)] = ToRefPoint({0, V ? Track.Y : Track.X});
            if (FNoDraw)
                continue;
            plan::TPageLineSpec Spec;
            Spec.Layer = 1;
            Spec.Electrical = true;
            Spec.Texts = L.Info().PartLineTexts;
            for (const TPoint& Pt : ThinRoute(Route))
                Spec.Points.push_back({Pt.X, Pt.Y, 0});
            Specs.push_back(std::move(Spec));
        }
    }
    if (!Specs.empty())
        plan::CreatePageLines(FKvn, APageNumber, Specs);
    for (int G = 0; G + 1 < N; ++G) {
        const TDrawColumnParams P = Layout.ColumnParams(G);
        const std::vector<TPoint>& Ref = Refs[std::size_t(G)];
        if (P.LineOptions.ShowCables && P.CableOffsets && P.CableSymbols) {
            const std::map<int, int32_t> Cables =
                PlaceCableSymbols(APageNumber, P, Ref, CableBandWidth(P, AConfig),
                                  CableBandCentre(P, AConfig), AConfig, Layout);
            DrawCableScreens(APageNumber, P, Ref, Cables, Layout);
        }
        if (P.LineOptions.ShowWireNo && P.WireNoSymbols)
            PlaceWireNoSymbols(APageNumber, P, Ref, CableBandCentre(P, AConfig), Layout);
    }
    for (int C = 0; C < N; ++C) {
        const TDrawColumnParams P = Layout.ColumnParams(C);
        if ((P.SymBoxList->Options & sbIsTerminalRow) && P.Symbols)
            DrawJumpers(APageNumber, P, Placed[std::size_t(C)], Layout);
    }
    // Every column with a headline gets it: the texts in one run, their look in a second.
    std::vector<plan::TPlanCallSpec> Texts;
    for (int C = 0; C < N; ++C) {
        const TDrawColumnParams P = Layout.ColumnParams(C);
        if (P.SymBoxList->Headline.isEmpty())
            continue;
        const TPoint At = Layout.ToPage(
            Narrow(int64_t(P.XStart) + P.ColumnWidth / 2),
            Narrow(int64_t(P.Height) + AConfig.HeadlineHeight + 5000 + PlanGlobals().Snap()));
        Texts.push_back({"PlaceText", {P.SymBoxList->Headline, APageNumber, At.X, At.Y, 0, 1}});
    }
    const std::vector<QVariantList> PlacedTexts = FRuns.Ask(Texts);
    Calls.clear();
    for (const QVariantList& T : PlacedTexts) {
        Calls.push_back({"SetTextData",
                         {APageNumber, T.value(0).toInt(), 0, AConfig.HeadlineHeight, V ? 1 : 7, 0,
                          -1, 1, 1, V ? 0 : 2700}});
    }
    Calls.push_back({"CreateJoins", {APageNumber}});
    FRuns.Send(Calls);
    SetPageSymbolTexts(Columns, ASymbols, AConfig, Layout);
    FRuns.Ask({{"UpdateDrawing", {}}});
    if (!APage.CheckAllDrawn() && FErrorLog)
        FErrorLog(GetToolString(TextLinesNotDrawn) + u' ' + GetToolString(TextPage) + u' ' +
                  PageRef);
}

int32_t TDrawSymbolRowPage::CableBandCentre(const TDrawColumnParams& AParams,
                                            const TSymbolRowConfig& AConfig)
{
    const int64_t Half = int64_t(AConfig.SpaceBetweenLines) * AParams.MaxLineOffset / 2;
    if (AParams.ColumnKind == 0) {
        const int64_t F = int64_t(std::trunc(AParams.SymBoxList->GetFullWidth()));
        return FloorToSnapF(
            double(AParams.XStart + F + (AParams.ColumnWidth - F - AParams.LineWidth) / 2));
    }
    if (!AParams.NextSymBoxList)
        return 0;
    const int64_t F = int64_t(std::trunc(AParams.NextSymBoxList->GetFullWidth()));
    return FloorToSnapF(double(AParams.XStart + int64_t(AParams.ColumnWidth) +
                               (AParams.NextColumnWidth - F + Half) / 2));
}

int32_t TDrawSymbolRowPage::CableBandWidth(const TDrawColumnParams& AParams,
                                           const TSymbolRowConfig& AConfig)
{
    const int64_t Half = int64_t(AConfig.SpaceBetweenLines) * AParams.MaxLineOffset / 2;
    if (AParams.ColumnKind == 0)
        return Narrow(AParams.ColumnWidth -
                      int64_t(std::trunc(AParams.SymBoxList->GetFullWidth() - AParams.LineWidth)) -
                      Half);
    if (!AParams.NextSymBoxList)
        return 0;
    return Narrow(AParams.NextColumnWidth -
                  int64_t(std::trunc(AParams.NextSymBoxList->GetFullWidth())) - Half);
}

std::map<int, int32_t> TDrawSymbolRowPage::PlaceCableSymbols(int APage,
                                                             const TDrawColumnParams& AParams,
                                                             const std::vector<TPoint>& ARef,
                                                             int32_t ABandWidth, int32_t ACentre,
                                                             const TSymbolRowConfig& AConfig,
                                                             const TSymbolRowPageLayout& ALayout)
{
    const TPoint O = ALayout.DiagramOrigin();
    const bool V = ALayout.CoordSystem().XDir.X != 0;
    const TCableSpacing Spacing =
        CentreCableOffsets(*AParams.CableOffsets, ABandWidth, AConfig.CableLineOffset, FErrorLog);
    const std::vector<TCableWire> Wires = PlanCableWires(*AParams.ConnLines, Spacing, ARef, V);
    const auto At = [&](const TCableWire& W, int32_t AAlong) {
        const TPoint& R = ARef[std::size_t(W.Line)];
        const int64_t Across = int64_t(ACentre) + W.Offset;
        return V ? TPoint{Narrow(Across + O.X), Narrow(int64_t(R.Y) + AAlong + O.Y)}
                 : TPoint{Narrow(int64_t(R.Y) - AAlong + O.X), Narrow(Across + O.Y)};
    };
    // The cables' symbols in one run, their texts and turns in a second.
    std::vector<plan::TPlanCallSpec> Calls;
    std::vector<int> NewCables;
    std::vector<TPoint> Positions;
    for (const TCableWire& W : Wires) {
        if (!W.NewSymbol || W.Cable >= AParams.CableSymbols->Count())
            continue;
        TKvnSymbol& Cab = *(*AParams.CableSymbols)[W.Cable];
        const TPoint P = At(W, AConfig.CableSpaceRefToWire);
        Calls.push_back({"PlaceSymbol", {Cab.Filename, APage, P.X, P.Y, 0, 1}});
        Positions.push_back(P);
        NewCables.push_back(W.Cable);
        Cab.Temporary = true;
    }
    const std::vector<QVariantList> Handles = FRuns.Ask(Calls);
    // Each placed symbol takes the quantity of the cable it stands for (a cable the generated
    // project holds no symbol of keeps its file's).
    std::vector<int32_t> Sources;
    for (const int C : NewCables) {
        const int32_t H = (*AParams.CableSymbols)[C]->Handle();
        if (H != 0)
            Sources.push_back(H);
    }
    plan::TPlanHost Host(FKvn);
    const std::vector<double> Quantities = plan::CableQuantities(Host, Sources);
    std::map<int, int32_t> CableHandle;
    Calls.clear();
    std::vector<int32_t> Placed;
    std::vector<std::pair<int32_t, bool>> WithReference;
    std::vector<plan::TPlanCallSpec> TextCalls;
    for (std::size_t K = 0, Q = 0; K < NewCables.size(); ++K) {
        const int32_t H = Handles[K].value(0).toInt();
        const TKvnSymbol& Cab = *(*AParams.CableSymbols)[NewCables[K]];
        const bool HasQuantity = Cab.Handle() != 0;
        const double Quantity = HasQuantity ? Quantities[Q++] : 0;
        CableHandle[NewCables[K]] = H;
        if (H == 0)
            continue;
        if (HasQuantity)
            Calls.push_back({"SetSymbolQuantity", {APage, H, Quantity}});
        const TRefDes& D = Cab.ReferenceDesignation;
        Calls.push_back(
            {"SetSymbolText", {APage, H, Cab.Name(), Cab.TypeText, Cab.Article, Cab.FunctionText}});
        Calls.push_back({"SetReferenceID", {APage, H, D.Func, D.Loc, D.CName, D.SubName}});
        WithReference.emplace_back(H, !AConfig.NoReferences && Cab.WithReference);
        for (plan::TPlanCallSpec& C :
             CableSymbolTextCalls(H, Positions[K], AConfig.VisibleTexts, !V))
            TextCalls.push_back(std::move(C));
        if (!V)
            Calls.push_back({"RotateSymbol", {APage, H, 900}});
        Placed.push_back(H);
    }
    FRuns.Send(Calls);
    FKvn.SetSymbolsWithReference(WithReference);
    if (!AConfig.VisibleTexts.VisibilityAsInProject)
        plan::SetRefDesOptions(FKvn, -1, Placed, 0);
    // One wire per line of a cable, then the wires connected and named.
    Calls.clear();
    std::vector<const TCableWire*> Placing;
    for (const TCableWire& W : Wires) {
        const int32_t H = CableHandle.count(W.Cable) ? CableHandle[W.Cable] : 0;
        if (H == 0)
            continue;
        const TPoint P = At(W, 0);
        Calls.push_back({"PlaceCableWire", {APage, H, true, P.X, P.Y, 0}});
        Placing.push_back(&W);
    }
    const std::vector<QVariantList> WireNos = FRuns.Ask(Calls);
    Calls.clear();
    std::vector<std::pair<int32_t, int>> Named;
    std::vector<String> Names;
    for (std::size_t K = 0; K < Placing.size(); ++K) {
        const TCableWire& W = *Placing[K];
        const int32_t H = CableHandle[W.Cable];
        const int Wire = WireNos[K].value(0).toInt();
        const String& WireName = (*AParams.ConnLines)[W.Line]->Info().CableWireName;
        if (Wire == -1) {
            // Logged always: the plan would show the cable with a wire missing.
            const String Text = QStringLiteral("Unable to place cablewire ") +
                                (*AParams.CableSymbols)[W.Cable]->Name() + u':' + WireName;
            if (FErrorLog)
                FErrorLog(Text);
            if (FTestBox)
                FTestBox(Text);
            continue;
        }
        Calls.push_back({"ConnectSymbol", {APage, H}});
        Calls.push_back({"GetSymbolConnectionText", {-1, H, Wire}});
        Named.push_back({H, Wire});
        Names.push_back(WireName);
    }
    const std::vector<QVariantList> Texts = FRuns.Ask(Calls);
    Calls.clear();
    for (std::size_t K = 0; K < Named.size(); ++K) {
        const QVariantList& T = Texts[2 * K + 1];
        Calls.push_back(
            {"SetSymbolConnectionText",
             {-1, Named[K].first, Named[K].second, Names[K], T.value(1), T.value(2), T.value(3)}});
    }
    // The texts last: a wire placed on a cable symbol lays its texts out anew; a turned symbol
    // gets them as turned with it.
    for (plan::TPlanCallSpec& C : TextCalls)
        Calls.push_back(std::move(C));
    FRuns.Send(Calls);
    return CableHandle;
}

void TDrawSymbolRowPage::DrawCableScreens(int APage, const TDrawColumnParams& AParams,
                                          const std::vector<TPoint>& ARef,
                                          const std::map<int, int32_t>& ACables,
                                          const TSymbolRowPageLayout& ALayout)
{
    const TPoint O = ALayout.DiagramOrigin();
    const bool V = ALayout.CoordSystem().XDir.X != 0;
    std::vector<plan::TPlanCallSpec> Calls;
    std::vector<int> Lines;
    for (int K = 0; K < AParams.ConnLines->Count(); ++K) {
        const TCConnLineInfo& Info = (*AParams.ConnLines)[K]->Info();
        const auto It = ACables.find(Info.CableIndex);
        if (!Info.IsScreen || It == ACables.end() || It->second == 0)
            continue;
        Calls.push_back({"PlaceCableScreen", {APage, It->second}});
        Lines.push_back(K);
    }
    const std::vector<QVariantList> Pins = FRuns.Ask(Calls);
    Calls.clear();
    std::vector<int> Drawn;
    for (std::size_t K = 0; K < Lines.size(); ++K) {
        const int Pin = Pins[K].value(0).toInt();
        if (Pin == -1)
            continue;
        const int32_t H = ACables.at((*AParams.ConnLines)[Lines[K]]->Info().CableIndex);
        Calls.push_back({"GetSymbolPos", {-1, H}});
        Calls.push_back({"GetSymbolConnectionPosRel", {-1, H, Pin}});
        Drawn.push_back(Lines[K]);
    }
    const std::vector<QVariantList> Points = FRuns.Ask(Calls);
    Calls.clear();
    for (std::size_t K = 0; K < Drawn.size(); ++K) {
        const QVariantList& Pos = Points[2 * K];
        const QVariantList& Rel = Points[2 * K + 1];
        const TPoint S{Narrow(int64_t(Pos.value(0).toInt()) + Rel.value(0).toInt()),
                       Narrow(int64_t(Pos.value(1).toInt()) + Rel.value(1).toInt())};
        const TPoint& R = ARef[std::size_t(Drawn[K])];
        const TPoint T = V ? TPoint{Narrow(int64_t(R.X) + O.X), Narrow(int64_t(R.Y) + O.Y)}
                           : TPoint{Narrow(int64_t(R.X) + O.Y), Narrow(int64_t(R.Y) + O.X)};
        Calls.push_back(PolyLineCall(APage, 1, ScreenLinePoints(S, T, V)));
    }
    FRuns.Send(Calls);
}

void TDrawSymbolRowPage::PlaceWireNoSymbols(int APage, const TDrawColumnParams& AParams,
                                            const std::vector<TPoint>& ARef, int32_t ACentre,
                                            const TSymbolRowPageLayout& ALayout)
{
    const TPoint O = ALayout.DiagramOrigin();
    const bool V = ALayout.CoordSystem().XDir.X != 0;
    std::vector<plan::TPlanCallSpec> Calls;
    std::vector<TKvnSymbol*> Symbols;
    for (int K = 0; K < AParams.ConnLines->Count(); ++K) {
        const int W = (*AParams.ConnLines)[K]->Info().WireNoIndex;
        if (W == -1 || W >= AParams.WireNoSymbols->Count())
            continue;
        TKvnSymbol* S = (*AParams.WireNoSymbols)[W];
        const TPoint& R = ARef[std::size_t(K)];
        const TPoint At = V ? TPoint{Narrow(int64_t(ACentre) + O.X), Narrow(int64_t(R.Y) + O.Y)}
                            : TPoint{Narrow(int64_t(R.Y) + O.X), Narrow(int64_t(ACentre) + O.Y)};
        Calls.push_back({"PlaceSymbol", {S->Filename, APage, At.X, At.Y, 0, 1}});
        Symbols.push_back(S);
        S->Temporary = true;
    }
    const std::vector<QVariantList> Handles = FRuns.Ask(Calls);
    Calls.clear();
    for (std::size_t K = 0; K < Symbols.size(); ++K) {
        const int32_t H = Handles[K].value(0).toInt();
        const TKvnSymbol& S = *Symbols[K];
        Calls.push_back(
            {"SetSymbolText", {APage, H, S.Name(), S.TypeText, S.Article, S.FunctionText}});
        if (!V)
            Calls.push_back({"RotateSymbol", {APage, H, 900}});
        Calls.push_back({"ConnectSymbol", {APage, H}});
    }
    FRuns.Send(Calls);
}

void TDrawSymbolRowPage::DrawJumpers(int APage, const TDrawColumnParams& AParams,
                                     const std::vector<TPlacedSymbol>& APlaced,
                                     const TSymbolRowPageLayout& ALayout)
{
    static const TJumperList NoneBefore;
    static const TIntList NoneAfter;
    const TJumperList& Before = AParams.LaskerBefore ? *AParams.LaskerBefore : NoneBefore;
    const TIntList& After = AParams.LaskerAfter ? *AParams.LaskerAfter : NoneAfter;
    const std::vector<TJumperDraw> Jumpers = PlanJumpers(*AParams.SymBoxList, Before, After);
    if (Jumpers.empty())
        return;
    const plan::TKvnSymbolList& Terms = *AParams.Symbols;
    const TIntList Pins = JumperPins(Terms);
    if (Pins.Count() == 0) {
        if (FErrorLog)
            FErrorLog(GetToolString(TextNoJumperPins));
        return;
    }
    const String NoPins = GetToolString(TextNoJumperPins);
    std::vector<plan::TPlanCallSpec> Lines{{"SetLineOptions", {0, 0, 500}}};
    std::vector<plan::TPlanCallSpec> Numbers;
    for (const TJumperDraw& J : Jumpers) {
        TKvnSymbol& A = *Terms[J.From];
        TKvnSymbol& Z = *Terms[J.To];
        int L = J.Level;
        if (L < 0 || L >= Pins.Count()) {
            if (FErrorLog)
                FErrorLog(NoPins + QStringLiteral("  ") + A.GetFullName() + u' ' + Z.GetFullName());
            L = 0;
        }
        const int Pin = Pins[L];
        // A pin point of a terminal placed on this page.
        const auto PinPoint = [&APlaced, Pin](TKvnSymbol& T, int ABox, TPoint& AResult) {
            const plan::TKvnSymbolConnPointList& TP = T.ConnectionsPoints();
            if (Pin >= TP.Count() || !APlaced[std::size_t(ABox)].Present)
                return false;
            const TPoint Q = APlaced[std::size_t(ABox)].Q;
            AResult = {Narrow(int64_t(Q.X) + TP[Pin].Pos().X),
                       Narrow(int64_t(Q.Y) + TP[Pin].Pos().Y)};
            return true;
        };
        TPoint PA, PZ;
        if (!PinPoint(A, J.From, PA)) {
            if (FErrorLog)
                FErrorLog(NoPins + A.GetFullName());
            continue;
        }
        if (!PinPoint(Z, J.To, PZ)) {
            if (FErrorLog)
                FErrorLog(NoPins + u' ' + Z.GetFullName());
            continue;
        }
        if (J.Kind == jkWithinPage) {
            Lines.push_back(PolyLineCall(APage, 1, {PA, PZ}));
            continue;
        }
        const bool FromEarlier = J.Kind == jkFromEarlierPage;
        const TPoint Ref = FromEarlier ? PA : PZ;
        const TPoint Row = plan::InverseTransformPoint(
            Narrow(int64_t(Ref.X) - ALayout.DiagramOrigin().X),
            Narrow(int64_t(Ref.Y) - ALayout.DiagramOrigin().Y), ALayout.CoordSystem());
        const TJumperEnd E = JumperEndPoints(Row.X, AParams.Height, FromEarlier);
        const TPoint E0 = ALayout.ToPage(E.End.X, E.End.Y);
        const TPoint E1 = ALayout.ToPage(E.Stub.X, E.Stub.Y);
        const TPoint E2 = ALayout.ToPage(E.Number.X, E.Number.Y);
        Numbers.push_back({"PlaceText", {QString::number(J.Number), APage, E2.X, E2.Y, 0, 1}});
        Lines.push_back(PolyLineCall(
            APage, 1, FromEarlier ? std::vector<TPoint>{E0, PZ} : std::vector<TPoint>{PA, E0}));
        Lines.push_back({"SetElectricalLines", {false}});
        Lines.push_back(PolyLineCall(APage, 1, {E0, E1}));
        Lines.push_back({"SetElectricalLines", {true}});
    }
    FRuns.Send(Lines);
    std::vector<plan::TPlanCallSpec> Data;
    for (const QVariantList& T : FRuns.Ask(Numbers))
        Data.push_back({"SetTextData", {APage, T.value(0).toInt(), -1, -1, 4, -1, -1, -1, -1, -1}});
    Data.push_back({"SetLineOptions", {0, 0, 250}});
    FRuns.Send(Data);
}

} // namespace termplan
