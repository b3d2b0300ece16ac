#pragma once

// The deflating the PDF pass and the stream packer share.

#include <cstddef>
#include <string>

// What the writer does when it recompresses: the plain data through deflate at
// PdfCompressionLevel with zlib's defaults, hence the same bytes.
bool PdfDeflate(const unsigned char* AData, std::size_t ASize, std::string& AOut);
// Threads the deflating runs on: the cores, at most 8.
std::size_t PdfDeflateThreads();
