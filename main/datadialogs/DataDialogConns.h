#pragma once

// The fill and read-back of the data dialog's connection, I/O status and signal-reference
// sheets, as ShowDataDialog runs them.

class TDataDialog;

namespace datadlg {

// The reference sheet of symbols, cables and bus bars; false (sheet unused) in program types 1
// and 4 or without a symbol link.
bool FillSignalRefSheet(TDataDialog& F);
// The reference sheet of a signal, from its link or, when placing, from the placing defaults.
bool FillSignalSheet(TDataDialog& F);
// The I/O status, dot and reference options of pins.
bool FillConnSheet(TDataDialog& F, bool InDesignSymbol);
// The pin grid from the text link's connection texts; false without them.
bool FillConnsSheet(TDataDialog& F);

void ReadConnSheet(TDataDialog& F, bool InDesignSymbol);
// ATypeIsReferencing: the symbol type last taken from a kind box gets no references.
void ReadReferences(TDataDialog& F, bool ATypeIsReferencing);
void ReadConnsGrid(TDataDialog& F);

// [LastUsed] "ConnsGridRow"/"ConnsGridCol"; -1 for none.
void SaveConnsGridCell(int ARow, int ACol);

} // namespace datadlg
