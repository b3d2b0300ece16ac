/*
 * Builds the options page for basic line kinds, basic texts and colours, and moves their values
 * between two stores: the settings behind Defs() and the open project. With a project open the
 * page shows the project's values, otherwise those of the settings. Create makes and connects the
 * widgets, LoadResourceStrings captions them, and Init must follow to load the values; Closed
 * drops the text copies. The selected radio item is the index into LineKinds or TextKinds, and the
 * handlers take keys and getters from that row.
 */
#include "options/BasicSettingsPage.h"

#include "datadialogs/ScreenColorsDialog.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/ColorLists.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Units.h"
#include "foundation/gui/UiHelpers.h"
#include "model/ApplicationData.h"
#include "model/DefTextData.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "options/PointerPage.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Shared by the line and text handlers, which write a project's values under this section.
const String BasicSection = QStringLiteral("[BasicSection]");

// Colours are $BBGGRR.
QColor ToQColor(TColor C)
{
    // $FF8000 gives red 0, green 128 and blue 255, as red sits in the lowest byte.
    return QColor(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF));
}

// The way back from ToQColor. Alpha is not carried over, since TColor gets only the three parts.
TColor FromQ(const QColor& C)
{
    return RGB(std::uint8_t(C.red()), std::uint8_t(C.green()), std::uint8_t(C.blue()));
}

// One line kind: its settings keys, project keys and project getters.
struct TLineKind {
    Word Caption;
    TKvnKey Color, Width, Style; // Style kk_Count: the kind has none
    const char *ColorKey, *WidthKey, *StyleKey;
    Integer (TDrawing::*ColorVal)() const;
    Integer (TDrawing::*WidthVal)() const;
    // Null for a kind without a style, which also has kk_Count as Style and a null StyleKey. Test
    // one of these first, because calling through a null member pointer is undefined.
    Integer (TDrawing::*StyleVal)() const;
};

// The order is that of the radio items, and the index also goes to ChangeLineData as the line
// kind. A row that moves changes what both of them mean.
const TLineKind LineKinds[5] = {
    {4376, kk_DefaultLineColor, kk_DefaultLineWidth, kk_DefaultLineStyle, "DefaultLineColor",
     "DefaultLineWidth", "DefaultLineStyle", &TDrawing::GetDefaultLineColorVal,
     &TDrawing::GetDefaultLineWidthVal, &TDrawing::GetDefaultLineStyleVal},
    {4377, kk_RefFrameColor, kk_RefFrameWidth, kk_RefFrameStyle, "RefFrameColor", "RefFrameWidth",
     "RefFrameStyle", &TDrawing::GetRefFrameColorVal, &TDrawing::GetRefFrameWidthVal,
     &TDrawing::GetRefFrameStyleVal},
    {4378, kk_CloudColor, kk_CloudWidth, kk_Count, "CloudColor", "CloudWidth", nullptr,
     &TDrawing::GetCloudColorVal, &TDrawing::GetCloudWidthVal, nullptr},
    {4379, kk_JumperLinkColor, kk_JumperLinkWidth, kk_JumperLinkStyle, "JumperLinkColor",
     "JumperLinkWidth", "JumperLinkStyle", &TDrawing::GetJumperLinkColorVal,
     &TDrawing::GetJumperLinkWidthVal, &TDrawing::GetJumperLinkStyleVal},
    {3029, kk_NoWireNoColor, kk_NoWireNoWidth, kk_NoWireNoStyle, "NoWireNoColor", "NoWireNoWidth",
     "NoWireNoStyle", &TDrawing::GetNoWireNoColorVal, &TDrawing::GetNoWireNoWidthVal,
     &TDrawing::GetNoWireNoStyleVal},
};
// Must stay the index of the cloud row above. It only disables the style box; the code that stores
// values tests kk_Count or StyleKey instead.
constexpr int CloudKind = 2;

// One text kind: the settings' read and save, the project's read, its [BasicSection] key.
struct TTextKind {
    bool (*Read)(TDefsObject&, TGdrText*);
    bool (*Save)(TDefsObject&, const TGdrText*);
    const char* Key;
};

