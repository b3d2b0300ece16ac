#pragma once

// The connection sorter: collects the rows of one terminal, cable, PLC, net or connection list
// from a project, puts them in list order and reduces them. A list handler makes one, stores it
// in the project's ConnSort, lets it collect page by page, sorts and reduces it, reads the rows
// by index and frees it.

#include "connectivity/ConnRows.h"
#include "connectivity/PellamTerminalList.h"
#include "model/ObjectLists.h"
#include "symbols/Symbol.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class TConnection;
class TDataFields;
class TDocPage;
class TDrawing;
class TDocPages;
class TGdrSymbol;
class TNets;
class TPellamLinkList;
class TStringList;

using TConnSortField = TMainTextType;

class TConnectionSort : public TObjectList {
public:
    TConnectionSort();
    ~TConnectionSort() override;
    TConnectionSort(const TConnectionSort&) = delete;
    TConnectionSort& operator=(const TConnectionSort&) = delete;

    // ---- settings
    TConnSortField DataType = tt_PinName;
    const TSymbolTypeSet& SymbolTypes() const { return FSymbolTypes; }
    // The empty set collects connection-list rows.
    void SetSymbolTypes(const TSymbolTypeSet& Value) { FSymbolTypes = Value; }
    bool MultiNets() const { return FMultiNets; }
    void SetMultiNets(bool Value) { FMultiNets = Value; }
    TIntExtStatus GetStatus() const { return FGetStatus; }
    void SetGetStatus(TIntExtStatus Value) { FGetStatus = Value; }
    // The layers of the dynamic-cable collection; callers fill it ("0": every layer).
    TStringList& GroupLayers() { return *FGroupLayers; }
    TPellamLinkList* PellamLinkList() const { return FPellamLinkList.get(); }

    TConnData* Row(int AIndex) const { return static_cast<TConnData*>(GetItem(AIndex)); }
    // Frees every row; the data-field lists stay.
    void DisposeConns();

    // ---- collection (appends, never sorts)
    // AList: an object list of placed symbols or one placed symbol; nil GroupLayers stands for
    // every layer here.
    void GetComponents(TDocPage* APage, TObject* AList, const TStringList* GroupLayers);
    // Nil GroupLayers takes no symbol.
    void InsertComponent(TDocPage* APage, TGdrSymbol* ASymbol, const TStringList* GroupLayers);
    // One row per segment between kept points of each net; the nets are consumed.
    void GetNets(TNets* ANets);
    // The rows of the terminal link list, which it hands over; the list is emptied first
    // without freeing (callers dispose before).
    void GetTermComponentsPellam(TDrawing* ADrawing, TObject* ASymbols, TIntExtStatus AIntExtStatus,
                                 const TOnIncludeComponent& AOnIncludeComponent,
                                 const TStringList* GroupLayers, Integer APageFromIndex,
                                 Integer APageToIndex, bool AOnlyOncePerSignal,
                                 bool AOnlyOncePerSignalShowSignal);
    void CreatePellamLinkList(TDrawing* ADrawing);
    // Completes the ends of the dynamic-cable rows; on an empty list it first collects the
    // dynamic cables of the project on GroupLayers, each core matched with the dynamic cable of
    // the same name at the other end.
    void GetDynCables(TDrawing* ADrawing);

    // ---- rows by index; an insert gives nil (and logs) when the row cannot be made
    TTermData* InsertTermData(TTermDataType ADataType, TDocPage* APage, const String& APinName,
                              bool OverRidePinName, TConnection* AConnection, TGdrSymbol* ASymbol);
    // Nothing at or beyond the count.
    void UpdateTermData(TTermDataType ADataType, int AIndex, const String& APinName,
                        bool OverRidePinName, TConnection* AConnection, TGdrSymbol* ASymbol,
                        TDocPage* APage, bool ForceUpdate = false);
    // EListError outside the list, EInvalidCast for a row of another kind.
    TObject* GetTermData(TTermDataType ADataType, int AIndex, bool InOrOut) const;
    TCableData* InsertCableData(TCableDataType ADataType, TDocPage* APage, const String& APinName,
                                bool OverRidePinName, TConnection* AConnection,
                                TGdrSymbol* ASymbol);
    void UpdateCableData(TCableDataType ADataType, int AIndex, TDocPage* APage,
                         const String& APinName, bool OverRidePinName, TConnection* AConnection,
                         TGdrSymbol* ASymbol);
    TObject* GetCableData(TCableDataType ADataType, int AIndex) const;
    TCableData* FindCableData(const TConnection* AWire) const;
    void InsertPLCData(TPLCDataType ADataType, TDocPage* APage, TConnection* AConnection,
                       TGdrSymbol* ASymbol);
    TObject* GetPLCData(TPLCDataType ADataType, int AIndex) const;
    void InsertConnsData(TConnsDataType ADataType, TDocPage* APage, const String& APinName,
                         bool OverRidePinName, TConnection* AConnection, TGdrSymbol* ASymbol);
    TPageNetPoint* GetConnsData(TConnsDataType ADataType, int AIndex) const;
    TPageNetPoint* GetNetData(TNetDataType ADataType, int AIndex) const;
    String GetNetDataStr(TNetDataType ADataType, int AIndex) const;

