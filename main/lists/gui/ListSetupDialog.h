#pragma once

// The set-up dialog of terminal, cable, PLC and connection lists: sort order, how the list is
// split over its pages, which pages and layers feed it, selection criteria, repeat texts and
// replacements, and whether an outside file fills it. It edits a list set-up record (the master
// data of the list's master page, or the record of the list file dialog); the caller decides
// what to regenerate.

#include "lists/gui/ListSetupForm.h"

class TConnMaster;
class TObject;

class TListESetupDialog : public TListSetupForm {
    Q_OBJECT
public:
    explicit TListESetupDialog(QWidget* AParent = nullptr);
    ~TListESetupDialog() override;

    void SetCaptions();
    void LoadFromMaster() override;
    void StoreToMaster() override;

    // ---- handlers
    void ExternalUpdateChkClick();
    void ListOneChkClick();
    void ChkOnlyOnesPerSignalClick();
    void FillFieldBox(QComboBox* ABox) override;

    // ---- controls
    QWidget* Defaults;
    QLabel* SortLbl;
    QComboBox* SortBox;
    QCheckBox* ListOneChk;
    QCheckBox* SymbOrderChk;
    QCheckBox* ChkOnlyOnesPerSignal;
    QRadioButton* RadioBtnShowPotName;
    QRadioButton* RadioBtnShowOneConnOnly;

protected:
    bool HasRecord() const override { return Master() != nullptr; }
    void CriteriaFieldChanged(int ARow) override;
    void SetSplitRule() override;

private:
    TConnMaster* Master() const;
    bool IsKind(Byte AKind) const { return PageFunction == AKind; }
    void LoadSort();
    void StoreSort();
    void SetOptionControlsEnabled(bool AEnabled);
};

// Shows the dialog for AStatus (the project: its current list page's set-up; or a set-up
// record). Returns 1 OK, 6 update, 2 cancel; AChanged and AMasterPageIndex as the dialog found.
int ShowListESetupDialog(TDrawing* ADrawing, bool AllowUpdate, Byte APageFunction, TObject* AStatus,
                         bool& AChanged, int& AMasterPageIndex);
