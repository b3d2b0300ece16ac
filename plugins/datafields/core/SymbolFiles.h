#pragma once

// The data fields inside symbol files: the data-field line (".DField <name> ..." followed by its
// ".FData" line), renaming a data field across a symbol folder with its pick-list file, and the
// order of the data fields in chosen files. Files keep their encoding, byte-order mark and line
// ends, and are written beside and renamed over, so a failure leaves a file whole.

#include "platform/rtl/TextEncoding.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <optional>
#include <vector>

namespace datafields {

inline const String DataFieldStart = QStringLiteral(".DField ");

// A text file as lines, with what is needed to write it back the same way.
struct TTextLines {
    std::vector<String> Lines;
    TTextEncoding Encoding = TTextEncoding::Utf8;
    String LineEnd = QStringLiteral("\r\n");
    bool FinalLineEnd = true;
};
std::optional<TTextLines> ReadTextLines(const String& path);
// False when the file is read-only or cannot be replaced.
bool WriteTextLines(const String& path, const TTextLines& text);

// The name of a data-field line, without quotes and with doubled single quotes made one; no
// value for a line that is not a data-field line.
std::optional<String> DataFieldName(const String& line);

struct TRenamingDatafields {
    String OldName;
    String NewName;
};
// The line with its name replaced by the first rename of that name (quoted with the line's
// quote, else a single quote); no value when no rename applies.
std::optional<String> RenameDataFieldLine(const String& line,
                                          const std::vector<TRenamingDatafields>& renames);

// The renames of a grid: each row whose old and new names differ, in order.
std::vector<TRenamingDatafields> RenamesOf(const std::vector<String>& oldNames,
                                           const std::vector<String>& newNames);

// Every "*.SYM" file (any case) of the folder and of its sub-folders whose names have no dot,
// folder by folder from the top, each folder's entries by name.
std::vector<String> CollectSymbolFiles(const String& folder);
// The "*.SYM" files directly in a folder, by name.
std::vector<String> SymbolFilesIn(const String& folder);

// Pick lists "<name in file-name form>.SDD": looked for in the settings folder, then the program
// folder, without regard to case; new and renamed ones go to the settings folder.
struct TPickListFolders {
    String Settings;
    String Program;
    String Find(const String& fieldName) const;
    String NewPath(const String& fieldName) const;
};
String PickListFileName(const String& fieldName);
// The lines of a pick list: a byte-order mark tells UTF-8 or UTF-16, else the ANSI code page.
std::optional<std::vector<String>> ReadPickList(const String& path);
// An empty UTF-16LE pick list holding only its byte-order mark.
bool CreateEmptyPickList(const String& path);

struct TRenameReport {
    std::vector<String> Changed;
    std::vector<String> ReadFailed;
    std::vector<String> WriteFailed;
    // "old -> new" of pick lists that could not be renamed.
    std::vector<TRenamingDatafields> PickListFailed;
};
TRenameReport RenameDataFields(const std::vector<String>& files,
                               const std::vector<TRenamingDatafields>& renames,
                               const TPickListFolders& pickLists,
                               const std::function<void(int)>& progress = {});

// --- Order of the data fields -----------------------------------------------------------------

// Whether a file holds at least two data-field lines (reading stops at the second).
bool HoldsSeveralDataFields(const String& path);

class TFieldOrder {
public:
    enum TLoad {
        // One file, or several with the same fields in the same order.
        Common,
        // The files differ: no list.
        Differ,
        // A file could not be read: the list of the files before it.
        ReadFailed
    };
    TLoad Load(const std::vector<String>& files);
    void Reset();

    const std::vector<String>& Files() const { return FFiles; }
    const std::vector<String>& Names() const { return FNames; }
    // The line of each listed field in the first file, in list order.
    const std::vector<int>& Lines() const { return FLines; }
    void MoveUp(int index);
    void MoveDown(int index);
    // A drop of item from onto item to; -1 (below the last item) moves it to the end.
    void Drop(int from, int to);
    bool Changed() const;

    struct TApplied {
        String File;
        bool Ok = false;
    };
    // Permutes the two-line blocks of every file into the wanted order.
    std::vector<TApplied> Apply();

private:
    void Move(int from, int to);
    std::vector<String> FFiles;
    std::vector<String> FNames;
    std::vector<int> FLines;
    std::vector<std::vector<int>> FOrgOrder;
    std::vector<std::vector<int>> FOrder;
};

} // namespace datafields
