// How the object lister changes the project: in-place edits, one value into many cells, the name
// dialog over the selected rows and the component data from the database. Every user action is
// one undo step.

#include "objectlists/gui/ObjectLister.h"

#include "objectlists/ObjectListerNameLink.h"
#include "objectlists/ObjectListerProvider.h"
#include "objectlists/gui/ObjectListerModel.h"

#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/DataDlgSupport.h"
#include "designations/ReferenceIDs.h"
#include "dialogs/NameDialog.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/UndoList.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/UiHelpers.h"
#include "links/SymbTextLink.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include <algorithm>
#include <set>

using namespace objlister;

namespace {

// Numbers of language texts: the first stands in an undo title for old values that differ, the
// second is the message when the selected cells cannot be changed.
constexpr Word txValues = 4440;
constexpr Word txCannotEdit = 4441;

// A text of 13 characters stays whole; one of 14 becomes its first 10 and three dots, again 13, so
// the quotes never hold more than that.
String QuoteShortened(const String& AText)
{
    const String Shown = AText.size() > 13 ? AText.left(10) + QStringLiteral("...") : AText;
    return u'"' + Shown + u'"';
}

// The provider's session ends whatever the writes do; what was written stays part of the step.
template <class F>
void InSession(TObjectListerProvider& AProvider, const String& ATitle, int ALsId2, F&& ABody)
{
    // The begin stands before the try: the handlers below end a session only once it has been
    // opened.
    AProvider.BeginSession(1088, ALsId2, ATitle);
    try {
        ABody();
    } catch (const Exception& E) {
        // The session is closed before the message box opens, so it does not stay open while the
        // user reads. InSession then returns normally: the caller is not told of the failure and
        // goes on to its repaint.
        AProvider.EndSession();
        ErrorMessageBox(E.Message());
        return;
    } catch (...) {
        AProvider.EndSession();
        // Anything that is not an Exception goes on to the caller, but with the session closed
        // first.
        throw;
    }
    AProvider.EndSession();
}

} // namespace

// ---- edit mode and editors

bool TObjectListerForm::EditMode() const
{
    // The action's check mark is the mode itself; no field of the form repeats it.
    return ActionEdit->isChecked();
}

// Also right when the action already has the new state, as after a click on it: the edit triggers
// and the repaint follow in either case.
void TObjectListerForm::SetEditMode(bool AOn)
{
    if (ActionEdit->isChecked() != AOn)
        ActionEdit->setChecked(AOn);
    Grid->setEditTriggers(AOn ? QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::AnyKeyPressed |
                                    QAbstractItemView::SelectedClicked
                              : QAbstractItemView::NoEditTriggers);
    // GridCustomCellDraw shows the edit image depending on the mode, so the visible cells must be
    // drawn again.
    Grid->viewport()->update();
}

// Refuses while the selection reaches outside ACol. With columns 1 to 2 selected, a cell of column
// 1 fails because the range's right is 2; separate ranges within column 1 pass, and so does an
// empty selection.
bool TObjectListerForm::GridCanEditCell(int ACol, int ARow) const
{
    if (!EditMode() || !FProvider)
        return false;
    // The selection's ranges, not its indexes: those ask the flags, which ask this.
    for (const QItemSelectionRange& R : Grid->selectionModel()->selection())
        if (R.left() != ACol || R.right() != ACol)
            return false;
    return FProvider->CanEdit(ACol, ARow) && !FProvider->GetIsFixed(ACol, ARow);
}

// Picks the in-place editor. Boolean cells get none, as ToggleCheckCell writes them directly.
TKvnEditorType TObjectListerForm::GridGetEditorType(int ACol, int ARow) const
{
    if (!FProvider || !FProvider->HasColumn(ACol) || !FProvider->Row(ARow) ||
        FProvider->GetColumn(ACol)->IsBoolean())
        return etNone;
    const TColumnDataType Type = FProvider->GetDataType(ACol, ARow);
    // With several cells selected a plain value has no in-place editor and goes through the dialog
    // of EditCellValues; a full name keeps its button, since its dialog works on many rows anyway.
    if (Grid->selectionModel()->selectedIndexes().size() > 1)
        return Type == dtFullRefID ? etEditButton : etNone;
    if (Type == dtMultilineText)
        return etMemo;
    return Type == dtFullRefID ? etEditButton : etNormal;
}

