/*
 * Builds and runs an options page where the standard of the selected text type is shown, changed
 * and copied between the project and the program settings. Create has to come first, because
 * LoadResourceStrings and Init work on its widgets. Two radio groups, text group and entry,
 * together give the selected type, and ShowDefTextType fills the rest of the page from it. An edit
 * in the format controls runs through UpdateSelectedFormat, which gathers the controls into
 * FFormat, stores the resulting string in the project and passes it to UpdateTextFormats to refill
 * the same controls. The three reference pre-characters are held in the page and reach the
 * project's data only in Ok.
 */
#include "options/TextStandardsPage.h"

#include "designations/ReferenceIDs.h"
#include "dialogs/EditorSmallDialogs.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "model/ApplicationData.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "options/BasicSettingsPage.h"
#include "options/SymbolStandardLists.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Empty until SetNameObjectsChooser is called; SetProTxtBtnClick tests it and falls back to the
// page question when nothing is registered.
TNameObjectsChooser GNameObjectsChooser;
// Section of the project's application data that Init reads and Ok writes. Both must use the same
// name, or stored pre-characters are no longer found.
const String PreTextSection = QStringLiteral("[IEC/EN_61175_PreTexts]");

QPushButton* Button(QWidget* AParent, const char* AName)
{
    auto* B = new QPushButton(AParent);
    B->setObjectName(QString::fromLatin1(AName));
    return B;
}

// One character is the limit, so a full edit accepts a new key only when its content is selected.
// SeparatorEdited selects it after each key for that reason.
QLineEdit* CharEdit(QWidget* AParent, const char* AName)
{
    auto* E = new QLineEdit(AParent);
    E->setObjectName(QString::fromLatin1(AName));
    E->setMaxLength(1);
    E->setMaximumWidth(28);
    return E;
}

// The object is owned by AParent through Qt's parent relation, so the page never deletes it. T
// needs a constructor that takes just the parent.
template <class T> T* Named(QWidget* AParent, const char* AName)
{
    auto* W = new T(AParent);
    W->setObjectName(QString::fromLatin1(AName));
    return W;
}

// Takes the part before the first bar: "Copy|Copies the text" gives "Copy". A text without a bar
// comes back whole.
String BeforeBar(Word AText)
{
    return GetLanguageText(AText).section(u'|', 0, 0);
}

} // namespace

// Replaces a chooser set earlier; an empty function switches back to the fallback question.
void SetNameObjectsChooser(TNameObjectsChooser AChooser)
{
    GNameObjectsChooser = std::move(AChooser);
}

// Returns a reference to the global itself, so a later SetNameObjectsChooser changes what a kept
// reference sees.
const TNameObjectsChooser& NameObjectsChooser()
{
    return GNameObjectsChooser;
}

