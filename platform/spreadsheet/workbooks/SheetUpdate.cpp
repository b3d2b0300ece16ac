// One worksheet of an existing package updated in place: only the sheet's cell table and its
// used-range note change; the rest of the sheet part and every other part stay as they were.

#include "platform/spreadsheet/workbooks/Package.h"
#include "platform/spreadsheet/workbooks/WorkbookFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

using namespace spreadsheet_detail;

namespace {

// With Attribute set, quotes and tabs, line feeds and carriage returns are escaped too: an XML
// parser turns such raw whitespace in an attribute into spaces, so a tab must go out as "&#9;".
// Element text keeps them as they are, so a carriage return there has to be dealt with before this
// call.
String XmlEscaped(const String& Text, bool Attribute)
{
    String result;
    result.reserve(Text.size() + 8);
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case u'&':
            result += QStringLiteral("&amp;");
            break;
        case u'<':
            result += QStringLiteral("&lt;");
            break;
        case u'>':
            result += QStringLiteral("&gt;");
            break;
        case u'"':
            result += Attribute ? QStringLiteral("&quot;") : QStringLiteral("\"");
            break;
        case u'\t':
        case u'\n':
        case u'\r':
            if (Attribute)
                result += QStringLiteral("&#%1;").arg(c.unicode());
            else
                result += c;
            break;
        default:
            result += c;
        }
    }
    return result;
}

// Both positions count from 0, so row 11 and column 54 give "BC12", the reverse of CellPosition.
String CellName(size_t Row, size_t Column)
{
    return ColumnLetters(int(Column)) + String::number(Row + 1);
}

// Writes the merged cell table of the sheet.
class TSheetDataMerge {
public:
    // Keeps a reference to Cells, so the grid must outlive this object. The calls must follow
    // sheet order, since fNextRow and fNextColumn mark what is already written and the output is
    // only appended to.
    TSheetDataMerge(const TGrid& Cells, const String& Prefix, bool KeepNumbers)
        : fCells(Cells), fPrefix(Prefix), fKeepNumbers(KeepNumbers)
    {
        // The first row sets the width of the whole grid: a shorter row counts as padded with
        // empty cells, and the excess of a longer one is not written.
        fColumns = Cells.empty() ? 0 : Cells.front().size();
    }

    // Rows of the grid before Row that the sheet does not hold.
    void NewRowsBefore(size_t Row)
    {
        // With sheet rows 1 and 4 and a five-row grid, the call before row 4 writes rows 2 and 3.
        // Both bounds matter: Row may lie far below the grid.
        for (; fNextRow < Row && fNextRow < fCells.size(); ++fNextRow) {
            String cells;
            for (size_t c = 0; c < fColumns; ++c)
                cells += NewCell(fNextRow, c, String());
            // A row whose cells are all empty leaves no element, yet fNextRow still moves past it.
            if (!cells.isEmpty())
                fOut += Start(u"row") + QStringLiteral(" r=\"%1\">").arg(fNextRow + 1) + cells +
                        End(u"row");
        }
    }

    bool InGrid(size_t Row) const { return Row < fCells.size(); }
    bool InGrid(size_t Row, size_t Column) const { return InGrid(Row) && Column < fColumns; }

    // A row of the sheet that the grid covers: its attributes, less the span hint.
    void BeginRow(size_t Row, const QXmlStreamAttributes& Attributes)
    {
        NewRowsBefore(Row);
        fOut += Start(u"row") + QStringLiteral(" r=\"%1\"").arg(Row + 1);
        // The number is written afresh above, and "spans" would be wrong once the grid widens the
        // row. The reader has decoded the other values, so they are escaped again.
        for (const QXmlStreamAttribute& a : Attributes)
            if (a.qualifiedName() != u"r" && a.qualifiedName() != u"spans")
                fOut +=
                    QStringLiteral(" %1=\"%2\"")
                        .arg(a.qualifiedName().toString(), XmlEscaped(a.value().toString(), true));
        fOut += u'>';
        fRow = Row;
        fNextColumn = 0;
    }
    void NewCellsBefore(size_t Column)
    {
        // Grid columns that the sheet row has no cell for. Empty texts add nothing, and a Column
        // beyond the grid stops at its last column.
        for (; fNextColumn < Column && fNextColumn < fColumns; ++fNextColumn)
            fOut += NewCell(fRow, fNextColumn, String());
    }
    // The grid's value in place of a cell of the sheet, in the cell's own format; a number
    // stays a number when asked to and its new text still reads as one.
    void ReplaceCell(size_t Column, const String& Style, bool WasNumber)
    {
        // Cells in a row must stand in ascending column order, so the gap to the left is filled
        // first.
        NewCellsBefore(Column);
        fOut += NewCell(fRow, Column, Style, fKeepNumbers && WasNumber);
        fNextColumn = Column + 1;
    }
    void EndRow()
    {
        // The grid may reach further right than the last cell of the sheet row, so the rest is
        // written before the row closes.
        NewCellsBefore(fColumns);
        fOut += End(u"row");
        fNextRow = fRow + 1;
    }

