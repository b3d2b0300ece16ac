#include "model/DrawSwitches.h"

bool ShowTexts = true;
bool ShowMarkers = true;
bool PageHasDataTags = false;
bool TextMarkersEnabled = true;
bool ArcsDrawFlag = true;

static bool GLineGapDrawingActive = false;

void SetTextMarkersEnabled(bool Value)
{
    TextMarkersEnabled = Value;
}

void SetArcsDrawFlag(bool Value)
{
    ArcsDrawFlag = Value;
}

bool LineGapDrawingActive()
{
    return GLineGapDrawingActive;
}

void SetLineGapDrawingActive(bool Value)
{
    GLineGapDrawingActive = Value;
}
