#pragma once
// What Apply does to the drawing: symbols and reference frames follow the options their
// designations name, then cables and branch symbols follow the wires around them. The drawing is
// the host's, seen through IOptionDrawing; visibilities are read live because showing a symbol
// by its tags also shows or hides its wires.

#include "plugins/projectoptions/core/OptionLists.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace projectoptions {

using THandle = std::uint32_t;

// 1/1000 mm; two positions coincide only when all three coordinates are equal.
struct TOptionPoint {
    std::int64_t X = 0, Y = 0, Z = 0;
    bool operator==(const TOptionPoint&) const = default;
};

inline constexpr int SymbolTypeCable = 17;
inline constexpr int SymbolTypeBranch = 32;

struct TOptionSymbol {
    THandle Handle = 0;
    int SymbolType = 0;
    // The designations of its name text; empty when it has none of that aspect.
    String Function;
    String Location;
    TOptionPoint Position;
    std::vector<TOptionPoint> Connections;
};

struct TOptionLine {
    THandle Handle = 0;
    std::vector<TOptionPoint> Points;
    bool IsFrame = false;
    // A frame's name-text designations.
    String Function;
    String Location;
};

// A page's objects as Apply reads them; positions and points do not change during Apply.
struct TOptionPage {
    std::vector<TOptionSymbol> Symbols;
    std::vector<TOptionLine> Lines;
};

class IOptionDrawing {
public:
    virtual ~IOptionDrawing() = default;
    virtual int PageCount() = 0;
    virtual TOptionPage Page(int index) = 0;
    virtual bool SymbolVisible(THandle symbol) = 0;
    virtual bool LineVisible(THandle line) = 0;
    // By the symbol's tags: the host also shows or hides the wires attached to it.
    virtual void SetVisibleByTagData(THandle symbol, bool visible) = 0;
    virtual void SetSymbolVisible(THandle symbol, bool visible) = 0;
    virtual void SetLineVisible(THandle line, bool visible) = 0;
    // The host brings its cross-references up to date.
    virtual void UpdateReference() = 0;
};

struct TBranchLines {
    THandle LineHandle = 0;
    bool LineVisible = false;
};

struct TBranchRecord {
    THandle BranchHandle = 0;
    bool BranchProcessed = false;
    // One per connection point; empty when one of them has no line.
    std::vector<TBranchLines> BranchLines;
};

// The visibility the two option lists give to designations: nullopt when no option names them.
// The function pass sets it at every item of that caption (the last wins); a location item
// sets it only when the function designation is unlisted or its first item is checked.
std::optional<bool> TagVisibility(const String& function, const String& location,
                                  const TOptionList& functions, const TOptionList& locations);

// The progress of the two passes: steps advanced (options per symbol) of the total.
using TApplyProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// Steps 3 to 10 of Apply: reference update, the two symbol passes, cables, branches, frames.
void ApplyOptionTags(IOptionDrawing& drawing, const TOptionList& functions,
                     const TOptionList& locations, const TApplyProgress& progress = {});

} // namespace projectoptions
