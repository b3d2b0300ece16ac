#include "dwg/ImportConversion.h"

#include "cadfile/IoCadFile.h"
#include "cadfile/SymbolPages.h"
#include "connectivity/NetgenList.h"
#include "connectivity/PinRules.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageMetrics.h"
#include "document/PageReference.h"
#include "dwg/ACadMap.h"
#include "dwg/ExchangeHelpers.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

// Bounds the widening searches when the normal snap is 0 or less.
constexpr Integer FallbackSnap = 2500;

Integer NormalSnapOfSettings()
{
    const Integer Snap = Defs() ? Defs()->DIANormalSnap() : FallbackSnap;
    return Snap > 0 ? Snap : FallbackSnap;
}

Integer Distance(Integer X1, Integer Y1, const T3DLongPoint& P)
{
    return std::abs(X1 - P.X) + std::abs(Y1 - P.Y);
}

bool IsInteger(const String& S)
{
    bool Ok = false;
    (void)QStringView(S).trimmed().toLongLong(&Ok);
    return Ok;
}

bool SameText(const String& A, const char* B)
{
    return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

T3DLongPoint SymbolCentre(const TGdrSymbol& Symbol)
{
    const TLongRect& Box = Symbol.SymbolBox();
    const T3DLongPoint P = Symbol.Position();
    return {P.X + (Box.Left + Box.Right) / 2, P.Y + (Box.Top + Box.Bottom) / 2, P.Z};
}

bool IsSignal(const TGdrSymbol& Symbol)
{
    return Symbol.SymbolType1() == st_Signal;
}

String UpperLibName(const TGdrSymbol& Symbol)
{
    return Symbol.LibType() ? Symbol.LibType()->LibName().toUpper() : String();
}

template <class Visit> void ForEachPage(TDrawing& Drawing, Visit&& AVisit)
{
    for (int I = 0; I < Drawing.Pages()->Count(); ++I)
        AVisit(*Drawing.Pages()->Page(I));
}

// What the nearest-text tests need of one text, flat: they compare every text with every other.
struct TTextEntry {
    const TGdrText* Text; // its layer is read as it stands: rules move texts between layers
    Integer XLeft, XMiddle, XRight, YBottom, XTop, YTop;
    bool Pin, Component;

    Integer DistanceTo(const T3DLongPoint& P, bool TopRight) const
    {
        if (TopRight)
            return std::abs(XTop - P.X) + std::abs(YTop - P.Y);
        const Integer DY = std::abs(YBottom - P.Y);
        return std::min({std::abs(XLeft - P.X), std::abs(XMiddle - P.X), std::abs(XRight - P.X)}) +
               DY;
    }
};

struct TSymbolEntry {
    TGdrSymbol* Symbol;
    Integer X, Y;
    bool Signal;
};

// The areas of the texts a rule measures, laid out once per rule: the nearest-text tests
// compare every text with every other.
class TTextAreas {
public:
    TTextAreas() : FOuter(Current) { Current = this; }
    ~TTextAreas() { Current = FOuter; }
    TTextAreas(const TTextAreas&) = delete;
    TTextAreas& operator=(const TTextAreas&) = delete;

    static TLongBox AreaOf(TGdrText& Text)
    {
        if (!Current)
            return Text.GetArea(nullptr);
        return Cached(Current->FAreas, &Text, [&] { return Text.GetArea(nullptr); });
    }
    // The layers the pins of the symbols are on (pins do not change layer within a rule).
    static std::set<Byte> PinLayersOf(const TSymbols& Symbols)
    {
        if (!Current)
            return CollectPinLayers(Symbols);
        return Cached(Current->FPinLayers, &Symbols, [&] { return CollectPinLayers(Symbols); });
    }
    // Whether the text's string passes the test (a pin or a component name), tested once.
    static bool Passes(const TGdrText& Text, bool (*Test)(const String&))
    {
        if (!Current)
            return Test(Text.TheText());
        return Cached(Current->FPasses[Test], &Text, [&] { return Test(Text.TheText()); });
    }
    // The entries of a list's texts in list order; nil outside a rule.
    static const std::vector<TTextEntry>* EntriesOf(const TTexts& Texts)
    {
        if (!Current)
            return nullptr;
        return &Cached(Current->FEntries, &Texts, [&] {
            std::vector<TTextEntry> Entries;
            Entries.reserve(std::size_t(Texts.Count()));
            for (int I = 0; I < Texts.Count(); ++I) {
                TGdrText* T = Texts.Items(I);
                const TLongBox A = AreaOf(*T);
                Entries.push_back({T, A.Xlo, A.Xlo + (A.Xhi - A.Xlo) / 2, A.Xhi, A.Ylo, A.Xhi,
                                   A.Yhi, Passes(*T, &IsPinNameText),
                                   Passes(*T, &IsComponentNameText)});
            }
            return Entries;
        });
    }
    // The symbols' positions and whether each is a signal, in list order; nil outside a rule.
    // Only rules that move no symbol measure them.
    static const std::vector<TSymbolEntry>* SymbolEntriesOf(const TSymbols& Symbols)
    {
        if (!Current)
            return nullptr;
        return &Cached(Current->FSymbolEntries, &Symbols, [&] {
            std::vector<TSymbolEntry> Entries;
            Entries.reserve(std::size_t(Symbols.Count()));
            for (int I = 0; I < Symbols.Count(); ++I) {
                TGdrSymbol* S = Symbols.Symbol(I);
                Entries.push_back({S, S->X, S->Y, IsSignal(*S)});
            }
            return Entries;
        });
    }
    // A removed text's place may be taken by a new one.
    static void Forget(const TGdrText* Text)
    {
        for (TTextAreas* A = Current; A; A = A->FOuter) {
            A->FEntries.clear();
            A->FAreas.erase(Text);
            for (auto& [Test, Known] : A->FPasses)
                Known.erase(Text);
        }
    }

private:
    template <class Map, class Key, class Make>
    static typename Map::mapped_type& Cached(Map& AMap, const Key* AKey, Make&& AMake)
    {
        auto Found = AMap.find(AKey);
        if (Found == AMap.end())
            Found = AMap.emplace(AKey, AMake()).first;
        return Found->second;
    }
    static std::set<Byte> CollectPinLayers(const TSymbols& Symbols)
    {
        // Pins of layer 0 count on every layer.
        std::set<Byte> Layers{0};
        for (int I = 0; I < Symbols.Count(); ++I)
            if (const TConnections* Pins = Symbols.Symbol(I)->Connections())
                for (int K = 0; K < Pins->Count(); ++K)
                    Layers.insert(Pins->GetItem(K)->Lay());
        return Layers;
    }

    static inline TTextAreas* Current = nullptr;
    std::unordered_map<const TSymbols*, std::set<Byte>> FPinLayers;
    std::unordered_map<bool (*)(const String&), std::unordered_map<const TGdrText*, bool>> FPasses;
    TTextAreas* FOuter;
    std::unordered_map<const TGdrText*, TLongBox> FAreas;
    std::unordered_map<const TTexts*, std::vector<TTextEntry>> FEntries;
    std::unordered_map<const TSymbols*, std::vector<TSymbolEntry>> FSymbolEntries;
};

void RemoveText(TTexts& Texts, TGdrText* Text)
{
    Texts.DeleteText(Text);
    TTextAreas::Forget(Text);
    delete Text;
}

// Marked texts leave the page after the visit, so the visit order stays as it was.
void RemoveTexts(TTexts& Texts, const std::vector<TGdrText*>& Marked)
{
    for (TGdrText* Text : Marked)
        RemoveText(Texts, Text);
}

void RemoveSymbol(TDocPage& Page, TGdrSymbol* Symbol)
{
    delete static_cast<TGdrSymbol*>(Page.Symbols()->Extract(Symbol));
}

void RemoveLine(TDocPage& Page, TGdrLine* Line)
{
    Page.Lines()->RemoveLine(nullptr, false, Line, Page.Joins());
}

void RemoveArc(TArcs& Arcs, TArc* Arc)
{
    delete static_cast<TArc*>(Arcs.Extract(Arc));
}

TNameText* NameTextFrom(const TGdrSymbol& Symbol, const TGdrText& Text, const String& S)
{
    return new TNameText(Symbol.SymbolObjectType(), S, Text.Width(), Text.Height(),
                         Text.Direction(), Text.Origin(), Text.PenIndex(), Text.Position());
}

struct TBottomPoints {
    T3DLongPoint Left, Middle, Right;
};

TBottomPoints BottomPoints(TGdrText& Text)
{
    const TLongBox A = TTextAreas::AreaOf(Text);
    return {{A.Xlo, A.Ylo, 0}, {A.Xlo + (A.Xhi - A.Xlo) / 2, A.Ylo, 0}, {A.Xhi, A.Ylo, 0}};
}

} // namespace

bool IsPinNameText(const String& S)
{
    if (S.isEmpty() || S.size() > 2 || QStringView(S).trimmed().isEmpty())
        return false;
    if (IsInteger(S))
        return true;
    if (S.size() == 2 && S[0] == QLatin1Char('A') && S[1].isDigit())
        return true;
    return S == QLatin1String("+") || S == QLatin1String("-") || S == QLatin1String("PE") ||
           S == QLatin1String("S");
}

bool IsComponentNameText(const String& S)
{
    if (QStringView(S).trimmed().isEmpty() || IsInteger(S))
        return false;
    bool HasDigit = false;
    for (const QChar C : S)
        HasDigit = HasDigit || C.isDigit();
    if (!HasDigit)
        return false;
    const bool Short = S.size() >= 2 && S.size() <= 4 && S != QLatin1String("A1") &&
                       S != QLatin1String("A2") && S.lastIndexOf(QLatin1Char('-')) <= 0 &&
                       !S.contains(QLatin1Char('/')) && !S.contains(QLatin1Char(','));
    return Short || (S.startsWith(QLatin1Char('-')) && S.size() > 1);
}

bool IsVeksSwitchName(const String& S)
{
    static const QStringList Names{
        "+S1", "-S1", "PS50", "PS52", "WSR", QStringLiteral("WÖL"), "WOL", QStringLiteral("DÖL"),
        "DOL", "DSR", "FCO",  "FCF"};
    return Names.contains(S);
}

bool IsNearEqualsSign(const TTexts& Texts, const T3DLongPoint& Point)
{
    for (int I = 0; I < Texts.Count(); ++I) {
        const TGdrText* T = Texts.Items(I);
        if (T->TheText() == QLatin1String("=") && Distance(T->X, T->Y, Point) < 6000)
            return true;
    }
    return false;
}

