/*
 * Opens list import windows for document windows and keeps one program-wide list of them, in the
 * order they were added, as guarded pointers that turn null when a window dies. ImportListFile
 * asks for a file where its mode needs one, creates the window, fills it from the file, the
 * project or a load list, and shows it. The routines after it look through that list to find,
 * count, refresh, close or restyle windows. RegisterListImportWindows hands these entries to the
 * service tables, through which the rest of the program calls them.
 */
#include "objectlists/gui/LoadListWindows.h"

#include "objectlists/gui/DBFieldSaveDialog.h"
#include "objectlists/gui/LoadListWindow.h"

#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "handlers/HandlerServices.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <vector>

using namespace listimport;

namespace {

std::vector<QPointer<TLoadListWindow>>& Windows()
{
    static std::vector<QPointer<TLoadListWindow>> List;
    return List;
}

TFormBounds& Bounds()
{
    static TFormBounds B;
    return B;
}

// Each window goes alone: closing one may close no other.
template <class F> void ForEachWindow(F&& AStep)
{
    // AStep may delete its window, and RemoveLoadListWindow erases entries from the list. Walking
    // a copy keeps the iterators valid, and the guarded pointers in the copy turn null for windows
    // that went meanwhile.
    const auto Copy = Windows();
    for (const QPointer<TLoadListWindow>& W : Copy)
        if (W)
            AStep(*W);
}

String SettingsFile()
{
    return QDir(HomeFolder()).filePath(QStringLiteral("KvnCad.INI"));
}

String LastFilterType()
{
    const String File = SettingsFile();
    // A missing file is a first start: the default applies.
    if (QFileInfo::exists(File) && !QFileInfo(File).isReadable()) {
        ErrorMessageBox(Format(GetLanguageText(2543), {QDir::toNativeSeparators(File)}));
        return QStringLiteral("*.XLS");
    }
    return ReadIniString(File, QStringLiteral("LastUsed"), QStringLiteral("LastUsedListFilterType"),
                         QStringLiteral("*.XLS"));
}

// The open dialog of a list file; false when cancelled.
bool AskListFile(TDocWindow& AWindow, TImportListRequest& R, const String& ALastFilter)
{
    QStringList Filters;
    // The dialog starts with the first filter of the list, so the order decides which files are
    // shown first. With ImportFilterOrder set, the remembered type has no say.
    if (R.ImportFilterOrder)
        Filters = {GetLanguageText(1946), GetLanguageText(2772), GetLanguageText(2737)};
    else if (ALastFilter.toUpper() == QLatin1String("*.XML"))
        Filters = {GetLanguageText(2737), GetLanguageText(1946), GetLanguageText(2772)};
    else
        Filters = {GetLanguageText(2772), GetLanguageText(1946), GetLanguageText(2737)};
    String Folder, Name;
    // Without an earlier file the name becomes the filter pattern, such as "*.XLS"; its star makes
    // the check below clear it, so nothing is preselected.
    if (R.FileName.trimmed().isEmpty()) {
        IDocWindowHost* Host = DocWindowHost();
        Folder = Host ? Host->ListFolder() : String();
        Name = ALastFilter;
    } else {
        Folder = QFileInfo(R.FileName).absolutePath();
        Name = QFileInfo(R.FileName).fileName();
    }
    if (Name.contains(u'*'))
        Name.clear();
    QFileDialog Dialog(&AWindow, GetLanguageText(R.CompList ? 4 : 5), Folder,
                       Filters.join(QStringLiteral(";;")));
    Dialog.setObjectName(QStringLiteral("OpenDialog"));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    if (!Name.isEmpty())
        Dialog.selectFile(Name);
    if (!RunForm(&Dialog, QStringLiteral("TOpenDialog")) || Dialog.selectedFiles().isEmpty())
        return false;
    R.FileName = Dialog.selectedFiles().constFirst();
    // A chosen "Parts.xml" is remembered as "*.XML", the one value that changes the filter order
    // next time. Failing to store it is reported, but the chosen file is still used.
    const String Type = QStringLiteral("*.") + QFileInfo(R.FileName).suffix().toUpper();
    if (!WriteIniString(SettingsFile(), QStringLiteral("LastUsed"),
                        QStringLiteral("LastUsedListFilterType"), Type))
        ErrorMessageBox(Format(GetLanguageText(2543), {QDir::toNativeSeparators(SettingsFile())}));
    return true;
}

// The window mode of a command's number (that of TLoadListWinMode).
TLoadListWinMode ModeOf(int AMode)
{
    // The number is cast only inside the range of the mode values; one outside it falls back to
    // importing from a file.
    return AMode >= lm_FromFile && AMode <= lm_FromDiaPages ? TLoadListWinMode(AMode) : lm_FromFile;
}

} // namespace