    // The data fields collected for the symbol of row AIndex; nil when none.
    TDataFields* GetDataFields(int AIndex) const;
    // Appends the symbol's data fields 300 to 309 that are not blank to its name's entry.
    void AddDataFields(TGdrSymbol* ASymbol);
    // The first row in list order whose terminal connection (outer, then inner) has an active
    // reference and the point name APointName.
    TTermData* FindReferencedTerminal(const String& APointName) const;

    // ---- order and reduction
    void SortTerminals(TConnSortField ATextType);
    // 0 to-component, 2 cable, 5 from-component order; any other is the cable order.
    void SortCables(Integer AOrder);
    // Groups the cable rows by cable symbol, groups in the order of their first rows.
    void SymbolSortCables();
    void GetWireCounts();
    void SortPLCs(TConnSortField ATextType);
    void SortConns(TConnSortField ATextType);
    // 0 wire numbers, 1 component names, 2 component positions, 3 page.
    void SortNets(Integer ASortMode, const TDocPages* Pages);
    void GetFirstNames();
    void GetFirstWires();
    void PellamTermListResolveJumperLinkPos();
    void GetPLCNames(TStringList* ANameList) const;
    void KeepOnly(const TStringList* ANameList);
    void SetAllNotListed();
    void RemoveNotListed();
    // The run of equal names from AIndex, which it passes; 0 outside the list.
    int CountName(int& AIndex) const;
    void SetSeparationCount(int AIndex, Integer ACount);
    Integer GetSeparationCount(int AIndex) const;

    static int CompareTerminalNames(const TGdrSymbol* S1, const TGdrSymbol* S2);
    static int CompareTerminalPins(const String& Name1, const String& Name2);
    // The comparisons of the orders (1 after, -1 before, 0 equal).
    static int TerminalSort(TMainObject* O1, TMainObject* O2);
    static int CableSort(TMainObject* O1, TMainObject* O2);
    static int CableSortTo(TMainObject* O1, TMainObject* O2);
    static int CableSortFrom(TMainObject* O1, TMainObject* O2);
    int PLCSort(TMainObject* O1, TMainObject* O2) const;
    int ConnsSort(TMainObject* O1, TMainObject* O2) const;

protected:
    // Rows leaving the list, or added by others, drop the lookups.
    void ObjectNotify(TObject* Item, TListNotification Action) override;

private:
    struct TPinIndex;
    // Appends a row made here; the lookups stay.
    int AddRow(TConnData* ARow);
    void CollectTerminal(TDocPage* APage, TGdrSymbol* ASymbol);
    void CollectPLC(TDocPage* APage, TGdrSymbol* ASymbol, TPLCDataType ASide);
    void CollectCable(TDocPage* APage, TGdrSymbol* ASymbol, bool AllButLast);
    void CollectConns(TDocPage* APage, TGdrSymbol* ASymbol);
    // Installs ACompare for one sort and puts back the event before.
    void SortWith(const TSortProcedure& ACompare);
    void LogFailedRow(const char* AKind, const TGdrSymbol* ASymbol, const TConnection* AConnection,
                      const std::exception& AError) const;
    // The lookups by point name and PLC address, made on first use and kept while only this
    // sorter's inserts and updates change the rows.
    TPinIndex& Index() const;
    void NoteTerminalPoint(int ARow, const TPageNetPoint* APoint);
    void NotePLCRow(int ARow);
    void DropIndex();
    void GetNetFirstOccurrence();

    TSymbolTypeSet FSymbolTypes{st_Terminal};
    bool FMultiNets = false;
    TIntExtStatus FGetStatus = ie_Both;
    std::unique_ptr<TStringList> FGroupLayers;
    std::unique_ptr<TPellamLinkList> FPellamLinkList;
    // Per symbol full name (case aside), the fields collected; the lists borrow them.
    struct TCaseLess {
        bool operator()(const String& A, const String& B) const
        {
            return A.compare(B, Qt::CaseInsensitive) < 0;
        }
    };
    std::map<String, TBorrowedList<TDataFields>, TCaseLess> FDataFields;
    mutable std::unique_ptr<TPinIndex> FIndex;
    bool FOwnAdd = false;
};

// Whether a row passes a list's criteria, each criterion read from the row's column text of its
// data number (symbol data fields 300 by their name); numbers that name no column pass.
class TCriterias;
bool RowPassesCriterias(const TCriterias& ACriterias, TConnData& ARow);
// Marks the rows that fail the criteria and removes them.
void RemoveRowsFailingCriterias(TConnectionSort& ASort, const TCriterias& ACriterias);
