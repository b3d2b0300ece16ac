#pragma once
// Arcs and circles as automation objects and the arc list of a figure.

#include "automation/model/OleLayer.h"
#include "automation/model/OleStatusObject.h"
#include "libraries/automation/abi/OleArcServer.h"
#include "model/Arcs.h"

#include <memory>

class TFigurObject;

namespace kvn {

// The ellipse-factor number of the model as a ratio and back: n >= 0 is (n + 100) / 100,
// n < 0 is 100 / (|n| + 100); a ratio whose number leaves the 32-bit range is a range error.
double EllipseRatioFromFactor(std::int32_t AFactor);
std::int32_t EllipseFactorFromRatio(double ARatio);

// A wrapper seen through one of its plain point interfaces (TSrv): every member answers as the
// status-point base TBase does, so moves through it do nothing, while the wrapper's own
// interface acts. State is the wrapper's own through every interface.
template <class TSrv, class TOwner, class TBase> class TPlainPointView : public TTearOff<TSrv> {
public:
    TPlainPointView(TOwner& AOwner, IUnknownK* AIdentity)
        : TTearOff<TSrv>(AOwner, AIdentity), FOwner(AOwner)
    {}
    bool S_Get_Visible() override { return FOwner.TBase::S_Get_Visible(); }
    void S_Set_Visible(bool Value) override { FOwner.TBase::S_Set_Visible(Value); }
    TKvnPoint3D S_Get_Position() override { return FOwner.TBase::S_Get_Position(); }
    void S_Set_Position(const TKvnPoint3D& Value) override { FOwner.TBase::S_Set_Position(Value); }
    std::int32_t S_Get_Status() override { return FOwner.TBase::S_Get_Status(); }
    void S_Set_Status(std::int32_t Value) override { FOwner.TBase::S_Set_Status(Value); }
    void S_MoveTo(const TKvnPoint3D& Position, const KvnPtr<kvn::IKvnPage>& Page,
                  bool& Success) override
    {
        FOwner.TBase::S_MoveTo(Position, Page, Success);
    }
    void S_Rotate(std::int32_t Angle, const TKvnPoint3D& Center) override
    {
        FOwner.TBase::S_Rotate(Angle, Center);
    }
    void S_Scale(float Factor, const TKvnPoint3D& Reference) override
    {
        FOwner.TBase::S_Scale(Factor, Reference);
    }
    std::uint32_t S_Get_Handle() override { return FOwner.Handle(); }
    // Every wrapper reads its position as the status point does.
    void S_GetXYZ(std::int32_t& X, std::int32_t& Y, std::int32_t& Z) override
    {
        FOwner.TBase::S_GetXYZ(X, Y, Z);
    }
    void S_SetXYZ(std::int32_t X, std::int32_t Y, std::int32_t Z) override
    {
        FOwner.TBase::S_Set_Position(MakeKvnPoint3D(X, Y, Z));
    }
    std::int32_t S_Get_State() override { return FOwner.S_Get_State(); }
    void S_Set_State(std::int32_t Value) override { FOwner.S_Set_State(Value); }
    bool S_ReservedQuery(std::int32_t Index) override
    {
        return FOwner.TBase::S_ReservedQuery(Index);
    }

private:
    TOwner& FOwner;
};

// The lookups and late-bound calls of the plain point interface names that reach the view.
template <class TBase, class TView> class TWithPlainPointView : public TBase {
public:
    using TBase::TBase;

    bool LateCall(const QString& AInterface, const QString& AMember, const QVariantList& AIn,
                  QVariantList& AOut) override
    {
        if (IsPlainName(AInterface)) {
            const int Index = TView::MemberIndex(AMember);
            if (Index >= 0)
                return View().TView::Call(Index, AIn, AOut);
        }
        return TBase::LateCall(AInterface, AMember, AIn, AOut);
    }

protected:
    virtual TView& View() = 0;
    virtual bool IsPlainName(const QString& AInterface) const = 0;
    virtual bool IsPlainId(const KvnGuid& AIid) const = 0;
    void* FindInterface(const KvnGuid& AIid) override
    {
        if (IsPlainId(AIid))
            return static_cast<typename TView::RawInterface*>(&View());
        return TBase::FindInterface(AIid);
    }
};

class TKvnArc;
using TKvnArcBase = TKvnStatusPointT<srv::IKvnArc2>;
using TKvnArcPointView = TPlainPointView<srv::IKvnStatusPoint, TKvnArc, TKvnArcBase>;

class TKvnArc final : public TWithPlainPointView<TKvnArcBase, srv::IKvnStatusPoint> {
public:
    // AParent: the figure whose arc list holds the arc (nil: reached without its list).
    TKvnArc(TArc* AArc, TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
            KvnPtr<IKvnApplication> AApplication);
    ~TKvnArc() override;
    // A new wrapper each call, also for no arc (its members then fail).
    static KvnPtr<kvn::IKvnArc> GetOleWrapper(TArc* AArc, TFigurObject* AParent,
                                              TDrawing* AOwnerDrawing, TDocWindow* ADocument);
    // Pen width 250, pen 0's colour, layer 1.
    static TArc* CreateNewKvnObject(const TKvnPoint3D& ACenter, std::int32_t ARadius,
                                    std::int32_t AStartAngle, std::int32_t AEndAngle);

    String ClassName() const override { return QStringLiteral("TKvnArc"); }
    TArc* ArcRef() const { return ModelObjectAs<TArc>(*this); }
    // The arc list of the parent figure while it holds the arc.
    TObject* GetOwnerList() override;
    std::int32_t Status() override { return std::int32_t(ArcRef()->Status()); }

