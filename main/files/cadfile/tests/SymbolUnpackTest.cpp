/*
 * Checks how objects that a load put on a page are taken off it as a library type, and how a
 * loaded library type is laid out on its page instead. NoteCountsBeforeLoad marks where the page's
 * and project's own objects end, and what is added later counts as loaded, so tests add their
 * objects after it and unpack last. UseDefinition gives a new FIo, so tests that unpack after it
 * set the drawing, the page and the counts again. The last two tests save a generated type to a
 * file and load it back in symbol mode.
 */
#include "DrawingTestSupport.h"

#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"

using cadtest::AddTextRecord;
using cadtest::DrawingFileTest;
using cadtest::NewDrawing;

namespace {

class SymbolUnpackTest : public DrawingFileTest {
protected:
    SymbolUnpackTest() : FDrawing(NewDrawing())
    {
        FPage = new TDocPage(QStringLiteral("1"), QStringLiteral("A3"), pt_Schematic, 1.0, 0, 2500,
                             0, 0, nullptr);
        FDrawing->AddPage(FPage);
        // This line belongs to the page before the load. It shows whether unpacking leaves older
        // objects alone.
        auto* own = new TGdrLine(2, ls_Solid, 250, 0, 0);
        own->AddLinePoint({1000, 1000, 0});
        own->AddLinePoint({2000, 1000, 0});
        FPage->InsertLine(own);
        FIo->SetDrawing(FDrawing.get());
        FIo->SetCurPage(FPage);
        // The call has to come after the page's own line was inserted; otherwise that line would
        // count as loaded.
        FIo->NoteCountsBeforeLoad();
    }
    // What a symbol file's records put on the page.
    void LoadOntoThePage(const QString& AText, const QString& APin)
    {
        // The line and the pin both start at (50000, 30000), the lower left corner of the whole.
        // The text stands 1000 to the right of that corner and 7000 above it, which gives the
        // positions expected after the move to 0, 0.
        auto* line = new TGdrLine(2, ls_Solid, 350, 0, 0);
        line->AddLinePoint({50000, 30000, 0});
        line->AddLinePoint({54000, 36000, 0});
        FPage->InsertLine(line);
        auto* text = new TGdrText(AText, 0, 250, 0, to_LB, 0, {51000, 37000, 0});
        text->SetTextType(tt_FreeText);
        FPage->InsertText(text);
        auto* pin = new TConnection({50000, 30000, 0}, 0);
        pin->InitPinTexts(FDrawing->DefTexts());
        pin->PinTexts()->GetPinText(tt_PinName)->SetTheText(APin);
        FPage->InsertConnection(pin);
    }
    std::unique_ptr<TDrawing> FDrawing;
    // A plain pointer to the page handed to FDrawing; it is valid only while the drawing lives.
    TDocPage* FPage = nullptr;
};

} // namespace

TEST_F(SymbolUnpackTest, ObjectsTheLoadAddedBecomeALibraryTypeAtTheOrigin)
{
    LoadOntoThePage(QStringLiteral("K"), QStringLiteral("1"));
    EXPECT_TRUE(FIo->PageObjectsLoaded(FPage));
    // The result belongs to the caller, so it goes straight into a unique_ptr. The path is given
    // in full, but the type keeps only the file name.
    std::unique_ptr<TGdrLibType> type(FIo->UnPackSymbolAsLibType(QStringLiteral("/lib/RELAY.SYM")));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->LibName(), QStringLiteral("RELAY.SYM"));
    ASSERT_EQ(type->Lines()->Count(), 1);
    // The lower left corner of the objects is at 0, 0.
    EXPECT_EQ(type->Lines()->Line(0)->Point(0)->Position().X, 0);
    EXPECT_EQ(type->Lines()->Line(0)->Point(0)->Position().Y, 0);
    // The text's 37000 less the corner's 30000 gives 7000.
    EXPECT_EQ(type->Texts()->Items(0)->Position().Y, 7000);
    EXPECT_EQ(type->Connections()->GetItem(0)->Position().X, 0);
    EXPECT_TRUE(type->IsReferenceOnly());
    // The page is as it was before the load.
    EXPECT_EQ(FPage->Lines()->Count(), 1);
    EXPECT_EQ(FPage->Lines()->Line(0)->Point(0)->Position().X, 1000);
    // A page may have no text list at all or an empty one; both count as no texts, and the same
    // holds for the connections below.
    EXPECT_TRUE(!FPage->Texts() || FPage->Texts()->Count() == 0);
    EXPECT_TRUE(!FPage->Connections() || FPage->Connections()->Count() == 0);
    // The loaded objects have left the page, so it is back at the noted counts and the same
    // question now gets the opposite answer.
    EXPECT_FALSE(FIo->PageObjectsLoaded(FPage));
}