// The order is shared with the radio items, the cases of ReadProjectText, the captions in
// TextKindCaption and the kind passed to ChangeFrameCloudOrMeasureTextData. Change them together.
const TTextKind TextKinds[6] = {
    {&ReadRefFrameText, &SaveRefFrameText, "RefFrameText"},
    {&ReadRefFuncDescText, &SaveRefFuncDescText, "RefFuncDescText"},
    {&ReadRefLocDescText, &SaveRefLocDescText, "RefLocDescText"},
    {&ReadRefProdDescText, &SaveRefProdDescText, "RefProdDescText"},
    {&ReadCloudText, &SaveCloudText, "CloudText"},
    {&ReadMeasureText, &SaveMeasureText, "MeasureTextVal"},
};

// Fills a text object that the caller owns and has already created.
void ReadProjectText(const TDrawing& AProject, int AKind, TGdrText* AText)
{
    switch (AKind) {
    case 0:
        AProject.GetRefFrameTextVal(AText);
        break;
    case 1:
    case 2:
    case 3:
        // Kinds 1 to 3 map to the aspects 0 to 2, so the three description rows must keep the
        // order of TAspectKind.
        AProject.GetRefIDDescTextVal(AText, TAspectKind(AKind - 1));
        break;
    case 4:
        AProject.GetCloudTextVal(AText);
        break;
    default:
        AProject.GetMeasureTextVal(AText);
        break;
    }
}

String TextKindCaption(int AKind)
{
    static constexpr Word Main[6] = {1375, 751, 752, 4533, 4380, 2220};
    String Caption = GetLanguageText(Main[AKind]);
    // The three description kinds get a common second part: kind 1 is text 751, a comma and text
    // 2197.
    if (AKind >= 1 && AKind <= 3)
        Caption += QStringLiteral(", ") + GetLanguageText(2197);
    return Caption;
}

// The width text as 1/1000 mm; false when it is no number.
bool WidthOf(const String& AText, Integer& AWidth)
{
    double V = 0;
    if (!TryTextToFloatDot(AText, V))
        return false;
    // Rounded and not cut off, because a product such as 0.35 * 1000 may come out just under the
    // whole number. AWidth is left untouched on failure, which BasicSettingToProjectClick relies
    // on to keep the stored width.
    AWidth = Integer(std::lround(V * 1000));
    return true;
}

// The parent owns the button. It has no text until LoadResourceStrings sets one.
QPushButton* Button(QWidget* AParent, const char* AName)
{
    auto* B = new QPushButton(AParent);
    B->setObjectName(QString::fromLatin1(AName));
    return B;
}

} // namespace

// The position in this array is also the item index of LineStyleBox: Create fills the box from it,
// ShowBasicLineSettings searches it, and the apply handlers index it to get the style back.
// Changing the box's items any other way would store the wrong style.
const std::array<TLineStyle, 11>& BasicLineStyles()
{
    static const std::array<TLineStyle, 11> Styles = {
        ls_Solid,         ls_Dot,         ls_Dash,           ls_DashDot,           ls_DashDotDot,
        ls_DashDotDotDot, ls_DashDashDot, ls_DashDashDotDot, ls_DashDashDotDotDot, ls_FinDot,
        ls_DualColor};
    return Styles;
}

// Describes the text by its height and unit and gives the label the text's bold, italic and
// colour.
void ShowTextSample(QLabel* ALabel, const TGdrText& AText)
{
    const bool Inch = SettingsMeasureUnit() == UnitInch;
    // Height counts tenths of a millimetre, and 254 of them make an inch: 127 shows as 12.7 mm or
    // 0.5 in.
    const double Height = Inch ? AText.Height() / 254.0 : AText.Height() / 10.0;
    ALabel->setText(Format(GetLanguageText(629),
                           {FormatFloatShort(Height), Inch ? String("in") : String("mm")}));
    QFont Font = ALabel->font();
    Font.setBold(AText.Bold());
    Font.setItalic(AText.Italic());
    // The point size depends on italic only, so a tall text does not outgrow the label; its real
    // height is in the caption.
    Font.setPointSize(AText.Italic() ? 12 : 15);
    ALabel->setFont(Font);
    ALabel->setAlignment(AText.Italic() ? Qt::AlignLeft : Qt::AlignCenter);
    ALabel->setStyleSheet(QStringLiteral("color: %1").arg(ToQColor(AText.PenIndex()).name()));
}

