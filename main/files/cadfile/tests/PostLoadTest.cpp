/*
 * Builds small projects in memory, or feeds text lines to the reader, and checks what the end of a
 * load does to names, pages, library types and texts. A test that needs options calls
 * UseDefinition first, because that call replaces FIo and with it the drawing and page set on it.
 * Project then makes the pages and hands them to the reader, and ProcessAfterLoad works on the
 * drawing handed over last. Two tests do without Project and drive the reader's line entry points
 * themselves.
 */
#include "DrawingTestSupport.h"

#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "project/document/ProjectGenerator.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <set>

using cadtest::DrawingFileTest;
using cadtest::NewDrawing;

namespace {

class PostLoadTest : public DrawingFileTest {
protected:
    // Pages numbered 1, 2, ... of which those flagged hold two symbols.
    std::unique_ptr<TDrawing> Project(const std::vector<bool>& AFilled)
    {
        // SymbolsPerPage is 2 and wires and texts are 0, so a page that is not flagged stays
        // wholly empty and a flagged one holds nothing but its symbols.
        auto drawing = NewDrawing();
        TGeneratedProjectShape shape;
        shape.SymbolsPerPage = 2;
        shape.WiresPerPage = 0;
        shape.TextsPerPage = 0;
        for (size_t i = 0; i < AFilled.size(); ++i) {
            auto* page = new TDocPage(QString::number(i + 1), QStringLiteral("A3"), pt_Schematic,
                                      1.0, 0, 2500, 0, 0, nullptr);
            drawing->AddPage(page);
            if (AFilled[i])
                FillGeneratedPage(*drawing, *page, shape);
        }
        drawing->SetPageIndex(1);
        // The reader gets plain pointers while the caller gets the ownership, so the returned
        // drawing has to stay alive for as long as FIo works on it.
        FIo->SetDrawing(drawing.get());
        FIo->SetCurPage(drawing->Pages()->Page(0));
        return drawing;
    }
    static TSymbolTexts* Texts(const TDocPage* APage, int AIndex)
    {
        // The index counts from 0. On a filled page 0 and 1 are valid, and a page that was not
        // filled has no symbol to ask for.
        return APage->Symbols()->Symbol(AIndex)->SymbolTexts();
    }
};

} // namespace

TEST_F(PostLoadTest, NamesAreCutAtTheDefinitionsCharacter)
{
    UseDefinition({QStringLiteral("RemoveFromName=/")});
    auto drawing = Project({true});
    Texts(drawing->Pages()->Page(0), 0)->SetName(QStringLiteral("K1/2"));
    Texts(drawing->Pages()->Page(0), 1)->SetName(QStringLiteral("/K2"));
    FIo->ProcessAfterLoad();
    EXPECT_EQ(Texts(drawing->Pages()->Page(0), 0)->Name(), QStringLiteral("K1"));
    // A mark in the first place has no name in front of it, so "/K2" stays whole instead of
    // becoming empty.
    EXPECT_EQ(Texts(drawing->Pages()->Page(0), 1)->Name(), QStringLiteral("/K2"));
}

TEST_F(PostLoadTest, EmptyEndPagesGo)
{
    UseDefinition({QStringLiteral("GoToNextPage=Yes")});
    auto three = Project({false, true, false});
    FIo->ProcessAfterLoad();
    // Of the pages 1, 2 and 3 the first and last are empty and go. The one left keeps its number
    // "2", and the current page, which was page 1, moves to it.
    ASSERT_EQ(three->Pages()->Count(), 1);
    EXPECT_EQ(three->Pages()->Page(0)->PageNumber(), QStringLiteral("2"));
    EXPECT_EQ(FIo->CurPage(), three->Pages()->Page(0));
    // An empty page that is the only one stays, so the project is not left without pages.
    auto one = Project({false});
    FIo->ProcessAfterLoad();
    EXPECT_EQ(one->Pages()->Count(), 1);
}

TEST_F(PostLoadTest, TheLastPageOfBlocksComesFirst)
{
    UseDefinition({QStringLiteral("LastPageIsBlock=Yes")});
    auto drawing = Project({true, true});
    TDocPage* last = drawing->Pages()->Page(1);
    Texts(last, 0)->SetName(QStringLiteral("12"));
    Texts(last, 1)->SetName(QStringLiteral("-K2"));
    FIo->ProcessAfterLoad();
    EXPECT_EQ(drawing->Pages()->Page(0), last);
    // A name that is just a number becomes the article as well; "-K2" leaves the article empty.
    EXPECT_EQ(Texts(last, 0)->Article(), QStringLiteral("12"));
    EXPECT_EQ(Texts(last, 1)->Article(), QString());
}

