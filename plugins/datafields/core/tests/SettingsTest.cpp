// The editor's settings file: first start, defaults by edition, the shared layout file, header
// texts and the administrator password.

#include "plugins/datafields/core/EditorSettings.h"

#include "platform/rtl/IniFiles.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace datafields;

namespace {

// Reads raw bytes so that a test sees the byte-order mark too. It uses EXPECT_TRUE because
// ASSERT_TRUE cannot stand in a function that returns a value; a file that does not open fails the
// test and yields no bytes.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(EditorSettings, FirstStartCreatesAUtf16FileAndClosingWritesEveryKey)
{
    mrltest::TempDir dir;
    const String ini = dir.File("Velmora.ini");
    // The result tells whether the file was there already: false on the call that creates it, true
    // on the next.
    EXPECT_FALSE(EnsureSettingsFile(ini));
    EXPECT_EQ(Bytes(ini), QByteArray("\xFF\xFE", 2));
    EXPECT_TRUE(EnsureSettingsFile(ini));

    TEditorSettings s = LoadEditorSettings(ini, false);
    EXPECT_TRUE(s.ExportType && s.ExportArt && s.ExportFunction && s.WriteProtectName);
    EXPECT_EQ(s.GlobalPathInifile, NoValueDefined);
    // The same file, still without any key, gives other defaults when the edition flag is true:
    // type and function are no longer exported.
    const TEditorSettings pid = LoadEditorSettings(ini, true);
    EXPECT_FALSE(pid.ExportType || pid.ExportFunction);
    EXPECT_TRUE(pid.ExportArt && pid.UsedTextsFromIni);

    // The path is still NoValueDefined here, so the settings file itself becomes the shared one.
    s.GlobalPathInifile = SharedLayoutFile(s, ini, true);
    EXPECT_EQ(s.GlobalPathInifile, ini);
    SaveEditorSettings(ini, s);
    EXPECT_TRUE(Bytes(ini).startsWith("\xFF\xFE"));
    TMemIniFile read(ini);
    for (const char* key : {"Scope", "GetDataFrom", "UsingFullSymbolName", "ActivePageIndex",
                            "GlobalPathInifile", "OnlyPhysical"})
        EXPECT_TRUE(read.ValueExists("Settings", key)) << key;
    for (const char* key : {"UsedTextsFromIni", "Name", "Article", "Type", "Function"})
        EXPECT_TRUE(read.ValueExists("Texts", key)) << key;
    // The last key is spelled as SaveEditorSettings writes it; respelling one side alone fails the
    // test.
    for (const char* key : {"Type", "Art", "Function", "WriteProtectNameColuomn"})
        EXPECT_TRUE(read.ValueExists("FieldToExport", key)) << key;
    EXPECT_EQ(read.ReadString("Settings", "GlobalPathInifile", ""), ini);
}

TEST(EditorSettings, SharedFileAndHeaders)
{
    TEditorSettings s;
    s.GlobalPathInifile = "/shared/layout.ini";
    EXPECT_EQ(SharedLayoutFile(s, "/own.ini", true), "/shared/layout.ini");
    // With the flag false the shared path is ignored, even though one is set.
    EXPECT_EQ(SharedLayoutFile(s, "/own.ini", false), "/own.ini");
    s.GlobalPathInifile = NoValueDefined;
    EXPECT_EQ(SharedLayoutFile(s, "/own.ini", true), "/own.ini");

    s.Name = "N";
    const std::array<String, 4> host{"h1", "h2", "h3", "h4"};
    // The sources in turn: the settings' own texts when the flag is true, else the host's four,
    // else built-in ones. UsedTextsFromIni, set further down, puts the settings' texts ahead of
    // the host's.
    EXPECT_EQ(HeaderTexts(s, true, host)[0], "N");
    EXPECT_EQ(HeaderTexts(s, false, host)[0], "h1");
    EXPECT_EQ(HeaderTexts(s, false, std::nullopt)[3], "Spec");
    s.UsedTextsFromIni = true;
    EXPECT_EQ(HeaderTexts(s, false, host)[0], "N");
}

TEST(EditorSettings, AdminPasswordIsASaltedHash)
{
    TEditorSettings s;
    EXPECT_FALSE(AdminPasswordConfigured(s));
    EXPECT_FALSE(CheckAdminPassword(s, ""));
    s.AdminPasswordSalt = "pepper";
    // Upper case on purpose: the stored hex digits compare without regard to case, while the
    // letters of the password must match exactly.
    s.AdminPasswordHash = AdminPasswordHashOf("pepper", "secret").toUpper();
    EXPECT_TRUE(AdminPasswordConfigured(s));
    EXPECT_TRUE(CheckAdminPassword(s, "secret"));
    EXPECT_FALSE(CheckAdminPassword(s, "Secret"));
    EXPECT_FALSE(CheckAdminPassword(s, ""));
    // Known value: sha256("pepper" "secret").
    EXPECT_EQ(AdminPasswordHashOf("pepper", "secret"),
              "744a9101f7182a6ae0d978121ff74e33cac8d2832579c0637c1c37e9bbb6c065");
}

} // namespace
