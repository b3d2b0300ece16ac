/*
 * Decodes content into blocks of whole lines on a background thread and hands the lines out in
 * order to one reading thread. Run fills a ring of blocks through Fill, which finds its cut with
 * LineBlockEnd; Next serves the block in hand and goes to TakeBlock only when that runs out. The
 * two sides share the two counts and the stop flag under FLock, while a block's contents belong to
 * one side at a time and are used without the lock. Stop joins the thread and gives back the lines
 * not yet handed out.
 */
#include "files/LineReadAhead.h"

Int64 LineBlockEnd(const char* AData, Int64 AStart, Int64 ALast, int AUnit, bool ABig,
                   Int64 AWindow)
{
    // A position without a whole unit before ALast is no line end, so looking one unit ahead stays
    // inside the content.
    const auto isEnd = [&](Int64 AAt) {
        if (AAt + AUnit > ALast)
            return false;
        const auto* b = reinterpret_cast<const unsigned char*>(AData + AAt);
        const char16_t c = AUnit == 1 ? b[0]
                           : ABig     ? char16_t((b[0] << 8) | b[1])
                                      : char16_t((b[1] << 8) | b[0]);
        return c == u'\r' || c == u'\n';
    };
    // A cut after AAt's line-end character is safe when no line-end character follows it.
    const auto cutAfter = [&](Int64 AAt) { return isEnd(AAt) && !isEnd(AAt + AUnit); };
    const Int64 window = AStart + std::min<Int64>(AWindow / AUnit * AUnit, ALast - AStart);
    if (window >= ALast)
        return ALast;
    // With "ab\r\ncd" and a window of 3, the CR at 2 is refused because LF follows; the forward
    // search then cuts after the LF and returns 4.
    for (Int64 at = window - AUnit; at >= AStart; at -= AUnit)
        if (cutAfter(at))
            return at + AUnit;
    for (Int64 at = window; at < ALast; at += AUnit)
        if (cutAfter(at))
            return at + AUnit;
    return ALast;
}

Int64 NextLineStart(const char* AData, Int64 AAt, Int64 ASize)
{
    while (AAt < ASize && AData[AAt] != '\r' && AData[AAt] != '\n')
        ++AAt;
    if (AAt >= ASize)
        return ASize;
    const char first = AData[AAt++];
    // Only a differing second character joins the first: "\r\n" moves on by 2, "\n\n" by 1, which
    // leaves an empty line.
    if (AAt < ASize && (AData[AAt] == '\r' || AData[AAt] == '\n') && AData[AAt] != first)
        ++AAt;
    return AAt;
}

TLineReadAhead::TLineReadAhead(const char* AData, Int64 AStart, Int64 ASize,
                               const TKvnEncoding& AEncoding,
                               std::unique_ptr<TLinePreparer> APreparer)
    : FData(AData), FSize(ASize), FAt(std::min(AStart, ASize)), FEncoding(AEncoding),
      FUnit(AEncoding.IsUTF16() ? 2 : 1), FBig(AEncoding.IsBigEndian()),
      FPreparer(std::move(APreparer)), FBlocks(Blocks), FEndPosition(FAt)
{
    // An odd last byte of two-byte content is left out: from 2 to 9 the whole units end at 8.
    FLast = FAt + (FSize - FAt) / FUnit * FUnit;
    // Started last, since Run uses the members at once, FLast among them.
    FThread = std::thread([this] { Run(); });
}

TLineReadAhead::~TLineReadAhead()
{
    String rest;
    qsizetype from = 0;
    Int64 position = 0;
    Stop(rest, from, position);
}

void TLineReadAhead::Run()
{
    for (int n = 0;; ++n) {
        TBlock* block = nullptr;
        {
            std::unique_lock lock(FLock);
            // The difference counts the block in hand too, as it is given back only when used up.
            // At 4 the thread waits, so it never refills a block still being read.
            FFreed.wait(lock, [&] { return FStop || FFillCount - FTakeCount < Blocks; });
            if (FStop)
                return;
            block = &FBlocks[std::size_t(n % Blocks)];
        }
        // The block is the thread's alone until it is counted as filled.
        bool more = false;
        try {
            more = Fill(*block);
        } catch (...) {
            // Met where the reading thread would have met it: before the block's first line.
            block->Lines.clear();
            block->Failure = std::current_exception();
        }
        // After an exception more is still false, so the failed block is also the last one.
        block->Last = !more;
        {
            const std::lock_guard lock(FLock);
            // Raising the count under the lock publishes the block: a reader that sees the new
            // count also sees all that was written before.
            ++FFillCount;
        }
        FFilled.notify_one();
        // The reader took a block since the last: its records may have grown the heap.
        FPrefault.Notify();
        if (!more)
            return;
    }
}

