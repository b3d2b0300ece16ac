/*
 * Builds the system page, loads it from the settings and writes it back on OK. Create makes the
 * widgets and their connections, LoadResourceStrings gives them texts, Init fills them, and Ok
 * stores them in the os_System step. Two things do not wait for OK: a confirmed change of language
 * and the search for updates. That search starts in UpdateCheckBtnClick and ends in
 * WebUpdateCheckCompleted, by timeout in UpdateTimerTimer, or when the page is left; the caption
 * of the update group shows its progress meanwhile.
 */
#include "options/SystemPage.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Version.h"
#include "foundation/gui/UiHelpers.h"
#include "options/FileAssociationDialog.h"
#include "options/OptionsHost.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Must equal the index under which RegisterOptions registers this page; otherwise the first timer
// tick would take the page for one that has been left and stop waiting.
constexpr int SystemPageIndex = 7;

// Null stands for no host, no updater or an updater without a backend, so callers need a single
// test. It is asked for again at each use instead of being kept.
TmrlWebUpdate* HostWebUpdate()
{
    IOptionsHost* Host = OptionsHost();
    TmrlWebUpdate* Web = Host ? Host->WebUpdate() : nullptr;
    return Web && Web->HasBackend() ? Web : nullptr;
}

template <class T> T* Named(QWidget* AParent, const char* AName)
{
    auto* W = new T(AParent);
    W->setObjectName(QString::fromLatin1(AName));
    return W;
}

} // namespace

