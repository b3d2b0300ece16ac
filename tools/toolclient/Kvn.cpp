/*
 * Drives the drawing program for the tools, through in-process interfaces or through bus proxies;
 * many methods pick the route at run time. Calls on many items go through Bulk, BulkCalls or
 * Windowed, which send a window of requests before reading its answers and return results in
 * request order. Page data is cached until a method here that changes pages, or opens or closes a
 * project, drops it; the active bus document is cached apart and confirmed by handle unless a hold
 * is in force. The current facade is kept per thread, while the flags for the program's lists are
 * shared by the whole process.
 */
#include "tools/toolclient/Kvn.h"

#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/WithReferenceSteps.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "libraries/automation/client/KvnClient.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/IntList.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <climits>

namespace {

// Counts the facades whose connecting constructor ran to its end. It is atomic because facades are
// made and destroyed in several threads.
std::atomic<int> GLiveConnections{0};
// The program keeps one list of each kind for all clients of this process.
TKvnListsInit GLists;

// SetGlobalKvn deletes the facade it replaces here, so a pointer set that way is owned by the
// thread. During a TThreadKvnBinding the pointer is only borrowed: the facade belongs to the
// binding.
thread_local TKvn* GCurrent = nullptr;
// Frees the thread's facade when the thread ends.
struct TCurrentKeeper {
    ~TCurrentKeeper() { SetGlobalKvn(nullptr); }
};
// A thread_local object may be constructed only when its thread first uses it, and its destructor
// runs only if it was constructed. That is why the functions that set or hand out GCurrent mention
// it with a void cast.
thread_local TCurrentKeeper GKeeper;

bool TestMode()
{
    // Read once for the process; a static local is initialised by one thread while the others
    // wait.
    static const bool On = IsCmdSwitch(QStringLiteral("TEST"));
    return On;
}

// The hourglass while a facade connects in the main thread.
class TWaitCursor {
public:
    // FOn stays false in a console tool, where the instance is no QApplication, and in worker
    // threads, since cursors belong to the GUI thread. With no application object the first test
    // fails, so thread() is not reached on null.
    TWaitCursor()
        : FOn(qobject_cast<QApplication*>(QCoreApplication::instance()) &&
              QThread::currentThread() == QCoreApplication::instance()->thread())
    {
        if (FOn) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Lets the cursor show before the blocking calls that follow. Other pending events run
            // here too, so handlers of the tool can be entered while the facade is still under
            // construction.
            QCoreApplication::processEvents();
        }
    }
    ~TWaitCursor()
    {
        // Qt stacks override cursors, so the restore must match exactly one earlier set.
        if (FOn)
            QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and take away one set by other code.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool FOn;
};

// Digits only; false when there are none.
bool DigitsValue(const String& AText, qint64& AValue)
{
    // Digits are joined across whatever stands between them: "5b" gives 5 and "1 SP2" gives 12.
    // Text without a digit, or with more digits than 64 bits hold, makes the conversion fail and
    // the answer false.
    String Digits;
    for (const QChar C : AText)
        if (C.isDigit())
            Digits += C;
    bool Ok = false;
    AValue = Digits.toLongLong(&Ok);
    return Ok;
}

// Splits at the first dot: "20.5" gives 20 and 5, "20" gives 20 and 0. Further dots are dropped
// with the other non-digits, so "20.5.1" gives the minor number 51. A dot with no digit on one
// side, as in "20.", is a failure.
bool SplitVersion(const String& AText, qint64& AMajor, qint64& AMinor)
{
    const qsizetype Dot = AText.indexOf(u'.');
    if (Dot < 0) {
        AMinor = 0;
        return DigitsValue(AText, AMajor);
    }
    return DigitsValue(AText.left(Dot), AMajor) && DigitsValue(AText.mid(Dot + 1), AMinor);
}

// The program's refusal as the user reads it: the three lines, a blank line and the cause.
ETools NoContact(const String& ACause)
{
    return ETools(GetToolString(5023) + u'\r' + GetToolString(5024) + u'\r' + GetToolString(5025) +
                  u'\r' + u'\r' + ACause);
}

// The route PrivateSocket becomes a peer connection; another route goes over the bus. Failures
// leave here as ETools, so the constructors that call this need no wording of their own.
kvn::bus::TKvnBusObject ConnectedApplication(TKvnRoute ARoute)
{
    try {
        return kvn::client::ConnectKvnComServer(ToolArguments(), GetProgramDir(),
                                                ARoute == TKvnRoute::PrivateSocket
                                                    ? kvn::client::TConnection::Peer
                                                    : kvn::client::TConnection::Bus);
    } catch (const ETools&) {
        // Such an error already carries text for the user; this handler stands first so that the
        // next one does not wrap it again.
        throw;
    } catch (const Exception& E) {
        // No program to reach is told as the refused connection is.
        throw NoContact(E.Message());
    }
}

// ACount calls in windows of KvnBulkWindow: a window is sent whole, then its answers are read,
// so that a window costs one wait. A failed call raises where its answer is read.
template <class T, class FSend>
void Windowed(int ACount, FSend&& ASend, std::vector<T>& AResults, int AWindow = KvnBulkWindow)
{
    // With five calls and a window of two, calls 0 and 1 are sent and read, then 2 and 3, then 4.
    // Answers are appended, so the caller passes an empty vector if index K is to match call K.
    // When Result raises, the later calls of that window have already been sent and may still take
    // effect in the program.
    std::vector<kvn::bus::TBusPending<T>> Open;
    // A window of zero or less would never advance the loop, so it counts as one.
    const int Window = std::max(1, AWindow);
    for (int Start = 0; Start < ACount; Start += Window) {
        const int End = std::min(ACount, Start + Window);
        Open.clear();
        for (int K = Start; K < End; ++K)
            Open.push_back(ASend(K));
        for (const kvn::bus::TBusPending<T>& Call : Open)
            AResults.push_back(Call.Result());
    }
}

} // namespace

// Compares the parts as numbers, not as text: host "20.10" against minimum "20.9" is new enough
// because 10 is not below 9. An empty minimum or a version that cannot be read answers true, so
// doubt counts as too old.
bool KvnVersionTooOld(const String& AHostVersion, const String& AMinVersion)
{
    if (AMinVersion.isEmpty())
        return true;
    qint64 HostMajor = 0, HostMinor = 0, MinMajor = 0, MinMinor = 0;
    if (!SplitVersion(AHostVersion, HostMajor, HostMinor) ||
        !SplitVersion(AMinVersion, MinMajor, MinMinor))
        return true;
    return HostMajor < MinMajor || (HostMajor == MinMajor && HostMinor < MinMinor);
}

// A type not listed, negative ones included, answers false. GetSymbolType2 folds types above 33
// into 65535, so 34 can match only a type obtained another way, such as by GetSymbolType.
bool TKvn::IsComponentSymbolType(int ASymbolType)
{
    switch (ASymbolType) {
    case 0:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 16:
    case 22:
    case 23:
    case 24:
    case 25:
    case 29:
    case 33:
    case 34:
        return true;
    default:
        return false;
    }
}

// Wraps interfaces the caller already has. FConnected is not set here, so such a facade is not
// counted and its destructor sends nothing to the program.
TKvn::TKvn(kvn::IApp* app, kvn::IKvnApplication* application)
    : TKvnOle(app), FApplication(application)
{
    StartTempPositions();
}

// Wraps an application object already reached over the bus; the connecting constructors build on
// this one and add the checks and the count.
TKvn::TKvn(const kvn::bus::TKvnBusObject& application)
    : TKvnOle(application), FBusApplication(kvn::bus::IKvnApplicationProxy(application))
{
    StartTempPositions();
}

TKvn::TKvn(const String& AMinKvnVersion, bool AOldServer)
    : TKvn(AMinKvnVersion, AOldServer, TKvnRoute::Bus)
{}

// The bool is ignored. ConnectedApplication runs before the delegated constructor is entered, so
// when no program can be reached the exception leaves before any facade exists.
TKvn::TKvn(const String& AMinKvnVersion, bool, TKvnRoute ARoute)
    : TKvn(ConnectedApplication(ARoute), AMinKvnVersion)
{}

TKvn::TKvn(const kvn::bus::TKvnBusObject& application, const String& AMinKvnVersion)
    : TKvn(application)
{
    // Covers the calls in this body; the application object was obtained before.
    TWaitCursor Cursor;
    try {
        // The first call this body makes to the program, so a dead or refused connection shows up
        // here and is reported as no contact.
        DontShutDownOnRelease();
    } catch (const Exception& E) {
        throw NoContact(E.Message());
    }
    // The emptiness test comes first because CheckKvnVersionToOld answers true for an empty
    // minimum, whereas here an empty minimum means no demand. The check also fills FKvnVersion,
    // which the message then shows.
    if (!AMinKvnVersion.isEmpty() && CheckKvnVersionToOld(AMinKvnVersion))
        throw ETools(Format(GetToolString(5021), {AMinKvnVersion}) + u'\r' + FKvnVersion);
    // Counted only once it stands: a refused connection never reaches the destructor.
    FConnected = true;
    // Set and counted last on purpose. If this body throws after TKvn(application) has completed,
    // C++ does run the destructor, and with FConnected unset it neither calls UpdateMenus nor
    // lowers a count that was never raised.
    ++GLiveConnections;
}

