#include "dwg/ExportDialog.h"

#include "document/DocPages.h"
#include "document/Drawing.h"
#include "dwg/ExportSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "platform/rtl/SysUtils.h"

TShowDwgDxfExportDialog& ShowDwgDxfExportDialogHook()
{
    static TShowDwgDxfExportDialog Hook;
    return Hook;
}

namespace {

// The layer of modes 3 and 4: the stored position among the layers offered, else the first.
String SelectedLayerName(const TDrawing& Drawing, int Position)
{
    const std::vector<std::pair<int, String>> Choices = ExportLayerChoices(Drawing);
    if (Position >= 0 && Position < int(Choices.size()) &&
        !Choices[std::size_t(Position)].second.trimmed().isEmpty())
        return Choices[std::size_t(Position)].second;
    return Choices.empty() ? String() : Choices.front().second;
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