QWidget* TSystemPage::Create(TOptionsDialog& ADialog)
{
    // Kept because the timer and button handlers get no dialog passed to them.
    FDialog = &ADialog;
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("SystemPage"));
    auto* Layout = new QVBoxLayout(Sheet);
    auto* Identity = new QFormLayout;
    UserName = Named<QLineEdit>(Sheet, "UserName");
    CompanyName = Named<QLineEdit>(Sheet, "CompanyName");
    // The labels are kept because their texts come later, in LoadResourceStrings. The third
    // belongs to the language row further down.
    FLabels[0] = new QLabel(Sheet);
    FLabels[1] = new QLabel(Sheet);
    FLabels[2] = new QLabel(Sheet);
    Identity->addRow(FLabels[0], UserName);
    Identity->addRow(FLabels[1], CompanyName);
    Layout->addLayout(Identity);
    AutosaveGroup = Named<QGroupBox>(Sheet, "AutosaveGroup");
    auto* Auto = new QHBoxLayout(AutosaveGroup);
    AutoSaveOn = Named<QCheckBox>(AutosaveGroup, "AutoSaveOn");
    AutoSaveOnInterval = Named<QSpinBox>(AutosaveGroup, "AutoSaveOnInterval");
    // The spin box forces values into this range. A stored interval of 0 is shown as 1, and Ok
    // then finds 0 and 1 different and stores 1.
    AutoSaveOnInterval->setRange(1, 60);
    Auto->addWidget(AutoSaveOn);
    Auto->addWidget(AutoSaveOnInterval);
    Auto->addStretch(1);
    Layout->addWidget(AutosaveGroup);
    SaveProjectFilesCompressed = Named<QCheckBox>(Sheet, "SaveProjectFilesCompressed");
    AutoLoadProject = Named<QCheckBox>(Sheet, "AutoLoadProject");
    AutoNewProject = Named<QCheckBox>(Sheet, "AutoNewProject");
    UpdatelinksChk = Named<QCheckBox>(Sheet, "UpdatelinksChk");
    for (QWidget* W : std::initializer_list<QWidget*>{SaveProjectFilesCompressed, AutoLoadProject,
                                                      AutoNewProject, UpdatelinksChk})
        Layout->addWidget(W);
    auto* Language = new QFormLayout;
    LanguageBox = Named<QComboBox>(Sheet, "LanguageBox");
    Language->addRow(FLabels[2], LanguageBox);
    Layout->addLayout(Language);
    FileAssociationBtn = Named<QPushButton>(Sheet, "FileAssociationBtn");
    Layout->addWidget(FileAssociationBtn, 0, Qt::AlignLeft);
    // The sheet is the context object, so the connection ends with it. The handlers capture this
    // page, which therefore has to live at least as long as the sheet.
    QObject::connect(FileAssociationBtn, &QPushButton::clicked, Sheet,
                     [this] { ShowFileAssociationDialog(FDialog); });

    WebUpdateGrp = Named<QGroupBox>(Sheet, "WebUpdateGrp");
    auto* Web = new QGridLayout(WebUpdateGrp);
    PatchChk = Named<QCheckBox>(WebUpdateGrp, "PatchChk");
    VersionChk = Named<QCheckBox>(WebUpdateGrp, "VersionChk");
    TechInfoChk = Named<QCheckBox>(WebUpdateGrp, "TechInfoChk");
    UpdateCheckBtn = Named<QPushButton>(WebUpdateGrp, "UpdateCheckBtn");
    VersionFoundLbl = Named<QLabel>(WebUpdateGrp, "VersionFoundLbl");
    PatchFoundLbl = Named<QLabel>(WebUpdateGrp, "PatchFoundLbl");
    VersionToolBtn = Named<QToolButton>(WebUpdateGrp, "VersionToolBtn");
    PatchToolBtn = Named<QToolButton>(WebUpdateGrp, "PatchToolBtn");
    TechInfoToolBtn = Named<QToolButton>(WebUpdateGrp, "TechInfoToolBtn");
    for (QToolButton* B : {VersionToolBtn, PatchToolBtn, TechInfoToolBtn})
        B->setText(QStringLiteral("..."));
    Web->addWidget(PatchChk, 0, 0);
    Web->addWidget(PatchFoundLbl, 0, 1);
    Web->addWidget(PatchToolBtn, 0, 2);
    Web->addWidget(VersionChk, 1, 0);
    Web->addWidget(VersionFoundLbl, 1, 1);
    Web->addWidget(VersionToolBtn, 1, 2);
    Web->addWidget(TechInfoChk, 2, 0);
    Web->addWidget(TechInfoToolBtn, 2, 2);
    Web->addWidget(UpdateCheckBtn, 3, 0);
    Layout->addWidget(WebUpdateGrp);
    Layout->addStretch(1);
    UpdateTimer = new QTimer(Sheet);
    UpdateTimer->setInterval(2000);

    // Sent only for a choice by the user, so filling the box in Init does not bring up the
    // question about the language.
    QObject::connect(LanguageBox, &QComboBox::activated, Sheet, [this] { LanguageBoxChange(); });
    QObject::connect(UpdateCheckBtn, &QPushButton::clicked, Sheet, [this] {
        const auto Mods = QGuiApplication::keyboardModifiers();
        UpdateCheckBtnClick(Mods.testFlag(Qt::ControlModifier) && Mods.testFlag(Qt::ShiftModifier));
    });
    QObject::connect(UpdateTimer, &QTimer::timeout, Sheet, [this] { UpdateTimerTimer(); });
    QObject::connect(TechInfoChk, &QCheckBox::toggled, Sheet,
                     [this](bool AOn) { TechInfoToolBtn->setVisible(AOn); });
    QObject::connect(VersionToolBtn, &QToolButton::clicked, Sheet, [] {
        if (TmrlWebUpdate* W = HostWebUpdate())
            W->OpenReleaseURL();
    });
    QObject::connect(PatchToolBtn, &QToolButton::clicked, Sheet, [] {
        if (TmrlWebUpdate* W = HostWebUpdate())
            W->OpenPatchURL();
    });
    QObject::connect(TechInfoToolBtn, &QToolButton::clicked, Sheet, [] {
        if (IOptionsHost* Host = OptionsHost())
            Host->DoShowTechInfo();
    });
    return Sheet;
}

void TSystemPage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    // The cast holds because Create stores nothing but QLabel objects in this array.
    static_cast<QLabel*>(FLabels[0])->setText(GetLanguageText(591));
    static_cast<QLabel*>(FLabels[1])->setText(GetLanguageText(783));
    static_cast<QLabel*>(FLabels[2])->setText(GetLanguageText(1387));
    AutosaveGroup->setTitle(GetLanguageText(777));
    AutoSaveOn->setText(GetLanguageText(779));
    AutoSaveOnInterval->setSuffix(u' ' + GetLanguageText(778));
    SaveProjectFilesCompressed->setText(GetLanguageText(780));
    AutoLoadProject->setText(GetLanguageText(1399));
    AutoNewProject->setText(GetLanguageText(2803));
    UpdatelinksChk->setText(GetLanguageText(2636));
    FileAssociationBtn->setText(GetLanguageText(1839) + QStringLiteral("..."));
    ResetGroupCaption();
    PatchChk->setText(QStringLiteral("17.XX ") + GetLanguageText(2433));
    VersionChk->setText(GetLanguageText(2434));
    TechInfoChk->setText(GetLanguageText(2421));
    UpdateCheckBtn->setText(GetLanguageText(2435));
    TechInfoToolBtn->setToolTip(GetLanguageText(2426));
}

// Puts the normal caption back after a check has used it for its progress marks; every way in
// which the waiting ends comes through here.
void TSystemPage::ResetGroupCaption()
{
    WebUpdateGrp->setTitle(GetLanguageText(2432));
}

