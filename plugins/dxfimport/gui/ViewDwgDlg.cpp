/*
 * Flattens a drawing's model space into painter paths and shows them in a tool window. The
 * constructor builds the geometry once; SetViewRect, ZoomToExtents and Zoom then only change the
 * rectangle shown and ask the canvas to repaint. The canvas paints the image from Render, which is
 * drawn again only when size or rectangle differ, and lays the marked rectangle over it through
 * the same transform. Until a rectangle is set, the transform is the identity.
 */
#include "ViewDwgDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

namespace dxfimport {

namespace {

// Model-space entities have depth 0, so parts down to depth 8 are still drawn but no longer
// exploded. The limit also ends a chain of blocks that would contain itself.
constexpr int MaxNesting = 8;
constexpr double Far = 2147483647.0;

// Qt keeps override cursors on a stack, so each set needs exactly one restore, also on an
// exception. A copy would restore twice.
struct TOverrideCursor {
    TOverrideCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TOverrideCursor() { QApplication::restoreOverrideCursor(); }
    TOverrideCursor(const TOverrideCursor&) = delete;
    TOverrideCursor& operator=(const TOverrideCursor&) = delete;
};

QPointF P2(const TPoint3DDouble& P)
{
    return {P.X, P.Y};
}

// Angles are radians, counter-clockwise. An end at or before the start gains full turns: from 3π/2
// to π/2 the sweep is -π, then π. Equal angles give a full circle.
void AddArc(QPainterPath& APath, const TPoint3DDouble& C, double R, double AStart, double AEnd)
{
    double Sweep = AEnd - AStart;
    while (Sweep <= 0)
        Sweep += 2 * std::numbers::pi;
    const QRectF Box(C.X - R, C.Y - R, 2 * R, 2 * R);
    // Y points up in the drawing: the path's angles run the other way round.
    APath.arcMoveTo(Box, -AStart * 180 / std::numbers::pi);
    APath.arcTo(Box, -AStart * 180 / std::numbers::pi, -Sweep * 180 / std::numbers::pi);
}

void AddEllipse(QPainterPath& APath, const TEllipseData& E)
{
    const double Mx = E.pt1offset.X, My = E.pt1offset.Y;
    // The minor axis is the major one turned a quarter left and scaled: (10, 0) with ratio 0.5
    // gives (0, 5).
    const double Nx = -My * E.minortomajorration, Ny = Mx * E.minortomajorration;
    double Span = E.endparam - E.startparam;
    while (Span <= 0)
        Span += 2 * std::numbers::pi;
    // About 5 degrees per step, but at least 8 steps: a span of 30 degrees would get 6 and is
    // raised to 8.
    const int Steps = std::max(8, int(Span / (std::numbers::pi / 36)));
    for (int I = 0; I <= Steps; ++I) {
        const double T = E.startparam + Span * I / Steps;
        const QPointF At(E.pt0.X + Mx * std::cos(T) + Nx * std::sin(T),
                         E.pt0.Y + My * std::cos(T) + Ny * std::sin(T));
        // Moving to the first point starts a new subpath, so the curve is not joined to the entity
        // before it.
        if (I == 0)
            APath.moveTo(At);
        else
            APath.lineTo(At);
    }
}

void AddBox(QPainterPath& APath, const TDxfBox& B)
{
    if (B.Valid())
        APath.addRect(QRectF(QPointF(B.Min.X, B.Min.Y), QPointF(B.Max.X, B.Max.Y)));
}

void AddEntity(TDxfSourceDocument& ADoc, const TDxfSourceEntity& AEntity, TPreviewGeometry& AOut,
               int ADepth);

// What the drawing database keeps as plain geometry; false for what needs taking apart.
bool AddPlain(const TDbEntity& E, TPreviewGeometry& AOut)
{
    if (const auto* L = std::get_if<TLineData>(&E.Data)) {
        AOut.Strokes.moveTo(P2(L->pt0));
        AOut.Strokes.lineTo(P2(L->pt1));
    } else if (const auto* A = std::get_if<TArcData>(&E.Data)) {
        AddArc(AOut.Strokes, A->pt0, A->radius, A->stang, A->endang);
    } else if (const auto* C = std::get_if<TCircleData>(&E.Data)) {
        AOut.Strokes.addEllipse(P2(C->pt0), C->radius, C->radius);
    } else if (const auto* El = std::get_if<TEllipseData>(&E.Data)) {
        AddEllipse(AOut.Strokes, *El);
    } else if (const auto* S = std::get_if<TSolidData>(&E.Data)) {
        QPolygonF Q;
        // The corners are stored in zigzag order. (0,0), (1,0), (0,1), (1,1) taken as they come
        // would cross over like a bow tie, so the last two are swapped.
        Q << P2(S->pt0) << P2(S->pt1) << P2(S->pt3) << P2(S->pt2);
        AOut.Fills.addPolygon(Q);
        AOut.Fills.closeSubpath();
    } else {
        return false;
    }
    return true;
}

void AddEntity(TDxfSourceDocument& ADoc, const TDxfSourceEntity& AEntity, TPreviewGeometry& AOut,
               int ADepth)
{
    // Counts nested parts too, and also entities that end up drawing nothing.
    ++AOut.Entities;
    const TDbEntity& E = AEntity.Db();
    if (AddPlain(E, AOut))
        return;
    // Tested before the depth limit, so a text at the deepest level still shows its box.
    if (EntityData<TTextRecData>(E) || EntityData<TMTextData>(E) || EntityData<TAttribData>(E)) {
        AddBox(AOut.Strokes, AEntity.BoundingBox());
        return;
    }
    if (ADepth >= MaxNesting)
        return;
    std::vector<TDbEntity> Parts;
    try {
        // An entity that cannot be exploded, or throws while trying, is left out alone; the rest
        // of the drawing is still collected.
        if (!AEntity.Explode(Parts))
            return;
    } catch (const std::exception&) {
        return;
    }
    // The wrapper points into Parts, which must stay alive and unchanged until the recursion
    // returns.
    for (const TDbEntity& Part : Parts)
        AddEntity(ADoc, TDxfSourceEntity(&ADoc, &Part, AEntity.BlockIndex(), -1), AOut, ADepth + 1);
}

} // namespace

TPreviewGeometry TPreviewGeometry::FromDocument(TDxfSourceDocument& ADocument)
{
    TPreviewGeometry G;
    TDxfSourceBlock& Model = ADocument.ModelSpace();
    for (int I = 0; I < Model.Count(); ++I)
        AddEntity(ADocument, Model.Item(I), G, 0);
    return G;
}

class TFormViewDWGDlg::TCanvas : public QWidget {
public:
    explicit TCanvas(TFormViewDWGDlg& AOwner) : QWidget(&AOwner), FOwner(AOwner)
    {
        setMinimumSize(100, 100);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter P(this);
        P.drawImage(0, 0, FOwner.Render(size()));
        if (const std::optional<TOdRectDouble> M = FOwner.Marked()) {
            const QTransform T = FOwner.ToWidget(size());
            // The polygon is mapped to pixels before drawing, so the dashes keep their width at
            // every zoom.
            QPen Pen(Qt::cyan, 1, Qt::DashLine);
            P.setPen(Pen);
            P.drawPolygon(T.map(QRectF(QPointF(M->Left, M->Bottom), QPointF(M->Right, M->Top))));
        }
    }

