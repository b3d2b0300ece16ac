/*
 * Keeps a dictionary's texts in memory and passes each change on to the storage object that owns
 * the file. Opening goes through the filer, which connects a storage, copies its rows into texts
 * and hands the storage over. From then on a text is tied to its row by its last saved value, so
 * that value has to be set while filling. Operations that need a file throw when none is open,
 * whereas the language changes and the bulk handle also work without one.
 */
#include "plugins/translation/core/DictionaryDB.h"

#include "plugins/base/ProgressManager.h"
#include "plugins/base/ToolLanguage.h"

#include <algorithm>

namespace translation {

TTextDictionaryDB::TTextDictionaryDB() = default;

TTextDictionaryDB::~TTextDictionaryDB()
{
    // The texts go before the file they were read from.
    Texts().Clear();
    FStorage.reset();
}

TDictionaryStorage& TTextDictionaryDB::OpenStorage() const
{
    if (!FStorage)
        throw EDictionaryFileError(QStringLiteral("No dictionary file is open"));
    return *FStorage;
}

String TTextDictionaryDB::Filename() const
{
    return FStorage ? FStorage->Filename() : String();
}

bool TTextDictionaryDB::BatchUpdates() const
{
    return FStorage && FStorage->BatchUpdates();
}

// Must be given a TDicText, as the storage needs the last saved value to find the row.
void TTextDictionaryDB::TextModified(TText& AText)
{
    OpenStorage().SetText(*As<TDicText>(&AText));
}

void TTextDictionaryDB::OpenFile(const String& AFilename, IProgressManager* AProgress)
{
    // Drops the former file first, so a load that throws cannot leave it attached.
    FStorage.reset();
    FStorage = TDictionaryFiler::LoadFromFile(*this, AFilename, AProgress);
}

String TTextDictionaryDB::LookupTranslation(TText*, TLangID)
{
    return {};
}

TDicText* TTextDictionaryDB::AddCopyOfText(const TText& AText)
{
    TDicText* Text = TTextDictionary::AddCopyOfText(AText);
    OpenStorage().SetText(*Text);
    return Text;
}

void TTextDictionaryDB::AddLanguage(TLangID ALanguage)
{
    // The file comes first: if its table cannot be altered, the exception leaves the language list
    // in memory unchanged.
    if (FStorage)
        FStorage->AddLanguage(ALanguage);
    if (TranslationsLanguages().IndexOf(ALanguage) < 0)
        TTextDictionary::AddLanguage(ALanguage);
}

void TTextDictionaryDB::RemoveLanguage(TLangID ALanguage)
{
    TTextDictionary::RemoveLanguage(ALanguage);
    if (FStorage) {
        FStorage->RemoveLanguage(ALanguage);
        TLangIDArray Languages = TranslationsLanguages().ToArray();
        // Finds nothing when the base class has already taken the language out; the list is then
        // assigned unchanged.
        Languages.erase(std::remove(Languages.begin(), Languages.end(), ALanguage),
                        Languages.end());
        MutableTranslationsLanguages().Assign(Languages);
    }
}

void TTextDictionaryDB::SaveChanges()
{
    OpenStorage().SaveChanges();
}

void TTextDictionaryDB::Refresh()
{
    TDictionaryStorage& Storage = OpenStorage();
    // Rows are read before the texts are cleared, so a failed read keeps the texts in memory.
    Storage.Refresh();
    Clear();
    TDictionaryFiler::FillDictionary(*this, Storage);
}

void TTextDictionaryDB::Remove(TDicText* AText)
{
    // A delete the file refuses throws here, and the text then stays in the list.
    OpenStorage().RemoveText(*AText);
    Texts().RemoveText(AText);
}

// The transaction ends when the last copy of the handle goes. The handle holds a plain pointer to
// the storage, so it must be released before the dictionary is destroyed or opens another file.
std::shared_ptr<void> TTextDictionaryDB::BeginBulk()
{
    if (!FStorage)
        return {};
    return std::make_shared<TBulk>(FStorage.get());
}

TDictionaryFiler::TDictionaryFiler()
    : SSelectLocation(GetToolString(45113)), SFileExists(GetToolString(45114)),
      SConvert(GetToolString(45115)), SPleaseWait(GetToolString(9014))
{}

std::unique_ptr<TDictionaryStorage> TDictionaryFiler::OpenDictionary(const String& AFilename,
                                                                     IProgressManager* AProgress)
{
    auto Storage = std::make_unique<TDictionaryStorage>();
    Storage->Connect(AFilename, AProgress);
    return Storage;
}

std::unique_ptr<TDictionaryStorage> TDictionaryFiler::LoadFromFile(TTextDictionaryDB& ADictionary,
                                                                   const String& AFilename,
                                                                   IProgressManager* AProgress)
{
    if (AProgress)
        AProgress->SectionsBegin(0.7);
    // Ends the progress sections on a normal return and on an exception alike.
    struct TEnd {
        IProgressManager* Progress;
        ~TEnd()
        {
            if (Progress)
                Progress->SectionsEnd();
        }
    } End{AProgress};
    auto Storage = OpenDictionary(AFilename, AProgress);
    if (AProgress)
        AProgress->SectionsNext(0.3);
    FillDictionary(ADictionary, *Storage);
    return Storage;
}

void TDictionaryFiler::FillDictionary(TTextDictionaryDB& ADictionary, TDictionaryStorage& AStorage)
{
    ADictionary.SetSourceLanguage(AStorage.FromLanguage());
    // The base version is named on purpose: the override would go to the file as well, which has
    // these columns already.
    for (TLangID Lang : AStorage.ToLanguages())
        ADictionary.TTextDictionary::AddLanguage(Lang);
    for (AStorage.Reset(); !AStorage.Eof(); AStorage.Next()) {
        TDicText* Text = ADictionary.AddText();
        AStorage.GetText(*Text);
        // This is the key for later updates and deletes, even after the user changes the source
        // text.
        Text->SetLastSavedValue(Text->Value());
    }
    // The texts hold the data now. Filling again needs the rows read anew, as Refresh does.
    AStorage.ReleaseRows();
}

void TDictionaryFiler::CreateNew(const String& AFilename, TLangID AFromLanguage,
                                 const TLangIDArray& AToLanguages)
{
    TDictionaryStorage Storage;
    Storage.CreateNewDatabase(AFilename, AFromLanguage, AToLanguages);
}

} // namespace translation
