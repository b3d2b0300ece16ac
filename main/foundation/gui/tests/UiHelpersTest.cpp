#include "foundation/gui/UiHelpers.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"

#include "tests/testmain/TestSupport.h"

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

using mrltest::TempDir;

TEST(Hourglass, NestsAndLeavesOtherCursorsAlone)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor)); // someone else's
    ShowHourglassCursor();
    {
        const THourglass inner;
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    RestoreScreenCursor();
    RestoreScreenCursor(); // one too many: ignored
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ProcessMessagesGuarded, BusyWhileEventsRunAlsoNested)
{
    EXPECT_FALSE(ProcessMessagesBusy());
    bool outerBusy = false, innerBusy = false, afterInner = false;
    QTimer::singleShot(0, [&] {
        outerBusy = ProcessMessagesBusy();
        QTimer::singleShot(0, [&] { innerBusy = ProcessMessagesBusy(); });
        ProcessMessagesGuarded();
        afterInner = ProcessMessagesBusy();
    });
    ProcessMessagesGuarded();
    ProcessMessagesGuarded();
    EXPECT_TRUE(outerBusy);
    EXPECT_TRUE(innerBusy);
    EXPECT_TRUE(afterInner); // the outer call is still running
    EXPECT_FALSE(ProcessMessagesBusy());
}

TEST(KeyState, ShortcutKeys)
{
    const Word yes[] = {48,  57,           65,  90,  0x2000 + 65,  0x2000 + 48,  186, 191,
                        192, 0x2000 + 192, 219, 222, 0x2000 + 221, 0x2000 + 222, 226, 33,
                        36,  45,           46,  106, 107,          109,          111};
    const Word no[] = {0,           8,           13,           27,           32,
                       37,          47,          58,           64,           91,
                       105,         108,         110,          112,          185,
                       193,         218,         0x2000 + 186, 0x2000 + 219, 0x2000 + 33,
                       0x4000 + 65, 0x8000 + 48, 0x6000 + 65};
    for (Word code : yes)
        EXPECT_TRUE(IsShortcutKeyChar(code)) << code;
    for (Word code : no)
        EXPECT_FALSE(IsShortcutKeyChar(code)) << code;
    // Nobody holds a key in a test run.
    EXPECT_FALSE(IsCtrlDown());
    EXPECT_FALSE(IsShiftDown() || IsShiftKeyDown() || IsAltDown());
}

TEST(CompactPathToWidth, FoldersGiveWayThenTheFileName)
{
    // One pixel per character.
    const auto width = [](const QString& text) { return int(text.size()); };
    struct Case {
        const char* path;
        int width;
        const char* compact;
    };
    const Case cases[] = {
        {"C:\\Projects\\Plant\\Line1\\Main.pro", 40, "C:\\Projects\\Plant\\Line1\\Main.pro"},
        {"C:\\Projects\\Plant\\Line1\\Main.pro", 27, "C:\\...\\Plant\\Line1\\Main.pro"},
        {"C:\\Projects\\Plant\\Line1\\Main.pro", 21, "C:\\...\\Line1\\Main.pro"},
        {"C:\\Projects\\Plant\\Line1\\Main.pro", 15, "C:\\...\\Main.pro"},
        {"C:\\Projects\\Plant\\Line1\\Main.pro", 12, "...\\Main.pro"},
        {"C:\\Projects\\Plant\\Line1\\Main.pro", 9, "...\\Ma..."},
        {"/home/user/projects/main.pro", 22, "/.../projects/main.pro"},
        {"averyveryverylongname.pro", 10, "averyve..."},
        {"C:\\x\\y", 2, "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompactPathToWidth(QString::fromUtf8(c.path), width, c.width),
                  QString::fromUtf8(c.compact))
            << c.path << " " << c.width;
}

TEST(ScreenScale, FromThePrimaryScreen)
{
    const double expected = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96.0;
    EXPECT_DOUBLE_EQ(InitScreenScaleFactor(), expected);
    EXPECT_DOUBLE_EQ(ScreenScaleFactor(), expected);
}

TEST(Controls, FocusAndScrollBars)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* label = new QWidget(&window);
    auto* list = new QListWidget(&window);
    for (int i = 0; i < 100; ++i)
        list->addItem(QStringLiteral("item %1").arg(i));
    list->setGeometry(0, 30, 100, 80);
    EXPECT_FALSE(TryFocusControl(edit)); // not visible yet
    window.show();
    EXPECT_TRUE(TryFocusControl(edit));
    EXPECT_FALSE(TryFocusControl(label)); // takes no focus
    edit->setEnabled(false);
    EXPECT_FALSE(TryFocusControl(edit));
    EXPECT_FALSE(TryFocusControl(nullptr));
    EXPECT_EQ(GetWindowScrollBars(list) & 2, 2);
    EXPECT_EQ(GetWindowScrollBars(nullptr), 0);
}

