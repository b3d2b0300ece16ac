/*
 * Lets the user view or edit a dataset one record at a time in a modal window, with search,
 * replace, copying and printing. RunDBEditDialog builds the dialog and passes in the read-only
 * list and the search record. Execute then binds the dataset through Prepare and runs the modal
 * loop. While bound, the dialog puts its own handlers on the dataset, so moves, edits and posts
 * come back to RecordShown and DataSourceStateChange, which refresh the panel and the buttons.
 * Closing goes through done, which first settles pending changes and then gives the dataset its
 * former handlers back. The value list and print functions at namespace level also work without a
 * dialog.
 */
#include "database/library/gui/DBEditDialog.h"

#include "database/library/core/DBLanguage.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/gui/DBControls.h"
#include "database/library/gui/DBFindDialog.h"
#include "database/library/gui/DBGui.h"
#include "database/library/gui/DBMenuBrowser.h"
#include "database/library/gui/DBMessageDialog.h"
#include "database/library/gui/DBNavigator.h"
#include "database/library/gui/DBRecordEdit.h"
#include "database/library/gui/DBTreeViewMenu.h"
#include "database/library/gui/DlgPlacement.h"
#include "database/library/gui/RegisterDBLibGui.h"
#include "foundation/gui/UiHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

const char* const DBRecordMimeType = "application/x-mrlcad-db-record";

namespace {

// Shared by the dialogs of this unit: the constructor loads the window bounds through it and the
// destructor saves them, both with the ini file of DBFormIniFileName.
TDlgPlacement GPlacement;
TDBPrintChooser GPrintChooser;

String Text(Word ANumber)
{
    return GetDBLanguageText(ANumber);
}

int ScrollBarWidth(const QWidget* AWidget)
{
    return AWidget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, AWidget);
}

bool Editing(const TmrlDataset* ADataset)
{
    return ADataset && (ADataset->State() == dsEdit || ADataset->State() == dsInsert);
}

// The focused data edit of the panel, if any.
QLineEdit* FocusedEdit(const TDBRecordEdit* APanel)
{
    // The cast drops focus widgets of other kinds, and the ancestor test drops data edits outside
    // the panel. Callers get null in both cases and then do nothing, so cutting with a check box
    // focused has no effect.
    auto* edit = qobject_cast<TmrlDBEdit*>(QApplication::focusWidget());
    return edit && APanel->isAncestorOf(edit) ? edit : nullptr;
}

bool ClipboardHoldsRecord()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasFormat(QLatin1String(DBRecordMimeType));
}

// One bit for each navigator button, to be joined with | for SetVisibleButtons. A button with the
// value 3 gives 1 << 3 = 8.
constexpr unsigned Bit(TNavigateBtn AButton)
{
    return 1u << AButton;
}

} // namespace

// Puts a function in place of the print dialog in PrintRecord. Its result counts as the
// confirmation, and an empty function brings QPrintDialog back.
void SetDBPrintChooser(TDBPrintChooser AChooser)
{
    GPrintChooser = std::move(AChooser);
}

