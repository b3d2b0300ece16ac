/*
 * Gives the program typed access to a database library loaded at run time, and builds lookups,
 * settings answers and file expansion on top of it. One shared binding holds the library, its
 * function pointers, the callbacks and an opening postponed until first use. A wrapper gets its
 * pointer through Slot, which runs that opening first; without the library or the export it
 * returns a neutral answer. Texts come back through TextOut, which copies and frees the library's
 * buffer. Field values containing "FILE=" are replaced by the lines of the named file, if it lies
 * inside a library folder.
 */
#include "database/library/client/KvnDBDlg.h"

#include "database/library/HollinExports.h"
#include "files/KvnFiles.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ListItems.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/system/SharedLibrary.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace kvndbdlg {

namespace {

constexpr Word txFileReadError = 1424;
constexpr Word txFileOutsideLibraries = 62210;
constexpr Word txArticleFoundFailed = 62211;
// Logged only, never shown: no number of its own.
constexpr Word txDataFileMissing = 0;

// The binding's own texts: every host shows them, also one without the program's language table.
String BindingText(Word AId, const QStringList& AValues)
{
    // AId only selects the wording and does not appear in the text. The default case serves
    // txArticleFoundFailed, so a new number without a case of its own would come out with that
    // wording.
    String Text;
    switch (AId) {
    case txFileReadError:
        Text = QStringLiteral("The file %s cannot be read");
        break;
    case txFileOutsideLibraries:
        Text = QStringLiteral("The file reference %s lies outside the library folders and was not "
                              "read");
        break;
    case txDataFileMissing:
        Text = QStringLiteral("The data file %s of the record %s does not exist and was left out");
        break;
    default:
        Text = QStringLiteral("The database could not mark the article %s as found: %s");
        break;
    }
    // Placeholders are filled from left to right, and the search resumes behind the inserted
    // value. A file name that itself contains "%s" therefore stays as it is and does not swallow
    // the next value. Values left over when no placeholder remains are dropped.
    qsizetype At = 0;
    for (const String& V : AValues) {
        At = Text.indexOf(QStringLiteral("%s"), At);
        if (At < 0)
            break;
        Text.replace(At, 2, V);
        At += V.size();
    }
    return Text;
}

// The exports in binding order; SetDataBaseData, the first, is required. The table interface
// and the exports the program never calls are left unbound.
#define KVN_DB_EXPORTS(X)                                                                          \
    X(SetDataBaseData)                                                                             \
    X(GetdataBasedata)                                                                             \
    X(GetDBIndexedFieldValue)                                                                      \
    X(GetDBFieldValue)                                                                             \
    X(FindDBArticle)                                                                               \
    X(SetDBArticleFound)                                                                           \
    X(FindDBTypeEx)                                                                                \
    X(FindDBSymbols)                                                                               \
    X(FindDBSymbolsEx)                                                                             \
    X(ChangeDataBase)                                                                              \
    X(GetArticleVal)                                                                               \
    X(GetAltArticleVal)                                                                            \
    X(GetTypeVal)                                                                                  \
    X(GetLineTypeVal)                                                                              \
    X(GetFunctionVal)                                                                              \
    X(GetLineFunctionVal)                                                                          \
    X(GetDescriptionVal)                                                                           \
    X(GetSymbolVal)                                                                                \
    X(GetSubDrawingVal)                                                                            \
    X(GetSymbolRefVal)                                                                             \
    X(GetPinNameVal)                                                                               \
    X(GetPinLabelVal)                                                                              \
    X(GetAdditionalsField)                                                                         \
    X(GetOptionalAccessoryField)                                                                   \
    X(GetMecSymbolField)                                                                           \
    X(GetPowerSymbolField)                                                                         \
    X(GetPowerPinsField)                                                                           \
    X(GetFieldValues)                                                                              \
    X(FindFieldValue)                                                                              \
    X(szSaveDBSetupToIniFile)                                                                      \
    X(szLoadDbSetupFromIniFIle)                                                                    \
    X(szSetDBSysHomeDir)                                                                           \
    X(szSetHollinrary)                                                                             \
    X(SetDBProgramType)                                                                            \
    X(SetDBOemType)                                                                                \
    X(SetDatabaseOn)                                                                               \
    X(SetDBReadOnly)                                                                               \
    X(RunOpenDatabaseWizard)                                                                       \
    X(RunDBSetupDialog)                                                                            \
    X(CloseDBDll)                                                                                  \
    X(szSetAppIniFileSection)                                                                      \
    X(szSaveAppInifileSection)                                                                     \
    X(GetPriceField)                                                                               \
    X(GetDiscountField)                                                                            \
    X(GetDBTableName)                                                                              \
    X(GetDBAliasName)                                                                              \
    X(GetDBAliasAndTableName)                                                                      \
    X(SetDBApplication)                                                                            \
    X(SetDBResourceInstance)                                                                       \
    X(ISDBFieldAssigned)                                                                           \
    X(GetDataBaseFieldsCount)                                                                      \
    X(GetDataBaseFieldName)                                                                        \
    X(GetDataBaseTableCount)                                                                       \
    X(GetDataBaseTableName)                                                                        \
    X(GetSymbolFieldsCount)                                                                        \
    X(GetSymbolFieldName)                                                                          \
    X(SetDBDlgFlatStyle)                                                                           \
    X(SetDBDlgIconSize)                                                                            \
    X(SetDBDlgGradientStyle)                                                                       \
    X(GetDBAssignedFieldName)                                                                      \
    X(EditRecord)                                                                                  \
    X(ViewRecord)                                                                                  \
    X(UpdateRecord)                                                                                \
    X(UpdateField)                                                                                 \
    X(UpdateFieldByName)                                                                           \
    X(PostRecord)                                                                                  \
    X(RefreshData)                                                                                 \
    X(CanModify)                                                                                   \
    X(SelectDBArticles)                                                                            \
    X(SelectDBField)                                                                               \
    X(HideDBSearchEditControls)                                                                    \
    X(EnableDBCache)                                                                               \
    X(DisableDBCache)                                                                              \
    X(ApproveComponent)                                                                            \
    X(GetADOConnection)                                                                            \
    X(SelectDBMenuLink)                                                                            \
    X(GetDBMenuLinkText)
// Bound after the application window was handed over.
#define KVN_DB_LATE_EXPORTS(X)                                                                     \
    X(BeginCatchErrors)                                                                            \
    X(EndCatchErrors)                                                                              \
    X(CatchErrorCount)                                                                             \
    X(GetCatchError)                                                                               \
    X(ReloadDBLanguage)                                                                            \
    X(ExpandEnvString)                                                                             \
    X(GetUrlLinks)                                                                                 \
    X(OpenUrlLink)                                                                                 \
    X(GetDefaultLinkField)                                                                         \
    X(GetAssignedFieldSize)                                                                        \
    X(GetFieldSize)                                                                                \
    X(GetPreViewFileName)                                                                          \
    X(GetFieldType)                                                                                \
    X(GetAddOnField)                                                                               \
    X(PrefetchDBArticles)

// One pointer per name in the two lists, with its type taken from the global declaration of the
// export. The leading :: matters, because this namespace has wrappers of the same names. A new
// export needs a declaration and an entry in one of the lists; the slot and its binding then
// follow from the macros. Null means not bound, and the wrappers test for it.
struct TEntryPoints {
#define KVN_SLOT(Name) decltype(&::Name) Name = nullptr;
    KVN_DB_EXPORTS(KVN_SLOT)
    KVN_DB_LATE_EXPORTS(KVN_SLOT)
#undef KVN_SLOT
};

// State shared by everything here. Slots are meaningful only while Library is loaded. Window,
// ModalNotify and FileFolders may be set before loading and survive FreeDatabaseLibrary, so a
// later load finds them again.
struct TBinding {
    TSharedLibrary Library;
    TEntryPoints Slots;
    QWidget* Window = nullptr;
    std::function<void(bool)> ModalNotify;
    std::function<QStringList()> FileFolders;
    std::function<void()> DeferredOpen;
    bool ArticleFoundReported = false;
};

TBinding& Binding()
{
    // Created on the first call, so code that runs during static initialisation elsewhere can
    // already register its callbacks.
    static TBinding binding;
    return binding;
}

const TEntryPoints& Slots()
{
    return Binding().Slots;
}

// The opening handed over for the first use runs now, once (taken first: it calls the wrappers).
void OpenIfDeferred()
{
    // The test on the library keeps a pending opening from starting in the middle of a load:
    // LoadDatabaseLibrary looks up its first export through GetDatabaseLibraryProc, which comes
    // through here when the library is loaded but the slots are still empty.
    if (Binding().DeferredOpen && !Binding().Library.Loaded())
        std::exchange(Binding().DeferredOpen, nullptr)();
}

// Whether the library is loaded; asking is a use, so a deferred opening runs first.
bool Loaded()
{
    OpenIfDeferred();
    return Binding().Library.Loaded();
}

// The slot when the library is loaded and has the export, else null. Read after the check: a
// deferred opening fills the slots.
template <class F> F* Slot(F* TEntryPoints::*ASlot)
{
    return Loaded() ? Slots().*ASlot : nullptr;
}

// The pointer leads into AText's own zero-terminated buffer and is valid only while that string
// lives unchanged. The wrappers use it just for the duration of one call; it must not be stored.
const char16_t* W(const String& AText)
{
    return reinterpret_cast<const char16_t*>(AText.utf16());
}

// True becomes -1, which sets all sixteen bits, for the exports that take 16-bit flags.
// GetdataBasedata, FindDBTypeEx and UpdateRecord are given 1 or 0 instead, so check the
// declaration of an export before choosing the form for a new wrapper.
std::int16_t Flag16(bool AValue)
{
    return AValue ? -1 : 0;
}

// Calls an export that answers through the caller's text variable.
template <class F, class... A> String TextOut(F* TEntryPoints::*ASlot, A... AArgs)
{
    F* AFunction = Slot(ASlot);
    if (!AFunction)
        return {};
    // The export receives the address of this variable as its first argument and stores a buffer
    // there that now belongs to the caller. The buffer is released with std::free, so it has to
    // come from the malloc family. Starting with null covers an export that stores nothing: the
    // answer is then empty, and freeing null does nothing.
    char16_t* result = nullptr;
    AFunction(&result, AArgs...);
    String text = result ? QString::fromUtf16(result) : String();
    std::free(result);
    return text;
}

// The library's modal windows run between the two notifications, also when the call raises.
class TModalScope {
public:
    TModalScope()
    {
        if (Binding().ModalNotify)
            Binding().ModalNotify(true);
    }
    ~TModalScope()
    {
        if (Binding().ModalNotify)
            Binding().ModalNotify(false);
    }
    // A copy would send a second closing notification from its own destructor, so the starts and
    // ends would no longer pair up.
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;
};

String SystemText(int ACode)
{
    return QString::fromLocal8Bit(std::strerror(ACode));
}

void Bind(const char* AName, void*& ASlot)
{
    ASlot = Binding().Library.Procedure(AName);
}

// The address goes through a local void pointer because a reference to a typed function pointer
// cannot bind to void*&. An export the library does not have leaves the slot null, which is no
// error at this point.
template <class F> void BindSlot(const char* AName, F*& ASlot)
{
    void* address = nullptr;
    Bind(AName, address);
    ASlot = reinterpret_cast<F*>(address);
}

// Sets every slot back to null. Done before the library is unloaded, so that no slot is left
// pointing into code that is gone.
void ClearSlots()
{
    Binding().Slots = TEntryPoints();
}

} // namespace

