/*
 * Computes the picture of one panel in pixels and leaves the painting to the caller.
 * PanelViewOptions brings the settings to pixel sizes; PanelViewLayout derives the frame, the
 * rails column by column and a rectangle for each module from them. On the way it writes the
 * connection points into the panel itself, so PanelConnectionLines has to run afterwards, with the
 * same panel and the layout made from it. Words for captions and blank hints come from the
 * caller's Text function by number.
 */
#include "PanelView.h"

#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <map>

namespace panel {

// The module width alone decides for both sizes: 18000 gives 0.001, 18 gives 1.0, and exactly 1000
// still counts as pixels.
double PanelViewScale(const TConfigOption& Options)
{
    // No module is a thousand pixels wide: such a width is in drawing units.
    constexpr int UnitsPerMillimetre = 1000;
    return Options.SystemDataModuleWidth > UnitsPerMillimetre ? 1.0 / UnitsPerMillimetre : 1.0;
}

TConfigOption PanelViewOptions(const TConfigOption& Options)
{
    TConfigOption o = Options;
    const double s = PanelViewScale(Options);
    if (s != 1.0) {
        // Module width and rail height are the two sizes converted, 18000 becoming 18; the spaces
        // are copied unchanged and so have to be in pixels already.
        o.SystemDataModuleWidth = static_cast<int>(std::lround(Options.SystemDataModuleWidth * s));
        o.SystemDataRailHeight = static_cast<int>(std::lround(Options.SystemDataRailHeight * s));
    }
    return o;
}

// Takes the options as they come, so settings in drawing units must pass through PanelViewOptions
// first. PictureHeight must be set, as must Text once a blank is met; PlaceHint may be empty.
TPanelViewLayout PanelViewLayout(TMyPanel& Panel, const TConfigOption& Options,
                                 const TPanelViewInputs& In)
{
    const TConfigOption& o = Options;
    const int g = In.SizeFactor;
    const int columns = std::max(1, Panel.FColumnsOfRows);
    const int perColumn = Panel.FNumberOfRows / columns;
    TPanelViewLayout v;
    // Every column has its own left and right space: 12 modules of 18 with spaces of 10 at factor
    // 2 take (216 + 20) * 2 = 472 pixels a column.
    int w = static_cast<int>(std::trunc((o.SystemDataModuleWidth * Panel.FModulesPossibleOnEachRow +
                                         2 * o.SystemDataWidthSpace) *
                                        g)) *
            columns;
    int h =
        (perColumn * (o.SystemDataRailHeight + o.SystemDataHeightSpace) + o.SystemDataHeightSpace) *
        g;
    // Without modules or rows the width or height above shrinks to its spaces, so both get a fixed
    // extra to keep the frame visible.
    if (Panel.FModulesPossibleOnEachRow < 1 || Panel.FNumberOfRows < 1) {
        w += o.SystemDataNoRailHeightWidth;
        h += o.SystemDataNoRailHeightWidth;
    }
    // Centred in the box when it fits, 800 and 300 giving 400 - 150 = 250; a frame as wide as the
    // box or wider starts at 10.
    const int left = In.BoxWidth > w ? In.BoxWidth / 2 - w / 2 : 10;
    v.Frame = {left, 12, left + w, 12 + h};
    v.CaptionTop = h + 25;
    v.ButtonTop = h + 82;

    const int railWidth =
        static_cast<int>(std::trunc(o.SystemDataModuleWidth * Panel.FModulesPossibleOnEachRow * g));
    const int pitch = (o.SystemDataRailHeight + o.SystemDataHeightSpace) * g;
    int c = 0;
    int y = v.Frame.Top + o.SystemDataHeightSpace * g;
    for (int i = 1; i <= Panel.FNumberOfRows; ++i) {
        int x = v.Frame.Left + o.SystemDataWidthSpace * g;
        if (c > 0)
            x += c * railWidth + 2 * o.SystemDataWidthSpace * g * c;
        // Rails are stored in row order even across columns, since Rails[r] is paired with
        // FModulePlaces[r] below.
        v.Rails.push_back({x, y, x + railWidth, y + o.SystemDataRailHeight * g});
        y += pitch;
        // More columns than rails would divide by zero: each rail is then its own column.
        if (perColumn <= 1 || i % perColumn == 0) {
            c += 1;
            y = v.Frame.Top + o.SystemDataHeightSpace * g;
        }
    }

    // Places are half modules, so a module width of 18 gives 9 pixels a place, and ModLength
    // counts these halves.
    const int place = o.SystemDataModuleWidth / 2;
    const int rows =
        std::min(static_cast<int>(v.Rails.size()), static_cast<int>(Panel.FModulePlaces.size()));
    for (int r = 0; r < rows; ++r) {
        auto& places = Panel.FModulePlaces[r];
        for (int p = 0; p < static_cast<int>(places.size()); ++p) {
            TModulePlaces& mp = places[p];
            if (!mp.Used)
                continue;
            // Set before the status test, so a used place that gets no picture of its own counts
            // too.
            v.AnyUsed = true;
            if (mp.Status != TModulePlacesStatus::MPS_Left &&
                mp.Status != TModulePlacesStatus::MPS_Both)
                continue;
            const std::optional<int> natural = In.PictureHeight(mp.PicShown);
            if (!natural) {
                // The modules laid out so far stay in the result; callers tell this case by
                // Failed.
                v.Failed = mp.PicShown;
                return v;
            }
            TPanelViewModule m;
            m.Row = r;
            m.Place = p;
            m.Name = QStringLiteral("ImgPanelDynamicName%1_%2").arg(r).arg(p);
            m.Picture = mp.PicShown;
            m.Handle = mp.FHandle;
            m.Hint = mp.FHandle < 0 ? BlankHint(mp.ModLength, In.Text)
                                    : (In.PlaceHint ? In.PlaceHint(mp.FHandle) : String());
            const TScreenRect& rail = v.Rails[static_cast<size_t>(r)];
            const int width = place * mp.ModLength * g;
            const int height = *natural * g;
            // The height difference is halved before scaling: a picture of 90 on a rail of 50 at
            // factor 2 starts 40 pixels above the rail, a lower picture starts below its top.
            const int x = rail.Left + place * p * g;
            // Centred on the rail at either size.
            const int top = rail.Top - g * ((*natural - o.SystemDataRailHeight) / 2);
            m.Rect = {x, top, x + width, top + height};
            mp.TopPoint = {x + width / 2, top - 1, 0};
            mp.BottomPoint = {x + width / 2, top + height - 1, 0};
            v.Modules.push_back(m);
        }
    }
    return v;
}

// ModLength is in half modules: 1 shows the half sign, 2 gives 1.5 cut to 1, 4 gives 2.5 cut to 2.
// Text 19 follows the short lengths and text 18 those from 4 up.
String BlankHint(int ModLength, const std::function<String(int)>& Text)
{
    const String count = ModLength == 1 ? QStringLiteral("\u00BD")
                                        : QString::number(static_cast<int>(ModLength / 2.0 + 0.5));
    return Text(22) + u' ' + count + u' ' + Text(ModLength < 4 ? 19 : 18);
}

std::array<String, 3> PanelCaptions(const TMyPanel& Panel, const std::function<String(int)>& Text)
{
    return {Text(5) + QStringLiteral(" : ") + Panel.FManufactor,
            Text(18) + Text(20) + QStringLiteral(" : ") + FloatToStr(Panel.FModulesPossibleInPanel),
            Text(7) + QStringLiteral(" : ") + Panel.FPanelDescription};
}

int FindModuleNode(const TModuleTree& Tree, int Handle)
{
    // Searching from the end makes the last of several equal handles win; index 0, the root, is
    // not tested.
    for (int i = Tree.Count() - 1; i >= 1; --i) {
        if (Tree.Item(i).FHandle == Handle)
            return i;
    }
    return -1;
}

std::vector<TPreviewLine> PanelConnectionLines(const TMyPanel& Panel, const TModuleTree& Tree,
                                               const TPanelViewLayout& Layout)
{
    // Only this layout's points: a place's points from an earlier layout may be stale.
    std::map<int, const TModulePlaces*> laidOut;
    for (const TPanelViewModule& m : Layout.Modules) {
        const TModulePlaces* mp = &Panel.FModulePlaces[m.Row][m.Place];
        // emplace keeps the first entry when a handle was laid out twice. The pointers lead into
        // Panel, whose places must not change meanwhile.
        laidOut.emplace(m.Handle, mp);
    }
    std::vector<TPreviewLine> lines;
    int previous = 0;
    for (const auto& row : Panel.FModulePlaces) {
        for (const TModulePlaces& mp : row) {
            // Neighbouring places of one module share its handle, so this draws one line for the
            // run instead of one per place.
            if (!mp.Used || mp.FHandle == previous)
                continue;
            previous = mp.FHandle;
            if (mp.FHandle < 0)
                continue;
            const int node = FindModuleNode(Tree, mp.FHandle);
            const int parent = node > 0 ? Tree.Parent(node) : -1;
            // Node 0 is the root, so a module directly under it has no parent module to connect
            // to.
            if (parent <= 0)
                continue;
            const auto child = laidOut.find(mp.FHandle);
            const auto up = laidOut.find(Tree.Item(parent).FHandle);
            if (child == laidOut.end() || up == laidOut.end())
                continue;
            // Runs from the top middle of the child to the bottom middle of the parent.
            lines.push_back({{child->second->TopPoint.X, child->second->TopPoint.Y},
                             {up->second->BottomPoint.X, up->second->BottomPoint.Y}});
        }
    }
    return lines;
}

} // namespace panel
