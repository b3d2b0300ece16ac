/*
 * Lets automation clients read, change, add and delete arcs through wrapper objects. The
 * collection wrapper stands for a figure and hands out a new arc wrapper for each item; that
 * wrapper keeps its figure as an id, looked up again when the parent list is needed. Moving and
 * rotating go through a change bracket closed by a local guard, while adding does not. Deleting
 * also clears the selection's references to the arc and the undo list. The factories at the end
 * make the same wrappers by class name.
 */
#include "automation/model/OleArc.h"

#include "automation/AutomationServices.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/PenColors.h"
#include "model/FigurObject.h"
#include "platform/rtl/Exceptions.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"

#include <cmath>
#include <limits>

namespace kvn {

// Both branches meet at 0, where the ratio is 1. A factor of 50 gives 150 / 100 = 1.5 and -100
// gives 100 / 200 = 0.5, so the result stays above zero for every input.
double EllipseRatioFromFactor(std::int32_t AFactor)
{
    if (AFactor >= 0)
        return (double(AFactor) + 100.0) / 100.0;
    // The value becomes a double before abs, since the smallest 32-bit integer has no positive
    // counterpart in its own type.
    return 100.0 / (std::abs(double(AFactor)) + 100.0);
}

// Inverse of EllipseRatioFromFactor up to rounding to a whole number: 1.5 gives 150 - 100 = 50,
// 0.5 gives 100 - 200 = -100, and exactly 1 gives 0.
std::int32_t EllipseFactorFromRatio(double ARatio)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double N = ARatio < 1.0 ? 100.0 - std::nearbyint(100.0 / ARatio)
                                  : std::nearbyint(100.0 * ARatio) - 100.0;
    // A ratio of zero divides to infinity and NaN falls through to the second formula; both end
    // here. The test must come before the cast, because converting an out-of-range double to an
    // integer is undefined.
    if (!std::isfinite(N) || N < double(std::numeric_limits<std::int32_t>::min()) ||
        N > double(std::numeric_limits<std::int32_t>::max()))
        throw ERangeError(QStringLiteral("Range check error"));
    return std::int32_t(N);
}

// --- one arc

TKvnArc::TKvnArc(TArc* AArc, TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
                 KvnPtr<IKvnApplication> AApplication)
    : TWithPlainPointView(AArc, ADocument, ADrawing, std::move(AApplication)),
      FView(std::make_unique<TKvnArcPointView>(
          *this, static_cast<kvn::IKvnBase*>(static_cast<srv::IKvnBase*>(this)))),
      FParent(AParent ? AParent->AutomationHandle() : 0)
{}

TKvnArc::~TKvnArc() = default;

KvnPtr<kvn::IKvnArc> TKvnArc::GetOleWrapper(TArc* AArc, TFigurObject* AParent,
                                            TDrawing* AOwnerDrawing, TDocWindow* ADocument)
{
    // The constructor takes the window before the drawing, the reverse of this method's own
    // parameters.
    return MakeAutomationObject<kvn::IKvnArc, TKvnArc>(AArc, AParent, ADocument, AOwnerDrawing,
                                                       AutomationApplication());
}

// The caller owns the new arc until a list takes it, as S_Add does.
TArc* TKvnArc::CreateNewKvnObject(const TKvnPoint3D& ACenter, std::int32_t ARadius,
                                  std::int32_t AStartAngle, std::int32_t AEndAngle)
{
    auto* Arc =
        new TArc(FromKvnPoint3D(ACenter), ARadius, AStartAngle, AEndAngle, PenColor(Co_Black), 250);
    Arc->SetLay(1);
    return Arc;
}

srv::IKvnStatusPoint& TKvnArc::View()
{
    return *FView;
}

TFigurObject* TKvnArc::ParentFigure() const
{
    // The lookup result goes through TMainObject first because dynamic_cast cannot start from a
    // void pointer. A figure of another kind gives null, like id 0.
    return FParent
               ? dynamic_cast<TFigurObject*>(static_cast<TMainObject*>(Handles().Lookup(FParent)))
               : nullptr;
}

TObject* TKvnArc::GetOwnerList()
{
    TFigurObject* Figure = ParentFigure();
    auto* Arc = dynamic_cast<TArc*>(KvnObject());
    TArcs* List = Figure ? Figure->Arcs() : nullptr;
    // Membership is tested on each call, so an arc that has since left the list has no owner and
    // S_Delete leaves it alone.
    return Arc && List && List->IndexOf(Arc) >= 0 ? List : nullptr;
}

