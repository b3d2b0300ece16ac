#pragma once

// Namespace Netgen: the builder's net list (its nets with the document's components), the
// net-list commands of the document window, and the one-shot net queries at a point. The
// component list TNetComps sits at global scope like the builder's other classes.

#include "connectivity/NetBuilder.h"

#include "symbols/ComponentSort.h"

#include <functional>
#include <memory>
#include <vector>

class TDocPages;
class TLines;
class TStringList;

// The document's components as the net list writes them: every normal or power schematic page.
class TNetComps : public TComponentSort {
public:
    explicit TNetComps(TDrawing* D);
    void BuildNetComps();

private:
    TDrawing* FDrawing;
};

namespace Netgen {

class TNetList {
public:
    explicit TNetList(TDrawing* ADrawing);
    ~TNetList();
    TNetList(const TNetList&) = delete;
    TNetList& operator=(const TNetList&) = delete;

    TDrawing* Drawing() const { return FDrawing; }
    TNets& Nets() { return *FNets; }
    const TNets& Nets() const { return *FNets; }
    // Takes the builder out; the net list has none afterwards.
    std::unique_ptr<TNets> ExtractNets() { return std::move(FNets); }
    TNetComps& Comps();
    // The components when they were built; nil otherwise.
    const TNetComps* BuiltComps() const { return FComps.get(); }

    void BuildNetList(bool WithComps);
    void GetNetList();
    // The pins labelled; every old label is cleared first.
    int NetListToDrawing();
    void NetListCheck();
    void CheckArticles(bool UpdateArticles, bool UpdateTypes);
    // Signals renamed after the labels the net list left on their nets' pins.
    void UpdateSignals();

private:
    TDrawing* FDrawing;
    std::unique_ptr<TNets> FNets;
    std::unique_ptr<TNetComps> FComps;
};

// ---- commands of the document window; errors go to AList and make the result true
bool WriteNetList(TDrawing* ADrawing, const String& AFileName, const String& AFormat, int& ACount,
                  bool AOnBoard, TStringList* AList);
bool ReadNetList(TDrawing* ADrawing, const String& AFileName, const String& AFormat, int& ACount,
                 TStringList* AList, bool AOnBoard, bool AUpdateSignals, bool AUpdateTypes,
                 bool AUpdateArticles);
void ResetDrawingNetList(TDrawing* ADrawing);
bool GenerateNetListIntoDrawing(TDrawing* ADrawing, TStringList* AList, bool AAskFirst,
                                int& ACount);
void ToggleNetListProtection(TDrawing* ADrawing);
bool CheckNetList(TDrawing* ADrawing, TStringList* AList, int& ACount);

// ---- one net at a point (the marks are cleared afterwards)
TConnection* FindFirstConnectionAt(TDrawing* ADrawing, TDocPage* APage, TJoinPoint* P,
                                   TGdrSymbol*& S, TDocPage*& Pg);
TGdrSymbol* FindFirstWireNumberAt(TDrawing* ADrawing, TDocPage* APage, TJoinPoint* P,
                                  bool ADontCrossIntersections, bool AThroughTerminals);
// The wire-number symbols of the net at C, each after its page with AWithPages.
std::vector<TObject*> FindPotentialWireNumbers(TDrawing* ADrawing, TObject* APageOrDrawing,
                                               TJoinPoint* C, bool AWithPages);
// Kind 0 "no net here", kind 2 "no net list"; other kinds show nothing. The hint is shown by
// the registered window code (text, display time in milliseconds); without it, nothing.
using TNetHintProc = std::function<void(const String& AText, int ADisplayTime)>;
void SetNetHintProc(TNetHintProc AProc);
void ShowNetHint(int AKind);
std::unique_ptr<TNet> GetNetAt(TDrawing* ADrawing, TDocPage* APage, TGdrSymbol* S, TJoinPoint* P);
std::unique_ptr<TNets> BuildSymbolNets(TDrawing* ADrawing, TDocPage* APage, TGdrSymbol* S,
                                       bool AOnBoard);
std::unique_ptr<TNet> GetSchematicNetOfPin(TDrawing* ADrawing, TDocPage* ALayoutPage, TGdrSymbol* S,
                                           TConnection* APin);
std::unique_ptr<TNets> GetSchematicNetsOfSymbol(TDrawing* ADrawing, TDocPage* ALayoutPage,
                                                TGdrSymbol* S);
// The lines of the net at P (the drawing keeps them) and, with APages, each line's page; nil
// for a page that is no schematic or holds no symbols or lines.
struct TNetLines {
    std::vector<TGdrLine*> Lines;
    std::vector<TDocPage*> Pages;
};
std::unique_ptr<TNetLines> CollectNetLines(bool APageOnly, TDrawing* ADrawing, TDocPage* APage,
                                           TJoinPoint* P);
void GetNetNameAt(bool APageOnly, TDrawing* ADrawing, TDocPage* APage, String& AName,
                  TJoinPoint* P);
// After a drawing import: electrical lines that reach no pin at either end lose their joins and
// become non-electrical.
void MakeUnconnectedLinesNonElectrical(TDrawing* ADrawing);

// The section of the project's application data that net files carry unchanged.
extern const char16_t* const NetOptionsSection; // "[Net options]"

} // namespace Netgen

// Fills the project search's hook: a signal shown there highlights its net.
void RegisterNetBuilder();
