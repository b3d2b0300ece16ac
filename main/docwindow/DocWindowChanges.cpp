// Change tracking of the document window: the change notice with its password and revision
// warnings, the auto-save recovery copy, the not-saved warning, the question before closing and
// closing itself, mailing the project and the entry to the print dialog.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowHost.h"
#include "files/FileUtils.h"
#include "files/KvnFiles.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Holds the replacement time source; while it is empty, DocWindowNow reads the system time. As a
// function static it is built on first use, so start-up order does not matter.
std::function<TDateTime()>& Clock()
{
    static std::function<TDateTime()> Value;
    return Value;
}

// Owns the one mail folder of this run. QTemporaryDir deletes the folder with its contents when it
// is destroyed, so resetting the pointer also removes the copies in it.
std::unique_ptr<QTemporaryDir>& GMailFolder()
{
    static std::unique_ptr<QTemporaryDir> Folder;
    return Folder;
}

String& GMailProgram()
{
    static String Program = QStringLiteral("xdg-email");
    return Program;
}

String Title()
{
    return ProgramTitle();
}

// The recovery copies the open windows write or came from, each a window's own: two unsaved
// projects of one name (two documentations, "Glimmar") wrote one copy between them.
std::map<String, const TDocWindow*>& RecoveryClaims()
{
    // The pointers are only compared, not followed. An entry left behind by a closed window would
    // still keep its name from the other windows.
    static std::map<String, const TDocWindow*> Claims;
    return Claims;
}

// Whole minutes from AFrom to ATo.
int MinutesBetween(TDateTime AFrom, TDateTime ATo)
{
    // TDateTime counts days, so the difference is scaled to minutes. The small addition makes up
    // for rounding: ten minutes that come out as 9.9999999 would otherwise be floored to 9.
    return int(std::floor((ATo - AFrom) * 24.0 * 60.0 + 1e-6));
}

} // namespace

TDateTime DocWindowNow()
{
    return Clock() ? Clock()() : Now();
}

// An empty function brings the system time back.
void SetDocWindowClock(std::function<TDateTime()> AClock)
{
    Clock() = std::move(AClock);
}

// Makes the folder on the first call and returns the same one afterwards, with a closing slash so
// that a file name can be appended. If it can't be made the result is empty and nothing is kept,
// so the next call tries again.
String MailFolder()
{
    if (!GMailFolder()) {
        auto Folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                      QStringLiteral("/mrlcad-mail-XXXXXX"));
        if (!Folder->isValid())
            return String();
        // QTemporaryDir makes the folder for the owner only; say so in case that changes.
        QFile::setPermissions(Folder->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GMailFolder() = std::move(Folder);
    }
    return GMailFolder()->path() + u'/';
}

// Attachments written there go with the folder; a later MailFolder call makes a new one.
void RemoveMailFolder()
{
    GMailFolder().reset();
}

void SetMailProgram(const String& AProgram)
{
    GMailProgram() = AProgram.isEmpty() ? QStringLiteral("xdg-email") : AProgram;
}

const String& MailProgram()
{
    return GMailProgram();
}

// ------------------------------------------------------------------------------ change notice

void TDocWindow::FileHasChanged()
{
    // Set before the auto-save below, which clears it again once a copy is written.
    FChangedSinceAutoSave = true;
    // Must run before SetSaved(false): the warning looks at Saved() to recognise the first change
    // after a save. With the order reversed only a postponed warning would still appear.
    CheckPassWordWarning();
    CheckRevisionState();
    FDrawing->SetSaved(false);
    FPrjIsSaved = false;
    if (FCurPage)
        FCurPage->SetPageTime(DateTimeToFileDate(DocWindowNow()));
    // Carries out a request that CheckAutoSave left open. The current page is kept across the save
    // and put back afterwards.
    if (FRequestAutoSave && !FInDesignSymbol && FCanAutoSave) {
        TDocPage* Page = FCurPage;
        DoAutoSave();
        FCurPage = Page;
    }
    if (IDocWindowHost* Host = DocWindowHost())
        Host->ViewWindowRepaint(*this);
    if (FOnDrawingChangedMC)
        FEventLaunchers.FireDrawingChanged(this);
}