// Sheet is created without a parent and goes to the caller; the other widgets are children of
// Sheet and are deleted with it. The handlers use Sheet as context and capture this, so they end
// with the sheet, and the page object has to live at least as long as the sheet.
QWidget* TTextStandardsPage::Create(TOptionsDialog& ADialog)
{
    FDialog = &ADialog;
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("TabSheet9"));
    auto* Layout = new QGridLayout(Sheet);
    DefTextType = new TRadioGroup("DefTextType", 0, Sheet);
    DefTextTypes = new TRadioGroup("DefTextTypes", 0, Sheet);
    TextSelectedBox = new QGroupBox(Sheet);
    TextSelectedBox->setObjectName(QStringLiteral("TextSelectedBox"));
    auto* Selected = new QVBoxLayout(TextSelectedBox);
    TextDataLabel = new QLabel(TextSelectedBox);
    TextDataLabel->setObjectName(QStringLiteral("TextDataLabel"));
    TextDataLabel->setMinimumHeight(40);
    TextsVisible = new QCheckBox(TextSelectedBox);
    TextsVisible->setObjectName(QStringLiteral("TextsVisible"));
    UppercaseOnly = new QCheckBox(TextSelectedBox);
    UppercaseOnly->setObjectName(QStringLiteral("UppercaseOnly"));
    GetDFTextsToolBtn = Button(TextSelectedBox, "GetDFTextsToolBtn");
    SetDFTextsToolBtn = Button(TextSelectedBox, "SetDFTextsToolBtn");
    SetProTxtToolBtn = Button(TextSelectedBox, "SetProTxtToolBtn");
    // The order in this list is the order from top to bottom in the box.
    for (QWidget* W :
         std::initializer_list<QWidget*>{TextDataLabel, TextsVisible, UppercaseOnly,
                                         GetDFTextsToolBtn, SetDFTextsToolBtn, SetProTxtToolBtn})
        Selected->addWidget(W);
    Selected->addStretch(1);
    Layout->addWidget(DefTextType, 0, 0);
    Layout->addWidget(DefTextTypes, 0, 1);
    Layout->addWidget(TextSelectedBox, 0, 2);
    Layout->addWidget(CreateFormatPanel(Sheet), 0, 3);

    auto* Paths = new QHBoxLayout;
    LabelCurrentPathSymbols = new QLabel(Sheet);
    StaticTextCurrentPathSymbols = new QLabel(Sheet);
    StaticTextCurrentPathSymbols->setObjectName(QStringLiteral("StaticTextCurrentPathSymbols"));
    BtnEditCurrentPathSymbolsBrowse = Button(Sheet, "BtnEditCurrentPathSymbolsBrowse");
    BtnEditCurrentPathSymbolsBrowse->setText(QStringLiteral("..."));
    Paths->addWidget(LabelCurrentPathSymbols);
    Paths->addWidget(StaticTextCurrentPathSymbols, 1);
    Paths->addWidget(BtnEditCurrentPathSymbolsBrowse);
    Layout->addLayout(Paths, 1, 0, 1, 4);
    CablePanel = new QGroupBox(Sheet);
    CablePanel->setObjectName(QStringLiteral("CablePanel"));
    auto* Cables = new QHBoxLayout(CablePanel);
    HorizontalCablesDir = new TRadioGroup("HorizontalCablesDir", 2, CablePanel);
    VerticalCablesDir = new TRadioGroup("VerticalCablesDir", 2, CablePanel);
    Cables->addWidget(HorizontalCablesDir);
    Cables->addWidget(VerticalCablesDir);
    Layout->addWidget(CablePanel, 2, 0, 1, 4);
    AltSymbPenChk = new QCheckBox(Sheet);
    AltSymbPenChk->setObjectName(QStringLiteral("AltSymbPenChk"));
    Layout->addWidget(AltSymbPenChk, 3, 0, 1, 4);
    SymbolPanel = new TSymbolStandardLists(ADialog, Sheet);
    Layout->addWidget(SymbolPanel, 4, 0, 1, 4);
    Layout->setRowStretch(5, 1);

    // A new group rebuilds the list of types, while a new type only refreshes the display. Both
    // paths end in ShowDefTextType(false), so a click shows the project's values whenever there is
    // a project.
    QObject::connect(DefTextType, &TRadioGroup::Clicked, Sheet,
                     [this] { UpdateSelectedTextType(); });
    QObject::connect(DefTextTypes, &TRadioGroup::Clicked, Sheet,
                     [this] { ShowDefTextType(false); });
    // VisibleTexts is indexed by the type, so tt_None has to be kept out. FUpdating holds the
    // handler back while ShowDefTextType fills the box.
    QObject::connect(TextsVisible, &QCheckBox::clicked, Sheet, [this](bool AOn) {
        if (!FUpdating && FDialog->Drawing() && GetSelectedTextType() != tt_None)
            FDialog->Drawing()->VisibleTexts[GetSelectedTextType()] = AOn;
    });
    QObject::connect(UppercaseOnly, &QCheckBox::clicked, Sheet, [this](bool AOn) {
        if (FUpdating || !FDialog->Drawing() || GetSelectedTextType() == tt_None)
            return;
        FDialog->Drawing()->UpperCaseTexts[GetSelectedTextType()] = AOn;
        // Only the sample on the label is recased, so the new flag shows at once without loading
        // the text again.
        TextDataLabel->setText(AOn ? TextDataLabel->text().toUpper()
                                   : TextDataLabel->text().toLower());
    });
    QObject::connect(GetDFTextsToolBtn, &QPushButton::clicked, Sheet, [this] {
        if (!CheckSettingsWritable(true))
            return;
        // The copy changes the project's values, so the page is filled again afterwards. The
        // opposite direction below leaves the displayed project values as they are and needs no
        // refresh.
        CopyTextData(false);
        ShowDefTextType(false);
    });
    QObject::connect(SetDFTextsToolBtn, &QPushButton::clicked, Sheet, [this] {
        if (CheckSettingsWritable(true))
            CopyTextData(true);
    });
    QObject::connect(SetProTxtToolBtn, &QPushButton::clicked, Sheet,
                     [this] { SetProTxtBtnClick(); });
    QObject::connect(BtnEditCurrentPathSymbolsBrowse, &QPushButton::clicked, Sheet,
                     [this] { BtnEditCurrentPathSymbolsBrowseClick(); });
    // Item 0 stands for true and item 1 for false, here and for the vertical direction. Init turns
    // the stored value back into an index by the same rule, so the order of the items, their
    // captions and both places must change together.
    QObject::connect(HorizontalCablesDir, &TRadioGroup::Clicked, Sheet, [this] {
        Defs()->SetBool(kk_HorizontalCablesDown, HorizontalCablesDir->ItemIndex() == 0);
    });
    QObject::connect(VerticalCablesDir, &TRadioGroup::Clicked, Sheet, [this] {
        Defs()->SetBool(kk_VerticaltalCablesRight, VerticalCablesDir->ItemIndex() == 0);
    });
    // While the dialog reports InitControls, a click is not stored, so filling the controls cannot
    // write the setting back.
    QObject::connect(AltSymbPenChk, &QCheckBox::clicked, Sheet, [this] {
        if (!FDialog->InitControls())
            StoreKeyCheck(AltSymbPenChk, kk_UseSymbolAltPen);
    });
    return Sheet;
}

