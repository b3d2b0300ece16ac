/*
 * Holds the file opener, the busy query and the services in function-local statics, created at
 * first use, so they can be registered before main starts; each setter replaces the whole former
 * value.
 */
#include "mainwindow/FileCommandHooks.h"

namespace {

TOpenFileHandler& OpenFile()
{
    static TOpenFileHandler Value;
    return Value;
}

TFileCommandServices& Services()
{
    static TFileCommandServices Value;
    return Value;
}

std::function<bool()>& BusyQuery()
{
    static std::function<bool()> Value;
    return Value;
}

} // namespace

void SetOpenFileHandler(TOpenFileHandler AHandler)
{
    OpenFile() = std::move(AHandler);
}

bool HasOpenFileHandler()
{
    return bool(OpenFile());
}

const TOpenFileHandler& OpenFileHandler()
{
    return OpenFile();
}

void SetProjectFileBusyQuery(std::function<bool()> AQuery)
{
    BusyQuery() = std::move(AQuery);
}

bool IsProjectFileBusy()
{
    // Without a query the answer is false; the first test also keeps an empty std::function from
    // being called, which would throw.
    return BusyQuery() && BusyQuery()();
}

void SetFileCommandServices(TFileCommandServices AServices)
{
    Services() = std::move(AServices);
}

const TFileCommandServices& FileCommandServices()
{
    return Services();
}

bool IsProjectFileBusyQuerySet()
{
    return bool(BusyQuery());
}