// Warns once per saved state that the project has a save password which has not been entered yet.
// Later changes find Saved() false and return at once, unless a warning is still postponed.
void TDocWindow::CheckPassWordWarning()
{
    if (!(FDrawing->Saved() || FSavePasswordWarningPostponed))
        return;
    if (!FDrawing->WithSavePassWord() || FDrawing->SavePassWord().isEmpty() ||
        FDrawing->PassWordKnown)
        return;
    IDocWindowHost* Host = DocWindowHost();
    // No message box is opened during idle work. The flag lets the next change notice show the
    // warning although the drawing no longer counts as saved.
    if (Host && Host->InIdle()) {
        FSavePasswordWarningPostponed = true;
        return;
    }
    FSavePasswordWarningPostponed = false;
    MessageDlgOk(Title(), GetLanguageText(1607), mtWarning);
}

void TDocWindow::CheckRevisionState()
{
    if (FDrawing->RevisionStop() == 0)
        return;
    IDocWindowHost* Host = DocWindowHost();
    // Nothing needs to be remembered here: the test does not depend on Saved(), so the next change
    // outside idle work shows the message.
    if (Host && Host->InIdle())
        return;
    MessageDlgOk(Title(), GetLanguageText(2043), mtWarning);
}

// Returns true when no password stands in the way or the right one was given. A silent call never
// asks, so it fails while the password is unknown, as does a call without a password dialog. With
// ASetKnown the answer is kept and later calls don't ask again.
bool TDocWindow::CheckSavePassword(bool ASetKnown, bool ASilent)
{
    if (FDrawing->WithSavePassWord() && !FDrawing->SavePassWord().isEmpty() &&
        !FDrawing->PassWordKnown) {
        const auto& Check = DocFileDialogs().CheckPassword;
        if (ASilent || !Check || !Check(*this, FDrawing->SavePassWord()))
            return false;
        if (ASetKnown)
            FDrawing->PassWordKnown = !FDrawing->SavePassWord().isEmpty();
    }
    return true;
}

// ----------------------------------------------------------------------------------- auto-save

void TDocWindow::CheckAutoSave()
{
    // Counts the calls made while there is unsaved work; DoAutoSave starts the count again at 0.
    if (!FDrawing->Saved())
        ++FAutoSaveCount;
    TDefsObject* D = Defs();
    const int Interval = D ? int(D->AutoSaveInterval()) : 0;
    // The copy follows a change within a minute whatever the interval: a killed or crashed
    // program loses no more than that.
    const int Due = std::min(Interval, 1);
    // An interval of 0, or no settings object, turns the auto-save off. For an interval of 10, Due
    // is 1, so the first counted call is enough.
    if (FInDesignSymbol || !FCanAutoSave || Interval <= 0 || FAutoSaveCount < Due ||
        FDrawing->Saved() || ProjectFileBusy())
        return;
    // The request stands even if no copy is written now. While the user is working, or without a
    // host, the next FileHasChanged writes it; after more than one inactive cycle it is written
    // here.
    FRequestAutoSave = true;
    IDocWindowHost* Host = DocWindowHost();
    const bool Inactive = Host && Host->InactiveCycles() > 1;
    if (Inactive && ChangedSinceRecoveryCopy() && !(Host && Host->InIdle()))
        DoAutoSave();
}

bool TDocWindow::ChangedSinceRecoveryCopy() const
{
    // Unsaved work that came in whole (an imported drawing, a tool's new project) has no copy
    // yet, though nothing changed since: it is as much to lose.
    return !FDrawing->Saved() && (FChangedSinceAutoSave || !FAutoSaved);
}

// Picks the file for this window's recovery copy and claims it. Two windows with projects of the
// same name get different files: the first takes copy 1, the second finds that held by another
// window and goes on to copy 2. The name is chosen anew when the project's file name has changed
// since the last choice. FRecoveryFile is not set here; DoAutoSave does that after a successful
// write.
String TDocWindow::OwnRecoveryFile()
{
    auto& Claims = RecoveryClaims();
    if (!FRecoveryFile.isEmpty() && FRecoveryFor == FDrawing->FileName)
        return FRecoveryFile;
    // Recovered work goes on in the copy it came from; other work takes the first copy of its
    // project's name that no other window holds.
    String Name = FRecoveryFile.isEmpty() ? FRecoveredCopy : String();
    for (int Copy = 1; Name.isEmpty(); ++Copy) {
        const String Candidate = GetRecoveryFileName(FDrawing->FileName, Copy);
        const auto It = Claims.find(Candidate);
        if (It == Claims.end() || It->second == this)
            Name = Candidate;
    }
    Claims[Name] = this;
    FRecoveryFor = FDrawing->FileName;
    return Name;
}

void TDocWindow::ClaimRecoveryFile(const String& AName)
{
    // Takes over the name even if another window holds it.
    RecoveryClaims()[AName] = this;
}

