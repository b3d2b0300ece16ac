// What the import learns of a drawing before it maps it (source application, extents, viewport
// scales, layer names), and the settings-file routines and the report of a failed import.

#include "plugins/dxfimport/core/ImportUtils.h"
#include "plugins/dxfimport/core/GeoRecords.h"
#include "plugins/dxfimport/core/MapFile.h"
#include "plugins/dxfimport/core/SettingsFiles.h"
#include "plugins/dxfimport/core/Testing.h"

#include "foundation/UnicodeFile.h"
#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A DXF of the registered applications, text styles, header lines and model-space entities given
// as group-code lines.
QByteArray Drawing(const QStringList& AApps, const QStringList& AStyles = {},
                   const QByteArray& AHeader = {}, const QByteArray& AEntities = {})
{
    // AHeader and AEntities go in as they stand, so each must be whole pairs of a group code line
    // and a value line and end in a newline. An odd line would make the closing 0/ENDSEC be read
    // the wrong way round.
    QByteArray D = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n" + AHeader + "0\nENDSEC\n";
    D += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n" + QByteArray::number(AStyles.size()) +
         "\n";
    // The empty line after code 4 is that code's value. Without it the next "0" would be taken as
    // the value and the remaining pairs would shift by one line.
    for (const QString& S : AStyles)
        D += "0\nSTYLE\n2\n" + S.toUtf8() +
             "\n70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n2.5\n3\n"
             "txt\n4\n\n";
    D += "0\nENDTAB\n0\nTABLE\n2\nAPPID\n70\n" + QByteArray::number(AApps.size()) + "\n";
    // Names are written in list order. That order matters, because the detection test expects a
    // different answer for ACAD, EPLAN than for EPLAN, ACAD.
    for (const QString& A : AApps)
        D += "0\nAPPID\n2\n" + A.toUtf8() + "\n70\n0\n";
    D += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + AEntities + "0\nENDSEC\n0\nEOF\n";
    return D;
}

// Writes the text to d.dxf in ADir and opens that file; the caller owns the document. Each call
// replaces the file of the one before, so a test that opens several drawings in one folder should
// query a document before it relies on the next.
std::unique_ptr<TDxfSourceDocument> Open(mrltest::TempDir& ADir, const QByteArray& AText)
{
    ADir.Write(QStringLiteral("d.dxf"), AText);
    return TDxfSourceDocument::Open(ADir.File(QStringLiteral("d.dxf")));
}

TEST(ImportUtils, SourceApplicationFromRegisteredNamesAndStyles)
{
    struct TCase {
        QStringList Apps, Styles;
        int Id;
    };
    // In the third kind of case SOMEAPP is unknown and is passed over, and korvane matches in
    // lower case. The style name is a weaker sign than a registered application: akia turns ACAD
    // into ap_Akia, but the same style beside EPLAN leaves ap_Eplan.
    const TCase Cases[] = {
        {{"ACAD"}, {"STANDARD"}, ap_Acad},
        // The last known name wins, whichever it is.
        {{"ACAD", "EPLAN"}, {}, ap_Eplan},
        {{"EPLAN", "ACAD"}, {}, ap_Acad},
        {{"ACAD", "SOMEAPP", "korvane"}, {}, ap_Korvane},
        // A text style of that name marks a plain drawing as Akia's.
        {{"ACAD"}, {"STANDARD", "akia"}, ap_Akia},
        {{"ACAD", "EPLAN"}, {"AKIA"}, ap_Eplan},
    };
    mrltest::TempDir Dir;
    for (const TCase& C : Cases) {
        // Names the applications and styles in a failure message, since the cases have no name of
        // their own.
        SCOPED_TRACE(C.Apps.join(u',').toStdString() + " / " + C.Styles.join(u',').toStdString());
        auto Doc = Open(Dir, Drawing(C.Apps, C.Styles));
        EXPECT_EQ(int(DetectAppId(*Doc)), C.Id);
    }
}

