/*
 * Sets the visibility of a drawing's symbols and frames from two lists of checked options,
 * functions and locations. ApplyOptionTags makes one TApplyRun, which reads the pages once,
 * applies TagVisibility to the symbols and then settles cables, branches and frames in that order.
 * Geometry and tags come from the pages read at the start, while visibility is asked of the
 * drawing each time, so a later pass sees what an earlier one set. The branch pass also compares
 * with wire states recorded before the first change.
 */
#include "plugins/projectoptions/core/OptionApply.h"

#include <QPolygon>

#include <algorithm>

#include <unordered_map>

namespace projectoptions {

namespace {

struct TPointHash {
    std::size_t operator()(const TOptionPoint& p) const noexcept
    {
        // Multiplying between the coordinates makes their order count: a plain xor would give (1,
        // 2, 0) and (2, 1, 0) the same hash.
        std::size_t h = std::hash<std::int64_t>()(p.X);
        h = h * 1000003u ^ std::hash<std::int64_t>()(p.Y);
        return h * 1000003u ^ std::hash<std::int64_t>()(p.Z);
    }
};

// A page read once for the whole Apply, with its lines indexed by point: the lines holding a
// point, in page order, so the first is the one a walk of the page's lines finds first.
struct TIndexedPage {
    TOptionPage Page;
    std::unordered_map<TOptionPoint, std::vector<int>, TPointHash> LinesAt;

    explicit TIndexedPage(TOptionPage page) : Page(std::move(page))
    {
        for (int i = 0; i < int(Page.Lines.size()); ++i) {
            for (const TOptionPoint& p : Page.Lines[i].Points) {
                std::vector<int>& at = LinesAt[p];
                // A closed outline can repeat its first point at the end. Line indexes arrive in
                // ascending order, so a look at the last entry is enough to list a line once per
                // point.
                if (at.empty() || at.back() != i)
                    at.push_back(i);
            }
        }
    }

    // Gives null when no line has a point at the connection. Only listed points count: a wire that
    // passes the spot without a point there is not found. The pointer leads into Page.Lines, so
    // the pages must not change while it is in use.
    const TOptionLine* FindLineAtConnection(const TOptionPoint& connection) const
    {
        const auto it = LinesAt.find(connection);
        return it == LinesAt.end() ? nullptr : &Page.Lines[it->second.front()];
    }
};

class TApplyRun {
public:
    TApplyRun(IOptionDrawing& drawing, const TOptionList& functions, const TOptionList& locations,
              const TApplyProgress& progress)
        : D(drawing), Functions(functions), Locations(locations), Progress(progress)
    {}

    void Run()
    {
        D.UpdateReference();
        const int pageCount = D.PageCount();
        Pages.reserve(pageCount);
        std::int64_t symbols = 0;
        for (int i = 0; i < pageCount; ++i) {
            Pages.emplace_back(D.Page(i));
            symbols += std::int64_t(Pages.back().Page.Symbols.size());
        }
        // Progress counts option comparisons, not symbols: with 3 functions, 2 locations and 10
        // symbols the total is 50 and each symbol adds 5. With both lists empty it reports 0 of 0.
        const std::int64_t perSymbol =
            std::int64_t(Functions.Items.size() + Locations.Items.size());
        Total = perSymbol * symbols;
        // Must come before the first SetVisibleByTagData: recorded later, the wire states would
        // already be the new ones and UpdateBranchVisibility would find no change.
        RecordBranches();
        for (const TIndexedPage& page : Pages) {
            for (const TOptionSymbol& symbol : page.Page.Symbols) {
                // No value means that no option matches; the symbol then keeps its visibility.
                if (const std::optional<bool> visible =
                        TagVisibility(symbol.Function, symbol.Location, Functions, Locations))
                    D.SetVisibleByTagData(symbol.Handle, *visible);
                Done += perSymbol;
                if (Progress)
                    Progress(Done, Total);
            }
        }
        // Cables and branches follow their wires, so both passes run after the tags and can
        // override what a tag set for such a symbol. Frames come last: their lines are indexed
        // like wires, and the two passes before read them as they were until then.
        UpdateCableVisibility();
        UpdateBranchVisibility();
        UpdateReferenceFrames();
        Branches.clear();
    }

private:
    void RecordBranches()
    {
        Branches.clear();
        for (const TIndexedPage& page : Pages) {
            for (const TOptionSymbol& symbol : page.Page.Symbols) {
                if (symbol.SymbolType != SymbolTypeBranch)
                    continue;
                TBranchRecord record;
                record.BranchHandle = symbol.Handle;
                for (const TOptionPoint& c : symbol.Connections) {
                    const TOptionLine* line = page.FindLineAtConnection(c);
                    if (!line) {
                        // One connection without a line empties the whole record. Its size then
                        // differs from the symbol's connection count, which makes
                        // UpdateBranchVisibility leave the branch alone outside frames.
                        record.BranchLines.clear();
                        break;
                    }
                    record.BranchLines.push_back({line->Handle, D.LineVisible(line->Handle)});
                }
                Branches.push_back(std::move(record));
            }
        }
    }

