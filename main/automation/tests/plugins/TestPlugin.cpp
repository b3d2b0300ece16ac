// A plug-in for the loader's tests, built in several forms (entries, interfaces, init) by the
// macros its CMake target sets. It writes what the host does to it, one line each, to the file
// named by the environment variable MRL_PLUGIN_LOG; "Mode=throw" makes Execute fail with a message,
// and where it has KvnPluginInit "Mode=open;File=<file>" opens the file through the host's IApp and
// writes the answer and the call's error information, as a plug-in reads them.

#include "libraries/automation/abi/KvnOleSv.h"
#include "libraries/automation/abi/OleApplication.h"
#include "libraries/automation/abi/PluginModule.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace kvn;

namespace {

// Filled at the first line written and kept from then on, so a later change of the environment
// variable has no effect while the library stays loaded.
std::string LogFile;
// Set by KvnPluginInit and null in the forms built without it.
[[maybe_unused]] const TKvnHostServices* HostServices = nullptr;

void Log(const std::string& ALine)
{
    if (LogFile.empty())
        if (const char* Env = std::getenv("MRL_PLUGIN_LOG"))
            LogFile = Env;
    if (LogFile.empty())
        return;
    // Opened for appending and closed again for each line, so the lines of several loads add up in
    // one file and none waits in a buffer when the library goes.
    if (FILE* F = std::fopen(LogFile.c_str(), "a")) {
        std::fprintf(F, "%s\n", ALine.c_str());
        std::fclose(F);
    }
}

[[maybe_unused]] std::string Narrow(const char16_t* AText)
{
    std::string Out;
    // One character comes out for each UTF-16 unit, with a question mark for those outside ASCII,
    // so the length logged later equals the length the host passed.
    for (uint32_t I = 0; I < KvnStringLength(AText); ++I)
        Out += char(AText[I] < 128 ? AText[I] : '?');
    return Out;
}

[[maybe_unused]] KvnBStr Wide(const std::string& AText)
{
    // Each byte becomes one unit without any decoding, so only ASCII text comes through unchanged.
    // The result is a new string that its receiver has to free.
    std::u16string W(AText.begin(), AText.end());
    return KvnAllocString(W.data(), uint32_t(W.size()));
}

// Finds the value of a name in a list such as "Mode=open;File=a.x". For File the key starts at 10
// and the value at 15, running to the end; for Mode it is the 4 characters up to the semicolon at
// 9. A missing name gives an empty text.
std::string Item(const std::string& AParams, const std::string& AName)
{
    const std::string Key = AName + "=";
    size_t At = 0;
    while ((At = AParams.find(Key, At)) != std::string::npos) {
        // The key counts only at the start or behind a separator, so "Mode=" inside "XMode=run" is
        // passed over.
        if (At == 0 || AParams[At - 1] == ';' || AParams[At - 1] == ' ') {
            const size_t End = AParams.find(';', At);
            return AParams.substr(At + Key.size(), End == std::string::npos
                                                       ? std::string::npos
                                                       : End - At - Key.size());
        }
        ++At;
    }
    return {};
}

// One object serves the ANSI interface and, where built in, the wide one; both work on the same
// parameters and error text. It lives by its reference count and deletes itself when the last
// reference goes, so it must be created with new.
class TPlugin final : public IPlugIn
#ifdef MRL_PLUGIN_WIDE
    ,
                      public IPlugInU
#endif
{
public:
    // IUnknown
    HResult QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override
    {
        *AObject = nullptr;
        // IUnknown is answered through IPlugIn, because with two interface bases a direct
        // conversion would be ambiguous, and callers must get the same pointer each time they ask
        // for it.
        if (AIid == IPlugIn::IID || AIid == IUnknownK::IID)
            *AObject = static_cast<IPlugIn*>(this);
#ifdef MRL_PLUGIN_WIDE
        else if (AIid == IPlugInU::IID)
            *AObject = static_cast<IPlugInU*>(this);
#endif
        if (!*AObject)
            return E_NOINTERFACE;
        ++FRefs;
        return S_OK;
    }
    uint32_t AddRef() noexcept override
    {
        return ++FRefs;
    }
    uint32_t Release() noexcept override
    {
        if (--FRefs)
            return FRefs;
        // Logged while the object still exists, so that a test can see this line come before
        // "Unload".
        Log("Release");
        if (FApp)
            FApp->Release();
        delete this;
        return 0;
    }
    // IPlugIn (ANSI)
    HResult Get_ParamString(KvnShortString* Value) noexcept override
    {
        // The length field is a single byte: 314 characters are cut to 255, and the copy takes
        // just as many.
        Value->Length = uint8_t(FParams.size() > 255 ? 255 : FParams.size());
        std::memcpy(Value->Text, FParams.data(), Value->Length);
        return S_OK;
    }
    HResult Set_ParamString(const KvnShortString* Value) noexcept override
    {
        TakeParams(std::string(Value->Text, Value->Length), "ansi");
        return S_OK;
    }
    HResult Get_OnProgress(KvnPluginProgress* Value) noexcept override
    {
        *Value = {};
        return S_OK;
    }
    HResult Set_OnProgress(KvnPluginProgress) noexcept override
    {
        return S_OK;
    }
    // An automation boolean is -1 for true and 0 for false; the setter takes any other value than
    // 0 as true.
    HResult Get_UIInteractive(int16_t* Value) noexcept override
    {
        *Value = FUI ? -1 : 0;
        return S_OK;
    }
    HResult Set_UIInteractive(int16_t Value) noexcept override
    {
        FUI = Value != 0;
        Log(std::string("UIInteractive=") + (FUI ? "true" : "false"));
        return S_OK;
    }
    HResult Set_MainWindowHandle(uint32_t AWnd) noexcept override
    {
        // Only whether there is a handle is logged, never its value, so the line does not vary
        // from run to run.
        Log(std::string("MainWindowHandle") + (AWnd ? "" : "=0"));
        return S_OK;
    }
    HResult Set_KvnApplication(IKvnApplication* App) noexcept override
    {
        Log(std::string("KvnApplication") + (App ? "" : "=nil"));
        // The new reference is taken before the old one is given back, so setting the same
        // application again cannot destroy it in between.
        if (App)
            App->AddRef();
        if (FApp)
            FApp->Release();
        FApp = App;
        return S_OK;
    }
    HResult SetDirectories(const KvnShortString* ASysDir, const KvnShortString*) noexcept override
    {
        Log("SetDirectories ansi " + std::to_string(ASysDir->Length));
        return S_OK;
    }
    HResult GetLastError(KvnShortString* Value) noexcept override
    {
        // Nothing is cut here, so the error text must stay within 255 characters; the one that
        // Execute stores has 21.
        Value->Length = uint8_t(FError.size());
        std::memcpy(Value->Text, FError.data(), FError.size());
        return S_OK;
    }
    HResult Execute(int16_t* Value) noexcept override
    {
        Log("Execute");
        // Keeps the error of an earlier run from being reported after this one.
        FError.clear();
        if (Item(FParams, "Mode") == "throw") {
            FError = "The work failed: boom";
            return E_FAIL;
        }
#ifdef MRL_PLUGIN_INIT
        // Execute succeeds however the opening ends; its outcome is found in the log alone.
        if (Item(FParams, "Mode") == "open")
            OpenThroughTheHost(Item(FParams, "File"));
#endif
        *Value = -1;
        return S_OK;
    }
#ifdef MRL_PLUGIN_WIDE
    // IPlugInU (BSTR)
    HResult Get_ParamString(KvnBStr* Value) noexcept override
    {
        *Value = Wide(FParams);
        return S_OK;
    }
    HResult Set_ParamString(const char16_t* Value) noexcept override
    {
        TakeParams(Narrow(Value), "wide");
        return S_OK;
    }
    HResult Get_OnProgress(KvnPluginProgressU* Value) noexcept override
    {
        *Value = FProgress;
        return S_OK;
    }
    HResult Set_OnProgress(KvnPluginProgressU Value) noexcept override
    {
        // The callback is stored and handed back by the getter, but the plug-in does not call it.
        FProgress = Value;
        Log(std::string("OnProgress") + (Value.Function ? "" : "=nil"));
        return S_OK;
    }
    HResult SetDirectories(const char16_t* ASysDir, const char16_t*) noexcept override
    {
        Log("SetDirectories wide " + std::to_string(KvnStringLength(ASysDir)));
        return S_OK;
    }
    HResult GetLastError(KvnBStr* Value) noexcept override
    {
        *Value = Wide(FError);
        return S_OK;
    }
#endif

private:
#ifdef MRL_PLUGIN_INIT
    void OpenThroughTheHost(const std::string& AFile)
    {
        IApp* App = nullptr;
        // Without an application, or with one that does not offer IApp, the log says so and the
        // run goes on.
        if (!FApp || Failed(FApp->QueryInterface(IApp::IID, reinterpret_cast<void**>(&App))) ||
            !App) {
            Log("OpenProject: no IApp");
            return;
        }
        KvnBStr File = Wide(AFile);
        // Starts at -1, so the log shows that value if the call leaves the handle alone.
        int32_t Handle = -1;
        const HResult Result = App->OpenProject(File, &Handle);
        KvnFreeString(File);
        App->Release();
        std::string Info = "none";
        KvnBStr Description = nullptr, Source = nullptr;
        // Info stays "none" when there are no host services or when they answer anything but S_OK.
        if (HostServices && HostServices->GetErrorInfo(&Description, &Source) == S_OK) {
            Info = Narrow(Description);
            // The log holds one entry per line, so line breaks within the description become bars.
            for (char& C : Info)
                if (C == '\n')
                    C = '|';
        }
        KvnFreeString(Description);
        KvnFreeString(Source);
        Log("OpenProject " + std::to_string(Result) + " " + std::to_string(Handle) + " " + Info);
    }
#endif
    void TakeParams(const std::string& AParams, const char* AKind)
    {
        // The setters of both interfaces end here, so Execute need not know which one the host
        // used. The size logged is the size received, after any cut by the host.
        FParams = AParams;
        Log(std::string("ParamString ") + AKind + " " + std::to_string(AParams.size()));
    }

    // Starts at 1 for the reference that the entry function hands to the host without an AddRef.
    uint32_t FRefs = 1;
    std::string FParams;
    std::string FError;
    bool FUI = true;
    IKvnApplication* FApp = nullptr;
#ifdef MRL_PLUGIN_WIDE
    KvnPluginProgressU FProgress{};
#endif
};

// After the host released the plug-in: the library goes.
__attribute__((destructor)) void Unloaded()
{
    // Also runs at the end of the process if the library is still loaded then.
    Log("Unload");
}

} // namespace

