/*
 * Collects the wire number symbols from a source, sorts them, turns them into lines and writes
 * these as text or workbook. WriteWireNoFile drives it: the sort must come before TWireNoLines,
 * which compares a symbol's text and pen only with the ones before it. The lines come either from
 * single symbols or from the nets they lie on. Two marks on the symbols carry state: the processed
 * mark of the first pin serves one run, and the not-written mark lasts between runs.
 */
#include "lists/WireNoFile.h"

#include "connectivity/DrawingPointTable.h"
#include "connectivity/PointTableNetList.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/PenColors.h"
#include "foundation/TextUtils.h"
#include "lists/ExcelIO.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextEncoding.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

constexpr Word TextWriteError = 1282;
// The workbook writer makes the Open XML form only.
constexpr Word TextXlsRefused = 64050;
// A jumper link between two terminals.
constexpr Cardinal LinkJumper = 0x2;

struct TTaken {
    TGdrSymbol* Symbol;
    TDocPage* Page;
    TColor Color = 0;
    Integer Width = 0;
    String Name;
};

// Sets the project's order string, if reference IDs are in use, and the aspects chosen in the
// settings on the name text's own builder, then lets it build the text. Empty for a symbol without
// a name text.
String WireNumberText(const TDrawing& ADrawing, const TWireNoData& ASettings, TGdrSymbol* ASymbol)
{
    TNameText* NT = ASymbol->SymbolTexts()
                        ? dynamic_cast<TNameText*>(ASymbol->SymbolTexts()->NameText())
                        : nullptr;
    if (!NT)
        return String();
    TRefIDStringBuilder* B = NT->GetStringBuilder();
    if (ADrawing.ReferenceIDs() && ADrawing.ReferenceIDs()->InUse())
        B->SetOrderString(ADrawing.ReferenceIDs()->DisplayFormat2());
    TAspectKindSet Aspects;
    if (ASettings.WithFunctionAspect())
        Aspects.Include(asFunction);
    if (ASettings.WithLocationAspect())
        Aspects.Include(asLocation);
    if (ASettings.WithProductAspect())
        Aspects.Include(asProduct);
    B->SetIncludedAspects(Aspects);
    return B->ToString();
}

// The pen of the line that the first pin of the symbol is joined to.
void LinePen(TTaken& ATaken)
{
    // Black and width 0 remain when the pin has no join or no line is found at it, so every symbol
    // has a defined place in the sort.
    ATaken.Color = PenColor(Co_Black);
    ATaken.Width = 0;
    TGdrSymbol* S = ATaken.Symbol;
    if (!S->HasConnections() || !ATaken.Page || !ATaken.Page->Lines())
        return;
    TJoin* Join = S->Connections()->GetItem(0)->JointTo();
    for (int i = 0; Join && i < Join->Count(); ++i) {
        TJoinPoint* P = Join->Items(i);
        if (!P || P->IsConnection())
            continue;
        int Index = 0;
        if (TGdrLine* Line = ATaken.Page->Lines()->PointFindLine(P, Index)) {
            ATaken.Color = MapPenColorIndex(Line->PenIndex());
            ATaken.Width = Line->PenWidth();
            return;
        }
    }
}

// In single-wire mode each symbol counts by itself; otherwise a net gives its lines once, by way
// of the first of its symbols met. The drawing and the settings are held by reference and must
// outlive the object.
class TWireNoLines {
public:
    TWireNoLines(const TDrawing& ADrawing, const TWireNoData& ASettings, bool AAll)
        : FDrawing(ADrawing), FSettings(ASettings), FAll(AAll), FByColor(ASettings.SortColor()),
          FByWidth(ASettings.SortWidth()), FCount(ASettings.WriteCount())
    {}

    QStringList Build(std::vector<TTaken>& ATaken, const Nets::TNetList* ANets)
    {
        // Width -1 makes the first symbol differ from its predecessor, so the first width group
        // gets a heading.
        FPrevColor = PenColor(Co_Dim);
        FPrevWidth = -1;
        for (TTaken& T : ATaken) {
            if (!T.Symbol->Visible() || (!FAll && !T.Symbol->NotWritten()))
                continue;
            if (FSettings.SingleWire())
                SingleWire(T);
            else if (ANets)
                Potential(T, *ANets);
        }
        return FLines;
    }

private:
    void Add(const String& AText, int ATimes)
    {
        for (int i = 0; i < ATimes; ++i)
            FLines << AText;
    }
    int PerWire() const { return FCount == wc_TwoPrWire ? 2 : 1; }

