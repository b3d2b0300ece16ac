/*
 * Recompresses the streams of a PDF while it is being written, and hands finished files to the PDF
 * pass in a separately loaded module. TPdfStreamPacker is the device written to: the bytes go to
 * the file unchanged, and Scan cuts the streams out of them by way of Walk or Inflate. EndStream
 * queues each complete, non-empty stream for the workers, and Packed later looks up the result by
 * the stream's raw bytes. The scanning state belongs to the writing thread alone, while the jobs
 * are shared under FMutex. TPdfWriterDeflate sets the zlib level on its thread; at level 0 the
 * streams are stored blocks, which Walk can follow without inflating.
 */
#include "platform/pdf/PdfExtras.h"

#include "platform/pdf/PdfDeflate.h"
#include "platform/pdf/PdfPassRoutines.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LazyModule.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace {

// The characters 0x80 to 0x9F of Windows-1252 (0: no character there).
constexpr char16_t WinAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// What the writer puts between a stream's dictionary and its data.
constexpr std::string_view StreamStart = ">>\nstream\n";
// A stream that inflates beyond this is left to the pass.
constexpr std::size_t MaxPlainBytes = 64 << 20;

// Only narrows the search: Packed compares the bytes as well, so a collision does no harm.
// EndStream and Packed must hash the same bytes.
std::size_t BytesHash(const unsigned char* AData, std::size_t ASize)
{
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(AData), ASize));
}

// The plain data of a zlib stream of stored blocks (the walk that found its end checked their
// form): the blocks' bytes one after another.
void TakeStoredPlain(const std::string& ARaw, std::string& APlain)
{
    APlain.clear();
    std::size_t At = 2;
    for (;;) {
        const auto Of = [&ARaw](std::size_t I) {
            return unsigned(static_cast<unsigned char>(ARaw[I]));
        };
        const unsigned Head = Of(At);
        const std::size_t Len = Of(At + 1) | Of(At + 2) << 8;
        APlain.append(ARaw, At + 5, Len);
        // Each block has 5 bytes before its data: the head, LEN and its complement. With the first
        // block at 2 and a LEN of 3, the data is at 7 to 9 and the next block at 10.
        At += 5 + Len;
        if (Head & 1)
            return;
    }
}

// The level of TPdfWriterDeflate on this thread; -1: none.
thread_local int WriterLevel = -1;

} // namespace

// zlib's own entry, defined here so that the writer's library, which calls it to begin each
// stream, finds this one first: the same call as zlib's, with the scope's level.
extern "C" __attribute__((visibility("default"))) int
deflateInit_(z_streamp AStream, int ALevel, const char* AVersion, int AStreamSize)
{
    if (WriterLevel >= 0)
        ALevel = WriterLevel;
    return deflateInit2_(AStream, ALevel, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, AVersion,
                         AStreamSize);
}

TPdfWriterDeflate::TPdfWriterDeflate(int ALevel) : FOld(WriterLevel)
{
    // The clamp also keeps a negative argument from meaning "none": -1 becomes 0, stored blocks.
    WriterLevel = std::clamp(ALevel, 0, 9);
}

TPdfWriterDeflate::~TPdfWriterDeflate()
{
    // Scopes nest, so they must end in reverse order, and on the thread that began them, because
    // the level is per thread.
    WriterLevel = FOld;
}

// Owns zlib's inflating state. inflateEnd may run only after a successful start, and a copy would
// release the same state twice.
struct TPdfStreamPacker::TInflater {
    z_stream Z{};
    bool Ready = false;
    TInflater() { Ready = inflateInit(&Z) == Z_OK; }
    ~TInflater()
    {
        if (Ready)
            inflateEnd(&Z);
    }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;
};

TPdfStreamPacker::TPdfStreamPacker(const String& AFileName, std::size_t AWorkers)
    : FFile(AFileName), FMaxWorkers(AWorkers == 0 ? PdfDeflateThreads() : AWorkers)
{}

TPdfStreamPacker::~TPdfStreamPacker()
{
    // The workers use the jobs and the mutex, so they are joined before any member goes away.
    Stop();
    close();
}

bool TPdfStreamPacker::open(OpenMode AMode)
{
    // Only plain writing is accepted, with or without Truncate, since the file is truncated
    // anyway. Append, Text and reading are refused.
    if ((AMode & ~QIODevice::Truncate) != QIODevice::WriteOnly)
        return false;
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return QIODevice::open(QIODevice::WriteOnly);
}

