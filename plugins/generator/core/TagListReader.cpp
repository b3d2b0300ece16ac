// Reading a project definition file into rows: tables (workbooks and separated text), record
// databases and resource XML lists.

#include "TagListReader.h"
#include "CarrowModule.h"
#include "ListFileIO.h"
#include "SigmaTypes.h"
#include "TagListRows.h"

#include "plugins/base/ToolLanguage.h"

#include "platform/rtl/SysUtils.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

// Kept in a local static, so it is constructed on first use and can be set even during static
// initialisation of another file. It starts empty, which ReadSigma takes as the sign to raise its
// error instead of showing it.
std::function<void(const String&)>& MessageProc()
{
    static std::function<void(const String&)> proc;
    return proc;
}

// The whole trimmed cell has to match, in upper or lower case: " page " is the keyword PAGE, "Page
// 1" is not.
bool IsKeyword(const String& cell, const char16_t* keyword)
{
    return SameText(Trim(cell), String::fromUtf16(keyword));
}

// The first cell of the row that is the keyword, or -1.
int KeywordColumn(const TRow& row, const char16_t* keyword)
{
    for (size_t c = 0; c < row.size(); ++c)
        if (IsKeyword(row[c], keyword))
            return int(c);
    return -1;
}

bool HasKeyword(const TRow& row, const char16_t* keyword)
{
    return KeywordColumn(row, keyword) >= 0;
}

// Column -1 and a column past the end of a short row both answer an empty text. ReadPages relies
// on this when the list has no CHAPTER heading and chapterCol stays -1.
String Cell(const TRow& row, int column)
{
    return column >= 0 && size_t(column) < row.size() ? row[size_t(column)] : String();
}

// Longest kept after a spreadsheet value's apostrophe.
constexpr qsizetype MaxApostropheValue = 1000;

} // namespace

// Passing an empty function goes back to raising the error.
void SetTagListMessageProc(std::function<void(const String&)> proc)
{
    MessageProc() = std::move(proc);
}

// Serves a single LoadFromFile call. As a friend of TTagListRows it writes the private fields
// directly, and it holds a reference, so the rows must outlive it. An exception midway leaves what
// was stored up to then.
class TTagListReader {
public:
    explicit TTagListReader(TTagListRows& rows) : FRows(rows) {}

    void Load(const String& fileName);

private:
    // True when the table is a record table, which the database route reads.
    bool ReadTable(const String& fileName);
    // r comes in on the KORVANE DATA row and goes out on the KORVANE PAGES row.
    void ReadDataBlock(const TGrid& grid, size_t& r, const String& fileName, bool spreadsheet);
    void ReadPages(const TGrid& grid, size_t first, int templateCol, int pageCol, int chapterCol,
                   bool spreadsheet);
    void ReadDatabase(const String& fileName);
    void ReadProject(TCarrow& carrow, const String& fileName);
    void ReadSigma(const String& fileName);
    void BuildSigmaRows(const TSigma& sigma);

    TTagListRows& FRows;
};

// The file name decides first: an xml suffix, then the database names. Everything else is opened
// as a table, and a table that turns out to hold records is handed on to the database route.
void TTagListReader::Load(const String& fileName)
{
    if (!QFileInfo::exists(fileName))
        throw EUserException(Format(GetToolString(60021), {fileName}));
    {
        // A trial opening, so that an unreadable file gets the same message for all kinds. The
        // block closes the file again before a reader opens it by itself.
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EUserException(GetToolString(60017) + u' ' + fileName + u'\r' +
                                 GetToolString(60020));
    }
    const String suffix = QFileInfo(fileName).suffix();
    if (suffix.compare(QStringLiteral("xml"), Qt::CaseInsensitive) == 0)
        ReadSigma(fileName);
    else if (IsDatabaseFileName(fileName))
        ReadDatabase(fileName);
    else if (ReadTable(fileName))
        ReadDatabase(fileName);
}

