/*
 * Checks how the parameter text given to the plug-in becomes run mode, format, project identifiers
 * and connection data, and how a silent run treats messages and the settings file. The parameter
 * tests go in through Set_ParamString and read the result back through the getters. Plug-in
 * objects are made anew inside the tests, but the silent flag, the warning log and the message
 * handlers belong to the whole process. A test that sets the silent flag therefore clears it again
 * before it ends.
 */
#include "plugins/generator/gui/MoskelPlugin.h"

#include "plugins/generator/core/GeneratorConfig.h"
#include "plugins/generator/core/GeneratorMessages.h"
#include "plugins/generator/core/MoskelMessages.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MoskelPlugin, TheParametersChooseTheRunMode)
{
    // Dump wins over CreateTagList when both are given. The word false turns a switch off in any
    // mix of letter case, while 0 leaves it on. Names match without regard to case or leading
    // blanks, but must match whole, so "Dumped" selects nothing.
    struct {
        const char* params;
        TProgramMode mode;
    } cases[] = {
        {"", pmNormal},
        {"CreateTagList", pmCreateTagList},
        {"CreateTagList;Dump", pmDump},
        {"Dump=false", pmNormal},
        {"Dump=FaLsE;CreateTagList=1", pmCreateTagList},
        {"Dump=0", pmDump},
        {"  Dump", pmDump},
        {"CommandLineParameters=/Dump", pmDump},
        {"dump", pmDump},
        {"Dumped", pmNormal},
    };
    for (const auto& c : cases) {
        // A new object per row keeps one row's parameters from reaching the next.
        TMoskelPlugin plugin;
        plugin.Set_ParamString(QString::fromUtf8(c.params));
        EXPECT_EQ(plugin.ProgramMode(), c.mode) << c.params;
    }
}

TEST(MoskelPlugin, CommandLineSwitchesBecomeItems)
{
    TMoskelPlugin plugin;
    // The double quotes keep the semicolon of "Connection=a;b" inside one item.
    plugin.Set_ParamString(QStringLiteral(
        "Log=a;CommandLineParameters=/Dump x /ProjectID=7 -Format=1  /Late;\"Connection=a;b\""));
    const TStringList* params = plugin.Params();
    // The switches are appended after all given items, without their slash or dash. The bare "x"
    // and the "/Late" behind two blanks give no item.
    EXPECT_EQ(params->Text(),
              QStringLiteral("Log=a\r\nCommandLineParameters=/Dump x /ProjectID=7 -Format=1  "
                             "/Late\r\nConnection=a;b\r\nDump\r\nProjectID=7\r\nFormat=1\r\n"));
    EXPECT_EQ(plugin.ProgramMode(), pmDump);
    EXPECT_EQ(plugin.ProjectIDParameter(), QStringLiteral("7"));
    EXPECT_EQ(plugin.FormatParameter(), pdfTable);
}

TEST(MoskelPlugin, TheConnectionStringNamesFileAndTable)
{
    TMoskelPlugin plugin;
    // Quotes nest here: the double quotes hold the whole item together, the single quotes hold its
    // value, and a doubled single quote inside stands for one. TableName=''Lists'' thus comes out
    // as Lists.
    plugin.Set_ParamString(
        QStringLiteral("\"ConnectionString='Filename=/tmp/"
                       "defs.mdb;TableName=''Lists'''\";ProjectID='3,4';Format=2"));
    EXPECT_EQ(plugin.ConnectionFilename(), QStringLiteral("/tmp/defs.mdb"));
    EXPECT_EQ(plugin.ConnectionTableName(), QStringLiteral("Lists"));
    EXPECT_EQ(plugin.ProjectIDParameter(), QStringLiteral("3,4"));
    EXPECT_EQ(plugin.FormatParameter(), pdfDatabase);
    TMoskelPlugin none;
    // A format that is no number counts as not given and does not raise.
    none.Set_ParamString(QStringLiteral("Format=x"));
    EXPECT_EQ(none.FormatParameter(), pdfNotGiven);
}

