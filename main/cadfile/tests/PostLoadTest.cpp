/*
 * Exercises the work done on a drawing once its records are read: cutting names, dropping empty
 * pages, reordering pages, completing library types and cutting wires at junction dots. A test
 * first installs a definition with the options it needs, then builds a drawing and either calls
 * ProcessAfterLoad on it directly or saves it, edits the bytes and loads them into a second
 * drawing. Further tests feed plain text lines or a truncated shape file straight to the reader.
 * The reader FIo is shared with the fixture's helpers and works on whichever drawing and page were
 * set last.
 */
#include "DrawingTestSupport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <set>

using cadtest::AddTextRecord;
using cadtest::DrawingFileTest;
using cadtest::NewDrawing;

namespace {

class PostLoadTest : public DrawingFileTest {
protected:
    // Pages numbered 1, 2, ... of which those flagged hold two symbols.
    std::unique_ptr<TDrawing> Project(const std::vector<bool>& AFilled)
    {
        // FIo receives a raw pointer to this drawing, so the caller has to keep the returned owner
        // alive while FIo works on it.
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
        FIo->SetDrawing(drawing.get());
        FIo->SetCurPage(drawing->Pages()->Page(0));
        return drawing;
    }
    static TSymbolTexts* Texts(const TDocPage* APage, int AIndex)
    {
        return APage->Symbols()->Symbol(AIndex)->SymbolTexts();
    }
};

} // namespace

TEST_F(PostLoadTest, NamesAreCutAtTheDefinitionsCharacter)
{
    UseDefinition({QStringLiteral("RemoveFromName=/")});
    auto drawing = Project({true});
    // The cut drops the separator and what follows, so "K1/2" becomes "K1". In "/K2" the separator
    // stands first and a cut would leave an empty name, so that name stays whole.
    Texts(drawing->Pages()->Page(0), 0)->SetName(QStringLiteral("K1/2"));
    Texts(drawing->Pages()->Page(0), 1)->SetName(QStringLiteral("/K2"));
    FIo->ProcessAfterLoad();
    EXPECT_EQ(Texts(drawing->Pages()->Page(0), 0)->Name(), QStringLiteral("K1"));
    EXPECT_EQ(Texts(drawing->Pages()->Page(0), 1)->Name(), QStringLiteral("/K2"));
}

TEST_F(PostLoadTest, EmptyEndPagesGo)
{
    UseDefinition({QStringLiteral("GoToNextPage=Yes")});
    auto three = Project({false, true, false});
    FIo->ProcessAfterLoad();
    ASSERT_EQ(three->Pages()->Count(), 1);
    // The page in the middle keeps its number "2" although it is now at index 0; removal does not
    // renumber.
    EXPECT_EQ(three->Pages()->Page(0)->PageNumber(), QStringLiteral("2"));
    // The current page was the first one, which has been removed, so it must have moved on to the
    // page that is left.
    EXPECT_EQ(FIo->CurPage(), three->Pages()->Page(0));
    // A drawing whose single page is empty keeps it, so the page count does not fall to 0.
    auto one = Project({false});
    FIo->ProcessAfterLoad();
    EXPECT_EQ(one->Pages()->Count(), 1);
}

TEST_F(PostLoadTest, TheLastPageOfBlocksComesFirst)
{
    UseDefinition({QStringLiteral("LastPageIsBlock=Yes")});
    auto drawing = Project({true, true});
    // Kept as a pointer so the check below proves that the same page object moved to the front,
    // not a copy of it.
    TDocPage* last = drawing->Pages()->Page(1);
    Texts(last, 0)->SetName(QStringLiteral("12"));
    Texts(last, 1)->SetName(QStringLiteral("-K2"));
    FIo->ProcessAfterLoad();
    EXPECT_EQ(drawing->Pages()->Page(0), last);
    // The purely numeric name "12" is taken over as the article, while "-K2" leaves the article
    // empty.
    EXPECT_EQ(Texts(last, 0)->Article(), QStringLiteral("12"));
    EXPECT_EQ(Texts(last, 1)->Article(), QString());
}

