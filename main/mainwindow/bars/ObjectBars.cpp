// The object speed bars: their controls, the symbol, text and arc transfers, the keys of the
// speed boxes, the text counter and the height box.

#include "mainwindow/bars/SpeedBars.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "foundation/gui/UiHelpers.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/LineLink.h"
#include "links/SymbolLink.h"
#include "links/TextLink.h"
#include "mainwindow/MainForm.h"
#include "model/Texts.h"
#include "platform/rtl/Classes.h"
#include "symbols/Symbol.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QToolButton>

namespace {

// The document window's handlers this file calls by name.
const TDispatchedDocHandler SetLastHeightCoteValueHandler("SetLastHeightCoteValue");
const TDispatchedDocHandler SpeedBoxChangeHandler("SpeedBoxChange");
const TDispatchedDocHandler RotateCurrentObjectHandler("RotateCurrentObject");
const TDispatchedDocHandler SymbolTextChangeHandler("SymbolTextChange");
const TDispatchedDocHandler ViewGotoPageClickHandler("ViewGotoPageClick");
const TDispatchedDocHandler ViewSelectPageClickHandler("ViewSelectPageClick");
const TDispatchedDocHandler EditDataClickHandler("EditDataClick");

} // namespace

namespace {

// Empty until SetHeightInputProc stores a callable. HeightCoor tests it before the call, so
// without one a wrong height only beeps.
THeightInputProc GHeightInput;

// What a watched box does on its keys and list.
enum TBoxKind {
    // Kinds start at 1 because a missing "BoxKind" property reads as 0 through toInt(), and
    // eventFilter takes 0 to mean that the box is not watched.
    bk_Speed = 1,   // Enter and a closed list apply
    bk_Angle = 2,   // Enter and a closed list rotate the current object
    bk_Design = 3,  // Enter and leaving apply the symbol text
    bk_LastText = 4 // Enter applies; line breaks become "^"
};

const QStringList AngleItems = {QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"),
                                QStringLiteral("270")};

// Both ends are included when the step lands on them: Steps(0, 360, 45) gives 0, 45 and so on up
// to 360, nine items, and Steps(360, 0, -45) gives the same in reverse. The sign of AStep picks
// the comparison; AStep must not be 0, since V would then never move.
QStringList Steps(int AFrom, int ATo, int AStep)
{
    QStringList R;
    for (int V = AFrom; AStep > 0 ? V <= ATo : V >= ATo; V += AStep)
        R << QString::number(V);
    return R;
}

// The names tested here are the object names CreateDesignBar gives its boxes, so a box renamed
// there has to be renamed here too. A name that matches none of the three, "FunctionBox" included,
// counts as the function text.
TMainTextType DesignTextType(const QString& AName)
{
    if (AName == u"NameBox")
        return tt_SymbolName;
    if (AName == u"TypeBox")
        return tt_SymbolType;
    if (AName == u"ArticleBox")
        return tt_SymbolArticle;
    return tt_SymbolFunction;
}

} // namespace

void SetHeightInputProc(THeightInputProc AProc)
{
    GHeightInput = std::move(AProc);
}

// ---- creation

QToolBar* TSpeedBars::NewObjectBar(const char* AName)
{
    auto* Bar = Named(new QToolBar(&FForm), AName);
    FForm.addToolBar(Qt::TopToolBarArea, Bar);
    // A new bar starts hidden; UpdateAll later picks the bar that fits the current command.
    Bar->setVisible(false);
    Bar->installEventFilter(this);
    FObjectBars.push_back(Bar);
    return Bar;
}

// With a known action the button mirrors it, so text, enabling and the checked state live in the
// action and are shared by the other buttons on it. With a null or unknown action name the button
// stands alone and keeps its own checked state.
QToolButton* TSpeedBars::AddActionButton(QToolBar* ABar, const char* AButton, const char* AAction,
                                         bool ACheckable)
{
    QAction* A = AAction ? FForm.Action(AAction) : nullptr;
    auto* Btn = Named(new QToolButton(ABar), AButton);
    if (A) {
        Btn->setDefaultAction(A);
        if (ACheckable)
            A->setCheckable(true);
    } else {
        Btn->setCheckable(ACheckable);
    }
    Btn->setAutoRaise(true);
    QAction* Placed = ABar->addWidget(Btn);
    // In a tool bar a widget is shown or hidden through the action addWidget returns, not through
    // the widget's own setVisible, so that action is kept on the button.
    Btn->setProperty("BarAction", QVariant::fromValue(Placed));
    return Btn;
}

QComboBox* TSpeedBars::AddBox(QToolBar* ABar, const char* ALabel, const char* AName,
                              const String& AText, const QStringList& AItems, bool AEditable,
                              int AWidth)
{
    if (ALabel)
        ABar->addWidget(new QLabel(QString::fromLatin1(ALabel), ABar));
    auto* Box = Named(new QComboBox(ABar), AName);
    Box->setEditable(AEditable);
    // Without this, Enter in an editable combo box would add the typed text to the list.
    Box->setInsertPolicy(QComboBox::NoInsert);
    // The items go in before the text: the first item added to an empty combo box becomes current
    // and would replace it. The scale box, for example, would show "0.10" instead of "1.00". A box
    // that is not editable ignores setEditText and stays on its first item.
    Box->addItems(AItems);
    Box->setEditText(AText);
    if (AEditable)
        Box->setCurrentText(AText);
    Box->setMinimumWidth(AWidth);
    ABar->addWidget(Box);
    return Box;
}

// Ties a box to eventFilter through properties: "BoxKind" on the box says what its keys do, and
// "BoxOf" on its line edit leads back to the box. The filter sits on both, so an event seen by
// either is handled for the same box.
void TSpeedBars::WatchBox(QComboBox* ABox, int AKind)
{
    ABox->setProperty("BoxKind", AKind);
    ABox->installEventFilter(this);
    if (QLineEdit* Edit = ABox->lineEdit()) {
        Edit->setProperty("BoxOf", QVariant::fromValue(static_cast<QObject*>(ABox)));
        Edit->installEventFilter(this);
    }
    // A closed list: the box's text is the chosen item.
    connect(ABox, qOverload<int>(&QComboBox::activated), this, [this, ABox, AKind](int AIndex) {
        if (AIndex < 0)
            return;
        // The text is put in place before the handler is called, because the handler gets only the
        // box and has to read the choice from it. Design and last-text boxes stop here: a pick
        // fills in the text and Enter, or leaving a design box, applies it.
        ABox->setEditText(ABox->itemText(AIndex));
        if (AKind == bk_Speed)
            SpeedBoxChange(ABox);
        else if (AKind == bk_Angle)
            RotateCurrentObject(ABox);
    });
}

