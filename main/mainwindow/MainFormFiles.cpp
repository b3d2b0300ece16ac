// The main window's file commands: new and open (with the wrong-kind, single-document and lock
// checks), the recent files, dropped files, save, save as, save all, close and exit, the save
// and open dialogs per kind of file, exports, print, send to, the insert-character dialog and the
// manual update check.

#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "cadfile/RegisterCadFile.h"
#include "commandcontrol/CmdCtrl.h"
#include "dialogs/FileNewDialog.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "files/FileUtils.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/PageNames.h"
#include "foundation/Paths.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/WebUpdate.h"
#include "foundation/gui/UiHelpers.h"
#include "mainwindow/DdeItems.h"
#include "mainwindow/FileCommandHooks.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/PickFiles.h"
#include "mainwindow/bars/SpeedBars.h"
#include "mainwindow/bars/StatusLine.h"
#include "model/ApplicationData.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "wizard/FormWizardComp.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// This text is formatted with one argument, the drawing's file name, so a translation needs
// exactly one placeholder.
constexpr int txNotSavedNow = 65454;
// Formatted with two arguments in this order: the file name, then the reason FileReadRefusal gave.
constexpr int txCannotBeRead = 65470;

String Text(int ANumber)
{
    return GetLanguageText(Word(ANumber));
}

// Language texts joined with "|": each is one "description|mask" pair.
String Filter(std::initializer_list<int> ANumbers)
{
    QStringList Parts;
    for (int Number : ANumbers)
        Parts << Text(Number);
    // Since a text already carries its own inner "|", two of them join to four fields: "a|*.a" and
    // "b|*.b" become "a|*.a|b|*.b". The order of the numbers matters, because FilterIndex counts
    // these pairs from 1.
    return Parts.join(u'|');
}

// The second argument of IsProjectFileName picks the kind: false asks for a project name, true for
// a symbol name. A symbol file is therefore not matched by the first test here.
bool IsProjectOrDwg(const String& AName)
{
    return IsProjectFileName(AName, false) || IsDxfDwgFileName(AName);
}

// Sets a flag for the time of a command, also when it ends by an exception.
struct TFlagGuard {
    // Held by reference, so the flag must outlive the guard. The destructor writes false and not
    // the former value, which is why the commands test the flag and return before they make a
    // guard: an inner guard on the same flag would end the outer one's protection early.
    bool& Flag;
    explicit TFlagGuard(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TFlagGuard() { Flag = false; }
};

// Takes null, so it can be wrapped directly around ActiveSub even when no window is open. Callers
// test the result only once, for "no window" and "not a document window" alike.
TDocWindow* DocOf(QMdiSubWindow* ASub)
{
    return ASub ? AsDocWindow(ASub->widget()) : nullptr;
}

// The window the commands are for: the current one, else the one activated last (the area has
// no current window while the main window itself is not active).
QMdiSubWindow* ActiveSub(const QMdiArea* AArea)
{
    if (QMdiSubWindow* Sub = AArea->currentSubWindow())
        return Sub;
    // ActivationHistoryOrder lists the window activated longest ago first, so the last entry is
    // the most recent one. Null comes back only when the area holds no window.
    const QList<QMdiSubWindow*> Subs = AArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    return Subs.isEmpty() ? nullptr : Subs.last();
}

} // namespace

// ---------------------------------------------------------------------------- set-up and hooks

void TMainForm::CreateFileCommands()
{
    // The save dialog and the picture dialog live as long as the form, and the methods below
    // dereference them without a test. This set-up therefore has to run before SetSaveDir,
    // RunSaveDialog or GetPictureFileName is called.
    FSaveDialog = std::make_unique<TFileDialogSetup>();
    FSaveDialog->Save = true;
    FOpenPictureDialog = std::make_unique<TFileDialogSetup>();
    FOpenPictureDialog->ShowLinkOption = true;
    SetPictureDialogCaptions(Text(1808), Text(1809));
    // CheckForUpdatesNow uses this one object again and again, so a result it already holds can be
    // shown without asking a second time.
    FWebUpdate = std::make_unique<TmrlWebUpdate>(DefaultWebUpdateBackend());
    setAcceptDrops(true);
}

bool TMainForm::InErrorState() const
{
    return ProgramErrorState();
}

int TMainForm::InactiveCycles() const
{
    return InactivityMinutes();
}

void TMainForm::InsertRecentFile(const String& AFileName)
{
    // The list may not exist; the name is then simply not remembered.
    if (FPickFiles)
        FPickFiles->InsertFile(AFileName);
}

namespace {

// Without the defaults object the tree counts as switched off. This is only half of the test: the
// tree hooks may be empty as well, so callers check both before they call one.
bool TreeOn()
{
    return Defs() && Defs()->TreeViewWindowOn();
}

} // namespace

QStringList TMainForm::ProjectsOpenAtExit() const
{
    // The names come in order of activation with the active project put last, so opening them in
    // list order leaves that one on top. With A, B and C in the history and B current, the result
    // is A, C, B.
    QStringList Names;
    String Active;
    const QMdiSubWindow* Current = ActiveSub(FMdiArea);
    // Activated longest ago first.
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        const TDocWindow* Doc = DocOf(Sub);
        // Symbol design, templates, units, subdrawings and windows without a document are left
        // out; only projects can be listed.
        if (!Doc || Doc->InDesignSymbol() || Doc->ProjectType() != ls_Project)
            continue;
        const TDrawing* Drawing = Doc->Drawing();
        // A project never saved has a name but no file behind it, and a drawing whose name is not
        // a project name does not belong in the list either.
        if (!Drawing || Drawing->NewFile() || !IsProjectFileName(Drawing->FileName, false))
            continue;
        if (Sub == Current)
            Active = Drawing->FileName;
        else
            Names.append(Drawing->FileName);
    }
    if (!Active.isEmpty())
        Names.append(Active);
    return Names;
}

void TMainForm::TreeRenameProject(TDocWindow& AWindow)
{
    if (TreeOn() && FileCommandServices().TreeRenameProject)
        FileCommandServices().TreeRenameProject(AWindow);
}

void TMainForm::TreeRemoveProject(TDocWindow& AWindow)
{
    if (TreeOn() && FileCommandServices().TreeRemoveProject)
        FileCommandServices().TreeRemoveProject(AWindow);
}

void TMainForm::ShowSaveStatus(const String& AText, bool AAutomatic)
{
    // A carriage return separates the lines of the text. The panel has room for the first one
    // only, so the whole text goes into its tooltip: "Saved\ra.pro" shows "Saved" in the panel and
    // both lines in the tip.
    FSaveStatusText = AText;
    QLabel* Panel = StatusPanel("StatusSave");
    if (Panel) {
        Panel->setText(AText.section(u'\r', 0, 0));
        Panel->setToolTip(AText);
    }
    // An automatic save changes the panel only and leaves the hint line alone, which may be
    // showing something the user is reading. The hint line is a single line, so the line breaks
    // become blanks.
    if (!AAutomatic)
        FStatusLine->DisplayHint(String(AText).replace(u'\r', u' '));
}

void TMainForm::ProgressStart(const String& AText)
{
    FStatusLine->DisplayHint(AText);
}

void TMainForm::ProgressEnd()
{
    FStatusLine->DisplayHint(String());
}

// ------------------------------------------------------------------------------------- new

bool TMainForm::CanOpenFile()
{
    // With several documents allowed, or none open, there is nothing to clear away. Otherwise the
    // program holds one document, and the code below has to get rid of it first.
    if ((CmdCtrl() && CmdCtrl()->MDIAppl()) || FMdiArea->subWindowList().isEmpty())
        return true;
    QMdiSubWindow* Active = ActiveSub(FMdiArea);
    // CloseQuery lets the user keep the document. Once it has agreed, the drawing is marked saved
    // so that the close that follows finds no unsaved work, and the event loop runs to let the
    // closing take effect before the windows are looked at again.
    if (TDocWindow* Doc = DocOf(Active); Doc && Doc->CloseQuery()) {
        Doc->Drawing()->SetSaved(true);
        Active->close();
        QCoreApplication::processEvents();
    }
    // A closed window can stand in the list for a while, hidden, until it is deleted, so hidden
    // ones do not count. A window still shown means the close was refused or another one is open,
    // and the new document must not be made.
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        if (!Sub->isHidden())
            return false;
    return true;
}