TGdrSymbol* FindNearestSymbolToText(const TSymbols& Symbols, TGdrText& Text, bool Signals,
                                    const TACadMap& Map, Integer Limit)
{
    if (Limit == 0)
        Limit = Map.SearchLimit;
    struct TBest {
        TGdrSymbol* Symbol = nullptr;
        Integer Dist = std::numeric_limits<Integer>::max();
    };
    auto Measure = [&](const T3DLongPoint& From, bool ToCentre) {
        TBest Best;
        for (int I = 0; I < Symbols.Count(); ++I) {
            TGdrSymbol* S = Symbols.Symbol(I);
            if (IsSignal(*S) != Signals)
                continue;
            const T3DLongPoint To = ToCentre ? SymbolCentre(*S) : S->Position();
            const Integer D = Distance(From.X, From.Y, To);
            if (D < Limit && D < Best.Dist)
                Best = {S, D};
        }
        return Best;
    };
    if (Map.SymbolsRightTopOnly && !Signals) {
        const TLongBox A = TTextAreas::AreaOf(Text);
        return Measure({A.Xhi, A.Yhi, 0}, true).Symbol;
    }
    // The three measurements in one pass over the symbols.
    const TBottomPoints P = BottomPoints(Text);
    const T3DLongPoint From[3] = {P.Left, P.Middle, P.Right};
    TBest Best[3];
    auto Consider = [&](TGdrSymbol* S, const T3DLongPoint& To) {
        for (int K = 0; K < 3; ++K) {
            const Integer D = Distance(From[K].X, From[K].Y, To);
            if (D < Limit && D < Best[K].Dist)
                Best[K] = {S, D};
        }
    };
    if (const std::vector<TSymbolEntry>* Entries = TTextAreas::SymbolEntriesOf(Symbols)) {
        for (const TSymbolEntry& E : *Entries)
            if (E.Signal == Signals)
                Consider(E.Symbol, {E.X, E.Y, 0});
    } else {
        for (int I = 0; I < Symbols.Count(); ++I)
            if (TGdrSymbol* S = Symbols.Symbol(I); IsSignal(*S) == Signals)
                Consider(S, S->Position());
    }
    TBest Result;
    // On a tie the later measurement wins: right before middle before left.
    for (const TBest& B : Best)
        if (B.Symbol && B.Dist <= Result.Dist)
            Result = B;
    return Result.Symbol;
}

Integer TextDistanceToPoint(TGdrText& Text, const T3DLongPoint& Point, const TACadMap& Map,
                            bool Plain)
{
    if (Map.SymbolsRightTopOnly && !Plain) {
        const TLongBox A = TTextAreas::AreaOf(Text);
        return Distance(A.Xhi, A.Yhi, Point);
    }
    const TBottomPoints P = BottomPoints(Text);
    return std::min({Distance(P.Left.X, P.Left.Y, Point), Distance(P.Middle.X, P.Middle.Y, Point),
                     Distance(P.Right.X, P.Right.Y, Point)});
}

namespace {

bool IsNearestText(const TTexts& Texts, const T3DLongPoint& Point, TGdrText& Text, bool Plain,
                   const TACadMap& Map, Integer Layer, bool (*Qualifies)(const String&))
{
    const Integer Own = TextDistanceToPoint(Text, Point, Map, Plain);
    if (const std::vector<TTextEntry>* Entries = TTextAreas::EntriesOf(Texts)) {
        const bool TopRight = Map.SymbolsRightTopOnly && !Plain;
        const bool Pin = Qualifies == &IsPinNameText, Component = Qualifies == &IsComponentNameText;
        for (const TTextEntry& E : *Entries) {
            if (E.Text == &Text || (Layer >= 0 && E.Text->Lay() != Layer) || (Pin && !E.Pin) ||
                (Component && !E.Component))
                continue;
            if (E.DistanceTo(Point, TopRight) < Own)
                return false;
        }
        return true;
    }
    for (int I = 0; I < Texts.Count(); ++I) {
        TGdrText* Other = Texts.Items(I);
        if (Other == &Text || (Layer >= 0 && Other->Lay() != Layer))
            continue;
        if (Qualifies && !TTextAreas::Passes(*Other, Qualifies))
            continue;
        if (TextDistanceToPoint(*Other, Point, Map, Plain) < Own)
            return false;
    }
    return true;
}

} // namespace

bool IsNearestNameText(const TTexts& Texts, const T3DLongPoint& Point, TGdrText& Text, bool Plain,
                       const TACadMap& Map, Integer Layer)
{
    return IsNearestText(Texts, Point, Text, Plain, Map, Layer,
                         Plain ? nullptr : &IsComponentNameText);
}

bool IsNearestPinText(const TTexts& Texts, const T3DLongPoint& Point, TGdrText& Text, bool Plain,
                      const TACadMap& Map, Integer Layer)
{
    return IsNearestText(Texts, Point, Text, Plain, Map, Layer, &IsPinNameText);
}

TConnection* FindConnectionNearText(const TSymbols& Symbols, TGdrSymbol*& Symbol, TGdrText& Text,
                                    const TACadMap& Map)
{
    // The finder takes one layer at a time.
    const std::set<Byte> Layers = TTextAreas::PinLayersOf(Symbols);
    const Integer Step = NormalSnapOfSettings();
    for (Integer Radius = Step; Radius <= Map.PinNameLimit; Radius += Step) {
        TSnap Snap;
        Snap.Snap = Radius;
        for (const Byte Layer : Layers) {
            Symbol = nullptr;
            if (TConnection* C =
                    Symbols.PosFindConnection(Text.Position(), false, Layer, Snap, Symbol))
                return C;
        }
    }
    Symbol = nullptr;
    return nullptr;
}

void TextsToPinNames(TDocPage& Page, const TACadMap& Map, bool TerminalsToo)
{
    if (!Map.TextToPinName || !Page.Texts() || !Page.Symbols())
        return;
    TTexts& Texts = *Page.Texts();
    const bool Veks = SameText(Map.DecodeAs, "VEKS");
    const TTextAreas Areas;
    std::vector<TGdrText*> Marked;
    for (int I = Texts.Count() - 1; I >= 0; --I) {
        TGdrText* Text = Texts.Items(I);
        const String S = Text->TheText();
        if (!IsPinNameText(S))
            continue;
        if (Veks && (S == QLatin1String("0") || IsNearEqualsSign(Texts, Text->Position())))
            continue;
        TGdrSymbol* Symbol = nullptr;
        TConnection* Pin = FindConnectionNearText(*Page.Symbols(), Symbol, *Text, Map);
        if (!Pin || !Pin->PinTexts())
            continue;
        if (!IsNearestPinText(Texts, Pin->Position(), *Text, true, Map, -1))
            continue;
        Pin->PinTexts()->SetPinNameText(Text->Copy());
        if (Symbol && Symbol->SymbolType1() == st_Terminal && TerminalsToo &&
            Symbol->Connections()) {
            for (int K = 0; K < Symbol->Connections()->Count(); ++K) {
                TConnection* Other = Symbol->Connections()->GetItem(K);
                if (Other == Pin || !Other->PinTexts())
                    continue;
                Other->PinTexts()->SetStringPinName(S);
                if (TGdrText* Name = Other->PinTexts()->PinNameText())
                    Name->SetVisible(false);
            }
        }
        Marked.push_back(Text);
    }
    RemoveTexts(Texts, Marked);
}

void TextsToSymbolNames(TDocPage& Page, bool Signals, const TACadMap& Map, bool TerminalsToo)
{
    if (!Map.TextToSymbolName || !Page.Texts() || !Page.Symbols())
        return;
    TTexts& Texts = *Page.Texts();
    const TSymbols& Symbols = *Page.Symbols();
    const bool Veks = SameText(Map.DecodeAs, "VEKS");
    const TTextAreas Areas;
    std::vector<TGdrText*> Marked;
    for (int I = Texts.Count() - 1; I >= 0; --I) {
        TGdrText* Text = Texts.Items(I);
        const String S = Text->TheText();
        if (Signals) {
            TGdrSymbol* Signal = FindNearestSymbolToText(Symbols, *Text, true, Map, 0);
            if (Signal && IsNearestNameText(Texts, Signal->Position(), *Text, true, Map, -1)) {
                Signal->SymbolTexts()->SetNameText(NameTextFrom(*Signal, *Text, S));
                Marked.push_back(Text);
            }
            continue;
        }
        if (!IsComponentNameText(S))
            continue;
        if (Veks && IsVeksSwitchName(S)) {
            TGdrSymbol* Symbol = FindNearestSymbolToText(Symbols, *Text, false, Map, 0);
            if (Symbol && TACadMap::ListHolds(Map.DeleteSymbolsAfter, UpperLibName(*Symbol))) {
                Symbol->SymbolTexts()->SetNameText(NameTextFrom(*Symbol, *Text, S));
                Marked.push_back(Text);
            }
            continue;
        }
        TGdrSymbol* Symbol = FindNearestSymbolToText(Symbols, *Text, false, Map, 0);
        if (!Symbol)
            continue;
        if (IsNearestNameText(Texts, Symbol->Position(), *Text, false, Map, -1) &&
            (TerminalsToo || Symbol->SymbolType1() != st_Terminal)) {
            Symbol->SymbolTexts()->SetNameText(NameTextFrom(*Symbol, *Text, S.toUpper()));
            Marked.push_back(Text);
        }
    }
    RemoveTexts(Texts, Marked);
}

namespace {

TGdrLibType* WireNumberType(TDrawing& Drawing)
{
    const String Name = QStringLiteral("$WireNo");
    if (TGdrLibType* Found = Drawing.LibTypes()->FindType(Name, 0, false, false))
        return Found;
    auto CopyDef = [&](Integer Type) -> TGdrText* {
        const TGdrText* Def = Drawing.DefTexts() ? Drawing.DefTexts()->GetText(Type) : nullptr;
        return Def ? Def->Copy() : nullptr;
    };
    auto* Type = new TGdrLibType(Name, CopyDef(tt_SymbolName), CopyDef(tt_SymbolType),
                                 CopyDef(tt_SymbolArticle), CopyDef(tt_SymbolFunction));
    Type->SetSymbolType1(st_WireNumber);
    Type->SetSymbolType2(st_None);
    return Drawing.LibTypes()->InsertLibType(Type, false);
}

TGdrLine* FindLineNear(TDocPage& Page, T3DLongPoint Point, Integer Radius, Byte Layer, Integer Snap,
                       TJoinPoint*& Hit, bool& StartOfSeg)
{
    TSnap Search;
    Search.Snap = Radius;
    TSnap Grid;
    Grid.Snap = Snap;
    bool PointHit = false;
    Integer FindLay = 0;
    Hit = nullptr;
    return Page.Lines()->PosFindLineAndPoint(Point, false, Layer, Search, Grid, 1.0, fm_All, Hit,
                                             StartOfSeg, PointHit, FindLay, 0);
}

// The finder takes one layer at a time: every layer the page's lines are on, in turn.
TGdrLine* FindLineOnAnyLayer(TDocPage& Page, const T3DLongPoint& Point, Integer Radius)
{
    std::set<Byte> Layers;
    for (int I = 0; I < Page.Lines()->Count(); ++I)
        Layers.insert(Page.Lines()->Line(I)->Lay());
    for (const Byte Layer : Layers) {
        TJoinPoint* Hit = nullptr;
        bool Start = false;
        if (TGdrLine* Line = FindLineNear(Page, Point, Radius, Layer, Radius, Hit, Start))
            return Line;
    }
    return nullptr;
}

} // namespace

void TextToWireNumber(TDrawing& Drawing, TDocPage& Page, const TACadMap&, TGdrText* Text)
{
    if (!Text || Text->TheText().trimmed().isEmpty() || !Page.Lines())
        return;
    const Integer Step = NormalSnapOfSettings();
    TGdrLine* Line = nullptr;
    for (Integer Radius = Step; !Line && Radius <= 20000; Radius += Step)
        Line = FindLineOnAnyLayer(Page, Text->Position(), Radius);
    if (!Line)
        return;
    auto* Symbol = new TGdrSymbol(WireNumberType(Drawing), true, false);
    Symbol->SetLay(1);
    Symbol->SetPosition(Text->Position());
    Symbol->Set_Direction(Text->Direction());
    Symbol->SymbolTexts()->SetNameText(NameTextFrom(*Symbol, *Text, Text->TheText()));
    Page.InsertSymbol(Symbol);
    RemoveText(*Page.Texts(), Text);
}

