// Apply's rules over a drawing held in memory: symbols and frames by their designations, cables
// and branch symbols by the wires around them. The drawing answers as the host does: showing a
// symbol by its tags shows or hides the wires that end on its connection points.

#include "plugins/projectoptions/core/OptionApply.h"

#include <gtest/gtest.h>

#include <map>

using namespace projectoptions;

namespace {

class TMemoryDrawing : public IOptionDrawing {
public:
    std::vector<TOptionPage> Pages;
    std::map<THandle, bool> Visible;
    int ReferenceUpdates = 0;
    THandle Next = 1;

    THandle AddSymbol(int page, int type, const char* function, const char* location,
                      TOptionPoint at, std::vector<TOptionPoint> connections = {})
    {
        Grow(page);
        TOptionSymbol s{Next++,
                        type,
                        QString::fromUtf8(function),
                        QString::fromUtf8(location),
                        at,
                        std::move(connections)};
        Pages[page].Symbols.push_back(s);
        Visible[s.Handle] = true;
        return s.Handle;
    }
    THandle AddLine(int page, std::vector<TOptionPoint> points, bool frame = false,
                    const char* function = "", const char* location = "")
    {
        Grow(page);
        TOptionLine l{Next++, std::move(points), frame, QString::fromUtf8(function),
                      QString::fromUtf8(location)};
        Pages[page].Lines.push_back(l);
        Visible[l.Handle] = true;
        return l.Handle;
    }

    int PageCount() override { return int(Pages.size()); }
    TOptionPage Page(int index) override { return Pages[index]; }
    bool SymbolVisible(THandle symbol) override { return Visible.at(symbol); }
    bool LineVisible(THandle line) override { return Visible.at(line); }
    void SetVisibleByTagData(THandle symbol, bool visible) override
    {
        Visible.at(symbol) = visible;
        for (const TOptionPage& page : Pages) {
            for (const TOptionSymbol& s : page.Symbols) {
                if (s.Handle != symbol)
                    continue;
                for (const TOptionLine& line : page.Lines) {
                    for (const TOptionPoint& c : s.Connections) {
                        if (!line.IsFrame && (line.Points.front() == c || line.Points.back() == c))
                            Visible.at(line.Handle) = visible;
                    }
                }
            }
        }
    }
    void SetSymbolVisible(THandle symbol, bool visible) override { Visible.at(symbol) = visible; }
    void SetLineVisible(THandle line, bool visible) override { Visible.at(line) = visible; }
    void UpdateReference() override { ++ReferenceUpdates; }

private:
    void Grow(int page)
    {
        if (int(Pages.size()) <= page)
            Pages.resize(page + 1);
    }
};

TOptionList Options(std::initializer_list<std::pair<const char*, bool>> items)
{
    TOptionList list;
    for (const auto& [designation, checked] : items)
        list.Add(QString::fromUtf8(designation), {}, checked);
    return list;
}

TOptionPoint P(int x, int y)
{
    return {x, y, 0};
}

} // namespace

TEST(ProjectOptionsApply, DesignationsDecideByFunctionThenLocation)
{
    const TOptionList functions =
        Options({{"=F1", false}, {"=F2", true}, {"=TWICE", true}, {"=TWICE", false}});
    const TOptionList locations = Options({{"+L1", true}, {"+L2", false}});
    const struct {
        const char* Function;
        const char* Location;
        std::optional<bool> Visible;
    } cases[] = {
        {"=F1", "+L1", false},    // an unchecked function is not shown again by its location
        {"=F2", "+L1", true},     // both checked
        {"=F2", "+L2", false},    // a checked function and an unchecked location
        {"=OTHER", "+L2", false}, // an unlisted function: the location decides
        {"=OTHER", "+L1", true},
        {"", "+L1", true}, // no function designation
        {"=OTHER", "+OTHER", std::nullopt},
        {"=TWICE", "", false},     // the last item of one caption wins the function pass
        {"=TWICE", "+L1", true},   // the first item of that caption decides the location test
        {"=f2", "", std::nullopt}, // captions compare exactly
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TagVisibility(QString::fromUtf8(c.Function), QString::fromUtf8(c.Location),
                                functions, locations),
                  c.Visible)
            << c.Function << " " << c.Location;
    }
}

