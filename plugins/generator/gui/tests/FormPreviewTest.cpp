/*
 * Tests the preview window through its message list, its grid and its row cache, and the progress
 * window through its position and Cancel. Three row counts meet here: input rows start at 0, the
 * numbers shown in the first cell start at 1, and cache rows start with two header rows. Input row
 * 4 is thus shown as number 5 and lies in cache row 6. The header has to be set before rows are
 * added, because its empty column title decides where each row is split.
 */
#include "plugins/generator/gui/FormPreview.h"

#include "plugins/base/ToolLanguage.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

class FormPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        Preview = std::make_unique<TFormPreview>();
    }
    // Data rows numbered 1..count in their first cell (input rows 0..count-1).
    void Rows(int count)
    {
        // The empty title marks the split column. The rows below pass three values for four
        // columns.
        Preview->SetHeader(
            {QStringLiteral("Row"), QStringLiteral("Page"), QString(), QStringLiteral("Now")});
        // Just the row numbered 2 is added as marked.
        for (int i = 1; i <= count; ++i)
            Preview->AddItems(
                {QString::number(i), QStringLiteral("p%1").arg(i), QStringLiteral("x")}, i == 2);
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < Preview->ListBox->count(); ++i)
            lines << Preview->ListBox->item(i)->text();
        return lines;
    }
    int SelectedGridRow() const
    {
        // The view counts data rows from 0, so two are added for the header rows. 0 is free to
        // mean no selection, as data never lies there.
        const QModelIndexList rows = Preview->StringGrid->selectionModel()->selectedRows();
        return rows.isEmpty() ? 0 : rows.first().row() + 2;
    }

    std::unique_ptr<TFormPreview> Preview;
};

TEST_F(FormPreviewTest, ErrorsComeFirstInTheirOrderWarningsAfter)
{
    Rows(8);
    // The first error selects its own line and row at once; the later ones must not move that
    // selection, although rows 3 and 7 follow.
    Preview->ShowError(4, QStringLiteral("five"), elError);
    Preview->ShowError(2, QStringLiteral("three"), elError);
    Preview->ShowError(-1, QStringLiteral("general"), elWarning);
    Preview->ShowError(6, QStringLiteral("seven"), elError);
    // The same message for the same row again adds no second line.
    Preview->ShowError(2, QStringLiteral("three"), elError);
    Preview->ShowError(1, QStringLiteral("note"), elRemark);
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("Errors/warnings/remarks:"),
                                    QStringLiteral("[ERROR] five (Row 5) "),
                                    QStringLiteral("[ERROR] three (Row 3) "),
                                    QStringLiteral("[ERROR] seven (Row 7) "),
                                    QStringLiteral("[Warning] general"),
                                    QStringLiteral("[Remark] note (Row 2) ")}));
    EXPECT_EQ(Preview->FindLastErrorIndex(), 3);
    EXPECT_FALSE(Preview->BtnUpdate->isEnabled());
    // The first error went to its row: input row 4 is the data row numbered 5 (cache row 6).
    EXPECT_EQ(Preview->MessageGridRow(1), 6);
    EXPECT_EQ(SelectedGridRow(), 6);
    EXPECT_EQ(Preview->ListBox->currentRow(), 1);
    EXPECT_TRUE(Preview->RowHasError(6));
    // Cache row 3 is input row 1, which has a remark; that doesn't count as an error.
    EXPECT_FALSE(Preview->RowHasError(3));
}

TEST_F(FormPreviewTest, WarningsAloneKeepUpdate)
{
    Rows(2);
    Preview->ShowError(0, QStringLiteral("w"), elWarning);
    EXPECT_TRUE(Preview->BtnUpdate->isEnabled());
    // A warning doesn't select its line, unlike the first error.
    EXPECT_EQ(Preview->ListBox->currentRow(), -1);
}

TEST_F(FormPreviewTest, AMessageForAMissingRowLeadsToTheTop)
{
    Rows(3);
    // Selects the last data row first, so that the clearing checked below has something to clear.
    Preview->GotoRow(4);
    EXPECT_EQ(SelectedGridRow(), 4);
    Preview->ShowError(3, QStringLiteral("four"), elWarning);
    // Input row 3 would be number 4, but the grid ends at 3, so the message has no grid row.
    EXPECT_EQ(Preview->MessageGridRow(1), -1);
    Preview->GotoRow(Preview->MessageGridRow(1));
    // Going to row -1 removes the selection instead of leaving the old one.
    EXPECT_TRUE(Preview->StringGrid->selectionModel()->selectedRows().isEmpty());
}

