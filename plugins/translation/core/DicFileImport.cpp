/*
 * Reads an old dictionary file into lines, takes the first non-empty group as the language header
 * and turns the remaining groups into one text collection per chosen source language. The position
 * of a line within its group ties it to the header line at the same position, so blank lines
 * count. Callbacks supply the languages, the choice of dictionaries and the target files; a
 * process-wide set of them serves callers that pass none. The conversion runs the import first and
 * then creates, opens and fills one new dictionary file per collection.
 */
#include "plugins/translation/core/DicFileImport.h"

#include "main/foundation/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/system/RegistryStore.h"
#include "plugins/translation/core/DictionaryDB.h"
#include "plugins/translation/core/TranslateConfig.h"

#include <QCollatorSortKey>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <map>

namespace translation {

namespace {

// Built on first use, so a registration that runs during the static initialization of another
// source file still finds a constructed object.
TDicImportQuestions& Questions()
{
    static TDicImportQuestions Value;
    return Value;
}

// True for a line holding a lone "|" once blanks and control characters are trimmed from both
// ends: " | " separates, "a|b" and "||" do not.
bool IsSeparator(const String& ALine)
{
    int Begin = 0;
    int End = int(ALine.size());
    while (Begin < End && ALine[Begin] <= u' ')
        ++Begin;
    while (End > Begin && ALine[End - 1] <= u' ')
        --End;
    return End - Begin == 1 && ALine[Begin] == u'|';
}

// The next group from APos on; false at the end of the lines. AClosed tells whether a separator
// ended it.
bool ReadDicGroup(const QStringList& ALines, int& APos, QStringList& AGroup, bool& AClosed)
{
    AGroup.clear();
    AClosed = false;
    // False means only that no lines are left. Two separators in a row give an empty group with
    // true, and a last group without a separator comes back with AClosed false.
    if (APos >= ALines.size())
        return false;
    while (APos < ALines.size()) {
        // APos moves past the separator too, so the next call begins with the first line of the
        // following group.
        const String& Line = ALines[APos++];
        if (IsSeparator(Line)) {
            AClosed = true;
            break;
        }
        // Blank lines are kept, because dropping one would shift every later line of the group
        // into the wrong language.
        AGroup.append(Line);
    }
    return true;
}

int IndexOfLanguage(const TLangIDArray& ALanguages, TLangID ALanguage)
{
    const auto It = std::find(ALanguages.begin(), ALanguages.end(), ALanguage);
    return It == ALanguages.end() ? -1 : int(It - ALanguages.begin());
}

// Orders by the collator's comparison, so texts the collator holds equal share one key in the map.
struct TKeyLess {
    bool operator()(const QCollatorSortKey& A, const QCollatorSortKey& B) const
    {
        return A.compare(B) < 0;
    }
};

// The entries for source ALanguage: its header column's line, the other columns' lines as its
// translations; the first of texts equal without case wins.
std::unique_ptr<TTexts> ReadDicTexts(const QStringList& ALines, int AStart,
                                     const TLangIDArray& AHeaderLanguages, TLangID ALanguage)
{
    auto Texts = std::make_unique<TTexts>(true);
    int Column = -1;
    // If the header names the language twice, the first column is the source.
    for (std::size_t I = 0; I < AHeaderLanguages.size(); ++I)
        if (AHeaderLanguages[I] == ALanguage) {
            Column = int(I);
            break;
        }
    if (Column < 0)
        return Texts;
    const QCollator& Collator = LocaleCollator(ALanguage);
    std::map<QCollatorSortKey, bool, TKeyLess> Seen;
    int Pos = AStart;
    QStringList Group;
    bool Closed = false;
    while (ReadDicGroup(ALines, Pos, Group, Closed)) {
        // A group too short to reach the source column has no source text: with Column 2 it needs
        // at least three lines.
        if (Group.size() <= Column)
            continue;
        const String& Value = Group[Column];
        // The insertion fails when an equal key is present; the whole later group is then dropped,
        // its translations included.
        if (!Seen.emplace(Collator.sortKey(Value), true).second)
            continue;
        TText* Text = Texts->Add();
        Text->SetValue(Value, true);
        // A second column of the source's own language is no translation of it.
        for (int K = 0; K < Group.size() && K < int(AHeaderLanguages.size()); ++K)
            if (K != Column && AHeaderLanguages[std::size_t(K)] != ALanguage)
                Text->Translations().SetItem(AHeaderLanguages[std::size_t(K)], Group[K], true);
    }
    return Texts;
}

} // namespace

void SetDicImportQuestions(TDicImportQuestions AQuestions)
{
    Questions() = std::move(AQuestions);
}

const TDicImportQuestions& DicImportQuestions()
{
    return Questions();
}

String TDicFileImport::GetDefaultDicPath()
{
    return OldDictionaryFolder();
}

// Appends to AFiles without clearing it; the result tells whether this folder contributed a file.
// Files come in name order.
bool TDicFileImport::FindDicFiles(QStringList& AFiles)
{
    const QDir Folder(GetDefaultDicPath());
    bool Found = false;
    for (const QFileInfo& Info :
         Folder.entryInfoList({QStringLiteral("*.DIC")}, QDir::Files, QDir::Name)) {
        // The pattern matches without case, as it did on the old system.
        AFiles.append(Info.absoluteFilePath());
        Found = true;
    }
    return Found;
}

// Gives each language one turn at the front, followed by those after it and then those before it.
// {A, B, C} becomes {A, B, C}, {B, C, A} and {C, A, B}. LoadFromDICFile finds a combination by its
// front element, so the input must hold no duplicates.
TLangIDArrayArray TDicFileImport::GetLanguageCombinations(const TLangIDArray& ALanguages)
{
    TLangIDArrayArray Result;
    for (std::size_t I = 0; I < ALanguages.size(); ++I) {
        TLangIDArray Combination{ALanguages[I]};
        for (std::size_t J = I + 1; J < ALanguages.size(); ++J)
            Combination.push_back(ALanguages[J]);
        for (std::size_t J = 0; J < I; ++J)
            Combination.push_back(ALanguages[J]);
        Result.push_back(std::move(Combination));
    }
    return Result;
}

QStringList TDicFileImport::ReadLines(const String& AFilename)
{
    QFile File(AFilename);
    if (!File.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(AFilename, File.errorString()));
    const QByteArray Bytes = File.readAll();
    String Text;
    if (auto Encoding = QStringConverter::encodingForData(Bytes)) {
        QStringDecoder Decoder(*Encoding);
        Text = Decoder(Bytes);
        // A byte-order mark left in the text would become part of the first header line.
        if (Text.startsWith(QChar(0xFEFF)))
            Text.remove(0, 1);
    } else {
        Text = CodePageToString(Bytes, SystemAnsiCodePage());
    }
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList Lines = Text.split(u'\n');
    // A closing line break leaves one empty element after the split: "a\nb\n" gives "a", "b" and
    // "". Only that one is dropped; an empty file yields no lines.
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
    return Lines;
}

// ACancelled is only ever set to true here, so the caller has to clear it first. An empty result
// with the flag still clear means that nothing was chosen.
std::vector<TDicImportResult> TDicFileImport::LoadFromDICFile(QWidget* AOwner,
                                                              const String& AFilename,
                                                              bool& ACancelled,
                                                              const TDicImportQuestions& AQuestions)
{
    std::vector<TDicImportResult> Results;
    const QStringList Lines = ReadLines(AFilename);
    int Pos = 0;
    QStringList Header;
    bool Closed = false;
    bool HasHeader = false;
    // Skips empty groups before the header. A header counts only if a separator closes it, so a
    // file without any separator is refused. Pos is then at the first entry, where every
    // ReadDicTexts pass starts.
    while (ReadDicGroup(Lines, Pos, Header, Closed))
        if (!Header.isEmpty()) {
            HasHeader = Closed;
            break;
        }
    if (!HasHeader)
        throw EDictionaryFileError(QStringLiteral("no language header in ") + AFilename);
    if (!AQuestions.AskLanguages || !AQuestions.SelectDictionaries)
        throw EDictionaryFileError(
            QStringLiteral("Cannot import \"%1\": no one to ask for its languages").arg(AFilename));
    const TLangIDArray HeaderLanguages = AQuestions.AskLanguages(AOwner, AFilename, Header);
    if (HeaderLanguages.empty()) {
        ACancelled = true;
        return Results;
    }
    // The distinct languages, in header order, are what the user chooses from. HeaderLanguages
    // keeps its duplicates, because its indexes must go on matching the lines of a group.
    TLangIDArray Languages;
    for (TLangID Lang : HeaderLanguages)
        if (IndexOfLanguage(Languages, Lang) < 0)
            Languages.push_back(Lang);
    const TLangIDArrayArray Combinations = GetLanguageCombinations(Languages);
    bool Cancelled = false;
    const TLangIDArray Chosen =
        AQuestions.SelectDictionaries(AOwner, AFilename, Languages, Cancelled);
    if (Cancelled) {
        ACancelled = true;
        return Results;
    }
    for (TLangID Lang : Chosen) {
        const auto Combination =
            std::find_if(Combinations.begin(), Combinations.end(),
                         [Lang](const TLangIDArray& AItem) { return AItem.front() == Lang; });
        // An answer that is not among the header's languages is passed over.
        if (Combination == Combinations.end())
            continue;
        TDicImportResult Result;
        Result.Texts = ReadDicTexts(Lines, Pos, HeaderLanguages, Lang);
        Result.Data.Language = Lang;
        // The front element is the source itself; the rest are the destinations.
        Result.Data.DestLanguages.assign(Combination->begin() + 1, Combination->end());
        Result.Data.TranslationDocKind = TTranslationsDocKind::tkDictionary;
        Results.push_back(std::move(Result));
    }
    return Results;
}

// Null stands for a cancelled import as well as an empty choice; ACancelled tells them apart.
// Collections after the first are discarded.
std::unique_ptr<TTexts> TDicFileImport::LoadFromDICFileOneNewFile(QWidget* AOwner,
                                                                  const String& AFilename,
                                                                  bool& ACancelled)
{
    auto Results = LoadFromDICFile(AOwner, AFilename, ACancelled, DicImportQuestions());
    if (Results.empty())
        return nullptr;
    return std::move(Results.front().Texts);
}

String ProgIDUserTypeName(const String& AProgID)
{
    const TRegistryStore Store;
    // Looks up the class id under the program id and the type name under that class id; the text
    // stored at the program id itself is the next resort.
    const String Clsid =
        Store.ReadString(TRegistryRoot::ClassesRoot, AProgID + QStringLiteral("\\CLSID"), String());
    String Name = Clsid.isEmpty() ? String()
                                  : Store.ReadString(TRegistryRoot::ClassesRoot,
                                                     QStringLiteral("CLSID\\") + Clsid, String());
    if (Name.isEmpty())
        Name = Store.ReadString(TRegistryRoot::ClassesRoot, AProgID, String());
    if (Name.isEmpty() &&
        AProgID.compare(QStringLiteral("ACCESS.DATABASE"), Qt::CaseInsensitive) == 0)
        Name = QStringLiteral("Access database");
    return Name;
}

void ConvertDicFile(QWidget* AOwner, const String& AFilename, QStringList& ANewFilenames,
                    bool& ACancelled, const TDicImportQuestions& AQuestions)
{
    ACancelled = false;
    auto Results = TDicFileImport::LoadFromDICFile(AOwner, AFilename, ACancelled, AQuestions);
    if (ACancelled)
        return;
    if (!AQuestions.AskTargetFile)
        throw EDictionaryFileError(
            QStringLiteral("Cannot convert \"%1\": no one to ask for the new file").arg(AFilename));
    const String Folder = QFileInfo(AFilename).absolutePath();
    for (auto& Result : Results) {
        const String Proposed = QDir(Folder).filePath(
            QStringLiteral("KvnDictionary ") +
            LangsToName(Result.Data.Language, Result.Data.DestLanguages) + QStringLiteral(".MDB"));
        const String Target = AQuestions.AskTargetFile(AOwner, Proposed);
        ACancelled = Target.isEmpty();
        if (ACancelled)
            continue;
        // Ends the whole conversion. Files finished in earlier rounds stay on disk and are already
        // in ANewFilenames.
        if (QFileInfo::exists(Target))
            throw EDictionaryFileError(TDictionaryFiler().SFileExists + QStringLiteral(": ") +
                                       Target);
        TDictionaryFiler::CreateNew(Target, Result.Data.Language, Result.Data.DestLanguages);
        TTextDictionaryDB Dictionary;
        Dictionary.OpenFile(Target, nullptr);
        {
            // Both locals end with this block, in reverse order: the bulk operation finishes
            // first, then the progress step goes and its window with it. The step is empty when no
            // ShowWriting callback is set.
            const auto Step = AQuestions.ShowWriting
                                  ? AQuestions.ShowWriting(AOwner, Result.Texts->Count())
                                  : std::function<void(int)>();
            const auto Bulk = Dictionary.BeginBulk();
            for (int I = 0; I < Result.Texts->Count(); ++I) {
                Dictionary.AddCopyOfText(*Result.Texts->GetItem(I));
                if (Step)
                    Step(I);
            }
        }
        ANewFilenames.append(Target);
    }
}

} // namespace translation
