// The symbol tool's selection.

#include "handlers/SymbolRoutines.h"

namespace symtool {

void SelectClick(THandlerCall&) {}
void ClickSelection(THandlerCall&) {}
void RegisterSelectRoutines() {}

} // namespace symtool
