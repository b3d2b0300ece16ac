#pragma once

// The PLC list import: a PLC I/O list (separated, fixed-width or workbook) read by a ".plc"
// list definition, matched with the PLC pins of the project, and the changed texts of the pins,
// their reference pins and the pins wired to them written back as one undo step.

#include "platform/rtl/Types.h"
#include "platform/spreadsheet/Spreadsheet.h"

#include <array>
#include <functional>
#include <vector>

class TDocPage;
class TDrawing;
class TGdrText;
class TStringList;
class TUndoList;

// The columns a list code gives a role.
enum TPlcRole {
    pr_Name,
    pr_RefID,
    pr_Pin,
    pr_Address,
    pr_Label,
    pr_Descr,
    pr_ToLabel,
    pr_ToDescr,
    pr_ToFunc,
    PlcRoleCount
};
// The role of a PLC data-field code, PlcRoleCount for none.
TPlcRole PlcRoleOfCode(int ACode);

// Flags of the name column.
constexpr int plf_NoRefPrefix = 2 | 4;
constexpr int plf_NameHoldsPin = 8;

struct TPlcColumn {
    String Caption;
    int Code = 0;
    int Width = 16;
    int Flags = 0;
};

struct TPlcDefinition {
    std::vector<TPlcColumn> Columns;
    // 0 separated, 1 fixed width, 2 workbook, 3 accepted without rows.
    int Format = 0;
    QChar SepChar = u',';
    bool WithHeader = false;
    String FileExt = QStringLiteral(".TXT");
    // The column of each role, -1 for none.
    std::array<int, PlcRoleCount> Index{};
    int Column(TPlcRole ARole) const { return Index[size_t(ARole)]; }
};

// Reads a ".plc" definition through the list definition files. False with the message to show
// (empty for a file that fails quietly).
bool ReadPlcDefinition(const String& AFileName, TPlcDefinition& ADefinition, String& AError);
// The data rows of the list file (header skipped, blank lines and rows dropped, line breaks as
// "^"). False with the message to show.
bool ReadPlcList(const String& AFileName, const TPlcDefinition& ADefinition, TGrid& ARows,
                 String& AError);

// A text to change and its page.
struct TPlcText {
    TDocPage* Page = nullptr;
    TGdrText* Text = nullptr;
};
// The values compared: the address (pin mode only), label and description of the PLC pin and
// label, description and component function of the pin wired to it.
enum TPlcValueKind {
    pv_Address,
    pv_Label,
    pv_Descr,
    pv_ToLabel,
    pv_ToDescr,
    pv_ToFunc,
    PlcValueCount
};
struct TPlcValue {
    String Old;
    String New;
    bool Changed = false;
    bool Missing = false;
    // The PLC pin's text and its reference pin's (a wired value has the first only).
    TPlcText First;
    TPlcText Second;
};
struct TPlcChangeRow {
    String Name;
    String Pin;
    String Address;
    bool Missing = false;
    std::array<TPlcValue, PlcValueCount> Values;
};
struct TPlcChanges {
    std::vector<TPlcChangeRow> Rows;
    // The value columns the definition has, and those with at least one change.
    std::array<bool, PlcValueCount> Present{};
    std::array<bool, PlcValueCount> AnyChange{};
    bool PinMode = false;
    bool NameHoldsPin = false;
    int MissingIO = 0;
    int MissingConnections = 0;
    bool Any() const { return !Rows.empty(); }
};

struct TPlcImportOptions {
    bool KeepLineBreaks = false;
    bool Uppercase = false;
    // Without a name column and with more than one PLC: the names offered (sorted) in, the
    // chosen ones out; false cancels. Absent: every PLC.
    std::function<bool(TStringList& ANames)> ChoosePlcs;
};

enum class TPlcBuild {
    Changes,
    NoChanges,
    // The project has no PLC pin (message 1447).
    NoPlc,
    Cancelled
};
TPlcBuild BuildPlcChanges(TDrawing& ADrawing, const TPlcDefinition& ADefinition, const TGrid& ARows,
                          const TPlcImportOptions& AOptions, TPlcChanges& AChanges);
// Every change into one step of AUndo; true when a text changed.
bool ApplyPlcChanges(TDrawing& ADrawing, const TPlcChanges& AChanges, TUndoList& AUndo);
