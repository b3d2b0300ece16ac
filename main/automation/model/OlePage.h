#pragma once
// Pages as automation objects: a page of a project (or a virtual page that owns a project
// document of its own), the pages of a project, a page's reference rulers and its sheet setup.
// Symbols, library types, drawings and designations come from the wrapper factories of their
// classes.

#include "automation/AutomationServices.h"
#include "automation/model/OleFigure.h"
#include "libraries/automation/abi/OlePageServer.h"

#include <QByteArray>
#include <QSize>

#include <memory>

class TBasePageRef;
class TDocPage;
class TDocWindow;
class TDrawing;
class TPageReference;

namespace kvn {

class TKvnPage final : public TKvnFigureT<srv::IKvnPage2> {
public:
    TKvnPage(TDocPage* APage, TDocWindow* AOwnerDocument, TDrawing* AOwnerDrawing,
             KvnPtr<IKvnApplication> AApplication);
    ~TKvnPage() override;

    // A new wrapper each call; without a window, the first document window showing the drawing.
    static KvnPtr<kvn::IKvnPage> GetOleWrapper(TDocPage* APage, TDocWindow* AOwnerDocument,
                                               TDrawing* AOwnerDrawing,
                                               KvnPtr<IKvnApplication> AApplication);
    // A free-standing schematic page: no number, grid 2500, text corner -1, scale 1.
    static TDocPage* CreateNewKvnObject();
    // A page in a project document of its own (no window, no file), owned by the wrapper.
    static KvnPtr<kvn::IKvnPage> CreateVirtualPage(KvnPtr<IKvnApplication> AApplication);
    // The first document window whose project is ADrawing; nullptr when none shows it.
    static TDocWindow* WindowOfDrawing(const TDrawing* ADrawing);

    String ClassName() const override { return QStringLiteral("TKvnPage"); }
    TDocPage* PageRef() const;
    bool IsVirtualPage() const { return bool(FVirtualDrawing); }
    // The whole sheet drawn into an image of that many pixels, as a device context would get it.
    QImage DrawToImage(const QSize& ASize);

    KvnPtr<IKvnApplication2> Application2() override
    {
        return AutomationApplication().Query<IKvnApplication2>();
    }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    IUnknownK* DefaultInterface() override;
    bool SupportsInterface(const QString& AName) const override;
    QStringList InterfaceNames() const override;
    bool LateCall(const QString& AInterface, const QString& AMember, const QVariantList& AIn,
                  QVariantList& AOut) override;

    // IKvnFigure: a page's title is also what IApp.SetPageTitle set, which stays in the page's
    // title format 1 (the project-options plug-in's overview page relies on that place).
    QString S_Get_Title() override;
    void S_Set_Title(const QString& Value) override;

