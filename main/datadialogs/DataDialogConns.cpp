// The connection, I/O status and signal-reference sheets of the data dialog: the pin grid with
// its caret memory, the visibility rules between the reference checks, and their fill and
// read-back for ShowDataDialog.

#include "datadialogs/DataDialogConns.h"
#include "connectivity/PlcAddressing.h"
#include "datadialogs/DataDialog.h"
#include "datadialogs/DataDialogLayout.h"
#include "datadialogs/DataDlgSupport.h"
#include "datadialogs/DialogParts.h"
#include "document/Drawing.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "links/SymbolLink.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "uikit/DialogBase.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>

using namespace datadlg;

namespace {

// SaveConnsGridCell writes and CreateConnSheets reads under this one section name, so both sides
// must keep using it for the remembered grid cell to be found again.
String ConnsSection()
{
    return QStringLiteral("LastUsed");
}

// The pin grid's in-place editor: pasted line breaks become "^" as they arrive, and a focus lost
// to another window keeps the caret for the next key.
class TConnsGridDelegate : public QStyledItemDelegate {
public:
    // The form is also the QObject parent, so it owns the delegate, and the Form pointer cannot
    // outlive it.
    explicit TConnsGridDelegate(TDataDialog* AForm) : QStyledItemDelegate(AForm), Form(AForm) {}

    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                          const QModelIndex& AIndex) const override
    {
        QWidget* W = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        if (auto* E = qobject_cast<QLineEdit*>(W)) {
            Editor = E;
            // The setText call below fires textChanged again; that nested pass finds no line break
            // left and returns at once, which ends the recursion. With E as the context object,
            // the connection goes away with the editor.
            QObject::connect(E, &QLineEdit::textChanged, E, [E](const QString& AText) {
                if (!AText.contains(u'\n') && !AText.contains(u'\r'))
                    return;
                // The caret must be read before setText, which moves it to the end. The clamp
                // covers a replacement that comes out shorter than the text it replaces.
                const int Pos = E->cursorPosition();
                E->setText(ReplaceLineBreaks(AText, QStringLiteral("^")));
                E->setCursorPosition(std::min<int>(Pos, int(E->text().size())));
            });
        }
        return W;
    }

    // The edit goes through the form instead of straight into the model, so text that has not
    // changed raises no itemChanged and leaves ConnsChanged alone.
    void setModelData(QWidget* AEditor, QAbstractItemModel*,
                      const QModelIndex& AIndex) const override
    {
        if (auto* E = qobject_cast<QLineEdit*>(AEditor))
            Form->ConnsGridSetEditText(AIndex.row(), AIndex.column(), E->text());
    }

    QLineEdit* CurrentEditor() const { return Editor; }

protected:
    // The caret has to be recorded before the base filter sees the event, because the base may
    // commit and close the editor when it loses focus. The event is still passed on, so normal
    // commit and close handling stays in place.
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(AEvent)->reason() == Qt::ActiveWindowFocusReason)
            Form->RememberConnsCaret();
        return QStyledItemDelegate::eventFilter(AObject, AEvent);
    }

private:
    TDataDialog* Form;
    // It is mutable because createEditor is const, and a QPointer because the view deletes its
    // editors itself; the pointer then turns null instead of dangling.
    mutable QPointer<QLineEdit> Editor;
};

// The static cast relies on CreateConnSheets having installed a TConnsGridDelegate on the grid;
// setting another delegate type would make it invalid.
TConnsGridDelegate* Delegate(const TDataDialog& F)
{
    return static_cast<TConnsGridDelegate*>(F.ConnsGrid->itemDelegate());
}

// Table cells start without an item, so the first write has to create one, which the table then
// owns. In both branches a real change is reported through itemChanged.
void SetCell(QTableWidget* G, int ARow, int ACol, const String& AText)
{
    if (QTableWidgetItem* I = G->item(ARow, ACol))
        I->setText(AText);
    else
        G->setItem(ARow, ACol, new QTableWidgetItem(AText));
}

// A cell that was never filled has no item and reads as an empty string, the same as one that was
// cleared.
String Cell(const QTableWidget* G, int ARow, int ACol)
{
    const QTableWidgetItem* I = G->item(ARow, ACol);
    return I ? I->text() : String();
}

// Both radio buttons unchecked (the mixed state) needs the exclusive rule off for a moment.
void SetRadios(QRadioButton* AFromTo, QRadioButton* AAll, bool AValid, bool AShowAll)
{
    AFromTo->setAutoExclusive(false);
    AAll->setAutoExclusive(false);
    AFromTo->setChecked(AValid && !AShowAll);
    AAll->setChecked(AValid && AShowAll);
    AFromTo->setAutoExclusive(true);
    AAll->setAutoExclusive(true);
}

} // namespace

// ---------------------------------------------------------------- the sheets

