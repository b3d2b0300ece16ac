/*
 * Shows the Tools menu entries in a two-column grid and writes them back to the host's lists of
 * names and programs. Create must run first, because the other methods use the widgets it makes. A
 * press in the grid reaches ToolsMouseDown through an event filter, which stores the position that
 * the three menu handlers later use to find their row. Edits stay in the grid until Ok copies them
 * out, and ToolsChanged decides whether the menu and the settings follow.
 */
#include "options/ToolsPage.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "options/OptionsGrid.h"
#include "options/OptionsHost.h"
#include "uicore/Dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>

namespace {

// Presses in the grid's viewport go to the page before the grid handles them.
class TPressFilter : public QObject {
public:
    // The filter is owned by the grid but only refers to the page, so the page must outlive the
    // grid.
    TPressFilter(QObject* AParent, TToolsPage& APage) : QObject(AParent), FPage(APage) {}
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::MouseButtonPress) {
            auto* Press = static_cast<QMouseEvent*>(AEvent);
            FPage.ToolsMouseDown(Press->position().toPoint(), Press->button() == Qt::RightButton);
        }
        // The base class returns false, so the press still goes on to the grid for selecting and
        // editing.
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    TToolsPage& FPage;
};

} // namespace

QWidget* TToolsPage::Create(TOptionsDialog& ADialog)
{
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("TabSheet6"));
    auto* Layout = new QGridLayout(Sheet);
    ToolsMenuLabel = new QLabel(Sheet);
    ToolsMenuLabel->setObjectName(QStringLiteral("ToolsMenuLabel"));
    ToolsProgNameLabel = new QLabel(Sheet);
    ToolsProgNameLabel->setObjectName(QStringLiteral("ToolsProgNameLabel"));
    Tools = new QTableWidget(1, 2, Sheet);
    Tools->setObjectName(QStringLiteral("Tools"));
    Tools->horizontalHeader()->hide();
    Tools->verticalHeader()->hide();
    // The row height grows with the screen resolution: 20 pixels at 96 dpi, 16 * 144 / 96 + 4 = 28
    // at 144 dpi. Multiplying first keeps the integer division from losing the fraction.
    Tools->verticalHeader()->setDefaultSectionSize(16 * Sheet->logicalDpiY() / 96 + 4);
    Tools->setColumnWidth(0, 160);
    Tools->setColumnWidth(1, 440);
    Tools->horizontalHeader()->setStretchLastSection(true);
    Tools->setDragDropMode(QAbstractItemView::InternalMove);
    Layout->addWidget(ToolsMenuLabel, 0, 0);
    Layout->addWidget(ToolsProgNameLabel, 0, 1);
    Layout->addWidget(Tools, 1, 0, 1, 2);
    Layout->setColumnStretch(1, 1);
    EditToolsPopUp = new QMenu(Sheet);
    EditToolsPopUp->setObjectName(QStringLiteral("EditToolsPopUp"));
    AddToolsMenuItem = EditToolsPopUp->addAction(String());
    RemoveToolsMenuItem = EditToolsPopUp->addAction(String());
    EditToolsMenuItem = EditToolsPopUp->addAction(String());
    // Sheet is the context object of these connections, so they end when the sheet is destroyed.
    QObject::connect(AddToolsMenuItem, &QAction::triggered, Sheet,
                     [this] { AddToolsMenuItemClick(); });
    QObject::connect(RemoveToolsMenuItem, &QAction::triggered, Sheet,
                     [this] { RemoveToolsMenuItemClick(); });
    QObject::connect(EditToolsMenuItem, &QAction::triggered, Sheet,
                     [this] { EditToolsMenuItemClick(); });
    Tools->viewport()->installEventFilter(new TPressFilter(Tools, *this));
    // A click, an edit in place or a moved row touches the grid.
    QObject::connect(Tools, &QTableWidget::cellClicked, Sheet, [this] { ToolsChanged = true; });
    // Cells written by code raise this signal too; changes made while InitControls() holds are not
    // counted as the user's.
    QObject::connect(Tools, &QTableWidget::itemChanged, Sheet, [this, &ADialog] {
        if (!ADialog.InitControls())
            ToolsChanged = true;
    });
    return Sheet;
}