// Sets captions only and can run again, for instance for another language, because both format
// boxes are cleared before they are filled. The text of the selected type and the entries of the
// two upper radio groups come from Init, not from here.
void TTextStandardsPage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    DefTextType->setTitle(GetLanguageText(1092));
    TextsVisible->setText(GetLanguageText(597));
    UppercaseOnly->setText(GetLanguageText(607));
    GetDFTextsToolBtn->setText(BeforeBar(1027));
    SetDFTextsToolBtn->setText(BeforeBar(586));
    SetProTxtToolBtn->setText(BeforeBar(2634));
    LabelCurrentPathSymbols->setText(GetLanguageText(2804) + u':');
    CablePanel->setTitle(QString());
    HorizontalCablesDir->setTitle(GetLanguageText(1623));
    HorizontalCablesDir->SetItemText(0, GetLanguageText(774));
    HorizontalCablesDir->SetItemText(1, GetLanguageText(773));
    VerticalCablesDir->setTitle(GetLanguageText(1624));
    VerticalCablesDir->SetItemText(0, GetLanguageText(771));
    VerticalCablesDir->SetItemText(1, GetLanguageText(772));
    AltSymbPenChk->setText(GetLanguageText(2151));
    SymbolPanel->LoadResourceStrings();
    // Placeholders only: UpdateTextFormats fills the boxes before they are seen.
    NameFormatSelect->clear();
    NameFormatSelect->addItems({QStringLiteral("Frit"), QStringLiteral("K1/5"),
                                QStringLiteral("1K5"), QStringLiteral("K5"), QStringLiteral("K15"),
                                QStringLiteral("K105")});
    OtherFormatSelect->clear();
    for (int I = 0; I <= 8; ++I)
        OtherFormatSelect->addItem(String::number(I));
    SeparatorLabel->setText(GetLanguageText(1097));
    SecondFormatLabel->setText(GetLanguageText(1397));
    SecondSeparatorLabel->setText(GetLanguageText(1097));
    AutoRotNameChk->setText(GetLanguageText(2635));
    XYreference->setText(GetLanguageText(4475));
    ReferenceGroupBox->setTitle(GetLanguageText(1375));
    FuncCheck->setText(GetLanguageText(4543));
    LocCheck->setText(GetLanguageText(4544));
    ProdCheck->setText(GetLanguageText(4545));
    PreCharLabel->setText(GetLanguageText(2894));
}

// No selection, or an index past the list, counts as tg_Free. A caller that must tell "nothing
// selected" from free texts has to test the index itself, as GetSelectedTextType does.
TTextGroup TTextStandardsPage::SelectedGroup() const
{
    const int At = DefTextType->ItemIndex();
    return At >= 0 && At < FGroups.size() ? FGroups[At] : tg_Free;
}

// The index test comes first because SelectedGroup would answer tg_Free for a missing selection,
// and the entry would then be looked up in the wrong group.
TMainTextType TTextStandardsPage::GetSelectedTextType() const
{
    if (DefTextType->ItemIndex() < 0)
        return tt_None;
    return SelectedTextType(SelectedGroup(), DefTextTypes->ItemIndex(), ProgramType());
}

// Gives null without a project or without its standard texts, so callers have to check the result
// before using it.
TGdrText* TTextStandardsPage::ProjectText(TMainTextType AType) const
{
    TDrawing* Project = FDialog->Drawing();
    return Project && Project->DefTexts() ? Project->DefTexts()->GetText(AType) : nullptr;
}

// Loads the page from the settings and the project. The pre-characters must be in place before
// UpdateSelectedTextType, since filling the format panel already shows them. FFormatReady stays
// false until the end, and UpdateSelectedFormat returns at once during that time, so loading
// cannot rewrite the project's format.
void TTextStandardsPage::Init(TOptionsDialog& ADialog)
{
    FFormatReady = false;
    TDefsObject& Settings = *Defs();
    LocalSignalRefPreText = Settings.SignalRefPreText();
    LocalSymbolRefPreText = Settings.SymbolRefPreText();
    LocalCrossRefPreText = Settings.CrossRefPreText();
    if (TDrawing* Project = ADialog.Drawing();
        Project && Project->ApplicationData()->SectionExists(PreTextSection)) {
        // Takes the first character of the stored value and keeps the settings' character when the
        // value is empty or absent: a stored "/a" gives '/', an empty one leaves AOld.
        auto First = [Project](const char* AKey, QChar AOld) {
            const String V =
                Project->ApplicationData()->ReadString(PreTextSection, QLatin1String(AKey), {});
            return V.isEmpty() ? AOld : V.front();
        };
        LocalSignalRefPreText = First("SignalRefPreText", LocalSignalRefPreText);
        LocalSymbolRefPreText = First("SymbolRefPreText", LocalSymbolRefPreText);
        LocalCrossRefPreText = First("CrossRefPreText", LocalCrossRefPreText);
    }
    // FGroups and the captions below are built in the same order, because SelectedGroup uses the
    // index of the radio button as index into FGroups.
    FGroups = TextGroupsOfProgram(ProgramType());
    QStringList Names;
    for (TTextGroup G : FGroups)
        Names << GetLanguageText(TextGroupCaption(G));
    // The number of groups depends on the kind of program, so the remembered index is limited to
    // the new list: with 3 groups an index of 5 becomes 2.
    DefTextType->SetItems(Names);
    // The page opens on the group used last.
    DefTextType->SetItemIndex(qBound(0, FLastGroup, int(FGroups.size()) - 1));
    UpdateSelectedTextType();
    TDefsObject& S = *Defs();
    // The cable directions are offered only in program type 2; their radio buttons are loaded in
    // the other types too, but stay hidden.
    CablePanel->setVisible(ProgramType() == 2);
    HorizontalCablesDir->SetItemIndex(S.GetBool(kk_HorizontalCablesDown) ? 0 : 1);
    VerticalCablesDir->SetItemIndex(S.GetBool(kk_VerticaltalCablesRight) ? 0 : 1);
    LoadKeyCheck(AltSymbPenChk, kk_UseSymbolAltPen);
    LoadKeyCheck(AutoRotNameChk, kk_AutoRotateName);
    UpdateCurrentPathSymbolsText();
    SymbolPanel->Init();
    FFormatReady = true;
}

