#pragma once

// The pin-rule table: the names of the two halves of a pin's I/O status byte (main index x 16 +
// extension index, 1 to 14 each, 15 the wildcard inside rules) and the rules per status, read
// from the settings folder's "pinrule.txt" once at start-up.

#include "symbols/Connection.h"

#include <array>
#include <memory>

class TStrings;

// One status's rule: flags, then the statuses it must not and must meet.
constexpr Byte prf_Fanout = 0x10;
constexpr Byte prf_Rule = 0x20;
constexpr Byte prf_Need = 0x40;
struct TPinRule {
    Byte Flags = 0;
    std::array<Byte, 16> Not{};
    std::array<Byte, 16> Need{};
};

constexpr int PinRuleNameCount = 14;
constexpr Byte PinRuleFirstStatus = 17;
constexpr Byte PinRuleLastStatus = 238;

class TPinRules : public IPinRules {
public:
    Integer MainCount() const override { return mainsindex; }
    Integer ExtCount() const override { return extsindex; }
    // Empty outside 1 .. 14.
    String MainName(Integer AIndex) const override;
    String ExtName(Integer AIndex) const override;
    // Nil outside 17 .. 238.
    const TPinRule* Rule(Byte AStatus) const;
    TPinRule* Rule(Byte AStatus);

    Integer mainsindex = 0;
    Integer extsindex = 0;
    // Index 0 unused: names 1 .. 14 in file order.
    std::array<String, PinRuleNameCount + 1> mains;
    std::array<String, PinRuleNameCount + 1> exts;
    std::array<TPinRule, PinRuleLastStatus - PinRuleFirstStatus + 1> rules{};
};

// Result codes of a load: read fully, file missing, read failure, syntax error at a line.
enum TPinRulesResult {
    prOk = 0,
    prMissing = 1,
    prUnreadable = 2,
    prSyntax = 3
};

struct TPinRulesRead {
    TPinRulesResult Result = prOk;
    // The faulty line (from 1) of a syntax error.
    int Line = 0;
    // Nil after a read failure; what was read before the faulty line after a syntax error.
    std::unique_ptr<TPinRules> Rules;
};

// The lines of a pin-rule file. A fifteenth name and a "not", "need" or "fanout" line before the
// first "rule" are syntax errors.
TPinRulesRead ParsePinRules(const TStrings& ALines);
// A file read with byte-order detection; a missing file gives the empty table.
TPinRulesRead ReadPinRules(const String& AFileName);

// The settings folder's "pinrule.txt" (the program folder's copy is put there when it has none),
// the message of a failed read (text 802, 803 or 804 through the I/O user interface), and the
// table registered with SetPinRules until the program ends.
void LoadPinRules();
// The loaded table; nil before LoadPinRules or after a read failure.
const TPinRules* LoadedPinRules();
// Replaces the loaded table (and the registered one); nil drops it.
void SetLoadedPinRules(std::unique_ptr<TPinRules> ARules);

// Text 801 and then the names 1 .. count (only text 801 without a table); list positions are the
// indexes.
void PinRuleMainNames(TStrings& AList);
void PinRuleExtNames(TStrings& AList);
// The half of AStatus; 0 and false when it is above the count of names.
bool PinRuleMainIndex(Byte AStatus, Integer& AIndex);
bool PinRuleExtIndex(Byte AStatus, Integer& AIndex);
// Sets the half to AIndex, or to 0 when that is above the count (false then); the other half
// stays.
bool SetPinRuleMainIndex(Integer AIndex, Byte& AStatus);
bool SetPinRuleExtIndex(Integer AIndex, Byte& AStatus);
// "main.ext" of AStatus, text 801 for a missing half and for a byte outside 17 .. 238; AFailed
// (and AText unchanged) when a half is above its count.
void PinRuleStatusText(Byte AStatus, String& AText, bool& AFailed);
// A text holding text 801 is status 0; else "main.ext" by the names; AError (AStatus unchanged)
// when it names no status or a half is "*".
void ParseConnectionStatusIndex(const String& AText, Byte& AStatus, bool& AError);
