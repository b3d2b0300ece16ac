// Placing whole areas: copies, the paste data, sub-drawing files and several available symbols
// follow the mouse and each click places one copy as one undo step.

#include "handlers/AreaHandler.h"

#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPages.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "document/PageDataLink.h"
#include "document/PageReference.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/commands/DataTagCommands.h"
#include "docwindow/commands/InsertPages.h"
#include "docwindow/commands/RenamingChecks.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Units.h"
#include "handlers/HandlerFrame.h"
#include "handlers/HandlerServices.h"
#include "handlers/PictureHandler.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "selection/SelectEditHelpers.h"
#include "selection/SelectStatus.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cmath>
#include <unordered_set>

namespace {

// The document window's handlers this file calls by name.
const TDispatchedDocHandler RecreateRelayReferenceHandler("RecreateRelayReference");

} // namespace

using selection_detail::TRefHookScope;

namespace {

// Reads the area's stored box, so the box must be current: the callers run AreaBox first where
// AreaValid is false or the area is new.
T3DLongPoint LowCorner(const TSelectArea& A)
{
    return {A.Area().Xlo, A.Area().Ylo, A.Area().Zlo};
}

// Anchor offsets are built as low corner minus reference point, and PlaceCurrentArea adds the
// offset back to the click to get the low corner's new place. With the operands swapped an area
// would land on the wrong side of the mouse.
T3DLongPoint Minus(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}

T3DLongPoint Plus(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return {A.X + B.X, A.Y + B.Y, A.Z + B.Z};
}

// The hourglass for the time of a load or a copy, restored also on failure.
struct TBusyCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; the destructor
    // gives it, also when an exception leaves the scope.
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copied guard would restore twice and take an override cursor that belongs to someone else.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// The pasted area a window holds: one paste places one copy, where a copy taken by the copy
// command is placed again at every click.
struct TPasteHeld {
    // Both pointers are only compared with the current window and area and never dereferenced, so
    // the record does not keep either alive.
    const TDocWindow* Window = nullptr;
    const TSelectArea* Area = nullptr;
};
// Set by BeginAreaPaste and read by PlaceCurrentArea, which ends the placing after one copy when
// both pointers match. Following clears it, so an area that starts to follow by another command is
// not taken for a paste.
TPasteHeld PasteHeld;

// Common start of the following mode. The window must already hold its current area, as that is
// dereferenced here. AAnchor is the offset from the mouse to the area's low corner. Since it
// resets PasteHeld, a paste has to record itself after this call.
void Following(TDocWindow& W, const T3DLongPoint& AAnchor)
{
    PasteHeld = {};
    StartAreaRubberBand(W, *W.CurrentArea(), 2, AAnchor);
    W.SetCommandMode(M_Copy);
    W.SetDrawActive(true);
}

// Joins the area's lines that meet and are equal, twice.
void NormaliseLines(TSelectArea& A, bool AElectrical)
{
    for (int Pass = 0; Pass < 2; ++Pass) {
        // Tested again in the second pass, as the first one has changed the lines.
        if (!A.Lines() || A.Lines()->Count() == 0)
            return;
        // Cables and wire numbers stop the uniting of lines in a normal drawing; one such symbol
        // is enough. With AElectrical set they do not matter.
        bool CablesOrWireNumbers = false;
        for (int I = 0; A.Symbols() && I < A.Symbols()->Count(); ++I) {
            const TSymbolType T = A.Symbols()->Symbol(I)->SymbolType1();
            CablesOrWireNumbers = CablesOrWireNumbers || T == st_Cable || T == st_WireNumber;
        }
        if (CablesOrWireNumbers && !AElectrical)
            return;
        // The lines are made normal and electrical for the time of the joining, and the electrical
        // flag is taken off again at the end of each pass, so no line keeps it afterwards.
        if (AElectrical) {
            A.Lines()->AllToNormalLines();
            A.Lines()->SetElectrical(true);
        }
        A.CreateJoins();
        if (A.HasJoins())
            A.UniteJointEqualLines();
        if (AElectrical)
            A.Lines()->SetElectrical(false);
    }
}

TDocPage* Page(TDocWindow& W)
{
    return W.CurPage();
}

// Drops the copy's insertion symbols the rail does not keep.
void DropInsertionSymbols(TSelectArea& ACopy, const TDocPage& APage)
{
    // First is the insertion symbol that meets the page's own one: the left for a horizontal area
    // or with InsertDownUp, else the right. It goes in every case. Second, at the far end, stays
    // when the page has a valid rail, where it can mark the start of the next free stretch.
    TDefsObject* D = Defs();
    const bool DownUp = D && D->InsertDownUp();
    TGdrSymbol* First = ACopy.LeftInsert();
    TGdrSymbol* Second = ACopy.RightInsert();
    if (!(ACopy.HorizontalInsert() || DownUp))
        std::swap(First, Second);
    // The IndexOf test covers a null list entry as well as a symbol already disposed of, so if
    // both ends are the same symbol it is deleted once. DeleteSymbol takes it off the list, and
    // the delete then frees it.
    const auto Dispose = [&](TGdrSymbol* S) {
        if (!S || !ACopy.Symbols() || ACopy.Symbols()->IndexOf(S) < 0)
            return;
        ACopy.Symbols()->DeleteSymbol(S);
        delete S;
    };
    Dispose(First);
    if (!APage.InsertValid())
        Dispose(Second);
    // The symbols behind these pointers may be gone now. This is why AdvanceRail is given the held
    // area and not the copy.
    ACopy.SetLeftInsert(nullptr);
    ACopy.SetRightInsert(nullptr);
}

// A symbol of the copy would lie on a page symbol (insertion symbols are collected instead).
bool SymbolsOnSymbols(TDocWindow& W, TSelectArea& ACopy, const T3DLongPoint& APlace,
                      std::vector<TGdrSymbol*>& AInsertions)
{
    // Each symbol is tested where it would land, not where it is now. With the low corner at
    // (1000, 2000) and APlace (5000, 2000) the shift is (4000, 0), so a symbol at (1500, 2500) is
    // tested at (5500, 2500). The first hit that is no insertion symbol ends the search, and
    // AInsertions is complete only when the result is false.
    TDocPage* P = Page(W);
    if (!ACopy.Symbols() || !P->Symbols())
        return false;
    const T3DLongPoint Shift = Minus(APlace, LowCorner(ACopy));
    for (int I = 0; I < ACopy.Symbols()->Count(); ++I) {
        TGdrSymbol* S = ACopy.Symbols()->Symbol(I);
        const T3DLongPoint At = Plus(S->Position(), Shift);
        // True from CheckSymbolOnSymbol means that the place is free for this symbol.
        if (!P->Symbols()->CheckSymbolOnSymbol(S, At, Byte(ActiveLayer(W)), W.MouseSnap(),
                                               W.UseSymbolObjectSnap()))
            continue;
        if (S->SymbolType1() == st_Insertion)
            AInsertions.push_back(S);
        else
            return true;
    }
    return false;
}

// Takes one insertion symbol off the page into the step (undo puts it back).
void TakeInsertion(TDocPage& APage, TGdrSymbol* ASymbol, int AMode, TUndoList* AStep)
{
    // A null symbol, or one that is no longer on this page, is passed over, so callers can hand in
    // the page's insertion pointers unchecked.
    if (!ASymbol || !APage.Symbols() || APage.Symbols()->IndexOf(ASymbol) < 0)
        return;
    // The symbol is taken off the list but not freed, because the undo item keeps it to put it
    // back. AMode tells which end it was: 1 for the left, 2 for the right.
    APage.Symbols()->DeleteSymbol(ASymbol);
    if (AStep)
        AStep->AddUndoItem(uf_Place, &APage, ASymbol, new TInsertionModeData(AMode));
}

// Moves the page's rail on after a placement. The insertion symbol just used is taken off, then
// the page is searched again for a pair that suits an area of the same length, so the next copy
// can follow on. Nothing happens unless area and page both have a valid pair in the same
// direction.
void AdvanceRail(TDocWindow& W, const TSelectArea& AArea, TUndoList* AStep)
{
    TDocPage& P = *Page(W);
    if (!AArea.InsertValid() || !P.InsertValid() ||
        AArea.HorizontalInsert() != P.HorizontalInsert())
        return;
    TDefsObject* D = Defs();
    const bool Horizontal = AArea.HorizontalInsert();
    const bool DownUp = D && D->InsertDownUp();
    const TGdrSymbol* L = AArea.LeftInsert();
    const TGdrSymbol* R = AArea.RightInsert();
    Integer Dist =
        Horizontal ? R->Position().X - L->Position().X : R->Position().Y - L->Position().Y;
    // The length counts without regard to which symbol lies first: ends at 2000 and 17000 give
    // 15000 either way round.
    Dist = std::abs(Dist);
    // The same choice of end as in DropInsertionSymbols and BeginPlaceSubDrawing; the three must
    // agree, or the rail would lose the symbol at its free end.
    if (Horizontal || DownUp)
        TakeInsertion(P, P.LeftInsert(), 1, AStep);
    else
        TakeInsertion(P, P.RightInsert(), 2, AStep);
    TGdrSymbol* P1 = nullptr;
    TGdrSymbol* P2 = nullptr;
    bool Horiz = false;
    // Searched only after the used symbol has left the page, else it could be found again as the
    // start of the rail.
    const Integer Found = P.Symbols() ? P.Symbols()->GetInsertionPoints(Dist, P1, P2, Horiz) : 0;
    P.SetLeftInsert(P1);
    P.SetRightInsert(Found >= 1 ? P2 : nullptr);
    P.SetHorizontalInsert(Horiz);
    // Two points alone are not enough: a pair in the other direction leaves the rail invalid, so
    // no area is placed on it automatically.
    P.SetInsertValid(Found == 2 && Horiz == Horizontal);
    if (!P.InsertValid() && P1 && P2) {
        // Both points at the same coordinate along the rail, say both at X 17000, mean that no
        // length is left. The two symbols are then taken off in the same undo step and the page's
        // pointers cleared.
        const bool Same = Horizontal ? P1->Position().X == P2->Position().X
                                     : P1->Position().Y == P2->Position().Y;
        if (Same) {
            TakeInsertion(P, P1, 1, AStep);
            TakeInsertion(P, P2, 2, AStep);
            P.SetLeftInsert(nullptr);
            P.SetRightInsert(nullptr);
        }
    }
}

// Every service here is optional and tested before its call. The event to the window's listeners
// is fired whether or not a list window is open, but an area without symbols tells nobody.
void TellAvailWindows(TDocWindow& W, TSelectArea& APlaced, bool AAdded)
{
    const auto& Services = AreaToolServices();
    if (!APlaced.HasSymbols())
        return;
    if (Services.SignalLoadListWindows)
        Services.SignalLoadListWindows(W);
    if (Services.AvailListWindowOpen && Services.AvailListWindowOpen(W) &&
        Services.AvailListWindowSetUpdate) {
        QStringList Names;
        // NameList hands over a list the caller owns; the unique_ptr frees it once the names are
        // copied.
        if (std::unique_ptr<TNameStringList> List{APlaced.Symbols()->NameList({ot_Symbol}, false)})
            for (int I = 0; I < List->Count(); ++I)
                Names << List->Strings(I);
        Services.AvailListWindowSetUpdate(W, 2, Names);
    }
    TAvailSymbolsChange Change;
    Change.Added = AAdded;
    W.EventLaunchers().FireAvailSymbolsChanged(&W, Change);
    if (Services.ObjectListWindowNotify)
        Services.ObjectListWindowNotify(W, 2, W.CurrentArea());
}

} // namespace

