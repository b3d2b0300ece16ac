/*
 * Exercises designation lists, the stores that hold one list per aspect, and the objects that
 * point at the designations in them. A store made with true owns and frees its designations, while
 * one made with false just collects pointers. TObjectRefID counts references on what it holds and
 * reports changes to its owner. The tests go from look-up, parent rules, trees and sorting to
 * stores, display texts and list files. ListFiles and the trace test reset the global state they
 * change, and designations on the stack are declared before the lists that keep pointers to them.
 */
#include "designations/ReferenceIDs.h"

#include "designations/ProjectCallbacks.h"
#include "designations/tests/ProjectTestSupport.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <random>
#include <thread>
#include <vector>

namespace {

// Turns the entries into plain texts, so that a failed comparison can be read; a null entry shows
// as nil.
QStringList IDs(const TReferenceIDArray& AArray)
{
    QStringList result;
    for (const TReferenceID* r : AArray)
        result << (r ? r->ID() : QStringLiteral("nil"));
    return result;
}

// Goes through StringIDs, so a marked entry would carry its <<= suffix here, unlike in the array
// overload, which takes the bare ID.
QStringList IDs(const TReferenceIDList& AList)
{
    QStringList result;
    for (int i = 0; i < AList.Count(); ++i)
        result << AList.StringIDs(i);
    return result;
}

// A name text as far as designations see it: its kind and the change calls it receives.
class TFakeNameText : public TMainObject, public IRefIDNameText {
public:
    explicit TFakeNameText(TObjectType AType) : FType(AType) {}
    // The kind decides whether the owner is told of changes: the tests below expect calls for
    // ot_Symbol and none for ot_RefFrame.
    TObjectType OwnerType() const override { return FType; }
    void ReferenceIDChanged() override { ++Changes; }
    int Changes = 0;

private:
    TObjectType FType;
};

// List files written and read through the registered layer, kept in memory.
class ListFiles {
public:
    // Puts this object behind the global callbacks. The lambdas capture this, so the object has to
    // stay where it was made, and the destructor has to unhook them before its members go.
    ListFiles()
    {
        SetListFileProcs(
            [this](const String& AName, TListRows& ARows, QChar ASep) {
                Separators << ASep;
                // A missing file answers false and leaves the rows alone; the separator has been
                // noted by then.
                if (!Files.contains(AName))
                    return false;
                ARows = Files.value(AName);
                return true;
            },
            [this](const String& AName, const TListRows& ARows, QChar ASep, bool AOpen) {
                // A question mark stands for a path that cannot be created, so a test can provoke
                // the failure without a disk. Throwing comes first, so the failed file is not
                // recorded.
                if (AName.contains(u'?'))
                    throw EFCreateError(QStringLiteral("Cannot create file \"%1\"").arg(AName));
                Files.insert(AName, ARows);
                Separators << ASep;
                Opened << AOpen;
            });
        SetErrorMessageProc([this](const String& AText) { Errors << AText; });
    }
    ~ListFiles()
    {
        SetListFileProcs(nullptr, nullptr);
        SetErrorMessageProc(nullptr);
    }

    QHash<String, TListRows> Files;
    QList<QChar> Separators;
    QList<bool> Opened;
    QStringList Errors;
};

TListRows Rows(std::initializer_list<QStringList> ARows)
{
    return TListRows(ARows);
}

} // namespace

TEST(ReferenceIDsTest, DesignationTextsMarksAndTemporaries)
{
    TReferenceIDList list(nullptr);
    TReferenceID* g1 = list.AddReferenceID(QStringLiteral("=G1"), QStringLiteral("Pump"));
    g1->SetMarked(true);
    EXPECT_EQ(g1->StringID(), QStringLiteral("=G1 <<="));
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("=G1")), g1); // by ID, not StringID
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("=G1 <<=")), nullptr);
    EXPECT_EQ(list.StringIDs(0), QStringLiteral("=G1 <<="));
    EXPECT_EQ(list.StringDiscrs(0), QStringLiteral("Pump"));
    // An index outside the list gives an empty text or null and does not raise.
    EXPECT_EQ(list.StringIDs(1), QString());
    EXPECT_EQ(list.ReferenceIDs(-1), nullptr);

    // A designation is temporary just when its second character is the tilde: =~G1 and +~ are,
    // while ~G1 and =G~1 are not.
    for (auto [text, temp] : std::initializer_list<std::pair<const char*, bool>>{
             {"=~G1", true}, {"~G1", false}, {"=G~1", false}, {"=G1", false}, {"+~", true}}) {
        TReferenceID r(QString::fromUtf8(text), QString());
        EXPECT_EQ(r.IsTemp(), temp) << text;
    }

    TReferenceID counted(QStringLiteral("+A1"), QString());
    counted.ReleaseRefCount();
    EXPECT_EQ(counted.RefCount(), 0); // never below 0
    counted.AddRefCount();
    EXPECT_EQ(counted.RefCount(), 1);
    // Null and a designation with empty texts count as equal, so callers need not tell the two
    // apart.
    EXPECT_TRUE(TReferenceID::StringsEquals(nullptr, nullptr));
    TReferenceID empty{QString(), QString()};
    EXPECT_TRUE(TReferenceID::StringsEquals(nullptr, &empty));
    EXPECT_FALSE(TReferenceID::StringsEquals(&counted, g1));
}

