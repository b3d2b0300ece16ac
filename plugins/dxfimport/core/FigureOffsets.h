#pragma once

// Moving what a host figure (a page or a library type) holds by a fixed offset, and nudging
// connections apart; all offsets in program units.

#include "GeoRecords.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

namespace dxfimport {

// A point object moved in X and Y. A connection's texts go with it: the host moves them when
// the connection's position is set.
void OffsetStatusPoint(const kvn::KvnPtr<kvn::IKvnStatusPoint>& APoint, int32_t ADx, int32_t ADy);
// Lines (every point), connections, arcs, texts, symbol texts and data fields of the figure;
// an object that refuses is skipped.
void OffsetFigureObjects(const kvn::KvnPtr<kvn::IKvnFigure>& AFigure, int32_t ADx, int32_t ADy);
// The page's objects and then its symbols.
void OffsetFigure(const kvn::KvnPtr<kvn::IKvnPage>& APage, int32_t ADx, int32_t ADy);
// Every point, text, connection, arc and data field of the library type, then its rectangle
// recomputed.
void OffsetLibTypeContents(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, int32_t ADx, int32_t ADy);
// Graphics wholly on one side of an axis moved towards it by the largest multiple of 2.5 mm
// that keeps their nearest edge on that side; false when nothing moved.
bool MoveLibTypeToOrigin(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, TKvnPoint3DEx& AOffset);
// The connection's texts moved by AFactor times the offset.
void OffsetConnectionTexts(const kvn::KvnPtr<kvn::IKvnConnection>& AConnection,
                           const TKvnPoint3DEx& AOffset, int AFactor);
// A connection on the same spot as another moves right in steps of 2.5 mm until its place is
// free; its texts stay.
void SeparateCoincidentConnections(const kvn::KvnPtr<kvn::IKvnConnections>& AConnections);

} // namespace dxfimport