// Turns the highlighted area into a separate area that follows the mouse and hands it to the host
// as the paste object. The anchor offset is worked out first, while the selection still exists;
// the selection is cleared once the copy has been made.
void BeginAreaCopy(TDocWindow& AWindow, TCommFunc AFunc, const T3DLongPoint& APoint)
{
    TDocWindow& W = AWindow;
    TSelectStatus& S = *W.SelectStatus();
    if (!S.AreaHighLighted())
        return;
    TSelectArea& A = *S.CurArea;
    // Outside design mode an area with connections is not copied; the command ends without a
    // change.
    if (!Designing(W) && A.Connections() && A.Connections()->Count() > 0)
        return;
    if (!A.AreaValid())
        A.AreaBox(W.MouseSnap());
    const T3DLongPoint Low = LowCorner(A);
    T3DLongPoint Ref;
    // A drag keeps the area where it was grabbed. With the low corner at (2000, 1000) and the
    // snapped mouse at (5000, 4000) the offset is (-3000, -3000), and a later click at (6000,
    // 4000) places the low corner at (3000, 1000).
    if (AFunc == cf_DragCopy) {
        const T3DLongPoint P = Snapped(W, APoint);
        S.AnkerPoint = Minus(Low, P);
        Ref = P;
    } else {
        // When a point was picked beforehand, AnkerPoint still holds its position in the drawing
        // and is turned into an offset here. Without one the offset is zero and the low corner
        // itself follows the mouse.
        const bool Picked = W.SelectAnkerPointAndMove() || W.SelectAnkerPointAndCopy();
        const T3DLongPoint Anchor = S.AnkerPoint;
        S.AnkerPoint = Picked ? Minus(Low, Anchor) : T3DLongPoint{};
        // The picked anchor counts for one command, so both flags are taken back before the next
        // one reads them.
        W.SetSelectAnkerPointAndMove(false);
        W.SetSelectAnkerPointAndCopy(false);
        W.MoveCursorTo(Picked ? Anchor : Low);
        W.SetLastPointed(Low);
        Ref = Low;
    }
    W.SetRefOrigo(Ref);
    W.SetDragEnabled(false);
    if (S.HighLightOn)
        S.UnHighLight(W.DrawControl());
    if (A.Texts())
        TSelectStatus::CheckForSymbolTexts(A.Texts());
    A.SetSelectedOnly(true);
    std::unique_ptr<TSelectArea> Copy{A.Copy()};
    if (W.Drawing()->ReferenceIDs() && W.Drawing()->ReferenceIDs()->InUse())
        Copy->GetReferenceIDs(true);
    // The offset is carried over the clearing of the selection status by hand. The area A belongs
    // to that status and must not be used after this call; from here on only Copy counts.
    const T3DLongPoint Anchor = S.AnkerPoint;
    W.ClearSelectStatus(false);
    S.AnkerPoint = Anchor;
    // With nothing to place, the window goes back to normal mode instead of following an empty
    // area.
    if (Copy->Empty()) {
        W.SetCommandMode(M_Normal);
        W.SetEditMenu(0);
        return;
    }
    Copy->RemoveUnusedBranches();
    // The raw pointer is taken before the move and stays good, as the window then owns the same
    // object.
    TSelectArea* Current = Copy.get();
    W.SetCurrentArea(std::move(Copy));
    Following(W, Anchor);
    NormaliseLines(*Current, Designing(W));
    // The contact reference mode and the source window go along, because BeginAreaPaste compares
    // both with the target to decide what becomes of the relay references.
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetPasteObject(W, *Current, ContactRefsOn(W.Drawing()), false,
                             S.SelectPage ? S.SelectPage : W.CurPage(), c_Area);
    W.SetEditMenu(0x3000);
    W.update();
}

