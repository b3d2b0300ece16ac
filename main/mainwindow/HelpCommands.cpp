// The Help menu: manuals and the news file of the program folder in the user's language, the
// home pages and links of the settings, the remote assistance and the About box.

#include "foundation/CodePage.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/UiHelpers.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ToolsMenu.h"
#include "mainwindow/dialogs/AboutBox.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QFileInfo>

#include <malloc.h>

namespace {

// The main manual and the news file of the program type.
String MainManualBase()
{
    return ProgramType() == 0 ? QStringLiteral("MANUAL_") : String();
}

String NewsBase()
{
    return ProgramType() == 0 ? QStringLiteral("NEWS_") : String();
}

bool Exists(const String& AFile)
{
    return !AFile.isEmpty() && QFileInfo(AFile).isFile();
}

} // namespace

String LanguageManualName(const String& ABase)
{
    if (ABase.isEmpty())
        return {};
    const String Own = ProgramFolder() + ABase + GetLanguageCode() + QStringLiteral(".pdf");
    if (QFileInfo(Own).isFile())
        return Own;
    String Code = LanguageCodeFromId(Word(Defs() ? Defs()->GetInt(kk_LanguageCode) : 1033));
    if (Code.isEmpty())
        Code = QStringLiteral("uk");
    return ProgramFolder() + ABase + Code.toLower() + QStringLiteral(".pdf");
}

String ToolManualFileName()
{
    return LanguageManualName(QStringLiteral("TOMAN_"));
}

String ConnPlanManualFileName()
{
    return LanguageManualName(QStringLiteral("CONNMAN_"));
}

String ProGenManualFileName()
{
    return LanguageManualName(QStringLiteral("PROMAN_"));
}

String MainManualFileName()
{
    return LanguageManualName(MainManualBase());
}

String MainHelpFileName()
{
    // Without a manual of the language the program's own help page serves Help > Contents.
    const String Manual = MainManualFileName();
    if (Exists(Manual))
        return Manual;
    const String Page = ProgramFolder() + QStringLiteral("Help/index.html");
    return Exists(Page) ? Page : Manual;
}

String NewsFileName()
{
    return LanguageManualName(NewsBase());
}

void TMainForm::UpdateHelpActions()
{
    Action("ActHelpIndex")->setEnabled(Exists(MainHelpFileName()));
    Action("ActHelpNews")->setVisible(Exists(NewsFileName()));
    Action("ActToolHelp")->setVisible(Exists(ToolManualFileName()));
    Action("ActConnPlanHelp")->setVisible(Exists(ConnPlanManualFileName()));
    Action("ActProGenHelp")->setVisible(Exists(ProGenManualFileName()));
    // There is no system help on using help here.
    Action("ActHelpUsingHelp")->setVisible(false);
}

void TMainForm::AskForAdobeDownload()
{
    String Caption = GetLanguageText(233);
    Caption.remove(u'&');
    if (AskYesNo(Caption, GetLanguageText(2385), 3, false, 1) != 1)
        return;
    const String Page =
        Defs() ? Defs()->ReadValue(QStringLiteral("WebServices"), QStringLiteral("PdfReaderUrl"),
                                   QStringLiteral("https://pdfreaders.org/"))
               : QStringLiteral("https://pdfreaders.org/");
    ShellOpen(Page);
}

bool TMainForm::RunHelpCommand(QAction* AAction)
{
    const String Name = AAction->objectName();
    const auto Manual = [this](const String& AFile) {
        if (ShellOpen(AFile))
            return;
        if (AFile.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            AskForAdobeDownload();
        else
            MessageDlgOk(ProgramTitle(), Format(GetLanguageText(1), {AFile}), mtWarning);
    };
    const auto Page = [](TKvnKey AKey) {
        if (Defs() && !Defs()->GetStr(AKey).trimmed().isEmpty())
            ShellOpen(Defs()->GetStr(AKey).trimmed());
    };
    if (Name == u"ActHelpIndex" || Name == u"ActHelpTopicHelp")
        Manual(MainHelpFileName());
    else if (Name == u"ActHelpNews")
        Manual(NewsFileName());
    else if (Name == u"ActToolHelp")
        Manual(ToolManualFileName());
    else if (Name == u"ActConnPlanHelp")
        Manual(ConnPlanManualFileName());
    else if (Name == u"ActProGenHelp")
        Manual(ProGenManualFileName());
    else if (Name == u"ActHelpUsingHelp")
        ; // hidden: no such help here
    else if (Name == u"ActMrlHomePage")
        Page(kk_MrlHomePage);
    else if (Name == u"ActDistributorHomePage")
        Page(kk_Distributor);
    else if (Name == u"ActHelpInternetLink1")
        Page(kk_InterNetLink1);
    else if (Name == u"ActHelpInternetLink2")
        Page(kk_InterNetLink2);
    else if (Name == u"ActHelpInternetLink3")
        Page(kk_InterNetLink3);
    else if (Name == u"ActHelpRemoteAssistance") {
        const String Client = Defs() ? Defs()->GetStr(kk_RemoteAssistanceClient) : String();
        if (!Client.trimmed().isEmpty() && QFileInfo(Client).isFile())
            StartProgram(QuoteCommandLineProgram(Client), false);
        else
            Page(kk_RemoteAssistanceClientUrl);
    } else if (Name == u"ActHelpAbout")
        HelpAboutClick();
    else
        return false;
    return true;
}

void TMainForm::HelpAboutClick()
{
    if (IsCtrlDown()) {
        GetAllocatedHeap();
        return;
    }
    TAboutBox Box(MainAboutBoxContent(), this);
    Box.exec();
}

void TMainForm::GetAllocatedHeap()
{
    const auto Used = qint64(mallinfo2().uordblks);
    const String Text = QStringLiteral("Used heap:%1&&Last used:%2&&Difference:%3")
                            .arg(Used)
                            .arg(FUsedHeapSave)
                            .arg(Used - FUsedHeapSave);
    if (AskYesNo(ProgramTitle(), Text, 3, false, 1) == 1)
        FUsedHeapSave = Used;
}