// Ok is called with different steps, and this page acts only in os_RefPreTexts and only with a
// project. Writing the values creates the section, so the next Init prefers the project's
// characters to those of the settings.
void TTextStandardsPage::Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog)
{
    TDrawing* Project = ADialog.Drawing();
    if (AStep != os_RefPreTexts || !Project)
        return;
    TApplicationData& Data = *Project->ApplicationData();
    Data.WriteString(PreTextSection, QStringLiteral("SignalRefPreText"),
                     String(LocalSignalRefPreText));
    Data.WriteString(PreTextSection, QStringLiteral("SymbolRefPreText"),
                     String(LocalSymbolRefPreText));
    Data.WriteString(PreTextSection, QStringLiteral("CrossRefPreText"),
                     String(LocalCrossRefPreText));
}

// Remembers the group for the next Init, lists its types and selects the first one. Changing the
// group therefore never keeps the entry position of the former group. qMax turns the index -1 of
// an empty selection into 0.
void TTextStandardsPage::UpdateSelectedTextType()
{
    FLastGroup = qMax(0, DefTextType->ItemIndex());
    const TTextGroup Group = SelectedGroup();
    QStringList Entries;
    for (const auto& [Text, Type] : TextGroupEntries(Group, ProgramType()))
        Entries << GetLanguageText(Text);
    DefTextTypes->SetItems(Entries);
    DefTextTypes->setTitle(GetLanguageText(TextGroupCaption(Group)));
    DefTextTypes->SetItemIndex(0);
    ShowDefTextType(false);
}

// Fills the page for the selected type, from the program's standard when AShowDefault is set or
// there is no project, otherwise from the project. Program decides this once, and Project is
// dereferenced only where Program is false, so each choice below has to keep that test.
void TTextStandardsPage::ShowDefTextType(bool AShowDefault)
{
    FUpdating = true;
    const TMainTextType Type = GetSelectedTextType();
    TDrawing* Project = FDialog->Drawing();
    TDefsObject& S = *Defs();
    const bool Program = AShowDefault || !Project;
    const TGdrText* Text =
        Program ? (S.Texts() ? S.Texts()->GetText(Type) : nullptr) : ProjectText(Type);
    // The title is the caption of the selected entry; it is empty when no entry is selected.
    const int Entry = DefTextTypes->ItemIndex();
    TextSelectedBox->setTitle(
        Entry >= 0 && DefTextTypes->Item(Entry) ? DefTextTypes->Item(Entry)->text() : String());
    if (Text)
        ShowTextSample(TextDataLabel, *Text);
    else
        TextDataLabel->clear();
    // The flag arrays are indexed by type, so tt_None skips them and both boxes keep their former
    // state.
    if (Type != tt_None) {
        TextsVisible->setChecked(Program ? S.VisibleTexts()[Type] : Project->VisibleTexts[Type]);
        UppercaseOnly->setChecked(Program ? S.UpperCaseTexts()[Type]
                                          : Project->UpperCaseTexts[Type]);
    }
    // Has to follow both the sample and the check box, because it recases the sample according to
    // the flag just loaded. Without the flag the sample keeps its own letters.
    if (UppercaseOnly->isChecked())
        TextDataLabel->setText(TextDataLabel->text().toUpper());
    FUpdating = false;
    // While a symbol is being designed, the two page reference types can be viewed but not
    // changed. Putting a standard onto existing texts needs a project and is not offered during
    // symbol design for any type.
    const bool PageRef = Type == tt_XPageRef || Type == tt_YPageRef;
    const bool Editable = !(FDialog->DesignSymbol() && PageRef);
    TextDataLabel->setEnabled(Editable);
    SetProTxtToolBtn->setEnabled(Editable && !FDialog->DesignSymbol() && Project);
    // The range test relies on the enum order: each type declared from tt_SignalRef to tt_YPageRef
    // loses the upper case box. A type inserted between them is hidden as well.
    UppercaseOnly->setVisible(Type != tt_FreeText && Type != tt_DataField &&
                              !(Type >= tt_SignalRef && Type <= tt_YPageRef));
    TextsVisible->setVisible(!PageRef);
    for (QPushButton* B : {GetDFTextsToolBtn, SetDFTextsToolBtn})
        B->setEnabled(Project != nullptr);
    // Follows the argument and not Program, so it stays false when the standard is shown only for
    // want of a project. In that case the project test in UpdateSelectedFormat keeps edits from
    // being stored.
    FShowingStandards = AShowDefault;
    if (NameFormatPanelShown(ProgramType(), FDialog->DesignSymbol(), Type))
        UpdateTextFormats(Program ? S.GetTextFormats(Type) : Project->TextFormats[Type]);
    else
        SetFormatVisibility(false, 0);
}

