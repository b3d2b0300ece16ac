/*
 * Searches a drawing for texts and page titles, and replaces them, from a tool dialog. The search
 * state is one TFindTextRec held by the document window: the controls write their options into it
 * and FindNextText passes it to the drawing's search. A hit comes back as a text object, or as
 * null with PageTitleFound filled for a page title. The replace buttons change the current hit
 * first and then search on. Changes gather in the dialog's own undo list, which enters the
 * window's history when the dialog is destroyed.
 */
#include "dialogs/FindDialog.h"

#include "designations/RefIDStrings.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "editing/MainUndoList.h"
#include "editing/PageListUndo.h"
#include "editing/UndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DataField.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Set by the constructor and cleared by the destructor, so it is null while no dialog exists.
// FindNextText uses it to show a page title that was found.
TFindDialog* GDialog = nullptr;

// Ties a caption of the text type box to the search it starts. One text type can stand in several
// rows: tt_SymbolName serves symbols, signals, test points and wire numbers, and the kinds tell
// them apart.
struct TTextTypeRow {
    Word Caption;
    TMainTextType Type;
    std::initializer_list<TObjectType> Kinds;
};

// The fixed caption list and what each entry searches.
const TTextTypeRow TextTypeRows[] = {
    {1115, tt_SymbolName, {ot_Symbol, ot_Cable}},
    {1116, tt_SymbolName, {ot_Signal, ot_MultiSignal}},
    {1117, tt_PinName, {ot_Symbol, ot_Cable}},
    {1118, tt_FreeText, {ot_Text}},
    {1119, tt_SignalRef, {ot_Signal, ot_MultiSignal}},
    {1120, tt_SymbolType, {ot_Symbol, ot_Cable}},
    {1121, tt_SymbolArticle, {ot_Symbol, ot_Cable}},
    {1122, tt_SymbolFunction, {ot_Symbol, ot_Cable}},
    {2491, tt_DataField, {ot_Symbol, ot_Cable}},
    {1123, tt_PinFunction, {ot_Symbol, ot_Cable}},
    {1124, tt_PinLabel, {ot_Symbol, ot_Cable}},
    {1125, tt_PinDescription, {ot_Symbol, ot_Cable}},
    {1126, tt_SymbolName, {ot_TestPoint}},
    {1127, tt_SymbolName, {ot_WireNumber}},
    {1395, tt_None, {ot_Symbol, ot_Signal, ot_MultiSignal, ot_WireNumber, ot_TestPoint, ot_Cable}},
    {4385, tt_None, {}},
};

// The row with this caption has no object kinds, so its mask is 0. Together with SeekPageTitles
// that marks a search of page titles alone.
constexpr Word PageTitlesCaption = 4385;

bool HasKind(const TFindTextRec& R, TObjectType AKind)
{
    return TObjectTypeSet::FromMask(std::uint64_t(R.ObjectTypeSet)).Contains(AKind);
}

// The search's end, in a message box.
void ShowEndMessage(const TFindTextRec& R, bool AReplacing)
{
    // Reads the counters, so it has to run before they are reset. Without a hit text 1134 is
    // added; when replacing, the number of replaced places is added instead.
    String Text = GetLanguageText(1133);
    if (R.FoundCount == 0)
        Text += u' ' + GetLanguageText(1134);
    else if (AReplacing)
        Text += u' ' + QString::number(R.ReplaceCount) + u' ' + GetLanguageText(1357);
    MessageDlgOk(ProgramTitle(), Text, mtInformation);
}

// Zooms to a square around the middle of the text, widened where the text itself is larger, so a
// long text still fits. With a size of 50000 and scale 1, Half is 25000 and the view spans at
// least 50000 each way; at scale 2, Half is 12500.
void ZoomToFoundText(TDocWindow& W, TGdrText& T)
{
    TDrawControl* DC = W.DrawControl();
    if (!DC)
        return;
    TLongRect R{T.Position().Y, T.Position().X, T.Position().Y, T.Position().X};
    T.TextRect(DC, true, true, R);
    const Integer Size = Integer(Defs() ? Defs()->GetInt(kk_FindZoomSize) : 50000);
    const Integer Half = Integer(std::lround(Size / 2.0 / (DC->Scale() ? DC->Scale() : 1.0)));
    const Integer CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
    // Y grows upwards: the zoom's top is the higher value.
    const TLongRect Zoom{
        std::max({R.Top, R.Bottom, CY + Half}), std::min({R.Left, R.Right, CX - Half}),
        std::min({R.Top, R.Bottom, CY - Half}), std::max({R.Left, R.Right, CX + Half})};
    // The hit is shown at the size the dialog asks for, however the view stood.
    W.SetZoom(Zoom);
    W.CheckAndDoZoom();
    W.MoveCursorTo(T.Position());
}