void TPdfStreamPacker::close()
{
    if (isOpen())
        QIODevice::close();
    // Buffered bytes may fail to reach the disk only now, so FWriteFailed is not final before the
    // close. A second close finds nothing open and does nothing.
    if (FFile.isOpen() && !FFile.flush())
        FWriteFailed = true;
    FFile.close();
}

qint64 TPdfStreamPacker::writeData(const char* AData, qint64 ASize)
{
    if (FFile.write(AData, ASize) != ASize) {
        FWriteFailed = true;
        return -1;
    }
    Scan(AData, std::size_t(ASize));
    return ASize;
}

void TPdfStreamPacker::Scan(const char* AData, std::size_t ASize)
{
    // AData may point into this string, so it has to live outside the loop.
    std::string Rest; // what follows a stream's start in the searched bytes
    while (ASize > 0) {
        // Walk and Inflate may take 0 bytes, but they have then left their state, so the next turn
        // searches the same bytes and the loop moves on.
        if (FWalking) {
            const std::size_t Used = Walk(AData, ASize);
            AData += Used;
            ASize -= Used;
            continue;
        }
        if (FInflater) {
            const std::size_t Used = Inflate(AData, ASize);
            AData += Used;
            ASize -= Used;
            continue;
        }
        FWindow.append(AData, ASize);
        ASize = 0;
        const std::size_t At = FWindow.find(StreamStart);
        if (At == std::string::npos) {
            // Keeps the last 9 bytes, one less than the 10 of StreamStart, so that a start split
            // between two writes is still found.
            if (FWindow.size() >= StreamStart.size())
                FWindow.erase(0, FWindow.size() - (StreamStart.size() - 1));
            return;
        }
        Rest = FWindow.substr(At + StreamStart.size());
        FWindow.clear();
        FWalking = true;
        FWalkAt = FWalkPlain = 0;
        AData = Rest.data();
        ASize = Rest.size();
    }
}

// Follows stored blocks from header to header, collecting the raw bytes in FRaw, and returns how
// many of the new bytes belong to the stream. FWalkAt is the offset of the next block and
// FWalkEnd, once not 0, the end of the stream. Anything but a stored block hands the whole stream
// to Inflate.
std::size_t TPdfStreamPacker::Walk(const char* AData, std::size_t ASize)
{
    const std::size_t Old = FRaw.size();
    FRaw.append(AData, ASize);
    const auto At = [this](std::size_t I) { return unsigned(static_cast<unsigned char>(FRaw[I])); };
    bool Stored = true;
    if (FWalkAt == 0) {
        if (FRaw.size() < 2)
            return ASize;
        // zlib's header: deflate, no preset dictionary, its check.
        Stored = (At(0) & 0x0F) == 8 && (At(0) * 256 + At(1)) % 31 == 0 && !(At(1) & 0x20);
        FWalkAt = 2;
    }
    while (Stored) {
        if (FWalkEnd != 0) {
            // After the final block: its Adler-32 of the plain data, then the stream's end.
            if (FRaw.size() < FWalkEnd)
                return ASize;
            const std::size_t After = FRaw.size() - FWalkEnd;
            FRaw.resize(FWalkEnd);
            EndStream(true, true);
            return ASize - After;
        }
        // FWalkAt may lie beyond the bytes at hand when a block's data is still arriving; the walk
        // resumes with the next write.
        if (FRaw.size() < FWalkAt + 5)
            return ASize;
        // A stored block begins on a byte: its type and final bit, then LEN and its complement.
        const unsigned Head = At(FWalkAt);
        const unsigned Len = At(FWalkAt + 1) | At(FWalkAt + 2) << 8;
        const unsigned NotLen = At(FWalkAt + 3) | At(FWalkAt + 4) << 8;
        if ((Head & ~1u) != 0 || Len != (~NotLen & 0xFFFF)) {
            Stored = false;
            break;
        }
        FWalkPlain += Len;
        if (FWalkPlain > MaxPlainBytes) {
            // Too large: left to the pass, and its bytes searched again as the inflating did.
            FRaw.resize(Old);
            EndStream(false);
            return 0;
        }
        // A stream with one block of 3 bytes moves FWalkAt from 2 to 10 and ends at 14, after the
        // 4 bytes of the checksum.
        FWalkAt += 5 + Len;
        if (Head & 1)
            FWalkEnd = FWalkAt + 4;
    }
    // Not the writer's stored blocks: inflated from the stream's start, as before.
    std::string Pending;
    // Inflate appends what it takes to FRaw, so the bytes collected so far must leave it first or
    // they would be there twice.
    std::swap(Pending, FRaw);
    FWalking = false;
    FInflater = std::make_unique<TInflater>();
    if (!FInflater->Ready) {
        FInflater.reset();
        return 0;
    }
    const std::size_t Used = Inflate(Pending.data(), Pending.size());
    if (FInflater)
        return ASize;
    // Used counts from the stream's start, but the caller wants its share of the new bytes. With
    // 100 bytes from earlier writes and 50 new ones, a stream ending at 120 takes 20, and the
    // other 30 are searched.
    return Used > Old ? Used - Old : 0;
}

