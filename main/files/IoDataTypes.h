#pragma once

// The line-format engine: one TIoDataTypes describes one line-based text format, read from a
// definition file (.DEF) of the program folder, and reads and writes the lines of such files
// through its record types. The project and symbol file reader and writer derives from it.
// See main/files/README.md, "The line-format engine".

#include "files/IoDataFields.h"
#include "files/IoDataMaps.h"
#include "files/StartCodeIndex.h"
#include "foundation/SharedTypes.h"

#include <array>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

class TKvnFile;
class TJoinPoint;

// Process-wide switches of the engine, valid for one operation at a time (main thread only).
extern bool IoLoadSymbolMode; // a load runs in symbol mode (set by the file reader)
extern bool IoReadingLibType; // the main state is io_LibTypeData
extern bool IoForcedMapValue; // the last mapped value was a forced one
extern int IoDefFileVersion;  // "DefFileVersion" of the last definition read

// File formats by extension.
enum : Byte {
    ff_Project = 0,  // .PRO, .~PR, .$PR
    ff_Standard = 1, // .STD, .~ST, .$ST
    ff_Symbol = 2,   // .SYM, .~SY
    ff_Typ = 3,      // .TYP
    ff_Ipl = 4,      // .IPL
    ff_Ips = 5,      // .IPS
    ff_Dxf = 6,      // .DXF, .DWG (no definition)
    ff_Other = 7
};

// The short texts a load reads again and again (pin names, references, library type names) as
// one shared text each: a distinct value is made once while it stays in its slot, instead of an
// allocation (and its memory in the project) per text that holds it.
class TLoadTextPool {
public:
    static constexpr qsizetype MaxUnits = 24;
    // AText (1 to MaxUnits units) as a text.
    String Take(QStringView AText);
    void Clear() { FSlots.fill(String()); }

private:
    std::array<String, 256> FSlots;
};

// At most this many definition files are read through "UseFile" chains.
constexpr int MaxDefFileChain = 25;

class TBlockWriter;

class TIoDataTypes : public rtl::TObjectListOf<TIODataType> {
public:
    // AFilename: the file to be read or written (its extension picks the default definition);
    // AAltDefFileName: a definition of the program folder used instead (empty: the default);
    // ADirectory: kept as HomeDirectory.
    TIoDataTypes(const String& AFilename, const String& AAltDefFileName, const String& ADirectory);
    ~TIoDataTypes() override;
    TIoDataTypes(const TIoDataTypes&) = delete;
    TIoDataTypes& operator=(const TIoDataTypes&) = delete;

    // --- Definition ---------------------------------------------------------------------------

    // Loads the definition for a file name; true when no definition error occurred.
    bool LoadIoDataDefinition(const String& FileName);
    // The error of the last LoadIoDataDefinition, kept after it was reported.
    TIoDataError DefinitionError() const { return FDefinitionError; }
    // Program folder + the extension without dot + ".DEF".
    String GetDefFileName(const String& FileName) const;
    void InitIoMainState();
    void InitIoSkipState();
    void ReadAndSetSharedData();
    void ReadAndSetSaveAsData();
    // Loads the definition's map file (its name with ".MAP"); false, with the error reported,
    // when an existing map file cannot be read.
    bool LoadFileMapping(const String& FileName);
    void SetFieldMapPointers(TIoDataMaps* AIoDataMaps);
    // The record type of a kind.
    TIODataType* GetIoDataType(TIo_DataType Aio_DataType) const;
    // The first kind whose keyword begins the text (without regard to case); io_None when none.
    TIo_DataType FindIoCommand(const String& AIoDataTypeCommand) const;
    static Byte GetFileFormat(const String& FileName);
    // One of the program's own formats (project, standard, symbol, .TYP).
    bool KorvaneFormat() const { return FFileFormat <= ff_Typ; }
    // Appends ".SYM" (symbol mode) or ".PRO" to a name without extension and sets FileFormat.
    void CheckFileExtention(String& FileName, bool InSymbolMode, bool ProjectFile);
    bool FilenameExists(String& FileName, bool WithErrorMessage);
    // A name without folder put into the library folder of its format.
    String GetSystemFileName(const String& FileName) const;

