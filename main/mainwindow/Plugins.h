#pragma once
// The plug-in list: the menu entries of the module files (".MIF" in the program folder) that the
// settings' [Plugins] section installs, and the macro texts those lines carry.

#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

class TStringList;
class TPluginList;

enum TModulType {
    mt_unknown,
    mt_dll,
    mt_exe,
    mt_pai
};

class TPlugin {
public:
    static constexpr Integer SingleSelectBit = 1;
    static constexpr Integer MultiSelectBit = 2;
    static constexpr Integer ProjectOnlyBit = 16384;

    const String& Caption() const { return FCaption; }
    const String& FileName() const { return FFileName; }
    const String& ParmStr() const { return FParmStr; }
    const String& Menu() const { return FMenu; }
    int ItemIndex() const { return FItemIndex; }
    int KvnCmd() const { return FKvnCmd; }
    Integer Status() const { return FStatus; }
    const String& MIFName() const { return FMIFName; }
    TPluginList* PluginList() const { return FPluginList; }
    // From the file name's extension (".dll", ".exe", ".pai"; any case).
    TModulType ModulType() const;
    bool ProjectOnly() const { return (FStatus & ProjectOnlyBit) != 0; }
    bool SingleSelect() const { return (FStatus & SingleSelectBit) != 0; }
    bool MultiSelect() const { return (FStatus & MultiSelectBit) != 0; }
    bool IsPageMenuItem() const { return FIsPageMenuItem; }
    void SetIsPageMenuItem(bool AValue) { FIsPageMenuItem = AValue; }
    // The setters write the value back into the settings line of the module file.
    const String& ShortCut() const { return FShortCut; }
    void SetShortCut(const String& AValue);
    const String& Button() const { return FButton; }
    void SetButton(const String& AValue);
    const String& Run() const { return FRun; }
    void SetRun(const String& AValue);

    // The module's file in the program folder (".dll" names the ".so" of the same name); raises
    // for a name that leaves the folder.
    String ModuleFile() const;
    // The module file exists in the program folder.
    bool PluginExists() const;
    bool MenuIs(const String& AMenu) const;
    bool MenuItemVisible(int ACurCmd, bool ASingleSelect, bool AMultiSelect,
                         bool APageSelect) const;

private:
    friend class TPluginList;
    void StoreMacro(const char* AOpening, const String& AValue);
    Integer FStatus = 0;
    String FCaption, FFileName, FParmStr, FMenu;
    int FItemIndex = 0;
    int FKvnCmd = 0;
    String FShortCut, FButton, FRun;
    bool FIsPageMenuItem = false;
    String FMIFName;
    TPluginList* FPluginList = nullptr;
};

class TPluginList {
public:
    TPluginList();
    ~TPluginList();
    int Count() const { return int(FItems.size()); }
    TPlugin* Items(int AIndex) const { return FItems.at(size_t(AIndex)).get(); }
    void Clear();
    // Inserted before the first entry of a higher index (equal indexes keep the reading order).
    void IndexAdd(std::unique_ptr<TPlugin> APlugin);
    TPlugin* AddPlugin(int AIndex, const String& ACaption, const String& AMenu,
                       const String& ACommandName, const String& AParmStr);
    // Reads a module file's entries 1 to 9 (until one is incomplete); the last entry added.
    TPlugin* LoadFromFile(const String& AFileName);
    // Rebuilds the list from MIFList, the [Plugins] lines (module file=macro text).
    void LoadFromMIFList();
    TStringList* MIFList() const { return FMIFList.get(); }
    bool PopupMenuValid() const { return FPopupMenuValid; }
    void SetPopupMenuValid(bool AValue) { FPopupMenuValid = AValue; }
    bool ToolsMenuValid() const { return FToolsMenuValid; }
    void SetToolsMenuValid(bool AValue) { FToolsMenuValid = AValue; }

private:
    std::vector<std::unique_ptr<TPlugin>> FItems;
    std::unique_ptr<TStringList> FMIFList;
    bool FPopupMenuValid = false;
    bool FToolsMenuValid = false;
};

// Macro texts "#R(1)# #S(Ctrl+F9)#": an opening of three characters, the value, ")#".
// The value of the first macro of that opening; empty without it or its terminator.
String GetMacroValue(const String& AOpening, const String& AText);
// Replaces the macro's value (a blank value deletes the macro with the blank after it); appends
// the macro when the text has none.
String SetMacroValue(const String& AOpening, const String& AText, const String& AValue);
String RemoveMacro(const String& AOpening, const String& AText);
