#pragma once

// The steps that finish a page after a view's import: blocks exploded as the mapping asks,
// library types optimised, the page fitted to a paper format, snaps, look-alike symbols merged,
// line points snapped onto branches, layers split onto pages, page designations carried into
// the symbols; and the page-header step after the last file of a load.

#include "ImportDecl.h"
#include "ImportUtils.h"
#include "MapFile.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <optional>
#include <vector>

namespace dxfimport {

class TGiContext;

// The active layer is drawn by its own pass: its mode marks it active (1), not visible (2).
constexpr int32_t LayerModeActiveBit = 1;
constexpr int32_t LayerModeVisible = 2;
constexpr int32_t LayerModeKept = 128;

void PostImportSteps(TGiContext& AContext, const kvn::KvnPtr<kvn::IKvnPage>& APage,
                     double ADrawingScale);
void SetPageHeaderOnEveryPage(TGiContext& AContext, const kvn::KvnPtr<kvn::IKvnPage>& APage);
// Registers both with the driver.
void RegisterPageSteps();

void ExplodeBlocks(TGiContext& AContext);
// Library types moved to the origin, their symbols moved so that nothing shifts on the pages;
// failures are ignored.
void ShiftSymbolsForLibTypeOrigins(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing);
void SetLibTypeDataFieldTexts(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing);
// The language text a library type's data field of that number gets; 0 for none.
int DataFieldLanguageText(int ADataNo);

struct TFitPageInput {
    TAppId MapAppId = ap_Acad;     // the mapping file's application
    TAppId DecodedAppId = ap_Acad; // what the drawing was decoded as
    double DrawingScale = 1;
    TWarningEvent OnWarning;
};
void FitPage(const kvn::KvnPtr<kvn::IKvnPage>& APage, const TFitPageInput& AInput);
// The size FitPage gives a page no paper format takes (program units), and the factors it
// scales the page by on the way (width first, then height).
struct TCustomPageSize {
    int32_t Width = 0, Height = 0;
    std::vector<double> Factors;
};
TCustomPageSize CustomPageSize(int32_t AWidth, int32_t AHeight);

void SetSnaps(const kvn::KvnPtr<kvn::IKvnPage>& APage,
              const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
              const TAcadMapFileDataImport& AMapData);
void MergeSameGraphics(const kvn::KvnPtr<kvn::IKvnPage>& APage,
                       const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing);
void SnapLinesToBranches(const kvn::KvnPtr<kvn::IKvnPage>& APage);
// Layers 0 to 254, each onto a new page named after it, into layer 1.
void SplitLayersToPages(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                        const kvn::KvnPtr<kvn::IKvnPage>& ASourcePage);
void InheritPageRefDes(const kvn::KvnPtr<kvn::IKvnPage>& APage);

// The layer's mode byte from the host, or nothing when the host does not tell it.
std::optional<int32_t> LayerModeFlags(const kvn::KvnPtr<kvn::IKvnLayer>& ALayer);

} // namespace dxfimport