// --- Loading ---------------------------------------------------------------------------------

void SetDeferredOpen(std::function<void()> AOpen)
{
    // Replaces an opening that was set earlier; an empty function cancels it. The function runs at
    // the first wrapper call or the first question whether the library is loaded, in the middle of
    // whatever the caller is doing.
    Binding().DeferredOpen = std::move(AOpen);
}

// Unlike IsDatabaseLibraryLoaded, this question does not count as a use and leaves the opening
// pending.
bool DeferredOpenPending()
{
    return bool(Binding().DeferredOpen);
}

// Looks a name up in the library directly, so it also reaches exports without a slot. A missing
// one raises ELoadModuleError instead of returning null; the caller has to catch it or let it end
// the operation, as LoadDatabaseLibrary does for the required export.
void* GetDatabaseLibraryProc(const String& AName)
{
    OpenIfDeferred();
    void* address = Binding().Library.Procedure(AName.toLatin1().constData());
    if (!address)
        throw ELoadModuleError(
            QStringLiteral("Can't load %1 from %2").arg(AName, QLatin1String(DatabaseLibraryName)) +
            u'\r' +
            QStringLiteral("Error : %1 = %2")
                .arg(ENOENT)
                .arg(QStringLiteral("undefined symbol: ") + AName));
    return address;
}