TEST(ReferenceIDsTest, LookupIsExactWhileTheParentTestIgnoresCase)
{
    TReferenceIDList list(nullptr);
    TReferenceID* g1 = list.AddReferenceID(QStringLiteral("=G1"), QString());
    TReferenceID* lower = list.AddReferenceID(QStringLiteral("=g1"), QString());
    TReferenceID* g1g2 = list.AddReferenceID(QStringLiteral("=G1=G2"), QString());
    list.AddReferenceID(QStringLiteral("=G1"), QStringLiteral("second"));
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("=g1")), lower);
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("=G1")), g1); // the first of two
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("=G2")), nullptr);
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("  ")), nullptr);
    // The parent test ignores case, so =g1 counts as lying above =G1=G2, although the text look-up
    // keeps =g1 and =G1 apart.
    EXPECT_TRUE(list.IsChild(lower, g1g2));
    EXPECT_FALSE(list.IsChild(lower, g1)); // equal without case
    EXPECT_FALSE(list.IsChild(g1, g1));

    // Merging finds by exact text; a new designation keeps the description given.
    EXPECT_EQ(list.MergeStrReferenceID(QStringLiteral("=G1"), QStringLiteral("new")), g1);
    EXPECT_EQ(g1->Discription(), QString());
    // Unlike the plain merge before it, this one overwrites the description of the designation it
    // finds. Neither adds an entry.
    EXPECT_EQ(list.MergeAndUpdateStrReferenceID(QStringLiteral("=G1"), QStringLiteral("new")), g1);
    EXPECT_EQ(g1->Discription(), QStringLiteral("new"));
    TReferenceID* h1 = list.MergeStrReferenceID(QStringLiteral("=H1"), QStringLiteral("h"));
    // Four were added by hand and =H1 came from the merge; merging =G1 twice added nothing.
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(h1->Discription(), QStringLiteral("h"));
    TReferenceID foreign(QStringLiteral("=G1=G2"), QStringLiteral("other"));
    TReferenceID* mapped = &foreign;
    // The pointer is passed by reference and swapped for the list's own designation of the same
    // text, so mapped no longer points at foreign. The differing description plays no part in the
    // match.
    list.MergeReferenceID(mapped);
    EXPECT_EQ(mapped, g1g2);
    TReferenceID* none = nullptr;
    list.MergeReferenceID(none);
    EXPECT_EQ(none, nullptr);

    // These indexes count from 1 and use 0 for null or for a designation that is not in the list.
    // ListIndex below counts from 0 and uses -1 instead, so =G1=G2 has ListIndex 2 but would have
    // index 3 here.
    EXPECT_EQ(list.ReferenceIDToIndex(nullptr), 0);
    EXPECT_EQ(list.ReferenceIDToIndex(&foreign), 0);
    // The second =G1 stands at 4, so this checks that the search goes by the object and ends at
    // the first entry.
    EXPECT_EQ(list.ReferenceIDToIndex(g1), 1);
    EXPECT_EQ(list.ReferenceIDToIndex(h1), 5);
    EXPECT_EQ(list.IndexToReferenceID(0), nullptr);
    EXPECT_EQ(list.IndexToReferenceID(1), g1);
    EXPECT_EQ(list.IndexToReferenceID(6), nullptr);
    EXPECT_EQ(list.IndexToReferenceID(-3), nullptr);
    list.SetListIndexOf(g1g2);
    EXPECT_EQ(list.ListIndex(), 2);
    list.SetListIndexOf(&foreign);
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST(ReferenceIDsTest, LookupsFollowEveryChangeOfTheList)
{
    TReferenceIDList list(nullptr);
    TReferenceID* a = list.AddReferenceID(QStringLiteral("=A"), QString());
    TReferenceID* b = list.AddReferenceID(QStringLiteral("=B"), QString());
    TReferenceID* c = list.AddReferenceID(QStringLiteral("=C"), QString());
    EXPECT_EQ(list.ReferenceIDToIndex(c), 3); // builds the index

    // The rename goes through the designation and not through the list, yet the text look-up has
    // to forget =B and find =X at once.
    b->SetID(QStringLiteral("=X")); // renamed in place
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("=B")), nullptr);
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("=X")), b);

    list.Exchange(0, 2);
    EXPECT_EQ(list.ReferenceIDToIndex(c), 1);
    // The exchange left =C, =X, =A; taking the first entry to position 2 gives =X, =A, =C.
    list.Move(0, 2);
    EXPECT_EQ(IDs(list), (QStringList{"=X", "=A", "=C"}));
    EXPECT_EQ(list.ReferenceIDToIndex(c), 3);

    // The list now holds =C twice, and a look-up has to give the earlier one, though the later one
    // was found before.
    TReferenceID* d = list.InsertReferenceID(0, QStringLiteral("=C"), QString());
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("=C")), d); // now the first
    // Remove takes the entry out without freeing it, so the test deletes it below, once the
    // look-up has fallen back to the other =C.
    list.Remove(d);
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("=C")), c);
    delete d;

    // Leaves =A, =C, =X, so the index of each entry has to follow the new order.
    list.Sort(false, false);
    EXPECT_EQ(list.ReferenceIDToIndex(a), 1);
    EXPECT_EQ(list.ReferenceIDToIndex(b), 3);

    // Entries moved behind the list's back are found again all the same.
    std::swap(list.List()[0], list.List()[2]);
    // The raw swap left =X, =C, =A without any method of the list being called, so a remembered
    // position cannot simply be trusted.
    EXPECT_EQ(list.ReferenceIDToIndex(a), 3);
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("=X")), b);

    // Overwriting with null does not free the old entry, so the test deletes it. The null keeps
    // its place until Pack closes the gap, which brings =A from 3 to 2.
    list.SetItems(1, nullptr);
    EXPECT_EQ(list.ReferenceIDToIndex(c), 0);
    delete c;
    list.Pack();
    EXPECT_EQ(list.ReferenceIDToIndex(a), 2);
}

// A page save looks designations up from several threads: once the indexes are made, even over
// entries moved behind the list's back, the look-ups only read them.
TEST(ReferenceIDsTest, IndexesMadeAheadServeLookupsFromManyThreads)
{
    TReferenceIDList list(nullptr);
    std::vector<TReferenceID*> ids;
    for (int i = 0; i < 400; ++i)
        ids.push_back(list.AddReferenceID(QStringLiteral("=A%1").arg(i), QString()));
    // Looks one up first, so that positions from the old order exist and are out of date after the
    // reversal.
    EXPECT_EQ(list.ReferenceIDToIndex(ids[7]), 8);
    std::reverse(list.List(), list.List() + list.Count());
    // Has to come after the reversal and before the threads start; otherwise the look-ups would
    // meet positions of the old order and the threads would have to correct them at the same time.
    list.MakeIndexes();

    // Holds the eight threads back until all have arrived, so that their look-ups overlap.
    std::latch start(8);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < 400; ++i) {
                // After the reversal entry i stands at 399 - i counted from 0, which is 400 - i
                // counted from 1: ids[0] is at 400 and ids[399] at 1.
                if (list.ReferenceIDToIndex(ids[i]) != 400 - i)
                    ++wrong;
                if (list.TextFindReferenceID(QStringLiteral("=A%1").arg(i)) != ids[i])
                    ++wrong;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST(ReferenceIDsTest, ParentTest)
{
    TRefIDSyntax noLetters;
    noLetters.LettersArePrefix = false;
    TRefIDSyntax noDot;
    noDot.SetDotIsPrefix(false);
    const TRefIDSyntax def;
    struct TCase {
        const char* Parent;
        const char* Child;
        bool Default;
        bool NoLetters;
        bool NoDot;
    };
    // The rest after the parent's text has to begin a new level. =G1.2 lies below =G1 only if the
    // dot is a prefix and =G1K2 only if letters are, while =G12 just continues the number. A
    // letter right after a letter opens no level, so =G is not above =GK, and neither does a
    // letter outside ASCII. Case is ignored, there too. An empty parent lies above =G1 but not
    // above G1, and equal texts are not parent and child.
    const TCase cases[] = {
        {"=G1", "=G1=G2", true, true, true},
        {"=G1", "=G1=G2=G3", true, true, true},
        {"=G1", "=G1K2", true, false, true},
        {"=G1", "=G1.2", true, true, false},
        {"=G1", "=G12", false, false, false},
        {"=G1", "=G1", false, false, false},
        {"=g1", "=G1=G2", true, true, true},
        {"=G1", "=g1", false, false, false},
        {"", "=G1", true, true, true},
        {"", "G1", false, false, false},
        {"=G1=G2", "=G1", false, false, false},
        {"=G", "=GK", false, false, false},
        {"=G1", "=G1k", true, false, true},
        {"=G1", "=G1\u00c4", false, false, false},
        {"=G\u00e41", "=G\u00c41+X", true, true, true},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TReferenceIDList::StrIsChild(QString::fromUtf8(c.Parent),
                                               QString::fromUtf8(c.Child), def),
                  c.Default)
            << c.Parent << " " << c.Child;
        EXPECT_EQ(TReferenceIDList::StrIsChild(QString::fromUtf8(c.Parent),
                                               QString::fromUtf8(c.Child), noLetters),
                  c.NoLetters)
            << c.Parent << " " << c.Child;
        EXPECT_EQ(TReferenceIDList::StrIsChild(QString::fromUtf8(c.Parent),
                                               QString::fromUtf8(c.Child), noDot),
                  c.NoDot)
            << c.Parent << " " << c.Child;
    }

    // A list takes the syntax of its store.
    TReferenceIDs store(true);
    TReferenceIDList* functions = store.List(asFunction);
    EXPECT_TRUE(functions->StrIsChild(QStringLiteral("=G1"), QStringLiteral("=G1.2")));
    // The list was fetched before this change and still answers by the new syntax, so it follows
    // its store and keeps no syntax from the time it was made.
    store.SetSyntax(noDot);
    EXPECT_FALSE(functions->StrIsChild(QStringLiteral("=G1"), QStringLiteral("=G1.2")));
}

