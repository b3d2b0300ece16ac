#pragma once
// What reading a project definition file needs of its host: where a resource XML list's error
// is shown, and the main program's designation prefixes.

#include "platform/rtl/Types.h"

#include <functional>

// Shows the error of a resource XML list; without one the error is raised as EUserException.
void SetTagListMessageProc(std::function<void(const String&)> proc);

enum class TDesignationPrefix {
    Function,
    Location
};
// The host's prefix text of the aspect (the preferences' "GetFunctionPreText" and
// "GetLocationPreText"); none is registered outside the program.
void SetDesignationPrefixProc(std::function<String(TDesignationPrefix)> proc);
String DesignationPrefix(TDesignationPrefix kind);