    void ReInitAllDecodedValues(int RestoreCommand);
    void InitAllDataFields(int RestoreCommand);
    void SwopAllSaveAsIoDecodeData();
    void ModifyAllCommandCodes(QChar Variant, int ModifyNo);
    void InitObjectData();
    void InitLoadVariables();

    // --- Reading ------------------------------------------------------------------------------

    // The first record type, in kind order, with codes whose upper-cased start code begins with
    // AStartCode (an upper-cased text); null for none or an empty text.
    TIODataType* FindStartCode(const String& AStartCode) const;
    void IncrementMainState(TIODataType* AIoDataType);
    void DecrementMainState();
    void ChangeIoMainState();
    // Every record the writer puts inside another comes here first: inline, so that the one
    // change that a main state can bring is all it costs.
    void SetIoMainState(TIODataType* AIoDataType)
    {
        const TIo_DataType kind = AIoDataType->io_DataType();
        if (kind != FIoMainState && IoMainStates.Contains(kind)) {
            FIoMainState = kind;
            // Process-wide: the writers of pages saved side by side only read it.
            if (const bool libType = kind == io_LibTypeData; IoReadingLibType != libType)
                IoReadingLibType = libType;
        }
        MainStateChanged();
    }
    TIODataType* ActualIoDataType() const
    {
        return FIoReadingStates.empty() ? nullptr : FIoReadingStates.back().Record;
    }
    TIo_DataType GetPreviousIoMainState() const;
    bool Finished() const { return FIoReadingStates.empty(); }
    bool NewEndCodeFound(const TIODataType* AIoDataType) const;
    bool EndCodeFound(const TIODataType* AIoDataType) const;
    TIoDataField* FindFieldCode(const TIoDataFields* AIODataFields) const;
    void DecodeSaveFormatData(TIODataType* AIoDataType);

    // The current line: sets FileBuffer, LineLength and LineNo (counted up) and adds the line to
    // BytesRead.
    void SetCurrentLine(const String& ALine);
    // The same from a view; the line buffer's memory is reused (no allocation per line). With
    // APrepared (from a read-ahead of MakeLinePreparer's preparer, valid until ReadRecordLine),
    // the record and values found for the line ahead are taken instead of being found again; a
    // line in APrepared's block is not copied: FileBuffer shows it there, and the engine holds
    // the block (FileBuffer is then a text without memory of its own: a deep copy outlives it).
    void SetCurrentLine(QStringView ALine, const TPreparedLine* APrepared = nullptr);
    // What a read-ahead thread finds for each line of the current definition: the record that
    // FindLineRecord would answer and, in a single-line format, the values the reading loop
    // cuts. It holds copies only, so the thread reads nothing of the engine.
    std::unique_ptr<TLinePreparer> MakeLinePreparer() const;
    // The lines the preparer made last prepared still hold: no record's codes changed since.
    bool PreparedLinesHold() const { return FPreparedCodes == FCodeChanges; }
    // Lines prepared for another engine hold for this one: one on the same definition whose
    // codes this one's mirror (and whose own prepared lines hold).
    void AcceptPreparedLines() { FPreparedCodes = FCodeChanges; }
    // The record type that the current line opens: the first in definition order whose start
    // code begins the line (without regard to case), when the line is exactly the start code or
    // continues with the record's field separator; null when none does.
    TIODataType* FindLineRecord() const;
    // One step of the reading loop for the current line (SetCurrentLine): opens the record the
    // line starts (decoding its values in a single-line format), takes the line as the value of
    // the announced field in a multi-line format, and returns the record that the line ends
    // (its values stay in its fields); null when the line ends none. The caller stores the
    // values of a record returned and then calls CloseRecord.
    TIODataType* ReadRecordLine();
    // Closes the record ReadRecordLine returned and resets the field values between records.
    void CloseRecord();