// FMainToolBar must exist before this runs, since the height panel is added to it at the end.
void TSpeedBars::CreateObjectBars()
{
    CreateSymbolBar();
    CreateDesignBar();
    CreateLineBar();
    CreateTextBar();
    CreateArcBar();
    CreateAreaBar();
    CreateXYicoBar();
    // The height box belongs to the main tool bar.
    auto* Panel = Named(new QWidget(FMainToolBar), "HeightCotePanel");
    auto* Box = Named(new QComboBox(Panel), "HeightCoteBox");
    Box->setEditable(true);
    Box->setInsertPolicy(QComboBox::NoInsert);
    Box->setMinimumWidth(80);
    Box->move(0, 0);
    Panel->setMinimumSize(82, 22);
    // The tool bar holds the panel, not the box, so the action kept in "BarAction" is what
    // HeightToolBarOn and SetHeightToolBarOn look up to read or switch the visibility.
    QAction* Placed = FMainToolBar->addWidget(Panel);
    Panel->setProperty("BarAction", QVariant::fromValue(Placed));
    Placed->setVisible(false);
    // A change only marks the box; the text is parsed when HeightCoor is next called. Code that
    // writes the box itself blocks its signals so that this mark is set only on purpose.
    connect(Box, &QComboBox::currentTextChanged, this, [this] { FHeightCoteChanged = true; });
    connect(Box, qOverload<int>(&QComboBox::activated), this, [this](int AIndex) {
        FHeightCoteChanged = true;
        if (TDocWindow* Doc = FForm.ActiveTDocWindow())
            CallDocHandler(Doc, SetLastHeightCoteValueHandler, nullptr, {AIndex});
    });
    Box->installEventFilter(this);
    if (Box->lineEdit())
        Box->lineEdit()->installEventFilter(this);
    // The stored heights are added after the signals are connected. The first one becomes the
    // current text and so marks the box as changed, which makes the first HeightCoor call read it.
    if (Defs())
        if (TStringList* Heights = Defs()->Heights())
            for (int I = 0; I < Heights->Count(); ++I)
                Box->addItem(Heights->Strings(I));
}

void TSpeedBars::CreateSymbolBar()
{
    QToolBar* Bar = NewObjectBar("SymbolToolBar");
    AddActionButton(Bar, "SymbolMenuToolBtn", "ActFunctionsSymbolMenu");
    AddActionButton(Bar, "SymbolGeneratorToolBtn", "ActFunctionsSymbolGenerator");
    Bar->addWidget(new QLabel(QStringLiteral("  T:"), Bar));
    auto* Type = Named(new QLabel(Bar), "SymbolTypeBox");
    // The fixed width matters to SetSymbolSpeedBarData, which shortens the path to the label's
    // width less 4, here 116 pixels.
    Type->setFixedWidth(120);
    Type->setFrameShape(QFrame::Panel);
    Type->setFrameShadow(QFrame::Sunken);
    Bar->addWidget(Type);
    Bar->addWidget(new QLabel(QStringLiteral("  N:"), Bar));
    auto* Name = Named(new QLabel(Bar), "SymbolNameBox");
    Name->setMinimumWidth(60);
    Bar->addWidget(Name);
    Named(new QLabel(Name), "SymbolNameLbl");
    AddActionButton(Bar, "AutoNameToolBtn", "ActFunctionsAutoName", true);
    // The scale box applies through SpeedBoxChange while the angle box below turns the object at
    // once through RotateCurrentObject; the kind given to WatchBox makes the difference.
    WatchBox(AddBox(Bar, "  S:", "SymbolScaleBox", QStringLiteral("1.00"),
                    {"0.10", "0.25", "0.50", "1.00", "2.00", "4.00", "8.00", "10.00"}),
             bk_Speed);
    AddActionButton(Bar, "RotateSymbolToolBtn", "ActEditRotate");
    WatchBox(AddBox(Bar, nullptr, "SymbolAngBox", QStringLiteral("0"), AngleItems), bk_Angle);
    AddActionButton(Bar, "VMirrorSymbolToolBtn", "ActEditVMirror");
    AddActionButton(Bar, "HMirrorSymbolToolBtn", "ActEditHMirror");
    // This box is a fixed choice list: it is not editable and not watched, so it has no key
    // handling in eventFilter.
    QComboBox* Filter = AddBox(Bar, nullptr, "SelectSymTypeBox", QStringLiteral("AUTO"), {}, false);
    TStringList Kinds;
    FillSymbolSelectCaptions(&Kinds);
    for (int I = 0; I < Kinds.Count(); ++I)
        Filter->addItem(Kinds.Strings(I));
    Filter->setCurrentIndex(0);
    // Type and name are plain labels with no click signal, so their mouse presses are caught in
    // eventFilter, which opens the data of the symbol.
    for (QObject* Click : {static_cast<QObject*>(Name), static_cast<QObject*>(Type)})
        Click->installEventFilter(this);
}

void TSpeedBars::CreateDesignBar()
{
    QToolBar* Bar = NewObjectBar("DesignToolBar");
    AddActionButton(Bar, "ReferenceToolBtn", "ActFunctionsReference", true);
    AddActionButton(Bar, "ConnectionToolBtn", "ActFunctionsConnections", true);
    // These four names decide in DesignTextType which symbol text an entry belongs to. The boxes
    // start empty and without a list.
    for (const auto& [Label, Name] : {std::pair{"  N:", "NameBox"},
                                      {"  T:", "TypeBox"},
                                      {"  V:", "ArticleBox"},
                                      {"  F:", "FunctionBox"}})
        WatchBox(AddBox(Bar, Label, Name, String(), {}, true, 80), bk_Design);
    AddActionButton(Bar, "SymbolOptToolBtn", "ActFunctionsSymbolOpt");
    // The button names end in "2" because the symbol bar already has buttons for the same actions,
    // and controls are looked up by name.
    AddActionButton(Bar, "SymbolMenuToolBtn2", "ActFunctionsSymbolMenu");
    AddActionButton(Bar, "SymbolGeneratorToolBtn2", "ActFunctionsSymbolGenerator");
    auto* PinPanel = Named(new QWidget(Bar), "PinNameBoxPanel");
    Named(new QLabel(PinPanel), "PinNameBox")->setMinimumWidth(60);
    Named(new QLabel(PinPanel), "PinNameLbl");
    Bar->addWidget(PinPanel);
}

