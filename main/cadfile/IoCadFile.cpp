/*
 * Reads and writes project files record by record, driven by a table that gives a record kind its
 * routines for opening, storing and saving. The constructor fills that table after reading the
 * definition's settings. While loading, DecodeFileData takes a line, runs the open routine of a
 * record it begins and the store routine of one it ends. The first record that fails stops all
 * later routines until InitObjectData resets the state. Saving runs the other way:
 * DecodeAndSaveData picks the way to write a record, and SaveEncodedData and DecodeSaveFormat
 * descend into the records nested in it.
 */
#include "cadfile/IoCadFile.h"
#include "cadfile/PageLoadJob.h"

#include "cadfile/FontConvert.h"
#include "files/DefinitionText.h"
#include "files/IoDataFields.h"
#include "files/ProjectData.h"
#include "foundation/CodePageNames.h"
#include "foundation/TextUtils.h"
#include "model/Arcs.h"
#include "model/FigurObject.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

#include <cstdint>
#include <limits>

TIoCadFile::TIoCadFile(const String& AFileName, bool AProjectFile, bool ASymbolFile,
                       const String& ADirectory, const String& AAltDefFileName)
    : TIoDataTypes(AFileName, AAltDefFileName, ADirectory), FProjectFile(AProjectFile),
      FMadeOfFileName(AFileName), FMadeOfDirectory(ADirectory),
      FMadeOfAltDefinition(AAltDefFileName)
{
    Q_UNUSED(ASymbolFile);
    // The program's own files hold numbers where numbers belong: anything else is damage.
    SetRecordsMustParse(OwnDefinition());
    ReadAndSetSharedData();
    ReadAndSetSaveAsData();
    InitSingleCommands();
    MakeXYZCopys();
    SetRecordRoutines({io_XYZ}, {&TIoCadFile::ChangeXYZCode, nullptr, nullptr});
    RegisterProjectRecords();
    RegisterRootRecords();
    RegisterLineRecords();
    RegisterTextRecords();
    RegisterSymbolRecords();
    RegisterFieldRecords();
    RegisterSetupRecords();
    RegisterListRecords();
    RegisterExtObjRecords();
    SetRecordRoutines({io_PadShape, io_TrackShape},
                      {nullptr, &TIoCadFile::StoreIplShapes, nullptr});
    InitObjectData();
}

TIoCadFile::~TIoCadFile()
{
    ClearWorkData();
}

