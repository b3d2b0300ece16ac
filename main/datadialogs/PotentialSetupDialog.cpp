/*
 * Edits the rail positions, end symbols and signal names kept in TDefsObject, with one tab per
 * paper size of a table and a last tab for the name lists. ShowPotentialSetupDialog builds the
 * form around a temporary page holding four rails. A tab change loads the stored values into the
 * controls, an edit updates them and raises FChanged, and Save writes back what the tags mark as
 * edited. Updating silences the handlers while code fills the controls. LoadCorner must be
 * followed by PositionRails, since it replaces symbols and offsets.
 */
#include "datadialogs/PotentialSetupDialog.h"

#include "document/DocPage.h"
#include "document/PageMetrics.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Units.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Kept outside the form because a new form is built for every call of ShowPotentialSetupDialog.
TFormBounds FormBounds;

TSymbolFileBrowser& Browser()
{
    // A function-local static is constructed on first use, so a browser can be registered even
    // while other static objects are still being initialised.
    static TSymbolFileBrowser B;
    return B;
}

// The preview: the temporary page drawn into the bevel through the drawing context.
class TPagePreview : public QFrame {
public:
    explicit TPagePreview(TPotentialSetupDialog* AOwner) : QFrame(AOwner), FOwner(AOwner)
    {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setMinimumSize(300, 210);
    }

protected:
    void paintEvent(QPaintEvent* AEvent) override
    {
        QFrame::paintEvent(AEvent);
        // Without a page there is nothing to draw, and on the names tab the page does not belong
        // to what is being edited.
        if (!FOwner->APage || FOwner->NamesTab())
            return;
        // The two pixels on each side leave the sunken frame visible: a widget of 300 by 210 gets
        // a buffer of 296 by 206.
        const QRect R = rect().adjusted(2, 2, -2, -2);
        if (FBuffer.Width() != R.width() || FBuffer.Height() != R.height()) {
            FBuffer.SetSize(std::max(1, R.width()), std::max(1, R.height()));
            // The draw control was built on this buffer's canvas, so a new buffer size drops it
            // and the next step builds another one.
            FDrawControl.reset();
        }
        if (!FDrawControl)
            FDrawControl = std::make_unique<TDrawControl>(nullptr, &FBuffer.Canvas());
        TCanvas& C = FBuffer.Canvas();
        // The buffer is reused between paints, so it is wiped first; otherwise the rails would
        // leave traces at their earlier positions.
        C.Brush().SetStyle(bsSolid);
        C.Brush().SetColor(clWhite);
        C.FillRect(TRect{0, 0, FBuffer.Width(), FBuffer.Height()});
        try {
            FOwner->APage->ImageDraw(FDrawControl.get(), FBuffer.Width(), FBuffer.Height(), true,
                                     false, true);
        } catch (const std::exception&) {
            // A preview that cannot be drawn stays white; the settings are still edited.
        }
        QPainter P(this);
        P.drawImage(R.topLeft(), FBuffer.Image());
    }

private:
    TPotentialSetupDialog* FOwner;
    TBitmap FBuffer;
    std::unique_ptr<TDrawControl> FDrawControl;
};

// The settings of each corner, in the order upper right, upper left, lower right, lower left.
struct TCornerKeys {
    String (TDefsObject::*File)(const String&);
    Integer (TDefsObject::*Dir)(const String&);
    void (TDefsObject::*SaveFile)(const String&, const String&);
    void (TDefsObject::*SaveDir)(const String&, Integer);
};
// Indexed directly with a TCorner value, so the rows must stay in the order of that enumeration; a
// swapped row would load and save another corner's symbol.
const TCornerKeys CornerKeys[] = {
    {&TDefsObject::GetSGUpperRight, &TDefsObject::GetSGUpperRightDir,
     &TDefsObject::SaveSGUpperRight, &TDefsObject::SaveSGUpperRightDir},
    {&TDefsObject::GetSGUpperLeft, &TDefsObject::GetSGUpperLeftDir, &TDefsObject::SaveSGUpperLeft,
     &TDefsObject::SaveSGUpperLeftDir},
    {&TDefsObject::GetSGLowerRight, &TDefsObject::GetSGLowerRightDir,
     &TDefsObject::SaveSGLowerRight, &TDefsObject::SaveSGLowerRightDir},
    {&TDefsObject::GetSGLowerLeft, &TDefsObject::GetSGLowerLeftDir, &TDefsObject::SaveSGLowerLeft,
     &TDefsObject::SaveSGLowerLeftDir},
};

bool IsRight(int ACorner)
{
    return ACorner == TPotentialSetupDialog::UpperRight ||
           ACorner == TPotentialSetupDialog::LowerRight;
}

} // namespace

// Replaces the browser registered before. An empty function takes it away again, and
// CornerBtnClick then asks for the file name as text.
void SetSymbolFileBrowser(TSymbolFileBrowser ABrowser)
{
    Browser() = std::move(ABrowser);
}

bool HasSymbolFileBrowser()
{
    return bool(Browser());
}

