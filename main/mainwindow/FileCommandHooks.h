#pragma once
// What the main window's file commands need of other subsystems, registered by them when they
// exist, and the opener of command-line files. What is absent is skipped where the commands
// guard it with "when it exists", or the command reports what is missing.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <QList>
#include <QPoint>
#include <QStringList>

#include <functional>

class TDocWindow;
class TmrlWebUpdate;

// Opens a project file as a document window (the kind ls_Project); false when it was not found.
// The main window registers its own opener; tests and automation may put theirs in.
using TOpenFileHandler = std::function<bool(const String& AFileName)>;
void SetOpenFileHandler(TOpenFileHandler AHandler);
bool HasOpenFileHandler();
const TOpenFileHandler& OpenFileHandler();

// True while a project file is read or written (the inactivity count waits).
void SetProjectFileBusyQuery(std::function<bool()> AQuery);
bool IsProjectFileBusy();
bool IsProjectFileBusyQuerySet();

// What the file-new dialog gives back.
struct TFileNewChoice {
    String TemplateFile; // may be empty
    String TemplateFolder;
    TPageFunction PageFunction = pf_Normal; // of the chosen tab
    bool Drawing = false;                   // the tab is not the project tab
    bool Create = true;                     // the "create" choice was left on
};

// What the insert-character dialog shows and gives back.
struct TInsertCharArgs {
    QStringList Fonts;
    String FontName;
    String LastChars; // in and out, also after Cancel
    String ShortCutPrefix;
    String ShortCutFile;
};

struct TFileDialogSetup;

struct TFileCommandServices {
    // The program's own open-project dialog ([DisplaySetup] OldStyleOpenDlg) with its view mode
    // (in and out) and picture preview; true with the chosen files in the set-up. Absent: the
    // standard dialog.
    std::function<bool(TFileDialogSetup& ADialog, int& AViewMode, bool AShowPictures)>
        OldStyleOpenDialog;
    // The file-new dialog (for a project: AProject); false when cancelled.
    std::function<bool(bool AProject, const QList<TPageFunction>& AFunctions, bool ACreateAllowed,
                       TFileNewChoice& AChoice)>
        FileNewDialog;
    // The options set-up of a new project: the page shown first and the pages offered.
    std::function<void(TDocWindow& AWindow, int APage, const QList<int>& APages)> OptionsSetup;
    std::function<void(TDocWindow& AWindow)> StartOnlineDesignCheck;
    // Updates the project's automatic links; true when any was updated.
    std::function<bool(TDocWindow& AWindow)> UpdateAutomaticLinks;
    // The outside project search of File Find: true with the chosen file.
    std::function<bool(const String& AStartFolder, String& AFound)> ProjectSearch;
    // Whether its library lies in the program folder: File Find is offered only then.
    std::function<bool()> ProjectSearchPresent;
    // The name of the current printer; empty when there is none.
    std::function<String()> CurrentPrinterName;
    // The text font number of the window's text link.
    std::function<int(TDocWindow& AWindow)> ActiveTextFont;
    // The insert-character dialog: true with the character chosen.
    std::function<bool(TInsertCharArgs& AArgs, QChar& AChar)> InsertCharDialog;
    // The project tree window, when it exists: a window's project added, renamed to its
    // caption, or dropped. Called only while [TreeViewWindow] TreeViewOn is on.
    std::function<void(TDocWindow& AWindow)> TreeAddProject;
    std::function<void(TDocWindow& AWindow)> TreeRenameProject;
    std::function<void(TDocWindow& AWindow)> TreeRemoveProject;
    // The notice of a known update and the message-hint window.
    std::function<void(TmrlWebUpdate& AWebUpdate)> ShowWebUpdateNotice;
    std::function<void(const QPoint& AAt, const String& AText)> ShowMessageHint;
    std::function<void()> ReleaseMessageHint;
};
void SetFileCommandServices(TFileCommandServices AServices);
const TFileCommandServices& FileCommandServices();
