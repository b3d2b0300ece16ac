// The object lister's search, export and print.

#include "objectlists/gui/ObjectLister.h"

#include "objectlists/ObjectListerProvider.h"
#include "objectlists/gui/ObjectListerModel.h"

#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/gui/UiHelpers.h"
#include "lists/ExcelIO.h"
#include "lists/gui/XPrinter.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabBar>

using namespace objlister;

namespace {

// Numbers of the two language texts that make up the overwrite question in ExportToFile; the first
// is a format that takes the file name.
constexpr Word txFileExists = 63520;
constexpr Word txOverwrite = 63521;

// Letter case is ignored; starts-with mode wants the text at the start.
bool CellMatches(const QString& ACell, const QString& AText, bool AContains)
{
    // An empty text matches every cell, so an empty half of a split search puts no limit on its
    // column.
    if (AText.isEmpty())
        return true;
    return AContains ? ACell.contains(AText, Qt::CaseInsensitive)
                     : ACell.startsWith(AText, Qt::CaseInsensitive);
}

// The argument is taken by value, so removing the hotkey marks leaves the caller's text alone:
// "&Doors" gives "Doors" for a file or document name.
String WithoutAmpersands(String AText)
{
    return AText.remove(u'&');
}

} // namespace

// ---- search

bool TObjectListerForm::SearchOn() const
{
    return ActionFind->isChecked();
}

// The check mark of ActionFind is the search state itself, which SearchOn reads back; the
// contains-mode action can be used only while it is set.
void TObjectListerForm::SetSearchOn(bool AOn)
{
    if (ActionFind->isChecked() != AOn)
        ActionFind->setChecked(AOn);
    ActionSearchModeContains->setEnabled(AOn);
    // Runs even when the check mark was already right, because the find column may have changed,
    // as it does in SetFindColIndex.
    UpdateHeaderIconFind();
}

void TObjectListerForm::SetFindColIndex(int ACol)
{
    // A column the provider does not have becomes -1, which DoSearch turns into the first visible
    // column. Choosing a column marks it but does not start a search.
    FFindColIndex = FProvider && FProvider->HasColumn(ACol) ? ACol : -1;
    SetSearchOn(true);
}

void TObjectListerForm::ActionFindExecute()
{
    // A find column that is unset or past the provider's last column is replaced by that of the
    // current cell; with no current cell it stays -1 for DoSearch to settle.
    if (FFindColIndex < 0 || !FProvider || FFindColIndex >= FProvider->ColumnCount())
        FFindColIndex = Grid->currentIndex().isValid() ? Grid->currentIndex().column() : -1;
    ActionFindAgain->setEnabled(false);
    ActionSearchModeContains->setEnabled(SearchOn());
    if (SearchOn() && !FindBox->text().trimmed().isEmpty()) {
        // Restarts at the top row; on a hit DoSearch enables ActionFindAgain again, which was
        // switched off just above.
        DoSearch(true, true);
        FindBox->setFocus();
    }
    UpdateHeaderIconFind();
}

void TObjectListerForm::FindBoxChange()
{
    FLastFoundRowIndex = -1;
    ActionFindAgain->setEnabled(false);
    // Off first, since DoSearch switches the search on again only if there are rows to look
    // through. With an empty list the typed text therefore stays gray.
    SetSearchOn(false);
    DoSearch(true, true);
}

void TObjectListerForm::ActionFindAgainExecute()
{
    if (FindBox->text().trimmed().isEmpty())
        return;
    // Continues below the current row and does not wrap: with the current cell in the last of 10
    // rows the scan would start at row 10, finds nothing and disables the action. The result is
    // also needed here because DoSearch returns early, without touching the action, when there are
    // no rows.
    ActionFindAgain->setEnabled(DoSearch(true, false));
}