TGdrSymbol* MakeSymbolFromLibrary(TDrawing& Drawing, const String& LibName, Byte Layer,
                                  const TACadMap& Map)
{
    const String Name = LibName.left(255);
    TGdrLibType* Type = Drawing.LibTypes()->FindType(Name, 0, false, false);
    if (!Type) {
        std::unique_ptr<TGdrLibType> Loaded(
            LoadLibTypeFromLibrary(Drawing, nullptr, String(), Name, Map.ACADLibrary));
        if (Loaded)
            Type = Drawing.LibTypes()->InsertLibType(Loaded.release(), false);
    }
    if (!Type)
        return nullptr;
    auto* Symbol = new TGdrSymbol(Type, true, false);
    Symbol->SetLay(Layer);
    return Symbol;
}

void ExplodeSymbol(TDocPage& Page, TGdrSymbol* Symbol, const TACadMap& Map)
{
    if (Symbol->LibType()) {
        std::unique_ptr<TGdrLibType> Turned(Symbol->LibType()->Copy());
        Turned->Rotate(Symbol->Direction(), {0, 0, 0}, false);
        T3DLongPoint At = Symbol->Position();
        CenterFigureOnPage(&Page, Turned.get(), 1, 2500, false, Map.ElectricalLines, true,
                           Symbol->Scale(), At);
    }
    RemoveSymbol(Page, Symbol);
}

void ExplodeSymbols(TDocPage& Page, const TACadMap& Map)
{
    if (!Page.Symbols())
        return;
    for (int I = Page.Symbols()->Count() - 1; I >= 0; --I) {
        TGdrSymbol* Symbol = Page.Symbols()->Symbol(I);
        if (Map.ExplodeAllBlocks || TACadMap::ListHolds(Map.ExplodeSymbols, UpperLibName(*Symbol)))
            ExplodeSymbol(Page, Symbol, Map);
    }
}

void RemoveTwoMillimetreLines(TDrawing& Drawing, const TACadMap& Map)
{
    if (!Map.Remove2mmLines)
        return;
    ForEachPage(Drawing, [](TDocPage& Page) {
        for (int I = Page.Lines() ? Page.Lines()->Count() - 1 : -1; I >= 0; --I) {
            TGdrLine* Line = Page.Lines()->Line(I);
            if (Line->Points()->Count() != 2)
                continue;
            const T3DLongPoint A = Line->Point(0)->Position();
            if (Distance(A.X, A.Y, Line->Point(1)->Position()) == 2000)
                RemoveLine(Page, Line);
        }
    });
}

void DeleteLinesByPointCount(TDrawing& Drawing, Integer Count)
{
    if (Count <= 0)
        return;
    ForEachPage(Drawing, [Count](TDocPage& Page) {
        for (int I = Page.Lines() ? Page.Lines()->Count() - 1 : -1; I >= 0; --I) {
            TGdrLine* Line = Page.Lines()->Line(I);
            const Integer N = Line->Points()->Count();
            if ((Line->LineStyle() == ls_SolidBox && N >= Count) ||
                (Line->LineStyle() == ls_Solid && N == Count))
                RemoveLine(Page, Line);
        }
    });
}

void JoinPageLines(TDrawing& Drawing)
{
    ForEachPage(Drawing, [](TDocPage& Page) {
        Page.CreateJoins();
        Page.JoinParkedLines(false, false, nullptr);
        Page.JoinConnectionsToCrossingLines();
    });
}

void UniteJointEqualLines(TDrawing& Drawing)
{
    ForEachPage(Drawing, [](TDocPage& Page) { Page.UniteJointEqualLines(); });
}

void RemoveBlindLines(TDrawing& Drawing, const TACadMap& Map)
{
    if (Map.RemoveBlinds)
        ForEachPage(Drawing, [](TDocPage& Page) {
            if (Page.Lines())
                Page.Lines()->RemoveBlinds(Page.Joins());
        });
}

void ApplyPageTitles(TDrawing& Drawing)
{
    const String Key = QStringLiteral("#PAGETITLE#");
    ForEachPage(Drawing, [&](TDocPage& Page) {
        TTexts* Texts = Page.Texts();
        for (int I = Texts ? Texts->Count() - 1 : -1; I >= 0; --I) {
            TGdrText* Text = Texts->Items(I);
            if (!Text->TheText().startsWith(Key))
                continue;
            Page.SetTitle(Text->TheText().mid(Key.size()));
            RemoveText(*Texts, Text);
        }
    });
}

void ApplyPageData(TDrawing& Drawing)
{
    const String Key = QStringLiteral("#PAGEDATA");
    ForEachPage(Drawing, [&](TDocPage& Page) {
        TTexts* Texts = Page.Texts();
        for (int I = Texts ? Texts->Count() - 1 : -1; I >= 0; --I) {
            TGdrText* Text = Texts->Items(I);
            const String S = Text->TheText();
            if (!S.startsWith(Key))
                continue;
            int End = Key.size();
            while (End < S.size() && S[End].isDigit())
                ++End;
            bool Ok = false;
            const int Index = S.mid(Key.size(), End - Key.size()).toInt(&Ok);
            const int Hash = S.indexOf(QLatin1Char('#'), 1);
            // Without the second "#" there is no value: nothing is set.
            TLocalUserData* Data = Page.LocalUserData();
            if (Ok && Hash >= 0 && Data && Index < Data->Count())
                Data->SetStrings(Index, S.mid(Hash + 1));
            RemoveText(*Texts, Text);
        }
    });
}

void DeleteEmptySymbols(TDrawing& Drawing)
{
    ForEachPage(Drawing, [](TDocPage& Page) {
        for (int I = Page.Symbols() ? Page.Symbols()->Count() - 1 : -1; I >= 0; --I) {
            TGdrSymbol* Symbol = Page.Symbols()->Symbol(I);
            const TGdrLibType* Type = Symbol->LibType();
            if (!Type || Type->HasLines() || Type->HasArcs() || Type->HasTexts())
                continue;
            const TSymbolTexts* Own = Symbol->SymbolTexts();
            bool Blank = true;
            for (Integer T : {tt_SymbolName, tt_SymbolType, tt_SymbolArticle, tt_SymbolFunction})
                if (Own && Own->GetSymbText(T) &&
                    !Own->GetSymbText(T)->TheText().trimmed().isEmpty())
                    Blank = false;
            const bool Fields = Symbol->DataFields() && Symbol->DataFields()->Count() > 0;
            const bool Pins = Symbol->Connections() && Symbol->Connections()->Count() > 0;
            if (Blank && !Fields && !Pins)
                RemoveSymbol(Page, Symbol);
        }
    });
}

namespace {

struct TArea {
    Integer Left, Right, Below, Above;
    bool Visited() const { return Left || Right || Below || Above; }
    bool Outside(const T3DLongPoint& P) const
    {
        return P.X < Left || (Above > 0 && P.Y > Above) || (Right > 0 && P.X > Right) ||
               P.Y < Below;
    }
};

} // namespace

void DeleteObjectsOutsideArea(TDrawing& Drawing, const TACadMap& Map)
{
    const TArea Symbols{Map.DeleteSymbolLeft, Map.DeleteSymbolRight, Map.DeleteSymbolBelow,
                        Map.DeleteSymbolAbove};
    const TArea Texts{Map.DeleteTextLeft, Map.DeleteTextRight, Map.DeleteTextBelow,
                      Map.DeleteTextAbove};
    const TArea Arcs{Map.DeleteArcLeft, Map.DeleteArcRight, Map.DeleteArcBelow, Map.DeleteArcAbove};
    const TArea Lines{Map.DeleteLineLeft, Map.DeleteLineRight, Map.DeleteLineBelow,
                      Map.DeleteLineAbove};
    ForEachPage(Drawing, [&](TDocPage& Page) {
        if (Symbols.Visited())
            for (int I = Page.Symbols() ? Page.Symbols()->Count() - 1 : -1; I >= 0; --I)
                if (Symbols.Outside(Page.Symbols()->Symbol(I)->Position()))
                    RemoveSymbol(Page, Page.Symbols()->Symbol(I));
        if (Texts.Visited())
            for (int I = Page.Texts() ? Page.Texts()->Count() - 1 : -1; I >= 0; --I)
                if (Texts.Outside(Page.Texts()->Items(I)->Position()))
                    RemoveText(*Page.Texts(), Page.Texts()->Items(I));
        if (Arcs.Visited())
            for (int I = Page.Arcs() ? Page.Arcs()->Count() - 1 : -1; I >= 0; --I)
                if (Arcs.Outside(Page.Arcs()->Arc(I)->Position()))
                    RemoveArc(*Page.Arcs(), Page.Arcs()->Arc(I));
        if (Lines.Visited())
            for (int I = Page.Lines() ? Page.Lines()->Count() - 1 : -1; I >= 0; --I) {
                TGdrLine* Line = Page.Lines()->Line(I);
                for (int K = 0; K < Line->Points()->Count(); ++K)
                    if (Lines.Outside(Line->Point(K)->Position())) {
                        RemoveLine(Page, Line);
                        break;
                    }
            }
    });
}

void DeleteCirclesWithRadius(TDrawing& Drawing, Integer Radius)
{
    if (Radius <= 0)
        return;
    ForEachPage(Drawing, [Radius](TDocPage& Page) {
        for (int I = Page.Arcs() ? Page.Arcs()->Count() - 1 : -1; I >= 0; --I)
            if (Page.Arcs()->Arc(I)->Radius() == Radius)
                RemoveArc(*Page.Arcs(), Page.Arcs()->Arc(I));
    });
}

void AssignPageReferenceIDs(TDrawing& Drawing)
{
    const TReferenceIDs* Ids = Drawing.ReferenceIDs();
    if (!Ids || !Ids->InUse())
        return;
    const TReferenceIDList* Lists[] = {Ids->List(asFunction), Ids->List(asLocation),
                                       Ids->List(asProduct)};
    for (const TReferenceIDList* L : Lists)
        if (!L || L->Count() == 0)
            return;
    ForEachPage(Drawing, [&](TDocPage& Page) {
        if (!TObjectRefID::IsEmptyOrNil(Page.ReferenceID()))
            return;
        TRefIDRec Best;
        int BestCount = 0;
        for (int F = 0; F < Lists[0]->Count(); ++F)
            for (int L = 0; L < Lists[1]->Count(); ++L)
                for (int P = 0; P < Lists[2]->Count(); ++P) {
                    TRefIDRec Rec;
                    Rec.SetAspect(asFunction, Lists[0]->ReferenceIDs(F));
                    Rec.SetAspect(asLocation, Lists[1]->ReferenceIDs(L));
                    Rec.SetAspect(asProduct, Lists[2]->ReferenceIDs(P));
                    TSymbols* Found = nullptr;
                    Page.ReferenceIDsFindSymbols(nullptr, Rec, Found);
                    const int Count = Found ? Found->Count() : 0;
                    if (Found)
                        Found->FreeKeepObjects();
                    if (Count > BestCount) {
                        Best = Rec;
                        BestCount = Count;
                    }
                }
        if (BestCount > 0 && !Best.IsEmpty()) {
            Page.InitReferenceID();
            Page.ReferenceID()->Assign(Best);
        }
    });
}

void DeleteTextStrings(TDrawing& Drawing, const TACadMap& Map)
{
    if (Map.DeleteTextString.trimmed().isEmpty())
        return;
    ForEachPage(Drawing, [&](TDocPage& Page) {
        for (int I = Page.Texts() ? Page.Texts()->Count() - 1 : -1; I >= 0; --I)
            if (TACadMap::ListHolds(Map.DeleteTextString, Page.Texts()->Items(I)->TheText()))
                RemoveText(*Page.Texts(), Page.Texts()->Items(I));
    });
}

