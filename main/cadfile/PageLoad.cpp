// The pages of a load decoded on worker threads and handed to the project in page order.

#include "cadfile/IoCadFile.h"
#include "cadfile/PageLoadJob.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/KvnFiles.h"
#include "files/LineReadAhead.h"
#include "model/Lines.h"
#include "model/MainObject.h"
#include "model/Texts.h"
#include "symbols/LibType.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// One worker a processor by default: with the pages taken as byte ranges, and the loading
// thread decoding beside the workers, the 500-page project loads in 128-138 ms against 402-427
// ms on the loading thread alone, its peak 1.36 times what it holds (1.15 alone).
std::atomic<int> PageLoadThreadCount{0};
std::atomic<Int64> PageLoadFromBytes{Int64(1) << 20};

// After this many pages of a run were read here again, the rest of the run is read here too: a
// file whose pages hold records of other kinds gains nothing from the workers.
constexpr int RefusalsPerRun = 2;
// Pages taken as bytes and refused in one load, after which its runs are taken line by line: the
// workers stop at a refused page, so each costs about a page a worker.
constexpr int RunsRefusedPerLoad = 8;

// About what a page makes in memory of each byte of its text (the 500-page project: 7.4).
constexpr std::size_t PageMemoryPerByte = 8;

// The lines of a run held at most (in the bytes they add to the bytes read) before the pages
// taken so far are settled: the whole run's lines held raised a load's peak to 1.46 times what
// the project holds.
std::atomic<Int64> PageLoadWindowBytes{Int64(8) << 20};

bool StartsWithCode(QStringView ALine, const String& ACode)
{
    return !ACode.isEmpty() && ALine.startsWith(ACode, Qt::CaseInsensitive);
}

#if defined(__GLIBC__)
// Below glibc's threshold for blocks mapped apart.
constexpr std::size_t ArenaPiece = std::size_t(96) << 10;

// The rest of the worker's heap in large pages: a first touch faults in 2 MiB instead of 4 KiB,
// so the workers' faults stop queueing for the process's mapping lock. A thread's own arena lies
// in heaps that glibc maps apart (above the program's break), each 64 MiB and aligned to its
// size. Asked before the heap's pages are touched: a stretch once touched keeps small pages (a
// reused arena's heap gains nothing).
void LargePagesAhead()
{
    void* probe = std::malloc(ArenaPiece);
    if (!probe)
        return;
    constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
    constexpr std::uintptr_t heap = std::uintptr_t(64) << 20;
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    const std::uintptr_t from = (at + ArenaPiece + large - 1) & ~(large - 1);
    const std::uintptr_t to = (at & ~(heap - 1)) + heap;
    if (at > reinterpret_cast<std::uintptr_t>(sbrk(0)) && to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    std::free(probe);
}

// A worker allocates from an arena of its own, whose heap glibc makes writable a page at a time
// as it grows: an mprotect each step, which holds up every other thread's page faults meanwhile.
// Blocks taken and given back at once leave it writable that far, its pages still untouched.
void GrowArena(std::size_t ABytes)
{
    std::vector<void*> blocks;
    blocks.reserve(ABytes / ArenaPiece + 1);
    for (std::size_t n = 0; n < ABytes; n += ArenaPiece)
        blocks.push_back(std::malloc(ArenaPiece));
    for (void* block : blocks)
        std::free(block);
}
#endif

} // namespace

void TIoCadFile::SetPageLoadThreads(int ACount)
{
    PageLoadThreadCount = std::max(ACount, 0);
}

int TIoCadFile::PageLoadThreads()
{
    return SideThreads(PageLoadThreadCount);
}

void TIoCadFile::SetPageLoadFrom(Int64 ABytes)
{
    PageLoadFromBytes = std::max<Int64>(ABytes, 0);
}

void TIoCadFile::SetPageLoadWindow(Int64 ABytes)
{
    PageLoadWindowBytes = std::max<Int64>(ABytes, 0);
}

