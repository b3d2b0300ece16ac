#include "dwg/ExportDialog.h"

#include "dwg/ExportSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "platform/rtl/SysUtils.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"

TShowDwgDxfExportDialog& ShowDwgDxfExportDialogHook()
{
    static TShowDwgDxfExportDialog Hook;
    return Hook;
}

namespace {

// The layer of modes 3 and 4: the stored position among the in-use layers 0 to 254, else the
// first of them.
String SelectedLayerName(const TDrawing& Drawing, int Position)
{
    QStringList InUse;
    const TStringList* Names = Drawing.LayNames();
    for (int L = 0; L < 255; ++L)
        if (Drawing.LayControl.LaysModes[std::size_t(L)] & 128)
            InUse << (Names && L < Names->Count() ? Names->Strings(L) : String());
    if (Position >= 0 && Position < InUse.size() && !InUse[Position].trimmed().isEmpty())
        return InUse[Position];
    return InUse.isEmpty() ? String() : InUse.front();
}

} // namespace

bool ShowDwgDxfExportDialog(const String& FileName, TDrawing& Drawing, bool Silent,
                            TDwgExportChoice& Choice)
{
    if (const TShowDwgDxfExportDialog& Hook = ShowDwgDxfExportDialogHook())
        return Hook(FileName, Drawing, Silent, Choice);
    // No dialog: the stored choices, as a silent run takes them.
    const QStringList CodePages = ExportCodePageList();
    const bool OnePage = Drawing.Pages() && Drawing.Pages()->Count() == 1;
    const TExportSettings S = LoadExportSettings(QStringLiteral("Acad.ini"), OnePage, CodePages);
    const TLayerNameProblems Problems =
        CheckExportLayerNames(Drawing, S.LayerLength, S.IllegalLayerChars);
    if (Problems.Any()) {
        // The warning a dialog would ask about goes to the log; the export goes on.
        LogMessage(
            Format(GetLanguageText(64800), {FileName, S.LayerLength, Problems.IllegalChars}));
    }
    Choice.Version = OfferedExportVersion(S.Version);
    Choice.SaveMode = S.SaveMode;
    Choice.CodePage = ExportCodePageName(S.CodePage);
    Choice.LayerName =
        S.SaveMode == 3 || S.SaveMode == 4 ? SelectedLayerName(Drawing, S.LayerSelect) : String();
    return true;
}