TEST_F(PostLoadTest, PlainTextFilesFillPagesWithABoundedPitch)
{
    // No settings: the default free text has no height, and the pitch stays above 0.
    auto drawing = NewDrawing();
    FIo->SetDrawing(drawing.get());
    // With no current page set, the pages counted below come from reading the text itself.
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
        // A set merges equal Y values, so matching its size with the text count shows that no two
        // lines on a page share a row. A pitch of 0 would collapse them all into one.
        std::set<Integer> rows;
        for (int i = 0; page->Texts() && i < page->Texts()->Count(); ++i) {
            const T3DLongPoint at = page->Texts()->Items(i)->Position();
            rows.insert(at.Y);
            EXPECT_GE(at.Y, page->GetMarginRect().Bottom);
            ++total;
        }
        EXPECT_EQ(rows.size(), size_t(page->Texts() ? page->Texts()->Count() : 0));
    }
    // Summed over the pages, no line may be lost or doubled at a page break.
    EXPECT_EQ(total, lines);
}

TEST_F(PostLoadTest, ShapeReadingStopsAtTheEndOfTheFile)
{
    UseDefinition({}, [](QString& AText) {
        AddTextRecord(AText, QStringLiteral(".PadShape"), QStringLiteral(".PadShape"));
    });
    // The last line has no line end and the shape has no closing record, so the end of the file is
    // what has to stop the reading loop.
    FDir.Write(QStringLiteral("pads.txt"), ".PadShape 5\r\n.cir 100\r\n.coo 10 20\r\n.cir 200");
    TKvnFile file;
    ASSERT_EQ(file.OpenFile(FDir.File(QStringLiteral("pads.txt"))), kfOK);
    auto drawing = NewDrawing();
    FIo->InitObjectData();
    FIo->SetDrawing(drawing.get());
    FIo->SetkvnFile(&file);
    QString line;
    // DecodeFileData starts from a current line that is already read, so the first record is
    // fetched and handed over here; the remaining three bring the line number to 4.
    ASSERT_EQ(file.ReadLN(line), kfOK);
    FIo->SetCurrentLine(line);
    FIo->DecodeFileData();
    // Detached because file is a local object and FIo outlives it.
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
    symbol->SetPosition({40000, 30000, 0});
    // The pin is at 41000 on the drawing and the symbol at 40000, so the type must receive it at
    // 1000.
    symbol->InsertConnection(new TConnection({41000, 30000, 0}, 0));
    page->InsertSymbol(symbol);
    auto* blank = new TGdrText(QStringLiteral("  "), 0, 250, 0, to_LB, 0, {});
    blank->SetTextType(tt_FreeText);
    page->InsertText(blank);
    FIo->ProcessAfterLoad();
    ASSERT_TRUE(bare->HasConnections());
    EXPECT_EQ(bare->Connections()->GetItem(0)->Position().X, 1000);
    // The path is cut after its last backslash, leaving the bare file name.
    EXPECT_EQ(bare->LibName(), QStringLiteral("BARE.SYM"));
    // Either outcome is accepted: no text list at all, or an empty one.
    EXPECT_TRUE(!page->Texts() || page->Texts()->Count() == 0);
}

namespace {

// The printed-circuit import: pads name their shapes on the line after them, and pads and texts
// name the component they belong to.
class PcbImportTest : public PostLoadTest {
protected:
    PcbImportTest()
    {
        // The definition is installed here, so the tests of this class call no UseDefinition of
        // their own. The three added fields take positions 12 to 14 of the pin record: in ".con
        // 1000 2000 ... P1 K1 0" these are the pad name P1, the component K1 and the rotation 0.
        // The replaced text must match the base definition exactly, spaces included, since
        // QString::replace changes nothing when it finds no match.
        UseDefinition(
            {QStringLiteral("AddConToCompName=Yes"), QStringLiteral("UsePolygonShape=USED")},
            [](QString& AText) {
                AddTextRecord(AText, QStringLiteral(".PadShape"), QStringLiteral(".PadShape"));
                // Pins name their component and pad rotation.
                AText.replace(QStringLiteral(".PermBit                  \"\"  11 1  N  0\n"
                                             ".PolyLineCommand"),
                              QStringLiteral(".PermBit                  \"\"  11 1  N  0\n"
                                             ".TheText                  \"\"  12 1  N  \"\"\n"
                                             ".RefType                  \"\"  13 1  N  \"\"\n"
                                             ".Direction                \"\"  14 1  N  0\n"
                                             ".PolyLineCommand"));
            });
    }
    // A round pad of size 1000 (254 in our units) whose drill the shape leaves at 0.
    static QByteArray PadShape() { return ".PadShape 7\r\n.cir 1000\r\n.ply USED\r\n.poe\r\n\r\n"; }
    static QString PinText(const TConnection* APin, TMainTextType AType)
    {
        const TGdrText* text = APin->PinTexts() ? APin->PinTexts()->GetPinText(AType) : nullptr;
        return text ? text->TheText() : QStringLiteral("<none>");
    }
};

} // namespace

