/*
 * Connects the pointer and screen controls with the program settings: the widgets are built once,
 * filled from the settings at each opening and written back on Ok. Create runs first, because the
 * other methods use the widget pointers and the table FOkChecks it sets up. One row of that table
 * gives a box its caption, its loading and its storing. Some controls write their setting the
 * moment the user changes them, while others wait for Ok, which acts in the steps os_Page and
 * os_Display. Handlers that store test InitControls so that filling the page is not taken for user
 * input.
 */
#include "options/PointerPage.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "foundation/gui/UiHelpers.h"
#include "model/ApplicationData.h"
#include "options/OptionsHost.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The line gap is kept in the drawing's application data under this section and key, not in the
// program settings, so each project has its own choice.
const String LineGapSection = QStringLiteral("[LineGap]");
const String LineGapKey = QStringLiteral("LineGapStatus");

// Loses-focus hook of the message-time bar.
class TFocusOutFilter : public QObject {
public:
    // The parent owns the filter and the callback lives inside it, so with the watched bar as
    // parent all of them end together.
    TFocusOutFilter(QObject* AParent, std::function<void()> AOnFocusOut)
        : QObject(AParent), FOnFocusOut(std::move(AOnFocusOut))
    {}
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // The event is only observed. The base class result is returned, so the bar still handles
        // its own loss of focus.
        if (AEvent->type() == QEvent::FocusOut)
            FOnFocusOut();
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FOnFocusOut;
};

// Text before the first bar, or the whole text when there is none: "A|B" gives "A", and "|B" gives
// an empty string.
String BeforeBar(const String& AText)
{
    const qsizetype Bar = AText.indexOf(u'|');
    return Bar < 0 ? AText : AText.left(Bar);
}

// ALine is the arrow-key step, APage the page step and ATicks the distance between marks. The
// range also limits later setValue calls: a bar from 10 to 400 shows a stored 900 as 400.
QSlider* MakeBar(QWidget* AParent, const char* AName, int AMin, int AMax, int ALine, int APage,
                 int ATicks)
{
    auto* Bar = new QSlider(Qt::Horizontal, AParent);
    Bar->setObjectName(QString::fromLatin1(AName));
    Bar->setRange(AMin, AMax);
    Bar->setSingleStep(ALine);
    Bar->setPageStep(APage);
    Bar->setTickInterval(ATicks);
    Bar->setTickPosition(QSlider::TicksBelow);
    return Bar;
}

} // namespace

// Looks for the first unit whose suffix equals the stored one. The result counts from 1, while
// combo box items count from 0, so callers subtract 1 before selecting an item.
int SettingsMeasureUnit()
{
    const String Suffix = Defs() ? Defs()->MeasureUnit() : String();
    for (int U = 1; U <= UnitCount; ++U)
        if (UnitSuffix(U) == Suffix)
            return U;
    // Reached when no suffix is equal, for example for an entry in other letter case, since the
    // comparison is exact.
    return 2;
}

