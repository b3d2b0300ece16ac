#pragma once
// The client wrapper a plug-in or tool program drives the main program through: over the IApp
// the host hands a plug-in (in process), or over the bus to the running program
// (ConnectKvnComServer). The one-call operations are generated (KvnOleCalls.h); the list
// operations marshal string and integer lists; the designation operations go through the
// object model. A failing call raises kvn::EOleException with the server's text and source.

#include "IntList.h"
#include "RefDes.h"

#include "libraries/automation/abi/KvnOleSvProxy.h"
#include "libraries/automation/abi/KvnOleSvSafe.h"
#include "platform/rtl/Exceptions.h"

#include "plugins/base/KvnOleCalls.h"

#include <QVariant>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class TStringList;
class TStrings;

namespace kvn {
struct IKvnDrawing;
}

// A list value that is not an array where one was expected.
MRL_DECLARE_EXCEPTION(EVariantError, Exception)

class TKvnOle : public TKvnOleCalls<TKvnOle> {
public:
    // In process: over the interface the host gave (kept counted).
    explicit TKvnOle(kvn::IApp* app);
    // Over the bus: the running program of the tool command line's settings (ConnectKvnComServer).
    TKvnOle();
    // Over the bus: that program's Application object.
    explicit TKvnOle(const kvn::bus::TKvnBusObject& application);
    ~TKvnOle();
    TKvnOle(const TKvnOle&) = delete;
    TKvnOle& operator=(const TKvnOle&) = delete;

    bool InProcess() const { return bool(FOleInterface); }
    kvn::IApp* OleInterface() const { return FOleInterface.Ptr().Get(); }

    // Runs f with the connection's IApp (the in-process wrapper or the bus proxy).
    template <class F> decltype(auto) Call(F&& f) const
    {
        if (FBus)
            return f(*FBus);
        return f(FOleInterface);
    }

    // ACount calls of one kind, their results in call order. Over the bus they are pipelined:
    // ASend(proxy, k) sends call k with one of the IApp proxy's Send_ members, and a window of
    // calls costs about one round trip. In process ACall(app, k) makes each call at once. A
    // failed call raises its EOleException where its answer is read.
    template <class T, class FSend, class FCall>
    std::vector<T> Batch(int ACount, FSend&& ASend, FCall&& ACall) const
    {
        std::vector<T> Results;
        Results.reserve(size_t(std::max(0, ACount)));
        if (FBus)
            kvn::bus::Pipeline<T>(
                ACount, [&](int K) { return ASend(*FBus, K); },
                [&](int, T AResult) { Results.push_back(std::move(AResult)); });
        else
            for (int K = 0; K < ACount; ++K)
                Results.push_back(ACall(FOleInterface, K));
        return Results;
    }

    // The old-interface member named AMember with its in-arguments, answered as the bus answers
    // it: the out-values in order, the result last. In process through the late binding generated
    // from the same description as the bus's tables, so a member either path knows the other
    // knows too. An unknown member or a wrong argument raises EOleException.
    QVariantList CallByName(const QString& AMember, const QVariantList& AIn) const;
    // The same call sent without waiting (over the bus only).
    kvn::bus::TBusPendingCall SendByName(const QString& AMember, const QVariantList& AIn) const;
    // Over the bus: the calls sent after this stop running once one of AMembers answers false
    // (each later one answers an error), until it is called with no members; nothing waited for.
    void StopRunAtFalse(const QStringList& AMembers) const;