    // IKvnPage
    KvnPtr<kvn::IKvnSymbols> S_Get_Symbols() override;
    QString S_Get_PageNumber() override;
    void S_Set_PageNumber(const QString& Value) override;
    KvnPtr<kvn::IKvnPageSetup> S_Get_PageSetup() override;
    KvnPtr<kvn::IKvnSymbol> S_Get_PageHeader() override { return S_Get_PageHeaders(0); }
    void S_Set_PageHeader(const KvnPtr<kvn::IKvnSymbol>& Value) override
    {
        S_Set_PageHeaders(0, Value);
    }
    bool S_SetPageHeaderByName(const QString& Name) override
    {
        return S_SetPageHeaderByNameAt(0, Name);
    }
    bool S_Get_IsEmpty() override;
    std::int32_t S_Get_PageType() override;
    void S_Set_PageType(std::int32_t Value) override;
    std::int32_t S_Get_PageFunction() override;
    void S_Set_PageFunction(std::int32_t Value) override;
    TKvnPoint3D S_Get_Origo() override;
    void S_SetOrigo(std::int32_t X, std::int32_t Y, std::int32_t Z) override;
    std::int32_t S_Get_PageIndex() override;
    void S_Set_PageIndex(std::int32_t Value) override;
    void S_CreateJoins() override;
    void S_JoinParkedLines() override;
    void S_JoinConnectionsToCrossingLines() override;
    KvnPtr<kvn::IKvnSymbol> S_PlaceSymbol(std::int32_t X, std::int32_t Y, std::int32_t Z,
                                          const QString& FileName) override;
    KvnPtr<kvn::IKvnPageReference> S_Get_PageReference() override;
    float S_Get_Scale() override;
    void S_Set_Scale(float Value) override;
    KvnPtr<kvn::IKvnPage> S_Get_MasterPage() override;
    std::int32_t S_Get_TextCorner() override;
    void S_Set_TextCorner(std::int32_t Value) override;
    // No device contexts or window handles here: "DrawToImage" by name instead.
    void S_DrawToDC(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override;
    void S_DrawToWindow(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t) override;
    KvnPtr<kvn::IKvnExternalObjects> S_Get_ExternalObjects() override;
    TKvnRect S_PageRect(std::int32_t Options) override;
    QString S_Get_LocalUserData(std::int32_t Index) override;
    void S_Set_LocalUserData(std::int32_t Index, const QString& Value) override;
    std::int32_t S_Get_LocalUserDataCount() override;
    void S_Delete() override;
    void S_Print() override;
    void S_MoveToIndex(std::int32_t NewIndex) override { S_Set_PageIndex(NewIndex); }
    KvnPtr<kvn::IKvnSymbols> S_Get_SymbolsWithVirtuals() override;
    bool S_InsertSubDrawing(const KvnPtr<kvn::IKvnSubDrawing>& SubDrawing, std::int32_t GroupNo,
                            std::int32_t X, std::int32_t Y, std::int32_t Z,
                            const KvnPtr<kvn::IKvnLayer>& Layer, std::int32_t Flags) override;
    void S_SetPageHeaderLibType(const KvnPtr<kvn::IKvnLibType>& LibType) override
    {
        SetHeaderLibType(0, LibType);
    }
    KvnPtr<IUnknownK> S_Get_ReservedObject() override { return {}; }
    void S_OffsetMove(std::int32_t X, std::int32_t Y, std::int32_t Z) override;
    QString S_Get_LocationRefID() override { return S_Get_RefID(1); }
    void S_Set_LocationRefID(const QString& Value) override;
    QString S_Get_FunctionRefID() override { return S_Get_RefID(0); }
    void S_Set_FunctionRefID(const QString& Value) override;
    bool S_UpdateFromDatabase(std::int32_t Options) override;

    // IKvnPage2
    std::int32_t S_Get_ReservedValue() override { NotImplemented(); }
    void S_ReservedCall(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t) override
    {
        NotImplemented();
    }
    KvnPtr<kvn::IKvnDrawing> S_Get_Drawing() override;
    QVariant S_ReservedQuery(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t) override
    {
        NotImplemented();
    }
    KvnPtr<kvn::IKvnApplication2> S_Get_Application() override { return Application2(); }
    bool S_Get_ReservedFlag() override { NotImplemented(); }
    void S_SetPageHeaderLibTypeAt(std::int32_t Index,
                                  const KvnPtr<kvn::IKvnLibType>& LibType) override;
    KvnPtr<kvn::IKvnSymbol> S_Get_PageHeaders(std::int32_t Index) override;
    void S_Set_PageHeaders(std::int32_t Index, const KvnPtr<kvn::IKvnSymbol>& Symbol) override;
    bool S_SetPageHeaderByNameAt(std::int32_t Index, const QString& Name) override;
    std::int32_t S_Get_PageHeaderCount() override;

    // IKvnPage4 (a part of the wrapper: its PlaceSymbol has another result type)
    QString S_Get_RefID(std::int32_t Aspect);
    void S_Set_RefID(std::int32_t Aspect, const QString& Value);
    std::int32_t HighlightedObjectsCount(std::int32_t Kind, std::int32_t Exclude);
    void UpdatePageReference(bool AWholeDrawing);

protected:
    void* FindInterface(const KvnGuid& AIid) override;

private:
    class TPart;
    friend class TPart;
    TDocPage& Page() const;
    TDrawing& Drawing() const;
    // The window, or an automation error naming the member that needs it.
    TDocWindow& Window(const char* AMember) const;
    void SetHeaderLibType(std::int32_t AIndex, const KvnPtr<kvn::IKvnLibType>& ALibType);
    void SetAspectRefID(std::int32_t AAspect, const QString& AValue);
    KvnPtr<IUnknownK> Wrap(const char* AClassName, void* AObject);

    std::unique_ptr<TPart> FPart;
    // A virtual page's project document (it holds the page).
    std::unique_ptr<TDrawing> FVirtualDrawing;
    // A page this wrapper took out of its project: freed with the wrapper.
    std::unique_ptr<TDocPage> FDetachedPage;
};

class TKvnPages final : public TKvnCollection<srv::IKvnPages2> {
public:
    TKvnPages(TDrawing* ADrawing, TDocWindow* AOwnerDocument, KvnPtr<IKvnApplication> AApplication);
    static KvnPtr<kvn::IKvnPages> GetOleWrapper(TDrawing* ADrawing, TDocWindow* AOwnerDocument,
                                                KvnPtr<IKvnApplication> AApplication);