bool TIoCadFile::PageJobReads(TIo_DataType AKind)
{
    switch (AKind) {
    case io_PageData:
    case io_LineData:
    case io_PolyLineBlockData:
    case io_PolyLineData:
    case io_ArcData:
    case io_CircleData:
    case io_FreeText:
    case io_SymbolName:
    case io_SymbolType:
    case io_SymbolArticle:
    case io_SymbolFunction:
    case io_PinName:
    case io_PinFunction:
    case io_PinLabel:
    case io_PinDescription:
    case io_LineName:
    case io_LineType:
    case io_LineArticle:
    case io_LineFunction:
    case io_LineQuantity:
    case io_SymbolData:
    case io_PageHeader1Data:
    case io_PageHeader2Data:
    case io_ConnectPointData:
    case io_SymbReference:
    case io_ConReference:
    case io_SignalRef:
    case io_SingleRef:
    case io_MultiRef:
    case io_RefPreText:
    case io_ContactListCommand:
    case io_SignalJoinCommand:
    case io_ReferenceIdIndex:
    case io_DataField:
    case io_LineDataField:
    case io_FieldData:
    case io_SFieldData:
    case io_SLinkData:
    case io_LineNameId:
    case io_LineFuncDescr:
    case io_LineLocDescr:
    case io_LineProdDescr:
    case io_PageName:
    case io_PageType:
    case io_PageArticle:
    case io_PageFunction:
    case io_BornData:
    case io_CommentsList:
    case io_ApplicationDataList:
    case io_Titles:
    case io_LocalData:
    case io_PaperScale:
    case io_RefDataCommand:
        return true;
    default:
        return false;
    }
}

void TIoCadFile::MirrorPageLoadState(const TIoCadFile& AMain)
{
    InitObjectData();
    // A page's lines are the file's, cut into pages whole.
    SetWholeFileLines(AMain.WholeFileLines());
    // Every record's values back to their defaults, as before the loading reader reads a file:
    // a page taken back from this reader left its records open with the values of their lines,
    // and a later line that leaves values out would take them.
    InitAllDataFields(0);
    FWarningLines.Clear();
    SetWarningsShown(false);
    SetShowErrorMessage(false);
    SilentMode = true;
    SetErrorMessage(NoError);
    SetIoDataError(NoIoDataError);
    SetIoErrorNo(0);
    FDrawing = AMain.FDrawing;
    FCurPage = nullptr;
    DataLink = nullptr;
    LoadMode = AMain.LoadMode;
    Snap = AMain.Snap;
    FLoadPageNumbers = AMain.FLoadPageNumbers;
    LoadedDrawingVersion = AMain.LoadedDrawingVersion;
    LoadedDefVersion = AMain.LoadedDefVersion;
    LessThanVersion410 = AMain.LessThanVersion410;
    OlderThanVersion165 = AMain.OlderThanVersion165;
    LoadedFileName = AMain.LoadedFileName;
    MMBend = AMain.MMBend;
    SetLoadFileName(AMain.LoadFileName());
    SetFileFormat(AMain.FileFormat());
    SetFileTime(AMain.FileTime());
    SetSymbolMode(false);
    OemMapping = AMain.OemMapping;
    KvnDOSWINTextMap = AMain.KvnDOSWINTextMap;
    SetOldColorPalette(AMain.OldColorPalette());
    PointOffset = AMain.PointOffset;
    ProjectScale = AMain.ProjectScale;
    SetLayNames(AMain.LayNames());
    SetDocLayNames(AMain.DocLayNames());
    SetLayerNamesFound(AMain.LayerNamesFound());
    FXYZCode = AMain.FXYZCode;
    FXYZTempCode = AMain.FXYZTempCode;
    SetXYZCodes(FXYZCode, true);
    // Its codes are the loading reader's now: what that one's read-ahead found holds here.
    if (AMain.PreparedLinesHold())
        AcceptPreparedLines();
    // Between pages the project record is open.
    IncrementMainState(GetIoDataType(io_SchematicData));
}

