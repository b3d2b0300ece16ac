/*
 * Lays the option lists out as a table that fills one page band after another and yields a sheet
 * of lines and texts for each page used. LayoutOverview measures the column widths, then a layout
 * object writes a header and rows for the functions and after them for the locations. Y grows
 * upwards, so the next row's lower edge lies one row height below the last. When a band is full
 * the current sheet is closed and another opened; a page the bands lack is requested and appended
 * to the caller's vector.
 */
#include "plugins/projectoptions/core/OptionOverview.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace projectoptions {

TOverviewBand OverviewBand(int pageIndex, std::int64_t left, std::int64_t lower, std::int64_t right,
                           std::int64_t upper, std::int64_t rowHeight)
{
    // Bottom is the lower edge of the first row and Top the lowest value a row's lower edge may
    // take, so Top is the smaller number. An area from 0 to 297000 with rows of 5600 gives Bottom
    // 287000 and Top 4400: 51 rows fit, the last at 7000, as the next would lie at 1400.
    return {pageIndex, left + 10000, lower + 10000 - rowHeight, right - 10000, upper - 10000};
}

std::int64_t OverviewRowHeight(int fontHeight)
{
    return std::int64_t(fontHeight) * 200 + 2000;
}

std::int64_t OverviewNeededHeight(const TOptionList& functions, const TOptionList& locations,
                                  int fontHeight)
{
    // The three extra rows are the two headers and the blank row between the sections. Headers
    // repeated on further pages are not counted; Finish asks for another page when they push the
    // rows past the last band.
    return std::int64_t(functions.Items.size() + locations.Items.size() + 3) *
           OverviewRowHeight(fontHeight);
}

namespace {

class TOverviewLayout {
public:
    TOverviewLayout(const TOverviewSettings& settings, std::vector<TOverviewBand>& bands,
                    const TPrepareBand& prepare)
        : S(settings), Bands(bands), Prepare(prepare), H(OverviewRowHeight(settings.FontHeight))
    {
        if (Bands.empty())
            Bands.push_back(NextBand());
        Title = S.PageTitle + u' ';
        Y = Bands[0].Bottom;
        Sheets.push_back({0, QString::fromLatin1(OverviewTypeName), {}, {}, {}, {}});
    }

    void Run(const TOptionList& functions, const TOptionList& locations, std::int64_t w0,
             std::int64_t w1)
    {
        W0 = w0;
        W1 = w1;
        if (!functions.Items.empty())
            HeaderRow();
        Options(functions);
        if (!locations.Items.empty()) {
            // Set before either branch, because HeaderRow picks the section text by it, also when
            // Finish calls it for the new page.
            Location = true;
            // Fewer than three rows left: the table starts on the next page, under the header
            // the new page repeats.
            if (Y - 3 * H < Bands[Index].Top) {
                Finish(true);
            } else {
                if (!functions.Items.empty()) {
                    Frame(false);
                    Texts({}, {}, {}, false);
                }
                HeaderRow();
            }
            Options(locations);
        }
        Finish(false);
    }

    std::vector<TOverviewSheet> Sheets;

private:
    TOverviewBand NextBand()
    {
        std::optional<TOverviewBand> band = Prepare ? Prepare() : std::nullopt;
        if (!band)
            throw Exception(QStringLiteral("No page could be prepared for the option overview"));
        return *band;
    }
    // Looked up at each use: pushing a sheet may move the others, so a reference kept across
    // Finish would dangle.
    TOverviewSheet& Sheet() { return Sheets.back(); }

