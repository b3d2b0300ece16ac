/*
 * Small helpers for the user interface: wait cursor, modifier keys, event processing, path
 * shortening, focus, combo boxes and window flags. The cursor and event helpers count their
 * nesting in two file-wide counters. The key queries share one replaceable source, and the
 * CompactPathToWidth overloads differ only in how they measure text. Several helpers check
 * HasScreen first, so they also work without a GUI application.
 */
#include "foundation/gui/UiHelpers.h"

#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"

#include "platform/graphics/Canvas.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Counts the override cursors set by ShowHourglassCursor and not yet restored; Qt keeps these
// cursors on a stack.
int HourglassDepth = 0;
// A depth and not a flag: an event handler may process events again, and the end of the inner call
// must not hide the outer one.
int BusyDepth = 0;

bool HasScreen()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

TKeyModifierSource& KeySource()
{
    // Local to the function, so it is constructed on first use, whatever the order of static
    // initialisation.
    static TKeyModifierSource Source;
    return Source;
}

Qt::KeyboardModifiers Modifiers()
{
    // The first call yields the stored function, the second runs it. An installed source takes
    // precedence over the keyboard, with or without a screen.
    if (KeySource())
        return Qt::KeyboardModifiers(KeySource()());
    return HasScreen() ? QGuiApplication::queryKeyboardModifiers() : Qt::NoModifier;
}

const String Ellipsis = QStringLiteral("...");

// The text cut at its end, with "...", to fit.
String ElideEnd(const String& text, const std::function<int(const String&)>& textWidth, int width)
{
    // At 10 pixels a character and a width of 50, "abcdef" becomes "ab...". At least one character
    // is kept; if even that does not fit, the bare dots are returned, whatever their width.
    for (qsizetype n = text.size() - 1; n > 0; --n) {
        const String candidate = text.left(n) + Ellipsis;
        if (textWidth(candidate) <= width)
            return candidate;
    }
    return Ellipsis;
}

void Fill(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItems(items);
}

// Pixels between the control's lower edge and the bottom of its screen's work area.
int SpaceBelow(const QWidget* control)
{
    const QScreen* screen = control->screen();
    if (!screen)
        return 0;
    const int bottom = control->mapToGlobal(QPoint(0, control->height())).y();
    // With the control's lower edge at 700 and the work area ending at 1039 this gives 339; a
    // control reaching below the work area gives 0.
    return std::max(0, screen->availableGeometry().bottom() - bottom);
}

int RowHeight(QAbstractItemView* view, const QWidget* owner)
{
    const int row = view->model() && view->model()->rowCount() > 0 ? view->sizeHintForRow(0) : 0;
    // An empty or unmeasurable list falls back to the font height, which also keeps the divisor in
    // FitDropDownCountToScreen above 0.
    return row > 0 ? row : owner->fontMetrics().height() + 2;
}

} // namespace

void ShowHourglassCursor()
{
    if (!HasScreen())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++HourglassDepth;
}

void RestoreScreenCursor()
{
    // Only cursors this pair set are taken back.
    if (!HasScreen() || HourglassDepth == 0)
        return;
    --HourglassDepth;
    QGuiApplication::restoreOverrideCursor();
}

void SetKeyModifierSource(TKeyModifierSource ASource)
{
    KeySource() = std::move(ASource);
}

bool IsCtrlDown()
{
    return Modifiers() & Qt::ControlModifier;
}

bool IsShiftDown()
{
    return Modifiers() & Qt::ShiftModifier;
}

bool IsShiftKeyDown()
{
    return IsShiftDown();
}

bool IsAltDown()
{
    return Modifiers() & Qt::AltModifier;
}

