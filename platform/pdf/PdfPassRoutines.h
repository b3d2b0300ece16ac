#pragma once

// The pass over a written PDF as its program module answers it (platform/rtl/LazyModule.h): the
// code that needs libqpdf, loaded the first time a PDF gets its extras.

#include "platform/pdf/PdfExtras.h"

inline constexpr const char* PdfPassModuleFile = "MrlPdf.so";
inline constexpr const char* PdfPassEntry = "MrlPdfPassRoutines";
inline constexpr int PdfPassVersion = 1;

struct TPdfPassRoutines {
    int Version;
    // WritePdfExtras; false with AError naming the input and the cause.
    bool (*WriteExtras)(const String& AInput, const String& AOutput, const TPdfExtras& AExtras,
                        TPdfPackedStreams* APacked, String& AError) noexcept;
};