TEST(ImportUtils, NamesAndIndexLayers)
{
    EXPECT_EQ(AppNameToAppId(QStringLiteral("AutoCAD")), ap_Acad);
    EXPECT_EQ(AppNameToAppId(QStringLiteral("acad")), ap_Acad);
    EXPECT_EQ(AppNameToAppId(QStringLiteral("Veks")), ap_Veks);
    EXPECT_EQ(AppNameToAppId(QStringLiteral("Unknown")), ap_None);
    // Ids that have no name, one too high and one negative, give an empty string rather than an
    // error.
    EXPECT_EQ(AppIdDisplayName(8), String());
    EXPECT_EQ(AppIdDisplayName(-1), String());
    // Only the exact "#Index" prefix names a colour-index layer.
    EXPECT_EQ(ParseIndexLayerName(QStringLiteral("#Index12")), 12);
    // A name with the prefix but no number still counts as a colour-index layer and gets index 1.
    // The result -1 is kept for names that are not index layers at all, so callers can tell the
    // two apart.
    EXPECT_EQ(ParseIndexLayerName(QStringLiteral("#IndexX")), 1);
    EXPECT_EQ(ParseIndexLayerName(QStringLiteral("#index12")), -1);
    EXPECT_EQ(ParseIndexLayerName(QStringLiteral("WIRES")), -1);
    // The display name is the class name without its AcDb prefix.
    EXPECT_EQ(GetEntityTypeName(QStringLiteral("AcDbLine")), QLatin1String("Line"));
    // 0 means that the unit is not recognised; cm is such a unit, although it is a real one.
    EXPECT_EQ(ParseUnitsName(QStringLiteral("MM")), 1);
    EXPECT_EQ(ParseUnitsName(QStringLiteral("Inch")), 2);
    EXPECT_EQ(ParseUnitsName(QStringLiteral("cm")), 0);
}

