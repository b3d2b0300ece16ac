#pragma once

// What a PDF drawn page by page with QPdfWriter gets afterwards: its author, the outline and the
// link annotations of its pages, given in the pixels of the canvas each page was drawn on (Y
// downwards) and turned into PDF points (Y upwards) here.

#include "platform/rtl/Types.h"

#include <QFile>
#include <QIODevice>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct TPdfRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0; // canvas pixels, Y down

    bool operator==(const TPdfRect&) const = default;
};

struct TPdfOutlineItem {
    String Title;
    int Page = 0; // 0-based
    std::vector<TPdfOutlineItem> Children;
};

enum class TPdfHighlight {
    InvertContent, // /H /I
    InvertBorder   // /H /O
};

enum class TPdfAction {
    JavaScript,
    Uri,
    GoTo
};

struct TPdfLink {
    TPdfRect Rect;
    TPdfHighlight Highlight = TPdfHighlight::InvertContent;
    TPdfAction Action = TPdfAction::GoTo;
    String Text;       // the script or the address
    int DestPage = 0;  // 0-based, GoTo
    TPdfRect DestRect; // on the destination page, GoTo in fit-rectangle mode
};

// A text laid over its drawing as invisible text, so viewers find and copy it: its base line from
// Start to End and the top of its capitals at Top (canvas pixels, Y down). It is written in a
// standard font stretched to that box.
struct TPdfText {
    std::string WinAnsi; // the text in the Windows-1252 code page (PdfWinAnsi)
    double StartX = 0, StartY = 0, EndX = 0, EndY = 0, TopX = 0, TopY = 0;
};

struct TPdfPageExtras {
    double PixelsPerInch = 72;   // of the canvas the page was drawn on
    std::vector<TPdfLink> Links; // in the order they are written
    std::vector<TPdfText> Texts; // in reading order of the drawing
};

struct TPdfExtras {
    String Author;
    std::vector<TPdfOutlineItem> Outline;
    std::vector<TPdfPageExtras> Pages; // by page index; fewer entries than pages is fine
};

// The level (libdeflate's, 1 to 12) at which the pass and the packer deflate the streams. On the
// 500 generated pages' 205 MB of plain streams zlib's level 5 gave 45.0 MB for 3.1 s of CPU,
// libdeflate's 6 43.4 MB for 2.5 s, 7 42.8 MB for 4.4 s, 8 41.1 MB for 8.9 s (the export on
// the band pool 1.9 s against 1.1 s at 6), 10 37.2 MB for 17 s.
constexpr int PdfCompressionLevel = 8;

// While it lives, the zlib streams begun on this thread (a PDF writer's page streams) deflate at
// ALevel instead of the level their code asks for. The pass deflates every flate stream anew, so
// the writer's own deflate only has to be quick: at zlib's default it was half the drawing
// thread's time. Scopes nest; other threads keep their levels.
class TPdfWriterDeflate {
public:
    explicit TPdfWriterDeflate(int ALevel);
    ~TPdfWriterDeflate();
    TPdfWriterDeflate(const TPdfWriterDeflate&) = delete;
    TPdfWriterDeflate& operator=(const TPdfWriterDeflate&) = delete;

private:
    int FOld;
};

// The level of a PDF writer's deflate when the pass follows: stored. The temporary file then
// holds the plain page streams (178 MB for 500 dense pages, 44 MB in the end); level 1 took 1.7 s
// more of the 500 pages' 9.7 s.
constexpr int PdfWriterDeflateLevel = 0;

// The streams a PDF writer's device packed while the writer wrote them (the pass takes them from
// there instead of packing them again).
class TPdfPackedStreams {
public:
    // The packed bytes of the stream whose data, as the writer wrote it, is ARaw, waiting for the
    // workers when it is still being packed; nullptr for data that did not go by.
    virtual const std::string* Packed(const unsigned char* ARaw, std::size_t ASize) = 0;

protected:
    ~TPdfPackedStreams() = default;
};

