// The text tool's edits of selected texts: delete and cut, move, align, space, swap, copy and
// paste, the bar's data both ways, show and hide, negation and underline marks, draw order and
// the data dialog of data fields.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageDataLink.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/Angles.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "handlers/AreaHandler.h"
#include "handlers/MeasureHandler.h"
#include "handlers/TextRoutines.h"
#include "links/TextLink.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/ObjectLists.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"
#include "selection/SelectFigur.h"
#include "selection/SelectStatus.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/SelectArea.h"

#include <memory>

namespace texttool {

namespace {

// Without a selected figure the answer is false, so after a true result S.SelectFigur can be used
// unchecked, as MoveText does.
bool MeasureSelected(TDocWindow& W)
{
    const TSelectStatus& S = Sel(W);
    return S.SelectFigur && S.SelectFigur->ObjectType() == sf_Measure;
}

// The function is a parameter of its own because TextData sends cf_Data even when the call came in
// as a double click. Window, point and button go on unchanged.
void ToMeasure(THandlerCall& C, TCommFunc AFunc)
{
    CallCommandHandler(hk_Measure, C.Window, C.Point, AFunc, C.Button);
}

// The page list that holds the free text or data field, nil when none does.
TTexts* PageListOf(TDocPage* APage, TGdrText* T)
{
    // Data fields and plain texts stand in separate lists, so an index taken from one means
    // nothing in the other. The membership test guarantees that a later IndexOf(T) on the returned
    // list is 0 or more. A symbol's text is in neither list and gives nil, which delete and draw
    // order take as nothing to do.
    if (!APage || !T)
        return nullptr;
    TTexts* L = IsDataField(T) ? static_cast<TTexts*>(APage->DataFields()) : APage->Texts();
    return L && L->IndexOf(T) >= 0 ? L : nullptr;
}

void RedrawTexts(TDocWindow& W, TTexts* ATexts)
{
    // The list is tested in the loop condition, so a nil list draws nothing; nil entries are
    // passed over.
    for (int I = 0; ATexts && I < ATexts->Count(); ++I)
        if (TGdrText* T = ATexts->Items(I))
            T->Draw(W.DrawControl());
}

// Shared by the first step of aligning and swapping: the old preview goes before the new line from
// P is set.
void LineFigureFrom(TDocWindow& W, const T3DLongPoint& P)
{
    TDefsObject* D = Defs();
    W.FreeRubberband();
    W.SetRubbFigur(
        WindowFigur(CreateLineRubbFigur(W.DrawControl(), P, W.CurPage(), false, false,
                                        D && D->SnapRubberBand(), false, W.MouseSnap(), false)));
    W.SetRubberBand(true);
}

// Called before the edit itself, so the window is back in M_Normal whatever happens in the edit.
void EndTwoClicks(TDocWindow& W)
{
    W.SetCommandMode(M_Normal);
    W.SetRubberBand(false);
}

} // namespace

// Three routes, tried in order: measures go to the measure tool, a multiple selection is removed
// as an area, and a single text is taken out of its page list. Cut and delete differ in the paste
// object and in the step's title.
void CutOrDeleteText(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (MeasureSelected(W) || S.IsMeasureText()) {
        ToMeasure(C, C.Func);
        return;
    }
    TDocPage* Page = W.CurPage();
    IDocWindowHost* Host = DocWindowHost();
    // A single text that belongs to a symbol is not removed here. With a multiple selection the
    // flag says nothing about the whole set, so it is left out of account. Without an undo list
    // nothing is deleted.
    if (S.SelectPage != Page || !W.MainUndoList() || (S.IsSymbolText && !S.MultiSelect))
        return;
    const bool Cut = C.Func == cf_Cut;
    if (S.MultiSelect) {
        // The area is offered for pasting before AreaRemove, while it still holds its objects.
        if (Cut && Host)
            Host->SetPasteObject(W, *S.CurArea, ContactRefsOn(W.Drawing()), true, Page,
                                 Byte(c_Area));
        TitleNextStep(W, Cut ? 348 : 817, 386, String());
        S.AreaRemove(W.DrawControl(), Page, false, W.MainUndoList());
        W.ClearSelectStatus(false);
        W.FileHasChanged();
        ObjectListWindowNotify(W, 0, 256, nullptr);
        return;
    }
    // A text that is current but not highlighted counts as none; PageListOf then returns nil and
    // the method ends.
    TGdrText* T = S.TextHighLighted() ? S.CurText : nullptr;
    TTexts* List = PageListOf(Page, T);
    if (!List)
        return;
    if (Cut && Host)
        Host->SetPasteObject(W, *T, ContactRefsOn(W.Drawing()), true, Page, Byte(c_Text));
    TitleNextStep(W, Cut ? 348 : 817, TextTitleWord(T), Shortened(T, 15));
    // The index has to be read while the text is still in the list, since afterwards IndexOf would
    // not find it. The third text, for example, is recorded with 2, the place an undo has to put
    // it back to.
    W.MainUndoList()->AddUndoItem(uf_Place, Page, T, new TDrawOrderData(List->IndexOf(T)));
    // The selection lets go of the text before the page does, so it is not left pointing at a
    // removed one. T and List are locals and stay usable.
    W.ClearSelectStatus(true);
    TTexts* Over = nullptr;
    // Neighbours are collected while T is still in place and drawn again after the removal, so
    // that they are whole where T overlapped them.
    List->FindOverlappingTexts(false, ol_All, T, Over);
    TBorrowedList<TTexts> OwnOver(Over);
    Page->RemoveText(W.DrawControl(), T, false);
    RedrawTexts(W, Over);
    W.FileHasChanged();
    ObjectListWindowNotify(W, 0, 256, nullptr);
}

// Works in two calls. The first, in M_Normal, sets up the preview and switches to M_Move; the
// second, in M_Move, puts the text at the clicked point and takes down what the first one set up.
void MoveText(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    // A selected measure goes to its own tool when one of its spots is highlighted; otherwise the
    // call carries on with the selected texts.
    if (MeasureSelected(W) && S.SelectFigur->GetHighLightSpot()) {
        ToMeasure(C, C.Func);
        return;
    }
    if (S.MultiSelect) {
        if (C.Func != cf_Rotate)
            HandleAreaCommand(W, C.Point, C.Func, C.Button);
        return;
    }
    TGdrText* T = S.CurText;
    if (!T)
        return;
    TCommFunc F = C.Func;
    // Just for a move that is beginning: the cursor jumps to the text's own position, so the
    // distance is counted from there. A drag keeps the cursor where it is.
    if (F == cf_Move && W.CommandMode() == M_Normal) {
        W.MoveCursorTo(T->Position());
        W.SetLastPointed(T->Position());
    }
    // Rotating during a running move drops back to M_Normal and goes on as a move. The M_Normal
    // branch below therefore runs again and builds a fresh preview, but the cursor jump above has
    // already been passed.
    if (F == cf_Rotate && W.RubberBand() && W.CommandMode() == M_Move) {
        EndTwoClicks(W);
        F = cf_Move;
    }
    if (F != cf_Move && F != cf_Drag)
        return;
    if (W.CommandMode() == M_Normal) {
        W.SetCommandMode(M_Move);
        // The offset stays zero for a text of the page. For a symbol's text it is the position of
        // the object the text refers to.
        T3DLongPoint Offset{};
        if (S.IsSymbolText)
            if (auto* Ref = dynamic_cast<TStatusPoint*>(S.RefObject))
                Offset = Ref->Position();
        StartTextRubberBand(W, *T, Offset);
        W.SetDrawActive(true);
        W.SetRefOrigo(T->Position());
        return;
    }
    // A right click leaves the mode at M_Move, so the move is still waiting for its point.
    if (W.CommandMode() != M_Move || C.Button == mbRight || !W.MainUndoList())
        return;
    EndTwoClicks(W);
    TitleNextStep(W, 352, TextTitleWord(T), Shortened(T, 15));
    TDocPage* Page = W.CurPage();
    // For a text outside the page lists this is nil: the move still takes place, just without the
    // redraw of neighbours.
    TTexts* List = S.SelectPage == Page ? PageListOf(Page, T) : nullptr;
    TTexts* Before = nullptr;
    // Overlaps are taken twice, at the old place before the move and at the new place after it,
    // because the two sets can differ. Both lists must be asked for around S.MoveText in this
    // order.
    if (List)
        List->FindOverlappingTexts(true, ol_All, T, Before);
    TBorrowedList<TTexts> OwnBefore(Before);
    S.MoveText(W.DrawControl(), C.Point, ActiveLayer(W), W.MouseSnap(), true, W.InDesignSymbol(),
               W.MainUndoList());
    TTexts* After = nullptr;
    if (List)
        List->FindOverlappingTexts(true, ol_Over, T, After);
    TBorrowedList<TTexts> OwnAfter(After);
    // A list with a single entry causes no redraw; with three entries all three are drawn.
    if (Before && Before->Count() > 1)
        RedrawTexts(W, Before);
    if (After && After->Count() > 1)
        RedrawTexts(W, After);
    // Takes back the first call's settings: the active drawing, the reference origin and the hint
    // that StartTextRubberBand wrote.
    W.ClearSelectStatus(false);
    W.SetDrawActive(false);
    W.ClearRefOrigo();
    W.SetHint(String());
    W.FileHasChanged();
    ObjectListWindowNotify(W, 1, 256, nullptr);
}

// First call: choose the reference and show a line from it. Second call: find the text under the
// point and align the selection to its position.
void AlignTexts(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.CurText && !S.MultiSelect)
        return;
    if (W.CommandMode() == M_Normal) {
        W.FreeRubberband();
        W.SetCommandMode(M_Align);
        TGdrText* Ref = S.CurText;
        if (S.MultiSelect) {
            // Has to come before Texts() is read, here as in SpaceTexts and GetTextData, because
            // the list is taken from the area afterwards.
            S.DataFieldsToTexts();
            TTexts* Texts = S.CurArea ? S.CurArea->Texts() : nullptr;
            Ref = Texts && Texts->Count() > 0 ? Texts->Items(0) : nullptr;
        }
        if (!Ref) {
            // The mode was already set to M_Align above. Left so, the next call would run as the
            // second click with no preview line.
            W.SetCommandMode(M_Normal);
            return;
        }
        LineFigureFrom(W, Ref->Position());
        W.SetHint(Format(GetLanguageText(789), {GetLanguageTextNoHotkey(152)}));
        return;
    }
    if (W.CommandMode() != M_Align || C.Button == mbRight || !W.MainUndoList())
        return;
    Integer FindLay = -2;
    TGdrText* Found = FindTextAt(W, C.Point, CurTextType(), false, FindLay, nullptr);
    // A click beside the texts keeps the command armed, so the user can try again.
    if (!Found)
        return;
    EndTwoClicks(W);
    if (S.MultiSelect) {
        TitleNextStep(W, 784, 386, String());
        S.AreaALign(W.DrawControl(), Found->Position(), so_Texts, false, W.MainUndoList());
    } else if (TGdrText* T = S.CurText) {
        // The target starts as the text's own position and is then fitted to the found text's. The
        // point is computed, not clicked, so the move gets an empty snap and the text's own layer,
        // where MoveText passes the mouse snap and the active layer.
        T3DLongPoint To = T->Position();
        ConstrainToOrthoDirection(false, d_XY, Found->Position(), To);
        TitleNextStep(W, 784, 386, Shortened(T, 10) + u'/' + Shortened(Found, 10));
        S.MoveText(W.DrawControl(), To, T->Lay(), TSnap{}, true, W.InDesignSymbol(),
                   W.MainUndoList());
    }
    W.ClearSelectStatus(false);
    W.SetHint(String());
    W.FileHasChanged();
    ObjectListWindowNotify(W, 1, 256, nullptr);
}