TEST(ImportUtils, ExtentsFromTheHeaderOrMeasured)
{
    // The line runs from (-5,2) to (40,30), and the circle around (100,100) with radius 10 reaches
    // (110,110). Measured together they give (-5,2) to (110,110), the box expected wherever the
    // header is not used.
    const QByteArray Lines = "0\nLINE\n8\n0\n10\n-5\n20\n2\n30\n0\n11\n40\n21\n30\n31\n0\n"
                             "0\nCIRCLE\n8\n0\n10\n100\n20\n100\n30\n0\n40\n10\n";
    struct TCase {
        const char* Name;
        QByteArray Header;
        bool IgnoreHeader;
        TOdPoint3D Min, Max;
    };
    // The saved box (1,2) to (3,4) is deliberately much smaller than the entities, so the result
    // shows which source was used. In the third case the minimum 1e20 lies above the maximum
    // -1e20; such an inverted box has to count as absent, though both header variables are there.
    const TCase Cases[] = {
        {"saved",
         "9\n$EXTMIN\n10\n1\n20\n2\n30\n0\n9\n$EXTMAX\n10\n3\n20\n4\n30\n0\n",
         false,
         {1, 2, 0},
         {3, 4, 0}},
        {"saved but ignored",
         "9\n$EXTMIN\n10\n1\n20\n2\n30\n0\n9\n$EXTMAX\n10\n3\n20\n4\n30\n0\n",
         true,
         {-5, 2, 0},
         {110, 110, 0}},
        // Extents of a drawing never measured: what many writers leave.
        {"never measured",
         "9\n$EXTMIN\n10\n1e20\n20\n1e20\n30\n1e20\n9\n$EXTMAX\n10\n-1e20\n20\n-1e20\n30\n-1e20\n",
         false,
         {-5, 2, 0},
         {110, 110, 0}},
        {"absent", "", false, {-5, 2, 0}, {110, 110, 0}},
    };
    mrltest::TempDir Dir;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto Doc = Open(Dir, Drawing({"ACAD"}, {}, C.Header, Lines));
        TOdPoint3D Min, Max;
        // An assertion rather than an expectation, because the two points mean nothing when the
        // call reports no extents.
        ASSERT_TRUE(GetDrawingExtents(*Doc, Min, Max, C.IgnoreHeader));
        EXPECT_EQ(Min, C.Min);
        EXPECT_EQ(Max, C.Max);
    }
    // A vertical line above and one below the circle, a horizontal one to its left, under saved
    // extents of a single point: their boxes have no width or no height and still count.
    const QByteArray Straight = "0\nCIRCLE\n8\n0\n10\n0\n20\n14\n30\n0\n40\n4\n"
                                "0\nLINE\n8\n0\n10\n0\n20\n25\n30\n0\n11\n0\n21\n27\n31\n0\n"
                                "0\nLINE\n8\n0\n10\n0\n20\n9\n30\n0\n11\n0\n21\n0\n31\n0\n"
                                "0\nLINE\n8\n0\n10\n-9\n20\n14\n30\n0\n11\n-6\n21\n14\n31\n0\n";
    // The header is not ignored here, yet its box from (0,0) to (0,0) has to be turned down in
    // favour of measuring.
    auto Lamp =
        Open(Dir, Drawing({"ACAD"}, {},
                          "9\n$EXTMIN\n10\n0\n20\n0\n30\n0\n9\n$EXTMAX\n10\n0\n20\n0\n30\n0\n",
                          Straight));
    TOdPoint3D Min, Max;
    ASSERT_TRUE(GetDrawingExtents(*Lamp, Min, Max, false));
    // The circle alone covers (-4,10) to (4,18). The horizontal line moves the left edge to -9,
    // the lower line the bottom to 0 and the upper line the top to 27. If flat boxes were skipped
    // as empty, the circle's box would be the result.
    EXPECT_EQ(Min, (TOdPoint3D{-9, 0, 0}));
    EXPECT_EQ(Max, (TOdPoint3D{4, 27, 0}));

    // The default view: saved extents that hold the drawing (within the clip window's margin of
    // 5 %), else the measured ones: a drawing turned after its extents were saved keeps them
    // stale, and they would clip it.
    const QByteArray Tall = "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n0\n21\n10\n31\n0\n"
                            "0\nLINE\n8\n0\n10\n-2\n20\n3\n30\n0\n11\n2\n21\n3\n31\n0\n";
    // Builds header lines in the form that Drawing() takes, with z fixed at 0 and a closing
    // newline. The arguments are the minimum corner, then the maximum corner.
    const auto Saved = [](double X0, double Y0, double X1, double Y1) {
        return "9\n$EXTMIN\n10\n" + QByteArray::number(X0) + "\n20\n" + QByteArray::number(Y0) +
               "\n30\n0\n9\n$EXTMAX\n10\n" + QByteArray::number(X1) + "\n20\n" +
               QByteArray::number(Y1) + "\n30\n0\n";
    };
    // The view's y axis points up, so Top holds the larger y and Bottom the smaller. A saved box
    // (-3,-1) to (4,11) is expected as left -3, top 11, right 4, bottom -1.
    struct TViewCase {
        const char* Name;
        QByteArray Header;
        double Left, Top, Right, Bottom;
    };
    // The drawing measures (-2,0) to (2,10). A saved left edge of -1.9 cuts off 0.1, while 5 % of
    // a width of about 4 is about 0.2, so that box is still kept. The box (0,-2) to (10,2) is the
    // same shape lying on its side; it misses most of the height and is replaced by the measured
    // box.
    const TViewCase Views[] = {
        {"saved, holding it", Saved(-3, -1, 4, 11), -3, 11, 4, -1},
        {"saved, just holding it", Saved(-1.9, 0, 2, 10), -1.9, 10, 2, 0},
        {"saved before a turn", Saved(0, -2, 10, 2), -2, 10, 2, 0},
        {"saved as a point", Saved(0, 0, 0, 0), -2, 10, 2, 0},
    };
    for (const TViewCase& C : Views) {
        SCOPED_TRACE(C.Name);
        auto Doc = Open(Dir, Drawing({"ACAD"}, {}, C.Header, Tall));
        TView View;
        ASSERT_TRUE(GetModelSpaceExtentsView(*Doc, View));
        // The kind is the same whether the rectangle was saved or measured, so it does not tell a
        // caller which of the two was taken.
        EXPECT_EQ(View.Kind, vkDrawingExtents);
        EXPECT_EQ(View.Rect.Left, C.Left);
        EXPECT_EQ(View.Rect.Top, C.Top);
        EXPECT_EQ(View.Rect.Right, C.Right);
        EXPECT_EQ(View.Rect.Bottom, C.Bottom);
    }

    // With no entities and no saved extents there is nothing to answer with, so both calls report
    // false. Min and Max are reused from the case above and may still hold its values, which is
    // why just the return value is checked.
    auto Empty = Open(Dir, Drawing({"ACAD"}));
    EXPECT_FALSE(GetDrawingExtents(*Empty, Min, Max, false));
    TView View;
    EXPECT_FALSE(GetModelSpaceExtentsView(*Empty, View));
}

