// The main window against the real main window in process: settings in and out of its controls,
// what OK runs or refuses, the count, the project choice and the header pickers. Boxes are
// logged (batch switch), so nothing waits for a click.

#include "tools/symboldoc/app/LibDocForm.h"

#include "tools/symboldoc/app/GlimmarGenerator.h"

#include "tools/symboldoc/core/GlimmarStartup.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolkit/EditValid.h"

#include "main/automation/oldapp/tests/OldAppFixture.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>

namespace {

using namespace oldapptest;
using namespace symboldoc;

// Stand for the tests: a temporary home folder and symbol library, and a window whose hooks record
// what OK would run instead of generating a document. Config is declared before UIC and Window, so
// it outlives both when the members are destroyed in reverse order.
struct LibDoc : OldAppFixture {
    mrltest::TempDir Home, Library;
    TConfigGlimmar Config;
    std::unique_ptr<TUIC_Glimmar> UIC;
    std::unique_ptr<TLibDocForm> Window;
    std::vector<QStringList> Runs;
    std::vector<TConfigGlimmar> RunConfigs;
    QStringList Picked;
    String PickAnswer;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        // Set before the rest of the setup runs; TearDown puts an empty list back so that the next
        // test does not inherit these switches.
        SetToolArguments({QStringLiteral("/BATCH"), QStringLiteral("/N:") + Home.Path()});
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        const kvn::KvnPtr<kvn::IKvnApplication> Application = kvn::AutomationApplication();
        SetGlobalKvn(new TKvn(Application.Query<kvn::IApp>().Get(), Application.Get()));
        // Two names end in SYM, in different case, and two do not. That is where the expected
        // count of 2 comes from.
        for (const char* Name : {"A.SYM", "b.sym", "C.TYP", "notes.txt"})
            Library.Write(QLatin1String(Name), "x");
        UIC = std::make_unique<TUIC_Glimmar>(Config, Home.Path() + u'/');
        UIC->SetProgramSymbolDir(Library.Path() + u'/');
        UIC->LoadConfig(nullptr, nullptr);
        // Set after LoadConfig, so the temporary library stands whatever the load has put into the
        // field.
        Config.SymbolLibrary = Library.Path() + u'/';
    }
    void TearDown() override
    {
        // The window goes first, while UIC, the global Kvn and the base fixture it was built on
        // still exist.
        Window.reset();
        SetGlobalKvn(nullptr);
        SetToolArguments({});
        OldAppFixture::TearDown();
    }
    // Builds the window from Config as it stands now, so a test changes Config before this call.
    // The reference holds until TearDown or a second Open, which replaces the window.
    TLibDocForm& Open()
    {
        TLibDocHooks Hooks;
        // Keeps the file list and a copy of the settings at the moment of the run. The aborted
        // result lets a test go on with the same window after OK.
        Hooks.Run = [this](const QStringList& AFiles, const TConfigGlimmar& AConfig) {
            Runs.push_back(AFiles);
            RunConfigs.push_back(AConfig);
            return int(rcAborted);
        };
        // Both pickers note the folder they were started with and answer with PickAnswer. An empty
        // PickAnswer plays the user's cancel.
        Hooks.PickSymbol = [this](const String& AFolder) {
            Picked << AFolder;
            return PickAnswer;
        };
        Hooks.PickFolder = [this](const String&, const String& AStart) {
            Picked << AStart;
            return PickAnswer;
        };
        Window = std::make_unique<TLibDocForm>(*UIC, Config,
                                               Home.File(QStringLiteral("GLIMMAR.INI")), Hooks);
        Window->show();
        Window->FormShow();
        return *Window;
    }
    // The count the status bar shows, once it is there.
    int Count(TLibDocForm& F)
    {
        // Looked up before waiting: if the count is already in, the signal may not come again and
        // the loop would never end.
        if (!F.LastCount()) {
            QEventLoop Loop;
            QObject::connect(&F, &TLibDocForm::Counted, &Loop, &QEventLoop::quit);
            Loop.exec();
        }
        return *F.LastCount();
    }
};