// Works on a multiple selection alone, since one text has nothing to be spaced against.
void SpaceTexts(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.MultiSelect || !S.CurArea)
        return;
    S.DataFieldsToTexts();
    TTexts* Texts = S.CurArea->Texts();
    if (!Texts || Texts->Count() == 0)
        return;
    std::vector<TMainObject*> Objects;
    // The vector holds plain pointers for the length of the call; the texts still belong to their
    // lists.
    for (int I = 0; I < Texts->Count(); ++I)
        Objects.push_back(Texts->Items(I));
    // The mode travels through a local variable and is written back after the call, so ObjectSpace
    // decides which step comes next.
    TCommandMode Mode = W.CommandMode();
    W.ObjectSpace(Mode, Objects, so_Texts, C.Point);
    W.SetCommandMode(Mode);
}

void SwapTexts(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    // A multiple selection has no one text to swap and ends the command here.
    TGdrText* T = S.MultiSelect ? nullptr : S.CurText;
    if (!T)
        return;
    if (W.CommandMode() == M_Normal) {
        W.FreeRubberband();
        W.SetCommandMode(M_Swop);
        LineFigureFrom(W, T->Position());
        W.SetHint(GetLanguageText(2514));
        return;
    }
    // Like the second step of aligning: a right click or a missing undo list changes nothing and
    // leaves M_Swop set.
    if (W.CommandMode() != M_Swop || C.Button == mbRight || !W.MainUndoList())
        return;
    Integer FindLay = -2;
    TGdrText* Found = FindTextAt(W, C.Point, CurTextType(), false, FindLay, nullptr);
    // The selected text itself is no partner: the swap stays armed.
    if (!Found || Found == T)
        return;
    EndTwoClicks(W);
    TitleNextStep(W, 1816, 0, String());
    S.TextSwop(W.DrawControl(), Found, T, W.MainUndoList());
    W.ClearSelectStatus(true);
    W.SetHint(String());
    W.FileHasChanged();
}