void TDocWindow::ReleaseRecoveryFile(const String& AName)
{
    auto& Claims = RecoveryClaims();
    // Another window's claim on the same name is left alone.
    if (const auto It = Claims.find(AName); It != Claims.end() && It->second == this)
        Claims.erase(It);
}

void TDocWindow::ReleaseRecoveryFiles()
{
    // Gives up the claims only; the files stay on disk.
    std::erase_if(RecoveryClaims(), [this](const auto& AClaim) { return AClaim.second == this; });
}

// Writes the copy quietly: no progress, message or log entry, and the result is not looked at.
// Whatever the save throws is swallowed, so the caller can go on. Unlike DoAutoSave it does not
// ask whether auto-save is allowed at the moment.
void TDocWindow::RescueRecoveryCopy()
{
    const auto& Save = ProjectFileServices().SaveRecover;
    if (!Save || FInDesignSymbol || !FDrawing || !ChangedSinceRecoveryCopy())
        return;
    FDrawing->SwopPassWords();
    try {
        Save(FDrawing->FileName, *FDrawing, true, OwnRecoveryFile());
    } catch (...) {
    }
}

void TDocWindow::DoAutoSave()
{
    IDocWindowHost* Host = DocWindowHost();
    const bool WasAllowed = FCanAutoSave;
    // Blocks a second auto-save while this one runs, since a change notice raised during the save
    // would otherwise start another. Back restores the earlier value and clears the request on
    // every way out, early returns included.
    FCanAutoSave = false;
    struct TBack {
        TDocWindow& W;
        bool Allowed;
        ~TBack()
        {
            W.FCanAutoSave = Allowed;
            W.FRequestAutoSave = false;
        }
    } Back{*this, WasAllowed};
    if (Host && Host->InErrorState())
        return; // a copy of a drawing damaged by an error would replace a good one
    const auto& Save = ProjectFileServices().SaveRecover;
    if (!Save)
        return;
    // Reset before the write, so a failed save also waits for the count to build up again.
    FAutoSaveCount = 0;
    FDrawing->SwopPassWords();
    // Swaps the passwords back however the function ends, so that the drawing in memory keeps its
    // own.
    struct TSwopBack {
        TDrawing& D;
        ~TSwopBack() { D.SwopPassWords(); }
    } SwopBack{*FDrawing};
    FDrawing->SetLibTypesUsed();
    if (Host)
        Host->ProgressStart(GetLanguageText(2955));
    bool Written = false;
    // Read before OwnRecoveryFile, which may choose another name after the project was renamed.
    const String Previous = FRecoveryFile;
    const String Copy = OwnRecoveryFile();
    try {
        Written = Save(FDrawing->FileName, *FDrawing, true, Copy);
    } catch (const std::exception& E) {
        // An exception counts as a failed write: Written stays false, the progress display is
        // still ended and the user gets the message below.
        LogMessage(QStringLiteral("Recovery copy of %1: %2")
                       .arg(FDrawing->FileName, QString::fromUtf8(E.what())));
    }
    if (Host)
        Host->ProgressEnd();
    // Once a copy exists, a later failure does not undo that.
    FAutoSaved = Written || FAutoSaved;
    if (Written) {
        // A copy under the project's earlier name is out of date now.
        if (!Previous.isEmpty() && Previous != Copy && Previous != FRecoveredCopy) {
            // Runs only after the new copy is written, so there is no moment without a recovery
            // copy. The copy the work was recovered from is not removed here.
            QFile::remove(Previous);
            ReleaseRecoveryFile(Previous);
        }
        FRecoveryFile = Copy;
        FChangedSinceAutoSave = false;
    } else {
        ErrorMessageBox(GetLanguageText(754) + QStringLiteral("&&") + FDrawing->FileName);
    }
}

// --------------------------------------------------------------------------- not-saved warning

