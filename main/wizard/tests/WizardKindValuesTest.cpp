// The kind pages' values that need no window: geometry texts both ways, the mechanical field
// text and the conductor files.

#include "wizard/WizardKindValues.h"
#include "foundation/CodePage.h"
#include "foundation/Units.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The decimal separator of the user, set for one test and put back.
class TSeparator {
public:
    // The member is initialised before the body runs, so FOld holds the separator that was in
    // force and not the new one.
    explicit TSeparator(QChar ASeparator) : FOld(ProgramDecimalSeparator())
    {
        SetProgramDecimalSeparator(ASeparator);
    }
    // Runs on every way out of the scope, also when a failed ASSERT returns early, so no later
    // test inherits the separator.
    ~TSeparator() { SetProgramDecimalSeparator(FOld); }

private:
    QChar FOld;
};

TEST(WizardKindValues, GeometryTextsReadBackInTheProgramsUnit)
{
    // The expected texts below are written with a dot, so the test must not depend on the
    // separator the machine happens to use.
    const TSeparator dot(u'.');
    struct TCase {
        const char* Text;
        bool ProgramInch;
        bool Diameter;
        const char* Shown;
        int Unit; // -1: unchanged
    } cases[] = {
        {"#X5mm", true, false, "0.2", 1},
        {"#X0.2\"", false, false, "5.08", 0},
        {"#x5MM", false, false, "5", 0},
        {"#X5\"", true, false, "5", 1},
        {"#X5", false, false, "", 0}, // no unit: nothing shown
        {"12", true, false, "12", -1},
        {"ABC", false, false, "ABC", -1},
        {"#R0.75mm", false, true, "1.5", 0},
        {"2", false, true, "2", -1}, // a plain number is no radius
        {"#R0.5\"", false, true, "25.4", 0},
        {"#R3.5mm", true, true, "0.28", 1},
    };
    // Converted values are rounded to two places: 5 mm is 5 / 25.4 = 0.197 inch, shown as 0.2. A
    // radius is doubled first, so #R3.5mm gives 7 mm, or 0.2756 inch, shown as 0.28. The unit
    // reported is the program's, 1 for inch and 0 for millimetres, not the one in the text.
    for (const TCase& c : cases) {
        // Starts at a value neither unit uses, so a call that leaves the unit alone can be told
        // from one that reports millimetres.
        int unit = -1;
        const String shown =
            c.Diameter ? DiameterFromMecType(QString::fromUtf8(c.Text), c.ProgramInch, unit)
                       : JumperDistanceFromMecType(QString::fromUtf8(c.Text), c.ProgramInch, unit);
        EXPECT_EQ(shown, QString::fromUtf8(c.Shown)) << c.Text;
        EXPECT_EQ(unit, c.Unit) << c.Text;
    }
}

TEST(WizardKindValues, TraySizesAreTakenApart)
{
    String width, unit, height;
    // One unit is handed back for both sizes, though each size in the text carries its own.
    EXPECT_TRUE(SplitWireTrayMecType(QStringLiteral("#X100mmY60mm"), width, unit, height));
    EXPECT_EQ(width, QStringLiteral("100"));
    EXPECT_EQ(unit, QStringLiteral("mm"));
    EXPECT_EQ(height, QStringLiteral("60"));
    // The comma stays in the width as typed: splitting takes the text apart and does not convert
    // numbers. The leading x may be in lower case.
    EXPECT_TRUE(SplitWireTrayMecType(QStringLiteral("#x4,5\"Y2\""), width, unit, height));
    EXPECT_EQ(width, QStringLiteral("4,5"));
    EXPECT_EQ(unit, QStringLiteral("\""));
    // Both sizes are needed. A lone width, a radius and a bare #X are refused, and the three
    // strings are not looked at after a refusal.
    EXPECT_FALSE(SplitWireTrayMecType(QStringLiteral("#X100mm"), width, unit, height));
    EXPECT_FALSE(SplitWireTrayMecType(QStringLiteral("#R1mm"), width, unit, height));
    EXPECT_FALSE(SplitWireTrayMecType(QStringLiteral("#X"), width, unit, height));

    // Read into a tray component: converted into the program's unit.
    TMyComponent c;
    c.FCWCodeActive = true;
    c.SetCWCode(cwc_WireTray);
    // The text has three parts separated by semicolons. One entry may be left in MekType, and the
    // sizes come from the middle part.
    ReadMecFieldText(c, QStringLiteral("(IGNORE);#X100mmY60mm;OTHER"), false);
    ASSERT_EQ(c.MekType.size(), 1u);
    EXPECT_EQ(c.WireTrayWidth, QStringLiteral("100"));
    EXPECT_EQ(c.WireTrayHeight, QStringLiteral("60"));
    EXPECT_FALSE(c.WireTrayLengthIsInch);
    // The same component is read again, so the new text must replace the old sizes and turn the
    // inch flag on: 254 / 25.4 = 10 and 25.4 / 25.4 = 1.
    ReadMecFieldText(c, QStringLiteral("#X254mmY25.4mm"), true);
    EXPECT_EQ(c.WireTrayWidth, QStringLiteral("10"));
    EXPECT_EQ(c.WireTrayHeight, QStringLiteral("1"));
    EXPECT_TRUE(c.WireTrayLengthIsInch);
}