bool TTagListReader::ReadTable(const String& fileName)
{
    TGrid grid;
    ExcelIO::ReadListFile(fileName,
                          {QStringLiteral("PROJECT DEFINITION"), QStringLiteral("DATATEMPLATES"),
                           QStringLiteral("KORVANE PROJECT DEFINITION")},
                          FRows.FDelimiter, grid, FRows.FQuoteChar);
    if (!grid.empty()) {
        const TRow& first = grid.front();
        const String firstCell = Cell(first, 0);
        // A record table shows RECTYPE, TAG and VALUE in its first row, in any order of columns. A
        // first cell with one of the definition file's own keywords rules that out. The answer is
        // given before FRows is cleared below.
        if (!IsKeyword(firstCell, u"KORVANE DATA") && !IsKeyword(firstCell, u"KORVANE PAGES") &&
            !IsKeyword(firstCell, u"BASE") && HasKeyword(first, u"RECTYPE") &&
            HasKeyword(first, u"TAG") && HasKeyword(first, u"VALUE"))
            return true;
    }
    FRows.Clear();
    FRows.FHasPlacedTemplate = false;
    FRows.FSourceFilename = fileName;
    FRows.FTemplateBaseDir.clear();
    FRows.FMergeMode = false;
    const bool spreadsheet = ExcelIO::IsExcelFileName(fileName);

    // Head block: title, base folder, folders and generator options.
    size_t r = 0;
    // A section lasts until the next section heading, so a BASE row sets the base folder in this
    // loop only while no section has begun.
    enum {
        None,
        Folders,
        Options
    } section = None;
    int sectionCol = -1;
    for (; r < grid.size(); ++r) {
        const TRow& row = grid[r];
        // The row that ends the head block is not used up: r stays on it and the next loop starts
        // with the same row.
        if (HasKeyword(row, u"KORVANE DATA") || HasKeyword(row, u"KORVANE PAGES") ||
            HasKeyword(row, u"TEMPLATE") || HasKeyword(row, u"MERGE"))
            break;
        if (HasKeyword(row, u"PROJECT GENERATOR"))
            continue;
        const int foldersCol = KeywordColumn(row, u"FOLDERS");
        const int optionsCol = KeywordColumn(row, u"GENERATOR OPTIONS");
        const int baseCol = KeywordColumn(row, u"BASE");
        if (foldersCol >= 0) {
            section = Folders;
            sectionCol = foldersCol;
        } else if (optionsCol >= 0) {
            section = Options;
            sectionCol = optionsCol;
        } else if (section == Folders) {
            // Entries stand in the column of their section heading with the value to the right.
            // With FOLDERS in column 1, the alias is read from column 1 and its folder from column
            // 2.
            const String alias = Trim(Cell(row, sectionCol));
            if (!alias.isEmpty())
                FRows.AddFolderAlias(alias, Trim(Cell(row, sectionCol + 1)));
        } else if (section == Options) {
            const String option = Trim(Cell(row, sectionCol));
            if (!option.isEmpty())
                FRows.SetGeneratorOption(option, Cell(row, sectionCol + 1));
        } else if (baseCol >= 0 && size_t(baseCol + 1) < row.size())
            FRows.FTemplateBaseDir = Trim(row[size_t(baseCol + 1)]);
    }

    // Up to the column headings, with the data block on the way.
    int templateCol = -1;
    int pageCol = -1;
    int chapterCol = -1;
    bool columnSeen = false;
    for (; r < grid.size() && templateCol < 0 && pageCol < 0; ++r) {
        const TRow& row = grid[r];
        if (!columnSeen && HasKeyword(row, u"KORVANE DATA")) {
            // The call leaves r on the KORVANE PAGES row, and the increment of the loop then steps
            // past it.
            ReadDataBlock(grid, r, fileName, spreadsheet);
            continue;
        }
        if (const int c = KeywordColumn(row, u"BASE"); c >= 0 && size_t(c + 1) < row.size())
            FRows.FTemplateBaseDir = Trim(row[size_t(c + 1)]);
        if (const int c = KeywordColumn(row, u"TEMPLATE"); c >= 0)
            templateCol = c;
        // MERGE takes the place of TEMPLATE as the heading of the template column and switches the
        // whole list to merge mode.
        if (const int c = KeywordColumn(row, u"MERGE"); c >= 0) {
            templateCol = c;
            FRows.FMergeMode = true;
        }
        if (const int c = KeywordColumn(row, u"PAGE"); c >= 0)
            pageCol = c;
        if (const int c = KeywordColumn(row, u"CHAPTER"); c >= 0)
            chapterCol = c;
        columnSeen = columnSeen || templateCol >= 0 || pageCol >= 0 || chapterCol >= 0;
        // A missing heading is placed by its neighbours. PAGE in column 2 alone puts the template
        // in column 1; with CHAPTER in column 1 as well, the template is column 0. TEMPLATE in
        // column 0 with CHAPTER in column 1 puts the page in column 2.
        if (templateCol < 0 && pageCol >= 0)
            templateCol = chapterCol >= 0 ? chapterCol - 1 : pageCol - 1;
        else if (pageCol < 0 && templateCol >= 0)
            pageCol = chapterCol >= 0 ? chapterCol + 1 : templateCol + 1;
        // The heading row itself is read as a page row: only upper-case headings are skipped.
        if (templateCol >= 0 || pageCol >= 0) {
            // ReadPages runs to the end of the grid, so nothing is left for this loop.
            ReadPages(grid, r, templateCol, pageCol, chapterCol, spreadsheet);
            break;
        }
    }

    // No line is to blame: the file lacks the headings.
    if (pageCol < 0 || (FRows.FMergeMode && templateCol < 0))
        throw EUserException(GetToolString(60023) + QStringLiteral(" \"%1\"").arg(fileName) +
                             u'\r' +
                             Format(GetToolString(60024), {QStringLiteral("PAGE/TEMPLATE/MERGE")}));
    return false;
}

