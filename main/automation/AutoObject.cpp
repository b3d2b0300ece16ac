/*
 * Reaches the model object through a stored handle that is looked up again at each use, and the
 * document window through a guarded pointer, so a wrapper can outlive both. A change runs between
 * BeginChange, which checks that it is possible and draws the object, and EndChange, which undraws
 * it when FMustUndraw is set. Undo records go to the window's MainUndoList and are taken only
 * while that list has an open OleUndoList. Errors leave through RaiseOleError, which puts the
 * wrapper's class into the error source.
 */
#include "automation/AutoObject.h"

#include "automation/AutomationServices.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "platform/automation/OleErrors.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"

#include <QDateTime>

namespace kvn {

namespace {

// Returned by reference, so the constructor and destructor of the wrappers change the very counter
// that LiveAutomationObjects reads.
int& LiveCount()
{
    static int Count = 0;
    return Count;
}

} // namespace

int LiveAutomationObjects()
{
    return LiveCount();
}

String ServerName()
{
    return QStringLiteral("Mrlcad");
}

void RaiseOleError(const String& AMessage, const TKvnAutoObject* AObj, HResult ACode)
{
    String Source;
    // For a wrapper of class TKvnLine the source is the program title followed by " (TKvnLine)";
    // without an object it stays empty.
    if (AObj)
        Source = ProgramTitle() + QStringLiteral(" (") + AObj->ClassName() + u')';
    throw EOleException(ACode, AMessage, Source);
}

void RaiseOleErrorFromException(const std::exception& E, const TKvnAutoObject* AObj)
{
    String Message;
    // The casts are tried in order: an automation error gives its Description, another class
    // library exception its Message, and anything else its what() text read as UTF-8. The source
    // of the caught error is not kept; RaiseOleError builds a new one from AObj.
    if (const auto* Ole = dynamic_cast<const EOleException*>(&E))
        Message = Ole->Description();
    else if (const auto* Base = dynamic_cast<const Exception*>(&E))
        Message = Base->Message();
    else
        Message = QString::fromUtf8(E.what());
    RaiseOleError(Message, AObj, OleCodeFromException(E));
}

void CheckArgumentNotNil(const void* AArgument)
{
    if (!AArgument)
        RaiseOleError(QStringLiteral("Argument cannot be NIL"), nullptr, E_INVALIDARG);
}

TKvnAutoObject::TKvnAutoObject(TMainObject* AKvnObjectRef, TDocWindow* AOwnerDocument,
                               TDrawing* AOwnerDrawing, KvnPtr<IKvnApplication> AApplication)
    : FOwnerDocumentRef(AOwnerDocument), FApplication(std::move(AApplication))
{
    ++LiveCount();
    SetKvnObject(AKvnObjectRef);
    // A drawing passed in wins over the window's own. Without a drawing and a window the reference
    // stays 0.
    if (!AOwnerDrawing && AOwnerDocument)
        AOwnerDrawing = AOwnerDocument->Drawing();
    if (AOwnerDrawing)
        FOwnerDrawingRef = AOwnerDrawing->AutomationHandle(THandleKind::Drawing);
}

TKvnAutoObject::~TKvnAutoObject()
{
    --LiveCount();
}

TMainObject* TKvnAutoObject::KvnObject() const
{
    // No kind is passed, because SetKvnObject may have stored the handle of a drawing or of a
    // plain main object.
    return FKvnObjectRef ? static_cast<TMainObject*>(Handles().Lookup(FKvnObjectRef)) : nullptr;
}

// A project document is handed out as a drawing, so that it is found again as an owner drawing.
void TKvnAutoObject::SetKvnObject(TMainObject* AObject)
{
    const THandleKind Kind =
        dynamic_cast<TDrawing*>(AObject) ? THandleKind::Drawing : THandleKind::MainObject;
    FKvnObjectRef = AObject ? AObject->AutomationHandle(Kind) : 0;
}

TDocWindow* TKvnAutoObject::OwnerDocumentRef() const
{
    // The cast holds because the constructor alone fills this pointer, and it does so from a
    // TDocWindow.
    return static_cast<TDocWindow*>(FOwnerDocumentRef.data());
}

TDrawing* TKvnAutoObject::OwnerDrawingRef() const
{
    return static_cast<TDrawing*>(Handles().Lookup(FOwnerDrawingRef, THandleKind::Drawing));
}

std::uint32_t TKvnAutoObject::Handle() const
{
    // Once the model object is gone this answers 0, although FKvnObjectRef still holds the old id.
    return KvnObject() ? FKvnObjectRef : 0;
}

TObject* TKvnAutoObject::GetOwnerList()
{
    // Delete asks for the list before it changes anything, so a class that does not override this
    // fails with E_NOTIMPL and its object untouched.
    NotImplemented();
}

void TKvnAutoObject::NotImplemented() const
{
    RaiseOleError(String(), this, E_NOTIMPL);
}

void TKvnAutoObject::NotAllowedOnThisClass() const
{
    RaiseOleError(QStringLiteral("This operation is not allowed on objects of this class"), this,
                  E_FAIL);
}

bool TKvnAutoObject::InUndoTransaction() const
{
    TDocWindow* Window = OwnerDocumentRef();
    return Window && Window->MainUndoList() && Window->MainUndoList()->OleUndoList();
}

namespace {

// The document window shows its drawing to the user: visible, enabled and the current child
// (not the active one: while a tool's window has the focus the area has no active child, and the
// tool's changes still show in the project the user left).
bool IsShownActiveChild(TDocWindow* AWindow)
{
    if (!AWindow || !AWindow->isVisible() || !AWindow->isEnabled())
        return false;
    TMainForm* Form = TheMainForm();
    return Form && Form->MdiArea() && Form->ActiveTDocWindow() == AWindow;
}

// The object shows in the window: the window shows it and, for an object on a page, that page.
// An object of another page was drawn over the page shown and stayed there (a tool that writes
// to its pages one after the other left their texts on the last page and beside it).
bool ShowsObject(TDocWindow* AWindow, TMainObject* AObject)
{
    if (!IsShownActiveChild(AWindow) || !AWindow->DrawControl())
        return false;
    // PageOfObject gives nullptr for an object on no page and for one that is no TStatusObject;
    // such an object counts as shown whenever the window is.
    const TDocPage* Page = PageOfObject(dynamic_cast<TStatusObject*>(AObject));
    return !Page || Page == AWindow->CurPage();
}

} // namespace

void TKvnAutoObject::BeginChange(std::uint8_t AFlags)
{
    // RefindObject gets one chance to restore the reference; if there is still no object after it,
    // the change is refused.
    if (!KvnObject())
        RefindObject();
    if (!KvnObject())
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    // With AFlags 0 an open transaction raises the error; with 3 (bc_AllowInUndo and bc_NoUndraw)
    // the change goes on and EndChange leaves the drawing alone.
    if (!(AFlags & bc_AllowInUndo) && InUndoTransaction())
        RaiseOleError(QStringLiteral("This operation is not allowed within an undo transaction. "
                                     "Undoing this operation is not implementet"),
                      nullptr, E_FAIL);
    // Reset here because EndChange does not clear it; a value left from an earlier bracket would
    // otherwise cause an undraw that belongs to no draw.
    FMustUndraw = false;
    try {
        TDocWindow* Window = OwnerDocumentRef();
        TMainObject* Object = KvnObject();
        if (!dynamic_cast<TDrawing*>(Object) && ShowsObject(Window, Object)) {
            Object->Draw(Window->DrawControl());
            if (!(AFlags & bc_NoUndraw))
                FMustUndraw = true;
        }
    } catch (const std::exception&) {
        // A failed draw does not stop the change itself; it only cancels the undraw.
        FMustUndraw = false;
    }
}

void TKvnAutoObject::EndChange()
{
    if (!FMustUndraw)
        return;
    try {
        // Window and object are fetched anew, since the change in between may have destroyed the
        // object or switched the page. Nothing may escape from here: Delete calls this from a
        // destructor, where an exception would end the program.
        TDocWindow* Window = OwnerDocumentRef();
        TMainObject* Object = KvnObject();
        if (!Object || !OwnerDrawingRef() || !ShowsObject(Window, Object))
            return;
        TDrawControl* DCt = Window->DrawControl();
        if (auto* Line = dynamic_cast<TGdrLine*>(Object))
            Line->UnDraw(DCt);
        else if (auto* Arc = dynamic_cast<TArc*>(Object))
            Arc->UnDraw(DCt);
        else if (auto* Symbol = dynamic_cast<TGdrSymbol*>(Object))
            Symbol->UnDraw(DCt);
        else if (auto* Connection = dynamic_cast<TConnection*>(Object))
            Connection->UnDraw(DCt);
    } catch (const std::exception&) {
    }
}

void TKvnAutoObject::AddUndoItem(TUndoFunction AUndoFunction, TDocPage* APage, TObject* ACopy,
                                 TMainObject* ACurrent)
{
    // The page is checked before the transaction, so an object without a page raises the error
    // even when nothing would be recorded.
    if (!APage)
        RaiseOleError(QStringLiteral("Undo not allowed on object which is not on a page"), this,
                      E_FAIL);
    if (!InUndoTransaction())
        return;
    // The undo list takes the object changed and the record of its old state, in that order.
    OwnerDocumentRef()->MainUndoList()->AddUndoItem(AUndoFunction, APage, ACurrent,
                                                    dynamic_cast<TMainObject*>(ACopy));
}

bool TKvnAutoObject::LastUndoItemChanges(TMainObject* AObject) const
{
    if (!InUndoTransaction())
        return false;
    const TUndoItem* Last = OwnerDocumentRef()->MainUndoList()->OleUndoList()->Last();
    return Last && Last->UndoFunction() == uf_Change && Last->UndoObject() == AObject;
}

TDocPage* PageOfObject(TStatusObject* AObject)
{
    // A connection is replaced by its symbol and then falls into the symbol case below.
    if (auto* Connection = dynamic_cast<TConnection*>(AObject))
        AObject = Connection->Symbol();
    if (auto* Symbol = dynamic_cast<TGdrSymbol*>(AObject))
        return dynamic_cast<TDocPage*>(Symbol->Page());
    if (auto* Line = dynamic_cast<TGdrLine*>(AObject))
        return Line->OwnerLines() ? dynamic_cast<TDocPage*>(Line->OwnerLines()->Owner()) : nullptr;
    if (auto* Text = dynamic_cast<TGdrText*>(AObject)) {
        // A text can sit on a connection, a symbol or directly on a page. For one on a connection
        // the way is text, connection, symbol, page.
        TStatusObject* Owner = Text->Owner();
        if (auto* Connection = dynamic_cast<TConnection*>(Owner))
            Owner = Connection->Symbol();
        if (auto* Symbol = dynamic_cast<TGdrSymbol*>(Owner))
            return dynamic_cast<TDocPage*>(Symbol->Page());
        return dynamic_cast<TDocPage*>(Owner);
    }
    return dynamic_cast<TDocPage*>(AObject);
}

void TKvnAutoObject::AddVisibleUndo(TStatusObject* AObject)
{
    if (!AObject || !InUndoTransaction())
        return;
    // Objects the undo cannot toggle (no page) are left out rather than failing the caller.
    if (TDocPage* Page = PageOfObject(AObject))
        AddUndoItem(uf_Visible, Page, nullptr, AObject);
}

void TKvnAutoObject::SetVisibleInUndo(TStatusObject* AObject, bool AVisible)
{
    // An unchanged object must not be recorded: undoing the record toggles visibility, and would
    // hide or show an object that this transaction never touched.
    if (AObject->Visible() == AVisible)
        return;
    AObject->SetVisible(AVisible);
    AddVisibleUndo(AObject);
}

void TKvnAutoObject::Delete()
{
    TMainObject* Object = KvnObject();
    if (!Object)
        RaiseOleError(QStringLiteral("Cannot delete object"), this, E_FAIL);
    TObject* OwnerList = GetOwnerList();
    if (!OwnerList)
        return;
    // Without bc_AllowInUndo, a deletion inside an undo transaction is refused here, before the
    // list is touched.
    BeginChange(bc_NoUndraw);
    // Closes the bracket on each way out, including the exceptions thrown below.
    struct TEnd {
        TKvnAutoObject* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    if (dynamic_cast<TGdrSymbol*>(Object))
        throw Exception(QStringLiteral("Do NOT call TKvnAutoObject.Delete for a Symbol"));
    if (auto* Field = dynamic_cast<TDataField*>(Object)) {
        // The cast to a reference throws if the owner list is of another kind, which happens
        // before the object is removed or freed.
        dynamic_cast<TTexts&>(*OwnerList).DeleteText(Field);
        delete Field;
    } else if (auto* Text = dynamic_cast<TGdrText*>(Object)) {
        dynamic_cast<TTexts&>(*OwnerList).DeleteText(Text);
        delete Text;
    } else if (auto* Line = dynamic_cast<TGdrLine*>(Object)) {
        // The lists only let go of what they remove.
        dynamic_cast<TLines&>(*OwnerList).DeleteLine(Line);
        delete Line;
    } else if (auto* Arc = dynamic_cast<TArc*>(Object)) {
        dynamic_cast<TArcs&>(*OwnerList).DeleteArc(Arc);
        delete Arc;
    } else if (auto* Connection = dynamic_cast<TConnection*>(Object)) {
        dynamic_cast<TConnections&>(*OwnerList).DeleteConnection(Connection);
    } else {
        NotImplemented();
    }
    // With the reference at 0 the closing EndChange finds no object to undraw. The undo list is
    // emptied because its items refer to the objects they changed, and one of them may be the
    // object just deleted.
    FKvnObjectRef = 0;
    if (TDocWindow* Window = OwnerDocumentRef(); Window && Window->MainUndoList())
        Window->MainUndoList()->ClearList();
}

bool TKvnAutoObject::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    return false;
}

TKvnAutoObject* TKvnAutoObject::FromInterface(IUnknownK* AInterface)
{
    if (!AInterface)
        return nullptr;
    KvnPtr<kvn::IKvnObjectInternal> Internal =
        KvnPtr<IUnknownK>(AInterface).Query<kvn::IKvnObjectInternal>();
    if (!Internal)
        return nullptr;
    void* Object = nullptr;
    if (Failed(Internal->GetObject(&Object)))
        return nullptr;
    // S_GetObject converts to TKvnAutoObject* before the pointer becomes void*, so this cast
    // returns to exactly that type. Both sides must keep to it: a wrapper has several bases, and
    // another pointer type could mean another address.
    return static_cast<TKvnAutoObject*>(Object);
}

TMainObject* TKvnAutoObject::GetModelObjectFromIntf(IUnknownK* AInterface)
{
    if (!AInterface)
        RaiseOleError(QStringLiteral("Argument cannot be NIL"), nullptr, E_INVALIDARG);
    TKvnAutoObject* Wrapper = FromInterface(AInterface);
    if (!Wrapper)
        throw EInvalidCast(QStringLiteral("Interface not supported"));
    // The result is nullptr when the wrapper is valid but its model object no longer exists.
    return Wrapper->KvnObject();
}

bool TKvnAutoObject::IsSameObject(const KvnPtr<IDispatchK>& AOther)
{
    TKvnAutoObject* Other = FromInterface(AOther.Get());
    if (!Other)
        return false;
    // Identity is that of the model object, so two separate wrappers of one line are the same
    // object.
    return Other->KvnObject() == KvnObject();
}

bool TKvnAutoObject::Deleted()
{
    NotImplemented();
}

void TKvnAutoObject::SetDeleted(bool AValue)
{
    NotAllowedOnThisClass();
}

std::int32_t TKvnAutoObject::Status()
{
    return 0;
}

KvnPtr<IKvnApplication> TKvnAutoObject::Application()
{
    // Fetched on first need and then kept. Application2 only queries what is already held here and
    // gives an empty pointer until then.
    if (!FApplication)
        FApplication = AutomationApplication();
    return FApplication;
}

KvnPtr<IKvnApplication2> TKvnAutoObject::Application2()
{
    return FApplication ? FApplication.Query<IKvnApplication2>() : KvnPtr<IKvnApplication2>();
}

} // namespace kvn
