#pragma once

// The deflating the PDF pass and the stream packer share.

#include <cstddef>
#include <string>

// The plain data as a zlib stream (the form of the flate filter), deflated by libdeflate at
// PdfCompressionLevel: the same bytes whichever thread deflates them, pass or packer.
bool PdfDeflate(const unsigned char* AData, std::size_t ASize, std::string& AOut);
// Threads the deflating runs on: the cores, at most 8.
std::size_t PdfDeflateThreads();
