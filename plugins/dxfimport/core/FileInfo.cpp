/*
 * Produces the information line and the list of importable views for a drawing. FileInfoText needs
 * only the file type and the writing program, or just the folder when that is the project.
 * FileInfoViews collects the extents, the layout viewports and the named views in that order,
 * switching the document's active space as it goes, then makes captions distinct and copies them
 * into the views. TGetFileInfoObj wraps a supplied function, remembers the file it succeeded for
 * and turns exceptions into stored texts.
 */
#include "FileInfo.h"

#include "GeoRecords.h"
#include "ImportDecl.h"

#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace dxfimport {

namespace {

constexpr int ViewportKind = 14;
constexpr double NoBox = 1e20;

const String LineBreak = QStringLiteral("\r\n");

String Text(int ANumber)
{
    return TlGetLanguageText(ANumber);
}

// Rejects a box in which any minimum is 1e20 or more, or any maximum -1e20 or less. The order of
// minimum and maximum is not checked.
bool RealBox(const TDxfBox& B)
{
    return B.Min.X < NoBox && B.Min.Y < NoBox && B.Min.Z < NoBox && B.Max.X > -NoBox &&
           B.Max.Y > -NoBox && B.Max.Z > -NoBox;
}

// The first layout that owns the block decides; ADefault serves a block without a layout.
int PaperUnitsOfBlock(TDxfSourceDocument& ADocument, int ABlock, int ADefault)
{
    for (const TDxfLayoutInfo& L : ADocument.Layouts())
        if (L.BlockIndex == ABlock)
            return L.Plot.plotpaperunits;
    return ADefault;
}

// The part of the model a viewport shows: its paper size divided by the scale, around the view
// centre. A 200 by 100 viewport at scale 0.5 centred on (100, 50) shows 400 by 200, so left -100,
// top 150, right 300, bottom -50. A zero scale, an invalid box or an exception gives an empty
// rectangle, and the viewport is still listed.
TOdRectDouble ViewportRect(const TDxfSourceEntity& AViewport, double AScale)
{
    try {
        const TDxfBox Paper = AViewport.BoundingBox();
        if (AScale == 0 || !Paper.Valid())
            return {};
        const TPoint3DDouble C = AViewport.ViewCenter();
        const double HalfW = (Paper.Max.X - Paper.Min.X) / AScale / 2;
        const double HalfH = (Paper.Max.Y - Paper.Min.Y) / AScale / 2;
        return {C.X - HalfW, C.Y + HalfH, C.X + HalfW, C.Y - HalfH};
    } catch (const std::exception&) {
        return {};
    }
}

// A scale of 0.02 is shown as 0.02 = 1: 50, the second number padded to three places. Units of 1
// add no line.
String ViewportHint(const String& ACaption, const String& ALayout, double AScale, int AUnits)
{
    String Hint = Text(43159) + u' ' + Text(43158) + LineBreak + Text(43156) +
                  QStringLiteral(": ") + ALayout + LineBreak +
                  Format(QStringLiteral("%.3g = 1:%3.0f"), {AScale, 1 / AScale});
    if (AUnits == 0)
        Hint += LineBreak + QStringLiteral("Paper units: inches");
    else if (AUnits == 2)
        Hint += LineBreak + QStringLiteral("Paper units: pixels");
    return ACaption + LineBreak + Hint;
}

// Puts exactly one view into the entry, which the naming loop at the end of FileInfoViews relies
// on. The view's name is still unset here.
TViewEntry Entry(const String& ACaption, const String& AHint, const TView& AView)
{
    TViewEntry E;
    E.Caption = ACaption;
    E.Info.Hint = AHint;
    E.Info.Views = {AView};
    return E;
}

} // namespace

