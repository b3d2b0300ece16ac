/*
 * Opens a workbook's zip package, finds its sheets and provides the scanner and text conversions
 * for reading its XML parts. TPackage::Read gives a part's bytes, which ReadWorkbookPart uses to
 * match sheet names to part names. TXmlScanner walks such bytes token by token: Next moves on, and
 * the other calls work from the token it has just given. Problems with the package throw through
 * FailRead, while the scanner only records its first error and stops, so its caller has to look
 * for that error after Done. SaveOver is the one step here that changes a file.
 */
#include "platform/spreadsheet/workbooks/Package.h"
#include "platform/spreadsheet/Spreadsheet.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <cctype>

namespace spreadsheet_detail {

void FailRead(const String& FileName, const String& Why)
{
    throw EExcelError(QStringLiteral("Cannot read the workbook \"%1\": %2").arg(FileName, Why));
}

void FailWrite(const String& FileName, const String& Cause)
{
    throw EExcelWriteError(QStringLiteral("Cannot write to file %1: %2").arg(FileName, Cause));
}

// Reads all of Temp before the target is opened. QSaveFile writes to a file of its own and
// replaces FileName only in commit, so an error before that leaves the old file. Temp is not
// removed here.
void SaveOver(const String& FileName, const String& Temp)
{
    QFile file(Temp);
    if (!file.open(QIODevice::ReadOnly))
        FailWrite(FileName, file.errorString());
    const QByteArray bytes = file.readAll();
    QSaveFile target(FileName);
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() ||
        !target.commit())
        FailWrite(FileName, target.errorString());
}

TPackage::TPackage(const String& FileName) : fFileName(FileName)
{
    int error = 0;
    fZip = zip_open(QFile::encodeName(FileName).constData(), ZIP_RDONLY, &error);
    // FailRead throws, and for a constructor that throws no destructor runs, so zip_discard never
    // gets a null handle.
    if (!fZip)
        FailRead(FileName, QStringLiteral("not a workbook package"));
}

TPackage::~TPackage()
{
    zip_discard(fZip);
}

bool TPackage::Has(const String& Name) const
{
    return zip_name_locate(fZip, Name.toUtf8().constData(), 0) >= 0;
}

QByteArray TPackage::Read(const String& Name) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    const QByteArray name = Name.toUtf8();
    if (zip_stat(fZip, name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        FailRead(fFileName, QStringLiteral("the part \"%1\" is missing").arg(Name));
    // A part claiming more than this is damaged, not a list.
    if (stat.size > 512u * 1024u * 1024u)
        FailRead(fFileName, QStringLiteral("the part \"%1\" is too large").arg(Name));
    zip_file_t* file = zip_fopen(fZip, name.constData(), 0);
    if (!file)
        FailRead(fFileName, QStringLiteral("the part \"%1\" cannot be opened").arg(Name));
    // The size comes from the package, so memory is taken only after the limit above has been
    // checked. The buffer can start uninitialized because a read of any other length throws.
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    if (read != zip_int64_t(stat.size))
        FailRead(fFileName, QStringLiteral("the part \"%1\" is damaged").arg(Name));
    return data;
}

namespace {

void CheckXml(const QXmlStreamReader& Xml, const String& FileName, const String& Part)
{
    if (Xml.hasError())
        FailRead(FileName,
                 QStringLiteral("the part \"%1\" is damaged: %2").arg(Part, Xml.errorString()));
}

// A relationship target relative to the workbook's folder, or absolute in the package.
String PartName(const String& Target)
{
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and so does
    // "/xl/worksheets/sheet1.xml"; names in the package have no leading slash.
    if (Target.startsWith(u'/'))
        return Target.mid(1);
    return QStringLiteral("xl/") + Target;
}

bool IsTrue(QStringView Value)
{
    return Value == u"1" || Value == u"true";
}

bool IsHex(QChar C)
{
    return C.isDigit() || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F');
}

// "_xHHHH_" at Pos.
bool IsEscapeAt(const String& Text, qsizetype Pos)
{
    if (Pos + 7 > Text.size() || Text[Pos] != u'_' || Text[Pos + 1] != u'x' ||
        Text[Pos + 6] != u'_')
        return false;
    for (qsizetype i = Pos + 2; i < Pos + 6; ++i)
        if (!IsHex(Text[i]))
            return false;
    return true;
}

} // namespace

// Goes through the relationships first, since a sheet in xl/workbook.xml names its part only by a
// relationship id. Sheets keep the order they have there, and ActiveSheet is an index into that
// order.
TWorkbookPart ReadWorkbookPart(const TPackage& Package)
{
    const String& FileName = Package.FileName();
    const String workbookPart = QStringLiteral("xl/workbook.xml");
    if (!Package.Has(workbookPart))
        FailRead(FileName, QStringLiteral("the package holds no workbook"));

    QHash<String, String> targets;
    const String relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    {
        QXmlStreamReader xml(Package.Read(relsPart));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Relationship")
                targets.insert(xml.attributes().value(QStringLiteral("Id")).toString(),
                               xml.attributes().value(QStringLiteral("Target")).toString());
        }
        CheckXml(xml, FileName, relsPart);
    }

    TWorkbookPart result;
    QXmlStreamReader xml(Package.Read(workbookPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"sheet") {
            // The id attribute is in the relationships namespace, whatever its prefix.
            String id;
            for (const QXmlStreamAttribute& attribute : a)
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
            const String name = a.value(QStringLiteral("name")).toString();
            if (!targets.contains(id))
                FailRead(FileName, QStringLiteral("sheet \"%1\" has no part").arg(name));
            result.Sheets.emplace_back(name, PartName(targets.value(id)));
        } else if (xml.name() == u"workbookView") {
            result.ActiveSheet = a.value(QStringLiteral("activeTab")).toInt();
        } else if (xml.name() == u"workbookPr") {
            result.Date1904 = IsTrue(a.value(QStringLiteral("date1904")));
        }
    }
    CheckXml(xml, FileName, workbookPart);
    // Only now is the number of sheets known. An activeTab out of range, such as 3 with 3 sheets,
    // becomes 0. Without sheets the result is 0 too, so it need not be a valid index.
    if (result.ActiveSheet < 0 || size_t(result.ActiveSheet) >= result.Sheets.size())
        result.ActiveSheet = 0;
    return result;
}