void TSpeedBars::CreateTextBar()
{
    QToolBar* Bar = NewObjectBar("TextToolBar");
    AddActionButton(Bar, "TextDataToolBtn", "ActFunctionsTextdata");
    auto* Group = Named(new QLabel(Bar), "GlobalGetNameModeLbl");
    Bar->addWidget(Group);
    // The two count buttons have no action, so they carry their own checked state. Their "Tag", 1
    // for up and 2 for down, lets one click handler serve both.
    QToolButton* Inc = AddActionButton(Bar, "IncTextBtn", nullptr, true);
    Inc->setText(QStringLiteral("+"));
    Inc->setProperty("Tag", 1);
    QToolButton* Dec = AddActionButton(Bar, "DecTextBtn", nullptr, true);
    Dec->setText(QStringLiteral("-"));
    Dec->setProperty("Tag", 2);
    for (QToolButton* B : {Inc, Dec}) {
        // A click on a count button runs in two steps: the filter sees the press first and
        // CountButtonMouseDown sets the mode, then the clicked signal reaches CountButtonClick,
        // which acts on that mode.
        B->installEventFilter(this);
        connect(B, &QToolButton::clicked, this,
                [this, B] { CountButtonClick(B->property("Tag").toInt() == 1); });
    }
    QComboBox* Last = AddBox(Bar, nullptr, "LastTextBox", String(), {}, true, 120);
    WatchBox(Last, bk_LastText);
    // Line breaks entered by the user turn into "^" as the text changes, so a two-line "A", "B"
    // becomes "A^B". While FInSet is true the text comes from SetLastTextBoxText and is left as
    // given.
    connect(Last, &QComboBox::editTextChanged, this, [this, Last](const QString& AText) {
        if (FInSet)
            return;
        const String Clean = ReplaceLineBreaks(AText, QStringLiteral("^"));
        if (Clean != AText) {
            // Writing the text back would raise editTextChanged again; the blocker keeps this
            // handler from calling itself.
            const QSignalBlocker Block(Last);
            Last->setEditText(Clean);
        }
    });
    QToolButton* Up = AddActionButton(Bar, "TextCountIncBtn", nullptr);
    Up->setArrowType(Qt::UpArrow);
    // One arrow button serves both directions: a plain click raises the step, a click with Ctrl
    // lowers it.
    connect(Up, &QToolButton::clicked, this, [this] { TextCountStep(!IsCtrlDown()); });
    Bar->addWidget(Named(new QLabel(QStringLiteral("1 "), Bar), "TextCountInclbl"));
    // The order of the items must match the values of TNoSys, since the index is cast to it here
    // and cast back in UpdateTextCountGrp.
    QComboBox* NoSys = AddBox(Bar, nullptr, "TextNoSysBox", String(),
                              {"bin", "Oct", "dec", "hex", "ALFA", "alfa"}, false, 50);
    connect(NoSys, qOverload<int>(&QComboBox::activated), this, [this](int AIndex) {
        // A negative index would give a value outside the list, so it is raised to 0, the first
        // number system.
        FTextCountRec.TextNoSys = TNoSys(std::max(0, AIndex));
        FocusActiveChild();
    });
    QComboBox* Types = AddBox(Bar, nullptr, "TextTypeBox", String(), {}, false, 100);
    connect(Types, qOverload<int>(&QComboBox::activated), this, [this, Types](int) {
        // The type is found from the caption, the reverse of SetTextTypeBox, so the items have to
        // be captions as TextTypeCaption writes them.
        FCurTextType = TextTypeFromCaption(Types->currentText());
        FocusActiveChild();
    });
    Bar->addWidget(Named(new QLabel(Bar), "TextTypeLabel"));
    AddActionButton(Bar, "RotateTextToolBtn", "ActEditRotate");
    WatchBox(AddBox(Bar, nullptr, "TextAngleBox", QStringLiteral("0"), AngleItems), bk_Angle);
}

void TSpeedBars::CreateArcBar()
{
    QToolBar* Bar = NewObjectBar("ArcToolBar");
    AddActionButton(Bar, "FillArcToolBtn", "ActFunctionsFillArc", true);
    WatchBox(AddBox(Bar, "  R:", "ArcRadiusBox", QStringLiteral("5.0"), {}), bk_Speed);
    // The start list runs upwards and the end list downwards, so each begins with its own default:
    // 0 for the start and 360 for the end.
    WatchBox(AddBox(Bar, "  V1:", "ArcStartAngBox", QStringLiteral("0"), Steps(0, 360, 45)),
             bk_Speed);
    WatchBox(AddBox(Bar, "  V2:", "ArcEndAngBox", QStringLiteral("360"), Steps(360, 0, -45)),
             bk_Speed);
    WatchBox(AddBox(Bar, "  B:", "ArcLineWidthBox", QStringLiteral("0.25"), {}), bk_Speed);
    Bar->addWidget(new QLabel(QStringLiteral("  F:"), Bar));
    auto* Color = Named(new TColorDropDown(Bar), "AdvDropDownColorArcColor");
    Bar->addWidget(Color);
    // The colour drop-down is not passed to WatchBox and therefore needs its own connection to
    // report a choice.
    connect(Color, qOverload<int>(&QComboBox::activated), this,
            [this, Color] { SpeedBoxChange(Color); });
    WatchBox(AddBox(Bar, "  E:", "EllipsFactorBox", QStringLiteral("1"),
                    {"4", "3", "2", "1", "0.5", "0.33", "0.25"}),
             bk_Speed);
    // With no action behind it, this button keeps its checked and enabled state itself and its
    // mark in its own "Tag"; the arc transfers therefore use the button helpers for it and the
    // action helpers for the fill.
    AddActionButton(Bar, "UseAltArcPenToolBtn", nullptr, true);
}

void TSpeedBars::CreateAreaBar()
{
    QToolBar* Bar = NewObjectBar("AreaToolBar");
    // The same action also backs the rotate buttons of the symbol and text bars, so enabling or
    // disabling it shows on all three.
    AddActionButton(Bar, "RotateAreaToolBtn", "ActEditRotate");
    WatchBox(AddBox(Bar, nullptr, "AreaAngleBox", QStringLiteral("0"), AngleItems), bk_Angle);
    AddActionButton(Bar, "VMirrorAreaToolBtn", "ActEditVMirror");
    AddActionButton(Bar, "HMirrorAreaToolBtn", "ActEditHMirror");
}

void TSpeedBars::CreateXYicoBar()
{
    QToolBar* Bar = NewObjectBar("XYicoToolBar");
    for (const auto& [Label, Name] :
         {std::pair{"  X:", "OrigoxBox"}, {"  Y:", "OrigoyBox"}, {"  Z:", "OrigozBox"}})
        WatchBox(AddBox(Bar, Label, Name, String(), {}, true, 70), bk_Speed);
}

// ---- helpers