void TIoCadFile::TPageLoadJob::SetCurrentLine(TIoCadFile& AReader, std::size_t AIndex,
                                              TPreparedLine& AScratch) const
{
    static const String blankLine = QStringLiteral("\r\n");
    const TLine& line = Lines[AIndex];
    // An end code "BlankLine" matches the empty line.
    if (line.Blank) {
        AReader.SetCurrentLine(QStringView(blankLine), nullptr);
        return;
    }
    AScratch.Prepared = line.Prepared;
    AScratch.Record = line.Record;
    AScratch.ValueCount = line.ValueCount;
    AScratch.Values = line.ValueCount > 0 ? Values.data() + line.FirstValue : nullptr;
    AScratch.Block = line.Block >= 0 ? &Blocks[std::size_t(line.Block)] : nullptr;
    AReader.SetCurrentLine(line.Text, &AScratch);
}

void TIoCadFile::TPageLoadJob::DecodeBytes(const TKvnEncoding& AEncoding)
{
    DropLines();
    Bytes = 0;
    // In pieces of whole lines that the allocator gives from the worker's heap: a page's text in
    // one was mapped and unmapped apart each time (its pages fresh, and a lock of all threads).
    constexpr Int64 piece = 32 << 10;
    for (Int64 from = 0; from < ContentSize;) {
        const Int64 cut = LineBlockEnd(Content, from, ContentSize, 1, false, piece);
        Blocks.push_back(AEncoding.Decode(Content + from, qsizetype(cut - from)));
        from = cut;
        const String& text = Blocks.back();
        const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype size = text.size();
        for (qsizetype at = 0; at < size;) {
            const qsizetype end = FindLineEnd(units, at, size);
            TLine& line = Lines.emplace_back();
            line.Text = QStringView(units + at, end - at);
            line.Block = int(Blocks.size()) - 1;
            line.Blank = BlankReadLine(line.Text);
            Bytes += (line.Blank ? 2 : Integer(line.Text.size())) + 2;
            at = end < size ? SkipLineEnd(units, end, size) : end;
        }
    }
    LineCount = Integer(Lines.size());
}

void TIoCadFile::TPageLoadJob::DropLines()
{
    Lines = {};
    Blocks = {};
    Copies = {};
    Values = {};
}

bool TIoCadFile::DecodePageJob(TPageLoadJob& AJob)
{
    FPageJob = &AJob;
    AJob.Refusing = false;
    FCurPage = nullptr;
    SetLineNo(AJob.FirstLineNo);
    bool whole = false;
    TPreparedLine prepared;
    try {
        const std::size_t count = AJob.Lines.size();
        for (std::size_t i = 0; i < count; ++i) {
            AJob.SetCurrentLine(*this, i, prepared);
            DecodeFileData();
            if (AJob.Refusing || AbortLoading() || FStoreFailed || ErrorMessage() != NoError ||
                IoDataError() != NoIoDataError || FWarningLines.Count() > 0)
                break;
            if (i == 0 && (!AJob.Page || IoReadingDepth() != 2))
                break;
            // The page ends with its last line, not before.
            if (IoReadingDepth() == 1) {
                whole = i + 1 == count;
                break;
            }
        }
    } catch (...) {
        whole = false;
    }
    whole = whole && !AJob.Refusing && AJob.Page && IoMainState() == io_SchematicData && !FLine &&
            !FSymbol && !FPinOfDefaults;
    if (whole) {
        AJob.Contacts = std::move(FContactMirrorList);
        AJob.Renamed = std::move(FRenamedVariants);
    } else {
        // What the page made goes; the page is read on the loading thread.
        DropWorkLine();
        DropOpenSymbol();
        AJob.Page.reset();
        AJob.Listed.clear();
    }
    FContactMirrorList.clear();
    FRenamedVariants.clear();
    FCurPage = nullptr;
    FPageJob = nullptr;
    return whole;
}

bool TIoCadFile::TPageLoadRun::BetweenPages() const
{
    const TIoCadFile& m = FMain;
    return m.IoReadingDepth() == 1 && m.IoMainState() == io_SchematicData && !m.FLine &&
           !m.FSymbol && !m.FLibType && !m.FPinOfDefaults && !m.FPageDataSearch && !m.SkipData() &&
           !m.AbortLoading() && !m.FFontConvert && !m.OemMapping && !m.KvnDOSWINTextMap &&
           m.FDrawing;
}

bool TIoCadFile::TPageLoadRun::IsPageStart(QStringView ALine) const
{
    return StartsWithCode(ALine, FPageStart) &&
           (ALine.size() == FPageStart.size() || ALine[FPageStart.size()] == u' ');
}

