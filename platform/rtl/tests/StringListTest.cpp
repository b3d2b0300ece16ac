/*
 * Checks TStringList: delimited and plain text, sorting and searching, names with values, owned
 * objects, change events and files in several encodings, and at the end the TNotifyEvent that
 * carries its events. Most tests fill a list, change it and compare all lines through Items, so
 * lost or reordered lines show as well. Settings such as the sort state, duplicates mode and
 * delimiter belong to the list and affect later calls, so the order of the setters matters.
 */
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList Items(const TStrings& list)
{
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result << list.Strings(i);
    return result;
}

// Clearing removes the lines but keeps the settings, which the test with its own delimiter relies
// on.
void Fill(TStrings& list, const QStringList& items)
{
    list.Clear();
    for (const QString& s : items)
        list.Add(s);
}

// Counts how many of its kind are alive, so tests can see what a list freed.
class TCounted : public TObject {
public:
    explicit TCounted(int& alive) : FAlive(alive) { ++FAlive; }
    ~TCounted() override { --FAlive; }

private:
    int& FAlive;
};

} // namespace

TEST(StringList, DelimitedTextParsing)
{
    struct TCase {
        QString text;
        // When true, the delimiter alone separates items and blanks belong to them; when false,
        // blanks outside quotes separate too.
        bool strict;
        QStringList expected;
    };
    // The same kind of text reads differently by mode: "a b,c" gives "a b" and "c" when strict,
    // while "a b\tc" gives three items when not. A doubled quote inside quotes stands for one, and
    // a quote left open runs to the end of the text.
    const TCase cases[] = {
        {"a,b,c", false, {"a", "b", "c"}},
        {"a b\tc", false, {"a", "b", "c"}},
        {"  a  ,  b  ", false, {"a", "b"}},
        {"\"a b\",c", false, {"a b", "c"}},
        {"\"say \"\"hi\"\"\"", false, {"say \"hi\""}},
        {"a,,b", false, {"a", "", "b"}},
        {"a,", false, {"a", ""}},
        {",", false, {"", ""}},
        {"a, ", false, {"a"}}, // blanks after the last delimiter swallow the empty item
        {"", false, {}},
        {"   ", false, {}},
        {"\"\"", false, {""}},
        {"\"open end, too", false, {"open end, too"}},
        {"\"ab\"cd,e", false, {"ab", "cd", "e"}},
        {"a b,c", true, {"a b", "c"}},
        {" a ,b", true, {" a ", "b"}},
        {"\"a,b\",c", true, {"a,b", "c"}},
        {"a,", true, {"a", ""}},
        {"\"a\" x,c", true, {"a", " x", "c"}},
    };
    for (const TCase& c : cases) {
        TStringList list;
        list.SetStrictDelimiter(c.strict);
        // This line must be gone afterwards, as setting the text replaces the contents.
        list.Add("old");
        list.SetCommaText(c.text);
        EXPECT_EQ(Items(list), c.expected) << c.text.toStdString() << " strict " << c.strict;
    }
}

