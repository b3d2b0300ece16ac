/*
 * Turns a workbook file into its worksheets as grids of text. ReadWorkbookSheets looks at the
 * first bytes and hands the file name to ReadBinary, which works through FreeXL, or to
 * ReadPackage, which unzips parts with libzip and walks their XML. Both store texts through
 * SetCell and format doubles through NumberText, so gaps and fractions look alike in both forms.
 * Failures found on the way go to Fail, which throws, so a caller gets the complete list of sheets
 * or an exception.
 */
#include "platform/spreadsheet/Spreadsheet.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <cmath>
#include <memory>

namespace {

// Being noreturn, it can end a function that owes a result, as in ReadWorkbookSheets.
[[noreturn]] void Fail(const String& FileName, const String& Why)
{
    throw EExcelError(QStringLiteral("Cannot read the workbook \"%1\": %2").arg(FileName, Why));
}

// Rows and columns after the last value go.
void Trim(TGrid& Grid)
{
    // Rows are shortened first, since a row left without cells here is what the second loop drops.
    // Empty rows between filled ones stay, so indexes keep matching the sheet.
    for (TRow& row : Grid)
        while (!row.empty() && row.back().isEmpty())
            row.pop_back();
    while (!Grid.empty() && Grid.back().empty())
        Grid.pop_back();
}

// Grows the grid just far enough: row 2, column 1 in an empty grid gives two rows without cells
// and a third holding "" and the text. An empty text returns before anything grows.
void SetCell(TGrid& Grid, size_t Row, size_t Column, const String& Text)
{
    if (Text.isEmpty())
        return;
    if (Grid.size() <= Row)
        Grid.resize(Row + 1);
    if (Grid[Row].size() <= Column)
        Grid[Row].resize(Column + 1);
    Grid[Row][Column] = Text;
}

// A number as the spreadsheet shows it in general format: integers without a fraction.
String NumberText(double Value)
{
    // The range check precedes the cast because converting a double outside qint64 is undefined.
    // 3.0 gives "3", while 1e15 itself falls through and gives "1e+15".
    if (std::isfinite(Value) && std::floor(Value) == Value && std::fabs(Value) < 1e15)
        return String::number(qint64(Value));
    // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 gives "0.3".
    return String::number(Value, 'g', 15);
}

// ---------------------------------------------------------------------------------------------
// The binary form

std::vector<TWorkbookSheet> ReadBinary(const String& FileName)
{
    const void* handle = nullptr;
    const QByteArray path = QFile::encodeName(FileName);
    if (freexl_open(path.constData(), &handle) != FREEXL_OK) {
        // The closer below does not exist yet, so a handle left by a failed open is closed by hand
        // before Fail throws.
        if (handle)
            freexl_close(handle);
        Fail(FileName, QStringLiteral("not a workbook of the binary form"));
    }
    // Owns the handle from here on, so the throws below close the workbook too.
    const std::unique_ptr<const void, int (*)(const void*)> closer(handle, freexl_close);
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        Fail(FileName, QStringLiteral("its sheets cannot be listed"));
    std::vector<TWorkbookSheet> sheets;
    for (unsigned short s = 0; s < count; ++s) {
        TWorkbookSheet sheet;
        const char* name = nullptr;
        // Selecting must come before the dimensions and cell reads, which refer to the active
        // worksheet and take no sheet number.
        if (freexl_get_worksheet_name(handle, s, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(handle, s) != FREEXL_OK)
            Fail(FileName, QStringLiteral("sheet %1 cannot be read").arg(s + 1));
        sheet.Name = String::fromUtf8(name);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
            Fail(FileName, QStringLiteral("sheet \"%1\" has no dimensions").arg(sheet.Name));
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                    Fail(FileName,
                         QStringLiteral("a cell of sheet \"%1\" cannot be read").arg(sheet.Name));
                String text;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    text = String::number(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = NumberText(value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    text = String::fromUtf8(value.value.text_value);
                    break;
                // Empty cells and other types leave the text empty, and SetCell then stores
                // nothing.
                default:
                    break;
                }
                SetCell(sheet.Cells, r, c, text);
            }
        Trim(sheet.Cells);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// ---------------------------------------------------------------------------------------------
// The Open XML package

class TPackage {
public:
    // When this throws, the destructor does not run, so zip_discard never gets a null handle.
    explicit TPackage(const String& FileName) : fFileName(FileName)
    {
        int error = 0;
        fZip = zip_open(QFile::encodeName(FileName).constData(), ZIP_RDONLY, &error);
        if (!fZip)
            Fail(FileName, QStringLiteral("not a workbook package"));
    }
    ~TPackage() { zip_discard(fZip); }
    TPackage(const TPackage&) = delete;
    TPackage& operator=(const TPackage&) = delete;

    bool Has(const String& Name) const
    {
        // Lets ReadPackage ask for a part that may be absent, since Read treats absence as a
        // failure.
        return zip_name_locate(fZip, Name.toUtf8().constData(), 0) >= 0;
    }
    QByteArray Read(const String& Name) const
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        const QByteArray name = Name.toUtf8();
        if (zip_stat(fZip, name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            Fail(fFileName, QStringLiteral("the part \"%1\" is missing").arg(Name));
        // A part claiming more than this is damaged, not a list.
        if (stat.size > 512u * 1024u * 1024u)
            Fail(fFileName, QStringLiteral("the part \"%1\" is too large").arg(Name));
        zip_file_t* file = zip_fopen(fZip, name.constData(), 0);
        if (!file)
            Fail(fFileName, QStringLiteral("the part \"%1\" cannot be opened").arg(Name));
        // The buffer starts with undefined bytes, so it is returned only when the read filled it;
        // a shorter count or -1 counts as damage. The part is closed before that comparison
        // because Fail would leave it open.
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        if (read != zip_int64_t(stat.size))
            Fail(fFileName, QStringLiteral("the part \"%1\" is damaged").arg(Name));
        return data;
    }

private:
    String fFileName;
    zip_t* fZip = nullptr;
};

// Belongs after a reading loop: atEnd turns true at an error too, so a loop over broken XML ends
// like one over a complete part, and this call tells them apart.
void CheckXml(const QXmlStreamReader& Xml, const String& FileName, const String& Part)
{
    if (Xml.hasError())
        Fail(FileName,
             QStringLiteral("the part \"%1\" is damaged: %2").arg(Part, Xml.errorString()));
}

// The text of an element holding runs (<t>, <r><t>), read up to its end.
String RunText(QXmlStreamReader& Xml)
{
    // Expects the reader on the start tag of the holding element and leaves it on the matching end
    // tag, where the caller's loop goes on. Two runs with "rich " and "text" give "rich text".
    String text;
    // Copied, because the view from name() does not outlast the next readNext.
    const String endName = Xml.name().toString();
    while (!Xml.atEnd()) {
        Xml.readNext();
        if (Xml.isEndElement() && Xml.name() == endName)
            break;
        // Phonetic hints are not part of the value.
        if (Xml.isStartElement() && Xml.name() == u"rPh")
            Xml.skipCurrentElement();
        else if (Xml.isStartElement() && Xml.name() == u"t")
            text += Xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return text;
}

// "BC12" gives column 54 and row 11 (from 0); false without letters or digits.
bool CellPosition(QStringView Reference, size_t& Row, size_t& Column)
{
    // Letters are digits of base 26 starting at A = 1, so BC is 2 * 26 + 3 = 55, index 54.
    // Counting from A = 0 would make A and AA the same.
    qsizetype i = 0;
    size_t column = 0;
    while (i < Reference.size() && Reference[i].isLetter()) {
        column = column * 26 + size_t(Reference[i].toUpper().unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    const qulonglong row = Reference.mid(i).toULongLong(&ok);
    // Row 0 must be refused before the subtraction, which would wrap around. The upper limits also
    // bound how far SetCell can grow a grid. Row and Column are written only on success.
    if (i == 0 || !ok || row == 0 || column > 16384 || row > 1048576)
        return false;
    Row = size_t(row - 1);
    Column = column - 1;
    return true;
}

// A relationship target relative to the workbook's folder, or absolute in the package.
String PartName(const String& Target)
{
    // Archive names have no leading slash: "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml"
    // both give "xl/worksheets/sheet1.xml".
    if (Target.startsWith(u'/'))
        return Target.mid(1);
    return QStringLiteral("xl/") + Target;
}

// Reads the parts in the order of their dependence: relationships turn ids into part names, shared
// texts serve cells that hold an index, and the workbook gives the sheets' names and order. The
// sheet parts come last.
std::vector<TWorkbookSheet> ReadPackage(const String& FileName)
{
    const TPackage package(FileName);
    const String workbookPart = QStringLiteral("xl/workbook.xml");
    if (!package.Has(workbookPart))
        Fail(FileName, QStringLiteral("the package holds no workbook"));

    QHash<String, String> targets;
    const String relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    {
        QXmlStreamReader xml(package.Read(relsPart));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Relationship")
                targets.insert(xml.attributes().value(QStringLiteral("Id")).toString(),
                               xml.attributes().value(QStringLiteral("Target")).toString());
        }
        CheckXml(xml, FileName, relsPart);
    }

    std::vector<String> shared;
    const String sharedPart = QStringLiteral("xl/sharedStrings.xml");
    // The part is optional. Without it the list stays empty, and a cell naming a shared text fails
    // the index check further down.
    if (package.Has(sharedPart)) {
        QXmlStreamReader xml(package.Read(sharedPart));
        while (!xml.atEnd()) {
            xml.readNext();
            // Cells refer to entries by position, so an entry with an empty text must be added as
            // well.
            if (xml.isStartElement() && xml.name() == u"si")
                shared.push_back(RunText(xml));
        }
        CheckXml(xml, FileName, sharedPart);
    }

    std::vector<std::pair<String, String>> sheetParts;
    {
        QXmlStreamReader xml(package.Read(workbookPart));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet") {
                const QXmlStreamAttributes a = xml.attributes();
                // The id attribute is in the relationships namespace, whatever its prefix.
                String id;
                // Names are compared without their prefix, so r:id matches and sheetId does not.
                for (const QXmlStreamAttribute& attribute : a)
                    if (attribute.name() == u"id")
                        id = attribute.value().toString();
                if (!targets.contains(id))
                    Fail(FileName, QStringLiteral("sheet \"%1\" has no part")
                                       .arg(a.value(QStringLiteral("name")).toString()));
                sheetParts.emplace_back(a.value(QStringLiteral("name")).toString(),
                                        PartName(targets.value(id)));
            }
        }
        CheckXml(xml, FileName, workbookPart);
    }

    std::vector<TWorkbookSheet> sheets;
    for (const auto& [name, part] : sheetParts) {
        TWorkbookSheet sheet;
        sheet.Name = name;
        QXmlStreamReader xml(package.Read(part));
        size_t row = 0;
        size_t nextColumn = 0;
        bool rowSeen = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"row") {
                bool ok = false;
                const qulonglong r = xml.attributes().value(QStringLiteral("r")).toULongLong(&ok);
                // An unnumbered row follows the one before it, and rowSeen makes a first such row
                // 0 instead of 1. A row numbered 3 gives index 2, and an unnumbered one after it
                // gives 3.
                row = ok && r > 0 ? size_t(r - 1) : (rowSeen ? row + 1 : 0);
                if (row >= 1048576)
                    Fail(FileName, QStringLiteral("sheet \"%1\" has a row out of range").arg(name));
                rowSeen = true;
                nextColumn = 0;
            } else if (xml.name() == u"c") {
                const QXmlStreamAttributes a = xml.attributes();
                size_t r = row, column = nextColumn;
                const QStringView reference = a.value(QStringLiteral("r"));
                if (!reference.isEmpty() && !CellPosition(reference, r, column))
                    Fail(FileName, QStringLiteral("sheet \"%1\" has the bad cell reference \"%2\"")
                                       .arg(name, reference.toString()));
                // Moved on before the value is looked at, so a cell without one still takes its
                // place: after B3 an empty cell counts as C3.
                nextColumn = column + 1;
                const String type = a.value(QStringLiteral("t")).toString();
                String value;
                bool hasValue = false;
                // Consumes the cell up to its end tag. Elements other than v and is, such as the
                // formula f, are skipped whole, so a formula cell yields the result stored with
                // it.
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isEndElement() && xml.name() == u"c")
                        break;
                    if (!xml.isStartElement())
                        continue;
                    if (xml.name() == u"v") {
                        value = xml.readElementText();
                        hasValue = true;
                    } else if (xml.name() == u"is") {
                        value = RunText(xml);
                        hasValue = true;
                    } else
                        xml.skipCurrentElement();
                }
                if (!hasValue)
                    continue;
                // Types without a branch below, such as str, inlineStr and e, keep the value as
                // the file has it.
                String text = value;
                if (type == u"s") {
                    bool ok = false;
                    const qulonglong index = value.toULongLong(&ok);
                    if (!ok || index >= shared.size())
                        Fail(FileName,
                             QStringLiteral("sheet \"%1\" names a missing shared text").arg(name));
                    text = shared[size_t(index)];
                } else if (type == u"b")
                    text = value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                else if (type.isEmpty() || type == u"n") {
                    bool ok = false;
                    const double number = value.toDouble(&ok);
                    if (ok)
                        text = NumberText(number);
                }
                SetCell(sheet.Cells, r, column, text);
            }
        }
        // Checked before the sheet is added, so a part cut off in the middle raises an error
        // instead of giving a short grid.
        CheckXml(xml, FileName, part);
        Trim(sheet.Cells);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

} // namespace

std::vector<TWorkbookSheet> ReadWorkbookSheets(const String& FileName)
{
    QFile file(FileName);
    // Opening the file here first lets a missing one be reported with the system's own reason.
    if (!file.open(QIODevice::ReadOnly))
        Fail(FileName, file.errorString());
    const QByteArray head = file.read(8);
    file.close();
    // A zip package or a compound document; the name's extension may lie.
    if (head.startsWith("PK\x03\x04"))
        return ReadPackage(FileName);
    if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        return ReadBinary(FileName);
    Fail(FileName, QStringLiteral("not a workbook"));
}