TKvn::~TKvn()
{
    // Keeps the thread from holding a pointer to a destroyed facade. SetGlobalKvn has already
    // stored the new facade when it deletes the old one, so the new pointer survives this test.
    if (GCurrent == this)
        GCurrent = nullptr;
    if (FConnected) {
        // An exception leaving a destructor would end the process, so a failed call is swallowed
        // and the count still goes down.
        try {
            UpdateMenus();
        } catch (...) {
            // The program may be gone already.
        }
        --GLiveConnections;
    }
}

void TKvn::StartTempPositions()
{
    // Start of the parking place for new symbols, the same on both axes. Positions then move to
    // lower X: with the TEST switch, one step of 150000 leads from 100000 to -50000.
    FTempSymPosX = FTempSymPosY = TestMode() ? 100000 : -100000;
}

void TKvn::SetOleApplication(kvn::IKvnApplication* application)
{
    FApplication = kvn::KvnPtr<kvn::IKvnApplication>(application);
}

// Empty for a facade without in-process application and when no document is active. GetSymbolType2
// takes the empty answer as the sign to try the bus.
kvn::KvnPtr<kvn::IKvnDrawing> TKvn::ActiveDrawing() const
{
    if (!FApplication)
        return {};
    const kvn::KvnPtr<kvn::IKvnDocument> document =
        kvn::safe::IKvnApplication(FApplication).Get_ActiveDocument();
    if (!document)
        return {};
    return kvn::safe::IKvnDocument(document).Get_Drawing();
}

// Leaves the program's version in FKvnVersion for the caller's message. An empty minimum answers
// true without asking the program, and FKvnVersion keeps its former value.
bool TKvn::CheckKvnVersionToOld(const String& AMinKvnVersion)
{
    if (AMinKvnVersion.isEmpty())
        return true;
    FKvnVersion.clear();
    GetProgramVersion(FKvnVersion);
    return KvnVersionTooOld(FKvnVersion, AMinKvnVersion);
}

// AArgs builds the arguments of call K, ARead decodes its answer and ADirect does the same work
// without the bus. Both ways must give equal results, since the caller cannot tell which ran. The
// result has one entry per call, in order; a failed call raises instead of leaving a gap, and a
// count of zero or less gives an empty vector.
template <class T, class FArgs, class FRead, class FDirect>
std::vector<T> TKvn::Bulk(int ACount, const char* AMember, FArgs&& AArgs, FRead&& ARead,
                          FDirect&& ADirect)
{
    std::vector<T> Results;
    Results.reserve(size_t(std::max(0, ACount)));
    const kvn::bus::IAppProxy* Bus = BusApp();
    if (!Bus) {
        for (int K = 0; K < ACount; ++K)
            Results.push_back(ADirect(K));
        return Results;
    }
    const QString Interface = QStringLiteral("IApp");
    const QString Member = QString::fromLatin1(AMember);
    Windowed<T>(
        ACount,
        [&](int K) {
            return kvn::bus::TBusPending<T>(Bus->Send(Interface, Member, AArgs(K)), ARead);
        },
        Results);
    return Results;
}

// Like Bulk, but the member may differ from call to call and the answers stay undecoded lists.
// Without the bus an empty ADirect is allowed: the call is then made by name with the same member
// and arguments.
std::vector<QVariantList> TKvn::BulkCalls(int ACount,
                                          const std::function<const char*(int)>& AMember,
                                          const std::function<QVariantList(int)>& AArgs,
                                          const std::function<QVariantList(int)>& ADirect,
                                          int AWindow)
{
    std::vector<QVariantList> Results;
    Results.reserve(size_t(std::max(0, ACount)));
    const kvn::bus::IAppProxy* Bus = BusApp();
    if (!Bus) {
        for (int K = 0; K < ACount; ++K)
            Results.push_back(ADirect ? ADirect(K)
                                      : CallByName(QString::fromLatin1(AMember(K)), AArgs(K)));
        return Results;
    }
    Windowed<QVariantList>(
        ACount,
        [&](int K) {
            return kvn::bus::TBusPending<QVariantList>(
                SendByName(QString::fromLatin1(AMember(K)), AArgs(K)),
                [](const QVariantList& AOut) { return AOut; });
        },
        Results, AWindow);
    return Results;
}

// Projects and application data.

kvn::KvnPtr<kvn::IKvnDocument> TKvn::GetActiveOleProject()
{
    return GetProjectFromHandle(GetActiveProjectHandle());
}

// Asks the open documents one after another for their handle. A negative handle, a facade without
// in-process application and an unknown handle all give null.
kvn::KvnPtr<kvn::IKvnDocument> TKvn::GetProjectFromHandle(int AHandle)
{
    if (AHandle < 0 || !FApplication)
        return {};
    const kvn::safe::IKvnDocuments Documents(
        kvn::safe::IKvnApplication(FApplication).Get_Documents());
    const int Count = Documents.Get_Count();
    for (int K = 0; K < Count; ++K) {
        const kvn::KvnPtr<kvn::IKvnDocument> Document = Documents.Item(K);
        if (Document && kvn::safe::IKvnDocument(Document).Get_Handle() == AHandle)
            return Document;
    }
    return {};
}

// The pointer leads into FActiveDocument, so it must not be kept across a later call, which may
// reset the cache. Null means that there is no bus connection or no active document was found.
const TKvn::TActiveDocumentBus* TKvn::ActiveDocumentBus()
{
    const kvn::bus::IAppProxy* App = BusApp();
    if (!App || !ApplicationBus())
        return nullptr;
    // During a hold the document counts as settled and no call is made; the hold's Check watches
    // for a change instead.
    if (FActiveDocument && FActiveDocumentHolds > 0)
        return &*FActiveDocument;
    if (FActiveDocument) {
        try {
            // Both questions are sent before either answer is read, so confirming the cache costs
            // one wait instead of two. The second one goes to the cached document itself: a closed
            // document raises, although another may by now be active.
            const kvn::bus::TBusPending<int32_t> Active = App->Send_GetActiveProjectHandle();
            const kvn::bus::TBusPending<int32_t> Known =
                kvn::bus::IKvnDocumentProxy(FActiveDocument->Document).Send_Get_Handle();
            const int32_t Handle = Active.Result();
            if (Known.Result() == FActiveDocument->Handle && Handle == FActiveDocument->Handle)
                return &*FActiveDocument;
        } catch (const kvn::EOleException&) {
            // The document was closed: found anew below.
        }
        // Dropped before the new search, so that a failure below leaves no outdated document
        // behind.
        FActiveDocument.reset();
    }
    const int32_t Handle = GetActiveProjectHandle();
    const kvn::bus::TKvnBusObject Document = GetProjectFromHandleBus(Handle);
    if (Document.IsNil())
        return nullptr;
    FActiveDocument =
        TActiveDocumentBus{Handle, Document, kvn::bus::IKvnDocumentProxy(Document).Get_Drawing()};
    return &*FActiveDocument;
}

namespace {

[[noreturn]] void RaiseActiveProjectChanged()
{
    throw Exception(QStringLiteral("The active project changed"));
}

} // namespace

// AProject is the project the work expects, 0 meaning whichever is active. The outermost hold
// finds or confirms the active document before it starts. While any hold lives, ActiveDocumentBus
// answers from its cache.
TKvn::TActiveDocumentHold::TActiveDocumentHold(TKvn& AKvn, int32_t AProject)
    : FKvn(AKvn), FProject(AProject)
{
    // A nested hold only raises the count; its project is not compared here but by its own Check.
    if (FKvn.FActiveDocumentHolds > 0) {
        ++FKvn.FActiveDocumentHolds;
        return;
    }
    // Found, or the one known confirmed, before the hold begins.
    const int32_t Active = FKvn.ApplicationBus() && FKvn.ActiveDocumentBus()
                               ? FKvn.FActiveDocument->Handle
                               : FKvn.GetActiveProjectHandle();
    // Raised before the count goes up: the destructor does not run for an object whose constructor
    // threw, so the count would never come down again.
    if (FProject != 0 && Active != FProject)
        RaiseActiveProjectChanged();
    ++FKvn.FActiveDocumentHolds;
    FKvn.FActiveCheck.reset();
}

TKvn::TActiveDocumentHold::~TActiveDocumentHold()
{
    // Only the end of the outermost hold discards an answer still waiting, so it cannot be
    // mistaken for one asked during a later hold.
    if (--FKvn.FActiveDocumentHolds == 0)
        FKvn.FActiveCheck.reset();
}