void OffsetPages(TDrawing& Drawing, Integer DX, Integer DY)
{
    if (DX == 0 && DY == 0)
        return;
    ForEachPage(Drawing, [&](TDocPage& Page) { Page.OffsetMove({DX, DY, 0}); });
}

void DeleteSymbolsBelowRefPos(TDrawing& Drawing, const TACadMap& Map)
{
    if (Map.DeleteBelowRefPos.trimmed().isEmpty())
        return;
    ForEachPage(Drawing, [&](TDocPage& Page) {
        const Integer RefY = Page.PageReference()->XRef()->RefPosition();
        for (int I = Page.Symbols() ? Page.Symbols()->Count() - 1 : -1; I >= 0; --I) {
            TGdrSymbol* Symbol = Page.Symbols()->Symbol(I);
            if (Symbol->Y < RefY &&
                TACadMap::ListHolds(Map.DeleteBelowRefPos, UpperLibName(*Symbol)))
                RemoveSymbol(Page, Symbol);
        }
    });
}

void HideSymbolNames(TDrawing& Drawing, const TACadMap& Map)
{
    if (Map.SetNameInvisible.trimmed().isEmpty())
        return;
    ForEachPage(Drawing, [&](TDocPage& Page) {
        for (int I = 0; Page.Symbols() && I < Page.Symbols()->Count(); ++I) {
            TGdrSymbol* Symbol = Page.Symbols()->Symbol(I);
            TGdrText* Name = Symbol->SymbolTexts() ? Symbol->SymbolTexts()->NameText() : nullptr;
            if (Name && TACadMap::ListHolds(Map.SetNameInvisible, UpperLibName(*Symbol)))
                Name->SetVisible(false);
        }
    });
}

void SplitPinNamesFromSymbolNames(TDrawing& Drawing, const TACadMap& Map)
{
    if (!Map.PinNameInSymbolName)
        return;
    ForEachPage(Drawing, [&](TDocPage& Page) {
        for (int I = 0; Page.Symbols() && I < Page.Symbols()->Count(); ++I) {
            TGdrSymbol* Symbol = Page.Symbols()->Symbol(I);
            if (!Symbol->SymbolTexts() || !Symbol->SymbolTexts()->NameText())
                continue;
            const String Name = Symbol->SymbolTexts()->StringName();
            const int Colon = Name.indexOf(QLatin1Char(':'));
            if (Colon < 0)
                continue;
            Symbol->SymbolTexts()->SetStringName(Name.left(Colon));
            for (int K = 0; Symbol->Connections() && K < Symbol->Connections()->Count(); ++K)
                if (TPinTexts* Pin = Symbol->Connections()->GetItem(K)->PinTexts())
                    Pin->SetStringPinName(Name.mid(Colon + 1));
        }
    });
}

void MoveTextsToSignalReferences(TDrawing& Drawing, const TACadMap& Map)
{
    const String List = Map.RemoveTextCloseToSignals;
    if (List.trimmed().isEmpty())
        return;
    ForEachPage(Drawing, [&](TDocPage& Page) {
        TTexts* Texts = Page.Texts();
        for (int I = Texts && Page.Symbols() ? Texts->Count() - 1 : -1; I >= 0; --I) {
            TGdrText* Text = Texts->Items(I);
            if (!Text->TheText().contains(List.front()))
                continue;
            TGdrSymbol* Signal = FindNearestSymbolToText(*Page.Symbols(), *Text, true, Map,
                                                         Map.CloseToSignalsDistance);
            if (!Signal)
                continue;
            if (TRefText* Ref =
                    Signal->Reference() ? Signal->Reference()->RefTextObject() : nullptr) {
                Ref->CopyTextShape(Text, true);
                Ref->SetPosition(Text->Position());
                Ref->SetDirection(Text->Direction());
            }
            RemoveText(*Texts, Text);
        }
    });
}

void DeleteInvisibleTexts(TDocPage& Page)
{
    for (int I = Page.Texts() ? Page.Texts()->Count() - 1 : -1; I >= 0; --I)
        if (!Page.Texts()->Items(I)->Visible())
            RemoveText(*Page.Texts(), Page.Texts()->Items(I));
}

void RemoveRelaySideSymbols(TDocPage& Page, const TACadMap& Map)
{
    if (!Map.RemoveSBRefSymbols || !Page.Symbols())
        return;
    bool Relay = false;
    for (int I = 0; I < Page.Symbols()->Count(); ++I)
        Relay = Relay || Page.Symbols()->Symbol(I)->SymbolType1() == st_Relay;
    std::optional<Integer> Lowest;
    for (int I = 0; Page.Lines() && I < Page.Lines()->Count(); ++I)
        for (int K = 0; K < Page.Lines()->Line(I)->Points()->Count(); ++K) {
            const Integer Y = Page.Lines()->Line(I)->Point(K)->Y;
            Lowest = Lowest ? std::min(*Lowest, Y) : Y;
        }
    if (!Relay || !Lowest)
        return;
    for (int I = Page.Symbols()->Count() - 1; I >= 0; --I)
        if (Page.Symbols()->Symbol(I)->Y < *Lowest)
            RemoveSymbol(Page, Page.Symbols()->Symbol(I));
}

void CheckWireNumbers(TDocPage& Page, const TACadMap& Map)
{
    if (!Map.WireNoCheck || !Page.Lines() || Page.Lines()->Count() == 0 || !Page.Symbols())
        return;
    for (int I = Page.Symbols()->Count() - 1; I >= 0; --I) {
        TGdrSymbol* Symbol = Page.Symbols()->Symbol(I);
        if (Symbol->SymbolType1() != st_WireNumber)
            continue;
        TJoinPoint* Hit = nullptr;
        bool Start = false;
        T3DLongPoint At = Symbol->Position();
        if (TGdrLine* Line = FindLineNear(Page, At, 2500, 1, Map.SearchSnap, Hit, Start)) {
            int Index = 0;
            for (int K = 0; K < Line->Points()->Count(); ++K)
                if (Line->Point(K) == Hit)
                    Index = K;
            const int Other = Start ? Index + 1 : Index - 1;
            if (Other >= 0 && Other < Line->Points()->Count() && Line->Point(Other)->X == Symbol->X)
                Symbol->Rotate(900);
            const String Name = Symbol->SymbolTexts()->StringName();
            if (Map.DeleteFirstWireNoChar && !Name.trimmed().isEmpty() &&
                Map.FirstWireNoChar != QLatin1Char(' ') && Name.front() == Map.FirstWireNoChar)
                Symbol->SymbolTexts()->SetStringName(Name.mid(1));
        }
        TGdrText* NameText = Symbol->SymbolTexts()->NameText();
        if (!NameText || !Page.Texts())
            continue;
        TSnap Snap;
        Snap.Snap = 2500;
        Integer FindLay = -1;
        TGdrText* Found = Page.Texts()->PosFindText(nullptr, NameText->Position(), false, 1, -1,
                                                    Snap, FindLay, {});
        if (Found && Found->Visible() &&
            Symbol->SymbolTexts()->StringName().contains(Found->TheText()))
            NameText->SetVisible(false);
    }
}

TDocPage* NewPageAt(TDrawing& Drawing, TDocPage*& Page, Integer PageNo, bool Renumber)
{
    TDefsObject* D = Defs();
    Drawing.NewPages(D ? D->PageSizeName() : QStringLiteral("A3"), D ? D->PageType() : pt_Schematic,
                     D ? D->PageScale() : 1.0, D ? D->TextCorner() : 0, D ? D->Grid() : 5000,
                     D ? D->ISOAngle() : 300, PageNo > 0 ? PageNo : Drawing.PageIndex(),
                     D ? D->PageReference() : nullptr, Renumber, Page);
    // The made page is the current one, so the next page asked "after the current" follows it.
    Drawing.SetPageIndex(Drawing.Pages()->IndexOf(Page) + 1);
    return Page;
}

void RemoveEmptyPages(TDrawing& Drawing)
{
    TDocPages& Pages = *Drawing.Pages();
    if (Pages.Count() < 2)
        return;
    for (int I = Pages.Count() - 1; I >= 1; --I)
        if (Pages.Page(I)->Empty())
            Drawing.RemovePage(Pages.Page(I), true);
}

void ForcePagePaperSize(TDrawing& Drawing, Integer Size)
{
    // The size name's "v" makes the page upright; SetSize takes the standard measures.
    static const char* const Names[] = {"A0", "A1", "A2", "A3", "A4", "A4v"};
    if (Size < 0 || Size > 5)
        return;
    // SetSize only measures by a norm already read.
    PageDimensionsTables().FindAndLoadNorm(QStringLiteral("ISOA"));
    ForEachPage(Drawing, [&](TDocPage& Page) {
        Page.SetSize(QLatin1String(Names[Size]) + QStringLiteral("|ISOA"));
    });
}

namespace {

bool OnSegment(const T3DLongPoint& P, const T3DLongPoint& A, const T3DLongPoint& B)
{
    const Int64 AX = Int64(B.X) - A.X, AY = Int64(B.Y) - A.Y;
    const Int64 PX = Int64(P.X) - A.X, PY = Int64(P.Y) - A.Y;
    return AX * PY - AY * PX == 0 && PX * AX + PY * AY >= 0 &&
           PX * PX + PY * PY <= AX * AX + AY * AY;
}

bool NonSolidLineThrough(const TDocPage& Page, const T3DLongPoint& P)
{
    for (int I = 0; Page.Lines() && I < Page.Lines()->Count(); ++I) {
        const TGdrLine* L = Page.Lines()->Line(I);
        if (L->LineStyle() == ls_Solid)
            continue;
        for (int K = 0; K < L->Count(); ++K)
            if ((K + 1 < L->Count() &&
                 OnSegment(P, L->Point(K)->Position(), L->Point(K + 1)->Position())) ||
                (L->Point(K)->X == P.X && L->Point(K)->Y == P.Y))
                return true;
    }
    return false;
}

} // namespace

void SetTerminalPinIOStatuses(TDrawing& Drawing, int MinNameLength)
{
    Byte Input = 0, Output = 0;
    bool InputFailed = false, OutputFailed = false;
    ParseConnectionStatusIndex(QStringLiteral("input.TERM"), Input, InputFailed);
    ParseConnectionStatusIndex(QStringLiteral("output.TERM"), Output, OutputFailed);
    ForEachPage(Drawing, [&](TDocPage& Page) {
        for (int I = 0; Page.Symbols() && I < Page.Symbols()->Count(); ++I) {
            TGdrSymbol* S = Page.Symbols()->Symbol(I);
            if (S->SymbolType1() != st_Terminal || !S->Connections() ||
                (S->LibType() ? S->LibType()->LibName().size() : 0) <= MinNameLength)
                continue;
            for (int K = 0; K < S->Connections()->Count(); ++K) {
                TConnection* Pin = S->Connections()->GetItem(K);
                const bool Out = NonSolidLineThrough(Page, Pin->Position());
                if (Out ? !OutputFailed : !InputFailed)
                    Pin->SetIOStatusIndex(Out ? Output : Input);
            }
        }
    });
}

void SetTerminalIOStatus(TDrawing& Drawing)
{
    SetTerminalPinIOStatuses(Drawing, 7);
}

void DemoteUnjoinedLines(TDrawing& Drawing, const TACadMap& Map)
{
    if (Map.ForceElectricalLines)
        return;
    ForEachPage(Drawing, [](TDocPage& Page) {
        for (int I = 0; Page.Lines() && I < Page.Lines()->Count(); ++I) {
            TGdrLine* Line = Page.Lines()->Line(I);
            if (Line->Points()->Count() > 0 && !Line->FirstPoint()->JointTo() &&
                !Line->LastPoint()->JointTo())
                Line->SetElectrical(false);
        }
    });
}

