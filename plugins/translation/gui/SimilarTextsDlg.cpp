/*
 * A dialog that shows a text with a list of similar texts and returns what the user chose to do
 * with it. TFormSimilarTexts holds the widgets and the editing state; TSimilarTextsDlg owns one,
 * runs it and translates its state into answers, and the two classes derived from it differ in
 * their captions. A button's action goes through Answer into FDlgResult, then done() ends the
 * dialog. The edit switches between a marked, read-only display and plain editing as focus comes
 * and goes. FIsInitializing is set around changes made by the code, so that the change handlers
 * react to the user alone.
 */
#include "plugins/translation/gui/SimilarTextsDlg.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/gui/RichTextTools.h"
#include "plugins/translation/gui/TranslationConflictDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace translation {

namespace {

// The width of a row's text, measured once per row (resizing only divides it again).
constexpr int WidthRole = Qt::UserRole + 1;
// The entry's TDicText pointer, kept as void*; SuggestionAt reads it back.
constexpr int TextRole = Qt::UserRole + 2;

// The skip-all button's caption: a text of its own, none of the quoted numbers holds it.
constexpr Word SkipAllText = 45239;

QPushButton* Button(QWidget* AParent, const char* AName)
{
    auto* Result = new QPushButton(AParent);
    Result->setObjectName(QLatin1String(AName));
    // Push buttons in a QDialog are auto-default otherwise and would take over Enter when focused;
    // FormShown picks the default button.
    Result->setAutoDefault(false);
    return Result;
}

// Leading and trailing blanks as bullets, so they show in the list.
String ShowEdgeBlanks(const String& AValue)
{
    String Result = AValue;
    for (qsizetype I = 0; I < Result.size() && Result[I] == u' '; ++I)
        Result[I] = QChar(0x2022);
    // "  ab " becomes two bullets, "ab" and one bullet. In a text of blanks only the first loop
    // has replaced everything, and this one stops at once.
    for (qsizetype I = Result.size() - 1; I >= 0 && Result[I] == u' '; --I)
        Result[I] = QChar(0x2022);
    return Result;
}

} // namespace

void TSuggestionList::resizeEvent(QResizeEvent* AEvent)
{
    // Row heights follow from the list's width, so a new width needs a new layout, which asks the
    // delegate's sizeHint again.
    QListWidget::resizeEvent(AEvent);
    scheduleDelayedItemsLayout();
}

// Rows several lines high when their text is wider than the list, drawn from rich text.
class TFormSimilarTexts::TDelegate : public QStyledItemDelegate {
public:
    // The form is the parent and deletes the delegate, since setItemDelegate does not take
    // ownership.
    explicit TDelegate(TFormSimilarTexts* AForm) : QStyledItemDelegate(AForm), FForm(AForm) {}

    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        QListWidgetItem* Item = FForm->ListboxSuggestions->item(AIndex.row());
        const QFontMetrics Metrics(AOption.font);
        // The cached width holds for one text and one font. SetSuggestions creates new items, so
        // their widths are measured afresh.
        QVariant Width = Item->data(WidthRole);
        if (!Width.isValid()) {
            Width = Metrics.horizontalAdvance(Item->text());
            Item->setData(WidthRole, Width);
        }
        // At least 1, because a list not yet laid out may have no width and the next line divides
        // by it.
        const int Client = std::max(1, FForm->ListboxSuggestions->viewport()->width());
        // An estimate from the unwrapped width: 900 pixels of text in a list 400 wide give 900 /
        // 400 + 1 = 3 lines, with a font height of 17 that is 19 * 3 = 57 pixels. A width of
        // exactly 400 counts as two lines.
        return {Client, (Metrics.height() + 2) * (Width.toInt() / Client + 1)};
    }

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        const bool Selected = AOption.state & QStyle::State_Selected;
        // While the text is edited the first row shows the edit, the others nothing.
        String Text = AIndex.data(Qt::DisplayRole).toString();
        if (FForm->TextWasEdited())
            Text = AIndex.row() == 0 ? FForm->NotFoundValueChanged() : String();
        const QPalette& Palette = AOption.palette;
        APainter->fillRect(AOption.rect, Selected ? Palette.highlight() : Palette.base());
        // One document serves all rows and is filled anew for each; DrawRichText lays out a copy
        // of it.
        QTextDocument& Document = *FForm->FDummyRichEdit;
        Document.setDefaultFont(AOption.font);
        Document.setPlainText(Text);
        QTextCharFormat Colour;
        Colour.setForeground(Selected ? Palette.highlightedText() : Palette.text());
        QTextCursor Cursor(&Document);
        Cursor.select(QTextCursor::Document);
        Cursor.mergeCharFormat(Colour);
        // Comes after the text colour, so that the shade of the placeholders replaces it.
        MarkVariables(&Document, Selected);
        // The row's two spare pixels of height are one above and one below the text.
        DrawRichText(Document, *APainter, AOption.rect.adjusted(2, 1, -2, -1));
    }

