#pragma once

// A list handler turns one generated list of a project into the contents of its list pages: it
// finds the pages of the list from a start page, collects their wanted data fields in reading
// order, lets a subclass collect and sort the rows, fills every field with the row it shows and
// adds or removes continuation pages when the rows do not fit. A handler lives for one update of
// one document window; pages and fields are referenced, not owned.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <memory>
#include <vector>

class TDataField;
class TDataFields;
class TDataLink;
class TDocPage;
class TDocWindow;
class TDrawing;
class TListErrors;
class TListMaster;
class TRepeats;
class TReplaces;
class TStringList;
class TStringListArray;

enum TLHPageTypes {
    lh_All,
    lh_Electric,
    lh_Mechanic
};

enum TListErrorMsg {
    le_UnknownStartPage,
    le_UnknownEndPage,
    le_NoFields,
    le_NoNext,
    le_CableMisMatch
};

using TWantedField = std::function<bool(Integer ADataNo)>;
using TDataFieldUpdateDataPrc = std::function<void(TDataField* ADataField, Integer AItemIndex)>;

// The window every handler operation works for while a handler exists; nil otherwise. Each
// handler sets it for its life and puts the previous one back, on every way out.
TDocWindow* CurrentListWindow();

// One entry of the collected sequence: a list page, or a wanted field of the page before it.
struct TListEntry {
    TDocPage* Page = nullptr;
    TDataField* Field = nullptr;
};

class TListHandler {
public:
    // A handler that only loads rows may pass no predicate; it never collects fields.
    TListHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    virtual ~TListHandler();
    TListHandler(const TListHandler&) = delete;
    TListHandler& operator=(const TListHandler&) = delete;

    // ---- the virtual operations
    // Rows needed for the items, blank separation rows included. Base: the item count.
    virtual void GetListItems(TListMaster* AMasterData);
    // Blank rows to leave before item ANextIndex.
    virtual Integer GetSkipCount(Integer ANextIndex);
    // Forgets everything and collects again.
    virtual void ReLoad();
    virtual String ListName() const;

    // ---- finding pages and fields
    void InitCounts();
    bool FindListPages();
    // -1, or the page index of the first list page without a wanted field.
    int FindFields(TListMaster* AMasterData);
    // FindListPages and FindFields with error reports; true when the list can be filled.
    bool FindPagesAndFields(int AStartPage);
    // The list's last page (from the first, 0) with a field that starts a row.
    int LastPageWithRows() const;
    void GetDataFields(const TDataFields* AFields);
    // The fields of the page just collected: top to bottom, left to right, or by columns.
    void SortDataFields();
    // The master data of the first list page.
    TListMaster* GetMasterData() const;
    void GetFirstANDLastPage(const String& AFirst, const String& ALast);
    void SetIndexAllPages(bool AllPagesInIndex);
    void ErrorMessage(TListErrorMsg AError, const String& AText);

    // ---- filling
    void UpdateDataFields(bool ItemsInTitle, bool NameOnly);
    // Fits the page count to ListItems (asking unless silent), then fills.
    void UpdateListPages(Word ATextNo, bool ItemsInTitle, bool NameOnly);
    void GetExternalData(TDataField* ADataField, Integer AItemIndex);

    // ---- state
    TDocWindow& Window() const { return FWindow; }
    TDataLink* DataLink() const;
    const std::vector<TListEntry>& Entries() const { return FEntries; }
    // The list errors of the run; without, errors go to the log.
    void SetErrors(TListErrors* Value) { FErrors = Value; }
    TListErrors* Errors() const { return FErrors; }

