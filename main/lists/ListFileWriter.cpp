/*
 * Produces a list file in two stages that meet in a TListFileTable. LoadListTable links the chosen
 * fields to their data functions, loads the rows through a list handler and evaluates every cell
 * to text; WriteListTable then lays the table out as separated text, fixed columns, XML or a
 * spreadsheet grid and writes it. Position ties the table together: cell c of a row belongs to
 * Fields[c], and header value i to HeaderFields[i], so a field without a value still needs an
 * empty entry. A "^" inside a value marks a line break until one of the stages replaces it.
 */
#include "lists/ListFileWriter.h"

#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListCriteria.h"
#include "document/ListMaster.h"
#include "docwindow/DocWindow.h"
#include "docwindow/commands/ListCommands.h"
#include "foundation/CodePage.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "lists/CompHandlers.h"
#include "lists/ConnHandlers.h"
#include "lists/ConnectionSort.h"
#include "lists/DataLink.h"
#include "lists/ExcelIO.h"
#include "lists/ListErrors.h"
#include "model/WireNoData.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const String CrLf = QStringLiteral("\r\n");

// One character replaces one, so the length of a value, and any column width taken from it, stays
// the same.
String BlankLineBreaks(String AText)
{
    return AText.replace(QLatin1Char('^'), QLatin1Char(' '));
}

// The template text before each cell: up to its next "%s", or all that is left.
class TRowTemplate {
public:
    explicit TRowTemplate(const String& ATemplate) : FRest(ATemplate) {}
    // The template "A%s;B%s" gives "A" for the first cell, ";B" for the second and empty text from
    // then on. The "%s" itself is dropped, as the caller writes the cell in its place.
    String Next()
    {
        const qsizetype at = FRest.indexOf(QLatin1String("%s"));
        if (at < 0) {
            String all;
            // The swap leaves FRest empty, so the remaining text is given out just once.
            std::swap(all, FRest);
            return all;
        }
        const String before = FRest.left(at);
        FRest.remove(0, at + 2);
        return before;
    }

private:
    String FRest;
};

String XmlValue(const String& AValue)
{
    // Most cells hold nothing to escape: kept as they are.
    const auto plain = [](QChar c) {
        // Surrogates and everything above them take the slow path through EscapeXmlText too, along
        // with control characters.
        const char16_t u = c.unicode();
        return u >= 32 && u < 0xD800 && u != u'&' && u != u'"' && u != u'<' && u != u'>';
    };
    if (std::all_of(AValue.begin(), AValue.end(), plain))
        return AValue;
    // Tabs and line ends would be blanks to a reader of the attribute.
    String value = EscapeXmlText(AValue);
    // The references go in after the escaping, or their own "&" would be escaped as well.
    value.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    value.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    value.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return value;
}

const char* XmlListTag(TPageFunction AList)
{
    switch (AList) {
    case pf_Comp:
        return "COMPONENTSLIST";
    case pf_Term:
        return "TERMINALSLIST";
    case pf_Cable:
        return "CABLESLIST";
    case pf_PLC:
        return "PLCSLIST";
    case pf_Net:
        return "NETSLIST";
    case pf_Conns:
        return "CONNECTPOINTSLIST";
    default:
        return "PARTSLIST";
    }
}

// Always gives exactly AWidth characters: with width 4, "AB" gets two blanks and "ABCDEF" is cut
// to "ABCD".
String Padded(const String& AValue, int AWidth)
{
    return AValue.left(AWidth).leftJustified(AWidth, QLatin1Char(' '));
}

// A field for which linking found no function gives empty text, like one whose function throws an
// Exception. Outer blanks are removed here, so the formatters measure and compare trimmed values.
String CallGetter(const TDataFunction& AGetter, const String& AName, int ARow, Byte AOptions,
                  TDfOptions* AOptionsEx)
{
    if (!AGetter)
        return String();
    try {
        return AGetter(AName, ARow, AOptions, AOptionsEx, nullptr).trimmed();
    } catch (const Exception&) {
        // A value that fails stays empty; the rest of the list is written.
        return String();
    }
}

} // namespace

String TFieldOptions::DisplayName() const
{
    const qsizetype bar = Name.indexOf(QLatin1Char('|'));
    return bar < 0 ? Name : Name.left(bar);
}

