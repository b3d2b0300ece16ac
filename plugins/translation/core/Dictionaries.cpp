/*
 * Holds the user's ordered dictionary entries, picks the one that serves a language pair and
 * carries the process-wide list between memory and configuration. An entry only describes a
 * dictionary file, which is opened just long enough to read its languages. The process-wide list
 * sits behind one static pointer: null means not loaded yet, so the next use fills it from the
 * configuration, and a reload simply sets it back to null. Changing it goes through deep copies,
 * after which the configuration object is updated in memory.
 */
#include "plugins/translation/core/Dictionaries.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/translation/core/DictionaryDB.h"
#include "plugins/translation/core/TranslateConfig.h"

#include <algorithm>

namespace translation {

std::unique_ptr<TActiveDictionary> TActiveDictionary::Copy() const
{
    return std::make_unique<TActiveDictionary>(*this);
}

// The local dictionary loads the whole file and closes it on return, so the entry keeps no hold on
// it.
void TActiveDictionary::InitFromFile(const String& AFilename)
{
    TTextDictionaryDB Dictionary;
    Dictionary.OpenFile(AFilename, nullptr);
    InitFromDictionary(Dictionary);
}

// BothWays is left as it was, while Enabled is always switched on.
void TActiveDictionary::InitFromDictionary(const TTextDictionary& ADictionary)
{
    DestLanguages = ADictionary.TranslationsLanguages().ToArray();
    SourceLang = ADictionary.SourceLanguage();
    Name = LangsToName(SourceLang, DestLanguages);
    Filename = ADictionary.Filename();
    Enabled = true;
}

TActiveDictionary* TActiveDictionaries::Add()
{
    FItems.push_back(std::make_unique<TActiveDictionary>());
    return FItems.back().get();
}

TActiveDictionary* TActiveDictionaries::AddFromFile(const String& AFilename)
{
    auto Entry = std::make_unique<TActiveDictionary>();
    Entry->InitFromFile(AFilename);
    FItems.push_back(std::move(Entry));
    return FItems.back().get();
}

// The other entries keep their addresses, because the vector moves just the owning pointers;
// pointers to the deleted entry are dead.
void TActiveDictionaries::Delete(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    FItems.erase(FItems.begin() + AIndex);
}

// Compares addresses, so a copy with equal fields is not found.
int TActiveDictionaries::IndexOf(const TActiveDictionary* AEntry) const
{
    for (int I = 0; I < Count(); ++I)
        if (FItems[std::size_t(I)].get() == AEntry)
            return I;
    return -1;
}

void TActiveDictionaries::Remove(TActiveDictionary* AEntry)
{
    const int Index = IndexOf(AEntry);
    if (Index >= 0)
        Delete(Index);
}

// ANewIndex is the position in the finished list. Moving 0 to 2 in A, B, C first leaves B, C and
// then inserts at 2, the end, giving B, C, A.
void TActiveDictionaries::Move(int ACurrentIndex, int ANewIndex)
{
    if (ACurrentIndex < 0 || ACurrentIndex >= Count() || ANewIndex < 0 || ANewIndex >= Count())
        throw EListError(
            QStringLiteral("List index out of bounds (%1)")
                .arg(ACurrentIndex < 0 || ACurrentIndex >= Count() ? ACurrentIndex : ANewIndex));
    auto Entry = std::move(FItems[std::size_t(ACurrentIndex)]);
    FItems.erase(FItems.begin() + ACurrentIndex);
    FItems.insert(FItems.begin() + ANewIndex, std::move(Entry));
}

// The first fit in list order wins. An entry 1033 to 1031 with BothWays answers 1033 to 1031 and
// also 1031 to 1033. An entry without target languages accepts any target, but only in the forward
// direction.
TActiveDictionary* TActiveDictionaries::FindDictionary(TLangID ASource, TLangID ATarget) const
{
    const auto Has = [](const TLangIDArray& AList, TLangID ALang) {
        return std::find(AList.begin(), AList.end(), ALang) != AList.end();
    };
    for (const auto& Entry : FItems) {
        if (Entry->SourceLang == ASource) {
            if (Entry->DestLanguages.empty() || ATarget == 0 || Has(Entry->DestLanguages, ATarget))
                return Entry.get();
        } else if (Entry->BothWays && Has(Entry->DestLanguages, ASource) &&
                   ATarget == Entry->SourceLang) {
            return Entry.get();
        }
    }
    return nullptr;
}

TActiveDictionary* TActiveDictionaries::FindDictionaryFromSourceLanguage(TLangID ASource) const
{
    for (const auto& Entry : FItems)
        if (Entry->SourceLang == ASource)
            return Entry.get();
    return nullptr;
}

// Appends without clearing first. The languages stay unset, since no file is opened here; a
// filename without a name gets an empty one, and surplus names are ignored.
void TActiveDictionaries::LoadFromStrings(const QStringList& ANames, const QStringList& AFilenames)
{
    for (int I = 0; I < AFilenames.size(); ++I) {
        TActiveDictionary* Entry = Add();
        Entry->Filename = AFilenames[I];
        Entry->Name = I < ANames.size() ? ANames[I] : String();
    }
}

void TActiveDictionaries::Assign(const TActiveDictionaries& AOther)
{
    // Without this check Clear would destroy the entries about to be copied.
    if (&AOther == this)
        return;
    Clear();
    for (const auto& Entry : AOther.FItems)
        FItems.push_back(Entry->Copy());
}

std::unique_ptr<TActiveDictionaries> TActiveDictionaries::Copy() const
{
    auto Result = std::make_unique<TActiveDictionaries>();
    Result->Assign(*this);
    return Result;
}

namespace {

std::unique_ptr<TActiveDictionaries>& ProcessList()
{
    static std::unique_ptr<TActiveDictionaries> List;
    return List;
}

} // namespace

TActiveDictionaries& ActiveDictionaries()
{
    auto& List = ProcessList();
    if (!List) {
        List = std::make_unique<TActiveDictionaries>();
        TAppConfig& App = GetTranslateConfig().App();
        for (int I = 0; I < App.ActiveDictionariesCount(); ++I) {
            const TAppActiveDictionary& Stored = *App.GetActiveDictionary(I);
            TActiveDictionary* Entry = List->Add();
            Entry->Name = Stored.Name;
            Entry->Filename = Stored.Filename;
            Entry->SourceLang = Stored.SourceLanguage;
            Entry->DestLanguages = Stored.DestLanguages;
            Entry->BothWays = Stored.BothWays;
        }
    }
    return *List;
}

// References to the list and pointers to its entries taken earlier are dead after this, and
// changes not yet put into the configuration are dropped.
void ReloadActiveDictionaries()
{
    ProcessList().reset();
}

void SetActiveDictionaries(const TActiveDictionaries& AList)
{
    ActiveDictionaries().Assign(AList);
    TDictionaryManager::SaveToConfig();
}

void TDictionaryManager::SaveToConfig()
{
    const auto& List = ProcessList();
    // A list that was never loaded must not wipe the stored entries. Enabled is not stored, so it
    // is true again after a reload.
    if (!List)
        return;
    TAppConfig& App = GetTranslateConfig().App();
    App.ClearActiveDictionaries();
    for (int I = 0; I < List->Count(); ++I) {
        const TActiveDictionary& Entry = *List->GetItem(I);
        App.AddActiveDictionary(std::make_unique<TAppActiveDictionary>(
            Entry.Name, Entry.Filename, Entry.SourceLang, Entry.DestLanguages, Entry.BothWays));
    }
}

} // namespace translation
