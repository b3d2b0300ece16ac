#include "foundation/LanguageRc.h"

#include "foundation/Paths.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

bool TLanguageTexts::Add(Word id, const String& text)
{
    if (FTexts.contains(id))
        return false;
    FTexts.insert(id, text);
    return true;
}

std::vector<Word> TLanguageTexts::Numbers() const
{
    std::vector<Word> numbers(FTexts.keyBegin(), FTexts.keyEnd());
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

namespace {

// A failure of the script, carrying the message for the caller.
struct TRcFault {
    String Message;
};

// line 0: the fault belongs to the whole file.
[[noreturn]] void Fail(const String& file, int line, const String& what)
{
    const String where = line > 0 ? QStringLiteral(", line %1").arg(line) : String();
    throw TRcFault{
        QStringLiteral("Error in \"%1\"%2: %3").arg(QDir::toNativeSeparators(file), where, what)};
}

// Trimming as the scripts were always trimmed: every character up to the blank counts as space.
// Views into the lines read: the texts are the only copies a script's lines are worth.
QStringView TrimControls(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && s[end - 1].unicode() <= ' ')
        --end;
    return s.mid(begin, end - begin);
}

QStringList ReadLines(const String& file)
{
    TStringList lines;
    try {
        lines.LoadFromFile(file);
    } catch (const Exception& e) {
        throw TRcFault{e.Message()};
    }
    QStringList result;
    result.reserve(lines.Count());
    for (int i = 0; i < lines.Count(); ++i)
        result.append(lines[i]);
    return result;
}

// The definitions file named by an include line, found in the script's folder.
String ResolveInclude(const String& scriptFile, int line, const String& name)
{
    String path;
    try {
        path = FileInFolder(QFileInfo(scriptFile).absolutePath(), name);
    } catch (const EInOutError&) {
        Fail(scriptFile, line,
             QStringLiteral("the definitions file \"%1\" is not in the folder of the script")
                 .arg(name));
    }
    if (!QFileInfo(path).isFile())
        Fail(scriptFile, line,
             QStringLiteral("the definitions file \"%1\" does not exist").arg(name));
    return path;
}

// The text of an entry: without its enclosing quotes, "" standing for one quote. Anything after
// the closing quote (a comment) is not part of the text.
String EntryText(const String& file, int line, QStringView s)
{
    if (!s.startsWith(u'"'))
        return s.toString();
    String text;
    for (qsizetype from = 1;;) {
        const qsizetype quote = s.indexOf(u'"', from);
        if (quote < 0)
            Fail(file, line, QStringLiteral("the text has no closing quote"));
        text += s.mid(from, quote - from);
        if (quote + 1 >= s.size() || s[quote + 1] != u'"')
            return text;
        text += u'"';
        from = quote + 2;
    }
}

bool IsDecimal(QStringView s)
{
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A whole number as the definitions may write it: decimal, or hex after "0x" or "$".
std::optional<qlonglong> WholeNumber(QStringView s)
{
    bool ok = false;
    qlonglong value = 0;
    if (s.startsWith(u"0x", Qt::CaseInsensitive))
        value = s.mid(2).toLongLong(&ok, 16);
    else if (s.startsWith(u'$'))
        value = s.mid(1).toLongLong(&ok, 16);
    else
        value = s.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// A text number; a number that does not fit is a fault of the file, not a text without number.
Word TextNumber(const String& file, int line, QStringView s, qlonglong value)
{
    if (value < 0 || value > 0xFFFF)
        Fail(file, line, QStringLiteral("the text number %1 is outside 0 to 65535").arg(s));
    return Word(value);
}

// A name as the definitions are matched: without regard to case. Names are ASCII as a rule,
// lowered here without the Unicode tables; any other keeps the full lowering.
String NameKey(QStringView s)
{
    String key(s.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80)
            return s.toString().toLower();
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return key;
}

struct TRcEntry {
    String Name;
    String Text;
    int Line = 0;
    std::optional<Word> Number;
};

// Gives each entry the number of its name from the definitions file: NAME = number followed by
// one closing character (the comma of an enumeration).
void ApplyDefinitions(const String& defsFile, const QStringList& defs,
                      std::vector<TRcEntry>& entries)
{
    QHash<String, size_t> firstByName;
    for (size_t i = entries.size(); i-- > 0;)
        firstByName.insert(NameKey(entries[i].Name), i);
    for (qsizetype n = 0; n < defs.size(); ++n) {
        const String& def = defs[n];
        const qsizetype eq = def.indexOf(u'=');
        if (eq < 0)
            continue;
        const auto it = firstByName.constFind(NameKey(TrimControls(QStringView(def).left(eq))));
        if (it == firstByName.constEnd())
            continue;
        QStringView value = TrimControls(QStringView(def).mid(eq + 1));
        // A last value of an enumeration has no comma; dropping its last digit would give
        // the text a wrong number.
        if (!value.isEmpty() && !value.back().isDigit())
            value.chop(1);
        value = TrimControls(value);
        std::optional<qlonglong> number = WholeNumber(value);
        if (!number && IsDecimal(value))
            number = -1; // too many digits
        if (number)
            entries[*it].Number = TextNumber(defsFile, int(n + 1), value, *number);
    }
}

TLanguageTexts ReadScript(const String& fileName)
{
    enum TState {
        rsOutside,
        rsTable,
        rsInside,
        rsClosed
    };
    const String stringTable = QStringLiteral("STRINGTABLE");
    const String include = QStringLiteral("#include ");

    const QStringList lines = ReadLines(fileName);
    std::vector<TRcEntry> entries;
    String defsFile;
    QStringList defs;
    TState state = rsOutside;
    bool stop = false;
    for (qsizetype n = 0; n < lines.size() && !stop; ++n) {
        const int lineNo = int(n + 1);
        const QStringView line = TrimControls(lines[n]);
        switch (state) {
        case rsOutside:
            if (line == stringTable) {
                state = rsTable;
            } else if (line.startsWith(include)) {
                QStringView name = TrimControls(line.mid(include.size()));
                if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
                    name = name.mid(1, name.size() - 2);
                if (name.isEmpty())
                    break;
                defsFile = ResolveInclude(fileName, lineNo, name.toString());
                defs = ReadLines(defsFile);
            }
            break;
        case rsTable:
            if (line == u"{")
                state = rsInside;
            else if (!line.isEmpty())
                Fail(fileName, lineNo, QStringLiteral("\"{\" expected after STRINGTABLE"));
            break;
        case rsInside:
            if (line == u"}") {
                state = rsClosed;
            } else if (line == stringTable || line == u"{") {
                Fail(fileName, lineNo, QStringLiteral("\"}\" expected before \"%1\"").arg(line));
            } else if (!line.isEmpty()) {
                const qsizetype comma = line.indexOf(u',');
                if (comma < 0)
                    Fail(fileName, lineNo, QStringLiteral("NAME, \"text\" expected"));
                entries.push_back({TrimControls(line.left(comma)).toString(),
                                   EntryText(fileName, lineNo, TrimControls(line.mid(comma + 1))),
                                   lineNo, std::nullopt});
            }
            break;
        case rsClosed:
            if (line == stringTable)
                state = rsTable;
            else if (!line.isEmpty())
                stop = true;
            break;
        }
    }
    if (state != rsClosed)
        Fail(fileName, 0, QStringLiteral("the last STRINGTABLE block is not closed by \"}\""));

    ApplyDefinitions(defsFile, defs, entries);
    TLanguageTexts texts;
    for (const TRcEntry& entry : entries) {
        std::optional<Word> number = entry.Number;
        if (!number && IsDecimal(entry.Name))
            number =
                TextNumber(fileName, entry.Line, entry.Name, WholeNumber(entry.Name).value_or(-1));
        // A name without a number has nowhere to go; the first text of a number keeps it.
        if (number)
            texts.Add(*number, entry.Text);
    }
    return texts;
}

} // namespace

bool LoadLanguageRcFile(const String& fileName, TLanguageTexts& texts, String& error)
{
    try {
        texts = ReadScript(fileName);
        error.clear();
        return true;
    } catch (const TRcFault& fault) {
        error = fault.Message;
    } catch (const std::exception& e) {
        error = QStringLiteral("Error in \"%1\": %2")
                    .arg(QDir::toNativeSeparators(fileName), String::fromUtf8(e.what()));
    }
    return false;
}

TLanguageTexts LoadLanguageRcFile(const String& fileName)
{
    TLanguageTexts texts;
    String error;
    if (!LoadLanguageRcFile(fileName, texts, error))
        throw EReadError(error);
    return texts;
}
