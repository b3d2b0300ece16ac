#pragma once
// What the automation objects need of subsystems built after them, registered at start-up; an
// absent service makes the member fail with an automation error that names it. And the
// process-wide Application object.

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TDocWindow;

namespace kvn {

// The main window's Tools list (menu names and command lines, in menu order).
struct TToolsListService {
    std::function<int()> Count;
    std::function<String(int)> MenuName;
    std::function<String(int)> CmdLine;
    std::function<void(int, const String&)> SetMenuName;
    std::function<void(int, const String&)> SetCmdLine;
    std::function<void(int)> Delete;
    std::function<int(const String&, const String&)> Add; // the new entry's index
};

struct TAutomationServices {
    std::optional<TToolsListService> Tools;
    // The main window's status bar: its panel texts by index (the automation status bar of
    // SetOleStatusbarText is the automation library's own).
    std::function<String(int)> StatusPanelText;
    std::function<void(int, const String&)> SetStatusPanelText;
    // The symbol library browser: start folder in, chosen file and last folder out; the modal
    // result.
    std::function<int(TDocWindow*, String& AFolder, String& AFileName, int AOptions)> SymbolBrowser;
    // The colour picker with the given colour marked; its modal result.
    std::function<int(int AColor)> ColorPicker;
    // The component lookup dialog preset with an article; the chosen article and alternative
    // article, nothing when cancelled.
    std::function<std::optional<QStringList>(const String& AArticle)> LookupDialog;
    // The shell integration of /regserver and /unregserver (silent).
    std::function<void(bool ARegister)> ShellIntegration;
    // The database field mapped to a component field kind.
    std::function<String(int)> DatabaseFieldName;
    // The component database: switched on, table, alias (empty for a file database), location
    // ("alias or file;table").
    struct TComponentDatabase {
        std::function<bool()> DatabaseOn;
        std::function<String()> TableName;
        std::function<String()> AliasName;
        std::function<String()> Location;
    };
    std::optional<TComponentDatabase> ComponentDatabase;
    // The symbol library's folder aliases.
    struct TSymbolAliases {
        std::function<int()> Count;
        std::function<String(int)> Name;
        std::function<String(int)> Path;
        std::function<void(int, const String&)> SetName;
        std::function<void(int, const String&)> SetPath;
        std::function<void(const String&, const String&)> Add;
        std::function<String(const String& AFileName, void* ADrawing)> FullFileName;
    };
    std::optional<TSymbolAliases> SymbolAliases;
    // The explorer (project tree) window's shell tree: select and expand a folder, root it.
    std::function<void(const String&)> ExplorerSelectFolder;
    std::function<bool(const String&)> ExplorerRootFolder;
    // The text of the automation mode's product number (web update), "0" when unknown.
    std::function<String()> ProductNumber;
    // The old interface's terminal list of the current project built with options (bits 1
    // symbol order, 2 one line per item, 4 and 8 once per signal); false when not built.
    std::function<bool(int AOptions)> CreateTermListEx;
};

TAutomationServices& AutomationServices();
// The member fails naming the missing service.
[[noreturn]] void RaiseServiceMissing(const String& AService);

// The process-wide Application object, created on first use.
KvnPtr<IKvnApplication> AutomationApplication();
// True once the process-wide Application object exists.
bool HasAutomationApplication();
// Ends it at program end: QuitEvent to every live Application object, newest first, then the
// process-wide one released.
void ReleaseAutomationApplication();

// Factories of wrappers that later issues register (a model class name to its wrapper); absent
// ones fail naming the class.
using TWrapperFactory = std::function<KvnPtr<IUnknownK>(void* AObject, TDocWindow* AWindow,
                                                        KvnPtr<IKvnApplication> AApplication)>;
void RegisterWrapperFactory(const String& AClassName, TWrapperFactory AFactory);
KvnPtr<IUnknownK> MakeWrapper(const String& AClassName, void* AObject, TDocWindow* AWindow,
                              KvnPtr<IKvnApplication> AApplication);

} // namespace kvn
