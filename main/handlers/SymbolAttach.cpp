// The symbol tool's attaching.

#include "handlers/SymbolRoutines.h"

namespace symtool {

void RegisterAttachRoutines() {}

} // namespace symtool