bool TLineReadAhead::Fill(TBlock& ABlock)
{
    ABlock.Lines.clear();
    ABlock.Values.clear();
    ABlock.Failure = nullptr;
    ABlock.Text.clear();
    ABlock.Begin = FAt;
    ABlock.End = FAt;
    if (FAt >= FSize)
        return false;
    const Int64 cut = LineBlockEnd(FData, FAt, FLast, FUnit, FBig, BlockBytes);
    ABlock.Text = FEncoding.Decode(FData + FAt, cut - FAt);
    // Reaching the last whole unit moves the position to FSize, past a leftover odd byte; the next
    // call then returns an empty last block.
    FAt = cut >= FLast ? FSize : cut;
    ABlock.End = FAt;
    // An empty decoding ends the reading, as the container's own blocks do.
    if (ABlock.Text.isEmpty())
        return false;
    const char16_t* text = reinterpret_cast<const char16_t*>(ABlock.Text.constData());
    const qsizetype size = ABlock.Text.size();
    for (qsizetype at = 0; at < size;) {
        const qsizetype end = FindLineEnd(text, at, size);
        // FirstValue is an index, not a pointer, because Values may be reallocated while later
        // lines are prepared. Without a preparer Record and ValueCount stay -1.
        TLine line{at,
                   end - at,
                   end < size ? SkipLineEnd(text, end, size) : end,
                   -1,
                   int(ABlock.Values.size()),
                   -1};
        if (FPreparer)
            FPreparer->Prepare(text + at, end - at, line.Record, line.ValueCount, ABlock.Values);
        ABlock.Lines.push_back(line);
        at = line.Next;
    }
    return true;
}

bool TLineReadAhead::TakeBlock()
{
    while (!FHand || FHandLine >= FHandCount) {
        if (FEnded)
            return false;
        // Last is read before the count is raised, because from then on the block is no longer the
        // reader's.
        if (FHand) {
            // The block is done with: the thread may fill it again.
            const bool last = FHand->Last;
            {
                const std::lock_guard lock(FLock);
                ++FTakeCount;
            }
            FFreed.notify_one();
            FHand = nullptr;
            if (last) {
                FEnded = true;
                return false;
            }
        }
        std::unique_lock lock(FLock);
        FFilled.wait(lock, [&] { return FFillCount > FTakeCount; });
        FHand = &FBlocks[std::size_t(FTakeCount % Blocks)];
        lock.unlock();
        FHandLine = 0;
        FHandCount = FHand->Lines.size();
        // Set on taking the block, not on finishing it: Stop returns the block's unread text
        // itself.
        FEndPosition = FHand->End;
        if (FHand->Failure) {
            FEnded = true;
            // Raised once: the block has no lines and FEnded is set, so later calls return false.
            std::rethrow_exception(FHand->Failure);
        }
    }
    return true;
}

bool TLineReadAhead::Next(QStringView& ALine, TPreparedLine* APrepared)
{
    // Taking a block is apart: a line of the block in hand costs no more than this.
    if ((!FHand || FHandLine >= FHandCount) && !TakeBlock())
        return false;
    const TLine& line = FHand->Lines[FHandLine++];
    ALine = QStringView(FHand->Text.constData() + line.Start, line.Length);
    if (!APrepared)
        return true;
    if (FPreparer) {
        APrepared->Prepared = true;
        APrepared->Record = line.Record;
        APrepared->ValueCount = line.ValueCount;
        APrepared->Values = FHand->Values.data() + line.FirstValue;
    } else {
        *APrepared = TPreparedLine();
    }
    APrepared->Block = &FHand->Text;
    return true;
}

Int64 TLineReadAhead::LastLineStart() const
{
    if (FUnit != 1 || !FHand || FHandLine == 0)
        return -1;
    // The block's lines were decoded from its bytes, whose line ends are the same characters;
    // the line found there must decode to the one handed out.
    Int64 at = FHand->Begin;
    // Walks from the block's start, so the cost grows with the lines already handed out: after the
    // third line it skips two.
    for (std::size_t i = 0; i + 1 < FHandLine; ++i)
        at = NextLineStart(FData, at, FHand->End);
    Int64 end = at;
    while (end < FHand->End && FData[end] != '\r' && FData[end] != '\n')
        ++end;
    const TLine& line = FHand->Lines[FHandLine - 1];
    const String text = FEncoding.Decode(FData + at, qsizetype(end - at));
    if (QStringView(text) != QStringView(FHand->Text.constData() + line.Start, line.Length))
        return -1;
    return at;
}

void TLineReadAhead::Stop(String& ARest, qsizetype& ARestFrom, Int64& APosition)
{
    if (FThread.joinable()) {
        {
            const std::lock_guard lock(FLock);
            // Set under the lock, so the thread cannot miss it between testing its condition and
            // falling asleep.
            FStop = true;
        }
        FFreed.notify_one();
        FThread.join();
    }
    ARest.clear();
    ARestFrom = 0;
    // Blocks filled but not yet taken are dropped; their content lies from this position on and
    // has to be read again.
    APosition = FEndPosition;
    if (FHand) {
        // For the text "a\nb\n" with one line handed out the rest starts at 2.
        ARestFrom =
            FHandLine < FHand->Lines.size() ? FHand->Lines[FHandLine].Start : FHand->Text.size();
        ARest = std::move(FHand->Text);
        FHand = nullptr;
    }
    FEnded = true;
}
