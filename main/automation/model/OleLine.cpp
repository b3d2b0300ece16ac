/*
 * Implements the wrappers through which automation clients read and change lines, a figure's line
 * list, a line's points and its data fields. The wrappers hold no copy of the line's data: calls
 * look up the model object behind them and work on it directly. The line list hands out line
 * wrappers made by one factory, which chooses between a plain line and a reference frame, and a
 * line in turn hands out its points, texts and data fields. Adding changes the model first and
 * wraps the result afterwards. Removing a line first detaches it from the window's selection,
 * because the line may be freed on the way.
 */
#include "automation/model/OleLine.h"

#include "automation/model/OleComponent.h"
#include "automation/model/OleSymbolTexts.h"
#include "automation/model/OleText.h"

#include "automation/AutomationServices.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/PenColors.h"
#include "model/FigurObject.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"
#include "selection/SelectStatus.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"

#include <memory>

namespace kvn {

namespace {

// A line with this many points is full: TKvnPoints::S_Add still adds to a line of 1,023 points and
// returns nil at 1,024.
constexpr int MaxLinePoints = 1024;

} // namespace

KvnPtr<kvn::IKvnLine> TKvnLine::GetOleWrapper(TGdrLine* ALine, TDrawing* AOwnerDrawing,
                                              TDocWindow* ADocument)
{
    if (!ALine)
        return {};
    // A reference frame is itself a TGdrLine, so it has to be tested for first; the general
    // wrapper below would accept it but would lack the name members.
    if (dynamic_cast<TRefFrame*>(ALine))
        return MakeAutomationObject<kvn::IKvnLine, TKvnReferenceFrame>(
            ALine, ADocument, AOwnerDrawing, AutomationApplication());
    return MakeAutomationObject<kvn::IKvnLine, TKvnLine>(ALine, ADocument, AOwnerDrawing,
                                                         AutomationApplication());
}

// The caller owns the returned line until a list takes it over; TKvnLines::S_Add deletes it again
// when the insertion fails.
TGdrLine* TKvnLine::CreateNewKvnObject()
{
    auto* Line = new TGdrLine(2, ls_Solid, 250, 0, PenColor(Co_Black));
    Line->SetPattern(0);
    Line->SetLay(1);
    return Line;
}

// Uses dynamic_cast on KvnObject instead of LineRef, so a nil object or one that is no line comes
// out as nil. Deleted and GetOwnerList pass that answer on, and the uniting methods use the list
// to find the page.
template <class... E> TLines* TKvnLineT<E...>::ParentList() const
{
    auto* Line = dynamic_cast<TGdrLine*>(this->KvnObject());
    return Line ? Line->OwnerLines() : nullptr;
}

template <class... E> TObject* TKvnLineT<E...>::GetOwnerList()
{
    return ParentList();
}

// A line without an owner list counts as deleted even while the line object itself still exists.
template <class... E> bool TKvnLineT<E...>::Deleted()
{
    return !ParentList();
}

// Taken out of its list (a page's line with its joins, erased when shown); a second call
// finds nothing left to remove.
template <class... E> void TKvnLineT<E...>::S_Delete()
{
    // No line behind the wrapper ends the call quietly, while an existing line that is in no list
    // is an error.
    auto* Line = dynamic_cast<TGdrLine*>(this->KvnObject());
    if (!Line)
        return;
    TLines* List = Line->OwnerLines();
    if (!List)
        RaiseOleError(QStringLiteral("Line has no parent"), this, E_FAIL);
    TDocWindow* Window = this->OwnerDocumentRef();
    TSelectStatus* Sel = Window ? Window->SelectStatus() : nullptr;
    // The selection lets go of the line before it may be freed.
    if (Sel && Sel->CurArea && Sel->CurArea->Lines())
        Sel->CurArea->Lines()->Extract(Line);
    // CurLine would otherwise still point at the line after it is gone.
    if (Sel && Sel->CurLine == Line)
        Sel->CurLine = nullptr;
    if (auto* Page = dynamic_cast<TDocPage*>(List->Owner())) {
        Line->SelectAllPoints();
        // The draw control is passed on only when the window shows this very page; otherwise the
        // line is removed without drawing.
        const bool Shown = Window && Window->CurPage() == Page && Window->DrawControl();
        List->RemoveLine(Shown ? Window->DrawControl() : nullptr, Shown, Line, Page->Joins());
        // Empties the window's main undo list as a whole, so steps recorded before the deletion
        // are no longer there to be undone.
        if (Window && Window->MainUndoList())
            Window->MainUndoList()->ClearList();
    } else {
        // The list lets go without freeing; its id dies with it, so no wrapper dangles.
        List->Extract(Line);
        delete Line;
    }
    // The line may be freed by now, so from here on only the selection is touched.
    if (Sel)
        Sel->Clear(false);
}

// The names are compared without regard to case, so "setlineasarc" works too. Setters leave
// AResult empty because it is cleared at the start, and a name not listed here goes on to the base
// class, whose answer is returned.
template <class... E>
bool TKvnLineT<E...>::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    const auto Is = [&AName](const char* AKnown) {
        return AName.compare(QLatin1String(AKnown), Qt::CaseInsensitive) == 0;
    };
    if (Is("SetLineAsArc"))
        S_Set_IsRoundLine(KvnVariantToBool(AParams));
    else if (Is("IsLineAnArc"))
        AResult = S_Get_IsRoundLine();
    else if (Is("GetPermanentSelectionActive"))
        AResult = LineRef()->PermanentSelectionActive();
    else if (Is("SetPermanentSelectionActive"))
        LineRef()->SetPermanentSelectionActive(KvnVariantToBool(AParams));
    else if (Is("GetInternalPIDID"))
        AResult = LineRef()->FInternalPIDID;
    else if (Is("SetInternalPIDID"))
        LineRef()->FInternalPIDID = KvnVariantToNumber<std::int32_t>(AParams);
    else if (Is("GetInternalAPIID"))
        AResult = LineRef()->InternalOleID();
    else if (Is("SetInternalAPIID"))
        LineRef()->SetInternalOleID(KvnVariantToNumber<std::int32_t>(AParams));
    else if (Is("SetWithoutWirenumber"))
        LineRef()->SetWithOutWireNo(KvnVariantToBool(AParams));
    else if (Is("SetWithArrows"))
        LineRef()->SetWithArrows(KvnVariantToBool(AParams));
    else if (Is("SetWithInsulation"))
        LineRef()->SetWithInsulations(KvnVariantToBool(AParams));
    else if (Is("GetWithoutWirenumber"))
        AResult = LineRef()->WithOutWireNo();
    else if (Is("GetWithArrows"))
        AResult = LineRef()->WithArrows();
    else if (Is("GetWithInsulation"))
        AResult = LineRef()->WithInsulations();
    else
        return Base::ExecuteByName(AName, AParams, AResult);
    return true;
}