// The sheet is returned without a parent for the caller to place. It is also the context of the
// connections, which end with it; the lambdas capture this, so the page object has to live as long
// as the sheet can send signals.
QWidget* TPointerPage::Create(TOptionsDialog& ADialog)
{
    FDialog = &ADialog;
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("TabSheet3"));
    auto* Grid = new QGridLayout(Sheet);
    auto Check = [Sheet](const char* AName) {
        auto* B = new QCheckBox(Sheet);
        B->setObjectName(QString::fromLatin1(AName));
        return B;
    };
    auto Combo = [Sheet](const char* AName) {
        auto* B = new QComboBox(Sheet);
        B->setObjectName(QString::fromLatin1(AName));
        return B;
    };
    auto Label = [Sheet](const char* AName) {
        auto* L = new QLabel(Sheet);
        L->setObjectName(QString::fromLatin1(AName));
        return L;
    };
    GridBox = Combo("GridBox");
    CrossHairIsOn = Check("CrossHairIsOn");
    SmallCrossHair = Check("SmallCrossHair");
    MouseCursorIsOn = Check("MouseCursorIsOn");
    OrthoRubberBand = Check("OrthoRubberBand");
    SnapRubberBand = Check("SnapRubberBand");
    NetRoutingOn = Check("NetRoutingOn");
    ListUnitLabel = Label("ListUnitLabel");
    ListUnitSelector = Combo("ListUnitSelector");
    MiddleLabel = Label("MiddleMouseLabel");
    ComboBoxMiddleMouseButtonFunction = Combo("ComboBoxMiddleMouseButtonFunction");
    WheelLabel = Label("MouseWheelLabel");
    ComboBoxMouseWheelFunction = Combo("ComboBoxMouseWheelFunction");
    HintsIsOn = Check("HintsIsOn");
    ShowPopupInformation = Check("ShowPopupInformation");
    ShowPopupHelp = Check("ShowPopupHelp");
    PageTabsIsOn = Check("PageTabsIsOn");
    BackGroundIsBlack = Check("BackGroundIsBlack");
    ViewWindowIsOn = Check("ViewWindowIsOn");
    TreeViewWindowIsOn = Check("TreeViewWindowIsOn");
    TreeViewOnInDesignSymbChk = Check("TreeViewOnInDesignSymbChk");
    PaperSizeFrameIsOn = Check("PaperSizeFrameIsOn");
    PrinterSizeFrameIsOn = Check("PrinterSizeFrameIsOn");
    PickMenuIsOn = Check("PickMenuIsOn");
    MarkerAutoZoom = Check("MarkerAutoZoom");
    MarkerZoomLevel = MakeBar(Sheet, "MarkerZoomLevel", 10, 400, 5, 25, 20);
    AlphablendChk = Check("AlphablendChk");
    AlphablendBar = MakeBar(Sheet, "AlphablendBar", 55, 255, 5, 25, 10);
    AskForSymbolName = Check("AskForSymbolName");
    KeepZoom = Check("KeepZoom");
    KeepPageZoom = Check("KeepPageZoom");
    Ortho45 = Check("Ortho45");
    StraightenLines = Check("StraightenLines");
    UseCompPreText = Check("UseCompPreText");
    AlignGrid = Check("AlignGrid");
    GridOnListsChk = Check("GridOnListsChk");
    FlatButtonsOn = Check("FlatButtonsOn");
    GradientBarsChk = Check("GradientBarsChk");
    GradientPickMenuChk = Check("GradientPickMenuChk");
    chkUseLargeIcons = Check("chkUseLargeIcons");
    ShowScrollBars = Check("ShowScrollBars");
    AutoHideScrollBar = Check("AutoHideScrollBar");
    ChkAutoShowAvailWin = Check("ChkAutoShowAvailWin");
    ChkAutoShowAvail = Check("ChkAutoShowAvail");
    // Hidden and left out of the layout below, yet still a row of FOkChecks, so its setting is
    // loaded and stored like the others.
    ChkAutoShowAvail->hide();
    // The bar position is not shown as it is: MessageTimeFromBar turns it into the time, both for
    // the label and for storing.
    MessageDisplayTimeBar = MakeBar(Sheet, "MessageDisplayTimeBar", 0, 2000, 100, 100, 100);
    MessageDisplayTimeLabel = Label("MessageDisplayTimeLabel");
    LineGapLabel = Label("LineGapLabel");
    LineGapSelection = Combo("LineGapSelection");

    // Three columns of boxes, then the rows of choices.
    const std::vector<QWidget*> Boxes = {CrossHairIsOn,
                                         SmallCrossHair,
                                         MouseCursorIsOn,
                                         OrthoRubberBand,
                                         SnapRubberBand,
                                         NetRoutingOn,
                                         HintsIsOn,
                                         ShowPopupInformation,
                                         ShowPopupHelp,
                                         PageTabsIsOn,
                                         BackGroundIsBlack,
                                         ViewWindowIsOn,
                                         TreeViewWindowIsOn,
                                         TreeViewOnInDesignSymbChk,
                                         PaperSizeFrameIsOn,
                                         PrinterSizeFrameIsOn,
                                         PickMenuIsOn,
                                         AskForSymbolName,
                                         KeepZoom,
                                         KeepPageZoom,
                                         Ortho45,
                                         StraightenLines,
                                         UseCompPreText,
                                         AlignGrid,
                                         GridOnListsChk,
                                         FlatButtonsOn,
                                         GradientBarsChk,
                                         GradientPickMenuChk,
                                         chkUseLargeIcons,
                                         ShowScrollBars,
                                         AutoHideScrollBar,
                                         ChkAutoShowAvailWin,
                                         MarkerAutoZoom,
                                         AlphablendChk};
    int Row = 0;
    // Filled row by row, three to a row: index 32, MarkerAutoZoom, lands in row 10, column 2.
    for (size_t I = 0; I < Boxes.size(); ++I)
        Grid->addWidget(Boxes[I], int(I / 3), int(I % 3));
    // Rounds up to the first free row: 34 boxes give 36 / 3 = 12, as rows 0 to 11 are taken. Both
    // sliders go in that row, so only the second call moves Row on.
    Row = int((Boxes.size() + 2) / 3);
    Grid->addWidget(MarkerZoomLevel, Row, 2);
    Grid->addWidget(AlphablendBar, Row++, 1);
    const std::pair<QWidget*, QWidget*> Pairs[] = {
        {new QLabel(Sheet), GridBox},
        {ListUnitLabel, ListUnitSelector},
        {MiddleLabel, ComboBoxMiddleMouseButtonFunction},
        {WheelLabel, ComboBoxMouseWheelFunction},
        {MessageDisplayTimeLabel, MessageDisplayTimeBar},
        {LineGapLabel, LineGapSelection},
    };
    // The grid label has no member of its own. LoadResourceStrings finds it again by this name, so
    // the two strings must stay the same.
    Pairs[0].first->setObjectName(QStringLiteral("GridBoxLabel"));
    for (const auto& [L, W] : Pairs) {
        Grid->addWidget(L, Row, 0);
        Grid->addWidget(W, Row++, 1, 1, 2);
    }
    // The empty row after the last pair takes the spare height, which keeps the controls together
    // at the top.
    Grid->setRowStretch(Row, 1);

    // Items stand in unit order, so an item index plus 1 is the unit number. Init and UnitSelected
    // both depend on this.
    for (int U = 1; U <= UnitCount; ++U)
        ListUnitSelector->addItem(UnitSuffix(U));

    // The clicked signal does not come from setChecked, so CursorClicked can set both boxes
    // without being called again.
    QObject::connect(CrossHairIsOn, &QCheckBox::clicked, Sheet,
                     [this](bool AOn) { CursorClicked(true, AOn); });
    QObject::connect(MouseCursorIsOn, &QCheckBox::clicked, Sheet,
                     [this](bool AOn) { CursorClicked(false, AOn); });
    // The toggled signal also comes from setChecked, so dependent controls follow when Init loads
    // these boxes, not just when the user clicks.
    for (QCheckBox* B : {KeepZoom, ShowScrollBars, AlphablendChk, MarkerAutoZoom, GradientBarsChk,
                         TreeViewWindowIsOn})
        QObject::connect(B, &QCheckBox::toggled, Sheet, [this] { ShowVisibility(); });
    QObject::connect(AlphablendChk, &QCheckBox::clicked, Sheet,
                     [this] { ApplyAlphaBlendPreview(); });
    QObject::connect(AlphablendBar, &QSlider::valueChanged, Sheet,
                     [this] { ApplyAlphaBlendPreview(); });
    QObject::connect(ListUnitSelector, &QComboBox::activated, Sheet,
                     [this](int AIndex) { UnitSelected(AIndex); });
    // Sent only when the value really changes, which is why Init writes the label once more
    // itself.
    QObject::connect(MessageDisplayTimeBar, &QSlider::valueChanged, Sheet, [this](int AValue) {
        MessageDisplayTimeLabel->setText(
            Format(GetLanguageText(1513), {MessageTimeFromBar(AValue)}));
    });
    // While the bar is dragged just the label follows. The setting is written when the bar loses
    // the focus, and Ok does not store it.
    MessageDisplayTimeBar->installEventFilter(
        new TFocusOutFilter(MessageDisplayTimeBar, [this] { StoreMessageTime(); }));

    // Stored at once, so Cancel keeps them.
    auto AtOnce = [this, Sheet](QCheckBox* ABox, TKvnKey AKey, std::function<void()> AAfter) {
        // An empty AAfter tests as false, so passing {} means that nothing follows the storing.
        QObject::connect(ABox, &QCheckBox::clicked, Sheet, [this, ABox, AKey, AAfter] {
            if (FDialog->InitControls())
                return;
            StoreKeyCheck(ABox, AKey);
            if (AAfter)
                AAfter();
        });
    };
    AtOnce(NetRoutingOn, kk_NetRouterOn, {});
    AtOnce(FlatButtonsOn, kk_FlatButtons, {});
    AtOnce(GradientBarsChk, kk_GradientBars, {});
    AtOnce(GradientPickMenuChk, kk_GradientPickMenu, {});
    // The message appears after every click by the user, whether the box was switched on or off.
    AtOnce(chkUseLargeIcons, kk_UseLargeIcons,
           [] { MessageDlgOk(String(), GetLanguageText(2778), mtInformation); });
    auto AtOnceIndex = [this, Sheet](QComboBox* ABox, TKvnKey AKey) {
        // The activated signal also comes when the user picks the item already shown, so the
        // stored number is compared first and an equal one is not written again.
        QObject::connect(ABox, &QComboBox::activated, Sheet, [this, AKey](int AIndex) {
            if (!FDialog->InitControls() && Defs() && Defs()->GetInt(AKey) != AIndex)
                Defs()->SetInt(AKey, AIndex);
        });
    };
    AtOnceIndex(ComboBoxMiddleMouseButtonFunction, kk_MouseMiddleButtonFunction);
    AtOnceIndex(ComboBoxMouseWheelFunction, kk_MouseWheelFunction);
    // Needs a drawing. The item index 0 to 2 is what gets written, and Init reads it back as an
    // index.
    QObject::connect(LineGapSelection, &QComboBox::activated, Sheet, [this](int AIndex) {
        if (TDrawing* Project = FDialog->Drawing(); Project && !FDialog->InitControls())
            Project->ApplicationData()->WriteInteger(LineGapSection, LineGapKey, AIndex);
    });

    // A box added here needs no further code for its text, its loading and its storing in step
    // os_Display. Boxes that are stored at once or in another step, or that need special handling,
    // stay outside the table and are listed separately in LoadResourceStrings and Init.
    FOkChecks = {
        {HintsIsOn, kk_HintsIsOn, 619},
        {ShowPopupInformation, kk_ShowPopupInformation, 1662},
        {ShowPopupHelp, kk_ShowPopupHelp, 1663},
        {PageTabsIsOn, kk_PageTabsetIsOn, 620},
        {BackGroundIsBlack, kk_UseBlackBackGround, 621},
        {ViewWindowIsOn, kk_ViewWindowOn, 622},
        {TreeViewWindowIsOn, kk_TreeViewWindowOn, 1661},
        {TreeViewOnInDesignSymbChk, kk_TreeViewOnInDesignSymb, 2297},
        {ShowScrollBars, kk_ScrollBarsOn, 1739},
        {AutoHideScrollBar, kk_AutoHideScrollBars, 1805},
        {AlphablendChk, kk_Alphablend, 2605},
        {MarkerAutoZoom, kk_MarkerAutoZoom, 4517},
        {AskForSymbolName, kk_AskForSymbolName, 1041},
        {KeepZoom, kk_KeepZoom, 578},
        {KeepPageZoom, kk_KeepPageZoom, 1336},
        {Ortho45, kk_Ortho45, 1178},
        {StraightenLines, kk_StraightenLines, 1390},
        {UseCompPreText, kk_UseCompPreText, 1376},
        {AlignGrid, kk_AlignGrid, 1099},
        {GridOnListsChk, kk_GridOnLists, 2518},
        {ChkAutoShowAvailWin, kk_AutoActivateShowAvailWin, 2950},
        {ChkAutoShowAvail, kk_AutoActivateShowAvail, 2949},
    };
    return Sheet;
}

