#pragma once

// Helpers the benchmark programs share (built into mrl_benchmain).

#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"

// Loads the stroke font from beside the program once.
void LoadBenchFont();

// The application the widget benchmarks need, on the offscreen platform unless one is set.
class QApplication& BenchApplication(const char* AName);

// A 4 x 6 mm library type with APins pins on its sides (named 1, 2, ...), a name and a type text.
class TGdrLibType;
class QString;
TGdrLibType* MakeBenchLibType(const QString& AName, int APins);

// A white 1920 x 1080 buffer showing a whole A3 page.
struct TPageBuffer {
    TBitmap Bitmap{1920, 1080};
    TDrawControl DC{nullptr, &Bitmap.Canvas()};
    TPageBuffer()
    {
        DC.SetBackColor(clWhite);
        DC.SetParms(TRect{0, 0, 1919, 1079}, TLongPoint{420000, 297000}, true, false);
    }
};
