#pragma once
// The connection-list file: one wire a line (both ends by component and pin name), read into a
// component connection list whose symbols are made from the file's texts alone.

#include "ConnLists.h"

namespace connplan {

// A line split at ";" (quotes kept together, unquoted blanks split too); fewer than 11 fields
// raise "Format error in connectionlist file" naming AFileName and ALineNo.
void ParseConnListFileLine(const String& ALine, TConnListFileRec& ARec, const String& AFileName,
                           int ALineNo);
// Every line after the header, in file order; the file's byte-order mark is honoured.
TConnListFileRecArray ReadConnListFileRecords(const String& AFileName);

// One row of the program's terminal list by names: the terminal at its outer connection, the
// external and the internal component.
struct TFileTermRow {
    String TermName, TermConn;
    String ExtName, ExtConn;
    String IntName, IntConn;
};
// The direction of every terminal side found in the rows: toward the external component
// osOutput, toward the internal one osInput (that test last), else osNone.
void SetTerminalSideDirections(TConnListFileRecArray& ARecords,
                               const std::vector<TFileTermRow>& ARows);

// The list from the records; ATerminalNames names the program's terminals (case ignored).
std::unique_ptr<TComponentConnectionList>
BuildConnListFromRecords(const TStrings* AIgnoredNames, const TConnListFileRecArray& ARecords,
                         const QStringList& ATerminalNames);

// The names of the current project's terminals (duplicates kept), in two runs.
QStringList CollectTerminalNames(plan::TPlanHost& AHost);
// The program's terminal list as names: the terminal at its outer connection, the external and
// the internal component, each with its connection's name. The list is released after.
std::vector<TFileTermRow> ReadFileTermRows(plan::TPlanHost& AHost);
// The list from a connection-list file, terminals found and directed through the program.
std::unique_ptr<TComponentConnectionList> BuildConnListFromFile(plan::TPlanHost& AHost,
                                                                const TStrings* AIgnoredNames,
                                                                const String& AFileName);

} // namespace connplan
