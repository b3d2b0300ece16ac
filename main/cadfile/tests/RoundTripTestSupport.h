#pragma once

// Random projects and library types in the normal form a load leaves them in, built record
// family by record family, and their comparison property by property. A family that the reader
// learns joins by adding its generator and comparison to ProjectFamilies() or LibTypeFamilies()
// (see main/cadfile/README.md).

#include "files/IoDataCodes.h"
#include "platform/rtl/SysUtils.h"

#include <functional>
#include <memory>
#include <random>
#include <vector>

class TDocPage;
class TDrawing;
class TGdrLibType;

namespace cadtest {

using TRandom = std::mt19937;

struct TProjectFamily {
    const char* Name;
    // The record kinds the family writes; each must turn up in the files the test writes.
    std::vector<TIo_DataType> Kinds;
    void (*Generate)(TDrawing& ADrawing, TRandom& ARandom);
    // Expectations (gtest) for every property the family's records carry.
    void (*Compare)(const TDrawing& AWanted, const TDrawing& ALoaded);
};

struct TLibTypeFamily {
    const char* Name;
    std::vector<TIo_DataType> Kinds;
    void (*Generate)(TGdrLibType& AType, TRandom& ARandom);
    void (*Compare)(const TGdrLibType& AWanted, const TGdrLibType& ALoaded);
};

// In order: the pages come first, the families after them fill pages too; the drawn families
// (RoundTripDrawnFamilies.cpp) come next and the page setups (RoundTripPageSetupFamilies.cpp)
// last. A family without a comparison is compared through DescribeDrawing, which the test
// applies to every project.
const std::vector<TProjectFamily>& ProjectFamilies();
const std::vector<TLibTypeFamily>& LibTypeFamilies();
const std::vector<TProjectFamily>& DrawnProjectFamilies();
const std::vector<TProjectFamily>& PageSetupProjectFamilies();
const std::vector<TLibTypeFamily>& DrawnLibTypeFamilies();
// Embedded pictures and OLE objects with their contents (RoundTripExtObjFamilies.cpp): last.
const std::vector<TProjectFamily>& ExtObjProjectFamilies();

// A whole number from ALow to AHigh; true with APercent per cent.
int Pick(TRandom& ARandom, int ALow, int AHigh);
bool Chance(TRandom& ARandom, int APercent);

// NewDrawing() (DrawingTestSupport.h) makes the empty project the families fill.
// A random project through every family.
std::unique_ptr<TDrawing> RandomProject(TRandom& ARandom);
// A random library type through every family.
std::unique_ptr<TGdrLibType> RandomLibType(TRandom& ARandom);

// Texts that the writer must quote or escape: blanks, both quotes, the write-nothing mark,
// escapes, control characters, characters beyond Latin-1, start and end codes.
String RandomText(TRandom& ARandom, int AMaxPieces);

TDateTime At(Word AHour, Word AMinute);

// The pages of both projects side by side (the counts must agree), each pair traced.
void ForPages(const TDrawing& AWanted, const TDrawing& ALoaded,
              const std::function<void(const TDocPage&, const TDocPage&)>& ACompare);

} // namespace cadtest
