/*
 * Reads the head of a project or symbol file, or the same lines from a zip archive's comment, and
 * decides with the user whether a file may be opened. A load clears the former results, checks the
 * first line in ReadLines and passes the following ones to TakeLine, which keeps what the options
 * ask for and says when to stop. Options therefore have to be set before the load and the
 * accessors used after it. CheckProjectFileHeader builds on this for the password, asked through
 * one query shared by the program; ConfirmFileProgramType compares the file's program and versions
 * with the running ones.
 */
#include "files/ProjectData.h"

#include "files/DefinitionText.h"
#include "files/FileUtils.h"
#include "files/IoUserInterface.h"
#include "files/KvnFiles.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Lines longer than this are passed over: no header line comes near it, and a damaged file
// must not make the preview of a folder allocate without bound.
constexpr qsizetype MaxHeaderLineBytes = 1024 * 1024;
constexpr int ReadChunk = 64 * 1024;

// Lines of a stream in one encoding; CR and LF both end a line, and empty lines are dropped
// (the header reader passes over them anyway).
class THeaderLineReader {
public:
    THeaderLineReader(TStream* AStream, const TKvnEncoding& AEncoding)
        : FStream(AStream), FEncoding(AEncoding), FUnit(AEncoding.IsUTF16() ? 2 : 1)
    {}

    // FLine gathers one line's raw bytes across reads and is decoded when complete, so a character
    // cut by a chunk border stays whole. With CR LF the LF closes an empty line, which is dropped.
    bool Next(String& ALine)
    {
        for (;;) {
            while (FPos + FUnit <= FBuffer.size()) {
                const qsizetype end = FindLineEnd();
                if (end < 0) {
                    // No line end yet: take all whole units and leave an odd byte for the next
                    // read. With 2-byte units and 7 bytes left, 6 are taken.
                    Take(FBuffer.size() - (FBuffer.size() - FPos) % FUnit);
                    break;
                }
                Take(end);
                FPos = end + FUnit;
                if (FLine.isEmpty() || FTooLong) {
                    FLine.clear();
                    FTooLong = false;
                    continue;
                }
                ALine = FEncoding.Decode(FLine.constData(), FLine.size());
                FLine.clear();
                return true;
            }
            FBuffer.remove(0, FPos);
            FPos = 0;
            if (FEnd)
                break;
            const qsizetype kept = FBuffer.size();
            FBuffer.resize(kept + ReadChunk);
            const int got = FStream->Read(FBuffer.data() + kept, ReadChunk);
            FBuffer.resize(kept + std::max(got, 0));
            FEnd = got <= 0;
        }
        if (FLine.isEmpty() || FTooLong)
            return false;
        ALine = FEncoding.Decode(FLine.constData(), FLine.size());
        FLine.clear();
        return true;
    }

private:
    qsizetype FindLineEnd() const
    {
        const char* data = FBuffer.constData();
        // Steps by whole units, so half of a 2-byte character cannot pass for a line end: U+010A
        // holds the byte 0x0A, but its other byte is not 0 and it counts as 'x'.
        for (qsizetype at = FPos; at + FUnit <= FBuffer.size(); at += FUnit) {
            const char c = FUnit == 1                ? data[at]
                           : FEncoding.IsBigEndian() ? (data[at] == 0 ? data[at + 1] : 'x')
                                                     : (data[at + 1] == 0 ? data[at] : 'x');
            if (c == '\r' || c == '\n')
                return at;
        }
        return -1;
    }
    void Take(qsizetype AEnd)
    {
        if (!FTooLong)
            FLine.append(FBuffer.constData() + FPos, AEnd - FPos);
        // From here the rest of the line is skipped without being stored, until Next meets its end
        // and resets the flag.
        if (FLine.size() > MaxHeaderLineBytes) {
            FTooLong = true;
            FLine.clear();
        }
        FPos = AEnd;
    }

    TStream* FStream;
    TKvnEncoding FEncoding;
    int FUnit;
    QByteArray FBuffer;
    qsizetype FPos = 0;
    QByteArray FLine;
    bool FTooLong = false;
    bool FEnd = false;
};

bool Begins(const String& ALine, const char16_t* ACode)
{
    const QStringView code(ACode);
    return ALine.startsWith(code) &&
           (ALine.size() == code.size() || ALine.at(code.size()) == QLatin1Char(' '));
}

