// Fuzzing of the header reader of project and symbol files: the bytes of an input are read as a
// file (plain in any encoding, or a zip archive whose comment holds the header lines) with every
// load flag on, then with the header alone, and the header line is split into tokens and fields.
// The first byte chooses the wanted title language (its low bits) and whether zip containers are
// recognised (bit 7).

#include "files/FileUtils.h"
#include "files/KvnFiles.h"
#include "files/ProjectData.h"
#include "platform/rtl/Streams.h"
#include "startup/RegisterAll.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int Languages[] = {0, 1030, 1031, 1033, 1036, 1044, 1053, 2057};

void ReadAll(TMemoryStream& AStream, int ALanguage, bool AZip)
{
    TProjectData data;
    data.SetCanBeZiped(AZip);
    data.SetLanguageCode(ALanguage);
    data.SetLoadHeader(true);
    data.SetLoadAppdata(true);
    data.SetLoadName(true);
    data.SetCountConns(true);
    AStream.SetPosition(AStream.Size() / 2);
    const Int64 position = AStream.Position();
    data.LoadFromStream(&AStream);
    if (!data.ZipFile() && AStream.Position() != position)
        std::abort();
    (void)data.Title();
    (void)data.FileVersion();
    (void)data.ProgramType();
    (void)data.SymbolType1();
    (void)data.SymbolType2();
    if (data.Titles().Count() > 0 && data.Type() == ft_Unknown)
        std::abort();
    for (int i = 0; i < data.Header().Count(); ++i) {
        String line = data.Header().Strings(i);
        TDecodeCountArray fields;
        SplitDataLine(fields, String(), QLatin1Char(' '), line, QLatin1Char(' '));
        if (fields.Count > MaxDataLineFields)
            std::abort();
    }

    TProjectData header;
    header.SetCanBeZiped(AZip);
    header.SetLoadHeader(true);
    header.SetLoadTitle(false);
    header.SetMaxComment(0);
    header.SetMaxData(0);
    header.LoadFromStream(&AStream);
    // The header alone is the same header.
    if (header.Type() != data.Type() || header.Header().Count() != data.Header().Count())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterAll();
    SetMaxUnpackedSize(64 << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    if (ASize < 1)
        return 0;
    TMemoryStream stream;
    stream.Write(AData + 1, static_cast<int>(ASize - 1));
    ReadAll(stream, Languages[AData[0] & 7], (AData[0] & 0x80) == 0);
    return 0;
}