TEST(ReferenceIDsTest, TreeOfAnAspectList)
{
    TReferenceIDList list(nullptr);
    for (const char* id : {"=G1", "=G1=G2", "=G1=G2K3", "=G12", "=G1.2", "=H1", "=g1=X"})
        list.AddReferenceID(QString::fromUtf8(id), QString());
    // The caller owns the tree, while the designations in it still belong to the list.
    std::unique_ptr<TRefIDChildList> tree(list.GetStructure());
    // Each entry is followed by its parent in brackets, or by nothing at the top level. =G1=G2K3
    // hangs under =G1=G2 and not directly under =G1, and =g1=X finds =G1 in spite of the case.
    EXPECT_EQ(tree->GetDebugString(),
              QStringLiteral("=G1, =G1=G2[=G1], =G1=G2K3[=G1=G2], =G12, =G1.2[=G1], =H1, "
                             "=g1=X[=G1]"));
    TReferenceID* g1 = list.ReferenceIDs(0);
    TReferenceID* k3 = list.ReferenceIDs(2);
    // Null asks for the top level, and a designation for its direct children: =G1=G2K3 is missing
    // below =G1 because it is a grandchild.
    EXPECT_EQ(IDs(tree->GetChilds(nullptr)), (QStringList{"=G1", "=G12", "=H1"}));
    EXPECT_EQ(IDs(tree->GetChilds(g1)), (QStringList{"=G1=G2", "=G1.2", "=g1=X"}));
    EXPECT_EQ(tree->GetParentOf(k3)->ID(), QStringLiteral("=G1=G2"));
    EXPECT_EQ(tree->GetParentOf(g1), nullptr);

    // The branch runs from the top down to the designation itself. One that is not in the list
    // gets a branch of itself alone, even if the list holds its parent.
    EXPECT_EQ(IDs(list.GetReferenceIDBranch(k3)), (QStringList{"=G1", "=G1=G2", "=G1=G2K3"}));
    EXPECT_EQ(IDs(list.GetReferenceIDBranch(g1)), (QStringList{"=G1"}));
    TReferenceID outside(QStringLiteral("=G1=Z"), QString());
    EXPECT_EQ(IDs(list.GetReferenceIDBranch(&outside)), (QStringList{"=G1=Z"}));
    // Runs the other way, nearest parent first and without the designation itself, and also works
    // for one that is not in the list.
    EXPECT_EQ(IDs(list.GetParentReferenceIDs(k3)), (QStringList{"=G1=G2", "=G1"}));
    EXPECT_EQ(IDs(list.GetParentReferenceIDs(&outside)), (QStringList{"=G1"}));
    // The leaf is what remains after the parent's text: =G1=G2K3 less =G1=G2 is K3. Without a
    // parent the whole ID remains, and null gives an empty text.
    EXPECT_EQ(list.GetStringIDLeaf(k3), QStringLiteral("K3"));
    EXPECT_EQ(list.GetStringIDLeaf(&outside), QStringLiteral("=Z"));
    EXPECT_EQ(list.GetStringIDLeaf(g1), QStringLiteral("=G1"));
    EXPECT_EQ(list.GetStringIDLeaf(nullptr), QString());
    g1->SetMarked(true); // a marked ancestor still cuts by its ID
    EXPECT_EQ(list.GetStringIDLeaf(list.ReferenceIDs(1)), QStringLiteral("=G2"));
    g1->SetMarked(false);

    // With null this equals the top level, but with a designation it takes in the deeper levels
    // too: =G1=G2K3 is there, unlike in the direct children of the tree.
    EXPECT_EQ(IDs(list.GetSubLevelReferenceIDs(nullptr)), (QStringList{"=G1", "=G12", "=H1"}));
    EXPECT_EQ(IDs(list.GetSubLevelReferenceIDs(g1)),
              (QStringList{"=G1=G2", "=G1=G2K3", "=G1.2", "=g1=X"}));

    TReferenceIDList empty(nullptr);
    EXPECT_TRUE(empty.GetReferenceIDBranch(g1).empty());
    std::unique_ptr<TRefIDChildList> none(empty.GetStructure());
    EXPECT_EQ(none->Count(), 0);

    // An empty ID lies above every designation text.
    TReferenceIDList withRoot(nullptr);
    withRoot.AddReferenceID(QString(), QString());
    withRoot.AddReferenceID(QStringLiteral("=A"), QString());
    std::unique_ptr<TRefIDChildList> rooted(withRoot.GetStructure());
    // The empty ID prints as nothing before the comma. The empty brackets after =A tell that it
    // has a parent, namely the one without text.
    EXPECT_EQ(rooted->GetDebugString(), QStringLiteral(", =A[]"));
}

// The indexes must give what comparing every pair gives.
TEST(ReferenceIDsTest, TreeMatchesThePairwiseDefinitionOnRandomLists)
{
    // The fixed seed gives the same lists on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Few characters and at most five per text make parents, duplicates and texts that differ in
    // case alone likely among 300 entries; length 0 brings in empty IDs.
    const QString alphabet = QStringLiteral("=+.-Gg1K2k");
    for (const bool letters : {true, false}) {
        SCOPED_TRACE(letters ? "letters are prefixes" : "letters are no prefixes");
        TReferenceIDs store(true);
        TRefIDSyntax syntax;
        syntax.LettersArePrefix = letters;
        store.SetSyntax(syntax);
        TReferenceIDList* list = store.List(asFunction);
        for (int i = 0; i < 300; ++i) {
            QString id;
            const int length = int(random() % 6);
            for (int k = 0; k < length; ++k)
                id += alphabet[int(random() % alphabet.size())];
            list->AddReferenceID(id, QString());
        }
        std::unique_ptr<TRefIDChildList> tree(list->GetStructure());
        for (int i = 0; i < list->Count(); ++i) {
            TReferenceID* expected = nullptr;
            // In the tree the parent is the nearest matching entry before i in list order, so the
            // search runs backwards from i - 1 and ignores whatever follows i.
            for (int j = i - 1; j >= 0 && !expected; --j)
                if (list->IsChild(list->ReferenceIDs(j), list->ReferenceIDs(i)))
                    expected = list->ReferenceIDs(j);
            ASSERT_EQ(tree->Items(i).Parent, expected) << list->StringIDs(i).toStdString();

            TReferenceID* last = nullptr;
            // GetParentReferenceIDs is held to another rule: the first parent it gives is the last
            // match in the whole list, which may stand behind i.
            for (int j = list->Count() - 1; j >= 0 && !last; --j)
                if (list->IsChild(list->ReferenceIDs(j), list->ReferenceIDs(i)))
                    last = list->ReferenceIDs(j);
            const TReferenceIDArray parents = list->GetParentReferenceIDs(list->ReferenceIDs(i));
            // No parent at all gives an empty array, which is compared as null.
            ASSERT_EQ(parents.empty() ? nullptr : parents.front(), last)
                << list->StringIDs(i).toStdString();
        }
    }
}

TEST(ReferenceIDsTest, SortingInNaturalOrder)
{
    TReferenceIDList list(nullptr);
    for (auto [id, descr] : std::initializer_list<std::pair<const char*, const char*>>{
             {"=G10", "b"}, {"=G9", "a10"}, {"=G1", "a9"}, {"=F", "b"}})
        list.AddReferenceID(QString::fromUtf8(id), QString::fromUtf8(descr));
    // Runs of digits compare as numbers, so =G9 comes before =G10. The first argument picks the
    // description as the key and the second reverses the order.
    list.Sort(false, false);
    EXPECT_EQ(IDs(list), (QStringList{"=F", "=G1", "=G9", "=G10"}));
    list.Sort(false, true);
    EXPECT_EQ(IDs(list), (QStringList{"=G10", "=G9", "=G1", "=F"}));
    // By description a9 comes before a10. The two entries with b stay in the order the previous
    // sort left them, =G10 before =F.
    list.Sort(true, false);
    EXPECT_EQ(IDs(list), (QStringList{"=G1", "=G9", "=G10", "=F"}));
    EXPECT_EQ(list.TextFindReferenceID(QStringLiteral("=G10"))->Discription(), QStringLiteral("b"));
}

TEST(ReferenceIDsTest, TemporaryDesignations)
{
    TReferenceIDList list(nullptr);
    std::unique_ptr<TReferenceID> t1(
        list.CreateTempID(u'=', QStringLiteral("=G1"), QStringLiteral("Paste")));
    EXPECT_EQ(t1->ID(), QStringLiteral("=~G1"));
    EXPECT_EQ(t1->Discription(), QStringLiteral("~Paste"));
    EXPECT_TRUE(t1->IsTemp());
    EXPECT_EQ(list.Count(), 0); // belongs to the caller
    // Takes the first choice away, so the next free number is used: =~G2. The source text gives
    // the same result with its prefix or without. With =~G1 to =~G3 all in the list, the last call
    // arrives at =~G4.
    list.AddReferenceID(QStringLiteral("=~G1"), QString());
    std::unique_ptr<TReferenceID> t2(list.CreateTempID(u'=', QStringLiteral("=G1"), QString()));
    EXPECT_EQ(t2->ID(), QStringLiteral("=~G2"));
    std::unique_ptr<TReferenceID> t3(list.CreateTempID(u'=', QStringLiteral("G1"), QString()));
    EXPECT_EQ(t3->ID(), QStringLiteral("=~G2"));
    list.AddReferenceID(QStringLiteral("=~G2"), QString());
    list.AddReferenceID(QStringLiteral("=~G3"), QString());
    std::unique_ptr<TReferenceID> t4(list.CreateTempID(u'=', QStringLiteral("G1"), QString()));
    EXPECT_EQ(t4->ID(), QStringLiteral("=~G4"));
}