// Makes an XML name of any text. "=+" is replaced before the loop, which would otherwise turn it
// into two underscores: "=+ Name_0" becomes "=+_Name_0" and then "Ref._Name_0". A name may not
// start with a digit, "-" or ".", so "2nd_1" becomes "_2nd_1". Different texts can end up equal
// here, so the caller has to keep them apart.
String XmlAttributeName(const String& ARawName)
{
    String name = ARawName;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    name.replace(QLatin1String("=+"), QLatin1String("Ref."));
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') ||
              c == QLatin1Char('.')))
            c = QLatin1Char('_');
    if (name.isEmpty() || name[0].isDigit() || name[0] == QLatin1Char('-') ||
        name[0] == QLatin1Char('.'))
        name.prepend(QLatin1Char('_'));
    return name;
}

namespace {

// Empty values and those with a control character, a blank, a double quote or the separator
// (of the first 256 codes) would be split or trimmed by a reader.
bool NeedsListQuotes(const String& AValue, QChar ASeparator)
{
    if (AValue.isEmpty())
        return true;
    const char16_t separator = ASeparator.unicode() <= 255 ? ASeparator.unicode() : u' ';
    return std::any_of(AValue.begin(), AValue.end(), [separator](QChar c) {
        const char16_t u = c.unicode();
        return u <= 32 || u == u'"' || u == separator;
    });
}

// The cell appended as QuoteListCell gives it, without a copy of its own.
void AppendListCell(String& AOut, const String& AValue, QChar ASeparator)
{
    if (!NeedsListQuotes(AValue, ASeparator)) {
        AOut += AValue;
        return;
    }
    AOut += QLatin1Char('"');
    // Each pass copies up to and including a quote and then adds a second one: a"b is written as
    // "a""b". The text behind the last quote follows after the loop.
    qsizetype from = 0;
    for (qsizetype at = AValue.indexOf(QLatin1Char('"')); at >= 0;
         at = AValue.indexOf(QLatin1Char('"'), from)) {
        AOut += QStringView(AValue).mid(from, at + 1 - from);
        AOut += QLatin1Char('"');
        from = at + 1;
    }
    AOut += QStringView(AValue).mid(from);
    AOut += QLatin1Char('"');
}

} // namespace

String QuoteListCell(const String& AValue, QChar ASeparator)
{
    if (!NeedsListQuotes(AValue, ASeparator))
        return AValue;
    String quoted;
    AppendListCell(quoted, AValue, ASeparator);
    return quoted;
}

// Every line ends in CR LF. Header fields come first as name and value pairs, then one row of
// empty cells when there are both header fields and columns, then the optional column names and
// the data rows.
String FormatSeparatedList(const TListFileTable& ATable, const TListFileFormatOptions& AFormat,
                           QChar ASeparator)
{
    const String empty = QStringLiteral("\"\"");
    const int columns = int(ATable.Fields.size());
    String text;
    for (size_t i = 0; i < ATable.HeaderFields.size(); ++i) {
        text += QuoteListCell(ATable.HeaderFields[i].DisplayName(), ASeparator) + ASeparator +
                QuoteListCell(ATable.HeaderValues.value(int(i)), ASeparator);
        // Name and value already fill two columns, so counting starts at 2: a list of five columns
        // gets three empty cells here, which keeps all rows equally wide.
        for (int extra = 2; extra < columns; ++extra)
            text += ASeparator + empty;
        text += CrLf;
    }
    if (!ATable.HeaderFields.empty() && columns > 0)
        text += QStringList(columns, empty).join(ASeparator) + CrLf;
    const auto writeRow = [&](const QStringList& ACells) {
        // A new template for each row, so that its text starts again at the first cell. The column
        // names pass through it as well, just like data.
        TRowTemplate pieces(AFormat.FormatString);
        for (int c = 0; c < ACells.size(); ++c) {
            if (c > 0)
                text += ASeparator;
            // Template text stays outside the quotes and is written unchanged; only the cell value
            // is quoted.
            text += pieces.Next();
            AppendListCell(text, ACells[c], ASeparator);
        }
        text += CrLf;
    };
    if (AFormat.Header && columns > 0) {
        QStringList names;
        for (const TFieldOptions& field : ATable.Fields)
            names << field.DisplayName();
        writeRow(names);
    }
    for (const QStringList& row : ATable.Rows)
        writeRow(row);
    return text;
}

