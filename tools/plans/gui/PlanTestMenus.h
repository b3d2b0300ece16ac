#pragma once
// The developer aids of the plan windows, reachable only with "/TEST": the hidden test menus
// (Ctrl + Alt + right button), the outline of the drawing area, the batch log and the
// process's address space.

#include "platform/rtl/Types.h"

#include <QDialog>

#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QMouseEvent;
class QPainter;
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

// The symbol test window over AOver, the program's user interface free while it is open.
void ShowSymbolTestWindow(TKvn& AKvn, QWidget* AOver);

// The symbol test window: the symbol selected in the program (message 2028 to the window's
// token, then the selection read) drawn as its box and a square round each pin at the zoom;
// the picture is drawn on every paint. The selection and the zoom are shared by all such
// windows.
class TFormTest : public QDialog {
    Q_OBJECT
public:
    static constexpr std::uint32_t MsgSelectionChanged = 2028;
    explicit TFormTest(TKvn& AKvn, QWidget* AParent = nullptr);
    ~TFormTest() override;
    void SelectionChanged();
    void UpDown1Click(bool AUp);
    // The zoom applied to a page box and moved to the middle of a picture of that size.
    static QRect ScaleToTestView(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom,
                                 int AWidth, int AHeight);
    static int32_t& Selection();
    static double& Zoom();

    QLabel *Label1, *LabelSelect, *LabelZoom;
    QFrame* Panel1;
    QWidget* PaintBox1;
    QToolButton *UpDown1Up, *UpDown1Down;

protected:
    bool event(QEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void PaintSymbolTest();
    void PaintSelectedSymbol(QPainter& APainter);
    void ReadSelection();
    TKvn& FKvn;
    std::uint32_t FToken = 0;
};

} // namespace plan
