#pragma once

// Helpers the benchmark programs share (built into mrl_benchmain).

// Loads the stroke font from beside the program once.
void LoadBenchFont();

// The application the widget benchmarks need, on the offscreen platform unless one is set.
class QApplication& BenchApplication(const char* AName);

// A 4 x 6 mm library type with APins pins on its sides (named 1, 2, ...), a name and a type text.
class TGdrLibType;
class QString;
TGdrLibType* MakeBenchLibType(const QString& AName, int APins);