TEST(StringList, DelimitedTextWritingAndRoundTrip)
{
    struct TCase {
        QStringList items;
        bool strict;
        QString expected;
    };
    // A single empty item is written as two quotes, since an empty text already means an empty
    // list. Among other items an empty one needs no quotes: its delimiters show it.
    const TCase cases[] = {
        {{"a", "b"}, false, "a,b"},      {{"a b"}, false, "\"a b\""},
        {{"a b"}, true, "a b"},          {{"tab\there"}, false, "\"tab\there\""},
        {{""}, false, "\"\""},           {{}, false, ""},
        {{"a", "", "b"}, false, "a,,b"}, {{"a", ""}, false, "a,"},
        {{"", "a"}, false, ",a"},        {{"x\"y"}, false, "\"x\"\"y\""},
        {{"1,5"}, true, "\"1,5\""},      {{" ", ""}, false, "\" \","},
    };
    for (const TCase& c : cases) {
        TStringList list;
        list.SetStrictDelimiter(c.strict);
        Fill(list, c.items);
        EXPECT_EQ(list.CommaText(), c.expected) << c.items.join('|').toStdString();
        TStringList back;
        // The text has to be read in the mode it was written in: "a b" written bare in strict mode
        // would otherwise come back as two items.
        back.SetStrictDelimiter(c.strict);
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(Items(back), c.items) << c.expected.toStdString();
    }

    // Own delimiter and quote character; CommaText keeps using "," and '"'.
    TStringList list;
    list.SetDelimiter(u';');
    list.SetQuoteChar(u'\'');
    Fill(list, {"a;b", "it's", "c,d"});
    // Items that hold the delimiter or the quote character are quoted, and the quote is doubled
    // inside. The comma is an ordinary character here, so "c,d" stays bare; CommaText below turns
    // this round.
    EXPECT_EQ(list.DelimitedText(), "'a;b';'it''s';c,d");
    EXPECT_EQ(list.CommaText(), "a;b,it's,\"c,d\"");
    list.SetDelimitedText("x;'y;z';'q''s'");
    EXPECT_EQ(Items(list), QStringList({"x", "y;z", "q's"}));
    // Reading CommaText must not leave its comma behind as the list's delimiter.
    EXPECT_EQ(list.Delimiter(), u';');
}

TEST(StringList, TextSplitsAtEveryLineBreakAndWritesLineBreak)
{
    struct TCase {
        QString text;
        QStringList expected;
    };
    // "\r\n" is one break but "\n\r" is two, which gives an empty second line. A break at the very
    // end closes the last line and starts no new one.
    const TCase cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
        {" a \t", {" a \t"}},
    };
    TStringList list;
    for (const TCase& c : cases) {
        list.SetText(c.text);
        EXPECT_EQ(Items(list), c.expected) << c.text.toStdString();
    }
    Fill(list, {"a", "", "b"});
    // Each line is followed by a break, the last one included, so an empty line shows as two
    // breaks in a row.
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
    list.SetLineBreak("\n");
    EXPECT_EQ(list.Text(), "a\n\nb\n");
}

TEST(StringList, SortedAddFollowsDuplicatesMode)
{
    for (TDuplicates mode : {dupIgnore, dupAccept, dupError}) {
        SCOPED_TRACE(mode == dupIgnore   ? "dupIgnore"
                     : mode == dupAccept ? "dupAccept"
                                         : "dupError");
        TStringList list;
        // Sorting is on before the first Add, so Add picks the place: the three names go in
        // unsorted and come out in order.
        list.SetSorted(true);
        list.SetDuplicates(mode);
        for (const char* s : {"pear", "Apple", "fig"})
            list.Add(s);
        EXPECT_EQ(Items(list), QStringList({"Apple", "fig", "pear"}));

        // Case-insensitive by default: "APPLE" is a duplicate of "Apple".
        if (mode == dupError) {
            EXPECT_THROW(list.Add("APPLE"), EStringListError);
            EXPECT_EQ(list.Count(), 3);
        } else if (mode == dupIgnore) {
            // The ignored string is not stored; the result is the index of the equal line already
            // there.
            EXPECT_EQ(list.Add("APPLE"), 0);
            EXPECT_EQ(list.Count(), 3);
        } else {
            // Accepted duplicates go in before the equal ones.
            EXPECT_EQ(list.Add("APPLE"), 0);
            EXPECT_EQ(Items(list), QStringList({"APPLE", "Apple", "fig", "pear"}));
        }
        // A sorted list decides on positions itself, so inserting at an index or overwriting a
        // line is refused in all three modes.
        EXPECT_THROW(list.Insert(0, "a"), EStringListError);
        EXPECT_THROW(list.SetStrings(0, "a"), EStringListError);
    }
}