private:
    TFormSimilarTexts* FForm;
};

TFormSimilarTexts::TFormSimilarTexts(QWidget* AParent)
    : QDialog(AParent), FDummyRichEdit(std::make_unique<QTextDocument>())
{
    // Without this the document's own margin would be added to the one paint leaves around the
    // text.
    FDummyRichEdit->setDocumentMargin(0);
    setObjectName(QStringLiteral("FormSimilarTexts"));
    // Replaces the whole set of window flags, so the title bar has just the buttons named here.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPointSizeF(10.5);
    setFont(Font);
    resize(536, 416);
    setMinimumSize(523, 374);

    LabelTheText = new QLabel(this);
    LabelTheText->setObjectName(QStringLiteral("LabelTheText"));
    EditNotFound = new QTextEdit(this);
    EditNotFound->setObjectName(QStringLiteral("EditNotFound"));
    EditNotFound->setAcceptRichText(false);
    EditNotFound->setReadOnly(true);
    EditNotFound->setFocusPolicy(Qt::StrongFocus);
    EditNotFound->setTextInteractionFlags(Qt::TextEditorInteraction);
    // Needed a second time: the interaction flags set above include Qt::TextEditable, which makes
    // the edit writable again. From here on eventFilter switches it with the focus.
    EditNotFound->setReadOnly(true);
    EditNotFound->setMinimumSize(397, 111);
    EditNotFound->installEventFilter(this);
    // A child of the edit and in no layout, so it lies over the text area.
    LabelTextInfo = new QLabel(EditNotFound);
    LabelTextInfo->setObjectName(QStringLiteral("LabelTextInfo"));
    LabelTextInfo->setAlignment(Qt::AlignRight);
    LabelTextInfo->setStyleSheet(QStringLiteral("color: silver; font-style: italic"));
    LabelTextInfo->hide();
    LabelSimilarTexts = new QLabel(this);
    LabelSimilarTexts->setObjectName(QStringLiteral("LabelSimilarTexts"));
    ListboxSuggestions = new TSuggestionList(this);
    ListboxSuggestions->setObjectName(QStringLiteral("ListboxSuggestions"));
    ListboxSuggestions->setItemDelegate(new TDelegate(this));
    ListboxSuggestions->setUniformItemSizes(false);
    // Long rows are wrapped by the delegate to the list's width, so there is nothing to scroll
    // sideways.
    ListboxSuggestions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ChkAddToDictionary = new QCheckBox(this);
    ChkAddToDictionary->setObjectName(QStringLiteral("ChkAddToDictionary"));
    // Ticked from the start, but shown only once the text has been edited (see UpdateEnabled).
    ChkAddToDictionary->setChecked(true);
    ChkAddToDictionary->hide();

    BtnIgnore = Button(this, "BtnIgnore");
    BtnUndoEditing = Button(this, "BtnUndoEditing");
    BtnUndoEditing->hide();
    BtnIgnoreAll = Button(this, "BtnIgnoreAll");
    BtnAddToDictionary = Button(this, "BtnAddToDictionary");
    BtnChange = Button(this, "BtnChange");
    BtnChange->setEnabled(false);
    BtnChangeAll = Button(this, "BtnChangeAll");
    BtnChangeAll->setEnabled(false);
    BtnDoCorrectDictionary = Button(this, "BtnDoCorrectDictionary");
    BtnDoCorrectDictionary->setText(QStringLiteral("Correct dictionary"));
    BtnDoCorrectDictionary->hide();
    BtnDoCorrectDictionary->setEnabled(false);
    BtnIgnoreCheck = Button(this, "BtnIgnoreCheck");
    BtnCancel = Button(this, "BtnCancel");

    auto* Left = new QVBoxLayout;
    Left->addWidget(LabelTheText);
    Left->addWidget(EditNotFound);
    Left->addWidget(LabelSimilarTexts);
    Left->addWidget(ListboxSuggestions, 1);
    Left->addWidget(ChkAddToDictionary);
    auto* Right = new QVBoxLayout;
    for (QPushButton* B : {BtnIgnore, BtnUndoEditing, BtnIgnoreAll, BtnAddToDictionary})
        Right->addWidget(B);
    Right->addStretch(1);
    for (QPushButton* B : {BtnChange, BtnChangeAll, BtnDoCorrectDictionary})
        Right->addWidget(B);
    auto* Top = new QHBoxLayout;
    Top->addLayout(Left, 1);
    Top->addLayout(Right);
    auto* Bottom = new QHBoxLayout;
    Bottom->addStretch(1);
    Bottom->addWidget(BtnIgnoreCheck);
    Bottom->addWidget(BtnCancel);
    auto* Main = new QVBoxLayout(this);
    Main->addLayout(Top, 1);
    Main->addLayout(Bottom);

    // The buttons that end the dialog, each with the action it reports. BtnUndoEditing is
    // connected separately, because it leaves the dialog open.
    const std::pair<QPushButton*, TSuggestionAction> Answers[] = {
        {BtnChange, TSuggestionAction::saChange},
        {BtnChangeAll, TSuggestionAction::saChangeAll},
        {BtnIgnore, TSuggestionAction::saIgnoreOnce},
        {BtnIgnoreAll, TSuggestionAction::saIgnoreAll},
        {BtnAddToDictionary, TSuggestionAction::saAddToDictionary},
        {BtnDoCorrectDictionary, TSuggestionAction::saDoCorrectDictionary},
        {BtnIgnoreCheck, TSuggestionAction::saIgnoreAlways},
        {BtnCancel, TSuggestionAction::saCancel}};
    for (const auto& [Btn, Action] : Answers)
        connect(Btn, &QPushButton::clicked, this, [this, Action = Action] { Answer(Action); });
    connect(BtnUndoEditing, &QPushButton::clicked, this, [this] { UndoEditing(); });
    connect(EditNotFound, &QTextEdit::textChanged, this, [this] { EditChanged(); });
    // Another suggestion means another difference, so the marks are renewed when the user moves
    // the selection. The code's own selection changes are skipped and followed by an explicit
    // refresh where one is needed.
    connect(ListboxSuggestions, &QListWidget::currentRowChanged, this, [this] {
        if (!FIsInitializing)
            DoMark(EditNotFound, false);
    });
    LoadRessourceStrings();
}

