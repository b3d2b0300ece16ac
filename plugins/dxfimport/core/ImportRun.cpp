/*
 * Keeps one process-wide factory for the object that performs loads and supplies a fallback whose
 * Run raises an error; also rewrites a drawing file as another DXF type.
 */
#include "ImportRun.h"

#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"

namespace {

TImportRunFactory& Factory()
{
    // Built on first use, so a registration made during static initialisation already finds it.
    static TImportRunFactory F;
    return F;
}

// Stands in until the import's own run is registered: no load pretends to succeed.
class TMissingRun final : public TImportRun {
public:
    bool Prepare(const String&, bool, String&, TViews&) override { return true; }
    bool Run(const TImportRequest& ARequest, TLoadedDrawingInfo&) override
    {
        throw EImportDWGError(TextNamingFile(TlGetLanguageText(40012), ARequest.FileName));
    }
};

} // namespace

void SetImportRunFactory(TImportRunFactory AFactory)
{
    Factory() = std::move(AFactory);
}

std::unique_ptr<TImportRun> CreateImportRun()
{
    // A factory that returns null ends in the same fallback as no factory.
    if (Factory())
        if (auto Run = Factory()())
            return Run;
    return std::make_unique<TMissingRun>();
}

void ConvertDwgDxfFile(const String& ASource, const String& ADestination, int AFileType)
{
    // Tested before the source is opened, so a refused type writes nothing.
    if (!IsDxfFileType(AFileType))
        throw EInvalidDWGVersion(DwgRefusalText(ADestination));
    TDxfSourceDocument::Open(ASource)->SaveAs(ADestination, AFileType);
}
