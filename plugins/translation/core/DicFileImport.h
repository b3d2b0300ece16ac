#pragma once
// Old dictionary files (".DIC"): every language side by side, one group of lines per entry. The
// import splits them into one text collection per chosen source language; the conversion writes
// each into a new dictionary file. The questions go to callbacks the window layer registers.

#include "plugins/translation/core/TranslationsFiler.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace translation {

using TLangIDArrayArray = std::vector<TLangIDArray>;

struct TDicImportResult {
    std::unique_ptr<TTexts> Texts;
    TImportedTextsData Data;
};

// The questions of an import and a conversion; an empty answer (or a cleared flag) cancels.
struct TDicImportQuestions {
    // One language per header line, the file's own source first; empty when cancelled.
    std::function<TLangIDArray(QWidget* AOwner, const String& AFilename,
                               const QStringList& AHeader)>
        AskLanguages;
    // The source languages to make dictionaries for; ACancelled when cancelled.
    std::function<TLangIDArray(QWidget* AOwner, const String& AFilename,
                               const TLangIDArray& ALanguages, bool& ACancelled)>
        SelectDictionaries;
    // The new file of a dictionary, proposed by name; empty when cancelled. The answer must
    // not exist yet.
    std::function<String(QWidget* AOwner, const String& AProposedFilename)> AskTargetFile;
    // Shown while a new file is filled with ACount texts: the step to call per text written;
    // the window goes with the step. Nothing is shown without it.
    std::function<std::function<void(int AIndex)>(QWidget* AOwner, int ACount)> ShowWriting;
};
void SetDicImportQuestions(TDicImportQuestions AQuestions);
const TDicImportQuestions& DicImportQuestions();

class TDicFileImport {
public:
    static String GetDefaultDicPath();
    static bool FindDicFiles(QStringList& AFiles);
    static TLangIDArrayArray GetLanguageCombinations(const TLangIDArray& ALanguages);
    // The file's lines: UTF-8 or UTF-16 by its byte-order mark, else the system code page.
    static QStringList ReadLines(const String& AFilename);
    static std::vector<TDicImportResult> LoadFromDICFile(QWidget* AOwner, const String& AFilename,
                                                         bool& ACancelled,
                                                         const TDicImportQuestions& AQuestions);
    // The first collection; none when cancelled or nothing chosen.
    static std::unique_ptr<TTexts>
    LoadFromDICFileOneNewFile(QWidget* AOwner, const String& AFilename, bool& ACancelled);
};

// The registered type name of a program id (the registry store's class entries); "Access
// database" for "ACCESS.DATABASE" when none is registered, else empty.
String ProgIDUserTypeName(const String& AProgID);

// Converts an old file into one new dictionary file per chosen source language; the new names
// are appended. A cancelled file question skips that dictionary only.
void ConvertDicFile(QWidget* AOwner, const String& AFilename, QStringList& ANewFilenames,
                    bool& ACancelled, const TDicImportQuestions& AQuestions = DicImportQuestions());

} // namespace translation
