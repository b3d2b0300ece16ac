#pragma once

#include "model/DrawControl.h"
#include "model/DrawServices.h"
#include "model/TextFont.h"
#include "platform/graphics/Canvas.h"

#include <QString>

#include <memory>

namespace modeltest {

// The stroke font of the repository, loaded once for the process.
TTextFont& StrokeFont();

// A white back buffer with a drawing context that shows PageSize in the whole buffer.
struct TDrawFixture {
    TDrawFixture(int W, int H, TLongPoint PageSize);
    TBitmap Bitmap;
    std::unique_ptr<TDrawControl> DC;
    TCanvas& Canvas() { return Bitmap.Canvas(); }
};

// Pixels that are not white.
int InkCount(const QImage& Image);
// Bounding box of the ink; Right and Bottom inclusive. Empty rectangle when there is none.
TRect InkBox(const QImage& Image);

// Restores the drawing settings after a test changed them.
struct TSettingsKeeper {
    TSettingsKeeper() : Saved(DrawSettings()) {}
    ~TSettingsKeeper() { SetDrawSettings(Saved); }
    TDrawSettings Saved;
};

} // namespace modeltest