// A field text as written: one quoted token is unquoted, a text that only begins with a quote
// loses every such quote (files of old writers), and the escapes are undone.
String FieldText(const String& AText)
{
    String text = AText.trimmed();
    if (!text.isEmpty() && (text.at(0) == QLatin1Char('\'') || text.at(0) == QLatin1Char('"'))) {
        // The text counts as one quoted token when a single field reaches to the end of the line.
        // Otherwise all quotes of the opening kind go, also inside the text; quotes of the other
        // kind stay.
        String line = QLatin1Char(' ') + text;
        TDecodeCountArray fields;
        SplitDataLine(fields, String(), QLatin1Char(' '), line, QLatin1Char(' '));
        if (fields.Count == 1 && fields.Fields[0].End == line.size())
            text = fields.Fields[0].Text;
        else
            text.remove(text.at(0));
    }
    return UnescapeControlChars(text);
}

// The first token of AText (quoted, with single quotes doubled inside, or up to a blank) and
// what follows it; false when nothing separates them.
bool SplitNameAndRest(const String& AText, String& AName, String& ARest)
{
    // AName and ARest are left alone on false, which TakeLine relies on to take the whole text of
    // a .Name record.
    if (AText.isEmpty())
        return false;
    const QChar quote = AText.at(0);
    qsizetype end = 0;
    if (quote == QLatin1Char('\'') || quote == QLatin1Char('"')) {
        end = 1;
        while (end < AText.size()) {
            if (AText.at(end) == quote) {
                // A doubled single quote does not close the name: in 'a''b' c the scan passes
                // positions 2 and 3 together, closes at 5 and leaves end at 6, so ARest is the c
                // with its leading blank. Double quotes have no such escape.
                if (quote == QLatin1Char('\'') && end + 1 < AText.size() &&
                    AText.at(end + 1) == quote) {
                    end += 2;
                    continue;
                }
                ++end;
                break;
            }
            ++end;
        }
    } else {
        end = AText.indexOf(QLatin1Char(' '));
        if (end < 0)
            end = AText.size();
    }
    if (end >= AText.size())
        return false;
    AName = FieldText(AText.left(end));
    ARest = AText.mid(end);
    return true;
}

void AddAll(TStringList& AList, const QStringList& AItems)
{
    for (const String& item : AItems)
        AList.Add(item);
}

int TokenNumber(const String& AText)
{
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    return ok ? value : -1;
}

TFilePasswordQuery& PasswordQuery()
{
    static TFilePasswordQuery query;
    return query;
}

} // namespace

// The record's code is itself the first token, so the fields start at 1: .Title 'Pump' 1033 has
// its title at 1 and its language at 2.
QStringList SplitHeaderTokens(const String& ALine, QChar)
{
    String line = QLatin1Char(' ') + ALine.trimmed();
    QStringList tokens;
    if (line.size() == 1)
        return tokens;
    TDecodeCountArray fields;
    SplitDataLine(fields, String(), QLatin1Char(' '), line, QLatin1Char(' '));
    for (int i = 0; i < fields.Count; ++i)
        tokens << UnescapeControlChars(fields.Fields[static_cast<size_t>(i)].Text);
    return tokens;
}

// Resets results only; the options and the language stay, so one object can load several files
// with the same settings.
void TProjectData::Clear()
{
    FType = ft_Unknown;
    FZipFile = false;
    FTitles.Clear();
    FTitleLanguages.clear();
    FName.clear();
    FHeader.Clear();
    FComments.Clear();
    FAppData.Clear();
    FDataNames.Clear();
    FDataValues.Clear();
    FConnCount = 0;
    FTitlesDone = false;
}

// An empty name returns before anything is cleared, while a file that cannot be opened leaves the
// object empty.
bool TProjectData::LoadFromFile(const String& AFileName)
{
    if (AFileName.isEmpty())
        return false;
    std::unique_ptr<TFileStream> stream;
    try {
        stream = std::make_unique<TFileStream>(AFileName, fmOpenRead | fmShareDenyNone);
    } catch (const EStreamError&) {
        Clear();
        return false;
    }
    return LoadFromStream(stream.get());
}

