/*
 * Runs the data field dialog on hand-made fields and checks both what its controls show and what
 * ends up in the fields. A test adds fields, then Show loads them into the link, scripts the
 * answer that hands the open form to the test's callback, and writes the link back when the dialog
 * was confirmed. Link and field list outlive a single Show, so a test can open the dialog several
 * times in a row. The program type is global state: it is set for the tests and restored
 * afterwards.
 */
#include "lists/gui/DataFieldDialog.h"

#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "links/TextLink.h"
#include "lists/gui/DataFieldOptions.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/library/tests/LibraryTestSupport.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class DataFieldDialogTest : public testing::Test {
protected:
    // The old type is taken in the initializer list, before the body sets 2, so that the
    // destructor can put it back.
    DataFieldDialogTest() : OldType(ProgramType())
    {
        SetProgramType(2);
        // Client1 and Client2 end with a digit, Customer does not; LinkFieldsAndRanges counts on
        // this when it expects three entries in the project box.
        Drawing = doctest::NewDrawing({"Customer", "Client1", "Client2"}, {"Drawn", "Sheet1"});
    }
    ~DataFieldDialogTest() override { SetProgramType(OldType); }

    // The returned pointer lets a test read the field after Show has written it back. A test that
    // replaces Fields has to take a new pointer from here.
    TDataField* AddField(Integer ADataNo, const String& AText, Byte AOptions = 0,
                         const String& APreText = String())
    {
        auto* F = new TDataField(AText, 0, 25, 0, to_LB, 0, T3DLongPoint{});
        F->SetDataNo(ADataNo);
        F->SetOptions(AOptions);
        F->SetPreText(APreText);
        Fields->InsertText(F);
        return F;
    }

    // Shows the dialog on the fields' link; AUse acts on the open form, closed with AResult.
    bool Show(const std::function<void(TDataFieldDlg&)>& AUse, int AResult = 1,
              bool APlacing = false)
    {
        Link.SetCompareData(false);
        Link.GetDataFields(Fields.get());
        // Queued before the dialog is opened, since the form is answered while the call below is
        // still running. A result of 1 confirms, 2 cancels.
        Answerer.Then(TDialogKind::Form, AResult, [&](TDialogRequest& R) {
            ASSERT_EQ(R.FormClass, QStringLiteral("TDataFieldDlg"));
            auto* F = qobject_cast<TDataFieldDlg*>(R.Form);
            // A failed ASSERT leaves only this lambda: AUse is not run on a null form, while Show
            // itself goes on.
            ASSERT_NE(F, nullptr);
            AUse(*F);
        });
        const bool Ok =
            ShowDataFieldDialog(nullptr, APlacing, Drawing.get(), &Link, nullptr, false);
        // An answer still pending would mean that no form came up and that the expectations in
        // AUse were never run.
        EXPECT_EQ(Answerer.Pending(), 0);
        // After a cancel nothing is written back, so the fields keep what they had.
        if (Ok)
            Link.SetDataFields(Fields.get());
        return Ok;
    }

    static void Choose(TDataFieldDlg& F, int ACategory, Integer ADataNo)
    {
        F.RadioBtns[size_t(ACategory)]->click();
        QComboBox* B = F.DataBoxes[size_t(ACategory)];
        const int At = B->findData(ADataNo, Qt::UserRole);
        // findData gives -1 for a number that is not listed; the ASSERT leaves Choose before such
        // an index is set.
        ASSERT_GE(At, 0) << ADataNo;
        B->setCurrentIndex(At);
        // QComboBox emits activated for a choice made by the user but not for setCurrentIndex, so
        // the signal is sent by hand.
        emit B->activated(At);
    }

    static void Press(QWidget* AControl)
    {
        QMouseEvent E(QEvent::MouseButtonPress, QPointF(2, 2), AControl->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(AControl, &E);
    }

    int OldType;
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> Drawing;
    // Replaced by a new list where a test starts over; the next Show loads the link from it.
    std::unique_ptr<TDataFields> Fields = std::make_unique<TDataFields>();
    TDataFieldLink Link{nullptr};
};

