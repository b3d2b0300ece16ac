#pragma once

// After a page is imported: the connections of library types made from blocks moved onto the
// wire points next to their pin-name texts, for the library type and every placed symbol of it.

#include "GeoRecords.h"
#include "ImportUtils.h"
#include "KvnUnits.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <optional>
#include <vector>

namespace dxfimport {

class TPostImport {
public:
    // Without a page, the active page of the drawing's document.
    TPostImport(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                const kvn::KvnPtr<kvn::IKvnPage>& APage, TWarningEvent AOnWarning);

    // One library type's failure is told and the next one follows.
    void RecalcLibtypeConnections(const std::vector<kvn::KvnPtr<kvn::IKvnLibType>>& ALibtypes);

    // The point with the smallest |dx| + |dy|; the later one on equal distances.
    static TKvnPoint3DEx FindNearestPoint(const TKvnPoint3DEx& APoint,
                                          const std::vector<TKvnPoint3DEx>& APoints);

private:
    void CollectLineEndPoints();
    std::vector<kvn::KvnPtr<kvn::IKvnSymbol>>
    GetSymbolsOfLibType(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType) const;
    std::vector<TKvnPoint3DEx> GetEndPointsInRect(TKvnLongRect ARect) const;
    void MoveLibtypeConnectionsToLineEnds(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType);

    kvn::KvnPtr<kvn::IKvnDrawing> FKvnDrawing;
    kvn::KvnPtr<kvn::IKvnPage> FKvnPage;
    std::optional<std::vector<TKvnPoint3DEx>> FLineEndPoints;
    TWarningEvent FOnWarning;
};

} // namespace dxfimport
