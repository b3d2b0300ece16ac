// The measuring tool in the window: picking the points, placing a dimension, editing one at the
// hot spots of its selection figure, its dialog, cut and delete.

#include "handlers/MeasureHandler.h"

#include "cadfile/ProjectFileIo.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Snap.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "handlers/HandlerFrame.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"
#include "search/SearchThread.h"
#include "selection/SelectFigur.h"
#include "selection/SelectStatus.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QObject>

#include <map>
#include <memory>

namespace {

// The one set of services lives in a local static, built on first use. The reference handed out is
// what SetMeasureToolServices assigns through, so a later change is seen by the next caller.
TMeasureToolServices& Services()
{
    static TMeasureToolServices S;
    return S;
}

bool CtrlHeld(const TDocWindow& W)
{
    return W.LCtrlPressed() || W.RCtrlPressed();
}

// Without a page, or with a scale of zero or less, 1.0 stands in, so symbol creation and reading
// get a positive scale.
double PageScale(const TDocWindow& W)
{
    return W.CurPage() && W.CurPage()->Scale() > 0 ? W.CurPage()->Scale() : 1.0;
}

String Quoted(const String& S)
{
    return u'"' + S + u'"';
}

String NameOf(const TGdrSymbol* S)
{
    return S && S->SymbolTexts() ? S->SymbolTexts()->StringName() : String();
}

// The rubber figure's text: the distance with three decimals, in inch in inch mode.
String RubberText(Integer AValue)
{
    IDocWindowHost* Host = DocWindowHost();
    int Unit = Host && Host->MeasureUnitIndex() > 5 ? UnitInch : 0;
    String Text;
    FormatLengthAutoUnit(AValue, u'3', true, Text, Unit);
    return Text;
}

// Gives nil unless the selection figure is a measure figure holding a symbol. A non-nil answer
// therefore also proves that the select status and its figure exist, which HotSpotHighlighted and
// MoveMeasure rely on when they use them unchecked.
TGdrSymbol* SelectedMeasure(const TDocWindow& W)
{
    const TSelectStatus* S = W.SelectStatus();
    const TSelectFigur* F = S ? S->SelectFigur : nullptr;
    if (!F || F->ObjectType() != sf_Measure)
        return nullptr;
    return dynamic_cast<TGdrSymbol*>(F->Selected());
}

bool HotSpotHighlighted(const TDocWindow& W)
{
    const TSelectStatus* S = W.SelectStatus();
    return SelectedMeasure(W) && S->SelectFigur->GetHighLightSpot();
}

// Ends picking or dragging but leaves the selection alone. It frees the rubber figure, so a caller
// that still needs its direction must read that first.
void EndMode(TDocWindow& W)
{
    W.FreeRubberband();
    W.SetRubberBand(false);
    W.SetCommandMode(M_Normal);
    W.SetHint(String());
}

// Replaces the current rubber figure by a line that starts at APoint; the old one has to go before
// the new one is set.
void LineFigureFrom(TDocWindow& W, const T3DLongPoint& APoint)
{
    TDefsObject* D = Defs();
    W.FreeRubberband();
    W.SetRubberBand(true);
    W.SetRubbFigur(
        WindowFigur(CreateLineRubbFigur(W.DrawControl(), APoint, W.CurPage(), false, false,
                                        D && D->SnapRubberBand(), false, W.MouseSnap(), false)));
}

void MeasureFigure(TDocWindow& W, TMeasureDir ADir, const T3DLongPoint& AStart,
                   const T3DLongPoint& AEnd, Integer AValue)
{
    TDefsObject* D = Defs();
    W.FreeRubberband();
    W.SetRubberBand(true);
    // The creator may return nothing; then no text is set and the window is given an empty figure.
    TRubbFigurPtr F = CreateMeasureRubbFigur(W.DrawControl(), ADir, AStart, AEnd,
                                             D && D->SnapRubberBand(), W.MouseSnap());
    if (F)
        F->SetText(RubberText(AValue));
    W.SetRubbFigur(WindowFigur(std::move(F)));
}

TArrowLoader ArrowLoader(TDocWindow& W)
{
    // A missing arrow symbol gives a dimension without arrowheads, not a message per click.
    return [&W](const String& AName) {
        return LoadSymbolAsLibType(AName, *W.Drawing(), W.NormalSnap(), true, String());
    };
}

// The settings and points of the selected dimension; an unreadable one is reported.
bool ReadSelected(TDocWindow& W, TGdrSymbol& S, TMeasureData& AData, Integer& ASize,
                  TMeasureGeometry& G)
{
    // The caller's settings are overwritten with the program's current ones before the title is
    // read, so nothing put into AData beforehand survives.
    AData = Defs() ? Defs()->MeasureData() : TMeasureData{};
    String Error;
    if (ReadMeasureSymbol(S, PageScale(W), AData, ASize, G, Error))
        return true;
    ErrorMessageBox(Error);
    return false;
}

bool AskMeasureData(TDocWindow& W, bool AEdit, Integer ASize, TMeasureData& AData)
{
    // A missing dialog counts as confirmed, so placing works without one. EditMeasureData decides
    // the other way and does nothing.
    const auto& Ask = Services().ShowMeasureDialog;
    return !Ask || Ask(W, AEdit, ASize, AData);
}

// The old dimension makes way for the new one in one step; the value text keeps its place
// relative to the line, moved by AOffset.
void ReplaceMeasureSymbol(TDocWindow& W, TGdrSymbol* AOld, TGdrSymbol* ANew,
                          const T3DLongPoint& AOffset)
{
    TDocPage* Page = W.CurPage();
    // The names are the value texts, so a changed value shows in the step title: "10" > "12" when
    // 10 becomes 12, and just "12" when the value stays.
    const String OldName = NameOf(AOld), NewName = NameOf(ANew);
    TitleNextStep(W, 2223, 0,
                  OldName != NewName ? Quoted(OldName) + QStringLiteral(" > ") + Quoted(NewName)
                                     : Quoted(NewName));
    // Both changes go into a list of their own, which enters the main list as a single item, so
    // one undo swaps the two symbols. The old symbol's index has to be taken while it is still in
    // the page's list.
    auto Step = std::make_unique<TUndoList>(0);
    // Undo puts the old one back at its place in the list, not at the end.
    Step->AddUndoItem(uf_Place, Page, AOld,
                      new TDrawOrderData(Page->Symbols() ? Page->Symbols()->IndexOf(AOld) : 0));
    Step->AddUndoItem(uf_Remove, Page, ANew, nullptr);
    W.MainUndoList()->AddUndoItem(uf_List, Page, Step.release(), nullptr);
    AOld->UnDraw(W.DrawControl());
    // The old symbol's layer and texts are still read below and the undo step refers to it, so
    // this call may only take it off the list, not destroy it.
    if (Page->Symbols())
        Page->Symbols()->DeleteSymbol(AOld);
    Page->InsertSymbol(ANew);
    ANew->SetLay(AOld->Lay());
    TGdrText* OldText = AOld->SymbolTexts() ? AOld->SymbolTexts()->NameText() : nullptr;
    TGdrText* NewText = ANew->SymbolTexts() ? ANew->SymbolTexts()->NameText() : nullptr;
    if (OldText && NewText)
        NewText->SetPosition(Offset3DPointCopy(OldText->Position(), true, AOffset));
    ANew->Draw(W.DrawControl());
}

TGdrSymbol* NewMeasureSymbol(TDocWindow& W, const TMeasureGeometry& G, const TMeasureData& AData,
                             Integer ASize)
{
    return CreateMeasureSymbol(*W.Drawing(), PageScale(W), G, AData, ASize, ArrowLoader(W));
}

// Integer division rounds towards zero, so an offset of 101 gives 50 and one of -101 gives -50.
T3DLongPoint HalfOf(const T3DLongPoint& P)
{
    return {P.X / 2, P.Y / 2, P.Z / 2};
}

// ---------------------------------------------------------------- placing

// A point is taken where the search found an object, or anywhere on the grid with Ctrl.
bool TakenPoint(TDocWindow& W, const T3DLongPoint& AClicked, T3DLongPoint& APoint, bool AAnyFound)
{
    // With Ctrl the click itself counts, snapped. Otherwise the click is ignored in favour of the
    // found object's position, and a miss leaves APoint untouched. AAnyFound accepts each draw
    // state but ds_None; without it only ds_Draw will do.
    const TSearchResult& R = W.LastSearchResult();
    if (CtrlHeld(W)) {
        APoint = Snapped(W, AClicked);
        return true;
    }
    if (AAnyFound ? R.DrawState == ds_None : R.DrawState != ds_Draw)
        return false;
    APoint = R.ObjectPos;
    return true;
}

void TakeMeasureStart(TDocWindow& W, const T3DLongPoint& P)
{
    // A miss changes neither mode nor figure, so the user can simply click again.
    T3DLongPoint Start;
    if (!TakenPoint(W, P, Start, false))
        return;
    MeasureToolStateOf(W).Start = Start;
    LineFigureFrom(W, Start);
    W.SetCommandMode(M_MeasureEnd);
    W.SetHint(GetLanguageTextNoHotkey(792));
}

void TakeMeasureEnd(TDocWindow& W, const T3DLongPoint& P)
{
    T3DLongPoint End;
    if (!TakenPoint(W, P, End, false))
        return;
    TMeasureToolState& M = MeasureToolStateOf(W);
    // The end is stored even when it equals the start, but the mode then stays at M_MeasureEnd and
    // the next click overwrites it. A dimension of no length cannot get past this point.
    M.End = End;
    if (M.End == M.Start)
        return;
    // The figure opens with the straight distance: points 300 apart in X and 400 in Y show 500.
    // Switching the direction later recalculates the text.
    MeasureFigure(W, md_Auto, M.Start, M.End, Integer(std::lround(Distance3D(M.Start, M.End))));
    W.SetCommandMode(M_MeasurePos);
    W.SetHint(GetLanguageTextNoHotkey(W.InDesignSymbol() ? 2784 : 848));
}

void PlaceMeasure(TDocWindow& W, const T3DLongPoint& P)
{
    TRubbFigur* F = W.RubbFigur();
    if (!F)
        return;
    TMeasureData Data = Defs() ? Defs()->MeasureData() : TMeasureData{};
    {
        // This text is never drawn. It carries the current text settings to the drawing, which may
        // replace them with its own; if it answers false, the settings stay as they were.
        TGdrText Probe(String(), Data.TextWidth, Data.TextHeight, 0, to_LB, Data.TextColor, {});
        Probe.SetFontNo(Data.TextFont);
        Probe.SetStatus(Data.TextStatus);
        if (W.Drawing()->GetMeasureTextVal(&Probe)) {
            Data.TextFont = Probe.FontNo();
            Data.TextColor = Probe.PenIndex();
            Data.TextHeight = Probe.Height();
            Data.TextWidth = Probe.StoredWidth();
            Data.TextStatus = Probe.Status();
        }
    }
    const TMeasureToolState& M = MeasureToolStateOf(W);
    // Only the measured points are known yet. The ends of the dimension line and the value are
    // filled in from the cursor, using the rubber figure's direction, which must be read before
    // EndMode frees the figure.
    TMeasureGeometry G{M.Start, M.End, {}, {}};
    Integer Value = 0;
    MeasureLineFromCursor(G, Snapped(W, P), F->MeasureDir(), Value);
    // The rubber band goes before the dimension is drawn: its exclusive-or would take the
    // lines under it away.
    EndMode(W);
    // While a symbol is being designed the dialog is not even asked and no dimension is created;
    // the tool just starts again. Cancelling the dialog has the same effect.
    if (!W.InDesignSymbol() && AskMeasureData(W, false, Value, Data)) {
        TGdrSymbol* S = NewMeasureSymbol(W, G, Data, Value);
        TDocPage* Page = W.CurPage();
        TitleNextStep(W, 2317, 2220, Quoted(NameOf(S)));
        W.MainUndoList()->AddUndoItem(uf_Remove, Page, S, nullptr);
        Page->InsertSymbol(S);
        S->SetLay(Byte(ActiveLayer(W)));
        // The symbol's origin is the measured end point. BeginMeasureHotSpot reads the position
        // back as that point, so the two must stay in step.
        S->SetPosition(G.P2);
        S->Draw(W.DrawControl());
        // Confirmed settings become the program's defaults, so the next dimension starts with
        // them.
        if (Defs())
            Defs()->SetMeasureData(Data);
        W.FileHasChanged();
    }
    // Whether confirmed or cancelled, the tool waits for a new start point, so several dimensions
    // can be placed in a row.
    W.RestoreSearchThread(false);
    StartMeasuring(W);
}

void SwitchMeasureDirection(TDocWindow& W)
{
    TRubbFigur* F = W.RubbFigur();
    const TSelectStatus* S = W.SelectStatus();
    // The direction can be switched only while the dimension line is being positioned, with no
    // selection figure present, and only if the rubber figure reports a sloping measure.
    if ((S && S->SelectFigur) || W.CommandMode() != M_MeasurePos || !F || !F->SlopingMeasure())
        return;
    // The order is horizontal, vertical, sloping and round again. Any other direction, such as the
    // initial md_Auto, goes to horizontal.
    TMeasureDir Next = md_Horizontal;
    if (F->MeasureDir() == md_Horizontal)
        Next = md_Vertical;
    else if (F->MeasureDir() == md_Vertical)
        Next = md_Sloping;
    const TMeasureToolState& M = MeasureToolStateOf(W);
    // The value belongs to the direction: points 300 apart in X and 400 in Y give 500 when
    // sloping, and one of the two extents otherwise.
    MeasureFigure(W, Next, M.Start, M.End, MeasureValue(M.Start, M.End, Next));
}

// ---------------------------------------------------------------- editing

void SelectMeasureHotSpot(TDocWindow& W)
{
    TSelectStatus* S = W.SelectStatus();
    TSelectFigur* F = S ? S->SelectFigur : nullptr;
    if (!F || F->ObjectType() != sf_Measure || F->ActHotSpot() <= 0)
        return;
    // A text that is still highlighted is let go first, so that the hot spot alone is marked.
    // Without a reference point nothing is redrawn, but the flag and the pointer are cleared all
    // the same.
    if (S->TextHighLighted()) {
        if (auto* Ref = dynamic_cast<TStatusPoint*>(S->RefObject))
            S->CurText->HighLight(W.DrawControl(), Ref->Position());
        S->SetHiLiText(false);
        S->CurText = nullptr;
    }
    // MoveMeasure does nothing until this flag is set, so a hot spot has to be clicked before it
    // can be moved.
    F->SetHighLightSpot(true);
    W.SetEditMenu(517);
}

// First half of an edit, called by MoveMeasure once a highlighted hot spot is certain; the symbol
// and figure are used without a check. It shows the rubber figure and sets the mode that tells the
// second call how to finish.
void BeginMeasureHotSpot(TDocWindow& W, TCommFunc AFunc)
{
    TGdrSymbol* S = SelectedMeasure(W);
    TSelectFigur* F = W.SelectStatus()->SelectFigur;
    // A move command brings the cursor to the hot spot; a drag leaves it where it is.
    if (AFunc == cf_Move) {
        W.MoveCursorTo(F->GetSelSpotPos());
        W.SetLastPointed(F->GetSelSpotPos());
    }
    // The text positions carry the geometry: the article text the start point, the type and
    // function texts the two ends of the dimension line. If one is missing the mode stays normal
    // and no edit begins.
    const TSymbolTexts* Texts = S->SymbolTexts();
    const TGdrText* Article = Texts ? Texts->ArticleText() : nullptr;
    const TGdrText* Type = Texts ? Texts->TypeText() : nullptr;
    const TGdrText* Function = Texts ? Texts->FunctionText() : nullptr;
    if (!Article || !Type || !Function)
        return;
    TMeasureToolState& M = MeasureToolStateOf(W);
    switch (F->GetAction()) {
    // Both end hot spots use M_MeasureResize. Which end is meant is not stored; MoveMeasure asks
    // the selection figure's action again when it finishes.
    case hf_WidthLeft:
        M.Start = Article->Position();
        LineFigureFrom(W, M.Start);
        W.SetCommandMode(M_MeasureResize);
        W.SetHint(GetLanguageTextNoHotkey(791));
        break;
    case hf_Height: {
        M.Start = Article->Position();
        M.End = S->Position();
        // The dimension keeps its kind: a sloping segment measured across stays so.
        const TMeasureDir Dir = ClassifyMeasureDirection(Type->Position(), Function->Position());
        MeasureFigure(W, Dir, M.Start, M.End, MeasureValue(M.Start, M.End, Dir));
        W.SetCommandMode(M_Move);
        W.SetHint(GetLanguageTextNoHotkey(848));
        break;
    }
    case hf_WidthRight:
        M.End = S->Position();
        LineFigureFrom(W, M.End);
        W.SetCommandMode(M_MeasureResize);
        W.SetHint(GetLanguageTextNoHotkey(792));
        break;
    default:
        break;
    }
}

void RepositionMeasureLine(TDocWindow& W, TGdrSymbol* S, const TMeasureData& AData, Integer ASize,
                           TMeasureGeometry G, const T3DLongPoint& P, TMeasureDir ADir)
{
    // The selection goes before the symbol it points to is replaced. All that is needed from it
    // was read by the caller.
    W.ClearSelectStatus(true);
    TMeasureToolState& M = MeasureToolStateOf(W);
    M.Start = G.P1;
    M.End = G.P2;
    // Calculating the new line overwrites D2, so the old one is kept to find how far the line
    // moved. If D2 goes from Y 50 to Y 80, the value text moves up by 30 too.
    const T3DLongPoint OldD2 = G.D2;
    // The measured points do not change here, so the value just calculated is dropped and the
    // stored size is used.
    Integer Unused = 0;
    MeasureLineFromCursor(G, Snapped(W, P), ADir, Unused);
    const T3DLongPoint Offset = Offset3DPointCopy(G.D2, false, OldD2);
    TGdrSymbol* New = NewMeasureSymbol(W, G, AData, ASize);
    New->SetPosition(S->Position());
    ReplaceMeasureSymbol(W, S, New, Offset);
    W.FileHasChanged();
}

void ResizeMeasure(TDocWindow& W, TGdrSymbol* S, const TMeasureData& AData, TMeasureGeometry G,
                   const T3DLongPoint& P, bool AStart)
{
    T3DLongPoint Moved;
    // A click that finds nothing leaves dimension and selection as they were, but the caller has
    // already ended the mode, so the hot spot must be picked up anew.
    if (!TakenPoint(W, P, Moved, true))
        return;
    W.ClearSelectStatus(true);
    TMeasureToolState& M = MeasureToolStateOf(W);
    M.Start = G.P1;
    M.End = G.P2;
    // The kind is taken from the old line, before either point changes, so a horizontal dimension
    // stays horizontal wherever its end is put.
    const TMeasureDir Dir = ClassifyMeasureDirection(G.D1, G.D2);
    const T3DLongPoint OldD1 = G.D1, OldD2 = G.D2;
    Integer Value = 0;
    T3DLongPoint Offset;
    T3DLongPoint At = S->Position();
    // With a new start, D2 stays and D1 is calculated from it. One end of the line stands still,
    // so its middle moves half as far as the other end: 100 for D1 means 50 for the text.
    if (AStart) {
        M.Start = G.P1 = Moved;
        MeasureStartFromEnd(G, Dir);
        Value = MeasureValue(G.P1, G.P2, Dir);
        Offset = HalfOf(Offset3DPointCopy(G.D1, false, OldD1));
    } else {
        M.End = G.P2 = Moved;
        // The old D1 serves as the cursor, which keeps the dimension line on its former track
        // while the end point moves.
        MeasureLineFromCursor(G, OldD1, Dir, Value);
        Offset = HalfOf(Offset3DPointCopy(G.D2, false, OldD2));
        // The symbol's origin is the end point, so it moves only in this branch.
        At = Moved;
    }
    TGdrSymbol* New = NewMeasureSymbol(W, G, AData, Value);
    New->SetPosition(At);
    ReplaceMeasureSymbol(W, S, New, Offset);
    W.FileHasChanged();
}

void MoveMeasure(TDocWindow& W, const T3DLongPoint& P, TCommFunc AFunc)
{
    if (!HotSpotHighlighted(W))
        return;
    TGdrSymbol* S = SelectedMeasure(W);
    const THotSpotFunc Action = W.SelectStatus()->SelectFigur->GetAction();
    TMeasureData Data;
    Integer Size = 0;
    TMeasureGeometry G;
    // The command runs twice for one edit: in normal mode it picks up the hot spot, and in the
    // mode set then it finishes. Other modes are ignored.
    switch (W.CommandMode()) {
    case M_Normal:
        BeginMeasureHotSpot(W, AFunc);
        break;
    case M_Move: {
        // The direction lives in the rubber figure and is read before EndMode frees it. Without a
        // figure Ok is false, so md_Off is never used.
        const TMeasureDir Dir = W.RubbFigur() ? W.RubbFigur()->MeasureDir() : md_Off;
        const bool Ok = W.RubbFigur() && ReadSelected(W, *S, Data, Size, G) && Action == hf_Height;
        EndMode(W);
        if (Ok)
            RepositionMeasureLine(W, S, Data, Size, G, P, Dir);
        break;
    }
    case M_MeasureResize: {
        const bool Ok = W.RubbFigur() && (Action == hf_WidthLeft || Action == hf_WidthRight) &&
                        ReadSelected(W, *S, Data, Size, G);
        // The mode ends whether or not the dimension could be read, so a failure leaves no rubber
        // figure behind.
        EndMode(W);
        if (Ok)
            ResizeMeasure(W, S, Data, G, P, Action == hf_WidthLeft);
        W.RestoreSearchThread(false);
        break;
    }
    default:
        break;
    }
}

void EditMeasureData(TDocWindow& W)
{
    TGdrSymbol* S = SelectedMeasure(W);
    TMeasureData Data;
    Integer Size = 0;
    TMeasureGeometry G;
    // An unreadable dimension is reported before any dialog opens. With no dialog, or on cancel,
    // the symbol is not replaced.
    if (!S || !ReadSelected(W, *S, Data, Size, G) || !Services().ShowMeasureDialog ||
        !Services().ShowMeasureDialog(W, true, Size, Data))
        return;
    W.ClearSelectStatus(true);
    TMeasureToolState& M = MeasureToolStateOf(W);
    M.Start = G.P1;
    M.End = G.P2;
    // Geometry, size and position are kept and the text offset is zero; only the settings differ.
    // Unlike in PlaceMeasure, they do not become the program's defaults.
    TGdrSymbol* New = NewMeasureSymbol(W, G, Data, Size);
    New->SetPosition(S->Position());
    ReplaceMeasureSymbol(W, S, New, {});
    W.FileHasChanged();
}

void CutOrDeleteMeasure(TDocWindow& W, TCommFunc AFunc)
{
    TGdrSymbol* S = SelectedMeasure(W);
    TDocPage* Page = W.CurPage();
    if (!S || !Page)
        return;
    // The paste object is set while the symbol is still on the page; deleting skips this and
    // leaves the paste object alone.
    if (AFunc == cf_Cut) {
        if (IDocWindowHost* Host = DocWindowHost())
            Host->SetPasteObject(W, *S, ContactRefsOn(W.Drawing()), true, Page, 0);
        TitleNextStep(W, 348, 2220, Quoted(NameOf(S)));
    } else {
        TitleNextStep(W, 817, 2220, Quoted(NameOf(S)));
    }
    W.SelectStatus()->UnHighLight(W.DrawControl());
    W.MainUndoList()->RemoveSymbol(W.DrawControl(), S, Page->Lines(), Page, nullptr, nullptr, true,
                                   true);
    W.ClearSelectStatus(true);
    W.FileHasChanged();
}

void Dispatch(TDocWindow& W, const T3DLongPoint& P, TCommFunc AFunc)
{
    // What a click does depends on the mode, which each step sets for the next: start, end,
    // position. In normal mode a click picks a hot spot instead.
    switch (AFunc) {
    case cf_Point:
        switch (W.CommandMode()) {
        case M_Normal:
            SelectMeasureHotSpot(W);
            break;
        case M_MeasureStart:
            TakeMeasureStart(W, P);
            break;
        case M_MeasureEnd:
            TakeMeasureEnd(W, P);
            break;
        case M_MeasurePos:
            PlaceMeasure(W, P);
            break;
        default:
            break;
        }
        break;
    case cf_Cut:
    case cf_Delete:
        CutOrDeleteMeasure(W, AFunc);
        break;
    case cf_Move:
    case cf_Drag:
        MoveMeasure(W, P, AFunc);
        break;
    case cf_Rotate:
        SwitchMeasureDirection(W);
        break;
    case cf_Data:
        EditMeasureData(W);
        break;
    default:
        break;
    }
}

} // namespace

