#pragma once
// A project file seen as one page of objects: loaded into a temporary project and handed out as
// a selection area (a preview, an insertion into another project), and a selection area written
// as a project of one page. See main/cadfile/README.md.

#include "platform/rtl/Types.h"

#include <QChar>

#include <array>
#include <memory>

class TDocPage;
class TDrawing;
class TSelectArea;

// The settings' reference pre-texts (signal, symbol, cross reference), which reading a project
// sets to that project's: put back by Restore and when the keeper goes.
class TRefPreTexts {
public:
    TRefPreTexts();
    ~TRefPreTexts();
    TRefPreTexts(const TRefPreTexts&) = delete;
    TRefPreTexts& operator=(const TRefPreTexts&) = delete;
    void Restore() const;

private:
    std::array<QChar, 3> FTexts{};
};

struct TLoadAreaOptions {
    // The project the objects are meant for (nil: none); its stores take their designations.
    TDrawing* Target = nullptr;
    // A document in mounting mode loses its branch symbols first.
    bool RemoveBranches = false;
    // A document of several pages, or a page with a header, is handed out whole.
    bool WholeDrawing = false;
    // The page's "[TagValues]" (and "[ModelTag]" "Tag") go with the area.
    bool TagValues = false;
    // The area keeps a copy of the loaded page as its base page.
    bool BasePage = false;
    // Without it a file of several pages is reported (text 1927) through the reader's message box.
    bool Silent = true;
    // Bigger files give nothing; 0 for no limit.
    qint64 SizeLimit = 0;
};

// What a file gave: the page as an area, or (WholeDrawing) the document itself (Area nil). The
// area's symbols still refer to the stores of the document they were read from, so Drawing
// holds it too and goes after the area.
struct TLoadedArea {
    std::unique_ptr<TDrawing> Drawing;
    std::unique_ptr<TSelectArea> Area;
    bool Whole() const { return Drawing && !Area; }
};

// The objects of ALoaded's first page as a selection area, their designations and library types
// taken into ATarget's stores (nil: the area's own designations; the library types stay
// ALoaded's, which must outlive the area).
std::unique_ptr<TSelectArea> PageAsSelectArea(TDrawing& ALoaded, TDrawing* ATarget);

// Nothing for a missing or too big file, a file that does not load, or several pages without
// WholeDrawing. The settings a load changes are put back in every case.
TLoadedArea LoadFileAsSelectArea(const String& AFileName, const TLoadAreaOptions& AOptions);

// A project to read a file into or to write one from: the settings' question lists, no command
// manager, one page of AModel's paper size, page type and scale (the settings' without one).
std::unique_ptr<TDrawing> NewTemporaryProject(const TDocPage* AModel = nullptr);

// Writes AArea as a project of one page of APage's paper size, page type and scale; true when
// written.
bool SaveSelectAreaAsFile(const TSelectArea& AArea, const TDocPage& APage, const String& AFileName);
