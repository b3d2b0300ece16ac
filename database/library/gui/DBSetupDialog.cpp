/*
 * Lets a user edit how one database is used: which columns are displayed, which column fills which
 * role, and the menu table and file links. ExecuteDBSetupDialog builds the dialog, loads its
 * captions, then lets Prepare open the table and copy the set-up into working lists and widgets.
 * The handlers work on those copies and on the dialog's own TreeMenu, and the set-up itself is
 * written in OkBtnClick, so a cancelled dialog leaves its mapping as it was. DisplayFields and
 * FreeFields share out the table's columns between them, and the grid and the free list are
 * redrawn from them. While fFilling is set, the change handlers ignore what the code itself puts
 * into the widgets.
 */
#include "database/library/gui/DBSetupDialog.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLibrary.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/core/PathRoutines.h"
#include "database/library/gui/DBControls.h"
#include "database/library/gui/DBMenuBrowser.h"
#include "database/library/gui/DBMessageDialog.h"
#include "database/library/gui/DBTreeViewMenu.h"
#include "database/library/gui/DlgPlacement.h"
#include "database/library/gui/OpenDBDialog.h"
#include "database/library/gui/RegisterDBLibGui.h"
#include "foundation/gui/UiHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Kept outside the class so that the constructor's load, the destructor's save and later dialogs
// of the same run use one object.
TDlgPlacement GPlacement;
TDlgPlacement GSelectPlacement;

// Looks up a caption by its number on each call. Not the same as m.Text(property) further down,
// which reads a mapping out of the set-up.
String Text(Word ANumber)
{
    return GetDBLanguageText(ANumber);
}

// Also serves as a state: SetTextColour and RowMarkedInvalid compare against it, so marking code
// must use this constant and not a similar red.
const QColor Red(255, 0, 0);

// The mapping boxes: page, label, its text, box, the property it edits.
struct TBoxDef {
    // Must be one of the keys of the pages hash in BuildPages; any other name gives a null page,
    // which AddBoxRow would dereference.
    const char* Page;
    const char* Label;
    // A language text number; the text itself is set later by LoadResourceString.
    Word LabelText;
    // Object name of the box, by which other code finds it with findChild, so renaming it here
    // means renaming it there too.
    const char* Box;
    // The key for reading and writing the set-up, and the base of the lock name. Empty for a box
    // that only mirrors another one: loading and saving skip it.
    const char* Property;
};

// The order within a page is the order of its rows, since AddBoxRow appends each new pair at the
// bottom.
const TBoxDef BoxDefs[] = {
    {"Datapage", "ArticleLab", 7, "Articlebox", "ArticleField"},
    {"Datapage", "AltArticleLab", 116, "AltArticlebox", "AltArticleField"},
    {"Datapage", "TypeLab", 8, "Typebox", "TypeField"},
    {"Datapage", "FunctionLab", 9, "FunctionBox", "FunctionField"},
    {"Datapage", "DescriptionLab", 234, "DescriptionBox", "DescriptionField"},
    {"Datapage", "Price1Lab", 38, "Price1Box", "Price1Field"},
    {"Datapage", "DisCount1Lab", 114, "Discount1Box", "Discount1Field"},
    {"Datapage", "Price2Lab", 39, "Price2box", "Price2Field"},
    {"Datapage", "Discount2Lab", 115, "Discount2Box", "Discount2Field"},
    {"Datapage", "PackUnitLab", 253, "PackUnitBox", "PackUnitField"},
    {"Datapage", "SymbolLab", 275, "Symbolbox", "SymbolField"},
    {"Datapage", "SLDSymbolLab", 256, "SLDSymbolBox", "SLDSymbolField"},
    {"Datapage", "SymbolRefLab", 202, "SymbolRefBox", "SymbolRefField"},
    {"Datapage", "PinNameLab", 36, "Pinnamebox", "PinNameField"},
    {"Datapage", "PinLabelLab", 273, "PinLabelBox", "PinLabelField"},
    {"Datapage", "MechSymbLab", 37, "MechSymbolBox", "MecSymbolField"},
    {"ComponentAccessoriesPage", "AdditionalsLab", 277, "AdditionalsBox", "AdditionalsField"},
    {"ComponentAccessoriesPage", "OptionalAccessoryLab", 279, "OptionalAccessoryBox",
     "OptionalAccessoryField"},
    {"ComponentAccessoriesPage", "AddOnLab", 280, "AddOnBox", "AddOnField"},
    {"LineDataPage", "LineArticleLab", 7, "LineArticleBox", ""},
    {"LineDataPage", "LineAltArticleLab", 116, "LineAltArticleBox", ""},
    {"LineDataPage", "LineTypeLab", 271, "LineTypeBox", "LineTypeField"},
    {"LineDataPage", "LineFunctionLab", 272, "LineFunctionBox", "LineFunctionField"},
    {"Compsearch", "FabrikatLab", 209, "FabrikatBox", "FabrikatField"},
    {"Compsearch", "ApprovedLab", 210, "ApprovedBox", "ApprovedField"},
    {"Compsearch", "ObsoleteLab", 218, "ObsoleteBox", "ObsoleteField"},
    {"LinkPage", "DefaultLinkFieldLab", 235, "DefaultLinkFieldBox", "DefaultLinkField"},
    {"LinkPage", "PreviewFieldLab", 251, "PreviewFieldBox", "PreviewField"},
    {"LinkPage", "SubDrawingLab", 257, "SubDrawingBox", "SubDrawingField"},
    {"TessaroPage", "TsrCurrentLab", 259, "TsrCurrentBox", "TsrCurrentField"},
    {"TessaroPage", "TsrPhasesLab", 260, "TsrPhasesBox", "TsrPhasesField"},
    {"TessaroPage", "TsrModulesLab", 261, "TsrModulesBox", "TsrModulesField"},
    {"TessaroPage", "TsrCompFuncLab", 262, "TsrCompFuncBox", "TsrCompFuncField"},
    {"TessaroPage", "TsrCalcDataLab", 265, "TsrCalcDataBox", "TsrCalcDataField"},
    {"TessaroPage", "TsrMechLab", 37, "TsrMechBox", "TsrMechField"},
    {"ElectronicPage", "PowerSymLab", 177, "PowerSymBox", "PowerSymbolField"},
    {"ElectronicPage", "PowerPinsLab", 178, "PowerPinsBox", "PowerPinsField"},
};

// A mapping box's list shows every column when that fits above the screen's bottom (10 pixels
// to spare), else as many as fit, but at least 8.
class TMappingBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Example with rows of 16 pixels and the screen's bottom at 768: 40 entries from 500 would end
    // at 1140, past the limit of 758. The 382 pixels too many round up to 24 rows, one more is
    // taken off as slack, and 15 rows remain, ending at 740. From 700 the same sum gives 2, so the
    // minimum of 8 applies.
    static int VisibleRows(int ACount, int AListTop, int ARowHeight, int AScreenBottom)
    {
        const int end = AListTop + ACount * ARowHeight;
        if (end < AScreenBottom - 10)
            return ACount;
        // Adding ARowHeight - 1 before dividing rounds up, so a partly hidden row counts as a
        // whole one.
        const int below = (end - (AScreenBottom - 10) + ARowHeight - 1) / ARowHeight;
        // May exceed ACount for a short list near the bottom; that does no harm, as the result is
        // just an upper limit for the popup.
        return std::max(8, ACount - below - 1);
    }
    // Measured anew at each opening, because the window may have been moved or taken to another
    // screen since the last time.
    void showPopup() override
    {
        const QScreen* screen = this->screen();
        const int bottom = screen ? screen->availableGeometry().bottom() : 768;
        const int top = mapToGlobal(QPoint(0, height())).y();
        // sizeHintForRow answers -1 for an empty list; the minimum of 1 keeps VisibleRows from
        // dividing by zero or a negative height.
        const int row = std::max(1, view()->sizeHintForRow(0));
        setMaxVisibleItems(VisibleRows(count(), top, row, bottom));
        QComboBox::showPopup();
    }
};

// ArticleField gives LockArticleField, and LineTypeField gives LockLineTypeField.
// LineFunctionField alone has its Lock in the middle of the name, so it can't be built by the
// prefix.
String LockOf(const String& AProperty)
{
    return AProperty == u"LineFunctionField" ? QStringLiteral("LineLockFunctionField")
                                             : QStringLiteral("Lock") + AProperty;
}

void SetTextColour(QComboBox* ABox, const QColor& AColour)
{
    QPalette p = ABox->palette();
    p.setColor(QPalette::Text, AColour);
    ABox->setPalette(p);
    // The mark is stored beside the colour so that IsMarked need not interpret a palette.
    // Colouring a box without this function would leave the two out of step.
    ABox->setProperty("Marked", AColour == Red);
}

// JustifyBox lists the texts 32, 33 and 34 in that order and its index is cast to TDBAlignment, so
// these numbers, the box and the enum's values have to agree: left, right, centre.
Word AlignmentText(TDBAlignment AAlignment)
{
    return AAlignment == taRightJustify ? 33 : AAlignment == taCenter ? 34 : 32;
}

QToolButton* ListButton(QWidget* AParent, const char* AName, const char* AText)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(QLatin1String(AName));
    b->setText(QLatin1String(AText));
    return b;
}

// A null list counts as an empty one; the loop condition tests the pointer before it asks for the
// count.
QStringList ListOf(const TStrings* AList)
{
    QStringList out;
    for (int i = 0; AList && i < AList->Count(); ++i)
        out << AList->Strings(i);
    return out;
}

QStringList Entries(const QListWidget* AList)
{
    QStringList out;
    for (int i = 0; i < AList->count(); ++i)
        out << AList->item(i)->text();
    return out;
}

// Rows of one height; never lower than the font's line, so a larger font than the design's
// is not cut.
class TItemHeightDelegate : public QStyledItemDelegate {
public:
    TItemHeightDelegate(int AHeight, QObject* AParent)
        : QStyledItemDelegate(AParent), FHeight(AHeight)
    {}
    // The width stays the style's own. With a height of 13 and a font line of 16 the row becomes
    // 16, with a font line of 11 it stays 13.
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        return {QStyledItemDelegate::sizeHint(AOption, AIndex).width(),
                std::max(FHeight, AOption.fontMetrics.height())};
    }

private:
    int FHeight;
};

void SetItemHeight(QListWidget* AList, int AHeight)
{
    // A view does not take ownership of its delegate, so the list is passed as the parent and
    // deletes it in the end.
    AList->setItemDelegate(new TItemHeightDelegate(AHeight, AList));
}

} // namespace

// ---- The list-selection dialog

TSelectListItems::TSelectListItems(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("SelectListItems"));
    setWindowFlag(Qt::Tool, true);
    resize(243, 343);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    SetItemHeight(CheckListBox1, 13);
    layout->addWidget(CheckListBox1, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The buttons are plain children of the status bar without a layout; resizeEvent gives them
    // their places.
    OkBtn = new QPushButton(Text(12), StatusBar1);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(Text(4), StatusBar1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton* b : {OkBtn, CancelBtn})
        b->resize(75, b->sizeHint().height());
    // Leaves 4 pixels above and 4 below the buttons, matching the y of 4 used in resizeEvent.
    StatusBar1->setFixedHeight(OkBtn->height() + 8);
    layout->addWidget(StatusBar1);
    // The width is the 243 set above, so the dialog can grow but not get narrower than its design.
    setMinimumWidth(width());
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on the row's text toggles the check mark too, so the small box need not be
    // hit.
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* AItem) {
        AItem->setCheckState(AItem->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    // Comes after the default size has been set, so that the resize above can't undo the loaded
    // bounds.
    LoadDlgFormBounds(this, GSelectPlacement, DBFormIniFileName());
}

void TSelectListItems::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Cancel sits at the right, clear of a scroll bar's width, and OK goes to its left. With a bar
    // 243 wide, buttons of 75 and a scroll bar of 16, Cancel starts at 150 and OK at 71. Cancel
    // must be placed first because OK is measured from it.
    CancelBtn->move(StatusBar1->width() - CancelBtn->width() - scroll - 2, 4);
    OkBtn->move(CancelBtn->x() - 4 - OkBtn->width(), 4);
}

