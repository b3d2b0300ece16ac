#pragma once
// Option lists written to and read from files, so a choice of options moves between projects:
// an XML document or a text file of "FunctionAspectOPTION=" / "LocationAspectOPTION=" lines.
// An export writes the checked options; an import unchecks all, then checks what the file names
// (by the end of the designation, without regard to case).

#include "plugins/projectoptions/core/OptionLists.h"

#include <functional>
#include <vector>

namespace projectoptions {

enum class TImportFileType {
    ft_Unknown,
    ft_CSV,
    ft_XLS,
    ft_XLSX,
    ft_XML,
    ft_TXT
};

struct TSupportedFileTypes {
    String TheText; // "description|mask"
    String Extension;
    bool Available = false;
    TImportFileType FileType = TImportFileType::ft_Unknown;
    int ItemInd = 0; // 1-based filter index, available types only
};

// The five types in their order; texts are the plug-in's texts 100 to 104.
std::vector<TSupportedFileTypes> MakeSupportedFileTypes(const std::function<String(int)>& text);
// The available types' texts joined by "|", as a file dialog's filter of that form.
String DialogFilter(const std::vector<TSupportedFileTypes>& types);
// The "description (mask)" filters a Qt file dialog takes, in filter-index order.
QStringList QtDialogFilters(const std::vector<TSupportedFileTypes>& types);
int FilterIndexOfExtension(const std::vector<TSupportedFileTypes>& types, const String& ext);
TImportFileType FileTypeOfName(const std::vector<TSupportedFileTypes>& types,
                               const String& fileName);

enum class TOptionFileResult {
    Done,
    NotConfirmed, // an existing file the user chose to keep
    NotSupported, // a declared type without reader or writer
    Missing,      // text 38
    Unreadable,   // text 39: the checks are unchanged
    Unwritable    // text 43
};

// Asked before an existing file is replaced; true writes it.
using TConfirmOverwrite = std::function<bool(const String& fileName)>;

TOptionFileResult ImportOptionFile(const String& fileName, TImportFileType type,
                                   TOptionList& functions, TOptionList& locations);
TOptionFileResult ExportOptionFile(const String& fileName, TImportFileType type,
                                   const TOptionList& functions, const TOptionList& locations,
                                   const TConfirmOverwrite& confirm);

TOptionFileResult ImportXml(const String& fileName, TOptionList& functions, TOptionList& locations);
TOptionFileResult ImportTxt(const String& fileName, TOptionList& functions, TOptionList& locations);
TOptionFileResult ExportXml(const String& fileName, const TOptionList& functions,
                            const TOptionList& locations, const TConfirmOverwrite& confirm);
TOptionFileResult ExportTxt(const String& fileName, const TOptionList& functions,
                            const TOptionList& locations, const TConfirmOverwrite& confirm);

} // namespace projectoptions