void ShowFoundText(TDocWindow& W, int APageIndex, TGdrText& T)
{
    // Pages count from 0 in the search record but from 1 in GotoObject, hence the + 1.
    W.GotoObject(&T, APageIndex + 1, true, true, false);
    ZoomToFoundText(W, T);
}

// A new name that carries designations besides its product name.
bool HoldsRefIDs(const String& AName)
{
    // Both tests are needed: the name must unpack with the usHasRefIDs flag, and at least one
    // aspect must hold text.
    TAspectArray<String> Aspects;
    String Name;
    if (!TRefIDUtils::UnpackString(AName, false, Aspects, Name, false).Contains(usHasRefIDs))
        return false;
    for (const String& A : Aspects)
        if (!A.isEmpty())
            return true;
    return false;
}

// The combo of the search text: its list is refilled from the project each time it drops.
class TFindCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Runs before the base class opens the popup, so the list is already refilled when it appears.
    std::function<void()> OnDropDown;
    void showPopup() override
    {
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
};

} // namespace

void TakeTextTypeCaption(TFindTextRec& ARec, Word ACaption)
{
    for (const TTextTypeRow& Row : TextTypeRows)
        if (Row.Caption == ACaption) {
            // Type, kinds and the title flag are replaced together, so nothing of the previous
            // choice remains. For caption 1115 the type is tt_SymbolName and the mask holds
            // ot_Symbol and ot_Cable.
            ARec.TextType = Row.Type;
            TObjectTypeSet Kinds;
            for (const TObjectType K : Row.Kinds)
                Kinds.Include(K);
            ARec.ObjectTypeSet = Integer(Kinds.Mask());
            ARec.SeekPageTitles = ACaption == PageTitlesCaption;
            return;
        }
    // The two entries without a row search names of the kinds chosen before.
    ARec.TextType = tt_SymbolName;
    ARec.SeekPageTitles = false;
}

// Splits a search text such as "K1:A2" into FindText "K1" and FindSubText "A2". Just the first
// separator counts: "K1:A:2" gives "K1" and "A:2". The split depends on the text type and kinds in
// ARec, so TakeTextTypeCaption must have run before.
void TakeFindText(TFindTextRec& ARec, const String& AText)
{
    ARec.FindText = AText;
    // Cleared before the early returns, so that a sub text from an earlier search does not narrow
    // one that has none.
    ARec.FindSubText.clear();
    if (ARec.TextType != tt_SymbolName ||
        !(HasKind(ARec, ot_Symbol) || HasKind(ARec, ot_Cable) || HasKind(ARec, ot_WireNumber)))
        return;
    // With wire numbers among the kinds the separator is the slash, and a colon then stays part of
    // the name.
    const QChar Sep = HasKind(ARec, ot_WireNumber) ? u'/' : u':';
    const qsizetype At = AText.indexOf(Sep);
    if (At < 0)
        return;
    ARec.FindSubText = AText.mid(At + 1);
    ARec.FindText = AText.left(At);
}

