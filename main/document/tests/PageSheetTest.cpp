#include "DocumentTestHelpers.h"

#include "document/PageMetrics.h"
#include "document/PageReference.h"
#include "foundation/DefsObject.h"
#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/DrawSwitches.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// A library type whose box is the rectangle (L, B) .. (R, T).
TGdrLibType* BoxType(Integer L, Integer B, Integer R, Integer T)
{
    auto* Type = new TGdrLibType("BOX");
    auto* Frame = new TGdrLine(5, ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& P :
         {T3DLongPoint{L, B, 0}, T3DLongPoint{R, B, 0}, T3DLongPoint{R, T, 0},
          T3DLongPoint{L, T, 0}, T3DLongPoint{L, B, 0}})
        Frame->AddLinePoint(P);
    Type->InsertLine(Frame);
    Type->CalculateSymbolRect();
    return Type;
}

// A 400 x 300 mm page shown on 400 x 300 pixels (1 mm a pixel).
struct PageSheetTest : ::testing::Test {
    PageSheetTest()
    {
        modeltest::StrokeFont();
        PageDimensionsTables().Clear();
        Settings.Folder.Write(QFileInfo(ProgramFolder() + "ISOT.PDT").fileName(),
                              "[PaperSizes]\n"
                              "Size0=A0,1189000,841000,-25000,-10000,-10000,-10000\n"
                              "Size1=A1,841000,594000,-25000,-10000,-10000,-10000\n"
                              "Size2=A3,420000,297000,-25000,-10000,-10000,-10000\n");
        D = NewDrawing();
        D->AddPage(new TDocPage("1", "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr));
        P = D->Pages()->Page(0);
        P->SetSize("A3|ISOT");
    }
    ~PageSheetTest() override { PageDimensionsTables().Clear(); }

    int Ink() const { return modeltest::InkCount(Fix.Bitmap.Image()); }

    modeltest::TTestSettings Settings;
    std::unique_ptr<TDrawing> D;
    TDocPage* P = nullptr;
    modeltest::TDrawFixture Fix{420, 297, TLongPoint{420000, 297000}};
};

} // namespace

TEST_F(PageSheetTest, GridOnDiagramsAndListsOnly)
{
    const struct {
        const char* Name;
        TPageFunction Function;
        bool GridOnLists;
        Integer Grid;
        bool Drawn;
    } Cases[] = {
        {"diagram", pf_Normal, false, 10000, true},
        {"part list", pf_Part, false, 10000, false},
        {"part list with GridOnLists", pf_Part, true, 10000, true},
        {"no step", pf_Normal, false, 0, false},
        {"finer than a pixel", pf_Normal, false, 100, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        modeltest::TDrawFixture F(420, 297, TLongPoint{420000, 297000});
        P->SetPageFunction(C.Function);
        P->SetGrid(C.Grid);
        Settings->SetGridOnLists(C.GridOnLists);
        P->DrawGrid(F.DC.get(), 1);
        EXPECT_EQ(modeltest::InkCount(F.Bitmap.Image()) > 0, C.Drawn);
    }
}

TEST_F(PageSheetTest, SheetFrameAndNothingBeyondTheSheet)
{
    P->DrawSheet(Fix.DC.get());
    P->DrawFrame(Fix.DC.get(), P->GetMarginRect(), psSolid, TColor(0xFF), false);
    const QImage& Image = Fix.Bitmap.Image();
    EXPECT_EQ(Image.pixel(100, 100) & 0xFFFFFF, 0xFFFFFFu); // the sheet's background
    EXPECT_EQ(Image.pixel(25, 150) & 0xFFFFFF, 0xFF0000u);  // the frame's left edge

    // The view starts right of the sheet: only the window background, no grid, no frame.
    modeltest::TDrawFixture Away(420, 297, TLongPoint{420000, 297000});
    Away.DC->SetDocOffset(TLongPoint{-500000, 0});
    Away.DC->SetParms(TRect{0, 0, 419, 296}, TLongPoint{420000, 297000}, true, false);
    ASSERT_TRUE(P->SheetOutsideView(Away.DC.get()));
    P->DrawSheet(Away.DC.get());
    const QImage Background = Away.Bitmap.Image().copy();
    EXPECT_EQ(Background.pixel(0, 0), Background.pixel(200, 150));
    P->DrawGrid(Away.DC.get(), 1);
    P->DrawFrame(Away.DC.get(), P->GetMarginRect(), psSolid, TColor(0xFF), false);
    EXPECT_EQ(Away.Bitmap.Image(), Background);
}

TEST_F(PageSheetTest, GridLinesUpWithTheRulers)
{
    EXPECT_EQ(P->GetFirstRefOffset(2500), (TLongPoint{0, 0}));
    P->PageReference()->XRef()->SetPosition({11000, 7000});
    P->PageReference()->YRef()->SetPosition({3000, 6000});
    P->PageReference()->XRef()->SetActive(true);
    EXPECT_EQ(P->GetFirstRefOffset(2500), (TLongPoint{1000, 0}));
    P->PageReference()->YRef()->SetActive(true);
    EXPECT_EQ(P->GetFirstRefOffset(2500), (TLongPoint{1000, 1000}));
}

TEST_F(PageSheetTest, DrawingAreaBesideTheTitleBlock)
{
    // A 180 x 50 mm block whose box reaches left and up from the lower right frame corner.
    // The symbol frees its type with itself.
    auto* Block = new TGdrSymbol(BoxType(-180000, 0, 0, 50000), true, true);
    (void)P->SetPageHeaders(1, Block);
    Block->SetPosition({410000, 10000, 0});
    TLongRect A;
    P->GetDrawingArea(A);
    EXPECT_EQ(A.Left, 0);
    EXPECT_EQ(A.Top, 297000);
    EXPECT_EQ(A.Right, 230000);
    EXPECT_EQ(A.Bottom, 60000);
    const auto Taken = P->SetPageHeaders(1, nullptr);
}

TEST_F(PageSheetTest, FitPageToSymbol)
{
    // 4000 x 2800 mm fits nothing at 1 or 0.5; at 0.2 it is 800 x 560 mm, an A1.
    std::unique_ptr<TGdrLibType> Big(BoxType(0, 0, 4000000, 2800000));
    EXPECT_FALSE(P->FitPageToSymbol(Big.get(), true));
    EXPECT_EQ(P->SizeName(), "A3|ISOT");
    EXPECT_TRUE(P->FitPageToSymbol(Big.get(), false));
    EXPECT_DOUBLE_EQ(P->Scale(), 0.2);
    EXPECT_EQ(P->SizeName(), "A1|ISOT");
    EXPECT_EQ(P->PageWidth(), 841000);

    std::unique_ptr<TGdrLibType> Small(BoxType(0, 0, 300000, 200000));
    P->SetScale(1);
    P->SetSize("A3|ISOT");
    EXPECT_FALSE(P->FitPageToSymbol(Small.get(), false));

    // A header: a title block in the frame's corner leaves the paper as it is (it took the
    // smallest paper that holds it, the A3 of the A1 page); a frame of the sheet's size brings
    // its paper.
    std::unique_ptr<TGdrLibType> Block(BoxType(-180000, 0, 0, 32000));
    P->SetSize("A1|ISOT");
    EXPECT_FALSE(P->FitPageToSymbol(Block.get(), true));
    EXPECT_EQ(P->SizeName(), "A1|ISOT");
    std::unique_ptr<TGdrLibType> Frame(BoxType(-410000, 0, 0, 287000));
    EXPECT_TRUE(P->FitPageToSymbol(Frame.get(), true));
    EXPECT_EQ(P->SizeName(), "A3|ISOT");
}

TEST_F(PageSheetTest, PageLongRectOfAnEmptyPage)
{
    TLongRect R;
    EXPECT_FALSE(P->PageLongRect(R, false, true, true, false));
    EXPECT_EQ(R.Left, 2147483647);
    auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
    L->AddLinePoint({1000, 2000, 0});
    L->AddLinePoint({5000, 7000, 0});
    P->InsertLine(L);
    EXPECT_TRUE(P->PageLongRect(R, false, true, true, false));
    EXPECT_EQ(R.Left, 1000);
    EXPECT_EQ(R.Top, 7000);
}

TEST_F(PageSheetTest, PictureOfAPageWithRulersAndTitleBlock)
{
    TGdrText X("", 0, 40, 0, to_CC, clBlack, {});
    X.SetTextType(tt_XPageRef);
    TGdrText Y("", 0, 40, 0, to_CC, clBlack, {});
    Y.SetTextType(tt_YPageRef);
    SetPageRefTextStyles(&X, &Y);
    TPageReference& R = *P->PageReference();
    R.XRef()->SetFirstRef("1");
    R.XRef()->SetNumber(8);
    R.XRef()->SetSpacing(47500);
    R.XRef()->SetPosition({48750, 291000});
    R.YRef()->SetFirstRef("A");
    R.YRef()->SetNumber(6);
    R.YRef()->SetSpacing(46000);
    R.YRef()->SetPosition({17500, 25000});
    R.YRef()->SetActive(true);
    R.SetMainRef(mr_Horizontal);
    // The symbol frees its type with itself.
    auto* Block = new TGdrSymbol(BoxType(-180000, 0, 0, 50000), true, true);
    (void)P->SetPageHeaders(1, Block);
    Block->SetPosition({410000, 10000, 0});

    P->DrawSheet(Fix.DC.get());
    P->DrawGrid(Fix.DC.get(), 1);
    P->DrawFrame(Fix.DC.get(), P->GetMarginRect(), psDot, Co_HelpColor, false);
    P->Draw(Fix.DC.get());
    modeltest::ExpectGolden(Fix.Bitmap.Image(), "page_sheet_rulers_title",
                            "main/document/tests/golden");

    TBitmap Picture(297, 210);
    TDrawControl DC(&Picture.Canvas(), &Picture.Canvas());
    const bool TextsBefore = ShowTexts;
    Settings->SetMinDotPixels(5);
    const QString SettingsBefore = Settings.FilesFingerprint();
    P->ImageDraw(&DC, 297, 210, true, false, true);
    EXPECT_EQ(ShowTexts, TextsBefore);
    // The picture's smallest dot is its own: the setting and its file stay untouched.
    EXPECT_EQ(Settings->MinDotPixels(), 5);
    EXPECT_EQ(DrawSettings().MinDotPixels, 5);
    EXPECT_EQ(Settings.FilesFingerprint(), SettingsBefore);
    EXPECT_EQ(DC.BackColor(), TColor(0)); // the context's colour comes back
    modeltest::ExpectGolden(Picture.Image(), "page_image_297x210", "main/document/tests/golden");

    SetPageRefTextStyles(nullptr, nullptr);
    const auto Taken = P->SetPageHeaders(1, nullptr);
}

TEST_F(PageSheetTest, TheDrawingMovesIntoTheMiddleOfTheFrame)
{
    EXPECT_EQ(P->GetCentrateOrigo(Fix.DC.get()), (TLongPoint{210000, 148500}));
    auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
    L->AddLinePoint({100000, 100000, 0});
    L->AddLinePoint({200000, 150000, 0});
    P->InsertLine(L);
    TRect R;
    P->PageRect(Fix.DC.get(), R, false);
    // The larger screen Y in Top, as for symbols and pictures.
    const TPoint A = Fix.DC->ScrXY(100000, 100000, 0);
    const TPoint B = Fix.DC->ScrXY(200000, 150000, 0);
    EXPECT_EQ(R, (TRect{A.X, A.Y, B.X, B.Y}));

    const TLongRect M = P->GetMarginRect();
    const TLongPoint O = P->GetCentrateOrigo(Fix.DC.get());
    EXPECT_NEAR(O.X, ((M.Right - 200000) - (100000 - M.Left)) / 2, 1000);
    EXPECT_NEAR(O.Y, ((M.Top - 150000) - (100000 - M.Bottom)) / 2, 1000);
    EXPECT_FALSE(Fix.DC->NoScale());
}

namespace {

// A 180 x 50 mm title block reaching left and up from its insertion point, its name text
// "TITLE" near its lower left corner.
TGdrSymbol* TitleBlock(const T3DLongPoint& APosition)
{
    auto* Block = new TGdrSymbol(BoxType(-180000, 0, 0, 50000), true, true);
    Block->SetPosition(APosition);
    TGdrText* Name = Block->SymbolTexts()->NameText();
    Name->SetTheText("TITLE");
    Name->SetHeight(500);
    Name->SetOrigin(to_LB);
    Name->SetVisible(true);
    Name->SetPosition({APosition.X - 170000, APosition.Y + 10000, 0});
    return Block;
}

QImage PrintedPage(TDocPage* P)
{
    modeltest::TDrawFixture F(420, 297, TLongPoint{420000, 297000});
    F.DC->SetPrinting(true);
    P->DrawSheet(F.DC.get());
    P->Draw(F.DC.get());
    return F.Bitmap.Image().copy();
}

} // namespace

TEST_F(PageSheetTest, ForcedPrintTextAndItsRestore)
{
    (void)P->SetPageHeaders(1, TitleBlock({410000, 10000, 0}));
    TGdrText* Name = P->GetPageHeaders(1)->SymbolTexts()->NameText();
    // A page whose drawing area is 99 mm wide keeps its title block as it is.
    auto* Narrow = new TDocPage("2", "Narrow|99000,200000,0,0,0,0", pt_Schematic, 1.0, 0, 10000, 0,
                                0, nullptr);
    D->AddPage(Narrow);
    (void)Narrow->SetPageHeaders(1, TitleBlock({99000, 0, 0}));
    TGdrText* NarrowName = Narrow->GetPageHeaders(1)->SymbolTexts()->NameText();
    const std::unique_ptr<TGdrText> Before(Name->Copy());
    const QImage Plain = PrintedPage(P);

    D->SetForcePrintText("DRAFT");
    EXPECT_EQ(Name->TheText(), "DRAFT");
    // The middle of the drawing area beside the block: 230 x 237 mm.
    EXPECT_EQ(Name->Position(), (T3DLongPoint{115000, 178500, 0}));
    EXPECT_EQ(Name->Origin(), to_CC);
    EXPECT_EQ(Name->PenIndex(), TColor(0xBFBFBF));
    EXPECT_EQ(Name->Height(), 100);
    EXPECT_TRUE(Name->Visible());
    EXPECT_EQ(NarrowName->TheText(), "TITLE");
    modeltest::ExpectGolden(PrintedPage(P), "page_forced_print_text", "main/document/tests/golden");

    // A second forced text keeps the title block's own text for the restore.
    D->SetForcePrintText("COPY");
    D->SetForcePrintText("");
    EXPECT_EQ(Name->TheText(), "TITLE");
    EXPECT_EQ(Name->Position(), Before->Position());
    EXPECT_EQ(Name->Origin(), to_LB);
    EXPECT_EQ(Name->Height(), 500);
    EXPECT_EQ(Name->PenIndex(), Before->PenIndex());
    EXPECT_EQ(PrintedPage(P), Plain);
    EXPECT_EQ(NarrowName->TheText(), "TITLE");

    // An empty call with nothing forced changes nothing.
    D->SetForcePrintText("");
    EXPECT_EQ(Name->TheText(), "TITLE");
}

TEST_F(PageSheetTest, AnIsometricContextDrawsTheFlatGridForStatusTwo)
{
    const auto Grid = [&](TDocPageType AType, int AStatus) {
        modeltest::TDrawFixture F(420, 297, TLongPoint{420000, 297000});
        F.DC->SetPageType(AType);
        P->DrawGrid(F.DC.get(), AStatus);
        return F.Bitmap.Image().copy();
    };
    // Status 2 is the line grid, drawn without the projection.
    const QImage Flat = Grid(pt_Schematic, 2);
    ASSERT_GT(modeltest::InkCount(Flat), 0);
    EXPECT_EQ(Grid(pt_ISOmetric, 2), Flat);
}