TBasicSettingsPage::TBasicSettingsPage() = default;
// Destroying the owned texts in FTexts needs TGdrText as a complete type, which it is here.
TBasicSettingsPage::~TBasicSettingsPage() = default;

// Returns the sheet without a parent. The widgets made here hang below it and go when it is
// deleted. Nothing has a caption or a value yet.
QWidget* TBasicSettingsPage::Create(TOptionsDialog& ADialog)
{
    // Kept for the handlers, which ask the dialog for the current project and window each time
    // they run.
    FDialog = &ADialog;
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("BasicSettings"));
    auto* Layout = new QGridLayout(Sheet);
    BasicLineSettings = new TRadioGroup("BasicLineSettings", 5, Sheet);
    LineColorBox = Button(Sheet, "AdvDropDownColorLineColorBox");
    LineStyleBox = new QComboBox(Sheet);
    LineStyleBox->setObjectName(QStringLiteral("LineStyleBox"));
    // The item text is a letter counted from "A" by the style's own value, not by its position in
    // the list.
    for (TLineStyle S : BasicLineStyles())
        LineStyleBox->addItem(QString(QChar(u'A' + int(S))));
    LineWidthBox = new QComboBox(Sheet);
    LineWidthBox->setObjectName(QStringLiteral("LineWidthBox"));
    LineWidthBox->setEditable(true);
    ApplyButton = Button(Sheet, "ApplyButton");
    SaveBasicLineSettingsToolBtn = Button(Sheet, "SaveBasicLineSettingsToolBtn");
    GetBasicLineSettingsToolBtn = Button(Sheet, "GetBasicLineSettingsToolBtn");
    BasicSettingToProject = Button(Sheet, "BasicSettingToProject");
    RefFrameTexts = new TRadioGroup("RefFrameTexts", 6, Sheet);
    RefBetLabel = new QLabel(Sheet);
    RefBetLabel->setObjectName(QStringLiteral("RefBetLabel"));
    RefBetLabel->setMinimumHeight(40);
    SaveBasicTextSettingsToolBtn = Button(Sheet, "SaveBasicTextSettingsToolBtn");
    GetBasicTextSettingsToolBtn = Button(Sheet, "GetBasicTextSettingsToolBtn");
    BasicTextSettingToProject = Button(Sheet, "BasicTextSettingToProject");
    GroupBoxColors = new QGroupBox(Sheet);
    GroupBoxColors->setObjectName(QStringLiteral("GroupBoxColors"));
    auto* Colors = new QHBoxLayout(GroupBoxColors);
    ColorBtn = Button(GroupBoxColors, "ColorBtn");
    ButtonCustomColors = Button(GroupBoxColors, "ButtonCustomColors");
    Colors->addWidget(ColorBtn);
    Colors->addWidget(ButtonCustomColors);

    auto* LineBoxes = new QVBoxLayout;
    // The list type is spelled out because the pointers are of different classes and would not
    // deduce a common one. The order here is the order from top to bottom.
    for (QWidget* W : std::initializer_list<QWidget*>{
             LineColorBox, LineStyleBox, LineWidthBox, ApplyButton, SaveBasicLineSettingsToolBtn,
             GetBasicLineSettingsToolBtn, BasicSettingToProject})
        LineBoxes->addWidget(W);
    LineBoxes->addStretch(1);
    auto* TextBoxes = new QVBoxLayout;
    for (QWidget* W :
         std::initializer_list<QWidget*>{RefBetLabel, SaveBasicTextSettingsToolBtn,
                                         GetBasicTextSettingsToolBtn, BasicTextSettingToProject})
        TextBoxes->addWidget(W);
    TextBoxes->addStretch(1);
    Layout->addWidget(BasicLineSettings, 0, 0);
    Layout->addLayout(LineBoxes, 0, 1);
    Layout->addWidget(RefFrameTexts, 1, 0);
    Layout->addLayout(TextBoxes, 1, 1);
    Layout->addWidget(GroupBoxColors, 2, 0, 1, 2);
    // Row 3 is empty and takes the spare height, which keeps the rows above together.
    Layout->setRowStretch(3, 1);

    // Sheet is the context object of the connections, so they end with it. The lambdas capture
    // this, so the page object has to live as long as the sheet does.
    QObject::connect(BasicLineSettings, &TRadioGroup::Clicked, Sheet,
                     [this] { ShowBasicLineSettings(); });
    QObject::connect(LineColorBox, &QPushButton::clicked, Sheet, [this, Sheet] {
        QColorDialog Dialog(ToQColor(FLineColor), Sheet);
        Dialog.setOption(QColorDialog::DontUseNativeDialog);
        // A cancelled dialog changes nothing. An accepted colour is only held in FLineColor and is
        // stored when the user applies it.
        if (Dialog.exec() == QDialog::Accepted) {
            SetLineColor(FromQ(Dialog.selectedColor()));
        }
    });
    QObject::connect(LineStyleBox, &QComboBox::currentIndexChanged, Sheet,
                     [this] { LineBoxChanged(); });
    // Covers typing as well as picking, since the box is editable.
    QObject::connect(LineWidthBox, &QComboBox::currentTextChanged, Sheet,
                     [this] { LineBoxChanged(); });
    QObject::connect(ApplyButton, &QPushButton::clicked, Sheet, [this] { ApplyButtonClick(); });
    QObject::connect(SaveBasicLineSettingsToolBtn, &QPushButton::clicked, Sheet,
                     [this] { SaveBasicLineSettingsClick(); });
    QObject::connect(GetBasicLineSettingsToolBtn, &QPushButton::clicked, Sheet,
                     [this] { GetBasicLineSettingsClick(); });
    QObject::connect(BasicSettingToProject, &QPushButton::clicked, Sheet,
                     [this] { BasicSettingToProjectClick(); });
    QObject::connect(RefFrameTexts, &TRadioGroup::Clicked, Sheet,
                     [this] { ShowSelectedBasicText(); });
    QObject::connect(SaveBasicTextSettingsToolBtn, &QPushButton::clicked, Sheet,
                     [this] { SaveBasicTextSettingsClick(); });
    QObject::connect(GetBasicTextSettingsToolBtn, &QPushButton::clicked, Sheet,
                     [this] { GetBasicTextSettingsClick(); });
    QObject::connect(BasicTextSettingToProject, &QPushButton::clicked, Sheet,
                     [this] { BasicTextSettingToProjectClick(); });
    QObject::connect(ButtonCustomColors, &QPushButton::clicked, Sheet,
                     [this] { ButtonCustomColorsClick(); });
    QObject::connect(ColorBtn, &QPushButton::clicked, Sheet, [this] {
        TDefsObject& S = *Defs();
        // The dialog works on these local copies, so cancelling leaves the settings as they were.
        TColor Dot = S.GetColor(kk_DotColor), Grid = S.GetColor(kk_GridColor),
               Grid10 = S.GetColor(kk_Grid10Color), Window = S.GetColor(kk_WindowColor),
               Help = S.GetColor(kk_HelpColor), HiLight = S.GetColor(kk_HiLightColor),
               Cross = S.GetColor(kk_CrossColor), Gradient = S.GetColor(kk_GradientBarColor),
               HotTrack = S.GetColor(kk_HotTrackColor);
        if (!ShowUserColorDialog(Dot, Grid, Grid10, Window, Help, HiLight, Cross, Gradient,
                                 HotTrack, S.GetBool(kk_UseBlackBackGround)))
            return;
        // Tells the dialog's caller, through its result, that a redraw is due.
        FDialog->Result().GlobalRedraw = true;
        // Pairs each key with the local that the dialog edited. A colour added to the dialog needs
        // an entry here too, or its change is lost.
        const std::pair<TKvnKey, TColor> Stored[] = {
            {kk_HelpColor, Help},   {kk_WindowColor, Window},        {kk_DotColor, Dot},
            {kk_GridColor, Grid},   {kk_Grid10Color, Grid10},        {kk_HiLightColor, HiLight},
            {kk_CrossColor, Cross}, {kk_GradientBarColor, Gradient}, {kk_HotTrackColor, HotTrack}};
        for (const auto& [Key, Value] : Stored)
            S.SetColor(Key, Value);
    });
    return Sheet;
}

