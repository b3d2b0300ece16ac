// The start state: whether this run may go on with the settings it found, and the update
// program that runs when the main window is gone.

#include "files/FileUtils.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"
#include "foundation/Version.h"
#include "mainwindow/MainForm.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Versions are matched against this by plain text inequality, so "17" in a settings file counts as
// different from "17.0".
const String SettingsVersion = QStringLiteral("17.0");

// The path is put together anew at each call, so it follows the home folder if that has moved. No
// separator is added, so HomeFolder() has to end in one.
String SettingsFile()
{
    return HomeFolder() + QStringLiteral("KvnCad.INI");
}

// The update program a setting names: a file inside the program folder, else none.
String UpdateProgram(const String& AName)
{
    // A blank setting would otherwise resolve to the program folder itself.
    if (AName.trimmed().isEmpty())
        return {};
    const String Folder = QDir::cleanPath(ProgramFolder());
    // cleanPath folds ".." away before the prefix test below. With the program folder /opt/p, the
    // name "../q/run" becomes /opt/q/run and is refused.
    const String Full = QDir::cleanPath(
        QFileInfo(AName).isAbsolute() ? AName : QDir(Folder).absoluteFilePath(AName));
    // The added slash keeps a neighbour such as /opt/p2/run from passing as a file of /opt/p.
    if (!Full.startsWith(Folder + u'/'))
        return {};
    const String Found = FindProgramFile(Full);
    return Found;
}

} // namespace

// Gives -1, 0 or 1 by comparing part after part as numbers. "9.10" against "9.9" is equal in the
// first part, then 10 > 9 gives 1.
int CompareVersionTexts(const String& A, const String& B)
{
    const QStringList PA = A.trimmed().split(u'.'), PB = B.trimmed().split(u'.');
    for (int I = 0; I < qMax(PA.size(), PB.size()); ++I) {
        // A missing part counts as 0, which makes "17" equal to "17.0"; a part that is no number
        // also reads as 0.
        const long long X = I < PA.size() ? PA.at(I).toLongLong() : 0;
        const long long Y = I < PB.size() ? PB.at(I).toLongLong() : 0;
        if (X != Y)
            return X < Y ? -1 : 1;
    }
    return 0;
}

// Only works out the state and returns it; the messages for it come from StartStateMessages. The
// single lasting effect is the lock file, which is made when nothing before it refused the start.
Tws_Result TMainForm::CheckStartState(const QStringList& AArgs)
{
    Tws_Result Result = ws_Ok;
    try {
        TIniFile Ini(SettingsFile());
        if (HomeDiffers()) {
            // A new home folder names no version yet: its settings are made by this version.
            const String Version =
                Ini.ReadString(QStringLiteral("SystemData"), QStringLiteral("Version"), String());
            if (!Version.isEmpty() && Version != SettingsVersion)
                Result = ws_Update;
        } else if (Ini.ReadBool(QStringLiteral("SystemData"), QStringLiteral("WorkStationOnly"),
                                false)) {
            // The start is refused unless an argument begins with "/A", in either case.
            Result = ws_ServerRun;
            for (const String& Arg : AArgs)
                if (Arg.toUpper().startsWith(QLatin1String("/A")))
                    Result = ws_Ok;
        }
        // The lock is looked at last, so a start already refused leaves no lock file behind.
        if (Result == ws_Ok) {
            switch (GetProjectLockState(SettingsFile())) {
            case fl_Locked:
                Result = ws_ReRun;
                break;
            case fl_NotLocked:
                // Failing to make the lock file is taken as a home folder without write access.
                // StartUpdateProgram removes the file again when the state is still ws_Ok at the
                // end.
                if (!CreateProjectLockFile(SettingsFile()))
                    Result = ws_ReadOnly;
                break;
            default:
                break;
            }
        }
    } catch (const std::exception& E) {
        // The state stays as far as it got.
        LogMessage(QStringLiteral("Start state: %1").arg(QString::fromUtf8(E.what())));
    }
    return Result;
}

