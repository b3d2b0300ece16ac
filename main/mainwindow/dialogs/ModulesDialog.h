#pragma once
// The modules dialog: the module files (*.MIF) of the program folder, installed into the user's
// tools and the plug-in list or taken out of them.

#include "platform/rtl/Types.h"

#include <vector>

struct TTools;
class TStrings;

// What the dialog changes, without the dialog: the module files, their installed marks and the
// tool lists and plug-in list (neither owned).
class TModuleList {
public:
    TModuleList(TTools& ATools, TStrings* APlugins) : FTools(ATools), FPlugins(APlugins) {}
    // Every "*.MIF" of the folder (the name's case ignored), with its title and installed mark.
    void Fill(const String& AFolder);
    int Count() const { return int(FModules.size()); }
    const String& FileName(int AIndex) const { return FModules[size_t(AIndex)].File; }
    const String& Title(int AIndex) const { return FModules[size_t(AIndex)].Title; }
    bool Installed(int AIndex) const { return FModules[size_t(AIndex)].Mark != 0; }
    // Enters the module's tool (a tool installed again gets the module's command), its plug-in
    // line with its picture and run macros, and its page headers.
    void Install(int AIndex);
    // Takes its tool and its plug-in line out; page headers stay.
    void Uninstall(int AIndex);
    bool ToolsInstalled() const { return FToolsInstalled; }
    bool PlugInsInstalled() const { return FPlugInsInstalled; }

private:
    struct TModule {
        String File;
        String Title;
        int Mark = 0;
    };
    std::vector<TModule> FModules;
    TTools& FTools;
    TStrings* FPlugins;
    bool FToolsInstalled = false;
    bool FPlugInsInstalled = false;
};

// Shows the dialog modally over the list of the program folder; true when closed with OK. The
// change flags are set whatever button closed it.
bool ShowModulesDialog(TTools& ATools, TStrings* AMIFList, bool& AToolsChanged,
                       bool& APluginsChanged);
