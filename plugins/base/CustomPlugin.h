#pragma once
// The base object of every plug-in: implements both plug-in interfaces (IPlugIn with texts of
// at most 255 ANSI characters for old hosts, IPlugInU with wide texts), keeps what the host
// passes (parameters, application, folders, main window), checks the program's type library
// and leaves the work to Execute. No exception crosses to the host: a failing entry stores its
// message for GetLastError and answers E_FAIL.

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Types.h"

#include <QByteArray>

#include <atomic>
#include <functional>

class QWidget;

class TCustomPlugin {
public:
    TCustomPlugin();
    virtual ~TCustomPlugin();
    TCustomPlugin(const TCustomPlugin&) = delete;
    TCustomPlugin& operator=(const TCustomPlugin&) = delete;

    // The interfaces handed to the host (each answers the query for the other); counted.
    kvn::IPlugIn* AnsiInterface() { return &FAnsi; }
    kvn::IPlugInU* WideInterface() { return &FWide; }
    uint32_t AddRef() { return ++FRefs; }
    uint32_t Release();

    // Guarded run of the ANSI interface: the application is required, the last error cleared.
    virtual bool ExecuteA();
    virtual bool Get_UIInteractive();
    virtual void Set_UIInteractive(bool value);
    virtual String Get_ParamString();
    virtual void Set_ParamString(const String& value);
    // The parameter text in the ANSI code page, cut to 255 bytes.
    virtual QByteArray Get_ParamStringA();
    virtual void Set_ParamStringA(const QByteArray& value);
    // Raise "Not implemented".
    virtual kvn::KvnPluginProgress Get_OnProgressA();
    virtual void Set_OnProgressA(kvn::KvnPluginProgress value);
    virtual kvn::KvnPluginProgressU Get_OnProgress();
    virtual void Set_OnProgress(kvn::KvnPluginProgressU value);
    // A token other than 0 makes the host's main window the parent of the plug-in's windows.
    virtual void Set_MainWindowHandle(uint32_t token);
    virtual void Set_KvnApplication(kvn::IKvnApplication* application);
    virtual void SetDirectoriesA(const QByteArray& sysDir, const QByteArray& homeDir);
    virtual void SetDirectories(const String& sysDir, const String& homeDir);
    virtual QByteArray GetLastErrorA();
    virtual String GetLastError();
    // The plug-in's work; True when it finished (the host then unloads it).
    virtual bool Execute();

    // Raises "KvnApplication not set" without an application.
    void RequireKvnApplication() const;
    // Checks the program's type library (warning in an interactive run, a log line otherwise);
    // none in the program's folder: no check.
    void CheckTypeLibrary();
    // The same for a given type-library file.
    void CheckTypeLibraryFile(const String& file);

    const kvn::KvnPtr<kvn::IKvnApplication>& KvnApplication() const { return FKvnApplication; }
    // The host's prefix texts of function and location designations (its preferences' by-name
    // calls); empty without an application or when the host does not answer the call.
    String GetFunctionPreText() const;
    String GetLocationPreText() const;
    TStringList* Params() { return &FParams; }
    const String& SystemDirectory() const { return FSystemDirectory; }
    const String& HomeDirectory() const { return FHomeDirectory; }
    // The host's main window (none until the host gave its token).
    static QWidget* MainWindow();

    // What the host handed the library's KvnPluginInit (null before it, or from a host that
    // calls no KvnPluginInit); a member is there when Size reaches past it.
    static void SetHostServices(const kvn::TKvnHostServices* services);
    static const kvn::TKvnHostServices* HostServices();

    // Where the type-library warning goes (caption, text); by default a warning box.
    using TWarningBox = std::function<void(const String& caption, const String& text)>;
    static void SetWarningBox(TWarningBox box);

protected:
    // Stores the message of the exception in flight as the last error.
    void StoreError();
    // A further interface of the plug-in (one derived from IPlugInU, say) for the query of
    // either face; null when it has none of that id. The answer is counted by the caller.
    virtual void* QueryFace(const kvn::KvnGuid& iid);

    TStringList FParams;
    kvn::KvnPtr<kvn::IKvnApplication> FKvnApplication;
    String FLastError;
    String FSystemDirectory;
    String FHomeDirectory;

private:
    template <class F> kvn::HResult Guard(F&& f) noexcept;