void TKvn::TActiveDocumentHold::Check()
{
    // Reads the answer to the question sent by the Check before, then sends the next, so that
    // steady checking need not wait a full round trip each time. Over the bus the first Check of a
    // hold has nothing to read, and a change of project is noticed one Check later.
    FKvn.ReadActiveCheck(FProject);
    FKvn.SendActiveCheck();
}

void TKvn::ReadActiveCheck(int32_t AProject)
{
    // Over the bus with no question under way there is nothing to compare. In process the handle
    // is asked for directly each time.
    if (!FActiveCheck && !InProcess())
        return;
    const int32_t Active = FActiveCheck ? FActiveCheck->Result() : GetActiveProjectHandle();
    FActiveCheck.reset();
    // The cached document's handle goes before the caller's project. 0 on either side means no
    // expectation: with 4 held and AProject 0, an active 4 passes and an active 5 raises.
    const int32_t Held = FActiveDocument ? FActiveDocument->Handle : AProject;
    if ((Held != 0 && Active != Held) || (AProject != 0 && Active != AProject))
        RaiseActiveProjectChanged();
}

void TKvn::SendActiveCheck()
{
    // Only sends; the answer stays in FActiveCheck for the next ReadActiveCheck.
    if (const kvn::bus::IAppProxy* App = BusApp(); App && !InProcess())
        FActiveCheck = App->Send_GetActiveProjectHandle();
}

kvn::bus::TKvnBusObject TKvn::GetActiveOleProjectBus()
{
    if (!ApplicationBus())
        return {};
    const TActiveDocumentBus* A = ActiveDocumentBus();
    return A ? A->Document : kvn::bus::TKvnBusObject();
}

kvn::bus::TKvnBusObject TKvn::GetActiveDrawingBus()
{
    const TActiveDocumentBus* A = ActiveDocumentBus();
    return A ? A->Drawing : kvn::bus::TKvnBusObject();
}

// Two passes, because the handles can be asked only of documents already received. Items and
// Handles run in step, so a match at K in one names the document at K in the other. The search
// reads all documents, where the in-process form stops at the first match.
kvn::bus::TKvnBusObject TKvn::GetProjectFromHandleBus(int AHandle)
{
    const kvn::bus::IKvnApplicationProxy* App = ApplicationBus();
    if (AHandle < 0 || !App)
        return {};
    const kvn::bus::IKvnDocumentsProxy Documents(App->Get_Documents());
    const int Count = Documents.Get_Count();
    std::vector<kvn::bus::TKvnBusObject> Items;
    Windowed<kvn::bus::TKvnBusObject>(
        Count, [&](int K) { return Documents.Send_Item(K); }, Items);
    std::vector<int32_t> Handles;
    Windowed<int32_t>(
        Count,
        [&](int K) { return kvn::bus::IKvnDocumentProxy(Items[size_t(K)]).Send_Get_Handle(); },
        Handles);
    for (size_t K = 0; K < Items.size(); ++K)
        if (Handles[K] == AHandle)
            return Items[K];
    return {};
}

