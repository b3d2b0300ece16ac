#pragma once
// The translation grid: the frame in which every text of a translation is shown by language, with
// its tool bars, actions, pop-up menu and bottom panel. A host (the translation frame, the
// dictionary window, the exchange-file editor, the lost-translations window) shows the tool bars
// and actions it needs, answers the grid's events and calls its operations. The table is a
// TTranslationGridModel; the header row of the model is the view's header.

#include "plugins/translation/gui/TranslationGridModel.h"

#include <QTableView>

#include <QWidget>

#include <QColor>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class TGui;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QPrinter;
class QMimeData;

namespace translation {

using TOnGetDefaultColumns = std::function<TColumnOptions()>;

enum class TTaskState {
    tsNoTask,
    tsIsTranslatingUsingDictionary
};
using TOnCellModified = std::function<void(int ACol, int ARow, const String& ANewValue)>;
using TOnCanModifyValue = std::function<bool(TText* AText, const String& ANewValue)>;
using TOnCanEditText = std::function<bool(int ACol, int ARow)>;

class TTranslationGridTable;
class TGridView;

// The tool bars' look from the main settings file: [DisplaySetup] and [ColorSetup].
struct TGridToolBarLook {
    bool UseLargeIcons = true;
    bool GradientBars = true;
    bool FlatButtons = true;
    QColor HotTrackColor;
    QColor GradientBarColor;
    // A flag is on when its value is "Yes" without regard to case (the default); the colours are
    // the settings' red-green-blue numbers with red lowest.
    static TGridToolBarLook Read(const String& AIniFile);
};

// The cell whose edited text is not stored yet.
struct TModifiedCell {
    int Col = -1;
    int Row = -1;
    bool IsModified = false;
    String Value;
    void SetModified(int ACol, int ARow, const String& AValue)
    {
        Col = ACol;
        Row = ARow;
        Value = AValue;
        IsModified = true;
    }
    void SetIsSaved() { *this = TModifiedCell(); }
};

// The grid's table view; it closes its editor on request, what was typed handed to the model.
class TGridView : public QTableView {
public:
    using QTableView::QTableView;
    void CloseEditor();
};

class TCustomTranslationGrid : public QWidget {
public:
    explicit TCustomTranslationGrid(QWidget* AParent = nullptr, int AFixedCols = 1);
    ~TCustomTranslationGrid() override;

    // Each may be assigned once: a second assignment raises "Eventhandler already assigned".
    void SetOnGetDefaultColumns(TOnGetDefaultColumns AValue);
    void SetOnCanModifyValue(TOnCanModifyValue AValue);
    void SetOnCanEditText(TOnCanEditText AValue);
    TOnCellModified OnCellModified;
    std::function<void(TCustomTranslationGrid&)> DoInitView;

    // Builds the view on ATexts (again for other texts or languages).
    void Init(TLangID ASourceLang, const TLangIDList& ALanguages, TTexts* ATexts);
    // Lays the columns out again with the current set (forced after Init), then the host's hook.
    virtual void InitView();
    void SetColumns(TColumnOptions AColumns);
    TColumnOptions Columns() const { return FModel->Columns(); }

    TTranslationGridModel& Model() const { return *FModel; }
    TTranslationView* ActiveView() const { return FModel->ActiveView(); }
    const TTranslationGridTexts& Texts() const { return FModel->Texts(); }
    // The text of the current row, or none.
    TText* SelectedText() const;
    bool ColumnToLanguage(int ACol, TLangID& ALang) const
    {
        return FModel->ColumnToLanguage(ACol, ALang);
    }
    int LanguageToColumn(TLangID ALang) const { return FModel->LanguageToColumn(ALang); }
    // Model rows: 0 the header, the data rows from 1.
    TText* GetTextFromRow(int ARow) const { return FModel->GetTextFromRow(ARow); }
    bool TranslationsFoundFor(TLangID ALang) const;
    // The current row becomes the first text of that source value; false when none.
    bool GotoTextValue(const String& ATextValue);

    // Column widths in pixels, by model column.
    int ColumnWidth(int ACol) const;
    void SetAutoColumnWidth(int ACol, bool AComplete);
    void AutosizeGridColumnsStart();
    // Spreads a change of the grid's width over the flexible columns.
    void FormResizeHandler();
    virtual void AfterResize() {}
    // Sorts by the column's kind of text after a header click.
    void SortByColumn(int ACol);
    // A header click: once the pending cell is stored, edit mode goes off, the current column
    // becomes the clicked one and the grid sorts by it; fixed columns sort nothing.
    void HeaderClicked(int ACol);
    void StringGridSortByTextIndex();
    static int DefaultRowHeight();
    // The width a tool bar of the grid needs to show the button of every visible action, none
    // of them in its overflow menu.
    static int ToolBarFullWidth(const QToolBar* AToolBar);