    // The wheel over the drawing zooms it, also when the event does not travel up the widgets.
    void wheelEvent(QWheelEvent* AEvent) override { FOwner.wheelEvent(AEvent); }

private:
    // Being nested in the dialog lets the canvas reach the private ToWidget and the protected
    // wheelEvent.
    TFormViewDWGDlg& FOwner;
};

// The document is held by reference for ZoomToExtents and must outlive the window.
TFormViewDWGDlg::TFormViewDWGDlg(QWidget* AOwner, const String& ACaption,
                                 TDxfSourceDocument& ADocument)
    : QDialog(AOwner, Qt::Tool), FCaption(ACaption), FDocument(ADocument),
      FGeometry(TPreviewGeometry::FromDocument(ADocument))
{
    setSizeGripEnabled(true);
    resize(455, 368);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(4, 4, 4, 0);
    FCanvas = new TCanvas(*this);
    Layout->addWidget(FCanvas, 1);
    auto* Buttons = new QHBoxLayout;
    auto* Extents = new QToolButton(this);
    Extents->setAutoRaise(true);
    Extents->setText(QStringLiteral("\u2922"));
    Extents->setFixedHeight(21);
    Buttons->addWidget(Extents);
    Buttons->addStretch();
    Layout->addLayout(Buttons);
    connect(Extents, &QToolButton::clicked, this, [this] { ZoomToExtents(); });
}

QTransform TFormViewDWGDlg::ToWidget(const QSize& ASize) const
{
    if (FShown.isEmpty() || ASize.isEmpty())
        return {};
    // The smaller ratio keeps the whole rectangle visible and undistorted. Showing (0,0) to
    // (100,200) in 200 by 200 pixels gives min(2, 1) = 1.
    const double S = std::min(ASize.width() / FShown.width(), ASize.height() / FShown.height());
    const QPointF C = FShown.center();
    QTransform T;
    // Points pass these steps from last to first: centre to origin, scale with Y flipped, then to
    // the widget's middle. In the example above (0, 200) lands on pixel (50, 0).
    T.translate(ASize.width() / 2.0, ASize.height() / 2.0);
    T.scale(S, -S);
    T.translate(-C.x(), -C.y());
    return T;
}

const QImage& TFormViewDWGDlg::Render(const QSize& ASize)
{
    // Size and rectangle are enough as the key, because the geometry does not change after
    // construction.
    if (FCache.size() == ASize && FCacheShown == FShown)
        return FCache;
    FCache = QImage(ASize, QImage::Format_RGB32);
    FCache.fill(Qt::black);
    FCacheShown = FShown;
    QPainter P(&FCache);
    P.setTransform(ToWidget(ASize));
    // Width 0 is a cosmetic pen: one pixel wide whatever the scale.
    P.setPen(QPen(Qt::white, 0));
    P.setBrush(Qt::NoBrush);
    P.drawPath(FGeometry.Strokes);
    P.setBrush(Qt::white);
    P.drawPath(FGeometry.Fills);
    return FCache;
}

void TFormViewDWGDlg::SetViewRect(const TOdRectDouble& ARect, const String& AViewName)
{
    // Sorts the sides so that Top is the larger Y: left 300, top 150, right 200, bottom 50 becomes
    // 200, 150, 300, 50.
    TOdRectDouble R{std::min(ARect.Left, ARect.Right), std::max(ARect.Top, ARect.Bottom),
                    std::max(ARect.Left, ARect.Right), std::min(ARect.Top, ARect.Bottom)};
    const double W = R.Right - R.Left, H = R.Top - R.Bottom;
    // Tested before anything is stored, so the previous view and marking stay as they were.
    if (W == 0 || H == 0) {
        close();
        return;
    }
    const TOverrideCursor Busy;
    setWindowTitle(FCaption.isEmpty() ? AViewName : FCaption + u' ' + AViewName);
    FMarked = R;
    FViewRect = R;
    FShown = QRectF(QPointF(R.Left, R.Bottom), QPointF(R.Right, R.Top));
    FCanvas->update();
}

// FMarked is left alone, so the chosen view stays marked while the whole drawing is shown.
void TFormViewDWGDlg::ZoomToExtents()
{
    const TOverrideCursor Busy;
    TOdPoint3D Min, Max;
    try {
        if (!GetDrawingExtents(FDocument, Min, Max, false)) {
            Min = {0, 0, 0};
            Max = {100000, 100000, 0};
        }
        // A hundredth of the width, rounded: 1234 gives 12, and the fallback width of 100000 gives
        // 1000.
        FStep = int(std::nearbyint((Max.X - Min.X) / 100));
        FViewRect = {Min.X, Max.Y, Max.X, Min.Y};
        FShown = QRectF(QPointF(Min.X, Min.Y), QPointF(Max.X, Max.Y));
    } catch (const std::exception&) {
        FViewRect = {-Far, Far, Far, -Far};
    }
    FCanvas->update();
}

// Scales about the centre; a factor above 1 shows more. FViewRect is not touched, so ViewRect()
// does not follow the zoom.
void TFormViewDWGDlg::Zoom(double AFactor)
{
    const TOverrideCursor Busy;
    const QPointF C = FShown.center();
    const QSizeF S = FShown.size() * AFactor;
    FShown = QRectF(C.x() - S.width() / 2, C.y() - S.height() / 2, S.width(), S.height());
    FCanvas->update();
}

void TFormViewDWGDlg::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TFormViewDWGDlg::wheelEvent(QWheelEvent* AEvent)
{
    // Only the direction counts, not the distance. One step out and one in do not cancel: 100
    // becomes 110, then 99.
    Zoom(AEvent->angleDelta().y() < 0 ? 1.1 : 0.9);
}

void TFormViewDWGDlg::showEvent(QShowEvent* AEvent)
{
    // A step set by ZoomToExtents lasts only until the window is shown again.
    FStep = 1;
    QDialog::showEvent(AEvent);
}

// With a null AOwner the caller must delete the window. AViewRect is read back after SetViewRect,
// so swapped sides return sorted.
TFormViewDWGDlg* ShowDrawingPreview(QWidget* AOwner, const String& ACaption,
                                    TDxfSourceDocument& ADocument, TOdRectDouble& AViewRect)
{
    auto* W = new TFormViewDWGDlg(AOwner, ACaption, ADocument);
    W->SetViewRect(AViewRect, String());
    W->show();
    AViewRect = W->ViewRect();
    return W;
}

} // namespace dxfimport
