/*
 * Scripts the password change and check forms and compares the resulting password, return values
 * and message texts with what is expected. The tests first queue answers in the scripted answerer,
 * in the order in which forms and messages will appear, and only then call the dialog function
 * that runs through them. A pending count of zero at the end shows that no queued answer was left
 * over. The last test drives a real save through the writer while collecting the log, so that the
 * password can be searched for in what was logged.
 */
#include "datadialogs/PasswordDialog.h"
#include "datadialogs/tests/RegisteredDialogsTest.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// A form of another class gives null here. The failure is recorded but the handler goes on,
// because ASSERT macros cannot be used in a function that returns a value.
TKvnPassWordDialog* Form(TDialogRequest& R)
{
    auto* F = qobject_cast<TKvnPassWordDialog*>(R.Form);
    EXPECT_NE(F, nullptr);
    return F;
}

// The change form answered with OK after typing the three texts.
void TypeChange(TScriptedAnswerer& A, const QString& AOld, const QString& ANew,
                const QString& AConfirm, bool AOldEnabled = true)
{
    // Captures by value, because the handler runs later, inside the dialog call, when the
    // parameters of this function are gone.
    A.Then(TDialogKind::Form, 1, [=](TDialogRequest& R) {
        TKvnPassWordDialog* F = Form(R);
        // Callers pass false when the current password is empty, since there is no old one to type
        // then.
        EXPECT_EQ(F->OldPwEdit->isEnabled(), AOldEnabled);
        EXPECT_TRUE(F->OldPwEdit->text().isEmpty()) << "the fields start empty";
        EXPECT_EQ(F->NewPwEdit->echoMode(), QLineEdit::Password);
        F->OldPwEdit->setText(AOld);
        F->NewPwEdit->setText(ANew);
        F->ConfirmPwEdit->setText(AConfirm);
    });
}

// Queues answer 1 for the next message and compares by language number: 1629 is expected after a
// wrong password, 1630 after two new texts that differ.
void ExpectMessage(TScriptedAnswerer& A, Word ATextNo)
{
    A.ThenMessage(1, [ATextNo](TDialogRequest& R) { EXPECT_EQ(R.Text, GetLanguageText(ATextNo)); });
}

class PasswordDialogTest : public testing::Test {
protected:
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
};