TDBEditDialog::TDBEditDialog(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("DBEditDialog"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(592, 392);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    const auto tool = [this](const char* AName) {
        QAction* action = ToolBar1->addAction(QString());
        action->setObjectName(QLatin1String(AName));
        return action;
    };
    ToolBar1->addSeparator();
    CutBtn = tool("CutBtn");
    CopyBtn = tool("CopyBtn");
    PasteBtn = tool("PasteBtn");
    ToolBar1->addSeparator();
    FindBtn = tool("FindBtn");
    FindNextbtn = tool("FindNextbtn");
    ToolBar1->addSeparator();
    ReplaceBtn = tool("ReplaceBtn");
    ToolBar1->addSeparator();
    PrintToolBtn = tool("PrintToolBtn");
    // Both names point to one action, so enabling, tooltip and trigger are shared. The object name
    // set next replaces "PrintToolBtn", and a lookup by name has to use "actPrintRecord".
    actPrintRecord = PrintToolBtn;
    actPrintRecord->setObjectName(QStringLiteral("actPrintRecord"));
    EditPaste1 = new QAction(this);
    EditPaste1->setObjectName(QStringLiteral("EditPaste1"));
    layout->addWidget(ToolBar1);

    DBRecordEdit1 = new TDBRecordEdit(this);
    DBRecordEdit1->DBTopOffset = 8;
    DBRecordEdit1->DBOffset = 8;
    DBRecordEdit1->DBLeftOffset = 100;
    DBRecordEdit1->minDBEditWidth = 20;
    layout->addWidget(DBRecordEdit1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(int(28 * GetScreenScale()));
    layout->addWidget(StatusBar1);
    DBNavigator1 = new TDBNavigator(StatusBar1);
    DBNavigator1->setIconSize(QSize(16, 16));
    DBNavigator1->setMovable(false);
    DBNavigator1->setContentsMargins(0, 0, 0, 0);
    RefreshBtn = new QToolButton(StatusBar1);
    RefreshBtn->setObjectName(QStringLiteral("RefreshBtn"));
    RefreshBtn->resize(24, 24);
    CloseBtn = new QPushButton(StatusBar1);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->resize(80, 24);
    // Qt makes push buttons in a dialog auto-default, and Enter in a data edit could then click
    // Close. Turning this off keeps Enter from ending the dialog.
    CloseBtn->setAutoDefault(false);

    // Images and look from the library's image module.
    dblib::TGui* gui = dblib::DBGui();
    gui->ThemeToolBar(ToolBar1);
    gui->ThemeToolBar(DBNavigator1);
    const std::pair<QAction*, int> images[] = {
        {CutBtn, 7},       {CopyBtn, 8},     {PasteBtn, 9},     {FindBtn, 2},
        {FindNextbtn, 10}, {ReplaceBtn, 11}, {PrintToolBtn, 22}};
    for (const auto& [action, index] : images)
        action->setProperty("ImageIndex", index);
    gui->UpdateToolBarTheme(ToolBar1, true);
    gui->UpdateSpeedButtonImage(RefreshBtn, 19);
    gui->UpdateDBNavigatorImages(DBNavigator1);
    if (!qApp->windowIcon().isNull())
        setWindowIcon(qApp->windowIcon());
    LoadResourceString();

    // The search record reports back through these callbacks: a find moves the find dialog aside,
    // a miss asks whether to go on, and a replacement asks for leave. Changing them affects both
    // ShowFindDialog runs and FindNext.
    DBSearchRec.OnFound = [this](TDBSearchReplaceRec*) { SearchFound(); };
    DBSearchRec.OnNotFound = [this](TDBSearchReplaceRec*, bool& AContinue) {
        SearchNotFound(AContinue);
    };
    DBSearchRec.BeforeReplace = [this](TDBSearchReplaceRec*, const String& AOld, const String& ANew,
                                       bool& ACan) { ConfirmReplace(AOld, ANew, ACan); };
    LoadDlgFormBounds(this, GPlacement, DBFormIniFileName());

    DBRecordEdit1->onShowValueListBox = [this](TDBRecordEdit*, QListWidget* AList) {
        FillValueList(AList);
    };
    DBRecordEdit1->onHideValueListBox = [this](TDBRecordEdit*, QListWidget*) {
        isShowingValueList = false;
    };
    DBRecordEdit1->onSelectValueDialog = [this](TmrlDBEdit*) { SelectMenuLink(); };
    // A change in an edit sets isInDBEdit, which makes the next Escape only clear this flag
    // instead of closing or asking. See FormKeyDown.
    DBRecordEdit1->OnDBEditChange = [this](QWidget*) {
        isInDBEdit = true;
        DataSourceStateChange();
    };

    connect(CutBtn, &QAction::triggered, this, &TDBEditDialog::CutBtnClick);
    connect(CopyBtn, &QAction::triggered, this, &TDBEditDialog::CopyBtnClick);
    connect(PasteBtn, &QAction::triggered, this, &TDBEditDialog::PasteBtnClick);
    connect(FindBtn, &QAction::triggered, this, &TDBEditDialog::FindBtnClick);
    connect(FindNextbtn, &QAction::triggered, this, &TDBEditDialog::FindNextBtnClick);
    connect(ReplaceBtn, &QAction::triggered, this, &TDBEditDialog::ReplaceBtnClick);
    connect(actPrintRecord, &QAction::triggered, this, &TDBEditDialog::actPrintRecordExecute);
    connect(EditPaste1, &QAction::triggered, this, &TDBEditDialog::EditPaste1Execute);
    connect(RefreshBtn, &QToolButton::clicked, this, &TDBEditDialog::RefreshBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TDBEditDialog::CloseBtnClick);
    DBNavigator1->OnClick = [this](TNavigateBtn) { RecordShown(); };
}

// Handlers still installed capture this dialog, so they must leave the dataset before the dialog
// is gone. After a normal close done has already restored them and the call does nothing. A
// dataset that is still bound must therefore outlive the dialog.
TDBEditDialog::~TDBEditDialog()
{
    RestoreHandlers();
    SaveDlgFormBounds(this, GPlacement, DBFormIniFileName());
}

void TDBEditDialog::LoadResourceString()
{
    setWindowTitle(Text(fViewOnly ? 201 : 121));
    CloseBtn->setText(Text(10));
    CutBtn->setToolTip(Text(162));
    CopyBtn->setToolTip(Text(163));
    PasteBtn->setToolTip(Text(164));
    FindBtn->setToolTip(Text(160));
    FindNextbtn->setToolTip(Text(161));
    ReplaceBtn->setToolTip(Text(165));
    RefreshBtn->setToolTip(Text(157));
    actPrintRecord->setToolTip(Text(267));
    // The position in this list is the TNavigateBtn value, so the order must follow that
    // enumeration: button 0 gets text 150 and button 4 gets text 156. A new button in the middle
    // would shift the hints after it.
    const Word hints[10] = {150, 153, 152, 151, 156, 158, 159, 154, 155, 157};
    for (int i = 0; i < 10; ++i)
        DBNavigator1->Button(TNavigateBtn(i))->setToolTip(Text(hints[i]));
}

void TDBEditDialog::SetFlat(bool AValue)
{
    fflat = AValue;
    RefreshBtn->setAutoRaise(AValue);
    DBRecordEdit1->SetFlat(AValue);
    // The cast gives both list elements the same type, which the braced list needs. Only tool
    // buttons that exist at this moment are reached, so buttons added later keep their own look.
    for (QToolBar* bar : {ToolBar1, static_cast<QToolBar*>(DBNavigator1)})
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            b->setAutoRaise(AValue);
}

// Lays the navigator, the refresh button and the close button out by hand on the status bar. With
// a refresh button 24 wide, editing reserves 8 * 24 = 192 pixels and viewing 4 * 24 = 96, or more
// when the navigator's size hint asks for it. At 192 the refresh button lands at 3 + 192 + 2 =
// 197. It needs fViewOnly and the visible buttons settled first, which is why Prepare calls it
// after choosing them.
void TDBEditDialog::PlaceStatusControls()
{
    // The form's width is so many refresh buttons; our tool buttons may need a little more.
    const int step = RefreshBtn->width();
    const int buttons = fViewOnly ? 4 : 8;
    DBNavigator1->adjustSize();
    DBNavigator1->setGeometry(3, 3, std::max(buttons * step, DBNavigator1->sizeHint().width()), 24);
    RefreshBtn->move(DBNavigator1->x() + DBNavigator1->width() + 2, 3);
    CloseBtn->move(StatusBar1->width() - CloseBtn->width() - ScrollBarWidth(this) - 2, 3);
}

void TDBEditDialog::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    const int minWidth =
        ScrollBarWidth(this) + RefreshBtn->x() + RefreshBtn->width() + CloseBtn->width() + 4;
    const int minHeight = ToolBar1->sizeHint().height() + StatusBar1->height() + 20;
    setMinimumSize(minWidth, minHeight);
    PlaceStatusControls();
}

// Swaps the dataset's event handlers for the dialog's own and keeps the former ones in FSaved. The
// former handlers are replaced, not chained, so they do not run while the dialog is bound. The
// test of FSaved matters: a second install would save the dialog's own handlers as the former
// ones, and they could never be removed again.
void TDBEditDialog::InstallHandlers()
{
    if (!FDataset || FSaved)
        return;
    // The handlers are taken by position, so this order has to match the members of THandlers. A
    // swapped pair of the same type would compile and come back under the wrong event.
    FSaved = THandlers{FDataset->BeforeEdit,  FDataset->AfterScroll, FDataset->BeforeDelete,
                       FDataset->BeforePost,  FDataset->AfterPost,   FDataset->AfterEdit,
                       FDataset->AfterInsert, FDataset->AfterCancel, FDataset->AfterDelete,
                       FDataset->AfterRefresh};
    // Throwing EAbort is how an edit is refused. The paste and menu link methods catch it without
    // a message, so a locked record simply stays as it is.
    FDataset->BeforeEdit = [this](TmrlDataset* ADataset) {
        if (IsRecordReadOnly(ADataset))
            throw EAbort(QStringLiteral("The record is read-only"));
    };
    FDataset->AfterScroll = [this](TmrlDataset* ADataset) {
        // A search walks with the controls off; the record shows once it ends.
        if (ADataset->ControlsDisabled())
            return;
        RecordShown();
    };
    FDataset->BeforeDelete = [this](TmrlDataset* ADataset) {
        if (IsRecordReadOnly(ADataset))
            throw EAbort(QStringLiteral("The record is read-only"));
        // Only answer 1 lets the deletion go on. Any other answer ends in EAbort.
        if (DBAskButtons(Text(126), Text(120), 0, {2, 3}) != 1)
            throw EAbort(QStringLiteral("Delete cancelled"));
    };
    FDataset->BeforePost = [this](TmrlDataset* ADataset) {
        // Notes before the post whether the record is new, for AfterPost to use once the insert is
        // over. Only new records cause a refresh there; a changed one just updates the buttons.
        AutoRefreshAfterInsert = ADataset->State() == dsInsert;
    };
    FDataset->AfterPost = [this](TmrlDataset* ADataset) {
        if (AutoRefreshAfterInsert) {
            // Cleared before the refresh, so that the request is spent even if Refresh throws.
            AutoRefreshAfterInsert = false;
            ADataset->Refresh();
        }
        DataSourceStateChange();
    };
    const auto changed = [this](TmrlDataset*) { RecordShown(); };
    FDataset->AfterEdit = [this](TmrlDataset*) { DataSourceStateChange(); };
    FDataset->AfterInsert = changed;
    FDataset->AfterCancel = changed;
    FDataset->AfterDelete = changed;
    FDataset->AfterRefresh = changed;
}

// Puts the saved handlers back and empties FSaved, which makes repeated calls harmless and allows
// a new install. It writes to FDataset, so it has to run before that pointer changes.
void TDBEditDialog::RestoreHandlers()
{
    if (!FSaved || !FDataset)
        return;
    FDataset->BeforeEdit = FSaved->BeforeEdit;
    FDataset->AfterScroll = FSaved->AfterScroll;
    FDataset->BeforeDelete = FSaved->BeforeDelete;
    FDataset->BeforePost = FSaved->BeforePost;
    FDataset->AfterPost = FSaved->AfterPost;
    FDataset->AfterEdit = FSaved->AfterEdit;
    FDataset->AfterInsert = FSaved->AfterInsert;
    FDataset->AfterCancel = FSaved->AfterCancel;
    FDataset->AfterDelete = FSaved->AfterDelete;
    FDataset->AfterRefresh = FSaved->AfterRefresh;
    FSaved.reset();
}

// Brings the whole dialog in line with the current record. The read-only state is worked out
// afresh for each record, because the rules can lock one record and leave the next open. The panel
// gets it first, since the cut and paste buttons read it back from there.
void TDBEditDialog::RecordShown()
{
    if (!FDataset)
        return;
    DBRecordEdit1->SetReadOnly(IsRecordReadOnly(FDataset));
    DBRecordEdit1->DataChanged();
    CutBtn->setEnabled(!fViewOnly && !DBRecordEdit1->ReadOnly());
    PasteBtn->setEnabled(CutBtn->isEnabled());
    DataSourceStateChange();
}

void TDBEditDialog::DataSourceStateChange()
{
    DBNavigator1->UpdateButtons();
    // Printing is offered only while browsing, so a half-edited record cannot be printed.
    // actPrintRecordExecute tests the same state again.
    actPrintRecord->setEnabled(FDataset && FDataset->State() == dsBrowse);
}

// Binds the dialog to a dataset; the database name and the live query flag are not used. The old
// dataset gets its handlers back before FDataset changes, and the new one gets the dialog's after
// it. ReadOnlyFields must be filled before this call, because its names are handed to the panel
// here.
void TDBEditDialog::Prepare(TmrlDataset* ADataset, const String&, const String& ATableName, bool,
                            bool AViewOnly, TDBTreeViewMenu* ATreeMenu)
{
    const THourglass wait;
    fViewOnly = AViewOnly;
    DBRecordEdit1->SetReadOnly(AViewOnly);
    RestoreHandlers();
    FDataset = ADataset;
    DBSearchRec.Datasource = ADataset;
    TreeMenu = ATreeMenu;
    TableName = ATableName;
    InstallHandlers();
    DBRecordEdit1->SelectValueFields.clear();
    // Only the field that links to the menu tree gets the select dialog, and without a tree the
    // list stays empty.
    if (TreeMenu)
        DBRecordEdit1->SelectValueFields << TreeMenu->DBLinkName();
    DBRecordEdit1->ReadOnlyFields.clear();
    // The names in the list lock single fields in the panel. The same list also serves
    // IsRecordReadOnly, where its rules can lock a whole record.
    for (int i = 0; i < ReadOnlyFields.Count(); ++i)
        DBRecordEdit1->ReadOnlyFields << ReadOnlyFields.Names(i);
    DBRecordEdit1->SetDataSource(ADataset);
    DBNavigator1->SetDataset(ADataset);
    // The filter goes on after SetDataSource, when the panel has the edits for this dataset. It
    // lets the dialog see keys such as F3 and Escape before the focused edit or check box does.
    for (TmrlDBEdit* edit : DBRecordEdit1->Edits())
        edit->installEventFilter(this);
    for (QCheckBox* box : DBRecordEdit1->findChildren<QCheckBox*>())
        box->installEventFilter(this);
    if (AViewOnly) {
        setWindowTitle(Text(201));
        DBNavigator1->SetVisibleButtons(Bit(nbFirst) | Bit(nbPrior) | Bit(nbNext) | Bit(nbLast));
        if (GetActiveRecordCount(ADataset) < 2) {
            DBNavigator1->setEnabled(false);
            ToolBar1->hide();
        }
    } else {
        setWindowTitle(Text(121));
        DBNavigator1->SetVisibleButtons(Bit(nbFirst) | Bit(nbPrior) | Bit(nbNext) | Bit(nbLast) |
                                        Bit(nbInsert) | Bit(nbDelete) | Bit(nbPost) |
                                        Bit(nbCancel));
    }
    PlaceStatusControls();
    ReplaceBtn->setVisible(!AViewOnly);
    CopyBtn->setEnabled(!AViewOnly);
    RecordShown();
}

int TDBEditDialog::Execute(TmrlDataset* ADataset, const String& ADatabaseName,
                           const String& ATableName, bool AUseLiveSQL, bool AViewOnly,
                           TDBTreeViewMenu* ATreeMenu)
{
    Prepare(ADataset, ADatabaseName, ATableName, AUseLiveSQL, AViewOnly, ATreeMenu);
    return exec();
}

bool TDBEditDialog::IsRecordReadOnly(TmrlDataset* ADataset)
{
    if (fViewOnly)
        return true;
    return RecordMatchesReadOnlyRules(&ReadOnlyFields, ADataset);
}

// Settles an open edit or insert before something that would leave the record. Returns true when
// nothing is pending, or after the changes were posted (answer 1) or dropped (answer 2). False
// means that the post failed or the user chose to stay, and the caller must stop.
bool TDBEditDialog::PostOrCancelChanges()
{
    if (!Editing(FDataset))
        return true;
    switch (DBAskButtons(Text(126), Text(125), 0, {2, 3, 4})) {
    case 1:
        try {
            FDataset->Post();
        } catch (const Exception& e) {
            ShowDBMessage(e.Message());
            return false;
        }
        return true;
    case 2:
        FDataset->Cancel();
        return true;
    default:
        return false;
    }
}

void TDBEditDialog::SetCloseControlsEnabled(bool AValue)
{
    CloseBtn->setEnabled(AValue);
    RefreshBtn->setEnabled(AValue);
    DBNavigator1->setEnabled(AValue);
}

void TDBEditDialog::CloseBtnClick()
{
    // Blocks further clicks while closing is under way. When done refuses to close, it enables
    // these controls again.
    SetCloseControlsEnabled(false);
    accept();
}

// Accepting, rejecting and closing by the title bar all end here, so no way out skips the question
// about pending changes. Returning without the base call keeps the modal loop running. The
// handlers are restored only after the question, because a post or cancel made there still needs
// them.
void TDBEditDialog::done(int AResult)
{
    if (!PostOrCancelChanges()) {
        SetCloseControlsEnabled(true);
        return;
    }
    RestoreHandlers();
    QDialog::done(AResult);
}

void TDBEditDialog::CutBtnClick()
{
    if (QLineEdit* edit = FocusedEdit(DBRecordEdit1))
        edit->cut();
}

// With Ctrl held the button copies the whole record, otherwise the selected text of the focused
// edit. PasteBtnClick splits the same way, and pastes a record only while the clipboard still
// carries the record mark.
void TDBEditDialog::CopyBtnClick()
{
    if (IsCtrlKeyDown())
        CopyRecordToClipboard();
    else if (QLineEdit* edit = FocusedEdit(DBRecordEdit1))
        edit->copy();
}

void TDBEditDialog::PasteBtnClick()
{
    if (IsCtrlKeyDown()) {
        if (ClipboardHoldsRecord())
            PasteRecord();
    } else if (QLineEdit* edit = FocusedEdit(DBRecordEdit1))
        edit->paste();
}

void TDBEditDialog::CopyRecordToClipboard()
{
    if (!FDataset || !FDataset->Active() || FDataset->RecNo() < 1)
        return;
    QVariantList values;
    for (int i = 0; i < FDataset->FieldCount(); ++i)
        values << FDataset->Fields(i)->Value();
    CopyRecord = values;
    // Only the mark goes to the clipboard; the values stay here.
    auto* mark = new QMimeData;
    mark->setData(QLatin1String(DBRecordMimeType), QByteArray());
    QApplication::clipboard()->setMimeData(mark);
}

// Fills a new record from the copied one, reusing an insert already in progress. Values go by
// field position and not by name, so with 12 copied values and 9 fields the first 9 positions are
// tried. Nothing is posted: the user can still change or cancel the new record.
void TDBEditDialog::PasteRecord()
{
    if (!CopyRecord || !FDataset || !FDataset->Active())
        return;
    try {
        if (FDataset->State() != dsInsert)
            FDataset->Append();
        for (int i = 0; i < CopyRecord->size() && i < FDataset->FieldCount(); ++i) {
            TmrlField* field = FDataset->Fields(i);
            // Automatic numbers belong to the new record, and hidden or locked fields are not for
            // the user to change. Skipping them does not shift the positions of the others.
            if (field->DataType() == ftAutoInc || !field->Visible() || field->ReadOnly() ||
                DBRecordEdit1->ReadOnlyFields.contains(field->FieldName(), Qt::CaseInsensitive))
                continue;
            field->SetValue(CopyRecord->at(i));
        }
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ShowDBMessage(e.Message());
    }
    RecordShown();
}

// Ctrl+V in a data edit. When a record was copied, the edit takes that record's value for the same
// field position; otherwise, or in a read-only edit, the ordinary text paste runs.
void TDBEditDialog::EditPaste1Execute()
{
    auto* edit = qobject_cast<TmrlDBEdit*>(FocusedEdit(DBRecordEdit1));
    if (!edit)
        return;
    if (ClipboardHoldsRecord() && CopyRecord && !edit->isReadOnly()) {
        try {
            if (FDataset->State() == dsBrowse)
                FDataset->Edit();
            const int index = edit->FieldIndex();
            const QVariant value = index < CopyRecord->size() ? CopyRecord->at(index) : QVariant();
            // The value goes in at the cursor and replaces a selection, not the whole text: with
            // the cursor after "AB" in "ABCD", a copied "x" gives "ABxCD". The field then gets the
            // full text. A null value, or a position beyond the copied record, inserts empty text.
            edit->insert(value.isNull() ? String() : value.toString());
            if (TmrlField* field = edit->Field())
                field->SetAsString(edit->text());
            isInDBEdit = true;
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            ShowDBMessage(e.Message());
        }
        DataSourceStateChange();
        return;
    }
    edit->paste();
}

void TDBEditDialog::FindBtnClick()
{
    if (!PostOrCancelChanges())
        return;
    TmrlDBEdit* selected = DBRecordEdit1->SelectedEdit();
    if (!selected)
        return;
    // A search already set up keeps its field and text. Only a missing field or an empty text
    // makes the selected edit's field the one to search.
    if (DBSearchRec.FieldIndex() < 0 || DBSearchRec.FindText.isEmpty())
        DBSearchRec.SetFieldIndex(selected->FieldIndex());
    ShowFindDialog(false, &DBSearchRec);
}

void TDBEditDialog::FindNextBtnClick()
{
    if (!PostOrCancelChanges())
        return;
    // Without a field and a text there is nothing to repeat, so the find dialog opens instead.
    if (DBSearchRec.FieldIndex() >= 0 && !DBSearchRec.FindText.isEmpty()) {
        try {
            const THourglass wait;
            DBSearchRec.FindNext();
        } catch (const Exception& e) {
            ShowDBMessage(e.Message());
        }
        RecordShown();
    } else
        FindBtnClick();
}

void TDBEditDialog::ReplaceBtnClick()
{
    if (!PostOrCancelChanges())
        return;
    TmrlDBEdit* selected = DBRecordEdit1->SelectedEdit();
    if (!selected)
        return;
    // Asking starts afresh with each replace run, since the "all" answer in ConfirmReplace turned
    // it off for the run before.
    AskBeforeReplace = true;
    DBSearchRec.SetFieldIndex(selected->FieldIndex());
    DBNavigator1->setEnabled(false);
    ShowFindDialog(true, &DBSearchRec);
    DBNavigator1->setEnabled(true);
    RecordShown();
}

void TDBEditDialog::SearchFound()
{
    TDBFindDialog* find = OpenDBFindDialog();
    if (!find || !find->isVisible())
        return;
    const TmrlField* field = DBSearchRec.GetSearchField();
    // The edit's rectangle is turned into screen coordinates, because the find dialog is a window
    // of its own and must not cover the text just found.
    if (TmrlDBEdit* edit = field ? DBRecordEdit1->GetEditForField(field->FieldName()) : nullptr)
        find->MoveOutofRect(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()));
}

