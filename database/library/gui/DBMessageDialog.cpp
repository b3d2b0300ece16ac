#include "database/library/gui/DBMessageDialog.h"

#include "database/library/core/DBLanguage.h"
#include "database/library/gui/DBControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cmath>

namespace dblib {

namespace {

// The icon the platform's message boxes show for a dialog type; none for "none" and others.
QStyle::StandardPixmap TypeIcon(int ADlgType, bool& AHasIcon)
{
    static const QStyle::StandardPixmap Icons[] = {
        QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion};
    AHasIcon = ADlgType >= 0 && ADlgType < 4;
    return AHasIcon ? Icons[ADlgType] : QStyle::SP_CustomBase;
}

// The window's own frame is the window manager's: sizes here are the client area's.
constexpr int Border = 0;

} // namespace

TMessageDialog::TMessageDialog(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("MessageDialog"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(398, 120);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(20, 92, 89, 17);
    static const int Lefts[] = {20, 112, 204, 296};
    for (int i = 0; i < 4; ++i) {
        auto* B = new QPushButton(this);
        B->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        B->setGeometry(Lefts[i], 52, 81, 25);
        B->hide();
        B->setProperty("ModalResult", i + 1);
        connect(B, &QPushButton::clicked, this, &TMessageDialog::ButtonClick);
        FButtons[size_t(i)] = B;
    }
    Button1 = FButtons[0];
    Button2 = FButtons[1];
    Button3 = FButtons[2];
    Button4 = FButtons[3];
}

int TMessageDialog::TextWidth(const String& AText) const
{
    return fontMetrics().horizontalAdvance(AText);
}

void TMessageDialog::GetLines(const String& AText)
{
    for (const String& Line : AText.split(QStringLiteral("&&")))
        NewLine(Line);
}

void TMessageDialog::NewLine(const String& ALine)
{
    ++LineCount;
    auto* Label = new QLabel(ALine, this);
    Label->setObjectName(QStringLiteral("Line%1").arg(LineCount));
    Label->setTextFormat(Qt::PlainText);
    const int Width = TextWidth(ALine);
    LongestLine = std::max(LongestLine, Width);
    Label->setGeometry(15, 16 * LineCount, Width, 16);
}

void TMessageDialog::SetLinesLeftPos(int X)
{
    for (int n = 1; n <= LineCount; ++n)
        if (auto* Label = findChild<QLabel*>(QStringLiteral("Line%1").arg(n)))
            Label->move(X - TextWidth(Label->text()) / 2, Label->y());
}

void TMessageDialog::Build(const String& ACaption, const String& AText, int ADlgType,
                           bool ACheckBoxState, const String& ACheckBoxText, bool AShowCheckBox,
                           const QStringList& AButtons)
{
    setWindowTitle(ACaption);
    GetLines(AText);
    bool HasIcon = false;
    const QStyle::StandardPixmap IconKind = TypeIcon(ADlgType, HasIcon);
    int IconPart = 0;
    if (HasIcon) {
        const int Size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        Image = new QLabel(this);
        Image->setObjectName(QStringLiteral("Image"));
        Image->setPixmap(style()->standardIcon(IconKind, nullptr, this).pixmap(Size, Size));
        Image->setGeometry(10, 10, Size, Size);
        IconPart = Size + 10;
    }
    const int Count = int(AButtons.size());
    const int W = std::max({LongestLine + 20 + Border + IconPart, TextWidth(ACaption) + 20 + Border,
                            80 * Count + 20 * (Count - 1) + 20 + Border});
    SetLinesLeftPos(IconPart + (W - Border - IconPart) / 2);
    const int Extra = int(std::lround(GetScreenScale() * 16)) * (LineCount - 1);
    int H = height();
    if (AShowCheckBox) {
        CheckBox1->setText(ACheckBoxText);
        CheckBox1->setChecked(ACheckBoxState);
        const int Width = TextWidth(ACheckBoxText) + CheckBox1->height();
        CheckBox1->setGeometry((W - Border - Width) / 2, CheckBox1->y() + Extra, Width,
                               CheckBox1->height());
        CheckBox1->show();
    } else {
        CheckBox1->hide();
        H -= 30;
    }
    H += Extra;
    const int First = (W - Border - 80 * Count - 20 * (Count - 1)) / 2;
    for (int k = 0; k < Count; ++k) {
        QPushButton* B = FButtons[size_t(k)];
        B->setText(AButtons[k]);
        B->setGeometry(First + 100 * k, B->y() + Extra, 80, B->height());
        B->show();
    }
    setFixedSize(W, H);
}

void TMessageDialog::ButtonClick()
{
    ButtonClicked = true;
    done(sender()->property("ModalResult").toInt());
}

void TMessageDialog::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    QLinearGradient Gradient(0, 0, 0, height());
    Gradient.setColorAt(0, palette().color(QPalette::Window));
    Gradient.setColorAt(1, QColor(214, 214, 214));
    Painter.fillRect(rect(), Gradient);
}

void TMessageDialog::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        done(-1);
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

} // namespace dblib

