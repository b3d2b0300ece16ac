/*
 * Asks the user about single-byte files: a warning before conversion, a choice of code page, and a
 * form for the stored settings. RegisterCodePageQuestions hands the warning and the choice to the
 * file reader as callbacks. The warning only reports its answers, while the choice and the
 * settings form write to the shared object that Defs returns, mostly through Store, which compares
 * the current value first. The combo boxes carry code page numbers as item data, and -1 stands for
 * no choice.
 */
#include "datadialogs/CodePageDialogs.h"

#include "files/IoUserInterface.h"
#include "foundation/CodePage.h"
#include "foundation/CodePageNames.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

String DisplayName(int ACodePage)
{
    return CodePageName(ACodePage, GetLanguageText(2849));
}

Word ButtonText(TCheckBoxButton AButton)
{
    switch (AButton) {
    case TCheckBoxButton::Ok:
        return 119;
    case TCheckBoxButton::Cancel:
        return 56;
    case TCheckBoxButton::Retry:
        return 2868;
    case TCheckBoxButton::Help:
        break;
    }
    return 79;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> AButtons)
{
    // The row has no parent yet; the caller's addLayout takes it over. The leading stretch pushes
    // the buttons to the far end.
    auto* Row = new QHBoxLayout;
    Row->addStretch();
    for (QPushButton* B : AButtons)
        Row->addWidget(B);
    return Row;
}

// Sets a setting only when it differs, so an untouched value is not written.
template <class TGet, class TSet, class TValue> void Store(TGet AGet, TSet ASet, TValue AValue)
{
    // The getter's result and AValue must be comparable, which is why callers cast WindowsCodepage
    // to int.
    if (AGet() != AValue)
        ASet(AValue);
}

} // namespace

TCheckBoxButton ShowMessageWithCheckBox(const String& ACaption, const String& AMessage,
                                        const String& ACheckBoxCaption,
                                        const std::function<void()>& AHelp, bool& AChecked,
                                        const std::vector<TCheckBoxButton>& AButtons, Byte ADlgType)
{
    String Message = AMessage;
    Message.remove(QStringLiteral("&<"));
    std::array<String, 4> Captions;
    // There are four caption slots; unused ones stay empty, and buttons past the fourth are not
    // offered because Count is capped as well.
    for (size_t i = 0; i < AButtons.size() && i < Captions.size(); ++i)
        Captions[i] = GetLanguageText(ButtonText(AButtons[i]));
    const Word Count = Word(std::min<size_t>(AButtons.size(), 4));
    // Only Help goes round again; AChecked enters each round as the last one left it.
    for (;;) {
        const Word Answer = MessageDialogEx(
            ACaption, Message, ADlgType, Count, 1, Captions[0], Captions[1], Captions[2],
            Captions[3], true, !ACheckBoxCaption.isEmpty(), ACheckBoxCaption, AChecked);
        // Answers count from 1. With Ok, Cancel, Retry and Help, an answer of 3 reads index 2,
        // Retry; 0 or 5 lies outside 1 to 4 and becomes Cancel, which also keeps the index below
        // in range.
        if (Answer < 1 || Answer > Count)
            return TCheckBoxButton::Cancel;
        const TCheckBoxButton Chosen = AButtons[size_t(Answer - 1)];
        if (Chosen != TCheckBoxButton::Help)
            return Chosen;
        if (AHelp)
            AHelp();
    }
}

void ShowCodepageHelp()
{
    QStringList Parts;
    for (Word No = 2798; No <= 2802; ++No)
        Parts << GetLanguageText(No);
    // The five texts 2798 to 2802 are joined first and formatted as one, so a placeholder in one
    // of them takes the program title.
    String Text = Format(Parts.join(QStringLiteral("&&&&")), {ProgramTitle()});
    MessageDlgOk(ProgramTitle(), Text, mtInformation);
}