    String GetString(const TIoDataFields* AIODataFields, TDataFieldDefs Adf_FieldType) const;
    QChar GetChar(const TIoDataFields* AIODataFields, TDataFieldDefs Adf_FieldType) const;
    double GetRealData(const TIoDataFields* AIODataFields, TDataFieldDefs Adf_FieldType) const;
    Integer BrGetRealData(const TIoDataFields* AIODataFields, TDataFieldDefs Adf_FieldType) const;
    Integer GetIntegerData(const TIoDataFields* AIODataFields, TDataFieldDefs Adf_FieldType)
    {
        // Inline for a number read with the line ahead of its turn (most of a project's), the
        // rest apart.
        const TIoDataField* field =
            AIODataFields ? AIODataFields->FindFieldType(Adf_FieldType) : nullptr;
        if (qint32 known = 0; field && field->LineWhole(known) && !AIODataFields->MappingOn() &&
                              field->ScaleValue() == 1)
            return known;
        return ReadIntegerData(AIODataFields, field, Adf_FieldType);
    }
    Integer GetListIntegerData(const TIoDataFields* AIODataFields, TDataFieldDefs Adf_FieldType,
                               int ListNo);
    // Inline: three a point, and most points' records are read one a line.
    Integer GetXYZPosition(const TIoDataFields* AIODataFields, Integer AOffset,
                           TDataFieldDefs Adf_FieldType)
    {
        return OffsetPosition(GetIntegerData(AIODataFields, Adf_FieldType), AOffset);
    }
    TLongPoint GetLongPoint(const TIoDataFields* AIODataFields, TDataFieldDefs df_X,
                            TDataFieldDefs df_Y);
    T3DLongPoint Get3DLongPoint(const TIoDataFields* AIODataFields, TDataFieldDefs df_X,
                                TDataFieldDefs df_Y, TDataFieldDefs df_Z);
    void MakeAPoint(const TIoDataFields* AIODataFields, bool FirstPoint);
    Integer GetXYZListPosition(const TIoDataFields* AIODataFields, Integer AOffset,
                               TDataFieldDefs Adf_FieldType, int ListNo);
    T3DLongPoint Get3DListLongPoint(const TIoDataFields* AIODataFields, int ListNo);
    void MakeNextListPoint(const TIoDataFields* AIODataFields, int ListNo);
    // A packed file date; 0 for an empty, "0" or unreadable text.
    Integer GetSaveTime(const TIoDataFields* AIODataFields, TDataFieldDefs AFieldDef) const;
    // 0 to 5 from the hour of the save time; 0 when there is none.
    int GetHourCodeOfTime(const TIoDataFields* AIODataFields) const;
    Integer GetLayer(const TIoDataFields* AIODataFields);
    Integer GetLayerNoMapping(const TIoDataFields* AIODataFields);
    Integer GetPenColorIndex(const TIoDataFields* AIODataFields);
    TLineStyle GetLineStyle(const TIoDataFields* AIODataFields) const;
    bool ValidInteger(const TIoDataFields* AIODataFields, Integer& AInteger,
                      TDataFieldDefs ADataFieldDefs) const;
    static bool IoDataTypeIsTTextType(TIo_DataType AIoDataType);
    static TMainTextType GetTTextType(TIo_DataType Aio_DataType);
    static TMainTextType GetLineTTextType(TIo_DataType Aio_DataType);
    static TIo_DataType Getio_DataType(TMainTextType AMainTextType);

    void MakeXYZCopys();
    // Back to the defined axis order; the copies are dropped.
    void ReturnXYZCopys();
    void SetXYZCodes(int XYZCode, bool SetCodes);

    // Shows the error's text and clears the error.
    void ReportError(TErrorMessage AErrorMessage);
    // The text of an error; one about a record names the file, line, start code and value.
    String ErrorText(TErrorMessage AErrorMessage);
    void ReportIoDataError(TIoDataError AIoDataError, const String& FileName,
                           const String& ErrorMsg);
    void AddWarning(TErrorWarnings WarningMsg, const String& MessageStr);

    // --- Writing ------------------------------------------------------------------------------