// Checks the one cell, then writes through SetValueSelectedCells, so the value lands in the
// selected cells of the grid's current column and not just in ACol, ARow.
bool TObjectListerForm::GridCellValidate(int ACol, int ARow, const String& AValue)
{
    if (!FProvider->ValidateCellValue(ACol, ARow, AValue)) {
        const QRect Cell = Grid->visualRect(FModel->index(ARow, ACol));
        // The tool tip is rich text, so the typed value is escaped; a "<" in it would otherwise be
        // read as markup.
        QToolTip::showText(Grid->viewport()->mapToGlobal(Cell.bottomLeft()),
                           QStringLiteral("<b>%1</b><br>%2")
                               .arg(GetLanguageTextNoHotkey(4438).toHtmlEscaped(),
                                    Format(GetLanguageText(4439), {AValue}).toHtmlEscaped()),
                           Grid);
        return false;
    }
    const TColumnDataType Type = FProvider->GetDataType(ACol, ARow);
    // Only multiline cells keep real line breaks. Elsewhere a break becomes "^", so "one" and
    // "two" on two lines are stored as "one^two".
    const String Value =
        Type == dtMultilineText ? AValue : ReplaceLineBreaks(AValue, QStringLiteral("^"));
    // A full name is not written here: EditFullRefID applies it through the name link, with an
    // undo entry of its own. gs_Same gives several cells the same value, without counting.
    if (Type != dtFullRefID)
        SetValueSelectedCells(Value, TTextCountRec{1, ns10, gs_Same}, false);
    Grid->viewport()->update();
    return true;
}

// Writes the clicked cell alone, whatever is selected; the title therefore ends in "(1)".
bool TObjectListerForm::ToggleCheckCell(int ACol, int ARow, const String& AValue)
{
    const String Old = FProvider->GetData(ACol, ARow, ckNormal);
    InSession(*FProvider, BuildUndoTitle(Old, false, AValue, 1), 0,
              [&] { FProvider->SetData(ACol, ARow, AValue); });
    Grid->viewport()->update();
    return true;
}

// ---- one value into many cells

std::vector<int> TObjectListerForm::SelectedRowsOfColumn(int ACol) const
{
    // The set sorts the rows, which gives the top to bottom order that the numbering in
    // SetValueSelectedCells needs; selectedIndexes promises no order.
    std::set<int> Rows;
    for (const QModelIndex& I : Grid->selectionModel()->selectedIndexes())
        if (I.column() == ACol)
            Rows.insert(I.row());
    return {Rows.begin(), Rows.end()};
}

// Rows with a selected cell in any column. A row with three selected cells counts once, and
// without a selection the current row stands in.
std::vector<int> TObjectListerForm::GetSelectedRows() const
{
    std::set<int> Rows;
    for (const QModelIndex& I : Grid->selectionModel()->selectedIndexes())
        Rows.insert(I.row());
    if (Rows.empty() && Grid->currentIndex().isValid())
        Rows.insert(Grid->currentIndex().row());
    return {Rows.begin(), Rows.end()};
}

// Looks at the current column only and does not ask for edit mode. The out values are filled even
// when the answer is false.
bool TObjectListerForm::SelectionCanEdit(String& AStringBefore, bool& AValuesVaries, int& ACount)
{
    AStringBefore.clear();
    AValuesVaries = false;
    ACount = 0;
    const QModelIndex Current = Grid->currentIndex();
    if (!Current.isValid() || !FProvider)
        return false;
    // SelectedRowsOfColumn reads the selection and knows nothing of the current cell, so that cell
    // is really selected here. SetValueSelectedCells depends on it when it asks for the rows
    // again.
    if (!Grid->selectionModel()->hasSelection())
        Grid->selectionModel()->select(Current, QItemSelectionModel::Select);
    bool CanEdit = true;
    bool First = true;
    for (int Row : SelectedRowsOfColumn(Current.column())) {
        // A refusing cell does not end the loop; value and count still cover the remaining rows.
        CanEdit = CanEdit && FProvider->CanEdit(Current.column(), Row);
        const String Value = FProvider->GetData(Current.column(), Row, ckNormal);
        // Compares each value with the one before: for A, A, B the third sets the flag, and it
        // stays set. First keeps the cleared start text from counting as a value.
        AValuesVaries = AValuesVaries || (!First && Value != AStringBefore);
        AStringBefore = Value;
        First = false;
        ++ACount;
    }
    // The count is 0 when the selection lies wholly in other columns; that is a refusal too.
    return CanEdit && ACount > 0;
}

