/*
 * Opens a workbook's zip package, reads whole parts from it and finds the part that holds each
 * sheet. ReadWorkbookPart first loads the relationship ids and then resolves each sheet through
 * them, keeping the sheets in workbook order. FailRead and FailWrite always throw, so code after a
 * failed check never runs. Further helpers replace a file on saving, parse cell references and
 * convert the _xHHHH_ escapes in text.
 */
#include "platform/spreadsheet/Package.h"
#include "platform/spreadsheet/Spreadsheet.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <zip.h>

namespace spreadsheet_detail {

void FailRead(const String& FileName, const String& Why)
{
    throw EExcelError(QStringLiteral("Cannot read the workbook \"%1\": %2").arg(FileName, Why));
}

void FailWrite(const String& FileName, const String& Cause)
{
    throw EExcelWriteError(QStringLiteral("Cannot write to file %1: %2").arg(FileName, Cause));
}

// QSaveFile writes to a temporary file of its own and replaces the target only on commit, so a
// failure at any step leaves the existing file as it was. Temp is held in memory as a whole and is
// not deleted here.
void SaveOver(const String& FileName, const String& Temp)
{
    QFile file(Temp);
    if (!file.open(QIODevice::ReadOnly))
        FailWrite(FileName, file.errorString());
    const QByteArray bytes = file.readAll();
    QSaveFile target(FileName);
    // The order matters: commit runs only after every byte was accepted, so a short write can't
    // replace the target.
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() ||
        !target.commit())
        FailWrite(FileName, target.errorString());
}

TPackage::TPackage(const String& FileName) : fFileName(FileName)
{
    int error = 0;
    fZip = zip_open(QFile::encodeName(FileName).constData(), ZIP_RDONLY, &error);
    if (!fZip)
        FailRead(FileName, QStringLiteral("not a workbook package"));
}

TPackage::~TPackage()
{
    // Closes the archive without writing anything. The handle is never null here, because a
    // constructor that throws leaves no object to destroy.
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
    // The size may be used only when the valid flag says it was filled in.
    if (zip_stat(fZip, name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        FailRead(fFileName, QStringLiteral("the part \"%1\" is missing").arg(Name));
    // A part claiming more than this is damaged, not a list.
    if (stat.size > 512u * 1024u * 1024u)
        FailRead(fFileName, QStringLiteral("the part \"%1\" is too large").arg(Name));
    zip_file_t* file = zip_fopen(fZip, name.constData(), 0);
    if (!file)
        FailRead(fFileName, QStringLiteral("the part \"%1\" cannot be opened").arg(Name));
    // Left uninitialised because the read fills it; it is returned only if exactly that many bytes
    // arrived.
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    // Closed before the result is checked, since FailRead throws and would leak the handle. A
    // failed read returns -1 and so fails the same comparison.
    zip_fclose(file);
    if (read != zip_int64_t(stat.size))
        FailRead(fFileName, QStringLiteral("the part \"%1\" is damaged").arg(Name));
    return data;
}

namespace {

// Call it after the read loop: atEnd() is also true after an error, so damaged XML would otherwise
// look like a normal end.
void CheckXml(const QXmlStreamReader& Xml, const String& FileName, const String& Part)
{
    if (Xml.hasError())
        FailRead(FileName,
                 QStringLiteral("the part \"%1\" is damaged: %2").arg(Part, Xml.errorString()));
}

// A relationship target relative to the workbook's folder, or absolute in the package.
String PartName(const String& Target)
{
    // "/xl/worksheets/sheet1.xml" loses its slash and "worksheets/sheet1.xml" gains "xl/", so both
    // name the same entry.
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
    // The length test comes first and protects the index accesses after it.
    if (Pos + 7 > Text.size() || Text[Pos] != u'_' || Text[Pos + 1] != u'x' ||
        Text[Pos + 6] != u'_')
        return false;
    for (qsizetype i = Pos + 2; i < Pos + 6; ++i)
        if (!IsHex(Text[i]))
            return false;
    return true;
}

} // namespace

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
    // An index outside the list falls back to the first sheet. It is 0 even when there are no
    // sheets, so check that Sheets isn't empty before using it.
    if (result.ActiveSheet < 0 || size_t(result.ActiveSheet) >= result.Sheets.size())
        result.ActiveSheet = 0;
    return result;
}

// Letters are base-26 digits from 1 to 26: "AB12" gives 1 * 26 + 2 = 28, so Column is 27 and Row
// is 11. Both outputs stay untouched on failure.
bool CellPosition(QStringView Reference, size_t& Row, size_t& Column)
{
    qsizetype i = 0;
    size_t column = 0;
    // The last column, 16384, is "XFD". Accepting a fourth letter still ends the loop early, and
    // even "AAAA" (18279) is then refused by the limit below.
    while (i < Reference.size() && i < 4 && Reference[i].isLetter()) {
        column = column * 26 + size_t(Reference[i].toUpper().unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    const qulonglong row = Reference.mid(i).toULongLong(&ok);
    if (i == 0 || !ok || row == 0 || column > 16384 || row > 1048576)
        return false;
    Row = size_t(row - 1);
    Column = column - 1;
    return true;
}

bool IsPackage(const QByteArray& Head)
{
    // Looks at the first four bytes only, so the start of a file is enough.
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
            result += QChar(char16_t(Text.mid(i + 2, 4).toUShort(nullptr, 16)));
            // Together with the loop's own step this skips all seven characters. Decoded text is
            // not scanned again, so "_x005F_x000D_" becomes the literal text "_x000D_".
            i += 6;
        } else
            result += Text[i];
    }
    return result;
}

// Inverse of UnescapeXString. Text that already looks like an escape gets its underscore escaped,
// so a literal "_x000D_" becomes "_x005F_x000D_" and reads back unchanged. Tab and line feed pass
// through, but a carriage return is escaped.
String EscapeXString(const String& Text)
{
    const auto needs = [&](qsizetype i) {
        const char16_t c = Text[i].unicode();
        return (c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF ||
               IsEscapeAt(Text, i);
    };
    // Finds the first character to escape, so text that needs none is returned without building a
    // new string.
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
