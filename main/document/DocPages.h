#pragma once

// The ordered pages of a project (owner: the project document, which hears every page that
// enters or leaves) or an owner-less result list of a search (which tells nobody).

#include "model/ObjectLists.h"
#include "symbols/SymbolList.h"

#include <functional>
#include <optional>

class TDocPage;
class TDrawing;
class TLines;
struct TFindTextRec;
struct TRefIDRec;
struct TRefIDSyntax;
class TReferenceID;
enum TReferenceIDInUse : int;

// The three-letter code of a page kind; the list codes are lower case unless AIsMaster.
String PageTypeFunctionCode(bool AIsMaster, TDocPageType APageType, TPageFunction APageFunction);

// The pages a text search over the page list takes.
enum TFindSymbolPageType {
    fs_AllPages,
    fs_NormalSchematic,
    fs_GroundPlane,
    fs_SchematicAndMechanical
};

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
    // Each page's symbols of those kinds in one new borrowing list; nil when none.
    TSymbols* FindSymbolsObject(const TObjectTypeSet& AObjectTypes) const;
    TSymbols* FindSymbolsType(TSymbolType AType) const;
    // What AFind finds on each page AUse accepts goes into FoundSymbols (made at the first hit);
    // with IncludePages each page with hits comes before them, ordered by position (left, then
    // low) with PosSort.
    using TPageSymbolSearch = std::function<void(TDocPage& APage, TSymbols*& AFound)>;
    void FindOnPages(const std::function<bool(const TDocPage&)>& AUse, bool IncludePages,
                     bool PosSort, TSymbols*& FoundSymbols, const TPageSymbolSearch& AFind) const;
    // The symbol searches by text of the pages APageType names: the object search skips pages
    // marked processed except on layout pages, the type search takes them.
    void TextFindSymbolsObject(const TObjectTypeSet& AObjectTypes, TMainTextType ATextType,
                               const String& AText, TFindSymbolPageType APageType, bool WithSubName,
                               bool WithWildCards, bool IncludePages, bool PosSort,
                               TSymbols*& FoundSymbols) const;
    void TextFindSymbolsType(TSymbolType AType, TMainTextType ATextType, const String& AText,
                             TFindSymbolPageType APageType, bool WithSubName, bool WithWildCards,
                             bool IncludePages, bool PosSort, TSymbols*& FoundSymbols) const;
    // Each page's symbols carrying the designation (of the aspect, or of any) go into
    // FoundSymbols, made at the first hit.
    void ReferenceIDFindSymbols(const TReferenceID* ARefID, TSymbols*& FoundSymbols) const;
    void ReferenceIDsFindSymbols(const TRefIDRec& ARefID, std::optional<TAspectKind> Aspect,
                                 TSymbols*& FoundSymbols) const;
    // The same for the pages' reference frames, in page order (DocPageFrames.cpp).
    void FindRefFrames(TLines*& FoundFrames) const;
    void ReferenceIdFindRefFrames(const TReferenceID* ARefID, TLines*& FoundFrames) const;
    void ReferenceIDsFindRefFrames(const TRefIDRec& ARefID, std::optional<TAspectKind> Aspect,
                                   TLines*& FoundFrames) const;
    // Whether some page uses the designation where InUseTest looks.
    bool ReferenceIDInUse(const TReferenceID* ARefID, TReferenceIDInUse InUseTest) const;
    // Drops empty and single-point joins; with Repare also joins whose points drifted apart,
    // and such a page builds its joins again from its objects.
    void CheckJoins(bool Repare);
    // Whether the title of page FindTextRec.PageIndex matches the search; the title found goes
    // into PageTitleFound.
    bool FindPageTitle(TFindTextRec& FindTextRec) const;

    // ---- finding pages
    // The first page of exactly that number (dividers skipped with ExclDividers); failing that
    // and with CheckRefIDs, the first whose number written with its designation ("12/=A1") is
    // ANumber, under the project's syntax (the default one for a list without project). -1
    // when none.
    int PageNumberFindPage(const String& ANumber, bool ExclDividers, bool CheckRefIDs) const;
    int FindFirstPageOfType(TDocPageType AType) const;
    // The first page whose own designation, written in the active project's list order
    // (NameListFormat) under ASyntax, is ARefBet; a page without one reads "". -1 when none.
    int PageReferenceIDsFindPage(const String& ARefBet, const TRefIDSyntax& ASyntax) const;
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
    // Header AHeaderIndex of library name AName (any when blank) takes AState where it differs
    // and is 0 or a valid state of the header.
    int M_SetPageHeaderState(int AHeaderIndex, const String& AName, Integer AState);

    // The sub-drawings of article ASubArticle (case ignored) the pages' "[DataTemplates]" record.
    int CountSubDrawings(const String& ASubArticle) const;

private:
    TDrawing* FOwner;
};
