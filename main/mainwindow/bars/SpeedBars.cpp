// The main tool bar, the left speed bar and the look of every bar.

#include "mainwindow/bars/SpeedBars.h"

#include "commandcontrol/CmdCtrl.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/Gui.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "mainwindow/MainForm.h"
#include "platform/graphics/Canvas.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace {

// SetVisualThemesInUse only stores this flag and restyles nothing. A change reaches the style
// sheets when SetBarsGradient next runs, because that is where the flag is combined with the
// gradient setting.
bool GThemes = true;

// The main tool bar in its order: button name, action; a null action is a separator.
struct TMainButton {
    // The name becomes the object name of the button or separator, and the rest of the class finds
    // it by this text, so the spelling must match in every lookup, including the odd capitals of
    // "PastetoolBtn" and the letters of "ProjectReferncesToolBtn".
    const char* Name;
    const char* Action;
};
// The order matters beyond looks. Run-time buttons are inserted relative to
// ProjectReferncesToolBtn, and SeparatorUpdate decides the visibility of a separator from the
// buttons that stand before it.
const TMainButton MainButtons[] = {
    {"FileNewToolBtn", "ActFileNew"},
    {"FileOpenToolBtn", "ActFileOpen"},
    {"FileSaveToolBtn", "ActFileSave"},
    {"PrintSeparator", nullptr},
    {"FilePrintPageToolBtn", "ActFilePrintPage"},
    {"FilePrintToolBtn", "ActFilePrint"},
    {"AutoCmdSeparator", nullptr},
    {"AutoChangeCmdToolBtn", "ActFunctionsAutoChangeCmd"},
    {"LineToolBtn", "ActFunctionsLines"},
    {"SymbolToolBtn", "ActFunctionsSymbols"},
    {"TextToolBtn", "ActFunctionsTexts"},
    {"ArcToolBtn", "ActFunctionsArcs"},
    {"AreaToolBtn", "ActFunctionsAreas"},
    {"DrawToolBtn", "ActEditDraw"},
    {"EditSeparator", nullptr},
    {"CutToolBtn", "ActEditCut"},
    {"CopyToolBtn", "ActEditCopy"},
    {"PastetoolBtn", "ActEditPaste"},
    {"DeleteToolBtn", "ActEditDelete"},
    {"MoveToolBtn", "ActEditMove"},
    {"DataToolSeparator", nullptr},
    {"GetDataToolBtn", "ActEditGetData"},
    {"SetDataToolBtn", "ActEditSetData"},
    {"DataToolBtn", "ActEditData"},
    {"DesignCheckToolBtn", "ActFunctionsDesignCheck"},
    {"UndoSeparator", nullptr},
    {"UndoToolBtn", "ActEditUndo"},
    {"PageSeparator", nullptr},
    {"PageDataToolBtn", "ActOptionsPageData"},
    {"ProjectDataToolBtn", "ActOptionsProjectData"},
    {"ProjectReferncesToolBtn", "actOptionsProjectReferences"},
    {"CompWizardToolBtn", "ActFunctionsComponentWizard"},
    {"HeightCoteSeparator", nullptr},
};

// The left bar's buttons, their actions, and the command whose button must be in use (-1:
// always placed).
struct TLeftButton {
    const char* Name;
    const char* Action;
    // A value of 0 or more is looked up with GetBtnUsed when the bar is loaded. With -1 that
    // question is skipped, as for DragingBtn.
    int CmdId;
    const char* Caption; // the picture drawn for a command without an image
};
const TLeftButton LeftButtons[] = {
    {"NewPageBtn", "ActViewSelectPage", ci_ViewSelectPage, "P"},
    {"LayBtn", "ActViewLay", ci_ViewLay, "L"},
    {"ZoomBtn", "ActViewZoom", ci_ViewZoom, "Z"},
    {"HomeBtn", "ActViewHome", ci_ViewHome, "H"},
    {"RedrawBtn", "ActViewRedraw", ci_ViewRedraw, "R"},
    {"SnapBtn", "ActFunctionsNormalSnap", ci_FunctionsNormalSnap, "S"},
    {"XYdirBtn", "ActFunctionsOrigoDir", ci_FunctionsOrigoDir, "XY"},
    {"XYPosBtn", "ActFunctionsOrigoPos", ci_FunctionsOrigoPos, "0"},
    {"StatesToLaysBtn", "ActViewStatesToLays", -1, "SL"},
    {"DragingBtn", "ActViewPanning", -1, "D"},
    {"SnapInObjBtn", "ActFunctionsSnapInObjects", ci_FunctionsSnapInObjects, "O"},
    {"MagneticBtn", "ActFunctionsMagnetic", ci_FunctionsMagnetic, "M"},
    {"MarkersBtn", "ActViewDisplayMarkersOnOff", -1, "+"},
};

// The order of the left bar; null is a gap.
const char* const LeftOrder[] = {
    nullptr,       "SnapBtn",        nullptr,        "MarkersBtn", nullptr,    "NewPageBtn",
    nullptr,       "LayBtn",         nullptr,        "ZoomBtn",    nullptr,    "DragingBtn",
    nullptr,       "HomeBtn",        "RedrawBtn",    nullptr,      nullptr,    nullptr,
    "MagneticBtn", nullptr,          "SnapInObjBtn", nullptr,      "XYPosBtn", "XYdirBtn",
    nullptr,       "StatesToLaysBtn"};

// The panels are stacked downwards in this order. The labels belong to the form and are fetched by
// name with StatusPanel, and a name that yields no label takes up no room.
const char* const LeftStatusPanels[] = {"StatusSnap",  "StatusTime",     "StatusPage",
                                        "StatusScale", "StatusPageSize", "StatusPageType",
                                        "StatusGrid"};

// A linear search by exact, case-sensitive name that returns null for an unknown one. The result
// points into the static table, so it stays valid and must not be freed.
const TLeftButton* LeftButtonDef(const char* AName)
{
    for (const TLeftButton& B : LeftButtons)
        if (qstrcmp(B.Name, AName) == 0)
            return &B;
    return nullptr;
}

