#pragma once
// What the Tools menu and the plug-in entries need of libraries above the main window, each
// registered at start-up.

#include "platform/rtl/Types.h"

#include <functional>
#include <memory>

class TDocWindow;

// Runs a plug-in library by its absolute path with its parameter text (the automation library's
// plug-in loader registers it). A plug-in that stays open (a modeless form) comes back as an
// object the main window keeps until it ends; one that finished gives none. A plug-in the user
// refused reports itself; other failures raise.
using TPluginRunner =
    std::function<std::shared_ptr<void>(const String& AFileName, const String& AParams)>;
void SetPluginLibraryRunner(TPluginRunner ARunner);
const TPluginRunner& PluginLibraryRunner();

// The tool applications (".pai" definitions): the exchange of a document window's project with
// the tool, and the definition dialog, which may change the definition's name.
struct TToolApplications {
    std::function<void(TDocWindow& AWindow, const String& ADefinition)> Execute;
    std::function<void(String& ADefinition)> DefinitionDialog;
};
void SetToolApplications(TToolApplications AApplications);
const TToolApplications& ToolApplications();

// The automation Application object a script runs with (the automation library registers it).
void SetScriptApplication(std::function<void*()> AProvider);
const std::function<void*()>& ScriptApplication();

// Opens a file or an address with the program the desktop gives it (manuals, "#OPENFILE#");
// false when nothing opened it. Tests register one; by default http and https go to the web
// browser and existing files to the desktop's handler.
using TShellOpener = std::function<bool(const String& ATarget)>;
void SetShellOpener(TShellOpener AOpener);
bool ShellOpen(const String& ATarget);

// A tool's command with its folder and value macros expanded (each at its first occurrence,
// matched without case; the rest keeps its case).
String ExpandToolMacros(const String& ACommand);
// The command without its configuration markers ("$" at the front, "#B(", "#R(", "#S(", "#P#");
// ASwitchable tells whether it had "#R(".
String StripToolMarkers(const String& ACommand, bool& ASwitchable);