// Changes the widths in ATable as well as returning the text. WriteListTable compares FieldWidth
// with ReqWidth afterwards, so it relies on this having run first.
String FormatFixedList(TListFileTable& ATable, const TListFileFormatOptions& AFormat)
{
    std::vector<TFieldOptions>& fields = ATable.Fields;
    if (AFormat.ColOptimize)
        for (size_t c = 0; c < fields.size(); ++c) {
            // The heading counts only when it is written. One more than the longest text leaves a
            // blank between columns: a longest value of 7 gives width 8, and an empty column width
            // 1. ReqWidth is set to match, so an optimised column is not reported as too narrow.
            qsizetype longest = AFormat.Header ? fields[c].DisplayName().size() : 0;
            for (const QStringList& row : ATable.Rows)
                longest = std::max(longest, row.value(int(c)).size());
            fields[c].FieldWidth = int(longest) + 1;
            fields[c].ReqWidth = fields[c].FieldWidth;
        }
    String text;
    if (!ATable.HeaderFields.empty()) {
        // Figures do not count towards the common name width. leftJustified does not cut, so a
        // longer figure name merely pushes its own value to the right.
        qsizetype nameWidth = 0;
        for (const TFieldOptions& field : ATable.HeaderFields)
            if (!field.IsFigure())
                nameWidth = std::max(nameWidth, field.DisplayName().size());
        for (size_t i = 0; i < ATable.HeaderFields.size(); ++i)
            text += ATable.HeaderFields[i].DisplayName().leftJustified(int(nameWidth) + 1) +
                    ATable.HeaderValues.value(int(i)) + CrLf;
        if (!fields.empty())
            text += CrLf;
    }
    const auto writeRow = [&](const QStringList& ACells) {
        TRowTemplate pieces(AFormat.FormatString);
        for (int c = 0; c < ACells.size(); ++c) {
            // Needs a field for each cell; LoadListTable ensures this by adding one cell per field
            // to every row.
            TFieldOptions& field = fields[size_t(c)];
            // Padded cuts what does not fit, so the width really needed is recorded here for the
            // report in WriteListTable.
            field.ReqWidth = std::max(field.ReqWidth, int(ACells[c].size()));
            text += pieces.Next() + Padded(ACells[c], field.FieldWidth);
        }
        text += CrLf;
    };
    if (AFormat.Header && !fields.empty()) {
        QStringList names;
        for (const TFieldOptions& field : fields)
            names << field.DisplayName();
        writeRow(names);
    }
    for (const QStringList& row : ATable.Rows)
        writeRow(row);
    return text;
}