void CopyText(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (S.MultiSelect) {
        HandleAreaCommand(W, C.Point, cf_Copy, C.Button);
        return;
    }
    TGdrText* T = S.TextHighLighted() ? S.CurText : nullptr;
    if (!T)
        return;
    // Kept now because OfferCopy needs the page at the very end, after the selection has been
    // cleared.
    TDocPage* SelectPage = S.SelectPage;
    StartCopyAt(W, T->Position());
    const auto* Name = dynamic_cast<const TNameText*>(T);
    // A name text is copied as a normal one, so the copy does not carry on as a name.
    std::unique_ptr<TGdrText> Copy(Name ? Name->CopyAsNormalText() : T->Copy());
    // With the original's group number, selecting the copy would make SelectTexts pick the whole
    // group.
    Copy->SetObjGrpID(0);
    // PlaceText turns away kinds other than free texts and data fields, so the copy is made one of
    // the two.
    if (!IsDataField(Copy.get()))
        Copy->SetTextType(tt_FreeText);
    // The window takes over the copy in the next line; the plain pointer goes on naming the same
    // object for the preview and the bar.
    TGdrText* Raw = Copy.get();
    W.SetCurrentText(std::move(Copy));
    StartTextRubberBand(W, *Raw, {});
    W.ClearSelectStatus(true);
    LoadSpeedBar(W, Raw, nullptr);
    OfferCopy(W, *Raw, SelectPage, Byte(c_Text));
}