TEST(ImportUtils, ViewportScaleCodes)
{
    struct TCase {
        int Code;
        double Custom, Factor;
    };
    // Code 1 is the one that takes the custom factor. The codes 0, 2, 5 and 99 are given 0.4 as
    // well but must yield 1, which shows that the custom value is not picked up by accident; 99
    // stands for a code outside the known ones. Codes 3, 13 and 18 have factors of their own and
    // work with a custom value of 0.
    const TCase Cases[] = {{1, 0.4, 0.4}, {0, 0.4, 1},   {2, 0.4, 1},  {5, 0.4, 1},
                           {3, 0, 0.5},   {13, 0, 0.01}, {18, 0, 100}, {99, 0.4, 1}};
    for (const TCase& C : Cases)
        EXPECT_DOUBLE_EQ(ViewportScaleFactor(C.Code, C.Custom), C.Factor) << C.Code;
}

TEST(ImportUtils, CloneOfDrawingInformationOutlivesItsSource)
{
    auto Source = std::make_unique<TLoadedDrawingInfo>();
    // The two ids differ so that a clone that mixed up the fields would be noticed.
    Source->DecodedAsAppID = ap_Eplan;
    Source->DetectedAppID = ap_Akia;
    Source->ZCoordinates = true;
    // Clone() hands over a new object that the caller must delete; the smart pointer takes it at
    // once.
    std::unique_ptr<TLoadedDrawingInfo> Copy(Source->Clone());
    // The source is destroyed before the copy is read, so the copy must not lean on anything the
    // source owned.
    Source.reset();
    EXPECT_EQ(Copy->DecodedAsAppID, ap_Eplan);
    EXPECT_EQ(Copy->DetectedAppID, ap_Akia);
    EXPECT_TRUE(Copy->ZCoordinates);
}

TEST(ImportUtils, HostPointArithmeticRefusesOverflow)
{
    // The coordinates are 32-bit signed numbers with an upper limit of 2147483647. Adding 1000 to
    // 2147483000 gives 2147484000, which is 353 too many, and must throw instead of wrapping round
    // to a negative coordinate. Subtracting 1000 stays in range and works as usual.
    const TKvnPoint3DEx Big = MakePoint3D(2147483000, 0, 0);
    EXPECT_THROW(Big + MakePoint3D(1000, 0, 0), EIntOverflow);
    EXPECT_THROW(Big * 2, EIntOverflow);
    EXPECT_EQ(Big - MakePoint3D(1000, 0, 0), MakePoint3D(2147482000, 0, 0));
    // The list holds plain and 3D points side by side. The search compares z too: (1,2,3) is found
    // at index 1, not at the 2D point with the same x and y, and (1,2,4) is not found.
    TKvnPoint3DList List;
    List.Add(MakePoint2D(1, 2));
    List.Add(MakePoint3D(1, 2, 3));
    EXPECT_EQ(List.IndexOf(MakePoint3D(1, 2, 3)), 1);
    EXPECT_EQ(List.IndexOf(MakePoint3D(1, 2, 4)), -1);
}

TEST(ImportUtils, TestSwitchesStartOffAndReset)
{
    // The switches are static and shared by the whole process. Resetting first makes the test
    // independent of what ran before it, and the reset at the end keeps the disabled calculations
    // from reaching later tests.
    TTesting::Reset();
    EXPECT_FALSE(TTesting::ConnectionPosCalcDisabled());
    TTesting::DisableConnectionPosCalc();
    TTesting::DisableMinimizeLibTypeRects();
    EXPECT_TRUE(TTesting::ConnectionPosCalcDisabled());
    // This switch has nearly the same name as the one just set but is separate, so it must still
    // be off.
    EXPECT_FALSE(TTesting::ConnectionPosPostReCalcDisabled());
    EXPECT_TRUE(TTesting::MinimizeLibTypeRectsDisabled());
    TTesting::Reset();
    EXPECT_FALSE(TTesting::MinimizeLibTypeRectsDisabled());
}

