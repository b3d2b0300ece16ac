/*
 * Builds the choices offered for a list file: candidate fields, file names and extensions, and the
 * outside programs. Candidates come from two sources, the fixed code tables and the names found in
 * the drawing or its database, and each list function joins them in its own order. The name
 * helpers work on text alone and touch no file. ParseExternalPrograms likewise works on plain
 * lines, while ReadExternalPrograms fetches those lines from the settings first.
 */
#include "lists/ListFileFields.h"

#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "lists/DataNumbers.h"
#include "platform/rtl/Classes.h"
#include "symbols/ComponentDatabase.h"

#include <QFileInfo>

#include <iterator>

namespace {

// Appends to AList in the order AAdd delivers, without sorting or dropping duplicates, so several
// code tables can be joined by repeated calls.
void AddCodes(TDataOptionsList& AList, void (*AAdd)(TDataNoItems&))
{
    TDataNoItems items;
    AAdd(items);
    for (const TDataNoItem& item : items) {
        // Pick-list captions may end in ":", a column heading does not.
        String name = DataNoLabel(item.Text).trimmed();
        // The trim before this loop keeps a trailing blank from hiding the colon, and the one
        // after it removes the blank the colon leaves: "Qty : " becomes "Qty :", then "Qty ", then
        // "Qty".
        while (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        TDataOptions field(name.trimmed());
        field.SetDataNo(int16_t(item.DataNo));
        AList.push_back(std::move(field));
    }
}

// A net list row is one wire between two pins; its component and pin fields read the wire's
// first end unless option bit 1 asks for the other. Each of them is offered for the other end
// too, after the last of them, so that every wired pin can be listed.
void AddOtherEnds(TDataOptionsList& AList)
{
    const auto sided = [](int ADataNo) {
        return (ADataNo >= 251 && ADataNo <= 260) || ADataNo == 267;
    };
    // The copies wait in a list of their own because inserting into AList inside the loop would
    // invalidate both iterators. With 251, 252 and 267 present, the three copies follow 267 in the
    // same order. Without such a field, last stays at the end and nothing is inserted.
    std::vector<TDataOptions> others;
    auto last = AList.end();
    for (auto field = AList.begin(); field != AList.end(); ++field)
        if (sided(field->DataNo())) {
            TDataOptions other(*field);
            other.SetName(field->Name() + QStringLiteral(" (") + GetLanguageText(2056) + u')');
            other.SetOptions(Byte(field->Options() | 1));
            others.push_back(std::move(other));
            last = field + 1;
        }
    AList.insert(last, std::make_move_iterator(others.begin()),
                 std::make_move_iterator(others.end()));
}

// Every name gets the same data number, so only the name tells these fields apart when they are
// evaluated.
void AddNames(TDataOptionsList& AList, const QStringList& ANames, int16_t ADataNo)
{
    for (const String& name : ANames) {
        TDataOptions field(name);
        field.SetDataNo(ADataNo);
        AList.push_back(std::move(field));
    }
}

QStringList DatabaseFields(const TDrawing* ADrawing)
{
    const IComponentDatabase* database = ADrawing ? ADrawing->ComponentDatabase() : nullptr;
    return database ? database->DatabaseFieldNames() : QStringList();
}

QStringList SortedNames(const TDrawing* ADrawing, bool ALines)
{
    QStringList names;
    if (!ADrawing)
        return names;
    TStringList list;
    if (ALines)
        ADrawing->GetLineDataFieldNames(&list, false);
    else
        ADrawing->GetSymbolDataFieldNames(&list, false);
    for (int i = 0; i < list.Count(); ++i)
        if (!list.Strings(i).trimmed().isEmpty())
            names << list.Strings(i);
    // Sorting ignores case but removing duplicates does not: "Type" and "type" both stay, next to
    // each other.
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

// SuffixOf picks from this table by position, and AddFileTypeToFileName searches all of it, so a
// new entry belongs at the end with a case of its own in SuffixOf.
constexpr const char* Suffixes[] = {"-PRT", "-CMP", "-TRM", "-CBL", "-PLC", "-NET", "-CNP"};

const char* SuffixOf(TPageFunction AListFunction)
{
    switch (AListFunction) {
    case pf_Part:
        return Suffixes[0];
    case pf_Comp:
        return Suffixes[1];
    case pf_Term:
        return Suffixes[2];
    case pf_Cable:
        return Suffixes[3];
    case pf_PLC:
        return Suffixes[4];
    case pf_Net:
        return Suffixes[5];
    case pf_Conns:
        return Suffixes[6];
    default:
        return nullptr;
    }
}

} // namespace

// The order of the calls is the order in which the fields are offered. The same database name
// carries another data number in each kind of list (60, 141, 180, 228 or 276), and symbol data
// names use 300, but 277 in the net list, where line data names follow as 400. A null drawing
// leaves just the code tables.
TDataOptionsList ListFileCandidates(TPageFunction AListFunction, const TDrawing* ADrawing)
{
    TDataOptionsList list;
    const QStringList database = DatabaseFields(ADrawing);
    switch (AListFunction) {
    case pf_Part:
        AddNames(list, database, 60);
        AddCodes(list, &AddPartListDataFieldCodes);
        break;
    case pf_Comp:
        AddNames(list, database, 60);
        AddCodes(list, &AddPartListDataFieldCodes);
        AddNames(list, SortedNames(ADrawing, false), 300);
        break;
    case pf_Term:
        AddCodes(list, &AddTermListDataFieldCodes);
        AddNames(list, SortedNames(ADrawing, false), 300);
        AddNames(list, database, 141);
        break;
    case pf_Cable:
        AddCodes(list, &AddCableListDataFieldCodes);
        AddNames(list, SortedNames(ADrawing, false), 300);
        AddNames(list, database, 180);
        break;
    case pf_PLC:
        AddCodes(list, &AddPLCListDataFieldCodes);
        AddNames(list, SortedNames(ADrawing, false), 300);
        AddNames(list, database, 228);
        break;
    case pf_Net:
        AddCodes(list, &AddNetListDataFieldCodes);
        AddOtherEnds(list);
        AddNames(list, SortedNames(ADrawing, false), 277);
        AddNames(list, database, 276);
        AddNames(list, SortedNames(ADrawing, true), 400);
        break;
    case pf_Conns:
        AddCodes(list, &AddConnsListDataFieldCodes);
        break;
    default:
        break;
    }
    return list;
}

TDataOptionsList ListFileHeaderCandidates(const TDrawing* ADrawing)
{
    TDataOptionsList list;
    // AddCodes cannot filter, so the whole table is read into a temporary list and the wanted
    // numbers are moved out of it.
    TDataOptionsList system;
    AddCodes(system, &AddSystemDataFieldCodes);
    for (TDataOptions& field : system)
        if (field.DataNo() >= 1 && field.DataNo() <= 6)
            list.push_back(std::move(field));
    if (ADrawing && ADrawing->ProjectAskData()) {
        const TStringList* questions = ADrawing->ProjectAskData();
        QStringList names;
        for (int i = 0; i < questions->Count(); ++i)
            names << questions->Strings(i);
        AddNames(list, names, 10);
    }
    TDataOptionsList project;
    AddCodes(project, &AddProjectDataFieldCodes);
    AddCodes(project, &AddPageDataFieldCodes);
    for (TDataOptions& field : project)
        if ((field.DataNo() >= 11 && field.DataNo() <= 19) || field.DataNo() == 381)
            list.push_back(std::move(field));
    return list;
}

// "motor.csv" for pf_Part splits into "motor" and ".csv" and gives "motor-PRT.csv". The suffix of
// another list counts as well: "motor-CMP.csv" stays as it is. A list function without a suffix
// returns the name unchanged.
String AddFileTypeToFileName(const String& AFileName, TPageFunction AListFunction)
{
    const char* suffix = SuffixOf(AListFunction);
    if (!suffix)
        return AFileName;
    const QFileInfo info(AFileName);
    const String ext = info.suffix().isEmpty() ? String() : QLatin1Char('.') + info.suffix();
    const String stem = AFileName.left(AFileName.size() - ext.size());
    if (!ext.isEmpty() && stem.size() >= 5)
        for (const char* known : Suffixes)
            if (stem.endsWith(QLatin1String(known), Qt::CaseInsensitive))
                return AFileName;
    return stem + QLatin1String(suffix) + ext;
}

String ListFileExtension(TListFileFormat AFormat, bool ANewerWorkbook)
{
    switch (AFormat) {
    case TListFileFormat::Separated:
        return QStringLiteral(".CSV");
    case TListFileFormat::Fixed:
        return QStringLiteral(".TXT");
    case TListFileFormat::Spreadsheet:
        return ANewerWorkbook ? QStringLiteral(".XLSX") : QStringLiteral(".XLS");
    case TListFileFormat::Xml:
        return QStringLiteral(".XML");
    default:
        return String();
    }
}

// AExt brings its own dot: "list.csv" with ".XLSX" loses four characters and becomes "list.XLSX".
// An empty AExt would strip the extension, so callers must leave out this call when
// ListFileExtension answers with empty text.
String WithListFileExtension(const String& AFileName, const String& AExt)
{
    const String suffix = QFileInfo(AFileName).suffix();
    // A name that has the extension already stays as the user typed it.
    if (!suffix.isEmpty() && (u'.' + suffix).compare(AExt, Qt::CaseInsensitive) == 0)
        return AFileName;
    const qsizetype cut = suffix.isEmpty() ? 0 : suffix.size() + 1;
    return AFileName.left(AFileName.size() - cut) + AExt;
}

// With 10 candidates a field can still be added at 19 chosen fields, but not at 20.
bool CanIncludeField(int ADestination, int ACandidates)
{
    return ADestination < 2 * ACandidates;
}

bool CanIncludeAllFields(int ADestination, int ACandidates)
{
    return ADestination < ACandidates;
}

// The line "a=Program=Cut;Fileloc=cut.txt" is split at its first "=", so the value may hold more
// of them. In the value, Program= starts at 0 and ;Fileloc= at 11, which gives the name "Cut" and
// the file "cut.txt".
TExternalPrograms ParseExternalPrograms(const QStringList& ASectionLines, int ADefaultIndex)
{
    TExternalPrograms programs;
    const String program = QStringLiteral("Program=");
    const String fileLoc = QStringLiteral(";Fileloc=");
    for (const String& line : ASectionLines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Set before the value is checked: a section whose entries are all malformed still offers
        // the format, with an empty program list.
        programs.Offered = true;
        const String key = line.left(eq).trimmed();
        const String value = line.mid(eq + 1);
        const qsizetype p = value.indexOf(program);
        const qsizetype f = value.indexOf(fileLoc);
        // Also rejects a ;Fileloc= that is missing or stands before the end of Program=, which
        // would give the name a negative length.
        if (p < 0 || f < p + program.size())
            continue;
        const String name = value.mid(p + program.size(), f - p - program.size());
        const String file = value.mid(f + fileLoc.size());
        if (name.isEmpty() || file.isEmpty())
            continue;
        if (key.compare(QLatin1String("ClipProMark"), Qt::CaseInsensitive) == 0)
            programs.MarkingProgramName = name;
        programs.Entries.push_back({name, file});
    }
    // A single program is selected whatever index is stored. Otherwise the index must lie within
    // the accepted entries (skipped lines are not counted), or nothing is preselected.
    const int count = int(programs.Entries.size());
    if (count == 1)
        programs.Selected = 0;
    else if (ADefaultIndex >= 0 && ADefaultIndex < count)
        programs.Selected = ADefaultIndex;
    return programs;
}

TExternalPrograms ReadExternalPrograms()
{
    if (!Defs())
        return TExternalPrograms();
    TStringList lines;
    Defs()->ReadUserSection(QStringLiteral("ExternalPrograms"), &lines);
    QStringList section;
    for (int i = 0; i < lines.Count(); ++i)
        section << lines.Strings(i);
    // A stored value that is no number counts as -1, no preselection.
    bool ok = false;
    const int index = Defs()
                          ->ReadValue(QStringLiteral("ExternalProgramsItemIndex"),
                                      QStringLiteral("DefaultItemIndex"), QStringLiteral("-1"))
                          .toInt(&ok);
    return ParseExternalPrograms(section, ok ? index : -1);
}
