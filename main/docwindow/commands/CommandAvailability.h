#pragma once
// Which window commands have the services they need: a command whose service is not registered
// is disabled through its action (run anyway, it reports the missing entry).

#include <vector>

struct TCommandAvailability {
    int CmdId;
    const char* Action;
    bool Available;
};
std::vector<TCommandAvailability> CommandsAvailability();
