/*
 * Builds a short symbol code from the wizard's controls, decodes it back into a symbol type and
 * draws that type as the preview. User edits arrive at Changed, which refreshes the visible
 * controls and calls BuildSymbol; that reads the controls through Settings and turns them into
 * text with SymbolWizardCode. ShowSymbolWizard runs the dialog, loading it from settings kept for
 * the run and storing them back only on OK. Loading comes before showing, and the FLoading flag
 * keeps control signals from rebuilding meanwhile. A design request leaves the dialog as a cancel,
 * and the designer is started once the dialog has been destroyed.
 */
#include "dialogs/SymbolWizard.h"

#include "docwindow/DocWindow.h"
#include "foundation/ColorLists.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/PenColors.h"
#include "foundation/Units.h"
#include "foundation/gui/UiHelpers.h"
#include "library/gui/PreviewItems.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/LibTypeCode.h"
#include "uikit/ColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The one settings object of the run, created with its defaults on first use. It is returned by
// reference, so assigning to Memory() replaces what the next wizard loads.
TSymbolWizardSettings& Memory()
{
    static TSymbolWizardSettings M;
    return M;
}

// Empty until SetSymbolDesignReturnHook fills it, so callers test it before calling; invoking an
// empty std::function throws.
TDesignReturnHook& ReturnHook()
{
    static TDesignReturnHook H;
    return H;
}

// The side letters of the code, top, bottom, left, right.
constexpr char16_t SideLetters[4] = {u't', u'b', u'l', u'r'};
// Language text numbers in the same order as SideLetters and both Sides arrays. One index
// addresses all of them, so a reordering must be made in every place.
constexpr Word SideTexts[4] = {2586, 2587, 2588, 2589};
constexpr int MaxCodeLength = 254;

// ALength counts thousandths of a millimetre: 2500 gives 2.5 for mm, and 25400 gives 1 for inch.
String LengthEntry(Integer ALength, bool AInch)
{
    return AInch ? Format(QStringLiteral("%f in"), {double(ALength) / 25400.0})
                 : Format(QStringLiteral("%f mm"), {double(ALength) / 1000.0});
}

// Works both ways: the widgets are shown when AVisible is true and hidden when it is false.
void HideAll(std::initializer_list<QWidget*> AWidgets, bool AVisible)
{
    for (QWidget* W : AWidgets)
        W->setVisible(AVisible);
}

} // namespace

// The parts are appended in a fixed order: shape, colours, sides, pin layout, reference, kind.
// With suffix mm, a 20 by 10 rectangle in the first pen colour, unfilled, four pins on top, layout
// outside and reference A gives "#x20mmy10mmt4on(A)e". Texts are trimmed here but not checked;
// whether the result is a symbol is left to the decoder in BuildSymbol.
String SymbolWizardCode(const TSymbolWizardSettings& S, int AUnitIndex, bool AMechanical,
                        String* AOnlyDimension)
{
    const String U = UnitSuffix(AUnitIndex);
    String Code = S.Rectangle
                      ? QStringLiteral("#x") + S.Width.trimmed() + U + u'y' + S.Height.trimmed() + U
                      : QStringLiteral("#r") + S.Circle.trimmed() + U;
    // Copied before colours and pins are added, so it holds just the shape, such as "#x20mmy10mm"
    // or "#r5mm".
    if (AOnlyDimension)
        *AOnlyDimension = Code;
    // The first pen colour is the implied line colour and is left out of the code. A fill has no
    // such implied colour: when on, it is written whatever its colour.
    if (S.LineColor != PenColors()[0])
        Code += u'c' + StandardColorIndexText(S.LineColor, 0);
    if (S.Filled)
        Code += u'f' + StandardColorIndexText(S.FillColor, 0);
    bool AnySide = false;
    for (int I = 0; I < 4; ++I) {
        const TSymbolWizardSettings::TSide& Side = S.Sides[size_t(I)];
        if (!Side.On)
            continue;
        // Set before the names are looked at, so a checked side with blank names adds no letter of
        // its own but still brings in the pin layout mark below.
        AnySide = true;
        if (Side.ByNumber)
            Code += QChar(SideLetters[I]) + Side.Count.trimmed();
        else if (!Side.Names.trimmed().isEmpty())
            Code += QChar(SideLetters[I]) + (u'(' + Side.Names.trimmed() + u')');
    }
    // Without a checked side there are no pins to lay out and the mark is omitted. For pins with
    // lines the mark is a dash, followed by the one-based position of the length: index 0 gives
    // "-", index 2 gives "-3". The length itself is not written.
    if (AnySide) {
        if (S.PinLayout == TSymbolWizardSettings::plWithLines)
            Code += S.LineLengthIndex <= 0 ? String(u'-')
                                           : u'-' + String::number(S.LineLengthIndex + 1);
        else
            Code += S.PinLayout == TSymbolWizardSettings::plInside ? u'i' : u'o';
    }
    if (!S.RefChar.trimmed().isEmpty())
        Code += QStringLiteral("n(") + S.RefChar.trimmed() + u')';
    // The kind comes from the argument and not from S.Mechanical, which is optional and may still
    // be unset.
    Code += AMechanical ? u'g' : u'e';
    return Code.left(MaxCodeLength);
}