Int64 TIoCadFile::TPageLoadRun::PageEndAfter(const char* AData, Int64 AAt, Int64 ASize) const
{
    // The end code as this writer writes it, at a line's start: a page whose end is written
    // otherwise runs on into the next one here, and its worker refuses it.
    const Int64 n = FPageEndBytes.size();
    for (Int64 from = AAt + 1; n > 0 && from + n <= ASize;) {
        const void* hit = memmem(AData + from, std::size_t(ASize - from), FPageEndBytes.constData(),
                                 std::size_t(n));
        if (!hit)
            return -1;
        const Int64 at = static_cast<const char*>(hit) - AData;
        if (AData[at - 1] == '\r' || AData[at - 1] == '\n')
            return NextLineStart(AData, at, ASize);
        from = at + 1;
    }
    return -1;
}

bool TIoCadFile::TPageLoadRun::PageStartAt(const char* AData, Int64 AAt, Int64 ASize) const
{
    const Int64 n = FPageStartBytes.size();
    if (n == 0 || AAt + n > ASize ||
        QLatin1StringView(AData + AAt, qsizetype(n))
                .compare(QLatin1StringView(FPageStartBytes), Qt::CaseInsensitive) != 0)
        return false;
    return AAt + n == ASize || AData[AAt + n] == ' ' || AData[AAt + n] == '\r' ||
           AData[AAt + n] == '\n';
}

bool TIoCadFile::TPageLoadRun::Take(QStringView ALine, const TPreparedLine& APrepared, bool ABlank,
                                    TKvnFile& AFile)
{
    if (!FOpen && FJobs.empty() && !ABlank && IsPageStart(ALine) && BetweenPages()) {
        const Int64 start = AFile.LastLineStart();
        // A page a worker refused is read here.
        if (start >= 0 && start == FReadHereFrom)
            return false;
        if (start >= 0 && FRunsRefused < RunsRefusedPerLoad && TakeRun(start, AFile))
            return true;
    }
    return Take(ALine, APrepared, ABlank);
}

bool TIoCadFile::TPageLoadRun::TakeRun(Int64 AStart, TKvnFile& AFile)
{
    const char* data = AFile.ContentBytes();
    const Int64 size = AFile.ContentSize();
    FEncoding = AFile.LineEncoding();
    // A worker's share of what the pages make.
    FArenaBytes = std::min<std::size_t>(
        std::size_t(size - AStart) * PageMemoryPerByte / FReaders.size(), std::size_t(48) << 20);
    // Each page from its record's line to behind its end line, while pages follow each other.
    Int64 at = AStart;
    for (;;) {
        const Int64 end = PageEndAfter(data, at, size);
        // A page the file ends in is read here, where its end is missed as without.
        if (end < 0)
            break;
        auto job = std::make_unique<TPageLoadJob>();
        job->Content = data + at;
        job->ContentSize = end - at;
        job->ContentStart = at;
        job->PageNo = FMain.FDrawing->Pages()->Count() + 1 + int(FJobs.size());
        {
            std::lock_guard held(FLock);
            FJobs.push_back(std::move(job));
            FReady = FJobs.size();
        }
        FChanged.notify_one();
        if (FThreads.empty())
            StartWorkers(0);
        at = end;
        if (!PageStartAt(data, at, size))
            break;
    }
    if (FJobs.empty())
        return false;
    // The line in hand goes with its block: the container goes on behind the pages.
    AFile.ContinueAt(at, FMain.MakeLinePreparer());
    // Its part done, this thread decodes pages too until none is left to take.
    DecodeWhileWaiting();
    // The pages are looked at in order as they are decoded: at the first one refused, the
    // workers take no more.
    std::size_t whole = 0;
    {
        std::unique_lock held(FLock);
        for (; whole < FJobs.size(); ++whole) {
            const TPageLoadJob& job = *FJobs[whole];
            FChanged.wait(held, [&] { return job.State != TPageLoadJob::TState::Waiting; });
            if (job.State == TPageLoadJob::TState::Refused) {
                FReady = FNext;
                break;
            }
        }
    }
    EndWorkers();
    for (std::size_t i = 0; i < whole && !FMain.AbortLoading(); ++i)
        Attach(*FJobs[i]);
    if (whole < FJobs.size() && !FMain.AbortLoading()) {
        // This page is read here, and what it changes may change the pages after it: the
        // container goes on at its start, and no run starts there again.
        FReadHereFrom = FJobs[whole]->ContentStart;
        ++FRunsRefused;
        AFile.ContinueAt(FReadHereFrom, FMain.MakeLinePreparer());
    }
    FJobs.clear();
    return true;
}