void TIoCadFile::InitSingleCommands()
{
    const TStrings* list = SingleCommands();
    auto flag = [list](const char* AKey, bool ADefault) {
        return GetSingleBool(list, QLatin1String(AKey), ADefault);
    };
    auto number = [list](const char* AKey, int ADefault) {
        return GetSingleInt(list, QLatin1String(AKey), ADefault);
    };
    auto layer = [&number](const char* AKey) { return Byte(number(AKey, 0)); };
    TIoCadOptions& o = FOptions;
    // Starting from a fresh TIoCadOptions keeps nothing of an earlier call; the second argument of
    // the reads below is the value for a missing command.
    o = TIoCadOptions();
    MultiLineFormat = flag("MultiLineFormat", false);
    o.AbsolutCoors = flag("AbsolutCoors", false);
    o.SymbolArticleOff = flag("SymbolArticleOff", false);
    o.AddConToCompName = flag("AddConToCompName", false);
    o.ControlLayout = flag("ControlLayout", false);
    o.DeleteNoArticle = flag("DeleteNoArticle", false);
    o.AddComDataToLibType = flag("AddComDataToLibType", false);
    o.PageNoInTypeName = flag("PageNoInTypeName", false);
    o.GoToNextPage = flag("GoToNextPage", false);
    o.LastPageIsBlock = flag("LastPageIsBlock", false);
    o.PageNoIsPageData = flag("PageNoIsPageData", false);
    o.CreateJoints = flag("CreateJoints", false);
    o.NegScaleIsMirror = flag("NegScaleIsMirror", false);
    o.RemoveZeroVectors = flag("RemoveZeroVectors", false);
    o.RemoveBlankTexts = flag("RemoveBlankTexts", false);
    o.SaveBlankTexts = flag("SaveBlankTexts", true);
    o.SimpleTextFormat = flag("SimpleTextFormat", false);
    o.SaveCircleAsArc = flag("SaveCircleAsArc", true);
    o.SaveSimpleDots = flag("SaveSimpleDots", false);
    o.SaveInvisibleTexts = flag("SaveInvisibleTexts", true);
    o.ConvertKvnText = flag("ConvertKvnText", false);
    o.PolyPointIgnoreValue = number("PolyPointIgnoreValue", -1);
    o.SymbolNameCompLayer = layer("SymbolNameCompLayer");
    o.SymbolNameSoldLayer = layer("SymbolNameSoldLayer");
    o.SymbolArticleLayer = layer("SymbolArticleLayer");
    o.SymbolTypeLayer = layer("SymbolTypeLayer");
    o.SymbolFuncLayer = layer("SymbolFuncLayer");
    o.PinNameLayer = layer("PinNameLayer");
    o.PinFuncLayer = layer("PinFuncLayer");
    o.PinLabelLayer = layer("PinLabelLayer");
    // The keys count from 1 and the array from 0: "Layer1TrackColor" fills LayerTrackColor[0]. A
    // layer without a key gets -1.
    for (int i = 0; i < 4; ++i)
        o.LayerTrackColor[i] =
            GetSingleInt(list, QStringLiteral("Layer%1TrackColor").arg(i + 1), -1);
    o.ForceArcPenWidth = number("ForceArcPenWidth", 0);
    o.ArcForceLimit = number("ArcForceLimit", 0);
    o.TextHeightToWidth = GetSingleReal(list, QStringLiteral("TextHeightToWidth"), 0);
    o.RemoveFromName = GetSingleChar(list, QStringLiteral("RemoveFromName"), u' ');
    o.RemovePath = GetSingleChar(list, QStringLiteral("RemovePath"), u' ');
    o.AddComDataToLibName = GetSingleString(list, QStringLiteral("AddComDataToLibName"), {});
    o.NameInvisible = GetSingleString(list, QStringLiteral("NameInvisible"), {});
    o.UsePolygonShape =
        GetSingleString(list, QStringLiteral("UsePolygonShape"), QStringLiteral("plotterpolygon"));
    SetAbsolutCoors(o.AbsolutCoors);
}

// A kind's routines are replaced as a set, so a second registration of the same kind also drops
// those it passes as null.
void TIoCadFile::SetRecordRoutines(std::initializer_list<TIo_DataType> AKinds,
                                   TRecordRoutines ARoutines)
{
    for (TIo_DataType kind : AKinds)
        FRoutines[kind] = ARoutines;
}

// Prepares the reader for another load: the base class is reset first, then the results and error
// state kept here. Clearing FStoreFailed matters most, since RunRecordRoutine does nothing while
// it is set.
void TIoCadFile::InitObjectData()
{
    TIoDataTypes::InitObjectData();
    SetSkipData(false);
    FErrorLine = 0;
    FRecordError.clear();
    FStoreFailed = false;
    FLoadLayNames.reset();
    FLayNamesToProject = true;
    FAutoLayerNo = 0;
    FIplShapes.Clear();
    FPageDataSearch = false;
    OnePageRead = false;
    FRecordPages.clear();
    FLocalAskList = nullptr;
    FLocalAskIndex.clear();
    LoadedFileName.clear();
    ClearWorkData();
}

