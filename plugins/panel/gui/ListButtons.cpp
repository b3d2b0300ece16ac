/*
 * Adds up, down and delete buttons below two list widgets and carries out their clicks. Both lists
 * share the same code, chosen by TWhich as index into FLists. For the extras, a list row and the
 * project's extra at the same index belong together, so moves and deletions are made in both
 * places; for the favourites just the list widget changes here. After each change the selection is
 * set again and the buttons are enabled to match it.
 */
#include "ListButtons.h"

#include "FormTessaro.h"
#include "HeatPage.h"
#include "PanelView.h"
#include "PreviewPage.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace panel {

TListButtons::TListButtons(TFormTessaro& form) : QObject(&form), FForm(form)
{
    setObjectName(QStringLiteral("ListButtons"));
    FLists[Favourites].List = form.findChild<QListWidget*>(QStringLiteral("ListBoxFavorites"));
    FLists[Extras].List = form.findChild<QListWidget*>(QStringLiteral("ListBoxExtra"));
    Build(Favourites, "SpeedButtonFavUp", "SpeedButtonFavDown", "SpeedButtonFavDelete");
    Build(Extras, "SpeedButtonExtraUp", "SpeedButtonExtraDown", "SpeedButtonExtraDelete");
}

// Returns early when the form has no such list, leaving the three buttons null. The other methods
// therefore test the list, or the row read from it, before they touch a button.
void TListButtons::Build(TWhich which, const char* up, const char* down, const char* remove)
{
    TList& l = FLists[which];
    if (!l.List)
        return;
    auto* layout = qobject_cast<QBoxLayout*>(l.List->parentWidget()->layout());
    auto* row = new QHBoxLayout;
    const auto button = [&](const char* name, const char* mark) {
        auto* b = new QToolButton(l.List->parentWidget());
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(mark));
        b->setEnabled(false);
        row->addWidget(b);
        return b;
    };
    l.Up = button(up, "\u25B2");
    l.Down = button(down, "\u25BC");
    l.Remove = button(remove, "\u2716");
    row->addStretch(1);
    // The row goes directly below the list in the layout that holds it.
    if (layout)
        layout->insertLayout(layout->indexOf(l.List) + 1, row);
    connect(l.Up, &QToolButton::clicked, this, [this, which] { Move(which, -1); });
    connect(l.Down, &QToolButton::clicked, this, [this, which] { Move(which, 1); });
    connect(l.Remove, &QToolButton::clicked, this, [this, which] { Delete(which); });
    connect(l.List, &QListWidget::currentRowChanged, this,
            [this, which] { UpdateListButtons(which); });
}

void TListButtons::FillExtrasList()
{
    QListWidget* list = FLists[Extras].List;
    if (!list)
        return;
    list->clear();
    for (const TExtraLine& e : FForm.Project().Extras)
        list->addItem(e.Text);
    UpdateListButtons(Extras);
}

// With three entries, row 0 allows delete and down, row 1 allows all three buttons and row 2
// delete and up. Without a current row (-1) all are off.
void TListButtons::UpdateListButtons(TWhich which)
{
    const TList& l = FLists[which];
    if (!l.List)
        return;
    const int count = l.List->count();
    const int at = l.List->currentRow();
    l.Remove->setEnabled(at >= 0 && count >= 1);
    l.Up->setEnabled(count >= 2 && at > 0);
    l.Down->setEnabled(count >= 2 && at >= 0 && at < count - 1);
}

// Called after a deletion with the deleted row, so the following entry is selected, or the last
// one if there is none: deleting row 2 of three selects row 1. An emptied list gets -1, which
// means no selection.
void TListButtons::Select(TWhich which, int row)
{
    QListWidget* list = FLists[which].List;
    const int count = list->count();
    list->setCurrentRow(row < count ? row : count - 1);
}

void TListButtons::Move(TWhich which, int direction)
{
    QListWidget* list = FLists[which].List;
    const int at = list ? list->currentRow() : -1;
    const int to = at + direction;
    // A missing list gives a row of -1, so the first test returns before the list is used in the
    // last one.
    if (at < 0 || to < 0 || to >= list->count())
        return;
    // Taking the item out first makes the target index right in both directions: for A B C, moving
    // B down leaves A C, and inserting at 2 gives A C B.
    list->insertItem(to, list->takeItem(at));
    if (which == Extras) {
        auto& extras = FForm.Project().Extras;
        // The rows are neighbours, so a swap has the same effect on the project as the move has on
        // the list.
        if (to < static_cast<int>(extras.size()) && at < static_cast<int>(extras.size()))
            std::swap(extras[static_cast<size_t>(at)], extras[static_cast<size_t>(to)]);
        FForm.SetProjectModified(true);
    }
    // Taking the item out changed the current row, so the moved entry is selected again and a
    // further click moves it on.
    list->setCurrentRow(to);
    UpdateListButtons(which);
}

void TListButtons::Delete(TWhich which)
{
    QListWidget* list = FLists[which].List;
    const int at = list ? list->currentRow() : -1;
    if (at < 0)
        return;
    if (which == Favourites) {
        // takeItem hands the item over to the caller, which has to delete it.
        delete list->takeItem(at);
        Select(which, at);
        UpdateListButtons(which);
        return;
    }
    TPanelProject& project = FForm.Project();
    bool placed = false;
    if (at < static_cast<int>(project.Extras.size())) {
        const TExtra& extra = project.Extras[static_cast<size_t>(at)].Extra;
        placed = extra.ExtraPlaceStatus == TExtraStatus::es_Placed;
        if (placed) {
            // The places in the panels are freed before the erase, because extra refers to the
            // element that the erase removes.
            for (auto& panel : project.Panels)
                panel->FreePlacesOf(extra.ExtraHandle);
        }
        project.Extras.erase(project.Extras.begin() + at);
    }
    delete list->takeItem(at);
    Select(which, at);
    if (FForm.PanelView())
        FForm.PanelView()->TabSetPanelChange();
    UpdateListButtons(which);
    if (FForm.PreviewPage())
        FForm.PreviewPage()->ShowModuleCounts();
    auto* pages = FForm.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    const String shown =
        pages && pages->currentWidget() ? pages->currentWidget()->objectName() : String();
    // The heat is recalculated only for a page on show: on the export page after each deletion, on
    // the power dissipation page just when the extra had been placed.
    if (FForm.HeatPage() && ((placed && shown == QStringLiteral("TabSheetPowerDissipation")) ||
                             shown == QStringLiteral("TabSheetExport")))
        FForm.HeatPage()->CalculateHeat(false);
    if (TFormTessaro::Seams().UpdateOtherExportButtons)
        TFormTessaro::Seams().UpdateOtherExportButtons(FForm);
    // The extra is gone from the project: closing must ask before losing that.
    FForm.SetProjectModified(true);
}

} // namespace panel
