/*
 * Checks CenterFigureOnPage, which puts a library type's objects on a page, scaled and moved, and
 * PageToLibType, which builds a type from a page's objects. Both tests start from one small type
 * with known coordinates and compare positions, sizes and counts with exact numbers. The second
 * goes from type to page, back to a type and onto another page, so an origin added or subtracted
 * wrongly shows up as a shifted coordinate.
 */
#include "DrawingTestSupport.h"

#include "cadfile/SymbolPages.h"
#include "document/DocPage.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"

using cadtest::DrawingFileTest;

namespace {

std::unique_ptr<TDocPage> EmptyPage()
{
    return std::make_unique<TDocPage>(QStringLiteral("1"), QStringLiteral("A3"), pt_Schematic, 1.0,
                                      0, 2500, 0, 0, nullptr);
}

// A type of a line, an arc, a text and a pin about its reference point.
std::unique_ptr<TGdrLibType> SmallType(Integer ATextHeight)
{
    // The expected values in both tests derive from these coordinates, so a change here must be
    // carried through to them. Only the text height varies, which lets a caller push the text
    // alone out of range.
    auto type = std::make_unique<TGdrLibType>(QStringLiteral("T.SYM"));
    auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
    line->AddLinePoint({-2000, 0, 0});
    line->AddLinePoint({2000, 0, 0});
    type->InsertLine(line);
    type->InsertArc(new TArc({0, 1000, 0}, 1000, 0, 3600, 0, 100));
    auto* text = new TGdrText(QStringLiteral("K"), 0, ATextHeight, 0, to_LB, 0, {-1000, 2000, 0});
    text->SetTextType(tt_FreeText);
    type->InsertText(text);
    type->InsertConnection(new TConnection({-2000, 0, 0}, 0));
    type->CalculateSymbolRect();
    return type;
}

class SymbolPagesTest : public DrawingFileTest {};

} // namespace

TEST_F(SymbolPagesTest, ScaleGrowsTextsAndRadiiAndRefusesSizesBeyondTheRange)
{
    auto page = EmptyPage();
    auto type = SmallType(3500);
    T3DLongPoint offset{10000, 20000, 0};
    CenterFigureOnPage(page.get(), type.get(), 3, 2500, false, true, true, 2.0, offset);
    ASSERT_EQ(page->Texts()->Count(), 1);
    EXPECT_EQ(page->Texts()->Items(0)->Height(), 7000);
    // Only the height is scaled for a text, its position is just moved: -1000 + 10000 = 9000,
    // where a doubled position would give 8000.
    EXPECT_EQ(page->Texts()->Items(0)->Position().X, 9000);
    EXPECT_EQ(page->Texts()->Items(0)->Lay(), 3);
    EXPECT_EQ(page->Arcs()->Arc(0)->Radius(), 2000);
    // Lines scale about the type's origin before they move.
    EXPECT_EQ(page->Lines()->Line(0)->Point(0)->Position().X, 6000);
    EXPECT_TRUE(page->Lines()->Line(0)->Electrical());
    ASSERT_EQ(page->Connections()->Count(), 1);
    // The pin's own Y is 0, so this is the offset alone at whatever scale.
    EXPECT_EQ(page->Connections()->GetItem(0)->Position().Y, 20000);
    // An empty page takes a single reference beside the name when the type has none.
    ASSERT_NE(page->Reference(), nullptr);
    EXPECT_EQ(page->Reference()->RefType(), rt_SingleRef);

    // 40,000 doubled leaves the range: nothing reaches the page.
    auto tall = SmallType(40000);
    EXPECT_THROW(
        CenterFigureOnPage(page.get(), tall.get(), -1, 2500, false, false, true, 2.0, offset),
        ERangeError);
    // The counts are still those of the first call. The line and the arc would fit at this scale,
    // so the text's failure has to keep them off the page too.
    EXPECT_EQ(page->Texts()->Count(), 1);
    EXPECT_EQ(page->Lines()->Count(), 1);
    EXPECT_EQ(page->Arcs()->Count(), 1);
}

TEST_F(SymbolPagesTest, PageToLibTypeAndBackGivesTheObjects)
{
    auto page = EmptyPage();
    page->SetOrigo({100000, 50000, 0});
    auto type = SmallType(350);
    // Placing at the page's origin puts the line's first point at X 98000, and PageToLibType has
    // to take the 100000 off again.
    T3DLongPoint at = page->Origo();
    CenterFigureOnPage(page.get(), type.get(), -1, 2500, false, false, true, 1.0, at);
    page->AddTitle(QStringLiteral("Contact"), 1031);
    // The caller owns the returned type.
    std::unique_ptr<TGdrLibType> back(PageToLibType(page.get(), QStringLiteral("B.SYM")));
    // Relative to the page's origin: the type's own coordinates again.
    EXPECT_EQ(back->Lines()->Line(0)->Point(0)->Position().X, -2000);
    EXPECT_EQ(back->Texts()->Items(0)->Position().Y, 2000);
    EXPECT_EQ(back->Arcs()->Arc(0)->Position().Y, 1000);
    EXPECT_EQ(back->Connections()->GetItem(0)->Position().X, -2000);
    EXPECT_EQ(back->FindLanguageTitle(1031), QStringLiteral("Contact"));
    EXPECT_EQ(OffsetByPageOrigin({100000, 50001, 0}, page.get()).Y, 1);

    auto again = EmptyPage();
    T3DLongPoint none{};
    CenterFigureOnPage(again.get(), back.get(), -1, 2500, false, false, true, 1.0, none);
    EXPECT_EQ(again->Lines()->Line(0)->Point(1)->Position().X, 2000);
    EXPECT_EQ(again->Texts()->Items(0)->Position().X, -1000);
    EXPECT_EQ(again->Connections()->GetItem(0)->Position().X, -2000);
    EXPECT_EQ(again->FindLanguageTitle(1031), QStringLiteral("Contact"));

    // A page that holds objects keeps its titles and reference.
    TReference* reference = again->Reference();
    // The temporary type is destroyed at the end of this statement, so the page must not depend on
    // it afterwards.
    CenterFigureOnPage(again.get(), SmallType(350).get(), -1, 2500, false, false, true, 1.0, none);
    EXPECT_EQ(again->Reference(), reference);
    EXPECT_EQ(again->Texts()->Count(), 2);
    EXPECT_EQ(again->FindLanguageTitle(1031), QStringLiteral("Contact"));
}
