#pragma once

// What the reference designations of an inserted selection become in the target project: left
// as they are, none, one of the project's, a new one or a temporary copy. The choice is stored
// with the selection as pairs of source and target designation.

#include "designations/RefIDKinds.h"
#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <set>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TDrawing;
class TReferenceID;
class TReferenceIDList;
class TReferenceIDs;
class TSelectArea;

class TRefIDSelectDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TRefIDSelectDialog(QWidget* AOwner = nullptr);
    ~TRefIDSelectDialog() override;

    // The target of a row.
    enum class TTarget {
        NotAssigned,
        NoDesignation,
        Designation
    };
    struct TRow {
        TReferenceID* Source = nullptr;
        TAspectKind Aspect = asFunction;
        TTarget Kind = TTarget::NotAssigned;
        TReferenceID* Target = nullptr;
    };

    void Fill(TSelectArea& AArea, TDrawing& ADrawing);
    int RowCount() const { return int(FRows.size()); }
    const TRow& Row(int AIndex) const { return FRows.at(std::size_t(AIndex)); }
    // The text of the row's target cell.
    String TargetText(int ARow) const;
    QComboBox* AspectBox(TAspectKind AAspect) const;

    // Selects a row and lays its aspect's box over the target cell.
    void ListViewSelectItem(int ARow);
    // The box of the selected row chose AItem.
    void RefIDBoxChange(int AItem);
    void NewIDBtnClick();
    void TempBtnClick();
    void SymbolsbtnClick();

    // OK: the rows' targets become the selection's pairs. Cancel: the temporary designations
    // made in this showing are freed.
    void StoreMapping();
    void DiscardNewTemps();

    TDrawing* Drawing = nullptr;
    TReferenceIDs* DrawingRefIDs = nullptr;
    TSelectArea* Selected = nullptr;
    TReferenceIDs* RefIDs = nullptr;
    bool HasNewIDs = false;

    QTreeWidget* ListView = nullptr;
    QComboBox *FunctionsBox = nullptr, *LocationsBox = nullptr, *ProductsBox = nullptr;
    QToolButton* Symbolsbtn = nullptr;
    QComboBox* SymbolsBox = nullptr;
    QLabel* MarkedLbl = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *NewIDBtn = nullptr, *TempBtn = nullptr;

private:
    void FillBoxes();
    void FillBox(TAspectKind AAspect);
    void SetTarget(int ARow, TTarget AKind, TReferenceID* ATarget);
    // The row's target is given up: a temporary one leaves the boxes, and is freed at once
    // when this showing made it (no stored pair can hold it then).
    void ReleaseTarget(int ARow);
    bool KnownTemp(const TReferenceID* AID) const;
    void FitColumns();

    std::vector<TRow> FRows;
    int FBoxRow = -1;
    // Temporary designations made in this showing, and those the stored pairs held at the start.
    std::set<TReferenceID*> FCreated;
    std::set<TReferenceID*> FStored;
};

// True when closed with OK; the pairs are stored only when a target was chosen or made.
bool ShowRefIDSelectDialog(TSelectArea& AArea, TDrawing& ADrawing);