TFormSimilarTexts::~TFormSimilarTexts() = default;

void TFormSimilarTexts::LoadRessourceStrings()
{
    BtnIgnore->setText(GetToolString(14));
    BtnIgnoreAll->setText(GetToolString(SkipAllText));
    BtnUndoEditing->setText(GetToolString(45224));
    BtnAddToDictionary->setText(GetToolString(45121));
    ChkAddToDictionary->setText(GetToolString(45121));
    BtnChange->setText(GetToolString(42));
    BtnChangeAll->setText(GetToolString(43));
    BtnCancel->setText(GetToolString(2));
    // SDictionary and SChangeToX are kept as members for texts put together later; SetSuggestions
    // puts a row's note in place of the "%s" in SChangeToX.
    SDictionary = GetToolString(45122) + QStringLiteral(": ");
    SChangeToX = GetToolString(45190);
    // One string carries both parts, the button's caption and its tooltip.
    const String IgnoreCheck = GetToolString(45216);
    BtnIgnoreCheck->setText(GetBarPart(IgnoreCheck, false));
    BtnIgnoreCheck->setToolTip(GetBarPart(IgnoreCheck, true));
    BtnIgnoreAll->setToolTip(
        QStringLiteral("Ignore all texts in the project. Leave these texts blank"));
    BtnAddToDictionary->setToolTip(QStringLiteral("Add the text to the dictionary"));
    BtnIgnore->setToolTip(
        QStringLiteral("Ignore this text. Leave translation for this text blank"));
    BtnChange->setToolTip(QStringLiteral("Change the text in the project"));
}