TEST(StringList, FindAndIndexOfOnSortedLists)
{
    TStringList list;
    Fill(list, {"d", "b", "a", "c", "b"});
    // Set before sorting is turned on, and both lines "b" survive the sort.
    list.SetDuplicates(dupAccept);
    list.SetSorted(true);
    EXPECT_EQ(Items(list), QStringList({"a", "b", "b", "c", "d"}));

    int index = -1;
    EXPECT_TRUE(list.Find("B", index));
    EXPECT_EQ(index, 1); // the first of equal items
    EXPECT_FALSE(list.Find("bb", index));
    // A failed Find returns the place where the text would go: "bb" after the two "b" at 1 and 2,
    // "z" at the count of 5, and the empty text at 0.
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(list.Find("z", index));
    EXPECT_EQ(index, 5);
    EXPECT_FALSE(list.Find("", index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.IndexOf("C"), 3);
    EXPECT_EQ(list.IndexOf("x"), -1);

    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("C"), -1);
    // Turning sorting off keeps the lines where they are, and "A" is then appended as index 5.
    list.SetSorted(false);
    list.Add("A");
    EXPECT_EQ(list.IndexOf("A"), 5);
    // Turning case sensitivity on re-sorts: upper case sorts before lower case by code.
    list.SetSorted(true);
    EXPECT_EQ(list.Strings(0), "A");
}

TEST(StringList, CaseInsensitiveOrderFoldsBeyondAscii)
{
    TStringList list;
    list.SetSorted(true);
    list.Add(QStringLiteral("Äpfel"));
    list.Add("zebra");
    list.Add("apple");
    // Ä and ä match without regard to case, yet the word sorts after "zebra": the order is apple,
    // zebra, Äpfel, not that of a dictionary.
    EXPECT_EQ(list.IndexOf(QStringLiteral("äPFEL")), 2);
    EXPECT_EQ(list.Strings(0), "apple");
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    // The first separator splits a line, so "Path=a=b" has the value "a=b". "=odd" has an empty
    // name with a value, and "plain" has neither.
    Fill(list, {"Width=10", "plain", "Height=", "=odd", "Path=a=b"});
    EXPECT_EQ(list.Names(0), "Width");
    EXPECT_EQ(list.Names(1), "");
    EXPECT_EQ(list.ValueFromIndex(1), "");
    EXPECT_EQ(list.Names(3), "");
    EXPECT_EQ(list.ValueFromIndex(3), "odd");
    EXPECT_EQ(list.Values("path"), "a=b");
    EXPECT_EQ(list.Values("Height"), "");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.IndexOfName("WIDTH"), 0);
    EXPECT_EQ(list.IndexOfName("plain"), -1);

    list.SetValues("width", "20");
    // The whole line is rewritten, so the name takes the caller's spelling.
    EXPECT_EQ(list.Strings(0), "width=20");
    list.SetValues("Depth", "5");
    EXPECT_EQ(list.Strings(5), "Depth=5");
    // Setting an empty value removes the line, which brings the count from 6 back to 5.
    list.SetValues("Width", "");
    EXPECT_EQ(list.IndexOfName("Width"), -1);
    EXPECT_EQ(list.Count(), 5);
    // With the Width line gone, "plain" has moved up to index 0.
    list.SetValueFromIndex(0, "x"); // a line without name gets an empty one
    EXPECT_EQ(list.Strings(0), "=x");

    list.SetNameValueSeparator(u':');
    list.SetText("a:1\r\nb:2");
    EXPECT_EQ(list.Values("b"), "2");

    // A sorted list keeps its order when a value changes or a name is added.
    TStringList sorted;
    sorted.SetSorted(true);
    sorted.SetCommaText("a=1,b=2,c=3");
    sorted.SetValues("b", "");
    sorted.SetValues("aa", "9");
    sorted.SetValues("a", "z");
    // The empty value removed b=2, and a=1 became a=z. Whole lines are compared, and "=" comes
    // before "a" by code, so "a=z" stands ahead of "aa=9".
    EXPECT_EQ(Items(sorted), QStringList({"a=z", "aa=9", "c=3"}));
}

