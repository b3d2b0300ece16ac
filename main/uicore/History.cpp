/*
 * Keeps a history of entered texts, saved in a file between runs, and finds them again by prefix
 * or by likeness. Each entry is held twice: in one of 27 buckets sorted by key, which own it, and
 * in a time list running from oldest to newest. Removing or re-adding a text leaves a null hole in
 * the time list, so code walking that list must skip nulls. Init loads the file and activates the
 * history, Done saves and empties it, and in between texts are added, deleted and looked up. The
 * free functions at the end forward to one shared instance.
 */
#include "uicore/History.h"

#include "foundation/LogMessages.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

struct THashHistory::TEntry {
    String Text;   // as added
    String Upper;  // the upper-cased text
    String Key;    // upper-cased, without the ignore characters: what lookups compare
    int Index = 0; // the place in the time list
};

namespace {

constexpr int OtherBucket = 26;
const QByteArray Utf8Bom("\xEF\xBB\xBF");

// Compares plain code units, not by locale. Equal keys and keys with a common prefix therefore
// stand side by side, which FindInBucket and PrefixTexts rely on.
bool KeyLess(const String& A, const String& B)
{
    return QStringView(A).compare(QStringView(B), Qt::CaseSensitive) < 0;
}

} // namespace

THashHistory::THashHistory() : FBuckets(OtherBucket + 1) {}

THashHistory::~THashHistory()
{
    Clear();
}

// Stored keys are not recomputed, so set the characters before Init; otherwise old entries and new
// lookups would use different keys.
void THashHistory::SetIgnoreChars(QChar AFirst, QChar ASecond)
{
    FIgnore1 = AFirst;
    FIgnore2 = ASecond;
}

String THashHistory::Key(const String& AText) const
{
    String Result = AText.toUpper();
    // Nothing is ignored unless both characters are set. With '-' and '_' set, "a-b_c" gives the
    // key "ABC".
    if (!FIgnore1.isNull() && !FIgnore2.isNull()) {
        Result.remove(FIgnore1.toUpper());
        Result.remove(FIgnore2.toUpper());
        Result.remove(FIgnore1);
        Result.remove(FIgnore2);
    }
    return Result;
}

// Keys starting with A to Z go to buckets 0 to 25, so "CAT" goes to 2. Digits, accented letters
// and the empty key share the last one.
int THashHistory::BucketOf(const String& AKey) const
{
    if (AKey.isEmpty())
        return OtherBucket;
    const char16_t c = AKey[0].unicode();
    return c >= u'A' && c <= u'Z' ? int(c - u'A') : OtherBucket;
}

void THashHistory::Clear()
{
    // Entries are deleted through the buckets alone; the time list points to the same objects and
    // is just emptied.
    for (auto& Bucket : FBuckets) {
        for (TEntry* Entry : Bucket)
            delete Entry;
        Bucket.clear();
    }
    FTime.clear();
    FHoles = 0;
}

void THashHistory::AppendToTime(TEntry* AEntry)
{
    // Holes keep positions stable; squeeze them out once they outnumber the entries.
    if (FHoles > 64 && FHoles > int(FTime.size()) / 2) {
        FTime.erase(std::remove(FTime.begin(), FTime.end(), nullptr), FTime.end());
        FHoles = 0;
        // AddText and DeleteText clear slots by Index, so each survivor needs its new position.
        // The squeeze first happens at 65 holes, for example in a list of 129 slots.
        for (size_t i = 0; i < FTime.size(); ++i)
            FTime[i]->Index = int(i);
    }
    AEntry->Index = int(FTime.size());
    FTime.push_back(AEntry);
}

void THashHistory::Init(const String& AFolder, const String& AFileName)
{
    // A second call is ignored until Done has run.
    if (FActive)
        return;
    String Folder = Trim(AFolder);
    if (!Folder.isEmpty() && !Folder.endsWith(u'/') && !Folder.endsWith(u'\\'))
        Folder += u'/';
    String Name = Trim(AFileName);
    if (Name.isEmpty())
        Name = QStringLiteral("mrledit.act");
    FFileName = Folder + Name;
    Load();
    // Load has filled only the time list, and without holes, so no null check is needed here.
    // Inserting at the lower bound puts the newer of two equal keys first.
    for (TEntry* Entry : FTime) {
        auto& Bucket = FBuckets[size_t(BucketOf(Entry->Key))];
        Bucket.insert(std::lower_bound(
                          Bucket.begin(), Bucket.end(), Entry,
                          [](const TEntry* A, const TEntry* B) { return KeyLess(A->Key, B->Key); }),
                      Entry);
    }
    FActive = true;
}