void TFormSimilarTexts::SetOptions(TSimilarTextsDlgOptions AOptions)
{
    FOptions = AOptions;
    UpdateEnabled();
}

void TFormSimilarTexts::SetMultiple(bool AMultiple)
{
    FMultiple = AMultiple;
    UpdateEnabled();
}

// Derives the buttons' and the list's state from FOptions, FMultiple, FTextWasEdited and the
// current row, so the methods that change one of these call it afterwards. While the text is
// edited, the ignore and add buttons give way to undo and the check box, and of the two change
// buttons only BtnChange can stay enabled, as long as soDisableChange is not set.
void TFormSimilarTexts::UpdateEnabled()
{
    const bool Edited = FTextWasEdited;
    const bool Disabled = FOptions & soDisableChange;
    BtnChange->setEnabled(!Disabled);
    BtnChangeAll->setVisible(!(FOptions & soHideChangeAll));
    BtnChangeAll->setEnabled(!Disabled && !Edited);
    BtnIgnore->setVisible(FMultiple && !(FOptions & soHideIgnore) && !Edited);
    BtnIgnoreAll->setVisible(FMultiple && !(FOptions & soHideIgnoreAll) && !Edited);
    BtnAddToDictionary->setEnabled(true);
    BtnAddToDictionary->setVisible(!Edited);
    BtnUndoEditing->setVisible(Edited);
    ChkAddToDictionary->setVisible(Edited);
    BtnDoCorrectDictionary->setVisible(FOptions & soShowDoCorrectDictionary);
    BtnDoCorrectDictionary->setEnabled(ListboxSuggestions->currentRow() >= 0);
    BtnIgnoreCheck->setVisible(FOptions & soEnableSkipAlways);
    BtnIgnoreCheck->setEnabled(!Edited);
    LabelSimilarTexts->setVisible(!Edited);
    ListboxSuggestions->setEnabled(!Edited);
    FChangeDisabled = Disabled;
}

void TFormSimilarTexts::DoMark(QTextEdit* AEdit, bool)
{
    // Applying formats makes the edit emit textChanged, which EditChanged must not take for
    // typing. The old value is put back rather than false, because RefreshDisplay calls this with
    // its own guard still set.
    const bool Initializing = std::exchange(FIsInitializing, true);
    // Old marks go first, since new ones are merged in and a former red part would remain.
    ClearMarks(AEdit->document());
    if (const QListWidgetItem* Item = ListboxSuggestions->currentItem())
        MarkTextDifference(AEdit, Item->text());
    // Last, so that a placeholder inside the red part ends up grey.
    MarkVariables(AEdit, false);
    FIsInitializing = Initializing;
}

