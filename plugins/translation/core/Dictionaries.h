#pragma once
// The user's ordered list of dictionary files, the lookup that picks one for a translation, and
// the process-wide list kept in the configuration.

#include "plugins/translation/core/Languages.h"

#include <memory>
#include <vector>

namespace translation {

class TTextDictionary;

class TActiveDictionary {
public:
    std::unique_ptr<TActiveDictionary> Copy() const;
    // Opens the file to read its languages; a failure passes on.
    void InitFromFile(const String& AFilename);
    void InitFromDictionary(const TTextDictionary& ADictionary);

    TLangID SourceLang = 0;
    TLangIDArray DestLanguages;
    String Name;
    String Filename;
    // Shown only; the lookup finds a disabled entry all the same.
    bool Enabled = true;
    bool BothWays = false;
};

class TActiveDictionaries {
public:
    TActiveDictionary* Add();
    // Appended only once the file opened.
    TActiveDictionary* AddFromFile(const String& AFilename);
    void Delete(int AIndex);
    void Remove(TActiveDictionary* AEntry);
    void Clear() { FItems.clear(); }
    void Move(int ACurrentIndex, int ANewIndex);
    int Count() const { return int(FItems.size()); }
    TActiveDictionary* GetItem(int AIndex) const { return FItems.at(std::size_t(AIndex)).get(); }
    int IndexOf(const TActiveDictionary* AEntry) const;
    // Target 0 means any target.
    TActiveDictionary* FindDictionary(TLangID ASource, TLangID ATarget) const;
    TActiveDictionary* FindDictionaryFromSourceLanguage(TLangID ASource) const;
    void LoadFromStrings(const QStringList& ANames, const QStringList& AFilenames);
    void Assign(const TActiveDictionaries& AOther);
    std::unique_ptr<TActiveDictionaries> Copy() const;

private:
    std::vector<std::unique_ptr<TActiveDictionary>> FItems;
};

// The process-wide list, filled from the configuration on first use.
TActiveDictionaries& ActiveDictionaries();
inline TActiveDictionaries& GetActiveDictionaries()
{
    return ActiveDictionaries();
}
// The next use fills the process-wide list from the configuration again (after it was loaded
// anew).
void ReloadActiveDictionaries();
// Replaces the process-wide entries by copies and puts them into the configuration (the
// caller writes the file).
void SetActiveDictionaries(const TActiveDictionaries& AList);

class TDictionaryManager {
public:
    static void SaveToConfig();
};

} // namespace translation
