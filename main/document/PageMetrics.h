#pragma once

// The paper-size tables: one table per norm, read once from "<norm>.PDT" in the program folder
// and kept for the life of the process. A page's size name is "<size>|<norm>"; the size may end
// in "v" (turned), the norm part may instead carry "width,height,left,bottom,right,top".

#include "foundation/Geometry.h"
#include "platform/rtl/Types.h"

#include <filesystem>
#include <memory>
#include <vector>

class TPageDimensions {
public:
    String FSizeName;
    Integer FPageWidth = 0;
    Integer FPageHeight = 0;
    Integer FLeftMargin = 0;
    Integer FBottomMargin = 0;
    Integer FRightMargin = 0;
    Integer FTopMargin = 0;

    TLongRect Margins() const;
    void SetMargins(const TLongRect& Value);
};

class TPageDimensionsTable {
public:
    explicit TPageDimensionsTable(const String& ANormFile) : FNormFile(ANormFile) {}

    // Reads section "PaperSizes", keys "Size0" to "Size100" up to the first missing key or "$$";
    // a value with a missing item or a bad number is skipped.
    void LoadFromFile(const String& AFileName);
    // The first entry named ASize without regard to case; -1 when none.
    int GetIndex(const String& ASize) const;
    // The entry's size name up to its first "|"; empty out of range.
    String GetName(int Index) const;
    // The smallest entry (trying from the last) that holds ARect upright or turned ("v");
    // IsHeader asks for at least half the entry in both directions. Empty when none fits.
    String FitToPage(const TLongRect& ARect, bool IsHeader) const;

    const String& NormFile() const { return FNormFile; }
    int Count() const { return int(FItems.size()); }
    const TPageDimensions& Item(int Index) const { return *FItems[size_t(Index)]; }

private:
    String FNormFile;
    std::vector<std::unique_ptr<TPageDimensions>> FItems;
};

class TPageDimensionsTables {
public:
    // The loaded table of the norm (ignoring case), loaded when missing from the settings folder
    // or else the program folder; nil without a file or without a valid entry (the next lookup
    // tries again).
    TPageDimensionsTable* FindNorm(const String& AFileName);
    TPageDimensionsTable* FindAndLoadNorm(const String& AFileName);
    // Fills the outputs from the size name; what the name does not give keeps its value.
    void GetMetricsFromName(const String& AName, bool& AVertical, Integer& APageWidth,
                            Integer& APageHeight, TLongRect& AMargins);
    // The size part's index in its norm's table (a trailing "v" kept); -1 when none.
    int GetIndex(const String& AName);
    // The table's answer followed by "|" and the norm part; empty without a table or an answer.
    String FitToPage(const String& AName, const TLongRect& ARect, bool IsHeader);
    // Forgets every loaded table (tests that write norm files).
    void Clear()
    {
        FTables.clear();
        FMissing.clear();
    }

private:
    TPageDimensionsTable* LoadNorm(const String& AFileName, const String& APath);

    std::vector<std::unique_ptr<TPageDimensionsTable>> FTables;
    // Norms without a file while the program folder kept the time of its last change; a folder
    // that changed is searched again (a load asks for every page's norm).
    String FMissingFolder;
    std::filesystem::file_time_type FMissingTime{};
    std::vector<String> FMissing;
};

// The process-wide tables.
TPageDimensionsTables& PageDimensionsTables();