String TKvn::SelectPageheaderDlg(QWidget* AParentForm, const String& APath, bool ALockUIIsOn)
{
    const QWidget* Main = AParentForm ? AParentForm->window() : nullptr;
    // The window's token when it registered with the program: the one its lock was taken with.
    const std::uint32_t Registered = TClientReceiver::TokenOf(Main);
    // The lock must be lifted and taken again under the token it was first taken with, so the
    // registered token goes before the window's own id. Without a parent form both are missing and
    // the token is 0.
    const int32_t Token = Registered ? int32_t(Registered) : Main ? int32_t(Main->winId()) : 0;
    String Result;
    if (ALockUIIsOn)
        LockUserInterface(Token, false);
    // Runs on success and on failure alike, so the tool gets its lock and its place in front back
    // even when the menu call raises. The form is centred on the free area of its screen.
    const auto Restore = [&] {
        if (ALockUIIsOn)
            LockUserInterface(Token, true);
        if (!AParentForm)
            return;
        if (const QScreen* Screen = AParentForm->screen()) {
            QRect Frame = AParentForm->frameGeometry();
            Frame.moveCenter(Screen->availableGeometry().center());
            AParentForm->move(Frame.topLeft());
        }
        AParentForm->raise();
        AParentForm->activateWindow();
    };
    try {
        if (const kvn::bus::IKvnApplicationProxy* App = ApplicationBus()) {
            const kvn::bus::IKvnSymbolMenuProxy Menu(App->Get_SymbolLibraryMenu());
            Menu.Set_InitialDir(APath);
            // The user's choice in a window of the program: no bound on the wait.
            const QVariantList Answer =
                Menu.Call(QStringLiteral("IKvnSymbolMenu"), QStringLiteral("Execute"), {}, INT_MAX);
            // Only the answer 1 takes the file name; with any other the result stays empty.
            if (kvn::KvnVariantToNumber<int32_t>(Answer.value(0)) == 1)
                Result = Menu.Get_Filename();
        } else if (FApplication) {
            const kvn::safe::IKvnSymbolMenu Menu(
                kvn::safe::IKvnApplication(FApplication).Get_SymbolLibraryMenu());
            Menu.Set_InitialDir(APath);
            if (Menu.Execute() == 1)
                Result = Menu.Get_Filename();
        }
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
    return Result;
}

String TKvn::GetProjectTitle()
{
    String Title;
    TKvnOle::GetProjectTitle(Title);
    return Title;
}

String TKvn::GetProjectName()
{
    String name;
    TKvnOle::GetProjectName(name);
    return name;
}

std::unique_ptr<TStringList> TKvn::GetApplicationData()
{
    std::unique_ptr<TStringList> Data;
    TKvnOle::GetApplicationData(Data);
    // Callers need not test for null: missing data becomes an empty list.
    return Data ? std::move(Data) : std::make_unique<TStringList>();
}

void TKvn::SetApplicationData(const TStrings* AStrings, bool AddToExisting)
{
    TStringList Lines;
    // Existing lines come first and the new ones after them, since the program is handed the whole
    // list at once. With AddToExisting false and a null AStrings, the list handed over is empty.
    if (AddToExisting)
        Lines.AddStrings(GetApplicationData().get());
    if (AStrings)
        Lines.AddStrings(AStrings);
    TKvnOle::SetApplicationData(&Lines);
}

bool TKvn::ApplicationDataReadSection(int PageNo, const String& ASection, TStringList& AData)
{
    std::unique_ptr<TStringList> Lines;
    const bool Answer = TKvnOle::ApplicationDataReadSection(PageNo, ASection, Lines);
    // Cleared whatever the answer, so lines from an earlier section never remain after a failed
    // read.
    AData.Clear();
    if (Lines)
        AData.AddStrings(Lines.get());
    return Answer;
}

// Pages.

void TKvn::NewPage(int PageNo)
{
    // Dropped before the call, here and in the methods below, so that a call that changes
    // something and then raises still makes the next Pages() read anew.
    DropPageCache();
    TKvnOle::NewPage(PageNo);
}

void TKvn::SetPageFunction(int APageNo, int AFunction)
{
    DropPageCache();
    TKvnOle::SetPageFunction(APageNo, AFunction);
}

void TKvn::RemovePage(int APageNo)
{
    DropPageCache();
    TKvnOle::RemovePage(APageNo);
}

bool TKvn::CopyPage(int SrcProjectNo, int DstProjectNo, int SrcPageNo, int DstPageNo)
{
    DropPageCache();
    return TKvnOle::CopyPage(SrcProjectNo, DstProjectNo, SrcPageNo, DstPageNo);
}

bool TKvn::CopyEmptyPage(int SrcProjectNo, int DstProjectNo, int SrcPageNo, int DstPageNo)
{
    DropPageCache();
    return TKvnOle::CopyEmptyPage(SrcProjectNo, DstProjectNo, SrcPageNo, DstPageNo);
}

bool TKvn::SetPageNumber(int PageNo, const String& ANumber)
{
    DropPageCache();
    return TKvnOle::SetPageNumber(PageNo, ANumber);
}

void TKvn::SetPageType(int APageNo, int AType)
{
    DropPageCache();
    TKvnOle::SetPageType(APageNo, AType);
}

int32_t TKvn::OpenProject(const String& AFilename)
{
    // The cache does not record which project its pages came from, so opening or closing one must
    // empty it.
    DropPageCache();
    return TKvnOle::OpenProject(AFilename);
}

void TKvn::CloseProject(int ProjectNo, bool SavedCheck)
{
    DropPageCache();
    TKvnOle::CloseProject(ProjectNo, SavedCheck);
}

// The reference is into the cache and becomes invalid when DropPageCache runs; do not hold it
// across a method that changes pages. Changes made in the program itself are not seen until the
// cache is dropped, which GetPageNumbers and GetPageNumbersInChapter do first.
const std::vector<TKvnPageInfo>& TKvn::Pages()
{
    if (FPages)
        return *FPages;
    const int Count = GetPageCount();
    const std::vector<String> Numbers = Bulk<String>(
        Count, "GetPageNumber", [](int K) { return QVariantList{K}; },
        [](const QVariantList& O) { return O.value(0).toString(); },
        [&](int K) { return GetPageNumber(K); });
    // The answer lists size, type and function in the order of the out parameters below, so values
    // 1 and 2 are type and function.
    const std::vector<std::pair<int, int>> Parms = Bulk<std::pair<int, int>>(
        Count, "GetPageParms", [](int K) { return QVariantList{K}; },
        [](const QVariantList& O) { return std::pair(O.value(1).toInt(), O.value(2).toInt()); },
        [&](int K) {
            int32_t Size = 0, Type = -1, Function = 0;
            double Scale = 0;
            TKvnOle::GetPageParms(K, Size, Type, Function, Scale);
            return std::pair(int(Type), int(Function));
        });
    std::vector<TKvnPageInfo> Pages(size_t(std::max(0, Count)));
    for (size_t K = 0; K < Pages.size(); ++K)
        Pages[K] = {Numbers[K], Parms[K].first, Parms[K].second};
    // Stored only when complete: a read that raises leaves the cache empty instead of half filled.
    FPages = std::move(Pages);
    return *FPages;
}

String TKvn::GetPageNumber(int pageIndex)
{
    String number;
    TKvnOle::GetPageNumber(pageIndex, number);
    return number;
}

// Adds the chapter only where the number alone is ambiguous. With the pages divider "A", "1",
// divider "B", "1", index 3 gives "1 (B)". Were the last page "2", it would give just "2". An
// index outside the cached pages goes to the program as it is.
String TKvn::GetPageNumberAndChapter(int APageNo)
{
    const std::vector<TKvnPageInfo>& All = Pages();
    if (APageNo < 0 || size_t(APageNo) >= All.size())
        return GetPageNumber(APageNo);
    const String& Own = All[size_t(APageNo)].Number;
    bool Shared = false;
    for (size_t K = 0; K < All.size() && !Shared; ++K)
        Shared = int(K) != APageNo && All[K].Number == Own;
    if (!Shared)
        return Own;
    // Walks back from the page itself to the nearest divider; a divider whose number is shared
    // therefore names itself. Pages before the first divider get no chapter.
    for (int K = APageNo; K >= 0; --K)
        if (All[size_t(K)].Function == KvnPageFunctionDivider)
            return Own + QStringLiteral(" (") + All[size_t(K)].Number + u')';
    return Own;
}

std::unique_ptr<TStringList> TKvn::GetPageNumbers()
{
    DropPageCache();
    auto list = std::make_unique<TStringList>();
    for (const TKvnPageInfo& Page : Pages())
        list->Add(Page.Number);
    return list;
}

std::unique_ptr<TStringList> TKvn::GetPageNumbers(std::unique_ptr<TIntList>& ADividerPageList)
{
    // This call refreshes the page cache, and Pages() below then reads the same snapshot, so the
    // divider indexes fit the returned list. Dividers on the first and third page give 0 and 2.
    auto list = GetPageNumbers();
    ADividerPageList = std::make_unique<TIntList>();
    const std::vector<TKvnPageInfo>& All = Pages();
    for (size_t K = 0; K < All.size(); ++K)
        if (All[K].Function == KvnPageFunctionDivider)
            ADividerPageList->Add(int32_t(K));
    return list;
}

// Lists the pages between the divider named AChapter and the next divider, without the dividers
// themselves. With the pages "1", divider "A", "2", "3", divider "B", "4", the chapter "A" gives
// "2" and "3", and an empty name gives "1", the pages before any divider. An unknown chapter gives
// an empty list.
std::unique_ptr<TStringList> TKvn::GetPageNumbersInChapter(const String& AChapter)
{
    DropPageCache();
    auto list = std::make_unique<TStringList>();
    bool Collecting = AChapter.isEmpty();
    for (const TKvnPageInfo& Page : Pages()) {
        const bool Divider = Page.Function == KvnPageFunctionDivider;
        if (Collecting) {
            if (Divider)
                break;
            list->Add(Page.Number);
        } else if (Divider && Page.Number == AChapter) {
            Collecting = true;
        }
    }
    return list;
}

int TKvn::GetPageFunction(int pageIndex)
{
    // Asks the program directly instead of the page cache.
    int32_t Size = 0, Type = -1, Function = 0;
    double Scale = 0;
    TKvnOle::GetPageParms(pageIndex, Size, Type, Function, Scale);
    return Function;
}

int TKvn::GetPageType(int APageIndex)
{
    int32_t Size = 0, Type = -1, Function = 0;
    double Scale = 0;
    TKvnOle::GetPageParms(APageIndex, Size, Type, Function, Scale);
    return Type;
}

// Null, not an empty list, when the program answers false; callers must test for it.
std::unique_ptr<TStringList> TKvn::GetPageTagData(int pageIndex, int group)
{
    std::unique_ptr<TStringList> list;
    if (!TKvnOle::GetPageTagData(pageIndex, group, list))
        list.reset();
    return list;
}

std::unique_ptr<TStringList> TKvn::GetPageTagNames(int pageIndex, int group)
{
    std::unique_ptr<TStringList> list;
    if (!TKvnOle::GetPageTagNames(pageIndex, group, list))
        list.reset();
    return list;
}

void TKvn::PlaceRect(int APage, int ALayer, int AY, const QRect& ARect)
{
    // QRect::right() is one less than x plus width, so the far edges are computed from the size. A
    // rectangle at 10, 20 sized 30 by 40 gets the corners 10, 20 and 40, 60.
    const int L = ARect.left(), T = ARect.top(), R = ARect.x() + ARect.width(),
              B = ARect.y() + ARect.height();
    // Five points of three numbers each, with AY as the third of each point. The first corner is
    // repeated at the end to close the outline.
    TIntList Points{L, T, AY, R, T, AY, R, B, AY, L, B, AY, L, T, AY};
    PlacePolyLine(APage, ALayer, &Points);
}

namespace {

kvn::KvnPtr<kvn::IKvnPage> PageOf(kvn::IKvnDocument* ADoc, int APage)
{
    const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = kvn::safe::IKvnDocument(ADoc).Get_Drawing();
    return kvn::safe::IKvnPages(kvn::safe::IKvnDrawing(Drawing).Get_Pages()).Get_Item(APage);
}

} // namespace

// With an empty file name LibType stays null and is passed on as null. Header 0 goes through
// IKvnPage; other indexes need IKvnPage2, and on a page without that interface the call changes
// nothing and raises nothing.
void TKvn::SetPageHeader(kvn::IKvnDocument* ADoc, int APage, int AHeaderIndex,
                         const String& AFilename)
{
    kvn::KvnPtr<kvn::IKvnLibType> LibType;
    if (!AFilename.isEmpty()) {
        const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = kvn::safe::IKvnDocument(ADoc).Get_Drawing();
        LibType =
            kvn::safe::IKvnLibTypes(kvn::safe::IKvnDrawing(Drawing).Get_LibTypes()).Load(AFilename);
    }
    const kvn::KvnPtr<kvn::IKvnPage> Page = PageOf(ADoc, APage);
    if (AHeaderIndex == 0) {
        kvn::safe::IKvnPage(Page).SetPageHeaderLibType(LibType);
    } else if (const kvn::KvnPtr<kvn::IKvnPage2> Page2 = Page.Query<kvn::IKvnPage2>()) {
        kvn::safe::IKvnPage2(Page2).SetPageHeaderLibTypeAt(AHeaderIndex, LibType);
    }
}

// An empty answer can mean no header, no library type, no IKvnPage2 for a higher index, or a
// failed call; the caller cannot tell them apart.
String TKvn::GetPageHeaderFilename(kvn::IKvnDocument* ADoc, int APage, int AHeaderIndex)
{
    try {
        const kvn::KvnPtr<kvn::IKvnPage> Page = PageOf(ADoc, APage);
        kvn::KvnPtr<kvn::IKvnSymbol> Header;
        if (AHeaderIndex == 0)
            Header = kvn::safe::IKvnPage(Page).Get_PageHeader();
        else if (const kvn::KvnPtr<kvn::IKvnPage2> Page2 = Page.Query<kvn::IKvnPage2>())
            Header = kvn::safe::IKvnPage2(Page2).Get_PageHeaders(AHeaderIndex);
        if (!Header)
            return String();
        const kvn::KvnPtr<kvn::IKvnLibType> LibType = kvn::safe::IKvnSymbol(Header).Get_LibType();
        return LibType ? kvn::safe::IKvnLibType(LibType).Get_Name() : String();
    } catch (const Exception&) {
        return String();
    }
}

// Symbols.

void TKvn::AdvanceTempPosition(int AStep)
{
    // Each new symbol gets a spot further left, and a new row starts when X nears the lowest int.
    // The sums are done in 64 bits because they could overflow an int at that end. With a step of
    // 150000, X goes from -100000 to -250000, and the row ends once X is below -2147183648, two
    // steps above the minimum. Y drops by 150000 per row and jumps to INT_MAX when it reaches its
    // own end.
    constexpr qint64 Lowest = qint64(INT_MIN);
    if (qint64(FTempSymPosX) - AStep < Lowest + AStep) {
        FTempSymPosX = -100000;
        if (qint64(FTempSymPosY) - 150000 < Lowest + 150000)
            FTempSymPosY = INT_MAX;
        else
            FTempSymPosY -= 150000;
    } else {
        FTempSymPosX -= AStep;
    }
}

int32_t TKvn::CreateSymbol(const String& AFilename)
{
    // The position advances only after the call has succeeded, so a failed creation leaves its
    // spot for the next.
    const int32_t Handle = PlaceSymbol(AFilename, 0, FTempSymPosX, FTempSymPosY, 0, 255);
    AdvanceTempPosition(150000);
    return Handle;
}

std::vector<int32_t> TKvn::CreateSymbols(const std::vector<String>& AFilenames)
{
    // Positions are fixed beforehand because the calls are built inside Bulk, which needs call K
    // to depend on K alone. Three files starting at -100000 get X -100000, -250000 and -400000.
    // Unlike in CreateSymbol, the spots are used up even if a call fails.
    std::vector<std::pair<int, int>> At;
    At.reserve(AFilenames.size());
    for (size_t K = 0; K < AFilenames.size(); ++K) {
        At.emplace_back(FTempSymPosX, FTempSymPosY);
        AdvanceTempPosition(150000);
    }
    return Bulk<int32_t>(
        int(AFilenames.size()), "PlaceSymbol",
        [&](int K) {
            return QVariantList{AFilenames[size_t(K)], 0, At[size_t(K)].first,
                                At[size_t(K)].second,  0, 255};
        },
        [](const QVariantList& O) { return int32_t(O.value(0).toInt()); },
        [&](int K) {
            return PlaceSymbol(AFilenames[size_t(K)], 0, At[size_t(K)].first, At[size_t(K)].second,
                               0, 255);
        });
}

int32_t TKvn::PlaceDynamicSymbol(const String& AFilename, int APageNo, int AX, int AY, int AZ,
                                 int ALayer, int ARepeatCount)
{
    // One entry of 1 per repeat: a count of 3 gives 1, 1, 1, and zero or less gives an empty list.
    TIntList Repeats;
    for (int K = 0; K < ARepeatCount; ++K)
        Repeats.Add(1);
    return TKvnOle::PlaceDynamicSymbol(AFilename, APageNo, AX, AY, AZ, ALayer, &Repeats);
}

int32_t TKvn::CopySymbol(int ASrcProject, int ADstProject, int ASrcPage, int AHandle)
{
    // The call goes through the thread's current facade when there is one, but the parking
    // position is taken from and advanced in this object. CopySymbols sends through this object
    // instead.
    TKvn& Through = GCurrent ? *GCurrent : *this;
    const int32_t Handle = Through.TKvnOle::CopySymbol(ASrcProject, ADstProject, ASrcPage, 0,
                                                       AHandle, FTempSymPosX, FTempSymPosY, 0, 1);
    AdvanceTempPosition(400000);
    return Handle;
}

std::vector<int32_t> TKvn::CopySymbols(const std::vector<TSymbolCopy>& ACopies)
{
    // As in CreateSymbols, the spots are reserved before anything is sent, here with the wider
    // step of 400000 that CopySymbol uses.
    std::vector<std::pair<int, int>> At;
    At.reserve(ACopies.size());
    for (size_t K = 0; K < ACopies.size(); ++K) {
        At.emplace_back(FTempSymPosX, FTempSymPosY);
        AdvanceTempPosition(400000);
    }
    const auto Args = [&](int K) {
        const TSymbolCopy& C = ACopies[size_t(K)];
        return QVariantList{C.SrcProject,        C.DstProject,         C.SrcPage, 0, C.Handle,
                            At[size_t(K)].first, At[size_t(K)].second, 0,         1};
    };
    return Bulk<int32_t>(
        int(ACopies.size()), "CopySymbol", Args,
        [](const QVariantList& O) { return int32_t(O.value(0).toInt()); },
        [&](int K) {
            const TSymbolCopy& C = ACopies[size_t(K)];
            return TKvnOle::CopySymbol(C.SrcProject, C.DstProject, C.SrcPage, 0, C.Handle,
                                       At[size_t(K)].first, At[size_t(K)].second, 0, 1);
        });
}

QRect TKvn::GetSymbolBox(int PageNo, int SymbolHandle)
{
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    TKvnOle::GetSymbolBox(PageNo, SymbolHandle, 0, X1, Y1, X2, Y2);
    // A QRect built from two points includes the second one, so 1 is taken off to keep the true
    // size: X1 10 and X2 50 give a width of 40.
    return QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1));
}