void PasteText(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    IDocWindowHost* Host = DocWindowHost();
    const TPasteView Paste = Host ? Host->PasteObject() : TPasteView{};
    // Also nil when the paste object is something other than a text, such as an area; then nothing
    // happens.
    const auto* From = dynamic_cast<const TGdrText*>(Paste.Object);
    if (!From)
        return;
    W.SetDragEnabled(false);
    // The paste object itself is left untouched, so it can be pasted again.
    std::unique_ptr<TGdrText> Copy(From->Copy());
    Copy->SetObjGrpID(0);
    // A text with a link number is changed through its link (see Stamp); the pasted one starts
    // without such a tie.
    Copy->SetLinkID(0);
    // A symbol's or pin's text comes as a free text, as the text tool copies one: the page
    // holds no other kind.
    if (!IsDataField(Copy.get()))
        Copy->SetTextType(tt_FreeText);
    TGdrText* Raw = Copy.get();
    // A data field copied in another window reads this window's project.
    if (auto* Field = dynamic_cast<TDataField*>(Raw); Field && Paste.Source != &W)
        if (IPageDataLink* Link = W.PageDataLink()) {
            // The field is owned by Copy throughout. The list merely lends it to LinkDataFields
            // and must not delete it, or it would be freed twice.
            const TBorrowedList<TDataFields> One(new TDataFields(1));
            One->Add(Field);
            Link->LinkDataFields(One.get());
        }
    W.SetCurrentText(std::move(Copy));
    StartTextRubberBand(W, *Raw, {});
    LoadSpeedBar(W, Raw, nullptr);
    W.SetDrawActive(true);
}