String ColorName(TColor AColor)
{
    // QColor::name() yields the "#rrggbb" form, which ApplyBarStyle can put straight into a style
    // sheet.
    return ToQColor(AColor).name();
}

// Picture files named without a folder lie in the program folder or the home folder.
String PictureFile(const String& AName, bool AFromSysDir)
{
    // One slash of either kind is enough to take the name as a path and leave it untouched, so a
    // relative path such as "pics/a.bmp" is not joined to a folder here.
    if (AName.contains(u'\\') || AName.contains(u'/'))
        return AName;
    return (AFromSysDir ? ProgramFolder() : HomeFolder()) + AName;
}

bool HasPictureExtension(const String& AText, bool AAnyKind)
{
    // The extension may stand anywhere in the text, not just at the end. That is what lets a pair
    // such as "a.bmp;b.bmp" count as a picture, and the upper-casing makes ".bmp" and ".BMP"
    // equal.
    const String Upper = AText.toUpper();
    if (Upper.contains(QStringLiteral(".BMP")))
        return true;
    return AAnyKind &&
           (Upper.contains(QStringLiteral(".ICO")) || Upper.contains(QStringLiteral(".GIF")) ||
            Upper.contains(QStringLiteral(".PNG")));
}

// The tool windows (project tree, pick menu, overview) dock into the main window too; their
// buttons keep the looks their windows give them.
bool InToolWindow(const QWidget* AButton)
{
    // Walks up the chain of parents from the button. The main tool bar and the left bar are not
    // inside a dock widget, so their buttons reach the top of the chain and give false.
    for (const QWidget* W = AButton->parentWidget(); W; W = W->parentWidget())
        if (qobject_cast<const QDockWidget*>(W))
            return true;
    return false;
}

} // namespace

bool VisualThemesInUse()
{
    return GThemes;
}

void SetVisualThemesInUse(bool AValue)
{
    GThemes = AValue;
}

// ---- TColorDropDown

TColorDropDown::TColorDropDown(QWidget* AParent) : QComboBox(AParent)
{
    for (TColor C : DefaultPenColors())
        AddSwatch(C);
    setCurrentIndex(0);
}

// The swatch and the stored value can differ. With the swap on, black is painted white and white
// black, but the item data keeps the real colour, so Color() and SetColor() work the same in both
// states.
void TColorDropDown::AddSwatch(TColor AColor)
{
    QPixmap Swatch(14, 10);
    TColor Shown = AColor;
    if (FSwap && (AColor == clBlack || AColor == clWhite))
        Shown = AColor == clBlack ? clWhite : clBlack;
    Swatch.fill(ToQColor(Shown));
    addItem(QIcon(Swatch), QString(), QVariant::fromValue(uint(AColor)));
}

TColor TColorDropDown::Color() const
{
    // An empty list or a cleared selection has no current data, so black stands in for it.
    return currentIndex() < 0 ? clBlack : TColor(currentData().toUInt());
}

void TColorDropDown::SetColor(TColor AColor)
{
    // The stored data is a uint, so the colour has to be converted to the same type for the search
    // to compare like with like. A colour not yet in the list gets a swatch of its own at the end
    // and is then selected, so the list can grow beyond the default pen colours.
    int Index = findData(QVariant::fromValue(uint(AColor)));
    if (Index < 0) {
        AddSwatch(AColor);
        Index = count() - 1;
    }
    setCurrentIndex(Index);
}

void TColorDropDown::SetSwapBlackWhite(bool ASwap)
{
    if (FSwap == ASwap)
        return;
    FSwap = ASwap;
    // The selection and the colours must be read before clear(), which drops both. The colours
    // include those SetColor has added, so a rebuild loses none of them.
    const TColor Current = Color();
    std::vector<TColor> Colors;
    for (int I = 0; I < count(); ++I)
        Colors.push_back(TColor(itemData(I).toUInt()));
    // Clearing and refilling changes the current index several times although the chosen colour
    // stays the same. Blocking the signals keeps listeners from taking these steps for a choice by
    // the user.
    const QSignalBlocker Block(this);
    clear();
    for (TColor C : Colors)
        AddSwatch(C);
    SetColor(Current);
}

// ---- TSpeedBars: creation

TSpeedBars::TSpeedBars(TMainForm& AForm) : QObject(&AForm), FForm(AForm)
{
    // The two bars are built before CreateObjectBars, and the form is the QObject parent, so this
    // object is deleted together with the form at the latest.
    setObjectName(QStringLiteral("SpeedBars"));
    CreateMainToolBar();
    CreateLeftSpeedBar();
    CreateObjectBars();
}

TSpeedBars::~TSpeedBars() = default;

// Looks in the map of registered controls first and searches the form's children by object name
// only when that fails. The result is null for an unknown name, which is why callers test what
// they get before using it.
QObject* TSpeedBars::FindControl(const char* AName) const
{
    // fromRawData wraps the characters without copying them. That is enough here because the key
    // is needed only for the length of the lookup.
    if (QObject* C = FControls.value(QByteArray::fromRawData(AName, int(qstrlen(AName)))))
        return C;
    return FForm.findChild<QObject*>(QString::fromLatin1(AName));
}

QToolBar* TSpeedBars::Bar(const char* AName) const
{
    return Control<QToolBar>(AName);
}

QToolButton* TSpeedBars::MainButton(const char* AName) const
{
    return Control<QToolButton>(AName);
}