    // On only when the host lets the current cell be edited and the view holds a text.
    void SetEditMode(bool AEditMode);
    bool EditMode() const { return FEditMode; }
    // Stores the pending edited cell; false when the value was refused or not stored and the
    // user is to stay in that cell.
    bool SaveModifiedCell();
    // The editor reported a new text for the cell (model row).
    void EditTextChanged(int ACol, int ARow, const String& AValue);
    const TModifiedCell& ModifiedCell() const { return FModifiedCell; }
    // Whether the value may change: the host, every text of a group, a project text the user may
    // change, asked once per text when the change cannot be undone (Yes to all stops asking).
    virtual bool CanModifyValue(TText* AText, const String& ANewValue);
    virtual void BeforeChangeSourceText() {}
    bool Updating() const { return FUpdating > 0; }

    // Empty translations of the current target column in the selected rows take the source text
    // (with "<ENU>"-style suffixes when AWithLanguage).
    void TransferSrcTexts(bool AWithLanguage);
    // The next empty cell of the column from the current row on, then from the top; edit mode on.
    void GotoEmpty(int ACol);
    // From the row after (or before) the current one, in the current column; the found cell
    // becomes current. A column other than source and targets finds nothing.
    bool FindNext(const String& AText, TMatchOptions AOptions, bool ADown);
    // Replaces in the current cell when it matches, then finds the next: whether one was found.
    bool ReplaceStep(const String& AText, const String& AReplacement, TMatchOptions AOptions,
                     bool ADown);
    // Steps while they find; tells how many texts were replaced. The number of steps.
    int ReplaceAll(const String& AText, const String& AReplacement, TMatchOptions AOptions,
                   bool ADown);
    // Shows the find (or, with AReplace, the replace) dialog over the current column.
    void ShowFindDialog(bool AReplace);
    // The print dialog (no range: every row prints), then PrintTo on the current printer.
    void PrintWithDialog();
    // The texts of the selected rows (top to bottom); none unless the selection holds the source
    // column.
    TIntfPtr<ITextList> GetSelectedTexts() const;
    // Finds the text's row and selects it whole (from the first non-fixed column); with a column
    // that cell becomes current and edit mode goes off. False when the view does not show it.
    bool SelectText(TText* AText);
    bool SelectText(TText* AText, int AColumn);
    // False when the pending cell cannot be stored (the host's window stays open).
    bool FormCloseQueryHandler() { return SaveModifiedCell(); }
    // The printer the host's settings name becomes current: an unknown name the system's
    // default, any failure the first; nothing without printers.
    static void SetSelectedPrinterName(const String& AName);
    // The current printer's name, empty without one.
    static String SelectedPrinterName();

    // The grid's own action rules: no task for import, export and the dictionary transfers, a view
    // for close and joining, texts and a source or target cell for find and replace, a printer
    // and no task for print.
    void UpdateActions();
    // A host's own rules, run after the grid's (UpdateActions and UpdateMouseActions).
    std::function<void()> OnUpdateActions;
    std::function<void()> OnUpdateMouseActions;
    // Where the mouse was last seen over the viewport.
    const QPoint& MousePos() const { return FMousePos; }
    TTaskState TaskState() const { return FTaskState; }
    void SetTaskState(TTaskState AState);