TEST(WizardKindValues, MechanicalTypesForTheDatabase)
{
    const TSeparator dot(u'.');
    String mec, diameter;
    // The input is a diameter and the result a radius in millimetres, whatever the program's unit:
    // 7 inch is 177.8 mm, half of it 88.9.
    ASSERT_TRUE(RadiusMecType(QStringLiteral("7"), true, mec, diameter));
    EXPECT_EQ(mec, QStringLiteral("#R88.9mm"));
    // A comma is accepted while the dot is the separator. The diameter comes back tidied, 7 for
    // 7,0.
    ASSERT_TRUE(RadiusMecType(QStringLiteral("7,0"), false, mec, diameter));
    EXPECT_EQ(mec, QStringLiteral("#R3.5mm"));
    EXPECT_EQ(diameter, QStringLiteral("7"));
    EXPECT_FALSE(RadiusMecType(QStringLiteral("7a"), false, mec, diameter));
    EXPECT_FALSE(RadiusMecType(QString(), false, mec, diameter));
    {
        // The inner scope ends before the next checks, which expect the dot again. Here the
        // generated text itself must follow the user's separator.
        const TSeparator comma(u',');
        ASSERT_TRUE(RadiusMecType(QStringLiteral("7"), false, mec, diameter));
        EXPECT_EQ(mec, QStringLiteral("#R3,5mm"));
    }
    // The unit is written after both sizes, and the numbers are not converted: 100 stays 100 with
    // the inch sign.
    ASSERT_TRUE(
        WireTrayMecType(QStringLiteral("100"), QStringLiteral("60"), QStringLiteral("\""), mec));
    EXPECT_EQ(mec, QStringLiteral("#X100\"Y60\""));
    EXPECT_FALSE(
        WireTrayMecType(QStringLiteral("x"), QStringLiteral("60"), QStringLiteral("mm"), mec));

    // Normal components: file names without folder and extension, states, geometry whole.
    TMyComponent c;
    c.FCWCodeActive = true;
    // A component without any mechanical entry still yields a text, not an empty string.
    EXPECT_EQ(MecTypeForDatabase(c), QStringLiteral("(IGNORE)"));
    TArrayOfMecSymbols box, front, round;
    box.SetMecType(QStringLiteral("/lib/BOX1.SYM"));
    // A state other than the default is appended to the name behind a section sign, which gives
    // BOX1§2 below. FRONT has no state set and stands alone.
    box.FMecTypeState = 2;
    front.SetMecType(QStringLiteral("FRONT"));
    round.SetMecType(QStringLiteral("#R3.5mm"));
    // The third entry is empty and must leave no gap: four entries give three parts.
    c.MekType = {box, front, TArrayOfMecSymbols(), round};
    EXPECT_EQ(MecTypeForDatabase(c), QStringLiteral("BOX1\u00a72;FRONT;#R3.5mm"));
    // MekType still holds the entries from above, but for jumper links the text is built from the
    // distance alone. The trailing zero of 5.50 is dropped.
    c.SetCWCode(cwc_JumperLinks);
    c.JumpDistanBetConns = QStringLiteral("5.50");
    EXPECT_EQ(MecTypeForDatabase(c), QStringLiteral("#X5.5mm"));
    // The database text stays in millimetres even when the component is in inches: 0.2 * 25.4 =
    // 5.08.
    c.JumperLengthIsInch = true;
    c.JumpDistanBetConns = QStringLiteral("0.2");
    EXPECT_EQ(MecTypeForDatabase(c), QStringLiteral("#X5.08mm"));
    c.SetCWCode(cwc_Wire);
    c.MekType = {round};
    EXPECT_EQ(MecTypeForDatabase(c), QStringLiteral("#R3.5mm"));
    c.SetCWCode(cwc_Normal);
}

