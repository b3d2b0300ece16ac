#pragma once

// The pass over a written PDF as its program module answers it (platform/rtl/LazyModule.h): the
// code that needs libqpdf, loaded the first time a PDF gets its extras.

#include "platform/pdf/PdfExtras.h"

#include <vector>

inline constexpr const char* PdfPassModuleFile = "MrlPdf.so";
inline constexpr const char* PdfPassEntry = "MrlPdfPassRoutines";
inline constexpr int PdfPassVersion = 3;

struct TPdfPassRoutines {
    int Version;
    // WritePdfExtras; false with AError naming the input and the cause.
    bool (*WriteExtras)(const String& AInput, const String& AOutput, const TPdfExtras& AExtras,
                        TPdfPackedStreams* APacked, String& AError) noexcept;
    // The same over several inputs, the pages of each after those of the inputs before it
    // (with ALeadIns without the first page of every input after the first); APacked holds the
    // packed streams of each input (or fewer entries, or null ones).
    bool (*WriteJoined)(const std::vector<String>& AInputs, const String& AOutput,
                        const TPdfExtras& AExtras, const std::vector<TPdfPackedStreams*>& APacked,
                        bool ALeadIns, String& AError) noexcept;
};
