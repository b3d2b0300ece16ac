#include "database/library/gui/DBLoginDialog.h"
#include "database/library/core/DBConnection.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLogin.h"
#include "database/library/gui/tests/EnglishTexts.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class DBLoginDialogTest : public ::testing::Test {
protected:
    void SetUp() override { UseEnglishDBTexts(); }
    void TearDown() override { UnloadDBLanguage(); }
};

} // namespace

TEST_F(DBLoginDialogTest, PasswordOnlyFormTakesTheUserRowsPlace)
{
    TDBLoginDialog Normal, Only;
    EXPECT_EQ(Normal.windowTitle(), "Database login");
    Only.SetPasswordOnly();
    EXPECT_EQ(Only.windowTitle(), "Database password");
    EXPECT_TRUE(Only.UserEdit->isHidden());
    EXPECT_EQ(Only.PassWordEdit->pos(), Normal.UserEdit->pos());
    EXPECT_EQ(Normal.height() - Only.height(), Normal.PassWordEdit->y() - Normal.UserEdit->y());
    EXPECT_EQ(Normal.OkBtn->y() - Only.OkBtn->y(), Normal.height() - Only.height());
    EXPECT_EQ(Only.PassWordEdit->echoMode(), QLineEdit::Password);
}

TEST_F(DBLoginDialogTest, EnterInTheUserNameMovesToAnEmptyPassword)
{
    TDBLoginDialog Dialog;
    Dialog.show();
    QApplication::setActiveWindow(&Dialog);
    Dialog.SetUserName("admin");
    Dialog.UserEdit->setFocus();
    QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Dialog.UserEdit, &Enter);
    EXPECT_TRUE(Dialog.isVisible()) << "the dialog stays open";
    EXPECT_EQ(QApplication::focusWidget(), Dialog.PassWordEdit);
    EXPECT_FALSE(Dialog.OkBtn->isDefault());
    Dialog.SetPassword("secret");
    EXPECT_TRUE(Dialog.OkBtn->isDefault());
}

TEST_F(DBLoginDialogTest, ALongPathIsShortenedWithItsFullNameAsHint)
{
    TDBLoginDialog Dialog;
    const String Long =
        "C:\\Company\\Engineering\\Component libraries\\Electrical\\2026\\parts.mdb";
    Dialog.SetDatabaseName(Long);
    EXPECT_TRUE(Dialog.DBLabel->text().startsWith("C:\\...\\"))
        << Dialog.DBLabel->text().toStdString();
    EXPECT_TRUE(Dialog.DBLabel->text().endsWith("parts.mdb"));
    EXPECT_EQ(Dialog.DBLabel->toolTip(), Long + "|" + Long);
    Dialog.SetDatabaseName("parts.mdb");
    EXPECT_EQ(Dialog.DBLabel->text(), "parts.mdb");
    EXPECT_TRUE(Dialog.DBLabel->toolTip().isEmpty());
}

TEST_F(DBLoginDialogTest, ThePromptFillsUserAndPasswordFromTheDialog)
{
    QTimer::singleShot(0, [] {
        auto* Dialog = qobject_cast<TDBLoginDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(Dialog, nullptr);
        EXPECT_EQ(Dialog->UserName(), "engineer");
        QApplication::setActiveWindow(Dialog);
        EXPECT_EQ(QApplication::focusWidget(), Dialog->PassWordEdit);
        Dialog->SetPassword("typed");
        Dialog->OkBtn->click();
    });
    TmrlDBConnection Connection("Provider=SQLite;Data Source=:memory:", ctADOConnectString);
    String User = "engineer", Password;
    EXPECT_TRUE(RunDBLoginDialog(&Connection, false, User, Password));
    EXPECT_EQ(Password, "typed");
}