// Copies look, visibility, upper case and format of the selected type, and for the three reference
// types the pre-character too. If the project, its text or the program's text is missing, nothing
// is copied, so neither side is left half changed.
void TTextStandardsPage::CopyTextData(bool ACopyToDefaultData)
{
    TDrawing* Project = FDialog->Drawing();
    TDefsObject& S = *Defs();
    const TMainTextType Type = GetSelectedTextType();
    TGdrText* Own = ProjectText(Type);
    TGdrText* Standard = S.Texts() ? S.Texts()->GetText(Type) : nullptr;
    if (!Project || !Own || !Standard)
        return;
    if (ACopyToDefaultData) {
        Standard->CopyParms(Own);
        S.VisibleTexts()[Type] = Project->VisibleTexts[Type];
        S.UpperCaseTexts()[Type] = Project->UpperCaseTexts[Type];
        S.SetTextFormats(Type, Project->TextFormats[Type]);
        // The character comes from the page and not from the project's data, because an edited one
        // is not there before Ok.
        if (Type == tt_SignalRef)
            S.SetSignalRefPreText(LocalSignalRefPreText);
        else if (Type == tt_SingleRef)
            S.SetSymbolRefPreText(LocalSymbolRefPreText);
        else if (Type == tt_MultiRef)
            S.SetCrossRefPreText(LocalCrossRefPreText);
        // The program side is saved at once, and only for this type. It must come after the
        // setters above so that their values are included.
        S.SaveTextDataSection(Type);
    } else {
        Own->CopyParms(Standard);
        Project->VisibleTexts[Type] = S.VisibleTexts()[Type];
        Project->UpperCaseTexts[Type] = S.UpperCaseTexts()[Type];
        Project->TextFormats[Type] = S.GetTextFormats(Type);
        // Only the page's copy changes here; Ok carries the character into the project.
        if (Type == tt_SignalRef)
            LocalSignalRefPreText = S.ReadSignalPreChar();
        else if (Type == tt_SingleRef)
            LocalSymbolRefPreText = S.ReadSymbolPreChar();
        else if (Type == tt_MultiRef)
            LocalCrossRefPreText = S.ReadCrossPreChar();
        // Reported to the dialog like an edit of the format itself, since the project's format
        // string has just been replaced.
        FDialog->Result().RefFormatChanged = true;
    }
}

// Makes the project's values the program's standard and then applies them to existing texts.
// Returns 0 when a precondition fails or the user cancels, otherwise the number of texts changed,
// which can also be 0.
int TTextStandardsPage::SetProTxtBtnClick()
{
    TDocWindow* Window = FDialog->DocWindow();
    TDrawing* Project = FDialog->Drawing();
    const TMainTextType Type = GetSelectedTextType();
    if (!Window || !Project || Type == tt_None || !CheckSettingsWritable(true))
        return 0;
    // Runs before the questions below, so the program's standard is already updated when the user
    // cancels there.
    CopyTextData(true);
    const int Group = DefTextType->ItemIndex(), Entry = DefTextTypes->ItemIndex();
    // Used as title of the dialogs and of the undo step. Hotkey marks are removed because they
    // mean something only on the radio buttons: "&Symbol" and "&Name" become "Symbol => Name".
    const String Caption =
        Format(QStringLiteral("%s => %s"), {StripHotkey(DefTextType->Item(Group)->text()),
                                            StripHotkey(DefTextTypes->Item(Entry)->text())});
    TObjectTypeSet Types;
    bool CurrentPageOnly = false;
    int Choice = 0;
    // A symbol name can belong to different kinds of objects, so a registered chooser asks for
    // both the kind and the page limit. An answer outside 0 to 2 ends without changing a text.
    if (Type == tt_SymbolName && GNameObjectsChooser) {
        if (!GNameObjectsChooser(Caption, Choice, CurrentPageOnly))
            return 0;
        switch (Choice) {
        case 0:
            for (TObjectType T : {ot_Symbol, ot_Cable, ot_Line, ot_BusBar})
                Types.Include(T);
            break;
        case 1:
            Types.Include(ot_Signal);
            break;
        case 2:
            Types.Include(ot_WireNumber);
            break;
        default:
            return 0;
        }
    } else {
        switch (SelectedGroup()) {
        case tg_Symbol:
        case tg_Connection:
        case tg_References:
            Types.Include(ot_Symbol);
            Types.Include(ot_Cable);
            // Names also occur on lines and bus bars. With these two added the set equals choice 0
            // of the chooser, so both ways treat the same objects.
            if (Type == tt_SymbolName) {
                Types.Include(ot_Line);
                Types.Include(ot_BusBar);
            }
            break;
        case tg_Lines:
            Types.Include(ot_Line);
            break;
        // Free texts belong to no object type, so the set is passed on empty.
        case tg_Free:
            break;
        }
        bool Unused = false;
        const Word Pressed = MessageDialogEx(
            Caption, GetLanguageText(2637), mtConfirmation, 3, 1, GetLanguageText(1645),
            GetLanguageText(1646), GetLanguageText(56), String(), true, false, String(), Unused);
        // Button 1 goes on with the whole project and button 2 with the current page. Anything
        // else, such as closing the dialog, leaves the texts alone.
        if (Pressed != 1 && Pressed != 2)
            return 0;
        CurrentPageOnly = Pressed == 2;
    }
    TMainUndoList* Undo = Window->MainUndoList();
    // The title is meant for the step that ChangeTextData records, so it has to be set before that
    // call. Without an undo list a null pointer is passed on.
    if (Undo)
        Undo->SetNextTitle(401, 0, Window->LastPointed(), Caption);
    const int Count = Project->ChangeTextData(ProjectText(Type), Types, Undo, CurrentPageOnly);
    MessageDlgOk(Caption, Format(GetLanguageText(2639), {Count}), mtInformation);
    // With no text changed there is nothing to draw again.
    if (Count > 0)
        FDialog->Result().LocalRedraw = true;
    return Count;
}