void TDocWindow::CheckNotSavedWarning(bool AForce)
{
    if (FInDesignSymbol)
        return;
    TDefsObject* D = Defs();
    IDocWindowHost* Host = DocWindowHost();
    const TDateTime At = DocWindowNow();
    const int WarnTime = D ? int(D->SaveWarnTime()) : 0;
    const int WarnInterval = D ? int(D->SaveWarnInterval()) : 0;
    if (!FDrawing->Saved() && D && D->ShowSaveStatus() && WarnTime > 0 && WarnInterval > 0) {
        const int M = MinutesBetween(FLastSaveTime, At);
        // With a warn time of 10 and an interval of 5, minute 10 is due. At minute 12 the last
        // warning is 2 minutes old and nothing shows; at minute 15 it is due again. If no warning
        // has been given yet, any minute after 10 is due.
        const bool Due = M == WarnTime ||
                         (M > WarnTime && (FLastSaveWarning == 0 ||
                                           MinutesBetween(FLastSaveWarning, At) >= WarnInterval));
        if (!AForce && !Due)
            return;
        // A forced display counts as a warning too and so puts off the next one.
        FLastSaveWarning = At;
        String Text;
        // Up to 60 the text gives minutes, above that hours and minutes: 125 becomes 2 and 5.
        if (M <= 60)
            Text = Format(GetLanguageText(2149),
                          {M == 0 ? QStringLiteral("< 1") : QString::number(M)});
        else
            Text = Format(GetLanguageText(2148), {M / 60, M % 60});
        Text += u'\r' + FDrawing->FileName;
        if (Host)
            Host->ShowSaveStatus(Text, !AForce);
    } else if (AForce && FDrawing->Saved()) {
        if (Host)
            Host->ShowSaveStatus(GetLanguageText(2150) + u'\r' + FDrawing->FileName, false);
    }
}

// --------------------------------------------------------------------------------------- close

bool TDocWindow::CloseQuery()
{
    // The window may close without a question if the drawing is saved or the host has the question
    // turned off, in which case unsaved changes are dropped.
    IDocWindowHost* Host = DocWindowHost();
    if ((Host && !Host->AskSaveOnClose()) || FDrawing->Saved())
        return true;
    // A project never saved goes by its window's name ("Project1"), as the title bar shows it.
    const String Shown =
        FDrawing->NewFile() && !windowTitle().isEmpty() ? windowTitle() : FDrawing->FileName;
    // Long names lose their middle, so the start of the path and the file name stay readable
    // within 350 pixels.
    const String Name = QFontMetrics(font()).elidedText(Shown, Qt::ElideMiddle, 350);
    switch (AskYesNoCancel(Title(), Format(GetLanguageText(9), {Name}), mtConfirmation, 1)) {
    case 1:
        FileSaveClick(FInDesignSymbol ? ls_Symbol : ls_Project);
        // Asks the drawing itself whether the save worked: if it was cancelled or failed, the
        // window stays open.
        return FDrawing->Saved();
    case 2:
        return true;
    default:
        return false;
    }
}

void TDocWindow::closeEvent(QCloseEvent* AEvent)
{
    IDocWindowHost* Host = DocWindowHost();
    // FormCloseQuery: not while an export runs, not without the user's word.
    if ((Host && Host->Saving()) || !CloseQuery()) {
        // Up to this point nothing has been torn down, so a refused close leaves the window as it
        // was.
        AEvent->ignore();
        return;
    }
    // A symbol being designed ends first: the project closes as it was.
    if (FInDesignSymbol &&
        !DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false)) {
        AEvent->ignore();
        return;
    }
    // FormClose
    FClosing = true;
    HideSelectionWindowFor(this, true);
    ClearSelectStatus(false);
    if (Host)
        Host->TreeRemoveProject(*this);
    StopSearchThread();
    // Listeners hear of the close after the tree entry is gone and the search has stopped, but
    // before the event is accepted.
    if (FOnCloseMC)
        FEventLaunchers.FireDocClose(this);
    AEvent->accept();
}

// -------------------------------------------------------------------------------------- mail

