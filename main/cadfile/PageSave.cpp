// The pages of a save formatted on worker threads and written in page order.

#include "cadfile/IoCadFile.h"
#include "cadfile/PageLoadJob.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/KvnFiles.h"
#include "model/MainObject.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> PageSaveThreadCount{0};

// Pages formatted ahead of the one being written, a few a worker: enough to keep every worker
// busy while a large page is written, without holding the file twice in memory.
constexpr int PagesAheadPerWorker = 4;

} // namespace

bool SameDefinitionLines(const TStringList* A, const TStringList* B)
{
    if (!A || !B || A->Count() != B->Count())
        return false;
    for (int i = 0; i < A->Count(); ++i)
        if (A->Strings(i) != B->Strings(i))
            return false;
    return true;
}

void TIoCadFile::SetPageSaveThreads(int ACount)
{
    PageSaveThreadCount = std::max(ACount, 0);
}

int SideThreads(int ACount)
{
    return ACount > 0 ? ACount : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

int TIoCadFile::PageSaveThreads()
{
    return SideThreads(PageSaveThreadCount);
}

bool TIoCadFile::MakeSideReaders(std::vector<std::unique_ptr<TIoCadFile>>& AReaders,
                                 int ACount) const
{
    // A definition gone since this reader was made would be asked for: none is.
    if (int(AReaders.size()) < ACount && !QFileInfo::exists(DefFileName()))
        return false;
    while (int(AReaders.size()) < ACount) {
        auto reader = std::make_unique<TIoCadFile>(FMadeOfFileName, FProjectFile, false,
                                                   FMadeOfDirectory, FMadeOfAltDefinition);
        // A definition changed on disk since would read and write other records.
        if (reader->ErrorMessage() != NoError || !reader->SaveFormatFound() ||
            !reader->LoadFormatFound() ||
            !SameDefinitionLines(reader->DefinitionLines(), DefinitionLines()))
            return false;
        AReaders.push_back(std::move(reader));
    }
    return true;
}

void TIoCadFile::MirrorPageSaveState(const TIoCadFile& AMain)
{
    // A save that ended by an exception left its mirror as it was.
    if (FMirrorSwapped)
        EndPageSaveMirror();
    InitObjectData();
    FDrawing = AMain.FDrawing;
    FCurPage = AMain.FCurPage;
    SaveDateTime = AMain.SaveDateTime;
    SubDrawingSave = AMain.SubDrawingSave;
    DataLink = AMain.DataLink;
    LoadMode = AMain.LoadMode;
    FXYZCode = AMain.FXYZCode;
    FXYZTempCode = AMain.FXYZTempCode;
    SetXYZCodes(FXYZCode, true);
    InitAllDataFields(0);
    SwopAllSaveAsIoDecodeData();
    FMirrorSwapped = true;
    PointOffset = AMain.PointOffset;
    ProjectScale = AMain.ProjectScale;
    SetAbsolutCoors(AMain.AbsolutCoors());
    SetSymbolMode(false);
    SetFileFormat(AMain.FileFormat());
    SetSaveFileName(AMain.SaveFileName());
    SetFileTime(AMain.FileTime());
    SetLayNames(AMain.LayNames());
    SetDocLayNames(AMain.DocLayNames());
    SetErrorMessage(NoError);
    SetIoDataError(NoIoDataError);
    SetIoErrorNo(0);
    SetWriteCapture(true);
    SetWriteBuffered(true);
    if (TIODataType* state = GetIoDataType(AMain.IoMainState()))
        SetIoMainState(state);
}

void TIoCadFile::EndPageSaveMirror()
{
    String rest;
    TakeCapturedText(rest);
    SetWriteBuffered(false);
    SetWriteCapture(false);
    if (FMirrorSwapped)
        SwopAllSaveAsIoDecodeData();
    FMirrorSwapped = false;
    FDrawing = nullptr;
    FCurPage = nullptr;
    FSavePage = nullptr;
    SetLayNames(nullptr);
    SetDocLayNames(nullptr);
}

bool TIoCadFile::SavePagesOnWorkers(TIODataType* ARecord)
{
    const TDocPages* pages = FDrawing->Pages();
    const int count = pages->Count();
    const int workers = std::min(PageSaveThreads(), count);
    // A foreign definition may carry state from page to page that this one does not.
    if (workers < 2 || !TakesRecords() || !kvnFile() || !OwnDefinition() || FDefinitionFormat ||
        !FProjectFile)
        return false;
    if (!MakeSideReaders(FPageWriters, workers))
        return false;
    const TIo_DataType kind = ARecord->io_DataType();
    for (int w = 0; w < workers; ++w)
        FPageWriters[w]->MirrorPageSaveState(*this);
    // The designation lists' indexes, which the page records look up, are made here: made on
    // first use by two workers at once, one's was lost.
    if (const TReferenceIDs* ids = FDrawing->ReferenceIDs())
        for (TAspectKind aspect : {asFunction, asLocation, asProduct})
            if (const TReferenceIDList* list = ids->List(aspect))
                list->MakeIndexes();

    // Each worker encodes its pages too: the bytes are all that is left to the writing.
    const TKvnEncoding encoding = kvnFile()->EncodingOfWrites();
    struct TSlot {
        QByteArray Bytes;
        bool Done = false;
    };
    std::vector<TSlot> formatted(static_cast<size_t>(count));
    std::mutex lock;
    std::condition_variable changed;
    int next = 0;
    int written = 0;
    bool stop = false;
    std::exception_ptr failure;
    // The memory of written pages goes back to the workers: a page's bytes in fresh memory each
    // time are mapped and faulted in again and again.
    std::vector<QByteArray> spare;
    const int ahead = workers * PagesAheadPerWorker;

    auto work = [&, pages, kind](TIoCadFile* AWriter) {
        // The writer's own texts note their changes in counters of this thread: the model's
        // process-wide ones were written by every worker at once. Nothing of the project
        // changes, so nothing is joined afterwards.
        const TApartModel apart;
        TIODataType* record = AWriter->GetIoDataType(kind);
        String text;
        QByteArray bytes;
        for (;;) {
            int page = 0;
            {
                std::unique_lock held(lock);
                changed.wait(held, [&] { return stop || next >= count || next < written + ahead; });
                if (stop || next >= count)
                    return;
                page = next++;
            }
            try {
                AWriter->SaveAPage(record, pages->Page(page), page + 1);
                AWriter->TakeCapturedText(text);
                {
                    std::lock_guard held(lock);
                    if (!spare.empty()) {
                        bytes.swap(spare.back());
                        spare.pop_back();
                    }
                }
                encoding.EncodeInto(bytes, text);
            } catch (...) {
                std::lock_guard held(lock);
                if (!failure)
                    failure = std::current_exception();
                stop = true;
                changed.notify_all();
                return;
            }
            {
                std::lock_guard held(lock);
                formatted[size_t(page)].Bytes.swap(bytes);
                formatted[size_t(page)].Done = true;
                // A writer that failed stops the rest: nothing after its page is written.
                if (AWriter->IoErrorNo() != 0)
                    stop = true;
            }
            changed.notify_all();
        }
    };
    // The workers end and are waited for on every way out, an exception here included.
    struct TWorkers {
        std::mutex& Lock;
        std::condition_variable& Changed;
        bool& Stop;
        std::vector<std::thread> Threads;
        void End()
        {
            {
                std::lock_guard held(Lock);
                Stop = true;
            }
            Changed.notify_all();
            for (std::thread& thread : Threads)
                if (thread.joinable())
                    thread.join();
        }
        ~TWorkers() { End(); }
    } running{lock, changed, stop, {}};
    running.Threads.reserve(size_t(workers));
    for (int w = 0; w < workers; ++w)
        running.Threads.emplace_back(work, FPageWriters[size_t(w)].get());

    QByteArray bytes;
    for (int i = 0; i < count && IoErrorNo() == 0; ++i) {
        {
            std::unique_lock held(lock);
            changed.wait(held, [&] { return formatted[size_t(i)].Done || stop; });
            if (!formatted[size_t(i)].Done)
                break;
            bytes.swap(formatted[size_t(i)].Bytes);
        }
        WriteEncodedText(bytes);
        {
            std::lock_guard held(lock);
            written = i + 1;
            spare.push_back(QByteArray());
            spare.back().swap(bytes);
        }
        changed.notify_all();
        if (FSaveGaugeOn)
            UpdateGauge(1, !FUseProgressbarWhenSaving);
    }
    running.End();

    for (int w = 0; w < workers; ++w) {
        TIoCadFile& writer = *FPageWriters[size_t(w)];
        if (IoErrorNo() == 0 && writer.IoErrorNo() != 0)
            SetIoErrorNo(writer.IoErrorNo());
        if (ErrorMessage() == NoError && writer.ErrorMessage() != NoError)
            SetErrorMessage(writer.ErrorMessage());
        if (IoDataError() == NoIoDataError && writer.IoDataError() != NoIoDataError)
            SetIoDataError(writer.IoDataError());
        writer.EndPageSaveMirror();
    }
    if (failure)
        std::rethrow_exception(failure);
    return true;
}
