#include "uikit/MrlEdit.h"

#include "foundation/LogMessages.h"
#include "uikit/EditMenus.h"
#include "uikit/MarkedControls.h"
#include "uikit/core/Completion.h"
#include "uikit/core/Dialogs.h"
#include "uikit/core/History.h"
#include "uikit/core/MessageLayout.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Shared by all boxes: a key was typed since the last completion was taken or dismissed, and the
// space of Ctrl+Space is not to reach the text.
bool GTyped = false;
bool GSwallowNext = false;

String Sanitized(const String& AText, bool ALinebreaks, bool AControls)
{
    String Result = AText;
    for (QChar& c : Result) {
        const bool Break = c == u'\r' || c == u'\n';
        if ((!ALinebreaks && Break) || (!AControls && c.category() == QChar::Other_Control))
            c = u' ';
    }
    return Result;
}

using TEditStep = TMrlEdit::TEditStep;

TEditStep DiffTexts(const String& AOld, const String& ANew)
{
    int Prefix = 0;
    const int Shorter = int(std::min(AOld.size(), ANew.size()));
    while (Prefix < Shorter && AOld[Prefix] == ANew[Prefix])
        ++Prefix;
    int Suffix = 0;
    while (Suffix < Shorter - Prefix &&
           AOld[AOld.size() - 1 - Suffix] == ANew[ANew.size() - 1 - Suffix])
        ++Suffix;
    return {Prefix, int(AOld.size()) - Prefix - Suffix, int(ANew.size()) - Prefix - Suffix};
}

} // namespace

TMrlEdit::TMrlEdit(QWidget* AOwner) : QLineEdit(AOwner)
{
    GTyped = false;
    connect(this, &QLineEdit::textChanged, this, &TMrlEdit::TextEdited);
}

TMrlEdit::~TMrlEdit()
{
    if (FDocForm) {
        FDocForm->hide();
        delete FDocForm;
    }
}

String TMrlEdit::Text() const
{
    if (FBehaviour == bhHiLow)
        return EncodeMarkedText({QLineEdit::text(), FCharModeText}, FUpLine, FUnderLine);
    return QLineEdit::text();
}

void TMrlEdit::SetText(const String& AValue)
{
    if (FBehaviour == bhHiLow) {
        const TMarkedText M = DecodeMarkedText(AValue, FUpLine, FUnderLine);
        SetVisible(M.Visible, M.Modes);
    } else {
        SetVisible(AValue, String(AValue.size(), u'#'));
    }
}

void TMrlEdit::SetVisible(const String& AVisible, const String& AModes)
{
    FSetting = true;
    QLineEdit::setText(AVisible);
    FSetting = false;
    FCharModeText = AModes;
    FLastVisible = QLineEdit::text();
    if (FCharModeText.size() != FLastVisible.size())
        FCharModeText = String(FLastVisible.size(), u'#');
    update();
}

void TMrlEdit::TextEdited(const String& AText)
{
    if (FSetting)
        return;
    const String Clean = Sanitized(AText, AllowLinebreaks, AllowControlCharacters);
    if (Clean != AText) {
        const int Cursor = cursorPosition();
        FSetting = true;
        QLineEdit::setText(Clean);
        setCursorPosition(Cursor);
        FSetting = false;
    }
    const String Now = QLineEdit::text();
    const TEditStep Step = FSnapValid ? StepFromSelection(int(FLastVisible.size()), int(Now.size()))
                                      : DiffTexts(FLastVisible, Now);
    const int After = Step.Start + Step.Removed;
    // New characters take the mode of the character after them.
    const QChar Mode = After < FCharModeText.size() ? FCharModeText[After] : QChar(u'#');
    FCharModeText =
        FCharModeText.left(Step.Start) + String(Step.Inserted, Mode) + FCharModeText.mid(After);
    FLastVisible = Now;
    if (FCharModeText.size() != Now.size())
        FCharModeText = String(Now.size(), u'#');
    update();
    if (CompletionActive() && GTyped)
        UpdateDropDown(false);
}

