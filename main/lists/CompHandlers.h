#pragma once

// The handlers whose rows come from the document's component sorter: unit pages, simple and
// full parts lists and component lists. Each owns the sorter of its update (set as the
// document's CompSort while it lives), collects the components of a page range, a selection or
// a unit page, groups and counts them, and fills the pages through the list handler core.

#include "document/ListMaster.h"
#include "lists/ListHandler.h"
#include "symbols/ComponentSort.h"

#include <functional>
#include <memory>
#include <vector>

class TCriterias;
class TPartMaster;
class TSelectStatus;

// Whether one component row passes the criteria (61 name, 62 type, 63 article, 64 function,
// 60 a database field, 82 the symbol type, 300 a symbol data field; other numbers pass).
bool CompRowPassesCriterias(const TCriterias& ACriterias, const TCompData& ARow,
                            const TComponentSort& ASort);
// Marks the rows failing the criteria as not listed and removes them: the accessory rows with
// AAccessories, the others without.
void CheckCompSort(const TCriterias& ACriterias, TComponentSort& ASort, bool AAccessories);

// The part master an automation client describes with "LI=Y;FR=3;PR=A;...", none for a blank
// string.
std::unique_ptr<TPartMaster> CreatePartMasterFromString(TPageFunction APageFunction,
                                                        const String& AParams);

// The rows a list needs for groups of AGroups rows on pages of APerPage rows with the separation
// of a part master; ASkips gets, per group, the blank rows to leave before its first row.
Integer SeparatedListItems(const std::vector<Integer>& AGroups, Integer APerPage,
                           TListSeparation ASeparation, Integer ALines, bool ADontBreak,
                           std::vector<Integer>& ASkips);

// SeparatedListItems over the runs of consecutive rows that ACountRun gives (the size of the run
// from an index, which it moves past the run); ASetSkip receives each run's first row and its
// blank rows. ListItems is left to the caller when a run is empty: -1 then.
Integer SeparateRuns(int ARowCount, Integer APerPage, const TListMaster& AMaster, bool ADontBreak,
                     const std::function<int(int& AIndex)>& ACountRun,
                     const std::function<void(int ARow, Integer ASkip)>& ASetSkip);

// Switches the component database to another table for one list and back on every way out.
class TDatabaseTableSwitch {
public:
    TDatabaseTableSwitch() = default;
    ~TDatabaseTableSwitch() { Restore(); }
    TDatabaseTableSwitch(const TDatabaseTableSwitch&) = delete;
    TDatabaseTableSwitch& operator=(const TDatabaseTableSwitch&) = delete;
    // True when the database now reads ATable (and it was another one before).
    bool SwitchTo(const String& ATable);
    void Restore();
    bool Changed() const { return FChanged; }
    const String& OldTable() const { return FOldTable; }
    bool OldOn() const { return FOldOn; }

private:
    bool FChanged = false;
    String FOldTable;
    bool FOldOn = false;
};

class TCompSortHandler : public TListHandler {
public:
    using TListHandler::TListHandler;
    ~TCompSortHandler() override;
    // Blank rows and page breaks between the groups of the major sort.
    void GetListItems(TListMaster* AMasterData) override;
    Integer GetSkipCount(Integer ANextIndex) override;
    TComponentSort* Sorter() const { return FSorter.get(); }

protected:
    // A new sorter for the document, with the parts finder or the component finder.
    void MakeSorter(bool APartsFinder);
    // Criteria, additionals, optional accessories without their owner, and criteria again on
    // the accessories.
    void FinishRows(const TCriterias* ACriterias, bool AIncludeUnit, bool AIncludeAdditionals);
    // Collects the symbols (and with AIncludeLines the lines) of one page.
    void CollectPage(TDocPage* APage, bool ACheckExists, TMainTextType AType1, TMainTextType AType2,
                     bool AIncludeLines, bool AJumpersOnly, const TOnIncludeComponent& AInclude,
                     bool AAddOptAccessory);
    // ItemCount, ListItems and the sorter's item count from its rows.
    void CountRows();

    std::unique_ptr<TComponentSort> FSorter;
    // The rules of the master, not owned.
    const TCriterias* FCriterias = nullptr;
};

class TPartsHandler : public TCompSortHandler {
public:
    TPartsHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    String ListName() const override;
    // How often the unit of page APageIndex is placed: into the sorter's page quantity.
    void GetPageQuantity(int APageIndex, bool AIncludeAll);

    bool DataBaseChanged() const { return FTable.Changed(); }
    const String& OldDataBase() const { return FTable.OldTable(); }
    bool OldDataBaseOn() const { return FTable.OldOn(); }

protected:
    TDatabaseTableSwitch FTable;
};

// A unit page: the components drawn on it, never extended by further pages.
class TUnitHandler : public TPartsHandler {
public:
    using TPartsHandler::TPartsHandler;
    bool FindPage(int APageIndex);
    void FindComps(TListMaster* AMasterData);
    void UpdateUnit(int APageIndex);
    void LoadUnit(int APageIndex);
};

class TSimplePartListHandler : public TPartsHandler {
public:
    using TPartsHandler::TPartsHandler;
    void ReLoad() override;
    void InsertUnitPages();
    void FindComps(TListMaster* AMasterData);
    void UpdatePartList(int AStartPage);
    void LoadPartList(TListMaster* AMasterData);
};

class TCompListHandler : public TCompSortHandler {
public:
    TCompListHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    void ReLoad() override;
    String ListName() const override;
    virtual void FindComps(TListMaster* AMasterData, const TSelectStatus* ASelection);
    // The rows without list pages, for list files, automation and the object lister.
    virtual void LoadCompList(TListMaster* AMasterData, const TSelectStatus* ASelection);

    void UpdateCompList(int AStartPage, Word ATextNo, bool AIsPartList);
    void GetUnitComps(TDocPage* AUnitPage, TCompData* ARow);
    void InsertUnitPages();
    void PackTerminals();
    void CountTotalQuantity();
    void SavePreveousDBFields();
    void GetCableAdditional(int APageIndex);
    // The add-on length on every line row whose quantity is not 0.
    void AddCableAdditional();

    TMainTextType SortField1() const { return FSortField1; }
    void SetSortField1(TMainTextType Value) { FSortField1 = Value; }
    TMainTextType SortField2() const { return FSortField2; }
    void SetSortField2(TMainTextType Value) { FSortField2 = Value; }

protected:
    TMainTextType FSortField1 = tt_SymbolName;
    TMainTextType FSortField2 = tt_SymbolArticle;
    // A full parts list takes the add-on in FindParts.
    bool FIsPartList = false;
};

class TPartListHandler : public TCompListHandler {
public:
    TPartListHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    void ReLoad() override;
    String ListName() const override;
    void FindComps(TListMaster* AMasterData, const TSelectStatus* ASelection) override;
    void LoadCompList(TListMaster* AMasterData, const TSelectStatus* ASelection) override;
    // One row per article with the summed quantities.
    void FindParts();

private:
    void JoinComponentsToTheirArticles();
};