// The collection wraps the line itself and not a copy of its points, so points added later show up
// in a collection handed out earlier.
template <class... E> KvnPtr<kvn::IKvnPoints> TKvnLineT<E...>::S_Get_Points()
{
    return MakeAutomationObject<kvn::IKvnPoints, TKvnPoints>(
        LineRef(), this->OwnerDocumentRef(), this->OwnerDrawingRef(), this->Application());
}

template <class... E>
void TKvnLineT<E...>::S_AddBendingPoint(std::int32_t X, std::int32_t Y, std::int32_t Z,
                                        double BendFactor, std::int32_t)
{
    TGdrLine* Line = LineRef();
    const T3DLongPoint At =
        Line->Count() == 0 ? T3DLongPoint{X, Y, Z} : Line->Point(Line->Count() - 1)->Position();
    const TJoinPoint Point(At, 0);
    Line->InsertBendingPoint(&Point, BendFactor);
}

template <class... E> void TKvnLineT<E...>::S_InsertPoint(const KvnPtr<kvn::IKvnStatusPoint>& Point)
{
    CheckArgumentNotNil(Point.Get());
    // The point must have a TJoinPoint behind it; another kind of object is refused before the
    // line is touched.
    auto* Join = As<TJoinPoint>(TKvnAutoObject::GetModelObjectFromIntf(Point.Get()));
    if (!Join)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), nullptr, E_FAIL);
    LineRef()->InsertLinePoint(Join);
}