    String& Out() { return fOut; }

private:
    String Start(QStringView Name) const { return u'<' + fPrefix + Name.toString(); }
    String End(QStringView Name) const
    {
        return QStringLiteral("</") + fPrefix + Name.toString() + u'>';
    }

    // Gives an empty string when there is neither text nor style. Empty text with a style still
    // gives a cell, so clearing a value keeps its format. Other text becomes a bare number or an
    // inline string, which needs no entry in the shared texts of the package.
    String NewCell(size_t Row, size_t Column, const String& Style, bool Number = false) const
    {
        const TRow& row = fCells[Row];
        const String text = Column < row.size() ? row[Column] : String();
        const String style =
            Style.isEmpty() ? String() : QStringLiteral(" s=\"%1\"").arg(XmlEscaped(Style, true));
        const String start = Start(u"c") + QStringLiteral(" r=\"%1\"").arg(CellName(Row, Column));
        if (text.isEmpty())
            return Style.isEmpty() ? String() : start + style + QStringLiteral("/>");
        // Accepts "-1.5e3", ".5" and "5."; refuses "+1" and "1,5", which then go out as text.
        // Nothing it accepts needs XML escaping.
        static const QRegularExpression number(
            QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
        if (Number && number.match(text).hasMatch())
            return start + style + u'>' + Start(u"v") + u'>' + text + End(u"v") + End(u"c");
        // Without xml:space="preserve" a reader may drop leading or trailing blanks. The text is
        // known not to be empty here, so front and back are valid.
        const bool keepSpace = text.front().isSpace() || text.back().isSpace();
        return start + style + QStringLiteral(" t=\"inlineStr\">") + Start(u"is") + u'>' +
               Start(u"t") +
               (keepSpace ? QStringLiteral(" xml:space=\"preserve\">") : QStringLiteral(">")) +
               XmlEscaped(EscapeXString(text), false) + End(u"t") + End(u"is") + End(u"c");
    }

    const TGrid& fCells;
    String fPrefix;
    size_t fColumns = 0;
    size_t fNextRow = 0;
    size_t fRow = 0;
    size_t fNextColumn = 0;
    bool fKeepNumbers = false;
    String fOut;
};

// An element copied as written; an element without its number (Number not empty) takes its
// place from its neighbours, which new neighbours would shift, so it gets the number.
String Numbered(String Element, const String& Prefix, QStringView Name, const String& Number)
{
    // The insertion point is just behind the tag name. Prefix includes its colon, so for "<x:c
    // s=\"2\">" it is 1 + 2 + 1 = 4.
    if (!Number.isEmpty())
        Element.insert(1 + Prefix.size() + Name.size(), QStringLiteral(" r=\"%1\"").arg(Number));
    return Element;
}

[[noreturn]] void Damaged(const String& FileName, const String& Sheet, const String& Why)
{
    FailWrite(FileName, QStringLiteral("the sheet \"%1\" is damaged: %2").arg(Sheet, Why));
}

// The cell table (Table, "<sheetData>...</sheetData>" or "<sheetData/>") with the grid's values.
String MergedSheetData(const String& Table, const String& Prefix, const TGrid& Cells,
                       const String& FileName, const String& Sheet, bool KeepNumbers)
{
    TSheetDataMerge merge(Cells, Prefix, KeepNumbers);
    QXmlStreamReader xml(Table);
    // The table is cut out of its sheet, so a prefix declared on the root element is unknown here
    // and namespace processing would report it as an error.
    xml.setNamespaceProcessing(false);
    size_t row = 0;
    bool rowSeen = false;
    bool inRow = false;
    size_t nextColumn = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"sheetData") {
            merge.Out() += Table.left(Table.indexOf(u'>') + 1);
            // The reader reports an end element for "<sheetData/>" as well, and the closing tag is
            // written there, so the start tag has to be an open one.
            if (merge.Out().endsWith(QStringLiteral("/>"))) {
                merge.Out().chop(2);
                merge.Out() += u'>';
            }
        } else if (xml.isStartElement() && xml.name() == u"row") {
            bool ok = false;
            const qulonglong r = xml.attributes().value(QStringLiteral("r")).toULongLong(&ok);
            // A row without a number follows the one before it: after r="5" (index 4) it gets
            // index 5, which is row 6. The first row defaults to index 0.
            const size_t next = ok && r > 0 ? size_t(r - 1) : (rowSeen ? row + 1 : 0);
            // Rows must strictly ascend because the merge only moves forward; a repeated or
            // earlier row would be written a second time.
            if (rowSeen && next <= row)
                Damaged(FileName, Sheet, QStringLiteral("its rows are out of order"));
            row = next;
            rowSeen = true;
            nextColumn = 0;
            // For a row below the grid this stays false, and its cells are skipped along with it.
            inRow = merge.InGrid(row);
            if (inRow)
                merge.BeginRow(row, xml.attributes());
            else {
                // Rows the grid does not reach stay as written, with their number.
                merge.NewRowsBefore(row);
                const bool numbered = ok;
                // The reader stands just behind the start tag, and a raw "<" cannot occur inside a
                // tag, so the last one before that point opens this element. It must be found
                // before the skip moves the offset to the element's end.
                const qsizetype start = Table.lastIndexOf(u'<', xml.characterOffset() - 1);
                xml.skipCurrentElement();
                merge.Out() += Numbered(Table.mid(start, xml.characterOffset() - start), Prefix,
                                        u"row", numbered ? String() : String::number(row + 1));
            }
        } else if (xml.isEndElement() && xml.name() == u"row" && inRow) {
            merge.EndRow();
            inRow = false;
        } else if (xml.isStartElement() && xml.name() == u"c" && inRow) {
            const QXmlStreamAttributes a = xml.attributes();
            // A cell without a reference takes the column after the previous cell: following C2 it
            // is D2. A given reference must name the row it stands in.
            size_t r = row, column = nextColumn;
            const QStringView reference = a.value(QStringLiteral("r"));
            if (!reference.isEmpty() &&
                (!CellPosition(reference.toLatin1(), r, column) || r != row))
                Damaged(FileName, Sheet,
                        QStringLiteral("the bad cell reference \"%1\"").arg(reference.toString()));
            nextColumn = column + 1;
            const qsizetype start = Table.lastIndexOf(u'<', xml.characterOffset() - 1);
            const String style = a.value(QStringLiteral("s")).toString();
            const QStringView type = a.value(QStringLiteral("t"));
            // A missing type means a number in Open XML.
            const bool wasNumber = type.isEmpty() || type == u"n";
            // For a cell inside the grid everything in the old element goes, a formula included;
            // only its style is passed on.
            xml.skipCurrentElement();
            if (merge.InGrid(row, column))
                merge.ReplaceCell(column, style, wasNumber);
            else {
                // This cell lies right of the grid, so the grid's remaining columns must come
                // before it.
                merge.NewCellsBefore(column);
                merge.Out() +=
                    Numbered(Table.mid(start, xml.characterOffset() - start), Prefix, u"c",
                             reference.isEmpty() ? CellName(row, column) : String());
            }
        } else if (xml.isEndElement() && xml.name() == u"sheetData") {
            // Grid rows below the last row of the sheet, or all of them when the table was empty.
            merge.NewRowsBefore(Cells.size());
            merge.Out() += QStringLiteral("</") + Prefix + QStringLiteral("sheetData>");
        }
    }
    // An error also ends the loop, so the output may be incomplete here and must not be returned.
    if (xml.hasError())
        Damaged(FileName, Sheet, xml.errorString());
    return merge.Out();
}