    double CableAdditional() const { return FCableAdditional; }
    void SetCableAdditional(double Value) { FCableAdditional = Value; }
    TStringListArray* DataList() const { return FDataList.get(); }
    TDrawing* Drawing() const { return FDrawing; }
    bool ExternalUpdate() const { return FExternalUpdate; }
    Integer FirstItem() const { return FFirstItem; }
    void SetFirstItem(Integer Value) { FFirstItem = Value; }
    Integer FirstListPage() const { return FFirstListPage; }
    void SetFirstListPage(Integer Value) { FFirstListPage = Value; }
    Integer FirstPage() const { return FFirstPage; }
    void SetFirstPage(Integer Value) { FFirstPage = Value; }
    Integer LastPage() const { return FLastPage; }
    void SetLastPage(Integer Value) { FLastPage = Value; }
    Integer ItemCount() const { return FItemCount; }
    void SetItemCount(Integer Value) { FItemCount = Value; }
    TStringList* GroupLayers() const { return FGroupLayers.get(); }
    bool InColumns() const { return FInColumns; }
    void SetInColumns(bool Value) { FInColumns = Value; }
    TLHPageTypes LHPageTypes() const { return FLHPageTypes; }
    void SetLHPageTypes(TLHPageTypes Value) { FLHPageTypes = Value; }
    Integer ListItems() const { return FListItems; }
    void SetListItems(Integer Value) { FListItems = Value; }
    TPageFunction ListPageType() const { return FListPageType; }
    void SetListPageType(TPageFunction Value) { FListPageType = Value; }
    Integer NextCount() const { return FNextCount; }
    void SetNextCount(Integer Value) { FNextCount = Value; }
    Integer NextStartPage() const { return FNextStartPage; }
    void SetNextStartPage(Integer Value) { FNextStartPage = Value; }
    Integer Number() const { return FNumber; }
    void SetNumber(Integer Value) { FNumber = Value; }
    const TDataFieldUpdateDataPrc& OnUpdateDataField() const { return FOnUpdateDataField; }
    void SetOnUpdateDataField(TDataFieldUpdateDataPrc Value)
    {
        FOnUpdateDataField = std::move(Value);
    }
    Integer PageFieldCount() const { return FPageFieldCount; }
    Integer PageNextCount() const { return FPageNextCount; }
    void SetPageNextCount(Integer Value) { FPageNextCount = Value; }
    const std::vector<Integer>& PagesNextCount() const { return FPagesNextCount; }
    TRepeats* Repeats() const { return FRepeats; }
    void SetRepeats(TRepeats* Value) { FRepeats = Value; }
    TReplaces* Replaces() const { return FReplaces; }
    void SetReplaces(TReplaces* Value) { FReplaces = Value; }
    bool Silent() const { return FSilent; }
    void SetSilent(bool Value) { FSilent = Value; }
    bool SingleList() const { return FSingleList; }
    void SetSingleList(bool Value) { FSingleList = Value; }
    bool SinglePageList() const { return FSinglePageList; }
    void SetSinglePageList(bool Value) { FSinglePageList = Value; }
    Integer StartPage() const { return FStartPage; }
    void SetStartPage(Integer Value) { FStartPage = Value; }
    bool ToFile() const { return FToFile; }
    void SetToFile(bool Value) { FToFile = Value; }

protected:
    // Sets the evaluator's list type (lt_None when the window has no evaluator).
    void SetLinkListType(int AListType);
    TDocPage* PageAt(int AIndex) const;
    int PageCount() const;
    // The page number with its designation, as messages name a page.
    String PageName(int APageIndex) const;
    // A last page below 0 or past the end becomes the last page.
    void ClampLastPage();

    bool FExternalUpdate = false;
    std::unique_ptr<TStringListArray> FDataList;
    std::unique_ptr<TStringList> FGroupLayers;

private:
    // The list is dropped when the first page's master says it is filled from a file.
    bool FirstIsExternal(const TDocPage* AFirst) const;
    void SetPageTitleItems(TDocPage* APage, bool ItemsInTitle, bool NameOnly, String& AFirst,
                           String& ALast, Integer& AFirstIndex, bool AHasTitlePair) const;
    void NumberJumperLinks();
    // Copies of the last list page after it; false when the window could not add them.
    bool AddListPages(int ACount);
    void RemoveListPages(int AKeep);
    // Yes 1, Yes to all 2, No 3, Cancel 4.
    int Ask(const String& AQuestion) const;

    class TWindowScope;
    std::unique_ptr<TWindowScope> FScope;
    TDocWindow& FWindow;
    TWantedField FIsWantedField;
    TListErrors* FErrors = nullptr;
    std::vector<TListEntry> FEntries;

    double FCableAdditional = 0;
    TDrawing* FDrawing = nullptr;
    bool FInColumns = false;
    Integer FFirstItem = -1;
    Integer FFirstListPage = 0;
    Integer FFirstPage = 0;
    Integer FLastPage = -1;
    Integer FItemCount = 0;
    TLHPageTypes FLHPageTypes = lh_All;
    Integer FListItems = 0;
    TPageFunction FListPageType = pf_Part;
    Integer FNextCount = 0;
    Integer FNextStartPage = 0;
    Integer FNumber = 0;
    TDataFieldUpdateDataPrc FOnUpdateDataField;
    Integer FPageFieldCount = 0;
    Integer FPageNextCount = 0;
    std::vector<Integer> FPagesNextCount;
    TRepeats* FRepeats = nullptr;
    TReplaces* FReplaces = nullptr;
    bool FSilent = false;
    bool FSingleList = false;
    bool FSinglePageList = false;
    Integer FStartPage = 0;
    bool FToFile = false;
};

// Fills list pages from the rows of a list file (DataList) instead of the project.
class TExtListHandler : public TListHandler {
public:
    TExtListHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    void ReLoad() override;
};
