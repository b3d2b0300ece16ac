/*
 * Finds library files without regard to case and owns one dlopen handle, closed on reload, Free or
 * destruction. Both Procedure overloads end in dlsym and give nullptr until Load has succeeded.
 * Pointers obtained from them must not be used once the handle is closed, as the library may then
 * be unmapped.
 */
#include "platform/system/SharedLibrary.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

String FindFileNoCase(const String& folder, const String& fileName)
{
    const QDir dir(folder);
    if (fileName.isEmpty() || fileName.contains(u'/'))
        return {};
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

TSharedLibrary::TSharedLibrary(std::vector<const char*> ordinalNames)
    : FOrdinalNames(std::move(ordinalNames))
{}

TSharedLibrary::~TSharedLibrary()
{
    Free();
}

bool TSharedLibrary::Load(const String& absolutePath)
{
    // The old library goes first, so after a failed Load nothing is loaded, though FileName()
    // already names the refused path.
    Free();
    FFileName = absolutePath;
    if (!QFileInfo(absolutePath).isAbsolute()) {
        FErrorText = QStringLiteral("not an absolute path: ") + absolutePath;
        return false;
    }
    // Clears any earlier error, so the dlerror below reports on this dlopen.
    dlerror();
    FHandle = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        const char* reason = dlerror();
        FErrorText = reason ? QString::fromLocal8Bit(reason) : QStringLiteral("cannot be loaded");
        return false;
    }
    FErrorText.clear();
    return true;
}

void TSharedLibrary::Free()
{
    if (FHandle)
        dlclose(FHandle);
    FHandle = nullptr;
}

void* TSharedLibrary::Procedure(int ordinal) const
{
    if (ordinal < 1 || ordinal > int(FOrdinalNames.size()))
        return nullptr;
    return Procedure(FOrdinalNames[size_t(ordinal - 1)]);
}

void* TSharedLibrary::Procedure(const char* name) const
{
    return FHandle && name ? dlsym(FHandle, name) : nullptr;
}

bool TSharedLibrary::HasOrdinals(int count) const
{
    // A count beyond the name table gives false, a count of 0 true.
    for (int ordinal = 1; ordinal <= count; ++ordinal)
        if (!Procedure(ordinal))
            return false;
    return true;
}
