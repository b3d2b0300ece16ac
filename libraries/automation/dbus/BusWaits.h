#pragma once

// Where a routine's waits go, for the benchmarks and bus tests that bound them.

#include <QString>

#include <cstdint>
#include <map>

namespace kvn::bus {

// AwaitedRoundTrips of this thread by the member whose answer was awaited.
std::map<QString, std::uint64_t> AwaitedRoundTripsByMember();

} // namespace kvn::bus
