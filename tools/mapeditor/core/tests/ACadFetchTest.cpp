// The drawing's names read from drawings written by an outside writer (make_fixtures.py).

#include "tools/mapeditor/core/ACadFetch.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using mapeditor::TACadFetch;

String Fixture(const char* AName)
{
    return mrltest::SourceDir() + QStringLiteral("/tools/mapeditor/core/tests/fixtures/") +
           QLatin1String(AName);
}

// The name must match exactly. Null means that the block is unknown, an empty list that it is
// known but has no tags. The pointer leads into ADefs, which must outlive it.
const QStringList* TagsOf(const mapeditor::TBlockDefs& ADefs, const char* AName)
{
    for (const auto& [Name, Tags] : ADefs)
        if (Name == QLatin1String(AName))
            return &Tags;
    return nullptr;
}

// Both files go through the same expectations, so the text and the binary form have to give the
// same names.
TEST(ACadFetch, NamesOfAsciiAndBinaryDrawings)
{
    for (const char* File : {"def_first.dxf", "def_first_bin.dxf"}) {
        SCOPED_TRACE(File);
        const auto Fetch = TACadFetch::Open(Fixture(File));
        const QStringList Attributes = Fetch->GetAttributes();
        // filter() keeps every entry containing "POS", so the comparison also shows that no bare
        // "POS" stands beside "POS|Position".
        EXPECT_EQ(Attributes.filter(QStringLiteral("POS")),
                  QStringList{QStringLiteral("POS|Position")});
        EXPECT_TRUE(Attributes.contains(QStringLiteral("TYPE")));
        EXPECT_TRUE(Attributes.contains(QStringLiteral("EXTRA")));
        // EXTRA is missing here although GetAttributes has it: it comes from a placement, not from
        // a definition.
        EXPECT_EQ(Fetch->GetAttDefs(),
                  (QStringList{QStringLiteral("POS|Position"), QStringLiteral("TYPE")}));

        const mapeditor::TBlockDefs Defs = Fetch->GetBlockDefs(true);
        const QStringList* Relay = TagsOf(Defs, "RELAY");
        // Stops the test before a null pointer is read in the next check.
        ASSERT_TRUE(Relay);
        // The placement's tags replace the definitions'.
        EXPECT_EQ(*Relay, (QStringList{QStringLiteral("POS"), QStringLiteral("EXTRA")}));
        ASSERT_TRUE(TagsOf(Defs, "PLACER"));
        EXPECT_TRUE(TagsOf(Defs, "PLACER")->isEmpty());
        // Asked by block name, the definition's own tags come back, not the POS and EXTRA of the
        // placement seen above.
        EXPECT_EQ(Fetch->GetAttrOfBlockDef(QStringLiteral("RELAY")),
                  (QStringList{QStringLiteral("POS|Position"), QStringLiteral("TYPE")}));
        // Block names are compared with regard to case, and an unknown one gives an empty list
        // instead of an error.
        EXPECT_TRUE(Fetch->GetAttrOfBlockDef(QStringLiteral("relay")).isEmpty());

        EXPECT_EQ(Fetch->GetTheTexts(),
                  (QStringList{QStringLiteral("%%U"), QStringLiteral("%%c")}));
        EXPECT_TRUE(Fetch->GetLineStyles().contains(QStringLiteral("DASHED")));
        EXPECT_TRUE(Fetch->GetAppIDs().contains(QStringLiteral("KVNAPP")));
        EXPECT_EQ(Fetch->GetAcadFiletype(), QStringLiteral("AutoCAD® 2018 (R32) DXF"));
    }
}

// The order within the drawing decides the entry: here the placement comes first, so POS stays
// without the text after the bar that def_first.dxf gives it.
TEST(ACadFetch, AReferenceMetFirstGivesTheBareTag)
{
    const auto Fetch = TACadFetch::Open(Fixture("ref_first.dxf"));
    EXPECT_EQ(Fetch->GetAttributes().filter(QStringLiteral("POS")),
              QStringList{QStringLiteral("POS")});
    EXPECT_EQ(Fetch->GetAcadFiletype(), QStringLiteral("AutoCAD® Release 12/LT R2 DXF"));
}

