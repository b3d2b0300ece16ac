#pragma once

// The nine change events of a project document: lines, texts and symbols added to or removed
// from its pages, a symbol changed, pages added to or removed from the project. Each slot is
// bound to a multicast of the document, which frees the information object after its last
// handler.

#include "foundation/Multicast.h"

class TGdrLine;
class TGdrText;
class TGdrSymbol;

class TEventInfoSymbol : public TEventInfo {
public:
    explicit TEventInfoSymbol(TGdrSymbol* ASymbol) : Symbol(ASymbol) {}
    TGdrSymbol* Symbol;
};

class TEventInfoLine : public TEventInfo {
public:
    TEventInfoLine(TGdrLine* ALine, TObject* APage) : Line(ALine), Page(APage) {}
    TGdrLine* Line;
    TObject* Page;
};

class TEventInfoText : public TEventInfo {
public:
    TEventInfoText(TGdrText* AText, TObject* APage) : Text(AText), Page(APage) {}
    TGdrText* Text;
    TObject* Page;
};

class TEventInfoPage : public TEventInfo {
public:
    // EInvalidCast when APage is no page.
    explicit TEventInfoPage(TObject* APage);
    TDocPage* Page;
};

// The slots are written by the multicasts that bind themselves to them. A Fire on an empty slot
// makes no information object.
struct TDrawingMultiEventLaunchers {
    TNotifyEventObj OnLineAdded;
    TNotifyEventObj OnLineRemoved;
    TNotifyEventObj OnSymbolAdded;
    TNotifyEventObj OnSymbolRemoved;
    TNotifyEventObj OnSymbolChanged;
    TNotifyEventObj OnTextRemoved;
    TNotifyEventObj OnTextAdded;
    TNotifyEventObj OnPageAdded;
    TNotifyEventObj OnPageRemoved;

    // Empties all nine slots.
    void Clear();

    void FireLineAdded(TObject* ASender, TGdrLine* ALine, TObject* APage) const;
    void FireLineRemoved(TObject* ASender, TGdrLine* ALine, TObject* APage) const;
    void FireTextAdded(TObject* ASender, TGdrText* AText, TObject* APage) const;
    void FireTextRemoved(TObject* ASender, TGdrText* AText, TObject* APage) const;
    void FireSymbolAdded(TObject* ASender, TGdrSymbol* ASymbol) const;
    void FireSymbolRemoved(TObject* ASender, TGdrSymbol* ASymbol) const;
    void FireSymbolChanged(TObject* ASender, TGdrSymbol* ASymbol) const;
    void FirePageAdded(TObject* ASender, TObject* APage) const;
    void FirePageRemoved(TObject* ASender, TObject* APage) const;
};
