/*
 * Reads workbooks into grids of text, choosing the path by the first bytes of the file: ReadBinary
 * goes through FreeXL, ReadPackage scans the XML parts of a zip package. Both build sheets with
 * SetCell and Trim, so rows may differ in length and blank tails are gone. The requested text mode
 * decides whether numbers and dates are shown for the user's locale or in a neutral form.
 * ReadNamedSheet builds on the full read and makes its grid rectangular. Trouble with a file is
 * reported through FailRead, which the code relies on never to return.
 */
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/workbooks/Package.h"
#include "platform/spreadsheet/workbooks/WorkbookFiles.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace spreadsheet_detail;

namespace {

// Rows and columns after the last value go.
void Trim(TGrid& Grid)
{
    // Cells go first, because a row counts as empty only once its blank tail is removed. Empty
    // rows between filled ones stay, so row indexes keep their meaning.
    for (TRow& row : Grid)
        while (!row.empty() && row.back().isEmpty())
            row.pop_back();
    while (!Grid.empty() && Grid.back().empty())
        Grid.pop_back();
}

// Grows the grid just far enough for the cell: a value at row 4, column 2 of an empty grid gives
// five rows, of which only the last has cells, three of them. Empty text returns before any
// growth, so blank cells far out cost no memory.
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
    // Below 1e15 a whole double converts to qint64 exactly, and the finite test must come before
    // the cast. So 3.0 gives "3", while 0.1 + 0.2 gives "0.3" because 15 significant digits hide
    // the rounding noise.
    if (std::isfinite(Value) && std::floor(Value) == Value && std::fabs(Value) < 1e15)
        return String::number(qint64(Value));
    return String::number(Value, 'g', 15);
}

// A moment in the user's locale: a time of day alone when there is no date.
String MomentText(TDateTime Moment)
{
    // A value that is not finite or lies outside these bounds is shown as a plain number instead
    // of a date.
    if (!std::isfinite(Moment) || Moment < -693593 || Moment > 2958465)
        return FloatToStr(Moment);
    // 0.4375 is shown as the time 10:30 alone, 1.4375 with its date as well. Day 0 therefore never
    // shows a date.
    if (Moment >= 0 && Moment < 1)
        return TimeToStr(Moment);
    return DateTimeToStr(Moment);
}

// ---------------------------------------------------------------------------------------------
// The binary form

// FreeXL spells dates "2024-01-05", moments "2024-01-05 10:30:00" and times "10:30:00".
String BinaryMomentText(const char* Text)
{
    // The three patterns differ in shape, so at most one of them parses. Text that fits none is
    // returned unchanged.
    const String text = String::fromUtf8(Text);
    const QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    // The half that is missing stays 0. "10:30:00" leaves day at 0 and gives 0.4375, which
    // MomentText then shows as a time only.
    TDateTime day = 0, clock = 0;
    if (moment.isValid()) {
        day = EncodeDate(Word(moment.date().year()), Word(moment.date().month()),
                         Word(moment.date().day()));
        clock = EncodeTime(Word(moment.time().hour()), Word(moment.time().minute()),
                           Word(moment.time().second()), 0);
    } else if (date.isValid())
        day = EncodeDate(Word(date.year()), Word(date.month()), Word(date.day()));
    else if (time.isValid())
        clock = EncodeTime(Word(time.hour()), Word(time.minute()), Word(time.second()), 0);
    else
        return text;
    return MomentText(day + clock);
}