void TSpeedBars::CreateMainToolBar()
{
    FMainToolBar = Named(new QToolBar(&FForm), "MainToolBar");
    FForm.addToolBar(Qt::TopToolBarArea, FMainToolBar);
    FUndoMenu = Named(new QMenu(&FForm), "UndoMenu");
    for (const TMainButton& B : MainButtons) {
        if (!B.Action) {
            QAction* Sep = FMainToolBar->addSeparator();
            Sep->setObjectName(QString::fromLatin1(B.Name));
            // Unlike the key in FindControl, this one outlives the call, so it is built with the
            // copying constructor.
            FControls.insert(QByteArray(B.Name), Sep);
            continue;
        }
        QAction* A = FForm.Action(B.Action);
        // A missing action costs one button and a log entry, and the bar is still built. Later
        // code therefore cannot count on a button for each row of the table.
        if (!A) {
            LogMessage(QStringLiteral("No action %1 for the tool button %2")
                           .arg(QString::fromLatin1(B.Action), QString::fromLatin1(B.Name)));
            continue;
        }
        FMainToolBar->addAction(A);
        // The tool bar makes the button itself when an action is added, so it has to be fetched
        // back through widgetForAction before it can be given the name from the table.
        if (auto* Btn = qobject_cast<QToolButton*>(FMainToolBar->widgetForAction(A)))
            Named(Btn, B.Name);
    }
    // In MenuButtonPopup mode the button has two parts: a click on the main part runs the action,
    // and the arrow opens UndoMenu. SetUndoControls hands that menu to the active document.
    if (QToolButton* Undo = MainButton("UndoToolBtn")) {
        Undo->setMenu(FUndoMenu);
        Undo->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (QToolButton* New = MainButton("FileNewToolBtn"))
        New->installEventFilter(this);
    FMainToolBar->installEventFilter(this);
}

void TSpeedBars::CreateLeftSpeedBar()
{
    FLeftSpeedBar = Named(new QToolBar(&FForm), "LeftSpeedBar");
    FLeftSpeedBar->setOrientation(Qt::Vertical);
    FLeftSpeedBar->setMovable(false);
    FForm.addToolBar(Qt::LeftToolBarArea, FLeftSpeedBar);
    // The buttons sit on a plain panel rather than directly in the tool bar, so no layout moves
    // them. LoadSpeedBars gives each one its coordinates and sets the panel's minimum size.
    FLeftPanel = Named(new QWidget(FLeftSpeedBar), "LeftSpeedPanel");
    FLeftSpeedBar->addWidget(FLeftPanel);
    for (const TLeftButton& B : LeftButtons) {
        auto* Btn = Named(new QToolButton(FLeftPanel), B.Name);
        Btn->setAutoRaise(true);
        // A button stays hidden until PlaceLeftButton has given it a position. Without this,
        // buttons that are not in use would pile up at the panel's top left corner.
        Btn->setVisible(false);
        if (QAction* A = FForm.Action(B.Action)) {
            Btn->setDefaultAction(A);
            // The button never shows the action's caption.
            Btn->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else {
            // Without an action the button has to hold its own checked state. UpdateDesignMode
            // allows for this when it resets StatesToLaysBtn.
            Btn->setCheckable(true);
        }
        // GiveCaptionPictures reads this property and prefers it to initials made from the
        // action's text.
        if (Btn->defaultAction())
            Btn->setProperty("Caption", QString::fromLatin1(B.Caption));
    }
    if (QToolButton* Zoom = Control<QToolButton>("ZoomBtn"))
        Zoom->installEventFilter(this);
    if (QToolButton* Lay = Control<QToolButton>("LayBtn"))
        Lay->installEventFilter(this);
}

// ---- the left bar's layout

void TSpeedBars::LeftGap()
{
    // A gap adds 5 pixels, except when the position is exactly 5, so the top margin does not grow
    // while the first buttons are unused. From 0 the first gap gives 5. If SnapBtn is skipped, the
    // next gap leaves it at 5, and if it is placed with a height of 22, the position goes to 27
    // and then 32.
    if (FLeftBarBottomPos != 5)
        FLeftBarBottomPos += 5;
}

// An unused or unknown button leaves FLeftBarBottomPos alone, so the next one moves up into its
// place.
void TSpeedBars::PlaceLeftButton(const char* AName, bool AUsed)
{
    QToolButton* Btn = Control<QToolButton>(AName);
    if (!Btn || !AUsed)
        return;
    bool Large = Defs() && Defs()->GetBool(kk_UseLargeIcons);
    // The size must be fixed before the position is advanced, since the step is the button's
    // height. With large icons the button keeps the height it has at this moment.
    if (!Large)
        Btn->setFixedSize(23, 22);
    Btn->move(0, FLeftBarBottomPos);
    FLeftBarBottomPos += Btn->height();
    Btn->setVisible(true);
}

void TSpeedBars::LoadSpeedBars()
{
    if (QWidget* Panel3 = Control<QWidget>("Panel3"))
        Panel3->setVisible(true);
    TDefsObject* Settings = Defs();
    const bool Gradient = Settings && Settings->GradientBars();
    // This call decides whether there is a gradient at all, and SetBarsGradientColor only supplies
    // its colours. Each of them rebuilds the style sheets.
    SetBarsGradient(Gradient);
    if (Gradient)
        SetBarsGradientColor(Settings->GetColor(kk_GradientBarColor),
                             Settings->GetColor(kk_HotTrackColor));
    // Positions are added up from the top on each load, so the sum has to start again at 0 or a
    // second load would continue below the first.
    FLeftBarBottomPos = 0;
    for (const char* Name : LeftOrder) {
        if (!Name) {
            LeftGap();
            continue;
        }
        // The result is used without a null test, so each name in LeftOrder must also have a row
        // in LeftButtons.
        const TLeftButton* Def = LeftButtonDef(Name);
        // With no command control at hand each button counts as used, so the bar comes up complete
        // instead of empty.
        const bool Used = Def->CmdId < 0 || !CmdCtrl() || CmdCtrl()->GetBtnUsed(Def->CmdId);
        PlaceLeftButton(Name, Used);
    }
    // The status panels lie at the foot of the left bar.
    int Top = FLeftBarBottomPos + 10;
    // Each panel is 18 high and the step is 20, which leaves 2 pixels between them. If the buttons
    // end at 300, the panels start at 310, 330, 350 and so on, and the final Top becomes the
    // panel's minimum height.
    int Width = 44;
    for (const char* Name : LeftStatusPanels)
        if (QLabel* Panel = FForm.StatusPanel(Name)) {
            Panel->setParent(FLeftPanel);
            Panel->setAlignment(Qt::AlignCenter);
            Panel->setGeometry(0, Top, Width, 18);
            Top += 20;
        }
    FLeftPanel->setMinimumSize(Width, Top);
    // A reload may install the filter again without doubling the events, because Qt moves a filter
    // object that is already installed instead of adding it twice.
    for (const char* Name : LeftStatusPanels)
        if (QLabel* Panel = FForm.StatusPanel(Name))
            Panel->installEventFilter(this);
    if (QLabel* Snap = FForm.StatusPanel("StatusSnap"))
        Snap->setVisible(!(CmdCtrl() && CmdCtrl()->Viewer()));
    FLeftPanel->show();
}

void TSpeedBars::ActivateSpeedButtons()
{
    for (const char* Name : {"ActFunctionsFillArc", "ActFunctionsFillArea",
                             "ActFunctionsExtendLine", "ActFunctionsElectricLines"})
        SetActionMark(Name, 0);
    for (const char* Name : {"UseAltArcPenToolBtn", "UseAltLinePenToolBtn"})
        SetButtonMark(Name, 0);
}

// ---- look

void TSpeedBars::GiveCaptionPictures()
{
    // Commands without a designed image show the initials of their caption as a picture, so
    // no bar shows a caption where a button belongs.
    TGui* G = Gui();
    if (!G)
        return;
    // The first pass only makes sure that each action has a usable image index, and the second
    // sets the icons. An index stored on an action serves all buttons bound to it, so a second
    // button of the same action finds the picture already there.
    for (QToolButton* Btn : FForm.findChildren<QToolButton*>()) {
        QAction* A = Btn->defaultAction();
        // Another window's own commands name no picture of the table: their looks are theirs.
        if (!A || !A->property("ImageIndex").isValid() || Btn->parent() == nullptr ||
            InToolWindow(Btn))
            continue;
        // Only buttons directly in a tool bar or on the left panel qualify. Buttons nested in
        // other widgets keep their style.
        if (!qobject_cast<QToolBar*>(Btn->parentWidget()) && Btn->parentWidget() != FLeftPanel)
            continue;
        Btn->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // A command's image index names its picture whether or not the action shows it yet.
        const int Index = A->property("ImageIndex").toInt();
        if (Index >= 0 && !G->Icon(Index, FLarge).isNull())
            continue;
        // A button with a Caption property uses it as it is. Otherwise up to two words of the
        // action's text each give a capital, so "Zoom &In" becomes "ZI". The ampersand is removed
        // first because it only marks the access key.
        String Initials = Btn->property("Caption").toString();
        for (const String& Part : A->text().remove(u'&').split(u' ', Qt::SkipEmptyParts))
            if (Btn->property("Caption").isNull() && Initials.size() < 2 &&
                Part.at(0).isLetterOrNumber())
                Initials += Part.at(0).toUpper();
        // When the text gives nothing, the fourth character of the action's object name is used:
        // "ActFileNew" gives "F", because mid(3, 1) skips the "Act" prefix.
        if (Initials.isEmpty())
            Initials = A->objectName().mid(3, 1);
        A->setProperty("ImageIndex", G->AddCaptionAsPictureToImageLists(Initials));
    }
    for (QToolButton* Btn : FForm.findChildren<QToolButton*>()) {
        QAction* A = Btn->defaultAction();
        if (!A || !A->property("ImageIndex").isValid() || A->property("ImageIndex").toInt() < 0 ||
            InToolWindow(Btn))
            continue;
        const QIcon Icon = G->Icon(A->property("ImageIndex").toInt(), FLarge);
        // A checked action with a StdIcon has had its own icon taken away in favour of the check
        // mark. The new picture goes into StdIcon then, since setting it on the action would bring
        // it back beside the mark.
        if (A->isChecked() && A->property("StdIcon").isValid())
            A->setProperty("StdIcon", QVariant::fromValue(Icon));
        else
            A->setIcon(Icon);
        Btn->setIcon(Icon);
        // A checked menu item drops its picture for the check mark; the button keeps it.
        if (!Btn->property("KeepsIcon").toBool()) {
            // This method runs again with each change of look, and the flag keeps the connection
            // from being made once more each time. Btn is the context object, so the connection
            // ends when the button is deleted.
            Btn->setProperty("KeepsIcon", true);
            connect(A, &QAction::changed, Btn, [Btn, A] {
                if (A->icon().isNull() && A->property("StdIcon").isValid())
                    Btn->setIcon(A->property("StdIcon").value<QIcon>());
            });
        }
    }
}

// Reads the icon size and flatness from the settings and applies them to the main, object and left
// bars. FLarge has to be set before GiveCaptionPictures, which picks its icons by it.
void TSpeedBars::UpdateToolBarLook()
{
    TDefsObject* Settings = Defs();
    FLarge = Settings && Settings->GetBool(kk_UseLargeIcons);
    // Only the small layout fixes the size of bar buttons, at 23 by 22.
    const int B = FLarge ? 31 : 23;
    if (QComboBox* LineType = Control<QComboBox>("LineTypeBox"))
        LineType->setProperty("ItemHeight", FLarge ? 18 : 16);
    FMainToolBar->setProperty("RowSize", FLarge ? (FFlat ? 34 : 36) : (FFlat ? 26 : 28));
    FFlat = !Settings || Settings->GetBool(kk_FlatButtons);
    FMainToolBar->setProperty("Gradient", bool(Settings && Settings->GradientBars() && GThemes));
    std::vector<QToolBar*> Bars = FObjectBars;
    Bars.insert(Bars.begin(), FMainToolBar);
    // Must come before the loop over the left panel, which reads the ImageIndex that this call may
    // just have assigned.
    GiveCaptionPictures();
    for (QToolBar* Bar : Bars) {
        if (Gui())
            Gui()->UpdateToolBarTheme(Bar, true);
        Bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        if (!FLarge)
            for (QAction* A : Bar->actions())
                if (auto* Btn = qobject_cast<QToolButton*>(Bar->widgetForAction(A)))
                    Btn->setFixedSize(B, B - 1);
    }
    const QSize Left = FLarge ? QSize(30, 31) : QSize(22, 23);
    for (QToolButton* Btn : FLeftPanel->findChildren<QToolButton*>()) {
        QAction* A = Btn->defaultAction();
        // A button without an action has no image index, so its icon and size are left as they
        // are.
        if (!A)
            continue;
        if (Gui())
            Btn->setIcon(Gui()->Icon(A->property("ImageIndex").toInt(), FLarge));
        Btn->setIconSize(FLarge ? QSize(24, 24) : QSize(16, 16));
        Btn->setFixedSize(Left);
    }
    if (Settings && Settings->GradientBars())
        SetBarsGradientColor(Settings->GetColor(kk_GradientBarColor),
                             Settings->GetColor(kk_HotTrackColor));
    else
        RemoveBarsGradientBitMaps();
    SetSpeedButtonsFlat(FFlat);
}

// The buttons are found through the form, so those outside the bars change too. Auto-raise is Qt's
// term for a button whose frame appears only under the mouse.
void TSpeedBars::SetSpeedButtonsFlat(bool AFlat)
{
    FFlat = AFlat;
    for (QToolButton* Btn : FForm.findChildren<QToolButton*>())
        Btn->setAutoRaise(AFlat);
    FMainToolBar->setProperty("Flat", AFlat);
}

void TSpeedBars::SetBarsGradient(bool AGradient)
{
    // FGradient is true only when both the setting and the themes allow it, so ApplyBarStyle need
    // not ask for the themes again.
    FGradient = AGradient && GThemes;
    ApplyBarStyle();
}

void TSpeedBars::SetBarsGradientColor(TColor AEndColor, TColor AHotTrackColor)
{
    FGradientEnd = AEndColor;
    FHotTrack = AHotTrackColor;
    // The colours are stored on the bars as properties even while no gradient is drawn. FGradient
    // itself is not touched here.
    for (QToolBar* Bar : FForm.findChildren<QToolBar*>()) {
        Bar->setProperty("GradientEndColor", uint(AEndColor));
        Bar->setProperty("HotTrackColor", uint(AHotTrackColor));
    }
    ApplyBarStyle();
}

void TSpeedBars::RemoveBarsGradientBitMaps()
{
    FGradient = false;
    ApplyBarStyle();
}

void TSpeedBars::ApplyBarStyle()
{
    // The control bar's gradient needs the themes; the bars keep their colours either way.
    QString Sheet;
    // With no gradient the sheet stays empty, and setting an empty sheet removes the earlier one
    // from each bar. The two-argument arg() fills %1 and %2 in one pass, so the text put in for
    // one is not searched for the other.
    if (FGradient)
        Sheet = QStringLiteral("QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                               "stop:0 palette(window), stop:1 %1); }"
                               "QToolButton:hover { background: %2; }")
                    .arg(ColorName(FGradientEnd), ColorName(FHotTrack));
    for (QToolBar* Bar : FForm.findChildren<QToolBar*>()) {
        Bar->setStyleSheet(Sheet);
        Bar->setProperty("GradientStyle", FGradient);
    }
}