// The tooltip carries the full text, so nothing is lost when the label is cut. Cutting always
// leaves 20 characters plus dots, however wide the label is. A label that is not visible gets the
// whole text, since its width means nothing before layout.
void TTextStandardsPage::UpdateCurrentPathSymbolsText()
{
    const String Text = CurrentPathSummary(Defs()->CurrentPathSymbols());
    StaticTextCurrentPathSymbols->setToolTip(Text);
    const int Room = StaticTextCurrentPathSymbols->contentsRect().width() - 20;
    const bool Cut = StaticTextCurrentPathSymbols->isVisible() &&
                     StaticTextCurrentPathSymbols->fontMetrics().horizontalAdvance(Text) > Room;
    StaticTextCurrentPathSymbols->setText(Cut ? Text.left(20) + QStringLiteral("...") : Text);
}

// Edits the symbol types stored in the program settings. The list dialog works with captions, so
// each type is turned into its text and found again through it; the captions therefore have to
// differ from each other.
void TTextStandardsPage::BtnEditCurrentPathSymbolsBrowseClick()
{
    TSymbolTypeSet Set = Defs()->CurrentPathSymbols();
    QStringList Values, Selected;
    for (const auto& [Text, Type] : CurrentPathChoices()) {
        // Values gets one entry for each choice in the same order, which lets the loop below use
        // one index for both lists. Hotkey marks are left out so that the texts compare equal.
        Values << GetLanguageTextNoHotkey(Text);
        if (Set.Contains(Type))
            Selected << Values.last();
    }
    TSelectListItems Dialog(FDialog);
    Dialog.setWindowTitle(LabelCurrentPathSymbols->text());
    // On cancel neither the settings nor the label are touched.
    if (!Dialog.Execute(Values, Selected))
        return;
    // Only terminals, cables and PLC symbols may change.
    for (int I = 0; I < 3; ++I) {
        // Depends on the changeable types being the first three of CurrentPathChoices. Later
        // entries keep their membership in Set whatever the user ticked, so reordering that list
        // changes what can be edited.
        const TSymbolType Type = CurrentPathChoices()[I].second;
        if (Selected.contains(Values[I]))
            Set.Include(Type);
        else
            Set.Exclude(Type);
    }
    // An unchanged set is not written back.
    if (!(Set == Defs()->CurrentPathSymbols()))
        Defs()->SetCurrentPathSymbols(Set);
    UpdateCurrentPathSymbolsText();
}