TEST_F(PcbImportTest, PadsJoinTheComponentTheyName)
{
    auto drawing = Project({true});
    Texts(drawing->Pages()->Page(0), 0)->SetName(QStringLiteral("K1"));
    QByteArray file = Save(*drawing, QStringLiteral("board.pro"));
    // The shape goes in right after the file's first line, ahead of the pads, which refer to it by
    // its number 7.
    file.insert(file.indexOf("\r\n") + 2, PadShape());
    // A pad of K1 with its shape line, a pin text for it, and a pad of a component that is not
    // there.
    file.insert(file.lastIndexOf(".EndProject"),
                ".con 1000 2000 0 0 0 0 0 0 0 0 0 P1 K1 0\r\nPAD 7\r\n"
                ".PinFunc F1 1000 2500 0 250 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"
                ".con 3000 2000 0 0 0 0 0 0 0 0 0 P9 K404 0\r\nPAD 7\r\n");
    FDir.Write(QStringLiteral("board.IPL"), file);

    const TDateTime importedAt = EncodeDate(2026, 5, 6) + EncodeTime(7, 8, 10, 0);
    // Set after Save, so the fixed time applies to the load and not to the writing of the file.
    SetSaveClock([importedAt] { return importedAt; });
    // A failing ASSERT returns from the test at once; the destructor restores the clock on that
    // path too, so later tests do not run with the fixed time.
    struct TClockReset {
        ~TClockReset() { SetSaveClock(nullptr); }
    } clockReset;
    auto loaded = NewDrawing();
    TFigurObject* type = nullptr;
    TDocPage* page = nullptr;
    ASSERT_TRUE(FIo->LoadADataFile(FDir.File(QStringLiteral("board.IPL")), loaded.get(), 0, true,
                                   false, nullptr, type, page));
    ASSERT_EQ(FIo->IplShapes().Count(), 1);
    const TGdrSymbol* k1 = loaded->TextFindSymbol(true, tt_SymbolName, QStringLiteral("K1"));
    ASSERT_NE(k1, nullptr);
    // The imported pad is expected behind the pins the component already had, hence the last
    // connection.
    const TConnection* pad = k1->Connections()->Last();
    EXPECT_EQ(pad->Position().X, 1000);
    EXPECT_EQ(PinText(pad, tt_PinName), QStringLiteral("P1"));
    // The first number is twice the 254 that the shape's size converts to; the second is the
    // drill, which the shape leaves at 0.
    EXPECT_EQ(PinText(pad, tt_PinDescription), QStringLiteral("#508|0"));
    EXPECT_EQ(PinText(pad, tt_PinFunction), QStringLiteral("F1"));
    // An imported component's type is made at the import, whatever time its record gives.
    ASSERT_NE(k1->LibType(), nullptr);
    EXPECT_EQ(k1->LibType()->FileTime(), DateTimeToFileDate(importedAt));
    // The unknown component's pad is dropped; no shape line was taken for a record.
    const TDocPage* first = loaded->Pages()->Page(0);
    EXPECT_TRUE(!first->Connections() || first->Connections()->Count() == 0);
    EXPECT_TRUE(FIo->RecordError().isEmpty()) << FIo->RecordError().toStdString();
}

