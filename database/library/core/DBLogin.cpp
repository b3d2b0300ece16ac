#include "database/library/core/DBLogin.h"

#include "database/library/core/AccessImport.h"
#include "database/library/core/ErrorCapture.h"

namespace {

TDBLoginPrompt& Prompt()
{
    static TDBLoginPrompt prompt;
    return prompt;
}

} // namespace

void SetDBLoginPrompt(TDBLoginPrompt Value)
{
    Prompt() = std::move(Value);
}

bool HasDBLoginPrompt()
{
    return bool(Prompt());
}

bool LoginDBConnection(TmrlDBConnection* Connection)
{
    // Without a database there is nobody to log in to: the prompt would ask again on every OK.
    if (!Connection || Connection->ConnectString().trimmed().isEmpty())
        return false;
    Connection->Close();
    const TmrlDBConnectionType kind = Connection->ConnectionType();
    if (kind == ctdBase || kind == ctParadox) {
        try {
            Connection->Open();
        } catch (const Exception&) {
        }
        return Connection->Connected();
    }
    // An Access database with a password asks only for that.
    bool passwordOnly = false;
    if (!Connection->RequireUserID()) {
        Connection->SetLoginPrompt(false);
        try {
            Connection->Open();
        } catch (const EDBPasswordRequired&) {
            passwordOnly = true;
        } catch (const EDBNotADatabase&) {
            // Asked for a login, the user could only give up: the file itself is wrong.
            throw;
        } catch (const Exception&) {
            // A failed silent attempt only leads to the prompt.
        }
        if (Connection->Connected())
            return true;
    }
    if (!Prompt())
        return false;
    String user = Connection->UserName();
    String password = Connection->Password();
    while (!Connection->Connected()) {
        if (!Prompt()(Connection, passwordOnly, user, password))
            break;
        try {
            if (passwordOnly) {
                Connection->SetDatabasePassword(password);
                Connection->Open();
            } else
                Connection->Open(user, password);
        } catch (const Exception& e) {
            ShowDBMessage(e.Message());
        }
    }
    return Connection->Connected();
}
