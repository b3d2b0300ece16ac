#pragma once

// Section data stored with a project, a page, a figure or a placed symbol: a string list of named
// sections of "key=value" lines. A section starts at the line equal to its name (callers pass it
// with its brackets, "[TagValues]"; found without regard to case; the empty name is a section
// whose head line is empty) and runs to the next line whose trimmed text begins with "[". Keys
// are compared with case; blank lines are passed over; the first of two equal keys counts.

#include "platform/rtl/Classes.h"

class TApplicationData : public TStringList {
public:
    TApplicationData() = default;

    // Trimmed, not empty, beginning with "[" and ending with "]".
    static bool IsSection(const String& AText);

    // The trimmed key line after the key and "=", ADefault when the section, the key or a
    // non-blank value is missing. A blank key reads nothing and writes nothing.
    String ReadString(const String& Section, const String& Ident, const String& ADefault) const;
    // Decimal, or hexadecimal after "$"; ADefault for anything else.
    Integer ReadInteger(const String& Section, const String& Ident, Integer ADefault) const;
    // True for "True", "Yes" and every non-zero number, false for "False", "No" and 0; ADefault
    // for anything else. Every form written by earlier versions reads back.
    bool ReadBoolean(const String& Section, const String& Ident, bool ADefault) const;
    // Replaces the key's line; a new key goes before the next section head (at the end for the
    // last section); a missing section is appended with its head.
    void WriteString(const String& Section, const String& Ident, const String& Value);
    void WriteInteger(const String& Section, const String& Ident, Integer Value);
    // "-1" or "0".
    void WriteBoolean(const String& Section, const String& Ident, bool Value);
    // Clears SecStrings, then adds the section's trimmed lines that hold "=" after their first
    // character.
    void ReadSection(const String& Section, TStrings* SecStrings) const;
    // The section's lines become exactly ASource's, in place; a missing section is appended.
    void WriteSection(const String& Section, const TStrings* ASource);
    bool SectionExists(const String& Section) const { return SectionHead(Section) >= 0; }
    bool KeyExists(const String& Section, const String& Ident) const;
    // The head line and the lines after it up to the next line that IsSection.
    void EraseSection(const String& Section);
    // The first line of AOldIdent takes ANewIdent with its value; nothing when either key is
    // blank or missing.
    void RenameKey(const String& Section, const String& AOldIdent, const String& ANewIdent);
    // Deletes the first line of the key.
    void EraseKey(const String& Section, const String& Ident);
    // The keys of the section whose value is exactly AValue; ANames is made at the first hit
    // (the caller frees it) and stays nil without one.
    bool SectionValueUsed(const String& Section, const String& AValue, TStringList*& ANames) const;
    // The same lines in the same order, with case.
    bool CompareData(const TApplicationData* AOther) const;
    // Every line of the section after its head, as they stand; false without the section.
    bool SectionLines(const String& Section, TStrings* ALines) const;

private:
    // The index of the head line, -1 when missing; the section's end (the next head or Count).
    int SectionHead(const String& Section) const;
    int SectionEnd(int AHead) const;
    int KeyLine(const String& Section, const String& Ident) const;
};
