/*
 * Offers CUPS access through a table of function pointers: the one exported function hands out the
 * table, whose entries reset the server choice and read a queue's paper sources into the caller's
 * bin lists.
 */
#include "platform/print/CupsRoutines.h"

#include <cups/cups.h>

namespace {

void ResetServer() noexcept
{
    cupsSetServer(nullptr);
}

// Ids, Keywords and Names grow together, so one index serves all three; ids count from 1. ASent
// differs from AKeyword only for the automatic source, where it is empty.
void AddBin(cups_dest_t* ADest, cups_dinfo_t* AInfo, const char* AKeyword, const char* ASent,
            TPrinterBins& ABins)
{
    const char* Local =
        cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, ADest, AInfo, CUPS_MEDIA_SOURCE, AKeyword);
    ABins.Ids.push_back(std::uint16_t(ABins.Ids.size() + 1));
    ABins.Keywords << QString::fromUtf8(ASent);
    ABins.Names << QString::fromUtf8(Local ? Local : AKeyword).left(24);
}

void ReadBins(const QByteArray& AName, TPrinterBins& ABins) noexcept
{
    cups_dest_t* Dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, AName.constData(), nullptr);
    if (!Dest)
        return;
    if (cups_dinfo_t* Info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, Dest)) {
        if (ipp_attribute_t* A =
                cupsFindDestSupported(CUPS_HTTP_DEFAULT, Dest, Info, CUPS_MEDIA_SOURCE)) {
            const int Count = ippGetCount(A);
            for (int i = 0; i < Count && i < MaxPrinterBins; ++i)
                if (const char* Keyword = ippGetString(A, i, nullptr))
                    AddBin(Dest, Info, Keyword, Keyword, ABins);
        }
        // A queue that names no source still feeds its paper from one: the printer's own
        // choice, which the job asks for by naming none.
        if (ABins.Ids.empty())
            AddBin(Dest, Info, CUPS_MEDIA_SOURCE_AUTO, "", ABins);
        // AddBin has copied the texts into QStrings, so their owner can be freed here.
        cupsFreeDestInfo(Info);
    }
    cupsFreeDests(1, Dest);
}

const TCupsRoutines Routines{CupsVersion, &ResetServer, &ReadBins};

} // namespace

extern "C" __attribute__((visibility("default"))) const void* MrlCupsRoutines()
{
    return &Routines;
}
