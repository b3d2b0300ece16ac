// The symbol and pin field syntax of component records, and the list splitter under it.

#include "wizard/CompSymbolSyntax.h"
#include "foundation/ProgramState.h"
#include "tests/testmain/TestSupport.h"
#include "wizard/WizardComponent.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <gtest/gtest.h>

#include <random>

namespace {

// Seeded random fields and pin texts through every function of the symbol field syntax, one
// line per result, so that a faster path shows any change of output.
void DumpRandomFields(QTextStream& AOut, unsigned ASeed, int ACount)
{
    // Separators and brackets are repeated so that they are drawn more often than letters, and the
    // text ends in letters outside ASCII. The order and the repeats decide what each random number
    // picks, so any edit here changes the expected digests.
    const QString alphabet = QString::fromUtf8(
        ";;;;||[[]]##(()),,**==MNWRTPX\xc2\xa7 ?.0123ABKfileFILE\xc4\xb1\xc3\x9f\xef\xac\x81");
    // The standard fixes the numbers mt19937 gives for a seed. They are reduced with % instead of
    // a library distribution, whose results may differ between standard libraries, so the dump is
    // repeatable.
    std::mt19937 rng(ASeed);
    const auto text = [&](int AMaxSize) {
        QString t;
        // The size runs from 0 to AMaxSize inclusive, so empty texts occur too.
        const int size = int(rng() % unsigned(AMaxSize + 1));
        for (int i = 0; i < size; ++i)
            t += alphabet[int(rng() % unsigned(alphabet.size()))];
        return t;
    };
    // Items repeated on purpose: runs and counts.
    const auto runs = [&] {
        QString t;
        const int items = 1 + int(rng() % 6);
        for (int i = 0; i < items; ++i) {
            const QString item = text(5);
            const int times = 1 + int(rng() % 4);
            for (int k = 0; k < times; ++k) {
                // While the text is empty, a separator is written in one of eight draws, which
                // gives fields that begin with an empty item. Once there is text, the first
                // condition is true and no number is drawn for it; reordering the two would shift
                // all later draws.
                if (!t.isEmpty() || rng() % 8 == 0)
                    t += rng() % 6 == 0 ? u'|' : u';';
                t += item;
            }
            // Counts run from #0 to #13, which covers the bad zero and numbers of two digits.
            if (rng() % 3 == 0)
                t += u'#' + QString::number(int(rng() % 14));
        }
        return rng() % 3 == 0 ? u'[' + t + u']' : t;
    };
    // Invented library facts that depend on the name alone, so they repeat from run to run. Names
    // without "A" or "K" are reported as not found although their other facts are filled in.
    const TLibSymbolLookup lookup = [](const String& AName) {
        TLibSymbolFacts facts;
        facts.Found = AName.contains(u'A') || AName.contains(u'K');
        facts.Type1 = TSymbolType(AName.size() % 7);
        facts.Type2 = TSymbolType(AName.size() % 3);
        facts.Connections = int(AName.size());
        return facts;
    };
    for (int i = 0; i < ACount; ++i) {
        // Even rounds take free text, up to 40 characters when i is divisible by 6 and up to 16
        // otherwise; odd rounds take repeated items.
        const String field = i % 2 == 0 ? text(i % 3 == 0 ? 40 : 16) : runs();
        const String pins = text(i % 5 == 0 ? 30 : 12);
        AOut << "F " << field << " P " << pins << '\n';
        for (const char16_t separator : {u';', u','})
            for (const bool merge : {true, false}) {
                QStringList items;
                SplitStringIntoArray(separator, field, items, merge);
                // The joining character does not occur in the alphabet, so the item borders stay
                // visible in the dump.
                AOut << " S" << merge << ' ' << items.size() << ':'
                     << items.join(QStringLiteral("\x01")) << '\n';
            }
        AOut << " A " << AppendRunCount(pins, i % 4) << '\n';
        // GetSymbCountNumber rewrites the text it is given, so it works on a copy and the later
        // calls still see the field as drawn.
        String entry = field;
        bool diff = false;
        const int count = GetSymbCountNumber(entry, diff);
        AOut << " G " << count << ' ' << diff << ' ' << entry << '\n';
        AOut << " C " << CompressSymbolRuns(field) << '\n';
        // Variant 0 reads the field plainly, variant 1 as a cable's, and variant 2 with the
        // library lookup.
        for (int variant = 0; variant < 3; ++variant) {
            TMyComponent c;
            c.SymbData = SymbolRecordsFromField(field, pins, variant == 1,
                                                variant == 2 ? lookup : TLibSymbolLookup());
            for (const TArrayOfCompData& r : c.SymbData)
                AOut << " R " << r.fBadPinStr << ' ' << r.fAltNo << ' '
                     << r.NumberOfConnectionPoints << ' ' << r.SymLibFileName << '\x01'
                     << int(r.SymbolType) << ' ' << int(r.SymbolType2) << ' '
                     << int(r.SymbolBirthType) << ' ' << int(r.SymbolBirthType2) << ' '
                     << r.SymbolSubName << '\x01' << r.SymbolShownState << ' ' << r.KVNType
                     << '\x01' << r.BadKVNTYPE << ' ' << r.PinDataStr() << '\n';
            // With the library type equal to the symbol type, the first build writes no type
            // suffixes; the build after it changes types and a state to bring suffixes in.
            for (TArrayOfCompData& r : c.SymbData)
                r.SymbolBirthType = r.SymbolType;
            AOut << " B " << BuildSymbolFieldText(c) << '\n';
            if (!c.SymbData.empty()) {
                // If there is one record, front and back are the same and st_MasterRef replaces
                // st_Terminal.
                c.SymbData.front().SymbolType = st_Terminal;
                c.SymbData.back().SymbolType = st_MasterRef;
                c.SymbData.back().SymbolShownState = 3;
                AOut << " B2 " << BuildSymbolFieldText(c) << '\n';
            }
        }
    }
}

// Count is -1 for a bad entry, whose text then stays as it was. An empty Expanded means that the
// text is not compared, which spares the table the very long ones.
struct TCountCase {
    const char* Entry;
    int Count;
    const char* Expanded;
    bool Diff;
};

TEST(CompSymbolSyntax, CountsAndExpandsEntries)
{
    // A "#" at the very start belongs to the name, so "#12" is one symbol, while "#1#2" is two of
    // "#1". In a group the alternatives add up before the outer count multiplies them: "[A;B|C]#2"
    // gives (2 + 1) * 2 = 6. The limit of 10000 is itself allowed: "[A|B]#5000" passes,
    // "[A|B]#5001" would be 10002 and is bad.
    const TCountCase cases[] = {
        {"A#3", 3, "A", false},
        {"#12", 1, "#12", false},
        {"#1#2", 2, "#1", false},
        {"A#0", -1, "A#0", false},
        {"A#x", -1, "A#x", false},
        {"K1(A#2)", 2, "K1(A)", false},
        {"A#", 1, "A#", false},
        {"[A|B]#2", 4, "1*A;2*B;1*A;2*B;", true},
        {"[A#12|B]", 13, "", true},
        {"[A;B|C]#2", 6, "1*A;1*B;2*C;1*A;1*B;2*C;", true},
        {"[A#0|B]", -1, "[A#0|B]", true},
        // Counts beyond the symbols a component can have are bad, never that many records.
        {"A#10000", 10000, "A", false},
        {"A#10001", -1, "A#10001", false},
        {"A#2000000000", -1, "A#2000000000", false},
        {"A#99999999999", -1, "A#99999999999", false},
        {"[A|B]#5000", 10000, "", true},
        {"[A|B]#5001", -1, "[A|B]#5001", true},
        {"[A|B]#999999999", -1, "[A|B]#999999999", true},
        {"[A|B]#99999999999", -1, "[A|B]#99999999999", true},
        {"[A#9999|B#2]", -1, "[A#9999|B#2]", true},
        {"[A#2000000000|B#2000000000]", -1, "[A#2000000000|B#2000000000]", true},
        {"[A|B]#x", 2, "1*A;2*B;", true},
    };
    for (const TCountCase& c : cases) {
        String entry = QString::fromUtf8(c.Entry);
        // Starts as the opposite of the expected value, so the comparison fails if the function
        // does not set it.
        bool diff = !c.Diff;
        EXPECT_EQ(GetSymbCountNumber(entry, diff), c.Count) << c.Entry;
        EXPECT_EQ(diff, c.Diff) << c.Entry;
        if (*c.Expanded) {
            EXPECT_EQ(entry, QString::fromUtf8(c.Expanded)) << c.Entry;
        }
    }
    // The table gives just the count of 13 for this entry; here its text is checked, twelve
    // symbols of alternative 1 and one of alternative 2.
    String twelve = QStringLiteral("[A#12|B]");
    bool diff = false;
    GetSymbCountNumber(twelve, diff);
    EXPECT_EQ(twelve, QStringLiteral("1*A;").repeated(12) + QStringLiteral("2*B;"));
}

struct TItemCase {
    int ProgramType;
    const char* Item;
    const char* Name;
    const char* SubName;
    TSymbolType Type1, Type2;
    int State;
};

TEST(CompSymbolSyntax, TakesItemsApart)
{
    // The program type is global state that changes how items are read. It is restored after the
    // loop, which is always reached because the EXPECT checks inside do not end the test.
    const int oldType = ProgramType();
    // With type 2, "relay=t,p" is a name with two symbol types; with type 0 the whole of it is the
    // name. The name is put in upper case and the sub-name is not. A marker such as "*M" sets the
    // type and is cut off with what follows, an unknown "*X" is just cut off, and the "(x)" behind
    // a "?" makes no sub-name. An item beginning with "#" is left whole.
    const TItemCase cases[] = {
        {2, "k1(relay=t,p\u00a72)", "RELAY", "k1", st_Terminal, st_Plc, 2},
        {0, "k1(relay=t,p\u00a72)", "RELAY=T,P", "k1", st_None, st_None, 2},
        {0, "A*M=N", "A", "", st_MasterRef, st_None, 0},
        {0, "A=*W=N", "A", "", st_WithRef, st_None, 0},
        {0, "A*X", "A", "", st_None, st_None, 0},
        {0, "a?ignored(x)", "A", "", st_None, st_None, 0},
        {2, "#1x2=R", "#1x2=R", "", st_None, st_None, 0},
    };
    for (const TItemCase& c : cases) {
        SetProgramType(c.ProgramType);
        String item = QString::fromUtf8(c.Item);
        // The start values differ from the expected ones, so an output that is not written shows
        // up as a failure.
        String sub = QStringLiteral("old");
        int state = -1;
        TSymbolType t1 = st_Cable, t2 = st_Cable;
        // The second type comes before the first in the parameter list; both have the same C++
        // type, so swapping them would compile.
        GetSubNameAndTypesAndState(item, sub, state, t2, t1);
        EXPECT_EQ(item, QString::fromUtf8(c.Name)) << c.Item;
        EXPECT_EQ(sub, QString::fromUtf8(c.SubName)) << c.Item;
        EXPECT_EQ(t1, c.Type1) << c.Item;
        EXPECT_EQ(t2, c.Type2) << c.Item;
        EXPECT_EQ(state, c.State) << c.Item;
    }
    SetProgramType(oldType);

    EXPECT_TRUE(IsBadSymbolEntry(QStringLiteral("K1(A")));
    EXPECT_TRUE(IsBadSymbolEntry(QStringLiteral("A)B(")));
    EXPECT_TRUE(IsBadSymbolEntry(QStringLiteral("A|B")));
    EXPECT_FALSE(IsBadSymbolEntry(QStringLiteral("K1(A)")));
}

TArrayOfCompData Record(const char* AName, int AAlt = 0)
{
    // Both types are equal, as for a symbol whose type was not changed, so the built text has no
    // type suffix unless a test changes one of them.
    TArrayOfCompData r;
    r.SymLibFileName = QString::fromUtf8(AName);
    r.fAltNo = AAlt;
    r.SymbolType = r.SymbolBirthType = st_Normal;
    return r;
}

TEST(CompSymbolSyntax, BuildsTheSymbolField)
{
    TMyComponent c;
    c.SymbData = {Record("A"), Record("A"), Record("A")};
    EXPECT_EQ(BuildSymbolFieldText(c), QStringLiteral("A#3"));
    c.SymbData = {Record("A", 1), Record("B", 2)};
    EXPECT_EQ(BuildSymbolFieldText(c), QStringLiteral("[A|B]"));
    // Alternative 0 means outside any alternatives, so C closes the bracket and follows it as an
    // item of its own.
    c.SymbData = {Record("A", 1), Record("B", 2), Record("C", 0)};
    EXPECT_EQ(BuildSymbolFieldText(c), QStringLiteral("[A|B];C"));

    // The folder and the extension of a library file stay out; a sub-name carries the count.
    c.SymbData = {Record("/lib/Relay.SYM"), Record("K1"), Record("K1"), Record("K1")};
    for (size_t i = 1; i < 4; ++i) {
        c.SymbData[i].SymbolSubName = QStringLiteral("X");
        c.SymbData[i].SymLibFileName = QStringLiteral("A");
    }
    EXPECT_EQ(BuildSymbolFieldText(c), QStringLiteral("Relay;X(A#3)"));

    // A type equal to the library's is no suffix; a changed one is, and a bad entry goes back
    // as it was read.
    TArrayOfCompData relay = Record("K");
    c.SymbData = {relay};
    EXPECT_EQ(BuildSymbolFieldText(c), QStringLiteral("K"));
    // The type now differs from the library type st_Normal and gives "=R"; the state 2 follows it
    // after the section sign.
    c.SymbData[0].SymbolType = st_Relay;
    c.SymbData[0].SymbolShownState = 2;
    EXPECT_EQ(BuildSymbolFieldText(c), QStringLiteral("K=R\u00a72"));
    TArrayOfCompData bad = Record("ignored");
    // For a bad record the text in KVNType is written back and the symbol file name "ignored" is
    // not used.
    bad.BadKVNTYPE = true;
    bad.KVNType = QStringLiteral("A#x");
    c.SymbData = {bad, Record("B")};
    EXPECT_EQ(BuildSymbolFieldText(c), QStringLiteral("A#x;B"));

    c.FCWCodeActive = true;
    // The kind cwc_Wire gives an empty field although SymbData still holds two records.
    c.SetCWCode(cwc_Wire);
    EXPECT_EQ(BuildSymbolFieldText(c), QString());
    c.SetCWCode(cwc_Normal);
}

TEST(CompSymbolSyntax, ParsedFieldsBuildBackTheSameText)
{
    // These are texts already in the form the builder writes. "[A|B]#2", for example, would not
    // do, since it is built back as "[A|B];[A|B]".
    const char* texts[] = {"A#3", "[A|B]", "[A|B];C", "[A#12|B]", "K1(A#2);B", "A#x;B"};
    for (const char* text : texts) {
        TMyComponent c;
        c.SymbData = SymbolRecordsFromField(QString::fromUtf8(text), QString(), false, {});
        // Library types equal to the entry's keep the text free of suffixes.
        for (TArrayOfCompData& r : c.SymbData)
            r.SymbolBirthType = r.SymbolType;
        EXPECT_EQ(BuildSymbolFieldText(c), QString::fromUtf8(text)) << text;
    }
}

TEST(CompSymbolSyntax, RecordsTakePinsAndLibraryFacts)
{
    // The pin text is split at ";" in step with the symbols: K1 gets "1,2" and K2 gets "3,4".
    const auto records = SymbolRecordsFromField(QStringLiteral("K1;K2"), QStringLiteral("1,2;3,4"),
                                                false, [](const String& AName) {
                                                    TLibSymbolFacts f;
                                                    // For K2 the lookup still returns a relay with two
                                                    // connections but leaves Found false, so the record
                                                    // must keep st_None and 0.
                                                    f.Found = AName == QStringLiteral("K1");
                                                    f.Type1 = st_Relay;
                                                    f.Connections = 2;
                                                    return f;
                                                });
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].PinDataStr(), QStringLiteral("1,2"));
    EXPECT_EQ(records[1].PinDataStr(), QStringLiteral("3,4"));
    EXPECT_EQ(records[0].SymbolType, st_Relay);
    EXPECT_EQ(records[0].SymbolBirthType, st_Relay);
    EXPECT_EQ(records[0].NumberOfConnectionPoints, 2);
    EXPECT_EQ(records[1].SymbolType, st_None);
    EXPECT_EQ(records[1].NumberOfConnectionPoints, 0);

    // A cable shows only its first entry; alternatives keep their numbers.
    EXPECT_EQ(SymbolRecordsFromField(QStringLiteral("C1;C2"), QString(), true, {}).size(), 1u);
    const auto alt = SymbolRecordsFromField(QStringLiteral("[A|K1]"), QString(), false, {});
    ASSERT_EQ(alt.size(), 2u);
    // Alternatives count from 1, so the symbol after the first "|" has number 2.
    EXPECT_EQ(alt[1].fAltNo, 2);
    EXPECT_EQ(alt[1].KVNType, QStringLiteral("K1"));
    const auto bad = SymbolRecordsFromField(QStringLiteral("A#0"), QString(), false, {});
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_TRUE(bad[0].BadKVNTYPE);
    EXPECT_EQ(bad[0].KVNType, QStringLiteral("A#0"));

    // Entries valid alone but together beyond the symbol limit: the one that passes it is bad,
    // kept as it was read, and the entries after it still count.
    TMyComponent many;
    many.SymbData =
        SymbolRecordsFromField(QStringLiteral("A#6000;[B|C]#2001;D#1"), QString(), false, {});
    // 6000 symbols fit, but 2 * 2001 = 4002 more would make 10002. The group therefore becomes the
    // single bad record 6000, and D is record 6001, 6002 in all. This is an ASSERT because the
    // checks below index up to 6001.
    ASSERT_EQ(many.SymbData.size(), 6002u);
    EXPECT_FALSE(many.SymbData[5999].BadKVNTYPE);
    EXPECT_TRUE(many.SymbData[6000].BadKVNTYPE);
    EXPECT_EQ(many.SymbData[6000].KVNType, QStringLiteral("[B|C]#2001"));
    EXPECT_EQ(many.SymbData[6001].SymLibFileName, QStringLiteral("D"));
    for (TArrayOfCompData& r : many.SymbData)
        r.SymbolBirthType = r.SymbolType;
    // "D#1" comes back as "D", because a count of one is not written.
    EXPECT_EQ(BuildSymbolFieldText(many), QStringLiteral("A#6000;[B|C]#2001;D"));
    const auto hostile = SymbolRecordsFromField(QStringLiteral("A#2000000000;[A|B]#999999999"),
                                                QString(), false, {});
    // Each oversized entry becomes one bad record, so the counts in the text never decide how many
    // records are made.
    ASSERT_EQ(hostile.size(), 2u);
    EXPECT_TRUE(hostile[0].BadKVNTYPE && hostile[1].BadKVNTYPE);
}