bool TIoCadFile::TPageLoadRun::Take(QStringView ALine, const TPreparedLine& APrepared, bool ABlank)
{
    if (!FOpen) {
        if (ABlank || !StartsWithCode(ALine, FPageStart) ||
            (ALine.size() > FPageStart.size() && ALine[FPageStart.size()] != u' ') ||
            !BetweenPages())
            return false;
        FOpen = std::make_unique<TPageLoadJob>();
        FOpen->FirstLineNo = FMain.LineNo() + FPendingLines;
        FOpen->FirstBytesRead = FMain.BytesRead() + FPendingBytes;
        FOpen->PageNo = FMain.FDrawing->Pages()->Count() + 1 + int(FJobs.size());
    }
    TPageLoadJob& job = *FOpen;
    TPageLoadJob::TLine& line = job.Lines.emplace_back();
    ++job.LineCount;
    line.Blank = ABlank;
    const String* block = APrepared.Block;
    if (block && ALine.data() >= block->constData() &&
        ALine.data() + ALine.size() <= block->constData() + block->size()) {
        // The read-ahead's block, held: the view stays valid.
        if (job.Blocks.empty() || job.Blocks.back().constData() != block->constData())
            job.Blocks.push_back(*block);
        line.Text = ALine;
        line.Block = int(job.Blocks.size()) - 1;
    } else {
        job.Copies.push_back(ALine.toString());
        line.Text = QStringView(job.Copies.back());
    }
    // What the read-ahead found, while it holds for the codes.
    if (!ABlank && APrepared.Prepared && FMain.PreparedLinesHold()) {
        line.Prepared = true;
        line.Record = APrepared.Record;
        line.ValueCount = APrepared.ValueCount;
        if (APrepared.ValueCount > 0) {
            line.FirstValue = int(job.Values.size());
            job.Values.insert(job.Values.end(), APrepared.Values,
                              APrepared.Values + APrepared.ValueCount);
        }
    }
    const Integer bytes = (ABlank ? 2 : Integer(ALine.size())) + 2;
    job.Bytes += bytes;
    ++FPendingLines;
    FPendingBytes += bytes;
    if (!ABlank && StartsWithCode(ALine, FPageEnd)) {
        {
            std::lock_guard held(FLock);
            FJobs.push_back(std::move(FOpen));
            FReady = FJobs.size();
        }
        FChanged.notify_one();
        if (FThreads.empty())
            StartWorkers(FJobs.size() - 1);
        else if (FPendingBytes >= PageLoadWindowBytes)
            // A long run's lines are not all held until its end: the pages so far go into the
            // project here, between two pages, as the line after a run would have them go.
            Settle();
    }
    return true;
}

void TIoCadFile::TPageLoadRun::StartWorkers(std::size_t AFirst)
{
    // A library type's look-up index is made here, not by the first worker to look.
    FMain.FDrawing->LibTypes()->FindType(String(), 0, false, false);
    FModels.assign(FReaders.size(), TDetachedModel());
    {
        std::lock_guard held(FLock);
        FNext = AFirst;
        FClosed = false;
    }
    for (std::size_t w = 0; w < FReaders.size(); ++w) {
        FReaders[w]->MirrorPageLoadState(FMain);
        FThreads.emplace_back(&TPageLoadRun::Work, this, FReaders[w], &FModels[w]);
    }
}

void TIoCadFile::TPageLoadRun::EndWorkers()
{
    {
        std::lock_guard held(FLock);
        FClosed = true;
    }
    FChanged.notify_all();
    for (std::thread& thread : FThreads)
        if (thread.joinable())
            thread.join();
    FThreads.clear();
    // What the workers' objects noted is the project's now.
    for (const TDetachedModel& model : FModels)
        JoinDetachedModel(model);
    FModels.clear();
    for (const TDetachedModel& model : FOwnModels)
        JoinDetachedModel(model);
    FOwnModels.clear();
}

