/*
 * Declares the automation objects for lines and forwards many line properties inline to the model
 * line. One class template carries the shared line members, and its parameter pack lets the
 * reference frame add an interface to the same code. A figure's line list hands out line wrappers,
 * and a line hands out its point and data field collections, which start from the same model line.
 * Members with checks or several steps are defined in the source file, which must instantiate the
 * template for each parameter list in use.
 */
#pragma once
// Lines and wires as automation objects, the line list of a figure and the points of a line.

#include "automation/model/OleLayer.h"
#include "automation/model/OleStatusObject.h"
#include "automation/model/OleText.h"
#include "libraries/automation/abi/OleLineServer.h"
#include "model/Line.h"
#include "platform/rtl/Exceptions.h"

class TFigurObject;
class TLines;

namespace kvn {

// The members of the line wrapper; a reference frame adds its own interface.
template <class... Extra> class TKvnLineT : public TKvnStatusObjectT<srv::IKvnLine6, Extra...> {
    using Base = TKvnStatusObjectT<srv::IKvnLine6, Extra...>;

public:
    using Base::Base;

    String ClassName() const override { return QStringLiteral("TKvnLine"); }
    // The line is fetched through the wrapper on each call, so members keep no line pointer of
    // their own between calls.
    TGdrLine* LineRef() const { return ModelObjectAs<TGdrLine>(*this); }
    // The list that holds the line, as the model knows it.
    TObject* GetOwnerList() override;
    bool Deleted() override;
    std::int32_t Status() override { return std::int32_t(LineRef()->Status()); }
    KvnPtr<IKvnApplication2> Application2() override
    {
        // The base class depends on the template parameters, so the call needs this-> and the
        // template keyword before Query.
        return this->Application().template Query<IKvnApplication2>();
    }
    // Access by name; several names reach the same model setters as the typed properties below,
    // such as SetWithoutWirenumber and S_Set_WithoutWireNumber.
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    KvnPtr<kvn::IKvnPoints> S_Get_Points() override;
    // At 1,024 points nothing is added, and that is no error.
    void S_AddPoint(std::int32_t X, std::int32_t Y, std::int32_t Z) override
    {
        // The result is dropped. A caller that has to know whether the point was added can use
        // S_Add of the point collection, which returns nil when it was not.
        LineRef()->AddLinePoint({X, Y, Z});
    }
    bool S_Get_Electrical() override { return LineRef()->Electrical(); }
    void S_Set_Electrical(bool Value) override { LineRef()->SetElectrical(Value); }
    // Only the low seven bits are handed out: a style value of 130 reads as 2.
    std::int32_t S_Get_LineStyle() override { return std::int32_t(LineRef()->LineStyle()) & 127; }
    void S_Set_LineStyle(std::int32_t Value) override
    {
        // Cut to the low eight bits before the cast, so 258 arrives as 2 and -1 as 255.
        LineRef()->SetLineStyle(TLineStyle(Value & 0xFF));
    }
    // The model's PenIndex holds a colour, despite its name. This property converts it to a pen
    // number, while S_Get_PenIndex further down hands out the colour value unconverted.
    std::int32_t S_Get_PenColor() override { return PenIndexFromColor(LineRef()->PenIndex()); }
    void S_Set_PenColor(std::int32_t Value) override
    {
        // The reverse conversion: the pen number becomes a colour before it is stored.
        LineRef()->SetPenIndex(ColorFromPenIndex(Value));
    }
    std::int32_t S_Get_PenWidth() override { return LineRef()->PenWidth(); }
    void S_Set_PenWidth(std::int32_t Value) override { LineRef()->SetPenWidth(Value); }
    // There is no matching property setter; the quantity is written through S_SetQuantity.
    double S_Get_Quantity() override { return LineRef()->Quantity(); }
    bool S_Get_Filled() override { return LineRef()->Filled(); }
    void S_Set_Filled(bool Value) override { LineRef()->SetFilled(Value); }
    bool S_Get_JumperLink() override { return LineRef()->JumperLink(); }
    void S_Set_JumperLink(bool Value) override { LineRef()->SetJumperLink(Value); }
    bool S_Get_IsCableWire() override { return LineRef()->GetIsCableWire(); }
    // The value can only be read from the model, so each write raises the error, whatever the
    // argument.
    void S_Set_IsCableWire(bool) override
    {
        RaiseOleError(QStringLiteral("Property is read-only"), nullptr, E_FAIL);
    }
    bool S_Get_PartLine() override { return LineRef()->PartLine(); }
    bool S_Get_Extended() override { return LineRef()->Extended(); }
    void S_Set_Extended(bool Value) override { LineRef()->SetExtended(Value); }
    bool S_Get_Open() override { return LineRef()->Open(); }
    void S_Set_Open(bool Value) override { LineRef()->SetOpen(Value); }
    bool S_Get_SignalsJoint() override { return LineRef()->SignalsJoint(); }
    void S_AddBendingPoint(std::int32_t X, std::int32_t Y, std::int32_t Z, double BendFactor,
                           std::int32_t) override;
    void S_InsertPoint(const KvnPtr<kvn::IKvnStatusPoint>& Point) override;
    std::int32_t S_Get_Pattern() override { return LineRef()->Pattern(); }
    // Keeps the low eight bits only: 256 sets pattern 0.
    void S_Set_Pattern(std::int32_t Value) override { LineRef()->SetPattern(Byte(Value & 0xFF)); }
    std::int32_t S_Get_Distance() override { return LineRef()->Distance(); }
    void S_Set_Distance(std::int32_t Value) override { LineRef()->SetDistance(Value); }
    KvnPtr<kvn::IKvnLayer> S_Get_Layer() override
    {
        // The line stores a layer number, and the wrapper is made from it on request. S_Set_Layer
        // goes the other way and takes the index out of a layer wrapper.
        return TKvnLayer::GetOleWrapper(LineRef()->Lay(), this->OwnerDocumentRef(),
                                        this->Application(), this->OwnerDrawingRef());
    }
    void S_Set_Layer(const KvnPtr<kvn::IKvnLayer>& Value) override;
    bool S_Get_CurvedLine() override { return LineRef()->CurvedLine(); }
    // False leaves the form as it is.
    void S_Set_CurvedLine(bool Value) override
    {
        if (Value)
            LineRef()->SetCurvedLine();
    }
    bool S_Get_Visible() override { return LineRef()->Visible(); }
    // Goes through SetVisibleInUndo instead of setting the line directly like its neighbours; keep
    // this path when changing the property.
    void S_Set_Visible(bool Value) override { this->SetVisibleInUndo(LineRef(), Value); }
    void S_AddPointXYZ(std::int32_t X, std::int32_t Y, std::int32_t Z) override
    {
        S_AddPoint(X, Y, Z);
    }
    // The line leaves its list here and may be freed, so a pointer taken from LineRef before the
    // call must not be used after it.
    void S_Delete() override;
    KvnPtr<kvn::IKvnLineTexts> S_Get_LineTexts() override;
    std::int32_t S_Get_LineHandle() override;
    std::int32_t S_Get_State() override { return LineRef()->State(); }
    void S_Set_State(std::int32_t Value) override { LineRef()->SetState(Value); }
    std::int32_t S_Get_LineObjectType() override { return LineRef()->LineObjectType(); }
    // New line texts from the project's default texts (none without an owner drawing).
    void S_CreateLineTexts() override;
    void S_MoveBy(std::int32_t X, std::int32_t Y, std::int32_t Z, const KvnPtr<IUnknownK>& Figure,
                  bool& Success) override;
    void S_MoveByEx(std::int32_t X, std::int32_t Y, std::int32_t Z, const KvnPtr<IUnknownK>& Figure,
                    bool& Success) override
    {
        // Identical to S_MoveBy, so a Figure other than nil is refused here as well.
        S_MoveBy(X, Y, Z, Figure, Success);
    }
    void S_ReservedMethod(std::int32_t, std::int32_t) override { this->NotImplemented(); }
    bool S_MoveLinePoint(std::int32_t Index, std::int32_t X, std::int32_t Y, std::int32_t Z,
                         std::int32_t) override;
    bool S_MoveLinePointEx(std::int32_t Index, std::int32_t X, std::int32_t Y, std::int32_t Z,
                           std::int32_t A1) override
    {
        // A1 is passed on, but S_MoveLinePoint ignores its last argument.
        return S_MoveLinePoint(Index, X, Y, Z, A1);
    }
    KvnPtr<kvn::IKvnApplication> S_Get_Application() override { return this->Application(); }
    void S_UniteJointEqualLines() override;
    void S_RemoveExtendedSegments() override { LineRef()->RemoveExtendedSegments(); }
    void S_RemoveZeroVectors() override { LineRef()->RemoveZeroVectors(); }
    bool S_CanUnite(const KvnPtr<kvn::IKvnLine>& Other) override;
    // Both lines need points and must be different objects; the end they share decides how they
    // are put together.
    void S_UniteLine(const KvnPtr<kvn::IKvnLine>& Other, std::int32_t) override;
    bool S_Get_IsRoundLine() override { return LineRef()->ArcLine(); }
    // Unlike in S_Set_CurvedLine, false has an effect here: it makes the line a normal one again.
    // SetLineAsArc in ExecuteByName uses this setter too.
    void S_Set_IsRoundLine(bool Value) override
    {
        if (Value)
            LineRef()->SetArcLine();
        else
            LineRef()->SetNormalLine();
    }
    std::int32_t S_Get_LayerNumber() override { return LineRef()->Lay(); }
    // Keeps only the low byte, so 257 sets layer 1, where S_Set_Layer raises a range error for
    // such an index.
    void S_Set_LayerNumber(std::int32_t Value) override { LineRef()->SetLay(Byte(Value)); }
    void S_SetQuantity(double Value) override { LineRef()->SetQuantity(Value); }
    std::int32_t S_Get_PenIndex() override { return std::int32_t(LineRef()->PenIndex()); }
    // Takes the colour value as it is; a pen number has to go through S_Set_PenColor, which
    // converts it.
    void S_Set_PenIndex(std::int32_t Value) override { LineRef()->SetPenIndex(TColor(Value)); }
    bool S_Get_WithoutWireNumber() override { return LineRef()->WithOutWireNo(); }
    void S_Set_WithoutWireNumber(bool Value) override { LineRef()->SetWithOutWireNo(Value); }
    KvnPtr<kvn::IKvnLineDatafields> S_Get_Datafields() override;

private:
    // Nil when the line is in no list or when no line is behind the wrapper.
    TLines* ParentList() const;
};

// The plain line wrapper. It adds no interface to the template, only the static functions that
// make wrappers and new lines.
class TKvnLine final : public TKvnLineT<> {
public:
    using TKvnLineT::TKvnLineT;
    // A new wrapper each call (a reference frame's for a frame); nil for no line.
    static KvnPtr<kvn::IKvnLine> GetOleWrapper(TGdrLine* ALine, TDrawing* AOwnerDrawing,
                                               TDocWindow* ADocument);
    // A line without points: style 0, width 250, distance 0, pen 0's colour, pattern 0, layer 1.
    static TGdrLine* CreateNewKvnObject();
};

// A page's reference frame: a line with the frame's name text.
class TKvnReferenceFrame final : public TKvnLineT<srv::IKvnReferenceFrame> {
public:
    using TKvnLineT::TKvnLineT;
    String ClassName() const override { return QStringLiteral("TKvnReferenceFrame"); }
    // Nil for a frame without a name text.
    KvnPtr<kvn::IKvnNameText> S_Get_NameText() override;
    // The name as the window shows it; empty without a name text.
    QString S_Get_NameString() override;
};

// The line list of one figure, which is the model object behind this wrapper. A figure without a
// list reads as empty, and S_Add gives it one.
class TKvnLines final : public TKvnIndexedCollection<srv::IKvnLines> {
public:
    TKvnLines(TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
              KvnPtr<IKvnApplication> AApplication);
    static KvnPtr<kvn::IKvnLines> GetOleWrapper(TFigurObject* AParent, TDrawing* AOwnerDrawing,
                                                TDocWindow* ADocument);

