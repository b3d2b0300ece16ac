#pragma once

// The run behind the plug-in's load operations: the plug-in object builds one request per load
// and hands it to the run registered at start-up. Without one a load fails naming the file.

#include "ImportDecl.h"
#include "ImportUtils.h"

#include <functional>
#include <memory>

// One load: where the drawing goes and what goes with it.
struct TImportRequest {
    String FileName;
    String MapFile;
    kvn::KvnPtr<kvn::IKvnDrawing> Drawing;
    kvn::KvnPtr<kvn::IKvnPage> Page;
    kvn::KvnPtr<kvn::IKvnSymbol> Symbol;
    kvn::KvnPtr<kvn::IKvnLibType> LibType;
    kvn::KvnPtr<kvn::IKvnDataLink> DataLink;
    kvn::KvnPtr<kvn::IBraskCallback> Callback;
    kvn::KvnPtr<kvn::IKvnApplication> Application;
    bool TreatAsSymbol = false;
    bool Interactive = true;
    TViews Views;
};

class TImportRun {
public:
    virtual ~TImportRun() = default;
    // Settles the mapping file and the views of the coming load (the import dialog when the
    // user may be asked); false: the user cancelled.
    virtual bool Prepare(const String& AFileName, bool AInteractive, String& AMapFile,
                         TViews& AViews) = 0;
    // Loads the drawing; false when nothing was loaded. AInfo gets what the load learned.
    virtual bool Run(const TImportRequest& ARequest, TLoadedDrawingInfo& AInfo) = 0;
};

using TImportRunFactory = std::function<std::unique_ptr<TImportRun>()>;
void SetImportRunFactory(TImportRunFactory AFactory);
// The registered run, or one that fails with "Unable to import <file>".
std::unique_ptr<TImportRun> CreateImportRun();

// Converts a drawing file: a DXF read and written again as AFileType (a DXF code: R12 for code 1
// and the older codes, R2000 for the others); a DWG source or destination code raises
// EInvalidDWGVersion with the DWG text.
void ConvertDwgDxfFile(const String& ASource, const String& ADestination, int AFileType);