void TDBEditDialog::SearchNotFound(bool& AContinue)
{
    AskSearchFromStart(&DBSearchRec, AContinue);
}

// Decides on one replacement. Once asking is off, ACanReplace keeps the value the caller gave it.
// During a replace-all, answer 1 replaces this one, 3 replaces it and stops asking, 4 skips it and
// ends the run by clearing ReplaceAllContinue, and anything else skips only this one. A single
// replacement needs answer 1.
void TDBEditDialog::ConfirmReplace(const String& AOldText, const String& ANewText,
                                   bool& ACanReplace)
{
    if (!AskBeforeReplace)
        return;
    const String question = DBLanguageFormat(144, {AOldText, ANewText});
    if (DBSearchRec.ReplaceAllContinue) {
        switch (DBAskButtons(Text(148), question, 3, {2, 3, 149, 4})) {
        case 1:
            ACanReplace = true;
            break;
        case 3:
            ACanReplace = true;
            AskBeforeReplace = false;
            break;
        case 4:
            ACanReplace = false;
            DBSearchRec.ReplaceAllContinue = false;
            break;
        default:
            ACanReplace = false;
            break;
        }
    } else
        ACanReplace = DBAskButtons(Text(148), question, 3, {2, 3}) == 1;
    update();
    if (TDBFindDialog* find = OpenDBFindDialog())
        find->update();
}

