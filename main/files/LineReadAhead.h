#pragma once

// Reading a container's lines ahead on a thread of its own: the thread decodes the content in
// blocks of whole lines, finds the line ends and has a preparer cut each line (the line-format
// engine: its record and the places of its values), while the reading thread takes the lines in
// order. The container hands its lines out through it while it runs (TkvnCustomFile::NextLine),
// so every reader of the file's lines gets the next one, prepared or not.
// See main/files/README.md, "The file container".

#include "files/HeapPrefault.h"
#include "files/KvnFiles.h"
#include "files/PreparedLine.h"

#include <bit>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first CR or LF of AText from AFrom on, ASize when there is none; eight units at a time
// where the processor compares them together. Inline: it runs for every line.
inline qsizetype FindLineEnd(const char16_t* AText, qsizetype AFrom, qsizetype ASize)
{
    qsizetype at = AFrom;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    const __m128i lf = _mm_set1_epi16(short(u'\n'));
    for (; at + 8 <= ASize; at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AText + at));
        const int ends =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, lf)));
        if (ends != 0)
            return at + std::countr_zero(unsigned(ends)) / 2;
    }
#endif
    while (at < ASize && AText[at] != u'\r' && AText[at] != u'\n')
        ++at;
    return at;
}
// Where the next line starts after the end at AEnd (< ASize): a CR LF or LF CR pair is one end.
inline qsizetype SkipLineEnd(const char16_t* AText, qsizetype AEnd, qsizetype ASize)
{
    const char16_t first = AText[AEnd++];
    if (AEnd < ASize && (AText[AEnd] == u'\r' || AText[AEnd] == u'\n') && AText[AEnd] != first)
        ++AEnd;
    return AEnd;
}
// The end of a block of whole lines of content AData[AStart, ALast) (units of AUnit bytes, big
// endian when ABig) of about AWindow bytes: behind a run of line-end characters, so that no CR LF
// or LF CR pair is split (a longer line makes a longer block).
Int64 LineBlockEnd(const char* AData, Int64 AStart, Int64 ALast, int AUnit, bool ABig,
                   Int64 AWindow);
// Where the line after the one starting at AAt begins in single-byte units AData[0, ASize) (the
// line ends as for FindLineEnd and SkipLineEnd).
Int64 NextLineStart(const char* AData, Int64 AAt, Int64 ASize);

class TLineReadAhead {
public:
    // Reads AData[AStart, ASize) in AEncoding. The content must not change until Stop.
    TLineReadAhead(const char* AData, Int64 AStart, Int64 ASize, const TKvnEncoding& AEncoding,
                   std::unique_ptr<TLinePreparer> APreparer);
    ~TLineReadAhead();
    TLineReadAhead(const TLineReadAhead&) = delete;
    TLineReadAhead& operator=(const TLineReadAhead&) = delete;

    // The next line, as a view valid until the next call, and all of APrepared (when given);
    // false at the end. Raises what the thread met (out of memory) at the line where it met it.
    bool Next(QStringView& ALine, TPreparedLine* APrepared);
    // Ends the thread and waits for it. ARest: the lines of the block in hand not handed out
    // (the view last handed out stays valid in it); APosition: where the content after that
    // block starts.
    void Stop(String& ARest, qsizetype& ARestFrom, Int64& APosition);
    // Where the line last handed out starts in the content; -1 when none was or when the
    // content is of two-byte units.
    Int64 LastLineStart() const;

    // Blocks of this many bytes, a few of them ahead: they stay in the processor's caches.
    static constexpr Int64 BlockBytes = 64 * 1024;
    static constexpr int Blocks = 4;

private:
    struct TLine {
        qsizetype Start;
        qsizetype Length;
        qsizetype Next; // where the line after it starts
        int Record;
        int FirstValue;
        int ValueCount;
    };
    // Apart in the processor's caches: the thread appends to one block's lines while the
    // reading thread reads another's.
    struct alignas(128) TBlock {
        String Text;
        std::vector<TLine> Lines;
        std::vector<TLineValue> Values;
        Int64 Begin = 0;   // where the block starts in the content
        Int64 End = 0;     // where the content after the block starts
        bool Last = false; // nothing after it: the content ended (or the thread failed)
        std::exception_ptr Failure;
    };
    void Run();
    // The thread's work for one block; false at the content's end.
    bool Fill(TBlock& ABlock);
    // Gives back the block in hand when its lines are all handed out and waits for the next one
    // with lines; false at the end.
    [[gnu::noinline]] bool TakeBlock();

    const char* FData;
    Int64 FSize;
    Int64 FLast; // the end of whole units
    Int64 FAt;   // the thread's position
    TKvnEncoding FEncoding;
    int FUnit;
    bool FBig;
    std::unique_ptr<TLinePreparer> FPreparer;

    std::mutex FLock;
    std::condition_variable FFilled;
    std::condition_variable FFreed;
    std::vector<TBlock> FBlocks;
    // Blocks are filled and taken in ring order: FFillCount filled in all, FTakeCount taken.
    int FFillCount = 0;
    int FTakeCount = 0;
    bool FStop = false;

    // The reading thread's block in hand (none: nullptr) and its next line.
    TBlock* FHand = nullptr;
    std::size_t FHandLine = 0;
    std::size_t FHandCount = 0; // its lines
    bool FEnded = false;
    Int64 FEndPosition;
    // The heap the loading thread fills is mapped ahead of it meanwhile.
    THeapPrefault FPrefault;
    std::thread FThread;
};