// Starts the placing of what the host holds for pasting. A picture goes to the picture handler, a
// select area is copied and follows the mouse, and any other object is ignored.
void BeginAreaPaste(TDocWindow& AWindow, const T3DLongPoint& APoint, TCommFunc AFunc,
                    TMouseButton AButton)
{
    TDocWindow& W = AWindow;
    IDocWindowHost* Host = DocWindowHost();
    const TPasteView Data = Host ? Host->PasteObject() : TPasteView{};
    if (!Data.Object)
        return;
    TSelectStatus& S = *W.SelectStatus();
    S.AnkerPoint = {};
    if (dynamic_cast<const TExtObj*>(Data.Object)) {
        // A local copy is passed on, so the caller's const point stays as it is.
        T3DLongPoint P = APoint;
        HandlePictureCommand(W, P, AFunc, AButton);
        return;
    }
    const auto* Source = dynamic_cast<const TSelectArea*>(Data.Object);
    if (!Source)
        return;
    W.SetDragEnabled(false);
    // The host's object stays untouched, so the same data can be pasted again, also into another
    // window.
    std::unique_ptr<TSelectArea> A{Source->Copy()};
    if (Designing(W) && A->Texts())
        A->Texts()->ClearTextLinks();
    // CheckPlacementNames reads this format when the page uses current-path naming.
    A->SetSubNameFormat(Data.NameFormat);
    if (A->Empty())
        return;
    TDrawing* Drawing = W.Drawing();
    const bool OtherWindow = Data.Source != &W;
    const bool TargetRefs = ContactRefsOn(Drawing);
    // With both modes on, the copied lists are cleared; with the source on and the target off, or
    // the other way round, the rebuild handler runs. When both are off, neither branch does
    // anything, even for data from another window.
    if (A->HasSymbols() && !Designing(W) && (OtherWindow || Data.ContactRefOn != TargetRefs)) {
        // Copied contact lists are the source's; the window's own relay references are rebuilt
        // when the two modes differ.
        if (Data.ContactRefOn && TargetRefs)
            A->Symbols()->ClearContactRefs();
        else if (Data.ContactRefOn != TargetRefs)
            CallDocHandler(&W, RecreateRelayReferenceHandler, nullptr);
    }
    // Symbols from another drawing refer to that drawing's reference IDs and library types; they
    // are tied to this drawing's own before the area becomes current.
    if (A->HasSymbols()) {
        A->Symbols()->CheckAndInsertReferenceIDs(Drawing->ReferenceIDs());
        A->Symbols()->CheckAndInsertLibTypes(Drawing->LibTypes(), W.PageDataLink());
    }
    if (A->Lines())
        A->Lines()->CheckAndInsertReferenceIDs(Drawing->ReferenceIDs());
    A->ClearObjGrps();
    W.SetCurrentArea(std::move(A));
    Following(W, {});
    // Must come after Following, which clears the record, and after SetCurrentArea, whose pointer
    // it keeps.
    PasteHeld = {&W, W.CurrentArea()};
    W.SetEditMenu(0x3000);
    W.update();
}

