#pragma once

// The layer dialog: the 256 layers of a drawing (or, while the states-to-layers switch is on,
// the states of a symbol with the page's state titles), the active layer, visible and hidden
// layers, layer names and named layer groups of the project.

#include "model/DrawControl.h"
#include "platform/rtl/Classes.h"
#include "uikit/DialogBase.h"

#include <QLineEdit>

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QToolButton;
class TDocPage;
class TDrawing;

// Layer-number texts of the group edits.
bool IsDigitText(const String& AText);
bool IsLayerListText(const String& AText);
int CountOccurrences(const String& ASubText, const String& AText);
// ANumber put into the comma list before its first entry that is not smaller; the trailing
// comma dropped.
String InsertDroppedLayer(const String& AList, int ANumber);

// The group edit: a drop target for rows of the layer list.
class TLayerDropEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    // The layer the drop would add, or -1 when it is refused.
    std::function<bool(int ALayer)> AcceptsLayer;

protected:
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
};

class TLayDialog : public TMrlDialog {
    Q_OBJECT
public:
    TLayDialog(QWidget* AOwner, TDrawing* ADrawing, bool AShowingLayers, bool ADesignActive);
    ~TLayDialog() override;

    void SetLaysModes(const TLaysModesArray& AModes) { FLaysModes = AModes; }
    const TLaysModesArray& LaysModes() const { return FLaysModes; }
    Byte ActiveLay() const { return FActiveLay; }
    void SetActiveLay(Byte ALay) { FActiveLay = ALay; }
    // Reads the page's state titles (state mode only).
    void LoadStates(TDocPage* APage);
    // The remembered show-used state for modes 5 and 6 (the program run's).
    void SetUpShowUsed(int AShowUsedMode);
    void FillLayerList();
    // What the form does when it is shown: the groups of the project, the group panel.
    void PrepareShow();
    String GetStateTitle(int ANumber) const;
    // The layer number of a row, -1 for none.
    int RowLayer(int ARow) const;
    int RowOfLayer(int ALayer) const;
    // The row's display text ("%s%3d: %s" or "%3d: %s" in select mode).
    String RowCaption(int ARow) const;

    void ActiveBtnClick();
    void VisibleBtnClick();
    void InvisibleBtnClick();
    void AllVisibleBtnClick();
    void NoVisibleBtnClick();
    void RenameBtnClick();
    void SaveBtnClick();
    void LoadBtnClick();
    void ButtonGroupsClick();
    void ButtonSaveLayerClick();
    void ButtonDeleteLayerClick();
    void SpeedButtonLayersDetailsClick();
    void LayboxDblClick();
    void LayboxClick();
    void GroupSelected();
    // False (with the message shown) when the selected group cannot be applied; else applied
    // and the dialog accepted.
    bool ApplySelectedGroup();
    void OkBtnClick();
    // The layer list check; AMessage gets the complete message when it fails.
    bool CheckLayerNumbers(const TStrings& AList, String& AMessage) const;
    // The group check; on success AList is the normalised list.
    bool CheckLayerGroup(const String& AName, String& AList, String& AMessage) const;
    // Writes what OK keeps into the caller's record, the drawing and the page.
    void TakeResult(TLayControl& ALayControl);
    bool DropAccepted(int ALayer) const;

    TStringList GroupLayersInfo;
    std::vector<String> TheStates; // 256 titles in state mode with a page, else empty
    bool IsShowingLayers = true;
    bool IsNoEdit = false;
    bool PageIsNil = true;
    bool SelectALay = false;
    int FirstLay = 1;
    bool ShowingLayerSetup = false;
    bool ShowingGroupLayersDetails = false;
    TDrawing* TheDrawing = nullptr;
    TDocPage* Page = nullptr;

    QLabel* ActiveLayName = nullptr;
    QListWidget* Laybox = nullptr;
    QCheckBox* ShowUsedChk = nullptr;
    QPushButton *ActiveBtn = nullptr, *VisibleBtn = nullptr, *InvisibleBtn = nullptr,
                *AllVisibleBtn = nullptr, *NoVisibleBtn = nullptr, *RenameBtn = nullptr,
                *SaveBtn = nullptr, *LoadBtn = nullptr, *ButtonGroups = nullptr, *OkBtn = nullptr,
                *CancelBtn = nullptr;
    QWidget* GroupPanel = nullptr;
    QTreeWidget* ListViewMultipleLayers = nullptr;
    QLineEdit* EditLayerGroupName = nullptr;
    TLayerDropEdit* EditLayersInGroup = nullptr;
    QPushButton *ButtonSaveLayer = nullptr, *ButtonDeleteLayer = nullptr;
    QToolButton* SpeedButtonLayersDetails = nullptr;
    QTreeWidget* ListViewGroupLayersDetails = nullptr;
    QLabel* LabelLayersInGroups = nullptr;

private:
    void FillGroupList();
    void FillGroupDetails();
    void StoreLayerGroup(const String& AName, const String& AList);
    void WriteGroupSection();
    void ShowGroupPanel(bool AShow);
    void ShowActive();
    void SetVisible(bool AOn);
    void RefreshRows();
    TStringList* LayNames() const;

    TLaysModesArray FLaysModes{};
    Byte FActiveLay = 1;
    bool FDesignActive = false;
};

// The dialog for LayControl (written back on OK only), the drawing's names and groups; Page
// (or none) for the state titles; ADesignActive: the active window designs a symbol. True on
// OK.
bool ShowLayerDialog(TLayControl& ALayControl, TDrawing* ADrawing, int AShowUsedMode,
                     bool AListLayerZero, bool ANoEdit, bool ASelectALay, TDocPage* APage,
                     bool ADesignActive = false);
// Forgets the show-used state remembered for modes 5 and 6 (tests).
void ResetRememberedShowUsed();

class TDocWindow;
// The window's view-layers command: the dialog over its drawing context's layers.
void ViewLayClick(TDocWindow& AWindow);
