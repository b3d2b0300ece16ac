/*
 * Settles where a form opens and later stores the place it was moved to. ReadFormPosition works in
 * stages: the record, the file, then the build, each tried only while the one before left the
 * record unset; the result is checked against the monitors and applied. WriteFormPosition compares
 * the form with that same record, so it needs the one the read filled.
 */
#include "FormPosition.h"

#include "plugins/base/CustomPlugin.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QFileInfo>
#include <QWidget>

#include <cmath>

namespace {

// The nearest integer, halves to the even neighbour.
Integer RoundHalfEven(double value)
{
    // Working from the floor makes negative values follow the same rule: 2.5 gives 2, 3.5 gives 4
    // and -2.5 gives -2.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        return Integer(floor + 1.0);
    return Integer(floor);
}

const String LeftKey = QStringLiteral("Left");
const String TopKey = QStringLiteral("Top");

} // namespace

String& FormPositionError()
{
    // One message shared by all forms of the library, so a later write replaces an earlier form's
    // error.
    static String error;
    return error;
}

TRect HostWindowRect()
{
    const QWidget* host = TCustomPlugin::MainWindow();
    if (!host)
        return {};
    const QRect frame = host->frameGeometry();
    // Right and bottom lie one past the last pixel: a frame at 0 of width 800 ends at 800, where
    // QRect::right() would say 799.
    return TRect{frame.left(), frame.top(), frame.left() + frame.width(),
                 frame.top() + frame.height()};
}

void ReadFormPosition(QWidget* form, TFormPosition& pos, const String& iniFileName,
                      TFormPositionBuild build, const TRect& hostRect,
                      const TMonitorRects& monitors)
{
    const QRect frame = form->frameGeometry();
    if (pos.Left == 0) {
        // The second test finds a place that an open batch holds before the file exists on disk.
        if (QFileInfo(iniFileName).isFile() || TIniWriteBatch::Holds(iniFileName)) {
            TMemIniFile ini(iniFileName);
            const String section = form->objectName();
            // A missing key falls back to the form's present coordinate, each key for itself.
            pos.Left = ini.ReadInteger(section, LeftKey, frame.left());
            pos.Top = ini.ReadInteger(section, TopKey, frame.top());
        } else {
            pos = {frame.left(), frame.top()};
        }
    }
    // A (0, 0) that came from the file or from the form itself counts as no place too.
    if (pos.Left == 0 && pos.Top == 0) {
        if (build == TFormPositionBuild::Fixed) {
            pos = {100, 100};
        } else {
            // A host at left 100 and 1001 wide with a form 400 wide gives 500 + 100 - 200 = 400.
            pos.Left = RoundHalfEven(hostRect.Width() / 2.0) + hostRect.Left -
                       RoundHalfEven(frame.width() / 2.0);
            pos.Top = RoundHalfEven(hostRect.Height() / 8.0) + hostRect.Top;
        }
    }
    const TRect place{pos.Left, pos.Top, pos.Left + frame.width(), pos.Top + frame.height()};
    // Without monitors the place is taken as visible, which also keeps front() below from being
    // called on an empty list.
    bool visible = monitors.empty();
    for (const TRect& monitor : monitors)
        visible = visible || RectsOverlap(place, monitor);
    if (!visible)
        pos = {monitors.front().Left + 20, monitors.front().Top + 20};
    form->move(pos.Left, pos.Top);
}

void ReadFormPosition(QWidget* form, TFormPosition& pos, const String& iniFileName,
                      TFormPositionBuild build)
{
    ReadFormPosition(form, pos, iniFileName, build, HostWindowRect(), MonitorRects());
}

bool WriteFormPosition(QWidget* form, TFormPosition& pos, const String& iniFileName)
{
    const QPoint place = form->frameGeometry().topLeft();
    // False here means there was nothing to store; FormPositionError keeps its earlier text.
    if (place.x() == pos.Left && place.y() == pos.Top)
        return false;
    // The record changes before the write is tried, so a failed write is not repeated until the
    // form moves again.
    pos = {place.x(), place.y()};
    FormPositionError().clear();
    try {
        // Both keys in one write of the file.
        TMemIniFile ini(iniFileName);
        ini.SetSync(TIniSync::AtomicOnly);
        const String section = form->objectName();
        ini.WriteInteger(section, LeftKey, pos.Left);
        ini.WriteInteger(section, TopKey, pos.Top);
        ini.UpdateFile();
    } catch (const Exception& e) {
        FormPositionError() = e.Message();
        return false;
    }
    return true;
}
