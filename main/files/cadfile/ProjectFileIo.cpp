/*
 * Loads and saves whole project files through one lazily made TIoCadFile that load, save and
 * recovery copy share. Its Active flag is the lock: a load or save that finds it set throws, while
 * a recovery copy just answers false. Loading checks the header, then feeds the file line by line
 * to the reader, which fills the drawing. Saving first sorts out export names, which go to
 * registered services, and otherwise runs one write routine framed by two backup steps.
 */
#include "files/cadfile/ProjectFileIo.h"

#include "files/FileUtils.h"
#include "files/IoUserInterface.h"
#include "files/KvnFiles.h"
#include "files/ProjectData.h"
#include "files/cadfile/IoCadFile.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"

#include <QFileInfo>

#include <memory>

namespace {

// A static inside a function is built on the first call, so no other static object can meet it
// before it exists.
std::unique_ptr<TIoCadFile>& ProgramIo()
{
    static std::unique_ptr<TIoCadFile> Io;
    return Io;
}

std::function<TDateTime()>& SaveClock()
{
    static std::function<TDateTime()> Clock;
    return Clock;
}

TExportServices& Exports()
{
    static TExportServices Services;
    return Services;
}

// Cleared at the start of each load and set only on the empty-file path, because that path also
// returns true and the result alone cannot tell the two apart.
bool GLastLoadEmpty = false;

void Tell(const String& AText)
{
    if (const auto& Box = IoUserInterface().MessageBox)
        Box(AText);
    else
        qWarning("%s", qPrintable(AText));
}

// Active for one read or write, also when it ends by an exception.
struct TActiveGuard {
    TIoCadFile& Io;
    explicit TActiveGuard(TIoCadFile& AIo) : Io(AIo) { Io.Active = true; }
    // Active falls last, so the reader counts as busy until the file is detached and the work data
    // is gone.
    ~TActiveGuard()
    {
        Io.SetkvnFile(nullptr);
        Io.ClearWorkData();
        Io.Active = false;
    }
};

// The integer part of a version text ("V17.0" gives 17); -1 for a blank one.
int VersionMajor(const String& AVersion)
{
    String Text = AVersion.trimmed();
    if (Text.startsWith(u'V', Qt::CaseInsensitive))
        Text.remove(0, 1);
    if (Text.isEmpty())
        return -1;
    return Text.section(u'.', 0, 0).toInt();
}

// Highest major version a load accepts.
constexpr int ProgramSaveMajor = 17;

} // namespace

TIoCadFile& ProgramIoCadFile()
{
    // The program folder is read once, here; a later change of folder has no effect on a reader
    // that already exists.
    if (!ProgramIo())
        ProgramIo() = std::make_unique<TIoCadFile>(QStringLiteral("DEF.SYM"), true, false,
                                                   ProgramFolder(), QString());
    return *ProgramIo();
}

// References handed out by ProgramIoCadFile dangle after this; the next call there builds a new
// reader.
void FreeProgramIoCadFile()
{
    ProgramIo().reset();
}

bool ProjectFileBusy()
{
    // Tests the pointer first, so asking does not create the reader.
    return ProgramIo() && ProgramIo()->Active;
}

void SetProjectSaveClock(std::function<TDateTime()> AClock)
{
    SaveClock() = std::move(AClock);
}

void SetExportServices(TExportServices AServices)
{
    Exports() = std::move(AServices);
}

const TExportServices& ExportServices()
{
    return Exports();
}

int ExportKindOfName(const String& AFileName)
{
    // Only the last extension decides, in any case: "plan.dwg" gives 2, "plan.pdf.pro" gives 0.
    const String Ext = QFileInfo(AFileName).suffix().toUpper();
    if (Ext == u"PDF")
        return 1;
    if (Ext == u"DXF" || Ext == u"DWG" || Ext == u"DWT")
        return 2;
    return 0;
}

bool LastLoadedFileWasEmpty()
{
    return GLastLoadEmpty;
}