void TBasicSettingsPage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    BasicLineSettings->setTitle(GetLanguageText(4375));
    for (int K = 0; K < 5; ++K)
        BasicLineSettings->SetItemText(K, GetLanguageText(LineKinds[K].Caption));
    RefFrameTexts->setTitle(GetLanguageText(4381));
    for (int K = 0; K < 6; ++K)
        RefFrameTexts->SetItemText(K, TextKindCaption(K));
    // These texts may hold a short and a long part, as in "Width|Long help", of which only "Width"
    // is wanted. A text without a bar is returned whole.
    const auto BeforeBar = [](Word AText) { return GetLanguageText(AText).section(u'|', 0, 0); };
    LineColorBox->setToolTip(BeforeBar(500));
    LineStyleBox->setToolTip(BeforeBar(497));
    for (QPushButton* B : {ApplyButton})
        B->setText(GetLanguageText(1577));
    SaveBasicLineSettingsToolBtn->setText(BeforeBar(4382));
    SaveBasicTextSettingsToolBtn->setText(BeforeBar(4382));
    GetBasicLineSettingsToolBtn->setText(BeforeBar(4383));
    GetBasicTextSettingsToolBtn->setText(BeforeBar(4383));
    BasicSettingToProject->setText(BeforeBar(4434));
    BasicTextSettingToProject->setText(BeforeBar(2634));
    GroupBoxColors->setTitle(GetLanguageText(1407));
    ColorBtn->setText(GetLanguageText(4661));
    ButtonCustomColors->setText(GetLanguageText(4645));
    // Gives both groups a selection, so that Init finds a kind to show.
    BasicLineSettings->SetItemIndex(0);
    RefFrameTexts->SetItemIndex(0);
    ApplyButton->setEnabled(false);
}

