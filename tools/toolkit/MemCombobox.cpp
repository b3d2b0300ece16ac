/*
 * Keeps a history in the items of a combo box: leaving the box puts a text not yet listed, case
 * ignored, in front, and the Delete key takes out the highlighted row of the open list. Those key
 * presses go to the list view, so an event filter on it catches them.
 */
#include "MemCombobox.h"

#include "PathDelegate.h"

#include "platform/rtl/Types.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include <algorithm>

TMemCombobox::TMemCombobox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new TCompactPathDelegate(28, this));
    view()->installEventFilter(this);
}

void TMemCombobox::DeleteEntry(int index)
{
    if (index < 0 || index >= count())
        return;
    removeItem(index);
    // Selects the entry that moved into the gap, or else the new last one: deleting row 2 of 3
    // selects row 1, and emptying the box gives -1, no selection.
    setCurrentIndex(std::min(index, count() - 1));
}

bool TMemCombobox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteEntry(view()->currentIndex().row());
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TMemCombobox::focusOutEvent(QFocusEvent* event)
{
    const String text = currentText();
    bool found = false;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).toUpper() == text.toUpper())
            found = true;
    if (!found) {
        if (count() > HistoryLimit)
            removeItem(count() - 1);
        insertItem(0, text);
        setCurrentIndex(0);
    }
    QComboBox::focusOutEvent(event);
}