TRailUpDown::TRailUpDown(QWidget* AParent) : QWidget(AParent)
{
    auto* Column = new QVBoxLayout(this);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);
    UpBtn = new QToolButton(this);
    UpBtn->setArrowType(Qt::UpArrow);
    DownBtn = new QToolButton(this);
    DownBtn->setArrowType(Qt::DownArrow);
    for (QToolButton* B : {UpBtn, DownBtn}) {
        B->setFixedSize(18, 11);
        Column->addWidget(B);
    }
    connect(UpBtn, &QToolButton::clicked, this, [this] { Click(true); });
    connect(DownBtn, &QToolButton::clicked, this, [this] { Click(false); });
}

// Takes the range, the start value and the signed step. Tag remembers the start value for Save to
// compare with. It is taken after clamping, so a stored value outside the range is shown at the
// limit but does not by itself count as an edit.
void TRailUpDown::Load(int AMin, int AMax, int APosition, int AIncrement)
{
    Min = AMin;
    // std::clamp needs a lower limit that is not above the upper one. On a very small page
    // LoadSize may pass 25 and 20, which becomes the single position 25.
    Max = std::max(AMin, AMax);
    Increment = AIncrement;
    Position = std::clamp(APosition, Min, Max);
    Tag = Position;
}

// Moves one step and stops at the limits. The sign of Increment decides the direction: with -25
// the up arrow takes 100 to 75. OnClick runs even when the limit kept the position where it was.
void TRailUpDown::Click(bool AUp)
{
    // LoadSize divides the snap by 100 in whole numbers, so a snap below 100 arrives as 0; a step
    // of 1 keeps the arrows working.
    const int Step = Increment == 0 ? 1 : Increment;
    Position = std::clamp(Position + (AUp ? Step : -Step), Min, Max);
    if (OnClick)
        OnClick();
}

