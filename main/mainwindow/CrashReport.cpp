#include "mainwindow/CrashReport.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/Version.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/bars/StatusLine.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QOperatingSystemVersion>
#include <QScreen>
#include <QSysInfo>
#include <QThread>

#include <cstdio>

namespace {

const QString Section = QStringLiteral("FreezeDetection");
constexpr int MinFreezeTimeOut = 10;
// The program's language texts are given to the reporter once.
bool GTextsSet = false;

String Resolve(const std::function<String()>& AValue)
{
    try {
        return AValue();
    } catch (...) {
        return QStringLiteral("(cannot resolve)");
    }
}

String Bool(bool AValue)
{
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

TDocWindow* ActiveDoc(const TMainForm* AForm)
{
    return AForm ? AForm->ActiveTDocWindow() : nullptr;
}

String HomeFile(const char* AName)
{
    return HomeFolder() + QString::fromLatin1(AName);
}

String ReportFileName()
{
    return HomeFolder() + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
           QStringLiteral(".elf");
}

} // namespace

TFreezeSettings SetupFreezeDetection(const String& AFolder)
{
    TFreezeSettings Result;
    const String Folder = AFolder.endsWith(u'/') ? AFolder : AFolder + u'/';
    const String Name = Folder + QStringLiteral("Errorlog.ini");
    if (!QFileInfo::exists(Name))
        return Result;
    Result.Found = true;
    TMemIniFile Ini(Name);
    Result.On = Ini.ReadBool(Section, QStringLiteral("On"), false);
    const QDate Default = QDate::currentDate().addDays(7);
    const QDate Stored = QDate::fromString(
        Ini.ReadString(Section, QStringLiteral("ExpirationDate"), QString()), Qt::ISODate);
    Result.ExpirationDate = Stored.isValid() ? Stored : Default;
    Result.FreezeTimeOut = std::max(
        MinFreezeTimeOut, int(Ini.ReadInteger(Section, QStringLiteral("FreezeTimeOut"), 180)));
    if (QDate::currentDate() > Result.ExpirationDate)
        Result.On = false;
    try {
        Ini.WriteBool(Section, QStringLiteral("On"), Result.On);
        Ini.WriteString(Section, QStringLiteral("ExpirationDate"),
                        Result.ExpirationDate.toString(Qt::ISODate));
        Ini.WriteInteger(Section, QStringLiteral("FreezeTimeOut"), Result.FreezeTimeOut);
        Ini.UpdateFile();
    } catch (const std::exception& E) {
        // The settings still apply for this run.
        std::fprintf(stderr, "Errorlog.ini could not be written: %s\n", E.what());
    }
    if (Result.On) {
        const QFileInfo Frozen(Folder + QStringLiteral("Frozen.elf"));
        if (Frozen.exists() && (Frozen.size() > 10000000 ||
                                Frozen.lastModified().daysTo(QDateTime::currentDateTime()) >= 14))
            QFile::remove(Frozen.filePath());
    }
    return Result;
}

std::map<int, String> CrashDialogTexts()
{
    // The program's language texts never fail to read: a missing one is empty.
    return CrashDialogTextsFrom(
        [](int AText) { return std::optional<String>(GetLanguageText(AText)); }, ProgramTitle());
}

void SetCrashDialogTexts()
{
    SetCrashDialogTextsBySlot(CrashDialogTexts());
    GTextsSet = true;
}

const std::map<int, String>& CurrentCrashDialogTexts()
{
    if (!GTextsSet)
        SetCrashDialogTexts();
    return CrashDialogTextsBySlot();
}

String ProgramStateText(const TMainForm* AMainForm)
{
    QWidget* Active = QApplication::activeWindow();
    const String FormName = Active ? Active->objectName() : String();
    TDocWindow* Doc = ActiveDoc(AMainForm);
    if (!Doc)
        return FormName;
    const TDocPage* Page = Doc->CurPage();
    const TDrawing* Drawing = Doc->Drawing();
    return QStringLiteral("%1 %2 C:%3,M:%4,F:%5,S:%6,L:%7,A:%8,D:%9,P:%10,Page:%11,Project:%12")
        .arg(FormName, CmdCtrl() ? CmdCtrl()->LastCmdCaption() : String())
        .arg(int(Doc->CurCommand()))
        .arg(int(Doc->CommandMode()))
        .arg(int(Doc->LastCommFunc()))
        .arg(int(Doc->SymbolMode()))
        .arg(int(Doc->LineMode()))
        .arg(int(Doc->AreaMode()))
        .arg(Doc->InDesignSymbol() ? 1 : 0)
        .arg(AMainForm->DocWindows().size())
        .arg(Page ? Page->PageNumber() : String(), Drawing ? Drawing->FileName : String());
}

void WriteExceptionLogEntry(const String& AMessage, const TMainForm* AMainForm)
{
    try {
        TMemIniFile Log(HomeFile("Except.log"));
        const String Sec = QStringLiteral("Exception");
        const bool Workstation = HomeFolder() != ProgramFolder();
        auto Once = [&](const String& AKey) {
            if (!Log.ValueExists(Sec, AKey))
                Log.WriteString(Sec, AKey, QStringLiteral("1"));
        };
        Once(QStringLiteral("System,") + ProgramFolder());
        if (Workstation)
            Once(QStringLiteral("Home,") + HomeFolder());
        Once(QStringLiteral("WinPlatForm:%1,Major:%2,Minor:%3,Build:%4,CDS:%5")
                 .arg(2)
                 .arg(QOperatingSystemVersion::current().majorVersion())
                 .arg(QOperatingSystemVersion::current().minorVersion())
                 .arg(QOperatingSystemVersion::current().microVersion())
                 .arg(QSysInfo::kernelVersion()));
        String Key = QString::number(DateTimeToFileDate(Now()));
        // Two entries within the two seconds of one packed time keep both.
        while (Log.ValueExists(Sec, Key))
            Key += u'+';
        Log.WriteString(Sec, Key,
                        QStringLiteral("%1 %2 %3 %4 N:%5")
                            .arg(ProgramVersionText(), AMessage,
                                 QDateTime::currentDateTime().toString(Qt::ISODate),
                                 ProgramStateText(AMainForm))
                            .arg(Workstation ? 1 : 0));
        Log.UpdateFile();
    } catch (const std::exception& E) {
        std::fprintf(stderr, "Except.log could not be written: %s\n", E.what());
    } catch (...) {
        std::fprintf(stderr, "Except.log could not be written\n");
    }
}

QStringList CrashCustomData(const TMainForm* AMainForm, bool AFreeze)
{
    QStringList Lines;
    auto Add = [&Lines](const char* AKey, const std::function<String()>& AValue) {
        const String Value = Resolve(AValue);
        if (!Value.isEmpty())
            Lines << QString::fromLatin1(AKey) + u'=' + Value;
    };
    try {
        Add("MonitorCount", [] { return QString::number(QGuiApplication::screens().size()); });
        Add("SystemDirectory", [] { return ProgramFolder(); });
        Add("HomeDirectory", [] { return HomeFolder(); });
        Add("IsWorkstation", [] { return Bool(HomeFolder() != ProgramFolder()); });
        if (AMainForm) {
            Add("MDIChildCount (projects open)",
                [&] { return QString::number(AMainForm->MdiArea()->subWindowList().size()); });
            Add("InIdle", [&] { return Bool(AMainForm->InIdle()); });
            Add("Saving", [&] { return Bool(AMainForm->Saving()); });
            Add("Loading", [&] { return Bool(AMainForm->Loading()); });
            Add("Modules opened in this Automation-session",
                [] { return QStringLiteral("None..."); });
            Add("Last OS Go-to-sleep time", [] { return QStringLiteral("No sleep detected..."); });
            Add("Last OS Wake time", [] { return QStringLiteral("No wake-up detected"); });
            Add("LastActions", [&] { return AMainForm->LastActionsString(); });
        }
        if (TDefsObject* Settings = Defs()) {
            Add("Defs.ShowObjects(under cursor)", [&] { return Bool(Settings->ShowObjects()); });
        }
        if (AMainForm)
            Add("MainForm.AutoChangeCommand",
                [&] { return Bool(AMainForm->Action("ActFunctionsAutoChangeCmd")->isChecked()); });
        if (CmdCtrl())
            Add("CmdCtrl.LastCmdCaption", [] { return CmdCtrl()->LastCmdCaption(); });
        if (TDocWindow* Doc = ActiveDoc(AMainForm); Doc && !AFreeze) {
            const String Drawing = Resolve(
                [&] { return Doc->Drawing()->FileName + u'|' + Bool(Doc->Drawing()->Saved()); });
            if (Drawing.contains(u'|')) {
                Lines << QStringLiteral("ActiveDocument.Drawing.Filename=") +
                             Drawing.section(u'|', 0, 0);
                Lines << QStringLiteral("ActiveDocument.Drawing.Saved=") + Drawing.section(u'|', 1);
            } else {
                Lines << QStringLiteral("ActiveDocument.Drawing=") + Drawing;
            }
            auto Point = [](const T3DLongPoint& P) {
                return QStringLiteral("(X=%1, Y=%2, Z=%3)")
                    .arg(P.X / 1000.0)
                    .arg(P.Y / 1000.0)
                    .arg(P.Z / 1000.0);
            };
            Add("ActiveDocument.Closing", [&] { return Bool(Doc->Closing()); });
            Add("ActiveDocument.Last3DMousePos", [&] { return Point(Doc->Last3DMousePos()); });
            Add("ActiveDocument.LastPointed", [&] { return Point(Doc->LastPointed()); });
            Add("ActiveDocument.CurrentCommand",
                [&] { return QString::number(Doc->CurCommand()); });
            Add("ActiveDocument.LineMode", [&] { return QString::number(Doc->LineMode()); });
            Add("ActiveDocument.AreaMode", [&] { return QString::number(Doc->AreaMode()); });
            Add("ActiveDocument.InDesignSymbol", [&] { return Bool(Doc->InDesignSymbol()); });
            Add("ActiveDocument.Pages.Count",
                [&] { return QString::number(Doc->Drawing()->Pages()->Count()); });
            Add("ActiveDocument.CurPage.PageNumber(Index)", [&] {
                const TDocPage* Page = Doc->CurPage();
                if (!Page)
                    return QStringLiteral("CurPage=NIL");
                return Page->PageNumber() + u'(' +
                       QString::number(
                           Doc->Drawing()->Pages()->IndexOf(const_cast<TDocPage*>(Page))) +
                       u')';
            });
        }
        if (AFreeze)
            Add("CurrentEurekaLogOptions.FreezeTimeout",
                [] { return QString::number(SetupFreezeDetection(HomeFolder()).FreezeTimeOut); });
    } catch (const std::exception& E) {
        Lines << QStringLiteral("ERROR_GENERATING_CUSTOM_LOG=") + QString::fromUtf8(E.what());
    }
    return Lines;
}

bool ReportUnhandledException(const String& AMessage)
{
    if (CrashReported())
        return false;
    TMainForm* Form = TheMainForm();
    if (Form && !AMessage.isEmpty())
        WriteExceptionLogEntry(QStringLiteral("(EL)") + AMessage, Form);
    SetProgramErrorState(true);
    // The status bar turns red through the main thread's queue.
    if (Form && Form->StatusLine())
        Form->StatusLine()->ActivateRedErrorBar();
    QStringList Report;
    Report << QStringLiteral("Message=") + AMessage;
    Report << CrashCustomData(Form, false);
    // The dialog's texts are the program's before the reporter shows them.
    (void)CurrentCrashDialogTexts();
    return PresentCrashReport(AMessage, Report.join(u'\n'), ReportFileName());
}

void UpdateCrashStateBlock(const TMainForm* AMainForm)
{
    QStringList Lines;
    Lines << QStringLiteral("State=") + Resolve([&] { return ProgramStateText(AMainForm); });
    Lines << CrashCustomData(AMainForm, false);
    SetCrashStateBlock(Lines.join(u'\n').toUtf8());
}

String ShutdownFailureText(int AStep)
{
    const String Area = AStep < 100   ? QStringLiteral("Program Window")
                        : AStep < 200 ? QStringLiteral("Document Window")
                        : AStep < 300 ? QStringLiteral("Project Data")
                                      : QStringLiteral("Unknown");
    return GetLanguageText(745) + QStringLiteral(": %1 (%2)").arg(AStep).arg(Area);
}