void THashHistory::Load()
{
    Clear();
    QFile File(FFileName);
    if (!File.exists() || !File.open(QIODevice::ReadOnly)) {
        if (File.exists())
            LogMessage(QStringLiteral("The history \"%1\" cannot be read: %2")
                           .arg(FFileName, File.errorString()));
        return;
    }
    // The newest texts come first, so the first lines are all that count.
    QStringList Lines;
    bool Utf8 = false;
    bool First = true;
    while (Lines.size() < HistoryMaxLines && !File.atEnd()) {
        QByteArray Bytes = File.readLine();
        // Only a mark at the very start selects UTF-8, and it then holds for all lines; without it
        // they are read as ANSI text.
        if (First && Bytes.startsWith(Utf8Bom)) {
            Utf8 = true;
            Bytes.remove(0, Utf8Bom.size());
        }
        First = false;
        const String Line = Trim(Utf8 ? String::fromUtf8(Bytes) : AnsiToString(Bytes));
        if (!Line.isEmpty())
            Lines << Line;
    }
    // The file runs from newest to oldest and the time list the other way, so the lines are added
    // in reverse.
    for (auto It = Lines.crbegin(); It != Lines.crend(); ++It) {
        auto* Entry = new TEntry{*It, It->toUpper(), Key(*It)};
        AppendToTime(Entry);
    }
}

// Writes a neighbouring file first, "mrledit.new" for "mrledit.act", so a failed write leaves the
// old history untouched. A missing folder ends the save silently.
void THashHistory::Save() const
{
    const QFileInfo Info(FFileName);
    if (!Info.dir().exists())
        return;
    QByteArray Bytes = Utf8Bom;
    int Written = 0;
    for (auto It = FTime.crbegin(); It != FTime.crend() && Written < HistoryMaxLines; ++It) {
        if (!*It)
            continue;
        Bytes += (*It)->Text.toUtf8();
        Bytes += "\r\n";
        ++Written;
    }
    const String NewName = Info.path() + u'/' + Info.completeBaseName() + QStringLiteral(".new");
    QFile File(NewName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        File.write(Bytes) != Bytes.size() || !File.flush()) {
        // The error text is fetched before close(), which resets it.
        const String Error = File.errorString();
        File.close();
        QFile::remove(NewName);
        throw EInOutError(
            QStringLiteral("The history \"%1\" cannot be written: %2").arg(NewName, Error));
    }
    File.close();
    // Renaming over the old file replaces it in one step: a crash leaves one or the other.
    if (std::rename(QFile::encodeName(NewName).constData(),
                    QFile::encodeName(FFileName).constData()) != 0)
        throw EInOutError(
            QStringLiteral("The history \"%1\" cannot replace \"%2\"").arg(NewName, FFileName));
}

void THashHistory::Done()
{
    try {
        Save();
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("Hash Init: ") + String::fromUtf8(E.what()));
        ShowPlainMessage(QStringLiteral("Hash Init"));
    }
    // Runs after a failed save too, so Init can start afresh.
    Clear();
    FActive = false;
}

// Returns a position in the bucket of AText's key, or that bucket's end, so callers must compare
// with the end of the same bucket. Different texts can share a key: with '-' ignored, "a-b" and
// "AB" both have "AB", hence the second comparison by Text or Upper.
std::vector<THashHistory::TEntry*>::iterator THashHistory::FindInBucket(const String& AText,
                                                                        bool ACaseSensitive)
{
    const String TextKey = Key(AText);
    auto& Bucket = FBuckets[size_t(BucketOf(TextKey))];
    auto It = std::lower_bound(Bucket.begin(), Bucket.end(), TextKey,
                               [](const TEntry* A, const String& K) { return KeyLess(A->Key, K); });
    const String Upper = ACaseSensitive ? String() : AText.toUpper();
    for (; It != Bucket.end() && (*It)->Key == TextKey; ++It)
        if (ACaseSensitive ? (*It)->Text == AText : (*It)->Upper == Upper)
            return It;
    return Bucket.end();
}

void THashHistory::AddText(const String& AText, bool ACaseSensitive)
{
    if (!FActive || Trim(AText).isEmpty())
        return;
    const String TextKey = Key(AText);
    auto& Bucket = FBuckets[size_t(BucketOf(TextKey))];
    auto It = FindInBucket(AText, ACaseSensitive);
    TEntry* Entry;
    if (It != Bucket.end()) {
        Entry = *It;
        // The old slot is emptied before AppendToTime, which may squeeze the list and would
        // otherwise keep the entry twice. The stored spelling stays: adding "foo" without regard
        // to case after "Foo" just makes "Foo" the newest.
        FTime[size_t(Entry->Index)] = nullptr;
        ++FHoles;
    } else {
        Entry = new TEntry{AText, AText.toUpper(), TextKey};
        Bucket.insert(
            std::lower_bound(Bucket.begin(), Bucket.end(), TextKey,
                             [](const TEntry* A, const String& K) { return KeyLess(A->Key, K); }),
            Entry);
    }
    AppendToTime(Entry);
}

