// A widget host of Hollin.so: the library loaded by file name, the host's calling order, and the
// library's own windows shown modally and answered from inside their loops. With
// MRL_SCREENSHOT_DIR set (scripts/dblib_screenshots.sh, under Xvfb) each window is saved there.

#include "database/library/HollinExports.h"
#include "database/library/core/tests/DBTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// The pointer leads into the string's own zero-terminated buffer, so it holds only while S lives
// unchanged. In W(QString("E")) the temporary lasts until the end of the whole call expression,
// which is long enough for an argument but not for a pointer kept afterwards.
const char16_t* W(const QString& S)
{
    return reinterpret_cast<const char16_t*>(S.utf16());
}

// Owns the text a library function hands back through a char16_t** argument. The buffer is
// released with free, so it has to come from malloc or its relatives, and an object must not be
// copied, as both copies would free the same pointer.
struct TOutText {
    char16_t* Value = nullptr;
    ~TOutText() { std::free(Value); }
    // A null result gets a text of its own, so a test that expects "" fails when no text was set
    // at all.
    QString Text() const { return Value ? QString::fromUtf16(Value) : QString("<null>"); }
};

void Screenshot(QWidget* AWindow, const QString& AName)
{
    const QString folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    AWindow->grab().save(QDir(folder).filePath(AName + ".png"));
}

// Runs AStep once AReady holds, checking as events arrive.
void When(std::function<bool()> AReady, std::function<void()> AStep)
{
    // The timer lives on the heap because it outlasts this call: it ticks only once an event loop
    // runs, usually the one of a modal window opened later.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, AReady, AStep] {
        if (!AReady())
            return;
        // Stopped before AStep runs, since AStep may open another modal window whose loop would
        // let the timer fire again and repeat the step. Deletion is deferred because this lambda,
        // with the AStep it holds, belongs to the timer's connection and is still running.
        poll->stop();
        poll->deleteLater();
        AStep();
    });
    poll->start();
}

// Runs AStep inside the next modal window's loop, once that window named AName is up.
void WhenShown(const QString& AName, std::function<void(QWidget*)> AStep)
{
    // Has to be called before the call that opens the window, as that one returns only after the
    // window has closed. Other modal windows that are up meanwhile are passed over by the name
    // check.
    When(
        [AName] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->objectName() == AName && modal->isVisible();
        },
        [AStep] { AStep(QApplication::activeModalWidget()); });
}

// A failed assertion here leaves only this helper, not the calling step or the test.
void Click(QWidget* AWindow, const char* AButton)
{
    auto* button = AWindow->findChild<QAbstractButton*>(AButton);
    ASSERT_TRUE(button) << AButton;
    ASSERT_TRUE(button->isEnabled()) << AButton;
    // The click is handled before this returns. If it opens a modal window, that window's whole
    // loop runs inside this line, so the step answering it must be registered earlier.
    button->click();
}