    // The clipboard: the editor's selection while it is open, else the current source or target
    // cell's text; paste opens the editor and pastes the clipboard's text.
    void CopyToClipboard();
    void PasteFromClipboard();
    // Paste is offered on a data cell outside the fixed columns the host lets edit, while the
    // clipboard holds text.
    void UpdatePaste();
    // The pop-up's rules that look at the cell under the mouse (a point of the viewport): copy,
    // cut and delete, filling from the source, showing the text in the project; the clipboard
    // actions are enabled for a selection of exactly one cell.
    void UpdateMouseActions(const QPoint& APos);
    // The context menu at a point: a cell outside the selection becomes current first.
    void ContextMenuAt(const QPoint& APos);
    // A text's place in the project is shown for a placement cell of a data row at the point.
    void GotoProjectText(const QPoint& APos);
    // Whether the row's text can show its place in the project: a project text whose link the
    // host can execute, for a joined text only a group of one; any failure answers false.
    bool TextLinkExecutable(int ARow) const;
    // The grid's own image module.
    TGui& GuiModule() const { return *FGui; }
    // The shared image table's eye ("view visible"); its index 22 is a rotate picture.
    static constexpr int EyeImageIndex = 50;
    // The three tool bars' images and look.
    void ApplyToolBarLook(const TGridToolBarLook& ALook);
    // The host's active document, handed to a text's link; none when unassigned.
    std::function<kvn::IKvnDocument*()> OnGetActiveDocument;
    // A text dragged out of a grid (its private type names the grid and the row).
    static const char* DragMimeType();
    QMimeData* DragData(int AModelRow) const;
    // Only a text of another grid over one of this grid's data rows holding a text.
    bool CanAcceptDrop(const QMimeData* AData, int AModelRow) const;
    // A drop at a point of the viewport: DropText when it is accepted.
    bool DropAt(const QMimeData* AData, const QPoint& APos);
    // Called with the dropped text and the cell; nothing here.
    virtual void DropText(TText* AText, int ACol, int ARow) {}
    // The display texts without the fixed columns on the printer (landscape when they do not fit
    // across), the header repeated on every page. The sheets printed.
    int PrintTo(QPrinter& APrinter);

    bool Modified() const { return FModified; }
    void SetModified(bool AValue);
    bool ModifiedTranslations() const { return FModifiedTranslations; }
    void SetModifiedTranslations(bool AValue);
    bool SourceDubletsAllowed() const { return FSourceDubletsAllowed; }
    void SetSourceDubletsAllowed(bool AValue) { FSourceDubletsAllowed = AValue; }
    bool AbortAllowed() const { return FAbortAllowed; }
    void SetAbortAllowed(bool AValue) { FAbortAllowed = AValue; }
    const String& ImportExportPath() const { return FImportExportPath; }
    void SetImportExportPath(const String& APath) { FImportExportPath = APath; }

    // The display texts of every cell, rows by columns, the fixed columns too (the developer's
    // export of the pop-up's test menu).
    std::vector<std::vector<String>> DisplayTable() const;
    // "TEXT=" and "#<code> " per character of the current cell (the developer's Ctrl+F12).
    String CurrentCellCodes() const;

    // The action of that name; none for another name.
    QAction* Action(const String& AName) const;
    const std::vector<QAction*>& ActionList(const String& AListName) const;

    QWidget* PanelDocument;
    QToolBar* ToolBarTranslations;
    QToolBar* ToolBarDictionary;
    QToolBar* ToolBarExchangeFile;
    TGridView* StringGrid;
    QWidget* PanelBottom;
    QCheckBox* ChkShowEqualTextOnceOnly;
    QLabel* LabelChkShowEqualTextOnceOnly;
    QMenu* PopupMenu1;
    QMenu* PopupTestSubMenu;
    QMenuBar* MainMenuExchangeFile;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    friend class TTranslationGridTable;
    friend class TGridView;
    void EditorClosed(int AHint);
    void OpenEditor(const QModelIndex& ACell);
    void CreateActions();
    void ShowEqualTextsOnceOnly();
    int MeasuredWidth(int ACol, int ARow) const;

    TTranslationGridModel* FModel;
    TTranslationGridTable* FTable;
    std::unique_ptr<TGui> FGui;
    TOnGetDefaultColumns FGetDefaultColumns;
    TOnCanModifyValue FOnCanModifyValue;
    TOnCanEditText FOnCanEditText;
    std::map<String, QAction*> FActions;
    std::map<String, std::vector<QAction*>> FActionLists;
    bool FModified = false;
    bool FModifiedTranslations = false;
    bool FSourceDubletsAllowed = true;
    bool FAbortAllowed = true;
    String FImportExportPath;
    int FLastWidth = -1;
    bool FEditMode = false;
    TModifiedCell FModifiedCell;
    bool FSaveModifiedCellRunning = false;
    bool FAlwaysAllowChangingTexts = false;
    int FUpdating = 0;
    TTaskState FTaskState = TTaskState::tsNoTask;
    QPoint FPressPos;
    // Where the mouse was last seen over the viewport (the pop-up's actions work there).
    QPoint FMousePos;
    int FPressRow = -1;
};

} // namespace translation
