/*
 * Asks for a user name and password, or for the password alone, in a dialog laid out with fixed
 * coordinates. RunDBLoginDialog is the whole path: it fills the fields, optionally folds away the
 * user row, runs the dialog and copies the fields back on OK. Whether the user field is hidden
 * serves as the mode flag that EditChange and Execute read. The window's placement is loaded in
 * the constructor and saved in the destructor.
 */
#include "database/library/gui/DBLoginDialog.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/core/PathRoutines.h"
#include "database/library/gui/DBMenuBrowser.h"
#include "database/library/gui/DlgPlacement.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Shared by all login dialogs of the process, because each dialog object lives only for one
// question.
TDlgPlacement LoginPlacement;

// The distance between the user name row and the password row.
constexpr int RowStep = 32;

} // namespace

TDBLoginDialog::TDBLoginDialog(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("DBLoginDialog"));
    setWindowTitle(GetDBLanguageText(117));
    setFixedSize(282, 184);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    static_cast<QFrame*>(Panel1)->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(8, 8, 266, 128);
    DBLabel = new QLabel(Panel1);
    DBLabel->setObjectName(QStringLiteral("DBLabel"));
    DBLabel->setAlignment(Qt::AlignCenter);
    DBLabel->setGeometry(8, 8, 250, 17);
    auto* Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setGeometry(8, 32, 250, 2);
    Userlab = new QLabel(GetDBLanguageText(118), Panel1);
    Userlab->setObjectName(QStringLiteral("Userlab"));
    Userlab->setGeometry(8, 50, 90, 17);
    UserEdit = new QLineEdit(Panel1);
    UserEdit->setObjectName(QStringLiteral("UserEdit"));
    UserEdit->setGeometry(100, 46, 158, 24);
    PasswordLab = new QLabel(GetDBLanguageText(119), Panel1);
    PasswordLab->setObjectName(QStringLiteral("PasswordLab"));
    PasswordLab->setGeometry(8, 50 + RowStep, 90, 17);
    PassWordEdit = new QLineEdit(Panel1);
    PassWordEdit->setObjectName(QStringLiteral("PassWordEdit"));
    PassWordEdit->setEchoMode(QLineEdit::Password);
    PassWordEdit->setGeometry(100, 46 + RowStep, 158, 24);
    Userlab->setBuddy(UserEdit);
    PasswordLab->setBuddy(PassWordEdit);
    OkBtn = new QPushButton(GetDBLanguageText(12), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(110, 148, 80, 25);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(GetDBLanguageText(4), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(194, 148, 80, 25);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires when the program changes the text, so SetUserName and SetPassword
    // update the default button just as typing does.
    connect(UserEdit, &QLineEdit::textChanged, this, [this] { EditChange(); });
    connect(PassWordEdit, &QLineEdit::textChanged, this, [this] { EditChange(); });
    // Lets eventFilter see Return in the user field before the field and the dialog handle it.
    UserEdit->installEventFilter(this);
    LoadDlgFormBounds(this, LoginPlacement, DBFormIniFileName());
}

TDBLoginDialog::~TDBLoginDialog()
{
    // Runs after OK and cancel alike, so the placement is kept either way.
    SaveDlgFormBounds(this, LoginPlacement, DBFormIniFileName());
}

String TDBLoginDialog::UserName() const
{
    return UserEdit->text();
}

void TDBLoginDialog::SetUserName(const String& AValue)
{
    UserEdit->setText(AValue);
}

String TDBLoginDialog::Password() const
{
    return PassWordEdit->text();
}

void TDBLoginDialog::SetPassword(const String& AValue)
{
    PassWordEdit->setText(AValue);
}

void TDBLoginDialog::SetDatabaseName(const String& AValue)
{
    // The width is measured in the label's own font, so the shortened name fits the label as it is
    // drawn.
    const QFontMetrics Metrics = DBLabel->fontMetrics();
    const String Shown = ShortenPathToWidth(
        AValue, [&Metrics](const String& S) { return Metrics.horizontalAdvance(S); },
        DBLabel->width());
    DBLabel->setText(Shown);
    // A name that fits has its tool tip cleared. A shortened one gets the full name twice with a
    // bar between, as in "data|data".
    DBLabel->setToolTip(Shown == AValue ? String() : AValue + u'|' + AValue);
}

// Closes the gap of the user row by moving everything below it up by RowStep: the panel goes from
// 128 to 96 high, the buttons from 148 to 116 and the dialog from 184 to 152. Call it once per
// dialog, since a second call would take off another 32.
void TDBLoginDialog::SetPasswordOnly()
{
    setWindowTitle(GetDBLanguageText(206));
    Userlab->hide();
    // Hidden, not emptied: the field still holds the name it was given, and UserName goes on
    // returning it.
    UserEdit->hide();
    PasswordLab->move(Userlab->pos());
    PassWordEdit->move(UserEdit->pos());
    Panel1->resize(Panel1->width(), Panel1->height() - RowStep);
    for (QPushButton* B : {OkBtn, CancelBtn})
        B->move(B->x(), B->y() - RowStep);
    setFixedSize(width(), height() - RowStep);
}

void TDBLoginDialog::EditChange()
{
    // isHidden is true only for a field hidden on purpose. isVisible would also be false for every
    // field before the dialog is shown, when the setters already lead here.
    const bool Ready = !Password().isEmpty() && (!UserName().isEmpty() || UserEdit->isHidden());
    // Only the default mark changes; OK stays enabled. A name without a password clears the mark,
    // while in password-only mode the password alone sets it.
    OkBtn->setDefault(Ready);
}

bool TDBLoginDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == UserEdit && AEvent->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(AEvent)->key();
        // With a name typed but no password yet, Return or the keypad's Enter moves on to the
        // password. Returning true swallows the key, which would otherwise reach the dialog and
        // could press a button. With both filled in, the key passes through.
        if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && Password().isEmpty() &&
            !UserName().isEmpty()) {
            PassWordEdit->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

bool TDBLoginDialog::Execute()
{
    // The cursor starts where input is missing: in an empty user field, otherwise in the password
    // field, as in password-only mode.
    if (UserEdit->text().isEmpty() && !UserEdit->isHidden())
        UserEdit->setFocus();
    else if (!PassWordEdit->isHidden())
        PassWordEdit->setFocus();
    return exec() == QDialog::Accepted;
}

// AUser and APassword are both input and output: they prefill the fields and are overwritten only
// on OK, so a cancel leaves them as they were. A null connection just shows an empty database
// name.
bool RunDBLoginDialog(TmrlDBConnection* AConnection, bool APasswordOnly, String& AUser,
                      String& APassword)
{
    TDBLoginDialog Dialog;
    Dialog.SetDatabaseName(AConnection ? AConnection->GetDBName() : String());
    Dialog.SetUserName(AUser);
    Dialog.SetPassword(APassword);
    if (APasswordOnly)
        Dialog.SetPasswordOnly();
    if (!Dialog.Execute())
        return false;
    // In password-only mode this gives back the name passed in, because the user could not change
    // the hidden field.
    AUser = Dialog.UserName();
    APassword = Dialog.Password();
    return true;
}