String TSpeedBars::BoxText(const char* AName) const
{
    // A missing box and an empty box both give an empty string, so callers cannot tell them apart.
    if (auto* Box = Control<QComboBox>(AName))
        return Box->currentText();
    return String();
}

// Writes a value from the program without raising the box's signals, so it is not taken for an
// entry by the user. A name that is not found is ignored.
void TSpeedBars::SetBoxText(const char* AName, const String& AText) const
{
    if (auto* Box = Control<QComboBox>(AName)) {
        const QSignalBlocker Block(Box);
        Box->setEditText(AText);
    }
}

// A "Tag" other than 0 marks the value behind the action as not valid for the object shown.
// SetArcSpeedBarData sets the mark and GetArcSpeedBarData reads it to leave the value out.
bool TSpeedBars::ActionMarked(const char* AName) const
{
    QAction* A = FForm.Action(AName);
    return A && A->property("Tag").toInt() != 0;
}

void TSpeedBars::SetActionMark(const char* AName, int AMark) const
{
    if (QAction* A = FForm.Action(AName))
        A->setProperty("Tag", AMark);
}

// The same mark as ActionMarked, for buttons that have no action. A missing button counts as not
// marked.
bool TSpeedBars::ButtonMarked(const char* AName) const
{
    QToolButton* B = Control<QToolButton>(AName);
    return B && B->property("Tag").toInt() != 0;
}

void TSpeedBars::SetButtonMark(const char* AName, int AMark) const
{
    if (QToolButton* B = Control<QToolButton>(AName))
        B->setProperty("Tag", AMark);
}

// Enabling goes through the command control when there is one, so that it knows the state by
// command id; the action is set directly only when there is none.
void TSpeedBars::EnableCmd(int ACmdId, const char* AAction, bool AEnable) const
{
    QAction* A = FForm.Action(AAction);
    if (!A)
        return;
    if (CmdCtrl())
        CmdCtrl()->EnableAction(ACmdId, A, AEnable);
    else
        A->setEnabled(AEnable);
}

void TSpeedBars::RememberOtherColor(TColor AColor) const
{
    // The recent other colours of the colour dialogs come with the data dialogs; the drop-downs
    // keep a colour they were given as an item of their own.
    (void)AColor;
}

bool TSpeedBars::ActiveDesignsSymbol() const
{
    TDocWindow* Doc = FForm.ActiveTDocWindow();
    return Doc && Doc->InDesignSymbol();
}

void TSpeedBars::FocusActiveChild()
{
    if (TDocWindow* Doc = FForm.ActiveTDocWindow())
        Doc->FocusWindow();
}

// The changed control travels along as the sender so the document's handler can tell which box it
// was. Without an active document window the change has no effect.
void TSpeedBars::SpeedBoxChange(QObject* AControl)
{
    if (TDocWindow* Doc = FForm.ActiveTDocWindow())
        CallDocHandler(Doc, SpeedBoxChangeHandler, AControl);
}

void TSpeedBars::RotateCurrentObject(QComboBox* ABox)
{
    // The turn gives the drawing the focus; the box, losing it with a typed text that is one of
    // its items, reports that item as chosen: that is the same angle, not a second turn.
    if (FRotatingFromBox || !FForm.DoStandardOnClick(ci_EditRotate, ABox))
        return;
    // The rollback clears the flag on every way out of the function. A nested call made while the
    // handler runs sees the flag set and returns at the test above.
    const QScopedValueRollback Rotating(FRotatingFromBox, true);
    if (TDocWindow* Doc = FForm.ActiveTDocWindow())
        CallDocHandler(Doc, RotateCurrentObjectHandler, ABox, {false});
}

// Returning true swallows an event; everything else goes on to the widget. Only handled keys in a
// box are swallowed. Mouse, focus and hover events are acted on and then passed on, which is why a
// count button still gets its click after the press was seen here.
bool TSpeedBars::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    const QEvent::Type Type = AEvent->type();
    // For the line edit of a watched box this gives the combo box, so name, kind and text below
    // come from the box. Other objects have no "BoxOf" and stand for themselves.
    QObject* Box = AWatched->property("BoxOf").value<QObject*>();
    if (!Box)
        Box = AWatched;
    const int Kind = Box->property("BoxKind").toInt();
    if (Type == QEvent::KeyPress && (Kind != 0 || Box->objectName() == u"HeightCoteBox")) {
        const int Key = static_cast<QKeyEvent*>(AEvent)->key();
        const bool Enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
        if (Box->objectName() == u"HeightCoteBox") {
            // Any key in the height box marks the height as typed, so the next HeightCoor call
            // that parses it also files it in the list. A pick from the list by mouse does not set
            // this.
            FHeightCoteNewValue = true;
            // Both keys only hand the focus back to the drawing. The text stays in the box, after
            // Escape too, and is read by the next HeightCoor call.
            if (Enter || Key == Qt::Key_Escape) {
                FocusActiveChild();
                return true;
            }
            return false;
        }
        // This branch calls no handler and does not put the earlier text back; it only returns the
        // focus to the drawing.
        if (Key == Qt::Key_Escape) {
            FocusActiveChild();
            return true;
        }
        if (Enter) {
            auto* Combo = qobject_cast<QComboBox*>(Box);
            if (Kind == bk_Speed || Kind == bk_LastText)
                SpeedBoxChange(Box);
            else if (Kind == bk_Angle && Combo)
                RotateCurrentObject(Combo);
            else if (Kind == bk_Design && Combo)
                if (TDocWindow* Doc = FForm.ActiveTDocWindow())
                    CallDocHandler(
                        Doc, SymbolTextChangeHandler, Combo,
                        {int(DesignTextType(Combo->objectName())), Combo->currentText()});
            // Angle and design boxes give up the focus after Enter. For the speed and last-text
            // boxes it is not moved here.
            if (Kind != bk_Speed && Kind != bk_LastText)
                FocusActiveChild();
            // The key is swallowed.
            return true;
        }
    }
    // Only the box's own focus event counts. One seen on its line edit is passed over, so leaving
    // the box once does not apply the text twice.
    if (Type == QEvent::FocusOut && Kind == bk_Design && AWatched == Box) {
        if (auto* Combo = qobject_cast<QComboBox*>(Box))
            if (TDocWindow* Doc = FForm.ActiveTDocWindow())
                CallDocHandler(Doc, SymbolTextChangeHandler, Combo,
                               {int(DesignTextType(Combo->objectName())), Combo->currentText()});
    }
    if (Type == QEvent::MouseButtonPress) {
        const String Name = AWatched->objectName();
        if (Name == u"IncTextBtn" || Name == u"DecTextBtn") {
            const bool Ctrl = static_cast<QMouseEvent*>(AEvent)->modifiers() & Qt::ControlModifier;
            CountButtonMouseDown(Name == u"IncTextBtn", Ctrl);
        } else if (Name == u"ZoomBtn" || Name == u"FileNewToolBtn") {
            // The press position is kept in global coordinates as a form property, so it can be
            // read later without knowing which button it came from.
            FForm.setProperty("BtnClickPos",
                              static_cast<QMouseEvent*>(AEvent)->globalPosition().toPoint());
            AWatched->setProperty("Tag", 1);
            if (Name == u"ZoomBtn")
                FForm.setProperty("ZoomBtnMouse", true);
        } else if (Name == u"StatusPage") {
            // Ctrl with the press picks "go to page", a plain press picks "select page". While a
            // symbol is being designed neither is called.
            if (TDocWindow* Doc = FForm.ActiveTDocWindow(); Doc && !Doc->InDesignSymbol())
                CallDocHandler(Doc,
                               IsCtrlDown() ? ViewGotoPageClickHandler : ViewSelectPageClickHandler,
                               AWatched);
        } else if (Name == u"StatusSnap" || Name == u"StatusScale" || Name == u"StatusPageSize" ||
                   Name == u"StatusPageType" || Name == u"StatusGrid") {
            if (!IsServiceOemType())
                FForm.OptionsPageCommand(4, {4});
        } else if (Name == u"SymbolNameBox" || Name == u"SymbolTypeBox") {
            // The label obeys the edit command: if the action is missing or disabled, a press on
            // the label does nothing.
            QAction* Data = FForm.Action("ActEditData");
            if (Data && Data->isEnabled())
                if (TDocWindow* Doc = FForm.ActiveTDocWindow())
                    CallDocHandler(Doc, EditDataClickHandler, AWatched);
        }
    }
    if (Type == QEvent::Enter) {
        if (AWatched->objectName() == u"LayBtn")
            LayBtnMouseEnter();
    }
    return QObject::eventFilter(AWatched, AEvent);
}