// Clearing the combo boxes drops their selection, so after a change of language the current items
// have to be selected again, as Init does.
void TPointerPage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    auto* GridLabel = GridBox->parentWidget()->findChild<QLabel*>(QStringLiteral("GridBoxLabel"));
    GridLabel->setText(GetLanguageText(609));
    GridBox->clear();
    // The setting kk_GridStatus holds the item index, so the order of these three texts is part of
    // the stored format.
    for (Word T : {610, 611, 612})
        GridBox->addItem(GetLanguageTextNoHotkey(T));
    // For UseCompPreText this sets the raw text with its placeholder. Init puts the actual
    // character in.
    for (const TKeyCheck& C : FOkChecks)
        C.Box->setText(GetLanguageText(C.Caption));
    const std::pair<QCheckBox*, Word> Others[] = {
        {CrossHairIsOn, 613},      {SmallCrossHair, 614},       {MouseCursorIsOn, 615},
        {OrthoRubberBand, 616},    {SnapRubberBand, 617},       {NetRoutingOn, 1777},
        {PaperSizeFrameIsOn, 623}, {PrinterSizeFrameIsOn, 624}, {PickMenuIsOn, 626},
        {FlatButtonsOn, 1514},     {GradientBarsChk, 2519},     {GradientPickMenuChk, 2520},
        {chkUseLargeIcons, 2787},
    };
    for (const auto& [Box, Text] : Others)
        Box->setText(GetLanguageText(Text));
    ListUnitLabel->setText(GetLanguageText(618));
    MiddleLabel->setText(GetLanguageText(2908));
    WheelLabel->setText(GetLanguageText(4122));
    ComboBoxMiddleMouseButtonFunction->clear();
    ComboBoxMiddleMouseButtonFunction->addItems(
        {GetLanguageTextNoHotkey(369), GetLanguageText(2907)});
    ComboBoxMouseWheelFunction->clear();
    // Text 369 is the second item here but the first in the middle-button list, so the same stored
    // index has a different meaning under the two keys.
    ComboBoxMouseWheelFunction->addItems(
        {BeforeBar(GetLanguageText(455)), GetLanguageTextNoHotkey(369)});
    MarkerZoomLevel->setToolTip(GetLanguageText(4519));
    LineGapLabel->setText(GetLanguageText(4334));
    LineGapSelection->clear();
    for (Word T : {4335, 4336, 4337})
        LineGapSelection->addItem(GetLanguageText(T));
}