bool ShowCodepageConversionWarning(int ACodePage, bool& AChooseOther, bool& ADontShowAgain)
{
    const String Message =
        Format(GetLanguageText(2850) + QStringLiteral("&&") + GetLanguageText(2851),
               {DisplayName(ACodePage)});
    bool Checked = false;
    const TCheckBoxButton Answer = ShowMessageWithCheckBox(
        ProgramTitle(), Message, GetLanguageText(2471), &ShowCodepageHelp, Checked,
        {TCheckBoxButton::Ok, TCheckBoxButton::Cancel, TCheckBoxButton::Retry,
         TCheckBoxButton::Help},
        mtWarning);
    // Cancel returns before the outputs are written, so a caller can rely on AChooseOther and
    // ADontShowAgain only after true. The tick is handed back and not stored here.
    if (Answer == TCheckBoxButton::Cancel)
        return false;
    AChooseOther = Answer == TCheckBoxButton::Retry;
    ADontShowAgain = Checked;
    // The notice about the tick is left out when the user goes on to choose another code page.
    if (!AChooseOther && Checked)
        MessageDlgOk(ProgramTitle(), GetLanguageText(2853), mtInformation);
    return true;
}

void FillCodePageList(QComboBox* ABox)
{
    for (int CodePage : AnsiCodePages)
        ABox->addItem(DisplayName(CodePage), CodePage);
}

// --- code page of a file -------------------------------------------------------------------------

TFormSelectCodepage::TFormSelectCodepage(QWidget* AOwner, const String& ACharSet, bool AHideCharSet,
                                         bool AWithRemember)
    : TMrlDialog(AOwner), FCharSet(ACharSet)
{
    setObjectName(QStringLiteral("FormSelectCodepage"));
    SetCaptionText(2854);
    String Intro = GetLanguageText(2796);
    // The order matters: pairs become line breaks first, then leftover single ampersands go.
    // Removing the single ones first would take the pairs too.
    Intro.replace(QStringLiteral("&&"), QStringLiteral("\n"));
    Intro.remove(u'&');
    LabelIntro = new QLabel(Intro, this);
    LabelIntro->setWordWrap(true);
    String KvnCaption = GetLanguageText(2794) + QStringLiteral(": ") + ACharSet.toUpper() +
                        QStringLiteral(" ~ ") + DisplayName(CharSetCodePage(ACharSet));
    if (!AHideCharSet)
        KvnCaption += QStringLiteral(" (") + GetLanguageText(2869) + u')';
    RadioBtnKVNCharset = new QRadioButton(KvnCaption, this);
    RadioBtnSelectCodepage = new QRadioButton(GetLanguageText(2795), this);
    CmbCodepage = new QComboBox(this);
    FillCodePageList(CmbCodepage);
    ChkRemember = new QCheckBox(GetLanguageText(2797), this);
    ChkRemember->setVisible(AWithRemember);
    BtnOk = new QPushButton(GetLanguageText(119), this);
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(GetLanguageText(56), this);
    BtnHelp = new QPushButton(GetLanguageText(79), this);

    auto* Column = new QVBoxLayout(this);
    Column->addWidget(LabelIntro);
    Column->addWidget(RadioBtnKVNCharset);
    Column->addWidget(RadioBtnSelectCodepage);
    Column->addWidget(CmbCodepage);
    Column->addWidget(ChkRemember);
    Column->addLayout(ButtonRow({BtnOk, BtnCancel, BtnHelp}));
    setMinimumWidth(420);

    // With the character set option hidden, the list option has to be checked here, since its
    // state decides whether the combo box is enabled.
    if (AHideCharSet) {
        RadioBtnKVNCharset->hide();
        RadioBtnSelectCodepage->setChecked(true);
    } else {
        RadioBtnKVNCharset->setChecked(true);
    }
    // Set once by hand, because the checks above happen before the toggled signal is connected.
    CmbCodepage->setEnabled(RadioBtnSelectCodepage->isChecked());
    connect(RadioBtnSelectCodepage, &QRadioButton::toggled, CmbCodepage, &QWidget::setEnabled);
    // The list option without an item chosen cannot be confirmed.
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        if (ChosenCodePage() != -1)
            accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, &ShowCodepageHelp);
}

int TFormSelectCodepage::ChosenCodePage() const
{
    if (RadioBtnKVNCharset->isChecked())
        return CharSetCodePage(FCharSet);
    // Without the index test an empty selection would become 0 through toInt; -1 keeps it apart
    // from a number in the list.
    return CmbCodepage->currentIndex() >= 0 ? CmbCodepage->currentData().toInt() : -1;
}

