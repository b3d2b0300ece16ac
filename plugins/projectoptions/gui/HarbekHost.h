#pragma once
// The host side of the option seams: the project's stored options through the old interface,
// the drawing through the object model, the designations in use, and Apply as one undo step of
// the document.

#include "plugins/projectoptions/core/OptionApply.h"
#include "plugins/projectoptions/core/OptionLists.h"
#include "plugins/projectoptions/core/OptionOverview.h"

#include "libraries/automation/abi/AllSafe.h"

#include <unordered_map>

namespace projectoptions {

// The project's application data at page -1.
class TKvnOptionStore final : public IOptionStore {
public:
    explicit TKvnOptionStore(kvn::KvnPtr<kvn::IApp> app) : FApp(std::move(app)) {}
    String ReadString(const String& section, const String& key) override;
    void WriteString(const String& section, const String& key, const String& value) override;

private:
    kvn::KvnPtr<kvn::IApp> FApp;
};

// The pages, symbols and lines of a drawing; objects are found again by their handles.
class TKvnOptionDrawing final : public IOptionDrawing {
public:
    explicit TKvnOptionDrawing(kvn::KvnPtr<kvn::IKvnDrawing> drawing);
    int PageCount() override;
    TOptionPage Page(int index) override;
    bool SymbolVisible(THandle symbol) override;
    bool LineVisible(THandle line) override;
    void SetVisibleByTagData(THandle symbol, bool visible) override;
    void SetSymbolVisible(THandle symbol, bool visible) override;
    void SetLineVisible(THandle line, bool visible) override;
    void UpdateReference() override;

private:
    struct TSymbolEntry {
        kvn::KvnPtr<kvn::IKvnSymbol> Symbol;
        int Page = 0;
    };
    struct TLineEntry {
        kvn::KvnPtr<kvn::IKvnLine> Line;
        int Page = 0;
    };
    const TSymbolEntry& SymbolOf(THandle handle) const;
    const TLineEntry& LineOf(THandle handle) const;
    // Runs a host call; a failure names the page and the object.
    template <class F> auto Named(const char* kind, THandle handle, int page, F&& call);

    kvn::KvnPtr<kvn::IKvnDrawing> FDrawing;
    std::unordered_map<THandle, TSymbolEntry> FSymbols;
    std::unordered_map<THandle, TLineEntry> FLines;
};

// The drawing's designations in use ("IsUsed" by name), in the host's order, unchecked.
void ReadUsedDesignations(const kvn::KvnPtr<kvn::IKvnDrawing>& drawing, TOptionList& functions,
                          TOptionList& locations);
// "IsUsedInitialize" by name on the drawing: false when the host does not know the call.
bool InitializeUsedMarks(const kvn::KvnPtr<kvn::IKvnDrawing>& drawing);
// The page number of the first overview symbol in the project, empty without one.
String FindOverviewSymbolPage(const kvn::KvnPtr<kvn::IKvnDrawing>& drawing);

// The tag rules of Apply on the document as one undo step: the step is closed on every way out,
// so a failure half-way leaves one step the user can take back.
void ApplyOptionsInHost(const kvn::KvnPtr<kvn::IKvnDocument>& document,
                        const TOptionList& functions, const TOptionList& locations,
                        const TApplyProgress& progress = {});

// Where the overview's new pages come from: a divider page to copy before them (page index, -1
// for none) and a page-header file (empty for none, then the pages are portrait).
struct TOverviewPages {
    int DividerPage = -1;
    String HeaderFile;
};
// Removes the project's overview symbols, prepares pages (their old pages first, then new ones
// at the end), and draws the table as one library type and symbol per page. windowHandle is
// what the host's interface lock is given while a page header is set.
void InsertOverviewInHost(const kvn::KvnPtr<kvn::IKvnApplication>& application,
                          const TOptionList& functions, const TOptionList& locations,
                          const TOverviewSettings& settings, const TOverviewPages& pages,
                          std::int32_t windowHandle);

// The first free name folder/name_<n>.ext for n = 1, 2, ...
String NextFreeCopyName(const String& fileName);

} // namespace projectoptions