// Gives each text kind its own working copy in FTexts, filled from the project if there is one and
// from the settings otherwise.
void TBasicSettingsPage::LoadTexts()
{
    TDefTexts* Standards = Defs() ? Defs()->Texts() : nullptr;
    // The symbol name text only serves as an object to copy; the read that follows puts the kind's
    // own data into the copy.
    const TGdrText* Carrier = Standards ? Standards->GetText(tt_SymbolName) : nullptr;
    TDrawing* Project = FDialog->Drawing();
    for (int K = 0; K < 6; ++K) {
        // Without a carrier the slot is emptied, and the text handlers test for that before they
        // use it.
        FTexts[size_t(K)].reset(Carrier ? Carrier->Copy() : nullptr);
        if (!FTexts[size_t(K)])
            continue;
        // A filled slot means that Defs() was not null, so the other branch can dereference it.
        if (Project)
            ReadProjectText(*Project, K, FTexts[size_t(K)].get());
        else
            TextKinds[K].Read(*Defs(), FTexts[size_t(K)].get());
    }
}

void TBasicSettingsPage::Init(TOptionsDialog& ADialog)
{
    const bool Project = ADialog.Drawing() != nullptr;
    // These buttons copy between the settings and a project, so they have no use without one.
    for (QPushButton* B :
         {SaveBasicLineSettingsToolBtn, GetBasicLineSettingsToolBtn, SaveBasicTextSettingsToolBtn,
          GetBasicTextSettingsToolBtn, BasicSettingToProject, BasicTextSettingToProject})
        B->setEnabled(Project);
    ButtonCustomColors->setEnabled(!Defs()->IsSectionLocked(QStringLiteral("CustomColors")));
    // Comes before the values are shown, because filling the box can change its text and enable
    // Apply. ShowBasicLineSettings then sets the real width and disables Apply again.
    FillLineWidthComboBox(LineWidthBox, SettingsMeasureUnit());
    // ShowSelectedBasicText reads the slots filled here, so this has to run first.
    LoadTexts();
    ShowBasicLineSettings();
    ShowSelectedBasicText();
}