TPotentialSetupDialog::TPotentialSetupDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("PotentialSetupDialog"));
    setWindowTitle(
        Format(QStringLiteral("%s - %s"), {GetLanguageText(2155), GetLanguageText(2167)}));
    TabControl = new QTabBar(this);
    PagePanel = new TPagePreview(this);

    // Creates one pair of arrows and value field and stores both through the references, so the
    // members are usable from the call on.
    const auto UpDown = [this](TRailUpDown*& AButton, QLabel*& AValue, Word AHint) {
        AButton = new TRailUpDown(this);
        AButton->setToolTip(GetLanguageText(AHint));
        AValue = new QLabel(this);
        AValue->setFrameShape(QFrame::Panel);
        AValue->setFrameShadow(QFrame::Sunken);
        AValue->setMinimumWidth(70);
    };
    UpDown(UpperYBtn, UpperYValue, 2184);
    UpDown(UpperYDistBtn, UpperYDistValue, 2185);
    UpDown(LowerYBtn, LowerYValue, 2184);
    UpDown(LowerYDistBtn, LowerYDistValue, 2185);
    UpDown(LeftXBtn, PanelLeftX, 2184);
    UpDown(RightXBtn, PanelRightX, 2184);
    SGIndividualChk = new QCheckBox(GetLanguageText(2183), this);

    // Builds the controls of one corner and fills its entry in Corners. The handlers copy ACorner,
    // because they run long after this call has returned.
    const auto CornerPanel = [this](QWidget* AOwner, TCorner ACorner) {
        auto* Panel = new QWidget(AOwner);
        auto* Row = new QHBoxLayout(Panel);
        Row->setContentsMargins(0, 0, 0, 0);
        TCornerControls& C = Corners[size_t(ACorner)];
        C.Label = new QLabel(Panel);
        C.Button = new QToolButton(Panel);
        C.Button->setText(QStringLiteral("..."));
        C.Button->setToolTip(GetLanguageText(2180));
        C.OnLineChk = new QCheckBox(GetLanguageText(2181), Panel);
        Row->addWidget(C.Label);
        Row->addWidget(C.Button);
        Row->addWidget(C.OnLineChk);
        connect(C.Button, &QToolButton::clicked, this,
                [this, ACorner] { CornerBtnClick(ACorner); });
        connect(C.OnLineChk, &QCheckBox::toggled, this, [this, ACorner] { OnLineClick(ACorner); });
        return Panel;
    };
    SGUpperPanel = new QGroupBox(GetLanguageText(2179), this);
    auto* UpperRow = new QHBoxLayout(SGUpperPanel);
    SGUpperLeftPanel = CornerPanel(SGUpperPanel, UpperLeft);
    SGUpperRightPanel = CornerPanel(SGUpperPanel, UpperRight);
    UpperRow->addWidget(SGUpperLeftPanel);
    UpperRow->addStretch();
    UpperRow->addWidget(SGUpperRightPanel);
    SGLowerPanel = new QGroupBox(GetLanguageText(2182), this);
    auto* LowerRow = new QHBoxLayout(SGLowerPanel);
    LowerRow->addWidget(CornerPanel(SGLowerPanel, LowerLeft));
    LowerRow->addStretch();
    LowerRow->addWidget(CornerPanel(SGLowerPanel, LowerRight));

    SignalsPanel = new QWidget(this);
    auto* Lists = new QGridLayout(SignalsPanel);
    // Builds one list with its four buttons. AUpper is copied into the handlers and tells the
    // shared name methods which list they work on.
    const auto ListColumn = [this, Lists](int AColumn, Word ALabel, QListWidget*& ABox,
                                          QPushButton*& AAdd, QPushButton*& ADelete,
                                          QPushButton*& AUp, QPushButton*& ADown, bool AUpper) {
        Lists->addWidget(new QLabel(GetLanguageText(ALabel), SignalsPanel), 0, AColumn);
        ABox = new QListWidget(SignalsPanel);
        ABox->setDragDropMode(QAbstractItemView::InternalMove);
        // Keys arrive at the list itself but drops at its viewport, so eventFilter has to watch
        // both.
        ABox->viewport()->installEventFilter(this);
        ABox->installEventFilter(this);
        Lists->addWidget(ABox, 1, AColumn);
        auto* Buttons = new QHBoxLayout;
        AAdd = new QPushButton(QStringLiteral("+"), SignalsPanel);
        ADelete = new QPushButton(QStringLiteral("-"), SignalsPanel);
        AUp = new QPushButton(QStringLiteral("\u25B2"), SignalsPanel);
        ADown = new QPushButton(QStringLiteral("\u25BC"), SignalsPanel);
        for (QPushButton* B : {AAdd, ADelete, AUp, ADown})
            Buttons->addWidget(B);
        Lists->addLayout(Buttons, 2, AColumn);
        connect(AAdd, &QPushButton::clicked, this, [this, AUpper] { AddName(AUpper); });
        connect(ADelete, &QPushButton::clicked, this, [this, AUpper] { DeleteName(AUpper); });
        connect(AUp, &QPushButton::clicked, this, [this, AUpper] { MoveName(AUpper, -1); });
        connect(ADown, &QPushButton::clicked, this, [this, AUpper] { MoveName(AUpper, 1); });
    };
    ListColumn(0, 2186, UpperSignalsBox, UpperAddBtn, UpperDeleteBtn, UpperUpBtn, UpperDownBtn,
               true);
    ListColumn(1, 2187, LowerSignalsBox, LowerAddBtn, LowerDeleteBtn, LowerUpBtn, LowerDownBtn,
               false);

    ApplyBtn = new QPushButton(GetLanguageText(2188), this);
    OkBtn = new QPushButton(GetLanguageText(119), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(GetLanguageText(56), this);

    auto* Values = new QGridLayout;
    int Row = 0;
    for (auto [Button, Value] :
         {std::pair{UpperYBtn, UpperYValue}, std::pair{UpperYDistBtn, UpperYDistValue},
          std::pair{LowerYBtn, LowerYValue}, std::pair{LowerYDistBtn, LowerYDistValue},
          std::pair{LeftXBtn, PanelLeftX}, std::pair{RightXBtn, PanelRightX}}) {
        Values->addWidget(Value, Row, 0);
        Values->addWidget(Button, Row++, 1);
    }
    Values->setRowStretch(Row, 1);
    auto* Preview = new QVBoxLayout;
    Preview->addWidget(SGUpperPanel);
    Preview->addWidget(PagePanel, 1);
    Preview->addWidget(SignalsPanel, 1);
    Preview->addWidget(SGLowerPanel);
    Preview->addWidget(SGIndividualChk);
    auto* Middle = new QHBoxLayout;
    Middle->addLayout(Preview, 1);
    Middle->addLayout(Values);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(ApplyBtn);
    Buttons->addStretch();
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(CancelBtn);
    auto* Column = new QVBoxLayout(this);
    Column->addWidget(TabControl);
    Column->addLayout(Middle, 1);
    Column->addLayout(Buttons);

    // Each up-down moves what stands on its value; all set FChanged and redraw.
    for (TRailUpDown* B : {UpperYBtn, UpperYDistBtn, LowerYBtn, LowerYDistBtn, LeftXBtn, RightXBtn})
        B->OnClick = [this] {
            PositionRails();
            ShowValues();
            SetChanged();
        };
    // LoadSize also toggles this box while it loads a size; without the guard that would count as
    // a user's edit and enable Apply.
    connect(SGIndividualChk, &QCheckBox::toggled, this, [this] {
        if (Updating)
            return;
        IndividualLayout();
        SetChanged();
    });
    // The signal comes after the tab bar has switched. TabChanging must run first, while
    // FCurrentTab, the page and the controls still belong to the tab being left; TabChange then
    // overwrites them.
    connect(TabControl, &QTabBar::currentChanged, this, [this](int ANew) {
        if (Updating)
            return;
        TabChanging(ANew);
        TabChange();
    });
    connect(ApplyBtn, &QPushButton::clicked, this, &TPotentialSetupDialog::Save);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ApplyBtn->setEnabled(false);
    RememberFormBounds(this, FormBounds, QStringLiteral("PotentialSetupDialog"));
}

TPotentialSetupDialog::~TPotentialSetupDialog() = default;

// The names tab is the last one, behind all paper sizes. While the bar has no tabs yet, -1 equals
// 0 - 1 and the answer is true as well.
bool TPotentialSetupDialog::NamesTab() const
{
    return TabControl->currentIndex() == TabControl->count() - 1;
}

