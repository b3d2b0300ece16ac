/*
 * Answers the tree from a few fields and logs its requests as short strings in Calls, in order.
 * Requests also change that state, so later answers agree with them: a page change goes into
 * Shown, a symbol into Current, the project brought forward into Active.
 */
#include "uikit/tree/tests/TreeTestSupport.h"

#include <QAction>

TTestTreeHost::TTestTreeHost()
{
    Main.setCentralWidget(new QWidget);
    Main.resize(800, 600);
    const char* Names[4] = {"Symbol menu", "Database menu", "Object viewer", "Pipe classes"};
    // Main is the parent of the actions and deletes them.
    for (int i = 0; i < 4; ++i)
        Actions[i] = new QAction(QString::fromLatin1(Names[i]), &Main);
}

void TTestTreeHost::BringToFront(TTreeHandle AProject)
{
    Calls.push_back(QStringLiteral("front %1").arg(AProject));
    Active = AProject;
}

void TTestTreeHost::ChangePage(TTreeHandle AProject, int APage)
{
    Calls.push_back(QStringLiteral("page %1").arg(APage));
    // A project without an entry gets one here, so HasDocumentWindow is true for it from then on.
    Shown[AProject] = APage;
}

void TTestTreeHost::ShowSymbol(TTreeHandle, TTreeHandle ASymbol, const TTreeSymbolInfo&)
{
    Calls.push_back(QStringLiteral("symbol %1").arg(ASymbol));
    Current = ASymbol;
}

void TTestTreeHost::CloseProject(TTreeHandle AProject)
{
    Calls.push_back(QStringLiteral("close %1").arg(AProject));
}

bool TTestTreeHost::OptionsProjectData(TTreeHandle)
{
    Calls.push_back(QStringLiteral("project data"));
    return DataChanged;
}

bool TTestTreeHost::OptionsPageData(TTreeHandle)
{
    Calls.push_back(QStringLiteral("page data"));
    return DataChanged;
}

void TTestTreeHost::EditDataClick()
{
    Calls.push_back(QStringLiteral("edit data"));
    if (OnEditData)
        OnEditData();
}