void TToolsPage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    ToolsMenuLabel->setText(GetLanguageText(83));
    ToolsProgNameLabel->setText(GetLanguageText(84));
    AddToolsMenuItem->setText(GetLanguageText(1515));
    RemoveToolsMenuItem->setText(GetLanguageText(1516));
    EditToolsMenuItem->setText(GetLanguageText(1517));
}

// Without a host or lists the count is 0 and one blank row remains to press on. The program list
// may be shorter: with three names and two programs, row 2 gets its name and a blank program.
void TToolsPage::Init(TOptionsDialog& ADialog)
{
    IOptionsHost* Host = OptionsHost();
    TTools* Entries = Host ? Host->Tools() : nullptr;
    const int Count = Entries && Entries->MenuNames ? Entries->MenuNames->Count() : 0;
    Tools->setRowCount(qMax(1, Count));
    for (int R = 0; R < qMax(1, Count); ++R) {
        SetGridCell(Tools, R, 0, R < Count ? Entries->MenuNames->Strings(R) : String());
        SetGridCell(Tools, R, 1,
                    R < Count && R < Entries->ProgNames->Count() ? Entries->ProgNames->Strings(R)
                                                                 : String());
    }
    // Cleared after the loop, since filling the cells can set it.
    ToolsChanged = false;
    Tools->setEnabled(!ADialog.DesignSymbol() && Entries && Entries->MenuNames);
}

void TToolsPage::ToolsMouseDown(const QPoint& APos, bool ARight, bool AOpenMenu)
{
    // Stored for both buttons and before any check, because popup() returns at once and the
    // handlers run later.
    FPressPos = APos;
    if (!ARight || !CheckSettingsWritable(true))
        return;
    ToolsChanged = true;
    if (AOpenMenu)
        EditToolsPopUp->popup(Tools->viewport()->mapToGlobal(APos));
}

// Asks for the name, then for the program. Cancelling the second question deletes the row again,
// so no entry is left with a name alone.
void TToolsPage::AddToolsMenuItemClick()
{
    const String Caption = StripHotkey(AddToolsMenuItem->text());
    int Row = -1;
    if (!EditGridCell(Tools, 0, FPressPos, ToolsMenuLabel->text(), Caption, Row))
        return;
    String Program;
    if (InputText(Caption, ToolsProgNameLabel->text(), false, Program, false))
        SetGridCell(Tools, Row, 1, Program);
    else
        DeleteGridRow(Tools, FPressPos, 0, false, Row);
}

void TToolsPage::RemoveToolsMenuItemClick()
{
    DeleteGridRow(Tools, FPressPos, 0, true, -1);
}

void TToolsPage::EditToolsMenuItemClick()
{
    const int Row = GridRowAtPos(Tools, FPressPos, false);
    if (Row < 0)
        return;
    const String Caption = StripHotkey(AddToolsMenuItem->text());
    String Name = GridCell(Tools, Row, 0);
    if (!InputText(Caption, ToolsMenuLabel->text(), false, Name, false))
        return;
    // The name is kept at this point, even if the question for the program is then cancelled.
    SetGridCell(Tools, Row, 0, Name);
    String Program = GridCell(Tools, Row, 1);
    if (InputText(Caption, ToolsProgNameLabel->text(), false, Program, false))
        SetGridCell(Tools, Row, 1, Program);
}

// Acts in one step of the dialog's OK only. The lists are refilled on each such call; rebuilding
// the menu and writing the settings wait for ToolsChanged.
void TToolsPage::Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog)
{
    IOptionsHost* Host = OptionsHost();
    TTools* Entries = Host ? Host->Tools() : nullptr;
    if (AStep != os_Tools || !Entries || !Entries->MenuNames || !Entries->ProgNames)
        return;
    // Both lists are emptied and filled row by row together, so that index R means the same entry
    // in each.
    Entries->MenuNames->Clear();
    Entries->ProgNames->Clear();
    for (int R = 0; R < Tools->rowCount(); ++R) {
        Entries->MenuNames->Add(GridCell(Tools, R, 0));
        Entries->ProgNames->Add(GridCell(Tools, R, 1));
    }
    if (!ToolsChanged)
        return;
    Host->InitToolsMenu(false);
    if (TDefsObject* Settings = Defs()) {
        Settings->WriteToolsSection(*Entries);
        if (TStringList* Plugins = Host->PluginFiles())
            Settings->WritePluginsSection(Plugins);
    }
}
