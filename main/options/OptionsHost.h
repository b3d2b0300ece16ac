#pragma once

// What the options dialog needs of the main window. The main window implements it and registers
// it at start-up; an operation the host does not offer hides or disables its control.

#include "platform/rtl/Types.h"

class QComboBox;
class QWidget;
class TStringList;
class TmrlWebUpdate;
struct TTools;

class IOptionsHost {
public:
    virtual ~IOptionsHost() = default;
    // The dialog's parent.
    virtual QWidget* MainWidget() = 0;

    // The boxes the measuring unit refills; null when the main window has none.
    virtual QComboBox* LineWidthBox() { return nullptr; }
    virtual QComboBox* ArcLineWidthBox() { return nullptr; }
    virtual QComboBox* ArcRadiusBox() { return nullptr; }
    virtual QComboBox* HeightCoteBox() { return nullptr; }

    // The paper and printer helper frames and the symbol bar, kept by the main window.
    virtual bool FrameIsOn() { return true; }
    virtual void SaveFrameIsOn(bool AOn) {}
    virtual bool PrinterFrameIsOn() { return false; }
    virtual void SavePrinterFrameIsOn(bool AOn) {}
    virtual bool PickMenuIsOn() { return true; }
    virtual void SavePickMenuIsOn(bool AOn) {}

    // The Tools menu entries; null when the host keeps none (the tools page is then empty and
    // stores nothing).
    virtual TTools* Tools() { return nullptr; }
    virtual void InitToolsMenu(bool AFirst) {}
    // The plug-in description files written with the Tools section.
    virtual TStringList* PluginFiles() { return nullptr; }
    // The shortcut dialog; false when there is none (its button is hidden).
    virtual bool HasShortCutDialog() { return false; }
    // Runs it; true when it changed the Tools entries.
    virtual bool ExecuteShortCutDialog() { return false; }

    // The component database: the library loaded (InitDBDll), switched on with all the main
    // window's steps (OpenDatabase), the changed settings taken up (DBSettingsChanged).
    virtual void InitDBDll() {}
    virtual void OpenDatabase() {}
    virtual void DBSettingsChanged() {}

    // The web-update component; null, or without a backend, hides the web-update group.
    virtual TmrlWebUpdate* WebUpdate() { return nullptr; }
    // The program switches to the language written to "Language.ini" (texts reloaded, every
    // caption set again, this dialog's too).
    virtual void ChangeLanguage() {}
    virtual void DoShowTechInfo() {}

    // The pointer page's preview of the floating tool windows' translucency (value 0..255).
    virtual void SetToolWindowsAlphaBlend(bool AOn, int AValue) {}

    // The libraries page: whether no project is open, and the folders the main window's file
    // dialogs start in.
    virtual bool DrawingsEmpty() { return true; }
    virtual void SetProjectDirectory(const String& AFolder) {}
    virtual void SetPDFDirectory(const String& AFolder) {}
};

// The registered host, or null (tests and runs without a main window).
void SetOptionsHost(IOptionsHost* AHost);
IOptionsHost* OptionsHost();
