/*
 * Builds a fixed-size dialog with message lines, a group of radio buttons, an optional check box
 * and two buttons, and runs it as one call. The constructor places everything by hand from top to
 * bottom, each part's position following from the height of those above. The caller gets back the
 * index of the choice, or -1 if the dialog was not accepted.
 */
#include "objectlists/gui/RadioSelectDialog.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "uikit/MrlPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 25;
constexpr int ChoiceHeight = 20;

} // namespace

TRadioselectDialog::TRadioselectDialog(const String& ACaption, const String& AMessage,
                                       const String& AGroupCaption, const QStringList& AChoices,
                                       const String& ACheckCaption, bool AChecked, QWidget* AParent)
    : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("RadioselectDialog"));
    setWindowTitle(ACaption);
    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    MrlPanel = new TMrlPanel(this);
    MrlPanel->setObjectName(QStringLiteral("MrlPanel"));
    Outer->addWidget(MrlPanel);

    const int Line = LineHeight();
    // Splitting an empty message would still give one empty part, and so a blank line; the test
    // avoids that.
    const QStringList Parts =
        AMessage.isEmpty() ? QStringList() : AMessage.split(QStringLiteral("&&"));
    for (const String& Part : Parts) {
        ++LineCount;
        auto* Label = new QLabel(Part, MrlPanel);
        Label->setObjectName(QStringLiteral("Line%1").arg(LineCount));
        // The measured width gets 30 percent and 8 pixels to spare: 100 becomes 138.
        const int Width = int(std::lround(1.3 * Label->fontMetrics().horizontalAdvance(Part))) + 8;
        Label->setGeometry(8, LineCount * Line + TextTop, Width, Line);
        LongestLine = std::max(LongestLine, Width);
    }

    RadioGroup = new QGroupBox(AGroupCaption, MrlPanel);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    FButtons = new QButtonGroup(this);
    int Widest = 0;
    for (int I = 0; I < AChoices.size(); ++I) {
        auto* B = new QRadioButton(AChoices[I], RadioGroup);
        // The id is the index in AChoices, which is what Choice returns.
        FButtons->addButton(B, I);
        Widest = std::max(Widest, B->sizeHint().width());
    }
    // Room for the message, with one line to spare: two lines of 16 pixels move the group down by
    // 48, none leave it in place.
    const int Moved = LineCount > 0 ? (LineCount + 1) * Line : 0;
    const int GroupWidth = std::max({LongestLine, Widest + 32, 160});
    const int Top = RadioGroup->fontMetrics().height() + 6;
    // With a title font 14 pixels high, Top is 20 and three choices give 20 + 60 + 8 = 88.
    const int GroupHeight = Top + int(AChoices.size()) * ChoiceHeight + 8;
    for (int I = 0; I < AChoices.size(); ++I)
        FButtons->button(I)->setGeometry(12, Top + I * ChoiceHeight, GroupWidth - 20, ChoiceHeight);
    RadioGroup->setGeometry(8, GroupTop + Moved, GroupWidth, GroupHeight);
    // The first choice is preselected; the test covers an empty list, for which Choice returns -1.
    if (FButtons->button(0))
        FButtons->button(0)->setChecked(true);

    CheckBox1 = new QCheckBox(ACheckCaption, MrlPanel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(AChecked);
    const bool Check = !ACheckCaption.trimmed().isEmpty();
    // The box is created even without a caption, because Checked reads it; hidden, it simply hands
    // AChecked back.
    CheckBox1->setVisible(Check);
    const int Below = GroupTop + Moved + GroupHeight + 6;
    CheckBox1->setGeometry(8, Below, GroupWidth, 20);

    const int ButtonsTop = Below + (Check ? 20 : 0);
    OkBtn = new QPushButton(GetLanguageText(119), MrlPanel);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(GetLanguageText(56), MrlPanel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    const int ClientWidth = GroupWidth + 16;
    // Placed from the right edge: a group 200 wide gives a client width of 216, with Cancel at 128
    // and OK at 40.
    CancelBtn->setGeometry(ClientWidth - 8 - ButtonWidth, ButtonsTop, ButtonWidth, ButtonHeight);
    OkBtn->setGeometry(ClientWidth - 16 - 2 * ButtonWidth, ButtonsTop, ButtonWidth, ButtonHeight);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Must follow the positions above: the room left under the buttons is 15 minus GroupTop, so a
    // larger GroupTop or ButtonHeight needs a larger 46.
    setFixedSize(ClientWidth, GroupHeight + 46 + Moved + (Check ? 20 : 0));
}

int TRadioselectDialog::LineHeight() const
{
    // 16 pixels at scale 1, 24 at scale 1.5.
    return int(std::lround(16 * ScreenScaleFactor()));
}

int TRadioselectDialog::Choice() const
{
    return FButtons->checkedId();
}

bool TRadioselectDialog::Checked() const
{
    return CheckBox1->isChecked();
}

int ExecuteRadioSelectDialog(const String& ACaption, const String& AMessage,
                             const String& AGroupCaption, const QStringList& AChoices,
                             const String& ACheckCaption, bool& AChecked)
{
    TRadioselectDialog Dialog(ACaption, AMessage, AGroupCaption, AChoices, ACheckCaption, AChecked);
    // On cancel AChecked keeps the caller's value; it is written only after the dialog was
    // accepted.
    if (!RunForm(&Dialog, QStringLiteral("TRadioselectDialog")))
        return -1;
    AChecked = Dialog.Checked();
    return Dialog.Choice();
}