void TIoCadFile::TPageLoadRun::Work(TIoCadFile* AReader, TDetachedModel* AModel)
{
#if defined(__linux__)
    // Named for profiles and debuggers.
    pthread_setname_np(pthread_self(), "page-load");
#endif
#if defined(__GLIBC__)
    if (FArenaBytes > 0) {
        LargePagesAhead();
        GrowArena(FArenaBytes);
    }
#endif
    const TDetachedModelScope detached(*AModel);
    for (;;) {
        TPageLoadJob* job = nullptr;
        {
            std::unique_lock held(FLock);
            FChanged.wait(held, [&] { return FClosed || FNext < FReady; });
            if (FNext >= FReady)
                return;
            job = FJobs[FNext++].get();
        }
#if defined(__GLIBC__)
        // Pages are shared out as workers come free, so one worker's heap may grow far beyond
        // its share: room for each page is made as it comes.
        if (job->Content && FArenaBytes > 0)
            GrowArena(std::size_t(job->ContentSize) * PageMemoryPerByte);
#endif
        // A reader that refused a page is left as it stands: it is mirrored anew before its
        // next run.
        if (!DecodeJob(AReader, *job))
            return;
    }
}

bool TIoCadFile::TPageLoadRun::DecodeJob(TIoCadFile* AReader, TPageLoadJob& AJob)
{
    bool decoded = false;
    if (AJob.Content) {
        AJob.DecodeBytes(*FEncoding);
        decoded = AReader->DecodePageJob(AJob);
        AJob.DropLines();
    } else {
        decoded = AReader->DecodePageJob(AJob);
    }
    {
        std::lock_guard held(FLock);
        AJob.State = decoded ? TPageLoadJob::TState::Decoded : TPageLoadJob::TState::Refused;
    }
    // The loading thread may wait for this page.
    FChanged.notify_all();
    return decoded;
}

void TIoCadFile::TPageLoadRun::DecodeWhileWaiting()
{
    if (!FOwnReader)
        return;
    FOwnReader->MirrorPageLoadState(FMain);
    FOwnModels.emplace_back();
    const TDetachedModelScope detached(FOwnModels.back());
    for (;;) {
        TPageLoadJob* job = nullptr;
        {
            std::lock_guard held(FLock);
            if (FClosed || FNext >= FReady)
                return;
            job = FJobs[FNext++].get();
        }
        if (!DecodeJob(FOwnReader, *job))
            return;
    }
}

void TIoCadFile::TPageLoadRun::DecodeHere(TPageLoadJob& AJob)
{
    FMain.SetLineNo(AJob.FirstLineNo);
    FMain.SetBytesRead(AJob.FirstBytesRead);
    TPreparedLine prepared;
    for (std::size_t i = 0; i < AJob.Lines.size(); ++i) {
        if (FMain.AbortLoading())
            break;
        AJob.SetCurrentLine(FMain, i, prepared);
        FMain.DecodeFileData();
    }
}

