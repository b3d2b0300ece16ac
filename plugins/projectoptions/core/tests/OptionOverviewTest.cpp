// The overview table's layout: rows, columns, page breaks with repeated headers, titles, pens,
// and pages prepared on the fly when the rows need more than the bands given.

#include "plugins/projectoptions/core/OptionOverview.h"

#include <gtest/gtest.h>

using namespace projectoptions;

namespace {

TOverviewSettings Settings()
{
    TOverviewSettings s;
    s.FontHeight = 25;
    s.FontPen = 3;
    s.PageTitle = QStringLiteral("Options");
    s.ActiveText = QStringLiteral("Active");
    s.FunctionText = QStringLiteral("Function");
    s.LocationText = QStringLiteral("Location");
    s.DescriptionText = QStringLiteral("Description");
    return s;
}

TOptionList List(const char* prefix, int count)
{
    TOptionList list;
    for (int i = 0; i < count; ++i)
        list.Add(QString::fromLatin1(prefix) + QString::number(i), QStringLiteral("d%1").arg(i),
                 i % 2 == 0);
    return list;
}

// A text is 1000 per character wide.
std::int64_t Measure(const String& text, int, int)
{
    return std::int64_t(text.size()) * 1000;
}

// A band of rows rows of height H (7000 at height 25).
TOverviewBand Band(int page, int rows)
{
    const std::int64_t h = OverviewRowHeight(25);
    return OverviewBand(page, 0, 0, 200000, h * rows + 20000 - h, h);
}

struct TLayout {
    std::vector<TOverviewBand> Bands;
    int Prepared = 0;
    std::vector<TOverviewSheet> Sheets;
    TLayout(const TOptionList& f, const TOptionList& l, int rowsPerPage, int pages)
    {
        for (int p = 0; p < pages; ++p)
            Bands.push_back(Band(10 + p, rowsPerPage));
        Sheets = LayoutOverview(f, l, Settings(), Bands, Measure, [&] {
            ++Prepared;
            return std::optional<TOverviewBand>(Band(100 + Prepared, rowsPerPage));
        });
    }
};

TEST(OptionOverview, BothTablesOnOnePageAndOnlyLocationsTitleTheirPage)
{
    const std::int64_t h = OverviewRowHeight(25);
    EXPECT_EQ(h, 7000);
    TLayout both(List("=F", 2), List("+L", 2), 20, 1);
    ASSERT_EQ(both.Sheets.size(), 1u);
    const TOverviewSheet& sheet = both.Sheets[0];
    EXPECT_EQ(sheet.TypeName, QStringLiteral("HarbekOvierviewSymbol"));
    EXPECT_EQ(sheet.Title, QStringLiteral("Options Function + Location"));
    EXPECT_EQ(sheet.SymbolPosition, (TOptionPoint{0, -h, 0}));
    // Rows: header, two options, blank, header, two options; options have a box, checked ones a
    // mark.
    EXPECT_EQ(sheet.Lines.size(), 6u + 2u + 5u);
    // The function header's texts are bold at 1.2 times the height, the third column after the
    // widest caption or section text ("Location", 8 characters).
    const TOverviewText& active = sheet.Texts[0];
    EXPECT_EQ(active.Text, QStringLiteral("Active"));
    EXPECT_TRUE(active.Bold);
    EXPECT_EQ(active.Height, 30);
    EXPECT_EQ(active.Pen, 3);
    EXPECT_EQ(sheet.Texts[1].At.X, 10000 + 2000 + 6000 + 10000);
    EXPECT_EQ(sheet.Texts[2].At.X, 10000 + 2000 + 6000 + 10000 + 8000 + 10000);
    // "=F0" is checked: its box in pen 0, its mark, its texts in the font pen; "=F1" in pen 15.
    const auto textOf = [&](const char* t) {
        for (const TOverviewText& x : sheet.Texts)
            if (x.Text == QLatin1String(t))
                return x;
        return TOverviewText{};
    };
    EXPECT_EQ(textOf("=F0").Pen, 3);
    EXPECT_EQ(textOf("=F1").Pen, InactivePen);
    EXPECT_EQ(textOf("=F1").Height, 25);
    EXPECT_EQ(sheet.Lines[2].Pen, 0);
    EXPECT_EQ(sheet.Lines[3].Pen, 0);
    EXPECT_EQ(sheet.Lines[3].Points.size(), 6u);
    EXPECT_EQ(sheet.Lines[5].Pen, InactivePen);

    TLayout locations(TOptionList{}, List("+L", 2), 20, 1);
    ASSERT_EQ(locations.Sheets.size(), 1u);
    EXPECT_EQ(locations.Sheets[0].Title, QStringLiteral("Options Location"));
    // No function header and no blank row: the location header is the first row.
    EXPECT_EQ(locations.Sheets[0].Texts[1].Text, QStringLiteral("Location"));
    EXPECT_EQ(locations.Sheets[0].Lines.size(), 1u + 2u * 2u + 1u);
}

TEST(OptionOverview, ContinuedTablesRepeatTheirHeaderAndPagesArePreparedOnTheFly)
{
    // Nine rows a page: header and eight functions, then the break with the header repeated and
    // five more, which leaves fewer than three rows.
    TLayout layout(List("=F", 13), List("+L", 3), 8, 2);
    ASSERT_GE(layout.Sheets.size(), 2u);
    EXPECT_EQ(layout.Sheets[0].Title, QStringLiteral("Options Function"));
    EXPECT_EQ(layout.Sheets[0].SymbolPosition, (TOptionPoint{0, 0, 0}));
    EXPECT_EQ(layout.Sheets[1].TypeName, QStringLiteral("HarbekOvierviewSymbol0"));
    EXPECT_EQ(layout.Sheets[1].Texts[1].Text, QStringLiteral("Function"));
    // Fewer than three rows left for the locations: their table starts on the next page under
    // its own header, without a blank row or a second header.
    const TOverviewSheet& last = layout.Sheets.back();
    EXPECT_EQ(last.Title, QStringLiteral("Options Location"));
    EXPECT_EQ(last.Texts[1].Text, QStringLiteral("Location"));
    EXPECT_EQ(last.Texts[3].Text, QStringLiteral("+L0"));
    EXPECT_EQ(layout.Sheets.size(), 3u);
    EXPECT_EQ(layout.Prepared, 1);

    // 500 options on two prepared pages: the pages the rows need come on the fly.
    TLayout many(List("=F", 250), List("+L", 250), 40, 2);
    EXPECT_GT(many.Prepared, 10);
    EXPECT_EQ(int(many.Sheets.size()), 2 + many.Prepared);
    EXPECT_EQ(many.Sheets.back().Band, int(many.Bands.size()) - 1);
    std::size_t options = 0;
    for (const TOverviewSheet& sheet : many.Sheets)
        for (const TOverviewText& text : sheet.Texts)
            options += text.Text.startsWith(u'=') || text.Text.startsWith(u'+') ? 1 : 0;
    EXPECT_EQ(options, 500u);
}

} // namespace
