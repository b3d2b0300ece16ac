#pragma once

// The record editor: the records of a dataset one at a time in a record panel, with a
// navigator, refresh, find, find next and replace, cut, copy and paste of field text or of a
// whole record, each field's list of values present, and printing of the record. Records that a
// read-only rule matches cannot be edited or deleted. The dataset's handlers belong to the
// dialog while it runs and are given back when it closes.

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBSearch.h"
#include "platform/print/StringGridPrinter.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QListWidget;
class QPrinter;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class TDBNavigator;
class TDBRecordEdit;
class TDBTreeViewMenu;
class TStrings;

// The clipboard format that marks a copied record (the values stay in the dialog).
extern const char* const DBRecordMimeType;

// Confirms printing and sets the printer up; the system's print dialog unless replaced (tests).
using TDBPrintChooser = std::function<bool(QPrinter& APrinter)>;
void SetDBPrintChooser(TDBPrintChooser AChooser);

// The distinct values of a table's field, sorted, empty texts left out (the record view's value
// list); a failing query is reported.
void FillFieldValueList(TmrlDBConnection* AConnection, const String& ATable, const String& AField,
                        QListWidget* AList);
// The current record as a two-column grid: the name and the value of every visible field, each
// column as wide as its widest text + 10.
TStringGrid BuildRecordPrintGrid(const TmrlDataset* ADataset, const QFont& AFont);
// Prints the current record after the print chooser confirmed: page number at the bottom middle,
// the value column widened to the page. The pages printed, 0 when not confirmed.
int PrintRecord(const TmrlDataset* ADataset, const QFont& AFont, const String& ATitle,
                const String& APageNumText, QWidget* AParent);

class TDBEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDBEditDialog(QWidget* AParent = nullptr);
    ~TDBEditDialog() override;

    void LoadResourceString();
    // Binds the dataset and sets the dialog up for editing or viewing (everything before the
    // modal loop); Execute runs it modally after that.
    void Prepare(TmrlDataset* ADataset, const String& ADatabaseName, const String& ATableName,
                 bool AUseLiveSQL, bool AViewOnly, TDBTreeViewMenu* ATreeMenu);
    int Execute(TmrlDataset* ADataset, const String& ADatabaseName, const String& ATableName,
                bool AUseLiveSQL, bool AViewOnly, TDBTreeViewMenu* ATreeMenu);
    bool Flat() const { return fflat; }
    void SetFlat(bool AValue);

    bool IsRecordReadOnly(TmrlDataset* ADataset);
    // Posts or cancels a pending edit after asking; false keeps it (the user chose to stay).
    bool PostOrCancelChanges();
    void CutBtnClick();
    void CopyBtnClick();
    void PasteBtnClick();
    void FindBtnClick();
    void FindNextBtnClick();
    void ReplaceBtnClick();
    void RefreshBtnClick();
    void CloseBtnClick();
    void CopyRecordToClipboard();
    void PasteRecord();
    void EditPaste1Execute();
    void actPrintRecordExecute();
    // The hidden two-column grid of the record: names and values, widths measured.
    TStringGrid BuildPrintGrid() const;
    void FillValueList(QListWidget* AList);
    void SelectMenuLink();

    // Escape, F3, Ctrl+F, Ctrl+R, Ctrl+V seen before the controls; true when handled.
    bool FormKeyDown(int AKey, Qt::KeyboardModifiers AModifiers);

    QToolBar* ToolBar1;
    QAction* CutBtn;
    QAction* CopyBtn;
    QAction* PasteBtn;
    QAction* FindBtn;
    QAction* FindNextbtn;
    QAction* ReplaceBtn;
    QAction* PrintToolBtn;
    TDBRecordEdit* DBRecordEdit1;
    QStatusBar* StatusBar1;
    TDBNavigator* DBNavigator1;
    QToolButton* RefreshBtn;
    QPushButton* CloseBtn;
    QAction* actPrintRecord;
    QAction* EditPaste1;

    TDBSearchReplaceRec DBSearchRec;
    bool AskBeforeReplace = false;
    // field=value rules.
    TStringList ReadOnlyFields;
    std::optional<QVariantList> CopyRecord;
    bool isInDBEdit = false;
    bool isShowingValueList = false;
    TDBTreeViewMenu* TreeMenu = nullptr;
    bool RebuildTreeMenu = false;
    bool AutoRefreshAfterInsert = false;
    String TableName;
    // Pages of the last print.
    int LastPrintedPages = 0;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void done(int AResult) override;

private:
    void InstallHandlers();
    void RestoreHandlers();
    void DataSourceStateChange();
    void SearchFound();
    void SearchNotFound(bool& AContinue);
    void ConfirmReplace(const String& AOldText, const String& ANewText, bool& ACanReplace);
    void PlaceStatusControls();
    void SetCloseControlsEnabled(bool AValue);
    void RecordShown();

    bool fflat = false;
    bool fViewOnly = false;
    TmrlDataset* FDataset = nullptr;
    struct THandlers {
        TDataSetNotifyEvent BeforeEdit, AfterScroll, BeforeDelete, BeforePost, AfterPost, AfterEdit,
            AfterInsert, AfterCancel, AfterDelete, AfterRefresh;
    };
    std::optional<THandlers> FSaved;
};

// Runs the record editor on the dataset; without one an error box and nothing else. The search
// state's field and text travel in and back; ARebuildMenu tells whether a menu link changed.
void RunDBEditDialog(TmrlDataset* ADataset, const String& ADatabaseName, const String& ATableName,
                     bool& ARebuildMenu, TDBTreeViewMenu* ATreeMenu, bool AViewOnly,
                     const TStrings* AReadOnlyFields, bool AFlat, TDBSearchReplaceRec* ASearchRec,
                     bool ALiveQuery);
