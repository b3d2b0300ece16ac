#pragma once
// The symbol commands of the document window's Functions and View menus: where the current
// symbol comes from, potentials (supply rails) and the branch symbols of the mounting mode.

#include "platform/rtl/Types.h"

class QObject;
class TDocWindow;
class TUndoList;
struct TWindowSignalData;

void FunctionsSymbolMenuClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsSymbolGeneratorClick(TDocWindow& AWindow, QObject* ASender);
void ViewPickMenuClick(TDocWindow& AWindow, QObject* ASender);
void ViewAvailWindowClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsPlaceMultiAvailsymbols(TDocWindow& AWindow, QObject* ASender);
void FunctionsShowAvailClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsShowAvailAgainClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsSelectCompClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsSelectNameClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsPlaceMecAccessoryClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsPlaceElAccessoryClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsConvertToBranchClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsDotToBranchClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsBranchToDotClick(TDocWindow& AWindow, QObject* ASender);
void ActFunctionsMountingCorrectExecute(TDocWindow& AWindow, QObject* ASender);
void SpeedBoxChange(TDocWindow& AWindow, QObject* ASender);
// The selected symbol's state, the highlight taken off and put back.
void SetBranchState(TDocWindow& AWindow, Integer AState);

// Places supply rails at the free rows of the page (one undo step, text 2155).
void FunctionsPotentialClick(TDocWindow& AWindow, QObject* ASender);
// One rail: the two end symbols (left SGLeft, right SGRight, both named SGName) joined by a wire
// at Y, recorded in AUndoList as one item. False when an end symbol is missing or no signal
// (its message shown, nothing placed).
bool PlacePotential(TDocWindow& AWindow, Integer XLeft, Integer XRight,
                    const TWindowSignalData& ASignalData, TUndoList& AUndoList,
                    const String& SGVariant, const String& SGName, const String& SGRight,
                    const String& SGLeft, bool RightDir, bool LeftDir, Integer Y);
