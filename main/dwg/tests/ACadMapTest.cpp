/*
 * Runs TACadMap over small mapping files written by the test and over drawings with a row of
 * number texts. The first tests read a map and look up symbol kinds, text tags, settings and
 * warnings. The last two go on in a fixed order: FindRefPosData takes the row of numbers out of a
 * text list, then SetPageReference on the same map gives a page its column references from that
 * find.
 */
#include "dwg/ACadMap.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "model/tests/ModelTestSettings.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each call uses the one name test.map, so two calls with the same Dir share a file; finish the
// checks on the first map before making the second.
std::unique_ptr<TACadMap> MapOf(mrltest::TempDir& Dir, const QByteArray& Text)
{
    Dir.Write(QStringLiteral("test.map"), Text);
    return std::make_unique<TACadMap>(Dir.File(QStringLiteral("test.map")));
}

} // namespace

TEST(ACadMap, SymbolKindsOfBlocks)
{
    mrltest::TempDir Dir;
    // What follows the | in an entry is left out of the stored list, which ends in a semicolon.
    // The entry #1X takes X12 but not AX12, so the X has to begin the name.
    auto M = MapOf(Dir, "[SymbolTypes]\nRELAY=K1|contactor;K2\nTERMINAL=#1X\nHEAD=title;MYNAME\n");
    EXPECT_EQ(M->RelaySymbols, QStringLiteral("K1;K2;"));
    EXPECT_EQ(M->GetMapSymbolType(QStringLiteral("k2")), st_Relay);
    EXPECT_EQ(M->GetMapSymbolType(QStringLiteral("X12")), st_Terminal);
    EXPECT_EQ(M->GetMapSymbolType(QStringLiteral("AX12")), st_Normal);
    EXPECT_EQ(M->GetMapSymbolType(QStringLiteral("NAME")), st_Head) << "an entry's end matches";
    EXPECT_EQ(M->GetMapSymbolType(QStringLiteral("Title")), st_Head);
    EXPECT_TRUE(M->BlockDefsFound);
    // The number is read from behind the dash and stops at the $, so KVNA-12$B gives 12, while
    // kvn12-0 gives 0 despite its 12 in front. With nothing between KVN and the dash the answer is
    // 0 too.
    EXPECT_EQ(TACadMap::GetKvnSymbolType(QStringLiteral("KVNA-12$B")), 12);
    EXPECT_EQ(TACadMap::GetKvnSymbolType(QStringLiteral("KVN-12")), 0);
    EXPECT_EQ(TACadMap::GetKvnSymbolType(QStringLiteral("kvn12-0")), 0);
}

TEST(ACadMap, TagsByPartOrWholeEntry)
{
    mrltest::TempDir Dir;
    auto M = MapOf(Dir, "[TextTypes]\nSYMBOLNAME=MYNAME;\nPINNAME=PIN;PIN2\nPAGENUMBER=PG\n");
    // NAME is only the end of MYNAME, which is enough for the type lookup; ListHoldsEntry wants
    // the whole entry and refuses it.
    EXPECT_EQ(M->GetMapTextType(QStringLiteral("NAME")), 3);
    EXPECT_FALSE(TACadMap::ListHoldsEntry(M->NameCodes, QStringLiteral("NAME")));
    EXPECT_TRUE(TACadMap::ListHoldsEntry(M->NameCodes, QStringLiteral("MYNAME")));
    EXPECT_EQ(M->GetMapTextType(QStringLiteral("PIN2")), 7);
    EXPECT_EQ(M->GetMapTextType(QStringLiteral("  ")), 0);
    String Question;
    Integer DataNo = -1;
    EXPECT_TRUE(M->GetMapSystemData(QStringLiteral("PG"), Question, DataNo));
    EXPECT_EQ(DataNo, 22);
    // A failed lookup sets DataNo to 0 instead of leaving the 22 from the call before, so callers
    // need not clear it.
    EXPECT_FALSE(M->GetMapSystemData(QStringLiteral("XX"), Question, DataNo));
    EXPECT_EQ(DataNo, 0);
}

TEST(ACadMap, DefaultsNumbersAndTheDistanceWithoutNumber)
{
    mrltest::TempDir Dir;
    // The scale uses a decimal comma, and the #1500 behind the list is split off as the distance.
    // Keys absent from this text, such as SearchLimit, are expected at their defaults.
    auto M = MapOf(Dir, "[System]\nImportScale=0,5\nRemoveTextCloseToSignals=-K;-X#1500\n"
                        "[Symbols]\nSymbolConvPath=/lib\n[TextTypes]\nFirstWireNoChar=WX\n");
    EXPECT_TRUE(M->IniFileFound);
    EXPECT_EQ(M->ImportScale, 0.5);
    EXPECT_EQ(M->SearchLimit, 20000);
    EXPECT_EQ(M->PinNameLimit, 5500);
    EXPECT_EQ(M->SearchSnap, 800);
    EXPECT_EQ(M->ForcedPageSize, -1);
    EXPECT_EQ(M->proportionaltextfactor, 1.4);
    EXPECT_TRUE(M->RemoveInvisibleText);
    // A backslash is appended even to a path written with forward slashes.
    EXPECT_EQ(M->ACADLibrary, QStringLiteral("/lib\\"));
    EXPECT_EQ(M->FirstWireNoChar, QLatin1Char('W'));
    EXPECT_EQ(M->RemoveTextCloseToSignals, QStringLiteral("-K;-X"));
    EXPECT_EQ(M->CloseToSignalsDistance, 1500);
    EXPECT_TRUE(M->Warnings().isEmpty());

    auto Bad = MapOf(Dir, "[Lines]\nElectricalLines=1\n[System]\n\nRemoveTextCloseToSignals=-K;\n");
    EXPECT_EQ(Bad->CloseToSignalsDistance, 0);
    ASSERT_EQ(Bad->Warnings().size(), 1);
    EXPECT_TRUE(Bad->Warnings()[0].contains(QStringLiteral("line 5")))
        << Bad->Warnings()[0].toStdString();
    EXPECT_TRUE(Bad->ElectricalLines);

    // A missing file maps as an empty one, by the keys' defaults: a forced page size of 0 made
    // every imported page A0.
    TACadMap Missing(Dir.File(QStringLiteral("none.map")));
    EXPECT_FALSE(Missing.IniFileFound);
    EXPECT_EQ(Missing.ForcedPageSize, -1);
    EXPECT_EQ(Missing.SearchLimit, 20000);
    EXPECT_EQ(Missing.SearchSnap, 800);
    EXPECT_EQ(Missing.ImportScale, 1);
    EXPECT_EQ(Missing.GetMapSymbolType(QStringLiteral("K1")), st_Normal);
}