TEST_F(PasswordDialogTest, ChangeWithoutAPassword)
{
    String Pw;
    TypeChange(Answerer, QString(), "Abc", "Abc", false);
    ShowPasswordChangeDialog(nullptr, "Open", Pw);
    EXPECT_EQ(Pw, QStringLiteral("Abc"));

    // Two different new texts: told so, and the dialog ends without a change.
    Pw.clear();
    // The two texts differ only in case, so the comparison has to be exact.
    TypeChange(Answerer, QString(), "Abc", "abc", false);
    ExpectMessage(Answerer, 1630);
    ShowPasswordChangeDialog(nullptr, "Open", Pw);
    EXPECT_TRUE(Pw.isEmpty());
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(PasswordDialogTest, ChangeWithAPasswordAsksAgainAfterAWrongOldOne)
{
    String Pw = "Secret";
    // One call runs through three forms: the old password in the wrong case brings 1629 and a new
    // form, the right one with New1 against New2 brings 1630 and another, and the third is
    // cancelled.
    TypeChange(Answerer, "secret", "New1", "New1");
    ExpectMessage(Answerer, 1629);
    TypeChange(Answerer, "Secret", "New1", "New2");
    ExpectMessage(Answerer, 1630);
    Answerer.Then(TDialogKind::Form, 0);
    ShowPasswordChangeDialog(nullptr, "Open", Pw);
    EXPECT_EQ(Pw, QStringLiteral("Secret")) << "Cancel keeps the password";

    // The right old one and two empty new fields remove it.
    TypeChange(Answerer, "Secret", QString(), QString());
    ShowPasswordChangeDialog(nullptr, "Open", Pw);
    EXPECT_TRUE(Pw.isEmpty());
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(PasswordDialogTest, CheckMatchesExactlyAndABlankOneFailsAtOnce)
{
    const auto Type = [this](const QString& AText) {
        Answerer.Then(TDialogKind::Form, 1, [AText](TDialogRequest& R) {
            TKvnPassWordDialog* F = Form(R);
            // One form class serves both changing and checking, so the panel of the other use must
            // be hidden. isVisibleTo asks relative to the form and does not need the form itself
            // to be on screen.
            EXPECT_TRUE(F->CheckPassWordPanel->isVisibleTo(F));
            EXPECT_FALSE(F->PassWordPanel->isVisibleTo(F));
            EXPECT_EQ(R.Caption, QStringLiteral("Password (Save)"));
            EXPECT_TRUE(F->CheckPWEdit->text().isEmpty());
            F->CheckPWEdit->setText(AText);
        });
    };
    Type("SECRET");
    ExpectMessage(Answerer, 1629);
    Type("Secret");
    EXPECT_TRUE(CheckProjectPassword(GetLanguageText(1617), "Secret", 219));

    Type("x");
    ExpectMessage(Answerer, 1629);
    Answerer.Then(TDialogKind::Form, 0);
    bool Known = false;
    EXPECT_FALSE(AskProjectPasswordForCopy("Secret", Known));
    EXPECT_FALSE(Known);

    ExpectMessage(Answerer, 1629);
    // Two spaces count as blank, not just the empty text. Only a message is queued before this
    // call, so a form would not find its answer.
    EXPECT_FALSE(CheckProjectPassword("Password", "  ", 219)) << "no form for a blank password";
    Type("Secret");
    EXPECT_TRUE(AskProjectPasswordForCopy("Secret", Known));
    EXPECT_TRUE(Known);
    EXPECT_EQ(Answerer.Pending(), 0);

    EXPECT_TRUE(SamePassword("ab", "ab"));
    EXPECT_FALSE(SamePassword("ab", "abc"));
    EXPECT_FALSE(SamePassword("ab", "aB"));
}

// qInstallMessageHandler takes a plain function, which cannot capture the list, so CollectLog
// reaches it through this pointer. It has to be set before the handler is installed.
QStringList* Logged = nullptr;
void CollectLog(QtMsgType, const QMessageLogContext&, const QString& AText)
{
    Logged->append(AText);
}

// The program's writer refuses the save until the registered dialog gets the save password.
using SavePasswordTest = TRegisteredDialogsTest;

TEST_F(SavePasswordTest, TheWriterSavesOnlyAfterTheRightPasswordAndLogsNoneOfIt)
{
    QStringList Log;
    Logged = &Log;
    const QtMessageHandler Previous = qInstallMessageHandler(CollectLog);
    // Qt's messages and the program's own log end up in the same list.
    SetLogSink([&Log](const String& AText) { Log.append(AText); });

    Drawing->SetSavePassWord("Tr0ub4dor");
    const String Name = FDir.File("p.PRO");
    TDocPage* Page = Drawing->Pages()->Page(0);
    Answerer.Then(TDialogKind::Form, 1,
                  [](TDialogRequest& R) { Form(R)->CheckPWEdit->setText("tr0ub4dor"); });
    ExpectMessage(Answerer, 1629);
    Answerer.Then(TDialogKind::Form, 0);
    // Name stays apart from Path, so the existence checks look for the intended file whatever the
    // save does with its argument.
    String Path = Name;
    EXPECT_FALSE(FIo->SaveDataFile(Path, true, false, nullptr, Page, Drawing.get()));
    EXPECT_FALSE(QFileInfo::exists(Name));

    Answerer.Then(TDialogKind::Form, 1,
                  [](TDialogRequest& R) { Form(R)->CheckPWEdit->setText("Tr0ub4dor"); });
    EXPECT_TRUE(FIo->SaveDataFile(Path, true, false, nullptr, Page, Drawing.get()));
    EXPECT_TRUE(QFileInfo::exists(Name));
    EXPECT_TRUE(Drawing->PassWordKnown);
    // Known now: the next save asks nothing.
    EXPECT_TRUE(FIo->SaveDataFile(Path, true, false, nullptr, Page, Drawing.get()));
    EXPECT_EQ(Answerer.Pending(), 0);

    // Both collectors refer to the local Log, so they are taken out before it goes out of scope.
    SetLogSink(nullptr);
    qInstallMessageHandler(Previous);
    Logged = nullptr;
    // The search text leaves out the first letter and ignores case, so it finds the stored
    // password as well as the wrongly typed one.
    for (const QString& Line : Log)
        EXPECT_FALSE(Line.contains("r0ub4dor", Qt::CaseInsensitive)) << Line.toStdString();
}

} // namespace