// Writes the project properties, a FIELDS section describing the columns, and one ROW element per
// row with the cells as attributes. Header values have their line breaks blanked here because
// LoadListTable leaves them in; row values were already treated there, by the option of each
// field.
String FormatXmlList(const TListFileTable& ATable, const TListFileFormatOptions& AFormat)
{
    const String tag = QLatin1String(XmlListTag(ATable.ListFunction));
    String text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='yes' ?>") +
                  CrLf + QStringLiteral("<KorvaneData>") + CrLf;
    if (!ATable.HeaderFields.empty()) {
        text += QStringLiteral("  <ProjectProperties>") + CrLf;
        for (size_t i = 0; i < ATable.HeaderFields.size(); ++i)
            text += QStringLiteral("    <PROPERTY name=\"%1\" Value=\"%2\" />")
                        .arg(XmlValue(ATable.HeaderFields[i].DisplayName()),
                             XmlValue(BlankLineBreaks(ATable.HeaderValues.value(int(i))))) +
                    CrLf;
        text += QStringLiteral("  </ProjectProperties>") + CrLf;
    }
    text += QStringLiteral("  <%1>").arg(tag) + CrLf;
    QStringList attrNames;
    if (!ATable.Fields.empty()) {
        text += QStringLiteral("    <FIELDS>") + CrLf;
        for (size_t c = 0; c < ATable.Fields.size(); ++c) {
            const TFieldOptions& field = ATable.Fields[c];
            // The column index keeps attribute names unique, as an element may not repeat one: two
            // fields "Name" become "Name_0" and "Name_1". The ending survives XmlAttributeName
            // unchanged.
            const String raw = QStringLiteral("%1_%2").arg(field.DisplayName()).arg(c);
            const String attr = XmlAttributeName(raw);
            attrNames << attr;
            // Without rows the width comes from the field, less the blank between columns: 16
            // gives 15. With rows it is the longest value, which may be 0.
            int width = field.FieldWidth - 1;
            if (!ATable.Rows.empty()) {
                width = 0;
                for (const QStringList& row : ATable.Rows)
                    width = std::max(width, int(row.value(int(c)).size()));
            }
            // The original name is added only where it had to be changed: "Part no_0" is written
            // as fieldname beside the attrname "Part_no_0". The attribute name needs no escaping,
            // since XmlAttributeName leaves just letters, digits, "_", "-" and ".".
            if (raw == attr)
                text += QStringLiteral("      <FIELD attrname=\"%1\" fieldtype=\"string\" "
                                       "WIDTH=\"%2\" />")
                            .arg(attr)
                            .arg(width);
            else
                text += QStringLiteral("      <FIELD fieldname=\"%1\" attrname=\"%2\" "
                                       "fieldtype=\"string\" WIDTH=\"%3\" />")
                            .arg(XmlValue(raw), attr)
                            .arg(width);
            text += CrLf;
        }
        text += QStringLiteral("    </FIELDS>") + CrLf;
    }
    text += QStringLiteral("    <ROWDATA>") + CrLf;
    for (const QStringList& row : ATable.Rows) {
        TRowTemplate pieces(AFormat.FormatString);
        text += QLatin1String("      <ROW ");
        // Runs over the fields rather than the cells; a row that is too short gives empty
        // attributes through value().
        for (int c = 0; c < attrNames.size(); ++c) {
            text += pieces.Next();
            text += attrNames[c];
            text += QLatin1String("=\"");
            text += XmlValue(row.value(c));
            text += QLatin1String("\" ");
        }
        text += QLatin1String("/>");
        text += CrLf;
    }
    text += QStringLiteral("    </ROWDATA>") + CrLf + QStringLiteral("  </%1>").arg(tag) + CrLf +
            QStringLiteral("</KorvaneData>") + CrLf;
    return text;
}

TGrid ListSpreadsheetGrid(const TListFileTable& ATable, const TListFileFormatOptions& AFormat)
{
    TGrid grid;
    // Header fields need two columns, for name and value, even when the list itself has one or
    // none. With neither kind of field the grid stays empty, which WriteListTable treats as
    // failure.
    const size_t columns =
        std::max(ATable.Fields.size(), ATable.HeaderFields.empty() ? size_t(0) : size_t(2));
    if (columns == 0)
        return grid;
    const auto add = [&](TRow ARow) {
        // Makes every row equally long, filling up with empty cells.
        ARow.resize(columns);
        grid.push_back(std::move(ARow));
    };
    for (size_t i = 0; i < ATable.HeaderFields.size(); ++i)
        add({ATable.HeaderFields[i].DisplayName(), ATable.HeaderValues.value(int(i))});
    if (AFormat.Header && !ATable.Fields.empty()) {
        TRow names;
        for (const TFieldOptions& field : ATable.Fields)
            names.push_back(field.DisplayName());
        add(names);
    }
    for (const QStringList& cells : ATable.Rows) {
        TRow row;
        // Only fields that keep their line breaks still hold a "^" at this point. Without
        // DoExcelLineBreak the character goes into the cell as it is.
        for (const String& cell : cells)
            row.push_back(AFormat.DoExcelLineBreak
                              ? String(cell).replace(QLatin1Char('^'), QLatin1Char('\n'))
                              : cell);
        add(row);
    }
    return grid;
}