TEST_F(PcbImportTest, PadsAndTextsAfterASymbolFilesTypeJoinItAtItsOffset)
{
    // The type record gives the offset 5000, 3000, and positions after it become relative to that:
    // the pad at 6000, 3500 ends up at 1000, 500 and the name at 6000, 4000 at 1000, 1000.
    FDir.Write(QStringLiteral("PADS.IPL"),
               PadShape() +
                   ".KvnCADSymbol PADS 5000 3000 0 0 0\r\n.EndType\r\n"
                   // A symbol of a type the file does not hold gives its texts to the last type.
                   ".Sym NOPE 0 0 0 0 0 0 0 0\r\n"
                   ".Name K9 6000 4000 0 250 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n.EndSym\r\n"
                   ".con 6000 3500 0 0 0 0 0 0 0 0 0 P2 X 0\r\nPAD 7\r\n");
    auto loaded = NewDrawing();
    TFigurObject* result = nullptr;
    TDocPage* page = nullptr;
    ASSERT_TRUE(FIo->LoadADataFile(FDir.File(QStringLiteral("PADS.IPL")), loaded.get(), 1, false,
                                   true, nullptr, result, page));
    // The loader returns the general figure class, so the cast also checks that a library type
    // came back.
    auto* type = dynamic_cast<TGdrLibType*>(result);
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->HasConnections());
    const TConnection* pad = type->Connections()->GetItem(0);
    EXPECT_EQ(pad->Position().X, 1000);
    EXPECT_EQ(pad->Position().Y, 500);
    EXPECT_EQ(PinText(pad, tt_PinName), QStringLiteral("P2"));
    EXPECT_EQ(PinText(pad, tt_PinDescription), QStringLiteral("#508|0"));
    ASSERT_NE(type->SymbolTexts(), nullptr);
    ASSERT_NE(type->SymbolTexts()->NameText(), nullptr);
    EXPECT_EQ(type->SymbolTexts()->Name(), QStringLiteral("K9"));
    EXPECT_EQ(type->SymbolTexts()->NameText()->Position().X, 1000);
    EXPECT_EQ(type->SymbolTexts()->NameText()->Position().Y, 1000);
    // A type missing from the drawing's list belongs to the caller and is freed here; one in the
    // list must be left to the drawing.
    if (loaded->LibTypes()->IndexOf(type) < 0)
        delete type;
}

// A junction dot joins the lines crossing at it on its own page only.
TEST_F(PostLoadTest, JunctionDotsJoinTheLinesCrossingThem)
{
    UseDefinition({QStringLiteral("CreateJoints=Yes")});
    auto drawing = Project({false, false});
    // Each page gets the same cross, a horizontal and a vertical line meeting at 10000, 10000, so
    // the first page serves as the control for the second.
    for (int p = 0; p < 2; ++p)
        for (const auto& [from, to] :
             {std::pair<T3DLongPoint, T3DLongPoint>{{0, 10000, 0}, {20000, 10000, 0}},
              {{10000, 0, 0}, {10000, 20000, 0}}}) {
            auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
            line->SetElectrical(true);
            line->AddLinePoint(from);
            line->AddLinePoint(to);
            drawing->Pages()->Page(p)->InsertLine(line);
        }
    QByteArray file = Save(*drawing, QStringLiteral("dots.pro"));
    // The dots are read on the second page.
    file.insert(file.lastIndexOf(".EndPage"), ".Dot 10000 10000 0 0\r\n.Dot 15000 10000 0 7\r\n");
    FDir.Write(QStringLiteral("dots.pro"), file);
    auto loaded = NewDrawing();
    TFigurObject* type = nullptr;
    TDocPage* page = nullptr;
    ASSERT_TRUE(FIo->LoadADataFile(FDir.File(QStringLiteral("dots.pro")), loaded.get(), 0, true,
                                   false, nullptr, type, page));
    ASSERT_EQ(loaded->Pages()->Count(), 2);
    // Both lines are cut at the dot; the dot on another layer joins nothing.
    EXPECT_EQ(loaded->Pages()->Page(0)->Lines()->Count(), 2);
    // Two lines, each split in two at the crossing, give 4; a cut by the second dot as well would
    // raise the count.
    EXPECT_EQ(loaded->Pages()->Page(1)->Lines()->Count(), 4);
}
