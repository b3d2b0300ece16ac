#pragma once

// Joining the pins of many symbols of one list at once.

#include <vector>

class TGdrSymbol;
class TJoins;
class TSymbols;

// What TSymbols::CheckAndPosJoinConnections does for each of ASymbols in turn, with the pins of
// AList filed once for all of them.
void JoinPinsOfSymbols(const TSymbols& AList, const std::vector<TGdrSymbol*>& ASymbols,
                       TJoins*& Joins);