// ---- which bar shows

void TSpeedBars::UpdateAll(TDocWindow& AWindow)
{
    const TKvnCommand Cmd = AWindow.CurCommand();
    const bool Design = AWindow.InDesignSymbol();
    // Offers a bar and its condition to the command control, which has the last word on whether it
    // shows. Without a command control the condition alone decides. It is called for bars whose
    // condition is false too, so the control hears about these as well.
    const auto Activate = [&](int ACmdId, const char* ABar, bool ACondition) {
        QToolBar* Bar = this->Bar(ABar);
        const bool On =
            CmdCtrl() ? CmdCtrl()->ActivateToolBar(ACmdId, Bar, ACondition) : ACondition;
        if (On)
            ToolbarsOn(Bar);
    };
    // For the symbol command exactly one of these two conditions holds: the design bar while a
    // symbol is being designed, the symbol bar otherwise.
    Activate(ci_FunctionsSymbols, "SymbolToolBar", Cmd == c_Symbol && !Design);
    Activate(ci_FunctionsSymbols, "DesignToolBar", Cmd == c_Symbol && Design);
    EnableLineSpeedBar(Cmd);
    UpdateLineSpeedBar(AWindow.LineMode(), Design);
    Activate(ci_FunctionsTexts, "TextToolBar", Cmd == c_Text);
    Activate(ci_FunctionsArcs, "ArcToolBar", Cmd == c_Arc);
    Activate(ci_FunctionsAreas, "AreaToolBar", Cmd == c_Area);
    // This bar has no command id to ask about, so the command alone turns it on.
    if (Cmd == c_XYico)
        ToolbarsOn(Bar("XYicoToolBar"));
    const TDocPage* Page = AWindow.CurPage();
    // The height box shows only on a ground plane page; without a current page it is hidden.
    SetHeightToolBarOn(Page && Page->PageType() == pt_GroundPlane);
}

void TSpeedBars::SymbolBar(TDocWindow& AWindow)
{
    // The link is shown in last-valid mode: entries in the boxes that the link accepts stay, and
    // only those it rejects are replaced.
    if (TSymbolLink* Link = AWindow.SymbolLink())
        SetSymbolSpeedBarData(*Link, !AWindow.CurrentSymbol(), 1.0, true);
}

void TSpeedBars::ArcBar(TDocWindow& AWindow)
{
    if (TArcLink* Link = AWindow.ArcLink())
        SetArcSpeedBarData(*Link, true);
}

void TSpeedBars::TextBar(TDocWindow& AWindow)
{
    if (TTextLink* Link = AWindow.TextLink())
        SetTextSpeedBarData(*Link, true, 1.0);
}

void TSpeedBars::DesignBar(TDocWindow& AWindow)
{
    (void)AWindow;
}

void TSpeedBars::LineBar(TDocWindow& AWindow, TLineMode AMode, bool, bool ADesign)
{
    EnableLineSpeedBar(AWindow.CurCommand());
    UpdateLineSpeedBar(AMode, ADesign);
}

void TSpeedBars::SetLastTextBox(const String& AText, int ATextType)
{
    SetLastTextBoxText(AText, false, TMainTextType(ATextType));
}

// ---- symbol bar

void TSpeedBars::GetSymbolSpeedBarData(TSymbolLink& ALink, double)
{
    ALink.SetCompareData(false);
    ALink.SetStringScale(BoxText("SymbolScaleBox"));
    ALink.SetStringDirection(BoxText("SymbolAngBox"));
    // The type comes from FCurSymbolType and not from the label, because the label shows a path
    // without its ending that may also be shortened.
    ALink.SetLibName(FCurSymbolType);
}

// Works in two ways. With ALastValid the boxes are read into the link and only rejected entries
// are written back. Without it the link's values overwrite the boxes, the scale only when
// ASetScale is true.
void TSpeedBars::SetSymbolSpeedBarData(TSymbolLink& ALink, bool ASetScale, double AScale,
                                       bool ALastValid)
{
    const auto ShowType = [this](const String& ALibName) {
        FCurSymbolType = ALibName;
        QLabel* Box = Control<QLabel>("SymbolTypeBox");
        if (!Box)
            return;
        String Path = ALibName;
        const int Dot = Path.lastIndexOf(u'.');
        // The ending is cut only if the dot comes after the last separator: "lib/part.sym" becomes
        // "lib/part", while "lib.v2/part" stays whole. Without a dot, Dot is -1 and the test
        // fails.
        if (Dot > Path.lastIndexOf(u'/') && Dot > Path.lastIndexOf(u'\\'))
            Path = Path.left(Dot);
        Box->setText(CompactPathToWidth(Path, Box->fontMetrics(), Box->width() - 4));
        // The tooltip carries the path at full length, since the label may show only a shortened
        // one.
        Box->setToolTip(Format(GetLanguageText(503), {QStringLiteral(": ") + Path}));
    };
    (void)AScale;
    if (ALastValid) {
        GetSymbolSpeedBarData(ALink, AScale);
        // The order matters: the boxes are read first, then the mode is switched on so the getters
        // below supply the replacement values, and it is switched off again before returning so
        // that later users of the link find it in its normal mode.
        ALink.SetLastValidMode(true);
        if (!ALink.ScaleValid())
            SetBoxText("SymbolScaleBox", ALink.StringScale());
        if (!ALink.DirectionValid())
            SetBoxText("SymbolAngBox", ALink.StringDirection());
        if (!ALink.LibNameValid())
            ShowType(ALink.LibName());
        ALink.SetLastValidMode(false);
        return;
    }
    if (ASetScale)
        SetBoxText("SymbolScaleBox", ALink.StringScale());
    SetBoxText("SymbolAngBox", ALink.StringDirection());
    ShowType(ALink.LibName());
}

