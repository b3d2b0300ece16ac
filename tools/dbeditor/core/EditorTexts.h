#pragma once

// The database editor's texts by number. The language library "kvndb_<code>.dll" is the script
// "Language/kvndb_<code>.rc" of the program folder (numbers in "Language/kvndb.ids"); with
// UseRCFile set in "Language.ini", a translator's "<code>_kvndb.rc" in the program folder wins
// when it exists. Texts the language lacks come from English ("uk"). A file that is missing or
// damaged is reported once; its texts then come from English (or stay empty for English itself),
// and the editor goes on.

#include "foundation/LanguageRc.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace kvndb {

class TEditorTexts {
public:
    explicit TEditorTexts(const String& ProgramFolder = String());

    // LangCode (default "uk") and UseRCFile (default off) of "Language.ini" in Folder; a code
    // that could name a path counts as "uk". Loaded texts are dropped.
    void ReadLanguageIni(const String& Folder);
    void SelectLanguage(const String& Code);
    const String& Code() const { return FCode; }
    bool UseRCFile() const { return FUseRCFile; }
    void SetProgramFolder(const String& Folder);

    // The text of the number in the chosen language, else in English; empty when neither has it.
    String Text(Word Number);
    // The text with "%s"/"%d" (and %1...) filled in order.
    String Format(Word Number, const QStringList& Args);
    // Frees what was loaded; the next request loads again.
    void Free();

    // Who hears of a language file that cannot be used (a message box in the program).
    using TReporter = std::function<void(const String& Message)>;
    void SetReporter(TReporter Reporter) { FReporter = std::move(Reporter); }

private:
    std::optional<TLanguageTexts> Load(const String& Code, bool Chosen);

    String FFolder;
    String FCode = QStringLiteral("uk");
    bool FUseRCFile = false;
    std::optional<std::optional<TLanguageTexts>> FChosen;
    std::optional<std::optional<TLanguageTexts>> FEnglish;
    TReporter FReporter;
};

// The editor's process-wide texts.
TEditorTexts& EditorTexts();
String GetDBLangString(Word Number);
String DBLangFormat(Word Number, const QStringList& Args);

} // namespace kvndb
