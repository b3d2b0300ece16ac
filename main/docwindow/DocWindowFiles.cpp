// The file side of the document window: loading a file into the window, saving in place, under
// a new name or kind (which also serves the exports), and the save command's choice between the
// two.

#include "cadfile/CadFileServices.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowHost.h"
#include "files/FileUtils.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "model/DrawControl.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace {

TProjectFileServices& GFiles()
{
    static TProjectFileServices Services;
    return Services;
}

TDocFileDialogs& GDialogs()
{
    static TDocFileDialogs Dialogs;
    return Dialogs;
}

// Two names of one file: equal, or found as the same file by the path layer (on this system
// two files may differ only in case).
bool SameFile(const String& A, const String& B)
{
    if (A == B)
        return true;
    if (A.compare(B, Qt::CaseInsensitive) != 0)
        return false;
    const QFileInfo FA(ResolveFileName(A));
    const QFileInfo FB(ResolveFileName(B));
    if (FA.exists() && FB.exists())
        return FA.canonicalFilePath() == FB.canonicalFilePath();
    return FA.absoluteFilePath() == FB.absoluteFilePath();
}

// Errors that Save As must not swallow: range and division errors, and anything that is no
// error of the program's own.
bool IsSerious(const std::exception& E)
{
    return dynamic_cast<const ERangeError*>(&E) || dynamic_cast<const EDivByZero*>(&E) ||
           dynamic_cast<const EZeroDivide*>(&E) || !dynamic_cast<const Exception*>(&E);
}

TPageFunction GNewFilePageFunction = pf_Normal;

// The project file as this window last read or wrote it: a save notices when another program
// replaced it meanwhile.
struct TDiskStamp {
    String Name;
    qint64 Size = -1;
    QDateTime Modified;
};

TDiskStamp StampOf(const String& AName)
{
    const QFileInfo Info(ResolveFileName(AName));
    return {AName, Info.exists() ? Info.size() : -1,
            Info.exists() ? Info.lastModified() : QDateTime()};
}

std::map<const TDocWindow*, TDiskStamp>& DiskStamps()
{
    static std::map<const TDocWindow*, TDiskStamp> Stamps;
    return Stamps;
}

void KeepDiskStamp(TDocWindow& AWindow, const String& AName)
{
    auto& Stamps = DiskStamps();
    if (Stamps.find(&AWindow) == Stamps.end()) {
        const TDocWindow* Key = &AWindow;
        QObject::connect(&AWindow, &QObject::destroyed, [Key] { DiskStamps().erase(Key); });
    }
    Stamps[&AWindow] = StampOf(AName);
}

// The project a recovery copy was written for: the name its project record carries, else the
// project's name the copy's own is made of (without the mark of its folder), as a new project.
String RecoveredProjectName(const String& ACopy, const String& ARecorded)
{
    if (IsProjectFileName(ARecorded, false))
        return ARecorded;
    return RecoveryCopyProjectName(ACopy);
}

constexpr Word txEmptyProjectFile = 65452;
constexpr Word txReplacedOnDisk = 65453;

// False when the file was replaced by another program since and the user keeps it.
bool MayReplaceOnDisk(TDocWindow& AWindow, const String& AName)
{
    const auto It = DiskStamps().find(&AWindow);
    if (It == DiskStamps().end() || It->second.Name != AName)
        return true;
    const TDiskStamp Now = StampOf(AName);
    if (Now.Size < 0 || (Now.Size == It->second.Size && Now.Modified == It->second.Modified))
        return true;
    return AskYesNo(ProgramTitle(), Format(GetLanguageText(txReplacedOnDisk), {AName}), mtWarning,
                    false, 2) == 1;
}

} // namespace

void SetNewFilePageFunction(TPageFunction AFunction)
{
    GNewFilePageFunction = AFunction;
}

TPageFunction TakeNewFilePageFunction()
{
    const TPageFunction Result = GNewFilePageFunction;
    GNewFilePageFunction = pf_Normal;
    return Result;
}

void SetProjectFileServices(TProjectFileServices AServices)
{
    GFiles() = std::move(AServices);
}

