/*
 * Two-column table over the data fields of a project or of its pages, with names left and values
 * right. Fill loads the rows, Names and Values read them back, and ReturnData writes them to the
 * project, while adding, renaming, removing and moving a row reach the project at once. FProject
 * decides throughout which of the two field sets is meant. A mouse press is stored first in
 * FPressPos, and the menu commands then work out their row from that point. FBoxRow is the row
 * under the value drop-down, so the box is closed before rows are shifted or replaced.
 */
#include "options/DataGrid.h"

#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/Gui.h"
#include "options/DataPageRules.h"
#include "options/OptionsDialog.h"
#include "options/OptionsGrid.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextStream>
#include <QToolButton>

namespace {

constexpr Word txCloseButton = 75;
constexpr Word txDuplicateName = 1137;
constexpr Word txInUse = 1331;
constexpr Word txRemoveQuestion = 1338;
constexpr Word txNewField = 1107;

// Sits on the table's viewport and on the value drop-down and turns their raw events into calls of
// the grid. Only Enter and Escape in the drop-down are swallowed; other events go on to their
// widget.
class TGridFilter : public QObject {
public:
    TGridFilter(QObject* AParent, TDataGrid& AGrid) : QObject(AParent), FGrid(AGrid) {}
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // The press is noted and still passed on, so the table selects the cell as usual.
        if (AEvent->type() == QEvent::MouseButtonPress && AWatched == FGrid.Grid->viewport()) {
            auto* Press = static_cast<QMouseEvent*>(AEvent);
            FGrid.MouseDown(Press->position().toPoint(), Press->button() == Qt::RightButton);
        } else if (AWatched == FGrid.FieldBox) {
            // Opening the drop-down's own list also takes the focus from the box. Without the
            // visibility test the box would vanish as soon as its list opened.
            if (AEvent->type() == QEvent::FocusOut && !FGrid.FieldBox->view()->isVisible()) {
                FGrid.HideFieldBox(true);
            } else if (AEvent->type() == QEvent::KeyPress) {
                const int Key = static_cast<QKeyEvent*>(AEvent)->key();
                // Enter writes the value but leaves the box open over the cell.
                if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
                    FGrid.ApplyFieldBox();
                    return true;
                }
                // Escape closes the box without applying it, so the cell keeps the value it had.
                if (Key == Qt::Key_Escape) {
                    FGrid.HideFieldBox(false);
                    return true;
                }
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    TDataGrid& FGrid;
};

// Tab and Shift+Tab leave the grid for the page's next or previous control, also from a cell
// being edited (which keeps what was typed): the grid is one stop of the page's tab order.
class TTabLeavesDelegate : public QStyledItemDelegate {
public:
    explicit TTabLeavesDelegate(QAbstractItemView* AView) : QStyledItemDelegate(AView), FView(AView)
    {}
    bool eventFilter(QObject* AEditor, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress) {
            const auto* Key = static_cast<QKeyEvent*>(AEvent);
            // Qt reports Shift+Tab as Key_Backtab, so both keys are tested; with Ctrl or Alt held
            // the key keeps its usual handling.
            const bool Tab = Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Backtab;
            if (Tab && !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                auto* Editor = static_cast<QWidget*>(AEditor);
                // The typed text has to be committed before the editor closes, or it would be
                // lost. NoHint keeps the view from opening an editor in the next cell.
                emit commitData(Editor);
                emit closeEditor(Editor, QAbstractItemDelegate::NoHint);
                // The view gets a key press of its own; as cell navigation by Tab is switched off
                // in the grid, the key moves the focus on. sendEvent returns only after delivery,
                // so an event on the stack is enough.
                QKeyEvent Leave(QEvent::KeyPress, Key->key(), Key->modifiers());
                QCoreApplication::sendEvent(FView, &Leave);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(AEditor, AEvent);
    }

private:
    QAbstractItemView* FView;
};

// Compares the folder's entries one by one, so "colour.prd" is found as "Colour.PRD" even where
// the file system tells case apart. The path returned has the spelling on disk; it is empty
// without a match.
String FindFileNoCase(const String& AFolder, const String& AName)
{
    // An empty path would make QDir list the current directory.
    if (AFolder.isEmpty())
        return String();
    const QDir Dir(AFolder);
    for (const QString& Entry : Dir.entryList(QDir::Files))
        if (Entry.compare(AName, Qt::CaseInsensitive) == 0)
            return Dir.filePath(Entry);
    return String();
}

// QFileDialog expects its name filters in one string, parted by two semicolons.
String DialogFilter(std::initializer_list<Word> ATexts)
{
    QStringList Parts;
    for (Word T : ATexts)
        Parts << GetLanguageText(T);
    return Parts.join(QStringLiteral(";;"));
}

// A list file chosen in the project folder; empty on cancel.
String ChooseDataFile(QWidget* AParent, bool ASave, const String& ATitle)
{
    const String Folder = Defs() ? Defs()->GetLibraries(lt_Project) : String();
    QFileDialog Dialog(AParent, ATitle, Folder);
    Dialog.setObjectName(ASave ? QStringLiteral("TSaveDialog") : QStringLiteral("TOpenDialog"));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(ASave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening demands an existing file.
    Dialog.setFileMode(ASave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    Dialog.setDefaultSuffix(QStringLiteral("CSV"));
    Dialog.setNameFilter(ASave ? DialogFilter({1946, 1947, 2773})
                               : DialogFilter({1946, 1947, 2773, 2772}));
    if (!RunForm(&Dialog, Dialog.objectName()) || Dialog.selectedFiles().isEmpty())
        return String();
    return Dialog.selectedFiles().front();
}

// The separator set in the program settings, or a comma while no settings are loaded.
QChar ListSeparator()
{
    return Defs() ? Defs()->GetChar(kk_DefaultSeparator) : QLatin1Char(',');
}

} // namespace

// A null list counts as an empty one.
QStringList StringsToList(const TStrings* AList)
{
    QStringList Result;
    if (AList)
        for (int I = 0; I < AList->Count(); ++I)
            Result << AList->Strings(I);
    return Result;
}

// Replaces the whole content of the list; a null target is passed over.
void ListToStrings(const QStringList& ALines, TStrings* AList)
{
    if (!AList)
        return;
    AList->Clear();
    for (const String& L : ALines)
        AList->Add(L);
}

QToolButton* NewDataToolButton(QWidget* AParent, TDataToolImage AImage, const String& AText)
{
    auto* B = new QToolButton(AParent);
    B->setAutoRaise(true);
    if (TGui* Images = Gui(); Images && !Images->Icon(int(AImage), false).isNull())
        B->setIcon(Images->Icon(int(AImage), false));
    else
        B->setText(AText);
    return B;
}

QStringList DataListLines(const String& AFileName)
{
    String Path = FindFileNoCase(HomeFolder(), AFileName);
    // A list in the settings folder hides one of the same name in the program folder; the two are
    // not merged.
    if (Path.isEmpty())
        Path = FindFileNoCase(ProgramFolder(), AFileName);
    QStringList Lines;
    QFile File(Path);
    // A list that cannot be opened counts as no list, so the cell falls back to plain typing.
    if (Path.isEmpty() || !File.open(QIODevice::ReadOnly | QIODevice::Text))
        return Lines;
    QTextStream In(&File);
    while (!In.atEnd())
        Lines << In.readLine();
    // Only blank lines at the end go: "A", "", "B", "", "" becomes "A", "", "B", and the inner
    // blank stays a choice.
    while (!Lines.isEmpty() && Lines.back().isEmpty())
        Lines.removeLast();
    return Lines;
}

String FieldListFileName(const String& AFieldName, const String& AExt)
{
    return EncodeFileNameChars(AFieldName) + AExt;
}

// AParent owns this object, the table and the menu through Qt's parent links. The menu entries
// have no text until LoadResourceStrings has run.
TDataGrid::TDataGrid(QWidget* AParent, TOptionsDialog& ADialog, bool AProject, const String& AExt)
    : QObject(AParent), FDialog(ADialog), FProject(AProject), FExt(AExt)
{
    Grid = new QTableWidget(1, 2, AParent);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->setSectionsMovable(true);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setDefaultSectionSize(18);
    Grid->setColumnWidth(0, 143);
    Grid->setColumnWidth(1, 468);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setTabKeyNavigation(false);
    Grid->setItemDelegate(new TTabLeavesDelegate(Grid));
    // As a child of the viewport the box shares the coordinates of visualRect and can be laid
    // exactly over a cell.
    FieldBox = new QComboBox(Grid->viewport());
    FieldBox->setEditable(true);
    FieldBox->hide();
    // Mouse presses in the cells arrive at the viewport, not at the table itself, so the filter
    // has to sit there.
    auto* Filter = new TGridFilter(this, *this);
    Grid->viewport()->installEventFilter(Filter);
    FieldBox->installEventFilter(Filter);
    connect(Grid, &QTableWidget::currentCellChanged, this,
            [this](int ARow, int ACol) { SelectCell(ARow, ACol); });
    connect(Grid->verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int AFrom, int ATo) {
                // Moving the section back below emits sectionMoved again; the flag stops that
                // second signal from counting as another move by the user.
                if (FMoving)
                    return;
                // The header goes back; the rows themselves change places.
                FMoving = true;
                Grid->verticalHeader()->moveSection(ATo, AFrom);
                FMoving = false;
                // Because the header is always put back, its visual positions equal the row
                // numbers and can be used as such.
                RowMoved(AFrom, ATo);
            });
    // After a vertical scroll the open box is placed anew over its row.
    connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (FieldBox->isVisible() && FBoxRow >= 0)
            FieldBox->setGeometry(Grid->visualRect(Grid->model()->index(FBoxRow, 1)));
    });

