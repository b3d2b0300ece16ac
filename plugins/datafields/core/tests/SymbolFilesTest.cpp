// Symbol files: the data-field line, renaming across a symbol folder with pick lists, and the
// order of the data fields in chosen files.

#include "plugins/datafields/core/SymbolFiles.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace datafields;

namespace {

using Names = std::vector<String>;

// Three outcomes are kept apart: a name, an empty string for a data-field line without a readable
// name, and no value for any other line. The keyword is case-sensitive, so ".dfield" gives no
// value. A doubled quote is reduced to one inside single quotes but kept as written inside double
// quotes.
TEST(DataFieldLine, Names)
{
    const std::pair<const char*, std::optional<String>> cases[] = {
        {".DField Pressure 12", "Pressure"},
        {".DField 'It''s' 12", "It's"},
        {".DField \"a\"\" b\" 12", "a\"\" b"},
        {".DField 'no close", ""},
        {".DField ''", ""},
        {".DField solo", ""},
        {".dfield Pressure 12", std::nullopt},
        {".FData 'x' 1", std::nullopt},
    };
    for (const auto& [line, name] : cases)
        EXPECT_EQ(DataFieldName(line), name) << line;
}

// Each line is renamed once, which lets A and B swap: "A" becomes "B" and is not turned back by
// the next pair. The new name is written in quotes, double ones staying double and a bare name
// gaining single ones; a single quote inside it is doubled. What follows the name is kept, and no
// value means that the line stays as it is.
TEST(DataFieldLine, Renames)
{
    const std::vector<TRenamingDatafields> renames{
        {"Pressure", "Flow"}, {"It's", "Its"}, {"A", "B"}, {"B", "A"}, {"x", "o'k"}};
    const std::pair<const char*, std::optional<String>> cases[] = {
        {".DField Pressure 12", ".DField 'Flow' 12"},
        {".DField 'It''s' 12 3", ".DField 'Its' 12 3"},
        {".DField \"A\" 1", ".DField \"B\" 1"},
        {".DField 'B' 1", ".DField 'A' 1"},
        {".DField x 1", ".DField 'o''k' 1"},
        {".DField Other 1", std::nullopt},
        {".Text Pressure 1", std::nullopt},
    };
    for (const auto& [line, renamed] : cases)
        EXPECT_EQ(RenameDataFieldLine(line, renames), renamed) << line;
}

struct Files : ::testing::Test {
    // Must stay the first member: Symbols and Picks are initialized from it, and members are
    // initialized in the order of their declaration.
    mrltest::TempDir Dir;
    String Symbols = Dir.File("SYM");
    TPickListFolders Picks{Dir.File("home"), Dir.File("prog")};
    Files()
    {
        for (const String& d :
             {Symbols, Symbols + "/sub", Symbols + "/v1.0", Picks.Settings, Picks.Program})
            QDir().mkpath(d);
    }
    // Returns void because ASSERT_TRUE needs that. A failed open leaves only this helper; the
    // calling test goes on.
    static void Write(const String& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const String& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Copies the string's 16-bit units as they lie in memory, two bytes each, so the mark fits a
    // little-endian machine: "a" becomes FF FE 61 00.
    static QByteArray Utf16(const QString& s)
    {
        return QByteArray("\xFF\xFE", 2) +
               QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    }
};

TEST_F(Files, RenameKeepsEncodingSkipsDottedFoldersListsFailures)
{
    const String a = Symbols + "/a.SYM", b = Symbols + "/sub/b.sym", c = Symbols + "/v1.0/c.SYM",
                 ro = Symbols + "/ro.SYM", none = Symbols + "/none.SYM";
    Write(a, Utf16(".Sym\r\n.DField Pressure 12\r\n.FData 1\r\n"));
    Write(b, ".DField 'A' 1\n.FData\n.DField 'B' 2\n.FData");
    Write(c, ".DField Pressure 1\n");
    Write(ro, ".DField Pressure 1\n");
    Write(none, ".DField Other 1\n");
    // The file can still be read but not written, which should put it in WriteFailed with its
    // content unchanged.
    QFile::setPermissions(ro, QFileDevice::ReadOwner);
    // A folder's own files come before those of its subfolders, the extension matches in either
    // case, and the file below "v1.0" is left out.
    EXPECT_EQ(CollectSymbolFiles(Symbols), (Names{a, Symbols + "/none.SYM", ro, b}));

    // Lower case and in the program folder: the rename of "Pressure" has to find it all the same.
    Write(Picks.Program + "/pressure.sdd", "one\r\ntwo\r\n");
    // Both names of the swap own a list, so moving either one would land on the other's file.
    Write(Picks.Settings + "/A.SDD", "");
    Write(Picks.Settings + "/B.SDD", "");
    int progress = 0;
    const TRenameReport report =
        RenameDataFields(CollectSymbolFiles(Symbols),
                         {{"Pressure", "Flow"}, {"A", "B"}, {"B", "A"}, {"Gone", "New"}}, Picks,
                         [&](int n) { progress = n; });
    // The count covers the four collected files, including the unchanged one and the one that
    // could not be written.
    EXPECT_EQ(progress, 4);
    EXPECT_EQ(report.Changed, (Names{a, b}));
    EXPECT_EQ(report.WriteFailed, (Names{ro}));
    // "Gone" occurs in no file and has no pick list, which does not count as a failure.
    EXPECT_TRUE(report.ReadFailed.empty() && report.PickListFailed.empty());
    EXPECT_EQ(Read(a), Utf16(".Sym\r\n.DField 'Flow' 12\r\n.FData 1\r\n"));
    // Line feeds stay line feeds, and the missing line end after the last line is not added.
    EXPECT_EQ(Read(b), ".DField 'B' 1\n.FData\n.DField 'A' 2\n.FData");
    EXPECT_EQ(Read(c), ".DField Pressure 1\n");
    EXPECT_EQ(Read(ro), ".DField Pressure 1\n");
    // The pick list moved to the settings folder under its new name; swapped ones stayed.
    EXPECT_EQ(Read(Picks.Settings + "/Flow.SDD"), "one\r\ntwo\r\n");
    EXPECT_FALSE(QFile::exists(Picks.Program + "/pressure.sdd"));
    EXPECT_TRUE(QFile::exists(Picks.Settings + "/A.SDD") &&
                QFile::exists(Picks.Settings + "/B.SDD"));
    EXPECT_EQ(Picks.Find("New"), "");
}

TEST_F(Files, PickLists)
{
    // Characters are replaced one by one: the blank by "_", "/" by "C" and "." by "D".
    EXPECT_EQ(PickListFileName("a b/c.d"), "a_bCcDd.SDD");
    // Three encodings in turn: UTF-16 and UTF-8 by their marks, and without a mark one byte per
    // character, so E4 reads as U+00E4. A line end after the last entry adds no empty entry.
    Write(Picks.Program + "/X.SDD", Utf16("1\r\n2"));
    Write(Picks.Settings + "/Y.SDD", "\xEF\xBB\xBF\xC3\xA4\n");
    Write(Picks.Settings + "/Z.SDD", "\xE4\n");
    EXPECT_EQ(ReadPickList(Picks.Find("x")), (Names{"1", "2"}));
    EXPECT_EQ(ReadPickList(Picks.Find("Y")), (Names{QString::fromUtf8("\xC3\xA4")}));
    EXPECT_EQ(ReadPickList(Picks.Find("Z")), (Names{QString(QChar(0xE4))}));
    ASSERT_TRUE(CreateEmptyPickList(Picks.NewPath("W")));
    EXPECT_EQ(Read(Picks.Settings + "/W.SDD"), QByteArray("\xFF\xFE", 2));
}

TEST_F(Files, OrderLoadsCommonListsOnly)
{
    const String one = Symbols + "/one.SYM", p = Symbols + "/p.SYM", q = Symbols + "/q.SYM",
                 r = Symbols + "/r.SYM";
    Write(one, ".DField A 1\n.FData a\n");
    Write(p, "h\n.DField A 1\n.FData a\n.DField B 2\n.FData b\n.DField C 3\n.FData c\n");
    Write(q, "h\n.DField A 1\n.FData a\n.DField B 2\n.FData b\n.DField C 3\n.FData c\n");
    Write(r, "h\n.DField B 1\n.FData b\n.DField A 2\n.FData a\n.DField C 3\n.FData c\n");
    // A single data field leaves nothing to reorder; the file list of the order tab keeps only
    // files that pass this test.
    EXPECT_FALSE(HoldsSeveralDataFields(one));
    EXPECT_TRUE(HoldsSeveralDataFields(p));

    TFieldOrder order;
    EXPECT_EQ(order.Load({p, r}), TFieldOrder::Differ);
    EXPECT_TRUE(order.Names().empty());

    ASSERT_EQ(order.Load({p, q}), TFieldOrder::Common);
    EXPECT_EQ(order.Names(), (Names{"A", "B", "C"}));
    // A, B, C becomes B, A, C, and the move up restores it. Changed compares with the loaded
    // order, so a move that is undone no longer counts.
    order.MoveDown(0);
    EXPECT_TRUE(order.Changed());
    order.MoveUp(1);
    EXPECT_FALSE(order.Changed());
    order.Drop(1, 1);
    EXPECT_FALSE(order.Changed());
    // A target of -1 means behind the last name: A leaves the front and B, C, A remains.
    order.Drop(0, -1);
    EXPECT_EQ(order.Names(), (Names{"B", "C", "A"}));
    const auto notes = order.Apply();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(notes[0].Ok && notes[1].Ok);
    // A data-field line moves together with the line below it and keeps its number, hence 2, 3, 1.
    // The head line "h" stays on top.
    for (const String& file : {p, q})
        EXPECT_EQ(Read(file),
                  "h\n.DField B 2\n.FData b\n.DField C 3\n.FData c\n.DField A 1\n.FData a\n");
    // After a successful Apply the files are released, so another one would have nothing to write.
    EXPECT_TRUE(order.Files().empty());
}

} // namespace