    struct TAnsi final : kvn::IPlugIn {
        TCustomPlugin* Owner;
        kvn::HResult QueryInterface(const kvn::KvnGuid& iid, void** object) noexcept override;
        uint32_t AddRef() noexcept override { return Owner->AddRef(); }
        uint32_t Release() noexcept override { return Owner->Release(); }
        kvn::HResult Get_ParamString(kvn::KvnShortString* Value) noexcept override;
        kvn::HResult Set_ParamString(const kvn::KvnShortString* Value) noexcept override;
        kvn::HResult Get_OnProgress(kvn::KvnPluginProgress* Value) noexcept override;
        kvn::HResult Set_OnProgress(kvn::KvnPluginProgress Value) noexcept override;
        kvn::HResult Get_UIInteractive(int16_t* Value) noexcept override;
        kvn::HResult Set_UIInteractive(int16_t Value) noexcept override;
        kvn::HResult Set_MainWindowHandle(uint32_t AWnd) noexcept override;
        kvn::HResult Set_KvnApplication(kvn::IKvnApplication* App) noexcept override;
        kvn::HResult SetDirectories(const kvn::KvnShortString* ASysDir,
                                    const kvn::KvnShortString* AHomeDir) noexcept override;
        kvn::HResult GetLastError(kvn::KvnShortString* Value) noexcept override;
        kvn::HResult Execute(int16_t* Value) noexcept override;
    };
    struct TWide final : kvn::IPlugInU {
        TCustomPlugin* Owner;
        kvn::HResult QueryInterface(const kvn::KvnGuid& iid, void** object) noexcept override;
        uint32_t AddRef() noexcept override { return Owner->AddRef(); }
        uint32_t Release() noexcept override { return Owner->Release(); }
        kvn::HResult Get_ParamString(kvn::KvnBStr* Value) noexcept override;
        kvn::HResult Set_ParamString(const char16_t* Value) noexcept override;
        kvn::HResult Get_OnProgress(kvn::KvnPluginProgressU* Value) noexcept override;
        kvn::HResult Set_OnProgress(kvn::KvnPluginProgressU Value) noexcept override;
        kvn::HResult Get_UIInteractive(int16_t* Value) noexcept override;
        kvn::HResult Set_UIInteractive(int16_t Value) noexcept override;
        kvn::HResult Set_MainWindowHandle(uint32_t AWnd) noexcept override;
        kvn::HResult Set_KvnApplication(kvn::IKvnApplication* App) noexcept override;
        kvn::HResult SetDirectories(const char16_t* ASysDir,
                                    const char16_t* AHomeDir) noexcept override;
        kvn::HResult GetLastError(kvn::KvnBStr* Value) noexcept override;
        kvn::HResult Execute(int16_t* Value) noexcept override;
    };
    friend struct TAnsi;
    friend struct TWide;

    kvn::HResult Query(const kvn::KvnGuid& iid, void** object) noexcept;

    TAnsi FAnsi;
    TWide FWide;
    std::atomic<uint32_t> FRefs{0};
};

// A further face of a plug-in on an interface derived from IPlugInU (QueryFace hands it out):
// its plug-in members answer as the wide face does.
template <class I> class TPluginFace : public I {
public:
    explicit TPluginFace(TCustomPlugin* owner) : FOwner(owner) {}
    kvn::HResult QueryInterface(const kvn::KvnGuid& iid, void** object) noexcept override
    {
        return Wide()->QueryInterface(iid, object);
    }
    uint32_t AddRef() noexcept override { return FOwner->AddRef(); }
    uint32_t Release() noexcept override { return FOwner->Release(); }
    kvn::HResult Get_ParamString(kvn::KvnBStr* v) noexcept override
    {
        return Wide()->Get_ParamString(v);
    }
    kvn::HResult Set_ParamString(const char16_t* v) noexcept override
    {
        return Wide()->Set_ParamString(v);
    }
    kvn::HResult Get_OnProgress(kvn::KvnPluginProgressU* v) noexcept override
    {
        return Wide()->Get_OnProgress(v);
    }
    kvn::HResult Set_OnProgress(kvn::KvnPluginProgressU v) noexcept override
    {
        return Wide()->Set_OnProgress(v);
    }
    kvn::HResult Get_UIInteractive(int16_t* v) noexcept override
    {
        return Wide()->Get_UIInteractive(v);
    }
    kvn::HResult Set_UIInteractive(int16_t v) noexcept override
    {
        return Wide()->Set_UIInteractive(v);
    }
    kvn::HResult Set_MainWindowHandle(uint32_t v) noexcept override
    {
        return Wide()->Set_MainWindowHandle(v);
    }
    kvn::HResult Set_KvnApplication(kvn::IKvnApplication* v) noexcept override
    {
        return Wide()->Set_KvnApplication(v);
    }
    kvn::HResult SetDirectories(const char16_t* sysDir, const char16_t* homeDir) noexcept override
    {
        return Wide()->SetDirectories(sysDir, homeDir);
    }
    kvn::HResult GetLastError(kvn::KvnBStr* v) noexcept override { return Wide()->GetLastError(v); }
    kvn::HResult Execute(int16_t* v) noexcept override { return Wide()->Execute(v); }

private:
    kvn::IPlugInU* Wide() const { return FOwner->WideInterface(); }
    TCustomPlugin* FOwner;
};

// The type library a host program file names: "KVNELCAD.TLB" for "MRLCAD.EXE" (our "mrlcad"),
// else the program file with ".TLB"; the first "*.TLB" of its folder when that is missing.
String PluginTypeLibraryFile(const String& programFile);

// Defines the plug-in library's C entries: KvnPluginInit (keeps the host's services, answers the
// interfaces tag) and
// LoadKorvanePlugin2, which hands out a new object of the class through IPlugIn.
#define MRL_DEFINE_PLUGIN_ENTRY(PluginClass)                                                       \
    extern "C" __attribute__((visibility("default"))) int32_t KvnPluginInit(                       \
        const kvn::TKvnHostServices* services)                                                     \
    {                                                                                              \
        TCustomPlugin::SetHostServices(services);                                                  \
        return int32_t(kvn::KvnAbiTag);                                                            \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) void LoadKorvanePlugin2(kvn::IPlugIn** out)  \
    {                                                                                              \
        *out = nullptr;                                                                            \
        try {                                                                                      \
            TCustomPlugin* plugin = new PluginClass;                                               \
            plugin->AddRef();                                                                      \
            *out = plugin->AnsiInterface();                                                        \
        } catch (...) {                                                                            \
        }                                                                                          \
    }
