#pragma once
// The main window's bars: the main tool bar and the object speed bars in the top tool-bar area,
// the left speed bar with the status panels at its foot, their look, and the transfer between
// the object bars and a document window's property links. One set serves every document window.

#include "docwindow/DocWindowTypes.h"
#include "foundation/Counters.h"
#include "foundation/SharedTypes.h"
#include "mainwindow/ObjectSpeedBars.h"
#include "model/ModelTypes.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QComboBox>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QHash>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;
class TMainForm;
class TSymbolLink;
class TTextLink;
class TArcLink;
class TLineLink;

// A colour drop-down: the pen colours with swatches; any other colour is added as an item.
class TColorDropDown : public QComboBox {
    Q_OBJECT
public:
    explicit TColorDropDown(QWidget* AParent = nullptr);
    TColor Color() const;
    void SetColor(TColor AColor);
    // Black and white change places in the swatches (black drawing background).
    void SetSwapBlackWhite(bool ASwap);
    // The five captions of the drop-down (current, standard, user, other, more colours).
    QStringList Captions;

private:
    void AddSwatch(TColor AColor);
    bool FSwap = false;
};

// The line-style table of the line-type box: one entry per item, in item order.
struct TLineStyleSelect {
    int Index = 0;
    std::array<TLineStyle, 46> Styles{};
    std::array<TFillStyle, 46> Fills{};
    std::array<const QStringList*, 46> Dists{};
    std::array<bool, 46> HasPict{};
};

// A style's item text: one character, the style number plus 65.
inline QChar LineStyleItemChar(int AStyle)
{
    return QChar(char16_t(AStyle + 65));
}

class TSpeedBars : public QObject, public IObjectSpeedBars {
    Q_OBJECT
public:
    explicit TSpeedBars(TMainForm& AForm);
    ~TSpeedBars() override;

    // ---- bars and buttons
    QToolBar* MainToolBar() const { return FMainToolBar; }
    QToolBar* LeftSpeedBar() const { return FLeftSpeedBar; }
    QToolBar* Bar(const char* AName) const;
    // A control of the bars by its name (buttons, boxes, panels).
    QObject* FindControl(const char* AName) const;
    template <class T> T* Control(const char* AName) const
    {
        return qobject_cast<T*>(FindControl(AName));
    }
    // The object bars in the order they are created.
    const std::vector<QToolBar*>& ObjectBars() const { return FObjectBars; }

    // Places the left bar's buttons, the gradient look and the snap panel (once at creation).
    void LoadSpeedBars();
    int LeftBarBottomPos() const { return FLeftBarBottomPos; }
    void ActivateSpeedButtons();
    // The chosen icon size, flat and gradient look on every bar.
    void UpdateToolBarLook();
    void SetSpeedButtonsFlat(bool AFlat);
    void SetBarsGradient(bool AGradient);
    void SetBarsGradientColor(TColor AEndColor, TColor AHotTrackColor);
    void RemoveBarsGradientBitMaps();
    bool BarsGradient() const { return FGradient; }
    TColor GradientEndColor() const { return FGradientEnd; }
    TColor HotTrackColor() const { return FHotTrack; }
    void UpdateDesignMode(bool AInDesignSymbol);
    // A configuration text as a button's caption or picture.
    void SetSpeedBtnCaption(QToolButton* AButton, const String& AText, bool AFromSysDir);
    void SetToolBtnCaption(QToolButton* AButton, const String& AText, bool AFromSysDir);
    // The run-time buttons of the Tools entries and plug-ins.
    QToolButton* AddToolButton(const String& AText, bool AFromSysDir);
    void RemoveUnusedToolButtons();
    // A new build of the Tools buttons starts; the buttons stay and are reused by name.
    void ClearToolsBtns() { FToolsBtns.clear(); }
    const std::vector<QPointer<QToolButton>>& ToolsBtns() const { return FToolsBtns; }
    void InsertToolbarButtonDynamic(QToolBar* AToolBar, QToolButton* AButton);
    int CalcMainToolBarMinWidth(bool ADoResize);
    int CalcToolBarMinWidth(QToolBar* AToolBar, bool ADoResize);
    // A bar was moved by the user: its place goes to the settings.
    void SpeedBarsEndBandMove(QToolBar* ABar);
    // Puts the main tool bar and the object bars where the settings say.
    void RestoreBarPlaces();
    void SetUndoControls(bool AUndoEnable, bool ARedoEnable, const String& ATitle);
    void LayBtnMouseEnter();
    QMenu* UndoMenu() const { return FUndoMenu; }
    QToolButton* MainButton(const char* AName) const;

