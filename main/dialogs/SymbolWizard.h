#pragma once

// The symbol wizard: a box symbol (rectangle or circle, pins on any side, a reference letter,
// colours, mechanical or electrical) described by its controls and written as a symbol code
// ("#x20mmy10mmt4e"), previewed through the code's decoder. Its settings are remembered for the
// rest of the run on every OK.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TAdvDropDownColor;
class TCanvasSymbol;
class TDefTexts;
class TDocWindow;

// What the wizard's controls describe; also the run's memory (the defaults are the first run's).
struct TSymbolWizardSettings {
    struct TSide {
        bool On = false;
        bool ByNumber = true;
        String Count = QStringLiteral("1");
        String Names = QStringLiteral("1");
        bool operator==(const TSide&) const = default;
    };
    // Pin layouts, as the layout buttons stand.
    enum TPinLayout {
        plInside,
        plOutside,
        plWithLines
    };

    bool Rectangle = true;
    String Width = QStringLiteral("20");
    String Height = QStringLiteral("10");
    String Circle = QStringLiteral("5");
    TColor LineColor = clBlack;
    bool Filled = false;
    TColor FillColor = clWhite;
    // Top, bottom, left, right.
    std::array<TSide, 4> Sides{};
    String RefChar = QStringLiteral("A");
    // Unset until the first OK: the caller's default is used.
    std::optional<bool> Mechanical;
    TPinLayout PinLayout = plOutside;
    int LineLengthIndex = 0;
    bool operator==(const TSymbolWizardSettings&) const = default;
};

// The symbol code of ASettings in unit AUnitIndex (1..6, its suffix after every length), cut to
// 254 characters; AOnlyDimension gets the shape part alone. AMechanical is the kind written.
String SymbolWizardCode(const TSymbolWizardSettings& ASettings, int AUnitIndex, bool AMechanical,
                        String* AOnlyDimension = nullptr);

class TSymbolWizardDialog : public TMrlDialog {
    Q_OBJECT
public:
    TSymbolWizardDialog(const TDefTexts* ADefTexts, int AUnitIndex, Integer ASnap,
                        TColor ABackColor, QWidget* AOwner = nullptr);
    ~TSymbolWizardDialog() override;

    // Sets every control from ASettings (the mechanical flag: AMechanical) and builds the preview.
    void Load(const TSymbolWizardSettings& ASettings, bool AMechanical);
    // The settings as the controls stand.
    TSymbolWizardSettings Settings() const;
    // Writes the code, decodes it and, when it decodes, takes it as the result, captions the
    // window with it and draws the preview. Nothing changes for a code that does not decode.
    void BuildSymbol();
    // The last code that decoded (empty when none did) and the shape part of the current code.
    const String& Result() const { return FRESULT; }
    const String& OnlyDimension() const { return fOnlyDimension; }
    // The preview as last drawn.
    QImage PreviewImage() const;

    // The designer hand-over: nil hides the design button. The button starts designing the
    // result on this window; AParent (may be nil) is the window that opened the wizard.
    void SetDesignWindow(TDocWindow* AWindow, QWidget* AParent);
    // The design button pressed: the wizard closes with Cancel after the designer started.
    bool DesignRequested() const { return FDesignRequested; }

    struct TSideControls {
        QWidget* Panel = nullptr;
        QCheckBox* Check = nullptr;
        QWidget* ConnsPanel = nullptr;
        QRadioButton* NumberBtn = nullptr;
        QRadioButton* NamesBtn = nullptr;
        QComboBox* CountBox = nullptr;
        QLineEdit* NamesEdit = nullptr;
        QLabel* NamesLbl = nullptr;
    };
    QRadioButton *SquareBtn = nullptr, *CircleBtn = nullptr;
    QLabel *WidthLbl = nullptr, *HeightLbl = nullptr;
    QLineEdit *WidthEdit = nullptr, *HeightEdit = nullptr, *CircleEdit = nullptr;
    // Top, bottom, left, right.
    std::array<TSideControls, 4> Sides{};
    QLabel* PinLayoutLbl = nullptr;
    QWidget* PinLayoutPanel = nullptr;
    QRadioButton *InsideBtn = nullptr, *OutsideBtn = nullptr, *WithLinesBtn = nullptr;
    QLabel* LineLengthLbl = nullptr;
    QComboBox* LineLengthBox = nullptr;
    QLabel* RefCharLbl = nullptr;
    QLineEdit* RefCharEdit = nullptr;
    QCheckBox* MechSymbolChk = nullptr;
    QLabel *LineColorLbl = nullptr, *FillColorLbl = nullptr;
    TAdvDropDownColor *LineColorBox = nullptr, *FillColorBox = nullptr;
    QCheckBox* FilledChk = nullptr;
    QLabel* ViewImage = nullptr;
    QPushButton *ButtonDesignSymbol = nullptr, *OKBtn = nullptr, *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void UpdateVisibility();
    // Ten pin line lengths of 1..10 snaps, in inch or mm as the unit is.
    void FillLineLengths();
    void Changed();
    void DesignClick();

    const TDefTexts* FDefTexts;
    int FDefUnitIndex;
    Integer FSnap;
    bool FMechSymbol = false;
    bool FLoading = false;
    bool FDesignRequested = false;
    TDocWindow* FDesignWindow = nullptr;
    QWidget* fParentWinHndl = nullptr;
    String FRESULT;
    String fOnlyDimension;
    std::unique_ptr<TCanvasSymbol> ISymbol;
    QImage FPreview;
};

// The wizard over the remembered settings; on OK Result is the code (its shape part alone with
// AOnlyDimension) and the settings are remembered; on Cancel Result is empty and nothing is.
// AMechDefault is the mechanical flag until one is remembered. ADesignWindow, when given, is the
// window whose symbol designer the design button starts; AParentWindow the window that opened
// the wizard (closed when the design is handed over). True on OK.
bool ShowSymbolWizard(const TDefTexts* ADefTexts, int AUnitIndex, Integer ASnap, String& AResult,
                      TColor ABackColor, bool AOnlyDimension, QWidget* AParentWindow,
                      bool AMechDefault, TDocWindow* ADesignWindow = nullptr);

// The main window keeps the window that opened the wizard, to return to it when symbol design
// ends. Absent: a wizard opened by another window offers no design button, since that window
// closes on the hand-over.
using TDesignReturnHook = std::function<void(QWidget* AWindow)>;
void SetSymbolDesignReturnHook(TDesignReturnHook AHook);

// The run's memory (tests start from the defaults).
const TSymbolWizardSettings& RememberedSymbolWizardSettings();
void ResetSymbolWizardMemory();