TEST(ComboBoxes, Fillers)
{
    QComboBox box;
    FillLineWidthComboBox(&box, 6);
    EXPECT_EQ(box.itemText(0), QStringLiteral("0.07"));
    EXPECT_EQ(box.itemText(box.count() - 1), QStringLiteral("5.0"));
    FillLineWidthComboBox(&box, 2);
    EXPECT_EQ(box.itemText(0), QStringLiteral("0.18"));
    EXPECT_EQ(box.itemText(box.count() - 1), QStringLiteral("10.0"));
    FillStepSizeComboBox(&box, 6);
    EXPECT_EQ(box.itemText(0), QStringLiteral("0.1"));
    EXPECT_EQ(box.itemText(box.count() - 1), QStringLiteral("10.0"));
    FillStepSizeComboBox(&box, 1);
    EXPECT_EQ(box.itemText(0), QStringLiteral("1.0"));
    EXPECT_EQ(box.itemText(box.count() - 1), QStringLiteral("20.0"));

    box.move(0, 0);
    FitDropDownCountToScreen(&box);
    EXPECT_GE(box.maxVisibleItems(), 1);
}

// The program folder as built ships the English library of the program's own texts.
TEST(ComboBoxes, TheProgramFolderListsTheEnglishLanguage)
{
    TempDir home;
    const QString oldProgram = ProgramFolder(), oldHome = HomeFolder();
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    SetHomeFolder(home.Path() + u'/');
    QComboBox box;
    FillLanguageComboBox(&box);
    EXPECT_GE(box.findText(QStringLiteral("UK")), 0);
    SetProgramFolder(oldProgram);
    SetHomeFolder(oldHome);
}

TEST(ComboBoxes, InstalledLanguages)
{
    TempDir program, home;
    const QByteArray texts = "STRINGTABLE\r\n{\r\n1, \"x\"\r\n}\r\n";
    program.Write(QStringLiteral("language/mrlcad_uk.rc"), texts);
    program.Write(QStringLiteral("language/MRLCAD_pl.RC"), texts);
    program.Write(QStringLiteral("language/mrlcad_bad code.rc"), texts);
    program.Write(QStringLiteral("language/other.rc"), texts);
    const QString oldProgram = ProgramFolder(), oldHome = HomeFolder();
    SetProgramFolder(program.Path() + u'/');
    SetHomeFolder(home.Path() + u'/');

    QComboBox box;
    FillLanguageComboBox(&box);
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), QStringLiteral("PL"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("UK"));
    EXPECT_EQ(box.currentIndex(), -1); // no Language.ini in the settings folder

    home.Write(QStringLiteral("LANGUAGE.INI"), "[Language]\r\nLangCode=pl\r\n");
    ReloadLanguage(home.Path() + u'/');
    FillLanguageComboBox(&box);
    EXPECT_EQ(box.currentText(), QStringLiteral("PL"));

    UnloadLanguageLibraries();
    SetProgramFolder(oldProgram);
    SetHomeFolder(oldHome);
}