bool IsShortcutKeyChar(Word code)
{
    constexpr Word Shift = 0x2000;
    // Hides the function Modifiers() within this routine.
    constexpr Word Modifiers = 0xE000; // Shift, Ctrl, Alt
    // 0x2041 splits into key 65 and the Shift bit and is accepted; 0x4041 has the same key but
    // ends in the default branch.
    const Word key = code & ~Modifiers;
    const bool digitOrLetter = (key >= 48 && key <= 57) || (key >= 65 && key <= 90);
    switch (code & Modifiers) {
    case 0:
        return digitOrLetter || (key >= 186 && key <= 192) || (key >= 219 && key <= 222) ||
               key == 226 || (key >= 33 && key <= 36) || key == 45 || key == 46 || key == 106 ||
               key == 107 || key == 109 || key == 111;
    case Shift:
        return digitOrLetter || key == 192 || key == 221 || key == 222;
    default:
        return false;
    }
}

void ProcessMessagesGuarded()
{
    // The destructor lowers the depth even when an exception leaves processEvents. Nested calls
    // are not refused here; code that must not run meanwhile asks ProcessMessagesBusy.
    struct TBusy {
        TBusy() { ++BusyDepth; }
        ~TBusy() { --BusyDepth; }
    } busy;
    QCoreApplication::processEvents();
}

bool ProcessMessagesBusy()
{
    return BusyDepth > 0;
}

String CompactPathToWidth(const String& path, const std::function<int(const String&)>& textWidth,
                          int width)
{
    if (textWidth(path) <= width)
        return path;
    QList<qsizetype> seps;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (path[i] == u'\\' || path[i] == u'/')
            seps << i;
    if (seps.isEmpty())
        return ElideEnd(path, textWidth, width);
    // Folders after the root give way first, from the left.
    const String root = path.left(seps.first() + 1);
    // "C:\A\B\f.txt" is tried as "C:\...\B\f.txt", then "C:\...\f.txt". Each candidate starts at a
    // separator, so no folder name is cut.
    for (qsizetype k = 1; k < seps.size(); ++k) {
        const String candidate = root + Ellipsis + path.mid(seps[k]);
        if (textWidth(candidate) <= width)
            return candidate;
    }
    // The root goes next, leaving "...\f.txt"; after that the file name itself is cut from its
    // end. A path with a single separator comes straight here.
    const String tail = path.mid(seps.last());
    if (textWidth(Ellipsis + tail) <= width)
        return Ellipsis + tail;
    return ElideEnd(Ellipsis + tail, textWidth, width);
}

String CompactPathToWidth(const String& path, const QFontMetrics& metrics, int width)
{
    return CompactPathToWidth(
        path, [&](const String& text) { return metrics.horizontalAdvance(text); }, width);
}

String CompactPathToWidth(const String& path, TCanvas& canvas, int width)
{
    return CompactPathToWidth(
        path, [&](const String& text) { return int(canvas.TextWidth(text)); }, width);
}

void CompactPathToWidth(const String& path, TCanvas& canvas, int width, String& text)
{
    // The result is complete before the assignment, so text may be the same string as path.
    text = CompactPathToWidth(path, canvas, width);
}

double InitScreenScaleFactor()
{
    double factor = 1;
    if (HasScreen())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            if (screen->logicalDotsPerInch() > 0)
                factor = screen->logicalDotsPerInch() / 96.0;
    SetScreenScaleFactor(factor);
    return factor;
}

bool CanFocusControl(QWidget* control)
{
    // isVisible and isEnabled also take hidden or disabled parents into account.
    return control && control->isVisible() && control->isEnabled() &&
           control->focusPolicy() != Qt::NoFocus;
}

bool TryFocusControl(QWidget* control)
{
    try {
        if (!CanFocusControl(control))
            return false;
        control->setFocus(Qt::OtherFocusReason);
        // True means that focus was requested; in an inactive window the control gets it only once
        // the window is activated.
        return true;
    } catch (...) {
        return false;
    }
}

int GetWindowScrollBars(QAbstractScrollArea* window)
{
    if (!window)
        return 0;
    // Bit 1 is the horizontal bar and bit 2 the vertical, so 3 means both. Bars in a window that
    // is not shown count as absent.
    return (window->horizontalScrollBar()->isVisible() ? 1 : 0) |
           (window->verticalScrollBar()->isVisible() ? 2 : 0);
}

