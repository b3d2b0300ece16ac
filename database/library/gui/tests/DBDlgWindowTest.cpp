// The lookup dialog's window over the lookup state: typing and its timer, choosing with OK, the
// grid's sort by title clicks, the rows read as shown, hidden search controls and panel sizes.

#include "database/library/gui/DBDlgWindow.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/tests/DBTestSupport.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/DBGui.h"
#include "database/library/gui/DBLibraryGui.h"
#include "database/library/gui/DBTreeViewMenu.h"
#include "database/library/gui/tests/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

void Press(QWidget* AWidget, int AKey, const QString& AText = QString())
{
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(AWidget, &press);
}

void Type(QWidget* AWidget, const QString& AText)
{
    for (QChar ch : AText)
        Press(AWidget, 0, ch);
}

class DBDlgWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseEnglishDBTexts();
        QStringList rows{"CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, TYPE TEXT(20), "
                         "DESCR TEXT(40), OK BOOLEAN)"};
        for (int i = 0; i < 600; ++i)
            rows << QStringLiteral("INSERT INTO Parts VALUES ('A%1', 'T%2', 'Part %1', %3)")
                        .arg(i, 3, 10, QLatin1Char('0'))
                        .arg(599 - i, 3, 10, QLatin1Char('0'))
                        .arg(i % 2);
        Setup.SetDBConnection(Folder.NewDatabase("w.sqlite", rows));
        Setup.SetTableName("Parts");
        Setup.SetText("ArticleField", "ARTNO");
        Setup.SetText("TypeField", "TYPE");
        Setup.SetText("HomeDir", Folder.Dir.path());
        Setup.SetDataBaseOn(true);
        Dlg = std::make_unique<TDBDlg>(&Setup);
        ASSERT_TRUE(Dlg->TableOpen());
        Window = DBDlgWindow(Dlg.get());
    }
    // Runs the dialog, doing Step inside its modal loop.
    bool Show(bool FindOpen, const std::function<void()>& Step)
    {
        QTimer::singleShot(0, Window, Step);
        return Window->Execute(FindOpen);
    }
    TDBTestFolder Folder;
    TDataBaseSetup Setup;
    std::unique_ptr<TDBDlg> Dlg;
    TDBDlgWindow* Window = nullptr;
};

