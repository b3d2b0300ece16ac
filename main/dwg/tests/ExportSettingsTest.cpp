// The stored choices of the export settings and the code pages offered, read from and written to
// real INI files of a private settings folder.

#include "dwg/ExportSettings.h"

#include "document/Drawing.h"
#include "foundation/CodePage.h"
#include "foundation/FileNames.h"
#include "foundation/ProgramState.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Old is declared before Dir and takes the current home folder before the constructor body
// redirects it. The destructor body runs before the members are destroyed, so the old folder is
// back in place by the time Dir goes away.
struct THome {
    THome() { SetHomeFolder(Dir.Path() + u'/'); }
    ~THome() { SetHomeFolder(Old); }
    // The file is closed when F leaves scope, so the text is on disk before the next call reads
    // it. A failed open ends just this helper, not the calling test.
    void Write(const char* Name, const QByteArray& Text) const
    {
        QFile F(JoinPath(HomeFolder(), QString::fromLatin1(Name)));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Text);
    }
    String Old = HomeFolder();
    mrltest::TempDir Dir;
};

} // namespace

TEST(ExportSettings, CodePagesOfferedAndTheSystemsEntry)
{
    THome Home;
    const QStringList BuiltIn = ExportCodePageList();
    // The fresh folder holds no CodePage.ini, so this is the built-in list. The size is asserted
    // because entry 7 is read next.
    ASSERT_EQ(BuiltIn.size(), 36);
    EXPECT_EQ(BuiltIn[7], QStringLiteral("1252=ansi_1252 | Latin 1 (US, Western Europe)"));
    const String Entry = SystemCodePageEntry(BuiltIn);
    // The entry depends on the machine. With 1252, the text after "1252=" is returned, and the
    // name is what stands before " | ".
    if (SystemAnsiCodePage() == 1252) {
        EXPECT_EQ(Entry, QStringLiteral("ansi_1252 | Latin 1 (US, Western Europe)"));
        EXPECT_EQ(ExportCodePageName(Entry), QStringLiteral("ansi_1252"));
    }
    // A list without the system's code page: "undefined", handed on as it is.
    Home.Write("CodePage.ini", "[CODEPAGE]\n1=one | First\n2=two | Second\n");
    const QStringList Own = ExportCodePageList();
    EXPECT_EQ(Own, QStringList({"1=one | First", "2=two | Second"}));
    EXPECT_EQ(SystemCodePageEntry(Own), QStringLiteral("undefined"));
    EXPECT_EQ(ExportCodePageName(QStringLiteral("undefined")), QStringLiteral("undefined"));
    // A blank at the very start does not cut the name: the text comes back whole, leading space
    // included.
    EXPECT_EQ(ExportCodePageName(QStringLiteral(" lead")), QStringLiteral(" lead"));
}

TEST(ExportSettings, StoredChoicesRoundTrip)
{
    THome Home;
    const QStringList Pages = ExportCodePageList();
    // No Acad.ini: the defaults, save mode 2 for a one-page project.
    TExportSettings S = LoadExportSettings(QStringLiteral("Acad.ini"), true, Pages);
    EXPECT_EQ(S.LayerLength, 31);
    EXPECT_EQ(S.Version, 5);
    EXPECT_EQ(S.SaveMode, 2);
    EXPECT_EQ(S.CodePage, SystemCodePageEntry(Pages));
    EXPECT_EQ(LoadExportSettings(QStringLiteral("Acad.ini"), false, Pages).SaveMode, 0);

    S.Version = 7;
    S.SaveMode = 3;
    S.LayerSelect = 4;
    // The names hold a blank, a semicolon and quotes, the characters that could break a list kept
    // in one stored string.
    S.MapFiles = {QStringLiteral("/maps/a.map"), QStringLiteral("/my maps/b;c.map"),
                  QStringLiteral("/q\"x\".map")};
    SaveExportSettings(QStringLiteral("Acad.ini"), S, QStringLiteral("/maps/a.map"));
    TMemIniFile Ini(JoinPath(HomeFolder(), QStringLiteral("Acad.ini")));
    // Version 7 is kept in the file as the text "17.0", so loading has to map it back to 7.
    EXPECT_EQ(Ini.ReadString(QStringLiteral("Version"), QStringLiteral("Version"), {}),
              QStringLiteral("17.0"));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("SaveData"), QStringLiteral("MapFilename"), {}),
              QStringLiteral("/maps/a.map"));
    const TExportSettings R = LoadExportSettings(QStringLiteral("Acad.ini"), false, Pages);
    EXPECT_EQ(R.Version, 7);
    EXPECT_EQ(R.SaveMode, 3);
    EXPECT_EQ(R.LayerSelect, 4);
    EXPECT_EQ(R.MapFiles, S.MapFiles);
    // A one-page project cannot keep a multi-page mode.
    S.SaveMode = 1;
    SaveExportSettings(QStringLiteral("Acad.ini"), S, {});
    // Saving is not told the page count, so the stored 1 becomes 2 through the one-page flag given
    // to the load.
    EXPECT_EQ(LoadExportSettings(QStringLiteral("Acad.ini"), true, Pages).SaveMode, 2);

    const String Stored = EncodeMapFileList({QStringLiteral("a.map"), QStringLiteral("b c.map")});
    // First "b c.map" is quoted for its blank, giving a.map;"b c.map". Then the whole is quoted
    // again, which doubles the inner quotes.
    EXPECT_EQ(Stored, QStringLiteral("\"a.map;\"\"b c.map\"\"\""));
    // Read back as stored and as the INI layer hands it over (outer quotes taken off).
    EXPECT_EQ(DecodeMapFileList(Stored), QStringList({"a.map", "b c.map"}));
    // Cutting the first and last character leaves a.map;""b c.map"", with the inner quotes still
    // doubled. The decoder has to accept this form too.
    EXPECT_EQ(DecodeMapFileList(Stored.mid(1, Stored.size() - 2)),
              QStringList({"a.map", "b c.map"}));
    EXPECT_EQ(OfferedExportVersion(0), 4);
    EXPECT_EQ(OfferedExportVersion(4), 4);
    // Version 5, the default loaded without an INI file, is offered as 7.
    EXPECT_EQ(OfferedExportVersion(5), 7);
    EXPECT_EQ(OfferedExportVersion(7), 7);
}

TEST(ExportSettings, LayerNamesAgainstTheLimits)
{
    modeltest::TTestSettings Settings;
    TDrawing Drawing(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    auto Names = std::make_unique<TStringList>();
    Names->Add(QStringLiteral("0"));
    // Exactly 31 characters, the limit passed below, so this name still fits. The name of layer 3
    // is one longer.
    Names->Add(QString(31, QLatin1Char('a')));
    Names->Add(QStringLiteral("a/b*c/"));
    Names->Add(QString(32, QLatin1Char('b')));
    (void)Drawing.SetLayNames(std::move(Names));
    Drawing.LayControl.LaysModes.fill(0);
    Drawing.LayControl.LaysModes[1] = 0x80;
    Drawing.LayControl.LaysModes[2] = 0x80;
    EXPECT_FALSE(CheckExportLayerNames(Drawing, 31, {}).Any());
    const TLayerNameProblems P = CheckExportLayerNames(Drawing, 31, QStringLiteral("*/"));
    EXPECT_FALSE(P.TooLong);
    EXPECT_EQ(P.IllegalChars, QStringLiteral("/*"));
    // Only layers in use count: 32 characters refused once layer 3 is used.
    Drawing.LayControl.LaysModes[3] = 0x80;
    EXPECT_TRUE(CheckExportLayerNames(Drawing, 31, {}).TooLong);
}
