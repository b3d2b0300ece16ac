#pragma once

// The print dialog's preview: the sheet of the current page as the printer will get it, drawn
// into a back buffer that paint events only copy. Changes of the placement ask for a redraw;
// all requests of one event-loop turn give one redraw.

#include "printing/PrintPlacement.h"

#include <QImage>
#include <QWidget>

class TDrawing;
struct TLayControl;

class TPrintPreview : public QWidget {
public:
    explicit TPrintPreview(QWidget* AParent = nullptr);

    // What is shown: the page of ADrawing at APageIndex (-1 none) placed by APlacement.
    void SetSource(TDrawing* ADrawing, TPrintPlacement* APlacement, const TLayControl* ALayers,
                   bool AColored);
    void SetPage(int APageIndex);
    // A redraw at the next turn of the event loop.
    void Refresh();
    // Draws at once (the coalesced redraw, and tests).
    void DrawNow();
    const QImage& Buffer() const { return FBuffer; }
    int Redraws() const { return FRedraws; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    TDrawing* FDrawing = nullptr;
    TPrintPlacement* FPlacement = nullptr;
    const TLayControl* FLayers = nullptr;
    bool FColored = false;
    int FPage = -1;
    bool FPending = false;
    int FRedraws = 0;
    QImage FBuffer;
};