namespace {

void SetPageReferencesOf(TDocPage& Page)
{
    const TPageReference* Settings = Defs() ? Defs()->PageReference() : nullptr;
    TPageReference* Ref = Page.PageReference();
    Ref->XRef()->SetActive(true);
    Ref->SetMainRef(mr_Horizontal);
    Ref->YRef()->SetActive(Settings && Settings->YRef()->Active());
}

} // namespace

namespace {

// The offset after Name's "#" in OffsetGraphics ("x" X "y" Y ";"); nothing when the name is
// not listed or the numbers do not read.
std::optional<T3DLongPoint> GraphicsOffsetOf(const String& List, const String& Name)
{
    const qsizetype At = List.indexOf(Name + QLatin1Char('#'));
    if (At < 0)
        return std::nullopt;
    const qsizetype From = At + Name.size() + 1;
    const qsizetype End = List.indexOf(QLatin1Char(';'), From);
    const String Entry = List.mid(From, End < 0 ? -1 : End - From);
    const qsizetype XAt = Entry.indexOf(QLatin1Char('x'));
    const qsizetype YAt = Entry.indexOf(QLatin1Char('y'), XAt + 1);
    if (XAt < 0 || YAt < 0)
        return std::nullopt;
    bool OkX = false, OkY = false;
    const Integer X = Entry.mid(XAt + 1, YAt - XAt - 1).trimmed().toInt(&OkX);
    const Integer Y = Entry.mid(YAt + 1).trimmed().toInt(&OkY);
    if (!OkX || !OkY)
        return std::nullopt;
    return T3DLongPoint{X, Y, 0};
}

} // namespace

void OffsetLibTypeGraphics(TDrawing& Drawing, const TACadMap& Map)
{
    if (Map.OffsetGraphics.trimmed().isEmpty())
        return;
    for (int I = 0; I < Drawing.LibTypes()->Count(); ++I) {
        TGdrLibType* Type = Drawing.LibTypes()->LibType(I);
        const std::optional<T3DLongPoint> Offset =
            GraphicsOffsetOf(Map.OffsetGraphics, Type->LibName());
        if (!Offset)
            continue;
        Type->OffsetMove(*Offset, true);
        Type->CalculateSymbolRect();
        // Each placed symbol moves against the graphics, so they stay where they were drawn;
        // its texts and pins stay too.
        ForEachPage(Drawing, [&](TDocPage& Page) {
            for (int K = 0; Page.Symbols() && K < Page.Symbols()->Count(); ++K) {
                TGdrSymbol* S = Page.Symbols()->Symbol(K);
                if (S->LibType() != Type)
                    continue;
                const Integer DX = S->VMirrored() ? Offset->X : -Offset->X;
                const Integer DY = S->HMirrored() ? Offset->Y : -Offset->Y;
                S->TStatusPoint::SetPosition({S->X + DX, S->Y + DY, S->Z});
                S->UpdateSymbolBox();
                if (IsSignal(*S)) {
                    S->SetSymbolType(st_Normal, st_None);
                    S->SetSymbolType(st_Signal, st_None);
                }
            }
        });
    }
}

void SetPageReferences(TDrawing& Drawing, bool AOn)
{
    if (AOn)
        ForEachPage(Drawing, SetPageReferencesOf);
}

namespace {

String LayerNameOf(const TDrawing& Drawing, Byte Layer)
{
    const TStringList* Names = Drawing.LayNames();
    return Names && Layer < Names->Count() ? Names->Strings(Layer) : String();
}

bool InLayerList(const String& List, const String& LayerName)
{
    return !LayerName.isEmpty() && TACadMap::ListHolds(List, LayerName);
}

TGdrLibType* NewHeaderType(TDrawing& Drawing, const String& Name)
{
    auto CopyDef = [&](Integer Type) -> TGdrText* {
        const TGdrText* Def = Drawing.DefTexts() ? Drawing.DefTexts()->GetText(Type) : nullptr;
        return Def ? Def->Copy() : nullptr;
    };
    return new TGdrLibType(Name, CopyDef(tt_SymbolName), CopyDef(tt_SymbolType),
                           CopyDef(tt_SymbolArticle), CopyDef(tt_SymbolFunction));
}

// A page without a header gets the header made from its header layer, or an existing library
// type of as many lines and texts. Nothing on the header layer makes no header: an empty one
// would take the first empty library type, a wire number's for one.
void InstallEplanHeader(TDrawing& Drawing, TDocPage& Page, std::unique_ptr<TGdrLibType> Made)
{
    const int Lines = Made->Lines() ? Made->Lines()->Count() : 0;
    const int Texts = Made->Texts() ? Made->Texts()->Count() : 0;
    if (Page.GetPageHeaders(1) || (Lines == 0 && Texts == 0 && !Made->HasArcs()))
        return;
    Made->CalculateSymbolRect();
    TGdrLibType* Type = nullptr;
    for (int I = 0; !Type && I < Drawing.LibTypes()->Count(); ++I) {
        TGdrLibType* T = Drawing.LibTypes()->LibType(I);
        if ((T->Lines() ? T->Lines()->Count() : 0) == Lines &&
            (T->Texts() ? T->Texts()->Count() : 0) == Texts)
            Type = T;
    }
    if (!Type) {
        Made->SetLibTypeName(QStringLiteral("Header") + Page.PageNumber());
        Type = Drawing.LibTypes()->InsertLibType(Made.release(), false);
    }
    std::unique_ptr<TGdrSymbol> Old = Page.SetPageHeader(1, new TGdrSymbol(Type, true, false));
}

} // namespace

bool IsLayerOneLayer(const String& LayerName, const TACadMap& Map)
{
    for (const String* List : {&Map.ElLineLayer, &Map.SymbolLayer, &Map.SymbolTypeText,
                               &Map.SymbolNameLayer, &Map.TerminalLayer, &Map.LayerOneLayer})
        if (InLayerList(*List, LayerName))
            return true;
    return false;
}

void ConvertEplanPage(TDrawing& Drawing, TDocPage& Page, TACadMap& Map)
{
    if (Page.Empty())
        return;
    std::unique_ptr<TGdrLibType> Header(NewHeaderType(Drawing, QStringLiteral("Header")));
    auto LayerOf = [&](Byte Layer) { return LayerNameOf(Drawing, Layer); };

    for (int I = Page.Lines() ? Page.Lines()->Count() - 1 : -1; I >= 0; --I) {
        TGdrLine* Line = Page.Lines()->Line(I);
        const String Name = LayerOf(Line->Lay());
        if (InLayerList(Map.HeaderLayer, Name)) {
            TGdrLine* Copy = Line->Copy();
            Copy->SetLay(0);
            Copy->SetElectrical(false);
            Header->InsertLine(Copy);
            RemoveLine(Page, Line);
            continue;
        }
        if (InLayerList(Map.DeleteLayer, Name)) {
            RemoveLine(Page, Line);
            continue;
        }
        if (InLayerList(Map.ElLineLayer, Name))
            Line->SetElectrical(true);
        if (InLayerList(Map.SymbolLayer, Name) || InLayerList(Map.SymbolTypeText, Name))
            Line->SetElectrical(false);
        if (IsLayerOneLayer(Name, Map))
            Line->SetLay(1);
    }

    for (int I = Page.Symbols() ? Page.Symbols()->Count() - 1 : -1; I >= 0; --I) {
        TGdrSymbol* Symbol = Page.Symbols()->Symbol(I);
        if (!InLayerList(Map.SymbolLayer, LayerOf(Symbol->Lay())))
            continue;
        Symbol->SetLay(1);
        if (Symbol->SymbolType1() == st_Head) {
            if (!Page.GetPageHeaders(1)) {
                std::unique_ptr<TGdrSymbol> Old = Page.SetPageHeader(1, Symbol->Copy());
                RemoveSymbol(Page, Symbol);
            }
        } else if (IsSignal(*Symbol)) {
            if (!Symbol->Reference())
                Symbol->CreateReference(rt_SignalRef);
            if (TReference* Ref = Symbol->Reference()) {
                Ref->SetPreText(Map.SignalRefText);
                if (Map.SignalRefPosX > 0 || Map.SignalRefPosY > 0) {
                    T3DLongPoint At = Ref->Position();
                    if (Map.SignalRefPosX > 0)
                        At.X = Symbol->X + Map.SignalRefPosX;
                    if (Map.SignalRefPosY > 0)
                        At.Y = Symbol->Y + Map.SignalRefPosY;
                    Ref->SetPosition(At);
                }
            }
        } else {
            Symbol->AutoCreateReference(true);
        }
    }

    TTexts* Texts = Page.Texts();
    const TTextAreas Areas;
    std::vector<TGdrText*> Marked;
    auto PinFor = [&](TGdrText* Text, bool Terminal) {
        Text->SetLay(1);
        TGdrSymbol* Symbol = nullptr;
        TConnection* Pin = FindConnectionNearText(*Page.Symbols(), Symbol, *Text, Map);
        if (!Pin || !Pin->PinTexts())
            return;
        Pin->PinTexts()->SetPinNameText(Text->Copy());
        if (Terminal && Symbol && Symbol->SymbolType1() == st_Terminal)
            for (int K = 0; K < Symbol->Connections()->Count(); ++K) {
                TConnection* Other = Symbol->Connections()->GetItem(K);
                if (Other == Pin || !Other->PinTexts())
                    continue;
                TGdrText* Copy = Text->Copy();
                Copy->SetVisible(false);
                Other->PinTexts()->SetPinNameText(Copy);
            }
        Marked.push_back(Text);
    };
    auto TakeReferenceShape = [](TGdrSymbol& Symbol, const TGdrText& Text) {
        if (TRefText* Ref = Symbol.Reference() ? Symbol.Reference()->RefTextObject() : nullptr) {
            Ref->CopyTextShape(&Text, true);
            Ref->SetPosition(Text.Position());
            Ref->SetDirection(Text.Direction());
            return true;
        }
        return false;
    };
    std::vector<TGdrText*> WireNumbers;
    for (int I = Texts && Page.Symbols() ? Texts->Count() - 1 : -1; I >= 0; --I) {
        TGdrText* Text = Texts->Items(I);
        const String Name = LayerOf(Text->Lay());
        const TSymbols& Symbols = *Page.Symbols();
        if (InLayerList(Map.HeaderLayer, Name)) {
            if (Map.NoTextInHeader) {
                Text->SetLay(1);
                continue;
            }
            TGdrText* Copy = Text->Copy();
            Copy->SetLay(0);
            Header->InsertText(Copy);
            Marked.push_back(Text);
        } else if (InLayerList(Map.DeleteLayer, Name)) {
            Marked.push_back(Text);
        } else if (InLayerList(Map.SymbolNameLayer, Name)) {
            Text->SetLay(1);
            if (TGdrSymbol* S = FindNearestSymbolToText(Symbols, *Text, false, Map, 0)) {
                S->SymbolTexts()->SetNameText(NameTextFrom(*S, *Text, Text->TheText()));
                Marked.push_back(Text);
            }
        } else if (InLayerList(Map.SymbolTypeText, Name)) {
            Text->SetLay(1);
            if (TGdrSymbol* S = FindNearestSymbolToText(Symbols, *Text, false, Map, 0)) {
                S->SymbolTexts()->SetTypeText(Text->Copy());
                Marked.push_back(Text);
            }
        } else if (InLayerList(Map.ConnectLayer, Name)) {
            PinFor(Text, false);
        } else if (InLayerList(Map.TerminalLayer, Name)) {
            PinFor(Text, true);
        } else if (InLayerList(Map.SignalLayer, Name)) {
            TGdrSymbol* S = FindNearestSymbolToText(Symbols, *Text, true, Map, 0);
            if (S && IsNearestNameText(*Texts, S->Position(), *Text, true, Map, Text->Lay())) {
                TNameText* NameText = NameTextFrom(*S, *Text, Text->TheText());
                NameText->SetLay(1);
                S->SymbolTexts()->SetNameText(NameText);
                if (TRefText* Ref = S->Reference() ? S->Reference()->RefTextObject() : nullptr)
                    Ref->SetDirection(Text->Direction());
                Marked.push_back(Text);
            } else {
                Text->SetLay(1);
            }
        } else if (InLayerList(Map.ReferenceLayer, Name)) {
            Text->SetLay(1);
            TGdrSymbol* S = FindNearestSymbolToText(Symbols, *Text, false, Map, 0);
            if (!S)
                S = FindNearestSymbolToText(Symbols, *Text, true, Map, Map.RefTextSearchLimit);
            if (S) {
                TakeReferenceShape(*S, *Text);
                Marked.push_back(Text);
            }
        } else if (InLayerList(Map.WireNoLayer, Name)) {
            Text->SetLay(1);
            WireNumbers.push_back(Text);
        } else if (IsLayerOneLayer(Name, Map)) {
            Text->SetLay(1);
        }
    }
    RemoveTexts(*Texts, Marked);
    // After the visit: a converted wire number leaves the list it was found in.
    for (TGdrText* Text : WireNumbers)
        TextToWireNumber(Drawing, Page, Map, Text);

    for (int I = Page.Arcs() ? Page.Arcs()->Count() - 1 : -1; I >= 0; --I) {
        TArc* Arc = Page.Arcs()->Arc(I);
        const String Name = LayerOf(Arc->Lay());
        if (InLayerList(Map.HeaderLayer, Name)) {
            TArc* Copy = Arc->Copy();
            Copy->SetLay(0);
            Header->InsertArc(Copy);
            RemoveArc(*Page.Arcs(), Arc);
        } else if (IsLayerOneLayer(Name, Map)) {
            Arc->SetLay(1);
        }
    }
    ExplodeSymbols(Page, Map);
    InstallEplanHeader(Drawing, Page, std::move(Header));
}