TEST_F(DBDlgWindowTest, TypingSearchesAfterTheTimerAndOkChoosesTheRecord)
{
    // Without a record, OK closes as cancel. Without a menu the key pages have no menu boxes.
    EXPECT_FALSE(Show(false, [this] {
        EXPECT_TRUE(Window->chkUseMenu->isHidden());
        EXPECT_TRUE(Window->chkUseMenu2->isHidden());
        Window->OKbtnClick();
    }));
    EXPECT_FALSE(Window->isVisible());

    const bool chosen = Show(false, [this] {
        Window->SearchPages->setCurrentIndex(0);
        Window->ArticleEdit->setFocus();
        Type(Window->ArticleEdit, "A01");
        // Half a second after the last key stroke, once.
        QTimer* autoQuery = Window->Timer(tmAutoQuery);
        EXPECT_TRUE(autoQuery->isActive());
        EXPECT_TRUE(autoQuery->isSingleShot());
        EXPECT_EQ(autoQuery->interval(), 500);
        EXPECT_EQ(Window->GridModel()->rowCount(), 0);
        Window->FireTimer(tmAutoQuery);
        // The rows read as the grid shows them: ten articles begin with A01.
        EXPECT_EQ(Window->GridModel()->rowCount(), 10);
        EXPECT_TRUE(Window->OkBtn->isEnabled());
        Press(Window->ArticleEdit, Qt::Key_Down);
        EXPECT_EQ(Window->Grid()->currentIndex().row(), 1);
        Window->OKbtnClick();
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(Dlg->RecordValue(TDBDlg::rvArticle), "A011");
    EXPECT_EQ(Dlg->RecordValue(TDBDlg::rvType), "T588");
}

TEST_F(DBDlgWindowTest, GridReadsOnlyWhatItShowsAndTitlesSort)
{
    Dlg->ShowAllRecords();
    TDBGridModel* model = Window->GridModel();
    Window->RecordCountChanged();
    EXPECT_EQ(model->rowCount(), 256);
    EXPECT_TRUE(model->canFetchMore({}));
    // Boolean fields are check boxes.
    const int ok = model->ColumnOfField("OK");
    ASSERT_GE(ok, 0);
    EXPECT_EQ(model->data(model->index(1, ok), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(model->data(model->index(1, ok), Qt::DisplayRole).isValid());

    const int type = model->ColumnOfField("TYPE");
    const char* firstTypes[] = {"T000", "T599", "T000"};
    for (const char* expected : firstTypes) {
        SCOPED_TRACE(expected);
        emit Window->Grid()->horizontalHeader()->sectionClicked(type);
        EXPECT_EQ(model->data(model->index(0, type), Qt::DisplayRole).toString(), expected);
    }
    // The double-click of a title click chooses nothing.
    EXPECT_TRUE(Dlg->isTitleClick);
    emit Window->Grid()->doubleClicked(model->index(0, 0));
    EXPECT_FALSE(Dlg->DataValid());
}

TEST_F(DBDlgWindowTest, TheHostsLookReachesTheImagesAndTheWindow)
{
    DBLibrary().SetDBDlgIconSize(true);
    EXPECT_TRUE(dblib::DBGui()->UseLargeIcons);
    DBLibrary().SetDBDlgIconSize(false);
    EXPECT_FALSE(dblib::DBGui()->UseLargeIcons);
    DBLibrary().SetDBDlgGradientStyle(0x112233, 0x445566, 0x778899, false);
    EXPECT_EQ(dblib::DBGui()->GradientStartColor, 0x112233u);
    EXPECT_EQ(dblib::DBGui()->GradientHotTrackColor, 0x778899u);
    EXPECT_FALSE(dblib::DBGui()->GradientEnable);
    Window->SetFlat(false);
    EXPECT_FALSE(Window->RefreshBtn->autoRaise());
    Window->SetFlat(true);
    EXPECT_TRUE(Window->RefreshBtn->autoRaise());
    EXPECT_TRUE(Window->ToolLinkBtn->autoRaise());
}

// When the library reads its language again, the window takes the new texts.
TEST_F(DBDlgWindowTest, AReloadedLanguageReachesTheWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Language"));
    for (const char* name : {"Language/hollin.ids", "Language/hollin_uk.rc"})
        ASSERT_TRUE(
            QFile::copy(qEnvironmentVariable("MRL_PROGRAM_DIR") + "/" + name, dir.filePath(name)));
    const auto write = [&](const char* AName, const QByteArray& AText) {
        QFile file(dir.filePath(AName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AText);
    };
    write("Language.ini", "[Language]\nLangCode=dk\nUseRCFile=1\n");
    write("dbdlldk.rc", "#include \"Language/hollin.ids\"\nSTRINGTABLE\n{\n  DB_19, "
                        "\"Komponenter\"\n  DB_12, \"Vaelg\"\n}\n");
    const int function = 2;
    Window->FilterFunction->setCurrentIndex(function);
    InitDBLanguage(dir.path());
    ReloadDBDlgTexts(Dlg.get());
    UseEnglishDBTexts();
    EXPECT_EQ(Window->windowTitle(), "Komponenter");
    EXPECT_EQ(Window->OkBtn->text(), "Vaelg");
    EXPECT_EQ(Window->FilterFunction->currentIndex(), function);
    EXPECT_EQ(Window->FilterFunction->count(), int(Dlg->FilterFunctionNames().size()));
}

TEST_F(DBDlgWindowTest, HiddenSearchControlsLastOneShowing)
{
    Dlg->HideDBSearchEditControls();
    Show(false, [this] {
        EXPECT_FALSE(Window->SearchPages->isVisible());
        EXPECT_FALSE(Window->RunQueryToolBtn->isVisible());
        Window->reject();
    });
    Show(false, [this] {
        EXPECT_TRUE(Window->SearchPages->isVisible());
        Window->reject();
    });
}

TEST_F(DBDlgWindowTest, TreeShareIsWrittenWithAPointAndReadInEitherForm)
{
    Window->TreeMenuShowProcent = 33.5;
    QLocale::setDefault(QLocale(QLocale::German));
    Window->SavePanelSizes();
    QLocale::setDefault(QLocale::c());
    QFile file(Folder.File("HollinDlg.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(file.readAll().constData() + 2), (file.size() - 2) / 2);
    EXPECT_TRUE(text.contains("MenuPanelHeight=33.5")) << text.toStdString();

    // An older file written with a decimal comma reads the same.
    QString older = text;
    older.replace("33.5", "21,5");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xFE", 2);
    file.write(reinterpret_cast<const char*>(older.utf16()), older.size() * 2);
    file.close();
    Window->TreeMenuShowProcent = 0;
    Window->LoadPanelSizes();
    EXPECT_DOUBLE_EQ(Window->TreeMenuShowProcent, 21.5);
}

// A lookup over a menu table of three points.
class DBDlgWindowMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseEnglishDBTexts();
        Setup.SetDBConnection(Folder.NewDatabase(
            "m.sqlite",
            {"CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, MAKER TEXT(20), MENULINK TEXT(10))",
             "INSERT INTO Parts VALUES ('a', 'M1', '0102'), ('b', 'M2', '0102'), "
             "('c', 'M3', '01'), ('d', 'M1', NULL)",
             "CREATE TABLE Menu (MENUINDEX TEXT(20) UNIQUE, MENULINK TEXT(10), MENUTEXT TEXT(40))",
             "INSERT INTO Menu VALUES ('01', '01', 'Motors'), ('0101', '0101', 'Small'), "
             "('0102', '0102', 'Large')"}));
        QFile ini(Folder.File("m_Parts.IDB"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[MenuLink]\nFile=m.sqlite\nLink=MENULINK\nDBTable=Menu\n");
        ini.close();
        Setup.SetTableName("Parts");
        Setup.SetText("ArticleField", "ARTNO");
        Setup.SetText("FabrikatField", "MAKER");
        Setup.SetText("SysDir", Folder.Dir.path());
        Setup.SetText("HomeDir", Folder.Dir.path());
        Setup.SetFlag("TreeMenuShowAll", true);
        Setup.SetFlag("TreeMenuShowFabricate", true);
        Setup.SetDataBaseOn(true);
    }
    TDBTestFolder Folder;
    TDataBaseSetup Setup;
};

TEST_F(DBDlgWindowMenu, EnteringTheTreeShowsTheComponentsOfItsPoint)
{
    TDBDlg dlg(&Setup);
    TDBDlgWindow* window = DBDlgWindow(&dlg);
    ASSERT_TRUE(dlg.MenuTree());
    EXPECT_TRUE(dlg.Controls.TreeMenuVisible);
    QTimer::singleShot(0, window, [&] {
        auto* tree = window->findChild<QTreeWidget*>("TreeMenu");
        ASSERT_TRUE(tree);
        // The first showing loaded the menu with the status bar's progress, hidden again.
        EXPECT_EQ(window->TreeMenu()->ProgressBar, window->ProgressBar);
        EXPECT_EQ(window->ProgressBar->maximum(), 3);
        EXPECT_FALSE(window->ProgressBar->isVisible());
        EXPECT_FALSE(window->chkUseMenu->isHidden());
        const QList<QTreeWidgetItem*> large = tree->findItems("Large", Qt::MatchRecursive);
        ASSERT_EQ(large.size(), 1);
        tree->setCurrentItem(large[0]);
        QFocusEvent enter(QEvent::FocusIn);
        QApplication::sendEvent(tree, &enter);
        EXPECT_EQ(dlg.SearchState(), sMenu);
        EXPECT_EQ(window->GridModel()->rowCount(), 2);
        // The manufacturers of the point.
        EXPECT_EQ(dlg.Controls.FabFilterItems, (QStringList{"M1", "M2"}));
        EXPECT_EQ(window->FabFilter->topLevelItem(0)->childCount(), 2);
        window->reject();
    });
    EXPECT_FALSE(window->Execute(false));
}

// Resizing the window keeps the tree panel's share of the space above the controls; moving the
// splitter changes the share.
TEST_F(DBDlgWindowMenu, ResizingKeepsTheTreeShare)
{
    TDBDlg dlg(&Setup);
    TDBDlgWindow* window = DBDlgWindow(&dlg);
    ASSERT_TRUE(window->TreeMenuPanel->isVisibleTo(window));
    const auto share = [window] {
        const QList<int> sizes = window->Splitter1->sizes();
        return sizes[0] * 100.0 / (sizes[0] + sizes[1]);
    };
    window->show();
    const double designed = share();
    EXPECT_NEAR(designed, window->TreeMenuShowProcent, 1);
    EXPECT_NEAR(window->TreeMenuPanel->height(), 100, 2);
    window->resize(760, 900);
    QApplication::sendPostedEvents();
    EXPECT_NEAR(share(), designed, 1);
    EXPECT_GT(window->TreeMenuPanel->height(), 150);

    window->Splitter1->setSizes({300, 300});
    window->Splitter1Moved();
    const double moved = share();
    EXPECT_NEAR(window->TreeMenuShowProcent, moved, 1);
    window->resize(760, 700);
    QApplication::sendPostedEvents();
    EXPECT_NEAR(share(), moved, 1);
    window->hide();
}

// The link button lists the record's links (the default one first in its hint), the preview
// shows the record's picture or says why it cannot.
TEST(DBDlgWindowLinks, LinkMenuAndPreviewFollowTheRecord)
{
    UseEnglishDBTexts();
    TDBTestFolder Folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(Folder.File("k1.png")));
    TDataBaseSetup Setup;
    Setup.SetDBConnection(Folder.NewDatabase(
        "l.sqlite", {"CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, SHEET TEXT(60), MAIL "
                     "TEXT(60), PIC TEXT(200))",
                     QString("INSERT INTO Parts VALUES ('K1', 'www.example.com', "
                             "'sales@example.com', '%1')")
                         .arg(Folder.File("k1.png")),
                     "INSERT INTO Parts VALUES ('K2', NULL, 'plain text', 'missing.png')"}));
    Setup.SetTableName("Parts");
    Setup.SetText("ArticleField", "ARTNO");
    Setup.SetText("DefaultLinkField", "mail");
    Setup.SetText("PreviewField", "PIC");
    Setup.SetFlag("PreviewShow", true);
    Setup.SetText("HomeDir", Folder.Dir.path());
    Setup.SetDataBaseOn(true);
    TDBDlg dlg(&Setup);
    TDBDlgWindow* window = DBDlgWindow(&dlg);
    dlg.ShowAllRecords();
    window->ShownDatasetChanged();
    QStringList items;
    for (QAction* a : window->LinkMenu->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({"SHEET", "MAIL"}));
    EXPECT_TRUE(window->ToolLinkBtn->isEnabled());
    EXPECT_EQ(window->ToolLinkBtn->toolTip(), "MAIL|sales@example.com");
    EXPECT_FALSE(window->LargePreviewPanel->pixmap().isNull());

    window->Grid()->setCurrentIndex(window->GridModel()->index(1, 0));
    EXPECT_TRUE(window->LinkMenu->actions().isEmpty());
    EXPECT_FALSE(window->ToolLinkBtn->isEnabled());
    EXPECT_EQ(window->ToolLinkBtn->toolTip(), "");
    EXPECT_TRUE(window->LargePreviewPanel->pixmap().isNull());
    EXPECT_EQ(window->LargePreviewPanel->text(), GetDBLanguageText(263));
}

// The lookup grid on a small table with display fields, a read-only marking column and a Boolean.
class DBDlgWindowGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseEnglishDBTexts();
        Setup.SetDBConnection(Folder.NewDatabase(
            "g.sqlite",
            {"CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, TYPE TEXT(20), DESCR TEXT(40), "
             "OK BOOLEAN, STATE TEXT(10), QTY INTEGER)",
             "INSERT INTO Parts VALUES ('A1', 'T1', 'first', 0, 'Locked', 1), "
             "('A2', 'T2', 'second', 1, 'open', 2)"}));
        Setup.SetTableName("Parts");
        Setup.SetText("ArticleField", "ARTNO");
        Setup.SetText("HomeDir", Folder.Dir.path());
        Setup.SetText("ReadOnlyField", "state");
        Setup.SetDataBaseOn(true);
    }
    void Open()
    {
        Dlg = std::make_unique<TDBDlg>(&Setup);
        ASSERT_TRUE(Dlg->TableOpen());
        Window = DBDlgWindow(Dlg.get());
        Dlg->ShowAllRecords();
        Window->ShownDatasetChanged();
    }
    int Column(const char* AField) { return Window->GridModel()->ColumnOfField(AField); }
    QModelIndex Cell(int ARow, const char* AField)
    {
        return Window->GridModel()->index(ARow, Column(AField));
    }
    bool Editable(int ARow, const char* AField)
    {
        return Window->GridModel()->flags(Cell(ARow, AField)) & Qt::ItemIsEditable;
    }
    // A key press in the grid on the row.
    void KeyOnRow(int ARow)
    {
        Window->Grid()->setCurrentIndex(Cell(ARow, "TYPE"));
        Press(Window->Grid(), Qt::Key_Shift);
    }
    QVariant Stored(const char* AField, const char* AArticle)
    {
        return FirstValue(*Setup.DBConnection(),
                          QString("SELECT %1 FROM Parts WHERE ARTNO = '%2'").arg(AField, AArticle));
    }
    TDBTestFolder Folder;
    TDataBaseSetup Setup;
    std::unique_ptr<TDBDlg> Dlg;
    TDBDlgWindow* Window = nullptr;
};

// Display widths become column widths, and column widths display widths: in characters of the
// dialog's font, 4 pixels of margin. Moving a column moves its display field.
TEST_F(DBDlgWindowGridTest, ColumnWidthsAndOrderGoBackIntoTheDisplayFields)
{
    TDBDisplayList& display = *Setup.DisplayFields();
    display.AddData("TYPE", "Type", 12, taLeftJustify);
    display.AddData("ARTNO", "Article", 8, taLeftJustify);
    display.AddData("GONE", "Gone", 5, taLeftJustify);
    display.AddData("DESCR", "Description", 0, taLeftJustify);
    Open();
    const int zero = Window->fontMetrics().horizontalAdvance(u'0');
    QTableView* grid = Window->Grid();
    EXPECT_EQ(grid->columnWidth(Column("TYPE")), 12 * zero + 4);
    EXPECT_EQ(grid->columnWidth(Column("ARTNO")), 8 * zero + 4);
    EXPECT_EQ(Window->ColumnWidthToFieldDisplayWidth("GONE"), -1);

    // The user widens the article column: every shown field takes its column's width, a field
    // the grid lacks keeps its own.
    grid->setColumnWidth(Column("ARTNO"), 20 * zero + 4 + zero - 1);
    Window->DatabaseGridColumnResized();
    EXPECT_EQ(display.Items(0).Width, 12);
    EXPECT_EQ(display.Items(1).Width, 20);
    EXPECT_EQ(display.Items(2).Width, 5);
    EXPECT_EQ(display.Items(3).Width, (grid->columnWidth(Column("DESCR")) - 4) / zero);
    EXPECT_EQ(Window->GridModel()->Columns()[size_t(Column("ARTNO"))].DisplayWidth, 20);

    // Without a current record nothing is taken.
    ASSERT_FALSE(Dlg->RunSimpleQuery("ARTNO", "none", false, false));
    Window->RecordCountChanged();
    grid->setColumnWidth(Column("ARTNO"), 3 * zero + 4);
    Window->DatabaseGridColumnResized();
    EXPECT_EQ(display.Items(1).Width, 20);

    // Moving a column by its title moves the display field; the list's gap does not count.
    Dlg->ShowAllRecords();
    Window->RecordCountChanged();
    const auto order = [&] {
        QStringList names;
        for (int i = 0; i < display.Count(); ++i)
            names << display.Items(i).Fieldname;
        return names;
    };
    grid->horizontalHeader()->moveSection(0, 1);
    EXPECT_EQ(order(), QStringList({"ARTNO", "TYPE", "GONE", "DESCR"}));
    grid->horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(order(), QStringList({"DESCR", "ARTNO", "TYPE", "GONE"}));
    // The columns follow the list, in the header's own order too.
    EXPECT_EQ(Column("DESCR"), 0);
    EXPECT_EQ(Column("TYPE"), 2);
    EXPECT_EQ(grid->horizontalHeader()->visualIndex(2), 2);
    EXPECT_EQ(grid->columnWidth(Column("ARTNO")), 20 * zero + 4);
}

// The grid is read-only until a key press finds a record the read-only value does not mark;
// what is edited then is in the database at once.
TEST_F(DBDlgWindowGridTest, AKeyPressDecidesWhetherTheRecordIsEditedInTheGrid)
{
    Open();
    EXPECT_EQ(Dlg->ReadOnlyCheckIndex, 4);
    // Without a read-only value nothing becomes editable, and a click on a Boolean cell changes
    // nothing.
    KeyOnRow(1);
    EXPECT_FALSE(Editable(1, "TYPE"));
    emit Window->Grid()->clicked(Cell(1, "OK"));
    EXPECT_TRUE(Stored("OK", "A2").toBool());

    Setup.SetText("ReadOnlyValue", "old; locked");
    KeyOnRow(0);
    EXPECT_FALSE(Editable(0, "TYPE"));
    KeyOnRow(1);
    EXPECT_TRUE(Editable(1, "TYPE"));
    EXPECT_TRUE(Editable(1, "QTY"));
    // A Boolean cell is clicked, not typed into.
    EXPECT_FALSE(Editable(1, "OK"));

    // The cell's editor keeps to the field: its size, numbers in a number field.
    Press(Window->Grid(), Qt::Key_F2);
    auto* editor = Window->Grid()->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->maxLength(), 20);
    editor->setText("T2 new");
    Window->Grid()->itemDelegate()->setModelData(editor, Window->GridModel(), Cell(1, "TYPE"));
    EXPECT_EQ(Stored("TYPE", "A2").toString(), "T2 new");
    EXPECT_EQ(Dlg->ShownDataset()->State(), dsBrowse);
    // An emptied cell stores no value.
    Window->GridModel()->setData(Cell(1, "DESCR"), QString(), Qt::EditRole);
    EXPECT_TRUE(Stored("DESCR", "A2").isNull());

    // A click on a Boolean cell toggles it for a free record, not for a marked one.
    emit Window->Grid()->clicked(Cell(1, "OK"));
    EXPECT_FALSE(Stored("OK", "A2").toBool());
    Window->Grid()->setCurrentIndex(Cell(0, "OK"));
    emit Window->Grid()->clicked(Cell(0, "OK"));
    EXPECT_FALSE(Stored("OK", "A1").toBool());
    EXPECT_FALSE(Editable(0, "TYPE"));
    // Space toggles too.
    Window->Grid()->setCurrentIndex(Cell(1, "OK"));
    Press(Window->Grid(), Qt::Key_Space, " ");
    EXPECT_TRUE(Stored("OK", "A2").toBool());

    // A mapping that cannot modify keeps every record read-only.
    Setup.SetFlag("ReadOnly", true);
    KeyOnRow(1);
    EXPECT_FALSE(Editable(1, "TYPE"));
}

} // namespace