// Makes an empty project in a new window and returns it, or null when CanOpenFile could not clear
// the place. GetStandardNewFile comes here when it has no template file to start from.
TDocWindow* TMainForm::NewFile(bool ActOpTions, bool ANoDialogs)
{
    if (!CanOpenFile())
        return nullptr;
    TDocWindow* Win = NewDocWindow();
    ActiveSub(FMdiArea)->showMaximized();
    // The name is given before the options dialog and the tree see the window, so both find the
    // final one.
    Win->UpdateFileName(NewProjectName(*Win));
    // The services are hooks that may be empty, so each is tested before its call and a missing
    // one just drops its step.
    const TFileCommandServices& Services = FileCommandServices();
    // The options dialog needs four things at once: a caller that wants it, the user's setting for
    // new files, a run in which dialogs are allowed, and an installed hook.
    if (ActOpTions && Defs() && Defs()->ProDataAtFileNew() && !ANoDialogs && Services.OptionsSetup)
        Services.OptionsSetup(*Win, 0, {0, 1, 4});
    Win->SetPageTabsVisible();
    Win->SetDividerTabsVisible();
    // Marked as loaded before the tree and the design check get the window, since both are handed
    // a finished drawing. OpenFile keeps the same order.
    Win->SetDrawingLoaded(true);
    if (TreeOn() && Services.TreeAddProject)
        Services.TreeAddProject(*Win);
    if (Defs() && Defs()->OnlineDesignCheckOn() && Services.StartOnlineDesignCheck)
        Services.StartOnlineDesignCheck(*Win);
    // The program's present defaults are written into the drawing's own data, as the starting
    // values of this project. A file opened from a template does not pass here and keeps what the
    // template brought.
    if (TDefsObject* D = Defs()) {
        TApplicationData* Data = Win->Drawing()->ApplicationData();
        const String Section = QStringLiteral("IEC/EN_61175_PreTexts");
        Data->WriteString(Section, QStringLiteral("SignalRefPreText"), D->SignalRefPreText());
        Data->WriteString(Section, QStringLiteral("SymbolRefPreText"), D->SymbolRefPreText());
        Data->WriteString(Section, QStringLiteral("CrossRefPreText"), D->CrossRefPreText());
    }
    // A window made active before its drawing was loaded has not done its activation yet.
    if (!Win->IsActive() || LastActivatedDocWindow() != Win) {
        Win->FormActivate();
        Win->update();
        Win->FocusWindow();
        SetSearchState(ss_EndSearch);
    }
    RepaintPickMenu();
    UpdateFileActions();
    return Win;
}

TDocWindow* TMainForm::GetStandardNewFile(TLoadSaveFile AFileType, bool ANoDialogs)
{
    // Settles on a template file first, then opens it as a new file or falls back to an empty one,
    // and last gives the result its name and kind. AFileType may change on the way from
    // ls_Template to ls_Project, and the later steps go by the changed value.
    String TemplateFile;
    TFileNewChoice Choice;
    const TFileCommandServices& Services = FileCommandServices();
    if (AFileType == ls_Template) {
        if (Services.FileNewDialog) {
            // Leaving the dialog without a choice ends the command with null, before any window is
            // made or closed.
            if (!Services.FileNewDialog(
                    true,
                    {pf_Normal, pf_Index, pf_Part, pf_Comp, pf_Term, pf_Cable, pf_PLC, pf_Divider},
                    true, Choice))
                return nullptr;
            TemplateFile = Choice.TemplateFile;
            // With "create" off the user wants a project that starts from the chosen template.
            // With it on, the template itself is the document, and the type stays ls_Template.
            if (!Choice.Create)
                AFileType = ls_Project;
        } else {
            // Without the dialog: the standard new file, as with "create" off.
            AFileType = ls_Project;
        }
    }
    // A template chosen in the dialog is kept; an empty choice (or no dialog) starts from the
    // standard new file, which gives a new project's pages their title block.
    if (AFileType == ls_Project && TemplateFile.trimmed().isEmpty()) {
        // The templates folder comes from the defaults, or is the program's own folder when there
        // are none. The helper adds the separator only to a folder that is not blank, so a blank
        // one leaves the plain name "FILENEW.STD" to be resolved.
        TemplateFile = IncludeTrailingBackslashIfNotBlank(
                           Defs() ? Defs()->GetLibraries(lt_Templates) : ProgramFolder()) +
                       QStringLiteral("FILENEW.STD");
        Choice.Drawing = false;
    }
    TDocWindow* Win = nullptr;
    const String Found =
        TemplateFile.trimmed().isEmpty() ? String() : ResolveFileName(TemplateFile);
    // A template that is not there is no error: the command goes on with an empty file, so a
    // missing FILENEW.STD still gives the user a project.
    if (Found.isEmpty() || !QFileInfo(Found).isFile()) {
        // The page function has to be set before NewFile runs, since it is meant for the file made
        // there.
        if (AFileType == ls_Template)
            SetNewFilePageFunction(Choice.PageFunction);
        // The first argument allows the options dialog, which belongs to projects only: templates
        // and subdrawings pass false.
        Win = NewFile(AFileType != ls_Template && AFileType != ls_SubDrawing, ANoDialogs);
    } else {
        // Opened as a new file and without locking. OpenFile then gives it a fresh project name in
        // place of the template's, so a save does not go over the template, and keeps it out of
        // the recent files.
        Win = OpenFile(Found, AFileType, true, true, false);
        if (Win && AFileType != ls_Template) {
            // The section describes the template itself and has no place in a project made from
            // it.
            if (TApplicationData* Data = Win->Drawing()->ApplicationData())
                Data->EraseSection(QStringLiteral("[TemplateData]"));
            // NewFile shows this dialog itself, but OpenFile does not, so on this path it is
            // called here. In either case the user sees it once.
            if (Defs() && Defs()->ProDataAtFileNew() && !ANoDialogs && Services.OptionsSetup)
                Services.OptionsSetup(*Win, 0, {0, 1, 4});
            // The project starts now; without this line it would carry the time stored in the
            // template.
            Win->Drawing()->SetProjectInitTime(DateTimeToFileDate(Now()));
        }
    }
    // Templates and subdrawings were made like a project up to here, name included. This block
    // puts their own name, folder, page mode and type in place of the project's.
    if (Win && (AFileType == ls_Template || AFileType == ls_SubDrawing)) {
        TDrawing* Drawing = Win->Drawing();
        Drawing->FileName =
            AFileType == ls_Template
                ? PageFunctionName(Choice.Drawing, Choice.PageFunction) + u' ' + Text(1855)
                : Text(2302);
        // The title starts with number 1. When another window has the same file name,
        // CheckMultiLoad numbers the titles of the whole group again, without a colon: for a name
        // X the windows become "X1" and "X2".
        Win->setWindowTitle(Drawing->FileName + u'1');
        CheckMultiLoad(Drawing->FileName, false);
        TreeRenameProject(*Win);
        Win->SetMultiPage(!Choice.Drawing && AFileType != ls_SubDrawing);
        if (AFileType == ls_Template)
            Win->SetFilePath(Choice.TemplateFolder);
        Win->SetProjectType(AFileType);
        // Done a second time, because the page mode and the type have changed since NewFile or
        // OpenFile set the tabs.
        Win->SetPageTabsVisible();
        Win->SetDividerTabsVisible();
        if (!Win->MultiPage())
            Win->update();
    }
    if (Win) {
        if (TApplicationData* Data = Win->Drawing()->ApplicationData()) {
            const String Ini = HomeFolder() + QStringLiteral("KvnCad.INI");
            // The file is optional. When it is there, the lines of its LayerDefinitions section
            // are copied key by key into the drawing, so a new document starts with the user's
            // layers. The name is resolved for the test and for the reading alike, so both look at
            // the same file.
            if (QFileInfo::exists(ResolveFileName(Ini))) {
                TMemIniFile File(ResolveFileName(Ini));
                TStringList Lines;
                File.ReadSectionValues(QStringLiteral("LayerDefinitions"), &Lines);
                for (int I = 0; I < Lines.Count(); ++I)
                    Data->WriteString(QStringLiteral("GroupLayersInformation"), Lines.Names(I),
                                      Lines.ValueFromIndex(I));
            }
        }
        // Command 1 announces a new document, command 2 in OpenFile an existing project. OpenFile
        // sends nothing for a new file, so one made from a template is announced once, from here.
        if (CmdCtrl() && CmdCtrl()->ExtProjectMsg())
            CmdCtrl()->SendExtProjectCmd(1, AFileType);
    }
    return Win;
}

// ------------------------------------------------------------------------------------ open