namespace {

// What the rename checks of a placement decided.
struct TPlacementNames {
    // Filled by CheckPlacementNames before the copy is placed and used by RenameAfterPlacing when
    // the page already holds the objects. The two vectors borrow symbols and lines of the copy and
    // own nothing.
    bool UpdateCurrentPaths = false;
    bool RenumberWires = false;
    TCPRenameData Rename;
    std::vector<TGdrSymbol*> WireNumbers;
    std::vector<TGdrLine*> PartLines;
};

// The data tags and names of a copy about to be placed: its tag lists (unless the rename answer
// is remembered and no values come), the current-path or symbol rename check, and the tag
// values of a sub-drawing. False when the user cancelled.
bool CheckPlacementNames(TDocWindow& W, TSelectArea& ACopy, TPlacementNames& ANames)
{
    // Wire numbers and part lines are gathered first, as the rename checks need to know whether
    // there are any, and the renumbering later works on these very objects.
    TDrawing* D = W.Drawing();
    for (int I = 0; ACopy.Symbols() && I < ACopy.Symbols()->Count(); ++I)
        if (TGdrSymbol* Sym = ACopy.Symbols()->Symbol(I); Sym->SymbolType1() == st_WireNumber)
            ANames.WireNumbers.push_back(Sym);
    for (int I = 0; ACopy.Lines() && I < ACopy.Lines()->Count(); ++I)
        if (TGdrLine* L = ACopy.Lines()->Line(I); L && L->PartLine())
            ANames.PartLines.push_back(L);
    const Word Status = Word(W.SymbRenameStatus());
    std::unique_ptr<TStringList> Values(ACopy.GetDataTagValues(ACopy.SubSecNo()));
    std::unique_ptr<TTagStringsList> Lists;
    // For a copy with data tag numbers the lists are left out if bit 0x80 is set and either 0x100
    // is clear or no values came. So 0x80 alone skips them, 0x180 skips them only without values,
    // and 0 fetches them.
    if (ACopy.HasDataTagNos() && !((Status & 0x80) && (!(Status & 0x100) || !Values))) {
        TTagStringsList* Raw = nullptr;
        ACopy.GetDataTagLists(D->ReferenceIDs() ? D->ReferenceIDs()->Syntax()
                                                : DefaultRefIDSyntax(),
                              Raw, true, false, true);
        // Taken over at once, so the list is freed on each way out below, also when the user
        // cancels.
        Lists.reset(Raw);
    }
    // Check only points at the copy and at Values; both must outlive the rename calls below.
    TRenameCheck Check;
    Check.Selected = &ACopy;
    Check.TagValues = Values.get();
    Check.HasTagLists = bool(Lists);
    Check.ShowChk = true;
    Check.AnyWireNumbers = !ANames.WireNumbers.empty();
    Check.AnyLineNumbers = !ANames.PartLines.empty();
    // An area placed from the pick menu passes without a rename check, so neither flag in ANames
    // is set for it.
    if (!W.FromPickMenu() && ACopy.Symbols()) {
        if (W.CurPageCurrentPathNaming()) {
            // The copy's own name format rules its current-path names meanwhile.
            const String Kept = D->NameFormat();
            D->SetNameFormat(ACopy.SubNameFormat().isEmpty() ? QStringLiteral("4")
                                                             : ACopy.SubNameFormat());
            const int Answer = CopyCheckCurrentPathRename(W, ACopy.Symbols(), W.CurPage(),
                                                          ANames.Rename, ANames.RenumberWires,
                                                          Check, true, RenameMemory(W).NoSys, 0);
            // Put back before the answer is looked at, so a cancelled placement leaves the
            // drawing's name format unchanged too.
            D->SetNameFormat(Kept);
            // Answer 3 is the cancel. Answer 0 asks for new current-path names after the placing;
            // any other answer places the copy without them.
            if (Answer == 3)
                return false;
            ANames.UpdateCurrentPaths = Answer == 0;
        } else if (!CheckSymbolsRename(W, ACopy.Symbols(), Check, false, ANames.RenumberWires)) {
            return false;
        }
    }
    // Tag values belong to sub-drawings only, and one made up of nothing but signal symbols is
    // left out.
    if (Lists && !ACopy.SubDrawing().isEmpty() && !ACopy.Symbols()->OneTypeOnly(st_Signal)) {
        SetDataTagLists(W, std::move(Lists), nullptr, false, nullptr);
        if (Values && Values->Count() > 0)
            W.DBUpdateSubDrawing(ACopy.Symbols(), Values->Delimiter() == u',', nullptr);
    }
    return true;
}

// Runs after the insertion and the reference update, as the current-path names are worked out from
// the page that holds the symbols. Wire numbers and part lines are renumbered only if the check
// asked for it and some were found.
void RenameAfterPlacing(TDocWindow& W, TDocPage& APage, TSymbols* APlaced, TPlacementNames& ANames)
{
    TDrawing* D = W.Drawing();
    if (ANames.UpdateCurrentPaths)
        D->UpdateCurrentPathNames(W.DrawControl(), true, false, false, true,
                                  D->Pages()->IndexOf(&APage), &APage, APlaced, false,
                                  ANames.Rename, nullptr, false);
    if (ANames.RenumberWires && !ANames.WireNumbers.empty())
        if (const auto& Renumber = PageOperationServices().RenumberWireNumbers)
            Renumber(W, APage, ANames.WireNumbers);
    if (ANames.RenumberWires && !ANames.PartLines.empty())
        RenumberInsertedPartLines(*D, ANames.PartLines);
}

// A section placed from the component list window: its symbols and the section's symbols on the
// list's page share the group and the tag number of the article text. With current-path naming
// the page's symbol takes the placed one's name (recorded in the step), else the other way.
void NamesFromListWindow(TDocWindow& W, TSymbols* APlaced, TUndoList* AStep)
{
    TDocPage* ListPage = W.PagePointerFromListWindow();
    const Integer Section = W.SectionPointerFromListWindow();
    // The page pointer was stored earlier, so it is looked up among the drawing's pages before it
    // is dereferenced; a page that has gone since is simply not found.
    if (W.CompNamesFromListWindow() && ListPage && Section > 0 && APlaced &&
        W.Drawing()->Pages()->IndexOf(ListPage) >= 0 && ListPage->Symbols()) {
        const bool CurrentPath = W.CurPageCurrentPathNaming();
        // The list's page may be the page just placed on. Without this set a placed symbol could
        // be matched with itself or with another symbol of the same copy.
        std::unordered_set<const TGdrSymbol*> Placed;
        for (int I = 0; I < APlaced->Count(); ++I)
            Placed.insert(APlaced->Symbol(I));
        auto ArticleTag = [](const TGdrSymbol* ASymbol) {
            const TGdrText* Text =
                ASymbol->SymbolTexts() ? ASymbol->SymbolTexts()->ArticleText() : nullptr;
            return Text ? Text->TagNo() : 0;
        };
        for (int I = 0; I < APlaced->Count(); ++I) {
            TGdrSymbol* S = APlaced->Symbol(I);
            const Integer Tag = ArticleTag(S);
            // An article without a tag number stands for no symbol of the section.
            if (Tag <= 0 || !S->SymbolTexts())
                continue;
            TGdrSymbol* Match = nullptr;
            // The first match in page order wins. For a placed symbol with article tag 3 and
            // section 12 this is the first symbol not from the copy that is in group 12 and whose
            // article tag is 3.
            for (int K = 0; !Match && K < ListPage->SymbolCount(); ++K) {
                TGdrSymbol* T = ListPage->Symbols()->Symbol(K);
                if (T && !Placed.count(T) && T->SymbolTexts() && T->GroupNoFound(Section) &&
                    ArticleTag(T) == Tag)
                    Match = T;
            }
            if (!Match)
                continue;
            if (CurrentPath) {
                // The undo item takes a copy made before the name changes, so undo brings the old
                // name back.
                if (AStep)
                    AStep->AddUndoItem(uf_Change, ListPage, Match, Match->Copy());
                Match->SymbolTexts()->SetName(S->SymbolTexts()->Name());
            } else {
                S->SymbolTexts()->SetName(Match->SymbolTexts()->Name());
            }
        }
    }
    // The list window's request counts for one placement and is dropped even if no symbol matched;
    // otherwise the next, unrelated area would take names from it.
    W.SetCompNamesFromListWindow(false);
    W.SetPagePointerFromListWindow(nullptr);
    W.SetSectionPointerFromListWindow(-1);
}

} // namespace