// Fills the edit from FNotFoundValueChanged. With focus it holds the bare text, because
// EditChanged reads the whole content back and a hint in it would become part of the user's text.
// Without focus the hint is appended, unless the text was edited, and the marks are drawn.
void TFormSimilarTexts::RefreshDisplay(bool AFocused)
{
    const bool Initializing = std::exchange(FIsInitializing, true);
    if (AFocused) {
        EditNotFound->setPlainText(FNotFoundValueChanged);
        ClearMarks(EditNotFound->document());
        // setPlainText leaves the cursor at the start; typing should go on at the end.
        QTextCursor Cursor = EditNotFound->textCursor();
        Cursor.movePosition(QTextCursor::End);
        EditNotFound->setTextCursor(Cursor);
    } else {
        EditNotFound->setPlainText(FNotFoundValueChanged +
                                   (FTextWasEdited ? String() : FNotFoundValueHint));
        DoMark(EditNotFound, false);
    }
    FIsInitializing = Initializing;
}

void TFormSimilarTexts::SetText(const String& AValue)
{
    // The first part is the text itself, the second a hint that is only displayed.
    const String Value = GetBarPart(AValue, false), Hint = GetBarPart(AValue, true);
    // Setting a text drops an edit in progress. The fields are all renewed before RefreshDisplay
    // and UpdateEnabled, which read them.
    FNotFoundValue = FNotFoundValueChanged = Value;
    FTextWasEdited = false;
    FNotFoundValueHint.clear();
    // A hint "Menu" is shown as 13 blanks and ("Menu") behind the text; a blank one adds nothing.
    if (!Hint.trimmed().isEmpty())
        FNotFoundValueHint =
            String(13, u' ') + QStringLiteral("(\"") + Hint + QStringLiteral("\")");
    RefreshDisplay(EditNotFound->hasFocus());
    UpdateEnabled();
}

void TFormSimilarTexts::SetSuggestions(const TSuggestionEntries& AEntries)
{
    // Clearing and filling the list moves its current row, which would otherwise renew the marks
    // in the middle of the rebuild.
    const bool Initializing = std::exchange(FIsInitializing, true);
    ListboxSuggestions->clear();
    for (const auto& [Line, Text] : AEntries) {
        // The blanks are replaced before the note is added, so those at the text's end show as
        // bullets and do not merge with the 12 blanks in front of the note.
        String Shown = ShowEdgeBlanks(GetBarPart(Line, false));
        const String Note = GetBarPart(Line, true);
        if (!Note.trimmed().isEmpty())
            Shown += String(12, u' ') + QLatin1Char('(') +
                     String(SChangeToX).replace(QLatin1String("%s"), u'"' + Note + u'"') +
                     QLatin1Char(')');
        // Giving the list as parent appends the item and makes the list its owner.
        auto* Item = new QListWidgetItem(Shown, ListboxSuggestions);
        // Only the pointer is stored and the list does not own the entry, so it must stay valid
        // for as long as SuggestionAt's result is used.
        Item->setData(TextRole, QVariant::fromValue(static_cast<void*>(Text)));
    }
    if (ListboxSuggestions->count() > 0)
        ListboxSuggestions->setCurrentRow(0);
    FIsInitializing = Initializing;
    UpdateEnabled();
    // The handler was held off above, so the marks for the first row are set here. An edit with
    // focus stays unmarked.
    if (!EditNotFound->hasFocus())
        DoMark(EditNotFound, false);
}

TDicText* TFormSimilarTexts::SuggestionAt(int ARow) const
{
    // item() returns null for a row out of range, so -1, meaning no selection, gives nullptr.
    const QListWidgetItem* Item = ListboxSuggestions->item(ARow);
    return Item ? static_cast<TDicText*>(Item->data(TextRole).value<void*>()) : nullptr;
}

void TFormSimilarTexts::SetTextInfo(const String& AText)
{
    LabelTextInfo->setText(AText);
}

String TFormSimilarTexts::TextInfo() const
{
    return LabelTextInfo->text();
}