// Drops what a load needs only while it runs; called before a load and from the destructor, so it
// must work on a half-finished state. The dots in FDodList and the open FLibType are owned here
// and deleted. The FSave pointers are only set to null, because their objects are not deleted
// here.
void TIoCadFile::ClearWorkData()
{
    FXYZCode = 0;
    FXYZTempCode = 0;
    IoLoadSymbolMode = false;
    DropWorkLine();
    DropOpenSymbol();
    FContactMirrorList.clear();
    FRenamedVariants.clear();
    for (TArc* dot : FDodList)
        delete dot;
    FDodList.clear();
    FSaveSymbol = nullptr;
    FSaveConnection = nullptr;
    FSaveReference = nullptr;
    FSaveLine = nullptr;
    FSaveDataField = nullptr;
    FSaveLineTexts = nullptr;
    FLineTextDefaults.reset();
    FSaveFrameTexts = {};
    FSaveRefId = nullptr;
    // A library type still open when a load ends was never stored.
    delete FLibType;
    FLibType = nullptr;
    FSavePage = nullptr;
    FSaveLibType = nullptr;
}

// Cuts the link on both sides, as the join lists its points and each point refers back to its
// join. A null point, or one without a join, is left alone.
void TIoCadFile::LeaveJoin(TJoinPoint* APoint)
{
    if (TJoin* join = APoint ? APoint->JointTo() : nullptr) {
        join->Remove(APoint);
        APoint->SetJointTo(nullptr);
    }
}

// The pointer is tested in the loop condition, so a null line simply has no points to release.
void TIoCadFile::LeaveJoins(const TGdrLine* ALine)
{
    for (int i = 0; ALine && i < ALine->Count(); ++i)
        LeaveJoin(ALine->Point(i));
}

void TIoCadFile::LeaveJoins(const TConnections* APins)
{
    for (int i = 0; APins && i < APins->Count(); ++i)
        LeaveJoin(APins->GetItem(i));
}

// --- Reading ----------------------------------------------------------------------------------

bool TIoCadFile::PageWanted() const
{
    // "#0#" stands for all pages; otherwise the wanted numbers stand in brackets, as in "[3][12]",
    // and text without a bracket matches no page.
    if (FLoadPageNumbers == QLatin1String("#0#"))
        return true;
    const TIoDecodeData* codes = GetIoDataType(io_PageData)->IoDecodeData();
    const String code = codes ? codes->UpperCommandStartCode() : String();
    const String& line = UpCaseFileBuffer();
    qsizetype open = FLoadPageNumbers.indexOf(u'[');
    while (open >= 0) {
        // A bracket that is never closed ends the search; numbers before it have already been
        // tried.
        const qsizetype close = FLoadPageNumbers.indexOf(u']', open + 1);
        if (close < 0)
            break;
        const String number = FLoadPageNumbers.mid(open + 1, close - open - 1).toUpper();
        // The number may stand bare or in either kind of quotes. The blank or line end required
        // after it keeps a wanted page 1 from also accepting page 12. The number was raised to
        // upper case because it is compared with the upper-case line buffer.
        for (const String& form : {number, u'"' + number + u'"', u'\'' + number + u'\''})
            if (line.startsWith(code + u' ' + form + u' ') || line == code + u' ' + form)
                return true;
        open = FLoadPageNumbers.indexOf(u'[', close + 1);
    }
    return false;
}

void TIoCadFile::InitData(TIODataType* ARecord)
{
    if (const TRecordRoutine open = FRoutines[ARecord->io_DataType()].Open)
        RunRecordRoutine(open, ARecord);
}

