#pragma once

// The project passwords dialog in its two modes: change (old, new, confirmation) and check (one
// field). Typed passwords are compared exactly and in constant time; they are never logged and
// the fields are emptied before the form is freed.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TKvnPassWordDialog : public TMrlDialog {
    Q_OBJECT
public:
    TKvnPassWordDialog(QWidget* AOwner, bool ACheckMode, const String& ACaption);
    ~TKvnPassWordDialog() override;

    // Change mode: the current password (the old field is off while it is blank).
    String PassWord;
    bool PassWordCheck;

    QLineEdit* OldPwEdit;
    QLineEdit* NewPwEdit;
    QLineEdit* ConfirmPwEdit;
    QLineEdit* CheckPWEdit;
    QPushButton* PassWordOk;
    QPushButton* PassWordCancel;
    QWidget* PassWordPanel;
    QWidget* CheckPassWordPanel;

    void ClearEdits();
    // The panel of the mode, the old field's state and the focus where typing starts.
    void Activate();

protected:
    void showEvent(QShowEvent* AEvent) override;
};

// Equal texts, in a time that does not depend on where they first differ.
bool SamePassword(const String& A, const String& B);

// Change mode; APassword in: the current one, out: the new one (empty removes it). A failed
// check reports which one failed and asks again while there is a current password.
void ShowPasswordChangeDialog(QWidget* AOwner, const String& ACaption, String& APassword);
// Check mode, caption + " (" + text ATextNo + ")"; asks until the expected password is typed or
// the user cancels. A blank expected password fails at once with text 1629.
bool CheckProjectPassword(const String& ACaption, const String& AExpected, Word ATextNo);
// Before content of a protected project is copied; AKnown becomes true for a password given.
bool AskProjectPasswordForCopy(const String& AExpected, bool& AKnown);