TEST(CompSymbolSyntax, ListSplitter)
{
    struct TCase {
        QChar Sep;
        const char* Text;
        bool Merge;
        QStringList Items;
    };
    // An empty item between separators is kept, but a trailing separator adds none. A prefix with
    // "(" is repeated for each part and closed even if the text lacks the ")". Merge decides
    // whether a separator inside square brackets cuts, and with it an unclosed "[a;b" stays one
    // item.
    const TCase cases[] = {
        {u';', "a;b;;c", false, {"a", "b", "", "c"}},
        {u';', "a;b;", false, {"a", "b"}},
        {u',', "X1(A,B", false, {"X1(A)", "X1(B)"}},
        {u',', "K1(A,B,C)", false, {"K1(A)", "K1(B)", "K1(C)"}},
        {u';', "[a;b]", true, {"[a;b]"}},
        {u';', "[a;b]", false, {"[a", "b]"}},
        {u';', "[a;b", true, {"[a;b"}},
    };
    for (const TCase& c : cases) {
        QStringList items;
        SplitStringIntoArray(c.Sep, QString::fromUtf8(c.Text), items, c.Merge);
        EXPECT_EQ(items, c.Items) << c.Text;
    }
}

// One table over the syntax's corners: the list splitter (";" with groups merged back), the
// count of one entry, the records of a whole field (alternative number, name, bad mark) and the
// field built back from them. The splitter and the parser work on views of the text; these are
// the results of the plain string-by-string reading they replaced.
TEST(CompSymbolSyntax, FieldTableReadsAndBuildsBack)
{
    // Count and Expanded come from GetSymbCountNumber applied to the whole text as if it were a
    // single entry, so for fields of several items they differ from the records. Records lists
    // alternative number, name and mark of each record. Built differs from Text where the builder
    // has a shorter or more regular form.
    struct TFieldCase {
        const char* Text;
        QStringList Items;
        int Count;
        const char* Expanded;
        const char* Records;
        const char* Built;
    };
    // In "KA;NO#2;NC" what follows the last "#" is "2;NC", no number, so the count is -1 while the
    // records read well. "[A|B];[A|B]" taken as one entry runs its alternatives on to 3, but as a
    // field each group starts again at 1. Names beginning with "#" are never joined with a count,
    // since "#1#2" builds back as "#1;#1". An empty first item survives the building; the empty
    // one inside " a; ;b " does not.
    const TFieldCase cases[] = {
        {"KA;NO#2;NC",
         {"KA", "NO#2", "NC"},
         -1,
         "KA;NO#2;NC",
         "0:KA:ok 0:NO:ok 0:NO:ok 0:NC:ok",
         "KA;NO#2;NC"},
        {";A", {"", "A"}, 1, ";A", "0::ok 0:A:ok", ";A"},
        {" a; ;b ", {" a", "", "b"}, 1, " a; ;b ", "0: A:ok 0::ok 0:B:ok", " A;B"},
        {"A;A;A;B;B",
         {"A", "A", "A", "B", "B"},
         1,
         "A;A;A;B;B",
         "0:A:ok 0:A:ok 0:A:ok 0:B:ok 0:B:ok",
         "A#3;B#2"},
        {"A;A(X);A(X)",
         {"A", "A(X)", "A(X)"},
         1,
         "A;A(X);A(X)",
         "0:A:ok 0:X:ok 0:X:ok",
         "A;A(X#2)"},
        {"#1;#1", {"#1", "#1"}, 1, "#1;", "0:#1:ok 0:#1:ok", "#1;#1"},
        {"[A|B]#2",
         {"[A|B]#2"},
         4,
         "1*A;2*B;1*A;2*B;",
         "1:A:ok 2:B:ok 1:A:ok 2:B:ok",
         "[A|B];[A|B]"},
        {"[A#12|B]",
         {"[A#12|B]"},
         13,
         "1*A;1*A;1*A;1*A;1*A;1*A;1*A;1*A;1*A;1*A;1*A;1*A;2*B;",
         "1:A:ok 1:A:ok 1:A:ok 1:A:ok 1:A:ok 1:A:ok 1:A:ok 1:A:ok 1:A:ok 1:A:ok 1:A:ok 1:A:ok "
         "2:B:ok",
         "[A#12|B]"},
        {"[A;A|B;B]",
         {"[A;A|B;B]"},
         4,
         "1*A;1*A;2*B;2*B;",
         "1:A:ok 1:A:ok 2:B:ok 2:B:ok",
         "[A#2|B#2]"},
        {"[A|B];[A|B]",
         {"[A|B]", "[A|B]"},
         4,
         "1*A;2*B;2*A;3*B];",
         "1:A:ok 2:B:ok 1:A:ok 2:B:ok",
         "[A|B];[A|B]"},
        {"[A;B|C];D=R",
         {"[A;B|C]", "D=R"},
         4,
         "1*A;1*B;2*C;2*D=R;",
         "1:A:ok 1:B:ok 2:C:ok 0:D=R:ok",
         "[A;B|C];D=R"},
        {"[A|]", {"[A|]"}, 1, "1*A;", "1:A:ok", "[A]"},
        {"[A;B", {"[A;B"}, 1, "[A;B", "0:[A;B:ok", "[A;B"},
        {"K1(A#3);B",
         {"K1(A#3)", "B"},
         -1,
         "K1(A#3);B",
         "0:A:ok 0:A:ok 0:A:ok 0:B:ok",
         "K1(A#3);B"},
        {"K1(A;B;C",
         {"K1(A)", "K1(B)", "K1(C)"},
         1,
         "K1(A;B;C",
         "0:A:ok 0:B:ok 0:C:ok",
         "K1(A);K1(B);K1(C)"},
        {"K1(A;B);C",
         {"K1(A)", "K1(B)", "C"},
         1,
         "K1(A;B);C",
         "0:A:ok 0:B:ok 0:C:ok",
         "K1(A);K1(B);C"},
        {"(A);(A)", {"(A)", "(A)"}, 1, "(A);(A)", "0:A:ok 0:A:ok", "A#2"},
        {"X#0;Y", {"X#0", "Y"}, -1, "X#0;Y", "0:X#0:bad 0:Y:ok", "X#0;Y"},
        {"A#x", {"A#x"}, -1, "A#x", "0:A#X:bad", "A#x"},
        {"A#", {"A#"}, 1, "A#", "0:A#:ok", "A#"},
        {"#1#2", {"#1#2"}, 2, "#1", "0:#1:ok 0:#1:ok", "#1;#1"},
        {"M(MOTOR=T,P\u00a72)",
         {"M(MOTOR=T,P\u00a72)"},
         1,
         "M(MOTOR=T,P\u00a72)",
         "0:MOTOR=T,P:ok",
         "M(MOTOR=T,P\u00a72)"},
        {"A*M=N;B*W=N", {"A*M=N", "B*W=N"}, 1, "A*M=N;B*W=N", "0:A:ok 0:B:ok", "A;B"},
        {"a?ignored(x);a?other",
         {"a?ignored(x)", "a?other"},
         1,
         "a?ignored(x);a?other",
         "0:A:ok 0:A:ok",
         "A#2"},
        {"[A|B|C]#3",
         {"[A|B|C]#3"},
         9,
         "1*A;2*B;3*C;1*A;2*B;3*C;1*A;2*B;3*C;",
         "1:A:ok 2:B:ok 3:C:ok 1:A:ok 2:B:ok 3:C:ok 1:A:ok 2:B:ok 3:C:ok",
         "[A|B|C];[A|B|C];[A|B|C]"},
    };
    for (const TFieldCase& c : cases) {
        const String text = QString::fromUtf8(c.Text);
        // The list starts with an entry of its own to show that the splitter appends and does not
        // clear it.
        QStringList items{QStringLiteral("kept")};
        SplitStringIntoArray(u';', text, items, true);
        EXPECT_EQ(items, QStringList{QStringLiteral("kept")} + c.Items) << c.Text;
        String entry = text;
        bool diff = false;
        EXPECT_EQ(GetSymbCountNumber(entry, diff), c.Count) << c.Text;
        EXPECT_EQ(entry, QString::fromUtf8(c.Expanded)) << c.Text;
        TMyComponent component;
        // The pin text has two parts for fields of up to 13 records, so the parser must cope with
        // missing pins; the pins themselves are not compared here.
        component.SymbData = SymbolRecordsFromField(text, QStringLiteral("1,2;3"), false, {});
        QStringList records;
        for (const TArrayOfCompData& r : component.SymbData)
            records << QStringLiteral("%1:%2:%3")
                           .arg(r.fAltNo)
                           .arg(r.SymLibFileName, r.BadKVNTYPE ? "bad" : "ok");
        EXPECT_EQ(records.join(u' '), QString::fromUtf8(c.Records)) << c.Text;
        // Equal types keep type suffixes out of the built text, as no library lookup is given.
        for (TArrayOfCompData& r : component.SymbData)
            r.SymbolBirthType = r.SymbolType;
        EXPECT_EQ(BuildSymbolFieldText(component), QString::fromUtf8(c.Built)) << c.Text;
    }
}

