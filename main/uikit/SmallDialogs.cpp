/*
 * Builds small dialogs in code and runs them for a TDialogRequest. The modal ones follow one path:
 * a Present function creates the form from the request, runs exec, sets Result to 1 or 0 and
 * copies the answer back only after OK. The list window is non-modal, so its request is answered
 * as soon as it is shown, unless a registered presenter takes the request over. The constructors
 * place controls from top to bottom, each position taken from the control above it, and centre the
 * form once its size is final.
 */
#include "uikit/SmallDialogs.h"

#include "foundation/Language.h"
#include "model/ListLineActions.h"
#include "uicore/MessageLayout.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>

namespace {

QFont DialogFont()
{
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPointSize(8);
    return Font;
}

// Uses the form's current size, so it has to run after the form has been sized; the constructors
// call it last.
void CentreOnScreen(QWidget& AForm)
{
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        AForm.move(Screen->availableGeometry().center() - AForm.rect().center());
}

QPushButton* Button(QWidget* AParent, const String& AText, int ALeft, int ATop)
{
    auto* Result = new QPushButton(AText, AParent);
    Result->setGeometry(ALeft, ATop, MessageButtonWidth, MessageButtonHeight);
    return Result;
}

// The label is sized to its text at once, because the callers place the next control from its
// bottom edge.
QLabel* Prompt(QWidget* AParent, const String& AText, int AX, int AY)
{
    auto* Result = new QLabel(AText, AParent);
    Result->move(AX, AY);
    Result->adjustSize();
    return Result;
}

struct TPickerTexts {
    String Caption = QStringLiteral("Insert Char");
    String Ok = QStringLiteral("&Ok");
    String Cancel = QStringLiteral("&Cancel");
};

// One set of texts for the whole program, built at first use. A picker reads it while it is
// constructed, so a later change reaches only the pickers opened after it.
TPickerTexts& PickerTexts()
{
    static TPickerTexts Texts;
    return Texts;
}

} // namespace

TEventListBox::TEventListBox(QWidget* AParent) : TMrlListBox(AParent)
{
    // The dialog is looked up at the click through window(). In a window that is not a QDialog the
    // cast gives null and the double click does nothing more.
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (auto* Form = qobject_cast<QDialog*>(window()))
            Form->accept();
    });
}

TSelectFromListForm::TSelectFromListForm(const TDialogRequest& R, QWidget* AParent)
    : QDialog(AParent)
{
    setFont(DialogFont());
    setWindowTitle(R.Caption);
    const int ClientWidth = 280;
    Label = Prompt(this, R.Text, 10, 10);
    ListBox = new TEventListBox(this);
    // QRect's bottom() is the last row inside the rectangle, hence the + 1. A prompt at 10 with a
    // height of 13 has its bottom at 22, so the list starts at 28, after a gap of 5.
    ListBox->setGeometry(10, Label->geometry().bottom() + 1 + 5, ClientWidth - 20,
                         SmallDialogListHeight(int(R.Items.size())));
    ListBox->setSelectionMode(R.MultiSelect ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
    ListBox->SetHiLine(HiLineChar());
    ListBox->SetLowLine(LowLineChar());
    ListBox->addItems(R.Items);
    // An index outside the list, such as -1, opens the dialog with no current row.
    if (R.Index >= 0 && R.Index < ListBox->count())
        ListBox->setCurrentRow(R.Index);
    else
        ListBox->setCurrentRow(-1);
    Label->setBuddy(ListBox);
    const int Top = ListBox->geometry().bottom() + 1 + 10;
    // In the width of 280 OK stands at 54 and Cancel at 145; without Cancel, OK stands at 100.
    const int OkLeft = R.ShowCancel ? ClientWidth / 2 - 86 : ClientWidth / 2 - 40;
    OkButton = Button(this, GetLanguageText(119), OkLeft, Top);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    if (R.ShowCancel) {
        CancelButton = Button(this, GetLanguageText(56), OkLeft + 91, Top);
        connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    }
    const int ClientHeight = Top + MessageButtonHeight + 10;
    resize(ClientWidth, ClientHeight);
    FDesignSize = QSize(ClientWidth, ClientHeight);
    if (R.Sizeable) {
        setMinimumSize(ClientWidth, ClientHeight);
        // Set only for a sizeable dialog. In a fixed one FListSize stays invalid, which tells
        // resizeEvent to leave the layout alone.
        FListSize = ListBox->size();
        FButtonTop = Top;
    } else {
        setFixedSize(ClientWidth, ClientHeight);
    }
    setTabOrder(ListBox, OkButton);
    if (CancelButton)
        setTabOrder(OkButton, CancelButton);
    ListBox->setFocus();
    CentreOnScreen(*this);
}

void TSelectFromListForm::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    if (!FListSize.isValid())
        return;
    // The list is anchored on all sides, the buttons to the left and bottom.
    const QSize Grown = size() - FDesignSize;
    // The new size is worked out from the design size and not from the last one, so repeated
    // resizing adds up no error. A form widened from 280 to 330 widens the list from 260 to 310.
    ListBox->resize(FListSize + Grown);
    for (QPushButton* B : {OkButton, CancelButton})
        if (B)
            B->move(B->x(), FButtonTop + Grown.height());
}

