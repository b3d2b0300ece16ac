/*
 * Carries one import from the question to the user through to the finished drawing. Prepare makes
 * the driver, gives it the map file and, for an interactive import, shows the dialog, whose
 * callbacks read the drawing through that same driver. Run then binds the driver to the caller's
 * application, connects its events to the log or to the feedback windows, and runs it. The driver
 * in FDriver is what links the two calls; Run takes it out and destroys it at the end.
 */
#include "GuiImportRun.h"

#include "ImportDialog.h"
#include "ImportFeedback.h"

#include "plugins/dxfimport/core/KvnContext.h"

#include "ToolTexts.h"
#include "foundation/LogMessages.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QApplication>
#include <QFileInfo>

namespace dxfimport {

using namespace kvn;

namespace {

// Counts for the whole process and across runs, so a test compares the value before and after an
// import.
int GDialogsShown = 0;

// Qt keeps override cursors on a stack, so each set needs exactly one restore, also when an
// exception leaves the scope. A copy would restore once too often and is therefore forbidden.
struct TBusyCursor {
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// A silent run's warning goes to the program's log and to the import's log file, which is
// opened for the first one, so none is lost.
void LogImportWarning(const String& AText)
{
    LogMessage(AText);
    if (!LogStarted())
        StartLog();
    WriteLog(AText);
}

} // namespace

// Returns a reference to the one shared function, so a test replaces it by assignment; the
// replacement stays in force until another is assigned.
std::function<bool(TFormImportDlg&)>& TDwgImportRunX::DialogShower()
{
    static std::function<bool(TFormImportDlg&)> S = [](TFormImportDlg& ADialog) {
        return ADialog.Execute();
    };
    return S;
}

int TDwgImportRunX::DialogsShown()
{
    return GDialogsShown;
}

// Returns false when the user cancels or the drawing cannot be read. The application and callback
// are not known yet, so a new driver starts with null ones and Run binds the real ones. AMapFile
// is both input and output: a blank name becomes the default, and the dialog may change it.
bool TDwgImportRunX::Prepare(const String& AFileName, bool AInteractive, String& AMapFile,
                             TViews& AViews)
{
    if (AMapFile.trimmed().isEmpty())
        AMapFile = DefaultMapFile();
    if (!FDriver)
        FDriver = std::make_unique<TDwgImportDrawing>(KvnPtr<IKvnApplication>(),
                                                      KvnPtr<IBraskCallback>());
    FDriver->SetMapFile(AMapFile);
    if (!AInteractive)
        return true;
    if (!ShowImportDialog(AFileName, AMapFile, AViews))
        return false;
    FDriver->SetMapFile(AMapFile);
    return true;
}

bool TDwgImportRunX::ShowImportDialog(const String& AFileName, String& AMapFile, TViews& AViews)
{
    ++GDialogsShown;
    TDwgImportDrawing& Driver = *FDriver;
    TFormImportDlg Dialog(QApplication::activeWindow());
    Dialog.SetLabelText(
        Format(ToolText(43057, "Import %s file"), {QFileInfo(AFileName).suffix().toUpper()}));
    Dialog.OnGetViews = [&Driver] { return Driver.GetFileInfoViews(); };
    Dialog.OnGetAcadDocument = [&Driver] { return Driver.OpenedDocument(); };
    // The answer tells the dialog whether a view may be chosen. A map whose directory is a project
    // forbids it, and the dialog then falls back to its first view.
    Dialog.OnFileInfoChanged = [&Driver](const String&, const String& AMap) {
        Driver.SetMapFile(AMap);
        return !Driver.MapFileData().ImportData().DirectoryIsProject;
    };
    Dialog.OnBeforeDrawingAccess = [&Driver](const String&) {
        const TBusyCursor Busy;
        TGetFileInfoObj* Worker = Driver.FileInfoObj();
        if (!Worker)
            return false;
        Worker->Execute();
        return !Worker->Failed();
    };
    // The map file goes in before the drawing name: without a name the dialog announces no change,
    // and Prepare has already given the driver this map.
    Dialog.SetMapFile(AMapFile);
    Dialog.SetDWGFilename(AFileName);
    {
        const TBusyCursor Busy;
        // The brief show stays off the screen: a window mapped and unmapped at once races a
        // reparenting window manager, which can leave the modal show below unmapped, a dialog
        // nobody sees that holds the program.
        Dialog.setAttribute(Qt::WA_DontShowOnScreen);
        Dialog.show();
        Driver.SetFileInfoObj(std::make_unique<TGetFileInfoObj>(
            AFileName, [&Dialog](const String& AInfo) { Dialog.SetLabelText(AInfo); },
            [&Driver](const String& AFile) { return Driver.GetFileInfo(AFile); }));
        QCoreApplication::processEvents();
        Dialog.hide();
        Dialog.setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    const bool Ok = DialogShower()(Dialog);
    if (Ok) {
        // The user may accept without opening the view list, so the worker runs here too before
        // Failed is asked.
        const TBusyCursor Busy;
        Driver.FileInfoObj()->Execute();
    }
    AMapFile = Dialog.MapFile();
    AViews = Dialog.UserViews();
    if (Ok && Driver.FileInfoObj()->Failed()) {
        const TGetFileInfoObj& W = *Driver.FileInfoObj();
        // The version text alone would hide which file failed and where: its message follows.
        const String Message =
            W.LastExceptionClass() == QStringLiteral("EInvalidDWGVersion")
                ? VersionText() + QStringLiteral("\n\n") + W.LastExceptionMessage()
                : W.LastExceptionMessage();
        ToolMessageBox(Message, ToolText(43100, "DWG/DXF import"), TToolDialogType::Error, 0,
                       QMessageBox::Ok);
        return false;
    }
    return Ok;
}

// Works without Prepare as well, with a driver made on the spot. An exception from the driver
// passes through to the caller, and the driver is destroyed then too.
bool TDwgImportRunX::Run(const TImportRequest& ARequest, TLoadedDrawingInfo& AInfo)
{
    if (!FDriver)
        FDriver = std::make_unique<TDwgImportDrawing>(ARequest.Application, ARequest.Callback);
    FDriver->Bind(ARequest.Application, ARequest.Callback);
    // The driver goes with the run, whatever way it ends.
    const std::unique_ptr<TDwgImportDrawing> Driver = std::move(FDriver);
    TImportFeedback Feedback(QApplication::activeWindow());
    Feedback.Interactive = ARequest.Interactive;
    Driver->Interactive = ARequest.Interactive;
    Driver->OnStatInfo = nullptr;
    if (!ARequest.Interactive) {
        // Nobody watches a silent run: its warnings go to the log and no window opens.
        Driver->OnWarning = [](const String& AText) { LogImportWarning(AText); };
        // The abort flag is cleared at each step, so a silent import is not stopped by its
        // progress event.
        Driver->OnProgress = [](int, bool& AAbort) { AAbort = false; };
        RunDriver(*Driver, ARequest, AInfo);
        return true;
    }
    Driver->OnWarning = [&Feedback](const String& AText) { Feedback.AddWarning(AText); };
    if (StatInfoOn())
        Driver->OnStatInfo = [&Feedback](const String& AName, int ACount) {
            Feedback.AddStatInfo(AName, ACount);
        };
    Driver->OnProgress = [&Feedback](int APosition, bool& AAbort) {
        Feedback.Progress(APosition, AAbort);
    };
    Driver->OnPrompt = [&Feedback](const String& ACaption, const String& AMessage,
                                   double ADefault) {
        return Feedback.Prompt(ACaption, AMessage, ADefault);
    };
    RunDriver(*Driver, ARequest, AInfo);
    Feedback.Finish([&ARequest] {
        try {
            safe::IKvnApplication(ARequest.Application).Redraw();
        } catch (const std::exception&) {
            throw Exception(QStringLiteral("Redraw error"));
        }
    });
    return true;
}

void RegisterInteractiveRun()
{
    SetImportRunFactory([] { return std::make_unique<TDwgImportRunX>(); });
}

} // namespace dxfimport