TEST_F(PostLoadTest, PlainTextFilesFillPagesWithABoundedPitch)
{
    // No settings: the default free text has no height, and the pitch stays above 0.
    auto drawing = NewDrawing();
    FIo->SetDrawing(drawing.get());
    // There is no current page at the start, so the text lines make the reader add its own pages.
    FIo->SetCurPage(nullptr);
    FIo->InitReadTextFileData();
    const int lines = 5000;
    for (int i = 0; i < lines; ++i)
        FIo->ReadTextFile(QStringLiteral("line %1").arg(i));
    ASSERT_GE(drawing->Pages()->Count(), 2);
    int total = 0;
    for (int p = 0; p < drawing->Pages()->Count(); ++p) {
        const TDocPage* page = drawing->Pages()->Page(p);
        EXPECT_EQ(page->PageType(), pt_Ignore);
        std::set<Integer> rows;
        for (int i = 0; page->Texts() && i < page->Texts()->Count(); ++i) {
            const T3DLongPoint at = page->Texts()->Items(i)->Position();
            rows.insert(at.Y);
            EXPECT_GE(at.Y, page->GetMarginRect().Bottom);
            ++total;
        }
        // The set drops equal heights, so the sizes agree only if no two lines of a page were put
        // on the same row.
        EXPECT_EQ(rows.size(), size_t(page->Texts() ? page->Texts()->Count() : 0));
    }
    EXPECT_EQ(total, lines);
}

TEST_F(PostLoadTest, ShapeReadingStopsAtTheEndOfTheFile)
{
    UseDefinition({}, [](QString& AText) {
        AText.replace(QStringLiteral("[SaveFormat]"),
                      QStringLiteral(".PadShape                 .PadShape       \"\"           "
                                     "\"\"      \" \"      \"\"        \" \"    NewLine\n"
                                     ".TheText                  \"\"  1  1  N  \"\"\n"
                                     "[SaveFormat]"));
    });
    // The last line, ".cir 200", has neither a line break nor points after it, so the file ends
    // while a shape is still being read.
    FDir.Write(QStringLiteral("pads.txt"), ".PadShape 5\r\n.cir 100\r\n.coo 10 20\r\n.cir 200");
    TKvnFile file;
    ASSERT_EQ(file.OpenFile(FDir.File(QStringLiteral("pads.txt"))), kfOK);
    auto drawing = NewDrawing();
    FIo->InitObjectData();
    FIo->SetDrawing(drawing.get());
    FIo->SetkvnFile(&file);
    QString line;
    // The first line is read here and handed over; DecodeFileData takes the others from the file
    // itself.
    ASSERT_EQ(file.ReadLN(line), kfOK);
    FIo->SetCurrentLine(line);
    FIo->DecodeFileData();
    // The file is a local object, so the reader must let go of it before the test ends.
    FIo->SetkvnFile(nullptr);
    EXPECT_TRUE(file.Eof());
    EXPECT_EQ(FIo->LineNo(), 4);
    // No polygon was taken: the shape is the empty one.
    ASSERT_EQ(FIo->IplShapes().Count(), 1);
    EXPECT_EQ(FIo->IplShapes().Items(0)->ShapeNo(), 5);
    EXPECT_TRUE(FIo->IplShapes().Items(0)->PadShape());
}

TEST_F(PostLoadTest, ForeignOptionsAfterTheLoad)
{
    UseDefinition({QStringLiteral("AddComDataToLibType=Yes"), QStringLiteral("RemovePath=\\"),
                   QStringLiteral("RemoveBlankTexts=Yes")});
    auto drawing = Project({true});
    TDocPage* page = drawing->Pages()->Page(0);
    // A type without pins takes its first symbol's, relative to the symbol.
    TGdrLibType* bare = drawing->LibTypes()->InsertLibType(
        new TGdrLibType(QStringLiteral("C:\\IMPORT\\BARE.SYM")), false);
    auto* symbol = new TGdrSymbol(bare, true, true);
    // The pin at X 41000 on a symbol at 40000 has to reach the type as 41000 - 40000 = 1000.
    symbol->SetPosition({40000, 30000, 0});
    symbol->InsertConnection(new TConnection({41000, 30000, 0}, 0));
    page->InsertSymbol(symbol);
    auto* blank = new TGdrText(QStringLiteral("  "), 0, 250, 0, to_LB, 0, {});
    blank->SetTextType(tt_FreeText);
    page->InsertText(blank);
    FIo->ProcessAfterLoad();
    ASSERT_TRUE(bare->HasConnections());
    EXPECT_EQ(bare->Connections()->GetItem(0)->Position().X, 1000);
    // The name is cut behind its last backslash: "C:\IMPORT\BARE.SYM" becomes "BARE.SYM".
    EXPECT_EQ(bare->LibName(), QStringLiteral("BARE.SYM"));
    EXPECT_TRUE(!page->Texts() || page->Texts()->Count() == 0);
}
