#pragma once

// The ordered pages of a project (owner: the project document, which hears every page that
// enters or leaves) or an owner-less result list of a search (which tells nobody).

#include "model/ObjectLists.h"

class TDocPage;
class TDrawing;

// The three-letter code of a page kind; the list codes are lower case unless AIsMaster.
String PageTypeFunctionCode(bool AIsMaster, TDocPageType APageType, TPageFunction APageFunction);

class TDocPages : public TObjectList {
public:
    explicit TDocPages(TDrawing* AOwner);
    ~TDocPages() override;
    void ObjectNotify(TObject* Item, TListNotification Action) override;

    TDrawing* Owner() const { return FOwner; }
    // EInvalidCast for an entry that is no page; nil stays nil.
    TDocPage* Page(int AIndex) const;
    // A new list with the same owner holding a copy of every page.
    TDocPages* Copy() const;

    // ---- forwarders
    void SetProcessed();
    void ClearProcessed(bool PagesOnly);
    void ClearSymbolsProcessed();

    // ---- finding pages
    // The first page of exactly that number (dividers skipped with ExclDividers); -1 when none.
    int PageNumberFindPage(const String& ANumber, bool ExclDividers) const;
    int FindFirstPageOfType(TDocPageType AType) const;
    bool PageNumberUsed(const String& ANumber) const;

    // ---- new page numbers
    // "12" -> "12(1)", "12(1)" -> "12(2)", skipping numbers in use here or in NewPages.
    String GetCopySuffixPageNumber(const String& APageNo, const TDocPages* NewPages) const;
    // The kind's upper-case code with the first free counter: "KLM(3)".
    String GetAddPageSuffixPageNumber(TDocPageType APageType, TPageFunction APageFunction) const;

    // ---- bulk changes; each returns the number of pages changed
    int M_SetWithListData(TDocPageType APageType, TPageFunction APageFunction,
                          TPageFunction ANewFunction);
    void M_SetHasTextCorner(Integer ATextCorner);
    int M_SetTextCorner(const String& ASizeName, Integer ATextCorner);
    // Pages of a list function lose their list master and become normal pages.
    int M_SetPageFunctionNormal();

private:
    TDrawing* FOwner;
};
