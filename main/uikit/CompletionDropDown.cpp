/*
 * Key presses and text changes of one edit box drive a list of history texts. KeyPress notes
 * typing and steers the open list, TextChanged refreshes it, and both end in Update, which closes
 * the old list, fetches candidates and shows them. Take closes the list and hands the chosen text
 * back through the callback given at construction. Hide undoes what Update set up, so each showing
 * starts from the same state. The typing flag is shared by all boxes.
 */
#include "uikit/CompletionDropDown.h"

#include "uicore/Completion.h"
#include "uicore/History.h"
#include "uicore/MessageLayout.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QWidget>

namespace {

// Shared by all boxes: a key was typed since the last completion was taken or dismissed.
bool GTyped = false;

} // namespace

TCompletionDropDown::TCompletionDropDown(QWidget* AEdit, std::function<String()> ASearchText,
                                         std::function<void(const String&)> ATake)
    : QObject(AEdit), FEdit(AEdit), FSearchText(std::move(ASearchText)), FTake(std::move(ATake))
{
    GTyped = false;
}

TCompletionDropDown::~TCompletionDropDown()
{
    // The form has no parent widget, so nothing else would delete it. The list is its child and
    // goes with it.
    if (FForm) {
        FForm->hide();
        delete FForm;
    }
}

void TCompletionDropDown::SetAutoCom(bool AValue)
{
    if (AValue == FAutoCom)
        return;
    FAutoCom = AValue;
    if (!AValue) {
        Hide();
        // Also ends a completion begun with Ctrl+Space, since Active tests both flags.
        FIntShowAutoCom = false;
    } else if (HashActive()) {
        MakeReady();
    } else {
        FAutoCom = false;
    }
}

void TCompletionDropDown::SetForceAutoCom(bool AValue)
{
    if (AValue == FForceAutoCom)
        return;
    FForceAutoCom = AValue;
    if (AValue) {
        if (HashActive())
            MakeReady();
        else
            FForceAutoCom = false;
    }
}

void TCompletionDropDown::AddText(const String& AText)
{
    if (Active())
        HashAddTextCase(AText);
}

void TCompletionDropDown::MakeReady()
{
    // The form is built once and then reused, so callers may ask for it freely.
    if (FForm)
        return;
    // A top-level window can reach beyond the dialog's edges; the flags keep the keyboard focus in
    // the box.
    FForm = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                     Qt::WindowDoesNotAcceptFocus);
    FForm->setAttribute(Qt::WA_ShowWithoutActivating);
    FList = new QListWidget(FForm);
    FList->setFocusPolicy(Qt::NoFocus);
    FList->setFont(FEdit->font());
    // Lets Update measure row 0 and apply that height to every row.
    FList->setUniformItemSizes(true);
    FList->hide();
    connect(FList, &QListWidget::itemDoubleClicked, this, &TCompletionDropDown::Take);
}

void TCompletionDropDown::Place()
{
    if (FForm)
        FForm->move(FEdit->mapToGlobal(QPoint(0, FEdit->height() + 1)));
}

bool TCompletionDropDown::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // The box's window moved or the box moved or grew within it: the list follows.
    if (AEvent->type() == QEvent::Move || AEvent->type() == QEvent::Resize)
        Place();
    // The filter only observes: the events still reach the box and its window.
    return QObject::eventFilter(AObject, AEvent);
}

void TCompletionDropDown::Hide()
{
    FListActive = false;
    // The window is remembered from the showing, so the filter comes off the one it was put on.
    // The pointer is null if that window has been destroyed.
    if (FWatchedWindow) {
        FWatchedWindow->removeEventFilter(this);
        FEdit->removeEventFilter(this);
        FWatchedWindow = nullptr;
    }
    if (!FForm)
        return;
    FList->hide();
    FForm->hide();
    // Clearing deletes the items, so no item pointer may be used after Hide.
    FList->clear();
}

bool TCompletionDropDown::Shown() const
{
    return FForm && FForm->isVisible();
}