// ---- captions and pictures from configuration texts

void TSpeedBars::SetSpeedBtnCaption(QToolButton* AButton, const String& AText, bool AFromSysDir)
{
    // Only bitmaps count as pictures here, while SetToolBtnCaption also takes icons, GIF and PNG
    // files.
    if (HasPictureExtension(AText, false)) {
        AButton->setText(String());
        const QPixmap Glyph(PictureFile(AText, AFromSysDir));
        if (!Glyph.isNull()) {
            AButton->setIcon(QIcon(Glyph));
            AButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
            return;
        }
        // A picture that cannot be loaded leaves its file name on the button as text, so the
        // button is not blank and the wrong entry can be recognised.
        AButton->setText(AText);
        AButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return;
    }
    AButton->setText(AText);
    AButton->setIcon(QIcon());
    AButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

// The text can take three forms, tried in this order: an image number, a picture file or pair of
// files, and a plain caption. The number must come first, or "12" would be drawn as a caption.
void TSpeedBars::SetToolBtnCaption(QToolButton* AButton, const String& AText, bool AFromSysDir)
{
    TGui* G = Gui();
    const auto ShowImage = [&](int AIndex) {
        AButton->setProperty("ImageIndex", AIndex);
        if (G)
            AButton->setIcon(G->Icon(AIndex, FLarge));
        AButton->setText(String());
        AButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    bool IsNumber = false;
    const int Number = AText.trimmed().toInt(&IsNumber);
    const int ImageCount = G ? G->SmallImagelist()->Count() : 0;
    // Only numbers that exist in the small image list are accepted. With 50 images "49" shows a
    // picture, while "50" falls through and is treated as a caption. Without a Gui the count is 0,
    // so no number matches.
    if (IsNumber && Number >= 0 && Number <= ImageCount - 1) {
        ShowImage(Number);
        return;
    }
    if (HasPictureExtension(AText, true)) {
        // A semicolon separates the small picture from the large one: "a.bmp;b.bmp" gives a.bmp
        // and b.bmp, each resolved to its folder separately. A single name serves for both sizes.
        const int Semi = AText.indexOf(u';');
        const String Small = PictureFile(Semi < 0 ? AText : AText.left(Semi), AFromSysDir);
        const String Large = PictureFile(Semi < 0 ? AText : AText.mid(Semi + 1), AFromSysDir);
        AButton->setProperty("SmallPicture", Small);
        AButton->setProperty("LargePicture", Large);
        const int Index = G ? G->AddPictureToImageLists(Small, Large) : -1;
        if (Index >= 0) {
            ShowImage(Index);
            return;
        }
        AButton->setText(AText);
        AButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return;
    }
    AButton->setText(AText);
    if (G)
        ShowImage(G->AddCaptionAsPictureToImageLists(AText));
    // ShowImage has cleared the text, so it is set once more. The button goes on showing the
    // picture, as its style is icon only, but still carries its caption.
    AButton->setText(AText);
}

// ---- run-time tool buttons

QToolButton* TSpeedBars::AddToolButton(const String& AText, bool AFromSysDir)
{
    // The number in the name is the button's place in FToolsBtns, so the first is ToolBtn0. When
    // the list is filled again from the start, a button left on the bar under that name is taken
    // over instead of being created twice.
    const String Name = QStringLiteral("ToolBtn%1").arg(FToolsBtns.size());
    QToolButton* Btn = FMainToolBar->findChild<QToolButton*>(Name);
    if (!Btn) {
        Btn = new QToolButton(FMainToolBar);
        Btn->setObjectName(Name);
        // The button must be in the list before it is inserted, because InsertToolbarButtonDynamic
        // works out its place from the list's size.
        FToolsBtns.emplace_back(Btn);
        InsertToolbarButtonDynamic(FMainToolBar, Btn);
    } else {
        FToolsBtns.emplace_back(Btn);
    }
    SetToolBtnCaption(Btn, AText, AFromSysDir);
    // A widget placed in a QToolBar is shown and hidden through the action that insertWidget
    // returned, so visibility is set there and not on the button. Run-time buttons show only while
    // a document window is open.
    if (QAction* A = Btn->property("BarAction").value<QAction*>())
        A->setVisible(!FForm.DocWindows().empty());
    return Btn;
}

void TSpeedBars::RemoveUnusedToolButtons()
{
    const QString Prefix = QStringLiteral("ToolBtn");
    for (QToolButton* Btn : FMainToolBar->findChildren<QToolButton*>()) {
        const String Name = Btn->objectName();
        bool IsNumber = false;
        const int No = Name.startsWith(Prefix) ? Name.mid(Prefix.size()).toInt(&IsNumber) : -1;
        // Names that are not "ToolBtn" plus a number are left alone, and so are numbers still
        // covered by the list. With two entries ToolBtn0 and ToolBtn1 stay and ToolBtn2 goes.
        if (!IsNumber || No < int(FToolsBtns.size()))
            continue;
        if (QAction* A = Btn->property("BarAction").value<QAction*>())
            FMainToolBar->removeAction(A);
        // The action is taken off the bar first so that no slot is left behind. deleteLater then
        // puts off the deletion until control is back in the event loop.
        Btn->deleteLater();
    }
}

void TSpeedBars::InsertToolbarButtonDynamic(QToolBar* AToolBar, QToolButton* AButton)
{
    // The button goes behind the project-references button and the run-time buttons before it;
    // on other bars behind every button.
    QAction* Before = nullptr;
    if (AToolBar == FMainToolBar) {
        const QList<QAction*> Actions = AToolBar->actions();
        int At = -1;
        for (int I = 0; I < Actions.size(); ++I)
            if (AToolBar->widgetForAction(Actions[I]) == MainButton("ProjectReferncesToolBtn"))
                At = I;
        // The size already counts the new button. With the full table the project-references
        // button has index 30, so the first run-time button goes before action 31, the component
        // wizard. For the second, 30 + 2 = 32 is the wizard again, pushed on by the first, so the
        // order of adding is kept.
        At += int(FToolsBtns.size());
        if (At >= 0 && At < Actions.size())
            Before = Actions[At];
    }
    QAction* A = Before ? AToolBar->insertWidget(Before, AButton) : AToolBar->addWidget(AButton);
    // AddToolButton and RemoveUnusedToolButtons need this action later to show, hide or remove the
    // button.
    AButton->setProperty("BarAction", QVariant::fromValue(A));
    if (AToolBar == FMainToolBar)
        CalcMainToolBarMinWidth(true);
    else
        CalcToolBarMinWidth(AToolBar, true);
}

int TSpeedBars::CalcMainToolBarMinWidth(bool ADoResize)
{
    const QList<QAction*> Actions = FMainToolBar->actions();
    int Sum = 0;
    bool First = true;
    for (QAction* A : Actions) {
        QWidget* W = FMainToolBar->widgetForAction(A);
        if (!W || !A->isVisible())
            continue;
        if (First && IsServiceOemType())
            W->setFixedWidth(59);
        First = false;
        // Adds up the size hints and not the actual widths, so the sum does not depend on whether
        // the bar has been laid out yet. Hidden entries do not count.
        Sum += W->sizeHint().width();
    }
    if (ADoResize)
        FMainToolBar->setMinimumWidth(Sum);
    return Sum;
}

int TSpeedBars::CalcToolBarMinWidth(QToolBar* AToolBar, bool ADoResize)
{
    int Right = 0;
    // Measures the real positions, so it gives a useful result only after the bar has been laid
    // out. QRect's right() is the last pixel inside, hence the + 1: a button at x 200 with a width
    // of 23 has right() 222, giving 223 and a bar width of 227.
    for (QAction* A : AToolBar->actions())
        if (QWidget* W = AToolBar->widgetForAction(A); W && A->isVisible())
            Right = std::max(Right, W->geometry().right() + 1);
    const int Width = Right + 4;
    if (ADoResize && Width > AToolBar->minimumWidth() && Width != AToolBar->width())
        AToolBar->resize(Width, AToolBar->height());
    return Width;
}

void TSpeedBars::SpeedBarsEndBandMove(QToolBar* ABar)
{
    TDefsObject* Settings = Defs();
    if (!ABar || !Settings)
        return;
    CalcToolBarMinWidth(ABar, true);
    // The main bar's place is stored on each move, whichever bar was moved. Negative coordinates
    // are stored as 0.
    Settings->SetInt(kk_MainToolBarLeft, std::max(0, FMainToolBar->x()));
    Settings->SetInt(kk_MainToolBarTop, std::max(0, FMainToolBar->y()));
    // After a move of the main bar, the visible object bar's place is saved as well, since it
    // shares the area and may have been shifted. With no object bar visible the stored values
    // stay.
    QToolBar* Other = ABar == FMainToolBar ? VisibleObjectBar() : ABar;
    if (Other) {
        Settings->SetInt(kk_SubToolBarLeft, Other->x());
        Settings->SetInt(kk_SubToolBarTop, Other->y());
    }
}

void TSpeedBars::RestoreBarPlaces()
{
    // The bars share the top area; a stored place below the first row starts a row of its own.
    TDefsObject* Settings = Defs();
    if (!Settings)
        return;
    const int Row = FMainToolBar->sizeHint().height();
    // Only the row is restored, not the exact position. With a row height of 28 a stored top of 28
    // or more puts a break before the first object bar, and 27 leaves it beside the main bar.
    if (Settings->GetInt(kk_SubToolBarTop) >= Row && !FObjectBars.empty())
        FForm.insertToolBarBreak(FObjectBars.front());
}

void TSpeedBars::UpdateDesignMode(bool AInDesignSymbol)
{
    static const std::pair<int, const char*> Inserts[] = {
        {ci_InsertRefFrame, "ActInsertRefFrame"},     {ci_InsertPage, "ActInsertPage"},
        {ci_InsertSubDrawing, "ActInsertSubDrawing"}, {ci_InsertProject, "ActInsertProject"},
        {ci_InsertPicture, "ActInsertPicture"},       {ci_InsertObject, "ActInsertObject"}};
    // The insert commands are passed as active only outside symbol design. An action that does not
    // exist is passed over.
    for (const auto& [Id, Name] : Inserts)
        if (QAction* A = FForm.Action(Name); A && CmdCtrl())
            CmdCtrl()->ActivateAction(Id, A, !AInDesignSymbol);
    // Each row holds the button, then the text number for symbol design, then the one for normal
    // work. LoadHints uses the same normal numbers 38, 40 and 42, so running it during symbol
    // design brings back the normal hints.
    static const std::tuple<const char*, Word, Word> Hints[] = {
        {"SymbolToolBtn", 39, 38}, {"FileOpenToolBtn", 41, 40}, {"FileSaveToolBtn", 43, 42}};
    for (const auto& [Name, Design, Normal] : Hints)
        if (QToolButton* Btn = MainButton(Name))
            Btn->setToolTip(GetLanguageText(AInDesignSymbol ? Design : Normal));
    if (QAction* States = FForm.Action("ActViewStatesToLays")) {
        States->setVisible(AInDesignSymbol);
        States->setChecked(false);
    }
    // A button bound to the action is reset along with it. Only one without an action has to be
    // unchecked by hand.
    if (QToolButton* States = Control<QToolButton>("StatesToLaysBtn");
        States && !States->defaultAction())
        States->setChecked(false);
}

void TSpeedBars::SetUndoControls(bool AUndoEnable, bool ARedoEnable, const String& ATitle)
{
    if (IsServiceOemType())
        return;
    if (QToolButton* Undo = MainButton("UndoToolBtn")) {
        Undo->setEnabled(AUndoEnable);
        Undo->setToolTip(ATitle);
    }
    // There is one UndoMenu for all windows, so it is handed to whichever document is active on
    // each call.
    if (TDocWindow* Doc = FForm.ActiveTDocWindow())
        Doc->SetUndoMenu(FUndoMenu);
    if (QAction* A = FForm.Action("ActEditUndo")) {
        A->setEnabled(AUndoEnable);
        A->setText(ATitle);
    }
    if (QAction* A = FForm.Action("ActEditRedo"))
        A->setEnabled(ARedoEnable);
}

void TSpeedBars::LayBtnMouseEnter()
{
    QToolButton* Lay = Control<QToolButton>("LayBtn");
    QToolButton* States = Control<QToolButton>("StatesToLaysBtn");
    // The hint depends on the state of StatesToLaysBtn, which can change at any time, so it is
    // chosen when the mouse enters and not once in LoadHints.
    if (Lay)
        Lay->setToolTip(GetLanguageText(States && States->isChecked() ? 2888 : 452));
}

// ---- which object bar shows

void TSpeedBars::ToolbarsOn(QToolBar* AToolBar)
{
    // The other bars are hidden before the wanted one is shown, so two object bars do not share
    // the area in between. Null hides them all.
    for (QToolBar* Bar : FObjectBars)
        if (Bar != AToolBar)
            Bar->setVisible(false);
    if (AToolBar)
        AToolBar->setVisible(true);
}

QToolBar* TSpeedBars::VisibleObjectBar() const
{
    // isVisibleTo asks whether the bar would show if the form did, so the answer is also right
    // while the form itself is hidden or not yet shown.
    for (QToolBar* Bar : FObjectBars)
        if (Bar->isVisibleTo(&FForm))
            return Bar;
    return nullptr;
}

void TSpeedBars::SetMirrorAction(QToolButton* AButton, QAction* AAction)
{
    // Registers a button that is not bound to the action but should show its checked state.
    // MirrorButton looks only at this list, so a button not entered here is not updated by it.
    FMirrors.push_back({AButton, AAction});
}

void TSpeedBars::MirrorButton(QAction* AAction)
{
    // Buttons bound to the action follow it by themselves; a button of its own is checked too.
    // The idle pass calls this for about 30 actions each time the loop goes idle: a walk over
    // the form's children here cost a millisecond per pass.
    if (!AAction)
        return;
    for (const auto& [Btn, Action] : FMirrors)
        if (Btn && Action == AAction)
            Btn->setChecked(AAction->isChecked());
}

void TSpeedBars::SeparatorUpdate()
{
    // A separator shows only when a visible button stands before it.
    bool ButtonBefore = false;
    // The flag starts afresh at each separator. If the undo button is hidden, UndoSeparator still
    // shows because of the edit buttons before it, while PageSeparator finds nothing visible since
    // then and is hidden, so no two separators stand side by side.
    for (QAction* A : FMainToolBar->actions()) {
        if (A->isSeparator()) {
            A->setVisible(ButtonBefore);
            ButtonBefore = false;
        } else if (A->isVisible()) {
            ButtonBefore = true;
        }
    }
}

void TSpeedBars::SetBackColor(TColor AColor)
{
    // On a black background black and white trade places in the swatches, so the lists show a pen
    // as it looks in the drawing. The colour values stay the same.
    for (const char* Name : {"AdvDropDownColorLineColor", "AdvDropDownColorArcColor"})
        if (auto* Box = Control<TColorDropDown>(Name))
            Box->SetSwapBlackWhite(AColor == clBlack);
}

// ---- hints

namespace {

// A hint "short|long" as the tool tip and the status tip.
void SetHint(QWidget* AControl, const String& AHint)
{
    // LoadHints passes on whatever the lookup gave, so names without a control are dropped here
    // and need no test there.
    if (!AControl)
        return;
    AControl->setToolTip(AHint.section(u'|', 0, 0));
    AControl->setStatusTip(AHint.contains(u'|') ? AHint.section(u'|', 1) : AHint);
}

} // namespace

String MeasureBoxHint(const String& AHint, int AUnit)
{
    static const char* const Names[] = {"um", "mm", "cm", "dm", "m"};
    const bool Long = AHint.contains(u'|');
    // Units 1 to 5 pick um to m. Any other value means the language text 4485 when the hint has a
    // long part, and otherwise the inch sign, which keeps the short form short.
    const String Unit = AUnit >= 1 && AUnit <= 5 ? QString::fromLatin1(Names[AUnit - 1])
                        : Long                   ? GetLanguageText(4485)
                                                 : QStringLiteral("\"");
    if (!Long)
        return AHint + QStringLiteral(" (") + Unit + u')';
    // The unit goes behind the short part only: "Width|Width of the line" with unit 2 becomes
    // "Width (mm)|Width of the line", so SetHint can still split it at the bar.
    const int Bar = AHint.indexOf(u'|');
    return AHint.left(Bar) + QStringLiteral(" (") + Unit + QStringLiteral(")|") +
           AHint.mid(Bar + 1);
}

String CountButtonHint(const String& AText, const QKeySequence& AShortCut)
{
    String Text = AText;
    // Replaces a key named in the language text with the one really assigned. "Count up (+)" has
    // its parenthesis at 9, left(8) gives "Count up", and a shortcut is then added in new
    // parentheses. One character before the parenthesis is dropped as well, so the text needs a
    // space there.
    if (const int Paren = Text.indexOf(u'('); Paren > 0)
        Text = Text.left(Paren - 1);
    if (AShortCut.isEmpty())
        return Text;
    return Text + QStringLiteral(" (") + AShortCut.toString(QKeySequence::NativeText) + u')';
}

// The printer name, the measuring unit and the shortcuts are written into the texts here, so a
// change of any of these, or of the language, shows in the hints only after another call.
void TSpeedBars::LoadHints()
{
    static const std::pair<const char*, Word> Buttons[] = {{"FileNewToolBtn", 431},
                                                           {"FileOpenToolBtn", 40},
                                                           {"FileSaveToolBtn", 42},
                                                           {"FilePrintToolBtn", 433},
                                                           {"AutoChangeCmdToolBtn", 2238},
                                                           {"LineToolBtn", 434},
                                                           {"SymbolToolBtn", 38},
                                                           {"TextToolBtn", 435},
                                                           {"ArcToolBtn", 436},
                                                           {"AreaToolBtn", 437},
                                                           {"DrawToolBtn", 438},
                                                           {"CutToolBtn", 439},
                                                           {"CopyToolBtn", 440},
                                                           {"PastetoolBtn", 818},
                                                           {"DeleteToolBtn", 819},
                                                           {"MoveToolBtn", 441},
                                                           {"GetDataToolBtn", 442},
                                                           {"SetDataToolBtn", 443},
                                                           {"DataToolBtn", 444},
                                                           {"UndoToolBtn", 445},
                                                           {"PageDataToolBtn", 447},
                                                           {"ProjectDataToolBtn", 448},
                                                           {"ProjectReferncesToolBtn", 4228},
                                                           {"CompWizardToolBtn", 4129},
                                                           {"ZoomBtn", 453},
                                                           {"SymbolMenuToolBtn", 474},
                                                           {"TextCountInclbl", 815},
                                                           {"TextCountIncBtn", 815},
                                                           {"TextTypeLabel", 488},
                                                           {"TextTypeBox", 488},
                                                           {"UseAltArcPenToolBtn", 485},
                                                           {"UseAltLinePenToolBtn", 485},
                                                           {"HeightCotePanel", 1671},
                                                           {"LineDistanceBox", 499}};
    for (const auto& [Name, Text] : Buttons)
        SetHint(Control<QWidget>(Name), GetLanguageText(Text));
    SetHint(Control<QWidget>("FilePrintPageToolBtn"),
            Format(GetLanguageText(432), {Defs() ? Defs()->GetLastUsedPrinterName() : String()}));
    // The placeholder is filled with an empty string, as no text or symbol type is named at this
    // point.
    SetHint(Control<QWidget>("LastTextBox"), Format(GetLanguageText(487), {String()}));
    SetHint(Control<QWidget>("SymbolTypeBox"), Format(GetLanguageText(503), {String()}));
    const int Unit = FForm.MeasureUnitIndex();
    for (const auto& [Name, Text] :
         {std::pair{"ArcRadiusBox", 479}, {"ArcLineWidthBox", 482}, {"LineWidthBox", 498}})
        SetHint(Control<QWidget>(Name), MeasureBoxHint(GetLanguageText(Word(Text)), Unit));
    for (const auto& [Name, Text, Action] : {std::tuple{"IncTextBtn", 858, "ActFunctionsCountUp"},
                                             {"DecTextBtn", 859, "ActFunctionsCountDown"}}) {
        QAction* A = FForm.Action(Action);
        SetHint(Control<QWidget>(Name),
                CountButtonHint(GetLanguageText(Word(Text)), A ? A->shortcut() : QKeySequence()));
    }
    for (const char* Name : {"AdvDropDownColorLineColor", "AdvDropDownColorArcColor"})
        if (auto* Box = Control<TColorDropDown>(Name)) {
            // The list is emptied first so that a second call replaces the captions instead of
            // adding to them. The first one also serves as the tool tip.
            Box->Captions.clear();
            for (Word Text : {4642, 4643, 4644, 4646, 4647})
                Box->Captions << GetLanguageText(Text);
            Box->setToolTip(Box->Captions.value(0));
        }
}
