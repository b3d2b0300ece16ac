/*
 * Owns the one settings object from start-up to shutdown. CreateGlobalSettings builds it from the
 * user and administrator files, copies start values into the shared process state and pen colours,
 * then runs the Created hooks; SaveAndFreeGlobalSettings runs the Saving hooks and frees it. Hooks
 * and the message callback have to be registered before creation to take part in it. SettingChar
 * and SettingBool also work while no object exists, by using the built-in defaults.
 */
#include "foundation/GlobalSettings.h"

#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"

#include <QFileInfo>

#include <algorithm>

#include <memory>
#include <vector>

// A const pointer at namespace scope is local to its file by default; the extern declarations in
// the header are what let other files link to these two.
const char16_t* const UserSettingsFileName = u"KvnCad.INI";
const char16_t* const AdminSettingsFileName = u"KvnSys.ini";

namespace {

// Sole owner; Defs() lends out a plain pointer that dangles once this is reset.
std::unique_ptr<TDefsObject> GlobalDefs;
bool LoadFailed = false;
TSettingsMessageProc MessageProc;

struct TNamedSettingsHook {
    String Name;
    TSettingsHook Hook;
};

std::vector<TNamedSettingsHook>& Hooks()
{
    // Built on first use, so registering works even during the static initialisation of another
    // file.
    static std::vector<TNamedSettingsHook> hooks;
    return hooks;
}

std::vector<TNamedSettingsHook>::iterator FindHook(const String& AName)
{
    return std::find_if(Hooks().begin(), Hooks().end(),
                        [&](const TNamedSettingsHook& h) { return h.Name == AName; });
}

void ShowMessage(int ATextNo, const String& ADetail)
{
    if (MessageProc)
        MessageProc(ATextNo, GetLanguageText(Word(ATextNo)), ADetail);
}

// The settings file can be written: it does not exist yet in a writable folder, or it is a
// writable file.
bool SettingsFileWritable(const String& AFileName)
{
    const QFileInfo info(AFileName);
    // A folder that happens to bear the file's name exists but fails isFile.
    if (info.exists())
        return info.isFile() && info.isWritable();
    const QFileInfo folder(info.absolutePath());
    return folder.isDir() && folder.isWritable();
}

// Puts the values read at start-up where the rest of the program looks for them.
void ApplyStartValues(TDefsObject& ADefs)
{
    // MainWindowExists is not set here, so IsDatabaseOn stays false until the main window exists,
    // whatever the settings say.
    TSettingsProcessState& state = SettingsProcessState();
    state.DatabaseOnFlag = ADefs.DatabaseOn();
    state.FrameIsOn = ADefs.GetBool(kk_PaperFrame);
    state.PrinterFrameIsOn = ADefs.GetBool(kk_PrinterFrame);
    state.PickMenuIsOn = ADefs.PickMenuOn();
    state.PickMenuSize = ADefs.PickMenuSize();
    state.BackColor = ADefs.UseBlackBackGround() ? 0x000000 : 0xFFFFFF;
    SetPenColor(Co_HelpColor, ADefs.HelpColor());
    SetPenColor(Co_WinColor, ADefs.WindowColor());
    SetPenColor(co_HighLight, ADefs.HiLightColor());
}

} // namespace

TDefsObject* Defs()
{
    return GlobalDefs.get();
}

TSettingsProcessState& SettingsProcessState()
{
    static TSettingsProcessState state;
    return state;
}

bool IsDatabaseOn()
{
    const TSettingsProcessState& state = SettingsProcessState();
    return state.MainWindowExists && state.DatabaseOnFlag;
}

void RegisterSettingsHook(const String& AName, TSettingsHook AHook)
{
    // Replacing in place keeps the hook's position and with it its turn in both run orders.
    if (auto it = FindHook(AName); it != Hooks().end())
        it->Hook = std::move(AHook);
    else
        Hooks().push_back({AName, std::move(AHook)});
}

void RemoveSettingsHook(const String& AName)
{
    if (auto it = FindHook(AName); it != Hooks().end())
        Hooks().erase(it);
}

bool HasSettingsHook(const String& AName)
{
    return FindHook(AName) != Hooks().end();
}

QStringList SettingsHookNames()
{
    QStringList names;
    for (const TNamedSettingsHook& hook : Hooks())
        names.append(hook.Name);
    return names;
}

void SetSettingsMessageProc(TSettingsMessageProc AProc)
{
    MessageProc = std::move(AProc);
}

bool HasSettingsMessageProc()
{
    return bool(MessageProc);
}

bool SettingsLoadFailed()
{
    return LoadFailed;
}

void CreateGlobalSettings(bool& AStartFailed)
{
    LoadFailed = false;
    // Declared outside the try and preset to the bare name, so the message can name the file even
    // if finding the home folder raises.
    String userFile = String::fromUtf16(UserSettingsFileName);
    try {
        userFile = FileInFolder(HomeFolder(), userFile);
        const String adminFile =
            FileInFolder(ProgramFolder(), String::fromUtf16(AdminSettingsFileName));
        // Stored before the start values and hooks run, so code called from them already gets the
        // object from Defs().
        GlobalDefs = std::make_unique<TDefsObject>(userFile, adminFile);
        ApplyStartValues(*GlobalDefs);
        for (const TNamedSettingsHook& hook : Hooks())
            if (hook.Hook.Created)
                hook.Hook.Created(*GlobalDefs);
    } catch (const std::exception& e) {
        // Reached as well when a Created hook raises; the object is then dropped even though its
        // data was read.
        GlobalDefs.reset();
        LoadFailed = true;
        AStartFailed = true;
        ShowMessage(86, userFile + QStringLiteral(": ") + String::fromUtf8(e.what()));
        return;
    }
    // The settings were read, so the object stays and AStartFailed is left alone; only
    // SettingsLoadFailed reports this case.
    if (!SettingsFileWritable(userFile)) {
        LoadFailed = true;
        ShowMessage(87, userFile);
    }
}

void SaveAndFreeGlobalSettings()
{
    if (!GlobalDefs)
        return;
    // The object is freed even when a hook fails; the failure still reaches the caller.
    struct TFree {
        // Runs on normal return and during unwinding alike. When a hook raises, the hooks still
        // waiting are skipped.
        ~TFree() { GlobalDefs.reset(); }
    } free;
    const std::vector<TNamedSettingsHook>& hooks = Hooks();
    // Reverse order lets a later subsystem finish while those registered before it are still
    // attached.
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        if (it->Hook.Saving)
            it->Hook.Saving(*GlobalDefs);
}

QChar SettingChar(TKvnKey AKey)
{
    if (TDefsObject* defs = Defs())
        return defs->GetChar(AKey);
    const char* text = KvnInitData(AKey).Default;
    // Only the first character of the default counts; a null or empty default gives a space.
    return text && *text ? QChar(QLatin1Char(*text)) : QChar(u' ');
}

bool SettingBool(TKvnKey AKey)
{
    if (TDefsObject* defs = Defs())
        return defs->GetBool(AKey);
    // Without an object just the default "Yes", in any letter case, is true; a default of "1"
    // would give false.
    return QLatin1String(KvnInitData(AKey).Default)
               .compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}