TDocWindow* TMainForm::OpenFile(const String& AFileName, TLoadSaveFile AFileType, bool ANewFile,
                                bool MaximizeWindow, bool AUseFileLock)
{
    // The part numbers, as this code uses them: 0 is the name without folder and extension, 1 the
    // extension with its dot, 2 the name with its extension, 4 the folder. For "C:\p\a.pro" part 0
    // is "a", part 1 ".pro" and part 2 "a.pro".
    const String Plain = GetFileNamePart(2, AFileName);
    const bool OwnKind = FInDesignSymbolMode ? IsProjectFileName(AFileName, true)
                                             : IsProjectFileName(AFileName, false);
    // Lock files carry the extension of the project they guard, so they can turn up in a selection
    // or a drop. They are passed over without a message, and only when the extension is the kind
    // the present mode opens.
    if (Plain.startsWith(QStringLiteral("~$")) && OwnKind)
        return nullptr; // a lock file
    // One plain message for a file we may not read; the lock check would first call it
    // read-only, and the reader then give an I/O error number.
    if (const String Refusal = FileReadRefusal(AFileName); !Refusal.isEmpty()) {
        MessageDlgOk(ProgramTitle(), Format(Text(txCannotBeRead), {AFileName, Refusal}), mtError);
        return nullptr;
    }
    // Design mode makes no window, so null is the answer here even when the symbol was read.
    // Callers must not take null for a failure that needs a message.
    if (FInDesignSymbolMode) {
        // The file becomes the symbol being designed.
        if (TDocWindow* Doc = ActiveTDocWindow()) {
            Doc->GetCurDesignSymbol(AFileName);
            Doc->FocusWindow();
        }
        return nullptr;
    }
    String Name = AFileName;
    TFileLockType LockStatus = fl_NoLocking;
    // CheckOpenLocked puts a name in here only when it has created a lock file itself. Clearing it
    // first keeps a name from an earlier open from being taken for this one's, which would remove
    // or hand over the wrong lock.
    FLockWritten.clear();
    if (UseFileLock && (AFileType == ls_Project || AFileType == ls_SubDrawing) && AUseFileLock) {
        // The lock belongs beside the real file, so a relative name is completed first, against
        // the project library or the subdrawing folder. The completed name is also the one that is
        // opened later.
        if (!IsAbsoluteFileName(Name))
            Name = ExpandRelativePath(AFileType == ls_Project
                                          ? (Defs() ? Defs()->GetLibraries(lt_Project) : String())
                                          : (Defs() ? Defs()->SubDrawingPath() : String()),
                                      Name);
        if (!CheckOpenLocked(Name, LockStatus))
            return nullptr;
    }
    // The lock is taken before the open document is asked to close. When that is refused, the lock
    // file just written must go again, or the project would look in use with nobody working on it.
    // Symbols skip the single-document check.
    if (AFileType != ls_Symbol && !CanOpenFile()) {
        RemoveLockWritten();
        return nullptr;
    }
    // From here a local copy carries the name. Events run during the opening, and another OpenFile
    // started from them clears and refills the member.
    const String LockWritten = FLockWritten;
    FLockWritten.clear();
    const TOpeningGuard Opening(*this);
    // A file that does not open leaves the other windows as they were; the new window is shown
    // maximised meanwhile, and taking it away again left them minimised.
    std::vector<std::pair<QPointer<QMdiSubWindow>, Qt::WindowStates>> Before;
    // Guarded pointers, because a window in this list can be closed by the events that run before
    // the list is used again.
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        Before.emplace_back(Sub, Sub->windowState());
    const QPointer<QMdiSubWindow> WasActive = FMdiArea->activeSubWindow();
    TDocWindow* Win = NewDocWindow();
    // Events run while the file opens: whatever they close (the program's queued end after a
    // print-only command line, a close click) must not be used afterwards.
    const QPointer<TDocWindow> Alive(Win);
    // Called after each step that may run events. When the window is gone it removes the lock
    // written for it and answers true, and the caller has to return at once without touching Win.
    // The lock state is read again first, so that a lock no longer ours stays.
    auto Vanished = [&] {
        if (Alive)
            return false;
        if (!LockWritten.isEmpty() && GetProjectLockState(LockWritten) == fl_LockedByMe)
            RemoveProjectLockFile(LockWritten);
        UpdateFileActions();
        return true;
    };
    // Only a caller that passes MaximizeWindow as false, with several documents allowed, gets a
    // window that is not maximised.
    if (!(CmdCtrl() && CmdCtrl()->MDIAppl() && !MaximizeWindow))
        ActiveSub(FMdiArea)->showMaximized();
    QCoreApplication::processEvents();
    if (Vanished())
        return nullptr;
    const bool Opened = Win->OpenFile(Name, AFileType);
    if (Vanished())
        return nullptr;
    if (!Opened) {
        // Undoes the attempt in order: the new window goes, the others get their former state,
        // then the former active window comes back, and last the lock file is removed.
        QMdiSubWindow* Sub = ActiveSub(FMdiArea);
        Win->Drawing()->SetSaved(true); // nothing of the user's is in it
        // Deleting the frame deletes the document window inside it, so Win must not be deleted as
        // well. The other branch is for a window that is not in the frame found, and there Win is
        // deleted on its own.
        if (Sub && Sub->widget() == Win) {
            FMdiArea->removeSubWindow(Sub);
            delete Sub;
        } else {
            delete Win;
        }
        for (const auto& [Other, State] : Before) {
            // Windows closed meanwhile are skipped, and so are those whose state never changed,
            // which would otherwise be shown anew for nothing.
            if (!Other || Other->windowState() == State)
                continue;
            if (State & Qt::WindowMaximized)
                Other->showMaximized();
            else if (State & Qt::WindowMinimized)
                Other->showMinimized();
            else
                Other->showNormal();
        }
        // After the states, because showing a window can make it the active one.
        if (WasActive)
            FMdiArea->setActiveSubWindow(WasActive);
        if (!LockWritten.isEmpty() && GetProjectLockState(LockWritten) == fl_LockedByMe)
            RemoveProjectLockFile(LockWritten);
        UpdateFileActions();
        return nullptr;
    }
    QCoreApplication::processEvents();
    if (Vanished())
        return nullptr;
    TDrawing* Drawing = Win->Drawing();
    if (ANewFile) {
        // The drawing still bears the name of the file it was read from. The new name and the
        // new-file mark together make it a project without a file.
        Win->UpdateFileName(NewProjectName(*Win));
        Drawing->SetNewFile(true);
    } else {
        Win->SetFilePath(GetFileNamePart(4, Drawing->FileName));
        // The new window is already in the area, so CheckMultiLoad returns true only if at least
        // one other window shows the same file. In that case the lock is in use by that window:
        // the status stays fl_LockedByMe and the lock is not taken over.
        const bool Elsewhere = CheckMultiLoad(Drawing->FileName, true);
        if (!Elsewhere && LockStatus == fl_LockedByMe) {
            LockStatus = fl_NotLocked; // our own lock left behind: taken over
            Win->TakeOverLock(Name);
        }
    }
    // From here the window answers for the lock file; the clean-up above is no longer reached.
    if (!LockWritten.isEmpty())
        Win->TakeOverLock(LockWritten);
    if (AFileType == ls_Recover && UseFileLock && !Drawing->NewFile())
        TakeRecoveredProjectLock(*Win);
    // A drawing read from another format (an imported DXF) is a new project under a name no
    // file has yet: nothing to open again from the list.
    if (!ANewFile && !Drawing->NewFile() && FPickFiles && AFileType != ls_Template &&
        AFileType != ls_Recover && AFileType != ls_SubDrawing &&
        !(ProgramCadFile() && ProgramCadFile()->SinglePagesLoad()))
        FPickFiles->InsertFile(Drawing->FileName);
    // Only a project restores its last reference ids. The syntax of the ids is read for whatever
    // kind was opened.
    if (AFileType == ls_Project)
        Drawing->LastRefIdsFromAppData();
    Drawing->LoadRefIDSyntaxFromAppData();
    // Has to come after the takeover above, which may have changed the status from fl_LockedByMe
    // to fl_NotLocked. For the user's own window fl_NotLocked means free to save.
    if (AFileType == ls_Project || AFileType == ls_SubDrawing)
        Win->SetLockedStatus(LockStatus);
    Win->SetPageTabsVisible();
    Win->SetDividerTabsVisible();
    Win->SetDrawingLoaded(true);
    if (TreeOn() && FileCommandServices().TreeAddProject)
        FileCommandServices().TreeAddProject(*Win);
    if (Defs() && Defs()->OnlineDesignCheckOn() && FileCommandServices().StartOnlineDesignCheck)
        FileCommandServices().StartOnlineDesignCheck(*Win);
    // A window made active before its drawing was loaded has not done its activation yet.
    if (!Win->IsActive() || LastActivatedDocWindow() != Win) {
        Win->FormActivate();
        Win->update();
        Win->FocusWindow();
        SetSearchState(ss_EndSearch);
    }
    RepaintPickMenu();
    Win->EventLaunchers().FireSelectionChanged(Win);
    // Sent only for an existing project. A new file is announced by GetStandardNewFile with
    // command 1.
    if (AFileType == ls_Project && !ANewFile && CmdCtrl() && CmdCtrl()->ExtProjectMsg())
        CmdCtrl()->SendExtProjectCmd(2, AFileType);
    if (FDdeItems)
        FDdeItems->Update(*Win);
    UpdateFileActions();
    return Win;
}

void TMainForm::TakeRecoveredProjectLock(TDocWindow& AWindow)
{
    // The recovered work is the project's: its lock too, unless someone else holds it.
    const String& Project = AWindow.Drawing()->FileName;
    // A lock of our own counts like none here, since the run that ended badly may have left it
    // behind. If the lock file can be written, the window owns it and its status becomes
    // fl_NotLocked. If someone else holds the project, the window gets fl_Locked and leaves that
    // lock alone.
    TFileLockType State = GetProjectLockState(Project);
    if ((State == fl_NotLocked || State == fl_LockedByMe) && CreateProjectLockFile(Project)) {
        AWindow.TakeOverLock(Project);
        State = fl_NotLocked;
    }
    AWindow.SetLockedStatus(State);
}

void TMainForm::RemoveLockWritten()
{
    // The state is asked again before the removal, so only a lock that is still ours is deleted.
    // The name is forgotten in either case, which makes a second call harmless.
    if (!FLockWritten.isEmpty() && GetProjectLockState(FLockWritten) == fl_LockedByMe)
        RemoveProjectLockFile(FLockWritten);
    FLockWritten.clear();
}

bool TMainForm::CheckCorrectFileType(bool SaveFile, const String& AFileName)
{
    // A name that is neither a project nor a symbol, such as a DXF, passes without a question.
    const bool Project = IsProjectFileName(AFileName, false);
    const bool Symbol = IsProjectFileName(AFileName, true);
    // Two cases are left for the question: a project while a symbol is being designed, and a
    // symbol while none is.
    if (!(Project && FInDesignSymbolMode) && !(Symbol && !FInDesignSymbolMode))
        return true;
    // Four texts for the four cases: 743 and 744 for saving, 725 and 726 for opening, the first of
    // each pair while designing.
    const int Number =
        SaveFile ? (FInDesignSymbolMode ? 743 : 744) : (FInDesignSymbolMode ? 725 : 726);
    // Only answer 1 goes on with the file; any other answer counts as a refusal.
    return AskYesNoCancel(ProgramTitle(), Text(Number), mtWarning, 2) == 1;
}

