/*
 * Carries the options of one data-field number between an option state and the widgets that show
 * it. Set-up gets the state from SetupDataNoOptions and applies it to two radio groups and five
 * check boxes; reading collects the widgets into a state again and has ReadDataNoOptions turn it
 * into options. The panel wraps both directions for widgets of its own and remembers the number
 * and placing flag of its last Setup, on which Read depends. Null controls are skipped throughout,
 * so a dialog may pass only the ones it has.
 */
#include "lists/gui/DataFieldOptions.h"

#include "foundation/ProgramState.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int ItemPitch = 17;
constexpr int ItemTop = 7;
// A group of n items needs 7 + 17 * n pixels: five need 92 and fit in 97, six need 109 and fit in
// 119.
constexpr int GroupHeight = 97;
constexpr int FileListGroupHeight = 119;
constexpr int GroupWidth = 180;
constexpr int CheckWidth = 200;
constexpr int ColumnGap = 6;

TDataNoOptionContext Context(bool APlacing, bool AInchMode)
{
    return {ProgramType(), APlacing, AInchMode};
}

// The top-level window's object name decides, without regard to case. The control must therefore
// already sit in its dialog, and the dialog must have its name, before the first set-up.
bool OnFileListDialog(const QWidget* AControl)
{
    const QWidget* Form = AControl->window();
    return Form && Form->objectName().toUpper() == QStringLiteral("FILELISTDIALOG");
}

void ApplyGroup(TOptionRadioGroup* AGroup, const TOptionGroupState& AState)
{
    if (!AGroup)
        return;
    AGroup->setTitle(AState.Caption);
    AGroup->SetItems(AState.Items);
    // The index comes after the items, because SetItems deletes the old buttons and the checked
    // one with them.
    AGroup->SetItemIndex(AState.ItemIndex);
    AGroup->setHidden(AState.Items.isEmpty() && AState.Caption.isEmpty());
}

void ApplyCheck(QCheckBox* ABox, const TOptionCheckState& AState)
{
    if (!ABox)
        return;
    ABox->setText(AState.Caption);
    ABox->setToolTip(AState.Hint);
    ABox->setChecked(AState.Checked);
    ABox->setHidden(!AState.Visible);
}

// Where a visible box stands (see TOptionCheckPlace).
void PlaceCheck(const TDataFieldOptionControls& C, QCheckBox* ABox, const TOptionCheckState& S,
                int AStackTop)
{
    if (!ABox || !S.Visible)
        return;
    switch (S.Place) {
    case TOptionCheckPlace::Stacked:
        ABox->move(ABox->x(), AStackTop + ItemPitch * S.Slot);
        break;
    case TOptionCheckPlace::Fixed73:
        ABox->move(ABox->x(), 73);
        break;
    case TOptionCheckPlace::BelowGroup2:
        // The box takes the row that the next radio item would have: below three items it stands 7
        // + 17 * 3 = 58 pixels under the group's top. The group must have its new items by then,
        // and box and group must share a parent for the coordinates to match.
        if (C.Options2)
            ABox->move(C.Options2->x() + 8,
                       C.Options2->y() + ItemTop + ItemPitch * C.Options2->Count());
        break;
    }
}

// Collects only what the user can change, plus the tag and the visibility; captions, hints and
// places keep their defaults.
TDataNoOptionState StateOf(const TDataFieldOptionControls& C, Integer ADataNo)
{
    TDataNoOptionState S;
    S.DataNo = ADataNo;
    if (C.Options1)
        S.Group1.ItemIndex = C.Options1->ItemIndex();
    if (C.Options2) {
        S.Group2.ItemIndex = C.Options2->ItemIndex();
        S.Group2Tag = C.Options2->Tag;
    }
    for (size_t I = 0; I < C.Checks.size(); ++I)
        if (QCheckBox* B = C.Checks[I]) {
            // isHidden tells whether the box itself was hidden, so the answer is right even while
            // the whole dialog is not on screen; isVisible would be false then.
            S.Checks[I].Visible = !B->isHidden();
            S.Checks[I].Checked = B->isChecked();
        }
    return S;
}

} // namespace

// ---------------------------------------------------------------- TOptionRadioGroup

TOptionRadioGroup::TOptionRadioGroup(QWidget* AParent)
    : QGroupBox(AParent), FGroup(new QButtonGroup(this))
{
    FGroup->setExclusive(true);
    // idClicked comes only from the user's clicks, so SetItemIndex never raises ItemClicked.
    connect(FGroup, &QButtonGroup::idClicked, this, &TOptionRadioGroup::ItemClicked);
}

