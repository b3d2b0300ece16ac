#pragma once
// The connection points (pins) of symbols and library types as automation objects, their pin
// texts, and the pin lists of a placed symbol and of a figure.

#include "automation/model/OleArc.h"
#include "libraries/automation/abi/OleConnectionServer.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"

#include <memory>

class TConnectionLink;

namespace kvn {

// The pin list of a placed symbol or a figure; nil for any other object or without one.
TConnections* ConnectionsOf(TMainObject* AOwner);

class TKvnConnection;
using TKvnConnectionBase = TKvnJoinPointT<srv::IKvnConnection2>;
// The join point's and status point's members of a connection (their own behaviour, but a
// position put carries the pin texts).
class TKvnConnectionPointView;

class TKvnConnection final : public TWithPlainPointView<TKvnConnectionBase, srv::IKvnJoinPoint> {
public:
    // AOwner: the symbol or figure whose pin list is the parent (nil: reached without it).
    TKvnConnection(TConnection* AConnection, TMainObject* AOwner, TDocWindow* ADocument,
                   TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication);
    ~TKvnConnection() override;
    static KvnPtr<kvn::IKvnConnection> GetOleWrapper(TConnection* AConnection, TMainObject* AOwner,
                                                     TDocWindow* ADocument, TDrawing* ADrawing);

    String ClassName() const override { return QStringLiteral("TKvnConnection"); }
    TConnection* ConnectionRef() const { return ModelObjectAs<TConnection>(*this); }
    TObject* GetOwnerList() override;
    std::int32_t Status() override { return std::int32_t(ConnectionRef()->Status()); }

    // The pin name's visibility; a pin without texts reads false and refuses a put.
    bool S_Get_Visible() override;
    void S_Set_Visible(bool Value) override;
    // The pin texts (and a reference that is not fixed) move along; joined lines stay. Mended:
    // SetXYZ, and a position put through IKvnStatusPoint or IKvnJoinPoint, left the texts behind.
    void S_Set_Position(const TKvnPoint3D& Value) override
    {
        ConnectionRef()->SetPosition(FromKvnPoint3D(Value));
    }
    void S_SetXYZ(std::int32_t X, std::int32_t Y, std::int32_t Z) override
    {
        S_Set_Position(MakeKvnPoint3D(X, Y, Z));
    }
    void S_MoveTo(const TKvnPoint3D& Position, const KvnPtr<kvn::IKvnPage>& Page,
                  bool& Success) override;

    bool S_Get_Electrical() override { return ConnectionRef()->Electrical(); }
    void S_Set_Electrical(bool Value) override { ConnectionRef()->SetElectrical(Value); }
    TKvnIOStatus S_Get_IOStatus() override;
    void S_Set_IOStatus(const TKvnIOStatus& Value) override;
    bool S_Get_JumperLink() override { return ConnectionRef()->JumperLink(); }
    void S_Set_JumperLink(bool Value) override { ConnectionRef()->SetJumperLink(Value); }
    bool S_Get_CableScreen() override { return ConnectionRef()->CableScreen(); }
    void S_Set_CableScreen(bool Value) override { ConnectionRef()->SetCableScreen(Value); }
    KvnPtr<kvn::IKvnConnectionTexts> S_Get_Texts() override;
    KvnPtr<kvn::IKvnLayer> S_Get_Layer() override
    {
        return TKvnLayer::GetOleWrapper(ConnectionRef()->Lay(), OwnerDocumentRef(), Application(),
                                        OwnerDrawingRef());
    }
    void S_Set_Layer(const KvnPtr<kvn::IKvnLayer>& Value) override;
    QString S_Get_PinName() override;
    void S_Set_PinName(const QString& Value) override;
    void S_InitTexts(const KvnPtr<kvn::IKvnDrawing>& Drawing) override;
    void S_Delete() override;
    bool S_Get_WithReference() override;
    void S_Set_WithReference(bool Value) override;
    KvnPtr<kvn::IKvnReference> S_Get_Reference() override;
    bool S_IsSamePin(const KvnPtr<kvn::IKvnSymbol>& Symbol, std::int32_t ConnectionIndex,
                     std::int32_t Options) override;
    bool S_IsConnectionPair(const KvnPtr<kvn::IKvnConnection>& Connection) override;
    bool S_IsMetaPin(std::int32_t Options) override
    {
        return ConnectionRef()->IsMetaPin((Options & 1) != 0, (Options & 2) != 0);
    }
    KvnPtr<kvn::IKvnSymbol> S_Get_Symbol() override;

protected:
    srv::IKvnJoinPoint& View() override;
    bool IsPlainName(const QString& AInterface) const override
    {
        return AInterface == QLatin1String("IKvnJoinPoint") ||
               AInterface == QLatin1String("IKvnStatusPoint");
    }
    bool IsPlainId(const KvnGuid& AIid) const override
    {
        return AIid == kvn::IKvnJoinPoint::IID || AIid == kvn::IKvnStatusPoint::IID;
    }

private:
    TMainObject* Owner() const;
    TConnectionLink& Link();
    std::unique_ptr<TKvnConnectionPointView> FView;
    std::unique_ptr<TConnectionLink> FLink;
    std::uint32_t FOwner = 0;
};

// The four pin texts of a connection; made for a connection without them it answers nil.
class TKvnConnectionTexts final : public TKvnWrapper<srv::IKvnConnectionTexts> {
public:
    TKvnConnectionTexts(TConnection* AConnection, TDocWindow* ADocument, TDrawing* ADrawing,
                        KvnPtr<IKvnApplication> AApplication);

