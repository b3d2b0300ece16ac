/*
 * Turns a list file from outside into rows of cells and reads the definition that gives its
 * columns their meaning. FindListDefinition and ReadListDefinition come first, because
 * ReadListFileRows needs the finished definition to split, filter and count. That function loads
 * the whole file by its kind, passes its rows through one common loop and finally may add an
 * article column taken from the types. XML files also yield project properties and folders, which
 * stay in the result until ApplyXmlProjectProperties and AcceptedPathSetup are called with them.
 * Inside the XML reader faults travel as exceptions; ReadListFileRows turns them into message
 * boxes and the ImportError flag.
 */
#include "objectlists/ListImport.h"

#include "database/library/client/KvnDBDlg.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "document/ListCriteria.h"
#include "docwindow/DocWindow.h"
#include "editing/Commands.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/StringLists.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "lists/ExcelIO.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace listimport {

namespace {

// Passed as the default of ReadString, so that an absent key can be told from one that is present
// but empty. The numbered reading loops stop at the first absent key.
const String Missing = QStringLiteral("$$");

String FormatText(Word ATextNo, const String& AArgument)
{
    return Format(GetLanguageText(ATextNo), {AArgument});
}

// Items of a definition value end at each ":".
QStringList DefinitionItems(const String& AValue)
{
    return AValue.split(u':');
}

// Leaves AValue untouched when the item is absent or no integer, so callers set their fallback
// beforehand.
bool ItemNumber(const QStringList& AItems, int AIndex, Integer& AValue)
{
    if (AIndex >= AItems.size())
        return false;
    bool Ok = false;
    const int V = AItems[AIndex].trimmed().toInt(&Ok);
    if (Ok)
        AValue = V;
    return Ok;
}

// Neither trims nor accepts an empty text: "12" passes, while "", " 12" and "1.5" do not.
// ReadListFileRows relies on this to pass over heading rows.
bool IsDigitsOnly(const String& S)
{
    if (S.isEmpty())
        return false;
    for (QChar C : S)
        if (C < u'0' || C > u'9')
            return false;
    return true;
}

// The integer value of the leading digits (0 without any).
int LeadingNumber(const String& S)
{
    // The value is capped after each digit, so the 64-bit product can't overflow however long the
    // digits run. "12 pcs" gives 12, "-3" gives 0, and a number of twenty nines gives the largest
    // int.
    qint64 V = 0;
    for (QChar C : S.trimmed()) {
        if (C < u'0' || C > u'9')
            break;
        V = std::min<qint64>(V * 10 + (C.unicode() - u'0'), std::numeric_limits<int>::max());
    }
    return int(V);
}

// Element names are compared in upper case, so their letter case in the file doesn't matter.
// Attribute names, in contrast, must match exactly.
String UpperName(const QXmlStreamReader& R)
{
    return R.name().toString().toUpper();
}

// Skips to the end of the element the reader stands on.
void SkipElement(QXmlStreamReader& R)
{
    R.skipCurrentElement();
}

// Reads the children of the current element up to its end. A child without "name" is still
// appended, with an empty name, and only raises AFailed; the caller decides whether that is an
// error. AFailed is never reset here, so it must start as false.
QList<std::pair<String, String>> NameValueChildren(QXmlStreamReader& R, bool& AFailed)
{
    QList<std::pair<String, String>> Pairs;
    while (R.readNextStartElement()) {
        const QXmlStreamAttributes A = R.attributes();
        if (!A.hasAttribute(QStringLiteral("name")))
            AFailed = true;
        Pairs.append({A.value(QStringLiteral("name")).toString(),
                      A.value(QStringLiteral("Value")).toString()});
        SkipElement(R);
    }
    return Pairs;
}

// The text is in Message, not in what(), so a handler has to catch this type itself to show the
// parser's words.
struct TXmlError : std::exception {
    explicit TXmlError(String AMessage) : Message(std::move(AMessage)) {}
    String Message;
};

// readNextStartElement returns false at the end of an element and on a parse error alike. The
// reading loops therefore end quietly on broken XML, and this check after them is what reports it.
void CheckReader(const QXmlStreamReader& R)
{
    if (R.hasError())
        throw TXmlError(R.errorString());
}

} // namespace

TRefIDSyntax ListSyntax(const TDrawing* ADrawing)
{
    return ADrawing && ADrawing->ReferenceIDs() ? ADrawing->ReferenceIDs()->Syntax()
                                                : DefaultRefIDSyntax();
}

