#pragma once
// The steps that prepare a requested wire list for layout: which ends are one plan symbol,
// each wire's list of its cable's wire names, the chosen cables or terminals, screens behind
// their cable's wires.

#include "CablePlanClasses.h"

#include <QStringList>

#include <memory>

namespace plan {

// Names joined by commas, a name with a blank, control character, comma or double quote quoted
// with inner quotes doubled; a single empty name gives "".
String CableCommaText(const QStringList& ANames);
// The wire names of each wire's cable (same cable name), in list order, as comma text; a text
// that begins with a quoted name keeps only that name, unquoted.
void CalcWiresStr(TKvnCablewireList& AList);
// Ends of the chosen side that stand for one plan symbol get one number, from 0 in list order;
// every end without symbol gets a number of its own.
void CalcUniqueSymbolIndexes(TKvnCablewireList& AList, bool AFromSide);
// Replaces the list by an owning one with the wires whose cable's full name equals a name
// (case counts), name by name, each name once; wires not named are freed. No names: unchanged.
void KeepCablewiresOfCables(std::unique_ptr<TKvnCablewireList>& AList, const QStringList& ANames);
// The same by the from end's full name (the terminal).
void SelectIncludedTerminals(std::unique_ptr<TKvnCablewireList>& AList,
                             const QStringList& AIncluded);
// Every screen wire moves directly behind the last wire of its cable's run.
void MoveScreenWiresToCableEnd(TKvnCablewireList& AList);
// With a cable its wire name is a comma list, without one the from end's first pin name is.
bool IsOneLineWire(const TKvnCablewire& AWire);
// One-line wires of the cable list (a run per cable, or per from symbol without cable) get their
// position in the run; each takes the name, and its ends' comma-list pins the element, that its
// position picks in the order of the sort key (to pin 0, wire name 2, from pin 5).
void SplitOneLineWires(TKvnCablewireList& AList, int APrimSortOrder);
// One-line wires of the terminal list (a run per terminal): the terminal's pin names are
// handed out one per row, and the to end's comma-list pins and the wire name follow.
void SplitOneLineTerminalWires(TKvnCablewireList& AList);

} // namespace plan