TEST(ProjectOptionsApply, SymbolsCablesAndFramesFollowTheOptions)
{
    TMemoryDrawing d;
    const TOptionList functions = Options({{"=ON", true}, {"=OFF", false}});
    const TOptionList locations = Options({{"+IN", true}});
    // A lamp on =OFF hides with its wire; the cable on that wire only hides with it.
    const THandle hidden = d.AddSymbol(0, 0, "=OFF", "+IN", P(0, 0), {P(0, 100)});
    const THandle shown = d.AddSymbol(0, 0, "=ON", "", P(500, 0), {P(500, 100)});
    const THandle wireOff = d.AddLine(0, {P(0, 100), P(0, 1000)});
    const THandle wireOn = d.AddLine(0, {P(500, 100), P(500, 1000)});
    const THandle cableOff = d.AddSymbol(0, SymbolTypeCable, "", "", P(0, 1000), {P(0, 1000)});
    const THandle cableOn =
        d.AddSymbol(0, SymbolTypeCable, "", "", P(500, 900), {P(7, 7), P(500, 1000)});
    d.Visible[cableOn] = false;
    const THandle frameOff =
        d.AddLine(0, {P(-10, -10), P(10, -10), P(10, 10), P(-10, 10)}, true, "=OFF", "+IN");
    const THandle frameUntagged = d.AddLine(0, {P(-20, -20), P(20, -20), P(20, 20)}, true);
    d.Visible[frameUntagged] = false;

    std::int64_t lastDone = 0, lastTotal = 0;
    ApplyOptionTags(d, functions, locations, [&](std::int64_t done, std::int64_t total) {
        lastDone = done;
        lastTotal = total;
    });
    EXPECT_EQ(d.ReferenceUpdates, 1);
    EXPECT_FALSE(d.Visible[hidden]);
    EXPECT_FALSE(d.Visible[wireOff]);
    EXPECT_TRUE(d.Visible[shown]);
    EXPECT_TRUE(d.Visible[wireOn]);
    EXPECT_FALSE(d.Visible[cableOff]);
    EXPECT_TRUE(d.Visible[cableOn]); // one visible wire end is enough
    EXPECT_FALSE(d.Visible[frameOff]);
    EXPECT_FALSE(d.Visible[frameUntagged]); // no designation: untouched
    EXPECT_EQ(lastTotal, 3 * 4);            // options x symbols
    EXPECT_EQ(lastDone, lastTotal);
}

TEST(ProjectOptionsApply, BranchesFollowTheirWiresInsideFramesAndWhenTheyChanged)
{
    TMemoryDrawing d;
    const TOptionList functions = Options({{"=OFF", false}});
    const TOptionList locations;
    // Outside frames: a branch joining a wire that is hidden now and one that stays shows only
    // with two visible wires left.
    const THandle off = d.AddSymbol(0, 0, "=OFF", "", P(0, 0), {P(0, 100)});
    d.AddLine(0, {P(0, 100), P(1000, 100)});
    d.AddLine(0, {P(1000, 100), P(1000, 500)});
    d.AddLine(0, {P(1000, 100), P(2000, 100)});
    const THandle changed = d.AddSymbol(0, SymbolTypeBranch, "", "", P(1000, 100),
                                        {P(1000, 100), P(1000, 100), P(1000, 100)});
    // Its first wire in page order is the hidden one at every point: no visible wires counted.
    // A branch whose wires did not change keeps what it was, even hidden.
    d.AddLine(0, {P(5000, 0), P(5000, 100)});
    d.AddLine(0, {P(5000, 100), P(6000, 100)});
    const THandle unchanged =
        d.AddSymbol(0, SymbolTypeBranch, "", "", P(5000, 100), {P(5000, 100), P(5000, 100)});
    d.Visible[unchanged] = false;
    // Inside a frame (on its edge too) a branch follows its wires whether they changed or not.
    d.AddLine(1, {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)}, true);
    const THandle wire = d.AddLine(1, {P(500, 1000), P(500, 2000)});
    const THandle onEdge = d.AddSymbol(1, SymbolTypeBranch, "", "", P(500, 1000), {P(500, 1000)});
    d.Visible[onEdge] = false;
    const THandle inside = d.AddSymbol(1, SymbolTypeBranch, "", "", P(500, 500), {P(9, 9)});
    d.Visible[inside] = true; // no wire at its point: it keeps its own visibility

    ApplyOptionTags(d, functions, locations);
    EXPECT_FALSE(d.Visible[off]);
    EXPECT_FALSE(d.Visible[changed]);
    EXPECT_FALSE(d.Visible[unchanged]);
    EXPECT_TRUE(d.Visible[wire]);
    EXPECT_TRUE(d.Visible[onEdge]);
    EXPECT_TRUE(d.Visible[inside]);
}