// For old "K1", new "K2" and 3 cells the title reads "K1" > "K2" (3). When the old values differ,
// a language text in parentheses replaces the first part; a count of 0 is left out.
String TObjectListerForm::BuildUndoTitle(const String& AOld, bool AVaries, const String& ANew,
                                         int ACount)
{
    const String Old =
        AVaries ? u'(' + GetLanguageTextNoHotkey(txValues) + u')' : QuoteShortened(AOld);
    const String Count = ACount > 0 ? QStringLiteral(" (%1)").arg(ACount) : String();
    return QStringLiteral("%1 > %2%3").arg(Old, QuoteShortened(ANew), Count);
}

void TObjectListerForm::SetValueSelectedCells(const String& AValue, const TTextCountRec& ATextCount,
                                              bool ADoubleNoSys)
{
    SetValueSelectedCells(AValue, ATextCount, nullptr, ADoubleNoSys);
}

void TObjectListerForm::SetValueSelectedCells(const String& AValue, const TTextCountRec& ATextCount,
                                              TObject* ADataObject, bool ADoubleNoSys)
{
    String Before;
    bool Varies = false;
    int Count = 0;
    // Comes before any write, both to refuse the whole action if one cell cannot be edited and to
    // get the old value for the title.
    if (!SelectionCanEdit(Before, Varies, Count)) {
        MessageDlgOk(String(), GetLanguageText(txCannotEdit), mtInformation);
        return;
    }
    const int Col = Grid->currentIndex().column();
    // The rows are fixed before the first write, so the loop does not read the grid's selection
    // while the data changes.
    const std::vector<int> Rows = SelectedRowsOfColumn(Col);
    InSession(*FProvider, BuildUndoTitle(Before, Varies, AValue, Count), 0, [&] {
        String Value = AValue;
        for (int Row : Rows) {
            if (ADataObject) {
                FProvider->SetDataObject(Col, Row, ADataObject);
                continue;
            }
            FProvider->SetData(Col, Row, Value);
            // The step follows the write, so the first row gets AValue itself: counting up by 1
            // from "K1", three rows get K1, K2 and K3. A mode other than gs_CountUp and gs_Same
            // passes false for the direction.
            if (ATextCount.TextIncMode != gs_Same)
                Value = IncrementCounterText(Value, ATextCount.TextIncMode == gs_CountUp,
                                             ATextCount.TextNoSys, ATextCount.TextCountInc,
                                             ADoubleNoSys);
        }
    });
    Grid->viewport()->update();
}

// Builds the whole selection first and sets it in one call, replacing the old one; the current
// cell stays where it is.
void TObjectListerForm::ReselectColumnCells(int ACol, const std::vector<int>& ARows)
{
    QItemSelection Selection;
    for (int Row : ARows)
        Selection.select(FModel->index(Row, ACol), FModel->index(Row, ACol));
    Grid->selectionModel()->select(Selection, QItemSelectionModel::ClearAndSelect);
}

