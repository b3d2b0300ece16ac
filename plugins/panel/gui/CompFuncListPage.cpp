/*
 * Keeps a grid of names, function texts and handles in step with the project. A fill runs from the
 * project through the core's UpdateCompFuncList into the cells; an edit runs the other way, from
 * the delegate through CellEdited, which tests it, into StoreCompFuncCell. The handle text in
 * column 2 is the link between a row and what an edit is stored into. FFilling marks the page's
 * own writes to the grid, and FChanged carries the need for a new preview from an edit to the
 * moment the tab is left.
 */
#include "CompFuncListPage.h"

#include "DragDrop.h"
#include "FormTessaro.h"
#include "PreviewPage.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>

namespace panel {

namespace {

// Hands every finished edit to the page instead of writing it, so a refused value never
// reaches the cell.
class TCompFuncDelegate : public QStyledItemDelegate {
public:
    TCompFuncDelegate(TCompFuncListPage& page, QObject* parent)
        : QStyledItemDelegate(parent), FPage(page)
    {}
    // The base class is not called, so the model still holds the old text when the editor closes.
    // CellEdited alone decides whether the cell takes the new one.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            FPage.CellEdited(index.row(), index.column(), edit->text());
    }

private:
    TCompFuncListPage& FPage;
};

} // namespace

// The form is the QObject parent and destroys the page with itself. Both reset buttons are
// connected without a test, so they must already exist in the form under these names.
TCompFuncListPage::TCompFuncListPage(TFormTessaro& form, QTableWidget* grid)
    : QObject(&form), FForm(form), FGrid(grid)
{
    setObjectName(QStringLiteral("CompFuncListPage"));
    FGrid->setItemDelegate(new TCompFuncDelegate(*this, FGrid));
    FGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    FGrid->verticalHeader()->hide();
    FGrid->setColumnWidth(0, 140);
    FGrid->setColumnWidth(1, 223);
    FGrid->setColumnWidth(2, 140);
    FResetNames = form.findChild<QPushButton*>(QStringLiteral("ButtonAutoRenameSymbolNames"));
    FResetFunctions = form.findChild<QPushButton*>(QStringLiteral("ButtonAutoRenameCompFunctions"));
    connect(FResetNames, &QPushButton::clicked, this, [this] { ResetClick(cfm_Names); });
    connect(FResetFunctions, &QPushButton::clicked, this, [this] { ResetClick(cfm_Functions); });
    if (auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("PageControlTree"))) {
        // The tab in front at construction counts as shown, so the first switch away from it is
        // recognised as leaving it.
        FShownTab = tabs->currentIndex();
        connect(tabs, &QTabWidget::currentChanged, this, [this](int i) { TabChanged(i); });
        // The splitter changes the pages' width without resizing the form.
        if (auto* splitter = qobject_cast<QSplitter*>(tabs->parentWidget()))
            connect(splitter, &QSplitter::splitterMoved, this,
                    [this] { FForm.ResizeCompFuncColumns(); });
    }
}

// The signal brings only the new index, so the old one is kept in FShownTab. Leaving is handled
// before showing.
void TCompFuncListPage::TabChanged(int index)
{
    auto* tabs = FForm.findChild<QTabWidget*>(QStringLiteral("PageControlTree"));
    const auto isList = [tabs](int i) {
        // QTabWidget gives null for an index out of range, so -1, when no tab is current, counts
        // as not the list.
        const QWidget* page = tabs->widget(i);
        return page && page->objectName() == QLatin1String("TabSheetCompFuncList");
    };
    const bool left = isList(FShownTab);
    FShownTab = index;
    if (left)
        TabSheetCompFuncListExit();
    if (isList(index))
        TabSheetCompFuncListShow();
}

// Built anew for each call, so a changed symbol folder or set of reference IDs is picked up. The
// functions capture the form and not this temporary structure.
TCompFuncSources TCompFuncListPage::Sources() const
{
    TCompFuncSources s;
    TFormTessaro* form = &FForm;
    s.Field = [form](const String& article, TFieldRole role, const String& def) {
        String value;
        form->GetModuleFieldValue(article, form->Options()->Field(role), value, def);
        return value;
    };
    s.Translate = [form](const String& text) { return form->TranslateDBText(text); };
    s.SymbolNameText = [form](const String& file) {
        return TDragDrop::Of(*form).SymbolNameText(file);
    };
    s.SymbolFolder = FForm.SymbolFolder();
    s.GroupRefIDs = FForm.GroupRefIDs();
    return s;
}

String TCompFuncListPage::GetCompFuncText(const String& article) const
{
    return panel::GetCompFuncText(article, Sources());
}

