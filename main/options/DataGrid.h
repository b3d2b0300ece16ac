#pragma once

// The data-field grids of the project data and page data pages: names in column 0, values in
// column 1, rows moved at once in the project, a drop-down of predefined values over a value
// cell, the export and import of the fields as a list file, and the right-click menu that
// inserts, renames and removes fields in the project. The value lists have no editor here yet:
// their menu entry is not offered.

#include "platform/rtl/Types.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

class QAction;
class QComboBox;
class QToolButton;
class QMenu;
class QTableWidget;
class QWidget;
class TOptionsDialog;
class TStrings;

// The tool-bar images of the pages' small buttons (the program's image table).
enum TDataToolImage {
    dti_SetDefault = 71,
    dti_Export = 58,
    dti_Import = 59,
    dti_GetDefault = 76,
    dti_ShowDefault = 50
};
// A new tool button with the image; its short text stands in where no image module runs.
QToolButton* NewDataToolButton(QWidget* AParent, TDataToolImage AImage, const String& AText);

QStringList StringsToList(const TStrings* AList);
void ListToStrings(const QStringList& ALines, TStrings* AList);

// The lines of a predefined-value list "<name><ext>": found without regard to case in the
// settings folder, then in the program folder; empty when there is none.
QStringList DataListLines(const String& AFileName);
// The value list file of a data field: its name made fit for a file name, then AExt.
String FieldListFileName(const String& AFieldName, const String& AExt);

class TDataGrid : public QObject {
public:
    // AProject: the project's fields, else the page fields; AExt ".PRD" or ".PGD".
    TDataGrid(QWidget* AParent, TOptionsDialog& ADialog, bool AProject, const String& AExt);

    QTableWidget* Grid = nullptr;
    QComboBox* FieldBox = nullptr;
    QMenu* FieldDataChangePopUp = nullptr;
    QAction* AddFieldData = nullptr;
    QAction* EditFieldData = nullptr;
    QAction* RemoveFieldData = nullptr;
    QAction* RemoveNotUsedDataFields = nullptr;
    int InsertetRowNo = -1;

    void LoadResourceStrings();
    // One empty row without names; values missing at the end stay blank.
    void Fill(const QStringList& ANames, const QStringList& AValues);
    // The fields the grid stands for: none while its only row is the empty row shown for no
    // fields (left blank, it is no field of that name).
    QStringList Names() const;
    QStringList Values() const;
    // The grid into the project: the project's names and values, or the page names and the
    // current page's values (the other pages keep one value per name).
    void ReturnData();
    // The grid differs from the stored values (count or any value).
    bool ValuesDiffer(const TStrings* AStored) const;

    // The value drop-down over the cell when its field has a value list.
    void SelectCell(int ARow, int ACol);
    void ApplyFieldBox();
    void HideFieldBox(bool AApply);
    // The row moved in the grid and at once in the project.
    void RowMoved(int AFrom, int ATo);

    // The fields (and AExtraRows) written to a chosen list file; errors in an error box.
    void Export(const String& ATitle, const QList<QStringList>& AExtraRows);
    // A chosen list file previewed under ACaption and merged by name; false on cancel or error.
    // ALogos: the logo row's value when the file has one.
    bool Import(const String& ACaption, String* ALogos);

    // A press in the grid (viewport coordinates): kept for the menu, which the right button opens
    // when the settings may be written (AOpenMenu: tests answer the menu themselves).
    void MouseDown(const QPoint& APos, bool ARight, bool AOpenMenu = true);
    void AddFieldDataClick();
    void EditFieldDataClick();
    void RemoveFieldDataClick();
    void RemoveNotUsedDataFieldsClick();
    // The field at the pressed point is used in the drawing (a warning names it unless silent).
    bool DataFieldInuse(bool ASilent) const;

private:
    QStringList Column(int AColumn) const;
    bool OnlyTheEmptyRow() const;
    void Changed();
    bool FieldInUse(const String& AName) const;
    bool RemoveRow(int ARow, bool AAsk);

    TOptionsDialog& FDialog;
    bool FProject;
    String FExt;
    QPoint FPressPos;
    int FBoxRow = -1;
    bool FMoving = false;
    // The grid's only row is the one shown for no fields.
    bool FEmptyRow = false;
};