TEST(SettingsFiles, PathsEncodingsAndNewUnicodeFiles)
{
    // Exactly one backslash ends up between the parts, whether the file name brings it, the folder
    // brings it, or neither does. An empty file name adds none, so the folder comes back
    // unchanged.
    EXPECT_EQ(dxfimport::JoinPath(QStringLiteral("C:\\a"), QStringLiteral("\\x.ini")),
              QLatin1String("C:\\a\\x.ini"));
    EXPECT_EQ(dxfimport::JoinPath(QStringLiteral("C:\\a\\"), QStringLiteral("x.ini")),
              QLatin1String("C:\\a\\x.ini"));
    EXPECT_EQ(dxfimport::JoinPath(QStringLiteral("C:\\a"), QString()), QLatin1String("C:\\a"));
    mrltest::TempDir Dir;
    const QString Ini = Dir.File(QStringLiteral("ACAD.INI"));
    // No encoding is reported for a missing file, and none for a plain file without a byte order
    // mark, as the last check shows. A caller cannot use this result to tell whether the file
    // exists.
    EXPECT_FALSE(dxfimport::GetFileEncoding(Ini));
    EXPECT_TRUE(dxfimport::CreateUnicodeFile(Ini));
    // A second call returns false because the file is already there; it is not created anew.
    EXPECT_FALSE(dxfimport::CreateUnicodeFile(Ini));
    EXPECT_EQ(dxfimport::GetFileEncoding(Ini), TTextEncoding::Utf16LE);
    Dir.Write(QStringLiteral("plain.ini"), "[a]\n");
    EXPECT_FALSE(dxfimport::GetFileEncoding(Dir.File(QStringLiteral("plain.ini"))));
}

// The mapping file an import proposes first is there to open: the program's copy lands in a
// settings folder without one, and one the user has stays.
TEST(SettingsFiles, TheProposedMappingFileIsThere)
{
    mrltest::TempDir Home, Program;
    // The run has to set MRL_PROGRAM_DIR to the folder with the shipped files. Without it the path
    // becomes /ACAD.MAP and the assertion below normally ends the test.
    const QString Shipped = qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/ACAD.MAP");
    ASSERT_TRUE(QFileInfo::exists(Shipped)) << "the program ships no mapping file";
    TAcadMapFileData Data;
    QStringList Warnings;
    // Set before loading, because the warnings are raised while the file is read. The handler
    // keeps a reference to the list, so the list has to live as long as files are loaded through
    // Data.
    Data.ImportData().OnWarning = [&Warnings](const String& A) { Warnings << A; };
    Data.LoadFromFile(Shipped);
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'|').toStdString();

    const QString Fresh = Home.File(QStringLiteral("fresh"));
    // The program folder is still empty, so there is nothing to copy. The proposed path is
    // returned all the same, and a caller must not take it as proof that the file exists.
    EXPECT_EQ(dxfimport::DefaultAcadMapFile(Fresh, Program.Path()),
              Fresh + QStringLiteral("/ACAD.MAP"));
    EXPECT_FALSE(QFileInfo::exists(Fresh + QStringLiteral("/ACAD.MAP"))) << "nothing to copy";
    Program.Write(QStringLiteral("ACAD.MAP"), "[System]\nDescription=shipped\n");
    // Made read-only as an installed file may be. If the copy took over these permissions, opening
    // it for writing below would fail.
    QFile(Program.File(QStringLiteral("ACAD.MAP"))).setPermissions(QFileDevice::ReadOwner);
    const QString Map = dxfimport::DefaultAcadMapFile(Fresh, Program.Path());
    QFile Copy(Map);
    ASSERT_TRUE(Copy.open(QIODevice::ReadWrite)) << "the user's copy is the user's to edit";
    EXPECT_EQ(Copy.readAll(), QByteArray("[System]\nDescription=shipped\n"));
    Copy.close();
    QDir().mkpath(Home.File(QStringLiteral("own")));
    Home.Write(QStringLiteral("own/ACAD.MAP"), "[System]\nDescription=own\n");
    // The program folder still holds its own ACAD.MAP, so an overwrite would show up as "shipped"
    // in place of "own".
    const QString Own =
        dxfimport::DefaultAcadMapFile(Home.File(QStringLiteral("own")), Program.Path());
    EXPECT_EQ(TMemIniFile(Own).ReadString(QStringLiteral("System"), QStringLiteral("Description"),
                                          String()),
              QStringLiteral("own"));
}

