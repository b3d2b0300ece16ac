/*
 * Ties a lister row to its project object and decides whether that object is still there. The
 * setters keep the object's pointer plus bare addresses of the object, its symbol and its page,
 * and the typed accessors cast the pointer back on each call. When the drawing reports a removal,
 * the watch compares those addresses with the removed object and drops the matching rows from the
 * row list it shares with the provider. RowObjectInProject searches the project's own lists
 * instead. Run it before an accessor whenever the object may be gone, because the accessors' casts
 * read the object itself.
 */
#include "objectlists/ObjectListerRows.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/DrawingEvents.h"
#include "document/RefFrame.h"
#include "docwindow/DocWindow.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

// Nil also when the symbol's page is some other kind of object than a TDocPage, so callers need
// just one test.
TDocPage* PageOfSymbol(const TGdrSymbol* S)
{
    return S ? dynamic_cast<TDocPage*>(S->Page()) : nullptr;
}

TDrawing* DrawingOfSymbol(const TGdrSymbol* S)
{
    TDocPage* P = PageOfSymbol(S);
    return P ? P->Drawing() : nullptr;
}

TGdrSymbol* OwnerOf(const TConnection* C)
{
    return C ? dynamic_cast<TGdrSymbol*>(C->ConnectionOwner().Symbol) : nullptr;
}

// A pin row has a Symbol() of its own but does not derive from the symbol row, so it gives nil
// here.
TGdrSymbol* SymbolOfRow(const TObjectListerRow& ARow)
{
    const auto* R = dynamic_cast<const TObjectListerSymbolRow*>(&ARow);
    return R ? R->Symbol() : nullptr;
}

TGdrLine* LineOfRow(const TObjectListerRow& ARow)
{
    const auto* R = dynamic_cast<const TObjectListerLineRow*>(&ARow);
    return R ? R->Line() : nullptr;
}

namespace {

bool ListHolds(const TObjectList* AList, const TObject* AObject)
{
    return AList && AObject && AList->IndexOf(const_cast<TObject*>(AObject)) >= 0;
}

// The key is compared, never dereferenced, and the pointer returned comes from the page list. A
// freed page's address therefore does no harm as a key.
TDocPage* ProjectPage(const TDrawing* ADrawing, const TObject* AKey)
{
    const TDocPages* Pages = ADrawing ? ADrawing->Pages() : nullptr;
    for (int I = 0; AKey && Pages && I < Pages->Count(); ++I)
        if (static_cast<const TObject*>(Pages->Page(I)) == AKey)
            return Pages->Page(I);
    return nullptr;
}

} // namespace

// ---- base rows

bool TObjectListerRow::RefersTo(const TObject* AObject) const
{
    // The nil test matters because unset keys are nil: a text row has no symbol key and would
    // otherwise match a nil AObject.
    return AObject && (FKeyObject == AObject || FKeySymbol == AObject || FKeyPage == AObject);
}

int TObjectListerRow::PageNumberOf(const TDocPage* APage) const
{
    const TDrawing* D = FDocWin ? FDocWin->Drawing() : nullptr;
    if (!APage || !D || !D->Pages())
        return 0;
    // IndexOf gives -1 for a page outside the project, which becomes 0; the first page gives 0 + 1
    // = 1.
    return D->Pages()->IndexOf(const_cast<TDocPage*>(APage)) + 1;
}

void TObjectListerStatusObjectRow::SetStatusObject(TStatusObject* Value)
{
    // Pointer and key must change together. The symbol and page keys are left alone here, so the
    // derived rows fill those themselves.
    FStatusObject = Value;
    FKeyObject = Value;
}

TObject* TObjectListerStatusObjectRow::GetKvnObject() const
{
    return FStatusObject;
}

// A row without an object gives nil, but an object of the wrong class throws, so a wrongly filled
// row is not mistaken for an empty one. Both dynamic_cast and typeid read the object, which must
// still be alive.
template <class T> T* TObjectListerStatusObjectRow::As() const
{
    if (!FStatusObject)
        return nullptr;
    auto* R = dynamic_cast<T*>(FStatusObject);
    if (!R)
        throw EInvalidCast(QStringLiteral("Invalid class typecast: the row's object is a %1")
                               .arg(QString::fromLatin1(typeid(*FStatusObject).name())));
    return R;
}

TStatusPoint* TObjectListerStatusPointRow::StatusPoint() const
{
    return As<TStatusPoint>();
}