// Looks down the find column for the text of FindBox and returns whether a row matched. ARestart
// starts at row 0 instead of below the current cell; AutoGoto also makes the hit the current cell,
// from which the next search continues.
bool TObjectListerForm::DoSearch(bool AutoGoto, bool ARestart)
{
    if (!FProvider || FProvider->RowCount() == 0)
        return false;
    THourglass Busy;
    FInSearch = true;
    const bool Contains = ActionSearchModeContains->isChecked();
    // This drops the selection but not the current cell, so the start row can still be taken from
    // it below.
    if (AutoGoto)
        Grid->clearSelection();
    const QHeaderView* H = Grid->horizontalHeader();
    // Columns are tried in the order shown, not in provider order: if the user dragged column 3 to
    // the front, the search uses column 3.
    if (FFindColIndex == -1) {
        for (int V = 0; V < H->count() && FFindColIndex == -1; ++V)
            if (!H->isSectionHidden(H->logicalIndex(V)))
                FFindColIndex = H->logicalIndex(V);
    }
    const QModelIndex Current = Grid->currentIndex();
    const int Start = ARestart || !Current.isValid() ? 0 : Current.row() + 1;
    String Text = FindBox->text();
    String Sub1, Sub2;
    int SubCol = -1;
    // The provider may split the text into a part for the find column and one for a second column,
    // SubCol. Find captures Text by reference and must run after this call.
    const bool Split = FProvider->GetFindSubText(Text, Sub1, SubCol, FFindColIndex, Sub2);
    auto Find = [&](const String& ASub) {
        for (int R = Start; R < FProvider->RowCount(); ++R) {
            // Compares the provider's own text, not the one the model may show in its place
            // through OnDisplayText.
            if (!CellMatches(FProvider->GetData(FFindColIndex, R, ckNormal), Text, Contains))
                continue;
            if (Split && !CellMatches(FProvider->GetData(SubCol, R, ckNormal), ASub, Contains))
                continue;
            return R;
        }
        return -1;
    };
    int Hit = -1;
    if (!Split) {
        Hit = Find(String());
    } else if (SubCol >= 0) {
        // Sub2 is a second choice for the whole list, not for each row: if Sub2 fits row 2 and
        // Sub1 fits row 7, the hit is row 7. A split without a second column finds nothing.
        Hit = Find(Sub1);
        if (Hit < 0 && !Sub2.isEmpty())
            Hit = Find(Sub2);
    }
    if (Hit >= 0) {
        FLastFoundRowIndex = Hit;
        if (AutoGoto) {
            const QModelIndex At = FModel->index(Hit, FFindColIndex);
            Grid->selectionModel()->setCurrentIndex(At, QItemSelectionModel::ClearAndSelect);
            Grid->scrollTo(At);
        }
    }
    ActionFindAgain->setEnabled(Hit >= 0);
    FInSearch = false;
    // Also done without a hit, so that the header icon and the text color show which column was
    // searched.
    SetSearchOn(true);
    Grid->viewport()->update();
    return Hit >= 0;
}

// Returns the start and length of the part of a cell's text to highlight, or {-1, 0} for none. For
// "Wall B12" and the find text "b1" the result is {5, 2} in contains mode and {-1, 0} in
// starts-with mode.
std::pair<int, int> TObjectListerForm::HighlightFoundText(int ACol, int, const QString& AText) const
{
    if (!SearchOn() || ACol != FFindColIndex)
        return {-1, 0};
    const QString Find = FindBox->text();
    if (Find.isEmpty())
        return {-1, 0};
    const int At = ActionSearchModeContains->isChecked()
                       ? int(AText.indexOf(Find, 0, Qt::CaseInsensitive))
                       : (AText.startsWith(Find, Qt::CaseInsensitive) ? 0 : -1);
    return {At, At < 0 ? 0 : int(Find.size())};
}

void TObjectListerForm::UpdateHeaderIconFind()
{
    if (!FModel)
        return;
    // With the search off the column is -1, which takes the icon away from the header that had it.
    const int Col = SearchOn() ? FFindColIndex : -1;
    FModel->SetFindColumn(Col, ActionFind->icon());
    FindBox->setToolTip(FProvider && FProvider->HasColumn(Col) ? FProvider->GetColumn(Col)->Header
                                                               : QString());
    QPalette P = FindBox->palette();
    P.setColor(QPalette::Text, SearchOn() ? palette().color(QPalette::WindowText) : Qt::gray);
    FindBox->setPalette(P);
    Grid->viewport()->update();
}

void TObjectListerForm::BuildSearchColumnsMenu()
{
    // The menu is built anew from the current columns; clear() also deletes the old actions that
    // the menu owns, and their connections with them.
    PopupMenuSearchColumns->clear();
    if (!FProvider)
        return;
    const QHeaderView* H = Grid->horizontalHeader();
    for (int V = 0; V < H->count(); ++V) {
        const int Col = H->logicalIndex(V);
        // Yes/no columns are not offered here, though ActionFindExecute can still take one from
        // the current cell.
        if (H->isSectionHidden(Col) || !FProvider->HasColumn(Col) ||
            FProvider->GetColumn(Col)->IsBoolean())
            continue;
        QAction* Item = PopupMenuSearchColumns->addAction(FProvider->GetColumn(Col)->Header);
        Item->setCheckable(true);
        Item->setChecked(Col == FFindColIndex);
        // Col is the provider's column number, copied into the handler, so moving columns in the
        // grid does not change what the item selects.
        connect(Item, &QAction::triggered, this, [this, Col] { SetFindColIndex(Col); });
    }
}