// Works on a fresh copy throughout. The held area changes no position, names or lists here, so the
// next click starts from the same state. The order is fixed: checks and questions, then
// transformation, undo step, insertion, references and names, and last the rail and the windows.
void PlaceCurrentArea(TDocWindow& AWindow, const T3DLongPoint& APoint)
{
    TDocWindow& W = AWindow;
    TSelectArea* Current = W.CurrentArea();
    TDocPage* P = Page(W);
    if (!Current || !P)
        return;
    TSelectStatus& S = *W.SelectStatus();
    TDrawing* Drawing = W.Drawing();
    // Decided at the start, while Current is surely the window's area; the pointer is no longer
    // valid once the area has been dropped at the end.
    const bool Pasted = PasteHeld.Window == &W && PasteHeld.Area == Current;
    Current->SetSelectedOnly(false);
    std::unique_ptr<TSelectArea> Copy{Current->Copy()};
    if (!Copy->AreaValid())
        Copy->AreaBox(W.MouseSnap());
    DropInsertionSymbols(*Copy, *P);
    // Each placed copy gets the page's next free group number, so the tags of two copies of one
    // area stay apart.
    if (!Designing(W)) {
        const Integer Group = P->NextFreeDataTagGrp();
        Copy->SetSubSecNo(Group);
    }
    const T3DLongPoint At = Snapped(W, APoint);
    // The place meant for the copy's low corner: a click snapped to (6000, 4000) with the offset
    // (-3000, -3000) gives (3000, 1000).
    const T3DLongPoint Place = Plus(At, S.AnkerPoint);
    std::vector<TGdrSymbol*> Insertions;
    // A click that would lay the copy on the page's own symbols is refused before any question
    // is asked; the button state is taken now, as the question's dialog takes the release.
    const bool Clicked = W.LButtonDown();
    if (SymbolsOnSymbols(W, *Copy, Place, Insertions) && Clicked) {
        ErrorMessageBox(GetLanguageText(4290));
        return;
    }
    TPlacementNames Names;
    if (!Designing(W) && !CheckPlacementNames(W, *Copy, Names))
        return; // cancelled: the area stays for another try
    // Insertion symbols that would lie on symbols of the page are left out of the copy. This
    // happens only with the button down; InsertSubDrawing clears the button state, so its
    // automatic placing is not refused for an overlap and keeps these symbols.
    if (Clicked)
        for (auto I = Insertions.rbegin(); I != Insertions.rend(); ++I) {
            Copy->Symbols()->DeleteSymbol(*I);
            delete *I;
        }
    if (Copy->HasSymbols()) {
        Copy->Symbols()->CheckAndInsertReferenceIDs(Drawing->ReferenceIDs());
        Copy->Symbols()->CheckAndInsertLibTypes(Drawing->LibTypes(), AWindow.PageDataLink());
    }
    // The placed fields read this project, not the one they were copied from.
    if (IPageDataLink* Link = AWindow.PageDataLink())
        Link->LinkAreaDataFields(Copy.get());
    if (Copy->Lines())
        Copy->Lines()->CheckAndInsertReferenceIDs(Drawing->ReferenceIDs());
    Copy->ClearObjGrps();
    // The rotation and the mirroring chosen while the area followed the mouse are worked into the
    // copy alone. The held area keeps them as settings, so they apply to the next copy as well.
    if (Copy->DeltaDir() != 0)
        Copy->Rotate(S.AnkerPoint);
    if (Copy->VMirror())
        Copy->DoMirror(true, S.AnkerPoint);
    if (Copy->HMirror())
        Copy->DoMirror(false, S.AnkerPoint);
    // With -1 as its layer the sub-drawing is placed with -1 instead of the active layer, so that
    // its several layers are not put onto one.
    if (!Copy->SubDrawing().isEmpty() && Copy->MoreThanOneLayerUsed())
        Copy->SetLay(-1);
    W.HideRubbFigur();
    Copy->Place(W.DrawControl(), Place, Copy->Lay() < 0 ? -1 : ActiveLayer(W), W.MouseSnap());
    W.SetRefOrigo(At);
    P->RemoveRedundantLines(Copy.get());
    if (!Designing(W))
        Copy->CreateJoins();
    // The title has to be given before AddUndoArea opens the step: the file name for a
    // sub-drawing, else the coordinates of the click.
    if (!Copy->SubDrawing().isEmpty())
        TitleNextStep(W, 2317, 2302, GetFileNamePart(0, Copy->SubDrawing()));
    else
        TitleNextStep(W, 2317, 1654, FormatPointPairText(At.X, At.Y));
    // Recorded while the copy still lists its objects; after InsertArea there would be nothing
    // left to record. Undoing this entry removes the placed objects.
    TUndoList* Step = W.MainUndoList()->AddUndoArea(uf_Remove, P, nullptr, Copy.get(), false, false,
                                                    W.CurCommand() == c_Symbol, nullptr);
    if (Step && !Designing(W))
        Step->ConnectArea(W.DrawControl(), Drawing, P, Copy.get());
    // The step above joined the copy to the page; inserting without a draw control joins
    // nothing more, so undo takes back exactly what was recorded.
    Copy->Draw(W.DrawControl());
    // The page takes the copy's symbols out of its lists: their references are updated after.
    TBorrowedList<TSymbols> Placed;
    if (Copy->HasSymbols() && !Designing(W)) {
        // The page will own these symbols, so this list must only borrow them and not free them at
        // its end.
        Placed.reset(new TSymbols(Copy->Symbols()->Count()));
        for (int I = 0; I < Copy->Symbols()->Count(); ++I)
            Placed->Add(Copy->Symbols()->Symbol(I));
    }
    P->InsertArea(Copy.get(), nullptr);
    if (Placed) {
        // The scope is kept open over both the reference update and the renaming, and closes
        // before the list window's names are taken over.
        const TRefHookScope Hook(Drawing, &W);
        Drawing->UpdateReference(W.DrawControl(), true, Placed.get(), 0, P);
        RenameAfterPlacing(W, *P, Placed.get(), Names);
    }
    if (W.CompNamesFromListWindow())
        NamesFromListWindow(W, Placed.get(), Step);
    // The objects are the page's by now. The copy lets go of them without freeing, as its own end
    // would otherwise take them from the page.
    Copy->Clear(false);
    W.FileHasChanged();
    // Still given the step, so the rail symbols taken off come back with the same undo as the
    // copy. Both calls read the held area and must come before it is dropped below.
    AdvanceRail(W, *Current, Step);
    TellAvailWindows(W, *Current, true);
    // There are three endings: from the pick menu the symbol command comes back, a paste ends in
    // normal mode, and in every other case the area goes on following for the next click.
    if (W.FromPickMenu()) {
        W.SetCurrentArea(nullptr);
        W.SetCommandMode(M_Normal);
        W.SetEditMenu(0);
        W.SetFromPickMenu(false);
        W.FreeRubberband();
        W.ChangeCommand(c_Symbol, false);
        W.ToggleDraw();
    } else if (Pasted) {
        PasteHeld = {};
        W.SetCurrentArea(nullptr);
        W.SetCommandMode(M_Normal);
        W.SetEditMenu(0);
        W.FreeRubberband();
    }
    W.update();
}

