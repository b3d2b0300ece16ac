#pragma once
// Placed symbols as automation objects, the symbol list of a page or selection area (where new
// symbols are placed), the symbols of a component and their enumerator.

#include "automation/model/OleStatusObject.h"
#include "libraries/automation/abi/OleSymbolServer.h"

#include <memory>
#include <vector>

class TDocPage;
class TFigurObject;
class TGdrSymbol;
class TSymbolLink;
class TSymbols;

namespace kvn {

class TKvnSymbol final : public TKvnStatusPointT<srv::IKvnSymbol4> {
public:
    // AParent: the figure whose symbol list holds the symbol; nil for wrappers of the selection,
    // of a component and of the enumerator, which cannot delete it.
    TKvnSymbol(TGdrSymbol* ASymbol, TDocWindow* ADocument, TDrawing* ADrawing,
               KvnPtr<IKvnApplication> AApplication, TFigurObject* AParent);
    ~TKvnSymbol() override;
    // A new wrapper each call; nil for no symbol.
    static KvnPtr<kvn::IKvnSymbol> GetOleWrapper(TGdrSymbol* ASymbol, TFigurObject* AParent,
                                                 TDrawing* ADrawing, TDocWindow* ADocument);

    String ClassName() const override { return QStringLiteral("TKvnSymbol"); }
    TGdrSymbol* SymbolRef() const { return ModelObjectAs<TGdrSymbol>(*this); }
    TObject* GetOwnerList() override;
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    // Moves the pins along.
    void S_Set_Position(const TKvnPoint3D& Value) override;
    void S_MoveTo(const TKvnPoint3D& Position, const KvnPtr<kvn::IKvnPage>& Page,
                  bool& Success) override;
    void S_Rotate(std::int32_t Angle, const TKvnPoint3D& Center) override;
    void S_Scale(float Factor, const TKvnPoint3D& Reference) override;
    std::int32_t S_Get_State() override;
    void S_Set_State(std::int32_t Value) override;

    KvnPtr<kvn::IKvnLibType> S_Get_LibType() override;
    bool S_Get_VMirrored() override;
    void S_Set_VMirrored(bool Value) override;
    bool S_Get_HMirrored() override;
    void S_Set_HMirrored(bool Value) override;
    KvnPtr<kvn::IKvnSymbolTexts> S_Get_SymbolTexts() override;
    KvnPtr<kvn::IKvnPage> S_Get_Page() override;
    KvnPtr<kvn::IKvnLayer> S_Get_Layer() override;
    void S_Set_Layer(const KvnPtr<kvn::IKvnLayer>& Value) override;
    QString S_Get_Name() override;
    void S_Set_Name(const QString& Value) override;
    void S_GetRect(std::int32_t Flags, TKvnRect& Rect) override;
    KvnPtr<kvn::IKvnConnections> S_Get_Connections() override;
    std::int32_t S_Get_Direction() override;
    void S_Set_Direction(std::int32_t Value) override;
    double S_Get_ScaleFactor() override;
    void S_Set_ScaleFactor(double Value) override;
    void S_Explode(const KvnPtr<IDispatchK>& Figure) override;
    std::int32_t S_Get_SymbolType1() override;
    void S_Set_SymbolType1(std::int32_t Value) override;
    std::int32_t S_Get_SymbolType2() override;
    void S_Set_SymbolType2(std::int32_t Value) override;
    void S_SetApplicationData(const QString& Section, const QString& Key,
                              const QString& Value) override;
    QString S_GetApplicationData(const QString& Section, const QString& Key,
                                 const QString& Default) override;
    KvnPtr<kvn::IKvnDatafields> S_Get_Datafields() override;
    void S_Delete() override;
    std::int32_t S_Get_ObjectType() override;
    std::int32_t S_Get_MainGroupIndex() override;
    void S_Set_MainGroupIndex(std::int32_t Value) override;
    std::int32_t S_Get_SubGroupIndex() override;
    void S_SetTerminalPositionNumber(std::int32_t Value) override;
    KvnPtr<kvn::IKvnReference> S_Get_Reference() override;
    bool S_Get_WithReference() override;
    void S_Set_WithReference(bool Value) override;
    bool S_UpdateFromDatabase() override;