bool LoadDatabaseLibrary(const String& AFolder)
{
    TBinding& binding = Binding();
    // A second call succeeds at once and does not look at AFolder. Changing to a library in
    // another folder requires FreeDatabaseLibrary first.
    if (binding.Library.Loaded())
        return true;
    String path = FindFileNoCase(StoredToNativePath(AFolder), QLatin1String(DatabaseLibraryName));
    // The code tells the two failures apart: ENOEXEC when a file was found but would not load,
    // ENOENT when none was found. In the second case the path is still put together, so that the
    // message can name the place that was searched.
    int code = ENOEXEC;
    if (path.isEmpty()) {
        path = JoinPath(StoredToNativePath(AFolder), QLatin1String(DatabaseLibraryName));
        code = ENOENT;
    }
    // The path is made absolute because a bare file name would send the system's loader through
    // its own search directories, where it could pick up a different library of the same name.
    if (path.isEmpty() || !binding.Library.Load(QFileInfo(path).absoluteFilePath())) {
        // The loader's own text says more about a file that exists but does not load, for instance
        // a missing dependency. For a file that was not found, or when the loader gave no text,
        // the system's text for the code is used.
        const String reason = code == ENOENT || binding.Library.ErrorText().isEmpty()
                                  ? SystemText(code)
                                  : binding.Library.ErrorText();
        ShowPlainMessage(QStringLiteral("Error : %1 = %2").arg(code).arg(reason) +
                         QStringLiteral("Can't find \"") + path + QStringLiteral("\".") + u'\r' +
                         QStringLiteral("Please Make sure the file is in the application "
                                        "directory and try again!"));
        return false;
    }
    // A new load may report a failing SetDBArticleFound once more.
    binding.ArticleFoundReported = false;
    try {
        // This lookup raises when the export is missing and so leads to the catch block below. The
        // exports bound through the lists may be absent one by one; their wrappers then give their
        // neutral answers while the rest keep working.
        binding.Slots.SetDataBaseData = reinterpret_cast<decltype(&::SetDataBaseData)>(
            GetDatabaseLibraryProc(QStringLiteral("SetDataBaseData")));
#define KVN_BIND(Name) BindSlot(#Name, binding.Slots.Name);
        KVN_DB_EXPORTS(KVN_BIND)
        if (binding.Slots.SetDBApplication)
            binding.Slots.SetDBApplication(reinterpret_cast<intptr_t>(binding.Window));
        if (binding.Slots.SetDBResourceInstance)
            binding.Slots.SetDBResourceInstance(0);
        // The slots of this second group are still null while SetDBApplication and
        // SetDBResourceInstance run above. An export that has to be called before the window is
        // known belongs in the first list.
        KVN_DB_LATE_EXPORTS(KVN_BIND)
#undef KVN_BIND
    } catch (const Exception& E) {
        // A library that cannot be bound is not used at all: half-filled slots would make
        // some wrappers work and others answer as if no database existed.
        ClearSlots();
        binding.Library.Free();
        ShowPlainMessage(E.Message());
        return false;
    }
    return true;
}

// Asking may itself load the library and show a load error, because a pending opening runs first.
// Use DeferredOpenPending where that must not happen.
bool IsDatabaseLibraryLoaded()
{
    return Loaded();
}

void FreeDatabaseLibrary()
{
    // The pending opening is dropped first; otherwise the next wrapper call would load the library
    // again. CloseDBDll is not called from here, so a caller that wants it must call it while the
    // slots are still filled.
    Binding().DeferredOpen = nullptr;
    ClearSlots();
    Binding().Library.Free();
}

// Searches the library rather than the slots, so it also answers for exports that are in neither
// list. False can mean that the library is not loaded.
bool HasExport(const char* AName)
{
    return Loaded() && Binding().Library.Procedure(AName) != nullptr;
}

void SetDBApplicationWindow(QWidget* AWindow)
{
    // Stored before the slot is asked for, because that question may run the deferred opening, and
    // LoadDatabaseLibrary hands on the window stored here. The binding keeps the bare pointer for
    // later loads as well, so a new window or null has to be set before the widget is destroyed.
    Binding().Window = AWindow;
    if (Slot(&TEntryPoints::SetDBApplication))
        Slots().SetDBApplication(reinterpret_cast<intptr_t>(AWindow));
}

void SetModalNotification(std::function<void(bool AStarting)> ANotify)
{
    Binding().ModalNotify = std::move(ANotify);
}

bool HasModalNotification()
{
    return bool(Binding().ModalNotify);
}

// --- Wrappers --------------------------------------------------------------------------------

void SetDataBaseData(const String& AArticle, const String& AType, const String& ASymbol)
{
    // The pattern of the wrappers that follow: fetch the slot, call it if it is there, otherwise
    // do nothing or return false, zero or an empty text. A caller that must tell a missing library
    // from a negative answer has to ask IsDatabaseLibraryLoaded.
    if (auto* f = Slot(&TEntryPoints::SetDataBaseData))
        f(W(AArticle), W(AType), W(ASymbol));
}

bool GetdataBasedata(bool AFindOpen)
{
    auto* f = Slot(&TEntryPoints::GetdataBasedata);
    if (!f)
        return false;
    // Created only after the slot is known to exist, so the notification is not sent when no
    // window can open. A deferred opening has also finished by then, and its messages fall outside
    // the scope.
    TModalScope modal;
    return f(AFindOpen ? 1 : 0) != 0;
}

String GetDBIndexedFieldValue(const String& AArticle, const String& AFieldName)
{
    return TextOut(&TEntryPoints::GetDBIndexedFieldValue, W(AArticle), W(AFieldName));
}

String GetDBFieldValue(const String& AFieldName)
{
    return TextOut(&TEntryPoints::GetDBFieldValue, W(AFieldName));
}

// Zero means not found and is also the answer without a library; SelectArticleList relies on that
// to leave its list empty.
int FindDBArticle(const String& AArticle)
{
    auto* f = Slot(&TEntryPoints::FindDBArticle);
    return f ? f(W(AArticle)) : 0;
}

void SetDBArticleFound(const String& AArticle)
{
    auto* f = Slot(&TEntryPoints::SetDBArticleFound);
    if (!f)
        return;
    // The only wrapper that stops an exception from the library. A failed mark must not end the
    // run that sets it, whereas errors in the other wrappers travel on to their callers.
    try {
        f(W(AArticle));
    } catch (const std::exception& E) {
        // Reported once per load: the call repeats for every symbol of a run.
        if (!Binding().ArticleFoundReported) {
            // Set before the box is shown, so a call that arrives while the box is open does not
            // bring up a second one.
            Binding().ArticleFoundReported = true;
            ShowPlainMessage(
                BindingText(txArticleFoundFailed, {AArticle, String::fromUtf8(E.what())}));
        }
    }
}

int FindDBTypeEx(const String& AType, bool ALocate)
{
    auto* f = Slot(&TEntryPoints::FindDBTypeEx);
    return f ? f(W(AType), ALocate ? 1 : 0) : 0;
}

