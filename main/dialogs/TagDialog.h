#pragma once

// The data tags of a page in one grid: a row per tag, a column per tag list, and for a page of a
// sub-drawing its model table as further columns, with export to and import from a workbook.

#include "platform/rtl/Types.h"
#include "symbols/DrawingObjects.h"
#include "uikit/DialogBase.h"

#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QTableWidget;
class TStringList;

// Shows the object of a row: the object, its page number and KeepSelection, Select, Safe.
using TGotoObjectProc = std::function<bool(TObject* AObject, int APageNo, bool AKeepSelection,
                                           bool ASelect, bool ASafe)>;

class TTagDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TTagDialog(QWidget* AOwner = nullptr);
    ~TTagDialog() override;

    void Fill(TTagStringsList& ALists, TStringList* ATagValues, const String& AModelTag,
              int APageIndex, TGotoObjectProc AGoto, bool AShowImportExport);

    // Grid cells as the tag table counts them: column 0 the tag names, row 0 the titles.
    String Cell(int ACol, int ARow) const;
    void SetCell(int ACol, int ARow, const String& AText);
    int ColCount() const;
    int RowCount() const;
    void SetColCount(int ACount);
    void SetRowCount(int ACount);

    // The model box over the title of column ACol (visible only when that column has models).
    void PlaceModelBox(int ACol);
    int ModelBoxCol() const { return FModelBoxCol; }
    bool ModelBoxShown() const { return FModelBoxShown; }
    // The box's current choice applied to its column; ABlankOnly: only blank cells (filling).
    void ModelBoxChange(bool ABlankOnly = false);
    // Model AModel of list AList (from 0) into its column.
    void ApplyModel(int AList, int AModel, bool ABlankOnly);
    // The model columns written into TagValues, every tag a line.
    void StoreModels();
    // A typed value of a cell.
    void SetEditText(int ACol, int ARow, const String& AText);
    // False when the cell cannot be selected.
    bool SelectCell(int ACol, int ARow);
    // The pop-up menu for a cell; false when it shows nothing.
    bool PreparePopup(int ACol, int ARow);

    void PopupDataBaseClick();
    void NewModelClick(int AAtColumn = -1);
    void PopupTitleClick();
    void PopupModelVarClick();
    void PopupDeleteClick();
    void PopupMoveClick(int AStep);
    void PopupCopyClick();
    void PopupPasteClick();
    // Export and import of the model columns; false on failure or when the user stopped.
    bool ExportTo(const String& AFileName);
    bool ImportFrom(const String& AFileName);

    // Closing without OK after model changes asks first; false keeps the dialog open.
    bool CanClose(bool AOk);

    bool Changed = false;
    bool ModelsChanged = false;
    TTagStringsList* TagLists = nullptr;
    TStringList* TagValues = nullptr;
    String ModelTagValue;
    int PageIndex = 0;
    TGotoObjectProc OnGotoObject;
    std::unique_ptr<QStringList> CopyBuf;

    QTableWidget* StringGrid = nullptr;
    QComboBox* ModelBox = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *NewModelBtn = nullptr,
                *ExportBtn = nullptr, *ImportBtn = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction *PopupDataBase = nullptr, *PopupTitle = nullptr, *PopupModelVar = nullptr,
            *PopupInsert = nullptr, *PopupAdd = nullptr, *PopupDelete = nullptr,
            *PopupLeft = nullptr, *PopupRight = nullptr, *PopupCopyCells = nullptr,
            *PopupPasteCells = nullptr, *N1 = nullptr, *N2 = nullptr, *N3 = nullptr;

protected:
    void done(int AResult) override;

private:
    TTagStrings* ListOfColumn(int ACol) const;
    QStringList TitlesOf(int ACol) const;
    void SetTitles(int ACol, const QStringList& ATitles);
    void UpdateCaption();
    void FitSize();
    void AddModelColumn(int AAt, const String& ATitle);
    void ExportBtnClick();
    void ImportBtnClick();
    void ShowPopupAt(const QPoint& APos);

    int FModelBoxCol = -1;
    bool FModelBoxShown = false;
    int FPopupCol = 0, FPopupRow = 0;
    bool FCopied = false;
    bool FFilling = false;
};

// True on OK after a change, always when ASilent. When true with tag values whose models
// changed (or silent), the model table is rewritten, its delimiter set to "!" and the model
// variable returned in AModelTag.
bool ShowTagDialog(TTagStringsList& ATagLists, TStringList* ATagValues, String& AModelTag,
                   int APageIndex, TGotoObjectProc AGoto, bool AShowImportExport, bool ASilent);