// Turns a reference such as "B3" into Row 2 and Column 1, both counted from 0. On false both are
// left as they were.
bool CellPosition(QByteArrayView Reference, size_t& Row, size_t& Column)
{
    qsizetype i = 0;
    size_t column = 0;
    while (i < Reference.size() && i < 4 && std::isalpha(uchar(Reference[i]))) {
        // Base 26 with A as 1: XFD is (24 * 26 + 6) * 26 + 4 = 16384, the last column allowed.
        // Four letters come to at least 18279 and fail the limit below; a fifth is left to the row
        // number, which then does not parse.
        column = column * 26 + size_t(std::toupper(uchar(Reference[i])) - 'A' + 1);
        ++i;
    }
    bool ok = false;
    const qulonglong row = Reference.sliced(i).toULongLong(&ok);
    if (i == 0 || !ok || row == 0 || column > 16384 || row > 1048576)
        return false;
    Row = size_t(row - 1);
    Column = column - 1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// TXmlScanner

namespace {

bool IsSpace(char C)
{
    return C == ' ' || C == '\t' || C == '\n' || C == '\r';
}

// Code must be a valid character number, which Decode checks before. U+20AC takes the three-byte
// branch and gives E2 82 AC.
void AppendUtf8(QByteArray& Out, char32_t Code)
{
    if (Code < 0x80)
        Out += char(Code);
    else if (Code < 0x800) {
        Out += char(0xC0 | (Code >> 6));
        Out += char(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += char(0xE0 | (Code >> 12));
        Out += char(0x80 | ((Code >> 6) & 0x3F));
        Out += char(0x80 | (Code & 0x3F));
    } else {
        Out += char(0xF0 | (Code >> 18));
        Out += char(0x80 | ((Code >> 12) & 0x3F));
        Out += char(0x80 | ((Code >> 6) & 0x3F));
        Out += char(0x80 | (Code & 0x3F));
    }
}

QByteArrayView LocalName(QByteArrayView Name)
{
    const qsizetype colon = Name.lastIndexOf(':');
    return colon < 0 ? Name : Name.sliced(colon + 1);
}

} // namespace

// fData and fSize are taken from fXml, so fXml has to be declared before them. Names and raw texts
// are views into this data and not copies.
TXmlScanner::TXmlScanner(const QByteArray& Xml)
    : fXml(Xml), fData(fXml.constData()), fSize(fXml.size())
{}

void TXmlScanner::Fail(const String& Why)
{
    // Only the first error is kept, with the position it had before the move to the end. That move
    // ends the loop in Next, and clearing fOpen keeps Next from adding that an element is still
    // open.
    if (fError.isEmpty())
        fError = QStringLiteral("%1 at byte %2").arg(Why).arg(fPos);
    fPos = fSize;
    fOpen.clear();
}

// Entities and character references; XML's line ends (CR LF and CR read as LF).
bool TXmlScanner::Decode(QByteArrayView Raw, QByteArray& Out)
{
    // Example: "a&#x41;&lt;" followed by CR LF gives "aA<" and a single LF.
    Out.clear();
    Out.reserve(Raw.size());
    for (qsizetype i = 0; i < Raw.size(); ++i) {
        const char c = Raw[i];
        if (c == '\r') {
            Out += '\n';
            if (i + 1 < Raw.size() && Raw[i + 1] == '\n')
                ++i;
            continue;
        }
        if (c != '&') {
            Out += c;
            continue;
        }
        const qsizetype end = Raw.indexOf(';', i);
        if (end < 0) {
            Fail(QStringLiteral("an entity does not end"));
            return false;
        }
        const QByteArrayView entity = Raw.sliced(i + 1, end - i - 1);
        if (entity == "lt")
            Out += '<';
        else if (entity == "gt")
            Out += '>';
        else if (entity == "amp")
            Out += '&';
        else if (entity == "quot")
            Out += '"';
        else if (entity == "apos")
            Out += '\'';
        else if (entity.startsWith('#')) {
            bool ok = false;
            const uint code = entity.startsWith("#x") ? entity.sliced(2).toUInt(&ok, 16)
                                                      : entity.sliced(1).toUInt(&ok, 10);
            // Surrogates, D800 to DFFF, and anything above 10FFFF are no characters and have no
            // UTF-8 form.
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
                Fail(QStringLiteral("a bad character reference"));
                return false;
            }
            AppendUtf8(Out, char32_t(code));
        } else {
            Fail(QStringLiteral("the unknown entity \"%1\"").arg(QString::fromUtf8(entity)));
            return false;
        }
        i = end;
    }
    return true;
}

TXmlScanner::TToken TXmlScanner::Next()
{
    // A self-closing tag comes as Start and then this End, so an empty element looks the same to
    // the caller whether written as one tag or two.
    if (fPendingEnd) {
        fPendingEnd = false;
        fName = LocalName(fOpen.back());
        fOpen.pop_back();
        return End;
    }
    while (fPos < fSize) {
        const char* at = fData + fPos;
        const qsizetype left = fSize - fPos;
        if (*at != '<') {
            const qsizetype next = QByteArrayView(at, left).indexOf('<');
            const qsizetype length = next < 0 ? left : next;
            fRaw = QByteArrayView(at, length);
            fCData = false;
            fPos += length;
            return Text;
        }
        const QByteArrayView rest(at, left);
        if (rest.startsWith("<?") || rest.startsWith("<!--")) {
            const bool instruction = rest.startsWith("<?");
            const qsizetype end = rest.indexOf(instruction ? "?>" : "-->");
            if (end < 0) {
                Fail(QStringLiteral("a comment or instruction does not end"));
                break;
            }
            fPos += end + (instruction ? 2 : 3);
        } else if (rest.startsWith("<![CDATA[")) {
            const qsizetype end = rest.indexOf("]]>");
            if (end < 0) {
                Fail(QStringLiteral("a character section does not end"));
                break;
            }
            // The opening mark is 9 bytes long. fCData tells TextValue that an ampersand in here
            // is just a character.
            fRaw = rest.sliced(9, end - 9);
            fCData = true;
            fPos += end + 3;
            return Text;
        } else if (rest.startsWith("<!")) {
            // Comments and character sections begin the same way and were tested above, so what
            // gets here is a declaration such as DOCTYPE. Without one, no entities beyond those
            // Decode knows can be defined.
            Fail(QStringLiteral("a document type is not allowed"));
            break;
        } else if (rest.startsWith("</")) {
            const qsizetype end = rest.indexOf('>');
            if (end < 0) {
                Fail(QStringLiteral("a tag does not end"));
                break;
            }
            QByteArrayView name = rest.sliced(2, end - 2).trimmed();
            // Compares full names with their prefix, so an element opened as x:c must be closed as
            // x:c; only fName is cut to the local name.
            if (fOpen.empty() || fOpen.back() != name) {
                Fail(QStringLiteral("the end tag \"%1\" closes no open element")
                         .arg(QString::fromUtf8(name)));
                break;
            }
            fOpen.pop_back();
            fName = LocalName(name);
            fPos += end + 1;
            return End;
        } else
            return StartTag();
    }
    if (!fOpen.empty())
        Fail(QStringLiteral("the part ends inside an element"));
    return Done;
}

// Works with its own position i and sets fPos only when the whole tag has been read, so an error
// reports the byte where the tag begins. The attributes stay until the next start tag clears them.
TXmlScanner::TToken TXmlScanner::StartTag()
{
    qsizetype i = fPos + 1;
    const qsizetype nameStart = i;
    while (i < fSize && !IsSpace(fData[i]) && fData[i] != '>' && fData[i] != '/')
        ++i;
    const QByteArrayView name(fData + nameStart, i - nameStart);
    if (name.isEmpty()) {
        Fail(QStringLiteral("a tag has no name"));
        return Done;
    }
    fAttributes.clear();
    for (;;) {
        while (i < fSize && IsSpace(fData[i]))
            ++i;
        if (i >= fSize) {
            Fail(QStringLiteral("a tag does not end"));
            return Done;
        }
        if (fData[i] == '>') {
            ++i;
            break;
        }
        if (fData[i] == '/') {
            if (i + 1 >= fSize || fData[i + 1] != '>') {
                Fail(QStringLiteral("a tag does not end"));
                return Done;
            }
            i += 2;
            fPendingEnd = true;
            break;
        }
        const qsizetype attributeStart = i;
        while (i < fSize && fData[i] != '=' && !IsSpace(fData[i]) && fData[i] != '>')
            ++i;
        const QByteArrayView attribute(fData + attributeStart, i - attributeStart);
        while (i < fSize && IsSpace(fData[i]))
            ++i;
        if (i + 1 >= fSize || fData[i] != '=') {
            Fail(QStringLiteral("an attribute has no value"));
            return Done;
        }
        ++i;
        while (i < fSize && IsSpace(fData[i]))
            ++i;
        const char quote = i < fSize ? fData[i] : 0;
        if (quote != '"' && quote != '\'') {
            Fail(QStringLiteral("an attribute value is not quoted"));
            return Done;
        }
        const qsizetype valueStart = ++i;
        while (i < fSize && fData[i] != quote)
            ++i;
        if (i >= fSize) {
            Fail(QStringLiteral("an attribute value does not end"));
            return Done;
        }
        fAttributes.emplace_back(LocalName(attribute),
                                 QByteArrayView(fData + valueStart, i - valueStart));
        ++i;
    }
    fPos = i;
    fOpen.push_back(name);
    fName = LocalName(name);
    return Start;
}

// Finds by local name, so "id" also matches "r:id", and the first match counts. A value with an
// ampersand is decoded into fDecoded, which the next decoding overwrites, so use or copy it before
// then. A missing attribute and a failed decoding both give an empty view.
QByteArrayView TXmlScanner::Attribute(QByteArrayView LocalName)
{
    for (const auto& [name, value] : fAttributes)
        if (name == LocalName) {
            if (!value.contains('&'))
                return value;
            return Decode(value, fDecoded) ? QByteArrayView(fDecoded) : QByteArrayView();
        }
    return {};
}

String TXmlScanner::TextValue()
{
    if (fCData || (!fRaw.contains('&') && !fRaw.contains('\r')))
        return String::fromUtf8(fRaw);
    return Decode(fRaw, fDecoded) ? String::fromUtf8(fDecoded) : String();
}

// Call it right after a Start, whose element is the depth of 1 to begin with. It stops past the
// matching End, which for a self-closing element is the pending one.
void TXmlScanner::SkipElement()
{
    for (int depth = 1; depth > 0;) {
        const TToken token = Next();
        if (token == Done)
            return;
        depth += token == Start ? 1 : token == End ? -1 : 0;
    }
}

// Starts the same way as SkipElement. Text of inner elements is joined in: two children holding
// "a" and "b" give "ab".
String TXmlScanner::ElementText()
{
    String text;
    for (int depth = 1; depth > 0;) {
        const TToken token = Next();
        if (token == Done)
            break;
        if (token == Text)
            text += TextValue();
        depth += token == Start ? 1 : token == End ? -1 : 0;
    }
    return text;
}

bool IsPackage(const QByteArray& Head)
{
    // A zip file's first entry starts with these four bytes; a package without entries starts
    // differently and gives false.
    return Head.startsWith("PK\x03\x04");
}

String UnescapeXString(const String& Text)
{
    if (!Text.contains(QStringLiteral("_x")))
        return Text;
    String result;
    result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (IsEscapeAt(Text, i)) {
            // "_x0041_" gives "A". The 6 added below and the 1 of the loop pass over the whole
            // escape, so its result is not looked at again: "_x005F_x0041_" gives the text
            // "_x0041_".
            result += QChar(char16_t(Text.mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 6;
        } else
            result += Text[i];
    }
    return result;
}

// Counterpart of UnescapeXString. An underscore that begins something like an escape is itself
// written as "_x005F_", or reading would change the text. CR is escaped, since Decode would read
// it as LF; tab and LF go as they are.
String EscapeXString(const String& Text)
{
    const auto needs = [&](qsizetype i) {
        const char16_t c = Text[i].unicode();
        return (c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF ||
               IsEscapeAt(Text, i);
    };
    qsizetype first = 0;
    while (first < Text.size() && !needs(first))
        ++first;
    if (first == Text.size())
        return Text;
    String result = Text.left(first);
    for (qsizetype i = first; i < Text.size(); ++i) {
        if (needs(i))
            result += QStringLiteral("_x") +
                      String::number(Text[i].unicode(), 16).rightJustified(4, u'0').toUpper() +
                      u'_';
        else
            result += Text[i];
    }
    return result;
}

} // namespace spreadsheet_detail