// Finds the next hit and returns its text. Null has two meanings here: with R.PageTitleFound
// filled, a page title was found; with it empty, the search has ended. A caller that loops must
// test both.
TGdrText* FindNextText(TDocWindow& AWindow, bool AReplacing, bool AShow)
{
    TDrawing* D = AWindow.Drawing();
    if (!D)
        return nullptr;
    TFindTextRec& R = AWindow.FindTextRec();
    // A new search begins at the window's current page, or at page 0 when that page is not in the
    // list. While Started is true the indexes are left alone and the search goes on behind the
    // last hit.
    if (!R.Started) {
        R.PageIndex = std::max(0, D->Pages()->IndexOf(AWindow.CurPage()));
        R.SymbolIndex = 0;
        R.DataFieldsChecked = false;
        R.ConnIndex = R.TextType == tt_None ? -1 : 0;
        R.TextIndex = 0;
        R.PageTitleFound.clear();
        // False for free texts and for a search of page titles alone; every other choice looks at
        // the texts of symbols.
        R.IsSymbolTexts =
            !(R.TextType == tt_FreeText || (R.SeekPageTitles && R.ObjectTypeSet == 0));
    }
    TGdrText* Found = D->FindText(R, nullptr);
    TDocPage* Page = R.PageIndex >= 0 && R.PageIndex < D->Pages()->Count()
                         ? D->Pages()->Page(R.PageIndex)
                         : nullptr;
    if (Found || (!R.PageTitleFound.isEmpty() && Page)) {
        if (AShow && Found) {
            // A data field with a symbol as its owner is shown by going to that symbol, without
            // the zoom that other texts get.
            auto* Owner = dynamic_cast<TGdrSymbol*>(R.TextOwner);
            if (dynamic_cast<TDataField*>(Found) && Owner)
                AWindow.GotoObject(Owner, R.PageIndex + 1, true, true, false);
            else
                ShowFoundText(AWindow, R.PageIndex, *Found);
        }
        // A page title has no text object to go to, so the dialog shows it with its page number.
        // This is skipped when the open dialog belongs to another window.
        if (!Found && GDialog && GDialog->DocWindow() == &AWindow) {
            GDialog->PageTitleFound->setText(R.PageTitleFound);
            GDialog->PageTitleFoundLabel->setText(GetLanguageText(4391) + u' ' +
                                                  Page->PageNumber());
        }
        ++R.FoundCount;
        return Found;
    }
    // The end of the search. The message needs the counters, so they are cleared after it. With
    // Started false, the next call begins again at the page current by then.
    ShowEndMessage(R, AReplacing);
    R.FoundCount = 0;
    R.ReplaceCount = 0;
    R.Started = false;
    R.PageTitleFound.clear();
    return nullptr;
}

// ----------------------------------------------------------------------------------- the form

