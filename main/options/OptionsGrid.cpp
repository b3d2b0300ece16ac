/*
 * Reads, fills and edits the rows of a QTableWidget, with rows found from a mouse position.
 * EditGridCell builds on InsertGridRow, which in turn takes its row from GridRowAtPos; cell text
 * goes through GridCell and SetGridCell, so cells without an item need no special care elsewhere.
 */
#include "options/OptionsGrid.h"

#include "foundation/Language.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QTableWidget>

String GridCell(const QTableWidget* AGrid, int ARow, int ACol)
{
    const QTableWidgetItem* Item = AGrid->item(ARow, ACol);
    return Item ? Item->text() : String();
}

void SetGridCell(QTableWidget* AGrid, int ARow, int ACol, const String& AText)
{
    // An existing item keeps its other properties; a new one passes into the grid's ownership.
    if (QTableWidgetItem* Item = AGrid->item(ARow, ACol))
        Item->setText(AText);
    else
        AGrid->setItem(ARow, ACol, new QTableWidgetItem(AText));
}

int GridRowAtPos(QTableWidget* AGrid, const QPoint& APos, bool APastEnd)
{
    const int Row = AGrid->rowAt(APos.y());
    if (Row >= 0)
        return Row;
    // With three rows, a point below them gives 3 for inserting and 2 for deleting; an empty grid
    // gives 0 and -1.
    return APastEnd ? AGrid->rowCount() : AGrid->rowCount() - 1;
}

int InsertGridRow(QTableWidget* AGrid, const QPoint& APos)
{
    const int Row = GridRowAtPos(AGrid, APos, true);
    AGrid->insertRow(Row);
    for (int C = 0; C < AGrid->columnCount(); ++C)
        SetGridCell(AGrid, Row, C, String());
    AGrid->scrollToItem(AGrid->item(Row, 0));
    return Row;
}

bool EditGridCell(QTableWidget* AGrid, int ACol, const QPoint& APos, const String& APrompt,
                  const String& ACaption, int& ARow)
{
    // The row exists while the question is open, so both refusals below must remove it; ARow is
    // set on success alone.
    const int Row = InsertGridRow(AGrid, APos);
    String Text;
    if (!InputText(ACaption, APrompt, false, Text, false)) {
        AGrid->removeRow(Row);
        return false;
    }
    Text = Text.trimmed();
    // The new row's own empty cell counts, so a blank text is refused as well.
    for (int R = 0; R < AGrid->rowCount(); ++R)
        if (GridCell(AGrid, R, ACol).compare(Text, Qt::CaseInsensitive) == 0) {
            ErrorMessageBox(Format(GetLanguageText(1137), {Text}));
            AGrid->removeRow(Row);
            return false;
        }
    SetGridCell(AGrid, Row, ACol, Text);
    ARow = Row;
    return true;
}

void DeleteGridRow(QTableWidget* AGrid, const QPoint& APos, int ACol, bool AAsk, int ARow)
{
    const int Row = ARow < 0 ? GridRowAtPos(AGrid, APos, false) : ARow;
    // Covers the empty grid too, where the lookup gives -1.
    if (Row < 0 || Row >= AGrid->rowCount())
        return;
    if (AAsk && AskYesNo(String(), Format(GetLanguageText(1338), {GridCell(AGrid, Row, ACol)}),
                         mtConfirmation, true) != 1)
        return;
    if (AGrid->rowCount() == 1) {
        for (int C = 0; C < AGrid->columnCount(); ++C)
            SetGridCell(AGrid, 0, C, String());
        return;
    }
    AGrid->removeRow(Row);
}