class HollinGuiHost : public ::testing::Test {
protected:
    // F is the plain function type, such as void(int32_t). dlsym yields just an address, so
    // nothing checks F against the export: a wrong parameter width or result type still compiles.
    template <class F> F* Bind(const char* AName)
    {
        auto* f = reinterpret_cast<F*>(dlsym(Handle, AName));
        EXPECT_NE(f, nullptr) << AName;
        return f;
    }
    void SetUp() override
    {
        // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. RTLD_LOCAL
        // keeps the library's symbols out of the global scope, so the tests reach them through
        // Bind.
        Handle = dlopen(HOLLIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(Handle, nullptr) << dlerror();
        // Two article numbers begin with "K1" and one does not, which the lookup test relies on:
        // typing K1 must leave two rows.
        auto conn = Folder.NewDatabase(
            "parts.sqlite",
            {"CREATE TABLE Parts (ARTNO TEXT(12) PRIMARY KEY, TYP TEXT(30), APPROVED BOOLEAN, "
             "DATASHEET TEXT(60), DESCR TEXT, MAKER TEXT(20), MENULINK TEXT(10), PIC TEXT(200))",
             QString("INSERT INTO Parts VALUES ('K1-100', 'Contactor 3P', 1, 'www.example.com', "
                     "'Main', 'Maker A', '0101', '%1')")
                 .arg(Folder.File("k1.png")),
             "INSERT INTO Parts VALUES ('K1-101', 'Contactor 4P', 0, NULL, 'Spare', 'Maker B', "
             "'0101', NULL)",
             "INSERT INTO Parts VALUES ('Q1', 'Breaker', 1, NULL, NULL, 'Maker A', '02', NULL)",
             "CREATE TABLE Menu (MENUINDEX TEXT(20), MENULINK TEXT(10), MENUTEXT TEXT(40))",
             "INSERT INTO Menu VALUES ('01', '01', 'Contactors'), ('0101', '0101', 'Three "
             "phase'), ('02', '02', 'Breakers')"});
        conn->Close();
        // A preview picture and the menu link of the table.
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 200));
        ASSERT_TRUE(picture.save(Folder.File("k1.png")));
        // The file name joins the database's base name, parts, with the table name, Parts. Its
        // content ties the MENULINK field to the table Menu.
        QFile link(Folder.File("parts_Parts.IDB"));
        ASSERT_TRUE(link.open(QIODevice::WriteOnly));
        link.write("[MenuLink]\nFile=parts.sqlite\nLink=MENULINK\nDBTable=Menu\n");
        link.close();
        QFile ini(Folder.File("KvnCad.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The tests compare against these settings: DBTable gives the expected table name "Parts"
        // and TypeField the assigned field "TYP". DatabaseFile carries no folder; that reaches the
        // library through the calls below.
        ini.write("[Database]\nDatabaseOn=Yes\nDatabaseFile=parts.sqlite\nDBTable=Parts\n"
                  "ArticleField=ARTNO\nTypeField=TYP\nDescriptionField=DESCR\n"
                  "FabrikatField=MAKER\nMenuShowFabricate=1\nMenuShowAll=1\nPreviewField=PIC\n"
                  "PreviewShow=1\n");
        ini.close();
        const QString dir = Folder.Dir.path(), file = Folder.File("KvnCad.INI");
        // The main program's order.
        Bind<void(intptr_t)>("SetDBApplication")(0);
        Bind<void(intptr_t)>("SetDBResourceInstance")(0);
        Bind<void(const char16_t*, const char16_t*)>("szSetDBSysHomeDir")(W(dir), W(dir));
        Bind<void(int32_t)>("SetDBProgramType")(1);
        Bind<void(int16_t)>("SetDBReadOnly")(0);
        Bind<void(const char16_t*)>("szSetHollinrary")(W(dir));
        Bind<void(const char16_t*)>("szSetAppIniFileSection")(W(QString("E")));
        // Success is -1 here and in the next call, not 1, so comparing with 1 would fail.
        ASSERT_EQ(Bind<int16_t(const char16_t*)>("szLoadDbSetupFromIniFIle")(W(file)), -1);
        ASSERT_EQ(Bind<int16_t(int16_t)>("SetDatabaseOn")(1), -1);
    }
    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp. With a null handle dlsym would search
        // the program's global scope instead of the library.
        if (!Handle)
            return;
        // The library must close down while its code is still mapped; after dlclose the function
        // pointers from Bind are dead.
        Bind<void()>("CloseDBDll")();
        dlclose(Handle);
    }
    QString FieldValue(const char* AField)
    {
        TOutText out;
        Bind<void(char16_t**, const char16_t*)>("GetDBFieldValue")(&out.Value, W(QString(AField)));
        return out.Text();
    }
    TDBTestFolder Folder;
    void* Handle = nullptr;
};