// The used range "B2:D7" widened to hold the grid from A1.
String WidenedRange(const String& Range, size_t Rows, size_t Columns)
{
    if (Rows == 0 || Columns == 0)
        return Range;
    size_t lastRow = 0, lastColumn = 0;
    if (!CellPosition(Range.section(u':', -1).toLatin1(), lastRow, lastColumn))
        lastRow = lastColumn = 0;
    lastRow = std::max(lastRow, Rows - 1);
    lastColumn = std::max(lastColumn, Columns - 1);
    return QStringLiteral("A1:") + CellName(lastRow, lastColumn);
}

String UpdatedSheet(const String& Part, const TGrid& Cells, const String& FileName,
                    const String& Sheet, bool KeepNumbers)
{
    // The first group holds the prefix with its colon, "x:" for "<x:sheetData>", or nothing. The
    // closing tag and the search for the used range are built from it.
    static const QRegularExpression tableStart(
        QStringLiteral("<((?:[A-Za-z_][\\w.-]*:)?)sheetData(?:\\s[^>]*)?(/?)>"));
    const QRegularExpressionMatch start = tableStart.match(Part);
    if (!start.hasMatch())
        Damaged(FileName, Sheet, QStringLiteral("it holds no cell table"));
    const String prefix = start.captured(1);
    qsizetype end = start.capturedEnd();
    if (start.captured(2).isEmpty()) {
        const String close = QStringLiteral("</") + prefix + QStringLiteral("sheetData>");
        end = Part.indexOf(close, end);
        if (end < 0)
            Damaged(FileName, Sheet, QStringLiteral("its cell table does not end"));
        end += close.size();
    }
    String head = Part.left(start.capturedStart());
    const String table = Part.mid(start.capturedStart(), end - start.capturedStart());
    const size_t columns = Cells.empty() ? 0 : Cells.front().size();

    const QRegularExpression dimension(QStringLiteral("(<%1dimension\\s+ref=\")([^\"]*)(\")")
                                           .arg(QRegularExpression::escape(prefix)));
    const QRegularExpressionMatch used = dimension.match(head);
    // Only the copy in head changes length, so end still points to the right place in Part. A
    // sheet without this note does not get one.
    if (used.hasMatch())
        head.replace(used.capturedStart(2), used.capturedLength(2),
                     WidenedRange(used.captured(2), Cells.size(), columns));
    return head + MergedSheetData(table, prefix, Cells, FileName, Sheet, KeepNumbers) +
           Part.mid(end);
}

} // namespace

