/*
 * Sets up a line-format engine from its definition file and holds the state that reading and
 * writing share. The constructor makes one record type per kind, follows the definition from file
 * to file, turns its sections into codes, fields and state sets, and ties the fields to their
 * maps. The definition's lines stay in memory, because shared data and save-as data come from them
 * in separate calls that need a loaded definition. The rest sorts file names by format, resets
 * values and keeps the current line, which may change only after KeepLineValues, since field
 * values can still point into it.
 */
#include "files/IoDataTypes.h"

#include "files/BlockWriter.h"
#include "files/DefFileChooser.h"
#include "files/DefinitionText.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

bool IoLoadSymbolMode = false;
bool IoReadingLibType = false;
bool IoForcedMapValue = false;
int IoDefFileVersion = 0;

namespace {

const String CrLf = QStringLiteral("\r\n");

// Tokens 1 to 8 of a record line may name line breaks by word.
String ExpandLineBreakWord(const String& AToken)
{
    if (AToken.compare(QLatin1String("NewLine"), Qt::CaseInsensitive) == 0 ||
        AToken.compare(QLatin1String("BlankLine"), Qt::CaseInsensitive) == 0)
        return CrLf;
    if (AToken.compare(QLatin1String("2NewLines"), Qt::CaseInsensitive) == 0)
        return CrLf + CrLf;
    return AToken;
}

bool IsDefinitionFile(const String& AName)
{
    // Device names are turned down before the file system is asked, and isFile turns down folders.
    return !AName.isEmpty() && !IsDeviceFileName(AName) && QFileInfo(AName).isFile();
}

// "Name=Value" lines: the value of the first line whose name is AName (without regard to case).
String SectionValue(const TStrings* ALines, const String& AName)
{
    for (int i = 0; i < ALines->Count(); ++i) {
        const String line = ALines->Strings(i);
        // The first equals sign divides the line, so "A = B=C" has the name "A" and the value
        // "B=C". Lines without one are passed over, and a name that is not found gives an empty
        // text.
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && Trim(line.left(equals)).compare(AName, Qt::CaseInsensitive) == 0)
            return Trim(line.mid(equals + 1));
    }
    return String();
}

} // namespace

TIoDataTypes::TIoDataTypes(const String& AFilename, const String& AAltDefFileName,
                           const String& ADirectory)
{
    // The position in the list is the kind itself. GetIoDataType indexes by kind, so nothing may
    // be inserted, removed or sorted here.
    for (int kind = 0; kind < IoDataTypeCount; ++kind)
        Add(new TIODataType(TIo_DataType(kind)));
    HomeDirectory = ADirectory;
    FDefFileName = AAltDefFileName;
    FWarningLines.SetCaseSensitive(true);
    // This has to come before the definition is loaded: it sets Remark back to "|" and would
    // otherwise wipe out the remark sign that the definition gives.
    InitObjectData();
    FillIoDecodeNames(&FIoDecodeDataCodes);
    FillIoFieldNames(&FIoFieldDataCodes);
    FDefaultFormat = GetFileFormat(AFilename);
    // DXF and DWG names have no definition, so their record types stay without codes and fields,
    // and FDefinitionLines stays null.
    if (FDefaultFormat != ff_Dxf) {
        LoadIoDataDefinition(AFilename);
        InitIoMainState();
        InitIoSkipState();
        // FDefFileName now holds the file that the UseFile chain ended at, not the name passed in,
        // so the map file goes by that definition.
        LoadFileMapping(FDefFileName);
        SetFieldMapPointers(&FIoDataMaps);
    }
}

TIoDataTypes::~TIoDataTypes()
{
    // The writer goes while all other members still exist. The destructor stands in this file
    // because the header only declares TBlockWriter, and unique_ptr needs the complete type to
    // delete it.
    FBlockWriter.reset();
}

// --- Definition -------------------------------------------------------------------------------

String TIoDataTypes::GetDefFileName(const String& FileName) const
{
    // The extension comes with its dot, which mid(1) drops: "House.PRO" leads to "PRO.DEF" in the
    // program folder.
    return DefinitionCandidate(GetFileNamePart(1, FileName).mid(1) + QLatin1String(".DEF"));
}

