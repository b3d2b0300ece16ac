/*
 * Shows the dialogs that a TDialogRequest asks for and writes the answer back into the same
 * request. The presenter installed at the end switches on the request's kind; message boxes and
 * pop-ups are built here as a TMessageDialog, whose sizes and positions come from the layout
 * functions. Before a box, form or password input runs modally, a closer is published through
 * which other code can end it. A message box ends through done(), and ButtonClicked decides
 * whether the code given there counts as the answer. Build or BuildPopup has to run once, before
 * exec().
 */
#include "uikit/MessageDialog.h"

#include "foundation/ProgramState.h"
#include "uicore/MessageLayout.h"
#include "uikit/MrlPanel.h"
#include "uikit/SmallDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <cmath>

namespace {

// The width of Chinese texts is under-measured by the font's metrics.
bool FarEastChinese()
{
    return QLocale::system().language() == QLocale::Chinese;
}

QStyle::StandardPixmap IconOf(Byte ADlgType)
{
    switch (ADlgType) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    // Every type without a case of its own gets the question icon.
    default:
        return QStyle::SP_MessageBoxQuestion;
    }
}

QRect ToQRect(const TBoxRect& R)
{
    return {R.Left, R.Top, R.Width, R.Height};
}

} // namespace

TMessageDialog::TMessageDialog(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("MessageDialog"));
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(13);
    setFont(Font);
    setFixedSize(MessageBoxDesignWidth, MessageBoxDesignHeight);
    // The controls are children of the panel and there is no layout manager, so each change of the
    // dialog's size has to be followed by setting the panel's geometry again.
    MrlPanel = new TMrlPanel(this);
    MrlPanel->setObjectName(QStringLiteral("MrlPanel"));
    MrlPanel->SetDrawingStyle(dsGradient);
    MrlPanel->setGeometry(rect());
    CheckBox1 = new QCheckBox(MrlPanel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(16, MessageCheckBoxTop, 177, MessageCheckBoxHeight);
    // All four buttons exist from the start and stay hidden; Build shows those it needs. Array
    // index k belongs to button number k + 1, which is also the result the button gives.
    for (int k = 0; k < 4; ++k) {
        QPushButton* Button = new QPushButton(MrlPanel);
        Button->setObjectName(QStringLiteral("Button%1").arg(k + 1));
        Button->setGeometry(20 + 92 * k, MessageButtonTop, MessageButtonWidth, MessageButtonHeight);
        Button->hide();
        connect(Button, &QPushButton::clicked, this, [this, k] { ButtonClick(k + 1); });
        Buttons[size_t(k)] = Button;
    }
    setTabOrder(CheckBox1, Buttons[0]);
    for (int k = 0; k < 3; ++k)
        setTabOrder(Buttons[size_t(k)], Buttons[size_t(k + 1)]);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TMessageDialog::TimerFired);
}

int TMessageDialog::TextWidth(const String& AText) const
{
    const int Width = fontMetrics().horizontalAdvance(AText);
    // For a Chinese system locale the measured width grows by 30 percent, so 100 pixels count as
    // 130.
    return FarEastChinese() ? int(std::lround(Width * 1.3)) : Width;
}

void TMessageDialog::GetLines(const String& AText)
{
    // Adds to LineCount and LongestLine without resetting them, so a second call on the same
    // dialog would append its lines to those of the first.
    const TMessageLines Lines = SplitMessageLines(AText);
    LeftAlign = Lines.LeftAlign;
    for (const String& Line : Lines.Lines) {
        ++LineCount;
        auto* Label = new QLabel(Line, MrlPanel);
        Label->setObjectName(QStringLiteral("Line%1").arg(LineCount));
        // Plain text keeps a message containing something like <b> from being rendered as rich
        // text.
        Label->setTextFormat(Qt::PlainText);
        LongestLine = std::max(LongestLine, TextWidth(Line));
    }
}

QList<QLabel*> TMessageDialog::LineLabels() const
{
    QList<QLabel*> Result;
    // Labels are found by the names GetLines gave them, counted from 1, so the list is in text
    // order and index i fits entry i of the layout's lines.
    for (int i = 1; i <= LineCount; ++i)
        Result << MrlPanel->findChild<QLabel*>(QStringLiteral("Line%1").arg(i));
    return Result;
}