TEST(StringList, IndexErrorsNameTheIndexAndChangeNothing)
{
    TStringList list;
    Fill(list, {"a", "b"});
    struct TCase {
        std::function<void()> action;
        QString message;
    };
    // Inserting may go as far as the count, so 3 is the first index refused for two lines. For
    // Exchange and Move the message names the second index, as the first is valid. A capacity
    // below the count is refused because the lines would not fit.
    const TCase cases[] = {
        {[&] { list.Strings(2); }, "List index out of bounds (2)"},
        {[&] { list.Objects(-1); }, "List index out of bounds (-1)"},
        {[&] { list.Delete(5); }, "List index out of bounds (5)"},
        {[&] { list.Insert(3, "x"); }, "List index out of bounds (3)"},
        {[&] { list.Exchange(0, 2); }, "List index out of bounds (2)"},
        {[&] { list.Move(0, 2); }, "List index out of bounds (2)"},
        {[&] { list.SetCapacity(1); }, "List capacity out of bounds (1)"},
    };
    for (const TCase& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << "no error for " << c.message.toStdString();
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    EXPECT_EQ(Items(list), QStringList({"a", "b"}));
}

TEST(StringList, OwnedObjectsAreFreedExactlyWhenRemoved)
{
    int alive = 0;
    {
        // Passing true makes the list own its objects; the list further down, made without it,
        // borrows.
        TStringList list(true);
        list.AddObject("a", new TCounted(alive));
        list.AddObject("b", new TCounted(alive));
        list.AddObject("c", new TCounted(alive));
        list.AddObject("d", new TCounted(alive));
        list.Delete(0);
        EXPECT_EQ(alive, 3);
        // Moving, exchanging and sorting carry the objects along with their lines and must free
        // none.
        list.Move(0, 2);
        list.Exchange(0, 1);
        list.Sort();
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(list.IndexOfObject(list.Objects(1)), 1);
        list.Clear();
        EXPECT_EQ(alive, 0);
        // The list can be used again after Clear, and this object is left for the destructor to
        // free.
        list.AddObject("e", new TCounted(alive));
    }
    EXPECT_EQ(alive, 0);

    // A local variable, so neither Delete nor the borrowing list's destructor may free it.
    TCounted kept(alive);
    {
        TStringList borrowing;
        borrowing.AddObject("k", &kept);
        borrowing.Delete(0);
        borrowing.AddObject("k", &kept);
    }
    EXPECT_EQ(alive, 1);
}

TEST(StringList, OwnedObjectThatTouchesTheListWhileFreed)
{
    // An owned object whose destructor removes a sibling's line, as linked model objects do.
    struct TBackLink : TObject {
        TStringList* list = nullptr;
        QString sibling;
        // Runs while the list is freeing this object, so IndexOf and Delete have to work in the
        // middle of that.
        ~TBackLink() override
        {
            const int index = list->IndexOf(sibling);
            if (index >= 0)
                list->Delete(index);
        }
    };
    auto* list = new TStringList(true);
    for (const char* name : {"a", "b", "c"}) {
        auto* item = new TBackLink;
        item->list = list;
        // The object of "a" names line "c". The others look for an empty text, which no line has,
        // so IndexOf gives -1 and they delete nothing.
        item->sibling = name == QString("a") ? "c" : "";
        list->AddObject(name, item);
    }
    // Freeing the object of "a" deletes line "c" while the list's own destructor is under way.
    delete list;
}

TEST(StringList, ChangeEventsAreBracketedByUpdates)
{
    // Declared before the list, so it is destroyed after it and the handlers stay valid for as
    // long as the list could call them.
    struct TWatcher {
        int changing = 0, changed = 0;
        void OnChanging(TObject*) { ++changing; }
        void OnChanged(TObject*) { ++changed; }
    } watcher;
    TStringList list;
    list.SetOnChanging(TNotifyEvent(&watcher, &TWatcher::OnChanging));
    list.SetOnChange(TNotifyEvent(&watcher, &TWatcher::OnChanged));
    list.Add("a");
    EXPECT_EQ(watcher.changing, 1);
    EXPECT_EQ(watcher.changed, 1);

    // Updates nest. The edits inside bring one OnChanging and one OnChanged in all, where single
    // edits would each bring their own.
    list.BeginUpdate();
    list.BeginUpdate();
    list.SetCommaText("x,y,z");
    list.Delete(0);
    EXPECT_EQ(list.UpdateCount(), 2);
    list.EndUpdate();
    // One update is still open, so nothing has been reported yet.
    EXPECT_EQ(watcher.changed, 1);
    list.EndUpdate();
    EXPECT_EQ(watcher.changing, 2);
    EXPECT_EQ(watcher.changed, 2);
    list.EndUpdate(); // unmatched: ignored, events keep coming
    list.Add("b");
    EXPECT_EQ(watcher.changed, 3);
}

TEST(StringList, SortingMovingAndCopying)
{
    TStringList list;
    Fill(list, {"b10", "a", "b9", "B9"});
    // The comparison gets indexes, not texts, and reads the lines through the list it is handed.
    // Ordering by length makes "b9" and "B9" equal, which shows whether the sort keeps their
    // order.
    list.CustomSort([](TStringList* l, int i1, int i2) {
        return static_cast<int>(l->Strings(i1).size()) - static_cast<int>(l->Strings(i2).size());
    });
    EXPECT_EQ(Items(list), QStringList({"a", "b9", "B9", "b10"})); // stable
    list.Move(3, 0);
    EXPECT_EQ(Items(list), QStringList({"b10", "a", "b9", "B9"}));
    list.Exchange(0, 3);
    EXPECT_EQ(list.Strings(0), "B9");

    // The list is its own source, so copying has to stop after the four lines it began with rather
    // than follow the growing count.
    list.AddStrings(&list);
    EXPECT_EQ(list.Count(), 8);

    TStringList sortedSource;
    sortedSource.SetSorted(true);
    sortedSource.SetDuplicates(dupAccept);
    // The comma text is set before the delimiter changes, and both lines "a" are kept, as
    // duplicates are accepted.
    sortedSource.SetCommaText("b,a,a");
    sortedSource.SetDelimiter(u';');
    TStringList copy;
    copy.Add("old");
    // Assign replaces the old line and takes over the settings too: sort state, duplicates mode
    // and delimiter.
    copy.Assign(&sortedSource);
    EXPECT_TRUE(copy.Equals(&sortedSource));
    EXPECT_TRUE(copy.Sorted());
    EXPECT_EQ(copy.Duplicates(), dupAccept);
    EXPECT_EQ(copy.Delimiter(), u';');
    EXPECT_FALSE(copy.Equals(&list));
}

TEST(StringList, FilesKeepTheirEncoding)
{
    mrltest::TempDir dir;
    const QString name = dir.File("lines.txt");
    struct TCase {
        QByteArray bytes;
        TTextEncoding encoding;
    };
    // The cases hold the same two lines, "a" and "ä", in different bytes: ä is C3 A4 in UTF-8 and
    // a single E4 in the Ansi case. The literals are split after the mark because a following "a"
    // would be read as another hex digit. The UTF-16 ones give their length, 2 for the mark and 12
    // for six characters, as they contain zero bytes.
    const TCase cases[] = {
        {"a\r\n\xC3\xA4\r\n", TTextEncoding::Utf8},
        {"\xEF\xBB\xBF"
         "a\r\n\xC3\xA4\r\n",
         TTextEncoding::Utf8Bom},
        {QByteArray("\xFF\xFE"
                    "a\0\r\0\n\0\xE4\0\r\0\n\0",
                    14),
         TTextEncoding::Utf16LE},
        {QByteArray("\xFE\xFF\0a\0\r\0\n\0\xE4\0\r\0\n", 14), TTextEncoding::Utf16BE},
        {"a\r\n\xE4\r\n", TTextEncoding::Ansi}, // not valid UTF-8
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        // Closing writes out what QFile has buffered, so the list finds the complete file.
        file.close();
        TStringList list;
        list.LoadFromFile(name);
        EXPECT_EQ(Items(list), QStringList({"a", QStringLiteral("ä")}));
        EXPECT_EQ(list.Encoding(), c.encoding);
        list.SaveToFile(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Saving must give back the same bytes, mark included. This works because the cases end
        // with a line break, which the list writes after its last line.
        EXPECT_EQ(file.readAll(), c.bytes);
        file.close();
    }
}

TEST(StringList, FileErrorsNameTheFile)
{
    mrltest::TempDir dir;
    TStringList list;
    list.Add("kept");
    const QString missing = dir.File("missing.txt");
    try {
        list.LoadFromFile(missing);
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        // The start alone is compared, which leaves the wording of the reason to the system.
        EXPECT_TRUE(e.Message().startsWith("Cannot open file \"" + missing + "\". "));
    }
    // A failed load leaves the lines as they were.
    EXPECT_EQ(list.Strings(0), "kept");
    EXPECT_THROW(list.SaveToFile(dir.File("no/such/folder.txt")), EFCreateError);
}

TEST(NotifyEvent, ComparesByObjectAndCode)
{
    struct THandler {
        int calls = 0;
        TObject* last = nullptr;
        void A(TObject* sender)
        {
            ++calls;
            last = sender;
        }
        void B(TObject*) {}
    } h1, h2;
    // An event pairs an object with a method. Two events are equal when both parts match, even if
    // they were built separately, so another object or another method makes them differ.
    TNotifyEvent a1(&h1, &THandler::A);
    EXPECT_TRUE(a1 == TNotifyEvent(&h1, &THandler::A));
    EXPECT_FALSE(a1 == TNotifyEvent(&h2, &THandler::A));
    EXPECT_FALSE(a1 == TNotifyEvent(&h1, &THandler::B));
    EXPECT_FALSE(a1 == TNotifyEvent());
    EXPECT_TRUE(TNotifyEvent() == nullptr);

    TObject sender;
    a1(&sender);
    EXPECT_EQ(h1.calls, 1);
    EXPECT_EQ(h1.last, &sender);
    TNotifyEvent()(&sender); // empty: nothing happens

    // Virtual handlers compare by the method, not by the override that runs.
    struct TBase {
        virtual ~TBase() = default;
        virtual void Fire(TObject*) {}
    };
    struct TDerived : TBase {
        bool fired = false;
        void Fire(TObject*) override { fired = true; }
    } derived;
    // Bound through the base method, yet the call goes to the override in TDerived, which sets the
    // flag.
    TNotifyEvent virtualEvent(&derived, &TBase::Fire);
    EXPECT_TRUE(virtualEvent == TNotifyEvent(static_cast<TBase*>(&derived), &TBase::Fire));
    virtualEvent(nullptr);
    EXPECT_TRUE(derived.fired);

    // Static, because a lambda that converts to a plain function pointer cannot capture a local
    // variable.
    static int plainCalls = 0;
    const TNotifyEvent::TPlainHandler count = [](void*, TObject*) { ++plainCalls; };
    // The handler ignores its first argument; the address matters for comparing, so the same code
    // with a null pointer is a different event.
    TNotifyEvent plain(&plainCalls, count);
    plain(nullptr);
    EXPECT_EQ(plainCalls, 1);
    EXPECT_TRUE(plain == TNotifyEvent(&plainCalls, count));
    EXPECT_FALSE(plain == TNotifyEvent(nullptr, count));
}
