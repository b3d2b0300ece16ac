#include "mainwindow/dialogs/WebUpdateNotice.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/WebUpdate.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Text 2433 begins in lower case where it finishes a sentence of the options.
String FirstLetterUpper(String AText)
{
    if (!AText.isEmpty() && AText[0] >= u'a' && AText[0] <= u'z')
        AText[0] = AText[0].toUpper();
    return AText;
}

} // namespace

TWebUpdateNoticeRows WebUpdateNoticeRows(const TmrlWebUpdate& AUpdate)
{
    TWebUpdateNoticeRows R;
    const int Result = AUpdate.CheckResult();
    if (Result < 0) {
        R.VersionFound = R.PatchFound = GetLanguageText(2438);
        return R;
    }
    if (Result == 0) {
        R.VersionFound = R.PatchFound = GetLanguageText(2523);
        return R;
    }
    if (AUpdate.NewReleaseReady()) {
        R.VersionFound = Format(GetLanguageText(2436), {AUpdate.ReleaseVersion()});
        R.VersionHint = Format(GetLanguageText(2428), {AUpdate.ReleaseVersion()});
        R.VersionButton = true;
    } else {
        R.VersionFound = GetLanguageText(2438);
    }
    if (AUpdate.NewPatchReady()) {
        R.PatchFound = Format(GetLanguageText(2436), {AUpdate.PatchVersion()});
        R.PatchHint = Format(GetLanguageText(2427), {AUpdate.PatchVersion()});
        R.PatchButton = true;
    } else {
        R.PatchFound = GetLanguageText(2438);
    }
    return R;
}

bool WebUpdateNoticePatch(TmrlWebUpdate& AUpdate, const TWebUpdateNoticeHost& AHost)
{
    if (AHost.OemType != oem_OwnUpdateNotice) {
        AUpdate.OpenPatchURL();
        return false;
    }
    if (AHost.ProjectInWork && AHost.ProjectInWork()) {
        MessageDlgOk(ProgramTitle(), GetLanguageText(4117), mtInformation);
        return false;
    }
    const String Question =
        Format(GetLanguageText(4115) + QStringLiteral("\r\n\r\n") + GetLanguageText(4116),
               {ProgramTitle()});
    if (AskOkCancel(ProgramTitle(), Question, mtInformation) != 1)
        return false;
    AUpdate.OpenPatchURL();
    if (AHost.Terminate)
        AHost.Terminate();
    return true;
}

void ShowWebUpdateNotice(QWidget* AOwner, TmrlWebUpdate& AUpdate, const TWebUpdateNoticeHost& AHost)
{
    QDialog Form(AOwner);
    Form.setObjectName(QStringLiteral("WebUpdateNotice"));
    Form.setWindowTitle(GetLanguageText(4114));
    auto* Group = new QGroupBox(&Form);
    Group->setObjectName(QStringLiteral("WebUpdateGrp"));
    auto* Grid = new QGridLayout(Group);
    const TWebUpdateNoticeRows Rows = WebUpdateNoticeRows(AUpdate);
    auto AddRow = [&](int ARow, const String& ACheck, const char* AName, const String& AFound,
                      bool AButton, const String& AHint, auto AClick) {
        Grid->addWidget(new QLabel(ACheck, Group), ARow, 0);
        auto* Found = new QLabel(AFound, Group);
        Found->setObjectName(QString::fromLatin1(AName) + QStringLiteral("FoundLbl"));
        Grid->addWidget(Found, ARow, 1);
        auto* Button = new QToolButton(Group);
        Button->setObjectName(QString::fromLatin1(AName) + QStringLiteral("Btn"));
        Button->setText(GetLanguageText(4119));
        Button->setToolTip(AHint);
        Button->setVisible(AButton);
        QObject::connect(Button, &QToolButton::clicked, &Form, AClick);
        Grid->addWidget(Button, ARow, 2);
    };
    AddRow(0, GetLanguageText(2434), "Version", Rows.VersionFound, Rows.VersionButton,
           Rows.VersionHint, [&AUpdate] { AUpdate.OpenReleaseURL(); });
    AddRow(1, FirstLetterUpper(GetLanguageText(2433)), "Patch", Rows.PatchFound, Rows.PatchButton,
           Rows.PatchHint, [&] {
               if (WebUpdateNoticePatch(AUpdate, AHost))
                   Form.accept();
           });
    auto* Line = new QFrame(Group);
    Line->setFrameShape(QFrame::HLine);
    Grid->addWidget(Line, 2, 0, 1, 3);
    Grid->addWidget(new QLabel(GetLanguageText(2421), Group), 3, 0);
    auto* TechInfo = new QToolButton(Group);
    TechInfo->setObjectName(QStringLiteral("TechInfoBtn"));
    TechInfo->setIcon(Form.style()->standardIcon(QStyle::SP_MessageBoxInformation));
    TechInfo->setToolTip(GetLanguageText(2421));
    QObject::connect(TechInfo, &QToolButton::clicked, &Form, [&AHost] {
        if (AHost.ShowTechInfo)
            AHost.ShowTechInfo();
    });
    Grid->addWidget(TechInfo, 3, 2);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, &Form);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, &Form, &QDialog::reject);
    auto* Layout = new QVBoxLayout(&Form);
    Layout->addWidget(Group);
    Layout->addWidget(Buttons);
    Form.exec();
}
