#pragma once

// The program's general window for showing a list: a read-only memo of lines, a list box of
// lines that may carry objects, or a list view with sortable columns. Close, Print and Save,
// and for a choice OK, an extra button and a drop-down list. Callers create it hidden, fill it,
// show it (almost always modally), read the result and delete it.

#include "platform/rtl/Types.h"

#include <QDialog>
#include <QIcon>
#include <QList>

#include <memory>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMrlPanel;
class TObject;
class TStringList;
class TStrings;

enum TXListMode {
    ls_Memo,
    ls_ListBox,
    ls_ListView
};

class TXListWindow : public QDialog {
    Q_OBJECT
public:
    // Modal results as the callers read them.
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int mrRetry = 4;
    static constexpr int mrYes = 6;

    explicit TXListWindow(QWidget* AParent = nullptr);
    ~TXListWindow() override;

    void SetCaption(const String& AText) { setWindowTitle(AText); }
    TXListMode ListMode() const { return FListMode; }
    void SetListMode(TXListMode AMode);
    // A copy of the memo's lines or of the list box's items with their objects; null in
    // list-view mode.
    std::unique_ptr<TStringList> Lines() const;
    // Replace or extend the memo's lines or the list box's items; nothing in list-view mode.
    void SetLines(const TStrings* ALines);
    void AddLines(const TStrings* ALines);
    // One list-view column: the first gives the items (the integer carried as object is the
    // image, 0 none), later ones their sub-items; the list may be shorter than the items. The
    // new column's index.
    int AddCol(const TStrings& AList, const String& ACaption);
    int ColumnToSort() const { return fColumnToSort; }
    void SetColumnToSort(int AValue) { fColumnToSort = AValue; }
    bool DualColumn() const { return fDualColumn; }
    void SetDualColumn(bool AValue) { fDualColumn = AValue; }
    bool SortAscending() const { return SortInc; }
    // A choice: OK on top as the default button, Close below it as Cancel, no Print or Save.
    void SetOkCancel();
    // List-view mode: wide enough for every column and a vertical scroll bar.
    void AutoSize();
    TObject* SelectedObject() const { return fSelectedObject; }
    // The image a first-column entry shows (-1 none) and its place before any sort.
    static int ImageIndexOf(const QTreeWidgetItem* AItem);
    static int OriginalRowOf(const QTreeWidgetItem* AItem);
    // The list view's sort after a click on a column header.
    void ColumnClick(int AColumn);
    void PrintBtnClick();
    void SaveBtnClick();
    // The lines as UTF-16 LE with byte-order mark; a failure is shown naming the file.
    bool SaveLinesToFile(const String& AFileName) const;

    QWidget* LPanel;
    QPlainTextEdit* Memo;
    QListWidget* ListBox;
    QTreeWidget* ListView;
    TMrlPanel* RPanel;
    QPushButton* CloseBtn;
    QPushButton* PrintBtn;
    QPushButton* SaveBtn;
    QPushButton* OKBtn;
    QPushButton* AuxBtn;
    QComboBox* NameBox;
    QList<QIcon> SmallImageList;
    // The save dialog's filter, default extension and file name.
    String SaveFilter;
    String SaveDefaultExt;
    String SaveFileName;

    // Escape and the close box answer Cancel, as the Close button does.
    void reject() override { done(mrCancel); }

private:
    void ListBoxDblClick();
    void ListViewDblClick();
    int Compare(QTreeWidgetItem* AItem1, QTreeWidgetItem* AItem2) const;

    TXListMode FListMode = ls_Memo;
    bool SortInc = true;
    bool fDualColumn = false;
    int fColumnToSort = -1;
    TObject* fSelectedObject = nullptr;
    QList<int> FNeededWidths;
};

// A new hidden window in memo mode with its client size; sizeable windows cannot become smaller
// than they start. The caller owns it.
TXListWindow* CreateMemoListWindow(const String& ACaption, int AClientWidth, int AClientHeight,
                                   bool ASizeable);

// The list windows of the project services and the kit's text window.
void RegisterListWindows();