// Frees the working copies; the next Init loads them again.
void TBasicSettingsPage::Closed(TOptionsDialog& ADialog)
{
    for (auto& T : FTexts)
        T.reset();
}

// Used by the colour dialog and by ShowBasicLineSettings alike, so the held colour and the
// button's background cannot differ.
void TBasicSettingsPage::SetLineColor(TColor AColor)
{
    FLineColor = AColor;
    LineColorBox->setStyleSheet(QStringLiteral("background: %1").arg(ToQColor(AColor).name()));
    LineBoxChanged();
}

void TBasicSettingsPage::LineBoxChanged()
{
    // The boxes also signal when code fills them. FShowing marks that case, otherwise merely
    // selecting another line kind would count as an edit and enable Apply.
    if (!FShowing)
        ApplyButton->setEnabled(true);
}

void TBasicSettingsPage::ShowBasicLineSettings()
{
    // No selection (-1) is treated as the first kind; the other handlers do the same.
    const int K = qMax(0, BasicLineSettings->ItemIndex());
    const TLineKind& Kind = LineKinds[K];
    TDrawing* Project = FDialog->Drawing();
    TDefsObject& S = *Defs();
    // Must be set before the first box is filled and cleared after the last one.
    FShowing = true;
    const Integer Color = Project ? (Project->*Kind.ColorVal)() : Integer(S.GetColor(Kind.Color));
    const Integer Width = Project ? (Project->*Kind.WidthVal)() : Integer(S.GetInt(Kind.Width));
    Integer Style = 0;
    // A kind without a style has neither a key nor a getter to ask, so its Style stays 0.
    if (Kind.Style != kk_Count)
        Style = Project ? (Project->*Kind.StyleVal)() : Integer(S.GetInt(Kind.Style));
    SetLineColor(TColor(Color));
    // Widths are stored in 1/1000 mm, so 350 is shown as 0.35. WidthOf multiplies it back.
    LineWidthBox->setEditText(FormatFloatShort(Width / 1000.0));
    const auto& Styles = BasicLineStyles();
    // A stored style that the list does not contain is shown as the first item.
    const auto At = std::find(Styles.begin(), Styles.end(), TLineStyle(Style));
    LineStyleBox->setCurrentIndex(At == Styles.end() ? 0 : int(At - Styles.begin()));
    LineStyleBox->setEnabled(K != CloudKind);
    FShowing = false;
    ApplyButton->setEnabled(false);
}

// Stores the boxes for the selected kind only, in the settings and, if a project is open, in the
// project as well.
void TBasicSettingsPage::ApplyButtonClick()
{
    const int K = qMax(0, BasicLineSettings->ItemIndex());
    const TLineKind& Kind = LineKinds[K];
    TDefsObject& S = *Defs();
    Integer Width = 0;
    // With an unreadable width the colour and style are still stored, and the old width stays in
    // both places.
    const bool HasWidth = WidthOf(LineWidthBox->currentText(), Width);
    const TLineStyle Style = BasicLineStyles()[size_t(qMax(0, LineStyleBox->currentIndex()))];
    S.SetColor(Kind.Color, FLineColor);
    if (HasWidth)
        S.SetInt(Kind.Width, Width);
    if (Kind.Style != kk_Count)
        S.SetInt(Kind.Style, Style);
    // The page prefers a project's values over the settings, so the project needs the new ones
    // too.
    if (TDrawing* Project = FDialog->Drawing()) {
        TApplicationData& A = *Project->ApplicationData();
        A.WriteInteger(BasicSection, QLatin1String(Kind.ColorKey), Integer(FLineColor));
        if (HasWidth)
            A.WriteInteger(BasicSection, QLatin1String(Kind.WidthKey), Width);
        if (Kind.StyleKey)
            A.WriteInteger(BasicSection, QLatin1String(Kind.StyleKey), Style);
    }
    ApplyButton->setEnabled(false);
}