// Answers false when writing fails, but also when a fixed column was too narrow. In that case the
// file has been written, with the values cut.
bool WriteListTable(TListFileTable& ATable, const TListFileFormatOptions& AFormat,
                    const String& AFileName, QChar ASeparator)
{
    if (AFormat.Format == TListFileFormat::Spreadsheet) {
        const TGrid grid = ListSpreadsheetGrid(ATable, AFormat);
        if (grid.empty())
            return false;
        try {
            WriteGridToExcel(AFileName, grid, AFormat.StartExcel, String());
        } catch (const Exception& E) {
            ErrorMessage(E.Message());
            return false;
        }
        return true;
    }
    // XML is encoded as UTF-8 with a byte order mark, in line with its declaration; the text
    // formats go through StringToCodePage. Any format not named here, the external program
    // included, is written as separated text.
    QByteArray bytes;
    if (AFormat.Format == TListFileFormat::Xml)
        bytes = QByteArrayLiteral("\xEF\xBB\xBF") + FormatXmlList(ATable, AFormat).toUtf8();
    else if (AFormat.Format == TListFileFormat::Fixed)
        bytes = StringToCodePage(FormatFixedList(ATable, AFormat), 0);
    else
        bytes = StringToCodePage(FormatSeparatedList(ATable, AFormat, ASeparator), 0);
    try {
        WriteFileAtomically(AFileName, bytes);
    } catch (const Exception& E) {
        ErrorMessage(Format(GetLanguageText(1257), {AFileName}) + QStringLiteral("&&") +
                     E.Message());
        return false;
    }
    // LinkFields starts both widths equal and only FormatFixedList raises ReqWidth, so the other
    // formats report nothing. A field of width 16 whose longest value has 20 characters adds one
    // message part with both numbers.
    String narrow;
    for (const TFieldOptions& field : ATable.Fields)
        if (field.FieldWidth < field.ReqWidth)
            narrow += (narrow.isEmpty() ? String() : QStringLiteral("&&")) +
                      Format(GetLanguageText(1256),
                             {field.DisplayName(), field.FieldWidth, field.ReqWidth});
    if (!narrow.isEmpty()) {
        ErrorMessage(narrow);
        return false;
    }
    return true;
}