void TOptionRadioGroup::SetItems(const QStringList& AItems)
{
    for (QRadioButton* B : FButtons) {
        // The buttons are deleted at once, so this must not run from a signal of one of them.
        FGroup->removeButton(B);
        delete B;
    }
    FButtons.clear();
    for (int I = 0; I < AItems.size(); ++I) {
        auto* B = new QRadioButton(AItems[I], this);
        B->setObjectName(QStringLiteral("Item%1").arg(I));
        B->setGeometry(8, ItemTop + ItemPitch * I, width() - 12, ItemPitch);
        // The id is the item's index; ItemIndex relies on it and gets -1 from checkedId when
        // nothing is checked.
        FGroup->addButton(B, I);
        // A child added to a parent already on screen stays hidden until it is shown.
        B->show();
        FButtons.push_back(B);
    }
}

// Must be called again after each SetItems, since new buttons are placed by hand and do not join
// the layout by themselves.
void TOptionRadioGroup::LayOutItems()
{
    auto* L = qobject_cast<QVBoxLayout*>(layout());
    if (!L)
        L = new QVBoxLayout(this);
    for (QRadioButton* B : FButtons)
        L->addWidget(B);
}

QStringList TOptionRadioGroup::Items() const
{
    QStringList L;
    for (const QRadioButton* B : FButtons)
        L << B->text();
    return L;
}

QRadioButton* TOptionRadioGroup::Button(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FButtons[size_t(AIndex)] : nullptr;
}

int TOptionRadioGroup::ItemIndex() const
{
    return FGroup->checkedId();
}

void TOptionRadioGroup::SetItemIndex(int AIndex)
{
    if (QRadioButton* B = Button(AIndex)) {
        B->setChecked(true);
        return;
    }
    // An index out of range, such as -1, clears the choice. An exclusive group refuses to uncheck
    // its checked button, so exclusivity is lifted for that moment.
    if (QAbstractButton* Checked = FGroup->checkedButton()) {
        FGroup->setExclusive(false);
        Checked->setChecked(false);
        FGroup->setExclusive(true);
    }
}

// ---------------------------------------------------------------- the controls

void ResetDataFieldOptionPlaces(const TDataFieldOptionControls& C, int ATop)
{
    const int Left = C.Checks[3] ? C.Checks[3]->x() : 0;
    int Slot = 0;
    for (size_t Box : {3u, 0u, 2u, 1u, 4u})
        if (QCheckBox* B = C.Checks[Box])
            B->move(Left, ATop + ItemPitch * Slot++);
}

void SetupDataFieldOptionControls(const TDataFieldOptionControls& C, bool APlacing, Integer ADataNo,
                                  Byte AOptions, const TDfOptions* AOptionsEx, bool AInchMode)
{
    const TDataNoOptionState S =
        SetupDataNoOptions(Context(APlacing, AInchMode), ADataNo, AOptions, AOptionsEx);
    for (TOptionRadioGroup* G : {C.Options1, C.Options2})
        if (G) {
            G->resize(G->width(), OnFileListDialog(G) ? FileListGroupHeight : GroupHeight);
            // A tag of 0 turns UpdateDataFieldQuantityOption off; a number that needs it sets the
            // tag of the second group again below.
            G->Tag = 0;
        }
    ApplyGroup(C.Options1, S.Group1);
    ApplyGroup(C.Options2, S.Group2);
    if (C.Options2)
        C.Options2->Tag = S.Group2Tag;
    const int StackTop = C.Checks[3] ? C.Checks[3]->y() : 0;
    for (size_t I = 0; I < C.Checks.size(); ++I)
        ApplyCheck(C.Checks[I], S.Checks[I]);
    // Every box is placed from the stack top, which is Option4Chk's before any moves.
    for (size_t I = 0; I < C.Checks.size(); ++I)
        PlaceCheck(C, C.Checks[I], S.Checks[I], StackTop);
}

TDataNoOptions ReadDataFieldOptionControls(const TDataFieldOptionControls& C, bool APlacing,
                                           Integer ADataNo)
{
    return ReadDataNoOptions(Context(APlacing, false), StateOf(C, ADataNo));
}