bool FindDBSymbols(const String& ASymbol)
{
    auto* f = Slot(&TEntryPoints::FindDBSymbols);
    return f && f(W(ASymbol)) != 0;
}

bool FindDBSymbolsEx(const String& AFieldName, const String& AValue)
{
    auto* f = Slot(&TEntryPoints::FindDBSymbolsEx);
    return f && f(W(AFieldName), W(AValue)) != 0;
}

bool ChangeDataBase(const String& ATableName)
{
    auto* f = Slot(&TEntryPoints::ChangeDataBase);
    return f && f(W(ATableName)) != 0;
}

// Trimming turns a value of blanks into an empty one. GetArticleOrAltArticleVal depends on this:
// an article of three spaces counts as missing and the alternative article is used.
String GetArticleVal()
{
    return TextOut(&TEntryPoints::GetArticleVal).trimmed();
}

String GetAltArticleVal()
{
    return TextOut(&TEntryPoints::GetAltArticleVal).trimmed();
}

// Defines a wrapper with the name of its export that returns the text exactly as delivered,
// untrimmed. A getter that has to alter its value, such as GetArticleVal or GetMecSymbolField, is
// written out instead.
#define KVN_TEXT_GETTER(Name)                                                                      \
    String Name()                                                                                  \
    {                                                                                              \
        return TextOut(&TEntryPoints::Name);                                                       \
    }
KVN_TEXT_GETTER(GetTypeVal)
KVN_TEXT_GETTER(GetLineTypeVal)
KVN_TEXT_GETTER(GetDescriptionVal)
KVN_TEXT_GETTER(GetFunctionVal)
KVN_TEXT_GETTER(GetLineFunctionVal)
KVN_TEXT_GETTER(GetSymbolVal)
KVN_TEXT_GETTER(GetSymbolRefVal)
KVN_TEXT_GETTER(GetPinNameVal)
KVN_TEXT_GETTER(GetPinLabelVal)
KVN_TEXT_GETTER(GetAdditionalsField)
KVN_TEXT_GETTER(GetOptionalAccessoryField)
KVN_TEXT_GETTER(GetAddOnField)
KVN_TEXT_GETTER(GetPowerSymbolField)
KVN_TEXT_GETTER(GetPowerPinsField)
KVN_TEXT_GETTER(GetDBTableName)
KVN_TEXT_GETTER(GetDBAliasName)
KVN_TEXT_GETTER(GetDBAliasAndTableName)
KVN_TEXT_GETTER(GetADOConnection)
KVN_TEXT_GETTER(GetDefaultLinkField)
KVN_TEXT_GETTER(GetPreViewFileName)
#undef KVN_TEXT_GETTER

String GetSubDrawingVal()
{
    // The value passes through ExpandEnvString, which returns it unchanged if the library lacks
    // that export, so the value is not lost.
    return ExpandEnvString(TextOut(&TEntryPoints::GetSubDrawingVal));
}

String GetMecSymbolField()
{
    String value = TextOut(&TEntryPoints::GetMecSymbolField);
    // A value that begins with this mark, in upper or lower case, counts as no symbol at all:
    // "(Ignore)K1" gives an empty text. A mark further inside the value has no effect.
    if (value.toUpper().startsWith(QStringLiteral("(IGNORE)")))
        return {};
    return value;
}

void GetFieldValues()
{
    if (auto* f = Slot(&TEntryPoints::GetFieldValues))
        f();
}

String FindFieldValue(const String& AFieldName)
{
    return TextOut(&TEntryPoints::FindFieldValue, W(AFieldName));
}

void SetDBProgramType(int AType)
{
    if (auto* f = Slot(&TEntryPoints::SetDBProgramType))
        f(std::int32_t(AType));
}

void SetDBOemType(int AType)
{
    if (auto* f = Slot(&TEntryPoints::SetDBOemType))
        f(std::int32_t(AType));
}

bool SetDatabaseOn(bool AOn)
{
    auto* f = Slot(&TEntryPoints::SetDatabaseOn);
    return f && f(Flag16(AOn)) != 0;
}

void SetDBReadOnly(bool AReadOnly)
{
    if (auto* f = Slot(&TEntryPoints::SetDBReadOnly))
        f(Flag16(AReadOnly));
}

bool RunOpenDatabaseWizard(bool AOpenFile, bool ASwitchOn)
{
    auto* f = Slot(&TEntryPoints::RunOpenDatabaseWizard);
    if (!f)
        return false;
    TModalScope modal;
    return f(Flag16(AOpenFile), Flag16(ASwitchOn)) != 0;
}

bool RunDBSetupDialog()
{
    auto* f = Slot(&TEntryPoints::RunDBSetupDialog);
    if (!f)
        return false;
    TModalScope modal;
    return f() != 0;
}

void CloseDBDll()
{
    if (auto* f = Slot(&TEntryPoints::CloseDBDll))
        f();
}

String GetPriceField(int AWhich)
{
    return TextOut(&TEntryPoints::GetPriceField, std::int32_t(AWhich));
}

String GetDiscountField(int AWhich)
{
    return TextOut(&TEntryPoints::GetDiscountField, std::int32_t(AWhich));
}

bool ISDBFieldAssigned(int AKind)
{
    auto* f = Slot(&TEntryPoints::ISDBFieldAssigned);
    return f && f(std::int32_t(AKind)) != 0;
}

bool szLoadDbSetupFromIniFIle(const String& AFileName)
{
    auto* f = Slot(&TEntryPoints::szLoadDbSetupFromIniFIle);
    return f && f(W(AFileName)) != 0;
}

bool szSaveDBSetupToIniFile(const String& AFileName)
{
    auto* f = Slot(&TEntryPoints::szSaveDBSetupToIniFile);
    return f && f(W(AFileName)) != 0;
}

void szSetDBSysHomeDir(const String& ASysDir, const String& AHomeDir)
{
    if (auto* f = Slot(&TEntryPoints::szSetDBSysHomeDir))
        f(W(ASysDir), W(AHomeDir));
}

void szSetHollinrary(const String& AFolder)
{
    if (auto* f = Slot(&TEntryPoints::szSetHollinrary))
        f(W(AFolder));
}

void szSetAppIniFileSection(const String& ASection)
{
    if (auto* f = Slot(&TEntryPoints::szSetAppIniFileSection))
        f(W(ASection));
}

void szSaveAppInifileSection(const String& ASection)
{
    if (auto* f = Slot(&TEntryPoints::szSaveAppInifileSection))
        f(W(ASection));
}

void SetDBDlgFlatStyle(bool AFlat)
{
    if (auto* f = Slot(&TEntryPoints::SetDBDlgFlatStyle))
        f(Flag16(AFlat));
}

