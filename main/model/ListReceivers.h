#pragma once

// Who hears what the object lists report. The line, symbol and text lists of a page pass what
// enters and leaves them to their page from ObjectNotify; the page list passes its pages to its
// document. Pages and documents implement these.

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