// Tells the user about the state found by CheckStartState. The refused states show one message and
// return; the version checks and update offers below are reached only with ws_Ok and an unchanged
// home folder.
void TMainForm::StartStateMessages(const String& AProgramVersion)
{
    TDefsObject* Settings = Defs();
    const String Title = ProgramTitle();
    switch (ws_Result) {
    case ws_ServerRun:
        MessageDlgOk(Title, GetLanguageText(1814), 1);
        return;
    case ws_Update:
        if (!FInWorkstationFolder) {
            MessageDlgOk(Title, Format(GetLanguageText(1815), {SettingsVersion}), 2);
            if (Settings) {
                const String Home = QDir::cleanPath(HomeFolder());
                const QStringList Command = {ProgramFolder() + QStringLiteral("SETUP.EXE"),
                                             QStringLiteral("/GU:") + Home,
                                             QStringLiteral("/L:?") + ProgramFileName() +
                                                 QStringLiteral("? /N:?") + Home + u'?'};
                // Each item is quoted by itself before the joining, with one blank between items
                // and none in front of the first.
                String Line;
                for (const String& Item : Command)
                    Line += (Line.isEmpty() ? String() : String(u' ')) +
                            QuoteCommandLineItem(Item, true);
                Settings->SetStr(kk_UpdateFile, Line);
            }
        }
        return;
    case ws_ReadOnly:
        MessageDlgOk(Title, Format(GetLanguageText(1829), {HomeFolder()}), 1);
        return;
    case ws_ReRun:
        MessageDlgOk(Title, Format(GetLanguageText(1828), {GetProjectLockInfo(SettingsFile())}), 1);
        return;
    default:
        break;
    }
    if (ws_Result != ws_Ok || HomeDiffers() || !Settings)
        return;
    // A settings file that names no version (a new home folder) is taken as current.
    const String IniVersion = Settings->GetStr(kk_IniVersion);
    if (!IniVersion.trimmed().isEmpty() && IniVersion != SettingsVersion)
        MessageDlgOk(Title, Format(GetLanguageText(2295), {IniVersion, SettingsVersion}), 1);
    // Offers the update a setting names; Yes makes it the command line run at the end.
    const auto Offer = [&](const String& AVersion, TKvnKey AKey, Tws_Result AState) {
        // The same setting is read here as a program name and, after a Yes, written back below as
        // a whole command line.
        const String Program = UpdateProgram(Settings->GetStr(AKey));
        if (Program.isEmpty()) {
            MessageDlgOk(Title, Format(GetLanguageText(2312), {AVersion, AProgramVersion}), 2);
            return;
        }
        // Any answer but 1 leaves both the setting and the state untouched.
        if (AskYesNo(Title,
                     Format(GetLanguageText(2312) + QStringLiteral("&& &&") + GetLanguageText(2313),
                            {AVersion, AProgramVersion}),
                     3, false, 1) != 1)
            return;
        String Line = QuoteCommandLineItem(Program, true);
        // Only a program called SETUP.EXE or setup, in any case, gets the folder and program
        // arguments; another update program is run without any.
        if (GetFileNamePart(2, Program).compare(QLatin1String("SETUP.EXE"), Qt::CaseInsensitive) ==
                0 ||
            GetFileNamePart(2, Program).compare(QLatin1String("setup"), Qt::CaseInsensitive) == 0)
            Line += u' ' +
                    QuoteCommandLineItem(QStringLiteral("/U:") + QDir::cleanPath(ProgramFolder()),
                                         true) +
                    u' ' +
                    QuoteCommandLineItem(QStringLiteral("/L:?") + ProgramFileName() + u'?', true);
        Settings->SetStr(AKey, Line);
        // Without this change of state StartUpdateProgram would take the run for a normal one and
        // start nothing.
        ws_Result = AState;
    };
    const String SystemVersion = Settings->GetStr(kk_SystemVersion);
    const String FileVersion = Settings->GetStr(kk_FileVersion);
    // The system version goes first. When it is newer, the file version is not looked at, even if
    // the offer found no program or was declined.
    if (!SystemVersion.trimmed().isEmpty() &&
        CompareVersionTexts(SystemVersion, AProgramVersion) > 0)
        Offer(SystemVersion, kk_SystemUpdate, ws_SystemUpdate);
    // Compared as version numbers: as plain text "9.0" came after "10.0".
    else if (!FileVersion.trimmed().isEmpty() &&
             CompareVersionTexts(FileVersion, AProgramVersion) > 0)
        Offer(FileVersion, kk_UpdateFile, ws_Update);
}

// Acts on the final state: a normal run gives up its lock, an accepted or required update starts
// its program, and the remaining states do nothing.
void TMainForm::StartUpdateProgram()
{
    if (ws_Result == ws_Ok) {
        RemoveProjectLockFile(SettingsFile());
        return;
    }
    if (ws_Result != ws_SystemUpdate && ws_Result != ws_Update)
        return;
    QFile::remove(HomeFolder() + QStringLiteral("Except.log"));
    const String Line = FUpdateCommand;
    // Only a program of the program folder runs, with its arguments as a list.
    const QStringList Items = SplitCommandLine(Line);
    // The order of the tests matters: Items.first() needs a list that is not empty, and the
    // program is started only after UpdateProgram has accepted it. A result of 0 from StartProgram
    // counts as a failure.
    if (Items.isEmpty() || UpdateProgram(Items.first()).isEmpty() || StartProgram(Line, false) == 0)
        ErrorMessageBox(Format(GetLanguageText(1), {Line}));
}
