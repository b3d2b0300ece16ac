/*
 * Decides from a count of userless runs and the main window's visibility whether a caller may see
 * windows, and passes messages collected without windows on as error information and a log entry.
 */
#include "automation/CallerInteraction.h"

#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "platform/automation/OleErrors.h"

namespace kvn {

namespace {

// Plug-ins run in the main thread; one may start another.
int GRunsWithoutUser = 0;

} // namespace

bool CallerInteractive()
{
    if (GRunsWithoutUser > 0)
        return false;
    const TMainForm* Form = TheMainForm();
    return Form && Form->isVisible();
}

TRunWithoutUser::TRunWithoutUser()
{
    // With nested runs the count goes 1, 2, 1, so the outer run still suppresses windows.
    ++GRunsWithoutUser;
}

TRunWithoutUser::~TRunWithoutUser()
{
    --GRunsWithoutUser;
}

void ReportMessagesWithoutUser(const QString& AMember, const QStringList& AMessages)
{
    if (AMessages.isEmpty())
        return;
    const QString Text = AMessages.join(u'\n');
    SetErrorInfo(Text, ProgramTitle());
    LogMessage(QStringLiteral("%1: %2").arg(AMember, Text));
}

} // namespace kvn