TListFileKind ListFileKindOf(const String& AFileName)
{
    const String Ext = QFileInfo(AFileName).suffix().toUpper();
    if (Ext == QLatin1String("XLS") || Ext == QLatin1String("XLSX"))
        return lk_Spreadsheet;
    if (Ext == QLatin1String("XML"))
        return lk_XML;
    return lk_Text;
}

String GetRowCell(const TListRow& ARow, int ACol)
{
    return ACol >= 0 && ACol < ARow.Cells.size() ? ARow.Cells[ACol] : String();
}

// These are defaulted here and not in the header because the unique_ptr can only destroy a
// TCriterias where that class is complete, and the header merely declares it.
TListDefinition::TListDefinition() = default;
TListDefinition::~TListDefinition() = default;
TListDefinition::TListDefinition(TListDefinition&&) noexcept = default;
TListDefinition& TListDefinition::operator=(TListDefinition&&) noexcept = default;

String FindListDefinition(const String& AName, bool ACompList)
{
    String Name = AName.trimmed();
    if (Name.isEmpty())
        Name = ACompList ? QStringLiteral("ReadComp.ini") : QStringLiteral("ReadPart.ini");
    if (QFileInfo(Name).isAbsolute())
        return QFileInfo::exists(Name) ? Name : String();
    // The order decides which file wins: one in the home folder hides a file of the same name in
    // the program folder. Within a folder the exact spelling is tried before the comparison
    // without case.
    for (const String& Folder : {HomeFolder(), ProgramFolder()}) {
        if (Folder.isEmpty())
            continue;
        const QDir Dir(Folder);
        if (Dir.exists(Name))
            return Dir.filePath(Name);
        // The settings folder may hold the file in another letter case.
        for (const String& Entry : Dir.entryList(QDir::Files))
            if (Entry.compare(Name, Qt::CaseInsensitive) == 0)
                return Dir.filePath(Entry);
    }
    return String();
}

void ReadListDefinition(const String& AFileName, TListDefinition& ADefinition)
{
    // Reset before the early return, so a missing file yields the start values and nothing of an
    // earlier definition survives.
    ADefinition = TListDefinition();
    if (AFileName.isEmpty() || !QFileInfo::exists(AFileName))
        return;
    TMemIniFile Ini(AFileName);
    ADefinition.WithHeader =
        Ini.ReadString(QStringLiteral("FILEFORMAT"), QStringLiteral("Header"), QStringLiteral("No"))
            .trimmed()
            .compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    bool Ok = false;
    const int Sep = Ini.ReadString(QStringLiteral("FILEFORMAT"), QStringLiteral("SepChar"),
                                   QStringLiteral("59"))
                        .trimmed()
                        .toInt(&Ok);
    // The separator is stored as a decimal character code: "59" is the semicolon, "44" a comma.
    // Text that is no number, zero or a code beyond 16 bits falls back to the semicolon.
    ADefinition.SepChar = Ok && Sep > 0 && Sep < 0x10000 ? QChar(Sep) : QChar(u';');

    // The key's number is the column: "Field3=Name:61" sets NameCol to 2. Numbering must run
    // without gaps, since the first absent key ends the loop. An entry with an unused code still
    // takes up its column, and if two entries carry the same code the later one wins.
    for (int N = 1; N <= 256; ++N) {
        const String V =
            Ini.ReadString(QStringLiteral("FIELDS"), QStringLiteral("Field%1").arg(N), Missing);
        if (V == Missing)
            break;
        Integer Code = 0;
        if (!ItemNumber(DefinitionItems(V), 1, Code) || Code < 1)
            continue;
        const int Col = N - 1;
        switch (Code) {
        case 61:
            ADefinition.NameCol = Col;
            break;
        case 62:
            ADefinition.TypeCol = Col;
            break;
        case 63:
            ADefinition.OrgArtCol = Col;
            break;
        case 64:
            ADefinition.FuncCol = Col;
            break;
        case 69:
            ADefinition.NumbCol = Col;
            break;
        default:
            break;
        }
    }

    auto Criterias = std::make_unique<TCriterias>();
    for (int N = 1; N <= 256; ++N) {
        const String V = Ini.ReadString(QStringLiteral("CRITERIAS"),
                                        QStringLiteral("Criteria%1").arg(N), Missing);
        if (V == Missing)
            break;
        // The items are name, data number, operator, option bits and text, in this order. Missing
        // trailing items read as empty texts, a missing data number as -1 and missing bits as 0.
        // An entry with a blank name is skipped without ending the loop.
        const QStringList Items = DefinitionItems(V);
        if (Items.value(0).trimmed().isEmpty())
            continue;
        auto* C = new TCriteria;
        C->SetName(Items.value(0));
        Integer Code = -1;
        if (!ItemNumber(Items, 1, Code))
            Code = -1;
        C->SetDataNo(Code);
        C->SetStringOpp(Items.value(2).trimmed());
        Integer Bits = 0;
        ItemNumber(Items, 3, Bits);
        C->SetCaseSensitive(Bits & cr_CaseSensitive);
        C->SetOrCriteria(Bits & cr_OrCriteria);
        C->SetCritText(Items.value(4));
        Criterias->Add(C);
    }
    // Without a usable criterion the pointer stays nil, which tells the row reader to skip
    // filtering altogether.
    if (Criterias->Count() > 0)
        ADefinition.Criterias = std::move(Criterias);
}

