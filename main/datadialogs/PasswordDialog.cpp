#include "datadialogs/PasswordDialog.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/UiHelpers.h"
#include "uicore/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* PasswordRow(QGridLayout* AGrid, int ARow, Word ATextNo)
{
    auto* Edit = new QLineEdit;
    Edit->setEchoMode(QLineEdit::Password);
    auto* Label = new QLabel(GetLanguageText(ATextNo));
    Label->setBuddy(Edit);
    AGrid->addWidget(Label, ARow, 0);
    AGrid->addWidget(Edit, ARow, 1);
    return Edit;
}

void NotCorrect(Word ATextNo)
{
    MessageDlgOk(ProgramTitle(), GetLanguageText(ATextNo), mtInformation);
}

} // namespace

bool SamePassword(const String& A, const String& B)
{
    const qsizetype N = std::max(A.size(), B.size());
    unsigned Diff = unsigned(A.size() != B.size());
    for (qsizetype i = 0; i < N; ++i) {
        const char16_t a = i < A.size() ? A.at(i).unicode() : 0;
        const char16_t b = i < B.size() ? B.at(i).unicode() : 0;
        Diff |= unsigned(a ^ b);
    }
    return Diff == 0;
}

TKvnPassWordDialog::TKvnPassWordDialog(QWidget* AOwner, bool ACheckMode, const String& ACaption)
    : TMrlDialog(AOwner), PassWordCheck(ACheckMode)
{
    setObjectName(QStringLiteral("KvnPassWordDialog"));
    setWindowTitle(ACaption);
    auto* Column = new QVBoxLayout(this);

    PassWordPanel = new QWidget(this);
    auto* Change = new QGridLayout(PassWordPanel);
    OldPwEdit = PasswordRow(Change, 0, 1625);
    NewPwEdit = PasswordRow(Change, 1, 1626);
    ConfirmPwEdit = PasswordRow(Change, 2, 1628);
    Column->addWidget(PassWordPanel);

    CheckPassWordPanel = new QWidget(this);
    auto* Check = new QGridLayout(CheckPassWordPanel);
    CheckPWEdit = PasswordRow(Check, 0, 1627);
    Column->addWidget(CheckPassWordPanel);

    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    PassWordOk = new QPushButton(GetLanguageText(119), this);
    PassWordOk->setDefault(true);
    PassWordCancel = new QPushButton(GetLanguageText(56), this);
    Buttons->addWidget(PassWordOk);
    Buttons->addWidget(PassWordCancel);
    Column->addLayout(Buttons);
    connect(PassWordOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(PassWordCancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(320);
    Activate();
}

TKvnPassWordDialog::~TKvnPassWordDialog()
{
    ClearEdits();
    PassWord.fill(u' ');
}

void TKvnPassWordDialog::ClearEdits()
{
    for (QLineEdit* E : {OldPwEdit, NewPwEdit, ConfirmPwEdit, CheckPWEdit})
        E->clear();
}

void TKvnPassWordDialog::showEvent(QShowEvent* AEvent)
{
    TMrlDialog::showEvent(AEvent);
    Activate();
}

void TKvnPassWordDialog::Activate()
{
    PassWordPanel->setVisible(!PassWordCheck);
    CheckPassWordPanel->setVisible(PassWordCheck);
    OldPwEdit->setEnabled(!IsBlank(PassWord));
    QLineEdit* First = PassWordCheck ? CheckPWEdit : OldPwEdit->isEnabled() ? OldPwEdit : NewPwEdit;
    First->setFocus();
    adjustSize();
}

void ShowPasswordChangeDialog(QWidget* AOwner, const String& ACaption, String& APassword)
{
    TKvnPassWordDialog Form(AOwner, false, ACaption);
    Form.PassWord = APassword;
    Form.Activate();
    bool Ok = false;
    do {
        Ok = RunForm(&Form, QStringLiteral("TKvnPassWordDialog"));
        if (!Ok)
            break;
        if (SamePassword(Form.OldPwEdit->text(), APassword) &&
            SamePassword(Form.NewPwEdit->text(), Form.ConfirmPwEdit->text())) {
            APassword = Form.NewPwEdit->text();
        } else {
            NotCorrect(SamePassword(Form.OldPwEdit->text(), APassword) ? 1630 : 1629);
            Form.OldPwEdit->clear();
            Form.NewPwEdit->clear();
            Form.ConfirmPwEdit->clear();
        }
    } while (!SamePassword(APassword, Form.NewPwEdit->text()));
    Form.ClearEdits();
    ProcessMessagesGuarded();
}

bool CheckProjectPassword(const String& ACaption, const String& AExpected, Word ATextNo)
{
    if (IsBlank(AExpected)) {
        NotCorrect(1629);
        return false;
    }
    TKvnPassWordDialog Form(
        nullptr, true, ACaption + QStringLiteral(" (") + GetLanguageTextNoHotkey(ATextNo) + u')');
    bool Match = false;
    while (!Match && RunForm(&Form, QStringLiteral("TKvnPassWordDialog"))) {
        Match = SamePassword(Form.CheckPWEdit->text(), AExpected);
        if (!Match)
            NotCorrect(1629);
        Form.CheckPWEdit->clear();
    }
    ProcessMessagesGuarded();
    return Match;
}

bool AskProjectPasswordForCopy(const String& AExpected, bool& AKnown)
{
    if (!CheckProjectPassword(GetLanguageText(1617), AExpected, 219))
        return false;
    AKnown = !IsBlank(AExpected);
    return true;
}