// Up-down positions count in hundreds of the page's length unit, so position 25 is formatted as
// the length 2500. The formatted text has a point, which is exchanged for the program's decimal
// separator.
String TPotentialSetupDialog::ValueText(int APosition) const
{
    const Integer V = Integer(APosition) * 100;
    if (fIsInInchMode)
        return FormatLengthInUnit(V, u'1', UnitInch).replace(u'.', ProgramDecimalSeparator()) +
               QStringLiteral(" in");
    return FormatLengthInUnit(V, u'1', 2).replace(u'.', ProgramDecimalSeparator()) +
           QStringLiteral(" mm");
}

void TPotentialSetupDialog::ShowValues()
{
    for (auto [Button, Value] :
         {std::pair{UpperYBtn, UpperYValue}, std::pair{UpperYDistBtn, UpperYDistValue},
          std::pair{LowerYBtn, LowerYValue}, std::pair{LowerYDistBtn, LowerYDistValue},
          std::pair{LeftXBtn, PanelLeftX}, std::pair{RightXBtn, PanelRightX}})
        Value->setText(ValueText(Button->Position));
}

// Called after a user's edit. FChanged is what lets Save write and makes TabChanging ask, so an
// edit that skips this call would be lost without a question.
void TPotentialSetupDialog::SetChanged()
{
    FChanged = true;
    ApplyBtn->setEnabled(true);
    PagePanel->update();
}

// Fills the controls from the settings stored under the page's current size name. The page must
// already have its new size, because the ranges come from its display height and width. It ends
// with a clean state: FChanged off, Apply disabled, handlers active again.
void TPotentialSetupDialog::LoadSize()
{
    TDefsObject* D = Defs();
    if (!D || !APage)
        return;
    Updating = true;
    const String Size = APage->SizeName();
    // Whole-number division: a snap of 2500 gives steps of 25, one of 250 gives steps of 2.
    const int Step = int(Incr / 100);
    UpperYBtn->Load(0, 0, 0, 0);
    const int YMax = int((APage->DisplayHeight() - 2500) / 100);
    // The upper rail stays in the upper half of the page and the lower one in the lower half, so
    // they cannot pass each other. With a display height of 210000, YMax is 2075; the upper range
    // is 1037 to 2075 and the lower one 25 to 1037.
    UpperYBtn->Load(YMax / 2, YMax, int(D->GetYUpper(Size) / 100), Step);
    // The second upper rail lies below the first, so its distance shrinks when it moves up. The
    // negative step makes the up arrow move the rail up; the lower pair grows upwards and takes
    // the positive step.
    UpperYDistBtn->Load(Step, 500, int(D->GetYUpperDist(Size) / 100), -Step);
    LowerYBtn->Load(25, YMax / 2, int(D->GetYLower(Size) / 100), Step);
    LowerYDistBtn->Load(Step, 500, int(D->GetYLowerDist(Size) / 100), Step);
    const int XMax = int((APage->DisplayWidth() - 2500) / 100);
    // One pair of horizontal positions serves the upper and the lower rails. It is read from the
    // upper settings, and Save writes it to both.
    RightXBtn->Load(XMax / 2, XMax, int(D->GetXUpperRight(Size) / 100), Step);
    LeftXBtn->Load(25, XMax / 2, int(D->GetXUpperLeft(Size) / 100), Step);
    ShowValues();
    const TSymbolSourceServices& Sources = SymbolSourceServices();
    for (TCorner Corner : {UpperRight, UpperLeft, LowerRight, LowerLeft}) {
        TCornerControls& C = Corners[size_t(Corner)];
        const TCornerKeys& Keys = CornerKeys[Corner];
        C.Name = (D->*Keys.File)(Size);
        if (Sources.SetPathInFileName)
            Sources.SetPathInFileName(C.Name);
        // Set to 1 only by a pick in CornerBtnClick. Save writes the file name only then, so the
        // name as prepared here for loading is not stored back.
        C.ButtonTag = 0;
        const Integer Dir = (D->*Keys.Dir)(Size);
        // OnLineClick ignores this change because Updating is set. LoadCorner is therefore called
        // directly, after the name and the box are both in place, since it reads both.
        C.OnLineChk->setChecked(Dir == 1);
        C.CheckTag = Dir == 1;
        LoadCorner(Corner);
    }
    // Only the lowest bit of the status belongs to this box; Save leaves the others as they are.
    SGIndividualChk->setChecked(D->GetPotStatus(Size) & 1);
    IndividualTag = SGIndividualChk->isChecked();
    // Needs the offsets of all four corners, so it comes after the loop.
    PositionRails();
    FChanged = false;
    ApplyBtn->setEnabled(false);
    Updating = false;
}

// Takes both symbols of a corner off the page before freeing them, so that the page's list is not
// left pointing at freed objects. The pointers are cleared, which makes a second call do nothing.
void TPotentialSetupDialog::RemoveCornerSymbols(TCornerControls& C)
{
    for (TGdrSymbol** S : {&C.First, &C.Second}) {
        if (*S && APage->Symbols())
            APage->Symbols()->DeleteSymbol(*S);
        delete *S;
        *S = nullptr;
    }
}

