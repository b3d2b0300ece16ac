/*
 * Builds the conflict question by hand at fixed pixel positions and runs it either as an
 * application modal dialog or in a floating loop. The wrapper class owns the form, fills its three
 * read-only memos and marks them again whenever the existing or the new value is set. A button
 * stores the answer in the form and then closes it; the wrapper reads that answer back and reduces
 * it to true or false. The placing functions take a dialog as argument and do not depend on this
 * form.
 */
#include "plugins/translation/gui/TranslationConflictDlg.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/translation/gui/FormRectSaver.h"
#include "plugins/translation/gui/RichTextTools.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <atomic>

namespace translation {

namespace {

// Atomic, so that it can be set on one thread and read on another without a lock.
std::atomic<bool> UsesToolTexts{true};

// Spans x from 10 to 428, which leaves 7 pixels before the button column at 435. Read-only and
// without focus, a memo leaves the keyboard to the buttons.
QTextEdit* Memo(QWidget* AParent, const char* AName, int ATop, int AHeight)
{
    auto* Edit = new QTextEdit(AParent);
    Edit->setObjectName(QLatin1String(AName));
    Edit->setReadOnly(true);
    Edit->setFocusPolicy(Qt::NoFocus);
    Edit->setAcceptRichText(false);
    Edit->setGeometry(10, ATop, 418, AHeight);
    return Edit;
}

// Only the position is set here. Nothing lays the label out, so its size has to be adapted after a
// text change, as Run does.
QLabel* Label(QWidget* AParent, const char* AName, const String& AText, int ATop)
{
    auto* Result = new QLabel(AText, AParent);
    Result->setObjectName(QLatin1String(AName));
    Result->move(10, ATop);
    return Result;
}

QPushButton* Button(QWidget* AParent, const char* AName, int ATop, int AHeight)
{
    auto* Result = new QPushButton(AParent);
    Result->setObjectName(QLatin1String(AName));
    Result->setGeometry(435, ATop, 118, AHeight);
    return Result;
}

void SetPlain(QTextEdit* AEdit, const String& AValue)
{
    AEdit->setPlainText(AValue);
}

} // namespace

void SetConflictDlgUsesToolTexts(bool AValue)
{
    UsesToolTexts = AValue;
}

bool ConflictDlgUsesToolTexts()
{
    return UsesToolTexts;
}

// With an active window at 100,100 of size 800x600 the corner is 700,500. A dialog of 561x390
// would then end at 1261,890; on a screen of 1024x768 it is moved to 463,378.
QRect DefaultDialogRect(const QWidget* ADialog)
{
    const QWidget* Active = QApplication::activeWindow();
    // A dialog that is itself the active window is no owner to be placed against; its own frame is
    // used then, as it is without an active window.
    if (Active == ADialog)
        Active = nullptr;
    const QRect Owner = Active ? Active->frameGeometry() : ADialog->frameGeometry();
    const QScreen* Screen =
        ADialog->screen() ? ADialog->screen() : QGuiApplication::primaryScreen();
    // Without a screen the dialog's own size stands in, so a place with positive left and top
    // moves to 0,0.
    const QSize ScreenSize = Screen ? Screen->size() : QSize(ADialog->width(), ADialog->height());
    QRect Result(Owner.left() + Owner.width() - 200, Owner.top() + Owner.height() - 200,
                 ADialog->width(), ADialog->height());
    if (Result.left() + Result.width() > ScreenSize.width())
        Result.moveLeft(ScreenSize.width() - Result.width());
    if (Result.top() + Result.height() > ScreenSize.height())
        Result.moveTop(ScreenSize.height() - Result.height());
    return Result;
}

int ShowPlaced(QDialog* AForm, const String& AName, bool AFloating)
{
    // The name has to be set before the place is loaded, because the place is stored under it. It
    // replaces the name the form's constructor gave.
    AForm->setObjectName(AName);
    const QRect Default = DefaultDialogRect(AForm);
    // The last two values are width and height, not the right and bottom edges.
    TFormRectSaver::LoadFormRect(
        AForm, TRect{Default.left(), Default.top(), Default.width(), Default.height()});
    int Result = QDialog::Rejected;
    if (AFloating) {
        Result = ShowFloatingModal(AForm);
    } else {
        AForm->setWindowModality(Qt::ApplicationModal);
        Result = AForm->exec();
    }
    // Runs after the dialog has closed, whatever the answer, so a moved window keeps its new place
    // after a cancel too.
    TFormRectSaver::SaveFormRect(AForm);
    return Result;
}

// ---------------------------------------------------------------------------------------------

TFormTranslationConflict::TFormTranslationConflict(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("FormTranslationConflict"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(561, 390);
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(14);
    setFont(Font);
    LabelTheText = Label(this, "LabelTheText", QStringLiteral("Text:"), 10);
    MemoTextValue = Memo(this, "MemoTextValue", 26, 64);
    LabelExistingText =
        Label(this, "LabelExistingText", QStringLiteral("Existing translation:"), 105);
    MemoExistingValue = Memo(this, "MemoExistingValue", 123, 91);
    LabelNewText = Label(this, "LabelNewText", QStringLiteral("New translation:"), 230);
    MemoNewValue = Memo(this, "MemoNewValue", 247, 92);
    BtnKeep = Button(this, "BtnKeep", 120, 33);
    BtnChange = Button(this, "BtnChange", 245, 32);
    BtnCancel = Button(this, "BtnCancel", 347, 32);
    // Read once, so the three captions come from one source even if the switch changes meanwhile.
    const bool ToolTexts = ConflictDlgUsesToolTexts();
    BtnCancel->setText(ToolTexts ? GetToolString(2) : QStringLiteral("&Cancel"));
    BtnKeep->setText(ToolTexts ? GetToolString(44) : QStringLiteral("&Keep"));
    BtnChange->setText(ToolTexts ? GetToolString(42) : QStringLiteral("C&hange"));
    // Keep and Change give the "all" answers, so tcKeep and tcReplace do not come from a button of
    // this form.
    connect(BtnKeep, &QPushButton::clicked, this,
            [this] { Choose(TTranslationConflictDlgResult::tcKeepAll, Accepted); });
    connect(BtnChange, &QPushButton::clicked, this,
            [this] { Choose(TTranslationConflictDlgResult::tcReplaceAll, Accepted); });
    connect(BtnCancel, &QPushButton::clicked, this,
            [this] { Choose(TTranslationConflictDlgResult::tcCancel, Rejected); });
}

void TFormTranslationConflict::Choose(TTranslationConflictDlgResult AResult, int AModalResult)
{
    // The answer has to be stored before done runs, because done turns a missing answer into
    // tcCancel.
    FDlgResult = AResult;
    done(AModalResult);
}

// Default and focus are set on each show, so Enter keeps the existing translation even if another
// button had the focus when the form was last closed.
void TFormTranslationConflict::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    BtnKeep->setDefault(true);
    BtnKeep->setFocus();
}

void TFormTranslationConflict::done(int AModalResult)
{
    // The close box and Escape end it without a choice.
    if (FDlgResult == TTranslationConflictDlgResult::tcNone)
        FDlgResult = TTranslationConflictDlgResult::tcCancel;
    QDialog::done(AModalResult);
}

// ---------------------------------------------------------------------------------------------

TTranslationConflictDlg::TTranslationConflictDlg(QWidget*)
    : FDlg(std::make_unique<TFormTranslationConflict>())
{
    // The form's standard labels become the start values. The label setters change only these
    // copies, and Run writes them to the form.
    FTheTextLabel = FDlg->LabelTheText->text();
    FExistingTextLabel = FDlg->LabelExistingText->text();
    FNewTextLabel = FDlg->LabelNewText->text();
}

TTranslationConflictDlg::~TTranslationConflictDlg() = default;

void TTranslationConflictDlg::SetCaption(const String& ACaption)
{
    if (FDlg->windowTitle() != ACaption)
        FDlg->setWindowTitle(ACaption);
}

String TTranslationConflictDlg::TextValueWide() const
{
    return FDlg->MemoTextValue->toPlainText();
}

// Sets no marks itself. The variables in this text are shaded by the next call that sets the
// existing or the new value, so set this one first.
void TTranslationConflictDlg::SetTextValueWide(const String& AValue)
{
    SetPlain(FDlg->MemoTextValue, AValue);
}

String TTranslationConflictDlg::ExistingValueWide() const
{
    return FDlg->MemoExistingValue->toPlainText();
}

void TTranslationConflictDlg::SetExistingValueWide(const String& AValue)
{
    SetPlain(FDlg->MemoExistingValue, AValue);
    MarkDifferences();
}

void TTranslationConflictDlg::SetNewValueWide(const String& AValue)
{
    SetPlain(FDlg->MemoNewValue, AValue);
    MarkDifferences();
}

// Works on whatever the memos hold at the moment: after the first of the two values is set, it is
// compared with the other memo's old or empty text, and the second call corrects that.
void TTranslationConflictDlg::MarkDifferences()
{
    // Old marks go first in all three memos, since the texts compared may have changed on either
    // side.
    for (QTextEdit* Memo : {FDlg->MemoExistingValue, FDlg->MemoNewValue, FDlg->MemoTextValue})
        ClearMarks(Memo->document());
    // The comparison runs in both directions, so each memo shows its own part of the difference.
    MarkTextDifference(FDlg->MemoExistingValue, FDlg->MemoNewValue->toPlainText());
    MarkTextDifference(FDlg->MemoNewValue, FDlg->MemoExistingValue->toPlainText());
    for (QTextEdit* Memo : {FDlg->MemoExistingValue, FDlg->MemoNewValue, FDlg->MemoTextValue})
        MarkVariables(Memo, false);
}

bool TTranslationConflictDlg::Run(bool AFloating)
{
    FDlg->LabelTheText->setText(FTheTextLabel);
    FDlg->LabelExistingText->setText(FExistingTextLabel);
    FDlg->LabelNewText->setText(FNewTextLabel);
    // The captions may have become longer than the standard ones; without a new size they would be
    // cut off.
    for (QLabel* Label : {FDlg->LabelTheText, FDlg->LabelExistingText, FDlg->LabelNewText})
        Label->adjustSize();
    // Ended without a choice (the application quitting): cancel.
    if (ShowPlaced(FDlg.get(), QStringLiteral("ConflictDlg"), AFloating) == QDialog::Rejected &&
        DlgResult() == TTranslationConflictDlgResult::tcNone)
        SetDlgResult(TTranslationConflictDlgResult::tcCancel);
    // Keep and replace both return true; the caller tells them apart by DlgResult.
    return DlgResult() != TTranslationConflictDlgResult::tcCancel;
}

bool TTranslationConflictDlg::Execute()
{
    return Run(false);
}

bool TTranslationConflictDlg::ExecuteFloating()
{
    return Run(true);
}

} // namespace translation
