#pragma once

// The rows of the object lister: each stands for one object of the open project (a placed
// symbol, a PLC pin, a free text, a line, a reference frame or a page) and keeps no copy of any
// value, so a cell always shows the object's current state. Rows do not own their objects; the
// row list drops the rows of every object the project removes (TObjectListerRowWatch), and
// RowObjectInProject checks a row before anything acts on its object.

#include "objectlists/ObjectListSorted.h"

#include "platform/rtl/Classes.h"

class TConnection;
class TDocPage;
class TDocWindow;
class TDrawing;
class TEventInfo;
class TGdrLine;
class TGdrSymbol;
class TGdrText;
class TRefFrame;
class TStatusObject;
class TStatusPoint;

class TObjectListerRow : public TObject {
public:
    explicit TObjectListerRow(TDocWindow* ADocument) : FDocWin(ADocument) {}
    TDocWindow* Document() const { return FDocWin; }

    // Shows the row's object in the document window.
    virtual void GotoObject() {}
    virtual TObject* GetKvnObject() const { return nullptr; }

    // True when the row stands for AObject, lies on it (a page) or belongs to it (a symbol's
    // pins). Compares addresses only: AObject may be freed already.
    bool RefersTo(const TObject* AObject) const;

protected:
    // The 1-based number of APage in the window's project; 0 when it is not there.
    int PageNumberOf(const TDocPage* APage) const;

    TDocWindow* FDocWin;
    // Taken when the object is set, while it surely lives: the object, its symbol and its page.
    const TObject* FKeyObject = nullptr;
    const TObject* FKeySymbol = nullptr;
    const TObject* FKeyPage = nullptr;
};

class TObjectListerStatusObjectRow : public TObjectListerRow {
public:
    using TObjectListerRow::TObjectListerRow;
    TStatusObject* StatusObject() const { return FStatusObject; }
    void SetStatusObject(TStatusObject* Value);
    TObject* GetKvnObject() const override;
    // The page the object lies on.
    virtual TDocPage* Page() const { return nullptr; }

protected:
    // EInvalidCast when the row's object is not a T.
    template <class T> T* As() const;

    TStatusObject* FStatusObject = nullptr;
};

class TObjectListerStatusPointRow : public TObjectListerStatusObjectRow {
public:
    using TObjectListerStatusObjectRow::TObjectListerStatusObjectRow;
    TStatusPoint* StatusPoint() const;
    void SetStatusPoint(TStatusPoint* Value);
};

class TObjectListerSymbolRow : public TObjectListerStatusPointRow {
public:
    using TObjectListerStatusPointRow::TObjectListerStatusPointRow;
    TGdrSymbol* Symbol() const;
    void SetSymbol(TGdrSymbol* Value);
    TDocPage* Page() const override;
    void GotoObject() override;
};

// A pin of a PLC symbol.
class TObjectListerConnectionRow : public TObjectListerStatusPointRow {
public:
    using TObjectListerStatusPointRow::TObjectListerStatusPointRow;
    TConnection* Connection() const;
    void SetConnection(TConnection* Value);
    // The pin's owner symbol; nil when it has none.
    TGdrSymbol* Symbol() const;
    TDocPage* Page() const override;
    void GotoObject() override;
};

class TObjectListerTextRow : public TObjectListerStatusPointRow {
public:
    TObjectListerTextRow(TDocWindow* ADocument, TDocPage* APage);
    TGdrText* Text() const;
    void SetText(TGdrText* Value);
    TDocPage* Page() const override { return FPage; }
    void GotoObject() override;

private:
    TDocPage* FPage;
};

class TObjectListerLineRow : public TObjectListerStatusObjectRow {
public:
    TObjectListerLineRow(TDocWindow* ADocument, TDocPage* APage);
    TGdrLine* Line() const;
    void SetLine(TGdrLine* Value);
    TDocPage* Page() const override { return FPage; }
    // The window finds a line's page by its first point: the page number is always 0.
    void GotoObject() override;

private:
    TDocPage* FPage;
};

class TObjectListerRefFrameRow : public TObjectListerLineRow {
public:
    using TObjectListerLineRow::TObjectListerLineRow;
    TRefFrame* RefFrame() const;
    void SetRefFrame(TRefFrame* Value);
};

class TObjectListerPageRow : public TObjectListerRow {
public:
    using TObjectListerRow::TObjectListerRow;
    TDocPage* Page() const { return FPage; }
    void SetPage(TDocPage* Value);
    void GotoObject() override;

private:
    TDocPage* FPage = nullptr;
};

using TObjectListerRowList = TObjectListSorted<TObjectListerRow>;

// The page a placed symbol lies on, the symbol a pin belongs to; nil for none.
TDocPage* PageOfSymbol(const TGdrSymbol* ASymbol);
TDrawing* DrawingOfSymbol(const TGdrSymbol* ASymbol);
TGdrSymbol* OwnerOf(const TConnection* AConnection);
// The symbol of a symbol row, the line of a line (or frame) row; nil for rows of other kinds.
TGdrSymbol* SymbolOfRow(const TObjectListerRow& ARow);
TGdrLine* LineOfRow(const TObjectListerRow& ARow);

// True while the row's object (and for a pin its symbol, for a text or line its page) is still
// part of the project of the row's window. Looks the objects up by address, never through them.
bool RowObjectInProject(const TObjectListerRow& ARow);

// Keeps a row list free of rows whose objects the project removes: a removed symbol takes its
// rows and its pins' rows, a removed text or line its row, a removed page every row on it.
class TObjectListerRowWatch : public TObject {
public:
    TObjectListerRowWatch(TDrawing& ADrawing, TObjectListerRowList& ARows);
    ~TObjectListerRowWatch() override;
    TObjectListerRowWatch(const TObjectListerRowWatch&) = delete;
    TObjectListerRowWatch& operator=(const TObjectListerRowWatch&) = delete;

    // Called after rows went; the provider refreshes its grid from it.
    std::function<void(int ACount)> OnRowsRemoved;

private:
    void SymbolRemoved(TObject* ASender, TEventInfo* AInfo);
    void TextRemoved(TObject* ASender, TEventInfo* AInfo);
    void LineRemoved(TObject* ASender, TEventInfo* AInfo);
    void PageRemoved(TObject* ASender, TEventInfo* AInfo);
    void Remove(const TObject* AObject);

    TDrawing& FDrawing;
    TObjectListerRowList& FRows;
};