// Runs are shortened first, as "e;e" becomes "e#2". A text with a "|" then ends in ";", while
// "NT;T;" without one loses its last ";". Where a "(" prefix is open it is carried to the next
// item: the sharp-s row is cut at ";" and both parts begin with the same prefix.
TEST(CompSymbolSyntax, RunsAreCountedBeforeTheAlternativesOfEachGroup)
{
    // Blanks at the end, empty items, carried prefixes, groups and runs beside alternatives.
    const std::pair<const char*, const char*> cases[] = {
        {"NT;T;", "NT;T"},
        {"e;e;F\u0131 1|?", "e#2;F\u0131 1|?;"},
        {",|=;*| ;", ",|=;*|;"},
        {"\u00dfFe(;i| ", "\u00dfFe();\u00dfFe(i|);"},
        {")|I#;;E", ")|I#;;E;"},
        {"|\u00dfM[BL;MA|R];e", "|\u00dfM[BL;MA|R];e;"},
        {"]I||?L]?;", "]I||?L]?;"},
        {"(;;|Ee|", "(#2);(|Ee|);"},
        {"K] ;lKf(;;)A|0", "K] ;lKf(#2);lKf()A|0;"},
    };
    for (const auto& [text, compressed] : cases)
        EXPECT_EQ(CompressSymbolRuns(QString::fromUtf8(text)), QString::fromUtf8(compressed))
            << text;
}

