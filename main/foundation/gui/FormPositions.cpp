#include "foundation/gui/FormPositions.h"

#include "foundation/gui/MonitorFit.h"

#include "foundation/Paths.h"
#include "foundation/ProgramState.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include <xcb/xproto.h>

namespace {

constexpr Integer Absent = -999999;
// Beyond any desktop: a stored value outside this comes from a damaged file.
constexpr Integer MaxCoordinate = 1000000;

QPointer<QWidget> TheMainForm;

const String KeyLeft = QStringLiteral("Left");
const String KeyTop = QStringLiteral("Top");
const String KeyWidth = QStringLiteral("Width");
const String KeyHeight = QStringLiteral("Height");
const String KeyState = QStringLiteral("State");

// Reads and writes of the forms file; no file when there is no settings folder, and failures
// answer the default or are ignored. What one of these writes goes to the file once, when it
// ends (inside a TIniWriteBatch once, when the batch ends), without the syncs: a window's place
// lost on a power cut costs nothing.
class TFormsIni {
public:
    TFormsIni() : FName(FormsIniFileName()) {}
    ~TFormsIni()
    {
        if (FWriter)
            Guarded(0, [&] { return FWriter->UpdateFile(), 0; });
    }
    TFormsIni(const TFormsIni&) = delete;
    TFormsIni& operator=(const TFormsIni&) = delete;

    Integer Read(const String& section, const String& key, Integer def) const
    {
        return Guarded(def, [&] { return Reader().ReadInteger(section, key, def); });
    }
    // The value when it lies in min..max, else the default.
    Integer ReadIn(const String& section, const String& key, Integer def, Integer min,
                   Integer max) const
    {
        const Integer value = Read(section, key, def);
        return value >= min && value <= max ? value : def;
    }
    Integer ReadCoordinate(const String& section, const String& key, Integer def) const
    {
        return ReadIn(section, key, def, -MaxCoordinate, MaxCoordinate);
    }
    Integer ReadSize(const String& section, const String& key, Integer def) const
    {
        return ReadIn(section, key, def, 1, MaxCoordinate);
    }
    bool ReadFlag(const String& section, const String& key, bool def) const
    {
        return Guarded(def, [&] { return Reader().ReadBool(section, key, def); });
    }
    String ReadText(const String& section, const String& key) const
    {
        return Guarded(String(), [&] { return Reader().ReadString(section, key, String()); });
    }

    void Write(const String& section, const String& key, Integer value)
    {
        Guarded(0, [&] { return Writer().WriteInteger(section, key, value), 0; });
    }
    void WriteText(const String& section, const String& key, const String& value)
    {
        Guarded(0, [&] { return Writer().WriteString(section, key, value), 0; });
    }

private:
    // The file's answer, or the default without a file or when the file fails.
    template <typename T, typename F> T Guarded(const T& def, F&& use) const
    {
        try {
            return FName.isEmpty() ? def : use();
        } catch (const Exception&) {
            return def;
        }
    }
    // What this one wrote, else what a batch keeps, else the file (its parse kept while the
    // file stays the same).
    TCustomIniFile& Reader() const
    {
        if (FWriter)
            return *FWriter;
        if (!FReader) {
            if (TIniWriteBatch::Holds(FName))
                FReader = std::make_unique<TMemIniFile>(FName);
            else
                FReader = std::make_unique<TIniFile>(FName);
        }
        return *FReader;
    }
    TMemIniFile& Writer()
    {
        if (!FWriter) {
            FWriter = std::make_unique<TMemIniFile>(FName);
            FWriter->SetSync(TIniSync::AtomicOnly);
        }
        return *FWriter;
    }

