#pragma once
// A dictionary kept in memory for tests and benchmarks: every write a storage would make is
// recorded instead. Also the benchmark's dictionary and look-up values, shared with the test
// that compares the index with the walk.

#include "plugins/translation/core/TextDictionary.h"

#include <QStringList>

#include <map>
#include <random>

namespace translationtest {

using namespace translation;

class TMemoryTextDictionary : public TTextDictionary {
public:
    explicit TMemoryTextDictionary(TLangID ASource = 0, const TLangIDArray& ATargets = {})
    {
        SetSourceLanguage(ASource);
        for (TLangID Target : ATargets)
            AddLanguage(Target);
    }

    String Filename() const override { return FFilename; }
    void BeforeTextModified(TText&, bool&) override {}
    // Write-through: the text's value is recorded as stored.
    void TextModified(TText& AText) override { Stored.push_back(AText.Value()); }
    void OpenFile(const String& AFilename, IProgressManager*) override
    {
        throw EDictionaryFileError(QStringLiteral("No storage for \"%1\"").arg(AFilename));
    }
    void SaveChanges() override { Saved.push_back(Texts().Count()); }
    void Refresh() override {}
    void Remove(TDicText* AText) override { Texts().RemoveText(AText); }

    using TTextDictionary::SetSourceLanguage;
    void SetFilename(const String& AFilename) { FFilename = AFilename; }
    // A text as a storage loads it: updating setters, nothing recorded.
    TDicText* Load(const String& AValue, const std::map<TLangID, String>& ATranslations = {})
    {
        TDicText* Text = AddText();
        Text->SetValue(AValue, true);
        for (const auto& [Language, Value] : ATranslations)
            Text->Translations().SetItem(Language, Value, true);
        Text->SetLastSavedValue(AValue);
        return Text;
    }

    QStringList Stored;     // one value per write
    std::vector<int> Saved; // the text count at each SaveChanges

private:
    String FFilename = QStringLiteral("memory.mdb");
};

// Danish into English and German: device words with numbers, case and blanks varied, entries
// with variables, line-break marks and colons, so every grade occurs.
inline void FillBenchmarkDictionary(TMemoryTextDictionary& ADictionary, int ACount)
{
    static const char* const Words[] = {"Motor", "Pumpe", "Ventil",   "Kontaktor", "Sikring",
                                        "Relæ",  "Føler", "Afbryder", "Lampe",     "Klemme"};
    for (int I = 0; I < ACount; ++I) {
        const String Word = QString::fromUtf8(Words[I % 10]);
        String Value;
        switch (I % 5) {
        case 0:
            Value = QStringLiteral("%1 %2").arg(Word).arg(I / 10);
            break;
        case 1:
            Value = QStringLiteral("%1 <%%1:number> gruppe %2").arg(Word).arg(I / 500);
            break;
        case 2:
            Value = QStringLiteral("%1^styring %2").arg(Word).arg(I);
            break;
        case 3:
            Value = QStringLiteral("%1 tavle %2:").arg(Word.toLower()).arg(I);
            break;
        default:
            Value = QStringLiteral("(%1) %2").arg(Word).arg(I);
            break;
        }
        ADictionary.Load(
            Value, {{1033, Value + QStringLiteral(" en")}, {1031, Value + QStringLiteral(" de")}});
    }
}

// Values looked up, made from the dictionary's own values: as they are, in other case, with
// blanks, colons, numbers and signs around them, blanks as line-break marks, variables filled
// with numbers, and values found nowhere.
inline std::vector<String> BenchmarkLookups(const TTextDictionary& ADictionary, int ACount,
                                            unsigned ASeed)
{
    std::mt19937 Random(ASeed);
    std::vector<String> Result;
    Result.reserve(std::size_t(ACount));
    const int Entries = ADictionary.Texts().Count();
    for (int N = 0; N < ACount; ++N) {
        String Value = ADictionary.Texts().GetItem(int(Random() % unsigned(Entries)))->Value();
        Value.replace(QStringLiteral("<%%1:number>"), QString::number(Random() % 100));
        switch (Random() % 9) {
        case 0:
            break;
        case 1:
            Value = QStringLiteral("  ") + Value.toUpper() + QStringLiteral(":");
            break;
        case 2:
            Value = Value.toLower();
            break;
        case 3:
            Value = QStringLiteral("12 ") + Value + QStringLiteral(" -");
            break;
        case 4:
            Value.replace(Value.indexOf(u' ') < 0 ? 0 : Value.indexOf(u' '), 1, u'^');
            break;
        case 5:
            Value = QStringLiteral("(") + Value + QStringLiteral(")");
            break;
        case 6:
            Value += QStringLiteral(" 7");
            break;
        case 7:
            Value.replace(u'^', u' ');
            break;
        default:
            Value = QStringLiteral("Ukendt tekst %1").arg(N);
            break;
        }
        Result.push_back(Value);
    }
    return Result;
}

} // namespace translationtest