TEST(CompSymbolSyntax, RandomFieldsGiveTheResultsTheyAlwaysGave)
{
    // Digests of the dump as the plain string code gave it before the faster paths (counted
    // symbols sharing their record, texts built on the stack, merged groups as views). A change
    // of any result fails here; the dump is then kept for a diff against the earlier code's.
    struct TRun {
        // A digest is valid for its seed and program type together with the 2000 rounds, the
        // alphabet and the layout of the dump lines; a change of any of these needs new digests.
        unsigned Seed;
        int ProgramType;
        const char* Digest;
    };
    const TRun runs[] = {
        {84, 0, "cbff5eec63d5c2333fda3bc188efc6dc77c26c3e9315b822f1af9c6c1e59566f"},
        {104, 2, "afda188e2b0fa94510081cf3cbaa4900a2e2a366f6845defcef8bfad566777c0"},
    };
    const int oldType = ProgramType();
    // The component kind and the library folder are global and can affect the parsing, so both are
    // fixed for the run and put back at the end.
    const TCWCodes oldKind = WizardState().CurrentCWCode;
    const String oldFolder = WizardState().DatabaseLibraryFolder;
    WizardState().CurrentCWCode = cwc_Normal;
    // The random alphabet can spell "FILE=", and without a library folder such a value cannot
    // bring a file of this machine into the dump.
    WizardState().DatabaseLibraryFolder.clear();
    for (const TRun& run : runs) {
        SetProgramType(run.ProgramType);
        QByteArray bytes;
        {
            // The stream is closed in by its own block because its destructor flushes the buffered
            // text; bytes must be complete before it is hashed.
            QTextStream out(&bytes);
            DumpRandomFields(out, run.Seed, 2000);
        }
        const QByteArray digest =
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        if (digest != run.Digest) {
            const String kept =
                QDir::temp().filePath(QStringLiteral("symbol-fields-%1.txt").arg(run.Seed));
            QFile file(kept);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
            // This failure does not end the test, so the second seed still runs and the global
            // state below is restored. It is reported even when the dump file could not be opened.
            ADD_FAILURE() << "seed " << run.Seed << ": " << digest.constData() << ", dump in "
                          << kept.toStdString();
        }
    }
    SetProgramType(oldType);
    WizardState().CurrentCWCode = oldKind;
    WizardState().DatabaseLibraryFolder = oldFolder;
}