String TIoDataTypes::DefinitionCandidate(const String& AName) const
{
    // Only the name part counts: a definition never names a file outside the program folder.
    const String name = JoinPath(ProgramFolder(), GetFileNamePart(2, AName));
    String found;
    // When no file matches, the composed path is returned all the same, so the caller's own file
    // test fails on it and an error message can name it.
    return FindFileNoCase(name, found) ? found : name;
}

bool TIoDataTypes::LoadIoDataDefinition(const String& FileName)
{
    FLoadFormatFound = false;
    FSaveFormatFound = false;
    FDefinitionLines.reset();
    FDefinitionOrder.clear();
    // New codes make the start code index stale, and the higher count makes lines prepared under
    // the old definition no longer hold.
    FStartCodesValid = false;
    ++FCodeChanges;
    const String first =
        IsBlank(FDefFileName) ? GetDefFileName(FileName) : DefinitionCandidate(FDefFileName);
    String candidate = first;
    TIoDataError error = NoIoDataError;
    String errorText;
    int filesRead = 0;
    try {
        // Each pass reads one file and either ends the chain or moves candidate on. With
        // UseFile=BASE.DEF in PRO.DEF, the first pass reads PRO.DEF and the second BASE.DEF, whose
        // sections are then the ones used.
        for (;;) {
            if (IsDefinitionFile(candidate)) {
                // The list holds the commands of one file at a time. Those of a file left through
                // UseFile do not carry over to the next.
                FSingleCommands.Clear();
                TMemIniFile(candidate).ReadSectionValues(QStringLiteral("SingleCommands"),
                                                         &FSingleCommands);
                ++filesRead;
                const String useFile =
                    GetSingleString(&FSingleCommands, QStringLiteral("UseFile"), String());
                if (!IsBlank(useFile)) {
                    candidate = DefinitionCandidate(Trim(useFile));
                    // Only a return to the first file is recognised here; both names come from
                    // DefinitionCandidate and so compare as full paths. A circle among later
                    // files, such as A to B to C to B, is ended by the count of files read.
                    if (candidate == first) {
                        error = DefFileLooping;
                        break;
                    }
                }
                if (filesRead >= MaxDefFileChain) {
                    error = DefFileOverflow;
                    break;
                }
                if (IsBlank(useFile))
                    break;
                continue;
            }
            // The selection is offered once at most: a choice fills AltDefFileName, so a second
            // miss leaves the loop here. The file test after the loop then turns the miss into
            // DefFileNotFound.
            if (!IsBlank(AltDefFileName))
                break;
            String chosen = GetFileNamePart(2, candidate);
            if (!SelectDefinitionFile(217, chosen, false)) {
                error = DefFileNotFound;
                break;
            }
            AltDefFileName = chosen;
            candidate = DefinitionCandidate(chosen);
        }
        // Set on errors too, so that the report names the file at which the chain stopped.
        FDefFileName = candidate;
        if (error == NoIoDataError && !IsDefinitionFile(candidate))
            error = DefFileNotFound;
        if (error == NoIoDataError) {
            // The single commands come first because the sections depend on them: Remark goes into
            // every section read, and ProjectScale and FalseTrueSeperator go into each field of
            // the load format.
            ReadSingleCommands();
            FDefinitionLines = std::make_unique<TStringList>();
            FDefinitionLines->LoadFromFile(candidate);
            TStringList lines;
            ReadDefinitionSection(QStringLiteral("LoadFormat"), &lines);
            FLoadFormatFound = lines.Count() > 0;
            if (FLoadFormatFound)
                ReadLoadFormat(&lines);
            // One list serves both sections. It is emptied so that FSaveFormatFound rests on the
            // lines of SaveFormat alone.
            lines.Clear();
            ReadDefinitionSection(QStringLiteral("SaveFormat"), &lines);
            FSaveFormatFound = lines.Count() > 0;
            if (FSaveFormatFound)
                ReadSaveFormat(&lines);
        }
    } catch (const Exception& e) {
        error = IoExceptionError;
        errorText = e.Message();
    }
    FDefinitionError = error;
    FIoDataError = error;
    ReportIoDataError(error, FDefFileName, errorText);
    return error == NoIoDataError;
}