// Walks the document once, forwards only. Since the reader can't go back, each branch must consume
// its element completely, by its own inner loop or by SkipElement, or the next
// readNextStartElement would descend into the wrong level.
TXmlListFile ReadXmlListFile(const QByteArray& AData)
{
    TXmlListFile File;
    QXmlStreamReader R(AData);
    // Entities are never expanded from a document type declaration.
    while (!R.atEnd()) {
        R.readNext();
        if (R.tokenType() == QXmlStreamReader::DTD)
            throw TXmlError(QStringLiteral("document type declarations are not accepted"));
        if (R.isStartElement())
            break;
    }
    // Tested before the root name, so a malformed file is reported with the parser's message and
    // not as a wrong root.
    CheckReader(R);
    if (!R.isStartElement() || UpperName(R) != QLatin1String("KORVANEDATA"))
        throw EListImportError(2738);

    // A property without a name is only remembered here and raised at the end. A parse error or
    // missing rows therefore take precedence over text 2739.
    bool PropertiesFailed = false;
    bool HaveList = false;
    bool HaveRows = false;
    while (R.readNextStartElement()) {
        // Properties are recognised only ahead of the list. The first child with another name is
        // taken as the list, whatever it is called, and all that follows it is skipped.
        if (!HaveList && UpperName(R) == QLatin1String("PROJECTPROPERTIES")) {
            File.Extras.ProjectProperties = NameValueChildren(R, PropertiesFailed);
            continue;
        }
        if (HaveList) {
            SkipElement(R);
            continue;
        }
        HaveList = true;
        int Child = 0;
        while (R.readNextStartElement()) {
            // The parts of the list are told apart by position: captions first, then "ROWDATA",
            // then "PATHSETUP". The last two must also bear the right name. Skipped children count
            // too, so an additional element in between shifts the later ones out of their place.
            if (Child == 0) {
                while (R.readNextStartElement()) {
                    String Caption = R.attributes().value(QStringLiteral("attrname")).toString();
                    // The last two characters of the attribute are not part of the caption:
                    // "Type_3" becomes "Type". A value of two characters or fewer leaves an empty
                    // caption, which still keeps its column.
                    Caption.chop(2);
                    File.Extras.ColumnCaptions.append(Caption);
                    SkipElement(R);
                }
            } else if (Child == 1 && UpperName(R) == QLatin1String("ROWDATA")) {
                while (R.readNextStartElement()) {
                    QStringList Cells;
                    // Cells follow the order of the attributes and drop their names, so the column
                    // numbers of the definition mean attribute positions.
                    for (const QXmlStreamAttribute& A : R.attributes())
                        Cells.append(A.value().toString());
                    File.Rows.append(Cells);
                    SkipElement(R);
                }
                HaveRows = true;
            } else if (Child == 2 && UpperName(R) == QLatin1String("PATHSETUP")) {
                // A folder entry without a name is no error: AcceptedPathSetup later drops it as
                // an unknown name.
                bool Ignored = false;
                File.Extras.PathSetup = NameValueChildren(R, Ignored);
            } else {
                SkipElement(R);
            }
            ++Child;
        }
    }
    CheckReader(R);
    if (!HaveRows || File.Rows.isEmpty())
        throw EListImportError(2742);
    if (PropertiesFailed) {
        File.Extras.ProjectProperties.clear();
        throw EListImportError(2739);
    }
    return File;
}