TEST(CompSymbolSyntax, FileListsComeOnlyFromTheLibraryFolder)
{
    mrltest::TempDir lib;
    mrltest::TempDir outside;
    // A line end separates items just as ";" does, and the last one adds no empty item.
    lib.Write("x.txt", "A;B\r\nC\r\n");
    // The file really exists, so an empty result for it comes from its place and not from a failed
    // read.
    outside.Write("y.txt", "SECRET\r\n");
    const String oldFolder = WizardState().DatabaseLibraryFolder;
    WizardState().DatabaseLibraryFolder = lib.Path() + u'/';
    QStringList items;
    SplitStringIntoArray(u';', QStringLiteral("FILE=x.txt"), items, true);
    EXPECT_EQ(items, QStringList({"A", "B", "C"}));
    // A missing file, a full path elsewhere and a path that climbs out with ".." all have to give
    // no items at all, not even the reference text itself.
    for (const String& ref :
         {QStringLiteral("file=missing.txt"), QStringLiteral("FILE=") + outside.File("y.txt"),
          QStringLiteral("FILE=../") + QFileInfo(outside.Path()).fileName() +
              QStringLiteral("/y.txt")}) {
        // A new list for each reference, since the splitter appends to the one it gets.
        QStringList none;
        SplitStringIntoArray(u';', ref, none, true);
        EXPECT_TRUE(none.isEmpty()) << ref.toStdString();
    }
    WizardState().DatabaseLibraryFolder = oldFolder;
}