TEST(WizardKindValues, ConductorCountsAndReferences)
{
    // Counts are held within 1 to 200: 0 is raised to 1 and 250 lowered to 200. The long number
    // does not fit a 32-bit int and must still end at 200 instead of wrapping or being refused.
    struct {
        const char* Text;
        bool Count;
        int N;
    } counts[] = {{"250", true, 200}, {"0", true, 1}, {"3", true, 3},  {"99999999999", true, 200},
                  {"3a", false, 0},   {"", false, 0}, {"-2", false, 0}};
    for (const auto& c : counts) {
        int n = 0;
        EXPECT_EQ(ConductorCountOfText(QString::fromUtf8(c.Text), n), c.Count) << c.Text;
        // After a refusal n has no agreed value, so it is compared for accepted texts only.
        if (c.Count) {
            EXPECT_EQ(n, c.N) << c.Text;
        }
    }
    // The method follows from the file name, with or without a number behind it. The FILE= prefix
    // and the count are optional, and a count that cannot be read gives 0 without spoiling the
    // reference.
    struct {
        const char* Text;
        bool Recognised;
        TConductorMethod Method;
        int Count;
        const char* File;
    } refs[] = {
        {"FILE=CW_Color1.cbl,4", true, cm_Colors, 4, "CW_Color1.cbl"},
        {"file=kvncableno.cbl,12", true, cm_Numbers, 12, "kvncableno.cbl"},
        {"CW_Text.cbl", true, cm_FreeTexts, 0, "CW_Text.cbl"},
        {"FILE=CW_Color.cbl,x", true, cm_Colors, 0, "CW_Color.cbl"},
        {"FILE=Other.cbl,4", false, cm_Colors, 0, ""},
        {"", false, cm_Colors, 0, ""},
    };
    for (const auto& r : refs) {
        const TConductorReference ref = ConductorReferenceOfPinText(QString::fromUtf8(r.Text));
        EXPECT_EQ(ref.Recognised, r.Recognised) << r.Text;
        // For an unrecognised text the method, count and file in the table are mere fillers.
        if (!r.Recognised)
            continue;
        EXPECT_EQ(ref.Method, r.Method) << r.Text;
        EXPECT_EQ(ref.Count, r.Count) << r.Text;
        EXPECT_EQ(ref.FileName, QString::fromUtf8(r.File)) << r.Text;
    }
}