// Code -1 is in the table and reads "(unknown format)", which differs from the "(unknown)" of a
// missing code. The names hold a non-ASCII sign and are therefore converted from UTF-8.
String FileTypeName(int AFileType)
{
    static const std::map<int, const char*> Names = {
        {-5, "R9 DXF"},
        {-4, "R10 DXF"},
        {-3, "AutoCAD\u00ae Release 12/LT R2 DWG"},
        {-1, "(unknown format)"},
        {1, "AutoCAD\u00ae Release 12/LT R2 DXF"},
        {4, "Release 13/LT 95 DWG"},
        {5, "Release 13/LT 95 DXF"},
        {8, "Release 14 DWG"},
        {9, "Release 14 DXF"},
        {12, "AutoCAD\u00ae 2000 (R15) DWG"},
        {13, "AutoCAD\u00ae 2000 (R15) DXF"},
        {14, "AutoCAD\u00ae 2000 (R15) Template"},
        {24, "AutoCAD\u00ae 2004 (R18) DWG"},
        {25, "AutoCAD\u00ae 2004 (R18) DXF"},
        {26, "AutoCAD\u00ae 2004 (R18) Template"},
        {36, "AutoCAD\u00ae 2007 DWG"},
        {37, "AutoCAD\u00ae 2007 DXF"},
        {38, "AutoCAD\u00ae 2007 Template"},
        {48, "AutoCAD\u00ae 2010 DWG"},
        {49, "AutoCAD\u00ae 2010 DXF"},
        {50, "AutoCAD\u00ae 2010 Template"},
        {61, "2013 DXF"},
        {73, "2018 DXF"},
    };
    const auto It = Names.find(AFileType);
    return It == Names.end() ? QStringLiteral("(unknown)") : QString::fromUtf8(It->second);
}

String FileInfoText(TDxfSourceDocument* ADocument, const String& AFileName, bool AFolderIsProject)
{
    // Tested before the document, so a folder project needs none. The count covers the drawing's
    // own folder without subfolders and ignores case: a.DXF and b.dxf make two.
    if (AFolderIsProject) {
        const QFileInfo F(AFileName);
        const String Ext = F.suffix();
        int N = 0;
        for (const QFileInfo& Other : QDir(F.absolutePath()).entryInfoList(QDir::Files))
            if (Other.suffix().compare(Ext, Qt::CaseInsensitive) == 0)
                ++N;
        return Format(Text(43058), {String::number(N)});
    }
    if (!ADocument)
        return {};
    String Info = Format(Text(43057), {FileTypeName(ADocument->OriginalFileType())});
    const TAppId App = DetectAppId(*ADocument);
    if (App != ap_Acad) {
        const String Name = AppIdDisplayName(App);
        if (!Name.isEmpty())
            Info += QStringLiteral(" (") + Name + u')';
    }
    return Info;
}