    QString S_Get_DatafieldText(std::int32_t Index) override;
    // Accepted and ignored.
    void S_Set_DatafieldText(std::int32_t, const QString&) override {}
    std::int32_t S_Get_DatafieldCount() override;

    bool S_Get_TermSamePotentialOnBothSides() override;
    bool S_Get_IsTerminal() override;
    void S_Set_IsTerminal(bool Value) override;
    bool S_IsSameComponent(const KvnPtr<kvn::IKvnSymbol>& Other, std::int32_t Options) override;
    QVariant S_ReservedQuery3(std::int32_t) override
    {
        NotImplemented();
        return {};
    }
    std::int32_t S_Get_LayerNumber() override;
    void S_Set_LayerNumber(std::int32_t Value) override;
    bool S_Get_IsElectrical() override;
    void S_Set_IsElectrical(bool Value) override;
    bool S_Get_IsMechanical() override;
    void S_Set_IsMechanical(bool Value) override;
    bool S_Get_IncludeInMechanicalLoad() override;
    void S_Set_IncludeInMechanicalLoad(bool Value) override;
    bool S_Get_IsProtected() override;
    void S_Set_IsProtected(bool Value) override;
    bool S_IsSamePin(std::int32_t Index, const KvnPtr<kvn::IKvnSymbol>& Other,
                     std::int32_t OtherIndex, std::int32_t Options) override;
    bool S_IsConnectionPair(std::int32_t Index1, std::int32_t Index2) override;
    bool S_HasSameNameAs(const KvnPtr<kvn::IKvnSymbol>& Other) override;
    bool S_IsMetaconnected(std::int32_t Index, const KvnPtr<kvn::IKvnSymbol>& Other,
                           std::int32_t OtherIndex, std::int32_t) override;
    void S_Set_Quantity(double Value) override;

    KvnPtr<kvn::IKvnComponent> S_Get_Component() override;
    KvnPtr<kvn::IKvnComponentName> S_Get_ComponentName() override;
    QVariant S_Get_ReservedValue() override
    {
        NotImplemented();
        return {};
    }
    void S_CreateObjectRefID() override;

private:
    QString ShowAvailableString();
    TFigurObject* ParentFigure() const;
    TSymbols* ParentList() const;
    TDocPage* SymbolPage() const;
    // The reference settings as the symbol data dialog reads them.
    TSymbolLink& Link();
    std::uint32_t FParentRef = 0;
    std::unique_ptr<TSymbolLink> FLink;
};

class TKvnSymbols final : public TKvnCollection<srv::IKvnSymbols, srv::IKvnSymbolsEnumerable> {
public:
    // The list of AParent (a page or a selection area), not owned.
    TKvnSymbols(TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
                KvnPtr<IKvnApplication> AApplication);
    ~TKvnSymbols() override;
    static KvnPtr<kvn::IKvnSymbols> GetOleWrapper(TFigurObject* AParent, TDocWindow* ADocument,
                                                  TDrawing* ADrawing);
    // A list of its own: the figure's symbols, then the virtual symbols the figure makes for
    // the call (contact figures and the like), which the collection owns and frees; the figure's
    // own symbols stay the figure's. No page behind it, so nothing can be added.
    static KvnPtr<kvn::IKvnSymbols> WithVirtuals(TFigurObject* AFigure, TDocWindow* ADocument,
                                                 TDrawing* ADrawing);

    String ClassName() const override { return QStringLiteral("TKvnSymbols"); }
    std::uint32_t Handle() const override;
    std::int32_t Status() override { return 0; }
    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}