TEST_F(FormPreviewTest, TheSplitColumnDividesTheGroups)
{
    Rows(1);
    EXPECT_EQ(Preview->SplitCol(), 2);
    // The data row gets the empty split cell.
    EXPECT_EQ(Preview->Cache().at(2), (QStringList{QStringLiteral("1"), QStringLiteral("p1"),
                                                   QString(), QStringLiteral("x")}));
    // One data row: a grid of 3 rows.
    Preview->UpdateSize();
    EXPECT_EQ(Preview->GridRowCount(), 3);
    EXPECT_EQ(Preview->Cache().at(0).value(1), QStringLiteral("Project definition file"));
    EXPECT_EQ(Preview->Cache().at(0).value(3), QStringLiteral("Project"));

    // Without an empty title there is no split: the column is -1 and the group row holds one empty
    // cell.
    TFormPreview plain;
    plain.SetHeader({QStringLiteral("A"), QStringLiteral("B")});
    plain.AddItems({QStringLiteral("1"), QStringLiteral("b")}, false);
    plain.UpdateSize();
    EXPECT_EQ(plain.SplitCol(), -1);
    EXPECT_EQ(plain.Cache().at(0), QStringList{QString()});
}

TEST_F(FormPreviewTest, MarkedRowsAndInputRowsFollowTheCache)
{
    Preview->SetHeader(
        {QStringLiteral("Row"), QStringLiteral("Var"), QString(), QStringLiteral("Now")});
    Preview->AddItems({QStringLiteral("12"), QStringLiteral("page"), QStringLiteral("x")}, true);
    // A row without a number belongs to the numbered row above it, so cache row 3 reports 12.
    Preview->AddItems({QString(), QStringLiteral("var"), QStringLiteral("<DISABLED>")}, false);
    Preview->AddItems({QStringLiteral("13"), QStringLiteral("page"), QStringLiteral("y")}, false);
    EXPECT_TRUE(Preview->IsMarked(2));
    EXPECT_FALSE(Preview->IsMarked(3));
    EXPECT_EQ(Preview->InputRowAt(3), 12);
    EXPECT_EQ(Preview->InputRowAt(4), 13);
    // A header row has no input row.
    EXPECT_EQ(Preview->InputRowAt(1), -1);
    // More than three cache rows: the cache plus three, less the empty last row once sized.
    EXPECT_EQ(Preview->GridRowCount(), 8);
    Preview->UpdateSize();
    EXPECT_EQ(Preview->GridRowCount(), 7);
}

} // namespace

#include "plugins/generator/gui/ProgressWindow.h"

#include <QLabel>

namespace {

TEST(ProgressWindow, SectionsShareTheBar)
{
    // Needed before the window is made, since its constructor fetches the text of the Cancel
    // button.
    ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    TProgressWindow window(QStringLiteral("Generating"), QStringLiteral("Project generator"));
    window.SectionsBegin(0.5);
    // The first section covers 0 to 0.5, so half of it is 0.25. After SectionsNext the section
    // covers 0.5 to 1, and half of that gives 0.75.
    window.Progress(0.5);
    EXPECT_DOUBLE_EQ(window.Position(), 0.25);
    window.SectionsNext();
    EXPECT_DOUBLE_EQ(window.Position(), 0.5);
    // Starts as true to show that Progress writes false as well.
    bool abort = true;
    window.Progress(0.5, abort, QStringLiteral("Pages"));
    EXPECT_DOUBLE_EQ(window.Position(), 0.75);
    EXPECT_FALSE(abort);
    EXPECT_EQ(window.Label->text(), QStringLiteral("Pages"));
    window.SectionsEnd();
    EXPECT_DOUBLE_EQ(window.Position(), 1.0);
    window.BtnCancel->click();
    // The section left after SectionsEnd has no size, so this call leaves the bar at its end and
    // just brings back the Cancel flag.
    window.Progress(1.0, abort);
    EXPECT_TRUE(abort);
    EXPECT_TRUE(window.GetAborted());
}

} // namespace
