#pragma once
// The painting of the program's windows held while clients' calls run. Each call of a run comes
// one pass of the event loop after the last, and every pass would paint what the call changed; a
// held window that asks to paint paints once when the hold ends instead, or, while a run goes on
// longer than the limit, once every limit (a flood of calls never freezes it).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace kvn {

class TPaintHold final : public QObject {
public:
    // AWindows gives the top-level windows to hold when a hold begins.
    explicit TPaintHold(std::function<QList<QWidget*>()> AWindows);
    ~TPaintHold() override;
    TPaintHold(const TPaintHold&) = delete;
    TPaintHold& operator=(const TPaintHold&) = delete;

    void Hold();
    // A window that asked to paint while held paints with the next events.
    void Release();
    bool Held() const { return FHeld; }
    // How long a held window that asked to paint waits at most.
    void SetLimitMs(int AMs) { FLimit.setInterval(AMs); }
    int LimitMs() const { return FLimit.interval(); }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void PaintWaiting();

    std::function<QList<QWidget*>()> FWindows;
    std::vector<QPointer<QWidget>> FHeldWindows;
    std::vector<QPointer<QWidget>> FWaiting;
    QTimer FLimit;
    bool FHeld = false;
    bool FPassing = false;
};

} // namespace kvn
