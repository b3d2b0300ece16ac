// The module database check: its text tests, the panel size rule, the rules by level on small
// records and a run over a 10,000-row SQLite table read through its statement.

#include "PanelTestSupport.h"

#include "plugins/panel/core/DatabaseCheck.h"

#include "tests/testmain/TestSupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

using namespace panel;
using R = TFieldRole;

namespace {

TEST(DatabaseCheck, TextTests)
{
    // Either separator stands for the system's.
    struct {
        // The four flags are the expected answers for the same text, in the order in which the
        // loop below asks for them.
        const char* text;
        bool decimal, nonNegative, halfUnit, current;
    } const cases[] = {
        {"1.5", true, true, true, true},       {"1,5", true, true, true, true},
        {"2", true, true, true, true},         {"1.25", true, true, false, true},
        {"1.50", true, true, false, true},     {"-2", true, false, true, false},
        {"1.2.3", false, false, false, false}, {"", false, false, false, false},
        {".", false, false, false, false},     {"10-16", false, false, false, true},
        {"-16", true, false, true, false},     {"16-", false, false, false, false},
        {"0-16", false, false, false, false},  {"10-16-20", false, false, false, false},
        {"0", true, true, true, true},         {"2,5-6.5", false, false, false, true},
    };
    // A range counts as a current when both ends are numbers and the lower end is above zero:
    // "10-16" and "2,5-6.5" pass, the latter with two different separators, while "0-16", "16-"
    // and "10-16-20" fail. A lone "0" still passes.
    for (const auto& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDecimalText(t, false), c.decimal);
        // The second argument refuses negative numbers: "-2" is a decimal text with false and not
        // with true.
        EXPECT_EQ(IsDecimalText(t, true), c.nonNegative);
        // The test looks at the text and not just at its value: "1.5" passes, but "1.50" is
        // refused although it is the same number.
        EXPECT_EQ(IsHalfUnitText(t, false), c.halfUnit);
        EXPECT_EQ(IsCurrentText(t), c.current);
    }
    // Three parts parted by x in either case are needed. Zeros are fine; a missing or negative
    // part is not.
    EXPECT_TRUE(IsSizeText("250x200x100"));
    EXPECT_TRUE(IsSizeText("0X0X0"));
    EXPECT_FALSE(IsSizeText("250X200"));
    EXPECT_FALSE(IsSizeText("250X-2X100"));
    EXPECT_TRUE(IsPhaseValue("3+N"));
    EXPECT_FALSE(IsPhaseValue("3N"));
    // A name without extension gets ".SYM", an existing extension keeps its case, and everything
    // from "§" on is cut before the extension is settled. So "KVN§2.SYM" loses "§2.SYM" and comes
    // out as "KVN.SYM".
    EXPECT_EQ(CheckSymbolFileName("KVN"), "KVN.SYM");
    EXPECT_EQ(CheckSymbolFileName("KVN.sym"), "KVN.sym");
    EXPECT_EQ(CheckSymbolFileName("KVN§2"), "KVN.SYM");
    EXPECT_EQ(CheckSymbolFileName("KVN§2.SYM"), "KVN.SYM");
}

// PanelTooSmall takes the modules, the rows, the size text, the order of the size's parts and the
// text that receives the needed size. With an empty order the width comes first.
TEST(DatabaseCheck, PanelSizeRule)
{
    String size;
    // One short side is enough: the height of 400 covers the needed 390, but the width of 100 does
    // not reach 216.
    EXPECT_TRUE(PanelTooSmall("24", "2", "100X400X200", {}, size));
    EXPECT_EQ(size, "Width = 216  Height = 390");
    // Without modules or rows a least size remains, so a panel of size zero is still too small.
    EXPECT_TRUE(PanelTooSmall("0", "0", "0X0X0", {}, size));
    EXPECT_EQ(size, "Width = 26  Height = 105");
    // Columns of rows: 2 rows in 2 columns of 12 modules.
    EXPECT_TRUE(PanelTooSmall("24", "2:2", "400X100X200", {}, size));
    EXPECT_EQ(size, "Width = 504  Height = 115");
    // 600 by 800 covers the needed 216 by 390. The two calls below have a size that cannot be read
    // or is empty, which also answers false: such a text cannot be compared and is left to the
    // check of the size text.
    EXPECT_FALSE(PanelTooSmall("24", "2", "600X800X250", {}, size));
    EXPECT_FALSE(PanelTooSmall("24", "2", "AX800X250", {}, size));
    EXPECT_FALSE(PanelTooSmall("24", "2", "", {}, size));
    // The configured order: height first, so the swapped text is the same panel.
    EXPECT_TRUE(PanelTooSmall("24", "2", "400X100X200", {2, 1, 3}, size));
    EXPECT_EQ(size, "Width = 216  Height = 390");
}