void TMessageDialog::Build(const TDialogRequest& R)
{
    setWindowTitle(R.Caption);
    AllowESC = R.AllowClose;
    Qt::WindowFlags Flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (AllowESC)
        Flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    // Changing the flags hides a window that is already visible, so this belongs before the box is
    // shown.
    setWindowFlags(Flags);
    // The request gives seconds and the timer takes milliseconds: 5 becomes 5000. With 0 the timer
    // is not started and the box stays until it is answered.
    ShowTime = R.Seconds * 1000;
    GetLines(R.Text);

    // Everything is measured first, with the dialog's own font, and placed only after
    // LayoutMessageBox has returned all the rectangles.
    TMessageBoxInput In;
    for (QLabel* Label : LineLabels())
        In.LineWidths.push_back(TextWidth(Label->text()));
    In.LeftAlign = LeftAlign;
    // Types from mtPlain upwards have no icon: Image stays null and the icon size is left at its
    // default.
    if (R.DialogType < mtPlain) {
        const int Size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        Image = new QLabel(MrlPanel);
        Image->setObjectName(QStringLiteral("Image"));
        Image->setPixmap(style()->standardIcon(IconOf(R.DialogType), nullptr, this).pixmap(Size));
        In.IconWidth = In.IconHeight = Size;
    }
    In.CaptionWidth = fontMetrics().horizontalAdvance(R.Caption);
    In.ButtonCount = R.ButtonCount;
    // The widest caption sets the width for the buttons. The ampersand only marks an accelerator
    // and takes no room, so it is removed before measuring; button counts above four are cut to
    // the four that exist.
    for (int k = 0; k < std::min(R.ButtonCount, 4); ++k)
        In.ButtonTextWidth =
            std::max(In.ButtonTextWidth,
                     fontMetrics().horizontalAdvance(String(R.Buttons[size_t(k)]).remove(u'&')));
    In.DefaultButton = R.DefaultButton;
    In.ShowCheckBox = R.ShowCheckBox;
    In.CheckBoxTextWidth = fontMetrics().horizontalAdvance(R.CheckBoxText);
    In.ScaleFactor = ScreenScaleFactor();
    const TMessageBoxLayout L = LayoutMessageBox(In);

    setFixedSize(L.ClientWidth, L.ClientHeight);
    MrlPanel->setGeometry(rect());
    if (Image)
        Image->setGeometry(ToQRect(L.Icon));
    const QList<QLabel*> Labels = LineLabels();
    for (int i = 0; i < Labels.size(); ++i)
        Labels[i]->setGeometry(ToQRect(L.Lines[size_t(i)]));

    // Check box and button captions go through AssignAccelerators in one list, so it sees them
    // together. The check box comes first and is taken off again below, after which index k is
    // button k.
    QStringList Captions;
    if (R.ShowCheckBox)
        Captions << R.CheckBoxText;
    for (int k = 0; k < std::min(R.ButtonCount, 4); ++k)
        Captions << R.Buttons[size_t(k)];
    Captions = AssignAccelerators(Captions, FarEastChinese());

    CheckBox1->setVisible(R.ShowCheckBox);
    if (R.ShowCheckBox) {
        CheckBox1->setText(Captions.takeFirst());
        CheckBox1->setChecked(R.Checked);
        CheckBox1->setGeometry(ToQRect(L.CheckBox));
    }
    // Relies on the layout returning no more rectangles than there are captions and buttons, both
    // limited to four.
    for (size_t k = 0; k < L.Buttons.size(); ++k) {
        Buttons[k]->setGeometry(ToQRect(L.Buttons[k]));
        Buttons[k]->setText(Captions[int(k)]);
        Buttons[k]->show();
    }
    // Focus 0 means the check box and 1 to 4 mean a button, so 2 selects Buttons[1]. Focus 0
    // without a check box leaves the dialog with no target, and Qt chooses the focus itself.
    FFocusTarget = L.Focus == 0 ? static_cast<QWidget*>(CheckBox1)
                                : static_cast<QWidget*>(Buttons[size_t(L.Focus - 1)]);
    if (L.Focus == 0 && !R.ShowCheckBox)
        FFocusTarget = nullptr;
    if (FFocusTarget)
        FFocusTarget->setFocus();
}

void TMessageDialog::BuildPopup(const TDialogRequest& R)
{
    // The pop-up has no frame, icon, caption or buttons, and AllowESC keeps its default of true,
    // so Esc can end it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    TextTop = -14;
    // Already in milliseconds, unlike the seconds of a message box.
    ShowTime = R.Milliseconds;
    GetLines(R.Text);
    std::vector<int> Widths;
    for (QLabel* Label : LineLabels())
        Widths.push_back(TextWidth(Label->text()));
    const TPopupLayout L = LayoutPopupMessage(Widths, LeftAlign, R.X, R.Y, ScreenScaleFactor());
    setFixedSize(L.Width, L.Height);
    MrlPanel->setGeometry(rect());
    const QList<QLabel*> Labels = LineLabels();
    for (int i = 0; i < Labels.size(); ++i)
        Labels[i]->setGeometry(ToQRect(L.Lines[size_t(i)]));
    CheckBox1->hide();
    move(L.Left, L.Top);
}