TEST_F(LibDoc, WithoutAProjectTheLibraryIsDocumentedAndCounted)
{
    // No project is open here, so the project choice must be disabled and the library page must be
    // the one shown.
    TLibDocForm& F = Open();
    EXPECT_FALSE(F.BtnDocOfProject->isEnabled());
    EXPECT_TRUE(F.BtnDocOfSymLib->isChecked());
    EXPECT_EQ(F.PageControlDocType->currentWidget(), F.TabSymbolLib);
    // A folder is searched for "*.SYM", any case.
    EXPECT_EQ(Count(F), 2);
    // The text ends in a tool string, so it depends on the language chosen in SetUp and is looked
    // up rather than spelled out.
    EXPECT_EQ(F.StatusBar->currentMessage(), QStringLiteral("2 ") + GetToolString(9019));

    F.BtnOk->click();
    ASSERT_EQ(Runs.size(), 1u);
    EXPECT_EQ(Runs[0].size(), 2);
    EXPECT_FALSE(RunConfigs[0].SymbolsInProject);
    // An aborted run brings the window back.
    EXPECT_TRUE(F.isVisible());
    // OK wrote the settings and the count switch.
    TIniFile Ini(Home.File(QStringLiteral("GLIMMAR.INI")));
    // SaveConfig writes this key as a fixed 4, whatever the settings hold.
    EXPECT_EQ(Ini.ReadString(QStringLiteral("List"), QStringLiteral("ListType"), {}),
              QStringLiteral("4"));
    EXPECT_FALSE(
        Ini.ReadString(QStringLiteral("Application"), QStringLiteral("Version"), {}).isEmpty());
    EXPECT_TRUE(Ini.ReadBool(QStringLiteral("Application"), QStringLiteral("CountSymbols"), false));
}

TEST_F(LibDoc, WithAProjectItsSymbolsAreChosenAndCounted)
{
    NewProject("user.pro");
    // Asserted, because the count of 1 and the single file in the run below both rest on this one
    // symbol.
    ASSERT_NE(App.PlaceSymbol(mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_K3.SYM"), 0,
                              50000, 50000, 0, 0),
              0);
    // Both conditions are needed before Open: an open project enables the choice, and this setting
    // makes the window start on the project page.
    Config.SymbolsInProject = true;
    TLibDocForm& F = Open();
    EXPECT_TRUE(F.BtnDocOfProject->isEnabled());
    EXPECT_EQ(F.PageControlDocType->currentWidget(), F.TabProject);
    EXPECT_EQ(Count(F), 1);
    F.BtnOk->click();
    ASSERT_EQ(Runs.size(), 1u);
    ASSERT_EQ(Runs[0].size(), 1);
    EXPECT_TRUE(Runs[0][0].endsWith(QStringLiteral("IEC_K3.SYM"), Qt::CaseInsensitive));
    EXPECT_TRUE(RunConfigs[0].SymbolsInProject);
}

// The walk takes both headers of a page with the headers switch, with and without the page
// filter; a page that is no diagram page gives nothing under the filter.
TEST_F(LibDoc, TheWalkTakesBothHeadersOfAPage)
{
    // Two pages: IEC_K3 goes on the first, IEC_M3 on the second.
    NewProject("user.pro", 2);
    const QString Symbols = mrltest::SourceDir() + QStringLiteral("/data/Symbols/");
    ASSERT_NE(App.PlaceSymbol(Symbols + QStringLiteral("IEC_K3.SYM"), 0, 50000, 50000, 0, 0), 0);
    ASSERT_NE(App.PlaceSymbol(Symbols + QStringLiteral("IEC_M3.SYM"), 1, 50000, 50000, 0, 0), 0);
    // Turns the second page into one that is no diagram page, so IEC_M3 may turn up only when the
    // page filter is off.
    App.SetPageFunction(1, 13);
    const kvn::safe::IKvnDrawing Drawing(GlobalKvn()->ActiveDrawing());
    const kvn::safe::IKvnLibTypes Types(Drawing.Get_LibTypes());
    const kvn::safe::IKvnPage2 First(
        kvn::safe::IKvnPages(Drawing.Get_Pages()).Get_Item(0).Query<kvn::IKvnPage2>());
    // The two headers are different files, so a walk that took only one index would miss a name in
    // the lists below.
    First.SetPageHeaderLibTypeAt(0, Types.Load(Symbols + QStringLiteral("A3GLIMMAR.SYM")));
    First.SetPageHeaderLibTypeAt(1, Types.Load(Symbols + QStringLiteral("A4GLIMMARL.SYM")));
    ASSERT_EQ(First.Get_PageHeaderCount(), 2);
    // Upper case and sorting make the comparison independent of the walk's order and of how the
    // paths are spelled. A walk without a result becomes an empty list and fails the comparisons.
    const auto Walk = [](bool AOnlyDiagramPages, bool AHeaders) {
        QStringList Names;
        for (const QString& F : CollectProjectSymbolFiles(*GlobalKvn(), QStringLiteral("*"), false,
                                                          AOnlyDiagramPages, AHeaders, true)
                                    .value_or(QStringList()))
            Names << QFileInfo(F).fileName().toUpper();
        Names.sort();
        return Names;
    };
    EXPECT_EQ(Walk(true, true), QStringList({"A3GLIMMAR.SYM", "A4GLIMMARL.SYM", "IEC_K3.SYM"}));
    // Without the headers switch both header files go, and the filter still holds back IEC_M3.
    EXPECT_EQ(Walk(true, false), QStringList({"IEC_K3.SYM"}));
    EXPECT_EQ(Walk(false, true),
              QStringList({"A3GLIMMAR.SYM", "A4GLIMMARL.SYM", "IEC_K3.SYM", "IEC_M3.SYM"}));
}

