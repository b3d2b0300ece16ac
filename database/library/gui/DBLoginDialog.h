#pragma once

// The login dialog of the library's connections: user name and password, or the password alone
// for a file database protected by one. It answers dblib_core's login prompt.

#include "platform/rtl/Types.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TmrlDBConnection;

class TDBLoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDBLoginDialog(QWidget* AParent = nullptr);
    ~TDBLoginDialog() override;

    QLabel* DBLabel;
    QLabel* Userlab;
    QLineEdit* UserEdit;
    QLabel* PasswordLab;
    QLineEdit* PassWordEdit;
    QWidget* Panel1;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    // Focuses the user name when empty, else the password; true when ended with OK.
    bool Execute();
    String UserName() const;
    void SetUserName(const String& AValue);
    String Password() const;
    void SetPassword(const String& AValue);
    // The label shows the name shortened to its width, the full name as its tool tip when cut.
    void SetDatabaseName(const String& AValue);
    // Hides the user name row and moves the password up into its place.
    void SetPasswordOnly();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void EditChange();
};

// One login through the dialog: user and password in, entered values out; false on cancel.
bool RunDBLoginDialog(TmrlDBConnection* AConnection, bool APasswordOnly, String& AUser,
                      String& APassword);