std::vector<TWorkbookSheet> ReadBinary(const String& FileName, TCellTexts Texts)
{
    const void* handle = nullptr;
    const QByteArray path = QFile::encodeName(FileName);
    if (freexl_open(path.constData(), &handle) != FREEXL_OK) {
        // The closer below does not exist yet, so a handle left by a failed open is closed by hand
        // before FailRead leaves the function.
        if (handle)
            freexl_close(handle);
        FailRead(FileName, QStringLiteral("not a workbook of the binary form"));
    }
    // From here on the handle is closed on every way out, including the exceptions of FailRead.
    const std::unique_ptr<const void, int (*)(const void*)> closer(handle, freexl_close);
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        FailRead(FileName, QStringLiteral("its sheets cannot be listed"));
    const bool locale = Texts == TCellTexts::Locale;
    std::vector<TWorkbookSheet> sheets;
    for (unsigned short s = 0; s < count; ++s) {
        TWorkbookSheet sheet;
        const char* name = nullptr;
        // FreeXL answers questions about dimensions and cells for the active worksheet, so the
        // selection has to come before them.
        if (freexl_get_worksheet_name(handle, s, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(handle, s) != FREEXL_OK)
            FailRead(FileName, QStringLiteral("sheet %1 cannot be read").arg(s + 1));
        sheet.Name = String::fromUtf8(name);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
            FailRead(FileName, QStringLiteral("sheet \"%1\" has no dimensions").arg(sheet.Name));
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                    FailRead(
                        FileName,
                        QStringLiteral("a cell of sheet \"%1\" cannot be read").arg(sheet.Name));
                // Stays empty for cell types not listed below, such as null cells, and SetCell
                // then ignores it.
                String text;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    text = String::number(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = locale ? FloatToStr(value.value.double_value)
                                  : NumberText(value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    text = String::fromUtf8(value.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    text = locale ? BinaryMomentText(value.value.text_value)
                                  : String::fromUtf8(value.value.text_value);
                    break;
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

// The text of an element holding runs (<t>, <r><t>), read up to its end.
String RunText(TXmlScanner& Xml)
{
    // The caller has already taken the start tag of the outer element, hence the depth of 1. For a
    // shared text with the runs "ab" and "c", each run raises depth to 2 and its end lowers it to
    // 1; the outer end brings 0 and the result is "abc". Text and skipped elements are consumed
    // with their end tags, so they do not touch the depth.
    String text;
    for (int depth = 1; depth > 0;) {
        const TXmlScanner::TToken token = Xml.Next();
        if (token == TXmlScanner::Done)
            break;
        if (token == TXmlScanner::End)
            --depth;
        else if (token != TXmlScanner::Start)
            continue;
        // Phonetic hints are not part of the value.
        else if (Xml.Name() == "rPh")
            Xml.SkipElement();
        else if (Xml.Name() == "t")
            text += Xml.ElementText();
        else
            ++depth;
    }
    return UnescapeXString(text);
}

void CheckScan(const TXmlScanner& Xml, const String& FileName, const String& Part)
{
    // The scanning loops stop at Done, and damage in the middle of a part can look like its end.
    // This test has to follow the loop so that half a part is not taken for a whole one.
    if (Xml.HasError())
        FailRead(FileName,
                 QStringLiteral("the part \"%1\" is damaged: %2").arg(Part, Xml.ErrorString()));
}

void CheckXml(const QXmlStreamReader& Xml, const String& FileName, const String& Part)
{
    if (Xml.hasError())
        FailRead(FileName,
                 QStringLiteral("the part \"%1\" is damaged: %2").arg(Part, Xml.errorString()));
}

// A number format code that shows a date or a time: one of d, m, y, h, s outside quoted
// texts, escaped characters and bracketed colours or conditions.
bool IsDateFormatCode(const String& Code)
{
    // A quoted "days" or the colour [Red] does not count, although both hold a d; [h]:mm and
    // dd.mm.yyyy do. "General" holds none of the letters and so stays a number format.
    bool quoted = false;
    for (qsizetype i = 0; i < Code.size(); ++i) {
        const QChar c = Code[i];
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'[') {
            // The content counts as elapsed time when it repeats one letter: in "mm" the first
            // letter occurs twice in two characters, in "red" once in three. An unclosed bracket
            // takes the rest of the code and ends the scan.
            const qsizetype close = Code.indexOf(u']', i);
            const String inside = Code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            // Elapsed hours, minutes and seconds: [h], [mm], [ss].
            if (!inside.isEmpty() && (inside.count(inside[0]) == inside.size()) &&
                (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's'))
                return true;
            if (close < 0)
                return false;
            // The loop's own increment then steps past the closing bracket.
            i = close;
        } else if (QStringLiteral("dmyhsDMYHS").contains(c))
            return true;
    }
    return false;
}

// Which cell formats (the "s" attribute of a cell) show numbers as dates or times.
std::vector<bool> DateStyles(const TPackage& Package)
{
    // The result is indexed by the position of a format within cellXfs, so each xf there must add
    // exactly one entry; skipping one would shift the styles of the cells after it. Without a
    // styles part the list is empty and numbers stay plain.
    const String part = QStringLiteral("xl/styles.xml");
    std::vector<bool> dates;
    if (!Package.Has(part))
        return dates;
    QHash<int, String> codes;
    bool inCellFormats = false;
    QXmlStreamReader xml(Package.Read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        // Other sections hold xf elements too, and counting those would spoil the indexes.
        if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellFormats = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"numFmt")
            codes.insert(a.value(QStringLiteral("numFmtId")).toInt(),
                         a.value(QStringLiteral("formatCode")).toString());
        else if (xml.name() == u"cellXfs")
            inCellFormats = true;
        else if (inCellFormats && xml.name() == u"xf") {
            const int id = a.value(QStringLiteral("numFmtId")).toInt();
            // The built-in date and time formats.
            const bool builtIn = (id >= 14 && id <= 22) || (id >= 27 && id <= 36) ||
                                 (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
            // A code defined in the workbook outranks the built-in meaning of its id. Id 14
            // without a code is a date; id 14 redefined as "0.00" is not.
            dates.push_back(codes.contains(id) ? IsDateFormatCode(codes.value(id)) : builtIn);
        }
    }
    CheckXml(xml, Package.FileName(), part);
    return dates;
}

// A serial date of the workbook as the program's date: the 1900 system counts the day
// 1900-02-29 that never was, so its first two months are one day off.
TDateTime SerialMoment(double Serial, bool Date1904)
{
    // The 1904 system starts 1462 days later, so its serial 0 becomes 1462.
    if (Date1904)
        return Serial + 1462;
    // Serial 1 becomes 2 and 59 becomes 60, while 61 stays 61. Values below 1 are pure times and
    // must not be shifted, or 0.5 would turn into 1.5 and gain a date.
    return Serial < 60 && Serial >= 1 ? Serial + 1 : Serial;
}

// An ISO 8601 moment of a "d" cell.
String IsoMomentText(const String& Value)
{
    QDateTime moment = QDateTime::fromString(Value, Qt::ISODateWithMs);
    // A date without a time counts as midnight. If the date is invalid too, the moment stays
    // invalid and the raw text is returned.
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(Value, Qt::ISODate), QTime(0, 0));
    if (!moment.isValid())
        return Value;
    const QDate d = moment.date();
    const QTime t = moment.time();
    TDateTime day = 0, clock = 0;
    // The Try forms report failure by their result, so a date outside the range they accept also
    // falls back to the raw text.
    if (!TryEncodeDate(Word(d.year()), Word(d.month()), Word(d.day()), day) ||
        !TryEncodeTime(Word(t.hour()), Word(t.minute()), Word(t.second()), Word(t.msec()), clock))
        return Value;
    return MomentText(day + clock);
}

// The text of a cell's value as the texts are read.
String CellText(QByteArrayView Type, const String& Value, qsizetype Style, bool Locale,
                const std::vector<bool>& DateStyles, bool Date1904)
{
    // Handles the types that carry their value in the cell itself; shared and inline texts are
    // resolved by ReadPackage beforehand. A missing type means a number, and an unknown type
    // passes its value through.
    if (Type == "str")
        return UnescapeXString(Value);
    if (Type == "b")
        return Value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // An error value such as #N/A becomes an empty cell in locale mode and keeps its text
    // otherwise.
    if (Type == "e")
        return Locale ? String() : Value;
    if (Type == "d")
        return Locale ? IsoMomentText(Value) : Value;
    if (!Type.isEmpty() && Type != "n")
        return Value;
    bool ok = false;
    const double number = Value.toDouble(&ok);
    if (!ok)
        return Value;
    // Dates are not recognised in this mode: 45296.4375 in a date format stays "45296.4375". In
    // locale mode the same cell shows 2024-01-05 10:30 in the user's spelling.
    if (!Locale)
        return NumberText(number);
    // A style index outside the list, or an empty list, means a plain number.
    const bool date = Style >= 0 && size_t(Style) < DateStyles.size() && DateStyles[size_t(Style)];
    return date ? MomentText(SerialMoment(number, Date1904)) : FloatToStr(number);
}

std::vector<TWorkbookSheet> ReadPackage(const String& FileName, TCellTexts Texts)
{
    const TPackage package(FileName);
    const TWorkbookPart workbook = ReadWorkbookPart(package);
    const bool locale = Texts == TCellTexts::Locale;

    // Cells name shared texts by index, so the table must be complete before the first sheet is
    // scanned. Every si element adds one entry, even when its text is empty, or later indexes
    // would be off.
    std::vector<String> shared;
    const String sharedPart = QStringLiteral("xl/sharedStrings.xml");
    if (package.Has(sharedPart)) {
        TXmlScanner xml(package.Read(sharedPart));
        for (TXmlScanner::TToken token; (token = xml.Next()) != TXmlScanner::Done;)
            if (token == TXmlScanner::Start && xml.Name() == "si")
                shared.push_back(RunText(xml));
        CheckScan(xml, FileName, sharedPart);
    }
    // CellText looks at the styles only in locale mode, so the part is not parsed otherwise.
    const std::vector<bool> dateStyles = locale ? DateStyles(package) : std::vector<bool>();

    std::vector<TWorkbookSheet> sheets;
    for (const auto& [name, part] : workbook.Sheets) {
        TWorkbookSheet sheet;
        sheet.Name = name;
        TXmlScanner xml(package.Read(part));
        size_t row = 0;
        size_t nextColumn = 0;
        bool rowSeen = false;
        for (TXmlScanner::TToken token; (token = xml.Next()) != TXmlScanner::Done;) {
            if (token != TXmlScanner::Start)
                continue;
            if (xml.Name() == "row") {
                bool ok = false;
                const qulonglong r = xml.Attribute("r").toULongLong(&ok);
                // The r attribute counts from 1 and may be missing. A row without it follows the
                // previous one: after r="5" (index 4) comes index 5. The first row without it is
                // index 0.
                row = ok && r > 0 ? size_t(r - 1) : (rowSeen ? row + 1 : 0);
                // Without this limit a damaged row number could make SetCell grow the grid to an
                // enormous size.
                if (row >= 1048576)
                    FailRead(FileName,
                             QStringLiteral("sheet \"%1\" has a row out of range").arg(name));
                rowSeen = true;
                nextColumn = 0;
            } else if (xml.Name() == "c") {
                // These start as the implied position, right after the previous cell of the row,
                // and a reference replaces them. After C2 a cell without a reference lands in
                // column index 3.
                size_t r = row, column = nextColumn;
                const QByteArrayView reference = xml.Attribute("r");
                if (!reference.isEmpty() && !CellPosition(reference, r, column))
                    FailRead(FileName,
                             QStringLiteral("sheet \"%1\" has the bad cell reference \"%2\"")
                                 .arg(name, QString::fromUtf8(reference)));
                // Moved on before the value is looked at, so an empty cell still takes up its
                // column.
                nextColumn = column + 1;
                // Attribute returns a view that owns nothing, and the type is needed after the
                // scanner has moved on to the child elements, so it is copied.
                const QByteArray type = xml.Attribute("t").toByteArray();
                // A missing s attribute converts to 0, which selects the first cell format.
                const qsizetype style = xml.Attribute("s").toLongLong();
                String value;
                bool hasValue = false;
                // Each child is consumed whole, so the first End seen here is that of the cell
                // itself. Formulas and other children are skipped; only the stored value counts.
                for (;;) {
                    const TXmlScanner::TToken child = xml.Next();
                    if (child == TXmlScanner::End || child == TXmlScanner::Done)
                        break;
                    if (child != TXmlScanner::Start)
                        continue;
                    if (xml.Name() == "v") {
                        value = xml.ElementText();
                        hasValue = true;
                    } else if (xml.Name() == "is") {
                        value = RunText(xml);
                        hasValue = true;
                    } else
                        xml.SkipElement();
                }
                if (!hasValue)
                    continue;
                String text;
                if (type == "s") {
                    bool ok = false;
                    const qulonglong index = value.toULongLong(&ok);
                    if (!ok || index >= shared.size())
                        FailRead(
                            FileName,
                            QStringLiteral("sheet \"%1\" names a missing shared text").arg(name));
                    // RunText has already unescaped shared and inline texts. They bypass CellText
                    // so that they are not unescaped a second time.
                    text = shared[size_t(index)];
                } else if (type == "inlineStr")
                    text = value;
                else
                    text = CellText(type, value, style, locale, dateStyles, workbook.Date1904);
                SetCell(sheet.Cells, r, column, text);
            }
        }
        CheckScan(xml, FileName, part);
        Trim(sheet.Cells);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// The form by the first bytes: a zip package or a compound document; the extension may lie.
enum class TForm {
    Package,
    Binary
};

TForm FormOf(const String& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        FailRead(FileName, file.errorString());
    // A file shorter than eight bytes yields a shorter head, which matches neither signature
    // unless its bytes suffice for one.
    const QByteArray head = file.read(8);
    if (IsPackage(head))
        return TForm::Package;
    if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        return TForm::Binary;
    FailRead(FileName, QStringLiteral("not a workbook"));
}

} // namespace

std::vector<TWorkbookSheet> workbook_files::ReadWorkbookSheets(const String& FileName,
                                                               TCellTexts Texts)
{
    return FormOf(FileName) == TForm::Package ? ReadPackage(FileName, Texts)
                                              : ReadBinary(FileName, Texts);
}

TGrid workbook_files::ReadNamedSheet(const String& FileName, const QStringList& Names,
                                     TCellTexts Texts)
{
    std::vector<TWorkbookSheet> sheets = workbook_files::ReadWorkbookSheets(FileName, Texts);
    if (sheets.empty())
        return TGrid();
    auto sheet = std::find_if(sheets.begin(), sheets.end(), [&](const TWorkbookSheet& s) {
        // The order of the sheets in the workbook decides, not the order of Names: for the names
        // B, A and the sheets A, B the sheet A is taken. When no name matches, the first sheet
        // stands in.
        return Names.contains(s.Name, Qt::CaseInsensitive);
    });
    if (sheet == sheets.end())
        sheet = sheets.begin();
    TGrid grid = std::move(sheet->Cells);
    size_t columns = 0;
    for (const TRow& row : grid)
        columns = std::max(columns, row.size());
    // Trimmed rows differ in length; rows of 3 and 1 cells both end up with 3, so callers can
    // index any column below the width of the first row.
    for (TRow& row : grid)
        row.resize(columns);
    return grid;
}

int workbook_files::ReadWorkbookActiveSheet(const String& FileName)
{
    // The binary form is not searched for an active sheet and reports the first one. A file that
    // is neither form still fails in FormOf.
    if (FormOf(FileName) == TForm::Binary)
        return 0;
    return ReadWorkbookPart(TPackage(FileName)).ActiveSheet;
}
