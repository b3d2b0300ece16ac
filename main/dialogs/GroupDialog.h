#pragma once

// The symbol group dialog: every placed symbol of one full name across the pages of one kind in
// a grid, renumbered into physical components (group number, and for terminals the level), and
// written back to the symbols as one undo step.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QPoint>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class TDocWindow;
class TDrawing;
class TGdrSymbol;
class TNameStringList;

class TGroupDialog : public TMrlDialog {
    Q_OBJECT
public:
    TGroupDialog(TDocWindow* ADocWin, TDrawing* ADrawing, QWidget* AOwner = nullptr);
    ~TGroupDialog() override;

    // Rebuilds the grid for the name in the name box; ASymbol's row becomes the current one.
    void FillGrid(TGdrSymbol* ASymbol);
    // 0 first, 1 previous, 2 next, 3 last, 4 chosen from the list of used names.
    String StepName(int AMode, const String& ACurrent);
    // A navigation button: asks to save changes, steps the name and refills.
    void Navigate(int AMode);
    void CheckSave();

    // Number tools over the sort range (a multi-row selection, else every row).
    void GrpNoOkBtnClick();
    void ZeroBtnClick();
    void SetBtnClick();
    void SetNumbers(int A);
    void SpinBy(int ADelta);
    // The number under ACol of ARow up by one, or down with AShift.
    void ChangeCell(int ARow, int ACol, bool AShift);
    void SortGrid(int AKey1, int AKey2);
    // A press on header column ACol: the sort of that column.
    void HeaderClick(int ACol);
    void ShowBtnClick();
    // The selected block of rows moved by swapping neighbours until it starts (dropped above)
    // or ends (dropped below) at ADropRow; the moved rows stay selected. False for a drop
    // inside the block or outside the data rows.
    bool MoveBlockTo(int ADropRow);
    // The grid to the symbols as one undo step of the document.
    void SaveGroups();

    int DataRows() const;
    TGdrSymbol* RowSymbol(int ARow) const;
    String Cell(int ARow, int ACol) const;
    void SetCell(int ARow, int ACol, const String& AText);

    TDocWindow* DocWin = nullptr;
    TDrawing* Drawing = nullptr;
    Integer MaxGrpNo = 1;
    bool Changed = false;
    bool Terminal = false;
    // 0 for a column the grid does not have (the path column exists with program type 2).
    int ArtIndex = 0, PageIndex = 0, PathIndex = 0, PosIndex = 0;
    int LastRow = 0;
    int FSortedByCol = 0;
    // True sorts ascending.
    bool FSortedDecending = true;

    QLabel* HintPanel = nullptr;
    QToolButton *ShowBtn = nullptr, *PrintBtn = nullptr, *FirstToolBtn = nullptr,
                *PrevToolBtn = nullptr, *NextToolBtn = nullptr, *LastToolBtn = nullptr,
                *UsedToolBtn = nullptr;
    QLineEdit* NameBox = nullptr;
    QTableWidget* StringGrid = nullptr;
    QLineEdit* GrpNoBox = nullptr;
    QToolButton *SpinUpBtn = nullptr, *SpinDownBtn = nullptr, *GrpNoOkToolbtn = nullptr,
                *CountUpToolBtn = nullptr, *ZeroToolBtn = nullptr, *SetToolBtn = nullptr;
    QLabel* MaxPosLbl = nullptr;
    QComboBox* MaxPosBox = nullptr;
    QWidget* ShowOnPageType = nullptr;
    QRadioButton *SchematicBtn = nullptr, *MechanicalBtn = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

protected:
    // The grid's keys: Enter shows the symbol, the arrows step the name.
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    // Returns the row of ASymbol, or -1.
    int UpdateMaxGrpNo(TGdrSymbol* ASymbol);
    // First and last row of the sort range; First > Last without data rows.
    void SortRange(int& AFirst, int& ALast) const;
    void SelectRow(int ARow);
    std::unique_ptr<TNameStringList> FNameList;
    // A left press on a data row, the drag starting once the mouse has moved 10 pixels.
    QPoint FPressAt;
    bool FPressed = false, FDragging = false;
};

// True on OK; changed numbers are then written as one undo step.
bool ShowGroupDialog(TDocWindow* ADocWin, TDrawing* ADrawing, TGdrSymbol* ASymbol);
