/*
 * Lets the user choose a colour from swatches or from Qt's colour dialog. TFormColor serves both
 * as the pop-up of TAdvDropDownColor and as a modal form run by ShowColorForm; the owner pointer
 * decides which way a pick travels. The form keeps the stored colour, while swatches hold the
 * displayed one after SwapBlackAndWhite, and a click swaps it back. The custom and other colour
 * lists belong to the caller and are edited in place. PrepareShow copies them into the swatches,
 * so it has to run before the form is shown and after the lists change.
 */
#include "uikit/ColorPicker.h"

#include "foundation/ColorLists.h"
#include "foundation/PenColors.h"
#include "platform/graphics/Canvas.h"
#include "uikit/DialogBase.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int SwatchSize = 16;
// The window colour of an unused slot until it is given one.
constexpr TColor clWindow = 0xFFFFFF;
// Surplus entries of the other-colour list after the colour dialog; its own limit.
constexpr size_t OtherColorsAfterDialog = 16;

// Windows colours may carry a system-colour flag in the high byte: such values are not listed.
bool IsListable(TColor AColor)
{
    return (AColor & 0x80000000u) == 0;
}

// The standard swatches keep the initial pen colours, whatever the screen colours do.
bool IsStandardCopy(TColor AColor)
{
    const TPenColors& Table = DefaultPenColors();
    return std::find(Table.begin(), Table.begin() + 16, AColor) != Table.begin() + 16;
}

String RgbHint(TColor AColor)
{
    if (!IsListable(AColor))
        return String();
    // Red sits in the low byte of a TColor, so 0x0000FF reads R:255, G:0, B:0.
    return QStringLiteral("R:%1\nG:%2\nB:%3")
        .arg(GetRValue(AColor))
        .arg(GetGValue(AColor))
        .arg(GetBValue(AColor));
}

// A group: its caption above two rows of eight swatches.
QWidget* CaptionedSwatches(QWidget* AParent, QLabel*& ACaption,
                           std::array<TColorSwatch*, 16>& ASwatches)
{
    // The panel owns the caption and the swatches through Qt's parent links; the two reference
    // parameters just hand the pointers back to the form.
    auto* Panel = new QWidget(AParent);
    auto* Grid = new QGridLayout(Panel);
    Grid->setContentsMargins(4, 2, 4, 2);
    Grid->setSpacing(4);
    ACaption = new QLabel(Panel);
    Grid->addWidget(ACaption, 0, 0, 1, 8);
    for (int i = 0; i < 16; ++i) {
        ASwatches[size_t(i)] = new TColorSwatch(Panel);
        // Row 0 belongs to the caption, so swatch 11 lands in row 2, column 3.
        Grid->addWidget(ASwatches[size_t(i)], 1 + i / 8, i % 8);
    }
    return Panel;
}

} // namespace

// --- swatch ------------------------------------------------------------------------------------

TColorSwatch::TColorSwatch(QWidget* AParent) : QWidget(AParent)
{
    // Two pixels on each side leave room for the dotted mark around the colour box.
    setFixedSize(SwatchSize + 4, SwatchSize + 4);
}

void TColorSwatch::SetDisplayColor(TColor AColor)
{
    FColor = AColor;
    update();
}

void TColorSwatch::SetMarked(bool AMarked)
{
    FMarked = AMarked;
    update();
}

void TColorSwatch::SetText(const String& AText)
{
    FText = AText;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    const QRect Box(2, 2, SwatchSize, SwatchSize);
    // A one-pixel outline reaches one pixel beyond the rectangle's width, so the mark is 19 wide
    // to cover pixels 0 to 19 of the 20. The boxes below are shrunk by one for the same reason.
    if (FMarked) {
        P.setPen(QPen(ToQColor(PenColor(co_HighLight)), 1, Qt::DotLine));
        P.drawRect(Box.adjusted(-2, -2, 1, 1));
    }
    P.setPen(QColor(0xE3, 0xE3, 0xE3));
    // A swatch with text shows no colour, so its stored colour value does not matter.
    if (!FText.isEmpty()) {
        P.drawRect(Box.adjusted(0, 0, -1, -1));
        P.setPen(Qt::black);
        P.drawText(Box, Qt::AlignCenter, FText);
        return;
    }
    // Both the flag bit and other values above 0xFFFFFF are no plain RGB colour; the click handler
    // in TFormColor applies the same test before it picks one.
    if (IsListable(FColor) && FColor <= 0xFFFFFF)
        P.setBrush(ToQColor(FColor));
    else
        P.setBrush(QBrush(Qt::gray, Qt::DiagCrossPattern)); // an unused custom slot
    P.drawRect(Box.adjusted(0, 0, -1, -1));
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // dragging off the swatch cancels the click.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()))
        emit Picked();
}

