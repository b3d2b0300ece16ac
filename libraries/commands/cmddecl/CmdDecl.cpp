/*
 * One macro-built name array yields the id names and the file keys, and both files are written and
 * read through those keys. The status tables and the key array are built on first use, kept for
 * the life of the program and handed out by reference or pointer, so callers copy before they
 * change anything. Writers collect lines behind a common header and save them in one go. The
 * reader first tests whether a file has that exact layout, and its answer selects either a single
 * forward pass or a tolerant search that also rewrites the file.
 */
#include "libraries/commands/cmddecl/CmdDecl.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

#include <exception>
#include <initializer_list>
#include <utility>

namespace {

// Filled from the same list as the enum, so the index of a name is its id: IdNames[2] is
// "ci_FileNew". MakeKeys skips the first three characters, so each entry must keep its "ci_"
// prefix.
const char* const IdNames[CmdIdCount] = {
#define MRL_CMD_NAME(name) #name,
    MRL_CMD_IDS(MRL_CMD_NAME)
#undef MRL_CMD_NAME
};

std::array<String, CmdIdCount> MakeKeys()
{
    // Entry 0 stays an empty string because the loop starts at 1; ci_Status therefore has no key
    // and no line in either file.
    std::array<String, CmdIdCount> keys;
    for (int id = 1; id < CmdIdCount; ++id)
        keys[id] = QString::fromLatin1(IdNames[id] + 3);
    // Spellings older files hold; 152/153 and 241/242 are exchanged against their id names.
    const std::pair<TCmdIDs, const char16_t*> renamed[] = {
        {ci_FileOPen, u"FileOpen"},
        {ci_FileSaveAS, u"FileSaveAs"},
        {ci_EditInsertPoint, u"EditLinePoint"},
        {ci_EditArcToLine, u"EditAtcToLine"},
        {ci_EditWithOutWireNo, u"EditWithoutWireNo"},
        {ci_EditInvisible, u"EditInVisible"},
        {ci_EditFindAGain, u"EditFindAgain"},
        {ci_FunctionComponentWizard, u"FunctionsComponentWizard"},
        {ci_FunctionsWithArrow, u"FunctionsWithIsolation"},
        {ci_FunctionsWithIsolation, u"FunctionsWithArrow"},
        {ci_FunctionsTextdata, u"FunctionsTextData"},
        {ci_FunctionsSymbolOpt, u"FunctionsSymbolSettings"},
        {ci_FunctionsEditFromProject, u"FunctionsEdirFromProject"},
        {ci_FunctionsSymbolsInObjGrp, u"FunctionsSymbolsInGroup"},
        {ci_FunctionsLinesInObjGrp, u"FunctionsLinesInGroup"},
        {ci_FunctionsArcsInObjGrp, u"FunctionsArcsInGroup"},
        {ci_FunctionsTextsInObjGrp, u"FunctionsTextsInGroup"},
        {ci_FunctionsPicturesInObjGrp, u"FunctionsPicturesInGroup"},
        {ci_FunctionsSelectObjGrp, u"FunctionsSelectGroup"},
        {ci_FunctionsEditObjGrp, u"FunctionsEditGroup"},
        {ci_FunctionsShowObjGrps, u"FunctionsShowGroups"},
        {ci_FunctionsMeasurement, u"FunctionsMessurement"},
        {ci_ListsResetNetList, u"ListsCreateNetList"},
        {ci_ListsCreateNetList, u"ListsResetNetList"},
        {ci_OptionsProjectReferences, u"OptionsReferences"},
    };
    // The exceptions overwrite the derived keys. An exchanged pair needs both its rows: with one
    // alone, two ids would share a key, and FindKey would give the lower id for both.
    for (const auto& [id, key] : renamed)
        keys[id] = QString::fromUtf16(key);
    return keys;
}

TCmdStatus MakeStandardStatus()
{
    TCmdStatus status;
    // The default comes first and the later groups replace whole words rather than add bits. An
    // ordinary command such as ci_FileClose keeps 0x0040 + 0x0010 + 0x0001 = 0x0051.
    status.fill(cs_Enabled | cs_Visible | cs_Available);
    // Word 0 holds program flags, so the default 0x0051 has to be replaced here; its bits would
    // otherwise be read as ps_ flags.
    status[ci_Status] = ps_MDIAppl;
    for (TCmdIDs id : {ci_File, ci_Edit, ci_View, ci_Insert, ci_Functions, ci_Lists, ci_Options,
                       ci_Router, ci_PLC, ci_Tools})
        status[id] = cs_Heading | cs_Enabled | cs_Visible | cs_Available;
    for (TCmdIDs id : {ci_FileNew,
                       ci_FileOPen,
                       ci_FileSave,
                       ci_FileExportAsDWG,
                       ci_FileExportAsDXF,
                       ci_FileExportAsPDF,
                       ci_FilePrintPage,
                       ci_FilePrint,
                       ci_EditUndo,
                       ci_EditRedo,
                       ci_EditDraw,
                       ci_EditDelete,
                       ci_EditCopy,
                       ci_EditCopyIdentical,
                       ci_EditPaste,
                       ci_EditCut,
                       ci_EditInsertChar,
                       ci_EditMove,
                       ci_EditRotate,
                       ci_EditVMirror,
                       ci_EditHMirror,
                       ci_EditScale,
                       ci_EditGetData,
                       ci_EditSetData,
                       ci_EditData,
                       ci_EditKeyBoard,
                       ci_ViewZoom,
                       ci_ViewZoomIn,
                       ci_ViewZoomOut,
                       ci_ViewHome,
                       ci_ViewRedraw,
                       ci_ViewNextPage,
                       ci_ViewPrevPage,
                       ci_ViewSelectPage,
                       ci_ViewHistoryBack,
                       ci_ViewHistoryForward,
                       ci_ViewHistorySelect,
                       ci_ViewScrollRight,
                       ci_ViewLay,
                       ci_ViewShowMarkers,
                       ci_ViewPanning,
                       ci_InsertPotential,
                       ci_FunctionsNormalSnap,
                       ci_FunctionsSnapInObjects,
                       ci_FunctionsMagnetic,
                       ci_FunctionsLines,
                       ci_FunctionsSymbols,
                       ci_FunctionsTexts,
                       ci_FunctionsArcs,
                       ci_FunctionsAreas,
                       ci_FunctionsReference,
                       ci_FunctionsConnections,
                       ci_FunctionsAutoChangeCmd,
                       ci_FunctionsStraightLines,
                       ci_FunctionsSlopingLines,
                       ci_FunctionsCurvedLines,
                       ci_FunctionsRectLines,
                       ci_FunctionsArcLines,
                       ci_FunctionsAngledLines,
                       ci_FunctionsExtendLine,
                       ci_FunctionsFillArea,
                       ci_FunctionsElectricLines,
                       ci_FunctionsMountingCorrect,
                       ci_FunctionsJumperLink,
                       ci_FunctionsFillArc,
                       ci_FunctionsTextdata,
                       ci_FunctionsAutoName,
                       ci_FunctionsSymbolOpt,
                       ci_FunctionsSymbolMenu,
                       ci_FunctionsSymbolGenerator,
                       ci_FunctionsOrigoDir,
                       ci_FunctionsOrigoPos,
                       ci_OptionsProjectData,
                       ci_OptionsPageData,
                       ci_OptionsProjectReferences})
        status[id] = cs_Enabled | cs_Visible | cs_BtnUsed | cs_BtnAvailable | cs_Available;
    // Not part of this program type.
    for (TCmdIDs id :
         {ci_EditWithArrow, ci_EditWithoutArrow, ci_EditWithIsolation, ci_EditWithoutIsolation,
          ci_EditSwitchFlowDirection, ci_FunctionsDravoPipeClassDBMenu, ci_FunctionsWithArrow,
          ci_FunctionsWithIsolation, ci_FunctionsPowerLoad, ci_FunctionsDravoPlaceFromPipeClass})
        status[id] = 0;
    // ProgramTypeCmdStatus gives these same ids their words back for types 2 and 3, so both places
    // work from NetListCommands.
    for (TCmdIDs id : NetListCommands)
        status[id] = 0;
    return status;
}

// The id whose key equals key (exact case) in [from, CmdIdCount), else -1.
int FindKey(const String& key, int from)
{
    // The start index lets the ordered reader go on from its last hit. Callers pass at least 1,
    // since id 0 has an empty key that a line without "=" would match.
    for (int id = from; id < CmdIdCount; ++id)
        if (CmdKey(id) == key)
            return id;
    return -1;
}

struct TKeyLine {
    String Key;
    String ValueText;
};

// A trimmed line split at its first "=", both halves trimmed; no "=" gives an empty key.
TKeyLine SplitLine(const String& line)
{
    const String trimmed = Trim(line);
    const int pos = trimmed.indexOf(u'=');
    if (pos < 0)
        return {};
    // Only the first "=" separates, so "A=b=c" gives the key "A" and the text "b=c".
    return {Trim(trimmed.left(pos)), Trim(trimmed.mid(pos + 1))};
}

// The value as a decimal integer (0 when it is none), kept to its low 16 bits.
TShortCut LineValue(const TKeyLine& line)
{
    bool ok = false;
    const qlonglong value = line.ValueText.toLongLong(&ok, 10);
    // The mask wraps instead of rejecting: "65537" becomes 1 and "-1" becomes 65535. Text such as
    // "12,0", or a number too large for 64 bits, gives 0, which means no shortcut.
    return ok ? TShortCut(value & 0xFFFF) : 0;
}

bool SaveLines(const TStringList& lines, const String& fileName)
{
    try {
        lines.SaveToFile(fileName, TTextEncoding::Utf16LE);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void AddHeader(TStringList& lines, const char16_t* section)
{
    lines.Add(QString::fromUtf16(section));
    lines.Add(QStringLiteral("Version=") + QString::fromUtf16(CmdFileVersion));
}

// The writer's layout: its header, the version line second and exactly the current version.
bool HasWriterLayout(const TStringList& lines)
{
    if (lines.Count() < 2 || CompareText(Trim(lines[0]), QStringLiteral("[ShortCuts]")) != 0)
        return false;
    // The first line with a Version key decides. It must be at index 1, where AddHeader puts it;
    // the same line further down, or another number, sends the file to the tolerant reader.
    for (int i = 0; i < lines.Count(); ++i) {
        const TKeyLine line = SplitLine(lines[i]);
        if (CompareText(line.Key, QStringLiteral("Version")) == 0)
            return i == 1 && line.ValueText == QString::fromUtf16(CmdFileVersion);
    }
    return false;
}

} // namespace

String CmdIdName(int id)
{
    return id >= 0 && id < CmdIdCount ? QString::fromLatin1(IdNames[id]) : String();
}

// A linear search over the full id names, so "ci_FileNew" gives 2 but "FileNew" gives -1. 0 is a
// valid answer, for "ci_Status", so test for a negative result to detect a miss.
int CmdIdByName(const String& name)
{
    for (int id = 0; id < CmdIdCount; ++id)
        if (name == QLatin1String(IdNames[id]))
            return id;
    return -1;
}

const String& CmdKey(int id)
{
    // Built once, on the first call. The reference stays valid until the program ends, and ids
    // outside the range share one empty string.
    static const std::array<String, CmdIdCount> keys = MakeKeys();
    static const String none;
    return id > 0 && id < CmdIdCount ? keys[id] : none;
}

const TCmdStatus& StandardCmdStatus()
{
    static const TCmdStatus status = MakeStandardStatus();
    return status;
}

const TCmdStatus* ProgramTypeCmdStatus(int programType)
{
    if (programType == 0)
        return &StandardCmdStatus();
    if (programType != 2 && programType != 3)
        return nullptr;
    // The net program types: the standard table with the net-list commands of the Lists menu.
    static const TCmdStatus nets = [] {
        // A copy, so the standard table keeps its zeros. The seven net-list words, ids 238 to 244,
        // go from 0 to 0x0051 here, and types 2 and 3 share the result.
        TCmdStatus status = StandardCmdStatus();
        for (TCmdIDs id : NetListCommands)
            status[id] = cs_Enabled | cs_Visible | cs_Available;
        return status;
    }();
    return &nets;
}

bool WriteShortCutFile(const TCmdShortCuts& shortCuts, const String& fileName)
{
    TStringList lines;
    AddHeader(lines, u"[ShortCuts]");
    // Ascending ids are what the ordered pass in ReadShortCutFile relies on. Codes are written in
    // decimal: Ctrl+N is 0x4000 + 0x4E, so ci_FileNew gives "FileNew=16462".
    for (int id = 1; id < CmdIdCount; ++id)
        if (shortCuts[id] != 0)
            lines.Add(CmdKey(id) + u'=' + QString::number(shortCuts[id]));
    return SaveLines(lines, fileName);
}

bool ReadShortCutFile(TCmdShortCuts& shortCuts, const String& fileName)
{
    TStringList lines;
    try {
        if (!QFileInfo(fileName).isFile())
            return false;
        lines.LoadFromFile(fileName);
    } catch (const std::exception&) {
        return false;
    }
    if (HasWriterLayout(lines)) {
        // Lines follow id order: each key is looked for from the one after the last found.
        int next = 1;
        for (int i = 2; i < lines.Count() && next < CmdIdCount; ++i) {
            const TKeyLine line = SplitLine(lines[i]);
            const int id = FindKey(line.Key, next);
            if (id < 0)
                continue;
            shortCuts[id] = LineValue(line);
            // After "FileNew" (id 2) the search resumes at 3. A repeated key or one out of order
            // is thus not found again and is skipped, so the first value stands; in the tolerant
            // pass below the last one does.
            next = id + 1;
        }
        return true;
    }
    // Another layout: any order, then rewritten in the writer's. A file that names no command
    // (empty, truncated, garbled) is left alone, so it cannot wipe the shortcuts for good.
    TCmdShortCuts read = shortCuts;
    bool any = false;
    for (int i = 0; i < lines.Count(); ++i) {
        const TKeyLine line = SplitLine(lines[i]);
        const int id = line.Key.isEmpty() ? -1 : FindKey(line.Key, 1);
        if (id < 0)
            continue;
        read[id] = LineValue(line);
        any = true;
    }
    if (!any)
        return false;
    shortCuts = read;
    // The merged table is written, so codes the caller already held for keys the file lacks go
    // into it too. The result of the write is not looked at: the shortcuts count as loaded either
    // way.
    WriteShortCutFile(shortCuts, fileName);
    return true;
}

bool WriteCmdIdsFile(const TCmdStatus& status, const String& fileName)
{
    TStringList lines;
    AddHeader(lines, u"[CmdIDs]");
    // For the standard table 292 ids less 10 headings and 17 zero words leave 265 commands; the
    // net types have 272. A line reads "FileNew=2,0".
    for (int id = 1; id < CmdIdCount; ++id)
        if (status[id] != 0 && (status[id] & cs_Heading) == 0)
            lines.Add(CmdKey(id) + u'=' + QString::number(id) + QStringLiteral(",0"));
    return SaveLines(lines, fileName);
}
