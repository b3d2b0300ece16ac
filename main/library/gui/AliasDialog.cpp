/*
 * Shows the aliases in a grid and writes edits back to the shared TAlias object. Rows reads the
 * grid in the order seen on screen, Fill writes it, and Apply joins the two by handing the rows to
 * TAlias and filling the grid again. The menu commands work on FRow, which the context-menu
 * handler sets before the menu opens, and record their changes in FChanged. ShowLibraryAliasDialog
 * runs the dialog and applies the rows once more after it closes.
 */
#include "library/gui/AliasDialog.h"

#include "connectivity/NetText.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/UiHelpers.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr Word txCaption = 105;
constexpr Word txUseAlias = 2610;
constexpr Word txClose = 75;
constexpr Word txChangeAlias = 106;
constexpr Word txChangePath = 1327;
constexpr Word txDeleteAlias = 1328;
constexpr Word txNewAlias = 1339;
constexpr Word txNewAliasPrompt = 1330;
constexpr Word txApplyChanges = 103;
constexpr Word txNotWithProject = 104;
constexpr Word txLocked = 1103;
constexpr Word txFolderMissing = 62215;

// Folders drawn shortened to the column.
class TFolderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override
    {
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        // Only the painted text is shortened; the cell keeps the full folder, which Rows reads
        // back. Six pixels of the cell's width stay free.
        AOption->text =
            CompactPathToWidth(AOption->text, AOption->fontMetrics, AOption->rect.width() - 6);
    }
};

String Text(Word AId)
{
    return GetLanguageTextNoHotkey(AId);
}

} // namespace

TAliasDialog::TAliasDialog(TAlias& AAliases, bool ADrawingEmpty, QWidget* AParent)
    : TMrlDialog(AParent), FAliases(AAliases), FDrawingEmpty(ADrawingEmpty),
      FGrid(new QTableWidget(0, 2, this)), FUseAlias(new QCheckBox(Text(txUseAlias), this)),
      FClose(new QPushButton(Text(txClose), this)), FPopup(new QMenu(this))
{
    setObjectName(QStringLiteral("AliasDialog"));
    SetCaptionText(txCaption);
    FGrid->setObjectName(QStringLiteral("AliasDialogEditor"));
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->verticalHeader()->setSectionsMovable(true);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setItemDelegateForColumn(1, new TFolderDelegate(FGrid));
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    FUseAlias->setObjectName(QStringLiteral("UseAliasChk"));
    FClose->setObjectName(QStringLiteral("CloseAliasDialog"));
    FPopup->setObjectName(QStringLiteral("AliasDataChangePopUp"));
    const auto item = [this](Word AText, const char* AName, void (TAliasDialog::*ASlot)()) {
        QAction* action = FPopup->addAction(Text(AText));
        action->setObjectName(QLatin1String(AName));
        connect(action, &QAction::triggered, this, ASlot);
    };
    item(txChangeAlias, "ChangeAlias", &TAliasDialog::ChangeAlias);
    item(txChangePath, "ChangePath", &TAliasDialog::ChangePath);
    item(txNewAlias, "MakeNewAlias", &TAliasDialog::MakeNewAlias);
    item(txDeleteAlias, "DeleteAlias", &TAliasDialog::DeleteAlias);
    ChooseFolder = [this](const String& ACaption, const String& AFolder) {
        return QFileDialog::getExistingDirectory(this, ACaption, AFolder);
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FGrid);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FUseAlias);
    bottom->addStretch();
    bottom->addWidget(FClose);
    layout->addLayout(bottom);
    resize(560, 320);
    // Set before toggled is connected, so the starting state does not count as a change. Without
    // settings the box starts checked.
    FUseAlias->setChecked(Defs() ? Defs()->UseAlias() : true);
    connect(FUseAlias, &QCheckBox::toggled, this, [this](bool AOn) {
        if (Defs())
            Defs()->SetUseAlias(AOn);
        FChanged = true;
    });
    connect(FClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& APoint) {
        FRow = FGrid->rowAt(APoint.y());
        ShowPopupAt(FGrid->viewport()->mapToGlobal(APoint));
    });
    connect(FGrid->verticalHeader(), &QHeaderView::sectionMoved, this, [this] { RowMoved(); });
    Fill(FAliases.UpdateAliasDialog());
}