// Options and callbacks for a check without a database, symbol folder or picture on disk.
// Setup.Options points into the same object, so a copied fixture would still refer to the options
// of the one it was copied from. Tests change Setup.Checked or Setup.Separator between runs.
struct TCheckFixture {
    TCheckFixture()
    {
        for (int i = 0; i < FieldRoleCount; ++i)
            Options.Fields[i] = paneltest::Column(R(i));
        // This has to follow the loop, which gives the key a column of its own. With the shared
        // column, a finding about the key is reported under "TSR_EAN".
        Options.Field(R::Key) = paneltest::Column(R::EAN);
        Options.DefinePanel = "PANEL";
        Options.DefineExtras = "EXTRA";
        Options.PathToImages = "/images/";
        Setup.Options = &Options;
        Setup.Text = paneltest::Text;
        // An unknown name comes back unchanged, which stands for a symbol that was not found; a
        // known one comes back with its folder.
        Setup.ResolveSymbol = [](const String& name) {
            return name == "MCB.SYM" || name == "SLD1.SYM" ? "/sym/" + name : name;
        };
        // The one existing picture is PathToImages plus "mcb.bmp", the image of the good breaker.
        Setup.FileExists = [](const String& file) { return file == "/images/mcb.bmp"; };
    }
    // A good breaker.
    static TCheckRecord Breaker(const QString& key)
    {
        // The values pass the rules of all three levels, so a test that spoils one field gets
        // findings for that field alone.
        TCheckRecord r;
        r[size_t(R::Key)] = r[size_t(R::EAN)] = key;
        r[size_t(R::Manufactor)] = "Maker";
        r[size_t(R::PanelType)] = r[size_t(R::Type)] = "B16";
        r[size_t(R::Description)] = r[size_t(R::PanelDescription)] = "Breaker";
        r[size_t(R::CompFunction)] = "MCB";
        r[size_t(R::Amps)] = "16";
        r[size_t(R::Modules)] = "1";
        r[size_t(R::Phases)] = "1";
        r[size_t(R::MechType)] = "MCB";
        // The name has no extension; it resolves because the check asks for "SLD1.SYM".
        r[size_t(R::Kelsing)] = "SLD1";
        r[size_t(R::RefTemp)] = "30";
        r[size_t(R::PowerModule)] = "2";
        r[size_t(R::ModulMaxTemp)] = "45";
        r[size_t(R::Weight)] = "0.1";
        r[size_t(R::Image)] = "mcb.bmp";
        return r;
    }
    // Each call builds a new check, so keys seen in an earlier run do not turn up as doublets in
    // the next one.
    std::vector<TMyStrGridItem> Run(const std::vector<TCheckRecord>& records)
    {
        TDatabaseCheck check(Setup);
        for (const auto& r : records)
            check.CheckRecord(r);
        return check.Findings();
    }
    // One line a finding: importance, field, value and EAN, as in "(1) TSR_AMPS=0 C". A value of
    // one blank therefore shows as two blanks before the EAN.
    static QStringList Brief(const std::vector<TMyStrGridItem>& findings)
    {
        QStringList out;
        for (const auto& f : findings)
            out << f.MyImportance + ' ' + f.MyField + '=' + f.MyValue + ' ' + f.MyEAN;
        return out;
    }
    TConfigOption Options;
    TDatabaseCheckSetup Setup;
};

