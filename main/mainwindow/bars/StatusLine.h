#pragma once
// The status bar's four panels (coordinates, layer, page title, messages) and the page's status
// panels at the foot of the left speed bar; the progress texts and the red error bar.

#include "foundation/Geometry.h"
#include "platform/rtl/Types.h"

#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <functional>

class QAbstractButton;
class QLabel;
class QProgressBar;
class TMainForm;
class TDrawing;
class TDocPage;

// A status panel's hint followed by the whole text the panel shows cut (the hint alone when it
// shows all of it).
String StatusPanelHint(const QLabel* APanel, const String& AHint);

class TStatusLine : public QWidget {
    Q_OBJECT
public:
    explicit TStatusLine(TMainForm& AForm);

    QLabel* Panel(int AIndex) const { return FPanels[AIndex]; }
    int PanelCount() const { return FRedBar ? 1 : 4; }
    // The panel under a point of the bar; -1 when none.
    int StatusPanelAt(int AX, int AY) const;
    // Runs the panel's command as a click on it does.
    void PanelClick(int APanel);

    void DisplayHint(const String& AHint);
    // A panel of the bar (0 to 3) takes a text; nothing while the red bar shows.
    void SetPanelText(int APanel, const String& AText);
    // Panel 0: the pointer's drawing point, relative to AOrigin on a flat view; with a reference
    // origin, panel 1 its distance from that origin.
    void ShowPosition(const T3DLongPoint& APos, const T3DLongPoint& AOrigin, bool A3D,
                      const T3DLongPoint* ARefOrigin);
    void StatusLineLay(int ALayer, const String& AName);
    void StatusLinePage(TDrawing* ADrawing, TDocPage* APage, bool AInDesignSymbol);
    void SetStatusPage(TDrawing* ADrawing, TDocPage* APage, bool AInDesignSymbol);
    void StatusLineSnap(Integer ASnap, Integer ANormalSnap);
    // The width a text of panel 2 takes (tests give their own measure).
    void SetTextWidthMeasure(std::function<int(const String&)> AMeasure);

    // Progress of 100000 parts: the texts of long operations in panel 3.
    void ProgressHandler(int AMicroPercentDone, bool& AAbort, const String& AMessage);
    void ProgressHandlerSimple(int AMicroPercentDone, bool& AAbort, const String& AMessage);
    // The simple handler with a stop control over panel 0 while the work runs: the events
    // waiting at each report are let through only to that control (Escape counts as a press);
    // after a press AAbort is set at every report until the last one takes the control away.
    void ProgressHandlerWithStop(int AMicroPercentDone, bool& AAbort, const String& AMessage);
    QAbstractButton* StopControl() const { return FStop; }
    // The tick count of the simple handler (tests give their own clock).
    void SetTickSource(std::function<qint64()> ATicks);

    // The crash reporter's red bar (from any thread); panel 3 then shows the report's text.
    void ActivateRedErrorBar();
    void ShowRedErrorBar();
    bool RedBar() const { return FRedBar; }

    // The status-bar gauge: created on demand over panel 0.
    QProgressBar* StartGauge(int AMax);
    void UpdateGauge(int AProgress);
    void EndGauge();
    QProgressBar* Gauge() const { return FGauge; }

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void SetPanel3(const String& AText);
    TMainForm& FForm;
    std::array<QLabel*, 4> FPanels{};
    QProgressBar* FGauge = nullptr;
    QAbstractButton* FStop = nullptr;
    bool FStopPressed = false;
    bool FRedBar = false;
    std::function<int(const String&)> FMeasure;
    std::function<qint64()> FTicks;
    qint64 FLastTick = -1;
    int FDots = 0;
};
