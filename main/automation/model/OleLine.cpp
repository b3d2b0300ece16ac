#include "automation/model/OleLine.h"

#include "automation/AutomationServices.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/PenColors.h"
#include "model/FigurObject.h"
#include "model/Lines.h"
#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"
#include "project/document/DocPage.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"

namespace kvn {

namespace {

constexpr int MaxLinePoints = 1024;

} // namespace

KvnPtr<kvn::IKvnLine> TKvnLine::GetOleWrapper(TGdrLine* ALine, TDrawing* AOwnerDrawing,
                                              TDocWindow* ADocument)
{
    if (!ALine)
        return {};
    return MakeAutomationObject<kvn::IKvnLine, TKvnLine>(ALine, ADocument, AOwnerDrawing,
                                                         AutomationApplication());
}

TGdrLine* TKvnLine::CreateNewKvnObject()
{
    auto* Line = new TGdrLine(2, ls_Solid, 250, 0, PenColor(Co_Black));
    Line->SetPattern(0);
    Line->SetLay(1);
    return Line;
}

TLines* TKvnLine::ParentList() const
{
    auto* Line = dynamic_cast<TGdrLine*>(KvnObject());
    return Line ? Line->OwnerLines() : nullptr;
}

TObject* TKvnLine::GetOwnerList()
{
    return ParentList();
}

bool TKvnLine::Deleted()
{
    return !ParentList();
}

// Taken out of its list (a page's line with its joins, erased when shown); a second call
// finds nothing left to remove.
void TKvnLine::S_Delete()
{
    auto* Line = dynamic_cast<TGdrLine*>(KvnObject());
    if (!Line)
        return;
    TLines* List = Line->OwnerLines();
    if (!List)
        RaiseOleError(QStringLiteral("Line has no parent"), this, E_FAIL);
    TDocWindow* Window = OwnerDocumentRef();
    TSelectStatus* Sel = Window ? Window->SelectStatus() : nullptr;
    // The selection lets go of the line before it may be freed.
    if (Sel && Sel->CurArea && Sel->CurArea->Lines())
        Sel->CurArea->Lines()->Extract(Line);
    if (Sel && Sel->CurLine == Line)
        Sel->CurLine = nullptr;
    if (auto* Page = dynamic_cast<TDocPage*>(List->Owner())) {
        Line->SelectAllPoints();
        const bool Shown = Window && Window->CurPage() == Page && Window->DrawControl();
        List->RemoveLine(Shown ? Window->DrawControl() : nullptr, Shown, Line, Page->Joins());
        if (Window && Window->MainUndoList())
            Window->MainUndoList()->ClearList();
    } else {
        // The list lets go without freeing; its id dies with it, so no wrapper dangles.
        List->Extract(Line);
        delete Line;
    }
    if (Sel)
        Sel->Clear(false);
}

bool TKvnLine::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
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
        return TKvnStatusObjectT::ExecuteByName(AName, AParams, AResult);
    return true;
}

KvnPtr<kvn::IKvnPoints> TKvnLine::S_Get_Points()
{
    return MakeAutomationObject<kvn::IKvnPoints, TKvnPoints>(LineRef(), OwnerDocumentRef(),
                                                             OwnerDrawingRef(), Application());
}

void TKvnLine::S_AddBendingPoint(std::int32_t X, std::int32_t Y, std::int32_t Z, double BendFactor,
                                 std::int32_t)
{
    TGdrLine* Line = LineRef();
    const T3DLongPoint At =
        Line->Count() == 0 ? T3DLongPoint{X, Y, Z} : Line->Point(Line->Count() - 1)->Position();
    const TJoinPoint Point(At, 0);
    Line->InsertBendingPoint(&Point, BendFactor);
}

void TKvnLine::S_InsertPoint(const KvnPtr<kvn::IKvnStatusPoint>& Point)
{
    CheckArgumentNotNil(Point.Get());
    auto* Join = As<TJoinPoint>(GetModelObjectFromIntf(Point.Get()));
    if (!Join)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), nullptr, E_FAIL);
    LineRef()->InsertLinePoint(Join);
}

void TKvnLine::S_Set_Layer(const KvnPtr<kvn::IKvnLayer>& Value)
{
    CheckArgumentNotNil(Value.Get());
    const std::int32_t Index = TKvnLayer::IndexOf(Value);
    if (Index < 0 || Index > 255)
        throw ERangeError(QStringLiteral("Range check error"));
    LineRef()->SetLay(Byte(Index));
}

