#pragma once

// The preview of the drawing being chosen from: model space painted by the window itself, the
// chosen view's rectangle marked over it. The drawing is never changed.

#include "plugins/dxfimport/core/GeoRecords.h"
#include "plugins/dxfimport/source/DxfSource.h"

#include <QDialog>
#include <QImage>
#include <QPainterPath>

#include <optional>

namespace dxfimport {

// Model space flattened once into paths of drawing coordinates (inserts and polylines taken
// apart, texts as boxes of their measured size).
struct TPreviewGeometry {
    QPainterPath Strokes;
    QPainterPath Fills;
    int Entities = 0;
    static TPreviewGeometry FromDocument(TDxfSourceDocument& ADocument);
};

class TFormViewDWGDlg : public QDialog {
    Q_OBJECT
public:
    TFormViewDWGDlg(QWidget* AOwner, const String& ACaption, TDxfSourceDocument& ADocument);

    // Zoomed to the rectangle and marked; a rectangle without width or height closes the window.
    void SetViewRect(const TOdRectDouble& ARect, const String& AViewName);
    void ZoomToExtents();
    void Zoom(double AFactor);
    const TOdRectDouble& ViewRect() const { return FViewRect; }
    std::optional<TOdRectDouble> Marked() const { return FMarked; }
    // The drawing area shown, in drawing coordinates.
    QRectF Shown() const { return FShown; }
    int Step() const { return FStep; }
    const TPreviewGeometry& Geometry() const { return FGeometry; }
    // Paints the drawing into the cache for the shown area and size.
    const QImage& Render(const QSize& ASize);

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    class TCanvas;
    QTransform ToWidget(const QSize& ASize) const;

    String FCaption;
    TDxfSourceDocument& FDocument;
    TPreviewGeometry FGeometry;
    TOdRectDouble FViewRect;
    std::optional<TOdRectDouble> FMarked;
    QRectF FShown;
    int FStep = 100;
    QImage FCache;
    QRectF FCacheShown;
    TCanvas* FCanvas;
};

// The window over the dialog, shown without blocking; AViewRect is handed back as kept.
TFormViewDWGDlg* ShowDrawingPreview(QWidget* AOwner, const String& ACaption,
                                    TDxfSourceDocument& ADocument, TOdRectDouble& AViewRect);

} // namespace dxfimport