TMrlEdit::TEditStep TMrlEdit::StepFromSelection(int AOldLength, int ANewLength) const
{
    TEditStep Step;
    Step.Start = FSnapStart;
    if (FSnapLength > 0) {
        Step.Removed = FSnapLength;
        Step.Inserted = ANewLength - (AOldLength - FSnapLength);
    } else if (ANewLength >= AOldLength) {
        Step.Inserted = ANewLength - AOldLength;
    } else {
        // Backspace takes what lies before the caret, Delete what follows it.
        Step.Start = std::min(FSnapStart, cursorPosition());
        Step.Removed = AOldLength - ANewLength;
    }
    if (Step.Start < 0 || Step.Inserted < 0 || Step.Start + Step.Removed > AOldLength)
        return DiffTexts(FLastVisible, QLineEdit::text());
    return Step;
}

void TMrlEdit::TakeSnapshot(bool AValid)
{
    FSnapValid = AValid;
    FSnapStart = hasSelectedText() ? selectionStart() : cursorPosition();
    FSnapLength = int(selectedText().size());
}

void TMrlEdit::CopyMarked()
{
    if (!hasSelectedText())
        return;
    const bool Whole = selectionStart() == 0 && selectedText().size() == QLineEdit::text().size();
    if (QClipboard* Clipboard = QGuiApplication::clipboard())
        Clipboard->setText(Whole ? Text() : selectedText());
}

void TMrlEdit::CutMarked()
{
    if (isReadOnly() || !hasSelectedText())
        return;
    CopyMarked();
    TakeSnapshot(true);
    del();
    TakeSnapshot(false);
}

void TMrlEdit::PasteMarked()
{
    if (isReadOnly())
        return;
    TakeSnapshot(true);
    QLineEdit::paste();
    TakeSnapshot(false);
    if (FBehaviour != bhHiLow)
        return;
    // The pasted markers become marks; the marks the text had are lost.
    const int Cursor = cursorPosition();
    const String Visible = QLineEdit::text();
    int MarkersBefore = 0;
    for (int i = 0; i < Cursor && i < Visible.size(); ++i)
        if ((!FUpLine.isNull() && Visible[i] == FUpLine) ||
            (!FUnderLine.isNull() && Visible[i] == FUnderLine))
            ++MarkersBefore;
    const TMarkedText M = DecodeMarkedText(Visible, FUpLine, FUnderLine);
    SetVisible(M.Visible, M.Modes);
    setCursorPosition(Cursor - MarkersBefore);
}

void TMrlEdit::UndoMarked()
{
    QLineEdit::undo();
    FCharModeText = String(QLineEdit::text().size(), u'#');
    update();
}

void TMrlEdit::ToggleUpLine()
{
    if (FUpLine.isNull() || !hasSelectedText())
        return;
    ToggleModes(FCharModeText, selectionStart(), int(selectedText().size()), true);
    update();
}

void TMrlEdit::ToggleUnderLine()
{
    if (FUnderLine.isNull() || !hasSelectedText())
        return;
    ToggleModes(FCharModeText, selectionStart(), int(selectedText().size()), false);
    update();
}

void TMrlEdit::InsertSymbol()
{
    const int SelStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int SelLength = int(selectedText().size());
    const QChar Char = AskForSymbolChar();
    setSelection(SelStart, SelLength);
    if (Char.isNull())
        return;
    TakeSnapshot(true);
    insert(String(Char));
    TakeSnapshot(false);
    setFocus();
}

bool TMrlEdit::CompletionActive() const
{
    return FAutoCom || (FForceAutoCom && FIntShowAutoCom);
}

void TMrlEdit::SetAutoCom(bool AValue)
{
    if (AValue == FAutoCom)
        return;
    FAutoCom = AValue;
    if (!AValue) {
        HideDropDown();
        FIntShowAutoCom = false;
    }
    if (CompletionActive() || FForceAutoCom) {
        if (FAutoComDebug)
            ShowPlainMessage(QStringLiteral("AutoCom = TRUE\n\rWorkPath = "));
        if (HashActive())
            MakeDropDownReady();
        else
            FAutoCom = false;
    }
}

