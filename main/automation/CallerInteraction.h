#pragma once
// Whether the automation client calling now may be shown windows. A plug-in the host runs without
// user interaction (UIInteractive false) has no user to answer, and neither has any client of a
// program whose main window is not shown (started hidden as automation server, or a client set
// the Application's Visible false).

#include "platform/automation/OleErrors.h"
#include "platform/rtl/Types.h"
#include "uicore/Dialogs.h"

#include <QStringList>

namespace kvn {

bool CallerInteractive();

// Open while a plug-in that was told to run without user interaction executes.
class TRunWithoutUser {
public:
    TRunWithoutUser();
    ~TRunWithoutUser();
    TRunWithoutUser(const TRunWithoutUser&) = delete;
    TRunWithoutUser& operator=(const TRunWithoutUser&) = delete;
};

// The messages a dialog-bound routine gave a caller without user interface: the call's error
// information (what an in-process client reads after the member returned; the source is the
// program title) and, since a bus reply that succeeds carries none, a log line with the member's
// name. Nothing when there are none.
void ReportMessagesWithoutUser(const QString& AMember, const QStringList& AMessages);

// Runs a dialog-bound routine that the member AMember (as the log names it) reaches: as in
// interactive use for an interactive caller; else without a window (each question gets its
// default answer) and with its messages reported as above, also when the routine raises (the
// frame's error information then takes the exception's message). The result is the routine's.
template <class F> decltype(auto) RunForCaller(const QString& AMember, F&& ARoutine)
{
    if (CallerInteractive())
        return ARoutine();
    ClearErrorInfo();
    struct TReport {
        const QString& Member;
        TDialogsWithoutUser Dialogs;
        explicit TReport(const QString& AName) : Member(AName) {}
        ~TReport() { ReportMessagesWithoutUser(Member, Dialogs.Texts()); }
    } Report(AMember);
    return ARoutine();
}

} // namespace kvn
