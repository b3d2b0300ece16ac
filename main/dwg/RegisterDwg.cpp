#include "dwg/RegisterDwg.h"

#include "cadfile/CadFileServices.h"
#include "dwg/ExportDialog.h"
#include "dwg/ExportDriver.h"
#include "dxf/DwgDrawing.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace {

// A character of the stroke font is 0.66 of the height wide and advances by 1.5 widths.
double StrokeFontWidth(const String& Text, double Height, double WidthFactor)
{
    if (Text.isEmpty())
        return 0;
    const double W = 0.66 * Height * (WidthFactor > 0 ? WidthFactor : 1);
    return (Text.size() - 1) * 1.5 * W + W;
}

// The program's own stroke font under its names ("txt", "KvnFont", with or without ".shx"), or a
// shape file that is there: any other shape font name is a font the drawing lacks.
bool IsStrokeFontFile(const String& FontFile)
{
    const QFileInfo Info(FontFile);
    const String Suffix = Info.suffix().toLower();
    const String Base = Info.completeBaseName().toLower();
    const bool Shape = Suffix == QLatin1String("shx");
    if ((Shape || Suffix.isEmpty()) &&
        (Base == QLatin1String("txt") || Base == QLatin1String("kvnfont")))
        return true;
    return Shape && Info.isFile();
}

// The family of a TrueType file name ("arial.ttf" is Arial, "DejaVuSans.ttf" DejaVu Sans).
String FontFamily(const String& FontFile)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QFileInfo Info(FontFile);
    if (Info.isAbsolute() && Info.isFile()) {
        const int Id = QFontDatabase::addApplicationFont(FontFile);
        const QStringList Families = QFontDatabase::applicationFontFamilies(Id);
        if (!Families.isEmpty())
            return Families.front();
    }
    String Wanted = Info.completeBaseName().toLower();
    Wanted.remove(' ');
    for (const String& Family : QFontDatabase::families()) {
        String F = Family.toLower();
        F.remove(' ');
        if (F == Wanted)
            return Family;
    }
    return {};
}

std::optional<double> MeasureText(const String& Text, const String& FontFile, double Height,
                                  double WidthFactor)
{
    if (IsStrokeFontFile(FontFile))
        return StrokeFontWidth(Text, Height, WidthFactor);
    const String Family = FontFamily(FontFile);
    if (Family.isEmpty())
        return std::nullopt;
    QFont Font(Family);
    Font.setPointSizeF(100);
    const QFontMetricsF M(Font);
    const double Scale = M.height() > 0 ? Height / M.capHeight() : 0;
    return M.horizontalAdvance(Text) * Scale * (WidthFactor > 0 ? WidthFactor : 1);
}

} // namespace

void RegisterDwg()
{
    SetTextMeasureHook(&MeasureText);
    TCadFileServices Services = CadFileServices();
    Services.ExportDwgDxf = [](const String& AFileName, TDrawing* ADrawing, bool ASymbol,
                               bool ASilent) {
        return ADrawing && ExportDrawingToDwgDxf(AFileName, *ADrawing, ASymbol, ASilent) == 0;
    };
    SetCadFileServices(Services);
}

THookList DwgHooks()
{
    return {{"ShowDwgDxfExportDialogHook", "dwg_gui",
             [] { return bool(ShowDwgDxfExportDialogHook()); }}};
}
