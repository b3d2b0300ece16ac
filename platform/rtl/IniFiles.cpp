/*
 * Reads and changes INI files while keeping the lines it does not touch byte for byte.
 * TIniDocument holds the text as lines grouped by section, with indexes that ignore case, and
 * turns them back into bytes. TCustomIniFile builds typed values on ReadString and WriteString.
 * TIniFile looks at the file again for each read and runs each change as a locked cycle of
 * reading, changing and replacing; TMemIniFile parses once and writes in UpdateFile. While a
 * TIniWriteBatch is alive, those writes wait in a shared map until the last batch ends or Flush is
 * called.
 */
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QLockFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Parsed file

enum TLineKind {
    lk_Blank,
    lk_Comment,
    lk_Section,
    lk_Key,
    // Stray text, a key before the first section, "=value": kept as it is, never read.
    lk_Damaged
};

struct TIniLine {
    // The bytes of the file, line end included: a slice of the file read (RawStart >= 0) or,
    // for a line written since, OwnRaw.
    qsizetype RawStart = -1;
    qsizetype RawLength = 0;
    // Used when RawStart is negative; the bytes are already in the encoding of the document.
    QByteArray OwnRaw;
    String Text; // decoded, without the line end
    TLineKind Kind = lk_Blank;
    // Section name or key; the value (trimmed, one pair of quotes removed) inside Text.
    String Name;
    // Counted in characters of Text, not in raw bytes, which differ for UTF-8 and UTF-16.
    int ValueStart = 0;
    int ValueLength = 0;

    String Value() const { return Text.mid(ValueStart, ValueLength); }
};

// A name compared and hashed without regard to case, sharing the text of its line.
struct TNameKey {
    String Name;
};

// Case folding with a fast path for ASCII, which nearly all names are.
inline char16_t Folded(QChar c)
{
    // Folding maps one unit to one unit, so a name never changes its length by it.
    const char16_t u = c.unicode();
    if (u < 128)
        return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    return c.toCaseFolded().unicode();
}

bool operator==(const TNameKey& a, const TNameKey& b)
{
    // Unequal lengths can be dismissed at once because folding keeps the length.
    const qsizetype n = a.Name.size();
    if (n != b.Name.size())
        return false;
    const QChar* x = a.Name.constData();
    const QChar* y = b.Name.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (x[i] != y[i] && Folded(x[i]) != Folded(y[i]))
            return false;
    return true;
}

size_t qHash(const TNameKey& key, size_t seed = 0)
{
    // Must fold exactly as the comparison does, or names that are equal would get different hashes
    // and not be found.
    size_t h = seed;
    for (const QChar c : key.Name)
        h = h * 31 + Folded(c);
    return h;
}

using TNameIndex = QHash<TNameKey, int>;

bool IsBlankChar(QChar c)
{
    // Control characters such as tab count as blank too.
    return c.unicode() <= ' ';
}

// Names are looked up trimmed, as the profile reader does.
TNameKey Key(const String& name)
{
    return {name.trimmed()};
}

bool SameName(const String& a, const String& b)
{
    // Trims neither side, unlike Key; callers pass names that are trimmed already.
    return TNameKey{a} == TNameKey{b};
}

// First match wins: a later duplicate never replaces the first entry.
void AddFirst(TNameIndex& index, const String& name, int value)
{
    const TNameKey key{name};
    if (!index.contains(key))
        index.insert(key, value);
}

// Keys stores line numbers, so whatever moves the lines of keys has to rebuild it with IndexKeys.
struct TIniSection {
    // Lines[0] is the header, except for the lines before the first section.
    std::vector<TIniLine> Lines;
    // Key -> index of its first line.
    TNameIndex Keys;

    void IndexKeys()
    {
        Keys.clear();
        Keys.reserve(qsizetype(Lines.size()));
        // Backwards, so that the first of equal keys is inserted last and wins.
        for (int i = int(Lines.size()) - 1; i >= 0; --i)
            if (Lines[size_t(i)].Kind == lk_Key)
                Keys.insert(TNameKey{Lines[size_t(i)].Name}, i);
    }
};

// Fills Kind, Name and the value range from Text, which must not include the line end. Used for
// lines read from a file and for lines newly made, so both follow the same rules.
void ClassifyLine(TIniLine& line)
{
    const String& t = line.Text;
    int start = 0;
    int end = int(t.size());
    while (start < end && IsBlankChar(t[start]))
        ++start;
    while (end > start && IsBlankChar(t[end - 1]))
        --end;
    if (start == end) {
        line.Kind = lk_Blank;
        return;
    }
    // Only a semicolon starts a comment; a line such as "#a=1" is a key named "#a".
    if (t[start] == u';') {
        line.Kind = lk_Comment;
        return;
    }
    // Narrows a range of the text to its part without blanks at the ends, without copying
    // anything.
    auto trimmed = [&](int from, int to, int& outStart, int& outLength) {
        while (from < to && IsBlankChar(t[from]))
            ++from;
        while (to > from && IsBlankChar(t[to - 1]))
            --to;
        outStart = from;
        outLength = to - from;
    };
    if (t[start] == u'[') {
        // The last bracket closes the name, and what follows it is ignored: "[a] x" is the section
        // a, "[a]b]" the section a]b.
        const int close = int(t.lastIndexOf(u']', end - 1));
        if (close <= start) {
            line.Kind = lk_Damaged;
            return;
        }
        int nameStart, nameLength;
        trimmed(start + 1, close, nameStart, nameLength);
        line.Name = t.mid(nameStart, nameLength);
        line.Kind = lk_Section;
        return;
    }
    // The first equals sign divides, so a value may hold more of them: "a=b=c" is key a with the
    // value b=c.
    const int eq = int(t.indexOf(u'=', start));
    if (eq < 0 || eq >= end) {
        line.Kind = lk_Damaged;
        return;
    }
    int nameStart, nameLength;
    trimmed(start, eq, nameStart, nameLength);
    if (nameLength == 0) {
        line.Kind = lk_Damaged;
        return;
    }
    line.Name = t.mid(nameStart, nameLength);
    trimmed(eq + 1, end, line.ValueStart, line.ValueLength);
    // At least two characters, so that a single quote character is not taken for both ends of a
    // pair.
    if (line.ValueLength >= 2) {
        const QChar first = t[line.ValueStart];
        if ((first == u'"' || first == u'\'') &&
            t[line.ValueStart + line.ValueLength - 1] == first) {
            // Steps inside the quotes without trimming again, so blanks within them belong to the
            // value.
            ++line.ValueStart;
            line.ValueLength -= 2;
        }
    }
    line.Kind = lk_Key;
}

