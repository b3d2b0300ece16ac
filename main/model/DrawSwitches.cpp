/*
 * Keeps the drawing switches of the calling thread and moves them between threads as one value.
 * Drawing code reads the plain flags directly, while the line-gap flag and the text type table are
 * private here and reached through functions. The table counts only while its companion flag is
 * set, so a cleared table may keep its old entries without effect. Current copies the whole set
 * out on one thread, and Apply puts such a copy in force on the thread that calls it.
 */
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
// Needed beside the table because a fresh table is all false, which alone would read as every type
// hidden.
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
    // The range test comes before the cast to size_t, which would turn a negative type into a huge
    // index. A type outside the table counts as shown.
    if (!GTextTypeVisibilitySet || AType < 0 || AType >= MainTextTypeCount)
        return true;
    return GTextTypeVisibility[size_t(AType)];
}

void SetTextTypeDisplayed(TMainTextType AType, bool Value)
{
    if (AType < 0 || AType >= MainTextTypeCount)
        return;
    if (!GTextTypeVisibilitySet) {
        // The table may still hold entries from before a Clear, so all are reset before the one
        // entry is written.
        GTextTypeVisibility.fill(true);
        GTextTypeVisibilitySet = true;
    }
    GTextTypeVisibility[size_t(AType)] = Value;
}

namespace {

// Every switch beside its field, once: taking and putting in force read the same list.
template <typename TValues, typename TVisit> void ForEachSwitch(TValues& V, TVisit Visit)
{
    Visit(V.Texts, ShowTexts);
    Visit(V.Markers, ShowMarkers);
    Visit(V.DataTags, PageHasDataTags);
    Visit(V.TextMarkers, TextMarkersEnabled);
    Visit(V.Arcs, ArcsDrawFlag);
    Visit(V.InvisibleTexts, DrawInvisibleTexts);
    Visit(V.TextTypes, ShowTextTypes);
    Visit(V.EmptyMarkers, EmptyTextMarkers);
    Visit(V.DiaForm, NameTextsInDiaForm);
    Visit(V.LineGaps, GLineGapDrawingActive);
    // The flag travels with the table: applying values taken without a table also switches off the
    // table of the receiving thread.
    Visit(V.VisibilitySet, GTextTypeVisibilitySet);
    Visit(V.Visibility, GTextTypeVisibility);
}

} // namespace

TDrawSwitchValues TDrawSwitchValues::Current()
{
    TDrawSwitchValues V;
    ForEachSwitch(V, [](auto& AField, const auto& ASwitch) { AField = ASwitch; });
    return V;
}

void TDrawSwitchValues::Apply() const
{
    // The same list runs in the other direction: *this is const, so the fields can only be read
    // and the switches are written.
    ForEachSwitch(*this, [](const auto& AField, auto& ASwitch) { ASwitch = AField; });
}
