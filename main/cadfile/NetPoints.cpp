/*
 * Turns placed symbols and lines of the drawing model into flat records of points, each point
 * carrying x, y, z, layer and page index. Two collectors share the same record makers and the same
 * tests for what counts as electrical: one walks the whole drawing page by page, the other takes a
 * single page and also looks at layer modes. The records copy coordinates but keep plain pointers
 * to the model objects, so they own nothing and their handles last only as long as those objects.
 * A separate step asks a point table for link counts, and two checked casts turn general objects
 * back into symbols or lines.
 */
#include "cadfile/NetPoints.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace {

// The listed types are left out whatever their own flag says; only the remaining types are asked
// through NotElectric(). Visibility and layer play no part here, so each collector adds its own
// test for them.
bool TakesPart(const TGdrSymbol* ASymbol)
{
    switch (ASymbol->SymbolType1()) {
    case st_Head:
    case st_Ignore:
    case st_NoneElectric:
    case st_Support:
    case st_Insertion:
    case st_Measure:
    case st_LineConnect:
        return false;
    default:
        return !ASymbol->NotElectric();
    }
}

} // namespace

String NetSymbolName(const TGdrSymbol* ASymbol)
{
    String name;
    const TSymbolTexts* texts = ASymbol->SymbolTexts();
    // A symbol without texts gets an empty name, the same result as a type that has no case below.
    if (!texts)
        return name;
    switch (ASymbol->SymbolType1()) {
    case st_Signal:
        texts->GetFullNameSubName(name, false);
        break;
    case st_Terminal:
    case st_WireNumber:
    case st_BusBar:
        texts->GetFullName(name);
        break;
    default:
        break;
    }
    return name;
}

TNetSymbolRecord MakeNetSymbolRecord(TGdrSymbol* ASymbol, int APage)
{
    TNetSymbolRecord record;
    record.SmHandle = ASymbol;
    record.SmType = Integer(ASymbol->SymbolType1());
    record.SmPage = APage;
    record.SmLayer = ASymbol->Lay();
    record.Hidden = !ASymbol->Visible();
    record.SigName = NetSymbolName(ASymbol);
    switch (ASymbol->SymbolType1()) {
    // The state is folded into the type number so that the record tells branch variants apart.
    // States 2, 3, 4, 7 and 8 add 256, state 5 adds 512, and any other state leaves the plain
    // type. Code that compares SmType with st_Branch therefore matches only that last group.
    case st_Branch: {
        const Integer state = ASymbol->State();
        if (state == 2 || state == 3 || state == 4 || state == 7 || state == 8)
            record.SmType += 256;
        else if (state == 5)
            record.SmType += 512;
        break;
    }
    default:
        break;
    }
    const TConnections* pins = ASymbol->Connections();
    // A symbol without a connection list still yields a record, with no pin points. Pin order
    // follows the connection list, and each pin takes the layer of its symbol.
    for (int i = 0; pins && i < pins->Count(); ++i) {
        const T3DLongPoint at = pins->GetItem(i)->Position();
        record.PinCoords.push_back({at.X, at.Y, at.Z, record.SmLayer, APage});
    }
    return record;
}

TNetPolylineRecord MakeNetPolylineRecord(TGdrLine* ALine, int APage)
{
    TNetPolylineRecord record;
    record.Handle = ALine;
    record.Jumper = ALine->JumperLink();
    record.Hidden = !ALine->Visible();
    for (int i = 0; i < ALine->Count(); ++i) {
        const T3DLongPoint at = ALine->Point(i)->Position();
        record.Points.push_back({at.X, at.Y, at.Z, ALine->Lay(), APage});
    }
    return record;
}

bool IsNetPage(const TDocPage* APage)
{
    return (APage->PageFunction() == pf_Normal || APage->PageFunction() == pf_Power) &&
           int(APage->PageType()) == 0;
}

bool CollectsNetSymbol(const TGdrSymbol* ASymbol, int AOptions)
{
    // A hidden symbol passes only if it is a wire number and np_HiddenWireNo is set; it must still
    // pass TakesPart.
    const bool shown = ASymbol->Visible() ||
                       (ASymbol->SymbolType1() == st_WireNumber && (AOptions & np_HiddenWireNo));
    return shown && TakesPart(ASymbol);
}

namespace {

bool NetLine(const TGdrLine* ALine)
{
    // Reference frames are kept out by class, even when Electrical() is true for them.
    return ALine->Electrical() && !dynamic_cast<const TRefFrame*>(ALine);
}

} // namespace

void CollectNetPoints(const TDrawing& ADrawing, int AOptions,
                      std::vector<TNetSymbolRecord>& ASymbols,
                      std::vector<TNetPolylineRecord>& APolylines, std::vector<int>& APageIndexes,
                      int& APointCount)
{
    // AddNetPointsOfPage only appends and adds to the count, so the results are emptied once here,
    // before the first page.
    ASymbols.clear();
    APolylines.clear();
    APageIndexes.clear();
    APointCount = 0;
    const TDocPages* pages = ADrawing.Pages();
    for (int p = 0; p < pages->Count(); ++p)
        AddNetPointsOfPage(ADrawing, p, AOptions, ASymbols, APolylines, APageIndexes, APointCount);
}

