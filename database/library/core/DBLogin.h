#pragma once

#include "database/library/core/DBConnection.h"

#include <functional>

// Asks the user for a login: the connection (for its name), whether only a password is asked,
// the user name and password (in: the connection's, out: entered). False on cancel. The window
// side registers it; without it a connection that needs a user name stays closed.
using TDBLoginPrompt = std::function<bool(TmrlDBConnection* Connection, bool PasswordOnly,
                                          String& User, String& Password)>;
void SetDBLoginPrompt(TDBLoginPrompt Prompt);
bool HasDBLoginPrompt();

// Opens the connection: silently when it needs no user name, otherwise (or after a silent
// attempt failed) through the prompt until it opens or the user cancels. Failed attempts from
// the prompt are shown (never with the password). True when open; a connection that names no
// database is never opened or asked about.
bool LoginDBConnection(TmrlDBConnection* Connection);