namespace {

// Copies each chosen field and lets the data link fill in its function. The option byte moves to
// the high byte of the status, so option 1 becomes 256. OptionsEx is only borrowed from the
// definition, whose fields must therefore live, unchanged, as long as the table is evaluated.
std::vector<TFieldOptions> LinkFields(TDataLink& ALink, const TDataOptionsList& AFields)
{
    std::vector<TFieldOptions> linked;
    for (const TDataOptions& source : AFields) {
        TFieldOptions field;
        field.Name = source.Name();
        field.DataNo = source.DataNo();
        field.FieldWidth = field.ReqWidth = source.FieldWidth();
        field.DataStatus = Word(source.Options()) << 8;
        field.OptionsEx = source.OptionsEx();
        ALink.LinkData(nullptr, field.DataStatus, field.DataNo, field.DataFunction);
        linked.push_back(std::move(field));
    }
    return linked;
}

// Stops at the first such symbol; pages without a symbol list are skipped by the loop condition.
bool HasWireNumberSymbols(const TDrawing& ADrawing)
{
    for (int p = 0; p < ADrawing.Pages()->Count(); ++p) {
        const TDocPage* page = ADrawing.Pages()->Page(p);
        for (int i = 0; page->Symbols() && i < page->Symbols()->Count(); ++i)
            if (const TGdrSymbol* symbol = page->Symbols()->Symbol(i);
                symbol && symbol->SymbolType1() == st_WireNumber)
                return true;
    }
    return false;
}

// A handler for files: no wanted fields, list-to-file mode, errors into AErrors.
template <class THandler>
std::unique_ptr<THandler> FileHandler(TDocWindow& AWindow, TListErrors& AErrors)
{
    auto handler = std::make_unique<THandler>(AWindow, TWantedField());
    handler->SetToFile(true);
    // The handler keeps only the address, so AErrors has to outlive it.
    handler->SetErrors(&AErrors);
    return handler;
}

// Rows of the list: the handler that loaded them stays alive while the cells are evaluated.
std::unique_ptr<TListHandler> LoadRows(TDocWindow& AWindow, TListDefinition& ADefinition,
                                       bool AWireNumberFields, TListErrors& AErrors)
{
    // The class of the master must suit the list function: a TPartMaster for parts and components,
    // a TConnMaster for the rest. A mismatch gives no handler, and LoadListTable then fails.
    TListMaster* master = ADefinition.Master();
    const TSelectStatus* selection = AWindow.SelectStatus();
    switch (ADefinition.ListFunction()) {
    case pf_Part:
    case pf_Comp: {
        if (!dynamic_cast<TPartMaster*>(master))
            return nullptr;
        // Program types 2 and 3 load through the component handlers and take the selection into
        // account. Any other type uses the simple part list for both list functions, without the
        // selection.
        if (ProgramType() == 2 || ProgramType() == 3) {
            std::unique_ptr<TCompListHandler> handler;
            if (ADefinition.ListFunction() == pf_Part)
                handler = FileHandler<TPartListHandler>(AWindow, AErrors);
            else
                handler = FileHandler<TCompListHandler>(AWindow, AErrors);
            handler->LoadCompList(master, selection);
            return handler;
        }
        auto handler = FileHandler<TSimplePartListHandler>(AWindow, AErrors);
        handler->LoadPartList(master);
        return handler;
    }
    default:
        break;
    }
    if (!dynamic_cast<TConnMaster*>(master))
        return nullptr;
    // The connection lists load the same way.
    const auto connList = [&](auto AHandler, auto ALoad) -> std::unique_ptr<TListHandler> {
        ((*AHandler).*ALoad)(master, selection);
        return AHandler;
    };
    switch (ADefinition.ListFunction()) {
    case pf_Term:
        return connList(FileHandler<TTermListHandler>(AWindow, AErrors),
                        &TTermListHandler::LoadTermList);
    case pf_Cable:
        return connList(FileHandler<TCableListHandler>(AWindow, AErrors),
                        &TCableListHandler::LoadCableList);
    case pf_PLC:
        return connList(FileHandler<TPLCListHandler>(AWindow, AErrors),
                        &TPLCListHandler::LoadPLCList);
    case pf_Conns:
        return connList(FileHandler<TConnsListHandler>(AWindow, AErrors),
                        &TConnsListHandler::LoadConnsList);
    case pf_Net: {
        auto handler = FileHandler<TNetListHandler>(AWindow, AErrors);
        const TDrawing* drawing = AWindow.Drawing();
        const TWireNoData* wireNos = drawing ? drawing->WireNoData() : nullptr;
        // Has to be set before loading. Wire numbers are used only when a field asks for them, the
        // drawing numbers single wires and at least one wire number symbol exists. The search
        // through all pages stands last, so it runs only when the cheaper conditions hold.
        handler->SetUseWireNos(AWireNumberFields && wireNos && wireNos->SingleWire() &&
                               HasWireNumberSymbols(*drawing));
        handler->LoadNetList(master);
        return handler;
    }
    default:
        return nullptr;
    }
}

TListFilePlcChooser& PlcChooser()
{
    static TListFilePlcChooser chooser;
    return chooser;
}

// Several PLCs: the user chooses which to list (the first entry, or no row at all, lists every
// one, as the PLC import does); false when cancelled or nobody can be asked.
bool ChoosePLCs(TListHandler& AHandler)
{
    auto* handler = dynamic_cast<TConnListHandler*>(&AHandler);
    // A handler without a sorter has nothing to choose from and counts as success, as does a list
    // with at most one PLC.
    TConnectionSort* sorter = handler ? handler->Sorter() : nullptr;
    if (!sorter)
        return true;
    TStringList names;
    sorter->GetPLCNames(&names);
    if (names.Count() <= 1)
        return true;
    names.Sort();
    // The entry for all PLCs takes index 0 and the sorted names start at 1, so a chosen index can
    // be used directly on items.
    QStringList items{GetLanguageText(1913)};
    for (int i = 0; i < names.Count(); ++i)
        items << names.Strings(i);
    QList<int> chosen;
    if (!PlcChooser() || !PlcChooser()(items, 0, chosen))
        return false;
    if (chosen.isEmpty() || chosen.contains(0))
        return true;
    TStringList keep;
    for (int i : chosen)
        if (i > 0 && i < items.size())
            keep.Add(items[i]);
    sorter->KeepOnly(&keep);
    // KeepOnly may shorten the sorter, so the handler's count must follow it. LoadListTable reads
    // ItemCount again after this call for the same reason.
    AHandler.SetItemCount(sorter->Count());
    return true;
}

// Runs of many database lookups around the loading and evaluation of a parts list.
class TLookupRun {
public:
    // Begin and end are paired by the object's lifetime, so every early return and every exception
    // in LoadListTable closes the run. A null database makes both do nothing.
    explicit TLookupRun(IComponentDatabase* ADatabase) : FDatabase(ADatabase)
    {
        if (FDatabase)
            FDatabase->BeginMultipleDBLookups(false);
    }
    ~TLookupRun()
    {
        if (FDatabase)
            FDatabase->EndMultipleDBLookups();
    }
    TLookupRun(const TLookupRun&) = delete;
    TLookupRun& operator=(const TLookupRun&) = delete;

private:
    IComponentDatabase* FDatabase;
};

} // namespace