    String ClassName() const override { return QStringLiteral("TKvnConnectionTexts"); }
    KvnPtr<kvn::IKvnText> S_Get_PinNameText() override { return PinText(tt_PinName); }
    KvnPtr<kvn::IKvnText> S_Get_PinFunctionText() override { return PinText(tt_PinFunction); }
    KvnPtr<kvn::IKvnText> S_Get_PinLabelText() override { return PinText(tt_PinLabel); }
    KvnPtr<kvn::IKvnText> S_Get_PinDescriptionText() override { return PinText(tt_PinDescription); }

private:
    KvnPtr<kvn::IKvnText> PinText(Integer ATextType);
};

// The pins of AOwner (a placed symbol or a figure), read afresh on every call.
template <class TSrv> class TKvnConnectionsT : public TKvnCollection<TSrv> {
public:
    using TKvnCollection<TSrv>::TKvnCollection;

    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}
    KvnPtr<kvn::IKvnConnection> S_Get_Item(std::int32_t Index) override;
    std::int32_t S_Get_Count() override
    {
        TConnections* List = ConnectionsOf(this->KvnObject());
        return List ? List->Count() : 0;
    }
    KvnPtr<IUnknownK> S_Get__NewEnum() override { return this->NewEnum(); }

protected:
    std::int32_t CollectionCount() override { return S_Get_Count(); }
    KvnPtr<IUnknownK> CollectionItem(std::int32_t AIndex) override
    {
        return KvnPtr<IUnknownK>(S_Get_Item(AIndex));
    }
};

// Read-only: the pins of a placed symbol.
class TKvnConnections final : public TKvnConnectionsT<srv::IKvnConnections> {
public:
    using TKvnConnectionsT::TKvnConnectionsT;
    String ClassName() const override { return QStringLiteral("TKvnConnections"); }
};

// The pins of a figure (library type, page, selection area); pins are added to the figure.
class TKvnLibTypeConnections final : public TKvnConnectionsT<srv::IKvnLibTypeConnections> {
public:
    using TKvnConnectionsT::TKvnConnectionsT;
    String ClassName() const override { return QStringLiteral("TKvnLibTypeConnections"); }
    KvnPtr<kvn::IKvnConnection> S_Add(std::int32_t X, std::int32_t Y, std::int32_t Z) override;
};

// The factories "TKvnConnection" (object a pin, no parent list), "TKvnConnections" (object a
// placed symbol) and "TKvnLibTypeConnections" (object a figure).
void RegisterConnectionWrappers();

} // namespace kvn