// Fills the list with the distinct, non-empty values of a field, in the order the database sorts
// them. Without a connection the list is left alone.
void FillFieldValueList(TmrlDBConnection* AConnection, const String& ATable, const String& AField,
                        QListWidget* AList)
{
    if (!AConnection)
        return;
    const THourglass wait;
    TmrlQuery query(AConnection);
    const String field = query.QuoteFieldName(AField);
    const String table = query.QuoteTableName(AConnection->DatabaseTableName(ATable));
    // Both names go in with a single arg call, so a percent sign followed by a digit inside the
    // field name is not taken for a place to fill. Both uses of %1 get the field.
    query.SetSQLText(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE NOT %1 IS NULL ORDER BY 1")
                         .arg(field, table));
    try {
        query.Open();
        // Cleared only after the query opened, so a failing query leaves the earlier entries in
        // place.
        AList->clear();
        TmrlField* value = query.Fields(0);
        for (query.First(); !query.Eof(); query.Next()) {
            const String text = value->AsString();
            if (!text.isEmpty())
                AList->addItem(text);
        }
        query.Close();
    } catch (const Exception& e) {
        ShowDBMessage(e.Message());
    }
}

void TDBEditDialog::FillValueList(QListWidget* AList)
{
    isShowingValueList = true;
    TmrlDBEdit* edit = DBRecordEdit1->SelectedEdit();
    if (!edit || !FDataset || !FDataset->DBConnection())
        return;
    FillFieldValueList(FDataset->DBConnection(), TableName, edit->FieldName(), AList);
}

