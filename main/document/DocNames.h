#pragma once

// What the name proposals of the project document need besides the pages: the options of the
// component database's pick list and the question whether a name is available there.

#include "model/ComponentCharacteristics.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>

enum TAvailOption : std::uint8_t {
    aoIncludeMecAccessories
};
constexpr int AvailOptionCount = 1;
using TAvailOptions = TSet<TAvailOption, AvailOptionCount>;

// Fills the database pick list for AName with a symbol's component characteristics; true when
// the name is available there. Registered by the component database binding; without it (the
// database library not loaded) no name is available.
using TDBPickMenuProc = std::function<bool(
    const String& AName, const IElComponentCharacteristicsPtr& AChars, TAvailOptions AOptions)>;
void SetDBPickMenuProc(TDBPickMenuProc AProc);
bool HasDBPickMenuProc();
bool FillDBPickMenuFor(const String& AName, const IElComponentCharacteristicsPtr& AChars,
                       TAvailOptions AOptions);