void GetTextData(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (S.MultiSelect && S.CurArea) {
        S.DataFieldsToTexts();
        LoadSpeedBar(W, nullptr, S.CurArea->Texts());
    } else if (S.CurText) {
        LoadSpeedBar(W, S.CurText, nullptr);
    }
    // Loaded last, so when a text is being placed the bar shows its data and not the selection's.
    if (TGdrText* T = W.CurrentText())
        LoadSpeedBar(W, T, nullptr);
}

// The bar's data passes through the window's text link: first read into it, then applied. The
// selection and a text being placed are handled one after the other, and both can happen in one
// call.
void SetTextData(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TTextLink* Link = W.TextLink();
    if (!Link)
        return;
    const bool Single = S.TextHighLighted() && !S.MultiSelect;
    if ((Single || S.MultiSelect) && S.SelectPage == W.CurPage() && W.MainUndoList()) {
        if (Services().GetSpeedBarData)
            Services().GetSpeedBarData(*Link, PageScale(W));
        TitleNextStep(W, 401, 0, Single ? Shortened(S.CurText, 15) : String());
        S.SetTextData(W.DrawControl(), *Link, W.MainUndoList());
        W.FileHasChanged();
        ObjectListWindowNotify(W, 1, 256, nullptr);
    }
    if (TGdrText* T = W.CurrentText()) {
        ReadSpeedBarInto(W, T);
        // The preview was built from the old data, so it is made anew.
        StartTextRubberBand(W, *T, {});
    }
}

void SetTextVisible(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (S.MultiSelect) {
        HandleAreaCommand(W, C.Point, C.Func, C.Button);
        return;
    }
    TGdrText* T = S.CurText;
    if (!T)
        return;
    // The text is taken off the drawing in its old state and drawn again in the new one. Changing
    // the flag before UnDraw would mix the two.
    S.UnHighLight(W.DrawControl());
    T->UnDraw(W.DrawControl());
    const bool Show = C.Func == cf_Visible;
    // A text already in the wanted state gets no undo step and no change mark; it is merely
    // redrawn.
    if (T->Visible() != Show) {
        TitleNextStep(W, Show ? 2284 : 2285, 0, Shortened(T, 15));
        // Unlike the other edits here, this one goes on without an undo list and just records
        // nothing.
        if (TMainUndoList* History = W.MainUndoList())
            History->AddUndoItem(uf_Visible, W.CurPage(), T, nullptr);
        T->SetVisible(Show);
        W.FileHasChanged();
    }
    T->Draw(W.DrawControl());
    S.HighLight(W.DrawControl());
    ObjectListWindowNotify(W, 1, 256, nullptr);
}

void NegateOrUnderline(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    // Standard editing has no marks: nothing to set.
    if (Defs() && Defs()->StandardEdit())
        return;
    if ((!S.TextHighLighted() && !S.MultiSelect) || !W.MainUndoList())
        return;
    const bool Negate = C.Func == cf_NegateText;
    TitleNextStep(W, Negate ? 1608 : 1612, 0, S.MultiSelect ? String() : Shortened(S.CurText, 15));
    // One call serves both commands; the character passed, 171 or 187, tells them apart.
    S.NegateUnderLinetext(W.DrawControl(), QChar(Negate ? 171 : 187), W.MainUndoList());
    W.FileHasChanged();
    ObjectListWindowNotify(W, 1, 510, nullptr);
}

