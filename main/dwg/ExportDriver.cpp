#include "dwg/ExportDriver.h"

#include "cadfile/CadFileServices.h"
#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "dwg/ACadMap.h"
#include "dwg/ExchangeHelpers.h"
#include "dwg/ExportDialog.h"
#include "dwg/ExportTables.h"
#include "dwg/PageExport.h"
#include "dwg/PictureExport.h"
#include "dwg/SymbolExport.h"
#include "files/IoDataMaps.h"
#include "files/IoUserInterface.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <memory>

namespace {

struct TGauge {
    explicit TGauge(int Max)
    {
        if (const auto& S = CadFileServices().StartGauge)
            S(Max, true, false);
    }
    ~TGauge()
    {
        if (const auto& E = CadFileServices().EndGauge)
            E(true, false);
    }
    void Step()
    {
        if (const auto& U = CadFileServices().UpdateGauge)
            U(1, true);
    }
};

void Report(const String& Text, bool Silent)
{
    if (Silent || !IoUserInterface().MessageBox)
        LogMessage(Text);
    else
        IoUserInterface().MessageBox(Text);
}

// Everything the export changes for its run, put back however it ends: the export state, the
// divisors and offset, the project's page index and the used marks of its library types.
class TExportRun {
public:
    TExportRun(TDrawing& Drawing, bool Silent) : FDrawing(Drawing), FSilent(Silent)
    {
        // The mapping file first: a failure to read it leaves the state as it was.
        const String MapFile = ReadMapFileName(QStringLiteral("Acad.ini"), true);
        FMap = std::make_unique<TACadMap>(MapFile);
        // Acad.Map's data maps, unless the chosen mapping file brings its own.
        FMaps = std::make_unique<TIoDataMaps>();
        if (HasDataMapSections(MapFile))
            LoadExchangeDataMaps(MapFile, *FMaps);
        else
            LoadExchangeDataMaps(JoinPath(HomeFolder(), QStringLiteral("Acad.Map")), *FMaps);
        FPageIndex = Drawing.PageIndex();
        for (int I = 0; Drawing.LibTypes() && I < Drawing.LibTypes()->Count(); ++I)
            if (TGdrLibType* T = Drawing.LibTypes()->LibType(I))
                FUsed.push_back(T->IsUsed());
        ExportState() = TExportState{};
        SetExchangeScale();
        ExchangeScale().Offset = {};
        ExchangeScale().SpreadPages = false;
        ExportState().Source = &Drawing;
        ExportState().DrawControl = &FDC;
        ExportState().Map = FMap.get();
        ExportState().Maps = FMaps.get();
    }
    ~TExportRun()
    {
        const QStringList Warnings = ExportState().Warnings;
        ExportState() = TExportState{};
        ExchangeScale().Offset = {};
        ExchangeScale().SpreadPages = false;
        FDrawing.SetPageIndex(FPageIndex);
        for (int I = 0; FDrawing.LibTypes() && I < FDrawing.LibTypes()->Count() &&
                        std::size_t(I) < FUsed.size();
             ++I)
            if (TGdrLibType* T = FDrawing.LibTypes()->LibType(I))
                T->SetUsed(FUsed[std::size_t(I)]);
        // One report at the end, not a box per object.
        if (!Warnings.isEmpty())
            Report(Warnings.join(QStringLiteral("&&")), FSilent);
    }
    TExportRun(const TExportRun&) = delete;
    TExportRun& operator=(const TExportRun&) = delete;

private:
    TProjectBusyCursor FBusy;
    TDrawing& FDrawing;
    bool FSilent;
    int FPageIndex = 0;
    std::vector<bool> FUsed;
    TBitmap FBitmap{16, 16};
    TDrawControl FDC{&FBitmap.Canvas(), &FBitmap.Canvas()};
    std::unique_ptr<TACadMap> FMap;
    std::unique_ptr<TIoDataMaps> FMaps;
};

// One target drawing: a fresh toolkit and drawing with their tables, freed however it ends.
class TTarget {
public:
    TTarget(int Version, int Mode, const String& File)
    {
        // A toolkit someone else holds stays theirs.
        FOwnToolkit = !DwgToolkit();
        if (FOwnToolkit)
            CreateDwgToolkit();
        TExportState& E = ExportState();
        FDrawing = NewExportDrawing(*DwgToolkit(), Version);
        E.Target = FDrawing.get();
        E.BlockNames = TWideStringList{};
        E.TargetFile = File;
        E.Pictures = 0;
        if (!E.CodePageName.isEmpty())
            FDrawing->DrawingHeaderDefaults()->SetDWGCodepage(
                DwgToolkit()->CodepageStrToIndex(E.CodePageName));
        if (TStringList* Fonts = Defs() ? Defs()->TextFonts() : nullptr)
            AddExportTextStyles(*FDrawing, *Fonts);
        AddExportLayers(*FDrawing, *E.Source, Mode, E.SelectedLayer);
        AddExportLineTypes(*FDrawing);
        const bool IsDxf =
            GetFileNamePart(1, File).compare(QLatin1String(".DXF"), Qt::CaseInsensitive) == 0;
        CreateProjectLogoBlock(*FDrawing, E.Source->Logo(), 0, IsDxf);
        CreateProjectLogoBlock(*FDrawing, E.Source->Logo2(), 1, IsDxf);
    }
    ~TTarget()
    {
        // A file not written keeps no pictures beside it.
        if (!FSaved)
            RemoveWrittenPictureFiles();
        ExportState().Target = nullptr;
        FDrawing.reset();
        if (FOwnToolkit)
            FreeDwgToolkit();
    }
    TTarget(const TTarget&) = delete;
    TTarget& operator=(const TTarget&) = delete;

