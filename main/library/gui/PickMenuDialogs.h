#pragma once

// The pick menu's two modal dialogs: the menu options (title, pane size, fixed panes, tabs,
// automatic popups and their delay) and a pane's data (its own title, article, type and function
// and its component data alternatives, with a look-up in the component database).

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTableWidget;
class TDrawSymbol;

// Pane fields cannot hold ";" (the menu files' separator): false after telling the user, naming
// AWhat.
bool CheckTextField(const String& AText, const String& AWhat);

class TPickMenOptDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TPickMenOptDialog(QWidget* AParent = nullptr);

    QLineEdit* TitleBox() const { return FTitle; }
    QLineEdit* HeightBox() const { return FHeight; }
    QLineEdit* FixedBox() const { return FFixed; }
    QCheckBox* MenuTabsChk() const { return FTabs; }
    QCheckBox* AutoPopChk() const { return FAutoPop; }
    QSlider* TrackBar() const { return FTrackBar; }
    QLabel* PosLbl() const { return FPosLbl; }

    // The boxes' values: the typed number when in range, else the last valid one.
    int CurrentHeight() const;
    int CurrentFixed() const;
    void HeightStep(bool AUp);
    void FixedStep(bool AUp);
    int Delay() const;
    // Checks the boxes (messages 992, 2332); true when OK may close.
    bool CheckValues();

    int LastValidHeight = 64;
    int LastValidFixed = 0;

    void accept() override;

private:
    void AutoPopChanged();

    QLineEdit* FTitle;
    QLineEdit* FHeight;
    QLineEdit* FFixed;
    QCheckBox* FTabs;
    QCheckBox* FAutoPop;
    QLabel* FDelayLbl;
    QSlider* FTrackBar;
    QLabel* FPosLbl;
};

// True on OK; the values are then updated.
bool ShowPickMenuOptions(String& ATitle, int& AHeight, int& AFixed, bool& AAutoPop, bool& ATabs,
                         int& ADelay);

class TPickMenuDataDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TPickMenuDataDialog(TDrawSymbol* ASymbol, QWidget* AParent = nullptr);

    QTableWidget* StringGrid() const { return FGrid; }
    bool Changed = false;
    void AddRow();
    // Asks (text 2552) and deletes the current row.
    void DeleteRow();
    // The component lookup from the current row's article, else its type, else the pane's
    // symbol name; the chosen record fills the row (a filled row asks first: text 2549). True
    // when values were taken.
    bool DatabaseLookup();
    // Writes the rows into the pane (on OK with a change).
    void StoreInto(TDrawSymbol* ASymbol) const;
    void accept() override;

private:
    bool IsLinePane() const;
    int FirstEditableRow() const;

    TDrawSymbol* FSymbol;
    QTableWidget* FGrid;
};

// True when the user pressed OK and changed something; the pane is then updated.
bool ShowPickMenuDataDialog(TDrawSymbol* ASymbol);