// Each entry stands under its heading with its value one cell to the right. Once the heading
// REFERENCE DESIGNATIONS is seen, the rows up to KORVANE PAGES are taken as designations, so
// project data has to come first. Reaching the end of the grid without KORVANE PAGES is an error.
void TTagListReader::ReadDataBlock(const TGrid& grid, size_t& r, const String& fileName,
                                   bool spreadsheet)
{
    const size_t start = r;
    int dataCol = -1;
    int refCol = -1;
    // Until a group heading sets the kind it is -1, which lets AddReferenceID judge by the first
    // character: "=A1" becomes a function.
    int refKind = -1;
    for (++r; r < grid.size(); ++r) {
        const TRow& row = grid[r];
        if (HasKeyword(row, u"KORVANE PAGES"))
            return;
        if (refCol < 0) {
            if (const int c = KeywordColumn(row, u"REFERENCE DESIGNATIONS"); c >= 0) {
                refCol = c;
                continue;
            }
        }
        if (refCol >= 0) {
            const String text = Trim(Cell(row, refCol));
            // Group headings set the kind for the rows below them and are not stored themselves.
            if (text == u"FUNCTION" || text == u"HIGHER LEVEL")
                refKind = 1;
            else if (text == u"LOCATION")
                refKind = 2;
            else if (text == u"PRODUCT")
                refKind = 3;
            else if (!text.isEmpty() && !IsKeyword(text, u"REFERENCE DESIGNATIONS"))
                FRows.FHeader->AddReferenceID(refKind, text, Trim(Cell(row, refCol + 1)));
            continue;
        }
        if (const int c = KeywordColumn(row, u"PROJECTDATA"); c >= 0) {
            dataCol = c;
            continue;
        }
        if (dataCol >= 0) {
            const String name = Trim(Cell(row, dataCol));
            if (!name.isEmpty())
                FRows.FHeader->AddProjectData(name, Cell(row, dataCol + 1));
        }
    }
    // start counts from zero, so a block that opens in the first row is reported as row 1.
    throw EUserException(
        Format(GetToolString(54063), {QStringLiteral("KORVANE PAGES")}) +
        QStringLiteral(" in \"%1\" after %2 %3")
            .arg(fileName, spreadsheet ? QStringLiteral("row") : QStringLiteral("line"))
            .arg(start + 1));
}