    void UsedLibTypeBlocks()
    {
        const TLibTypes* Types = ExportState().Source->LibTypes();
        for (int I = 0; Types && I < Types->Count(); ++I)
            if (TGdrLibType* T = Types->LibType(I); T && T->IsUsed())
                ExportLibTypeBlocks(*T, String(), nullptr);
    }
    // True when saved; a critical error is shown (logged when silent) and counts as failed.
    bool Save(const String& File, bool Silent)
    {
        try {
            FDrawing->Save(File);
            FSaved = true;
            return true;
        } catch (const EOpenDWG& E) {
            // A file that cannot be written (disk full, folder gone) is as critical as a
            // critical error of the writer itself.
            if (!dynamic_cast<const EOpenDWGCritical*>(&E) && E.OpenDWGErrorCode() != od_WriteError)
                throw;
            Report(GetLanguageText(1804) + E.Message(), Silent);
            return false;
        }
    }

private:
    bool FOwnToolkit = false;
    bool FSaved = false;
    std::unique_ptr<TACADDrawing> FDrawing;
};

void MarkUsed(TDrawing& Drawing, TDocPage* Page)
{
    if (Drawing.LibTypes())
        Drawing.LibTypes()->ResetUsed();
    if (Page)
        Page->SetLibTypesUsed();
    else
        Drawing.SetLibTypesUsed();
}

// The page's own file name of mode 0 from its "Filename" value.
String PageFile(const TDrawing& Drawing, const TDocPage& Page, const String& File)
{
    const TStringList* Names = Drawing.LocalAskData();
    const int C = Names ? Names->IndexOf(QStringLiteral("Filename")) : -1;
    const TLocalUserData* Values = Page.LocalUserData();
    if (C < 0 || !Values || C >= Values->Count())
        return File;
    return PageOwnFileName(File, Values->Strings(C)).value_or(File);
}

bool ExportPageToFile(const String& FileName, int Version, int Mode, TDocPage& Page, int Position,
                      bool Silent)
{
    TDrawing& Drawing = const_cast<TDrawing&>(*ExportState().Source);
    String File = FileName;
    if (Mode == 0)
        File = PageFile(Drawing, Page, FileName);
    TTarget Target(Version, Mode, File);
    // Exploded, the page has no inserts: no block of a type, a virtual symbol or a cable.
    if (Mode != 4) {
        Target.UsedLibTypeBlocks();
        ExportVirtualSymbolBlocks(Page, Position);
        ExportStretchedSymbolBlocks(Page, Position);
    }
    if (Position < 0) {
        ExportSymbolPageObjects(Page);
    } else {
        // Page-dependent texts evaluate for the page written.
        const int Index = Drawing.PageIndex();
        Drawing.SetPageIndex(Position + 1);
        ExportPageObjects(Page, Mode, Position);
        Drawing.SetPageIndex(Index);
    }
    return Target.Save(File, Silent);
}

bool ExportAllPages(const String& FileName, int Version, int Mode, bool Silent)
{
    TDrawing& Drawing = const_cast<TDrawing&>(*ExportState().Source);
    const int Count = Drawing.Pages() ? Drawing.Pages()->Count() : 0;
    TGauge Gauge(Count);
    Gauge.Step();
    TTarget Target(Version, Mode, FileName);
    Target.UsedLibTypeBlocks();
    TSpreadLayout Spread;
    const int Index = Drawing.PageIndex();
    for (int I = 0; I < Count; ++I) {
        TDocPage* Page = Drawing.Pages()->Page(I);
        if (!Page)
            continue;
        if (Mode == 5) {
            if (I > 0)
                if (const TDocPage* Before = Drawing.Pages()->Page(I - 1))
                    Spread.Advance(SpreadPageExtent(*Before));
            ExchangeScale().Offset = Spread.Offset();
        }
        Drawing.SetPageIndex(I + 1);
        ExportVirtualSymbolBlocks(*Page, I);
        ExportStretchedSymbolBlocks(*Page, I);
        ExportPageObjects(*Page, Mode, I);
    }
    Drawing.SetPageIndex(Index);
    return Target.Save(FileName, Silent);
}

// Mode 4: a copy of the page whose symbols are laid out as free lines, arcs and texts.
std::unique_ptr<TDocPage> ExplodedCopy(const TDocPage& Page)
{
    std::unique_ptr<TDocPage> Copy(Page.Copy());
    TSymbols* Symbols = Copy->Symbols();
    for (int I = 0; Symbols && I < Symbols->Count(); ++I)
        if (TGdrSymbol* S = Symbols->Symbol(I))
            S->Explode(Copy.get());
    return Copy;
}

} // namespace