bool HasProjectFileServices()
{
    return GFiles().Load && GFiles().Save && GFiles().SaveRecover;
}

const TProjectFileServices& ProjectFileServices()
{
    return GFiles();
}

void SetDocFileDialogs(TDocFileDialogs ADialogs)
{
    GDialogs() = std::move(ADialogs);
}

const TDocFileDialogs& DocFileDialogs()
{
    return GDialogs();
}

bool TDocWindow::ProjectFileBusy()
{
    return GFiles().Busy && GFiles().Busy();
}

// ------------------------------------------------------------------------------------ open

bool TDocWindow::OpenFile(const String& AFileName, TLoadSaveFile AFileType)
{
    const TProjectFileServices& Files = GFiles();
    bool Loaded = false;
    String Recovered;
    try {
        if (!Files.Load)
            throw EInvalidOperation(QStringLiteral("No project file reader is registered"));
        Loaded = Files.Load(AFileName, *FDrawing, FCurPage, DataLink());
        if (Loaded && AFileType == ls_Recover) {
            FDrawing->SwopPassWords();
            FDrawing->SetSaved(false);
            Recovered = RecoveredProjectName(
                AFileName, Files.LoadedProjectName ? Files.LoadedProjectName() : String());
            FRecoveredCopy = AFileName;
            ClaimRecoveryFile(AFileName);
        }
        if (Loaded && AFileType == ls_Project && Files.LoadedEmpty && Files.LoadedEmpty()) {
            // An empty file holds no project: it is not opened as a new one, which saving would
            // write over the file under its name.
            ErrorMessageBox(Format(GetLanguageText(txEmptyProjectFile), {AFileName}));
            Loaded = false;
        }
    } catch (const std::exception& E) {
        ErrorMessageBox(GetLanguageText(2010) + QStringLiteral("&&") + AFileName +
                        QStringLiteral("&&") + QString::fromUtf8(E.what()));
        Loaded = false;
    }
    if (Loaded) {
        // The recovered work is its project's, under the project's own name and in its folder
        // (a never saved one stays new: an imported drawing still asks for its name); the
        // copy's hidden name is nothing to save to.
        const String& Own = Recovered.isEmpty() ? AFileName : Recovered;
        const bool OwnKind =
            IsProjectFileName(Own, FInDesignSymbol) &&
            (Recovered.isEmpty() ||
             (IsAbsoluteFileName(Recovered) && QFileInfo::exists(StoredToNativePath(Recovered))));
        FDrawing->SetNewFile(!OwnKind);
        if (!OwnKind)
            FDrawing->SetSaved(false);
    }
    if (!FCurPage || FDrawing->Pages()->IndexOf(FCurPage) < 0)
        FCurPage = FDrawing->Pages()->Count() > 0 ? FDrawing->Pages()->Page(0) : nullptr;
    String Name = Recovered.isEmpty() ? AFileName : Recovered;
    if (FDrawing->NewFile())
        Name = GetFileNamePart(3, Name) +
               (FInDesignSymbol ? QStringLiteral(".SYM") : QStringLiteral(".PRO"));
    FDrawing->FileName = Name;
    setWindowTitle(Name);
    FPrjName = Name;
    FDrawControl->LayControl = FDrawing->LayControl;
    FDrawControl->SetFullExclConcat(FDrawing->FullExclConcat());
    FDrawing->CurrentPathNaming = !FDrawing->TextFormats[3].isEmpty();
    // The line tools start from the project's default line.
    if (Loaded && !FDrawing->Empty())
        if (IDocWindowHost* Host = DocWindowHost())
            Host->SetLineSpeedBar(FDrawing->GetDefaultLineWidthVal(),
                                  FDrawing->GetDefaultLineColorVal(),
                                  FDrawing->GetDefaultLineStyleVal());
    // The page strip shows for a project of more than one page, as after adding a page.
    if (Loaded)
        FMultiPage = FDrawing->Pages()->Count() > 1;
    SetPageGlobals();
    UpdatePageTabset();
    if (FSelectStatus && SelectionServices().SetPage)
        SelectionServices().SetPage(*FSelectStatus, FCurPage, true);
    UpdateMenusAndSpeedBars();
    FPrjIsSaved = FDrawing->Saved();
    FPrjIsNewFile = FDrawing->NewFile();
    if (Loaded && AFileType == ls_Project)
        KeepDiskStamp(*this, Name);
    return Loaded;
}