void ConvertEplanDrawing(TDrawing& Drawing, TACadMap& Map)
{
    ForEachPage(Drawing, [&](TDocPage& Page) { ConvertEplanPage(Drawing, Page, Map); });
    JoinPageLines(Drawing);
    UniteJointEqualLines(Drawing);
    Map.CheckTerminalIos(Drawing);
    SetPageReferences(Drawing, true);
    RemoveEmptyPages(Drawing);
}

TGdrLibType* BuildAkiaHeader(TDrawing& Drawing, TDocPage& Page, TACadMap& Map)
{
    const String HeadName = Map.HeadSymbols.section(QLatin1Char(';'), 0, 0).trimmed();
    TGdrLibType* Head =
        HeadName.isEmpty() ? nullptr : Drawing.LibTypes()->FindType(HeadName, 0, false, false);
    if (!Head)
        return nullptr;
    if (TStringList* Headers = Drawing.PageHeaders1())
        Headers->Add(Head->LibName());
    const String FromName = Map.HeadSymbols.section(QLatin1Char(';'), 1, 1).trimmed();
    if (const TGdrLibType* From = FromName.isEmpty()
                                      ? nullptr
                                      : Drawing.LibTypes()->FindType(FromName, 0, false, false)) {
        for (int I = 0; From->Texts() && I < From->Texts()->Count(); ++I)
            Head->InsertText(From->Texts()->Items(I)->Copy());
        for (int I = 0; From->Lines() && I < From->Lines()->Count(); ++I)
            Head->InsertLine(From->Lines()->Line(I)->Copy());
        for (int I = 0; From->Arcs() && I < From->Arcs()->Count(); ++I)
            Head->InsertArc(From->Arcs()->Arc(I)->Copy());
    }
    Head->CalculateSymbolRect();
    if (Head->HasTexts()) {
        std::vector<TGdrText*> Removed;
        Map.FindRefPosData(Drawing, *Head->Texts(), Removed);
        for (TGdrText* T : Removed)
            delete T;
    }
    Page.FitPageToSymbol(Head, true);
    return Head;
}

void ConvertAkiaDrawing(TDrawing& Drawing, TDocPage& Page, TSymbols& AkiaSymbols, TACadMap& Map)
{
    TGdrLibType* Head = BuildAkiaHeader(Drawing, Page, Map);
    Drawing.LibTypes()->SortLibTypes(&TLibTypes::NameSort);
    std::vector<std::pair<TGdrLibType*, int>> Numbered;
    for (int I = 0; I < Drawing.LibTypes()->Count(); ++I) {
        TGdrLibType* Type = Drawing.LibTypes()->LibType(I);
        bool Ok = false;
        const int V = Type->LibName().toInt(&Ok);
        if (Ok)
            Numbered.emplace_back(Type, V);
    }
    for (const auto& [Type, V] : Numbered) {
        const String Name = QString::number(V / 10) +
                            (V % 10 ? QLatin1Char('.') + QString::number(V % 10) : String());
        auto* New = new TDocPage(Name, Page.SizeName(), pt_Schematic, 1.0, Page.TextCorner(),
                                 Page.Grid(), Page.ISOangle(), 0, nullptr);
        Drawing.AddPage(New);
        T3DLongPoint Offset{0, 0, 0};
        if (Head) {
            const TLongRect Margin = Page.GetMarginRect();
            auto* Header = new TGdrSymbol(Head, true, false);
            Header->SetLay(0);
            Header->SetPosition({Margin.Left, Margin.Bottom, 0});
            Header->SetIOSymbolType(st_Head);
            Header->SetIOSymbolType2(st_None);
            Offset = Header->Position();
            std::unique_ptr<TGdrSymbol> Old = New->SetPageHeaders(1, Header);
        }
        T3DLongPoint Origin{0, 0, 0};
        CenterFigureOnPage(New, Type, 1, 2500, false, true, true, 1.0, Origin);
        const String Prefix = AkiaPagePrefix(*Type);
        for (int I = 0; I < AkiaSymbols.Count(); ++I) {
            TGdrSymbol* S = AkiaSymbols.Symbol(I);
            const String SymbolName = S->SymbolTexts()->StringName();
            if (!SymbolName.startsWith(Prefix))
                continue;
            S->SymbolTexts()->SetStringName(
                SymbolName.mid(SymbolName.indexOf(QLatin1Char('#')) + 1));
            if (IsSignal(*S)) {
                if (!S->Reference())
                    S->CreateReference(rt_SignalRef);
                if (S->Reference())
                    S->Reference()->SetPreText(Map.SignalRefText);
            } else {
                S->AutoCreateReference(true);
            }
            New->InsertSymbol(S->Copy());
        }
        New->OffsetMove(Offset);
        Map.SetPageReference(Drawing, *New, Offset);
        TTexts* Texts = New->Texts();
        for (int I = Texts ? Texts->Count() - 1 : -1; I >= 0; --I) {
            TGdrText* Text = Texts->Items(I);
            if (!Text->TheText().startsWith(QLatin1String("#Wno#")))
                continue;
            Text->SetTheText(Text->TheText().mid(5));
            TextToWireNumber(Drawing, *New, Map, Text);
        }
    }
    // The listed symbols stay on the import page, which goes at the end of the conversion.
    AkiaSymbols.Clear();
    Drawing.RemoveNotUsedLibTypes();
    SetTerminalIOStatus(Drawing);
    OffsetLibTypeGraphics(Drawing, Map);
}

namespace {

// Each object of the page's four lists, last to first: lines, texts, symbols, arcs.
template <class Visit> void ForEachObject(TDocPage& Page, Visit&& AVisit)
{
    for (int I = Page.Lines() ? Page.Lines()->Count() - 1 : -1; I >= 0; --I)
        AVisit(
            Page.Lines()->Line(I), [&](TGdrLine* L) { RemoveLine(Page, L); },
            [](TDocPage& To, TGdrLine* L) { To.InsertLine(L); });
    for (int I = Page.Texts() ? Page.Texts()->Count() - 1 : -1; I >= 0; --I)
        AVisit(
            Page.Texts()->Items(I), [&](TGdrText* T) { RemoveText(*Page.Texts(), T); },
            [](TDocPage& To, TGdrText* T) { To.InsertText(T); });
    for (int I = Page.Symbols() ? Page.Symbols()->Count() - 1 : -1; I >= 0; --I)
        AVisit(
            Page.Symbols()->Symbol(I), [&](TGdrSymbol* S) { RemoveSymbol(Page, S); },
            [](TDocPage& To, TGdrSymbol* S) { To.InsertSymbol(S); });
    for (int I = Page.Arcs() ? Page.Arcs()->Count() - 1 : -1; I >= 0; --I)
        AVisit(
            Page.Arcs()->Arc(I), [&](TArc* A) { RemoveArc(*Page.Arcs(), A); },
            [](TDocPage& To, TArc* A) { To.InsertArc(A); });
}

} // namespace

void SplitLayersIntoPages(TDrawing& Drawing, TDocPage& Page)
{
    TLaysModesArray& Modes = Drawing.LayControl.LaysModes;
    ForEachObject(Page, [&](auto* Object, auto&&, auto&&) {
        if (Object->Lay() != 0)
            Modes[Object->Lay()] |= 0x80;
    });
    // The page index a layer's objects go to: its name as an integer, -1 for none.
    auto Target = [&](Byte Layer) {
        bool Ok = false;
        const int N = LayerNameOf(Drawing, Layer).trimmed().toInt(&Ok);
        return Ok && N > 0 ? N : -1;
    };
    TDocPages& Pages = *Drawing.Pages();
    for (int Layer = 1; Layer < 256; ++Layer) {
        const int N = Target(Byte(Layer));
        if (!(Modes[std::size_t(Layer)] & 0x80) || N < 0)
            continue;
        // Pages between stay empty and go with the empty pages at the end.
        TDocPage* To = nullptr;
        NewPageAt(Drawing, To, N + 1, false);
        To = Pages.Page(N);
        To->SetSize(Pages.Page(0)->SizeName());
        To->SetPageNumber(LayerNameOf(Drawing, Byte(Layer)).trimmed());
    }
    ForEachObject(Page, [&](auto* Object, auto&& Remove, auto&& Insert) {
        const int N = Target(Object->Lay());
        TDocPage* To = N > 0 && N < Pages.Count() ? Pages.Page(N) : nullptr;
        if (!To || To == &Page)
            return;
        auto* Copy = Object->Copy();
        Copy->SetLay(1);
        Insert(*To, Copy);
        Remove(Object);
    });
}