int ExportDrawingToDwgDxf(const String& FileName, TDrawing& Drawing, bool AsSymbol, bool Silent)
{
    // Only DXF is written; refused before any dialog, nothing written.
    if (GetFileNamePart(1, FileName).compare(QLatin1String(".DXF"), Qt::CaseInsensitive) != 0) {
        Report(Format(GetLanguageText(62600), {FileName}), Silent);
        return 1;
    }
    TDocPages* Pages = Drawing.Pages();
    const int Count = Pages ? Pages->Count() : 0;
    const int Index = Drawing.PageIndex() - 1;
    // A project without a current page has none for the modes that need one.
    TDocPage* Current = Pages && Index >= 0 && Index < Count ? Pages->Page(Index) : nullptr;
    if (AsSymbol) {
        TExportRun Run(Drawing, Silent);
        // A symbol being edited is its one page.
        TDocPage* Page = Current ? Current : Count > 0 ? Pages->Page(0) : nullptr;
        if (!Page)
            return 1;
        MarkUsed(Drawing, Page);
        return ExportPageToFile(FileName, 5, 2, *Page, -1, Silent) ? 0 : 1;
    }
    TDwgExportChoice Choice;
    // What the dialog collects (the layer names of a silent run) joins the run's one report.
    ExportState().Warnings.clear();
    if (!ShowDwgDxfExportDialog(FileName, Drawing, Silent, Choice))
        return 1;
    const QStringList DialogWarnings = ExportState().Warnings;
    TExportRun Run(Drawing, Silent);
    TExportState& E = ExportState();
    E.Warnings = DialogWarnings;
    E.CodePageName = Choice.CodePage;
    E.SelectedLayer = Choice.LayerName;
    bool Saved = true;
    switch (Choice.SaveMode) {
    case 0: {
        TGauge Gauge(Count);
        for (int I = 0; I < Count && Saved; ++I) {
            TDocPage* Page = Pages->Page(I);
            MarkUsed(Drawing, Page);
            if (Page && !Page->Empty())
                Saved = ExportPageToFile(ExportPageFileName(FileName, I, Count), Choice.Version, 0,
                                         *Page, I, Silent);
            Gauge.Step();
        }
        break;
    }
    case 1:
    case 5:
        MarkUsed(Drawing, nullptr);
        ExchangeScale().SpreadPages = Choice.SaveMode == 5;
        Saved = ExportAllPages(FileName, Choice.Version, Choice.SaveMode, Silent);
        break;
    case 2:
    case 3:
    case 4: {
        if (!Current) {
            Report(Format(GetLanguageText(65200), {FileName}), Silent);
            return 1;
        }
        TGauge Gauge(Count);
        MarkUsed(Drawing, Current);
        if (Choice.SaveMode == 4) {
            const std::unique_ptr<TDocPage> Copy = ExplodedCopy(*Current);
            ExchangeScale().Offset = Copy->GetOrigo();
            Saved = ExportPageToFile(FileName, Choice.Version, 4, *Copy, Drawing.PageIndex() - 1,
                                     Silent);
        } else {
            Saved = ExportPageToFile(FileName, Choice.Version, Choice.SaveMode, *Current,
                                     Drawing.PageIndex() - 1, Silent);
        }
        Gauge.Step();
        break;
    }
    default:
        return 1;
    }
    return Saved ? 0 : 1;
}
