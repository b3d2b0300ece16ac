#pragma once

// The list of the symbols or lines a multi-page selection found, one row per object with its
// page: go to an object, sort, drop objects from the selection. One window, made on first use
// as a tool window of the main window, serving one document window at a time.

#include "platform/rtl/Types.h"

#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TDocPage;
class TDocWindow;
class TLines;
class TObject;
class TSymbols;

class TSelectWindow : public QWidget {
    Q_OBJECT
public:
    explicit TSelectWindow(QWidget* AParent = nullptr);

    QTreeWidget* ListView = nullptr;
    TDocWindow* DocWin = nullptr;
    // The document window's selection lists; the window only refers to them.
    TSymbols* FSymbols = nullptr;
    TLines* FLines = nullptr;
    int ColumnToSort = -1;
    bool SortInc = true;

    void ShowSymbols(const String& ACaption, TSymbols* ASymbols, TDocPage* ASelectPage,
                     TDocWindow* ADocWin);
    void ShowLines(const String& ACaption, TLines* ALines, TDocPage* ASelectPage,
                   TDocWindow* ADocWin);
    void UpdateSymbols(TSymbols* ASymbols, TDocWindow* ADocWin, TDocPage* ASelectPage);
    void UpdateLines(TLines* ALines, TDocWindow* ADocWin, TDocPage* ASelectPage);
    // Selects, shows and focuses the first row of AItem; false (nothing changed) without one.
    bool SetItemIndex(TObject* AItem);
    // With exactly one row selected: its object shown in DocWin.
    void GotoItemIndex();
    bool IsDocWindow(const TDocWindow* AWin) const { return AWin && AWin == DocWin; }
    // Forgets the lists and the window (the lists stay the selection's) and hides.
    void DoHide();
    void LoadResourceStrings();
    void SetCaptions(bool ASymbolCaptions);
    // A header click: this column, or the other direction on the sort column.
    void SortByColumn(int AColumn);
    // The Delete key: the selected rows leave the list and the selection.
    void RemoveSelectedRows();

    TObject* RowObject(int ARow) const;
    TDocPage* RowPage(int ARow) const;

    // How long a move or resize must rest before it counts as finished.
    static constexpr int MoveSettleMs = 150;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void StartList(TDocWindow* ADocWin, bool ASymbols);
    void AddRow(TObject* AObject, TDocPage* APage, const QStringList& ATexts);
    void FinishRows();
    void RowClicked(QTreeWidgetItem* AItem);
    void WriteBackOrder();
    void GeometryChanged();
    void GeometrySettled();
    bool FSymbolMode = true;
    // The window system reports no end of a move: the document window is repainted once the
    // moves and resizes have rested and no mouse button is held.
    QTimer* FSettleTimer = nullptr;
    static constexpr int ColumnCount = 6;
    // The rows of a filling, added at its end, with the widths their columns need.
    QList<QTreeWidgetItem*> FNewRows;
    std::array<int, ColumnCount> FNeed{};
    QHash<QString, int> FTextWidths;
    QFontMetrics FMetrics{QFont()};
    // The keys held at the last press in the list.
    Qt::KeyboardModifiers FPressModifiers;
};

// The window once made, nil before.
TSelectWindow* SelectWindow();
// The window, made on first use as a tool window of AParent.
TSelectWindow& GetSelectWindow(QWidget* AParent);

// The document window's select-window calls and the name input of its commands; the window
// is made on first use as a child of AParent().
void RegisterSelectWindow(std::function<QWidget*()> AParent);
