/*
 * Finishes an imported drawing inside the host, once its objects exist. PostImportSteps runs the
 * steps in a fixed order: blocks are exploded and library types tidied first, then the page is
 * fitted to its contents, and only then come snaps, merging, branch points and the split into
 * pages. SetPageHeaderOnEveryPage is a second entry point, and RegisterPageSteps hands both to the
 * import driver. The steps share no state of their own; they read the mapping options and the
 * import context and change the host's objects directly. Several of them depend on what an earlier
 * step left on the page, so the order is part of the behaviour.
 */
#include "PageSteps.h"

#include "FigureOffsets.h"
#include "ImportDriver.h"
#include "KvnContext.h"
#include "KvnUnits.h"
#include "LibtypeSubstitution.h"
#include "PostImport.h"
#include "Testing.h"

#include "platform/rtl/SysUtils.h"

#include "libraries/automation/abi/AllSafe.h"

#include <cmath>
#include <cstdlib>

namespace dxfimport {

using namespace kvn;

namespace {

constexpr int32_t BranchSymbolType = 32;
// Measured separately in X and Y, so the catching area around a pin is a square, its edge
// excluded.
constexpr int32_t BranchSnap = 2500;
// FitPage moves objects by whole multiples of this, so they keep their place relative to a grid of
// this step.
constexpr int32_t PageGrid = 2500;
constexpr int32_t MinPageSide = 210000;
constexpr int32_t MaxPageSide = 1000000;
constexpr int SplitLayerCount = 255;

TAcadMapFileDataImport* MapDataOf(TGiContext& AContext)
{
    // Null when the context has no mapping; the steps then treat each mapping option as off.
    return AContext.Mapping() ? AContext.Mapping()->MapFileData() : nullptr;
}

TAppId DecodedAppIdOf(TGiContext& AContext)
{
    // What the loaded drawing says about its origin goes before what the mapping data says;
    // ap_Acad is the last resort.
    if (AContext.LoadedDrawingInfo)
        return AContext.LoadedDrawingInfo->DecodedAsAppID;
    const TAcadMapFileDataImport* Map = MapDataOf(AContext);
    return Map ? TAppId(Map->AppID) : TAppId(ap_Acad);
}

template <class TItems, class F> void ForEach(const TItems& AItems, F AVisit)
{
    // The count is read once, so the visitor must not add or remove items of the collection it
    // walks. ExplodeBlocks deletes items and therefore has its own loop.
    const int N = AItems.Get_Count();
    for (int I = 0; I < N; ++I)
        AVisit(AItems.Get_Item(I));
}

KvnPtr<IKvnLayer> LayerOf(const KvnPtr<IKvnDrawing>& ADrawing, int ANumber)
{
    return safe::IKvnLayers(safe::IKvnDrawing(ADrawing).Get_Layers()).Item(ANumber);
}

// Layer 1 made current when AKeep says the current one will not do.
template <class F> void MakeLayerOneCurrentUnless(const KvnPtr<IKvnDrawing>& ADrawing, F AKeep)
{
    const safe::IKvnDrawing D(ADrawing);
    const KvnPtr<IKvnLayer> Current = D.Get_ActiveLayer();
    // A drawing with no current layer gets layer 1 as well, without asking AKeep.
    if (Current && AKeep(Current))
        return;
    D.Set_ActiveLayer(LayerOf(ADrawing, 1));
}

void MoveSymbolByOffset(const KvnPtr<IKvnSymbol>& ASymbol, TKvnPoint3DEx AOffset)
{
    const safe::IKvnSymbol S(ASymbol);
    // The offset is in the library type's own axes, so it is turned, scaled and mirrored the way
    // the symbol is. AOffset is a copy, which makes it fit to be rotated in place. For example
    // (1000, 500) on an unrotated symbol of scale 2 mirrored horizontally becomes (-2000, 1000).
    RotatePoint(AOffset, int16_t(S.Get_Direction()));
    const double Scale = S.Get_ScaleFactor();
    int32_t Dx = CheckedInt32(std::llround(AOffset.X * Scale));
    int32_t Dy = CheckedInt32(std::llround(AOffset.Y * Scale));
    if (S.Get_HMirrored())
        Dx = -Dx;
    if (S.Get_VMirrored())
        Dy = -Dy;
    OffsetStatusPoint(ASymbol.Query<IKvnStatusPoint>(), Dx, Dy);
    // The host moves the symbol's texts, data fields and pins along; they keep their places.
    if (const KvnPtr<IKvnSymbolTexts> T = S.Get_SymbolTexts()) {
        const safe::IKvnSymbolTexts Texts(T);
        const KvnPtr<IKvnNameText> Name = Texts.Get_NameText();
        // The name text has to be queried for the common text interface first. Texts the symbol
        // lacks come out null and are skipped.
        for (const KvnPtr<IKvnText>& Text :
             {Name ? Name.Query<IKvnText>() : KvnPtr<IKvnText>(), Texts.Get_TypeText(),
              Texts.Get_ArticleText(), Texts.Get_FunctionText()})
            if (Text)
                OffsetStatusPoint(Text.Query<IKvnStatusPoint>(), -Dx, -Dy);
    }
    if (const KvnPtr<IKvnDatafields> F = S.Get_Datafields())
        ForEach(safe::IKvnDatafields(F), [&](const KvnPtr<IKvnDatafield>& AField) {
            OffsetStatusPoint(AField.Query<IKvnStatusPoint>(), -Dx, -Dy);
        });
    if (const KvnPtr<IKvnConnections> C = S.Get_Connections())
        ForEach(safe::IKvnConnections(C), [&](const KvnPtr<IKvnConnection>& APin) {
            OffsetStatusPoint(APin.Query<IKvnStatusPoint>(), -Dx, -Dy);
        });
}

// A factor applied to the page scale and the page header (scale and place).
void ScalePage(const KvnPtr<IKvnPage>& APage, double AFactor, const TWarningEvent& AOnWarning)
{
    const safe::IKvnPage P(APage);
    // Multiplies the scale the page has now, so successive calls add up: two calls with 0.5 leave
    // a quarter.
    const double Scale = double(P.Get_Scale()) * AFactor;
    P.Set_Scale(float(Scale));
    if (const KvnPtr<IKvnSymbol> Header = P.Get_PageHeader()) {
        const safe::IKvnSymbol H(Header);
        H.Set_ScaleFactor(H.Get_ScaleFactor() * AFactor);
        const safe::IKvnStatusPoint Point(Header.Query<IKvnStatusPoint>());
        const TKvnPoint3D At = Point.Get_Position();
        // The header's position is scaled about the page origin, so it keeps its place relative to
        // the page as its size changes.
        Point.Set_Position({CheckedInt32(std::llround(At.X * AFactor)),
                            CheckedInt32(std::llround(At.Y * AFactor)),
                            CheckedInt32(std::llround(At.Z * AFactor))});
    }
    if (LogLevel() > 0 && AOnWarning)
        AOnWarning(Format(QStringLiteral("Page scale set to %n (Grid too dense)"), {Scale}));
}

} // namespace

// ---- the steps --------------------------------------------------------------------------------

void PostImportSteps(TGiContext& AContext, const KvnPtr<IKvnPage>& APage, double ADrawingScale)
{
    const KvnPtr<IKvnDrawing>& Drawing = AContext.KvnDrawing();
    const TAcadMapFileDataImport* Map = MapDataOf(AContext);
    // Comes first, so that the later steps work on the exploded parts instead of the block
    // symbols.
    ExplodeBlocks(AContext);
    if (!AContext.TreatAsSymbol && Drawing) {
        // A failure of the host's optimisation does not end the import; the steps after it still
        // run.
        try {
            safe::IKvnDrawing(Drawing).OptimizeLibTypes();
        } catch (const std::exception&) {
        }
        if (Map && Map->OptimizeLibTypes && !TTesting::MinimizeLibTypeRectsDisabled())
            ShiftSymbolsForLibTypeOrigins(Drawing);
        SetLibTypeDataFieldTexts(Drawing);
    }
    // Has to come before FitPage, which measures everything the page holds.
    AContext.DeleteClipRectBoxes();
    if (APage) {
        TFitPageInput Fit;
        // The two ids have different uses: the mapping's id decides whether the page is fitted at
        // all, the decoded one whether objects are moved and which formats are tried.
        Fit.MapAppId = Map ? TAppId(Map->AppID) : TAppId(ap_Acad);
        Fit.DecodedAppId = DecodedAppIdOf(AContext);
        Fit.DrawingScale = ADrawingScale;
        Fit.OnWarning = AContext.OnWarning;
        FitPage(APage, Fit);
        // Has to be set before SetSnaps, which picks its variables by the page type.
        if (AContext.LoadedDrawingInfo && AContext.LoadedDrawingInfo->ZCoordinates && Map &&
            !Map->ElectricalLines)
            safe::IKvnPage(APage).Set_PageType(1);
    }
    if (!AContext.TreatAsSymbol && APage && Map)
        SetSnaps(APage, Drawing, *Map);
    // Works on the context's current page, which need not be APage.
    if (Map && Map->TurnSymbolsWithSameGraphicsIntoOne && AContext.KvnState().CurrentPage())
        MergeSameGraphics(AContext.KvnState().CurrentPage(), Drawing);
    if (APage)
        SnapLinesToBranches(APage);
    if (!AContext.TreatAsSymbol && !TTesting::ConnectionPosPostReCalcDisabled() &&
        !AContext.LibtypesRecalcConnections.empty())
        TPostImport(Drawing, APage, AContext.OnWarning)
            .RecalcLibtypeConnections(AContext.LibtypesRecalcConnections);
    if (Map && Map->LayersToPages && APage)
        SplitLayersToPages(Drawing, APage);
    if (!AContext.TreatAsSymbol && Drawing)
        MakeLayerOneCurrentUnless(Drawing, [](const KvnPtr<IKvnLayer>& ALayer) {
            // A layer whose flags cannot be read is left current; only one known to lack
            // LayerModeKept is replaced.
            const std::optional<int32_t> Flags = LayerModeFlags(ALayer);
            return !Flags || (*Flags & LayerModeKept);
        });
    if (AContext.DoInheritPageReferenceDesignations && APage)
        InheritPageRefDes(APage);
}

void ExplodeBlocks(TGiContext& AContext)
{
    // Null when the current figure is not a page; nothing is exploded then.
    const KvnPtr<IKvnPage> Page = AContext.KvnState().CurrentFigure().Query<IKvnPage>();
    const TAcadMapFileDataImport* Map = MapDataOf(AContext);
    if (!Page || !Map)
        return;
    TLoadedBlocks& Blocks = AContext.LoadedBlocks();
    for (int B = 0; B < Blocks.Count(); ++B) {
        const TLoadedBlockInfo* Info = Blocks.GetBlockInfoItem(B);
        if (!Info || !Info->LibTypeLoadedFromAcadLibrary)
            continue;
        // ExplodeAllBlocks overrides the choice by block name, which uses the foreign name and not
        // the library type's.
        if (!Map->ExplodeAllBlocks && !Map->GetDoExplodeBlock(Blocks.GetAcadBlockNameItem(B)))
            continue;
        // Symbols are matched by the name of their library type, so every symbol on the page with
        // that name is exploded.
        const String Name = safe::IKvnLibType(Blocks.GetLibTypeItem(B)).Get_Name();
        const safe::IKvnSymbols Symbols(safe::IKvnPage(Page).Get_Symbols());
        for (int I = Symbols.Get_Count() - 1; I >= 0; --I) {
            const safe::IKvnSymbol S(Symbols.Get_Item(I));
            const KvnPtr<IKvnLibType> L = S.Get_LibType();
            if (!L || safe::IKvnLibType(L).Get_Name() != Name)
                continue;
            // The parts go into the current figure, the page. The symbol itself is deleted only
            // afterwards, as it is the source of the parts.
            S.Explode(AContext.KvnState().CurrentFigure().Query<IDispatchK>());
            S.Delete();
        }
    }
}

void ShiftSymbolsForLibTypeOrigins(const KvnPtr<IKvnDrawing>& ADrawing)
{
    try {
        const safe::IKvnDrawing D(ADrawing);
        // Offsets by library type handle. The first pass moves the library types and fills this;
        // the second moves their symbols to make up for it, so both passes belong together.
        QHash<int32_t, TKvnPoint3DEx> Moved;
        ForEach(safe::IKvnLibTypes(D.Get_LibTypes()), [&](const KvnPtr<IKvnLibType>& ALibType) {
            const safe::IKvnLibType L(ALibType);
            // Library types of symbol type 1 keep their origin, and so their symbols are not moved
            // either.
            if (L.Get_SymbolType1() == 1)
                return;
            TKvnPoint3DEx Offset;
            if (MoveLibTypeToOrigin(ALibType, Offset))
                Moved.insert(L.Get_Handle(), Offset);
        });
        // Saves walking every symbol of every page when no library type moved.
        if (Moved.isEmpty())
            return;
        ForEach(safe::IKvnPages(D.Get_Pages()), [&](const KvnPtr<IKvnPage>& APage) {
            ForEach(safe::IKvnSymbols(safe::IKvnPage(APage).Get_Symbols()),
                    [&](const KvnPtr<IKvnSymbol>& ASymbol) {
                        const KvnPtr<IKvnLibType> L = safe::IKvnSymbol(ASymbol).Get_LibType();
                        if (!L)
                            return;
                        const auto It = Moved.constFind(safe::IKvnLibType(L).Get_Handle());
                        if (It != Moved.constEnd())
                            MoveSymbolByOffset(ASymbol, *It);
                    });
        });
    } catch (const std::exception&) {
    }
}

int DataFieldLanguageText(int ADataNo)
{
    // Gives the host's text number for a data field number. No fixed difference links the two (1
    // gives 288, 11 gives 291, 22 gives 295), hence the list. 0 means there is no text, and the
    // caller leaves such a field alone.
    switch (ADataNo) {
    case 1:
        return 288;
    case 2:
        return 289;
    case 11:
        return 291;
    case 12:
        return 292;
    case 22:
        return 295;
    case 23:
        return 296;
    case 24:
        return 297;
    case 26:
        return 299;
    case 28:
        return 301;
    case 29:
        return 302;
    case 30:
        return 303;
    case 31:
        return 304;
    case 32:
        return 305;
    default:
        return 0;
    }
}

void SetLibTypeDataFieldTexts(const KvnPtr<IKvnDrawing>& ADrawing)
{
    const safe::IKvnDrawing D(ADrawing);
    const safe::IKvnApplication App(D.Get_Application());
    // Texts by number, so that the host loads each one once however many library types have the
    // field.
    QHash<int, String> Texts;
    ForEach(safe::IKvnLibTypes(D.Get_LibTypes()), [&](const KvnPtr<IKvnLibType>& ALibType) {
        const KvnPtr<IKvnFigure> Figure = ALibType.Query<IKvnFigure>();
        const KvnPtr<IKvnDatafields> Fields =
            Figure ? safe::IKvnFigure(Figure).Get_Datafields() : nullptr;
        if (!Fields)
            return;
        ForEach(safe::IKvnDatafields(Fields), [&](const KvnPtr<IKvnDatafield>& AField) {
            const int Text = DataFieldLanguageText(safe::IKvnDatafield(AField).Get_DataNo());
            if (!Text)
                return;
            if (!Texts.contains(Text))
                Texts.insert(Text, App.LoadString(Text));
            safe::IKvnText(AField.Query<IKvnText>()).Set_Text(Texts.value(Text));
        });
    });
}

TCustomPageSize CustomPageSize(int32_t AWidth, int32_t AHeight)
{
    TCustomPageSize R;
    // The minimum is applied before any reduction, so a reduced side can end below it. For 5000000
    // x 100000 the height first becomes 210000, then 500000 by the ratio rule; the factor 0.2 then
    // gives 1000000 x 100000.
    int64_t W = std::max(AWidth, MinPageSide);
    int64_t H = std::max(AHeight, MinPageSide);
    // Neither side may be less than a tenth of the other. The shorter one is enlarged, so no
    // content is cut off.
    if (W < H / 10)
        W = H / 10;
    else
        H = std::max(H, W / 10);
    // Width first, then height, each reduction its own factor.
    for (int64_t* Side : {&W, &H}) {
        if (*Side <= MaxPageSide)
            continue;
        // Each reduction applies to both sides, which keeps their ratio. 2000000 x 4000000 takes
        // two: 0.5 for the width gives 1000000 x 2000000, and 0.5 for the height gives 500000 x
        // 1000000.
        const double F = double(MaxPageSide) / double(*Side);
        R.Factors.push_back(F);
        W = std::llround(double(W) * F);
        H = std::llround(double(H) * F);
    }
    R.Width = CheckedInt32(W);
    R.Height = CheckedInt32(H);
    return R;
}

void FitPage(const KvnPtr<IKvnPage>& APage, const TFitPageInput& AInput)
{
    const safe::IKvnPage P(APage);
    // Set before the return below, so it applies to ap_Elprocad pages too; the rest of the fitting
    // does not.
    P.Set_TextCorner(-1);
    if (AInput.MapAppId == ap_Elprocad)
        return;
    // After normalising, the code relies on Left and Bottom being the lower edges and Right and
    // Top the upper ones.
    const auto Rect = [&P] {
        TKvnRect R = P.PageRect(0);
        TKvnLongRect L{R.Left, R.Top, R.Right, R.Bottom};
        NormalizeLongRect(L);
        return L;
    };
    TKvnLongRect R = Rect();
    P.Set_Scale(float(AInput.DrawingScale));
    if (R.Left < 0 || R.Bottom < 0) {
        // Rounded down to whole grid steps: Left = -6000 gives 2 x 2500 = 5000, which leaves the
        // edge at -1000. The 64-bit negation keeps the lowest 32-bit value from overflowing.
        const int32_t Dx = R.Left < 0 ? (-int64_t(R.Left) / PageGrid) * PageGrid : 0;
        const int32_t Dy = R.Bottom < 0 ? (-int64_t(R.Bottom) / PageGrid) * PageGrid : 0;
        if (AInput.DecodedAppId == ap_Acad)
            OffsetFigure(APage, Dx, Dy);
        if (LogLevel() > 0 && AInput.OnWarning)
            AInput.OnWarning(Format(
                QStringLiteral(
                    "Objects offsetted (%d,%d,%d) on page after import (negative coordinates)"),
                {Dx, Dy, 0}));
        // The objects may have moved, so the rectangle is measured again before the page size is
        // derived from it.
        R = Rect();
    }
    // Read back from the page, which was given a float, so the sizes below use the value the page
    // really has.
    const double Scale = P.Get_Scale();
    // The sheet is measured from the page origin to the upper edges, not across the rectangle, so
    // empty space at the left or bottom counts.
    const int32_t W = CheckedInt32(std::llround(R.Right * Scale));
    const int32_t H = CheckedInt32(std::llround(R.Top * Scale));
    // Another program's drawing: the first sheet whose frame holds the objects; else one they
    // reach the edge of.
    String Format;
    if (!OwnApplication(AInput.DecodedAppId))
        Format = FindFramingFormatName(R.Left * Scale, R.Bottom * Scale, W, H);
    if (Format.isEmpty())
        Format = FindPaperFormatName(W, H);
    const safe::IKvnPageSetup Setup(P.Get_PageSetup());
    // A named format settles the size; the page scale then stays as set above.
    if (!Format.isEmpty()) {
        Setup.Set_SizeName(Format);
        return;
    }
    const TCustomPageSize Size = CustomPageSize(W, H);
    // The custom size was already reduced by these factors, so page scale and header must shrink
    // by the same ones to fit it.
    for (double F : Size.Factors)
        ScalePage(APage, F, AInput.OnWarning);
    Setup.Set_Width(Size.Width);
    Setup.Set_Height(Size.Height);
}

void SetSnaps(const KvnPtr<IKvnPage>& APage, const KvnPtr<IKvnDrawing>& ADrawing,
              const TAcadMapFileDataImport& AMapData)
{
    const bool Group = safe::IKvnPage(APage).Get_PageType() == 1;
    const safe::IKvnDrawing D(ADrawing);
    // 0 or less means the mapping gives no value, and the drawing's setting is kept.
    if (AMapData.SetNormalSnap > 0)
        D.Set_SystemVariable(Group ? QStringLiteral("GrpNormalSnap")
                                   : QStringLiteral("DiaNormalSnap"),
                             int32_t(AMapData.SetNormalSnap));
    if (AMapData.SetFineSnap > 0)
        D.Set_SystemVariable(Group ? QStringLiteral("GrpFineSnap") : QStringLiteral("DiaFineSnap"),
                             int32_t(AMapData.SetFineSnap));
}

void MergeSameGraphics(const KvnPtr<IKvnPage>& APage, const KvnPtr<IKvnDrawing>& ADrawing)
{
    // The symbols are gathered into a list first, so the walk over the host's collection is over
    // before library types are exchanged.
    std::vector<KvnPtr<IKvnSymbol>> Symbols;
    ForEach(safe::IKvnSymbols(safe::IKvnPage(APage).Get_Symbols()),
            [&](const KvnPtr<IKvnSymbol>& S) { Symbols.push_back(S); });
    TLibtypeSubstition::SetSameLibtypeIfSameGraphics(Symbols,
                                                     safe::IKvnDrawing(ADrawing).Get_LibTypes());
}

void SnapLinesToBranches(const KvnPtr<IKvnPage>& APage)
{
    const safe::IKvnPage P(APage);
    // The pins of all branch symbols are gathered once, so the lines can be compared without
    // walking the symbols again for every point.
    std::vector<TKvnPoint3DEx> Pins;
    ForEach(safe::IKvnSymbols(P.Get_Symbols()), [&](const KvnPtr<IKvnSymbol>& ASymbol) {
        const safe::IKvnSymbol S(ASymbol);
        if (S.Get_SymbolType1() != BranchSymbolType)
            return;
        if (const KvnPtr<IKvnConnections> C = S.Get_Connections())
            ForEach(safe::IKvnConnections(C), [&](const KvnPtr<IKvnConnection>& APin) {
                Pins.push_back(TKvnPoint3DEx::FromKvn(safe::IKvnConnection(APin).Get_Position()));
            });
    });
    if (Pins.empty())
        return;
    ForEach(safe::IKvnLines(P.Get_Lines()), [&](const KvnPtr<IKvnLine>& ALine) {
        const safe::IKvnLine L(ALine);
        // Lines that are not electrical keep their points, even close to a branch.
        if (!L.Get_Electrical())
            return;
        ForEach(safe::IKvnPoints(L.Get_Points()), [&](const KvnPtr<IKvnStatusPoint>& APoint) {
            const safe::IKvnStatusPoint Point(APoint);
            TKvnPoint3D At = Point.Get_Position();
            for (const TKvnPoint3DEx& Pin : Pins) {
                // Less than 2500 on both axes: a distance of 2499 snaps, 2500 does not. The
                // differences are taken in 64 bits so that far apart coordinates cannot overflow.
                // Z is not compared, but the point takes it over from the pin.
                if (std::llabs(int64_t(At.X) - Pin.X) < BranchSnap &&
                    std::llabs(int64_t(At.Y) - Pin.Y) < BranchSnap) {
                    At = Pin.ToKvn();
                    Point.Set_Position(At);
                }
            }
        });
    });
}

void SplitLayersToPages(const KvnPtr<IKvnDrawing>& ADrawing, const KvnPtr<IKvnPage>& ASourcePage)
{
    const safe::IKvnDrawing D(ADrawing);
    const safe::IKvnPage Source(ASourcePage);
    const safe::IKvnPages Pages(D.Get_Pages());
    const safe::IKvnLayers Layers(D.Get_Layers());
    const safe::IKvnDocument Doc(D.Get_Document());
    const KvnPtr<IKvnSymbol> Header = Source.Get_PageHeader();
    const KvnPtr<IKvnLibType> HeaderType =
        Header ? safe::IKvnSymbol(Header).Get_LibType() : nullptr;
    // The source page's settings are read once, before the loop, and given to every new page.
    const float Scale = Source.Get_Scale();
    const String SizeName = safe::IKvnPageSetup(Source.Get_PageSetup()).Get_SizeName();
    const int32_t PageType = Source.Get_PageType();
    const int32_t PageFunction = Source.Get_PageFunction();
    const KvnPtr<IKvnLayer> Target = Layers.Item(1);
    // The host's Select takes the layer only with an area: the area of all the page holds.
    const TKvnRect All = Source.PageRect(0);
    TKvnLongRect Area{All.Left, All.Top, All.Right, All.Bottom};
    // SelectInArea below needs ordered edges, and the test for an empty area compares them.
    NormalizeLongRect(Area);
    // The program always keeps 256 layers; the split takes the first 255 of them.
    for (int N = 0; N < SplitLayerCount; ++N) {
        const KvnPtr<IKvnLayer> Layer = Layers.Item(N);
        // Every layer gets a page, even one with nothing on it.
        const KvnPtr<IKvnPage> NewPage = Pages.Add(PageFunction, String());
        const safe::IKvnPage Page(NewPage);
        if (HeaderType)
            Page.SetPageHeaderLibType(HeaderType);
        Page.Set_Scale(Scale);
        if (!SizeName.isEmpty())
            safe::IKvnPageSetup(Page.Get_PageSetup()).Set_SizeName(SizeName);
        Page.Set_PageType(PageType);
        Page.Set_PageFunction(PageFunction);
        Page.Set_PageNumber(safe::IKvnLayer(Layer).Get_Name());
        // The area is widened by 1 on each side so that objects lying exactly on its edge are
        // inside. When Left exceeds Right there is no usable area and the plain selection is used.
        if (Area.Left <= Area.Right)
            Doc.SelectInArea(Area.Left - 1, Area.Bottom - 1, -1, Area.Right + 1, Area.Top + 1, 1,
                             ASourcePage, Layer, String());
        else
            Doc.Select(ASourcePage, Layer, String());
        // Acts on the document's current selection, so it must follow the select call directly.
        // Objects keep their coordinates but land on layer 1 of the new page.
        safe::IKvnSelectStatus(Doc.Get_SelectStatus()).MoveSelection(0, 0, 0, Target, NewPage);
    }
}

void InheritPageRefDes(const KvnPtr<IKvnPage>& APage)
{
    const safe::IKvnPage P(APage);
    const String Function = P.Get_FunctionRefID();
    const String Location = P.Get_LocationRefID();
    // With both parts empty there is nothing to pass on, and the symbols are not walked.
    if (Function.isEmpty() && Location.isEmpty())
        return;
    ForEach(safe::IKvnSymbols(P.Get_Symbols()), [&](const KvnPtr<IKvnSymbol>& ASymbol) {
        const KvnPtr<IKvnSymbolTexts> T = safe::IKvnSymbol(ASymbol).Get_SymbolTexts();
        const KvnPtr<IKvnNameText> N = T ? safe::IKvnSymbolTexts(T).Get_NameText() : nullptr;
        if (!N)
            return;
        const safe::IKvnNameText Name(N);
        // The page's part is put in front: "A" on the page and "B" on the symbol give "AB". A
        // second run would add it again, so this must happen once per page.
        if (!Function.isEmpty())
            Name.Set_FunctionID(Function + Name.Get_FunctionID());
        if (!Location.isEmpty())
            Name.Set_LocationID(Location + Name.Get_LocationID());
    });
}

void SetPageHeaderOnEveryPage(TGiContext& AContext, const KvnPtr<IKvnPage>&)
{
    const KvnPtr<IKvnDrawing>& Drawing = AContext.KvnDrawing();
    if (!Drawing)
        return;
    MakeLayerOneCurrentUnless(Drawing, [](const KvnPtr<IKvnLayer>& ALayer) {
        // Layer 0 is never kept as the current one, whatever its flags say.
        if (safe::IKvnLayer(ALayer).Get_Index() == 0)
            return false;
        const std::optional<int32_t> Flags = LayerModeFlags(ALayer);
        return !Flags || (*Flags & (LayerModeVisible | LayerModeActiveBit));
    });
    // The layer choice above applies to every drawing; copying the header is for ap_Elprocad only.
    if (DecodedAppIdOf(AContext) != ap_Elprocad)
        return;
    if (LogLevel() > 0 && AContext.OnWarning)
        AContext.OnWarning(QStringLiteral("After post-treatment: page header set on every page"));
    const safe::IKvnPages Pages(safe::IKvnDrawing(Drawing).Get_Pages());
    if (Pages.Get_Count() == 0)
        return;
    // The first page's header is the model for the others; if it has none, nothing is copied.
    const KvnPtr<IKvnSymbol> First = safe::IKvnPage(Pages.Get_Item(0)).Get_PageHeader();
    if (!First)
        return;
    const KvnPtr<IKvnLibType> Type = safe::IKvnSymbol(First).Get_LibType();
    const TKvnPoint3D At = safe::IKvnStatusPoint(First.Query<IKvnStatusPoint>()).Get_Position();
    for (int I = 1; I < Pages.Get_Count(); ++I) {
        const safe::IKvnPage Page(Pages.Get_Item(I));
        // A page with a header of its own keeps it.
        if (Page.Get_PageHeader())
            continue;
        // The page size is read before the header is set and written back after it, so the new
        // header cannot change it.
        const safe::IKvnPageSetup Setup(Page.Get_PageSetup());
        const String Size = Setup.Get_SizeName();
        const int32_t W = Setup.Get_Width(), H = Setup.Get_Height();
        Page.SetPageHeaderLibType(Type);
        if (const KvnPtr<IKvnSymbol> Made = Page.Get_PageHeader())
            safe::IKvnStatusPoint(Made.Query<IKvnStatusPoint>()).Set_Position(At);
        // An empty format name means a custom size, which only width and height can restore.
        if (Size.isEmpty()) {
            Setup.Set_Width(W);
            Setup.Set_Height(H);
        } else {
            Setup.Set_SizeName(Size);
        }
    }
}

std::optional<int32_t> LayerModeFlags(const KvnPtr<IKvnLayer>& ALayer)
{
    const KvnPtr<IKvnBase> Base = ALayer.Query<IKvnBase>();
    if (!Base)
        return std::nullopt;
    QVariant Result;
    bool Handled = false;
    // The flags are asked for by name. Both a layer without the base interface and a host that
    // does not handle the name give no value, which the callers take as a reason to keep the
    // layer.
    safe::IKvnBase(Base).ExecuteByName(QStringLiteral("GetModeFlags"), QVariant(), Result, Handled);
    if (!Handled)
        return std::nullopt;
    return Result.toInt();
}

void RegisterPageSteps()
{
    // Both steps are registered with the same parameters; the lambda drops the drawing scale,
    // which the header step does not use.
    SetPostImportSteps(PostImportSteps, [](TGiContext& AContext, const KvnPtr<IKvnPage>& APage,
                                           double) { SetPageHeaderOnEveryPage(AContext, APage); });
}

} // namespace dxfimport