// ---- export

TGrid TObjectListerForm::GetGridTexts(bool ASelectedRows) const
{
    // The result has the header texts as its first row, then one row per list row, with the
    // visible columns in the order shown. Export, spreadsheet and print all take their texts from
    // here. An empty list gives the header alone.
    TGrid R;
    if (!FProvider)
        return R;
    const QHeaderView* H = Grid->horizontalHeader();
    std::vector<int> Shown;
    for (int V = 0; V < H->count(); ++V)
        if (!H->isSectionHidden(H->logicalIndex(V)) && FProvider->HasColumn(H->logicalIndex(V)))
            Shown.push_back(H->logicalIndex(V));
    TRow Header;
    for (int C : Shown)
        Header.push_back(FProvider->GetColumn(C)->Header);
    R.push_back(Header);
    int Top = 0;
    int Bottom = FProvider->RowCount() - 1;
    // The selection counts only as a span of rows: cells selected in rows 2 and 5 give rows 2, 3,
    // 4 and 5, with all visible columns. Without a selection all rows are taken.
    if (ASelectedRows) {
        const QModelIndexList Selected = Grid->selectionModel()->selectedIndexes();
        if (!Selected.isEmpty()) {
            Top = Bottom = Selected.first().row();
            for (const QModelIndex& I : Selected) {
                Top = std::min(Top, I.row());
                Bottom = std::max(Bottom, I.row());
            }
        }
    }
    for (int Row = Top; Row <= Bottom; ++Row) {
        TRow Line;
        for (int C : Shown) {
            // A check box has no text of its own on paper or in a file, so its state is written as
            // one of two language texts.
            if (Grid->IsCheckboxCell(C, Row))
                Line.push_back(GetLanguageTextNoHotkey(
                    FProvider->GetData(C, Row, ckNormal) == Grid->CheckTrueText ? 54 : 55));
            else if (FProvider->GetDataType(C, Row) == dtMultilineText)
                Line.push_back(
                    TObjectListerModel::JoinTextLines(FProvider->GetData(C, Row, ckNormal)));
            else
                Line.push_back(FProvider->GetData(C, Row, ckNormal));
        }
        R.push_back(Line);
    }
    return R;
}

void TObjectListerForm::ShowExportError(const std::exception& AError, const String& AFileName)
{
    // Exceptions derived from Exception carry their text as a String; others offer only the bytes
    // of what(), which are read in the local encoding.
    const auto* E = dynamic_cast<const Exception*>(&AError);
    const String Message = E ? E->Message() : String::fromLocal8Bit(AError.what());
    if (dynamic_cast<const EExcelErrorFileBlocked*>(&AError))
        ErrorMessageBox(Format(GetLanguageText(63522), {AFileName}));
    else
        ErrorMessageBox(Message);
}

bool TObjectListerForm::ExportToFile(const String& AFileName)
{
    // Any answer but 1 leaves the existing file untouched and returns false. The question comes
    // before the hourglass, which is for the writing only.
    if (QFileInfo::exists(AFileName) &&
        AskYesNo(GetLanguageTextNoHotkey(4452),
                 Format(GetLanguageText(txFileExists), {AFileName}) + QStringLiteral("&&") +
                     GetLanguageText(txOverwrite),
                 mtWarning, true, 2) != 1)
        return false;
    THourglass Busy;
    // One selected cell is usually just the current one, for example after a search, so it takes
    // two or more to limit the export to their rows.
    const bool Selected = Grid->selectionModel()->selectedIndexes().size() > 1;
    const QChar Separator = Defs() ? Defs()->GetChar(kk_DefaultSeparator) : QChar(u',');
    try {
        WriteListFile(AFileName, GetGridTexts(Selected), Separator, true);
    } catch (const EInOutError& E) {
        ShowExportError(E, AFileName);
        return false;
    } catch (const EExcelError& E) {
        ShowExportError(E, AFileName);
        return false;
    }
    return true;
}