// A settings folder's mapping file written before attributes became data fields gets that key
// with its default; what the user mapped stays, a key the user set is not touched.
TEST(SettingsFiles, TheSettingsFolderMappingFileGetsTheNewDefaults)
{
    const struct {
        const char* Name;
        const char* TextTypes;
        const char* SymbolName;
        bool AsDataFields;
    } Cases[] = {
        {"old", "[TextTypes]\nSYMBOLNAME=TAG1;TAG2\n", "TAG1;TAG2", true},
        {"no text kinds", "", "", true},
        {"switched off", "[TextTypes]\nSYMBOLNAME=TAG1\nUnmappedAttributesAsDataFields=0\n", "TAG1",
         false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        mrltest::TempDir Home, Program;
        Program.Write(QStringLiteral("ACAD.MAP"), "[System]\nDescription=shipped\n");
        // The case's text follows the System section, so the empty one leaves a file with no
        // TextTypes section at all. The new default must apply there too.
        Home.Write(QStringLiteral("ACAD.MAP"),
                   QByteArray("[System]\nDescription=mine\n") + C.TextTypes);
        // Two calls stand for two starts of the program. The second finds a file that was already
        // brought up to date and must leave the user's values as they are.
        for (int Start = 0; Start < 2; ++Start)
            dxfimport::DefaultAcadMapFile(Home.Path(), Program.Path());
        const QString Map = Home.File(QStringLiteral("ACAD.MAP"));
        TAcadMapFileData Data;
        Data.LoadFromFile(Map);
        EXPECT_EQ(Data.ImportData().UnmappedAttributesAsDataFields, C.AsDataFields);
        // Reads the raw keys beside the loaded data, to see that the user's own entries are still
        // in the file as written.
        TMemIniFile Ini(Map);
        EXPECT_EQ(
            Ini.ReadString(QStringLiteral("TextTypes"), QStringLiteral("SYMBOLNAME"), String()),
            QString::fromLatin1(C.SymbolName));
        EXPECT_EQ(Ini.ReadString(QStringLiteral("System"), QStringLiteral("Description"), String()),
                  QStringLiteral("mine"));
    }
}

TEST(SettingsFiles, EmptySettingsFileBecomesUnicodeOnceWithABackup)
{
    mrltest::TempDir Dir;
    Dir.Write(QStringLiteral("ACAD.INI"), "");
    const QString Ini = Dir.File(QStringLiteral("ACAD.INI"));
    EXPECT_TRUE(EnsureUnicodeFile(Ini));
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_TRUE(Dir.Read(QStringLiteral("ACAD.INI")).startsWith("\xFF\xFE"));
    const QString Backup = Dir.File(QStringLiteral("ACAD.bak"));
    ASSERT_TRUE(QFileInfo::exists(Backup));
    // The backup is removed so that the check after the second call can tell whether that call
    // wrote a new one.
    QFile::remove(Backup);
    EXPECT_FALSE(EnsureUnicodeFile(Ini));
    EXPECT_FALSE(QFileInfo::exists(Backup));
}

// The import and the export keep one file, Acad.ini; the import's settings of before, kept as
// ACAD.INI, are taken over once: the whole file when there is no Acad.ini yet (its encoding
// kept), else the keys Acad.ini lacks.
TEST(SettingsFiles, TheOldSpellingIsTakenOverOnce)
{
    mrltest::TempDir Dir;
    // The text has 33 UTF-16 units, 12 for the section line and 21 for the key line with their
    // line ends, hence 2 * 33 bytes. The length is given because the zero bytes inside would end a
    // plain C string early; change it together with the text.
    const QByteArray Old =
        QByteArray("\xFF\xFE") +
        QByteArray::fromRawData(
            reinterpret_cast<const char*>(u"[LoadData]\r\nMapFilename=Old.map\r\n"), 2 * 33);
    Dir.Write(QStringLiteral("ACAD.INI"), Old);
    // The two names differ in case alone, so this test needs a file system that tells them apart.
    // Elsewhere the check that ACAD.INI is gone would find Acad.ini.
    EXPECT_EQ(dxfimport::ImportSettingsFile(Dir.Path()), Dir.File(QStringLiteral("Acad.ini")));
    EXPECT_FALSE(QFileInfo::exists(Dir.File(QStringLiteral("ACAD.INI"))));
    EXPECT_EQ(Dir.Read(QStringLiteral("Acad.ini")), Old);

    // Now both files exist and share one key. MapFilename keeps New.map from Acad.ini, MapFileList
    // is missing there and comes from the old file, and SaveMode, which the old file does not
    // know, stays 2.
    Dir.Write(QStringLiteral("Acad.ini"),
              "[SaveData]\nSaveMode=2\n[LoadData]\nMapFilename=New.map\n");
    Dir.Write(QStringLiteral("ACAD.INI"),
              "[LoadData]\nMapFilename=Old.map\n[System]\nMapFileList=a.map;b.map\n");
    const String File = dxfimport::ImportSettingsFile(Dir.Path());
    EXPECT_FALSE(QFileInfo::exists(Dir.File(QStringLiteral("ACAD.INI"))));
    TMemIniFile Ini(File);
    EXPECT_EQ(Ini.ReadString(QStringLiteral("LoadData"), QStringLiteral("MapFilename"), {}),
              QStringLiteral("New.map"));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("System"), QStringLiteral("MapFileList"), {}),
              QStringLiteral("a.map;b.map"));
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("SaveData"), QStringLiteral("SaveMode"), 0), 2);
    // Once taken over, nothing more is read or changed.
    const QByteArray Merged = Dir.Read(QStringLiteral("Acad.ini"));
    EXPECT_EQ(dxfimport::ImportSettingsFile(Dir.Path()), File);
    EXPECT_EQ(Dir.Read(QStringLiteral("Acad.ini")), Merged);
}