// Lets the user pick a new menu link for the link field; other fields and an unchanged result end
// it early. The text goes into the field and is then shown from there. RebuildTreeMenu tells the
// caller of RunDBEditDialog that the tree may no longer match the records.
void TDBEditDialog::SelectMenuLink()
{
    TmrlDBEdit* edit = DBRecordEdit1->SelectedEdit();
    if (!edit || !TreeMenu ||
        edit->FieldName().compare(TreeMenu->DBLinkName(), Qt::CaseInsensitive) != 0)
        return;
    const String result = BrowseDBMenuLink(edit->text(), TreeMenu, false);
    if (result == edit->text())
        return;
    try {
        if (FDataset->State() == dsBrowse)
            FDataset->Edit();
        if (TmrlField* field = edit->Field())
            field->SetAsString(result);
        edit->ShowValue();
        RebuildTreeMenu = true;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ShowDBMessage(e.Message());
    }
    DataSourceStateChange();
}

void TDBEditDialog::RefreshBtnClick()
{
    if (!FDataset || !FDataset->Active())
        return;
    update();
    const THourglass wait;
    try {
        // With the controls off, the AfterScroll handler ignores moves made by the refresh. They
        // are enabled after the catch, so a refresh that fails with an Exception does not leave
        // them off, and RecordShown then updates the panel once.
        FDataset->DisableControls();
        FDataset->Refresh();
    } catch (const Exception& e) {
        ShowDBMessage(e.Message());
    }
    FDataset->EnableControls();
    RecordShown();
}

