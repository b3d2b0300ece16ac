// The export settings form through the driver's hook, on projects made here and real Acad.ini,
// CodePage.ini and mapping files of a private settings folder.

#include "dwg/gui/ACADoutput.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "dwg/ExchangeHelpers.h"
#include "dwg/ExportDialog.h"
#include "dwg/gui/RegisterDwgGui.h"
#include "files/FileUtils.h"
#include "foundation/CodePage.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "tests/testmain/TestSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A layer for MakeProject; its place in the list becomes its layer number.
struct TLayer {
    const char* Name;
    bool InUse;
};

// Gives each test a private settings folder and a registered hook. A test builds a project with
// MakeProject, puts settings files in place with Write, calls the driver's hook through Run, and
// then looks at Choice for what the driver got and at Ini for what was kept.
class ACADoutputTest : public ::testing::Test {
protected:
    ACADoutputTest()
    {
        // OldHome already holds the former folder here, because members are initialised before the
        // constructor's body runs.
        SetHomeFolder(Dir.Path() + u'/');
        ExportState().Warnings.clear();
        RegisterDwgGui();
    }
    ~ACADoutputTest() override
    {
        // The chooser is program-wide and may hold references to a finished test's local
        // variables, so it is emptied before the next test can reach it.
        SetMapFileChooser({});
        ExportState().Warnings.clear();
        SetHomeFolder(OldHome);
    }