namespace {

// "=F1+L1-K1" style texts when FreeTextToRefId is, say, "=+": its first character first, its
// second one later in the text.
bool IsDesignationText(const String& S, const TACadMap& Map)
{
    const String& Key = Map.FreeTextToRefId;
    return !Key.trimmed().isEmpty() && Key.size() >= 2 && !S.isEmpty() && S.front() == Key[0] &&
           S.indexOf(Key[1], 1) > 0;
}

// A designation text gives the page its designation and becomes the page-designation field.
void DesignationTextsToPageDesignation(TDrawing& Drawing, TDocPage& Page, const TACadMap& Map,
                                       TObject* DataLink)
{
    TTexts* Texts = Page.Texts();
    TReferenceIDs* Ids = Drawing.ReferenceIDs();
    for (int I = Texts && Ids ? Texts->Count() - 1 : -1; I >= 0; --I) {
        TGdrText* Text = Texts->Items(I);
        if (!IsDesignationText(Text->TheText(), Map))
            continue;
        TAspectArray<String> Aspects;
        String Name;
        if (!TRefIDUtils::UnpackString(Text->TheText(), false, Aspects, Name, false)
                 .Contains(usHasRefIDs))
            continue;
        if (std::unique_ptr<TObjectRefID> Merged{Ids->MergeStringReferenceID(Aspects, &Page)}) {
            Page.InitReferenceID();
            Page.ReferenceID()->Assign(Merged.get());
        }
        auto Field = std::make_unique<TDataField>(
            GetLanguageText(833).section(QLatin1Char('|'), 0, 0), Text->Width(), Text->Height(),
            Text->Direction(), Text->Origin(), Text->PenIndex(), Text->Position());
        Field->SetLay(1);
        Field->SetShowData(true);
        if (!Page.DataFieldList())
            Page.SetDataFields(new TDataFields());
        if (auto* Link = dynamic_cast<ICadDataLink*>(DataLink))
            Link->LinkDataField(Field.get(), 35);
        else
            Field->SetDataNo(35);
        Page.InsertText(Field.release());
        RemoveText(*Texts, Text);
    }
}

} // namespace

void ConvertElprocadPage(TDrawing& Drawing, TDocPage& Page, TACadMap& Map, TObject* DataLink)
{
    DesignationTextsToPageDesignation(Drawing, Page, Map, DataLink);
    for (int I = Page.Symbols() ? Page.Symbols()->Count() - 1 : -1; I >= 0; --I) {
        TGdrSymbol* Symbol = Page.Symbols()->Symbol(I);
        const TSymbolType Kind =
            Map.GetMapSymbolType(Symbol->LibType() ? Symbol->LibType()->LibName() : String());
        if (Kind == st_Head) {
            std::unique_ptr<TGdrSymbol> Old = Page.SetPageHeader(1, Symbol->Copy());
            RemoveSymbol(Page, Symbol);
            continue;
        }
        const String Name = Symbol->SymbolTexts()->StringName();
        if (!Map.CharToPageNo.trimmed().isEmpty() && !Name.trimmed().isEmpty() &&
            Name.front() == Map.CharToPageNo.front())
            Symbol->SymbolTexts()->SetStringName(Page.PageNumber() + Name.mid(1));
        if (Kind == st_Signal) {
            if (!Symbol->Reference())
                Symbol->CreateReference(rt_SignalRef);
            if (Symbol->Reference())
                Symbol->Reference()->SetPreText(Map.SignalRefText);
        } else {
            Symbol->AutoCreateReference(true);
        }
        // A "-" name is a product designation below the page's own.
        auto* NameText = dynamic_cast<TNameText*>(Symbol->SymbolTexts()->NameText());
        const String Current = Symbol->SymbolTexts()->StringName();
        if ((Symbol->SymbolObjectType() == ot_Symbol || Symbol->SymbolObjectType() == ot_Cable) &&
            Current.startsWith(QLatin1Char('-')) &&
            !TObjectRefID::IsEmptyOrNil(Page.ReferenceID()) && NameText &&
            TObjectRefID::IsEmptyOrNil(NameText->ReferenceID()))
            NameText->SetReferenceID(Page.ReferenceID()->Copy());
        if (Symbol->SymbolType1() == st_Reference)
            RemoveSymbol(Page, Symbol);
    }
    RemoveRelaySideSymbols(Page, Map);
    CheckWireNumbers(Page, Map);
    DeleteInvisibleTexts(Page);
}

void ConvertElprocadDrawing(TDrawing& Drawing, TDocPage& Page, TACadMap& Map, TObject* DataLink)
{
    if (!Map.OneFileOnePage)
        SplitLayersIntoPages(Drawing, Page);
    for (int I = Drawing.Pages()->Count() - 1; I >= 0; --I)
        ConvertElprocadPage(Drawing, *Drawing.Pages()->Page(I), Map, DataLink);
    RemoveEmptyPages(Drawing);
    for (int I = Drawing.Pages()->Count() - 1; I >= 0; --I) {
        TDocPage& P = *Drawing.Pages()->Page(I);
        if (P.Texts()) {
            std::vector<TGdrText*> Removed;
            Map.FindRefPosData(Drawing, *P.Texts(), Removed);
            for (TGdrText* T : Removed)
                delete T;
        }
        Map.SetPageReference(Drawing, P, {0, 0, 0});
    }
    Map.CheckTerminalIos(Drawing);
}

void CenterLibTypeOnPage(TDocPage& Page, const TGdrLibType& LibType)
{
    std::unique_ptr<TGdrLibType> Copy(LibType.Copy());
    T3DLongPoint Origin{0, 0, 0};
    CenterFigureOnPage(&Page, Copy.get(), -1, 2500, true, false, true, 1.0, Origin);
}

void ConvertDogsDrawing(TDrawing& Drawing)
{
    TDocPages& Pages = *Drawing.Pages();
    if (Pages.Count() == 0)
        return;
    const TDocPage& First = *Pages.Page(0);
    // The list as it stands: placing a type adds none.
    std::vector<TGdrLibType*> Types;
    for (int I = 0; I < Drawing.LibTypes()->Count(); ++I)
        Types.push_back(Drawing.LibTypes()->LibType(I));
    for (TGdrLibType* Type : Types) {
        TDocPage* Page = nullptr;
        NewPageAt(Drawing, Page, Drawing.PageIndex() + 1, false);
        TDocPage& Last = *Pages.Page(Pages.Count() - 1);
        Last.SetSize(First.SizeName());
        Last.SetPageNumber(Type->LibName());
        CenterLibTypeOnPage(Last, *Type);
    }
}

TGdrSymbol* FindNearestSymbolCentre(const TSymbols& Symbols, const T3DLongPoint& Point,
                                    bool Signals, const TACadMap& Map)
{
    TGdrSymbol* Best = nullptr;
    Integer BestDistance = Map.SearchLimit;
    for (int I = 0; I < Symbols.Count(); ++I) {
        TGdrSymbol* S = Symbols.Symbol(I);
        if (IsSignal(*S) != Signals ||
            TACadMap::ListHolds(Map.DeleteSymbolsAfter, UpperLibName(*S)))
            continue;
        const T3DLongPoint C = SymbolCentre(*S);
        const Integer D = Distance(C.X, C.Y, Point);
        if (D < BestDistance) {
            Best = S;
            BestDistance = D;
        }
    }
    return Best;
}

bool IsSignalText(const String& S, bool& Prefixed)
{
    Prefixed = false;
    if (S.trimmed().isEmpty())
        return false;
    if (QStringLiteral("+-FLN").contains(S.front())) {
        Prefixed = true;
        return true;
    }
    return S.front() == QLatin1Char('2') && S.back() == QLatin1Char('C');
}

namespace {

// The finder takes one layer at a time; the symbols placed here are on layer 1.
TGdrSymbol* SymbolAtOnAnyLayer(TDocPage& Page, const T3DLongPoint& At)
{
    if (!Page.Symbols())
        return nullptr;
    std::set<Byte> Layers;
    for (int I = 0; I < Page.Symbols()->Count(); ++I)
        Layers.insert(Page.Symbols()->Symbol(I)->Lay());
    TSnap Snap;
    Snap.Snap = 0;
    for (const Byte Layer : Layers) {
        TConnection* Pin = nullptr;
        Integer FindLay = -1;
        if (TGdrSymbol* On = Page.Symbols()->PosFindSymbol(At, false, Layer, Snap, false, true,
                                                           false, Pin, FindLay))
            return On;
    }
    return nullptr;
}

void PlaceLibrarySymbol(TDrawing& Drawing, TDocPage& Page, const char* AName,
                        const T3DLongPoint& At, const TACadMap& Map, bool Mirrored = false)
{
    TGdrSymbol* S = MakeSymbolFromLibrary(Drawing, QString::fromLatin1(AName), 1, Map);
    if (!S)
        return;
    S->SetPosition(At);
    if (Mirrored)
        S->Mirror(nullptr, true, nullptr, true);
    Page.InsertSymbol(S);
}

} // namespace

bool IsOnlyArcAt(const TArcs& Arcs, const T3DLongPoint& Point)
{
    int Count = 0;
    for (int I = 0; I < Arcs.Count(); ++I)
        Count += Arcs.Arc(I)->X == Point.X && Arcs.Arc(I)->Y == Point.Y;
    return Count == 1;
}

void PlaceSignalsAtLineEnds(TDrawing& Drawing, TDocPage& Page, const TACadMap& Map)
{
    if (!Map.RefPosFound || !Page.Lines())
        return;
    const TBasePageRef& Ref = *Page.PageReference()->XRef();
    const Integer Left = Ref.Position().X;
    const Integer Right = Left + Ref.Spacing() * (Ref.Number() - 1);
    const Integer Row = Ref.Position().Y;
    for (int I = Page.Lines()->Count() - 1; I >= 0; --I) {
        TGdrLine* Line = Page.Lines()->Line(I);
        for (TJoinPoint* End : {Line->FirstPoint(), Line->LastPoint()}) {
            if (!End || End->JointTo() || End->Y <= Row || (End->X > Left && End->X < Right))
                continue;
            PlaceLibrarySymbol(Drawing, Page, "Kvn-Signal", End->Position(), Map, End->X >= Right);
        }
    }
}

void InheritSignalNames(TSymbols& Symbols)
{
    for (int I = 0; I < Symbols.Count(); ++I) {
        TGdrSymbol* S = Symbols.Symbol(I);
        if (!IsSignal(*S) || !S->SymbolTexts()->StringName().trimmed().isEmpty())
            continue;
        const TGdrText* From = nullptr;
        for (int K = 0; K < Symbols.Count(); ++K) {
            const TGdrSymbol* O = Symbols.Symbol(K);
            if (IsSignal(*O) && O->Y == S->Y && !O->SymbolTexts()->StringName().trimmed().isEmpty())
                From = O->SymbolTexts()->NameText();
        }
        if (!From)
            continue;
        TGdrText* Copy = From->Copy();
        if (const TGdrText* Own = S->SymbolTexts()->NameText()) {
            Copy->SetPosition(Own->Position());
            Copy->SetOrigin(Own->Origin());
        }
        S->SymbolTexts()->SetNameText(Copy);
    }
}

void ReplaceSwitchSignals(TDrawing& Drawing, TDocPage& Page, const TACadMap& Map)
{
    for (int I = Page.Symbols() ? Page.Symbols()->Count() - 1 : -1; I >= 0; --I) {
        TGdrSymbol* S = Page.Symbols()->Symbol(I);
        const String Name = S->SymbolTexts()->StringName();
        if ((Name != QLatin1String("+S1") && Name != QLatin1String("-S1")) ||
            !TACadMap::ListHolds(Map.DeleteSymbolsAfter, UpperLibName(*S)))
            continue;
        const T3DLongPoint At = S->Position();
        const TGdrText* NameText = S->SymbolTexts()->NameText();
        std::unique_ptr<TGdrText> Copy(NameText ? NameText->Copy() : nullptr);
        RemoveSymbol(Page, S);
        if (TGdrSymbol* C =
                MakeSymbolFromLibrary(Drawing, QStringLiteral("Circle1mmFilled-Line"), 1, Map)) {
            C->SetPosition(At);
            if (Copy)
                C->SymbolTexts()->SetNameText(Copy.release());
            Page.InsertSymbol(C);
        }
        // The switch's slanted stroke below left of it goes with it.
        TJoinPoint* Hit = nullptr;
        bool Start = false;
        TGdrLine* Slant = Page.Lines() ? FindLineNear(Page, {At.X - 1000, At.Y - 1000, At.Z}, 1600,
                                                      1, 1600, Hit, Start)
                                       : nullptr;
        if (Slant && Slant->Points()->Count() == 2 && Slant->Point(0)->X != Slant->Point(1)->X &&
            Slant->Point(0)->Y != Slant->Point(1)->Y)
            RemoveLine(Page, Slant);
        I = std::min(I, Page.Symbols()->Count());
    }
}