// Builds two columns, field name and value, with one row for each visible field. Each column is as
// wide as its widest text plus 10: names of 40 and 65 pixels give 75. Without an active dataset
// the grid has no rows and both widths stay 0.
TStringGrid BuildRecordPrintGrid(const TmrlDataset* ADataset, const QFont& AFont)
{
    TStringGrid grid;
    grid.FixedCols = 1;
    grid.Font = AFont;
    const QFontMetrics fm(grid.Font);
    grid.ColWidths = {0, 0};
    if (!ADataset || !ADataset->Active())
        return grid;
    for (int i = 0; i < ADataset->FieldCount(); ++i) {
        const TmrlField* field = ADataset->Fields(i);
        if (!field->Visible())
            continue;
        const QStringList row{field->FieldName(), field->AsString()};
        for (int c = 0; c < 2; ++c)
            grid.ColWidths[size_t(c)] =
                std::max(grid.ColWidths[size_t(c)], fm.horizontalAdvance(row[c]) + 10);
        grid.Cells.push_back(row);
    }
    grid.RowHeights.assign(grid.Cells.size(), fm.height() + 4);
    return grid;
}

int PrintRecord(const TmrlDataset* ADataset, const QFont& AFont, const String& ATitle,
                const String& APageNumText, QWidget* AParent)
{
    QPrinter printer;
    const bool confirmed = GPrintChooser
                               ? GPrintChooser(printer)
                               : QPrintDialog(&printer, AParent).exec() == QDialog::Accepted;
    if (!confirmed)
        return 0;
    TStringGrid grid = BuildRecordPrintGrid(ADataset, AFont);
    TStringGridPrinter gridPrinter;
    gridPrinter.PageNumPosition = ppBottomMiddle;
    gridPrinter.Title = ATitle;
    gridPrinter.PageNumText = APageNumText;
    // The value column takes the rest of the page when it is narrower. With 700 available and
    // names 120 wide, room is 580, so a value column of 200 grows to 580; one of 600 keeps its
    // width.
    const int room = gridPrinter.GetMaxGridWidth(printer) - grid.ColWidths[0];
    if (grid.ColWidths[1] < room)
        grid.ColWidths[1] = room;
    gridPrinter.SetStringGrid(grid);
    return gridPrinter.Print(printer);
}

