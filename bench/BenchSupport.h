#pragma once

// Helpers the benchmark programs share (built into mrl_benchmain).

// Loads the stroke font from beside the program once.
void LoadBenchFont();