    // String lists out: a new list in the caller's variable (the caller owns it).
    void GetProjectData(std::unique_ptr<TStringList>& Defs, std::unique_ptr<TStringList>& Data);
    void SetProjectData(const TStrings* Data);
    void GetApplicationData(std::unique_ptr<TStringList>& Data);
    void SetApplicationData(const TStrings* Data);
    bool ApplicationDataReadSection(int32_t PageNo, const String& ASection,
                                    std::unique_ptr<TStringList>& Data);
    bool ApplicationDataWriteSection(int32_t PageNo, const String& ASection, const TStrings* Data);
    bool GetPageData(int32_t PageNo, std::unique_ptr<TStringList>& Defs,
                     std::unique_ptr<TStringList>& Data);
    bool SetPageData(int32_t PageNo, const TStrings* Data);
    // True whenever the call returns.
    bool GetPageUsedDataFields(int32_t AType, int32_t PageNo, std::unique_ptr<TStringList>& Fields);
    bool SetPageTagData(int32_t PageNo, int32_t AGroupNo, const TStrings* AList);
    // The list only on True; null otherwise.
    bool GetPageTagData(int32_t PageNo, int32_t AGroupNo, std::unique_ptr<TStringList>& AList);
    bool GetPageTagNames(int32_t PageNo, int32_t AGroupNo, std::unique_ptr<TStringList>& AList);
    bool GetPageTemplateNames(int32_t PageNo, std::unique_ptr<TStringList>& AList);
    void GetPageHeaders(std::unique_ptr<TStringList>& Headers);
    void GetSymbolFileNames(std::unique_ptr<TStringList>& FileNames);
    bool GetSymbolDataFields(int32_t APageNo, int32_t ASymbolHandle,
                             std::unique_ptr<TStringList>& Fields,
                             std::unique_ptr<TStringList>& Data);
    // True when the call returned, False when anything raised.
    bool SetSymbolDataFields(int32_t APageNo, int32_t ASymbolHandle, const TStrings* Data);

    // Integer lists.
    int32_t PlacePolyLine(int32_t APageNo, int32_t ALayer, const TIntList* AList);
    int32_t PlaceDynamicSymbol(const String& ASymbolFilename, int32_t APageNo, int32_t AX,
                               int32_t AY, int32_t AZ, int32_t ALayer, const TIntList* AList);
    int32_t PlaceDynamicCable(int32_t APageNo, int32_t ALayer, int32_t Direction,
                              const TIntList* AList);
    bool SetSymbolConnectionpolygon(int32_t APageNo, int32_t ASymbolHandle, int32_t AConnIndex,
                                    int32_t AShape, int32_t ABorderColor, int32_t AFillColor,
                                    const TIntList* ACoors, int32_t AOptions);
    void GetNetList(int32_t NetIndex, std::unique_ptr<TIntList>& AList);
    bool GetNetListExt(int32_t NetIndex, int32_t Flags, std::unique_ptr<TIntList>& AList);
    bool GetConnList(int32_t ConnIndex, int32_t Flags, std::unique_ptr<TIntList>& AList);
    void GetTermList(int32_t ListIndex, std::unique_ptr<TIntList>& AList);
    void GetCableList(int32_t ListIndex, std::unique_ptr<TIntList>& AList);
    void GetDynCableList(int32_t ListIndex, std::unique_ptr<TIntList>& AList);
    void GetAreas(int32_t APageNo, int32_t ALayer, int32_t APenIndex, int32_t AMode,
                  std::unique_ptr<TIntList>& AList);
    void GetSelection(int32_t AType, std::unique_ptr<TIntList>& AList);
    // Filled only from an array.
    void NameGetSymbolHandles(int32_t APageType, int32_t AObjectType, const String& AName,
                              std::unique_ptr<TIntList>& Handles);
    // Made only on True and an array; otherwise the variable is left as it was.
    bool GetSymbolStates(int32_t PageNo, int32_t SymbolHandle, std::unique_ptr<TIntList>& States);
    QVariant Reserved(int32_t first, int32_t second);

    // First with an empty file name, then with the file; False when either call raised.
    bool PlaceHeader(int32_t APageNo, const String& HeaderFilename);

    // Designations through the object model (in process).
    void SetReferenceID(kvn::IKvnDrawing* ADrawing, int32_t ASymbolHandle, const TRefDes& ARefID);
    void SetPageReferenceID(kvn::IKvnDrawing* ADrawing, int32_t APageIndex, const TRefDes& ARefID);
    TRefDes GetReferenceID(kvn::IKvnDrawing* ADrawing, int32_t ASymbolHandle);
    using TKvnOleCalls<TKvnOle>::SetReferenceID;
    using TKvnOleCalls<TKvnOle>::GetReferenceID;

protected:
    // The bus proxy of the old interface; null in process.
    const kvn::bus::IAppProxy* BusApp() const { return FBus ? &*FBus : nullptr; }

private:
    kvn::safe::IApp_T<kvn::IApp> FOleInterface;
    std::optional<kvn::bus::IAppProxy> FBus;
};

// The list as the array a list operation sends (bounds 0..Count-1; empty for none).
QVariant StringListToVariant(const TStrings* list);
QVariant IntListToVariant(const TIntList* list);
// The elements of an array value from its low to its high bound; EVariantError for a value that
// is not an array.
QVariantList VariantArrayItems(const QVariant& value);