void SetDBDlgIconSize(bool ALarge)
{
    if (auto* f = Slot(&TEntryPoints::SetDBDlgIconSize))
        f(Flag16(ALarge));
}

void SetDBDlgGradientStyle(std::uint32_t AStart, std::uint32_t AEnd, std::uint32_t AHotTrack,
                           bool AEnable)
{
    if (auto* f = Slot(&TEntryPoints::SetDBDlgGradientStyle))
        f(AStart, AEnd, AHotTrack, Flag16(AEnable));
}

String GetDBAssignedFieldName(int AKind)
{
    return TextOut(&TEntryPoints::GetDBAssignedFieldName, std::int32_t(AKind));
}

void EditRecord()
{
    if (auto* f = Slot(&TEntryPoints::EditRecord)) {
        TModalScope modal;
        f();
    }
}

void ViewRecord()
{
    if (auto* f = Slot(&TEntryPoints::ViewRecord)) {
        TModalScope modal;
        f();
    }
}

bool UpdateRecord(const String& AArticle, bool AAddIfMissing)
{
    auto* f = Slot(&TEntryPoints::UpdateRecord);
    return f && f(W(AArticle), AAddIfMissing ? 1 : 0) != 0;
}

bool UpdateField(int AKind, const String& AValue)
{
    auto* f = Slot(&TEntryPoints::UpdateField);
    return f && f(std::int32_t(AKind), W(AValue)) != 0;
}

bool UpdateFieldByName(const String& AFieldName, const String& AValue)
{
    auto* f = Slot(&TEntryPoints::UpdateFieldByName);
    return f && f(W(AFieldName), W(AValue)) != 0;
}

bool PostRecord()
{
    auto* f = Slot(&TEntryPoints::PostRecord);
    return f && f() != 0;
}

bool CanModify()
{
    auto* f = Slot(&TEntryPoints::CanModify);
    return f && f() != 0;
}

// The counterpart of the text getters for exports without arguments and without a result; without
// the library the call does nothing.
#define KVN_PROCEDURE(Name)                                                                        \
    void Name()                                                                                    \
    {                                                                                              \
        if (auto* f = Slot(&TEntryPoints::Name))                                                   \
            f();                                                                                   \
    }
KVN_PROCEDURE(RefreshData)
KVN_PROCEDURE(HideDBSearchEditControls)
KVN_PROCEDURE(EnableDBCache)
KVN_PROCEDURE(DisableDBCache)
KVN_PROCEDURE(ReloadDBLanguage)
KVN_PROCEDURE(BeginCatchErrors)
KVN_PROCEDURE(EndCatchErrors)
#undef KVN_PROCEDURE

void PrefetchDBArticles(const QStringList& AArticles)
{
    auto* f = Slot(&TEntryPoints::PrefetchDBArticles);
    if (!f)
        return;
    // The export takes a count and an array of text pointers. The pointers lead into the strings
    // of AArticles, so neither they nor the array outlive this call. An empty list is passed on
    // with a count of zero, and the array pointer may then be null.
    std::vector<const char16_t*> texts;
    texts.reserve(size_t(AArticles.size()));
    for (const String& a : AArticles)
        texts.push_back(W(a));
    f(std::int32_t(texts.size()), texts.data());
}

bool SelectDBArticles(const String& AArticles)
{
    auto* f = Slot(&TEntryPoints::SelectDBArticles);
    return f && f(W(AArticles)) != 0;
}

bool SelectDBField(const String& AFieldName, const String& AValue)
{
    auto* f = Slot(&TEntryPoints::SelectDBField);
    return f && f(W(AFieldName), W(AValue)) != 0;
}

bool ApproveComponent(const String& AArticle)
{
    auto* f = Slot(&TEntryPoints::ApproveComponent);
    return f && f(W(AArticle)) != 0;
}

String ExpandEnvString(const String& AText)
{
    // Here the neutral answer is the input itself, not an empty text: a path without expansion is
    // still usable. An empty input returns at once, without causing a deferred opening.
    if (AText.isEmpty() || !Slot(&TEntryPoints::ExpandEnvString))
        return AText;
    return TextOut(&TEntryPoints::ExpandEnvString, W(AText));
}

std::unique_ptr<QStringList> GetUrlLinks(const String& AArticle)
{
    // No links and no library both give null, so the caller must test the pointer before reading
    // the list, which it then owns. The library's text is split at semicolons, and quotes protect
    // a semicolon inside a link: "a;b";c gives the two links a;b and c.
    const String text = TextOut(&TEntryPoints::GetUrlLinks, W(AArticle));
    if (text.isEmpty())
        return nullptr;
    TStringList parsed;
    parsed.SetQuoteChar(u'"');
    parsed.SetDelimiter(u';');
    parsed.SetDelimitedText(text);
    auto links = std::make_unique<QStringList>();
    for (int i = 0; i < parsed.Count(); ++i)
        links->append(parsed[i]);
    return links;
}

bool OpenUrlLink(const String& ALink, QWidget* AOwner)
{
    auto* f = Slot(&TEntryPoints::OpenUrlLink);
    return f && f(W(ALink), reinterpret_cast<intptr_t>(AOwner)) != 0;
}

// Returns -1 without the library, so that a missing answer differs from a size of zero.
// GetFieldSize does the same, but GetFieldType answers 0.
int GetAssignedFieldSize(int AKind)
{
    auto* f = Slot(&TEntryPoints::GetAssignedFieldSize);
    return f ? f(std::int32_t(AKind)) : -1;
}

int GetFieldSize(const String& AFieldName)
{
    auto* f = Slot(&TEntryPoints::GetFieldSize);
    return f ? f(W(AFieldName)) : -1;
}

int GetFieldType(const String& AFieldName)
{
    auto* f = Slot(&TEntryPoints::GetFieldType);
    return f ? f(W(AFieldName)) : 0;
}

String SelectDBMenuLink(const String& AText, bool AWithText)
{
    // Without the export the caller gets its own link text back, so assigning the result does not
    // erase an existing link. With the export its answer is returned as it comes, also when it is
    // empty.
    if (!Slot(&TEntryPoints::SelectDBMenuLink))
        return AText;
    TModalScope modal;
    return TextOut(&TEntryPoints::SelectDBMenuLink, W(AText), Flag16(AWithText));
}

String GetDBMenuLinkText(const String& ALink)
{
    return TextOut(&TEntryPoints::GetDBMenuLinkText, W(ALink));
}

// --- Routines over the wrappers --------------------------------------------------------------

String GetArticleOrAltArticleVal()
{
    String article = GetArticleVal();
    return article.isEmpty() ? GetAltArticleVal() : article;
}