TFindDialog::TFindDialog(QWidget* AOwner, TDocWindow* AWindow, bool AReplace)
    : TMrlDialog(AOwner), FDocWindow(AWindow), FReplace(AReplace)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowFlag(Qt::Tool);
    // The form deletes itself when closed, and the destructor then hands over the undo list and
    // clears GDialog.
    setAttribute(Qt::WA_DeleteOnClose);
    GDialog = this;
    auto* Column = new QVBoxLayout(this);
    auto* Grid = new QGridLayout;
    Column->addLayout(Grid);
    FindComboBox = new TFindCombo(this);
    FindComboBox->setEditable(true);
    static_cast<TFindCombo*>(FindComboBox)->OnDropDown = [this] { FindComboBoxDropDown(); };
    ReplaceBox = new QLineEdit(this);
    ReplaceLbl = new QLabel(GetLanguageText(921), this);
    TextTypeBox = new QComboBox(this);
    SearchDirBox = new QComboBox(this);
    Grid->addWidget(new QLabel(GetLanguageText(920), this), 0, 0);
    Grid->addWidget(FindComboBox, 0, 1);
    Grid->addWidget(ReplaceLbl, 1, 0);
    Grid->addWidget(ReplaceBox, 1, 1);
    Grid->addWidget(new QLabel(GetLanguageText(1114), this), 2, 0);
    Grid->addWidget(TextTypeBox, 2, 1);
    auto* DirLbl = new QLabel(GetLanguageText(922), this);
    DirLbl->setObjectName(QStringLiteral("DirLbl"));
    Grid->addWidget(DirLbl, 3, 0);
    Grid->addWidget(SearchDirBox, 3, 1);
    CaseChk = new QCheckBox(GetLanguageText(927), this);
    WholeWordChk = new QCheckBox(GetLanguageText(928), this);
    Grid->addWidget(CaseChk, 4, 0);
    Grid->addWidget(WholeWordChk, 4, 1);
    ZoomSizeBox = new QLineEdit(this);
    ZoomSizeBox->setObjectName(QStringLiteral("ZoomSizeBox"));
    ZoomSizeBox->setMaxLength(3);
    Grid->addWidget(new QLabel(Format(GetLanguageText(1360), {QStringLiteral("mm")}), this), 5, 0);
    Grid->addWidget(ZoomSizeBox, 5, 1);
    PageTitleFoundLabel = new QLabel(this);
    PageTitleFound = new QLineEdit(this);
    PageTitleFound->setEnabled(false);
    Grid->addWidget(PageTitleFoundLabel, 6, 0);
    Grid->addWidget(PageTitleFound, 6, 1);
    auto* Buttons = new QHBoxLayout;
    FindNextBtn = new QPushButton(GetLanguageText(929), this);
    FindNextBtn->setDefault(true);
    ReplaceBtn = new QPushButton(this);
    ReplaceAllBtn = new QPushButton(GetLanguageText(931), this);
    CloseBtn = new QPushButton(GetLanguageText(75), this);
    for (QPushButton* B : {FindNextBtn, ReplaceBtn, ReplaceAllBtn, CloseBtn})
        Buttons->addWidget(B);
    Column->addLayout(Buttons);

    for (const Word T : {923, 924, 925, 926})
        SearchDirBox->addItem(GetLanguageText(T));
    // Fills FBoxCaptions as well, which the lines below index with the current entry of the box.
    FillTextTypes();

    TFindTextRec& R = Rec();
    FindComboBox->setEditText(R.FindText);
    R.IsInReplaceMode = false;
    CaseChk->setChecked(R.CaseCmp);
    WholeWordChk->setChecked(R.AllText);
    // A stored index beyond the list falls back to the first entry, here and for the text type.
    // The text type list differs between programs, so its index can be too high.
    SearchDirBox->setCurrentIndex(int(R.FindMode) < SearchDirBox->count() ? int(R.FindMode) : 0);
    TextTypeBox->setCurrentIndex(R.TextTypeIndex < TextTypeBox->count() ? R.TextTypeIndex : 0);
    PageTitleFound->clear();
    // The box's change signal is not connected yet, so the type and kinds are taken over by hand.
    TakeTextTypeCaption(R, FBoxCaptions[std::size_t(std::max(0, TextTypeBox->currentIndex()))]);
    R.Started = false;
    R.FoundCount = 0;
    SetReplaceMode(AReplace);
    ShowPageTitleRow();
    // The setting is in thousandths of the unit shown, and whole-number division drops the rest:
    // 50000 shows as 50, 2500 as 2.
    ZoomSizeBox->setText(
        QString::number((Defs() ? Defs()->GetInt(kk_FindZoomSize) : 50000) / 1000));

    // Connected after the controls are filled. Otherwise loading the values would run the change
    // handlers, which store settings and reset counters.
    connect(FindNextBtn, &QPushButton::clicked, this, &TFindDialog::FindNextBtnClick);
    connect(ReplaceBtn, &QPushButton::clicked, this, &TFindDialog::ReplaceBtnClick);
    connect(ReplaceAllBtn, &QPushButton::clicked, this, &TFindDialog::ReplaceAllBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(TextTypeBox, &QComboBox::currentIndexChanged, this, &TFindDialog::TextTypeBoxChange);
    connect(SearchDirBox, &QComboBox::currentIndexChanged, this, &TFindDialog::SearchDirBoxChange);
    connect(CaseChk, &QCheckBox::toggled, this, [this](bool AOn) { Rec().CaseCmp = AOn; });
    connect(WholeWordChk, &QCheckBox::toggled, this, [this](bool AOn) { Rec().AllText = AOn; });
    connect(FindComboBox, &QComboBox::editTextChanged, this, &TFindDialog::FindBoxChange);
    connect(ReplaceBox, &QLineEdit::textChanged, this, [this] { ReplaceState = rt_Normal; });
    // textEdited is sent for typing and not for setText, so writing the filtered text back does
    // not call this handler again.
    connect(ZoomSizeBox, &QLineEdit::textEdited, this, [this](const String& AText) {
        String Filtered = AText;
        for (QChar& C : Filtered)
            C = ZoomKey(C);
        if (Filtered != AText)
            ZoomSizeBox->setText(Filtered);
        ZoomSizeBoxChange();
    });

    static TFormPos Pos;
    RememberFormPos(this, Pos, QStringLiteral("FindDialog"));
}

TFindDialog::~TFindDialog()
{
    // Cleared first, so that nothing reaches a half-destroyed dialog through GDialog.
    if (GDialog == this)
        GDialog = nullptr;
    TDocWindow* W = FDocWindow.data();
    // All replacements of one opening are one step of the window's history.
    if (W && FUndoList && FUndoList->Count() > 0 && W->MainUndoList()) {
        W->MainUndoList()->SetNextTitle(917, 0, W->LastPointed(), String());
        // release() hands the list over to the window's history. If the window is gone or nothing
        // was recorded, the list is freed with the dialog.
        W->MainUndoList()->AddUndoItem(uf_List, nullptr, FUndoList.release(), nullptr);
    }
    // Done once at the end and not for each replaced name, so references are updated after the
    // dialog closes.
    if (W && NamesReplaced)
        UpdateReference(*W);
}

