// Loading and saving whole files: the public load and save, reading and writing a file, the
// recovery copy, the object counts before a load.

#include "cadfile/CadFileServices.h"
#include "cadfile/FontConvert.h"
#include "cadfile/IoCadFile.h"
#include "cadfile/PageLoadJob.h"
#include "cadfile/SymbolPages.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/DefFileChooser.h"
#include "files/FileUtils.h"
#include "files/IoDataFields.h"
#include "files/IoUserInterface.h"
#include "files/KvnFiles.h"
#include "files/ProjectData.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/SymbolLibraryFile.h"
#include "foundation/TextUtils.h"
#include "model/ApplicationData.h"
#include "model/Arcs.h"
#include "model/Lines.h"
#include "model/RegisteredService.h"
#include "model/Texts.h"
#include "model/WireNoData.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/SymbolList.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>

#include <cmath>

namespace {

// Returns a clock that already runs, so that the run guards of LoadDataFile and SaveDataFile can
// start theirs in a member initialiser.
QElapsedTimer StartedClock()
{
    QElapsedTimer Clock;
    Clock.start();
    return Clock;
}

// The one process-wide value, shared by all TIoCadFile objects. The reference lets the guard in
// LoadDataFile write it and LastLoadTime read it; it is 0 until a load has ended.
qint64& LastLoadMs()
{
    static qint64 Ms = 0;
    return Ms;
}

qint64& LastSaveMs()
{
    static qint64 Ms = 0;
    return Ms;
}

// Built on first use, so services can be registered during static initialisation of other units
// without depending on its order. The table starts with no service set, and users test an entry
// before calling it.
TCadFileServices& Services()
{
    static TCadFileServices services;
    return services;
}

TSaveClock& Clock()
{
    static TSaveClock clock;
    return clock;
}

TSaveFaultHook& FaultHook()
{
    static TSaveFaultHook hook;
    return hook;
}

// True when a hook is set and it asks for this step to fail. Callers test it before the real step,
// so a step made to fail is not carried out at all.
bool Fails(TSaveStep AStep)
{
    return FaultHook() && FaultHook()(AStep);
}

// Number of the message LoadDataFile shows for a file without a header; the text takes the file
// name first and the expected header code second.
constexpr Word txNoHeader = 65472;

// A project, standard or symbol file whose first bytes begin no header of either kind.
bool FirstLineIsNoHeader(const String& AFileName)
{
    // Formats above ff_Symbol have no such header to miss, so they are never turned down here.
    if (TIoDataTypes::GetFileFormat(AFileName) > ff_Symbol)
        return false;
    const std::optional<TProFileType> kind = FirstLineKind(AFileName);
    // No answer at all is not the same as ft_Unknown: if the kind could not be determined, the
    // normal load goes on and reports what it finds.
    return kind && *kind == ft_Unknown;
}

// The whole number in front of the first "." of a version ("V17.9" gives 17); -1 without one.
int VersionIntegerPart(const String& AVersion)
{
    int value = -1;
    for (QChar c : AVersion) {
        if (c == u'.')
            break;
        if (c.isDigit())
            value = (value < 0 ? 0 : value * 10) + c.digitValue();
        // Ends the loop before the int can overflow: a value of at most 1000000 grows to at most
        // 10000009 in one round, and then the loop stops.
        if (value > 1000000)
            break;
    }
    return value;
}

// The modification time in the packed file date form, without milliseconds, or -1 for a file that
// does not exist. Library types are matched against this number, so it must be derived the same
// way everywhere.
Integer FileAge(const String& AFileName)
{
    const QFileInfo info(AFileName);
    if (!info.exists())
        return -1;
    const QDateTime modified = info.lastModified();
    return DateTimeToFileDate(
        EncodeDate(Word(modified.date().year()), Word(modified.date().month()),
                   Word(modified.date().day())) +
        EncodeTime(Word(modified.time().hour()), Word(modified.time().minute()),
                   Word(modified.time().second()), 0));
}

// Seconds since 1970 of a local moment.
qint64 UnixTimeOf(TDateTime AMoment)
{
    // The whole part counts days from 30 December 1899 and the fraction is the time of day.
    // 25569.5 gives day 25569, which is 1 January 1970, and 0.5 * 86400000 = 43200000 ms, which is
    // 12:00 local time.
    const double day = std::floor(AMoment);
    const QDate date = QDate(1899, 12, 30).addDays(qint64(day));
    const QTime time = QTime(0, 0).addMSecs(int(std::lround((AMoment - day) * 86400000.0)));
    return QDateTime(date, time).toSecsSinceEpoch();
}

template <class TList> int CountOf(const TList* AList)
{
    return AList ? AList->Count() : 0;
}

// Removes and frees the entries from the end of a list down to ACount.
template <class TList> void CutBackTo(TList* AList, int ACount)
{
    // A page may lack a list altogether; then there is nothing to cut.
    if (!AList)
        return;
    // The object lists free their entries only when they go themselves.
    for (int i = AList->Count() - 1; i >= ACount && i >= 0; --i) {
        // The pointer has to be fetched before Delete takes the entry out of the list, since
        // afterwards nothing else here leads to the object.
        TObject* item = AList->GetItemAsPointer(i);
        AList->Delete(i);
        delete item;
    }
}

} // namespace

namespace {

// The export when it is registered; else EInvalidOpException saying, in words, which export is
// missing and that the file was not written.
template <class F> const F& ExportService(const F& AExport, const char* AWhat, const String& AFile)
{
    // Throws rather than returning an empty function, so the caller can invoke the result
    // directly. SaveDataFile catches the exception and shows its text.
    if (!AExport)
        throw EInvalidOpException(
            QStringLiteral("The %1 is not available in this version: \"%2\" was not written.")
                .arg(QLatin1String(AWhat), AFile));
    return AExport;
}

} // namespace

// Replaces the whole table at once: a service left unset in AServices is gone afterwards, even if
// it was registered before.
void SetCadFileServices(const TCadFileServices& AServices)
{
    Services() = AServices;
}

const TCadFileServices& CadFileServices()
{
    return Services();
}

namespace {

bool& Unattended()
{
    static bool Value = false;
    return Value;
}

} // namespace

// A process-wide switch. While it is on, LoadADataFile passes the silent flag to the DWG/DXF
// import even if SilentMode is off.
void SetUnattendedImports(bool AValue)
{
    Unattended() = AValue;
}

bool UnattendedImports()
{
    return Unattended();
}

// Gives 1 for PDF, 2 for the DWG/DXF family and 0 for anything else; SaveDataFile switches on
// these numbers. Case does not matter: "plan.dwg" gives 2.
int ExportKindOfName(const String& AFileName)
{
    const String extension = GetFileNamePart(1, AFileName).toUpper();
    if (extension == QLatin1String(".PDF"))
        return 1;
    if (extension == QLatin1String(".DXF") || extension == QLatin1String(".DWG") ||
        extension == QLatin1String(".DWT"))
        return 2;
    return 0;
}