// ------------------------------------------------------------------------------------ save

bool TDocWindow::FileSaveBlocked()
{
    if (!FFileSaveBlocked)
        return false;
    ErrorMessageBox(QStringLiteral("File save is blocked"));
    return true;
}

void TDocWindow::FileSave(TLoadSaveFile AFileType)
{
    if (FileSaveBlocked())
        return;
    if (FInDesignSymbol) {
        SaveDesignSymbol();
        return;
    }
    ClearSelectStatus(false);
    FDrawing->SetLibTypesUsed();
    FDrawing->RemoveNotUsedNetOptions();
    FDrawing->LayControl = FDrawControl->LayControl;
    if (FProjectType != ls_SubDrawing)
        FDrawing->LastRefIdsToAppData();
    if (FProjectType == ls_Template && GDialogs().SaveTemplateData)
        GDialogs().SaveTemplateData(*this);
    if (AFileType == ls_Project && !UpdateBeforeSave())
        return;
    if (FDrawing->WithSavePassWord() && !FDrawing->PassWordKnown && !CheckSavePassword(true, false))
        return;
    const TProjectFileServices& Files = GFiles();
    if (!Files.Save) {
        ErrorMessageBox(
            QStringLiteral("%1&&No project file writer is registered").arg(FDrawing->FileName));
        return;
    }
    const Integer OldFileTime = FDrawing->FileTime();
    String Name = FDrawing->FileName;
    if (AFileType == ls_Project && !MayReplaceOnDisk(*this, Name))
        return; // the project stays unsaved
    const bool Written = Files.Save(Name, *FDrawing, FCurPage, FSilentSave);
    const bool Export = ExportKindOfName(Name) != 0;
    if (Export) {
        FLastExportResult = Written;
        return;
    }
    FDrawing->SetSaved(Written);
    FPrjIsSaved = Written;
    if (!Written)
        return; // the history stays: the drawing is still unsaved
    FDrawing->FileName = Name;
    // The recovered work is in its project now: the copy it came from is not needed.
    if (!FRecoveredCopy.isEmpty() && IsProjectFileName(Name, false))
        QFile::remove(std::exchange(FRecoveredCopy, String()));
    if (AFileType == ls_Project)
        KeepDiskStamp(*this, Name);
    FDrawing->SetPagesSaved(OldFileTime);
    if (IsProjectFileName(Name, false)) {
        FAutoSaveCount = 0;
        FLastSaveTime = DocWindowNow();
        FDrawing->SetFileTime(DateTimeToFileDate(DocWindowNow()));
    }
    if (FMainUndoList && UndoServices().Clear)
        UndoServices().Clear(*FMainUndoList);
}

void TDocWindow::SaveDesignSymbol()
{
    TDocPage* Page = DesignPage();
    const TProjectFileServices& Files = GFiles();
    if (!Page || !Files.SaveSymbol) {
        ErrorMessageBox(
            QStringLiteral("%1&&No symbol file writer is registered").arg(FDrawing->FileName));
        return;
    }
    ClearSelectStatus(false);
    if (GDialogs().CheckSaveSymbol)
        GDialogs().CheckSaveSymbol(*this);
    String Name = FDrawing->FileName;
    const bool Written = Files.SaveSymbol(Name, *FDrawing, *Page);
    FDrawing->SetSaved(Written);
    if (!Written)
        return;
    FDrawing->FileName = Name;
    FDrawing->SetNewFile(false);
    if (GDialogs().SymbolSaved)
        GDialogs().SymbolSaved(Name);
}

