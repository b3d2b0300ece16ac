#pragma once
// The option overview table laid out for the project's pages: per page one library type with
// the row frames, check boxes, marks and texts of the function and location options. The host
// side prepares the pages, measures texts and draws what the layout gives.

#include "plugins/projectoptions/core/OptionApply.h"
#include "plugins/projectoptions/core/OptionLists.h"

#include <functional>
#include <optional>
#include <vector>

namespace projectoptions {

inline constexpr const char* OverviewTypeName = "HarbekOvierviewSymbol";
inline constexpr const char* OverviewMeasureTypeName = "_HarbekOvierviewSymbol";
inline constexpr int InactivePen = 15;

struct TOverviewSettings {
    String FontName;
    int FontPen = 0;
    // Tenths of a millimetre; width 0 is automatic.
    int FontHeight = 18;
    int FontWidth = 0;
    String PageTitle, ActiveText, FunctionText, LocationText;
    // The description column's header.
    String DescriptionText;
};

// A page's usable band in 1/1000 mm, Y growing upwards: rows go from Bottom down to Top.
struct TOverviewBand {
    int PageIndex = 0;
    std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// The band of a page's drawing area (left, lower, right, upper) for rows of height rowHeight.
TOverviewBand OverviewBand(int pageIndex, std::int64_t left, std::int64_t lower, std::int64_t right,
                           std::int64_t upper, std::int64_t rowHeight);

struct TOverviewLine {
    std::vector<TOptionPoint> Points;
    // -1: the library type's default pen.
    int Pen = -1;
};
struct TOverviewText {
    String Text;
    TOptionPoint At;
    int Height = 0, Width = 0;
    bool Bold = false;
    int Pen = 0;
};
struct TOverviewSheet {
    // Index into the bands.
    int Band = 0;
    String TypeName;
    std::vector<TOverviewLine> Lines;
    std::vector<TOverviewText> Texts;
    String Title;
    TOptionPoint SymbolPosition;
};

// Row height: twice the text height plus 2 mm.
std::int64_t OverviewRowHeight(int fontHeight);
// What the pages must hold: (options + 3) rows.
std::int64_t OverviewNeededHeight(const TOptionList& functions, const TOptionList& locations,
                                  int fontHeight);

// The right edge of a text at that height and width, as the host measures it.
using TMeasureText = std::function<std::int64_t(const String& text, int height, int width)>;
// One more page prepared at the end of the project; nullopt when none can be.
using TPrepareBand = std::function<std::optional<TOverviewBand>()>;

// The sheets of the table over the bands given; when the rows need a page more than prepared
// (header rows repeat on every page), prepare is asked for it. The third column starts after the
// widest of the function captions, the location captions and the section texts.
std::vector<TOverviewSheet>
LayoutOverview(const TOptionList& functions, const TOptionList& locations,
               const TOverviewSettings& settings, std::vector<TOverviewBand>& bands,
               const TMeasureText& measure, const TPrepareBand& prepare);

} // namespace projectoptions
