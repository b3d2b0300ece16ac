/*
 * Runs the load and save commands on one shared reader-writer, which serves a single file at a
 * time. The ordinary commands get it through FreeReader and end in an exception when it is missing
 * or busy; the quiet load, the symbol lookup and the recovery copy test for a busy reader
 * themselves and return false. LoadDataFile does the reading in each case, and its flags choose
 * between a project and a symbol. Changes made to the reader or the global services for a quiet or
 * symbol load are undone by scope objects, also when an exception passes. What the last load found
 * stays in the reader and can be asked for afterwards.
 */
#include "cadfile/ProjectFileIo.h"

#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "cadfile/RegisterCadFile.h"
#include "document/Drawing.h"
#include "files/IoUserInterface.h"
#include "files/ProjectData.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/LibType.h"

#include <array>
#include <optional>

namespace {

// The reader-writer for one command; it serves one file at a time.
TIoCadFile& FreeReader()
{
    // Tested first, so that a missing reader is reported as missing settings and not as a busy
    // reader.
    if (!ProgramCadFile())
        throw EInvalidOperation(QStringLiteral("The project file reader needs the settings"));
    TIoCadFile* io = IdleCadFile();
    if (!io)
        throw EInvalidOperation(QStringLiteral("The project file reader is busy"));
    return *io;
}

// Everything the reader could show or ask is set aside, and the settings a load changes are
// put back, until the scope ends (also by an exception).
class TQuietReading {
public:
    // The old values are copied in the initialiser list, before the body replaces any of them.
    explicit TQuietReading(TIoCadFile& AIo)
        : FIo(AIo), FSilent(AIo.SilentMode), FUi(IoUserInterface()), FCodePage(CodePageQuestions()),
          FPassword(FilePasswordQuery()), FServices(CadFileServices())
    {
        // Without a settings object FPreTexts stays empty, and the destructor then leaves the
        // pre-texts alone.
        if (TDefsObject* D = Defs())
            FPreTexts = {D->SignalRefPreText(), D->SymbolRefPreText(), D->CrossRefPreText()};
        FIo.SilentMode = true;
        SetIoUserInterface(TIoUserInterface());
        SetCodePageQuestions(TCodePageQuestions());
        SetFilePasswordQuery(nullptr);
        // Works on a copy: only the three gauge calls are cleared, the other services stay
        // available to the load, and FServices keeps the originals for the destructor.
        TCadFileServices Quiet = FServices;
        Quiet.StartGauge = nullptr;
        Quiet.UpdateGauge = nullptr;
        Quiet.EndGauge = nullptr;
        SetCadFileServices(Quiet);
    }
    ~TQuietReading()
    {
        SetCadFileServices(FServices);
        SetFilePasswordQuery(FPassword);
        SetCodePageQuestions(FCodePage);
        SetIoUserInterface(FUi);
        FIo.SilentMode = FSilent;
        if (TDefsObject* D = Defs(); D && FPreTexts) {
            // The indexes follow the order in which the constructor filled the array: signal,
            // symbol, cross reference.
            D->SetSignalRefPreText((*FPreTexts)[0]);
            D->SetSymbolRefPreText((*FPreTexts)[1]);
            D->SetCrossRefPreText((*FPreTexts)[2]);
        }
    }
    // A second object with the same saved values would put them back twice, possibly over later
    // changes.
    TQuietReading(const TQuietReading&) = delete;
    TQuietReading& operator=(const TQuietReading&) = delete;

private:
    TIoCadFile& FIo;
    bool FSilent;
    TIoUserInterface FUi;
    TCodePageQuestions FCodePage;
    TFilePasswordQuery FPassword;
    TCadFileServices FServices;
    std::optional<std::array<QChar, 3>> FPreTexts;
};

} // namespace

bool ProjectFileBusy()
{
    const TIoCadFile* io = ProgramCadFile();
    return io && io->Active;
}

bool LoadProjectFile(const String& AFileName, TDrawing& ADrawing, TDocPage*& ACurPage,
                     TObject* ADataLink)
{
    TIoCadFile& io = FreeReader();
    bool paint = false;
    TFigurObject* libType = nullptr;
    // A symbol file opened all the same is read as the symbol it is, onto the project's page:
    // read as a project it only failed on its first line, damaged or not.
    const std::optional<TProFileType> kind = FirstLineKind(AFileName);
    // A file whose kind cannot be told from its first line is read as a project.
    const bool symbol = kind && *kind == ft_Symbol;
    return io.LoadDataFile(AFileName, &ADrawing, false, ADrawing.DIANormalSnap(), paint, 0, !symbol,
                           symbol, ADataLink, libType, ACurPage);
}

