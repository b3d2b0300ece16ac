#pragma once
// The documentation generator: places every symbol of a file list on pages of a new project in
// the running program, with its file name and title, an optional symbol list page, and in
// project mode copies the pages into the user's project. Dialogs, the status and the abort
// flag are the caller's, through callbacks: the generator runs on a worker thread.

#include "tools/symboldoc/core/GlimmarConfig.h"
#include "tools/symboldoc/core/SymbolLayout.h"

#include "tools/toolclient/Kvn.h"

#include "plugins/base/shell/PageFrame.h"

#include "platform/rtl/Types.h"

#include <QDate>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace symboldoc {

// A symbol placed for the documentation, on its way through the reading phases.
struct TLoadingSymbol;

enum TGlimmarResult {
    rcOk,
    rcAborted,
    rcError
};

// The usable page box of the page header and its lower-left corner.
struct TPageSize {
    int32_t Width = 0, Height = 0, OffsetX = 0, OffsetY = 0;
};

enum class TGlimmarAnswer {
    Yes,
    No,
    Cancel
};

struct TGlimmarHooks {
    std::function<void(const String&)> Status;
    // Warning with Yes, No and Cancel.
    std::function<TGlimmarAnswer(const String&)> Ask;
    // Confirmation with Yes and No.
    std::function<bool(const String&)> Confirm;
    std::function<void(const String&)> Error;
    std::function<void(const String&)> Warning;
    // The symbols too big for a page, "name: title" a line; shown modally.
    std::function<void(const QStringList&)> ShowTooBig;
    std::function<bool()> Terminated;
    // Brings this program to the front.
    std::function<void()> BringToFront;
    // Stores the settings as application data on a page of the active project.
    std::function<void(int)> SaveConfigToPage;
    // Test seam: raises to make a page copy of AddToProject fail.
    std::function<void(int)> BeforeCopyPage;
};

// The configured project title with its codes replaced, any case, each occurrence once.
String ExpandTitleCodes(const TConfigGlimmar& AConfig, const String& AProjectName,
                        const String& AProjectTitle, const QDate& AToday = QDate::currentDate());

class TGlimmarGenerator {
public:
    TGlimmarGenerator(TKvn& AKvn, const TConfigGlimmar& AConfig, TGlimmarHooks AHooks);

    TGlimmarResult Generate(const QStringList& AFiles);

    const TPageSize& PageSize() const { return FPageSize; }
    const TSymbols& SymbolsTooBig() const { return FTooBig; }
    int32_t NewProjectHandle() const { return FNewProject; }
    int PageCount() const { return FPages; }
    // Calls sent before their answers are read; 1 waits for each (the reference of the
    // benchmark).
    void SetPhaseWindow(int AWindow) { FPhaseWindow = AWindow; }

private:
    bool Aborted() const;
    void Status(const String& AText) const;
    void ReadPageSize();
    // The frame of the new project's first page (left, bottom, right, top); empty when the
    // program names none.
    TPageBox FirstPageFrame() const;
    TSymbols LoadSymbols(const QStringList& AFiles);
    // The placed symbols' data fields, pin names and texts finished, their titles and boxes
    // read: three pipelined runs for a window of symbols.
    // The page headers among the placed symbols removed again, their handles HeaderLeftOut.
    void LeaveOutPageHeaders(std::vector<TLoadingSymbol>& AWindow);
    void FinishPlacedSymbols(std::vector<TLoadingSymbol>& ASymbols, bool APinTexts);
    // The titles in the configured language or in all languages from the library types; a
    // default title left empty takes the English one.
    void ReadLanguageTitles(std::vector<TLoadingSymbol>& ASymbols);
    // Per handle the type's title in each language (empty where the type cannot be reached).
    std::vector<std::vector<String>> LibTypeTitles(const std::vector<int32_t>& AHandles,
                                                   const std::vector<int32_t>& ALanguages);
    // The active document's drawing over the bus; nil in process or without a document.
    kvn::bus::TKvnBusObject ActiveBusDrawing() const;
    // The pages, then each window of symbols moved with its texts: a few pipelined runs.
    void PlacePages(const TSymPosList& APositions);
    void LockNames(const std::vector<int32_t>& ATexts, std::vector<bool>& AFailed,
                   const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                   const kvn::bus::TKvnBusObject& ABusDrawing);
    void MakeSymbolList(int APageCount, const TSymPosList& APositions);
    void AddToProject();
    void RemoveTooBig();

    TKvn& FKvn;
    TConfigGlimmar FConfig;
    TGlimmarHooks FHooks;
    TPageSize FPageSize;
    TSymbols FTooBig;
    int32_t FOrigProject = 0, FNewProject = 0;
    int FPages = 0;
    int FPhaseWindow = KvnBulkWindow;
};

} // namespace symboldoc
