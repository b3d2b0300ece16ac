#pragma once

// The handlers whose rows come from the document's connection sorter: terminal, cable and PLC
// lists (filled into list pages) and net and connection lists (rows for list files only). Each
// owns the sorter of its update, set as the document's ConnSort while it lives, collects the
// rows of a page range or a selection, follows their nets and fills the pages through the list
// handler core.

#include "lists/ConnectionSort.h"
#include "lists/ListHandler.h"

#include <memory>

class TConnMaster;
class TCriterias;
class TNets;
class TPLCData;
class TSelectStatus;
class TStatusObject;

// The setting that chooses the terminal link list (true) or the page-by-page collection with
// net following (false) for terminal lists.
bool UseNewTerminalListAlgorithm();

// One net builder for a whole list run. Each net marks only what it walks, and only those marks
// are cleared after it, so a run costs the nets it builds, not the project once per row.
class TListNetRun {
public:
    explicit TListNetRun(TDrawing* ADrawing);
    ~TListNetRun();
    TListNetRun(const TListNetRun&) = delete;
    TListNetRun& operator=(const TListNetRun&) = delete;
    TNets& Nets() { return *FNets; }
    // Clears the marks set since the last call.
    void ClearMarks();

private:
    std::unique_ptr<TNets> FNets;
    std::vector<TStatusObject*> FMarked;
};

class TConnListHandler : public TListHandler {
public:
    TConnListHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    ~TConnListHandler() override;
    // Blank rows and page breaks between runs of rows of one name.
    void GetListItems(TListMaster* AMasterData) override;
    Integer GetSkipCount(Integer ANextIndex) override;
    void ReLoad() override;

    TConnectionSort* Sorter() const { return FSorter.get(); }
    TMainTextType SortField() const { return FSortField; }
    void SetSortField(TMainTextType Value) { FSortField = Value; }

protected:
    // The selection's area symbols, else its symbol, on a normal or power current page; nil
    // when the selection gives nothing to collect (ASelection nil: no selection).
    TObject* SelectedSymbols(const TSelectStatus* ASelection, bool& AHasSelection) const;
    // The sort kind, page range, layers (when ATakeLayers), criteria, repeats and replaces of
    // a connection master; the criteria or nil.
    const TCriterias* ReadMaster(const TConnMaster* AMaster, bool ATakeLayers);
    // The sorter's page collection of the selection or of every normal or power page in range.
    void CollectPages(const TSelectStatus* ASelection);
    // ItemCount, ListItems and FirstItem from the sorter's rows.
    void CountRows();
    // The update of a list of pages through ACollect, with the title flags of its master.
    template <class TCollect> void UpdateConnList(int AStartPage, Word ATextNo, TCollect ACollect);

    std::unique_ptr<TConnectionSort> FSorter;
    TMainTextType FSortField = tt_PinName;
};

class TTermListHandler : public TConnListHandler {
public:
    TTermListHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    String ListName() const override;
    void ReLoad() override;

    // 0 none, 1 both sides, 2 only fields with option 1, 3 only fields without, from the
    // collected fields (the collector's ie_ values).
    Byte GetInternalExternalStatus() const;
    void FindTerms(TListMaster* AMasterData, const TSelectStatus* ASelection);
    void FindTermConnections();
    void UpdateTermList(int AStartPage);
    void LoadTermList(TListMaster* AMasterData, const TSelectStatus* ASelection);

    bool NewAlgorithm() const { return FNewAlgorithm; }
    void SetNewAlgorithm(bool Value) { FNewAlgorithm = Value; }

private:
    void FollowTerminalNets();

    bool FNewAlgorithm = true;
    bool FOnlyOncePerSignal = true;
    bool FOnlyOncePerSignalShowSignal = true;
};

class TCableListHandler : public TConnListHandler {
public:
    TCableListHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    String ListName() const override;
    void ReLoad() override;

    void FindCables(TListMaster* AMasterData, const TSelectStatus* ASelection);
    void FindCableConnections();
    void UpdateCableList(int AStartPage);
    void LoadCableList(TListMaster* AMasterData, const TSelectStatus* ASelection);
};

class TPLCListHandler : public TConnListHandler {
public:
    TPLCListHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    String ListName() const override;
    void ReLoad() override;

    void FindPLCs(TListMaster* AMasterData, const TSelectStatus* ASelection);
    void FindPLCConnections();
    void UpdatePLCList(int AStartPage);
    void LoadPLCList(TListMaster* AMasterData, const TSelectStatus* ASelection);
};

// Net lists for list files: rows from the project's nets or from the net link list.
class TNetListHandler : public TConnListHandler {
public:
    TNetListHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    String ListName() const override { return String(); }
    void ReLoad() override;

    void FindNets(TListMaster* AMasterData);
    // Fills no pages.
    void UpdateNetList(int) {}
    void LoadNetList(TListMaster* AMasterData);

    bool UseWireNos() const { return FUseWireNos; }
    void SetUseWireNos(bool Value) { FUseWireNos = Value; }

private:
    void FindWireNumberNets(Integer ASortMode, bool AExcludeCables);

    bool FUseWireNos = false;
};

// Connection lists for list files: one row per pin of a component.
class TConnsListHandler : public TConnListHandler {
public:
    TConnsListHandler(TDocWindow& AWindow, TWantedField AIsWantedField);
    String ListName() const override { return String(); }
    void ReLoad() override;

    void FindConns(TListMaster* AMasterData, const TSelectStatus* ASelection);
    // Fills no pages.
    void UpdateConnsList(int) {}
    void LoadConnsList(TListMaster* AMasterData, const TSelectStatus* ASelection);
};

// Follows the net of one PLC row from its PLC point: the terminals and cables on the way, its
// wire number, signal and reference, the path through a component that is no PLC end and the
// component it reaches. The builder's nets are freed and its marks cleared on every way out.
void FindPLCDataConnections(TDrawing* ADrawing, TNets& ANets, TPLCData& ARow);