void TFormSelectCodepage::SelectCodePage(int ACodePage)
{
    // findData gives -1 for a page that is not in the list, which clears the selection; OK then
    // does nothing until an item is picked or the character set option is checked.
    CmbCodepage->setCurrentIndex(CmbCodepage->findData(ACodePage));
}

bool ShowCodepageDialog(QWidget* AOwner, const String& ACharSet, bool AHideCharSet,
                        bool AWithRemember, int& ACodePage)
{
    TFormSelectCodepage Form(AOwner, ACharSet, AHideCharSet, AWithRemember);
    Form.SelectCodePage(ACodePage);
    // ACodePage is changed only past this point, so Cancel or a missing choice leaves the proposal
    // as it was.
    if (!RunForm(&Form, QStringLiteral("TFormSelectCodepage")) || Form.ChosenCodePage() == -1)
        return false;
    ACodePage = Form.ChosenCodePage();
    TDefsObject* D = Defs();
    if (D && AWithRemember && Form.ChkRemember->isChecked()) {
        const bool FileCharSet = Form.RadioBtnKVNCharset->isChecked();
        Store([D] { return D->UseCodepageFromProject(); },
              [D](bool V) { D->SetUseCodepageFromProject(V); }, FileCharSet);
        // The stored page changes only for a pick from the list; choosing the file's own character
        // set records just that preference.
        if (Form.RadioBtnSelectCodepage->isChecked())
            Store([D] { return int(D->WindowsCodepage()); },
                  [D](int V) { D->SetWindowsCodepage(V); }, ACodePage);
        // At most one of the two ask settings is switched off. A list pick made while the
        // character set option was also on offer clears AskForCodePageKvnChar if that is on;
        // otherwise AskForCodePage is cleared if it is on.
        if (D->AskForCodePageKvnChar() && !(FileCharSet || Form.RadioBtnKVNCharset->isHidden()))
            D->SetAskForCodePageKvnChar(false);
        else if (D->AskForCodePage())
            D->SetAskForCodePage(false);
        Store([D] { return D->CodePageConversionWarning(); },
              [D](bool V) { D->SetCodePageConversionWarning(V); }, true);
    }
    return true;
}

// --- settings of the conversion ------------------------------------------------------------------

TFSettingsAnsiConvert::TFSettingsAnsiConvert(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("FSettingsAnsiConvert"));
    SetCaptionText(2813);
    MemoIntro = new QPlainTextEdit(GetLanguageText(2807), this);
    MemoIntro->setReadOnly(true);
    MemoIntro->setFixedHeight(64);
    auto* GrpCharSet = new QGroupBox(GetLanguageText(2808), this);
    CmbCodepage = new QComboBox(GrpCharSet);
    FillCodePageList(CmbCodepage);
    ChkUseCodepageFromProject = new QCheckBox(GetLanguageText(2809), GrpCharSet);
    auto* Group = new QVBoxLayout(GrpCharSet);
    Group->addWidget(CmbCodepage);
    Group->addWidget(ChkUseCodepageFromProject);
    ChkShowWarning = new QCheckBox(GetLanguageText(2855), this);
    ChkAskCodepage = new QCheckBox(GetLanguageText(2810), this);
    ChkOnlyIfNotKvnMatch = new QCheckBox(GetLanguageText(2811), this);
    BtnClose = new QPushButton(GetLanguageText(75), this);
    BtnClose->setDefault(true);
    BtnHelp = new QPushButton(GetLanguageText(79), this);

    auto* Column = new QVBoxLayout(this);
    Column->addWidget(MemoIntro);
    Column->addWidget(GrpCharSet);
    Column->addWidget(ChkShowWarning);
    Column->addWidget(ChkAskCodepage);
    auto* Indented = new QHBoxLayout;
    Indented->addSpacing(20);
    Indented->addWidget(ChkOnlyIfNotKvnMatch);
    Column->addLayout(Indented);
    Column->addLayout(ButtonRow({BtnClose, BtnHelp}));
    setMinimumWidth(440);

    // The clicked signal comes from the user's clicks and not from setChecked, so each handler can
    // clear the other box without starting the other handler, and ShowAnsiConvertSettings can load
    // its values undisturbed.
    connect(ChkAskCodepage, &QCheckBox::clicked, this, [this] {
        ChkShowWarning->setChecked(false);
        ApplyEnableRules();
    });
    connect(ChkShowWarning, &QCheckBox::clicked, this, [this] {
        ChkAskCodepage->setChecked(false);
        ApplyEnableRules();
    });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Help also closes the form as accepted, so changes made up to then are written just as with
    // Close.
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        ShowCodepageHelp();
        accept();
    });
    ApplyEnableRules();
}