void TObjectListerStatusPointRow::SetStatusPoint(TStatusPoint* Value)
{
    SetStatusObject(Value);
}

// ---- symbols and pins

TGdrSymbol* TObjectListerSymbolRow::Symbol() const
{
    return As<TGdrSymbol>();
}

void TObjectListerSymbolRow::SetSymbol(TGdrSymbol* Value)
{
    SetStatusObject(Value);
    // Asked for now because a removed symbol can no longer be asked for its page.
    FKeyPage = PageOfSymbol(Value);
}

TDocPage* TObjectListerSymbolRow::Page() const
{
    return PageOfSymbol(Symbol());
}

void TObjectListerSymbolRow::GotoObject()
{
    if (FDocWin)
        FDocWin->GotoObject(Symbol(), PageNumberOf(Page()), false, true, false);
}

TConnection* TObjectListerConnectionRow::Connection() const
{
    return As<TConnection>();
}

void TObjectListerConnectionRow::SetConnection(TConnection* Value)
{
    SetStatusObject(Value);
    // The symbol key lets one removal event take the pins along: when a symbol with 16 listed pins
    // goes, all 16 rows match it. A nil pin has no owner and no page, so the keys are cleared too.
    const TGdrSymbol* Owner = OwnerOf(Value);
    FKeySymbol = Owner;
    FKeyPage = PageOfSymbol(Owner);
}

TGdrSymbol* TObjectListerConnectionRow::Symbol() const
{
    return OwnerOf(Connection());
}

TDocPage* TObjectListerConnectionRow::Page() const
{
    return PageOfSymbol(Symbol());
}

void TObjectListerConnectionRow::GotoObject()
{
    if (FDocWin)
        FDocWin->GotoObject(Connection(), PageNumberOf(Page()), true, true, false);
}

// ---- texts, lines and frames

TObjectListerTextRow::TObjectListerTextRow(TDocWindow* ADocument, TDocPage* APage)
    : TObjectListerStatusPointRow(ADocument), FPage(APage)
{
    // The page comes from the caller, not from the text. It must be the page that holds the text,
    // since RowObjectInProject looks in that page's list alone.
    FKeyPage = APage;
}

TGdrText* TObjectListerTextRow::Text() const
{
    return As<TGdrText>();
}

void TObjectListerTextRow::SetText(TGdrText* Value)
{
    SetStatusObject(Value);
}

void TObjectListerTextRow::GotoObject()
{
    if (FDocWin)
        FDocWin->GotoObject(Text(), PageNumberOf(FPage), true, true, false);
}

TObjectListerLineRow::TObjectListerLineRow(TDocWindow* ADocument, TDocPage* APage)
    : TObjectListerStatusObjectRow(ADocument), FPage(APage)
{
    FKeyPage = APage;
}

TGdrLine* TObjectListerLineRow::Line() const
{
    return As<TGdrLine>();
}

void TObjectListerLineRow::SetLine(TGdrLine* Value)
{
    SetStatusObject(Value);
}

void TObjectListerLineRow::GotoObject()
{
    if (FDocWin)
        FDocWin->GotoObject(Line(), 0, true, true, false);
}

TRefFrame* TObjectListerRefFrameRow::RefFrame() const
{
    TGdrLine* L = Line();
    if (!L)
        return nullptr;
    // Line() has already refused anything that is no line; a plain line in a frame row is refused
    // here.
    auto* R = dynamic_cast<TRefFrame*>(L);
    if (!R)
        throw EInvalidCast(QStringLiteral("Invalid class typecast: the row's line is no frame"));
    return R;
}

void TObjectListerRefFrameRow::SetRefFrame(TRefFrame* Value)
{
    SetLine(Value);
}

// ---- pages

void TObjectListerPageRow::SetPage(TDocPage* Value)
{
    // FKeyObject stays nil in a page row, so the watch finds the row through the page key.
    FPage = Value;
    FKeyPage = Value;
}

void TObjectListerPageRow::GotoObject()
{
    // Without the test for FPage an empty row would ask the window for page 0.
    if (FDocWin && FPage)
        FDocWin->ChangePage(PageNumberOf(FPage), false, true);
}

// ---- checks