// Finds the new index in one of two ways, by plain position or past the overlapping texts, then
// records the old index and moves the text within its own list.
void TextDrawOrder(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    TGdrText* T = S.MultiSelect ? nullptr : S.CurText;
    TTexts* List = PageListOf(Page, T);
    if (!List || !W.MainUndoList())
        return;
    const int Old = List->IndexOf(T);
    const bool Forward = C.Func == cf_ToFront || C.Func == cf_StepForward;
    int New = Old, Title = 0;
    const auto* Field = dynamic_cast<const TDataField*>(T);
    TTexts* Found = nullptr;
    if (Field && (Field->DataNo() == 15 || Field->DataNo() == 19 || Field->DataNo() == 36)) {
        // These fields stack by index only.
        switch (C.Func) {
        case cf_StepForward:
            // In a list of five with the field at index 2, a step forward gives 3, to front 4, a
            // step back 1 and to back 0.
            New = Old + 1;
            Title = 2556;
            break;
        case cf_ToFront:
            New = List->Count() - 1;
            Title = 2554;
            break;
        case cf_StepBack:
            New = Old - 1;
            Title = 2557;
            break;
        default:
            New = 0;
            Title = 2555;
            break;
        }
        // Stops at the ends. From index 4 of five, a step forward gives 5, which is outside the
        // list, so no undo step is made.
        if (New < 0 || New >= List->Count() || New == Old)
            return;
    } else {
        // Other texts move in relation to those they overlap, since changing places with a distant
        // text would show nothing.
        List->FindOverlappingTexts(false, Forward ? ol_Over : ol_Under, T, Found);
        if (!Found || Found->Count() == 0) {
            // This early return needs its own holder for the empty list; the one further down is
            // not reached.
            TBorrowedList<TTexts> Own(Found);
            if (!Forward)
                W.ClearSelectStatus(true);
            return;
        }
        DrawOrderTarget(C.Func, List->Count(), List->IndexOf(Found->Items(0)),
                        List->IndexOf(Found->Items(Found->Count() - 1)), New, Title);
    }
    TBorrowedList<TTexts> Own(Found);
    TitleNextStep(W, Title, TextTitleWord(T), Shortened(T, 15));
    // The old index is stored before Move, as afterwards it could no longer be read from the list.
    W.MainUndoList()->AddUndoItem(uf_DrawOrder, Page, T, new TDrawOrderData(Old));
    List->Move(Old, New);
    W.ClearSelectStatus(true);
    W.Redraw();
    W.FileHasChanged();
}

// The order of the tests matters: data fields open their dialog, then measures go to their tool,
// and what is left is handled for a double click alone.
void TextData(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDataFieldLink* Link = W.DataFieldLink();
    const bool Field = !S.MultiSelect && IsDataField(S.CurText);
    const bool Fields = S.MultiSelect && S.CurArea && S.CurArea->DataFields() &&
                        S.CurArea->DataFields()->Count() > 0;
    if ((Field || Fields) && S.SelectPage == W.CurPage() && Link) {
        const auto& Dialog = Services().DataFieldDialog;
        Link->SetCompareData(false);
        if (Field)
            Link->GetDataField(static_cast<TDataField*>(S.CurText));
        else
            Link->GetDataFields(S.CurArea->DataFields());
        // Leaving the dialog without accepting ends here, before a step is titled or data is set.
        if (!Dialog || !Dialog(W, false) || !W.MainUndoList())
            return;
        TitleNextStep(W, 2269, 0, Field ? Shortened(S.CurText, 15) : String());
        S.SetDataFieldData(W.DrawControl(), *Link, W.MainUndoList());
        W.FileHasChanged();
        ObjectListWindowNotify(W, 1, 510, nullptr);
        return;
    }
    if (MeasureSelected(W) || S.IsMeasureText()) {
        ToMeasure(C, cf_Data);
        return;
    }
    if (C.Func != cf_DblClk)
        return;
    // A double click on nothing or on a reference text tries to follow a reference first, and a
    // data field's link if that did not hit.
    if (!S.CurText || dynamic_cast<const TRefText*>(S.CurText)) {
        if (!W.CheckReferenceHit(W.LastClickPos()))
            W.CheckDataFieldLinkHit(W.LastClickPos());
        return;
    }
    // As cf_KeyBoard the change asks for the text in an input window instead of taking the box as
    // it stands.
    C.Func = cf_KeyBoard;
    ChangeText(C);
}

} // namespace texttool
