/*
 * Shows the terminals of a named row as a strip of boxes with one button per symbol below them,
 * and lets the user regroup, reorder and auto-number them. FHandler holds the loaded row and makes
 * the changes; UpdateData() copies it into FBoxes, which the model, delegate and list read, and
 * rebuilds the buttons. Edits are wrapped in the handler's BeginUndo() and EndUndo(), with a
 * reload to show the new numbers. Drops are posted to the event loop, because a reload deletes the
 * buttons. Editors() lists the live editors, so the free functions at the end can find the one
 * that belongs to a document window.
 */
#include "wizard/TerminalRowDlg.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Multicast.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Exceptions.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"
#include "uicore/TabLayout.h"
#include "uikit/TabSet.h"
#include "wizard/AutoGroupSetup.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

constexpr int BoxWidth = 16;
constexpr int BoxHeight = 84;
// Distance from one box to the next inside a component: 16 + 6 = 22 pixels. Painting, placing,
// panel width and hit testing all use it, so they have to change together.
constexpr int BoxStep = BoxWidth + 6;
// Extra space between two components, added on top of BoxStep, so that neighbours in different
// groups are 29 pixels apart.
constexpr int ComponentGap = 7;
constexpr int ButtonWidth = 16;
constexpr int ButtonHeight = 12;
constexpr int WindowHeight = 214;
// Manhattan distance in pixels before a pressed button turns into a drag. It is larger than the
// button itself, so a slightly unsteady click still counts as a click.
constexpr int DragStartDistance = 40;

const QColor SkyBlue(0xA6, 0xCA, 0xF0);
const QColor BtnFace(0xF0, 0xF0, 0xF0);
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Gray(0x80, 0x80, 0x80);
const QColor Highlight(0x00, 0x78, 0xD7);

// The one place all editors share.
TFormPos& SharedPosition()
{
    // Created on first use and kept until the program ends, so a new editor can take over the
    // place that an earlier one saved.
    static TFormPos Pos;
    return Pos;
}

// The pointers don't own anything: the constructor of the editor adds itself at its end and the
// destructor takes itself out, so an entry stands for a live editor.
std::vector<TTerminalRowDlg*>& Editors()
{
    static std::vector<TTerminalRowDlg*> List;
    return List;
}

// The symbols of the selection area, or else the current symbol.
std::vector<TGdrSymbol*> SelectedSymbols(const TSelectStatus* ASel)
{
    std::vector<TGdrSymbol*> R;
    // A null status or a missing area leaves Area null, and the loop then does nothing.
    const TSymbols* Area = ASel && ASel->CurArea ? ASel->CurArea->Symbols() : nullptr;
    for (int I = 0; Area && I < Area->Count(); ++I)
        R.push_back(Area->Symbol(I));
    // An area that exists but holds no symbols also falls back to the current symbol. Without
    // either, the result is empty.
    if (R.empty() && ASel && ASel->CurSymbol)
        R.push_back(ASel->CurSymbol);
    return R;
}

bool SameComponent(const TTerminalBoxListItem& A, const TTerminalBoxListItem& B)
{
    // Group 0 means not grouped, so two neighbours that both have 0 are still separate components.
    // Groups 5 and 5 match; 0 and 0 don't.
    return A.GroupID != 0 && A.GroupID == B.GroupID;
}

} // namespace

// ---------------------------------------------------------------- the box model and drawing