namespace {

// Splits the name into its designation parts and its plain name, then joins them again in the
// project's syntax, or the default one without a project. A name without such parts is returned
// exactly as it was read.
String PackedName(const String& AName, const TDrawing* ADrawing)
{
    TAspectArray<String> Aspects;
    String Name;
    const TUnpackStatus Status = TRefIDUtils::UnpackString(AName, false, Aspects, Name, false);
    if (!Status.Contains(usHasRefIDs))
        return AName;
    const TRefIDSyntax Syntax = ListSyntax(ADrawing);
    return TRefIDUtils::PackString(ot_Symbol, Aspects, Syntax, Name, String(),
                                   QStringLiteral("FLN"));
}

// The article of a type from the component database (a located record), else the type.
String ArticleOfType(const String& AType)
{
    // The lookup has to find the record before GetFieldValues and GetArticleVal are called. Any
    // result other than 1 counts as not located, and the type then serves as the article.
    if (kvndbdlg::IsDatabaseLibraryLoaded() && kvndbdlg::FindDBTypeEx(AType, true) == 1) {
        kvndbdlg::GetFieldValues();
        return kvndbdlg::GetArticleVal();
    }
    return AType;
}

} // namespace

String SubDrawingOfArticle(const String& AArticle)
{
    // The tests run from left to right, so the database is not searched for a blank article or
    // while it isn't loaded.
    if (IsBlank(AArticle) || !kvndbdlg::IsDatabaseLibraryLoaded() ||
        kvndbdlg::FindDBArticle(AArticle) <= 0)
        return String();
    kvndbdlg::GetFieldValues();
    return kvndbdlg::GetSubDrawingVal();
}

