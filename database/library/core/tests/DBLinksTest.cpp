/*
 * Checks how link texts are recognised, expanded and opened. The fixture replaces the starter and
 * the message presenter with lambdas that only record, so OpenLink runs its whole course without
 * launching anything, and the tests then look at Started and Shown. Macros, folder, starter,
 * confirmation and presenter are global settings, which TearDown clears because they refer to
 * members of the fixture.
 */
#include "database/library/core/DBLinks.h"
#include "database/library/core/ErrorCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DBLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        Macros.Add("DOCS=" + Dir.path());
        // Holds itself twice, so each round of expansion doubles the text.
        Macros.Add("LOOP=%LOOP%%LOOP%");
        SetLinkContext(&Macros, Dir.path(), false);
        SetDBLinkStarter([this](const QString& command) {
            Started << command;
            return true;
        });
        SetDBMessagePresenter(
            [this](const QString&, const QString& text, TDBMsgIcon) { Shown << text; });
    }
    void TearDown() override
    {
        SetLinkContext(nullptr, QString(), false);
        SetDBLinkStarter(nullptr);
        SetDBLinkConfirm(nullptr);
        SetDBMessagePresenter(nullptr);
    }
    QString Write(const QString& Name, const QByteArray& Content, bool Executable = false)
    {
        QFile f(Dir.filePath(Name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Content);
        f.close();
        if (Executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return Dir.filePath(Name);
    }
    QTemporaryDir Dir;
    TStringList Macros;
    QStringList Started;
    QStringList Shown;
};

TEST_F(DBLinks, RecognisesAddresses)
{
    const struct {
        const char* Text;
        bool Web;
        bool Mail;
    } cases[] = {
        {"www.example.com", true, false}, {"example.de", true, false},
        {"drawing.dwg", false, false},    {"name.x", false, false},
        {"docs/sheet.html", true, false}, {"docs.v2/sheet", false, false},
        {"https://x", true, false},       {"a@host.com", false, true},
        {"a@b@host.com", false, false},   {"@host.com", false, false},
        {"mailto:x", false, true},        {"a b.com", false, false},
    };
    // A known ending makes a web address, even after a slash, as in docs/sheet.html, while a dot
    // in the folder part alone does not. A mail address needs exactly one @ with a name before it,
    // and a blank rules out both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(IsWebAddress(c.Text), c.Web);
        EXPECT_EQ(IsEMailAddress(c.Text), c.Mail);
    }
}

TEST_F(DBLinks, ExpandsMacrosAndOnlyFolderVariables)
{
    qputenv("MRL_SECRET_TOKEN", "s3cret");
    // Macro names are matched without regard to case: the macro is stored as DOCS.
    EXPECT_EQ(ExpandLinkMacros("%docs%/a.pdf"), Dir.path() + "/a.pdf");
    EXPECT_EQ(ExpandLinkMacros("%HOME%"), qEnvironmentVariable("HOME"));
    // A variable that is not a folder is replaced by nothing, so its value cannot leak into a
    // link.
    EXPECT_EQ(ExpandLinkMacros("x%MRL_SECRET_TOKEN%y"), "xy");
    // A percent sign without a closing partner is ordinary text, and so is an empty pair.
    EXPECT_EQ(ExpandLinkMacros("100%"), "100%");
    EXPECT_EQ(ExpandLinkMacros("%%"), "%%");
    // A macro holding itself stops at the bounds.
    EXPECT_LE(ExpandLinkMacros("%LOOP%").size(), 2 * 64 * 1024);
}

TEST_F(DBLinks, NeverStartsProgramsAndAsksForFiles)
{
    // The literal is split because E is a hex digit and would otherwise be read as part of \x7F.
    // The length is 1 + 3 + 4 = 8 bytes.
    const QString elf = Write("tool", QByteArray("\x7F"
                                                 "ELF....",
                                                 8));
    const QString script = Write("run.txt", "#!/bin/sh\necho hi\n");
    // Plain data, but the execute permission alone makes it count as a program.
    const QString marked = Write("data.csv", "a;b\n", true);
    const QString sheet = Write("sheet.pdf", "%PDF-1.4\n");
    for (const QString& file : {elf, script, marked, Write("start.desktop", "[Desktop Entry]\n"),
                                Write("setup.exe", "MZ")}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(IsExecutableFile(file));
        // True means that the link was dealt with, not that it was started: each of the five files
        // gives a message instead.
        EXPECT_TRUE(OpenLink("FILELINK=" + file, 0));
    }
    EXPECT_TRUE(Started.isEmpty());
    EXPECT_EQ(Shown.size(), 5);
    // Data files: not without a confirmation.
    EXPECT_FALSE(IsExecutableFile(sheet));
    // No confirmation function is set yet, and that counts as a refusal.
    EXPECT_TRUE(OpenLink("FILELINK=" + sheet, 0));
    EXPECT_TRUE(Started.isEmpty());
    QStringList asked;
    SetDBLinkConfirm([&](const QString& file) {
        asked << file;
        return false;
    });
    // A relative name is looked up in the folder given to SetLinkContext, so the question shows
    // the full path.
    EXPECT_TRUE(OpenLink("FILE=sheet.pdf", 0));
    EXPECT_EQ(asked, QStringList{Dir.path() + "/sheet.pdf"});
    EXPECT_TRUE(Started.isEmpty());
    // A missing drive path is reported and handled.
    Shown.clear();
    EXPECT_TRUE(OpenLink("C:\\none\\missing.pdf", 0));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith("File not found!"));
    // Text that is no link gives false, which leaves it to the caller.
    EXPECT_FALSE(OpenLink("plain text", 0));
    EXPECT_FALSE(OpenLink("  ", 0));
}

} // namespace