// Copies the project's values of all line kinds into the settings. It reads the project and not
// the boxes, so an edit that was not applied is left out.
void TBasicSettingsPage::SaveBasicLineSettingsClick()
{
    TDrawing* Project = FDialog->Drawing();
    if (!Project)
        return;
    TDefsObject& S = *Defs();
    for (const TLineKind& Kind : LineKinds) {
        S.SetColor(Kind.Color, TColor((Project->*Kind.ColorVal)()));
        S.SetInt(Kind.Width, (Project->*Kind.WidthVal)());
        if (Kind.Style != kk_Count)
            S.SetInt(Kind.Style, (Project->*Kind.StyleVal)());
    }
}

// The opposite direction: the settings of all line kinds are written into the project.
void TBasicSettingsPage::GetBasicLineSettingsClick()
{
    TDrawing* Project = FDialog->Drawing();
    if (!Project)
        return;
    TDefsObject& S = *Defs();
    TApplicationData& A = *Project->ApplicationData();
    for (const TLineKind& Kind : LineKinds) {
        A.WriteInteger(BasicSection, QLatin1String(Kind.ColorKey), Integer(S.GetColor(Kind.Color)));
        A.WriteInteger(BasicSection, QLatin1String(Kind.WidthKey), Integer(S.GetInt(Kind.Width)));
        if (Kind.StyleKey)
            A.WriteInteger(BasicSection, QLatin1String(Kind.StyleKey),
                           Integer(S.GetInt(Kind.Style)));
    }
    // The project's values are the ones on show, so the boxes are filled again and an unapplied
    // edit in them is dropped.
    ShowBasicLineSettings();
}

// Passes the box values for the selected kind to the project's line data and returns the number
// the project reports, or 0 without a project. It does not store them as the kind's defaults; that
// is left to ApplyButtonClick.
int TBasicSettingsPage::BasicSettingToProjectClick()
{
    TDocWindow* Window = FDialog->DocWindow();
    TDrawing* Project = FDialog->Drawing();
    if (!Project)
        return 0;
    const int K = qMax(0, BasicLineSettings->ItemIndex());
    const TLineKind& Kind = LineKinds[K];
    // A width that is no number keeps the kind's stored width (as apply does).
    Integer Width = (Project->*Kind.WidthVal)();
    WidthOf(LineWidthBox->currentText(), Width);
    const TLineStyle Style = BasicLineStyles()[size_t(qMax(0, LineStyleBox->currentIndex()))];
    TMainUndoList* Undo = Window->MainUndoList();
    const String KindText = StripHotkey(GetLanguageText(Kind.Caption));
    // The title has to be set before the change that it is to name. Undo may be null and is passed
    // on as it is.
    if (Undo)
        Undo->SetNextTitle(4434, 0, Window->LastPointed(), KindText);
    const int Count = Project->ChangeLineData(K, Undo, Integer(FLineColor), Width, Style);
    MessageDlgOk(KindText, Format(GetLanguageText(4435), {Count}), mtInformation);
    Window->SetDrawingNeedToBeRePainted(true);
    return Count;
}

void TBasicSettingsPage::ShowSelectedBasicText()
{
    const int K = qMax(0, RefFrameTexts->ItemIndex());
    const TGdrText* Text = Slot(K);
    // Decided again for each selection, since it takes both a loaded text and a project; this
    // refines what Init set.
    BasicTextSettingToProject->setEnabled(Text && FDialog->Drawing());
    if (!Text) {
        RefBetLabel->clear();
        return;
    }
    ShowTextSample(RefBetLabel, *Text);
}