namespace {

// Collects the names behind a pair of exports, one giving the count and one the name for an index
// from zero. AList is extended, not cleared, and the result is the number of names added. Empty
// names are skipped: with a count of 5 and one empty name the result is 4.
template <class C, class N>
int AppendNames(C* TEntryPoints::*ACount, N* TEntryPoints::*AName, QStringList& AList)
{
    C* Count = Slot(ACount);
    if (!Count || !Slot(AName))
        return 0;
    const int before = int(AList.size());
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        String name = TextOut(AName, std::int32_t(i));
        if (!name.isEmpty())
            AList.append(name);
    }
    return int(AList.size()) - before;
}

} // namespace

int GetDataBaseFieldNames(QStringList& AList)
{
    return AppendNames(&TEntryPoints::GetDataBaseFieldsCount, &TEntryPoints::GetDataBaseFieldName,
                       AList);
}

int GetSymbolFieldNames(QStringList& AList)
{
    return AppendNames(&TEntryPoints::GetSymbolFieldsCount, &TEntryPoints::GetSymbolFieldName,
                       AList);
}

int GetDataBaseTableNames(QStringList& AList)
{
    // Override cursors exist only in a GUI application, so a console host skips them. The answer
    // is kept in a variable so that setting and restoring stay paired, because Qt stacks these
    // cursors and one left over would stay on the screen.
    const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int added = AppendNames(&TEntryPoints::GetDataBaseTableCount,
                                  &TEntryPoints::GetDataBaseTableName, AList);
    if (cursor)
        QGuiApplication::restoreOverrideCursor();
    return added;
}

bool IsDataBaseField(const String& AName)
{
    // Fetches the complete list of names on every call; a caller that tests many names does better
    // to fetch it once. Without the library no name is a field.
    QStringList names;
    GetDataBaseFieldNames(names);
    return names.contains(AName, Qt::CaseInsensitive);
}

String GetSymbolValExpanded()
{
    return ExpandDBFileReferences(GetSymbolVal());
}

String GetPinNameValExpanded()
{
    return ExpandDBFileReferences(GetPinNameVal());
}

String GetPinLabelValExpanded()
{
    return ExpandDBFileReferences(GetPinLabelVal());
}

String GetAdditionalsFieldExpanded(bool& AUnit)
{
    // Set first, so that the caller's variable has a defined value also on the early return.
    AUnit = false;
    if (!Loaded())
        return {};
    String value = GetAdditionalsField();
    // The mark is searched for in upper case only, anywhere in the value, and every occurrence is
    // removed: "UNIT=A1;A2" becomes "A1;A2" with AUnit true. This happens before the expansion, so
    // a mark inside a referenced file does not set AUnit.
    if (value.contains(QStringLiteral("UNIT="))) {
        AUnit = true;
        value.remove(QStringLiteral("UNIT="));
    }
    return ExpandDBFileReferences(value.trimmed());
}

int CountDBPinNames(int ASection)
{
    if (!Loaded())
        return 0;
    // Sections are separated by semicolons and counted from 1. For "A;B;C" and ASection 2 the loop
    // takes A and then B, so B is the section and C the rest. If the list ends early, the last
    // item taken stands.
    String rest = GetPinNameVal();
    String section;
    int removed = 0;
    for (int i = 0; i < ASection; ++i) {
        String item;
        if (!TakeFirstListItem(true, u';', rest, item))
            break;
        section = item;
        ++removed;
    }
    // Section 0 means the whole value. A blank section falls back to what is left behind it, so an
    // empty second entry in "A;;C" leads to C being counted.
    if (ASection == 0 || removed == 0 || section.trimmed().isEmpty())
        section = rest;
    // The section may itself be a file reference. It is resolved here, so the names in the file
    // are counted and not the reference.
    String pins = ExpandDBFileReference(section);
    if (pins.trimmed().isEmpty())
        return 0;
    int count = 0;
    String item;
    while (TakeFirstListItem(true, u',', pins, item))
        ++count;
    return count;
}

// Both exports are fetched before either is called, so a selection is not changed when the lookup
// cannot be opened afterwards. The result of the selection is not looked at: the lookup opens even
// if nothing was selected, unlike in SelectArticlesInLookup.
bool OpenLookupWithArticles(const String& AArticles)
{
    auto* select = Slot(&TEntryPoints::SelectDBArticles);
    auto* show = Slot(&TEntryPoints::GetdataBasedata);
    if (!select || !show)
        return false;
    select(W(AArticles));
    return show(0) != 0;
}

namespace {

bool SelectArticleList(const String& AArticle, String (*AField)())
{
    if (!Loaded())
        return false;
    // FindDBArticle has to come first, because the getter behind AField takes no article and reads
    // the record that is current. The field is expanded and its semicolons become commas, so
    // "A1;A2" is passed on as "A1,A2". For an unknown article the list stays empty and the lookup
    // still opens.
    String list;
    if (FindDBArticle(AArticle) != 0)
        list = ExpandDBFileReferences(AField().trimmed()).replace(u';', u',');
    return OpenLookupWithArticles(list);
}

} // namespace

bool SelectOptionalAccessories(const String& AArticle)
{
    return SelectArticleList(AArticle, &GetOptionalAccessoryField);
}

bool SelectAddOns(const String& AArticle)
{
    return SelectArticleList(AArticle, &GetAddOnField);
}

bool SelectArticlesInLookup(const String& AArticles)
{
    // A failed selection ends the call without opening the lookup. The search controls are hidden
    // before GetdataBasedata, since that call runs the window and returns only afterwards.
    if (!SelectDBArticles(AArticles))
        return false;
    HideDBSearchEditControls();
    return GetdataBasedata(false);
}

std::unique_ptr<QStringList> GetCatchErrors()
{
    // The first slot goes through Slot, so a deferred opening has run before the second is read
    // directly. Null stands for no library and for no errors alike; a list that is returned holds
    // at least one entry.
    auto* count = Slot(&TEntryPoints::CatchErrorCount);
    if (!count || !Slots().GetCatchError)
        return nullptr;
    const int n = count();
    if (n <= 0)
        return nullptr;
    auto list = std::make_unique<QStringList>();
    for (int i = 0; i < n; ++i)
        list->append(TextOut(&TEntryPoints::GetCatchError, std::int32_t(i), Flag16(true)));
    return list;
}

