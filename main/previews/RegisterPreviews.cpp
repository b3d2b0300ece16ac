#include "previews/RegisterPreviews.h"

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/Snap.h"
#include "model/DrawControl.h"
#include "model/Line.h"

TServicePtr<TRubbFigur> WindowFigur(TRubbFigurPtr AFigur)
{
    return TServicePtr<TRubbFigur>(AFigur.release(), [](TRubbFigur* F) { delete F; });
}

TServicePtr<TRouter> WindowRouter(std::unique_ptr<TRouter> ARouter)
{
    return TServicePtr<TRouter>(ARouter.release(), [](TRouter* R) { delete R; });
}

TRouterLineData RouterLineData()
{
    TRouterLineData D = DefaultRouterLineData();
    if (const IDocWindowHost* Host = DocWindowHost()) {
        Integer Width = 0, Color = 0, Style = 0;
        Host->GetLineSpeedBar(Width, Color, Style);
        D.LineStyle = RouterLineStyle(TLineStyle(Style));
        D.LineWidth = Width > 0 ? Width : 250;
        D.PenIndex = Color;
        D.WithoutWireNumber = Host->LineWithoutWireNumber();
    }
    return D;
}

void RegisterPreviews()
{
    TPreviewServices S;
    S.DrawFigur = [](TRubbFigur& F, TDrawControl* ADCt, const T3DLongPoint& ACursor,
                     bool UseSymbolObjectSnap) {
        // A corner being folded follows the snapped cursor inside its box.
        F.AdjustCorner(SnapPointCopy(ACursor, F.Snap()));
        return F.Draw(ADCt, ADCt->ScrXY(ACursor), ACursor, UseSymbolObjectSnap);
    };
    S.RotateFigur = [](TRubbFigur& F, Integer ADir) { F.Rotate(ADir); };
    S.MirrorFigur = [](TRubbFigur& F, bool AVertical) { F.Mirror(AVertical); };
    S.FigurRoutes = [](TRubbFigur& F) { return F.PointToPointRouter().Active(); };
    S.UpdateFigurRoute = [](TRubbFigur& F) { F.PointToPointRouter().UpdateResult(); };
    S.Route = [](TRouter& R, const T3DLongPoint& ACursor, const TSnap& ASnap) {
        return R.Route(ACursor, ASnap);
    };
    S.DrawRouter = [](TRouter& R) { R.Draw(); };
    S.UnDrawRouter = [](TRouter& R) { R.UnDraw(); };
    S.SetRouterVisible = [](TRouter& R, bool AValue) { R.SetVisible(AValue); };
    S.RouterArrows = [](const TRouter& R) {
        return Byte((R.RoutingUp() ? 1 : 0) | (R.RoutingDown() ? 2 : 0) |
                    (R.RoutingLeft() ? 4 : 0) | (R.RoutingRight() ? 8 : 0));
    };
    S.LineFigur = [](TDrawControl* ADCt, const T3DLongPoint& APoint, const TSnap& ASnap) {
        return WindowFigur(CreateSimpleLineRubbFigur(ADCt, APoint, true, ASnap));
    };
    SetPreviewServices(std::move(S));
    RegisterRouterHandlers();
    // The selection's moves route through the window's router and style their new wires alike.
    SetConnectionRouterSlot(
        [](TDocWindow* W) -> IConnectionRouter* { return W ? W->Router() : nullptr; });
    SetRouterLineStyler([](TGdrLine& L) {
        const TRouterLineData D = RouterLineData();
        L.SetLineStyle(D.LineStyle);
        L.SetPenWidth(D.LineWidth);
        L.SetPenIndex(TColor(D.PenIndex));
    });
}