TDocWindow* TFindDialog::DocWindow() const
{
    return FDocWindow.data();
}

// The record of the window, or a shared static one when the window no longer exists. The handlers
// can therefore write their options without testing for a window.
TFindTextRec& TFindDialog::Rec() const
{
    static TFindTextRec Orphan;
    return FDocWindow ? FDocWindow->FindTextRec() : Orphan;
}

// Turns a character that does not belong in a number into a blank. "5x" becomes "5 ", which
// ZoomSizeBoxChange trims to "5".
QChar TFindDialog::ZoomKey(QChar AKey)
{
    if (AKey.isDigit() || AKey == u' ' || AKey == u',' || AKey == u'.' || AKey == u'\b')
        return AKey;
    return u' ';
}

// Entry N of the box has caption FBoxCaptions[N], so both must keep the same order. The stored
// text type is this position and not the caption: position 1 is 1118 in GdrCAD but 1116 in the
// other programs.
void TFindDialog::FillTextTypes()
{
    const bool Trade = ProgramType() == GdrCAD;
    FBoxCaptions.clear();
    FBoxCaptions.push_back(1115);
    if (!Trade)
        FBoxCaptions.insert(FBoxCaptions.end(), {1116, 1119});
    FBoxCaptions.insert(FBoxCaptions.end(), {1118, 1120, 1121, 1122, 2491});
    if (!Trade)
        FBoxCaptions.insert(FBoxCaptions.end(), {1117, 1123, 2998, 2999});
    if (ProgramType() == MrlCAD3)
        FBoxCaptions.push_back(1126);
    if (ProgramType() == MrlCAD4)
        FBoxCaptions.push_back(1127);
    FBoxCaptions.insert(FBoxCaptions.end(), {1395, PageTitlesCaption});
    for (const Word C : FBoxCaptions)
        TextTypeBox->addItem(GetLanguageText(C));
}

void TFindDialog::SetReplaceMode(bool AOn)
{
    FReplace = AOn;
    SetCaptionText(AOn ? 919 : 918);
    // The dots tell that the first click does not replace yet; it only opens the replace row, as
    // ReplaceBtnClick does.
    ReplaceBtn->setText(AOn ? GetLanguageText(930) : GetLanguageText(930) + QStringLiteral("..."));
    ReplaceLbl->setVisible(AOn);
    ReplaceBox->setVisible(AOn);
    ReplaceAllBtn->setVisible(AOn);
}

void TFindDialog::changeEvent(QEvent* AEvent)
{
    TMrlDialog::changeEvent(AEvent);
    if (AEvent->type() != QEvent::ActivationChange)
        return;
    TDefsObject* S = Defs();
    // The setting runs to 255 for opaque: 128 gives an opacity of about 0.5 while another window
    // is active.
    if (S && S->GetBool(kk_Alphablend))
        setWindowOpacity(isActiveWindow() ? 1.0 : double(S->GetInt(kk_AlphablendVal)) / 255.0);
    if (!isActiveWindow() || !FDocWindow)
        return;
    // A symbol being designed has one page: the direction does not apply.
    const bool Design = FDocWindow->InDesignSymbol();
    // The box's own visibility serves as the memory of the last state. The mode is changed and the
    // search restarted just when design mode was entered or left, not at each activation.
    const bool WasShown = SearchDirBox->isVisibleTo(this);
    SearchDirBox->setVisible(!Design);
    if (auto* L = findChild<QLabel*>(QStringLiteral("DirLbl")))
        L->setVisible(!Design);
    if (Design && WasShown) {
        Rec().FindMode = ft_Page;
        Rec().Started = false;
    } else if (!Design && !WasShown) {
        // The box kept its choice while hidden, so leaving design mode restores the direction from
        // it.
        Rec().FindMode = TFindTextMode(SearchDirBox->currentIndex());
        Rec().Started = false;
    }
}

void TFindDialog::TextTypeBoxChange()
{
    const int Index = TextTypeBox->currentIndex();
    if (Index < 0)
        return;
    TFindTextRec& R = Rec();
    R.TextTypeIndex = Index;
    if (Defs())
        Defs()->SetInt(kk_FindTextType, Index);
    TakeTextTypeCaption(R, FBoxCaptions[std::size_t(Index)]);
    PageTitleFound->clear();
    ShowPageTitleRow();
}

