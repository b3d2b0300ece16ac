#pragma once

// What the document window's back buffer shows after a paint (DocWindow.h, FKept), so that a
// scroll by whole pixels can move the picture and draw only what comes into view.

#include "docwindow/ClickWatch.h"
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"

#include <QRegion>

#include <array>
#include <cstdint>
#include <optional>

struct TDocWindow::TKeptPicture {
    // One axis of the plain conversion, scaled and unscaled: a point's pixel is
    // RoundHalfEven((X - Lo) / Div) from the window's edge.
    struct TAxis {
        double Lo = 0, Div = 1, LoNoScale = 0, DivNoScale = 1;
        bool operator==(const TAxis&) const = default;
    };
    static TAxis XOf(const TDrawControl& ADCt)
    {
        return {double(ADCt.ZoomLoX()), ADCt.DivX(), double(ADCt.ZoomLoXNoScale()),
                ADCt.DivXNoScale()};
    }
    static TAxis YOf(const TDrawControl& ADCt)
    {
        return {double(ADCt.ZoomLoY()), ADCt.DivY(), double(ADCt.ZoomLoYNoScale()),
                ADCt.DivYNoScale()};
    }
    // How many pixels every point moved from AOld to ANew along the axis (towards smaller
    // pixels for a positive count), when all of them moved by the same whole count: the same
    // divisions, each a whole number of at least 2, the starts moved by the same multiple of
    // them, and an even count where a division is even (a point then may fall on a half, which
    // rounds to even: an odd move does not keep it). Empty otherwise.
    static std::optional<Int64> WholePixels(const TAxis& AOld, const TAxis& ANew);

    // What the buffer's canvas drew since the paint, the cursor layer apart; the canvas
    // watched (a resize makes a new one).
    TTouchedPixels Touched;
    const TCanvas* Canvas = nullptr;
    // The pixels of the page rulers along the window's edges, which stay where they are.
    TTouchedPixels Rulers;
    std::array<std::uint64_t, 4> Revisions{};
    const TDocPage* Page = nullptr;
    TRect Window{};
    TAxis X, Y;
    TLaysModesArray Layers{};
    // A brush of lines filled somewhere: its pattern keeps to the buffer's pixels.
    bool Patterns = false;
};
