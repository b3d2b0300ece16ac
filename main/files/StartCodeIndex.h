#pragma once

// Which record a line of a line-format file opens, from the start codes of the records in
// definition order. A value: the reader of a file keeps one, and a read-ahead thread works on a
// copy of its own (nothing in it points into the record table).

#include <QtGlobal>

#include <array>
#include <string>
#include <utility>
#include <vector>

class TIODataType;

class TStartCodeIndex {
public:
    // The start codes and separators of the records, in definition order (a record without
    // codes or start code is left out).
    void Build(const std::vector<TIODataType*>& AOrder);
    // The position in definition order of the record that the line opens: the first whose
    // start code begins the line (without regard to case), when the line is exactly the start
    // code or continues with the record's field or command separator; -1 when none does.
    int Find(const char16_t* ALine, qsizetype ASize);

private:
    int Walk(const char16_t* ALine, qsizetype ASize) const;

    struct TRecord {
        int Position; // in definition order
        // Both separators at most one unit long: matched without comparing texts.
        bool Short;
        std::u16string FieldSeparator;
        std::u16string CommandSeparator;
    };
    // The start codes as a tree of upper-cased characters: a line's record is found in one walk
    // along its first characters.
    struct TNode {
        std::vector<std::pair<char16_t, int>> Children;
        std::vector<TRecord> Records; // the start codes that end here
    };
    std::vector<TNode> FNodes;
    // When no start code holds a character a separator begins with and every separator is one
    // unit at most, a line's record follows from its first token (the text before the first
    // such character) and the unit after it alone: the answers for tokens met before.
    struct TTokenRecord {
        int Length = -1;
        int Next = -1; // the unit after the token; -1 at the line's end
        int Position = -1;
        std::array<char16_t, 32> Token{};
    };
    std::vector<char16_t> FTokenEnds;
    bool FTokenRecordsOn = false;
    std::array<TTokenRecord, 61> FTokenRecords;
};