// Handles one line, which may open a record, close one, or do both. A greater reading depth after
// the line shows that a record was opened; the returned pointer is the closed record, or null. The
// opening part comes first, so a record contained in a single line is opened before it is stored.
void TIoCadFile::DecodeFileData()
{
    const int depth = IoReadingDepth();
    TIODataType* closed = ReadRecordLine();
    // An open pin's texts end with the first record of another kind.
    if (FPinOfDefaults && !(closed && closed->io_DataType() >= io_PinName &&
                            closed->io_DataType() <= io_PinDescription))
        CompletePinTexts();
    if (IoReadingDepth() > depth) {
        TIODataType* opened = ActualIoDataType();
        // A page read on a worker holds only records of its own objects.
        if (FPageJob && !PageJobReads(opened->io_DataType())) {
            // The return leaves this line without opening, storing or closing anything; the flag
            // tells the job that the page was refused.
            FPageJob->Refusing = true;
            return;
        }
        // From an unwanted page on, neither open nor store routines run. Its lines are still read
        // and its records closed, so that the reading depth stays right.
        if (opened->io_DataType() == io_PageData && !FPageDataSearch && !PageWanted())
            FPageDataSearch = true;
        if (!FPageDataSearch)
            InitData(opened);
    }
    if (!closed)
        return;
    if (!FPageDataSearch && closed->IoDataFields() && IoMainState() != io_SkipUntil)
        StoreData(closed);
    // The record is closed before the state is tested, because the test needs the state after
    // closing: back at io_SchematicData, the unwanted page is over and the next records count
    // again.
    CloseRecord();
    if (FPageDataSearch && IoMainState() == io_SchematicData)
        FPageDataSearch = false;
}

// Unknown commands give a warning; known kinds go to their store routine. A kind with only an open
// routine was dealt with when it opened and passes without a warning, as does io_ObjectsData.
void TIoCadFile::StoreData(TIODataType* ARecord)
{
    const TIo_DataType kind = ARecord->io_DataType();
    if (kind >= io_UnknownCmd0 && kind <= io_UnknownCmdF) {
        AddUserWarning(UnknownCommand, kind);
    } else if (const TRecordRoutine store = FRoutines[kind].Store) {
        RunRecordRoutine(store, ARecord);
    } else if (FRoutines[kind].Open == nullptr && kind != io_ObjectsData) {
        // A record this reader cannot take yet is named, not dropped in silence.
        AddUserWarning(UnknownCommand, kind);
    }
    SetSkipData(false);
}

// Gathers the ways a routine can fail into one: the two exception types caught here, a load the
// engine aborted, and a pending error message. Each ends in FailRecord. Exceptions of other types
// pass on to the caller.
void TIoCadFile::RunRecordRoutine(TRecordRoutine ARoutine, TIODataType* ARecord)
{
    if (FStoreFailed)
        return;
    try {
        (this->*ARoutine)(ARecord);
    } catch (const ERangeError& e) {
        // Used as it stands, since RecordValueError has already put the record's place into the
        // text; the integer error below has none and gets it added.
        FailRecord(ARecord, e.Message(), true);
        return;
    } catch (const EIntError& e) {
        // What the record's values make overflows (a box beyond the coordinate range): bad input
        // of that record as a value out of range is.
        FailRecord(ARecord, RecordPlace(ARecord) + QStringLiteral(": ") + e.Message(), true);
        return;
    }
    if (AbortLoading()) {
        // The engine stopped the load inside the record and has said why, naming it.
        FailRecord(ARecord, LastErrorMessage, false);
    } else if (ErrorMessage() != NoError) {
        // Named while the record is still open.
        const String text = ErrorText(ErrorMessage());
        // The text was taken first, as this reset wipes the code it is made from.
        SetErrorMessage(NoError);
        FailRecord(ARecord, text, true);
    }
}

// Records the failure and stops the load. AShow is false where the user has already been told.
void TIoCadFile::FailRecord(const TIODataType* ARecord, const String& AMessage, bool AShow)
{
    FRecordError = AMessage;
    // A line set before, as RecordValueError does ahead of its throw, is kept.
    if (FErrorLine == 0)
        FErrorLine = ARecord->IoLineNo();
    FStoreFailed = true;
    SetAbortLoading(true);
    if (AShow)
        ShowMessage(AMessage);
}

void TIoCadFile::RangeError(const TIODataType* ARecord, TDataFieldDefs AField, Integer AValue)
{
    RecordValueError(ARecord, AField, QString::number(AValue));
}

