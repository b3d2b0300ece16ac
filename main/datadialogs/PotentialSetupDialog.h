#pragma once

// The set-up of the potentials (supply rails) per paper size: where the first upper and lower
// rail lie, their spacing, the rails' X ends, the end symbols at the four corners and their
// direction, and on a last tab the name lists offered when placing. Everything goes to the user
// settings; the project is not changed.

#include "foundation/Geometry.h"
#include "uikit/DialogBase.h"

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;
class QToolButton;
class TDocPage;
class TDocWindow;
class TGdrLine;
class TGdrSymbol;
class TPageDimensionsTable;

// An up-down: its position counts 0.1 mm; a negative increment makes the up arrow count down.
class TRailUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TRailUpDown(QWidget* AParent);
    int Position = 0, Min = 0, Max = 0, Increment = 1;
    // The position that was loaded; saving writes a position that differs from it.
    int Tag = 0;
    QToolButton *UpBtn, *DownBtn;
    // Sets the limits and the position (clamped) and marks it loaded.
    void Load(int AMin, int AMax, int APosition, int AIncrement);
    void Click(bool AUp);
    std::function<void()> OnClick;
};

// Picks a symbol file starting in the folder of the current one; false when not accepted.
// Registered by the symbol library browser; without it the file name is typed.
using TSymbolFileBrowser = std::function<bool(String& AFile)>;
void SetSymbolFileBrowser(TSymbolFileBrowser ABrowser);
bool HasSymbolFileBrowser();

class TPotentialSetupDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TPotentialSetupDialog(QWidget* AParent = nullptr);
    ~TPotentialSetupDialog() override;

    enum TCorner {
        UpperRight,
        UpperLeft,
        LowerRight,
        LowerLeft
    };
    struct TCornerControls {
        QLabel* Label;
        QToolButton* Button;
        QCheckBox* OnLineChk;
        // The button's mark: another file was picked.
        int ButtonTag = 0;
        bool CheckTag = false;
        String Name;      // with the alias replaced by its folder
        Integer Offs = 0; // the symbol box's outer edge relative to its position
        TGdrSymbol* First = nullptr;
        TGdrSymbol* Second = nullptr;
    };

    QTabBar* TabControl;
    QFrame* PagePanel;
    TRailUpDown *UpperYBtn, *UpperYDistBtn, *LowerYBtn, *LowerYDistBtn, *LeftXBtn, *RightXBtn;
    QLabel *UpperYValue, *UpperYDistValue, *LowerYValue, *LowerYDistValue, *PanelLeftX,
        *PanelRightX;
    QCheckBox* SGIndividualChk;
    bool IndividualTag = false;
    QGroupBox *SGUpperPanel, *SGLowerPanel;
    QWidget *SGUpperLeftPanel, *SGUpperRightPanel;
    std::array<TCornerControls, 4> Corners;
    QWidget* SignalsPanel;
    QListWidget *UpperSignalsBox, *LowerSignalsBox;
    QPushButton *UpperAddBtn, *UpperDeleteBtn, *UpperUpBtn, *UpperDownBtn;
    QPushButton *LowerAddBtn, *LowerDeleteBtn, *LowerUpBtn, *LowerDownBtn;
    int UpperListTag = 0, LowerListTag = 0;
    QPushButton *ApplyBtn, *OkBtn, *CancelBtn;

    TPageDimensionsTable* FSizeTable = nullptr;
    bool FChanged = false;
    bool Updating = false;
    std::unique_ptr<TDocPage> APage;
    TGdrLine *ULine1 = nullptr, *ULine2 = nullptr, *LLine1 = nullptr, *LLine2 = nullptr;
    TDocWindow* DocWindow = nullptr;
    Integer Incr = 2500;
    bool FSetUpChanged = false;
    String FPageSize;
    bool fIsInInchMode = false;

    bool NamesTab() const;
    void LoadSize();
    void LoadCorner(TCorner ACorner);
    void PositionRails();
    void SetChanged();
    void ShowValues();
    void IndividualLayout();
    void CornerBtnClick(TCorner ACorner);
    void OnLineClick(TCorner ACorner);
    void TabChanging(int ANew);
    void TabChange();
    void LoadNames();
    void Save();
    void AddName(bool AUpper);
    void DeleteName(bool AUpper);
    void MoveName(bool AUpper, int AStep);
    // Moves the list's selected item to ATo (drag and drop within the list).
    void DropName(bool AUpper, int ATo);
    String ValueText(int APosition) const;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void RemoveCornerSymbols(TCornerControls& C);
    void SetSymbolPos(TGdrSymbol* S, Integer AY, bool ARight, Integer AOffs);
    int FCurrentTab = -1;
};

// True when closed with OK; ASetUpChanged (only then written) tells that the settings of the
// size it was opened with were saved. No paper-size table for the size: false, no dialog.
bool ShowPotentialSetupDialog(const String& ASizeName, bool& ASetUpChanged, bool AInchMode);