TEST_F(HollinGuiHost, LookupChoosesARecordOrCancels)
{
    WhenShown("DBDlg", [](QWidget* ADialog) { Click(ADialog, "CancelBtn"); });
    EXPECT_EQ(Bind<uint8_t(int16_t)>("GetdataBasedata")(0), 0);

    // Only the low byte is the flag: 0x100 is false, as it was above.
    WhenShown("DBDlg", [](QWidget* ADialog) {
        // Typing an article searches after the dialog's timer.
        auto* edit = ADialog->findChild<QLineEdit*>("ArticleEdit");
        ASSERT_TRUE(edit);
        edit->setFocus();
        for (QChar c : QString("K1")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c);
            QApplication::sendEvent(edit, &press);
        }
        auto* grid = ADialog->findChild<QTableView*>();
        ASSERT_TRUE(grid);
        // The rows are polled because the search starts later, from a timer. Two rows mean K1-100
        // and K1-101 are listed and Q1 is filtered out.
        When([grid] { return grid->model()->rowCount() == 2; },
             [ADialog, grid] {
                 Screenshot(ADialog, "dblib_lookup");
                 // Row 1 is the second match, K1-101, so the article checked below cannot come
                 // from simply taking the first row.
                 grid->setCurrentIndex(grid->model()->index(1, 0));
                 Click(ADialog, "OkBtn");
             });
    });
    ASSERT_EQ(Bind<uint8_t(int16_t)>("GetdataBasedata")(0x100), 1);
    TOutText article;
    Bind<void(char16_t**)>("GetArticleVal")(&article.Value);
    EXPECT_EQ(article.Text(), "K1-101");
}

void Key(QWidget* AWidget, int AKey, Qt::KeyboardModifiers AModifiers, const QString& AText = {})
{
    // Only the press is sent, with no release. sendEvent delivers it at once, so a window opened
    // by the key runs its loop inside this call.
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(AWidget, &press);
}

TEST_F(HollinGuiHost, RecordEditorEditsAndViews)
{
    // Makes K1-100 the current record, the one the editor shows and FieldValue reads afterwards.
    Bind<int32_t(const char16_t*)>("FindDBArticle")(W(QString("K1-100")));
    QString title;
    bool asked = false;
    // Locals can be captured by reference because EditRecord does not return before the dialog has
    // closed.
    WhenShown("DBEditDialog", [&](QWidget* ADialog) {
        title = ADialog->windowTitle();
        auto* type = ADialog->findChild<QLineEdit*>("FieldEdit1");
        ASSERT_TRUE(type);
        type->setFocus();
        // Ctrl+Space shows the field's values.
        Key(type, Qt::Key_Space, Qt::ControlModifier);
        When(
            [ADialog] {
                // Looked up anew at each tick, so it does not matter whether the list exists
                // before the key is pressed.
                auto* l = ADialog->findChild<QWidget*>("ValuelistBox");
                return l && l->isVisible();
            },
            [&, ADialog, type] {
                Screenshot(ADialog, "dblib_record_editor");
                Key(type, Qt::Key_Escape, Qt::NoModifier);
                // Ctrl+R: find and replace.
                WhenShown("DBFindDialog", [&, ADialog, type](QWidget* AFind) {
                    Screenshot(AFind, "dblib_find_replace");
                    // No label shows a hot key's "&": each has the box its key leads to.
                    for (QLabel* Label : AFind->findChildren<QLabel*>()) {
                        // "&&" stands for a literal ampersand and is taken out first. "A && B"
                        // then passes without a buddy, while "&Find" still contains "&" and needs
                        // one.
                        if (Label->text().remove(QStringLiteral("&&")).contains(u'&')) {
                            EXPECT_NE(Label->buddy(), nullptr) << Label->text().toStdString();
                        }
                    }
                    Click(AFind, "CloseBtn");
                    // A typed change asks before closing; the second answer drops it.
                    QTimer::singleShot(0, ADialog, [&, ADialog, type] {
                        Key(type, Qt::Key_X, Qt::NoModifier, "x");
                        // Registered before the close click, which stays inside the message's loop
                        // until Button2 is pressed.
                        WhenShown("MessageDialog", [&](QWidget* AMessage) {
                            asked = true;
                            Screenshot(AMessage, "dblib_message");
                            Click(AMessage, "Button2");
                        });
                        Click(ADialog, "CloseBtn");
                    });
                });
                Key(type, Qt::Key_R, Qt::ControlModifier);
            });
    });
    Bind<void()>("EditRecord")();
    EXPECT_EQ(title, "Edit records");
    EXPECT_TRUE(asked);
    // The second button cancelled the change.
    EXPECT_EQ(FieldValue("TYP"), "Contactor 3P");
    // Viewing uses the same window name as editing, so the title is what tells the two modes
    // apart.
    WhenShown("DBEditDialog", [&title](QWidget* ADialog) {
        title = ADialog->windowTitle();
        Click(ADialog, "CloseBtn");
    });
    Bind<void()>("ViewRecord")();
    EXPECT_EQ(title, "View records");
}

