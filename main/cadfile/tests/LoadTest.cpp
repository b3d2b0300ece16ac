#include "CadFileTestSupport.h"

#include "cadfile/CadFileServices.h"
#include "cadfile/ProjectFileIo.h"
#include "cadfile/RegisterCadFile.h"
#include "document/ProjectGenerator.h"
#include "files/FileUtils.h"
#include "foundation/CodePage.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "model/WireNoData.h"
#include "platform/rtl/Streams.h"
#include "symbols/ContactRef.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QFile>
#include <QFileInfo>

#include <random>

using cadtest::ProjectFileTest;

namespace {

class LoadTest : public ProjectFileTest {
protected:
    // A project header line as this program writes it, with AVersion.
    static QString Header(const QString& AVersion, const QString& AKeyboard = "STANDARD")
    {
        return QStringLiteral(".KvnCADProject x %1 1 1 0 '04-03-2026 10:00:00' %2 0 0 0 0 0 %3 1 "
                              "\"\" \"\" 1 5")
            .arg(AVersion)
            .arg(ProgramType())
            .arg(AKeyboard);
    }
    void WriteLines(const QString& AName, const QStringList& ALines)
    {
        FDir.Write(AName, ALines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }
    // The load's answer; the project read goes to FLoaded.
    bool Load(const QString& AName)
    {
        FLoaded = std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
        bool paint = false;
        TFigurObject* type = nullptr;
        TDocPage* page = nullptr;
        return FIo->LoadDataFile(FDir.File(AName), FLoaded.get(), false, 2500, paint, 0, true,
                                 false, nullptr, type, page);
    }

    // The library type a symbol file loads as (load mode 1) into FSymbolLoader, which must
    // outlive it; nil when the load fails.
    std::unique_ptr<TFigurObject> LoadSymbol(const QString& AFileName)
    {
        FSymbolLoader =
            std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
        bool paint = false;
        TFigurObject* read = nullptr;
        TDocPage* current = nullptr;
        const bool loaded = FIo->LoadDataFile(AFileName, FSymbolLoader.get(), false, 2500, paint, 1,
                                              false, true, nullptr, read, current);
        std::unique_ptr<TFigurObject> owned(read);
        return loaded ? std::move(owned) : nullptr;
    }

    TStringList FNone;
    std::unique_ptr<TDrawing> FLoaded;
    std::unique_ptr<TDrawing> FSymbolLoader;
};

} // namespace

// Only the whole numbers of a version count: a newer program's file is refused with nothing
// loaded, a newer fraction of this one's is read.
TEST_F(LoadTest, VersionsCompareByTheirWholeNumbers)
{
    struct Case {
        const char* Version;
        bool Loads;
        bool Before410;
    };
    const Case cases[] = {
        {"V17.0", true, false}, {"17.9", true, false}, {"V18.0", false, false},
        {"V9.0", true, false},  {"4.02", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version);
        FMessages.clear();
        WriteLines("v.PRO", {Header(QLatin1String(c.Version)), ".Comment hello", ".Page 1 1",
                             ".EndPage", ".EndProject"});
        EXPECT_EQ(Load("v.PRO"), c.Loads);
        EXPECT_EQ(FLoaded->Pages()->Count(), c.Loads ? 1 : 0);
        EXPECT_EQ(FLoaded->Comments()->Count(), c.Loads ? 1 : 0);
        EXPECT_EQ(FIo->LessThanVersion410, c.Before410);
        if (c.Loads) {
            EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(FMessages.size(), 1);
            EXPECT_EQ(FMessages.first(),
                      Format(GetLanguageText(1669),
                             {QString::fromLatin1(c.Version), QStringLiteral("17.0")}));
        }
    }
}

TEST_F(LoadTest, TheFirstLineMustBeTheHeaderOfTheKind)
{
    WriteLines("s.PRO", {".KvnCADSymbol S 0 0 0 0 0 \"\" 0 V17.0", ".EndType"});
    EXPECT_FALSE(Load("s.PRO"));
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FMessages.first(), Format(GetLanguageText(1668), {FDir.File("s.PRO")}));

    // A file that begins with no header at all is refused from its first bytes, before it is
    // read whole (a large one took seconds to fail on its code page), saying what it lacks.
    {
        QFile zeros(FDir.File("zeros.PRO"));
        ASSERT_TRUE(zeros.open(QIODevice::WriteOnly) && zeros.resize(64 << 20));
    }
    FDir.Write("text.PRO", "Dear customer,\r\n");
    FDir.Write("wide.PRO", QByteArray("\xFF\xFE", 2) + QByteArray("x\0y\0", 4));
    for (const char* name : {"zeros.PRO", "text.PRO", "wide.PRO"}) {
        SCOPED_TRACE(name);
        FMessages.clear();
        EXPECT_FALSE(Load(name));
        EXPECT_EQ(FMessages,
                  QStringList{Format(GetLanguageText(65472),
                                     {FDir.File(name), QStringLiteral(".KvnCADProject")})});
    }
    // A header behind a byte order mark is a header.
    const QString wide = Header("V17.0") + "\r\n.EndProject\r\n";
    FDir.Write("utf16.PRO",
               QByteArray("\xFF\xFE", 2) +
                   QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2));
    FMessages.clear();
    EXPECT_TRUE(Load("utf16.PRO")) << FMessages.join(u'\n').toStdString();
    FMessages.clear();

    // A symbol header without a version is of version 1.00.
    WriteLines("old.SYM", {".KvnCADSymbol old 0 0 0 0 0", ".Title Motor 1031", ".EndType"});
    bool paint = false;
    TFigurObject* type = nullptr;
    TDocPage* page = nullptr;
    auto owner = std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    EXPECT_TRUE(FIo->LoadDataFile(FDir.File("old.SYM"), owner.get(), false, 2500, paint, 1, false,
                                  true, nullptr, type, page));
    EXPECT_EQ(FIo->LoadedDrawingVersion, QStringLiteral("1.00"));
    const std::unique_ptr<TFigurObject> old(type);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(static_cast<TGdrLibType*>(type)->FindLanguageTitle(1031), QStringLiteral("Motor"));

    // A symbol file that ends inside its library type gives none (the half-read one is freed).
    WriteLines("cut.SYM", {".KvnCADSymbol cut 0 0 0 0 0 \"\" 0 V17.0", ".Title Motor 1031"});
    FMessages.clear();
    EXPECT_FALSE(FIo->LoadDataFile(FDir.File("cut.SYM"), owner.get(), false, 2500, paint, 1, false,
                                   true, nullptr, type, page));
    EXPECT_EQ(type, nullptr);
    EXPECT_EQ(owner->LibTypes()->Count(), 0);
    EXPECT_EQ(FMessages.size(), 1);
}