// A remapping store keeps pairs (old, replacement) in its last-used lists; the temporary
// replacements are freed and their entries cleared, each designation once.
TEST(ReferenceIDsTest, FreeTempRefIDsClearsTheEntriesItFrees)
{
    // The designations outlive the store: releasing a list looks at its entries.
    TReferenceID old1(QStringLiteral("=G1"), QString());
    TReferenceID old2(QStringLiteral("=G2"), QString());
    TReferenceID kept(QStringLiteral("=K"), QString());
    // Temporary by its text, but meant for an even position, where the old designation of a pair
    // stands. It lives on the stack, so it must not be freed.
    TReferenceID evenTemp(QStringLiteral("=~E"), QString());
    TReferenceIDs store(false);
    TReferenceIDList* pairs = store.LastIDList(asFunction);
    TReferenceID* temp = pairs->CreateTempID(u'=', QStringLiteral("=G1"), QString());
    pairs->Add(&old1);
    pairs->Add(temp);
    pairs->Add(&old2);
    pairs->Add(temp); // the same replacement twice
    pairs->Add(&evenTemp);
    pairs->Add(nullptr);
    pairs->Add(&kept);
    pairs->Add(&kept);
    store.FreeTempRefIDs();
    // The pairs stand at 0 and 1, 2 and 3, and so on. The temporary at 1 and 3 is freed once and
    // both entries become null; they are not removed, since that would shift the pairs behind
    // them. The =K at 7 is a replacement too but not temporary, so it stays.
    ASSERT_EQ(pairs->Count(), 8);
    EXPECT_EQ(pairs->ReferenceIDs(0), &old1);
    EXPECT_EQ(pairs->ReferenceIDs(1), nullptr);
    EXPECT_EQ(pairs->ReferenceIDs(3), nullptr);
    EXPECT_EQ(pairs->ReferenceIDs(4), &evenTemp); // only replacements are freed
    EXPECT_EQ(pairs->ReferenceIDs(7), &kept);
    store.FreeTempRefIDs(); // nothing left to free twice
}

TEST(ReferenceIDsTest, ClearTakesFreedDesignationsOutOfTheLastUsedLists)
{
    TReferenceID foreign(QStringLiteral("=X"), QString());
    TReferenceIDs store(true);
    TReferenceID* g1 = store.AddID(asFunction, QStringLiteral("=G1"), QString());
    TReferenceID* a1 = store.AddID(asLocation, QStringLiteral("+A1"), QString());
    TRefIDRec rec;
    rec.SetAspect(asFunction, g1);
    rec.SetAspect(asLocation, a1);
    store.UpdateLastUsed(rec);
    // Stands in the last-used list without belonging to the store, so clearing does not free it
    // and its entry may stay.
    store.LastIDList(asFunction)->Add(&foreign);
    // The store frees =G1 and +A1 here, so their last-used entries have to go as well, or they
    // would point at freed memory. The local pointers g1 and a1 are no longer usable either.
    store.Clear();
    EXPECT_TRUE(store.Empty());
    EXPECT_FALSE(store.InUse());
    // The three lists themselves remain after clearing; they are just empty, which is why no
    // aspect counts as used.
    EXPECT_EQ(store.AspectKinds(), TAspect::AllAspectKindsSet());
    EXPECT_TRUE(store.UsedAspects().Empty());
    EXPECT_EQ(store.LastIDList(asLocation)->Count(), 0);
    ASSERT_EQ(store.LastIDList(asFunction)->Count(), 1);
    EXPECT_EQ(store.LastIDList(asFunction)->ReferenceIDs(0), &foreign);

    // A collecting store frees nothing and keeps its last-used entries.
    TReferenceID kept(QStringLiteral("-K1"), QString());
    TReferenceIDs collecting(false);
    collecting.List(asProduct)->Add(&kept);
    // The record still holds the two designations freed above, so it is emptied before it is used
    // again.
    rec.Clear();
    rec.SetAspect(asProduct, &kept);
    collecting.UpdateLastUsed(rec);
    collecting.Clear();
    EXPECT_EQ(collecting.List(asProduct)->Count(), 0);
    EXPECT_EQ(collecting.LastIDList(asProduct)->Count(), 1);
}

TEST(ReferenceIDsTest, UpdateLastUsedMovesToTheFront)
{
    TReferenceIDs store(true);
    TReferenceID* ids[4];
    for (int i = 0; i < 4; ++i)
        ids[i] = store.AddID(asProduct, QStringLiteral("-K%1").arg(i), QString());
    TRefIDRec rec;
    // Counts down, so that -K0 is used last and ends up in front.
    for (int i = 3; i >= 0; --i) {
        rec.SetAspect(asProduct, ids[i]);
        store.UpdateLastUsed(rec);
    }
    TReferenceIDList* last = store.LastIDList(asProduct);
    EXPECT_EQ(IDs(*last), (QStringList{"-K0", "-K1", "-K2", "-K3"}));
    rec.SetAspect(asProduct, ids[0]);
    store.UpdateLastUsed(rec);
    EXPECT_EQ(IDs(*last), (QStringList{"-K0", "-K1", "-K2", "-K3"}));
    rec.SetAspect(asProduct, ids[3]);
    // A designation already in the list is moved and not added again: -K3 goes from the end to the
    // front, the others step back by one, and the list still holds four.
    store.UpdateLastUsed(rec);
    EXPECT_EQ(IDs(*last), (QStringList{"-K3", "-K0", "-K1", "-K2"}));
    // The record has no function, and an empty aspect adds no entry.
    EXPECT_EQ(store.LastIDList(asFunction)->Count(), 0);
}

TEST(ReferenceIDsTest, StoreBasics)
{
    TReferenceIDs store(true);
    EXPECT_EQ(store.DisplayFormat(), QStringLiteral("FLN|FLN"));
    // The bar divides the text into two formats; without a bar, as below, both read the same.
    store.SetDisplayFormat(QStringLiteral("F^LN|NFL"));
    EXPECT_EQ(store.DisplayFormat1(), QStringLiteral("F^LN"));
    EXPECT_EQ(store.DisplayFormat2(), QStringLiteral("NFL"));
    store.SetDisplayFormat(QStringLiteral("NFL"));
    EXPECT_EQ(store.DisplayFormat1(), QStringLiteral("NFL"));
    EXPECT_EQ(store.DisplayFormat2(), QStringLiteral("NFL"));
    EXPECT_EQ(store.RefGenerelOption(), TRefGenerelOption());
    EXPECT_TRUE(store.Syntax().Equals(DefaultRefIDSyntax()));

    TReferenceID* a1 = store.AddID(asLocation, QStringLiteral("+A1"), QStringLiteral("Cabinet"));
    EXPECT_TRUE(store.InUse());
    EXPECT_EQ(store.UsedAspects(), TAspectKindSet{asLocation});
    EXPECT_EQ(store.IDToIndex(asLocation, a1), 1);
    // Each aspect has its own list, so a location is not found among the functions, which reads as
    // 0.
    EXPECT_EQ(store.IDToIndex(asFunction, a1), 0);
    // IndexToID counts from 1 and StringID from 0, so this line and the next reach the same entry.
    EXPECT_EQ(store.IndexToID(asLocation, 1), a1);
    EXPECT_EQ(store.StringID(asLocation, 0), QStringLiteral("+A1"));
    EXPECT_EQ(store.StringDescr(asLocation, 0), QStringLiteral("Cabinet"));
    EXPECT_EQ(store.StringID(asLocation, 5), QString());

    a1->SetUsed(true);
    a1->SetMarked(true);
    store.ClearUsed();
    store.ClearMarked();
    EXPECT_FALSE(a1->Used());
    EXPECT_FALSE(a1->Marked());

    // A list missing from the store is made again when a designation is added.
    store.Aspects()->SetItems(asProduct, nullptr);
    // A null list takes its aspect out of AspectKinds, and looking a designation up there gives 0
    // and no error.
    EXPECT_EQ(store.AspectKinds(), (TAspectKindSet{asFunction, asLocation}));
    EXPECT_EQ(store.IDToIndex(asProduct, a1), 0);
    store.AddID(asProduct, QStringLiteral("-K1"), QString());
    EXPECT_EQ(store.List(asProduct)->Count(), 1);
    // The list made anew takes over the store's ownership. The last-used list does not own,
    // because it points at designations the main list frees.
    EXPECT_TRUE(store.List(asProduct)->OwnsObjects());
    EXPECT_FALSE(store.LastIDList(asProduct)->OwnsObjects());
}

