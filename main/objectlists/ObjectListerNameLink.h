#pragma once

// Renaming the symbols of many lister rows at once: the name dialog edits the link's property
// link, then Apply writes names, designations and texts to every symbol as one undo step, and
// texts that share a changed text's link id anywhere in the project follow.

#include "foundation/Counters.h"
#include "model/ObjectLists.h"

#include "platform/rtl/Classes.h"

#include <memory>

class TConnection;
class TDocPage;
class TDocWindow;
class TDrawing;
class TGdrText;
class TObjLink;
class TSymbTextLink;
class TSymbols;
class TUndoList;

class TOLObjLink : public TObject {
public:
    explicit TOLObjLink(TDocWindow* ADoc);
    ~TOLObjLink() override;
    TOLObjLink(const TOLObjLink&) = delete;
    TOLObjLink& operator=(const TOLObjLink&) = delete;

    virtual void Apply(const TTextCountRec& ATextCount, TUndoList& AUndoList);
    TDocWindow* Doc() const { return FDoc; }
    TDrawing* Drawing() const { return FDrawing; }

protected:
    std::unique_ptr<TObjLink> FObjLink;
    TDocWindow* FDoc;
    TDrawing* FDrawing;
};

class TOLSymbTextLink : public TOLObjLink {
public:
    // Takes the list (which borrows its symbols) and fills the property link from the symbols.
    TOLSymbTextLink(TDocWindow* ADoc, TBorrowedList<TSymbols> ASymbols);
    ~TOLSymbTextLink() override;

    TSymbTextLink* ObjLink() const;
    const TSymbols* Symbols() const { return FSymbols.get(); }
    void Apply(const TTextCountRec& ATextCount, TUndoList& AUndoList) override;

    // After Apply: the first symbol's full name in basic form, for the undo step's title.
    String LastApplyChangeTitle;

private:
    TBorrowedList<TSymbols> FSymbols;
};

// AText's link group takes AValue. A group of at most one member only clears AText's link id.
// With AOwnUndoList the changes go into one list that AUndoList takes as one item.
void OLChangeLinkText(TDrawing& ADrawing, const String& AValue, TNoSys ANoSys, TGdrText* AText,
                      bool ASkipSelf, bool AOwnUndoList, TUndoList* AUndoList);
// One text of page APage (owned by AOwner) takes AValue with its consequences: pin names of
// terminals and bus bars, PLC pins, relay names, articles and references.
void OLDoChangeText(TDrawing& ADrawing, const String& AValue, TNoSys ANoSys, TGdrText* AText,
                    TDocPage* APage, TObject* AOwner, TObjectList* AProcessed,
                    TUndoList* AUndoList);
// Renames the pin name text of AConnection unless AProcessed holds it; true when the pin has a
// reference to update.
bool OLChangePinNameText(TDocPage* APage, TConnection* AConnection, const String& AValue,
                         TObjectList* AProcessed, TUndoList& AUndoList);