void TDataDialog::CreateConnSheets()
{
    SignalRef = new QWidget;
    OptionsPgCtrl->addTab(SignalRef, String());
    RefGrp = Make<QGroupBox>(SignalRef, 6, 4, 430, 170);
    QWidget* G = RefGrp;
    ReferenceLbl = MakeLabel(G, 8, 24);
    ReferenceBox = Make<QLineEdit>(G, 120, 20, 200, 23);
    WithRefcheck = MakeCheck(G, 8, 52);
    FromToRadioBtn = Make<QRadioButton>(G, 8, 76, 200, 20);
    AllRadioBtn = Make<QRadioButton>(G, 8, 98, 200, 20);
    InColumnChk = MakeCheck(G, 220, 98);
    SameSubNameChk = MakeCheck(G, 8, 124);
    ColumnLinesLbl = MakeLabel(G, 220, 126);
    ColumnLinesBox = Make<QLineEdit>(G, 336, 122, 50, 23);
    ColumnLinesBox->setMaxLength(5);

    Conn = new QWidget;
    OptionsPgCtrl->addTab(Conn, String());
    IoStatusGrp = Make<QGroupBox>(Conn, 6, 4, 430, 108);
    QWidget* S = IoStatusGrp;
    MainLbl = MakeLabel(S, 8, 24);
    MainBox = Make<QComboBox>(S, 120, 20, 200, 23);
    ExtLbl = MakeLabel(S, 8, 52);
    ExtBox = Make<QComboBox>(S, 120, 48, 200, 23);
    StatusTypeLabel = MakeLabel(S, 8, 80);
    IOStatusType = Make<QComboBox>(S, 120, 76, 200, 23);
    // The status type row stays hidden until the extension list shows an entry whose name contains
    // "PLC"; UpdateConnControls and FillConnSheet make that decision.
    StatusTypeLabel->hide();
    IOStatusType->hide();
    NoDotCountCheck = MakeCheck(Conn, 8, 118);
    AlwaysDotsCheck = MakeCheck(Conn, 220, 118);
    NoDoubleCheckCheck = MakeCheck(Conn, 8, 140);
    IOAddressProtected = MakeCheck(Conn, 220, 140);
    ConnWithRefcheck = MakeCheck(Conn, 8, 162);
    InactiveRefChk = MakeCheck(Conn, 220, 162);
    IOAddressProtected->hide();
    InactiveRefChk->hide();

    Conns = new QWidget;
    OptionsPgCtrl->addTab(Conns, String());
    ConnsGrid = Make<QTableWidget>(Conns, 4, 4, 436, 176);
    ConnsGrid->setObjectName(QStringLiteral("ConnsGrid"));
    ConnsGrid->setColumnCount(4);
    ConnsGrid->setRowCount(1);
    ConnsGrid->verticalHeader()->hide();
    // The row height is 16 pixels scaled and rounded, plus 3 unscaled pixels: a factor of 1.5
    // gives 24 + 3 = 27.
    ConnsGrid->verticalHeader()->setDefaultSectionSize(int(std::lround(ScreenScaleFactor() * 16)) +
                                                       3);
    ConnsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ConnsGrid->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    ConnsGrid->setItemDelegate(new TConnsGridDelegate(this));
    ConnsGrid->installEventFilter(this);
    SymbolType->installEventFilter(this);
    // The point holds the column in x and the row in y, in that order. Each falls back to -1,
    // which is no valid cell, when the ini file has no entry.
    LastMarkedCell =
        QPoint(ReadIniInteger(UserIniFile(), ConnsSection(), QStringLiteral("ConnsGridCol"), -1),
               ReadIniInteger(UserIniFile(), ConnsSection(), QStringLiteral("ConnsGridRow"), -1));
}

// The activated, clicked and textEdited signals come from user actions only, so their handlers can
// mark a change directly. Signals that also fire when code fills the controls, such as
// currentIndexChanged and itemChanged, must test SettingData first, or merely opening the dialog
// would count as an edit.
void TDataDialog::ConnectConnHandlers()
{
    auto Changes = [this] {
        if (!SettingData)
            AnyChanges = true;
    };
    // ReadConnSheet takes the value of this list only if its label counts as enabled, so a choice
    // by the user has to go through ActivateLabel as well as BoxChange.
    connect(MainBox, &QComboBox::activated, this, [this] {
        ActivateLabel(MainLbl);
        BoxChange();
    });
    connect(ExtBox, &QComboBox::activated, this, [this] {
        ActivateLabel(ExtLbl);
        BoxChange();
    });
    connect(IOStatusType, &QComboBox::activated, this, [this] { ActivateLabel(StatusTypeLabel); });
    connect(IOStatusType, &QComboBox::currentIndexChanged, this, [this] {
        if (SettingData)
            return;
        AnyChanges = true;
        UpdateConnControls();
    });
    for (QCheckBox* C : {IOAddressProtected, SameSubNameChk, NoDoubleCheckCheck, InactiveRefChk})
        connect(C, &QCheckBox::clicked, this, Changes);
    for (QCheckBox* C : {NoDotCountCheck, AlwaysDotsCheck})
        connect(C, &QCheckBox::clicked, this, [this] {
            AnyChanges = true;
            UpdateConnControls();
        });
    for (QCheckBox* C : {WithRefcheck, ConnWithRefcheck})
        connect(C, &QCheckBox::clicked, this, [this] { WithRefcheckClick(); });
    for (QRadioButton* R : {FromToRadioBtn, AllRadioBtn})
        connect(R, &QRadioButton::clicked, this, [this] { AllRadioBtnClick(); });
    connect(InColumnChk, &QCheckBox::clicked, this, [this] { InColumnChkClick(); });
    connect(ReferenceBox, &QLineEdit::textEdited, this, [this] {
        ActivateLabel(ReferenceLbl);
        ReferenceBoxChange();
    });
    connect(ColumnLinesBox, &QLineEdit::textEdited, this, Changes);
    // A click chooses a new place in the grid, so the remembered caret is marked as used;
    // otherwise the next key would jump back to the old cell.
    connect(ConnsGrid, &QTableWidget::cellClicked, this, [this] { RemCaretInfo.fRestored = true; });
    connect(ConnsGrid, &QTableWidget::itemChanged, this, [this] {
        if (SettingData)
            return;
        // ReadConnsGrid copies the grid back only when this flag is set, so it must not be raised
        // while the grid is being filled.
        ConnsChanged = true;
        AnyChanges = true;
    });
}