void TMainForm::SetOpenDir(TLoadSaveFile AFileType, TFileDialogSetup& ADialog, const String& AExt)
{
    // Fills the dialog for one kind of file. The name field starts with a pattern such as "*.PRO",
    // which shows the matching files, and the first filter is the chosen one.
    auto Set = [&ADialog](const String& AFolder, const String& AFilter, const String& AExtension,
                          int ATitle) {
        ADialog.InitialDir = AFolder;
        ADialog.Filter = AFilter;
        ADialog.DefaultExt = AExtension;
        ADialog.FileName = QStringLiteral("*.") + AExtension;
        ADialog.FilterIndex = 1;
        ADialog.Title = Text(ATitle);
    };
    switch (AFileType) {
    case ls_Symbol:
        Set(SymbDirectory, Filter({1937, 1938, 1933, 1934, 1936}), QStringLiteral("SYM"), 1673);
        break;
    case ls_Project:
        Set(PrjDirectory, Filter({126, 1910, 1933, 1934, 1936}), QStringLiteral("PRO"), 1672);
        break;
    case ls_Standard:
        Set(StdDirectory, Filter({126, 1910, 1933, 1934, 1936}), QStringLiteral("PRO"), 1675);
        break;
    case ls_Unit:
        Set(UnitDirectory, Filter({1943, 126, 1944, 1936}), QStringLiteral("STD"), 1674);
        break;
    case ls_Picture: {
        // For pictures the lasting dialog is filled, whatever ADialog is, apart from the title.
        // GetPictureFileName passes that same dialog, so there all the settings meet in one
        // object.
        TFileDialogSetup& Picture = *FOpenPictureDialog;
        Picture.InitialDir = PrjDirectory;
        Picture.Filter = Filter({2686, 1939, 2202, 1940, 1941, 3050, 3051});
        Picture.DefaultExt = QStringLiteral("BMP");
        ADialog.Title = Text(217).remove(u'&');
        String Ext = AExt;
        int Index = 1;
        if (!Ext.isEmpty()) {
            const String Upper = Ext.toUpper();
            const int Texts[] = {1939, 2202, 1940, 1941, 3050, 3051};
            Index = 0;
            for (int I = 0; I < 6 && Index == 0; ++I)
                if (Text(Texts[I]).toUpper().contains(Upper))
                    Index = I + 2;
            // An extension no filter names falls back to ".BMP" with filter 2. A match on filter 2
            // itself ends the same way, so its pattern is also "*.BMP".
            if (Index == 0 || Index == 2) {
                Ext = QStringLiteral(".BMP");
                Index = 2;
            }
        }
        Picture.FilterIndex = Index;
        Picture.FileName = Ext.isEmpty() ? String() : u'*' + Ext;
        break;
    }
    default:
        break;
    }
}

void TMainForm::GetOpenDir(TLoadSaveFile AFileType, const TFileDialogSetup& ADialog)
{
    const String Chosen = ADialog.Files.value(0);
    // The folder of the first chosen file is remembered, or the folder the dialog started in when
    // nothing was chosen. Kinds without a folder of their own, such as pictures, change nothing.
    const String Folder = Chosen.isEmpty() ? ADialog.InitialDir : GetFileNamePart(4, Chosen);
    switch (AFileType) {
    case ls_Symbol:
        SymbDirectory = Folder;
        break;
    case ls_Project:
        PrjDirectory = Folder;
        break;
    case ls_Standard:
        StdDirectory = Folder;
        break;
    case ls_Unit:
        UnitDirectory = Folder;
        break;
    default:
        break;
    }
}

bool TMainForm::GetOpenFileName(TLoadSaveFile AFileType, bool ShowPictures, String& AFileName,
                                TStringList* AFileNames, const String& APath, bool SubDrawing)
{
    TFileDialogSetup Dialog;
    // The member points at a local dialog, so it must be cleared on every way out, an exception
    // included. The small struct below does that in its destructor.
    FOpenFileDialog = &Dialog;
    struct TForget {
        TFileDialogSetup*& Dialog;
        ~TForget() { Dialog = nullptr; }
    } Forget{FOpenFileDialog};
    SetOpenDir(AFileType, Dialog, String());
    // A folder given by the caller goes before the remembered one that SetOpenDir has just put in.
    if (!APath.trimmed().isEmpty())
        Dialog.InitialDir = APath;
    Dialog.MultiSelect = AFileNames != nullptr;
    const auto& OldStyle = FileCommandServices().OldStyleOpenDialog;
    if (OldStyle && Defs() && Defs()->OldStyleOpenDlg()) {
        // The view mode goes in and comes back changed, and it is stored even when the user
        // cancels.
        int ViewMode = int(Defs()->OpenDlgViewMode());
        const bool Chosen = OldStyle(Dialog, ViewMode, ShowPictures);
        Defs()->SetOpenDlgViewMode(ViewMode);
        if (!Chosen || Dialog.Files.isEmpty())
            return false;
    } else if (!RunFileDialog(Dialog, this)) {
        return false;
    }
    // A subdrawing is looked for in the folder its caller names; keeping that folder would move
    // the one remembered for this kind of file.
    if (!SubDrawing)
        GetOpenDir(AFileType, Dialog);
    if (!AFileNames) {
        AFileName = Dialog.Files.value(0);
        // The name is filled in even when the user refuses the wrong kind, so callers have to go
        // by the result and not by the name.
        return CheckCorrectFileType(false, AFileName);
    }
    bool Result = true;
    for (const String& Name : Dialog.Files)
        AFileNames->Add(Name);
    // The check stops at the first refusal, and the result then refuses the whole selection, files
    // of the right kind included.
    for (int I = 0; I < AFileNames->Count() && Result; ++I)
        Result = CheckCorrectFileType(false, AFileNames->Strings(I));
    return Result;
}

void TMainForm::CheckUpdateOLELinks(TDocWindow* ADocWin, TLoadSaveFile AFileType)
{
    // Accepts null, so the result of OpenFile can be passed straight in, whether it failed, was
    // cancelled or went to symbol design.
    if (!ADocWin || AFileType != ls_Project || !(Defs() && Defs()->AutoUpdatelinks()))
        return;
    const auto& Update = FileCommandServices().UpdateAutomaticLinks;
    if (Update && Update(*ADocWin))
        ADocWin->update();
}

void TMainForm::OpenAFile(TLoadSaveFile AFileType, bool MultiSelect)
{
    String Name;
    // Both ways of choosing end in this list, so one loop opens a single file and a selection
    // alike.
    TStringList Names;
    if (!GetOpenFileName(AFileType, false, Name, MultiSelect ? &Names : nullptr, String(), false))
        return;
    if (!MultiSelect)
        Names.Add(Name);
    // Each failure is told with its file; the other files still open.
    for (int I = 0; I < Names.Count(); ++I) {
        const String File = Names.Strings(I);
        try {
            CheckUpdateOLELinks(OpenFile(File, AFileType, false, true, true), AFileType);
        } catch (const std::exception& E) {
            LogMessage(QStringLiteral("Opening %1: %2").arg(File, QString::fromUtf8(E.what())));
            ErrorMessageBox(Text(2010) + QStringLiteral("&&") + File + QStringLiteral("&&") +
                            QString::fromUtf8(E.what()));
        }
    }
}

void TMainForm::OpenPickFile(int FileNo)
{
    // The flag stops a second open while the first still runs its events and dialogs. The number
    // comes from a menu item and may be past the end of a list that has become shorter.
    if (FLoading || !FPickFiles || FileNo >= FPickFiles->Count())
        return;
    TFlagGuard Busy(FLoading);
    const String Name = FPickFiles->GetFiles(FileNo);
    // A file already shown is only brought forward. Opening it again would find our own lock and
    // ask whether to open it twice.
    if (ShowFileWindow(Name))
        return;
    CheckUpdateOLELinks(OpenFile(Name, ls_Project, false, true, true), ls_Project);
}

TDocWindow* TMainForm::ShowFileWindow(const String& AFileName)
{
    TDocWindow* Shown = FileNameFindWindow(AFileName);
    if (!Shown)
        return nullptr;
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        if (Sub->widget() == Shown) {
            // A minimised window would stay minimised when activated, so it is restored first.
            if (Sub->isMinimized())
                Sub->showNormal();
            FMdiArea->setActiveSubWindow(Sub);
        }
    return Shown;
}

// ----------------------------------------------------------------------------------- locks

