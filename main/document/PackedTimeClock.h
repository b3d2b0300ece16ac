#pragma once

#include "platform/rtl/Types.h"

// The clock of CurrentPackedTime (DocPage.h), which new pages and projects take as their
// creation time; nullptr (the default) is the system clock. It is read from the page workers of
// a load too, so it must be safe to call from any thread. Programs that compare two loads of one
// file made at different moments pin it: a page without its creation record takes the time of
// its load.
using TPackedTimeClock = Integer (*)();
void SetPackedTimeClock(TPackedTimeClock AClock);
