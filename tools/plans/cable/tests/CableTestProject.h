#pragma once
// Two cables drawn through the program's interface, in process or over the bus: each crosses two
// wires from a terminal's lower pin to a contact's upper pin. W1's second core is its screen,
// W2 has a quantity of 2.5.

#include "tools/toolclient/Kvn.h"

#include <vector>

namespace cabletest {

struct TTwoCables {
    int32_t W1 = 0, W2 = 0;
    int Screen = 1;
    double Quantity = 2.5;
    std::vector<int32_t> Terminals, Contacts;
};

// On page 0 of the current project; ASymbolFolder holds IEC_X, IEC_NO and IEC_W.
TTwoCables DrawTwoCables(TKvn& AKvn, const QString& ASymbolFolder);

} // namespace cabletest