void TFindDialog::ShowPageTitleRow()
{
    // Only searches that include page titles show the title found.
    const bool Titles = Rec().TextType == tt_None;
    PageTitleFound->setVisible(Titles);
    PageTitleFoundLabel->setVisible(Titles);
    adjustSize();
}

void TFindDialog::SearchDirBoxChange()
{
    TFindTextRec& R = Rec();
    const auto New = TFindTextMode(SearchDirBox->currentIndex());
    // Changing to ft_All or ft_Page during a search starts it over. A change to another direction
    // keeps the position and goes on from the last hit.
    if (R.Started && (New == ft_All || New == ft_Page) && New != R.FindMode)
        R.Started = false;
    R.FindMode = New;
}

// A new search text starts the counts again and lets the question about designations come up once
// more. The text is stored whole here; the buttons split it through TakeFindText.
void TFindDialog::FindBoxChange()
{
    TFindTextRec& R = Rec();
    R.FoundCount = 0;
    R.FindText = FindComboBox->currentText();
    R.ReplaceCount = 0;
    ReplaceState = rt_Normal;
}

// Accepts comma and point alike by changing the other sign to the locale's own: where the comma is
// the decimal sign, "2.5" becomes "2,5" and is stored as 2500. Empty, unreadable, zero or negative
// input stores 50000.
void TFindDialog::ZoomSizeBoxChange()
{
    String Text = ZoomSizeBox->text().trimmed();
    const QChar Sep = QLocale().decimalPoint().front();
    const QChar Other = Sep == u'.' ? u',' : u'.';
    if (const qsizetype At = Text.indexOf(Other); At >= 0)
        Text[At] = Sep;
    bool Ok = false;
    const double Value = QLocale().toDouble(Text, &Ok);
    if (Defs())
        Defs()->SetInt(kk_FindZoomSize, !Ok || Value <= 0 ? 50000 : Int64(Value * 1000));
}

void TFindDialog::FindComboBoxDropDown()
{
    TDrawing* D = FDocWindow ? FDocWindow->Drawing() : nullptr;
    if (!D)
        return;
    const TFindTextRec& R = Rec();
    const TObjectTypeSet Kinds = TObjectTypeSet::FromMask(std::uint64_t(R.ObjectTypeSet));
    QStringList Items;
    // Copies the strings out, because the lists passed as temporaries below end with their
    // statement. A null list adds nothing.
    const auto Take = [&Items](const TStrings* AList) {
        for (int I = 0; AList && I < AList->Count(); ++I)
            Items << AList->Strings(I);
    };
    switch (R.TextType) {
    case tt_FreeText:
        Take(D->GetUsedFreeTexts().get());
        break;
    case tt_DataField: {
        TStringList Values;
        D->GetSymbolDataFieldValues(&Values);
        Values.Sort();
        Take(&Values);
        Items.removeDuplicates();
        break;
    }
    case tt_SymbolName:
        Take(D->GetUsedNames(false, false, true, false, Kinds, {}, {}, String(), String(), false)
                 .get());
        break;
    case tt_SymbolType:
    case tt_SymbolArticle: {
        std::unique_ptr<TNameStringList> Main;
        std::unique_ptr<TStringList> Sub;
        D->GetUsedTypesOrArts(R.TextType == tt_SymbolType, Kinds, String(), Main, Sub);
        Take(Main.get());
        break;
    }
    case tt_SymbolFunction:
        Take(D->GetUsedFunctions(false, false).get());
        break;
    case tt_PinName:
    case tt_PinFunction:
    case tt_PinLabel:
    case tt_PinDescription:
        Take(D->GetUsedPinText(Integer(R.TextType)).get());
        break;
    // Types without a list of their own, such as tt_SignalRef and tt_None, leave the drop-down
    // empty.
    default:
        break;
    }
    const String Current = FindComboBox->currentText();
    // Clearing the combo also clears its edit text. Without the block, FindBoxChange would reset
    // the counts and the replace state each time the list drops; the typed text is put back at the
    // end.
    const QSignalBlocker Block(FindComboBox);
    FindComboBox->clear();
    FindComboBox->addItems(Items);
    FindComboBox->setEditText(Current);
}

