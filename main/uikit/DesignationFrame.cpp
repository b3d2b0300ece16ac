/*
 * Builds one row of widgets per aspect and keeps them in arrays indexed by the aspect value. The
 * widgets themselves are the state: the getters read texts, enabled flags and visibility straight
 * from them. Button clicks go out through the callbacks, which are tested at the click and so may
 * be set after construction. For the menu, PopupLastUsed asks the dialog for entries, and the
 * chosen entry's tag goes back with the aspect the menu was filled for.
 */
#include "uikit/DesignationFrame.h"

#include "foundation/Language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order here is the order of the rows. The aspect values also index the tables below, so each
// table needs an entry for every aspect.
constexpr TAspectKind Aspects[] = {asFunction, asLocation, asProduct};
constexpr Word LabelTexts[] = {1378, 1379, 4523};
const char* const ShortCuts[] = {" (Ctrl+f)", " (Ctrl+l)", " (Ctrl+p)"};
// A 0 means no hint, so the buttons of the third row get no tool tip.
constexpr Word AsPageHints[] = {2160, 2161, 0};
constexpr Word DeleteHints[] = {2162, 2163, 0};

QToolButton* ToolButton(QWidget* AParent, QStyle::StandardPixmap AIcon, Word AHint)
{
    auto* B = new QToolButton(AParent);
    B->setAutoRaise(true);
    B->setIcon(AParent->style()->standardIcon(AIcon));
    if (AHint)
        B->setToolTip(GetLanguageText(AHint));
    return B;
}

} // namespace

TFrameSelectAspect::TFrameSelectAspect(QWidget* AParent) : QWidget(AParent)
{
    FMenu = new QMenu(this);
    auto* Column = new QVBoxLayout(this);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(2);
    // The label column is at least 50 wide and grows to the widest caption: widths of 42, 63 and
    // 55 give 63.
    int LabelWidth = 50;
    for (TAspectKind A : Aspects) {
        auto* Panel = new QWidget(this);
        auto* Row = new QHBoxLayout(Panel);
        Row->setContentsMargins(0, 0, 0, 0);
        FAspectLabels[A] = new QLabel(GetLanguageText(LabelTexts[A]), Panel);
        FLastBtns[A] = new QToolButton(Panel);
        FLastBtns[A]->setArrowType(Qt::DownArrow);
        FLastBtns[A]->setAutoRaise(true);
        // The key is only named in the hint; nothing in this class binds it.
        FLastBtns[A]->setToolTip(GetLanguageText(2364) + QString::fromLatin1(ShortCuts[A]));
        FEdits[A] = new QLabel(Panel);
        FEdits[A]->setFrameShape(QFrame::StyledPanel);
        FEdits[A]->setFrameShadow(QFrame::Sunken);
        FEdits[A]->setFocusPolicy(Qt::NoFocus);
        FEdits[A]->setTextInteractionFlags(Qt::NoTextInteraction);
        FEdits[A]->installEventFilter(this);
        FAsPageBtn[A] = ToolButton(Panel, QStyle::SP_FileDialogDetailedView, AsPageHints[A]);
        FDeleteBtn[A] = ToolButton(Panel, QStyle::SP_DialogDiscardButton, DeleteHints[A]);
        Row->addWidget(FAspectLabels[A]);
        Row->addWidget(FLastBtns[A]);
        // The stretch factor gives the designation all the spare width of the row.
        Row->addWidget(FEdits[A], 1);
        Row->addWidget(FAsPageBtn[A]);
        Row->addWidget(FDeleteBtn[A]);
        // Rows start hidden and appear through SetStringID, SetAspectEnabled or SetVisibleAspects.
        Panel->setVisible(false);
        Column->addWidget(Panel);
        FPanels[A] = Panel;
        LabelWidth = std::max(LabelWidth, FAspectLabels[A]->sizeHint().width());
        // The aspect is captured by value, because the loop variable is gone when the click comes.
        connect(FLastBtns[A], &QToolButton::clicked, this, [this, A] { PopupLastUsed(A); });
        connect(FAsPageBtn[A], &QToolButton::clicked, this, [this, A] {
            if (OnAsPageBtnClick)
                OnAsPageBtnClick(FAsPageBtn[A], A);
        });
        connect(FDeleteBtn[A], &QToolButton::clicked, this, [this, A] {
            if (OnDeleteBtnClick)
                OnDeleteBtnClick(FDeleteBtn[A], A);
        });
    }
    // Done after the loop, when the widest caption is known, so that the columns of all rows line
    // up.
    for (QLabel* L : FAspectLabels)
        L->setFixedWidth(LabelWidth);
    // Takes up the space left over, so the visible rows stay together at the top.
    Column->addStretch();
}

