#pragma once

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <array>

// The drawing switches, one set per thread: a page drawn in bands on worker threads hands each
// band the values of the thread that draws the page (TDrawSwitchValues), and what a part sets
// for itself in one band cannot reach another. A routine that changes one for a single drawing
// restores it afterwards, also when the drawing raises: it does so through TSwitchSaver.

// Texts and data fields are drawn (off while previews, thumbnails and overviews draw).
extern thread_local bool ShowTexts;
// Screen markers are drawn.
extern thread_local bool ShowMarkers;
// A drawn text carried a data tag; a page clears it before it draws its objects.
extern thread_local bool PageHasDataTags;
// Texts draw their insertion-point marker.
extern thread_local bool TextMarkersEnabled;
// Arcs are drawn (off while symbol drawing draws its own arcs).
extern thread_local bool ArcsDrawFlag;

void SetTextMarkersEnabled(bool Value);
void SetArcsDrawFlag(bool Value);

// Invisible texts are drawn on screen (in the no-print colour); off while a line draws the texts
// of its part line.
extern thread_local bool DrawInvisibleTexts;
// A blank text shows the caption of its text type in a dotted frame (the view's show-texts
// command).
extern thread_local bool ShowTextTypes;
// Blank texts of other types than free texts and data fields draw their marker too.
extern thread_local bool EmptyTextMarkers;
void SetEmptyTextMarkers(bool Value);
// Name texts show their diagram form (off while a selection is drawn into an image).
extern thread_local bool NameTextsInDiaForm;

// Which text types are shown, one entry per text type; the document window installs its
// project's table each time it is activated or draws, and removes it in symbol design mode.
using TTextTypeVisibility = std::array<bool, MainTextTypeCount>;
// Nil while none is installed (every type shown).
const TTextTypeVisibility* TextTypeVisibility();
void SetTextTypeVisibility(const TTextTypeVisibility& ATable);
void ClearTextTypeVisibility();
// One entry of the table: true while none is installed. Setting an entry without a table
// installs one in which every other type is shown (the find dialog shows a found text of a
// hidden type this way for the moment).
bool TextTypeDisplayed(TMainTextType AType);
void SetTextTypeDisplayed(TMainTextType AType, bool Value);

// Line gaps are drawn: print runs and the PDF export then read the project's line-gap setting.
bool LineGapDrawingActive();
void SetLineGapDrawingActive(bool Value);

// Every switch above of the calling thread, taken and put in force as one.
struct TDrawSwitchValues {
    bool Texts = true, Markers = true, DataTags = false, TextMarkers = true, Arcs = true,
         InvisibleTexts = true, TextTypes = false, EmptyMarkers = false, DiaForm = true,
         LineGaps = false, VisibilitySet = false;
    TTextTypeVisibility Visibility{};
    static TDrawSwitchValues Current();
    void Apply() const;
};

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
