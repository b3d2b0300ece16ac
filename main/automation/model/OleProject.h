#pragma once
// The open projects as automation objects: a document per document window (the one wrapper the
// window keeps and hands out again), the collection of open documents, the selection state of a
// window and a selection area, and the filter strings that select lines or symbols by handle.

#include "automation/model/OleFigure.h"
#include "libraries/automation/abi/OleProjectServer.h"

#include <vector>

class TDocPage;
class TDocWindow;
class TGdrLine;
class TGdrSymbol;
class TMainForm;

namespace kvn {

// What a filter string names: lines or symbols of one page, in the string's order.
struct TOleSelectFilter {
    std::vector<TGdrLine*> Lines;
    std::vector<TGdrSymbol*> Symbols;
};

// "line.handle in (h1, h2)" or "symbol.handle in (...)" (any case, blanks around the handles);
// empty: no filter. Each handle must be a line (symbol) of APage.
TOleSelectFilter ParseSelectFilter(const QString& AFilter, const TDocPage& APage);

class TKvnDocument final : public TKvnWrapper<srv::IKvnEventSource> {
public:
    TKvnDocument(TDocWindow* AWindow, KvnPtr<IKvnApplication> AApplication);
    // The window's document: the one it keeps, made on the first request.
    static KvnPtr<kvn::IKvnDocument> GetOleWrapper(KvnPtr<IKvnApplication> AApplication,
                                                   TDocWindow* AWindow);

    String ClassName() const override { return QStringLiteral("TKvnDocument"); }
    // The window; "Corresponding Kvn object is NIL" once it closed.
    TDocWindow& DocWindowRef() const;
    std::uint32_t Handle() const override;
    bool IsSameObject(const KvnPtr<IDispatchK>& AOther) override;
    KvnPtr<IKvnApplication2> Application2() override { return {}; }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    IUnknownK* DefaultInterface() override;
    bool SupportsInterface(const QString& AName) const override;
    QStringList InterfaceNames() const override;
    bool LateCall(const QString& AInterface, const QString& AMember, const QVariantList& AIn,
                  QVariantList& AOut) override;

    // The document events' connection point: a sink is kept; nothing raises them.
    std::uint32_t S_Advise(const KvnPtr<IDispatchK>& Sink) override;
    void S_Unadvise(std::uint32_t Cookie) override;

protected:
    void* FindInterface(const KvnGuid& AIid) override;

private:
    class TPart;
    friend class TPart;
    std::unique_ptr<TPart> FPart;
    TSingleSink FEvents;
};

// Selects on APage of ADocument's window what AFilter names (the area from std::int32_t's
// maximum to its minimum: no area) or what lies in the box on ALayer (-1: every layer), and
// leaves the selection as the editor does after an area find.
void SelectByFilter(TKvnDocument& ADocument, const T3DLongPoint& ALow, const T3DLongPoint& AHigh,
                    TDocPage* APage, std::int32_t ALayer, const QString& AFilter);

class TKvnDocuments final : public TKvnCollection<srv::IKvnDocuments> {
public:
    explicit TKvnDocuments(KvnPtr<IKvnApplication> AApplication);
    static KvnPtr<kvn::IKvnDocuments> GetOleWrapper(TMainForm* AMainForm,
                                                    KvnPtr<IKvnApplication> AApplication);

    String ClassName() const override { return QStringLiteral("TKvnDocuments"); }
    std::uint32_t Handle() const override;
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    KvnPtr<kvn::IKvnDocument> S_Add(const QString& Template, const QString& NewFileName) override;
    KvnPtr<kvn::IKvnDocument> S_Item(std::int32_t Index) override;
    std::int32_t S_Get_Count() override;
    KvnPtr<IUnknownK> S_Get__NewEnum() override { return NewEnum(); }
    KvnPtr<kvn::IKvnDocument> S_Open(const QString& FileName) override;

protected:
    std::int32_t CollectionCount() override { return S_Get_Count(); }
    KvnPtr<IUnknownK> CollectionItem(std::int32_t AIndex) override
    {
        return KvnPtr<IUnknownK>(S_Item(AIndex));
    }

private:
    KvnPtr<kvn::IKvnDocument> Opened(TDocWindow* AWindow);
    // Open with the code page settings of AFlags for this open; they are restored afterwards.
    KvnPtr<kvn::IKvnDocument> OpenWithCodePage(const String& AFileName, int ACodePage,
                                               bool AFromProject, int AFlags);
};

class TKvnSelectStatus final : public TKvnWrapper<srv::IKvnSelectStatus, srv::IKvnEventSource> {
public:
    TKvnSelectStatus(TDocWindow* AWindow, KvnPtr<IKvnApplication> AApplication);

    String ClassName() const override { return QStringLiteral("TKvnSelectStatus"); }
    KvnPtr<kvn::IKvnSelectionArea> S_Get_CurArea() override;
    KvnPtr<kvn::IKvnSymbol> S_Get_CurSymbol() override;
    KvnPtr<kvn::IKvnLine> S_Get_CurLine() override;
    KvnPtr<kvn::IKvnText> S_Get_CurText() override;
    KvnPtr<kvn::IKvnArc> S_Get_CurArc() override;
    KvnPtr<kvn::IKvnConnection> S_Get_CurConnection() override;
    void S_MoveSelection(std::int32_t DX, std::int32_t DY, std::int32_t DZ,
                         const KvnPtr<kvn::IKvnLayer>& Layer,
                         const KvnPtr<kvn::IKvnPage>& Page) override;
    void S_Clear() override;
    std::uint32_t S_Advise(const KvnPtr<IDispatchK>& Sink) override
    {
        return FEvents.Advise(Sink, this);
    }
    void S_Unadvise(std::uint32_t Cookie) override { FEvents.Unadvise(Cookie, this); }

private:
    TDocWindow& Window() const;
    KvnPtr<IUnknownK> Current(const char* AClassName, TMainObject* AObject);
    TSingleSink FEvents;
};

class TKvnSelectionArea final : public TKvnFigureT<srv::IKvnSelectionArea> {
public:
    using TKvnFigureT::TKvnFigureT;
    String ClassName() const override { return QStringLiteral("TKvnSelectionArea"); }
    KvnPtr<kvn::IKvnSymbols> S_Get_Symbols() override;
    bool S_Get_IsEmpty() override;
};

} // namespace kvn