int TMessageDialog::Result() const
{
    // Esc and the close icon end with -1 and the timer with 2. Neither sets ButtonClicked, so both
    // come out as 0 and the timer's 2 is not mistaken for the second button.
    return ButtonClicked ? result() : 0;
}

void TMessageDialog::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // The time runs from the moment the box is shown.
    if (ShowTime > 0)
        Timer1->start(ShowTime);
}

void TMessageDialog::reject()
{
    // Esc and the close icon end the box without a button, when it may be closed.
    if (AllowESC)
        done(-1);
}

void TMessageDialog::ButtonClick(int AButton)
{
    ButtonClicked = true;
    done(AButton);
}

void TMessageDialog::TimerFired()
{
    done(2);
}

void TMessageDialog::CloseFromOutside()
{
    // Set although no button was pressed, because Result() would otherwise turn the outside-close
    // code into 0.
    ButtonClicked = true;
    done(mrClosedFromOutside);
}

namespace {

// Posts AClose of the box to the user-interface thread; harmless once the box is gone.
template <class TBox, class TClose>
void PublishCloser(TDialogRequest& ARequest, TBox& ADialog, TClose AClose)
{
    // The pointer is tested inside the queued call, on the thread where the widgets live, so the
    // box cannot be destroyed between the test and the close. Testing it in the calling thread
    // would leave that gap.
    QPointer<TBox> Box(&ADialog);
    SetOpenDialogCloser(ARequest, [Box, AClose] {
        QMetaObject::invokeMethod(
            qApp,
            [Box, AClose] {
                if (Box)
                    AClose(*Box);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

void PresentMessageBox(TDialogRequest& ARequest)
{
    TMessageDialog Dialog(QApplication::activeWindow());
    if (ARequest.Kind == TDialogKind::Popup)
        Dialog.BuildPopup(ARequest);
    else
        Dialog.Build(ARequest);
    // Has to come before exec(), which returns only when the box has ended. A close requested
    // early waits in the event queue until the box's loop runs it.
    PublishCloser(ARequest, Dialog, [](TMessageDialog& ABox) { ABox.CloseFromOutside(); });
    Dialog.exec();
    ARequest.Result = Dialog.Result();
    // The check box state is returned however the box ended, also after Esc or a timeout.
    if (ARequest.ShowCheckBox)
        ARequest.Checked = Dialog.CheckBox1->isChecked();
}

// A prepared form: run modally, answering what the form closed with (1 accepted, 0 rejected,
// or a form's own answer such as Yes or No); anything but a dialog answers Cancel.
void PresentForm(TDialogRequest& ARequest)
{
    // The cast also gives null for a null form. The form is not deleted here; it stays with
    // whoever prepared it.
    auto* Dialog = qobject_cast<QDialog*>(ARequest.Form);
    if (!Dialog) {
        ARequest.Result = 0;
        return;
    }
    // Ends like a cancel: unless the form overrides reject(), exec() returns 0.
    PublishCloser(ARequest, *Dialog, [](QDialog& ABox) { ABox.reject(); });
    ARequest.Result = Dialog->exec();
}

void PresentPasswordInput(TDialogRequest& ARequest)
{
    QInputDialog Dialog(QApplication::activeWindow());
    Dialog.setWindowTitle(ARequest.Caption);
    Dialog.setLabelText(ARequest.Text);
    Dialog.setTextEchoMode(QLineEdit::Password);
    PublishCloser(ARequest, Dialog, [](QInputDialog& ABox) { ABox.reject(); });
    ARequest.Result = Dialog.exec() == QDialog::Accepted ? 1 : 0;
    // On cancel the typed text is dropped rather than handed back.
    ARequest.Value = ARequest.Result == 1 ? Dialog.textValue() : String();
}

void InstallDialogPresenter()
{
    // The request is answered in place: each presenter called from here fills in Result before the
    // switch is left.
    SetDialogPresenter([](TDialogRequest& ARequest) {
        switch (ARequest.Kind) {
        case TDialogKind::Message:
        case TDialogKind::Popup:
            PresentMessageBox(ARequest);
            break;
        case TDialogKind::SelectFromList:
            PresentSelectFromList(ARequest);
            break;
        case TDialogKind::EditListOrder:
            PresentEditListOrder(ARequest);
            break;
        case TDialogKind::InsertChar:
            PresentCharPicker(ARequest);
            break;
        case TDialogKind::ListWindow:
            PresentListWindow(ARequest);
            break;
        case TDialogKind::Form:
            PresentForm(ARequest);
            break;
        case TDialogKind::TextInput:
            if (ARequest.Password)
                PresentPasswordInput(ARequest);
            else
                ARequest.Result = 0; // the editor dialogs' form answers these
            break;
        }
    });
}