void TMrlEdit::SetForceAutoCom(bool AValue)
{
    if (AValue == FForceAutoCom)
        return;
    FForceAutoCom = AValue;
    if (AValue) {
        if (HashActive())
            MakeDropDownReady();
        else
            FForceAutoCom = false;
    }
}

void TMrlEdit::AddAutoComText()
{
    if (CompletionActive())
        HashAddTextCase(QLineEdit::text());
}

void TMrlEdit::MakeDropDownReady()
{
    if (!FDocForm) {
        FDocForm =
            new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                     Qt::WindowDoesNotAcceptFocus);
        FDocForm->setAttribute(Qt::WA_ShowWithoutActivating);
        FAutoComListbox = new QListWidget(FDocForm);
        FAutoComListbox->setFocusPolicy(Qt::NoFocus);
        FAutoComListbox->setFont(font());
        FAutoComListbox->setUniformItemSizes(true);
        FAutoComListbox->hide();
        connect(FAutoComListbox, &QListWidget::itemDoubleClicked, this, &TMrlEdit::TakeCandidate);
        FTimer = new QTimer(this);
        FTimer->setInterval(10);
        connect(FTimer, &QTimer::timeout, this, &TMrlEdit::PlaceDropDown);
    }
    PlaceDropDown();
}

void TMrlEdit::PlaceDropDown()
{
    if (FDocForm)
        FDocForm->move(mapToGlobal(QPoint(0, height() + 1)));
}

void TMrlEdit::HideDropDown()
{
    FListActive = false;
    if (!FDocForm)
        return;
    FAutoComListbox->hide();
    FTimer->stop();
    FDocForm->hide();
    FAutoComListbox->clear();
}

bool TMrlEdit::DropDownShown() const
{
    return FDocForm && FDocForm->isVisible();
}

int TMrlEdit::DropDownRows() const
{
    return DropDownShown() ? FRows : 0;
}

bool TMrlEdit::UpdateDropDown(bool ASimilar)
{
    HideDropDown();
    const QStringList Candidates =
        CompletionCandidates(QLineEdit::text(), FUpLine, FUnderLine, ASimilar);
    if (Candidates.isEmpty())
        return false;
    MakeDropDownReady();
    FAutoComListbox->addItems(Candidates);
    const QFontMetrics Metrics(FAutoComListbox->font());
    QSize Size;
    if (Candidates.size() == 1) {
        FRows = 1;
        Size = {Metrics.horizontalAdvance(Candidates[0]) + 25, Metrics.height() + 10};
    } else {
        const String Longest =
            *std::max_element(Candidates.begin(), Candidates.end(),
                              [](const String& A, const String& B) { return A.size() < B.size(); });
        const int ItemHeight = std::max(1, FAutoComListbox->sizeHintForRow(0));
        const int Top = mapToGlobal(QPoint(0, height() + 1)).y();
        const QScreen* Screen = screen();
        const int Bottom = Screen ? Screen->geometry().bottom() : Top + 10000;
        FRows = CompletionRows(int(Candidates.size()), FDropDownCount, Top, Bottom, ItemHeight);
        Size = {Metrics.horizontalAdvance(Longest) + 25, FRows * ItemHeight + 5};
    }
    FAutoComListbox->resize(Size);
    FAutoComListbox->show();
    FDocForm->resize(Size);
    PlaceDropDown();
    FDocForm->show();
    FTimer->start();
    setFocus();
    return true;
}

void TMrlEdit::TakeCandidate()
{
    if (!FAutoComListbox || !DropDownShown())
        return;
    const QListWidgetItem* Item = FAutoComListbox->currentItem();
    if (!Item || !Item->isSelected())
        return;
    const String Candidate = Item->text();
    SetVisible(Candidate, String(Candidate.size(), u'#'));
    setCursorPosition(int(Candidate.size()));
    setFocus();
    GTyped = false;
    HideDropDown();
    FIntShowAutoCom = false;
}