void TDocWindow::FileSendToClick(QObject* Sender)
{
    if (!Allowed(ci_FileSendTo, Sender))
        return;
    if (FFileSaveBlocked) {
        ErrorMessageBox(QStringLiteral("File save is blocked"));
        return;
    }
    const String Folder = MailFolder();
    String Attachment;
    // Only a saved project that already lies on disk as a zip file is attached as it is. For all
    // others a compressed copy is written to the mail folder, and the project's own file is not
    // touched.
    if (!FDrawing->Saved() || FDrawing->NewFile() || !IsZipFile(FDrawing->FileName)) {
        // Unsaved changes are not written to a copy while the save password is unknown.
        if (!FDrawing->Saved() && FDrawing->WithSavePassWord() && !FDrawing->PassWordKnown) {
            ErrorMessageBox(GetLanguageText(2599));
            return;
        }
        const String Base = FDrawing->NewFile() ? GetFileNamePart(0, windowTitle())
                                                : GetFileNamePart(0, FDrawing->FileName);
        Attachment = Folder + Base + QStringLiteral(".PRO");
        bool Written = false;
        if (!Folder.isEmpty()) {
            TDefsObject* D = Defs();
            const bool Compressed = D && D->CompressProjectFiles();
            // Compression is a program-wide setting, so it is switched on just for this save and
            // then put back to what the user had.
            if (D)
                D->SetCompressProjectFiles(true);
            FDrawing->SwopPassWords();
            try {
                QFile::remove(Attachment); // an earlier copy of this run
                const auto& Save = ProjectFileServices().SaveRecover;
                Written = Save && Save(Attachment, *FDrawing, false, String());
            } catch (const std::exception& E) {
                LogMessage(QString::fromUtf8(E.what()));
            }
            FDrawing->SwopPassWords();
            if (D)
                D->SetCompressProjectFiles(Compressed);
        }
        // Also reached when the mail folder could not be made, because Written is then still
        // false.
        if (!Written) {
            ErrorMessageBox(Format(GetLanguageText(2600), {Attachment}));
            return;
        }
    } else {
        Attachment = FDrawing->FileName;
    }
    const String Subject = GetLanguageText(1759);
    const String Body = Subject + QStringLiteral(": ") + QFileInfo(Attachment).fileName();
    // Deleting a QProcess kills its program if that is still running, so a new mail replaces one
    // still under way. The window is the parent, so the process object ends with it at the latest.
    delete FMailProcess;
    FMailProcess = new QProcess(this);
    QProcess* Process = FMailProcess;
    auto Failed = [](const String& AReason) {
        ErrorMessageBox(GetLanguageText(2602) + QStringLiteral("&&(") + AReason +
                        QStringLiteral(")"));
    };
    // Only a failed start is reported here, since finished is not emitted then. A crash raises
    // both signals and is left to the handler below, which keeps it to one message.
    connect(Process, &QProcess::errorOccurred, this, [Process, Failed](QProcess::ProcessError E) {
        if (E == QProcess::FailedToStart)
            Failed(Process->errorString());
    });
    connect(Process, &QProcess::finished, this,
            [Process, Failed](int ACode, QProcess::ExitStatus AStatus) {
                if (AStatus != QProcess::NormalExit || ACode != 0)
                    Failed(QString::fromLocal8Bit(Process->readAllStandardError()).trimmed() +
                           QStringLiteral(" (%1)").arg(ACode));
            });
    // The arguments go to the program as a list without a shell, so spaces and quotes in file
    // names need no escaping. The call does not wait; results arrive through the two handlers.
    Process->start(MailProgram(), {QStringLiteral("--subject"), Subject, QStringLiteral("--body"),
                                   Body, QStringLiteral("--attach"), Attachment});
}

// ------------------------------------------------------------------------------------- print

void TDocWindow::OpenPrinterDialog(int AFunction)
{
    if (FFilePrintBlocked) {
        ErrorMessageBox(QStringLiteral("Print is blocked"));
        return;
    }
    const TDocFileDialogs& Dialogs = DocFileDialogs();
    if (!Dialogs.PrintDialog) {
        ErrorMessageBox(QStringLiteral("Printing is not available: the print dialog is missing"));
        return;
    }
    ClearSelectStatus(false);
    // The forced print text and the program folder's watermark show on the printed pages while
    // the dialog prints; both go again after the dialog, also when printing fails.
    const bool Stamped = !FForcePrintText.isEmpty();
    if (Stamped)
        FDrawing->SetForcePrintText(FForcePrintText);
    TDrawing::LoadWatermarkPicture();
    // The destructor does the clearing, so it also happens when the dialog throws. The forced text
    // is emptied only if it was set here.
    struct TPrintEnd {
        TDrawing* Drawing;
        bool Stamped;
        ~TPrintEnd()
        {
            TDrawing::FreeWatermarkPicture();
            if (Stamped)
                Drawing->SetForcePrintText(String());
        }
    } PrintEnd{FDrawing.get(), Stamped};
    Dialogs.PrintDialog(*this, AFunction, FInDesignSymbol);
    // Printing can put a time stamp into the drawing, which then needs saving. The flags are set
    // directly rather than through FileHasChanged, so no password or revision message follows.
    if (Dialogs.TakePrintTimeStamped && Dialogs.TakePrintTimeStamped()) {
        FDrawing->SetSaved(false);
        FPrjIsSaved = false;
    }
}

void TDocWindow::PrintAllClick()
{
    // The number is handed to the print dialog unchanged and tells it which function to start
    // with; the blocking checks are the same for all three entries.
    OpenPrinterDialog(255);
}

void TDocWindow::PrintPageClick()
{
    OpenPrinterDialog(0);
}

void TDocWindow::PrintSetupClick()
{
    OpenPrinterDialog(2);
}