// True means that a dialog was the way to edit here, even if the user cancelled it. False leaves a
// single plain cell to the caller.
bool TObjectListerForm::EditSelectedCells()
{
    if (!FProvider || FProvider->RowCount() == 0)
        return false;
    QItemSelectionModel* Selection = Grid->selectionModel();
    QModelIndex Current = Grid->currentIndex();
    const QModelIndexList Selected = Selection->selectedIndexes();
    // The current cell can lie outside the selection. Then the topmost selected cell takes its
    // place, the leftmost within a row: of (row 5, column 1), (2, 4) and (2, 3) it is (2, 3).
    if (!Selected.isEmpty() && (!Current.isValid() || !Selection->isSelected(Current))) {
        Current = *std::min_element(
            Selected.begin(), Selected.end(), [](const QModelIndex& A, const QModelIndex& B) {
                return std::pair(A.row(), A.column()) < std::pair(B.row(), B.column());
            });
        // NoUpdate moves the current cell without touching the selection, which is still needed
        // below.
        Selection->setCurrentIndex(Current, QItemSelectionModel::NoUpdate);
    }
    if (!Current.isValid())
        return false;
    RestrictSelectionToColumn(Current.column());
    String Before;
    bool Varies = false;
    int Count = 0;
    // Counted after the narrowing, so cells of other columns no longer make it "several".
    const bool Several = Selection->selectedIndexes().size() > 1;
    // A full name gets its dialog even for one cell, and even when SelectionCanEdit says no.
    if ((Several && SelectionCanEdit(Before, Varies, Count)) ||
        FProvider->GetDataType(Current.column(), Current.row()) == dtFullRefID) {
        EditCellValues(Current.column(), Current.row());
        return true;
    }
    return false;
}

void TObjectListerForm::EditCellValues(int ACol, int ARow)
{
    if (!FProvider || !FProvider->HasColumn(ACol))
        return;
    if (FProvider->GetDataType(ACol, ARow) == dtFullRefID) {
        Grid->viewport()->update();
        EditFullRefID(ACol, ARow);
        return;
    }
    if (FProvider->GetColumn(ACol)->IsBoolean())
        return;
    TTextInputDialogArgs Args;
    Args.Caption = GetLanguageText(1402);
    Args.Prompt = FProvider->GetColumn(ACol)->Header;
    Args.Value = FModel->data(FModel->index(ARow, ACol), Qt::DisplayRole).toString();
    // The dialog gets a pointer to the member, so the counting settings it leaves there serve the
    // write below and are offered again next time.
    Args.CountRec = &FTextCountRec;
    Args.MemoMode = 3;
    if (!ShowTextInputDialog(Args))
        return;
    // Noted before the write so that the same cells can be selected again afterwards.
    const std::vector<int> Rows = SelectedRowsOfColumn(Grid->currentIndex().column());
    SetValueSelectedCells(Args.Value, FTextCountRec,
                          FProvider->GetColumn(ACol)->ColType() == olform::ctPlcIoAddress);
    ReselectColumnCells(Grid->currentIndex().column(), Rows);
}

void TObjectListerForm::ActivateInplaceEdit()
{
    // Must come first: without edit mode GridCanEditCell refuses and the grid would open no
    // editor.
    if (!EditMode())
        SetEditMode(true);
    const QModelIndexList Selected = Grid->selectionModel()->selectedIndexes();
    if (Selected.size() > 1) {
        EditSelectedCells();
        return;
    }
    if (Grid->currentIndex().isValid())
        Grid->edit(Grid->currentIndex());
}

// ---- names and designations