// One row per value of AValues. A selected name that AValues lacks gets no row, so the user can't
// untick it; TakeChecked leaves such names in the list.
void TSelectListItems::Fill(const QStringList& AValues, const QStringList& ASelectedValues)
{
    CheckListBox1->clear();
    for (const String& value : AValues) {
        // Constructing the item with the list as its parent already appends it; no addItem
        // follows.
        auto* item = new QListWidgetItem(value, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ASelectedValues.contains(value, Qt::CaseInsensitive) ? Qt::Checked
                                                                                 : Qt::Unchecked);
    }
}

// Changes the list in place instead of rebuilding it, so the user's order survives. With C, X, A
// selected and rows A, B, C, unticking A and ticking B gives C, X, B: A is removed, B goes to the
// end, C keeps its place and X, which has no row, is left alone.
void TSelectListItems::TakeChecked(QStringList& ASelectedValues) const
{
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const QListWidgetItem* item = CheckListBox1->item(i);
        // Index of the first entry equal to the row's text without regard to case, or -1. If a
        // name occurs twice, unticking its row takes out the first one.
        qsizetype found = -1;
        for (qsizetype k = 0; k < ASelectedValues.size() && found < 0; ++k)
            if (ASelectedValues[k].compare(item->text(), Qt::CaseInsensitive) == 0)
                found = k;
        if (item->checkState() == Qt::Checked && found < 0)
            ASelectedValues << item->text();
        else if (item->checkState() != Qt::Checked && found >= 0)
            ASelectedValues.removeAt(found);
    }
}

// The caller's list is changed only when the dialog was accepted; on cancel it is untouched and
// the answer is false.
bool TSelectListItems::Execute(const QStringList& AValues, QStringList& ASelectedValues)
{
    Fill(AValues, ASelectedValues);
    if (exec() != QDialog::Accepted)
        return false;
    TakeChecked(ASelectedValues);
    return true;
}

// ---- The set-up dialog

TDBsetupDialog::TDBsetupDialog(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("DBsetupDialog"));
    SetDBHelpContext(this, 326);
    if (!qApp->windowIcon().isNull())
        setWindowIcon(qApp->windowIcon());
    // Has to come first: the lines below look widgets up by name and use the results without a
    // null test.
    BuildPages();
    // What the host program shows of the mapping.
    const int program = DBLibrary().Defs()->ProgramType;
    // Each name must be one that BuildPages gives out. Prepare later sets the two PinLabel widgets
    // again, by OEM type, so this result is not final for them.
    for (const char* name :
         {"PinNameLab", "Pinnamebox", "PinLabelLab", "PinLabelBox", "MechSymbLab",
          "SymbolFieldList", "AdditionalsLab", "OptionalAccessoryLab", "AdditionalsBox"})
        findChild<QWidget*>(QLatin1String(name))->setVisible(program == 2 || program == 3);
    for (const char* name : {"PowerSymLab", "PowerSymBox", "PowerPinsLab", "PowerPinsBox"})
        findChild<QWidget*>(QLatin1String(name))->setVisible(program == 3);
    // Hides just the tab. The page's boxes stay in fBoxes, so OkBtnClick writes back the values
    // that were loaded into them.
    PageControl->setTabVisible(PageControl->indexOf(ElectronicPage), program == 3);
    for (QListWidget* list : {SymbolFieldList, CWFieldsList})
        list->setMinimumHeight(4 * list->fontMetrics().height());
    SetItemHeight(SymbolFieldList, int(std::lround(13 * GetScreenScale())));
    // Never shown here: this hidden menu serves to read, hold and save the menu settings that the
    // menu page edits.
    TreeMenu = new TDBTreeViewMenu(this);
    TreeMenu->hide();
    PageControl->setCurrentWidget(Fieldpage);
    resize(620, 520);
    // Takes the 620 by 520 set in the line above as the smallest size.
    setMinimumSize(size());
    LoadDlgFormBounds(this, GPlacement, DBFormIniFileName());
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (QLabel* image : {ArtWarningImage, altArtWarningImage}) {
        image->setPixmap(warning.pixmap(16, 16));
        image->hide();
    }
    // Held in a member so that the folder question can be replaced from outside; FileLinkEditClick
    // and FileLinkNewClick both ask through it. An empty answer means that no folder was chosen.
    FolderChooser = [this](const String& ATitle, const String& AStart) {
        return QFileDialog::getExistingDirectory(this, ATitle, AStart);
    };
}

TDBsetupDialog::~TDBsetupDialog()
{
    // Runs however the dialog ends, so the bounds are saved after Cancel as well as after OK.
    SaveDlgFormBounds(this, GPlacement, DBFormIniFileName());
}

// Adds one label and box at the bottom of a page and registers the box in fBoxes. That list is
// what MappingBox searches, Prepare fills, eventFilter checks and OkBtnClick saves, so a box made
// without this method would take part in none of it.
QWidget* TDBsetupDialog::AddBoxRow(QWidget* APage, const char* ALabel, const char* ABox,
                                   const String& AProperty, Word AText)
{
    // The cast is unchecked and relies on each page having been given a QGridLayout by the page
    // helper in BuildPages.
    auto* grid = static_cast<QGridLayout*>(APage->layout());
    const int row = grid->rowCount();
    auto* label = new QLabel(APage);
    label->setObjectName(QLatin1String(ALabel));
    // Remembers the number only; LoadResourceString turns it into a caption by the label's object
    // name.
    fLabelTexts.insert(label->objectName(), AText);
    auto* box = new TMappingBox(APage);
    box->setObjectName(QLatin1String(ABox));
    // Editable so that the box can show a name that is not in its list, such as a stored column
    // the table no longer has. The read-only line edit keeps the user from typing one.
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Both the box and its inner edit are watched, as events may arrive at either; eventFilter
    // finds the box through the edit's parent.
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    fBoxes.emplace_back(AProperty, box);
    // activated is sent for a choice by the user and not when code sets the index, so loading the
    // boxes does not come through here. Index 0 is the entry for no column, and any choice takes
    // away the red mark.
    connect(box, &QComboBox::activated, this, [this, box](int AIndex) {
        if (AIndex == 0)
            NoneChosen(box);
        SetTextColour(box, palette().color(QPalette::Text));
    });
    return box;
}