bool RowObjectInProject(const TObjectListerRow& ARow)
{
    const TDrawing* D = ARow.Document() ? ARow.Document()->Drawing() : nullptr;
    if (!D)
        return false;
    // Page rows come first: they are no status object rows and would be reported as gone by the
    // next cast.
    if (const auto* P = dynamic_cast<const TObjectListerPageRow*>(&ARow))
        return ProjectPage(D, P->Page()) != nullptr;
    const auto* Row = dynamic_cast<const TObjectListerStatusObjectRow*>(&ARow);
    if (!Row || !Row->StatusObject())
        return false;
    const TObject* Object = Row->StatusObject();
    // Through the page list only: neither the object nor the page is touched before it is found.
    if (const auto* T = dynamic_cast<const TObjectListerTextRow*>(&ARow)) {
        const TDocPage* Page = ProjectPage(D, T->Page());
        return Page && ListHolds(Page->Texts(), Object);
    }
    // Frame rows derive from line rows, so frames are looked up among the page's lines as well.
    if (const auto* L = dynamic_cast<const TObjectListerLineRow*>(&ARow)) {
        const TDocPage* Page = ProjectPage(D, L->Page());
        return Page && ListHolds(Page->Lines(), Object);
    }
    // Symbols and pins are searched on all pages, so one that moved to another page is still
    // found. A pin counts only while a placed symbol lists it.
    const bool IsPin = dynamic_cast<const TObjectListerConnectionRow*>(&ARow) != nullptr;
    const TDocPages* Pages = D->Pages();
    for (int I = 0; Pages && I < Pages->Count(); ++I) {
        const TSymbols* Symbols = Pages->Page(I)->Symbols();
        for (int J = 0; Symbols && J < Symbols->Count(); ++J) {
            const TGdrSymbol* S = Symbols->Symbol(J);
            if (!IsPin && static_cast<const TObject*>(S) == Object)
                return true;
            if (IsPin && ListHolds(S->Connections(), Object))
                return true;
        }
    }
    return false;
}

// ---- watch

TObjectListerRowWatch::TObjectListerRowWatch(TDrawing& ADrawing, TObjectListerRowList& ARows)
    : FDrawing(ADrawing), FRows(ARows)
{
    // The destructor excludes these same four handlers through FDrawing, so the drawing must
    // outlive the watch. The provider declares its watch after the row list, so the watch is
    // destroyed first and no event reaches a dead list.
    FDrawing.OnSymbolRemovedMC().Include({this, &TObjectListerRowWatch::SymbolRemoved});
    FDrawing.OnTextRemovedMC().Include({this, &TObjectListerRowWatch::TextRemoved});
    FDrawing.OnLineRemovedMC().Include({this, &TObjectListerRowWatch::LineRemoved});
    FDrawing.OnPageRemovedMC().Include({this, &TObjectListerRowWatch::PageRemoved});
}

TObjectListerRowWatch::~TObjectListerRowWatch()
{
    FDrawing.OnSymbolRemovedMC().Exclude({this, &TObjectListerRowWatch::SymbolRemoved});
    FDrawing.OnTextRemovedMC().Exclude({this, &TObjectListerRowWatch::TextRemoved});
    FDrawing.OnLineRemovedMC().Exclude({this, &TObjectListerRowWatch::LineRemoved});
    FDrawing.OnPageRemovedMC().Exclude({this, &TObjectListerRowWatch::PageRemoved});
}

void TObjectListerRowWatch::Remove(const TObject* AObject)
{
    // The callback runs after the rows are gone and only when some went, so a listener sees the
    // shortened list.
    const int N =
        FRows.RemoveIf([AObject](const TObjectListerRow& R) { return R.RefersTo(AObject); });
    if (N > 0 && OnRowsRemoved)
        OnRowsRemoved(N);
}

void TObjectListerRowWatch::SymbolRemoved(TObject*, TEventInfo* AInfo)
{
    if (auto* I = dynamic_cast<TEventInfoSymbol*>(AInfo))
        Remove(I->Symbol);
}

void TObjectListerRowWatch::TextRemoved(TObject*, TEventInfo* AInfo)
{
    if (auto* I = dynamic_cast<TEventInfoText*>(AInfo))
        Remove(I->Text);
}

void TObjectListerRowWatch::LineRemoved(TObject*, TEventInfo* AInfo)
{
    if (auto* I = dynamic_cast<TEventInfoLine*>(AInfo))
        Remove(I->Line);
}

void TObjectListerRowWatch::PageRemoved(TObject*, TEventInfo* AInfo)
{
    if (auto* I = dynamic_cast<TEventInfoPage*>(AInfo))
        Remove(I->Page);
}
