#include "model/DrawSwitches.h"

bool ShowTexts = true;
bool ShowMarkers = true;
bool PageHasDataTags = false;
bool PrintedTimeChanged = false;
bool TextMarkersEnabled = true;
bool ArcsDrawFlag = true;
bool DrawInvisibleTexts = true;
bool ShowTextTypes = false;
bool EmptyTextMarkers = false;
bool NameTextsInDiaForm = true;

static bool GLineGapDrawingActive = false;
static TTextTypeVisibility GTextTypeVisibility{};
static bool GTextTypeVisibilitySet = false;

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

void SetEmptyTextMarkers(bool Value)
{
    EmptyTextMarkers = Value;
}

const TTextTypeVisibility* TextTypeVisibility()
{
    return GTextTypeVisibilitySet ? &GTextTypeVisibility : nullptr;
}

void SetTextTypeVisibility(const TTextTypeVisibility& ATable)
{
    GTextTypeVisibility = ATable;
    GTextTypeVisibilitySet = true;
}

void ClearTextTypeVisibility()
{
    GTextTypeVisibilitySet = false;
}

bool TextTypeDisplayed(TMainTextType AType)
{
    if (!GTextTypeVisibilitySet || AType < 0 || AType >= MainTextTypeCount)
        return true;
    return GTextTypeVisibility[size_t(AType)];
}

void SetTextTypeDisplayed(TMainTextType AType, bool Value)
{
    if (AType < 0 || AType >= MainTextTypeCount)
        return;
    if (!GTextTypeVisibilitySet) {
        GTextTypeVisibility.fill(true);
        GTextTypeVisibilitySet = true;
    }
    GTextTypeVisibility[size_t(AType)] = Value;
}