// Creates the format controls, owned through FormatPanel by AParent, and connects them. Captions
// follow in LoadResourceStrings, contents in UpdateTextFormats.
QWidget* TTextStandardsPage::CreateFormatPanel(QWidget* AParent)
{
    FormatPanel = Named<QGroupBox>(AParent, "FormatPanel");
    auto* Grid = new QGridLayout(FormatPanel);
    FormatLbl = Named<QLabel>(FormatPanel, "FormatLbl");
    NameFormatSelect = Named<QComboBox>(FormatPanel, "NameFormatSelect");
    OtherFormatSelect = Named<QComboBox>(FormatPanel, "OtherFormatSelect");
    FirstSep = CharEdit(FormatPanel, "FirstSep");
    SeparatorLabel = Named<QLabel>(FormatPanel, "SeparatorLabel");
    // The pre-character shares the separator's row.
    PreChar = CharEdit(FormatPanel, "PreChar");
    PreCharLabel = Named<QLabel>(FormatPanel, "PreCharLabel");
    SecondFormatLabel = Named<QLabel>(FormatPanel, "SecondFormatLabel");
    SecondFormat = Named<QLabel>(FormatPanel, "SecondFormat");
    SecondSep = CharEdit(FormatPanel, "SecondSep");
    SecondSeparatorLabel = Named<QLabel>(FormatPanel, "SecondSeparatorLabel");
    AutoRotNameChk = Named<QCheckBox>(FormatPanel, "AutoRotNameChk");
    XYreference = Named<QCheckBox>(FormatPanel, "XYreference");
    ReferenceGroupBox = Named<QGroupBox>(FormatPanel, "ReferenceGroupBox");
    auto* Refs = new QGridLayout(ReferenceGroupBox);
    FuncCheck = Named<QCheckBox>(ReferenceGroupBox, "FuncCheck");
    LocCheck = Named<QCheckBox>(ReferenceGroupBox, "LocCheck");
    ProdCheck = Named<QCheckBox>(ReferenceGroupBox, "ProdCheck");
    RefSep = CharEdit(ReferenceGroupBox, "RefSep");
    RefBetResult = Named<QLabel>(ReferenceGroupBox, "RefBetResult");
    Refs->addWidget(FuncCheck, 0, 0, 1, 2);
    Refs->addWidget(LocCheck, 1, 0, 1, 2);
    Refs->addWidget(ProdCheck, 2, 0, 1, 2);
    Refs->addWidget(RefSep, 3, 0);
    Refs->addWidget(RefBetResult, 3, 1);

    Grid->addWidget(FormatLbl, 0, 0, 1, 2);
    Grid->addWidget(NameFormatSelect, 1, 0, 1, 2);
    Grid->addWidget(OtherFormatSelect, 2, 0, 1, 2);
    Grid->addWidget(FirstSep, 3, 0);
    Grid->addWidget(SeparatorLabel, 3, 1);
    Grid->addWidget(PreChar, 4, 0);
    Grid->addWidget(PreCharLabel, 4, 1);
    Grid->addWidget(SecondFormatLabel, 5, 0, 1, 2);
    Grid->addWidget(SecondFormat, 6, 0, 1, 2);
    Grid->addWidget(SecondSep, 7, 0);
    Grid->addWidget(SecondSeparatorLabel, 7, 1);
    Grid->addWidget(AutoRotNameChk, 8, 0, 1, 2);
    Grid->addWidget(XYreference, 9, 0, 1, 2);
    Grid->addWidget(ReferenceGroupBox, 10, 0, 1, 2);
    Grid->setRowStretch(11, 1);

    // The signal activated comes only from a choice by the user, not from clear, addItems or
    // setCurrentIndex. UpdateTextFormats can thus refill the box without starting this handler
    // again; currentIndexChanged would loop.
    for (QComboBox* Box : {NameFormatSelect, OtherFormatSelect})
        QObject::connect(Box, qOverload<int>(&QComboBox::activated), FormatPanel, [this] {
            if (FShowingStandards)
                return;
            FDialog->Result().RefFormatChanged = true;
            UpdateSelectedFormat();
        });
    // Like activated above, textEdited is not sent for setText, so the handlers can correct the
    // edit themselves. The first separator falls back to a blank and the second to a slash, while
    // RefSep is taken as typed and may be empty.
    QObject::connect(FirstSep, &QLineEdit::textEdited, FormatPanel,
                     [this] { SeparatorEdited(FirstSep, QStringLiteral(" "), true); });
    QObject::connect(SecondSep, &QLineEdit::textEdited, FormatPanel,
                     [this] { SeparatorEdited(SecondSep, QStringLiteral("/"), true); });
    QObject::connect(RefSep, &QLineEdit::textEdited, FormatPanel,
                     [this] { SeparatorEdited(RefSep, String(), false); });
    QObject::connect(PreChar, &QLineEdit::textEdited, FormatPanel, [this] {
        // Normalising comes first because front() needs at least one character. The page's copy
        // must be updated before SeparatorEdited, since the rebuild ends in SetFormatVisibility,
        // which writes that copy back into the edit and would otherwise restore the old character.
        PreChar->setText(NormalizeSeparatorEntry(PreChar->text(), QStringLiteral(" ")));
        if (QChar* Pre = LocalPreText(GetSelectedTextType()))
            *Pre = PreChar->text().front();
        SeparatorEdited(PreChar, QStringLiteral(" "), true);
    });
    QObject::connect(XYreference, &QCheckBox::clicked, FormatPanel, [this] {
        if (FShowingStandards)
            return;
        FDialog->Result().RefFormatChanged = true;
        UpdateSelectedFormat();
    });
    for (QCheckBox* Aspect : {FuncCheck, LocCheck, ProdCheck})
        QObject::connect(Aspect, &QCheckBox::clicked, FormatPanel, [this] {
            FDialog->Result().RefFormatChanged = true;
            UpdateSelectedFormat();
        });
    // Automatic rotation is a program setting and no part of the format string, so the format is
    // not rebuilt.
    QObject::connect(AutoRotNameChk, &QCheckBox::clicked, FormatPanel,
                     [this] { StoreKeyCheck(AutoRotNameChk, kk_AutoRotateName); });
    return FormatPanel;
}

// Returns a pointer to the page's own member, so callers can read and change the character through
// it. Null means that the type has no pre-character, which callers have to check.
QChar* TTextStandardsPage::LocalPreText(TMainTextType AType)
{
    switch (AType) {
    case tt_SignalRef:
        return &LocalSignalRefPreText;
    case tt_SingleRef:
        return &LocalSymbolRefPreText;
    case tt_MultiRef:
        return &LocalCrossRefPreText;
    default:
        return nullptr;
    }
}

// Single and multiple references use the second box, other types the first. SetFormatVisibility
// shows a box by the same condition; if the two differ, the index is read from a hidden box.
QComboBox* TTextStandardsPage::ActiveFormatSelect() const
{
    const TMainTextType Type = GetSelectedTextType();
    return Type == tt_SingleRef || Type == tt_MultiRef ? OtherFormatSelect : NameFormatSelect;
}

// Common end of the separator handlers. The text is corrected before UpdateSelectedFormat reads
// it, and the selection is made last because setting the text during the rebuild removes it.
void TTextStandardsPage::SeparatorEdited(QLineEdit* AEdit, const String& AEmpty, bool ANormalize)
{
    if (ANormalize)
        AEdit->setText(NormalizeSeparatorEntry(AEdit->text(), AEmpty));
    FDialog->Result().RefFormatChanged = true;
    UpdateSelectedFormat();
    // The next key replaces the one character.
    AEdit->selectAll();
}