    // The hints of the bars' controls in the interface language.
    void LoadHints();

    // ---- which object bar shows: at most one besides the main tool bar
    void ToolbarsOn(QToolBar* AToolBar);
    QToolBar* VisibleObjectBar() const;

    // ---- symbol bar
    void GetSymbolSpeedBarData(TSymbolLink& ALink, double APageScale);
    void SetSymbolSpeedBarData(TSymbolLink& ALink, bool ASetScale, double AScale, bool ALastValid);
    // The angle box of the symbol, text or area bar: its text, and an angle (tenths of a
    // degree) shown in it; other commands have none.
    String AngleBoxText(TKvnCommand ACommand) const;
    void SetAngleBox(TKvnCommand ACommand, Integer AAngle);
    void SetSymbolAngleBox(Integer AAngle);
    void SetTextAngleBox(Integer AAngle);
    void SetAreaAngleBox(Integer AAngle);
    const String& CurSymbolType() const { return FCurSymbolType; }

    // ---- text bar
    void GetTextSpeedBarData(TTextLink& ALink, double AScale);
    void SetTextSpeedBarData(TTextLink& ALink, bool ALastValid, double AScale);
    void SetLastTextBoxText(const String& AText, bool AUpperCase, TMainTextType ATextType);
    void SetSpeedBarTextType(TMainTextType AType);
    void SetTextTypeBox(TMainTextType AType);
    TMainTextType CurTextType() const { return FCurTextType; }
    void UpdateTextCountGrp();
    TTextCountRec& TextCountRec() { return FTextCountRec; }
    // The up-down of the step: up from 99 gives 1, down from 1 gives 99.
    void TextCountStep(bool AUp);
    // Mouse down and click on the count buttons (AUp: IncTextBtn).
    void CountButtonMouseDown(bool AUp, bool ACtrl);
    void CountButtonClick(bool AUp);

    // ---- arc bar
    void GetArcSpeedBarData(TArcLink& ALink);
    void SetArcSpeedBarData(TArcLink& ALink, bool ALastValid);

    // ---- line bar
    void InitLineStyleSelect();
    void SetLineStyles(const TLineStyleSelect& ASelect);
    const TLineStyleSelect& LineStyleSelect() const { return FLineStyleSelect; }
    TLineStyle GetLineStyle() const;
    void SetLineStyle(TLineStyle AStyle);
    void GetLineSpeedBarData(TLineLink& ALink);
    void SetLineSpeedBarData(TLineLink& ALink, bool ALastValid);
    TRouterLineData GetRouterLineData();
    void EnableLineSpeedBar(TKvnCommand ACommand);
    void UpdateLineSpeedBar(TLineMode ALineMode, bool AInDesignSymbol);
    // The picture of an item of the line-type box as the box draws it.
    QImage LineTypeItemImage(int AIndex, int AWidth, int AHeight) const;
    const QStringList& StdLineDists() const { return FDists[0]; }
    const QStringList& ChanDists() const { return FDists[1]; }
    // The pen the line bar shows (width 1/1000 mm, colour, style).
    void GetLinePen(Integer& AWidth, Integer& AColor, Integer& AStyle) const;
    void SetLinePen(Integer AWidth, Integer AColor, Integer AStyle);

    // ---- origin boxes
    bool GetOriginBoxes(String& AX, String& AY, String& AZ) const;
    void SetOriginBoxes(const String& AX, const String& AY, const String& AZ);

    // ---- height box (1/1000 mm)
    Integer HeightCoor();
    void SetHeightCoor(Integer AValue);
    // The height level a document window chose last (item index; out of range: unchanged).
    void ShowHeightCoteIndex(int AIndex);
    bool HeightToolBarOn() const;
    void SetHeightToolBarOn(bool AOn);
    bool HeightCoteChanged() const { return FHeightCoteChanged; }

    // ---- the speed boxes' keys and lists
    // The active window reads the bar of that control (Enter, a closed list).
    void SpeedBoxChange(QObject* AControl);
    void FocusActiveChild();

    // ---- colours
    void SetBackColor(TColor AColor);

