#pragma once

// What a thread reading a file's lines ahead prepares of each line for the line-format engine
// (files/LineReadAhead.h), and the preparer that does it there.

#include <QtGlobal>

class QString;

#include <limits>
#include <vector>

// A value of a record line cut ahead of its turn: where it lies in the line and, when it is a
// short plain whole number (a sign and up to nine digits), that number.
struct TLineValue {
    quint16 Offset;
    quint16 Length;
    qint32 Whole;
};
constexpr qint32 NoLineWhole = std::numeric_limits<qint32>::min();

// What the read-ahead's preparer found for a line; valid until the next line is asked for.
struct TPreparedLine {
    bool Prepared = false; // false: the line was not read ahead
    int Record = -1;       // the preparer's answer for the line's record
    int ValueCount = -1;   // -1: the values were not cut
    const TLineValue* Values = nullptr;
    // The decoded block the line is a view into (null: none), valid while the line is; a copy of
    // it keeps the line's memory for as long as the copy lives.
    const QString* Block = nullptr;
};

// Runs on the read-ahead's thread: it must read nothing that another thread changes meanwhile
// (it works on a copy of what it needs, made before the thread starts).
class TLinePreparer {
public:
    virtual ~TLinePreparer() = default;
    // The line's record (any number the reader understands) and its values appended to AValues
    // (their count, or -1 when the reader is to cut them itself).
    virtual void Prepare(const char16_t* ALine, qsizetype ASize, int& ARecord, int& AValueCount,
                         std::vector<TLineValue>& AValues) = 0;
};