// Each page row becomes an item, with its values in the columns after the page number. The
// variable names come from a names row, which has neither template nor page and starts with "@" in
// the first value column. They hold until another names row or a change of template.
void TTagListReader::ReadPages(const TGrid& grid, size_t first, int templateCol, int pageCol,
                               int chapterCol, bool spreadsheet)
{
    QStringList names;
    bool namesRow = false;
    String previousTemplate;
    bool hasPrevious = false;
    String chapter;
    bool newPages = false;
    for (size_t r = first; r < grid.size(); ++r) {
        const TRow& row = grid[r];
        const String templ = Trim(Cell(row, templateCol));
        const String page = Trim(Cell(row, pageCol));
        // A chapter is carried down to the following rows until another one is given.
        if (const String c = Trim(Cell(row, chapterCol)); !c.isEmpty() && !IsKeyword(c, u"CHAPTER"))
            chapter = c;
        // Headings, skipped rows and block marks leave the names and the previous template.
        if (templ == u"TEMPLATE" || templ == u"MERGE" || page == u"PAGE")
            continue;
        const bool namesDefined =
            templ.isEmpty() && page.isEmpty() && Trim(Cell(row, pageCol + 1)).startsWith(u'@');
        // In merge mode a row without a template adds nothing, but a names row must still get
        // through or the next values would lose their names.
        if (FRows.FMergeMode && templ.isEmpty() && !namesDefined)
            continue;
        // The two marks switch the flag on and off for the rows between them and add no row.
        if (templ == u"NEWPAGES>>" || templ == u"<<NEWPAGES") {
            newPages = templ == u"NEWPAGES>>";
            continue;
        }
        const bool lastRowNamed = namesRow;
        namesRow = false;
        // A names row just before a new template belongs to that template, so its names are kept.
        // Without one, the names of the previous template must go, or they would be paired with
        // values of a template they were not given for.
        if (!lastRowNamed && hasPrevious && !templ.isEmpty() && !SameText(templ, previousTemplate))
            names.clear();
        if (!templ.isEmpty()) {
            previousTemplate = templ;
            hasPrevious = true;
        }
        if (!templ.isEmpty() || !page.isEmpty()) {
            QStringList values;
            for (size_t c = size_t(pageCol + 1); c < row.size(); ++c) {
                String value = row[c];
                // A spreadsheet cell may carry a leading apostrophe that marks it as text. One is
                // cut off, so '007 becomes 007; in separated text it is part of the value.
                if (spreadsheet && value.startsWith(u'\''))
                    value = value.mid(1, MaxApostropheValue);
                values.append(value);
            }
            // Blank values at the end are dropped, but those in between stay, because the position
            // links a value to its name.
            while (!values.isEmpty() && Trim(values.last()).isEmpty())
                values.removeLast();
            TStringList tags;
            // The longer list decides. Names A and B with the value x give A=x and an empty B; the
            // name A with values x and y gives A=x and 2=y, the position counted from 1 standing
            // in for the missing name.
            const qsizetype count = std::max(names.size(), values.size());
            for (qsizetype i = 0; i < count; ++i) {
                tags.Add(i < names.size() ? names[i] : String::number(i + 1));
                tags.Add(i < values.size() ? values[i] : String());
            }
            // A page of "~" marks a sub drawing, which gets no page number of its own.
            const bool sub = page == u"~";
            FRows.Add(int(r), templ, chapter, sub ? String() : page, sub, page == u"#REMAIN",
                      count > 0 ? &tags : nullptr, newPages);
        } else if (namesDefined) {
            names.clear();
            // The leading "@" is cut off, so "@Motor" names the variable Motor.
            for (size_t c = size_t(pageCol + 1); c < row.size(); ++c)
                if (const String name = Trim(row[c]); !name.isEmpty())
                    names.append(name.mid(1));
            namesRow = true;
        }
    }
}

// With a project ID in the configuration, that project alone is read. Without one, the records are
// opened unfiltered to collect the IDs, then opened again for each ID in turn, so the rows and
// header entries of the projects follow one another in FRows.
void TTagListReader::ReadDatabase(const String& fileName)
{
    TCarrow& carrow = GetCarrow();
    carrow.SetDatabaseFile(fileName);
    carrow.SetTableName(CurrentConfig().TableName);
    carrow.SetTextFormat(FRows.FDelimiter, FRows.FQuoteChar);
    // Closes the records and disconnects on every way out, including the exceptions ReadProject
    // raises. It is declared before Connect so that a failed connection is covered too.
    struct TClose {
        TCarrow& Carrow;
        ~TClose()
        {
            Carrow.CloseRecords();
            Carrow.Disconnect();
        }
    } close{carrow};
    try {
        carrow.Connect();
        carrow.SetProjectFilter(FRows.FGeneratorConfig.ProjectID);
        carrow.OpenRecords();
    } catch (const ECarrowError&) {
        throw EUserException(CarrowConnectError(fileName));
    }
    if (!carrow.GetProjectFilter().isEmpty()) {
        ReadProject(carrow, fileName);
        return;
    }
    const QStringList ids = carrow.GetProjectIDs();
    for (const String& id : ids) {
        carrow.SetProjectFilter(id);
        carrow.OpenRecords();
        ReadProject(carrow, fileName);
    }
}

