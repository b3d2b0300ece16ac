/*
 * Switches the date and time fields of the calling thread's format settings to the file time-stamp
 * form and back. The earlier fields go onto a per-thread stack, so calls may nest, but each switch
 * needs its restore on the same thread.
 */
#include "foundation/Records.h"

#include "platform/rtl/SysUtils.h"

#include <vector>

namespace {

// The date and time part of the format settings.
struct TDateTimeFormat {
    QChar DateSeparator;
    QChar TimeSeparator;
    String ShortDateFormat;
    String LongDateFormat;
    String ShortTimeFormat;
    String LongTimeFormat;
};

thread_local std::vector<TDateTimeFormat> tSavedFormats;

} // namespace

void SetFileDateTimeFormat(bool AFourDigitYear)
{
    TFormatSettings& settings = FormatSettings();
    // Pushed before anything is changed. After a switch with true and then one with false, the
    // first restore brings back the four-digit year and the second the initial settings.
    tSavedFormats.push_back({settings.DateSeparator, settings.TimeSeparator,
                             settings.ShortDateFormat, settings.LongDateFormat,
                             settings.ShortTimeFormat, settings.LongTimeFormat});
    const String date = AFourDigitYear ? QStringLiteral("dd-mm-yyyy") : QStringLiteral("dd-mm-yy");
    const String time = QStringLiteral("hh:nn:ss");
    settings.DateSeparator = u'-';
    settings.TimeSeparator = u':';
    settings.ShortDateFormat = date;
    settings.LongDateFormat = date;
    settings.ShortTimeFormat = time;
    settings.LongTimeFormat = time;
}

void RestoreDateTimeFormat()
{
    if (tSavedFormats.empty())
        return;
    // A copy and not a reference, because pop_back destroys the element.
    const TDateTimeFormat saved = tSavedFormats.back();
    tSavedFormats.pop_back();
    TFormatSettings& settings = FormatSettings();
    settings.DateSeparator = saved.DateSeparator;
    settings.TimeSeparator = saved.TimeSeparator;
    settings.ShortDateFormat = saved.ShortDateFormat;
    settings.LongDateFormat = saved.LongDateFormat;
    settings.ShortTimeFormat = saved.ShortTimeFormat;
    settings.LongTimeFormat = saved.LongTimeFormat;
}