TEST_F(LibDoc, OkRefusesWhatCannotRun)
{
    // A length of half millimetres shows in the locale's notation and is no integer.
    Config.MinHorMargin = 5500;
    TLibDocForm& F = Open();
    // Lengths are held in thousandths of a millimetre: 5500 shows as 5.5, or as 5,5 where the
    // locale has a decimal comma.
    EXPECT_EQ(F.EditMargHor->text(), QLocale().toString(5.5));
    F.BtnOk->click();
    EXPECT_TRUE(Runs.empty());

    // Mends the margin, so the next refusal can only come from the list that is switched on with
    // no header selected.
    F.EditMargHor->setText(QStringLiteral("5"));
    F.CheckBoxMakeList->setChecked(true);
    F.ComboBoxPageheaderCompList->setCurrentIndex(-1);
    F.BtnOk->click();
    EXPECT_TRUE(Runs.empty()) << "no list header";

    // With the list off again, the library folder is the only thing left to refuse.
    F.CheckBoxMakeList->setChecked(false);
    F.EditLibrary->setText(Home.Path() + QStringLiteral("/empty/"));
    // The boxes of the batch switch go to the log.
    if (!LogStarted())
        StartLog();
    // Returns only what one click adds to the log: the size is taken before the click and reading
    // starts at that offset, so messages of earlier clicks cannot satisfy a check.
    const auto Told = [](const auto& AClick) {
        QFile Log(LogFileName());
        const qint64 Before = Log.size();
        AClick();
        EXPECT_TRUE(Log.open(QIODevice::ReadOnly));
        Log.seek(Before);
        return QString::fromUtf8(Log.readAll());
    };
    // A folder that does not exist is said to be missing, by its name, not an empty library.
    String Said = Told([&] { F.BtnOk->click(); });
    EXPECT_TRUE(Runs.empty()) << "nothing to document";
    // The folder was entered with a closing slash, but the message names it without one.
    EXPECT_TRUE(Said.contains(QStringLiteral("The symbol library ") + Home.Path() +
                              QStringLiteral("/empty does not exist")))
        << Said.toStdString();
    // The same path now exists but holds nothing, which must give the other message.
    ASSERT_TRUE(QDir(Home.Path()).mkpath(QStringLiteral("empty")));
    Said = Told([&] { F.BtnOk->click(); });
    EXPECT_TRUE(Runs.empty());
    EXPECT_TRUE(Said.contains(QStringLiteral("The selected library does not contain any symbols")))
        << Said.toStdString();
}