// Walks the rows by visual position, since dragging a row header moves the section but not the
// cells. With row 2 of three dragged to the top, logicalIndex gives 2, 0, 1 and the rows come out
// in that order. A missing cell gives empty text, and Switched is false in the result.
TAliasRows TAliasDialog::Rows() const
{
    TAliasRows rows;
    const QHeaderView* header = FGrid->verticalHeader();
    for (int visual = 0; visual < FGrid->rowCount(); ++visual) {
        const int row = header->logicalIndex(visual);
        const auto text = [&](int AColumn) {
            const QTableWidgetItem* cell = FGrid->item(row, AColumn);
            return cell ? cell->text() : String();
        };
        rows.push_back({text(0), text(1), false});
    }
    return rows;
}

void TAliasDialog::Fill(const TAliasRows& ARows)
{
    // moveSection below would otherwise emit sectionMoved, and RowMoved would store a
    // half-restored order in FAliases.
    FGrid->verticalHeader()->blockSignals(true);
    FGrid->setRowCount(0);
    FGrid->setRowCount(int(ARows.size()));
    for (int i = 0; i < int(ARows.size()); ++i) {
        auto* name = new QTableWidgetItem(ARows[size_t(i)].Name);
        // A switched alias's name is red.
        if (ARows[size_t(i)].Switched)
            name->setForeground(Qt::red);
        FGrid->setItem(i, 0, name);
        FGrid->setItem(i, 1, new QTableWidgetItem(ARows[size_t(i)].Folder));
    }
    // Moved sections back in their places.
    QHeaderView* header = FGrid->verticalHeader();
    // Works from the top, so places already settled stay settled. The order 2, 0, 1 becomes 0, 2,
    // 1 at i = 0 and 0, 1, 2 at i = 1.
    for (int i = 0; i < FGrid->rowCount(); ++i)
        header->moveSection(header->visualIndex(i), i);
    header->blockSignals(false);
}

bool TAliasDialog::AliasDirectoriesOk()
{
    bool ok = true;
    for (int row = 0; row < FGrid->rowCount(); ++row) {
        QTableWidgetItem* cell = FGrid->item(row, 1);
        if (!cell || cell->text().trimmed().isEmpty())
            continue;
        // The separator goes into the cell itself, so a comparison or Apply that follows sees the
        // completed folder.
        cell->setText(IncludeTrailingBackslashIfNotBlank(cell->text()));
        if (!QFileInfo(QDir::fromNativeSeparators(cell->text())).isDir()) {
            MessageDlgOk(ProgramTitle(), NetText(txFolderMissing, {cell->text()}), mtError);
            ok = false;
        }
    }
    return ok;
}

bool TAliasDialog::AliasHasBeenChanged() const
{
    // Half-filled rows are left out. The rest is compared by position, so a changed order counts
    // as a change, while a difference in letter case alone does not.
    TAliasRows complete;
    for (const TAliasRow& row : Rows())
        if (!row.Name.trimmed().isEmpty() && !row.Folder.trimmed().isEmpty())
            complete.push_back(row);
    // Equal counts also keep complete[i] within range in the loop below.
    if (int(complete.size()) != FAliases.Count())
        return true;
    for (int i = 0; i < FAliases.Count(); ++i)
        if (complete[size_t(i)].Name.compare(FAliases.GetAliasName(i), Qt::CaseInsensitive) != 0 ||
            complete[size_t(i)].Folder.compare(FAliases.GetAliasRealPath(i), Qt::CaseInsensitive) !=
                0)
            return true;
    return false;
}

void TAliasDialog::Apply()
{
    TAliasRows rows = Rows();
    FAliases.UpdateLibraryAlias(rows);
    Fill(rows);
}

void TAliasDialog::ShowPopupAt(const QPoint& AGlobal)
{
    if (Defs() && Defs()->AliasesLocked()) {
        MessageDlgOk(ProgramTitle(), Text(txLocked), mtInformation);
        return;
    }
    if (!FDrawingEmpty) {
        MessageDlgOk(ProgramTitle(), Text(txNotWithProject), mtInformation);
        return;
    }
    FPopup->popup(AGlobal);
}