    void SingleWire(const TTaken& T)
    {
        const String Text = WireNumberText(FDrawing, FSettings, T.Symbol);
        // Only the last text written is compared, so dropping repeats relies on the sort having
        // put equal names together. A repeat brings no heading either.
        if (Text == FPrevText)
            return;
        const bool NewColor = T.Color != FPrevColor;
        const bool NewWidth = T.Width != FPrevWidth;
        // A heading appears when a property sorted by changes. Sorted by width alone and written
        // once per wire, widths 2, 2 and 5 with different texts give "** W:2", two texts, "** W:5"
        // and one text.
        if (FByColor && FByWidth && (NewColor || NewWidth))
            FLines << QStringLiteral("** C:%1 W:%2").arg(T.Color).arg(T.Width);
        else if (FByColor && !FByWidth && NewColor)
            FLines << QStringLiteral("** C:%1").arg(T.Color);
        else if (FByWidth && !FByColor && NewWidth)
            FLines << QStringLiteral("** W:%1").arg(T.Width);
        FPrevColor = T.Color;
        FPrevWidth = T.Width;
        Add(Text, FCount == wc_OnePrWire ? 1 : 2);
        FPrevText = Text;
    }

    void Potential(const TTaken& T, const Nets::TNetList& ANets)
    {
        // The mark is set below on the wire numbers of the net, so the next one met is passed over
        // and the net is written once.
        if (!T.Symbol->HasConnections() || T.Symbol->Connections()->GetItem(0)->Processed())
            return;
        const Nets::TMetanet* Net = nullptr;
        if (!ANets.FindNet(T.Symbol, Net) || !Net)
            return;
        int Pins = 0;
        for (const VirIdov::TNaiveNet& Naive : Net->NaiveNets)
            for (const VirIdov::TPin* Pin : Naive.NetPins) {
                TGdrSymbol* S = Pin ? SymbolOfHandle(Pin->Handle) : nullptr;
                if (!S)
                    continue;
                // Wire numbers are marked as done and, like signals, are not counted. A net with
                // two wire numbers, one signal and three component pins gives Pins = 3, so three
                // lines with wc_OnePrPin.
                if (S->SymbolType1() == st_WireNumber) {
                    if (S->HasConnections())
                        S->Connections()->GetItem(0)->SetProcessed(true);
                } else if (S->SymbolType1() != st_Signal) {
                    ++Pins;
                }
            }
        const String Text = WireNumberText(FDrawing, FSettings, T.Symbol);
        if (FCount == wc_OnePrPin) {
            Add(Text, Pins);
        } else if (Net->HasLinks) {
            // Each link without cable pins counts as a wire, jumpers only if the settings include
            // them. Three plain links and one excluded jumper at two per wire give 6 lines. A net
            // without links counts as one wire.
            for (const VirIdov::TNaiveNet& Naive : Net->NaiveNets)
                for (const VirIdov::TLink& Link : Naive.Links)
                    if (Link.CablePins.empty() &&
                        (!(Link.Flags & LinkJumper) || FSettings.IncludeJumperLinks()))
                        Add(Text, PerWire());
        } else {
            Add(Text, PerWire());
        }
        FPrevColor = T.Color;
        FPrevWidth = T.Width;
    }

    const TDrawing& FDrawing;
    const TWireNoData& FSettings;
    bool FAll;
    bool FByColor;
    bool FByWidth;
    TWireNoWriteCount FCount;
    TColor FPrevColor = 0;
    Integer FPrevWidth = -1;
    String FPrevText;
    QStringList FLines;
};

// Colour decides before width and width before name, so that the symbols under one heading lie
// together. Symbols equal in all of them keep their source order.
void SortTaken(std::vector<TTaken>& ATaken, bool AByColor, bool AByWidth)
{
    std::stable_sort(ATaken.begin(), ATaken.end(), [=](const TTaken& A, const TTaken& B) {
        if (AByColor && A.Color != B.Color)
            return A.Color < B.Color;
        if (AByWidth && A.Width != B.Width)
            return A.Width < B.Width;
        // By the symbols' full names in natural order: "W2" before "W10".
        return CompareSymbolTexts(tt_SymbolName, A.Symbol, B.Symbol, false) < 0;
    });
}