using ReferenceIDsSettingsTest = SettingsTest;

TEST_F(ReferenceIDsSettingsTest, NewStoresTakeTheGeneralOptionsFromTheSettings)
{
    Defs()->SetRefOnSignals(true);
    Defs()->SetLocOnCables(true);
    TReferenceIDs store(true);
    EXPECT_TRUE(store.RefGenerelOption().fRefOnSignals);
    // The one option not switched on above reads false, so the others did not spill over into it.
    EXPECT_FALSE(store.RefGenerelOption().fRefOnWireNos);
    EXPECT_TRUE(store.RefGenerelOption().fLocOnCables);
}

TEST(ReferenceIDsTest, ObjectDesignationsCountTheirDesignations)
{
    TReferenceIDs store(true);
    TReferenceID* g1 = store.AddID(asFunction, QStringLiteral("=G1"), QString());
    TReferenceID* g2 = store.AddID(asFunction, QStringLiteral("=G2"), QString());
    TReferenceID* a1 = store.AddID(asLocation, QStringLiteral("+A1"), QString());
    {
        // Lives in a scope of its own, so that the counts after it show what the destructor gave
        // back.
        TObjectRefID obj(nullptr, false);
        obj.SetItems(asFunction, g1);
        obj.SetItems(asLocation, a1);
        EXPECT_EQ(g1->RefCount(), 1);
        obj.SetItems(asFunction, g1); // the same again: no change
        EXPECT_EQ(g1->RefCount(), 1);
        // Replacing an entry counts the old designation down and the new one up.
        obj.SetItems(asFunction, g2);
        EXPECT_EQ(g1->RefCount(), 0);
        EXPECT_EQ(g2->RefCount(), 1);

        // The copy points at the same designations and counts them again; it makes no new ones.
        std::unique_ptr<TObjectRefID> copy(obj.Copy());
        EXPECT_EQ(g2->RefCount(), 2);
        EXPECT_TRUE(TObjectRefID::Equals(&obj, copy.get(), false));
        copy->Clear();
        EXPECT_EQ(g2->RefCount(), 1);
        // Clearing keeps the entries with nil values.
        EXPECT_TRUE(copy->Empty());
        EXPECT_EQ(copy->Aspects()->Count(), 2);
        int seen = 0;
        copy->Aspects()->ForEach(TAspectItemEnumProc<TReferenceID*>([&](TReferenceID* r) {
            EXPECT_EQ(r, nullptr);
            ++seen;
        }));
        EXPECT_EQ(seen, 2);

        // Stores the designation without counting it, though the destructor will later count it
        // down. The count stops at 0, which the last check of this test relies on.
        obj.Aspects()->SetItemNoRefCount(asProduct, g1);
        EXPECT_EQ(g1->RefCount(), 0);
        const std::optional<TReferenceID*> out = obj.Aspects()->ExtractPair(asLocation);
        EXPECT_EQ(*out, a1);
        EXPECT_EQ(a1->RefCount(), 1); // extraction does not count down
        // The extracted designation is still counted, so whoever takes it out has to give the
        // count back by hand.
        a1->ReleaseRefCount();
    }
    EXPECT_EQ(g2->RefCount(), 0);
    EXPECT_EQ(g1->RefCount(), 0); // never below 0 although it left uncounted
}

TEST(ReferenceIDsTest, AssignCompareAndRecords)
{
    TReferenceIDs store(true);
    TReferenceID* g1 = store.AddID(asFunction, QStringLiteral("=G1"), QStringLiteral("Pump"));
    TReferenceID* a1 = store.AddID(asLocation, QStringLiteral("+A1"), QString());
    // Same text as g1 but another object, to tell comparing by object from comparing by text.
    TReferenceID* twin = store.AddID(asFunction, QStringLiteral("=G1"), QString());

    TObjectRefID a(nullptr, false);
    a.SetItems(asFunction, g1);
    a.SetItems(asLocation, a1);
    TObjectRefID b(nullptr, false);
    b.SetItems(asFunction, twin);
    b.SetItems(asLocation, a1);
    // The last argument chooses the comparison: false compares the objects, so =G1 and its twin
    // differ, and true compares the texts, so they match.
    EXPECT_FALSE(TObjectRefID::Equals(&a, &b, false));
    EXPECT_TRUE(TObjectRefID::Equals(&a, &b, true));
    EXPECT_TRUE(TObjectRefID::Equals(&a, &b, TAspectKindSet{asLocation}));
    // An empty set does not restrict the comparison, so the differing function counts again. With
    // the location alone, as above, the two agree.
    EXPECT_FALSE(TObjectRefID::Equals(&a, &b, TAspectKindSet()));
    EXPECT_FALSE(a.Equals(&b));
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_FALSE(TObjectRefID::Equals(&a, nullptr, true));
    TObjectRefID empty(nullptr, false);
    // An entry with a null value is the same as no entry, for the comparison and for the test for
    // emptiness.
    empty.SetItems(asProduct, nullptr);
    EXPECT_TRUE(TObjectRefID::Equals(&empty, nullptr, false));
    EXPECT_TRUE(TObjectRefID::IsEmptyOrNil(&empty));
    EXPECT_TRUE(TObjectRefID::IsEmptyOrNil(nullptr));

    TRefIDRec rec = a.GetRefIDRec();
    EXPECT_EQ(rec.GetAspect(asFunction), g1);
    EXPECT_EQ(rec.GetAspect(asProduct), nullptr);
    EXPECT_EQ(rec.ToStringArray(), (TAspectArray<String>{"=G1", "+A1", ""}));
    EXPECT_TRUE(TObjectRefID::Equals(&a, rec, TAspectKindSet()));
    // No object at all equals the empty record, so an unset designation needs no special handling.
    EXPECT_TRUE(TObjectRefID::Equals(nullptr, TRefIDRec::Empty(), TAspectKindSet()));
    EXPECT_FALSE(TObjectRefID::Equals(nullptr, rec, TAspectKindSet()));
    std::vector<TAspectKind> order;
    for (auto [aspect, refID] : rec)
        order.push_back(aspect);
    // A record runs function, location, product, unlike the aspect dictionaries, which start with
    // the location.
    EXPECT_EQ(order, (std::vector<TAspectKind>{asFunction, asLocation, asProduct}));
    EXPECT_FALSE(rec.All(TAspectItemPredicate<TReferenceID*>([](TReferenceID* r) { return r; })));

    TRefIDRec fromObject;
    // The cast picks the overload that takes any object; whether it fits is found out at run time,
    // which is why the call below compiles and then raises.
    fromObject.Assign(static_cast<const TObject*>(&b));
    EXPECT_EQ(fromObject.GetAspect(asFunction), twin);
    try {
        fromObject.Assign(static_cast<const TObject*>(g1));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Illegal assign"));
    }
    EXPECT_EQ(fromObject.GetAspect(asFunction), twin); // unchanged

    TObjectRefID c(nullptr, false);
    c.Assign(rec);
    // The object had two entries, but a record holds all three aspects, so assigning it also
    // writes a null product.
    EXPECT_EQ(c.Aspects()->Count(), 3); // nil entries included
    EXPECT_TRUE(TObjectRefID::Equals(&a, &c, false));
    // Assigning through the general base class copies from an object of the same class, ignores
    // another class and clears for null. The dictionary behind it is stricter and raises for a
    // foreign class.
    c.Assign(static_cast<const TMainObject*>(&b));
    EXPECT_EQ(c.Items(asFunction), twin);
    c.Assign(static_cast<const TMainObject*>(g1)); // another class: nothing happens
    EXPECT_EQ(c.Items(asFunction), twin);
    c.Assign(static_cast<const TMainObject*>(nullptr));
    EXPECT_TRUE(c.Empty());
    try {
        c.Aspects()->Assign(static_cast<const TObject*>(g1));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unsupported assign"));
    }

    TIdDescrStrDictionary pairs;
    // Writes all three aspects although the object holds two; the missing product becomes an empty
    // pair.
    a.Aspects()->AssignTo(&pairs);
    EXPECT_EQ(pairs.Count(), 3);
    EXPECT_EQ(pairs.Items(asFunction), TIdDescrStrPair::Create("=G1", "Pump"));
    EXPECT_EQ(pairs.Items(asProduct), TIdDescrStrPair());

    // Unlike Copy, this makes new designations with the same texts and gives the copy no owner.
    std::unique_ptr<TObjectRefID> x(a.XCopy());
    EXPECT_NE(x->Items(asFunction), g1);
    EXPECT_EQ(x->GetStringID(asFunction), QStringLiteral("=G1"));
    EXPECT_EQ(x->GetIDDescription(asFunction), QStringLiteral("Pump"));
    EXPECT_EQ(x->Owner(), nullptr);
    // Nobody frees the designations XCopy made, so they are gathered while the copy still lists
    // them. They are deleted after the copy is gone, because it still has them as entries while it
    // is destroyed.
    std::vector<TReferenceID*> made;
    x->Aspects()->ForEach(
        TAspectItemEnumProc<TReferenceID*>([&](TReferenceID* r) { made.push_back(r); }));
    x.reset();
    EXPECT_EQ(made.size(), 2u);
    qDeleteAll(made);
}

