// The order and calculation export dialogs on a project with parts.

#include "lists/gui/OrderExportDialogs.h"

#include "designations/ProjectCallbacks.h"
#include "foundation/CodePage.h"
#include "main/lists/tests/ListPagesFixture.h"
#include "tests/testmain/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using liststest::ListPagesTest;

namespace {

// Prepares a project titled Plant with two parts of the same article, 4711, and collects error
// messages in Messages. OnForm sets what happens to a form of the given type once a dialog
// function opens it.
class OrderExportDialogsTest : public ListPagesTest {
protected:
    OrderExportDialogsTest()
    {
        SetErrorMessageProc([this](const String& AText) { Messages << AText; });
        AddPartsPage({"-K1", "-K2"}, {"4711", "4711"});
        D().FileName = Dir.File(QStringLiteral("Plant.kvn"));
        D().SetTitle(QStringLiteral("Plant"));
    }
    // The message procedure captures this, so it is taken out before Messages is destroyed with
    // the fixture.
    ~OrderExportDialogsTest() override { SetErrorMessageProc(nullptr); }
    template <class TForm> void OnForm(std::function<void(TForm&)> AUse)
    {
        // AUse is copied into the answerer, which runs when the dialog opens. By then AUse has to
        // click the form's own buttons; the state it leaves is turned into the answer, 1 for
        // accepted and 2 for the rest.
        SetDialogAnswerer([AUse](TDialogRequest& R) {
            auto* form = qobject_cast<TForm*>(R.Form);
            ASSERT_NE(form, nullptr) << R.FormClass.toStdString();
            AUse(*form);
            R.Result = form->result() == QDialog::Accepted ? 1 : 2;
        });
    }
    // Finds the OK button by its default flag, so the forms need no common object name.
    static QPushButton* Ok(QDialog& AForm)
    {
        for (QPushButton* button : AForm.findChildren<QPushButton*>())
            if (button->isDefault())
                return button;
        return nullptr;
    }
    mrltest::TempDir Dir;
    QStringList Messages;
};

TEST_F(OrderExportDialogsTest, AnOrderIsWrittenOnOkAndAShortAccountKeepsTheDialogOpen)
{
    OnForm<TeLPcDialog>([&](TeLPcDialog& F) {
        EXPECT_EQ(F.RefTextBox->text(), "Plant");
        EXPECT_TRUE(F.AccountBox->isHidden());
        F.NumberBox->setValue(2);
        Ok(F)->click();
    });
    ASSERT_TRUE(ShowOrderExportDialog(TOrderKind::LP, Dir.Path(), *Window));
    // Both parts share one article entry. NumberBox at 2 times two parts gives 4, written as
    // 0000400; the title is filled up with blanks, the article number with leading zeros.
    EXPECT_EQ(Dir.Read(QStringLiteral("Plant.LPH")),
              "RPlant                         \r\nE0000000004711\r\nA+0000400\r\n");

    OnForm<TeLPcDialog>([&](TeLPcDialog& F) {
        F.AccountBox->setText(QStringLiteral("123456"));
        Ok(F)->click();
        // Six characters are refused with one message and the dialog stays open; seven are
        // accepted by the same button.
        EXPECT_NE(F.result(), QDialog::Accepted);
        EXPECT_EQ(Messages.size(), 1);
        F.AccountBox->setText(QStringLiteral("1234567"));
        Ok(F)->click();
    });
    ASSERT_TRUE(ShowOrderExportDialog(TOrderKind::Solar, Dir.Path(), *Window));
    EXPECT_TRUE(Dir.Read(QStringLiteral("Plant.DAT")).endsWith("3004711      \r\n3042\r\n"));
}

TEST_F(OrderExportDialogsTest, TheCalculationFileFollowsTheCaseNumber)
{
    AddListPage(pf_Part, 5, {63, 69})->SetTitle(QStringLiteral("Main parts"));
    OnForm<TGdrKalkDialog>([&](TGdrKalkDialog& F) {
        // The case number starts as the first four letters of Plant. The export file name follows
        // the box at once, before OK.
        EXPECT_EQ(F.CaseIDBox->text(), "Plan");
        ASSERT_EQ(F.ListGrid->rowCount(), 1);
        EXPECT_EQ(F.ListGrid->item(0, 0)->text(), "0101");
        EXPECT_EQ(F.ListGrid->item(0, 2)->text(), "Main parts");
        F.CaseIDBox->setText(QStringLiteral("P7"));
        EXPECT_EQ(F.ExportFileLbl->text(), Dir.File(QStringLiteral("P7.STL")));
        Ok(F)->click();
    });
    ASSERT_TRUE(ShowCalculationExportDialog(Dir.Path(), *Window));
    EXPECT_TRUE(Dir.Read(QStringLiteral("P7.STL"))
                    .startsWith("[Sag]\r\n\"P7\",\"Plant\"\r\n\r\n[Stykliste]\r\n"
                                "\"0101\","));
    EXPECT_TRUE(Messages.isEmpty());
}

} // namespace