bool TMainForm::CheckOpenLocked(const String& AFileName, TFileLockType& ALockStatus)
{
    // For this program type locking is left out altogether, and the file opens with no lock state.
    if (IsServiceOemType()) {
        ALockStatus = fl_NoLocking;
        return true;
    }
    ALockStatus = GetProjectLockState(AFileName);
    // True means open although someone else holds the lock. The status stays fl_Locked, and
    // OpenFile passes it on to the window. False makes OpenFile return null.
    auto AskLocked = [&] {
        // A command file's run has nobody to answer: the project opens as Yes opens it, without
        // taking the other user's lock.
        if (UnattendedImports()) {
            LogMessage(QStringLiteral("Opening %1 held by %2 without its lock")
                           .arg(AFileName, GetProjectLockInfo(AFileName)));
            return true;
        }
        const String Question =
            Format(QStringLiteral("%s&&%s&&%s&&%s"),
                   {AFileName, Text(1530), GetProjectLockInfo(AFileName), Text(1531) + u'?'});
        return AskYesNo(ProgramTitle(), Question, mtConfirmation, true, 1) == 1;
    };
    // Said at once: the save would otherwise turn into Save As without a word.
    auto SayReadOnly = [&] {
        MessageDlgOk(ProgramTitle(),
                     Format(QStringLiteral("%s&&%s&&%s"), {AFileName, Text(1026), Text(1533)}),
                     mtInformation);
    };
    switch (ALockStatus) {
    case fl_Locked:
        return AskLocked();
    case fl_ReadOnly:
        SayReadOnly();
        return true;
    case fl_NotLocked:
        // Only project files get a lock file. A DXF opened as a project goes through here with
        // fl_NotLocked and writes nothing.
        if (GetFileNamePart(1, AFileName).toUpper() == u".PRO") {
            // The name is left in FLockWritten for OpenFile, which hands the lock to the window or
            // removes it when the opening fails.
            if (CreateProjectLockFile(AFileName)) {
                FLockWritten = AFileName;
            } else if (GetProjectLockState(AFileName) == fl_Locked) {
                // Someone else took the lock between the check and ours.
                ALockStatus = fl_Locked;
                return AskLocked();
            } else if (!QFileInfo(QFileInfo(ResolveFileName(AFileName)).absolutePath())
                            .isWritable()) {
                // A folder that takes no lock file takes no saved project either.
                ALockStatus = fl_ReadOnly;
                SayReadOnly();
            }
        }
        return true;
    case fl_LockedByMe:
        // Our own lock has two meanings. With a window showing the file, the user is asked whether
        // to open it a second time. Without one, it was left by an earlier run, and OpenFile takes
        // it over.
        if (FileNameFindWindow(AFileName)) {
            const String Question =
                Format(QStringLiteral("%s&&%s&&%s"), {AFileName, Text(1532), Text(1531) + u'?'});
            return AskYesNo(ProgramTitle(), Question, mtInformation, true, 1) == 1;
        }
        return true;
    default:
        return true;
    }
}

bool TMainForm::CheckSaveLocked(const String& AFileName)
{
    // A file that does not exist yet cannot be in use, so a save under a new name needs no further
    // test.
    if (!QFileInfo::exists(ResolveFileName(AFileName)))
        return true;
    switch (GetProjectLockState(AFileName)) {
    case fl_Locked:
        MessageDlgOk(ProgramTitle(),
                     Format(QStringLiteral("%s&&%s&&%s&&%s"),
                            {AFileName, Text(1530), GetProjectLockInfo(AFileName), Text(1533)}),
                     mtInformation);
        return false;
    case fl_NotLocked:
    case fl_NoLocking:
        return true;
    case fl_LockedByMe:
        // The lock is ours, but a window here already shows a file of that name, and saving over
        // it would leave that window with a drawing that no longer matches its file. A lock of
        // ours without a window does not stop the save.
        if (FileNameFindWindow(AFileName)) {
            MessageDlgOk(ProgramTitle(),
                         Format(QStringLiteral("%s&&%s&&%s"), {AFileName, Text(1532), Text(1533)}),
                         mtInformation);
            return false;
        }
        return true;
    default:
        // Refused with its reason: the save dialog would otherwise come back unexplained.
        MessageDlgOk(ProgramTitle(), Text(1026) + QStringLiteral("&&") + AFileName, mtInformation);
        return false;
    }
}

TDocWindow* TMainForm::FileNameFindWindow(const String& AFileName) const
{
    // Names are compared without regard to case. Windows on their way out are passed over, since
    // they stay in the list until they are deleted.
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        if (TDocWindow* Doc = DocOf(Sub))
            if (!Doc->Closing() &&
                Doc->Drawing()->FileName.compare(AFileName, Qt::CaseInsensitive) == 0)
                return Doc;
    return nullptr;
}

String TMainForm::NewProjectName(const TDocWindow& AWindow) const
{
    // One name for a project never saved, its file name as the title, the tree and the object
    // model show it, which no later one takes: new projects shared the bare word as their file
    // name, and the titles were numbered afresh at every new one, so a project's number changed
    // under it.
    const String Base = Text(32);
    // Takes the first free number from 1 up. If the base word is X and X1 and X3 are open, the
    // answer is X2. AWindow itself is left out, so its present name does not block it, and the
    // loop ends because only finitely many windows can take a number.
    for (int N = 1;; ++N) {
        const String Name = Base + QString::number(N);
        bool Taken = false;
        for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
            if (TDocWindow* Doc = DocOf(Sub); Doc && Doc != &AWindow && !Doc->Closing())
                Taken = Taken || Doc->Drawing()->FileName.compare(Name, Qt::CaseInsensitive) == 0;
        if (!Taken)
            return Name;
    }
}

bool TMainForm::CheckMultiLoad(const String& AFileName, bool WithSeparator)
{
    const QList<QMdiSubWindow*> Subs = FMdiArea->subWindowList();
    int Count = 0;
    for (QMdiSubWindow* Sub : Subs)
        if (TDocWindow* Doc = DocOf(Sub))
            if (!Doc->Closing() &&
                Doc->Drawing()->FileName.compare(AFileName, Qt::CaseInsensitive) == 0)
                ++Count;
    // One window alone keeps the title it has. The result tells OpenFile whether the file is shown
    // in another window too.
    if (Count < 2)
        return false;
    int N = 0;
    // The list is in order of creation and is walked backwards, so the newest window gets number
    // 1. With "a.pro" open twice and the separator on, the later window becomes "a.pro:1" and the
    // earlier "a.pro:2".
    for (auto It = Subs.crbegin(); It != Subs.crend(); ++It)
        if (TDocWindow* Doc = DocOf(*It))
            if (!Doc->Closing() &&
                Doc->Drawing()->FileName.compare(AFileName, Qt::CaseInsensitive) == 0) {
                ++N;
                Doc->setWindowTitle(AFileName + (WithSeparator ? QStringLiteral(":") : String()) +
                                    QString::number(N));
                // The tree shows the window under its title or name, so it has to follow the new
                // number.
                TreeRenameProject(*Doc);
            }
    return true;
}

// ------------------------------------------------------------------------- the save dialog

void TMainForm::SetSaveDir(TLoadSaveFile AFileType, const String& ADir, const String& AName)
{
    TFileDialogSetup& D = *FSaveDialog;
    // Puts the extension of the chosen kind in place of the name's own: "C:\p\a.dxf" saved as a
    // project is offered as "a.PRO". A blank name gives a pattern such as "*.PRO". The folder is
    // dropped here, as it goes in separately.
    auto NameWith = [&AName](const char* AExt) {
        return AName.trimmed().isEmpty() ? QStringLiteral("*.") + QLatin1String(AExt)
                                         : GetFileNamePart(0, AName) + u'.' + QLatin1String(AExt);
    };
    auto Set = [&D](const String& AFolder, const String& AFileName, const String& AFilter,
                    const String& AExt) {
        D.InitialDir = AFolder;
        D.FileName = AFileName;
        D.Filter = AFilter;
        D.DefaultExt = AExt;
        D.FilterIndex = 1;
    };
    // The trimmed copy serves only to test for blank; the folder itself is passed on as it was
    // given.
    const String Dir = ADir.trimmed();
    // No DWG among the save filters: the program writes no DWG and would refuse the choice.
    switch (AFileType) {
    case ls_Symbol:
        Set(SymbDirectory, NameWith("SYM"), Filter({1937, 1934}), QStringLiteral("SYM"));
        break;
    case ls_Project:
        // Three sources in order of rank: the overriding folder if it is set, then the folder of
        // the call, then the one remembered from last time.
        Set(!OverRidePrjDir.isEmpty() ? OverRidePrjDir : (Dir.isEmpty() ? PrjDirectory : ADir),
            NameWith("PRO"), Filter({126, 1934, 2744}), QStringLiteral("PRO"));
        break;
    case ls_Standard:
        Set(StdDirectory, NameWith("PRO"), Filter({126, 1934}), QStringLiteral("PRO"));
        break;
    case ls_Template:
        Set(ADir, NameWith("STD"), Filter({1942}), QStringLiteral("STD"));
        break;
    case ls_Unit:
        Set(UnitDirectory, NameWith("STD"), Filter({1943}), QStringLiteral("STD"));
        break;
    case ls_Picture: {
        // The extension without its dot decides the single filter offered. It is sought in the
        // texts without regard to case, and when no filter names it, 1939 stays. The default
        // extension remains that of the name.
        const String Upper = GetFileNamePart(1, AName).mid(1).toUpper();
        int Chosen = 1939;
        if (!Upper.isEmpty() && !Text(1939).toUpper().contains(Upper)) {
            for (int Number : {2202, 1940, 1941})
                if (Text(Number).toUpper().contains(Upper)) {
                    Chosen = Number;
                    break;
                }
        }
        Set(Dir.isEmpty() ? PrjDirectory : ADir, AName, Text(Chosen),
            GetFileNamePart(1, AName).mid(1));
        break;
    }
    case ls_SubDrawing:
        Set(Dir.isEmpty() ? (Defs() ? Defs()->SubDrawingPath() : String()) : ADir, NameWith("PRO"),
            Filter({126}), QStringLiteral("PRO"));
        break;
    case ls_pdf:
        Set(ADir, NameWith("PDF"), Filter({2744}), QStringLiteral("PDF"));
        break;
    case ls_dwg:
        Set(Dir.isEmpty() ? PrjDirectory : ADir, NameWith("DWG"), Filter({1933}),
            QStringLiteral("DWG"));
        break;
    case ls_dxf:
        Set(Dir.isEmpty() ? PrjDirectory : ADir, NameWith("DXF"), Filter({1934}),
            QStringLiteral("DXF"));
        break;
    default:
        break;
    }
}