QRect TKvn::CalcRawSymbolBox(int APage, int ASymbol)
{
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // Differs from GetSymbolBox only in the mode 2 passed in place of 0.
    TKvnOle::GetSymbolBox(APage, ASymbol, 2, X1, Y1, X2, Y2);
    return QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1));
}

int TKvn::GetSymbolType(int PageNo, int SymbolHandle)
{
    int32_t Type = 0;
    TKvnOle::GetSymbolType(PageNo, SymbolHandle, Type);
    return Type;
}

int TKvn::GetSymbolType2(int APage, int ASymbolHandle)
{
    // The symbol is looked up in the application's active document, so the call is refused when
    // the two ways of asking for the active project disagree.
    if (GetActiveProjectHandle() != GetActiveProject())
        throw Exception(QStringLiteral("Oleproject<>Active project"));
    int Type = 0;
    if (const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = ActiveDrawing()) {
        const kvn::KvnPtr<kvn::IKvnSymbol> Symbol =
            kvn::safe::IKvnDrawing(Drawing).GetSymbolFromHandle(APage, ASymbolHandle);
        if (Symbol)
            Type = kvn::safe::IKvnSymbol(Symbol).Get_SymbolType2();
    } else if (const kvn::bus::IKvnApplicationProxy* App = ApplicationBus()) {
        const kvn::bus::TKvnBusObject Document = App->Get_ActiveDocument();
        if (!Document.IsNil()) {
            const kvn::bus::TKvnBusObject BusDrawing =
                kvn::bus::IKvnDocumentProxy(Document).Get_Drawing();
            const kvn::bus::TKvnBusObject Symbol =
                kvn::bus::IKvnDrawingProxy(BusDrawing).GetSymbolFromHandle(APage, ASymbolHandle);
            if (!Symbol.IsNil())
                Type = kvn::bus::IKvnSymbolProxy(Symbol).Get_SymbolType2();
        }
    }
    // Types above 33 become one value: 33 stays 33, 34 becomes 65535. A symbol that was not found
    // answers 0.
    return Type > 33 ? 65535 : Type;
}

// The program gives the four texts in one call, and the single-text getters below each make that
// whole call. Code that needs several texts of a symbol should call this once.
TKvnSymText TKvn::GetSymbolTexts(int APage, int AHandle)
{
    TKvnSymText T;
    GetSymbolText(APage, AHandle, T.Name, T.TypeText, T.Article, T.FunctionText);
    return T;
}

String TKvn::GetSymbolName(int APage, int AHandle)
{
    return GetSymbolTexts(APage, AHandle).Name;
}

String TKvn::GetSymbolFunctionText(int APage, int AHandle)
{
    return GetSymbolTexts(APage, AHandle).FunctionText;
}

String TKvn::GetSymbolArticleText(int APage, int AHandle)
{
    return GetSymbolTexts(APage, AHandle).Article;
}

void TKvn::SetSymbolName(int APage, int AHandle, const String& ANameText)
{
    // The program takes the four texts only together, so the other three are read first and
    // written back; left out, they would be overwritten. The function text and article setters
    // work the same way.
    TKvnSymText T = GetSymbolTexts(APage, AHandle);
    SetSymbolText(APage, AHandle, ANameText, T.TypeText, T.Article, T.FunctionText);
}

void TKvn::SetSymbolFunctionText(int APage, int AHandle, const String& AFunctionText)
{
    TKvnSymText T = GetSymbolTexts(APage, AHandle);
    SetSymbolText(APage, AHandle, T.Name, T.TypeText, T.Article, AFunctionText);
}

void TKvn::SetSymbolArticleText(int APage, int AHandle, const String& AArticleText)
{
    TKvnSymText T = GetSymbolTexts(APage, AHandle);
    SetSymbolText(APage, AHandle, T.Name, T.TypeText, AArticleText, T.FunctionText);
}

std::unique_ptr<TStringList> TKvn::GetSymbolDataFields(int APage, int ASymbolHandle)
{
    std::unique_ptr<TStringList> Fields, Data;
    TKvnOle::GetSymbolDataFields(APage, ASymbolHandle, Fields, Data);
    return Fields ? std::move(Fields) : std::make_unique<TStringList>();
}