void TFSettingsAnsiConvert::ApplyEnableRules()
{
    // With neither box ticked both are free; ticking one disables the other. The refinement box
    // keeps its tick while disabled, and that tick is still stored on Close.
    ChkOnlyIfNotKvnMatch->setEnabled(ChkAskCodepage->isChecked());
    ChkShowWarning->setEnabled(!ChkAskCodepage->isChecked());
    ChkAskCodepage->setEnabled(!ChkShowWarning->isChecked());
}

void ShowAnsiConvertSettings(QWidget* AOwner)
{
    TDefsObject* D = Defs();
    if (!D)
        return;
    TFSettingsAnsiConvert Form(AOwner);
    // Ask and warn exclude each other on the form; with both set the warning is shown.
    Form.ChkAskCodepage->setChecked(D->AskForCodePage() && !D->CodePageConversionWarning());
    // A stored 0 stands for the system's code page, which is then preselected.
    const int CodePage = D->WindowsCodepage() == 0 ? SystemAnsiCodePage() : D->WindowsCodepage();
    Form.CmbCodepage->setCurrentIndex(Form.CmbCodepage->findData(CodePage));
    Form.ChkUseCodepageFromProject->setChecked(D->UseCodepageFromProject());
    Form.ChkOnlyIfNotKvnMatch->setChecked(D->AskForCodePageKvnChar());
    Form.ChkShowWarning->setChecked(D->CodePageConversionWarning());
    Form.ApplyEnableRules();
    // Remembers what the form first shows, which can differ from the settings: ask is unticked
    // when both ask and warn were set, and a stored 0 appears as the system page. Comparing with
    // these values lets an untouched form leave both settings as stored.
    const bool Ask = Form.ChkAskCodepage->isChecked();
    const int Item = Form.CmbCodepage->currentIndex();
    if (!RunForm(&Form, QStringLiteral("TFSettingsAnsiConvert")))
        return;
    Store([D] { return D->AskForCodePageKvnChar(); },
          [D](bool V) { D->SetAskForCodePageKvnChar(V); }, Form.ChkOnlyIfNotKvnMatch->isChecked());
    Store([D] { return D->UseCodepageFromProject(); },
          [D](bool V) { D->SetUseCodepageFromProject(V); },
          Form.ChkUseCodepageFromProject->isChecked());
    if (Form.ChkAskCodepage->isChecked() != Ask)
        D->SetAskForCodePage(Form.ChkAskCodepage->isChecked());
    // A stored page missing from the list gives -1 before and after the run, so it is kept too
    // unless the user picks an item.
    if (Form.CmbCodepage->currentIndex() != Item)
        D->SetWindowsCodepage(Form.CmbCodepage->currentIndex() >= 0
                                  ? Form.CmbCodepage->currentData().toInt()
                                  : SystemAnsiCodePage());
    Store([D] { return D->CodePageConversionWarning(); },
          [D](bool V) { D->SetCodePageConversionWarning(V); }, Form.ChkShowWarning->isChecked());
}

void RegisterCodePageQuestions()
{
    TCodePageQuestions Questions;
    Questions.Warning = [](int ACodePage, bool& AChoose, bool& ADontShowAgain) {
        return ShowCodepageConversionWarning(ACodePage, AChoose, ADontShowAgain);
    };
    // The character set option is hidden when its word maps to code page 0, which leaves only the
    // list to choose from.
    Questions.Choose = [](const String& ACharSet, int& ACodePage, bool AWithRemember) {
        return ShowCodepageDialog(nullptr, ACharSet, CharSetCodePage(ACharSet) == 0, AWithRemember,
                                  ACodePage);
    };
    SetCodePageQuestions(Questions);
}