// The list order matters, since only neighbours are compared for equal captions. The active space
// is left at 1 on normal return.
TViewList FileInfoViews(TDxfSourceDocument& ADocument)
{
    TViewList List;
    const int Model = ADocument.Database().ModelSpaceIndex();
    const int ModelUnits = PaperUnitsOfBlock(ADocument, Model, 1);

    ADocument.SetActiveSpace(1);
    TView Saved;
    GetModelSpaceExtentsView(ADocument, Saved);
    Saved.Kind = vkDrawingExtents;
    Saved.Scale = 0;
    Saved.PaperUnits = ModelUnits;
    const TOdPoint3D SMin = VariantToPoint3D(ADocument.GetVariable(QStringLiteral("EXTMIN")));
    const TOdPoint3D SMax = VariantToPoint3D(ADocument.GetVariable(QStringLiteral("EXTMAX")));
    // The saved limits decide two things: the hint of the first entry, which is listed either way,
    // and whether the calculated extents can be dropped as a repetition.
    const bool HasSaved = IsValidExtents(SMin, SMax);
    List.push_back(Entry(
        Text(43154), HasSaved ? String() : LineBreak + QStringLiteral("(no drawing extents saved)"),
        Saved));

    ADocument.SetActiveSpace(1);
    TOdPoint3D CMin, CMax;
    if (GetDrawingExtents(ADocument, CMin, CMax, true)) {
        TView Calc;
        Calc.Rect = {CMin.X, CMax.Y, CMax.X, CMin.Y};
        Calc.Kind = vkCalculatedDrawingExtents;
        Calc.Scale = 0;
        Calc.PaperUnits = ModelUnits;
        // Extents without width or height are not offered; a drawing of one horizontal line has
        // equal top and bottom.
        const bool Empty = Calc.Rect.Right == Calc.Rect.Left || Calc.Rect.Top == Calc.Rect.Bottom;
        if (!Empty && !(HasSaved && Calc.Rect.Equals(Saved.Rect)))
            List.push_back(Entry(Text(43154) + u'*', QStringLiteral("calculated"), Calc));
    }

    ADocument.SetActiveSpace(0);
    for (const TDxfLayoutInfo& L : ADocument.Layouts()) {
        // The model block is already covered by the extents entries above.
        if (L.BlockIndex < 0 || L.BlockIndex == Model)
            continue;
        TDxfSourceBlock& Block = ADocument.Block(L.BlockIndex);
        for (int I = 0; I < Block.Count(); ++I) {
            const TDxfSourceEntity E = Block.Item(I);
            if (GetEntityKind(E) != ViewportKind || !E.ViewportOn() || !E.ViewportDisplayed() ||
                !RealBox(E.BoundingBox()))
                continue;
            TView V;
            V.Kind = vkOther;
            V.Scale = ViewportScaleFactor(E);
            V.PaperUnits = L.Plot.plotpaperunits;
            V.Rect = ViewportRect(E, V.Scale);
            const String Caption = Text(43158) + QStringLiteral(" (") + L.Name + u')';
            List.push_back(Entry(Caption, ViewportHint(Caption, L.Name, V.Scale, V.PaperUnits), V));
        }
    }
    ADocument.SetActiveSpace(1);

    for (const TViewData& Named : ADocument.Views()) {
        TView V;
        V.Kind = vkOther;
        V.Scale = 0;
        // Rectangles here run left, top, right, bottom with Y upwards, so the top is the centre
        // plus half the height.
        V.Rect = {Named.center.X - Named.width / 2, Named.center.Y + Named.ht / 2,
                  Named.center.X + Named.width / 2, Named.center.Y - Named.ht / 2};
        List.push_back(Entry(Text(43157) + u' ' + Named.Name,
                             Format(QStringLiteral("(%n,%n)(%n,%n)"),
                                    {V.Rect.Left, V.Rect.Top, V.Rect.Right, V.Rect.Bottom}),
                             V));
    }

    // Two viewports of one layout get the same caption, which is the usual case here. The second
    // of a pair has its suffix before it is compared with the next, so three equal captions A
    // become A [1], A [2] and A.
    for (std::size_t I = 0; I + 1 < List.size(); ++I) {
        if (List[I].Caption.compare(List[I + 1].Caption, Qt::CaseInsensitive) != 0)
            continue;
        List[I].Caption += QStringLiteral(" [1]");
        List[I + 1].Caption += QStringLiteral(" [2]");
    }
    // Must follow the numbering, so that each view carries the caption as finally shown.
    for (TViewEntry& E : List)
        E.Info.Views.front().Name = E.Caption;
    return List;
}

TGetFileInfoObj::TGetFileInfoObj(const String& AFileName, TSetInfo ASetInfo, TInfoFunc AGetInfo)
    : FGetFileInfoFunc(std::move(AGetInfo)), FSetInfo(std::move(ASetInfo)), FFilename(AFileName)
{}

void TGetFileInfoObj::Execute()
{
    // The name is remembered only once the function has returned, so a file whose reading failed
    // is tried again on the next call. An empty file name equals the initial value and never runs.
    if (FExecutedFilename == FFilename)
        return;
    ++FRuns;
    try {
        // Without a function the information is empty, and this counts as success.
        FInfo = FGetFileInfoFunc ? FGetFileInfoFunc(FFilename) : String();
        FExecutedFilename = FFilename;
        FLastExceptionClass.clear();
        FLastExceptionMessage.clear();
        if (FSetInfo)
            FSetInfo(FInfo);
    } catch (const EInvalidDWGVersion& E) {
        // This handler stands before the general one so that a version error keeps its own class
        // name; other exceptions are recorded as plain "Exception".
        FLastExceptionClass = QStringLiteral("EInvalidDWGVersion");
        FLastExceptionMessage = QString::fromUtf8(E.what());
    } catch (const std::exception& E) {
        FLastExceptionClass = QStringLiteral("Exception");
        FLastExceptionMessage = QString::fromUtf8(E.what());
    }
}

} // namespace dxfimport