// ---------------------------------------------------------------- the pin grid

void TDataDialog::SetConnsGrid(const TStrings* AList, bool OnlyPinNames)
{
    if (!AList)
        return;
    const int Step = OnlyPinNames ? 1 : 4;
    const int Rows = (AList->Count() + Step - 1) / Step;
    if (ConnsGrid->rowCount() < Rows)
        ConnsGrid->setRowCount(Rows);
    for (int I = 0; I < AList->Count(); ++I)
        SetCell(ConnsGrid, I / Step, OnlyPinNames ? 0 : I % 4, AList->Strings(I));
    const String Titles[4] = {GetLanguageTextNoHotkey(241), GetLanguageTextNoHotkey(243),
                              GetLanguageTextNoHotkey(244), GetLanguageTextNoHotkey(246)};
    ConnsGrid->setHorizontalHeaderLabels({Titles[0], Titles[1], Titles[2], Titles[3]});
    LoadGridColumnWidths(this, ConnsGrid, SetDefaultColWidth(ConnsGrid), QStringLiteral("Datadlg"));
}

// This fills column 2 of rows that already exist; labels beyond the last row are dropped, so the
// grid must have its rows before this is called.
void TDataDialog::SetConnsGridLabels(const QStringList& AList)
{
    for (int I = 0; I < AList.size() && I < ConnsGrid->rowCount(); ++I)
        SetCell(ConnsGrid, I, 2, AList[I]);
}

// AList keeps its length and only its existing entries are overwritten: a list of 8 takes rows 0
// and 1, and later rows are ignored. The index arithmetic assumes the layout with four strings per
// row, so it does not suit a list that was shown with OnlyPinNames.
void TDataDialog::GetConnsGrid(TStrings* AList) const
{
    if (!AList)
        return;
    for (int I = 0; I < AList->Count(); ++I)
        AList->SetStrings(I, Cell(ConnsGrid, I / 4, I % 4));
}

// The width is shared by four equal columns, less 2 pixels each. From five pin rows on, room is
// kept for the vertical scroll bar. For a grid 436 wide, four rows give 436 / 4 - 2 = 107, while
// five rows with a 16 pixel bar give 420 / 4 - 2 = 103.
int TDataDialog::SetDefaultColWidth(const QTableWidget* AGrid)
{
    // The grid's heading row counts as a row, as the pin rows do.
    if (AGrid->rowCount() + 1 < 6)
        return AGrid->width() / 4 - 2;
    const int Bar = AGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return (AGrid->width() - Bar) / 4 - 2;
}

// The comparison is made after line breaks have become "^", so text that differs only in that form
// counts as unchanged. The result is true only if the cell was written; clearing a cell that has
// no item creates none.
bool TDataDialog::ConnsGridSetEditText(int ARow, int ACol, const String& AText)
{
    const String Text = ReplaceLineBreaks(AText, QStringLiteral("^"));
    if (Cell(ConnsGrid, ARow, ACol) == Text)
        return false;
    SetCell(ConnsGrid, ARow, ACol, Text);
    return true;
}

// This stores the cell and the caret or selection of the last editor, and arms ConnsGridKeyPress
// by resetting fRestored. While RestoreConnsCaret runs it does nothing, since focus changes caused
// by reopening the editor would overwrite the position being restored.
void TDataDialog::RememberConnsCaret()
{
    if (RemCaretInfo.fInRestore)
        return;
    QLineEdit* E = Delegate(*this)->CurrentEditor();
    if (!E)
        return;
    RemCaretInfo.fRestored = false;
    RemCaretInfo.FCol = ConnsGrid->currentColumn();
    RemCaretInfo.FRow = ConnsGrid->currentRow();
    // selectionStart is -1 without a selection, so the plain caret position is stored then, with
    // length 0.
    if (E->hasSelectedText()) {
        RemCaretInfo.fSelStart = E->selectionStart();
        RemCaretInfo.fSelLength = E->selectionLength();
    } else {
        RemCaretInfo.fSelStart = E->cursorPosition();
        RemCaretInfo.fSelLength = 0;
    }
}