    void UpdateCableVisibility()
    {
        for (const TIndexedPage& page : Pages) {
            for (const TOptionSymbol& symbol : page.Page.Symbols) {
                if (symbol.SymbolType != SymbolTypeCable)
                    continue;
                // A cable is shown when at least one line at one of its connections is visible.
                // All lines at the point are tried here, not just the first as for branches. A
                // cable without connections or lines is hidden.
                bool found = false;
                for (const TOptionPoint& c : symbol.Connections) {
                    const auto it = page.LinesAt.find(c);
                    if (it == page.LinesAt.end())
                        continue;
                    for (int line : it->second) {
                        if (D.LineVisible(page.Page.Lines[line].Handle)) {
                            found = true;
                            break;
                        }
                    }
                    if (found)
                        break;
                }
                if (D.SymbolVisible(symbol.Handle) != found)
                    D.SetSymbolVisible(symbol.Handle, found);
            }
        }
    }

    void UpdateBranchVisibility()
    {
        std::unordered_map<THandle, const TOptionSymbol*> byHandle;
        std::unordered_map<THandle, const TIndexedPage*> pageOf;
        for (const TIndexedPage& page : Pages) {
            for (const TOptionSymbol& symbol : page.Page.Symbols) {
                // For a repeated handle the first symbol is kept, and its page with it, so the two
                // maps stay in step.
                if (symbol.SymbolType == SymbolTypeBranch &&
                    byHandle.emplace(symbol.Handle, &symbol).second)
                    pageOf.emplace(symbol.Handle, &page);
            }
        }
        // Inside a frame a branch follows its wires.
        for (const TIndexedPage& page : Pages) {
            for (const TOptionLine& frame : page.Page.Lines) {
                if (!frame.IsFrame)
                    continue;
                QPolygon outline;
                for (const TOptionPoint& p : frame.Points)
                    outline << QPoint(int(p.X), int(p.Y));
                for (const TOptionSymbol& symbol : page.Page.Symbols) {
                    if (symbol.SymbolType != SymbolTypeBranch || !Inside(outline, symbol.Position))
                        continue;
                    // One visible wire is enough inside a frame, while outside it takes two. A
                    // connection without a line counts with the branch's own current visibility; a
                    // branch without connections is hidden.
                    bool visible = false;
                    for (const TOptionPoint& c : symbol.Connections) {
                        const TOptionLine* line = page.FindLineAtConnection(c);
                        visible =
                            line ? D.LineVisible(line->Handle) : D.SymbolVisible(symbol.Handle);
                        if (visible)
                            break;
                    }
                    D.SetSymbolVisible(symbol.Handle, visible);
                    for (TBranchRecord& record : Branches) {
                        if (record.BranchHandle == symbol.Handle) {
                            // Keeps the loop below from judging this branch again by the stricter
                            // rule for branches outside frames.
                            record.BranchProcessed = true;
                            break;
                        }
                    }
                }
            }
        }
        // Elsewhere only a branch whose wires changed is touched.
        for (const TBranchRecord& record : Branches) {
            if (record.BranchProcessed)
                continue;
            const auto it = byHandle.find(record.BranchHandle);
            if (it == byHandle.end())
                continue;
            const TOptionSymbol& symbol = *it->second;
            const TIndexedPage& page = *pageOf.at(record.BranchHandle);
            if (symbol.Connections.size() != record.BranchLines.size())
                continue;
            bool changed = false;
            // Index k pairs a connection with its recorded line, as RecordBranches stored them in
            // connection order.
            for (std::size_t k = 0; k < symbol.Connections.size(); ++k) {
                const TOptionLine* line = page.FindLineAtConnection(symbol.Connections[k]);
                if (!line)
                    break;
                if (D.LineVisible(line->Handle) != record.BranchLines[k].LineVisible) {
                    changed = true;
                    break;
                }
            }
            if (!changed)
                continue;
            int visibleWires = 0;
            for (const TOptionPoint& c : symbol.Connections) {
                const TOptionLine* line = page.FindLineAtConnection(c);
                if (line && D.LineVisible(line->Handle))
                    ++visibleWires;
            }
            // A branch joins wires, so it needs at least two visible ones. If one of three wires
            // was hidden, 2 remain and it stays; if two were hidden, 1 remains and it goes.
            D.SetSymbolVisible(symbol.Handle, visibleWires > 1);
        }
    }

