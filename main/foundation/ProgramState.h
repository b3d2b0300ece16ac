#pragma once

// Process-wide program values set once at start-up by the identity code and read everywhere
// afterwards. Reads are safe from any thread.

// The program type (0..4) from the program identity settings; 0 until start-up sets it.
int ProgramType();
void SetProgramType(int value);