    void S_MoveTo(const TKvnPoint3D& Position, const KvnPtr<kvn::IKvnPage>& Page,
                  bool& Success) override;
    void S_Rotate(std::int32_t Angle, const TKvnPoint3D& Center) override;
    void S_Scale(float Factor, const TKvnPoint3D& Reference) override
    {
        ArcRef()->ScaleArc(Factor, FromKvnPoint3D(Reference));
    }
    std::int32_t S_Get_State() override { return ArcRef()->State(); }
    void S_Set_State(std::int32_t Value) override { ArcRef()->SetState(Value); }
    bool S_Get_Filled() override { return ArcRef()->Filled(); }
    void S_Set_Filled(bool Value) override { ArcRef()->SetFilled(Value); }
    std::int32_t S_Get_Radius() override { return ArcRef()->Radius(); }
    void S_Set_Radius(std::int32_t Value) override { ArcRef()->SetRadius(Value); }
    std::int32_t S_Get_StartAngle() override { return ArcRef()->StartAng(); }
    void S_Set_StartAngle(std::int32_t Value) override { ArcRef()->SetStartAng(Value); }
    std::int32_t S_Get_EndAngle() override { return ArcRef()->EndAng(); }
    void S_Set_EndAngle(std::int32_t Value) override { ArcRef()->SetEndAng(Value); }
    std::int32_t S_Get_PenWidth() override { return ArcRef()->PenWidth(); }
    void S_Set_PenWidth(std::int32_t Value) override { ArcRef()->SetPenWidth(Value); }
    std::int32_t S_Get_EllipseFactorValue() override { return ArcRef()->EllipsFactor(); }
    void S_Set_EllipseFactorValue(std::int32_t Value) override { ArcRef()->SetEllipsFactor(Value); }
    std::int32_t S_Get_Color() override { return PenIndexFromColor(ArcRef()->PenIndex()); }
    void S_Set_Color(std::int32_t Value) override
    {
        ArcRef()->SetPenIndex(ColorFromPenIndex(Value));
    }
    KvnPtr<kvn::IKvnLayer> S_Get_Layer() override
    {
        return TKvnLayer::GetOleWrapper(ArcRef()->Lay(), OwnerDocumentRef(), Application(),
                                        OwnerDrawingRef());
    }
    void S_Set_Layer(const KvnPtr<kvn::IKvnLayer>& Value) override;
    bool S_Get_IsCircle() override { return ArcRef()->Circle(); }
    std::int32_t S_Get_Rotation() override { return ArcRef()->Rotation(); }
    void S_Set_Rotation(std::int32_t Value) override { ArcRef()->SetRotation(Value); }
    double S_Get_EllipseFactor() override
    {
        return EllipseRatioFromFactor(ArcRef()->EllipsFactor());
    }
    void S_Set_EllipseFactor(double Value) override
    {
        ArcRef()->SetEllipsFactor(EllipseFactorFromRatio(Value));
    }
    void S_Delete() override;
    std::int32_t S_Get_ColorValue() override { return std::int32_t(ArcRef()->PenIndex()); }
    void S_Set_ColorValue(std::int32_t Value) override { ArcRef()->SetPenIndex(TColor(Value)); }

protected:
    srv::IKvnStatusPoint& View() override;
    bool IsPlainName(const QString& AInterface) const override
    {
        return AInterface == QLatin1String("IKvnStatusPoint");
    }
    bool IsPlainId(const KvnGuid& AIid) const override { return AIid == kvn::IKvnStatusPoint::IID; }

private:
    TFigurObject* ParentFigure() const;
    std::unique_ptr<TKvnArcPointView> FView;
    std::uint32_t FParent = 0; // the figure's id, 0 without a parent list
};

class TKvnArcs final : public TKvnCollection<srv::IKvnArcs> {
public:
    using TKvnCollection::TKvnCollection;
    // The arcs of AParent (the object is the figure: its list may come later).
    static KvnPtr<kvn::IKvnArcs> GetOleWrapper(TFigurObject* AParent, TDrawing* AOwnerDrawing,
                                               TDocWindow* ADocument);

    String ClassName() const override { return QStringLiteral("TKvnArcs"); }
    // The figure's id while it has an arc list, 0 without one.
    std::uint32_t Handle() const override;
    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}

    KvnPtr<kvn::IKvnArc> S_Item(std::int32_t Index) override;
    std::int32_t S_Get_Count() override;
    KvnPtr<kvn::IKvnArc> S_Add(const TKvnPoint3D& Center, std::int32_t Radius,
                               std::int32_t StartAngle, std::int32_t EndAngle) override;
    KvnPtr<IUnknownK> S_Get__NewEnum() override { return NewEnum(); }
    KvnPtr<kvn::IKvnArc> S_AddXYZ(std::int32_t X, std::int32_t Y, std::int32_t Z,
                                  std::int32_t Radius, std::int32_t StartAngle,
                                  std::int32_t EndAngle) override
    {
        return S_Add(MakeKvnPoint3D(X, Y, Z), Radius, StartAngle, EndAngle);
    }

protected:
    std::int32_t CollectionCount() override { return S_Get_Count(); }
    KvnPtr<IUnknownK> CollectionItem(std::int32_t AIndex) override
    {
        return KvnPtr<IUnknownK>(S_Item(AIndex));
    }

private:
    TFigurObject& Parent() const;
};

// The factories "TKvnArc" (object an arc, no parent list) and "TKvnArcs" (object a figure).
void RegisterArcWrappers();

} // namespace kvn