bool LoadProjectFileQuietly(const String& AFileName, TDrawing& ADrawing, TDocPage*& ACurPage,
                            TObject* ADataLink)
{
    // FreeReader is not used here because it throws; a quiet look answers a missing or busy reader
    // with false.
    TIoCadFile* io = ProgramCadFile();
    if (!io || io->Active)
        return false;
    // Made only after the busy test, so a load already running keeps its messages, questions and
    // gauge.
    const TQuietReading quiet(*io);
    bool paint = false;
    TFigurObject* libType = nullptr;
    try {
        // The file is read as a project whatever its first line says, unlike in LoadProjectFile.
        return io->LoadDataFile(AFileName, &ADrawing, true, ADrawing.DIANormalSnap(), paint, 0,
                                true, false, ADataLink, libType, ACurPage);
    } catch (const std::exception& E) {
        LogMessage(
            QStringLiteral("%1 could not be read: %2").arg(AFileName, String::fromUtf8(E.what())));
        return false;
    }
}

TGdrLibType* LoadSymbolAsLibType(const String& AFileName, TDrawing& ADrawing, Integer ASnap)
{
    return LoadSymbolAsLibType(AFileName, ADrawing, ASnap, false, String());
}

bool SymbolFileExists(const String& AFileName)
{
    TIoCadFile* io = ProgramCadFile();
    String Name = AFileName;
    // False is also the answer while the reader is busy, so it does not prove that the file is
    // missing.
    return io && !io->Active && io->FilenameExists(Name, true, false, false, true);
}

TGdrLibType* LoadSymbolAsLibType(const String& AFileName, TDrawing& ADrawing, Integer ASnap,
                                 bool ASilent, const String& AAltDefFileName)
{
    TIoCadFile& io = FreeReader();
    // AltDef is filled from Io when the object is made, which needs Io declared before it and the
    // object made before the name is replaced below.
    struct TRestore {
        TIoCadFile& Io;
        String AltDef = Io.AltDefFileName;
        ~TRestore() { Io.AltDefFileName = AltDef; }
    } Restore{io};
    if (!AAltDefFileName.trimmed().isEmpty())
        io.AltDefFileName = AAltDefFileName;
    bool paint = false;
    TFigurObject* libType = nullptr;
    TDocPage* page = nullptr;
    if (!io.LoadDataFile(AFileName, &ADrawing, ASilent, ASnap, paint, 1, false, true, nullptr,
                         libType, page)) {
        // A library type the project does not hold goes with the failed load.
        auto* type = dynamic_cast<TGdrLibType*>(libType);
        // Deleting a type that the project's list holds would leave a dangling pointer there,
        // hence the lookup first.
        if (type && (!ADrawing.LibTypes() || ADrawing.LibTypes()->IndexOf(type) < 0))
            delete type;
        return nullptr;
    }
    // Null as well when the load succeeded but gave an object that is no library type.
    return dynamic_cast<TGdrLibType*>(libType);
}

bool LastLoadedFileWasEmpty()
{
    const TIoCadFile* io = ProgramCadFile();
    // Read from the shared reader, so ask before another file is loaded.
    return io && io->FileIsEmpty;
}

String LastLoadedProjectName()
{
    const TIoCadFile* io = ProgramCadFile();
    return io ? io->ProjectRecordName : String();
}

bool SaveProjectFile(String& AFileName, TDrawing& ADrawing, TDocPage* ACurPage, bool ASilent)
{
    // A busy or missing reader ends in an exception here; a returned false comes from SaveDataFile
    // itself.
    TIoCadFile& io = FreeReader();
    io.SilentMode = ASilent;
    return io.SaveDataFile(AFileName, true, false, nullptr, ACurPage, &ADrawing);
}

bool SaveRecoveryCopy(const String& AFileName, TDrawing& ADrawing, bool AChangeName,
                      const String& ACopy)
{
    // An automatic copy never waits for a command that is running.
    if (ProjectFileBusy())
        return false;
    // A missing reader does not count as busy, so it passes the test above and FreeReader throws.
    return FreeReader().SaveRecoverFile(AFileName, &ADrawing, AChangeName, ACopy);
}
