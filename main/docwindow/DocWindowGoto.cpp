// Going to an object: the page it is on, the view around it, the cursor on it and, when asked,
// the selection; and loading a symbol file as a library type of the project.

#include "cadfile/ProjectFileIo.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectSearch.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/PenColors.h"
#include "links/SymbTextLink.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataField.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QCursor>

#include <exception>

namespace {

// The page (0-based) holding the pin, and its symbol; -1 when none does.
int FindConnectionPage(const TDrawing& ADrawing, const TConnection* AConnection,
                       TGdrSymbol*& ASymbol)
{
    // Compares by address through every page, symbol and pin, and stops at the first match. The
    // null tests in the loop conditions let pages without symbols and symbols without pins fall
    // through. ASymbol is written only on a hit, so the caller has to set it to null first.
    const TDocPages* Pages = ADrawing.Pages();
    for (int P = 0; Pages && P < Pages->Count(); ++P) {
        const TSymbols* Symbols = Pages->Page(P)->Symbols();
        for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
            TGdrSymbol* S = Symbols->Symbol(I);
            const TConnections* Conns = S ? S->Connections() : nullptr;
            for (int C = 0; Conns && C < Conns->Count(); ++C)
                if (Conns->GetItem(C) == AConnection) {
                    ASymbol = S;
                    return P;
                }
        }
    }
    return -1;
}

// The page (0-based) holding the line point, and its line; -1 when none does.
int FindLinePointPage(const TDrawing& ADrawing, const TObject* APoint, TGdrLine*& ALine)
{
    // The same walk over lines and their points. It also takes a plain object pointer: something
    // that is not a line point matches nothing and gives -1, with ALine left as it was.
    const TDocPages* Pages = ADrawing.Pages();
    for (int P = 0; Pages && P < Pages->Count(); ++P) {
        const TLines* Lines = Pages->Page(P)->Lines();
        for (int I = 0; Lines && I < Lines->Count(); ++I) {
            TGdrLine* L = Lines->Line(I);
            for (int J = 0; L && J < L->Count(); ++J)
                if (L->Point(J) == APoint) {
                    ALine = L;
                    return P;
                }
        }
    }
    return -1;
}

// An empty rectangle at a point, in the order top, left, bottom, right: X 30, Y 20 gives {20, 30,
// 20, 30}. It is the starting value that the text, pin and line branches below hand on to be
// filled with the real extent.
TLongRect PointRect(const T3DLongPoint& P)
{
    return TLongRect{P.Y, P.X, P.Y, P.X};
}

} // namespace