TSymbolWizardDialog::TSymbolWizardDialog(const TDefTexts* ADefTexts, int AUnitIndex, Integer ASnap,
                                         TColor ABackColor, QWidget* AOwner)
    : TMrlDialog(AOwner), FDefTexts(ADefTexts), FDefUnitIndex(AUnitIndex), FSnap(ASnap)
{
    setObjectName(QStringLiteral("SymbolWizardDialog"));
    SetCaptionText(2563);
    // Holds Changed off while the dialog is half built. The colour boxes are connected and given a
    // colour before ISymbol is created, and a rebuild at that point would work on a null pointer.
    FLoading = true;
    auto* Left = new QVBoxLayout;

    auto* Shape = new QGroupBox(this);
    auto* ShapeGrid = new QGridLayout(Shape);
    SquareBtn = new QRadioButton(GetLanguageText(2583), Shape);
    CircleBtn = new QRadioButton(GetLanguageText(2584), Shape);
    WidthLbl = new QLabel(Shape);
    HeightLbl = new QLabel(Shape);
    WidthEdit = new QLineEdit(Shape);
    HeightEdit = new QLineEdit(Shape);
    CircleEdit = new QLineEdit(Shape);
    ShapeGrid->addWidget(SquareBtn, 0, 0);
    ShapeGrid->addWidget(CircleBtn, 1, 0);
    ShapeGrid->addWidget(WidthLbl, 0, 1);
    ShapeGrid->addWidget(WidthEdit, 0, 2);
    // Shares its grid cell with WidthEdit. UpdateVisibility shows just one of the two, and
    // WidthLbl serves as the caption for both.
    ShapeGrid->addWidget(CircleEdit, 0, 2);
    ShapeGrid->addWidget(HeightLbl, 1, 1);
    ShapeGrid->addWidget(HeightEdit, 1, 2);
    Left->addWidget(Shape);

    auto* SideColumn = new QVBoxLayout;
    SideColumn->setSpacing(2);
    for (int I = 0; I < 4; ++I) {
        TSideControls& C = Sides[size_t(I)];
        C.Panel = new QGroupBox(this);
        auto* Row = new QVBoxLayout(C.Panel);
        Row->setContentsMargins(4, 2, 4, 2);
        C.Check = new QCheckBox(GetLanguageText(SideTexts[I]), C.Panel);
        C.ConnsPanel = new QWidget(C.Panel);
        auto* Inner = new QGridLayout(C.ConnsPanel);
        Inner->setContentsMargins(16, 0, 0, 0);
        // Radio buttons exclude each other within one parent. Giving each side its own ConnsPanel
        // lets the four sides choose between number and names independently.
        C.NumberBtn = new QRadioButton(GetLanguageText(2590), C.ConnsPanel);
        C.NamesBtn = new QRadioButton(GetLanguageText(2591), C.ConnsPanel);
        C.CountBox = new QComboBox(C.ConnsPanel);
        // Editable, so a count beyond the sixteen listed can be typed; the text goes into the code
        // as it stands, trimmed.
        C.CountBox->setEditable(true);
        for (int N = 1; N <= 16; ++N)
            C.CountBox->addItem(String::number(N));
        C.NamesEdit = new QLineEdit(C.ConnsPanel);
        C.NamesLbl = new QLabel(QStringLiteral("A1,A2,A3,A4/A1,..,A4"), C.ConnsPanel);
        Inner->addWidget(C.NumberBtn, 0, 0);
        Inner->addWidget(C.NamesBtn, 1, 0);
        Inner->addWidget(C.CountBox, 0, 1);
        Inner->addWidget(C.NamesEdit, 1, 1);
        Inner->addWidget(C.NamesLbl, 2, 1);
        Row->addWidget(C.Check);
        Row->addWidget(C.ConnsPanel);
        SideColumn->addWidget(C.Panel);
    }
    Left->addLayout(SideColumn);

    PinLayoutLbl = new QLabel(GetLanguageText(2594), this);
    PinLayoutPanel = new QWidget(this);
    auto* Pins = new QGridLayout(PinLayoutPanel);
    Pins->setContentsMargins(0, 0, 0, 0);
    InsideBtn = new QRadioButton(GetLanguageText(2595), PinLayoutPanel);
    OutsideBtn = new QRadioButton(GetLanguageText(2596), PinLayoutPanel);
    WithLinesBtn = new QRadioButton(GetLanguageText(2597), PinLayoutPanel);
    LineLengthLbl = new QLabel(GetLanguageText(2598), PinLayoutPanel);
    LineLengthBox = new QComboBox(PinLayoutPanel);
    // Starting entries, 2.5mm to 20.0mm. A click on WithLinesBtn replaces them with multiples of
    // the snap through FillLineLengths.
    for (int K = 1; K <= 8; ++K)
        LineLengthBox->addItem(QString::number(K * 2.5, 'f', 1) + QStringLiteral("mm"));
    Pins->addWidget(InsideBtn, 0, 0);
    Pins->addWidget(OutsideBtn, 0, 1);
    Pins->addWidget(WithLinesBtn, 0, 2);
    Pins->addWidget(LineLengthLbl, 1, 1);
    Pins->addWidget(LineLengthBox, 1, 2);
    Left->addWidget(PinLayoutLbl);
    Left->addWidget(PinLayoutPanel);

    auto* Misc = new QGridLayout;
    RefCharLbl = new QLabel(GetLanguageText(2592), this);
    RefCharEdit = new QLineEdit(this);
    MechSymbolChk = new QCheckBox(GetLanguageText(2593), this);
    const String LineText = GetLanguageText(500);
    // Text 500 may carry more parts after a bar; the label takes what stands before the first one,
    // or the whole text when there is no bar.
    LineColorLbl = new QLabel(
        LineText.left(LineText.indexOf(u'|') < 0 ? LineText.size() : LineText.indexOf(u'|')), this);
    LineColorBox = new TAdvDropDownColor(this);
    FilledChk = new QCheckBox(GetLanguageText(150), this);
    FillColorLbl = new QLabel(GetLanguageText(2585), this);
    FillColorBox = new TAdvDropDownColor(this);
    Misc->addWidget(RefCharLbl, 0, 0);
    Misc->addWidget(RefCharEdit, 0, 1);
    Misc->addWidget(MechSymbolChk, 1, 0, 1, 2);
    Misc->addWidget(LineColorLbl, 2, 0);
    Misc->addWidget(LineColorBox, 2, 1);
    Misc->addWidget(FilledChk, 3, 0, 1, 2);
    Misc->addWidget(FillColorLbl, 4, 0);
    Misc->addWidget(FillColorBox, 4, 1);
    Left->addLayout(Misc);
    Left->addStretch();

    auto* Right = new QVBoxLayout;
    ViewImage = new QLabel(this);
    ViewImage->setFixedSize(200, 200);
    ViewImage->setFrameShape(QFrame::Box);
    ButtonDesignSymbol = new QPushButton(GetLanguageText(108), this);
    ButtonDesignSymbol->hide();
    Right->addWidget(ViewImage);
    Right->addWidget(ButtonDesignSymbol);
    Right->addStretch();
    OKBtn = new QPushButton(GetLanguageText(119), this);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    OKBtn->setDefault(true);
    Right->addWidget(OKBtn);
    Right->addWidget(CancelBtn);

    auto* Top = new QHBoxLayout(this);
    Top->addLayout(Left, 1);
    Top->addLayout(Right);

    for (TAdvDropDownColor* Box : {LineColorBox, FillColorBox}) {
        Box->SetCaptions(GetLanguageText(4642), GetLanguageText(4643), GetLanguageText(4644),
                         GetLanguageText(4646), GetLanguageText(4647));
        Box->SetAllowRGBValues(false);
        Box->SetAllowEditOfUserColors(false);
        // The colour lists belong to the Defs() object and are passed by address. They are set
        // only when that object exists.
        if (TDefsObject* D = Defs()) {
            Box->SetCustomColors(&D->CustomColors());
            Box->SetOtherColors(&D->OtherColors());
        }
        Box->SetSwopBlackAndWhite(ABackColor == clBlack);
        connect(Box, &TAdvDropDownColor::Changed, this, [this] { Changed(); });
    }
    // Starting colours until Load sets its own. Entry 0 is also the line colour that
    // SymbolWizardCode leaves unwritten.
    LineColorBox->SetSelectedColor(PenColors()[0]);
    FillColorBox->SetSelectedColor(PenColors()[7]);

    // One drawing object serves every preview. It gets its canvas and symbol type only for the
    // duration of a draw in BuildSymbol, and has neither in between.
    ISymbol = std::make_unique<TCanvasSymbol>(nullptr, nullptr);
    ISymbol->SetBackColor(ABackColor);
    ISymbol->SetShowConns(true);
    ISymbol->SetShowRef(true);
    ISymbol->SetShowNameRef(true);
    ISymbol->SetShowConnsRef(true);
    ISymbol->SetShowDataFields(false);
    ISymbol->SetLoadLocal(true);
    ISymbol->SetNoRefCount(true);
    ISymbol->SetLoadEmidiate(true);
    ISymbol->SetDontLoad(true);
    ISymbol->SetMargin(10);

    // The clicked signal comes from the user and not from setChecked, so Load can set these
    // buttons without a rebuild. The text and index signals connected further down do fire on
    // changes made by code, which is why Load also needs FLoading.
    for (QRadioButton* B : {SquareBtn, CircleBtn, InsideBtn, OutsideBtn})
        connect(B, &QRadioButton::clicked, this, [this] { Changed(); });
    // The lengths are refilled before Changed runs, so the rebuild already reads the new list with
    // its first entry selected.
    connect(WithLinesBtn, &QRadioButton::clicked, this, [this] {
        if (!FLoading)
            FillLineLengths();
        Changed();
    });
    for (QCheckBox* B : {MechSymbolChk, FilledChk})
        connect(B, &QCheckBox::clicked, this, [this] { Changed(); });
    for (TSideControls& C : Sides) {
        for (QAbstractButton* B :
             std::initializer_list<QAbstractButton*>{C.Check, C.NumberBtn, C.NamesBtn})
            connect(B, &QAbstractButton::clicked, this, [this] { Changed(); });
        connect(C.CountBox, &QComboBox::currentTextChanged, this, [this] { Changed(); });
        connect(C.NamesEdit, &QLineEdit::editingFinished, this, [this] { Changed(); });
        C.NamesEdit->installEventFilter(this);
        C.CountBox->installEventFilter(this);
    }
    // The size boxes rebuild when editing ends, so a half-typed length is not decoded at each key.
    // The event filter adds Enter as a way to rebuild at once.
    for (QLineEdit* E : {WidthEdit, HeightEdit, CircleEdit}) {
        connect(E, &QLineEdit::editingFinished, this, [this] { Changed(); });
        E->installEventFilter(this);
    }
    connect(LineLengthBox, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    // Rebuilds on every change of the text. This box has no event filter, so Enter here reaches
    // the dialog and presses the default OK button.
    connect(RefCharEdit, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonDesignSymbol, &QPushButton::clicked, this, [this] { DesignClick(); });
    FLoading = false;
}

// Defined here because the header only forward-declares TCanvasSymbol, and destroying the
// unique_ptr that holds it needs the complete type.
TSymbolWizardDialog::~TSymbolWizardDialog() = default;

// Fills the controls with Changed held off, then refreshes and builds once at the end, instead of
// once per control with a mixture of old and new values. The mechanical flag is taken from
// AMechanical; S.Mechanical is not read, so the caller has to resolve an unset one first.
void TSymbolWizardDialog::Load(const TSymbolWizardSettings& S, bool AMechanical)
{
    FLoading = true;
    // Handed to the decoder on every build. It keeps the value loaded here, while the letter in
    // the code follows the check box.
    FMechSymbol = AMechanical;
    (S.Rectangle ? SquareBtn : CircleBtn)->setChecked(true);
    WidthEdit->setText(S.Width);
    HeightEdit->setText(S.Height);
    CircleEdit->setText(S.Circle);
    LineColorBox->SetSelectedColor(S.LineColor);
    FilledChk->setChecked(S.Filled);
    FillColorBox->SetSelectedColor(S.FillColor);
    for (size_t I = 0; I < 4; ++I) {
        const TSymbolWizardSettings::TSide& Side = S.Sides[I];
        TSideControls& C = Sides[I];
        C.Check->setChecked(Side.On);
        (Side.ByNumber ? C.NumberBtn : C.NamesBtn)->setChecked(true);
        // On an editable box this sets the text itself, so a remembered count that is not in the
        // list is kept.
        C.CountBox->setCurrentText(Side.Count);
        C.NamesEdit->setText(Side.Names);
    }
    RefCharEdit->setText(S.RefChar);
    MechSymbolChk->setChecked(AMechanical);
    (S.PinLayout == TSymbolWizardSettings::plInside    ? InsideBtn
     : S.PinLayout == TSymbolWizardSettings::plOutside ? OutsideBtn
                                                       : WithLinesBtn)
        ->setChecked(true);
    // The index is kept within the entries the box holds now: with eight entries, 9 becomes 7 and
    // a negative index becomes 0.
    LineLengthBox->setCurrentIndex(qBound(0, S.LineLengthIndex, LineLengthBox->count() - 1));
    FLoading = false;
    UpdateVisibility();
    BuildSymbol();
}

// The reverse of Load. Texts are returned exactly as typed, spaces included, so a remembered entry
// comes back unchanged; trimming is left to SymbolWizardCode.
TSymbolWizardSettings TSymbolWizardDialog::Settings() const
{
    TSymbolWizardSettings S;
    S.Rectangle = SquareBtn->isChecked();
    S.Width = WidthEdit->text();
    S.Height = HeightEdit->text();
    S.Circle = CircleEdit->text();
    S.LineColor = LineColorBox->SelectedColor();
    S.Filled = FilledChk->isChecked();
    S.FillColor = FillColorBox->SelectedColor();
    for (size_t I = 0; I < 4; ++I) {
        const TSideControls& C = Sides[I];
        // Positional initialisation: the values must follow the member order of TSide, which is
        // On, ByNumber, Count, Names.
        S.Sides[I] = {C.Check->isChecked(), C.NumberBtn->isChecked(), C.CountBox->currentText(),
                      C.NamesEdit->text()};
    }
    S.RefChar = RefCharEdit->text();
    // Always gives the optional a value. Once these settings are remembered, it takes precedence
    // over the default passed by the caller.
    S.Mechanical = MechSymbolChk->isChecked();
    S.PinLayout = InsideBtn->isChecked()    ? TSymbolWizardSettings::plInside
                  : OutsideBtn->isChecked() ? TSymbolWizardSettings::plOutside
                                            : TSymbolWizardSettings::plWithLines;
    // A combo box without a selection reports -1, which is stored as the first length.
    S.LineLengthIndex = std::max(0, LineLengthBox->currentIndex());
    return S;
}

// Derives all visibility from the current control states and keeps no state of its own, so it can
// be called at any time and repeatedly. Hidden controls keep their contents, and these return when
// the user switches back.
void TSymbolWizardDialog::UpdateVisibility()
{
    const bool Rect = SquareBtn->isChecked();
    const String U = UnitSuffix(FDefUnitIndex);
    // This label stays visible for both shapes; only its text changes, 155 for a rectangle and 160
    // for a circle.
    WidthLbl->setText(Format(QStringLiteral("%s (%s)"), {GetLanguageText(Rect ? 155 : 160), U}));
    HeightLbl->setText(Format(QStringLiteral("%s (%s)"), {GetLanguageText(154), U}));
    HideAll({WidthEdit, HeightEdit, HeightLbl}, Rect);
    CircleEdit->setVisible(!Rect);
    bool AnySide = false;
    for (TSideControls& C : Sides) {
        const bool On = C.Check->isChecked();
        AnySide = AnySide || On;
        C.ConnsPanel->setVisible(On);
        const bool Number = C.NumberBtn->isChecked();
        C.CountBox->setVisible(Number);
        HideAll({C.NamesEdit, C.NamesLbl}, !Number);
        // A checked panel takes its parent's background; an unchecked one is framed and titled.
        auto* Frame = static_cast<QGroupBox*>(C.Panel);
        Frame->setFlat(On);
        Frame->setTitle(On ? String() : GetLanguageText(6) + u' ');
    }
    HideAll({PinLayoutLbl, PinLayoutPanel}, AnySide);
    HideAll({LineLengthBox, LineLengthLbl}, WithLinesBtn->isChecked());
    HideAll({FillColorLbl, FillColorBox}, FilledChk->isChecked());
}

// With a snap of 2500 and a metric unit the values run from 2.5 to 25 mm. The former choice is
// dropped and the first length selected.
void TSymbolWizardDialog::FillLineLengths()
{
    // Of the unit indexes 1 to 6, only 6 counts as inch here.
    const bool Inch = FDefUnitIndex > 5;
    // Clearing and refilling changes the current index, which would otherwise call Changed in the
    // middle of the refill.
    const QSignalBlocker Block(LineLengthBox);
    LineLengthBox->clear();
    for (int K = 1; K <= 10; ++K)
        LineLengthBox->addItem(LengthEntry(K * FSnap, Inch));
    LineLengthBox->setCurrentIndex(0);
}

// The common end of the control signals. It does nothing during construction and Load, when the
// controls do not yet form a consistent set.
void TSymbolWizardDialog::Changed()
{
    if (FLoading)
        return;
    UpdateVisibility();
    BuildSymbol();
}

// Nothing visible is touched until the code has decoded. While the user passes through an
// unreadable entry, the last good result, caption and picture therefore stay in place.
void TSymbolWizardDialog::BuildSymbol()
{
    const TSymbolWizardSettings S = Settings();
    const String Code =
        SymbolWizardCode(S, FDefUnitIndex, MechSymbolChk->isChecked(), &fOnlyDimension);
    std::unique_ptr<TGdrLibType> Type;
    try {
        // The unique_ptr takes ownership of the decoded type and frees it at the end of this
        // method. A null result and an exception are treated alike below.
        Type.reset(DecodeLibTypeText(Code, FDefTexts, FDefUnitIndex, FSnap, FMechSymbol));
    } catch (const std::exception&) {
        // A length the decoder cannot read in the unit is no symbol either.
    }
    if (!Type)
        return;
    FRESULT = Code;
    setWindowTitle(Format(QStringLiteral("%s [%s]"), {GetLanguageText(2563), Code}));
    FPreview = QImage(ViewImage->size(), QImage::Format_RGB32);
    FPreview.fill(ToQColor(ISymbol->BackColor()));
    {
        // The canvas lives only in this block, so drawing on FPreview has ended before the image
        // is turned into a pixmap.
        TCanvas Canvas(&FPreview);
        ISymbol->SetCanvas(&Canvas);
        TRect R;
        R.Right = FPreview.width();
        R.Bottom = FPreview.height();
        ISymbol->SetDrawRect(R);
        ISymbol->ShowLibType(Type.get());
        if (!S.RefChar.trimmed().isEmpty())
            ISymbol->SetName(S.RefChar.trimmed());
        ISymbol->Draw();
        // ISymbol outlives both the decoded type and the canvas, so both pointers are withdrawn
        // here before their objects are destroyed.
        ISymbol->ShowLibType(nullptr);
        ISymbol->SetCanvas(nullptr);
    }
    ViewImage->setPixmap(QPixmap::fromImage(FPreview));
}

QImage TSymbolWizardDialog::PreviewImage() const
{
    return FPreview;
}

// The button's visibility is decided once, at this call, so a return hook has to be registered
// beforehand. With a design window and no opener the button is shown even without a hook.
void TSymbolWizardDialog::SetDesignWindow(TDocWindow* AWindow, QWidget* AParent)
{
    FDesignWindow = AWindow;
    fParentWinHndl = AParent;
    ButtonDesignSymbol->setVisible(AWindow && (!AParent || ReturnHook()));
}

// Only records the wish and closes. ShowSymbolWizard reads the flag afterwards and starts the
// designer itself; since this counts as a cancel, the settings are not remembered.
void TSymbolWizardDialog::DesignClick()
{
    if (!FDesignWindow)
        return;
    FDesignRequested = true;
    reject();
}

void TSymbolWizardDialog::showEvent(QShowEvent* AEvent)
{
    TMrlDialog::showEvent(AEvent);
    // Load draws before the dialog is on screen, so the finished picture is set again on showing.
    // It is null when no code has decoded yet.
    if (!FPreview.isNull())
        ViewImage->setPixmap(QPixmap::fromImage(FPreview));
}

bool TSymbolWizardDialog::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // Enter in a size, names or count box rebuilds instead of closing the dialog.
    if (AEvent->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(AEvent)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            // The key is consumed, so the box does not report the end of editing for it and the
            // default OK button is not pressed. The rebuild is therefore called directly.
            Changed();
            return true;
        }
    }
    return TMrlDialog::eventFilter(AObject, AEvent);
}