void TObjectListerForm::ExportExecute()
{
    QFileDialog Dialog(this, QStringLiteral("Save"));
    Dialog.setObjectName(QStringLiteral("SaveDialog"));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    QStringList Filters;
    for (Word F : {Word(1945), Word(1946), Word(1947)})
        Filters << GetLanguageText(F);
    // The fourth filter depends on the spreadsheet program: it is offered only when
    // GetExcelVersion returns more than 11.
    if (GetExcelVersion() > 11)
        Filters << GetLanguageText(2773);
    Dialog.setNameFilters(Filters);
    Dialog.setDefaultSuffix(QStringLiteral("TXT"));
    const TDrawing* D = FProvider ? FProvider->Drawing() : nullptr;
    // Only the last suffix is dropped, so a drawing named "plan.v2.abc" with the tab "&Doors"
    // suggests "plan.v2 Doors.TXT".
    const String Project = D ? QFileInfo(D->FileName).completeBaseName() : String();
    const String Tab = TabSetView->currentIndex() >= 0
                           ? WithoutAmpersands(TabSetView->tabText(TabSetView->currentIndex()))
                           : String();
    Dialog.selectFile(Project + u' ' + Tab + QStringLiteral(".TXT"));
    if (!RunForm(&Dialog, Dialog.objectName()) || Dialog.selectedFiles().isEmpty())
        return;
    ExportToFile(Dialog.selectedFiles().front());
}

void TObjectListerForm::ShowInSpreadsheet()
{
    THourglass Busy;
    // Follows the same rule as ExportToFile: more than one selected cell limits the rows,
    // otherwise the whole list goes out.
    const bool Selected = Grid->selectionModel()->selectedIndexes().size() > 1;
    try {
        // An empty name writes a new workbook in the temporary folder and shows it.
        WriteGridToExcel(String(), GetGridTexts(Selected), true, String());
    } catch (const EInOutError& E) {
        ShowExportError(E, String());
    } catch (const EExcelError& E) {
        ShowExportError(E, String());
    }
}

// ---- print

void TObjectListerForm::PrintGridTo(TXPrinter& APrinter)
{
    if (!FProvider)
        return;
    const bool Selected = Grid->selectionModel()->selectedIndexes().size() > 1;
    // The flag is set only while GetGridTexts reads the cells, and must be off again before the
    // form goes on with its normal work.
    FLocalizedTrueFalseString = true;
    TPrintGrid Print;
    const TGrid Texts = GetGridTexts(Selected);
    FLocalizedTrueFalseString = false;
    for (const TRow& Row : Texts)
        Print.Rows << QStringList(Row.begin(), Row.end());
    const QHeaderView* H = Grid->horizontalHeader();
    // Widths are gathered in the same visual order as the texts, so that each width meets its own
    // column.
    for (int V = 0; V < H->count(); ++V)
        if (!H->isSectionHidden(H->logicalIndex(V)))
            Print.ColWidths << H->sectionSize(H->logicalIndex(V));
    Print.ColCount = int(Print.ColWidths.size());
    Print.Font = Grid->font();
    // The one fixed row is the header row that GetGridTexts puts first.
    Print.FixedRows = 1;
    // The column widths are in screen pixels; the resolution goes with them so that they can be
    // converted for paper.
    Print.ScreenPpi = logicalDpiX();
    Print.FitToPage = true;
    Print.RightMargin = 5;
    Print.PageNumbers = true;
    const TDrawing* D = FProvider->Drawing();
    const String Tab = TabSetView->currentIndex() >= 0
                           ? WithoutAmpersands(TabSetView->tabText(TabSetView->currentIndex()))
                           : String();
    APrinter.Printer().setDocName(GetLanguageTextNoHotkey(1088) + u'-' + Tab + u' ' +
                                  (D ? QFileInfo(D->FileName).completeBaseName() : String()));
    APrinter.SetLeftMargin(10);
    APrinter.Print(Print, poPrintAll);
}

void TObjectListerForm::PrintGrid(bool APreview)
{
    if (!FProvider)
        return;
    if (APreview) {
        // It stays open after printing; the lister keeps it until it closes itself.
        auto* Preview = new QPrintPreviewDialog(this);
        Preview->setObjectName(QStringLiteral("GridPrintPreviewDialog"));
        Preview->setAttribute(Qt::WA_DeleteOnClose);
        Preview->setWindowTitle(QStringLiteral("Preview"));
        Preview->setGeometry(100, 100, 350, 300);
        // Qt emits this signal whenever the preview needs its pages, so the grid is read again
        // each time, with the selection and column widths of that moment.
        connect(Preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* P) {
            TXPrinter Printer(P);
            PrintGridTo(Printer);
        });
        Preview->show();
        return;
    }
    // Shares PrintGridTo with the preview, so a change to the layout there reaches both.
    PrintWithDialog(this, [this](TXPrinter& APrinter) { PrintGridTo(APrinter); });
}
