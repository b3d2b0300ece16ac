/*
 * Serves numbered texts in the chosen language and fills gaps from English. Text loads a language
 * file at the first request and keeps the outcome, failure included, in FChosen or FEnglish, so a
 * file that cannot be used is reported once and not tried again until Free. Changing the folder or
 * the language goes through Free, after which the next request loads anew. The free functions at
 * the end pass their calls to one shared object.
 */
#include "tools/dbeditor/core/EditorTexts.h"

#include "database/library/core/DBLanguage.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace kvndb {

TEditorTexts::TEditorTexts(const String& ProgramFolder) : FFolder(ProgramFolder) {}

void TEditorTexts::SetProgramFolder(const String& Folder)
{
    FFolder = Folder;
    Free();
}

// Without a Language.ini the defaults stand: language "uk" and no translator's file. FUseRCFile
// may be set after SelectLanguage because nothing is loaded between the two.
void TEditorTexts::ReadLanguageIni(const String& Folder)
{
    String found;
    String code = QStringLiteral("uk");
    bool useRc = false;
    if (FindFileNoCase(QDir(StoredToNativePath(Folder)).filePath(QStringLiteral("Language.ini")),
                       found)) {
        TMemIniFile ini(found);
        code = ini.ReadString(QStringLiteral("Language"), QStringLiteral("LangCode"), code);
        useRc = ini.ReadInteger(QStringLiteral("Language"), QStringLiteral("UseRCFile"), 0) != 0;
    }
    SelectLanguage(code);
    FUseRCFile = useRc;
}

void TEditorTexts::SelectLanguage(const String& Code)
{
    const String code = Code.trimmed().toLower();
    // The code becomes part of a file name in Load, so an empty or invalid one is replaced before
    // it gets there.
    FCode = code.isEmpty() || !IsValidLanguageCode(code) ? QStringLiteral("uk") : code;
    Free();
}

void TEditorTexts::Free()
{
    FChosen.reset();
    FEnglish.reset();
}

std::optional<TLanguageTexts> TEditorTexts::Load(const String& Code, bool Chosen)
{
    const QDir folder(FFolder);
    String file;
    // A translator's file counts for the chosen language alone. When it is absent, file is set to
    // the standard script, which is also the path named in the message.
    if (!(Chosen && FUseRCFile &&
          FindFileNoCase(folder.filePath(QStringLiteral("%1_kvndb.rc").arg(Code)), file)))
        file = folder.filePath(QStringLiteral("Language/kvndb_%1.rc").arg(Code));
    String found;
    String message;
    TLanguageTexts raw;
    if (!FindFileNoCase(file, found)) {
        message = QStringLiteral("Can't find \"%1\". Please Make sure the file is in the "
                                 "application directory and try again!")
                      .arg(QDir::toNativeSeparators(file));
    } else {
        String error;
        if (LoadLanguageRcFile(found, raw, error)) {
            TLanguageTexts texts;
            for (Word n : raw.Numbers())
                texts.Add(n, UnescapeRCText(raw.Text(n), true));
            return texts;
        }
        message =
            QStringLiteral("Error in : \"%1\": %2").arg(QDir::toNativeSeparators(found), error);
    }
    if (FReporter)
        FReporter(message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return std::nullopt;
}

String TEditorTexts::Text(Word Number)
{
    // Marked as loaded before loading: the report of a missing file asks for its button words.
    if (!FChosen) {
        FChosen.emplace();
        *FChosen = Load(FCode, true);
    }
    if (*FChosen && (*FChosen)->Contains(Number))
        return (*FChosen)->Text(Number);
    // English was the language just searched, so there is nothing further to fall back on.
    if (FCode == u"uk")
        return String();
    if (!FEnglish) {
        FEnglish.emplace();
        *FEnglish = Load(QStringLiteral("uk"), false);
    }
    return *FEnglish ? (*FEnglish)->Text(Number) : String();
}

String TEditorTexts::Format(Word Number, const QStringList& Args)
{
    const String text = Text(Number);
    // Without a template the arguments are still shown, joined by blanks, so that the values in a
    // message are not lost.
    return text.isEmpty() ? Args.join(u' ') : FillLanguageText(text, Args);
}

TEditorTexts& EditorTexts()
{
    // Built at the first call with an empty program folder, so SetProgramFolder has to supply the
    // real one.
    static TEditorTexts texts;
    return texts;
}

String GetDBLangString(Word Number)
{
    return EditorTexts().Text(Number);
}

String DBLangFormat(Word Number, const QStringList& Args)
{
    return EditorTexts().Format(Number, Args);
}

} // namespace kvndb