// ---------------------------------------------------------------------------------------------
// Encodings

QByteArray Bom(TIniEncoding encoding)
{
    switch (encoding) {
    case TIniEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TIniEncoding::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case TIniEncoding::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    default:
        return {};
    }
}

// Bytes in one code unit, the step in which the bytes of a line are scanned.
int UnitSize(TIniEncoding encoding)
{
    return encoding == TIniEncoding::Utf16LE || encoding == TIniEncoding::Utf16BE ? 2 : 1;
}

String DecodeLine(const char* p, qsizetype n, TIniEncoding encoding)
{
    switch (encoding) {
    case TIniEncoding::Ansi:
        return AnsiToString(QByteArray(p, n));
    case TIniEncoding::Utf8:
    case TIniEncoding::Utf8Bom:
        return String::fromUtf8(p, n);
    case TIniEncoding::Utf16LE:
    case TIniEncoding::Utf16BE: {
        // Lone surrogates stay as they are: the text of a damaged line is never written back.
        String s(n / 2, Qt::Uninitialized);
        auto* out = reinterpret_cast<char16_t*>(s.data());
        // Read as unsigned, since a negative char would spread its sign bits into the other half
        // of the unit.
        const auto* in = reinterpret_cast<const unsigned char*>(p);
        const bool le = encoding == TIniEncoding::Utf16LE;
        for (qsizetype i = 0; i < n / 2; ++i)
            out[i] = le ? char16_t(in[2 * i] | (in[2 * i + 1] << 8))
                        : char16_t((in[2 * i] << 8) | in[2 * i + 1]);
        return s;
    }
    }
    return {};
}