// Fills the format controls from a stored format string. The separators on screen are put into
// FFormat first, so they remain in force where ReadFormatChoice sets none. FFormat keeps the
// result for later calls.
void TTextStandardsPage::UpdateTextFormats(const String& ATextFormat)
{
    const TMainTextType Type = GetSelectedTextType();
    QComboBox* Box = ActiveFormatSelect();
    if (!FirstSep->text().isEmpty())
        FFormat.FirstSep = FirstSep->text().front();
    if (!SecondSep->text().isEmpty())
        FFormat.SecondSep = SecondSep->text();
    ReadFormatChoice(Type, ATextFormat, FFormat);
    XYreference->setChecked(FFormat.XYReference);
    FormatLbl->setText(GetLanguageText(Type == tt_SymbolName ? 1093 : 1094));
    FuncCheck->setChecked(FFormat.Func);
    LocCheck->setChecked(FFormat.Loc);
    ProdCheck->setChecked(FFormat.Prod);
    RefSep->setText(FFormat.RefSep);
    const bool AnyAspect = FFormat.Func || FFormat.Loc || FFormat.Prod;
    // With no aspect ticked there is no example to show, and a fixed text takes its place.
    RefBetResult->setText(AnyAspect ? AspectExample(FFormat.Func, FFormat.Loc, FFormat.Prod)
                                    : GetLanguageText(1096));
    // At index 3 the edit keeps the character it already shows.
    if (FFormat.Index != 3)
        FirstSep->setText(String(FFormat.FirstSep));
    // Types without a pre-character pass a null character on to the entry texts.
    const QChar* Pre = LocalPreText(Type);
    QStringList Entries = FormatEntryTexts(Type, FFormat, Pre ? *Pre : QChar());
    // The entry for index 0 is built separately and put in front, so that a position in the box
    // equals FFormat.Index. The lookup and setCurrentIndex below depend on this.
    Entries.prepend(
        GetFormatString(Type, FFormat.XYReference, FFormat.FirstSep, FFormat.SecondSep, true, 0));
    Box->clear();
    Box->addItems(Entries);
    if (Type == tt_SymbolName && FFormat.Index > 0) {
        SecondSep->setText(FFormat.SecondSep);
        // value() gives an empty string when the index lies past the list, where operator[] would
        // not be allowed.
        SecondFormat->setText(SecondFormatText(FFormat, Entries.value(FFormat.Index)));
    }
    Box->setCurrentIndex(FFormat.Index);
    // Comes last because it reads the aspect boxes, which have to show the new format by then.
    SetFormatVisibility(true, FFormat.Index);
}

// Writes the state of the controls into the project as a format string and shows that string
// again, so the page displays what was really stored. Nothing happens while Init is loading,
// without a project or without a selected type.
void TTextStandardsPage::UpdateSelectedFormat()
{
    TDrawing* Project = FDialog->Drawing();
    const TMainTextType Type = GetSelectedTextType();
    if (!FFormatReady || !Project || Type == tt_None)
        return;
    FFormat.Index = ActiveFormatSelect()->currentIndex();
    // An empty first separator leaves the former one in FFormat, whereas an empty second one
    // becomes "/".
    if (!FirstSep->text().isEmpty())
        FFormat.FirstSep = FirstSep->text().front();
    FFormat.SecondSep = SecondSep->text().isEmpty() ? QStringLiteral("/") : SecondSep->text();
    FFormat.XYReference = XYreference->isChecked();
    FFormat.Func = FuncCheck->isChecked();
    FFormat.Loc = LocCheck->isChecked();
    FFormat.Prod = ProdCheck->isChecked();
    FFormat.RefSep = RefSep->text();
    const String Stored = GetSelectedFormat(Type, FFormat);
    Project->TextFormats[Type] = Stored;
    UpdateTextFormats(Stored);
}

// Collects type, index, use of reference designations and ticked aspects, lets FormatVisibility
// decide, and applies its answer to the widgets. It changes no format; only the pre-character edit
// gets a new text.
void TTextStandardsPage::SetFormatVisibility(bool AVisibilityOn, int AIndex)
{
    const TMainTextType Type = GetSelectedTextType();
    TDrawing* Project = FDialog->Drawing();
    // Without a project or its reference designations they count as not in use.
    const bool InUse = Project && Project->ReferenceIDs() && Project->ReferenceIDs()->InUse();
    const bool AnyAspect =
        FuncCheck->isChecked() || LocCheck->isChecked() || ProdCheck->isChecked();
    const TFormatVisibility V = FormatVisibility(AVisibilityOn, Type, AIndex, InUse, AnyAspect);
    FormatPanel->setVisible(V.Panel);
    const bool Other = Type == tt_SingleRef || Type == tt_MultiRef;
    NameFormatSelect->setVisible(!Other);
    OtherFormatSelect->setVisible(Other);
    FirstSep->setVisible(V.FirstSep);
    SeparatorLabel->setVisible(V.FirstSep);
    for (QWidget* W : std::initializer_list<QWidget*>{SecondSep, SecondSeparatorLabel, SecondFormat,
                                                      SecondFormatLabel})
        W->setVisible(V.SecondFormat);
    AutoRotNameChk->setVisible(V.AutoRotName);
    XYreference->setVisible(V.XYReference);
    // These three widgets lie on the sheet and not in FormatPanel, so hiding the panel does not
    // hide them and they are switched separately.
    for (QWidget* W :
         std::initializer_list<QWidget*>{StaticTextCurrentPathSymbols, LabelCurrentPathSymbols,
                                         BtnEditCurrentPathSymbolsBrowse})
        W->setVisible(V.CurrentPath);
    PreChar->setVisible(V.PreChar);
    PreCharLabel->setVisible(V.PreChar);
    // For reference types the edit always follows the page's copy and is emptied when it is hidden
    // or the character is null. Other types leave its text alone.
    if (IsReferenceFormatType(Type)) {
        const QChar* Pre = LocalPreText(Type);
        PreChar->setText(V.PreChar && Pre && !Pre->isNull() ? String(*Pre) : String());
    }
    ReferenceGroupBox->setVisible(V.ReferenceGroup);
    // RefSep is a child of ReferenceGroupBox, so it can be seen only when the group is shown as
    // well.
    RefSep->setVisible(V.RefSep);
}