// Confirming a dialog that shows mixed values must not level them: number, name, options and
// pre-text of both fields are compared with what they were before.
TEST_F(DataFieldDialogTest, FieldsOfDifferentNumbersKeepNumberNameAndOptions)
{
    TDataField* A = AddField(61, "Name", 1, "A: ");
    TDataField* B = AddField(22, "Page number", 8, "B: ");
    EXPECT_TRUE(Show([](TDataFieldDlg& F) {
        // With the numbers 61 and 22 there is no common choice, which the form reports as category
        // -1 and data number 0.
        EXPECT_EQ(F.CheckedCategory(), -1);
        EXPECT_EQ(F.ChosenDataNo(), 0);
        EXPECT_FALSE(IsBoxEnabled(F.PreTextLabel)) << "pre-texts differ";
        EXPECT_FALSE(F.OptionsPanel->OptionsValid());
        EXPECT_TRUE(IsCheckGrey(F.NextDataBox) == false); // both fields agree
    }));
    EXPECT_EQ(A->DataNo(), 61);
    EXPECT_EQ(B->DataNo(), 22);
    EXPECT_EQ(A->TheText(), QStringLiteral("Name"));
    EXPECT_EQ(B->TheText(), QStringLiteral("Page number"));
    EXPECT_EQ(int(A->Options()), 1);
    EXPECT_EQ(int(B->Options()), 8);
    EXPECT_EQ(A->PreStr(), QStringLiteral("A: "));
    EXPECT_EQ(B->PreStr(), QStringLiteral("B: "));

    // A gray pre-text is written once the user touched its box.
    EXPECT_TRUE(Show([](TDataFieldDlg& F) {
        // The press enables the label that the first round found disabled, and the new text then
        // goes into both fields. The numbers stay different, so touching one property does not
        // write the others.
        Press(F.PreTextBox);
        EXPECT_TRUE(IsBoxEnabled(F.PreTextLabel));
        F.PreTextBox->setText("Both: ");
    }));
    EXPECT_EQ(A->PreStr(), QStringLiteral("Both: "));
    EXPECT_EQ(B->PreStr(), QStringLiteral("Both: "));
    EXPECT_EQ(A->DataNo(), 61);
}

TEST_F(DataFieldDialogTest, WidthsAndFillCharactersAsTyped)
{
    struct TCase {
        const char* Width;
        const char* Fill;
        int ExpectWidth;
        QChar ExpectFill;
    };
    // Each case starts from width 12. "300" and "wide" are not taken and leave 12, "255" and an
    // empty box both give 0, and 40 is taken as typed. An empty fill box gives a blank.
    const TCase Cases[] = {{"300", "-", 12, u'-'},
                           {"wide", "", 12, u' '},
                           {"255", "*", 0, u'*'},
                           {"", "0", 0, u'0'},
                           {"40", "", 40, u' '}};
    for (const TCase& C : Cases) {
        // A new list for each case, otherwise the field of the case before would be shown together
        // with this one.
        Fields = std::make_unique<TDataFields>();
        TDataField* D = AddField(61, "Name");
        D->SetFieldWidth(12);
        // No case expects 'x', so a fill character that was not written back is noticed.
        D->SetFillChar(u'x');
        ASSERT_TRUE(Show([&](TDataFieldDlg& F) {
            EXPECT_EQ(F.FieldWidthBox->text(), QStringLiteral("12"));
            F.FieldWidthBox->setText(QLatin1String(C.Width));
            F.FillCharBox->setText(QLatin1String(C.Fill));
        })) << C.Width;
        EXPECT_EQ(int(D->FieldWidth()), C.ExpectWidth) << C.Width;
        EXPECT_EQ(D->FillCh(), C.ExpectFill) << C.Width;
    }
}