void TFindDialog::ShowFoundCaption()
{
    String Caption = GetLanguageText(FReplace ? 919 : 918);
    if (FoundText) {
        String Content = FoundText->TheText();
        if (auto* F = dynamic_cast<TDataField*>(FoundText))
            Content = F->GetPASDisplayText();
        String Kind;
        TextTypeCaption(FoundText->TextType(), Kind);
        // The kind is named just for the search of everything, where hits of different kinds mix.
        // Both values go into one arg call, so a "%1" inside the found text is not taken for a
        // placeholder.
        Caption = Rec().TextType != tt_None
                      ? QStringLiteral("%1 (%2)").arg(Caption, Content)
                      : QStringLiteral("%1 (%2: %3)").arg(Caption, Kind, Content);
    }
    setWindowTitle(Caption);
}

void TFindDialog::FindNextBtnClick()
{
    if (!FDocWindow)
        return;
    // Must come before the search, since typing stored the text without splitting it.
    TakeFindText(Rec(), FindComboBox->currentText());
    FoundText = FindNextText(*FDocWindow, false, true);
    ShowFoundCaption();
    activateWindow();
}

// The page of the last search position, or null without a window or drawing or when the index is
// out of range.
TDocPage* TFindDialog::RecPage() const
{
    TDrawing* D = FDocWindow ? FDocWindow->Drawing() : nullptr;
    const int I = Rec().PageIndex;
    return D && I >= 0 && I < D->Pages()->Count() ? D->Pages()->Page(I) : nullptr;
}

// Created with the first change, so a dialog that replaced nothing leaves no step in the history.
TUndoList& TFindDialog::UndoList()
{
    if (!FUndoList)
        FUndoList = std::make_unique<TUndoList>();
    return *FUndoList;
}

// Replaces in the current hit and returns true only if the text was changed. Without a hit, with
// an unchanged result, a blank name, a cancelled question or no page, it returns false and records
// no undo step.
bool TFindDialog::ReplaceFoundText(bool AShow)
{
    TGdrText* T = FoundText;
    TDocPage* P = RecPage();
    if (!T || !FDocWindow)
        return false;
    TFindTextRec& R = Rec();
    auto* Field = dynamic_cast<TDataField*>(T);
    const String Old = Field ? Field->DataStr() : T->TheText();
    const String With = ReplaceBox->text();
    String New = With;
    int Places = 0;
    // With AllText the whole text gives way to the replacement and counts as one. Otherwise each
    // occurrence is replaced: "K1" to "K2" turns "K1+K1" into "K2+K2" and adds 2 to ReplaceCount.
    if (!R.AllText) {
        const Qt::CaseSensitivity Case = R.CaseCmp ? Qt::CaseSensitive : Qt::CaseInsensitive;
        New = Old;
        Places = int(Old.count(R.FindText, Case));
        New.replace(R.FindText, With, Case);
    }
    if (New == Old)
        return false;
    if (T->TextType() == tt_SymbolName) {
        if (IsBlank(New))
            return false;
        // Asked once: after OK the state is rt_Continue and later names pass without a question,
        // until either text box is edited. Cancel sets rt_Canceled, which the callers read to
        // stop.
        if (HoldsRefIDs(New) && ReplaceState == rt_Normal) {
            if (AskOkCancel(GetLanguageText(919), Format(GetLanguageText(2282), {New}),
                            mtConfirmation) != 1) {
                ReplaceState = rt_Canceled;
                return false;
            }
            ReplaceState = rt_Continue;
        }
        NamesReplaced = true;
    }
    // A text outside the project's pages is not changed.
    if (!P)
        return false;
    // The copy holds the old text, so it has to be made before the new one is set.
    UndoList().AddUndoItem(uf_Change, P, T, T->Copy());
    P->SetPageTime(CurrentPackedTime());
    if (Field)
        Field->SetDataText(New);
    else
        T->SetTheText(New);
    if (AShow)
        FDocWindow->Redraw();
    R.ReplaceCount += Places > 0 ? Places : 1;
    FDocWindow->Drawing()->SetSaved(false);
    return true;
}