void SetListFilePlcChooser(TListFilePlcChooser AChooser)
{
    PlcChooser() = std::move(AChooser);
}

// Fills ATable from scratch: link the fields, load the rows, let the user choose PLCs, evaluate
// the header values, then the cells. Answers false without a usable data link, without any field,
// when a question is declined or when no rows could be prepared. An empty list without errors is
// still a success and gives a file without data rows.
bool LoadListTable(TDocWindow& AWindow, TListDefinition& ADefinition, TListFileTable& ATable)
{
    auto* link = dynamic_cast<TDataLink*>(AWindow.DataLink());
    if (!link)
        return false;
    ATable = TListFileTable();
    ATable.ListFunction = ADefinition.ListFunction();
    ATable.HeaderFields = LinkFields(*link, ADefinition.HeaderFields);
    ATable.Fields = LinkFields(*link, ADefinition.Fields);
    if (ATable.HeaderFields.empty() && ATable.Fields.empty())
        return false;
    const bool partKind = ATable.ListFunction == pf_Part || ATable.ListFunction == pf_Comp;
    if (partKind && !ConfirmDbSettingsChanged(AWindow))
        return false;
    // Declared ahead of the handler and so destroyed after it; the lookup run therefore spans both
    // loading and evaluation.
    std::unique_ptr<TLookupRun> lookups;
    if (partKind && AWindow.Drawing())
        lookups = std::make_unique<TLookupRun>(AWindow.Drawing()->ComponentDatabase());
    // Data number 261 is the field that makes LoadRows consider wire numbers for a net list.
    bool wireNumberFields = false;
    for (const TFieldOptions& field : ATable.Fields)
        wireNumberFields = wireNumberFields || field.DataNo == 261;

    // Must stand before the handler, which holds its address until it is destroyed.
    TListErrors errors;
    const std::unique_ptr<TListHandler> handler =
        LoadRows(AWindow, ADefinition, wireNumberFields, errors);
    if (!handler)
        return false;
    const int rows = handler->ItemCount();
    // Errors are shown once loading is done, and they end the run only if no row was loaded;
    // otherwise the remaining rows are still written.
    if (!errors.Empty()) {
        PresentListErrors(errors);
        if (rows == 0)
            return false;
    }
    if (ATable.ListFunction == pf_PLC && !ChoosePLCs(*handler))
        return false;

    // Header values are evaluated for row 0 without extended options. Figures and the data numbers
    // 14 and 17 add an empty value instead of being skipped, so that the values stay in step with
    // HeaderFields.
    for (const TFieldOptions& field : ATable.HeaderFields)
        ATable.HeaderValues << (field.IsFigure() || field.DataNo == 14 || field.DataNo == 17
                                    ? String()
                                    : CallGetter(field.DataFunction, field.Name, 0, field.Options(),
                                                 nullptr));

    // The line count and the remembered repeat texts are reset before the first row, so that
    // nothing from an earlier run reaches this list.
    link->SetLineNoCount(0);
    TListMaster* master = ADefinition.Master();
    TRepeats* repeats = master && master->HasRepeats() ? master->Repeats.get() : nullptr;
    TReplaces* replaces = master && master->HasReplaces() ? master->Replaces.get() : nullptr;
    if (repeats)
        repeats->ClearLastText();
    const int count = handler->ItemCount();
    // Updates the gauge about ten times: every 25 rows for 250. The minimum of 1 prevents a
    // remainder by zero for lists of fewer than ten rows.
    const int step = std::max(1, count / 10);
    AWindow.StartGauge(count);
    ATable.Rows.reserve(size_t(count));
    // The names the replaces and repeats compare, once per field rather than once per cell.
    std::vector<String> displays;
    for (const TFieldOptions& field : ATable.Fields)
        displays.push_back(field.DisplayName());
    // Each cell passes through a fixed order: evaluate, replace, repeat, blank the line breaks.
    // The repeat check therefore sees the replaced text, and the blanking also covers texts that a
    // replace or repeat brought in.
    for (int r = 0; r < count; ++r) {
        QStringList cells;
        cells.reserve(qsizetype(ATable.Fields.size()));
        for (size_t f = 0; f < ATable.Fields.size(); ++f) {
            const TFieldOptions& field = ATable.Fields[f];
            if (field.IsFigure()) {
                // The empty text holds the figure's place, so later cells keep the index of their
                // field.
                cells << String();
                continue;
            }
            const String& display = displays[f];
            String value =
                CallGetter(field.DataFunction, field.Name, r, field.Options(), field.OptionsEx);
            // A replace can name another data number. That field is then evaluated for the same
            // row under otherName, with this field's option byte but without its extended options.
            // If the link has no function for the number, the value stays as CheckReplace left it.
            Integer otherNo = 0;
            String otherName;
            if (replaces &&
                replaces->CheckReplace(field.DataNo, display, value, otherNo, otherName) &&
                otherNo > 0)
                if (const TDataFunction other = link->GetDataFunction(otherNo))
                    value = CallGetter(other, otherName, r, field.Options(), nullptr);
            String repeated;
            if (repeats && repeats->CheckRepeat(field.DataNo, display, value, repeated))
                value = repeated;
            if (!field.KeepLineBreaks())
                value = BlankLineBreaks(value);
            cells << value;
        }
        ATable.Rows.push_back(std::move(cells));
        if (r % step == 0)
            AWindow.UpdateGauge(r);
    }
    AWindow.EndGauge();
    return true;
}