bool LoadProjectFile(const String& AFileName, TDrawing& ADrawing, TDocPage*& ACurPage)
{
    // Reset ahead of the busy check, so even a call that throws forgets the previous result.
    GLastLoadEmpty = false;
    TIoCadFile& Io = ProgramIoCadFile();
    if (Io.Active)
        throw EInvalidOperation(QStringLiteral("The project file reader is busy"));
    if (!QFileInfo(AFileName).isFile()) {
        ShowIoError(2, AFileName);
        return false;
    }
    String Version;
    int ProgramType = 0;
    int DefVersion = 0;
    if (!CheckProjectFileHeader(AFileName, Version, ProgramType, DefVersion))
        return false;
    // From here on every return, early or not, releases the reader through the guard.
    TActiveGuard Active(Io);
    TKvnFile File;
    if (const int Code = File.OpenFile(AFileName); Code != 0) {
        ShowIoError(Code, AFileName, File.ErrorMsg());
        return false;
    }
    // An empty file is a successful load: the drawing and ACurPage stay as they were, and the
    // version question below is not asked.
    if (File.Eof()) {
        GLastLoadEmpty = true;
        Io.FileIsEmpty = true;
        return true;
    }
    if (!ConfirmFileProgramType(false, Version, ProgramType, 0, IoDefFileVersion, DefVersion))
        return false;
    Io.InitObjectData();
    Io.SetLoadFileName(AFileName);
    Io.SetDrawing(&ADrawing);
    Io.SetCurPage(ACurPage);
    Io.LoadedDrawingVersion = Version;
    // A blank version is not treated as older than 4.10.
    Io.LessThanVersion410 =
        !Version.isEmpty() && CompareDecimalText(Version, QStringLiteral("4.10")) < 0;
    Io.SetkvnFile(&File);
    bool First = true;
    while (!File.Eof() && !Io.AbortLoading()) {
        String Line;
        if (const int Code = File.ReadLN(Line); Code != 0) {
            ShowIoError(Code, AFileName, File.ErrorMsg());
            return false;
        }
        // The first line must prove the file kind before anything is decoded, so a foreign file
        // adds no objects. Once accepted, the line goes on to the decoder like the others.
        if (First) {
            First = false;
            if (!Line.startsWith(QLatin1String(".KVNCADPROJECT"), Qt::CaseInsensitive)) {
                Tell(Format(GetLanguageText(1668), {AFileName}));
                return false;
            }
            // Majors alone are compared: "V17.5" gives 17 and passes, "V18.0" is refused, and a
            // blank version gives -1 and passes.
            if (VersionMajor(Version) > ProgramSaveMajor) {
                Tell(Format(GetLanguageText(1669), {Version, QStringLiteral("17.0")}));
                return false;
            }
        }
        Io.SetCurrentLine(Line);
        Io.DecodeFileData();
        if (Io.ErrorMessage() != NoError) {
            Io.ReportError(Io.ErrorMessage());
            return false;
        }
    }
    // Reaching the end of the file is not enough: if the reader has not finished its data, the
    // file was cut short and is reported as a syntax error.
    if (!Io.Finished() || Io.AbortLoading()) {
        Io.ReportError(SyntaxError);
        return false;
    }
    // Contact entries name pages and symbols that may come after them in the file.
    Io.StoreContactMirrorInSymbols();
    // Assigned only on success, so a failed load leaves the caller's page pointer alone.
    ACurPage = Io.CurPage();
    return true;
}