String TKvn::GetSymbolFilename(int APage, int AHandle)
{
    String Name;
    GetSymbolFileName(APage, AHandle, Name);
    return Name;
}

// Searches page by page and gives the first match in symbol order, or 0 when there is none. The
// comparison is exact, including case, against the name as the program reports it. File names are
// fetched for a whole page before they are compared.
int32_t TKvn::GetSymbolHandleFromFilename(const String& AFilename)
{
    const int Count = GetPageCount();
    for (int Page = 0; Page < Count; ++Page) {
        const std::vector<int32_t> Handles = GetSymbolHandles(Page);
        const std::vector<String> Names = Bulk<String>(
            int(Handles.size()), "GetSymbolFileName",
            [&](int K) {
                return QVariantList{Page, Handles[size_t(K)]};
            },
            [](const QVariantList& O) { return O.value(0).toString(); },
            [&](int K) { return GetSymbolFilename(Page, Handles[size_t(K)]); });
        for (size_t K = 0; K < Names.size(); ++K)
            if (Names[K] == AFilename)
                return Handles[K];
    }
    return 0;
}

void TKvn::CopySymbolTexts(int ASourceSym, int ADestSym)
{
    const TKvnSymText T = GetSymbolTexts(-1, ASourceSym);
    SetSymbolText(-1, ADestSym, T.Name, T.TypeText, T.Article, T.FunctionText);
    // The loop follows the source's pin count and writes the same indexes on the target, whose own
    // count is not asked; the target is expected to have at least as many pins.
    const int Count = GetSymbolConnectionCount(-1, ASourceSym);
    for (int K = 0; K < Count; ++K) {
        const TKvnPinText C = GetConnectionTexts(-1, ASourceSym, K);
        SetSymbolConnectionText(-1, ADestSym, K, C.Name, C.FunctionText, C.Label, C.Description);
    }
}

String TKvn::GetSymbolInfo(int AHandle)
{
    const String Name = GetSymbolName(-1, AHandle);
    const int Type = GetSymbolType(-1, AHandle);
    // A terminal lists its first pin; other symbols list all but the last one. A symbol "K1" with
    // three pins gives "K1 : " and the names of pins 0 and 1, followed by the file name in
    // brackets. With nothing to list, the symbol name is left out too and only the file name
    // remains.
    const int Listed =
        Type == KvnSymbolTypeTerminal ? 1 : GetSymbolConnectionCount(-1, AHandle) - 1;
    String Text;
    if (Listed > 0) {
        QStringList Pins;
        for (int K = 0; K < Listed; ++K)
            Pins.append(GetSymConnName(AHandle, K));
        Text = Name + QStringLiteral(" : ") + Pins.join(u',');
    }
    return Text + QStringLiteral("  (") + GetSymbolFilename(-1, AHandle) + u')';
}

void TKvn::SetSymbolWithReference(kvn::IKvnDocument* ADoc, int APage, int ASymbolHandle,
                                  bool AWithReference)
{
    try {
        const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = kvn::safe::IKvnDocument(ADoc).Get_Drawing();
        const kvn::KvnPtr<kvn::IKvnSymbol> Symbol =
            kvn::safe::IKvnDrawing(Drawing).GetSymbolFromHandle(APage, ASymbolHandle);
        kvn::safe::IKvnSymbol(Symbol).Set_WithReference(AWithReference);
    } catch (...) {
        // Replaces the original error whatever its kind, so its cause is not passed on.
        throw Exception(QStringLiteral("Error setting reference on symbol (Symbol.WithReference)"));
    }
}

void TKvn::SetSymbolsWithReference(const std::vector<std::pair<int32_t, bool>>& AFlags)
{
    if (AFlags.empty())
        return;
    // Setting the flag renews the references of the symbol's whole page: a symbol that shows its
    // reference as asked already is left alone, or a page of thousands of symbols costs
    // thousands of renewals.
    if (!BusApp()) {
        const kvn::KvnPtr<kvn::IKvnDocument> Document = GetActiveOleProject();
        for (const auto& [Handle, Flag] : AFlags) {
            if (GetSymbolWithReference(Document.Get(), -1, Handle) != Flag)
                SetSymbolWithReference(Document.Get(), -1, Handle, Flag);
        }
        return;
    }
    // Hands each pending call back unchanged to the steps object.
    const auto Now = [](auto APending) { return APending; };
    TWithReferenceSteps Steps(AFlags);
    // The order is fixed: the symbols are looked up, then their flags read, and only then can
    // ToSet tell which differ.
    Steps.LookUp(GetActiveDrawingBus(), Now);
    Steps.Read(Now);
    // Each set renews a page: a window of them at a time.
    const std::vector<size_t> Changed = Steps.ToSet();
    // Windowed is not used because these calls return nothing to collect. Result is still called
    // on each, since that is where a failed set raises.
    std::vector<kvn::bus::TBusPending<void>> Open;
    for (size_t Start = 0; Start < Changed.size(); Start += KvnBulkWindow) {
        Open.clear();
        for (size_t C = Start; C < std::min(Changed.size(), Start + KvnBulkWindow); ++C)
            Open.push_back(Steps.SendSet(Changed[C]));
        for (const kvn::bus::TBusPending<void>& P : Open)
            P.Result();
    }
}

bool TKvn::GetSymbolWithReference(kvn::IKvnDocument* ADoc, int APage, int ASymbolHandle)
{
    const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = kvn::safe::IKvnDocument(ADoc).Get_Drawing();
    const kvn::KvnPtr<kvn::IKvnSymbol> Symbol =
        kvn::safe::IKvnDrawing(Drawing).GetSymbolFromHandle(APage, ASymbolHandle);
    // False both for a symbol without the flag and for one that was not found.
    return Symbol && kvn::safe::IKvnSymbol(Symbol).Get_WithReference();
}

namespace {

// Each step passes a missing object on as null instead of calling into it. The document comes from
// the in-process application, so a facade that has only the bus gets null: setting the options
// then does nothing and reading them gives 0.
kvn::KvnPtr<kvn::IKvnNameText> NameTextOf(TKvn& AKvn, int APage, int ASymbolHandle)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Document = AKvn.GetActiveOleProject();
    if (!Document)
        return {};
    const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = kvn::safe::IKvnDocument(Document).Get_Drawing();
    const kvn::KvnPtr<kvn::IKvnSymbol> Symbol =
        Drawing ? kvn::safe::IKvnDrawing(Drawing).GetSymbolFromHandle(APage, ASymbolHandle)
                : kvn::KvnPtr<kvn::IKvnSymbol>();
    const kvn::KvnPtr<kvn::IKvnSymbolTexts> Texts =
        Symbol ? kvn::safe::IKvnSymbol(Symbol).Get_SymbolTexts()
               : kvn::KvnPtr<kvn::IKvnSymbolTexts>();
    return Texts ? kvn::safe::IKvnSymbolTexts(Texts).Get_NameText()
                 : kvn::KvnPtr<kvn::IKvnNameText>();
}

} // namespace

void TKvn::SetSymbolRefDesOptions(int APage, int ASymbolHandle, int AFlags)
{
    if (const kvn::KvnPtr<kvn::IKvnNameText> Name = NameTextOf(*this, APage, ASymbolHandle))
        kvn::safe::IKvnNameText(Name).Set_RefDesOptions(AFlags);
}

int TKvn::GetSymbolRefDesOptions(int APage, int ASymbolHandle)
{
    const kvn::KvnPtr<kvn::IKvnNameText> Name = NameTextOf(*this, APage, ASymbolHandle);
    return Name ? kvn::safe::IKvnNameText(Name).Get_RefDesOptions() : 0;
}

// Pins.

TKvnPinText TKvn::GetConnectionTexts(int APage, int ASymbolHandle, int AConnIndex)
{
    TKvnPinText C;
    GetSymbolConnectionText(APage, ASymbolHandle, AConnIndex, C.Name, C.FunctionText, C.Label,
                            C.Description);
    return C;
}

String TKvn::GetSymbolConnectionName(int PageNo, int SymbolHandle, int ConnectionIndex)
{
    return GetConnectionTexts(PageNo, SymbolHandle, ConnectionIndex).Name;
}

void TKvn::SetSymConnName(int ASymHandle, int AConnIndex, const String& AName)
{
    // As with the symbol texts, the pin's texts are written together, so the other three are read
    // first and put back.
    const TKvnPinText C = GetConnectionTexts(-1, ASymHandle, AConnIndex);
    SetSymbolConnectionText(-1, ASymHandle, AConnIndex, AName, C.FunctionText, C.Label,
                            C.Description);
}

bool TKvn::IsTermConnectionExternal(int APage, int ATermSymbol, int ConnIndex)
{
    int32_t Status = 0;
    GetSymbolConnectionIOstatus(APage, ATermSymbol, ConnIndex, Status);
    return (Status & 16) != 0;
}

