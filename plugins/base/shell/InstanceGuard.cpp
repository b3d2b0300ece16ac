/*
 * Keeps two independent guards: a table of windows for this library and a file lock that works
 * between processes. The table owns no window, as its QPointers turn null when one is destroyed.
 * The lock lives as long as the open descriptor, so a lock file left on disk after a process ends
 * blocks nobody.
 */
#include "InstanceGuard.h"

#include "foundation/SingleInstance.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QHash<String, QPointer<QWidget>>& Windows()
{
    static QHash<String, QPointer<QWidget>> windows;
    return windows;
}

} // namespace

QWidget* FindShellWindow(const String& windowClass)
{
    const auto it = Windows().find(windowClass);
    if (it == Windows().end())
        return nullptr;
    if (!*it || !(*it)->isVisible()) {
        // A hidden window loses its entry, so showing it again does not bring it back; it has to
        // be registered anew.
        Windows().erase(it);
        return nullptr;
    }
    return it->data();
}

void RegisterShellWindow(const String& windowClass, QWidget* window)
{
    Windows().insert(windowClass, window);
}

TInstanceLock::~TInstanceLock()
{
    Release();
}

TInstanceLock::TResult TInstanceLock::Acquire(const String& name)
{
    String folder;
    try {
        folder = InstanceRuntimeFolder();
    } catch (const Exception& e) {
        FErrorText = e.Message();
        return TResult::Failed;
    }
    return Acquire(folder, name);
}

TInstanceLock::TResult TInstanceLock::Acquire(const String& folder, const String& name)
{
    // An object holds one lock at most; without this, taking the same name again would meet its
    // own lock and answer Held.
    Release();
    FErrorText.clear();
    const String path = folder + u'/' + name + QStringLiteral(".lock");
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor and holding the
    // lock after this process ends.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        FErrorText =
            QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return TResult::Failed;
    }
    // Does not wait. The lock belongs to this one opening of the file, so a second object in the
    // same process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return TResult::Held;
        FErrorText =
            QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
        return TResult::Failed;
    }
    FDescriptor = fd;
    return TResult::Acquired;
}

void TInstanceLock::Release()
{
    if (FDescriptor < 0)
        return;
    ::flock(FDescriptor, LOCK_UN);
    ::close(FDescriptor);
    // Makes a second Release, such as the destructor's, do nothing instead of closing a number
    // that may be in use again.
    FDescriptor = -1;
}