TEST(DatabaseCheck, RulesByLevel)
{
    TCheckFixture f;
    // The three switches belong to the importances (1), (2) and (3), in this order.
    f.Setup.Checked = {true, true, true};
    EXPECT_TRUE(f.Run({TCheckFixture::Breaker("A")}).empty());

    // Keys A, B, A: one doublet, on the third record.
    const auto doublets = f.Run(
        {TCheckFixture::Breaker("A"), TCheckFixture::Breaker("B"), TCheckFixture::Breaker("A")});
    // The size is asserted because the lines below index the first finding.
    ASSERT_EQ(doublets.size(), 1u);
    EXPECT_EQ(doublets[0].MyErrorType, paneltest::Text(546));
    EXPECT_EQ(doublets[0].MyDecription, paneltest::Text(554));
    EXPECT_EQ(doublets[0].MyField, "TSR_EAN");

    TCheckRecord bad = TCheckFixture::Breaker("C");
    bad[size_t(R::Amps)] = "0";
    bad[size_t(R::Description)] = " ";
    bad[size_t(R::Phases)] = "3N";
    bad[size_t(R::Adjustment)] = "1.25";
    // No finding is expected for this value: a component that is not of type S may carry
    // "TSR_SYM".
    bad[size_t(R::MechType)] = "TSR_SYM";
    bad[size_t(R::Image)] = "gone.bmp";
    const auto found = f.Run({bad});
    // By importance, in the order the fields are visited within a level.
    EXPECT_EQ(TCheckFixture::Brief(found),
              (QStringList{"(1) TSR_AMPS=0 C", "(1) TSR_PHASES=3N C", "(1) TSR_ADJUSTMENT=1.25 C",
                           "(3) TSR_DESCRIPTION=  C", "(3) TSR_IMAGE=gone.bmp C"}));
    // The description of a wrong phase value lists the values that are allowed.
    EXPECT_EQ(found[1].MyDecription, paneltest::Text(555) + " ALL,1,1+N,2,2+N,3,3+N,4");

    // Only "Not important": the rest of the findings are left out.
    f.Setup.Checked = {false, false, true};
    EXPECT_EQ(TCheckFixture::Brief(f.Run({bad})),
              (QStringList{"(3) TSR_DESCRIPTION=  C", "(3) TSR_IMAGE=gone.bmp C"}));

    // "TSR_SYM" passes the functional rule, not the one for a component of type S.
    f.Setup.Checked = {true, true, false};
    TCheckRecord s = TCheckFixture::Breaker("S1");
    s[size_t(R::CompType)] = "S";
    s[size_t(R::MechType)] = "TSR_SYM";
    // Left empty on purpose: for type S the missing function gives no finding, while the same gap
    // in the breaker "F1" below does.
    s[size_t(R::CompFunction)] = "";
    const auto typeS = f.Run({s});
    EXPECT_EQ(TCheckFixture::Brief(typeS), (QStringList{"(1) TSR_MECHTYPE=TSR_SYM S1"}));

    // A missing component function is marked by the blank behind its error type.
    TCheckRecord noFunction = TCheckFixture::Breaker("F1");
    noFunction[size_t(R::CompFunction)] = "";
    const auto missing = f.Run({noFunction});
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].MyErrorType, paneltest::Text(541) + ' ');
}

TEST(DatabaseCheck, TheSingleLineSymbol)
{
    // No single-line symbol draws the diagram's stand-in: only a named file that is not there
    // is a finding.
    TCheckFixture f;
    f.Setup.Checked = {true, true, true};
    // A blank name counts as none, and "SLD1§top" is cut at "§" and finds "SLD1.SYM". "GONE"
    // resolves to nothing and is a finding of importance (1).
    const struct {
        const char* Value;
        QStringList Expected;
    } cases[] = {
        {"", {}},
        {" ", {}},
        {"SLD1", {}},
        {"SLD1\u00A7top", {}},
        {"GONE", {"(1) TSR_KELSING=GONE K"}},
    };
    for (const auto& c : cases) {
        TCheckRecord r = TCheckFixture::Breaker("K");
        // The section sign takes two bytes in UTF-8, so the text has to be decoded as such.
        r[size_t(R::Kelsing)] = QString::fromUtf8(c.Value);
        EXPECT_EQ(TCheckFixture::Brief(f.Run({r})), c.Expected) << c.Value;
    }
}