void SetMeasureToolServices(TMeasureToolServices AServices)
{
    Services() = std::move(AServices);
}

const TMeasureToolServices& MeasureToolServices()
{
    return Services();
}

TMeasureToolState& MeasureToolStateOf(TDocWindow& AWindow)
{
    // Keyed by the window's address. Each state is allocated separately, so a reference to it
    // stays good when other windows are added.
    static std::map<const TDocWindow*, std::unique_ptr<TMeasureToolState>> States;
    auto It = States.find(&AWindow);
    if (It != States.end())
        return *It->second;
    auto& State = States[&AWindow];
    State = std::make_unique<TMeasureToolState>();
    const TDocWindow* Key = &AWindow;
    // Connected once, when the entry is made. Without it a new window at the same address would
    // inherit the old points. The pointer serves only as a key and is not followed.
    QObject::connect(&AWindow, &QObject::destroyed, [Key] { States.erase(Key); });
    return *State;
}

void StartMeasuring(TDocWindow& W)
{
    // Whatever was running is ended first; done later, it could undo the mode and figure set
    // below.
    W.ESCPressed();
    W.SetCommandMode(M_MeasureStart);
    TDefsObject* D = Defs();
    W.FreeRubberband();
    W.SetRubbFigur(
        WindowFigur(CreateStarRubbFigur(W.DrawControl(), D && D->SnapRubberBand(), W.MouseSnap())));
    W.SetRubberBand(true);
    W.SetDrawActive(true);
    if (TSearchThread* T = W.SearchThread())
        T->SetMeasureOn(true);
    W.SetHint(GetLanguageTextNoHotkey(791));
}

void HandleMeasureCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                          TCommFunc AFunc, TMouseButton)
{
    // The checks come before the cross-hair is switched off, so leaving here needs no restoring.
    // The routines below use the select status, page and drawing on the strength of them.
    if (!AWindow.SelectStatus() || !AWindow.CurPage() || !AWindow.Drawing())
        return;
    AWindow.HandleCrossHair(ch_Off);
    AWindow.SetLastCommFunc(AFunc);
    // The cross-hair comes back whatever the routine does.
    struct TCrossHairOn {
        TDocWindow& W;
        ~TCrossHairOn() { W.HandleCrossHair(ch_On); }
    } On{AWindow};
    // A command without a point is given the origin.
    Dispatch(AWindow, APoint.value_or(T3DLongPoint{}), AFunc);
}
