#pragma once
// Indexes the clean-up passes use in place of scanning every line for every line.

#include "plugins/singleline/core/SLDModel.h"

#include <unordered_map>
#include <vector>

namespace sld {

inline quint64 PointKey(int x, int y)
{
    return (quint64(quint32(x)) << 32) | quint32(y);
}

struct TPoint3DHash {
    size_t operator()(const TKvnPoint3D& p) const
    {
        return std::hash<quint64>()(PointKey(p.X, p.Y)) ^
               (size_t(quint32(p.Z)) * 0x9e3779b97f4a7c15ULL);
    }
};
struct TPoint3DEqual {
    bool operator()(const TKvnPoint3D& p, const TKvnPoint3D& q) const
    {
        return p.X == q.X && p.Y == q.Y && p.Z == q.Z;
    }
};

// How many horizontal and vertical line ends lie at each point.
class TLineEnds {
public:
    explicit TLineEnds(const std::vector<TDiagramLines>& lines)
    {
        for (const TDiagramLines& l : lines)
            Add(l);
    }
    void Add(const TDiagramLines& l) { Change(l, 1); }
    void Remove(const TDiagramLines& l) { Change(l, -1); }
    bool IsHorizontalEnd(const TKvnPoint3D& p) const { return Get(p).Horizontal > 0; }
    bool IsVerticalEnd(const TKvnPoint3D& p) const { return Get(p).Vertical > 0; }

    // Removes the lines the test picks, in order, each test seeing the earlier removals.
    template <class Test> void RemoveWhere(std::vector<TDiagramLines>& lines, Test test)
    {
        size_t out = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (test(lines[i])) {
                Remove(lines[i]);
                continue;
            }
            if (out != i)
                lines[out] = lines[i];
            ++out;
        }
        lines.resize(out);
    }

private:
    struct TCounts {
        int Horizontal = 0, Vertical = 0;
    };
    TCounts Get(const TKvnPoint3D& p) const
    {
        auto hit = FEnds.find(p);
        return hit == FEnds.end() ? TCounts() : hit->second;
    }
    void Change(const TDiagramLines& l, int by)
    {
        for (const TKvnPoint3D* p : {&l.LinePoint1, &l.LinePoint2}) {
            TCounts& c = FEnds[*p];
            if (l.LineWidth > 0)
                c.Horizontal += by;
            if (l.LineHeight > 0)
                c.Vertical += by;
        }
    }
    std::unordered_map<TKvnPoint3D, TCounts, TPoint3DHash, TPoint3DEqual> FEnds;
};

} // namespace sld