TEST_F(LoadTest, AnEmptyProjectLoadsWithNothingRead)
{
    FDir.Write("empty.PRO", QByteArray());
    EXPECT_TRUE(Load("empty.PRO"));
    EXPECT_TRUE(FIo->FileIsEmpty);
    EXPECT_EQ(FLoaded->Pages()->Count(), 0);
    EXPECT_TRUE(FMessages.isEmpty());
}

// A coil's contact figure names contacts that may come after it in the file: a whole load gives
// the figure its entries back with the placed contacts they name.
TEST_F(LoadTest, AContactFigureKeepsItsEntriesThroughALoad)
{
    SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(10, 0, 0, 0); });
    TStringList none;
    TDrawing project(&none, &none, nullptr, nullptr, false, nullptr);
    TGeneratedProjectShape shape;
    shape.Pages = 1;
    shape.SymbolsPerPage = 2;
    shape.WiresPerPage = 0;
    shape.TextsPerPage = 0;
    TDocPage* page = MakeGeneratedPage(project, shape, QStringLiteral("1"));
    project.AddPage(page);
    project.SetPageIndex(1);
    TGdrSymbol* coil = page->Symbols()->Symbol(0);
    TGdrSymbol* contact = page->Symbols()->Symbol(1);
    auto* figure = new TReference(coil);
    figure->SetIORefType(rt_FixedContactRef);
    auto* list = new TRefContactList();
    list->AddRefToList(page, contact, contact->LibType(), QStringLiteral("1,2"),
                       QStringLiteral("1.3"), 0, 1);
    figure->SetIORefObject(list);
    delete coil->Reference();
    coil->SetReference(figure);
    const QByteArray saved = SaveProject(project, QStringLiteral("coil.PRO"));
    auto loaded = LoadProject(QStringLiteral("coil.PRO"), String());
    const TDocPage* read = loaded->Pages()->Page(0);
    const TReference* ref = read->Symbols()->Symbol(0)->Reference();
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(ref->RefContactListObject(), nullptr);
    const auto& entries = ref->RefContactListObject()->RefList();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->Symbol(), read->Symbols()->Symbol(1));
    EXPECT_EQ(entries[0]->RefText(), QStringLiteral("1.3"));
    EXPECT_EQ(SaveProject(*loaded, QStringLiteral("coil.PRO")), saved);
    // The file commands' load keeps them too.
    TDrawing opened(&none, &none, nullptr, nullptr, false, nullptr);
    TDocPage* current = nullptr;
    ASSERT_TRUE(LoadProjectFile(FDir.File(QStringLiteral("coil.PRO")), opened, current));
    const TDocPage* again = opened.Pages()->Page(0);
    const TRefContactList* kept = again->Symbols()->Symbol(0)->Reference()->RefContactListObject();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->RefList().size(), 1u);
    EXPECT_EQ(kept->RefList()[0]->Symbol(), again->Symbols()->Symbol(1));
    FreeProgramCadFile();
}

TEST_F(LoadTest, ARecordOpenAtTheEndIsASyntaxErrorNamingItsFirstLine)
{
    WriteLines("open.PRO", {Header("V17.0"), ".Comment a", ".Page 1 1", ".Comment on the page"});
    EXPECT_FALSE(Load("open.PRO"));
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages.first().startsWith(Format(GetLanguageText(90), {3})))
        << FMessages.first().toStdString();
    EXPECT_TRUE(FMessages.first().contains(FDir.File("open.PRO")));
    // What was read stays for the caller to decide.
    EXPECT_EQ(FLoaded->Comments()->Count(), 1);
}

TEST_F(LoadTest, PagesAskedForByNumberLoadAlone)
{
    QStringList lines = {Header("V17.0")};
    for (int page = 1; page <= 6; ++page)
        lines << QStringLiteral(".Page %1 %1").arg(page)
              << QStringLiteral(".Comment 'on page %1'").arg(page) << ".EndPage";
    lines << ".EndProject";
    WriteLines("pages.PRO", lines);
    FIo->SetLoadPageNumbers("[2][5]");
    EXPECT_TRUE(Load("pages.PRO"));
    FIo->SetLoadPageNumbers("#0#");
    // A page read alone goes to the current page while that is still empty (these pages hold
    // nothing but comments), so both land on one page; nothing of the other pages is read.
    QStringList read;
    for (int i = 0; i < FLoaded->Pages()->Count(); ++i)
        for (int j = 0; j < FLoaded->Pages()->Page(i)->PageComments()->Count(); ++j)
            read << FLoaded->Pages()->Page(i)->PageComments()->Strings(j);
    EXPECT_EQ(read, QStringList({"on page 2", "on page 5"}));
    EXPECT_EQ(FLoaded->Pages()->Page(FLoaded->Pages()->Count() - 1)->PageNumber(), "5");
}

// A single-byte file is read in the code page of the keyboard its header names.
TEST_F(LoadTest, AnAnsiProjectIsReadInItsKeyboardsCodePage)
{
    FSettings->SetWindowsCodepage(1252);
    FSettings->SetUseCodepageFromProject(true);
    const QString comment = QString::fromUtf8("Щит управления");
    const QByteArray bytes = StringToCodePage(
        Header("V17.0", "RUSSIAN") + "\r\n.Comment '" + comment + "'\r\n.EndProject\r\n", 1251);
    FDir.Write("ru.PRO", bytes);
    EXPECT_TRUE(Load("ru.PRO"));
    ASSERT_EQ(FLoaded->Comments()->Count(), 1);
    EXPECT_EQ(FLoaded->Comments()->Strings(0), comment);
    EXPECT_EQ(FLoaded->StringCharSet(), "RUSSIAN");
}

