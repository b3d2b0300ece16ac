#pragma once

// What the small dialogs of the preview decide, without their windows: the phase choices a
// module may take under its parent, the amps a module may be set to, the description blocks
// they show, and the names a panel tab may take.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace panel {

// The module description in blocks of texts 3, 5, 6 and 7, up to the first missing field.
// AmpsBlock, when not empty, is shown in place of the amps field.
String ModuleDescriptionBlocks(const String& Description, const std::function<String(int)>& text,
                               const String& AmpsBlock = String());

// ---- Phases -----------------------------------------------------------------------------------

// The seven choices in the order L1, L2, L3, L1 L2, L1 L3, L2 L3, L1 L2 L3.
inline const std::array<String, 7> PhaseChoiceCodes = {"1", "2", "3", "12", "13", "23", "123"};
struct TPhaseChoices {
    std::array<bool, 7> Enabled{};
    // The checked choice, -1 none.
    int Checked = -1;
};
// What a module of this phase setup may choose under a parent of that one.
TPhaseChoices PhaseChoicesFor(const String& PhasesStr, const String& ParentPhaseStr);
// The new phase setup for the checked choice (-1: none), with the earth letter when both carry
// it (or always, when the earth is not controllable and the module carries it).
String PhaseSetupResult(const String& PhasesStr, const String& ParentPhaseStr, int Checked,
                        const String& Earth, bool EarthControlable);

// ---- Amps -------------------------------------------------------------------------------------

struct TAmpsLimits {
    String FallBackAmps;
    double OrgAmps = 0;
    bool UseRange = false;
    double RangeLow = -999, RangeHigh = -999;
};
TAmpsLimits AmpsLimitsFor(const String& OrgAmps, const String& RefAmps, const String& AmpRange);
// Normalises Edit and returns the refusal (texts 552, 357, 349), empty when the value is taken.
String AmpsValueFault(const TAmpsLimits& limits, String& Edit,
                      const std::function<String(int)>& text);
// The amps a taken value is written as: with a decimal separator two decimals ("6.50").
String AmpsSetupResult(const String& Edit);

// Whether a changed amps value needs a redraw: their numbers differ (to two decimals), or one of
// them is no number.
bool AmpsNeedRefresh(const String& Before, const String& After);
// The amps a description shows: "org/ref" when both texts and numbers differ, org when only the
// texts differ, else ref.
String ShownAmps(const String& OrgAmps, const String& RefAmps);
// The first Count fields of a description, missing ones empty.
QStringList DescriptionHead(const String& Description, int Count);

// ---- Group pictures ---------------------------------------------------------------------------

// One entry of the added-picture list: the picture with its folder (empty: no picture).
struct TAddedPictureEntry {
    String File;
    String Label;
    bool operator==(const TAddedPictureEntry&) const = default;
};
// The no-picture entry, then the .jpg, .jpeg and .bmp files (any case) of Files in their order,
// each labelled by the first "LabelSetup" line starting with language + name without extension,
// else with the name alone, else by the name.
std::vector<TAddedPictureEntry> AddedPictureEntries(const QStringList& Files,
                                                    const QStringList& LabelSetup,
                                                    const String& Language,
                                                    const String& NoPicture);

// ---- Panel names ------------------------------------------------------------------------------

// "###" and line breaks would split the project file's records.
bool IsBadPanelName(const String& Name);
// False for the default name: Word followed by digits only.
bool HasCustomPanelName(const String& Name, const String& Word);

} // namespace panel