bool TProjectData::LoadFromStream(TStream* AStream)
{
    Clear();
    if (!AStream)
        return false;
    // An archive is not searched for a header: the lines come from its comment and go through the
    // same ReadLines.
    if (FCanBeZiped && IsZipStream(AStream)) {
        FZipFile = true;
        String comment;
        ReadZipComment(AStream, 0, comment);
        comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QStringList lines = comment.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        qsizetype next = 0;
        return ReadLines([&](String& ALine) {
            if (next >= lines.size())
                return false;
            ALine = lines.at(next++);
            return true;
        });
    }
    const std::optional<TKvnEncoding> encoding = GetStreamEncoding(AStream);
    if (!encoding)
        return false;
    // The header is read from the start of the stream, behind the encoding's preamble, wherever
    // the caller stood; the position is put back afterwards so that the caller can go on from
    // there.
    const Int64 position = AStream->Position();
    AStream->SetPosition(encoding->Preamble().size());
    THeaderLineReader reader(AStream, *encoding);
    const bool result = ReadLines([&](String& ALine) { return reader.Next(ALine); });
    AStream->SetPosition(position);
    return result;
}

// True means that the first line is a known header, not that all wanted records were found.
// ANextLine must give each line once and answer false at the end.
bool TProjectData::ReadLines(const std::function<bool(String&)>& ANextLine)
{
    String line;
    if (!ANextLine(line))
        return false;
    const QStringView projectCode(ProjectHeaderCode);
    const QStringView symbolCode(SymbolHeaderCode);
    if (line.startsWith(projectCode)) {
        FType = ft_Projekt;
        if (FLoadHeader)
            AddAll(FHeader, SplitHeaderTokens(line));
        if (!FLoadTitle && FMaxComment == 0 && FMaxData == 0 && !FLoadAppdata && !FLoadName)
            return true;
    } else if (line.startsWith(symbolCode)) {
        if (FLoadHeader)
            AddAll(FHeader, SplitHeaderTokens(line));
        FType = ft_Symbol;
        if (!FLoadTitle && !FLoadName && !FCountConns)
            return true;
    } else {
        return false;
    }
    while (ANextLine(line))
        if (TakeLine(line) == TStep::Stop)
            return true;
    return true;
}

bool TProjectData::WantsMoreAfterTitle() const
{
    if (FType == ft_Symbol)
        return FLoadName || FCountConns;
    return FLoadAppdata || FMaxComment != 0 || FMaxData != 0;
}

TProjectData::TStep TProjectData::TakeLine(const String& ALine)
{
    const bool isTitle = Begins(ALine, u".Title");
    if (FLoadTitle && !FTitlesDone && FTitles.Count() > 0 && !isTitle) {
        // A symbol's titles end at its first other line.
        FTitlesDone = true;
        if (!WantsMoreAfterTitle())
            return TStep::Stop;
    }
    if (FLoadTitle && isTitle) {
        if (FTitlesDone)
            return TStep::Next;
        const QStringList tokens = SplitHeaderTokens(ALine);
        if (ALine.size() > 7 && tokens.size() >= 2) {
            const int language =
                FType == ft_Symbol && tokens.size() > 2 ? std::max(TokenNumber(tokens[2]), 0) : 0;
            FTitles.Add(tokens[1]);
            FTitleLanguages.append(language);
            // A project has one title, and a match in the wanted language needs no other, so
            // collecting ends. Asked for 1033, a symbol with titles for 1031, 1033 and 1036 keeps
            // the first two.
            if (language == FLanguageCode || FType == ft_Projekt) {
                FTitlesDone = true;
                if (!WantsMoreAfterTitle())
                    return TStep::Stop;
            }
        }
        return TStep::Next;
    }
    if (FMaxComment != 0 && Begins(ALine, u".Comment")) {
        // 9 is the 8-character code and its blank; .AppData and .ProText have the same length.
        FComments.Add(FieldText(ALine.mid(9)));
        return TStep::Next;
    }
    if (FLoadAppdata && Begins(ALine, u".AppData")) {
        FAppData.Add(FieldText(ALine.mid(9)));
        return TStep::Next;
    }
    if (FMaxData != 0 && Begins(ALine, u".ProText")) {
        String name;
        String rest;
        // A name without a value is skipped whole, which keeps FDataNames and FDataValues the same
        // length, index for index.
        if (!SplitNameAndRest(ALine.mid(9).trimmed(), name, rest))
            return TStep::Next;
        FDataNames.Add(name);
        FDataValues.Add(FieldText(rest));
        // A positive limit ends the reading with the record that fills it; a negative one sets no
        // limit.
        return FMaxData > 0 && FDataValues.Count() >= FMaxData ? TStep::Stop : TStep::Next;
    }
    if (FLoadName && Begins(ALine, u".Name")) {
        String rest;
        const String text = ALine.mid(6).trimmed();
        if (!SplitNameAndRest(text, FName, rest))
            FName = FieldText(text);
        // The name ends the reading, so records behind it are not taken.
        return TStep::Stop;
    }
    if (FCountConns && ALine.startsWith(QLatin1String(".con"))) {
        ++FConnCount;
        return TStep::Next;
    }
    // A symbol header inside the file or a page record marks the end of the head; stopping here
    // spares reading the body of a large file.
    if (ALine.contains(QStringView(SymbolHeaderCode)) || Begins(ALine, PageRecordCode))
        return TStep::Stop;
    return TStep::Next;
}

