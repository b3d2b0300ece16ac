/*
 * Shows the texts of a translation view in a table and lets the user edit, search, print and drag
 * them. Row 0 of the grid model is the header, so table row r is model row r + 1 and index r of
 * the active view. Typed text travels from the editor through the table's setData into one pending
 * cell, and reaches the text itself in SaveModifiedCell, which sorting, searching and leaving edit
 * mode run first. The commands are named QActions, built once from a table and shared by tool
 * bars, menus and shortcuts.
 */
#include "plugins/translation/gui/TranslationGrid.h"

#include "foundation/FileNames.h"
#include "foundation/gui/Gui.h"
#include "foundation/gui/UiHelpers.h"
#include "platform/print/PrinterUtils.h"
#include "platform/print/StringGridPrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/ProjectText.h"
#include "plugins/translation/core/TextDictionary.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/gui/RichTextTools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDrag>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace translation {

// The grid model's data rows for the table view, its header row as the view's header.
class TTranslationGridTable : public QAbstractTableModel {
public:
    // The source model is also the QObject parent, so this table lives as long as the model it
    // reads. The grid pointer is a plain one, cleared by Detach.
    TTranslationGridTable(TTranslationGridModel* ASource, TCustomTranslationGrid* AGrid)
        : QAbstractTableModel(ASource), FSource(ASource), FGrid(AGrid)
    {
        // Resets are passed on in their two halves, so the view hears of the reset before the
        // source changes its rows and drops its indexes in time.
        connect(ASource, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { beginResetModel(); });
        connect(ASource, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        // The changed range is not translated: the source counts its header as row 0 and this
        // table does not. The whole table is announced instead, and the header too, because its
        // titles are read from that same source row.
        connect(ASource, &QAbstractItemModel::dataChanged, this, [this] {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        });
    }
    int rowCount(const QModelIndex& AParent = QModelIndex()) const override
    {
        // One less than the source, whose first row is the header. With 11 source rows the table
        // has 10, numbered 0 to 9, and table row 9 is source row 10.
        return AParent.isValid() ? 0 : FSource->rowCount() - 1;
    }
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override
    {
        return AParent.isValid() ? 0 : FSource->columnCount();
    }
    QVariant data(const QModelIndex& AIndex, int ARole) const override
    {
        const QModelIndex Source = FSource->index(AIndex.row() + 1, AIndex.column());
        // A cell waiting to be stored shows what was typed.
        if (!FGrid)
            return {};
        // The pending cell keeps model rows, hence the + 1 in the comparison. Without this branch
        // a typed value would vanish from the cell between the editor's commit and
        // SaveModifiedCell.
        const TModifiedCell& Pending = FGrid->FModifiedCell;
        if (Pending.IsModified && Pending.Col == AIndex.column() &&
            Pending.Row == AIndex.row() + 1 && (ARole == Qt::DisplayRole || ARole == Qt::EditRole))
            return Pending.Value;
        // The cell's text for painting goes to the delegate, which handles a failure; the other
        // roles are asked from Qt's event handling, where a failure must not pass.
        if (ARole == Qt::DisplayRole)
            return FSource->data(Source, ARole);
        try {
            return FSource->data(Source, ARole);
        } catch (const std::exception&) {
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override
    {
        Qt::ItemFlags Result = QAbstractTableModel::flags(AIndex);
        const int Col = AIndex.column();
        TLangID Lang = 0;
        // Source, notes and language columns hold text that can be stored. Lang is only filled
        // because the call needs it; its value is not used here.
        const bool TextColumn = Col == FSource->SrcLanguageCol() || Col == FSource->NotesCol() ||
                                FSource->ColumnToLanguage(Col, Lang);
        // Editing needs edit mode, a text column and the consent of the handler, where a missing
        // handler means consent. OpenEditor reads this flag, and so does the view before it opens
        // an editor by itself.
        if (FGrid && FGrid->FEditMode && TextColumn &&
            (!FGrid->FOnCanEditText || FGrid->FOnCanEditText(Col, AIndex.row() + 1)))
            Result |= Qt::ItemIsEditable;
        return Result;
    }
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override
    {
        if (ARole != Qt::EditRole || !FGrid)
            return false;
        // Nothing is written to the text here. The value becomes the grid's pending cell, and
        // SaveModifiedCell stores it later with its checks and questions. The result is true even
        // when EditTextChanged finds nothing to keep.
        FGrid->EditTextChanged(AIndex.column(), AIndex.row() + 1, AValue.toString());
        return true;
    }
    void Refresh() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }
    // The grid goes before its view's editor: a commit from that editor finds no grid.
    void Detach() { FGrid = nullptr; }
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override
    {
        // Section titles and their tool tips come from model row 0, so the header text follows the
        // model without a copy of its own. Vertical headers and other roles take Qt's defaults.
        if (AOrientation == Qt::Horizontal &&
            (ARole == Qt::DisplayRole || ARole == Qt::ToolTipRole))
            return FSource->data(FSource->index(0, ASection), ARole);
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    }

private:
    TTranslationGridModel* FSource;
    TCustomTranslationGrid* FGrid;
};

void TGridView::CloseEditor()
{
    // What was typed stays in its cell, as after Enter: the Edit button dropped it, and the
    // next translation typed went into the cell it had been meant for.
    if (QWidget* Editor = indexWidget(currentIndex())) {
        // Committing must come before closing, since it is the commit that carries the editor's
        // text into setData. The view's closeEditor is called directly and not through the
        // delegate's signal, so EditorClosed does not run for this path and the caller has to save
        // the pending cell, as SetEditMode does.
        commitData(Editor);
        closeEditor(Editor, QAbstractItemDelegate::NoHint);
    }
}

namespace {

// The cells past the fixed columns: outer blanks as silver dashes, an empty data cell as a short
// silver line; the placement column's text in silver.
class TGridDelegate : public QStyledItemDelegate {
public:
    TGridDelegate(TCustomTranslationGrid* AGrid) : QStyledItemDelegate(AGrid), FGrid(AGrid) {}

    // Fixed columns are left to Qt's own drawing. Other cells go through PaintCell, whose reads of
    // the model may throw.
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        const TTranslationGridModel& Model = FGrid->Model();
        const int Col = AIndex.column();
        if (Col < Model.FixedCols()) {
            QStyledItemDelegate::paint(APainter, AOption, AIndex);
            return;
        }
        // A failure out of a paint would end the host with its unsaved projects: the cell stays
        // empty and the failure is logged once.
        try {
            PaintCell(APainter, AOption, AIndex);
        } catch (const std::exception& E) {
            APainter->fillRect(AOption.rect, AOption.palette.base());
            // The flag belongs to the delegate, not to the cell: after the first failure no other
            // one of this grid is logged. Repaints come often, and one bad text would otherwise
            // fill the log.
            if (!std::exchange(FLogged, true))
                WriteLog(QStringLiteral("Translation grid: a cell cannot be drawn: %1")
                             .arg(QString::fromUtf8(E.what())));
        }
    }

private:
    // Draws background, optional link picture, text, blank marks and the dash for an empty cell,
    // in that order. The text is read through the table, so a value that is still pending is
    // painted as typed.
    void PaintCell(QPainter* APainter, const QStyleOptionViewItem& AOption,
                   const QModelIndex& AIndex) const
    {
        const TTranslationGridModel& Model = FGrid->Model();
        const int Col = AIndex.column();
        const String Text = AIndex.data(Qt::DisplayRole).toString();
        const bool Selected = AOption.state & QStyle::State_Selected;
        struct TSaved {
            QPainter* Painter;
            ~TSaved() { Painter->restore(); }
        };
        // The saved state is given back by the guard's destructor, also when a model call below
        // throws. The painter is shared with the cells drawn afterwards, and a clip left behind
        // would cut them off.
        APainter->save();
        const TSaved Saved{APainter};
        APainter->fillRect(AOption.rect,
                           Selected ? AOption.palette.highlight() : AOption.palette.base());
        // A joined row whose members differ is recognised by the start of its display text. Grey
        // for it takes precedence over the selection colour and over the placement column's light
        // grey.
        const bool Varies = Text.startsWith(FGrid->Texts().SVaries);
        QColor Colour = Selected ? AOption.palette.color(QPalette::HighlightedText)
                                 : AOption.palette.color(QPalette::WindowText);
        if (Varies)
            Colour = QColor(Qt::gray);
        else if (Col == Model.PlacementCol())
            Colour = QColor(Qt::lightGray);
        APainter->setFont(AOption.font);
        APainter->setPen(Colour);
        const QFontMetrics Metrics(AOption.font);
        APainter->setClipRect(AOption.rect);
        int Left = AOption.rect.left();
        // The picture is drawn where the placement stands for one place, not for several that
        // differ. Its enabled form tells that the link can be followed now, and the text moves
        // right by the picture's width plus 4 pixels.
        if (Col == Model.PlacementCol() && !Model.CellVaries(Col, AIndex.row() + 1)) {
            TGui& Module = FGrid->GuiModule();
            const int Eye = TCustomTranslationGrid::EyeImageIndex;
            const QImage Picture = FGrid->TextLinkExecutable(AIndex.row() + 1)
                                       ? Module.SmallImagelist()->Image(Eye)
                                       : Module.SmallDisabledImages.Image(Eye);
            APainter->drawImage(AOption.rect.topLeft(), Picture);
            Left += Module.SmallImagelist()->Width() + 4;
        }
        const int X = Left + 2, Y = AOption.rect.top() + 2;
        // drawText takes the baseline, so the font's ascent is added to the top edge. The blank
        // marks below get the same X and top Y and therefore line up with the text.
        APainter->drawText(QPoint(X, Y + Metrics.ascent()), Text);
        if (!Text.isEmpty() && Col != Model.NotesCol() && Col != Model.TextIndexCol())
            DrawBlankMarks(*APainter, AOption.rect, X, Y, Text);
        // The dash is five pixels wide around the cell's centre, from x - 2 to x + 2. The text
        // index column stays blank instead.
        if (Text.isEmpty() && Col != Model.TextIndexCol()) {
            const QPoint Centre = AOption.rect.center();
            APainter->setPen(QColor(Qt::lightGray));
            APainter->drawLine(Centre.x() - 2, Centre.y(), Centre.x() + 2, Centre.y());
        }
    }

    TCustomTranslationGrid* FGrid;
    mutable bool FLogged = false;
};

// Follows the current rounding mode, by default to the nearest integer with halves going to the
// even one: 17.5 becomes 18, 16.5 becomes 16.
int Round(double AValue)
{
    return int(std::nearbyint(AValue));
}

// One command of the grid: the list it belongs to, the name it is found by, its shortcut or null,
// whether it can be checked, and whether it starts hidden.
struct TActionSpec {
    const char* List;
    const char* Name;
    const char* Shortcut;
    bool Checkable;
    bool Hidden;
};

// The names are keys. Tool bars, menus and UpdateActions look them up and use the result without a
// null test, so a renamed or removed entry must be changed there as well. A name must be unique
// across the lists, because Action searches one common map. Entries marked hidden stay out of bars
// and menus until some code makes them visible, as UpdateMouseActions does for ActionEditDelete.
const TActionSpec ActionSpecs[] = {
    {"ActionListCommon", "ActionEdit", "Insert", true, false},
    {"ActionListCommon", "ActionTransferSrcTexts", "Alt+Insert", false, false},
    {"ActionListCommon", "ActionToggleColumnID", nullptr, true, false},
    {"ActionListCommon", "ActionEditCut", "Ctrl+X", false, false},
    {"ActionListCommon", "ActionToggleNotesColumn", nullptr, true, false},
    {"ActionListCommon", "ActionEditCopy", "Ctrl+C", false, false},
    {"ActionListCommon", "ActionEditPaste", "Ctrl+V", false, false},
    {"ActionListCommon", "ActionEditDelete", nullptr, false, true},
    {"ActionListCommon", "ActionRowNotTranslated", nullptr, false, true},
    {"ActionListCommon", "ActionSearchFind", "Ctrl+F", false, false},
    {"ActionListCommon", "ActionSearchReplace", "Ctrl+R", false, false},
    {"ActionListCommon", "ActionGotoProjectText", nullptr, false, false},
    {"ActionListCommon", "ActionPrint", nullptr, false, false},
    {"ActionListTranslations", "ActionImport", nullptr, false, true},
    {"ActionListTranslations", "ActionExport", nullptr, false, true},
    {"ActionListTranslations", "ActionDictionaryOptions", nullptr, false, true},
    {"ActionListTranslations", "ActionShowEqualTextsOnceOnly", nullptr, true, false},
    {"ActionListTranslations", "ActionTranslateUsingDictionary", nullptr, false, true},
    {"ActionListTranslations", "ActionChangeActiveDictionary", nullptr, false, false},
    {"ActionListTranslations", "ActionTransferToDictionary", nullptr, false, false},
    {"ActionListTranslations", "ActionAddSelectedToDictionary", nullptr, false, true},
    {"ActionListDictionary", "ActionSave", nullptr, false, true},
    {"ActionListDictionary", "ActionRefresh", nullptr, false, true},
    {"ActionListDictionary", "ActionMergeDictionaries", nullptr, false, false},
    {"ActionListDictionary", "ActionAddRecord", nullptr, false, true},
    {"ActionListDictionary", "ActionRemoveRecord", "Ctrl+Del", false, true},
    {"ActionListDictionary", "ActionChangeColumnLanguage", nullptr, false, true},
    {"ActionListExchange", "ActionOpen", nullptr, false, false},
    {"ActionListExchange", "ActionSaveAs", nullptr, false, false},
    {"ActionListExchange", "ActionClose", nullptr, false, false},
    {"ActionListExchange", "ActionSendMail", nullptr, false, false},
    {"ActionListExchange", "ActionAddLanguage", nullptr, false, true},
    {"ActionListExchange", "ActionRemoveLanguage", nullptr, false, true},
    {"ActionListExchange", "ActionAbout", nullptr, false, false},
    {"ActionListExchange", "ActionExit", nullptr, false, false},
};

// A handler can be set once per grid. A second assignment throws, even one with an empty function,
// so a handler cannot be replaced or cleared afterwards. This keeps two owners from silently
// taking each other's rule away.
template <class T> void AssignOnce(T& AField, T AValue)
{
    if (AField)
        throw Exception(QStringLiteral("Eventhandler already assigned"));
    AField = std::move(AValue);
}

} // namespace

// The order of the steps matters. The table has to exist before the view gets its model, the
// actions before the bars and menus that look them up by name, and the view before the connections
// to its selection model. The look of the tool bars and the first UpdateActions come last, when
// the widgets they touch are there.
TCustomTranslationGrid::TCustomTranslationGrid(QWidget* AParent, int AFixedCols)
    : QWidget(AParent), FModel(new TTranslationGridModel(AFixedCols, this))
{
    setObjectName(QStringLiteral("TranslationGrid"));
    FTable = new TTranslationGridTable(FModel, this);
    // The grid's own module on the program folder's pictures (a plug-in has no program state).
    FGui = std::make_unique<TGui>(JoinPath(KvnDefs().SystemDirectory(), QStringLiteral("Images")));
    CreateActions();

    PanelDocument = new QWidget(this);
    PanelDocument->setObjectName(QStringLiteral("PanelDocument"));
    auto* Bars = new QHBoxLayout;
    Bars->setContentsMargins(0, 0, 0, 0);
    // Builds a hidden bar from action names; whoever uses the grid shows the one it needs. The
    // buttons share the grid's actions, so enabling or hiding an action changes it in each bar and
    // menu at once.
    const auto Bar = [&](const char* AName, std::initializer_list<const char*> AActions) {
        auto* Result = new QToolBar(PanelDocument);
        Result->setObjectName(QLatin1String(AName));
        for (const char* Name : AActions) {
            QAction* A = Action(QLatin1String(Name));
            Result->addAction(A);
            // Named by its bar and action, for a script to find the button.
            Result->widgetForAction(A)->setObjectName(QLatin1String(AName) + u'.' +
                                                      QLatin1String(Name));
        }
        Result->hide();
        Bars->addWidget(Result);
        return Result;
    };
    ToolBarTranslations =
        Bar("ToolBarTranslations",
            {"ActionEdit", "ActionSearchFind", "ActionSearchReplace", "ActionPrint",
             "ActionDictionaryOptions", "ActionTranslateUsingDictionary",
             "ActionTransferToDictionary", "ActionExport", "ActionImport"});
    ToolBarTranslations->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBarDictionary = Bar("ToolBarDictionary",
                            {"ActionEdit", "ActionSearchFind", "ActionSearchReplace", "ActionPrint",
                             "ActionRefresh", "ActionSave", "ActionAddRecord", "ActionRemoveRecord",
                             "ActionExport", "ActionImport", "ActionAddLanguage"});
    ToolBarExchangeFile =
        Bar("ToolBarExchangeFile",
            {"ActionEdit", "ActionSearchFind", "ActionSearchReplace", "ActionPrint",
             "ActionRefresh", "ActionOpen", "ActionSave", "ActionSendMail"});
    Bars->addStretch(1);
    PanelDocument->setLayout(Bars);

    StringGrid = new TGridView(this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->setModel(FTable);
    StringGrid->setItemDelegate(new TGridDelegate(this));
    StringGrid->verticalHeader()->hide();
    StringGrid->verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
    StringGrid->horizontalHeader()->setSectionsClickable(true);
    StringGrid->horizontalHeader()->setSortIndicatorShown(false);
    StringGrid->horizontalHeader()->viewport()->installEventFilter(this);
    // Keeps the selection one unbroken block. GetSelectedTexts and TransferSrcTexts rely on this
    // when they work from the top to the bottom selected row without asking about the rows
    // between.
    StringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Outside edit mode the view opens no editor by itself. SetEditMode sets the real triggers and
    // takes them away again.
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->setFrameShape(QFrame::NoFrame);
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(11);
    StringGrid->setFont(Font);
    connect(StringGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int ASection) { HeaderClicked(ASection); });
    // Queued, so that the view has finished closing the old editor before EditorClosed moves the
    // current cell or opens the next editor.
    connect(
        StringGrid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
        [this](QWidget*, QAbstractItemDelegate::EndEditHint AHint) { EditorClosed(AHint); },
        Qt::QueuedConnection);
    connect(Action(QStringLiteral("ActionEdit")), &QAction::triggered, this,
            [this](bool AChecked) { SetEditMode(AChecked); });
    connect(Action(QStringLiteral("ActionEditCopy")), &QAction::triggered, this,
            [this] { CopyToClipboard(); });
    connect(Action(QStringLiteral("ActionEditPaste")), &QAction::triggered, this,
            [this] { PasteFromClipboard(); });
    connect(Action(QStringLiteral("ActionEditCut")), &QAction::triggered, this, [this] {
        if (auto* Editor =
                qobject_cast<QLineEdit*>(StringGrid->indexWidget(StringGrid->currentIndex())))
            Editor->cut();
    });
    connect(Action(QStringLiteral("ActionEditDelete")), &QAction::triggered, this, [this] {
        if (auto* Editor =
                qobject_cast<QLineEdit*>(StringGrid->indexWidget(StringGrid->currentIndex())))
            Editor->del();
    });
    // The selection model was created by setModel above. Giving the view another model later would
    // create a new one, and this connection would not follow it.
    connect(StringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateActions(); });
    // Mouse, drag and resize events arrive at the viewport, key presses at the view itself, so
    // eventFilter is installed on both and tells them apart by the object.
    StringGrid->viewport()->installEventFilter(this);
    StringGrid->installEventFilter(this);
    StringGrid->viewport()->setAcceptDrops(true);
    connect(Action(QStringLiteral("ActionSearchFind")), &QAction::triggered, this,
            [this] { ShowFindDialog(false); });
    connect(Action(QStringLiteral("ActionSearchReplace")), &QAction::triggered, this,
            [this] { ShowFindDialog(true); });
    connect(Action(QStringLiteral("ActionPrint")), &QAction::triggered, this,
            [this] { PrintWithDialog(); });
    // Shift held while the command runs adds the language name to the copied texts.
    connect(Action(QStringLiteral("ActionTransferSrcTexts")), &QAction::triggered, this,
            [this] { TransferSrcTexts(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    // Uses the last mouse position the filter or the context menu recorded, not the current cell.
    connect(Action(QStringLiteral("ActionGotoProjectText")), &QAction::triggered, this,
            [this] { GotoProjectText(FMousePos); });

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setFixedHeight(25);
    ChkShowEqualTextOnceOnly = new QCheckBox(PanelBottom);
    ChkShowEqualTextOnceOnly->setObjectName(QStringLiteral("ChkShowEqualTextOnceOnly"));
    LabelChkShowEqualTextOnceOnly = new QLabel(PanelBottom);
    LabelChkShowEqualTextOnceOnly->setObjectName(QStringLiteral("LabelChkShowEqualTextOnceOnly"));
    LabelChkShowEqualTextOnceOnly->installEventFilter(this);
    auto* Bottom = new QHBoxLayout(PanelBottom);
    Bottom->setContentsMargins(4, 0, 4, 0);
    Bottom->addWidget(ChkShowEqualTextOnceOnly);
    Bottom->addWidget(LabelChkShowEqualTextOnceOnly, 1);
    QAction* Join = Action(QStringLiteral("ActionShowEqualTextsOnceOnly"));
    // The check box and the action mirror each other without a loop: a click triggers the action,
    // the action's toggled signal sets the box, and setChecked on a box does not emit clicked. The
    // regrouping hangs on triggered, so setting the action's state from code moves the box but
    // leaves the rows alone.
    connect(ChkShowEqualTextOnceOnly, &QCheckBox::clicked, Join, &QAction::trigger);
    connect(Join, &QAction::toggled, ChkShowEqualTextOnceOnly, &QCheckBox::setChecked);
    connect(Join, &QAction::triggered, this, [this] { ShowEqualTextsOnceOnly(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // A null name stands for a separator. The list holds actions of several uses of the grid;
    // those hidden at the moment simply do not appear.
    for (const char* Name : std::initializer_list<const char*>{
             "ActionEditCopy", "ActionEditPaste", "ActionEditCut", "ActionEditDelete", nullptr,
             "ActionAddRecord", "ActionRemoveRecord", nullptr, "ActionAddLanguage",
             "ActionRemoveLanguage", "ActionToggleColumnID", "ActionToggleNotesColumn", nullptr,
             "ActionRowNotTranslated", nullptr, "ActionTransferSrcTexts", nullptr,
             "ActionAddSelectedToDictionary"})
        if (Name)
            PopupMenu1->addAction(Action(QLatin1String(Name)));
        else
            PopupMenu1->addSeparator();
    // The developer's aid, shown with Ctrl and Alt held: the display texts in a new workbook.
    PopupTestSubMenu = PopupMenu1->addMenu(QStringLiteral("Test"));
    PopupTestSubMenu->setObjectName(QStringLiteral("PopupTestSubMenu"));
    QAction* Export = PopupTestSubMenu->addAction(QStringLiteral("Export to Excel"));
    Export->setObjectName(QStringLiteral("ExporttoExcel1"));
    connect(Export, &QAction::triggered, this,
            [this] { WriteTableToExcel(String(), DisplayTable(), true, String()); });
    PopupTestSubMenu->menuAction()->setVisible(false);
    StringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        const bool Test =
            (QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier)) ==
            (Qt::ControlModifier | Qt::AltModifier);
        // Decided anew for each menu, since the keys may be held one time and not the next.
        PopupTestSubMenu->menuAction()->setVisible(Test);
        ContextMenuAt(APos);
        PopupMenu1->popup(StringGrid->viewport()->mapToGlobal(APos));
    });
    // The ID and notes columns follow their actions' check state.
    const auto Toggle = [this](const char* AName, TColumnOption AOption) {
        // triggered comes from the user, not from setChecked, so these two lines are not run when
        // code changes the check state. The option is a bit: it is added to the current set or
        // masked out of it, and the other columns stay.
        QAction* Action = this->Action(QLatin1String(AName));
        connect(Action, &QAction::triggered, this, [this, AOption](bool AChecked) {
            SetColumns(AChecked ? Columns() | AOption : Columns() & ~unsigned(AOption));
        });
    };
    Toggle("ActionToggleColumnID", tdTextIndex);
    Toggle("ActionToggleNotesColumn", tdNotes);
    auto* Codes = new QAction(this);
    Codes->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    Codes->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Codes);
    connect(Codes, &QAction::triggered, this, [this] {
        if (QWidget* Active = QApplication::activeWindow())
            Active->setWindowTitle(CurrentCellCodes());
    });

    MainMenuExchangeFile = new QMenuBar(this);
    MainMenuExchangeFile->setObjectName(QStringLiteral("MainMenuExchangeFile"));
    MainMenuExchangeFile->hide();
    const auto Menu = [&](const char* AName, std::initializer_list<const char*> AActions) {
        QMenu* Result = MainMenuExchangeFile->addMenu(String());
        Result->setObjectName(QLatin1String(AName));
        for (const char* Name : AActions)
            Result->addAction(Action(QLatin1String(Name)));
        return Result;
    };
    Menu("MenuFile", {"ActionOpen", "ActionSave", "ActionSaveAs", "ActionPrint", "ActionSendMail",
                      "ActionClose", "ActionExit"});
    Menu("MenuEdit", {"ActionEdit", "ActionEditCut", "ActionEditCopy", "ActionEditPaste",
                      "ActionEditDelete", "ActionSearchFind", "ActionSearchReplace"});
    Menu("MenuHelp", {"ActionAbout"})->actions().front()->setObjectName(QStringLiteral("About1"));

    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);
    Main->addWidget(PanelDocument);
    Main->addWidget(StringGrid, 1);
    Main->addWidget(PanelBottom);

    Texts().Apply(this);
    String Settings;
    try {
        Settings = JoinPath(KvnDefs().HomeDirectory(), QStringLiteral("KVNCAD.INI"));
    } catch (const Exception&) {
        // A plug-in whose host has not named the home folder yet: the defaults.
    }
    // With an empty path the look falls back to its built-in values, so the bars are dressed in
    // either case.
    ApplyToolBarLook(TGridToolBarLook::Read(Settings));
    // Sets the state of action and check box only. No regrouping runs here, because setChecked
    // does not emit triggered.
    Join->setChecked(true);
    UpdateActions();
}

TCustomTranslationGrid::~TCustomTranslationGrid()
{
    // Child widgets and the model are deleted by the QWidget destructor, after this object's own
    // members are gone. A table that still held the pointer would then read a pending cell that no
    // longer exists.
    FTable->Detach();
}

// Turns the table into actions and files each under its name and its list. The actions are owned
// by the grid as QObject children.
void TCustomTranslationGrid::CreateActions()
{
    for (const TActionSpec& Spec : ActionSpecs) {
        auto* Result = new QAction(this);
        Result->setObjectName(QLatin1String(Spec.Name));
        if (Spec.Shortcut)
            Result->setShortcut(QKeySequence(QLatin1String(Spec.Shortcut)));
        // A shortcut works while the grid or one of its children has the focus. Two grids in one
        // window can therefore both own Ctrl+F without becoming ambiguous.
        Result->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        Result->setCheckable(Spec.Checkable);
        Result->setVisible(!Spec.Hidden);
        addAction(Result);
        FActions[Result->objectName()] = Result;
        FActionLists[QLatin1String(Spec.List)].push_back(Result);
    }
}

// Null for an unknown name. Callers with a fixed name from the table use the result directly.
QAction* TCustomTranslationGrid::Action(const String& AName) const
{
    const auto It = FActions.find(AName);
    return It == FActions.end() ? nullptr : It->second;
}

// An unknown list gives a shared empty vector, so the returned reference stays valid and callers
// can loop without a test.
const std::vector<QAction*>& TCustomTranslationGrid::ActionList(const String& AListName) const
{
    static const std::vector<QAction*> None;
    const auto It = FActionLists.find(AListName);
    return It == FActionLists.end() ? None : It->second;
}

void TCustomTranslationGrid::SetOnGetDefaultColumns(TOnGetDefaultColumns AValue)
{
    AssignOnce(FGetDefaultColumns, std::move(AValue));
}

void TCustomTranslationGrid::SetOnCanModifyValue(TOnCanModifyValue AValue)
{
    AssignOnce(FOnCanModifyValue, std::move(AValue));
}

void TCustomTranslationGrid::SetOnCanEditText(TOnCanEditText AValue)
{
    AssignOnce(FOnCanEditText, std::move(AValue));
}

// 16 pixels at 96 dpi, scaled with the primary screen: 120 dpi gives 20, 144 dpi gives 24. Without
// a screen or with a zero reading the factor is 1.
int TCustomTranslationGrid::DefaultRowHeight()
{
    const QScreen* Screen = QGuiApplication::primaryScreen();
    const double Dpi = Screen ? Screen->logicalDotsPerInchX() : 0;
    return Round(16 * (Dpi > 0 ? Dpi / 96 : 1));
}

// The column choice is taken before the model is initialised and set again after it, with the
// handler's default winning over the present choice. The widths are worked out last, once
// languages, texts and columns are settled.
void TCustomTranslationGrid::Init(TLangID ASourceLang, const TLangIDList& ALanguages,
                                  TTexts* ATexts)
{
    TColumnOptions Columns = FModel->Columns();
    if (FGetDefaultColumns)
        Columns = FGetDefaultColumns();
    FModel->Init(ASourceLang, ALanguages, ATexts);
    FModel->SetColumns(Columns);
    InitView();
    AutosizeGridColumnsStart();
    UpdateActions();
    // The menu text names the source language, which is not known before this call.
    if (QAction* Transfer = Action(QStringLiteral("ActionTransferSrcTexts")))
        Transfer->setText(String(Texts().SInsertLangXText)
                              .replace(QLatin1String("%s"), LangIDToName(ASourceLang, 3)));
}

void TCustomTranslationGrid::InitView()
{
    if (DoInitView)
        DoInitView(*this);
}

// Widths are collected under the old column numbers, handed to the model by pointer and applied
// again when the set of columns changed. The closing autosize then measures the placement and
// index columns and shares out the rest, so a restored width lasts mainly in the fixed columns.
void TCustomTranslationGrid::SetColumns(TColumnOptions AColumns)
{
    std::vector<int> Widths;
    for (int Col = 0; Col < FModel->columnCount(); ++Col)
        Widths.push_back(ColumnWidth(Col));
    const int Before = FModel->columnCount();
    FModel->SetColumns(AColumns, &Widths);
    if (FModel->columnCount() != Before || AColumns != FModel->Columns()) {
        for (int Col = 0; Col < int(Widths.size()); ++Col)
            if (Widths[std::size_t(Col)] > 0)
                StringGrid->setColumnWidth(Col, Widths[std::size_t(Col)]);
    }
    AutosizeGridColumnsStart();
}

// The text of the current cell's row, not of the selection. Null without a current cell.
TText* TCustomTranslationGrid::SelectedText() const
{
    const QModelIndex Current = StringGrid->currentIndex();
    return Current.isValid() ? FModel->GetTextFromRow(Current.row() + 1) : nullptr;
}

// A translation made of blanks counts as none. Without a view the loop does not start and the
// answer is false.
bool TCustomTranslationGrid::TranslationsFoundFor(TLangID ALang) const
{
    TTranslationView* View = ActiveView();
    for (int I = 0; View && I < View->TextCount(); ++I)
        if (!View->GetText(I)->Translations().GetItem(ALang).trimmed().isEmpty())
            return true;
    return false;
}

// Searches from the first text downwards, without case or whole-word options. The view index found
// is used directly as the table row.
bool TCustomTranslationGrid::GotoTextValue(const String& ATextValue)
{
    try {
        TTranslationView* View = ActiveView();
        if (!View)
            return false;
        const int Found = View->FindValue(ATextValue, 0, 0, FModel->SrcLanguage(), true);
        if (Found < 0)
            return false;
        // The current column is kept unless it lies left of the source column. With no current
        // cell its column is -1, so the source column is taken.
        StringGrid->setCurrentIndex(FTable->index(
            Found, std::max(FModel->SrcLanguageCol(), StringGrid->currentIndex().column())));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

int TCustomTranslationGrid::ColumnWidth(int ACol) const
{
    return StringGrid->columnWidth(ACol);
}

// Four pixels are added to the bare text width; the delegate starts its text two pixels inside the
// cell. The link picture of the placement column is not part of this measure.
int TCustomTranslationGrid::MeasuredWidth(int ACol, int ARow) const
{
    const QFontMetrics Metrics(StringGrid->font());
    return Metrics.horizontalAdvance(FModel->GetCellText(ACol, ARow, TCellPurpose::cpDisplay)) + 4;
}

// A complete fit measures every row and may make the column narrower. Otherwise the present width
// is the minimum, the header and the first 500 texts are looked at, and a text of 100 pixels or
// more is ignored so that one long entry does not claim the space. In both cases the result is at
// least 32 pixels.
void TCustomTranslationGrid::SetAutoColumnWidth(int ACol, bool AComplete)
{
    const int Rows = FModel->rowCount();
    int Width = ColumnWidth(ACol);
    // The start value is replaced by the first data row's width, because starting from the present
    // width could only make the column grow.
    if (AComplete && Rows > 1)
        Width = MeasuredWidth(ACol, 1);
    const int Last = AComplete ? Rows : std::min(Rows, 501);
    for (int Row = 0; Row < Last; ++Row) {
        const int Measured = MeasuredWidth(ACol, Row);
        if (Measured > Width && (AComplete || Measured < 100))
            Width = Measured;
    }
    StringGrid->setColumnWidth(ACol, std::max(32, Width));
}

// Gives the placement and text index columns the width of their content, keeps the fixed ones, and
// divides what is left equally among the others.
void TCustomTranslationGrid::AutosizeGridColumnsStart()
{
    const int Count = FModel->columnCount();
    if (Count == 0)
        return;
    int Used = 0, Settled = 0;
    for (int Col : {FModel->PlacementCol(), FModel->TextIndexCol()})
        if (Col >= 0) {
            SetAutoColumnWidth(Col, true);
            Used += ColumnWidth(Col) + 1;
            ++Settled;
        }
    for (int Col = 0; Col < FModel->FixedCols(); ++Col) {
        Used += ColumnWidth(Col) + 1;
        ++Settled;
    }
    if (Count == Settled)
        return;
    // For example, a viewport of 804 pixels with 200 used and three open columns gives (804 - 200
    // - 4) / 3 = 200 each. The return above keeps the divisor from being zero, and a negative
    // share is raised to 1 when it is set.
    const int Share = (StringGrid->viewport()->width() - Used - 4) / (Count - Settled);
    for (int Col = FModel->FixedCols(); Col < Count; ++Col)
        if (Col != FModel->PlacementCol() && Col != FModel->TextIndexCol())
            StringGrid->setColumnWidth(Col, std::max(1, Share));
    // Remembered so that the viewport's resize event can tell a real change of width from one that
    // leaves it as it was.
    FLastWidth = StringGrid->viewport()->width();
}

// Spreads a change of width evenly over the open columns and leaves the fixed, placement and index
// ones alone. Widths the user dragged keep their differences, since the same amount is added to
// each rather than an equal width set.
void TCustomTranslationGrid::FormResizeHandler()
{
    const int Count = FModel->columnCount();
    if (Count > 0) {
        int Used = 0;
        std::vector<int> Flexible;
        for (int Col = 0; Col < Count; ++Col) {
            Used += ColumnWidth(Col) + 1 + 2;
            if (Col >= FModel->FixedCols() && Col != FModel->TextIndexCol() &&
                Col != FModel->PlacementCol())
                Flexible.push_back(Col);
        }
        if (!Flexible.empty()) {
            // Two columns of 197 pixels count as 200 each, so a viewport of 605 gives (605 - 4 -
            // 400 - 1) / 2 = 100 more for each. In a narrower viewport the change is negative.
            const int Change =
                (StringGrid->viewport()->width() - 4 - Used - 1) / int(Flexible.size());
            // A column that would fall below 20 pixels keeps its width, so in a very narrow window
            // the columns may be wider than the view.
            for (int Col : Flexible)
                if (ColumnWidth(Col) + Change >= 20)
                    StringGrid->setColumnWidth(Col, ColumnWidth(Col) + Change);
        }
    }
    FLastWidth = StringGrid->viewport()->width();
    AfterResize();
}

void TCustomTranslationGrid::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    FormResizeHandler();
}

// The column to mark is asked back from the model instead of taken from the argument. A sort by a
// fixed column leaves the header's arrow as it was.
void TCustomTranslationGrid::SortByColumn(int ACol)
{
    FModel->SortByColumn(ACol);
    QHeaderView* Header = StringGrid->horizontalHeader();
    if (FModel->SortedByCol() >= FModel->FixedCols()) {
        Header->setSortIndicatorShown(true);
        Header->setSortIndicator(FModel->SortedByCol(), FModel->SortedDescending()
                                                            ? Qt::DescendingOrder
                                                            : Qt::AscendingOrder);
    }
}

// The pending cell is stored first, because it is remembered by row number and after the sort that
// number belongs to another text. If the value cannot be stored, nothing is sorted and the user's
// input stays.
void TCustomTranslationGrid::HeaderClicked(int ACol)
{
    if (!SaveModifiedCell() || ACol < FModel->FixedCols())
        return;
    const THourglass Wait;
    SetEditMode(false);
    // The current cell stays at its row (the sort resets the view's table) in the clicked column.
    const int Row = StringGrid->currentIndex().row();
    // The row was read before this call, since the sort invalidates the current index. What is
    // restored is the position on the screen, not the text that stood there.
    SortByColumn(ACol);
    if (Row >= 0 && Row < FTable->rowCount())
        StringGrid->setCurrentIndex(FTable->index(Row, ACol));
}

// The arrow is hidden when the index column is not shown, as there is then no column it could
// stand over.
void TCustomTranslationGrid::StringGridSortByTextIndex()
{
    FModel->SortByTextIndex();
    QHeaderView* Header = StringGrid->horizontalHeader();
    Header->setSortIndicatorShown(FModel->TextIndexCol() >= 0);
    if (FModel->TextIndexCol() >= 0)
        Header->setSortIndicator(FModel->TextIndexCol(), Qt::AscendingOrder);
}

void TCustomTranslationGrid::ShowEqualTextsOnceOnly()
{
    QAction* Join = Action(QStringLiteral("ActionShowEqualTextsOnceOnly"));
    Action(QStringLiteral("ActionEdit"))->setChecked(false);
    // A joined row is represented by its first member, because a group object may have no row of
    // its own once the texts are shown singly. SelectText looks the member up in the new rows.
    TText* Selected = SelectedText();
    if (auto* Dublet = dynamic_cast<TDubletText*>(Selected); Dublet && Dublet->Count() > 0)
        Selected = Dublet->GetFirstText();
    // Joined rows stand for several texts, so the index column is taken out before the rows are
    // regrouped. Switching the joining off does not bring it back.
    if (Join->isChecked())
        SetColumns(FModel->Columns() & ~unsigned(tdTextIndex));
    FModel->SetJoinDublets(Join->isChecked());
    // The remembered text is selected again.
    SelectText(Selected);
}

// Switches editing on for the current cell, or off with the pending value saved. A request to
// switch on ends in the off branch when there is no text or the cell rule refuses, which also sets
// the action back to unchecked.
void TCustomTranslationGrid::SetEditMode(bool AEditMode)
{
    QAction* Edit = Action(QStringLiteral("ActionEdit"));
    QModelIndex Current = StringGrid->currentIndex();
    // Without a usable current cell the first open column is taken, in the current row or in row
    // 0. A row of -1 becomes 0 through max.
    if (!Current.isValid() || Current.column() < FModel->FixedCols())
        Current = FTable->index(std::max(0, Current.row()), FModel->FixedCols());
    TTranslationView* View = ActiveView();
    const bool Allowed = View && View->TextCount() > 0 &&
                         (!FOnCanEditText || FOnCanEditText(Current.column(), Current.row() + 1));
    // The order here counts: closing commits what the editor holds into the pending cell, and
    // SaveModifiedCell afterwards stores it. Saving first would miss the text still in the editor.
    if (!AEditMode || !Allowed) {
        FEditMode = false;
        StringGrid->CloseEditor();
        StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Edit->setChecked(false);
        SaveModifiedCell();
        return;
    }
    FEditMode = true;
    // The current cell is set while no new editor is open and before OpenEditor, since later code
    // finds the editor through the current index.
    StringGrid->setCurrentIndex(Current);
    // The grid opens the editor itself where a cell may be edited.
    StringGrid->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    OpenEditor(Current);
    Edit->setChecked(true);
}

// Does nothing outside edit mode or on a cell whose flags forbid editing, so callers may pass the
// next cell without checking it.
void TCustomTranslationGrid::OpenEditor(const QModelIndex& ACell)
{
    if (FEditMode && (FTable->flags(ACell) & Qt::ItemIsEditable))
        StringGrid->edit(ACell);
}

// Keeps the typed value as the pending cell; there is room for one. A value equal to the stored
// one is no change, and typing the old text back also withdraws a pending change of that same
// cell. Rows are model rows here, counted from 1 for data.
void TCustomTranslationGrid::EditTextChanged(int ACol, int ARow, const String& AValue)
{
    TTranslationView* View = ActiveView();
    if (!View || View->TextCount() == 0 || Updating())
        return;
    // Compared with the editing text rather than the display text, which may differ, for example
    // for a row whose members vary.
    if (AValue == FModel->GetCellText(ACol, ARow, TCellPurpose::cpEditing)) {
        if (FModifiedCell.IsModified && FModifiedCell.Col == ACol && FModifiedCell.Row == ARow)
            FModifiedCell.SetIsSaved();
        return;
    }
    // Leaving a varying cell empty keeps the different values.
    if (FModel->CellVaries(ACol, ARow) && AValue.isEmpty())
        return;
    FModifiedCell.SetModified(ACol, ARow, AValue);
}

// Runs after the delegate closed an editor and decides by the hint what follows: Escape drops the
// value, Enter stores it and goes one row down, and other ways of leaving just store it.
void TCustomTranslationGrid::EditorClosed(int AHint)
{
    if (AHint == QAbstractItemDelegate::RevertModelCache) {
        // Escape: the cell shows the model's text again.
        FModifiedCell.SetIsSaved();
        FTable->Refresh();
        return;
    }
    // Read before the save, which may mark the pending cell as saved. They are needed afterwards
    // to lead the user back to the cell that was refused.
    const int Row = FModifiedCell.Row, Col = FModifiedCell.Col;
    if (!SaveModifiedCell()) {
        // The user stays in the cell until the value is acceptable or Escape is pressed.
        const QModelIndex Cell = FTable->index(Row - 1, Col);
        StringGrid->setCurrentIndex(Cell);
        OpenEditor(Cell);
        return;
    }
    FTable->Refresh();
    if (AHint == QAbstractItemDelegate::SubmitModelCache) {
        QModelIndex Current = StringGrid->currentIndex();
        // Enter in the last row stays there: with 10 rows, row 9 gives 10 < 10, which is false,
        // and the same cell is opened again. The placement column is not stepped through either.
        if (Current.isValid() && Current.column() != FModel->PlacementCol() &&
            Current.row() + 1 < FTable->rowCount())
            Current = FTable->index(Current.row() + 1, Current.column());
        StringGrid->setCurrentIndex(Current);
        OpenEditor(Current);
    }
}

// Writes the pending cell to its text: source value, notes or translation, chosen by the column.
// True means the caller may go on, which includes nothing pending and a change the user declined.
// False means the cell must not be left yet, and callers stop whatever they were about to do.
bool TCustomTranslationGrid::SaveModifiedCell()
{
    TTranslationView* View = ActiveView();
    if (FSaveModifiedCellRunning || !View || View->TextCount() == 0)
        return true;
    if (!FModifiedCell.IsModified)
        return true;
    // The boxes below run an event loop, in which a click or a lost focus can lead here again.
    // Such a nested call returns true at once instead of storing the value twice, and the guard
    // clears the flag on every way out.
    FSaveModifiedCellRunning = true;
    struct TRunning {
        bool& Flag;
        ~TRunning() { Flag = false; }
    } Running{FSaveModifiedCellRunning};
    const int Col = FModifiedCell.Col, Row = FModifiedCell.Row;
    TText* Text = FModel->GetTextFromRow(Row);
    if (!Text)
        return true;
    // Trailing spaces are cut before comparing and storing: a typed value with two spaces at its
    // end is stored without them. Leading spaces stay.
    String Value = FModifiedCell.Value;
    while (!Value.isEmpty() && Value.back() == u' ')
        Value.chop(1);
    // The cell is marked saved before the handler and the refresh, so that both see the stored
    // text and no longer the pending one. The handler gets the value without its trailing spaces.
    const auto Stored = [&] {
        FModifiedCell.SetIsSaved();
        if (OnCellModified)
            OnCellModified(Col, Row, Value);
        FTable->Refresh();
    };
    TLangID Lang = 0;
    if (Col == FModel->SrcLanguageCol()) {
        // A source text cannot be emptied. The value stays pending, so the editor comes back with
        // it.
        if (Value.trimmed().isEmpty())
            return false;
        if (!FSourceDubletsAllowed) {
            // The search finds the edited text as well, so a hit at its own index, Row - 1, is
            // skipped and the search goes on behind it. Any other hit is a duplicate: the user is
            // told and the old text returns to the cell.
            for (int Index = View->FindValue(Value, 0, moMatchCase | moWholeWord,
                                             FModel->SrcLanguage(), true);
                 Index >= 0; Index = View->FindValue(Value, Index + 1, moMatchCase | moWholeWord,
                                                     FModel->SrcLanguage(), true))
                if (Index != Row - 1) {
                    ToolErrorBox(String(Texts().STextAlreadyInDictionary)
                                     .replace(QLatin1String("%s"), Value));
                    FModifiedCell.SetIsSaved();
                    FTable->Refresh();
                    return false;
                }
        }
        // The old value loses its trailing spaces too. Otherwise a text stored with them would
        // look changed as soon as its cell was opened and left, and the questions about changing
        // it would appear.
        String Old = Text->Value();
        while (!Old.isEmpty() && Old.back() == u' ')
            Old.chop(1);
        if (Value == Old) {
            FModifiedCell.SetIsSaved();
            return true;
        }
        // A refusal drops the typed text but returns true: the question is answered and there is
        // no reason to hold the user in the cell.
        if (!CanModifyValue(Text, Value)) {
            FModifiedCell.SetIsSaved();
            FTable->Refresh();
            return true;
        }
        // The hook runs ahead of the change, while the text still has its old value. When the
        // store fails the value stays pending, so what was typed is not lost.
        try {
            BeforeChangeSourceText();
            Text->SetValue(Value);
        } catch (const EDatabaseError& E) {
            ToolErrorBox(Texts().SUnableToStoreValue + QStringLiteral("\n\n") + E.Message());
            return false;
        }
        SetModified(true);
        Stored();
        return true;
    }
    // Notes are free text: no check for blanks or duplicates and no question, and an empty note is
    // stored like any other.
    if (Col == FModel->NotesCol()) {
        try {
            if (Value != Text->Description()) {
                Text->SetDescription(Value);
                SetModified(true);
                Stored();
            } else {
                FModifiedCell.SetIsSaved();
            }
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
    if (FModel->ColumnToLanguage(Col, Lang)) {
        if (Value == Text->Translations().GetItem(Lang)) {
            FModifiedCell.SetIsSaved();
            return true;
        }
        try {
            // Unlike a source text, a translation may be set to an empty value. No duplicate check
            // is made, as different texts can share a translation.
            Text->Translations().SetItem(Lang, Value);
        } catch (const EDatabaseError& E) {
            ToolErrorBox(Texts().SUnableToStoreValue + QStringLiteral("\n\n") + E.Message());
            return false;
        }
        SetModifiedTranslations(true);
        Stored();
        return true;
    }
    return true;
}

// Asks in turn the grid's handler, the members of a joined row, the project's own permission, and
// finally the user when the change could not be undone. Texts that do not come from a project pass
// after the handler.
bool TCustomTranslationGrid::CanModifyValue(TText* AText, const String& ANewValue)
{
    if (FOnCanModifyValue && !FOnCanModifyValue(AText, ANewValue))
        return false;
    if (auto* Dublet = dynamic_cast<TDubletText*>(AText)) {
        // A joined row is changed as a whole, so one refusing member is enough to stop it. The
        // members go through the same checks, the handler included, and may each bring up their
        // own question.
        for (TText* Text : Dublet->Texts())
            if (!CanModifyValue(Text, ANewValue)) {
                ToolErrorBox(Texts().SAtLeastOneTextCannotBeModified);
                return false;
            }
        return true;
    }
    auto* Project = dynamic_cast<TProjectText*>(AText);
    if (!Project)
        return true;
    if (!Project->CanUserModifyValue()) {
        ToolMessageBox(Texts().SChangingTextNotAllowed, Texts().SActionChangeText,
                       TToolDialogType::Error, 0, QMessageBox::Ok);
        return false;
    }
    // Yes to all is remembered for the life of the grid. With three joined texts that cannot be
    // undone, Yes is asked for again at the second, while Yes to all answers for the other two and
    // for later edits.
    if (FAlwaysAllowChangingTexts || (Project->KvnTextLink() && Project->KvnTextLink()->Undoable()))
        return true;
    switch (ToolMessageDlg(Texts().SChangingThisTextCannotBeUndone, Texts().SActionChangeText,
                           TToolDialogType::Warning, 0, QMessageBox::Yes,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll)) {
    case QMessageBox::Yes:
        return true;
    case QMessageBox::YesToAll:
        FAlwaysAllowChangingTexts = true;
        return true;
    default:
        return false;
    }
}

// The dialog is not modal: the user can move in the grid while it is open, and each button press
// starts from the cell that is current then. A pending value is saved first, so the search sees
// it.
void TCustomTranslationGrid::ShowFindDialog(bool AReplace)
{
    if (!SaveModifiedCell())
        return;
    const QModelIndex Current = StringGrid->currentIndex();
    const String Header = Current.isValid()
                              ? FModel->GetCellText(Current.column(), 0, TCellPurpose::cpDisplay)
                              : String();
    // Qt has no find dialog: a small one of the grid's own.
    auto* Dialog = new QDialog(this);
    // The dialog deletes itself when closed. The handlers below hold pointers to its fields, which
    // is sound because the buttons that call them go with the same dialog.
    Dialog->setAttribute(Qt::WA_DeleteOnClose);
    Dialog->setObjectName(AReplace ? QStringLiteral("ReplaceDialog")
                                   : QStringLiteral("FindDialog"));
    Dialog->setWindowTitle((AReplace ? Texts().DlgCaptionReplace : Texts().SDlgCaptionFind) +
                           QStringLiteral(" (") + Header + u')');
    auto* Form = new QFormLayout(Dialog);
    auto* Find = new QLineEdit(Dialog);
    Find->setObjectName(QStringLiteral("EditFind"));
    Form->addRow(Texts().SDlgCaptionFind, Find);
    // Stays null in the find dialog. The handlers that read it are connected in the replace branch
    // alone.
    QLineEdit* Replacement = nullptr;
    if (AReplace) {
        Replacement = new QLineEdit(Dialog);
        Replacement->setObjectName(QStringLiteral("EditReplace"));
        Form->addRow(Texts().DlgCaptionReplace, Replacement);
    }
    auto* MatchCase = new QCheckBox(QStringLiteral("Match case"), Dialog);
    auto* WholeWord = new QCheckBox(QStringLiteral("Whole word"), Dialog);
    auto* Up = new QCheckBox(QStringLiteral("Up"), Dialog);
    Form->addRow(MatchCase);
    Form->addRow(WholeWord);
    Form->addRow(Up);
    auto* Buttons = new QDialogButtonBox(Dialog);
    QPushButton* Next =
        Buttons->addButton(QStringLiteral("Find next"), QDialogButtonBox::ActionRole);
    Buttons->addButton(QDialogButtonBox::Close);
    Form->addRow(Buttons);
    // Read at each press, so ticking a box between two searches takes effect at once.
    const auto Options = [=] {
        TMatchOptions Result = 0;
        if (MatchCase->isChecked())
            Result |= moMatchCase;
        if (WholeWord->isChecked())
            Result |= moWholeWord;
        return Result;
    };
    const String NotFoundCaption = AReplace ? Texts().DlgCaptionReplace : Texts().SDlgCaptionFind;
    connect(Next, &QPushButton::clicked, this, [=, this] {
        if (!FindNext(Find->text(), Options(), !Up->isChecked()))
            ToolMessageBox(Texts().STextNotFound, NotFoundCaption, TToolDialogType::Information, 0,
                           QMessageBox::Ok);
    });
    if (AReplace) {
        QPushButton* One =
            Buttons->addButton(Texts().DlgCaptionReplace, QDialogButtonBox::ActionRole);
        QPushButton* All =
            Buttons->addButton(QStringLiteral("Replace all"), QDialogButtonBox::ActionRole);
        connect(One, &QPushButton::clicked, this, [=, this] {
            if (!ReplaceStep(Find->text(), Replacement->text(), Options(), !Up->isChecked()))
                ToolMessageBox(Texts().STextNotFound, Texts().DlgCaptionReplace,
                               TToolDialogType::Information, 0, QMessageBox::Ok);
        });
        connect(All, &QPushButton::clicked, this, [=, this] {
            ReplaceAll(Find->text(), Replacement->text(), Options(), !Up->isChecked());
        });
    }
    connect(Buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::close);
    Dialog->show();
}

void TCustomTranslationGrid::PrintWithDialog()
{
    QPrinter& Printer = CurrentPrinter();
    QPrintDialog Dialog(&Printer, this);
    // A range had no effect: every row prints.
    Dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    Dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    Dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (Dialog.exec() != QDialog::Accepted)
        return;
    // The wait cursor is pushed on a stack and must be taken off on both ways out. On an error
    // that happens before the message, which then shows the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        PrintTo(Printer);
    } catch (const Exception& E) {
        QApplication::restoreOverrideCursor();
        ToolErrorBox(E.Message());
        return;
    }
    QApplication::restoreOverrideCursor();
}

// The texts of the rows the selection covers, provided the source column is part of it. A
// selection in language columns alone gives a null pointer, which callers have to expect.
TIntfPtr<ITextList> TCustomTranslationGrid::GetSelectedTexts() const
{
    const QModelIndexList Selected = StringGrid->selectionModel()->selectedIndexes();
    int Top = -1, Bottom = -1;
    bool Source = false;
    for (const QModelIndex& Index : Selected) {
        Source = Source || Index.column() == FModel->SrcLanguageCol();
        Top = Top < 0 ? Index.row() : std::min(Top, Index.row());
        Bottom = std::max(Bottom, Index.row());
    }
    if (!Source)
        return {};
    TTextArray Texts;
    // Table rows are turned into model rows by the + 1, and rows without a text are left out.
    for (int Row = Top; Row <= Bottom; ++Row)
        if (TText* Text = FModel->GetTextFromRow(Row + 1))
            Texts.push_back(Text);
    return TIntfPtr<ITextList>(new TTextArrayCollection(std::move(Texts)));
}

// Makes the text's row current in the present column and highlights the row from the first open
// column to the last. False when the text has no row now or the lookup throws.
bool TCustomTranslationGrid::SelectText(TText* AText)
{
    TTranslationView* View = ActiveView();
    if (!AText || !View)
        return false;
    try {
        const int Row = View->FindText(AText);
        if (Row < 0 || Row >= FTable->rowCount())
            return false;
        QModelIndex Current = StringGrid->currentIndex();
        const int Col = Current.isValid() && Current.column() < FTable->columnCount()
                            ? Current.column()
                            : FModel->FixedCols();
        StringGrid->setCurrentIndex(FTable->index(Row, Col));
        // Has to follow setCurrentIndex, which would otherwise replace the row's selection by the
        // single cell.
        StringGrid->selectionModel()->select(
            QItemSelection(FTable->index(Row, FModel->FixedCols()),
                           FTable->index(Row, FTable->columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Ends with one cell current instead of the highlighted row, because moving to the wanted column
// sets the selection again.
bool TCustomTranslationGrid::SelectText(TText* AText, int AColumn)
{
    if (!SelectText(AText))
        return false;
    StringGrid->setCurrentIndex(FTable->index(StringGrid->currentIndex().row(), AColumn));
    SetEditMode(false);
    return true;
}

// An unknown name falls back to the system's default printer and then to the first in the list,
// where max turns a second -1 into 0. Without printers nothing is selected.
void TCustomTranslationGrid::SetSelectedPrinterName(const String& AName)
{
    const QStringList Names = PrinterNames();
    if (Names.isEmpty())
        return;
    try {
        qsizetype Index = Names.indexOf(AName);
        if (Index < 0)
            Index = Names.indexOf(QPrinterInfo::defaultPrinterName());
        SelectPrinterByIndex(int(std::max<qsizetype>(0, Index)));
    } catch (const std::exception&) {
        SelectPrinterByIndex(0);
    }
}

String TCustomTranslationGrid::SelectedPrinterName()
{
    try {
        return GetCurrentPrinterName();
    } catch (const std::exception&) {
        return {};
    }
}

void TCustomTranslationGrid::SetTaskState(TTaskState AState)
{
    FTaskState = AState;
    UpdateActions();
}

// Called when the current cell, the edit mode of a new grid, the texts or the task state change,
// and the one place where these rules are kept together. While a task runs, import, export, the
// dictionary transfers and printing are off; the translate command stays on during its own run.
void TCustomTranslationGrid::UpdateActions()
{
    const bool NoTask = FTaskState == TTaskState::tsNoTask;
    for (const char* Name : {"ActionImport", "ActionExport", "ActionAddSelectedToDictionary",
                             "ActionTransferToDictionary"})
        Action(QLatin1String(Name))->setEnabled(NoTask);
    Action(QStringLiteral("ActionTranslateUsingDictionary"))
        ->setEnabled(NoTask || FTaskState == TTaskState::tsIsTranslatingUsingDictionary);
    TTranslationView* View = ActiveView();
    for (const char* Name : {"ActionClose", "ActionShowEqualTextsOnceOnly", "ActionEdit"})
        Action(QLatin1String(Name))->setEnabled(View != nullptr);
    Action(QStringLiteral("ActionEdit"))->setChecked(FEditMode);
    const QModelIndex Current = StringGrid->currentIndex();
    TLangID Lang = 0;
    // Search works on source and language columns, the same ones FindNext knows, so the commands
    // are off elsewhere.
    const bool Findable = View && View->TextCount() > 0 && Current.isValid() &&
                          (Current.column() == FModel->SrcLanguageCol() ||
                           FModel->ColumnToLanguage(Current.column(), Lang));
    Action(QStringLiteral("ActionSearchFind"))->setEnabled(Findable);
    Action(QStringLiteral("ActionSearchReplace"))->setEnabled(Findable);
    Action(QStringLiteral("ActionPrint"))->setEnabled(NoTask && !PrinterNames().isEmpty());
    UpdatePaste();
    if (OnUpdateActions)
        OnUpdateActions();
}

// An open editor copies its own selected part. Otherwise the cell's displayed text is taken,
// including a pending value, and columns other than source and languages put an empty text on the
// clipboard.
void TCustomTranslationGrid::CopyToClipboard()
{
    const QModelIndex Current = StringGrid->currentIndex();
    if (auto* Editor = qobject_cast<QLineEdit*>(StringGrid->indexWidget(Current))) {
        Editor->copy();
        return;
    }
    if (!Current.isValid())
        return;
    TLangID Lang = 0;
    const bool TextColumn = Current.column() == FModel->SrcLanguageCol() ||
                            FModel->ColumnToLanguage(Current.column(), Lang);
    QGuiApplication::clipboard()->setText(TextColumn ? Current.data().toString() : String());
}

// An editor that was already open receives the text at its cursor or over its selection. One
// opened by this command has its content selected first, so the paste replaces the whole cell.
void TCustomTranslationGrid::PasteFromClipboard()
{
    const QModelIndex Current = StringGrid->currentIndex();
    auto* Editor = qobject_cast<QLineEdit*>(StringGrid->indexWidget(Current));
    const bool WasOpen = Editor != nullptr;
    SetEditMode(true);
    // Looked up again, since SetEditMode may have opened a new editor or moved the current cell.
    // It is null where editing was refused, and then nothing is pasted.
    Editor = qobject_cast<QLineEdit*>(StringGrid->indexWidget(StringGrid->currentIndex()));
    if (!Editor)
        return;
    if (!WasOpen)
        Editor->selectAll();
    Editor->paste();
}

void TCustomTranslationGrid::UpdatePaste()
{
    const QModelIndex Current = StringGrid->currentIndex();
    const bool DataCell = Current.isValid() && Current.column() >= FModel->FixedCols() &&
                          FModel->GetTextFromRow(Current.row() + 1);
    const bool Editable =
        DataCell && (!FOnCanEditText || FOnCanEditText(Current.column(), Current.row() + 1));
    Action(QStringLiteral("ActionEditPaste"))
        ->setVisible(Editable && !QGuiApplication::clipboard()->text().isEmpty());
}

// Prepares the menu for the place under the mouse. Visibility mostly follows the cell there, while
// enabling follows the selection, so a command can be shown but grey.
void TCustomTranslationGrid::UpdateMouseActions(const QPoint& APos)
{
    FMousePos = APos;
    const QModelIndex Cell = StringGrid->indexAt(APos);
    const int Col = Cell.column(), Row = Cell.row() + 1;
    const bool DataRow = Cell.isValid() && FModel->GetTextFromRow(Row) != nullptr;
    auto* Editor = qobject_cast<QLineEdit*>(StringGrid->indexWidget(StringGrid->currentIndex()));
    const bool OneCell = StringGrid->selectionModel()->selectedIndexes().size() == 1 &&
                         StringGrid->currentIndex().isValid();
    const bool Copyable = DataRow && Col != FModel->PlacementCol() &&
                          !FModel->GetCellText(Col, Row, TCellPurpose::cpDisplay).isEmpty();
    const auto Set = [this](const char* AName, bool AVisible, bool AEnabled) {
        QAction* Result = Action(QLatin1String(AName));
        Result->setVisible(AVisible);
        Result->setEnabled(AEnabled);
    };
    Set("ActionEditCopy", Copyable, OneCell);
    Set("ActionEditCut", Editor && Copyable, OneCell);
    Set("ActionEditDelete",
        Editor && DataRow && Col != FModel->SrcLanguageCol() && Editor->hasSelectedText(), OneCell);
    UpdatePaste();
    Action(QStringLiteral("ActionEditPaste"))->setEnabled(OneCell);

    TLangID Lang = 0;
    const int Current = StringGrid->currentIndex().column();
    bool AnyEmpty = false;
    // The transfer fills empty cells, so it is enabled when at least one selected row is blank in
    // the current language column. In any other column the loop is skipped and it stays disabled.
    if (FModel->ColumnToLanguage(Current, Lang))
        for (const QModelIndex& Selected : StringGrid->selectionModel()->selectedIndexes())
            AnyEmpty =
                AnyEmpty ||
                FModel->GetCellText(Current, Selected.row() + 1, TCellPurpose::cpDisplay).isEmpty();
    Set("ActionTransferSrcTexts", DataRow && FModel->ColumnToLanguage(Col, Lang), AnyEmpty);
    Action(QStringLiteral("ActionGotoProjectText"))
        ->setVisible(DataRow && Col >= 0 && Col == FModel->PlacementCol());
    if (OnUpdateMouseActions)
        OnUpdateMouseActions();
}

// The width a bar needs to show its visible buttons: margins, frame and handle, then the larger of
// size hint and minimum width for each, plus the layout's spacing. It is computed from the buttons
// and therefore also correct for a bar squeezed by its window.
int TCustomTranslationGrid::ToolBarFullWidth(const QToolBar* AToolBar)
{
    const QLayout* Layout = AToolBar->layout();
    const int Spacing = Layout ? std::max(0, Layout->spacing()) : 0;
    const QMargins Margins = Layout ? Layout->contentsMargins() : QMargins();
    // The bar's handle and frame, as the style draws them.
    int Width =
        Margins.left() + Margins.right() +
        2 * AToolBar->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, AToolBar) +
        AToolBar->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, AToolBar);
    for (QAction* Action : AToolBar->actions()) {
        if (!Action->isVisible())
            continue;
        if (const QWidget* Button = AToolBar->widgetForAction(Action))
            Width += std::max(Button->sizeHint().width(), Button->minimumWidth()) + Spacing;
    }
    return Width;
}

TGridToolBarLook TGridToolBarLook::Read(const String& AIniFile)
{
    std::optional<TMemIniFile> Ini;
    if (!AIniFile.isEmpty())
        Ini.emplace(AIniFile);
    // A flag is on unless the file says something other than Yes, in any letter case. A missing
    // entry, or no file at all, counts as Yes.
    const auto Flag = [&](const char* AName) {
        return !Ini || Ini->ReadString(QStringLiteral("DisplaySetup"), QLatin1String(AName),
                                       QStringLiteral("Yes"))
                               .compare(QStringLiteral("Yes"), Qt::CaseInsensitive) == 0;
    };
    const auto Colour = [&](const char* AName, int ADefault) {
        const int Value =
            Ini ? Ini->ReadInteger(QStringLiteral("ColorSetup"), QLatin1String(AName), ADefault)
                : ADefault;
        // The number holds red in its lowest byte, then green, then blue: 255 is pure red and
        // 65280 pure green. Bits above the third byte are ignored.
        return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
    };
    TGridToolBarLook Result;
    Result.UseLargeIcons = Flag("UseLargeIcons");
    Result.GradientBars = Flag("GradientBars");
    Result.FlatButtons = Flag("FlatButtons");
    Result.HotTrackColor = Colour("HotTrackColor", 9561042);
    Result.GradientBarColor = Colour("GradientBarColor", 13354944);
    return Result;
}

void TCustomTranslationGrid::ApplyToolBarLook(const TGridToolBarLook& ALook)
{
    TGui& Module = *FGui;
    // The leading colons call the free function; inside this class the bare name would mean the
    // method itself. The pictures are applied after the look, in the size the settings ask for.
    for (QToolBar* Bar : {ToolBarTranslations, ToolBarDictionary, ToolBarExchangeFile}) {
        ::ApplyToolBarLook(Bar, Module.SmallImagelist(), &Module.SmallDisabledImages,
                           ALook.HotTrackColor, ALook.GradientBars, QColor(),
                           ALook.GradientBarColor, ALook.FlatButtons);
        ApplyToolBarImages(
            Bar, ALook.UseLargeIcons ? Module.LargeImagelist() : Module.SmallImagelist(),
            ALook.UseLargeIcons ? &Module.LargeDisAbledImages : &Module.SmallDisabledImages,
            ALook.UseLargeIcons, ALook.FlatButtons, true);
    }
}

// A joined row leads to a place only if it has a single member. Painting calls this for placement
// cells, so a failing project counts as a link that cannot be followed.
bool TCustomTranslationGrid::TextLinkExecutable(int ARow) const
{
    try {
        TText* Text = FModel->GetTextFromRow(ARow);
        if (auto* Group = dynamic_cast<TDubletText*>(Text))
            Text = Group->Count() == 1 ? Group->GetFirstText() : nullptr;
        auto* Project = dynamic_cast<TProjectText*>(Text);
        return Project &&
               Project->CanExecuteTextLink(OnGetActiveDocument ? OnGetActiveDocument() : nullptr);
    } catch (const std::exception&) {
        return false;
    }
}

// A right click inside the selection keeps it, so a menu command can act on the whole block;
// outside it, the clicked cell becomes current. On a fixed column the row changes but the current
// column is kept.
void TCustomTranslationGrid::ContextMenuAt(const QPoint& APos)
{
    const QModelIndex Cell = StringGrid->indexAt(APos);
    if (Cell.isValid() && !StringGrid->selectionModel()->isSelected(Cell)) {
        const QModelIndex Current = StringGrid->currentIndex();
        const int Col = Cell.column() >= FModel->FixedCols() || !Current.isValid()
                            ? Cell.column()
                            : Current.column();
        StringGrid->setCurrentIndex(FTable->index(Cell.row(), Col));
    }
    UpdateMouseActions(APos);
}

// The clicked cell becomes current in any case, but the link is followed from the placement column
// alone. Without a handler for the active document the text receives null.
void TCustomTranslationGrid::GotoProjectText(const QPoint& APos)
{
    const QModelIndex Cell = StringGrid->indexAt(APos);
    if (!Cell.isValid())
        return;
    StringGrid->setCurrentIndex(Cell);
    TText* Text = FModel->GetTextFromRow(Cell.row() + 1);
    if (Cell.column() != FModel->PlacementCol() || !Text)
        return;
    const THourglass Wait;
    Text->ExecuteTextLink(OnGetActiveDocument ? OnGetActiveDocument() : nullptr);
}

const char* TCustomTranslationGrid::DragMimeType()
{
    return "application/x-mrl-translation-text";
}

QMimeData* TCustomTranslationGrid::DragData(int AModelRow) const
{
    auto* Data = new QMimeData;
    // The data is two decimal numbers with one blank between them, the grid's address and the
    // model row; dragging the first text ends in " 1". DragSource reads this form back, so both
    // must change together.
    Data->setData(QLatin1String(DragMimeType()),
                  QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(AModelRow));
    return Data;
}

namespace {

// The grid and the row a drag came from; none for other data.
std::pair<const TCustomTranslationGrid*, int> DragSource(const QMimeData* AData)
{
    if (!AData || !AData->hasFormat(QLatin1String(TCustomTranslationGrid::DragMimeType())))
        return {nullptr, -1};
    const QList<QByteArray> Parts =
        AData->data(QLatin1String(TCustomTranslationGrid::DragMimeType())).split(' ');
    // Anything but exactly two parts is treated as foreign data. A first part that is no number
    // converts to 0 and thus to a null grid, which CanAcceptDrop refuses.
    if (Parts.size() != 2)
        return {nullptr, -1};
    return {reinterpret_cast<const TCustomTranslationGrid*>(Parts[0].toULongLong()),
            Parts[1].toInt()};
}

} // namespace

// Takes rows of other grids, not its own. Both rows must be above 0, as 0 is the header and also
// what a point below the last row becomes: rowAt gives -1 and the caller adds 1.
bool TCustomTranslationGrid::CanAcceptDrop(const QMimeData* AData, int AModelRow) const
{
    const auto [Source, Row] = DragSource(AData);
    return Source && Source != this && Row > 0 && AModelRow > 0 &&
           FModel->GetTextFromRow(AModelRow) != nullptr;
}

bool TCustomTranslationGrid::DropAt(const QMimeData* AData, const QPoint& APos)
{
    const int Row = StringGrid->rowAt(APos.y()) + 1;
    if (!CanAcceptDrop(AData, Row))
        return false;
    const auto [Source, SourceRow] = DragSource(AData);
    // The text is fetched when it is dropped, by its row number in the other grid, so it is the
    // one standing in that row now.
    TText* Text = Source->GetTextFromRow(SourceRow);
    if (!Text)
        return false;
    DropText(Text, StringGrid->columnAt(APos.x()), Row);
    return true;
}

// Copies the source text into the empty cells of the current language column, over the selected
// rows or the current one. Saving first matters: a translation just typed is stored and then no
// longer counts as empty.
void TCustomTranslationGrid::TransferSrcTexts(bool AWithLanguage)
{
    if (!SaveModifiedCell())
        return;
    const QModelIndex Current = StringGrid->currentIndex();
    TLangID Lang = 0;
    if (!Current.isValid() || !FModel->ColumnToLanguage(Current.column(), Lang))
        return;
    int Top = Current.row(), Bottom = Current.row();
    for (const QModelIndex& Index : StringGrid->selectionModel()->selectedIndexes()) {
        Top = std::min(Top, Index.row());
        Bottom = std::max(Bottom, Index.row());
    }
    // With the language wanted, a text "Valve" becomes "Valve<name>", the name being that of the
    // target language.
    const String Suffix = AWithLanguage ? u'<' + LangIDToName(Lang, 0) + u'>' : String();
    bool Changed = false;
    ++FUpdating;
    for (int Row = Top; Row <= Bottom; ++Row) {
        TText* Text = FModel->GetTextFromRow(Row + 1);
        // Both the stored translation and the displayed text must be empty. A joined row with
        // differing members shows a text and is therefore not overwritten.
        if (!Text || !Text->Translations().GetItem(Lang).isEmpty() ||
            !FModel->GetCellText(Current.column(), Row + 1, TCellPurpose::cpDisplay).isEmpty())
            continue;
        Text->Translations().SetItem(Lang, Text->Value() + Suffix);
        Changed = true;
    }
    --FUpdating;
    if (!Changed)
        return;
    // The flag, the refresh and the handler come once for the whole block, not per row. The
    // handler is told of the current cell, whichever rows were filled.
    SetModifiedTranslations(true);
    FTable->Refresh();
    if (OnCellModified)
        OnCellModified(
            Current.column(), Current.row() + 1,
            FModel->GetCellText(Current.column(), Current.row() + 1, TCellPurpose::cpDisplay));
}

// Looks for the next cell of the column without a displayed text, from the current row down and
// then from the top. With 5 rows, row 3 current and rows 1 and 4 empty, it goes to 4; if only row
// 1 is empty, it wraps to 1. When none is empty the cell does not move.
void TCustomTranslationGrid::GotoEmpty(int ACol)
{
    try {
        const QModelIndex Current = StringGrid->currentIndex();
        const int Row = Current.isValid() ? Current.row() : 0;
        const auto Empty = [&](int ARow) {
            return FModel->GetCellText(ACol, ARow + 1, TCellPurpose::cpDisplay).isEmpty();
        };
        // A current row that is empty already is only selected; edit mode is switched on just for
        // a cell that had to be searched for.
        if (Empty(Row)) {
            StringGrid->setCurrentIndex(FTable->index(Row, ACol));
            return;
        }
        const auto GoTo = [&](int ARow) {
            const QModelIndex Cell = FTable->index(ARow, ACol);
            StringGrid->scrollTo(Cell, QAbstractItemView::PositionAtTop);
            StringGrid->setCurrentIndex(Cell);
            SetEditMode(true);
        };
        for (int Next = Row; Next < FTable->rowCount(); ++Next)
            if (Empty(Next))
                return GoTo(Next);
        for (int Next = 0; Next < Row; ++Next)
            if (Empty(Next))
                return GoTo(Next);
    } catch (const std::exception&) {
    }
}

// Searches the current column from the neighbouring row, so repeated calls advance instead of
// finding the same cell again. False without a view or current cell, in a column that is neither
// source nor language, and when nothing matches.
bool TCustomTranslationGrid::FindNext(const String& AText, TMatchOptions AOptions, bool ADown)
{
    TTranslationView* View = ActiveView();
    const QModelIndex Current = StringGrid->currentIndex();
    if (!View || !Current.isValid())
        return false;
    const int Col = Current.column();
    const int From = Current.row() + (ADown ? 1 : -1);
    TLangID Lang = 0;
    int Found = -1;
    if (Col == FModel->SrcLanguageCol())
        Found = View->FindValue(AText, From, AOptions, FModel->SrcLanguage(), ADown);
    else if (FModel->ColumnToLanguage(Col, Lang))
        Found = View->FindTranslatedValue(AText, From, Lang, AOptions, Lang, ADown);
    if (Found < 0)
        return false;
    // Leaving edit mode stores a pending value while the current cell is still the old one, before
    // the move to the cell found.
    SetEditMode(false);
    const QModelIndex Cell = FTable->index(Found, Col);
    StringGrid->setCurrentIndex(Cell);
    StringGrid->selectionModel()->select(Cell, QItemSelectionModel::ClearAndSelect);
    return true;
}

// Replaces in the current cell if it matches, then goes to the next match. On a cell that does not
// match, the first call therefore just searches, and the second one replaces what was found.
bool TCustomTranslationGrid::ReplaceStep(const String& AText, const String& AReplacement,
                                         TMatchOptions AOptions, bool ADown)
{
    const QModelIndex Current = StringGrid->currentIndex();
    if (Current.isValid()) {
        TLangID Lang = 0;
        const TLocaleID Locale = FModel->ColumnToLanguage(Current.column(), Lang) ? Lang : 0;
        const String Cell =
            FModel->GetCellText(Current.column(), Current.row() + 1, TCellPurpose::cpDisplay);
        if (MatchText(Cell, AText, AOptions, Locale)) {
            String Replaced = Cell;
            Replaced.replace(AText, AReplacement, Qt::CaseInsensitive);
            // The replacement takes the same way as typed text, so the duplicate check, the
            // permission and the undo question apply to it too.
            EditTextChanged(Current.column(), Current.row() + 1, Replaced);
            SaveModifiedCell();
        }
    }
    return FindNext(AText, AOptions, ADown);
}

int TCustomTranslationGrid::ReplaceAll(const String& AText, const String& AReplacement,
                                       TMatchOptions AOptions, bool ADown)
{
    int Steps = 1;
    while (ReplaceStep(AText, AReplacement, AOptions, ADown))
        ++Steps;
    // Steps is one more than the number of successful moves to a match. Starting on a cell that
    // does not match with three matches ahead, three calls succeed, the fourth replaces the last
    // one and finds no more, and the message says 3.
    const String Message = Steps > 1 ? String(Texts().XTextsWereReplaced)
                                           .replace(QLatin1String("%d"), QString::number(Steps - 1))
                                     : Texts().STextNotFound;
    ToolMessageBox(Message, Texts().DlgCaptionReplace, TToolDialogType::Information, 0,
                   QMessageBox::Ok);
    return Steps;
}

// Copies the displayed cells without the fixed columns into a plain grid and prints that. Row 0,
// the header, is the fixed row, repeated on each page and shaded.
int TCustomTranslationGrid::PrintTo(QPrinter& APrinter)
{
    TStringGrid Print;
    Print.FixedRows = 1;
    Print.Font = StringGrid->font();
    Print.Font.setPointSize(8);
    const QFontMetrics Metrics(StringGrid->font());
    const int First = FModel->FixedCols();
    for (int Col = First; Col < FModel->columnCount(); ++Col)
        Print.ColWidths.push_back(32);
    for (int Row = 0; Row < FModel->rowCount(); ++Row) {
        QStringList Cells;
        for (int Col = First; Col < FModel->columnCount(); ++Col) {
            const String Text = FModel->GetCellText(Col, Row, TCellPurpose::cpDisplay);
            int& Width = Print.ColWidths[std::size_t(Col - First)];
            // A column grows to its widest text plus 4 pixels and starts at 32, the same padding
            // and minimum as on the screen.
            Width = std::max(Width, Metrics.horizontalAdvance(Text) + 4);
            Cells << Text;
        }
        Print.Cells.push_back(Cells);
    }
    TStringGridPrinter Printer;
    Printer.SetStringGrid(Print);
    Printer.RepeatFixedRows = true;
    Printer.ShadeFixed = true;
    Printer.Title = QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle()
                                                 : window()->windowTitle();
    Printer.LeftMarInInches = Printer.RightMarInInches = 0.4;
    Printer.TopMarInInches = Printer.BotMarInInches = 0.8;
    // The orientation of the given printer is changed when the columns do not fit side by side,
    // and it is not set back here.
    if (!Printer.FitsOnOnePageHorizontally(APrinter))
        APrinter.setPageOrientation(QPageLayout::Landscape);
    return Printer.Print(APrinter);
}

// The displayed texts with the header as first row and the fixed columns included, unlike PrintTo,
// which leaves those out.
std::vector<std::vector<String>> TCustomTranslationGrid::DisplayTable() const
{
    std::vector<std::vector<String>> Table;
    for (int Row = 0; Row < FModel->rowCount(); ++Row) {
        std::vector<String> Cells;
        for (int Col = 0; Col < FModel->columnCount(); ++Col)
            Cells.push_back(FModel->GetCellText(Col, Row, TCellPurpose::cpDisplay));
        Table.push_back(std::move(Cells));
    }
    return Table;
}

String TCustomTranslationGrid::CurrentCellCodes() const
{
    const QModelIndex Current = StringGrid->currentIndex();
    String Result = QStringLiteral("TEXT=");
    if (!Current.isValid())
        return Result;
    // Writes the decimal UTF-16 units, so "Ab" gives "TEXT=#65 #98 " and a character outside the
    // basic plane gives two numbers. Blanks and look-alike characters can be told apart this way.
    for (QChar C :
         FModel->GetCellText(Current.column(), Current.row() + 1, TCellPurpose::cpDisplay))
        Result += u'#' + QString::number(C.unicode()) + u' ';
    return Result;
}

void TCustomTranslationGrid::SetModified(bool AValue)
{
    FModified = AValue;
    if (QAction* Save = Action(QStringLiteral("ActionSave")))
        Save->setEnabled(AValue);
}

// Setting this flag also sets the general one and enables saving. Clearing it leaves the general
// flag alone, since source texts or notes may still be changed.
void TCustomTranslationGrid::SetModifiedTranslations(bool AValue)
{
    FModifiedTranslations = AValue;
    if (AValue)
        SetModified(true);
}

// Handles the events of the view, its viewport, its header and the label in one place. True keeps
// an event from its widget, which is done where the widget's own reaction would disturb what was
// just done.
bool TCustomTranslationGrid::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == StringGrid->viewport()) {
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress: {
            // A drag starts from a fixed column or right of the last column.
            const QPoint Pos = static_cast<QMouseEvent*>(AEvent)->position().toPoint();
            const QModelIndex Cell = StringGrid->indexAt(Pos);
            const bool Handle = !Cell.isValid() || Cell.column() < FModel->FixedCols();
            const int Row = StringGrid->rowAt(Pos.y());
            // The model row a drag may start from, or -1. The later mouse moves test it, so
            // pressing on an ordinary cell cannot start a drag.
            FPressRow = Handle && Row >= 0 ? Row + 1 : -1;
            FPressPos = Pos;
            // The press is swallowed while the pending value cannot be stored, and the user stays
            // in the cell being edited.
            if (!SaveModifiedCell())
                return true;
            if (static_cast<QMouseEvent*>(AEvent)->button() != Qt::LeftButton)
                break;
            bool Taken = false;
            if (Cell.isValid() && Cell.column() == FModel->PlacementCol()) {
                GotoProjectText(Pos);
            } else if (FPressRow > 0) {
                // The row's handle: the whole row, ready to be dragged.
                SetEditMode(false);
                StringGrid->setCurrentIndex(FTable->index(Row, FModel->FixedCols()));
                StringGrid->selectRow(Row);
                // The view must not see this press: it would begin its own selection by dragging
                // and undo the row selection made here.
                Taken = true;
            }
            UpdateMouseActions(Pos);
            if (Taken)
                return true;
            break;
        }
        case QEvent::Resize:
            // The columns fill the width the view has now: the frame's own resize comes before
            // the view is laid out, and a window shown later kept the columns of a narrow view.
            if (StringGrid->viewport()->width() != FLastWidth)
                FormResizeHandler();
            break;
        case QEvent::MouseMove:
            FMousePos = static_cast<QMouseEvent*>(AEvent)->position().toPoint();
            // The distance is the sum of both directions: 6 pixels across and 4 down make 10 and
            // start the drag. Smaller movements are taken for an unsteady click.
            if (FPressRow > 0 &&
                (static_cast<QMouseEvent*>(AEvent)->position().toPoint() - FPressPos)
                        .manhattanLength() >= 10) {
                auto* Drag = new QDrag(this);
                Drag->setMimeData(DragData(FPressRow));
                // Cleared before exec, which runs its own event loop until the drop. A move
                // arriving meanwhile would otherwise start a second drag.
                FPressRow = -1;
                Drag->exec(Qt::CopyAction);
                return true;
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* Event = static_cast<QDragMoveEvent*>(AEvent);
            // rowAt gives -1 below the last row, which the + 1 turns into 0, a row CanAcceptDrop
            // refuses.
            const int Row = StringGrid->rowAt(Event->position().toPoint().y());
            if (CanAcceptDrop(Event->mimeData(), Row + 1))
                Event->acceptProposedAction();
            else
                Event->ignore();
            // Refused drags are kept from the view as well, so that its own drop handling does not
            // answer in place of this one.
            return true;
        }
        case QEvent::Drop: {
            auto* Event = static_cast<QDropEvent*>(AEvent);
            if (DropAt(Event->mimeData(), Event->position().toPoint()))
                Event->acceptProposedAction();
            return true;
        }
        default:
            break;
        }
    }
    if (AObject == StringGrid && AEvent->type() == QEvent::KeyPress) {
        auto* Event = static_cast<QKeyEvent*>(AEvent);
        const int Key = Event->key();
        // Enter on a placement cell shows the text under the mouse in the project.
        if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) &&
            StringGrid->currentIndex().isValid() &&
            StringGrid->currentIndex().column() == FModel->PlacementCol()) {
            if (SaveModifiedCell())
                GotoProjectText(FMousePos);
            return true;
        }
        // A typed character starts editing the cell, the character its first: without edit
        // mode the grid took no typing and nothing said why.
        const bool Typed =
            !Event->text().isEmpty() && Event->text().front().isPrint() && Key != Qt::Key_Delete &&
            !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // In edit mode this is left to the view, whose AnyKeyPressed trigger opens the editor.
        // Here the editor is opened first and then sent the same key event, as it did not exist
        // when the key was pressed. If editing is refused, the key goes on to the view.
        if (Typed && !FEditMode && !StringGrid->indexWidget(StringGrid->currentIndex())) {
            SetEditMode(true);
            if (QWidget* Editor = StringGrid->indexWidget(StringGrid->currentIndex())) {
                QCoreApplication::sendEvent(Editor, AEvent);
                return true;
            }
        }
    }
    // Clicking the label toggles the check box.
    if (AObject == LabelChkShowEqualTextOnceOnly && AEvent->type() == QEvent::MouseButtonRelease)
        ChkShowEqualTextOnceOnly->click();
    // A double click near a column's right border fits that column.
    if (AObject == StringGrid->horizontalHeader()->viewport() &&
        AEvent->type() == QEvent::MouseButtonDblClick) {
        QHeaderView* Header = StringGrid->horizontalHeader();
        const int X = static_cast<QMouseEvent*>(AEvent)->position().toPoint().x();
        for (int Col = 0; Col < FModel->columnCount(); ++Col) {
            // The right border in the viewport's coordinates, which include horizontal scrolling,
            // as the mouse position does. Up to 7 pixels on either side count as a hit, and the
            // first column that fits is taken.
            const int Right = Header->sectionViewportPosition(Col) + Header->sectionSize(Col);
            if (std::abs(Right - X) < 8) {
                SetAutoColumnWidth(Col, true);
                return true;
            }
        }
    }
    return QWidget::eventFilter(AObject, AEvent);
}

} // namespace translation
