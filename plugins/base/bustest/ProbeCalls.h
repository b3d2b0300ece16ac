/*
 * Asks one TKvnOle a fixed series of questions and adds each answer to the list as it comes, so
 * lists from two routes line up entry by entry.
 */
#pragma once
// The calls the probe plug-in makes in process and the bus test makes over the bus: one line
// "operation=answer" each.

#include "plugins/base/KvnOle.h"

#include "platform/rtl/Classes.h"

#include <QStringList>

#include <memory>

inline QStringList ProbeCalls(TKvnOle& ole)
{
    QStringList out;
    String text;
    // The one text buffer is lent to several calls in turn; its value goes into the list before
    // the next call writes to it.
    ole.GetProgramVersion(text);
    out << QStringLiteral("GetProgramVersion=") + text;
    out << QStringLiteral("GetPageCount=%1").arg(ole.GetPageCount());
    out << QStringLiteral("GetActiveProjectHandle=%1").arg(ole.GetActiveProjectHandle());
    out << QStringLiteral("GetActiveProject=%1").arg(ole.GetActiveProject());
    ole.GetProjectName(text);
    out << QStringLiteral("GetProjectName=") + text;
    ole.GetProjectTitle(text);
    out << QStringLiteral("GetProjectTitle=") + text;
    out << QStringLiteral("GetCurrentPageIndex=%1").arg(ole.GetCurrentPageIndex());
    out << QStringLiteral("GetProgramEnv=") + ole.GetProgramEnv(QStringLiteral("SYSDIR"));
    // Only whether there is a handle is recorded, as 1 or 0, since the number itself changes from
    // run to run.
    out << QStringLiteral("GetMainWindowHandle=%1").arg(ole.GetMainWindowHandle() != 0);
    // Both lists start null and are owned here, so they are freed on return; only their counts are
    // kept, as in "12/12".
    std::unique_ptr<TStringList> defs, data;
    ole.GetProjectData(defs, data);
    out << QStringLiteral("GetProjectData=%1/%2").arg(defs->Count()).arg(data->Count());
    return out;
}