// --- colour dialog -------------------------------------------------------------------------------

bool RunColorDialog(TColor& AColor, QStringList& ASlots, bool AEditSlots)
{
    // The dialog's slots are process-wide in Qt: keep them and put them back afterwards.
    std::array<QColor, 16> Saved;
    // Qt has no notion of an empty slot, so empty ones go in as white and this array remembers
    // which they were.
    std::array<bool, 16> Unused{};
    for (int i = 0; i < 16; ++i) {
        Saved[size_t(i)] = QColorDialog::customColor(i);
        // A list shorter than 16 counts as having empty slots at its end.
        const String Text = i < ASlots.size() ? ASlots.at(i) : String();
        Unused[size_t(i)] = Text.isEmpty();
        QColorDialog::setCustomColor(i, Unused[size_t(i)] ? QColor(Qt::white)
                                                          : ToQColor(ColorFromSlotText(Text)));
    }
    QColorDialog Dialog;
    Dialog.setOption(QColorDialog::DontUseNativeDialog);
    Dialog.setCurrentColor(ToQColor(AColor));
    const bool Ok = RunForm(&Dialog, QStringLiteral("TColorDialog"));
    // After a cancel neither the colour nor the slots are touched.
    if (Ok) {
        AColor = FromQColor(Dialog.currentColor());
        if (AEditSlots) {
            ASlots.clear();
            for (int i = 0; i < 16; ++i) {
                const QColor C = QColorDialog::customColor(i);
                // A slot that began empty and is still white goes back as empty text; one that
                // held white from the start is written as a colour.
                ASlots << (Unused[size_t(i)] && C == QColor(Qt::white)
                               ? String()
                               : ColorSlotText(FromQColor(C)));
            }
        }
    }
    // Done on cancel as well, and not before the edited slots have been read above.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, Saved[size_t(i)]);
    return Ok;
}

// --- picker form ---------------------------------------------------------------------------------

TFormColor::TFormColor(TAdvDropDownColor* AOwner, QWidget* AParent)
    : QDialog(AParent), FCurrentlyUsedColor(clWindow), FOwner(AOwner)
{
    setObjectName(QStringLiteral("FormColor"));
    // As a pop-up the form closes on a click outside it. Without an owner it stays an ordinary
    // dialog.
    if (AOwner)
        setWindowFlags(Qt::Popup);
    auto* Column = new QVBoxLayout(this);
    Column->setContentsMargins(2, 2, 2, 2);
    Column->setSpacing(2);
    // Keeps the form at the size its layout asks for, so it shrinks when LayoutPanels hides a
    // group.
    Column->setSizeConstraint(QLayout::SetFixedSize);

    auto* Current = new QWidget(this);
    auto* CurrentRow = new QHBoxLayout(Current);
    CurrentRow->setContentsMargins(4, 2, 4, 2);
    FCurrentLabel = new QLabel(Current);
    FSelected = new TColorSwatch(Current);
    CurrentRow->addWidget(FCurrentLabel, 1);
    CurrentRow->addWidget(FSelected);
    Column->addWidget(Current);

    Column->addWidget(CaptionedSwatches(this, FStandardCaption, FStandard));
    // The last standard swatch stands for "no print" and carries text; PrepareShow colours just
    // the 15 before it.
    FStandard[15]->SetText(QStringLiteral("NP"));
    FUserPanel = CaptionedSwatches(this, FUserCaption, FUser);
    Column->addWidget(FUserPanel);
    FOtherPanel = CaptionedSwatches(this, FOtherCaption, FOther);
    Column->addWidget(FOtherPanel);

    FBottomPanel = new QWidget(this);
    auto* Bottom = new QHBoxLayout(FBottomPanel);
    Bottom->setContentsMargins(4, 2, 4, 2);
    FMoreLabel = new QLabel(FBottomPanel);
    FMoreButton = new QPushButton(QStringLiteral("..."), FBottomPanel);
    FMoreButton->setFixedWidth(32);
    Bottom->addWidget(FMoreLabel, 1);
    Bottom->addWidget(FMoreButton);
    Column->addWidget(FBottomPanel);
    connect(FMoreButton, &QPushButton::clicked, this, &TFormColor::OpenColorDialog);

    // One handler serves all three groups. The no-print swatch is tested first because its display
    // colour is not what a click on it means. For the others the swap is applied a second time to
    // undo the first: a stored black that shows as white is handed on as black.
    for (int i = 0; i < 16; ++i) {
        for (TColorSwatch* S : {FStandard[size_t(i)], FUser[size_t(i)], FOther[size_t(i)]})
            connect(S, &TColorSwatch::Picked, this, [this, S] {
                if (S == NoPrintSwatch())
                    Pick(NoPrintColor);
                else if (IsListable(S->DisplayColor()) && S->DisplayColor() <= 0xFFFFFF)
                    Pick(SwapBlackAndWhite(S->DisplayColor(), FSwopBlackAndWhite));
            });
    }
    // Default captions, in place until SetCaptions is called with others.
    SetCaptions(QStringLiteral("Current color"), QStringLiteral("Standard colors"),
                QStringLiteral("Userdefined colors"), QStringLiteral("Other colors"),
                QStringLiteral("More colors"));
}

