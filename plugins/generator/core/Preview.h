#pragma once
// The generator's preview: one line per variable of every input row beside the page it lands
// on, and the warnings and errors found on the way, handed to the preview window.

#include "PreviewWindow.h"

#include "platform/rtl/Types.h"

#include <memory>
#include <utility>
#include <vector>

class TConfigGeneration;
class TStrings;

enum TPreviewKind : uint8_t {
    pkUpdate,
    pkCreate,
    pkMerge
};

using TTagPairs = std::vector<std::pair<String, String>>;
// Name/value pairs of a flat list (names at even positions), stably sorted by name in natural
// order.
TTagPairs SortedTagPairs(const TStrings* tags);

class TPreview {
public:
    TPreview(TPreviewKind kind, bool silentMode, const TConfigGeneration* generateConfig);

    TPreviewKind Kind() const { return FKind; }
    bool SilentMode() const { return FSilentMode; }
    // The open project's page numbers; not owned.
    void SetPageNumbers(const TStrings* pageNumbers) { FPageNumbers = pageNumbers; }
    IPreviewWindow& Window() { return *FPreviewDlg; }

    // tagList: the row's pairs; tagListPage, tagHeaderListPage: the page's pairs and captions,
    // or null; pageIndex -1 for a page that does not exist yet.
    void AddInputRow(int row, int pageIndex, int groupNoPage, const String& newPageNumber,
                     const String& templateName, const String& templatePage, bool subTemplate,
                     bool remainPageNo, bool ignorePage, const TStrings* tagList,
                     const TStrings* tagListPage, const TStrings* tagHeaderListPage, bool newPages);
    void ShowError(int row, const String& msg, TErrorLevel level, bool makeVisible = false);

private:
    const TStrings* FPageNumbers = nullptr;
    std::unique_ptr<IPreviewWindow> FPreviewDlg;
    TPreviewKind FKind;
    int FLastRow = -1;
    bool FSilentMode;
};