namespace {

// The location [Database] of the settings names, a relative file against the folder.
String IniDBLocation(TCustomIniFile* AIniFile, const String& AFolder, bool& AIsAlias)
{
    AIsAlias = false;
    if (!AIniFile)
        return {};
    const String section = QStringLiteral("Database");
    const String alias = AIniFile->ReadString(section, QStringLiteral("DBAlias"), {});
    const String table = AIniFile->ReadString(section, QStringLiteral("DBTable"), {});
    // An alias takes precedence over DatabaseFile. Its location carries the semicolon even when
    // the table is empty, so "Parts" without a table gives "Parts;". A file gets a semicolon only
    // together with a table, as in "parts.mdb;Articles".
    if (!alias.isEmpty()) {
        AIsAlias = true;
        return alias + u';' + table;
    }
    String file = AIniFile->ReadString(section, QStringLiteral("DatabaseFile"), {});
    if (file.isEmpty())
        return {};
    if (GetFileNamePart(4, file).isEmpty())
        file = JoinPath(AFolder, file);
    if (!table.isEmpty())
        file += u';' + table;
    return file;
}

} // namespace

String GetDBLocation(TCustomIniFile* AIniFile, const String& AFolder)
{
    // Once the library is loaded its answer counts, even an empty one, and the settings are not
    // consulted. AIniFile and AFolder matter only without the library; a null AIniFile then gives
    // an empty location.
    if (Loaded())
        return GetDBAliasAndTableName();
    bool alias = false;
    return IniDBLocation(AIniFile, AFolder, alias);
}

// Reads the settings alone and does not ask the library, so it does not cause a deferred opening.
// Without the settings object the location is empty and the alias flag false. AIsAlias may be
// null.
String SettingsDBLocation(bool* AIsAlias)
{
    TDefsObject* defs = Defs();
    std::unique_ptr<TMemIniFile> ini;
    if (defs)
        ini = std::make_unique<TMemIniFile>(defs->UserFileName());
    bool alias = false;
    const String location =
        IniDBLocation(ini.get(), defs ? defs->GetLibraries(lt_Database) : String(), alias);
    if (AIsAlias)
        *AIsAlias = alias;
    return location;
}

String GetDatabaseFileName()
{
    // A database opened under an alias has no file name to report. This question also runs a
    // deferred opening, so the location below already comes from the library if it could be
    // loaded.
    if (!GetDBAliasName().isEmpty())
        return {};
    std::unique_ptr<TCustomIniFile> ini;
    if (Defs())
        ini = std::make_unique<TMemIniFile>(Defs()->UserFileName());
    const String location = GetDBLocation(ini.get(), {});
    const qsizetype semicolon = location.indexOf(u';');
    return semicolon < 0 ? String() : location.left(semicolon);
}

QStringList BuildDatabaseEditorArguments()
{
    QStringList arguments;
    // The flag is set together with the location on both paths, so it describes the location that
    // is really passed. When the library knows only the table, the settings replace both values.
    bool alias = false;
    String location;
    if (Loaded()) {
        location = GetDBAliasAndTableName();
        alias = !GetDBAliasName().isEmpty();
        // Without an open database the library knows only the table.
        if (!location.contains(u';') || location.section(u';', 0, 0).trimmed().isEmpty())
            location.clear();
    }
    // Switched off, the settings still name the database.
    if (location.isEmpty())
        location = SettingsDBLocation(&alias);
    // An empty argument list tells the caller that there is no database to edit; a bare table such
    // as ";Articles" counts as none. Otherwise the location comes last, behind the optional
    // switches: a read-only alias gives /R, /B and then "Parts;Articles".
    if (location.section(u';', 0, 0).trimmed().isEmpty())
        return arguments;
    if (Defs() && Defs()->DbReadOnly())
        arguments.append(QStringLiteral("/R"));
    if (alias)
        arguments.append(QStringLiteral("/B"));
    arguments.append(location);
    return arguments;
}

// --- "FILE=" references ----------------------------------------------------------------------

void SetDBFileFolders(std::function<QStringList()> AFolders)
{
    // The function is called again for every check, so it may return different folders over time
    // and should be quick. Its first folder is the base for relative file names.
    Binding().FileFolders = std::move(AFolders);
}

// Tells only whether there is a source for the folders, not whether that source names any.
bool DBFileFoldersKnown()
{
    return Binding().FileFolders || Defs();
}

