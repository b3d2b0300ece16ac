/*
 * Finds a module's table on first use and keeps the pointer. Table looks for the entry in the
 * running process, then in the module file, and accepts the table only when its leading int equals
 * the expected version.
 */
#include "platform/rtl/LazyModule.h"

#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <utility>

namespace {

using TEntry = const void* (*)();

String ProgramFileFolder()
{
    // The program file itself, not the current folder or a search path.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

} // namespace

TLazyModule::TLazyModule(const char* AFileName, const char* AEntry, int AVersion, String AFolder)
    : FFileName(AFileName), FEntry(AEntry), FVersion(AVersion), FFolder(std::move(AFolder))
{}

String TLazyModule::FilePath() const
{
    const String Folder = FFolder.isEmpty() ? ProgramFileFolder() : FFolder;
    return Folder + u'/' + QString::fromLatin1(FFileName);
}

const void* TLazyModule::Table()
{
    // Held through the whole load, so a second thread waits here and then returns the table the
    // first one stored.
    const std::lock_guard Lock(FMutex);
    if (FTable)
        return FTable;
    void* Found = FFolder.isEmpty() ? dlsym(RTLD_DEFAULT, FEntry) : nullptr;
    const String Path = FilePath();
    if (!Found) {
        if (!QFileInfo::exists(Path))
            throw Exception(QStringLiteral("The program module %1 is missing").arg(Path));
        // Clears any earlier error, so the reason read below belongs to this dlopen.
        dlerror();
        // Never unloaded: the tables and the outside libraries stay for the process's life.
        void* Handle = dlopen(QFile::encodeName(Path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!Handle) {
            const char* Reason = dlerror();
            throw Exception(QStringLiteral("The program module %1 cannot be loaded: %2")
                                .arg(Path, QString::fromLocal8Bit(Reason ? Reason : "")));
        }
        Found = dlsym(Handle, FEntry);
        if (!Found) {
            dlclose(Handle);
            throw Exception(QStringLiteral("The program module %1 has no entry %2")
                                .arg(Path, QString::fromLatin1(FEntry)));
        }
    }
    const void* Table = reinterpret_cast<TEntry>(Found)();
    // The version is compared before FTable is set, so a refused table is never handed out and the
    // next call runs the checks again.
    if (!Table || *static_cast<const int*>(Table) != FVersion)
        throw Exception(
            QStringLiteral("The program module %1 is of another version than the program")
                .arg(Path));
    FTable = Table;
    return FTable;
}