bool TMainForm::RunSaveDialog(String& AFileName)
{
    // SetSaveDir has to fill the dialog first, as this only shows what is there. After a cancel
    // AFileName keeps its old value.
    if (!RunFileDialog(*FSaveDialog, this))
        return false;
    AFileName = FSaveDialog->Files.value(0);
    return !AFileName.isEmpty();
}

void TMainForm::GetSaveDir(TLoadSaveFile AFileType)
{
    // Opening and saving share the remembered folders, so a save also moves the place where the
    // next open starts.
    GetOpenDir(AFileType, *FSaveDialog);
}

bool TMainForm::GetPictureFileName(String& AFileName, bool Linkable)
{
    TFileDialogSetup& Dialog = *FOpenPictureDialog;
    SetOpenDir(ls_Picture, Dialog, GetFileNamePart(1, AFileName));
    Dialog.ShowLinkOption = Linkable;
    // Set after SetOpenDir, which has just put a pattern such as "*.BMP" there; a picture already
    // chosen is offered by its name.
    if (!AFileName.trimmed().isEmpty())
        Dialog.FileName = GetFileNamePart(2, AFileName);
    if (!RunFileDialog(Dialog, this))
        return false;
    AFileName = Dialog.Files.value(0);
    return true;
}

bool TMainForm::GetPictureFileName(String& AFileName, bool ALinkable, bool& ALinked)
{
    // The dialog object is kept between calls, so the link box must be set from the caller's value
    // or it would show the last answer.
    FOpenPictureDialog->Link = ALinked;
    if (!GetPictureFileName(AFileName, ALinkable))
        return false;
    // A link needs both the caller's leave and the user's tick. After a cancel ALinked is not
    // touched.
    ALinked = ALinkable && FOpenPictureDialog->Link;
    return true;
}

bool TMainForm::GetSubDrawingFileName(String& AFileName, const String& AFolder)
{
    // Uses the filters of ls_Standard but starts in AFolder; the last argument keeps the
    // remembered standard folder from moving there.
    return GetOpenFileName(ls_Standard, true, AFileName, nullptr, AFolder, true);
}

bool TMainForm::DrawingsEmpty() const
{
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        if (TDocWindow* Doc = DocOf(Sub))
            if (!Doc->Drawing()->Empty())
                return false;
    return true;
}

void TMainForm::CloseDesignSymbol(bool ForceClose)
{
    TDocWindow* Doc = ActiveTDocWindow();
    // With no design under way in the active window the mode flag is only reset. Otherwise the
    // flag stays until DesignModeChanged clears it, because the user may still refuse.
    if (!Doc || !Doc->InDesignSymbol()) {
        FInDesignSymbolMode = false;
        return;
    }
    // The window's answer decides: a refused close query keeps design mode.
    Doc->DesignSymbol(false, String(), ForceClose ? QStringLiteral("#ForceClose") : String(),
                      nullptr, false);
}

bool TMainForm::EnterSymbolDesign(bool ANewWindow)
{
    // A design needs a document window to run in. A new project is made only when none is active,
    // and the window is asked for again afterwards because NewFile can fail.
    if (ANewWindow && !ActiveTDocWindow())
        NewFile(false, false);
    TDocWindow* Doc = ActiveTDocWindow();
    if (FInDesignSymbolMode || !Doc)
        return false;
    return Doc->DesignSymbol(true, String(), String(), nullptr, false);
}

void TMainForm::OpenProjectWindow(const String& AFileName, bool AMaximized)
{
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        if (TDocWindow* Doc = DocOf(Sub);
            Doc && QFileInfo(Doc->Drawing()->FileName).absoluteFilePath() ==
                       QFileInfo(AFileName).absoluteFilePath()) {
            FMdiArea->setActiveSubWindow(Sub);
            return;
        }
    OpenFile(AFileName, ls_Project, false, AMaximized, true);
}

bool TMainForm::GetListFileName(const String& ATitle, const String& AFilter,
                                const String& ADefaultExt, String& AFileName)
{
    TFileDialogSetup Dialog;
    Dialog.Title = ATitle;
    Dialog.Filter = AFilter;
    // The dialog wants the extension without its dot: ".csv" becomes "csv".
    Dialog.DefaultExt = String(ADefaultExt).remove(u'.');
    Dialog.InitialDir = GetFileNamePart(4, AFileName);
    Dialog.FileName = GetFileNamePart(2, AFileName);
    if (!RunFileDialog(Dialog, this) || Dialog.Files.isEmpty())
        return false;
    AFileName = Dialog.Files.front();
    return true;
}

bool TMainForm::StatesToLaysChecked() const
{
    // A missing action counts as not checked.
    const QAction* States = Action("ActViewStatesToLays");
    return States && States->isChecked();
}

void TMainForm::DesignModeChanged(TDocWindow& AWindow, bool AEntered)
{
    // The flag comes first, because the menu and action updates that follow read the mode from it.
    FInDesignSymbolMode = AEntered;
    // Replacing makes sense only for a symbol taken from the project; one designed from a file has
    // nothing to replace there.
    ShowSaveAsReplace(AEntered && AWindow.EditingFromProject());
    if (FBars)
        FBars->UpdateDesignMode(AEntered);
    if (CmdCtrl() && CmdCtrl()->ExtProjectMsg())
        CmdCtrl()->SendExtDesignSymbCmd(AEntered ? 1 : 0, 0);
    // The window stays open: its menus are those of an open document.
    Updatemenus(false);
    // Last of the steps, so the wizard comes back to a window whose menus already fit the normal
    // mode.
    if (!AEntered)
        ReopenComponentWizardAfterDesign(&AWindow);
}

// --------------------------------------------------------------------------------- commands

void TMainForm::FileNewClick(QObject* Sender)
{
    // The tag tells that the click came by the way that makes a project at once; without it the
    // template dialog comes first. It holds for one click and is cleared even when the command is
    // not allowed to run.
    if (DoStandardOnClick(ci_FileNew, Sender))
        GetStandardNewFile(FFileNewToolBtnTag ? ls_Project : ls_Template, false);
    FFileNewToolBtnTag = false;
}

void TMainForm::FileOpenClick(QObject* Sender)
{
    if (FLoading)
        return;
    TFlagGuard Busy(FLoading);
    // The common gate of these commands: false means the command does not run now. The guard is
    // already set here, so whatever the gate does cannot start a second open.
    if (!DoStandardOnClick(ci_FileOPen, Sender))
        return;
    // With Ctrl and Shift held down, the command offers command files from the home folder and
    // runs the chosen one in place of opening a project.
    if (IsCtrlDown() && IsShiftDown()) {
        TFileDialogSetup Dialog;
        Dialog.InitialDir = HomeFolder();
        Dialog.Filter = QStringLiteral("*.cmd|*.cmd");
        Dialog.DefaultExt = QStringLiteral("cmd");
        Dialog.FileName = QStringLiteral("*.cmd");
        if (RunFileDialog(Dialog, this) && !Dialog.Files.isEmpty())
            ExecuteCommandFile(Dialog.Files.value(0));
        return;
    }
    // While designing, only one file can be chosen, since it becomes the symbol in work. Projects
    // can be opened several at a time.
    if (FInDesignSymbolMode)
        OpenAFile(ls_Symbol, false);
    else
        OpenAFile(ls_Project, true);
}

void TMainForm::ActFileFindExecute(QObject* Sender)
{
    (void)Sender;
    const auto& Search = FileCommandServices().ProjectSearch;
    if (!Search) {
        ErrorMessageBox(QStringLiteral("File Find is not available: the project search library "
                                       "is missing"));
        return;
    }
    String Start = IncludeTrailingBackslashIfNotBlank(QDir::currentPath());
    // At the program's own folder no directory has been chosen yet, so the search starts in the
    // project library. Elsewhere it starts in the current folder.
    if (QFileInfo(Start).absoluteFilePath() == QFileInfo(ProgramFolder()).absoluteFilePath())
        Start = Defs() ? Defs()->GetLibraries(lt_Project) : Start;
    String Found;
    if (Search(Start, Found) && !Found.isEmpty()) {
        CheckUpdateOLELinks(OpenFile(Found, ls_Project, false, true, true), ls_Project);
        // Moves the current folder to where the project was found, and the next search starts
        // there.
        QDir::setCurrent(GetFileNamePart(4, Found));
    }
}

void TMainForm::FileOpenUnitClick(QObject* Sender)
{
    if (FLoading)
        return;
    TFlagGuard Busy(FLoading);
    if (DoStandardOnClick(ci_FileOpenUnit, Sender))
        OpenAFile(ls_Unit, false);
}

void TMainForm::FilePickFileClick(QObject* Sender)
{
    auto* Item = qobject_cast<QAction*>(Sender);
    if (!Item)
        return;
    const int Tag = Item->property("Tag").toInt();
    // An entry with a negative Tag opens nothing; a number past the end of the list is stopped in
    // OpenPickFile.
    if (Tag >= 0)
        OpenPickFile(Tag);
}

