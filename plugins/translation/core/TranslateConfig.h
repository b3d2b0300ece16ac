#pragma once
// The translation plug-in's settings: one process-wide object loaded from and saved to
// "Translate.ini" of the home folder as a whole; the text kinds that are translated; the
// language defaults; the start of the exchange-file editor.

#include "platform/rtl/IniFiles.h"
#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/ProjectText.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace translation {

class TConfigFiler;

// A kind of text as the configuration names it.
struct TUniqueTextType {
    int TextType = 0;
    TOriginTextType OriginTextType = TOriginTextType::ottNormal;
    bool IsLibType = false;
    bool operator==(const TUniqueTextType&) const = default;
};
using TUniqueTextTypeArray = std::vector<TUniqueTextType>;
// "s.name", "lib.name", "lib.freetext", "pagename", ...
String UniqueTextTypeKeyName(const TUniqueTextType& AType);

class TTextTypesToTranslate {
public:
    TTextTypesToTranslate();
    void Clear() { FIgnoredTextTypes.clear(); }
    bool GetIsTranslated(const TUniqueTextType& AType) const;
    void SetIsTranslated(const TUniqueTextType& AType, bool AValue);
    void ResetToDefault() { FIgnoredTextTypes = FDefaultIgnoredTextTypes; }
    TUniqueTextTypeArray GetExcluded() const;
    void Load(TConfigFiler& AFiler);
    void Save(TConfigFiler& AFiler) const;
    const QStringList& IgnoredTextTypes() const { return FIgnoredTextTypes; }

private:
    QStringList FDefaultIgnoredTextTypes;
    QStringList FIgnoredTextTypes; // compared without case
};

// An in-memory INI file with numbered sections "X.1", "X.2", ...
class TConfigFiler : public TMemIniFile {
public:
    using TMemIniFile::TMemIniFile;
    static String GetIndexedSubSectionName(const String& ASection, int AIndex);
    // section.1, section.2, ... for as long as one exists.
    QStringList ReadIndexedSubSections(const String& ASection);
    void ClearIndexedSection(const String& ASection);
    QStringList ReadStringList(const String& ASection, const String& AKey,
                               const QStringList& ADefault);
    void WriteStringList(const String& ASection, const String& AKey, const QStringList& AList);
};

class TAppActiveDictionary {
public:
    TAppActiveDictionary(const String& AName, const String& AFilename, TLangID ASource,
                         const TLangIDArray& ADest, bool ABothWays)
        : Name(AName), Filename(AFilename), SourceLanguage(ASource), DestLanguages(ADest),
          BothWays(ABothWays)
    {}
    String Name;
    String Filename;
    TLangID SourceLanguage = 0;
    TLangIDArray DestLanguages;
    bool BothWays = false;
};

struct TTranslateFolders {
    String LastImportExportFilePath;
    String LastDictionaryPath;
};

struct TMisc {
    bool IgnoreLeadingTrailingNumbers = false;
    bool EnabledSymbolNames = false;
    TLangID LastSrcLanguage = 0;
    TLangID LastDstLanguage = 0;
    bool ShowOnlyLanguagesWithDictionary = false;
};

class TCommonConfig {
public:
    virtual ~TCommonConfig() = default;
    virtual void Load(TConfigFiler& AFiler) = 0;
    virtual void Save(TConfigFiler& AFiler) = 0;
};

class TSystemConfig : public TCommonConfig {
public:
    void Load(TConfigFiler& AFiler) override;
    void Save(TConfigFiler& AFiler) override;
    String SelectedPrinter;
};

class TAppConfig : public TCommonConfig {
public:
    TAppConfig();
    void Load(TConfigFiler& AFiler) override;
    void Save(TConfigFiler& AFiler) override;

    TTextTypesToTranslate& TextTypesToTranslate() { return FTextTypesToTranslate; }
    TTranslateFolders& Folders() { return FFolders; }
    TMisc& Misc() { return FMisc; }

    void AddActiveDictionary(std::unique_ptr<TAppActiveDictionary> AEntry);
    void ClearActiveDictionaries() { FActiveDictionaries.clear(); }
    TAppActiveDictionary* GetActiveDictionary(int AIndex) const
    {
        return FActiveDictionaries.at(std::size_t(AIndex)).get();
    }
    int ActiveDictionariesCount() const { return int(FActiveDictionaries.size()); }

private:
    void LoadActiveDictionaries(TConfigFiler& AFiler);
    void SaveActiveDictionaries(TConfigFiler& AFiler);

    TTextTypesToTranslate FTextTypesToTranslate;
    TTranslateFolders FFolders;
    TMisc FMisc;
    std::vector<std::unique_ptr<TAppActiveDictionary>> FActiveDictionaries;
};

class TTranslateConfig : public TCommonConfig {
public:
    void Load(TConfigFiler& AFiler) override;
    void Save(TConfigFiler& AFiler) override;
    TSystemConfig& System() { return FSystem; }
    TAppConfig& App() { return FApp; }

private:
    TSystemConfig FSystem;
    TAppConfig FApp;
};

// "Translate.ini" of the home folder.
String TranslateConfigFileName();
TTranslateConfig& GetTranslateConfig();
// A failure raises "Error loading configuration " and its message; what loaded before stays.
void LoadTranslateConfig();
void SaveTranslateConfig();

// The main program's language ("KVNCAD.INI", read only); 1033 when missing or no number.
TLangID MainProgramLanguage();
TLangID DefaultSourceLanguage();
// 1033, or 1031 when the main program's language is 1033.
TLangID DefaultTargetLanguage();
// The folder of the old dictionary files ("TRANS.TDF", read only); the home folder by default.
String OldDictionaryFolder();
// Where a dictionary file dialog starts for the folder last used: that folder, unless it is the
// settings or the program folder (the defaults nobody chose), else the documents folder.
String DictionaryDialogFolder(const String& ALastFolder);

// Starts the exchange-file editor of the program folder with the file (when given) and
// "/N:<home folder>"; a failed start raises naming the program.
void StartExchangeFileEditor(const String& AFilename, const String& AHomeDirectory);

} // namespace translation
