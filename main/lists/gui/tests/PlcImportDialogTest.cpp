// The PLC import wizard driven page by page over a real definition, list file and drawing.

#include "lists/gui/PlcImportDialog.h"

#include "editing/UndoList.h"
#include "foundation/Language.h"
#include "lists/tests/PlcProjectFixture.h"
#include "main/printing/tests/CupsTestSupport.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/tests/UikitCoreTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace plctest;

namespace {

// A project with one usable definition, one file of another extension and a two-line list in its
// directory. The dialog holds pointers to History and the base's Drawing; Form is declared last,
// so it is destroyed before either of them.
struct TWizard : TPlcProject {
    TWizard()
    {
        // SepChar is a character code: 59 is the semicolon that parts the fields in list.txt.
        WriteFile(Dir.File("io.plc"), Definition(AddrLabelDescr, "Format=0\r\nSepChar=59\r\n"));
        WriteFile(Dir.File("other.tff"), "[ID]\r\n");
        // I0.0 is an address of the project and Q9.9 is not, so the list gives one match and one
        // miss.
        WriteFile(Dir.File("list.txt"), "I0.0;new label;motor on\r\nQ9.9;x;y\r\n");
        Form.UndoList = &History;
        Form.Drawing = Drawing.get();
        Form.SetCaptions();
    }
    TUndoList History;
    TPLCImportDialog Form;
};

// Hidden columns are left out, and a visible cell without an item gives an empty string, so the
// texts keep their column order.
QStringList RowTexts(const QTableWidget* AGrid, int ARow)
{
    QStringList R;
    for (int c = 0; c < AGrid->columnCount(); ++c)
        if (!AGrid->isColumnHidden(c))
            R << (AGrid->item(ARow, c) ? AGrid->item(ARow, c)->text() : QString());
    return R;
}

} // namespace

TEST(PlcImportDialog, WalksThroughThePagesAndWritesTheChangesAsOneStep)
{
    TWizard W;
    W.Form.ListDefinitions(W.Dir.Path(), String());
    W.Form.SetListFile(String());
    ASSERT_EQ(W.Form.DefFileList->count(), 1) << "only the definitions' extension is listed";
    EXPECT_EQ(W.Form.PLCFileLbl->text(), "-----");
    EXPECT_FALSE(W.Form.PrevBtn->isEnabled());
    W.Form.SetListFile(W.Dir.File("list.txt"));

    W.Form.NextBtnClick();
    EXPECT_EQ(W.Form.Page(), 1);
    EXPECT_TRUE(W.Form.PrevBtn->isEnabled());
    W.Form.NextBtnClick();
    ASSERT_EQ(W.Form.Page(), 2);
    // The two lines of list.txt are counted whether or not their address exists in the drawing.
    EXPECT_EQ(W.Form.IOnoLbl->text(), Format(GetLanguageText(1433), {2}));
    // The header row plus the two lines of the list.
    EXPECT_EQ(W.Form.ReadStringGrid->rowCount(), 3);
    W.Form.NextBtnClick();
    ASSERT_EQ(W.Form.Page(), 3);
    EXPECT_EQ(W.Form.NextBtn->text(), GetLanguageText(1450));
    EXPECT_TRUE(W.Form.NextBtn->isEnabled());
    EXPECT_FALSE(W.Form.PrintBtn->isHidden());
    // The one miss is Q9.9; its row in the change grid carries the ## mark.
    EXPECT_EQ(W.Form.IOMissLbl->text(), Format(GetLanguageText(1435), {1}));
    // Address, label and its new value; the unchanged description pair is hidden.
    EXPECT_EQ(RowTexts(W.Form.UpdateStringGrid, 1), (QStringList{"I0.0", "old 0", "new^label"}));
    EXPECT_EQ(RowTexts(W.Form.UpdateStringGrid, 2).first(), "##Q9.9");
    EXPECT_EQ(W.Drawing->Pages()->Page(0)->SymbolCount(), 2);
    EXPECT_EQ(W.PinText(W.PLC, 0, tt_PinLabel), "old 0") << "nothing changes before the last Next";

    // Back restores the Next button; forward again builds the same changes.
    W.Form.PrevBtnClick();
    EXPECT_EQ(W.Form.NextBtn->text(), GetLanguageText(58) + " >>");
    EXPECT_TRUE(W.Form.PrintBtn->isHidden());
    W.Form.NextBtnClick();
    // The first Next goes from page 2 back to the changes on page 3, this one writes them.
    W.Form.NextBtnClick();
    EXPECT_TRUE(W.Form.Written);
    // Two pins change, in PLC and in Ref, yet a single undo step takes both back.
    EXPECT_EQ(W.History.Count(), 1);
    EXPECT_EQ(W.PinText(W.PLC, 0, tt_PinLabel), "new^label");
    EXPECT_EQ(W.PinText(W.Ref, 0, tt_PinLabel), "new^label");
}