void AddNetPointsOfPage(const TDrawing& ADrawing, int APage, int AOptions,
                        std::vector<TNetSymbolRecord>& ASymbols,
                        std::vector<TNetPolylineRecord>& APolylines, std::vector<int>& APageIndexes,
                        int& APointCount)
{
    const TDocPages* pages = ADrawing.Pages();
    if (APage < 0 || APage >= pages->Count())
        return;
    TDocPage* page = pages->Page(APage);
    if (!IsNetPage(page))
        return;
    const TSymbols* symbols = page->Symbols();
    for (int i = 0; symbols && i < symbols->Count(); ++i) {
        TGdrSymbol* symbol = symbols->Symbol(i);
        if (!CollectsNetSymbol(symbol, AOptions))
            continue;
        ASymbols.push_back(MakeNetSymbolRecord(symbol, APage));
        // The count covers pins and line points together: two symbols with two pins each and one
        // line of three points add 2 + 2 + 3 = 7.
        APointCount += int(ASymbols.back().PinCoords.size());
    }
    const TLines* lines = page->Lines();
    for (int i = 0; lines && i < lines->Count(); ++i) {
        TGdrLine* line = lines->Line(i);
        if (!line || !NetLine(line) || !line->Visible())
            continue;
        APolylines.push_back(MakeNetPolylineRecord(line, APage));
        // Pushed together with the polyline, so entry i here is the page of polyline i. Symbols
        // have no such list; their page is in the record.
        APageIndexes.push_back(APage);
        APointCount += line->Count();
    }
}

void CollectPageNetPoints(const TDocPage* APage, const TDrawing& ADrawing, int AOptions,
                          int& APointCount, std::vector<TNetPolylineRecord>& APolylines,
                          std::vector<TNetSymbolRecord>& ASymbols)
{
    APointCount = 0;
    const TDocPages* pages = ADrawing.Pages();
    int index = -1;
    // The records need a page index while the caller passes a pointer, so the page is searched for
    // by identity.
    for (int p = 0; p < pages->Count(); ++p)
        if (pages->Page(p) == APage)
            index = p;
    if (index < 0)
        return;
    ASymbols.clear();
    APolylines.clear();
    if (!(AOptions & np_AnyPage) && !IsNetPage(APage))
        return;
    const bool invisibleToo = AOptions & np_Invisible;
    // The active layer is shown as well as the visible ones (page drawing's two passes).
    auto shown = [&ADrawing](Byte ALayer) {
        return LayerModeActive(ADrawing.LayControl.LaysModes[ALayer]);
    };
    const TSymbols* symbols = APage->Symbols();
    for (int i = 0; symbols && i < symbols->Count(); ++i) {
        TGdrSymbol* symbol = symbols->Symbol(i);
        // TakesPart is called directly instead of CollectsNetSymbol, so np_HiddenWireNo has no
        // effect here; np_Invisible admits hidden symbols of every electrical type. The layer must
        // be active in either case.
        if (!TakesPart(symbol) || !shown(symbol->Lay()) || (!symbol->Visible() && !invisibleToo))
            continue;
        ASymbols.push_back(MakeNetSymbolRecord(symbol, index));
        APointCount += int(ASymbols.back().PinCoords.size());
    }
    const TLines* lines = APage->Lines();
    for (int i = 0; lines && i < lines->Count(); ++i) {
        TGdrLine* line = lines->Line(i);
        if (!line || !NetLine(line) || !shown(line->Lay()) || (!line->Visible() && !invisibleToo) ||
            ((AOptions & np_NoJumpers) && line->JumperLink()))
            continue;
        APolylines.push_back(MakeNetPolylineRecord(line, index));
        APointCount += line->Count();
    }
}

void CollectSingleLinkLines(const TLines* ALines, const INetPointTable& ATable,
                            std::vector<TGdrLine*>& AResult)
{
    AResult.clear();
    // Lines with no link or with two or more are skipped, and the result keeps the order of the
    // list. A null list gives an empty result.
    for (int i = 0; ALines && i < ALines->Count(); ++i)
        if (TGdrLine* line = ALines->Line(i); line && ATable.GetPolylineLinkCount(line) == 1)
            AResult.push_back(line);
}

TGdrSymbol* AsGdrSymbol(TObject* AObject)
{
    // Null is handled first because dynamic_cast also returns null for it, which would otherwise
    // end in the exception.
    if (!AObject)
        return nullptr;
    if (auto* symbol = dynamic_cast<TGdrSymbol*>(AObject))
        return symbol;
    throw EInvalidCast(QStringLiteral("Not a placed symbol"));
}

TGdrLine* AsGdrLine(TObject* AObject)
{
    if (!AObject)
        return nullptr;
    if (auto* line = dynamic_cast<TGdrLine*>(AObject))
        return line;
    throw EInvalidCast(QStringLiteral("Not a line"));
}