    String ClassName() const override { return QStringLiteral("TKvnLines"); }
    KvnPtr<kvn::IKvnLine> S_Add() override;
    KvnPtr<IUnknownK> S_Get__NewEnum() override { return NewEnum(); }
    std::int32_t S_Get_Count() override;
    KvnPtr<kvn::IKvnLine> S_Get_Item(std::int32_t Index) override;
    // The collection keeps no deleted state of its own: this is always false, and SetDeleted does
    // nothing.
    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}

private:
    TFigurObject& Parent() const;
};

// The points of one line, which is the model object behind this wrapper. Indexes run from 0 to one
// less than the count.
class TKvnPoints final : public TKvnIndexedCollection<srv::IKvnPoints> {
public:
    TKvnPoints(TGdrLine* ALine, TDocWindow* ADocument, TDrawing* ADrawing,
               KvnPtr<IKvnApplication> AApplication);

    String ClassName() const override { return QStringLiteral("TKvnPoints"); }
    // The line's handle (the design left it unset).
    std::uint32_t Handle() const override { return TKvnAutoObject::Handle(); }
    KvnPtr<kvn::IKvnStatusPoint> S_Get_Item(std::int32_t Index) override;
    KvnPtr<IUnknownK> S_Get__NewEnum() override { return NewEnum(); }
    std::int32_t S_Get_Count() override;
    // Nil at 1,024 points.
    KvnPtr<kvn::IKvnStatusPoint> S_Add() override;
    // Ignored as in TKvnLines, but Deleted is left to the base class here.
    void SetDeleted(bool) override {}

private:
    // Fetched for each call, so the count and the points are the line's current ones.
    TGdrLine& Line() const { return *ModelObjectAs<TGdrLine>(*this); }
};

} // namespace kvn