void TIoDataTypes::ReadSingleCommands()
{
    // Every value has a default for a missing command, so a second load keeps nothing of the
    // definition before it.
    const TStrings* list = &FSingleCommands;
    ProjectScale = GetSingleReal(list, QStringLiteral("ProjectScale"), 1);
    FSymbolScale = GetSingleReal(list, QStringLiteral("SymbolScale"), 1);
    Remark = GetSingleString(list, QStringLiteral("Remark"), QStringLiteral("|"));
    WrapAllText = GetSingleBool(list, QStringLiteral("WrapAllText"), false);
    NoTextWrap = GetSingleBool(list, QStringLiteral("NoTextWrap"), false);
    FNoSpaceInLayName = GetSingleBool(list, QStringLiteral("NoSpaceInLayName"), false);
    OemMapping = GetSingleBool(list, QStringLiteral("OemMapping"), false);
    KvnDOSWINTextMap = GetSingleBool(list, QStringLiteral("KvnDOSWINTextMap"), false);
    MultiLineFormat = GetSingleBool(list, QStringLiteral("MultiLineFormat"), false);
    FReadAsTextFile = GetSingleBool(list, QStringLiteral("ReadAsTextFile"), false);
    IoDefFileVersion = GetSingleInt(list, QStringLiteral("DefFileVersion"), 0);
    FalseTrueSeperator = GetSingleChar(list, QStringLiteral("FalseTrueSeperator"), u',');
    FSymbTextRelLeft = GetSingleBool(list, QStringLiteral("SymbTextRelLeft"), false);
    FSymbTextRelRight = GetSingleBool(list, QStringLiteral("SymbTextRelRight"), false);
    FLowYToSnap = GetSingleBool(list, QStringLiteral("LowYToSnap"), false);
}

void TIoDataTypes::ReadDefinitionSection(const String& ASection, TStrings* AList) const
{
    // Without a loaded definition the list stays as it was. The callers pass an empty one, so
    // their loops then do nothing.
    if (FDefinitionLines)
        ReadIniSectionLines(FDefinitionLines.get(), ASection, AList, Remark);
}

TIo_DataType TIoDataTypes::KeywordInLine(const String& ALine) const
{
    // The member list holds the same keywords in the same order; it is never changed.
    return IoDecodeKindInLine(ALine);
}