    // ---- IObjectSpeedBars
    void UpdateAll(TDocWindow& AWindow) override;
    void SymbolBar(TDocWindow& AWindow) override;
    void ArcBar(TDocWindow& AWindow) override;
    void TextBar(TDocWindow& AWindow) override;
    void DesignBar(TDocWindow& AWindow) override;
    void LineBar(TDocWindow& AWindow, TLineMode AMode, bool AElectric, bool ADesign) override;
    void SetLastTextBox(const String& AText, int ATextType) override;
    String LastTextBoxText() const override;
    void MirrorButton(QAction* AAction) override;
    // A button of its own (not bound to the action) that shows the action's checked state.
    void SetMirrorAction(QToolButton* AButton, QAction* AAction);
    void SeparatorUpdate() override;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CreateMainToolBar();
    void CreateLeftSpeedBar();
    void CreateObjectBars();
    void CreateSymbolBar();
    void CreateDesignBar();
    void CreateLineBar();
    void CreateTextBar();
    void CreateArcBar();
    void CreateAreaBar();
    void CreateXYicoBar();
    QToolBar* NewObjectBar(const char* AName);
    QToolButton* AddActionButton(QToolBar* ABar, const char* AButton, const char* AAction,
                                 bool ACheckable = false);
    QComboBox* AddBox(QToolBar* ABar, const char* ALabel, const char* AName, const String& AText,
                      const QStringList& AItems, bool AEditable = true, int AWidth = 60);
    void PlaceLeftButton(const char* AName, bool AUsed);
    void LeftGap();
    void LoadDistanceLists();
    void WatchBox(QComboBox* ABox, int AKind);
    bool ActionMarked(const char* AName) const;
    void SetActionMark(const char* AName, int AMark) const;
    bool ButtonMarked(const char* AName) const;
    void SetButtonMark(const char* AName, int AMark) const;
    void RememberOtherColor(TColor AColor) const;
    void EnableCmd(int ACmdId, const char* AAction, bool AEnable) const;
    bool ActiveDesignsSymbol() const;
    void ApplyBarStyle();
    void GiveCaptionPictures();
    String BoxText(const char* AName) const;
    void SetBoxText(const char* AName, const String& AText) const;
    void RotateCurrentObject(QComboBox* ABox);

    // Registers a control under its name for the look-ups of the transfers.
    template <class T> T* Named(T* AControl, const char* AName)
    {
        AControl->setObjectName(QString::fromLatin1(AName));
        FControls.insert(QByteArray(AName), AControl);
        return AControl;
    }
    TMainForm& FForm;
    QHash<QByteArray, QObject*> FControls;
    QToolBar* FMainToolBar = nullptr;
    QToolBar* FLeftSpeedBar = nullptr;
    QWidget* FLeftPanel = nullptr;
    std::vector<QToolBar*> FObjectBars;
    std::vector<QPointer<QToolButton>> FToolsBtns;
    std::vector<std::pair<QPointer<QToolButton>, QPointer<QAction>>> FMirrors;
    QMenu* FUndoMenu = nullptr;
    int FLeftBarBottomPos = 0;
    bool FGradient = false;
    TColor FGradientEnd = 0;
    TColor FHotTrack = 0;
    bool FFlat = true;
    bool FLarge = false;
    String FCurSymbolType;
    TMainTextType FCurTextType = tt_None;
    TTextCountRec FTextCountRec{1, ns10, gs_Same};
    TLineStyleSelect FLineStyleSelect;
    std::array<QStringList, 4> FDists;
    Integer FHeightCoteCoor = 0;
    bool FHeightCoteChanged = false;
    bool FHeightCoteNewValue = false;
    bool FHeightAsked = false;
    bool FRotatingFromBox = false;
    bool FInSet = false;
};

// A measurement box's hint with its unit: "(mm)" before the long part, or at the end.
String MeasureBoxHint(const String& AHint, int AUnit);
// A count button's hint: the text without its part in parentheses, and the shortcut.
String CountButtonHint(const String& AText, const QKeySequence& AShortCut);

// Whether the platform's visual themes draw the bars (the gradient of the control bar needs
// them); on by default, tests switch it.
bool VisualThemesInUse();
void SetVisualThemesInUse(bool AValue);

// The reader of the height box when its text does not parse: true with a new text; false keeps
// the last valid height. Without one (tests, automation) the last valid height stays.
using THeightInputProc = std::function<bool(String& AText)>;
void SetHeightInputProc(THeightInputProc AProc);
