#pragma once

#include "platform/rtl/Types.h"

// The process-wide drawing switches. Plain values, main thread only. A routine that changes one
// for a single drawing restores it afterwards, also when the drawing raises: it does so through
// TSwitchSaver.

// Texts and data fields are drawn (off while previews, thumbnails and overviews draw).
extern bool ShowTexts;
// Screen markers are drawn.
extern bool ShowMarkers;
// A drawn text carried a data tag; a page clears it before it draws its objects.
extern bool PageHasDataTags;
// Texts draw their insertion-point marker.
extern bool TextMarkersEnabled;
// Arcs are drawn (off while symbol drawing draws its own arcs).
extern bool ArcsDrawFlag;

void SetTextMarkersEnabled(bool Value);
void SetArcsDrawFlag(bool Value);

// Line gaps are drawn: print runs and the PDF export then read the project's line-gap setting.
bool LineGapDrawingActive();
void SetLineGapDrawingActive(bool Value);

// Sets a switch for the life of the saver and puts the old value back when it ends, whether the
// drawing in between returned or raised.
template <typename T> class TSwitchSaver {
public:
    TSwitchSaver(T& ASwitch, T AValue) : FSwitch(ASwitch), FOld(ASwitch) { FSwitch = AValue; }
    ~TSwitchSaver() { FSwitch = FOld; }
    TSwitchSaver(const TSwitchSaver&) = delete;
    TSwitchSaver& operator=(const TSwitchSaver&) = delete;

private:
    T& FSwitch;
    T FOld;
};