// APageNo counts from 1, and 0 means that the page has to be looked up. Symbols, pins and line
// points each have a lookup, but texts have none, so a text needs its page passed. The result is
// true only when the object was shown.
bool TDocWindow::GotoObject(TObject* AObject, int APageNo, bool Safe, bool Select,
                            bool KeepSelection)
{
    if (!AObject || !FDrawing)
        return false;
    // A line is gone to by its first point, so from here on it takes the line point path. An empty
    // line stays as it is and matches none of the branches below.
    if (auto* Line = dynamic_cast<TGdrLine*>(AObject); Line && Line->Count() > 0)
        AObject = Line->Point(0);
    TGdrSymbol* Owner = nullptr;
    TGdrLine* OwnerLine = nullptr;
    auto* Symbol = dynamic_cast<TGdrSymbol*>(AObject);
    auto* Connection = dynamic_cast<TConnection*>(AObject);
    auto* Text = dynamic_cast<TGdrText*>(AObject);
    if (APageNo == 0) {
        int Index = -1;
        if (Symbol)
            Index = PageIndexOf(FDrawing->PointerFindSymbol(Symbol));
        if (Index < 0 && (Connection || !Safe))
            Index = FindConnectionPage(*FDrawing, Connection ? Connection : nullptr, Owner);
        if (Index < 0 && !Symbol && !Connection && !Text)
            Index = FindLinePointPage(*FDrawing, AObject, OwnerLine);
        // Leaving here, before anything is cleared or changed, keeps the selection and the view
        // when the page is not found.
        if (Index < 0)
            return false;
        // The lookups count pages from 0 and ChangePage from 1, so index 0 becomes page 1.
        APageNo = Index + 1;
    }
    if (!KeepSelection)
        ClearSelectStatus(true);
    IDocWindowHost* Host = DocWindowHost();
    const bool Viewer = Host && Host->ViewerMode();
    const TSelectionServices& Sel = SelectionServices();
    // Selecting goes through the tool that fits the object: the command is changed first, and
    // FSelectStatus is tested after that, so the object goes into the status that holds once the
    // tool is on. Nothing is selected in viewer mode or when the old selection is to be kept.
    auto SelectIt = [&](TKvnCommand ACommand, TObject* AOwner) {
        if (KeepSelection || Viewer)
            return;
        if (FCurCommand != ACommand)
            ChangeCommand(ACommand, false);
        if (FSelectStatus && Sel.SelectObject)
            Sel.SelectObject(*FSelectStatus, AObject, AOwner);
        FormClick();
    };
    bool Result = false;
    try {
        // The page has to be on view before the zoom and the cursor move, as both work on the
        // current page. A page already shown is not changed again.
        if (PageIndexOf(FCurPage) + 1 != APageNo)
            ChangePage(APageNo, KeepSelection, true);
        if (Symbol) {
            Result = true;
            const T3DLongPoint P = Symbol->Position();
            const TLongRect& B = Symbol->SymbolBox();
            // The symbol's box is relative to its position, so the position is added to each side:
            // a top of -10 on a symbol at Y 50 gives 40.
            AdjustZoomToRect(TLongRect{B.Top + P.Y, B.Left + P.X, B.Bottom + P.Y, B.Right + P.X});
            MoveCursor(P);
            if (Select)
                SelectIt(c_Symbol, nullptr);
        } else if (Text) {
            Result = true;
            TLongRect R = PointRect(Text->Position());
            Text->TextRect(FDrawControl.get(), true, true, R);
            AdjustZoomToRect(R);
            MoveCursor(Text->Position());
            SelectIt(c_Text, nullptr);
        } else if (Connection) {
            Result = true;
            TLongRect R = PointRect(Connection->Position());
            Connection->ConnectionLongRect(R, false);
            AdjustZoomToRect(R);
            MoveCursor(Connection->Position());
            // The owner is known only if the page was looked up above. With a page number from the
            // caller it is still null and is searched for here, since the selection needs the
            // symbol along with the pin.
            if (!Owner)
                FindConnectionPage(*FDrawing, Connection, Owner);
            // A pin of a bus bar is shown but not selected. For other symbols the connection mode
            // is set before selecting, so that the symbol tool deals with the pin and not the
            // whole symbol.
            if (Owner && Owner->SymbolType1() != st_BusBar) {
                FSymbolMode = sm_Connection;
                SelectIt(c_Symbol, Owner);
            }
        } else if (auto* Point = dynamic_cast<TStatusPoint*>(AObject)) {
            if (!OwnerLine)
                FindLinePointPage(*FDrawing, AObject, OwnerLine);
            // The view is fitted to the whole line while the cursor goes to the point itself. A
            // point that no line holds leaves the result false, even though the page may have
            // changed by then.
            if (OwnerLine) {
                Result = true;
                TLongRect R = PointRect(Point->Position());
                OwnerLine->LineLongRect(R);
                AdjustZoomToRect(R);
                MoveCursor(Point->Position());
                SelectIt(c_Line, OwnerLine);
            }
        }
    } catch (const std::exception& E) {
        // The callers tell a failed show from a shown object.
        LogMessage(QStringLiteral("Document window \"%1\": going to %2 on page %3 failed: %4")
                       .arg(windowTitle(), QString::fromLatin1(typeid(*AObject).name()))
                       .arg(APageNo)
                       .arg(QString::fromUtf8(E.what())));
        Result = false;
    }
    // Placed after the handler so that the cursor is reset after a failed show as well as a good
    // one.
    SetCursorIndex(0);
    SetNormalCursor();
    return Result;
}

