#pragma once

// One page of a load decoded on a worker thread: its lines, and what its records made that
// the loading thread hands to the project when the page takes its place (internal).

#include "cadfile/IoCadFile.h"
#include "document/DocPage.h"
#include "files/KvnFiles.h"
#include "files/PreparedLine.h"

#include "model/MainObject.h"

#include <QStringView>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The reading loop's test: a line that begins with a printable ASCII character (a start code)
// is not blank.
inline bool BlankReadLine(QStringView ALine)
{
    const QChar lead = ALine.isEmpty() ? QChar() : ALine[0];
    return !(lead > u' ' && lead < u'\x7f') && ALine.trimmed().isEmpty();
}

// The definition's lines of two readers are the same (a worker's reader reads what this one
// does).
bool SameDefinitionLines(const TStringList* A, const TStringList* B);
// The threads of a side count: ACount, or for 0 one a processor up to 8.
int SideThreads(int ACount);

struct TIoCadFile::TPageLoadJob {
    // The lines from the page record to its end, as views into the read-ahead's blocks held
    // here (or into copies of their own), each with what the read-ahead found for it: the
    // worker takes the record and values found there instead of cutting the line again.
    struct TLine {
        QStringView Text;
        int Block = -1; // in Blocks; -1: a copy
        int Record = -1;
        int FirstValue = 0; // in Values
        int ValueCount = -1;
        bool Prepared = false;
        bool Blank = false;
    };
    std::vector<TLine> Lines;
    // A page taken as bytes of the content (from the page record's line to behind its end
    // line): a worker decodes them into Blocks' one text and cuts its lines there.
    const char* Content = nullptr;
    Int64 ContentSize = 0;
    Int64 ContentStart = 0; // where they begin in the content
    std::vector<String> Blocks;
    std::vector<String> Copies;
    std::vector<TLineValue> Values;
    // Where the page's first line stands (the count before it) and what its lines add to the
    // bytes read, as the loading thread counts them.
    Integer FirstLineNo = 0;
    Integer FirstBytesRead = 0;
    Integer Bytes = 0;
    Integer LineCount = 0;
    // The page number it becomes (the next page of the project).
    int PageNo = 0;

    // Results of a decoding on a worker.
    enum class TState {
        Waiting,
        Decoded,
        Refused
    };
    TState State = TState::Waiting; // under the run's lock
    // The decoding met what the worker does not read (the worker's own; State tells the rest).
    bool Refusing = false;
    std::unique_ptr<TDocPage> Page;
    // Names the page's symbols add to the project's lists, in the order of their records.
    struct TListedName {
        TStringList* List = nullptr;
        String Name;
        const TStrings* SettingsNames = nullptr;
    };
    std::vector<TListedName> Listed;
    Integer MaxTextLinkId = 0;
    bool HasTextLinkId = false;
    std::vector<TKeptContactEntry> Contacts;
    QStringList Renamed;

    // Makes line AIndex the current line of AReader as the reading loop would, with what was
    // prepared for it (AScratch holds that until the line is read).
    void SetCurrentLine(TIoCadFile& AReader, std::size_t AIndex, TPreparedLine& AScratch) const;
    // The page's bytes decoded in AEncoding and cut into lines as the container cuts them.
    void DecodeBytes(const TKvnEncoding& AEncoding);
    // The lines and their text go (the page is decoded).
    void DropLines();
};

// A run of pages the loading thread meets one after another: their lines are taken as they
// come and decoded by the workers, and settled (handed to the project in page order) when a
// line outside them comes.
class TIoCadFile::TPageLoadRun {
public:
    // AOwnReader: the loading thread's for the pages it decodes while it waits (none: it only
    // waits).
    TPageLoadRun(TIoCadFile& AMain, std::vector<TIoCadFile*> AReaders, TIoCadFile* AOwnReader)
        : FMain(AMain), FReaders(std::move(AReaders)), FOwnReader(AOwnReader)
    {
        const TIoDecodeData* codes = FMain.GetIoDataType(io_PageData)->IoDecodeData();
        FPageStart = codes->CommandStartCode();
        FPageEnd = codes->CommandEndCode();
        FPageStartBytes = FPageStart.toLatin1();
        FPageEndBytes = FPageEnd.toLatin1();
    }
    ~TPageLoadRun() { EndWorkers(); }
    TPageLoadRun(const TPageLoadRun&) = delete;
    TPageLoadRun& operator=(const TPageLoadRun&) = delete;

    // The line belongs to a page of the run; false: the loading thread reads it (after
    // Settle).
    bool Take(QStringView ALine, const TPreparedLine& APrepared, bool ABlank);
    // The same for a line of AFile, which may begin a run of pages taken from the content's
    // bytes, decoded and settled at once; AFile then goes on behind them (or at a page that is
    // to be read here).
    bool Take(QStringView ALine, const TPreparedLine& APrepared, bool ABlank, TKvnFile& AFile);
    // The pages taken so far handed to the project in order (read here where refused).
    void Settle();
    // What the lines taken and not yet settled add to the bytes read.
    Integer PendingBytes() const { return FPendingBytes; }

private:
    bool BetweenPages() const;
    bool IsPageStart(QStringView ALine) const;
    // Behind the line from AAt on that begins with the page's end code; -1: none.
    Int64 PageEndAfter(const char* AData, Int64 AAt, Int64 ASize) const;
    bool PageStartAt(const char* AData, Int64 AAt, Int64 ASize) const;
    // The pages from AStart on in AFile's content; false: none was whole.
    bool TakeRun(Int64 AStart, TKvnFile& AFile);
    void StartWorkers(std::size_t AFirst);
    void EndWorkers();
    void Work(TIoCadFile* AReader, TDetachedModel* AModel);
    // Decodes AJob on AReader and gives its state; false: refused.
    bool DecodeJob(TIoCadFile* AReader, TPageLoadJob& AJob);
    // The loading thread takes pages as a worker does while any is left to take.
    void DecodeWhileWaiting();
    void DecodeHere(TPageLoadJob& AJob);
    void Attach(TPageLoadJob& AJob);

    TIoCadFile& FMain;
    std::vector<TIoCadFile*> FReaders;
    std::vector<TDetachedModel> FModels;
    TIoCadFile* FOwnReader;
    // One a pass of the loading thread (its counters join the project's with the workers').
    std::deque<TDetachedModel> FOwnModels;
    String FPageStart;
    String FPageEnd;
    QByteArray FPageStartBytes;
    QByteArray FPageEndBytes;
    // The encoding of the content the pages taken as bytes are decoded in.
    std::optional<TKvnEncoding> FEncoding;
    // A page taken as bytes and refused is read here from there on; runs end for good after a
    // few of them.
    Int64 FReadHereFrom = -1;
    int FRunsRefused = 0;
    // What each worker's heap is made writable for before it decodes (0: nothing).
    std::size_t FArenaBytes = 0;
    std::vector<std::unique_ptr<TPageLoadJob>> FJobs;
    std::unique_ptr<TPageLoadJob> FOpen;
    Integer FPendingLines = 0;
    Integer FPendingBytes = 0;

    std::mutex FLock;
    std::condition_variable FChanged;
    std::size_t FNext = 0;
    std::size_t FReady = 0;
    bool FClosed = false;
    std::vector<std::thread> FThreads;
};