extern "C" {

#ifdef MRL_PLUGIN_INIT
__attribute__((visibility("default"))) int32_t KvnPluginInit(const TKvnHostServices* AServices)
{
    // The pointer is kept and the structure is not copied, so it must outlive the calls of the
    // plug-in. The answer is the tag when both sides agree on it, and 0 for a null or different
    // one.
    HostServices = AServices;
    return AServices && AServices->AbiTag == KvnAbiTag ? int32_t(KvnAbiTag) : 0;
}
#endif

#ifdef MRL_PLUGIN_ENTRY2
// C linkage and default visibility let the host find the entry by its plain name. Each entry logs
// its own name, which shows the one chosen when a library has several.
__attribute__((visibility("default"))) void LoadKorvanePlugin2(IPlugIn** APlugIn)
{
    Log("LoadKorvanePlugin2");
    *APlugIn = new TPlugin;
}
#endif

#ifdef MRL_PLUGIN_ENTRYU
__attribute__((visibility("default"))) void LoadKorvanePluginU(IPlugIn** APlugIn)
{
    Log("LoadKorvanePluginU");
    *APlugIn = new TPlugin;
}
#endif

#ifdef MRL_PLUGIN_ENTRY_OLD
__attribute__((visibility("default"))) void LoadKorvanePlugin(IPlugIn** APlugIn)
{
    Log("LoadKorvanePlugin");
    *APlugIn = new TPlugin;
}
#endif
}