// Replaces the two end symbols of a corner, one per rail, by the file in C.Name, turned as its box
// says. The new symbols are not placed yet, and Offs may have changed, so the caller has to run
// PositionRails afterwards.
void TPotentialSetupDialog::LoadCorner(TCorner ACorner)
{
    TCornerControls& C = Corners[size_t(ACorner)];
    RemoveCornerSymbols(C);
    // Stays 0 when no symbol can be loaded or its type has no drawing; the rail then runs to the
    // full left or right position.
    C.Offs = 0;
    // Backslashes are exchanged in a copy, so that QFileInfo finds the folders on every platform
    // while C.Name keeps its form. "lib\end.v2.sym" is shown as "end.v2"; the tooltip has the
    // whole name.
    C.Label->setText(QFileInfo(QString(C.Name).replace(u'\\', u'/')).completeBaseName());
    C.Label->setToolTip(C.Name);
    TGdrSymbol* S = DocWindow ? DocWindow->LoadSymbol(C.Name, false) : nullptr;
    if (!S)
        return;
    APage->InsertSymbol(S);
    // A right end is mirrored when its box is checked, a left end when it is not.
    const bool Want = IsRight(ACorner) == C.OnLineChk->isChecked();
    if (S->VMirrored() != Want)
        S->Mirror(nullptr, true, nullptr, true);
    const TGdrLibType* L = S->LibType();
    if (L && !L->IsNoDrawing()) {
        // The outer edge of the placed box: mirroring swaps the type's edges.
        const Integer Left = S->VMirrored() ? -L->SymbolBox.Right : L->SymbolBox.Left;
        const Integer Right = S->VMirrored() ? -L->SymbolBox.Left : L->SymbolBox.Right;
        C.Offs = IsRight(ACorner) ? Right : Left;
    }
    S->SetLay(1);
    if (TSymbolTexts* T = S->SymbolTexts())
        T->SetStringName(QStringLiteral("XXX"));
    C.First = S;
    // Copied only after mirroring, layer and text are set, so the symbol of the second rail starts
    // out the same as the first.
    C.Second = S->Copy();
    APage->InsertSymbol(C.Second);
}

// Places the symbol so that its outer edge, not its origin, meets the chosen position. With the
// right position at 200000 and an offset of 500, the origin goes to 199500 and the edge ends at
// 200000. A corner without a symbol is passed over.
void TPotentialSetupDialog::SetSymbolPos(TGdrSymbol* S, Integer AY, bool ARight, Integer AOffs)
{
    if (!S)
        return;
    const Integer X = (ARight ? RightXBtn : LeftXBtn)->Position * 100;
    S->SetPosition({X - AOffs, AY, 0});
}

// Moves the four rails and up to eight symbols to what the up-downs show. The four lines must
// exist by then, as they are used without a check.
void TPotentialSetupDialog::PositionRails()
{
    if (!APage)
        return;
    const Integer UY = UpperYBtn->Position * 100, UD = UpperYDistBtn->Position * 100;
    const Integer LY = LowerYBtn->Position * 100, LD = LowerYDistBtn->Position * 100;
    const Integer XL = LeftXBtn->Position * 100, XR = RightXBtn->Position * 100;
    const auto Rail = [](TGdrLine* ALine, Integer AY, Integer AX1, Integer AX2) {
        ALine->Point(0)->SetPosition({AX1, AY, 0});
        ALine->Point(1)->SetPosition({AX2, AY, 0});
    };
    const TCornerControls &UL = Corners[UpperLeft], &UR = Corners[UpperRight];
    const TCornerControls &LL = Corners[LowerLeft], &LR = Corners[LowerRight];
    // A rail ends at the origin of its end symbol, which is the same position less offset that
    // SetSymbolPos uses. A change to one formula needs the same change in the other, or line and
    // symbol separate.
    Rail(ULine1, UY, XL - UL.Offs, XR - UR.Offs);
    Rail(ULine2, UY - UD, XL - UL.Offs, XR - UR.Offs);
    Rail(LLine1, LY, XL - LL.Offs, XR - LR.Offs);
    Rail(LLine2, LY + LD, XL - LL.Offs, XR - LR.Offs);
    for (TCorner Corner : {UpperRight, UpperLeft, LowerRight, LowerLeft}) {
        const TCornerControls& C = Corners[size_t(Corner)];
        const bool Upper = Corner == UpperRight || Corner == UpperLeft;
        SetSymbolPos(C.First, Upper ? UY : LY, IsRight(Corner), C.Offs);
        SetSymbolPos(C.Second, Upper ? UY - UD : LY + LD, IsRight(Corner), C.Offs);
    }
    PagePanel->update();
}

// With the box off only the upper right corner can be edited, and it stands for all four.
// TabChange calls this after its own showing and hiding, because it shows the lower panel
// regardless of the box.
void TPotentialSetupDialog::IndividualLayout()
{
    const bool On = SGIndividualChk->isChecked();
    SGUpperLeftPanel->setVisible(On);
    SGLowerPanel->setVisible(On && !NamesTab());
    SGUpperPanel->setTitle(GetLanguageText(On ? 2189 : 2179));
}

