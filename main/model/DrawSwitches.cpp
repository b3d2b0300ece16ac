#include "model/DrawSwitches.h"

thread_local bool ShowTexts = true;
thread_local bool ShowMarkers = true;
thread_local bool PageHasDataTags = false;
thread_local bool TextMarkersEnabled = true;
thread_local bool ArcsDrawFlag = true;
thread_local bool DrawInvisibleTexts = true;
thread_local bool ShowTextTypes = false;
thread_local bool EmptyTextMarkers = false;
thread_local bool NameTextsInDiaForm = true;

static thread_local bool GLineGapDrawingActive = false;
static thread_local TTextTypeVisibility GTextTypeVisibility{};
static thread_local bool GTextTypeVisibilitySet = false;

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

TDrawSwitchValues TDrawSwitchValues::Current()
{
    TDrawSwitchValues V;
    V.Texts = ShowTexts;
    V.Markers = ShowMarkers;
    V.DataTags = PageHasDataTags;
    V.TextMarkers = TextMarkersEnabled;
    V.Arcs = ArcsDrawFlag;
    V.InvisibleTexts = DrawInvisibleTexts;
    V.TextTypes = ShowTextTypes;
    V.EmptyMarkers = EmptyTextMarkers;
    V.DiaForm = NameTextsInDiaForm;
    V.LineGaps = GLineGapDrawingActive;
    V.VisibilitySet = GTextTypeVisibilitySet;
    V.Visibility = GTextTypeVisibility;
    return V;
}

void TDrawSwitchValues::Apply() const
{
    ShowTexts = Texts;
    ShowMarkers = Markers;
    PageHasDataTags = DataTags;
    TextMarkersEnabled = TextMarkers;
    ArcsDrawFlag = Arcs;
    DrawInvisibleTexts = InvisibleTexts;
    ShowTextTypes = TextTypes;
    EmptyTextMarkers = EmptyMarkers;
    NameTextsInDiaForm = DiaForm;
    GLineGapDrawingActive = LineGaps;
    GTextTypeVisibilitySet = VisibilitySet;
    GTextTypeVisibility = Visibility;
}