void TMainForm::DropFiles(const QStringList& AFileNames)
{
    if (FInIdle || AFileNames.isEmpty())
        return;
    // The first file decides what kind of drop this is. With a project or drawing first, the other
    // files of that kind open too and the rest are skipped. With a symbol first, only that one
    // file is used.
    const String& First = AFileNames.first();
    if (IsProjectOrDwg(First)) {
        // A symbol in design takes no project, so the whole drop is ignored.
        if (FInDesignSymbolMode)
            return;
        for (const String& Name : AFileNames)
            if (IsProjectOrDwg(Name))
                OpenFile(Name, ls_Project, false, true, true);
        activateWindow();
        raise();
    } else if (TDocWindow* Doc = DocOf(ActiveSub(FMdiArea));
               Doc && IsProjectFileName(First, true)) {
        // Designing, the file becomes the symbol designed; otherwise the symbol tool places it.
        if (FInDesignSymbolMode) {
            OpenFile(First, ls_Symbol, false, true, false);
        } else {
            // The symbol tool must be the running command before it is given the file it is to
            // place.
            Doc->ChangeCommand(c_Symbol, false);
            Doc->FileNameGetSymbol(First);
        }
        activateWindow();
        raise();
    }
}

void TMainForm::dragEnterEvent(QDragEnterEvent* AEvent)
{
    if (AEvent->mimeData()->hasUrls())
        AEvent->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* AEvent)
{
    QStringList Names;
    // Links to the web are dropped from the list. A drop made only of those ends in DropFiles with
    // an empty list, which does nothing.
    for (const QUrl& Url : AEvent->mimeData()->urls())
        if (Url.isLocalFile())
            Names << Url.toLocalFile();
    // The drop is answered before the files open, because opening can bring up questions and would
    // keep the source program waiting.
    AEvent->acceptProposedAction();
    DropFiles(Names);
}

void TMainForm::FileSaveClick(QObject* Sender)
{
    // Saving can show dialogs and run events, so a second click may arrive while the first is at
    // work. All the save and export commands share this flag and so shut each other out.
    if (FSaving)
        return;
    TFlagGuard Busy(FSaving);
    TDocWindow* Doc = DocOf(ActiveSub(FMdiArea));
    if (!DoStandardOnClick(ci_FileSave, Sender)) {
        // A save that cannot run says so: a silent one looked like a save.
        if (Doc) {
            const String Why = Format(Text(txNotSavedNow), {Doc->Drawing()->FileName});
            LogMessage(Why);
            statusBar()->showMessage(Why, 10000);
        }
        return;
    }
    // The active window saves what the mode is about: the symbol while designing, otherwise the
    // project.
    if (Doc)
        Doc->FileSaveClick(FInDesignSymbolMode ? ls_Symbol : ls_Project);
}

void TMainForm::FileSaveAsClick(QObject* Sender)
{
    if (FSaving)
        return;
    TFlagGuard Busy(FSaving);
    // The PDF export sets this to true; a plain Save As has to take it back, or it would inherit
    // the setting from the last export.
    PdfFileExistsCheck = false;
    if (!DoStandardOnClick(ci_FileSaveAS, Sender))
        return;
    if (TDocWindow* Doc = DocOf(ActiveSub(FMdiArea)))
        Doc->FileSaveAs(FInDesignSymbolMode ? ls_Symbol : ls_Project, String(), false);
}

void TMainForm::FileSaveAllClick(QObject* Sender)
{
    if (FSaving)
        return;
    TFlagGuard Busy(FSaving);
    if (!DoStandardOnClick(ci_FileSaveAll, Sender))
        return;
    // Saved in the order the windows were made, which does not depend on the windows a save may
    // activate. The type is fixed to ls_Project; UpdateFileActions switches this command off while
    // a symbol is designed.
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList(QMdiArea::CreationOrder))
        if (TDocWindow* Doc = DocOf(Sub))
            Doc->FileSaveClick(ls_Project);
}

void TMainForm::FileSaveUnitasClick(QObject* Sender)
{
    if (FSaving)
        return;
    bool Unchecked = false;
    // The question comes before the gate and the guard, so anything but answer 1 leaves no trace.
    if (MessageDialogEx(Text(4223), Text(4224), mtConfirmation, 2, 1, Text(4226), Text(56),
                        String(), String(), true, false, String(), Unchecked) != 1)
        return;
    TFlagGuard Busy(FSaving);
    if (!DoStandardOnClick(ci_FileSaveUnitAs, Sender))
        return;
    if (TDocWindow* Doc = DocOf(ActiveSub(FMdiArea))) {
        Doc->FileSaveAs(ls_Unit, String(), false);
        Doc->UpdateMenus();
    }
}

void TMainForm::FileCloseClick(QObject* Sender)
{
    if (!DoStandardOnClick(ci_FileClose, Sender))
        return;
    // While a symbol is being designed, closing ends the design and keeps the project window open.
    if (FInDesignSymbolMode) {
        CloseDesignSymbol(false);
        return;
    }
    if (QMdiSubWindow* Sub = ActiveSub(FMdiArea))
        Sub->close();
}

void TMainForm::FileExitClick(QObject* Sender)
{
    if (!DoStandardOnClick(ci_FileExit, Sender))
        return;
    // The same for Exit: the first one only leaves the design, and the program closes with the
    // next.
    if (FInDesignSymbolMode)
        CloseDesignSymbol(false);
    else
        close();
}

// -------------------------------------------------------------------------- export and print

void TMainForm::ActFileExportDWGExecute(QObject* Sender)
{
    if (FSaving)
        return;
    TFlagGuard Busy(FSaving);
    if (DoStandardOnClick(ci_FileExportAsDWG, Sender))
        if (TDocWindow* Doc = DocOf(ActiveSub(FMdiArea)))
            Doc->FileSaveAs(ls_dwg, String(), false);
}

void TMainForm::ActFileExportDXFExecute(QObject* Sender)
{
    if (FSaving)
        return;
    TFlagGuard Busy(FSaving);
    if (DoStandardOnClick(ci_FileExportAsDXF, Sender))
        if (TDocWindow* Doc = DocOf(ActiveSub(FMdiArea)))
            Doc->FileSaveAs(ls_dxf, String(), false);
}

void TMainForm::ActFileExportPDFExecute(QObject* Sender)
{
    if (FSaving)
        return;
    TFlagGuard Busy(FSaving);
    if (!DoStandardOnClick(ci_FileExportAsPDF, Sender))
        return;
    TDocWindow* Doc = DocOf(ActiveSub(FMdiArea));
    if (!Doc)
        return;
    // The PDF is offered beside the project under the same bare name: "a.pro" gives "a.PDF". A
    // project never saved has no folder, so the remembered project folder stands in.
    const String Name = GetFileNamePart(0, Doc->Drawing()->FileName) + QStringLiteral(".PDF");
    String Folder = GetFileNamePart(4, Doc->Drawing()->FileName);
    if (Folder.trimmed().isEmpty())
        Folder = PrjDirectory;
    const String Full = JoinPath(Folder, Name);
    // Fills the save dialog ahead of FileSaveAs, and the check for an existing file is switched on
    // before that call too.
    SetSaveDir(ls_pdf, Folder, Full);
    PdfFileExistsCheck = true;
    Doc->FileSaveAs(ls_pdf, Full, false);
}

namespace {

// The print commands' common frame: nothing during a print, no printer no print.
template <class TAction> void PrintCommand(bool ASetFlag, TAction AAction)
{
    // Without the command control there is no printing flag to ask, so the command does not run. A
    // print under way ends it silently, while a missing printer is told to the user.
    TCmdCtrl* Ctrl = CmdCtrl();
    if (!Ctrl || Ctrl->Printing())
        return;
    const auto& Printer = FileCommandServices().CurrentPrinterName;
    if (!Printer || Printer().trimmed().isEmpty()) {
        MessageDlgOk(ProgramTitle(), Text(1851), mtError);
        return;
    }
    // Clears the flag however the action ends, by return or by exception; if it stayed set,
    // further print commands would be refused. With ASetFlag off the flag is left alone.
    struct TClear {
        TCmdCtrl* Ctrl;
        bool Set;
        ~TClear()
        {
            if (Set)
                Ctrl->SetPrinting(false);
        }
    } Clear{Ctrl, ASetFlag};
    // Set only after the clearing object exists, so no way out lies between the two.
    if (ASetFlag)
        Ctrl->SetPrinting(true);
    AAction();
}

} // namespace

void TMainForm::FilePrintClick(QObject* Sender)
{
    PrintCommand(true, [&] {
        if (!DoStandardOnClick(ci_FilePrint, Sender))
            return;
        if (TDocWindow* Doc = DocOf(ActiveSub(FMdiArea)))
            Doc->PrintAllClick();
    });
}

void TMainForm::FilePrintPageClick(QObject* Sender)
{
    PrintCommand(true, [&] {
        if (!DoStandardOnClick(ci_FilePrintPage, Sender))
            return;
        if (TDocWindow* Doc = DocOf(ActiveSub(FMdiArea)))
            Doc->PrintPageClick();
    });
}

void TMainForm::FilePrintSetupClick(QObject* Sender)
{
    // The set-up dialog prints nothing, so it does not raise the printing flag, though it too is
    // refused during a print.
    PrintCommand(false, [&] {
        if (!DoStandardOnClick(ci_FilePrintSetup, Sender))
            return;
        if (TDocWindow* Doc = DocOf(ActiveSub(FMdiArea)))
            Doc->PrintSetupClick();
    });
}

void TMainForm::ActFileSendToExecute(QObject* Sender)
{
    if (TDocWindow* Doc = DocOf(ActiveSub(FMdiArea)))
        Doc->FileSendToClick(Sender);
}