TListReadResult ReadListFileRows(const String& AFileName, const TListDefinition& ADefinition,
                                 bool ACompList, const TDrawing* ADrawing)
{
    TListReadResult Result;
    // Starts as the definition's column and may be replaced at the end, when articles are derived
    // from types. Later users should take it from the result and not from the definition.
    Result.ArtCol = ADefinition.OrgArtCol;
    const TListFileKind Kind = ListFileKindOf(AFileName);
    const String Shown = QDir::toNativeSeparators(AFileName);

    TGrid Grid;
    TStringList Lines;
    TXmlListFile Xml;
    int FileRows = 0;
    if (Kind == lk_Spreadsheet) {
        try {
            ReadExcelFile(AFileName, Grid);
        } catch (const std::exception& E) {
            // An empty window would hide that the workbook was never read.
            Result.ImportError = true;
            ErrorMessageBox(FormatText(2543, Shown) + QStringLiteral("&&") +
                            String::fromUtf8(E.what()));
            return Result;
        }
        FileRows = int(Grid.size());
    } else {
        QByteArray Data;
        QFile F(AFileName);
        // For a text file this opening is only a test for readability; LoadFromFile reads the
        // content afterwards by name. An XML file is read here as raw bytes, which leaves its
        // encoding to the XML reader.
        bool Loaded = F.open(QIODevice::ReadOnly);
        if (Loaded && Kind == lk_XML)
            Data = F.readAll();
        F.close();
        if (Loaded && Kind == lk_Text) {
            try {
                Lines.LoadFromFile(AFileName);
            } catch (const std::exception&) {
                Loaded = false;
            }
        }
        if (!Loaded)
            ErrorMessageBox(FormatText(2543, Shown));
        if (Kind == lk_XML && Loaded) {
            try {
                Xml = ReadXmlListFile(Data);
            } catch (const EListImportError& E) {
                Result.ImportError = true;
                ErrorMessageBox(E.TextNo == 2543 ? FormatText(2543, Shown)
                                                 : GetLanguageText(E.TextNo));
                return Result;
            } catch (const TXmlError& E) {
                Result.ImportError = true;
                ErrorMessageBox(FormatText(2543, Shown) + QStringLiteral("&&") + E.Message);
                return Result;
            }
            Result.Xml = Xml.Extras;
            FileRows = int(Xml.Rows.size());
        } else if (Loaded) {
            FileRows = Lines.Count();
        } else if (Kind == lk_XML) {
            Result.ImportError = true;
            return Result;
        }
    }

    // A workbook starts at the first row whose first cell is all digits: with "Parts list",
    // "Quantity" and "3" in the first column, reading starts at index 2. If no row qualifies, all
    // are read. The definition's header flag isn't consulted for workbooks; in text and XML files
    // it skips exactly one row.
    int First = 0;
    if (Kind == lk_Spreadsheet) {
        for (int I = 0; I < FileRows; ++I)
            if (!Grid[I].empty() && IsDigitsOnly(Grid[I][0])) {
                First = I;
                break;
            }
    } else if (ADefinition.WithHeader) {
        First = 1;
    }

    TStringList Split;
    Split.SetDelimiter(ADefinition.SepChar.isSpace() || ADefinition.SepChar.isNull()
                           ? QChar(u';')
                           : ADefinition.SepChar);
    // Quoting lets a cell contain the separator: 2;"A;B";X has three cells. Strict splitting keeps
    // blanks inside a cell from acting as separators.
    Split.SetQuoteChar(u'"');
    Split.SetStrictDelimiter(true);
    TStringList FilterRow;

    for (int I = First; I < FileRows && !Result.ImportError; ++I) {
        TListRow Row;
        if (Kind == lk_Spreadsheet) {
            const TRow& Cells = Grid[I];
            // Blank rows are passed over without ending the list, so gaps between blocks of a
            // workbook do no harm.
            if (std::all_of(Cells.begin(), Cells.end(), [](const String& C) { return IsBlank(C); }))
                continue;
            // Works on a copy because replace changes the string in place and the grid row is
            // const. Line feeds inside a cell become "^".
            for (String C : Cells)
                Row.Cells.append(C.replace(QChar(10), QChar(u'^')));
        } else if (Kind == lk_XML) {
            // Unlike a blank line of text, a row element without attributes stops the whole
            // reading. The message counts rows from 1, and the rows gathered so far remain in the
            // result.
            if (Xml.Rows[I].isEmpty()) {
                Result.ImportError = true;
                ErrorMessageBox(FormatText(2740, QString::number(I + 1)));
                break;
            }
            Row.Cells = Xml.Rows[I];
        } else {
            const String Line = Lines.Strings(I);
            if (IsBlank(Line))
                continue;
            SetDelimitedTextStrict(Line, &Split);
            for (int K = 0; K < Split.Count(); ++K)
                Row.Cells.append(Split.Strings(K));
        }

        // Done ahead of the filter, so that criteria on the name see the same spelling that the
        // row will keep.
        if (ADefinition.NameCol >= 0 && ADefinition.NameCol < Row.Cells.size())
            Row.Cells[ADefinition.NameCol] = PackedName(Row.Cells[ADefinition.NameCol], ADrawing);

        // The filter runs before the quantity is rewritten, so its criteria are tested on "3" as
        // it stands in the file and not on "3 (3)". Rows it rejects can't cause quantity errors
        // either.
        if (ADefinition.Criterias) {
            FilterRow.Clear();
            for (const String& C : Row.Cells)
                FilterRow.Add(C);
            if (!ADefinition.Criterias->CheckStringListData(&FilterRow, ADefinition.NameCol,
                                                            Result.ArtCol, ADefinition.TypeCol))
                continue;
        }

        if (!ACompList && ADefinition.NumbCol >= 0 && ADefinition.NumbCol < Row.Cells.size()) {
            String& Cell = Row.Cells[ADefinition.NumbCol];
            Integer Quantity = 0;
            double Value = 0;
            bool Number = true;
            // A whole number is taken as it is, a fraction is rounded up: "2.5" becomes 3, since
            // part of a piece still needs a whole one.
            if (!TryTextToInt(Cell.trimmed(), Quantity)) {
                if (TryTextToFloatDot(Cell.trimmed(), Value)) {
                    const double Up = std::ceil(Value);
                    // The range is checked on the double, because converting a value outside the
                    // int range is undefined behaviour. Such a quantity ends the reading and isn't
                    // treated as a mere error line.
                    if (!std::isfinite(Up) || Up > std::numeric_limits<int>::max() ||
                        Up < std::numeric_limits<int>::min()) {
                        Result.ImportError = true;
                        ErrorMessageBox(FormatText(2743, Shown));
                        break;
                    }
                    Quantity = Integer(Up);
                } else {
                    Number = false;
                }
            }
            if (Number) {
                // One arg call fills both places, as Qt replaces all occurrences of the lowest
                // marker: 3 gives "3 (3)". Required and still to place are equal until
                // MatchPartRows subtracts what is placed.
                Cell = QStringLiteral("%1 (%1)").arg(Quantity);
                Row.Required = Row.StillToPlace = Quantity;
            } else {
                // The row is kept in spite of its unreadable quantity and also listed for
                // ReportQuantityErrors. "12 pcs" keeps its text and gets Required 12, with -1 as
                // the count still to place.
                Result.ErrorLines.append(
                    QStringLiteral("%1: %2").arg(I + 1).arg(Row.Cells.join(ADefinition.SepChar)));
                Row.Required = LeadingNumber(Cell);
                Row.StillToPlace = -1;
            }
            Row.HasCount = Row.Cells.size() > 1;
        }
        Result.Rows.push_back(std::move(Row));
    }
    if (Result.ImportError)
        return Result;

    // Runs only without an article column in the definition. The first row with a type fixes the
    // column: if it had four cells, the article becomes the fifth and ArtCol is 4. Rows with a
    // blank type get no additional cell, so readers must check the row's length, as GetRowCell
    // does.
    if (Result.ArtCol < 0 && ADefinition.TypeCol >= 0) {
        for (TListRow& Row : Result.Rows) {
            const String Type = GetRowCell(Row, ADefinition.TypeCol);
            if (IsBlank(Type))
                continue;
            Row.Cells.append(ArticleOfType(Type));
            if (Result.ArtCol < 0)
                Result.ArtCol = int(Row.Cells.size()) - 1;
        }
    }
    return Result;
}

