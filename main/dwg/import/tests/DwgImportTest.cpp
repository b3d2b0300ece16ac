// Opening DXF files through the real plug-in loader with the test plug-in as "Brask.so" of the
// program folder: what the host hands the plug-in, the callback's conversion and the failures.

#include "dwg/import/DwgImport.h"

#include "automation/PluginModule.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/ProgramState.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace {

QString Fixture(const char* AName)
{
    return mrltest::SourceDir() + QStringLiteral("/main/dwg/import/tests/fixtures/") +
           QString::fromLatin1(AName);
}

// Gives each test its own program folder, plug-in copy, log and project. The module slot is shared
// by the whole process, so the fixture also has to empty it after every test.
class DwgImport : public ::testing::Test {
protected:
    DwgImport()
        : Log("MRL_BRASK_LOG", Dir.File(QStringLiteral("brask.log"))),
          NoDialog("MRL_BRASK_DIALOG", QString())
    {
        // A program folder of the test's own: the built program's files, and the module.
        const QDir Built(QString::fromLocal8Bit(qgetenv("MRL_PROGRAM_DIR")));
        // Brask.so is left out of the links because the copy made by InstallModule takes that
        // name. The other entries are only linked, which leaves the built program untouched.
        for (const QString& Entry : Built.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (Entry != QStringLiteral("Brask.so"))
                QFile::link(Built.filePath(Entry), Program.File(Entry));
        // The slash is needed: DwgImportModuleFileName appends the file name directly to the
        // folder.
        SetProgramFolder(Program.File(QString()) + QLatin1Char('/'));
        InstallModule(QStringLiteral(MRL_BRASK_TEST_PLUGIN));
        // Symbols and texts are measured with the stroke font, as in the program.
        modeltest::StrokeFont();
    }
    // Without this the next test would find the module already loaded and its log would lack the
    // loading lines. The body runs before the members are destroyed, so the module goes while its
    // folder and log setting still exist.
    ~DwgImport() override { FreeDwgImportModule(); }

    // QFile::copy does not overwrite, so the old file is removed first. A module that is already
    // loaded stays in use; call FreeDwgImportModule to have the new file picked up.
    void InstallModule(const QString& ALibrary)
    {
        QFile::remove(DwgImportModuleFileName());
        ASSERT_TRUE(QFile::copy(ALibrary, DwgImportModuleFileName()));
    }
    // The drawing beside its mapping file in the test's folder.
    QString Drawing(const char* AFixture, const QByteArray& AMap)
    {
        const QString Name = QString::fromLatin1(AFixture);
        Dir.Write(Name, [&] {
            QFile F(Fixture(AFixture));
            EXPECT_TRUE(F.open(QIODevice::ReadOnly));
            return F.readAll();
        }());
        // Only the last suffix is replaced: "relay_page.dxf" gets "relay_page.MAP" beside it.
        Dir.Write(QFileInfo(Name).completeBaseName() + QStringLiteral(".MAP"), AMap);
        return Dir.File(Name);
    }
    // A log that does not exist reads as an empty list, which lets a test check that the plug-in
    // was never reached.
    QStringList LogLines() const
    {
        QFile F(Dir.File(QStringLiteral("brask.log")));
        if (!F.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    TDocPage* NewPage()
    {
        auto* P = new TDocPage(QStringLiteral("1"), "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0,
                               nullptr);
        Project.AddPage(P);
        return P;
    }
    // Turns RELAY blocks into IEC_COIL and lets free texts become symbol and pin names. The symbol
    // folder comes from the built program, so the conversion works with its real library.
    static QByteArray RelayMap()
    {
        return "[SymbolTypes]\nRELAY=IEC_COIL\n[Symbols]\nSymbolConvPath=" +
               qgetenv("MRL_PROGRAM_DIR") +
               "/Symbols\n[System]\nTextToSymbolName=1\n"
               "TextToPinName=1\n";
    }

    modeltest::TTestSettings Settings;
    mrltest::TempDir Program;
    // Must stay above Log: members are initialised in the order of declaration, and the path of
    // the log is made from this folder.
    mrltest::TempDir Dir;
    mrltest::ScopedEnv Log;
    mrltest::ScopedEnv NoDialog;
    TDrawing Project{nullptr, nullptr, nullptr, nullptr, false, nullptr};
};

// Returns the first match in page order, or null. The library name is compared by its beginning,
// so a longer name such as "IEC_COIL" with something after it also counts.
TGdrSymbol* SymbolOf(const TDrawing& ADrawing, const char* ALibName)
{
    for (int P = 0; P < ADrawing.Pages()->Count(); ++P) {
        const TSymbols* Symbols = ADrawing.Pages()->Page(P)->Symbols();
        for (int I = 0; Symbols && I < Symbols->Count(); ++I)
            if (Symbols->Symbol(I)->LibType()->LibName().startsWith(QLatin1String(ALibName)))
                return Symbols->Symbol(I);
    }
    return nullptr;
}

} // namespace

// Follows one drawing through the whole road: loading the module, the order of calls, the
// converted symbols, and then a second import with the kept module.
TEST_F(DwgImport, TheFirstImportLoadsTheModuleAndTheCallbackConverts)
{
    const QString File = Drawing("relay_page.dxf", RelayMap());
    TDocPage* Page = NewPage();
    ASSERT_EQ(ImportDwgDxfFile(File, Project, Page, false, false, nullptr), DwgImportLoaded);
    ASSERT_TRUE(DwgImportModuleLoaded());
    // No main window here, so no window handle goes to the plug-in.
    EXPECT_EQ(LogLines(), (QStringList{"LoadKorvanePlugin2", "KvnApplication",
                                       "ParamString CalledByKorvane=TRUE", "UIInteractive=true",
                                       "SetImportCallBack", "LoadToDrawing " + File,
                                       "AfterImportEvent", "SetImportCallBack=nil"}));
    EXPECT_EQ(Page, Project.Pages()->Page(0));
    EXPECT_EQ(Project.PageIndex(), 1);
    EXPECT_EQ(Page->Title(), QStringLiteral("Motor control"));

    const TGdrSymbol* Coil = SymbolOf(Project, "IEC_COIL");
    ASSERT_NE(Coil, nullptr);
    EXPECT_EQ(Coil->SymbolTexts()->StringName(), QStringLiteral("K1"));
    // The order of the two connections is not relied on: the one with the greater Y is taken as
    // the upper one.
    const TConnection* Upper = Coil->Connections()->GetItem(0);
    if (Upper->Position().Y < Coil->Connections()->GetItem(1)->Position().Y)
        Upper = Coil->Connections()->GetItem(1);
    EXPECT_EQ(Upper->PinTexts()->StringPinName(), QStringLiteral("13"));
    const TGdrSymbol* Contact = SymbolOf(Project, "IEC_NO");
    ASSERT_NE(Contact, nullptr);
    EXPECT_EQ(Contact->SymbolTexts()->StringName(), QStringLiteral("-K2")) << "its attribute";
    // Every text of the page has to be used up as a name or a title; whatever is left is listed in
    // the failure message.
    QStringList Left;
    for (int I = 0; I < Page->Texts()->Count(); ++I)
        Left << Page->Texts()->Items(I)->TheText();
    EXPECT_TRUE(Left.isEmpty()) << Left.join(QLatin1Char('|')).toStdString();

    // A second import: the kept module, no parameters again; silent means not interactive.
    const int Before = LogLines().size();
    // A fresh project keeps the results of the first import out of the second.
    TDrawing Second(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    auto* P2 =
        new TDocPage(QStringLiteral("1"), "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr);
    Second.AddPage(P2);
    TDocPage* Page2 = P2;
    ASSERT_EQ(ImportDwgDxfFile(File, Second, Page2, true, false, nullptr), DwgImportLoaded);
    EXPECT_EQ(LogLines().mid(Before),
              (QStringList{"UIInteractive=false", "SetImportCallBack", "LoadToDrawing " + File,
                           "AfterImportEvent", "SetImportCallBack=nil"}));
}

TEST_F(DwgImport, ASymbolImportRunsNoConversion)
{
    const QString File = Drawing("relay_page.dxf", RelayMap());
    TDocPage* Page = NewPage();
    TDocPage* Other = NewPage();
    // Passed by reference, and deliberately the second page: an ordinary import would move it to
    // the first, which a project with one page could not show.
    TDocPage* Given = Other;
    ASSERT_EQ(ImportDwgDxfFile(File, Project, Given, false, true, nullptr), DwgImportLoaded);
    EXPECT_EQ(Given, Other) << "the page stays";
    EXPECT_TRUE(LogLines().contains(QStringLiteral("SetImportCallBack=nil")));
    EXPECT_FALSE(LogLines().contains(QStringLiteral("AfterImportEvent")));
    EXPECT_TRUE(LogLines().contains("LoadToDrawing " + File + " symbol"));
    // The load went to the page that was passed in and left the first page alone.
    EXPECT_TRUE(Page->Empty());
    int Texts = 0;
    // Each comparison adds 0 or 1, so the sum is the number of texts that read "k1". The
    // conversion would have used this text as a name; here it must remain a text.
    for (int I = 0; I < Other->Texts()->Count(); ++I)
        Texts += Other->Texts()->Items(I)->TheText() == QStringLiteral("k1");
    EXPECT_EQ(Texts, 1) << "the free text is no name";
}

TEST_F(DwgImport, ACancelledDialogLoadsNothingAndSaysNothing)
{
    mrltest::ScopedEnv Cancel("MRL_BRASK_DIALOG", QStringLiteral("cancel"));
    const QString File = Drawing("relay_page.dxf", RelayMap());
    TDocPage* Page = NewPage();
    // The import is not silent, so the dialog step is reached. This result needs a load call that
    // succeeds but reports nothing loaded; a failing code would have raised an exception.
    EXPECT_EQ(ImportDwgDxfFile(File, Project, Page, false, false, nullptr), DwgImportCancelled);
    EXPECT_TRUE(Page->Empty());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("Dialog cancelled")));
}

TEST_F(DwgImport, ALongPathReachesThePluginWhole)
{
    // Two folders of 120 characters are used because a single name may be limited by the file
    // system. With the slashes and "page.dxf" they make 120 + 1 + 120 + 1 + 8 = 250 characters,
    // and the test folder's own path brings the total over 255.
    const QString Deep = QString(QLatin1Char('d')).repeated(120);
    const QString Sub = Deep + QLatin1Char('/') + Deep + QLatin1Char('/');
    Dir.Write(Sub + QStringLiteral("page.dxf"), [] {
        QFile F(Fixture("relay_page.dxf"));
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        return F.readAll();
    }());
    const QString File = Dir.File(Sub + QStringLiteral("page.dxf"));
    // Guards the premise: with a short path the test would pass without proving anything.
    ASSERT_GT(File.size(), 255);
    TDocPage* Page = NewPage();
    // No mapping file is written beside this drawing, so the load also has to succeed without one.
    EXPECT_EQ(ImportDwgDxfFile(File, Project, Page, true, false, nullptr), DwgImportLoaded);
    EXPECT_TRUE(LogLines().contains("LoadToDrawing " + File));
}

// The three failures run in sequence on one fixture, and each part depends on the state of the
// module slot that the part before it leaves.
TEST_F(DwgImport, FailuresOfTheModuleAndOfTheFile)
{
    TDocPage* Page = NewPage();
    // A file the plug-in cannot read: its message, nothing kept from the load.
    try {
        // The suffix is accepted, so the module is loaded and the failure is the plug-in's own,
        // raised with the text of its last error.
        ImportDwgDxfFile(Dir.File(QStringLiteral("missing.dxf")), Project, Page, true, false,
                         nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Cannot open ")))
            << E.Message().toStdString();
    }
    EXPECT_TRUE(DwgImportModuleLoaded()) << "the module stays for the next import";
    // Needed before the exchange: the kept module would otherwise serve the next import and the
    // new library would not be opened.
    FreeDwgImportModule();

    // This library can be opened but has no plug-in entry, so the loader returns nothing and the
    // general message is raised.
    InstallModule(QStringLiteral(MRL_PLUGIN_WITHOUT_ENTRY));
    const QString File = Drawing("relay_page.dxf", RelayMap());
    try {
        ImportDwgDxfFile(File, Project, Page, true, false, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Unable to load dwg/dxf module " + DwgImportModuleFileName());
    }
    // A failed load leaves the slot empty, so the next part needs no release of its own.
    EXPECT_FALSE(DwgImportModuleLoaded());
    EXPECT_TRUE(Page->Empty());

    // No module at all: the message says which file is missing and what it is for.
    QFile::remove(DwgImportModuleFileName());
    // With the file gone, the check before the loader answers, and its message differs from the
    // one above.
    try {
        ImportDwgDxfFile(File, Project, Page, true, false, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().contains(DwgImportModuleFileName())) << E.Message().toStdString();
        EXPECT_TRUE(E.Message().contains(QStringLiteral("reads DXF drawings")))
            << E.Message().toStdString();
    }
    EXPECT_FALSE(DwgImportModuleLoaded());
}

TEST_F(DwgImport, ADwgFileIsRefusedWithoutTheModule)
{
    TDocPage* Page = NewPage();
    const QString File = Dir.File(QStringLiteral("plan.DWG"));
    // The file exists, so its absence cannot be the reason for the refusal. The suffix alone
    // decides; the content is not looked at.
    Dir.Write(QStringLiteral("plan.DWG"), QByteArray("AC1015"));
    try {
        ImportDwgDxfFile(File, Project, Page, false, false, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().startsWith(File)) << E.Message().toStdString();
        EXPECT_TRUE(E.Message().contains(QStringLiteral("DXF"))) << E.Message().toStdString();
    }
    EXPECT_FALSE(DwgImportModuleLoaded());
    // An empty log together with the unloaded module shows that the refusal came before any
    // contact with the plug-in.
    EXPECT_TRUE(LogLines().isEmpty());
}

// Wire number texts close to a line become symbols, while one too far away stays a text. The
// layers named in the mapping file tell numbers and lines apart.
TEST_F(DwgImport, WireNumbersOfADrawingWithLayers)
{
    const QString File = Drawing("wire_page.dxf", "[System]\nApplication=EPLAN\n[Layer]\n"
                                                  "WireNoLayer=WIRENO\nElLineLayer=WIRES\n");
    TDocPage* Page = NewPage();
    ASSERT_EQ(ImportDwgDxfFile(File, Project, Page, true, false, nullptr), DwgImportLoaded);
    QStringList Numbers;
    for (int I = 0; I < Page->Symbols()->Count(); ++I) {
        const TGdrSymbol* S = Page->Symbols()->Symbol(I);
        EXPECT_EQ(S->LibType()->LibName(), QStringLiteral("$WireNo"));
        Numbers << S->SymbolTexts()->StringName();
    }
    // Sorted because the order in which the symbols were made is no part of the expectation.
    Numbers.sort();
    EXPECT_EQ(Numbers, (QStringList{"101", "102"}));
    int WireTypes = 0;
    // Both numbers have to share one library type; a type per symbol would give 2 here.
    for (int I = 0; I < Project.LibTypes()->Count(); ++I)
        WireTypes += Project.LibTypes()->LibType(I)->LibName() == QStringLiteral("$WireNo");
    EXPECT_EQ(WireTypes, 1);
    ASSERT_EQ(Page->Texts()->Count(), 1);
    EXPECT_EQ(Page->Texts()->Items(0)->TheText(), QStringLiteral("103")) << "25 mm from lines";
    EXPECT_EQ(Page->Title(), QStringLiteral("Wiring"));
}

// Works on symbols built by hand, without a file or the plug-in. Both are called "K1", so only
// their library type can make the difference.
TEST_F(DwgImport, AkiaSymbolsTakeThePagePrefixOfTheirLibraryType)
{
    TDocPage* Page = NewPage();
    TGdrLibType* Numbered = Project.LibTypes()->InsertLibType(new TGdrLibType("20"), false);
    TGdrLibType* Named = Project.LibTypes()->InsertLibType(new TGdrLibType("MOTOR"), false);
    for (TGdrLibType* Type : {Numbered, Named}) {
        auto* S = new TGdrSymbol(Type, false, false);
        S->SymbolTexts()->SetStringName(QStringLiteral("K1"));
        Page->InsertSymbol(S);
    }
    TBorrowedList<TSymbols> Akia = CollectAkiaSymbols(Project);
    ASSERT_EQ(Akia->Count(), 1);
    EXPECT_EQ(Akia->Symbol(0)->SymbolTexts()->StringName(), QStringLiteral("20#K1"));
    // The symbol of type MOTOR was inserted second, so it has index 1; its name must be unchanged.
    EXPECT_EQ(Page->Symbols()->Symbol(1)->SymbolTexts()->StringName(), QStringLiteral("K1"));
}

TEST_F(DwgImport, VeksCirclesBecomeTheirSymbols)
{
    const QString File = Drawing("veks_page.dxf", "[System]\nApplication=VEKS\n"
                                                  "CirclesToTerminals=1\n"
                                                  "[SymbolTypes]\nDELETEAFTER=DOT;SW;\n");
    TDocPage* Page = NewPage();
    ASSERT_EQ(ImportDwgDxfFile(File, Project, Page, true, false, nullptr), DwgImportLoaded);
    // Keyed by X, so the order of the symbols does not matter and one comparison covers places,
    // types, names and any symbol too many.
    std::map<Integer, QStringList> At;
    for (int I = 0; I < Page->Symbols()->Count(); ++I) {
        const TGdrSymbol* S = Page->Symbols()->Symbol(I);
        // Library name and symbol name are joined by a space, so a symbol without a name ends in
        // one, as in "Circle1mm ".
        At[S->X] << S->LibType()->LibName() + QLatin1Char(' ') + S->SymbolTexts()->StringName();
    }
    // The listed DOT and SW blocks go. The plug-in writes the switch's NAME through the symbol's
    // full-name put, which reads "+S1" as a location designation, so the switch rule (names
    // "+S1" and "-S1") does not apply on this road; the conversion's own tests cover it.
    EXPECT_EQ(At, (std::map<Integer, QStringList>{{50000, {"Circle1mm "}},
                                                  {80000, {"Circle1mmFilled "}},
                                                  {110000, {"Circle075mm "}}}));
    // A page may have no arc list at all or an empty one; either way no circle was left beside the
    // symbol that replaced it.
    EXPECT_TRUE(!Page->Arcs() || Page->Arcs()->Count() == 0);
}