namespace {

QStringList AllowedFolders()
{
    // A registered function replaces the folders of the settings completely. If it returns an
    // empty list, every file reference is refused.
    if (Binding().FileFolders)
        return Binding().FileFolders();
    QStringList folders;
    if (Defs())
        for (int kind = 0; kind < LibraryTypeCount; ++kind) {
            const String folder = Defs()->GetLibraries(TLibraryTypes(kind));
            if (!folder.trimmed().isEmpty())
                folders.append(folder);
        }
    return folders;
}

String DatabaseFolder()
{
    const QStringList folders = AllowedFolders();
    // value(0) gives an empty text for an empty list, where indexing would be invalid. A relative
    // name then has no base folder.
    if (Binding().FileFolders)
        return folders.value(0);
    return Defs() ? Defs()->GetLibraries(lt_Database) : String();
}

bool Inside(const String& APath, const String& AFolder)
{
    // The closing slash makes the comparison stop at a whole folder name: "/lib/db" must not
    // accept "/lib/db2/x.txt". Cleaning removes a trailing slash except for the root, which is why
    // the end is tested. APath has to be cleaned already, as a remaining ".." would satisfy the
    // comparison by text alone.
    String folder = QDir::cleanPath(AFolder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return APath.startsWith(folder);
}

// Both sides have to be in the same form. With ACanonical the library folder is resolved through
// its links too; otherwise a library folder that is itself a link would reject its own files.
bool InsideAllowed(const String& APath, bool ACanonical)
{
    for (const String& folder : AllowedFolders()) {
        const String native = StoredToNativePath(folder);
        const String base = ACanonical ? QFileInfo(native).canonicalFilePath() : native;
        // The canonical path of a folder that does not exist is empty. Inside would turn an empty
        // folder into "/" and accept every absolute path, so such entries are skipped.
        if (!base.isEmpty() && Inside(APath, base))
            return true;
    }
    return false;
}

} // namespace

// The file a reference names, found without regard to case; empty when it does not exist or,
// with a message, when it lies outside the library folders (ARefused set).
String LocateDBDataFile(const String& AName, bool* ARefused, bool AShowRefusal)
{
    // Starts as refused and is withdrawn once the name has passed the first folder check. The
    // caller can thus tell the two empty results apart: true for a file outside the folders, false
    // for one that does not exist.
    if (ARefused)
        *ARefused = true;
    // The name is joined to the database folder and cleaned before the check, so that ".." is
    // resolved first. From "/lib/db" the name "../x.txt" becomes "/lib/x.txt", which passes only
    // if another library folder contains it.
    const String native = QDir::cleanPath(ExpandRelativePath(StoredToNativePath(DatabaseFolder()),
                                                             StoredToNativePath(AName.trimmed())));
    // A name that is still relative had no database folder to be resolved against and is refused
    // as well.
    if (!QFileInfo(native).isAbsolute() || !InsideAllowed(native, false)) {
        if (AShowRefusal)
            ShowErrorMessage(BindingText(txFileOutsideLibraries, {AName}));
        return {};
    }
    String found;
    if (ARefused)
        *ARefused = false;
    // A folder of that name counts as missing, not as refused. The search also returns the
    // spelling used on disk, and from here on that path is used.
    if (!FindFileNoCase(native, found) || !QFileInfo(found).isFile())
        return {};
    // A link inside the folder may still lead out of it.
    if (!InsideAllowed(QFileInfo(found).canonicalFilePath(), true)) {
        if (ARefused)
            *ARefused = true;
        if (AShowRefusal)
            ShowErrorMessage(BindingText(txFileOutsideLibraries, {AName}));
        return {};
    }
    return found;
}

namespace {

String LocateReferencedFile(const String& AName)
{
    return LocateDBDataFile(AName, nullptr);
}

// Reads the file's lines; false after the error box when reading failed.
bool ReadReferencedLines(const String& APath, QStringList& ALines)
{
    // Lines are appended as they are read, so after a failure ALines holds those that came before
    // it. Errors of the file and exceptions from reading both end in the same message.
    try {
        TKvnFile file;
        file.CheckIOError(file.OpenFile(APath, true));
        // The special characters are mapped only for files read as ASCII. In other files the same
        // code points stand for themselves and have to remain.
        const bool ansi = file.IsReadingASCII();
        String line;
        while (!file.Eof()) {
            file.CheckIOError(file.ReadLN(line));
            ALines.append(ansi ? MapDBFileSpecialChars(line) : line);
        }
        file.CloseFile();
        return true;
    } catch (const std::exception&) {
        ShowErrorMessage(BindingText(txFileReadError, {APath}));
        return false;
    }
}

} // namespace

// Each character is replaced by exactly one other, so positions and length of the line stay the
// same. No replacement character is itself searched for later, so the order of the steps does not
// matter. U+00B6, for example, becomes U+339F, the square millimetre sign.
String MapDBFileSpecialChars(const String& ALine)
{
    String line = ALine;
    line.replace(QChar(0x201E), QChar(0x23DA));
    line.replace(QChar(0x2026), QChar(0x23CA));
    line.replace(QChar(0x00B6), QChar(0x339F));
    line.replace(QChar(0x00B7), QChar(0x00B2));
    line.replace(QChar(0x00B8), QChar(0x00B3));
    return line;
}

String ExpandDBFileReferences(const String& AValue, const String& ARecord)
{
    const String value = AValue.trimmed();
    // Only the first reference in the value is expanded, and the mark must be in upper case. A
    // value without one comes back trimmed.
    const qsizetype at = value.indexOf(QStringLiteral("FILE="));
    if (at < 0)
        return value;
    // The reference runs to the next semicolon, which stays with the suffix. "A;FILE=x.txt;B"
    // splits into "A;", "FILE=x.txt" and ";B"; if the file does not exist, the result is "A;B".
    const String prefix = value.left(at);
    const qsizetype end = value.indexOf(u';', at);
    const String reference = end < 0 ? value.mid(at) : value.mid(at, end - at);
    const String suffix = end < 0 ? String() : value.mid(end);
    // A comma in the reference introduces a number of items, as in "FILE=x.txt,3". That form is
    // left to ExpandDBFileReference, which returns the items as a list separated by commas.
    if (reference.contains(u','))
        return prefix + ExpandDBFileReference(reference) + suffix;
    // Separates a refusal, which has its own message, from a missing file, which is only logged.
    // The log entry names ARecord or, if that is empty, the current article.
    bool refused = false;
    const String path = LocateDBDataFile(reference.mid(5), &refused);
    if (path.isEmpty()) {
        // The rest of the field stays usable; only the reference is left out.
        if (!refused)
            LogMessage(BindingText(txDataFileMissing,
                                   {reference.mid(5).trimmed(),
                                    ARecord.isEmpty() ? GetArticleOrAltArticleVal() : ARecord}));
        // One separator between the parts kept, so no empty entry takes the reference's place.
        return prefix.endsWith(u';') && suffix.startsWith(u';') ? prefix + suffix.mid(1)
                                                                : prefix + suffix;
    }
    // The extension decides how the lines are joined: commas for .CBL in any case, semicolons for
    // other files.
    const QChar separator =
        GetFileNamePart(1, path).toUpper() == QStringLiteral(".CBL") ? u',' : u';';
    QStringList lines;
    const bool read = ReadReferencedLines(path, lines);
    String joined;
    for (const String& raw : lines) {
        const String line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // A line that already ends in a comma or semicolon keeps it and gets no second separator.
        // In a .CBL file the lines "p" and "q;" give "p,q;".
        joined += line;
        if (!line.endsWith(u',') && !line.endsWith(u';'))
            joined += separator;
    }
    if (!read)
        return prefix + joined;
    return prefix + joined + suffix;
}

String ExpandDBFileReference(const String& APart)
{
    // A text without the mark is returned untouched, so callers can pass plain values and
    // references alike. With the mark, whatever stands in front of it is dropped.
    if (!APart.contains(QStringLiteral("FILE=")))
        return APart;
    String part = APart.mid(APart.indexOf(QStringLiteral("FILE=")) + 5);
    // Zero stands for no limit. A number that is missing or unreadable also leads here, so
    // "FILE=x.txt,abc" returns the whole file; a negative one has the same effect, because the
    // loop below only acts on positive counts.
    int count = 0;
    const qsizetype comma = part.indexOf(u',');
    if (comma >= 0) {
        bool ok = false;
        count = part.mid(comma + 1).trimmed().toInt(&ok);
        if (!ok)
            count = 0;
        part = part.left(comma);
    }
    const String path = LocateReferencedFile(part);
    if (path.isEmpty())
        return {};
    QStringList lines;
    ReadReferencedLines(path, lines);
    String result;
    for (const String& raw : lines) {
        String line = raw.trimmed();
        if (line.isEmpty())
            continue;
        String item;
        while (TakeFirstListItem(true, u',', line, item)) {
            // The count falls by one per item and runs across lines. With the lines "1,2" and
            // "3,4" a count of 3 collects "1," and "1,2," and then returns "1,2,3". Without a
            // limit the result is "1,2,3,4,": the closing comma is missing only when the limit was
            // reached.
            if (count == 1)
                return result + item;
            result += item + u',';
            if (count > 0)
                --count;
        }
    }
    return result;
}

} // namespace kvndbdlg