    void HeaderRow()
    {
        Frame(false);
        Texts(S.ActiveText, Location ? S.LocationText : S.FunctionText, S.DescriptionText, true);
    }
    void Options(const TOptionList& list)
    {
        for (std::size_t k = 0; k < list.Items.size(); ++k) {
            // Frame reads Checked for the box's pen; Texts reads it for the mark and the text pen
            // and then clears it, so it is set anew for each row.
            Checked = list.Items[k].Checked;
            Frame(true);
            Texts({}, list.Items[k].Designation, list.Items[k].Description, false);
            // Tested after the row, so a new page takes at least one option however short its
            // band. No page is begun after the last option, which would leave a header with
            // nothing under it.
            if (k + 1 < list.Items.size() && Bands[Index].Top > Y)
                Finish(true);
        }
    }
    void Frame(bool box)
    {
        const TOverviewBand& b = Bands[Index];
        Sheet().Lines.push_back({{{b.Left, Y, 0},
                                  {b.Right, Y, 0},
                                  {b.Right, Y + H, 0},
                                  {b.Left, Y + H, 0},
                                  {b.Left, Y, 0}},
                                 -1});
        X = b.Left + 2000;
        if (box) {
            const std::int64_t c = Y + H - H / 2;
            Sheet().Lines.push_back({{{X, c - 2250, 0},
                                      {X + 4300, c - 2250, 0},
                                      {X + 4300, c + 2250, 0},
                                      {X, c + 2250, 0},
                                      {X, c - 2250, 0}},
                                     Checked ? 0 : InactivePen});
        }
        // From here the current row's lower edge is Y + H. Texts counts from there and therefore
        // has to run after Frame.
        Y -= H;
    }
    void Texts(const String& t1, const String& t2, const String& t3, bool header)
    {
        const int height = header ? int(S.FontHeight * 1.2) : S.FontHeight;
        const int width = header ? int(S.FontWidth * 1.2) : S.FontWidth;
        // Centres the text in the row: with font height 18 the row is 5600 high and the text 1800,
        // so the point lies 2800 - 900 = 1900 above the lower edge.
        TOptionPoint at{X, Y + H + std::int64_t(H * 0.5) - std::int64_t(height) * 100 / 2, 0};
        const auto place = [&](const String& text) {
            if (text.isEmpty())
                return;
            Sheet().Texts.push_back(
                {text, at, height, width, header, Checked || header ? S.FontPen : InactivePen});
        };
        if (Checked) {
            const std::int64_t b = Y + H + H / 2 - 1750;
            TOverviewLine mark;
            mark.Pen = 0;
            for (const auto& [dx, dy] : {std::pair<int, int>{2250, 0},
                                         {4000, 3750},
                                         {1750, 750},
                                         {0, 2250},
                                         {1750, 0},
                                         {2250, 0}})
                mark.Points.push_back({X + dx, b + dy, 0});
            Sheet().Lines.push_back(std::move(mark));
        } else if (!t1.isEmpty()) {
            // A second header on the same sheet extends the title, as in "Options Functions +
            // Locations"; on a fresh sheet the title still ends in the space after the page title.
            if (Title.endsWith(S.FunctionText) || Title.endsWith(S.LocationText))
                Title += QStringLiteral(" + ");
            Title += Location ? S.LocationText : S.FunctionText;
            place(t1);
        }
        X += W0 + 10000;
        at.X = X;
        place(t2);
        X += W1 + 10000;
        at.X = X;
        place(t3);
        Checked = false;
    }
    void Finish(bool more)
    {
        Sheet().Band = Index;
        Sheet().Title = Title;
        Title = S.PageTitle + u' ';
        Sheet().SymbolPosition = more ? TOptionPoint{0, 0, 0} : TOptionPoint{0, -H, 0};
        if (!more)
            return;
        // Index is still that of the finished page, so the second sheet's type name ends in 0 and
        // the third's in 1; the first has no number.
        Sheets.push_back(
            {0, QString::fromLatin1(OverviewTypeName) + QString::number(Index), {}, {}, {}, {}});
        ++Index;
        // More rows than the prepared pages hold: one more page.
        if (Index >= int(Bands.size()))
            Bands.push_back(NextBand());
        Y = Bands[Index].Bottom;
        HeaderRow();
    }

    const TOverviewSettings& S;
    std::vector<TOverviewBand>& Bands;
    const TPrepareBand& Prepare;
    const std::int64_t H;
    std::int64_t Y = 0, X = 0, W0 = 0, W1 = 0;
    int Index = 0;
    bool Checked = false;
    bool Location = false;
    String Title;
};

} // namespace

std::vector<TOverviewSheet> LayoutOverview(const TOptionList& functions,
                                           const TOptionList& locations,
                                           const TOverviewSettings& settings,
                                           std::vector<TOverviewBand>& bands,
                                           const TMeasureText& measure, const TPrepareBand& prepare)
{
    // The same enlargement Texts applies to headers: 18 becomes 21, cut from 21.6. The two must
    // agree or the columns would not fit the captions.
    const int headerHeight = int(settings.FontHeight * 1.2);
    const int headerWidth = int(settings.FontWidth * 1.2);
    const std::int64_t w0 = measure(settings.ActiveText, headerHeight, headerWidth);
    std::int64_t w1 = std::max(measure(settings.FunctionText, headerHeight, headerWidth),
                               measure(settings.LocationText, headerHeight, headerWidth));
    for (const TOptionList* list : {&functions, &locations})
        for (const TOptionItem& item : list->Items)
            w1 = std::max(w1, measure(item.Designation, settings.FontHeight, settings.FontWidth));
    TOverviewLayout layout(settings, bands, prepare);
    layout.Run(functions, locations, w0, w1);
    return std::move(layout.Sheets);
}

} // namespace projectoptions