void ReportQuantityErrors(const TListReadResult& AResult, const TListDefinition& ADefinition,
                          TListFileKind AKind)
{
    if (AResult.ErrorLines.isEmpty())
        return;
    // Columns are counted from 0 inside the program but from 1 in the message.
    String Text = Format(GetLanguageText(1270), {ADefinition.NumbCol + 1}) + QStringLiteral("&&&&");
    // For text files the message explains separator and quotes and doesn't list the rows; for the
    // other kinds it lists each recorded row.
    if (AKind == lk_Text) {
        const String Quote = QStringLiteral("\"");
        const String Sep = String(ADefinition.SepChar);
        Text += Format(GetLanguageText(4257), {Quote}) + QStringLiteral("&&") +
                Format(GetLanguageText(4258), {Sep, Sep, Quote, Quote});
        ErrorMessageBox(Text);
        return;
    }
    Text += GetLanguageText(4370);
    for (const String& Line : AResult.ErrorLines)
        Text += QStringLiteral("&&") + GetLanguageText(4371) + QStringLiteral("#") + Line;
    MessageDlgOk(GetLanguageText(722), Text, mtWarning);
}

namespace {

// The project's title and data fields as they were before a list file changed them.
class TProjectPropertiesCommand : public TUndoableCommand {
public:
    // Keeps a reference to the drawing, which must therefore outlive the command, but owns its
    // list of properties.
    TProjectPropertiesCommand(TDrawing& ADrawing, QList<std::pair<String, String>> AProperties)
        : FDrawing(ADrawing), FProperties(std::move(AProperties))
    {}
    // The old state is saved once, before the first change. Redo applies the properties again and
    // goes on using that snapshot.
    void Execute() override
    {
        Save(FBefore);
        Apply();
    }
    void Undo() override { Restore(FBefore); }
    void Redo() override { Apply(); }

private:
    // Ask holds the field names and User the values; an entry of one belongs to the entry with the
    // same index in the other.
    struct TState {
        String Title;
        QStringList Ask, User;
    };
    void Save(TState& S) const
    {
        S.Title = FDrawing.Title();
        S.Ask = Values(*FDrawing.ProjectAskData());
        S.User = Values(*FDrawing.ProjectUserData());
    }
    // Replaces both lists as a whole, so fields that Apply added disappear again and their indexes
    // stay in step.
    void Restore(const TState& S)
    {
        FDrawing.SetTitle(S.Title);
        Fill(*FDrawing.ProjectAskData(), S.Ask);
        Fill(*FDrawing.ProjectUserData(), S.User);
    }
    static QStringList Values(const TStringList& AList)
    {
        QStringList V;
        for (int I = 0; I < AList.Count(); ++I)
            V.append(AList.Strings(I));
        return V;
    }
    static void Fill(TStringList& AList, const QStringList& AValues)
    {
        AList.Clear();
        for (const String& V : AValues)
            AList.Add(V);
    }
    // Works through the pairs in file order up to the title, which ends the loop: pairs behind it
    // are not applied. The title is recognised in any letter case, whereas a field name must match
    // exactly or it is added as a new field. If a name occurs twice in the project, the last one
    // receives the value.
    void Apply()
    {
        TStringList& Ask = *FDrawing.ProjectAskData();
        TStringList& User = *FDrawing.ProjectUserData();
        for (const auto& [Name, Value] : FProperties) {
            const String Upper = Name.toUpper();
            if (Upper == QLatin1String("TITLE") || Upper == QLatin1String("TITEL")) {
                FDrawing.SetTitle(Value);
                break;
            }
            int Index = -1;
            for (int I = 0; I < Ask.Count(); ++I)
                if (Ask.Strings(I) == Name)
                    Index = I;
            if (Index < 0) {
                Ask.Add(Name);
                // The value list may be shorter than the name list. With three names and one
                // value, adding a name makes four; two empty values are filled in, and the new
                // value lands at index 3 beside its name.
                while (User.Count() < Ask.Count() - 1)
                    User.Add(String());
                User.Add(Value);
            } else {
                while (User.Count() <= Index)
                    User.Add(String());
                User.SetStrings(Index, Value);
            }
        }
    }