namespace {

// Gives null for commands without an angle box; AngleBoxText then returns an empty string and
// SetAngleBox does nothing.
const char* AngleBoxOf(TKvnCommand ACommand)
{
    switch (ACommand) {
    case c_Symbol:
        return "SymbolAngBox";
    case c_Text:
        return "TextAngleBox";
    case c_Area:
        return "AreaAngleBox";
    default:
        return nullptr;
    }
}

} // namespace

String TSpeedBars::AngleBoxText(TKvnCommand ACommand) const
{
    const char* Box = AngleBoxOf(ACommand);
    return Box ? BoxText(Box) : String();
}

void TSpeedBars::SetAngleBox(TKvnCommand ACommand, Integer AAngle)
{
    // The angle arrives in tenths of a degree and is shown with one decimal: 900 becomes "90.0"
    // and 455 becomes "45.5".
    if (const char* Box = AngleBoxOf(ACommand))
        SetBoxText(Box, QString::number(AAngle / 10.0, 'f', 1));
}

void TSpeedBars::SetSymbolAngleBox(Integer AAngle)
{
    SetAngleBox(c_Symbol, AAngle);
}

void TSpeedBars::SetTextAngleBox(Integer AAngle)
{
    SetAngleBox(c_Text, AAngle);
}

void TSpeedBars::SetAreaAngleBox(Integer AAngle)
{
    SetAngleBox(c_Area, AAngle);
}

// ---- text bar

void TSpeedBars::GetTextSpeedBarData(TTextLink& ALink, double AScale)
{
    ALink.TransferData(false, false, AScale);
    // The angle is not part of TransferData here; it is moved by hand in both directions, so a
    // change to one of the two functions needs its counterpart in the other.
    ALink.DDirection = BoxText("TextAngleBox");
}

void TSpeedBars::SetTextSpeedBarData(TTextLink& ALink, bool ALastValid, double AScale)
{
    // In last-valid mode the bar is read into the link first, so that the transfer back has the
    // user's own entries to check.
    if (ALastValid)
        GetTextSpeedBarData(ALink, AScale);
    ALink.TransferData(true, ALastValid, AScale);
    SetBoxText("TextAngleBox", ALink.DDirection);
}

void TSpeedBars::SetLastTextBoxText(const String& AText, bool AUpperCase, TMainTextType ATextType)
{
    auto* Box = Control<QComboBox>("LastTextBox");
    if (!Box)
        return;
    // FInSet tells the editTextChanged handler to leave this text alone. It has to be cleared
    // again below, or line breaks typed later would no longer be replaced.
    FInSet = true;
    // Completion is off while the text is written and is then set by type: on only if the settings
    // list this text type for it.
    Box->setProperty("AutoComplete", false);
    Box->setEditText(AUpperCase ? AText.toUpper() : AText);
    Box->setProperty("UpperCase", AUpperCase);
    Box->setProperty("AutoComplete", Defs() && Defs()->AutoComTexts().Contains(ATextType));
    FInSet = false;
    SetSpeedBarTextType(ATextType);
    Box->setToolTip(
        Format(GetLanguageText(487), {AText.isEmpty() ? String() : QStringLiteral(": ") + AText}));
}

String TSpeedBars::LastTextBoxText() const
{
    const auto* Box = Control<QComboBox>("LastTextBox");
    return Box ? Box->currentText() : String();
}

void TSpeedBars::SetSpeedBarTextType(TMainTextType AType)
{
    if (QLabel* Label = Control<QLabel>("TextTypeLabel")) {
        String Caption;
        TextTypeCaption(AType, Caption);
        Label->setText(Caption);
        Label->setProperty("Tag", int(AType));
    }
}

void TSpeedBars::SetTextTypeBox(TMainTextType AType)
{
    auto* Box = Control<QComboBox>("TextTypeBox");
    // The type is stored before the box is looked up, so it is kept even when there is no box.
    FCurTextType = AType;
    if (!Box)
        return;
    String Caption;
    TextTypeCaption(AType, Caption);
    const int Index = Box->findText(Caption);
    // A type whose caption is not in the list cannot be shown, so both the stored type and the box
    // fall back: to tt_None and to the first item.
    if (Index < 0) {
        FCurTextType = tt_None;
        Box->setCurrentIndex(0);
        return;
    }
    Box->setCurrentIndex(Index);
}

// Brings all counter controls in line with FTextCountRec, which holds the state; it has to be
// called after that record changes.
void TSpeedBars::UpdateTextCountGrp()
{
    if (QLabel* Count = Control<QLabel>("TextCountInclbl"))
        Count->setText(QString::number(FTextCountRec.TextCountInc) + u' ');
    if (auto* NoSys = Control<QComboBox>("TextNoSysBox"))
        NoSys->setCurrentIndex(int(FTextCountRec.TextNoSys));
    if (QToolButton* Inc = Control<QToolButton>("IncTextBtn"))
        Inc->setChecked(FTextCountRec.TextIncMode == gs_CountUp);
    if (QToolButton* Dec = Control<QToolButton>("DecTextBtn"))
        Dec->setChecked(FTextCountRec.TextIncMode == gs_CountDown);
    if (QLabel* Group = Control<QLabel>("GlobalGetNameModeLbl"))
        Group->setText(FTextCountRec.TextIncMode == gs_CountUp     ? QStringLiteral(" +")
                       : FTextCountRec.TextIncMode == gs_CountDown ? QStringLiteral("  -")
                                                                   : String());
}

