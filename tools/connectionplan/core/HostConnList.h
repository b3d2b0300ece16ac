#pragma once
// The program's own connection list read into raw wires: every wire as a pair of symbol pins
// with its wire-number symbol, the terminals' jumper links, and split terminals' sides turned
// into pseudo symbols.

#include "ConnLists.h"

#include <unordered_map>

namespace connplan {

using plan::TPlanHost;

// The program's list is released on every way out; a row the program cannot give raises
// "Unable to create connection list".
TKvnRawConnList BuildRawConnList(TPlanHost& AHost, bool AAssignJumperIDs);
// Terminal sides get the jumper link of their terminal (a row's value replaces an earlier one
// only when not 0; 0 and none give -1).
void AssignJumperIDs(TPlanHost& AHost, TKvnRawConnList& AList);
// A terminal with two differently named connections on one side.
bool IsSplitTerminal(TPlanHost& AHost, int32_t AHandle);
// The same over a terminal's pin names and program I/O states.
bool IsSplitPinSet(const std::vector<String>& ANames, const std::vector<int32_t>& AIOStatus);
// Terminal handle → jumper link of the terminal-list rows (terminal, value) in order: a later
// row replaces the value only when not 0.
std::unordered_map<int32_t, int32_t>
JumperLinksOfRows(const std::vector<std::pair<int32_t, int32_t>>& ARows);
// A side's jumper identifier from those links: -1 for 0 or none.
int32_t JumperIDOf(const std::unordered_map<int32_t, int32_t>& ALinks, int32_t ATerminal);
// A power rail's unnamed pins take its first pin's name.
void NameUnnamedPowerRailPins(plan::TKvnSymbolConnPointList& APins);
void SplitTerminalsIntoPseudoSymbols(TPlanHost& AHost, TKvnRawConnList& AList);
std::unique_ptr<TKvnSymbol> SymbolFromPseudoData(const TPseudoSymbolData& AData);
// The plan symbol of one side; a power rail's unnamed pins take its first pin's name.
std::unique_ptr<TKvnSymbol> SymbolForSide(TPlanHost& AHost, const TKvnRawConnListItemSide& ASide);

} // namespace connplan