TEST(ACadFetch, FileTypeTexts)
{
    EXPECT_EQ(TACadFetch::FileTypeText(-4), QStringLiteral("R10 DXF"));
    EXPECT_EQ(TACadFetch::FileTypeText(-1), QStringLiteral("(unknown format)"));
    // Code 2 has a text of its own, different from the "(unknown format)" of -1.
    EXPECT_EQ(TACadFetch::FileTypeText(2), QStringLiteral("(unknown)"));
    EXPECT_EQ(TACadFetch::FileTypeText(49), QStringLiteral("AutoCAD® 2010 (R24) DXF"));
    // R15 is the release of 2000 (AC1015), R18 that of 2004 (AC1018).
    EXPECT_EQ(TACadFetch::FileTypeText(13), QStringLiteral("AutoCAD® 2000 (R15) DXF"));
    // Neighbouring codes share a release and differ in the kind of file: 13 is DXF and 14 the
    // template, 24 is DWG and 25 DXF.
    EXPECT_EQ(TACadFetch::FileTypeText(14), QStringLiteral("AutoCAD® 2000 (R15) Template"));
    EXPECT_EQ(TACadFetch::FileTypeText(25), QStringLiteral("AutoCAD® 2004 (R18) DXF"));
    EXPECT_EQ(TACadFetch::FileTypeText(24), QStringLiteral("AutoCAD® 2004 (R18) DWG"));
}

TEST(ACadFetch, OneLoadsListsAndSummary)
{
    const mapeditor::TDrawingLists L = mapeditor::ReadDrawingLists(Fixture("def_first.dxf"));
    EXPECT_EQ(L.Data.PageCountELPROCAD, 2) << "layers 1 and 2; 0 and FRAME are no pages";
    EXPECT_EQ(L.Data.LayersCount, L.Layers.size());
    // The order ignores case, so the comparison has to ignore it as well; a plain one would put
    // "Z" before "a".
    EXPECT_TRUE(
        std::is_sorted(L.Layers.cbegin(), L.Layers.cend(), [](const String& A, const String& B) {
            return A.compare(B, Qt::CaseInsensitive) < 0;
        }));
    // The expected text is built from the count itself, so a changed fixture does not break this
    // check.
    EXPECT_TRUE(L.Summary.contains(String::number(L.Data.BlockDefsCount) +
                                   QStringLiteral(" block definitions (BlockDefs)")));
    EXPECT_TRUE(L.Data.RegApps.contains(QStringLiteral("KVNAPP")));
    const QStringList Info = mapeditor::DrawingInfoLines(L.Data);
    // contains() compares whole lines, so the two leading spaces are part of what is expected.
    EXPECT_TRUE(Info.contains(QStringLiteral("  KVNAPP")));
    EXPECT_TRUE(Info.contains(QStringLiteral("Layers: ") + String::number(L.Data.LayersCount)));
}

TEST(ACadFetch, DwgFilesAreRefusedNamingTheFile)
{
    mrltest::TempDir Dir;
    // The second name shows that another extension, in capitals, is refused too.
    for (const char* Name : {"x.dwg", "x.DWF"}) {
        Dir.Write(QLatin1String(Name), "not a drawing");
        try {
            TACadFetch::Open(Dir.File(QLatin1String(Name)));
            // Reached only when Open returns without throwing; it records the failure and the loop
            // goes on to the next name.
            ADD_FAILURE() << Name;
        } catch (const std::exception& E) {
            EXPECT_TRUE(String::fromUtf8(E.what()).contains(Dir.File(QLatin1String(Name))))
                << E.what();
        }
    }
}

} // namespace