TEST(SettingsFiles, ReportOfAFailedImportNamesItsFilesWithoutPaths)
{
    mrltest::TempDir Dir;
    // The content does not matter here; the report lists the settings file because it exists in
    // the home folder.
    Dir.Write(QStringLiteral("home/Acad.ini"), "x");
    Dir.Write(QStringLiteral("maps/Plant.map"), "[System]\n");
    dxfimport::TImportReportContext C;
    C.SystemDirectory = Dir.File(QStringLiteral("sys"));
    C.HomeDirectory = Dir.File(QStringLiteral("home"));
    C.DwgFile = QStringLiteral("/drawings/plan.dxf");
    C.MapFile = Dir.File(QStringLiteral("maps/Plant.map"));
    const QStringList Lines = dxfimport::ImportReportLines(QStringLiteral("Boom"), C);
    // value(0) gives an empty string for an empty list, so a missing report fails the check
    // instead of crashing the test.
    EXPECT_TRUE(Lines.value(0).endsWith(QLatin1String(" Boom")));
    // The drawing keeps its full path on its own line; it is the attachment list that has bare
    // file names, with the settings file before the mapping file.
    EXPECT_TRUE(Lines.contains(QStringLiteral("DWGDXFFile=/drawings/plan.dxf")));
    EXPECT_TRUE(Lines.contains(QStringLiteral("Attachments=Acad.ini;Plant.map")));
    // A mapping file that is gone is not listed.
    C.MapFile = Dir.File(QStringLiteral("maps/Gone.map"));
    EXPECT_TRUE(dxfimport::ImportReportLines(QStringLiteral("Boom"), C)
                    .contains(QStringLiteral("Attachments=Acad.ini")));

    // Sends the log into the temporary folder, so the test does not write to the state folder of
    // whoever runs it.
    mrltest::ScopedEnv State("XDG_STATE_HOME", Dir.File(QStringLiteral("state")));
    const String Log = dxfimport::ShowImportExceptionReport(std::runtime_error("Broken"), C);
    EXPECT_TRUE(Log.startsWith(Dir.File(QStringLiteral("state/"))));
    EXPECT_TRUE(Log.endsWith(QLatin1String("/Brask.log")));
    QFile F(Log);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Text = F.readAll();
    EXPECT_TRUE(Text.contains(" Broken\n"));
    // C still names Gone.map. A missing mapping file drops out of the attachments, but its path is
    // still logged, which tells the reader what the import was asked to use.
    EXPECT_TRUE(Text.contains("MapFile=" + C.MapFile.toUtf8()));
}

} // namespace