void SetSaveClock(TSaveClock AClock)
{
    Clock() = std::move(AClock);
}

// The time of a save comes from here, so a clock set with SetSaveClock decides the file date and
// the zip entry time; without one the system time counts.
TDateTime SaveClockNow()
{
    return Clock() ? Clock()() : Now();
}

void SetSaveFaultHook(TSaveFaultHook AHook)
{
    FaultHook() = std::move(AHook);
}

// --- Gauge ------------------------------------------------------------------------------------

void TIoCadFile::StartGauge(int AValue, bool AWindowGauge, bool AZipped)
{
    // The gauge is optional: without a registered service the three gauge methods do nothing, and
    // loading and saving go on unchanged.
    if (Services().StartGauge)
        Services().StartGauge(AValue, AWindowGauge, AZipped);
}

void TIoCadFile::UpdateGauge(int AValue, bool AWindowGauge)
{
    if (Services().UpdateGauge)
        Services().UpdateGauge(AValue, AWindowGauge);
}

void TIoCadFile::EndGauge(bool AWindowGauge, bool AZipped)
{
    if (Services().EndGauge)
        Services().EndGauge(AWindowGauge, AZipped);
}

// --- Object counts ----------------------------------------------------------------------------

TIoCadFile::TObjectCounts TIoCadFile::CountObjects(const TDrawing* ADrawing, const TDocPage* APage)
{
    // Missing drawings, pages and lists count as 0, so the result can be compared without further
    // tests. Library types come from the drawing, the other counts from the page.
    TObjectCounts counts;
    counts.LibTypes = ADrawing ? CountOf(ADrawing->LibTypes()) : 0;
    if (!APage)
        return counts;
    counts.Symbols = CountOf(APage->Symbols());
    counts.Texts = CountOf(APage->Texts());
    counts.DataFields = CountOf(APage->DataFields());
    counts.Lines = CountOf(APage->Lines());
    counts.Arcs = CountOf(APage->Arcs());
    counts.Connections = CountOf(APage->Connections());
    return counts;
}

// Has to run after FDrawing and FCurPage are set and before the first record is stored.
// CleanCurPage and PageObjectsLoaded both measure against this snapshot.
void TIoCadFile::NoteCountsBeforeLoad()
{
    FCountsBeforeLoad = CountObjects(FDrawing, FCurPage);
}

bool TIoCadFile::PageObjectsLoaded(const TDocPage* APage) const
{
    // No drawing is passed because library types are not compared: a load that added only those
    // does not count as having put objects on the page.
    const TObjectCounts now = CountObjects(nullptr, APage);
    const TObjectCounts& before = FCountsBeforeLoad;
    return now.Symbols != before.Symbols || now.Texts != before.Texts ||
           now.Lines != before.Lines || now.Arcs != before.Arcs ||
           now.DataFields != before.DataFields || now.Connections != before.Connections;
}

// Takes back what a load put on the page, going by the counts noted before it. This relies on new
// objects being appended, so that everything from the old count upwards is new.
void TIoCadFile::CleanCurPage(TDocPage* APage)
{
    if (!APage)
        return;
    const TObjectCounts& before = FCountsBeforeLoad;
    const TLines* lines = APage->Lines();
    // The new lines and connections leave their joins while they all still exist. Done after the
    // cutting below, it would have to reach objects that are already freed.
    for (int i = before.Lines; lines && i < lines->Count(); ++i)
        LeaveJoins(lines->Line(i));
    const TConnections* pins = APage->Connections();
    for (int i = before.Connections; pins && i < pins->Count(); ++i)
        LeaveJoin(pins->GetItem(i));
    CutBackTo(APage->Texts(), before.Texts);
    CutBackTo(APage->DataFields(), before.DataFields);
    CutBackTo(APage->Lines(), before.Lines);
    CutBackTo(APage->Arcs(), before.Arcs);
    CutBackTo(APage->Connections(), before.Connections);
}

// --- Reading a file ---------------------------------------------------------------------------

void TIoCadFile::InitFileLoad()
{
    // Forgets what the previous file left. It must come before CheckProjectFileHeader stores the
    // new version, because CheckHeaderLine reads the version from the first line only when this
    // text is empty.
    LoadedDrawingVersion.clear();
    ProjectRecordName.clear();
    LoadedDefVersion = 0;
    LessThanVersion410 = false;
    OlderThanVersion165 = false;
}