TEST(CompSymbolSyntax, PinTextsAndBracketParts)
{
    struct TPin {
        const char* Text;
        TCWCodes Kind;
        bool Valid;
    };
    // A jumper link's pin text is "#" followed by digits and nothing else, so "#", "#1a" and the
    // empty text fail. For a normal component a comma list is valid, but a ".." range or a "|" is
    // not.
    const TPin pins[] = {
        {"#12", cwc_JumperLinks, true}, {"#", cwc_JumperLinks, false},
        {"", cwc_JumperLinks, false},   {"#1a", cwc_JumperLinks, false},
        {"1..4", cwc_Normal, false},    {"1|2", cwc_Normal, false},
        {"1,2,3", cwc_Normal, true},    {"{1}#2", cwc_Cable, false},
    };
    for (const TPin& p : pins)
        EXPECT_EQ(IsValidPinText(QString::fromUtf8(p.Text), p.Kind), p.Valid) << p.Text;

    EXPECT_EQ(RemoveBracketParts(QStringLiteral("A1[/I:N],A2[/I:EO]")), QStringLiteral("A1,A2"));
    // There is no "]" after the "[", so nothing counts as a bracket part and the text stays whole.
    EXPECT_EQ(RemoveBracketParts(QStringLiteral("A]1[x")), QStringLiteral("A]1[x"));
    // Three statuses meet two pins: the third is added behind a comma with an empty pin name.
    EXPECT_EQ(AddIOStatusToPinText(QStringLiteral("1,2"), {{0, 0}, {0, 0}, {0, 0}}),
              QStringLiteral("1[/I:N],2[/I:N],[/I:N]"));
    // Pin 1 already has a mark and must end up with one, not two.
    EXPECT_EQ(AddIOStatusToPinText(QStringLiteral("1[/I:EO],2"), {{1, 3}, {2, 2}}),
              QStringLiteral("1[/I:EO],2[/I:IT]"));
    EXPECT_EQ(AddIOStatusToPinText(QStringLiteral("1,2"), {}), QStringLiteral("1,2"));
}