namespace {

bool HandOver(String& AFileName, TDrawing& ADrawing, bool ASilent)
{
    // An empty std::function tests false, which is how a service that was never registered is
    // noticed before the call.
    const bool Pdf = ExportKindOfName(AFileName) == 1;
    const auto& Service = Pdf ? Exports().Pdf : Exports().DwgDxf;
    if (!Service) {
        Tell(Format(GetLanguageText(2042), {AFileName}) + QStringLiteral(": ") +
             (Pdf ? QStringLiteral("the PDF export is not available")
                  : QStringLiteral("the DWG/DXF export is not available")));
        return false;
    }
    return Service(AFileName, ADrawing, ASilent);
}

// Writes the whole project into AFileName; false after the failure was shown.
bool WriteProject(TIoCadFile& Io, const String& AFileName, const String& ARecordedName,
                  TDrawing& ADrawing, TDocPage* ACurPage, bool AWithBackup)
{
    // These checks and the first backup step come before CreateFile, so a refusal here leaves the
    // target untouched. AFileName is where the bytes go, ARecordedName the name given to the
    // writer; they differ for a recovery copy.
    if (!CheckDriveReady(AFileName))
        return false;
    if (IsReadOnlyFile(AFileName)) {
        Tell(GetLanguageText(1026) + QStringLiteral("&&") + AFileName);
        return false;
    }
    if (!BackupOnSave(AFileName, AWithBackup, true, false)) {
        ShowIoError(5, GetPendingBackupFileName(AFileName));
        return false;
    }
    bool Written = false;
    {
        TActiveGuard Active(Io);
        TKvnFile File;
        const bool Zipped = Defs() && Defs()->CompressProjectFiles();
        if (Zipped) {
            File.SetInZip(true);
            File.SetComment(ADrawing.ZipComment());
        }
        if (const int Code = File.CreateFile(AFileName); Code != 0) {
            ShowIoError(Code, AFileName, File.ErrorMsg());
        } else {
            Io.InitObjectData();
            Io.SetDrawing(&ADrawing);
            // Without a current page the first one stands in, or null when the drawing has no
            // pages.
            Io.SetCurPage(
                ACurPage ? ACurPage
                         : (ADrawing.Pages()->Count() > 0 ? ADrawing.Pages()->Page(0) : nullptr));
            Io.SetSaveFileName(ARecordedName);
            Io.SaveDateTime = DateTimeToFileDate(SaveClock() ? SaveClock()() : TDateTime(Now()));
            Io.SetkvnFile(&File);
            try {
                Io.DecodeAndSaveData(Io.GetIoDataType(io_SchematicData));
                // Written becomes true only after no error number, a finished writer and a clean
                // close, since closing can still fail. The error number is set back to 0 because
                // the reader is shared and would carry it into the next write.
                if (Io.IoErrorNo() != 0) {
                    ShowIoError(Io.IoErrorNo(), AFileName, File.ErrorMsg());
                    Io.SetIoErrorNo(0);
                } else if (!Io.Finished()) {
                    Io.ReportError(SaveFormatError);
                } else if (const int Closed = File.CloseFile(); Closed != 0) {
                    ShowIoError(Closed, AFileName, File.ErrorMsg());
                } else {
                    Written = true;
                }
            } catch (const Exception& E) {
                Tell(GetLanguageText(2042) + QStringLiteral(": ") + E.Message());
            }
        }
    }
    // Runs after the inner block has destroyed the file object and freed the reader, and also
    // after a failed write, so the backup step learns the outcome either way.
    BackupOnSave(AFileName, AWithBackup, false, Written);
    return Written;
}

} // namespace

bool SaveProjectFile(String& AFileName, TDrawing& ADrawing, TDocPage* ACurPage, bool ASilent)
{
    // Exports leave before the busy check and do not mark the drawing as saved here.
    if (ExportKindOfName(AFileName) != 0)
        return HandOver(AFileName, ADrawing, ASilent);
    TIoCadFile& Io = ProgramIoCadFile();
    if (Io.Active)
        throw EInvalidOperation(QStringLiteral("The project file reader is busy"));
    // The caller's string is changed: "plan" becomes "plan.PRO", while "plan.v2" already has an
    // extension and stays.
    if (QFileInfo(AFileName).suffix().isEmpty())
        AFileName += QStringLiteral(".PRO");
    const bool WithBackup = Defs() && Defs()->GetFileBackUps(lt_Project);
    if (!WriteProject(Io, AFileName, AFileName, ADrawing, ACurPage, WithBackup))
        return false;
    ADrawing.SetSaved(true);
    return true;
}

bool SaveRecoveryCopy(const String& AFileName, TDrawing& ADrawing, bool AChangeName)
{
    TIoCadFile& Io = ProgramIoCadFile();
    // A busy reader is no error here, unlike in SaveProjectFile; the copy is skipped. The saved
    // mark is not touched after a write either, as the project itself has not been saved.
    if (Io.Active)
        return false;
    const String Target = AChangeName ? GetRecoveryFileName(AFileName) : AFileName;
    return WriteProject(Io, Target, AFileName, ADrawing, nullptr, false);
}