void RemoveDeleteAfterSymbols(TSymbols& Symbols, const TACadMap& Map)
{
    for (int I = Symbols.Count() - 1; I >= 0; --I)
        if (TACadMap::ListHolds(Map.DeleteSymbolsAfter, UpperLibName(*Symbols.Symbol(I))))
            delete static_cast<TGdrSymbol*>(Symbols.Extract(Symbols.Symbol(I)));
}

void DeleteArcsAtTerminals(TArcs& Arcs, const TSymbols& Symbols)
{
    for (int I = 0; I < Symbols.Count(); ++I) {
        const TGdrSymbol* T = Symbols.Symbol(I);
        if (T->SymbolType1() != st_Terminal)
            continue;
        for (int K = Arcs.Count() - 1; K >= 0; --K)
            if (Arcs.Arc(K)->X == T->X && Arcs.Arc(K)->Y == T->Y)
                RemoveArc(Arcs, Arcs.Arc(K));
    }
}

namespace {

// Circles of 1, 0.75 and 3.5 mm become connection dots, terminals and cable circles.
void CirclesToTerminalSymbols(TDrawing& Drawing, TDocPage& Page, const TACadMap& Map)
{
    TArcs& Arcs = *Page.Arcs();
    for (int I = Arcs.Count() - 1; I >= 0; --I) {
        if (I >= Arcs.Count())
            continue;
        TArc* Arc = Arcs.Arc(I);
        const T3DLongPoint At = Arc->Position();
        const bool Alone = IsOnlyArcAt(Arcs, At);
        const Integer Radius = Arc->Radius();
        if (Radius == 1000) {
            if (Alone) {
                TGdrSymbol* On = SymbolAtOnAnyLayer(Page, At);
                const bool Remove =
                    On && TACadMap::ListHolds(Map.DeleteSymbolsAfter, UpperLibName(*On));
                PlaceLibrarySymbol(Drawing, Page, On ? "Circle1mmFilled" : "Circle1mm", At, Map);
                if (Remove)
                    RemoveSymbol(Page, On);
            } else {
                PlaceLibrarySymbol(Drawing, Page, "Circle1mmHalfFilled", At, Map);
            }
            RemoveArc(Arcs, Arc);
        } else if ((Radius == 750 || Radius == 3500) && Alone) {
            PlaceLibrarySymbol(Drawing, Page, Radius == 750 ? "Circle075mm" : "KabelCirkel", At,
                               Map);
            RemoveArc(Arcs, Arc);
        }
    }
    if (Page.Symbols())
        DeleteArcsAtTerminals(Arcs, *Page.Symbols());
}

// "+..", "-..", "F..", "L..", "N.." go in front of the nearest signal's name as its name text,
// "2..C" after it.
void SignalTextsToSignalNames(TDocPage& Page, const TACadMap& Map)
{
    TTexts& Texts = *Page.Texts();
    for (int I = Texts.Count() - 1; I >= 0; --I) {
        TGdrText* Text = Texts.Items(I);
        bool Prefixed = false;
        if (!IsSignalText(Text->TheText(), Prefixed))
            continue;
        TGdrSymbol* Signal = FindNearestSymbolCentre(*Page.Symbols(), Text->Position(), true, Map);
        if (!Signal)
            continue;
        const String Previous = Signal->SymbolTexts()->StringName();
        if (Prefixed) {
            auto* Name =
                new TGdrText(Text->TheText(), Text->Width(), Text->Height(), Text->Direction(),
                             Text->Origin(), Text->PenIndex(), Text->Position());
            Name->SetTextType(tt_SignalRef);
            Signal->SymbolTexts()->SetNameText(Name);
            Signal->SymbolTexts()->SetStringName(Text->TheText() + Previous);
        } else {
            Signal->SymbolTexts()->SetStringName(Previous + QLatin1Char(' ') + Text->TheText());
        }
        RemoveText(Texts, Text);
    }
}

} // namespace

void ConvertVeksPage(TDrawing& Drawing, TDocPage& Page, TACadMap& Map)
{
    if (Page.Empty())
        return;
    if (Page.Texts()) {
        std::vector<TGdrText*> Removed;
        Map.FindRefPosData(Drawing, *Page.Texts(), Removed);
        for (TGdrText* T : Removed)
            delete T;
    }
    Map.SetPageReference(Drawing, Page, {0, 0, 0});
    if (!Map.RefPosFound) {
        SetPageReferencesOf(Page);
        Map.RefPosFound = true;
    }
    if (Map.PlaceSignals)
        PlaceSignalsAtLineEnds(Drawing, Page, Map);
    if (Map.CirclesToTerminals && Page.Arcs())
        CirclesToTerminalSymbols(Drawing, Page, Map);
    TextsToPinNames(Page, Map, false);
    TextsToSymbolNames(Page, false, Map, false);
    if (Map.PlaceSignals && Page.Texts() && Page.Symbols())
        SignalTextsToSignalNames(Page, Map);
    if (Map.PlaceSignals && Page.Symbols())
        InheritSignalNames(*Page.Symbols());
    ReplaceSwitchSignals(Drawing, Page, Map);
    if (Page.Symbols())
        RemoveDeleteAfterSymbols(*Page.Symbols(), Map);
}

void ConvertVeksDrawing(TDrawing& Drawing, TACadMap& Map)
{
    ForEachPage(Drawing, [&](TDocPage& Page) { ConvertVeksPage(Drawing, Page, Map); });
}

void ConvertBlockDefPage(TDrawing& Drawing, TDocPage& Page, TACadMap& Map)
{
    if (Page.Empty())
        return;
    const bool Veks = SameText(Map.DecodeAs, "VEKS");
    if (!Veks && Page.Texts()) {
        std::vector<TGdrText*> Removed;
        Map.FindRefPosData(Drawing, *Page.Texts(), Removed);
        for (TGdrText* T : Removed)
            delete T;
        Map.SetPageReference(Drawing, Page, {0, 0, 0});
    }
    if (!Map.ExplodePageByPage)
        ExplodeSymbols(Page, Map);
    for (int I = Page.Symbols() ? Page.Symbols()->Count() - 1 : -1; I >= 0; --I) {
        TGdrSymbol* Symbol = Page.Symbols()->Symbol(I);
        switch (Symbol->SymbolType1()) {
        case st_Head:
            // With a header already present the symbol stays.
            if (!Page.GetPageHeaders(1)) {
                std::unique_ptr<TGdrSymbol> Old = Page.SetPageHeader(1, Symbol->Copy());
                RemoveSymbol(Page, Symbol);
            }
            break;
        case st_Reference:
            RemoveSymbol(Page, Symbol);
            break;
        case st_Signal:
            if (!Veks) {
                if (!Symbol->Reference())
                    Symbol->CreateReference(rt_SignalRef);
                if (Symbol->Reference())
                    Symbol->Reference()->SetPreText(Map.SignalRefText);
            }
            break;
        default:
            Symbol->AutoCreateReference(true);
            break;
        }
    }
    TextsToPinNames(Page, Map, true);
    TextsToSymbolNames(Page, false, Map, true);
    TextsToSymbolNames(Page, true, Map, false);
}

void ConvertBlockDefDrawing(TDrawing& Drawing, TACadMap& Map)
{
    ForEachPage(Drawing, [&](TDocPage& Page) { ConvertBlockDefPage(Drawing, Page, Map); });
    if (Map.ElectricalLines && !Map.ForceElectricalLines) {
        JoinPageLines(Drawing);
        UniteJointEqualLines(Drawing);
        RemoveBlindLines(Drawing, Map);
    }
    Map.CheckTerminalIos(Drawing);
    RemoveEmptyPages(Drawing);
}

void ConvertImportedDrawing(TDrawing& Drawing, TACadMap& Map, TDocPage*& Page, TAppId AppID,
                            TSymbols& AkiaSymbols, TObject* DataLink)
{
    if (Map.ForcedPageSize >= 0)
        ForcePagePaperSize(Drawing, Map.ForcedPageSize);
    UniteJointEqualLines(Drawing);
    RemoveTwoMillimetreLines(Drawing, Map);
    if (AppID == ap_Akia && Drawing.Pages()->Count() > 0)
        ConvertAkiaDrawing(Drawing, Page ? *Page : *Drawing.Pages()->Page(0), AkiaSymbols, Map);
    if (AppID == ap_Elprocad && Drawing.Pages()->Count() > 0)
        ConvertElprocadDrawing(Drawing, *Drawing.Pages()->Page(0), Map, DataLink);
    if (AppID == ap_Acad || AppID == ap_Eplan) {
        if (SameText(Map.DecodeAs, "EPLAN"))
            ConvertEplanDrawing(Drawing, Map);
        else if (SameText(Map.DecodeAs, "DOGS"))
            ConvertDogsDrawing(Drawing);
        else if (SameText(Map.DecodeAs, "VEKS")) {
            ConvertVeksDrawing(Drawing, Map);
            ConvertBlockDefDrawing(Drawing, Map);
        } else if (Map.BlockDefsFound) {
            ConvertBlockDefDrawing(Drawing, Map);
        }
    }
    if (AppID == ap_Korvane || AppID == ap_Akia || AppID == ap_Elprocad || Map.ElectricalLines) {
        DeleteLinesByPointCount(Drawing, AppID == ap_Korvane ? 25 : Map.DelDodCount);
        JoinPageLines(Drawing);
        if (!Map.ForceElectricalLines)
            Netgen::MakeUnconnectedLinesNonElectrical(&Drawing);
        UniteJointEqualLines(Drawing);
        RemoveBlindLines(Drawing, Map);
        DemoteUnjoinedLines(Drawing, Map);
    }
    RegisterHeadersAndSignals(Drawing);
    ApplyPageTitles(Drawing);
    ApplyPageData(Drawing);
    DeleteEmptySymbols(Drawing);
    DeleteSymbolsBelowRefPos(Drawing, Map);
    DeleteObjectsOutsideArea(Drawing, Map);
    HideSymbolNames(Drawing, Map);
    SplitPinNamesFromSymbolNames(Drawing, Map);
    MoveTextsToSignalReferences(Drawing, Map);
    DeleteCirclesWithRadius(Drawing, Map.DeleteCircleWithRadius);
    AssignPageReferenceIDs(Drawing);
    DeleteTextStrings(Drawing, Map);
    OffsetPages(Drawing, Map.PageOffsetX, Map.PageOffsetY);
    Drawing.ReCreateReference();
    ForEachPage(Drawing, [&](TDocPage& P) {
        Page = &P;
        P.SetRefSymbolPositions();
    });
    RemoveEmptyPages(Drawing);
    TDocPages& Pages = *Drawing.Pages();
    if (Pages.Count() == 0)
        return;
    if (AppID == ap_Akia || Pages.Page(0)->Empty()) {
        if (Pages.Count() > 1) {
            Drawing.SetPageIndex(2);
            Drawing.RemovePage(Pages.Page(0), true);
        }
    }
    Drawing.UpdateReference(nullptr, true, &Drawing, 0, Pages.Page(0));
    Page = Pages.Page(0);
    Drawing.SetPageIndex(1);
}
