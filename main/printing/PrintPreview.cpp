/*
 * Draws the first sheet of one page into an image, in the proportions of the paper, and paints
 * that image in the widget. Changes of source, page or size go through Refresh, which defers the
 * work to DrawNow; paintEvent merely copies the finished buffer. The placement is shared with the
 * caller and does the same calculation here as for a print, so the preview follows its
 * orientation, scale and offset.
 */
#include "printing/PrintPreview.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/PenColors.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "platform/graphics/Canvas.h"
#include "printing/PrinterSheets.h"

#include <QPainter>
#include <QTimer>

TPrintPreview::TPrintPreview(QWidget* AParent) : QWidget(AParent)
{
    setMinimumSize(200, 200);
}

// Keeps pointers and no copies, and they are read later in DrawNow, so the objects must outlive
// the pending redraw. A null drawing or placement leaves a plain grey buffer, and null layers keep
// the drawing control's own.
void TPrintPreview::SetSource(TDrawing* ADrawing, TPrintPlacement* APlacement,
                              const TLayControl* ALayers, bool AColored)
{
    FDrawing = ADrawing;
    FPlacement = APlacement;
    FLayers = ALayers;
    FColored = AColored;
    Refresh();
}

void TPrintPreview::SetPage(int APageIndex)
{
    FPage = APageIndex;
    Refresh();
}

// Several requests in one pass of the event loop end in a single redraw, because FPending blocks
// further timers until DrawNow clears it. A caller that changes settings must therefore not expect
// the new image at once.
void TPrintPreview::Refresh()
{
    if (FPending)
        return;
    FPending = true;
    QTimer::singleShot(0, this, [this] { DrawNow(); });
}

void TPrintPreview::DrawNow()
{
    FPending = false;
    ++FRedraws;
    // A widget without a size yet still gets a buffer of 200 by 200, as an empty image could not
    // be painted on.
    const QSize S = size().isValid() && !size().isEmpty() ? size() : QSize(200, 200);
    FBuffer = QImage(S, QImage::Format_RGB32);
    FBuffer.fill(QColor(0x7F, 0x7F, 0x7F));
    if (FPlacement && FDrawing && FPage >= 0 && FPage < FDrawing->Pages()->Count()) {
        TDocPage* Page = FDrawing->Pages()->Page(FPage);
        TPrintPlacement& P = *FPlacement;
        const TLongRect R = PlacedPageRect(*Page, P);
        // Must come before the fit, since it fills PaperWidth and PaperHeight, which are divided
        // by below. It also overwrites the working fields of the caller's placement.
        const TLongPoint Offset = P.PlaceSheet(R, 0, 0);
        // The paper fits the buffer with its proportions.
        const double Fit =
            std::min(double(S.width() - 8) / P.PaperWidth, double(S.height() - 8) / P.PaperHeight);
        const int W = std::max(1, int(P.PaperWidth * Fit)),
                  H = std::max(1, int(P.PaperHeight * Fit));
        const QRect Paper((S.width() - W) / 2, (S.height() - H) / 2, W, H);
        QImage Sheet(Paper.size(), QImage::Format_RGB32);
        Sheet.fill(Qt::white);
        {
            // The sheet as it prints: without the screen aids.
            const TSwitchSaver<bool> NoScreenMarkers(ShowMarkers, false);
            TCanvas C(&Sheet);
            TDrawControl DC(&C, &C);
            DC.SetBackColor(TColor(0xFFFFFF));
            DC.InitDrawingTools();
            if (FLayers)
                DC.LayControl = *FLayers;
            DC.SetUseOriginalColors(true);
            if (!FColored)
                DC.SetColorsBlack();
            Page->SetDrawControl(&DC, d_XY);
            DC.SetScale(Page->Scale());
            DC.SetDocScale(P.PrintScale);
            DC.SetParms(TRect{0, 0, W - 1, H - 1}, TLongPoint{P.PaperWidth, P.PaperHeight}, true,
                        false);
            DC.SetDocOffset(Offset);
            if (P.PaperSetup) {
                // Paper set-up shows only where the drawing goes.
                if (!Page->Empty()) {
                    // The page scale is already set on DC, so it is divided out of the rectangle
                    // before ScrXY; a scale of 0 counts as 1 to avoid dividing by zero.
                    const double Sc = Page->Scale() == 0 ? 1.0 : Page->Scale();
                    auto At = [&](Integer X, Integer Y) {
                        return DC.ScrXY(Integer(X / Sc), Integer(Y / Sc), 0);
                    };
                    const TPoint A = At(R.Left, R.Bottom), B = At(R.Right, R.Top);
                    QPainter& Pen = C.Painter();
                    Pen.save();
                    Pen.setPen(QPen(ToQColor(PenColor(TPenColorHardcodedColors(0))), 1));
                    Pen.setBrush(Qt::NoBrush);
                    Pen.drawRect(QRect(QPoint(A.X, A.Y), QPoint(B.X, B.Y)).normalized());
                    Pen.restore();
                }
            } else {
                // The drawing's page index counts from 1 while FPage counts from 0. The old index
                // is put back because the drawing is shared and the preview must not change its
                // current page.
                const int OldPage = FDrawing->PageIndex();
                FDrawing->SetPageIndex(FPage + 1);
                Page->Draw(&DC);
                FDrawing->SetPageIndex(OldPage);
            }
        }
        QPainter Pt(&FBuffer);
        Pt.drawImage(Paper.topLeft(), Sheet);
        // The printable area, dotted red.
        const bool Landscape = P.Orientation == poLandscape;
        const int PrW = Landscape ? std::max(P.Printer.Width, P.Printer.Height)
                                  : std::min(P.Printer.Width, P.Printer.Height);
        const int PrH = Landscape ? std::min(P.Printer.Width, P.Printer.Height)
                                  : std::max(P.Printer.Width, P.Printer.Height);
        // In landscape the margins turn as in SetPaperOrientation: the upright bottom margin lies
        // at the left and the upright left margin at the top.
        const int Left = Landscape ? P.Printer.BottomMargin : P.Printer.LeftMargin;
        const int Top = Landscape ? P.Printer.LeftMargin : P.Printer.TopMargin;
        if (!P.ZoomPrint) {
            Pt.setPen(QPen(Qt::red, 1, Qt::DotLine));
            Pt.drawRect(
                QRectF(Paper.left() + Left * Fit, Paper.top() + Top * Fit, PrW * Fit, PrH * Fit));
        }
    }
    update();
}

void TPrintPreview::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    if (FBuffer.isNull())
        P.fillRect(rect(), QColor(0x7F, 0x7F, 0x7F));
    else
        P.drawImage(0, 0, FBuffer);
}

// The old buffer stays on show until the deferred redraw has made one of the new size.
void TPrintPreview::resizeEvent(QResizeEvent*)
{
    Refresh();
}