TEST(ReferenceIDsTest, NameTextOwnersHearOfChanges)
{
    TReferenceIDs store(true);
    TFakeNameText symbolName(ot_Symbol);
    std::unique_ptr<TObjectRefID> merged(
        store.MergeStringReferenceID(TAspectArray<String>{"=G1", " ", "-Q1"}, &symbolName));
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(merged->NotifyOwner());
    // The blank location is skipped, so two entries were set and the owner heard twice. No
    // location was added to the store either.
    EXPECT_EQ(symbolName.Changes, 2);
    EXPECT_EQ(merged->Aspects()->Count(), 2);
    EXPECT_EQ(store.List(asLocation)->Count(), 0);
    merged->SetItems(asFunction, nullptr);
    // Setting an entry to null is a change like any other and is reported.
    EXPECT_EQ(symbolName.Changes, 3);

    // MergeReferenceID maps foreign designations onto the store and tells the owner once more.
    TReferenceID foreign(QStringLiteral("+B1"), QStringLiteral("Box"));
    merged->SetItems(asLocation, &foreign);
    const int before = symbolName.Changes;
    // The store has no +B1 yet, so it adds one of its own with the description Box and points the
    // object at it. That releases foreign, whose count falls to 0.
    store.MergeReferenceID(merged.get());
    EXPECT_EQ(merged->Items(asLocation), store.List(asLocation)->TextFindReferenceID("+B1"));
    EXPECT_EQ(merged->GetIDDescription(asLocation), QStringLiteral("Box"));
    EXPECT_EQ(foreign.RefCount(), 0);
    EXPECT_EQ(symbolName.Changes, before + 3); // two entries set, then the merge itself

    // A reference frame's name text is not told.
    TFakeNameText frameName(ot_RefFrame);
    std::unique_ptr<TObjectRefID> frame(
        store.MergeStringReferenceID(TAspectArray<String>{"", "+A2", ""}, &frameName));
    EXPECT_FALSE(frame->NotifyOwner());
    EXPECT_EQ(frameName.Changes, 0);
    // With nothing but blank texts there is nothing to hold, so the result is null and no object
    // is made.
    EXPECT_EQ(store.MergeStringReferenceID(TAspectArray<String>{"", " ", ""}, &frameName), nullptr);
    // These are +B1 from the merge above and +A2 from the frame.
    EXPECT_EQ(store.List(asLocation)->Count(), 2);

    // Descriptions count only for new designations.
    TIdDescrStrDictionary typed;
    typed.SetItems(asLocation, TIdDescrStrPair::Create("+A2", "ignored"));
    typed.SetItems(asProduct, TIdDescrStrPair::Create("-Q9", "Valve"));
    typed.SetItems(asFunction, TIdDescrStrPair::Create("  ", "blank"));
    // +A2 exists already and keeps its empty description, while -Q9 is new and takes Valve. The
    // blank function text makes no entry at all, not even one with null.
    std::unique_ptr<TObjectRefID> fromPairs(store.MergeStringReferenceID(typed, nullptr));
    EXPECT_EQ(fromPairs->Items(asLocation), frame->Items(asLocation));
    EXPECT_EQ(fromPairs->GetIDDescription(asLocation), QString());
    EXPECT_EQ(fromPairs->GetIDDescription(asProduct), QStringLiteral("Valve"));
    EXPECT_FALSE(fromPairs->Aspects()->ContainsKey(asFunction));

    // Freed first, the owner is never called from the destructor.
    merged.reset();
    EXPECT_EQ(symbolName.Changes, before + 3);
}

TEST(ReferenceIDsTest, CollectingStoresTakeEachDesignationOnce)
{
    TReferenceIDs project(true);
    TReferenceID* g1 = project.AddID(asFunction, QStringLiteral("=G1"), QString());
    TObjectRefID obj(nullptr, false);
    obj.SetItems(asFunction, g1);
    obj.SetItems(asProduct, nullptr);

    TReferenceIDs collecting(false);
    collecting.GetUsedReferenceIDs(&obj);
    // The second call finds =G1 by then collected, and a null object is accepted and adds nothing.
    collecting.GetUsedReferenceIDs(&obj);
    collecting.GetUsedReferenceIDs(nullptr);
    EXPECT_EQ(IDs(*collecting.List(asFunction)), (QStringList{"=G1"}));
    EXPECT_EQ(collecting.List(asProduct)->Count(), 0);
    // The object is just read: it keeps its own designation and is not redirected as in
    // MergeReferenceID.
    EXPECT_EQ(obj.Items(asFunction), g1);

    // An owning store would free another store's designations.
    TReferenceIDs owning(true);
    EXPECT_THROW(owning.GetUsedReferenceIDs(&obj), EInvalidOperation);
    // The refusal comes before anything is added, so the owning store is still empty.
    EXPECT_TRUE(owning.Empty());
}

namespace {

// Eight threads released at once each call Right(thread) 200 times: how many calls were wrong.
template <class TRight> int WrongOnEightThreadsAtOnce(const TRight& Right)
{
    constexpr int Threads = 8;
    std::latch start(Threads);
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    // Each thread captures t by value, because the loop changes it while earlier threads run.
    // Everything else is captured by reference and stays valid, since the joins below come before
    // the return.
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < 200; ++i)
                if (!Right(t))
                    ++wrong;
        });
    for (std::thread& w : workers)
        w.join();
    // The count is returned, so the comparison is made on the calling thread and not inside the
    // workers.
    return wrong.load();
}

} // namespace

// A frame's name text that spans tiles is drawn by their threads at once: its designations'
// text is made on each of them from the same object.
TEST(ReferenceIDsTest, DisplayTextOfOneObjectOnManyThreadsAtOnce)
{
    TReferenceIDs store(true);
    TObjectRefID master(nullptr, false);
    master.SetItems(asFunction, store.AddID(asFunction, QStringLiteral("=G1"), QString()));
    TObjectRefID obj(nullptr, false);
    obj.SetItems(asFunction, store.AddID(asFunction, QStringLiteral("=G1=G2"), QString()));
    obj.SetItems(asProduct, store.AddID(asProduct, QStringLiteral("-K1"), QString()));
    const TRefIDSyntax syntax;
    // The text is local to the call, so the threads share nothing but the object, its master and
    // the syntax. =G1=G2 below the master's =G1 shortens to =G2, and -K1 follows.
    EXPECT_EQ(WrongOnEightThreadsAtOnce([&](int) {
                  String text;
                  obj.GetRefNameStr(&master, false, false, false, text, QString(), syntax,
                                    QStringLiteral("FLN"));
                  return text == QStringLiteral("=G2-K1");
              }),
              0);
    EXPECT_TRUE(obj.Incl(asFunction) && obj.Incl(asProduct));
    EXPECT_FALSE(obj.Incl(asLocation));
}

