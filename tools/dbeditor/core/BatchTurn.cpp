/*
 * Serializes runs across processes with an exclusive file lock held for the lifetime of an object,
 * and keeps a process-wide flag that import windows can ask.
 */
#include "tools/dbeditor/core/BatchTurn.h"

#include "foundation/SingleInstance.h"

#include <QFile>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kvndb {

namespace {
std::atomic<bool> ImportTurns{false};
}

TBatchTurn::TBatchTurn()
{
    const QByteArray path =
        QFile::encodeName(InstanceRuntimeFolder() + QStringLiteral("/kvndb-batch.lock"));
    FDescriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // The call blocks until the lock is free; a signal may interrupt the wait, which then starts
    // again.
    if (FDescriptor >= 0)
        while (::flock(FDescriptor, LOCK_EX) != 0 && errno == EINTR) {
        }
}

TBatchTurn::~TBatchTurn()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);
}

void SetImportRunsTakeTurns(bool ATake)
{
    ImportTurns = ATake;
}

bool ImportRunsTakeTurns()
{
    return ImportTurns;
}

} // namespace kvndb