// Changes the title of the page the search stands on, provided the last hit was a title. With
// AllText the title must equal the search text; otherwise its first occurrence is replaced, so
// "Plan" to "Map" turns "Plan Plan" into "Map Plan".
void TFindDialog::ReplaceInPageTitle()
{
    TDocPage* P = RecPage();
    TFindTextRec& R = Rec();
    if (!P || R.PageTitleFound.isEmpty())
        return;
    const String Old = P->Title();
    const String With = ReplaceBox->text();
    const Qt::CaseSensitivity Case = R.CaseCmp ? Qt::CaseSensitive : Qt::CaseInsensitive;
    String New = Old;
    if (R.AllText) {
        if (Old.compare(R.FindText, Case) == 0)
            New = With;
    } else if (const qsizetype At = Old.indexOf(R.FindText, 0, Case); At >= 0) {
        New.replace(At, R.FindText.size(), With);
    }
    if (New == Old)
        return;
    // Page titles are undone with the texts of the same run.
    TDrawing& D = *FDocWindow->Drawing();
    // Taken before SetTitle, because RecordChanges works from the state held here to find what
    // changed.
    const TPageListSnapshot Before(D);
    P->SetTitle(New);
    Before.RecordChanges(D, UndoList());
    P->SetPageTime(CurrentPackedTime());
    ++R.ReplaceCount;
    D.SetSaved(false);
}

void TFindDialog::ReplaceBtnClick()
{
    if (!FDocWindow)
        return;
    if (!FReplace) {
        SetReplaceMode(true);
        ReplaceBox->setFocus();
        return;
    }
    TFindTextRec& R = Rec();
    R.IsInReplaceMode = true;
    TakeFindText(R, FindComboBox->currentText());
    // Works on the hit of the previous search. On a first click without a hit it does nothing, and
    // the click just finds the first one.
    ReplaceFoundText(true);
    if (R.SeekPageTitles || R.TextType == tt_None)
        ReplaceInPageTitle();
    // After a cancelled question the hit stays current, and the normal state lets the next click
    // ask again.
    if (ReplaceState == rt_Canceled) {
        ReplaceState = rt_Normal;
    } else {
        FoundText = FindNextText(*FDocWindow, true, true);
        ShowFoundCaption();
    }
    R.IsInReplaceMode = false;
}

// The result speaks for texts alone. A changed title is not reported, because ReplaceAllBtnClick
// uses the result to remember a text it can show.
bool TFindDialog::ReplaceAllStep()
{
    const TFindTextRec& R = Rec();
    if (R.SeekPageTitles || R.TextType == tt_None)
        ReplaceInPageTitle();
    return ReplaceFoundText(false);
}

void TFindDialog::ReplaceAllBtnClick()
{
    if (!FDocWindow)
        return;
    TDocWindow& W = *FDocWindow;
    W.ClearSelectStatus(true);
    TFindTextRec& R = Rec();
    TakeFindText(R, FindComboBox->currentText());
    // Kept apart from FoundText, which is null once the search ends, and from R.PageIndex, which
    // moves on with the search.
    TGdrText* Last = nullptr;
    int LastPage = -1;
    const auto Step = [&] {
        if (ReplaceAllStep()) {
            Last = FoundText;
            LastPage = R.PageIndex;
        }
    };
    // Treats a hit that is already showing first; the search below goes on behind it and would
    // pass it over.
    Step();
    if (ReplaceState != rt_Canceled) {
        R.IsInReplaceMode = true;
        do {
            // Searches without moving the view. The last changed text is shown once, after the
            // loop.
            FoundText = FindNextText(W, true, false);
            // Null with a title filled in is a hit in a page title, so the loop goes on; null with
            // an empty title is the end of the search.
            if (!FoundText && R.PageTitleFound.isEmpty())
                break;
            Step();
        } while (ReplaceState != rt_Canceled);
        R.IsInReplaceMode = false;
    }
    if (Last && LastPage >= 0)
        ShowFoundText(W, LastPage, *Last);
    activateWindow();
    if (ReplaceState == rt_Canceled)
        ReplaceState = rt_Normal;
}

// ------------------------------------------------------------------------------------- access

void OpenFindDialog(bool AReplace, TDocWindow& AWindow)
{
    // One dialog serves the program at a time. An open one is brought to the front and keeps its
    // window and mode; the arguments are not applied to it.
    if (GDialog) {
        GDialog->raise();
        GDialog->activateWindow();
        return;
    }
    auto* Form = new TFindDialog(MainForm(), &AWindow, AReplace);
    Form->show();
    Form->activateWindow();
    Form->FindComboBox->setFocus();
}

TFindDialog* FindDialog()
{
    return GDialog;
}