    void SetString(TIoDataFields* AIODataFields, const String& ADataValue,
                   TDataFieldDefs Adf_FieldType);
    void SetIntegerType(TIoDataFields* AIODataFields, double ADataValue,
                        TDataFieldDefs ADataFieldDefs);
    // The same for whole numbers of up to 32 bits: their digits straight into a field that
    // neither scales nor maps (most of a project's fields), without a way through floating point.
    template <typename TWhole, std::enable_if_t<(std::is_integral_v<TWhole> ||
                                                 std::is_enum_v<TWhole>)&&sizeof(TWhole) <= 4,
                                                int> = 0>
    void SetIntegerType(TIoDataFields* AIODataFields, TWhole ADataValue,
                        TDataFieldDefs ADataFieldDefs)
    {
        SetWholeIntegerType(AIODataFields, qint64(ADataValue), ADataFieldDefs);
    }
    void SetWholeIntegerType(TIoDataFields* AIODataFields, qint64 ADataValue,
                             TDataFieldDefs ADataFieldDefs)
    {
        // Most fields of a project neither scale nor map: their digits at once, inline.
        TIoDataField* field =
            AIODataFields ? AIODataFields->FindFieldType(ADataFieldDefs) : nullptr;
        if (field && field->TakesDigits())
            field->SetWholeNumber(ADataValue);
        else
            SetScaledIntegerType(AIODataFields, ADataValue, ADataFieldDefs);
    }
    void SetScaledIntegerType(TIoDataFields* AIODataFields, qint64 ADataValue,
                              TDataFieldDefs ADataFieldDefs);
    void ConvertIntData(TIoDataFields* AIODataFields, double ADataValue, Integer AOffset,
                        TDataFieldDefs Adf_FieldType);
    void SetModIntegerType(TIoDataFields* AIODataFields, Integer ADataValue,
                           TDataFieldDefs ADataFieldDefs);
    void SetXYZPosition(TIoDataFields* AIODataFields, Integer AValue, Integer AOffset,
                        TDataFieldDefs Adf_FieldType);
    void SetAPoint(TIoDataFields* AIODataFields, const T3DLongPoint& ADataValue, bool FirstPoint);
    void SetOrigo(TIoDataFields* AIODataFields, const T3DLongPoint& ADataValue);
    void SetIsoOrigo(TIoDataFields* AIODataFields, const TLongPoint& ADataValue);
    void SetSaveTime(TIoDataFields* AIODataFields, Integer ADataValue, TDataFieldDefs AFieldDef);

    void SetSaveSeperators(const String& AFieldSep, const String& ACodeSep);
    void SaveStartCode(const TIODataType* AIoDataType);
    void SaveIoDataFields(TIODataType* AIoDataType);
    String SaveIoDataField(const TIoDataField* AIoDataField, bool& FirstField) const;
    String EncodeDataField(const TIoDataField* AIoDataField, bool FirstField) const;
    void SaveEndCode(const TIODataType* AIoDataType);
    // While records are buffered: what SaveStartCode and SaveIoDataFields write, and with
    // AWithEnd what SaveEndCode writes too (for a record with nothing written inside it), in one
    // step; false, with nothing written, when they are not.
    bool BufferRecord(TIODataType* ARecord, bool AWithEnd);
    // The line SaveStartCode and SaveIoDataFields write for a single-line record, as text.
    String EncodeRecordLine(TIODataType* AIoDataType);
    void IoWrite(const String& OutStr, bool WithCrLf);
    void SendNewLine() { IoWrite(String(), true); }
    // While on, the records written are collected and handed to the container in blocks (one
    // encoding and one copy a block instead of three a record), written on a thread of their own
    // while the next block is encoded; whoever uses the container directly calls IoFlush first,
    // which waits for them. A write that fails shows in IoErrorNo at the next block or at
    // IoFlush. Switching off flushes.
    void SetWriteBuffered(bool AOn);
    void IoFlush();
    // While on, what is written stays in this engine's buffer, with no container (a page
    // formatted on a worker thread); TakeCapturedText hands it out in AOut and goes on in the
    // memory AOut had.
    void SetWriteCapture(bool AOn) { FWriteCapture = AOn; }
    void TakeCapturedText(String& AOut);
    // Text another engine formatted, in the container's encoding (TkvnCustomFile::
    // EncodingOfWrites), written after what this one wrote so far; ABytes comes back empty with
    // memory to encode into again.
    void WriteEncodedText(QByteArray& ABytes);