// The values must stand in the field order of TPointerChoice: cross-hair, small cross-hair, mouse
// cursor.
TPointerChoice TPointerPage::Choice() const
{
    return {CrossHairIsOn->isChecked(), SmallCrossHair->isChecked(), MouseCursorIsOn->isChecked()};
}

// ACrossHair tells which of the two boxes was clicked and AOn its new state. PointerClicked
// decides the resulting pair, which may change the other box too. SmallCrossHair is not written
// back, just shown or hidden to suit.
void TPointerPage::CursorClicked(bool ACrossHair, bool AOn)
{
    const TPointerChoice C = PointerClicked(Choice(), ACrossHair, AOn);
    CrossHairIsOn->setChecked(C.CrossHair);
    MouseCursorIsOn->setChecked(C.MouseCursor);
    ShowVisibility();
}

// Derives the state of dependent controls from the boxes that govern them. Hiding or disabling
// leaves the check mark alone, so Ok still stores the value of a control that cannot be seen.
void TPointerPage::ShowVisibility()
{
    const bool Project = !FDialog->DesignSymbol();
    SmallCrossHair->setVisible(CrossHairIsOn->isChecked());
    // A KeepZoom that is checked but disabled, as in symbol design, also disables this box.
    KeepPageZoom->setEnabled(KeepZoom->isChecked() && KeepZoom->isEnabled());
    AutoHideScrollBar->setEnabled(ShowScrollBars->isChecked());
    AlphablendBar->setVisible(AlphablendChk->isChecked());
    AlphablendBar->setEnabled(Project);
    MarkerZoomLevel->setEnabled(Project && MarkerAutoZoom->isChecked());
    GradientPickMenuChk->setVisible(GradientBarsChk->isChecked());
    TreeViewOnInDesignSymbChk->setVisible(TreeViewWindowIsOn->isChecked());
}

