#pragma once
// The dictionary whose texts live in a dictionary file: loaded whole when opened, every change
// of a text written back at once. The filer opens, fills and creates such files.

#include "plugins/translation/core/DictionaryStorage.h"
#include "plugins/translation/core/TextDictionary.h"

namespace translation {

class TTextDictionaryDB : public TTextDictionary {
public:
    TTextDictionaryDB();
    ~TTextDictionaryDB() override;

    String Filename() const override;
    bool BatchUpdates() const override;
    void BeforeTextModified(TText&, bool&) override {}
    void TextModified(TText& AText) override;
    // The open failing leaves the dictionary without file.
    void OpenFile(const String& AFilename, IProgressManager* AProgress) override;
    // A file dictionary has no translation of its own to offer.
    String LookupTranslation(TText* AText, TLangID ALanguage) override;
    TDicText* AddCopyOfText(const TText& AText) override;
    void AddLanguage(TLangID ALanguage) override;
    void RemoveLanguage(TLangID ALanguage) override;
    void SaveChanges() override;
    void Refresh() override;
    void Remove(TDicText* AText) override;
    std::shared_ptr<void> BeginBulk() override;

    TDictionaryStorage* Storage() const { return FStorage.get(); }

private:
    friend class TDictionaryFiler;
    TDictionaryStorage& OpenStorage() const;

    std::unique_ptr<TDictionaryStorage> FStorage;
};

class TDictionaryFiler {
public:
    // The conversion's texts.
    TDictionaryFiler();

    static std::unique_ptr<TDictionaryStorage> OpenDictionary(const String& AFilename,
                                                              IProgressManager* AProgress);
    static std::unique_ptr<TDictionaryStorage> LoadFromFile(TTextDictionaryDB& ADictionary,
                                                            const String& AFilename,
                                                            IProgressManager* AProgress);
    static void FillDictionary(TTextDictionaryDB& ADictionary, TDictionaryStorage& AStorage);
    static void CreateNew(const String& AFilename, TLangID AFromLanguage,
                          const TLangIDArray& AToLanguages);

    const String SSelectLocation;
    const String SFileExists;
    const String SConvert;
    const String SPleaseWait;
};

} // namespace translation