    String ClassName() const override { return QStringLiteral("TKvnPages"); }
    std::uint32_t Handle() const override;
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;
    KvnPtr<IKvnApplication2> Application2() override
    {
        return Application().Query<IKvnApplication2>();
    }

    KvnPtr<kvn::IKvnPage> S_Get_Item(std::int32_t Index) override;
    std::int32_t S_Get_Count() override;
    KvnPtr<IUnknownK> S_Get__NewEnum() override { return NewEnum(); }
    KvnPtr<kvn::IKvnPage> S_Add(std::int32_t PageFunction, const QString& TemplateFile) override;
    KvnPtr<kvn::IKvnPage> S_Insert(std::int32_t Index, std::int32_t PageFunction,
                                   const QString& TemplateFile) override;
    void S_DeletePages(std::int32_t FromIndex, std::int32_t ToIndex) override;
    void S_ReservedCall(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override
    {
        NotImplemented();
    }
    void S_ReservedCall2(std::int32_t, std::int32_t, std::int32_t) override { NotImplemented(); }
    KvnPtr<kvn::IKvnApplication2> S_Get_Application() override { return Application2(); }
    bool S_Get_ReservedFlag() override { NotImplemented(); }

protected:
    std::int32_t CollectionCount() override { return S_Get_Count(); }
    KvnPtr<IUnknownK> CollectionItem(std::int32_t AIndex) override
    {
        return KvnPtr<IUnknownK>(S_Get_Item(AIndex));
    }

private:
    TDrawing& Drawing() const;
    TDocWindow& Window(const char* AMember) const;
    KvnPtr<kvn::IKvnPage> PageAt(std::int32_t AIndex);
    KvnPtr<kvn::IKvnPage> InsertNew(int APosition, int ACopyIndex, std::int32_t APageFunction,
                                    const QString& ATemplateFile, bool ASuffixAdd,
                                    std::int32_t AResultIndex);
};

// The pair of reference rulers of a page; the rulers are wrapped anew at each call.
class TKvnPageReference final : public TKvnWrapper<srv::IKvnPageReference> {
public:
    explicit TKvnPageReference(TPageReference* APageReference);
    String ClassName() const override { return QStringLiteral("TKvnPageReference"); }
    TPageReference& PageReferenceRef() const;

    KvnPtr<kvn::IKvnBasePageRef> S_Get_XRef() override;
    KvnPtr<kvn::IKvnBasePageRef> S_Get_YRef() override;
    std::int32_t S_Get_MainRef() override;
    void S_Set_MainRef(std::int32_t Value) override;
};

class TKvnBasePageRef final : public TKvnWrapper<srv::IKvnBasePageRef> {
public:
    explicit TKvnBasePageRef(TBasePageRef* ARuler);
    String ClassName() const override { return QStringLiteral("TKvnBasePageRef"); }
    TBasePageRef& BasePageRefRef() const;
    KvnPtr<IKvnApplication2> Application2() override
    {
        return AutomationApplication().Query<IKvnApplication2>();
    }

    bool S_Get_Active() override;
    void S_Set_Active(bool Value) override;
    QString S_Get_FirstRef() override;
    void S_Set_FirstRef(const QString& Value) override;
    std::int32_t S_Get_RefPosition() override;
    void S_Set_RefPosition(std::int32_t Value) override;
    TKvnPoint S_Get_Position() override;
    void S_Set_Position(std::int32_t X, std::int32_t Y) override;
};

// The sheet of a page: orientation, size name, width and height.
class TKvnPageSetup final : public TKvnWrapper<srv::IKvnPageSetup> {
public:
    explicit TKvnPageSetup(TDocPage* APage);
    String ClassName() const override { return QStringLiteral("TKvnPageSetup"); }

    std::int32_t S_Get_Orientation() override;
    void S_Set_Orientation(std::int32_t Value) override;
    QString S_Get_SizeName() override;
    void S_Set_SizeName(const QString& Value) override;
    std::int32_t S_Get_Width() override;
    void S_Set_Width(std::int32_t Value) override;
    std::int32_t S_Get_Height() override;
    void S_Set_Height(std::int32_t Value) override;

private:
    TDocPage& Page() const;
    // "U1|width,height,left,bottom,right,top": the user size of the page as it stands.
    void SetUserSizeName();
};

// The factories of pages, page collections, virtual pages and page references.
void RegisterPageWrappers();

} // namespace kvn
