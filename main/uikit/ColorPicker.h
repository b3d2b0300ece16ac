#pragma once

// The colour picker: a panel of swatches in four groups (current, standard with the no-print
// field "NP", the user's custom colours, recently used other colours) and a button for the
// colour dialog; shown modally or as the pop-up of the colour drop-down. Colours are stored
// unswapped; with a black drawing background black and white trade places on display only.

#include "foundation/DefsObject.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TAdvDropDownColor;

// One swatch; a click picks its displayed colour. Marked draws the dotted selection frame.
class TColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit TColorSwatch(QWidget* AParent);
    TColor DisplayColor() const { return FColor; }
    void SetDisplayColor(TColor AColor);
    bool Marked() const { return FMarked; }
    void SetMarked(bool AMarked);
    // The text drawn in place of a colour ("NP").
    void SetText(const String& AText);
signals:
    void Picked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    TColor FColor = 0;
    bool FMarked = false;
    String FText;
};

// The colour dialog (non-native) with its 16 custom slots loaded from ASlots ("%.6X" texts, an
// empty text for an unused slot). With AEditSlots the slots as the user left them come back in
// ASlots; without it the dialog's slots are restored afterwards, so nothing is changed. Runs
// through the dialog hook (form class "TColorDialog"); true on OK with AColor.
bool RunColorDialog(TColor& AColor, QStringList& ASlots, bool AEditSlots);

class TFormColor : public QDialog {
    Q_OBJECT
public:
    // AOwner is the drop-down hosting the panel, or none for modal use.
    explicit TFormColor(TAdvDropDownColor* AOwner, QWidget* AParent = nullptr);

    TColor CurrentlyUsedColor() const { return FCurrentlyUsedColor; }
    void SetCurrentlyUsedColor(TColor AColor);
    bool SwopBlackAndWhite() const { return FSwopBlackAndWhite; }
    void SetSwopBlackAndWhite(bool ASwop);

    // The settings' lists, not owned; none hides the group.
    TColorList* CustomColors = nullptr;
    TColorList* OtherColors = nullptr;
    bool AllowRGBValues = false;
    bool AllowEditOfUserColors = false;

    // Fills swatches, hints, layout and marks from the lists; before every showing.
    void PrepareShow();
    void SetCaptions(const String& ACurrent, const String& AStandard, const String& AUser,
                     const String& AOther, const String& AMore);
    // The modal answer: the picked colour, or -1 when closed without a pick.
    int Choice() const { return FChoice; }

    // Controls, for the forms and tests that drive the panel.
    TColorSwatch* SelectedSwatch() const { return FSelected; }
    TColorSwatch* StandardSwatch(int AIndex) const { return FStandard[size_t(AIndex)]; }
    TColorSwatch* UserSwatch(int AIndex) const { return FUser[size_t(AIndex)]; }
    TColorSwatch* OtherSwatch(int AIndex) const { return FOther[size_t(AIndex)]; }
    // The "NP" field (the sixteenth standard swatch).
    TColorSwatch* NoPrintSwatch() const { return FStandard[15]; }
    QWidget* UserPanel() const { return FUserPanel; }
    QWidget* OtherPanel() const { return FOtherPanel; }
    QWidget* BottomPanel() const { return FBottomPanel; }
    QPushButton* MoreColorsButton() const { return FMoreButton; }
    // The more-colours step (label, picture and button).
    void OpenColorDialog();

protected:
    void done(int AResult) override;

private:
    void Pick(TColor AStored);
    void UpdateMarks();
    void LayoutPanels();

    TColor FCurrentlyUsedColor;
    bool FSwopBlackAndWhite = false;
    TAdvDropDownColor* FOwner;
    bool FSkipClose = false;
    int FChoice = -1;
    TColorSwatch* FSelected;
    std::array<TColorSwatch*, 16> FStandard{}, FUser{}, FOther{};
    QLabel* FCurrentLabel;
    QLabel* FStandardCaption;
    QLabel* FUserCaption;
    QLabel* FOtherCaption;
    QLabel* FMoreLabel;
    QWidget* FUserPanel;
    QWidget* FOtherPanel;
    QWidget* FBottomPanel;
    QPushButton* FMoreButton;
};

// The picker modally, as the automation's colour command uses it: the chosen colour, or -1.
int ShowColorForm(TColor ACurrent, TColorList* ACustom, TColorList* AOther, bool AAllowRGBValues,
                  bool AAllowEditOfUserColors, bool ASwopBlackAndWhite);

// An edit with a drop-down button whose pop-up is the picker panel. The edit shows the displayed
// colour, and "NP" for the no-print colour.
class TAdvDropDownColor : public QWidget {
    Q_OBJECT
public:
    explicit TAdvDropDownColor(QWidget* AParent = nullptr);

    TColor SelectedColor() const { return FForm->CurrentlyUsedColor(); }
    void SetSelectedColor(TColor AColor) { FForm->SetCurrentlyUsedColor(AColor); }
    TColorList* CustomColors() const { return FForm->CustomColors; }
    void SetCustomColors(TColorList* AList) { FForm->CustomColors = AList; }
    TColorList* OtherColors() const { return FForm->OtherColors; }
    void SetOtherColors(TColorList* AList) { FForm->OtherColors = AList; }
    bool SwopBlackAndWhite() const { return FForm->SwopBlackAndWhite(); }
    void SetSwopBlackAndWhite(bool ASwop) { FForm->SetSwopBlackAndWhite(ASwop); }
    void SetAllowRGBValues(bool AAllow) { FForm->AllowRGBValues = AAllow; }
    void SetAllowEditOfUserColors(bool AAllow) { FForm->AllowEditOfUserColors = AAllow; }
    void SetCaptions(const String& ACurrent, const String& AStandard, const String& AUser,
                     const String& AOther, const String& AMore);

    // Prepares the panel and shows it below the edit.
    void DropDown();
    void CloseUp();
    bool IsDroppedDown() const;
    TFormColor* ColorForm() const { return FForm; }
    QLineEdit* Edit() const { return FEdit; }
    QToolButton* Button() const { return FButton; }

signals:
    // The user picked a colour.
    void Changed();

private:
    friend class TFormColor;
    void ShowColor(TColor ADisplayed, bool ANoPrint);

    QLineEdit* FEdit;
    QToolButton* FButton;
    TFormColor* FForm;
};
