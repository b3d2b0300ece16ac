#pragma once

#include <QString>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Test texts are written as UTF-8 literals.
inline QString S(const char* text)
{
    return QString::fromUtf8(text);
}