void TCompFuncListPage::UpdateCompFuncList(int mode, bool reset)
{
    if (!FForm.Options())
        return;
    FFilling = true;
    // Dropping to no rows deletes the old items, so no icon or tooltip of an earlier refusal
    // survives a refill.
    FGrid->setRowCount(0);
    const TCompFuncFill fill =
        panel::UpdateCompFuncList(FForm.Project(), mode, reset, *FForm.Options(), Sources());
    // The core works on the project itself, so even a fill without reset can report a change that
    // has to be saved.
    if (fill.Modified)
        FForm.SetProjectModified();
    FGrid->setEnabled(fill.Enabled);
    FResetNames->setEnabled(fill.Enabled);
    FResetFunctions->setEnabled(fill.Enabled);
    if (!fill.Enabled) {
        // One empty row under the header.
        FGrid->setRowCount(1);
        for (int c = 0; c < 3; ++c)
            FGrid->setItem(0, c, new QTableWidgetItem);
    } else {
        FGrid->setRowCount(static_cast<int>(fill.Rows.size()));
        for (int r = 0; r < FGrid->rowCount(); ++r) {
            const TCompFuncGridRow& row = fill.Rows[static_cast<size_t>(r)];
            FGrid->setItem(r, 0, new QTableWidgetItem(row.Name));
            FGrid->setItem(r, 1, new QTableWidgetItem(row.Function));
            auto* handle = new QTableWidgetItem(row.Handle);
            // The handle must stay as filled, because CellEdited reads it back to find where an
            // edit belongs.
            handle->setFlags(handle->flags() & ~Qt::ItemIsEditable);
            FGrid->setItem(r, 2, handle);
        }
    }
    FFilling = false;
}

void TCompFuncListPage::TabSheetCompFuncListShow()
{
    FForm.ResizeCompFuncColumns();
    UpdateCompFuncList(cfm_Both, false);
    FChanged = false;
}

void TCompFuncListPage::TabSheetCompFuncListExit()
{
    if (FChanged)
        FForm.UpdatePreviewImage(false);
    FChanged = false;
}

void TCompFuncListPage::ResetClick(int mode)
{
    QPushButton* button = mode == cfm_Names ? FResetNames : FResetFunctions;
    button->setEnabled(false);
    UpdateCompFuncList(mode, true);
    // Without options the refill returns early and leaves the button off; this sets it by the
    // grid's state in that case too.
    button->setEnabled(FGrid->isEnabled());
    FForm.SetProjectModified();
    if (TPreviewPage* preview = FForm.PreviewPage()) {
        // The flag covers just this one redraw. FChanged is not set by a reset, since the preview
        // is brought up to date here at once.
        preview->ButtonPressedSkipHeatCalc = true;
        preview->UpdatePreviewImage(false);
        preview->ButtonPressedSkipHeatCalc = false;
    }
}

// The result 0 also stands for an edit that was ignored: no such cell, the handle column, or a
// fill under way.
int TCompFuncListPage::CellEdited(int row, int column, const String& value)
{
    QTableWidgetItem* cell = FGrid->item(row, column);
    if (!cell || column > 1 || FFilling)
        return 0;
    // The name column as it would be with the edit in place.
    QStringList names;
    // With the names A, B, C and row 1 of column 0 edited to A, the test sees A, A, C. For an edit
    // in column 1 the names go in as they stand.
    for (int r = 0; r < FGrid->rowCount(); ++r) {
        const QTableWidgetItem* name = FGrid->item(r, 0);
        names << (column == 0 && r == row ? value : name ? name->text() : String());
    }
    const int refusal = CompFuncCellRefusal(names, value);
    // Marking comes before the return, so typing the old text again still removes the mark of an
    // earlier refusal.
    MarkCell(row, column, refusal);
    if (refusal != 0 || value == cell->text())
        return refusal;
    FFilling = true;
    cell->setText(value);
    FFilling = false;
    const QTableWidgetItem* handle = FGrid->item(row, 2);
    StoreCompFuncCell(FForm.Project(), handle ? handle->text() : String(), value, column);
    FForm.SetProjectModified();
    FChanged = true;
    return 0;
}

// Sets or removes the refusal's icon and tooltip. FFilling is held because both calls change the
// item. A refusal also pops its text up below the cell at once, without waiting for the mouse to
// hover.
void TCompFuncListPage::MarkCell(int row, int column, int refusal)
{
    QTableWidgetItem* cell = FGrid->item(row, column);
    FFilling = true;
    if (refusal == 0) {
        cell->setIcon(QIcon());
        cell->setToolTip(String());
    } else {
        const String why = FForm.GetLanguageText(2003) + u'\n' + FForm.GetLanguageText(refusal);
        cell->setIcon(FGrid->style()->standardIcon(QStyle::SP_MessageBoxCritical));
        cell->setToolTip(why);
        const QRect rect = FGrid->visualItemRect(cell);
        QToolTip::showText(FGrid->viewport()->mapToGlobal(rect.bottomLeft()), why,
                           FGrid->viewport(), rect);
    }
    FFilling = false;
}

} // namespace panel