// The settings object must exist by now. Boxes are loaded first, then limited by program type and
// symbol design, and ShowVisibility comes last because it reads the states set before.
void TPointerPage::Init(TOptionsDialog& ADialog)
{
    TDefsObject& S = *Defs();
    // Starts anew at each opening, so Ok refills the main window's boxes only if a unit was picked
    // this time.
    ListUnitSelectorChanged = false;
    // Limited to the three items: a stored 7 selects index 2. Ok compares with the stored number,
    // finds 7 and 2 different and writes 2.
    GridBox->setCurrentIndex(int(qBound<Int64>(Int64(0), S.GetInt(kk_GridStatus), Int64(2))));
    GridBox->setEnabled(!S.Locked(kk_GridStatus));
    for (const TKeyCheck& C : FOkChecks)
        LoadKeyCheck(C.Box, C.Key);
    LoadKeyCheck(CrossHairIsOn, kk_CrossHair);
    LoadKeyCheck(SmallCrossHair, kk_SmallCrossHairs);
    LoadKeyCheck(MouseCursorIsOn, kk_MouseCursor);
    LoadKeyCheck(OrthoRubberBand, kk_OrthoRubberBand);
    LoadKeyCheck(SnapRubberBand, kk_SnapRubberBand);
    LoadKeyCheck(NetRoutingOn, kk_NetRouterOn);
    LoadKeyCheck(FlatButtonsOn, kk_FlatButtons);
    LoadKeyCheck(chkUseLargeIcons, kk_UseLargeIcons);
    LoadKeyCheck(GradientPickMenuChk, kk_GradientPickMenu);
    // Gradient bars need a theme of an older system; here they stay off and disabled.
    GradientBarsChk->setChecked(S.GradientBars());
    GradientBarsChk->setEnabled(false);
    GradientPickMenuChk->setEnabled(false);
    // Without a host the three boxes below show fixed defaults and are disabled, and Ok leaves
    // their values alone.
    IOptionsHost* Host = OptionsHost();
    PaperSizeFrameIsOn->setChecked(Host ? Host->FrameIsOn() : true);
    PrinterSizeFrameIsOn->setChecked(Host ? Host->PrinterFrameIsOn() : false);
    PickMenuIsOn->setChecked(Host ? Host->PickMenuIsOn() : true);
    for (QCheckBox* B : {PaperSizeFrameIsOn, PrinterSizeFrameIsOn, PickMenuIsOn})
        B->setEnabled(Host != nullptr);
    MarkerZoomLevel->setValue(int(S.GetInt(kk_MarkerZoomLevel)));
    AlphablendBar->setValue(int(qBound<Int64>(Int64(50), S.GetInt(kk_AlphablendVal), Int64(255))));
    // The character becomes part of the caption. When it is a space the box is hidden.
    const QChar PreText = S.GetChar(kk_CompPreText);
    UseCompPreText->setText(Format(GetLanguageText(1376), {String(PreText)}));
    UseCompPreText->setVisible(PreText != u' ');
    const int Program = ProgramType();
    // Boxes hidden for a program type remain in FOkChecks and keep their loaded values, so Ok
    // writes back what was read.
    AskForSymbolName->setVisible(Program != 1);
    AlignGrid->setVisible(Program != 1);
    GridOnListsChk->setVisible(Program == 2 || Program == 3);

    // Unit 2 selects item 1.
    ListUnitSelector->setCurrentIndex(qBound(1, SettingsMeasureUnit(), UnitCount) - 1);
    ListUnitSelector->setEnabled(!S.Locked(kk_MeasureUnit));
    ComboBoxMiddleMouseButtonFunction->setCurrentIndex(
        int(qBound<Int64>(Int64(0), S.GetInt(kk_MouseMiddleButtonFunction), Int64(1))));
    ComboBoxMouseWheelFunction->setCurrentIndex(
        int(qBound<Int64>(Int64(0), S.GetInt(kk_MouseWheelFunction), Int64(1))));
    // A stored time above the end of the bar is cut and written back at once: 5000 becomes 2000.
    // The setting and the bar then agree even if the dialog is left without Ok.
    if (S.GetInt(kk_MessageDisplayTime) > MessageDisplayTimeBar->maximum())
        S.SetInt(kk_MessageDisplayTime, MessageDisplayTimeBar->maximum());
    MessageDisplayTimeBar->setValue(int(S.GetInt(kk_MessageDisplayTime)));
    // If the loaded value equals the bar's present one, no signal comes and the label would stay
    // empty, for example with 0 at the first opening.
    MessageDisplayTimeLabel->setText(
        Format(GetLanguageText(1513), {MessageTimeFromBar(MessageDisplayTimeBar->value())}));

    TDrawing* Project = ADialog.Drawing();
    LineGapSelection->setVisible(Project != nullptr);
    LineGapLabel->setVisible(Project != nullptr);
    if (Project)
        LineGapSelection->setCurrentIndex(
            qBound(0, Project->ApplicationData()->ReadInteger(LineGapSection, LineGapKey, 0), 2));

    // Outside symbol design only.
    const bool Active = !ADialog.DesignSymbol();
    // Combined with the present state, so a box that is already disabled is not enabled again
    // here.
    for (QCheckBox* B : {PageTabsIsOn, MarkerAutoZoom, AlphablendChk, KeepZoom})
        B->setEnabled(Active && B->isEnabled());
    ShowVisibility();
}