// The counts before a load are 32-bit: a page of 70,000 lines keeps all of them.
TEST_F(LoadTest, CleanCurPageRemovesOnlyWhatTheLoadAdded)
{
    TDocPage page("1", "A3", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
    std::vector<TGdrLine*> kept;
    for (int i = 0; i < 70000; ++i) {
        kept.push_back(new TGdrLine(2, ls_Solid, 250, 0, 0));
        page.Lines()->InsertLine(kept.back());
    }
    FIo->SetCurPage(&page);
    FIo->NoteCountsBeforeLoad();
    EXPECT_EQ(FIo->CountsBeforeLoad().Lines, 70000);
    EXPECT_FALSE(FIo->PageObjectsLoaded(&page));
    for (int i = 0; i < 3; ++i)
        page.Lines()->InsertLine(new TGdrLine(2, ls_Solid, 250, 0, 0));
    EXPECT_TRUE(FIo->PageObjectsLoaded(&page));
    FIo->CleanCurPage(&page);
    ASSERT_EQ(page.Lines()->Count(), 70000);
    EXPECT_EQ(page.Lines()->Items(0), kept.front());
    EXPECT_EQ(page.Lines()->Items(69999), kept.back());
    FIo->SetCurPage(nullptr);
}

// The hand-overs are services other libraries register; without them the operation fails and
// says what is missing.
TEST_F(LoadTest, HandOversFailNamingAMissingServiceAndReachARegisteredOne)
{
    // Without the services the program registers.
    const TCadFileServices Registered = CadFileServices();
    SetCadFileServices({});
    auto project = std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    String pdf = FDir.File("out.PDF");
    String dxf = FDir.File("out.DXF");
    EXPECT_FALSE(FIo->SaveDataFile(pdf, true, false, nullptr, nullptr, project.get()));
    EXPECT_FALSE(FIo->SaveDataFile(dxf, true, false, nullptr, nullptr, project.get()));
    FDir.Write("in.DXF", "0\nEOF\n");
    EXPECT_FALSE(Load("in.DXF"));
    ASSERT_EQ(FMessages.size(), 3);
    EXPECT_EQ(FMessages.at(0),
              "The PDF export is not available in this version: \"" + pdf + "\" was not written.");
    EXPECT_TRUE(FMessages.at(1).contains("DWG/DXF export"));
    EXPECT_FALSE(FMessages.at(1).contains("SaveDataFile")) << "no routine names for the user";
    EXPECT_TRUE(FMessages.at(2).contains("DWG/DXF import"));

    QStringList handed;
    TCadFileServices services;
    services.ExportPdf = [&](const String& AName, TDrawing* ADrawing, bool) {
        handed << AName;
        return ADrawing == project.get();
    };
    services.ExportDwgDxf = [&](const String& AName, TDrawing*, bool, bool) {
        handed << AName;
        return true;
    };
    SetCadFileServices(services);
    // An export answers its own result; the project is not saved by it.
    const bool saved = project->Saved();
    EXPECT_TRUE(FIo->SaveDataFile(pdf, true, false, nullptr, nullptr, project.get()));
    EXPECT_TRUE(FIo->SaveDataFile(dxf, true, false, nullptr, nullptr, project.get()));
    EXPECT_FALSE(FIo->SaveDataFile(pdf, true, false, nullptr, nullptr, nullptr));
    EXPECT_EQ(project->Saved(), saved);
    SetCadFileServices(Registered);
    EXPECT_EQ(handed, QStringList({pdf, dxf, pdf}));
}

// The gauge follows a save page by page; a project with a save password asks for it first.
TEST_F(LoadTest, SavingMovesTheGaugeAndAsksTheSavePassword)
{
    auto project = std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    for (int i = 0; i < 4; ++i)
        project->AddPage(
            new TDocPage(QString::number(i + 1), "A3", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr));
    project->SetPageIndex(1);
    QStringList gauge;
    bool answer = false;
    TCadFileServices services;
    services.StartGauge = [&](int AMax, bool, bool AZipped) {
        gauge << QStringLiteral("start %1%2").arg(AMax).arg(AZipped ? " zipped" : "");
    };
    services.UpdateGauge = [&](int AStep, bool) { gauge << QStringLiteral("step %1").arg(AStep); };
    services.EndGauge = [&](bool, bool) { gauge << "end"; };
    services.CheckProjectPassword = [&](TDrawing*, int ATextId) {
        gauge << QStringLiteral("password %1").arg(ATextId);
        return answer;
    };
    SetCadFileServices(services);
    String name = FDir.File("g.PRO");
    EXPECT_TRUE(
        FIo->SaveDataFile(name, true, false, nullptr, project->Pages()->Page(0), project.get()));
    EXPECT_EQ(gauge, QStringList({"start 4", "step 1", "step 1", "step 1", "step 1", "end"}));
    gauge.clear();
    project->SetSavePassWord("secret");
    EXPECT_FALSE(
        FIo->SaveDataFile(name, true, false, nullptr, project->Pages()->Page(0), project.get()));
    EXPECT_EQ(gauge, QStringList({"password 1617"}));
    SetCadFileServices({});
}

// A page without a library type is saved as a symbol of its own objects, relative to its origin.
TEST_F(LoadTest, ASymbolIsSavedFromThePageItselfAsItsFilesNewestVersion)
{
    auto owner = std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    auto* page = new TDocPage("1", "A3", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
    page->SetOrigo({100000, 50000, 0});
    auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
    line->AddLinePoint({100000, 50000, 0});
    line->AddLinePoint({105000, 50000, 0});
    page->InsertLine(line);
    owner->AddPage(page);
    owner->SetPageIndex(1);
    String name = FDir.File("Own.SYM");
    // Types the project holds from other saves: the one of this file moves to a generation
    // name, the written file being its newest version; one of another folder stays.
    const String elsewhere = FDir.File("old/Own.SYM");
    auto held = [&](const String& AName) {
        auto* type = new TGdrLibType(AName);
        type->SetFileTime(5);
        owner->LibTypes()->DoAdd(type);
        return type;
    };
    const TGdrLibType* older = held(name);
    const TGdrLibType* other = held(elsewhere);
    ASSERT_TRUE(FIo->SaveADataFile(name, owner.get(), false, true, nullptr, page))
        << FIo->LastFileError.toStdString();
    EXPECT_EQ(older->LibName(), GetFileNamePart(3, name) + "?1.SYM");
    EXPECT_EQ(other->LibName(), elsewhere);

    const std::unique_ptr<TFigurObject> read = LoadSymbol(name);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Lines()->Count(), 1);
    EXPECT_EQ(read->Lines()->Line(0)->Point(0)->Position(), (T3DLongPoint{0, 0, 0}));
    EXPECT_EQ(read->Lines()->Line(0)->Point(1)->Position(), (T3DLongPoint{5000, 0, 0}));
    EXPECT_EQ(page->Lines()->Count(), 1) << "the page keeps its objects";
}

// The recovery copy is a normal project under the recovery name; the project record names the
// project itself.
TEST_F(LoadTest, TheRecoveryCopyLoadsLikeTheProject)
{
    auto project = std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    project->AddPage(new TDocPage("1", "A3", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr));
    project->SetPageIndex(1);
    project->Comments()->Add("unsaved work");
    const QString name = FDir.File("plant.PRO");
    ASSERT_TRUE(FIo->SaveRecoverFile(name, project.get(), true));
    EXPECT_FALSE(QFileInfo::exists(name));
    const QString recovery = GetRecoveryFileName(name);
    ASSERT_TRUE(QFileInfo::exists(recovery));
    QFile file(recovery);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().contains(name.toUtf8()));
    file.close();
    auto loaded = std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    bool paint = false;
    TFigurObject* type = nullptr;
    TDocPage* page = nullptr;
    EXPECT_TRUE(FIo->LoadRecoverFile(recovery, loaded.get(), 2500, paint, 0, true, false, nullptr,
                                     type, page));
    EXPECT_EQ(loaded->Comments()->Text(), project->Comments()->Text());
    QFile::remove(recovery);
}