bool TDocWindow::UpdateBeforeSave()
{
    // 0 never, 1 always, 2 ask; Cancel stops the save before anything is written.
    auto Step = [this](Integer AMode, int AQuestion, const std::function<void(TDocWindow&)>& ARun) {
        if (AMode == 2) {
            const Word Answer =
                AskYesNoCancel(ProgramTitle(), GetLanguageText(Word(AQuestion)), mtConfirmation, 1);
            if (Answer == 1)
                ARun(*this);
            return Answer == 1 || Answer == 2;
        }
        if (AMode == 1)
            ARun(*this);
        return true;
    };
    const TDocFileDialogs& Services = GDialogs();
    if (Services.UpdateFromDatabase && !FDrawing->Empty() &&
        !Step(FDrawing->GetUpdateFromDBwhenSaving(), 4748, Services.UpdateFromDatabase))
        return false;
    if (Services.HasListPages && Services.UpdateAllLists && Services.HasListPages(*this) &&
        !Step(FDrawing->GetUpdateListsWhenSaving(), 4634, Services.UpdateAllLists))
        return false;
    return true;
}

void TDocWindow::FileSaveAs(TLoadSaveFile AFileType, const String& AFileName, bool ASilent)
{
    if (AFileType == ls_Unit && GDialogs().UnitData && !GDialogs().UnitData(*this))
        return;
    if (FileSaveBlocked())
        return;
    FLastExportResult = false;
    const String OldName = FDrawing->FileName;
    const bool OldNewFile = FDrawing->NewFile();
    const bool OldSaved = FDrawing->Saved();
    IDocWindowHost* Host = DocWindowHost();
    struct TAutoSaveBack {
        bool& Flag;
        ~TAutoSaveBack() { Flag = true; }
    } AutoSaveBack{FCanAutoSave};
    FCanAutoSave = false;
    const bool Silent = !AFileName.isEmpty();
    // A designed symbol saved under a new name gets its options looked at first.
    const auto& Options = EditorDialogServices().ShowSymbolOptionsDialog;
    if (AFileType == ls_Symbol && !Silent && FInDesignSymbol && Options && DesignPage() &&
        Options(*this, *DesignPage(), -1))
        Redraw();
    if (AFileType == ls_Project)
        AFileType = FProjectType;
    if (AFileName.isEmpty() && Host)
        Host->SetSaveDir(AFileType, FFilePath, GetFileNamePart(2, FDrawing->FileName));
    String Name = AFileName;
    try {
        for (;;) {
            if (!Silent) {
                if (!Host || !Host->RunSaveDialog(Name))
                    return;
                QCoreApplication::processEvents();
            }
            if (AFileType == ls_Template &&
                GetFileNamePart(4, Name).compare(IncludeTrailingBackslashIfNotBlank(FFilePath),
                                                 Qt::CaseInsensitive) != 0 &&
                AskOkCancel(GetLanguageText(1858),
                            Format(GetLanguageText(1859), {GetFileNamePart(4, Name), FFilePath}),
                            mtConfirmation) != 1)
                return;
            if (!FDrawing->NewFile() && SameFile(Name, FDrawing->FileName)) {
                FileSave(AFileType);
                return;
            }
            const bool Locked =
                AFileType == ls_Project || AFileType == ls_SubDrawing || AFileType == ls_Standard;
            if (Locked && Host && !Host->CheckSaveLocked(Name)) {
                if (Silent)
                    return;
                continue;
            }
            if (Host && !Host->CheckCorrectFileType(true, Name))
                return;
            if (!Silent && Host)
                Host->GetSaveDir(AFileType);
            const bool Export = ExportKindOfName(Name) != 0;
            FDrawing->FileName = Name;
            if (FAutoSaved && !Export && IsProjectFileName(Name, false) &&
                !FRecoveryFile.isEmpty() && !SameFile(OldName, Name)) {
                // The copy follows the project to its new name.
                const String Moved = FRecoveryFile;
                FRecoveryFile.clear();
                ReleaseRecoveryFile(Moved);
                const String Target = OwnRecoveryFile();
                if (MoveRecoveryFile(Moved, Target)) {
                    FRecoveryFile = Target;
                } else {
                    // The copy stays where it is, still this window's.
                    ReleaseRecoveryFile(Target);
                    ClaimRecoveryFile(Moved);
                    FRecoveryFile = Moved;
                }
            }
            if (AFileType == ls_Unit)
                for (int I = 0; I < FDrawing->Pages()->Count(); ++I)
                    FDrawing->Pages()->Page(I)->SetPageFunction(pf_Unit);
            FSilentSave = ASilent;
            FileSave(AFileType);
            FSilentSave = false;
            if (Export) {
                // The window keeps its project; the answer is the export's own.
                FDrawing->FileName = OldName;
                FDrawing->SetNewFile(OldNewFile);
                FDrawing->SetSaved(OldSaved);
                return;
            }
            if (FDrawing->Saved()) {
                AfterSavedAs(AFileType, OldName);
            } else {
                FDrawing->FileName = OldName;
            }
            return;
        }
    } catch (const std::exception& E) {
        FSilentSave = false;
        FDrawing->FileName = OldName;
        FDrawing->SetNewFile(OldNewFile);
        FDrawing->SetSaved(OldSaved);
        ErrorMessageBox(GetLanguageText(2042) + QStringLiteral("&&") + QString::fromUtf8(E.what()));
        if (IsSerious(E))
            throw;
    }
}