TKvnOutputStatus TKvn::GetTerminalConnectionIOStatus(int ATermSymbol, int AConnIndex)
{
    int32_t Status = 0;
    GetSymbolConnectionIOstatus(-1, ATermSymbol, AConnIndex, Status);
    // The bit 16 goes before 32: a status of 48 has both and answers osOutput, 32 alone gives
    // osInput, and neither gives osNone.
    if (Status & 16)
        return TKvnOutputStatus::osOutput;
    if (Status & 32)
        return TKvnOutputStatus::osInput;
    return TKvnOutputStatus::osNone;
}

// Bulk reads.

std::vector<int32_t> TKvn::GetSymbolHandles(int APage)
{
    // The result keeps the program's order, so entry K is the handle of the page's symbol number
    // K.
    const int Count = GetSymbolCount(APage);
    return Bulk<int32_t>(
        Count, "GetSymbolHandle",
        [&](int K) {
            return QVariantList{APage, K};
        },
        [](const QVariantList& O) { return int32_t(O.value(0).toInt()); },
        [&](int K) { return GetSymbolHandle(APage, K); });
}

std::vector<TKvnSymbolRef> TKvn::GetAllSymbolHandles()
{
    const int Pages = GetPageCount();
    const std::vector<int> Counts = Bulk<int>(
        Pages, "GetSymbolCount", [](int K) { return QVariantList{K}; },
        [](const QVariantList& O) { return O.value(0).toInt(); },
        [&](int K) { return int(GetSymbolCount(K)); });
    // Until the handles arrive, the Handle field holds the symbol's index on its page. Page counts
    // of 2, 0 and 1 give the slots (0,0), (0,1) and (2,0), which the last loop turns into real
    // handles.
    std::vector<TKvnSymbolRef> Slots;
    for (int Page = 0; Page < Pages; ++Page)
        for (int K = 0; K < Counts[size_t(Page)]; ++K)
            Slots.push_back({Page, K});
    const std::vector<int32_t> Handles = Bulk<int32_t>(
        int(Slots.size()), "GetSymbolHandle",
        [&](int K) {
            return QVariantList{Slots[size_t(K)].Page, Slots[size_t(K)].Handle};
        },
        [](const QVariantList& O) { return int32_t(O.value(0).toInt()); },
        [&](int K) { return GetSymbolHandle(Slots[size_t(K)].Page, Slots[size_t(K)].Handle); });
    for (size_t K = 0; K < Slots.size(); ++K)
        Slots[K].Handle = Handles[K];
    return Slots;
}

// Fills ASymbols and returns the texts in step with it. Over the bus, handles and texts are
// fetched overlapped, because a text can be asked for only once its handle is known.
std::vector<TKvnSymText> TKvn::GetAllSymbolTexts(std::vector<TKvnSymbolRef>& ASymbols)
{
    const kvn::bus::IAppProxy* Bus = BusApp();
    if (!Bus) {
        ASymbols = GetAllSymbolHandles();
        return GetSymbolTexts(ASymbols);
    }
    const int Pages = GetPageCount();
    const std::vector<int> Counts = Bulk<int>(
        Pages, "GetSymbolCount", [](int K) { return QVariantList{K}; },
        [](const QVariantList& O) { return O.value(0).toInt(); }, [](int) { return 0; });
    ASymbols.clear();
    for (int Page = 0; Page < Pages; ++Page)
        for (int K = 0; K < Counts[size_t(Page)]; ++K)
            ASymbols.push_back({Page, K});
    const QString Interface = QStringLiteral("IApp");
    const auto SendHandle = [&](int K) {
        return kvn::bus::TBusPending<int32_t>(
            Bus->Send(Interface, QStringLiteral("GetSymbolHandle"),
                      {ASymbols[size_t(K)].Page, ASymbols[size_t(K)].Handle}),
            [](const QVariantList& O) { return int32_t(O.value(0).toInt()); });
    };
    // May be called only for symbols whose handle has been read, which is why the texts trail by
    // one window.
    const auto SendTexts = [&](int K) {
        return kvn::bus::TBusPending<TKvnSymText>(
            Bus->Send(Interface, QStringLiteral("GetSymbolText"),
                      {ASymbols[size_t(K)].Page, ASymbols[size_t(K)].Handle}),
            [](const QVariantList& O) {
                // Relies on the struct declaring its fields in the order of the answer: name,
                // type, article, function.
                return TKvnSymText{O.value(0).toString(), O.value(1).toString(),
                                   O.value(2).toString(), O.value(3).toString()};
            });
    };
    const int Count = int(ASymbols.size());
    std::vector<TKvnSymText> Texts;
    Texts.reserve(size_t(Count));
    std::vector<kvn::bus::TBusPending<int32_t>> HandleCalls;
    std::vector<kvn::bus::TBusPending<TKvnSymText>> TextCalls;
    // Window W sends the handles of window W and the texts of window W - 1 together.
    for (int Start = 0; Start < Count + KvnBulkWindow; Start += KvnBulkWindow) {
        // The loop goes one window past the end to collect the last texts. With 250 symbols and a
        // window of 100, say, the passes start at 0, 100, 200 and 300: the first sends only
        // handles, the last only the texts of 200 to 249. That is four waits instead of the six
        // that separate passes would take.
        HandleCalls.clear();
        TextCalls.clear();
        for (int K = Start; K < std::min(Count, Start + KvnBulkWindow); ++K)
            HandleCalls.push_back(SendHandle(K));
        for (int K = std::max(0, Start - KvnBulkWindow); K < std::min(Count, Start) && Start > 0;
             ++K)
            TextCalls.push_back(SendTexts(K));
        for (size_t K = 0; K < HandleCalls.size(); ++K)
            ASymbols[size_t(Start) + K].Handle = HandleCalls[K].Result();
        for (const auto& Call : TextCalls)
            Texts.push_back(Call.Result());
    }
    return Texts;
}

std::vector<TKvnSymText> TKvn::GetSymbolTexts(const std::vector<TKvnSymbolRef>& ASymbols)
{
    return Bulk<TKvnSymText>(
        int(ASymbols.size()), "GetSymbolText",
        [&](int K) {
            return QVariantList{ASymbols[size_t(K)].Page, ASymbols[size_t(K)].Handle};
        },
        [](const QVariantList& O) {
            return TKvnSymText{O.value(0).toString(), O.value(1).toString(), O.value(2).toString(),
                               O.value(3).toString()};
        },
        [&](int K) {
            return GetSymbolTexts(ASymbols[size_t(K)].Page, ASymbols[size_t(K)].Handle);
        });
}

std::vector<TKvnSymText> TKvn::GetSymbolTexts(int APage, const std::vector<int32_t>& AHandles)
{
    return Bulk<TKvnSymText>(
        int(AHandles.size()), "GetSymbolText",
        [&](int K) {
            return QVariantList{APage, AHandles[size_t(K)]};
        },
        [](const QVariantList& O) {
            return TKvnSymText{O.value(0).toString(), O.value(1).toString(), O.value(2).toString(),
                               O.value(3).toString()};
        },
        [&](int K) { return GetSymbolTexts(APage, AHandles[size_t(K)]); });
}

std::vector<int> TKvn::GetSymbolTypes(int APage, const std::vector<int32_t>& AHandles)
{
    return Bulk<int>(
        int(AHandles.size()), "GetSymbolType",
        [&](int K) {
            return QVariantList{APage, AHandles[size_t(K)]};
        },
        [](const QVariantList& O) { return O.value(0).toInt(); },
        [&](int K) { return GetSymbolType(APage, AHandles[size_t(K)]); });
}

std::vector<int> TKvn::GetSymbolConnectionCounts(int APage, const std::vector<int32_t>& AHandles)
{
    return Bulk<int>(
        int(AHandles.size()), "GetSymbolConnectionCount",
        [&](int K) {
            return QVariantList{APage, AHandles[size_t(K)]};
        },
        [](const QVariantList& O) { return O.value(0).toInt(); },
        [&](int K) { return int(GetSymbolConnectionCount(APage, AHandles[size_t(K)])); });
}

// Each pair is a symbol handle and the index of a pin on it; all symbols are on APage.
std::vector<TKvnPinText> TKvn::GetConnectionTexts(int APage,
                                                  const std::vector<std::pair<int32_t, int>>& APins)
{
    return Bulk<TKvnPinText>(
        int(APins.size()), "GetSymbolConnectionText",
        [&](int K) {
            return QVariantList{APage, APins[size_t(K)].first, APins[size_t(K)].second};
        },
        [](const QVariantList& O) {
            return TKvnPinText{O.value(0).toString(), O.value(1).toString(), O.value(2).toString(),
                               O.value(3).toString()};
        },
        [&](int K) {
            return GetConnectionTexts(APage, APins[size_t(K)].first, APins[size_t(K)].second);
        });
}

