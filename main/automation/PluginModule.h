#pragma once
// Plug-ins: shared libraries that run in the program's main thread. The loader takes a library
// by absolute path, only from the program folder or the plug-in list, asks its entry for the
// plug-in interface and hands it parameters, the main window, the Application object and
// folders; TPluginModule releases the plug-in before it unloads the library.

#include "libraries/automation/abi/PluginModuleSafe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/system/SharedLibrary.h"

#include <memory>

class QObject;

namespace kvn {

MRL_DECLARE_EXCEPTION(EPluginObsolete, Exception)
MRL_DECLARE_EXCEPTION(EPluginObsoleteV14, EPluginObsolete)

class TPluginModule {
public:
    TPluginModule(KvnPtr<kvn::IPlugIn> APlugIn, std::unique_ptr<TSharedLibrary> ALibrary);
    ~TPluginModule();
    TPluginModule(const TPluginModule&) = delete;
    TPluginModule& operator=(const TPluginModule&) = delete;

    // The plug-in's Execute: true when it finished its work. A failure raises with the
    // plug-in's message.
    bool Execute();
    String GetLastError();
    String ParamString();
    // To an ANSI-only plug-in: in the system's ANSI code page, cut to 255 characters.
    void SetParamString(const String& AValue);
    // Only through IPlugInU: an ANSI-only plug-in gives none and takes nothing.
    KvnPluginProgressU OnProgress();
    void SetOnProgress(const KvnPluginProgressU& AValue);
    bool UIInteractive();
    // False: the plug-in's Execute is a caller without user interface (see CallerInteraction.h).
    void SetUIInteractive(bool AValue);
    void SetMainWindowHandle(std::uint32_t AValue);
    void SetKvnApplication(const KvnPtr<IKvnApplication>& AValue);
    void SetDirectories(const String& ASysDir, const String& AHomeDir);

    safe::IPlugIn PluginAnsiInterface() const { return safe::IPlugIn(FPlugIn); }
    // The wide interface; EOleException E_NOINTERFACE when the plug-in has none.
    safe::IPlugInU PluginInterface() const;
    bool HasWideInterface() const { return bool(FPlugInU); }

private:
    KvnPtr<kvn::IPlugIn> FPlugIn;
    KvnPtr<kvn::IPlugInU> FPlugInU;
    std::unique_ptr<TSharedLibrary> FLibrary;
    const void* FImage = nullptr; // the library's load address
    // Set by SetUIInteractive(false): Execute then runs as a caller without user interface.
    bool FRunWithoutUser = false;
};

// Whether an object is, or lies in, a widget of a class of a plug-in library loaded now: a
// plug-in's window, whose keys are the plug-in's own.
bool IsPluginObject(const QObject* AObject);

// Whether a library may be loaded: an absolute path in the program folder (or below it) or named
// in the plug-in list ([Plugins]).
bool PluginAllowed(const String& AFileName);

// Loads a plug-in library; nullptr when it has none of the entries. Raises for a library outside
// the allowed places ("The plug-in %s is not in the program folder or the plug-in list"), one
// that cannot be loaded (the loader's message), and an old entry the user refused or whose
// interfaces do not match (EPluginObsoleteV14).
std::unique_ptr<TPluginModule> LoadPluginModule(const String& AFileName);

// Runs a plug-in module for ExecuteModule: parameters, main window, Application, progress, the
// UIInteractive item, the MIF file's declared parameters, then Execute; the module is freed
// afterwards in every case.
bool RunPluginModule(const String& AModule, const String& AMifFile, const String& AParams,
                     const KvnPtr<IKvnApplication>& AApplication);

// Runs a plug-in library of a menu entry or tool: "CommandLineParameters=" and the parameter
// text, the main window, the Application object, then Execute. A plug-in that finished is freed
// (none comes back); one that stays open (a modeless form) comes back for the caller to keep. A
// refused old plug-in shows its message and gives none; other failures raise.
std::shared_ptr<TPluginModule> ExecutePluginModule(const String& AFileName, const String& AParams,
                                                   const KvnPtr<IKvnApplication>& AApplication);

// The host services a plug-in's KvnPluginInit gets.
const TKvnHostServices* PluginHostServices();
// The main window's receiver token: the plug-ins' and clients' windows belong to it; 0 without
// a main window.
std::uint32_t MainWindowToken();

} // namespace kvn