    KvnPtr<kvn::IKvnSymbol> S_Add(const KvnPtr<kvn::IKvnLibType>& LibType) override;
    KvnPtr<kvn::IKvnSymbol> S_Get_Item(std::int32_t Index) override;
    std::int32_t S_Get_Count() override;
    KvnPtr<IUnknownK> S_Get__NewEnum() override { return NewEnum(); }
    KvnPtr<kvn::IKvnSymbolsEnumerator> S_GetEnumerator() override
    {
        NotImplemented();
        return {};
    }

protected:
    std::int32_t CollectionCount() override { return S_Get_Count(); }
    KvnPtr<IUnknownK> CollectionItem(std::int32_t AIndex) override
    {
        return KvnPtr<IUnknownK>(S_Get_Item(AIndex));
    }

private:
    TFigurObject* Parent() const;
    // The list; nil for a figure without one.
    TSymbols* List() const;
    std::uint32_t FParentRef = 0;
    // A list of WithVirtuals: the ids of the figure's symbols (one deleted since is not reached
    // through a stale pointer), then the virtual ones, owned.
    std::vector<std::uint32_t> FBorrowed;
    std::unique_ptr<TSymbols> FVirtuals;
};

// The symbols of one component, read through its live list.
class TKvnComponentSymbols final
    : public TKvnWrapper<srv::IKvnComponentSymbols, srv::IKvnSymbolsEnumerable> {
public:
    TKvnComponentSymbols(TMainObject* AComponent, TDocWindow* ADocument, TDrawing* ADrawing,
                         KvnPtr<IKvnApplication> AApplication);

    String ClassName() const override { return QStringLiteral("TKvnComponentSymbols"); }
    // The IKvnBase members answer neutral values.
    std::uint32_t Handle() const override { return 0; }
    bool ExecuteByName(const String&, const QVariant&, QVariant& AResult) override
    {
        AResult = QVariant();
        return false;
    }
    bool IsSameObject(const KvnPtr<IDispatchK>&) override { return false; }
    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}
    std::int32_t Status() override { return 0; }
    KvnPtr<IKvnApplication2> Application2() override { return {}; }

    std::int32_t S_Get_Count() override;
    KvnPtr<kvn::IKvnSymbol> S_Get_Item(std::int32_t Index) override;
    KvnPtr<kvn::IKvnSymbolsEnumerator> S_GetEnumerator() override;
    QVariant S_Get_ReservedValue() override
    {
        NotImplemented();
        return {};
    }

private:
    std::vector<TGdrSymbol*> Symbols() const;
};

// One symbol at a time over a component's symbols; the symbols it hands out carry the
// component collection's drawing and window.
class TKvnSymbolsEnumerator final : public TKvnWrapper<srv::IKvnSymbolsEnumerator> {
public:
    TKvnSymbolsEnumerator(TMainObject* AComponent, TDocWindow* ADocument, TDrawing* ADrawing,
                          KvnPtr<IKvnApplication> AApplication);

    String ClassName() const override { return QStringLiteral("TKvnSymbolsEnumerator"); }
    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}

    // One at a time: any other count is refused.
    void S_Next(std::uint32_t Celt, QVariant& Elt, std::uint32_t& Fetched) override;
    void S_Skip(std::uint32_t Celt) override;
    void S_Reset() override { NotImplemented(); }
    KvnPtr<IEnumVARIANT> S_Clone() override
    {
        NotImplemented();
        return {};
    }
    bool S_MoveNext() override;
    KvnPtr<kvn::IKvnSymbol> S_Get_Current() override;

private:
    TGdrSymbol* At(std::size_t AIndex) const;
    std::size_t FNext = 0; // the element after the current one
};

// The wrapper factories of symbols ("TKvnSymbol": no parent list; "TKvnPageSymbol": the page's
// list is the parent), of symbol lists ("TKvnSymbols", object a page or selection area) and of
// the component collections ("TKvnComponentSymbols", object a component).
void RegisterSymbolWrappers();

} // namespace kvn