// Each thread asks for a text with its own name: a builder shared between the calls would hand
// one thread's name to another.
TEST(ReferenceIDsTest, TotalNameOfOneObjectOnManyThreadsAtOnce)
{
    TReferenceIDs store(true);
    TObjectRefID obj(nullptr, false);
    obj.SetItems(asFunction, store.AddID(asFunction, QStringLiteral("=G1"), QString()));
    obj.SetItems(asProduct, store.AddID(asProduct, QStringLiteral("-Q1"), QString()));
    const TRefIDSyntax syntax;
    // The thread number makes the eight names differ: thread 3 passes -K3 and has to get
    // =G1-Q1.K3, with the dot because the product stands before the name.
    EXPECT_EQ(WrongOnEightThreadsAtOnce([&](int t) {
                  return obj.GetTotalRefName(QStringLiteral("-K%1").arg(t), QStringLiteral("FLN"),
                                             syntax) == QStringLiteral("=G1-Q1.K%1").arg(t);
              }),
              0);
}

TEST(ReferenceIDsTest, DisplayTextRelativeToTheMaster)
{
    TReferenceIDs store(true);
    TReferenceID* g1 = store.AddID(asFunction, QStringLiteral("=G1"), QString());
    TReferenceID* g1g2 = store.AddID(asFunction, QStringLiteral("=G1=G2"), QString());
    TReferenceID* h1 = store.AddID(asFunction, QStringLiteral("=H1"), QString());
    TReferenceID* a1 = store.AddID(asLocation, QStringLiteral("+A1"), QString());
    TReferenceID* k1 = store.AddID(asProduct, QStringLiteral("-K1"), QString());
    TReferenceID* g1k2 = store.AddID(asFunction, QStringLiteral("=G1K2"), QString());
    const TRefIDSyntax syntax;

    TObjectRefID master(nullptr, false);
    master.SetItems(asFunction, g1);
    master.SetItems(asLocation, a1);

    TObjectRefID obj(nullptr, false);
    obj.SetItems(asFunction, g1g2);
    obj.SetItems(asLocation, a1);
    obj.SetItems(asProduct, k1);
    String text;
    // The function lies below the master's =G1, so =G2 is left of it. The location equals the
    // master's and drops out, and the product, which the master lacks, shows whole.
    obj.GetRefNameStr(&master, false, false, false, text, QString(), syntax, QStringLiteral("FLN"));
    EXPECT_EQ(text, QStringLiteral("=G2-K1"));
    // True for the location too, although its text was left out: this follows what the object
    // holds, not what the text shows.
    EXPECT_TRUE(obj.Incl(asFunction) && obj.Incl(asLocation) && obj.Incl(asProduct));
    // With N in front the product and the name lead and are joined by the dot, and the shortened
    // function comes last.
    EXPECT_EQ(
        obj.GetDisplayRefName(&master, false, QStringLiteral("-M1"), syntax, QStringLiteral("NFL")),
        QStringLiteral("-K1.M1=G2"));

    // A level opened by a letter gets the aspect's prefix.
    obj.SetItems(asFunction, g1k2);
    // =G1K2 less =G1 leaves K2, which has no prefix of its own, so the function's = is put before
    // it. The order F leaves out location and product.
    obj.GetRefNameStr(&master, false, false, false, text, QString(), syntax, QStringLiteral("F"));
    EXPECT_EQ(text, QStringLiteral("=K2"));

    TObjectRefID other(nullptr, false);
    other.SetItems(asFunction, h1);
    other.SetItems(asLocation, a1);
    // =H1 does not lie below the master's =G1. With the third argument true that puts > in front
    // and shows the whole text, even the location both share; with false, as in the next call, the
    // shared +A1 drops out and no sign appears.
    other.GetRefNameStr(&master, false, true, false, text, QString(), syntax, QString());
    EXPECT_EQ(text, QStringLiteral(">=H1+A1"));
    other.GetRefNameStr(&master, false, false, false, text, QString(), syntax, QString());
    EXPECT_EQ(text, QStringLiteral("=H1"));
    EXPECT_FALSE(other.Incl(asProduct));

    // An aspect the master has and the object lacks also connects from outside.
    TObjectRefID productOnly(nullptr, false);
    productOnly.SetItems(asProduct, k1);
    // Set to null on purpose: the master has a function and this object has none, which is what
    // counts as coming from outside.
    productOnly.SetItems(asFunction, nullptr);
    String shown;
    productOnly.GetDisplayRefName(&master, false, true, shown, QString(), QString(), syntax);
    EXPECT_EQ(shown, QStringLiteral(">-K1"));
    productOnly.GetDisplayRefName(&master, true, true, shown, QString(), QString(), syntax);
    EXPECT_EQ(shown, QStringLiteral(">-K1")); // still connected by the missing function
    // This overload takes no master, so there is nothing to be outside of and no > appears.
    EXPECT_EQ(productOnly.GetDisplayRefName(false, QString(), QString(), syntax),
              QStringLiteral("-K1"));

    // Without a master the whole text shows.
    EXPECT_EQ(obj.GetDisplayRefName(nullptr, false, QString(), syntax, QStringLiteral("FLN")),
              QStringLiteral("=G1K2+A1-K1"));
}

TEST(ReferenceIDsTest, TotalNamesOrderedNamesAndBaseNames)
{
    TReferenceIDs store(true);
    TObjectRefID obj(nullptr, false);
    obj.SetItems(asFunction, store.AddID(asFunction, QStringLiteral("=G1"), QString()));
    obj.SetItems(asLocation, store.AddID(asLocation, QStringLiteral("+A1"), QString()));
    obj.SetItems(asProduct, store.AddID(asProduct, QStringLiteral("-Q1"), QString()));
    const TRefIDSyntax syntax;

    // The digits of the number give the order: 0x213 yields location, function, product, 0x321
    // yields product, location, function, and 0 falls back to function, location, product. The
    // name is appended as it is, with no separator.
    EXPECT_EQ(obj.GetOrderStringName(0x213, QStringLiteral("K1")), QStringLiteral("+A1=G1-Q1K1"));
    EXPECT_EQ(obj.GetOrderStringName(0, QStringLiteral("K1")), QStringLiteral("=G1+A1-Q1K1"));
    EXPECT_EQ(obj.GetOrderStringName(0x321, QString()), QStringLiteral("-Q1+A1=G1"));

    EXPECT_EQ(obj.GetTotalRefName(QStringLiteral("-K1"), QStringLiteral("FLN"), syntax),
              QStringLiteral("=G1+A1-Q1.K1"));
    // Without a name the text ends with the product.
    EXPECT_EQ(obj.GetTotalRefName(syntax), QStringLiteral("=G1+A1-Q1"));
    // The product goes with N, so an order without N leaves it out.
    EXPECT_EQ(obj.GetStringID(syntax, QStringLiteral("LF")), QStringLiteral("+A1=G1"));
    EXPECT_EQ(
        TObjectRefID::StaticGetTotalRefName(nullptr, QStringLiteral("-K1"), QString(), syntax),
        QStringLiteral("-K1"));
    EXPECT_EQ(obj.GetDebugString(), QStringLiteral("=G1+A1-Q1"));
    TFakeNameText owner(ot_Symbol);
    obj.SetOwner(&owner);
    EXPECT_EQ(obj.GetDebugString(), QStringLiteral("=G1+A1-Q1 (ownerclass=TFakeNameText)"));
    // The owner was declared after the object and is destroyed before it, so the pointer is taken
    // out first.
    obj.SetOwner(nullptr);

    // A builder changed by one caller leaves the next caller's untouched.
    TRefIDStringBuilder builder = obj.GetStringBuilder(syntax);
    builder.SetIncludedAspects(TAspectKindSet{asProduct});
    EXPECT_EQ(builder.ToString(), QStringLiteral("-Q1"));
    // Each call hands out a builder of its own, so restricting the one above to the product does
    // not show here.
    EXPECT_EQ(obj.GetStringBuilder(syntax).ToString(), QStringLiteral("=G1+A1-Q1"));

    // The designation text comes off the front (N last) or the end (N first).
    TObjectRefID noProduct(nullptr, false);
    noProduct.SetItems(asFunction, obj.Items(asFunction));
    noProduct.SetItems(asLocation, obj.Items(asLocation));
    struct TCase {
        const TObjectRefID* Object;
        const char* Name;
        const char* Order;
        const char* Base;
    };
    TRefIDSyntax noDot;
    // Without the dot the name keeps its hyphen, so the designation text =G1+A1-Q1 is a plain
    // piece of the full name.
    noDot.SetDotIsPrefix(false);
    // Cutting =G1+A1-Q1 off the front of =G1+A1-Q1-K1 leaves -K1. The name comes back unchanged if
    // it does not hold the whole designation text at the expected end, as with +A1-K1, or if N
    // stands in the middle of the order. An empty order works like FLN.
    const TCase cases[] = {
        {&obj, "=G1+A1-Q1-K1", "FLN", "-K1"},
        {&obj, "=G1+A1-Q1-K1", "", "-K1"},
        {&obj, "+A1-K1", "FLN", "+A1-K1"},
        {&obj, "  ", "FLN", "  "},
        {&obj, "=G1+A1-Q1-K1", "FNL", "=G1+A1-Q1-K1"},
        {&noProduct, "-K1=G1+A1", "NFL", "-K1"},
        {&noProduct, "-K1=G1+A1x", "NFL", "-K1=G1+A1x"},
        {&noProduct, "-K1=G1+A1", "N", "-K1=G1+A1"}, // N alone counts as last
    };
    for (const TCase& c : cases)
        EXPECT_EQ(
            c.Object->GetBaseName(QString::fromUtf8(c.Name), QString::fromUtf8(c.Order), noDot),
            QString::fromUtf8(c.Base))
            << c.Name << " " << c.Order;
}