TStringGrid TDBEditDialog::BuildPrintGrid() const
{
    return BuildRecordPrintGrid(FDataset, font());
}

void TDBEditDialog::actPrintRecordExecute()
{
    if (!FDataset || FDataset->State() != dsBrowse)
        return;
    const bool connected = FDataset->DBConnection() != nullptr;
    // The page text starts with the database name, as in "Parts  -  " followed by text 268 and a
    // space. Without a connection both that name and the title are left out. LastPrintedPages
    // becomes 0 when printing was not confirmed.
    LastPrintedPages = PrintRecord(
        FDataset, font(), connected ? TableName : String(),
        (connected ? FDataset->DBConnection()->GetDBName() + QStringLiteral("  -  ") : String()) +
            Text(268) + QStringLiteral(" "),
        this);
}

// Handles the dialog's keys for both eventFilter and keyPressEvent. True means the key is used up,
// so neither the edit nor QDialog sees it; QDialog would otherwise close on Escape by itself.
bool TDBEditDialog::FormKeyDown(int AKey, Qt::KeyboardModifiers AModifiers)
{
    const bool ctrl = AModifiers & Qt::ControlModifier;
    if (AKey == Qt::Key_F3 && AModifiers == Qt::NoModifier) {
        FindNextBtnClick();
        return true;
    }
    if (ctrl && AKey == Qt::Key_F) {
        FindBtnClick();
        return true;
    }
    if (ctrl && AKey == Qt::Key_R) {
        ReplaceBtnClick();
        return true;
    }
    if (ctrl && AKey == Qt::Key_V && FocusedEdit(DBRecordEdit1)) {
        EditPaste1Execute();
        return true;
    }
    if (AKey == Qt::Key_Escape && AModifiers == Qt::NoModifier &&
        !DBRecordEdit1->ValueListShowing()) {
        // Escape works in steps. After typing, the first press only clears isInDBEdit, the second
        // asks whether to save, and once the changes are settled another press closes the dialog.
        // With nothing changed, the first press closes it.
        if (isInDBEdit)
            isInDBEdit = false;
        else if (!Editing(FDataset))
            reject();
        else
            PostOrCancelChanges();
        return true;
    }
    return false;
}