// The dialog lives in an inner block, and what is needed later is copied into locals before it
// ends. A design request returns false with an empty AResult, just as a plain cancel does.
bool ShowSymbolWizard(const TDefTexts* ADefTexts, int AUnitIndex, Integer ASnap, String& AResult,
                      TColor ABackColor, bool AOnlyDimension, QWidget* AParentWindow,
                      bool AMechDefault, TDocWindow* ADesignWindow)
{
    AResult.clear();
    bool Ok = false;
    bool Design = false;
    String Code;
    {
        TSymbolWizardDialog Form(ADefTexts, AUnitIndex, ASnap, ABackColor);
        Form.SetDesignWindow(ADesignWindow, AParentWindow);
        // The remembered flag wins over the caller's default, even when it is false; value_or
        // looks only at whether one has been set.
        Form.Load(Memory(), Memory().Mechanical.value_or(AMechDefault));
        Ok = RunForm(&Form, QStringLiteral("TSymbolWizardDialog"));
        if (Ok) {
            AResult = AOnlyDimension ? Form.OnlyDimension() : Form.Result();
            Memory() = Form.Settings();
        }
        Design = !Ok && Form.DesignRequested();
        // The last code that decoded, taken while the form still exists, and used only for a
        // design request.
        Code = Form.Result();
    }
    ProcessMessagesGuarded();
    if (Design && ADesignWindow) {
        if (AParentWindow) {
            // The hook receives the opener before it is closed, so that the window can still be
            // noted for the return.
            if (ReturnHook())
                ReturnHook()(AParentWindow);
            AParentWindow->close();
        }
        ADesignWindow->DesignSymbol(true, Code, Code, nullptr, false);
    }
    return Ok;
}

// Replaces the previous hook. An empty function removes it, and wizards set up afterwards for an
// opener window then hide the design button.
void SetSymbolDesignReturnHook(TDesignReturnHook AHook)
{
    ReturnHook() = std::move(AHook);
}

// Refers to the live memory and is no snapshot: a later OK or reset shows through the same
// reference. Copy it to compare before and after.
const TSymbolWizardSettings& RememberedSymbolWizardSettings()
{
    return Memory();
}

void ResetSymbolWizardMemory()
{
    // Restores the first-run defaults, including an unset mechanical flag, so the caller's default
    // applies again. The return hook is left as it is.
    Memory() = {};
}