void TPotentialSetupDialog::CornerBtnClick(TCorner ACorner)
{
    TCornerControls& C = Corners[size_t(ACorner)];
    String File = C.Name;
    const bool Picked = Browser()
                            ? Browser()(File)
                            : InputText(windowTitle(), GetLanguageText(2180), true, File, false);
    // A cancelled choice, a blank name or the same file in other letter case leaves the corner
    // alone and does not count as an edit.
    if (!Picked || File.trimmed().isEmpty() || File.compare(C.Name, Qt::CaseInsensitive) == 0)
        return;
    C.Name = File;
    C.ButtonTag = 1;
    LoadCorner(ACorner);
    // One symbol for all four corners while individual symbols are off.
    if (ACorner == UpperRight && !SGIndividualChk->isChecked())
        for (TCorner Other : {UpperLeft, LowerRight, LowerLeft}) {
            // The copies are marked as picked as well, so Save stores the file for all four
            // corners.
            Corners[size_t(Other)].Name = File;
            Corners[size_t(Other)].ButtonTag = 1;
            LoadCorner(Other);
        }
    PositionRails();
    SetChanged();
}

void TPotentialSetupDialog::OnLineClick(TCorner ACorner)
{
    if (Updating)
        return;
    TCornerControls& C = Corners[size_t(ACorner)];
    if (C.First) {
        const bool Want = IsRight(ACorner) == C.OnLineChk->isChecked();
        // LoadCorner turns the symbol and works out its offset, so the corner is loaded again
        // instead of mirroring the symbols in place; it is skipped when the direction already
        // fits.
        if (C.First->VMirrored() != Want)
            LoadCorner(ACorner);
    }
    if (ACorner == UpperRight && !SGIndividualChk->isChecked())
        for (TCorner Other : {UpperLeft, LowerRight, LowerLeft})
            Corners[size_t(Other)].OnLineChk->setChecked(C.OnLineChk->isChecked());
    PositionRails();
    SetChanged();
}

// Asks whether the edits of the tab being left are to be saved. If declined, nothing is written
// and the TabChange that follows loads the new tab over them.
void TPotentialSetupDialog::TabChanging(int ANew)
{
    Q_UNUSED(ANew);
    if (!FChanged || FCurrentTab < 0)
        return;
    const bool WasNames = FCurrentTab == TabControl->count() - 1;
    const String Text =
        WasNames ? GetLanguageText(2191)
                 : Format(GetLanguageText(2190), {APage->SizeName().section(u'|', 0, 0)});
    if (AskYesNo(windowTitle(), Text, mtConfirmation, true) == 1) {
        const int Now = TabControl->currentIndex();
        Updating = true;
        // Save finds out from the current tab whether to write a size or the name lists, so the
        // old tab is put back while it runs. Updating keeps these two switches from starting
        // another tab change.
        TabControl->setCurrentIndex(FCurrentTab);
        Save();
        TabControl->setCurrentIndex(Now);
        Updating = false;
    }
}

// Shows the controls of the current tab and loads their content. It discards unsaved edits, so
// TabChanging has to be asked before it.
void TPotentialSetupDialog::TabChange()
{
    FCurrentTab = TabControl->currentIndex();
    const bool Names = NamesTab();
    for (QWidget* W : {static_cast<QWidget*>(PagePanel), static_cast<QWidget*>(SGUpperPanel),
                       static_cast<QWidget*>(SGLowerPanel), static_cast<QWidget*>(SGIndividualChk)})
        W->setVisible(!Names);
    for (TRailUpDown* B : {UpperYBtn, UpperYDistBtn, LowerYBtn, LowerYDistBtn, LeftXBtn, RightXBtn})
        B->setVisible(!Names);
    for (QLabel* L :
         {UpperYValue, UpperYDistValue, LowerYValue, LowerYDistValue, PanelLeftX, PanelRightX})
        L->setVisible(!Names);
    SignalsPanel->setVisible(Names);
    if (Names) {
        LoadNames();
    } else if (FSizeTable && FCurrentTab >= 0 && FCurrentTab < FSizeTable->Count()) {
        const TPageDimensions& P = FSizeTable->Item(FCurrentTab);
        // Size names consist of a name and a table part joined by a bar: "A3|X" is the size A3 of
        // table X. The settings are read and stored under the joined form.
        APage->SetSize(P.FSizeName.section(u'|', 0, 0) + u'|' + FSizeTable->NormFile());
        APage->SetPageWidth(P.FPageWidth);
        APage->SetPageHeight(P.FPageHeight);
        APage->SetMargins(P.Margins());
        // Comes after the width, height and margins are set, because the ranges of the up-downs
        // depend on them.
        LoadSize();
        IndividualLayout();
    }
    update();
}

// Fills both lists from the settings and clears the edit marks. A fixed list can be seen but not
// changed: its buttons and dragging are turned off, and a missing list shows as empty.
void TPotentialSetupDialog::LoadNames()
{
    TDefsObject* D = Defs();
    if (!D)
        return;
    for (auto [Box, List, Fixed, Buttons] :
         {std::tuple{UpperSignalsBox, D->UpperPotentials(), D->UpperPotentialsFixed(),
                     std::array{UpperAddBtn, UpperDeleteBtn, UpperUpBtn, UpperDownBtn}},
          std::tuple{LowerSignalsBox, D->LowerPotentials(), D->LowerPotentialsFixed(),
                     std::array{LowerAddBtn, LowerDeleteBtn, LowerUpBtn, LowerDownBtn}}}) {
        Box->clear();
        for (int I = 0; List && I < List->Count(); ++I)
            Box->addItem(List->Strings(I));
        Box->setCurrentRow(Box->count() > 0 ? 0 : -1);
        for (QPushButton* B : Buttons)
            B->setEnabled(!Fixed);
        Box->setDragDropMode(Fixed ? QAbstractItemView::NoDragDrop
                                   : QAbstractItemView::InternalMove);
    }
    UpperListTag = LowerListTag = 0;
    FChanged = false;
    ApplyBtn->setEnabled(false);
}

