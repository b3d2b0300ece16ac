#pragma once
// What net-file tests compare: nets as texts, whatever their order and the order of their points.

#include "connectivity/netfiles/NetFiles.h"

#include <QStringList>

#include <vector>

namespace netfilestest {

// Each net of at least two points as "name=comp:pin comp:pin ...", points sorted; the list sorted.
QStringList NetTexts(const std::vector<TNetFileNet>& ANets);

} // namespace netfilestest