std::size_t TPdfStreamPacker::Inflate(const char* AData, std::size_t ASize)
{
    constexpr std::size_t Chunk = 1 << 16;
    z_stream& Z = FInflater->Z;
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData));
    // zlib counts input in 32 bits; Scan calls again for anything above that.
    const std::size_t Given = std::min<std::size_t>(ASize, UINT_MAX);
    Z.avail_in = uInt(Given);
    for (;;) {
        const std::size_t Old = FPlain.size();
        FPlain.resize(Old + Chunk);
        Z.next_out = reinterpret_cast<Bytef*>(FPlain.data() + Old);
        Z.avail_out = uInt(Chunk);
        const int R = inflate(&Z, Z_NO_FLUSH);
        FPlain.resize(Old + Chunk - Z.avail_out);
        const std::size_t Used = Given - Z.avail_in;
        if (R == Z_STREAM_END) {
            FRaw.append(AData, Used);
            EndStream(true);
            return Used;
        }
        // Z_BUF_ERROR only means no progress. It comes when the last turn filled the chunk exactly
        // and nothing was left to write.
        if ((R != Z_OK && R != Z_BUF_ERROR) || FPlain.size() > MaxPlainBytes) {
            // Not a flate stream after all (or too large): its bytes are searched again.
            EndStream(false);
            return 0;
        }
        // Used-up input is not enough to stop: with the output full, zlib may still hold plain
        // data, so another turn is needed.
        if (Z.avail_in == 0 && Z.avail_out > 0) {
            FRaw.append(AData, Used);
            return Used;
        }
    }
}

void TPdfStreamPacker::EndStream(bool AComplete, bool AStored)
{
    FInflater.reset();
    // Taken before the counters and buffers are reset below. For stored blocks FPlain is unused
    // and the walk's count decides.
    const bool Empty = AStored ? FWalkPlain == 0 : FPlain.empty();
    FWalking = false;
    FWalkAt = FWalkEnd = FWalkPlain = 0;
    std::string Raw, Plain;
    std::swap(Raw, FRaw);
    std::swap(Plain, FPlain);
    if (!AComplete || Empty)
        return;
    const std::size_t Hash =
        BytesHash(reinterpret_cast<const unsigned char*>(Raw.data()), Raw.size());
    std::unique_lock Lock(FMutex);
    FJobs.push_back(TJob{std::move(Raw), std::move(Plain), {}, false, false, AStored});
    FByHash.emplace(Hash, FJobs.size() - 1);
    // One worker is added per job up to the limit, so a file with two streams starts two at most.
    const bool StartWorker = FWorkers.size() < FMaxWorkers;
    Lock.unlock();
    if (StartWorker) {
        try {
            FWorkers.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // The jobs wait for the workers there are, or for Packed.
        }
    }
    FWake.notify_one();
}

bool TPdfStreamPacker::PackJob(TJob& AJob, std::string& APacked)
{
    // Stored data is unpacked here rather than in EndStream, which keeps that copying off the
    // writing thread when a worker does the job.
    if (AJob.Stored)
        TakeStoredPlain(AJob.Raw, AJob.Plain);
    return PdfDeflate(reinterpret_cast<const unsigned char*>(AJob.Plain.data()), AJob.Plain.size(),
                      APacked);
}