void TIoDataTypes::ReadLoadFormat(const TStrings* ALines)
{
    // A line with a record keyword makes that record current, and the field lines after it belong
    // to it until the next record keyword. Field lines before the first record are passed over.
    TIODataType* current = nullptr;
    TDefinitionTokens tokens;
    auto defineRecord = [&](TIODataType* ARecord, const TDefinitionTokens& ATokens) {
        ARecord->InsertDecodeData(ATokens[0], ATokens[1], ATokens[2], ATokens[3], ATokens[4],
                                  ATokens[5], ATokens[6], ATokens[7], ATokens[8], ATokens[9]);
        // A record defined twice keeps its first place. The order matters, because FindLineRecord
        // answers with the first record in it whose start code fits a line.
        if (std::find(FDefinitionOrder.begin(), FDefinitionOrder.end(), ARecord) ==
            FDefinitionOrder.end())
            FDefinitionOrder.push_back(ARecord);
    };
    // The loop assigns FFileBuffer directly, without SetFileBuffer, so values still pointing into
    // the old line must be made independent here.
    KeepLineValues();
    for (int i = 0; i < ALines->Count(); ++i) {
        FFileBuffer = ALines->Strings(i);
        const TIo_DataType kind = KeywordInLine(FFileBuffer);
        // The record keyword is looked for first, so a line that holds both kinds of keyword
        // counts as a record line.
        if (kind != io_None) {
            current = GetIoDataType(kind);
            SplitDefinitionLine(tokens, FIoDecodeDataCodes.Strings(kind), u' ', FFileBuffer, u' ');
            for (int t = 0; t < 8; ++t)
                tokens[t] = ExpandLineBreakWord(tokens[t]);
            defineRecord(current, tokens);
            continue;
        }
        if (!current)
            continue;
        const TDataFieldDefs field = IoFieldKindInLine(FFileBuffer);
        if (field != df_NoDef) {
            SplitDefinitionLine(tokens, FIoFieldDataCodes.Strings(field), u' ', FFileBuffer, u' ');
            current->InsertDataField(tokens[0], tokens[1], tokens[2], tokens[3], tokens[4],
                                     tokens[5], field, ProjectScale, FalseTrueSeperator);
        }
    }
    // Every load format knows the axis-order record: ".xyz" and one value.
    TDefinitionTokens xyz;
    // Added after the definition's own lines, so this record is last in the definition order
    // unless the section has already named it.
    xyz[0] = QStringLiteral(".xyz");
    xyz[3] = QStringLiteral(" ");
    xyz[4] = CrLf;
    xyz[5] = QStringLiteral(" ");
    TIODataType* record = GetIoDataType(io_XYZ);
    defineRecord(record, xyz);
    record->InsertDataField(String(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("N"),
                            QStringLiteral("0"), String(), df_Dummy, ProjectScale,
                            FalseTrueSeperator);
    FFileBuffer.clear();
    // FFileBuffer was changed behind SetFileBuffer's back, so the upper-cased copy has to be
    // marked stale by hand.
    FUpCaseValid = false;
}

void TIoDataTypes::ReadSaveFormat(const TStrings* ALines)
{
    TIODataType* current = nullptr;
    for (int i = 0; i < ALines->Count(); ++i) {
        const String line = ALines->Strings(i);
        const TIo_DataType kind = KeywordInLine(line);
        if (kind != io_None) {
            current = GetIoDataType(kind);
        } else if (current) {
            // The line reaches DecodeSaveFormatData through the line buffer, as that method is
            // given only the record. The keyword line itself just selects the record and is not
            // decoded.
            SetFileBuffer(Trim(line));
            DecodeSaveFormatData(current);
        }
    }
    SetFileBuffer(String());
}

void TIoDataTypes::ReadStateSection(const String& ASection, TIo_DataTypeSet& AStates) const
{
    TStringList lines;
    ReadDefinitionSection(ASection, &lines);
    // Names that match no kind are skipped. Kinds are only added, so calling this again never
    // removes a state.
    for (int i = 0; i < lines.Count(); ++i)
        if (const TIo_DataType kind = FindIoCommand(Trim(lines[i])); kind != io_None)
            AStates.Include(kind);
}

void TIoDataTypes::InitIoMainState()
{
    ReadStateSection(QStringLiteral("MainStates"), IoMainStates);
}

void TIoDataTypes::InitIoSkipState()
{
    ReadStateSection(QStringLiteral("SkipStates"), IoSkipStates);
}

void TIoDataTypes::ReadAndSetSharedData()
{
    TStringList lines;
    ReadDefinitionSection(QStringLiteral("SharedData"), &lines);
    for (int i = 0; i < lines.Count(); ++i) {
        const TIo_DataType kind = FindIoCommand(Trim(lines[i]));
        TIODataType* record = GetIoDataType(kind);
        // Only a record without fields of its own takes shared ones, and the source must already
        // have some. The order of lines therefore counts: with "B=C" before "A=B", A gets C's
        // fields through B, but the other way round B is still empty when A's turn comes, and A
        // gets none.
        if (kind == io_None || record->IoDataFields())
            continue;
        // The value is looked up by the full keyword, so if a name occurs twice, the first line
        // decides for both.
        const TIo_DataType other =
            FindIoCommand(SectionValue(&lines, FIoDecodeDataCodes.Strings(kind)));
        TIODataType* source = GetIoDataType(other);
        if (other != io_None && source->IoDataFields())
            record->ShareDataFields(source->IoDataFields());
    }
}

void TIoDataTypes::ReadAndSetSaveAsData()
{
    TStringList lines;
    ReadDefinitionSection(QStringLiteral("SaveAsData"), &lines);
    for (int i = 0; i < lines.Count(); ++i) {
        const TIo_DataType kind = FindIoCommand(Trim(lines[i]));
        if (kind == io_None)
            continue;
        const TIo_DataType other =
            FindIoCommand(SectionValue(&lines, FIoDecodeDataCodes.Strings(kind)));
        // A missing or unknown value is not skipped: it passes null, which replaces whatever was
        // set before.
        GetIoDataType(kind)->SetSaveAsIoDecodeData(
            other == io_None ? nullptr : GetIoDataType(other)->IoDecodeData());
    }
}

bool TIoDataTypes::LoadFileMapping(const String& FileName)
{
    if (IsBlank(FileName))
        return true;
    const String mapFile = GetFileNamePart(3, FileName) + QLatin1String(".MAP");
    try {
        TIoDataMaps::LoadIoDataMapFile(mapFile, &FIoDataMaps, &FIoFieldDataCodes);
    } catch (const Exception& e) {
        FIoDataError = IoExceptionError;
        ReportIoDataError(IoExceptionError, mapFile, e.Message());
        return false;
    }
    return true;
}

void TIoDataTypes::SetFieldMapPointers(TIoDataMaps* AIoDataMaps)
{
    // One answer for all field lists: mapping is on as soon as a single map exists. Each field's
    // map is looked up anew, so this must run again after the maps or the fields change.
    const bool mapping = AIoDataMaps->Count() > 0;
    for (int kind = 0; kind < Count(); ++kind) {
        TIoDataFields* fields = Items(kind)->IoDataFields();
        if (!fields)
            continue;
        for (int i = 0; i < fields->Count(); ++i)
            fields->Items(i)->SetFieldDataMap(
                AIoDataMaps->FindMapType(fields->Items(i)->df_FieldType()));
        fields->SetMappingOn(mapping);
    }
}

TIODataType* TIoDataTypes::GetIoDataType(TIo_DataType Aio_DataType) const
{
    return Items(Aio_DataType);
}

TIo_DataType TIoDataTypes::FindIoCommand(const String& AIoDataTypeCommand) const
{
    // The text may go on after the keyword, which lets callers pass whole "Name=Value" lines.
    // Where one keyword begins another, the lower kind wins.
    for (int kind = io_None + 1; kind < IoDataTypeCount; ++kind)
        if (AIoDataTypeCommand.startsWith(FIoDecodeDataCodes.Strings(kind), Qt::CaseInsensitive))
            return TIo_DataType(kind);
    return io_None;
}

Byte TIoDataTypes::GetFileFormat(const String& FileName)
{
    // Upper-casing makes the comparison independent of case: "plan.~pr" gives ".~PR" and so
    // ff_Project. A name without extension matches no entry and gives ff_Other.
    const String extension = GetFileNamePart(1, FileName).toUpper();
    static const struct {
        const char* Extension;
        Byte Format;
    } formats[] = {
        {".PRO", ff_Project},  {".~PR", ff_Project},  {".$PR", ff_Project}, {".STD", ff_Standard},
        {".~ST", ff_Standard}, {".$ST", ff_Standard}, {".SYM", ff_Symbol},  {".~SY", ff_Symbol},
        {".TYP", ff_Typ},      {".IPL", ff_Ipl},      {".IPS", ff_Ips},     {".DXF", ff_Dxf},
        {".DWG", ff_Dxf},
    };
    for (const auto& format : formats)
        if (extension == QLatin1String(format.Extension))
            return format.Format;
    return ff_Other;
}

void TIoDataTypes::CheckFileExtention(String& FileName, bool InSymbolMode, bool /*ProjectFile*/)
{
    // The caller's own string is extended before the format is taken from it: "House" in symbol
    // mode becomes "House.SYM" and gives ff_Symbol.
    if (GetFileNamePart(1, FileName).isEmpty())
        FileName += InSymbolMode ? QLatin1String(".SYM") : QLatin1String(".PRO");
    FFileFormat = GetFileFormat(FileName);
}

bool TIoDataTypes::FilenameExists(String& FileName, bool WithErrorMessage)
{
    if (!WithErrorMessage) {
        String found;
        if (!FindFileNoCase(FileName, found) || !QFileInfo(found).isFile())
            return false;
        // Only this silent mode rewrites the caller's name, making it absolute from the current
        // folder. The mode with messages leaves it alone.
        FileName = ExpandRelativePath(QDir::currentPath(), FileName);
        return true;
    }
    QFile file(ResolveFileName(FileName));
    // Opening the file proves that it can be read, not merely that it is there.
    if (file.open(QIODevice::ReadOnly) && QFileInfo(file).isFile()) {
        file.close();
        return true;
    }
    // The file-not-found and access-denied numbers of the I/O errors.
    FIoErrorNo = file.exists() ? 5 : 2;
    FIoDataError = IoDataErrorMessage;
    ReportIoDataError(IoDataErrorMessage, FileName, String());
    return false;
}

String TIoDataTypes::GetSystemFileName(const String& FileName) const
{
    TDefsObject* defs = Defs();
    // Names that already have a folder, and all names while there is no settings object, come back
    // unchanged, as do formats without a library folder, such as .TYP.
    if (!defs || !GetFileNamePart(4, FileName).isEmpty())
        return FileName;
    switch (GetFileFormat(FileName)) {
    case ff_Project:
        return JoinPath(defs->GetLibraries(lt_Project), FileName);
    case ff_Standard:
        return JoinPath(defs->GetLibraries(lt_Units), FileName);
    case ff_Symbol:
        return JoinPath(defs->GetLibraries(lt_Symbol), FileName);
    default:
        return FileName;
    }
}

void TIoDataTypes::ReInitAllDecodedValues(int RestoreCommand)
{
    // Goes by kind up to io_XYZ and includes records without fields, while InitAllDataFields takes
    // the whole list but only records that have fields.
    for (int kind = io_None; kind <= io_XYZ; ++kind)
        Items(kind)->ReInitDecodedValues(RestoreCommand);
}

void TIoDataTypes::InitAllDataFields(int RestoreCommand)
{
    for (int kind = 0; kind < Count(); ++kind)
        if (Items(kind)->IoDataFields())
            Items(kind)->ReInitDecodedValues(RestoreCommand);
}

void TIoDataTypes::SwopAllSaveAsIoDecodeData()
{
    for (int kind = 0; kind < Count(); ++kind)
        Items(kind)->SwopIoDecodeData();
    // The swop gives records other codes, so the start code index must be built anew and lines
    // prepared earlier no longer count.
    FStartCodesValid = false;
    ++FCodeChanges;
}

void TIoDataTypes::ModifyAllCommandCodes(QChar Variant, int ModifyNo)
{
    for (int kind = 0; kind < Count(); ++kind)
        Items(kind)->ModifyCodes(Variant, ModifyNo);
}

void TIoDataTypes::InitLoadVariables()
{
    // This must precede the clearing below, because it still needs the old line and its block to
    // rescue the values that point into them.
    KeepLineValues();
    FFileBuffer.clear();
    FLineBlock.clear();
    FUpCaseFileBuffer.clear();
    // Both texts are empty at this point, so the upper-cased copy already matches the line.
    FUpCaseValid = true;
    Remark = QStringLiteral("|");
    FLineNo = 0;
    FLineLength = 0;
    FBytesRead = 0;
    FWithBackUp = false;
}

void TIoDataTypes::InitObjectData()
{
    InitLoadVariables();
    FIoErrorNo = 0;
    FIoDataError = NoIoDataError;
    FAbortLoading = false;
    FAbortReported = false;
    FIoMainState = io_None;
    NoOfChars = 0;
    // Open records are dropped without being closed. The stack only points to them; the records
    // themselves stay in the list.
    FIoReadingStates.clear();
    FIoReadingState = nullptr;
    SaveFieldSep.clear();
    SaveCodeSep.clear();
    FFileTime = 0;
    FIoDataMaps.ClearReadMapData();
    FTextPool.Clear();
}

// FLineFields is set to null as it is handed over, so the values of a line are kept once and
// further calls do nothing until a new line sets it again.
void TIoDataTypes::KeepLineValues()
{
    // A line shown in the block is kept by holding the block.
    if (FLineFields)
        std::exchange(FLineFields, nullptr)
            ->KeepLineValues(FFileBuffer,
                             InText(FFileBuffer, FLineBlock) ? FLineBlock : FFileBuffer);
}

void TIoDataTypes::SetFileBuffer(const String& Value)
{
    // The old text is still needed here, so the assignment has to come after. Unlike
    // SetCurrentLine, this counts neither lines nor bytes.
    KeepLineValues();
    FFileBuffer = Value;
    FUpCaseValid = false;
}

const String& TIoDataTypes::UpCaseFileBuffer() const
{
    // The upper-cased text is made on first request and reused until the line changes. Code that
    // changes FFileBuffer must clear FUpCaseValid, or the previous line's text is returned.
    if (!FUpCaseValid) {
        FUpCaseFileBuffer = FFileBuffer.toUpper();
        FUpCaseValid = true;
    }
    return FUpCaseFileBuffer;
}
