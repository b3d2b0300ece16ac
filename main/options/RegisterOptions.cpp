/*
 * Gives the options dialog a factory for each page under a fixed index; a page object is made when
 * its factory is called, not at registration.
 */
#include "options/RegisterOptions.h"

#include "options/BasicSettingsPage.h"
#include "options/DatabasePage.h"
#include "options/ExtraSettingsPage.h"
#include "options/LibrariesPage.h"
#include "options/OptionsDialog.h"
#include "options/PageDataPage.h"
#include "options/PageRemarksPage.h"
#include "options/PageSetupPage.h"
#include "options/PointerPage.h"
#include "options/ProjectDataPage.h"
#include "options/SystemPage.h"
#include "options/TextStandardsPage.h"
#include "options/ToolsPage.h"

void RegisterOptions()
{
    // The number passed here identifies the page, not the order of the calls; 0 to 11 are each
    // used once. Other code relies on these numbers: SystemPage.cpp compares the active page with
    // 7, and SymbolStandardLists.cpp fetches page 1 and expects a TPageDataPage. Renumbering a
    // page means changing those constants too.
    RegisterOptionsPage(0, [] { return std::make_unique<TProjectDataPage>(); });
    RegisterOptionsPage(1, [] { return std::make_unique<TPageDataPage>(); });
    RegisterOptionsPage(4, [] { return std::make_unique<TPageSetupPage>(); });
    RegisterOptionsPage(9, [] { return std::make_unique<TPageRemarksPage>(); });
    RegisterOptionsPage(2, [] { return std::make_unique<TPointerPage>(); });
    RegisterOptionsPage(5, [] { return std::make_unique<TToolsPage>(); });
    RegisterOptionsPage(6, [] { return std::make_unique<TDatabasePage>(); });
    RegisterOptionsPage(7, [] { return std::make_unique<TSystemPage>(); });
    RegisterOptionsPage(8, [] { return std::make_unique<TTextStandardsPage>(); });
    RegisterOptionsPage(10, [] { return std::make_unique<TBasicSettingsPage>(); });
    RegisterOptionsPage(11, [] { return std::make_unique<TSpecialSettingsPage>(); });
    RegisterOptionsPage(3, [] { return std::make_unique<TLibrariesPage>(); });
}