template <class... E> void TKvnLineT<E...>::S_Set_Layer(const KvnPtr<kvn::IKvnLayer>& Value)
{
    CheckArgumentNotNil(Value.Get());
    const std::int32_t Index = TKvnLayer::IndexOf(Value);
    // The model takes the layer as a byte. Without this test an index of 256 would be cut to 0 and
    // select another layer.
    if (Index < 0 || Index > 255)
        throw ERangeError(QStringLiteral("Range check error"));
    LineRef()->SetLay(Byte(Index));
}

template <class... E> KvnPtr<kvn::IKvnLineTexts> TKvnLineT<E...>::S_Get_LineTexts()
{
    return LineTextsWrapper(LineRef(), this->OwnerDrawingRef(), this->OwnerDocumentRef());
}

template <class... E> std::int32_t TKvnLineT<E...>::S_Get_LineHandle()
{
    const std::uint32_t Id = this->Handle();
    // The interface returns a signed number: an id of 0x80000000 would come out as -2147483648, so
    // ids above 0x7FFFFFFF raise a range error instead.
    if (Id > 0x7FFFFFFFu)
        throw ERangeError(QStringLiteral("Range check error"));
    return std::int32_t(Id);
}

// The figure is checked before anything moves: a refused move changes nothing.
template <class... E>
void TKvnLineT<E...>::S_MoveBy(std::int32_t X, std::int32_t Y, std::int32_t Z,
                               const KvnPtr<IUnknownK>& Figure, bool& Success)
{
    Success = false;
    if (Figure)
        RaiseOleError(QStringLiteral("Figure must be NIL. Move to another figure not "
                                     "implemented yet"),
                      this, E_NOTIMPL);
    this->BeginChange(0);
    // Calls EndChange from a destructor, so the change begun above is closed even when OffsetMove
    // throws; Success is then still false. End is created after BeginChange, so a failing
    // BeginChange is not followed by EndChange.
    struct TEnd {
        TKvnLineT* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    LineRef()->OffsetMove({X, Y, Z});
    Success = true;
}

template <class... E>
bool TKvnLineT<E...>::S_MoveLinePoint(std::int32_t Index, std::int32_t X, std::int32_t Y,
                                      std::int32_t Z, std::int32_t)
{
    TGdrLine* Line = LineRef();
    // Indexes start at 0: a line of three points takes 0 to 2, and 3 raises the list error.
    if (Index < 0 || Index >= Line->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    Line->MoveLinePointAndTexts(Line->Point(Index), {X, Y, Z});
    return true;
}

template <class... E> void TKvnLineT<E...>::S_UniteJointEqualLines()
{
    TLines* List = ParentList();
    // The work needs the page's joins as well as the list, so a line in no list, or in a list
    // owned by something other than a page, raises the error.
    auto* Page = List ? dynamic_cast<TDocPage*>(List->Owner()) : nullptr;
    if (!Page)
        RaiseOleError(QStringLiteral("UniteJointEqualLines can only be used on lines on a page"),
                      this, E_FAIL);
    LineRef()->UniteJointEqualLines(List, Page->Joins());
}

template <class... E> bool TKvnLineT<E...>::S_CanUnite(const KvnPtr<kvn::IKvnLine>& Other)
{
    CheckArgumentNotNil(Other.Get());
    return LineRef()->CanUnite(As<TGdrLine>(TKvnAutoObject::GetModelObjectFromIntf(Other.Get())));
}

template <class... E>
void TKvnLineT<E...>::S_UniteLine(const KvnPtr<kvn::IKvnLine>& Other, std::int32_t)
{
    CheckArgumentNotNil(Other.Get());
    auto* With = As<TGdrLine>(TKvnAutoObject::GetModelObjectFromIntf(Other.Get()));
    TGdrLine* Line = LineRef();
    // The other line must be a different one and both need at least one point, because the first
    // and last points are read below.
    if (!With || With == Line || Line->Count() == 0 || With->Count() == 0)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), nullptr, E_FAIL);
    const TJoinPoint* First = Line->Point(0);
    const TJoinPoint* Last = Line->Point(Line->Count() - 1);
    const TJoinPoint* OtherFirst = With->Point(0);
    const TJoinPoint* OtherLast = With->Point(With->Count() - 1);
    // The ends are compared as objects, not by position: separate points at the same place do not
    // match. For a line A-B, the other line A-C sets both flags, B-C sets FromFirst alone, C-A
    // sets Insert alone, and C-B leaves both false. If the lines share both ends, the first
    // matching test decides.
    bool FromFirst = false;
    bool Insert = false;
    if (OtherFirst == First)
        FromFirst = Insert = true;
    else if (OtherFirst == Last)
        FromFirst = true;
    else if (OtherLast == First)
        Insert = true;
    TLines* List = ParentList();
    auto* Page = List ? dynamic_cast<TDocPage*>(List->Owner()) : nullptr;
    Line->UniteLine(FromFirst, Insert, With, Page ? Page->Joins() : nullptr);
}

