// The library's entries: the plug-in object and the stand-alone conversion. Built for the tests
// with MRL_DXFIMPORT_RECORDING_RUN, its import run writes each request it gets, one line each,
// to the file named by MRL_DXFIMPORT_RUN_LOG instead of importing.

#include "plugins/dxfimport/core/Brask.h"
#include "plugins/dxfimport/core/ImportDriver.h"
#include "plugins/dxfimport/core/RegisterDxfImport.h"
#include "plugins/dxfimport/gui/GuiImportRun.h"

#include "libraries/automation/abi/AllSafe.h"

#include <cstdio>

// 0 done, 1 failed; AMessage (when given) gets the failure's text, freed by the caller with
// KvnFreeString.
extern "C" __attribute__((visibility("default"))) int32_t
ConvertDWGDXFFile(const char16_t* ASource, const char16_t* ADestination, int32_t AFileType,
                  kvn::KvnBStr* AMessage)
{
    if (AMessage)
        *AMessage = nullptr;
    try {
        RegisterDxfImportCore();
        ConvertDwgDxfFile(kvn::KvnToQString(ASource), kvn::KvnToQString(ADestination), AFileType);
        return 0;
    } catch (const std::exception& E) {
        if (AMessage)
            *AMessage = kvn::KvnFromQString(QString::fromUtf8(E.what()));
    } catch (...) {
    }
    return 1;
}

#ifdef MRL_DXFIMPORT_RECORDING_RUN
namespace {

void Record(const String& ALine)
{
    const QByteArray File = qgetenv("MRL_DXFIMPORT_RUN_LOG");
    if (File.isEmpty())
        return;
    if (FILE* F = std::fopen(File.constData(), "a")) {
        std::fprintf(F, "%s\n", ALine.toUtf8().constData());
        std::fclose(F);
    }
}

const char* YesNo(bool AValue)
{
    return AValue ? "yes" : "no";
}

class TRecordingRun final : public TImportRun {
public:
    bool Prepare(const String& AFileName, bool AInteractive, String& AMapFile, TViews&) override
    {
        Record(QStringLiteral("Prepare %1 interactive=%2 map=%3")
                   .arg(AFileName, QLatin1String(YesNo(AInteractive)), AMapFile));
        return true;
    }
    bool Run(const TImportRequest& R, TLoadedDrawingInfo& AInfo) override
    {
        String Page;
        if (R.Page)
            Page = kvn::safe::IKvnPage(R.Page).Get_PageNumber();
        Record(QStringLiteral("Run %1 drawing=%2 page=%3 datalink=%4 symbol=%5 callback=%6")
                   .arg(R.FileName, QLatin1String(YesNo(bool(R.Drawing))),
                        R.Page ? Page : QStringLiteral("no"),
                        QLatin1String(YesNo(bool(R.DataLink))),
                        QLatin1String(YesNo(R.TreatAsSymbol)),
                        QLatin1String(YesNo(bool(R.Callback)))));
        AInfo.DecodedAsAppID = ap_Acad;
        return true;
    }
};

// The object registers its run when the host creates it.
class TRecordingBrask final : public TBrask {
public:
    TRecordingBrask()
    {
        SetImportRunFactory([] { return std::make_unique<TRecordingRun>(); });
    }
};

} // namespace

MRL_DEFINE_PLUGIN_ENTRY(TRecordingBrask)
#else
namespace {

// The object registers the import's run when the host creates it.
class TImportBrask final : public TBrask {
public:
    TImportBrask() { dxfimport::RegisterInteractiveRun(); }
};

} // namespace

MRL_DEFINE_PLUGIN_ENTRY(TImportBrask)
#endif
