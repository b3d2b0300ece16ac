#pragma once
// The evaluated lists of a project as automation objects: the entry object that builds lists
// and writes list files, one list (it owns its list handler) and one row of it (it holds its
// list, so a released list never leaves a row dangling).

#include "automation/model/OleMisc.h"
#include "libraries/automation/abi/OlePageServer.h"

#include <memory>

class TConnMaster;
class TListHandler;

namespace kvn {

// The list kinds; the same numbers choose the kind of a list file.
enum TKvnListKind : std::uint32_t {
    lk_Index = 1,
    lk_Part = 2,
    lk_Comp = 3,
    lk_Term = 4,
    lk_Cable = 5,
    lk_PLC = 6,
    lk_Net = 7,
    lk_Conns = 8
};

// The cable list's master from a filter ("SORTINDEX=3;LISTONE=Y;FR=1;TO=4;LA=1,2;
// SortWithinSymbol=Y", upper-cased as a whole first); empty: the defaults.
std::unique_ptr<TConnMaster> CableMasterFromFilter(const QString& AFilter);

class TKvnList final : public TKvnWrapper<srv::IKvnList2> {
public:
    TKvnList(std::unique_ptr<TListHandler> AHandler, std::uint32_t AListType, TDocWindow* ADocument,
             TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication);
    ~TKvnList() override;

    String ClassName() const override { return QStringLiteral("TKvnList"); }
    TListHandler* ListHandler() const { return FHandler.get(); }
    std::uint32_t ListType() const { return FListType; }
    std::uint32_t Handle() const override;
    bool IsSameObject(const KvnPtr<IDispatchK>& AOther) override;

    // The window is going: the handler (which refers to it) goes first, the rows with it.
    void WindowClosing(const TDocWindow& AWindow);

    std::int32_t S_Get_ListType() override { return std::int32_t(FListType); }
    std::int32_t S_Get_Count() override;
    KvnPtr<kvn::IKvnListConnData> S_Get_Item(std::int32_t Index) override;
    void S_ReservedCall(std::int32_t, std::int32_t) override { NotImplemented(); }
    KvnPtr<kvn::IKvnApplication2> S_Get_Application() override
    {
        return Application().Query<IKvnApplication2>();
    }

private:
    std::unique_ptr<TListHandler> FHandler;
    std::uint32_t FListType;
    const TDocWindow* FWindow;
};

class TKvnListConnData final : public TKvnWrapper<srv::IKvnListConnData> {
public:
    TKvnListConnData(TMainObject* ARow, TKvnList& AList);

    String ClassName() const override { return QStringLiteral("TKvnListConnData"); }

    void S_GetDataSymbol(std::int32_t DataType, std::int32_t, KvnPtr<kvn::IKvnSymbol>& Symbol,
                         std::int32_t& ConnectionIndex) override;
    KvnPtr<kvn::IKvnLine> S_GetDataLine(std::int32_t DataType, std::int32_t) override;
    std::int32_t S_GetDataPoint(std::int32_t DataType, std::int32_t) override;

private:
    // The row's net point for DataType (nullptr when it has none); E_NOTIMPL for kinds whose
    // rows have no net points.
    TMainObject* NetPoint(std::int32_t ADataType, bool ForSymbol);
    KvnPtr<IUnknownK> Wrap(const char* AClassName, TMainObject* AObject);

    TKvnList& FList;
    // Counted: the list (and the handler that holds the rows) lives as long as its rows.
    KvnPtr<IUnknownK> FListHold;
};

class TKvnLists final : public TKvnWrapper<srv::IKvnLists, srv::IKvnLists2> {
public:
    TKvnLists(TDocWindow* ADocument, TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication);

    String ClassName() const override { return QStringLiteral("TKvnLists"); }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    KvnPtr<kvn::IKvnList> S_CableList(const QString& Filter) override;
    KvnPtr<kvn::IKvnList> S_TerminalList(const QString& Filter) override;
    KvnPtr<kvn::IKvnList> S_PartList(const QString& Filter) override;
    KvnPtr<kvn::IKvnList> S_ComponentList(const QString& Filter) override;
    void S_WriteListFile(const QString& FileName, std::int32_t ListType,
                         const QString& SetupFile) override;
    QVariant S_ReservedCall(std::int32_t) override { NotImplemented(); }
    void S_UpdateLists(std::int32_t PageFunction) override;

    KvnPtr<kvn::IKvnList> ConnectionList();

private:
    TDocWindow& Window() const;
    KvnPtr<kvn::IKvnList> Made(std::unique_ptr<TListHandler> AHandler, std::uint32_t AKind);
};

// The factory of the lists object ("TKvnLists", the object is the project document).
void RegisterListWrappers();

} // namespace kvn