bool TDBEditDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (FormKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TDBEditDialog::keyPressEvent(QKeyEvent* AEvent)
{
    if (FormKeyDown(AEvent->key(), AEvent->modifiers()))
        return;
    QDialog::keyPressEvent(AEvent);
}

// Runs the dialog once and hands results back to the caller. ARebuildMenu is set only after the
// dialog ran, so with a null dataset it keeps the caller's value.
void RunDBEditDialog(TmrlDataset* ADataset, const String& ADatabaseName, const String& ATableName,
                     bool& ARebuildMenu, TDBTreeViewMenu* ATreeMenu, bool AViewOnly,
                     const TStrings* AReadOnlyFields, bool AFlat, TDBSearchReplaceRec* ASearchRec,
                     bool ALiveQuery)
{
    if (!ADataset) {
        DBAskButtons(Text(127), QStringLiteral("ERROR: Dataset is nil!"), 1, {12});
        return;
    }
    std::unique_ptr<TDBEditDialog> dialog;
    {
        // The inner block ends the wait cursor before the modal loop starts, so it covers only the
        // building of the dialog.
        const THourglass wait;
        dialog = std::make_unique<TDBEditDialog>(QApplication::activeWindow());
        dialog->SetFlat(AFlat);
    }
    dialog->LoadResourceString();
    if (AReadOnlyFields)
        dialog->ReadOnlyFields.Assign(AReadOnlyFields);
    // The search field and text travel in before the run and back out after it, so a search can go
    // on between the caller's window and this dialog. Other settings of the search record are not
    // copied.
    if (ASearchRec) {
        dialog->DBSearchRec.SetFieldIndex(ASearchRec->FieldIndex());
        dialog->DBSearchRec.FindText = ASearchRec->FindText;
    }
    dialog->Execute(ADataset, ADatabaseName, ATableName, ALiveQuery, AViewOnly, ATreeMenu);
    if (ASearchRec) {
        ASearchRec->SetFieldIndex(dialog->DBSearchRec.FieldIndex());
        ASearchRec->FindText = dialog->DBSearchRec.FindText;
    }
    ARebuildMenu = dialog->RebuildTreeMenu;
    dialog->update();
}