TEST(CompSymbolSyntax, LongFieldTextsGoToFiles)
{
    mrltest::TempDir dir;
    dir.Write("K1.PIN", "x");
    dir.Write("K10.PIN", "x");
    // The blank is dropped from the id. K1.PIN exists, the first numbered name K10.PIN exists as
    // well, and K11.PIN is the first free one.
    EXPECT_EQ(UniqueFieldFileName(QStringLiteral("K 1"), dir.Path(), 1), dir.File("K11.PIN"));
    // An empty id falls back to a fixed name; the last argument selects the extension, 1 for
    // ".PIN" and 2 for ".KVN".
    EXPECT_EQ(UniqueFieldFileName(QString(), dir.Path(), 2), dir.File("KVNFile.KVN"));
    // A reference id never names a place outside the folder.
    EXPECT_EQ(UniqueFieldFileName(QStringLiteral("../up"), dir.Path(), 1), dir.File("PinFile.PIN"));

    // 30 items "1," ... of 61 characters: cut at the last "," before position 60.
    String pins;
    // Each round adds two characters, so the loop stops at 62 and the cut to 61 removes the last
    // comma. The commas stand at the even positions 2 to 60.
    for (int i = 0; pins.size() < 61; ++i)
        pins += QStringLiteral("%1,").arg(i % 10);
    pins.truncate(61);
    const QStringList lines = FieldTextLines(pins);
    ASSERT_EQ(lines.size(), 2);
    // The comma at position 60 is too late, so the one at 58 ends the first line and "9,0" is left
    // for the second.
    EXPECT_EQ(lines[0].size(), 58);
    EXPECT_TRUE(lines[0].endsWith(u','));
    // Splitting must lose nothing: the separators stay at the line ends, so the joined lines are
    // the original text.
    EXPECT_EQ(lines.join(QString()), pins);
    // A ";" ends a line however short it is, while a "," cuts just a line that is too long.
    EXPECT_EQ(FieldTextLines(QStringLiteral("A,B;C,D")), QStringList({"A,B;", "C,D"}));

    String error;
    ASSERT_TRUE(WriteFieldTextFile(pins, dir.File("out.PIN"), error)) << error.toStdString();
    const QByteArray bytes = dir.Read("out.PIN");
    // The file is UTF-16 with the low byte first, announced by this byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two bytes of the mark and counts the rest in units of two bytes. The last line
    // ends with a line break too.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                 (bytes.size() - 2) / 2),
              lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace
