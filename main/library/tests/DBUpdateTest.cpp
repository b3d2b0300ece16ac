// The update of placed symbols from the component database, on the sample project and a copy of
// the sample database through the library of the build.

#include "library/DBUpdate.h"

#include "cadfile/ProjectFileIo.h"
#include "cadfile/tests/CadFileTestSupport.h"
#include "database/library/client/KvnDBDlg.h"
#include "document/DocPage.h"
#include "library/DatabaseData.h"
#include "library/tests/LibraryTestSupport.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Runs the database update over the shipped sample project and checks the texts, the counters and
// the result lists it leaves. SetUp opens a copy of the sample database, loads the project and
// picks three plain symbols, which it names apart so that each is its own component. A test gives
// them articles with Set, runs Update with a choice of mode bits and looks at the same symbols
// again. The run covers the whole drawing unless one object is asked for, so other symbols may
// change as well.
class DatabaseUpdate : public cadtest::ProjectFileTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(librarytest::OpenSampleDatabase(Db.Path()));
        Drawing = LoadShippedSample();
        // Three plain symbols of the first schematic page with pins.
        for (int p = 0; p < Drawing->Pages()->Count() && Picked.size() < 3; ++p) {
            TDocPage* page = Drawing->Pages()->Page(p);
            if (!page->NormalOrPowerSchematic() || !page->Symbols())
                continue;
            for (int i = 0; i < page->Symbols()->Count() && Picked.size() < 3; ++i) {
                TGdrSymbol* s = page->Symbols()->Symbol(i);
                // Terminals, other object types and symbols without texts are passed over, since
                // the tests write article, type and function into the texts.
                if (s->SymbolObjectType() == ot_Symbol && !s->IsTerminal() && s->SymbolTexts())
                    Picked.push_back(s);
            }
        }
        ASSERT_EQ(Picked.size(), 3u);
        // Each its own component.
        for (int i = 0; i < 3; ++i)
            Picked[size_t(i)]->SymbolTexts()->SetName(QString("ZZ%1").arg(i));
    }
    void TearDown() override { librarytest::CloseDatabase(); }
    TGdrSymbol* Symbol(int I) { return Picked[size_t(I)]; }
    void Set(int I, const String& AArticle, const String& AType, const String& AFunction)
    {
        Symbol(I)->SymbolTexts()->SetArticle(AArticle);
        Symbol(I)->SymbolTexts()->SetSymbType(AType);
        Symbol(I)->SymbolTexts()->SetSymbFunction(AFunction);
    }
    // The results object gets the bit for unknown symbols on top of the mode, so that its list
    // exists in every test. The run itself is given the mode alone.
    TDBUpDateResults Update(Word AMode, TObject* AObject = nullptr)
    {
        TDBUpDateResults results(AMode | dbu_UnknownSymbols);
        UpdateSymbolsFromDatabase(nullptr, AMode, Drawing.get(), AObject, nullptr, &results,
                                  nullptr);
        return results;
    }
    // A list that was not created counts as holding nothing, so a false answer alone does not show
    // that the list exists.
    static bool Holds(const std::unique_ptr<TDBSymbolList>& AList, TGdrSymbol* S)
    {
        return AList && std::find(AList->begin(), AList->end(), S) != AList->end();
    }
    mrltest::TempDir Db;
    std::unique_ptr<TDrawing> Drawing;
    // Pointers into the drawing's pages, not owned here; they are valid only as long as Drawing
    // lives and the symbols stay in it.
    std::vector<TGdrSymbol*> Picked;
};

// A run of many look-ups reads the rows' records ahead; each answers as a single look-up does.
TEST_F(DatabaseUpdate, ARunOfManyLookUpsAnswersAsSingleLookUps)
{
    auto* Data = dynamic_cast<TDatabaseData*>(Drawing->DatabaseData());
    ASSERT_TRUE(Data);
    QStringList Articles;
    {
        // The connection has its own name and lives in an inner block: Qt wants the database and
        // query objects gone before removeDatabase is called for that name.
        QSqlDatabase Sample = QSqlDatabase::addDatabase("QSQLITE", "run_articles");
        Sample.setDatabaseName(Db.File("Components.sqlite"));
        ASSERT_TRUE(Sample.open());
        QSqlQuery Q("SELECT ARTNO, ALTART FROM Parts ORDER BY ARTNO LIMIT 60", Sample);
        // The alternative article number is used where the record has one, so the look-ups go
        // through both columns.
        while (Q.next())
            Articles << (Q.value(1).toString().isEmpty() ? Q.value(0) : Q.value(1)).toString();
    }
    QSqlDatabase::removeDatabase("run_articles");
    ASSERT_EQ(Articles.size(), 60);
    // One article that does not exist and the first 20 once more give 81 look-ups, so misses and
    // repeats are covered too.
    Articles << QStringLiteral("NO-SUCH-ARTICLE") << Articles.mid(0, 20);
    // The component database's own answers, one find each.
    QStringList Single;
    for (const String& A : Articles) {
        // Just found or not found is kept, because the two look-ups need not return the same
        // positive number. Each article adds two entries, this flag and then its type and
        // function, in the same order as in the run below.
        Single << QString::number(kvndbdlg::FindDBArticle(A) > 0);
        kvndbdlg::GetFieldValues();
        Single << kvndbdlg::GetTypeVal() + u'|' + kvndbdlg::GetFunctionVal();
    }
    Data->UpdateDBStructure();
    for (int Run = 0; Run < 2; ++Run) {
        // The first run makes the rows; the second finds them all and reads them ahead.
        SCOPED_TRACE(Run);
        Data->BeginMultipleDBLookups(false);
        QStringList InRun;
        for (const String& A : Articles) {
            InRun << QString::number(Data->FindArticle(A) > 0);
            Data->GetFieldValues();
            InRun << Data->GetTypeVal() + u'|' + Data->GetFunctionVal();
        }
        Data->EndMultipleDBLookups();
        EXPECT_EQ(InRun, Single);
    }
}

// Fill writes a text only where it is empty, and replace overwrites it. With the type Mine, fill
// keeps Mine and replace gives Contactor K01. Type and function have bits of their own, so a
// function mode leaves the type alone.
TEST_F(DatabaseUpdate, TypeAndFunctionTextsFollowTheModeBits)
{
    struct TCase {
        Word Mode;
        const char* Type;
        const char* Function;
        const char* WantType;
        const char* WantFunction;
    };
    for (const TCase& c : {
             TCase{dbu_TypeFill, "", "", "Contactor K01", ""},
             TCase{dbu_TypeFill, "Mine", "", "Mine", ""},
             TCase{dbu_TypeReplace, "Mine", "", "Contactor K01", ""},
             TCase{dbu_FunctionFill, "", "Own", "", "Own"},
             TCase{dbu_FunctionReplace, "", "Own", "", "Contactor"},
             TCase{dbu_TypeReplace | dbu_FunctionReplace, "a", "b", "Contactor K01", "Contactor"},
         }) {
        // The sample's other symbols carry articles of the database too (the PLC's, and the
        // sample's own components for the single-line diagram): a run that writes types changes
        // some of theirs as well, and counts each type it changed.
        auto* Data = dynamic_cast<TDatabaseData*>(Drawing->DatabaseData());
        ASSERT_TRUE(Data);
        // Collects the types of the symbols other than the first picked one, in page order. Two
        // calls can be compared index by index as long as no symbol is added or removed between
        // them.
        const auto others = [&] {
            QStringList types;
            for (int p = 0; p < Drawing->Pages()->Count(); ++p)
                if (TSymbols* symbols = Drawing->Pages()->Page(p)->Symbols())
                    for (int i = 0; i < symbols->Count(); ++i)
                        if (const TSymbolTexts* t = symbols->Symbol(i)->SymbolTexts();
                            t && symbols->Symbol(i) != Symbol(0))
                            types << t->SymbType();
            return types;
        };
        Set(0, "DEL-K1001", c.Type, c.Function);
        // Taken anew for each case, because the drawing is shared by the whole loop and keeps what
        // earlier cases wrote.
        const QStringList before = others();
        const TDBUpDateResults results = Update(c.Mode);
        const QStringList after = others();
        ASSERT_EQ(after.size(), before.size());
        int changed = 0;
        for (qsizetype i = 0; i < before.size(); ++i)
            changed += before[i] != after[i];
        EXPECT_EQ(Symbol(0)->SymbolTexts()->SymbType(), c.WantType) << c.Mode;
        EXPECT_EQ(Symbol(0)->SymbolTexts()->SymbFunction(), c.WantFunction) << c.Mode;
        // The first symbol counts 1 only if its text really changes: a fill that finds Mine adds
        // 0, a replace adds 1. The changes on the other symbols come on top.
        EXPECT_EQ(results.TypeUpdCount, (String(c.Type) != c.WantType ? 1 : 0) + changed) << c.Mode;
        if (!(c.Mode & (dbu_TypeFill | dbu_TypeReplace))) {
            EXPECT_EQ(changed, 0) << c.Mode;
        }
        // The run must not leave its processed mark on the symbol, or the mark would still be
        // there for the next case.
        EXPECT_FALSE(Symbol(0)->Processed());
    }
}

TEST_F(DatabaseUpdate, UnknownAndMissingArticlesAreCollected)
{
    // One symbol for each outcome: a known article, an article the database does not have, and no
    // article at all.
    Set(0, "DEL-K1001", "", "");
    Set(1, "NO-SUCH-ARTICLE", "Kept", "");
    Set(2, "", "", "");
    const TDBUpDateResults results =
        Update(dbu_TypeReplace | dbu_UnknownArticles | dbu_MissingArticles);
    EXPECT_TRUE(Holds(results.UnknownArt, Symbol(1)));
    EXPECT_FALSE(Holds(results.UnknownArt, Symbol(0)));
    EXPECT_TRUE(Holds(results.MissingArt, Symbol(2)));
    EXPECT_FALSE(Holds(results.MissingArt, Symbol(0)));
    // An unknown article leaves the type as it was, even in replace mode.
    EXPECT_EQ(Symbol(1)->SymbolTexts()->SymbType(), "Kept");
    EXPECT_TRUE(results.AnyResults());
    EXPECT_TRUE(results.AnyUpdates());

    // Without the result bits the lists do not exist; one symbol alone is updated.
    Set(0, "BRA-Q1003", "", "");
    // With dbu_Objects the run is limited to the object handed over, here the first symbol.
    const TDBUpDateResults alone = Update(dbu_TypeFill | dbu_Objects, Symbol(0));
    EXPECT_EQ(alone.UnknownArt, nullptr);
    EXPECT_EQ(Symbol(0)->SymbolTexts()->SymbType(), "Motor breaker Q03");
}

TEST_F(DatabaseUpdate, ATypeLinkedToATagNumberStaysUnlessAskedFor)
{
    Set(0, "DEL-K1001", "Tagged", "");
    // The tag number ties the type text to a tag, and a plain replace then passes over it.
    Symbol(0)->SymbolTexts()->TypeText()->SetTagNo(3);
    Update(dbu_TypeReplace);
    EXPECT_EQ(Symbol(0)->SymbolTexts()->SymbType(), "Tagged");
    TDBUpDateResults results(dbu_TypeReplace);
    // NoVarsOnly lifts that protection. Update has no way to set it, so the call is made directly.
    results.NoVarsOnly = true;
    UpdateSymbolsFromDatabase(nullptr, dbu_TypeReplace, Drawing.get(), nullptr, nullptr, &results,
                              nullptr);
    EXPECT_EQ(Symbol(0)->SymbolTexts()->SymbType(), "Contactor K01");
}

TEST_F(DatabaseUpdate, AContactTakesTheEntryOfItsTypeAndPinCountAndItsPageIsStamped)
{
    // The record's symbol "KA" is a change-over contact (three pins) in the library here.
    mrltest::TempDir Lib;
    // The sample's contact is copied under the name the record asks for, and the symbol library is
    // pointed at that folder. Without both, the record's symbol could not be looked up here.
    ASSERT_TRUE(QFile::copy(mrltest::SourceDir() + "/data/Symbols/IEC_CO.SYM", Lib.File("KA.SYM")));
    FSettings->SetLibraries(lt_Symbol, Lib.Path() + u'/');
    TGdrLibType* Contact = LoadSymbolAsLibType(mrltest::SourceDir() + "/data/Symbols/IEC_CO.SYM",
                                               *Drawing, 0, true, String());
    ASSERT_NE(Contact, nullptr);
    ASSERT_EQ(Contact->SymbolType1(), st_Switch);
    // The symbol is built on the type the drawing's list returns, not on the one just loaded.
    Contact = Drawing->LibTypes()->InsertLibType(Contact, false);
    auto* S = new TGdrSymbol(Contact, true, true);
    S->SymbolTexts()->SetName("ZZ9");
    S->SymbolTexts()->SetArticle("BRA-KA1002");
    TDocPage* Page = SymbolPage(Symbol(0));
    Page->InsertSymbol(S);
    // Set to 0 so that any stamp made by the update shows.
    Page->SetPageTime(0);
    const TDBUpDateResults results = Update(dbu_SymbolMatch | dbu_PinNames | dbu_TypeFill);
    // The placed contact comes from IEC_CO while the record names KA. It fits an entry by type and
    // pin count, so it is listed as a wrong symbol and not as an unknown one, and it still takes
    // the entry's pin names and type.
    EXPECT_TRUE(Holds(results.WrongSymb, S));
    EXPECT_FALSE(Holds(results.UnknownSymb, S));
    EXPECT_EQ(S->Connections()->GetItem(0)->PinName(), "A1");
    EXPECT_EQ(S->Connections()->GetItem(2)->PinName(), "11");
    EXPECT_EQ(S->SymbolTexts()->SymbType(), "Relay KA02");
    EXPECT_NE(Page->PageTime(), 0);

    // A coil of two pins fits no entry: it is an unknown symbol, its page untouched otherwise.
    S->SymbolTexts()->SetArticle("DEL-K1001");
    const TDBUpDateResults other = Update(dbu_SymbolMatch);
    EXPECT_FALSE(Holds(other.WrongSymb, S));
    EXPECT_TRUE(Holds(other.UnknownSymb, S));
}

} // namespace