bool TCompletionDropDown::Update(bool ASimilar)
{
    // Closing first means that an empty result leaves nothing on screen, and that a refresh gives
    // the keys back to the box.
    Hide();
    const QStringList Candidates = CompletionCandidates(FSearchText(), HiLine, LowLine, ASimilar);
    if (Candidates.isEmpty())
        return false;
    MakeReady();
    FList->addItems(Candidates);
    const QFontMetrics Metrics(FList->font());
    QSize Size;
    if (Candidates.size() == 1) {
        // One candidate needs no row calculation: a font height of 16 gives a list 26 pixels high.
        FRows = 1;
        Size = {Metrics.horizontalAdvance(Candidates[0]) + 25, Metrics.height() + 10};
    } else {
        // Longest counts characters, not pixels. The list is not empty here, so the dereference is
        // valid.
        const String Longest =
            *std::max_element(Candidates.begin(), Candidates.end(),
                              [](const String& A, const String& B) { return A.size() < B.size(); });
        // Qt returns -1 when it has no size hint; the lower bound keeps the row height positive.
        const int ItemHeight = std::max(1, FList->sizeHintForRow(0));
        const int Top = FEdit->mapToGlobal(QPoint(0, FEdit->height() + 1)).y();
        const QScreen* Screen = FEdit->screen();
        // Without a screen, a bottom edge 10000 pixels further down stands in for the real one.
        const int Bottom = Screen ? Screen->geometry().bottom() : Top + 10000;
        FRows = CompletionRows(int(Candidates.size()), DropDownCount, Top, Bottom, ItemHeight);
        // Seven rows of 16 pixels give a height of 7 * 16 + 5 = 117.
        Size = {Metrics.horizontalAdvance(Longest) + 25, FRows * ItemHeight + 5};
    }
    FList->resize(Size);
    FList->show();
    FForm->resize(Size);
    Place();
    FForm->show();
    // Both are watched: the window for moves of the whole dialog, the box for moves within it.
    FWatchedWindow = FEdit->window();
    FWatchedWindow->installEventFilter(this);
    FEdit->installEventFilter(this);
    FEdit->setFocus();
    return true;
}

void TCompletionDropDown::Take()
{
    if (!FList || !Shown())
        return;
    const QListWidgetItem* Item = FList->currentItem();
    if (!Item || !Item->isSelected())
        return;
    // The text is copied before Hide deletes the item.
    const String Candidate = Item->text();
    // Cleared before the callback runs, so a TextChanged call caused by the new text does not
    // reopen the list.
    GTyped = false;
    Hide();
    FIntShowAutoCom = false;
    // An empty entry leaves the text as it is.
    if (!Candidate.isEmpty())
        FTake(Candidate);
    FEdit->setFocus();
}

void TCompletionDropDown::TextChanged()
{
    // Text set by the program leaves the flag alone and so opens nothing by itself.
    if (Active() && GTyped)
        Update(false);
}

void TCompletionDropDown::FocusOut()
{
    if (!Active())
        return;
    // The list never takes the focus, so leaving the box closes the drop-down.
    Hide();
    FIntShowAutoCom = false;
}

bool TCompletionDropDown::KeyPress(QKeyEvent* AEvent, bool AHasText)
{
    const bool CtrlSpace =
        AEvent->key() == Qt::Key_Space && AEvent->modifiers() == Qt::ControlModifier;
    // Any key counts as typing once the box holds text, even an arrow key.
    if (AHasText)
        GTyped = true;
    if (CtrlSpace && (Active() || FForceAutoCom)) {
        // The space of the key never reaches the text: the event ends here.
        if (Shown()) {
            Hide();
            GTyped = false;
            FIntShowAutoCom = false;
        } else {
            GTyped = true;
            FIntShowAutoCom = true;
            // Texts with the same beginning come first; similar ones are tried only when there are
            // none.
            if (!Update(false))
                Update(true);
        }
        return true;
    }
    const String Typed = AEvent->text();
    // Covers the first character typed into an empty box, where AHasText is still false. Control
    // characters such as Esc lie below the space and do not count.
    if (!Typed.isEmpty() && Typed[0] >= u' ' && Active())
        GTyped = true;
    if (!AHasText || !Shown() || !(Active() || FForceAutoCom))
        return false;
    // Until Down enters the list, every other key stays with the box.
    if (!FListActive) {
        if (AEvent->key() != Qt::Key_Down)
            return false;
        FList->setCurrentRow(0);
        FListActive = true;
        return true;
    }
    switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Take();
        return true;
    case Qt::Key_Escape:
        FListActive = false; // back to the box; the drop-down stays
        return true;
    case Qt::Key_Up:
        // Up on the first row leaves the list. The selection is cleared too, so that Take finds
        // nothing to take.
        if (FList->currentRow() <= 0) {
            FList->clearSelection();
            FList->setCurrentRow(-1);
            FListActive = false;
        } else {
            FList->setCurrentRow(FList->currentRow() - 1);
        }
        return true;
    case Qt::Key_Down:
        // No wrap-around: with three entries, row 2 stays current, and the key is still used up.
        if (FList->currentRow() + 1 < FList->count())
            FList->setCurrentRow(FList->currentRow() + 1);
        return true;
    case Qt::Key_Delete:
        if (const QListWidgetItem* Item = FList->currentItem(); Item && Item->isSelected()) {
            // The item's text must be read before Update, which deletes the items. Update then
            // asks for prefix candidates, even if similar ones were showing.
            HashDeleteText(Item->text());
            if (GTyped)
                Update(false);
        }
        return true;
    default:
        FListActive = false; // any other key goes back to the box
        return false;
    }
}