    // --- Properties ---------------------------------------------------------------------------

    TStringList* IoDecodeDataCodes() { return &FIoDecodeDataCodes; }
    TStringList* IoFieldDataCodes() { return &FIoFieldDataCodes; }
    TIo_DataTypeSet IoSkipStates;
    TIo_DataTypeSet IoMainStates;
    double ProjectScale = 1;
    QChar FalseTrueSeperator = u',';
    bool WrapAllText = false;
    bool NoTextWrap = false;
    bool MultiLineFormat = false;
    TIo_DataType LowIo_DataType = io_None;
    TIo_DataType HighIo_DataType = io_XYZ;
    TIoDataMaps* IoDataMaps() { return &FIoDataMaps; }
    // How many records are open.
    int IoReadingDepth() const { return int(FIoReadingStates.size()); }
    String AltFilePath;
    Integer NoOfChars = 0;
    String LastErrorMessage;
    // The lines of the warning list, each once, in the order given.
    const TStringList* WarningLines() const { return &FWarningLines; }
    // Whether a warning added goes to the warning callback at once (a reader on a worker thread
    // only collects them).
    void SetWarningsShown(bool Value) { FWarningsShown = Value; }
    String Remark = QStringLiteral("|");
    String SaveFieldSep;
    String SaveCodeSep;
    bool OemMapping = false;
    bool KvnDOSWINTextMap = false;
    String LoadedDrawingVersion;
    String AltDefFileName;
    T3DLongPoint PointOffset;
    String HomeDirectory;