void TIoCadFile::RecordValueError(const TIODataType* ARecord, TDataFieldDefs AField,
                                  const String& AValue)
{
    FErrorLine = ARecord->IoLineNo();
    // Only the value, cut short: a record's other fields can hold passwords.
    throw ERangeError(RecordPlace(ARecord) + QStringLiteral(": %1 \"%2\" is out of range")
                                                 .arg(IoFieldDataCode(AField), AValue.left(80)));
}

// The start of error texts: file, line and record. Before LoadedFileName is set, the name of the
// file being loaded stands in for it, and a kind without decode data is named by its general code.
String TIoCadFile::RecordPlace(const TIODataType* ARecord) const
{
    const TIoDecodeData* codes = ARecord->IoDecodeData();
    return QStringLiteral("%1, line %2, record %3")
        .arg(LoadedFileName.isEmpty() ? LoadFileName() : LoadedFileName)
        .arg(ARecord->IoLineNo())
        .arg(codes ? codes->CommandStartCode() : IoDecodeDataCode(ARecord->io_DataType()));
}

// Returns the status as 32 bits, or 0 when the record has no such field. Signed and unsigned
// spellings of a word meet in the same result: "-1" and "4294967295" both give 0xFFFFFFFF.
Cardinal TIoCadFile::ReadStatus(TIODataType* ARecord, TDataFieldDefs AField)
{
    const TIoDataFields* fields = ARecord->IoDataFields();
    const TIoDataField* field = fields ? fields->FindFieldType(AField) : nullptr;
    if (!field)
        return 0;
    // Written signed since the high bit overflowed the reader; older files hold it unsigned.
    // Both are one 32-bit word.
    String mapped;
    // The mapped text is held in a variable of the whole function because the views below point
    // into it; a temporary would be gone before they are read.
    if (fields->MappingOn())
        mapped = fields->GetDecodedValue(AField);
    const QStringView raw = fields->MappingOn() ? QStringView(mapped) : field->DecodedView();
    // Every record has a status: a value that begins and ends in printable ASCII has no blank to
    // trim, and the library call was a quarter of this.
    const auto plain = [](QChar AChar) { return AChar > u' ' && AChar < u'\x7f'; };
    const QStringView text =
        !raw.isEmpty() && plain(raw.front()) && plain(raw.back()) ? raw : raw.trimmed();
    qlonglong value = 0;
    // Three steps from fast to general: the plain reader, then Qt's conversion, then
    // GetIntegerData for text that neither takes as a number.
    if (!ReadPlainDecimal(text, value, 18)) {
        bool ok = false;
        value = text.toLongLong(&ok);
        if (!ok)
            return Cardinal(GetIntegerData(fields, AField));
    }
    // The accepted range joins both spellings, from -2147483648 to 4294967295. Beyond it the cast
    // below would silently cut off high bits, so the value is reported instead.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<uint32_t>::max())
        RecordValueError(ARecord, AField, text.toString());
    return Cardinal(uint32_t(value));
}

void TIoCadFile::AddUserWarning(TErrorWarnings AWarning, TIo_DataType AKind)
{
    const TIoDecodeData* codes = GetIoDataType(AKind)->IoDecodeData();
    AddWarning(AWarning, codes ? codes->CommandStartCode() : IoDecodeDataCode(AKind));
}

void TIoCadFile::OpenProjectRecord(TIODataType* ARecord)
{
    // A writer of version 6.50 or later stores coordinates in the order its hour of saving
    // gives; the symbol-file root has no such order.
    if (SymbolMode())
        return;
    InitDrawing(ARecord);
    const String& version = LoadedDrawingVersion;
    // Files without a version or older than 6.50 keep the code 0 that ClearWorkData set.
    if (!version.isEmpty() && CompareDecimalText(version, QStringLiteral("6.50")) >= 0) {
        FXYZCode = GetHourCodeOfTime(ARecord->IoDataFields());
        SetXYZCodes(FXYZCode, true);
    }
}