TEST(PlcImportDialog, MissingFilesKeepTheWizardOnItsPage)
{
    TWizard W;
    TScriptedAnswerer Answerer;
    QStringList Shown;
    // Runs inside the click that raises the message; the texts gather in Shown across both
    // wizards, so the second message is at index 1.
    const auto Record = [&](TDialogRequest& R) { Shown << R.Text; };
    W.Form.ListDefinitions(W.Dir.Path(), W.Dir.File("io.plc"));
    W.Form.SetListFile(W.Dir.File("gone.txt"));
    // The definition exists, so the first page lets go; the missing list file is noticed by the
    // next click.
    W.Form.NextBtnClick();
    ASSERT_EQ(W.Form.Page(), 1);
    // The answer has to be queued before the click, because the message comes up during the click
    // itself.
    Answerer.ThenMessage(1, Record);
    W.Form.NextBtnClick();
    EXPECT_EQ(W.Form.Page(), 1);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(GetLanguageText(1449))) << Shown[0].toStdString();

    // A definition that is no PLC list definition names itself and stays on the first page.
    TWizard V;
    WriteFile(V.Dir.File("bad.plc"), "[ID]\r\nListType=PLCList\r\n");
    V.Form.ListDefinitions(V.Dir.Path(), V.Dir.File("bad.plc"));
    Answerer.ThenMessage(1, Record);
    V.Form.NextBtnClick();
    EXPECT_EQ(V.Form.Page(), 0);
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_TRUE(Shown[1].startsWith(GetLanguageText(1437)));
}

// The changes page's Print: the print dialog, then the change grid on the chosen printer.
TEST(PlcImportDialog, PrintSendsTheChangesToThePrinter)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    // The private queue must be current before the print dialog looks for its printers.
    ASSERT_TRUE(Cups.MakeCurrent());
    TWizard W;
    W.Form.ListDefinitions(W.Dir.Path(), W.Dir.File("io.plc"));
    W.Form.SetListFile(W.Dir.File("list.txt"));
    // Three clicks lead from page 0 to the changes on page 3, one short of writing them.
    for (int K = 0; K < 3; ++K)
        W.Form.NextBtnClick();
    ASSERT_EQ(W.Form.Page(), 3);
    TScriptedAnswerer Answers;
    // Queued before the click, as the dialog opens within it; the 1 accepts it, and the check
    // makes sure it is the print dialog that was answered.
    Answers.Then(TDialogKind::Form, 1,
                 [](TDialogRequest& R) { EXPECT_EQ(R.FormClass, QStringLiteral("TPrintDialog")); });
    W.Form.PrintBtn->click();
    // The queue works in its own time, so the PDF may not exist yet when the click returns.
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const QString Text = printtest::PdfLayoutText(Pdf);
    EXPECT_TRUE(Text.contains(QStringLiteral("I0.0 old 0 new^label"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("##Q9.9"))) << Text.toStdString();
    // Printing changes nothing in the drawing.
    EXPECT_EQ(W.PinText(W.PLC, 0, tt_PinLabel), "old 0");
}