void TSelectFromListForm::Collect(TDialogRequest& ARequest) const
{
    // The current row counts only while it is selected: a Ctrl+click can deselect a row that stays
    // current, and then the answer is -1.
    ARequest.Index =
        ListBox->currentItem() && ListBox->currentItem()->isSelected() ? ListBox->currentRow() : -1;
    // Cleared in both modes, so a single-choice request comes back with an empty Selected. With
    // multi-select the rows are in ascending order.
    ARequest.Selected.clear();
    if (ARequest.MultiSelect)
        for (int i = 0; i < ListBox->count(); ++i)
            if (ListBox->item(i)->isSelected())
                ARequest.Selected << i;
}

void PresentSelectFromList(TDialogRequest& ARequest)
{
    TSelectFromListForm Form(ARequest, QApplication::activeWindow());
    // After a cancel, Index and Selected keep what the caller put there; only Result tells that
    // nothing was chosen.
    ARequest.Result = Form.exec() == QDialog::Accepted ? 1 : 0;
    if (ARequest.Result == 1)
        Form.Collect(ARequest);
}

TEditListOrderForm::TEditListOrderForm(const TDialogRequest& R, QWidget* AParent)
    : QDialog(AParent), Helper(std::make_unique<THelperClass>())
{
    setFont(DialogFont());
    setWindowTitle(R.Caption);
    const int ClientWidth = 320;
    Label = Prompt(this, R.Text, 8, 8);
    Memo = new QPlainTextEdit(this);
    Memo->setGeometry(8, Label->geometry().bottom() + 1 + 5, ClientWidth - 40,
                      SmallDialogListHeight(int(R.Items.size())));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Read-only stops typing alone. The arrow and sort buttons edit through a text cursor, which
    // ignores this setting, so the lines can still be reordered.
    Memo->setReadOnly(R.ReadOnly);
    Memo->setPlainText(R.Items.join(u'\n'));
    Label->setBuddy(Memo);
    Helper->FMemo = Memo;
    const int MemoRight = Memo->geometry().right() + 1;
    UpButton = new QToolButton(this);
    UpButton->setGeometry(MemoRight + 4, Memo->y(), 25, 25);
    UpButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    DownButton = new QToolButton(this);
    DownButton->setGeometry(MemoRight + 4, Memo->y() + 30, 25, 25);
    DownButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    const int Top = Memo->geometry().bottom() + 1 + 10;
    SortButton = Button(this, GetLanguageText(4030), 8, Top);
    // The buttons are placed from the right: the memo ends at 288, the arrow buttons at 317, so
    // Cancel starts at 236 and OK at 145.
    CancelButton = Button(this, GetLanguageText(56), DownButton->geometry().right() + 1 - 81, Top);
    OkButton = Button(this, GetLanguageText(119), CancelButton->x() - 91, Top);
    OkButton->setDefault(true);
    // The lambdas keep this bare pointer, so Helper must stay the same object for as long as the
    // form's buttons can be clicked.
    THelperClass* H = Helper.get();
    connect(UpButton, &QToolButton::clicked, this, [H, this] { H->MoveUpClick(UpButton); });
    connect(DownButton, &QToolButton::clicked, this, [H, this] { H->MoveDownClick(DownButton); });
    connect(SortButton, &QPushButton::clicked, this, [H, this] { H->SortClick(SortButton); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(Memo, SortButton);
    setTabOrder(SortButton, OkButton);
    setTabOrder(OkButton, CancelButton);
    setFixedSize(ClientWidth, Top + MessageButtonHeight + 5);
    CentreOnScreen(*this);
}

TEditListOrderForm::~TEditListOrderForm() = default;

// One entry for each memo line, empty ones included. An empty memo gives one empty string, not an
// empty list.
QStringList THelperClass::Lines() const
{
    return FMemo->toPlainText().split(u'\n');
}

int THelperClass::CaretLine() const
{
    // The block number is also the index into Lines(), since each line break starts a new block. A
    // selection over several lines counts as its first line.
    return FMemo->document()->findBlock(FMemo->textCursor().selectionStart()).blockNumber();
}

void THelperClass::SetLines(const QStringList& ALines, int ALine, int AColumn)
{
    // The text is replaced through a cursor because setPlainText would clear the undo history. The
    // edit block joins the removal and the insertion, so one undo brings the old order back.
    QTextCursor All(FMemo->document());
    All.beginEditBlock();
    All.select(QTextCursor::Document);
    All.insertText(ALines.join(u'\n'));
    All.endEditBlock();
    QTextCursor Cursor(FMemo->document()->findBlockByNumber(ALine));
    // A caret at column 12 lands at column 5 on a line of five characters. For a line that does
    // not exist value() gives an empty string and the column 0.
    Cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                        std::min(AColumn, int(ALines.value(ALine).size())));
    FMemo->setTextCursor(Cursor);
}

void THelperClass::Move(int (*AAction)(QStringList&, int))
{
    QStringList L = Lines();
    const int Line = CaretLine();
    // Taken before SetLines, which replaces the text and with it the caret.
    const int Column = FMemo->textCursor().selectionStart() -
                       FMemo->document()->findBlockByNumber(Line).position();
    const int NewLine = AAction(L, Line);
    if (NewLine != Line)
        SetLines(L, NewLine, Column);
}

void THelperClass::MoveUpClick(QObject*)
{
    Move(MoveLineUp);
}

void THelperClass::MoveDownClick(QObject*)
{
    Move(MoveLineDown);
}

void THelperClass::SortClick(QObject*)
{
    QStringList L = Lines();
    if (L.size() < 2)
        return;
    // The copy shows whether sorting changed anything; an already sorted memo is left untouched.
    // The caret stays on its line number and does not follow the text that stood there.
    const QStringList Before = L;
    SortLinesNaturally(L);
    if (L != Before)
        SetLines(L, CaretLine(), FMemo->textCursor().positionInBlock());
}

void PresentEditListOrder(TDialogRequest& ARequest)
{
    TEditListOrderForm Form(ARequest, QApplication::activeWindow());
    ARequest.Result = Form.exec() == QDialog::Accepted ? 1 : 0;
    // Cancel leaves the caller's items in their old order.
    if (ARequest.Result == 1)
        ARequest.Items = Form.Lines();
}

TListWindow::TListWindow(int AWidth, int AHeight, QWidget* AParent) : QDialog(AParent)
{
    setFont(DialogFont());
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setGeometry(0, 0, AWidth, AHeight);
    CloseButton = Button(this, GetLanguageText(75), AWidth / 2 - 45, AHeight + 10);
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(AWidth, AHeight + 10 + MessageButtonHeight + 10);
    CentreOnScreen(*this);
}

TListWindow* ShowListWindow(const String& ACaption, int AWidth, int AHeight)
{
    auto* Window = new TListWindow(AWidth, AHeight);
    // Closing deletes the window, so the returned pointer may be used only until then.
    Window->setAttribute(Qt::WA_DeleteOnClose);
    Window->setWindowTitle(ACaption);
    Window->show();
    return Window;
}

namespace {

TDialogHandler& ListWindowPresenter()
{
    static TDialogHandler Presenter;
    return Presenter;
}

} // namespace

void SetListWindowPresenter(TDialogHandler APresenter)
{
    ListWindowPresenter() = std::move(APresenter);
}

void PresentListWindow(TDialogRequest& ARequest)
{
    // The presenter answers the whole request, Result included.
    if (ListWindowPresenter()) {
        ListWindowPresenter()(ARequest);
        return;
    }
    TListWindow* Window = ShowListWindow(ARequest.Caption, ARequest.Width, ARequest.MemoHeight);
    Window->Memo->setPlainText(ARequest.Items.join(u'\n'));
    // Set without waiting for the window to close.
    ARequest.Result = 1;
}

TCharPickerForm::TCharPickerForm(QWidget* AParent) : QDialog(AParent)
{
    setFont(DialogFont());
    setWindowTitle(PickerTexts().Caption);
    setFixedSize(308, 214);
    auto* Panel = new QFrame(this);
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel->setGeometry(4, 4, 268, 140);
    Grid = new QTableWidget(8, 16, Panel);
    // 16 columns of 16 pixels take 256 and 8 rows take 128, which leaves 4 each way in the grid.
    Grid->setGeometry(4, 4, 260, 132);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setMinimumSectionSize(15);
    Grid->verticalHeader()->setMinimumSectionSize(15);
    Grid->horizontalHeader()->setDefaultSectionSize(16);
    Grid->verticalHeader()->setDefaultSectionSize(16);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 16; ++c)
            Grid->setItem(r, c, new QTableWidgetItem(String(CharacterMapChar(c, r))));
    // A child of the form and not of the panel, so that it can lie over the grid. Its single item
    // must exist before Choose, which changes the text of item 0.
    Preview = new QListWidget(this);
    QFont Big = font();
    Big.setPointSize(32);
    Preview->setFont(Big);
    Preview->resize(40, 50);
    Preview->addItem(String(FCharacter));
    Preview->hide();
    // The signal gives row then column, while Choose and CharacterMapChar take the column first.
    connect(Grid, &QTableWidget::cellClicked, this,
            [this](int ARow, int AColumn) { Choose(AColumn, ARow); });
    OkButton = new QPushButton(PickerTexts().Ok, this);
    OkButton->setGeometry(106, 148, 80, 24);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(PickerTexts().Cancel, this);
    CancelButton->setGeometry(190, 148, 80, 24);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    // Clears the character too, so that Character() reports none after Cancel.
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        FCharacter = QChar();
        reject();
    });
    CentreOnScreen(*this);
}

void TCharPickerForm::Choose(int AColumn, int ARow)
{
    // Codes the ANSI code page leaves undefined are no choice.
    const QChar Char = CharacterMapChar(AColumn, ARow);
    if (Char.isNull())
        return;
    FCharacter = Char;
    Preview->item(0)->setText(String(FCharacter));
    // The first 4 is the panel's offset, as the grid's position is relative to the panel. The
    // preview opens at the cell's lower right corner: column 3, row 2 puts it at 72, 56.
    Preview->move(Grid->x() + 4 + AColumn * 16 + 16, Grid->y() + 4 + ARow * 16 + 16);
    Preview->show();
    Preview->raise();
}

void SetCharPickerTexts(const String& ACaption, const String& AOk, const String& ACancel)
{
    PickerTexts() = {ACaption, AOk, ACancel};
}

void PresentCharPicker(TDialogRequest& ARequest)
{
    TCharPickerForm Form(QApplication::activeWindow());
    const bool Ok = Form.exec() == QDialog::Accepted;
    ARequest.Character = Ok ? Form.Character() : QChar();
    // OK without a click on a cell returns the preset character.
    ARequest.Result = Ok && !ARequest.Character.isNull() ? 1 : 0;
}