TEST(WizardKindValues, ConductorFilesAreSharedAndNumberedOn)
{
    mrltest::TempDir dir;
    const QStringList bkBnGy = {QStringLiteral("BK"), QStringLiteral("BN"), QStringLiteral("GY")};
    dir.Write(QStringLiteral("CW_Color.cbl"), "RD\r\nBU\r\n");
    dir.Write(QStringLiteral("CW_Color1.cbl"), "BK\r\nBN\r\nGY\r\nBU\r\n");
    // Holds exactly the wanted lines, so it would be the better match if the extension were not
    // checked.
    dir.Write(QStringLiteral("Readme.txt"), "BK\r\nBN\r\nGY\r\n");
    // A folder with the right extension must not be taken for a file, hence two entries and not
    // three.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("Folder.cbl")));
    std::vector<TConductorFile> files = LoadConductorFiles(dir.Path());
    ASSERT_EQ(files.size(), 2u);
    // A file with more lines serves a cable with fewer conductors.
    EXPECT_EQ(FindMatchingConductorFile(files, bkBnGy), QStringLiteral("CW_Color1.cbl"));
    // BK is the first line of CW_Color1.cbl, so this would match if case were ignored.
    EXPECT_TRUE(FindMatchingConductorFile(files, {QStringLiteral("bk")}).isEmpty());
    // Index 1 is CW_Color1.cbl, the match found above. Once marked invalid it must be passed over
    // although its lines still fit.
    files[1].Valid = false;
    EXPECT_TRUE(FindMatchingConductorFile(files, bkBnGy).isEmpty());

    String error;
    const QStringList cells = {QStringLiteral("GNYE"), QStringLiteral("Äußerer")};
    // CW_Color.cbl and CW_Color1.cbl exist, so the next free number is 2. The new file is also
    // entered in the list, which is why the search below finds it without loading the folder
    // again.
    const String name = SaveNewConductorFile(dir.Path(), cm_Colors, cells, files, error);
    EXPECT_EQ(name, QStringLiteral("CW_Color2.cbl")) << error.toStdString();
    EXPECT_EQ(FindMatchingConductorFile(files, cells), name);
    // Numbering runs separately for each method: no free text file exists yet, so the first one
    // gets no number.
    EXPECT_EQ(SaveNewConductorFile(dir.Path(), cm_FreeTexts, cells, files, error),
              QStringLiteral("CW_Text.cbl"));
    // Written in the program's code page, one designation a line.
    EXPECT_EQ(dir.Read(name),
              StringToCodePage(QStringLiteral("GNYE\r\nÄußerer\r\n"), ProgramCodePage()));
    QStringList back;
    ASSERT_TRUE(ReadConductorFile(dir.File(name), back));
    EXPECT_EQ(back, cells);

    EXPECT_TRUE(EnsureNumbersConductorFile(dir.Path(), error));
    // The two dots are literal: the file holds this short form on one line and not two hundred
    // numbers.
    EXPECT_EQ(dir.Read(NumbersConductorFile), QByteArray("1,2,..,199,200\r\n"));
    // The folder is never created, so writing into it has to fail. One function reports that by
    // false, the other by an empty name.
    const String missing = dir.File(QStringLiteral("gone"));
    EXPECT_FALSE(EnsureNumbersConductorFile(missing, error));
    EXPECT_TRUE(error.contains(NumbersConductorFile));
    EXPECT_TRUE(SaveNewConductorFile(missing, cm_Colors, cells, files, error).isEmpty());
}

TEST(WizardKindValues, ColoursFromTheColourFileOrTheStandard)
{
    mrltest::TempDir dir;
    // The file does not exist yet, so the thirteen standard colours come back.
    EXPECT_EQ(LoadConductorColors(dir.File(QStringLiteral("ConductorColor.ini"))).size(), 13);
    EXPECT_EQ(DefaultConductorColors().front(), QStringLiteral("BK"));
    EXPECT_EQ(DefaultConductorColors().back(), QStringLiteral("GNYE"));
    // Lines ending in a plain line feed are read too, and the blank one gives no colour.
    dir.Write(QStringLiteral("ConductorColor.ini"), "WH\nBK\n\n");
    EXPECT_EQ(LoadConductorColors(dir.File(QStringLiteral("ConductorColor.ini"))),
              QStringList({QStringLiteral("WH"), QStringLiteral("BK")}));
}

TEST(WizardKindValues, NumbersTakeEitherSeparator)
{
    const TSeparator comma(u',');
    EXPECT_EQ(LocalizeDecimalSeparator(QStringLiteral("1.5")), QStringLiteral("1,5"));
    double v = 0;
    // Blanks around the number are ignored, and the dot is understood although the comma is set.
    EXPECT_TRUE(WizardNumber(QStringLiteral(" 1.5 "), v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_FALSE(WizardNumber(QStringLiteral(""), v));
    EXPECT_FALSE(WizardNumber(QStringLiteral("1x"), v));
}

} // namespace