int DBMessageDialogEx(const String& ACaption, const String& AText, int ADlgType,
                      bool& ACheckBoxState, const String& ACheckBoxText, bool AShowCheckBox,
                      const String& AButton4, const String& AButton3, const String& AButton2,
                      const String& AButton1, int AButtonCount)
{
    const QStringList All = {AButton1, AButton2, AButton3, AButton4};
    const QStringList Buttons = All.mid(0, std::clamp(AButtonCount, 0, 4));
    dblib::TMessageDialog Dialog(QApplication::activeWindow());
    Dialog.Build(ACaption, AText, ADlgType, ACheckBoxState, ACheckBoxText, AShowCheckBox, Buttons);
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        Dialog.move(Screen->geometry().center() - Dialog.rect().center());
    const int Result = Dialog.exec();
    if (AShowCheckBox)
        ACheckBoxState = Dialog.CheckBox1->isChecked();
    return Dialog.ButtonClicked ? Result : 0;
}

namespace {

int FixedButtons(const String& ACaption, const String& AText, int ADlgType,
                 const QList<Word>& ATextNumbers)
{
    QStringList Texts;
    for (Word Number : ATextNumbers)
        Texts << GetDBLanguageText(Number);
    while (Texts.size() < 4)
        Texts << String();
    bool Unused = false;
    return DBMessageDialogEx(ACaption, AText, ADlgType, Unused, String(), false, Texts[3], Texts[2],
                             Texts[1], Texts[0], int(ATextNumbers.size()));
}

} // namespace

int DBMessageOk(const String& ACaption, const String& AText, int ADlgType)
{
    return FixedButtons(ACaption, AText, ADlgType, {12});
}

int DBMessageYesNo(const String& ACaption, const String& AText, int ADlgType)
{
    return FixedButtons(ACaption, AText, ADlgType, {2, 3});
}

int DBMessageYesNoCancel(const String& ACaption, const String& AText, int ADlgType)
{
    return FixedButtons(ACaption, AText, ADlgType, {2, 3, 4});
}

bool DBInputText(const String& ACaption, const String& APrompt, String& AValue)
{
    QDialog Form(QApplication::activeWindow());
    Form.setObjectName(QStringLiteral("DBInputForm"));
    Form.setWindowTitle(ACaption);
    QFont Font(QStringLiteral("MS Sans Serif"));
    Font.setPointSize(8);
    Form.setFont(Font);
    const int ClientWidth = 280;
    auto* Prompt = new QLabel(APrompt, &Form);
    Prompt->setTextFormat(Qt::PlainText);
    Prompt->adjustSize();
    Prompt->move(10, 10);
    auto* Edit = new QLineEdit(&Form);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setMaxLength(255);
    Edit->setText(AValue);
    Edit->selectAll();
    Edit->setGeometry(10, Prompt->geometry().bottom() + 1 + 5, ClientWidth - 20,
                      Edit->sizeHint().height());
    Prompt->setBuddy(Edit);
    const int ButtonTop = Edit->geometry().bottom() + 1 + 10;
    const int Left = ClientWidth / 2 - (2 * 80 + 10) / 2;
    auto* Ok = new QPushButton(GetDBLanguageText(12), &Form);
    Ok->setObjectName(QStringLiteral("OKButton"));
    Ok->setGeometry(Left, ButtonTop, 80, 24);
    Ok->setDefault(true);
    QObject::connect(Ok, &QPushButton::clicked, &Form, &QDialog::accept);
    auto* Cancel = new QPushButton(GetDBLanguageText(4), &Form);
    Cancel->setObjectName(QStringLiteral("CancelButton"));
    Cancel->setGeometry(Left + 90, ButtonTop, 80, 24);
    QObject::connect(Cancel, &QPushButton::clicked, &Form, &QDialog::reject);
    Form.setFixedSize(ClientWidth, ButtonTop + 24 + 10);
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        Form.move(Screen->geometry().center() - Form.rect().center());
    Edit->setFocus();
    if (Form.exec() != QDialog::Accepted)
        return false;
    AValue = Edit->text();
    return true;
}
