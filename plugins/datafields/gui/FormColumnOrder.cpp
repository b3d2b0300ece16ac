/*
 * Lets the user rearrange the key names of one settings section and writes them back in the new
 * sequence. The constructor loads the keys into the list and keeps a copy; arrows and drags then
 * change only the list. Both ways of moving keep row 0 where it is, each by its own check. Every
 * close request passes closeEvent, which asks about unsaved changes unless a button has already
 * decided, and sets ChangeHappened for the caller to read after exec.
 */
#include "plugins/datafields/gui/FormColumnOrder.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>

namespace datafields {

namespace {

const String ColOrder = QStringLiteral("ColOrder");

} // namespace

// Returns false, with nothing moved and no signal sent, when either row is the first, negative or
// past the end.
bool TOrderList::DropAt(int start, int target)
{
    if (!AcceptsDrag(start, target) || start >= count() || target >= count())
        return false;
    if (start != target) {
        // Taking the item out first makes target its final row in both directions: with A, B, C,
        // D, moving row 1 to 3 leaves A, C, D, and inserting at 3 gives A, C, D, B.
        QListWidgetItem* item = takeItem(start);
        insertItem(target, item);
        setCurrentItem(item);
    }
    // Also sent for a drop on the item's own row, which counts as accepted.
    emit Moved();
    return true;
}

void TOrderList::mousePressEvent(QMouseEvent* event)
{
    const QListWidgetItem* item = itemAt(event->position().toPoint());
    // The drag handlers see only where the pointer is now, so the start row is kept from the
    // press. Blank space gives -1, which AcceptsDrag refuses.
    FStartPosition = item ? row(item) : -1;
    QListWidget::mousePressEvent(event);
}

void TOrderList::dragMoveEvent(QDragMoveEvent* event)
{
    const QListWidgetItem* over = itemAt(event->position().toPoint());
    // Drags from other widgets are refused, as are blank space and the first row.
    if (event->source() == this && over && AcceptsDrag(FStartPosition, row(over)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TOrderList::dropEvent(QDropEvent* event)
{
    const QListWidgetItem* over = itemAt(event->position().toPoint());
    // The move is ours; the view's own would drop the item as a copy.
    event->setDropAction(Qt::IgnoreAction);
    // Accepted although the action is IgnoreAction: the event is dealt with, yet the drag does not
    // end as a move, after which Qt could remove the dragged row itself.
    event->accept();
    if (event->source() == this && over)
        DropAt(FStartPosition, row(over));
}

TFormColumnOrder::TFormColumnOrder(QWidget* owner, const String& iniFilePath, TTexts texts,
                                   TAsk ask, TTell tell)
    : QDialog(owner), FPathToIni(iniFilePath), FTexts(std::move(texts)), FAsk(std::move(ask)),
      FTell(std::move(tell))
{
    setObjectName(QStringLiteral("FormColumnOrder"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    resize(373, 325);
    setWindowTitle(FTexts ? FTexts(61) : String());

    FList = new TOrderList(this);
    FList->setObjectName(QStringLiteral("ListBox"));
    FList->setDragDropMode(QAbstractItemView::InternalMove);
    FUp = new QToolButton(this);
    FUp->setObjectName(QStringLiteral("SpeedButtonUp"));
    FUp->setArrowType(Qt::UpArrow);
    FDown = new QToolButton(this);
    FDown->setObjectName(QStringLiteral("SpeedButtonDown"));
    FDown->setArrowType(Qt::DownArrow);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(FList, 0, 0, 4, 1);
    layout->addWidget(FUp, 0, 1);
    layout->addWidget(FDown, 1, 1);
    layout->setRowStretch(2, 1);
    layout->addWidget(ok, 4, 1);
    layout->addWidget(cancel, 5, 1);

    // Only the key names count; their sequence in the section is the column order. A missing
    // section leaves the list empty.
    TMemIniFile ini(FPathToIni, TIniEncoding::Utf16LE);
    TStringList keys;
    ini.ReadSection(ColOrder, &keys);
    for (int i = 0; i < keys.Count(); ++i)
        FOldOrder << keys[i];
    FList->addItems(FOldOrder);

    connect(FList, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(FList, &TOrderList::Moved, this, [this] { UpdateButtons(); });
    connect(FUp, &QToolButton::clicked, this, [this] { MoveSelected(-1); });
    connect(FDown, &QToolButton::clicked, this, [this] { MoveSelected(1); });
    connect(ok, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    // Sets the first state by hand, because the items were added before the signals were
    // connected.
    UpdateButtons();
}

QStringList TFormColumnOrder::Order() const
{
    QStringList order;
    for (int i = 0; i < FList->count(); ++i)
        order << FList->item(i)->text();
    return order;
}

// Row 1 cannot go up, since that would displace the first name. With four names, row 1 can only go
// down, row 2 both ways and row 3 only up.
void TFormColumnOrder::UpdateButtons()
{
    const int selected = FList->currentRow();
    const int count = FList->count();
    const bool movable = selected > 0 && count > 1;
    FUp->setEnabled(movable && selected > 1);
    FDown->setEnabled(movable && selected < count - 1);
}

void TFormColumnOrder::MoveSelected(int step)
{
    const int selected = FList->currentRow();
    const int target = selected + step;
    // Repeats the limits of UpdateButtons, because this public method can be called without the
    // arrows.
    if (selected <= 0 || target <= 0 || target >= FList->count())
        return;
    QListWidgetItem* item = FList->takeItem(selected);
    FList->insertItem(target, item);
    FList->setCurrentItem(item);
    UpdateButtons();
}

void TFormColumnOrder::Save()
{
    try {
        // Loads the file again, so the other sections are written back as they are now. The
        // section is erased first because the order is stored purely as the sequence in which its
        // keys are written; the values stay empty.
        TMemIniFile ini(FPathToIni, TIniEncoding::Utf16LE);
        ini.EraseSection(ColOrder);
        for (const String& name : Order())
            ini.WriteString(ColOrder, name, String());
        ini.UpdateFile();
    } catch (const Exception&) {
        if (FTell)
            FTell((FTexts ? FTexts(48) : String()) + QStringLiteral("\r\n") + FPathToIni);
    }
}

void TFormColumnOrder::ButtonOKClick()
{
    // Set before close(), so that closeEvent finds the decision made and does not ask.
    FDoSaveChanges = TSaveChanges::sc_Yes;
    Save();
    close();
}

void TFormColumnOrder::ButtonCancelClick()
{
    FDoSaveChanges = TSaveChanges::sc_No;
    close();
}

void TFormColumnOrder::closeEvent(QCloseEvent* event)
{
    if (FDoSaveChanges == TSaveChanges::sc_NotDesided && Order() != FOldOrder) {
        // Without a question callback the answer is No and the changes are dropped. A box closed
        // without an answer gives no value and keeps the dialog open.
        const std::optional<bool> answer = FAsk ? FAsk(FTexts ? FTexts(62) : String()) : false;
        if (!answer) {
            event->ignore();
            return;
        }
        FDoSaveChanges = *answer ? TSaveChanges::sc_Yes : TSaveChanges::sc_No;
        if (*answer)
            Save();
    }
    ChangeHappened = FDoSaveChanges == TSaveChanges::sc_Yes;
    QDialog::closeEvent(event);
}

} // namespace datafields