void TSpeedBars::TextCountStep(bool AUp)
{
    Integer& Inc = FTextCountRec.TextCountInc;
    // The step stays between 1 and 99 and wraps at both ends: up from 99 gives 1, down from 1
    // gives 99.
    Inc = AUp ? (Inc >= 99 ? 1 : Inc + 1) : (Inc <= 1 ? 99 : Inc - 1);
    UpdateTextCountGrp();
}

// Runs on the press, before Qt toggles the button. Ctrl on a button that is up starts lasting
// counting in its direction; any other press sets the mode back to gs_Same, and the click that
// follows then counts once.
void TSpeedBars::CountButtonMouseDown(bool AUp, bool ACtrl)
{
    QToolButton* Btn = Control<QToolButton>(AUp ? "IncTextBtn" : "DecTextBtn");
    const bool WasDown = Btn && Btn->isChecked();
    FTextCountRec.TextIncMode = gs_Same;
    if (ACtrl && !WasDown)
        FTextCountRec.TextIncMode = AUp ? gs_CountUp : gs_CountDown;
    // The group keeps at most one button down; the click after this press toggles it back.
    if (QToolButton* Other = Control<QToolButton>(AUp ? "DecTextBtn" : "IncTextBtn"))
        Other->setChecked(false);
    // When a lasting mode starts the button is left up, so the toggle of the click brings it down
    // and CountButtonClick confirms it.
    if (Btn)
        Btn->setChecked(FTextCountRec.TextIncMode != gs_Same ? false : WasDown);
    if (QLabel* Group = Control<QLabel>("GlobalGetNameModeLbl"))
        Group->setText(FTextCountRec.TextIncMode == gs_CountUp     ? QStringLiteral(" +")
                       : FTextCountRec.TextIncMode == gs_CountDown ? QStringLiteral("  -")
                                                                   : String());
}

void TSpeedBars::CountButtonClick(bool AUp)
{
    QToolButton* Btn = Control<QToolButton>(AUp ? "IncTextBtn" : "DecTextBtn");
    // In a lasting mode the click only keeps the button down; the text in the box is not counted
    // here.
    if (FTextCountRec.TextIncMode != gs_Same) {
        if (Btn)
            Btn->setChecked(true);
        return;
    }
    if (Btn)
        Btn->setChecked(false);
    auto* Box = Control<QComboBox>("LastTextBox");
    if (!Box)
        return;
    // Counts the text once, by TextCountInc in the chosen number system. The call below then
    // applies it as Enter in the box would.
    Box->setEditText(IncrementCounterText(Box->currentText(), AUp, FTextCountRec.TextNoSys,
                                          FTextCountRec.TextCountInc, false));
    SpeedBoxChange(Box);
}

// ---- arc bar

void TSpeedBars::GetArcSpeedBarData(TArcLink& ALink)
{
    ALink.SetCompareData(false);
    ALink.SetStringRadius(BoxText("ArcRadiusBox"));
    ALink.SetStringStartAng(BoxText("ArcStartAngBox"));
    ALink.SetStringEndAng(BoxText("ArcEndAngBox"));
    ALink.SetStringPenWidth(BoxText("ArcLineWidthBox"));
    if (auto* Color = Control<TColorDropDown>("AdvDropDownColorArcColor"))
        ALink.SetIntegerPenIndex(Integer(Color->Color()));
    ALink.SetStringEllipsFactor(BoxText("EllipsFactorBox"));
    // A marked fill was not valid for the object shown, so it is passed on as not valid and the
    // button's state does not overwrite it.
    ALink.SetFillArcValid(!ActionMarked("ActFunctionsFillArc"));
    if (ALink.FillArcValid())
        if (QAction* Fill = FForm.Action("ActFunctionsFillArc"))
            ALink.SetFillArc(Fill->isChecked());
    QToolButton* Alt = Control<QToolButton>("UseAltArcPenToolBtn");
    // The alternative pen applies only while a symbol is being designed; elsewhere it is passed on
    // as not valid, whatever the button shows.
    ALink.SetUseAltPenValid(!ButtonMarked("UseAltArcPenToolBtn") && ActiveDesignsSymbol());
    if (ALink.UseAltPenValid() && Alt)
        ALink.SetUseAltPen(Alt->isChecked());
}

// Has the same two modes as the symbol bar: read the boxes and replace only what the link rejects,
// or show all the link's values.
void TSpeedBars::SetArcSpeedBarData(TArcLink& ALink, bool ALastValid)
{
    auto* Color = Control<TColorDropDown>("AdvDropDownColorArcColor");
    const auto ShowColor = [&] {
        if (Color) {
            const QSignalBlocker Block(Color);
            Color->SetColor(TColor(ALink.IntegerPenIndex()));
            RememberOtherColor(Color->Color());
        }
    };
    QAction* Fill = FForm.Action("ActFunctionsFillArc");
    QToolButton* Alt = Control<QToolButton>("UseAltArcPenToolBtn");
    if (ALastValid) {
        GetArcSpeedBarData(ALink);
        ALink.SetLastValidMode(true);
        if (!ALink.RadiusValid())
            SetBoxText("ArcRadiusBox", ALink.StringRadius());
        if (!ALink.StartAngValid())
            SetBoxText("ArcStartAngBox", ALink.StringStartAng());
        if (!ALink.EndAngValid())
            SetBoxText("ArcEndAngBox", ALink.StringEndAng());
        if (!ALink.PenWidthValid())
            SetBoxText("ArcLineWidthBox", ALink.StringPenWidth());
        if (!ALink.PenIndexValid())
            ShowColor();
        if (!ALink.EllipsFactorValid())
            SetBoxText("EllipsFactorBox", ALink.StringEllipsFactor());
        // The marks are cleared only after GetArcSpeedBarData above has read them, so this read
        // still leaves the marked values out. From then on fill and pen can be set again and the
        // next read includes them.
        if (ActionMarked("ActFunctionsFillArc")) {
            SetActionMark("ActFunctionsFillArc", 0);
            EnableCmd(ci_FunctionsFillArc, "ActFunctionsFillArc", true);
        }
        if (ButtonMarked("UseAltArcPenToolBtn")) {
            SetButtonMark("UseAltArcPenToolBtn", 0);
            if (Alt)
                Alt->setEnabled(true);
        }
        ALink.SetLastValidMode(false);
        return;
    }
    SetBoxText("ArcRadiusBox", ALink.StringRadius());
    SetBoxText("ArcStartAngBox", ALink.StringStartAng());
    SetBoxText("ArcEndAngBox", ALink.StringEndAng());
    SetBoxText("ArcLineWidthBox", ALink.StringPenWidth());
    ShowColor();
    SetBoxText("EllipsFactorBox", ALink.StringEllipsFactor());
    // The action is enabled or disabled first, because the test below reads the result and not the
    // link: a fill the command control keeps disabled is marked as not valid as well.
    EnableCmd(ci_FunctionsFillArc, "ActFunctionsFillArc", ALink.FillArcValid());
    if (Fill && Fill->isEnabled()) {
        Fill->setCheckable(true);
        Fill->setChecked(ALink.FillArc());
        SetActionMark("ActFunctionsFillArc", 0);
    } else {
        SetActionMark("ActFunctionsFillArc", 1);
    }
    // Both parts are needed for the button to be usable. Otherwise it is disabled, keeps its old
    // checked state and gets a mark, so GetArcSpeedBarData leaves it out.
    const bool AltOn = ALink.UseAltPenValid() && ActiveDesignsSymbol();
    if (Alt) {
        Alt->setEnabled(AltOn);
        if (AltOn)
            Alt->setChecked(ALink.UseAltPen());
    }
    SetButtonMark("UseAltArcPenToolBtn", AltOn ? 0 : 1);
}