namespace {

constexpr TAspectKind NameAspects[] = {asFunction, asLocation, asProduct};

// The name dialog over the link; on OK the link assigns what the user changed.
bool EditNameAndRefIDs(TDrawing* ADrawing, TOLSymbTextLink& ALink, TTextCountRec& ATextCount)
{
    TSymbTextLink* L = ALink.ObjLink();
    const String OldName = L->Name();
    String Name = OldName;
    String SubName = L->SubName();
    TAspectArray<bool> Valid{};
    TAspectArray<String> Strings;
    TAspectArray<String> OldStrings;
    for (TAspectKind A : NameAspects) {
        Valid[A] = L->RefIDs().Item(A).Valid;
        // The old texts are kept so that after OK only the aspects the user really changed are
        // assigned.
        Strings[A] = OldStrings[A] = L->RefIDs().Item(A).GetStringID(false);
    }
    bool NameValid = L->NameValid();
    bool SubNameValid = L->SubNameValid();
    TGetNameMode Mode = L->GetNameMode;
    const bool Ok = ShowNameDialog(ADrawing, nullptr, ns10, 1, Mode, Valid, NameValid, SubNameValid,
                                   Strings, Name, SubName);
    // Set even on cancel; EditFullRefID uses it only after OK.
    ATextCount = {1, ns10, Mode};
    if (!Ok)
        return false;
    L->SetAssignData(true);
    L->GetNameMode = Mode;
    // The name is assigned only when it differs, whereas the sub name below is assigned whenever
    // the dialog leaves it valid.
    if (NameValid && Name != OldName) {
        L->SetName(Name);
        L->SetNameValid(true);
        L->SetNameChanged(true);
    }
    if (SubNameValid) {
        L->SetSubName(SubName);
        L->SetSubNameValid(true);
    }
    const TReferenceIDs* Store = ADrawing ? ADrawing->ReferenceIDs() : nullptr;
    bool AnyAspect = false;
    for (TAspectKind A : NameAspects) {
        if (!Valid[A] || Strings[A] == OldStrings[A])
            continue;
        const TReferenceIDList* List = Store ? Store->List(A) : nullptr;
        // An emptied text, or a drawing without a list for the aspect, passes null in place of a
        // reference.
        L->ChangeIDRef(A, List && !Strings[A].isEmpty() ? List->TextFindReferenceID(Strings[A])
                                                        : nullptr);
        AnyAspect = true;
    }
    if (AnyAspect)
        L->SetRefIDChanged(true);
    return true;
}

} // namespace

// The row is not used: the dialog works on the rows of the whole selection, or on the current row
// when nothing is selected.
void TObjectListerForm::EditFullRefID(int ACol, int)
{
    Grid->CloseEditor(false);
    const std::vector<int> Rows = GetSelectedRows();
    std::unique_ptr<TOLObjLink> Link = FProvider->CreateObjLink(ACol, Rows);
    // The link may be of another kind or missing; the cast gives null in both cases and nothing
    // happens.
    auto* Names = dynamic_cast<TOLSymbTextLink*>(Link.get());
    if (!Names)
        return;
    ProcessMessagesGuarded();
    TTextCountRec Count;
    if (EditNameAndRefIDs(FProvider->Drawing(), *Names, Count)) {
        auto Undo = std::make_unique<TUndoList>();
        // Apply has to run before the history is addressed: it fills the undo list and the title
        // read below.
        Names->Apply(Count, *Undo);
        if (TMainUndoList* History = FDocWindow ? FDocWindow->MainUndoList() : nullptr) {
            History->SetNextTitle(1088, 0, {}, Names->LastApplyChangeTitle);
            // release hands the list over to the history. Without a history the unique_ptr frees
            // it at the end of the block.
            History->AddUndoItem(uf_List, nullptr, Undo.release(), nullptr);
        }
        if (FProvider->Drawing())
            FProvider->Drawing()->SetSaved(false);
    }
    Link.reset();
    Grid->CloseEditor(false);
    Grid->viewport()->update();
}

// ---- component data from the database

void TObjectListerForm::UpdateDBLookupState()
{
    const TObjectListerView V = FProvider ? FProvider->View() : lc_None;
    // A window without a provider counts as lc_None. LookUpArticleInDatabase relies on this
    // enabled state as its own check.
    ActionDBLookup->setEnabled(ComponentViews().Contains(V) && IsDatabaseOn());
}

// An empty value leaves its cell as it was, and a column missing from the view is skipped, so a
// partial database record changes only what it holds.
void TObjectListerForm::SetArticleData(const String& ATitle, const String& AArticle,
                                       const String& AFunction, const String& AType)
{
    const std::pair<TColumnType, String> Writes[] = {{olform::ctTypeText, AType},
                                                     {olform::ctFunctionText, AFunction},
                                                     {olform::ctArticleText, AArticle}};
    if (!Grid->selectionModel()->hasSelection() && Grid->currentIndex().isValid())
        Grid->selectionModel()->select(Grid->currentIndex(), QItemSelectionModel::Select);
    const std::vector<int> Rows = GetSelectedRows();
    InSession(*FProvider, ATitle, 252, [&] {
        for (int Row : Rows)
            for (const auto& [Type, Value] : Writes) {
                const int Col = FProvider->GetColumnIndexByType(Type);
                if (Col >= 0 && !Value.isEmpty())
                    FProvider->SetData(Col, Row, Value);
            }
    });
    Grid->viewport()->update();
}