void TPotentialSetupDialog::AddName(bool AUpper)
{
    QListWidget* Box = AUpper ? UpperSignalsBox : LowerSignalsBox;
    // The Insert key gets here without the button, so the button's state is checked again to
    // protect a fixed list.
    if (!(AUpper ? UpperAddBtn : LowerAddBtn)->isEnabled())
        return;
    String Name;
    if (!InputText(windowTitle(), GetLanguageText(2192), true, Name, false) ||
        Name.trimmed().isEmpty())
        return;
    // The new name goes below the selected one, or to the end when nothing is selected.
    const int At = Box->currentRow() < 0 ? Box->count() : Box->currentRow() + 1;
    Box->insertItem(At, Name);
    Box->setCurrentRow(At);
    (AUpper ? UpperListTag : LowerListTag) = 1;
    SetChanged();
}

void TPotentialSetupDialog::DeleteName(bool AUpper)
{
    QListWidget* Box = AUpper ? UpperSignalsBox : LowerSignalsBox;
    if (!(AUpper ? UpperDeleteBtn : LowerDeleteBtn)->isEnabled() || Box->currentRow() < 0)
        return;
    // takeItem hands the item over to the caller, who has to free it.
    delete Box->takeItem(Box->currentRow());
    (AUpper ? UpperListTag : LowerListTag) = 1;
    SetChanged();
}

// Moves the selected name by one row; at the ends of the list, or without a selection, nothing
// happens.
void TPotentialSetupDialog::MoveName(bool AUpper, int AStep)
{
    QListWidget* Box = AUpper ? UpperSignalsBox : LowerSignalsBox;
    const int From = Box->currentRow();
    const int To = From + AStep;
    if (From < 0 || To < 0 || To >= Box->count())
        return;
    DropName(AUpper, To);
}

// Moves the selected name so that it ends up in row ATo, limited to the rows there are. The row
// counts after the removal: in A, B, C, D, moving A to row 2 first leaves B, C, D and then gives
// B, C, A, D.
void TPotentialSetupDialog::DropName(bool AUpper, int ATo)
{
    QListWidget* Box = AUpper ? UpperSignalsBox : LowerSignalsBox;
    const int From = Box->currentRow();
    if (From < 0 || Box->count() == 0)
        return;
    const int To = std::clamp(ATo, 0, Box->count() - 1);
    if (To == From)
        return;
    // Between these two calls the item belongs to no list; insertItem gives it back, so it is not
    // freed here.
    QListWidgetItem* Item = Box->takeItem(From);
    Box->insertItem(To, Item);
    Box->setCurrentRow(To);
    (AUpper ? UpperListTag : LowerListTag) = 1;
    SetChanged();
}

// Writes the edits of the current tab only. That is enough for the OK button, since the edits of a
// tab left earlier were saved or dropped at the change.
void TPotentialSetupDialog::Save()
{
    TDefsObject* D = Defs();
    if (!FChanged || !D)
        return;
    if (!NamesTab() && APage) {
        const String Size = APage->SizeName();
        // Only the size the dialog was opened for matters to the caller; saving another size does
        // not raise the flag.
        if (Size.compare(FPageSize, Qt::CaseInsensitive) == 0)
            FSetUpChanged = true;
        using TSave = void (TDefsObject::*)(const String&, Integer);
        // Writes a position through one or more setters if it differs from the loaded one, turned
        // back from hundreds: position 1037 is stored as 103700.
        const auto Write = [&](TRailUpDown* B, std::initializer_list<TSave> ASavers) {
            if (B->Position != B->Tag)
                for (TSave Saver : ASavers)
                    (D->*Saver)(Size, Integer(B->Position) * 100);
        };
        Write(UpperYBtn, {&TDefsObject::SaveYUpper});
        Write(UpperYDistBtn, {&TDefsObject::SaveYUpperDist});
        Write(LowerYBtn, {&TDefsObject::SaveYLower});
        Write(LowerYDistBtn, {&TDefsObject::SaveYLowerDist});
        Write(RightXBtn, {&TDefsObject::SaveXUpperRight, &TDefsObject::SaveXLowerRight});
        Write(LeftXBtn, {&TDefsObject::SaveXUpperLeft, &TDefsObject::SaveXLowerLeft});
        for (TCorner Corner : {UpperRight, UpperLeft, LowerRight, LowerLeft}) {
            const TCornerControls& C = Corners[size_t(Corner)];
            const TCornerKeys& Keys = CornerKeys[Corner];
            if (C.OnLineChk->isChecked() != C.CheckTag)
                (D->*Keys.SaveDir)(Size, C.OnLineChk->isChecked() ? 1 : 0);
            // Stored as picked: the library browser that gives aliases comes with its issue.
            if (C.ButtonTag == 1)
                (D->*Keys.SaveFile)(Size, C.Name);
        }
        if (SGIndividualChk->isChecked() != IndividualTag) {
            Integer Status = D->GetPotStatus(Size);
            // Changes only the lowest bit: a status of 6 becomes 7 when the box is checked, and 7
            // becomes 6 when it is cleared.
            Status = SGIndividualChk->isChecked() ? (Status | 1) : (Status & ~1);
            D->SavePotStatus(Size, Status);
        }
    } else {
        for (auto [Box, Tag, Upper] : {std::tuple{UpperSignalsBox, UpperListTag, true},
                                       std::tuple{LowerSignalsBox, LowerListTag, false}}) {
            // A list without edits is not written, even when the other one was changed.
            if (Tag != 1)
                continue;
            TStringList Names;
            for (int I = 0; I < Box->count(); ++I)
                Names.Add(Box->item(I)->text());
            if (Upper)
                D->SetUpperPotentials(&Names);
            else
                D->SetLowerPotentials(&Names);
        }
    }
    FChanged = false;
    ApplyBtn->setEnabled(false);
}