void TPointerPage::StoreMessageTime()
{
    if (FDialog->InitControls() || !Defs())
        return;
    const int Time = MessageTimeFromBar(MessageDisplayTimeBar->value());
    // Compared first, so merely passing through the bar with the focus writes nothing.
    if (Defs()->GetInt(kk_MessageDisplayTime) != Time)
        Defs()->SetInt(kk_MessageDisplayTime, Time);
}

// Takes effect at once, without waiting for Ok. Item 1 saves unit 2, then the heights are set for
// that unit and the main window's height box is filled again from them.
void TPointerPage::UnitSelected(int AIndex)
{
    if (FDialog->InitControls() || AIndex < 0 || !Defs())
        return;
    TDefsObject& S = *Defs();
    S.SaveMeasureUnitIndex(AIndex + 1);
    S.DoSetHeightByMeassure(AIndex + 1);
    if (IOptionsHost* Host = OptionsHost())
        if (QComboBox* Heights = Host->HeightCoteBox()) {
            // The position is kept rather than the text, since the texts may differ in the new
            // unit. At most ten heights are listed, and a position past the new end is not
            // restored.
            const int Was = Heights->currentIndex();
            Heights->clear();
            for (int I = 0; I < qMin(10, S.Heights()->Count()); ++I)
                Heights->addItem(S.Heights()->Strings(I));
            if (Was < Heights->count())
                Heights->setCurrentIndex(Was);
        }
    ListUnitSelectorChanged = true;
}

