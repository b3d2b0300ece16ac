// The list file output dialog on a drawn project, driven through its controls.

#include "lists/gui/ListFileDialog.h"

#include "connectivity/tests/NetFixture.h"
#include "foundation/CodePage.h"
#include "main/lists/tests/ListPagesFixture.h"
#include "project/ProjectCallbacks.h"
#include "symbols/IOStatus.h"
#include "tests/testmain/TestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using conntest::TNetFixture;
using liststest::ListPagesTest;

namespace {

class ListFileDialogTest : public ListPagesTest {
protected:
    ListFileDialogTest()
    {
        SetProgramCodePage(1252);
        SetErrorMessageProc([this](const String& AText) { Messages << AText; });
        for (int i = 0; i < 3; ++i) {
            const int y = 100000 + i * 20000;
            TGdrSymbol* t =
                Net.Place(0, st_Terminal, 2, {100000, y, 0}, QStringLiteral("-X%1").arg(i + 1), "");
            TNetFixture::Conn(t, 0)->SetIOStatusIndex(0x12);
            TNetFixture::Conn(t, 1)->SetIOStatusIndex(0x22);
        }
        Net.Join();
        Window->SetDrawing(std::move(Net.Drawing));
        Window->ChangePage(1, false, false);
    }
    ~ListFileDialogTest() override
    {
        SetErrorMessageProc(nullptr);
        SetProgramCodePage(0);
    }
    // Answers the form with what AUse does to it, and the message boxes with Answers.
    void OnForm(std::function<void(TFileListDialog&)> AUse)
    {
        SetDialogAnswerer([this, AUse](TDialogRequest& R) {
            if (R.Kind == TDialogKind::Form) {
                auto* dialog = qobject_cast<TFileListDialog*>(R.Form);
                ASSERT_NE(dialog, nullptr);
                AUse(*dialog);
                R.Result = dialog->result() == QDialog::Accepted ? 1 : 2;
                return;
            }
            Asked.push_back(R.Text);
            R.Result = Answers.empty() ? 3 : Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
        });
    }
    static void Choose(QListWidget* AList, const std::vector<int>& ARows)
    {
        AList->clearSelection();
        for (const int row : ARows)
            AList->item(row)->setSelected(true);
    }

    TNetFixture Net{1};
    mrltest::TempDir Dir;
    QStringList Messages;
};

TEST_F(ListFileDialogTest, ChosenColumnsAreWrittenAsTheFormatSays)
{
    String file = Dir.File(QStringLiteral("terminals.txt"));
    String definition;
    OnForm([&](TFileListDialog& D) {
        EXPECT_EQ(D.ListFileBox->text(), Dir.File(QStringLiteral("terminals-TRM.CSV")));
        Choose(D.SrcList, {0});
        D.IncludeBtn->click();
        D.FormatItems[int(TListFileFormat::Fixed)]->click();
        EXPECT_TRUE(D.ListFileBox->text().endsWith(QLatin1String("-TRM.TXT")));
        EXPECT_EQ(D.DstList->item(0)->text(), D.SrcList->item(0)->text() + "  (16)");
        D.FormatItems[int(TListFileFormat::Separated)]->click();
        D.OKBtn->click();
    });
    Answers = {2}; // the changed definition is not kept
    ASSERT_TRUE(ShowFileListDialog(*Window, pf_Term, file, definition));
    EXPECT_EQ(file, Dir.File(QStringLiteral("terminals-TRM.CSV")));
    EXPECT_EQ(definition, "*.tff");
    EXPECT_EQ(Dir.Read(QStringLiteral("terminals-TRM.CSV")), "-X1\r\n-X2\r\n-X3\r\n");
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(ListFileDialogTest, ButtonsTabsAndTheUnsavedQuestion)
{
    String file = Dir.File(QStringLiteral("t.csv"));
    String definition;
    OnForm([&](TFileListDialog& D) {
        // Three candidates: ">" until six are chosen.
        D.SrcData.resize(3);
        D.ShowTab(1);
        D.ShowTab(0);
        EXPECT_TRUE(D.Definition.Saved());
        ASSERT_EQ(D.SrcList->count(), 3);
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(D.IncludeBtn->isEnabled()) << i;
            Choose(D.SrcList, {i % 3});
            D.IncludeBtn->click();
        }
        EXPECT_FALSE(D.IncludeBtn->isEnabled());
        EXPECT_FALSE(D.IncAllBtn->isEnabled());
        EXPECT_FALSE(D.Definition.Saved());
        // New, and Cancel in the question: every field stays.
        Answers = {3};
        D.NewBtn->click();
        EXPECT_EQ(D.DstList->count(), 6);
        EXPECT_EQ(D.Definition.Fields.size(), 6u);
        // Saved through the question, New empties the lists.
        Answers = {2};
        D.NewBtn->click();
        EXPECT_EQ(D.DstList->count(), 0);
        D.TabControl->setCurrentIndex(1);
        EXPECT_EQ(D.SrcList->count(), int(D.SrcHeader.size()));
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
    EXPECT_EQ(Asked.size(), 2u);
}

TEST_F(ListFileDialogTest, ADefinitionIsOpenedAndSaved)
{
    const QString defFile = Dir.File(QStringLiteral("t.tff"));
    String file = Dir.File(QStringLiteral("t.csv"));
    String definition;
    OnForm([&](TFileListDialog& D) {
        Choose(D.SrcList, {0, 1});
        D.IncludeBtn->click();
        D.FormatItems[int(TListFileFormat::Xml)]->click();
        EXPECT_TRUE(D.SaveDefinition(defFile));
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
    EXPECT_EQ(definition, defFile);
    OnForm([&](TFileListDialog& D) {
        EXPECT_EQ(D.DstList->count(), 2);
        EXPECT_TRUE(D.FormatItems[int(TListFileFormat::Xml)]->isChecked());
        EXPECT_TRUE(D.Definition.Saved());
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
    EXPECT_TRUE(Asked.empty());
}

} // namespace