// Follows the link of a data field under APos. True means that a link was hit, even if its target
// could not be reached, so the caller can tell a used click from a free one.
bool TDocWindow::CheckDataFieldLinkHit(const T3DLongPoint& APos)
{
    if (!FCurPage || !FDrawControl || !FDrawing)
        return false;
    // A field counts only if its link leads somewhere: to a page, or to a special target other
    // than 0. P is a copy, so clearing its Z leaves the caller's point alone.
    auto LinkAt = [&](TGdrSymbol* S, T3DLongPoint P) -> TDataField* {
        if (!S)
            return nullptr;
        P.Z = 0;
        TMainObject* RefObject = nullptr;
        TTexts* Owner = nullptr;
        auto* F = dynamic_cast<TDataField*>(
            S->PosFindDataField(P, false, 0, FMouseSnap, RefObject, Owner));
        return F && F->HasLink() && (F->LinkPage() || F->FieldLink()->PageTarget() != 0) ? F
                                                                                         : nullptr;
    };
    TDataField* Hit = nullptr;
    const Byte Lay = FDrawControl->LayControl.ActiveLay;
    // Head symbols on the active layer are tried first, and the page headers only if none of them
    // is hit.
    if (TSymbols* Ss = FCurPage->Symbols())
        for (int I = 0; !Hit && I < Ss->Count(); ++I)
            if (TGdrSymbol* S = Ss->Symbol(I); S && S->SymbolType1() == st_Head && S->Lay() == Lay)
                Hit = LinkAt(S, APos);
    // Page headers stand in paper coordinates.
    const double Scale = FCurPage->Scale();
    // Drawing coordinates times the page scale give paper coordinates: at scale 2, X 150 is looked
    // for at 300. The product is formed as a double and then saturated, so a large value is
    // limited instead of overflowing.
    const T3DLongPoint Paper{SaturatedCoordinate(double(APos.X) * Scale),
                             SaturatedCoordinate(double(APos.Y) * Scale), 0};
    for (int H = 1; !Hit && H <= 2; ++H)
        Hit = LinkAt(FCurPage->GetPageHeaders(H), Paper);
    if (!Hit)
        return false;
    // The special targets: pages of the options set-up.
    static constexpr int SetupPage[] = {7, 0, 1, 4};
    // Targets 1 to 4 index the table from 0, so target 1 opens set-up page 7 and target 4 opens
    // page 4. Other targets go on to the linked page below.
    if (const Integer Target = Hit->FieldLink()->PageTarget(); Target >= 1 && Target <= 4) {
        if (IDocWindowHost* Host = DocWindowHost())
            Host->ShowOptionsSetup(SetupPage[Target - 1]);
        return true;
    }
    const int PageIndex = PageIndexOf(dynamic_cast<const TDocPage*>(Hit->LinkPage()));
    if (PageIndex < 0)
        return true;
    // A linked pin is preferred to a linked symbol. With neither, only the page is changed.
    if (TObject* To = Hit->LinkConnection() ? Hit->LinkConnection() : Hit->LinkSymbol())
        GotoObject(To, PageIndex + 1, true, false, false);
    else
        ChangePage(PageIndex + 1, false, true);
    return true;
}

// The caller may pass a hit it has already found; the last three parameters are then its details.
// They are taken by value and reused as working variables, so the caller's own are not altered.
bool TDocWindow::CheckReferenceHit(const T3DLongPoint& APos, TGdrSymbol* ASymbol, bool OrInUsed,
                                   TObject* RefObj, TObject* RefPage)
{
    if (!FCurPage || !FDrawControl || !FDrawing)
        return false;
    TSymbols* Ss = FCurPage->Symbols();
    const Byte Lay = FDrawControl->LayControl.ActiveLay;
    // Resets the three results before each search, so a second search cannot see leftovers of the
    // first.
    auto FindAt = [&](const T3DLongPoint& P) {
        RefObj = RefPage = nullptr;
        OrInUsed = false;
        return Ss ? Ss->PosFindReference(FDrawControl.get(), P, Lay, FDrawControl->TextCorner(),
                                         RefPage, RefObj, OrInUsed)
                  : nullptr;
    };
    if (!ASymbol)
        ASymbol = FindAt(APos);
    if (ASymbol && !RefObj) {
        // The references of a symbol not updated yet are made now; the hook must not outlive
        // the update, also when it throws.
        const TSymbolType Kind = ASymbol->SymbolType1();
        const bool Contacts =
            Kind == st_Relay || Kind == st_Open || Kind == st_Close || Kind == st_Switch;
        // The destructor clears the hook on every way out of this block. Set stays false when no
        // handler was installed, and the drawing's hook is then left untouched.
        struct THookGuard {
            TDrawing* D;
            bool Set;
            ~THookGuard()
            {
                if (Set)
                    D->OnUpdateContactRef = nullptr;
            }
        } Guard{FDrawing.get(), false};
        if (Contacts)
            if (TUpdateContactRefProc Proc = DocContactRefHandler(this)) {
                FDrawing->OnUpdateContactRef = std::move(Proc);
                Guard.Set = true;
            }
        FDrawing->UpdateReference(FDrawControl.get(), true, ASymbol, 0, FCurPage);
        // The search is repeated because the update may have made the references that were missing
        // the first time.
        ASymbol = FindAt(FLastPointed);
    }
    if (!ASymbol || !RefObj)
        return false;
    ClearSelectStatus(false);
    const int PageIndex = PageIndexOf(dynamic_cast<const TDocPage*>(RefPage));
    auto* RefSymbol = dynamic_cast<TGdrSymbol*>(RefObj);
    // A reference with a page is gone to, and a contact without a page is placed as a new symbol.
    // A hit that is neither still returns true, with the selection already cleared.
    if (PageIndex >= 0 && (RefSymbol || dynamic_cast<TConnection*>(RefObj))) {
        // The net is highlighted only after the signal was really shown, because
        // HighlightSignalNet draws on the current page.
        if (GotoObject(RefObj, PageIndex + 1, true, false, false) && RefSymbol &&
            RefSymbol->SymbolType1() == st_Signal)
            HighlightSignalNet(RefSymbol);
    } else if (auto* Contact = dynamic_cast<TRefContactObj*>(RefObj); Contact && !RefPage) {
        PlaceContactReference(ASymbol, Contact, OrInUsed);
    }
    return true;
}