void TFormColor::SetCaptions(const String& ACurrent, const String& AStandard, const String& AUser,
                             const String& AOther, const String& AMore)
{
    FCurrentLabel->setText(ACurrent);
    FStandardCaption->setText(AStandard);
    FUserCaption->setText(AUser);
    FOtherCaption->setText(AOther);
    FMoreLabel->setText(AMore);
}

void TFormColor::SetCurrentlyUsedColor(TColor AColor)
{
    // The unswapped colour is kept, as it is what later picks and dialogs start from. No-print is
    // judged on this stored value, since the displayed one may differ.
    FCurrentlyUsedColor = AColor;
    const TColor Shown = SwapBlackAndWhite(AColor, FSwopBlackAndWhite);
    FSelected->SetDisplayColor(Shown);
    if (FOwner)
        FOwner->ShowColor(Shown, AColor == NoPrintColor);
    UpdateMarks();
}

void TFormColor::SetSwopBlackAndWhite(bool ASwop)
{
    FSwopBlackAndWhite = ASwop;
    // Sets the same colour again to refresh the current swatch, the owner's field and the marks.
    // The group swatches follow at the next PrepareShow.
    SetCurrentlyUsedColor(FCurrentlyUsedColor);
}

void TFormColor::PrepareShow()
{
    FSelected->SetDisplayColor(SwapBlackAndWhite(FCurrentlyUsedColor, FSwopBlackAndWhite));
    const TPenColors& Table = DefaultPenColors();
    // The table entry at Co_NoPrint is left out, so the entries after it move up one place and 15
    // swatches cover the rest.
    for (int i = 0; i < 15; ++i) {
        const TColor C = Table[size_t(i < Co_NoPrint ? i : i + 1)];
        FStandard[size_t(i)]->SetDisplayColor(SwapBlackAndWhite(C, FSwopBlackAndWhite));
    }
    const auto Fill = [this](std::array<TColorSwatch*, 16>& ASwatches, const TColorList* AList,
                             bool AOthers) {
        // Counts swatches filled, not list entries read, so entries passed over leave no gaps in
        // the rows.
        size_t Used = 0;
        if (AList)
            for (TColor C : *AList) {
                // Entries beyond the sixteenth that qualifies stay in the list but are not shown.
                if (Used == ASwatches.size())
                    break;
                if (!IsListable(C))
                    continue;
                // Other colours are limited to those the standard and custom groups do not already
                // offer.
                if (AOthers &&
                    (IsStandardCopy(C) ||
                     (CustomColors && std::find(CustomColors->begin(), CustomColors->end(), C) !=
                                          CustomColors->end())))
                    continue;
                ASwatches[Used]->SetDisplayColor(SwapBlackAndWhite(C, FSwopBlackAndWhite));
                ASwatches[Used++]->setVisible(true);
            }
        // Hides the swatches left over; with a null list that is the whole group.
        for (size_t i = Used; i < ASwatches.size(); ++i)
            ASwatches[i]->setVisible(false);
    };
    Fill(FUser, CustomColors, false);
    Fill(FOther, OtherColors, true);
    // Hints read the display colours, so they come after all groups are filled.
    for (auto* Group : {&FStandard, &FUser, &FOther})
        for (TColorSwatch* S : *Group)
            S->setToolTip(S == NoPrintSwatch() ? String() : RgbHint(S->DisplayColor()));
    LayoutPanels();
    // Marks depend on both the colours and the hidden state set above, so this comes last.
    UpdateMarks();
}