// Loads the file into a drawing of its own, selects the whole of its one page and returns a copy
// of that selection. The drawing and the selection end with the function, so nothing returned may
// lean on them.
std::unique_ptr<TSelectArea> LoadFileAsSelectArea(const String& AFileName, TDrawing& ATarget)
{
    // Only a regular file is taken: a name from a database record is never run or opened
    // otherwise.
    const QFileInfo Info(AFileName);
    if (!Info.exists() || !Info.isFile())
        throw Exception(Format(GetLanguageText(63802), {AFileName}));
    if (!HasProjectFileServices())
        throw Exception(Format(GetLanguageText(63802), {AFileName}));
    TDefsObject* D = Defs();
    TDrawing Drawing(D ? D->ProjectAskData() : nullptr, D ? D->LocalAskData() : nullptr,
                     D ? D->SymbolAskData() : nullptr, D ? D->LineAskData() : nullptr, true,
                     nullptr);
    TDocPage* Current = nullptr;
    bool Loaded = false;
    String Why;
    // A failure inside the loader is kept as text and reported below, so the message names the
    // file first and then the reason.
    try {
        Loaded = ProjectFileServices().Load(Info.absoluteFilePath(), Drawing, Current, nullptr);
    } catch (const std::exception& E) {
        Why = QString::fromUtf8(E.what());
    }
    // A file that loads but has two pages, or none, gets the page text added; one that does not
    // load gets the loader's reason, if there is one.
    if (!Loaded || Drawing.Pages()->Count() != 1) {
        String Text = Format(GetLanguageText(63802), {AFileName});
        if (Loaded)
            Text += QStringLiteral("&&") + GetLanguageText(63803);
        else if (!Why.isEmpty())
            Text += QStringLiteral("&&") + Why;
        throw Exception(Text);
    }
    TDocPage* Source = Drawing.Pages()->Page(0);
    TSelectStatus Sel(nullptr, &Drawing);
    Sel.SetPage(true, Source);
    Sel.SelectAll(Source, -1, 0, false, sa_Page, so_All, ct_Auto, tt_None, false, true);
    Sel.CurArea->SetSelectedOnly(false);
    std::unique_ptr<TSelectArea> Area{Sel.CurArea->Copy()};
    Sel.Clear(false);
    // Has to be done here, before the local drawing with its own library types ends.
    if (Area->HasSymbols())
        Area->Symbols()->CheckAndInsertLibTypes(ATarget.LibTypes(), nullptr);
    return Area;
}

