#pragma once

// The dialog of the user-wide PLC I/O status type names: the stored names and those the project
// uses, new, edited, deleted and saved into [IOStatusTypes].

#include "uikit/DialogBase.h"

class QListWidget;
class QPushButton;
class TDrawing;

class TStatusTypeDialog : public TMrlDialog {
public:
    explicit TStatusTypeDialog(TDrawing& ADrawing, QWidget* AParent = nullptr);
    ~TStatusTypeDialog() override;

    bool Saved() const { return FSaved; }
    void UpdateButtons();
    void NewStatusTypeClick();
    void EditStatusTypeClick();
    void DeleteStatusTypeClick();
    void SaveNewStatusTypes();
    QStringList Names() const;

    QListWidget* IOStatusTypeList = nullptr;
    QPushButton* NewStatusType = nullptr;
    QPushButton* EditStatusType = nullptr;
    QPushButton* DeleteStatusType = nullptr;
    QPushButton* SaveStatusTypes = nullptr;
    QPushButton* CloseStatusTypeDialog = nullptr;

private:
    bool FSaved = true;
};

// Runs the dialog until it may close: unsaved changes are asked about (Yes saves, No drops them,
// Cancel shows the dialog again unless it was left with its Close button).
void ShowStatusTypeDialog(TDrawing& ADrawing);