// Stores the project's texts of all kinds in the settings.
void TBasicSettingsPage::SaveBasicTextSettingsClick()
{
    TDrawing* Project = FDialog->Drawing();
    if (!Project)
        return;
    for (int K = 0; K < 6; ++K)
        if (TGdrText* T = Slot(K)) {
            // Reads into a copy, so the slot that the page shows is not touched. The copy is freed
            // at the end of each round.
            std::unique_ptr<TGdrText> Carrier(T->Copy());
            ReadProjectText(*Project, K, Carrier.get());
            TextKinds[K].Save(*Defs(), Carrier.get());
        }
}

void TBasicSettingsPage::GetBasicTextSettingsClick()
{
    TDrawing* Project = FDialog->Drawing();
    if (!Project)
        return;
    for (int K = 0; K < 6; ++K)
        if (TGdrText* T = Slot(K)) {
            // Here the slot itself is overwritten: it gets the settings' text, and the same data
            // goes to the project as a string, so the page and the project agree.
            TextKinds[K].Read(*Defs(), T);
            Project->ApplicationData()->WriteString(BasicSection, QLatin1String(TextKinds[K].Key),
                                                    BuildTextDataString(*T));
        }
    // The selected slot may have changed, so its sample is drawn again.
    ShowSelectedBasicText();
}

// Text counterpart of BasicSettingToProjectClick. It passes on the slot of the selected kind and
// returns the number the project reports, or 0 when there is no project or no text.
int TBasicSettingsPage::BasicTextSettingToProjectClick()
{
    TDocWindow* Window = FDialog->DocWindow();
    TDrawing* Project = FDialog->Drawing();
    const int K = qMax(0, RefFrameTexts->ItemIndex());
    if (!Project || !Slot(K))
        return 0;
    TMainUndoList* Undo = Window->MainUndoList();
    const String KindText = TextKindCaption(K);
    if (Undo)
        Undo->SetNextTitle(4434, 0, Window->LastPointed(), KindText);
    const int Count = Project->ChangeFrameCloudOrMeasureTextData(K, Undo, Slot(K));
    MessageDlgOk(KindText, Format(GetLanguageText(2639), {Count}), mtInformation);
    Window->SetDrawingNeedToBeRePainted(true);
    return Count;
}

// Edits the 16 custom colours in Qt's colour dialog. Qt keeps them in static slots shared by its
// colour dialogs, so they are filled before the dialog runs and read back after it.
void TBasicSettingsPage::ButtonCustomColorsClick()
{
    TDefsObject& S = *Defs();
    TColorList& Custom = S.CustomColors();
    QStringList Old;
    for (int I = 0; I < 16; ++I) {
        // The stored list may hold fewer than 16 colours; a missing one counts as an empty slot.
        const TColor C = I < int(Custom.size()) ? Custom[size_t(I)] : NoColorSlot;
        Old << (C == NoColorSlot ? String() : ColorSlotText(C));
        // The dialog cannot show an empty slot, so white stands in for it, while Old keeps an
        // empty string.
        QColorDialog::setCustomColor(I, C == NoColorSlot ? QColor(Qt::white) : ToQColor(C));
    }
    QColorDialog Dialog(FDialog);
    Dialog.setObjectName(QStringLiteral("ColorDialog"));
    Dialog.setOption(QColorDialog::DontUseNativeDialog);
    // On cancel neither the list nor the stored colours are touched.
    if (!RunForm(&Dialog, QStringLiteral("TColorDialog")))
        return;
    QStringList New;
    for (int I = 0; I < 16; ++I) {
        New << ColorSlotText(FromQ(QColorDialog::customColor(I)));
    }
    // A slot that was empty now has the text of white in New but is still empty in Old. Both lists
    // go in here before New is turned into colours.
    UpdateCustomColorList(Old, New);
    // Sized to 16 first, because the loop below assigns by index and the old list may have been
    // shorter.
    Custom.assign(16, NoColorSlot);
    for (int I = 0; I < 16; ++I)
        Custom[size_t(I)] = ColorFromSlotText(New[I]);
    S.SaveCustomColors();
}
