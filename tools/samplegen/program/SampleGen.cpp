// samplegen [data folder]: writes the sample symbol library and the sample project into the data
// folder (the repository's by default) through the program's own writer, on fresh settings of
// its own, so the files never depend on the settings of whoever runs it.

#include "cadfile/IoCadFile.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "model/TextFont.h"
#include "startup/RegisterAll.h"
#include "tools/samplegen/SampleFiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString data =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MRL_SOURCE_DIR "/data");
    RegisterAll();
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "samplegen: no temporary folder for the settings\n");
        return 1;
    }
    // Settings of a first start, with no administrator file of the program folder applying.
    SetHomeFolder(home.path() + u'/');
    SetProgramFolder(home.path() + u'/');
    bool failed = false;
    CreateGlobalSettings(failed);
    if (failed) {
        std::fprintf(stderr, "samplegen: the settings could not be made\n");
        return 1;
    }
    // The definition, the font and the English texts of the program folder beside this program.
    SetProgramFolder(QCoreApplication::applicationDirPath() + u'/');
    ReloadLanguage(home.path());
    auto font = std::make_unique<TTextFont>();
    if (!font->Load()) {
        std::fprintf(stderr, "samplegen: the stroke font of the program folder is missing\n");
        return 1;
    }
    SetTextFont(std::move(font));
    int code = 0;
    {
        TIoCadFile io(QStringLiteral("DEF.SYM"), true, false, ProgramFolder(), QString());
        const samplegen::TSampleFiles written = samplegen::WriteSampleFiles(io, data);
        for (const QString& file : written.Files)
            std::printf("%s\n", qPrintable(file));
        if (!written.Error.isEmpty()) {
            std::fprintf(stderr, "samplegen: %s\n", qPrintable(written.Error));
            code = 1;
        }
    }
    SaveAndFreeGlobalSettings();
    UnloadLanguageLibraries();
    return code;
}