// A symbol saved from a page with an origin is written relative to it, coordinate 0 too; the
// origin is this file's only, later projects' library types are written without it.
TEST_F(LoadTest, ASymbolIsWrittenFromItsPagesOriginAndLeavesItThere)
{
    auto owner = std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    auto* page = new TDocPage("1", "A3", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
    page->SetOrigo({100000, 50000, 0});
    owner->AddPage(page);
    owner->SetPageIndex(1);
    auto makeType = [](const QString& AName) {
        auto type = std::make_unique<TGdrLibType>(AName);
        auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
        line->AddLinePoint({0, 0, 0});
        line->AddLinePoint({5000, 0, 0});
        type->InsertLine(line);
        type->CalculateSymbolRect();
        return type;
    };
    auto type = makeType("Motor");
    String name = FDir.File("Motor.SYM");
    ASSERT_TRUE(FIo->SaveADataFile(name, owner.get(), false, true, type.get(), page));
    EXPECT_TRUE(FDir.Read("Motor.SYM").contains("\r\n.pt 0 -100000 -50000 0 0\r\n"))
        << FDir.Read("Motor.SYM").toStdString();

    const std::unique_ptr<TFigurObject> read = LoadSymbol(name);
    ASSERT_NE(read, nullptr);
    const TGdrLine* line = read->Lines()->Line(0);
    EXPECT_EQ(line->Point(0)->Position().X, -100000);
    EXPECT_EQ(line->Point(0)->Position().Y, -50000);
    EXPECT_EQ(line->Point(1)->Position().X, -95000);

    // The same type in a project saved next: at the type's own coordinates.
    FLoaded = std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    TGdrLibType* held = FLoaded->LibTypes()->InsertLibType(makeType("M.SYM").release(), false);
    FLoaded->AddPage(new TDocPage("1", "A3", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr));
    FLoaded->SetPageIndex(1);
    FLoaded->Pages()->Page(0)->InsertSymbol(new TGdrSymbol(held, true, true));
    const QByteArray project = SaveProject(*FLoaded, "p.PRO");
    EXPECT_TRUE(project.contains("\r\n.pt 0 0 0 0 0\r\n.pt 0 5000 0 0 0\r\n"))
        << project.toStdString();
}

// A symbol named without folder is found in the symbol library folder.
TEST_F(LoadTest, ABareSymbolNameIsFoundInTheSymbolLibrary)
{
    FSettings->SetLibraries(lt_Symbol, FDir.Path());
    WriteLines("Motor.SYM", {".KvnCADSymbol Motor 0 0 0 0 0 \"\" 0 V17.0", ".EndType"});
    String name = "Motor";
    EXPECT_TRUE(FIo->FilenameExists(name, true, false, false, true));
    EXPECT_EQ(QFileInfo(name).canonicalFilePath(),
              QFileInfo(FDir.File("Motor.SYM")).canonicalFilePath());
}

// A number that no value of its enumeration has is read as the default, not kept as a value
// the program cannot have.
TEST_F(LoadTest, NumbersOutsideAnEnumerationReadAsItsDefault)
{
    WriteLines("enum.PRO", {Header("V17.0"), ".WireNoSetup 0 W 77 0 0 0 - -3 P",
                            ".Page 1 1 \"\" 0 2500 1 9 0 0 99", ".EndPage", ".EndProject"});
    EXPECT_TRUE(Load("enum.PRO"));
    ASSERT_EQ(FLoaded->Pages()->Count(), 1);
    EXPECT_EQ(FLoaded->Pages()->Page(0)->PageType(), pt_Schematic);
    EXPECT_EQ(FLoaded->Pages()->Page(0)->PageFunction(), pf_Normal);
    EXPECT_EQ(FLoaded->WireNoData()->WireNoMode(), wm_FillIn);
    EXPECT_EQ(FLoaded->WireNoData()->WireNoDir(), wd_LeftUp);
    EXPECT_EQ(FLoaded->WireNoData()->Prefix(), "P");
}

// Symbols come through the registered symbol cache when the setting asks for it, and a name
// the folders do not hold through the library aliases.
TEST_F(LoadTest, SymbolsComeThroughTheCacheAndTheAliases)
{
    FDir.Write("lib/Valve.SYM", ".KvnCADSymbol Valve 0 0 0 0 0 \"\" 0 V17.0\r\n"
                                ".Title 'from the disk' 1033\r\n.EndType\r\n");
    QStringList asked;
    TCadFileServices services;
    services.ResolveLibraryAlias = [&](const String& AName) {
        asked << AName;
        return AName.startsWith("$LIB") ? FDir.File("lib/") + QFileInfo(AName).fileName()
                                        : String();
    };
    services.SymbolCache = [](TStream* AStream, const String&) {
        const QByteArray cached = ".KvnCADSymbol Valve 0 0 0 0 0 \"\" 0 V17.0\r\n"
                                  ".Title 'from the cache' 1033\r\n.EndType\r\n";
        AStream->Write(cached.constData(), int(cached.size()));
        return true;
    };
    SetCadFileServices(services);
    auto owner = std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    auto load = [&](const String& AName) {
        bool paint = false;
        TFigurObject* type = nullptr;
        TDocPage* page = nullptr;
        EXPECT_TRUE(FIo->LoadDataFile(AName, owner.get(), false, 2500, paint, 1, false, true,
                                      nullptr, type, page));
        const std::unique_ptr<TFigurObject> owned(type);
        return type ? static_cast<TGdrLibType*>(type)->FindLanguageTitle(1033) : String();
    };
    EXPECT_EQ(load("$LIB/Valve.SYM"), "from the disk");
    EXPECT_EQ(asked, QStringList({"$LIB/Valve.SYM"}));
    FIo->UseSymbolCache = true;
    EXPECT_EQ(load(FDir.File("lib/Valve.SYM")), "from the cache");
    FIo->UseSymbolCache = false;
    SetCadFileServices({});
}

// A page's scale is written with three decimals: one that would be written as 0 is not taken
// (it read back as none after one load, so the next save wrote 1). Files up to 1.22 carry the
// page scale itself, inverted on load; one the writer could not write back (5000 is written as
// 0.000) leaves the page at 1 as well.
TEST_F(LoadTest, APageScaleIsTakenAsItWouldBeWritten)
{
    SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(10, 0, 0, 0); });
    struct Case {
        const char* Version;
        const char* Scale;
        double PageScale;
    };
    const Case cases[] = {{"V17.0", "0.0001", 1.0}, {"V17.0", "0.002", 500.0},
                          {"V17.0", "4", 0.25},     {"1.22", "4", 4.0},
                          {"1.22", "5000", 1.0},    {"1.22", "0.002", 0.002}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Version) + " " + c.Scale);
        WriteLines("scale.PRO",
                   {Header(c.Version), QStringLiteral(".Page 1 1 \"\" 0 2500 %1").arg(c.Scale),
                    ".EndPage", ".EndProject"});
        ASSERT_TRUE(Load("scale.PRO"));
        EXPECT_DOUBLE_EQ(FLoaded->Pages()->Page(0)->Scale(), c.PageScale);
        const QByteArray first = SaveProject(*FLoaded, "scale2.PRO");
        ASSERT_TRUE(Load("scale2.PRO"));
        EXPECT_EQ(SaveProject(*FLoaded, "scale2.PRO").toStdString(), first.toStdString());
    }
}