void FillLanguageComboBox(QComboBox* box)
{
    QStringList codes;
    // Upper case merges codes that differ only in case, such as "en" and "EN".
    for (const String& code : InstalledLanguageCodes())
        if (!codes.contains(code.toUpper()))
            codes << code.toUpper();
    codes.sort();
    Fill(box, codes);
    // Nothing is selected unless the user's settings name a language.
    String found;
    const bool chosen = !HomeFolder().isEmpty() &&
                        FindFileNoCase(HomeFolder() + QStringLiteral("Language.ini"), found);
    // Set explicitly because Qt normally selects the first entry when an empty box is filled.
    // indexOf gives -1 for a language that is not installed, which also selects nothing.
    box->setCurrentIndex(chosen ? int(codes.indexOf(GetLanguageCode().toUpper())) : -1);
}

void FillLineWidthComboBox(QComboBox* box, int unit)
{
    static const QStringList Inch{"0.07", "0.1", "0.15", "0.2", "0.3", "0.4", "0.5",
                                  "0.7",  "1.0", "1.5",  "2.0", "3.0", "4.0", "5.0"};
    static const QStringList Metric{"0.18", "0.25", "0.35", "0.5", "0.7", "1.0", "1.4",
                                    "2.0",  "2.5",  "3.0",  "4.0", "5.0", "7.0", "10.0"};
    Fill(box, unit == 6 ? Inch : Metric);
}

void FillStepSizeComboBox(QComboBox* box, int unit)
{
    static const QStringList Inch{"0.1", "0.2", "0.25", "0.5", "1.0", "2.0", "2.5", "5.0", "10.0"};
    static const QStringList Metric{"1.0", "2.0", "2.5", "5.0", "10.0", "20.0"};
    // The lists hold 9 and 6 entries, so an index kept from one unit may not exist in the other.
    Fill(box, unit == 6 ? Inch : Metric);
}

void FitDropDownCountToScreen(QComboBox* box)
{
    if (!box)
        return;
    // The division rounds down, so a row that fits only in part is not counted: 339 pixels with
    // rows of 20 give 16.
    box->setMaxVisibleItems(std::max(1, SpaceBelow(box) / RowHeight(box->view(), box)));
}

void FitDropDownCountToScreen(QAbstractItemView* listBox)
{
    if (!listBox)
        return;
    const int row = RowHeight(listBox, listBox);
    // The list only shrinks, but not below one row: at height 400 and rows of 20, a space of 150
    // gives 150 and a space of 5 gives 20.
    listBox->setFixedHeight(std::max(row, std::min(listBox->height(), SpaceBelow(listBox))));
}

int GetComboListItemUnderCursor()
{
    QWidget* popup = HasScreen() ? QApplication::activePopupWidget() : nullptr;
    if (!popup)
        return -1;
    // The popup may be the list itself or a frame around it.
    auto* view = qobject_cast<QAbstractItemView*>(popup);
    if (!view)
        view = popup->findChild<QAbstractItemView*>();
    if (!view)
        return -1;
    // indexAt expects viewport coordinates, hence the mapping from the screen position.
    const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(QCursor::pos()));
    return index.isValid() ? index.row() : -1;
}

void SetStayOnTop(QWidget& AWindow, bool AOnTop)
{
    if (AWindow.testAttribute(Qt::WA_WState_Created) &&
        AWindow.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == AOnTop)
        return;
    // Read before the flag changes, because setWindowFlag hides a visible window.
    const bool Visible = AWindow.isVisible();
    AWindow.setWindowFlag(Qt::WindowStaysOnTopHint, AOnTop);
    if (!Visible)
        return;
    // The window is shown again without taking the focus from the one in use; afterwards the
    // attribute returns to its former value.
    const bool Quiet = AWindow.testAttribute(Qt::WA_ShowWithoutActivating);
    AWindow.setAttribute(Qt::WA_ShowWithoutActivating);
    AWindow.show();
    AWindow.setAttribute(Qt::WA_ShowWithoutActivating, Quiet);
}