TEST_F(DataFieldDialogTest, ChoosingAnEntryResetsTheOptions)
{
    TDataField* D = AddField(61, "Name", 1 | 2);
    EXPECT_TRUE(Show([](TDataFieldDlg& F) {
        EXPECT_EQ(F.CheckedCategory(), int(TDataFieldDlg::cPart));
        EXPECT_EQ(F.ChosenDataNo(), 61);
        EXPECT_TRUE(F.OptionsPanel->Option1Chk->isChecked());
        EXPECT_TRUE(F.OptionsPanel->Option2Chk->isChecked());
        // Number 62 does not show the first option box. Going back to 61 shows it again but
        // unchecked, so the options 1 + 2 the field came with are not remembered.
        Choose(F, TDataFieldDlg::cPart, 62);
        EXPECT_TRUE(F.OptionsPanel->Option1Chk->isHidden());
        Choose(F, TDataFieldDlg::cPart, 61);
        EXPECT_FALSE(F.OptionsPanel->Option1Chk->isChecked());
        EXPECT_FALSE(F.OptionsPanel->Option2Chk->isChecked());
    }));
    EXPECT_EQ(D->DataNo(), 61);
    EXPECT_EQ(int(D->Options()), 0);

    // Cancel leaves the field as it was.
    D->SetOptions(4);
    EXPECT_FALSE(Show([](TDataFieldDlg& F) { Choose(F, TDataFieldDlg::cSystem, 2); }, 2));
    EXPECT_EQ(D->DataNo(), 61);
    EXPECT_EQ(int(D->Options()), 4);
}

TEST_F(DataFieldDialogTest, CopyButtonTakesTheCaptionOfTheChosenNumber)
{
    AddField(61, "Name");
    EXPECT_TRUE(Show([](TDataFieldDlg& F) {
        F.CopyBtn->click();
        // The caption is the part of the language text before its first '|', followed by a colon
        // and a blank: "a|b" would give "a: ".
        EXPECT_EQ(F.PreTextBox->text(), GetLanguageText(312).section(u'|', 0, 0) + ": ");
        EXPECT_TRUE(F.ShowTextOnDataBox->isVisibleTo(&F));
    }));
    Fields = std::make_unique<TDataFields>();
    AddField(61, "Name");
    AddField(62, "Type");
    EXPECT_TRUE(Show([](TDataFieldDlg& F) {
        // Fields with the numbers 61 and 62 have no common number, so there is no caption to copy
        // and the typed text has to stay.
        ASSERT_EQ(F.ChosenDataNo(), 0);
        F.PreTextBox->setText("kept");
        F.CopyBtn->click();
        EXPECT_EQ(F.PreTextBox->text(), QStringLiteral("kept"));
    }));
}

TEST_F(DataFieldDialogTest, LinkFieldsAndRanges)
{
    // The dialog splits this pre-text: "Client: " goes into the text box and the marker selects an
    // entry of the link box. On confirming, both are joined again.
    TDataField* D = AddField(18, "Indexed name", 0, "Client: %[F:Client(n)]");
    EXPECT_TRUE(Show([](TDataFieldDlg& F) {
        // isVisibleTo asks whether the control would be seen once the form is, so the answer does
        // not depend on the form being on the screen.
        ASSERT_TRUE(F.ProjectLinkFieldBox->isVisibleTo(&F));
        EXPECT_FALSE(F.PageLinkFieldBox->isVisibleTo(&F));
        // "**None**", then only the names ending with a digit.
        ASSERT_EQ(F.ProjectLinkFieldBox->count(), 3);
        EXPECT_EQ(F.ProjectLinkFieldBox->currentText(), QStringLiteral("Client1"));
        EXPECT_EQ(F.PreTextBox->text(), QStringLiteral("Client: "));
        // Index 2 is Client2. The marker holds "(n)" in place of the digit, so the pre-text comes
        // out the same as for Client1.
        F.ProjectLinkFieldBox->setCurrentIndex(2);
    }));
    EXPECT_EQ(D->PreStr(), QStringLiteral("Client: %[F:Client(n)]"));

    Fields = std::make_unique<TDataFields>();
    D = AddField(14, "Reference designations", 0, "%[R:=A1]");
    EXPECT_TRUE(Show([](TDataFieldDlg& F) {
        EXPECT_TRUE(F.RangeBox->isVisibleTo(&F));
        EXPECT_EQ(F.RangeBox->text(), QStringLiteral("=A1"));
        EXPECT_TRUE(F.FieldWidthBox->isHidden());
        EXPECT_TRUE(F.NextDataBox->isHidden());
        // The range box holds just the part between "%[R:" and "]", and the marker is put around
        // it again when the field is written.
        F.RangeBox->setText("=A2");
    }));
    EXPECT_EQ(D->PreStr(), QStringLiteral("%[R:=A2]"));
}