std::vector<int> TKvn::GetConnectionIOStatus(int APage,
                                             const std::vector<std::pair<int32_t, int>>& APins)
{
    return Bulk<int>(
        int(APins.size()), "GetSymbolConnectionIOstatus",
        [&](int K) {
            return QVariantList{APage, APins[size_t(K)].first, APins[size_t(K)].second};
        },
        [](const QVariantList& O) { return O.value(0).toInt(); },
        [&](int K) {
            int32_t Status = 0;
            GetSymbolConnectionIOstatus(APage, APins[size_t(K)].first, APins[size_t(K)].second,
                                        Status);
            // The status bits are returned as they come; GetTerminalConnectionIOStatus shows how
            // 16 and 32 are tested.
            return int(Status);
        });
}

// The program's lists.

void TKvn::CreateTermList()
{
    // The term list and the cable list are not kept side by side: making one frees the other
    // first. The connection list is independent of both.
    FreeCableList();
    if (!GLists.TermListInitialized) {
        TKvnOle::CreateTermList();
        // Set after the call, so a failed creation leaves the flag false and the next attempt
        // tries again.
        GLists.TermListInitialized = true;
    }
}

// Unlike CreateTermList, it asks the program even when a term list is already marked as made, so
// the new options reach it. The member is called by name, over the bus or through IKvnBase.
void TKvn::CreateTermListEx(int Options)
{
    FreeCableList();
    bool Handled = false;
    QVariant Result;
    if (const kvn::bus::IKvnApplicationProxy* App = ApplicationBus()) {
        std::tie(Handled, Result) =
            App->ExecuteByName(QStringLiteral("CreateTermListEx"), QVariantList{Options});
    } else if (const kvn::KvnPtr<kvn::IKvnBase> Base = FApplication
                                                           ? FApplication.Query<kvn::IKvnBase>()
                                                           : kvn::KvnPtr<kvn::IKvnBase>()) {
        kvn::safe::IKvnBase(Base).ExecuteByName(QStringLiteral("CreateTermListEx"),
                                                QVariantList{Options}, Result, Handled);
    }
    // Handled stays false when neither route exists, so that case raises as well as a refusal by
    // the program.
    if (!Handled || !Result.toBool())
        throw Exception(QStringLiteral("CreateTermListEx failed"));
    GLists.TermListInitialized = true;
}

void TKvn::FreeTermList()
{
    if (GLists.TermListInitialized) {
        TKvnOle::FreeTermList();
        GLists.TermListInitialized = false;
    }
}

// False has two meanings: the program answered so, or a cable list already existed and these
// arguments were not used. Call FreeCableList first to get a list with other settings.
bool TKvn::CreateCableList(int SortIndex, int Lay, const String& StartPage, const String& EndPage,
                           int Options)
{
    FreeTermList();
    if (GLists.CableListInitialized)
        return false;
    const bool Answer = TKvnOle::CreateCableList(SortIndex, Lay, StartPage, EndPage, Options);
    // Set even when the program answers false; only an exception leaves the list unmarked.
    GLists.CableListInitialized = true;
    return Answer;
}

void TKvn::FreeCableList()
{
    if (GLists.CableListInitialized) {
        TKvnOle::FreeCableList();
        GLists.CableListInitialized = false;
    }
}

void TKvn::CreateConnList(int ListType, int ALayer)
{
    // An existing list is kept and the arguments are ignored, so a change of type or layer needs
    // FreeConnList first.
    if (!GLists.ConnListInitialized) {
        TKvnOle::CreateConnList(ListType, ALayer);
        GLists.ConnListInitialized = true;
    }
}

void TKvn::FreeConnList()
{
    // Sent without looking at the flag, unlike the other two lists.
    TKvnOle::FreeConnList();
    GLists.ConnListInitialized = false;
}

TKvnListsInit TKvn::KvnListsInitialized()
{
    return GLists;
}

// Designations.

const kvn::bus::IKvnGlobal2Proxy& TKvn::GlobalObject()
{
    // Created at the first use and kept by this facade, so later designations cost no extra call.
    if (FGlobal)
        return *FGlobal;
    const kvn::bus::IKvnApplicationProxy* App = ApplicationBus();
    if (!App)
        throw Exception(QStringLiteral("Designation texts need the connection over the bus"));
    // The object is asked for from the program's Host interface; the first value of the reply is
    // its path, from which the proxy is built on the same connection and service.
    const kvn::bus::TBusReply Reply = App->Connection()->CallRaw(
        App->Service(), App->Path(), kvn::bus::InterfaceName(QStringLiteral("Host")),
        QStringLiteral("CreateObject"), {QStringLiteral("Mrlcad.KvnGlobal")});
    // A raw call returns an error as data, so it has to be turned into an exception here, before
    // FGlobal is set.
    if (Reply.IsError())
        throw kvn::EOleException(kvn::E_FAIL, Reply.ErrorMessage);
    FGlobal = kvn::bus::IKvnGlobal2Proxy(kvn::bus::TKvnBusObject(
        App->ConnectionName(), App->Service(), Reply.Values.value(0).toString()));
    return *FGlobal;
}

String TKvn::FormatRefDes(const TRefDesFormatRequest& R)
{
    return GlobalObject().GetReferenceDesignationText(R.Func, R.Loc, R.Prod, R.CName, R.Format);
}

std::vector<String> TKvn::FormatRefDes(const std::vector<TRefDesFormatRequest>& ARequests)
{
    // Fetched before the requests are looked at, so even an empty list raises on a facade without
    // the bus.
    const kvn::bus::IKvnGlobal2Proxy& Global = GlobalObject();
    std::vector<String> Texts;
    Texts.reserve(ARequests.size());
    Windowed<QString>(
        int(ARequests.size()),
        [&](int K) {
            const TRefDesFormatRequest& R = ARequests[size_t(K)];
            return Global.Send_GetReferenceDesignationText(R.Func, R.Loc, R.Prod, R.CName,
                                                           R.Format);
        },
        Texts);
    return Texts;
}

// The current facade.

namespace {

TKvn& CurrentKvn()
{
    // For callers such as the formatter callbacks, which cannot go on without a facade; GlobalKvn
    // may return null instead.
    if (!GCurrent)
        throw Exception(QStringLiteral("No connection to the program"));
    return *GCurrent;
}

} // namespace

// Null is possible only in the main thread or without an application object, and means that no
// facade was made yet. In another thread a missing facade raises, since the thread must first set
// its own, for example with a TThreadKvnBinding.
TKvn* GlobalKvn()
{
    (void)GKeeper;
    if (!GCurrent) {
        const QCoreApplication* App = QCoreApplication::instance();
        if (App && QThread::currentThread() != App->thread())
            throw Exception(QStringLiteral("No automation facade in this thread"));
    }
    return GCurrent;
}

// Opens a separate connection for the thread over a private socket rather than sharing the main
// thread's facade.
TThreadKvnBinding::TThreadKvnBinding(const String& AMinKvnVersion)
    : TThreadKvnBinding(std::make_unique<TKvn>(AMinKvnVersion, false, TKvnRoute::PrivateSocket))
{}

// Keeps the facade that was current before, so bindings can be nested and each restores the one
// outside it. The binding must end in the thread that made it, because GCurrent belongs to the
// thread.
TThreadKvnBinding::TThreadKvnBinding(std::unique_ptr<TKvn> AKvn)
    : FKvn(std::move(AKvn)), FOuter(GCurrent)
{
    (void)GKeeper;
    GCurrent = FKvn.get();
}

TThreadKvnBinding::~TThreadKvnBinding()
{
    // Restored only if this binding's facade is still the current one. FKvn is destroyed after
    // this body, so its destructor finds another pointer in GCurrent and leaves it alone.
    if (GCurrent == FKvn.get())
        GCurrent = FOuter;
}

void CreateGlobalKvn(const String& AMinKvnVersion)
{
    (void)GKeeper;
    // Does nothing when the thread already has a facade; the minimum version is then not checked
    // against it.
    if (!GCurrent)
        SetGlobalKvn(new TKvn(AMinKvnVersion, false));
}

void SetGlobalKvn(TKvn* AKvn)
{
    (void)GKeeper;
    // The new pointer is stored before the old facade is deleted, and setting the same one again
    // deletes nothing. Passing null frees the thread's facade.
    TKvn* Old = GCurrent;
    GCurrent = AKvn;
    if (Old != AKvn)
        delete Old;
    // The callbacks hold no facade but look up the calling thread's current one each time, so they
    // stay valid when it is replaced. They are registered only for a bus facade because
    // GlobalObject needs the bus. Setting null later leaves them in place, and a call without a
    // facade then raises.
    if (AKvn && AKvn->ApplicationBus())
        SetRefDesFormatter(
            [](const TRefDesFormatRequest& R) { return CurrentKvn().FormatRefDes(R); },
            [](const std::vector<TRefDesFormatRequest>& R) {
                return CurrentKvn().FormatRefDes(R);
            });
}
