#pragma once

// The data behind the object lister window: for one document window the rows of the chosen view,
// its columns, the filters and the sort order. It follows the project through the project's nine
// object events and hands cell texts, hints and edit permissions to the window, which addresses
// cells by column and row index and is told of changes through two callbacks.

#include "objectlists/ObjectListerColumns.h"
#include "objectlists/ObjectListerFilters.h"
#include "objectlists/ObjectListerRows.h"
#include "objectlists/ObjectListerTypes.h"

#include <QObject>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TDocWindow;
class TDrawing;
class TEventInfo;
class TGdrLine;
class TGdrSymbol;
class TGdrText;
class TOLObjLink;

// The header of a column type, as the columns and the window's header menu show it.
String GetColumnTypeHeader(TColumnType AType);
// Below 0 when columns of type A come before those of type B.
int CompareColumnTypes(TColumnType A, TColumnType B);
// The view's rows in the symbol views and the PLC views come from symbols.
bool IsSymbolBasedView(objlister::TObjectListerView AView);
// The symbol test of a symbol-based view.
bool SymbolInView(const TGdrSymbol& ASymbol, objlister::TObjectListerView AView);
// The line test of the frame and line views.
bool LineInView(const TGdrLine& ALine, objlister::TObjectListerView AView);

class TObjectListerProvider : public TObject {
public:
    using TColumns = std::vector<std::unique_ptr<TObjectListerColumn>>;
    using TNotify = std::function<void(TObjectListerProvider* ASender)>;

    explicit TObjectListerProvider(TDocWindow* ADocument);
    ~TObjectListerProvider() override;
    TObjectListerProvider(const TObjectListerProvider&) = delete;
    TObjectListerProvider& operator=(const TObjectListerProvider&) = delete;

    objlister::TObjectListerView View() const { return FView; }
    TDrawing* Drawing() const { return FDrawing; }
    TDocWindow* Document() const { return FDocument; }
    const TColumns& Columns() const { return FColumns; }
    TFilter& Filter() { return FFilter; }
    const TStaticFilter& StaticFilter() const { return FStaticFilter; }
    int PLCInCount() const { return FPLCInCount; }
    int PLCOutCount() const { return FPLCOutCount; }
    int RowCount() const { return FRows.Count(); }
    int ColumnCount() const { return int(FColumns.size()); }
    bool IsSorted() const { return FRows.IsSorted(); }
    bool SessionStarted() const { return FSessionStarted; }
    // Nil when out of range.
    TObjectListerRow* Row(int ARow) const;

    // Changes of the project reach OnDataChanged once per turn of the event loop, however many
    // events came; refills and sorts fire it at once.
    TNotify OnDataChanged;
    TNotify OnColumnsChanged;

    // Nothing when view and static filter are those already shown.
    void SetView(objlister::TObjectListerView AValue, const TStaticFilter* AStaticFilter);
    // Refills the rows of the view (unsorted) and fires OnDataChanged.
    virtual void Update();

    // "Column not found" out of range.
    TObjectListerColumn* GetColumn(int AIndex) const;
    bool HasColumn(int ACol) const;
    // The first column of the type; -1 when none.
    int GetColumnIndexByType(TColumnType AType) const;

    // Out of range: empty, dtString, false, nothing.
    String GetData(int ACol, int ARow, TColumnValueKind AKind) const;
    String GetHint(int ACol, int ARow) const;
    TColumnDataType GetDataType(int ACol, int ARow) const;
    bool GetIsFixed(int ACol, int ARow) const;
    bool CanEdit(int ACol, int ARow) const;
    bool AutoCompletion(int ACol) const;
    bool ValidateCellValue(int ACol, int ARow, const String& AValue) const;
    // Writes through the column and marks the project changed. EListError when the row's object
    // is no longer in the project.
    void SetData(int ACol, int ARow, const String& AValue);
    // Hands the object to the column (none of the columns takes one yet); the project is not
    // marked changed here.
    void SetDataObject(int ACol, int ARow, TObject* AObject);
    // The column's link over the rows, in the given order; nil for no column or no link.
    std::unique_ptr<TOLObjLink> CreateObjLink(int ACol, const std::vector<int>& ARows) const;
    TObject* GetKvnObject(int ARow) const;
    // Shows the row's object when it is still in the project; repaints the window in any case.
    void GotoObject(int ARow);
    // The split search of the full-name column: "-X1:3" looks for -X1 with the pin (the
    // connections in the symbol and cable views) 3, "W1/7" in the wire-number view for W1 with
    // the function text 7 (ASubText2 "/7" the second try). False without a split; ASubCol is
    // the sub column's index (-1 when the view has none) whenever AFindCol is a full-name column
    // of a view that splits.
    bool GetFindSubText(String& AFindText, String& ASubText1, int& ASubCol, int AFindCol,
                        String& ASubText2) const;

    // One session is one undo step of the window's command manager.
    void BeginSession(int ALsId1, int ALsId2, const String& ATitle);
    void EndSession();

    // By the column (an invalid one unsorts), equal rows by the secondary column of the full
    // name; keeps the order for rows added later.
    void Sort(int AColumn, bool ADescending);
    // Delivers a pending change notification now.
    void FlushDataChanged();
    bool DataChangePending() const { return FChangePending; }

private:
    void InitColumns();
    void AddSymbol(TGdrSymbol* ASymbol);
    void AddLine(TGdrLine* ALine, TDocPage* APage);
    void AddText(TGdrText* AText, TDocPage* APage);
    void AddPage(TDocPage* APage);
    void AddPageObjects(TDocPage* APage);
    bool PageInProject(const TObject* APage) const;
    int GetSecondarySortColumn(const TObjectListerColumn& APrimary) const;
    void ChangedLater();
    // A row whose object left the project without an event: it goes, and the call fails.
    bool CheckRow(int ARow);

    void SymbolAdded(TObject* ASender, TEventInfo* AInfo);
    void SymbolChanged(TObject* ASender, TEventInfo* AInfo);
    void LineAdded(TObject* ASender, TEventInfo* AInfo);
    void TextAdded(TObject* ASender, TEventInfo* AInfo);
    void PageAdded(TObject* ASender, TEventInfo* AInfo);

    TDocWindow* FDocument;
    TDrawing* FDrawing;
    objlister::TObjectListerView FView = objlister::lc_None;
    TColumns FColumns;
    TObjectListerRowList FRows;
    // Drops the rows of removed symbols, pins, texts, lines and pages.
    std::unique_ptr<TObjectListerRowWatch> FWatch;
    TFilter FFilter;
    TStaticFilter FStaticFilter;
    bool FSessionStarted = false;
    int FPLCInCount = 0;
    int FPLCOutCount = 0;
    // The upper-cased value texts of the sort columns, made once per row and sort; dropped when
    // rows go or values may have changed.
    std::unordered_map<const TObjectListerRow*, String> FPrimaryKeys, FSecondaryKeys;
    bool FChangePending = false;
    // Receives the queued notification; pending calls die with it.
    QObject FNotifier;
};
