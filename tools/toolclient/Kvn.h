#pragma once
// The facade tool programs and plug-ins drive the running program through: the one-call
// operations of TKvnOle, a connection with a version check, a current facade per thread, and
// composite operations on pages, symbols, pins and the program's list builders. In process over
// the interfaces the program hands a plug-in, or over the bus. Reads over a whole project go as
// pipelined runs of calls (a window costs about one round trip), never one wait per object.

#include "plugins/base/KvnOle.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"
#include "libraries/automation/abi/OleApplicationProxy.h"

#include <QRect>

class QWidget;

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TStringList;
class TStrings;
class TIntList;

enum class TKvnOutputStatus {
    osInput,
    osOutput,
    osNone,
    osUninitialized
};

struct TKvnListsInit {
    bool TermListInitialized = false;
    bool CableListInitialized = false;
    bool ConnListInitialized = false;
};

// The four texts of a symbol, and of a pin (name, function text, label, description).
struct TKvnSymText {
    String Name, TypeText, Article, FunctionText;
};
struct TKvnPinText {
    String Name, FunctionText, Label, Description;
};

// A symbol of the project: its page and handle.
struct TKvnSymbolRef {
    int Page = -1;
    int32_t Handle = 0;
};

// Page number and function of one page, as the page cache holds them.
struct TKvnPageInfo {
    String Number;
    int Type = -1;
    int Function = 0;
};

inline constexpr int KvnPageFunctionDivider = 13;
inline constexpr int KvnSymbolTypeTerminal = 11;
// Calls of one kind sent unanswered at most in a bulk read.
inline constexpr int KvnBulkWindow = 500;

// How a facade reaches the running program: over the session bus, or over the program's
// private socket (no bus daemon in between, for a worker's bulk reads).
enum class TKvnRoute {
    Bus,
    PrivateSocket
};

// Whether a program version is below the minimum: major before the first ".", the digits after
// it joined as minor. A version that does not convert counts as too old.
bool KvnVersionTooOld(const String& AHostVersion, const String& AMinVersion);

class TKvn : public TKvnOle {
public:
    // In process: over the interfaces the program gave (kept counted).
    TKvn(kvn::IApp* app, kvn::IKvnApplication* application);
    // Over the bus: that program's Application object. No version check.
    explicit TKvn(const kvn::bus::TKvnBusObject& application);
    // Over the bus to the running program of the tool command line; raises ETools (texts 5023 to
    // 5025) when it does not take the connection, ETools 5021 when it is older than
    // AMinKvnVersion (empty: no check). The old server object is the same "/App".
    TKvn(const String& AMinKvnVersion, bool AOldServer);
    // The same over ARoute.
    TKvn(const String& AMinKvnVersion, bool AOldServer, TKvnRoute ARoute);
    // The same to the program whose Application object was found already.
    TKvn(const kvn::bus::TKvnBusObject& application, const String& AMinKvnVersion);
    ~TKvn();

    kvn::IKvnApplication* ApplicationIntf() const { return FApplication.Get(); }
    // Over the bus: the Application object; null in process.
    const kvn::bus::IKvnApplicationProxy* ApplicationBus() const
    {
        return FBusApplication ? &*FBusApplication : nullptr;
    }
    void SetOleApplication(kvn::IKvnApplication* application);
    // The active document's drawing; null without a project or over the bus.
    kvn::KvnPtr<kvn::IKvnDrawing> ActiveDrawing() const;

    // True when the program is older than AMinKvnVersion (reads its version).
    bool CheckKvnVersionToOld(const String& AMinKvnVersion);
    const String& KvnVersion() const { return FKvnVersion; }

    // The program's document of the project the old interface works on, and of a handle: in
    // process (null over the bus or when none has it).
    kvn::KvnPtr<kvn::IKvnDocument> GetActiveOleProject();
    kvn::KvnPtr<kvn::IKvnDocument> GetProjectFromHandle(int AHandle);
    // The same over the bus (nil in process or when none has it).
    // The active project's document and its drawing over the bus. The last ones found are
    // checked by their handle in the same run that asks for the active project's: one wait
    // while the project stays.
    kvn::bus::TKvnBusObject GetActiveOleProjectBus();
    kvn::bus::TKvnBusObject GetActiveDrawingBus();
    kvn::bus::TKvnBusObject GetProjectFromHandleBus(int AHandle);