void TDocWindow::AfterSavedAs(TLoadSaveFile AFileType, const String& AOldName)
{
    IDocWindowHost* Host = DocWindowHost();
    const String& Name = FDrawing->FileName;
    if (Host && Host->FileLockOn() && (AFileType == ls_Project || AFileType == ls_SubDrawing)) {
        ReleaseOwnLock();
        if (CreateProjectLockFile(Name))
            FOwnLockFile = Name;
        FLockedStatus = fl_NotLocked;
    }
    (void)AOldName;
    setWindowTitle(Name);
    FPrjName = Name;
    FFilePath = GetFileNamePart(4, Name);
    if (Host) {
        Host->CheckMultiLoad(Name, true);
        Host->TreeRenameProject(*this);
    }
    FDrawing->SetNewFile(false);
    FPrjIsNewFile = false;
    if (Host && AFileType != ls_Template && AFileType != ls_SubDrawing)
        Host->InsertRecentFile(Name);
}

void TDocWindow::FileSaveClick(TLoadSaveFile AFileType)
{
    IDocWindowHost* Host = DocWindowHost();
    const bool ErrorState = !FInDesignSymbol && Host && Host->InErrorState();
    if (ErrorState)
        FDrawing->SetNewFile(true); // after an unhandled error the user picks the name
    bool New = FDrawing->NewFile();
    if (!New)
        New = !IsProjectFileName(FDrawing->FileName, FInDesignSymbol);
    if (New) {
        FileSaveAs(AFileType, String(), false);
    } else if (FInDesignSymbol) {
        FileSave(AFileType);
    } else if (FDrawing->FileName.contains(u'?')) {
        FileSaveAs(AFileType, String(), false);
    } else {
        switch (FLockedStatus) {
        case fl_ReadOnly:
            // Why the name is asked for.
            MessageDlgOk(ProgramTitle(),
                         Format(QStringLiteral("%s&&%s&&%s"),
                                {FDrawing->FileName, GetLanguageText(1026), GetLanguageText(1533)}),
                         mtInformation);
            FileSaveAs(AFileType, String(), false);
            break;
        case fl_Locked:
        case fl_LockedByMe:
            FileSaveAs(AFileType, String(), false);
            break;
        default:
            FileSave(AFileType);
            break;
        }
    }
}

void TDocWindow::UpdateFileName(const String& ANewName)
{
    FDrawing->FileName = ANewName;
    setWindowTitle(ANewName);
    FPrjName = ANewName;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->TreeRenameProject(*this);
}

// ------------------------------------------------------------------------------------ locks

void TDocWindow::TakeOverLock(const String& AFileName)
{
    FOwnLockFile = AFileName;
}

void TDocWindow::ReleaseOwnLock()
{
    if (FOwnLockFile.isEmpty())
        return;
    // Only while the lock is still ours: another user may have taken over an emptied one.
    if (GetProjectLockState(FOwnLockFile) == fl_LockedByMe)
        RemoveProjectLockFile(FOwnLockFile);
    FOwnLockFile.clear();
}