bool TMrlEdit::HandleCompletionKey(QKeyEvent* AEvent)
{
    const bool CtrlSpace =
        AEvent->key() == Qt::Key_Space && AEvent->modifiers() == Qt::ControlModifier;
    if (CtrlSpace && (CompletionActive() || FForceAutoCom)) {
        // The space of the key must not reach the text: the event ends here.
        GSwallowNext = false;
        if (DropDownShown()) {
            HideDropDown();
            GTyped = false;
            FIntShowAutoCom = false;
        } else {
            GTyped = true;
            FIntShowAutoCom = true;
            if (!UpdateDropDown(false))
                UpdateDropDown(true);
        }
        return true;
    }
    if (!DropDownShown() || !(CompletionActive() || FForceAutoCom))
        return false;
    QListWidget* List = FAutoComListbox;
    if (!FListActive) {
        if (AEvent->key() != Qt::Key_Down)
            return false;
        List->setCurrentRow(0);
        FListActive = true;
        return true;
    }
    switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        TakeCandidate();
        return true;
    case Qt::Key_Escape:
        FListActive = false; // back to the box; the drop-down stays
        return true;
    case Qt::Key_Up:
        if (List->currentRow() <= 0) {
            List->clearSelection();
            List->setCurrentRow(-1);
            FListActive = false;
        } else {
            List->setCurrentRow(List->currentRow() - 1);
        }
        return true;
    case Qt::Key_Down:
        if (List->currentRow() + 1 < List->count())
            List->setCurrentRow(List->currentRow() + 1);
        return true;
    case Qt::Key_Delete:
        if (const QListWidgetItem* Item = List->currentItem(); Item && Item->isSelected()) {
            HashDeleteText(Item->text());
            if (GTyped)
                UpdateDropDown(false);
        }
        return true;
    default:
        FListActive = false; // any other key goes back to the box
        return false;
    }
}

void TMrlEdit::keyPressEvent(QKeyEvent* AEvent)
{
    if (APopUp && !APopUp->InsertDlgShortcut().isEmpty() &&
        QKeySequence(AEvent->keyCombination()) == APopUp->InsertDlgShortcut()) {
        InsertSymbol();
        return;
    }
    const bool HasText = !QLineEdit::text().isEmpty();
    if (HasText) {
        GTyped = true;
        if (HandleCompletionKey(AEvent))
            return;
    }
    const String Typed = AEvent->text();
    if (!Typed.isEmpty() && Typed[0] >= u' ' && CompletionActive()) {
        if (GSwallowNext) {
            GSwallowNext = false;
            return;
        }
        GTyped = true;
    }
    if (AEvent->matches(QKeySequence::Copy))
        CopyMarked();
    else if (AEvent->matches(QKeySequence::Cut))
        CutMarked();
    else if (AEvent->matches(QKeySequence::Paste))
        PasteMarked();
    else if (AEvent->matches(QKeySequence::Undo))
        UndoMarked();
    else {
        TakeSnapshot(true);
        QLineEdit::keyPressEvent(AEvent);
        TakeSnapshot(false);
    }
}

void TMrlEdit::paintEvent(QPaintEvent* AEvent)
{
    QLineEdit::paintEvent(AEvent);
    if (FBehaviour != bhHiLow ||
        !FCharModeText.contains(QRegularExpression(QStringLiteral("[+*-]"))))
        return;
    const String Visible = QLineEdit::text();
    const QFontMetrics Metrics = fontMetrics();
    // Where the text starts, scrolled or not: the caret's place less the text before it.
    const QRect Caret = cursorRect();
    const int Origin =
        Caret.center().x() - Metrics.horizontalAdvance(Visible.left(cursorPosition()));
    const int OverY = Caret.top() - 1;
    const int UnderY = Caret.bottom() + 1;
    const int SelStart = hasSelectedText() ? selectionStart() : -1;
    const int SelEnd = SelStart + int(selectedText().size());
    QPainter Painter(this);
    const auto DrawRuns = [&](bool AOver, int AY) {
        for (const TMarkRun& Run : MarkRuns(FCharModeText, AOver)) {
            const bool Selected =
                SelStart >= 0 && Run.Start < SelEnd && SelStart < Run.Start + Run.Length;
            Painter.setPen(Selected ? Qt::red : Qt::black);
            const int X = Origin + Metrics.horizontalAdvance(Visible.left(Run.Start));
            const int W = Metrics.horizontalAdvance(Visible.mid(Run.Start, Run.Length));
            Painter.drawLine(X, AY, X + W - 1, AY);
        }
    };
    DrawRuns(true, OverY);
    DrawRuns(false, UnderY);
}