// A lone title is used whatever its language. Of several, the asked language wins, then the last
// one for 1033: titles for 1031 and 1033 give the second when 1036 is asked. Otherwise the answer
// is empty.
String TProjectData::Title() const
{
    if (FTitles.Count() == 0)
        return String();
    if (FTitles.Count() == 1)
        return FTitles.Strings(0);
    for (int i = 0; i < FTitles.Count(); ++i)
        if (FTitleLanguages.value(i) == FLanguageCode)
            return FTitles.Strings(i);
    for (int i = FTitles.Count() - 1; i >= 0; --i)
        if (FTitleLanguages.value(i) == 1033)
            return FTitles.Strings(i);
    return String();
}

String TProjectData::FileVersion() const
{
    return FType == ft_Projekt && FHeader.Count() > 2 ? FHeader.Strings(2) : String();
}

int TProjectData::ProgramType() const
{
    // Field 7 exists from 8 fields on; -1 stands for a symbol, a short header or a text that is no
    // number.
    return FType == ft_Projekt && FHeader.Count() >= 8 ? TokenNumber(FHeader.Strings(7)) : -1;
}

int TProjectData::SymbolType1() const
{
    if (FType != ft_Symbol || FHeader.Count() < 9)
        return -1;
    // Field 8 holds both types with a comma between: 3,12 gives 3 here and 12 in SymbolType2,
    // which answers -1 without the comma.
    return TokenNumber(FHeader.Strings(8).section(QLatin1Char(','), 0, 0));
}

int TProjectData::SymbolType2() const
{
    if (FType != ft_Symbol || FHeader.Count() < 9 || !FHeader.Strings(8).contains(u','))
        return -1;
    return TokenNumber(FHeader.Strings(8).section(QLatin1Char(','), 1, 1));
}

String GetProjectFileTitle(const String& AFileName, int ALanguageCode)
{
    TProjectData data;
    data.SetLanguageCode(ALanguageCode);
    data.LoadFromFile(AFileName);
    return data.Title();
}

void SetFilePasswordQuery(TFilePasswordQuery AQuery)
{
    PasswordQuery() = std::move(AQuery);
}

bool HasFilePasswordQuery()
{
    return static_cast<bool>(PasswordQuery());
}

TFilePasswordQuery FilePasswordQuery()
{
    // Hands out a copy, so a caller can install another query and put this one back later.
    return PasswordQuery();
}

String ScrambleHeaderPassword(const String& APassword)
{
    String result = APassword;
    // The key is the length, which the change leaves as it is, so the function undoes itself: dog
    // with key 3 becomes gld, and that becomes dog again.
    const auto key = static_cast<char16_t>(APassword.size());
    for (QChar& c : result)
        c = QChar(static_cast<char16_t>(c.unicode() ^ key));
    return result;
}

void ClearOldPasswordFlag(int& AStatus, const String& APassword, const String& AVersion)
{
    // Up to version 4.02 the flag does not count when the password is blank; left set, it would
    // bring up a question for an empty password.
    if (APassword.trimmed().isEmpty() && CompareDecimalText(AVersion, QStringLiteral("4.02")) <= 0)
        AStatus &= ~ProjectPasswordMask;
}

