#pragma once

// The date and time form of time stamps in stored files, "dd-mm-yyyy hh:nn:ss".

// Switches the calling thread's format settings (FormatSettings()) to the file form: dates
// "dd-mm-yyyy" ("dd-mm-yy" without fourDigitYear) with "-", times "hh:nn:ss" with ":".
// RestoreDateTimeFormat puts back what was in force before; pairs nest, and a restore without a
// switch does nothing. Only the calling thread is affected.
void SetFileDateTimeFormat(bool fourDigitYear = true);
void RestoreDateTimeFormat();

// Switches for its lifetime.
class TFileDateTimeFormat {
public:
    explicit TFileDateTimeFormat(bool fourDigitYear = true)
    {
        SetFileDateTimeFormat(fourDigitYear);
    }
    ~TFileDateTimeFormat() { RestoreDateTimeFormat(); }
    TFileDateTimeFormat(const TFileDateTimeFormat&) = delete;
    TFileDateTimeFormat& operator=(const TFileDateTimeFormat&) = delete;
};
