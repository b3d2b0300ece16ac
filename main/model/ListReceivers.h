#pragma once

// Who hears what the object lists report. The line, symbol and text lists of a page pass what
// enters and leaves them to their page from ObjectNotify; the page list passes its pages to its
// document. Pages and documents implement these.

#include "foundation/SharedTypes.h"

class TGdrLine;
class TGdrSymbol;
class TGdrText;
class TDocPage;

class IPageObjectsReceiver {
public:
    virtual void LineAdded(TGdrLine* ALine) = 0;
    virtual void LineRemoved(TGdrLine* ALine) = 0;
    virtual void SymbolAdded(TGdrSymbol* ASymbol) = 0;
    virtual void SymbolRemoved(TGdrSymbol* ASymbol) = 0;
    virtual void TextAdded(TGdrText* AText) = 0;
    virtual void TextRemoved(TGdrText* AText) = 0;

protected:
    ~IPageObjectsReceiver() = default;
};

class IDocumentPagesReceiver {
public:
    virtual void PageAdded(TDocPage* APage) = 0;
    virtual void PageRemoved(TDocPage* APage) = 0;

protected:
    ~IDocumentPagesReceiver() = default;
};

// The page as its placed symbols see it; the document's page implements it. A symbol on a page
// that does not has no page for these purposes.
class TCommandManager;
class TObject;
class ISymbolPage {
public:
    virtual void Changed() = 0;
    virtual void SymbolNameChanged(TGdrSymbol* ASymbol) = 0;
    virtual void SymbolMainGroupIndexChanged(TGdrSymbol* ASymbol) = 0;
    // A form of the name (sub name, designation, texts) may have changed; the name itself is
    // reported through SymbolNameChanged.
    virtual void SymbolNameFormsChanged(TGdrSymbol* ASymbol) {}
    virtual TCommandManager* PageCommandManager() const = 0;
    // The project document.
    virtual TObject* PageOwnerDrawing() const = 0;
    virtual TDocPageType PageType() const = 0;
    // The project's "ProjectThinLinesOnMechanicalSymbols" value of "[SpecialSection]" (1 when
    // it is not set).
    virtual int ThinLinesOnMechanicalSymbols() const = 0;

protected:
    ~ISymbolPage() = default;
};