std::optional<TProFileType> FirstLineKind(const String& AFileName)
{
    QFile file(ResolveFileName(AFileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(64);
    // No answer for a file that cannot be opened, is empty or is a zip archive, which
    // LoadFromStream reads through its comment; ft_Unknown is kept for content with another
    // beginning.
    if (head.isEmpty() || head.startsWith("PK\x03\x04"))
        return std::nullopt;
    String text;
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        QStringDecoder decode(head.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE);
        text = decode(head.mid(2));
    } else {
        // The header codes are ASCII, whatever the code page of the rest.
        text = QString::fromLatin1(head.startsWith("\xEF\xBB\xBF") ? head.mid(3) : head);
    }
    if (text.startsWith(QStringView(ProjectHeaderCode), Qt::CaseInsensitive))
        return ft_Projekt;
    if (text.startsWith(QStringView(SymbolHeaderCode), Qt::CaseInsensitive))
        return ft_Symbol;
    return ft_Unknown;
}

// False means that a password is set and was not given. A file without a usable project header
// passes with AVersion empty, AProgramType 0 and ADefVersion untouched, so the caller has to
// initialise the last.
bool CheckProjectFileHeader(const String& AFileName, String& AVersion, int& AProgramType,
                            int& ADefVersion)
{
    TProjectData data;
    data.SetLoadHeader(true);
    data.SetLoadTitle(false);
    data.SetMaxComment(0);
    data.SetMaxData(0);
    AVersion.clear();
    AProgramType = 0;
    // A symbol's header holds other fields where a project's holds its status and password.
    if (!data.LoadFromFile(AFileName) || data.Type() != ft_Projekt || data.Header().Count() < 8)
        return true;
    const TStringList& header = data.Header();
    AVersion = header.Strings(2);
    AProgramType = std::max(TokenNumber(header.Strings(7)), 0);
    ADefVersion = header.Count() >= 18 ? std::max(TokenNumber(header.Strings(17)), 0) : 0;
    bool isNumber = false;
    int status = header.Strings(4).trimmed().toInt(&isNumber);
    if (!isNumber)
        return true;
    const String password =
        ScrambleHeaderPassword(header.Count() >= 16 ? header.Strings(15) : String());
    ClearOldPasswordFlag(status, password, AVersion);
    if ((status & ProjectPasswordMask) == 0)
        return true;
    // Asked until it matches or the user cancels; nobody to ask: the file stays closed.
    String typed;
    while (PasswordQuery() && PasswordQuery()(GetLanguageText(1617), 217, typed)) {
        if (typed == password)
            return true;
        typed.clear();
    }
    return false;
}

bool ConfirmFileProgramType(bool AAsSymbol, const String& AVersion, int AFileProgramType,
                            int AFileFormat, int AProgramDefVersion, int AFileDefVersion)
{
    if (AAsSymbol || AFileFormat > 1)
        return true;
    const TIoUserInterface& ui = IoUserInterface();
    // Without a Question handler the answer is no, so the file is refused; a notice without its
    // handler goes to the log and passes.
    const auto ask = [&](const String& AText) { return ui.Question && ui.Question(AText); };
    const auto tell = [&](const String& AText) {
        if (ui.Notice)
            ui.Notice(AText);
        else
            qInfo("%s", qUtf8Printable(AText));
        return true;
    };
    const int running = ::ProgramType();
    bool passed = true;
    if (AFileProgramType != running && CompareDecimalText(AVersion, QStringLiteral("1.04")) >= 0) {
        const String fileTitle = GetDefaultProgramTitle(AFileProgramType);
        const String ownTitle = GetDefaultProgramTitle(running);
        const String question = Format(GetLanguageText(1323), {fileTitle, ownTitle});
        const String notice = Format(GetLanguageText(1324), {fileTitle});
        const auto in = [&](std::initializer_list<int> ATypes) {
            return std::find(ATypes.begin(), ATypes.end(), AFileProgramType) != ATypes.end();
        };
        // The table depends on the direction: program 2 only announces a file of type 1 or 4 but
        // asks for type 3, while program 4 asks for 1, 2 and 3. A pairing not listed passes
        // silently.
        switch (running) {
        case 1:
            passed = in({2, 3}) ? ask(question) : in({4}) ? tell(notice) : true;
            break;
        case 2:
            passed = in({1, 4}) ? tell(notice) : in({3}) ? ask(question) : true;
            break;
        case 3:
            passed = in({1, 4}) ? tell(notice) : in({2}) ? ask(question) : true;
            break;
        case 4:
            passed = in({1, 2, 3}) ? ask(question) : true;
            break;
        default:
            break;
        }
    }
    // Versions compare as numbers: "V9.0" is older than "V17.0".
    if (passed && AProgramDefVersion < AFileDefVersion &&
        CompareDecimalText(AVersion, QStringLiteral("V17.0")) <= 0) {
        // Reached after a yes to the program question too, so the user can be asked twice. With
        // AProgramDefVersion 3 and a V17.0 file of definition version 5, the texts are V17.0/5 and
        // 17.0/3.
        const String program = QStringLiteral("17.0/") + String::number(AProgramDefVersion);
        return ask(Format(
            GetLanguageText(1618),
            {AVersion + QLatin1Char('/') + String::number(AFileDefVersion), program, program}));
    }
    return passed;
}