TEST_F(HollinGuiHost, SetUpDialogCancelChangesNothing)
{
    QStringList pages;
    WhenShown("DBsetupDialog", [&pages](QWidget* ADialog) {
        auto* tabs = ADialog->findChild<QTabWidget*>("PageControl");
        ASSERT_TRUE(tabs);
        for (const char* name : {"Fieldpage", "Datapage", "Menupage", "LinkPage"}) {
            QWidget* page = tabs->findChild<QWidget*>(name);
            ASSERT_TRUE(page) << name;
            tabs->setCurrentWidget(page);
            // The title is read through the current index, so a page that failed to become current
            // would repeat the previous title and break the list compared below.
            pages << tabs->tabText(tabs->currentIndex());
            Screenshot(ADialog, QString("dblib_setup_%1").arg(QString(name).toLower()));
        }
        Click(ADialog, "CancelBtn");
    });
    EXPECT_EQ(Bind<int16_t()>("RunDBSetupDialog")(), 0);
    EXPECT_EQ(pages, QStringList({"Display fields", "Data fields", "Menu", "Links"}));
    TOutText type;
    // Still the TypeField value of the INI file, which shows the cancelled dialog left the
    // assignment alone.
    Bind<void(char16_t**, int32_t)>("GetDBAssignedFieldName")(&type.Value, 2);
    EXPECT_EQ(type.Text(), "TYP");
}

TEST_F(HollinGuiHost, WizardCancelAndMenuLinks)
{
    WhenShown("OpenDBDialog", [](QWidget* ADialog) {
        Screenshot(ADialog, "dblib_open_database");
        Click(ADialog, "CancelBtn");
    });
    EXPECT_EQ(Bind<int16_t(int16_t, int16_t)>("RunOpenDatabaseWizard")(0, 1), 0);
    TOutText table;
    Bind<void(char16_t**)>("GetDBTableName")(&table.Value);
    EXPECT_EQ(table.Text(), "Parts");

    // Cancelling the browser gives the text back; choosing a point gives its code and text.
    WhenShown("DBMenuBrowser", [](QWidget* ABrowser) { Click(ABrowser, "CancelBtn"); });
    TOutText link;
    // "0102" is no entry of the Menu table, so getting it back shows that cancelling returns the
    // given text as it is, without a lookup.
    Bind<void(char16_t**, const char16_t*, int16_t)>("SelectDBMenuLink")(&link.Value,
                                                                         W(QString("0102")), 1);
    EXPECT_EQ(link.Text(), "0102");
    WhenShown("DBMenuBrowser", [](QWidget* ABrowser) {
        auto* tree = ABrowser->findChild<QTreeWidget*>();
        ASSERT_TRUE(tree);
        // The search is recursive because the item may sit below another one, as code 0101 does
        // under 01.
        const QList<QTreeWidgetItem*> found =
            tree->findItems("Three phase", Qt::MatchRecursive | Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        tree->setCurrentItem(found[0]);
        Screenshot(ABrowser, "dblib_menu_browser");
        Click(ABrowser, "OKBtn");
    });
    // Starts from "02", so the answer "0101=Three phase" can only come from the item chosen in the
    // tree.
    Bind<void(char16_t**, const char16_t*, int16_t)>("SelectDBMenuLink")(&link.Value,
                                                                         W(QString("02")), 1);
    EXPECT_EQ(link.Text(), "0101=Three phase");
    TOutText text;
    Bind<void(char16_t**, const char16_t*)>("GetDBMenuLinkText")(&text.Value, W(QString("02")));
    EXPECT_EQ(text.Text(), "Breakers");
    // No menu entry has the code 03: the answer is an empty text, not a null pointer, which would
    // read "<null>".
    Bind<void(char16_t**, const char16_t*)>("GetDBMenuLinkText")(&text.Value, W(QString("03")));
    EXPECT_EQ(text.Text(), "");
}

} // namespace