    // The active project held for a run: while a hold lives, the object-model steps take the
    // document found when it began without asking the program again. Check asks once more, sent
    // with the calls and read at the next check or once answered, so a step costs no wait for
    // it; a change of the active project since raises. A plan never draws into a project that
    // became active meanwhile, nor into one other than AProject (0: any).
    class TActiveDocumentHold {
    public:
        TActiveDocumentHold(TKvn& AKvn, int32_t AProject);
        ~TActiveDocumentHold();
        TActiveDocumentHold(const TActiveDocumentHold&) = delete;
        TActiveDocumentHold& operator=(const TActiveDocumentHold&) = delete;
        // Raises "The active project changed" when the check sent last found another project;
        // sends the next one.
        void Check();

    private:
        TKvn& FKvn;
        int32_t FProject;
    };

    // A page header file picked in the program's symbol-library menu, or empty. A lock of the
    // program's user interface held for this tool (ALockUIIsOn) is lifted meanwhile; the menu
    // runs as long as the user needs. Afterwards AParentForm is centred, raised and activated.
    String SelectPageheaderDlg(QWidget* AParentForm, const String& APath, bool ALockUIIsOn);

    // Projects and application data.
    String GetProjectTitle();
    String GetProjectName();
    using TKvnOle::GetProjectName;
    using TKvnOle::GetProjectTitle;
    std::unique_ptr<TStringList> GetApplicationData();
    void SetApplicationData(const TStrings* AStrings, bool AddToExisting);
    using TKvnOle::ApplicationDataReadSection;
    using TKvnOle::GetApplicationData;
    using TKvnOle::SetApplicationData;
    bool ApplicationDataReadSection(int PageNo, const String& ASection, TStringList& AData);

    // Pages. Numbers, types and functions come from a page cache read in one pipelined run;
    // every page-changing call of this facade drops it (DropPageCache for changes made
    // elsewhere).
    void NewPage(int PageNo);
    void SetPageFunction(int APageNo, int AFunction);
    void RemovePage(int APageNo);
    bool CopyPage(int SrcProjectNo, int DstProjectNo, int SrcPageNo, int DstPageNo);
    bool CopyEmptyPage(int SrcProjectNo, int DstProjectNo, int SrcPageNo, int DstPageNo);
    bool SetPageNumber(int PageNo, const String& ANumber);
    void SetPageType(int APageNo, int AType);
    int32_t OpenProject(const String& AFilename);
    void CloseProject(int ProjectNo, bool SavedCheck);
    void DropPageCache() { FPages.reset(); }
    const std::vector<TKvnPageInfo>& Pages();

    String GetPageNumber(int pageIndex);
    using TKvnOle::GetPageNumber;
    // The number, with " (chapter)" when another page has the same number: the number of the
    // nearest divider page at or before it.
    String GetPageNumberAndChapter(int APageNo);
    std::unique_ptr<TStringList> GetPageNumbers();
    std::unique_ptr<TStringList> GetPageNumbers(std::unique_ptr<TIntList>& ADividerPageList);
    std::unique_ptr<TStringList> GetPageNumbersInChapter(const String& AChapter);
    int GetPageFunction(int pageIndex);
    int GetPageType(int APageIndex);
    // None when the page or group has no list; page -1 with group -1 is the loaded sub drawing.
    std::unique_ptr<TStringList> GetPageTagData(int pageIndex, int group);
    std::unique_ptr<TStringList> GetPageTagNames(int pageIndex, int group);
    using TKvnOle::GetPageTagData;
    using TKvnOle::GetPageTagNames;
    void PlaceRect(int APage, int ALayer, int AY, const QRect& ARect);
    // Header AHeaderIndex of a page of ADoc (in process): the library type of the file, none for
    // an empty name; headers above 0 only on pages that have several.
    void SetPageHeader(kvn::IKvnDocument* ADoc, int APage, int AHeaderIndex,
                       const String& AFilename);
    // The file of that header's library type; empty when there is none or anything fails.
    String GetPageHeaderFilename(kvn::IKvnDocument* ADoc, int APage, int AHeaderIndex);