// The stored cell is checked against the present grid size, because rows may differ by now.
// fRestored is set even if the cell no longer exists, so a failed attempt is not repeated on every
// key.
void TDataDialog::RestoreConnsCaret()
{
    RemCaretInfo.fInRestore = true;
    const int Row = RemCaretInfo.FRow, Col = RemCaretInfo.FCol;
    if (Row >= 0 && Row < ConnsGrid->rowCount() && Col >= 0 && Col < ConnsGrid->columnCount()) {
        // editItem needs an existing item to open an editor on, so an empty cell gets one first.
        if (!ConnsGrid->item(Row, Col))
            ConnsGrid->setItem(Row, Col, new QTableWidgetItem);
        ConnsGrid->setCurrentCell(Row, Col);
        ConnsGrid->editItem(ConnsGrid->item(Row, Col));
        // The editor is fetched only after editItem, which makes the delegate create it. A stored
        // length of 0 just places the caret.
        if (QLineEdit* E = Delegate(*this)->CurrentEditor())
            E->setSelection(RemCaretInfo.fSelStart, RemCaretInfo.fSelLength);
    }
    RemCaretInfo.fRestored = true;
    RemCaretInfo.fInRestore = false;
}

// The first key that carries text after a loss of the window reopens the editor and is delivered
// to it, so typing continues where it stopped. Keys without text, such as a lone modifier, leave
// the remembered caret waiting. The result is true only if the key was passed on here.
bool TDataDialog::ConnsGridKeyPress(QKeyEvent* AEvent)
{
    if (AEvent->text().isEmpty() || RemCaretInfo.fRestored)
        return false;
    RestoreConnsCaret();
    QLineEdit* E = Delegate(*this)->CurrentEditor();
    // An editor that was closed can linger hidden until its deferred deletion, so a non-null
    // pointer alone does not prove that it can take the key.
    if (!E || !E->isVisibleTo(ConnsGrid))
        return false;
    QKeyEvent Copy(AEvent->type(), AEvent->key(), AEvent->modifiers(), AEvent->text());
    QApplication::sendEvent(E, &Copy);
    // The typed text reaches the cell only when the editor commits, so the flags are set here
    // without waiting for itemChanged.
    ConnsChanged = true;
    AnyChanges = true;
    return true;
}

// ---------------------------------------------------------------- visibility rules

void TDataDialog::UpdateConnControls()
{
    if (ObjectType != ot_Connection)
        return;
    const bool PLC = ExtBox->currentIndex() >= 0 && ExtBox->currentText().contains(u"PLC");
    StatusTypeLabel->setVisible(PLC);
    IOStatusType->setVisible(PLC);
    IOAddressProtected->setVisible(PLC && !FIsDesignMode);
    TypeLabel->setText(Txt(PLC ? 2194 : 243));
    // The main status goes into the upper four bits and the extension into the lower four: main 2
    // and extension 3 give 2 * 16 + 3 = 35. An empty list has index -1, which counts as 0.
    const Byte Status =
        Byte(std::max(0, MainBox->currentIndex()) * 16 + std::max(0, ExtBox->currentIndex()));
    const bool Always = AlwaysDotsCheck->isChecked();
    const bool NoDots = NoDotCountCheck->isChecked();
    // A check that is already set stays visible even where the option is not available, so the
    // user can still remove it.
    AlwaysDotsCheck->setVisible(AlwaysDotsAvailable(FIsDesignMode, Status) || Always);
    // The two dot options exclude each other: setting one disables the other. If the data has both
    // set, both stay enabled so that either can be cleared; with only NoDotCountCheck set,
    // AlwaysDotsCheck is disabled.
    AlwaysDotsCheck->setEnabled(!NoDots || Always);
    NoDotCountCheck->setEnabled(!Always || NoDots);
}