KvnPtr<kvn::IKvnLineTexts> TKvnLine::S_Get_LineTexts()
{
    TGdrLine* Line = LineRef();
    if (!Line->LineTexts())
        return {};
    return MakeWrapper(QStringLiteral("TKvnLineTexts"), Line, OwnerDocumentRef(), Application())
        .Query<kvn::IKvnLineTexts>();
}

std::int32_t TKvnLine::S_Get_LineHandle()
{
    const std::uint32_t Id = Handle();
    if (Id > 0x7FFFFFFFu)
        throw ERangeError(QStringLiteral("Range check error"));
    return std::int32_t(Id);
}

// The figure is checked before anything moves: a refused move changes nothing.
void TKvnLine::S_MoveBy(std::int32_t X, std::int32_t Y, std::int32_t Z,
                        const KvnPtr<IUnknownK>& Figure, bool& Success)
{
    Success = false;
    if (Figure)
        RaiseOleError(QStringLiteral("Figure must be NIL. Move to another figure not "
                                     "implemented yet"),
                      this, E_NOTIMPL);
    BeginChange(0);
    struct TEnd {
        TKvnLine* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    LineRef()->OffsetMove({X, Y, Z});
    Success = true;
}

bool TKvnLine::S_MoveLinePoint(std::int32_t Index, std::int32_t X, std::int32_t Y, std::int32_t Z,
                               std::int32_t)
{
    TGdrLine* Line = LineRef();
    if (Index < 0 || Index >= Line->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    Line->MoveLinePointAndTexts(Line->Point(Index), {X, Y, Z});
    return true;
}

void TKvnLine::S_UniteJointEqualLines()
{
    TLines* List = ParentList();
    auto* Page = List ? dynamic_cast<TDocPage*>(List->Owner()) : nullptr;
    if (!Page)
        RaiseOleError(QStringLiteral("UniteJointEqualLines can only be used on lines on a page"),
                      this, E_FAIL);
    LineRef()->UniteJointEqualLines(List, Page->Joins());
}

bool TKvnLine::S_CanUnite(const KvnPtr<kvn::IKvnLine>& Other)
{
    CheckArgumentNotNil(Other.Get());
    return LineRef()->CanUnite(As<TGdrLine>(GetModelObjectFromIntf(Other.Get())));
}

void TKvnLine::S_UniteLine(const KvnPtr<kvn::IKvnLine>& Other, std::int32_t)
{
    CheckArgumentNotNil(Other.Get());
    auto* With = As<TGdrLine>(GetModelObjectFromIntf(Other.Get()));
    TGdrLine* Line = LineRef();
    if (!With || With == Line || Line->Count() == 0 || With->Count() == 0)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), nullptr, E_FAIL);
    const TJoinPoint* First = Line->Point(0);
    const TJoinPoint* Last = Line->Point(Line->Count() - 1);
    const TJoinPoint* OtherFirst = With->Point(0);
    const TJoinPoint* OtherLast = With->Point(With->Count() - 1);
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

KvnPtr<kvn::IKvnLineDatafields> TKvnLine::S_Get_Datafields()
{
    return MakeWrapper(QStringLiteral("TKvnLineDatafields"), LineRef(), OwnerDocumentRef(),
                       Application())
        .Query<kvn::IKvnLineDatafields>();
}

// --- the lines of a figure

TKvnLines::TKvnLines(TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
                     KvnPtr<IKvnApplication> AApplication)
    : TKvnCollection(AParent, ADocument, ADrawing, std::move(AApplication))
{}

KvnPtr<kvn::IKvnLines> TKvnLines::GetOleWrapper(TFigurObject* AParent, TDrawing* AOwnerDrawing,
                                                TDocWindow* ADocument)
{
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
    try {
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
    if (!Lines || Index < 0 || Index >= Lines->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return TKvnLine::GetOleWrapper(Lines->Line(Index), OwnerDrawingRef(), OwnerDocumentRef());
}

// --- the points of a line

TKvnPoints::TKvnPoints(TGdrLine* ALine, TDocWindow* ADocument, TDrawing* ADrawing,
                       KvnPtr<IKvnApplication> AApplication)
    : TKvnCollection(ALine, ADocument, ADrawing, std::move(AApplication))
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
    TJoinPoint* Point = L.AddLinePoint({0, 0, 0});
    if (!Point)
        return {};
    return MakeAutomationObject<kvn::IKvnJoinPoint, TKvnJoinPoint>(Point, OwnerDocumentRef(),
                                                                   OwnerDrawingRef(), Application())
        .Query<kvn::IKvnStatusPoint>();
}

} // namespace kvn