// Picks the code page for the bytes of a file: the settings' page first, then the page of the
// keyboard named in the header if the settings allow it, and last the user's choice. Setting
// ACancel gives up the opening. Without settings the code page is 0 and nothing is asked.
void TIoCadFile::GetFileCodePage(TkvnCustomFile* ASender, int& ACodePage, bool& ACancel)
{
    TDefsObject* defs = Defs();
    ACodePage = defs ? int(defs->WindowsCodepage()) : 0;
    if (!defs || !ASender || !ASender->Stream())
        return;
    // The first line, as single bytes: only token 13 (an ASCII keyboard name) is wanted.
    TMemoryStream* stream = ASender->Stream();
    const auto* bytes = static_cast<const char*>(stream->Memory());
    // The bytes are looked at in memory and the stream position is not moved, so the reader still
    // starts at the first line.
    const Int64 from = stream->Position();
    Int64 end = from;
    // Looks no further than 65536 bytes, so a large file without line ends is not scanned to its
    // end.
    while (end < stream->Size() && end - from < 65536 && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    const String line = QString::fromLatin1(bytes + from, qsizetype(end - from));
    const String charSet = HeaderLineKeyboard(line);
    const int keyboard = int(KeyboardCodePage(charSet));
    // A keyboard without a known code page gives 0 and leaves the settings' page in force.
    if (defs->UseCodepageFromProject() && keyboard != 0)
        ACodePage = keyboard;
    const bool project = !IoLoadSymbolMode && FileFormat() <= ff_Standard;
    const TCodePageQuestions& ask = CodePageQuestions();
    // A file that is no project at all is refused by its header; nothing to ask about it.
    if (SilentMode || !project ||
        !line.trimmed().startsWith(QStringLiteral(".KVNCADPROJECT"), Qt::CaseInsensitive))
        return;
    // The warning takes the place of the plain question further down: once it was shown, the
    // method returns whatever the answer was.
    if (defs->CodePageConversionWarning() && ask.Warning) {
        bool choose = false;
        bool dontShowAgain = false;
        if (!ask.Warning(ACodePage, choose, dontShowAgain)) {
            ACancel = true;
            return;
        }
        // Turning the warning off also turns the question off; otherwise the next load would fall
        // through to the question instead.
        if (dontShowAgain) {
            defs->SetCodePageConversionWarning(false);
            defs->SetAskForCodePage(false);
        }
        // Wanting to choose with no chooser registered counts as a cancel, as does leaving the
        // chooser without a choice.
        if (choose && (!ask.Choose || !ask.Choose(charSet, ACodePage, false)))
            ACancel = true;
        return;
    }
    if (defs->AskForCodePage() && ask.Choose) {
        if (!defs->AskForCodePageKvnChar() && keyboard != ACodePage)
            return;
        if (!ask.Choose(charSet, ACodePage, true))
            ACancel = true;
    }
}

// Returns true when reading may go on. On false exactly one of the two flags is set, and the
// caller turns it into UnknownFileFormat or VersionRejected. It also stores the version and the
// two age flags that later conversions depend on.
bool TIoCadFile::CheckHeaderLine(const String& ALine, bool& AVersionRejected, bool& AUnknownFormat)
{
    const String upper = ALine.toUpper();
    String version;
    if (IoLoadSymbolMode) {
        if (!upper.startsWith(QStringLiteral(".KVNCADSYMBOL"))) {
            AUnknownFormat = true;
            return false;
        }
        const QStringList tokens = SplitHeaderTokens(ALine);
        // Symbol headers carry the version as the tenth token; a header that is too short or has a
        // blank there counts as "1.00".
        version = tokens.size() > 9 ? tokens.at(9) : String();
        if (IsBlank(version))
            version = QStringLiteral("1.00");
        LoadedDrawingVersion = version;
    } else {
        if (!upper.startsWith(QStringLiteral(".KVNCADPROJECT"))) {
            AUnknownFormat = true;
            return false;
        }
        // The header check gives the version first; a caller that skipped it reads line 1.
        if (LoadedDrawingVersion.isEmpty()) {
            const QStringList tokens = SplitHeaderTokens(ALine);
            LoadedDrawingVersion = tokens.size() > 2 ? tokens.at(2) : String();
            // A short header, a text that is no number and a negative number all give 0, which
            // LoadingOwnFile never takes for its own definition.
            LoadedDefVersion = tokens.size() > 17 ? std::max(tokens.at(17).toInt(), 0) : 0;
        }
        version = LoadedDrawingVersion;
    }
    // A project without a version is read as a current one: both age flags keep the false that
    // InitFileLoad gave them.
    if (IsBlank(version))
        return true;
    LessThanVersion410 = CompareDecimalText(version, QStringLiteral("4.10")) < 0;
    OlderThanVersion165 = CompareDecimalText(version, QStringLiteral("V16.5")) < 0;
    // Only the whole numbers count: "17.9" is read, "V18.0" is a newer program's.
    if (VersionIntegerPart(version) > VersionIntegerPart(SaveVersion())) {
        AVersionRejected = true;
        return false;
    }
    return true;
}

// Runs a file through the decoder line by line. It returns 4, or 5 for a zip, if the file cannot
// be opened, and otherwise 0, even when the header was refused or decoding failed. Those outcomes
// are found in the two flags and in the object's error state.
int TIoCadFile::ReadAndDecodeFileData(const String& AFileName, bool AUseCache,
                                      bool& AVersionRejected, bool& AUnknownFormat)
{
    AVersionRejected = false;
    AUnknownFormat = false;
    SetBytesRead(0);
    LastFileError.clear();
    const bool symbol = IoLoadSymbolMode;
    TKvnFile file;
    if (AUseCache && Services().SymbolCache)
        file.SetOnCachedLoadFromFile(Services().SymbolCache);
    if (TDefsObject* defs = Defs())
        file.SetCodePage(int(defs->WindowsCodepage()));
    // Set before OpenFile, because the code page must be settled when the bytes are turned into
    // text.
    file.SetOnGetCodePage([this](TkvnCustomFile* ASender, int& ACodePage, bool& ACancel) {
        GetFileCodePage(ASender, ACodePage, ACancel);
    });
    const int opened = file.OpenFile(AFileName);
    // Asked for right after opening so that the failure return can tell a zip from a plain file.
    const bool zipped = file.InZip();
    // Records that read lines of their own (shapes, pads, picture blocks) and the font map of
    // single-byte files reach the container while this load runs, and only then.
    TKvnFile* const before = kvnFile();
    SetkvnFile(&file);
    // The container is a local object, so the member must not keep pointing at it. Restoring the
    // earlier value rather than null lets a load that runs inside another one give the outer its
    // file back.
    const auto forget = qScopeGuard([this, before] {
        SetkvnFile(before);
        FFontConvert.reset();
    });
    if (opened != kfOK) {
        LastFileError = file.ErrorMsg();
        SetIoErrorNo(Word(opened));
        return zipped ? 5 : 4;
    }
    const Integer size = Integer(std::min<Int64>(file.Size(), 0x7FFFFFFF));
    if (!symbol) {
        // From 2500 bytes on the gauge moves in tenths, below that in one step. For 5000 bytes the
        // step is 500, and a position of 1700 gives three updates and leaves the next mark at
        // 2000.
        FGaugeStep = size >= 2500 ? size / 10 : size;
        FGaugeNext = FGaugeStep;
        StartGauge(int(size), false, zipped);
    }
    // A plain text file has no header line: each line becomes a free text.
    const bool text = ReadAsTextFile();
    if (text)
        InitReadTextFileData();
    const bool checkHeader =
        !text && (FileFormat() <= ff_Typ || FileFormat() == ff_Dxf || FileFormat() == ff_Other);
    static const String blankLine = QStringLiteral("\r\n");
    // Every line of the file comes through here, but those records of their own take.
    SetWholeFileLines(!text);
    const auto wholeFile = qScopeGuard([this] { SetWholeFileLines(false); });
    // A thread reads the lines ahead and finds their records and values (the engine's copies
    // only); the records read here as without, and every way out of here ends it.
    if (!text)
        file.StartReadAhead(MakeLinePreparer());
    // The locals are left in reverse order, so the page run declared below goes first, then the
    // read-ahead, then the container they both read from. Changing the order of these declarations
    // would change that.
    const auto stopReading = qScopeGuard([&file] { file.StopReadAhead(); });
    // The pages are decoded on worker threads where they can be; ended before the file.
    std::unique_ptr<TPageLoadRun> pages = text ? nullptr : StartPageLoadRun(file.Size());
    QStringView view;
    TPreparedLine prepared;
    bool first = true;
    while (!AbortLoading() && file.NextLine(view, prepared)) {
        const bool blank = BlankReadLine(view);
        // Only the very first line is taken as a header. Refusing it sets AbortLoading as well as
        // leaving the loop, so that the rest of the load sees the stop too.
        if (first && checkHeader &&
            !CheckHeaderLine(view.toString(), AVersionRejected, AUnknownFormat)) {
            SetAbortLoading(true);
            break;
        }
        // Single-byte files need their font map before the first record is decoded; if it cannot
        // be started, the load ends here.
        if (first && checkHeader && file.IsReadingASCII() && !StartFontMap(view.toString())) {
            SetAbortLoading(true);
            break;
        }
        if (text) {
            ReadTextFile(view.toString());
            // The two extra characters stand for the line end, which the view does not contain.
            SetBytesRead(BytesRead() + Integer(view.size()) + 2);
        } else if (pages && !first && pages->Take(view, prepared, blank, file)) {
            // A line of a page decoded on a worker, or a run of such pages.
        } else {
            // Whatever precedes this line in the file is in the project first.
            if (pages)
                pages->Settle();
            // Settling brings in the results of the workers, and these may have stopped the load;
            // the line must then not be decoded any more.
            if (AbortLoading())
                break;
            // An end code "BlankLine" matches the empty line.
            SetCurrentLine(blank ? QStringView(blankLine) : view, blank ? nullptr : &prepared);
            DecodeFileData();
        }
        first = false;
        // Bytes held by pages not yet settled are added, so the gauge does not stand still while
        // workers are busy.
        const Integer read = BytesRead() + (pages ? pages->PendingBytes() : 0);
        // A run of pages moves on by many steps at once.
        while (!symbol && read >= FGaugeNext && FGaugeStep > 0) {
            UpdateGauge(int(FGaugeStep), false);
            FGaugeNext += FGaugeStep;
        }
    }
    // The file may end in the middle of a run of pages; their results have to be in before the end
    // state is judged.
    if (pages)
        pages->Settle();
    // An unfinished format becomes a syntax error only if nothing else explains it, so that a more
    // exact cause is not covered up.
    if (!Finished() && !AVersionRejected && !AUnknownFormat && ErrorMessage() == NoError &&
        IoDataError() == NoIoDataError && !FStoreFailed && !AbortReported())
        SetErrorMessage(SyntaxError);
    if (!symbol)
        EndGauge(false, zipped);
    return 0;
}

// --- The load proper --------------------------------------------------------------------------

bool TIoCadFile::LoadADataFile(const String& AFileName, TDrawing* ADrawing, int ALoadMode,
                               bool AProjectFile, bool ALoadAsSymbol, TObject* ADataLink,
                               TFigurObject*& ANewLibType, TDocPage*& ACurPage)
{
    IoLoadSymbolMode = ALoadAsSymbol;
    FNewLibType = nullptr;
    LibTypeShared = false;
    // A format fixed by the chosen definition goes before the one the file name suggests.
    SetFileFormat(FDefinitionFormat ? *FDefinitionFormat : GetFileFormat(AFileName));
    if (!LoadFormatFound() && FileFormat() != ff_Dxf) {
        ReportError(NoLoadFormatFound);
        return false;
    }
    FDrawing = ADrawing;
    // A symbol read as a library type is read onto a page of its own: the caller's page stays
    // as it is and comes back as it went in.
    std::unique_ptr<TDocPage> tempPage;
    // Declared before the guard below, so it is still alive when the guard cleans it and puts the
    // caller's page back.
    if (ALoadAsSymbol && ALoadMode == 1 && ADrawing)
        tempPage = NewTemporaryPage();
    TDocPage* const callerPage = ACurPage;
    // Set once the counts before the load are noted, until the symbol load is finished: a load
    // that raises meanwhile leaves nothing it added either.
    bool symbolOpen = false;
    // Runs on every way out, exceptions included. As long as symbolOpen is set the load counts as
    // unfinished and its additions are taken back; a finished load clears the flag first.
    const auto leave = qScopeGuard([&] {
        if (symbolOpen) {
            CleanCurPage(FCurPage);
            RemoveWhatTheLoadAdded();
        }
        if (tempPage && FCurPage == tempPage.get())
            FCurPage = callerPage;
    });
    FCurPage = tempPage ? tempPage.get() : ACurPage;
    InitObjectData();
    // Set once more after InitObjectData, so the mode of this load does not depend on what that
    // call leaves behind.
    IoLoadSymbolMode = ALoadAsSymbol;
    SetSymbolMode(ALoadAsSymbol);
    // The lists of a project being loaded replace those of the drawing, so the old exceptions go
    // before the first record is read.
    if (AProjectFile && FDrawing && FDrawing->WireNoData() && FDrawing->WireNoData()->ExcSignals())
        FDrawing->WireNoData()->ExcSignals()->Clear();
    // The data link the lists subsystem gives implements the loader's interface beside its own.
    DataLink = dynamic_cast<ICadDataLink*>(ADataLink);
    // The file's layer records overwrite the settings' layer names; the engine maps layer names
    // of later records through them. Only a whole project takes them.
    FLayNamesToProject = !ALoadAsSymbol && AProjectFile;
    SetLayNames(LoadLayNames());
    SetDocLayNames(FDrawing ? FDrawing->LayNames() : nullptr);
    LoadMode = ALoadMode;
    SetLoadFileName(AFileName);
    LoadedFileName = AFileName;
    NoteCountsBeforeLoad();
    symbolOpen = ALoadAsSymbol;

    const bool cache = ALoadAsSymbol && UseSymbolCache && Services().SymbolCache;
    Integer fileTime = FileAge(AFileName);
    // A name with "?" or a load through the cache does not use the time on disk; -1 takes its
    // place in the search and when the symbol load is finished.
    if (ALoadAsSymbol && (cache || AFileName.contains(u'?')))
        fileTime = -1;
    TGdrLibType* shared = nullptr;
    if (ALoadAsSymbol && FDrawing && (ALoadMode == 1 || LoadLocal)) {
        SetAName(GetFileNamePart(2, AFileName));
        // A library type the drawing already holds saves reading the file. With LoadLocal the
        // search gets 0 instead of a file time.
        shared = FDrawing->LibTypes()->FindType(AName(), LoadLocal ? 0 : fileTime, false, false);
        // Through the cache the file has no time of its own: a type found is shared only when
        // it is of the file's time in the folder.
        if (shared && cache && !LoadLocal)
            shared = FDrawing->LibTypes()->FindType(AName(), FileAge(AFileName), false, false);
        LibTypeShared = shared != nullptr;
    }
    bool result = false;
    if (!shared && FileFormat() == ff_Dxf) {
        try {
            // The import does the whole job itself, so this branch leaves before the record
            // decoder. An exception from it becomes a message and a result of false.
            result = RegisteredService(Services().ImportDwgDxf, "DWG/DXF import", "LoadADataFile")(
                AFileName, FDrawing, FCurPage, ALoadAsSymbol, ADataLink,
                SilentMode || UnattendedImports());
        } catch (const Exception& E) {
            ShowMessage(E.Message());
        }
        if (ALoadAsSymbol)
            result = FinishSymbolLoad(result, nullptr, AFileName, fileTime);
        // From here the load is complete, and the guard must leave the new objects alone.
        symbolOpen = false;
        ANewLibType = ALoadAsSymbol ? FNewLibType : nullptr;
        ClearWorkData();
        // The temporary page dies with this call, so the caller gets its own page back and never a
        // pointer to that one.
        ACurPage = tempPage ? callerPage : FCurPage;
        return result;
    }
    if (!shared) {
        InitAllDataFields(0);
        bool rejected = false;
        bool unknown = false;
        const int read = ReadAndDecodeFileData(AFileName, cache, rejected, unknown);
        if (unknown)
            SetErrorMessage(UnknownFileFormat);
        else if (rejected)
            SetErrorMessage(VersionRejected);
        if (read != 0)
            SetIoDataError(read == 5 ? ZipFileErrorMessage : IoDataErrorMessage);
    }
    // The errors are spread over several places and each must be clear: file errors, data errors,
    // format errors, failed stores and a reported abort. A shared library type comes through here
    // without any reading.
    result = IoErrorNo() == 0 && IoDataError() == NoIoDataError && ErrorMessage() == NoError &&
             !FStoreFailed && !AbortReported();
    // The definition's options, conversions and kept contact entries, while the work state of
    // the load still holds them.
    if (result && !shared)
        ProcessAfterLoad();
    if (result && !ALoadAsSymbol && FDrawing)
        FDrawing->SetFileTime(fileTime);
    // Called for failed loads and shared types too, so that one place decides what becomes of
    // FNewLibType.
    if (ALoadAsSymbol)
        result = FinishSymbolLoad(result, shared, AFileName, fileTime);
    symbolOpen = false;
    // Reported before ClearWorkData runs and before the next load can replace the error texts.
    ReportError(ErrorMessage());
    ReportIoDataError(IoDataError(), AFileName, LastFileError);
    SetLayNames(nullptr);
    SetDocLayNames(nullptr);
    // The engine's pointers to the layer names are set to null just above, so nothing there refers
    // to the names when they are freed.
    FLoadLayNames.reset();
    ANewLibType = FNewLibType;
    ACurPage = tempPage ? callerPage : FCurPage;
    ShowLoadWarnings();
    ClearWorkData();
    SetXYZCodes(0, true);
    SetAbortLoading(false);
    return result;
}

void TIoCadFile::ShowLoadWarnings()
{
    // Each warning went to the warning callback when it was added; the list starts anew.
    FWarningLines.Clear();
    ShowRenamedVariants();
}

qint64 LastLoadTime()
{
    return LastLoadMs();
}

qint64 LastSaveTime()
{
    return LastSaveMs();
}

// --- The public load --------------------------------------------------------------------------

bool TIoCadFile::LoadDataFile(const String& AFileName, TDrawing* ADrawing, bool ASuppressErrors,
                              Integer ASnap, bool& APaintInfo, int ALoadMode, bool AProjectFile,
                              bool ALoadAsSymbol, TObject* ADataLink, TFigurObject*& ANewLibType,
                              TDocPage*& ACurPage)
{
    FileIsEmpty = false;
    Active = true;
    // Active while the load runs, also when it ends by an exception.
    struct TLoadRun {
        TIoCadFile& Io;
        bool ShowErrors;
        QElapsedTimer Clock = StartedClock();
        ~TLoadRun()
        {
            Io.SetShowErrorMessage(ShowErrors);
            Io.Active = false;
            LastLoadMs() = Clock.elapsed();
        }
    } run{*this, ShowErrorMessage()};
    APaintInfo = false;
    Snap = ASnap;
    FNewLibType = nullptr;
    ANewLibType = nullptr;
    FDrawing = ADrawing;
    InitFileLoad();
    String name = AFileName;
    // The user declined to name a definition for a foreign format: nothing is loaded.
    if (!ALoadAsSymbol && !ForeignProjectDefinition(name)) {
        APaintInfo = true;
        return false;
    }
    SetAName(GetFileNamePart(2, name));
    SetShowErrorMessage(!ASuppressErrors);
    bool held = false;
    // A symbol whose type the drawing already holds need not exist on disk, so the file search,
    // the format choice and its messages are passed over.
    if (ALoadAsSymbol && FDrawing)
        held = FDrawing->LibTypes()->FindType(GetFileNamePart(2, name), 0, false, false);
    const bool found =
        held || FilenameExists(name, true, !ASuppressErrors, AProjectFile, ALoadAsSymbol);
    bool result = false;
    // This object's definition does not suit the file, so a second reader takes over with the
    // caller's settings copied. StandardFileFormat has just prepared that reader, which is why it
    // can be used without a test.
    if (found && !held && !StandardFileFormat(name, ALoadAsSymbol, AProjectFile)) {
        TIoCadFile& other = *FIoOtherFormats;
        other.Snap = Snap;
        other.SilentMode = SilentMode;
        other.UseSymbolCache = UseSymbolCache;
        other.SetShowErrorMessage(!ASuppressErrors);
        other.InitFileLoad();
        result = other.LoadADataFile(name, ADrawing, ALoadMode, AProjectFile, ALoadAsSymbol,
                                     ADataLink, ANewLibType, ACurPage);
        // Callers ask this object whether the type was shared, so the answer is brought back from
        // the helper.
        LibTypeShared = other.LibTypeShared;
        // A plain text import keeps nothing for the next file.
        if (other.ReadAsTextFile())
            FIoOtherFormats.reset();
        if (result && !ALoadAsSymbol)
            AfterProjectLoad();
    } else if (found && FirstLineIsNoHeader(name)) {
        // Read whole first, a large file of anything took seconds to fail on its first line.
        const QStringView code(ALoadAsSymbol ? SymbolHeaderCode : ProjectHeaderCode);
        ShowMessage(Format(GetLanguageText(txNoHeader), {name, code.toString()}));
    } else if (found) {
        if (ALoadAsSymbol) {
            result = LoadADataFile(name, ADrawing, ALoadMode, AProjectFile, true, ADataLink,
                                   ANewLibType, ACurPage);
        } else {
            int programType = 0;
            int defVersion = 0;
            String version;
            if (CheckProjectFileHeader(name, version, programType, defVersion)) {
                // Handing the version over here spares CheckHeaderLine from reading it out of the
                // first line again.
                LoadedDrawingVersion = version;
                LoadedDefVersion = defVersion;
                FileIsEmpty = QFileInfo(ResolveFileName(name)).size() == 0;
                // An empty project file counts as loaded although nothing is read.
                // AfterProjectLoad is left out for it, and callers can tell the case by
                // FileIsEmpty.
                if (FileIsEmpty)
                    result = true;
                else if (ConfirmFileProgramType(false, version, programType, GetFileFormat(name),
                                                IoDefFileVersion, defVersion))
                    result = LoadADataFile(name, ADrawing, ALoadMode, AProjectFile, false,
                                           ADataLink, ANewLibType, ACurPage);
            }
            if (result && !FileIsEmpty)
                AfterProjectLoad();
        }
    }
    ShowLoadWarnings();
    // The definition chosen for a project holds for that load only.
    if (!ALoadAsSymbol)
        AltDefFileName.clear();
    APaintInfo = true;
    return result;
}

bool TIoCadFile::OwnDefinition() const
{
    return GetFileNamePart(2, DefFileName())
               .compare(QLatin1String("SYM.DEF"), Qt::CaseInsensitive) == 0;
}

bool TIoCadFile::LoadingOwnFile() const
{
    // Needs the program's own definition, the same definition version and the same whole version
    // number. A definition version of 0 means unknown and never matches; V17.2 and V17.9 do match,
    // both giving 17.
    return OwnDefinition() && IoDefFileVersion > 0 && LoadedDefVersion == IoDefFileVersion &&
           VersionIntegerPart(LoadedDrawingVersion) == VersionIntegerPart(SaveVersion());
}

// Makes sure a definition is known for a project of a foreign format, asking for one if need be.
// True means the load may go on; false means the user was asked and chose none.
bool TIoCadFile::ForeignProjectDefinition(const String& AFileName)
{
    const Byte format = GetFileFormat(AFileName);
    if (format <= ff_Standard || format == ff_Dxf || !IsBlank(AltDefFileName))
        return true;
    if (!GetFileNamePart(1, AFileName).isEmpty() && QFileInfo::exists(GetDefFileName(AFileName)))
        return true;
    String chosen = GetFileNamePart(2, AFileName);
    if (!SelectDefinitionFile(217, chosen, true))
        return false;
    AltDefFileName = chosen;
    return true;
}

// True means this object handles the file itself. False means another definition is needed, and
// FIoOtherFormats is then ready for it; both LoadDataFile and SaveDataFile rely on that and use it
// directly.
bool TIoCadFile::StandardFileFormat(const String& AFileName, bool ALoadAsSymbol, bool AProjectFile)
{
    const Byte format = GetFileFormat(AFileName);
    if (IsBlank(AltDefFileName) &&
        (format <= ff_Standard || format == DefaultFormat() || format == ff_Dxf))
        return true;
    const String definition =
        IsBlank(AltDefFileName) ? GetDefFileName(AFileName) : DefinitionCandidate(AltDefFileName);
    // The second reader is kept between files and built anew only when the definition changes,
    // which spares reading the same definition again.
    if (!FIoOtherFormats || FOtherDefinition != definition) {
        // Reading a definition sets the process-wide definition version, which stays the
        // program's own.
        const int version = IoDefFileVersion;
        FIoOtherFormats = std::make_unique<TIoCadFile>(AFileName, AProjectFile, ALoadAsSymbol,
                                                       HomeDirectory, AltDefFileName);
        IoDefFileVersion = version;
        FOtherDefinition = definition;
    }
    // Cleared first, because a reader kept from the last file may still hold the format of an
    // earlier choice.
    FIoOtherFormats->FDefinitionFormat.reset();
    const String base = GetFileNamePart(2, AltDefFileName).section(u'.', 0, 0);
    // The name of a chosen definition stands in for a file extension: "ABC.DEF" gives the base
    // "ABC", and the format is looked up for ".ABC".
    if (AltDefFileName.indexOf(u'.') > 0 && !base.isEmpty())
        FIoOtherFormats->FDefinitionFormat = GetFileFormat(u'.' + base);
    return false;
}

bool TIoCadFile::LoadRecoverFile(const String& AFileName, TDrawing* ADrawing, Integer ASnap,
                                 bool& APaintInfo, int ALoadMode, bool AProjectFile,
                                 bool ALoadAsSymbol, TObject* ADataLink, TFigurObject*& ANewLibType,
                                 TDocPage*& ACurPage)
{
    return LoadDataFile(AFileName, ADrawing, false, ASnap, APaintInfo, ALoadMode, AProjectFile,
                        ALoadAsSymbol, ADataLink, ANewLibType, ACurPage);
}

// Applies what depends on the complete project: reference prefixes into the settings, internal
// numbers, old colours and the database field of the pages. Runs on this object even if the second
// reader did the load.
void TIoCadFile::AfterProjectLoad()
{
    if (!FDrawing)
        return;
    TDefsObject* defs = Defs();
    const TApplicationData* data = FDrawing->ApplicationData();
    if (defs && data && data->SectionExists(QStringLiteral("[IEC/EN_61175_PreTexts]"))) {
        const String section = QStringLiteral("[IEC/EN_61175_PreTexts]");
        auto first = [&](const char* AKey) {
            const String value = data->ReadString(section, QLatin1String(AKey), {});
            // Just the first character counts as a prefix; a missing or empty key gives a blank.
            return value.isEmpty() ? QChar(u' ') : value.front();
        };
        defs->SetSignalRefPreText(first("SignalRefPreText"));
        defs->SetSymbolRefPreText(first("SymbolRefPreText"));
        defs->SetCrossRefPreText(first("CrossRefPreText"));
    }
    // Numbers are given only if the project has none yet; existing ones must stay, as they
    // identify objects.
    if (FDrawing->LastInternalPIDID() == 0)
        FDrawing->SetInternalPIDIDs();
    // Files before V16.5 kept colours as indexes of the old palette.
    if (OlderThanVersion165 && data && data->SectionExists(QStringLiteral("[BasicSection]"))) {
        for (const char* key : {"DefaultLineColor", "JumperLinkColor", "NoWireNoColor",
                                "CloudColor", "RefFrameColor"})
            FDrawing->ConvertLineColor(QLatin1String(key));
        for (const char* key : {"RefFrameText", "RefFuncDescText", "RefLocDescText",
                                "RefProdDescText", "CloudText", "MeasureTextVal"})
            FDrawing->ConvertTextColor(QLatin1String(key));
    }
    const String field = defs ? defs->MechLoadDBField() : String();
    const TDocPages* pages = FDrawing->Pages();
    for (int i = 0; i < pages->Count(); ++i)
        pages->Page(i)->GiveMechLoadDBField(field);
}

// --- Finding a file ---------------------------------------------------------------------------

bool TIoCadFile::FilenameExists(String& AFileName, bool ADiskOnly, bool AWithErrorMessage,
                                bool AProjectFile, bool ASymbol)
{
    Q_UNUSED(ADiskOnly);
    CheckFileExtention(AFileName, ASymbol, AProjectFile);
    if (ASymbol) {
        // The tries for a symbol run quietly from the name as given, over the library alias, to
        // the alias folders. Only the last check at the end may show a message, so a miss on the
        // way does not disturb the user.
        if (TIoDataTypes::FilenameExists(AFileName, false))
            return true;
        if (Services().ResolveLibraryAlias) {
            String resolved = Services().ResolveLibraryAlias(AFileName);
            if (!resolved.isEmpty() && TIoDataTypes::FilenameExists(resolved, false)) {
                AFileName = resolved;
                return true;
            }
        }
        if (GetFileNamePart(4, AFileName).isEmpty()) {
            if (Services().FindInAliasFolders) {
                String inAlias = Services().FindInAliasFolders(AFileName);
                if (!inAlias.isEmpty() && TIoDataTypes::FilenameExists(inAlias, false)) {
                    AFileName = inAlias;
                    return true;
                }
            }
            AFileName = SymbolLibraryFile(AFileName);
        }
    } else {
        AFileName = GetSystemFileName(AFileName);
    }
    return TIoDataTypes::FilenameExists(AFileName, AWithErrorMessage);
}

// --- Writing a file ---------------------------------------------------------------------------

bool TIoCadFile::EncodeAndSaveData(const String& AFileName, TIo_DataType ARoot)
{
    if (QFileInfo::exists(ResolveFileName(AFileName)) && IsReadOnlyFile(AFileName)) {
        ShowMessage(GetLanguageText(1026) + QLatin1String("&&") + AFileName);
        SetIoDataError(IoDataErrorMessage);
        return false;
    }
    InitAllDataFields(0);
    // The engine keeps separate definitions for reading and saving and works on the reading side.
    // They are exchanged for this save, and the guard swaps them back on every return; without it
    // the next load would use the save format.
    SwopAllSaveAsIoDecodeData();
    struct TSwapBack {
        TIoCadFile* Io;
        ~TSwapBack() { Io->SwopAllSaveAsIoDecodeData(); }
    } swapBack{this};

    const bool backup = WithBackUp();
    if (Fails(TSaveStep::Backup) || !BackupOnSave(AFileName, backup, true, false)) {
        // Without the backup the previous content would be lost: nothing is written.
        LastFileError = GetPendingBackupFileName(AFileName);
        SetIoErrorNo(kfCreateError);
        SetIoDataError(IoDataErrorMessage);
        BackupOnSave(AFileName, backup, false, false);
        return false;
    }
    // Only whole projects are compressed; a library type is written plain whatever the setting
    // says.
    const bool zip = ARoot == io_SchematicData && Defs() && Defs()->CompressProjectFiles();
    TKvnFile file;
    file.SetInZip(zip);
    TDateTime moment = 0;
    if (SaveDateTime > 0 && TryFileDateToDateTime(SaveDateTime, moment))
        file.SetEntryTime(UnixTimeOf(moment));
    const int created = Fails(TSaveStep::Create) ? kfCreateError : file.CreateFile(AFileName);
    if (created != kfOK) {
        LastFileError = file.ErrorMsg();
        SetIoErrorNo(Word(created));
    } else {
        // The size of the last save serves as a guess for this one, so the buffer need not grow
        // step by step.
        file.ReserveContent(FLastSaveBytes);
        // The plain file is written as its blocks come.
        if (!zip)
            file.SetWriteThrough(true);
        SetkvnFile(&file);
        const int pages = FDrawing && !SymbolMode() ? FDrawing->Pages()->Count() : 0;
        FSaveGaugeOn = pages > 0;
        if (FSaveGaugeOn)
            StartGauge(pages, !FUseProgressbarWhenSaving, false);
        SetWriteBuffered(true);
        try {
            DecodeAndSaveData(GetIoDataType(ARoot));
            // Buffering ends on the normal and on the exception path before the error number is
            // looked at or the file is closed.
            SetWriteBuffered(false);
            if (IoErrorNo() == 0 && Fails(TSaveStep::Records))
                SetIoErrorNo(kfWriteError);
        } catch (const std::exception& E) {
            SetWriteBuffered(false);
            LastFileError = String::fromUtf8(E.what());
            SetIoErrorNo(kfWriteError);
            SetIoDataError(IoExceptionError);
        }
        if (FSaveGaugeOn)
            EndGauge(!FUseProgressbarWhenSaving, false);
        FSaveGaugeOn = false;
        // After a failed write the file is not closed with CloseFile, and its size is not kept as
        // the guess for the next save.
        if (IoErrorNo() == 0) {
            FLastSaveBytes = file.Size();
            if (zip && FDrawing)
                file.SetComment(FDrawing->ZipComment(
                    QDateTime::fromSecsSinceEpoch(moment > 0 ? UnixTimeOf(moment)
                                                             : QDateTime::currentSecsSinceEpoch()),
                    WrittenProjectStatus()));
            if (zip)
                StartGauge(100, false, true);
            const int closed = Fails(TSaveStep::Close) ? kfSaveError : file.CloseFile();
            if (zip)
                EndGauge(false, true);
            if (closed != kfOK) {
                LastFileError = file.ErrorMsg();
                SetIoErrorNo(Word(closed));
            }
        }
        // The container is local to this method; the member must not outlive it.
        SetkvnFile(nullptr);
    }
    if (IoErrorNo() != 0 && IoDataError() == NoIoDataError)
        SetIoDataError(zip ? ZipFileErrorMessage : IoDataErrorMessage);
    if (!Finished())
        SetErrorMessage(SaveFormatError);
    const bool written = IoErrorNo() == 0 && IoDataError() == NoIoDataError;
    // The last argument tells the backup step whether the new file is good, so it is called after
    // failures too. A problem here brings a message but does not turn a written file into a failed
    // save.
    if (Fails(TSaveStep::FinishBackup) || !BackupOnSave(AFileName, backup, false, written)) {
        // The file itself is written; its previous content waits under the pending name.
        if (written)
            ShowMessage(GetIoErrorText(5, GetBackupFileName(AFileName)));
    }
    return written && ErrorMessage() == NoError;
}

void TIoCadFile::ReportSaveErrors(const String& AFileName)
{
    ReportError(ErrorMessage());
    ReportIoDataError(IoDataError(), AFileName, LastFileError);
}

// --- The save proper --------------------------------------------------------------------------

bool TIoCadFile::SaveADataFile(String& AFileName, TDrawing* ADrawing, bool AProjectFile,
                               bool ASaveAsSymbol, TFigurObject* ALibType, TDocPage* ACurPage)
{
    // An error message still standing from before, such as a faulty definition, blocks the save
    // before anything is touched.
    if (ErrorMessage() != NoError || !CheckDriveReady(AFileName))
        return false;
    if (!SaveFormatFound()) {
        ReportError(NoSaveFormatFound);
        return false;
    }
    InitObjectData();
    SaveDateTime = DateTimeToFileDate(SaveClockNow());
    if (!ASaveAsSymbol) {
        FXYZCode = 0;
        FXYZTempCode = 0;
        SetXYZCodes(0, true);
    }
    CheckFileExtention(AFileName, ASaveAsSymbol, AProjectFile);
    if (TDefsObject* defs = Defs()) {
        // The kind decides both the default folder and whether a backup is made. A standard file
        // counts as a unit when the current page has the page function pf_Unit.
        const TLibraryTypes kind =
            FileFormat() == ff_Symbol ? lt_Symbol
            : FileFormat() == ff_Standard
                ? (ACurPage && ACurPage->PageFunction() == pf_Unit ? lt_Units : lt_Standard)
                : lt_Project;
        AddDefaultFolder(AFileName, defs->GetLibraries(kind));
        SetWithBackUp(defs->GetFileBackUps(kind));
    } else {
        SetWithBackUp(false);
    }
    FCurPage = ACurPage;
    FDrawing = ADrawing;
    SetSymbolMode(ASaveAsSymbol);
    SetSaveFileName(AFileName);
    SetFileTime(SaveDateTime);
    bool result = false;
    if (ASaveAsSymbol) {
        // Without a library type the page's objects become one for this file; it is already
        // relative to the page's origin. It is the file's newest version: a type of that file
        // the project holds from another save moves to a generation name, as on loading.
        std::unique_ptr<TGdrLibType> made;
        // An explicit library type wins over the page; the type made from the page is owned here
        // and freed after the file is written.
        if (!ALibType && ACurPage) {
            made.reset(PageToLibType(ACurPage, AFileName));
            made->CalculateSymbolRect();
            made->SetFileTime(SaveDateTime);
            if (TLibTypes* types = ADrawing ? ADrawing->LibTypes() : nullptr)
                types->CheckAndMakeGenerationName(made->LibName(), made->FileTime());
        }
        TFigurObject* type = ALibType ? ALibType : made.get();
        // With neither a type nor a page there is nothing to write; the error is reported below
        // with the other save errors.
        if (!type) {
            SetIoDataError(IoExceptionError);
            LastFileError = Format(GetLanguageText(94), {GetFileNamePart(2, AFileName)});
        } else {
            // The page's origin for this file only: the library types of later projects are
            // written and read without it.
            const T3DLongPoint offset = PointOffset;
            // A type made from the page is already relative to its origin, so only a type handed
            // in takes the page's offset. Applying it to both would shift the objects twice.
            PointOffset = ACurPage && !made ? ACurPage->Origo() : T3DLongPoint();
            SetAbsolutCoors(true);
            FSaveLibType = type;
            result = EncodeAndSaveData(AFileName, io_LibTypeData);
            // Cleared because the type may be the local one, which is gone after this block.
            FSaveLibType = nullptr;
            PointOffset = offset;
        }
    } else {
        result = EncodeAndSaveData(AFileName, io_SchematicData);
        if (result && ADrawing)
            ADrawing->SetSaved(FileFormat() <= ff_Standard);
    }
    result = result && ErrorMessage() == NoError && IoErrorNo() == 0;
    ReportSaveErrors(AFileName);
    SetSymbolMode(false);
    return result;
}

// --- The public save --------------------------------------------------------------------------

bool TIoCadFile::SaveDataFile(String& AFileName, bool AProjectFile, bool ASaveAsSymbol,
                              TFigurObject* ALibType, TDocPage* ACurPage, TDrawing* ADrawing)
{
    // Silent for this save only; active while it runs, also when it ends by an exception.
    struct TSaveRun {
        TIoCadFile& Io;
        QElapsedTimer Clock = StartedClock();
        ~TSaveRun()
        {
            Io.Active = false;
            Io.SilentMode = false;
            LastSaveMs() = Clock.elapsed();
        }
    } run{*this};
    // An export answers its own result (a PDF written counted as a failure); the project's
    // name and saved state are not the export's business.
    try {
        // Exports leave before Active is set and before the extension is checked, since they use
        // none of the record engine.
        switch (ExportKindOfName(AFileName)) {
        case 1:
            return ExportService(Services().ExportPdf, "PDF export", AFileName)(AFileName, ADrawing,
                                                                                SilentMode);
        case 2:
            return ExportService(Services().ExportDwgDxf, "DWG/DXF export",
                                 AFileName)(AFileName, ADrawing, ASaveAsSymbol, SilentMode);
        default:
            break;
        }
    } catch (const EInvalidOpException& E) {
        ShowMessage(E.Message());
        return false;
    }
    Active = true;
    CheckFileExtention(AFileName, ASaveAsSymbol, AProjectFile);
    // False means FIoOtherFormats holds the definition for this name, and that object writes the
    // file in its own format.
    if (!StandardFileFormat(AFileName, ASaveAsSymbol, AProjectFile))
        return FIoOtherFormats->SaveADataFile(AFileName, ADrawing, AProjectFile, ASaveAsSymbol,
                                              ALibType, ACurPage);
    if (!ASaveAsSymbol && ADrawing && !ADrawing->SavePassWord().isEmpty()) {
        // The asking side knows whether the password was given since the project was opened;
        // nobody to ask counts as not given.
        const auto& check = Services().CheckProjectPassword;
        // A missing service counts as a refusal, so a project with a save password is not written
        // if nobody can ask for it.
        if (!check || !check(ADrawing, 1617))
            return false;
    }
    return SaveADataFile(AFileName, ADrawing, AProjectFile, ASaveAsSymbol, ALibType, ACurPage);
}

// --- The recovery copy ------------------------------------------------------------------------

bool TIoCadFile::SaveRecoverFile(const String& AFileName, TDrawing* ADrawing, bool AChangeName,
                                 const String& ACopy)
{
    Active = true;
    struct TSaveRun {
        TIoCadFile& Io;
        ~TSaveRun() { Io.Active = false; }
    } run{*this};
    bool result = false;
    // The drive is checked only when the file itself is the target; a copy goes to another name.
    if (ErrorMessage() == NoError && (AChangeName || CheckDriveReady(AFileName))) {
        if (!SaveFormatFound()) {
            ReportError(NoSaveFormatFound);
        } else {
            InitObjectData();
            SaveDateTime = DateTimeToFileDate(SaveClockNow());
            FXYZCode = 0;
            FXYZTempCode = 0;
            SetXYZCodes(0, true);
            SetSaveFileName(AFileName);
            // Three cases: without a name change the file itself, with one the given copy name,
            // and if that is empty the recovery name derived from the file.
            const String target = !AChangeName      ? AFileName
                                  : ACopy.isEmpty() ? GetRecoveryFileName(AFileName)
                                                    : ACopy;
            // Set explicitly, because an ordinary save before this one may have left the backup
            // flag on.
            SetWithBackUp(false);
            FCurPage = nullptr;
            FDrawing = ADrawing;
            SetSymbolMode(false);
            // Records the time of the project file on disk rather than the moment of the copy; it
            // is -1 if that file does not exist yet.
            SetFileTime(FileAge(AFileName));
            const bool progress = FUseProgressbarWhenSaving;
            // Makes EncodeAndSaveData pass false for the window gauge. The earlier setting is put
            // back right after the call.
            FUseProgressbarWhenSaving = true;
            const bool written = EncodeAndSaveData(target, io_SchematicData);
            FUseProgressbarWhenSaving = progress;
            // A failed copy gets its own message, and the error is then cleared so that
            // ReportSaveErrors does not show it a second time.
            if (IoErrorNo() != 0) {
                ShowMessage(GetLanguageText(754) + QLatin1String("&&") + LastFileError +
                            QLatin1String("&&") + target);
                SetIoErrorNo(0);
                SetIoDataError(NoIoDataError);
            }
            // A copy that was not written is no copy (its message cleared the error).
            result = written && ErrorMessage() == NoError && IoDataError() == NoIoDataError;
            ReportSaveErrors(target);
        }
    }
    return result;
}
