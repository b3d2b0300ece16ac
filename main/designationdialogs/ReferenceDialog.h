#pragma once

// The page reference settings of one page: its horizontal and vertical rulers, the main direction
// and whether the page continues the labels of the page before, with a live preview of the page.
// The dialog edits the page's own page reference while it is open; Cancel puts back a copy taken
// at opening. It loads, shows and stores the program's default rulers.

#include "document/PageReference.h"
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"
#include "uikit/DialogBase.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDocPage;
class TDrawing;

class TReferenceDlg : public TMrlDialog {
    Q_OBJECT
public:
    // One length entry with its spin buttons.
    struct TLengthEntry {
        QLabel* Label = nullptr;
        QLineEdit* Edit = nullptr;
        QToolButton* Up = nullptr;
        QToolButton* Down = nullptr;
    };
    // The controls of one ruler's tab (H... on the horizontal tab, V... on the vertical one).
    struct TRulerTab {
        QWidget* Page = nullptr;
        QCheckBox* Active = nullptr;
        QCheckBox* MainReference = nullptr;
        QWidget* UpCount = nullptr; // the count-direction group
        QRadioButton* CountUp = nullptr;
        QRadioButton* CountDown = nullptr;
        TLengthEntry XPosition, YPosition, Spacing, RefSymbPosition;
        QLabel* RefSymbLabel = nullptr;
        QLabel* NumberLabel = nullptr;
        QSpinBox* Number = nullptr;
        QLabel* FirstRefLabel = nullptr;
        QLineEdit* FirstRef = nullptr;
        QToolButton* TextDataSetupToolBtn = nullptr;
        QToolButton* LoadDefaultsToolBtn = nullptr;
        QToolButton* ShowDefaultsToolBtn = nullptr;
    };

    TReferenceDlg(QWidget* AOwner, TDrawing* ADrawing, TDocPage* APage);
    ~TReferenceDlg() override;

    // Fills every control from the page's page reference and shows tab AShow (0 horizontal).
    void LoadControls(int AShow);
    // The preview as last drawn.
    const QImage& PreviewImage() const { return FBuffer.Image(); }

    TRulerTab H, V;
    QCheckBox* ContinuedOn;
    QLabel *ActionLabel, *PageNoLabel, *PaperSizeLabel;
    QLabel* PageDisplay;
    QTabWidget* ReferenceSetup;
    QPushButton* UpdateAllPages;
    QPlainTextEdit* UpdateMemo;
    QToolButton* SaveAsDefaultToolBtn;
    QPushButton *Ok, *Cancel;
    bool UpdateAllUsedPages = false;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    TRulerTab& Tab(bool AHorizontal) { return AHorizontal ? H : V; }
    TBasePageRef* Ruler(bool AHorizontal) const;
    void BuildTab(bool AHorizontal);
    void SetCaptions();
    void FillTab(bool AHorizontal);
    void SetControls();
    void SetTabControls(bool AHorizontal);
    void SetReferenceSystemStatus();
    void SetRefPosVisibility();
    void SetActionLabel();
    void ActiveClick(bool AHorizontal);
    void MainReferenceClick(bool AHorizontal);
    void ContinuedOnClick();
    void UpdateData(bool AHorizontal);
    // Takes over a length entry's text (AStep 0) or spins it by AStep.
    void PositionNewValue(bool AHorizontal, TLengthEntry TRulerTab::*AEntry, Integer AStep);
    void ChangeTextData(bool AHorizontal);
    void LoadDefaults(bool AHorizontal);
    void ShowDefaults(bool AHorizontal, bool APressed);
    void SaveAsDefault();
    void DrawPreview();

    TDrawing* FDrawing;
    TDocPage* FPage;
    // Keeps the ruler values while the defaults are shown.
    std::unique_ptr<TPageReference> FSpare;
    bool FLoading = false;
    TBitmap FBuffer;
    std::unique_ptr<TDrawControl> DrawControl;
};

// Shows the dialog for APage of ADrawing. The change status of the page's page references
// (TPageRefChange bits, with prc_AllOfSize when "update all pages" closed it); 0 when
// cancelled, when the page's references are then as they were at opening.
Byte ShowReferenceSettingsDialog(QWidget* AOwner, TDrawing* ADrawing, TDocPage* APage);
