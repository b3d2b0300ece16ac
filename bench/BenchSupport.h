#pragma once

// Helpers the benchmark programs share (built into mrl_benchmain).

#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"

#include <QString>

#include <functional>

// Loads the stroke font from beside the program once.
void LoadBenchFont();

// The benchmark program's own folder, with a trailing slash: the data files lie beside it.
QString BenchProgramDir();

// Once per program: the program folder is the benchmark's own (language texts, paper sizes) and
// the settings live in a private home folder, so a run neither reads nor changes the user's.
void BenchBesideTheProgram();

// The application the widget benchmarks need, on the offscreen platform unless one is set. It
// lives until main ends, after every fixture.
class QApplication& BenchApplication(const char* AName);

// Starts a session bus of the benchmark's own in ADaemon and points DBUS_SESSION_BUS_ADDRESS at
// it; false with AError set when no daemon answers.
bool StartBenchBus(class QProcess& ADaemon, QString& AError);

// Runs AFree when the benchmarks are done, before the application goes: windows, connections
// and whatever else needs the application are freed there, latest registered first.
void AtBenchEnd(std::function<void()> AFree);

// One T for the whole program, made on first use and freed at the end of the benchmarks.
template <class T> T& BenchFixture()
{
    static T* Fixture = [] {
        auto* F = new T();
        AtBenchEnd([F] { delete F; });
        return F;
    }();
    return *Fixture;
}

// A 4 x 6 mm library type with APins pins on its sides (named 1, 2, ...), a name and a type text.
class TGdrLibType;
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
