#pragma once
// The developer aids of the plan windows, reachable only with "/TEST": the hidden test menus
// (Ctrl + Alt + right button), the outline of the drawing area, the batch log and the
// process's address space.

#include "platform/rtl/Types.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QMouseEvent;
class TKvn;

namespace plan {

// The menu at the mouse when the run has "/TEST" and the press is the right button with
// exactly Ctrl and Alt; false (the press left to the window) otherwise.
bool PopupTestMenu(QMenu* AMenu, const QMouseEvent* AEvent);
// Four lines on page 0 of the current project round its drawing area.
void OutlineDrawingArea(TKvn& AKvn);
// The batch log in the text window; a missing log names itself there.
void ShowDebugLog();
// The process's address space in bytes (the first field of /proc/self/statm in pages); raises
// when it cannot be read.
std::int64_t ProcessAddressSpace();
// "MEM=" and that size.
String MemCaption();

// The line-direction test: Check places the named symbol on a new project of its own, draws
// from each pin a line the way its computed direction points (a diagonal in colour 2 where
// none was computed), joins them and waits on "Continue..." while the user looks; the project
// is then closed unsaved, also when a step fails.
class TTestLineDirForm : public QDialog {
    Q_OBJECT
public:
    explicit TTestLineDirForm(TKvn& AKvn, QWidget* AParent = nullptr);
    void Button1Click();

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;

private:
    TKvn& FKvn;
};

} // namespace plan
