/*
 * Looks up a source application's display name and copies a load's information into a new object
 * that the caller owns.
 */
#include "ImportDecl.h"

String AppIdDisplayName(int AAppId)
{
    static const char* const Names[] = {"ACAD",  "Korvane", "Akia", "ElProCAD",
                                        "CADdy", "EPLAN",   "DOGS", "VEKS"};
    // -1 and 8 give an empty string, 7 gives VEKS.
    if (AAppId < 0 || AAppId > AppIdHigh)
        return {};
    return QLatin1String(Names[AAppId]);
}

TLoadedDrawingInfo* TLoadedDrawingInfo::Clone() const
{
    auto* C = new TLoadedDrawingInfo;
    C->DecodedAsAppID = DecodedAsAppID;
    C->DetectedAppID = DetectedAppID;
    C->ZCoordinates = ZCoordinates;
    C->PageHeader = PageHeader;
    return C;
}