TEST(MoskelPlugin, ATableMakesOnePassWhateverTheIdentifiers)
{
    EXPECT_EQ(TMoskelPlugin::SilentPasses(pdfTable, QStringLiteral("3,4,5")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(TMoskelPlugin::SilentPasses(pdfDatabase, QStringLiteral("3,4,5")),
              (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    // If the call returns, ADD_FAILURE fails the test; the message is compared only when it
    // raises.
    try {
        TMoskelPlugin::SilentPasses(pdfDatabase, QString());
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Filename is missing"));
    }
    try {
        TMoskelPlugin::SilentPasses(pdfSigmaXml, QString(), QStringLiteral("/nowhere/defs.xml"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("File not found: /nowhere/defs.xml"));
    }
    // The extension decides the kind, whatever its letter case.
    EXPECT_EQ(TMoskelPlugin::KindOfFile(QStringLiteral("a.Xml")), pdfSigmaXml);
    EXPECT_EQ(TMoskelPlugin::KindOfFile(QStringLiteral("a.MDB")), pdfDatabase);
    EXPECT_EQ(TMoskelPlugin::KindOfFile(QStringLiteral("a.xlsx")), pdfNotGiven);
}

TEST(MoskelPlugin, TheUiFlagIsTheSilentModeTurnedRound)
{
    TMoskelPlugin plugin;
    EXPECT_TRUE(plugin.Get_UIInteractive());
    // Clearing the flag silences both this object and the whole library.
    plugin.Set_UIInteractive(false);
    EXPECT_TRUE(plugin.SilentMode());
    EXPECT_TRUE(MoskelSilent());
    plugin.Set_UIInteractive(true);
    // The library stays silent once a host said so.
    EXPECT_TRUE(MoskelSilent());
    // Setting the flag to true does not undo the library's silence, so it is reset here for the
    // tests that follow.
    SetMoskelSilent(false);
}

TEST(MoskelMessages, ASilentRunLogsQuestionsAndEndsWithTheLog)
{
    // The generator's messages reach the wrapper the plug-in registers.
    RegisterMoskelMessages();
    SetMoskelSilent(true);
    ClearWarningLog();
    // Nobody can answer in a silent run: the text goes to the log and the result is 0, neither Yes
    // nor No.
    EXPECT_EQ(MoskelMessageDlg(QStringLiteral("Rebuild?"), QString(), TToolDialogType::Confirmation,
                               0, QMessageBox::Yes | QMessageBox::No),
              0);
    EXPECT_EQ(MoskelMessageDlg(QStringLiteral("Done"), QString(), TToolDialogType::Information, 0,
                               QMessageBox::Ok),
              0);
    try {
        // A warning raises instead of returning, and its message carries the two texts logged
        // before it.
        MoskelMessageDlg(QStringLiteral("No pages"), QString(), TToolDialogType::Warning, 0,
                         QMessageBox::Ok);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("No pages\r\n\r\nWarning log:\r\n\"Rebuild?\"\r\n\"Done\""));
    }
    // With an empty log the error's message stands alone, without the "Warning log:" part.
    ClearWarningLog();
    EXPECT_THROW(
        {
            try {
                MoskelMessageDlg(QStringLiteral("Bad"), QString(), TToolDialogType::Error, 0,
                                 QMessageBox::Ok);
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Bad"));
                // Rethrown so that EXPECT_THROW still sees the exception after its text was
                // compared.
                throw;
            }
        },
        Exception);
    SetMoskelSilent(false);
    SetMoskelMessageHandler({});
    SetRowLogHandler({});
}

TEST(MoskelMessages, TheSettingsFileBecomesUtf16AndKeepsOneBackup)
{
    mrltest::TempDir home;
    const String file = home.File(QStringLiteral("Datatemplates.ini"));
    // No file exists yet; the call creates one that holds just the UTF-16LE byte order mark.
    ConvertSettingsFileToUtf16(file);
    EXPECT_EQ(home.Read(QStringLiteral("Datatemplates.ini")), QByteArray("\xFF\xFE", 2));

    // The letter Å takes two bytes in UTF-8, so a wrong decoding would show in the value read
    // back.
    const QByteArray utf8 = QStringLiteral("[System]\nForceTemplate=Å.STD\n").toUtf8();
    home.Write(QStringLiteral("Datatemplates.ini"), utf8);
    ConvertSettingsFileToUtf16(file);
    EXPECT_EQ(home.Read(QStringLiteral("Datatemplates.bak")), utf8);
    TIniFile ini(file, TIniEncoding::Utf16LE);
    EXPECT_EQ(ini.ReadString(QStringLiteral("System"), QStringLiteral("ForceTemplate"), QString()),
              QStringLiteral("Å.STD"));
    const QByteArray converted = home.Read(QStringLiteral("Datatemplates.ini"));
    // A file that is already UTF-16 must stay the same byte for byte.
    ConvertSettingsFileToUtf16(file);
    EXPECT_EQ(home.Read(QStringLiteral("Datatemplates.ini")), converted);

    // A later UTF-8 file is converted, the first backup stays.
    home.Write(QStringLiteral("Datatemplates.ini"), QByteArray("[System]\nDelimiter=,\n"));
    ConvertSettingsFileToUtf16(file);
    EXPECT_EQ(home.Read(QStringLiteral("Datatemplates.bak")), utf8);
    EXPECT_TRUE(home.Read(QStringLiteral("Datatemplates.ini")).startsWith("\xFF\xFE"));
}

} // namespace