void TKvnArc::S_MoveTo(const TKvnPoint3D& Position, const KvnPtr<kvn::IKvnPage>&, bool& Success)
{
    // Cleared first, so a raised error cannot leave the caller with an old true.
    Success = false;
    TArc* Arc = ArcRef();
    TDocWindow* Window = OwnerDocumentRef();
    // The arc is drawn where it lands: without a window there is nothing to draw on.
    if (!Window || !Window->DrawControl())
        RaiseOleError(QStringLiteral("Owner document not set"), this, E_UNEXPECTED);
    BeginChange(0);
    // Closes the bracket on every way out, also when Move throws.
    struct TEnd {
        TKvnArc* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    Arc->Move(Window->DrawControl(), FromKvnPoint3D(Position), false, Arc->Lay());
    Success = true;
}

// The arc turns about its own centre: only its angles (or an ellipse's rotation) change.
void TKvnArc::S_Rotate(std::int32_t Angle, const TKvnPoint3D& Center)
{
    TArc* Arc = ArcRef();
    BeginChange(0);
    struct TEnd {
        TKvnArc* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    const T3DLongPoint Kept = Arc->Position();
    // Declared after End and therefore destroyed before it: the old position is back by the time
    // EndChange runs, even if Rotate throws.
    struct TRestore {
        TArc* Arc;
        T3DLongPoint At;
        ~TRestore() { Arc->SetPosition(At); }
    } Restore{Arc, Kept};
    // The arc stands at the given centre just for the turn; whatever Rotate does to the position
    // is dropped by Restore.
    Arc->SetPosition(FromKvnPoint3D(Center));
    Arc->Rotate(Angle, true);
}

void TKvnArc::S_Set_Layer(const KvnPtr<kvn::IKvnLayer>& Value)
{
    CheckArgumentNotNil(Value.Get());
    const std::int32_t Index = TKvnLayer::IndexOf(Value);
    // The layer is stored as a byte, so 256 would wrap to 0 without this test.
    if (Index < 0 || Index > 255)
        throw ERangeError(QStringLiteral("Range check error"));
    ArcRef()->SetLay(Byte(Index));
}

// Out of its parent list and freed (the list only lets go): the arc's id dies with it, so no
// wrapper keeps a freed arc. Without a parent list nothing happens.
void TKvnArc::S_Delete()
{
    TArc* Arc = ArcRef();
    // The cast holds because GetOwnerList returns either a TArcs or null.
    auto* List = static_cast<TArcs*>(GetOwnerList());
    if (!List)
        return;
    BeginChange(bc_NoUndraw);
    TDocWindow* Window = OwnerDocumentRef();
    TSelectStatus* Sel = Window ? Window->SelectStatus() : nullptr;
    // The selection has to let go of the arc before RemoveArc below, or it would keep a pointer to
    // a freed object.
    if (Sel && Sel->CurArea && Sel->CurArea->Arcs())
        Sel->CurArea->Arcs()->Extract(Arc);
    if (Sel && Sel->CurArc == Arc)
        Sel->CurArc = nullptr;
    auto* Page = dynamic_cast<TDocPage*>(ParentFigure());
    // A draw control is passed on just when the parent is the page now shown in the window;
    // otherwise the arc is removed without one.
    const bool Shown = Page && Window && Window->CurPage() == Page && Window->DrawControl();
    List->RemoveArc(Shown ? Window->DrawControl() : nullptr, Arc, true);
    if (Window && Window->MainUndoList())
        Window->MainUndoList()->ClearList();
}

// --- the arcs of a figure

KvnPtr<kvn::IKvnArcs> TKvnArcs::GetOleWrapper(TFigurObject* AParent, TDrawing* AOwnerDrawing,
                                              TDocWindow* ADocument)
{
    return MakeAutomationObject<kvn::IKvnArcs, TKvnArcs>(AParent, ADocument, AOwnerDrawing,
                                                         AutomationApplication());
}

TFigurObject& TKvnArcs::Parent() const
{
    return *ModelObjectAs<TFigurObject>(*this);
}

std::uint32_t TKvnArcs::Handle() const
{
    // A wrapper without a figure answers 0 here, as does a figure without a list.
    auto* Figure = dynamic_cast<TFigurObject*>(KvnObject());
    return Figure && Figure->Arcs() ? TKvnAutoObject::Handle() : 0;
}

KvnPtr<kvn::IKvnArc> TKvnArcs::S_Item(std::int32_t Index)
{
    TFigurObject& Figure = Parent();
    TArcs* Arcs = Figure.Arcs();
    // Indexes start at 0: with three arcs, 0 to 2 are valid and 3 raises. A figure without a list
    // raises for every index.
    if (!Arcs || Index < 0 || Index >= Arcs->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return TKvnArc::GetOleWrapper(Arcs->Arc(Index), &Figure, OwnerDrawingRef(), OwnerDocumentRef());
}

std::int32_t TKvnArcs::S_Get_Count()
{
    TArcs* Arcs = Parent().Arcs();
    return Arcs ? Arcs->Count() : 0;
}

// Shown with the next repaint: no bracket, redraw or undo.
KvnPtr<kvn::IKvnArc> TKvnArcs::S_Add(const TKvnPoint3D& Center, std::int32_t Radius,
                                     std::int32_t StartAngle, std::int32_t EndAngle)
{
    TFigurObject& Figure = Parent();
    std::unique_ptr<TArc> Arc(TKvnArc::CreateNewKvnObject(Center, Radius, StartAngle, EndAngle));
    // A figure may have no arc list yet; the first added arc creates it.
    if (!Figure.Arcs())
        Figure.SetArcs(new TArcs(1000));
    Figure.Arcs()->InsertArc(Arc.get());
    // The list holds the arc by now, so the unique_ptr gives it up. Had InsertArc thrown, the arc
    // would have been freed.
    return TKvnArc::GetOleWrapper(Arc.release(), &Figure, OwnerDrawingRef(), OwnerDocumentRef());
}

void RegisterArcWrappers()
{
    RegisterWrapperFactory(
        QStringLiteral("TKvnArc"), [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
            // Without a parent figure GetOwnerList finds nothing, so S_Delete on such a wrapper
            // has no effect.
            return KvnPtr<IUnknownK>(
                TKvnArc::GetOleWrapper(static_cast<TArc*>(AObject), nullptr, nullptr, AWindow));
        });
    RegisterWrapperFactory(QStringLiteral("TKvnArcs"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnArcs::GetOleWrapper(
                                   static_cast<TFigurObject*>(AObject), nullptr, AWindow));
                           });
}

} // namespace kvn