namespace kvn {

// The data fields of a line. Add puts the new field into the list of the page (or library type)
// that holds the line, and from then on the collection reads that list.
class TKvnLineDatafields final
    : public TKvnDataFieldValuesT<srv::IKvnLineDatafields, srv::IKvnDatafields2> {
public:
    using TKvnDataFieldValuesT::TKvnDataFieldValuesT;

    String ClassName() const override { return QStringLiteral("TKvnLineDatafields"); }
    // Always false; a figure that is gone shows up as an error from FieldList instead.
    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}

    // Raises an error when the line does not lead to a figure, and the collection then goes on
    // reading the same list as before.
    KvnPtr<kvn::IKvnDatafield> S_Add(const TKvnPoint3D& Position, const QString& Text) override;
    // Single fields are not offered by index, by text or through an enumerator. NotImplemented has
    // to leave by an exception, as no value is returned after it.
    KvnPtr<kvn::IKvnDatafield> S_Get_Item(std::int32_t) override { NotImplemented(); }
    KvnPtr<kvn::IKvnDatafield> S_ItemByText(const QString&) override { NotImplemented(); }
    KvnPtr<IUnknownK> S_Get__NewEnum() override { NotImplemented(); }

protected:
    // Chooses the list by FFigureRef, and raises an error if the figure it stands for cannot be
    // found.
    TDataFields* FieldList() const override;
    KvnPtr<IUnknownK> CollectionItem(std::int32_t) override { NotImplemented(); }

private:
    // Automation handle of the figure that took the last added field, 0 before the first S_Add.
    // Because it is a handle and not a pointer, a missing figure can be noticed at lookup.
    std::uint32_t FFigureRef = 0;
};

// "TKvnLineDatafields" (object a line).
void RegisterLineWrappers();

} // namespace kvn
