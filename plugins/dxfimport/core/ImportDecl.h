#pragma once

// What every step of the DXF import shares: the drawing information of a load, the source
// applications, warning kinds, text stylings and the import's errors (from the source).

#include "plugins/dxfimport/source/DxfSource.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <cstdint>

// Source applications; -1 none or unknown.
using TAppId = std::int8_t;
enum : TAppId {
    ap_None = -1,
    ap_Acad = 0,
    ap_Korvane = 1,
    ap_Akia = 2,
    ap_Elprocad = 3,
    ap_Caddy = 4,
    ap_Eplan = 5,
    ap_dogs = 6,
    ap_Veks = 7
};
constexpr int AppIdLow = -1;
constexpr int AppIdHigh = 7;
// "ACAD", "Korvane", ...; empty for -1 and values outside the table.
String AppIdDisplayName(int AAppId);

class TLoadedDrawingInfo {
public:
    TLoadedDrawingInfo() = default;
    TLoadedDrawingInfo(const TLoadedDrawingInfo&) = delete;
    TLoadedDrawingInfo& operator=(const TLoadedDrawingInfo&) = delete;
    // A new object with the values; the page header is shared.
    TLoadedDrawingInfo* Clone() const;

    TAppId DecodedAsAppID = ap_None;
    TAppId DetectedAppID = ap_None;
    bool ZCoordinates = false;
    kvn::KvnPtr<kvn::IKvnLibType> PageHeader;
};

enum TWarningKind {
    wkUndefined,
    wkErrorInDWG,
    wkEntityNotSupported,
    wkOutsideClippingRect,
    wkErrorWasIgnored,
    wkInternalError
};

struct TTextStylings {
    double Rotation = 0, Oblique = 0, Height = 0, XScale = 1;
    String FontTypeFace;
    bool Underlined = false, Bold = false, Italic = false;
    int Alignment = 0; // the source's alignment value
    int Color = 0;
};