// Needs the widgets from Create and an existing settings object, since Defs() is dereferenced
// without a test.
void TSystemPage::Init(TOptionsDialog& ADialog)
{
    TDefsObject& S = *Defs();
    UserName->setText(S.UserName());
    CompanyName->setText(S.CompanyName());
    UserName->setEnabled(!S.Locked(kk_UserName));
    CompanyName->setEnabled(!S.Locked(kk_CompanyName));
    LoadKeyCheck(AutoSaveOn, kk_AutoSave);
    AutoSaveOnInterval->setValue(int(S.GetInt(kk_AutoSaveInterval)));
    AutoSaveOnInterval->setEnabled(!S.Locked(kk_AutoSaveInterval));
    LoadKeyCheck(SaveProjectFilesCompressed, kk_CompressProjectFiles);
    LoadKeyCheck(AutoLoadProject, kk_AutoLoadProject);
    LoadKeyCheck(AutoNewProject, kk_AutoNewProject);
    LoadKeyCheck(UpdatelinksChk, kk_AutoUpdatelinks);
    LoadKeyCheck(PatchChk, kk_PatchUpdate);
    LoadKeyCheck(VersionChk, kk_VersionUpdate);
    LoadKeyCheck(TechInfoChk, kk_TechInfoOn);
    // Set directly because toggled is not sent when loading leaves the check mark as it was.
    TechInfoToolBtn->setVisible(TechInfoChk->isChecked());
    FillLanguageComboBox(LanguageBox);
    // Outside symbol design only.
    const bool Active = !ADialog.DesignSymbol();
    // Combined with the present state so that this step can only disable: an interval box locked
    // by its setting stays disabled outside symbol design too.
    for (QWidget* W :
         std::initializer_list<QWidget*>{AutoSaveOn, AutoSaveOnInterval, SaveProjectFilesCompressed,
                                         AutoLoadProject, AutoNewProject, UpdatelinksChk})
        W->setEnabled(Active && W->isEnabled());
    WebUpdateGrp->setVisible(Active && HostWebUpdate() != nullptr);
    SetUpdateControls();
}

// A result is shown only if the updater reports one and its check box is ticked. The test for Web
// comes first in both conditions, so the version is never asked of a null updater.
void TSystemPage::SetUpdateControls()
{
    TmrlWebUpdate* Web = HostWebUpdate();
    const bool Release = Web && Web->NewReleaseReady() && VersionChk->isChecked();
    VersionFoundLbl->setText(Release ? Format(GetLanguageText(2436), {Web->ReleaseVersion()})
                                     : GetLanguageText(2438));
    if (Release)
        VersionToolBtn->setToolTip(Format(GetLanguageText(2428), {Web->ReleaseVersion()}));
    VersionToolBtn->setVisible(Release);
    const bool Patch = Web && Web->NewPatchReady() && PatchChk->isChecked();
    PatchFoundLbl->setText(Patch ? Format(GetLanguageText(2436), {Web->PatchVersion()})
                                 : GetLanguageText(2438));
    if (Patch)
        PatchToolBtn->setToolTip(Format(GetLanguageText(2427), {Web->PatchVersion()}));
    PatchToolBtn->setVisible(Patch);
}

void TSystemPage::LanguageBoxChange()
{
    // The comparison is case-sensitive, hence the upper-case form of the current code. An empty
    // choice or the current language ends here without a question.
    const String Current = GetLanguageCode().toUpper();
    const String Chosen = LanguageBox->currentText();
    if (Chosen.isEmpty() || Chosen == Current)
        return;
    if (AskOkCancel(String(), Format(GetLanguageText(1388), {Current, Chosen}), mtConfirmation) !=
        1) {
        // After a refusal the box returns to the current language. Setting the index in code does
        // not send activated, so the question is not asked again.
        const int At = LanguageBox->findText(Current);
        if (At >= 0)
            LanguageBox->setCurrentIndex(At);
        return;
    }
    // The code is written before the host is told, because ChangeLanguage is not given the new
    // language.
    WriteLanguageCode(HomeFolder(), Chosen);
    if (IOptionsHost* Host = OptionsHost())
        Host->ChangeLanguage();
}