// The sheet's measures a page record carries are applied after its size name, so a page of a
// size the paper tables do not know keeps them.
TEST_F(LoadTest, APageKeepsTheSheetMeasuresOfItsRecord)
{
    WriteLines("size.PRO", {Header("V17.0"),
                            ".Page 1 1 \"\" 0 2500 1 0 0 0 0 0 0 0 0 0 0 0 Custom7 123000 45600",
                            ".EndPage", ".EndProject"});
    EXPECT_TRUE(Load("size.PRO"));
    ASSERT_EQ(FLoaded->Pages()->Count(), 1);
    EXPECT_EQ(FLoaded->Pages()->Page(0)->SizeName(), "Custom7");
    EXPECT_EQ(FLoaded->Pages()->Page(0)->PageWidth(), 123000);
    EXPECT_EQ(FLoaded->Pages()->Page(0)->PageHeight(), 45600);
}

// Layer records: numbered ones in place, unnumbered ones in their order; outside 0 to 255 or
// without a name dropped; what stands in the file overwrites the settings' names.
TEST_F(LoadTest, TheLayerTableNamesAndSetsTheLayers)
{
    WriteLines("layers.PRO", {Header("V17.0"), ".Layer 0 A 3", ".Layer 0 B 1", ".Layer 7 Pumps 6",
                              ".Layer 300 Far 1", ".Layer 9 \"\" 1", ".EndProject"});
    EXPECT_TRUE(Load("layers.PRO"));
    const TStringList* names = FLoaded->LayNames();
    ASSERT_EQ(names->Count(), 256);
    EXPECT_EQ(names->Strings(0), "A");
    EXPECT_EQ(names->Strings(1), "B");
    EXPECT_EQ(names->Strings(7), "Pumps");
    EXPECT_EQ(names->Strings(9), FSettings->LayNames()->Strings(9));
    const TLaysModesArray& modes = FLoaded->LayControl.LaysModes;
    EXPECT_EQ(modes[0], 3) << "this program's own file gives layer 0's mode";
    EXPECT_EQ(modes[7], 6);
    // Layer 1 was active, but the project record makes layer 1 the active one.
    EXPECT_EQ(modes[1], 1);
    EXPECT_EQ(FLoaded->LayControl.ActiveLay, 1);

    // A project of version 1.20 has layer 1 active, layer 0 hidden.
    WriteLines("old.PRO", {Header("1.20"), ".Layer 0 A 3", ".Layer 1 B 2", ".EndProject"});
    EXPECT_TRUE(Load("old.PRO"));
    EXPECT_EQ(FLoaded->LayControl.ActiveLay, 1);
    EXPECT_EQ(FLoaded->LayControl.LaysModes[1], 1);
    EXPECT_EQ(FLoaded->LayControl.LaysModes[0], 0);

    // Written: every layer but a visible, inactive one under its default name.
    FLoaded->LayControl.LaysModes.fill(0);
    FLoaded->LayControl.LaysModes[7] = 2;
    FLoaded->LayControl.LaysModes[8] = 2;
    TStringList custom;
    custom.Assign(FSettings->LayNames());
    custom.SetStrings(8, "Valves");
    (void)FLoaded->SetLayNames(std::make_unique<TStringList>());
    FLoaded->LayNames()->Assign(&custom);
    FLoaded->AddPage(new TDocPage("1", "A3", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr));
    FLoaded->SetPageIndex(1);
    const QString saved = QString::fromUtf8(SaveProject(*FLoaded, "layers2.PRO"));
    EXPECT_FALSE(saved.contains(QStringLiteral(".Layer 7 ")));
    EXPECT_TRUE(saved.contains(QStringLiteral(".Layer 8 Valves 2\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral(".Layer 6 '") + FSettings->LayNames()->Strings(6)));
}

// Layer 0's mode comes back only from this program's own files (its program and definition
// versions); from others the first unnumbered layer must not hide layer 0. An old project hides
// layer 0, and it stays hidden after it was saved and loaded again.
TEST_F(LoadTest, LayerZeroComesBackFromOwnFilesOnly)
{
    SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(10, 0, 0, 0); });
    const QString own = Header("V17.0");
    struct Case {
        QString Header;
        int Mode;
    };
    const Case cases[] = {
        {own, 0},
        {Header("V16.0"), 2},
        {own.section(u' ', 0, -3) + " 0 5", 2},
        {Header("1.20"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Header.toStdString());
        WriteLines("zero.PRO", {c.Header, ".Layer 0 A 0", ".Page 1 1", ".EndPage", ".EndProject"});
        ASSERT_TRUE(Load("zero.PRO"));
        EXPECT_EQ(FLoaded->LayControl.LaysModes[0], c.Mode);
        const QByteArray first = SaveProject(*FLoaded, "zero2.PRO");
        ASSERT_TRUE(Load("zero2.PRO"));
        EXPECT_EQ(FLoaded->LayControl.LaysModes[0], c.Mode);
        EXPECT_EQ(SaveProject(*FLoaded, "zero2.PRO").toStdString(), first.toStdString());
    }
}

// Values that each fit but make a library type's box beyond the coordinate range end the load
// as a value out of range does, naming file, line and record (the overflow left the load).
TEST_F(LoadTest, AnOverflowingBoxIsTheRecordsError)
{
    WriteLines("box.PRO",
               {Header("V17.0"), ".KvnCADSymbol Wide.SYM 0 0 0 0 0 \"\" 0 V17.0",
                ".Poly 0 0 0 0 0 0 0 0 0 0 250 0 0 0 0 0 0 0 0",
                ".pt 0 -1500000000 -1500000000 -1500000000 0",
                ".pt 0 1000000000 1000000000 1000000000 0", ".EndPoly", ".EndType", ".EndProject"});
    EXPECT_FALSE(Load("box.PRO"));
    ASSERT_FALSE(FMessages.isEmpty());
    EXPECT_TRUE(
        FMessages.first().contains(FDir.File("box.PRO") + ", line 2, record .KvnCADSymbol: "))
        << FMessages.first().toStdString();
    EXPECT_EQ(FIo->RecordError(), FMessages.first());
}

// Points without their block record begin a line of their own, which ends with the page it was
// begun on, its text with it. It ran on into the next type's first line, which no load read the
// text of: the second save lost it.
TEST_F(LoadTest, ALineBegunWithoutItsBlockEndsWithItsPage)
{
    WriteLines("stray.PRO",
               {Header("V17.0"), ".Page 1 1", ".pt 0 1000 2000 0 0",
                ".LFunc F1 0 0 0 35 0 0 0 0 0 2048 0 0 0 0 0 0 0", ".pt 0 3000 2000 0 0",
                ".EndPage", ".KvnCADSymbol T2.SYM -2000 -3000 2000 3000 0 \"\" 4 V17.0",
                ".Poly 0 0 0 0 0 0 0 0 0 0 250 0 0 0 0 0 0 0 0", ".pt 0 -2000 -3000 0 0",
                ".pt 0 2000 3000 0 0", ".EndPoly", ".EndType", ".Page 1 2",
                ".Sym T2.SYM 10000 10000 0 0 0 13 0 0 0 1 0 1 0 0 0 0 0 0 0", ".EndSym", ".EndPage",
                ".EndProject"});
    ASSERT_TRUE(Load("stray.PRO")) << FMessages.join(u'\n').toStdString();
    const TLines* onPage = FLoaded->Pages()->Page(0)->Lines();
    ASSERT_TRUE(onPage && onPage->Count() == 1);
    const TGdrLine* line = onPage->Line(0);
    EXPECT_EQ(line->Count(), 2);
    ASSERT_TRUE(line->PartLine());
    EXPECT_EQ(line->LineTexts()->FunctionText()->TheText(), QStringLiteral("F1"));
    ASSERT_EQ(FLoaded->LibTypes()->Count(), 1);
    const TLines* inType = FLoaded->LibTypes()->LibType(0)->Lines();
    ASSERT_TRUE(inType && inType->Count() == 1);
    EXPECT_EQ(inType->Line(0)->Count(), 2);
    EXPECT_EQ(inType->Line(0)->PenWidth(), 250);
    EXPECT_FALSE(inType->Line(0)->PartLine());
    // A fixed clock: two saves a second apart differ in their header's time.
    SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(10, 0, 0, 0); });
    const QByteArray first = SaveProject(*FLoaded, "stray2.PRO");
    ASSERT_TRUE(Load("stray2.PRO"));
    EXPECT_EQ(SaveProject(*FLoaded, "stray2.PRO").toStdString(), first.toStdString());
}