bool ImportListFile(TDocWindow& AWindow, TImportListRequest& ARequest)
{
    const String LastFilter = ARequest.Mode == lm_FromFile ? LastFilterType() : String();
    // Silent skips the dialog only when the file exists; a missing file is asked for even then.
    // Cancelling returns before a window has been created.
    if (ARequest.Mode == lm_FromFile &&
        !(ARequest.Silent && QFileInfo::exists(ARequest.FileName)) &&
        !AskListFile(AWindow, ARequest, LastFilter))
        return false;
    QPointer<TLoadListWindow> Window =
        new TLoadListWindow(AWindow, ARequest.CompList, ARequest.Mode);
    if (ARequest.Mode == lm_MechPlace) {
        Window->LoadMechanicalComponents(ARequest.SearchStr, ARequest.AllMechPages);
    } else if (ARequest.Mode != lm_FromFile) {
        Window->LoadProjectComponents();
    } else {
        // The window is deleted on both ways to fail. A false result ends without a message here,
        // while an exception adds its own text to the message shown.
        try {
            if (!Window->OpenListFile(ARequest.FileName, ARequest.DefinitionFile)) {
                delete Window;
                return false;
            }
        } catch (const Exception& E) {
            delete Window;
            MessageDlgOk(
                ProgramTitle(),
                Format(GetLanguageText(2543), {QDir::toNativeSeparators(ARequest.FileName)}) +
                    QStringLiteral("&&") + E.Message(),
                mtError);
            return false;
        }
    }
    // The stored bounds are applied before the window appears, and the document window is given
    // the focus after show(), which may have moved the activation.
    LoadFormBounds(Window, Bounds());
    Window->show();
    AWindow.FocusWindow();
    return true;
}

TLoadListWindow* LastLoadListWindow()
{
    for (auto It = Windows().rbegin(); It != Windows().rend(); ++It)
        if (*It)
            return *It;
    return nullptr;
}

void SignalLoadListWindowsOf(TDocWindow& AWindow)
{
    ForEachWindow([&](TLoadListWindow& W) {
        if (W.Owner() == &AWindow)
            W.RequestUpdate();
    });
}

void CloseLoadListWindowsOf(TDocWindow& AWindow)
{
    ForEachWindow([&](TLoadListWindow& W) {
        if (W.Owner() == &AWindow)
            delete &W;
    });
}

void SetLoadListWindowsStayOnTop(bool AOnTop)
{
    ForEachWindow([&](TLoadListWindow& W) { SetStayOnTop(W, AOnTop); });
}

void SetLoadListWindowsAlphaBlend(bool AOn, int AValue)
{
    ForEachWindow([&](TLoadListWindow& W) {
        // AValue is taken as 0 to 255 and clamped, so 128 gives an opacity of about 0.5. The
        // active window is set back to fully opaque.
        W.setWindowOpacity(AOn && !W.isActiveWindow() ? std::clamp(AValue, 0, 255) / 255.0 : 1.0);
    });
}