    bool AbortLoading() const { return FAbortLoading; }
    void SetAbortLoading(bool Value) { FAbortLoading = Value; }
    // The load was aborted by an error shown as it was met (nothing more is to be said of it).
    bool AbortReported() const { return FAbortReported; }
    // On (the program's own files, which hold nothing else): a number field whose value is
    // text, not a number, ends the load as a syntax error of its record; off: it reads as 0.
    bool RecordsMustParse() const { return FRecordsMustParse; }
    void SetRecordsMustParse(bool Value) { FRecordsMustParse = Value; }
    // On while the lines of a whole file are read (records that hold lines of their own take
    // them from it) and records must parse: a line that neither opens nor ends a record is a
    // syntax error of the record it stands in; off: it is passed over.
    bool WholeFileLines() const { return FWholeFileLines; }
    void SetWholeFileLines(bool Value) { FWholeFileLines = Value; }
    bool AbsolutCoors() const { return FAbsolutCoors; }
    void SetAbsolutCoors(bool Value) { FAbsolutCoors = Value; }
    const String& AName() const { return FAName; }
    void SetAName(const String& Value) { FAName = Value; }
    // The point MakeAPoint and MakeNextListPoint fill; not owned.
    TJoinPoint* APoint() const { return FAPoint; }
    void SetAPoint(TJoinPoint* Value) { FAPoint = Value; }
    Integer BytesRead() const { return FBytesRead; }
    void SetBytesRead(Integer Value) { FBytesRead = Value; }
    Byte DefaultFormat() const { return FDefaultFormat; }
    const String& DefFileName() const { return FDefFileName; }
    // The definition's lines as they were read; none before.
    const TStringList* DefinitionLines() const { return FDefinitionLines.get(); }
    void SetDefFileName(const String& Value) { FDefFileName = Value; }
    Integer DispNo() const { return FDispNo; }
    void SetDispNo(Integer Value) { FDispNo = Value; }
    Integer DispRange() const { return FDispRange; }
    void SetDispRange(Integer Value) { FDispRange = Value; }
    TStringList* DocLayNames() const { return FDocLayNames; }
    void SetDocLayNames(TStringList* Value) { FDocLayNames = Value; }
    TErrorMessage ErrorMessage() const { return FErrorMessage; }
    void SetErrorMessage(TErrorMessage Value) { FErrorMessage = Value; }
    TErrorWarnings ErrorWarnings() const { return FErrorWarnings; }
    Byte FileFormat() const { return FFileFormat; }
    void SetFileFormat(Byte Value) { FFileFormat = Value; }
    Integer FileTime() const { return FFileTime; }
    void SetFileTime(Integer Value) { FFileTime = Value; }
    TIoDataError IoDataError() const { return FIoDataError; }
    void SetIoDataError(TIoDataError Value) { FIoDataError = Value; }
    Word IoErrorNo() const { return FIoErrorNo; }
    void SetIoErrorNo(Word Value) { FIoErrorNo = Value; }
    TIo_DataType IoMainState() const { return FIoMainState; }
    void SetIoMainStateKind(TIo_DataType Value) { FIoMainState = Value; }
    TIODataType* IoReadingState() const { return FIoReadingState; }
    const T3DLongPoint& IplSymbolOffset() const { return FIplSymbolOffset; }
    void SetIplSymbolOffset(const T3DLongPoint& Value) { FIplSymbolOffset = Value; }
    bool LayerNamesFound() const { return FLayerNamesFound; }
    void SetLayerNamesFound(bool Value) { FLayerNamesFound = Value; }
    TStringList* LayNames() const { return FLayNames; }
    void SetLayNames(TStringList* Value) { FLayNames = Value; }
    Cardinal LineLength() const { return FLineLength; }
    void SetLineLength(Cardinal Value) { FLineLength = Value; }
    Integer LineNo() const { return FLineNo; }
    void SetLineNo(Integer Value) { FLineNo = Value; }
    const String& LoadFileName() const { return FLoadFileName; }
    void SetLoadFileName(const String& Value) { FLoadFileName = Value; }
    bool LoadFormatFound() const { return FLoadFormatFound; }
    bool LowYToSnap() const { return FLowYToSnap; }
    bool NoSpaceInLayName() const { return FNoSpaceInLayName; }
    // The open file of a running read or write; not owned.
    TKvnFile* kvnFile() const { return FkvnFile; }
    // Another container (or none): blocks still being written to the last one are written first.
    void SetkvnFile(TKvnFile* Value);
    bool ReadAsTextFile() const { return FReadAsTextFile; }
    const String& SaveFileName() const { return FSaveFileName; }
    void SetSaveFileName(const String& Value) { FSaveFileName = Value; }
    bool SaveFormatFound() const { return FSaveFormatFound; }
    const String& SaveVersion() const { return FSaveVersion; }
    void SetSaveVersion(const String& Value) { FSaveVersion = Value; }
    bool ShowErrorMessage() const { return FShowErrorMessage; }
    void SetShowErrorMessage(bool Value) { FShowErrorMessage = Value; }
    TStringList* SingleCommands() { return &FSingleCommands; }
    bool SkipData() const { return FSkipData; }
    void SetSkipData(bool Value) { FSkipData = Value; }
    bool SymbolMode() const { return FSymbolMode; }
    void SetSymbolMode(bool Value) { FSymbolMode = Value; }
    double SymbolScale() const { return FSymbolScale; }
    bool SymbTextRelLeft() const { return FSymbTextRelLeft; }
    bool SymbTextRelRight() const { return FSymbTextRelRight; }
    // The current line upper-cased.
    const String& UpCaseFileBuffer() const;
    bool WithBackUp() const { return FWithBackUp; }
    void SetWithBackUp(bool Value) { FWithBackUp = Value; }
    const String& FileBuffer() const { return FFileBuffer; }
    void SetFileBuffer(const String& Value);
    // Makes the values still in the line independent of it, before the line changes.
    void KeepLineValues();
    // The file being read is older than drawing version "V16.5": colours are indexes into the
    // old 16-colour palette.
    bool OldColorPalette() const { return FOldColorPalette; }
    void SetOldColorPalette(bool Value) { FOldColorPalette = Value; }

protected:
    // Called whenever the main state may have changed (the reader follows it with its
    // coordinate mode).
    virtual void MainStateChanged() {}
    void ReadSingleCommands();
    void ReadLoadFormat(const TStrings* ALines);
    void ReadSaveFormat(const TStrings* ALines);
    // The raw lines of a section of the definition file.
    void ReadDefinitionSection(const String& ASection, TStrings* AList) const;
    // The kinds a section names, one per line, added to AStates.
    void ReadStateSection(const String& ASection, TIo_DataTypeSet& AStates) const;
    // The record kind whose keyword occurs first (in kind order) anywhere in the line.
    TIo_DataType KeywordInLine(const String& ALine) const;
    // A definition file name from outside, inside the program folder.
    String DefinitionCandidate(const String& AName) const;
    Integer ScaledInteger(QStringView AValue, double AScale, bool ACheckOverflow);
    // GetIntegerData of a value not read ahead (AField: the kind's field or null).
    Integer ReadIntegerData(const TIoDataFields* AIODataFields, const TIoDataField* AField,
                            TDataFieldDefs Adf_FieldType);
    // AValue less AOffset with absolute coordinates (AValue without); outside the 32-bit range
    // CoorOverflow, reported, loading aborted and 0.
    Integer OffsetPosition(Integer AValue, Integer AOffset)
    {
        if (!FAbsolutCoors)
            return AValue;
        const Int64 position = Int64(AValue) - AOffset;
        if (position > std::numeric_limits<Integer>::max() ||
            position < std::numeric_limits<Integer>::min())
            return PositionOverflow(AValue);
        return Integer(position);
    }
    Integer PositionOverflow(Integer AValue);
    // 0 for a blank value; a value that is no number is a syntax error of its record when
    // records must parse (reported, loading aborted).
    Integer NotANumber(QStringView AValue);
    // The current line, which opens and ends no record, as a syntax error of the record it
    // stands in (reported, loading aborted).
    void NotARecord();
    // AError (about AValue) shown at once, naming the record that stands open, and the load
    // aborted.
    void AbortReporting(TErrorMessage AError, const String& AValue);
    // GetIntegerData of a value that is no short plain whole number.
    Integer ScaledIntegerData(const TIoDataFields* AIODataFields, const TIoDataField* AField,
                              TDataFieldDefs Adf_FieldType);
    Integer LayerFromText(const TIoDataFields* AIODataFields, bool AMappingOn);
    // What SaveStartCode and SaveIoDataFields write (the latter resets the fields).
    String StartCodeText(const TIODataType* AIoDataType) const;
    String FieldsText(TIODataType* AIoDataType);
    // The fields (and fields end) of the record appended to AOut; the values are reset.
    void AppendFields(String& AOut, TIODataType* AIoDataType);
    // The record's start code (AStart), fields and fields end (when it has fields) and end code
    // (AEnd) appended to AOut; the values are reset. With ARoom, the last *ARoom characters of
    // AOut are room made before, not text, and the room left behind the record is *ARoom after.
    void AppendRecordText(String& AOut, TIODataType* ARecord, bool AStart, bool AEnd,
                          qsizetype* ARoom = nullptr);
    void AppendDataField(String& AOut, const TIoDataField* AIoDataField, bool FirstField) const;
    void AppendStartCode(String& AOut, const TIODataType* AIoDataType) const;
    // The buffer records are appended to, when buffered writing may take them now.
    String* WriteBuffer()
    {
        if (!TakesRecords())
            return nullptr;
        SettleWriteBuffer();
        return &FWriteBuffer;
    }
    bool TakesRecords() const
    {
        return FWriteBuffered && (FkvnFile || FWriteCapture) && FIoErrorNo == 0;
    }
    // The room made behind the buffered records goes before anything else reaches the buffer.
    void SettleWriteBuffer()
    {
        if (FWriteRoom > 0) {
            FWriteBuffer.resize(FWriteBuffer.size() - FWriteRoom);
            FWriteRoom = 0;
        }
    }
    // The full buffer goes to the block writer (made on first use).
    void HandWriteBuffer();
    void StartBlockWriter();
    // Waits for the blocks handed; their failure becomes IoErrorNo.
    void DrainBlockWriter();
    void ShowMessage(const String& AText);