class TTerminalBoxModel : public QAbstractListModel {
public:
    // The model keeps a reference to the dialog's vector and no copy. The dialog refills that
    // vector itself and has to call Reset() afterwards, or the view goes on with the old row
    // count.
    TTerminalBoxModel(const std::vector<TTerminalBoxListItem>& ABoxes, QObject* AParent)
        : QAbstractListModel(AParent), FBoxes(ABoxes)
    {}
    int rowCount(const QModelIndex& AParent) const override
    {
        return AParent.isValid() ? 0 : int(FBoxes.size());
    }
    QVariant data(const QModelIndex& AIndex, int ARole) const override
    {
        if (!AIndex.isValid() || AIndex.row() >= int(FBoxes.size()))
            return {};
        // Just the accessible text comes from the model; the delegate paints from the dialog's
        // boxes directly, so the display role can stay empty.
        if (ARole == Qt::AccessibleTextRole)
            return FBoxes[std::size_t(AIndex.row())].TerminalNo;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override
    {
        // Boxes can be dragged but carry no drop flag, because the list overrides the drag and
        // drop events and asks the dialog whether a place accepts a drop.
        return QAbstractListModel::flags(AIndex) | Qt::ItemIsDragEnabled;
    }
    // A model reset also clears the view's selection, which is why UpdateData() reads the selected
    // boxes first and sets them again afterwards.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const std::vector<TTerminalBoxListItem>& FBoxes;
};

namespace {

// Paints a box together with its part of the component frame. Adjacent boxes of one group draw
// their frame lines into each other, so a component looks like a single frame although every item
// is painted separately.
class TTerminalBoxDelegate : public QStyledItemDelegate {
public:
    TTerminalBoxDelegate(const TTerminalRowDlg& AOwner, QObject* AParent)
        : QStyledItemDelegate(AParent), FOwner(AOwner)
    {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The width equals the step in PlaceBoxes(), so boxes of one component touch and their
        // frame lines leave no hole.
        return {BoxStep, BoxHeight};
    }
    void paint(QPainter* P, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        const std::vector<TTerminalBoxListItem>& Boxes = FOwner.Boxes();
        const int I = AIndex.row();
        // Guards the lookup in case the view paints a row that the vector doesn't have.
        if (I < 0 || I >= int(Boxes.size()))
            return;
        const TTerminalBoxListItem& Box = Boxes[std::size_t(I)];
        const QRect B = AOption.rect;
        const int L = B.left(), T = B.top(), Rt = B.left() + BoxStep, Bt = B.bottom();
        // -1 stands for no group under the drag. It has to be tested separately, so that no box
        // lights up while nothing is dragged.
        const bool Lit = FOwner.GroupWhichIsDraggedOver() != -1 &&
                         Box.GroupID == FOwner.GroupWhichIsDraggedOver();
        P->save();
        if (Lit)
            P->fillRect(QRect(L, T, BoxStep, B.height()), SkyBlue);
        // The inner box leaves 11 pixels above and 13 below for the frame band. InFrameBand() uses
        // the same margins, so what the user sees as frame is also what reacts as frame.
        QRect R(L + 3, T + 11, BoxStep - 6, B.height() - 24);
        // The top edge drops 4 pixels per position while the bottom stays, which gives a
        // staircase. In an item 84 high the box has 60 pixels: position 3 leaves 48 and position
        // 13 leaves 8. From 14 on no shift is applied, and negative positions count as 0.
        if (Box.PosNo < 14)
            R.setTop(R.top() + 4 * std::max<Integer>(Box.PosNo, 0));
        P->fillRect(R, (AOption.state & QStyle::State_Selected) ? SkyBlue : BtnFace);
        P->setPen(Gray);
        P->drawRect(R.adjusted(0, 0, -1, -1));
        P->setPen(Qt::black);
        // The origin moves to the box's left side at half height before the turn by -90 degrees,
        // so the text runs upwards. After the turn x points up, so starting at minus half the text
        // width centres the number vertically.
        P->translate(R.left() + 3, R.center().y());
        P->rotate(-90);
        const QFontMetrics M(P->font());
        P->drawText(-M.horizontalAdvance(Box.TerminalNo) / 2, M.ascent(), Box.TerminalNo);
        P->resetTransform();
        P->translate(AOption.rect.topLeft() - B.topLeft());
        // Looks at the right-hand neighbour: if it belongs to the same component, the frame stays
        // open on this side and the horizontal lines run on.
        const bool Next =
            I + 1 < int(Boxes.size()) && SameComponent(Box, Boxes[std::size_t(I + 1)]);
        // The left edge is drawn just by the first box of a component; the others would cut the
        // frame with it.
        const bool First = I == 0 || !SameComponent(Boxes[std::size_t(I - 1)], Box);
        const QColor Line = Lit ? Highlight : Silver, Shadow = Lit ? Highlight : Gray;
        // Inside a component the lines reach past the item into the next one; at its end they stop
        // one pixel short of Rt, where the vertical line stands.
        const int Right = Next ? Rt + 1 : Rt - 1;
        P->setPen(Line);
        P->drawLine(L, T + 2, Right, T + 2);
        P->drawLine(L, Bt - 4, Right, Bt - 4);
        P->setPen(Shadow);
        P->drawLine(L, Bt - 3, Right, Bt - 3);
        if (First) {
            P->setPen(Line);
            P->drawLine(L, T + 2, L, Bt - 4);
        }
        if (!Next) {
            P->setPen(Line);
            P->drawLine(Rt - 1, T + 2, Rt - 1, Bt - 4);
            P->setPen(Shadow);
            P->drawLine(Rt, T + 3, Rt, Bt - 3);
        }
        P->restore();
    }

private:
    const TTerminalRowDlg& FOwner;
};

// One symbol of a terminal under its box: a click shows the symbol, a drag moves it.
class TTerminalBtn : public QWidget {
public:
    // A button remembers positions in the handler's row and no symbol pointer. These numbers hold
    // until the next reload, and UpdateData() deletes the buttons before it loads the row.
    TTerminalBtn(TTerminalRowDlg& AOwner, QWidget* AParent, int ATerminal, int ALevel)
        : QWidget(AParent), FOwner(AOwner), FTerminal(ATerminal), FLevel(ALevel)
    {
        setFixedSize(ButtonWidth, ButtonHeight);
        setObjectName(QStringLiteral("TerminalBtn_%1_%2").arg(ATerminal).arg(ALevel));
    }
    int Terminal() const { return FTerminal; }
    int Level() const { return FLevel; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter P(this);
        const QRect R = rect().adjusted(1, 1, -2, -2);
        P.fillRect(R, FPressed ? Gray : BtnFace);
        P.setPen(FPressed ? Qt::white : Gray);
        P.drawRect(R);
        P.fillRect(QRect(R.center().x() - 2, R.top() + 2, 4, R.height() - 3),
                   FPressed ? Qt::white : Qt::darkBlue);
    }
    void mousePressEvent(QMouseEvent* AEvent) override
    {
        if (AEvent->button() != Qt::LeftButton)
            return;
        // The press position is the base for the drag distance. The flag is reset here too, since
        // a drag can swallow the release that would otherwise clear it.
        FPressAt = AEvent->position().toPoint();
        FDragging = false;
        SetPressed(true);
        // The pressed look lasts 200 ms whatever the mouse does. Passing the button as context
        // drops the call if a reload deletes the button in the meantime.
        QTimer::singleShot(200, this, [this] { SetPressed(false); });
    }
    void mouseMoveEvent(QMouseEvent* AEvent) override
    {
        // FDragging keeps further moves from starting a second drag during the first.
        if (!(AEvent->buttons() & Qt::LeftButton) || FDragging ||
            (AEvent->position().toPoint() - FPressAt).manhattanLength() < DragStartDistance)
            return;
        FDragging = true;
        // Closes an undo step and highlight left by a box drag before the button drag begins.
        FOwner.EndBoxDrag();
        auto* Drag = new QDrag(this);
        auto* Mime = new QMimeData;
        // The payload is the text "terminal,level", for example "3,1" for the second symbol of the
        // fourth terminal. The strip and the list both split it at the comma.
        Mime->setData(QString::fromLatin1(TermButtonMime),
                      QStringLiteral("%1,%2").arg(FTerminal).arg(FLevel).toLatin1());
        Drag->setMimeData(Mime);
        Drag->exec(Qt::MoveAction);
    }
    void mouseReleaseEvent(QMouseEvent* AEvent) override
    {
        // A release after a drag isn't a click, so it doesn't jump to the symbol.
        if (AEvent->button() == Qt::LeftButton && !FDragging)
            FOwner.GotoSymbol(FTerminal, FLevel);
        FDragging = false;
    }

private:
    void SetPressed(bool A)
    {
        FPressed = A;
        update();
    }
    TTerminalRowDlg& FOwner;
    int FTerminal;
    int FLevel;
    QPoint FPressAt;
    bool FDragging = false;
    bool FPressed = false;
};

// The area under the boxes: holds the buttons and takes dropped buttons.
class TButtonStrip : public QWidget {
public:
    TButtonStrip(TTerminalRowDlg& AOwner, QWidget* AParent) : QWidget(AParent), FOwner(AOwner)
    {
        setAcceptDrops(true);
        setObjectName(QStringLiteral("SymbolButtonStrip"));
    }

protected:
    // If the data lacks this format, the byte array is empty and splits into one part, so the size
    // test turns it away. The numbers are not range checked here; DropButton() does that.
    static bool Parse(const QMimeData* AMime, int& ATerminal, int& ALevel)
    {
        const QList<QByteArray> P = AMime->data(QString::fromLatin1(TermButtonMime)).split(',');
        if (P.size() != 2)
            return false;
        ATerminal = P[0].toInt();
        ALevel = P[1].toInt();
        return true;
    }
    void dragEnterEvent(QDragEnterEvent* AEvent) override
    {
        if (AEvent->mimeData()->hasFormat(QString::fromLatin1(TermButtonMime)))
            AEvent->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* AEvent) override
    {
        // Whether a place takes the button is decided anew on every move, so the cursor changes
        // while the mouse passes the boxes.
        int T = -1, L = -1;
        if (Parse(AEvent->mimeData(), T, L) &&
            FOwner.CanDropButton(T, MapX(AEvent->position().toPoint().x())))
            AEvent->acceptProposedAction();
        else
            AEvent->ignore();
    }
    void dropEvent(QDropEvent* AEvent) override
    {
        int T = -1, L = -1;
        if (!Parse(AEvent->mimeData(), T, L))
            return;
        AEvent->acceptProposedAction();
        // The position is read now, because the event no longer exists when the posted call runs.
        const int X = MapX(AEvent->position().toPoint().x());
        // The buttons go with the reload: finish the drag first.
        QTimer::singleShot(0, &FOwner, [Owner = &FOwner, T, L, X] { Owner->DropButton(T, L, X); });
    }

private:
    // Converts from strip to list viewport coordinates, in which BoxRect() gives the boxes. Strip
    // and list both start at x 0 of the panel, so the offset of the viewport is the whole
    // difference.
    int MapX(int AX) const { return AX - FOwner.BoxList()->viewport()->x(); }
    TTerminalRowDlg& FOwner;
};

} // namespace

// ---------------------------------------------------------------- the box list

TTerminalBoxList::TTerminalBoxList(TTerminalRowDlg& AOwner) : QListView(&AOwner), FOwner(AOwner)
{
    setObjectName(QStringLiteral("BoxList"));
    setViewMode(QListView::IconMode);
    // Free movement is needed for PlaceBoxes(): with static movement QListView ignores
    // setPositionForIndex().
    setMovement(QListView::Free);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The surrounding scroll area scrolls the boxes and buttons together. If the list scrolled by
    // itself, the buttons would no longer stand under their boxes.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setSpacing(0);
}

// Sets the x position of the boxes from left to right. With groups 5, 5 and 7 they land at 0, 22
// and 51: one step inside the component, then a step plus the gap of 7. LayOut() adds up the same
// distances for the panel width.
void TTerminalBoxList::PlaceBoxes()
{
    const std::vector<TTerminalBoxListItem>& Boxes = FOwner.Boxes();
    int X = 0;
    for (int I = 0; I < int(Boxes.size()); ++I) {
        if (I > 0) {
            X += BoxStep;
            if (!SameComponent(Boxes[std::size_t(I - 1)], Boxes[std::size_t(I)]))
                X += ComponentGap;
        }
        setPositionForIndex(QPoint(X, 0), model()->index(I, 0));
    }
}

// Gives viewport coordinates, or a null rectangle for an index outside the model.
QRect TTerminalBoxList::BoxRect(int ABox) const
{
    if (ABox < 0 || ABox >= model()->rowCount())
        return {};
    return visualRect(model()->index(ABox, 0));
}

int TTerminalBoxList::BoxAt(const QPoint& APos) const
{
    const QModelIndex I = indexAt(APos);
    return I.isValid() ? I.row() : -1;
}

// True for the strips above and below the inner box. For an item from 0 to 83 the inner part is 11
// to 70, so rows 0 to 10 and 71 to 83 count as frame. A hit there means the whole component, a hit
// inside means the single box.
bool TTerminalBoxList::InFrameBand(const QRect& ABounds, const QPoint& APos)
{
    return ABounds.contains(APos) && !QRect(QPoint(ABounds.left(), ABounds.top() + 11),
                                            QPoint(ABounds.right(), ABounds.bottom() - 13))
                                          .contains(APos);
}

void TTerminalBoxList::startDrag(Qt::DropActions)
{
    // Without a selection there is nothing to move, so no drag starts.
    if (selectionModel()->selectedIndexes().isEmpty())
        return;
    auto* Drag = new QDrag(this);
    auto* Mime = new QMimeData;
    // The content is just a marker for the format. Which boxes move is taken from the list's
    // selection at the time of the drop, so a reload in between has to keep that selection.
    Mime->setData(QString::fromLatin1(TermBoxesMime), QByteArray("1"));
    Drag->setMimeData(Mime);
    Drag->exec(Qt::MoveAction);
    FOwner.EndBoxDrag();
}

void TTerminalBoxList::dragEnterEvent(QDragEnterEvent* AEvent)
{
    const QMimeData* M = AEvent->mimeData();
    if (M->hasFormat(QString::fromLatin1(TermBoxesMime)) ||
        M->hasFormat(QString::fromLatin1(TermButtonMime)))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TTerminalBoxList::dragMoveEvent(QDragMoveEvent* AEvent)
{
    const QPoint P = AEvent->position().toPoint();
    const QMimeData* M = AEvent->mimeData();
    bool Ok = false;
    if (M->hasFormat(QString::fromLatin1(TermBoxesMime))) {
        // Called before CanDropBoxes(), since it may renumber ungrouped terminals and reload
        // FBoxes, which the test then reads.
        FOwner.DragBoxesOver(P);
        Ok = FOwner.CanDropBoxes(P);
    } else if (M->hasFormat(QString::fromLatin1(TermButtonMime))) {
        // Buttons can be dropped on the boxes as well as on the strip; here the position already
        // is in viewport coordinates and needs no mapping.
        const QList<QByteArray> Parts = M->data(QString::fromLatin1(TermButtonMime)).split(',');
        Ok = Parts.size() == 2 && FOwner.CanDropButton(Parts[0].toInt(), P.x());
    }
    if (Ok)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TTerminalBoxList::dragLeaveEvent(QDragLeaveEvent*)
{
    viewport()->update();
}

void TTerminalBoxList::dropEvent(QDropEvent* AEvent)
{
    const QPoint P = AEvent->position().toPoint();
    const QMimeData* M = AEvent->mimeData();
    // The base class isn't called, so the view moves no item itself. The handler changes the row
    // and the reload places the boxes.
    AEvent->setDropAction(Qt::IgnoreAction);
    AEvent->accept();
    if (M->hasFormat(QString::fromLatin1(TermBoxesMime))) {
        QTimer::singleShot(0, &FOwner, [Owner = &FOwner, P] { Owner->DropBoxes(P); });
    } else if (M->hasFormat(QString::fromLatin1(TermButtonMime))) {
        const QList<QByteArray> Parts = M->data(QString::fromLatin1(TermButtonMime)).split(',');
        if (Parts.size() == 2)
            QTimer::singleShot(0, &FOwner,
                               [Owner = &FOwner, T = Parts[0].toInt(), L = Parts[1].toInt(),
                                X = P.x()] { Owner->DropButton(T, L, X); });
    }
}

void TTerminalBoxList::mousePressEvent(QMouseEvent* AEvent)
{
    // The base class handles the press first, so that the selection state read below already
    // includes this click and its modifier keys.
    QListView::mousePressEvent(AEvent);
    const QPoint P = AEvent->position().toPoint();
    const int B = BoxAt(P);
    if (B < 0 || !InFrameBand(BoxRect(B), P))
        return;
    const Integer G = FOwner.Boxes()[std::size_t(B)].GroupID;
    // An ungrouped box has no component to extend to; the selection stays as the base class made
    // it.
    if (G == 0)
        return;
    // A plain click on the frame finds the box selected, so the whole component becomes the
    // selection. A Ctrl click on a selected box finds it deselected, and after clearSelection()
    // nothing stays selected.
    const bool Selected = selectionModel()->isSelected(model()->index(B, 0));
    selectionModel()->clearSelection();
    for (int I = 0; I < int(FOwner.Boxes().size()); ++I)
        if (FOwner.Boxes()[std::size_t(I)].GroupID == G)
            selectionModel()->select(model()->index(I, 0), Selected
                                                               ? QItemSelectionModel::Select
                                                               : QItemSelectionModel::Deselect);
}

void TTerminalBoxList::mouseReleaseEvent(QMouseEvent* AEvent)
{
    QListView::mouseReleaseEvent(AEvent);
    FOwner.EndBoxDrag();
}

bool TTerminalBoxList::viewportEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ToolTip) {
        auto* Help = static_cast<QHelpEvent*>(AEvent);
        const int B = BoxAt(Help->pos());
        // The handler's text depends on whether the mouse is over the frame or over the box
        // itself. Outside the boxes the tip is empty and an open one is hidden.
        const String Tip =
            B < 0 ? String()
                  : FOwner.Handler().GetItemInfoTip(FOwner.Boxes()[std::size_t(B)].InternalIndex,
                                                    InFrameBand(BoxRect(B), Help->pos()));
        if (Tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(Help->globalPos(),
                               QString(Tip).replace(QStringLiteral("\r\n"), "\n"), viewport());
        // Reports the event as handled, so the view doesn't look for a tooltip of its own.
        return true;
    }
    return QListView::viewportEvent(AEvent);
}

void TTerminalBoxList::contextMenuEvent(QContextMenuEvent* AEvent)
{
    // The actions have to match the present selection, so they are set just before the menu opens.
    FOwner.PrepareBoxMenu();
    FOwner.BoxMenu->exec(AEvent->globalPos());
}

// ---------------------------------------------------------------- the window

std::vector<int> ShrinkTabWidths(const std::vector<int>& AWidths, int AAvailable, int AMinimum)
{
    // Sorting a copy leaves the caller's order alone, because the result must line up with the
    // tabs by index.
    std::vector<int> Sorted = AWidths;
    std::sort(Sorted.begin(), Sorted.end());
    // The narrow tabs keep their width; the others share what is left equally.
    int Left = AAvailable;
    int Cap = INT_MAX;
    // Goes from the narrowest tab up and asks whether all remaining tabs could have this width.
    // With 30, 100 and 200 in 200 pixels, 30 * 3 = 90 fits and leaves 170; 100 * 2 = 200 doesn't,
    // so the cap is 85 and the result 30, 85, 85.
    for (std::size_t I = 0; I < Sorted.size(); ++I) {
        const int Rest = int(Sorted.size() - I);
        if (Sorted[I] * Rest > Left) {
            // The minimum wins over the space available, so with many tabs the sum may be larger
            // than AAvailable. If the loop ends without a cap, INT_MAX leaves all widths
            // unchanged.
            Cap = std::max(AMinimum, Left / Rest);
            break;
        }
        Left -= Sorted[I];
    }
    std::vector<int> Widths;
    for (int W : AWidths)
        Widths.push_back(std::min(W, Cap));
    return Widths;
}

TTerminalRowDlg::TTerminalRowDlg(QWidget* AOwner)
    : QWidget(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint),
      FDocWin(dynamic_cast<TDocWindow*>(AOwner))
{
    // The other methods use FDocWin without testing it, so an owner of another type is refused
    // here, before the editor enters Editors().
    if (!FDocWin)
        throw EInvalidOperation(QStringLiteral("Owner must be TDocWindow"));
    setObjectName(QStringLiteral("TerminalRowDlg"));
    setWindowTitle(GetLanguageText(2819));
    setFixedHeight(WindowHeight);
    FHandler = std::make_unique<TTerminalRowDlgHandler>(*FDocWin);

    FTabs = new TKvnTabSet(this);
    FTabs->SetTabPosition(tpTop);
    FTabs->setFixedHeight(24);
    // Shrink to fit: the tabs share the strip with cut captions instead of scrolling.
    FTabs->SetStyle(tsOwnerDraw);
    FTabs->SetOwnerDrawHeight(FTabs->fontMetrics().height() + 4);
    // Measuring and drawing both take the width from FittedTabWidth(), so a caption is cut at
    // exactly the width its tab was given.
    FTabs->OnMeasureTab = [this](int AIndex, int& AWidth) { AWidth = FittedTabWidth(AIndex); };
    FTabs->OnDrawTab = [this](QPainter& P, const QRect& ARect, int AIndex, bool) {
        // Only a tab narrower than its caption cuts it; the body rectangle is a pixel short.
        const String Caption = u' ' + FTabs->Tabs().at(AIndex) + u' ';
        const int Width = FittedTabWidth(AIndex);
        const QFontMetrics& M = FTabs->fontMetrics();
        P.setPen(palette().color(QPalette::ButtonText));
        P.drawText(ARect.adjusted(0, 3, 0, 0),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   M.horizontalAdvance(Caption) > Width
                       ? M.elidedText(Caption, Qt::ElideRight, Width)
                       : Caption);
    };
    FTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    // While FLoadingTab is set, a tab change comes from the code itself, and that code loads the
    // row where it needs to. Without the flag the row could be loaded twice or halfway through a
    // change.
    FTabs->OnClick = [this] {
        if (!FLoadingTab)
            LoadSelectedTab();
    };
    BtnAutoGroup = new QToolButton(this);
    BtnAutoGroup->setObjectName(QStringLiteral("BtnAutoGroup"));
    BtnAutoGroup->setText(GetLanguageText(2820));
    BtnAutoGroup->setPopupMode(QToolButton::MenuButtonPopup);
    auto* AutoMenu = new QMenu(BtnAutoGroup);
    PopupAutoGroupSettings = AutoMenu->addAction(GetLanguageText(2827));
    PopupAutoGroupAllShown = AutoMenu->addAction(GetLanguageText(2828));
    BtnAutoGroup->setMenu(AutoMenu);
    connect(BtnAutoGroup, &QToolButton::clicked, this, [this] {
        const auto M = QApplication::keyboardModifiers();
        // Holding Shift and Ctrl together during the click also shows the log of the changes.
        AutoGroupShown((M & Qt::ShiftModifier) && (M & Qt::ControlModifier));
    });
    connect(PopupAutoGroupSettings, &QAction::triggered, this, [this] { ShowAutoGroupSettings(); });
    connect(PopupAutoGroupAllShown, &QAction::triggered, this, [this] { AutoGroupAllShown(); });

    TabMenu = new QMenu(this);
    PopupCloseTab = TabMenu->addAction(GetLanguageText(2821));
    PopupAddAllTerminals = TabMenu->addAction(GetLanguageText(2822));
    connect(PopupCloseTab, &QAction::triggered, this, [this] { CloseTab(); });
    connect(PopupAddAllTerminals, &QAction::triggered, this, [this] { AddAllTerminals(); });
    connect(FTabs, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        PrepareTabMenu(P);
        TabMenu->exec(FTabs->mapToGlobal(P));
    });

    BoxMenu = new QMenu(this);
    PopupJoinInOneGroup = BoxMenu->addAction(GetLanguageText(2823));
    PopupJoinInOneGroupLayered = BoxMenu->addAction(GetLanguageText(2824));
    PopupJoinInOneGroupLayered->setVisible(false);
    PopupSplitInSeperateGroups = BoxMenu->addAction(GetLanguageText(2825));
    PopupLayered = BoxMenu->addAction(GetLanguageText(2826));
    PopupLayered->setCheckable(true);
    connect(PopupJoinInOneGroup, &QAction::triggered, this, [this] { JoinSelected(false); });
    connect(PopupJoinInOneGroupLayered, &QAction::triggered, this, [this] { JoinSelected(true); });
    connect(PopupSplitInSeperateGroups, &QAction::triggered, this, [this] { SplitSelected(); });
    connect(PopupLayered, &QAction::triggered, this,
            [this](bool AChecked) { SetSelectedLayered(AChecked); });

    FScroll = new QScrollArea(this);
    FScroll->setWidgetResizable(false);
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel is created without a parent; setWidget() below hands it to the scroll area, which
    // then owns it with the list and the strip.
    FPanel = new QWidget;
    FBoxList = new TTerminalBoxList(*this);
    FBoxList->setParent(FPanel);
    FModel = new TTerminalBoxModel(FBoxes, this);
    FBoxList->setModel(FModel);
    FBoxList->setItemDelegate(new TTerminalBoxDelegate(*this, FBoxList));
    FButtonStrip = new TButtonStrip(*this, FPanel);
    FScroll->setWidget(FPanel);

    auto* Top = new QHBoxLayout;
    Top->setContentsMargins(0, 0, 0, 0);
    Top->addWidget(BtnAutoGroup);
    Top->addWidget(FTabs, 1);
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(2, 2, 2, 2);
    Main->setSpacing(2);
    Main->addLayout(Top);
    Main->addWidget(FScroll, 1);

    resize(480, WindowHeight);
    // The default place: the lower right corner of the document window.
    const QPoint Corner = FDocWin->mapToGlobal(
        QPoint(FDocWin->width() - width() - 16, FDocWin->height() - height() - 16));
    TFormPos& Pos = SharedPosition();
    // A left edge of 0 counts as not placed yet. Any other value comes from earlier use and is
    // kept.
    if (Pos.Left == 0) {
        Pos.Left = Corner.x();
        Pos.Top = Corner.y();
    }
    LoadFormPos(this, Pos, QStringLiteral("TerminalRowDlg"));
    // The destructor has to take out the same method again, or the window would call a deleted
    // editor.
    if (TNotifyEventMulticast* MC = FDocWin->OnSelectionChangedMC())
        MC->Include(TNotifyEvent(this, &TTerminalRowDlg::SelectionChanged));
    Editors().push_back(this);
    LayOut();
}

// Uses FDocWin, so the editor must be deleted while its document window is still complete.
// DestroyTerminalRowDlg() serves as the window's closing slot for this.
TTerminalRowDlg::~TTerminalRowDlg()
{
    if (TNotifyEventMulticast* MC = FDocWin->OnSelectionChangedMC())
        MC->Exclude(TNotifyEvent(this, &TTerminalRowDlg::SelectionChanged));
    Editors().erase(std::remove(Editors().begin(), Editors().end(), this), Editors().end());
    SaveFormPos(this, SharedPosition(), QStringLiteral("TerminalRowDlg"));
}

String TTerminalRowDlg::RowName() const
{
    return FHandler->ComponentName();
}

// Returns the first tab that matches, or -1. AExact demands the identical string; otherwise
// SameText() decides, so names it treats as equal share one tab.
int TTerminalRowDlg::FindTab(const String& AName, bool AExact) const
{
    const QStringList& T = FTabs->Tabs();
    for (int I = 0; I < T.size(); ++I)
        if (AExact ? T[I] == AName : SameText(T[I], AName))
            return I;
    return -1;
}

// A row that already has a tab gets no second one. With ASelect false just the tab appears and
// nothing is loaded, which lets AddAllTerminals() add many rows cheaply.
void TTerminalRowDlg::AddTerminalRow(const String& ATermRowName, bool ASelect)
{
    int I = FindTab(ATermRowName, false);
    if (I < 0) {
        FLoadingTab = true;
        FTabs->AddTab(ATermRowName);
        FLoadingTab = false;
        I = FTabs->Tabs().size() - 1;
    }
    if (!ASelect)
        return;
    // The flag keeps OnClick quiet, so the single load is the one below. It also runs when the tab
    // was current before, which refreshes the row.
    FLoadingTab = true;
    FTabs->SetTabIndex(I);
    FLoadingTab = false;
    UpdateData(FTabs->Tabs().at(I));
}

// Measures all captions on each call, because the width of one tab depends on the others. AIndex
// must be an existing tab, since at() throws otherwise.
int TTerminalRowDlg::FittedTabWidth(int AIndex) const
{
    const QStringList& Names = FTabs->Tabs();
    std::vector<int> Widths;
    for (const String& Name : Names)
        Widths.push_back(FTabs->fontMetrics().horizontalAdvance(u' ' + Name + u' '));
    const int Available = FTabs->width() - FTabs->StartMargin() - FTabs->EndMargin() -
                          TabEdgeWidth * int(Names.size() + 1);
    const int Minimum = FTabs->fontMetrics().horizontalAdvance(QStringLiteral(" W... "));
    return ShrinkTabWidths(Widths, Available, Minimum).at(std::size_t(AIndex));
}

void TTerminalRowDlg::LoadSelectedTab()
{
    const int I = FTabs->TabIndex();
    if (I >= 0 && I < FTabs->Tabs().size())
        UpdateData(FTabs->Tabs().at(I));
    else
        UpdateData(String());
}

// Reloads the row the handler holds, which is not necessarily the one named by the current tab.
void TTerminalRowDlg::UpdateCurrent()
{
    UpdateData(RowName());
}

// The central reload. The order matters: read the selection while the old boxes exist, delete the
// buttons before their indexes go stale, load the row, refill FBoxes, reset the model, lay out,
// and select again.
void TTerminalRowDlg::UpdateData(const String& ATerminalRowName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The selection is kept by position and not by symbol. After a move the same places are
        // selected, whichever terminals now stand there, and places past the new end are dropped.
        const TIntegerArray Selected = SelectedIndexes();
        for (QWidget* B :
             FButtonStrip->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete B;
        FHandler->Update(ATerminalRowName);
        FBoxes.clear();
        for (int T = 0; T < FHandler->TerminalsCount(); ++T) {
            const TTerminalItem& Item = FHandler->Terminals(T);
            const TGdrSymbol* F = Item.FirstSymbol();
            TTerminalBoxListItem Box;
            Box.TerminalNo = TTerminalRowDlgHandler::GetTerminalNo(F);
            // A terminal without a first symbol gets group 0 and so stands as its own component.
            Box.GroupID = F ? F->MainGroupIndex() : 0;
            Box.PosNo = F ? F->SubGroupIndex() : 0;
            // Equal to the box's place in FBoxes and to its model row. SelectBoxes() and the drag
            // code rely on this when they use one number for the other.
            Box.InternalIndex = T;
            Box.IsTerminal = F && F->SymbolType1() == st_Terminal;
            Box.IsSupport = F && F->SymbolType1() == st_Support;
            FBoxes.push_back(Box);
        }
        FModel->Reset();
        LayOut();
        SelectBoxes(Selected);
    } catch (...) {
        // Override cursors are stacked, so the one set above has to be removed on the error path
        // too, before the exception goes on to the caller.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// Sizes the panel for the row and creates the buttons. The strip must hold no buttons at this
// point, because PlaceButtons() adds new ones without removing old ones.
void TTerminalRowDlg::LayOut()
{
    int Width = 0;
    // For groups 5, 5 and 7 the sum is 22 + 29, and the last box adds 22 more, giving 73. An empty
    // row keeps 0.
    for (int I = 0; I < int(FBoxes.size()); ++I) {
        if (I > 0)
            Width += SameComponent(FBoxes[std::size_t(I - 1)], FBoxes[std::size_t(I)])
                         ? BoxStep
                         : BoxStep + ComponentGap;
    }
    if (!FBoxes.empty())
        Width += BoxStep;
    int MaxButtons = 1;
    for (int T = 0; T < FHandler->TerminalsCount(); ++T)
        MaxButtons = std::max(MaxButtons, FHandler->Terminals(T).SymbolsCount());
    const int PanelWidth = std::max(Width + 10, FScroll->viewport()->width() - 10);
    // The strip is high enough for the tallest stack, 60 pixels for five symbols, and otherwise
    // fills the visible height, so a button can be dropped in the free space as well.
    const int StripHeight =
        std::max(MaxButtons * ButtonHeight, FScroll->viewport()->height() - BoxHeight - 2);
    FPanel->resize(PanelWidth, BoxHeight + 2 + StripHeight);
    FBoxList->setGeometry(0, 0, PanelWidth, BoxHeight + 2);
    FButtonStrip->setGeometry(0, BoxHeight + 2, PanelWidth, StripHeight);
    // Boxes first: PlaceButtons() reads their final positions from the list.
    FBoxList->PlaceBoxes();
    PlaceButtons();
}

void TTerminalRowDlg::PlaceButtons()
{
    for (int T = 0; T < FHandler->TerminalsCount(); ++T) {
        // The button is centred under its box: half a step is 11, minus half the button width of
        // 8, so it starts 3 pixels from the box's left edge.
        const QRect R = FBoxList->BoxRect(T);
        // List and strip share the panel's left edge.
        const int X = R.left() + FBoxList->viewport()->x() + BoxStep / 2 - 8;
        for (int L = 0; L < FHandler->Terminals(T).SymbolsCount(); ++L) {
            const TGdrSymbol* S = FHandler->Terminals(T).Symbols(L);
            auto* B = new TTerminalBtn(*this, FButtonStrip, T, L);
            // The symbol may be on something other than a TDocPage, or on no page; the tooltip
            // then shows an empty page number.
            const auto* Page = dynamic_cast<const TDocPage*>(S->Page());
            B->setToolTip(GetLanguageText(64) + QStringLiteral(": ") +
                          (S->HasSymbolTexts() ? S->SymbolTexts()->Article() : String()) + u'\n' +
                          GetLanguageText(1660) + QStringLiteral(": ") +
                          (Page ? Page->PageNumber() : String()) + u'\n' + GetLanguageText(724) +
                          QStringLiteral(": ") + QString::number(S->MainGroupIndex()) + u'\n' +
                          GetLanguageText(1832) + QStringLiteral(": ") +
                          QString::number(S->SubGroupIndex()));
            B->move(X, L * ButtonHeight);
            // Needed because Qt doesn't show a child by itself when it is added to a parent that
            // is already visible.
            B->show();
        }
    }
}

// The result is in ascending order, as the boxes are scanned from left to right. front() is
// therefore the leftmost selected box, which CanDropBoxes() and PrepareBoxMenu() build on.
TIntegerArray TTerminalRowDlg::SelectedIndexes() const
{
    TIntegerArray R;
    for (int I = 0; I < int(FBoxes.size()); ++I)
        if (FBoxList->selectionModel()->isSelected(FModel->index(I, 0)))
            R.push_back(FBoxes[std::size_t(I)].InternalIndex);
    return R;
}

void TTerminalRowDlg::SelectBoxes(const TIntegerArray& AIndexes)
{
    FBoxList->selectionModel()->clearSelection();
    for (int I : AIndexes)
        if (I >= 0 && I < int(FBoxes.size()))
            FBoxList->selectionModel()->select(FModel->index(I, 0), QItemSelectionModel::Select);
}

// ---------------------------------------------------------------- commands

void TTerminalRowDlg::JoinSelected(bool ALayered)
{
    // The reload happens inside the undo step, after the handler has changed the numbers. Gaps in
    // the group numbers are removed in the same step, so one undo covers both.
    FHandler->BeginUndo(RowName());
    FHandler->GroupNosRemoveGaps();
    FHandler->JoinInOneGroup(SelectedIndexes(), ALayered);
    UpdateCurrent();
    FHandler->EndUndo();
}

void TTerminalRowDlg::SplitSelected()
{
    const TIntegerArray S = SelectedIndexes();
    // Leaves before BeginUndo(), so an empty selection opens no undo step.
    if (S.empty())
        return;
    FHandler->BeginUndo(RowName());
    FHandler->GroupNosRemoveGaps();
    FHandler->SplitIntoSeperateGroups(S);
    UpdateCurrent();
    FHandler->EndUndo();
}

void TTerminalRowDlg::SetSelectedLayered(bool ALayered)
{
    FHandler->BeginUndo(RowName());
    FHandler->SetLayered(ALayered, SelectedIndexes());
    UpdateCurrent();
    FHandler->EndUndo();
}

QStringList TTerminalRowDlg::AutoGroupLog() const
{
    QStringList Lines;
    // The undo records hold the numbers from before, the symbols those of now. A move from group 3
    // to 5 gives "(GroupNo: 3->5)"; if the sub number changed too, both parts appear, such as
    // "(GroupNo: 3.0->5.1)".
    for (const TUndoSymbolInfo& R : FHandler->UndoSymbols()) {
        const TGdrSymbol* S = R.Symbol;
        const String Change = S->SubGroupIndex() == R.SubGroupIndexBefore
                                  ? QStringLiteral("(GroupNo: %1->%2)")
                                        .arg(R.MainGroupIndexBefore)
                                        .arg(S->MainGroupIndex())
                                  : QStringLiteral("(GroupNo: %1.%2->%3.%4)")
                                        .arg(R.MainGroupIndexBefore)
                                        .arg(R.SubGroupIndexBefore)
                                        .arg(S->MainGroupIndex())
                                        .arg(S->SubGroupIndex());
        Lines << TTerminalRowDlgHandler::NameAndPinText(S) + QStringLiteral("     ") + Change;
    }
    if (Lines.isEmpty())
        Lines << QStringLiteral("No change!");
    return Lines;
}

void TTerminalRowDlg::AutoGroupShown(bool ALog)
{
    FHandler->BeginUndo(RowName());
    FHandler->AutoGroup(StoredAutoGroupSettings());
    // The log is built while the step is open, from the records that the grouping has just added.
    if (ALog)
        ShowTextWindow(QStringLiteral("Autogroup Log: "), AutoGroupLog(), 400, 600);
    FHandler->EndUndo();
    UpdateCurrent();
}

void TTerminalRowDlg::AutoGroupAllShown()
{
    // One undo step spans all tabs, so a single undo takes back the whole run.
    FHandler->BeginUndo(String());
    const int Selected = FTabs->TabIndex();
    const TAutoGroupSettings Settings = StoredAutoGroupSettings();
    // The rows are searched once and handed to UpdateFrom() for each tab.
    const TTerminalRows Rows = FHandler->FindTerminalRows();
    for (int I = 0; I < FTabs->Tabs().size(); ++I) {
        // During the loop the handler moves from row to row while FBoxes still shows the old one.
        // The flag prevents a load per tab; LoadSelectedTab() below brings boxes and handler
        // together again.
        FLoadingTab = true;
        FTabs->SetTabIndex(I);
        FLoadingTab = false;
        FHandler->UpdateFrom(FTabs->Tabs().at(I), Rows);
        FHandler->AutoGroup(Settings);
    }
    FLoadingTab = true;
    FTabs->SetTabIndex(Selected);
    FLoadingTab = false;
    LoadSelectedTab();
    FHandler->EndUndo();
    MessageDlgOk(GetLanguageText(2819), GetLanguageText(2829), mtInformation);
}

void TTerminalRowDlg::CloseTab()
{
    const int I = FTabs->TabIndex();
    if (I < 0)
        return;
    // Deleting can change the current tab. The flag holds back OnClick, and whichever tab is
    // current afterwards is loaded once.
    FLoadingTab = true;
    FTabs->DeleteTab(I);
    FLoadingTab = false;
    LoadSelectedTab();
}

void TTerminalRowDlg::AddAllTerminals()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TDrawing* D = FDocWin->Drawing();
    // A window without a drawing adds nothing. Many symbols can carry the same name;
    // AddTerminalRow() finds the existing tab for the repeats.
    for (int P = 0; D && P < D->Pages()->Count(); ++P) {
        const TSymbols* Symbols = D->Pages()->Page(P)->Symbols();
        for (int I = 0; I < Symbols->Count(); ++I)
            if (const TGdrSymbol* S = Symbols->Symbol(I);
                S && S->SymbolType1() == st_Terminal && S->HasSymbolTexts() &&
                !IsBlank(S->SymbolTexts()->StringFullName()))
                AddTerminalRow(S->SymbolTexts()->StringFullName(), false);
    }
    QApplication::restoreOverrideCursor();
}

void TTerminalRowDlg::PrepareTabMenu(const QPoint& APos)
{
    const int Over = FTabs->ItemAtPos(APos);
    // A hidden action reads as disabled: visibility first.
    PopupCloseTab->setVisible(Over >= 0);
    // The last tab can't be closed from the menu.
    PopupCloseTab->setEnabled(FTabs->Tabs().size() > 1);
    // The menu actions work on the current tab, so the tab under the mouse has to become current
    // first. FLoadingTab stays unset here, so the OnClick handler is free to load the row.
    if (Over >= 0 && Over != FTabs->TabIndex())
        FTabs->SetTabIndex(Over);
}

void TTerminalRowDlg::PrepareBoxMenu()
{
    const TIntegerArray S = SelectedIndexes();
    PopupLayered->setChecked(FHandler->IsComponentLayered(S));
    // With nothing selected S.front() below would be invalid, so the action is switched off and
    // the method ends.
    if (S.empty()) {
        PopupLayered->setEnabled(false);
        return;
    }
    const TGdrSymbol* F = FHandler->Terminals(S.front()).FirstSymbol();
    // A lone terminal qualifies if its first symbol has a sub number other than 0; otherwise the
    // group of the leftmost selected box needs more than one terminal.
    PopupLayered->setEnabled(FHandler->GetTermsInGroupCount(S.front()) > 1 ||
                             (F && F->SubGroupIndex() != 0));
}

void TTerminalRowDlg::ShowAutoGroupSettings()
{
    ShowAutoGroupSetup(this);
}

// ---------------------------------------------------------------- drag and drop

int TTerminalRowDlg::BoxAtX(int AX) const
{
    // Looks at x alone, so it also works for drops on the strip below the boxes. The gap between
    // components belongs to no box: with boxes at 0, 22 and 51, x 46 gives -1 and x 51 gives 2.
    for (int I = 0; I < int(FBoxes.size()); ++I) {
        const QRect R = FBoxList->BoxRect(I);
        if (AX >= R.left() && AX < R.left() + BoxStep)
            return I;
    }
    return -1;
}

// With the last box at 51 this starts at x 73. An empty row has no such area.
bool TTerminalRowDlg::RightOfLastBox(int AX) const
{
    return !FBoxes.empty() && AX >= FBoxList->BoxRect(int(FBoxes.size()) - 1).left() + BoxStep;
}

void TTerminalRowDlg::DragBoxesOver(const QPoint& APos)
{
    Integer H = -1;
    int B = FBoxList->BoxAt(APos);
    if (B >= 0 && TTerminalBoxList::InFrameBand(FBoxList->BoxRect(B), APos)) {
        H = FBoxes[std::size_t(B)].GroupID;
        // 0 can't identify one component, since all ungrouped boxes share it. The handler
        // therefore gives out real numbers first, and the group is read again because the reload
        // has rebuilt FBoxes.
        if (H == 0) {
            // The renumbering belongs to the drop's step (or its own when nothing is dropped).
            if (!FDragStepOpen)
                FHandler->BeginUndo(RowName());
            // Remembers the open step, so that later moves don't open another and DropBoxes() or
            // EndBoxDrag() knows there is one to close.
            FDragStepOpen = true;
            FHandler->ReplaceGroupNo0();
            UpdateCurrent();
            H = FBoxes[std::size_t(B)].GroupID;
        }
    }
    // Moves arrive in quick succession; repainting just on a change of group avoids needless
    // drawing.
    if (H != FGroupWhichIsDraggedOver) {
        FGroupWhichIsDraggedOver = H;
        FBoxList->viewport()->update();
    }
}

bool TTerminalRowDlg::CanDropBoxes(const QPoint& APos) const
{
    const TIntegerArray S = SelectedIndexes();
    if (S.empty())
        return false;
    const int B = FBoxList->BoxAt(APos);
    if (B < 0)
        return RightOfLastBox(APos.x());
    if (TTerminalBoxList::InFrameBand(FBoxList->BoxRect(B), APos))
        return true;
    const int Index = FBoxes[std::size_t(B)].InternalIndex;
    // The leftmost selected box and the one right after it are refused as targets. With a
    // selection that starts at 3, boxes 3 and 4 take no drop, except on their frame, which was
    // accepted above.
    return Index != S.front() && Index != S.front() + 1;
}

void TTerminalRowDlg::DropBoxes(const QPoint& APos)
{
    // Tested again, because this runs after the drop event and the row may have changed since the
    // last move. EndBoxDrag() closes a step that the drag may have opened.
    if (!CanDropBoxes(APos)) {
        EndBoxDrag();
        return;
    }
    const TIntegerArray S = SelectedIndexes();
    // A step that is already open is continued, so that the matching EndUndo() below closes
    // exactly one.
    if (!FDragStepOpen)
        FHandler->BeginUndo(RowName());
    FDragStepOpen = false;
    const int B = FBoxList->BoxAt(APos);
    if (B >= 0) {
        // -1 means no component is marked, so the boxes are moved as boxes; otherwise their
        // symbols go to the group of the target box.
        if (FGroupWhichIsDraggedOver == -1)
            FHandler->MoveTermBoxes(S, FBoxes[std::size_t(B)].InternalIndex);
        else
            FHandler->MoveSymbolsToGroup(S, FBoxes[std::size_t(B)].InternalIndex);
        FGroupWhichIsDraggedOver = -1;
        UpdateCurrent();
    } else if (RightOfLastBox(APos.x())) {
        // INT_MAX as target lies behind any index, which stands for the end of the row.
        FHandler->MoveTermBoxes(S, INT_MAX);
        UpdateCurrent();
    }
    FHandler->EndUndo();
    FGroupWhichIsDraggedOver = -1;
    FBoxList->viewport()->update();
}

// Closes what a drag left open. It does nothing when no step is open and no group is marked, so it
// can be called on every mouse release.
void TTerminalRowDlg::EndBoxDrag()
{
    if (FDragStepOpen) {
        FDragStepOpen = false;
        FHandler->EndUndo();
    }
    if (FGroupWhichIsDraggedOver != -1) {
        FGroupWhichIsDraggedOver = -1;
        FBoxList->viewport()->update();
    }
}

// A symbol can't be dropped on its own terminal. The gaps between components take no drop, the
// space right of the last box does.
bool TTerminalRowDlg::CanDropButton(int ATerminal, int AX) const
{
    const int B = BoxAtX(AX);
    if (B >= 0)
        return FBoxes[std::size_t(B)].InternalIndex != ATerminal;
    return RightOfLastBox(AX);
}

void TTerminalRowDlg::DropButton(int ATerminal, int ASymbol, int AX)
{
    // The indexes were put into the drag data earlier and arrive by a posted call, so they are
    // checked against the row as it is now.
    if (ATerminal < 0 || ATerminal >= FHandler->TerminalsCount() || ASymbol < 0 ||
        ASymbol >= FHandler->Terminals(ATerminal).SymbolsCount() || !CanDropButton(ATerminal, AX))
        return;
    TGdrSymbol* Y = FHandler->Terminals(ATerminal).Symbols(ASymbol);
    FHandler->BeginUndo(RowName());
    // Right of the boxes the symbol gets a group of its own; over a box it joins the group of that
    // terminal's first symbol.
    if (RightOfLastBox(AX))
        FHandler->MoveToNewGroup(Y);
    else if (const int B = BoxAtX(AX); B >= 0)
        FHandler->MoveToGroup(
            Y, FHandler->Terminals(FBoxes[std::size_t(B)].InternalIndex).FirstSymbol());
    UpdateCurrent();
    FHandler->EndUndo();
}

void TTerminalRowDlg::GotoSymbol(int ATerminal, int ASymbol)
{
    if (ATerminal < 0 || ATerminal >= FHandler->TerminalsCount() || ASymbol < 0 ||
        ASymbol >= FHandler->Terminals(ATerminal).SymbolsCount())
        return;
    TGdrSymbol* S = FHandler->Terminals(ATerminal).Symbols(ASymbol);
    // Read before the jump, so that the log lines don't need the symbol afterwards.
    const String Name = TTerminalRowDlgHandler::NameAndPinText(S);
    try {
        if (!FDocWin->GotoObject(S, 0, false, true, true))
            LogMessage(QStringLiteral("Terminal row: symbol %1 could not be shown").arg(Name));
    } catch (const std::exception& E) {
        // A failed jump is logged and goes no further, as this is called from a mouse event
        // handler, through which Qt doesn't support exceptions.
        LogMessage(QStringLiteral("Terminal row: symbol %1 could not be shown: %2")
                       .arg(Name, String::fromUtf8(E.what())));
    }
}

// ---------------------------------------------------------------- following the drawing

void TTerminalRowDlg::SelectionChanged(TObject*)
{
    FBoxList->selectionModel()->clearSelection();
    // The first symbol decides which row is shown; further symbols are marked if the loaded row
    // contains them.
    const std::vector<TGdrSymbol*> Symbols = SelectedSymbols(FDocWin->SelectStatus());
    if (!Symbols.empty() && Symbols.front() && Symbols.front()->HasSymbolTexts()) {
        const TSymbolTexts* Texts = Symbols.front()->SymbolTexts();
        const String N = Texts->StringFullName();
        const int Current = FTabs->TabIndex();
        // The current tab is kept without a reload if its name matches exactly. Otherwise a
        // matching tab is made current and loaded; without one the editor stays on its row and
        // marks nothing.
        int Tab = Current >= 0 && FTabs->Tabs().at(Current) == N ? Current : -1;
        if (Tab < 0 && (Tab = FindTab(N, false)) >= 0) {
            FLoadingTab = true;
            FTabs->SetTabIndex(Tab);
            FLoadingTab = false;
            UpdateData(FTabs->Tabs().at(Tab));
        }
        // The row in the handler can differ from the current tab, so its name is compared too
        // before box indexes are looked up in it.
        if (Tab >= 0 && SameText(Texts->StringFullName(), RowName())) {
            for (const TGdrSymbol* S : Symbols) {
                const int T = FHandler->FindTerminalBoxFromSymbol(S);
                if (T >= 0)
                    FBoxList->selectionModel()->select(FModel->index(T, 0),
                                                       QItemSelectionModel::Select);
            }
        }
    }
    FBoxList->viewport()->update();
}

// ---------------------------------------------------------------- window events

void TTerminalRowDlg::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    // The place is shared, so the editor of another window appears where this setting last put
    // one.
    move(SharedPosition().Left, SharedPosition().Top);
    FHidden = false;
}

void TTerminalRowDlg::closeEvent(QCloseEvent* AEvent)
{
    QWidget::closeEvent(AEvent);
    // Records that the user closed the editor. The widget itself lives on with its tabs, and
    // ShowTerminalRowDialogs() leaves it hidden until something shows it again.
    FHidden = true;
    FDocWin->DrawingNeedToBeRePainted();
}

void TTerminalRowDlg::changeEvent(QEvent* AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Activation reloads the row to pick up changes made in the drawing meanwhile. Over a button
    // this is left out, because the reload would delete the button just as the activating click is
    // meant for it.
    const QWidget* Under = FButtonStrip->childAt(FButtonStrip->mapFromGlobal(QCursor::pos()));
    if (!dynamic_cast<const TTerminalBtn*>(Under) && FTabs->TabIndex() >= 0)
        LoadSelectedTab();
}

void TTerminalRowDlg::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // LayOut() creates the buttons anew, so the old ones have to go first or they would pile up.
    for (QWidget* B : FButtonStrip->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete B;
    LayOut();
}

// ---------------------------------------------------------------- the window's editor

TTerminalRowDlg* TerminalRowDlgOf(const TDocWindow& AWindow)
{
    // Callers look here before they create an editor, which keeps it to one per document window.
    // Null means the window has none yet.
    for (TTerminalRowDlg* E : Editors())
        if (E->DocWin() == &AWindow)
            return E;
    return nullptr;
}

void ShowTerminalRowDialogs(TDocWindow& AWindow, bool AShow)
{
    for (TTerminalRowDlg* E : Editors()) {
        // Editors of other windows are hidden by this too, so at most the editor of AWindow stays
        // visible. With AShow false, all of them are hidden.
        const bool Visible = AShow && E->DocWin() == &AWindow && !E->Hidden();
        // Hiding is not closing: the user's choice stays as it was.
        if (Visible != E->isVisible())
            E->setVisible(Visible);
    }
}

void ShowTermRowForSelection(TDocWindow& AWindow)
{
    const std::vector<TGdrSymbol*> Symbols = SelectedSymbols(AWindow.SelectStatus());
    for (TGdrSymbol* S : Symbols) {
        // Other symbols in a mixed selection are skipped, so without a terminal no editor is
        // created.
        if (!S || S->SymbolType1() != st_Terminal)
            continue;
        TTerminalRowDlg* E = TerminalRowDlgOf(AWindow);
        if (!E)
            E = new TTerminalRowDlg(&AWindow);
        E->show();
        // The row's name as loading compares it: without the sub name (the terminal's own).
        if (S->HasSymbolTexts() && S->SymbolTexts()->NameText())
            E->AddTerminalRow(S->SymbolTexts()->StringFullName(), true);
    }
}

void DestroyTerminalRowDlg(TDocWindow& AWindow)
{
    // Deleting null is harmless if the window has no editor. The destructor takes the editor out
    // of Editors() and ends its subscription.
    delete TerminalRowDlgOf(AWindow);
}
