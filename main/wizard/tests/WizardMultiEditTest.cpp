// The multiple-edit filter on the real component database: the lines' query, the advanced
// condition's grammar, the articles found and the update of all of them, read back by sqlite3.

#include "wizard/WizardMultiEdit.h"
#include "foundation/Language.h"
#include "library/tests/LibraryTestSupport.h"
#include "wizard/WizardOtherSymbols.h"
#include "wizard/tests/WizardDbFixture.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSqlQueryModel>

#include <gtest/gtest.h>

namespace {

// Expected counts come from the same condition run by Python on the same database, so the filter
// is compared with a second reader and not with fixed numbers that depend on the data.
class WizardMultiEdit : public TWizardDbFixture {
protected:
    // Operators are numbered from language text 4294. The tests use 0 for a text found anywhere in
    // the field, 2 for its beginning and 4 for equality. Taking the word from the language table
    // keeps the lines valid in whatever language is loaded.
    String Line(const char* AField, int AOperator, const String& AValue)
    {
        return FilterLineText(
            {QString::fromLatin1(AField), GetLanguageText(Word(4294 + AOperator)), AValue});
    }
    int Count(const TFilterQuery& AQuery)
    {
        // No real count is -1, so a comparison cannot succeed by chance when the query never ran.
        int count = -1;
        String error;
        EXPECT_TRUE(RunFilter(DB, AQuery, nullptr, count, error)) << error.toStdString();
        return count;
    }
    // AWhere is pasted into a Python string in double quotes, so it may hold single quotes only. A
    // percent sign for LIKE is harmless, because the formatting applies to the printed text and
    // not to the SQL.
    int PythonCount(const char* AWhere)
    {
        return Python(QByteArray("print('{\"n\":%d}' % c.execute(\"SELECT COUNT(*) FROM Parts "
                                 "WHERE ") +
                      AWhere + "\").fetchone()[0])")["n"]
            .toInt();
    }
};

TEST_F(WizardMultiEdit, FilterLinesBuildOneParenthesisedCondition)
{
    // The value contains quotes itself, so the parser has to take the outermost pair as its limits
    // and keep the inner ones.
    const TFilterLine parsed = ParseFilterLine(Line("MAKER", 4, QStringLiteral("a \"b\" c")));
    EXPECT_EQ(parsed.Field, QStringLiteral("MAKER"));
    EXPECT_EQ(parsed.Operator, GetLanguageText(4298));
    EXPECT_EQ(parsed.Value, QStringLiteral("a \"b\" c"));

    QStringList none;
    // The list is changed by the call: an empty one receives the default line, which sets no
    // condition, so all 334 records are found.
    TFilterQuery q = BuildFilterQuery(DB, none);
    EXPECT_EQ(FilterQueryText(DB, q), QStringLiteral("SELECT * FROM Parts"));
    EXPECT_EQ(none, QStringList{DefaultFilterLine(DB)});
    EXPECT_EQ(Count(q), 334);

    QStringList one{Line("MAKER", 4, QStringLiteral("Estrel"))};
    q = BuildFilterQuery(DB, one);
    EXPECT_EQ(q.Shown, QStringLiteral("(\"MAKER\" = 'Estrel')"));
    EXPECT_EQ(Count(q), PythonCount("MAKER='Estrel'"));

    // A line of no known operator leaves; the others each stand in their own parentheses.
    QStringList two{Line("maker", 4, QStringLiteral("Estrel")),
                    QStringLiteral("\"TYP\" resembles \"x\""), Line("TYP", 2, "Relay")};
    q = BuildFilterQuery(DB, two);
    // The caller's list shrinks from three lines to two, so what the user sees agrees with what is
    // run.
    EXPECT_EQ(two.size(), 2);
    EXPECT_EQ(q.Shown, QStringLiteral("((\"MAKER\" = 'Estrel') AND (\"TYP\" LIKE 'Relay%'))"));
    EXPECT_EQ(Count(q), PythonCount("MAKER='Estrel' AND TYP LIKE 'Relay%'"));

    // A field the table lacks is refused by name, never sent.
    QStringList bad{Line("MAKER OR 1=1", 4, {})};
    q = BuildFilterQuery(DB, bad);
    int count = 0;
    String error;
    EXPECT_FALSE(RunFilter(DB, q, nullptr, count, error));
    EXPECT_TRUE(error.contains(QStringLiteral("OR 1=1"))) << error.toStdString();
}

TEST_F(WizardMultiEdit, ValuesAreBoundSoQuotesFindTheirRecord)
{
    // The apostrophe would end an SQL literal early if the value were pasted into the statement.
    const char* hostile = "O'Brien'; DROP TABLE Parts; --";
    // Python binds the text as a parameter, so it is stored exactly as written. The commit is
    // needed before the test's own connection can see it.
    Python(QByteArray("c.execute(\"UPDATE Parts SET DESCR=? WHERE ARTNO='EST-X1005'\",(\"") +
           hostile + "\",))\nc.commit()\nprint('{}')");
    QStringList lines{Line("DESCR", 4, QString::fromLatin1(hostile))};
    const TFilterQuery q = BuildFilterQuery(DB, lines);
    QStringList articles;
    String error;
    ASSERT_TRUE(FilteredArticles(DB, q, articles, error)) << error.toStdString();
    EXPECT_EQ(articles, QStringList{QStringLiteral("EST-X1005")});
    // The same text as a pattern and in the advanced memo finds it too.
    QStringList like{Line("DESCR", 0, QStringLiteral("Brien'; DROP"))};
    // Operator 0 looks inside the field, so a middle piece of the description is enough.
    EXPECT_EQ(Count(BuildFilterQuery(DB, like)), 1);
    // Shown carries the value as a quoted literal. Feeding it to the parser proves that the
    // displayed condition can be taken over as an advanced one and means the same.
    EXPECT_EQ(Count(ParseAdvancedCondition(DB, q.Shown)), 1);
    EXPECT_EQ(PythonCount("1=1"), 334);
}

TEST_F(WizardMultiEdit, TheAdvancedConditionKeepsToItsGrammar)
{
    // Covers the accepted forms in one text: bare, bracketed and quoted field names, nested
    // parentheses, NOT before a comparison and inside NOT LIKE, and a decimal number.
    const TFilterQuery ok = ParseAdvancedCondition(
        DB, QStringLiteral("maker = 'Estrel' AND (PRICE > 100 OR [TYP] LIKE 'Relay%') AND NOT "
                           "\"TYP\" NOT LIKE 'x%' AND PRICE <> 12.5"));
    ASSERT_TRUE(ok.Error.isEmpty()) << ok.Error.toStdString();
    EXPECT_EQ(Count(ok), PythonCount("MAKER='Estrel' AND (PRICE > 100 OR TYP LIKE 'Relay%') "
                                     "AND NOT TYP NOT LIKE 'x%' AND PRICE <> 12.5"));
    // The first token outside the grammar is named; nothing of such a text is run.
    const String end = WizardFormat(64602, {});
    // A comparison must have a field on the left and a literal on the right, so 1 = 1 fails at its
    // first token and MAKER = MAKER at its last. LIKE takes a string only, which rules out 5.
    const struct {
        const char* Text;
        String Named;
    } refused[] = {
        {"MAKER = 'x'; DROP TABLE Parts", ";"},
        {"MAKER = 'x' UNION SELECT * FROM Parts", "UNION"},
        {"1 = 1", "1"},
        {"MAKER = MAKER", "MAKER"},
        {"PRICE > (SELECT 1)", "("},
        {"MAKER LIKE 5", "5"},
        {"(MAKER = 'x'", end},
        {"MAKER = 'open", "'open"},
        {"NOSUCH = 'x'", "NOSUCH"},
    };
    for (const auto& r : refused) {
        const TFilterQuery q = ParseAdvancedCondition(DB, QString::fromUtf8(r.Text));
        // The valid beginning of a refused text must not survive either: MAKER = 'x' before the
        // semicolon leaves no condition and no value.
        EXPECT_TRUE(q.Where.isEmpty() && q.Values.isEmpty()) << r.Text;
        EXPECT_TRUE(q.Error.contains(r.Named)) << r.Text << ": " << q.Error.toStdString();
        int count = 0;
        String error;
        // An empty condition would otherwise select the whole table, so the error in the query has
        // to stop the run.
        EXPECT_FALSE(RunFilter(DB, q, nullptr, count, error)) << r.Text;
    }
    EXPECT_EQ(PythonCount("1=1"), 334);
}

TEST_F(WizardMultiEdit, TheGridShowsTheRecordsFoundReadOnly)
{
    QStringList lines{Line("MAKER", 4, QStringLiteral("Estrel"))};
    QSqlQueryModel model;
    int count = 0;
    String error;
    ASSERT_TRUE(RunFilter(DB, BuildFilterQuery(DB, lines), &model, count, error));
    // The model loads large results in batches and SQLite does not report their size in advance,
    // so rowCount is complete only after everything has been fetched.
    while (model.canFetchMore())
        model.fetchMore();
    EXPECT_EQ(model.rowCount(), count);
    EXPECT_EQ(model.columnCount(), 18);
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(WizardMultiEdit, ThirtyArticlesGetWhatTheUserTookUp)
{
    // Marks the first thirty articles with a value of their own, so the filter has a known set to
    // find.
    Python("ids=[r[0] for r in c.execute('SELECT ARTNO FROM Parts ORDER BY ARTNO LIMIT 30')]\n"
           "c.executemany(\"UPDATE Parts SET MENULINK='M30' WHERE ARTNO=?\",[(i,) for i in ids])\n"
           "c.commit()\nprint('{}')");
    QStringList lines{Line("MENULINK", 4, QStringLiteral("M30"))};
    String error;
    // The articles found go straight into the component's list, which is what the update works
    // through.
    ASSERT_TRUE(FilteredArticles(DB, BuildFilterQuery(DB, lines), C.FArticleArray, error));
    ASSERT_EQ(C.FArticleArray.size(), 30);
    // Taken before the update, to show later which fields were left alone.
    const QJsonObject before = RowOf(C.FArticleArray.first());

    C.FCompName = QStringLiteral("KX");
    // Symbols are filled in but not switched on in the active parts, so they must not reach the
    // records.
    C.SymbData = {Symbol("KA", "A1,A2")};
    // DESCR has no switch here: it is written because a value was entered, while the name KX goes
    // into REFID through the RefId switch.
    SetView("DESCR", QStringLiteral("Edited together"));
    TActiveParts parts;
    parts.RefId = true;
    int steps = 0;
    // The callback keeps the last number reported, which has to arrive at the full thirty.
    const TSeveralUpdateResult r =
        UpdateSeveralArticles(C, DB, parts, [&](int ADone, int) { steps = ADone; });
    EXPECT_EQ(r.Written.size(), 30);
    EXPECT_TRUE(r.Failed.isEmpty());
    EXPECT_EQ(steps, 30);
    // DESCR is counted over the whole table, so thirty also proves that no other record was
    // touched. The total shows that the update added no records.
    const QJsonObject counts =
        Python("q=lambda s:c.execute(s).fetchone()[0]\n"
               "print('{\"refid\":%d,\"descr\":%d,\"all\":%d}' % ("
               "q(\"SELECT COUNT(*) FROM Parts WHERE REFID='KX' AND MENULINK='M30'\"),"
               "q(\"SELECT COUNT(*) FROM Parts WHERE DESCR='Edited together'\"),"
               "q('SELECT COUNT(*) FROM Parts')))");
    EXPECT_EQ(counts["refid"].toInt(), 30);
    EXPECT_EQ(counts["descr"].toInt(), 30);
    EXPECT_EQ(counts["all"].toInt(), 334);
    // Symbols stayed grey: the records keep their own.
    const QJsonObject after = RowOf(C.FArticleArray.first());
    EXPECT_EQ(after["SYMBOL"], before["SYMBOL"]);
    EXPECT_EQ(after["PINS"], before["PINS"]);

    // A value too long for its field fails every article and writes none.
    SetView("STATUS", String(21, u'x'));
    const TSeveralUpdateResult refused = UpdateSeveralArticles(C, DB, parts);
    EXPECT_TRUE(refused.Written.isEmpty());
    EXPECT_EQ(refused.Failed.size(), 30);
    EXPECT_FALSE(refused.Errors.isEmpty());
}

TEST_F(WizardMultiEdit, LongPinTextsGoToOneFileEveryArticleReferences)
{
    for (const QJsonValue v : Python("print(json.dumps({'a':[r[0] for r in c.execute("
                                     "'SELECT ARTNO FROM Parts ORDER BY ARTNO LIMIT 3')]}))")["a"]
                                  .toArray())
        C.FArticleArray.append(v.toString());
    String pins;
    // The numbers are joined until the text passes 220 characters. That happens after 77, at 222
    // characters, or 221 without the last comma, too long for the record to hold directly.
    for (int i = 1; pins.size() <= 220; ++i)
        pins += QStringLiteral("%1,").arg(i);
    pins.chop(1);
    C.FCompName = QStringLiteral("XM");
    C.SymbData = {Symbol("XT", "")};
    // Replaces the empty pins given to Symbol one line above.
    C.SymbData[0].SetPinDataStr(pins);
    TActiveParts parts;
    parts.Symbols = true;

    // Refused for another value: no file is left behind.
    SetView("STATUS", String(21, u'x'));
    // The value is refused although the pins are fine, so the check has to come before the pin
    // file is written or the file has to be removed again.
    const TSeveralUpdateResult refused = UpdateSeveralArticles(C, DB, parts);
    EXPECT_TRUE(refused.Written.isEmpty());
    EXPECT_TRUE(refused.PinFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Dir.File("XM.PIN")));

    SetView("STATUS", QStringLiteral("ok"));
    const TSeveralUpdateResult r = UpdateSeveralArticles(C, DB, parts);
    ASSERT_EQ(r.Written.size(), 3) << r.Errors.join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo(r.PinFile).fileName(), QStringLiteral("XM.PIN"));
    // The file is named after the component and not after an article, so the three records can
    // share it.
    for (const String& a : C.FArticleArray) {
        EXPECT_EQ(RowOf(a)["PINS"].toString(), QStringLiteral("FILE=XM.PIN"));
        EXPECT_EQ(RowOf(a)["SYMBOL"].toString(), QStringLiteral("XT"));
    }
    String error;
    const QStringList lines = librarytest::ReadUtf16LinesByPython(Dir.File("XM.PIN"), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The file may break the text into several lines, but joined without a separator they must
    // give back every character.
    EXPECT_EQ(lines.join(QString()), pins);
}

TEST_F(WizardMultiEdit, TheKindAndMechanicalValuesGoIntoEveryArticleWhenTakenUp)
{
    C.FArticleArray.clear();
    for (const QJsonValue v : Python("print(json.dumps({'a':[r[0] for r in c.execute("
                                     "'SELECT ARTNO FROM Parts ORDER BY ARTNO LIMIT 3')]}))")["a"]
                                  .toArray())
        C.FArticleArray.append(v.toString());
    ASSERT_EQ(C.FArticleArray.size(), 3);
    ASSERT_TRUE(C.FCWCodeActive);
    C.SetCWCode(cwc_JumperLinks);
    C.JumpDistanBetConns = QStringLiteral("7.5");
    TActiveParts parts;
    // The jumper distance is already set, but only the kind is switched on, so CWCODE changes and
    // MECSYM stays null.
    parts.Kind = true;
    EXPECT_EQ(UpdateSeveralArticles(C, DB, parts).Written.size(), 3);
    // The mechanical values stayed grey: the records keep their own.
    for (const String& a : C.FArticleArray) {
        EXPECT_EQ(RowOf(a)["CWCODE"].toString(), QStringLiteral("J"));
        EXPECT_TRUE(RowOf(a)["MECSYM"].isNull()) << a.toStdString();
    }
    // The kind stays switched on. The second run adds the mechanical text, built from the distance
    // of 7.5 for the jumper kind.
    parts.Mecs = true;
    EXPECT_EQ(UpdateSeveralArticles(C, DB, parts).Written.size(), 3);
    for (const String& a : C.FArticleArray)
        EXPECT_EQ(RowOf(a)["MECSYM"].toString(), QStringLiteral("#X7.5mm"));
}

} // namespace
