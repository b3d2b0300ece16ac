/*
 * Loads an outside search library on demand and turns its answers into strings. One shared library
 * object serves all calls: loading checks the entries, passes the window handle and then the
 * settings folder, and the searches come after that. Both searches load it themselves, but one
 * puts back the earlier load state while the other leaves it loaded.
 */
#include "docwindow/commands/ProjectSearchLibrary.h"

#include "foundation/ProgramState.h"
#include "platform/system/SharedLibrary.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <array>
#include <cstdint>

namespace {

const String LibraryName = QStringLiteral("GASKEL.so");
const String ListName = QStringLiteral("GASKEL.LST");

TSharedLibrary& Library()
{
    static TSharedLibrary L(
        {"ProjectSearchInit", "ProjectSearchSetFolder", "ProjectSearchFind", "ProjectSearchFound"});
    return L;
}

String LibraryPath()
{
    return FindFileNoCase(ProgramFolder(), LibraryName);
}

using TInit = void(uintptr_t);
using TSetFolder = void(const char16_t*);
using TFind = void(char16_t*, int, const char16_t*);
using TFound = void(char16_t*, int);

constexpr int AnswerSize = 4096;

String Answer(const std::array<char16_t, AnswerSize>& ABuffer)
{
    return String::fromUtf16(ABuffer.data());
}

} // namespace

bool ProjectSearchLibraryPresent()
{
    return !LibraryPath().isEmpty();
}

bool ProjectSearchListPresent()
{
    return QFileInfo::exists(HomeFolder() + ListName);
}

bool LoadProjectSearchLibrary()
{
    TSharedLibrary& L = Library();
    if (L.Loaded())
        return true;
    const String Path = LibraryPath();
    // Free also covers a file that loads but lacks an entry, so the next call does not take the
    // early return on Loaded().
    if (Path.isEmpty() || !L.Load(Path) || !L.HasOrdinals(4)) {
        L.Free();
        MessageDlgOk(ProgramTitle(),
                     QStringLiteral("Can't find %1. Please Make sure the file is in the "
                                    "application directory and try again!")
                         .arg(LibraryName),
                     mtError);
        return false;
    }
    QWidget* Main = QApplication::activeWindow();
    L.Bind<TInit>(1)(Main ? uintptr_t(Main->winId()) : 0);
    const String Home = HomeFolder();
    L.Bind<TSetFolder>(2)(reinterpret_cast<const char16_t*>(Home.utf16()));
    return true;
}

void FreeProjectSearchLibrary()
{
    Library().Free();
}

String FindProjectText(const String& AStartFolder)
{
    const bool WasLoaded = Library().Loaded();
    if (!LoadProjectSearchLibrary())
        return String();
    std::array<char16_t, AnswerSize> Buffer{};
    // The library is offered 4095 units of a zero-filled 4096, so the last stays zero and ends the
    // text even when the answer fills the space offered.
    Library().Bind<TFind>(3)(Buffer.data(), AnswerSize - 1,
                             reinterpret_cast<const char16_t*>(AStartFolder.utf16()));
    // The answer lies in the local buffer and stays readable once the library is gone.
    if (!WasLoaded)
        FreeProjectSearchLibrary();
    return Answer(Buffer);
}

String ProjectSearchFound()
{
    if (!LoadProjectSearchLibrary())
        return String();
    std::array<char16_t, AnswerSize> Buffer{};
    Library().Bind<TFound>(4)(Buffer.data(), AnswerSize - 1);
    return Answer(Buffer);
}
