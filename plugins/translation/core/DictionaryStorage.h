#pragma once
// One open dictionary file: an SQLite database with one table of source texts and their
// translations, one column per language. Every write goes to the file at once; a bulk keeps the
// writes of a long run in one transaction.

#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/ProjectText.h"

#include <functional>
#include <memory>
#include <vector>

class IProgressManager;
class TmrlDBConnection;

namespace translation {

class TDictionaryStorage {
public:
    // Remarks for the user (a converted file, a column whose language is unknown); logged
    // without a handler.
    using TMessageHandler = std::function<void(const String& AText)>;
    static void SetMessageHandler(TMessageHandler AHandler);
    static void Message(const String& AText);

    TDictionaryStorage();
    ~TDictionaryStorage();
    TDictionaryStorage(const TDictionaryStorage&) = delete;
    TDictionaryStorage& operator=(const TDictionaryStorage&) = delete;

    // Opens an existing file and reads its rows; an old-format file is converted first, the
    // original kept beside it as "<name>.bak".
    void Connect(const String& AFilename, IProgressManager* AProgress);
    // A new file with the table, the id and the source column indexed; left open.
    void CreateNewDatabase(const String& AFilename, TLangID AFromLanguage,
                           const TLangIDArray& AToLanguages);

    // The rows read at open, in file order.
    void Reset() { FRow = 0; }
    void Next() { ++FRow; }
    bool Eof() const { return FRow >= FRows.size(); }
    int RowCount() const { return int(FRows.size()); }
    // The rows are only needed to fill a dictionary once.
    void ReleaseRows();
    void GetText(TDicText& AText, TLangID AIgnored = 0) const;

    void SetText(TDicText& AText);
    void RemoveText(TDicText& AText);
    void AddLanguage(TLangID ALanguage);
    void RemoveLanguage(TLangID ALanguage);
    // Writes go through at once; nothing waits here.
    void SaveChanges() {}
    // Reads the rows again.
    void Refresh();

    TLangID FromLanguage() const { return FFromLanguage; }
    const TLangIDArray& ToLanguages() const { return FToLanguages; }
    const String& Filename() const { return FFilename; }
    const String& TableName() const { return FTableName; }
    bool BatchUpdates() const { return false; }

    // Nested bulks share the outermost transaction.
    void BeginBulk();
    void EndBulk();

private:
    struct TColumns {
        String Table;
        int IDField = -1;
        int FromField = -1;
        String FromName;
        TLangID From = 0;
        TLangIDArray To;
        std::vector<String> ToNames;
    };
    void Open(const String& AFilename);
    void Close();
    // The table and its columns as a file made anywhere may have them; a layout fault names
    // the file when one is given (one the user chose).
    static TColumns Recognise(TmrlDBConnection& AConnection, const String& AFilename = String());
    void TakeColumns(const TColumns& AColumns);
    void ReadRows(IProgressManager* AProgress);
    // A busy or locked file raises the cannot-be-locked error, any other failure names the step.
    void Exec(const String& ASql, const std::vector<std::pair<String, String>>& AValues,
              int* AAffected = nullptr);
    String Quoted(const String& AName) const;
    void ConvertOldFile(const String& AFilename);

    std::unique_ptr<TmrlDBConnection> FConnection;
    String FFilename;
    String FTableName;
    String FFromName;
    TLangID FFromLanguage = 0;
    TLangIDArray FToLanguages;
    std::vector<String> FToNames;
    int FIDFieldIndex = -1;
    int FFromLanguageFieldIndex = -1;
    int FBulkLevel = 0;
    // Source, then one value per target.
    std::vector<std::vector<String>> FRows;
    std::size_t FRow = 0;
};

// A bulk of writes on one storage: one transaction, committed when it ends, on an abort too.
class TBulk {
public:
    explicit TBulk(TDictionaryStorage* AStorage);
    ~TBulk();
    TBulk(const TBulk&) = delete;
    TBulk& operator=(const TBulk&) = delete;

private:
    TDictionaryStorage* FStorage;
};

} // namespace translation