void TPdfStreamPacker::Work()
{
    std::unique_lock Lock(FMutex);
    for (;;) {
        FWake.wait(Lock, [this] { return FStopping || FNext < FJobs.size(); });
        if (FStopping)
            return;
        // Advancing FNext under the lock gives the job to one worker only. The reference is used
        // after unlocking, so FJobs must keep its elements in place while it grows.
        TJob& J = FJobs[FNext++];
        Lock.unlock();
        std::string Packed;
        const bool Ok = PackJob(J, Packed);
        Lock.lock();
        J.Packed = std::move(Packed);
        // The plain data has served its purpose, but Raw stays because Packed compares against it.
        J.Plain = std::string();
        J.Ok = Ok;
        J.Done = true;
        // Callers of Packed may wait for different jobs, so all are woken and check their own.
        FDone.notify_all();
    }
}

void TPdfStreamPacker::Stop()
{
    {
        // Set under the lock, or a worker between its check and its sleep could miss the wake-up.
        // Jobs already taken are finished, the rest are left.
        const std::lock_guard Lock(FMutex);
        FStopping = true;
    }
    FWake.notify_all();
    for (std::thread& T : FWorkers)
        T.join();
    FWorkers.clear();
}

// Returns the deflated form of a raw stream seen earlier, waiting if a worker still has it; null
// when the stream is unknown or its deflating failed. The pointer leads into the job, so it must
// not outlive the packer. Among identical streams the first match serves.
const std::string* TPdfStreamPacker::Packed(const unsigned char* ARaw, std::size_t ASize)
{
    const std::size_t Hash = BytesHash(ARaw, ASize);
    std::unique_lock Lock(FMutex);
    const auto [From, To] = FByHash.equal_range(Hash);
    for (auto It = From; It != To; ++It) {
        TJob& J = FJobs[It->second];
        if (J.Raw.size() != ASize || std::memcmp(J.Raw.data(), ARaw, ASize) != 0)
            continue;
        if (!J.Done && FWorkers.empty()) {
            // No worker could be started: packed here.
            J.Ok = PackJob(J, J.Packed);
            J.Plain = std::string();
            J.Done = true;
        }
        FDone.wait(Lock, [&J] { return J.Done; });
        return J.Ok ? &J.Packed : nullptr;
    }
    return nullptr;
}

bool PdfWinAnsi(const String& AText, std::string& AOut)
{
    AOut.clear();
    AOut.reserve(std::size_t(AText.size()));
    for (const QChar Ch : AText) {
        const char16_t C = Ch.unicode();
        if ((C >= 0x20 && C < 0x7F) || (C >= 0xA0 && C <= 0xFF)) {
            AOut += char(C);
            continue;
        }
        const auto* Hit = std::find(std::begin(WinAnsiHigh), std::end(WinAnsiHigh), C);
        // A zero in the table marks a gap, so without this test a NUL character would match one
        // and come out as 0x81. Control characters, such as a line break, also end here, with AOut
        // partly filled.
        if (C == 0 || Hit == std::end(WinAnsiHigh))
            return false;
        // The position gives the code: the euro sign at 0 becomes 0x80, and 0x201C at 19 becomes
        // 0x93.
        AOut += char(0x80 + (Hit - std::begin(WinAnsiHigh)));
    }
    return true;
}

namespace {

const TPdfPassRoutines& PassRoutines()
{
    // Made on the first call and shared by both forms of WritePdfExtras.
    static TLazyModule Module(PdfPassModuleFile, PdfPassEntry, PdfPassVersion);
    return Module.Routines<TPdfPassRoutines>();
}

} // namespace

void WritePdfExtras(const String& AInput, const String& AOutput, const TPdfExtras& AExtras,
                    TPdfStreamPacker* APacked)
{
    String Error;
    if (!PassRoutines().WriteExtras(AInput, AOutput, AExtras, APacked, Error))
        throw Exception(Error);
}

void WritePdfExtras(const std::vector<String>& AInputs, const String& AOutput,
                    const TPdfExtras& AExtras, const std::vector<TPdfStreamPacker*>& APacked,
                    bool ALeadIns)
{
    // A vector of packers does not convert to a vector of the base class pointers the pass takes,
    // so each pointer is converted, in the same order.
    const std::vector<TPdfPackedStreams*> Packed(APacked.begin(), APacked.end());
    String Error;
    if (!PassRoutines().WriteJoined(AInputs, AOutput, AExtras, Packed, ALeadIns, Error))
        throw Exception(Error);
}