bool BeginPlaceSubDrawing(TDocWindow& AWindow, const String& AFileName, bool RemoveMountingBranches,
                          bool CrossHairOff)
{
    TDocWindow& W = AWindow;
    if (CrossHairOff)
        W.HandleCrossHair(ch_Off);
    std::unique_ptr<TSelectArea> Area;
    try {
        // The guard lives inside the try block, so the normal cursor is back before the error box
        // appears.
        TBusyCursor Busy;
        Area = LoadFileAsSelectArea(AFileName, *W.Drawing());
    } catch (const std::exception& E) {
        // The cross hair switched off at the start is put back on the failure path too.
        if (CrossHairOff)
            W.HandleCrossHair(ch_On);
        ErrorMessageBox(QString::fromUtf8(E.what()));
        return false;
    }
    (void)RemoveMountingBranches;
    const auto& Services = AreaToolServices();
    TSelectStatus& S = *W.SelectStatus();
    if (!Area->Empty()) {
        Area->SetSubDrawing(AFileName);
        if (Services.ArticleOfRecord)
            Area->SetSubDrawingArticle(Services.ArticleOfRecord(W));
        // The list window sets it for this one load; a later sub-drawing from the menu has none.
        Area->SetSecLinkNo(W.SecLinkNo());
        W.SetSecLinkNo(0);
    }
    TDocPage* P = Page(W);
    // On a layout page only the layout symbols of the components are placed, unless the
    // sub-drawing was drawn on a layout page itself.
    if (const auto* From = dynamic_cast<const TDocPage*>(Area->SubDrawingPage());
        P && P->PageType() == pt_GroundPlane && !(From && From->PageType() == pt_GroundPlane))
        Area = MechanicalSymbolsArea(W, *Area);
    // The box must be known before LowCorner is read below; a freshly loaded or replaced area may
    // have none.
    Area->AreaBox(W.MouseSnap());
    S.AnkerPoint = {};
    TDefsObject* D = Defs();
    const bool DownUp = D && D->InsertDownUp();
    if (Area->HasSymbols()) {
        TGdrSymbol* P1 = nullptr;
        TGdrSymbol* P2 = nullptr;
        bool Horizontal = false;
        // Two insertion symbols make the area fit for a rail. With a single one it has no valid
        // rail but is still held by that symbol.
        const Integer Found = Area->Symbols()->GetInsertionPoints(0, P1, P2, Horizontal);
        Area->SetLeftInsert(P1);
        Area->SetRightInsert(Found == 2 ? P2 : nullptr);
        Area->SetHorizontalInsert(Horizontal);
        Area->SetInsertValid(Found == 2);
        if (Found >= 1) {
            const TGdrSymbol* Anchor =
                Area->InsertValid() && !Horizontal && !DownUp ? Area->RightInsert() : P1;
            // The area hangs on its insertion symbol. With the low corner at (0, 0) and the symbol
            // at (500, 3000) the offset is (-500, -3000); a click at (20000, 10000) places the low
            // corner at (19500, 7000), which brings the symbol exactly to the click.
            S.AnkerPoint = Minus(LowCorner(*Area), Anchor->Position());
        }
        if (Area->InsertValid() && P->Symbols()) {
            const Integer Width =
                Horizontal ? std::abs(Area->RightInsert()->Position().X - P1->Position().X)
                           : std::abs(Area->RightInsert()->Position().Y - P1->Position().Y);
            TGdrSymbol* Q1 = nullptr;
            TGdrSymbol* Q2 = nullptr;
            bool QH = false;
            // The page is searched for a pair with the area's own length between its insertion
            // symbols. The result is stored in the page, where InsertSubDrawing and AdvanceRail
            // read it.
            const Integer QFound = P->Symbols()->GetInsertionPoints(Width, Q1, Q2, QH);
            P->SetLeftInsert(Q1);
            P->SetRightInsert(QFound >= 1 ? Q2 : nullptr);
            P->SetHorizontalInsert(QH);
            P->SetInsertValid(QFound == 2);
        }
    }
    const T3DLongPoint Anchor = S.AnkerPoint;
    W.SetCurrentArea(std::move(Area));
    Following(W, Anchor);
    W.SetEditMenu(0x3000);
    if (CrossHairOff)
        W.HandleCrossHair(ch_On);
    W.update();
    return true;
}

