#pragma once
// The plan-page routines of the update windows: the generated plans of one kind in the active
// project, the items of a plan and of the project, the silent update's switch and its lock.

#include "tools/plans/core/PlanConfig.h"
#include "tools/plans/core/PlanTermList.h"

#include "platform/rtl/Types.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QObject;
class TKvn;
class TStringList;

namespace plan {

// One generated plan of the project: its first and last page index (-1 for a new plan), its
// configuration once needed, whether its first page lacks the settings section, and the
// "TimeStamp" of those settings (0 when none).
struct TPlanPages {
    int FFromPage = -1;
    int FToPage = -1;
    std::unique_ptr<TCommonConfig> FConfig;
    bool FConfigIsNotAvailable = false;
    TDateTime FTimeStamp = 0;
};
using TPlanPagesArray = std::vector<TPlanPages>;

// A page and whether its function opens or continues a plan: the walk of FindGeneratedPlans
// over what it read.
struct TPlanPageScan {
    int Function = 0;
    // The page carries the settings section (after converting an old configuration symbol).
    bool HasSection = false;
    TDateTime TimeStamp = 0;
};
// The plans of APageFunction among the pages: a page with the section starts a plan, one
// without only when the page before has another function; a page of another function ends the
// open plan. Each plan keeps the time stamp of its first page.
TPlanPagesArray PlansOfPages(const std::vector<TPlanPageScan>& APages, int APageFunction);
// The plans of that kind in the program's active project: the page functions in one run, then
// the section of every page of that function (an old configuration symbol converted first).
TPlanPagesArray FindGeneratedPlans(TKvn& AKvn, const String& ASection, int APageFunction);

// "UPDATE" with a value on the command line; APage is the value as a number (-1 when it is
// not one), 0 without the switch.
bool IsSilentUpdateRun(int& APage);
// The hint line of a plan: its kind's word, its page range and the settings' time stamp.
String PlanSettingsHint(TKvn& AKvn, int AFirstPage, int ALastPage, TDateTime ATimeStamp);

// An item: a component's name, ":" and one of its connections; Page the page it is on.
struct TPlanItem {
    String Item;
    int Page = -1;
};
// Components are named by their symbols' full names, as the generation's filters compare them.
// The items of the cable symbols (type 17) on the pages of function 12 in the range: each
// connection name split at commas gives one item, a symbol without connections its name.
std::vector<TPlanItem> CablePlanItems(TKvn& AKvn, int AFirstPage, int ALastPage);
// The items of the terminals (type 11) on the pages of function 11 in the range, only for
// connections whose input/output status has $10 or $20.
std::vector<TPlanItem> TerminalPlanItems(TKvn& AKvn, int AFirstPage, int ALastPage);
// The terminal list's entries whose terminal passes the criteria: full name ":" the pin the
// plan of ASide names it by (its output pin for the external side, its input pin for the
// internal one, connection 0 for both or without such a pin).
// Any failure raises tool text 20074.
QStringList TerminalProjectItems(TKvn& AKvn, const TCriteriasRec& ACriterias,
                                 TExtInt ASide = eiBoth);

// The lock silent updates take turns by: "GPlanSilentUpdate.lock" in the user's runtime
// folder, held with flock. A worker polls for it so the window keeps painting; the answer comes
// on the window's thread through the callback.
class TSilentUpdateLock {
public:
    enum class TResult {
        Taken,
        TimedOut,
        // The file could not be made or opened; Error() names it.
        Failed
    };
    TSilentUpdateLock() = default;
    ~TSilentUpdateLock();
    TSilentUpdateLock(const TSilentUpdateLock&) = delete;
    TSilentUpdateLock& operator=(const TSilentUpdateLock&) = delete;

    static String LockFileName();
    // At most AWaitMs; ADone runs on the main thread (dropped when AContext went).
    void Acquire(int AWaitMs, QObject* AContext, std::function<void(TResult)> ADone);
    // Waits on this thread; for tests and for callers without an event loop.
    TResult AcquireHere(int AWaitMs);
    const String& Error() const { return FError; }
    void Release();

private:
    TResult Poll(int AWaitMs);
    std::thread FWorker;
    std::atomic<bool> FStop{false};
    int FFile = -1;
    String FError;
};

// How long a silent update waits for its turn: 300 s, or MRL_PLAN_SILENT_UPDATE_WAIT_MS.
int SilentUpdateWaitMs();

} // namespace plan