TEST_F(SymbolUnpackTest, TypeFilesDecodeTheirTexts)
{
    // The format is set before unpacking because it decides that marks in texts and pin names are
    // decoded.
    FIo->SetFileFormat(ff_Typ);
    FDrawing->ProjectAskData()->Add(QStringLiteral("Customer"));
    FDrawing->ProjectAskData()->Add(QStringLiteral("Drawn by"));
    LoadOntoThePage(QStringLiteral("Drawn by #Sb#"), QStringLiteral("@3"));
    // This text is dropped altogether: the type ends with no texts and with one data field, which
    // comes from the other text.
    auto* comment = new TGdrText(QStringLiteral("#co# a note"), 0, 250, 0, to_LB, 0, {});
    comment->SetTextType(tt_FreeText);
    FPage->InsertText(comment);
    std::unique_ptr<TGdrLibType> type(FIo->UnPackSymbolAsLibType(QStringLiteral("X.TYP")));
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(!type->Texts() || type->Texts()->Count() == 0);
    ASSERT_NE(type->DataFields(), nullptr);
    ASSERT_EQ(type->DataFields()->Count(), 1);
    const TDataField* field = type->DataFields()->GetItem(0);
    EXPECT_EQ(field->DataNo(), 10);
    EXPECT_EQ(field->TheText(), QStringLiteral("Drawn by"));
    // The words in front of the mark, with their blank, become the field's leading text, while the
    // field's own text equals the second entry of ProjectAskData.
    EXPECT_EQ(field->PreStr(), QStringLiteral("Drawn by "));
    // The pin name "@3" loses its mark and becomes "3".
    EXPECT_EQ(type->Connections()->GetItem(0)->PinTexts()->GetPinText(tt_PinName)->TheText(),
              QStringLiteral("3"));
}

TEST_F(SymbolUnpackTest, ALibraryTypeTheLoadAddedIsTheResult)
{
    // Here the load left a library type in the project and nothing new on the page, so that type
    // itself is the result.
    FDrawing->LibTypes()->InsertLibType(new TGdrLibType(QStringLiteral("ADDED.SYM")), false);
    std::unique_ptr<TGdrLibType> type(FIo->UnPackSymbolAsLibType(QStringLiteral("ADDED.SYM")));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->LibName(), QStringLiteral("ADDED.SYM"));
    // The type has to be out of the project's list, since the unique_ptr above now owns it and a
    // second owner would delete it again.
    EXPECT_EQ(FDrawing->LibTypes()->Count(), 0);
}

TEST_F(SymbolUnpackTest, ASymbolFileLaidOutOnItsPage)
{
    auto* type = new TGdrLibType(QStringLiteral("LOADED.SYM"));
    auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
    line->AddLinePoint({-2000, 0, 0});
    line->AddLinePoint({2000, 0, 0});
    type->InsertLine(line);
    type->InsertConnection(new TConnection({-2000, 0, 0}, 0));
    type->CalculateSymbolRect();
    FDrawing->LibTypes()->InsertLibType(type, false);
    // Symbol mode is switched on for this one call and off again, so that it does not reach later
    // work with the same FIo.
    FIo->SetSymbolMode(true);
    FIo->UnPackSymbolOntoPage();
    FIo->SetSymbolMode(false);
    // The type's objects stand about the page's origin, near the middle of the sheet.
    const T3DLongPoint origin = FPage->Origo();
    EXPECT_GT(origin.X, 0);
    EXPECT_GT(origin.Y, 0);
    // The origin lies on the page's snap of 2500, so objects keep their place relative to the snap
    // when they move there.
    EXPECT_EQ(origin.X % 2500, 0);
    ASSERT_EQ(FPage->Lines()->Count(), 2);
    EXPECT_EQ(FPage->Lines()->Line(1)->Point(0)->Position().X, origin.X - 2000);
    EXPECT_EQ(FPage->Lines()->Line(1)->Point(0)->Position().Y, origin.Y);
    ASSERT_EQ(FPage->Connections()->Count(), 1);
    // The type the load added leaves the project again.
    EXPECT_EQ(FDrawing->LibTypes()->Count(), 0);
}

