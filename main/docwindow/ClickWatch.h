#pragma once

// What the document window keeps from a left press to its click (DocWindow.h, FClickWatch).

#include "docwindow/DocWindow.h"
#include "foundation/Geometry.h"
#include "model/GdrText.h"
#include "model/MainObject.h"
#include "platform/graphics/Canvas.h"

#include <array>
#include <cstdint>

struct TDocWindow::TClickWatch {
    // The counters that every change of the drawing's objects moves on.
    static std::array<std::uint64_t, 4> DrawingRevisions()
    {
        return {GeometryRevision(), LayerContentRevision(), TextContentRevision(),
                ReferenceStateRevision()};
    }

    TTouchedPixels Touched;
    std::array<std::uint64_t, 4> Revisions = DrawingRevisions();
    const TDocPage* Page = nullptr;
    TLongRect Zoom{};
    int Draws = 0;
};
