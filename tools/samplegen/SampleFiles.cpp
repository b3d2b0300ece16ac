/*
 * Saves the generated symbols first, then the sample project and the templates, all through one
 * TIoCadFile. While saving, both entry points hold three scope guards: backups off, a fixed clock
 * with one form for embedded objects, and the data folder as current directory. These change state
 * the whole process shares, so nothing else should save or resolve relative paths meanwhile.
 * WriteSampleFiles stops at the first failure and leaves the files written so far in place and
 * listed.
 */
#include "tools/samplegen/SampleFiles.h"

#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/ExtFiler.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "symbols/LibType.h"
#include "tools/samplegen/SampleProject.h"
#include "tools/samplegen/SampleSymbols.h"

#include <QDir>

namespace samplegen {

namespace {

// Backups off while the samples are written (a backup beside a shipped file would ship too);
// the settings' own choice comes back afterwards.
class TNoBackups {
public:
    TNoBackups()
    {
        if (TDefsObject* defs = Defs())
            for (TLibraryTypes kind : {lt_Project, lt_Symbol, lt_Standard, lt_Templates}) {
                // The old choice is read before it is switched off, one entry per kind, so that
                // the destructor can put each back; without settings the list stays empty.
                FWere.push_back({kind, defs->GetFileBackUps(kind)});
                defs->SetFileBackUps(kind, false);
            }
    }
    ~TNoBackups()
    {
        if (TDefsObject* defs = Defs())
            for (const auto& [kind, on] : FWere)
                defs->SetFileBackUps(kind, on);
    }
    // A copy would restore the settings when it ended, while the other guard still needs them
    // changed.
    TNoBackups(const TNoBackups&) = delete;
    TNoBackups& operator=(const TNoBackups&) = delete;

private:
    std::vector<std::pair<TLibraryTypes, bool>> FWere;
};

// The save clock fixed, and the embedded objects' blocks in one form whatever the settings say.
class TFixedClock {
public:
    // Read in the initializer list, before the body sets the format, because the destructor passes
    // this value back.
    TFixedClock() : FCompressed(IsCompressObjects())
    {
        SetSaveClock([] { return SampleMoment(); });
        SetExtObjAsciiFormat(true);
    }
    ~TFixedClock()
    {
        // The clock is cleared, not put back to an earlier one, so a caller with a save clock of
        // its own must set it again afterwards.
        SetSaveClock(nullptr);
        SetExtObjAsciiFormat(FCompressed);
    }
    TFixedClock(const TFixedClock&) = delete;
    TFixedClock& operator=(const TFixedClock&) = delete;

private:
    bool FCompressed;
};

// The files are saved under names relative to the data folder: a project records the name it is
// saved under, and a shipped one must not carry the folder of the machine that wrote it.
class TInFolder {
public:
    // The old folder is taken as an absolute path before the change, so going back works even when
    // AFolder is relative.
    explicit TInFolder(const QString& AFolder) : FWas(QDir::currentPath())
    {
        // A failed change leaves the current folder as it was; callers must test Entered() before
        // saving, or the relative names would land below the wrong folder.
        FEntered = QDir::setCurrent(AFolder);
    }
    ~TInFolder() { QDir::setCurrent(FWas); }
    TInFolder(const TInFolder&) = delete;
    TInFolder& operator=(const TInFolder&) = delete;
    bool Entered() const { return FEntered; }

private:
    QString FWas;
    bool FEntered = false;
};

// The reason comes from AIo's last error, so call this before AIo is used for another file.
QString SaveFailure(TIoCadFile& AIo, const QString& AFile)
{
    return QStringLiteral("%1 could not be written: %2")
        .arg(QDir::toNativeSeparators(AFile), AIo.LastFileError);
}

} // namespace

QString SampleProjectFile()
{
    // WriteSampleFiles makes only the part before the first slash as a folder; a deeper path here
    // needs its folder list changed too.
    return QStringLiteral("Samples/MotorStarter.PRO");
}

QString SampleSymbolFolder()
{
    return QStringLiteral("Symbols");
}

QString PartsListTemplateFile()
{
    return QStringLiteral("Templates/Parts/Parts list.STD");
}

QString NewProjectTemplateFile()
{
    return QStringLiteral("FILENEW.STD");
}

QString NormalPageTemplateFile()
{
    return QStringLiteral("Templates/Pages/Normal page.STD");
}

QString GeneratorTemplateFile()
{
    return QStringLiteral("DataTemplate/MotorFeeder.PRO");
}

QString PanelKitSymbolFolder()
{
    return QStringLiteral("Tessaro/Symbols");
}

QString PanelTemplateFile()
{
    return QStringLiteral("Tessaro/PanelTemplate.PRO");
}

bool SaveSampleProject(TIoCadFile& AIo, TDrawing& AProject, const QString& ADataFolder)
{
    const TNoBackups noBackups;
    const TFixedClock clock;
    const TInFolder in(ADataFolder);
    String name = SampleProjectFile();
    // Nothing is saved when the folder could not be entered. Unlike WriteSampleFiles, this
    // function does not make the Samples folder itself.
    return in.Entered() &&
           AIo.SaveADataFile(name, &AProject, true, false, nullptr, AProject.Pages()->Page(0));
}

TSampleFiles WriteSampleFiles(TIoCadFile& AIo, const QString& ADataFolder)
{
    TSampleFiles result;
    const QDir data(ADataFolder);
    // The folders are made before TInFolder changes the current directory, since a relative
    // ADataFolder would afterwards resolve below itself. The sections cut off the file name:
    // "Templates/Parts/Parts list.STD" with sections 0 to 1 gives "Templates/Parts". Making
    // "Tessaro/Symbols" also makes "Tessaro", which the panel template needs.
    for (const QString& folder :
         {SampleSymbolFolder(), SampleProjectFile().section(u'/', 0, 0),
          PartsListTemplateFile().section(u'/', 0, 1), NormalPageTemplateFile().section(u'/', 0, 1),
          PanelKitSymbolFolder(), GeneratorTemplateFile().section(u'/', 0, 0)})
        if (!data.mkpath(folder)) {
            result.Error = QStringLiteral("%1 could not be made").arg(data.filePath(folder));
            return result;
        }
    const TNoBackups noBackups;
    const TFixedClock clock;
    const TInFolder in(ADataFolder);
    if (!in.Entered()) {
        result.Error = QStringLiteral("%1 could not be entered").arg(ADataFolder);
        return result;
    }

    // Made this early because the symbols are built with its default texts; its pages are drawn
    // only after the symbol files are saved.
    auto project = NewSampleDrawing();
    const auto symbols = MakeSampleSymbols(*project->DefTexts());
    // Symbol files are written from a page of their own, whose origin is the sheet's.
    auto owner = NewSampleDrawing();
    owner->AddPage(new TDocPage(QStringLiteral("1"), QStringLiteral("A3|ISOA"), pt_Schematic, 1.0,
                                0, 2500, 0, 0, nullptr));
    // Saves one symbol type and records the outcome in result; on false the error is already set
    // and the caller only has to return.
    const auto save = [&](const TGdrLibType& AType, const QString& AName) {
        // A name without folder would go to the symbol folder of the settings.
        String path = AName.contains(u'/') ? AName : QStringLiteral("./") + AName;
        if (AIo.SaveADataFile(path, owner.get(), false, true, const_cast<TGdrLibType*>(&AType),
                              owner->Pages()->Page(0))) {
            // The name is listed without the "./" put before it for saving, so entries stay plain
            // paths relative to the data folder.
            result.Files << AName;
            return true;
        }
        result.Error = SaveFailure(AIo, data.filePath(AName));
        return false;
    };
    for (const auto& type : symbols)
        if (!save(*type, SampleSymbolFolder() + u'/' + type->LibName()))
            return result;
    // No folder is put before the name, so this symbol goes straight into the data folder, as do
    // the branch, wizard preview and single-line program symbols.
    const auto railEnd = MakeRailEndSymbol(*project->DefTexts());
    if (!save(*railEnd, railEnd->LibName()))
        return result;
    if (const auto branch = MakeBranchSymbol(*project->DefTexts());
        !save(*branch, branch->LibName()))
        return result;
    if (const auto cable = MakeCableSymbol(*project->DefTexts());
        !save(*cable, SampleSymbolFolder() + u'/' + cable->LibName()))
        return result;
    for (const auto& type : MakeWizardPreviewSymbols(*project->DefTexts()))
        if (!save(*type, type->LibName()))
            return result;
    for (const auto& type : MakeSingleLineLibrarySymbols(*project->DefTexts()))
        if (!save(*type, SampleSymbolFolder() + u'/' + type->LibName()))
            return result;
    for (const auto& type : MakeDocumentationHeaderSymbols(*project->DefTexts()))
        if (!save(*type, SampleSymbolFolder() + u'/' + type->LibName()))
            return result;
    for (const auto& type : MakeSingleLineProgramSymbols(*project->DefTexts()))
        if (!save(*type, type->LibName()))
            return result;

    // The drawing functions insert copies of the types, so symbols stays intact for the templates
    // that follow.
    DrawSampleProject(*project, symbols);
    String path = SampleProjectFile();
    if (!AIo.SaveADataFile(path, project.get(), true, false, nullptr, project->Pages()->Page(0))) {
        result.Error = SaveFailure(AIo, data.filePath(path));
        return result;
    }
    result.Files << SampleProjectFile();

    // Each template starts from a drawing of its own, because the drawing functions add pages and
    // questions to whatever is already there.
    auto partsList = NewSampleDrawing();
    DrawPartsListTemplate(*partsList, symbols);
    path = PartsListTemplateFile();
    if (!AIo.SaveADataFile(path, partsList.get(), true, false, nullptr,
                           partsList->Pages()->Page(0))) {
        result.Error = SaveFailure(AIo, data.filePath(path));
        return result;
    }
    result.Files << PartsListTemplateFile();

    // The title also decides the content: DrawDiagramPageTemplate writes the "[TemplateData]" size
    // and header only when it is not empty, so FILENEW.STD goes without them.
    for (const auto& [file, title] :
         {std::pair{NewProjectTemplateFile(), QString()},
          std::pair{NormalPageTemplateFile(), QStringLiteral("Normal page")}}) {
        auto diagram = NewSampleDrawing();
        DrawDiagramPageTemplate(*diagram, symbols, title);
        // A name without folder would go to the project folder of the settings.
        path = file.contains(u'/') ? file : QStringLiteral("./") + file;
        if (!AIo.SaveADataFile(path, diagram.get(), true, false, nullptr,
                               diagram->Pages()->Page(0))) {
            result.Error = SaveFailure(AIo, data.filePath(path));
            return result;
        }
        result.Files << file;
    }

    auto feeder = NewSampleDrawing();
    DrawGeneratorTemplate(*feeder, symbols);
    path = GeneratorTemplateFile();
    if (!AIo.SaveADataFile(path, feeder.get(), true, false, nullptr, feeder->Pages()->Page(0))) {
        result.Error = SaveFailure(AIo, data.filePath(path));
        return result;
    }
    result.Files << GeneratorTemplateFile();

    // Kept in a variable because DrawPanelTemplate below takes CE_LABEL.SYM from it.
    const auto kit = MakePanelKitSymbols(*project->DefTexts());
    for (const auto& type : kit)
        if (!save(*type, PanelKitSymbolFolder() + u'/' + type->LibName()))
            return result;
    auto panelTemplate = NewSampleDrawing();
    DrawPanelTemplate(*panelTemplate, symbols, kit);
    path = PanelTemplateFile();
    if (!AIo.SaveADataFile(path, panelTemplate.get(), true, false, nullptr,
                           panelTemplate->Pages()->Page(0))) {
        result.Error = SaveFailure(AIo, data.filePath(path));
        return result;
    }
    result.Files << PanelTemplateFile();
    // An empty Error tells the caller that the whole set was written.
    return result;
}

} // namespace samplegen