void TIoCadFile::TPageLoadRun::Attach(TPageLoadJob& AJob)
{
    TDrawing* drawing = FMain.FDrawing;
    TDocPage* page = AJob.Page.get();
    // A page taken as bytes follows what was read before it.
    if (AJob.Content) {
        AJob.FirstLineNo = FMain.LineNo();
        AJob.FirstBytesRead = FMain.BytesRead();
    }
    // As the page record makes the next page: added, current.
    drawing->AddPage(page);
    AJob.Page.release();
    drawing->SetPageIndex(AJob.PageNo);
    FMain.FCurPage = page;
    FMain.FRecordPages.insert(page);
    for (const TPageLoadJob::TListedName& listed : AJob.Listed)
        FMain.ListName(listed.List, listed.Name, listed.SettingsNames);
    if (AJob.HasTextLinkId && AJob.MaxTextLinkId > drawing->MaxTextLinkId)
        drawing->MaxTextLinkId = AJob.MaxTextLinkId;
    for (TKeptContactEntry& entry : AJob.Contacts)
        FMain.FContactMirrorList.push_back(std::move(entry));
    FMain.FRenamedVariants += AJob.Renamed;
    // What inserting its objects into a page of the project tells the project.
    if (const TSymbols* symbols = page->Symbols())
        for (int i = 0; i < symbols->Count(); ++i)
            if (TGdrSymbol* symbol = symbols->Symbol(i))
                page->SymbolAdded(symbol);
    if (const TTexts* texts = page->Texts())
        for (int i = 0; i < texts->Count(); ++i)
            if (TGdrText* text = texts->Items(i))
                page->TextAdded(text);
    if (const TLines* lines = page->Lines())
        for (int i = 0; i < lines->Count(); ++i)
            if (TGdrLine* line = lines->Line(i))
                page->LineAdded(line);
    FMain.SetLineNo(AJob.FirstLineNo + AJob.LineCount);
    FMain.SetBytesRead(AJob.FirstBytesRead + AJob.Bytes);
    ++FMain.FPagesOnWorkers;
    if (AJob.Content)
        ++FMain.FPagesAsBytes;
}

void TIoCadFile::TPageLoadRun::Settle()
{
    // A page the file ended in is read here, as its end is missing.
    if (FOpen) {
        FOpen->State = TPageLoadJob::TState::Refused;
        FJobs.push_back(std::move(FOpen));
    }
    EndWorkers();
    int refused = 0;
    for (std::size_t i = 0; i < FJobs.size() && !FMain.AbortLoading(); ++i) {
        TPageLoadJob& job = *FJobs[i];
        if (job.State == TPageLoadJob::TState::Decoded) {
            Attach(job);
            job = TPageLoadJob();
            continue;
        }
        DecodeHere(job);
        job = TPageLoadJob();
        // What the page read here changed may change the pages after it: they are decoded
        // again from here, or read here when that is no longer worth it.
        ++refused;
        const bool again = i + 1 < FJobs.size() && refused <= RefusalsPerRun && BetweenPages();
        for (std::size_t j = i + 1; j < FJobs.size(); ++j) {
            TPageLoadJob& later = *FJobs[j];
            later.Page.reset();
            later.Listed.clear();
            later.Contacts.clear();
            later.Renamed.clear();
            later.HasTextLinkId = false;
            later.MaxTextLinkId = 0;
            later.PageNo = FMain.FDrawing->Pages()->Count() + 1 + int(j - i - 1);
            later.State = again ? TPageLoadJob::TState::Waiting : TPageLoadJob::TState::Refused;
        }
        if (again) {
            {
                std::lock_guard held(FLock);
                FReady = FJobs.size();
            }
            StartWorkers(i + 1);
            EndWorkers();
        }
    }
    FJobs.clear();
    FPendingLines = 0;
    FPendingBytes = 0;
}

std::unique_ptr<TIoCadFile::TPageLoadRun> TIoCadFile::StartPageLoadRun(Int64 AFileSize)
{
    FPagesOnWorkers = 0;
    FPagesAsBytes = 0;
    const int workers = PageLoadThreads();
    // A foreign definition may carry state from page to page that this one does not; symbol
    // files, partial loads and what a data link evaluates are read here.
    if (workers < 2 || AFileSize < PageLoadFromBytes || !OwnDefinition() || FDefinitionFormat ||
        !FDrawing || SymbolMode() || IoLoadSymbolMode || SinglePagesLoad() || DataLink ||
        FOptions.AddConToCompName || FOptions.CreateJoints || PcbImport() || ReadAsTextFile() ||
        !GetIoDataType(io_PageData) || !GetIoDataType(io_PageData)->IoDecodeData() ||
        !GetIoDataType(io_SchematicData))
        return nullptr;
    // One reader more: the loading thread's own, for pages it decodes while it waits.
    if (!MakeSideReaders(FPageReaders, workers + 1))
        return nullptr;
    std::vector<TIoCadFile*> readers;
    for (int w = 0; w < workers; ++w)
        readers.push_back(FPageReaders[std::size_t(w)].get());
    return std::make_unique<TPageLoadRun>(*this, std::move(readers),
                                          FPageReaders[std::size_t(workers)].get());
}