template <class... E> KvnPtr<kvn::IKvnLineDatafields> TKvnLineT<E...>::S_Get_Datafields()
{
    return MakeAutomationObject<kvn::IKvnLineDatafields, TKvnLineDatafields>(
        LineRef(), this->OwnerDocumentRef(), this->OwnerDrawingRef(), this->Application());
}

template <class... E> void TKvnLineT<E...>::S_CreateLineTexts()
{
    TDrawing* Drawing = this->OwnerDrawingRef();
    // The unique_ptr frees the new texts if an error is raised before the line takes them.
    auto Texts = std::make_unique<TLineTexts>(Drawing ? Drawing->DefTexts() : nullptr);
    // Clients read entry 0 as a name text, as a loaded line's is.
    if (const TGdrText* Name = Texts->NameText(); Name && !dynamic_cast<const TNameText*>(Name))
        Texts->SetNameText(NameTextLike(*Name, ot_Line));
    // LineRef is evaluated before release, so an error from it still leaves the texts with the
    // unique_ptr.
    LineRef()->SetLineTexts(Texts.release());
}

// The template members above are defined only in this source file, so other sources link against
// these two instantiations. A new parameter list needs its own line here, or its members are
// missing at link time.
template class TKvnLineT<>;
template class TKvnLineT<srv::IKvnReferenceFrame>;

// --- reference frames

KvnPtr<kvn::IKvnNameText> TKvnReferenceFrame::S_Get_NameText()
{
    TNameText* Name = ModelObjectAs<TRefFrame>(*this)->Name();
    if (!Name)
        return {};
    return MakeAutomationObject<kvn::IKvnNameText, TKvnNameText>(Name, nullptr, OwnerDocumentRef(),
                                                                 OwnerDrawingRef(), Application());
}

// GetDiaDrawText fills Text with the help of the window's draw control. Without a window it is
// called with nil, and without a name text the call is skipped and Text stays empty.
QString TKvnReferenceFrame::S_Get_NameString()
{
    TNameText* Name = ModelObjectAs<TRefFrame>(*this)->Name();
    String Text;
    if (Name) {
        TDocWindow* Window = OwnerDocumentRef();
        Name->GetDiaDrawText(Window ? Window->DrawControl() : nullptr, Text);
    }
    return Text;
}

// --- the lines of a figure

TKvnLines::TKvnLines(TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
                     KvnPtr<IKvnApplication> AApplication)
    : TKvnIndexedCollection(AParent, ADocument, ADrawing, std::move(AApplication))
{}

KvnPtr<kvn::IKvnLines> TKvnLines::GetOleWrapper(TFigurObject* AParent, TDrawing* AOwnerDrawing,
                                                TDocWindow* ADocument)
{
    // The document goes before the drawing here, the reverse of this function's own parameter
    // order.
    return MakeAutomationObject<kvn::IKvnLines, TKvnLines>(AParent, ADocument, AOwnerDrawing,
                                                           AutomationApplication());
}

TFigurObject& TKvnLines::Parent() const
{
    return *ModelObjectAs<TFigurObject>(*this);
}

KvnPtr<kvn::IKvnLine> TKvnLines::S_Add()
{
    TFigurObject& Figure = Parent();
    TGdrLine* Line = TKvnLine::CreateNewKvnObject();
    // Until InsertLine returns, the new line belongs to this method and is deleted on an error.
    // The wrapper is made outside the try block because the figure holds the line by then, and
    // deleting it would leave the figure with a dead pointer.
    try {
        // A figure may have no line list yet. Only adding creates one; S_Get_Count reports 0 for
        // such a figure.
        if (!Figure.Lines())
            Figure.SetLines(new TLines(1000));
        Figure.InsertLine(Line);
    } catch (...) {
        delete Line;
        throw;
    }
    return TKvnLine::GetOleWrapper(Line, OwnerDrawingRef(), OwnerDocumentRef());
}