void TFormColor::LayoutPanels()
{
    // A group needs a list as well as permission for RGB values; a null list hides it even when
    // they are allowed.
    FUserPanel->setVisible(AllowRGBValues && CustomColors);
    FOtherPanel->setVisible(AllowRGBValues && OtherColors);
    FBottomPanel->setVisible(AllowRGBValues);
    adjustSize();
}

void TFormColor::UpdateMarks()
{
    const TColor Shown = SwapBlackAndWhite(FCurrentlyUsedColor, FSwopBlackAndWhite);
    // The same colour can be marked in more than one group. isHidden is asked instead of isVisible
    // because a child of a form not yet shown is never visible, and then nothing would be marked
    // on opening.
    for (auto* Group : {&FStandard, &FUser, &FOther})
        for (TColorSwatch* S : *Group)
            S->SetMarked(S == NoPrintSwatch() ? FCurrentlyUsedColor == NoPrintColor
                                              : !S->isHidden() && S->DisplayColor() == Shown);
}

void TFormColor::Pick(TColor AStored)
{
    SetCurrentlyUsedColor(AStored);
    // With an owner the new colour has already reached it through ShowColor, so the pop-up just
    // closes and the owner signals the change.
    if (FOwner) {
        FOwner->CloseUp();
        emit FOwner->Changed();
        return;
    }
    // Must be set before accept, which calls done: without the flag done would replace the choice
    // with -1.
    FSkipClose = true;
    FChoice = int(AStored);
    accept();
}

// Escape and the close button end here too, so leaving without a pick yields -1 instead of a
// colour.
void TFormColor::done(int AResult)
{
    if (!FSkipClose)
        FChoice = -1;
    QDialog::done(AResult);
}

void TFormColor::OpenColorDialog()
{
    QStringList Slots;
    if (CustomColors)
        for (size_t i = 0; i < std::min<size_t>(16, CustomColors->size()); ++i) {
            const TColor C = (*CustomColors)[i];
            // An unused slot travels as empty text, both into the dialog and back.
            Slots << (C == NoColorSlot ? String() : ColorSlotText(C));
        }
    // The dialog overwrites Slots, and the update below needs the texts from before it as well.
    const QStringList Old = Slots;
    TColor Chosen = FCurrentlyUsedColor;
    const bool Edit = AllowEditOfUserColors && CustomColors;
    if (!RunColorDialog(Chosen, Slots, Edit))
        return;
    SetCurrentlyUsedColor(Chosen);
    if (Edit) {
        UpdateCustomColorList(Old, Slots);
        // The loop below writes by index, so the list needs 16 entries first. The dialog returned
        // 16 slots, so the zeros filled in here are all overwritten.
        if (CustomColors->size() < 16)
            CustomColors->resize(16, 0);
        for (int i = 0; i < 16 && i < Slots.size(); ++i)
            (*CustomColors)[size_t(i)] =
                Slots.at(i).isEmpty() ? NoColorSlot : ColorFromSlotText(Slots.at(i));
    }
    // Runs after the custom list has been updated, so a colour just placed in a slot is not listed
    // a second time among the others. A colour already in the list keeps its place.
    if (OtherColors && !IsStandardCopy(Chosen) &&
        !(CustomColors &&
          std::find(CustomColors->begin(), CustomColors->end(), Chosen) != CustomColors->end()) &&
        std::find(OtherColors->begin(), OtherColors->end(), Chosen) == OtherColors->end()) {
        OtherColors->insert(OtherColors->begin(), Chosen);
        // New colours enter at the front, so the limit drops those at the back.
        if (OtherColors->size() > OtherColorsAfterDialog)
            OtherColors->resize(OtherColorsAfterDialog);
    }
    PrepareShow();
    if (FOwner) {
        // Sent after the lists are up to date, so a receiver that reads them finds the new
        // entries.
        emit FOwner->Changed();
        FOwner->FEdit->setFocus();
    }
}