// A value a record cannot take is reported with the file, the record's line, its start code and
// the value, and the load fails.
TEST_F(LoadTest, ABadValueIsReportedWithFileLineRecordAndValue)
{
    WriteLines("bad.PRO", {Header("V17.0"), ".Comment fine", ".Page 1 1 \"\" 0 99999999999",
                           ".EndPage", ".EndProject"});
    EXPECT_FALSE(Load("bad.PRO"));
    ASSERT_FALSE(FMessages.isEmpty());
    EXPECT_EQ(FMessages.first(),
              GetLanguageText(1320) + "&&" + FDir.File("bad.PRO") + " (3: .Page 99999999999)");
    // Said once, and kept as the load's record error.
    EXPECT_EQ(FMessages.size(), 1) << FMessages.join(u'\n').toStdString();
    EXPECT_EQ(FIo->RecordError(), FMessages.first());

    // A value a record routine refuses takes the same road.
    FMessages.clear();
    WriteLines("height.PRO", {Header("V17.0"), ".Page 1 1", ".Text x 0 0 0 70000 0 0 0 0 0",
                              ".EndPage", ".EndProject"});
    EXPECT_FALSE(Load("height.PRO"));
    ASSERT_EQ(FMessages.size(), 1) << FMessages.join(u'\n').toStdString();
    EXPECT_TRUE(FMessages.first().contains(FDir.File("height.PRO") +
                                           ", line 3, record .Text: .TextHeight \"70000\""))
        << FMessages.first().toStdString();
    EXPECT_EQ(FIo->ErrorLine(), 3);
}

// The program's own files hold numbers where numbers belong and records on every line: text in
// such a field, or a line that is no record, is damage, and the load is refused as a cut file
// is, naming the file and the line of the record.
TEST_F(LoadTest, TextWhereANumberBelongsIsASyntaxErrorOfItsRecord)
{
    const struct {
        const char* Record;
        QStringList Lines;
        int Line; // where the record begins
    } cases[] = {
        {"a coordinate", {".Page 1 1", ".Text x 0 1o00 0 350 0 0 0 0 0", ".EndPage"}, 3},
        {"a status", {".WireNoSetup 12a"}, 2},
        {"a page's paper size", {".Page 1 1 \"\" A3", ".EndPage"}, 2},
        {"bytes that are no text",
         {".Page 1 1", QStringLiteral(".Text x 0 %1 0 350").arg(QChar(0xFFFD)), ".EndPage"},
         3},
        // Bytes over a record's start code: the line opens no record, in the page it stands in.
        {"a line that is no record", {".Page 1 1", ".Tex\x7f 0 0 0 350", ".EndPage"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Record);
        FMessages.clear();
        WriteLines("damaged.PRO",
                   QStringList{Header("V17.0")} + c.Lines + QStringList{".EndProject"});
        EXPECT_FALSE(Load("damaged.PRO"));
        ASSERT_EQ(FMessages.size(), 1) << FMessages.join(u'\n').toStdString();
        const QString& said = FMessages.first();
        EXPECT_TRUE(said.startsWith(Format(GetLanguageText(90), {c.Line}))) << said.toStdString();
        EXPECT_TRUE(said.contains(FDir.File("damaged.PRO"))) << said.toStdString();
        EXPECT_TRUE(said.endsWith(GetLanguageText(62700))) << said.toStdString();
    }
    // An empty value is a value left out: 0, as before.
    FMessages.clear();
    WriteLines("blank.PRO", {Header("V17.0"), ".Page 1 1", ".Text x 0 '' 0 350 0 0 0 0 0",
                             ".EndPage", ".EndProject"});
    EXPECT_TRUE(Load("blank.PRO")) << FMessages.join(u'\n').toStdString();
}

// The shipped sample with 200 random bytes over -F2's second connection record, from its third
// byte on: whatever the bytes, the load is refused with one message that names the file and the
// line of the damaged record (or of the symbol it belongs to), never read as if it were whole.
TEST_F(LoadTest, TheSampleWithBytesWrittenOverARecordIsRefused)
{
    ASSERT_TRUE(LoadShippedSample());
    const QByteArray whole = FDir.Read("MotorStarter.PRO");
    const qsizetype symbol = whole.indexOf("\n.Sym IEC_F3.SYM 110000 170000 ") + 1;
    const qsizetype record = whole.indexOf("\n.con 110000 165000 ", symbol) + 1;
    ASSERT_TRUE(symbol > 0 && record > symbol);
    const int symbolLine = int(whole.left(symbol).count('\n')) + 1;
    const int recordLine = int(whole.left(record).count('\n')) + 1;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        QByteArray damaged = whole;
        for (int i = 0; i < 200; ++i)
            damaged[record + 2 + i] = char(random() & 0xFF);
        FDir.Write("damaged.PRO", damaged);
        FMessages.clear();
        EXPECT_FALSE(Load("damaged.PRO"));
        ASSERT_EQ(FMessages.size(), 1) << FMessages.join(u'\n').toStdString();
        const QString& said = FMessages.first();
        bool named = false;
        for (int line = symbolLine; line <= recordLine; ++line)
            named = named || said.startsWith(Format(GetLanguageText(90), {line}) + u'.');
        EXPECT_TRUE(named) << said.toStdString();
        EXPECT_TRUE(said.contains(FDir.File("damaged.PRO"))) << said.toStdString();
    }
}

