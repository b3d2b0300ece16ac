/*
 * Connects the editor's hook table to the import and export windows. RegisterImportHooks installs
 * four functions: the unattended ones hand the import engine a set of callbacks that show a window
 * when an answer or some work is needed, while the menu import and the export open a wizard. The
 * folders are captured by value in the hooks that use them, so these stay usable after the
 * caller's folder object is gone. The engine decides when a callback runs; this code turns window
 * results into the values handed back.
 */
#include "tools/dbeditor/gui/ImportHooks.h"

#include "tools/dbeditor/core/EditorFolders.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/core/ImportEngine.h"
#include "tools/dbeditor/core/ImportRun.h"
#include "tools/dbeditor/core/UnattendedImport.h"
#include "tools/dbeditor/gui/EditorForms.h"
#include "tools/dbeditor/gui/EditorHooks.h"
#include "tools/dbeditor/gui/ExpWizard.h"
#include "tools/dbeditor/gui/GaugeMonitorForm.h"
#include "tools/dbeditor/gui/ImpWizard.h"
#include "tools/dbeditor/gui/ImportForm.h"
#include "tools/dbeditor/gui/ImportSetupForm.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/gui/RegisterDBLibGui.h"
#include "main/files/KvnFiles.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>

#include <cstdio>

namespace kvndb {

namespace {

// The batch log of the unattended runs: "kvndb-import.log" in the home folder, and stderr.
std::function<void(const String&)> BatchLog(const String& Home)
{
    // The path is worked out once and captured by value, because the returned function is used
    // long after this call has ended.
    const String file = QDir(Home).filePath(QStringLiteral("kvndb-import.log"));
    return [file](const String& Line) {
        const QByteArray text =
            (QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + Line + u'\n').toUtf8();
        // The file is opened for one line and closed when f leaves scope, so no handle stays open
        // between lines. If it can't be opened, the line still goes to stderr.
        QFile f(file);
        if (f.open(QIODevice::Append))
            f.write(text);
        std::fputs(text.constData(), stderr);
    };
}

TUnattendedCallbacks Callbacks(const TEditorFolders& Folders)
{
    TUnattendedCallbacks c;
    c.SystemFolder = Folders.System;
    c.HomeFolder = Folders.Home;
    c.Log = BatchLog(Folders.Home);
    c.Error = [](const String& Text) { ShowEditorError(Text); };
    c.MissingArchive = [](const String& Text) {
        // Skip, choose another archive, abort; closing the box asks again.
        for (;;) {
            const int answer =
                DBAskButtonTexts(GetDBLangString(24), Text, 3,
                                 {GetDBLangString(26), GetDBLangString(100), GetDBLangString(27)});
            if (answer != 0)
                return answer;
        }
    };
    c.BrowseArchive = [](const String& Folder) {
        // A cancelled file dialog gives an empty string, and that is what the engine receives.
        return QFileDialog::getOpenFileName(nullptr, String(), Folder,
                                            QStringLiteral("Zip archives (*.zip *.ZIP)"));
    };
    c.DriveNotReady = [](const String& Text) {
        const int answer = MessageBoxYesNoCancel(GetDBLangString(24), Text, 3);
        // A result of 0 is handed on as 3 rather than asked again, unlike the missing archive box
        // above.
        return answer == 0 ? 3 : answer;
    };
    c.UnpackArchive = [](TDBImpRecord& Rec) {
        TGaugeMonitorForm form;
        form.SetImprec(&Rec);
        // exec() blocks, so control returns to the engine when the gauge window has closed.
        form.exec();
    };
    // Each table's import window starts itself and closes after a finished run.
    c.RunImport = [](TDBImpRecord& Rec, TmrlTable& Table) {
        TImportForm form;
        form.AutoImport = true;
        form.CloseWhenFinished = true;
        form.Import(&Rec, &Table);
        // The lambda returns a copy of the outcome, since its deduced return type drops the
        // reference; the form it lives in is destroyed here.
        return form.Outcome();
    };
    c.NoDefinition = [](const String& Text) {
        return MessageBoxOkCancel(GetDBLangString(21), Text, 1) == 1;
    };
    return c;
}

// File, Import (no file: the wizard asks for one) and the command line's import of a named file:
// the wizard's page or the source's set-up window, then the import window.
bool RunWizard(QWidget* AOwner, TmrlTable* ATable, const String& AFile, const String& ASettingsFile,
               const TEditorFolders& Folders)
{
    if (!ATable)
        return false;
    TImpwizard wizard(AOwner);
    wizard.SystemFolder = Folders.System;
    wizard.HomeFolder = Folders.Home;
    wizard.ImpRecord().SystemFolder = Folders.System;
    wizard.ImpRecord().HomeFolder = Folders.Home;
    // The wizard is captured by reference, which holds because ImportIntoTable runs while it is
    // still on this stack. Its filter is read at the moment the set-up opens, not here.
    wizard.RunSetup = [&wizard](TImportSetupKind Kind, TDBImpRecord& Rec, TmrlTable& Table) {
        return RunImportSetup(Kind, Rec, Table, wizard.impFilter(), &wizard);
    };
    return ImportIntoTable(wizard, ATable, AFile, ASettingsFile) == 1;
}

void ExportShown(QWidget* AOwner, TmrlDataset* ADataset, const String& AFileName,
                 const String& ASetupFile)
{
    // An export needs an open dataset; with none, or a closed one, nothing is shown.
    if (!ADataset || !ADataset->Active())
        return;
    TExpWizard wizard(ADataset, AFileName, ASetupFile, AOwner);
    wizard.exec();
}

} // namespace

void RegisterImportHooks(const TEditorFolders& AFolders)
{
    TEditorHooks& hooks = EditorHooks();
    hooks.UpdateDatabaseFromZips = [AFolders](const String& ADatabase, const String& AFolder) {
        // The callbacks are built anew for each run.
        return UpdateDatabaseFromZips(ADatabase, AFolder, Callbacks(AFolders));
    };
    hooks.ImportTableByKey = [AFolders](const String& ATarget, const String& ASource,
                                        const String& AKey) {
        return ImportTableByKey(ATarget, ASource, AKey, Callbacks(AFolders));
    };
    hooks.ImportIntoTable = [AFolders](QWidget* AOwner, TmrlTable* ATable, const String& AFile,
                                       const String& ASettingsFile) {
        return RunWizard(AOwner, ATable, AFile, ASettingsFile, AFolders);
    };
    hooks.ExportDataset = ExportShown;
}

} // namespace kvndb