QChar TMainForm::InsertSymbolDlg(bool& Aborted)
{
    TDefsObject* D = Defs();
    int Font = 0;
    const auto& TextFont = FileCommandServices().ActiveTextFont;
    if (TDocWindow* Doc = DocOf(ActiveSub(FMdiArea)); Doc && TextFont)
        Font = TextFont(*Doc);
    QStringList Fonts;
    if (TStringList* List = D ? D->TextFonts() : nullptr)
        for (int I = 0; I < List->Count(); ++I)
            Fonts << List->Strings(I);
    // The font number of the text may not fit the list, so a number out of range falls back to the
    // first font. With 5 fonts, 0 to 4 are kept and 5 becomes 0. An empty list gives an empty font
    // name.
    if (Font < 0 || Font >= Fonts.size())
        Font = 0;
    TInsertCharArgs Args;
    Args.Fonts = Fonts;
    Args.FontName = Fonts.value(Font);
    Args.LastChars = D ? D->InsertSymbolLastChars() : String();
    Args.ShortCutFile = HomeFolder() + QStringLiteral("CharShortCuts.ini");
    if (QAction* Insert = Action("ActEditInsertChar"))
        Args.ShortCutPrefix = Insert->shortcut().toString();
    const auto& Dialog = FileCommandServices().InsertCharDialog;
    QChar Result;
    bool Ok = false;
    // The full dialog is a hook; without it a simple question for one character takes its place,
    // and a null character there means cancelled.
    if (Dialog) {
        Ok = Dialog(Args, Result);
    } else {
        Result = AskForSymbolChar();
        Ok = !Result.isNull();
    }
    // Stored after a cancel as well, so the list of last characters does not depend on the answer.
    if (D)
        D->SetInsertSymbolLastChars(Args.LastChars);
    Aborted = !Ok;
    return Ok ? Result : QChar();
}

namespace {

// The completion event of the web update names a method of an object.
class TUpdateCheckReceiver : public TObject {
public:
    // Can be replaced for each check; an empty one makes the event do nothing.
    std::function<void(TWupChecks)> Done;
    void Completed(TObject*, TWupChecks AChecks)
    {
        if (Done)
            Done(AChecks);
    }
};

} // namespace

void TMainForm::CheckForUpdatesNow()
{
    const TFileCommandServices& Services = FileCommandServices();
    TmrlWebUpdate* Web = FWebUpdate.get();
    // Static, because the check reports back after this method may have returned, and the event
    // needs an object that is still there. There is just one, so a new check replaces the action
    // of the one before.
    static TUpdateCheckReceiver Receiver;
    Receiver.Done = [this, Web](TWupChecks AChecks) {
        if (FileCommandServices().ReleaseMessageHint)
            FileCommandServices().ReleaseMessageHint();
        // The hint is taken down for any answer, but only an answer about updates goes further.
        if (!AChecks.Contains(wup_update))
            return;
        // The tag is 2 while a check runs and -2 once its answer has come in.
        Web->SetTag(-2);
        // A result of zero or less means the check failed. Otherwise the user sees the notice for
        // a patch or release that is ready, or a message that there is none.
        if (Web->CheckResult() <= 0)
            ErrorMessageBox(Text(2437));
        else if (Web->NewPatchReady() || Web->NewReleaseReady()) {
            if (FileCommandServices().ShowWebUpdateNotice)
                FileCommandServices().ShowWebUpdateNotice(*Web);
        } else
            MessageDlgOk(ProgramTitle(), Text(2438), mtInformation);
    };
    // An earlier check has already found something, so its answer is shown at once and no new one
    // is started.
    if (Web->NewPatchReady() || Web->NewReleaseReady()) {
        Receiver.Done(TWupChecks{wup_update});
        return;
    }
    if (Services.ShowMessageHint) {
        // The geometry is in the coordinates of this window, so this window maps it to the screen.
        // With the bar's right edge at 999 and its top at 700, the hint is placed at 995, 676
        // before the mapping.
        const QRect Bar = statusBar()->geometry();
        Services.ShowMessageHint(mapToGlobal(QPoint(Bar.right() - 4, Bar.top() - 24)),
                                 Text(4118) + QStringLiteral("..."));
    }
    // The folder, version, language, program id and event must be set before WebCheck, which works
    // with them.
    Web->SetOutputPath(HomeFolder());
    // The edition's own file version comes with the edition control's hand-over.
    Web->SetVersion(QCoreApplication::applicationVersion());
    Web->SetLangCode(QString::number(Defs() ? Defs()->LanguageCode() : 0));
    Web->SetProgId(Defs() ? Defs()->WebUpdateProgId() : String());
    Web->SetOnCheckCompleted(TWupCheckResultEvent(&Receiver, &TUpdateCheckReceiver::Completed));
    Web->SetTag(2);
    Web->WebCheck(TWupChecks{wup_update}, true);
}

// ----------------------------------------------------------------------------- action table

void TMainForm::UpdateFileActions()
{
    TCmdCtrl* Ctrl = CmdCtrl();
    if (!Ctrl)
        return;
    // The actions depend on two things, the design mode and whether a window is open. This must
    // therefore run after a window is opened, closed or fails to open, and after the mode changes.
    const bool Any = !FMdiArea->subWindowList().isEmpty();
    Ctrl->EnableAction(ci_FileNew, Action("ActFileNew"), !FInDesignSymbolMode);
    Ctrl->ActivateAction(ci_FileOpenUnit, Action("ActFileOpenUnit"), !FInDesignSymbolMode);
    Ctrl->ActivateAction(ci_FileSaveAll, Action("ActFileSaveAll"), !FInDesignSymbolMode && Any);
    Ctrl->ActivateAction(ci_FileSaveUnitAs, Action("ActFileSaveUnitas"),
                         !FInDesignSymbolMode && Any);
    // The three exports follow the same rule as Save All: a window must be open and no symbol may
    // be in design.
    for (const auto& [Id, Name] : {std::pair{ci_FileExportAsDWG, "ActFileExportDWG"},
                                   std::pair{ci_FileExportAsDXF, "ActFileExportDXF"},
                                   std::pair{ci_FileExportAsPDF, "ActFileExportPDF"}})
        Ctrl->ActivateAction(Id, Action(Name), !FInDesignSymbolMode && Any);
    Ctrl->EnableAction(ci_FilePrint, Action("ActFilePrint"), !FInDesignSymbolMode);
    Ctrl->EnableAction(ci_FileSendTo, Action("ActFileSendTo"), !FInDesignSymbolMode);
}

bool TMainForm::RunFileCommand(QAction* AAction)
{
    using THandler = void (TMainForm::*)(QObject*);
    // Ties an action's object name to its handler. A new file command needs a line here, and the
    // name must match exactly, case included.
    static const std::pair<const char*, THandler> Handlers[] = {
        {"ActFileNew", &TMainForm::FileNewClick},
        {"ActFileFind", &TMainForm::ActFileFindExecute},
        {"ActFileOpen", &TMainForm::FileOpenClick},
        {"ActFileClose", &TMainForm::FileCloseClick},
        {"ActFileSave", &TMainForm::FileSaveClick},
        {"ActFileSaveAs", &TMainForm::FileSaveAsClick},
        {"ActFileSaveAll", &TMainForm::FileSaveAllClick},
        {"ActFileOpenUnit", &TMainForm::FileOpenUnitClick},
        {"ActFileSaveUnitas", &TMainForm::FileSaveUnitasClick},
        {"ActFileExportDWG", &TMainForm::ActFileExportDWGExecute},
        {"ActFileExportDXF", &TMainForm::ActFileExportDXFExecute},
        {"ActFileExportPDF", &TMainForm::ActFileExportPDFExecute},
        {"ActFilePrintPage", &TMainForm::FilePrintPageClick},
        {"ActFilePrint", &TMainForm::FilePrintClick},
        {"ActFilePrintSetup", &TMainForm::FilePrintSetupClick},
        {"ActFileSendTo", &TMainForm::ActFileSendToExecute},
        {"ActFileExit", &TMainForm::FileExitClick},
        {"ActFileModules", &TMainForm::FileModulesClick},
    };
    // The action is also passed on as the sender. False tells the caller that the name is no file
    // command, so it can look elsewhere.
    const QString Name = AAction->objectName();
    for (const auto& [ActionName, Handler] : Handlers)
        if (Name == QLatin1String(ActionName)) {
            (this->*Handler)(AAction);
            return true;
        }
    return false;
}

// -------------------------------------------------------------------------- recovery at start

bool TMainForm::OfferRecoveryFiles()
{
    bool Opened = false;
    // Each copy is offered once: one that could not be moved away stays in the folder.
    for (const String& File : FindRecoveryFiles()) {
        // The copy's name carries a mark of the project's folder after "~": the question names
        // the project.
        const String Project = RecoveryCopyProjectName(File);
        // The copy counts as taken only when the user says yes and the file really opens. It is
        // opened without the lock check; OpenFile takes the project's lock afterwards for
        // ls_Recover and leaves the copy out of the recent files.
        if (AskTwoButtons(ProgramTitle(), Format(Text(757), {Project}), Text(2677), Text(2678),
                          mtInformation, true) == 1 &&
            OpenFile(File, ls_Recover, false, false, false)) {
            // The window holds the copy until its project is saved.
            Opened = true;
            continue;
        }
        // Reached when the user declines and also when the copy could not be opened. The reason
        // shown is read from errno, so no other call that could change it may come between the
        // failure and the message.
        if (!HandleRecoveryFile(File, true))
            MessageDlgOk(ProgramTitle(),
                         File + QStringLiteral("&&") + QString::fromLocal8Bit(strerror(errno)),
                         mtError);
    }
    // True as soon as one copy was opened, whatever became of the others.
    return Opened;
}
