#pragma once

// The typed-string history: one program-wide store of the texts users typed into
// auto-completing edit boxes, kept between runs in a text file (newest first, at most 2500
// lines). Edit boxes add a text when it is confirmed and ask for candidates while the user
// types: texts that begin with what was typed (alphabetical) or texts similar to it (oldest
// first). User-interface thread only.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <memory>
#include <vector>

class TStringList;

// The most texts the history file keeps.
constexpr int HistoryMaxLines = 2500;

class THashHistory {
public:
    THashHistory();
    ~THashHistory();
    THashHistory(const THashHistory&) = delete;
    THashHistory& operator=(const THashHistory&) = delete;

    // Removed from texts before comparisons, only when both are non-zero (the markers).
    void SetIgnoreChars(QChar AFirst, QChar ASecond);
    // Loads the file (folder + name, "mrledit.act" when the name is blank); nothing when active.
    void Init(const String& AFolder, const String& AFileName);
    // Saves, then drops everything. A failure is logged and reported as "Hash Init".
    void Done();
    bool Active() const { return FActive; }
    String FileName() const { return FFileName; }

    // Records the text as the most recently used one: an equal stored text (exactly, or
    // ignoring case) moves to the newest place and keeps its spelling.
    void AddText(const String& AText, bool ACaseSensitive);
    // Removes the first text equal to it ignoring case.
    void DeleteText(const String& AText);
    // The stored texts that begin with the typed text, alphabetical ignoring case.
    QStringList PrefixTexts(const String& ATyped) const;
    // The stored texts similar to the typed text, oldest first.
    QStringList SimilarTexts(const String& ATyped) const;
    // All texts, newest first.
    QStringList Texts() const;
    int Count() const;

    // Writes the file now (newest first, at most 2500), replacing the old one only when the new
    // one is complete. Raises on a write error.
    void Save() const;

    // The similarity rule on upper-cased texts with the ignore characters removed.
    static bool Similar(const String& ATypedKey, const String& AStoredKey);

private:
    struct TEntry;
    String Key(const String& AText) const;
    int BucketOf(const String& AKey) const;
    void Load();
    void AppendToTime(TEntry* AEntry);
    void Clear();
    std::vector<TEntry*>::iterator FindInBucket(const String& AText, bool ACaseSensitive);

    bool FActive = false;
    String FFileName;
    QChar FIgnore1, FIgnore2;
    // Oldest first; moved or deleted entries leave a hole (null), compacted now and then.
    std::vector<TEntry*> FTime;
    int FHoles = 0;
    // A..Z and one bucket for the rest, sorted by key; they own the entries.
    std::vector<std::vector<TEntry*>> FBuckets;
};

// The program's history.
THashHistory& Hash();
void HashSetIgnoreChars(QChar AFirst, QChar ASecond);
void HashInit(const String& AFolder, const String& AFileName);
void HashDone();
bool HashActive();
void HashAddText(const String& AText, bool ACaseSensitive);
void HashAddTextNoCase(const String& AText);
void HashAddTextCase(const String& AText);
void HashDeleteText(const String& AText);
// New lists the caller owns.
TStringList* HashPrefixTexts(const String& ATyped);
TStringList* HashSimilarTexts(const String& ATyped);