// Takes the file of the current record if it exists, else asks for one, and starts the placing.
// Where area and page both have a valid rail in the same direction, the first copy is placed
// without a click.
void InsertSubDrawing(TDocWindow& AWindow)
{
    TDocWindow& W = AWindow;
    if (Designing(W))
        return;
    const auto& Services = AreaToolServices();
    String File = Services.SubDrawingOfRecord ? Services.SubDrawingOfRecord(W) : String();
    TDefsObject* D = Defs();
    if (File.isEmpty() || !QFileInfo(File).isFile()) {
        IDocWindowHost* Host = DocWindowHost();
        File.clear();
        if (!Host || !Host->GetSubDrawingFileName(File, D ? D->SubDrawingPath() : String()))
            return;
    }
    // The folder is kept as the starting point for the next file question.
    if (D)
        D->SetSubDrawingPath(QFileInfo(File).absolutePath());
    if (!BeginPlaceSubDrawing(W, File, !W.Drawing()->MountingMode(), false))
        return;
    TSelectArea* A = W.CurrentArea();
    TDocPage* P = Page(W);
    if (!W.ManualPlacement() && A && P && A->InsertValid() && P->InsertValid() &&
        A->HorizontalInsert() == P->HorizontalInsert()) {
        const bool DownUp = D && D->InsertDownUp();
        // The page's end that matches the symbol the area hangs on, chosen by the same rule as in
        // BeginPlaceSubDrawing. With the other end the copy would be laid outside the rail.
        const TGdrSymbol* At =
            !P->HorizontalInsert() && !DownUp ? P->RightInsert() : P->LeftInsert();
        const bool Down = W.LButtonDown();
        // PlaceCurrentArea takes a button that is down for a user's click and would refuse an
        // overlap. It is shown as up for this call and then put back as it was.
        W.SetLButtonDown(false);
        PlaceCurrentArea(W, At->Position());
        W.SetLButtonDown(Down);
        W.ClearCommandStatus(dm_Off);
    }
}

// Takes over the symbols, sets them out in rows and lets them follow the mouse as one area.
// Without symbols to take, or in design mode, nothing happens.
void PlaceMultiAvailSymbols(TDocWindow& AWindow, std::unique_ptr<TSymbols> ASymbols)
{
    TDocWindow& W = AWindow;
    if (Designing(W) || !ASymbols)
        return;
    TDocPage* P = Page(W);
    auto Area = std::make_unique<TSelectArea>();
    Integer RowLength = P->Vertical() ? P->DisplayHeight() : P->DisplayWidth();
    bool PlcRow = false;
    Integer Spacing = 0;
    const TBasePageRef* XRef = P->PageReference() ? P->PageReference()->XRef() : nullptr;
    if (XRef && XRef->Number() >= 4 && XRef->Number() <= 16 && XRef->Spacing() > 10000 &&
        ASymbols->Count() > 0) {
        const TGdrSymbol* First = ASymbols->Symbol(0);
        if (First->SymbolType1() == st_Plc || First->SymbolType2() == st_Plc) {
            PlcRow = true;
            Spacing = XRef->Spacing();
            // The columns start at 0, so the last one lies one spacing less than the full width: 8
            // columns of 20000 give 140000.
            RowLength = (XRef->Number() - 1) * Spacing;
            // A PLC row has one symbol to a column and no second row. With 10 symbols and 8
            // columns the last two are removed and freed.
            while (ASymbols->Count() > XRef->Number()) {
                TGdrSymbol* Last = ASymbols->Symbol(ASymbols->Count() - 1);
                ASymbols->DeleteSymbol(Last);
                delete Last;
            }
        }
    }
    // Rows from (0, 0); each row keeps its deepest symbol box. A symbol that reaches the row's
    // end is the last of its row.
    Integer X = 0, Y = 0, Deepest = 0;
    Integer PrevRight = 0;
    bool NewRow = true;
    for (int I = 0; I < ASymbols->Count(); ++I) {
        TGdrSymbol* S = ASymbols->Symbol(I);
        const TLongRect& Box = S->SymbolBox();
        // A side of the box that is 0 counts as 10000, so symbols without an extent on that side
        // do not end up on top of each other.
        const Integer Left = Box.Left == 0 ? 10000 : std::abs(Box.Left);
        const Integer Right = Box.Right == 0 ? 10000 : std::abs(Box.Right);
        if (NewRow && I > 0) {
            X = 0;
            // Rows go down by twice the deepest box of the row before: a depth of 15000 moves the
            // next row from Y 0 to -30000.
            Y -= 2 * Deepest;
            Deepest = 0;
        } else if (I > 0) {
            // Boxes are set edge to edge. After a symbol with a right side of 5000, one with a
            // left side of 0, counted as 10000, is placed 15000 further on. In a PLC row the
            // column spacing alone counts.
            X = PlcRow ? X + Spacing : X + PrevRight + Left;
        }
        S->SetPosition({X, Y, 0});
        Deepest = std::max(Deepest, std::abs(Box.Bottom));
        PrevRight = Right;
        // Judged by the symbol's own position, after it has been placed. The PLC case also breaks
        // when the end is met exactly, since the last column lies exactly at the row length.
        NewRow = PlcRow ? X >= RowLength : X > RowLength;
    }
    // The area becomes the owner of the list and its symbols; ASymbols is empty from here on.
    Area->SetSymbols(ASymbols.release());
    if (Area->Empty())
        return;
    Area->AreaBox(W.MouseSnap());
    W.SelectStatus()->AnkerPoint = {};
    W.SetCurrentArea(std::move(Area));
    Following(W, {});
    W.SetEditMenu(0x3000);
    TSelectArea* A = W.CurrentArea();
    if (A->InsertValid() && P->InsertValid() && A->HorizontalInsert() == P->HorizontalInsert()) {
        PlaceCurrentArea(W, P->LeftInsert()->Position());
        W.ClearCommandStatus(dm_Off);
    }
}
