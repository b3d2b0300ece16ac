/*
 * Keeps a per-thread stack of whole format settings: a switch pushes a copy before overwriting
 * four fields, and a restore pops the latest, so each switch needs its own restore on the same
 * thread.
 */
#include "foundation/FileDateFormat.h"

#include "platform/rtl/SysUtils.h"

#include <vector>

namespace {

thread_local std::vector<TFormatSettings> Saved;

} // namespace

void SetFileDateTimeFormat(bool fourDigitYear)
{
    TFormatSettings& settings = FormatSettings();
    Saved.push_back(settings);
    settings.DateSeparator = u'-';
    settings.ShortDateFormat =
        fourDigitYear ? QStringLiteral("dd-mm-yyyy") : QStringLiteral("dd-mm-yy");
    settings.TimeSeparator = u':';
    settings.LongTimeFormat = QStringLiteral("hh:nn:ss");
}

void RestoreDateTimeFormat()
{
    if (Saved.empty())
        return;
    FormatSettings() = Saved.back();
    Saved.pop_back();
}
