#pragma once

// A plain recursive transcription of the net and link computation, read from a built table's
// slots: the tests compare the table's explicit-stack traversals with it on small inputs, order
// for order.

#include "pointtable/PointTable.h"

namespace pttest {

struct TRefLink {
    const VirIdov::TPin* Pin0 = nullptr;
    const VirIdov::TPin* Pin1 = nullptr;
    Cardinal Flags = 0;
    Int64 Length = 0;
    std::vector<const VirIdov::TLinkElement*> RawLink;
    String WireNumber;
    VirIdov::TPlHandles PlHandles;
    VirIdov::TWNHandles WNHandles;
    std::vector<const VirIdov::TPin*> CablePins;
};

struct TRefNet {
    std::vector<const VirIdov::TPin*> Pins;
    VirIdov::TPlHandles Handles;
    TPoint5D Coords0;
    std::vector<TRefLink> Links;
    Cardinal Flags = 0;
    Integer TermPins = 0;
    Integer Cycles = 0;
    Integer Comps = 0;
};

struct TRefResult {
    std::vector<TRefNet> Nets;
    // Per pin: links ending there and wires of them, as the table counts them.
    std::vector<std::pair<const VirIdov::TPin*, std::pair<Integer, Integer>>> PinCounts;
};

// Nets and links of a table that has not computed anything yet.
TRefResult ReferenceNets(const VirIdov::TPointTable& ATable);

} // namespace pttest