    String FName;
    mutable std::unique_ptr<TCustomIniFile> FReader;
    std::unique_ptr<TMemIniFile> FWriter;
};

String SectionOf(const QWidget* form, const String& section)
{
    if (!section.isEmpty())
        return section;
    if (!form->objectName().isEmpty())
        return form->objectName();
    // A form class "TFormX" is named "FormX".
    String name = QString::fromLatin1(form->metaObject()->className());
    if (name.startsWith(u'T'))
        name.remove(0, 1);
    return name;
}

// The window with its frame.
struct TWindowRect {
    Integer Left, Top, Width, Height;
    TRect Rect() const { return TRect{Left, Top, Left + Width, Top + Height}; }
};

TWindowRect OuterRect(const QWidget* form)
{
    const QRect frame = form->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

// The restored (not maximised or minimised) place and size with the frame.
TWindowRect NormalRect(const QWidget* form)
{
    if (!(form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        return OuterRect(form);
    const QRect normal = form->normalGeometry();
    const QRect frame = form->frameGeometry();
    const QRect inner = form->geometry();
    return {normal.x() - (inner.x() - frame.x()), normal.y() - (inner.y() - frame.y()),
            normal.width() + frame.width() - inner.width(),
            normal.height() + frame.height() - inner.height()};
}

Integer StateOf(const QWidget* form)
{
    if (form->windowState() & Qt::WindowMinimized)
        return 1;
    return form->windowState() & Qt::WindowMaximized ? 2 : 0;
}

// Dialogs and tool windows keep their frame's width off the monitor edges; others none.
int Margin(const QWidget* form)
{
    const Qt::WindowType type = form->windowType();
    if (!qobject_cast<const QDialog*>(form) && type != Qt::Dialog && type != Qt::Tool)
        return 0;
    return std::max(0, form->geometry().x() - form->frameGeometry().x());
}

// The place that centres the form on the main window, else on the primary work area.
QPoint CentredPlace(const QWidget* form)
{
    QRect around;
    if (const QWidget* main = TheMainForm.data(); main && main != form)
        around = main->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        around = screen->availableGeometry();
    else
        return form->pos();
    const QRect frame = form->frameGeometry();
    return QPoint(around.x() + around.width() / 2 - frame.width() / 2,
                  around.y() + around.height() / 2 - frame.height() / 2);
}

TRect KeptOnScreen(const QWidget* form, const TRect& rect)
{
    const int margin = Margin(form);
    return IsRectOnAnyMonitor(rect, margin) ? rect : FitRectToMonitor(rect, margin);
}

// Sizes the window so that its frame has the size of rect.
void ResizeFrame(QWidget* form, const TRect& rect)
{
    const int extraW = form->frameGeometry().width() - form->width();
    const int extraH = form->frameGeometry().height() - form->height();
    form->resize(std::max(1, rect.Width() - extraW), std::max(1, rect.Height() - extraH));
}

// A window not framed yet has no frame the window system knows of: its place and size went to
// its client area, and the window manager adds its frame around that, so that the frame stood a
// title bar higher and grew by the frame at each opening. The fit puts the frame where it belongs
// once the window is framed, and looks again at every report of the window system (on X11 its
// configure, reparent and property events, which can come in any order under load and need not
// be followed by a Qt event) until a report shows the frame in place. It asks again only for a
// place not asked from before, so that a window manager that keeps the window elsewhere is not
// asked forever. It goes when the frame is in place, when the window hides or is maximised, or
// when the user has it; it lives as a child of its form.
class TFrameFit : public QObject, public QAbstractNativeEventFilter {
public:
    TFrameFit(QWidget* form, const TRect& rect, bool resize)
        : QObject(form), FForm(form), FRect(rect), FResize(resize),
          FNative(QGuiApplication::platformName() == QLatin1String("xcb"))
    {
        // A fit of an earlier opening that never saw its frame gives way (the class has no
        // meta-object of its own, so it is told apart by its type, not by findChildren).
        for (QObject* child : form->children())
            if (auto* fit = dynamic_cast<TFrameFit*>(child); fit && fit != this)
                fit->Finish();
        if (FNative)
            QCoreApplication::instance()->installNativeEventFilter(this);
        // Watching from the next turn of the event loop: a filter installed while the form's
        // filters run (the place restored when it is shown) goes before them, and they would
        // run again. The frame may have come by then, with no event after it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FDone)
                    return;
                FForm->installEventFilter(this);
                Check(true);
            },
            Qt::QueuedConnection);
    }
    ~TFrameFit() override
    {
        if (FNative && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    TFrameFit(const TFrameFit&) = delete;
    TFrameFit& operator=(const TFrameFit&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != FForm || FDone)
            return false;
        switch (event->type()) {
        case QEvent::Hide:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::KeyPress:
            // Hidden, or the user has it now.
            Finish();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Without native reports these are the window system's word.
            CheckLater(event->spontaneous() && !FNative);
            break;
        case QEvent::Show:
        case QEvent::WindowStateChange:
        case QEvent::ActivationChange:
            CheckLater(false);
            break;
        default:
            break;
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (FDone || eventType != "xcb_generic_event_t")
            return false;
        const QWindow* window = FForm->windowHandle();
        if (!window || !window->handle())
            return false;
        const auto id = static_cast<xcb_window_t>(window->winId());
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY:
            if (reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == id)
                CheckLater(true);
            break;
        case XCB_REPARENT_NOTIFY:
            if (reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == id)
                CheckLater(false);
            break;
        case XCB_PROPERTY_NOTIFY:
            // The frame's extents among them.
            if (reinterpret_cast<const xcb_property_notify_event_t*>(event)->window == id)
                CheckLater(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // After the window system's event is handled: Qt takes in the report after the filters.
    void CheckLater(bool AReported)
    {
        FReported = FReported || AReported;
        if (FCheckQueued)
            return;
        FCheckQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FCheckQueued = false;
                Check(std::exchange(FReported, false));
            },
            Qt::QueuedConnection);
    }

    bool InPlace(const QRect& frame) const
    {
        return frame.topLeft() == QPoint(FRect.Left, FRect.Top) &&
               (!FResize || (frame.width() == FRect.Width() && frame.height() == FRect.Height()));
    }

    // AReported: the window system has told where the window is since the last look.
    void Check(bool AReported)
    {
        if (FDone)
            return;
        if (AReported)
            FAsked = false;
        QWindow* window = FForm->windowHandle();
        // Until the window system answers what was asked, the window reads as asked, not as
        // shown.
        if (FAsked || !window || !window->handle() || !FForm->isVisible())
            return;
        // The state restored after the place (maximised) keeps its own size.
        if (FForm->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            Finish();
            return;
        }
        const QMargins margins = window->frameMargins();
        if (margins.isNull())
            return; // not framed yet
        const QRect frame = window->frameGeometry();
        if (InPlace(frame)) {
            Finish();
            return;
        }
        if (frame == FAskedFrom)
            return;
        FAskedFrom = frame;
        FAsked = true;
        if (FResize)
            FForm->resize(std::max(1, FRect.Width() - margins.left() - margins.right()),
                          std::max(1, FRect.Height() - margins.top() - margins.bottom()));
        // By the window's own margins, not the form's, which follow only its move events; the
        // client's place, which every window manager takes as asked.
        window->setPosition(QPoint(FRect.Left + margins.left(), FRect.Top + margins.top()));
    }

    void Finish()
    {
        FDone = true;
        deleteLater();
    }

    QWidget* FForm;
    TRect FRect;
    bool FResize;
    bool FNative;
    bool FDone = false;
    bool FCheckQueued = false;
    bool FReported = false;
    bool FAsked = false;
    QRect FAskedFrom;
};

// Moves and sizes the window by its frame rectangle.
void Apply(QWidget* form, const TRect& rect, bool resize)
{
    if (resize)
        ResizeFrame(form, rect);
    const QPoint place(rect.Left, rect.Top);
    QWindow* window = form->isWindow() ? form->windowHandle() : nullptr;
    const bool framed = form->frameGeometry() != form->geometry();
    form->move(place);
    if (form->isWindow() && !framed) {
        if (window)
            window->setFramePosition(place);
        new TFrameFit(form, rect, resize);
    }
}

void ApplyState(QWidget* form, Integer state)
{
    Qt::WindowStates states = form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1)
        states |= Qt::WindowMinimized;
    else if (state == 2)
        states |= Qt::WindowMaximized;
    form->setWindowState(states);
}

// Left and Top from the section, centred when both are missing; kept on the monitors.
TRect ReadPlace(const QWidget* form, const String& section)
{
    const TFormsIni ini;
    Integer left = ini.ReadCoordinate(section, KeyLeft, Absent);
    Integer top = ini.ReadCoordinate(section, KeyTop, Absent);
    if (left == Absent && top == Absent) {
        const QPoint centre = CentredPlace(form);
        left = centre.x();
        top = centre.y();
    }
    const TWindowRect outer = OuterRect(form);
    return KeptOnScreen(form, TWindowRect{left, top, outer.Width, outer.Height}.Rect());
}

// State, Left, Top, Width and Height from the section, the form's own values where missing.
TRect ReadBounds(const QWidget* form, const String& section, Integer& state)
{
    const TFormsIni ini;
    const TWindowRect current = NormalRect(form);
    state = ini.ReadIn(section, KeyState, 0, 0, 2);
    const TWindowRect read{ini.ReadCoordinate(section, KeyLeft, current.Left),
                           ini.ReadCoordinate(section, KeyTop, current.Top),
                           ini.ReadSize(section, KeyWidth, current.Width),
                           ini.ReadSize(section, KeyHeight, current.Height)};
    return KeptOnScreen(form, read.Rect());
}

void WriteBounds(const String& section, const TRect& rect, Integer state, bool withSize)
{
    TFormsIni ini;
    if (withSize)
        ini.Write(section, KeyState, state);
    ini.Write(section, KeyLeft, rect.Left);
    ini.Write(section, KeyTop, rect.Top);
    if (withSize) {
        ini.Write(section, KeyWidth, rect.Width());
        ini.Write(section, KeyHeight, rect.Height());
    }
}

String ColumnKey(const QWidget* control, int n)
{
    return control->objectName() + QStringLiteral("ColumnItemWidth") + String::number(n);
}

const String DockedInNames[] = {QStringLiteral("Floating"), QStringLiteral("LeftToolPanel"),
                                QStringLiteral("RightToolPanel")};

TDockedIn ReadDockedIn(QWidget* control, TDockedIn def, const String& saveName, const String& key)
{
    const String text = TFormsIni().ReadText(SectionOf(control, saveName), key);
    for (int i = 0; i < 3; ++i)
        if (text.compare(DockedInNames[i], Qt::CaseInsensitive) == 0)
            return TDockedIn(i);
    return def;
}

// Restores on show, stores on hide; lives as a child of its form.
class TPlacementMemory : public QObject {
public:
    TPlacementMemory(QWidget* form, std::function<void()> load, std::function<void()> save)
        : QObject(form), FLoad(std::move(load)), FSave(std::move(save))
    {
        form->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && !event->spontaneous()) {
            if (event->type() == QEvent::Show)
                FLoad();
            else if (event->type() == QEvent::Hide)
                FSave();
        }
        return false;
    }

private:
    std::function<void()> FLoad, FSave;
};

} // namespace

String FormsIniFileName()
{
    const String folder = HomeFolder();
    if (folder.isEmpty())
        return {};
    return FileInFolder(folder, QStringLiteral("KvnForms.ini"));
}

void SetMainForm(QWidget* form)
{
    TheMainForm = form;
}

QWidget* MainForm()
{
    return TheMainForm.data();
}

void LoadFormPos(QWidget* form, TFormPos& pos, const String& section)
{
    TRect rect;
    if (pos.Left != 0) {
        const TWindowRect outer = OuterRect(form);
        rect = KeptOnScreen(form, TWindowRect{pos.Left, pos.Top, outer.Width, outer.Height}.Rect());
    } else {
        rect = ReadPlace(form, SectionOf(form, section));
    }
    Apply(form, rect, false);
    pos = TFormPos{rect.Left, rect.Top};
}

void SaveFormPos(QWidget* form, TFormPos& pos, const String& section)
{
    const TWindowRect outer = NormalRect(form);
    pos = TFormPos{outer.Left, outer.Top};
    WriteBounds(SectionOf(form, section), outer.Rect(), 0, false);
}

void RememberFormPos(QWidget* form, TFormPos& pos, const String& section)
{
    new TPlacementMemory(
        form, [form, &pos, section] { LoadFormPos(form, pos, section); },
        [form, &pos, section] { SaveFormPos(form, pos, section); });
}

void RememberFormBounds(QWidget* form, TFormBounds& bounds, const String& section)
{
    new TPlacementMemory(
        form, [form, &bounds, section] { LoadFormBounds(form, bounds, section); },
        [form, &bounds, section] { SaveFormBounds(form, bounds, section); });
}

void LoadFormBounds(QWidget* form, TFormBounds& bounds, const String& section)
{
    TRect rect;
    Integer state = bounds.State;
    if (bounds.Left != 0 && bounds.Right > bounds.Left && bounds.Bottom > bounds.Top)
        rect = KeptOnScreen(form, TRect{bounds.Left, bounds.Top, bounds.Right, bounds.Bottom});
    else
        rect = ReadBounds(form, SectionOf(form, section), state);
    Apply(form, rect, true);
    ApplyState(form, state);
    bounds = TFormBounds{rect.Left, rect.Top, rect.Right, rect.Bottom, state};
}

void SaveFormBounds(QWidget* form, TFormBounds& bounds, const String& section)
{
    const TRect rect = NormalRect(form).Rect();
    const Integer state = StateOf(form);
    const TFormBounds current{rect.Left, rect.Top, rect.Right, rect.Bottom, state};
    if (current.Left == bounds.Left && current.Top == bounds.Top && current.Right == bounds.Right &&
        current.Bottom == bounds.Bottom && current.State == bounds.State)
        return;
    bounds = current;
    WriteBounds(SectionOf(form, section), rect, state, true);
}

void ReadFormSize(QWidget* form, const String& suffix, Integer& width, Integer& height)
{
    const TFormsIni ini;
    const String section = SectionOf(form, String()) + suffix;
    width = ini.ReadSize(section, KeyWidth, width);
    height = ini.ReadSize(section, KeyHeight, height);
}

void WriteFormSize(QWidget* form, const String& suffix, Integer width, Integer height)
{
    TFormsIni ini;
    const String section = SectionOf(form, String()) + suffix;
    ini.Write(section, KeyWidth, width);
    ini.Write(section, KeyHeight, height);
}

void LoadMainFormPlacement(QWidget* form)
{
    const String section = SectionOf(form, String());
    TFormsIni ini;
    const Integer state = ini.ReadIn(section, KeyState, Absent, 0, 1);
    if (state == Absent) {
        // First start (or a damaged state): maximised.
        ini.Write(section, KeyState, 1);
        ApplyState(form, 2);
        return;
    }
    Integer ignored = 0;
    const TRect rect = ReadBounds(form, section, ignored);
    Apply(form, rect, state == 0);
    ApplyState(form, state == 1 ? 2 : 0);
}

void SaveMainFormPlacement(QWidget* form)
{
    const String section = SectionOf(form, String());
    if (form->windowState() & Qt::WindowMaximized) {
        const TWindowRect outer = OuterRect(form);
        TFormsIni ini;
        ini.Write(section, KeyState, 1);
        ini.Write(section, KeyLeft, outer.Left);
        ini.Write(section, KeyTop, outer.Top);
        return;
    }
    WriteBounds(section, NormalRect(form).Rect(), 0, true);
}

void LoadListViewColumnWidths(QWidget* form, QTreeWidget* listView, const String& section)
{
    const TFormsIni ini;
    const String name = SectionOf(form, section);
    QHeaderView* header = listView->header();
    for (int n = 0; n < listView->columnCount(); ++n)
        listView->setColumnWidth(header->logicalIndex(n),
                                 ini.ReadSize(name, ColumnKey(listView, n), 50));
}

void SaveListViewColumnWidths(QWidget* form, QTreeWidget* listView, const String& section)
{
    TFormsIni ini;
    const String name = SectionOf(form, section);
    QHeaderView* header = listView->header();
    for (int n = 0; n < listView->columnCount(); ++n)
        ini.Write(name, ColumnKey(listView, n), listView->columnWidth(header->logicalIndex(n)));
}

void LoadGridColumnWidths(QWidget* form, QTableWidget* grid, Integer defaultWidth,
                          const String& section)
{
    const TFormsIni ini;
    const String name = SectionOf(form, section);
    for (int n = 0; n < grid->columnCount(); ++n)
        grid->setColumnWidth(n, ini.ReadSize(name, ColumnKey(grid, n), defaultWidth));
}

void SaveGridColumnWidths(QWidget* form, QTableWidget* grid, const String& section)
{
    TFormsIni ini;
    const String name = SectionOf(form, section);
    for (int n = 0; n < grid->columnCount(); ++n)
        ini.Write(name, ColumnKey(grid, n), grid->columnWidth(n));
}

void TLastRects::LoadFormRect(QWidget* form, TLastRectKind kind, const String& saveName)
{
    const String section = SectionOf(form, saveName);
    if (kind == tkPos) {
        Apply(form, ReadPlace(form, section), false);
    } else if (kind == tkPosAndSize) {
        Integer state = 0;
        Apply(form, ReadBounds(form, section, state), true);
        ApplyState(form, state);
    }
}

void TLastRects::SaveFormRect(QWidget* form, TLastRectKind kind, const String& saveName,
                              const TRect& remembered, Integer state)
{
    if (kind == tkNone)
        return;
    TRect rect = remembered;
    if (rect.Left == rect.Right) {
        rect = NormalRect(form).Rect();
        state = StateOf(form);
    }
    WriteBounds(SectionOf(form, saveName), rect, state, kind == tkPosAndSize);
}

void TLastRects::SaveFormRect(QWidget* form, TLastRectKind kind, const String& saveName)
{
    SaveFormRect(form, kind, saveName, TRect(), 0);
}

TDockedIn TLastRects::LoadDockedIn(QWidget* control, TDockedIn def, const String& saveName)
{
    return ReadDockedIn(control, def, saveName, QStringLiteral("DockedIn"));
}

void TLastRects::SaveDockedIn(QWidget* control, TDockedIn place, const String& saveName)
{
    TFormsIni().WriteText(SectionOf(control, saveName), QStringLiteral("DockedIn"),
                          DockedInText(place));
}

TDockedIn TLastRects::LoadDefaultDockedIn(QWidget* control, TDockedIn def, const String& saveName)
{
    return ReadDockedIn(control, def, saveName, QStringLiteral("DefaultDockedIn"));
}

void TLastRects::SaveDefaultDockedIn(QWidget* control, TDockedIn place, const String& saveName)
{
    TFormsIni().WriteText(SectionOf(control, saveName), QStringLiteral("DefaultDockedIn"),
                          DockedInText(place));
}

bool TLastRects::LoadToolPanelLocked(QWidget* control, bool def, const String& saveName)
{
    return TFormsIni().ReadFlag(SectionOf(control, saveName), QStringLiteral("ToolPanelLocked"),
                                def);
}

void TLastRects::SaveToolPanelLocked(QWidget* control, bool locked, const String& saveName)
{
    TFormsIni().Write(SectionOf(control, saveName), QStringLiteral("ToolPanelLocked"),
                      locked ? 1 : 0);
}

String DockedInText(TDockedIn place)
{
    return place >= Floating && place <= RightToolPanel ? DockedInNames[place] : DockedInNames[0];
}