void UpdateDataFieldQuantityOption(const TDataFieldOptionControls& C)
{
    if (!C.Options2 || C.Options2->Tag == 0 || !C.Checks[1])
        return;
    // The tag stands in for the data number, so this works without knowing which number was set up
    // last.
    TDataNoOptionState S = StateOf(C, C.Options2->Tag);
    S.Checks[1].Place = TOptionCheckPlace::BelowGroup2;
    UpdateQuantityOption(S);
    C.Checks[1]->setText(S.Checks[1].Caption);
    C.Checks[1]->setHidden(!S.Checks[1].Visible);
    // The stack top of 0 plays no part, as the place was set to BelowGroup2 above.
    PlaceCheck(C, C.Checks[1], S.Checks[1], 0);
}

// ---------------------------------------------------------------- TDataFieldOptionPanel

TDataFieldOptionPanel::TDataFieldOptionPanel(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("OptionsPanel"));
    Options1RadioGrp = new TOptionRadioGroup(this);
    Options1RadioGrp->setObjectName(QStringLiteral("Options1RadioGrp"));
    Options1RadioGrp->setGeometry(0, 0, GroupWidth, GroupHeight);
    Options2RadioGrp = new TOptionRadioGroup(this);
    Options2RadioGrp->setObjectName(QStringLiteral("Options2RadioGrp"));
    Options2RadioGrp->setGeometry(GroupWidth + ColumnGap, 0, GroupWidth, GroupHeight);
    const int CheckLeft = 2 * (GroupWidth + ColumnGap);
    QCheckBox** Boxes[] = {&Option1Chk, &Option2Chk, &Option3Chk, &Option4Chk, &Option5Chk};
    for (int I = 0; I < 5; ++I) {
        auto* B = new QCheckBox(this);
        B->setObjectName(QStringLiteral("Option%1Chk").arg(I + 1));
        B->setGeometry(CheckLeft, 0, CheckWidth, ItemPitch);
        B->installEventFilter(this);
        B->hide();
        *Boxes[I] = B;
        // The fifth box is left out here and in eventFilter, so an owner that wants its clicks has
        // to connect to it directly.
        if (I < 4)
            connect(B, &QCheckBox::clicked, this, &TDataFieldOptionPanel::OptionsTouched);
    }
    for (TOptionRadioGroup* G : {Options1RadioGrp, Options2RadioGrp}) {
        G->hide();
        connect(G, &TOptionRadioGroup::ItemClicked, this, &TDataFieldOptionPanel::OptionsTouched);
    }
    connect(Options2RadioGrp, &TOptionRadioGroup::ItemClicked, this,
            [this] { UpdateDataFieldQuantityOption(Controls()); });
    setMinimumSize(CheckLeft + CheckWidth, FileListGroupHeight);
}

TDataFieldOptionControls TDataFieldOptionPanel::Controls() const
{
    return {Options1RadioGrp,
            Options2RadioGrp,
            {Option1Chk, Option2Chk, Option3Chk, Option4Chk, Option5Chk}};
}

void TDataFieldOptionPanel::Setup(Integer ADataNo, Byte AOptions, const TDfOptions* AOptionsEx,
                                  bool APlacing, bool AInchMode)
{
    FDataNo = ADataNo;
    FPlacing = APlacing;
    // Set-up stacks the boxes from Option4Chk's top and may move that box itself. From a top of 5,
    // slot 2 puts it at 39, and without this reset the next set-up would start its stack there.
    ResetDataFieldOptionPlaces(Controls(), Options2RadioGrp->y() + 5);
    SetupDataFieldOptionControls(Controls(), APlacing, ADataNo, AOptions, AOptionsEx, AInchMode);
}

TDataNoOptions TDataFieldOptionPanel::Read() const
{
    return ReadDataFieldOptionControls(Controls(), FPlacing, FDataNo);
}

void TDataFieldOptionPanel::SetOptionsValid(bool AValid)
{
    FValid = AValid;
    // Only the colour changes and the controls stay usable; the children inherit it from the
    // panel's palette.
    QPalette P = palette();
    const QColor Colour =
        AValid ? QColor(Qt::black)
               : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        P.setColor(Role, Colour);
    setPalette(P);
}

bool TDataFieldOptionPanel::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The signal goes out before the box handles the key, so a listener reading the controls now
    // still sees the old check mark.
    if (AEvent->type() == QEvent::KeyPress && AWatched != Option5Chk)
        emit OptionsTouched();
    return QWidget::eventFilter(AWatched, AEvent);
}
