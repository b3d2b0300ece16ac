#pragma once

// A plain transcription of the route grid's loops (linear scans, bubble sorts, routes as texts,
// branch copies), with the same mended faults as the engine. The comparison tests hold the
// engine's faster structures to it point for point.

#include "routing/RouteGrid.h"

#include <QStringList>

class IRoutePage;

struct TReferenceGrid {
    Integer NetworkStep = 0;
    TReturnPoint TrayNodes;
    // Messages of the tray routing, in order.
    QStringList Messages;

    void InitRouteGridFromPage(const IRoutePage& APage);
    TReturnArray FindRoutePath(const DimensionArray& AObstacles, Integer X1, Integer Y1, Integer Z1,
                               Integer X2, Integer Y2, Integer Z2, const TRouteOptions& AOptions);
};
