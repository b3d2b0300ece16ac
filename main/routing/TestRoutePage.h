/*
 * Implements the router output's page interface over public vectors that a test fills directly or
 * through the builders. Symbols, lines and texts are addressed by their position in those vectors,
 * so erasing or inserting entries shifts the indexes handed out before. Most writes land in the
 * line entries, cable quantities go to a list beside DiagramCables, and two counters let a test
 * see how often the code under test wrote pens or marked the project as changed.
 */
#pragma once

// A page held in memory, for tests and benchmarks of the routing engine: what the interfaces
// read is what its fields hold, and what they write lands in its fields.

#include "routing/RoutePage.h"

#include <array>

// One connection point of a symbol, found by its position in the symbol's Pins. Texts is indexed
// directly by TRoutePinText, so the order of its four slots has to follow the values of that
// enumeration.
struct TTestRoutePin {
    String Name;
    bool NameVisible = true;
    TKvnPoint3D Position;
    // Name, function, label and description texts (nothing when the pin has none).
    std::array<std::optional<TRouteText>, 4> Texts;
};

// AddSymbol fills the box, type and position; the remaining members keep their defaults until the
// test sets them through Symbols.
struct TTestRouteSymbol {
    TKvnRect Box; // on the page, Top >= Bottom
    TSymbolType Type = st_Normal;
    std::vector<TRouteText> Texts;
    std::vector<TTestRoutePin> Pins;
    std::optional<TRouteText> CrossReference;
    String FullName, TypeText, Article, Function;
    bool NotElectric = false;
    TKvnPoint3D Position;
};

// Route is what the routing reads; the other members serve the output lists and keep their
// defaults when the line comes from AddLine.
struct TTestRouteLine {
    TRouteLine Route;
    Cardinal InternalId = 0;
    bool HasTexts = false;
    String Name, Article;
    Integer Pen = 0;
};

// Indexed access goes through at(), so a wrong index from the code under test raises
// std::out_of_range instead of reading stray memory.
class TTestRoutePage : public IRouterOutputPage {
public:
    String Name = QStringLiteral("1");
    TDocPageType Type = pt_GroundPlane;
    float PageScale = 1;
    Integer DiaSnap = 2500, GrpSnap = 2500, XRuler = 0;
    std::vector<TTestRouteSymbol> Symbols;
    std::vector<TTestRouteLine> Lines;
    std::vector<TRouteText> Texts;
    // Cable symbols of the diagram pages and the quantities written to them.
    std::vector<TRouterCableSymbol> DiagramCables;
    // Runs parallel to DiagramCables and stays empty until the first matching SetCableQuantity.
    std::vector<double> CableQuantities;
    int ChangedMarks = 0;
    // Counts every SetLinePen call, also one that sets the colour the line already has, so
    // superfluous writes show up.
    int PenWrites = 0;

    // Builders.
    int AddSymbol(const TKvnRect& ABox, TSymbolType AType = st_Normal);
    int AddLine(std::vector<TKvnPoint3D> APoints, Integer AStyle = ls_Solid,
                bool AElectrical = true, Integer ADistance = 0);

    String PageName() const override { return Name; }
    TDocPageType PageType() const override { return Type; }
    float Scale() const override { return PageScale; }
    Integer DIAFineSnap() const override { return DiaSnap; }
    Integer GRPFineSnap() const override { return GrpSnap; }
    Integer XRulerPosition() const override { return XRuler; }
    int SymbolCount() const override { return int(Symbols.size()); }
    TKvnRect SymbolBox(int I) const override { return Symbols.at(size_t(I)).Box; }
    TSymbolType SymbolType(int I) const override { return Symbols.at(size_t(I)).Type; }
    int SymbolTextCount(int I) const override { return int(Symbols.at(size_t(I)).Texts.size()); }
    TRouteText SymbolText(int I, int K) const override
    {
        return Symbols.at(size_t(I)).Texts.at(size_t(K));
    }
    int PinCount(int I) const override { return int(Symbols.at(size_t(I)).Pins.size()); }
    std::optional<TRouteText> PinText(int I, int P, TRoutePinText AKind) const override
    {
        // An empty optional means the pin lacks that text, which differs from a text that is
        // present but blank.
        return Symbols.at(size_t(I)).Pins.at(size_t(P)).Texts.at(AKind);
    }
    std::optional<TRouteText> CrossReferenceText(int I) const override
    {
        return Symbols.at(size_t(I)).CrossReference;
    }
    int LineCount() const override { return int(Lines.size()); }
    // Returns a copy; a caller that changes it leaves the page as it was.
    TRouteLine Line(int I) const override { return Lines.at(size_t(I)).Route; }
    int TextCount() const override { return int(Texts.size()); }
    TRouteText Text(int I) const override { return Texts.at(size_t(I)); }

    Cardinal LineInternalId(int I) const override { return Lines.at(size_t(I)).InternalId; }
    bool LineHasTexts(int I) const override { return Lines.at(size_t(I)).HasTexts; }
    String LineName(int I) const override { return Lines.at(size_t(I)).Name; }
    String LineArticle(int I) const override { return Lines.at(size_t(I)).Article; }
    void SetLineName(int I, const String& AName) override { Lines.at(size_t(I)).Name = AName; }
    // Just raises the flag; no text objects are added to Texts.
    void GiveLineTexts(int I) override { Lines.at(size_t(I)).HasTexts = true; }
    double LineLength(int I) const override;
    Integer LinePen(int I) const override { return Lines.at(size_t(I)).Pen; }
    void SetLinePen(int I, Integer AColor) override
    {
        Lines.at(size_t(I)).Pen = AColor;
        ++PenWrites;
    }
    String SymbolFullName(int I) const override { return Symbols.at(size_t(I)).FullName; }
    String SymbolTypeText(int I) const override { return Symbols.at(size_t(I)).TypeText; }
    String SymbolArticle(int I) const override { return Symbols.at(size_t(I)).Article; }
    String SymbolFunction(int I) const override { return Symbols.at(size_t(I)).Function; }
    bool SymbolNotElectric(int I) const override { return Symbols.at(size_t(I)).NotElectric; }
    TKvnPoint3D SymbolPosition(int I) const override { return Symbols.at(size_t(I)).Position; }
    String PinName(int I, int P) const override
    {
        return Symbols.at(size_t(I)).Pins.at(size_t(P)).Name;
    }
    bool PinNameVisible(int I, int P) const override
    {
        return Symbols.at(size_t(I)).Pins.at(size_t(P)).NameVisible;
    }
    TKvnPoint3D PinPosition(int I, int P) const override
    {
        return Symbols.at(size_t(I)).Pins.at(size_t(P)).Position;
    }
    int SymbolAt(Integer X, Integer Y) const override;
    std::vector<TRouterCableSymbol> DiagramCableSymbols() const override { return DiagramCables; }
    void SetCableQuantity(const TRouterCableSymbol& ASymbol, double AQuantity) override;
    void MarkProjectChanged() override { ++ChangedMarks; }
};