void TPointerPage::UpdateMeasureUnitBoxes()
{
    IOptionsHost* Host = OptionsHost();
    if (!Host)
        return;
    // Read from the settings, where UnitSelected has already saved the new unit, and not from the
    // selector.
    const int Unit = SettingsMeasureUnit();
    const bool Inch = Unit == UnitInch;
    // The flag chooses the filling: true for line widths, false for step sizes. Each box may be
    // missing on its own and is then passed over.
    const std::tuple<QComboBox*, Word, bool> Boxes[] = {
        {Host->LineWidthBox(), 498, true},
        {Host->ArcLineWidthBox(), 482, true},
        {Host->ArcRadiusBox(), 479, false},
    };
    for (const auto& [Box, Hint, Width] : Boxes) {
        if (!Box)
            continue;
        const int Was = Box->currentIndex();
        if (Width)
            FillLineWidthComboBox(Box, Unit);
        else
            FillStepSizeComboBox(Box, Unit);
        // Keeps the former position where the new list has one, else takes the first item:
        // position 12 of a list that now has 10 entries becomes 0.
        Box->setCurrentIndex(Was >= 0 && Was < Box->count() ? Was : 0);
        const String UnitWord = Inch ? GetLanguageText(4485) : QStringLiteral("mm");
        Box->setToolTip(HintWithUnit(Format(GetLanguageText(Hint), {UnitWord}),
                                     Inch ? UnitWord : UnitSuffix(Unit)));
    }
}