void TFormSimilarTexts::EditChanged()
{
    // Only typing gets through: not the code's own changes, nor changes while the edit is
    // read-only or the dialog is not on screen.
    if (FIsInitializing || EditNotFound->isReadOnly() || !isVisible())
        return;
    FNotFoundValueChanged = EditNotFound->toPlainText();
    // Entered once per edit, at the first difference. Typing the old text again does not leave the
    // edited state; UndoEditing or SetText does.
    if (!FTextWasEdited && FNotFoundValueChanged != FNotFoundValue) {
        FTextWasEdited = true;
        // Has to be read before the selection is cleared below; UndoEditing restores it. With row
        // 2 selected, the list goes to -1 during the edit and back to 2 on undo.
        FRowBeforeEdit = ListboxSuggestions->currentRow();
        const bool Initializing = std::exchange(FIsInitializing, true);
        ListboxSuggestions->setCurrentRow(-1);
        FIsInitializing = Initializing;
        UpdateEnabled();
    }
    // The list's items have not changed, but the delegate paints the edited text in the first row,
    // so each keystroke needs a repaint.
    ListboxSuggestions->viewport()->update();
}

void TFormSimilarTexts::UndoEditing()
{
    // The text, the edited flag and the row are restored before RefreshDisplay, which chooses the
    // hint by the flag and marks the difference from the current row.
    FNotFoundValueChanged = FNotFoundValue;
    FTextWasEdited = false;
    const bool Initializing = std::exchange(FIsInitializing, true);
    ListboxSuggestions->setCurrentRow(FRowBeforeEdit);
    FIsInitializing = Initializing;
    RefreshDisplay(EditNotFound->hasFocus());
    UpdateEnabled();
    ListboxSuggestions->viewport()->update();
}

// Sees the edit's events before the edit does. Gaining focus makes it writable and shows the bare
// text; losing it brings back the read-only display with its marks.
bool TFormSimilarTexts::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == EditNotFound) {
        switch (AEvent->type()) {
        case QEvent::FocusIn:
            EditNotFound->setReadOnly(false);
            RefreshDisplay(true);
            break;
        case QEvent::FocusOut:
            EditNotFound->setReadOnly(true);
            RefreshDisplay(false);
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape && FTextWasEdited) {
                UndoEditing();
                // Swallows this Escape, so the first one undoes the edit and the dialog stays
                // open. With nothing edited the key takes its usual way and can close the dialog.
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(AObject, AEvent);
}

void TFormSimilarTexts::Answer(TSuggestionAction AAction)
{
    // Stored before done(), which turns a missing answer into saCancel. The dialog code only tells
    // cancel from the rest; the action itself is in FDlgResult.
    FDlgResult = AAction;
    done(AAction == TSuggestionAction::saCancel ? Rejected : Accepted);
}

void TFormSimilarTexts::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    if (OnShow)
        OnShow();
}

void TFormSimilarTexts::done(int AModalResult)
{
    // The close box and Escape end it without an answer.
    if (FDlgResult == TSuggestionAction::saNone)
        FDlgResult = TSuggestionAction::saCancel;
    QDialog::done(AModalResult);
}

int TFormSimilarTexts::ShowFloatingAndWait()
{
    return ShowFloatingModal(this);
}

// ---------------------------------------------------------------------------------------------

TSimilarTextsDlg::TSimilarTextsDlg(QWidget*, bool AMultible)
    : FDlg(std::make_unique<TFormSimilarTexts>())
{
    // A handler already set on the form is kept and called first by FormShown.
    FDlgOnShow = std::move(FDlg->OnShow);
    FDlg->OnShow = [this] { FormShown(); };
    FDlg->SetMultiple(AMultible);
}

TSimilarTextsDlg::~TSimilarTextsDlg() = default;

void TSimilarTextsDlg::SetCaption(const String& ACaption)
{
    if (FDlg->windowTitle() != ACaption)
        FDlg->setWindowTitle(ACaption);
}

bool TSimilarTextsDlg::DoAddChangedTextToDictionary() const
{
    // The box keeps its tick while hidden, so this can be true for an unedited text too; it says
    // something only together with an edit.
    return FDlg->ChkAddToDictionary->isChecked();
}

int TSimilarTextsDlg::SelectedSuggestion() const
{
    // An edited text answers -1, as the user's own wording then counts and not a suggestion. -1
    // also means that no row is selected.
    return FDlg->TextWasEdited() ? -1 : FDlg->ListboxSuggestions->currentRow();
}

