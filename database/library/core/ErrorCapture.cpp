/*
 * Holds one process-wide capture state in three variables of this file: the on/off flag, the
 * message list and the presenter. Reports reach the list through Count, and the dblib functions
 * read it back by index. Switching capture off keeps the list, so a host can begin, run its calls,
 * end, and only then fetch the results. A new begin empties the list, and ResetErrorCapture
 * destroys it.
 */
#include "database/library/core/ErrorCapture.h"

#include "foundation/LogMessages.h"

#include <QHash>

#include <memory>
#include <vector>

namespace {

struct TCaughtMessage {
    String Text;
    int Count = 0;
};

// The list exists from the first BeginCatchErrors on; the hash keeps counting linear.
struct TCaptureList {
    std::vector<TCaughtMessage> Messages;
    QHash<String, int> IndexByKey;
};

bool GCatching = false;
std::unique_ptr<TCaptureList> GList;
TDBMessagePresenter GPresenter;

void Count(const String& Text)
{
    // The upper-case text is only the lookup key: "Disk full" followed by "DISK FULL" leaves one
    // entry, spelt "Disk full", with a count of 2.
    const String key = Text.toUpper();
    const auto it = GList->IndexByKey.constFind(key);
    if (it != GList->IndexByKey.constEnd()) {
        ++GList->Messages[size_t(*it)].Count;
        return;
    }
    // The size is taken before the push, so it is the index the new entry is about to get.
    GList->IndexByKey.insert(key, int(GList->Messages.size()));
    GList->Messages.push_back({Text, 1});
}

bool ValidIndex(int Index)
{
    return GList && Index >= 0 && size_t(Index) < GList->Messages.size();
}

} // namespace

void SetDBMessagePresenter(TDBMessagePresenter Presenter)
{
    GPresenter = std::move(Presenter);
}

bool HasDBMessagePresenter()
{
    return bool(GPresenter);
}

void ReportMessage(const String& Caption, const String& Text, TDBMsgIcon Icon)
{
    if (GCatching && GList) {
        Count(Text);
        return;
    }
    if (GPresenter)
        GPresenter(Caption, Text, Icon);
    else
        LogMessage(Caption.isEmpty() ? Text : Caption + QStringLiteral(": ") + Text);
}

void ShowDBMessage(const String& Text)
{
    if (GPresenter)
        GPresenter(String(), Text, mtDBError);
    else
        LogMessage(Text);
}

void ReportError(const String& Message)
{
    ReportMessage(String(), Message, mtDBError);
}

void ReportError(const Exception& E)
{
    ReportError(E.Message());
}

namespace dblib {

void BeginCatchErrors()
{
    // Calls do not nest: a second begin drops what was counted so far, and a single end switches
    // capture off.
    if (GList)
        *GList = TCaptureList();
    else
        GList = std::make_unique<TCaptureList>();
    GCatching = true;
}

void EndCatchErrors()
{
    GCatching = false;
}

bool CatchingErrors()
{
    return GCatching;
}

int CatchErrorCount()
{
    return GList ? int(GList->Messages.size()) : 0;
}

String GetCatchError(int Index, bool WithCount)
{
    if (!ValidIndex(Index))
        return String();
    const TCaughtMessage& M = GList->Messages[size_t(Index)];
    return WithCount ? QStringLiteral("%1 (%2)").arg(M.Text).arg(M.Count) : M.Text;
}

int GetCatchErrorCount(int Index)
{
    return ValidIndex(Index) ? GList->Messages[size_t(Index)].Count : 0;
}

} // namespace dblib

void ResetErrorCapture()
{
    GCatching = false;
    GList.reset();
}
