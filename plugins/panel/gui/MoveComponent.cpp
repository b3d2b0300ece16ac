/*
 * Moves one module past its siblings in the tree, one step per button click or arrow key, and has
 * the caller redraw after each step. SwapItems changes the tree at once and follows the module
 * through FNode, so closing has nothing to apply: done only compares FNode with the index at
 * opening. The tree is held by reference and must outlive the dialog.
 */
#include "MoveComponent.h"

#include "PanelWidgets.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace panel {

TFormMoveComponent::TFormMoveComponent(QWidget* owner, TModuleTree& tree, int nodeIndex,
                                       const String& compFunc, const String& typeDesc,
                                       std::function<void(int)> redraw,
                                       const std::function<String(int)>& text, String positionsFile)
    : QDialog(owner), FTree(tree), FBornIndex(nodeIndex), FNode(nodeIndex),
      FRedraw(std::move(redraw)), FPositionsFile(std::move(positionsFile))
{
    setObjectName(QStringLiteral("FormMoveComponent"));
    setWindowTitle(text(112));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(343, 81);
    auto* grid = new QGridLayout(this);
    FLeft = NamedWidget<QToolButton>(this, QStringLiteral("SpeedButtonMoveLeft"));
    FLeft->setArrowType(Qt::LeftArrow);
    FRight = NamedWidget<QToolButton>(this, QStringLiteral("SpeedButtonMoveRight"));
    FRight->setArrowType(Qt::RightArrow);
    // A focused button would take the arrow keys to move the focus; the dialog moves the module.
    FLeft->setFocusPolicy(Qt::NoFocus);
    FRight->setFocusPolicy(Qt::NoFocus);
    auto* function = NamedWidget<QLabel>(this, QStringLiteral("LabelCompFunction"));
    function->setText(compFunc);
    auto* type = NamedWidget<QLabel>(this, QStringLiteral("LabelTypeDescription"));
    type->setText(typeDesc);
    grid->addWidget(FLeft, 0, 0, 2, 1);
    grid->addWidget(function, 0, 1);
    grid->addWidget(type, 1, 1);
    grid->addWidget(FRight, 0, 2, 2, 1);
    connect(FLeft, &QToolButton::clicked, this, [this] { SpeedButtonMoveLeftClick(); });
    connect(FRight, &QToolButton::clicked, this, [this] { SpeedButtonMoveRightClick(); });
    UpdateSpeedButtons();
    if (FRedraw)
        FRedraw(FNode);
    RestoreKindPosition<TFormMoveComponent>(this, FPositionsFile);
}

TFormMoveComponent::~TFormMoveComponent()
{
    SaveKindPosition<TFormMoveComponent>(this, FPositionsFile);
}

void TFormMoveComponent::SwapItems(int direction)
{
    // Both buttons go off before pending events run, so a click or arrow key already queued is
    // dropped instead of starting a second swap inside this one.
    FLeft->setEnabled(false);
    FRight->setEnabled(false);
    QCoreApplication::processEvents();
    const int moved = FTree.SwapWithSibling(FNode, direction);
    // A negative result leaves FNode and the preview as they are; otherwise it is the index the
    // next move starts from.
    if (moved >= 0) {
        FNode = moved;
        if (FRedraw)
            FRedraw(FNode);
    }
    UpdateSpeedButtons();
}

void TFormMoveComponent::UpdateSpeedButtons()
{
    FLeft->setEnabled(FTree.Sibling(FNode, -1) >= 0);
    FRight->setEnabled(FTree.Sibling(FNode, +1) >= 0);
}

void TFormMoveComponent::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // The key goes through the button, so it obeys the same enabled state as the mouse.
        if (FLeft->isEnabled())
            FLeft->click();
        return;
    case Qt::Key_Right:
        if (FRight->isEnabled())
            FRight->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Escape accepts too: the swaps are already in the tree, and QDialog would treat it as a
    // rejection.
    case Qt::Key_Escape:
        accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TFormMoveComponent::done(int result)
{
    // Set before the base call ends exec. A module moved from 5 to 8 and back to 5 counts as
    // unmoved.
    ModificationMade = FNode != FBornIndex;
    QDialog::done(result);
}

} // namespace panel