    TDrawing& FDrawing;
    QList<std::pair<String, String>> FProperties;
    TState FBefore;
};

} // namespace

bool ApplyXmlProjectProperties(TDocWindow& AWindow,
                               const QList<std::pair<String, String>>& AProperties)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || AProperties.isEmpty())
        return false;
    QStringList Shown;
    for (const auto& [Name, Value] : AProperties)
        Shown.append(Name + QStringLiteral(" = ") + Value);
    if (AskYesNo(ProgramTitle(),
                 GetLanguageText(63770) + QStringLiteral("&&&&") + Shown.join(QStringLiteral("&&")),
                 mtConfirmation, true) != 1)
        return false;
    auto* Command = new TProjectPropertiesCommand(*D, AProperties);
    // With a command manager and no open session, the change runs in a session of its own and can
    // be undone. Otherwise the command is executed directly and deleted at once, which leaves no
    // undo step.
    if (TCommandManager* M = AWindow.CommandManager(); M && !M->SessionOpen()) {
        RunInSession(*M, 0, 0, GetLanguageText(63771), [&] { M->ExecuteCommand(Command); });
    } else {
        Command->Execute();
        delete Command;
    }
    AWindow.FileHasChanged();
    return true;
}

namespace {
// The function-local static is created on first use, so a hook can be set even while other globals
// are still being initialised.
TListImportFolderHook& FolderHook()
{
    static TListImportFolderHook Hook;
    return Hook;
}
} // namespace

void SetListImportFolderHook(TListImportFolderHook AHook)
{
    FolderHook() = std::move(AHook);
}
// Lets a caller find out beforehand whether folders would go anywhere, since ApplyListImportFolder
// silently does nothing without a hook.
bool HasListImportFolderHook()
{
    return bool(FolderHook());
}
void ApplyListImportFolder(const String& AName, const String& AFolder)
{
    if (FolderHook())
        FolderHook()(AName, AFolder);
}

// Names other than the two known ones are dropped without a message; a message appears only for a
// known name whose folder is blank, no directory or not writable. Accepted names are returned in
// upper case, so the receiver can compare them exactly. Order and duplicates are kept.
QList<std::pair<String, String>> AcceptedPathSetup(const QList<std::pair<String, String>>& APaths)
{
    QList<std::pair<String, String>> Accepted;
    for (const auto& [Name, Value] : APaths) {
        const String Upper = Name.toUpper();
        if (Upper != QLatin1String("PDF") && Upper != QLatin1String("PROJECT"))
            continue;
        const QFileInfo Folder(Value);
        if (Value.trimmed().isEmpty() || !Folder.isDir() || !Folder.isWritable()) {
            ErrorMessageBox(Format(GetLanguageText(63772), {Value}));
            continue;
        }
        Accepted.append({Upper, Value});
    }
    return Accepted;
}

} // namespace listimport
