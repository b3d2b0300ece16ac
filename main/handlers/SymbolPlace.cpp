// The click that places the attached symbol.

#include "handlers/SymbolRoutines.h"

namespace symtool {

void PlaceClick(THandlerCall&) {}

} // namespace symtool
