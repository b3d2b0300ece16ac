/*
 * Runs the symbol substitution dialog through its own widgets, looked up by object name, and
 * checks the functions that read and write its rows in an ini file. Input goes in as clicks, edit
 * signals and focus events, and the outcome is read from the grid cells or from Rows. A modal
 * window holds up the step that opens it, so its answer is queued before the step starts. Expected
 * messages are fetched by number from the same tool texts the dialog uses, which is why the
 * language is set before the first test.
 */
#include "tools/plans/gui/SymbolSubstDlg.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct TToolTexts : ::testing::Environment {
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
    }
};
// The variable is there so that the registration runs during static initialisation, before the
// tests start. googletest owns the environment and deletes it.
const auto* const ToolTexts = ::testing::AddGlobalTestEnvironment(new TToolTexts);

using plan::TFormSymbolSubst;
using plan::TSubstRow;

// Answers the next modal window the step opens: a message box is closed with OK and its text
// kept, an input box gets AAnswer.
template <class F> QString AnsweredDuring(F&& AStep, const QString& AAnswer = QString())
{
    // Shared with the queued function, which may run only after the step has returned.
    auto shown = std::make_shared<QString>();
    // Queued before the step because the step blocks in the modal window's event loop, and that
    // loop fires the timer. One timer answers one window.
    QTimer::singleShot(0, [shown, AAnswer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            *shown = box->text();
            box->done(QMessageBox::Ok);
        } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            input->setTextValue(AAnswer);
            input->accept();
        }
    });
    AStep();
    // When the step opened no window the timer is still waiting. It fires here, finds no box to
    // answer and so cannot hit the window of a later step.
    QCoreApplication::processEvents();
    return *shown;
}

void Screenshot(QWidget& AWidget, const char* AName)
{
    // Pictures are saved only when the variable names a folder; the result of a test does not
    // depend on them.
    const QString folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        AWidget.grab().save(QDir(folder).filePath(QString::fromLatin1(AName) + ".png"));
}

class SymbolSubstDialog : public ::testing::Test {
protected:
    TFormSymbolSubst Form;
    QTableWidget* Grid() { return Form.findChild<QTableWidget*>("GridSubst"); }
    QLineEdit* Edit(const char* AName) { return Form.findChild<QLineEdit*>(AName); }
    // As the user types: the text, then the signal.
    void Type(const char* AEdit, const QString& AText)
    {
        // setText does not emit textEdited, which Qt keeps for changes made by the user, so the
        // signal is sent by hand.
        Edit(AEdit)->setText(AText);
        emit Edit(AEdit)->textEdited(AText);
    }
    void Click(const char* AButton) { Form.findChild<QPushButton*>(AButton)->click(); }
    QString Cell(int r, int c)
    {
        // A cell without an item reads as empty text, the same as an item with no text.
        return Grid()->item(r, c) ? Grid()->item(r, c)->text() : QString();
    }
};

TEST_F(SymbolSubstDialog, SelectUpperCasesIntoANewRowAndTypingWritesTheSelectedRow)
{
    EXPECT_FALSE(Edit("EditPrefix")->isEnabled());
    AnsweredDuring([this] { Click("BtnSelect"); }, QStringLiteral("relay_sub"));
    // The empty grid's first row is reused.
    ASSERT_EQ(Grid()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "RELAY_SUB");
    EXPECT_TRUE(Edit("EditPrefix")->isEnabled());
    Type("EditPrefix", QStringLiteral("K,Q"));
    EXPECT_EQ(Cell(0, 1), "K,Q");

    AnsweredDuring([this] { Click("BtnSelect"); }, QStringLiteral("coil"));
    ASSERT_EQ(Grid()->rowCount(), 2);
    // The new row becomes the current one, so the edits show its empty fields and no longer the
    // K,Q of row 0.
    EXPECT_EQ(Grid()->currentRow(), 1);
    EXPECT_EQ(Edit("EditPrefix")->text(), "");
    Type("EditFilename", QStringLiteral("RELAY"));
    EXPECT_EQ(Cell(1, 2), "RELAY");
    // An empty answer adds nothing.
    AnsweredDuring([this] { Click("BtnSelect"); }, QString());
    EXPECT_EQ(Grid()->rowCount(), 2);
    Form.show();
    Screenshot(Form, "plans_symbol_subst");
}

TEST_F(SymbolSubstDialog, RemoveMovesRowsUpAndEmptiesTheLastEntry)
{
    Form.SetRows({{"A", "K", ""}, {"B", "Q", ""}, {"C", "", "X"}});
    Grid()->selectRow(0);
    Click("BtnRemove");
    ASSERT_EQ(Grid()->rowCount(), 2);
    EXPECT_EQ(Cell(0, 0), "B");
    EXPECT_EQ(Cell(1, 0), "C");
    Click("BtnRemove");
    Click("BtnRemove");
    // Three rows and three clicks: the grid still keeps one row, now blank, and Rows leaves that
    // row out.
    EXPECT_EQ(Grid()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "");
    EXPECT_TRUE(Form.Rows().empty());
    EXPECT_FALSE(Edit("EditFilename")->isEnabled());
}