// Collects the net from the signal's first pin, so a signal without pins shows nothing.
void TDocWindow::HighlightSignalNet(TGdrSymbol* ASignal)
{
    const TConnections* Pins = ASignal->Connections();
    if (!Pins || Pins->Count() == 0 || !FCurPage || !FCurPage->Lines())
        return;
    const TBorrowedList<TLines> Net = CollectNetLines(FDrawing.get(), FCurPage, Pins->GetItem(0));
    if (!Net)
        return;
    // Exclusive-or over the picture shown: the next paint takes it away. The net may go on
    // over other pages; only this page's lines are drawn here.
    for (int I = 0; I < Net->Count(); ++I)
        if (TGdrLine* L = Net->Line(I); L && L->OwnerLines() == FCurPage->Lines())
            L->HighLight(FDrawControl.get(), false, PenColor(co_HighLight));
    update();
}

// Either starts placing one contact with the symbol tool, or opens a pick list when the contact
// belongs to an OR section that is not yet in use.
void TDocWindow::PlaceContactReference(TGdrSymbol* ACoil, TRefContactObj* AContact, bool OrInUsed)
{
    const TReference* Ref = ACoil->Reference();
    TGdrSymbol* DataRef = nullptr;
    if (Ref)
        Ref->GetDataRefSymbol(AContact->MainGroupIndex(), DataRef);
    // Without a data symbol for this group the coil itself supplies the texts, so DataRef is not
    // null below.
    if (!DataRef)
        DataRef = ACoil;
    if (AContact->OrSection() == 0 || OrInUsed) {
        TGdrLibType* Type = AContact->LibType();
        if (!Type)
            return;
        if (FCurCommand != c_Symbol)
            ChangeCommand(c_Symbol, false);
        GetCurSymbol(Type->LibName(), Type, String(), false, true, rt_Unchanged, st_None, st_None,
                     0);
        // GetCurSymbol may leave no current symbol; everything after this writes to it.
        if (!FCurrentSymbol)
            return;
        FCurrentSymbol->SetTotGroupIndex(AContact->GroupIndex());
        // The contact takes the component's texts and designation from the placed symbol.
        if (TSymbTextLink* Link = FSymbTextLink.get()) {
            // The order matters: the link is first filled from DataRef, then each aspect is marked
            // as changed exactly where it holds a valid value, and only then is it written to the
            // new symbol.
            Link->SetCompareData(false);
            Link->GetSymbol(DataRef, FCurPage);
            for (const TAspectKind A : {asFunction, asLocation, asProduct})
                Link->SetIDRefChanged(A, Link->GetIDRefValid(A));
            Link->SetSymbol(ns10, FDrawing.get(), FCurrentSymbol.get());
        }
        if (AContact->Pins())
            FCurrentSymbol->SetPinNames(AContact->Pins(), false, false, false, false);
        FFromPickMenu = true;
        return;
    }
    const TSymbolSourceServices& Sources = SymbolSourceServices();
    if (!Ref || !Sources.ShowOrContactPick)
        return;
    TOrContactPick Pick;
    const QPoint At = QCursor::pos();
    Pick.X = At.x();
    Pick.Y = At.y();
    TGdrSymbol* Unused = nullptr;
    Ref->GetOrContactList(AContact->MainGroupIndex(), AContact->OrSection(), Pick.Symbols,
                          Pick.PinNames, Unused);
    // The group numbers and texts come from DataRef, not from the contact, so the picked contact
    // belongs to the same component. Fields without a source keep their defaults.
    Pick.GroupIndex = DataRef->MainGroupIndex();
    Pick.SubGroupIndex = DataRef->SubGroupIndex();
    if (const TSymbolTexts* Texts = DataRef->SymbolTexts()) {
        Pick.Name = Texts->StringName();
        Pick.Article = Texts->Article();
        Pick.Type = Texts->SymbType();
        Pick.Function = Texts->SymbFunction();
        if (const auto* Forms = dynamic_cast<const INameTextForms*>(Texts->NameText()))
            Pick.RefID = Forms->ReferenceID();
    }
    Sources.ShowOrContactPick(*this, Pick);
}