// Both reference checks end up here, and ObjectType decides which dependent controls follow.
void TDataDialog::WithRefcheckClick()
{
    const bool With = WithRefcheck->isChecked();
    const bool All = AllRadioBtn->isChecked();
    if (IsSignalOrBusBar()) {
        ReferenceBox->setVisible(With);
        ReferenceLbl->setVisible(With);
        InColumnChk->setVisible(With && All);
        // isHidden is used because isVisible is also false while the tab page itself is not
        // showing. InColumnChk must have its new state before this line reads it.
        ColumnLinesBox->setVisible(!InColumnChk->isHidden() && InColumnChk->isChecked());
    } else {
        ReferenceBox->hide();
        ReferenceLbl->hide();
        if (ObjectType == ot_Symbol || ObjectType == ot_Cable) {
            ColumnLinesBox->setVisible(With && All);
            SameSubNameChk->setVisible(With);
        }
    }
    if (ObjectType == ot_Connection) {
        // The Tag property is set by FillConnSheet and is 1 only for a design symbol, so elsewhere
        // the check never appears.
        const bool Show =
            InactiveRefChk->property("Tag").toInt() != 0 && ConnWithRefcheck->isChecked();
        // The stored value is loaded only when the check changes from hidden to shown. While it
        // stays visible, the user's own choice is kept.
        if (Show && InactiveRefChk->isHidden())
            SetCheckOrGrey(InactiveRefChk, ConnectionLink && ConnectionLink->InActiveRefValid(),
                           ConnectionLink && ConnectionLink->InActiveRef());
        InactiveRefChk->setVisible(Show);
    } else {
        FromToRadioBtn->setVisible(With);
        AllRadioBtn->setVisible(With);
    }
    // The label copies the box's state, so this has to follow every branch that may show or hide
    // the box.
    ColumnLinesLbl->setVisible(!ColumnLinesBox->isHidden());
    AnyChanges = true;
}

void TDataDialog::AllRadioBtnClick()
{
    AnyChanges = true;
    // Mixed data leaves the radio buttons marked as not enabled. A click settles the choice for
    // both, and ReadReferences then accepts the value for symbols and cables because it tests that
    // mark.
    if (!IsBoxEnabled(AllRadioBtn)) {
        EnableBox(AllRadioBtn, true);
        EnableBox(FromToRadioBtn, true);
    }
    const bool All = AllRadioBtn->isChecked();
    if (ObjectType == ot_Symbol || ObjectType == ot_Cable) {
        ColumnLinesBox->setVisible(All);
    } else if (IsSignalOrBusBar()) {
        InColumnChk->setVisible(All);
        ColumnLinesBox->setVisible(!InColumnChk->isHidden() && InColumnChk->isChecked());
    }
    ColumnLinesLbl->setVisible(!ColumnLinesBox->isHidden());
}

void TDataDialog::InColumnChkClick()
{
    AnyChanges = true;
    ColumnLinesBox->setVisible(IsSignalOrBusBar() && InColumnChk->isChecked());
    ColumnLinesLbl->setVisible(!ColumnLinesBox->isHidden());
}

// Every edit marks a change, but the change-all entry is recorded only in change mode, for a
// signal or bus bar with the same global name, and only while stt_SymbolType is not in
// ChangeAllType yet. The link pointers are tested before the second condition uses them.
void TDataDialog::ReferenceBoxChange()
{
    AnyChanges = true;
    if (!IsSignalOrBusBar() || DataMode != dm_Change || GlobalNameMode != gs_Same ||
        ChangeAllType.Contains(stt_SymbolType) || !SymbTextLink || !SymbolLink)
        return;
    if (SymbTextLink->NameValid() && SymbTextLink->TypeTextValid() &&
        ReferenceBox->text() != SymbolLink->RefText())
        RecordChangeAll(stt_SymbolType, 1132);
}

// ---------------------------------------------------------------- fill and read-back

