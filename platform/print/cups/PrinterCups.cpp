#include "platform/print/CupsRoutines.h"

#include <cups/cups.h>

namespace {

void ResetServer() noexcept
{
    cupsSetServer(nullptr);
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
            for (int i = 0; i < Count && i < MaxPrinterBins; ++i) {
                const char* Keyword = ippGetString(A, i, nullptr);
                if (!Keyword)
                    continue;
                const char* Local = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, Dest, Info,
                                                          CUPS_MEDIA_SOURCE, Keyword);
                ABins.Ids.push_back(std::uint16_t(ABins.Ids.size() + 1));
                ABins.Keywords << QString::fromUtf8(Keyword);
                ABins.Names << QString::fromUtf8(Local ? Local : Keyword).left(24);
            }
        }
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