TEST(DatabaseCheck, SeparatorAndPanelRules)
{
    TCheckFixture f;
    f.Setup.Checked = {true, true, true};
    // The separator set here is the one the check reports as bad.
    f.Setup.Separator = ",";
    TCheckRecord r = TCheckFixture::Breaker("A");
    r[size_t(R::Weight)] = "1,5";
    // A separator in the first place is not reported, so the one finding is for the weight "1,5".
    r[size_t(R::RefTemp)] = ",5";
    const auto found = f.Run({r});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].MyDecription, "Bad seperator found = ,");
    EXPECT_EQ(found[0].MyField, "TSR_WEIGHT");

    TCheckRecord panel;
    panel[size_t(R::Key)] = panel[size_t(R::EAN)] = "P1";
    panel[size_t(R::Manufactor)] = panel[size_t(R::PanelType)] = panel[size_t(R::Type)] = "E";
    panel[size_t(R::Description)] = panel[size_t(R::PanelDescription)] = "Box";
    // This equals Options.DefinePanel, so the record is judged as a panel: amps and phases may
    // stay empty, while rows and size are checked.
    panel[size_t(R::CompFunction)] = "PANEL";
    panel[size_t(R::Weight)] = panel[size_t(R::IP)] = "1";
    panel[size_t(R::MechType)] = "TSR_SYM";
    panel[size_t(R::Modules)] = "24";
    panel[size_t(R::PanelRows)] = "2";
    panel[size_t(R::SymbolSize)] = "100X400X200";
    // With an empty separator the separator rule is off again for the panel runs.
    f.Setup.Separator.clear();
    const auto small = f.Run({panel});
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0].MyErrorType, paneltest::Text(568));
    EXPECT_EQ(small[0].MyValue, "Width = 216  Height = 390");
    EXPECT_EQ(small[0].MyDecription, paneltest::Text(569) + "Width = 216  Height = 390");
    // Rows and size that cannot be read are reported one by one, and no finding about a panel that
    // is too small is added to them.
    panel[size_t(R::PanelRows)] = "2:x";
    panel[size_t(R::SymbolSize)] = "600X800";
    EXPECT_EQ(TCheckFixture::Brief(f.Run({panel})),
              (QStringList{"(1) TSR_PANELROWS=2:x P1", "(1) TSR_SYMBOLSIZE=600X800 P1"}));
}

// 10,000 rows of the SQLite fixture read by the check's statement with its bound empty texts;
// the rows without manufacturer are not read.
TEST(DatabaseCheck, TenThousandRowsOfSQLite)
{
    mrltest::TempDir dir;
    const QString file = dir.File("modules.sqlite");
    std::vector<paneltest::TModuleRow> rows;
    // The remainder by 9999 gives row 9999 the key E0 of row 0 again. Rows 0, 1000 and so on up to
    // 9000, ten in all, have no manufacturer, which leaves 9990 rows to read.
    for (int i = 0; i < 10000; ++i)
        rows.emplace_back(QString("E%1").arg(i % 9999), i % 1000 == 0 ? "" : "Maker", "MCB",
                          i % 7 == 0 ? "0" : "16");
    paneltest::WriteModuleDatabase(file, rows);
    TCheckFixture f;
    f.Options.DBSetting.TableName = "Modules";
    f.Setup.Checked = {true, false, false};
    // A fresh name keeps this connection apart from others in the same process.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        const auto quote = [](const String& n) { return '"' + n + '"'; };
        const String statement = CheckStatement(f.Options, quote, quote);
        ASSERT_TRUE(q.prepare(statement)) << statement.toStdString();
        // The text must be empty and not null: a null QString is bound as SQL NULL, and an
        // ordinary comparison with NULL selects no row.
        q.addBindValue(QString(""));
        q.addBindValue(QString(""));
        ASSERT_TRUE(q.exec());
        TDatabaseCheck check(f.Setup);
        int n = 0;
        while (q.next()) {
            TCheckRecord r;
            const auto& columns = CheckColumns();
            // CheckColumns names the roles in the order of the statement's columns, so column c
            // belongs in the slot of role columns[c].
            for (size_t c = 0; c < columns.size(); ++c)
                r[size_t(columns[c])] = q.value(int(c)).toString();
            check.CheckRecord(r);
            ++n;
        }
        EXPECT_EQ(n, 9990);
        int doublets = 0, zeroAmps = 0;
        for (const auto& finding : check.Findings()) {
            doublets += finding.MyErrorType == paneltest::Text(546);
            zeroAmps += finding.MyField == "TSR_AMPS";
        }
        // E0 comes back as row 9999 (row 0 has no manufacturer).
        EXPECT_EQ(doublets, 0);
        // Of the rows 0 to 9999, 1429 are multiples of 7 and have zero amps; rows 0 and 7000 among
        // them have no manufacturer and are not read.
        EXPECT_EQ(zeroAmps, 1429 - 2);
    }
    // The database and query objects must be gone by now, which the inner block sees to; Qt warns
    // about a connection removed while still in use.
    QSqlDatabase::removeDatabase(name);
}

} // namespace