namespace {

// Number texts 0 to Last on one row at Y 280 mm, 37.5 mm apart, and one more further down.
void NumberRow(TTexts& Texts, int Last)
{
    // Inserted from right to left, so list order is the reverse of sheet order and the first
    // reference has to be found by position.
    for (int N = Last; N >= 0; --N)
        Texts.InsertText(
            new TGdrText(QString::number(N), 0, 25, 0, to_LB, 0, {20000 + N * 37500, 280000, 0}));
    Texts.InsertText(new TGdrText(QStringLiteral("7"), 0, 25, 0, to_LB, 0, {100000, 50000, 0}));
    // Shares the row's height but is no number, so it must stay in the list, like the 7 lower
    // down.
    Texts.InsertText(new TGdrText(QStringLiteral("-K1"), 0, 25, 0, to_LB, 0, {1000, 280000, 0}));
}

} // namespace

TEST(ACadMap, ColumnReferenceRow)
{
    modeltest::TTestSettings Settings;
    mrltest::TempDir Dir;
    auto M = MapOf(Dir, "[System]\nSearchSnap=800\n");
    // Ten numbers, 0 to 9, make a row; nine are too few.
    for (auto [Last, Found] : {std::pair{9, true}, std::pair{8, false}}) {
        TDrawing Drawing(nullptr, nullptr, nullptr, nullptr, false, nullptr);
        TTexts Texts;
        NumberRow(Texts, Last);
        std::vector<TGdrText*> Removed;
        EXPECT_EQ(M->FindRefPosData(Drawing, Texts, Removed), Found) << Last;
        // Numbers taken out of the list no longer belong to it, so the test frees them here.
        std::vector<std::unique_ptr<TGdrText>> Free(Removed.begin(), Removed.end());
        if (!Found) {
            // Nothing may be removed without a find: for Last = 8 that is nine numbers plus the
            // two other texts, 11.
            EXPECT_EQ(Texts.Count(), Last + 3);
            continue;
        }
        EXPECT_EQ(Texts.Count(), 2) << "the row's numbers left the list";
        EXPECT_EQ(Drawing.DefTexts()->GetText(tt_XPageRef)->TheText(), QStringLiteral("0"));
        TDocPage Page("1", "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr);
        M->SetPageReference(Drawing, Page, {0, 0, 0});
        const TBasePageRef* X = Page.PageReference()->XRef();
        EXPECT_TRUE(X->Active());
        EXPECT_EQ(X->Number(), 10);
        // Ten numbers have nine gaps: from 20000 to 357500 is 337500, and a ninth of that is
        // 37500.
        EXPECT_EQ(X->Spacing(), 37500) << "the snapped positions 9 columns apart";
        EXPECT_EQ(X->FirstRef(), QStringLiteral("0"));
    }
}

TEST(ACadMap, ContinuedImportNumbersOnFromTheFirstPage)
{
    modeltest::TTestSettings Settings;
    // Without Continued the page starts at the 0 found in the row; with it, at the 21 set on page
    // 1.
    for (auto [Continued, Expected] : {std::pair{false, "0"}, std::pair{true, "21"}}) {
        mrltest::TempDir Dir;
        auto M = MapOf(Dir, Continued ? "[TextTypes]\nContinued=1\n" : "[TextTypes]\n");
        TDrawing Drawing(nullptr, nullptr, nullptr, nullptr, false, nullptr);
        TTexts Texts;
        NumberRow(Texts, 9);
        std::vector<TGdrText*> Removed;
        ASSERT_TRUE(M->FindRefPosData(Drawing, Texts, Removed));
        std::vector<std::unique_ptr<TGdrText>> Free(Removed.begin(), Removed.end());
        auto* First = new TDocPage("1", "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr);
        First->PageReference()->XRef()->SetFirstRef(QStringLiteral("21"));
        auto* Imported = new TDocPage("2", "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr);
        Imported->PageReference()->SetMainRef(mr_Horizontal);
        Drawing.AddPage(First);
        Drawing.AddPage(Imported);
        ASSERT_TRUE(Imported->PageReference()->MasterRef());
        M->SetPageReference(Drawing, *Imported, {0, 0, 0});
        EXPECT_EQ(Imported->PageReference()->MainFirstref(), QString::fromLatin1(Expected))
            << Continued;
    }
}