    TStringList FIoDecodeDataCodes;
    TStringList FIoFieldDataCodes;
    TIoDataMaps FIoDataMaps;
    // The open records, innermost last, each with the innermost main state at or below it (null:
    // none), so that a change of the stack finds the main state without walking it.
    struct TOpenRecord {
        TIODataType* Record;
        TIODataType* MainRecord;
    };
    std::vector<TOpenRecord> FIoReadingStates;
    TStringList FWarningLines;
    bool FWarningsShown = true;
    // Record types in the order the definition names them.
    std::vector<TIODataType*> FDefinitionOrder;
    // The definition file's lines, for the sections read after construction.
    std::unique_ptr<TStringList> FDefinitionLines;
    TIoDataError FDefinitionError = NoIoDataError;
    // The records that lines open, by their start codes (FindLineRecord).
    mutable TStartCodeIndex FStartCodeIndex;
    mutable bool FStartCodesValid = false;
    // Counts the changes of the records' codes; a prepared line of another count is not taken.
    int FCodeChanges = 0;
    mutable int FPreparedCodes = -1;
    const TPreparedLine* FPrepared = nullptr;
    mutable TLoadTextPool FTextPool;

    bool FAbortLoading = false;
    bool FAbortReported = false;
    bool FAbsolutCoors = false;
    String FAName;
    TJoinPoint* FAPoint = nullptr;
    Integer FBytesRead = 0;
    Byte FDefaultFormat = ff_Other;
    String FDefFileName;
    Integer FDispNo = 0;
    Integer FDispRange = 0;
    TStringList* FDocLayNames = nullptr;
    TErrorMessage FErrorMessage = NoError;
    TErrorWarnings FErrorWarnings = NoWarnings;
    Byte FFileFormat = ff_Other;
    Integer FFileTime = 0;
    TIoDataError FIoDataError = NoIoDataError;
    Word FIoErrorNo = 0;
    TIo_DataType FIoMainState = io_None;
    TIODataType* FIoReadingState = nullptr;
    T3DLongPoint FIplSymbolOffset;
    bool FLayerNamesFound = false;
    TStringList* FLayNames = nullptr;
    Cardinal FLineLength = 0;
    Integer FLineNo = 0;
    String FLoadFileName;
    bool FLoadFormatFound = false;
    bool FLowYToSnap = false;
    bool FNoSpaceInLayName = false;
    TKvnFile* FkvnFile = nullptr;
    bool FReadAsTextFile = false;
    String FSaveFileName;
    bool FWriteBuffered = false;
    bool FWriteCapture = false;
    std::unique_ptr<TBlockWriter> FBlockWriter;
    // The value a reading error is about, for its message.
    String FErrorValue;
    bool FRecordsMustParse = false;
    bool FWholeFileLines = false;
    String FWriteBuffer;
    // Characters at the end of FWriteBuffer that are room for the next record, no text yet.
    qsizetype FWriteRoom = 0;
    bool FSaveFormatFound = false;
    String FSaveVersion = QStringLiteral("V17.0");
    bool FShowErrorMessage = true;
    TStringList FSingleCommands;
    bool FSkipData = false;
    bool FSymbolMode = false;
    double FSymbolScale = 1;
    bool FSymbTextRelLeft = false;
    bool FSymbTextRelRight = false;
    mutable String FUpCaseFileBuffer;
    mutable bool FUpCaseValid = true;
    bool FWithBackUp = false;
    String FFileBuffer;
    // The decoded block FFileBuffer shows the line of without a copy (SetCurrentLine), held so
    // that values kept in the line stay valid when the block is decoded anew.
    String FLineBlock;
    // The fields whose values may still be views into FFileBuffer (ReadRecordLine); kept
    // (KeepLineValues) before FFileBuffer changes.
    const TIoDataFields* FLineFields = nullptr;
    bool FOldColorPalette = false;
};