// The records must come in order: folder aliases, project data, then the templates, each followed
// by its page data and tags. An alias or project data after that point is refused, while records
// of unknown types are stepped over.
void TTagListReader::ReadProject(TCarrow& carrow, const String& fileName)
{
    const String project = carrow.GetProjectFilter();
    // The record names its project and place; the database's name says where to mend it.
    auto fail = [&](const String& error) {
        throw EUserException(
            Format(QStringLiteral("DB Format error, ProjectID %s, SeqNo %d\r\n") + error,
                   {carrow.GetProjectID(), carrow.GetSeqNo()}) +
            QStringLiteral("\r\n") + fileName);
    };
    auto isType = [&](const char16_t* type) {
        return SameText(carrow.GetRecType(), String::fromUtf16(type));
    };
    while (!carrow.Eof() && isType(u"FOLDERALIAS")) {
        FRows.AddFolderAlias(carrow.GetTag(), carrow.GetValue());
        carrow.Next();
    }
    while (!carrow.Eof() && isType(u"PROJECTDATA")) {
        FRows.FHeader->AddProjectData(carrow.GetTag(), carrow.GetValue());
        carrow.Next();
    }

    // A template record cannot be stored at once, as its page number and tags follow in later
    // records. It is held here until the next template or the end.
    bool pending = false;
    String templ;
    String pageNo;
    bool sub = false;
    int rowNo = 0;
    TStringList tags;
    // Stores the held row, if there is one, and empties the tags so that the next template does
    // not inherit them.
    auto complete = [&] {
        if (!pending)
            return;
        FRows.Add(rowNo, templ, String(), pageNo, sub, false, tags.Count() > 0 ? &tags : nullptr,
                  false);
        tags.Clear();
        pending = false;
    };
    while (!carrow.Eof()) {
        if (isType(u"TAG")) {
            if (!pending)
                fail(QStringLiteral("Template missing"));
            tags.Add(carrow.GetTag());
            tags.Add(carrow.GetValue());
        } else if (isType(u"FOLDERALIAS") || isType(u"PROJECTDATA"))
            fail(carrow.GetRecType() + QStringLiteral(" not expected here"));
        else if (isType(u"TEMPLATE")) {
            complete();
            if (SameText(carrow.GetTag(), QStringLiteral("SUBDRAWING")))
                sub = true;
            else if (SameText(carrow.GetTag(), QStringLiteral("PAGE")))
                sub = false;
            else
                fail(QStringLiteral("Unexpected command"));
            templ = carrow.GetValue();
            rowNo = carrow.GetSeqNo();
            // Cleared so that a template without a PAGENO record does not take over the page
            // number of the one before.
            pageNo.clear();
            pending = true;
        } else if (isType(u"PAGEDATA")) {
            if (!SameText(carrow.GetTag(), QStringLiteral("PAGENO")))
                fail(QStringLiteral("PAGENO expected"));
            pageNo = carrow.GetValue();
        }
        carrow.Next();
        // Stops at the first record of another project. The ID is read after the step, so the end
        // has to be tested first.
        if (!project.isEmpty() && !carrow.Eof() && carrow.GetProjectID() != project)
            break;
    }
    // No further template record follows the last row, so it has to be stored here.
    complete();
}

// With a message function set, a refused list is shown and the call returns normally without
// adding rows. Callers cannot tell this from success by an exception.
void TTagListReader::ReadSigma(const String& fileName)
{
    String error;
    QDomDocument document;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        error = GetToolString(60017) + QStringLiteral(": ") + fileName;
    else if (!SameText(document.documentElement().tagName(), QStringLiteral("SigmaResourceFile")))
        error =
            GetToolString(61963) + QStringLiteral("\r\n") + document.documentElement().tagName();
    else if (LoadSigmaDocument(fileName, document, error)) {
        // The rows take their texts from the current list, so it may be freed only after they are
        // built.
        BuildSigmaRows(*GetSigma());
        FreeSigma();
        return;
    }
    // Every refusal names the file: the format's and the reader's own did not.
    if (!error.contains(fileName))
        error += QStringLiteral("\r\n") + fileName;
    const String message = GetToolString(33) + QStringLiteral(":\r\n") + error;
    if (!MessageProc())
        throw EUserException(message);
    MessageProc()(message);
}