// Status words are written signed; older files hold them unsigned. Both forms are one 32-bit
// word, a number beyond 32 bits ends the load.
TEST_F(LoadTest, StatusWordsReadSignedAndUnsigned)
{
    const struct {
        const char* Written;
        Cardinal Read;
    } cases[] = {
        {"-1", 0xFFFFFFFFu},
        {"4294967295", 0xFFFFFFFFu},
        {"-2147483648", 0x80000000u},
        {"2147483648", 0x80000000u},
        {"2147483647", 0x7FFFFFFFu},
        // Other forms of a number, and what is none.
        {"+5", 5u},
        {"007", 7u},
        {"'  12 '", 12u},
        {"' 12'", 12u},
        {"'12 '", 12u},
        {"-0", 0u},
        {"1.5", 2u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        WriteLines("status.PRO", {Header("V17.0"), QStringLiteral(".WireNoSetup %1").arg(c.Written),
                                  ".EndProject"});
        ASSERT_TRUE(Load("status.PRO")) << FMessages.join(u'\n').toStdString();
        EXPECT_EQ(FLoaded->WireNoData()->Status(), c.Read);
    }
    for (const char* beyond : {"4294967296", "-2147483649"}) {
        SCOPED_TRACE(beyond);
        FMessages.clear();
        WriteLines("status.PRO",
                   {Header("V17.0"), QStringLiteral(".WireNoSetup %1").arg(beyond), ".EndProject"});
        EXPECT_FALSE(Load("status.PRO"));
        ASSERT_EQ(FMessages.size(), 1);
        EXPECT_TRUE(FMessages.first().contains(
            QStringLiteral("record .WireNoSetup: .Status \"%1\"").arg(beyond)))
            << FMessages.first().toStdString();
    }
}

// The code-page questions of a single-byte project: the warning can cancel the load or lead to
// the choice, and switches itself off; the choice alone comes with its remember box.
TEST_F(LoadTest, TheCodePageQuestionsDecideHowAnAnsiProjectIsRead)
{
    FSettings->SetWindowsCodepage(1252);
    const QString comment = QString::fromUtf8("Zażółć");
    FDir.Write("pl.PRO", StringToCodePage(Header("V17.0", "STANDARD") + "\r\n.Comment '" + comment +
                                              "'\r\n.EndProject\r\n",
                                          1250));
    QStringList asked;
    bool accept = false;
    bool choose = false;
    bool dontShow = false;
    TCodePageQuestions questions;
    questions.Warning = [&](int ACodePage, bool& AChoose, bool& ADontShowAgain) {
        asked << QStringLiteral("warning %1").arg(ACodePage);
        AChoose = choose;
        ADontShowAgain = dontShow;
        return accept;
    };
    questions.Choose = [&](const String& ACharSet, int& ACodePage, bool AWithRemember) {
        asked << QStringLiteral("choose %1 %2 %3").arg(ACharSet).arg(ACodePage).arg(AWithRemember);
        ACodePage = 1250;
        return true;
    };
    SetCodePageQuestions(questions);

    // Declined: nothing is read and nothing is said.
    EXPECT_FALSE(Load("pl.PRO"));
    EXPECT_EQ(FLoaded->Comments()->Count(), 0);
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    // Accepted with the choice, and not to be shown again.
    accept = choose = dontShow = true;
    EXPECT_TRUE(Load("pl.PRO"));
    ASSERT_EQ(FLoaded->Comments()->Count(), 1);
    EXPECT_EQ(FLoaded->Comments()->Strings(0), comment);
    EXPECT_FALSE(FSettings->CodePageConversionWarning());
    EXPECT_FALSE(FSettings->AskForCodePage());
    // The choice alone, with the remember box; in silent mode nothing is asked.
    FSettings->SetAskForCodePage(true);
    EXPECT_TRUE(Load("pl.PRO"));
    FIo->SilentMode = true;
    EXPECT_TRUE(Load("pl.PRO"));
    FIo->SilentMode = false;
    EXPECT_EQ(asked, QStringList({"warning 1252", "warning 1252", "choose STANDARD 1252 0",
                                  "choose STANDARD 1252 1"}));
    SetCodePageQuestions({});
}

// What a project load completes: the reference pre-texts from its data, identifiers, the
// mechanical field of ground-plan pages, the colours of files before V16.5.
TEST_F(LoadTest, AProjectLoadCompletesWhatItsDataAsks)
{
    FSettings->SetMechLoadDBField("Article");
    WriteLines("data.PRO",
               {Header("V16.0"), ".AppData [IEC/EN_61175_PreTexts]", ".AppData SignalRefPreText=#x",
                ".AppData SymbolRefPreText=", ".AppData CrossRefPreText=%",
                ".AppData [BasicSection]", ".AppData DefaultLineColor=12",
                ".Page 1 1 \"\" 0 2500 1 1", ".EndPage", ".EndProject"});
    EXPECT_TRUE(Load("data.PRO"));
    EXPECT_EQ(FSettings->SignalRefPreText(), u'#');
    EXPECT_EQ(FSettings->SymbolRefPreText(), u' ');
    EXPECT_EQ(FSettings->CrossRefPreText(), u'%');
    ASSERT_EQ(FLoaded->Pages()->Count(), 1);
    EXPECT_EQ(FLoaded->Pages()->Page(0)->PageType(), pt_GroundPlane);
    EXPECT_EQ(FLoaded->Pages()->Page(0)->ApplicationData()->ReadString("[MechLoad]", "DBField", {}),
              "Article");
    EXPECT_NE(FLoaded->ApplicationData()->ReadString("[BasicSection]", "DefaultLineColor", {}),
              "12");
}

// Files of other formats are read by a definition of their own: the one named after the
// extension, or, for a project without one, one the user chooses (nobody to ask, or a cancel,
// loads nothing). A plain text file becomes free texts and its reader is not kept; a definition
// named after an extension reads that format whatever the file is called.
TEST_F(LoadTest, OtherFormatsAreReadByADefinitionOfTheirOwn)
{
    QFile shipped(qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/SYM.DEF"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString definition = QString::fromLatin1(shipped.readAll());
    FDir.Write("IPL.DEF", definition.toLatin1());
    FDir.Write("BRD.DEF", definition.toLatin1());
    definition.replace(QStringLiteral("DefFileVersion=1\n"),
                       QStringLiteral("DefFileVersion=7\nReadAsTextFile=Yes\n"));
    FDir.Write("LST.DEF", definition.toLatin1());
    SetProgramFolder(FDir.Path() + u'/');
    WriteLines("notes.lst", {"first", "second line", "third"});
    WriteLines("notes.abc", {"only"});
    WriteLines("board.dat", {".Page 1 1", ".EndPage"});
    const auto texts = [this] {
        QStringList found;
        for (int p = 0; p < FLoaded->Pages()->Count(); ++p) {
            const TTexts* list = FLoaded->Pages()->Page(p)->Texts();
            for (int i = 0; list && i < list->Count(); ++i)
                found << list->Items(i)->TheText();
        }
        return found;
    };

    for (const char* own : {"a.PRO", "a.STD", "a.SYM", "a.DXF"})
        EXPECT_TRUE(FIo->StandardFileFormat(QLatin1String(own), false, true)) << own;
    EXPECT_EQ(FIo->IoOtherFormats(), nullptr);
    ASSERT_TRUE(Load("notes.lst")) << FMessages.join(u'\n').toStdString();
    EXPECT_EQ(texts(), QStringList({"first", "second line", "third"}));
    EXPECT_EQ(FIo->IoOtherFormats(), nullptr);

    EXPECT_FALSE(Load("notes.abc"));
    EXPECT_EQ(FLoaded->Pages()->Count(), 0);
    TDefinitionChoice asked;
    bool confirm = false;
    TIoUserInterface callbacks = IoUserInterface();
    callbacks.SelectDefinitionFile = [&](TDefinitionChoice& AChoice) {
        asked = AChoice;
        for (int i = 0; i < AChoice.Entries.size(); ++i)
            if (AChoice.Entries.at(i).startsWith(QLatin1String("LST.DEF")))
                AChoice.ItemIndex = i;
        return confirm;
    };
    SetIoUserInterface(callbacks);
    EXPECT_FALSE(Load("notes.abc"));
    EXPECT_EQ(FLoaded->Pages()->Count(), 0);
    EXPECT_TRUE(asked.Caption.contains(GetLanguageTextNoHotkey(217).section(u'.', 0, 0)))
        << asked.Caption.toStdString();
    EXPECT_EQ(asked.Entries.size(), 3);
    confirm = true;
    ASSERT_TRUE(Load("notes.abc"));
    EXPECT_EQ(texts(), QStringList({"only"}));
    EXPECT_TRUE(FIo->AltDefFileName.isEmpty());
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();

    // Reading another definition leaves the program's definition version alone.
    EXPECT_EQ(IoDefFileVersion, 1);
    FIo->AltDefFileName = QStringLiteral("IPL.DEF");
    ASSERT_TRUE(Load("board.dat"));
    EXPECT_EQ(FLoaded->Pages()->Count(), 1);
    FIo->AltDefFileName = QStringLiteral("BRD.DEF");
    EXPECT_FALSE(FIo->StandardFileFormat(FDir.File("board.dat"), false, true));
    TIoCadFile* other = FIo->IoOtherFormats();
    EXPECT_FALSE(FIo->StandardFileFormat(FDir.File("more.dat"), false, true));
    EXPECT_EQ(FIo->IoOtherFormats(), other);
    // The definition's name gives no format of its own: the file needs its header.
    EXPECT_FALSE(Load("board.dat"));
    EXPECT_EQ(FMessages.size(), 1);

    // Saving goes through the reader of the file's definition.
    String copy = FDir.File("copy.lst");
    EXPECT_TRUE(FIo->SaveDataFile(copy, true, false, nullptr, nullptr, FLoaded.get()));
    EXPECT_TRUE(FDir.Read("copy.lst").contains(".KvnCADProject"));
}

// A quiet load (a preview's) asks and tells nobody, moves no gauge, and leaves the settings'
// pre-texts and every callback as they were.
TEST_F(LoadTest, AQuietLoadTellsNobodyAndKeepsTheSettings)
{
    QStringList asked;
    SetFilePasswordQuery([&](const String&, int, String& ATyped) {
        asked << "password";
        ATyped = "abc";
        return true;
    });
    TCadFileServices services;
    services.StartGauge = [&](int, bool, bool) { asked << "gauge"; };
    SetCadFileServices(services);
    auto locked = std::make_unique<TDrawing>(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    locked->AddPage(new TDocPage("1", "A3", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr));
    locked->SetPageIndex(1);
    locked->SetOpenPassWord("abc");
    locked->SetStatus(dr_Saved | dr_WithOpenPassWord);
    ASSERT_TRUE(TrySave(*locked, "locked.PRO"));
    WriteLines("data.PRO",
               {Header("V16.0"), ".AppData [IEC/EN_61175_PreTexts]", ".AppData SignalRefPreText=#x",
                ".Page 1 1 \"\" 0 2500 1 1", ".EndPage", ".EndProject"});
    WriteLines("open.PRO", {Header("V17.0"), ".Comment a", ".Page 1 1"});
    const QChar signalPre = FSettings->SignalRefPreText();
    ASSERT_NE(signalPre, u'#');
    asked.clear();
    FMessages.clear();

    const struct {
        const char* File;
        bool Read;
    } cases[] = {
        {"data.PRO", true}, {"open.PRO", false}, {"locked.PRO", false}, {"missing.PRO", false}};
    for (const auto& c : cases) {
        TDrawing drawing(&FNone, &FNone, nullptr, nullptr, false, nullptr);
        TDocPage* page = nullptr;
        EXPECT_EQ(LoadProjectFileQuietly(FDir.File(c.File), drawing, page), c.Read) << c.File;
    }
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u',').toStdString();
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    EXPECT_EQ(FSettings->SignalRefPreText(), signalPre);

    // The ordinary load still tells and asks.
    TDrawing drawing(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    TDocPage* page = nullptr;
    EXPECT_FALSE(LoadProjectFile(FDir.File("open.PRO"), drawing, page));
    EXPECT_EQ(FMessages.size(), 1);
    TDrawing opened(&FNone, &FNone, nullptr, nullptr, false, nullptr);
    EXPECT_TRUE(LoadProjectFile(FDir.File("locked.PRO"), opened, page));
    EXPECT_TRUE(asked.contains("password"));
    SetCadFileServices({});
    FreeProgramCadFile();
}
