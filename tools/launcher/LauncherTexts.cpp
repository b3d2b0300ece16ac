#include "tools/launcher/LauncherTexts.h"

#include "foundation/Language.h"
#include "foundation/Paths.h"

#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace {

[[noreturn]] void CannotRead(const String& file, const String& detail)
{
    // The message is the one the user knows; where the file is damaged goes to the error output.
    if (!detail.isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(detail));
    throw ELauncherLanguageError(QStringLiteral("Error in : \"") + QDir::toNativeSeparators(file));
}

TLanguageTexts ReadScript(const String& file)
{
    TLanguageTexts texts;
    String error;
    if (!LoadLanguageRcFile(file, texts, error))
        CannotRead(file, error);
    return texts;
}

} // namespace

String DefaultLauncherLanguageCode()
{
    // QLocale() is the system's unless a test set another.
    switch (QLocale().language()) {
    case QLocale::Danish:
        return QStringLiteral("dk");
    case QLocale::Polish:
        return QStringLiteral("pl");
    default:
        return QStringLiteral("uk");
    }
}

String LauncherLanguageFileName(const String& folder, const String& code)
{
    return FileInFolder(folder, QStringLiteral("Language/Dresmo_%1.rc").arg(code));
}

TLauncherTexts::TLauncherTexts(const String& launcherFolder) : FFolder(launcherFolder)
{
    ReadLanguageIni(launcherFolder);
}

void TLauncherTexts::ReadLanguageIni(const String& folder)
{
    FCode = DefaultLauncherLanguageCode();
    FUseRCFile = false;
    const String file = FileInFolder(folder, QStringLiteral("Language.ini"));
    if (QFileInfo(file).isFile()) {
        TIniFile ini(file);
        FCode = ini.ReadString(QStringLiteral("Language"), QStringLiteral("LangCode"), FCode);
        FUseRCFile = ini.ReadBool(QStringLiteral("Language"), QStringLiteral("UseRCFile"), false);
    }
    if (!IsValidLanguageCode(FCode))
        throw ELauncherLanguageError(QStringLiteral("\"%1\" in \"%2\" is not a language code")
                                         .arg(FCode, QDir::toNativeSeparators(file)));
    FTexts.reset();
}

String TLauncherTexts::Text(Word id)
{
    if (!FTexts)
        Bind();
    return FTexts->Text(id);
}

void TLauncherTexts::Bind()
{
    if (FUseRCFile) {
        const String script = FileInFolder(FFolder, QStringLiteral("kvn%1.rc").arg(FCode));
        if (QFileInfo(script).isFile()) {
            FTexts = ReadScript(script);
            return;
        }
    }
    const String library = LauncherLanguageFileName(FFolder, FCode);
    if (!QFileInfo(library).isFile())
        throw ELauncherLanguageError(
            QStringLiteral("Can't find \"%1\". Please Make sure the file is in the application "
                           "directory and try again!")
                .arg(QDir::toNativeSeparators(library)));
    FTexts = ReadScript(library);
}