// Creates the widgets and their connections, with most captions left empty for LoadResourceString.
// The mapping boxes must exist before the later blocks, which look them up by property or name.
void TDBsetupDialog::BuildPages()
{
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl, 1);
    const auto page = [this](const char* AName) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(AName));
        auto* grid = new QGridLayout(w);
        grid->setColumnStretch(1, 1);
        PageControl->addTab(w, QString());
        return w;
    };
    // The order of these calls is the order of the tabs. Other code finds a tab through indexOf,
    // so it does not depend on the position.
    Fieldpage = page("Fieldpage");
    Datapage = page("Datapage");
    ComponentAccessoriesPage = page("ComponentAccessoriesPage");
    LineDataPage = page("LineDataPage");
    Compsearch = page("Compsearch");
    Menupage = page("Menupage");
    LinkPage = page("LinkPage");
    TessaroPage = page("TessaroPage");
    ElectronicPage = page("ElectronicPage");
    ComponentWizardPage = page("ComponentWizardPage");
    // Translates the Page names of BoxDefs into widgets. Pages without mapping boxes, such as
    // Menupage, are not needed here.
    const QHash<QString, QWidget*> pages{{"Datapage", Datapage},
                                         {"ComponentAccessoriesPage", ComponentAccessoriesPage},
                                         {"LineDataPage", LineDataPage},
                                         {"Compsearch", Compsearch},
                                         {"LinkPage", LinkPage},
                                         {"TessaroPage", TessaroPage},
                                         {"ElectronicPage", ElectronicPage}};

    // Display fields.
    {
        auto* grid = static_cast<QGridLayout*>(Fieldpage->layout());
        auto* freeLab = new QLabel(Fieldpage);
        freeLab->setObjectName(QStringLiteral("FreeFieldsLab"));
        fLabelTexts.insert(freeLab->objectName(), 28);
        FieldListBox = new QListWidget(Fieldpage);
        FieldListBox->setObjectName(QStringLiteral("FieldListBox"));
        auto* buttons = new QVBoxLayout;
        const auto button = [&](const char* AName, const char* AText) {
            auto* b = new QPushButton(QLatin1String(AText), Fieldpage);
            b->setObjectName(QLatin1String(AName));
            buttons->addWidget(b);
            return b;
        };
        AddBtn = button("AddBtn", ">");
        AddAllBtn = button("AddAllBtn", ">>");
        RemoveBtn = button("RemoveBtn", "<");
        RemoveAllBtn = button("RemoveAllBtn", "<<");
        buttons->addStretch(1);
        // Column 0 is the field name, 1 the display name and 2 the alignment. WriteRow, the edit
        // handler and the key handling use these numbers directly.
        StringGrid = new QTableWidget(1, 3, Fieldpage);
        StringGrid->setObjectName(QStringLiteral("StringGrid"));
        StringGrid->setColumnWidth(0, 88);
        StringGrid->setColumnWidth(1, 155);
        StringGrid->setColumnWidth(2, 45);
        StringGrid->verticalHeader()->setDefaultSectionSize(19);
        StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
        // A child of the viewport, so that visualItemRect, which answers in viewport coordinates,
        // can be used as its geometry unchanged.
        JustifyBox = new QComboBox(StringGrid->viewport());
        JustifyBox->setObjectName(QStringLiteral("JustifyBox"));
        JustifyBox->hide();
        grid->addWidget(freeLab, 0, 0);
        grid->addWidget(FieldListBox, 1, 0);
        grid->addLayout(buttons, 1, 1);
        grid->addWidget(StringGrid, 1, 2);
        // Takes back the stretch the page helper gave to column 1, which holds the narrow buttons
        // here, and gives the room to the grid.
        grid->setColumnStretch(1, 0);
        grid->setColumnStretch(2, 1);
        connect(AddBtn, &QPushButton::clicked, this, &TDBsetupDialog::AddBtnClick);
        connect(AddAllBtn, &QPushButton::clicked, this, &TDBsetupDialog::AddAllBtnClick);
        connect(RemoveBtn, &QPushButton::clicked, this, &TDBsetupDialog::RemoveBtnClick);
        connect(RemoveAllBtn, &QPushButton::clicked, this, &TDBsetupDialog::RemoveAllBtnClick);
        // Takes over a display name the user typed. Cells are also written by WriteRow, hence the
        // fFilling test, and the empty last row has no item behind it, hence the test against
        // Count.
        connect(StringGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* AItem) {
            if (fFilling || AItem->column() != 1 || AItem->row() >= DisplayFields.Count())
                return;
            DisplayFields.Items(AItem->row()).DisplayName = AItem->text();
        });
        // Lays the alignment list over the current cell when it is in column 2 of a real item; a
        // move to any other cell hides it first.
        connect(StringGrid, &QTableWidget::currentCellChanged, this, [this](int ARow, int ACol) {
            JustifyBox->hide();
            if (ACol != 2 || ARow < 0 || ARow >= DisplayFields.Count())
                return;
            JustifyBox->setGeometry(StringGrid->visualItemRect(StringGrid->item(ARow, 2)));
            const QSignalBlocker block(JustifyBox);
            // The enum's value is used as the index here and cast back when an entry is chosen, so
            // the list must keep the enum's order.
            JustifyBox->setCurrentIndex(int(DisplayFields.Items(ARow).Alignment));
            JustifyBox->show();
        });
        // The box belongs to the current row, which is why that row receives the alignment. Focus
        // goes back to the grid so that the keyboard carries on there.
        connect(JustifyBox, &QComboBox::activated, this, [this](int AIndex) {
            SetAlignment(StringGrid->currentRow(), TDBAlignment(AIndex));
            JustifyBox->hide();
            StringGrid->setFocus();
        });
        StringGrid->installEventFilter(this);
        // Mouse and drag events of an item view arrive at its viewport, not at the view, so the
        // filter has to sit there. The grid itself is watched as well, for its keys.
        for (QWidget* viewport : {StringGrid->viewport(), FieldListBox->viewport()}) {
            viewport->setAcceptDrops(true);
            viewport->installEventFilter(this);
        }
    }

    for (const TBoxDef& def : BoxDefs) {
        QWidget* target = pages.value(QLatin1String(def.Page));
        AddBoxRow(target, def.Label, def.Box, QLatin1String(def.Property), def.LabelText);
    }

    // Data page: symbol fields, cache, warning images.
    const auto listWithButtons = [this](QWidget* APage, const char* AList, const char* AAdd,
                                        const char* ARemove, const char* AUp, const char* ADown,
                                        QListWidget*& AListOut, QToolButton*& AAddOut,
                                        QToolButton*& ARemoveOut, QToolButton*& AUpOut,
                                        QToolButton*& ADownOut) {
        // Shared by the two ordered lists, on the data page and the wizard page. The widgets go
        // out through reference parameters because the members are needed later, by
        // UpdateListButtons for instance.
        auto* grid = static_cast<QGridLayout*>(APage->layout());
        const int row = grid->rowCount();
        AListOut = new QListWidget(APage);
        AListOut->setObjectName(QLatin1String(AList));
        auto* buttons = new QHBoxLayout;
        AAddOut = ListButton(APage, AAdd, "+");
        ARemoveOut = ListButton(APage, ARemove, "-");
        AUpOut = ListButton(APage, AUp, "^");
        ADownOut = ListButton(APage, ADown, "v");
        for (QToolButton* b : {AAddOut, ARemoveOut, AUpOut, ADownOut})
            buttons->addWidget(b);
        buttons->addStretch(1);
        grid->addWidget(AListOut, row, 1);
        grid->addLayout(buttons, row + 1, 1);
        // The lambdas capture this plain pointer by value; they run long after the call and its
        // parameters are gone.
        QListWidget* list = AListOut;
        connect(AAddOut, &QToolButton::clicked, this, [this, list] { AddListEntries(list); });
        connect(ARemoveOut, &QToolButton::clicked, this, [this, list] { RemoveListEntry(list); });
        connect(AUpOut, &QToolButton::clicked, this, [this, list] { MoveListEntry(list, -1); });
        connect(ADownOut, &QToolButton::clicked, this, [this, list] { MoveListEntry(list, 1); });
        // Any change of the current row, by user or code, updates which of the remove and move
        // buttons can be used.
        connect(list, &QListWidget::currentRowChanged, this, [this] { UpdateListButtons(); });
        list->installEventFilter(this);
    };
    {
        auto* grid = static_cast<QGridLayout*>(Datapage->layout());
        auto* lab = new QLabel(Datapage);
        lab->setObjectName(QStringLiteral("SymbolFieldListLab"));
        fLabelTexts.insert(lab->objectName(), 276);
        grid->addWidget(lab, grid->rowCount(), 0);
        listWithButtons(Datapage, "SymbolFieldList", "AddSymbolFieldBtn", "RemoveSymbolFieldBtn",
                        "MoveSymbolFieldUpBtn", "MoveSymbolFieldDownBtn", SymbolFieldList,
                        AddSymbolFieldBtn, RemoveSymbolFieldBtn, MoveSymbolFieldUpBtn,
                        MoveSymbolFieldDownBtn);
        // Not entered in fLabelTexts; LoadResourceString sets its text and tool tip directly.
        cbUseCache = new QCheckBox(Datapage);
        cbUseCache->setObjectName(QStringLiteral("cbUseCache"));
        grid->addWidget(cbUseCache, grid->rowCount(), 1);
        ArtWarningImage = new QLabel(Datapage);
        ArtWarningImage->setObjectName(QStringLiteral("ArtWarningImage"));
        altArtWarningImage = new QLabel(Datapage);
        altArtWarningImage->setObjectName(QStringLiteral("altArtWarningImage"));
        grid->addWidget(ArtWarningImage, 0, 2);
        grid->addWidget(altArtWarningImage, 1, 2);
        // The line data page shows the article columns as they are chosen here.
        const std::pair<const char*, const char*> articles[] = {
            {"ArticleField", "LineArticleBox"}, {"AltArticleField", "LineAltArticleBox"}};
        for (const auto& [property, lineBox] : articles) {
            // Exists by now because the BoxDefs loop above has run; the result is used without a
            // null test.
            QComboBox* line = findChild<QComboBox*>(QLatin1String(lineBox));
            // Keeps the read-only copies on the line data page in step with the user's choice.
            // Prepare fills boxes with their signals blocked, so it has to fill these copies
            // itself.
            connect(MappingBox(QLatin1String(property)), &QComboBox::currentTextChanged, this,
                    [this, line](const QString& AText) {
                        line->setEditText(AText);
                        UpdateWarningImages();
                    });
        }
    }

    // Search page.
    {
        auto* grid = static_cast<QGridLayout*>(Compsearch->layout());
        const auto check = [&](const char* AName, Word AText) {
            auto* c = new QCheckBox(Compsearch);
            c->setObjectName(QLatin1String(AName));
            fLabelTexts.insert(c->objectName(), AText);
            grid->addWidget(c, grid->rowCount(), 1);
            return c;
        };
        // Makes one label and edit for marking values. Both labels use text 211, and the label
        // goes out through ALabel because MarkingBoxChange hides and shows it with the edit.
        const auto values = [&](const char* ALab, const char* AEdit, QLabel*& ALabel) {
            ALabel = new QLabel(Compsearch);
            ALabel->setObjectName(QLatin1String(ALab));
            fLabelTexts.insert(ALabel->objectName(), 211);
            auto* e = new QLineEdit(Compsearch);
            e->setObjectName(QLatin1String(AEdit));
            // Watched so that Enter in the edit does not press the default OK button.
            e->installEventFilter(this);
            const int row = grid->rowCount();
            grid->addWidget(ALabel, row, 0);
            grid->addWidget(e, row, 1);
            return e;
        };
        ApprovedValues = values("ApprovedValueLab", "ApprovedValues", ApprovedValueLab);
        chkTreeMenuApproved = check("chkTreeMenuApproved", 220);
        chkRefuseEditApproved = check("chkRefuseEditApproved", 225);
        ObsoleteValues = values("ObsoleteValueLab", "ObsoleteValues", ObsoleteValueLab);
        chkTreeMenuObsolete = check("chkTreeMenuObsolete", 221);
        chkRefuseEditObsolete = check("chkRefuseEditObsolete", 226);
        chkTreeMenuFabricate = check("chkTreeMenuFabricate", 219);
        // Ignored while Prepare fills the dialog; it calls ApprovedBoxChange itself once the
        // needed state is loaded.
        connect(MappingBox(QStringLiteral("ApprovedField")), &QComboBox::currentTextChanged, this,
                [this] {
                    if (!fFilling)
                        ApprovedBoxChange();
                });
        connect(MappingBox(QStringLiteral("ObsoleteField")), &QComboBox::currentTextChanged, this,
                [this] {
                    if (!fFilling)
                        ObsoleteBoxChange();
                });
        connect(MappingBox(QStringLiteral("FabrikatField")), &QComboBox::currentTextChanged, this,
                [this] {
                    if (!fFilling)
                        FabrikatBoxChange();
                });
    }

    // Menu page.
    {
        auto* grid = static_cast<QGridLayout*>(Menupage->layout());
        const auto label = [&](const char* AName, Word AText, int ARow, int ACol) {
            auto* l = new QLabel(Menupage);
            l->setObjectName(QLatin1String(AName));
            // Zero means a label without a fixed caption: its text is the name of a table or
            // database, set when the menu page is refreshed or the dialog prepared.
            if (AText)
                fLabelTexts.insert(l->objectName(), AText);
            grid->addWidget(l, ARow, ACol);
            return l;
        };
        const auto list = [&](const char* AName, int ARow, int ACol) {
            auto* b = new QComboBox(Menupage);
            b->setObjectName(QLatin1String(AName));
            b->installEventFilter(this);
            grid->addWidget(b, ARow, ACol);
            return b;
        };
        label("LinkMenuLab", 80, 0, 0);
        Menulab1 = label("Menulab1", 0, 0, 1);
        label("ToLab", 79, 1, 0);
        DBLab1 = label("DBLab1", 0, 1, 1);
        // Shows the opposite of the stored TreeMenuShowAll flag; OpenMenuPage and OkBtnClick both
        // invert it.
        chkMenuShowUsed = new QCheckBox(Menupage);
        chkMenuShowUsed->setObjectName(QStringLiteral("chkMenuShowUsed"));
        fLabelTexts.insert(chkMenuShowUsed->objectName(), 179);
        grid->addWidget(chkMenuShowUsed, 2, 1);
        MenuLab2 = label("MenuLab2", 0, 3, 1);
        DBlab2 = label("DBlab2", 0, 3, 2);
        label("Mlinklab", 82, 4, 0);
        MenulinkBox = list("MenulinkBox", 4, 1);
        DBLinkBox = list("DBLinkBox", 4, 2);
        label("Mtextlab", 83, 5, 0);
        MenuTextBox = list("MenuTextBox", 5, 1);
        label("Mindexlab", 81, 6, 0);
        MenuIndexBox = list("MenuIndexBox", 6, 1);
        MtableLab = label("MtableLab", 85, 7, 0);
        Tablebox = list("Tablebox", 7, 1);
        NoMenuBtn = new QPushButton(Menupage);
        NoMenuBtn->setObjectName(QStringLiteral("NoMenuBtn"));
        fLabelTexts.insert(NoMenuBtn->objectName(), 78);
        OpenMenuBtn = new QPushButton(Menupage);
        OpenMenuBtn->setObjectName(QStringLiteral("OpenMenuBtn"));
        fLabelTexts.insert(OpenMenuBtn->objectName(), 77);
        grid->addWidget(NoMenuBtn, 8, 1);
        grid->addWidget(OpenMenuBtn, 8, 2);
        grid->setRowStretch(9, 1);
        connect(NoMenuBtn, &QPushButton::clicked, this, &TDBsetupDialog::NoMenuBtnClick);
        connect(OpenMenuBtn, &QPushButton::clicked, this, &TDBsetupDialog::OpenMenuBtnClick);
        // Reacts to the user's choice only. OpenMenuPage, RefreshMenuPage and NoMenuBtnClick set
        // the index by code and must not set off TableboxChange.
        connect(Tablebox, &QComboBox::activated, this, [this] { TableboxChange(); });
    }

    // File links.
    {
        auto* grid = static_cast<QGridLayout*>(LinkPage->layout());
        FileLinkEditor = new QTableWidget(0, 2, LinkPage);
        FileLinkEditor->setObjectName(QStringLiteral("FileLinkEditor"));
        // No editing in the cell: names have to pass AskLinkName, which refuses empty and
        // duplicate ones, and paths come from the folder chooser.
        FileLinkEditor->setEditTriggers(QAbstractItemView::NoEditTriggers);
        FileLinkEditor->horizontalHeader()->setStretchLastSection(true);
        FileLinkEditor->setContextMenuPolicy(Qt::CustomContextMenu);
        grid->addWidget(FileLinkEditor, grid->rowCount(), 0, 1, 2);
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("LinkMenu"));
        QAction* edit = menu->addAction(QString());
        edit->setObjectName(QStringLiteral("FileLinkEdit"));
        QAction* add = menu->addAction(QString());
        add->setObjectName(QStringLiteral("FileLinkNew"));
        add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
        QAction* del = menu->addAction(QString());
        // LoadResourceString looks this action up by the very same spelling; object names are
        // compared with regard to case.
        del->setObjectName(QStringLiteral("FileLInkDelete"));
        del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        // Gives the table the two actions as well, so that their shortcuts work there without the
        // menu being open.
        FileLinkEditor->addActions({add, del});
        connect(edit, &QAction::triggered, this, &TDBsetupDialog::FileLinkEditClick);
        connect(add, &QAction::triggered, this, &TDBsetupDialog::FileLinkNewClick);
        connect(del, &QAction::triggered, this, &TDBsetupDialog::FileLinkDeleteClick);
        // FileLinkRow counts from 1, so a click on the first row stores 1. A click below the rows
        // picks the last one, and in an empty table this gives 0, which the edit and delete
        // handlers turn down.
        connect(FileLinkEditor, &QTableWidget::customContextMenuRequested, this,
                [this, menu](const QPoint& APos) {
                    const QModelIndex at = FileLinkEditor->indexAt(APos);
                    FileLinkRow = at.isValid() ? at.row() + 1 : FileLinkEditor->rowCount();
                    FileLinkCol = at.isValid() ? at.column() : 0;
                    menu->popup(FileLinkEditor->viewport()->mapToGlobal(APos));
                });
        connect(FileLinkEditor, &QTableWidget::cellClicked, this, [this](int ARow, int ACol) {
            FileLinkRow = ARow + 1;
            FileLinkCol = ACol;
        });
        // Stores the position before the edit call, since FileLinkEditClick takes its row and
        // column from the two members and not from arguments.
        connect(FileLinkEditor, &QTableWidget::cellDoubleClicked, this, [this](int ARow, int ACol) {
            FileLinkRow = ARow + 1;
            FileLinkCol = ACol;
            FileLinkEditClick();
        });
    }

    // Component wizard fields.
    {
        auto* grid = static_cast<QGridLayout*>(ComponentWizardPage->layout());
        auto* memo = new QLabel(ComponentWizardPage);
        memo->setObjectName(QStringLiteral("CWFields"));
        memo->setWordWrap(true);
        fLabelTexts.insert(memo->objectName(), 287);
        grid->addWidget(memo, 0, 0, 1, 2);
        listWithButtons(ComponentWizardPage, "CWFieldsList", "AddCWFieldBtn", "RemoveCWFieldBtn",
                        "MoveCWFieldUpBtn", "MoveCWFieldDownBtn", CWFieldsList, AddCWFieldBtn,
                        RemoveCWFieldBtn, MoveCWFieldUpBtn, MoveCWFieldDownBtn);
    }
    // Puts a stretching empty row after the last one, so that spare height goes to the bottom and
    // the rows stay together. It must follow the adding of the rows, because rowCount is what
    // names the new row. Menupage has its own stretch, and the lists of Fieldpage fill their page.
    for (QWidget* p : {Datapage, ComponentAccessoriesPage, LineDataPage, Compsearch, LinkPage,
                       TessaroPage, ElectronicPage, ComponentWizardPage})
        static_cast<QGridLayout*>(p->layout())
            ->setRowStretch(static_cast<QGridLayout*>(p->layout())->rowCount(), 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    OkBtn = new QPushButton(this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    // As the default button it answers Enter from elsewhere in the dialog, which is why
    // eventFilter stops that key in several edits and lists.
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    layout->addLayout(bottom);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);
    connect(OkBtn, &QPushButton::clicked, this, &TDBsetupDialog::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Sets the captions and tool tips, and fills JustifyBox. It needs the widgets of BuildPages and
// has to run before the dialog is shown, as BuildPages leaves the captions empty.
void TDBsetupDialog::LoadResourceString(int AOemType)
{
    setWindowTitle(Text(26));
    const std::pair<QWidget*, Word> tabs[] = {
        {Fieldpage, 27},     {Datapage, 35},     {ComponentAccessoriesPage, 281},
        {LineDataPage, 270}, {Compsearch, 208},  {Menupage, 76},
        {LinkPage, 242},     {TessaroPage, 258}, {ComponentWizardPage, 286}};
    for (const auto& [page, text] : tabs)
        PageControl->setTabText(PageControl->indexOf(page), Text(text));
    // This page keeps its stored caption.
    PageControl->setTabText(PageControl->indexOf(ElectronicPage),
                            QStringLiteral("Electronic Data"));
    // The keys are object names; the value goes to a label or to a button, whichever the widget
    // is. A name that finds neither is passed over, as both casts then give null.
    for (auto it = fLabelTexts.cbegin(); it != fLabelTexts.cend(); ++it) {
        QWidget* w = findChild<QWidget*>(it.key());
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(Text(it.value()));
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(Text(it.value()));
    }
    // Must follow the loop, which has just given these two labels their usual texts; here they are
    // replaced for OEM type 1.
    if (AOemType == 1) {
        findChild<QLabel*>(QStringLiteral("FunctionLab"))->setText(Text(272));
        findChild<QLabel*>(QStringLiteral("PinLabelLab"))->setText(Text(274));
    }
    StringGrid->setHorizontalHeaderLabels({Text(29), Text(30), Text(31)});
    // Cleared first so that a second call does not double the entries. Their order has to match
    // TDBAlignment, because the index is cast to it.
    JustifyBox->clear();
    JustifyBox->addItems({Text(32), Text(33), Text(34)});
    MappingBox(QStringLiteral("DefaultLinkField"))->setToolTip(Text(236));
    MappingBox(QStringLiteral("PreviewField"))->setToolTip(Text(252));
    cbUseCache->setText(Text(222));
    cbUseCache->setToolTip(Text(223));
    ApprovedValues->setToolTip(Text(212));
    ObsoleteValues->setToolTip(Text(217));
    MenulinkBox->setToolTip(Text(88));
    MenuTextBox->setToolTip(Text(90));
    MenuIndexBox->setToolTip(Text(87));
    Tablebox->setToolTip(Text(91));
    DBLinkBox->setToolTip(Text(89));
    OpenMenuBtn->setToolTip(Text(86));
    FileLinkEditor->setHorizontalHeaderLabels({Text(237), Text(238)});
    findChild<QAction*>(QStringLiteral("FileLinkEdit"))->setText(Text(241));
    findChild<QAction*>(QStringLiteral("FileLinkNew"))->setText(Text(240));
    findChild<QAction*>(QStringLiteral("FileLInkDelete"))->setText(Text(239));
    for (QLabel* image : {ArtWarningImage, altArtWarningImage})
        image->setToolTip(Text(266));
    OkBtn->setText(Text(12));
    CancelBtn->setText(Text(4));
}

// Answers null for an unknown property, and several callers use the result unchecked, so the names
// in the code must match BoxDefs. An empty property would find the first mirror box, so mirrors
// are looked up by object name instead.
QComboBox* TDBsetupDialog::MappingBox(const String& AProperty) const
{
    for (const auto& [property, box] : fBoxes)
        if (property == AProperty)
            return box;
    return nullptr;
}

bool TDBsetupDialog::IsMarked(const QComboBox* ABox)
{
    // A box that was never coloured lacks the property; the invalid value then reads as false.
    return ABox->property("Marked").toBool();
}

void TDBsetupDialog::FillBox(QComboBox* ABox, const String& AName, bool AEnabled)
{
    // Without this, filling a box would run the change handlers and the copying to the line data
    // page halfway through loading.
    const QSignalBlocker block(ABox);
    ABox->clear();
    // The entry for no column is always number 0, so real columns start at 1. That is what tests
    // such as index > 0, != 0 and findText < 1 elsewhere rely on.
    ABox->addItem(Text(94));
    ABox->addItems(fieldList);
    // MatchFixedString ignores case. An empty name is not searched for and gives -1, a box with
    // nothing chosen.
    const int at = AName.isEmpty() ? -1 : ABox->findText(AName, Qt::MatchFixedString);
    ABox->setCurrentIndex(at);
    // A found name takes the table's spelling: ARTICLE in the set-up with a column Article is
    // shown, and later saved, as Article. A name not found keeps its own text with index -1.
    ABox->setEditText(at >= 0 ? ABox->itemText(at) : AName);
    // A mapped name the table lacks stays as it is, in red.
    SetTextColour(ABox, at < 0 && !AName.isEmpty() ? Red : palette().color(QPalette::Text));
    ABox->setEnabled(AEnabled);
}

// Leaves index -1 and an empty text instead of the visible entry for no column, so that OkBtnClick
// stores an empty name and not that entry's caption.
void TDBsetupDialog::NoneChosen(QComboBox* ABox)
{
    ABox->setCurrentIndex(-1);
    ABox->setEditText(String());
}

namespace {

// A private data type: a drag of text or files from elsewhere does not carry it and is refused in
// DragEnter and DragMove.
const char* const ColumnMime = "application/x-mrlcad-dbsetup-column";

} // namespace

// Handles dragging for both viewports and answers true when the event is used up. A press is
// remembered, a move beyond the threshold starts the drag, and a drop hands source, index and
// target to DropOnGrid or DropOnFreeList.
bool TDBsetupDialog::DragEvent(QObject* AWatched, QEvent* AEvent)
{
    const bool grid = AWatched == StringGrid->viewport();
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // Forgets an earlier press first, so that a press with another button or on an empty place
        // can't start a drag of the old item.
        DragFromIndex = -1;
        if (mouse->button() != Qt::LeftButton)
            return false;
        DragStart = mouse->position().toPoint();
        DragFromGrid = grid;
        if (grid) {
            const int row = StringGrid->rowAt(DragStart.y());
            // The empty last row has no item, so it counts as nothing to drag.
            DragFromIndex = row >= 0 && row < DisplayFields.Count() ? row : -1;
        } else {
            const QModelIndex at = FieldListBox->indexAt(DragStart);
            DragFromIndex = at.isValid() ? at.row() : -1;
        }
        // Not used up: the view still needs the press to select the row or set the current cell.
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // Nothing starts without a remembered item, without the left button down, or before the
        // mouse has moved the platform's drag distance; a slightly shaky click remains a click.
        if (DragFromIndex < 0 || !(mouse->buttons() & Qt::LeftButton) ||
            (mouse->position().toPoint() - DragStart).manhattanLength() <
                QApplication::startDragDistance())
            return false;
        auto* column = new QMimeData;
        // The data is the source and the index, for example g:2 for the third grid row or f:0 for
        // the first free column. The Drop branch takes it apart at the colon.
        column->setData(
            QLatin1String(ColumnMime),
            QStringLiteral("%1:%2").arg(DragFromGrid ? 'g' : 'f').arg(DragFromIndex).toLatin1());
        // Reset before exec, which runs until the drop is done and handles events meanwhile; a
        // further move must not start a second drag.
        DragFromIndex = -1;
        QDrag drag(static_cast<QWidget*>(AWatched));
        drag.setMimeData(column);
        drag.exec(Qt::MoveAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // This cast serves both cases, because Qt's drag enter event is derived from the drag move
        // event.
        auto* move = static_cast<QDragMoveEvent*>(AEvent);
        const QPoint at = move->position().toPoint();
        bool ok = move->mimeData()->hasFormat(QLatin1String(ColumnMime));
        if (grid) {
            // Only the field column takes a drop; near the edges the grid scrolls a row.
            ok = ok && StringGrid->columnAt(at.x()) == 0;
            QScrollBar* bar = StringGrid->verticalScrollBar();
            if (at.y() > StringGrid->viewport()->height() - 28 && bar->value() < bar->maximum())
                bar->setValue(bar->value() + 1);
            else if (at.y() < 27 && bar->value() > 0)
                bar->setValue(bar->value() - 1);
        } else {
            // No range test is needed here: a scroll bar keeps a value set from code within its
            // own limits.
            QScrollBar* bar = FieldListBox->verticalScrollBar();
            if (at.y() > FieldListBox->viewport()->height() - 10)
                bar->setValue(bar->value() + 1);
            else if (at.y() < 10)
                bar->setValue(bar->value() - 1);
        }
        if (ok)
            move->acceptProposedAction();
        else
            move->ignore();
        // Answering true keeps the views' own drag handling from deciding about the drop.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(AEvent);
        // Data of another kind comes back empty and splits into a single part, so the size test
        // below drops it.
        const QList<QByteArray> parts =
            drop->mimeData()->data(QLatin1String(ColumnMime)).split(':');
        if (parts.size() != 2)
            return true;
        const bool fromGrid = parts[0] == "g";
        const int from = parts[1].toInt();
        const QPoint at = drop->position().toPoint();
        if (grid) {
            const int row = StringGrid->rowAt(at.y());
            // Below the last row rowAt gives -1, and the empty last row has the number Count; both
            // arrive as Count, which means append.
            DropOnGrid(fromGrid, from, row < 0 ? DisplayFields.Count() : row);
        } else {
            const QModelIndex index = FieldListBox->indexAt(at);
            // Here -1 stands for a place below the entries. DropOnFreeList appends a grid column
            // then, and ignores an entry of its own list.
            DropOnFreeList(fromGrid, from, index.isValid() ? index.row() : -1);
        }
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

// Goes from the special to the general: viewports, mapping boxes, Enter in the menu and value
// inputs, grid keys, and last the focus of the two ordered lists. Answering true swallows the
// event.
bool TDBsetupDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == StringGrid->viewport() || AWatched == FieldListBox->viewport())
        return DragEvent(AWatched, AEvent) || QDialog::eventFilter(AWatched, AEvent);
    QComboBox* box = qobject_cast<QComboBox*>(AWatched);
    // The inner line edit of a combo box is watched too; its parent leads back to the box.
    if (!box && AWatched->parent())
        box = qobject_cast<QComboBox*>(AWatched->parent());
    // The menu page's lists are combo boxes as well but not in fBoxes, so they pass this point and
    // are handled further down.
    const bool mapping =
        box && std::any_of(fBoxes.begin(), fBoxes.end(),
                           [box](const auto& AEntry) { return AEntry.second == box; });
    if (mapping) {
        switch (AEvent->type()) {
        case QEvent::KeyPress: {
            // Only the choice from the list: typed names are not taken.
            const int key = static_cast<QKeyEvent*>(AEvent)->key();
            const bool allowed =
                key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
                key == Qt::Key_Right ||
                ((key == Qt::Key_Return || key == Qt::Key_Enter) && box->view()->isVisible());
            return !allowed;
        }
        // Entering a box takes the red off, and FocusOut puts it back if the name still isn't a
        // column. Setting the row to -1 also switches off the remove and move buttons of the
        // symbol field list, through its currentRowChanged.
        case QEvent::FocusIn:
            if (IsMarked(box))
                SetTextColour(box, palette().color(QPalette::Text));
            SymbolFieldList->setCurrentRow(-1);
            break;
        case QEvent::FocusOut:
            // Below 1 covers both -1, a name the list lacks, and 0, the entry for no column. An
            // empty box is not marked.
            if (!box->currentText().isEmpty() &&
                box->findText(box->currentText(), Qt::MatchFixedString) < 1)
                SetTextColour(box, Red);
            break;
        default:
            break;
        }
        return false;
    }
    // Enter in the two value edits and the menu page's lists never reaches the default button;
    // in a list that is dropped down it chooses the entry.
    if (AEvent->type() == QEvent::KeyPress &&
        (AWatched == ApprovedValues || AWatched == ObsoleteValues || AWatched == MenulinkBox ||
         AWatched == MenuTextBox || AWatched == MenuIndexBox || AWatched == Tablebox ||
         AWatched == DBLinkBox)) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        const auto* list = qobject_cast<QComboBox*>(AWatched);
        return (key == Qt::Key_Return || key == Qt::Key_Enter) &&
               !(list && list->view()->isVisible());
    }
    if (AWatched == StringGrid && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        const int row = StringGrid->currentRow();
        if (key == Qt::Key_Delete && StringGrid->currentColumn() == 0 && row >= 0 &&
            row < DisplayFields.Count()) {
            // RemoveBtnClick moves the focus to the free list. Putting it back lets the user press
            // Delete again for the next row.
            QWidget* focus = QApplication::focusWidget();
            RemoveBtnClick();
            if (focus)
                focus->setFocus();
            return true;
        }
        // The alignment list is already lying over the cell, shown when the cell became current;
        // F2 just drops it down.
        if (key == Qt::Key_F2 && StringGrid->currentColumn() == 2 && row < DisplayFields.Count()) {
            JustifyBox->showPopup();
            return true;
        }
    }
    // On first entry the top row becomes current, so the buttons beside the list have something to
    // act on.
    if (auto* list = qobject_cast<QListWidget*>(AWatched);
        list && (list == SymbolFieldList || list == CWFieldsList) &&
        AEvent->type() == QEvent::FocusIn && list->currentRow() < 0 && list->count() > 0)
        list->setCurrentRow(0);
    return QDialog::eventFilter(AWatched, AEvent);
}

// Loads the whole dialog from the set-up and answers false when it can't be shown: no set-up, no
// open connection, or a database error, which is reported here. The order matters: the table's
// columns come first, because the display list, the boxes and the menu page are all matched
// against them.
bool TDBsetupDialog::Prepare(TDataBaseSetup* ADatabaseSetup, const String& ADbfilePath)
{
    fDatabaseSetup = ADatabaseSetup;
    fDbfilePath = ADbfilePath;
    if (!ADatabaseSetup || !ADatabaseSetup->DBConnection() ||
        !ADatabaseSetup->DBConnection()->Connected())
        return false;
    TreeMenu->SystemDir = ADatabaseSetup->SysDir();
    TreeMenu->HomeDir = ADatabaseSetup->HomeDir();
    TDataBaseSetup& m = *ADatabaseSetup;
    const THourglass wait;
    // Set for the whole loading, so that handlers do not take the values written here for user
    // input. The error branch has to reset it as well.
    fFilling = true;
    try {
        // The dialog's own read-only table over the set-up's connection. It stays open, because
        // the Boolean test, the index warning and the menu page ask it later.
        Table = std::make_unique<TmrlTable>(m.DBConnection());
        Table->SetTableName(m.TableName());
        Table->SetReadOnly(true);
        Table->Open();
        TStringList names;
        Table->GetFieldNames(&names);
        fieldList.clear();
        for (int i = 0; i < names.Count(); ++i)
            fieldList << names[i];

        // FreeFields and FieldListBox must have the same order from here on: a row of the list is
        // used directly as an index into FreeFields.
        FreeFields.ClearObj();
        FieldListBox->clear();
        for (int i = 0; i < Table->FieldCount(); ++i) {
            const TmrlField* f = Table->Fields(i);
            const int at =
                FreeFields.AddData(f->FieldName(), f->FieldName(), f->Size(), taLeftJustify);
            FreeFields.Items(at).IsValid = true;
            FieldListBox->addItem(f->FieldName());
        }
        FieldListBox->setCurrentRow(0);
        // A working copy. The grid's handlers change this one, and OkBtnClick assigns it back.
        DisplayFields.Assign(*m.DisplayFields());
        for (int i = 0; i < DisplayFields.Count(); ++i) {
            TDBDisplayObj& item = DisplayFields.Items(i);
            // Moves each displayed column out of the free list. With table columns A, B, C and a
            // display list of B, X the free list ends as A, C; B is valid, while X stays displayed
            // but is marked, as the table lacks it.
            const int free = FreeFields.GetFieldNameIndex(item.Fieldname);
            item.IsValid = free >= 0;
            if (free >= 0) {
                // Both must lose the same index, or the list and FreeFields would no longer match.
                // takeItem gives the item up, so it is deleted here.
                FreeFields.Delete(free);
                delete FieldListBox->takeItem(free);
            }
        }
        RewriteGrid();
        // Aims at the empty row after the last item, so that the first columns added go to the
        // end.
        StringGrid->setCurrentCell(DisplayFields.Count(), 0);

        for (const auto& [property, box] : fBoxes) {
            if (property.isEmpty())
                continue;
            // Fills the box with the stored name; a locked property is shown but can't be changed.
            FillBox(box, m.Text(property), !m.Locked(LockOf(property)));
        }
        // The two mirror boxes have no property and are skipped above. They are always disabled,
        // because the article columns are chosen on the data page.
        FillBox(findChild<QComboBox*>(QStringLiteral("LineArticleBox")), m.ArticleField(), false);
        FillBox(findChild<QComboBox*>(QStringLiteral("LineAltArticleBox")),
                m.Text(QStringLiteral("AltArticleField")), false);
        const bool oem1 = m.OemType() == 1;
        for (const char* name : {"PinLabelLab", "PinLabelBox"})
            findChild<QWidget*>(QLatin1String(name))->setVisible(oem1);
        SymbolFieldList->clear();
        SymbolFieldList->addItems(ListOf(m.SymbolFields()));
        CWFieldsList->clear();
        CWFieldsList->addItems(ListOf(m.CWFields()));
        // Names the table lacks stay in the list in red, so the user can see them and decide.
        for (QListWidget* list : {SymbolFieldList, CWFieldsList})
            for (int i = 0; i < list->count(); ++i)
                if (!fieldList.contains(list->item(i)->text(), Qt::CaseInsensitive))
                    list->item(i)->setForeground(Red);
        PageControl->setTabVisible(PageControl->indexOf(TessaroPage), m.TsrSupported());
        PageControl->setTabVisible(PageControl->indexOf(LineDataPage), oem1);
        PageControl->setTabVisible(PageControl->indexOf(ComponentWizardPage), !oem1);
        // Only hidden: the box is in fBoxes, so its stored value is loaded and, where Tsr is
        // supported, written back unchanged.
        for (const char* name : {"TsrCalcDataLab", "TsrCalcDataBox"})
            findChild<QWidget*>(QLatin1String(name))->hide();

        FileLinkEditor->setRowCount(0);
        // The list can be null, which means no links and leaves the table empty. Entries have the
        // form name=path and are split here.
        if (const TStringList* links = m.LinkEnviroment())
            for (int i = 0; i < links->Count(); ++i)
                AddFileLinkRow(links->Names(i), links->ValueFromIndex(i));

        cbUseCache->setChecked(m.Flag(QStringLiteral("CanCache")));
        cbUseCache->setEnabled(!m.Locked(QStringLiteral("LockCanCache")));
        ApprovedValues->setText(m.Text(QStringLiteral("ApprovedValues")));
        ApprovedValues->setEnabled(!m.Locked(QStringLiteral("LockApprovedValues")));
        ObsoleteValues->setText(m.Text(QStringLiteral("ObsoleteValues")));
        ObsoleteValues->setEnabled(!m.Locked(QStringLiteral("LockObsoleteValues")));
        // FillBox blocks signals, so the state that depends on the two boxes has to be set by
        // direct calls. They come after the values are loaded, and the guard is set again for the
        // rest.
        fFilling = false;
        ApprovedBoxChange();
        ObsoleteBoxChange();
        fFilling = true;
        chkRefuseEditApproved->setChecked(m.Flag(QStringLiteral("ApprovedReadOnly")));
        chkRefuseEditApproved->setEnabled(!m.Locked(QStringLiteral("LockApprovedReadOnly")));
        chkRefuseEditObsolete->setChecked(m.Flag(QStringLiteral("ObsoleteReadOnly")));
        chkRefuseEditObsolete->setEnabled(!m.Locked(QStringLiteral("LockObsoleteReadOnLy")));

        // Needs the open table. It reads the menu settings, which RefreshMenuPage then shows, so
        // the two can't change places.
        OpenMenuPage();
        RefreshMenuPage();
        const String dbText = Table->GetDBAndTableName();
        for (QLabel* l : {DBLab1, DBlab2}) {
            const QFontMetrics fm = l->fontMetrics();
            // The label may not have been laid out yet and have hardly any width, so at least 200
            // pixels are assumed. The tool tip keeps the full name.
            l->setText(ShortenPathToWidth(
                dbText, [&fm](const String& AText) { return fm.horizontalAdvance(AText); },
                std::max(l->width(), 200)));
            l->setToolTip(dbText);
        }
    } catch (const EDatabaseError&) {
        // Without this the dialog's change handlers would stay switched off after a failed load.
        fFilling = false;
        DBAskButtons(Text(127), DBLanguageFormat(17, {m.TableName()}), 1, {12});
        return false;
    }
    fFilling = false;
    // Filling the lists and boxes does not settle these states by itself, so both are worked out
    // once at the end.
    UpdateListButtons();
    UpdateWarningImages();
    return true;
}

// False stands both for a dialog that could not be prepared, which is then not shown, and for one
// the user cancelled.
bool TDBsetupDialog::Execute(TDataBaseSetup* ADatabaseSetup, const String& ADbfilePath)
{
    if (!Prepare(ADatabaseSetup, ADbfilePath))
        return false;
    return exec() == QDialog::Accepted;
}

// ---- Display fields

void TDBsetupDialog::WriteRow(int ARow)
{
    // A row at or past Count is the empty one at the end; it gets three blank cells that can be
    // selected but not edited.
    const bool item = ARow < DisplayFields.Count();
    const TDBDisplayObj* obj = item ? &DisplayFields.Items(ARow) : nullptr;
    const String texts[3] = {obj ? obj->Fieldname : String(), obj ? obj->DisplayName : String(),
                             obj ? Text(AlignmentText(obj->Alignment)) : String()};
    for (int c = 0; c < 3; ++c) {
        auto* cell = new QTableWidgetItem(texts[c]);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Display names are typed in place. Field names change by drag or buttons and alignments
        // through JustifyBox, so those cells stay closed.
        if (c == 1 && item)
            flags |= Qt::ItemIsEditable;
        cell->setFlags(flags);
        // Columns the table does not have are marked.
        if (c == 0 && obj && !obj->IsValid)
            cell->setBackground(Red);
        // Replaces and deletes the cell that was there. The change reaches the itemChanged
        // handler, so callers have to set fFilling around this method, as RewriteGrid and
        // SetAlignment do.
        StringGrid->setItem(ARow, c, cell);
    }
}

void TDBsetupDialog::RewriteGrid()
{
    // Restored instead of cleared at the end, because Prepare calls this while it is filling and
    // must stay guarded afterwards.
    const bool filling = fFilling;
    fFilling = true;
    // One empty row at the end while columns remain to add; at least one row.
    const int rows = std::max(1, DisplayFields.Count() + (FreeFields.Count() > 0 ? 1 : 0));
    // With 3 columns displayed and 2 free this makes 4 rows, with none free 3, and with nothing at
    // all still 1.
    StringGrid->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        WriteRow(r);
    fFilling = filling;
}

// Reads the mark off the cell's colour, so it tells what WriteRow last drew. A row without a cell
// counts as not marked.
bool TDBsetupDialog::RowMarkedInvalid(int ARow) const
{
    const QTableWidgetItem* cell = StringGrid->item(ARow, 0);
    return cell && cell->background().color() == Red;
}

namespace {

// The items with their valid flags, for reordering (the list has no insert).
std::vector<TDBDisplayObj> Items(const TDBDisplayList& AList)
{
    std::vector<TDBDisplayObj> items;
    for (int i = 0; i < AList.Count(); ++i)
        items.push_back(AList.Items(i));
    return items;
}

// Rebuilds the list in the given order. AddData has no parameter for the valid flag, so it is set
// on each new item afterwards; left out, the marks of unknown columns would be lost on every
// reordering.
void SetItems(TDBDisplayList& AList, const std::vector<TDBDisplayObj>& AItems)
{
    AList.ClearObj();
    for (const TDBDisplayObj& o : AItems) {
        const int at = AList.AddData(o.Fieldname, o.DisplayName, o.Width, o.Alignment);
        AList.Items(at).IsValid = o.IsValid;
    }
}

} // namespace

void TDBsetupDialog::ShowFreeList()
{
    // Read before clear, which drops the current row. It is kept within the shorter list
    // afterwards, and becomes -1 when the list is empty.
    const int current = FieldListBox->currentRow();
    FieldListBox->clear();
    for (int i = 0; i < FreeFields.Count(); ++i)
        FieldListBox->addItem(FreeFields.Items(i).Fieldname);
    FieldListBox->setCurrentRow(std::min(current, int(FieldListBox->count()) - 1));
}

// Moves a free column into the display list. With A, B shown and C, D free, the arguments 1 and 1
// give A, D, B shown and C free. An index outside the free list changes nothing.
void TDBsetupDialog::InsertFreeColumn(int AFree, int ABeforeRow)
{
    std::vector<TDBDisplayObj> shown = Items(DisplayFields);
    std::vector<TDBDisplayObj> free = Items(FreeFields);
    if (AFree < 0 || AFree >= int(free.size()))
        return;
    TDBDisplayObj item = free[size_t(AFree)];
    // Free columns are the table's own, so the item is valid by definition and must not be drawn
    // red.
    item.IsValid = true;
    free.erase(free.begin() + AFree);
    // The clamp lets callers pass any row: a negative one inserts at the front, one past the end
    // appends.
    shown.insert(shown.begin() + std::clamp(ABeforeRow, 0, int(shown.size())), item);
    SetItems(DisplayFields, shown);
    SetItems(FreeFields, free);
    ShowFreeList();
    RewriteGrid();
}

// From the free list the column is inserted. Within the grid, a drop on another item exchanges the
// two, and a drop past the end moves the item there: dragging A in A, B, C to row 2 gives C, B, A,
// to row 3 gives B, C, A.
void TDBsetupDialog::DropOnGrid(bool AFromGrid, int AFrom, int ARow)
{
    if (!AFromGrid) {
        // Past the last item: the new last item; on an item: before it.
        InsertFreeColumn(AFrom, ARow);
        return;
    }
    std::vector<TDBDisplayObj> shown = Items(DisplayFields);
    // Refuses an index that no longer fits the list, and a drop of an item onto itself.
    if (AFrom < 0 || AFrom >= int(shown.size()) || AFrom == ARow)
        return;
    if (ARow >= 0 && ARow < int(shown.size()))
        std::swap(shown[size_t(AFrom)], shown[size_t(ARow)]);
    else {
        const TDBDisplayObj item = shown[size_t(AFrom)];
        shown.erase(shown.begin() + AFrom);
        shown.push_back(item);
    }
    SetItems(DisplayFields, shown);
    RewriteGrid();
}

void TDBsetupDialog::DropOnFreeList(bool AFromGrid, int AFrom, int AIndex)
{
    std::vector<TDBDisplayObj> free = Items(FreeFields);
    // Within the free list two entries change places; a drop below the entries has no partner and
    // does nothing.
    if (!AFromGrid) {
        if (AFrom < 0 || AFrom >= int(free.size()) || AIndex < 0 || AIndex >= int(free.size()))
            return;
        std::swap(free[size_t(AFrom)], free[size_t(AIndex)]);
        SetItems(FreeFields, free);
        ShowFreeList();
        return;
    }
    std::vector<TDBDisplayObj> shown = Items(DisplayFields);
    if (AFrom < 0 || AFrom >= int(shown.size()))
        return;
    TDBDisplayObj item = shown[size_t(AFrom)];
    shown.erase(shown.begin() + AFrom);
    // A column the table lacks is only removed.
    if (item.IsValid) {
        // A column that goes back to the free list loses its own display name and alignment, so
        // adding it again starts from the defaults. Its width is kept.
        item.DisplayName = item.Fieldname;
        item.Alignment = taLeftJustify;
        // Anything outside the list, such as the -1 for the space below the entries, means the
        // end.
        const int at = AIndex < 0 || AIndex > int(free.size()) ? int(free.size()) : AIndex;
        free.insert(free.begin() + at, item);
    }
    // Both lists are stored before anything is redrawn, because RewriteGrid also looks at
    // FreeFields to decide about the empty last row.
    SetItems(DisplayFields, shown);
    SetItems(FreeFields, free);
    ShowFreeList();
    RewriteGrid();
}

void TDBsetupDialog::AddBtnClick()
{
    const int row = StringGrid->currentRow();
    const int free = FieldListBox->currentRow();
    // Needs a current cell in the grid as the place and a current entry in the free list as the
    // column; otherwise nothing happens.
    if (row < 0 || free < 0 || free >= FreeFields.Count())
        return;
    InsertFreeColumn(free, row);
    // The current cell moves on by one, so columns added one after another keep their order: added
    // at row 2, the next goes to row 3. Once no column is free there is no empty row, and the last
    // row is used.
    StringGrid->setCurrentCell(std::min(row + 1, StringGrid->rowCount() - 1), 0);
    FieldListBox->setFocus();
    // Picks the first entry if none is current, so that the button can be pressed again at once.
    if (FieldListBox->currentRow() < 0 && FieldListBox->count() > 0)
        FieldListBox->setCurrentRow(0);
}

// Appends the free columns behind the displayed ones in their present order.
void TDBsetupDialog::AddAllBtnClick()
{
    for (int i = 0; i < FreeFields.Count(); ++i) {
        const TDBDisplayObj& f = FreeFields.Items(i);
        const int at = DisplayFields.AddData(f.Fieldname, f.DisplayName, f.Width, f.Alignment);
        DisplayFields.Items(at).IsValid = true;
    }
    // Has to be emptied before RewriteGrid, which would otherwise add an empty row for columns
    // still free.
    FreeFields.ClearObj();
    FieldListBox->clear();
    RewriteGrid();
}

void TDBsetupDialog::RemoveBtnClick()
{
    const int row = StringGrid->currentRow();
    if (row < 0 || row >= DisplayFields.Count())
        return;
    // A copy, since the item is deleted further down while its data is still part of this step.
    const TDBDisplayObj item = DisplayFields.Items(row);
    const bool valid = item.IsValid;
    // Only columns the table has go back to the free list.
    if (valid) {
        // Goes to the end of FreeFields and of the list box alike, so that their indexes still
        // match. Name and alignment go back to the defaults.
        const int at =
            FreeFields.AddData(item.Fieldname, item.Fieldname, item.Width, taLeftJustify);
        FreeFields.Items(at).IsValid = true;
        FieldListBox->addItem(item.Fieldname);
    }
    DisplayFields.Delete(row);
    RewriteGrid();
    // The same row number now holds the following item, so repeated removal works downwards; at
    // the end it falls back to the last row.
    StringGrid->setCurrentCell(std::min(row, StringGrid->rowCount() - 1), 0);
    FieldListBox->setFocus();
}

void TDBsetupDialog::RemoveAllBtnClick()
{
    for (int i = 0; i < DisplayFields.Count(); ++i) {
        const TDBDisplayObj& item = DisplayFields.Items(i);
        // Columns the table lacks disappear here for good, as in RemoveBtnClick; offering them as
        // free would let the user add a column that isn't there.
        if (!item.IsValid)
            continue;
        const int at =
            FreeFields.AddData(item.Fieldname, item.Fieldname, item.Width, taLeftJustify);
        FreeFields.Items(at).IsValid = true;
        FieldListBox->addItem(item.Fieldname);
    }
    DisplayFields.ClearObj();
    RewriteGrid();
    StringGrid->setRowCount(1);
    StringGrid->setCurrentCell(0, 0);
    if (FieldListBox->count() > 0)
        FieldListBox->setCurrentRow(0);
}

// A row without an item, including -1 for no current cell, is ignored.
void TDBsetupDialog::SetAlignment(int ARow, TDBAlignment AAlignment)
{
    if (ARow < 0 || ARow >= DisplayFields.Count())
        return;
    DisplayFields.Items(ARow).Alignment = AAlignment;
    // Rewriting the row touches the display name cell too, so the guard is set and then put back
    // to what it was.
    const bool filling = fFilling;
    fFilling = true;
    WriteRow(ARow);
    fFilling = filling;
}

// ---- Search page

namespace {

// A table that is null or closed, or a name it does not know, gives false; the caller then treats
// the column as one that needs values.
bool IsBooleanColumn(TmrlTable* ATable, const String& AName)
{
    const TmrlField* f = ATable && ATable->Active() ? ATable->FindField(AName) : nullptr;
    return f && f->DataType() == ftBoolean;
}

} // namespace

void TDBsetupDialog::MarkingBoxChange(const String& AProperty, QCheckBox* ATreeBox,
                                      const String& ATreeLock, QLineEdit* AValues,
                                      QLabel* AValuesLab)
{
    QComboBox* box = MappingBox(AProperty);
    const String chosen = box->currentText();
    // An index of -1 with a text is a stored column the table lacks and still counts as chosen.
    // Only an empty box or the entry for no column, index 0, takes the other branch.
    if (!chosen.isEmpty() && box->currentIndex() != 0) {
        ATreeBox->setEnabled(!fDatabaseSetup->Locked(ATreeLock));
        // A Boolean column marks by itself and needs no values.
        const bool values = !IsBooleanColumn(Table.get(), chosen);
        AValues->setVisible(values);
        AValuesLab->setVisible(values);
    } else {
        // Clearing the text brings the change handler back in here once more; the second pass
        // finds the box already empty, changes nothing and so ends the chain.
        NoneChosen(box);
        AValues->hide();
        AValuesLab->hide();
        ATreeBox->setEnabled(false);
    }
}

void TDBsetupDialog::ApprovedBoxChange()
{
    MarkingBoxChange(QStringLiteral("ApprovedField"), chkTreeMenuApproved,
                     QStringLiteral("LockTreeMenuShowApproved"), ApprovedValues, ApprovedValueLab);
}

void TDBsetupDialog::ObsoleteBoxChange()
{
    MarkingBoxChange(QStringLiteral("ObsoleteField"), chkTreeMenuObsolete,
                     QStringLiteral("LockTreeMenuHideObsolete"), ObsoleteValues, ObsoleteValueLab);
}

// The simpler relative of MarkingBoxChange, with no values to show or hide. A stored name the
// table lacks, index -1 with a text, counts as chosen here too.
void TDBsetupDialog::FabrikatBoxChange()
{
    QComboBox* box = MappingBox(QStringLiteral("FabrikatField"));
    chkTreeMenuFabricate->setEnabled(!box->currentText().isEmpty() && box->currentIndex() != 0);
}

void TDBsetupDialog::UpdateWarningImages()
{
    const std::pair<const char*, QLabel*> boxes[] = {{"ArticleField", ArtWarningImage},
                                                     {"AltArticleField", altArtWarningImage}};
    for (const auto& [property, image] : boxes) {
        const QComboBox* box = MappingBox(QLatin1String(property));
        // Stricter than the marking boxes: the question about an index needs a real column, so a
        // name the table lacks, with index -1, shows no warning.
        const bool selected = box && box->currentIndex() > 0;
        // Finds on an article column without an index read the whole table.
        image->setVisible(selected && Table && !Table->HasSingleFieldIndex(box->currentText()));
    }
}

// ---- Symbol-field and CW-field lists

void TDBsetupDialog::AddListEntries(QListWidget* AList)
{
    // Used for both ordered lists; the title is the same text for either.
    TSelectListItems select(this);
    select.setWindowTitle(Text(276));
    const QToolButton* add = AList == SymbolFieldList ? AddSymbolFieldBtn : AddCWFieldBtn;
    const QPoint corner = add->mapToGlobal(QPoint(add->width(), 0));
    // Puts the dialog's top right corner at that of the add button, and overrides the position its
    // constructor loaded. With the button's right edge at 500 and a width of 243 it starts at 257.
    select.move(corner.x() - select.frameGeometry().width(), corner.y());
    // The present entries go in as the ticked ones and come back with their order kept, new ones
    // at the end.
    QStringList entries = Entries(AList);
    if (select.Execute(fieldList, entries)) {
        AList->clear();
        AList->addItems(entries);
        // The items are new, so the red marks have to be set again for names the table lacks;
        // those survive the selection because they have no row in it.
        for (int i = 0; i < AList->count(); ++i)
            if (!fieldList.contains(AList->item(i)->text(), Qt::CaseInsensitive))
                AList->item(i)->setForeground(Red);
    }
    UpdateListButtons();
}

void TDBsetupDialog::RemoveListEntry(QListWidget* AList)
{
    const int row = AList->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete AList->takeItem(row);
    // Selects the entry that moved up, or the last one; an emptied list gives -1, no current row.
    AList->setCurrentRow(std::min(row, int(AList->count()) - 1));
    UpdateListButtons();
}

void TDBsetupDialog::MoveListEntry(QListWidget* AList, int ADelta)
{
    const int row = AList->currentRow();
    const int to = row + ADelta;
    if (row < 0 || to < 0 || to >= AList->count())
        return;
    // The same item is put back, not a new one, so a red mark moves along with it.
    QListWidgetItem* item = AList->takeItem(row);
    AList->insertItem(to, item);
    AList->setCurrentRow(to);
    UpdateListButtons();
}

// Works the states out anew for both lists from their current rows: a row of -1 switches all three
// buttons off, the first row switches off up and the last one down.
void TDBsetupDialog::UpdateListButtons()
{
    const std::tuple<QListWidget*, QToolButton*, QToolButton*, QToolButton*> sets[] = {
        {SymbolFieldList, RemoveSymbolFieldBtn, MoveSymbolFieldUpBtn, MoveSymbolFieldDownBtn},
        {CWFieldsList, RemoveCWFieldBtn, MoveCWFieldUpBtn, MoveCWFieldDownBtn}};
    for (const auto& [list, remove, up, down] : sets) {
        const int row = list->currentRow();
        remove->setEnabled(row >= 0);
        up->setEnabled(row > 0);
        down->setEnabled(row >= 0 && row < list->count() - 1);
    }
}

// ---- Menu page

void TDBsetupDialog::OpenMenuPage()
{
    TDataBaseSetup& m = *fDatabaseSetup;
    // The table has to be set before the two reads, which load the stored menu settings that the
    // rest of this method shows.
    TreeMenu->SetTable(Table.get());
    TreeMenu->ReadDBInfo();
    TreeMenu->ReadMenuInfo();
    // Without a connection of its own the menu is taken to lie in the same database. The
    // connection then belongs to the set-up, which is why it is declared shared.
    if (!TreeMenu->DBConnection()) {
        TreeMenu->Menu().DBConnection = Table->DBConnection();
        TreeMenu->SetSharedDBCOnnection(true);
    }
    // The box asks for the opposite of the flag, so it is inverted here and again when saving.
    chkMenuShowUsed->setChecked(!m.Flag(QStringLiteral("TreeMenuShowAll")));
    chkTreeMenuApproved->setChecked(m.Flag(QStringLiteral("TreeMenuShowApproved")));
    chkTreeMenuObsolete->setChecked(m.Flag(QStringLiteral("TreeMenuHideObsolete")));
    chkTreeMenuFabricate->setChecked(m.Flag(QStringLiteral("TreeMenuShowFabricate")));
    DBLinkBox->clear();
    DBLinkBox->addItems(fieldList);
    // A name that isn't a column gives -1, which leaves the list without a choice.
    DBLinkBox->setCurrentIndex(DBLinkBox->findText(TreeMenu->DBLinkName(), Qt::MatchFixedString));
    Tablebox->clear();
    TStringList tables;
    // A database that can't list its tables is not an error here: the list stays empty, and the
    // box and its label are hidden.
    try {
        Table->DBConnection()->GetTableNames(&tables);
    } catch (const Exception&) {
        tables.Clear();
    }
    Tablebox->addItems(ListOf(&tables));
    Tablebox->setCurrentIndex(Tablebox->findText(TreeMenu->MenuTableName(), Qt::MatchFixedString));
    Tablebox->setVisible(Tablebox->count() > 0);
    MtableLab->setVisible(Tablebox->count() > 0);
    const bool preview = m.PreviewAllow();
    findChild<QWidget*>(QStringLiteral("PreviewFieldLab"))->setVisible(preview);
    MappingBox(QStringLiteral("PreviewField"))->setVisible(preview);
}

void TDBsetupDialog::FillMenuColumns()
{
    TStringList columns;
    // Without a connection or a menu table there are no columns to read, and the three lists below
    // are just emptied.
    if (TreeMenu->DBConnection() && !TreeMenu->MenuTableName().isEmpty())
        try {
            TreeMenu->DBConnection()->GetFieldNames(TreeMenu->MenuTableName(), &columns);
        } catch (const Exception&) {
            columns.Clear();
        }
    const TDBMenuTable& menu = TreeMenu->Menu();
    const std::pair<QComboBox*, String> lists[] = {{MenulinkBox, menu.MenuLinkName},
                                                   {MenuTextBox, menu.MenuTextName},
                                                   {MenuIndexBox, menu.MenuIndexFieldName}};
    // Each list shows the same columns with its own stored name chosen, compared without regard to
    // case.
    for (const auto& [box, name] : lists) {
        box->clear();
        box->addItems(ListOf(&columns));
        box->setCurrentIndex(box->findText(name, Qt::MatchFixedString));
    }
}

// Shows what TreeMenu now holds: the tables of its connection, then the menu table's columns and
// name. It is the common last step after the menu table was loaded, chosen, opened or given up.
void TDBsetupDialog::RefreshMenuPage()
{
    for (QComboBox* box : {MenulinkBox, MenuTextBox, MenuIndexBox})
        box->clear();
    if (TmrlDBConnection* conn = TreeMenu->DBConnection()) {
        TStringList tables;
        try {
            conn->GetTableNames(&tables);
        } catch (const Exception&) {
            tables.Clear();
        }
        // Signals stay blocked while the list is emptied and refilled, so that the passing states
        // are not reported as changes.
        const QSignalBlocker block(Tablebox);
        Tablebox->clear();
        Tablebox->addItems(ListOf(&tables));
        Tablebox->setCurrentIndex(
            Tablebox->findText(TreeMenu->MenuTableName(), Qt::MatchFixedString));
        Tablebox->setEnabled(true);
    } else
        Tablebox->setEnabled(false);
    // Without a menu table there is nothing to map, so the three column lists are switched off and
    // a fixed text takes the table's place.
    if (TreeMenu->MenuTableName().isEmpty()) {
        Menulab1->setText(Text(84));
        MenuLab2->clear();
        Menulab1->setToolTip(String());
        MenuLab2->setToolTip(String());
        for (QComboBox* box : {MenulinkBox, MenuTextBox, MenuIndexBox})
            box->setEnabled(false);
        return;
    }
    // Read again because the menu table may have changed since OpenMenuPage; the column names
    // chosen below come from it.
    TreeMenu->ReadMenuInfo();
    FillMenuColumns();
    for (QComboBox* box : {MenulinkBox, MenuTextBox, MenuIndexBox})
        box->setEnabled(true);
    // Without a connection the bare table name has to do.
    const String text = TreeMenu->DBConnection()
                            ? TreeMenu->DBConnection()->GetDBAndTableName(TreeMenu->MenuTableName())
                            : TreeMenu->MenuTableName();
    for (QLabel* l : {Menulab1, MenuLab2}) {
        const QFontMetrics fm = l->fontMetrics();
        l->setText(ShortenPathToWidth(
            text, [&fm](const String& AText) { return fm.horizontalAdvance(AText); },
            std::max(l->width(), 200)));
        l->setToolTip(text);
    }
}

void TDBsetupDialog::TableboxChange()
{
    // The name goes into TreeMenu first, because both calls below read it from there.
    TreeMenu->Menu().MenuTableName = Tablebox->currentText();
    if (Tablebox->currentText().isEmpty()) {
        TreeMenu->Menu().DBConnection = Table->DBConnection();
        TreeMenu->SetSharedDBCOnnection(true);
    }
    FillMenuColumns();
    RefreshMenuPage();
}

// Gives up the menu table. The name is emptied and the connection goes back to the set-up's own,
// so the table list offers that database again. With an empty name OkBtnClick skips the menu's
// column names but still saves the database's own information.
void TDBsetupDialog::NoMenuBtnClick()
{
    // Comes before the connection is replaced, so that the menu is closed on the one it was opened
    // with.
    TreeMenu->CloseMenu();
    TreeMenu->Menu().MenuTableName.clear();
    TreeMenu->Menu().DBConnection = Table->DBConnection();
    TreeMenu->SetSharedDBCOnnection(true);
    TreeMenu->MenuAlias = Table->DBConnection()->GetAliasName();
    Tablebox->setCurrentIndex(-1);
    RefreshMenuPage();
}

void TDBsetupDialog::OpenMenuBtnClick()
{
    TOpenDBDialog wizard(this);
    wizard.SetTitle(Text(95));
    wizard.filter = Text(224);
    wizard.filterIndex = 3;
    wizard.InitialDIR = fDatabaseSetup->Hollinrary();
    wizard.HomeDir = fDatabaseSetup->HomeDir();
    wizard.SysDir = fDatabaseSetup->SysDir();
    wizard.SetDBConnection(fDatabaseSetup->DBConnection());
    // Up to here nothing of the present menu was touched, so a cancelled dialog keeps it.
    if (!wizard.Execute(dlgOpenDatabase, false))
        return;
    update();
    // The old menu is closed before the new table is opened in the same TreeMenu.
    TreeMenu->CloseMenu();
    TmrlDBConnection* conn = wizard.DBConnection();
    TreeMenu->OpenMenuTable(wizard.TableName, conn);
    RefreshMenuPage();
}

// ---- File links

void TDBsetupDialog::AddFileLinkRow(const String& AName, const String& APath)
{
    const int row = FileLinkEditor->rowCount();
    FileLinkEditor->insertRow(row);
    FileLinkEditor->setItem(row, 0, new QTableWidgetItem(AName));
    FileLinkEditor->setItem(row, 1, new QTableWidgetItem(APath));
    auto* ellipsis = new QToolButton;
    ellipsis->setText(QStringLiteral("..."));
    FileLinkEditor->setCellWidget(row, 1, nullptr);
    connect(ellipsis, &QToolButton::clicked, this, [this, ellipsis] {
        // The row is searched for at the click, by the button itself. A row number captured when
        // the button was made would be wrong as soon as a row above it was deleted.
        for (int r = 0; r < FileLinkEditor->rowCount(); ++r)
            if (FileLinkEditor->cellWidget(r, 1) &&
                FileLinkEditor->cellWidget(r, 1)->findChild<QToolButton*>() == ellipsis) {
                FileLinkRow = r + 1;
                FileLinkCol = 1;
                FileLinkEditClick();
                return;
            }
    });
    // The holder with its stretch keeps the small button at the right edge, so the path in the
    // cell stays readable. The table takes the holder over and removes it with the row.
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(ellipsis);
    FileLinkEditor->setCellWidget(row, 1, holder);
}

// Asks until the name is usable or the user cancels. AName is changed only on success, to the
// trimmed text. AOwnRow is the row being renamed, or -1 for a new link.
bool TDBsetupDialog::AskLinkName(bool ANew, String& AName, int AOwnRow)
{
    String name = AName;
    for (;;) {
        if (!DBAskText(Text(ANew ? 245 : 244), Text(ANew ? 245 : 244), name))
            return false;
        const String trimmed = name.trimmed();
        if (trimmed.isEmpty()) {
            DBAskButtons(Text(127), Text(246), 4, {12});
            // An empty answer starts over with the name that was passed in, while a duplicate,
            // further down, is kept for the user to correct.
            name = AName;
            continue;
        }
        bool taken = false;
        // Compared without regard to case. The link's own row is left out, so keeping the name or
        // changing just its capitals is allowed.
        for (int r = 0; r < FileLinkEditor->rowCount() && !taken; ++r)
            taken = r != AOwnRow &&
                    FileLinkEditor->item(r, 0)->text().compare(trimmed, Qt::CaseInsensitive) == 0;
        if (taken) {
            DBAskButtons(Text(127), DBLanguageFormat(248, {trimmed}), 4, {12});
            continue;
        }
        AName = trimmed;
        return true;
    }
}

void TDBsetupDialog::FileLinkEditClick()
{
    // FileLinkRow counts from 1. The test below catches 0 and a number left over from a row that
    // is gone.
    const int row = FileLinkRow - 1;
    if (row < 0 || row >= FileLinkEditor->rowCount())
        return;
    QTableWidgetItem* name = FileLinkEditor->item(row, 0);
    QTableWidgetItem* path = FileLinkEditor->item(row, 1);
    // Column 1 changes the path and anything else the name, so the menu's edit entry does what
    // fits the cell that was clicked.
    if (FileLinkCol == 1) {
        const String chosen = FolderChooser(DBLanguageFormat(243, {name->text()}), path->text());
        // An empty answer is a cancelled chooser and must not wipe the stored path.
        if (!chosen.isEmpty())
            path->setText(chosen);
        return;
    }
    String value = name->text();
    if (AskLinkName(false, value, row))
        name->setText(value);
}

void TDBsetupDialog::FileLinkNewClick()
{
    String name;
    if (!AskLinkName(true, name, -1))
        return;
    // Cancelling this second question still adds the link, with an empty path that can be chosen
    // later.
    const String path = FolderChooser(DBLanguageFormat(243, {name}), fDbfilePath);
    AddFileLinkRow(name, path);
    // After the insertion the row count is also the new row's number counted from 1, so an edit
    // that follows applies to it.
    FileLinkRow = FileLinkEditor->rowCount();
    FileLinkEditor->setCurrentCell(FileLinkRow - 1, 0);
}

void TDBsetupDialog::FileLinkDeleteClick()
{
    const int row = FileLinkRow - 1;
    if (row < 0 || row >= FileLinkEditor->rowCount())
        return;
    const String question = DBLanguageFormat(247, {FileLinkEditor->item(row, 0)->text()});
    // Only the answer 1 deletes; whatever else comes back leaves the link alone.
    if (DBAskButtons(Text(148), question, 3, {2, 3}) != 1)
        return;
    FileLinkEditor->removeRow(row);
    // Deleting the last of 3 rows moves the number from 3 to 2. In an emptied table it becomes 1,
    // which the handlers refuse because no row is there.
    if (FileLinkRow > FileLinkEditor->rowCount())
        FileLinkRow = std::max(1, int(FileLinkEditor->rowCount()));
}

// ---- OK

void TDBsetupDialog::OkBtnClick()
{
    // Writes the widgets and working lists into the set-up, then saves in three steps: the set-up
    // itself, the menu table's information and the database's information.
    TDataBaseSetup& m = *fDatabaseSetup;
    m.DisplayFields()->Assign(DisplayFields);
    const bool oem1 = m.OemType() == 1;
    for (const auto& [property, box] : fBoxes) {
        if (property.isEmpty())
            continue;
        // These two are written for OEM type 1 only, where their page can be seen; otherwise the
        // stored values stay untouched. The same goes for the Tsr properties below.
        if ((property == u"LineTypeField" || property == u"LineFunctionField") && !oem1)
            continue;
        if (property.startsWith(u"Tsr") && !m.TsrSupported())
            continue;
        // Disabled and hidden boxes are written too; they still hold what FillBox loaded. The
        // mirror boxes were skipped above.
        m.SetText(property, box->currentText());
    }
    // Emptied and filled again in the order of the list, which the user can change with the move
    // buttons.
    m.SymbolFields()->Clear();
    for (const String& e : Entries(SymbolFieldList))
        m.SymbolFields()->Add(e);
    // Read from the set-up after the loop has stored the boxes, so it reflects the column just
    // chosen. Moved above the loop it would test the old one.
    const bool approved = !m.ApprovedField().isEmpty();
    m.SetText(QStringLiteral("ApprovedValues"),
              ApprovedValues->isVisibleTo(this) && approved ? ApprovedValues->text() : String());
    // Without a column that marks approved records the restriction has nothing to go by, so the
    // flag is stored as off whatever the check box says.
    m.SetFlag(QStringLiteral("ApprovedReadOnly"), approved && chkRefuseEditApproved->isChecked());
    const bool obsolete = !m.ObsoleteField().isEmpty();
    m.SetText(QStringLiteral("ObsoleteValues"),
              ObsoleteValues->isVisibleTo(this) && obsolete ? ObsoleteValues->text() : String());
    m.SetFlag(QStringLiteral("ObsoleteReadOnly"), obsolete && chkRefuseEditObsolete->isChecked());
    // Turns the box round again, as OpenMenuPage did when loading.
    m.SetFlag(QStringLiteral("TreeMenuShowAll"), !chkMenuShowUsed->isChecked());
    m.SetFlag(QStringLiteral("TreeMenuShowApproved"), chkTreeMenuApproved->isChecked());
    m.SetFlag(QStringLiteral("TreeMenuHideObsolete"), chkTreeMenuObsolete->isChecked());
    m.SetFlag(QStringLiteral("TreeMenuShowFabricate"), chkTreeMenuFabricate->isChecked());
    m.SetFlag(QStringLiteral("CanCache"), cbUseCache->isChecked());
    m.CWFields()->Clear();
    for (const String& e : Entries(CWFieldsList))
        m.CWFields()->Add(e);
    // Without rows an existing list is emptied, but none is created just to stay empty. With rows
    // the list is made if there was none.
    if (FileLinkEditor->rowCount() == 0) {
        if (m.LinkEnviroment())
            m.LinkEnviroment()->Clear();
    } else {
        TStringList* links = m.EnsureLinkEnviroment();
        links->Clear();
        for (int r = 0; r < FileLinkEditor->rowCount(); ++r) {
            const String name = FileLinkEditor->item(r, 0)->text().trimmed();
            // Builds the name=path form that Prepare splits, for example Manuals=/data/pdf. An
            // entry without a name is left out.
            if (!name.isEmpty())
                links->Add(name + u'=' + FileLinkEditor->item(r, 1)->text());
        }
    }
    // Saving can fail (a write-protected file); the user is told, and what was saved stays.
    QStringList failures;
    // Any answer but 0 counts as a failure. It is only noted, so the later saves are still tried
    // and one message names everything that failed.
    if (m.SaveToIniFIle() != 0)
        failures << m.GetIniFIleDir();
    TreeMenu->SetDBLinkName(DBLinkBox->currentText());
    // Without a menu table there are no column names to keep, and this step is skipped; the link
    // name set above still goes out with SaveDBInfo.
    if (!TreeMenu->MenuTableName().isEmpty()) {
        TDBMenuTable& menu = TreeMenu->Menu();
        menu.MenuLinkName = MenulinkBox->currentText();
        menu.MenuTextName = MenuTextBox->currentText();
        menu.MenuIndexFieldName = MenuIndexBox->currentText();
        if (TreeMenu->SaveMenuInfo() != 0)
            failures << TreeMenu->MenuTableName();
    }
    if (TreeMenu->SaveDBInfo() != 0)
        failures << m.TableName();
    if (!failures.isEmpty())
        ShowDBMessage(QStringLiteral("The settings of %1 could not be saved")
                          .arg(failures.join(QStringLiteral(", "))));
    // Closes the dialog as accepted even when a save failed, since the values are already in the
    // set-up object.
    accept();
}

// The entry point for callers. A null set-up is allowed: the captions are loaded for type 0,
// Prepare refuses, and the answer is false without a dialog appearing.
bool ExecuteDBSetupDialog(TDataBaseSetup* ADatabaseSetup, const String& ADbfilePath)
{
    TDBsetupDialog dialog(QApplication::activeWindow());
    dialog.LoadResourceString(ADatabaseSetup ? ADatabaseSetup->OemType() : 0);
    return dialog.Execute(ADatabaseSetup, ADbfilePath);
}
