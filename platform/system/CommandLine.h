#pragma once

// What a command line names for every program of the delivery alike.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <optional>

// The settings (home) folder of the first "/N" argument ("/N" compared without case): "/N"
// alone and "/N:" give the current folder, "/N:<folder>" that folder (one pair of enclosing
// double quotes dropped), "/N<folder>" that folder only when it exists. Other words beginning
// with "/N" ("/NODRAW", "/NOWIREGROUP") name no folder and are passed over. The folder as
// typed, without a separator added; none when no argument names one.
std::optional<String> HomeFolderArgument(const QStringList& arguments);