// Ignores case and removes one entry per call. Both the time slot and the bucket must let go of
// the pointer before the entry is deleted.
void THashHistory::DeleteText(const String& AText)
{
    if (!FActive || Trim(AText).isEmpty())
        return;
    auto& Bucket = FBuckets[size_t(BucketOf(Key(AText)))];
    auto It = FindInBucket(AText, false);
    if (It == Bucket.end())
        return;
    TEntry* Entry = *It;
    FTime[size_t(Entry->Index)] = nullptr;
    ++FHoles;
    Bucket.erase(It);
    delete Entry;
}

// Results come in key order, not by time. One bucket is enough, because a key with this prefix has
// the same first character.
QStringList THashHistory::PrefixTexts(const String& ATyped) const
{
    QStringList Result;
    const String Typed = Key(ATyped);
    if (!FActive || Typed.isEmpty())
        return Result;
    const auto& Bucket = FBuckets[size_t(BucketOf(Typed))];
    auto It = std::lower_bound(Bucket.begin(), Bucket.end(), Typed,
                               [](const TEntry* A, const String& K) { return KeyLess(A->Key, K); });
    for (; It != Bucket.end() && (*It)->Key.startsWith(Typed); ++It)
        Result << (*It)->Text;
    return Result;
}

// Tells whether B resembles the typed A, allowing up to a third of A's length in misses. Case
// counts, so both must already be keys. "HOUSE" against "HORSE" allows one miss: U is not found, S
// and E still match, so the result is true.
bool THashHistory::Similar(const String& A, const String& B)
{
    const int a = int(A.size());
    const int b = int(B.size());
    if (a == 0)
        return false;
    // 1-based positions; beyond the end matches nothing.
    const auto At = [](const String& S, int i) {
        return i >= 1 && i <= S.size() ? S[i - 1] : QChar();
    };
    const auto Same = [&](int i, int j) {
        const QChar c = At(A, i);
        return !c.isNull() && c == At(B, j);
    };
    if (a >= 2 && !(Same(1, 1) || Same(1, 2) || Same(2, 1) || Same(2, 2)))
        return false;
    const int m = a / 3 + 1;
    if (b >= a + m + 4)
        return false;
    int LastMatch = 0, j = 0, Misses = 0;
    for (int i = 1; i <= a && Misses < m; ++i) {
        bool Found = false;
        while (j < b) {
            ++j;
            // A match may run ahead of its place only by the misses so far. For "ABC" against
            // "AXBC", B at position 3 is too far and counts as a miss, which then lets C match at
            // position 4.
            if (B[j - 1] == A[i - 1] && j <= i + Misses) {
                Found = true;
                break;
            }
        }
        if (Found) {
            LastMatch = j;
        } else {
            ++Misses;
            // After a miss the search resumes behind the last match, so the next character can
            // still use the part just scanned.
            j = LastMatch;
        }
    }
    return Misses < m;
}

QStringList THashHistory::SimilarTexts(const String& ATyped) const
{
    QStringList Result;
    const String Typed = Key(Trim(ATyped));
    if (!FActive || Trim(ATyped).isEmpty())
        return Result;
    // Goes from oldest to newest, the reverse of Texts.
    for (const TEntry* Entry : FTime)
        if (Entry && Similar(Typed, Entry->Key))
            Result << Entry->Text;
    return Result;
}

QStringList THashHistory::Texts() const
{
    QStringList Result;
    for (auto It = FTime.crbegin(); It != FTime.crend(); ++It)
        if (*It)
            Result << (*It)->Text;
    return Result;
}

int THashHistory::Count() const
{
    // Correct only while FHoles equals the number of null slots, so whoever empties a slot must
    // count it.
    return int(FTime.size()) - FHoles;
}

THashHistory& Hash()
{
    // Created on first use. Its destructor frees the entries without saving, so HashDone must be
    // called to keep them.
    static THashHistory History;
    return History;
}

void HashSetIgnoreChars(QChar AFirst, QChar ASecond)
{
    Hash().SetIgnoreChars(AFirst, ASecond);
}

void HashInit(const String& AFolder, const String& AFileName)
{
    Hash().Init(AFolder, AFileName);
}

void HashDone()
{
    Hash().Done();
}

bool HashActive()
{
    return Hash().Active();
}

void HashAddText(const String& AText, bool ACaseSensitive)
{
    Hash().AddText(AText, ACaseSensitive);
}

void HashAddTextNoCase(const String& AText)
{
    Hash().AddText(AText, false);
}

void HashAddTextCase(const String& AText)
{
    Hash().AddText(AText, true);
}

void HashDeleteText(const String& AText)
{
    Hash().DeleteText(AText);
}

namespace {

// The list is newly allocated and passes to the caller, who must delete it; with no matches it is
// empty, not null.
TStringList* ToList(const QStringList& ATexts)
{
    auto* List = new TStringList;
    for (const String& Text : ATexts)
        List->Add(Text);
    return List;
}

} // namespace

TStringList* HashPrefixTexts(const String& ATyped)
{
    return ToList(Hash().PrefixTexts(ATyped));
}

TStringList* HashSimilarTexts(const String& ATyped)
{
    return ToList(Hash().SimilarTexts(ATyped));
}