void TMrlEdit::PrepareMenu(TKvnPopUp* M)
{
    const bool Selected = hasSelectedText();
    const bool Marks = FBehaviour == bhHiLow;
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    const std::vector<std::pair<QAction*, std::function<void()>>> Bindings = {
        {M->fMenuItemUndo, [this] { UndoMarked(); }},
        {M->fMenuItemCut, [this] { CutMarked(); }},
        {M->fMenuItemCopy, [this] { CopyMarked(); }},
        {M->fMenuItemPaste, [this] { PasteMarked(); }},
        {M->fMenuItemDelete, [this] { del(); }},
        {M->fMenuItemSelectAll, [this] { selectAll(); }},
        {M->fMenuItemUpLine, [this] { ToggleUpLine(); }},
        {M->fMenuItemUnderLine, [this] { ToggleUnderLine(); }},
        {M->fMenuItemInsertChar, [this] { InsertSymbol(); }},
        {M->FMenuItemLinkText,
         [this] {
             if (OnLinkText)
                 OnLinkText();
         }},
    };
    for (const auto& [Action, Handler] : Bindings) {
        Action->disconnect();
        connect(Action, &QAction::triggered, this, Handler);
    }
    M->fMenuItemUndo->setEnabled(isUndoAvailable());
    for (QAction* A : {M->fMenuItemCut, M->fMenuItemCopy, M->fMenuItemDelete})
        A->setEnabled(Selected);
    M->fMenuItemPaste->setEnabled(Clipboard && !Clipboard->text().isEmpty());
    M->fMenuItemSelectAll->setEnabled(!QLineEdit::text().isEmpty());
    M->fMenuItemUpLine->setVisible(Marks && !FUpLine.isNull());
    M->fMenuItemUnderLine->setVisible(Marks && !FUnderLine.isNull());
    M->fMenuItem2->setVisible(M->fMenuItemUpLine->isVisible() ||
                              M->fMenuItemUnderLine->isVisible());
    M->fMenuItemUpLine->setEnabled(Selected);
    M->fMenuItemUnderLine->setEnabled(Selected);
    M->fMenuItemInsertChar->setEnabled(M->fEnabledInsertChar);
    M->fMenuItemInsertChar->setVisible(M->fVisibleInsertChar);
    M->fMenuItem3->setVisible(M->fVisibleInsertChar);
    M->FMenuItemLinkText->setVisible(bool(OnLinkText));
    M->fMenuItem5->setVisible(bool(OnLinkText));
}

void TMrlEdit::contextMenuEvent(QContextMenuEvent* AEvent)
{
    if (QMenu* Own = EditBoxPopupMenu(this)) {
        Own->exec(AEvent->globalPos());
    } else if (APopUp) {
        PrepareMenu(APopUp);
        APopUp->exec(AEvent->globalPos());
    } else {
        QLineEdit::contextMenuEvent(AEvent);
    }
}

void TMrlEdit::focusInEvent(QFocusEvent* AEvent)
{
    QLineEdit::focusInEvent(AEvent);
    if (APopUp)
        PrepareMenu(APopUp);
    if (CompletionActive() && FAutoComListbox && FAutoComListbox->isVisible() && FTimer)
        FTimer->start();
    update();
}

void TMrlEdit::focusOutEvent(QFocusEvent* AEvent)
{
    QLineEdit::focusOutEvent(AEvent);
    if (CompletionActive()) {
        // The list never takes the focus, so leaving the box closes the drop-down.
        HideDropDown();
        FIntShowAutoCom = false;
    }
    update();
}

