#include "previews/RegisterPreviews.h"

#include "model/DrawControl.h"

TServicePtr<TRubbFigur> WindowFigur(TRubbFigurPtr AFigur)
{
    return TServicePtr<TRubbFigur>(AFigur.release(), [](TRubbFigur* F) { delete F; });
}

TServicePtr<TRouter> WindowRouter(std::unique_ptr<TRouter> ARouter)
{
    return TServicePtr<TRouter>(ARouter.release(), [](TRouter* R) { delete R; });
}

void RegisterPreviews()
{
    TPreviewServices S;
    S.DrawFigur = [](TRubbFigur& F, TDrawControl* ADCt, const T3DLongPoint& ACursor,
                     bool UseSymbolObjectSnap) {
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
    SetPreviewServices(std::move(S));
}