TDicText* TSimilarTextsDlg::SelectedDicText() const
{
    const int Row = SelectedSuggestion();
    return Row < 0 ? nullptr : FDlg->SuggestionAt(Row);
}

void TSimilarTextsDlg::SetDefaultDlgResult(TSuggestionAction AResult)
{
    // Only the actions with a button that FormShown can make the default are accepted, and saNone
    // for no default. Others throw and leave the former value.
    switch (AResult) {
    case TSuggestionAction::saNone:
    case TSuggestionAction::saChange:
    case TSuggestionAction::saIgnoreOnce:
    case TSuggestionAction::saAddToDictionary:
        FDefaultDlgResult = AResult;
        return;
    default:
        throw Exception(QStringLiteral("not implementet"));
    }
}

void TSimilarTextsDlg::FormShown()
{
    if (FDlgOnShow)
        FDlgOnShow();
    // Clears the default from every button first, so that one left from an earlier showing does
    // not remain beside the new one.
    for (QPushButton* Btn : FDlg->findChildren<QPushButton*>())
        Btn->setDefault(false);
    QPushButton* Default = nullptr;
    switch (FDefaultDlgResult) {
    case TSuggestionAction::saChange:
        Default = FDlg->BtnChange;
        break;
    case TSuggestionAction::saIgnoreOnce:
        Default = FDlg->BtnIgnore;
        break;
    case TSuggestionAction::saAddToDictionary:
        Default = FDlg->BtnAddToDictionary;
        break;
    default:
        break;
    }
    if (Default) {
        Default->setDefault(true);
        // The button may be hidden or disabled, such as BtnIgnore when the dialog is not for
        // multiple texts; then the focus stays where it is.
        if (Default->isVisible() && Default->isEnabled())
            Default->setFocus();
    }
}

bool TSimilarTextsDlg::Run(bool AFloating)
{
    // done() always leaves an answer, but a dialog can end without it, as when the application
    // quits during ShowFloatingModal. Such an end counts as cancel.
    if (ShowPlaced(FDlg.get(), QStringLiteral("SuggestionDlg"), AFloating) == QDialog::Rejected &&
        DlgResult() == TSuggestionAction::saNone)
        SetDlgResult(TSuggestionAction::saCancel);
    // True for each answer other than cancel, ignoring included; the caller reads DlgResult to
    // learn which.
    return DlgResult() != TSuggestionAction::saCancel;
}

bool TSimilarTextsDlg::Execute()
{
    return Run(false);
}

bool TSimilarTextsDlg::ExecuteFloating()
{
    return Run(true);
}

// Takes string numbers: the first for the window title, where a fixed second string follows after
// ": ", the other for the label above the text.
void TSimilarTextsDlg::SetCaptions(Word ATitle, Word ATheText)
{
    SetCaption(GetToolString(ATitle) + QStringLiteral(": ") + GetToolString(45217));
    FDlg->LabelTheText->setText(GetToolString(ATheText) + QLatin1Char(':'));
    FDlg->LabelSimilarTexts->setText(GetToolString(45124) + QLatin1Char(':'));
}

// ---------------------------------------------------------------------------------------------

TAddTextToDictionaryDlg::TAddTextToDictionaryDlg(QWidget* AOwner, bool AMultible)
    : TSimilarTextsDlg(AOwner, AMultible)
{
    // Named with its class, so this version runs even if a derived class has its own; such a class
    // has to set its captions in its own constructor.
    TAddTextToDictionaryDlg::SetDialogCaptions();
}

void TAddTextToDictionaryDlg::SetDialogCaptions()
{
    SetCaptions(45022, 45123);
}

TTranslateTextDlg::TTranslateTextDlg(QWidget* AOwner, bool AMultible)
    : TSimilarTextsDlg(AOwner, AMultible)
{
    TTranslateTextDlg::SetDialogCaptions();
}

void TTranslateTextDlg::SetDialogCaptions()
{
    SetCaptions(45051, 45125);
}

} // namespace translation
