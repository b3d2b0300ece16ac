// The exported drawing functions of Kelsing.so.
#include "plugins/singleline/KelsingExports.h"

#include "plugins/singleline/core/SLDExport.h"

#include "plugins/base/shell/PluginLanguage.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

// Default visibility keeps these functions in the library's dynamic symbol table even when the
// build hides symbols, so a caller can look them up by name.
#define KELSING_EXPORT __attribute__((visibility("default")))

namespace {

String TextIn(const char16_t* text)
{
    // A zero length skips the pointer altogether, so an empty text comes back as an empty String.
    const uint32_t length = kvn::KvnStringLength(text);
    return length ? String(reinterpret_cast<const QChar*>(text), int(length)) : String();
}

kvn::KvnBStr TextOut(const String& text)
{
    return kvn::KvnAllocString(reinterpret_cast<const char16_t*>(text.utf16()),
                               uint32_t(text.size()));
}

// This library's own folder: the program folder it was installed in.
String LibraryFolder()
{
    // The address of a function in this library makes dladdr report the path of the library
    // itself, not that of the running executable. The executable's folder is used only when the
    // lookup yields no file name.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetSLDDummyName), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

// The language of the program's settings folder, English when it cannot be read.
void BindLanguage(TPluginLanguage& language, kvn::IKvnApplication* app)
{
    language.SetProgramFolder(LibraryFolder());
    // A failure to read the preferences or to load the language must not stop the drawing, so it
    // only changes the language used.
    try {
        const kvn::safe::IKvnApplicationPreferences preferences(
            kvn::safe::IKvnApplication(kvn::KvnPtr<kvn::IKvnApplication>(app)).Get_Preferences());
        language.InitLanguage({preferences.Get_LibraryFolder(-2)});
    } catch (const std::exception&) {
        language.SetLanguage(QStringLiteral("uk"));
    }
}

} // namespace

extern "C" {

// The version is read from the file on disk at each call, so nothing here needs changing for a new
// version number.
KELSING_EXPORT void GetSLDVersionNumber(kvn::KvnBStr* version)
{
    if (!version)
        return;
    // An exception must not cross the C boundary into the caller, hence the catch of everything.
    try {
        // The library is installed in the program folder and bound from there.
        *version = TextOut(
            sld::SLDVersionOfFile(QDir(LibraryFolder()).filePath(QStringLiteral("Kelsing.so"))));
    } catch (...) {
        *version = TextOut(QStringLiteral("0"));
    }
}

KELSING_EXPORT void GetSLDDummyName(kvn::KvnBStr* name)
{
    if (name)
        *name = TextOut(sld::SLDDummyName());
}

KELSING_EXPORT int32_t Draw1LinesInAutomation(
    kvn::IKvnApplication* app, const char16_t* connections, const char16_t* data, int32_t startX,
    int32_t startY, int32_t spaceWidth, int32_t spaceHeight, int32_t pageWidth, int32_t pageHeight,
    int32_t nameVisible, int32_t typeVisible, int32_t functionMode, int32_t mergeRepeated,
    int32_t /*ignored*/, int32_t textSelector, const char16_t* separator, const char16_t* feedName,
    const char16_t* pageSize)
{
    try {
        sld::TSLDExportCall call;
        call.App = app;
        call.Connections = TextIn(connections);
        call.Data = TextIn(data);
        call.StartX = startX;
        call.StartY = startY;
        call.SpaceWidth = spaceWidth;
        call.SpaceHeight = spaceHeight;
        call.PageWidth = pageWidth;
        call.PageHeight = pageHeight;
        // The flags arrive as int32_t and count as true for each nonzero value, so 1 and -1 both
        // show the names. The function mode and the text selector are passed on as numbers.
        call.NameVisible = nameVisible != 0;
        call.TypeVisible = typeVisible != 0;
        call.FunctionMode = functionMode;
        call.MergeRepeated = mergeRepeated != 0;
        call.TextSelector = textSelector;
        call.Separator = TextIn(separator);
        call.FeedName = TextIn(feedName);
        call.PageSize = TextIn(pageSize);
        // The text callback below holds a reference to this local object, so it may be called only
        // while DrawInAutomation runs.
        TPluginLanguage language(QStringLiteral("Kelsing"), QStringLiteral("dk"));
        BindLanguage(language, app);
        return sld::DrawInAutomation(call,
                                     [&language](Word id) { return language.GetLanguageText(id); })
                   ? 1
                   : 0;
    } catch (...) {
        // The caller gets the same 0 for an exception as for a drawing that reports failure.
        return 0;
    }
}
}