// SheetIndex counts from 0, the error message from 1. The new sheet is built in full before any
// package is changed, and FileName itself is touched only by the last step, so an earlier failure
// leaves it as it was.
void workbook_files::ReplaceWorkbookSheet(const String& FileName, int SheetIndex,
                                          const TGrid& Cells, bool KeepNumbers)
{
    String partName, sheetName, part;
    try {
        QFile file(FileName);
        if (!file.open(QIODevice::ReadOnly))
            FailWrite(FileName, file.errorString());
        if (!IsPackage(file.read(8)))
            FailWrite(FileName,
                      QStringLiteral("it is not a workbook of the Open XML form (.xlsx)"));
        const TPackage package(FileName);
        const TWorkbookPart workbook = ReadWorkbookPart(package);
        if (SheetIndex < 0 || size_t(SheetIndex) >= workbook.Sheets.size())
            FailWrite(FileName, QStringLiteral("the workbook has no sheet %1").arg(SheetIndex + 1));
        std::tie(sheetName, partName) = workbook.Sheets[size_t(SheetIndex)];
        const QByteArray bytes = package.Read(partName);
        part = String::fromUtf8(bytes);
        // Decoding replaces invalid bytes, which would then be saved in parts of the sheet meant
        // to stay untouched. Encoding again and comparing reveals this.
        if (part.toUtf8() != bytes)
            Damaged(FileName, sheetName, QStringLiteral("it is not UTF-8"));
    } catch (const EExcelWriteError&) {
        // These errors already speak of writing and pass unchanged; failures from reading the
        // package are turned into write errors below.
        throw;
    } catch (const EExcelError& E) {
        FailWrite(FileName, E.Message());
    }
    const QByteArray updated = UpdatedSheet(part, Cells, FileName, sheetName, KeepNumbers).toUtf8();

    // The package is rewritten in a private copy; its unchanged parts are copied as stored.
    const QTemporaryDir folder;
    const String temp = folder.filePath(QStringLiteral("workbook.xlsx"));
    if (!folder.isValid() || !QFile::copy(FileName, temp))
        FailWrite(FileName, QStringLiteral("no private copy can be made"));
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(temp).constData(), 0, &error);
    if (!zip)
        FailWrite(FileName, QStringLiteral("the package cannot be opened"));
    // Until released, every exit by exception drops the pending changes and frees the handle.
    std::unique_ptr<zip_t, void (*)(zip_t*)> discard(zip, zip_discard);
    const zip_int64_t index = zip_name_locate(zip, partName.toUtf8().constData(), 0);
    // With a last argument of 0 the library neither copies nor frees the bytes. It reads them in
    // zip_close, so updated must live until then.
    zip_source_t* source =
        zip_source_buffer(zip, updated.constData(), zip_uint64_t(updated.size()), 0);
    // A successful replace takes over the source; after a failure it still belongs to this
    // function and must be freed.
    if (index < 0 || !source || zip_file_replace(zip, zip_uint64_t(index), source, 0) != 0) {
        if (source)
            zip_source_free(source);
        FailWrite(FileName, String::fromUtf8(zip_strerror(zip)));
    }
    // The changes are written to the temporary file only here. If that fails the handle stays open
    // and discard cleans it up; on success it is already freed, hence the release.
    if (zip_close(zip) != 0)
        FailWrite(FileName, String::fromUtf8(zip_strerror(zip)));
    discard.release();
    // Must come after the close, when temp is complete, and before folder is destroyed and removes
    // it.
    SaveOver(FileName, temp);
}