// Fills the header from the item, headings and project data, then adds one row per component that
// has tag values. The generator options are fixed here and replace those configured before.
void TTagListReader::BuildSigmaRows(const TSigma& sigma)
{
    TConfigGeneration& config = FRows.FGeneratorConfig;
    config.UpdateLists = true;
    config.UpdateFromDB = true;
    config.AutoNumSymbolNames = true;
    config.PLCSync = psNone;
    config.MakeInvisibleUnrefSignals = false;
    config.MakeInvisibleUnrefCables = false;

    THeader& header = *FRows.FHeader;
    const TItemStructure& item = sigma.ItemStructure;
    // Adds the prefix unless it is already there: with the prefix "=", both "A1" and "=A1" give
    // "=A1".
    auto prefixed = [](const String& number, const String& prefix) {
        return prefix.isEmpty() || number.startsWith(prefix) ? number : prefix + number;
    };
    String itemNumber = item.Number;
    if (!itemNumber.isEmpty()) {
        itemNumber = prefixed(itemNumber, DesignationPrefix(TDesignationPrefix::Function));
        header.AddReferenceID(ridFunction, itemNumber, item.Name);
    }
    const TProjectInfo& info = sigma.ProjectInfo;
    // Names and values are separate lists; a name without a value, or the reverse, is left out.
    for (qsizetype i = 0; i < std::min(info.Data.size(), info.DataValues.size()); ++i)
        header.AddProjectData(info.Data[i], info.DataValues[i]);

    const String locationPrefix = DesignationPrefix(TDesignationPrefix::Location);
    for (const THeading2& heading : item.Head2) {
        // A heading without a number adds no location, and its components then carry the item
        // number alone.
        String designation = itemNumber;
        if (!heading.Number.isEmpty()) {
            const String number = prefixed(heading.Number, locationPrefix);
            header.AddReferenceID(ridLocation, number, heading.Name);
            designation = itemNumber + number;
        }
        for (const TCustomFieldComp& component : heading.CustomFieldComp) {
            const TCategories& category = component.Categories;
            // Both the template file and the "~" mark are read from TheValues below, so fewer than
            // two entries cannot make a row.
            if (category.CutOutValues.isEmpty() || category.TheValues.size() < 2)
                continue;
            TStringList tags;
            for (const String& value : category.CutOutValues)
                tags.Add(value);
            // Fills the numbered tags up to 99 with empty values. Three pairs, or six texts, in
            // CutOutValues make the filling start at 4.
            for (int n = int(category.CutOutValues.size() / 2) + 1; n <= 99; ++n) {
                tags.Add(String::number(n));
                tags.Add(String());
            }
            const String componentNumber =
                component.Number.startsWith(u'-') ? component.Number : u'-' + component.Number;
            // Tag 100 joins the whole designation: item "=A1", heading "+B2" and component "K1"
            // give "=A1+B2-K1".
            for (const auto& [name, value] :
                 {std::pair{u"100", designation + componentNumber}, std::pair{u"101", String()},
                  std::pair{u"102", category.MatNumber}, std::pair{u"103", component.Name}}) {
                tags.Add(String::fromUtf16(name));
                tags.Add(value);
            }
            const String& file = category.TheValues[0];
            // Keeps the part after the last slash or backslash: "lib\motor.x" gives "motor.x".
            // Without either, both searches answer -1 and the name is kept whole from position 0.
            const String templ =
                file.mid(std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\')) + 1);
            FRows.Add(0, templ, String(), String(), category.TheValues[1] == u"~", false, &tags,
                      false);
        }
    }
}

void TTagListRows::LoadFromFile(const String& fileName)
{
    // Set before reading, so it names the file even when loading fails.
    FDefinitionFile = fileName;
    TTagListReader(*this).Load(fileName);
}

// The designation prefixes come from the host; without one registered there is none.
namespace {
std::function<String(TDesignationPrefix)>& PrefixProc()
{
    static std::function<String(TDesignationPrefix)> proc;
    return proc;
}
} // namespace

void SetDesignationPrefixProc(std::function<String(TDesignationPrefix)> proc)
{
    PrefixProc() = std::move(proc);
}

String DesignationPrefix(TDesignationPrefix kind)
{
    // Without a registered function the prefix is empty, and BuildSigmaRows then leaves the
    // numbers as they are.
    return PrefixProc() ? PrefixProc()(kind) : String();
}