TEST_F(LibDoc, SettingsGoThroughTheWindowUnchanged)
{
    // The entries hold a slash, a blank, a comma and quotes, so a list that is not encoded and
    // decoded properly would come back split or changed.
    Config.ProjectSymbolMaskList = EncodeItemList(
        {QStringLiteral("*"), QStringLiteral("/My Lib/*"), QStringLiteral("a,\"b\"")});
    Config.ProjectSymbolMask = QStringLiteral("/My Lib/*");
    Config.ProjectTitle = QStringLiteral("Doc [DATE]");
    Config.NeverBreakWords = true;
    Config.SymbolsPerPage = 12;
    Config.MinTextWidth = 40000;
    Config.CriteriaLastModified = true;
    // Midnight, because the setting is a date: ReadDate also sets the time to 0:00.
    Config.CriteriaLastModifiedDate = QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    // The copy is taken before the window opens. Open fills the controls from Config and
    // ReadConfig takes the values back out of them.
    const TConfigGlimmar Before = Config;
    Open();
    UIC->ReadConfig();
    EXPECT_EQ(Config.ProjectSymbolMaskList, Before.ProjectSymbolMaskList);
    EXPECT_EQ(Config.ProjectSymbolMask, Before.ProjectSymbolMask);
    EXPECT_EQ(Config.ProjectTitle, Before.ProjectTitle);
    EXPECT_EQ(Config.NeverBreakWords, true);
    EXPECT_EQ(Config.SymbolsPerPage, 12);
    EXPECT_EQ(Config.MinTextWidth, 40000);
    EXPECT_EQ(Config.CriteriaLastModifiedDate, Before.CriteriaLastModifiedDate);
    EXPECT_EQ(Config.SymbolLibrary, Before.SymbolLibrary);
}

TEST_F(LibDoc, MasksAndCodesAreEditedWhereTheUserLeftThem)
{
    TLibDocForm& F = Open();
    F.ChkUseSymbolPathMask->setChecked(true);
    for (int K = 0; K < 12; ++K) {
        F.CmbSymbolPathMask->setEditText(QStringLiteral("/m%1/*").arg(K));
        F.MaskComboLeft();
    }
    ASSERT_EQ(F.CmbSymbolPathMask->count(), 10);
    EXPECT_EQ(F.CmbSymbolPathMask->itemText(0), QStringLiteral("/m11/*"));

    // A folder picked with the caret inside a mask of two entries joins after the first.
    F.CmbSymbolPathMask->setEditText(QStringLiteral("/a/*|/b/*"));
    F.CmbSymbolPathMask->lineEdit()->setCursorPosition(2);
    PickAnswer = QStringLiteral("/new");
    F.BtnBrowseSymbolPathMaskClick();
    EXPECT_EQ(F.CmbSymbolPathMask->currentText(), QStringLiteral("/a/*|/new/*|/b/*"));

    F.EditProjectTitle->setText(QStringLiteral("Doc"));
    F.EditProjectTitle->setCursorPosition(3);
    F.InsertDatafieldCode(6);
    EXPECT_EQ(F.EditProjectTitle->text(), QStringLiteral("Doc[DATE] "));
    // The code goes in with a blank after it, seven characters in all, so the caret moves from 3
    // to 10, behind the blank.
    EXPECT_EQ(F.EditProjectTitle->cursorPosition(), 10);
    // A drop left of the text goes in first.
    EXPECT_EQ(F.CaretForDrop(0), 0);
    // A drop at the right edge lands behind the last character.
    EXPECT_EQ(F.CaretForDrop(F.EditProjectTitle->width()), F.EditProjectTitle->text().size());
}

TEST_F(LibDoc, ACancelledHeaderPickChangesNothing)
{
    TLibDocForm& F = Open();
    const int Headers = F.ComboBoxPageheader->count();
    const String Header = F.ComboBoxPageheader->currentText();
    const int ListHeaders = F.ComboBoxPageheaderCompList->count();
    // An empty answer means the user cancelled.
    PickAnswer.clear();
    F.BtnBrowsePageHeaderClick();
    F.PopupListAddHeaderClick();
    // Proves that both clicks did reach a picker, so the unchanged lists below are due to the
    // cancel and not to a click that did nothing.
    ASSERT_EQ(Picked.size(), 2);
    EXPECT_EQ(F.ComboBoxPageheader->count(), Headers);
    EXPECT_EQ(F.ComboBoxPageheader->currentText(), Header);
    EXPECT_EQ(F.ComboBoxPageheaderCompList->count(), ListHeaders);
    EXPECT_TRUE(F.isVisible());

    PickAnswer = Library.File(QStringLiteral("A.SYM"));
    F.PopupListAddHeaderClick();
    EXPECT_EQ(F.ComboBoxPageheaderCompList->currentText(), PickAnswer);
    // No entry is passed: the one removed is the current one, which the pick above has just
    // selected.
    F.PopupListRemoveHeaderClick();
    EXPECT_EQ(F.ComboBoxPageheaderCompList->findText(PickAnswer), -1);
}

} // namespace
