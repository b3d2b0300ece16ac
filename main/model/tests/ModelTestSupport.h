#pragma once

#include "model/DrawControl.h"
#include "model/DrawServices.h"
#include "model/TextFont.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/graphics/Canvas.h"
#include "tests/testmain/TestSupport.h"

#include <QString>

#include <functional>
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

// Draws ADraw on the fixture, then on fresh white images of its size in 1, 2, 3 and 8 bands, one
// after another, each band on a copy of the context as it stood before and with a renderer of
// the stroke font of its own; every band's picture must equal the fixture's, pixel for pixel.
// ADraw draws on the canvas of the context it is given.
void DrawAndExpectSameInBands(TDrawFixture& AFix, const std::function<void(TDrawControl&)>& ADraw);

// Compares the picture pixel for pixel (a channel may differ by two) with the PNG file Name in
// AFolder (relative to the repository); MRL_UPDATE_GOLDEN=1 writes it anew and says so; a missing
// file fails.
void ExpectGolden(const QImage& Image, const QString& Name,
                  const QString& AFolder = QStringLiteral("main/model/tests/golden"));

// Pixels that are not white.
int InkCount(const QImage& Image);
// Bounding box of the ink; Right and Bottom inclusive. Empty rectangle when there is none.
TRect InkBox(const QImage& Image);

} // namespace modeltest