void TSystemPage::UpdateCheckBtnClick(bool ACtrlShift)
{
    TmrlWebUpdate* Web = HostWebUpdate();
    if (!Web)
        return;
    // No proxy settings of our own: the updater uses the system's.
    if (ACtrlShift)
        return;
    // The tick count is cleared for each check, or a second one would inherit the ticks of the
    // first and time out early.
    UpdateTimer->setProperty("Tag", 0);
    WebUpdateGrp->setTitle(QStringLiteral(">"));
    TDefsObject& S = *Defs();
    Web->SetOutputPath(HomeFolder());
    Web->SetLangCode(String::number(S.GetInt(kk_LanguageCode)));
    Web->SetVersion(ProgramVersionText());
    Web->SetProgId(S.GetStr(kk_WebUpdateProgId));
    // The result comes back to this page object, so it has to be set before WebCheck.
    Web->SetOnCheckCompleted(TWupCheckResultEvent(this, &TSystemPage::WebUpdateCheckCompleted));
    Web->SetTag(2);
    // Started before WebCheck, so that a result arriving during that call finds the timer running
    // and can stop it.
    UpdateTimer->start();
    TWupChecks Checks;
    Checks.Include(wup_update);
    Web->WebCheck(Checks, true);
}

void TSystemPage::UpdateTimerTimer()
{
    // Closing the dialog or turning to another page ends the waiting without a message. This stops
    // only the timer; the updater is not told.
    if (!FDialog->isVisible() || FDialog->ActivePage() != SystemPageIndex) {
        UpdateTimer->stop();
        ResetGroupCaption();
        return;
    }
    WebUpdateGrp->setTitle(WebUpdateGrp->title() + u'>');
    const int Tag = UpdateTimer->property("Tag").toInt();
    // The first tick finds 0 and the 29th finds 28, raising it to 29. The 30th gets past this
    // test, so at 2 seconds a tick the wait ends after about 60 seconds.
    if (Tag < 29) {
        UpdateTimer->setProperty("Tag", Tag + 1);
        return;
    }
    // Stopped before the message appears, since ticks would otherwise go on while it is open.
    UpdateTimer->stop();
    ResetGroupCaption();
    ErrorMessageBox(GetLanguageText(2437));
}

void TSystemPage::WebUpdateCheckCompleted(TObject* ASender, TWupChecks AChecks)
{
    // The waiting ends whatever the result, so this comes before the tests that may return.
    UpdateTimer->stop();
    ResetGroupCaption();
    TmrlWebUpdate* Web = HostWebUpdate();
    if (!Web || !AChecks.Contains(wup_update))
        return;
    Web->SetTag(-2);
    // Earlier findings are taken away first, so they do not stand behind the message as if they
    // were new.
    VersionFoundLbl->clear();
    PatchFoundLbl->clear();
    VersionToolBtn->hide();
    PatchToolBtn->hide();
    // A result of 0 or less counts as a failed check. Finding nothing new is told as information,
    // while a find has no message and appears only through SetUpdateControls.
    if (Web->CheckResult() <= 0)
        ErrorMessageBox(GetLanguageText(2437));
    else if (!Web->NewReleaseReady() && !Web->NewPatchReady())
        MessageDlgOk(String(), GetLanguageText(2438), mtInformation);
    SetUpdateControls();
}

void TSystemPage::Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog)
{
    // The dialog runs OK in steps, and this page stores its values in one of them only.
    if (AStep != os_System)
        return;
    TDefsObject& S = *Defs();
    // Names and interval are written only when they differ from the stored values.
    if (UserName->text() != S.UserName())
        S.SetUserName(UserName->text());
    if (CompanyName->text() != S.CompanyName())
        S.SetCompanyName(CompanyName->text());
    StoreKeyCheck(SaveProjectFilesCompressed, kk_CompressProjectFiles);
    if (S.GetInt(kk_AutoSaveInterval) != AutoSaveOnInterval->value())
        S.SetInt(kk_AutoSaveInterval, AutoSaveOnInterval->value());
    StoreKeyCheck(AutoSaveOn, kk_AutoSave);
    // Written at every OK without comparison; no control on this page shows this value.
    S.SetInt(kk_UndoLevel, 50);
    StoreKeyCheck(UpdatelinksChk, kk_AutoUpdatelinks);
    StoreKeyCheck(AutoLoadProject, kk_AutoLoadProject);
    StoreKeyCheck(AutoNewProject, kk_AutoNewProject);
    if (WebUpdateGrp->isVisibleTo(FDialog)) {
        StoreKeyCheck(PatchChk, kk_PatchUpdate);
        StoreKeyCheck(VersionChk, kk_VersionUpdate);
        StoreKeyCheck(TechInfoChk, kk_TechInfoOn);
    }
}

// Ends a wait still running when the dialog closes, so the caption is normal at the next opening.
void TSystemPage::Closed(TOptionsDialog& ADialog)
{
    UpdateTimer->stop();
    ResetGroupCaption();
}