// The device a PDF writer writes its file through when the pass follows: every flate stream
// that goes by is inflated and deflated anew, at the pass's level, by worker threads while the
// writer draws on, so the pass finds the work done. What it writes reaches the file unchanged.
class TPdfStreamPacker : public QIODevice, public TPdfPackedStreams {
public:
    // At most AWorkers threads deflate (0: PdfDeflateThreads()); several packers that fill at
    // once each take a share.
    explicit TPdfStreamPacker(const String& AFileName, std::size_t AWorkers = 0);
    ~TPdfStreamPacker() override;
    TPdfStreamPacker(const TPdfStreamPacker&) = delete;
    TPdfStreamPacker& operator=(const TPdfStreamPacker&) = delete;

    // Opens the file for writing (only WriteOnly is accepted).
    bool open(OpenMode AMode) override;
    // Flushes and closes the file; the workers go on.
    void close() override;
    bool isSequential() const override { return true; }
    // A write or the final flush to the file failed: the file is incomplete.
    bool WriteFailed() const { return FWriteFailed; }
    const std::string* Packed(const unsigned char* ARaw, std::size_t ASize) override;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* AData, qint64 ASize) override;

private:
    struct TJob {
        std::string Raw, Plain, Packed; // Plain only until it is packed
        bool Done = false, Ok = false;
        bool Stored = false; // Plain is still to be taken out of Raw's stored blocks
    };
    void Scan(const char* AData, std::size_t ASize);
    // Follows the stored blocks of the current stream (the writer's level 0) through AData: the
    // bytes are kept, not inflated, and the worker takes the plain data out. Answers the bytes
    // of AData it used; after a block that is not stored the stream is inflated from its start.
    std::size_t Walk(const char* AData, std::size_t ASize);
    // Inflates into the current stream; answers the bytes of AData after its end (all of them
    // used: ASize).
    std::size_t Inflate(const char* AData, std::size_t ASize);
    void EndStream(bool AComplete, bool AStored = false);
    // The job's plain data (taken out of its stored blocks first) deflated at the pass's level.
    static bool PackJob(TJob& AJob, std::string& APacked);
    void Work();
    void Stop();

    QFile FFile;
    bool FWriteFailed = false;
    std::string FWindow; // the bytes outside streams not searched to the end yet
    struct TInflater;
    std::unique_ptr<TInflater> FInflater; // set inside a stream being inflated
    std::string FRaw, FPlain;             // of the stream being walked or inflated
    bool FWalking = false;                // inside a stream of stored blocks so far
    std::size_t FWalkAt = 0;              // where in FRaw the next block begins
    std::size_t FWalkPlain = 0;           // its plain bytes so far
    std::size_t FWalkEnd = 0;             // the stream's end once its final block is found
    std::mutex FMutex;
    std::condition_variable FWake, FDone;
    std::deque<TJob> FJobs; // stable: workers hold references
    std::size_t FNext = 0;  // the first job no worker has taken
    std::unordered_multimap<std::size_t, std::size_t> FByHash;
    std::vector<std::thread> FWorkers;
    std::size_t FMaxWorkers = 0;
    bool FStopping = false;
};

// AText in the Windows-1252 code page of the standard fonts; false when a character has no code
// there (such texts need a font of their own).
bool PdfWinAnsi(const String& AText, std::string& AOut);

// Reads AInput, adds the extras and writes AOutput with compressed streams and object streams.
// APacked, the device AInput was written through, gives the streams it packed already. Raises
// Exception naming the file when either cannot be read or written. The pass is the program
// module PdfPassModuleFile (libqpdf), loaded on the first call; without it, Exception naming
// the module file.
void WritePdfExtras(const String& AInput, const String& AOutput, const TPdfExtras& AExtras,
                    TPdfStreamPacker* APacked = nullptr);
// The same over several inputs written one after another: the output holds the pages of each
// after those of the inputs before it (AExtras by the joined page index). APacked holds the
// packer of each input, or is empty. With ALeadIns the first page of every input after the
// first is left out.
void WritePdfExtras(const std::vector<String>& AInputs, const String& AOutput,
                    const TPdfExtras& AExtras, const std::vector<TPdfStreamPacker*>& APacked,
                    bool ALeadIns = false);