// Shows the transparency on the tool windows straight away but stores nothing. The visibility test
// keeps the values set by Init from reaching the windows before the dialog is on screen.
void TPointerPage::ApplyAlphaBlendPreview()
{
    if (!FDialog->isVisible())
        return;
    IOptionsHost* Host = OptionsHost();
    if (!Host)
        return;
    Host->SetToolWindowsAlphaBlend(AlphablendChk->isChecked(), AlphablendBar->value());
}

void TPointerPage::Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog)
{
    TDefsObject& S = *Defs();
    TOptionsResult& R = ADialog.Result();
    if (AStep == os_Page) {
        // The single bar is needed: both calls must run, whereas a double bar would skip storing
        // the second box as soon as the first reports a change.
        if (StoreKeyCheck(OrthoRubberBand, kk_OrthoRubberBand) |
            StoreKeyCheck(SnapRubberBand, kk_SnapRubberBand))
            R.CursorUpdate = true;
        return;
    }
    if (AStep != os_Display)
        return;
    if (S.GetInt(kk_GridStatus) != GridBox->currentIndex()) {
        S.SetInt(kk_GridStatus, GridBox->currentIndex());
        R.GlobalRedraw = true;
    }
    for (const TKeyCheck& C : FOkChecks) {
        const bool Changed = StoreKeyCheck(C.Box, C.Key);
        // Just two rows of the table ask for a redraw; a changed background also sets its own
        // flag.
        if (Changed && (C.Key == kk_PageTabsetIsOn || C.Key == kk_UseBlackBackGround))
            R.GlobalRedraw = true;
        if (Changed && C.Key == kk_UseBlackBackGround)
            R.BackgroundChanged = true;
    }
    if (S.GetInt(kk_AlphablendVal) != AlphablendBar->value())
        S.SetInt(kk_AlphablendVal, AlphablendBar->value());
    if (S.GetInt(kk_MarkerZoomLevel) != MarkerZoomLevel->value())
        S.SetInt(kk_MarkerZoomLevel, MarkerZoomLevel->value());
    const TPointerChoice Now = Choice();
    const TPointerChoice Stored{S.GetBool(kk_CrossHair), S.GetBool(kk_SmallCrossHairs),
                                S.GetBool(kk_MouseCursor)};
    // The three values are written together as soon as one differs, and a single cursor update
    // covers them.
    if (!(Now == Stored)) {
        S.SetBool(kk_CrossHair, Now.CrossHair);
        S.SetBool(kk_SmallCrossHairs, Now.SmallCrossHair);
        S.SetBool(kk_MouseCursor, Now.MouseCursor);
        R.CursorUpdate = true;
    }
    if (IOptionsHost* Host = OptionsHost()) {
        // The old states have to be read before the Save calls below, or the comparison would find
        // no difference and no redraw would be asked for. The pick menu needs none.
        if (Host->FrameIsOn() != PaperSizeFrameIsOn->isChecked() ||
            Host->PrinterFrameIsOn() != PrinterSizeFrameIsOn->isChecked())
            R.GlobalRedraw = true;
        Host->SaveFrameIsOn(PaperSizeFrameIsOn->isChecked());
        Host->SavePrinterFrameIsOn(PrinterSizeFrameIsOn->isChecked());
        Host->SavePickMenuIsOn(PickMenuIsOn->isChecked());
    }
    // The unit itself was saved when it was picked; just the line-width and radius boxes of the
    // main window wait until here.
    if (ListUnitSelectorChanged)
        UpdateMeasureUnitBoxes();
}