bool TPotentialSetupDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Insert and Delete released in a list act as its add and delete buttons.
    const bool Upper = AWatched == UpperSignalsBox || AWatched == UpperSignalsBox->viewport();
    const bool Lower = AWatched == LowerSignalsBox || AWatched == LowerSignalsBox->viewport();
    if ((Upper || Lower) && AEvent->type() == QEvent::KeyRelease) {
        const int Key = static_cast<QKeyEvent*>(AEvent)->key();
        if (Key == Qt::Key_Insert)
            AddName(Upper);
        else if (Key == Qt::Key_Delete)
            DeleteName(Upper);
    }
    if ((Upper || Lower) && AEvent->type() == QEvent::Drop) {
        // The list moved the item itself: the order is the user's edit.
        (Upper ? UpperListTag : LowerListTag) = 1;
        SetChanged();
    }
    // The event is not swallowed: the list still handles the key or carries out the drop. Save
    // reads the rows later, so it finds the new order.
    return TMrlDialog::eventFilter(AWatched, AEvent);
}

void TPotentialSetupDialog::resizeEvent(QResizeEvent* AEvent)
{
    TMrlDialog::resizeEvent(AEvent);
    PagePanel->update();
}

// Returns false without showing anything when the table named behind the bar in ASizeName is
// unknown. Otherwise it returns whether OK closed the form, and ASetUpChanged is written only in
// that case.
bool ShowPotentialSetupDialog(const String& ASizeName, bool& ASetUpChanged, bool AInchMode)
{
    const String Norm = ASizeName.section(u'|', 1);
    TPageDimensionsTable* Table = PageDimensionsTables().FindNorm(Norm);
    if (!Table)
        return false;
    bool Ok = false;
    {
        TPotentialSetupDialog Form;
        Form.fIsInInchMode = AInchMode;
        // Adding tabs and choosing one raises currentChanged before the page exists. The handlers
        // stay silent until LoadSize has filled the controls and clears the flag.
        Form.Updating = true;
        Form.DocWindow = LastActivatedDocWindow();
        // The arrows follow the snap of the active document window; without a window or a positive
        // snap, Incr keeps its preset value.
        if (Form.DocWindow && Form.DocWindow->NormalSnap() > 0)
            Form.Incr = Form.DocWindow->NormalSnap();
        Form.FSizeTable = Table;
        for (int I = 0; I < Table->Count(); ++I)
            Form.TabControl->addTab(Table->GetName(I));
        Form.TabControl->addTab(GetLanguageText(2178));
        // A size the table does not hold has no tab: the first size is shown.
        const int Current = std::max(0, Table->GetIndex(ASizeName.section(u'|', 0, 0)));
        Form.TabControl->setCurrentIndex(Current);
        Form.APage = std::make_unique<TDocPage>(QStringLiteral("1"), ASizeName, pt_Schematic, 1.0,
                                                0, 0, 0, 0, nullptr);
        Form.APage->SetSize(ASizeName);
        const auto NewRail = [&Form] {
            auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
            // Two points at the origin are enough: PositionRails later moves points 0 and 1 to the
            // ends of the rail.
            L->AddLinePoint({0, 0, 0});
            L->AddLinePoint({0, 0, 0});
            L->SetLay(1);
            Form.APage->InsertLine(L);
            return L;
        };
        Form.ULine1 = NewRail();
        Form.ULine2 = NewRail();
        Form.LLine1 = NewRail();
        Form.LLine2 = NewRail();
        Form.FPageSize = ASizeName;
        // Called by hand because the handlers are silent. The page and all four rails must exist
        // before this, as it leads through LoadSize to PositionRails.
        Form.TabChange();
        Form.FSetUpChanged = false;
        Ok = RunForm(&Form, QStringLiteral("TPotentialSetupDialog"));
        if (Ok) {
            Form.Save();
            ASetUpChanged = Form.FSetUpChanged;
        }
    }
    // Runs after the inner block has destroyed the form, so the pending messages are handled
    // without it.
    ProcessMessagesGuarded();
    return Ok;
}
