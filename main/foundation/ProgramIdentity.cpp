/*
 * Takes the program type, edition number and title from the settings file into the process-wide
 * program state, and loads the resource library of an edition. ReadProgramIdentity writes the
 * state, and IsServiceOemType() without an argument reads it back, so that answer counts only
 * after the settings have been read. TOemControl gets its edition number from its caller and never
 * consults the state.
 */
#include "foundation/ProgramIdentity.h"

#include "foundation/CodePage.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/Version.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/system/SharedLibrary.h"

#include <QFile>
#include <QFileInfo>

const char* const ProgramTypeNames[ProgramTypeCount] = {"MrlCAD", "GdrCAD", "MrlCAD2", "MrlCAD3",
                                                        "MrlCAD4"};

namespace {

String CurrentProgramFolder()
{
    // The state's folder is empty until start-up sets it. The fallback adds the slash because
    // OemResourceLibraryName appends a file name directly.
    const String folder = ProgramFolder();
    return folder.isEmpty() ? QFileInfo(ProgramFileName()).absolutePath() + u'/' : folder;
}

} // namespace

String GetDefaultProgramTitle(int programType)
{
    if (programType < 0 || programType >= ProgramTypeCount)
        programType = 0;
    return QString::fromLatin1(ProgramTypeNames[programType]);
}

bool IsServiceOemType(int oemType)
{
    return oemType == 4 || oemType == 5;
}

bool IsServiceOemType()
{
    return IsServiceOemType(OemType());
}

void ReadProgramIdentity()
{
    ReadProgramIdentity(CurrentProgramFolder());
}

void ReadProgramIdentity(const String& programFolder)
{
    // The program's code page is fixed before anything reads a file in it.
    ProgramCodePage();
    TIniFile ini(FileInFolder(programFolder, QStringLiteral("KvnCad.INI")));
    const String section = QStringLiteral("SystemData");
    int programType = ini.ReadInteger(section, QStringLiteral("ProgramType"), 0);
    // Must come before the title default: with ProgramType=7 and a blank title, the type becomes 0
    // and the title "MrlCAD".
    if (programType < 0 || programType >= ProgramTypeCount)
        programType = 0;
    const int oemType = ini.ReadInteger(section, QStringLiteral("OemType"), 0);
    String title = ini.ReadString(section, QStringLiteral("ProgramTitle"), String());
    if (title.trimmed().isEmpty())
        title = GetDefaultProgramTitle(programType);
    SetProgramType(programType);
    SetOemType(oemType < 0 ? 0 : oemType);
    SetProgramTitle(title);
}

String OemResourceLibraryName(int oemType)
{
    return CurrentProgramFolder() + QStringLiteral("mrloem%1.so").arg(oemType);
}

TOemControl::TOemControl(int oemType) : FOemType(oemType)
{
    if (oemType == 0)
        return;
    FLibraryFileName = ResolveFileName(OemResourceLibraryName(oemType));
    // Only by its absolute name in the program folder, never through a search path.
    FLibrary = std::make_unique<TSharedLibrary>();
    // When this throws, the destructor does not run, but the members built so far are released,
    // FLibrary among them.
    if (!FLibrary->Load(FLibraryFileName))
        throw EInOutError(QStringLiteral("Cannot load the edition library \"%1\": %2")
                              .arg(FLibraryFileName, FLibrary->ErrorText()));
    const TVersionInfo info(FLibraryFileName);
    FProductName = info.ProductName();
    FProductVersion = info.ProductVersion();
    FFileVersion = info.FileVersion();
}

// Defaulted here and not in the header, where TSharedLibrary is only declared: unique_ptr needs
// the complete type to delete it.
TOemControl::~TOemControl() = default;

void* TOemControl::Handle() const
{
    // Edition 0 never creates the library object, hence the null check.
    return FLibrary ? FLibrary->Handle() : nullptr;
}