TEST_F(DataFieldDialogTest, HiddenListCategoriesMakeTheFormShorter)
{
    AddField(1, "User name");
    int Full = 0, Short = 0;
    Show([&](TDataFieldDlg& F) {
        Full = F.height();
        EXPECT_TRUE(F.TermRadioBtn->isVisibleTo(&F));
    });
    // The type is changed between two openings, because each opening has to lay out the form anew.
    // The fixture's destructor restores the first type.
    SetProgramType(3);
    Show([&](TDataFieldDlg& F) {
        Short = F.height();
        EXPECT_TRUE(F.TermRadioBtn->isHidden());
        EXPECT_FALSE(F.SymbolRadioBtn->isHidden());
        EXPECT_EQ(F.PartRadioBtn->text(), GetLanguageText(283));
    });
    // Type 3 lacks the term category, and the form gets shorter by the 62 pixels this one took.
    EXPECT_EQ(Full - Short, 62);
    SetProgramType(0);
    Show([&](TDataFieldDlg& F) {
        EXPECT_TRUE(F.SymbolRadioBtn->isHidden());
        EXPECT_EQ(F.PartRadioBtn->text(), GetLanguageText(1131));
    });
}

// A component database in SQLite through the database library of the build.
class DataFieldDialogDatabaseTest : public DataFieldDialogTest {
protected:
    DataFieldDialogDatabaseTest()
    {
        {
            // The inner block ends the life of Db and Q before removeDatabase, which Qt requires:
            // a connection still referred to by an object cannot be removed properly.
            QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "datafield-dialog");
            Db.setDatabaseName(Dir.File("Parts.sqlite"));
            EXPECT_TRUE(Db.open());
            QSqlQuery Q(Db);
            EXPECT_TRUE(Q.exec("CREATE TABLE Parts (ARTNO TEXT, TYP TEXT, COLOUR TEXT)"));
            Db.close();
        }
        QSqlDatabase::removeDatabase("datafield-dialog");
        // The result is stored rather than asserted, as a gtest ASSERT cannot be used in a
        // constructor; the test checks it first.
        Opened = librarytest::OpenDatabase(
            Dir.Path(), "[Database]\nDatabaseOn=Yes\nDatabaseFile=Parts.sqlite\nDBTable=Parts\n"
                        "ArticleField=ARTNO\nTypeField=TYP\n");
    }
    // The body runs before the member Dir is destroyed, so the database is closed while its folder
    // object still exists.
    ~DataFieldDialogDatabaseTest() override { librarytest::CloseDatabase(); }

    mrltest::TempDir Dir;
    bool Opened = false;
};

TEST_F(DataFieldDialogDatabaseTest, ADatabaseFieldOtherThanTheFirstIsSelected)
{
    ASSERT_TRUE(Opened);
    TDataField* D = AddField(141, "COLOUR");
    EXPECT_TRUE(Show([](TDataFieldDlg& F) {
        // The table has three columns, and the part list puts these before its own entries.
        EXPECT_EQ(F.PartDataOffs, 3);
        EXPECT_EQ(F.CheckedCategory(), int(TDataFieldDlg::cTerm));
        EXPECT_EQ(F.TermDataBox->currentText(), QStringLiteral("COLOUR"));
        // The selection has to follow the field's text, COLOUR, instead of stopping at the first
        // database field.
        EXPECT_GT(F.TermDataBox->currentIndex(), F.TermDataBox->findText("ARTNO"));
        EXPECT_EQ(F.SymbolDataBox->findText("DB[TYP]") >= 0, true);
        // The part list starts with the fields.
        EXPECT_EQ(F.PartDataBox->itemText(0), QStringLiteral("ARTNO"));
    }));
    EXPECT_EQ(D->DataNo(), 141);
    EXPECT_EQ(D->TheText(), QStringLiteral("COLOUR"));
}

} // namespace