TEST_F(SymbolSubstDialog, DuplicatesAndEmptyRowsKeepItOpen)
{
    struct Case {
        std::vector<TSubstRow> Rows;
        int Text;
        const char* Item;
    };
    // Q stands in the prefixes of both rows and RELAY in the file names of both, so each is named
    // in its message. In the last case row B has neither prefix nor file name, and that message
    // names no item.
    const Case Cases[] = {
        {{{"A", "K,Q", ""}, {"B", "M,Q", ""}}, 51075, "Q"},
        {{{"A", "", "RELAY"}, {"B", "", "COIL,RELAY"}}, 51074, "RELAY"},
        {{{"A", "K", ""}, {"B", "", ""}}, 51073, nullptr},
    };
    for (const Case& C : Cases) {
        TFormSymbolSubst F;
        F.SetRows(C.Rows);
        // open returns at once, unlike exec, so the test itself can click OK and then look at the
        // dialog.
        F.open();
        const QString Shown = AnsweredDuring([&F] { F.findChild<QPushButton*>("BtnOk")->click(); });
        const QString Expected = C.Item
                                     ? Format(GetToolString(C.Text), {QString::fromLatin1(C.Item)})
                                     : GetToolString(C.Text);
        EXPECT_EQ(Shown, Expected);
        EXPECT_TRUE(F.isVisible()) << Expected.toStdString();
        // For the incomplete row the selection moves to it, here row 1.
        if (!C.Item) {
            EXPECT_EQ(F.findChild<QTableWidget*>("GridSubst")->currentRow(), 1);
        }
    }
    // Distinct codes close.
    Form.SetRows({{"A", "K", ""}, {"B", "KA", "K"}});
    Form.open();
    EXPECT_EQ(AnsweredDuring([this] { Click("BtnOk"); }), "");
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), QDialog::Accepted);
}

TEST_F(SymbolSubstDialog, LeavingTheFileNamesDropsFolderAndExtension)
{
    Form.SetRows({{"A", "", ""}});
    Type("EditFilename", QStringLiteral("/sym/Relay.sym,coil"));
    // The event is sent straight to the edit, so the window need not be shown or have the focus.
    QFocusEvent Leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Edit("EditFilename"), &Leave);
    // Each item of the comma list is cut on its own: /sym/Relay.sym becomes Relay, and coil stays
    // as it is. Upper and lower case are kept.
    EXPECT_EQ(Cell(0, 2), "Relay,coil");
    EXPECT_EQ(Edit("EditFilename")->text(), "Relay,coil");
}

class SubstitutionFile : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    // Built from Dir, so it has to be declared after it.
    QString File = Dir.filePath("Subst.ini");
    void Write(const QString& AText)
    {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AText.toUtf8());
    }
};

TEST_F(SubstitutionFile, ReadHidesDisabledAndSavingJoinsRowsOfOneSymbol)
{
    // The items mix upper and lower case and use both = and : before the value; all of these forms
    // must be read.
    Write("[SymbolSubstitutions]\n"
          "SUB1.SYM=prefix:\"K\",Filename:\"RELAY\",DISABLED=NO\n"
          "OFF.SYM=Prefix:\"Q\",disabled:yes\n"
          "SUB2.SYM=Filename:\"A\"\"B\"\n");
    const std::vector<TSubstRow> Rows = plan::ReadSubstRows(File);
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_EQ(Rows[0], (TSubstRow{"SUB1.SYM", "K", "RELAY"}));
    // A name holding a quote stays one item through the grid's comma text.
    EXPECT_EQ(Rows[1].Filenames, "\"A\"\"B\"");

    // SUB1.SYM comes twice. Its prefixes K and Q,M become three Prefix items in row order,
    // followed by the file names of both rows.
    plan::WriteSubstRows(File, {{"SUB1.SYM", "K", "RELAY"},
                                {"SUB2.SYM", "", Rows[1].Filenames},
                                {"SUB1.SYM", "Q,M", "COIL"}});
    TMemIniFile Ini(File);
    EXPECT_EQ(Ini.ReadString("SymbolSubstitutions", "SUB1.SYM", ""),
              "Prefix:\"K\",Prefix:\"Q\",Prefix:\"M\",Filename:\"RELAY\",Filename:\"COIL\","
              "DISABLED=NO");
    EXPECT_EQ(Ini.ReadString("SymbolSubstitutions", "SUB2.SYM", ""),
              "Filename:\"A\"\"B\",DISABLED=NO");
    // The disabled entry was not among the rows given, and writing them leaves no key for it; the
    // default gone comes back.
    EXPECT_EQ(Ini.ReadString("SymbolSubstitutions", "OFF.SYM", "gone"), "gone");
}

TEST_F(SubstitutionFile, EditingRunsTheDialogAndAMissingFileIsNamed)
{
    Write("[SymbolSubstitutions]\nSUB1.SYM=Prefix:\"K\",DISABLED=NO\n");
    QTimer::singleShot(0, [] {
        auto* F = qobject_cast<TFormSymbolSubst*>(QApplication::activeModalWidget());
        ASSERT_NE(F, nullptr);
        // Only the signal is sent and the edit keeps its old text, so K,Y reaches the row as the
        // signal's argument.
        emit F->findChild<QLineEdit*>("EditPrefix")->textEdited(QStringLiteral("K,Y"));
        F->findChild<QPushButton*>("BtnOk")->click();
    });
    EXPECT_TRUE(plan::EditSymbolSubstitutions(File));
    EXPECT_EQ(plan::ReadSubstRows(File).at(0), (TSubstRow{"SUB1.SYM", "K,Y", ""}));

    const QString Missing = Dir.filePath("none.ini");
    try {
        plan::EditSymbolSubstitutions(Missing);
        ADD_FAILURE() << "no error";
    } catch (const ETools& E) {
        EXPECT_EQ(E.Message(), Format(GetToolString(51069), {Missing}));
    }
}

} // namespace