void TObjectListerForm::LookUpArticleInDatabase()
{
    if (!FProvider || !ActionDBLookup->isEnabled() || !Grid->currentIndex().isValid())
        return;
    // The database opens for the object of the current row, but the result goes into the selected
    // rows.
    auto* Symbol = dynamic_cast<TGdrSymbol*>(FProvider->GetKvnObject(Grid->currentIndex().row()));
    if (!Symbol)
        return;
    const String Title = Symbol->UndoName();
    if (!ShowSymbolInDatabase(Symbol))
        return;
    SetArticleData(Title, kvndbdlg::GetArticleOrAltArticleVal(), kvndbdlg::GetFunctionVal(),
                   kvndbdlg::GetTypeVal());
}

// Goes by the component id, not by the shown text. With the ids 7, 7, 8 row 1 continues the group,
// while rows 0 and 2 start one. An empty id never joins, even below another empty one.
bool TObjectListerForm::IsComponentContinuation(int ACol, int ARow) const
{
    if (ARow <= 0 || FIsUpdatingColumns || !FProvider || !FProvider->HasColumn(ACol) ||
        FProvider->GetColumn(ACol)->ColType() != olform::ctComponent)
        return false;
    const int Id = FProvider->GetColumnIndexByType(olform::ctComponentId);
    if (Id < 0)
        return false;
    const String Value = FProvider->GetData(Id, ARow, ckNormal);
    return !Value.isEmpty() && Value == FProvider->GetData(Id, ARow - 1, ckNormal);
}

void TObjectListerForm::GridCustomCellDraw(TKvnColumnGrid::TCellDraw& ACell) const
{
    const int Col = ACell.Index.column();
    const int Row = ACell.Index.row();
    QPainter& P = *ACell.Painter;
    if (EditMode() && ACell.Selected && GridCanEditCell(Col, Row)) {
        const QPixmap Image = ActionEdit->icon().pixmap(16, 16);
        P.drawPixmap(ACell.Rect.right() - 16 - 1, ACell.Rect.top() + 2, Image);
    }
    if (!FProvider || !FProvider->HasColumn(Col) ||
        FProvider->GetColumn(Col)->ColType() != olform::ctComponent)
        return;
    const bool First = !IsComponentContinuation(Col, Row);
    // Asking the same question of the next row tells whether this one ends its group; the fill and
    // the bottom line depend on it.
    const bool NextInGroup = IsComponentContinuation(Col, Row + 1);
    // Over the full height while the group goes on, so that no line parts its rows.
    P.fillRect(ACell.Rect.adjusted(0, 0, -1, NextInGroup ? 0 : -1),
               palette().color(QPalette::Base));
    ACell.BottomLine = !NextInGroup;
    // Later rows of a group get just the background, which makes the group look like one tall
    // cell.
    if (!First)
        return;
    const int SortCol = Grid->SortColumn();
    // Unsorted rows, or a sort column the provider lacks, give ColumnTypeNone and so the gray
    // text.
    const TColumnType SortType = FProvider->IsSorted() && FProvider->HasColumn(SortCol)
                                     ? FProvider->GetColumn(SortCol)->ColType()
                                     : ColumnTypeNone;
    P.setPen(SortType == ct_SymbolFullName || SortType == olform::ctComponent ? Qt::black
                                                                              : Qt::gray);
    P.setFont(Grid->font());
    P.drawText(ACell.Rect.adjusted(2, 2, -1, -1), Qt::AlignLeft | Qt::AlignTop,
               FProvider->GetData(Col, Row, ckNormal));
}