void TAliasDialog::ChangeAlias()
{
    if (FRow < 0 || FRow >= FGrid->rowCount())
        return;
    String name = FGrid->item(FRow, 0) ? FGrid->item(FRow, 0)->text() : String();
    if (!InputText(Text(txChangeAlias), Text(txChangeAlias), true, name, false))
        return;
    FGrid->setItem(FRow, 0, new QTableWidgetItem(name));
    // The order matters: AliasDirectoriesOk completes the folders before they are compared, and
    // the question comes up only when the folders exist and something differs.
    if (AliasDirectoriesOk() && AliasHasBeenChanged() &&
        AskYesNo(ProgramTitle(), Text(txApplyChanges), mtConfirmation, true) == 1) {
        Apply();
        FChanged = true;
    }
}

void TAliasDialog::ChangePath()
{
    if (FRow < 0 || FRow >= FGrid->rowCount())
        return;
    const String name = FGrid->item(FRow, 0) ? FGrid->item(FRow, 0)->text() : String();
    String folder = FGrid->item(FRow, 1) ? FGrid->item(FRow, 1)->text() : String();
    // A folder that does not exist is not offered as the start folder.
    if (!QFileInfo(QDir::fromNativeSeparators(folder)).isDir())
        folder.clear();
    const String chosen = ChooseFolder(Text(txChangePath) + u' ' + name, folder);
    if (!chosen.isEmpty()) {
        FGrid->setItem(FRow, 1, new QTableWidgetItem(IncludeTrailingBackslashIfNotBlank(chosen)));
        Apply();
        FChanged = true;
    }
    // The row is used up; another command does nothing until FRow is set again.
    FRow = -1;
}

void TAliasDialog::MakeNewAlias()
{
    String name;
    if (!InputText(Text(txNewAlias), Text(txNewAliasPrompt), false, name, false) ||
        name.trimmed().isEmpty())
        return;
    // A name already in the grid, in whatever case, ends the command without a message.
    for (const TAliasRow& row : Rows())
        if (row.Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return;
    const int row = FGrid->rowCount();
    FGrid->setRowCount(row + 1);
    FGrid->setItem(row, 0, new QTableWidgetItem(name.trimmed()));
    FGrid->setItem(row, 1, new QTableWidgetItem(String()));
    // The new row stands in the grid before its folder is asked for, because ChangePath works on
    // FRow. A cancelled chooser leaves the folder blank, and the row is taken out again below. The
    // row count is checked there because Apply inside ChangePath fills the grid anew.
    FRow = row;
    ChangePath();
    const QTableWidgetItem* folder = FGrid->item(row, 1);
    if (row < FGrid->rowCount() && (!folder || folder->text().isEmpty()))
        FGrid->removeRow(row);
    else
        FChanged = true;
}

void TAliasDialog::DeleteAlias()
{
    if (FRow < 0 || FRow >= FGrid->rowCount())
        return;
    const String name = FGrid->item(FRow, 0) ? FGrid->item(FRow, 0)->text() : String();
    if (AskYesNo(ProgramTitle(), Text(txDeleteAlias) + QStringLiteral(" ") + name + u'?',
                 mtConfirmation, true) != 1)
        return;
    FGrid->removeRow(FRow);
    FRow = -1;
    // The row is already gone from the grid, so Rows gives the remaining aliases. They are applied
    // only if AliasInUseExists accepts them; otherwise the grid is filled again from FAliases.
    if (FAliases.AliasInUseExists(Rows()))
        Apply();
    else
        Fill(FAliases.UpdateAliasDialog());
    FChanged = true;
}

void TAliasDialog::RowMoved()
{
    // Rows comes in visual order, so writing by index stores the order seen on screen. With fewer
    // aliases than rows, the surplus rows are not stored here.
    const TAliasRows rows = Rows();
    for (int i = 0; i < int(rows.size()) && i < FAliases.Count(); ++i) {
        FAliases.SetAliasName(i, rows[size_t(i)].Name);
        FAliases.SetAliasRealPath(i, rows[size_t(i)].Folder);
    }
    FChanged = true;
}

bool ShowLibraryAliasDialog(QWidget* AParent, bool ADrawingEmpty)
{
    TAlias* aliases = Aliases();
    if (!aliases)
        return false;
    TAliasDialog dialog(*aliases, ADrawingEmpty, AParent);
    RunForm(&dialog, QStringLiteral("TAliasDialog"));
    const bool changed = dialog.Changed();
    // Runs however the dialog was closed, as the result of RunForm is not looked at.
    dialog.Apply();
    return changed;
}