    // Symbols. CreateSymbol places a temporary symbol on page 0 at the next free temporary
    // position.
    int32_t CreateSymbol(const String& AFilename);
    // CreateSymbol of each file, in one run.
    std::vector<int32_t> CreateSymbols(const std::vector<String>& AFilenames);
    int32_t PlaceDynamicSymbol(const String& AFilename, int APageNo, int AX, int AY, int AZ,
                               int ALayer, int ARepeatCount);
    using TKvnOle::PlaceDynamicSymbol;
    int32_t CopySymbol(int ASrcProject, int ADstProject, int ASrcPage, int AHandle);
    using TKvnOle::CopySymbol;
    // CopySymbol of each, in one run: the new handles (0 where the program made none).
    struct TSymbolCopy {
        int SrcProject = 0;
        int DstProject = 0;
        int SrcPage = -1;
        int32_t Handle = 0;
    };
    std::vector<int32_t> CopySymbols(const std::vector<TSymbolCopy>& ACopies);
    QRect GetSymbolBox(int PageNo, int SymbolHandle);
    using TKvnOle::GetSymbolBox;
    QRect CalcRawSymbolBox(int APage, int ASymbol);
    int GetSymbolType(int PageNo, int SymbolHandle);
    using TKvnOle::GetSymbolType;
    // The second symbol type through the object model; "Oleproject<>Active project" when the
    // project the old interface works on is not the active one.
    int GetSymbolType2(int APage, int ASymbolHandle);
    TKvnSymText GetSymbolTexts(int APage, int AHandle);
    using TKvnOle::GetSymbolText;
    String GetSymbolName(int AHandle) { return GetSymbolName(-1, AHandle); }
    String GetSymbolName(int APage, int AHandle);
    String GetSymbolFunctionText(int APage, int AHandle);
    String GetSymbolArticleText(int APage, int AHandle);
    void SetSymbolName(int APage, int AHandle, const String& ANameText);
    void SetSymbolFunctionText(int APage, int AHandle, const String& AFunctionText);
    void SetSymbolArticleText(int APage, int AHandle, const String& AArticleText);
    std::unique_ptr<TStringList> GetSymbolDataFields(int APage, int ASymbolHandle);
    using TKvnOle::GetSymbolDataFields;
    String GetSymbolFilename(int APage, int AHandle);
    // The first symbol of the project (pages and symbols in order) with that file name, else 0.
    int32_t GetSymbolHandleFromFilename(const String& AFilename);
    void CopySymbolTexts(int ASourceSym, int ADestSym);
    // The symbol-type codes of components.
    static bool IsComponentSymbolType(int ASymbolType);
    // Name, the pins listed (a terminal's first, otherwise all but the last) and the file.
    String GetSymbolInfo(int AHandle);
    void SetSymbolWithReference(kvn::IKvnDocument* ADoc, int APage, int ASymbolHandle,
                                bool AWithReference);
    bool GetSymbolWithReference(kvn::IKvnDocument* ADoc, int APage, int ASymbolHandle);
    // The with-reference display of those symbols (handle, flag) of the project the old interface
    // works on: over the bus the symbols looked up in one run, their flags read in a second and
    // those that differ set in a third. A symbol already showing as asked is not set again (each
    // set renews the references of the symbol's whole page).
    void SetSymbolsWithReference(const std::vector<std::pair<int32_t, bool>>& AFlags);
    // The display flags of the symbol's name text in the active project (in process); 0, and
    // nothing set, when a link of the chain is missing.
    void SetSymbolRefDesOptions(int APage, int ASymbolHandle, int AFlags);
    int GetSymbolRefDesOptions(int APage, int ASymbolHandle);

    // Pins.
    TKvnPinText GetConnectionTexts(int APage, int ASymbolHandle, int AConnIndex);
    String GetSymbolConnectionName(int PageNo, int SymbolHandle, int ConnectionIndex);
    String GetSymConnName(int ASymHandle, int AConnIndex)
    {
        return GetSymbolConnectionName(-1, ASymHandle, AConnIndex);
    }
    void SetSymConnName(int ASymHandle, int AConnIndex, const String& AName);
    bool IsTermConnectionExternal(int APage, int ATermSymbol, int ConnIndex);
    TKvnOutputStatus GetTerminalConnectionIOStatus(int ATermSymbol, int AConnIndex);

    // Bulk reads: one pipelined run each (windows of KvnBulkWindow calls).
    std::vector<int32_t> GetSymbolHandles(int APage);
    // Every symbol of the project, page by page: the counts in one run, the handles in another.
    std::vector<TKvnSymbolRef> GetAllSymbolHandles();
    std::vector<TKvnSymText> GetSymbolTexts(const std::vector<TKvnSymbolRef>& ASymbols);
    // Every symbol of the project with its four texts: over the bus the texts of one window of
    // handles travel with the next window of handles.
    std::vector<TKvnSymText> GetAllSymbolTexts(std::vector<TKvnSymbolRef>& ASymbols);
    std::vector<TKvnSymText> GetSymbolTexts(int APage, const std::vector<int32_t>& AHandles);
    std::vector<int> GetSymbolTypes(int APage, const std::vector<int32_t>& AHandles);
    std::vector<int> GetSymbolConnectionCounts(int APage, const std::vector<int32_t>& AHandles);
    // (symbol, pin index) pairs.
    std::vector<TKvnPinText> GetConnectionTexts(int APage,
                                                const std::vector<std::pair<int32_t, int>>& APins);
    std::vector<int> GetConnectionIOStatus(int APage,
                                           const std::vector<std::pair<int32_t, int>>& APins);