namespace {

class TMarkedComboDelegate : public QStyledItemDelegate {
public:
    TMarkedComboDelegate(TMrlComboBox* ACombo) : QStyledItemDelegate(ACombo), FCombo(ACombo) {}
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        APainter->save();
        const bool Selected = AOption.state & QStyle::State_Selected;
        APainter->fillRect(AOption.rect,
                           AOption.palette.color(Selected ? QPalette::Highlight : QPalette::Base));
        APainter->setPen(
            AOption.palette.color(Selected ? QPalette::HighlightedText : QPalette::Text));
        APainter->setFont(AOption.font);
        DrawMarkedItem(*APainter, AOption.rect, AIndex.data().toString(), FCombo->HiLine(),
                       FCombo->LowLine(), APainter->pen().color());
        APainter->restore();
    }

private:
    TMrlComboBox* FCombo;
};

// Reports when its list opens.
class TDropDownCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override
    {
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
};

constexpr int ComboMinHeight = 24;

} // namespace

TMrlComboBox::TMrlComboBox(QWidget* AParent) : QWidget(AParent)
{
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPointSize(8);
    setFont(Font);
    auto* Combo = new TDropDownCombo(this);
    Combo->OnDropDown = [this] {
        if (OnDropDown)
            OnDropDown();
    };
    AnComboBox = Combo;
    AnComboBox->setItemDelegate(new TMarkedComboDelegate(this));
    AnEdit = new TMrlEdit(this);
    AnEdit->SetBehaviour(bhHiLow);
    AnEdit->installEventFilter(this);
    connect(AnComboBox, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AnComboBox->count() > 0 && AIndex >= 0)
            AnEdit->SetText(AnComboBox->itemText(AIndex));
    });
    setMinimumHeight(ComboMinHeight);
    resize(148, ComboMinHeight);
    LayoutParts();
}

void TMrlComboBox::LayoutParts()
{
    AnComboBox->setGeometry(1, 1, width() - 1, height());
    AnEdit->setGeometry(0, 1, width() - 17, height());
    AnEdit->raise();
}

void TMrlComboBox::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    if (AnComboBox && AnEdit)
        LayoutParts();
}

void TMrlComboBox::changeEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::FontChange && AnComboBox && AnEdit) {
        AnComboBox->setFont(font());
        AnEdit->setFont(font());
    }
    QWidget::changeEvent(AEvent);
}

bool TMrlComboBox::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == AnEdit && AEvent->type() == QEvent::MouseButtonRelease && OnClick)
        OnClick();
    return QWidget::eventFilter(AObject, AEvent);
}

String TMrlComboBox::Text() const
{
    return AnEdit->Text();
}

void TMrlComboBox::SetText(const String& AValue)
{
    if (AnEdit->Text() != AValue)
        AnEdit->SetText(AValue);
}

QStringList TMrlComboBox::Items() const
{
    QStringList Result;
    for (int i = 0; i < AnComboBox->count(); ++i)
        Result << AnComboBox->itemText(i);
    return Result;
}

void TMrlComboBox::SetItems(const QStringList& AItems)
{
    const QSignalBlocker Block(AnComboBox);
    AnComboBox->clear();
    AnComboBox->addItems(AItems);
    AnComboBox->setCurrentIndex(-1);
}

int TMrlComboBox::ItemIndex() const
{
    return AnComboBox->currentIndex();
}

void TMrlComboBox::SetItemIndex(int AValue)
{
    if (AValue < 0 || AValue >= AnComboBox->count())
        return;
    AnComboBox->setCurrentIndex(AValue);
    AnEdit->SetText(AnComboBox->itemText(AValue));
}

int TMrlComboBox::DropDownCount() const
{
    return AnComboBox->maxVisibleItems();
}

void TMrlComboBox::SetDropDownCount(int AValue)
{
    AnComboBox->setMaxVisibleItems(AValue);
}