// The definition's fitting of a symbol read as a library type: scaled about 0,0, the lowest
// point (the leftmost of equals) onto the snap, the whole moved back by half its size, the
// symbol texts beside the box.
TEST_F(SymbolUnpackTest, DefinitionsFitTheObjectsOfALoadedSymbol)
{
    UseDefinition({QStringLiteral("SymbolScale=2"), QStringLiteral("LowYToSnap=Yes"),
                   QStringLiteral("SymbTextRelLeft=Yes")});
    // UseDefinition made a new reader-writer, which knows nothing of what the constructor set.
    // Without these three calls it would have no drawing, no page and no counts to tell loaded
    // objects from old ones.
    FIo->SetDrawing(FDrawing.get());
    FIo->SetCurPage(FPage);
    FIo->NoteCountsBeforeLoad();
    // At 0,0 after the copy: (1000, 0), (4000, 0), (0, 6000).
    auto* line = new TGdrLine(3, ls_Solid, 0, 0, 0);
    for (const T3DLongPoint& p : {T3DLongPoint{51000, 30000, 0}, T3DLongPoint{54000, 30000, 0},
                                  T3DLongPoint{50000, 36000, 0}})
        line->AddLinePoint(p);
    FPage->InsertLine(line);
    std::unique_ptr<TGdrLibType> type(FIo->UnPackSymbolAsLibType(QStringLiteral("FIT.SYM")));
    ASSERT_NE(type, nullptr);
    const TGdrLine* fitted = type->Lines()->Line(0);
    // Scaled: (2000, 0), (8000, 0), (0, 12000); (2000, 0) onto the snap adds 500; minus half of
    // 8000 x 12000 on the snap is (-5000, -5000).
    const T3DLongPoint want[] = {{-2500, -5000, 0}, {3500, -5000, 0}, {-4500, 7000, 0}};
    // Half of 8000 x 12000 is 4000 and 6000, and the nearest multiple of 2500 is 5000 for both. In
    // X the whole moves by 500 - 5000 = -4500, so 2000, 8000 and 0 become -2500, 3500 and -4500.
    // In Y it moves by -5000, so 0 and 12000 become -5000 and 7000.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(fitted->Point(k)->Position().X, want[k].X);
        EXPECT_EQ(fitted->Point(k)->Position().Y, want[k].Y);
    }
    const TGdrText* name = type->SymbolTexts()->GetSymbText(tt_SymbolName);
    const TGdrText* standard = FDrawing->DefTexts()->GetText(tt_SymbolName);
    ASSERT_NE(name, nullptr);
    // The text's standard place is moved by 3500, the right edge of the fitted box, and by 1000,
    // its middle height: (7000 - 5000) / 2.
    EXPECT_EQ(name->Position().X, standard->Position().X + 3500);
    EXPECT_EQ(name->Position().Y, standard->Position().Y + 1000);
    // The box has to follow the fitted points; its left edge is that of the third point, -4500.
    EXPECT_EQ(type->SymbolBox.Left, -4500);
}

// Without the options a symbol laid out on its page stays as the page put it; with a scale it is
// centred on the page's origin.
TEST_F(SymbolUnpackTest, ScaledSymbolsAreCentredOnTheirPagesOrigin)
{
    UseDefinition({QStringLiteral("SymbolScale=0.5")});
    FIo->SetDrawing(FDrawing.get());
    FIo->SetCurPage(FPage);
    FIo->NoteCountsBeforeLoad();
    auto* type = new TGdrLibType(QStringLiteral("LOADED.SYM"));
    auto* line = new TGdrLine(2, ls_Solid, 0, 0, 0);
    // The line spans 40000 x 10000 and shrinks to 20000 x 5000. It lies unevenly about 0, 0 in Y,
    // so centring has something to correct.
    line->AddLinePoint({-20000, 0, 0});
    line->AddLinePoint({20000, 10000, 0});
    type->InsertLine(line);
    type->CalculateSymbolRect();
    FDrawing->LibTypes()->InsertLibType(type, false);
    FIo->UnPackSymbolOntoPage();
    const T3DLongPoint origin = FPage->Origo();
    TLongRect rect = EmptyLongRect();
    FPage->ObjectsLongRect(rect, true, true, false, false);
    // The move goes in steps of the snap, so the centre may miss the origin by half a step, 2500 /
    // 2 = 1250.
    EXPECT_LE(std::abs((rect.Left + rect.Right) / 2 - origin.X), 1250);
    EXPECT_LE(std::abs((rect.Bottom + rect.Top) / 2 - origin.Y), 1250);
    // The page's own line was scaled with the rest: 1000 wide becomes 500.
    const TGdrLine* own = FPage->Lines()->Line(0);
    // The width is compared and not the position, because centring moves this line too.
    EXPECT_EQ(own->Point(1)->Position().X - own->Point(0)->Position().X, 500);
}