bool TFrameSelectAspect::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The designation is display only: a click neither activates it nor reaches the dialog.
    const QEvent::Type T = AEvent->type();
    // Only mouse buttons on the designation labels are swallowed; their other events, painting
    // included, pass on.
    if ((T == QEvent::MouseButtonPress || T == QEvent::MouseButtonRelease ||
         T == QEvent::MouseButtonDblClick) &&
        std::find(FEdits.begin(), FEdits.end(), AWatched) != FEdits.end())
        return true;
    return QWidget::eventFilter(AWatched, AEvent);
}

String TFrameSelectAspect::StringID(TAspectKind AAspect) const
{
    return FEdits[AAspect]->text();
}

void TFrameSelectAspect::SetStringID(TAspectKind AAspect, const String& AValue)
{
    FEdits[AAspect]->setText(AValue);
    // An empty text shows the row as well.
    FPanels[AAspect]->setVisible(true);
}

bool TFrameSelectAspect::AspectEnabled(TAspectKind AAspect) const
{
    // The label's enabled flag stores the state. Qt also reports false while a parent widget is
    // disabled, so a disabled frame reads as having no enabled aspect.
    return FAspectLabels[AAspect]->isEnabled();
}

void TFrameSelectAspect::SetAspectEnabled(TAspectKind AAspect, bool AEnabled)
{
    FAspectLabels[AAspect]->setEnabled(AEnabled);
    if (AEnabled)
        FPanels[AAspect]->setVisible(true);
}

bool TFrameSelectAspect::AsPageBtnEnabled(TAspectKind AAspect) const
{
    return FAsPageBtn[AAspect]->isEnabled();
}

void TFrameSelectAspect::SetAsPageBtnEnabled(TAspectKind AAspect, bool AEnabled)
{
    FAsPageBtn[AAspect]->setEnabled(AEnabled);
}

bool TFrameSelectAspect::DeleteBtnEnabled(TAspectKind AAspect) const
{
    return FDeleteBtn[AAspect]->isEnabled();
}

void TFrameSelectAspect::SetDeleteBtnEnabled(TAspectKind AAspect, bool AEnabled)
{
    FDeleteBtn[AAspect]->setEnabled(AEnabled);
}

TFrameSelectAspect::TAspects TFrameSelectAspect::VisibleAspects() const
{
    TAspects Shown;
    for (TAspectKind A : Aspects)
        if (!FPanels[A]->isHidden())
            Shown.Include(A);
    return Shown;
}

void TFrameSelectAspect::SetVisibleAspects(const TAspects& AAspects)
{
    // Hiding a row keeps its text, which StringID and IsEmpty still see.
    for (TAspectKind A : Aspects)
        FPanels[A]->setVisible(AAspects.Contains(A));
}

bool TFrameSelectAspect::IsEmpty() const
{
    for (const QLabel* E : FEdits)
        if (!E->text().isEmpty())
            return false;
    return true;
}

void TFrameSelectAspect::PopupLastUsed(TAspectKind AAspect)
{
    // Stored for the menu's actions, which read it when one is triggered.
    FPopupAspect = AAspect;
    // Deletes the previous actions together with their connections. Without an OnPopup callback
    // the menu stays empty and is not opened.
    FMenu->clear();
    if (!OnPopup)
        return;
    std::vector<TEntry> Entries;
    OnPopup(AAspect, Entries);
    for (const TEntry& E : Entries) {
        QAction* Item = FMenu->addAction(E.Caption);
        // Copied because the entries are local and gone by the time the user chooses.
        const Integer Tag = E.Tag;
        connect(Item, &QAction::triggered, this, [this, Tag] {
            if (OnPopupClick)
                OnPopupClick(FPopupAspect, Tag);
        });
    }
    // Opens just below the designation and returns at once; the choice arrives later through the
    // triggered signal.
    FMenu->popup(FEdits[AAspect]->mapToGlobal(QPoint(0, FEdits[AAspect]->height() + 1)));
}
