/*
 * Describes the connection plan program to the shared start-up code and registers its parts. The
 * profile holds callbacks for the title, settings path, project check and database folder, so
 * these are worked out when the start-up code calls them, not while RegisterPirrowProgram runs.
 */
#include "PirrowStart.h"

#include "UpdateFormPirrow.h"

#include "tools/connectionplan/core/ConnPlanDiagram.h"
#include "tools/connectionplan/core/DatabaseSymbols.h"
#include "tools/connectionplan/core/KvnDatabase.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/toolclient/Kvn.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <algorithm>

namespace connplan {

namespace {

constexpr int NormalPageFunction = 0;
constexpr int DatabaseLibraryKind = 3;

// Throws when there is no connection, so callers can use the reference without a null check.
TKvn& Kvn()
{
    TKvn* K = GlobalKvn();
    if (!K)
        throw Exception(QStringLiteral("No connection to the program"));
    return *K;
}

} // namespace

bool LacksNormalPage(const std::vector<int>& AFunctions)
{
    // An empty list gives begin() == end(), so no pages counts as lacking: {} gives true, {14, 0}
    // gives false.
    return std::find(AFunctions.begin(), AFunctions.end(), NormalPageFunction) == AFunctions.end();
}

bool ProjectLacksNormalPage()
{
    TKvn& K = Kvn();
    (void)K.GetActiveProject();
    std::vector<int> Functions;
    for (const TKvnPageInfo& Page : K.Pages())
        Functions.push_back(Page.Function);
    return LacksNormalPage(Functions);
}

TPlanProgramProfile PirrowProfile()
{
    TPlanProgramProfile P;
    P.Name = QStringLiteral("pirrow");
    P.Title = [] { return GetToolString(53508); };
    P.MinVersion = QStringLiteral("11.00");
    P.VersionTitle = QStringLiteral("Graphical Connection Plan");
    P.SettingsFiles = [] { return QStringList{GetHomeDir() + QStringLiteral("Pirrow.ini")}; };
    P.ProjectUnfit = &ProjectLacksNormalPage;
    P.TestOpensUnfitProject = false;
    P.ClosePlaceholder = false;
    // The folder has to be asked from the connected program, so it is set through the connection
    // passed in and not at registration.
    P.AfterBinding = [](TKvn& AKvn) {
        SetHostDatabaseFolder(plan::HostLibraryFolder(AKvn, DatabaseLibraryKind));
    };
    P.Kind = [] { return TPlanKind::Connection; };
    return P;
}

void RegisterPirrowProgram()
{
    SetPlanProgramProfile(PirrowProfile());
    RegisterConnectionPlanDiagram();
    RegisterPirrowUpdateWindow();
}

} // namespace connplan