// A library type of the symbol-type format read in symbol mode: "@" pins lose the mark, a ","
// makes a multi-symbol, and a type without titles takes its page's.
TEST_F(SymbolUnpackTest, TypeFileLibraryTypesTakeTheirPinMarksAndPageTitles)
{
    std::unique_ptr<TGdrLibType> type(
        MakeGeneratedLibType(*FDrawing->DefTexts(), QStringLiteral("T.SYM"), 2));
    // The first pin has both the mark and the comma, the second only the comma. So the test shows
    // that the mark goes while the numbers behind it stay, and that a name without it is not
    // touched.
    type->Connections()
        ->GetItem(0)
        ->PinTexts()
        ->GetPinText(tt_PinName)
        ->SetTheText(QStringLiteral("@1,2"));
    type->Connections()
        ->GetItem(1)
        ->PinTexts()
        ->GetPinText(tt_PinName)
        ->SetTheText(QStringLiteral("3,4"));
    String path = FDir.File(QStringLiteral("T.SYM"));
    ASSERT_TRUE(FIo->SaveADataFile(path, FDrawing.get(), false, true, type.get(), FPage));
    // The title is added after the file was written, so the file cannot hold it and the loaded
    // type can only have it from the page.
    FPage->AddTitle(QStringLiteral("Relay"), 1033);
    FIo->SetSymbolMode(true);
    // Mode and format steer how the records are decoded, so both are set before Load.
    FIo->SetFileFormat(ff_Typ);
    Load(*FDrawing, QStringLiteral("T.SYM"));
    FIo->SetSymbolMode(false);
    ASSERT_EQ(FDrawing->LibTypes()->Count(), 1);
    const TGdrLibType* loaded = FDrawing->LibTypes()->LibType(0);
    auto pinName = [loaded](int AIndex) {
        return loaded->Connections()
            ->GetItem(AIndex)
            ->PinTexts()
            ->GetPinText(tt_PinName)
            ->TheText();
    };
    EXPECT_EQ(pinName(0), QStringLiteral("1,2"));
    EXPECT_EQ(pinName(1), QStringLiteral("3,4"));
    EXPECT_TRUE(loaded->MultiSymbol());
    ASSERT_NE(loaded->Titles(), nullptr);
    EXPECT_EQ(loaded->Titles()->Count(), 1);
    EXPECT_EQ(loaded->Title(), QStringLiteral("Relay"));
}

// A symbol-type file read in symbol mode takes its type from the keyword record, not from the
// type field; other formats keep the field and ignore the keyword.
TEST_F(SymbolUnpackTest, TypeFileKeywordsGiveTheSymbolType)
{
    UseDefinition({}, [](QString& AText) {
        // The added record makes the reader know lines that start with ".Kind" as the keyword for
        // the symbol type.
        AddTextRecord(AText, QStringLiteral(".SymbolTypeCommand"), QStringLiteral(".Kind"));
    });
    std::unique_ptr<TGdrLibType> type(
        MakeGeneratedLibType(*FDrawing->DefTexts(), QStringLiteral("T.SYM"), 1));
    // The file's type field says terminal. That differs from what the keywords give, so each
    // result shows which of the two sources was used.
    type->SetSymbolType1(st_Terminal);
    String path = FDir.File(QStringLiteral("T.SYM"));
    ASSERT_TRUE(FIo->SaveADataFile(path, FDrawing.get(), false, true, type.get(), FPage));
    const QByteArray saved = FDir.Read(QStringLiteral("T.SYM"));
    struct Case {
        const char* Keyword;
        Byte Format;
        TSymbolType Expected;
    };
    // Case and a leading blank do not matter in a keyword. An unknown word gives the normal type
    // and does not fall back to the field's terminal, while with ff_Symbol the keyword is passed
    // over and terminal stays.
    const Case cases[] = {
        {"relay", ff_Typ, st_Relay},
        {" MasterRef", ff_Typ, st_MasterRef},
        {"BOGUS", ff_Typ, st_Normal},
        {"RELAY", ff_Symbol, st_Terminal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keyword);
        QByteArray file = saved;
        // The keyword line goes in behind the first line break, so the file's first line stays
        // first. This relies on the saved file having a line break.
        file.insert(file.indexOf("\r\n") + 2, QByteArray(".Kind ") + c.Keyword + "\r\n");
        FDir.Write(QStringLiteral("K.SYM"), file);
        // A new drawing for each case keeps the count below at 1; in a shared one the types of
        // earlier cases would add up.
        auto drawing = NewDrawing();
        FIo->SetSymbolMode(true);
        FIo->SetFileFormat(c.Format);
        Load(*drawing, QStringLiteral("K.SYM"));
        FIo->SetSymbolMode(false);
        ASSERT_EQ(drawing->LibTypes()->Count(), 1);
        EXPECT_EQ(drawing->LibTypes()->LibType(0)->SymbolType1(), c.Expected);
    }
}