    void UpdateReferenceFrames()
    {
        for (const TIndexedPage& page : Pages) {
            for (const TOptionLine& frame : page.Page.Lines) {
                if (!frame.IsFrame)
                    continue;
                if (const std::optional<bool> visible =
                        TagVisibility(frame.Function, frame.Location, Functions, Locations))
                    D.SetLineVisible(frame.Handle, *visible);
            }
        }
    }

    // The winding rule of a filled polygon; a point on the outline counts as inside.
    static bool Inside(const QPolygon& outline, const TOptionPoint& p)
    {
        const QPoint at(int(p.X), int(p.Y));
        if (outline.containsPoint(at, Qt::WindingFill))
            return true;
        const int n = int(outline.size());
        for (int i = 0; i < n; ++i) {
            const QPoint a = outline[i];
            const QPoint b = outline[(i + 1) % n];
            // A zero cross product puts the point on the edge's straight line, and the range
            // checks keep it between the ends. For the edge (0,0) to (100,0), both (50,0) and
            // (150,0) give 0, but only the first is on the outline.
            const qint64 cross =
                qint64(b.x() - a.x()) * (at.y() - a.y()) - qint64(b.y() - a.y()) * (at.x() - a.x());
            if (cross == 0 && at.x() >= std::min(a.x(), b.x()) &&
                at.x() <= std::max(a.x(), b.x()) && at.y() >= std::min(a.y(), b.y()) &&
                at.y() <= std::max(a.y(), b.y()))
                return true;
        }
        return false;
    }

    // The drawing, lists and progress callback are held by reference and must outlive the run.
    IOptionDrawing& D;
    const TOptionList& Functions;
    const TOptionList& Locations;
    const TApplyProgress& Progress;
    std::vector<TIndexedPage> Pages;
    std::vector<TBranchRecord> Branches;
    std::int64_t Done = 0;
    std::int64_t Total = 0;
};

} // namespace

// The result is empty when nothing matches, so callers can tell "hide" from "leave as it is". With
// a checked function and an unchecked location the result is false; with an unknown function the
// location decides alone.
std::optional<bool> TagVisibility(const String& function, const String& location,
                                  const TOptionList& functions, const TOptionList& locations)
{
    std::optional<bool> visible;
    // A designation the name text lacks matches no option.
    if (!function.isEmpty()) {
        for (const TOptionItem& item : functions.Items) {
            // The loop does not stop at a match, so of several items with the same designation the
            // last one decides.
            if (item.Designation == function)
                visible = item.Checked;
        }
    }
    if (!location.isEmpty()) {
        const TOptionItem* first = function.isEmpty() ? nullptr : functions.First(function);
        // An unchecked function blocks the location: a checked location can't show again what its
        // function hides. An empty or unlisted function blocks nothing.
        if (!first || first->Checked) {
            for (const TOptionItem& item : locations.Items) {
                if (item.Designation == location)
                    visible = item.Checked;
            }
        }
    }
    return visible;
}

void ApplyOptionTags(IOptionDrawing& drawing, const TOptionList& functions,
                     const TOptionList& locations, const TApplyProgress& progress)
{
    TApplyRun(drawing, functions, locations, progress).Run();
}

} // namespace projectoptions