    // ACount calls of the old interface, call k being AMember(k) with the arguments AArgs(k),
    // and their out-values (out-arguments, then the result) in call order: over the bus in
    // windows of AWindow calls (a window costs about one wait), in process each by its name
    // (CallByName), or ADirect(k) when one is given.
    std::vector<QVariantList> BulkCalls(int ACount, const std::function<const char*(int)>& AMember,
                                        const std::function<QVariantList(int)>& AArgs,
                                        const std::function<QVariantList(int)>& ADirect = {},
                                        int AWindow = KvnBulkWindow);

    // The program's list builders: one terminal, one cable and one connection list, which this
    // process keeps track of.
    void CreateTermList();
    void CreateTermListEx(int Options);
    void FreeTermList();
    bool CreateCableList(int SortIndex, int Lay, const String& StartPage, const String& EndPage,
                         int Options);
    void FreeCableList();
    void CreateConnList(int ListType, int ALayer);
    void FreeConnList();
    static TKvnListsInit KvnListsInitialized();

    // Designation display texts through the program's global object (over the bus; made on
    // first use). The current facade registers them as TRefDes's formatter.
    String FormatRefDes(const TRefDesFormatRequest& ARequest);
    std::vector<String> FormatRefDes(const std::vector<TRefDesFormatRequest>& ARequests);

    int TempSymPosX() const { return FTempSymPosX; }
    int TempSymPosY() const { return FTempSymPosY; }

private:
    void StartTempPositions();
    void AdvanceTempPosition(int AStep);
    // ACount calls sent over the bus as AMember of the old interface with the arguments AArgs(k),
    // their out-values read by ARead; in process ADirect(k) makes each call.
    template <class T, class FArgs, class FRead, class FDirect>
    std::vector<T> Bulk(int ACount, const char* AMember, FArgs&& AArgs, FRead&& ARead,
                        FDirect&& ADirect);

    int FTempSymPosX = -100000;
    int FTempSymPosY = -100000;
    String FKvnVersion;
    bool FConnected = false;
    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
    std::optional<kvn::bus::IKvnApplicationProxy> FBusApplication;
    struct TActiveDocumentBus {
        int32_t Handle = -1;
        kvn::bus::TKvnBusObject Document, Drawing;
    };
    std::optional<TActiveDocumentBus> FActiveDocument;
    const TActiveDocumentBus* ActiveDocumentBus();
    int FActiveDocumentHolds = 0;
    // The active project's handle asked for by the last check of a hold, not read yet.
    std::optional<kvn::bus::TBusPending<int32_t>> FActiveCheck;
    void ReadActiveCheck(int32_t AProject);
    void SendActiveCheck();
    std::optional<std::vector<TKvnPageInfo>> FPages;
    std::optional<kvn::bus::IKvnGlobal2Proxy> FGlobal;
    const kvn::bus::IKvnGlobal2Proxy& GlobalObject();
};

// The facade bound to the calling thread. The application's thread may have none (null); any
// other thread without a binding raises "No automation facade in this thread".
TKvn* GlobalKvn();
// Makes one (over the bus, with the version check) when the thread has none.
void CreateGlobalKvn(const String& AMinKvnVersion);
// Frees the current facade and makes AKvn (owned from now on; may be null) current.
void SetGlobalKvn(TKvn* AKvn);

// A facade of a worker thread on the thread's own bus connection, bound to the thread for the
// binding's life; the thread's earlier facade is bound again afterwards. The connection of the
// application's thread (its window tokens, the lock, its subscriptions) is never taken over.
class TThreadKvnBinding {
public:
    // A new facade over the program's private socket with the version check (empty: none): a
    // worker's calls do not queue behind the bus daemon's routing of every other client.
    explicit TThreadKvnBinding(const String& AMinKvnVersion);
    // That facade, owned from now on.
    explicit TThreadKvnBinding(std::unique_ptr<TKvn> AKvn);
    ~TThreadKvnBinding();
    TThreadKvnBinding(const TThreadKvnBinding&) = delete;
    TThreadKvnBinding& operator=(const TThreadKvnBinding&) = delete;
    TKvn& Kvn() const { return *FKvn; }

private:
    std::unique_ptr<TKvn> FKvn;
    TKvn* FOuter = nullptr;
};
