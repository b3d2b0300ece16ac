#pragma once

// The one result window of the program: the lines of a design check, a net-list check or
// creation, or a list another command made, each with the object it concerns. It stays on top,
// is not modal and belongs to a document window. Lines hold their objects weakly: the window
// listens to its drawing's removal events, and a line whose object went turns grey.

#include "connectivity/DesignCheck.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <unordered_map>
#include <vector>

class QAction;
class QListView;
class QStatusBar;
class QToolBar;
class TConnection;
class TDocWindow;
class TEventInfo;
class TGdrSymbol;
class TJoinPoint;
class TNet;

enum TDcCheckType {
    dc_DesignCheck,
    dc_NetListCheck,
    dc_NetListCreate,
    dc_ErrorList,
    dc_RelayWithSameNames
};

// The lines of the window; a line's object is nil when it had none or when it went.
class TDesignCheckLines : public QAbstractListModel {
public:
    struct TLine {
        String Text;
        TObject* Object = nullptr;
    };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;

    void SetLines(const TStringList* AList);
    void Insert(int ARow, const String& AText);
    void Clear();
    const TLine& Line(int ARow) const { return FLines[std::size_t(ARow)]; }
    int Count() const { return int(FLines.size()); }
    // Every line naming the object loses it and gets "***" in front.
    void Drop(const TObject* AObject);
    // Drops every object not in ALive.
    void DropAllBut(const std::unordered_map<const TObject*, bool>& ALive);

private:
    void Index();
    std::vector<TLine> FLines;
    std::unordered_map<const TObject*, std::vector<int>> FRows;
};

class TDesignCheckWindow : public QWidget {
    Q_OBJECT
public:
    TDesignCheckWindow(TDocWindow* AOwner, TDrawing* ADrawing, TDcCheckType ACheckType);
    ~TDesignCheckWindow() override;

    TDocWindow* Owner() const { return FOwner; }
    TDcCheckType CheckType() const { return FCheckType; }
    TDrawing* Drawing() const { return FDrawing; }
    const TDesignCheckOptions& Options() const { return FOptions; }
    void SetOptions(const TDesignCheckOptions& AValue) { FOptions = AValue; }
    void SetOnRefresh(std::function<void()> AValue) { FOnRefresh = std::move(AValue); }

    void SetErrorList(const TStringList* AList, int ACount);
    void SetStatusText(const String& AText);
    String StatusText() const;
    TDesignCheckLines& Lines() { return *FLines; }
    const TDesignCheckLines& Lines() const { return *FLines; }
    int SelectedLine() const;
    void SelectLine(int ARow);

    // The toolbar's actions and the list's go-to.
    void RefreshBtnClick();
    void SaveBtnClick();
    // Writes the lines as UTF-16 little-endian with a byte-order mark; false when it cannot.
    bool SaveToFile(const String& AFileName) const;
    void PrintBtnClick();
    void OptionsBtnClick();
    // Goes to the object of the selected line; AFocusOwner gives the owner the focus afterwards.
    void GotoSelected(bool AFocusOwner);

    QListView* ErrorList = nullptr;
    QStatusBar* StatusBar = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction* SaveBtn = nullptr;
    QAction* PrintBtn = nullptr;
    QAction* RefreshBtn = nullptr;
    QAction* OptionsBtn = nullptr;

protected:
    void changeEvent(QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Runs the window's check into AList; ACount its count. Nothing for the ready lists.
    bool RunCheck(TStringList& AList, int& ACount, bool& AAborted);
    void Subscribe(bool AOn);
    // Shown only while its owner is the active document window.
    void OwnerActivated(TObject* ASender);
    void OwnerDeactivated(TObject* ASender);
    void SymbolRemoved(TObject* ASender, TEventInfo* AInfo);
    void LineRemoved(TObject* ASender, TEventInfo* AInfo);
    void TextRemoved(TObject* ASender, TEventInfo* AInfo);
    void PageRemoved(TObject* ASender, TEventInfo* AInfo);
    void UpdateBlend(bool AActive);

    TDocWindow* FOwner;
    TDrawing* FDrawing;
    TDcCheckType FCheckType;
    TDesignCheckOptions FOptions;
    std::function<void()> FOnRefresh;
    TDesignCheckLines* FLines;
};

// The window, while one exists.
TDesignCheckWindow* DesignCheckWindow();

// Opens the window, or refreshes it when it is open for the same owner and type (a ready list
// replaces its lines); another owner or type replaces it. AList is the caller's (ready lists).
void ShowDesignCheckWindow(TDocWindow* AOwner, TDrawing* ADrawing, TDesignCheckOptions AOptions,
                           TStringList* AList, int ACount, TDcCheckType ACheckType, bool ADoCheck,
                           Word ATitleNo, std::function<void()> AOnRefresh);
bool IsDesignCheckWindowShownFor(const TDocWindow* AOwner, TDcCheckType ACheckType);
// Where a window without a stored place opens: at the right edge of the owner's drawing,
// halfway down, below the main window's menus and bars.
void PlaceBesideDrawing(QWidget& AWindow, const QWidget& AOwner);
void SetDesignCheckWindowAlphaBlend(bool AOn, int AValue);
// Normal while a modal dialog runs, stay-on-top otherwise.
void SetDesignCheckWindowFormStyle(bool AStayOnTop);
// Checks the net at a point (a pin of ASymbol or another join point) and shows its errors
// (always while the window is open). AResult: 0 checked without errors, 1 errors, 2 nothing
// checked. The net found, the caller's.
std::unique_ptr<TNet> CheckNetAtPoint(TDocWindow* AWindow, TDrawing* ADrawing, TDocPage* APage,
                                      TGdrSymbol* ASymbol, TJoinPoint* APoint, int& AResult);

// What the window needs of the main window, filled by it at start-up.
struct TDesignCheckHost {
    // The progress display (0 to 100000, its abort flag, the text).
    TOnProgress Progress;
    // The folder of list files.
    std::function<String()> ListDirectory;
    // The active drawing needs repainting.
    std::function<void()> DrawingNeedsRepaint;
};
void SetDesignCheckHost(TDesignCheckHost AHost);
const TDesignCheckHost& DesignCheckHost();
// The host's progress display for a check, with text 4046 until the last report (the checker
// itself reports no text, which the display takes for the end).
TOnProgress DesignCheckProgress();

// Prints the lines (portrait, left margin 20, top margin 10); unset, the Print button is hidden.
using TResultListPrinter = std::function<void(QWidget* AParent, const TStringList& ALines)>;
void SetResultListPrinter(TResultListPrinter APrinter);