    FieldDataChangePopUp = new QMenu(AParent);
    AddFieldData = FieldDataChangePopUp->addAction(String());
    EditFieldData = FieldDataChangePopUp->addAction(String());
    RemoveFieldData = FieldDataChangePopUp->addAction(String());
    RemoveNotUsedDataFields = FieldDataChangePopUp->addAction(String());
    connect(AddFieldData, &QAction::triggered, this, [this] { AddFieldDataClick(); });
    connect(EditFieldData, &QAction::triggered, this, [this] { EditFieldDataClick(); });
    connect(RemoveFieldData, &QAction::triggered, this, [this] { RemoveFieldDataClick(); });
    connect(RemoveNotUsedDataFields, &QAction::triggered, this,
            [this] { RemoveNotUsedDataFieldsClick(); });
}

// The rename command also takes its dialog caption from these menu texts.
void TDataGrid::LoadResourceStrings()
{
    AddFieldData->setText(GetLanguageText(1104));
    EditFieldData->setText(GetLanguageText(1106));
    RemoveFieldData->setText(GetLanguageText(1105));
    RemoveNotUsedDataFields->setText(GetLanguageText(4620));
}

void TDataGrid::Fill(const QStringList& ANames, const QStringList& AValues)
{
    // Text still in the box belongs to the old rows and is dropped, not applied.
    HideFieldBox(false);
    // The table never goes below one row. Names A and B with the single value 1 give the rows A/1
    // and B/blank.
    const int Rows = qMax(1, int(ANames.size()));
    FEmptyRow = ANames.isEmpty();
    Grid->setRowCount(Rows);
    for (int R = 0; R < Rows; ++R) {
        SetGridCell(Grid, R, 0, R < ANames.size() ? ANames[R] : String());
        // Names cannot be typed over in the table. They change through the menu, which checks for
        // use and for duplicates first.
        Grid->item(R, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        SetGridCell(Grid, R, 1, R < AValues.size() ? AValues[R] : String());
    }
}

QStringList TDataGrid::Column(int AColumn) const
{
    QStringList Result;
    for (int R = 0; R < Grid->rowCount(); ++R)
        Result << GridCell(Grid, R, AColumn);
    return Result;
}

// The flag alone does not settle it, as it stays set when a field is added or a value typed into
// the row. Row count and both cells are therefore looked at too.
bool TDataGrid::OnlyTheEmptyRow() const
{
    return FEmptyRow && Grid->rowCount() == 1 && GridCell(Grid, 0, 0).isEmpty() &&
           GridCell(Grid, 0, 1).isEmpty();
}

// Taken as fields, the empty row wrote a nameless field into the project at every OK.
QStringList TDataGrid::Names() const
{
    return OnlyTheEmptyRow() ? QStringList() : Column(0);
}

QStringList TDataGrid::Values() const
{
    return OnlyTheEmptyRow() ? QStringList() : Column(1);
}

// Stores the grid without asking; with no project open it does nothing. Names and Values leave out
// the blank placeholder row, so an empty grid clears the stored lists.
void TDataGrid::ReturnData()
{
    TDrawing* Project = FDialog.Drawing();
    if (!Project)
        return;
    if (FProject) {
        ListToStrings(Values(), Project->ProjectUserData());
        ListToStrings(Names(), Project->ProjectAskData());
        return;
    }
    // Without a current page only the names are stored.
    TDocPage* Page = FDialog.DocWindow()->CurPage();
    ListToStrings(Names(), Project->LocalAskData());
    if (Page)
        ListToStrings(Values(), Page->LocalUserData());
    // Every page keeps one value per name.
    for (int I = 0; I < Project->Pages()->Count(); ++I)
        Project->AdjustUserDataCount(Project->Pages()->Page(I), nullptr);
}

// The comparison covers order, count and case. A null stored list equals a grid without fields.
bool TDataGrid::ValuesDiffer(const TStrings* AStored) const
{
    const QStringList Stored = StringsToList(AStored);
    return Stored != Values();
}

// Runs whenever the current cell changes. The box of the cell being left is applied first, while
// FBoxRow still names that cell.
void TDataGrid::SelectCell(int ARow, int ACol)
{
    if (FieldBox->isVisible())
        HideFieldBox(true);
    // The row is negative when no cell is current, and only value cells can have a drop-down.
    if (ARow < 0 || ACol != 1)
        return;
    const String Name = GridCell(Grid, ARow, 0);
    const QStringList Lines =
        Name.trimmed().isEmpty() ? QStringList() : DataListLines(FieldListFileName(Name, FExt));
    if (Lines.isEmpty()) {
        Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
        return;
    }
    // The table's own editor is switched off while the box stands over the cell, so the two cannot
    // edit it together. HideFieldBox switches it on again.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FBoxRow = ARow;
    FieldBox->clear();
    FieldBox->addItems(Lines);
    // Has to follow addItems, since filling an empty combo box selects its first entry and would
    // show that instead of the cell's value.
    FieldBox->setEditText(GridCell(Grid, ARow, 1));
    FieldBox->setGeometry(Grid->visualRect(Grid->model()->index(ARow, 1)));
    FieldBox->show();
    FieldBox->setFocus();
}

// Hands the value column and the box's text to ApplyFieldText and, if that reports a change,
// writes the cells back from the box's row downwards, as later rows may have changed too.
void TDataGrid::ApplyFieldBox()
{
    if (FBoxRow < 0)
        return;
    QStringList Cells = Column(1);
    if (ApplyFieldText(Cells, FBoxRow, FieldBox->currentText()))
        for (int R = FBoxRow; R < Cells.size(); ++R)
            SetGridCell(Grid, R, 1, Cells[R]);
    // The box then shows what the cell really holds, whether or not the text was taken.
    FieldBox->setEditText(GridCell(Grid, FBoxRow, 1));
}

// Does nothing while the box is hidden, so callers need not check first.
void TDataGrid::HideFieldBox(bool AApply)
{
    if (!FieldBox->isVisible())
        return;
    if (AApply)
        ApplyFieldBox();
    FieldBox->hide();
    FBoxRow = -1;
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

// ATo is the position after the row was taken out. With A, B, C, D, a move from 0 to 2 leaves B,
// C, D and inserts at 2, giving B, C, A, D.
void TDataGrid::RowMoved(int AFrom, int ATo)
{
    const int Rows = Grid->rowCount();
    if (AFrom == ATo || AFrom < 0 || ATo < 0 || AFrom >= Rows || ATo >= Rows)
        return;
    // Must come before the rows shift, or the typed value would land in another row.
    HideFieldBox(true);
    QList<QTableWidgetItem*> Items;
    // removeRow deletes the items still in the row, so they are taken out first and set again in
    // the new one.
    for (int C = 0; C < Grid->columnCount(); ++C)
        Items << Grid->takeItem(AFrom, C);
    Grid->removeRow(AFrom);
    Grid->insertRow(ATo);
    for (int C = 0; C < Items.size(); ++C)
        Grid->setItem(ATo, C, Items[C]);
    if (TDrawing* Project = FDialog.Drawing()) {
        if (FProject)
            Project->MoveProjectData(AFrom, ATo);
        else
            Project->MoveLocalData(AFrom, ATo);
    }
    // Moves are not undone by Cancel.
    FDialog.OptionsNoteBookCancel->setText(GetLanguageText(txCloseButton));
}

void TDataGrid::Export(const String& ATitle, const QList<QStringList>& AExtraRows)
{
    const String File = ChooseDataFile(Grid->window(), true, ATitle);
    if (File.isEmpty())
        return;
    TListRows Rows;
    for (int R = 0; R < Grid->rowCount(); ++R)
        Rows.append({GridCell(Grid, R, 0), GridCell(Grid, R, 1)});
    // The extra rows follow after the fields.
    Rows.append(AExtraRows);
    TProjectBusyCursor Busy;
    try {
        // Written beside and renamed, so a failed write leaves an older file whole.
        const String Temp = File + QStringLiteral(".tmp");
        QFile::remove(Temp);
        // An Excel file is written straight to its final name. Others take the detour: fields.CSV
        // is first written as fields.CSV.tmp.
        WriteListFile(IsExcelFileName(File) ? File : Temp, Rows, ListSeparator(), false);
        if (!IsExcelFileName(File)) {
            // QFile::rename does not replace an existing file, so the older one has to go first.
            QFile::remove(File);
            if (!QFile::rename(Temp, File))
                throw Exception(Format(GetLanguageText(1257), {File}));
        }
    } catch (const Exception& E) {
        ErrorMessageBox(E.Message());
    }
}

// Reads the file, shows the preview and merges only after OK; until then the grid is untouched.
// The result is also false when the merge changed nothing. Only the grid is filled here; storing
// it in the project is left to ReturnData.
bool TDataGrid::Import(const String& ACaption, String* ALogos)
{
    const String File = ChooseDataFile(Grid->window(), false, GetLanguageText(559));
    if (File.isEmpty())
        return false;
    TListRows Rows;
    try {
        // A refused file is turned into an exception, so it ends in the same error box as a failed
        // read.
        if (!ReadListFile(File, Rows, ListSeparator()))
            throw Exception(Format(GetLanguageText(2543), {File}));
    } catch (const Exception& E) {
        ErrorMessageBox(E.Message());
        return false;
    }
    TListWindowRequest Preview;
    Preview.Caption = ACaption;
    Preview.Width = 400;
    Preview.Height = 300;
    Preview.OkCancel = true;
    TListWindowRequest::TColumn NameColumn{GetLanguageText(559), {}};
    TListWindowRequest::TColumn ValueColumn{String(), {}};
    for (const QStringList& Row : PreviewDataRows(Rows)) {
        NameColumn.Values << Row[0];
        // A preview row may lack its value but must have a name cell.
        ValueColumn.Values << (Row.size() > 1 ? Row[1] : String());
    }
    Preview.Columns = {NameColumn, ValueColumn};
    if (ShowListWindow(Preview) != TListWindowResult::Ok)
        return false;
    // Names and Values are used instead of the raw columns, so the blank placeholder row does not
    // enter the merge as a field.
    QStringList GridNames = Names();
    QStringList GridValues = Values();
    const bool Changed = MergeDataRows(GridNames, GridValues, Rows, ALogos);
    if (Changed)
        Fill(GridNames, GridValues);
    return Changed;
}

void TDataGrid::MouseDown(const QPoint& APos, bool ARight, bool AOpenMenu)
{
    // In viewer mode not even the position is kept.
    if (IDocWindowHost* Host = DocWindowHost(); Host && Host->ViewerMode())
        return;
    FPressPos = APos;
    // The check for writable settings is reached only with the right button; a left click just
    // records the point.
    if (!ARight || !CheckSettingsWritable(true))
        return;
    if (AOpenMenu)
        FieldDataChangePopUp->popup(Grid->viewport()->mapToGlobal(APos));
}

void TDataGrid::Changed()
{
    // The project changed already: Cancel only closes.
    FDialog.OptionsNoteBookCancel->setText(GetLanguageText(txCloseButton));
}

// Without a project no field counts as used.
bool TDataGrid::FieldInUse(const String& AName) const
{
    TDrawing* Project = FDialog.Drawing();
    return Project && Project->DataFieldInUse(FProject ? 10 : 20, AName);
}

// Also false when the pressed point lies on no row, so callers still have to test the row
// themselves.
bool TDataGrid::DataFieldInuse(bool ASilent) const
{
    const int Row = GridRowAtPos(Grid, FPressPos, false);
    if (Row < 0)
        return false;
    const String Name = GridCell(Grid, Row, 0);
    if (!FieldInUse(Name))
        return false;
    if (!ASilent)
        MessageDlgOk(String(), Format(GetLanguageText(txInUse), {Name}), mtWarning);
    return true;
}

void TDataGrid::AddFieldDataClick()
{
    // The open box is applied before the new row can shift the one it belongs to.
    HideFieldBox(true);
    int Row = -1;
    if (!EditGridCell(Grid, 0, FPressPos, String(), GetLanguageText(txNewField), Row))
        return;
    // Locks the new name against typing, as Fill does for the others.
    Grid->item(Row, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    InsertetRowNo = Row;
    if (TDrawing* Project = FDialog.Drawing()) {
        // Project fields are stored again as a whole; for page fields just the new name is
        // inserted at its row.
        if (FProject)
            ReturnData();
        else
            Project->InsertLocalData(Row, GridCell(Grid, Row, 0));
    }
    Changed();
}

void TDataGrid::EditFieldDataClick()
{
    // A field used in the drawing keeps its name; the warning has already been shown by this call.
    if (DataFieldInuse(false))
        return;
    const int Row = Grid->rowAt(FPressPos.y());
    if (Row < 0)
        return;
    const String Caption = StripHotkey(EditFieldData->text());
    const String Old = GridCell(Grid, Row, 0);
    String Name = Old;
    if (!InputText(Caption, String(), false, Name, false))
        return;
    // Two fields of one name could never be told apart.
    Name = Name.trimmed();
    if (Name.isEmpty())
        return;
    // The row itself is skipped, so changing only the case, as from "Scale" to "SCALE", is
    // allowed, while "scale" in another row is refused.
    for (int R = 0; R < Grid->rowCount(); ++R)
        if (R != Row && GridCell(Grid, R, 0).compare(Name, Qt::CaseInsensitive) == 0) {
            ErrorMessageBox(Format(GetLanguageText(txDuplicateName), {Name}));
            return;
        }
    SetGridCell(Grid, Row, 0, Name);
    ReturnData();
    Changed();
}

// False only when the user declines; without a project the row still leaves the grid and the
// result is true.
bool TDataGrid::RemoveRow(int ARow, bool AAsk)
{
    if (AAsk &&
        AskYesNo(String(), Format(GetLanguageText(txRemoveQuestion), {GridCell(Grid, ARow, 0)}),
                 mtConfirmation, true) != 1)
        return false;
    // Taken before the deletion, because the last row is blanked and not removed, so the count
    // afterwards would not tell.
    const bool Only = Grid->rowCount() == 1;
    DeleteGridRow(Grid, FPressPos, 0, false, ARow);
    FEmptyRow = FEmptyRow || Only;
    TDrawing* Project = FDialog.Drawing();
    if (!Project)
        return true;
    if (FProject) {
        ReturnData();
        // The only row stays as an empty row on the page but is no field any more.
        if (Only) {
            Project->ProjectAskData()->Clear();
            Project->ProjectUserData()->Clear();
        }
    } else if (ARow < Project->LocalAskData()->Count()) {
        Project->RemoveLocalData(ARow);
    }
    return true;
}

void TDataGrid::RemoveFieldDataClick()
{
    if (DataFieldInuse(false))
        return;
    const int Row = GridRowAtPos(Grid, FPressPos, false);
    if (Row < 0)
        return;
    // The box is closed without applying, since its text may belong to the row about to go.
    HideFieldBox(false);
    RemoveRow(Row, true);
    Changed();
}

void TDataGrid::RemoveNotUsedDataFieldsClick()
{
    HideFieldBox(false);
    TDrawing* Project = FDialog.Drawing();
    // Runs from the bottom up, so a removal does not shift the rows still to be looked at: after
    // row 3 is gone, rows 2 to 0 keep their numbers.
    for (int R = Grid->rowCount() - 1; R >= 0; --R) {
        const String Name = GridCell(Grid, R, 0);
        // Nameless rows and fields used in the drawing stay.
        if (Name.isEmpty() || FieldInUse(Name))
            continue;
        // The question comes for each field separately; declining keeps that field and the loop
        // goes on. A removal marks the project as unsaved.
        if (RemoveRow(R, true) && Project)
            Project->SetSaved(false);
    }
    Changed();
}
