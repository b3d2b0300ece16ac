#pragma once

// Section data stored with a project, a page, a figure or a placed symbol: a string list of named
// sections of "key=value" lines. A section starts at the line equal to its name (callers pass it
// with its brackets, "[TagValues]"; found without regard to case; the empty name is a section
// whose head line is empty) and runs to the next line that begins with "[".

#include "platform/rtl/Classes.h"

class TApplicationData : public TStringList {
public:
    TApplicationData() = default;

    // The text after the key and "=", ADefault when the section, the key or a non-blank value is
    // missing. A blank key reads nothing and writes nothing.
    String ReadString(const String& Section, const String& Ident, const String& ADefault) const;
    Integer ReadInteger(const String& Section, const String& Ident, Integer ADefault) const;
    bool ReadBoolean(const String& Section, const String& Ident, bool ADefault) const;
    // Replaces the key's line; a new key goes before the next section head (at the end for the
    // last section); a missing section is appended with its head.
    void WriteString(const String& Section, const String& Ident, const String& Value);
    void WriteInteger(const String& Section, const String& Ident, Integer Value);
    void WriteBoolean(const String& Section, const String& Ident, bool Value);
    // The section's non-blank lines that hold "=" after their first character, trimmed.
    void ReadSection(const String& Section, TStrings* SecStrings) const;
    bool SectionExists(const String& Section) const { return SectionHead(Section) >= 0; }
    bool KeyExists(const String& Section, const String& Ident) const;
    // The head line and its lines.
    void EraseSection(const String& Section);
    // Every line of the section after its head, as they stand; false without the section.
    bool SectionLines(const String& Section, TStrings* ALines) const;

private:
    // The index of the head line, -1 when missing; the section's end (the next head or Count).
    int SectionHead(const String& Section) const;
    int SectionEnd(int AHead) const;
    int KeyLine(const String& Section, const String& Ident) const;
};