// Switches the coordinate order in the middle of a file. A code of 0 or more is taken modulo 6 and
// the current order is remembered; a negative one brings the remembered order back. With order 2
// in force, 9 gives order 3 and a following -1 returns to 2. Only one order is remembered, so
// these switches do not nest.
void TIoCadFile::ChangeXYZCode(TIODataType* ARecord)
{
    const Integer code = GetIntegerData(ARecord->IoDataFields(), df_Dummy);
    if (code >= 0) {
        FXYZTempCode = FXYZCode;
        FXYZCode = int(code % 6);
    } else {
        FXYZCode = FXYZTempCode;
    }
    SetXYZCodes(FXYZCode, true);
}

// --- Writing ----------------------------------------------------------------------------------

void TIoCadFile::DecodeAndSaveData(TIODataType* ARecord)
{
    // Table and section headers, line breaks and the objects record have their own ways out. Other
    // kinds go to their save routine, and a kind without one writes nothing.
    switch (ARecord->io_DataType()) {
    case io_TablesCommand:
    case io_LineTypeTableCommand:
    case io_LayerTabelCommand:
    case io_HeaderSection:
    case io_Blocksection:
        SaveDataHeader(ARecord);
        return;
    case io_NewLine:
        SendNewLine();
        return;
    case io_ObjectsData:
        // The version has to be in the field before the record is encoded.
        SetString(ARecord->IoDataFields(), SaveVersion(), df_Version);
        SaveEncodedData(ARecord);
        return;
    default:
        if (const TRecordRoutine save = FRoutines[ARecord->io_DataType()].Save)
            (this->*save)(ARecord);
    }
}

// Writes a record with all it contains: start code, fields, nested records, end code. Without
// decode data nothing is written, not even the nested records. The separators are set first
// because they belong to this record's kind.
void TIoCadFile::SaveEncodedData(TIODataType* ARecord)
{
    const TIoDecodeData* codes = ARecord->IoDecodeData();
    if (!codes)
        return;
    SetSaveSeperators(codes->FieldSeperator(), codes->CodeSeparator());
    // Most records have no records inside them: written whole in one step.
    const TSaveFormat* inside = ARecord->SaveFormat();
    const bool leaf = !inside || inside->Count() == 0;
    // When BufferRecord declines, start code and fields are written singly. When it accepts a
    // record with nothing inside, the end is included and the work is done; one with nested
    // records still needs these and its end code.
    if (!BufferRecord(ARecord, leaf)) {
        SaveStartCode(ARecord);
        SaveIoDataFields(ARecord);
    } else if (leaf) {
        return;
    }
    DecodeSaveFormat(ARecord);
    SaveEndCode(ARecord);
}

// Writes the nested records in the order of the save format and stops at the first input/output
// error.
void TIoCadFile::DecodeSaveFormat(TIODataType* ARecord)
{
    const TSaveFormat* list = ARecord->SaveFormat();
    if (!list)
        return;
    for (int i = 0; i < list->Count() && IoErrorNo() == 0; ++i) {
        // Set anew for each item, since a nested record that has its own items leaves the state at
        // itself.
        SetIoMainState(ARecord);
        DecodeAndSaveData(list->Items(i));
    }
}

// --- Code pages -------------------------------------------------------------------------------

unsigned TIoCadFile::KeyboardCodePage(const String& AKeyboard)
{
    return unsigned(CharSetCodePage(AKeyboard));
}

// The keyboard is the 14th token of the header line. An empty line, a symbol file's header and a
// line with fewer tokens all give an empty string.
String TIoCadFile::HeaderLineKeyboard(const String& ALine)
{
    const QStringList tokens = SplitHeaderTokens(ALine);
    if (tokens.isEmpty() ||
        tokens.first().compare(QStringView(SymbolHeaderCode), Qt::CaseInsensitive) == 0)
        return {};
    return tokens.size() >= 14 ? tokens.at(13) : String();
}