namespace datadlg {

// A missing link or program type 1 or 4 returns false before any control is touched. Throughout
// the fill functions, a false Valid getter means there is no single value to show, and the control
// is greyed or left unchecked.
bool FillSignalRefSheet(TDataDialog& F)
{
    const int PType = ProgramType();
    TSymbolLink* S = F.SymbolLink;
    if (!S || PType == 1 || PType == 4)
        return false;
    SetCheckOrGrey(F.WithRefcheck, S->WithRefValid(), S->WithRef());
    F.ReferenceBox->hide();
    F.ReferenceLbl->hide();
    if (S->WithRefValid()) {
        for (QWidget* W :
             {static_cast<QWidget*>(F.FromToRadioBtn), static_cast<QWidget*>(F.AllRadioBtn),
              static_cast<QWidget*>(F.SameSubNameChk)})
            W->setVisible(S->WithRef());
        EnableBox(F.FromToRadioBtn, S->ShowAllValid());
        EnableBox(F.AllRadioBtn, S->ShowAllValid());
    } else {
        for (QWidget* W :
             {static_cast<QWidget*>(F.FromToRadioBtn), static_cast<QWidget*>(F.AllRadioBtn),
              static_cast<QWidget*>(F.SameSubNameChk)})
            W->hide();
    }
    // Three cases: a valid value is shown as it is; without one the check turns grey if WithRef is
    // valid; otherwise it is simply cleared, as the check is hidden then anyway.
    if (S->SameSubNameRefValid())
        F.SameSubNameChk->setChecked(S->SameSubNameRef());
    else if (S->WithRefValid())
        SetCheckOrGrey(F.SameSubNameChk, false, false);
    else
        F.SameSubNameChk->setChecked(false);
    F.InColumnChk->hide();
    SetRadios(F.FromToRadioBtn, F.AllRadioBtn, S->ShowAllValid(), S->ShowAllRef());
    const bool Lines = S->ShowAllValid() && S->ShowAllRef();
    F.ColumnLinesBox->setVisible(Lines);
    F.ColumnLinesLbl->setVisible(Lines);
    if (Lines)
        F.ColumnLinesBox->setText(S->StringRefColumnLines());
    return true;
}

bool FillSignalSheet(TDataDialog& F)
{
    TSymbolLink* S = F.SymbolLink;
    const TSignalPlaceData* D = F.SignalData;
    // Own selects the source. A signal being placed with data that was not copied takes its values
    // from D; all other cases use the link. Own false therefore implies that D is not null, which
    // the read of D->WithRef below depends on.
    const bool Own = F.DataMode != dm_Place || !D || D->Copied;
    F.SameSubNameChk->hide();
    if (Own && S) {
        F.ReferenceBox->setText(S->RefText());
        EnableBox(F.ReferenceLbl, S->RefTextValid());
    } else if (D) {
        F.ReferenceBox->setText(D->RefText);
        EnableBox(F.ReferenceLbl, true);
    }
    if (S && S->WithRefValid()) {
        F.WithRefcheck->setChecked(Own ? S->WithRef() : D->WithRef);
        const bool With = F.WithRefcheck->isChecked();
        for (QWidget* W :
             {static_cast<QWidget*>(F.ReferenceBox), static_cast<QWidget*>(F.ReferenceLbl),
              static_cast<QWidget*>(F.FromToRadioBtn), static_cast<QWidget*>(F.AllRadioBtn)})
            W->setVisible(With);
        EnableBox(F.FromToRadioBtn, S->ShowAllValid());
        EnableBox(F.AllRadioBtn, S->ShowAllValid());
    } else {
        SetCheckOrGrey(F.WithRefcheck, false, false);
        for (QWidget* W :
             {static_cast<QWidget*>(F.FromToRadioBtn), static_cast<QWidget*>(F.AllRadioBtn),
              static_cast<QWidget*>(F.InColumnChk)})
            W->hide();
    }
    if (Own && S) {
        SetRadios(F.FromToRadioBtn, F.AllRadioBtn, S->ShowAllValid(), S->ShowAllRef());
        F.InColumnChk->setChecked(S->InColumn());
    } else if (D) {
        SetRadios(F.FromToRadioBtn, F.AllRadioBtn, true, D->ShowAllRef);
        F.InColumnChk->setChecked(D->InColumn);
    }
    // This reads the checks and radio buttons just set, so it must come after both fill branches.
    // The line count below has no counterpart taken from D and comes from the link in either case.
    F.InColumnChk->setVisible(F.WithRefcheck->isChecked() && F.AllRadioBtn->isChecked());
    const bool Lines = F.AllRadioBtn->isChecked() && F.InColumnChk->isChecked();
    F.ColumnLinesBox->setVisible(Lines);
    F.ColumnLinesLbl->setVisible(Lines);
    if (Lines && S)
        F.ColumnLinesBox->setText(S->StringRefColumnLines());
    return true;
}

// Only a missing link gives false. Program types other than 2 and 3 return true after the
// visibility settings, with the lists left unfilled.
bool FillConnSheet(TDataDialog& F, bool InDesignSymbol)
{
    TConnectionLink* C = F.ConnectionLink;
    if (!C)
        return false;
    const int PType = ProgramType();
    const bool Types23 = PType == 2 || PType == 3;
    F.NoDotCountCheck->setVisible(Types23);
    F.NoDoubleCheckCheck->setVisible(InDesignSymbol && Types23);
    F.AlwaysDotsCheck->setVisible(AlwaysDotsAvailable(InDesignSymbol, C->IOStatus()));
    if (!Types23)
        return true;
    // 1, 2: the pin-rule names; without rules both lists stay empty and both labels grey.
    const IPinRules* R = PinRules();
    F.MainBox->clear();
    F.ExtBox->clear();
    if (R) {
        F.MainBox->addItem(Txt(801));
        for (Integer I = 1; I <= R->MainCount(); ++I)
            F.MainBox->addItem(R->MainName(I));
        F.ExtBox->addItem(Txt(801));
        for (Integer I = 1; I <= R->ExtCount(); ++I)
            F.ExtBox->addItem(R->ExtName(I));
    }
    EnableBox(F.MainLbl, C->IOStatusMainValid() && R);
    EnableBox(F.ExtLbl, C->IOStatusExtValid() && R);
    // A stored number beyond the list falls back to entry 0: with four rules the list has 5
    // entries, so a stored 7 selects 0.
    if (R && C->IOStatusMainValid())
        F.MainBox->setCurrentIndex(C->IOStatusMain() < F.MainBox->count() ? C->IOStatusMain() : 0);
    if (R && C->IOStatusExtValid())
        F.ExtBox->setCurrentIndex(C->IOStatusExt() < F.ExtBox->count() ? C->IOStatusExt() : 0);
    // 3
    EnableBox(F.StatusTypeLabel, C->IOStatusTypeValid() && C->IOStatusExtValid());
    F.IOStatusType->clear();
    TStringList Types;
    if (F.Drawing)
        CollectIOStatusTypes(*F.Drawing, Types, true);
    else
        Types.Add(Txt(801));
    for (int I = 0; I < Types.Count(); ++I)
        F.IOStatusType->addItem(Types.Strings(I));
    // A type missing from the list gives -1, which the next line raises to 0. ReadConnSheet turns
    // index 0 back into an empty string.
    const int Found = C->IOStatusTypeValid() ? F.IOStatusType->findText(C->IOStatusType()) : 0;
    F.IOStatusType->setCurrentIndex(std::max(0, Found));
    const bool PLC = F.ExtBox->currentIndex() >= 0 && F.ExtBox->currentText().contains(u"PLC");
    F.StatusTypeLabel->setVisible(PLC);
    F.IOStatusType->setVisible(PLC);
    // 4
    SetCheckOrGrey(F.IOAddressProtected, C->IOAddressProtectedValid() && C->IOStatusExtValid(),
                   C->IOAddressProtected());
    F.IOAddressProtected->setVisible(!InDesignSymbol && PLC);
    // Both checks can share one position because in this function one is shown only for a design
    // symbol and the other only without one.
    F.IOAddressProtected->move(F.NoDoubleCheckCheck->pos());
    // 5
    SetCheckOrGrey(F.ConnWithRefcheck, C->WithRefValid(), C->WithRef());
    // WithRefcheckClick reads this later, when InDesignSymbol is no longer at hand.
    F.InactiveRefChk->setProperty("Tag", InDesignSymbol ? 1 : 0);
    F.InactiveRefChk->setVisible(InDesignSymbol && F.ConnWithRefcheck->isChecked());
    if (!F.InactiveRefChk->isHidden())
        SetCheckOrGrey(F.InactiveRefChk, C->InActiveRefValid(), C->InActiveRef());
    SetCheckOrGrey(F.NoDotCountCheck, C->NoDotCountValid(), C->NoDotCount());
    // 6
    if (InDesignSymbol) {
        SetCheckOrGrey(F.AlwaysDotsCheck, C->AlwaysShowDotsValid(), C->AlwaysShowDots());
        SetCheckOrGrey(F.NoDoubleCheckCheck, C->NoDoubleCheckValid(), C->NoDoubleCheck());
    }
    // The dot rules read the checks filled above, so this call cannot move up.
    F.UpdateConnControls();
    // 7
    if (C->SymbolValid() && C->Symbol() && C->Symbol()->SymbolType1() == st_Cable) {
        F.ConnWithRefcheck->move(F.ConnWithRefcheck->x(), F.IoStatusGrp->y());
        F.NoDotCountCheck->hide();
        F.IoStatusGrp->hide();
        F.FitHeight(F.ConnWithRefcheck, 16);
    } else {
        F.FitHeight(F.NoDotCountCheck, F.AlwaysDotsCheck->height() + 16);
    }
    return true;
}

bool FillConnsSheet(TDataDialog& F)
{
    if (!F.SymbTextLink || !F.SymbTextLink->ConnTexts())
        return false;
    F.SetConnsGrid(F.SymbTextLink->ConnTexts(), false);
    return true;
}

// Grey controls write only a false Valid flag and leave the stored value alone. For the three
// lists the enabled state of the label plays the part that grey plays for the checks.
void ReadConnSheet(TDataDialog& F, bool InDesignSymbol)
{
    TConnectionLink* C = F.ConnectionLink;
    const int PType = ProgramType();
    if (!C || (PType != 2 && PType != 3))
        return;
    auto Check = [](const QCheckBox* B, auto ASetValid, auto ASet) {
        const bool Valid = !IsCheckGrey(B);
        if (Valid)
            ASet(B->isChecked());
        ASetValid(Valid);
    };
    C->SetCompareData(false);
    const bool Main = IsBoxEnabled(F.MainLbl);
    if (Main)
        C->SetIOStatusMain(Byte(std::max(0, F.MainBox->currentIndex())));
    C->SetIOStatusMainValid(Main);
    const bool Ext = IsBoxEnabled(F.ExtLbl);
    if (Ext)
        C->SetIOStatusExt(Byte(std::max(0, F.ExtBox->currentIndex())));
    C->SetIOStatusExtValid(Ext);
    const bool Type = IsBoxEnabled(F.StatusTypeLabel);
    if (Type)
        C->SetIOStatusType(F.IOStatusType->currentIndex() < 1 ? String()
                                                              : F.IOStatusType->currentText());
    C->SetIOStatusTypeValid(Type);
    Check(
        F.IOAddressProtected, [&](bool V) { C->SetIOAddressProtectedValid(V); },
        [&](bool V) { C->SetIOAddressProtected(V); });
    Check(
        F.ConnWithRefcheck, [&](bool V) { C->SetWithRefValid(V); },
        [&](bool V) { C->SetWithRef(V); });
    // A hidden check counts as not valid, so a choice made before it was hidden is not stored.
    const bool Inactive = !F.InactiveRefChk->isHidden() && !IsCheckGrey(F.InactiveRefChk);
    if (Inactive)
        C->SetInActiveRef(F.InactiveRefChk->isChecked());
    C->SetInActiveRefValid(Inactive);
    Check(
        F.NoDotCountCheck, [&](bool V) { C->SetNoDotCountValid(V); },
        [&](bool V) { C->SetNoDotCount(V); });
    // Outside a design symbol these two flags were not filled by FillConnSheet, so they must not
    // be written back.
    if (InDesignSymbol) {
        Check(
            F.AlwaysDotsCheck, [&](bool V) { C->SetAlwaysShowDotsValid(V); },
            [&](bool V) { C->SetAlwaysShowDots(V); });
        Check(
            F.NoDoubleCheckCheck, [&](bool V) { C->SetNoDoubleCheckValid(V); },
            [&](bool V) { C->SetNoDoubleCheck(V); });
    }
}

// Nothing is read unless the signal reference tab is shown, as its controls hold no values for
// this object otherwise.
void ReadReferences(TDataDialog& F, bool ATypeIsReferencing)
{
    TSymbolLink* S = F.SymbolLink;
    const TObjectType K = F.ObjectType;
    if (!S || !F.TabShown(F.SignalRef))
        return;
    // This tells whether the reference flag had one common value when the dialog was filled.
    // Without one, any valid entry counts as a change.
    const bool WasCommon = F.FillFlags.WithRefValid;
    // A hidden box clears the stored lines without flagging a change. A visible one is trimmed
    // first, so added blanks alone do not count as an edit.
    auto ColumnLines = [&] {
        if (F.ColumnLinesBox->isHidden()) {
            S->SetStringRefColumnLines(String());
            return;
        }
        const String T = F.ColumnLinesBox->text().trimmed();
        if (T != S->StringRefColumnLines()) {
            S->SetRefColumnLinesChanged(true);
            S->SetStringRefColumnLines(T);
        }
    };
    const bool With = F.WithRefcheck->isChecked();
    const bool All = F.AllRadioBtn->isChecked();
    const bool Valid = !IsCheckGrey(F.WithRefcheck);
    if ((K == ot_Symbol && S->SymbolType1Valid() && !ATypeIsReferencing) || K == ot_Cable) {
        if (Valid) {
            const bool Same = F.SameSubNameChk->isChecked();
            // The comparison needs the old values in S, so it has to run before the setters below
            // overwrite them.
            if (!(WasCommon && With == S->WithRef() && All == S->ShowAllRef() &&
                  Same == S->SameSubNameRef()))
                S->SetSymbolType1Changed(true);
            S->SetWithRef(With);
            const bool AllValid = IsBoxEnabled(F.AllRadioBtn);
            if (AllValid)
                S->SetShowAllRef(All);
            S->SetShowAllValid(AllValid);
            ColumnLines();
            const bool SameValid = !IsCheckGrey(F.SameSubNameChk);
            if (SameValid)
                S->SetSameSubNameRef(Same);
            S->SetSameSubNameRefValid(SameValid);
        }
        S->SetWithRefValid(Valid);
    }
    if (F.IsSignalOrBusBar()) {
        // Here the changed flag is first cleared and then set only if a reference setting differs,
        // whereas the symbol and cable branch only ever raises it.
        S->SetSymbolType1Changed(false);
        if (Valid) {
            const bool InColumn = F.InColumnChk->isChecked();
            if (!(WasCommon && With == S->WithRef() && All == S->ShowAllRef() &&
                  InColumn == S->InColumn()))
                S->SetSymbolType1Changed(true);
            S->SetWithRef(With);
            S->SetShowAllRef(All);
            S->SetInColumn(InColumn);
            ColumnLines();
        }
        S->SetWithRefValid(Valid);
        const bool Text = IsBoxEnabled(F.ReferenceLbl);
        if (Text)
            S->SetRefText(F.ReferenceBox->text());
        S->SetRefTextValid(Text);
    }
}

// Without an edit the texts stay untouched. GetConnsGrid itself copes with a null list.
void ReadConnsGrid(TDataDialog& F)
{
    if (F.ConnsChanged && F.SymbTextLink)
        F.GetConnsGrid(F.SymbTextLink->ConnTexts());
}

// The values come back as LastMarkedCell when CreateConnSheets next runs, so the key names must
// match the ones read there.
void SaveConnsGridCell(int ARow, int ACol)
{
    WriteIniInteger(UserIniFile(), ConnsSection(), QStringLiteral("ConnsGridCol"), ACol);
    WriteIniInteger(UserIniFile(), ConnsSection(), QStringLiteral("ConnsGridRow"), ARow);
}

} // namespace datadlg