void WriteLines(const String& AFileName, TWireNoFileKind AKind, const QStringList& ALines)
{
    if (AKind == wfk_Xlsx) {
        TGrid Grid;
        for (const String& Line : ALines)
            Grid.push_back({Line});
        WriteGridToExcel(AFileName, Grid, false, QFileInfo(AFileName).completeBaseName());
        return;
    }
    QByteArray Data;
    for (const String& Line : ALines) {
        Data += StringToAnsi(AKind == wfk_Separated ? QuoteIfNeeded(Line, u'"', u' ') : Line);
        Data += "\r\n";
    }
    WriteFileAtomically(AFileName, Data);
}

} // namespace

// Case does not matter and only the last extension counts: "list.csv.txt" is plain text, as is any
// unknown ending.
TWireNoFileKind WireNoFileKind(const String& AFileName)
{
    const String Ext = QFileInfo(AFileName).suffix().toUpper();
    if (Ext == u"CSV")
        return wfk_Separated;
    if (Ext == u"XLS")
        return wfk_Xls;
    if (Ext == u"XLSX")
        return wfk_Xlsx;
    return wfk_Text;
}

std::vector<TWireNoSource> ProjectWireNoSource(const TDrawing& ADrawing)
{
    std::vector<TWireNoSource> R;
    for (int p = 0; p < ADrawing.Pages()->Count(); ++p) {
        TDocPage* Page = ADrawing.Pages()->Page(p);
        for (int s = 0; s < Page->SymbolCount(); ++s)
            R.push_back({Page->Symbols()->Symbol(s), Page});
    }
    return R;
}

TWireNoFileResult WriteWireNoFile(TDrawing& ADrawing, const TWireNoData& ASettings,
                                  const std::vector<TWireNoSource>& ASource, bool AAll,
                                  const String& AFileName)
{
    TWireNoFileResult R;
    const TWireNoFileKind Kind = WireNoFileKind(AFileName);
    const bool Grouped = ASettings.SortColor() || ASettings.SortWidth();
    std::vector<TTaken> Taken;
    for (const TWireNoSource& Source : ASource)
        if (Source.Symbol && Source.Symbol->SymbolType1() == st_WireNumber) {
            TTaken T{Source.Symbol, Source.Page, 0, 0, String()};
            if (Grouped)
                LinePen(T);
            T.Name = WireNumberText(ADrawing, ASettings, T.Symbol);
            Taken.push_back(std::move(T));
        }
    if (Taken.empty())
        return R;
    // Refused before the nets are built. A source without wire numbers has already returned by
    // now, with nothing written and no error set.
    if (Kind == wfk_Xls) {
        R.Ok = false;
        R.Error = Format(GetLanguageText(TextXlsRefused), {AFileName});
        return R;
    }
    SortTaken(Taken, ASettings.SortColor(), ASettings.SortWidth());

    // Nets are needed only for output by potential. The terminal option is set before Generate,
    // which builds the nets.
    std::optional<Nets::TNetList> NetList;
    if (!ASettings.SingleWire()) {
        NetList.emplace(&ADrawing);
        NetList->Options().ThroughTerminals = ASettings.ThroughTerms();
        NetList->Generate(false, false);
    }
    // Potential leaves processed marks on the symbols' first pins. They are taken off after an
    // error too, or the next run would pass over these symbols.
    const auto ClearProcessed = [&Taken] {
        for (const TTaken& T : Taken)
            if (T.Symbol->HasConnections())
                T.Symbol->Connections()->GetItem(0)->SetProcessed(false);
    };
    try {
        R.Lines =
            TWireNoLines(ADrawing, ASettings, AAll).Build(Taken, NetList ? &*NetList : nullptr);
        WriteLines(AFileName, Kind, R.Lines);
    } catch (const Exception& E) {
        ClearProcessed();
        R.Ok = false;
        R.Error = Format(GetLanguageText(TextWriteError), {AFileName}) + QStringLiteral("&&") +
                  E.Message();
        return R;
    }
    // Reached only once the file is written. After an error the symbols keep their not-written
    // mark, and a later run without AAll picks them up again.
    R.Created = true;
    for (const TTaken& T : Taken)
        T.Symbol->SetNotWritten(false);
    ClearProcessed();
    return R;
}
