// Sending the open exchange file through a recording xdg-email first on PATH: the message's parts
// by language, the attachment, the refusals and failures.

#include "EditorFixture.h"

#include "tools/exchangeeditor/ExchangeMail.h"

using namespace exchangeeditortest;

namespace {

class MailTest : public EditorTest {
protected:
    // xdg-email that records its arguments (NUL-separated) and ends with the given code.
    void InstallRecorder(int AExitCode)
    {
        // arg() fills %1 with the record's path and %2 with the exit code; printf's own %s is no
        // place marker for it and stays. The redirection truncates the record, so it holds the
        // last call only.
        Dir.Write(QStringLiteral("bin/xdg-email"),
                  QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > "
                                 "\"%1\"\necho 'no mail program' >&2\nexit %2\n")
                      .arg(Record())
                      .arg(AExitCode)
                      .toUtf8());
        QFile::setPermissions(Dir.File(QStringLiteral("bin/xdg-email")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    String Record() const { return Dir.File(QStringLiteral("call")); }
    // An empty list means that xdg-email was never run, as the script makes the record even when
    // it gets no arguments.
    QStringList Recorded() const
    {
        QFile Recording(Record());
        if (!Recording.open(QIODevice::ReadOnly))
            return {};
        // Each argument ends with a NUL, the last one too: "a", NUL, "b", NUL splits into "a", "b"
        // and an empty part, which is dropped.
        QStringList Parts = QString::fromUtf8(Recording.readAll()).split(QChar(0));
        Parts.removeLast();
        return Parts;
    }
    // The window with the file open and nothing changed.
    TFormExchangeFile& OpenForm()
    {
        File = WriteExchangeFile(QStringLiteral("plant.kvn-txf"));
        TFormExchangeFile& W = MakeForm();
        W.Open(File);
        return W;
    }
    // Goes through the menu action, so the window's own checks run too. File has to be set
    // already, which OpenForm does.
    void ExpectSentWith(TFormExchangeFile& AForm, const String& ASubject, const String& ABody)
    {
        AForm.Action("ActionSendMail")->trigger();
        EXPECT_TRUE(Asked.empty()) << (Asked.empty() ? "" : Asked[0].Text.toStdString());
        EXPECT_EQ(Recorded(),
                  QStringList({QStringLiteral("--subject"), ASubject, QStringLiteral("--body"),
                               ABody, QStringLiteral("--attach"), File}));
    }

    // Dir belongs to a base class and is therefore built before this initializer uses it. The
    // folder goes in front of the old PATH because the shell still needs the system's tools.
    mrltest::ScopedEnv Path{"PATH",
                            Dir.File(QStringLiteral("bin")) + u':' + qEnvironmentVariable("PATH")};
    String File;
};

// The fixture's project is "/projects/Plant 7.pro" and the file lies in the test folder: the
// message names both without their folders. The link is the one used when no INI file gives
// another.
const String EnglishBody = QStringLiteral(
    "Texts in project Plant 7.pro for translation.\n\nThe attached file plant.kvn-txf can be "
    "opened and edited using WENDRAL, which can be downloaded here:\nhttps://mrlcad.org/wendral");

} // namespace

TEST_F(MailTest, WithoutLocalizedTextsOnlyTheEnglishMessage)
{
    InstallRecorder(0);
    ExpectSentWith(OpenForm(), QStringLiteral("Texts for translation"), EnglishBody);
}

TEST_F(MailTest, EnglishAsLanguageGivesTheEnglishMessage)
{
    InstallRecorder(0);
    // The code "uk" selects English here, so the body must not appear twice.
    Dir.Write(QStringLiteral("Language.ini"), "[Language]\nLangCode=uk\n");
    ExpectSentWith(OpenForm(), QStringLiteral("Texts for translation"), EnglishBody);
}

TEST_F(MailTest, AnotherLanguagePutsItsBodyFirst)
{
    InstallRecorder(0);
    Dir.Write(QStringLiteral("Language.ini"), "[Language]\nLangCode=pl\n");
    TFormExchangeFile& W = OpenForm();
    // Were the Polish subject missing or equal to the English one, the comparison below would
    // prove nothing about the order.
    ASSERT_NE(GetToolString(45065), QStringLiteral("Texts for translation"));
    const String Localized =
        GetToolString(45058).replace(QStringLiteral("%s"), QStringLiteral("Plant 7.pro")) +
        QStringLiteral("\n\n") +
        GetToolString(45059).replace(QStringLiteral("%s"), QStringLiteral("plant.kvn-txf")) +
        QStringLiteral("\nhttps://mrlcad.org/wendral");
    ExpectSentWith(W, GetToolString(45065) + QStringLiteral(" (Texts for translation)"),
                   Localized + QStringLiteral("\n\n - - - \n\n") + EnglishBody);
}

TEST_F(MailTest, TheSettingsFileGivesTheAddress)
{
    InstallRecorder(0);
    // The fixture points XDG_CONFIG_HOME at "config", where the user's INI file is looked up.
    // Written with the mark, it is read as it stands, without a conversion or backup.
    Dir.Write(QStringLiteral("config/mrlcad/Wendral.INI"),
              EncodeText(QStringLiteral("[System]\r\nWendralLink=https://example.org/w\r\n"),
                         TTextEncoding::Utf16LE, true));
    TFormExchangeFile& W = OpenForm();
    ExpectSentWith(W, QStringLiteral("Texts for translation"),
                   String(EnglishBody)
                       .replace(QStringLiteral("https://mrlcad.org/wendral"),
                                QStringLiteral("https://example.org/w")));
}

TEST_F(MailTest, UnsavedChangesAreRefusedWithoutACall)
{
    InstallRecorder(0);
    TFormExchangeFile& W = OpenForm();
    EditCell(RowOf(QStringLiteral("Motor")), 1036, QStringLiteral("Moteur"));
    W.Action("ActionSendMail")->trigger();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text, QStringLiteral("Please save changes before sending as email"));
    EXPECT_EQ(Asked[0].Type, TToolDialogType::Error);
    EXPECT_EQ(Asked[0].Caption, RemoveAccelerator(W.Action("ActionSendMail")->text()));
    // No record exists, so the refusal came before xdg-email was started.
    EXPECT_FALSE(QFileInfo::exists(Record()));
}

TEST_F(MailTest, FailuresAreToldAndAnUnsentMessageIsNot)
{
    // The client closing without sending: xdg-email still ends well.
    InstallRecorder(0);
    TFormExchangeFile& W = OpenForm();
    W.Action("ActionSendMail")->trigger();
    EXPECT_TRUE(Asked.empty());
    EXPECT_TRUE(W.isEnabled());

    // The script prints just "no mail program"; the longer sentence expected below is therefore
    // the editor's own wording for this exit code.
    InstallRecorder(3);
    W.Action("ActionSendMail")->trigger();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, TToolDialogType::Error);
    EXPECT_TRUE(Asked[0].Text.contains(QStringLiteral("no mail program is set up")))
        << Asked[0].Text.toStdString();
    EXPECT_TRUE(W.isEnabled());

    {
        // Nothing creates the folder "empty", so the search for xdg-email finds no program. The
        // inner scope limits this PATH to one call.
        mrltest::ScopedEnv NoMail("PATH", Dir.File(QStringLiteral("empty")));
        W.Action("ActionSendMail")->trigger();
    }
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_TRUE(Asked[1].Text.contains(QStringLiteral("xdg-email was not found")))
        << Asked[1].Text.toStdString();

    try {
        // Calls the function directly, since the window would report the error through Ask instead
        // of letting it reach the test.
        exchangeeditor::SendMailWithAttachment(QStringLiteral("s"), QStringLiteral("b"),
                                               Dir.File(QStringLiteral("gone.kvn-txf")));
        ADD_FAILURE() << "a missing attachment was sent";
    } catch (const EInOutError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("File not found ") + Dir.File("gone.kvn-txf"));
    }
}