std::int32_t TKvnLines::S_Get_Count()
{
    TLines* Lines = Parent().Lines();
    return Lines ? Lines->Count() : 0;
}

KvnPtr<kvn::IKvnLine> TKvnLines::S_Get_Item(std::int32_t Index)
{
    TLines* Lines = Parent().Lines();
    // Without a list no index is valid; with two lines, 0 and 1 are.
    if (!Lines || Index < 0 || Index >= Lines->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return TKvnLine::GetOleWrapper(Lines->Line(Index), OwnerDrawingRef(), OwnerDocumentRef());
}

// --- the points of a line

TKvnPoints::TKvnPoints(TGdrLine* ALine, TDocWindow* ADocument, TDrawing* ADrawing,
                       KvnPtr<IKvnApplication> AApplication)
    : TKvnIndexedCollection(ALine, ADocument, ADrawing, std::move(AApplication))
{}

KvnPtr<kvn::IKvnStatusPoint> TKvnPoints::S_Get_Item(std::int32_t Index)
{
    TGdrLine& L = Line();
    if (Index < 0 || Index >= L.Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return MakeAutomationObject<kvn::IKvnStatusPoint, TKvnStatusPoint>(
        L.Point(Index), OwnerDocumentRef(), OwnerDrawingRef(), Application());
}

std::int32_t TKvnPoints::S_Get_Count()
{
    return Line().Count();
}

KvnPtr<kvn::IKvnStatusPoint> TKvnPoints::S_Add()
{
    TGdrLine& L = Line();
    if (L.Count() >= MaxLinePoints)
        return {};
    // The new point starts at the origin, and the caller gets the wrapper of this very point.
    TJoinPoint* Point = L.AddLinePoint({0, 0, 0});
    if (!Point)
        return {};
    // Created as a join point and then asked for the status point interface, which is the type the
    // method returns.
    return MakeAutomationObject<kvn::IKvnJoinPoint, TKvnJoinPoint>(Point, OwnerDocumentRef(),
                                                                   OwnerDrawingRef(), Application())
        .Query<kvn::IKvnStatusPoint>();
}

// --- the data fields of a line

TDataFields* TKvnLineDatafields::FieldList() const
{
    // FFigureRef is 0 until the first S_Add, and until then the line's own fields are read.
    // Afterwards the handle is looked up on each call, so a figure that can no longer be found
    // ends in an error and not in a dead pointer.
    if (FFigureRef) {
        auto* Figure =
            dynamic_cast<TFigurObject*>(static_cast<TMainObject*>(Handles().Lookup(FFigureRef)));
        if (!Figure)
            RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
        return Figure->DataFields();
    }
    return ModelObjectAs<TGdrLine>(*this)->DataFields();
}

KvnPtr<kvn::IKvnDatafield> TKvnLineDatafields::S_Add(const TKvnPoint3D& Position,
                                                     const QString& Text)
{
    // LineOnPageNo has to lead to a figure, since the field goes into that figure's list and not
    // into the line's.
    auto* Figure = dynamic_cast<TFigurObject*>(ModelObjectAs<TGdrLine>(*this)->LineOnPageNo());
    if (!Figure)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    TDataField* Field = AddFigureDataField(*Figure, Position, Text);
    // Set only after the field was added, so a failed add leaves the collection reading the same
    // list as before.
    FFigureRef = Figure->AutomationHandle();
    return TKvnDatafield::GetOleWrapper(Field, Figure, OwnerDrawingRef(), OwnerDocumentRef());
}

void RegisterLineWrappers()
{
    RegisterWrapperFactory(QStringLiteral("TKvnLineDatafields"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApp) {
                               // The void pointer is cast back without adjustment, so AObject must
                               // have been passed as a TGdrLine pointer. The wrapper gets no
                               // drawing, and AutomationApplication steps in when AApp is nil.
                               return MakeAutomationObject<IUnknownK, TKvnLineDatafields>(
                                   static_cast<TGdrLine*>(AObject), AWindow, nullptr,
                                   AApp ? std::move(AApp) : AutomationApplication());
                           });
}

} // namespace kvn
