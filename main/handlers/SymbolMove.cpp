// The symbol tool's two-step edits and the symbol router.

#include "handlers/SymbolRoutines.h"

namespace symtool {

void StartSymbolRouter(TDocWindow&, TGdrSymbol&, const T3DLongPoint&, bool, bool) {}
void RegisterMoveRoutines() {}

} // namespace symtool
