#pragma once

// Helpers the benchmark programs share (built into mrl_benchmain).

// Loads the stroke font from beside the program once.
void LoadBenchFont();

// The application the widget benchmarks need, on the offscreen platform unless one is set.
class QApplication& BenchApplication(const char* AName);