// Runs the picker modally and returns the picked colour as stored, or -1 if the form was closed
// without a pick. The lists are used through the pointers and may be changed by the colour dialog,
// even when -1 comes back; either may be null.
int ShowColorForm(TColor ACurrent, TColorList* ACustom, TColorList* AOther, bool AAllowRGBValues,
                  bool AAllowEditOfUserColors, bool ASwopBlackAndWhite)
{
    TFormColor Form(nullptr);
    Form.CustomColors = ACustom;
    Form.OtherColors = AOther;
    Form.AllowRGBValues = AAllowRGBValues;
    Form.AllowEditOfUserColors = AAllowEditOfUserColors;
    Form.SetSwopBlackAndWhite(ASwopBlackAndWhite);
    Form.SetCurrentlyUsedColor(ACurrent);
    // Fills the swatches from the lists and flags set above, so it has to follow them.
    Form.PrepareShow();
    RunForm(&Form, QStringLiteral("TFormColor"));
    return Form.Choice();
}

// --- drop-down -----------------------------------------------------------------------------------

TAdvDropDownColor::TAdvDropDownColor(QWidget* AParent) : QWidget(AParent)
{
    auto* Row = new QHBoxLayout(this);
    Row->setContentsMargins(0, 0, 0, 0);
    Row->setSpacing(0);
    FEdit = new QLineEdit(this);
    // The field displays the colour and takes the focus, but nothing can be typed into it.
    FEdit->setReadOnly(true);
    FEdit->setAlignment(Qt::AlignCenter);
    FButton = new QToolButton(this);
    FButton->setArrowType(Qt::DownArrow);
    // Together with the focus proxy below, this keeps the focus in the field when the button is
    // clicked.
    FButton->setFocusPolicy(Qt::NoFocus);
    Row->addWidget(FEdit, 1);
    Row->addWidget(FButton);
    FForm = new TFormColor(this, this);
    FForm->AllowRGBValues = true;
    connect(FButton, &QToolButton::clicked, this, &TAdvDropDownColor::DropDown);
    setFocusProxy(FEdit);
    // Calls back into ShowColor, which writes to FEdit, so the field must exist by now.
    FForm->SetCurrentlyUsedColor(clWindow);
}

void TAdvDropDownColor::SetCaptions(const String& ACurrent, const String& AStandard,
                                    const String& AUser, const String& AOther, const String& AMore)
{
    FForm->SetCaptions(ACurrent, AStandard, AUser, AOther, AMore);
}

void TAdvDropDownColor::DropDown()
{
    // Refilled at each opening, because the caller may have changed the lists meanwhile.
    FForm->PrepareShow();
    // The pop-up is a window of its own, so the lower left corner is needed in screen coordinates.
    FForm->move(mapToGlobal(QPoint(0, height())));
    FForm->show();
}

void TAdvDropDownColor::CloseUp()
{
    // Hiding leaves the form in place for the next DropDown and does not go through done.
    FForm->hide();
}

bool TAdvDropDownColor::IsDroppedDown() const
{
    return FForm->isVisible();
}

void TAdvDropDownColor::ShowColor(TColor ADisplayed, bool ANoPrint)
{
    FEdit->setText(ANoPrint ? QStringLiteral("NP") : String());
    QPalette P = FEdit->palette();
    P.setColor(QPalette::Base, ToQColor(ADisplayed));
    // Keeps "NP" readable on the colour behind it: pure red has a grey value of 87 and gets white
    // text, yellow has 215 and gets black.
    P.setColor(QPalette::Text, qGray(ToQColor(ADisplayed).rgb()) < 128 ? Qt::white : Qt::black);
    FEdit->setPalette(P);
}