TEST(ReferenceIDsTest, ListFiles)
{
    // Made before any file call, because its constructor installs the callbacks that the store's
    // saving and loading go through.
    ListFiles files;
    TReferenceIDs store(true);
    // With no designation to write the answer is false and no file is made.
    EXPECT_FALSE(store.SaveToFile(QStringLiteral("empty.csv")));
    EXPECT_TRUE(files.Files.isEmpty());
    EXPECT_FALSE(store.List(asFunction)->SaveToFile(QStringLiteral("empty.csv")));

    store.AddID(asProduct, QStringLiteral("-K10"), QStringLiteral("ten"));
    store.AddID(asProduct, QStringLiteral("-K9"), QStringLiteral("nine"));
    store.AddID(asFunction, QStringLiteral("=G1"), QString());
    store.AddID(asLocation, QStringLiteral("+B"), QString());
    store.AddID(asLocation, QStringLiteral("+A"), QStringLiteral("a"));
    // The rows come location, function, product, and within each aspect in natural order, so +A
    // precedes +B and -K9 precedes -K10, whatever the order of adding.
    ASSERT_TRUE(store.SaveToFile(QStringLiteral("all.XLSX")));
    EXPECT_EQ(files.Files.value(QStringLiteral("all.XLSX")),
              Rows({{"+A", "a"}, {"+B", ""}, {"=G1", ""}, {"-K9", "nine"}, {"-K10", "ten"}}));
    EXPECT_EQ(files.Opened, QList<bool>{true});
    EXPECT_EQ(files.Separators, QList<QChar>{u','});
    ASSERT_TRUE(store.List(asProduct)->SaveToFile(QStringLiteral("k.txt")));
    // Saving a single list writes the rows of that aspect alone, sorted in the same way.
    EXPECT_EQ(files.Files.value(QStringLiteral("k.txt")), Rows({{"-K9", "nine"}, {"-K10", "ten"}}));
    EXPECT_EQ(files.Opened.last(), false);

    // A failed write is shown and answered with false.
    EXPECT_FALSE(store.SaveToFile(QStringLiteral("bad?.csv")));
    // The exception does not leave SaveToFile; its text reaches the error callback unchanged.
    EXPECT_EQ(files.Errors, QStringList{"Cannot create file \"bad?.csv\""});

    // Loading trims both columns and skips the empty row and the one whose ID is blank. A missing
    // description reads as empty. Rows are appended, not merged, so the second =X1 becomes an
    // entry of its own.
    files.Files.insert(QStringLiteral("in.csv"),
                       Rows({{" =X1 ", " first "}, {}, {" ", "no id"}, {"=X2"}, {"=X1", "again"}}));
    TReferenceIDList* functions = store.List(asFunction);
    ASSERT_TRUE(functions->LoadFromFile(QStringLiteral("in.csv")));
    EXPECT_EQ(IDs(*functions), (QStringList{"=G1", "=X1", "=X2", "=X1"}));
    EXPECT_EQ(functions->StringDiscrs(1), QStringLiteral("first"));
    EXPECT_EQ(functions->StringDiscrs(2), QString());
    EXPECT_FALSE(functions->LoadFromFile(QStringLiteral("missing.csv")));
    // A failed load leaves the list as it was, with =G1 and the three rows loaded before.
    EXPECT_EQ(functions->Count(), 4);

    // Without a list-file layer the error names the file.
    SetListFileProcs(nullptr, nullptr);
    EXPECT_FALSE(functions->LoadFromFile(QStringLiteral("in.csv")));
    EXPECT_TRUE(files.Errors.last().contains(QStringLiteral("\"in.csv\"")));
}

TEST(ReferenceIDsTest, ItemsThatAreNoDesignations)
{
    TStatusObject other;
    // Made without ownership, because the object put into it lives on the stack.
    TReferenceIDList list(nullptr, false);
    // Goes through the base class to store an object that is no designation.
    list.TObjectList::Add(&other);
    try {
        list.StringIDs(0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Classtype is TStatusObject. Extected was TReferenceID"));
    }
    // Where StringIDs raises and names both classes, the two other accessors answer with null and
    // an empty text for the same entry.
    EXPECT_EQ(list.ReferenceIDs(0), nullptr);
    EXPECT_EQ(list.StringDiscrs(0), QString());
}

TEST(ReferenceIDsTest, TraceOfTheCrashReport)
{
    TReferenceIDs store(true);
    TReferenceID* temp = store.AddID(asFunction, QStringLiteral("=~G1"), QString());
    temp->SetMarked(true);
    TObjectRefID obj(nullptr, false);
    obj.SetItems(asFunction, temp);
    obj.GetStringID(asFunction);
    // Nothing is counted until the trace is started, so the call just made leaves no sign.
    EXPECT_EQ(RefIDTrace().GetStringCalls, 0);

    StartRefIDTrace();
    EXPECT_EQ(obj.GetStringID(asFunction), QStringLiteral("=~G1 <<="));
    obj.GetStringID(asLocation);
    // A reference to the global record, so the checks below see what later calls write into it.
    const TRefIDTrace& trace = RefIDTrace();
    // The call for the absent location is counted too, but the other fields still describe =~G1:
    // length 4 without the mark, marked, temporary and not empty.
    EXPECT_EQ(trace.GetStringCalls, 2);
    EXPECT_EQ(trace.LastIDLength, 4);
    EXPECT_TRUE(trace.LastMarked);
    EXPECT_TRUE(trace.LastIsTemp);
    EXPECT_FALSE(trace.LastEmpty);
    obj.GetTotalRefName(QStringLiteral("-K1"), QStringLiteral("NF"), TRefIDSyntax());
    EXPECT_EQ(trace.OrderString, QStringLiteral("NF"));
    EXPECT_EQ(trace.Name, QStringLiteral("-K1"));
    // N comes before F, so the name leads. The mark is part of the recorded text, although the
    // recorded length above left it out.
    EXPECT_EQ(trace.Result, QStringLiteral("-K1=~G1 <<="));
    // The record is shared by the whole process, so it is put back to its initial state for the
    // tests that run later.
    RefIDTrace() = TRefIDTrace();
}