// ---- origin boxes

bool TSpeedBars::GetOriginBoxes(String& AX, String& AY, String& AZ) const
{
    // The texts are handed over as typed, with no parsing or check here.
    AX = BoxText("OrigoxBox");
    AY = BoxText("OrigoyBox");
    AZ = BoxText("OrigozBox");
    return true;
}

void TSpeedBars::SetOriginBoxes(const String& AX, const String& AY, const String& AZ)
{
    SetBoxText("OrigoxBox", AX);
    SetBoxText("OrigoyBox", AY);
    SetBoxText("OrigozBox", AZ);
}

// ---- height box

bool TSpeedBars::HeightToolBarOn() const
{
    QWidget* Panel = Control<QWidget>("HeightCotePanel");
    // The state is read from the panel's tool bar action, as stored in CreateObjectBars; without a
    // panel or action the box counts as off.
    QAction* A = Panel ? Panel->property("BarAction").value<QAction*>() : nullptr;
    return A && A->isVisible();
}

void TSpeedBars::SetHeightToolBarOn(bool AOn)
{
    QWidget* Panel = Control<QWidget>("HeightCotePanel");
    QAction* A = Panel ? Panel->property("BarAction").value<QAction*>() : nullptr;
    // Leaving early when nothing changes saves working out the tool bar's width again on each
    // UpdateAll.
    if (!A || A->isVisible() == AOn)
        return;
    A->setVisible(AOn);
    if (QAction* Sep = qobject_cast<QAction*>(FindControl("HeightCoteSeparator")))
        Sep->setVisible(AOn);
    // The panel and its separator take up room in the main tool bar, so its minimum width has to
    // be worked out again after they come or go.
    CalcMainToolBarMinWidth(true);
}

void TSpeedBars::SetHeightCoor(Integer AValue)
{
    auto* Box = Control<QComboBox>("HeightCoteBox");
    if (Box) {
        String Text;
        int Unit = FForm.MeasureUnitIndex();
        FormatLengthAutoUnit(AValue, u'4', true, Text, Unit);
        // Without the blocker the new text would mark the box as changed, and HeightCoor would
        // parse the formatted text instead of returning the value stored below.
        const QSignalBlocker Block(Box);
        Box->setEditText(Text);
    }
    // The value itself is kept, so a height set by the program comes back from HeightCoor exactly,
    // even if the shown text is rounded.
    FHeightCoteCoor = AValue;
    FHeightCoteChanged = false;
}

void TSpeedBars::ShowHeightCoteIndex(int AIndex)
{
    auto* Box = Control<QComboBox>("HeightCoteBox");
    // An index outside the list, or the one already current, leaves the box and its mark
    // untouched.
    if (!Box || AIndex < 0 || AIndex >= Box->count() || AIndex == Box->currentIndex())
        return;
    const QSignalBlocker Block(Box);
    Box->setCurrentIndex(AIndex);
    // Read again at the next placing.
    FHeightCoteChanged = true;
}

// Parses the box only when it is marked as changed and otherwise returns the stored height. The
// mark is cleared only after a successful parse, so an empty or wrong text is looked at again on
// the next call.
Integer TSpeedBars::HeightCoor()
{
    if (!FHeightCoteChanged)
        return FHeightCoteCoor;
    auto* Box = Control<QComboBox>("HeightCoteBox");
    if (!Box)
        return FHeightCoteCoor;
    String Text = Box->currentText().trimmed();
    // An empty box means height 0. The stored height is not touched, and the box stays marked.
    if (Text.isEmpty())
        return 0;
    // A bare number gets the suffix of the form's current unit. The completed text is also what
    // goes into the list below.
    Text = AddUnitIfMissing(Text, UnitSuffix(FForm.MeasureUnitIndex()));
    Integer Value = 0;
    if (!ParseLengthText(Text, Value)) {
        // A wrong height is asked for once per read; cancel keeps the last valid height and the
        // box stays marked, so nothing is placed at a height the user never gave.
        QApplication::beep();
        // The callback works on a copy. If it accepts, the corrected text goes into the box and is
        // parsed by the next call; this call still returns the last valid height.
        String Entered = Box->currentText();
        if (GHeightInput && GHeightInput(Entered)) {
            const QSignalBlocker Block(Box);
            Box->setEditText(Entered);
        }
        return FHeightCoteCoor;
    }
    FHeightCoteCoor = Value;
    FHeightCoteChanged = false;
    // Only a height that was typed changes the list and the settings; one picked from the list by
    // mouse is just read.
    if (FHeightCoteNewValue) {
        const int At = Box->findText(Text);
        const QSignalBlocker Block(Box);
        if (At < 0) {
            // Keeps the list at ten entries: with ten present the last is dropped, leaving nine,
            // and the new one goes in at the top.
            if (Box->count() > 9)
                Box->removeItem(Box->count() - 1);
            Box->insertItem(0, Text);
        } else if (At > 0) {
            // A known height changes places with the first one, the others do not move: with A, B,
            // C in the list, typing C gives C, B, A.
            const String First = Box->itemText(0);
            Box->setItemText(0, Text);
            Box->setItemText(At, First);
        }
        // Changes to the items can alter the text in the edit line, so the height just read is
        // written back last.
        Box->setEditText(Text);
        if (TDefsObject* Settings = Defs())
            if (TStringList* Heights = Settings->Heights()) {
                // The stored list is rebuilt from the box so both have the same order, which is
                // the order CreateObjectBars loads at the next start.
                Heights->Clear();
                for (int I = 0; I < Box->count(); ++I)
                    Heights->Add(Box->itemText(I));
                Settings->WriteHeightSection();
            }
        FHeightCoteNewValue = false;
    }
    return FHeightCoteCoor;
}