// False when the text cannot be stored in the encoding (a character the ANSI code page lacks).
bool EncodeLine(const String& text, TIniEncoding encoding, QByteArray& out)
{
    switch (encoding) {
    case TIniEncoding::Ansi:
        out = StringToAnsi(text);
        // Converting back and comparing finds the characters that the code page cannot hold.
        return AnsiToString(out) == text;
    case TIniEncoding::Utf8:
    case TIniEncoding::Utf8Bom:
        out = text.toUtf8();
        return true;
    case TIniEncoding::Utf16LE:
    case TIniEncoding::Utf16BE: {
        out.resize(text.size() * 2);
        const bool le = encoding == TIniEncoding::Utf16LE;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            // The two bytes are set one by one, so the byte order of the machine plays no part.
            out[2 * i] = char(le ? u & 0xFF : u >> 8);
            out[2 * i + 1] = char(le ? u >> 8 : u & 0xFF);
        }
        return true;
    }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The document: lines in sections, with the rules of the Windows profile reader and writer.

class TIniDocument {
public:
    TIniDocument() { Clear(TIniEncoding::Utf8); }

    void Clear(TIniEncoding encoding)
    {
        FEncoding = encoding;
        // The line end for new lines, unless Parse finds another one in the file.
        FLineEnd = QStringLiteral("\r\n");
        FSections.clear();
        // The first entry always exists and takes the lines before the first header, so named
        // sections start at index 1 and index 0 is skipped when names are listed.
        FSections.emplace_back();
        FSectionIndex.clear();
    }

    TIniEncoding Encoding() const { return FEncoding; }

    // An empty file takes newEncoding; otherwise the file's own encoding is kept.
    void Parse(const QByteArray& bytes, TIniEncoding newEncoding)
    {
        Clear(bytes.isEmpty() ? newEncoding : DetectTextEncoding(bytes));
        // Kept because the parsed lines are slices of it; RawStart counts from its first byte, the
        // mark included.
        FBytes = bytes;
        const QByteArray bom = Bom(FEncoding);
        // The mark belongs to no line; Serialize writes it again.
        const char* p = bytes.constData() + bom.size();
        const char* end = bytes.constData() + bytes.size();
        const int unit = UnitSize(FEncoding);
        const bool le = FEncoding == TIniEncoding::Utf16LE;
        // The first line end of the file becomes the one for new lines; in a mixed file the old
        // lines still keep their own.
        bool lineEndSeen = false;
        while (p < end) {
            // Find the next line end: CR LF, LF or a lone CR (old editors); an odd trailing byte
            // of a UTF-16 file stays in the last line.
            const auto unitIs = [&](const char* at, char c) {
                // Compares a whole unit: in UTF-16 a byte 0x0A can also be half of another
                // character, such as U+0A05.
                if (unit == 1)
                    return at[0] == c;
                return le ? (at[0] == c && at[1] == 0) : (at[0] == 0 && at[1] == c);
            };
            const char* q = p;
            for (; q + unit <= end; q += unit)
                if (unitIs(q, '\n') || unitIs(q, '\r'))
                    break;
            const bool found = q + unit <= end;
            if (!found)
                q = end;
            const char* next = end;
            if (found) {
                // CR LF must be taken as one line end, or every such line would be followed by an
                // extra blank one.
                const bool crlf = unitIs(q, '\r') && q + 2 * unit <= end && unitIs(q + unit, '\n');
                next = q + (crlf ? 2 : 1) * unit;
                if (!lineEndSeen) {
                    lineEndSeen = true;
                    FLineEnd =
                        crlf ? QStringLiteral("\r\n")
                             : (unitIs(q, '\r') ? QStringLiteral("\r") : QStringLiteral("\n"));
                }
            }
            const char* textEnd = q;
            TIniLine line;
            line.RawStart = p - bytes.constData();
            line.RawLength = next - p;
            // Only whole units are decoded; the raw slice still holds every byte.
            line.Text = DecodeLine(p, (textEnd - p) / unit * unit, FEncoding);
            ClassifyLine(line);
            AddParsedLine(std::move(line));
            p = next;
        }
        // Done once all lines are in place, as the index refers to them by number.
        for (auto& section : FSections)
            section.IndexKeys();
    }

    // Lines never written go out exactly as they were read, including blanks, quotes and their own
    // line ends.
    QByteArray Serialize() const
    {
        QByteArray out = Bom(FEncoding);
        for (const auto& section : FSections)
            for (const auto& line : section.Lines)
                out += Raw(line);
        return out;
    }

    // The pointer goes into the section's vector and is good only until the next change of the
    // document.
    const TIniLine* FindKey(const String& section, const String& key) const
    {
        const TIniSection* s = FindSection(section);
        if (!s)
            return nullptr;
        const auto it = s->Keys.constFind(Key(key));
        return it == s->Keys.constEnd() ? nullptr : &s->Lines[size_t(*it)];
    }

    // A key with an empty value counts as found; value is left alone when the key is missing.
    bool ReadString(const String& section, const String& key, String& value) const
    {
        const TIniLine* line = FindKey(section, key);
        if (!line)
            return false;
        value = line->Value();
        return true;
    }

    // Every key once, at its first place.
    QStringList KeyNames(const String& section) const
    {
        // A line counts only if the index points to it, which drops later duplicates: "a=1" and
        // "A=2" give the single name a.
        QStringList names;
        if (const TIniSection* s = FindSection(section))
            for (int i = 0; i < int(s->Lines.size()); ++i)
                if (s->Lines[size_t(i)].Kind == lk_Key &&
                    s->Keys.value(TNameKey{s->Lines[size_t(i)].Name}) == i)
                    names += s->Lines[size_t(i)].Name;
        return names;
    }

    QStringList SectionValues(const String& section) const
    {
        // Built from the trimmed value without its quotes, so an entry can differ from the line in
        // the file.
        QStringList values;
        if (const TIniSection* s = FindSection(section))
            for (int i = 0; i < int(s->Lines.size()); ++i) {
                const TIniLine& line = s->Lines[size_t(i)];
                if (line.Kind == lk_Key && s->Keys.value(TNameKey{line.Name}) == i)
                    values += line.Name + u'=' + line.Value();
            }
        return values;
    }

    QStringList SectionNames() const
    {
        QStringList names;
        for (size_t i = 1; i < FSections.size(); ++i) {
            const String& name = FSections[i].Lines[0].Name;
            // Of several sections with one name the first is listed, the same one that lookups
            // reach.
            if (FSectionIndex.value(TNameKey{name}) == int(i))
                names += name;
        }
        return names;
    }

    // False when nothing changed.
    bool WriteString(const String& fileName, const String& section, const String& key,
                     const String& value)
    {
        // The checks come before anything else, so a name or value that is refused leaves the
        // document untouched.
        CheckName(fileName, section, QStringLiteral("section"));
        CheckName(fileName, key, QStringLiteral("key"));
        CheckValue(fileName, key, value);
        // Has to precede MakeLine, which encodes with the encoding that is decided here.
        FitEncodingTo(section + key + value);
        // Every new line is made before anything changes, so that a value the encoding cannot
        // hold leaves the document as it was.
        TIniSection* s = FindSection(section);
        if (!s) {
            TIniSection added;
            if (!IsEmpty() && LastLine().Kind != lk_Blank)
                added.Lines.push_back(MakeLine(fileName, key, String()));
            added.Lines.push_back(MakeLine(fileName, key, u'[' + section.trimmed() + u']'));
            added.Lines.push_back(MakeLine(fileName, key, key.trimmed() + u'=' + value));
            // Without this a file whose last line has no line end would get the new section glued
            // to that line.
            TerminateLastLine();
            FSections.push_back(std::move(added));
            FSections.back().IndexKeys();
            // No entry of that name can exist yet, since FindSection has just come back empty.
            FSectionIndex.insert(Key(section), int(FSections.size()) - 1);
            return true;
        }
        const auto it = s->Keys.constFind(Key(key));
        if (it != s->Keys.constEnd()) {
            TIniLine& line = s->Lines[size_t(*it)];
            // The key keeps the spelling of the file, whatever case the caller used.
            const String text = line.Name + u'=' + value;
            // Compares the whole line, so a line such as "a = 1" is rewritten as "a=1" even though
            // its value is the same.
            if (text == line.Text)
                return false;
            // The line keeps its own line end (or none at the end of the file).
            const int index = *it;
            TIniLine replaced = MakeLine(fileName, key, text, false);
            // Read from the old line before the assignment below overwrites it.
            replaced.OwnRaw += LineEndOf(Raw(line));
            // The index shares the name of the old line: give it the new one.
            s->Keys.remove(TNameKey{line.Name});
            line = std::move(replaced);
            s->Keys.insert(TNameKey{line.Name}, index);
            return true;
        }
        // After the last key of the section, so that blank lines and comments before the next
        // section stay with it.
        int last = 0;
        // The header counts as well, so the first key of an empty section goes directly behind it.
        // Damaged lines are also passed over.
        for (int i = 0; i < int(s->Lines.size()); ++i)
            if (s->Lines[size_t(i)].Kind != lk_Blank && s->Lines[size_t(i)].Kind != lk_Comment)
                last = i;
        // Made before the neighbour is changed, because MakeLine throws when the text cannot be
        // encoded.
        TIniLine added = MakeLine(fileName, key, key.trimmed() + u'=' + value);
        // The new line goes behind this one, which may be the end of the file without a line end.
        Terminate(s->Lines[size_t(last)]);
        s->Lines.insert(s->Lines.begin() + last + 1, std::move(added));
        // Only blank lines and comments follow: no key moved.
        AddFirst(s->Keys, s->Lines[size_t(last) + 1].Name, last + 1);
        return true;
    }

    bool DeleteKey(const String& section, const String& key)
    {
        TIniSection* s = FindSection(section);
        if (!s)
            return false;
        const String name = key.trimmed();
        const auto before = s->Lines.size();
        // Removes all lines with that key and not just the first, otherwise a later duplicate
        // would become the value.
        std::erase_if(s->Lines, [&](const TIniLine& line) {
            return &line != &s->Lines[0] && line.Kind == lk_Key && SameName(line.Name, name);
        });
        if (s->Lines.size() == before)
            return false;
        // The lines behind a removed one have moved up, so the stored numbers are out of date.
        s->IndexKeys();
        return true;
    }

    // Every section of that name goes, so that a later duplicate cannot show through.
    bool EraseSection(const String& section)
    {
        const String name = section.trimmed();
        const auto before = FSections.size();
        // Goes backwards so that erasing does not shift the sections still to be looked at.
        for (size_t i = FSections.size() - 1; i >= 1; --i)
            if (SameName(FSections[i].Lines[0].Name, name))
                FSections.erase(FSections.begin() + std::ptrdiff_t(i));
        if (FSections.size() == before)
            return false;
        // The index holds positions in FSections, which the erasing has changed.
        IndexSections();
        return true;
    }

private:
    void AddParsedLine(TIniLine&& line)
    {
        if (line.Kind == lk_Section) {
            FSections.emplace_back();
            // A repeated section gets its own entry in FSections, but the name keeps pointing to
            // the first one.
            AddFirst(FSectionIndex, line.Name, int(FSections.size()) - 1);
        } else if (line.Kind == lk_Key && FSections.size() == 1) {
            // Without a section there is no name to find such a key by; marking it also keeps it
            // out of the key index.
            line.Kind = lk_Damaged;
        }
        FSections.back().Lines.push_back(std::move(line));
    }

    void IndexSections()
    {
        FSectionIndex.clear();
        for (size_t i = 1; i < FSections.size(); ++i)
            AddFirst(FSectionIndex, FSections[i].Lines[0].Name, int(i));
    }

    const TIniSection* FindSection(const String& section) const
    {
        const auto it = FSectionIndex.constFind(Key(section));
        return it == FSectionIndex.constEnd() ? nullptr : &FSections[size_t(*it)];
    }
    TIniSection* FindSection(const String& section)
    {
        // as_const picks the const overload; without it the function would call itself without
        // end. Casting the result back is allowed because this document is not const.
        return const_cast<TIniSection*>(std::as_const(*this).FindSection(section));
    }

    bool IsEmpty() const { return FSections.size() == 1 && FSections[0].Lines.empty(); }
    // Needs a line in the last section, so IsEmpty has to be asked first.
    TIniLine& LastLine() { return FSections.back().Lines.back(); }

    // Returns a view, not a copy: it ends with the next change to FBytes or to the line's OwnRaw.
    QByteArrayView Raw(const TIniLine& line) const
    {
        return line.RawStart >= 0 ? QByteArrayView(FBytes).sliced(line.RawStart, line.RawLength)
                                  : QByteArrayView(line.OwnRaw);
    }

    bool EndsWithLineEnd(QByteArrayView raw) const
    {
        if (UnitSize(FEncoding) == 1)
            return raw.endsWith('\n') || raw.endsWith('\r');
        if (FEncoding == TIniEncoding::Utf16LE)
            return raw.endsWith(QByteArrayView("\n\0", 2)) ||
                   raw.endsWith(QByteArrayView("\r\0", 2));
        return raw.endsWith(QByteArrayView("\0\n", 2)) || raw.endsWith(QByteArrayView("\0\r", 2));
    }

    // The result of EncodeLine can be ignored here, as the callers pass line ends only, which
    // every encoding can store.
    QByteArray Encoded(const String& text) const
    {
        QByteArray out;
        EncodeLine(text, FEncoding, out);
        return out;
    }

    QByteArray LineEndOf(QByteArrayView raw) const
    {
        if (!EndsWithLineEnd(raw))
            return {};
        // CR LF is tested before LF, because a line ending in CR LF also ends in LF.
        const QByteArray crlf = Encoded(QStringLiteral("\r\n"));
        const QByteArray lf = Encoded(QStringLiteral("\n"));
        return raw.endsWith(crlf) ? crlf : raw.endsWith(lf) ? lf : Encoded(QStringLiteral("\r"));
    }

    void Terminate(TIniLine& line) const
    {
        const QByteArrayView raw = Raw(line);
        if (!raw.isEmpty() && !EndsWithLineEnd(raw)) {
            // The view is copied before OwnRaw is assigned, since it may point into OwnRaw itself.
            line.OwnRaw = raw.toByteArray() + Encoded(FLineEnd);
            // From here on Raw takes the line's own bytes instead of the slice of the file.
            line.RawStart = -1;
        }
    }

    void TerminateLastLine()
    {
        if (!IsEmpty() && !FSections.back().Lines.empty())
            Terminate(LastLine());
    }

    // An unmarked file holding only ASCII reads as UTF-8, but a Windows program sharing it reads
    // it in its ANSI code page: a non-ASCII text makes it an ANSI file when the code page holds
    // the text, else a UTF-16LE file with its mark, which both sides read.
    void FitEncodingTo(const String& text)
    {
        // An empty document keeps the encoding chosen for new files, and one that already holds
        // other UTF-8 text stays as it is.
        if (FEncoding != TIniEncoding::Utf8 || IsEmpty() || IsAscii(QStringView(text)) ||
            !IsAsciiDocument())
            return;
        QByteArray ansi;
        if (EncodeLine(text, TIniEncoding::Ansi, ansi)) {
            // The lines present are pure ASCII and have the same bytes in the ANSI code page, so
            // none needs converting.
            FEncoding = TIniEncoding::Ansi;
            return;
        }
        for (auto& section : FSections)
            for (auto& line : section.Lines) {
                QByteArray wide;
                // An ASCII byte followed by a zero byte is its UTF-16LE unit: "A" turns from 41
                // into 41 00. The line ends are converted along with the rest.
                for (const char c : Raw(line))
                    wide.append(c).append('\0');
                line.OwnRaw = std::move(wide);
                line.RawStart = -1;
            }
        // Allowed only after the loop, when no line is a slice of these bytes any more.
        FBytes.clear();
        FEncoding = TIniEncoding::Utf16LE;
    }

    static bool IsAscii(QStringView text)
    {
        for (const QChar c : text)
            if (c.unicode() >= 0x80)
                return false;
        return true;
    }

    bool IsAsciiDocument() const
    {
        for (const auto& section : FSections)
            for (const auto& line : section.Lines)
                for (const char c : Raw(line))
                    if (static_cast<unsigned char>(c) >= 0x80)
                        return false;
        return true;
    }

    // The new line owns its bytes, as RawStart keeps its default of -1. Nothing in the document is
    // changed, so an exception here costs nothing.
    TIniLine MakeLine(const String& fileName, const String& key, const String& text,
                      bool withLineEnd = true) const
    {
        TIniLine line;
        line.Text = text;
        if (!EncodeLine(text, FEncoding, line.OwnRaw))
            throw EIniFileException(
                QStringLiteral("The value of \"%1\" cannot be stored in the code page of %2")
                    .arg(key, fileName));
        if (withLineEnd)
            line.OwnRaw += Encoded(FLineEnd);
        // Goes through the same rules as a line from a file, so Name and value are what a later
        // read would find.
        ClassifyLine(line);
        return line;
    }

    static bool HasLineBreak(const String& s)
    {
        // A zero character is refused together with the line breaks.
        return s.contains(u'\n') || s.contains(u'\r') || s.contains(QChar(0));
    }

    // A name that the reader would not find again, or that would add lines to the file, is
    // refused instead of corrupting the file.
    static void CheckName(const String& fileName, const String& name, const String& what)
    {
        const String t = name.trimmed();
        bool bad = t.isEmpty() || HasLineBreak(name);
        // The forbidden characters are those ClassifyLine gives a meaning: a key "a=b" with the
        // value 1 would be read back as key a with the value b=1.
        if (what == u"section")
            bad = bad || t.contains(u']');
        else
            bad = bad || t.contains(u'=') || t.startsWith(u'[') || t.startsWith(u';');
        if (bad)
            throw EIniFileException(
                QStringLiteral("Invalid %1 name \"%2\" for %3").arg(what, name, fileName));
    }

    static void CheckValue(const String& fileName, const String& key, const String& value)
    {
        // The part after a break would be read as a line of its own, perhaps as another key.
        if (HasLineBreak(value))
            throw EIniFileException(
                QStringLiteral("The value of \"%1\" for %2 holds a line break").arg(key, fileName));
    }

    TIniEncoding FEncoding = TIniEncoding::Utf8;
    String FLineEnd;
    std::vector<TIniSection> FSections;
    // Section name to its position in FSections; the first of equal names wins.
    TNameIndex FSectionIndex;
    QByteArray FBytes; // the file as read; unchanged lines are slices of it
};

// ---------------------------------------------------------------------------------------------
// Files

// Identity of the file's current contents; a replace (new inode) or an edit in place (size or
// time) both change it.
struct TFileStamp {
    // A missing file has all fields at their defaults, so two looks at a missing file compare
    // equal and nothing is parsed again.
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    struct timespec Modified = {};

    static TFileStamp Of(const struct stat& st)
    {
        TFileStamp s;
        s.Exists = true;
        s.Device = st.st_dev;
        s.Inode = st.st_ino;
        s.Size = st.st_size;
        s.Modified = st.st_mtim;
        return s;
    }

    bool operator==(const TFileStamp& o) const
    {
        return Exists == o.Exists && Device == o.Device && Inode == o.Inode && Size == o.Size &&
               Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec;
    }
};

String ErrnoText()
{
    // Has to be called before anything else can change errno, so the error paths below fetch the
    // text before they close the file.
    return String::fromLocal8Bit(std::strerror(errno));
}

QByteArray NativeName(const String& fileName)
{
    return QFile::encodeName(fileName);
}

// The file behind symbolic links, so that a replace keeps the link.
String TargetFile(const String& fileName)
{
    QFileInfo info(fileName);
    // The limit ends the search when links point at each other.
    for (int depth = 0; depth < 16 && info.isSymLink(); ++depth)
        info = QFileInfo(info.symLinkTarget());
    return info.filePath();
}

// False when the file does not exist; raises when it exists but cannot be read.
bool ReadFileBytes(const String& fileName, QByteArray& bytes, TFileStamp& stamp)
{
    const int fd = ::open(NativeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) {
            stamp = TFileStamp();
            bytes.clear();
            return false;
        }
        throw EIniFileException(QStringLiteral("Cannot open %1: %2").arg(fileName, ErrnoText()));
    }
    struct stat st;
    // The stamp is taken before the first read. If the file changes while it is being read, a
    // later look sees a different stamp and parses it again.
    if (::fstat(fd, &st) != 0) {
        const String error = ErrnoText();
        ::close(fd);
        throw EIniFileException(QStringLiteral("Cannot read %1: %2").arg(fileName, error));
    }
    // The size is just a first guess; the loop below reads until the end of the file.
    bytes.resize(qsizetype(st.st_size));
    qsizetype done = 0;
    for (;;) {
        // There is always room for at least one byte, so a result of 0 can only mean the end of
        // the file. A file of 100 bytes fills its buffer, which then grows to 4246 and is cut back
        // to 100 at the end.
        if (done == bytes.size())
            bytes.resize(done + 4096 + done / 2); // the file may have grown
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            // A signal interrupted the call before it read anything, so it is simply repeated.
            if (errno == EINTR)
                continue;
            const String error = ErrnoText();
            ::close(fd);
            throw EIniFileException(QStringLiteral("Cannot read %1: %2").arg(fileName, error));
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.resize(done);
    ::close(fd);
    stamp = TFileStamp::Of(st);
    return true;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than it is given, so the rest is offered again.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Writes a temporary file in the same folder and renames it over the original, so that readers
// see either the old or the new file and a crash never leaves half a file.
TFileStamp ReplaceFile(const String& fileName, const QByteArray& bytes,
                       TIniSync sync = TIniSync::Durable)
{
    // Together with the process number it gives each thread and process its own temporary name.
    static std::atomic<unsigned> counter{0};
    struct stat old;
    const bool existed = ::stat(NativeName(fileName).constData(), &old) == 0;
    int fd = -1;
    QByteArray temp;
    // A left-over file of the same name costs one attempt, as the counter moves on; any other
    // error ends the loop at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = NativeName(fileName) + '.' + QByteArray::number(qint64(::getpid())) + '-' +
               QByteArray::number(counter++) + ".tmp";
        // O_EXCL makes the call fail if the name exists, so a file that someone else is writing is
        // never opened here.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw EIniFileException(QStringLiteral("Cannot write %1: %2").arg(fileName, ErrnoText()));
    // Does not return: it saves the error text before close and unlink can change errno, removes
    // the temporary file and throws.
    auto fail = [&]() {
        const String error = ErrnoText();
        ::close(fd);
        ::unlink(temp.constData());
        throw EIniFileException(QStringLiteral("Cannot write %1: %2").arg(fileName, error));
    };
    // The rename brings in a new file, which would otherwise lose the permissions of the old one.
    if (existed && ::fchmod(fd, old.st_mode & 07777) != 0)
        fail();
    // The data must reach the disk before the rename; otherwise a power failure could leave the
    // name pointing to a file without its contents.
    if (!WriteAll(fd, bytes) || (sync == TIniSync::Durable && ::fsync(fd) != 0))
        fail();
    struct stat st;
    // Taken from the temporary file: the rename keeps device, inode, size and modification time,
    // so the stamp still fits the file under its final name.
    if (::fstat(fd, &st) != 0)
        fail();
    if (::rename(temp.constData(), NativeName(fileName).constData()) != 0)
        fail();
    ::close(fd);
    if (sync != TIniSync::Durable)
        return TFileStamp::Of(st);
    // The new name is an entry in the folder, so the folder is synced too. If that fails, the file
    // has still been replaced, and no error is raised.
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return TFileStamp::Of(st);
}

// Serialises writers of one file across processes and threads.
class TIniWriteLock {
public:
    // Holds the lock for the lifetime of the object; destroying FLock releases it.
    explicit TIniWriteLock(const String& fileName) : FLock(fileName + QStringLiteral(".lock"))
    {
        // A lock older than 30 seconds may be taken over, so a program that ended abnormally does
        // not block the file for good. A live owner is waited for up to 10 seconds.
        FLock.setStaleLockTime(30000);
        if (FLock.tryLock(10000))
            return;
        const String reason = FLock.error() == QLockFile::LockFailedError
                                  ? QStringLiteral("another program keeps it locked")
                                  : QStringLiteral("the folder cannot be written");
        throw EIniFileException(
            QStringLiteral("Cannot write %1: %2 (lock file %1.lock)").arg(fileName, reason));
    }

private:
    QLockFile FLock;
};

void FillStrings(TStrings* strings, const QStringList& items)
{
    // Callers may pass null, which makes the read have no effect.
    if (!strings)
        return;
    strings->BeginUpdate();
    try {
        strings->Clear();
        for (const String& s : items)
            strings->Add(s);
    } catch (...) {
        // Each BeginUpdate needs its EndUpdate, also when adding a string throws.
        strings->EndUpdate();
        throw;
    }
    strings->EndUpdate();
}

// Integers as the platform reads them: decimal, "$" or "0x" hex; hex may use all 32 bits.
template <typename T> bool ParseInteger(const String& text, T& value)
{
    using U = std::make_unsigned_t<T>;
    String s = text.trimmed();
    bool negative = false;
    // The sign comes off first, so it stands before the hex prefix: "-$10" is -16.
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s[0] == u'-';
        s.remove(0, 1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s.remove(0, 1);
    } else if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s.remove(0, 2);
    }
    if (s.isEmpty())
        return false;
    bool ok = false;
    const qulonglong magnitude = s.toULongLong(&ok, base);
    // A second sign is refused here, since toULongLong may accept one itself: "-+5" is no number.
    if (!ok || s[0] == u'+' || s[0] == u'-')
        return false;
    // With 32 bits, hex reaches $FFFFFFFF, which is -1, while decimal stops at 2147483647, or
    // 2147483648 behind a minus.
    const qulonglong limit = base == 16
                                 ? qulonglong(std::numeric_limits<U>::max())
                                 : qulonglong(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    if (magnitude > limit)
        return false;
    const U bits = U(magnitude);
    // Negated as unsigned, where wrapping is defined; negating the lowest value as signed would
    // overflow.
    value = T(negative ? U(0) - bits : bits);
    return true;
}

} // namespace

// =============================================================================================

TCustomIniFile::TCustomIniFile(const String& fileName) : FFileName(fileName) {}

TCustomIniFile::~TCustomIniFile() = default;

Integer TCustomIniFile::ReadInteger(const String& section, const String& ident, Integer def)
{
    Integer value;
    // A missing key reads as an empty text, which ParseInteger refuses, so it ends in the default
    // just like an invalid number.
    return ParseInteger(ReadString(section, ident, String()), value) ? value : def;
}

void TCustomIniFile::WriteInteger(const String& section, const String& ident, Integer value)
{
    WriteString(section, ident, String::number(value));
}

Int64 TCustomIniFile::ReadInt64(const String& section, const String& ident, Int64 def)
{
    Int64 value;
    return ParseInteger(ReadString(section, ident, String()), value) ? value : def;
}

void TCustomIniFile::WriteInt64(const String& section, const String& ident, Int64 value)
{
    WriteString(section, ident, String::number(value));
}

bool TCustomIniFile::ReadBool(const String& section, const String& ident, bool def)
{
    // Any integer other than 0 is true; a word such as "true" is no integer and gives the default.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& section, const String& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const String& section, const String& ident, double def)
{
    String s = ReadString(section, ident, String()).trimmed();
    if (s.isEmpty())
        return def;
    // Without a point a comma is taken as the decimal mark: "1,5" is 1.5, and "1,234" is 1.234.
    if (!s.contains(u'.'))
        s.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(s, &ok);
    // Infinity and NaN are not let through, so the caller gets the default for them.
    return ok && std::isfinite(value) ? value : def;
}

void TCustomIniFile::WriteFloat(const String& section, const String& ident, double value)
{
    // The shortest text that reads back as exactly the same double.
    WriteString(section, ident, String::number(value, 'g', QLocale::FloatingPointShortest));
}

bool TCustomIniFile::SectionExists(const String& section)
{
    TStringList keys;
    ReadSection(section, &keys);
    // A section that has a header but no keys counts as missing.
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const String& section, const String& ident)
{
    TStringList keys;
    ReadSection(section, &keys);
    const String name = ident.trimmed();
    for (int i = 0; i < keys.Count(); ++i)
        if (SameName(keys[i], name))
            return true;
    return false;
}

// =============================================================================================

struct TIniFile::TImpl {
    // The file behind any links, found once when the object is made.
    String Target;
    TIniEncoding NewEncoding;
    // Guards Document, Stamp and Loaded; whoever calls Current or Change must hold it, also for as
    // long as the returned document is in use.
    std::mutex Mutex;
    TIniDocument Document;
    TFileStamp Stamp;
    bool Loaded = false;

    // Re-parses only when the file changed since the last look.
    const TIniDocument& Current()
    {
        struct stat st;
        // Stays marked as missing when stat fails.
        TFileStamp now;
        if (::stat(NativeName(Target).constData(), &st) == 0)
            now = TFileStamp::Of(st);
        if (Loaded && now == Stamp)
            return Document;
        QByteArray bytes;
        try {
            // Sets Stamp from the opened file itself, which can be newer than the one stat has
            // just seen.
            ReadFileBytes(Target, bytes, Stamp);
        } catch (const EIniFileException&) {
            // Reads fall back to the defaults like the platform reader; writes raise.
            bytes.clear();
            // Remembers the state that failed, so an unreadable file is not opened again for each
            // read until it changes.
            Stamp = now;
        }
        Document.Parse(bytes, NewEncoding);
        Loaded = true;
        return Document;
    }

    // Applies the change to the file as it is now and not to the cached document, so what other
    // programs have written since the last read is kept. The lock covers everything from reading
    // to replacing.
    template <typename F> void Change(F change)
    {
        TIniWriteLock lock(Target);
        QByteArray bytes;
        TFileStamp stamp;
        // Raises for a file that exists but cannot be read; going on with an empty document would
        // wipe it out.
        ReadFileBytes(Target, bytes, stamp);
        TIniDocument document;
        document.Parse(bytes, NewEncoding);
        if (!change(document)) {
            // Nothing has to be written, but the fresh parse is as good a cache as any.
            Document = std::move(document);
            Stamp = stamp;
            Loaded = true;
            return;
        }
        // Comes before the cache is updated: a failed write throws and leaves the old document and
        // stamp in place.
        Stamp = ReplaceFile(Target, document.Serialize());
        Document = std::move(document);
        Loaded = true;
    }
};

TIniFile::TIniFile(const String& fileName, TIniEncoding newFileEncoding)
    : TCustomIniFile(fileName), FImpl(std::make_unique<TImpl>())
{
    FImpl->Target = TargetFile(fileName);
    FImpl->NewEncoding = newFileEncoding;
}

TIniFile::~TIniFile() = default;

String TIniFile::ReadString(const String& section, const String& ident, const String& def)
{
    std::lock_guard guard(FImpl->Mutex);
    String value;
    return FImpl->Current().ReadString(section, ident, value) ? value : def;
}

void TIniFile::WriteString(const String& section, const String& ident, const String& value)
{
    std::lock_guard guard(FImpl->Mutex);
    FImpl->Change(
        [&](TIniDocument& d) { return d.WriteString(FileName(), section, ident, value); });
}

void TIniFile::ReadSection(const String& section, TStrings* strings)
{
    QStringList keys;
    {
        // Released before FillStrings, which calls into the caller's object; code there that used
        // this file again would block on a mutex that is not recursive.
        std::lock_guard guard(FImpl->Mutex);
        keys = FImpl->Current().KeyNames(section);
    }
    FillStrings(strings, keys);
}

void TIniFile::ReadSections(TStrings* strings)
{
    QStringList names;
    {
        std::lock_guard guard(FImpl->Mutex);
        names = FImpl->Current().SectionNames();
    }
    FillStrings(strings, names);
}

void TIniFile::ReadSectionValues(const String& section, TStrings* strings)
{
    QStringList values;
    {
        std::lock_guard guard(FImpl->Mutex);
        values = FImpl->Current().SectionValues(section);
    }
    FillStrings(strings, values);
}

void TIniFile::EraseSection(const String& section)
{
    std::lock_guard guard(FImpl->Mutex);
    FImpl->Change([&](TIniDocument& d) { return d.EraseSection(section); });
}

void TIniFile::DeleteKey(const String& section, const String& ident)
{
    std::lock_guard guard(FImpl->Mutex);
    FImpl->Change([&](TIniDocument& d) { return d.DeleteKey(section, ident); });
}

// Nothing is ever waiting here, as each change goes to the file at once.
void TIniFile::UpdateFile() {}

void TIniFile::Rewrite()
{
    std::lock_guard guard(FImpl->Mutex);
    // Reporting a change forces the file to be written again from its own lines.
    FImpl->Change([](TIniDocument&) { return true; });
}

TIniEncoding TIniFile::Encoding()
{
    std::lock_guard guard(FImpl->Mutex);
    return FImpl->Current().Encoding();
}

// =============================================================================================

namespace {

// The contents TMemIniFile::UpdateFile kept during batches, by target file.
struct TPendingWrite {
    QByteArray Bytes;
    TIniSync Sync = TIniSync::AtomicOnly;
};

void WriteKept(const String& target, const TPendingWrite& write)
{
    // The lock serialises others' read-change-write cycles; this file writes what it holds, and
    // the rename keeps it whole. Writers of often-changed state skip the lock file's own sync.
    std::optional<TIniWriteLock> lock;
    if (write.Sync == TIniSync::Durable)
        lock.emplace(target);
    ReplaceFile(target, write.Bytes, write.Sync);
}

// One instance serves the whole process, so a batch opened in one thread also holds back the
// writes of others.
class TWriteBatches {
public:
    // Writes what is left when the process ends; a destructor must not throw, so errors are
    // dropped here.
    ~TWriteBatches()
    {
        try {
            Flush();
        } catch (const Exception&) {
        }
    }
    // Guards Depth, Kept and LastError, but is not held while files are written.
    std::mutex Mutex;
    // Number of TIniWriteBatch objects alive; writes are held back while it is above zero.
    int Depth = 0;
    std::map<String, TPendingWrite> Kept;
    String LastError;

    // Writes every kept file, the failed ones are dropped as a direct write would lose them.
    void Flush()
    {
        std::map<String, TPendingWrite> kept;
        {
            std::lock_guard guard(Mutex);
            // Takes the whole map away under the mutex, so the slow disk work below does not hold
            // up other threads.
            kept.swap(Kept);
        }
        std::optional<EIniFileException> first;
        for (const auto& [target, write] : kept) {
            try {
                WriteKept(target, write);
            } catch (const EIniFileException& e) {
                // An error does not stop the loop: the other files are still written, and the
                // first error is raised at the end.
                if (!first)
                    first = e;
            }
        }
        if (first)
            throw *first;
    }
};

TWriteBatches& WriteBatches()
{
    // Made on first use, which the language guarantees to happen once even with several threads.
    static TWriteBatches batches;
    return batches;
}

} // namespace

TIniWriteBatch::TIniWriteBatch()
{
    TWriteBatches& batches = WriteBatches();
    std::lock_guard guard(batches.Mutex);
    ++batches.Depth;
}

TIniWriteBatch::~TIniWriteBatch()
{
    TWriteBatches& batches = WriteBatches();
    {
        std::lock_guard guard(batches.Mutex);
        // Batches may nest or overlap; only the end of the last one writes.
        if (--batches.Depth > 0)
            return;
    }
    String error;
    try {
        batches.Flush();
    } catch (const Exception& e) {
        // The destructor cannot raise, so the message is kept for LastError. After a success the
        // empty text replaces an older message.
        error = e.Message();
    }
    std::lock_guard guard(batches.Mutex);
    batches.LastError = error;
}

void TIniWriteBatch::Flush()
{
    // Writes at once even inside a batch and lets the error reach the caller; the batch stays open
    // for later writes.
    WriteBatches().Flush();
}

bool TIniWriteBatch::Holds(const String& fileName)
{
    // Follows links as the constructors do, because Kept is keyed by the real file.
    const String target = TargetFile(fileName);
    TWriteBatches& batches = WriteBatches();
    std::lock_guard guard(batches.Mutex);
    return batches.Kept.count(target) != 0;
}

String TIniWriteBatch::LastError()
{
    TWriteBatches& batches = WriteBatches();
    std::lock_guard guard(batches.Mutex);
    return batches.LastError;
}

struct TMemIniFile::TImpl {
    String Target;
    TIniDocument Document;
    // Set by each call that really changed the document, cleared when UpdateFile has handed the
    // contents on.
    bool Modified = false;
    TIniSync Sync = TIniSync::Durable;
};

TMemIniFile::TMemIniFile(const String& fileName, TIniEncoding newFileEncoding)
    : TCustomIniFile(fileName), FImpl(std::make_unique<TImpl>())
{
    FImpl->Target = TargetFile(fileName);
    QByteArray bytes;
    TFileStamp stamp;
    bool kept = false;
    {
        TWriteBatches& batches = WriteBatches();
        std::lock_guard guard(batches.Mutex);
        // Contents held back by a batch are newer than the file on disk, so a second object for
        // the same file must start from them.
        const auto it = batches.Kept.find(FImpl->Target);
        if (it != batches.Kept.end()) {
            bytes = it->second.Bytes;
            kept = true;
        }
    }
    // A missing file gives an empty document; one that exists but cannot be read raises here in
    // the constructor.
    if (!kept)
        ReadFileBytes(FImpl->Target, bytes, stamp);
    FImpl->Document.Parse(bytes, newFileEncoding);
}

TMemIniFile::~TMemIniFile() = default;

String TMemIniFile::ReadString(const String& section, const String& ident, const String& def)
{
    String value;
    return FImpl->Document.ReadString(section, ident, value) ? value : def;
}

void TMemIniFile::WriteString(const String& section, const String& ident, const String& value)
{
    // The call on the right runs in any case, and a result of false does not undo an earlier true.
    FImpl->Modified |= FImpl->Document.WriteString(FileName(), section, ident, value);
}

void TMemIniFile::ReadSection(const String& section, TStrings* strings)
{
    FillStrings(strings, FImpl->Document.KeyNames(section));
}

void TMemIniFile::ReadSections(TStrings* strings)
{
    FillStrings(strings, FImpl->Document.SectionNames());
}

void TMemIniFile::ReadSectionValues(const String& section, TStrings* strings)
{
    FillStrings(strings, FImpl->Document.SectionValues(section));
}

void TMemIniFile::EraseSection(const String& section)
{
    FImpl->Modified |= FImpl->Document.EraseSection(section);
}

void TMemIniFile::DeleteKey(const String& section, const String& ident)
{
    FImpl->Modified |= FImpl->Document.DeleteKey(section, ident);
}

void TMemIniFile::UpdateFile()
{
    if (!FImpl->Modified)
        return;
    // A snapshot of the document: changes made after this need another UpdateFile.
    TPendingWrite write{FImpl->Document.Serialize(), FImpl->Sync};
    {
        TWriteBatches& batches = WriteBatches();
        std::lock_guard guard(batches.Mutex);
        if (batches.Depth > 0) {
            TPendingWrite& kept = batches.Kept[FImpl->Target];
            // Once a durable write was asked for this file, a later weaker one does not lower it.
            // A new entry starts as AtomicOnly and so changes nothing.
            if (kept.Sync == TIniSync::Durable)
                write.Sync = TIniSync::Durable;
            kept = std::move(write);
            FImpl->Modified = false;
            return;
        }
    }
    WriteKept(FImpl->Target, write);
    // Reached only when the write succeeded; after an exception the changes stay marked and a
    // later call tries again.
    FImpl->Modified = false;
}

TIniEncoding TMemIniFile::Encoding() const
{
    return FImpl->Document.Encoding();
}

void TMemIniFile::SetSync(TIniSync sync)
{
    // Takes effect with the next UpdateFile; contents already held by a batch keep their setting.
    FImpl->Sync = sync;
}