void AddLoadListWindow(TLoadListWindow* AWindow)
{
    Windows().emplace_back(AWindow);
}

void RemoveLoadListWindow(TLoadListWindow* AWindow)
{
    auto& List = Windows();
    // A window that is neither visible nor created in the window system leaves the shared bounds
    // as they are.
    if (AWindow->isVisible() || AWindow->testAttribute(Qt::WA_WState_Created))
        SaveFormBounds(AWindow, Bounds());
    std::erase_if(
        List, [AWindow](const QPointer<TLoadListWindow>& W) { return !W || W.data() == AWindow; });
}

TLoadListWindow* LoadListWindowBefore(const TLoadListWindow* AWindow)
{
    TLoadListWindow* Before = nullptr;
    // Entries whose window is gone are skipped: with A, a dead entry and B in the list, the window
    // before B is A. A window that is not listed gives null.
    for (const QPointer<TLoadListWindow>& W : Windows()) {
        if (W.data() == AWindow)
            return Before;
        if (W)
            Before = W;
    }
    return nullptr;
}

int LoadListWindowCount()
{
    return int(std::count_if(Windows().begin(), Windows().end(),
                             [](const QPointer<TLoadListWindow>& W) { return bool(W); }));
}

void RegisterListImportWindows()
{
    TListImportServices Import;
    Import.ImportListFile = [](TDocWindow& AWindow, bool AComponentList, bool AByDefinition,
                               String& ALastFile, const String& ADefinition, int ATarget,
                               bool ASilent) {
        TImportListRequest R;
        R.CompList = AComponentList;
        R.ImportFilterOrder = AByDefinition;
        R.FileName = ALastFile;
        R.DefinitionFile = ADefinition;
        R.Mode = ModeOf(ATarget);
        R.Silent = ASilent;
        // The caller's file name changes only after a successful import, so a cancelled dialog
        // leaves it as it was.
        if (ImportListFile(AWindow, R))
            ALastFile = R.FileName;
    };
    Import.ReloadListImports = &SignalLoadListWindowsOf;
    SetListImportServices(std::move(Import));

    // The load command with its list setting on opens a window over the page's load list.
    TSymbolCommandDialogs Commands = SymbolCommandDialogs();
    // The current table is copied, this one entry is replaced and the table is put back, so
    // entries set by others stay in force. The other tables below are treated alike.
    Commands.ImportListFile = [](TDocWindow& AWindow, int AListKind, bool AAllMechPages,
                                 const String& ASearchText, int AMode) {
        TImportListRequest R;
        R.CompList = AListKind == 1;
        R.AllMechPages = AAllMechPages;
        R.SearchStr = ASearchText;
        R.Mode = ModeOf(AMode);
        ImportListFile(AWindow, R);
    };
    SetSymbolCommandDialogs(std::move(Commands));

    TAreaToolServices Area = AreaToolServices();
    Area.SignalLoadListWindows = &SignalLoadListWindowsOf;
    SetAreaToolServices(std::move(Area));

    TObjectListerServices Lister = ObjectListerServices();
    // The capture reads the earlier handler before the assignment replaces it. The import windows
    // close first, then the earlier handler runs.
    Lister.WindowClosing = [Before = Lister.WindowClosing](TDocWindow& AWindow) {
        CloseLoadListWindowsOf(AWindow);
        if (Before)
            Before(AWindow);
    };
    SetObjectListerServices(std::move(Lister));

    SetDBFieldSaveDialog([](const QList<TDBFieldChoice>& AChoices, QStringList& AChecked) {
        QList<TDBFieldChoice> Choices = AChoices;
        if (!ExecuteDBFieldSaveDialog(Choices))
            return false;
        // The caller's list is cleared only once the dialog was accepted, then filled with the
        // names whose lowest flag bit is set.
        AChecked.clear();
        for (const TDBFieldChoice& C : Choices)
            if (C.Flags & 1)
                AChecked.append(C.Name);
        return true;
    });
}