    // APages pages numbered from 1, the first AUsed holding a symbol, the current one ACurrent.
    void MakeProject(int APages, int AUsed, std::initializer_list<TLayer> ALayers, int ACurrent = 1)
    {
        // Replaces the drawing of an earlier call, so one test can go through several projects.
        D = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
        auto Names = std::make_unique<TStringList>();
        D->LayControl.LaysModes.fill(0);
        int L = 0;
        for (const TLayer& Layer : ALayers) {
            Names->Add(QString::fromLatin1(Layer.Name));
            if (Layer.InUse)
                D->LayControl.LaysModes[std::size_t(L)] = 0x80;
            // Counts unused layers too, which keeps the index into LaysModes in step with the
            // index of the name.
            ++L;
        }
        (void)D->SetLayNames(std::move(Names));
        // One type serves the symbols of all pages and is in the drawing's library before the
        // first symbol refers to it.
        auto* Type = new TGdrLibType(QStringLiteral("Relay"));
        D->LibTypes()->InsertLibType(Type, false);
        for (int P = 1; P <= APages; ++P) {
            auto* Page = new TDocPage(QString::number(P), "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0,
                                      0, nullptr);
            D->AddPage(Page);
            // A page counts for the export only when it holds something: 14 pages with 10 used
            // make the form's NoOfPages 10.
            if (P <= AUsed)
                Page->InsertSymbol(new TGdrSymbol(Type, false, false));
        }
        // Comes after the pages are added, since the index, counted from 1, refers to one of them.
        D->SetPageIndex(ACurrent);
    }
    void Write(const char* AName, const QByteArray& AText) const
    {
        Dir.Write(QString::fromLatin1(AName), AText);
    }
    bool Exists(const char* AName) const { return QFile::exists(File(AName)); }
    String File(const char* AName) const { return Dir.File(QString::fromLatin1(AName)); }
    String Ini(const char* ASection, const char* AKey) const
    {
        TMemIniFile F(File("Acad.ini"));
        return F.ReadString(QString::fromLatin1(ASection), QString::fromLatin1(AKey),
                            QStringLiteral("<none>"));
    }
    // The driver's call; the form (when shown) gets AOnForm, then OK (1) or Cancel (0).
    bool Run(bool ASilent, int AResult, const std::function<void(TACADoutput&)>& AOnForm = {},
             const char* AFile = "/out/plan.dxf")
    {
        // A silent run must not ask for the form, so no answer is queued for it; a queued one
        // would stay pending and fail the check below.
        if (!ASilent)
            Answerer.Then(TDialogKind::Form, AResult, [AOnForm](TDialogRequest& R) {
                EXPECT_EQ(R.FormClass, QStringLiteral("TACADoutput"));
                auto* F = qobject_cast<TACADoutput*>(R.Form);
                ASSERT_TRUE(F);
                if (AOnForm)
                    AOnForm(*F);
            });
        // Starts from an empty choice, so that values left by an earlier run cannot pass for
        // results of this one.
        Choice = TDwgExportChoice();
        const bool Result =
            ShowDwgDxfExportDialogHook()(QString::fromLatin1(AFile), *D, ASilent, Choice);
        // An answer still waiting means that the form, or a message box queued by the test, never
        // came up.
        EXPECT_EQ(Answerer.Pending(), 0);
        return Result;
    }
    static String Item(TACADoutput& AForm, int AMode)
    {
        // The button ids in the group are the save modes themselves.
        return AForm.SaveModeItems->button(AMode)->text();
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Dir;
    String OldHome = HomeFolder();
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> D;
    TDwgExportChoice Choice;
};

// Three of the four are in use, so the form's list has rows 0 to 2 and row 2 is "Texts"; "Unused"
// must not appear in it.
const std::initializer_list<TLayer> ThreeLayers = {
    {"0", true}, {"Wires", true}, {"Texts", true}, {"Unused", false}};

TEST_F(ACADoutputTest, TheFormsChoicesGoToTheDriverAndIntoAcadIni)
{
    // Page 2 of 3 is current, so the page count and the page number in the mode texts cannot be
    // mistaken for each other.
    MakeProject(3, 3, ThreeLayers, 2);
    ASSERT_TRUE(Run(false, 1, [](TACADoutput& F) {
        EXPECT_EQ(F.windowTitle(), GetLanguageText(1786));
        EXPECT_EQ(F.FileNameLabel->text(),
                  GetLanguageText(178) + QStringLiteral(": /out/plan.dxf"));
        // No Acad.ini: R2000, one file per page, the first layer.
        EXPECT_EQ(F.VersionSelect->count(), 2);
        EXPECT_EQ(F.VersionSelect->currentText(), QStringLiteral("DXF R2000"));
        EXPECT_EQ(F.SelectedSaveMode(), 0);
        EXPECT_EQ(Item(F, 0), Format(GetLanguageText(1790), {3}));
        EXPECT_EQ(Item(F, 2), Format(GetLanguageText(1792), {String("2")}));
        EXPECT_EQ(Item(F, 5), GetLanguageText(4665));
        EXPECT_EQ(F.CodePageSelect->count(), 36);
        // The preselected entry follows the system's ANSI code page, so its text is known only
        // where that is 1252.
        if (SystemAnsiCodePage() == 1252) {
            EXPECT_EQ(F.CodePageSelect->currentText(),
                      QStringLiteral("ansi_1252 | Latin 1 (US, Western Europe)"));
        }
        ASSERT_EQ(F.LayerSelect->count(), 3);
        // isHidden asks for the widget's own state; isVisible would also depend on its parents
        // being shown.
        EXPECT_TRUE(F.LayerSelectPanel->isHidden());

        // The layer modes show the layer panel, the exploded one its note too.
        F.SelectSaveMode(3);
        EXPECT_FALSE(F.LayerSelectPanel->isHidden());
        EXPECT_TRUE(F.SaveInfo->isHidden());
        EXPECT_TRUE(F.FileListLabel->text().isEmpty());
        // Choosing a layer has to rewrite the texts of both layer modes. They take their values in
        // opposite order: page then layer for mode 3, layer then page for mode 4.
        F.LayerSelect->setCurrentIndex(2);
        EXPECT_EQ(Item(F, 3), Format(GetLanguageText(1793), {String("2"), String("Texts")}));
        EXPECT_EQ(Item(F, 4), Format(GetLanguageText(1801), {String("Texts"), String("2")}));
        F.SelectSaveMode(4);
        EXPECT_FALSE(F.SaveInfo->isHidden());
        EXPECT_EQ(
            F.SaveInfo->text().split(u'\n'),
            QStringList({GetLanguageText(1794), GetLanguageText(1795), GetLanguageText(1796)}));
        // The row is not the version code: row 0 is R12, which reaches the driver and Acad.ini as
        // 4.
        F.VersionSelect->setCurrentIndex(0);
        F.CodePageSelect->setCurrentIndex(5);
    }));
    EXPECT_EQ(Choice.Version, 4);
    EXPECT_EQ(Choice.SaveMode, 4);
    EXPECT_EQ(Choice.LayerName, QStringLiteral("Texts"));
    EXPECT_EQ(Choice.CodePage, QStringLiteral("ansi_1250"));
    EXPECT_EQ(Ini("Version", "Version"), QStringLiteral("17.0"));
    EXPECT_EQ(Ini("SaveData", "VersionSelect"), QStringLiteral("4"));
    EXPECT_EQ(Ini("SaveData", "SaveMode"), QStringLiteral("4"));
    // The row in the list is kept, not the layer's name: 2 stands for "Texts" here.
    EXPECT_EQ(Ini("SaveData", "LayerSelect"), QStringLiteral("2"));
    // The code page is offered, not remembered.
    EXPECT_EQ(Ini("SaveData", "CodePage"), QStringLiteral("<none>"));

    // The next export starts from what was kept.
    ASSERT_TRUE(Run(false, 1, [](TACADoutput& F) {
        EXPECT_EQ(F.VersionSelect->currentText(), QStringLiteral("DXF R12"));
        EXPECT_EQ(F.SelectedSaveMode(), 4);
        EXPECT_EQ(F.LayerSelect->currentText(), QStringLiteral("Texts"));
        F.SelectSaveMode(0);
    }));
    EXPECT_EQ(Choice.SaveMode, 0);
    // Only the layer modes write the layer: the one kept stays.
    EXPECT_EQ(Ini("SaveData", "LayerSelect"), QStringLiteral("2"));
}

TEST_F(ACADoutputTest, CancelAndTheLayerWarningsCancelWritesNothing)
{
    MakeProject(2, 2, ThreeLayers);
    EXPECT_FALSE(Run(false, 0));
    EXPECT_FALSE(Exists("Acad.ini"));

    MakeProject(2, 2, {{"0", true}, {"abcdefghijklmnopqrstuvwxyz012345", true}, {"a*b/c*", true}});

    // LayerLength 31 refuses the 32 characters; Cancel (button 2) stops before the form.
    Write("Acad.ini", "[System]\r\nLayerLength=31\r\nIllegalLayerChars=*/\r\n");
    // Comparing the whole file byte for byte catches any rewriting, not just a changed key.
    const QByteArray Before = Dir.Read(QStringLiteral("Acad.ini"));
    String Asked;
    Answerer.ThenMessage(2, [&](TDialogRequest& R) {
        Asked = R.Text;
        EXPECT_EQ(R.Caption, ProgramTitle());
        EXPECT_EQ(R.Buttons[0], GetLanguageText(635));
        EXPECT_EQ(R.Buttons[1], GetLanguageText(56));
    });
    Choice = TDwgExportChoice();
    // Calls the hook directly because Run would queue an answer for the form, which must not
    // appear after this Cancel.
    EXPECT_FALSE(ShowDwgDxfExportDialogHook()(QStringLiteral("/out/a.dxf"), *D, false, Choice));
    // The parts come in a fixed order: the introduction, the length text with its limit, "&&" as
    // separator, then the illegal characters.
    EXPECT_EQ(Asked, GetLanguageText(1799) + Format(GetLanguageText(1797), {31}) +
                         QStringLiteral("&&") + Format(GetLanguageText(65000), {String("*/")}));
    EXPECT_EQ(Dir.Read(QStringLiteral("Acad.ini")), Before);

    // Continue (button 1) goes on to the form.
    Answerer.ThenMessage(1);
    // The box's answer was queued first and Run adds the form's after it, matching the order in
    // which the two appear.
    EXPECT_TRUE(Run(false, 1));

    // Within the limits, with no illegal characters: no warning.
    Write("Acad.ini", "[System]\r\nLayerLength=32\r\n");
    // The limit is inclusive, so 32 characters pass at 32. No answer is queued for a box, so a
    // warning would fail the run.
    EXPECT_TRUE(Run(false, 1));
}

TEST_F(ACADoutputTest, ASilentRunTakesTheStoredChoicesAndAsksNobody)
{
    // Only the last name is longer than the limit of 20 set below, so one problem is expected.
    MakeProject(4, 4, {{"0", true}, {"Wires", true}, {"A very long layer name of 32 ch", true}});
    Write("Acad.ini", "[System]\r\nLayerLength=20\r\n[SaveData]\r\nVersionSelect=2\r\n"
                      "SaveMode=5\r\nLayerSelect=1\r\nCodePage=ansi_1250 | Eastern europe\r\n");
    const QByteArray Before = Dir.Read(QStringLiteral("Acad.ini"));
    // No form and no box: the scripted answerer fails any request.
    ASSERT_TRUE(Run(true, 1));
    EXPECT_EQ(Choice.Version, 4);
    EXPECT_EQ(Choice.SaveMode, 5);
    EXPECT_EQ(Choice.LayerName, QStringLiteral("Wires"));
    EXPECT_EQ(Choice.CodePage, QStringLiteral("ansi_1250"));
    // The running program keeps the entire entry, while the driver gets just the part before the
    // bar.
    EXPECT_EQ(CurrentExportCodePage(), QStringLiteral("ansi_1250 | Eastern europe"));
    // The layer problem waits for the export's one report.
    EXPECT_EQ(ExportState().Warnings,
              QStringList{GetLanguageText(1799) + Format(GetLanguageText(1797), {20})});
    EXPECT_TRUE(Answerer.Asked().empty());
    // A silent run reads the settings but does not write them back, although it succeeds.
    EXPECT_EQ(Dir.Read(QStringLiteral("Acad.ini")), Before);

    // Stored versions 0 to 4 are R12, 5 to 7 R2000.
    for (const auto& [Stored, Offered] : std::initializer_list<std::pair<int, int>>{
             {0, 4}, {3, 4}, {4, 4}, {5, 7}, {6, 7}, {7, 7}}) {
        Write("Acad.ini", "[SaveData]\r\nVersionSelect=" + QByteArray::number(Stored) + "\r\n");
        ASSERT_TRUE(Run(true, 1));
        EXPECT_EQ(Choice.Version, Offered) << Stored;
    }
}

TEST_F(ACADoutputTest, TheFileRangeOfOneFilePerPageAndTheOnePageProject)
{
    // The page number is padded to the width of the highest one: 12 files start at "01", 5 files
    // at "1". In the last case 4 of the 14 pages are empty, so the range ends at "plan10".
    const struct {
        int Pages, Used;
        const char *First, *Last;
    } Cases[] = {
        {12, 12, "plan01", "plan12"}, {5, 5, "plan1", "plan5"}, {14, 10, "plan01", "plan10"}};
    for (const auto& C : Cases) {
        MakeProject(C.Pages, C.Used, ThreeLayers);
        // Cancelled: the mode chosen below is not kept for the next case.
        ASSERT_FALSE(Run(false, 0, [&](TACADoutput& F) {
            EXPECT_EQ(F.NoOfPages, C.Used);
            EXPECT_EQ(F.FileListLabel->text(),
                      Format(GetLanguageText(1800), {String(C.First), String(C.Last)}));
            // Other modes show no range.
            F.SelectSaveMode(1);
            EXPECT_TRUE(F.FileListLabel->text().isEmpty());
        }));
    }
    // One page: 2 is preselected and neither multi-page mode stays.
    MakeProject(1, 1, ThreeLayers);
    ASSERT_TRUE(Run(false, 1, [](TACADoutput& F) {
        EXPECT_EQ(F.SelectedSaveMode(), 2);
        // Real clicks go through the form's handler, as the user's would; it answers modes 0 and 1
        // by returning to 2.
        for (int Mode : {0, 1}) {
            F.SaveModeItems->button(Mode)->click();
            EXPECT_EQ(F.SelectedSaveMode(), 2) << Mode;
        }
        F.SaveModeItems->button(5)->click();
        EXPECT_EQ(F.SelectedSaveMode(), 5);
        // Mode 5 was selected just before, so ending at 2 shows that the form falls back to the
        // single-page mode and not to the previous choice.
        F.SaveModeItems->button(1)->click();
    }));
    EXPECT_EQ(Choice.SaveMode, 2);
}

TEST_F(ACADoutputTest, StoredLayerBeyondTheListAndAProjectWithoutLayers)
{
    MakeProject(2, 2, ThreeLayers);
    // Row 9 lies beyond rows 0 to 2, so the first layer, "0", is taken; the other stored values
    // still hold.
    Write("Acad.ini", "[SaveData]\r\nLayerSelect=9\r\nSaveMode=3\r\nVersionSelect=4\r\n");
    ASSERT_TRUE(Run(true, 1));
    EXPECT_EQ(Choice.LayerName, QStringLiteral("0"));
    EXPECT_EQ(Choice.SaveMode, 3);
    EXPECT_EQ(Choice.Version, 4);

    // No layer is in use now, while Acad.ini still asks for a layer mode: the list stays empty,
    // the mode's text gets an empty name and so does the driver.
    MakeProject(2, 2, {{"0", false}, {"Wires", false}});
    ASSERT_TRUE(Run(false, 1, [](TACADoutput& F) {
        EXPECT_EQ(F.LayerSelect->count(), 0);
        EXPECT_EQ(Item(F, 3), Format(GetLanguageText(1793), {String("1"), String()}));
    }));
    EXPECT_TRUE(Choice.LayerName.isEmpty());
}

TEST_F(ACADoutputTest, CodePagesFromCodePageIniAndTheStoredEntry)
{
    MakeProject(2, 2, ThreeLayers);
    // A list without the system's code page: nothing selected, "undefined" handed on.
    Write("CodePage.ini", "[CODEPAGE]\r\n1=one | First\r\n2=two | Second\r\n");
    ASSERT_TRUE(Run(false, 1, [](TACADoutput& F) {
        EXPECT_EQ(F.CodePageSelect->count(), 2);
        EXPECT_EQ(F.CodePageSelect->currentIndex(), -1);
    }));
    EXPECT_EQ(Choice.CodePage, QStringLiteral("undefined"));

    // A stored entry is selected; the user's choice goes to the driver.
    Write("Acad.ini", "[SaveData]\r\nCodePage=two | Second\r\n");
    // The stored entry decides the selection here; without it this list would leave nothing
    // selected, as in the run before.
    ASSERT_TRUE(Run(false, 1, [](TACADoutput& F) {
        EXPECT_EQ(F.CodePageSelect->currentText(), QStringLiteral("two | Second"));
    }));
    EXPECT_EQ(Choice.CodePage, QStringLiteral("two"));
    ASSERT_TRUE(Run(false, 1, [](TACADoutput& F) { F.CodePageSelect->setCurrentIndex(0); }));
    EXPECT_EQ(Choice.CodePage, QStringLiteral("one"));
}

TEST_F(ACADoutputTest, UnreadableSettingsFilesAreLoggedByNameAndTheDefaultsHold)
{
    MakeProject(2, 2, ThreeLayers);
    // Folders in the files' places: they exist but cannot be read, also by root.
    for (const char* Name : {"CodePage.ini", "Acad.ini"})
        ASSERT_TRUE(QDir(Dir.Path()).mkdir(QString::fromLatin1(Name)));
    QStringList Logged;
    // The sink writes into the local list, so it is taken out again as soon as the run is over.
    SetLogSink([&](const String& ALine) { Logged << ALine; });
    ASSERT_TRUE(Run(true, 1));
    SetLogSink({});
    // With neither file readable the run still succeeds, with R2000 and one file per page.
    EXPECT_EQ(Choice.Version, 7);
    EXPECT_EQ(Choice.SaveMode, 0);
    // Exactly one logged line may hold the file's full path, so neither silence nor a repeated
    // report passes.
    for (const char* Name : {"CodePage.ini", "Acad.ini"})
        EXPECT_EQ(Logged.filter(File(Name)).size(), 1) << Logged.join(u'\n').toStdString();
}

TEST_F(ACADoutputTest, MappingFilesOfTheFolderTheListAndTheBrowser)
{
    MakeProject(2, 2, ThreeLayers);
    // The upper-case endings have to be found as well, while notes.txt has to stay out of the
    // list.
    for (const char* Name : {"b.map", "ACAD.MAP", "c.MAP", "notes.txt"})
        Write(Name, "[Colors]\r\n");
    // Lies outside the settings folder, so its file is shown with the whole path.
    mrltest::TempDir Other;
    Other.Write(QStringLiteral("z.map"), "[Colors]\r\n");
    const String Far = QStringLiteral("/elsewhere/y.map");
    // The stored list mixes a bare name, a path elsewhere and b.map, which the folder already
    // supplies. Three folder files and two new entries make five rows, and the missing files x.map
    // and y.map are listed all the same.
    Write("Acad.ini",
          "[System]\r\nMapFileList=" +
              EncodeMapFileList({QStringLiteral("x.map"), Far, File("b.map")}).toUtf8() +
              "\r\n[SaveData]\r\nMapFilename=" + Far.toUtf8() + "\r\n");
    String Browsed;
    // The chooser receives the selected file in AFile and puts its own choice in the same place;
    // Browsed keeps what came in.
    SetMapFileChooser([&](String& AFile) {
        Browsed = AFile;
        AFile = Other.File(QStringLiteral("z.map"));
        return true;
    });
    ASSERT_TRUE(Run(false, 1, [&](TACADoutput& F) {
        QStringList Shown, Paths;
        for (int I = 0; I < F.CmbMapFilename->count(); ++I) {
            Shown << F.CmbMapFilename->itemText(I);
            Paths << F.CmbMapFilename->itemData(I).toString();
        }
        // acad.map first, then the folder's others, then the list's entries not yet there.
        EXPECT_EQ(Shown, QStringList({"ACAD.MAP", "b.map", "c.MAP", "x.map", Far}));
        // A name stored without a folder is completed with the settings folder, though the list
        // shows just the name.
        EXPECT_EQ(Paths[3], File("x.map"));
        EXPECT_EQ(F.SelectedMapFile(), Far);
        EXPECT_EQ(F.CmbMapFilename->toolTip(), Far);
        // Row 1 is b.map, which exists: its hint has a second line after the path, checked only
        // for being filled.
        F.CmbMapFilename->setCurrentIndex(1);
        const QStringList Hint = F.CmbMapFilename->toolTip().split(QStringLiteral("\r\n"));
        ASSERT_EQ(Hint.size(), 2);
        EXPECT_EQ(Hint[0], File("b.map"));
        EXPECT_FALSE(Hint[1].isEmpty());

        F.BtnBrowseMapFile->click();
        EXPECT_EQ(Browsed, File("b.map"));
        // The five rows grow by the browsed file, which is also selected.
        EXPECT_EQ(F.CmbMapFilename->count(), 6);
        EXPECT_EQ(F.CmbMapFilename->currentText(), Other.File(QStringLiteral("z.map")));
        // The same file again is not added twice.
        F.BtnBrowseMapFile->click();
        EXPECT_EQ(F.CmbMapFilename->count(), 6);
    }));
    EXPECT_EQ(Ini("SaveData", "MapFilename"), Other.File(QStringLiteral("z.map")));
    TMemIniFile Acad(File("Acad.ini"));
    // The whole list is one encoded value in Acad.ini, so it is decoded before counting: the five
    // rows plus the browsed file.
    const QStringList Kept = DecodeMapFileList(
        Acad.ReadString(QStringLiteral("System"), QStringLiteral("MapFileList"), {}));
    EXPECT_EQ(Kept.size(), 6);
    EXPECT_TRUE(Kept.contains(Other.File(QStringLiteral("z.map"))));
}

} // namespace