// The whole table is evaluated before anything is written, so a list that fails to load leaves an
// existing file of that name untouched.
bool WriteListFile(TDocWindow& AWindow, TListDefinition& ADefinition, const String& AFileName)
{
    TListFileTable table;
    if (!LoadListTable(AWindow, ADefinition, table))
        return false;
    return WriteListTable(table, ADefinition.FileFormat, AFileName, ADefinition.FileFormat.SepChar);
}

bool WriteListFileByDefinition(const String& AListFileName, TDocWindow& AWindow,
                               TPageFunction AListFunction, const String& ADefinitionFileName)
{
    TListDefinition definition(AListFunction);
    if (!ADefinitionFileName.trimmed().isEmpty()) {
        // The list type is not checked, so the definition's own list function replaces
        // AListFunction. A bad field record is accepted too, and the list is written with what was
        // read up to there.
        const TListDefinitionLoad loaded = definition.Load(ADefinitionFileName, false);
        if (loaded != TListDefinitionLoad::Loaded && loaded != TListDefinitionLoad::BadFieldRecord)
            return false;
    }
    // The extension outranks the format in the definition: "out.xlsx" always gives a spreadsheet.
    // For "out.txt" a fixed format is kept, while any other becomes separated text. An extension
    // not named here leaves the definition's format as it is.
    const String ext = QFileInfo(AListFileName).suffix().toUpper();
    TListFileFormat& format = definition.FileFormat.Format;
    if (ext == QLatin1String("XLS") || ext == QLatin1String("XLSX"))
        format = TListFileFormat::Spreadsheet;
    else if (ext == QLatin1String("XML"))
        format = TListFileFormat::Xml;
    else if ((ext == QLatin1String("TXT") || ext == QLatin1String("CSV")) &&
             format != TListFileFormat::Fixed)
        format = TListFileFormat::Separated;
    return WriteListFile(AWindow, definition, AListFileName);
}
