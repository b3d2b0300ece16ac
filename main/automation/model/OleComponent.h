#pragma once
// The electrical identity of symbols as automation objects: the component (reached through one
// of its symbols, since components have no id of their own), the component name, object
// reference ids, the name text with its designations and the reference beside a symbol or pin.

#include "automation/model/OleText.h"
#include "libraries/automation/abi/OleSymbolServer.h"
#include "model/ComponentCharacteristics.h"

#include <memory>

class TNameText;
class TObjectLink;
class TObjectRefID;
class TObjLink;
class TReference;

namespace kvn {

// AAnchor: a symbol of the component; the component is found through it on every call.
class TKvnComponent final : public TKvnWrapper<srv::IKvnComponent> {
public:
    using TKvnWrapper::TKvnWrapper;
    String ClassName() const override { return QStringLiteral("TKvnComponent"); }
    bool Deleted() override { return !KvnObject(); }
    void SetDeleted(bool) override {}
    KvnPtr<kvn::IKvnComponentSymbols> S_Get_Symbols() override;
    KvnPtr<kvn::IKvnComponentName> S_Get_Name() override;
};

// The name of a symbol's component (owner a symbol) or of a component (owner one of its
// symbols, AOfComponent): read afresh on every call, so it follows renames.
class TKvnComponentName final : public TKvnWrapper<srv::IKvnComponentName> {
public:
    TKvnComponentName(TMainObject* AOwner, bool AOfComponent, TDocWindow* ADocument,
                      TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication);
    String ClassName() const override { return QStringLiteral("TKvnComponentName"); }
    // No model object of its own.
    std::uint32_t Handle() const override { return 0; }
    bool IsSameObject(const KvnPtr<IDispatchK>& AOther) override;
    bool Deleted() override { return false; }
    // Takes a component name wrapper: it receives this name.
    void SetDeleted(bool) override { NotAllowedOnThisClass(); }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    KvnPtr<kvn::IKvnObjectRefID> S_Get_ObjectRefID() override;
    QString S_Get_ComponentName() override;
    void S_Set_ComponentName(const QString& Value) override;
    QString S_Get_FullName() override;
    QVariant S_Get_ReservedValue() override
    {
        NotImplemented();
        return {};
    }
    QString S_Get_FullName2() override;
    // The name this wrapper reads (AKeep holds a symbol's view of it); nil when there is none.
    IElComponentName* Name(IElComponentCharacteristicsPtr& AKeep) const;

private:
    bool FOfComponent = false;
};

class TKvnObjectRefID final : public TKvnWrapper<srv::IKvnObjectRefID> {
public:
    using TKvnWrapper::TKvnWrapper;
    String ClassName() const override { return QStringLiteral("TKvnObjectRefID"); }
    TObjectRefID* RefIDRef() const;
    bool IsSameObject(const KvnPtr<IDispatchK>& AOther) override;
    bool Deleted() override { return !KvnObject(); }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;
    KvnPtr<kvn::IKvnReferenceDesignation> S_Get_ReferenceDesignation(std::int32_t Aspect) override;
    QVariant S_ReservedQuery(std::int32_t) override
    {
        NotImplemented();
        return {};
    }
};

class TKvnNameText final : public TKvnTextT<srv::IKvnNameText3> {
public:
    using TKvnTextT::TKvnTextT;
    String ClassName() const override { return QStringLiteral("TKvnNameText"); }
    TNameText* NameTextRef() const;
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    QString S_Get_FunctionID() override;
    void S_Set_FunctionID(const QString& Value) override;
    QString S_Get_LocationID() override;
    void S_Set_LocationID(const QString& Value) override;
    std::int32_t S_Get_RefDesOptions() override;
    void S_Set_RefDesOptions(std::int32_t Value) override;
    QVariant S_Get_ReservedValue() override
    {
        NotImplemented();
        return {};
    }
    QString S_Get_ReferenceDesignation(std::int32_t Aspect) override;
    void S_SetReferenceDesignation(std::int32_t Aspect, const QString& Value) override;
    KvnPtr<kvn::IKvnObjectRefID> S_Get_ObjectRefID() override;

private:
    void SetAspect(TAspectKind AAspect, const QString& AValue);
};

// AParent: the symbol or pin beside which the reference stands.
class TKvnReference final : public TKvnWrapper<srv::IKvnReference> {
public:
    TKvnReference(TReference* AReference, TMainObject* AParent, TDocWindow* ADocument,
                  TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication);
    ~TKvnReference() override;
    String ClassName() const override { return QStringLiteral("TKvnReference"); }
    TReference* ReferenceRef() const;
    bool Deleted() override { return !KvnObject(); }
    void SetDeleted(bool) override {}
    std::int32_t Status() override { return 0; }

    KvnPtr<kvn::IKvnText> S_Get_Text() override;
    QString S_Get_PreText() override;
    void S_Set_PreText(const QString& Value) override;
    TKvnPoint3D S_Get_Position() override;
    void S_Set_Position(const TKvnPoint3D& Value) override;
    QString S_Get_RefText() override;
    bool S_Get_ShowAllRef() override;
    void S_Set_ShowAllRef(bool Value) override;
    bool S_Get_InColumn() override;
    void S_Set_InColumn(bool Value) override;

private:
    TMainObject* Parent() const;
    // The link loaded from the parent; E_NOTIMPL for a parent that is neither symbol nor pin.
    TObjLink& LoadLink();
    void StoreLink();
    std::uint32_t FParentRef = 0;
    std::unique_ptr<TObjLink> FLink;
};

// "TKvnComponent", "TKvnComponentName" (object a symbol), "TKvnObjectRefID", "TKvnNameText"
// (object the name text) and "TKvnReference" (object the symbol or pin that has it).
void RegisterComponentWrappers();

} // namespace kvn
