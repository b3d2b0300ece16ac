// The text tool: the dispatch, the click (selection, placing and stamping), new texts, changes
// and counting, and the selection by click, area and stepping.

#include "handlers/TextHandler.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/TextUtils.h"
#include "handlers/AreaHandler.h"
#include "handlers/HandlerFrame.h"
#include "handlers/HandlerServices.h"
#include "handlers/MeasureHandler.h"
#include "handlers/TextRoutines.h"
#include "links/TextLink.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"
#include "selection/SelectEditHelpers.h"
#include "selection/SelectFigur.h"
#include "selection/SelectStatus.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <limits>
#include <memory>

namespace texttool {

using selection_detail::TRefHookScope;

// Made on first use and shared by the whole text tool. The entries can be empty, so callers test
// one before calling it.
TTextToolServices& Services()
{
    static TTextToolServices S;
    return S;
}

// Dereferences without a test. HandleTextCommand's condition requires a select status, and code
// calling from elsewhere has to make sure of it too.
TSelectStatus& Sel(TDocWindow& W)
{
    return *W.SelectStatus();
}

bool CtrlHeld(const TDocWindow& W)
{
    return W.LCtrlPressed() || W.RCtrlPressed();
}

double PageScale(const TDocWindow& W)
{
    // No page, or a scale of zero or below, gives 1.0, so users of the result never get zero or a
    // negative scale.
    return W.CurPage() && W.CurPage()->Scale() > 0 ? W.CurPage()->Scale() : 1.0;
}

String BoxText()
{
    // Trimmed, so a box holding just blanks counts as empty and BeginTextInput moves the focus to
    // it.
    return Services().TextBox ? Services().TextBox().trimmed() : String();
}

void SetBoxText(const String& AText, bool AUpper, TMainTextType AType)
{
    if (Services().SetTextBox)
        Services().SetTextBox(AText, AUpper, AType);
}

TMainTextType CurTextType()
{
    // tt_None acts as no filter: Stamp then declines and PlaceText accepts a text of its allowed
    // kinds.
    return Services().CurTextType ? Services().CurTextType() : tt_None;
}

// Returns a record that can be written to. Without a service it is the static default, so changes
// to it last beyond the call; TIncModeScope relies on the reference to put the mode back.
TTextCountRec& CountRec()
{
    static TTextCountRec Default{1, ns10, gs_Same};
    TTextCountRec* R = Services().CountRec ? Services().CountRec() : nullptr;
    return R ? *R : Default;
}

bool IsDataField(const TGdrText* T)
{
    // A nil text gives false, because the cast of nil is nil; callers need no test of their own.
    return dynamic_cast<const TDataField*>(T) != nullptr;
}

String Shortened(const TGdrText* T, int AMax)
{
    return T ? QuoteShortened(T->TheText(), AMax) : String();
}

bool UpperCaseOf(const TDocWindow& W, TMainTextType AType)
{
    const TDrawing* D = W.Drawing();
    // The range test protects the array: a negative type or one past the end means no upper case.
    return D && AType >= 0 && AType < MainTextTypeCount && D->UpperCaseTexts[std::size_t(AType)];
}

// Cloud lines are the arc lines; their function text is the cloud's text.
bool IsCloudText(const TSelectStatus& S)
{
    const auto* Line = dynamic_cast<const TGdrLine*>(S.RefParent);
    return Line && Line->ArcLine();
}

// True for the symbol name of a line that is a reference frame. Stamp and ChangeSelected treat
// these names apart.
bool IsRefFrameName(const TSelectStatus& S, const TGdrText* T)
{
    const auto* Line = dynamic_cast<const TGdrLine*>(S.RefParent);
    return T && T->TextType() == tt_SymbolName && Line && Line->LineObjectType() == ot_RefFrame;
}

// FindLay goes in as the search's start value and may come back changed. Without a page ARefParent
// is not written, so the caller must set it beforehand, as Stamp does.
TGdrText* FindTextAt(TDocWindow& W, const T3DLongPoint& P, TMainTextType AType, bool AWithDCt,
                     Integer& FindLay, TMainObject** ARefParent)
{
    TDocPage* Page = W.CurPage();
    if (!Page)
        return nullptr;
    TObjectList* Owner = nullptr;
    TMainObject* Ref = nullptr;
    TMainObject* Parent = nullptr;
    bool IsSymbolText = false;
    // Holding Alt or Shift turns this search option off, the same way as in SelectClick.
    const bool UseZ = !(W.LAltPressed() || W.LShiftPressed());
    TGdrText* T = Page->PosFindTextType(AWithDCt ? W.DrawControl() : nullptr, AType, {}, Owner, Ref,
                                        Parent, IsSymbolText, FindLay, W.MouseSnap(),
                                        Byte(ActiveLayer(W)), UseZ, P, W.InDesignSymbol(),
                                        W.DrawControl() && W.DrawControl()->HasRefFrames());
    if (ARefParent)
        *ARefParent = Parent;
    return T;
}

// Replaces the current preview. It is called again after each change to the text being placed,
// since the preview has to show the new state.
void StartTextRubberBand(TDocWindow& W, TGdrText& T, const T3DLongPoint& AOffset)
{
    TDefsObject* D = Defs();
    W.SetRubberBand(true);
    W.FreeRubberband();
    W.SetRubbFigur(WindowFigur(
        CreateTextRubbFigur(W.DrawControl(), T, AOffset, D && D->SnapRubberBand(), W.MouseSnap())));
    W.SetRubberBand(true);
    W.SetHint(Format(GetLanguageText(1652), {GetLanguageTextNoHotkey(152)}));
}

void CountTextOn(TDocWindow& W)
{
    const TTextCountRec& R = CountRec();
    TGdrText* T = W.CurrentText();
    // In mode gs_Same the text stays as it is and is placed again unchanged.
    if (R.TextIncMode == gs_Same || !T)
        return;
    const String Next = IncrementCounterText(T->TheText(), R.TextIncMode == gs_CountUp, R.TextNoSys,
                                             R.TextCountInc, false);
    T->SetTheText(Next);
    // The box follows the count, because Stamp takes its text from the box and not from the
    // current text.
    SetBoxText(Next, false, T->TextType());
}

// False means the user left the input window; the box and the completions are then unchanged.
// Without AAsk the box's content is returned as it is, and AUpper is not applied.
bool TextInputFromBox(TDocWindow&, bool AAsk, bool AUpper, TMainTextType AType, int ACaption,
                      int APrompt, String& AResult)
{
    AResult = BoxText();
    const bool AutoCom = Defs() && Defs()->AutoComTexts().Contains(AType);
    if (AAsk) {
        String Value = AResult;
        if (!InputText(GetLanguageTextNoHotkey(ACaption), GetLanguageTextNoHotkey(APrompt), true,
                       Value, AutoCom))
            return false;
        AResult = AUpper ? Value.toUpper() : Value;
        // Written back so that code reading the box later, such as BeginTextInput, gets the
        // entered text.
        SetBoxText(AResult, AUpper, AType);
        if (Services().UpdateCountGroup)
            Services().UpdateCountGroup();
    }
    // Only texts of the types the settings name, and none of three characters or fewer.
    if (AutoCom && !IsBlank(AResult) && AResult.trimmed().length() > 3 && Services().AddCompletion)
        Services().AddCompletion(AResult);
    return true;
}

// Data goes from the bar into the text link and from there into T. Without a bar service the
// link's present content is used.
void ReadSpeedBarInto(TDocWindow& W, TGdrText* T)
{
    TTextLink* Link = W.TextLink();
    if (!Link || !T)
        return;
    if (Services().GetSpeedBarData)
        Services().GetSpeedBarData(*Link, PageScale(W));
    Link->SetText(T, IsDataField(T));
}

// The way back: from the text or texts into the link, then to the bar. A single text takes
// precedence over a list; with neither, the link is shown as it stands.
void LoadSpeedBar(TDocWindow& W, TGdrText* AText, TTexts* ATexts)
{
    TTextLink* Link = W.TextLink();
    if (!Link)
        return;
    Link->SetCompareData(false);
    if (AText)
        Link->GetText(AText);
    else if (ATexts)
        Link->GetTexts(ATexts);
    if (Services().SetSpeedBarData)
        Services().SetSpeedBarData(*Link, false, PageScale(W));
}

// ---------------------------------------------------------------- the click

void SelectClick(THandlerCall& C)
{
    // Finds the text under the point, settles what becomes of the old selection, and stores the
    // find in the select status. Highlighting is left to SelectClickedText.
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    if (S.SelectFigur)
        W.ClearSelectStatus(true);
    const bool Ctrl = CtrlHeld(W);
    Integer FindLay = W.LAltPressed() ? -1 : -2;
    TObjectList* Owner = nullptr;
    TMainObject* Ref = nullptr;
    TMainObject* Parent = nullptr;
    bool IsSymbolText = false;
    const bool UseZ = !(W.LAltPressed() || W.LShiftPressed());
    // Called directly and not through FindTextAt, because the owner, the referred object and the
    // symbol flag are needed for the status below.
    TGdrText* Found = Page->PosFindTextType(W.DrawControl(), CurTextType(), {}, Owner, Ref, Parent,
                                            IsSymbolText, FindLay, W.MouseSnap(),
                                            Byte(ActiveLayer(W)), UseZ, C.Point, W.InDesignSymbol(),
                                            W.DrawControl() && W.DrawControl()->HasRefFrames());
    // The last argument tells whether the click hit a text that is already selected, in which case
    // it is no click away.
    DropSelectionOnClickAway(C, S.CurText,
                             Found && (Found == S.CurText || S.TextInSelection(Found)));
    // Must come before CurText is overwritten: the text selected so far becomes the first of a
    // multiple selection.
    if (Ctrl && S.CurText)
        S.FirstTextMultiSelect();
    if (Found) {
        // The call's point moves from the mouse to the text's own position, so what follows in
        // this call works from there.
        C.Point = Found->Position();
        // These fields describe one find and belong together. Delete, move and change read them
        // later, so they must not be set singly.
        S.CurText = Found;
        // Placed symbols' texts are symbol texts too (a dimension's value among them).
        S.IsSymbolText = IsSymbolText || dynamic_cast<TGdrSymbol*>(Ref);
        S.RefParent = Parent;
        S.RefObject = Ref;
        S.ObjectOwner = Owner;
        S.SelectPage = Page;
        // A cloud's text goes straight into the box without upper case; other texts are reported
        // to the service along with their type's upper case setting.
        if (IsCloudText(S))
            SetBoxText(Found->TheText(), false, Found->TextType());
        else if (const auto& Selected = TextToolServices().TextSelected)
            Selected(*Found, Found->TextType(), UpperCaseOf(W, Found->TextType()));
        UpdateTextLinkDialog(W, Found, Ref);
        return;
    }
    S.CurText = nullptr;
    // With Ctrl held the user is adding texts, so a miss does not go looking for other kinds of
    // objects.
    if (FindLay < 1 && !Ctrl)
        FindOtherKindAtClick(C, *Page, W.InDesignSymbol(), true);
    UpdateTextLinkDialog(W, nullptr, nullptr);
}

// The box's content onto the text of the filter's type under the point; false when none takes
// it.
bool Stamp(THandlerCall& C, TGdrText& APlacing)
{
    TDocWindow& W = C.Window;
    const TMainTextType Type = CurTextType();
    // Stamping needs a definite type in the filter; without one the click goes on to PlaceText.
    if (Type == tt_None)
        return false;
    Integer FindLay = -2;
    TMainObject* Parent = nullptr;
    TGdrText* Found = FindTextAt(W, C.Point, Type, false, FindLay, &Parent);
    // Data fields take no part in stamping, neither as the target nor as the text at hand.
    if (!Found || IsDataField(Found) || IsDataField(&APlacing))
        return false;
    // A reference frame's name is not stamped. PlaceText then does nothing either, since the
    // filter is tt_SymbolName and it wants a type below that.
    if (const auto* Line = dynamic_cast<const TGdrLine*>(Parent);
        Line && Line->LineObjectType() == ot_RefFrame && Found->TextType() == tt_SymbolName)
        return false;
    const String Text = BoxText();
    TitleNextStep(W, 2317, 152, QuoteShortened(Text, 15));
    // Built when contact references are on and kept until the method returns, so it covers the
    // whole text change.
    std::optional<TRefHookScope> Hook;
    if (ContactRefsOn(W.Drawing()))
        Hook.emplace(W.Drawing(), &W);
    TSelectStatus& S = Sel(W);
    const TNoSys NoSys = CountRec().TextNoSys;
    // A linked text is changed through its link number, an unlinked one by itself. Both get the
    // undo list, so either can be undone.
    if (Found->LinkID() != 0)
        S.ChangeLinkText(W.DrawControl(), Text, NoSys, Found, nullptr, false, false,
                         W.MainUndoList());
    else
        S.DoChangeText(W.DrawControl(), true, Text, NoSys, Found, nullptr, W.MainUndoList());
    // A hidden pin name that has just been given a text is made visible before it is drawn.
    if (Found->TextType() == tt_PinName && !Found->Visible())
        Found->SetVisible(true);
    Found->Draw(W.DrawControl());
    CountTextOn(W);
    W.FileHasChanged();
    ObjectListWindowNotify(W, 1, 510, nullptr);
    return true;
}

void PlaceText(THandlerCall& C, TGdrText& T)
{
    TDocWindow& W = C.Window;
    const TMainTextType Type = CurTextType();
    // The filter must lie below tt_SymbolName and be either none or the very type of the text at
    // hand.
    if (!(Type < tt_SymbolName && (Type == tt_None || Type == T.TextType())))
        return;
    TDocPage* Page = W.CurPage();
    // Without this test a text kind that belongs to symbols could land in the page's list. The
    // reason is shown as a hint and logged.
    if (T.TextType() != tt_FreeText && !IsDataField(&T)) {
        W.SetHint(QStringLiteral("A text of type %1 cannot be placed on a page: it was skipped")
                      .arg(int(T.TextType())));
        LogMessage(W.Hint());
        return;
    }
    const T3DLongPoint P = Snapped(W, C.Point);
    // The page receives a copy, while the text at hand stays with the window for the next click.
    TGdrText* Placed = T.Copy();
    Placed->Place(W.DrawControl(), P, ActiveLayer(W), true);
    // A page's first data field brings its list.
    if (Placed->TextType() == tt_DataField && !Page->DataFieldList())
        Page->SetDataFields(new TDataFields(10));
    Page->InsertText(Placed);
    TitleNextStep(W, 2317, TextTitleWord(Placed), Shortened(Placed, 15));
    // The undo item of a new text is a removal, the counterpart of uf_Place in CutOrDeleteText.
    W.MainUndoList()->AddUndoItem(uf_Remove, Page, Placed, nullptr);
    W.SetRefOrigo(Placed->Position());
    ObjectListWindowNotify(W, 2, 256, Placed);
    // T refers to the window's current text, which is replaced here, so T must not be used from
    // this line on. The new one is a copy of the placed text and carries its position and layer.
    W.SetCurrentText(std::unique_ptr<TGdrText>(Placed->Copy()));
    // Counting comes after the replacement: the placed text keeps its value and the next one gets
    // the new value.
    CountTextOn(W);
    W.FileHasChanged();
}

void PointClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrText* T = W.CurrentText();
    // Alt selects even while a text is at hand. This return comes before the snap guard, so a
    // selecting click leaves a temporary snap alone.
    if (!T || W.LAltPressed()) {
        SelectClick(C);
        return;
    }
    // A temporary snap change ends with the click, whatever happens in it (not with Shift).
    struct TSnapBack {
        TDocWindow& W;
        ~TSnapBack()
        {
            if (W.TempSnapChange() && !W.LShiftPressed())
                W.RestoreSnap();
        }
    } Back{W};
    if (C.Button == mbRight || !W.MainUndoList())
        return;
    // Stamping goes first; a new text is placed when there was nothing to stamp.
    if (!Stamp(C, *T))
        PlaceText(C, *T);
}

void Point(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    switch (W.CommandMode()) {
    // In M_Move, M_Align and M_Swop a plain point does nothing here. Their second step runs when
    // the same command comes in again.
    case M_Normal:
        PointClick(C);
        break;
    case M_Copy:
        if (W.CurrentArea())
            HandleAreaCommand(W, C.Point, cf_Point, C.Button);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- new texts

void BeginTextInput(THandlerCall& C)
{
    // Creates the text to be placed and makes it the window's current one; PlaceText puts copies
    // of it on the page. cf_AltDraw gives a data field, other functions a free text from the box.
    TDocWindow& W = C.Window;
    W.ClearSelectStatus(true);
    // Read before the bar and the dialog are used, so the data field branch can put the same
    // content back into the box.
    const String Text = BoxText();
    TTextLink* Link = W.TextLink();
    if (Link) {
        // New texts start visible, whatever the link held from the last text. The bar is set from
        // the link and then read back, so the link has the bar's values when SetText uses it.
        Link->DVisible = true;
        if (Services().SetSpeedBarData)
            Services().SetSpeedBarData(*Link, true, PageScale(W));
        if (Services().GetSpeedBarData)
            Services().GetSpeedBarData(*Link, PageScale(W));
    }
    std::unique_ptr<TGdrText> T;
    if (C.Func == cf_AltDraw) {
        const auto& Dialog = Services().DataFieldDialog;
        // Without an accepted dialog no field is made and an earlier current text stays in place.
        if (!Dialog || !W.DataFieldLink() || !Dialog(W, true))
            return;
        SetBoxText(Text, false, tt_DataField);
        auto D = std::make_unique<TDataField>(String(), 0, 100, 0, to_LB, 0, T3DLongPoint{});
        W.DataFieldLink()->SetDataField(D.get());
        if (D->DataNo() == 84)
            W.DataFieldLink()->SetEAN13Options(D.get());
        if (Link)
            Link->SetText(D.get(), true);
        if (Services().SetSpeedBarTextType)
            Services().SetSpeedBarTextType(tt_DataField);
        T = std::move(D);
    } else {
        // There is nothing to place yet: the focus goes to the box and drawing stays off until a
        // text is entered.
        if (Text.isEmpty()) {
            if (Services().FocusTextBox)
                Services().FocusTextBox();
            W.SetDrawActive(false);
            return;
        }
        T = std::make_unique<TGdrText>(Text, 0, 100, 0, to_LB, 0, T3DLongPoint{});
        T->SetTextType(tt_FreeText);
        if (Services().SetSpeedBarTextType)
            Services().SetSpeedBarTextType(tt_FreeText);
        if (Link)
            Link->SetText(T.get(), false);
    }
    W.SetDrawActive(true);
    T->SetLay(Byte(ActiveLayer(W)));
    // Taken before the move into the window, because T is empty after it.
    TGdrText* Raw = T.get();
    W.SetCurrentText(std::move(T));
    StartTextRubberBand(W, *Raw, {});
}

// ---------------------------------------------------------------- changes and counting

// The bar's count mode is the change's only while it runs, also when the change raises.
class TIncModeScope {
public:
    // Remembers the mode at construction, so it has to be created before the mode is changed. It
    // holds a reference and must not outlive the record.
    explicit TIncModeScope(TTextCountRec& ARec) : FRec(ARec), FMode(ARec.TextIncMode) {}
    ~TIncModeScope()
    {
        FRec.TextIncMode = FMode;
        if (Services().UpdateCountGroup)
            Services().UpdateCountGroup();
    }
    TIncModeScope(const TIncModeScope&) = delete;
    TIncModeScope& operator=(const TIncModeScope&) = delete;

private:
    TTextCountRec& FRec;
    TGetNameMode FMode;
};

// Changes the selected text or texts from the box or the input window. The refusals all come
// before the step is titled, so a refused change leaves no undo step.
void ChangeSelected(TDocWindow& W, bool AAsk)
{
    TSelectStatus& S = Sel(W);
    TGdrText* T = S.MultiSelect ? nullptr : S.CurText;
    // For a multiple selection the type is the one the select status reports for the set; tt_None
    // ends the change further down.
    const TMainTextType Type = T ? T->TextType() : S.SelectedTextType();
    const bool Upper = !S.IsMeasureText() && !IsCloudText(S) && UpperCaseOf(W, Type);
    String Text;
    if (!TextInputFromBox(W, AAsk, Upper, Type, 19, 18, Text))
        return;
    const bool RefFrame = T && IsRefFrameName(S, T);
    // A free text cannot be emptied, as it would stay on the page with nothing to see.
    if (Text.isEmpty() && T && Type == tt_FreeText)
        return;
    // A reference frame's name must be blank or begin with "/@". So "A1" is refused, "/@A1" is
    // taken as it stands, and "/@" alone is turned into an empty name below.
    if (RefFrame && !Text.startsWith(QStringLiteral("/@")) && !IsBlank(Text))
        return;
    // Data fields and reference texts are not changed by typing, so these types end here, as does
    // a selection without a type.
    if (Type == tt_None || Type == tt_DataField || Type == tt_SignalRef || Type == tt_SingleRef ||
        Type == tt_MultiRef)
        return;
    TitleNextStep(W, 2317, 152, QuoteShortened(Text, 15));
    std::optional<TRefHookScope> Hook;
    if (ContactRefsOn(W.Drawing()))
        Hook.emplace(W.Drawing(), &W);
    if (RefFrame && Text == QStringLiteral("/@"))
        Text.clear();
    TTextCountRec& R = CountRec();
    S.ChangeText(W.DrawControl(), Text, R.TextIncMode, R.TextNoSys, R.TextCountInc,
                 W.MainUndoList());
    // A new symbol name concerns more than the text: for symbols and cables the list windows are
    // reloaded and the rename is passed on with the article.
    if (Type == tt_SymbolName)
        if (auto* Symbol = dynamic_cast<TGdrSymbol*>(S.RefObject);
            Symbol &&
            (Symbol->SymbolObjectType() == ot_Symbol || Symbol->SymbolObjectType() == ot_Cable)) {
            if (const auto& Reload = AreaToolServices().SignalLoadListWindows)
                Reload(W);
            TellAvailableSymbolRenamed(
                W, *Symbol, Symbol->SymbolTexts() ? Symbol->SymbolTexts()->Article() : String());
        }
    ObjectListWindowNotify(W, 1, 510, nullptr);
    RefreshTextLinkDialog(W);
    if (S.MultiSelect && R.TextIncMode != gs_Same)
        SetBoxText(Text, Upper, Type);
    W.FileHasChanged();
}

// Looks for its target in order: the selection, the text being placed, and failing both a new
// text.
void ChangeText(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TTextCountRec& R = CountRec();
    // Must stand before the mode is changed below; it puts the mode back on all of the returns.
    TIncModeScope Keep(R);
    TCommFunc Func = C.Func;
    if (Func == cf_CountUp || Func == cf_CountDown) {
        const TMainTextType Type = CurTextType();
        // Counting is done once, on the box's text, and the result is then applied as a plain
        // change. Setting gs_Same afterwards keeps the change from counting a second time.
        SetBoxText(
            IncrementCounterText(BoxText(), Func == cf_CountUp, R.TextNoSys, R.TextCountInc, false),
            false, Type == tt_None ? tt_FreeText : Type);
        R.TextIncMode = gs_Same;
        Func = cf_Change;
    }
    if (S.TextHighLighted() || S.MultiSelect) {
        ChangeSelected(W, Func == cf_KeyBoard);
        return;
    }
    if (TGdrText* T = W.CurrentText()) {
        String Text;
        if (!TextInputFromBox(W, Func == cf_KeyBoard, UpperCaseOf(W, T->TextType()), T->TextType(),
                              19, 2616, Text))
            return;
        // The bar's data goes in first and the entered text after it, so the entered text has the
        // last word. An empty input leaves the text as it was.
        ReadSpeedBarInto(W, T);
        if (!Text.isEmpty() && !IsDataField(T))
            T->SetTheText(Text);
        StartTextRubberBand(W, *T, {});
        return;
    }
    String Text;
    if (!TextInputFromBox(W, Func == cf_KeyBoard, UpperCaseOf(W, tt_FreeText), tt_FreeText, 17,
                          2616, Text))
        return;
    W.SetDrawActive(true);
    // The entered text has reached the box by now, and BeginTextInput reads it from there. The
    // changed function makes it create a free text.
    C.Func = cf_Draw;
    BeginTextInput(C);
}

// ---------------------------------------------------------------- selection

void SelectClickedText(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrText* T = S.CurText;
    if (!T)
        return;
    // Shift additionally takes the clicked text's data over into the bar.
    if (W.LShiftPressed())
        LoadSpeedBar(W, T, nullptr);
    // The two values differ in 0x20000 for a visible and 0x10000 for an invisible text. In a
    // multiple selection the bits already in the menu are kept: a visible text added to one with
    // 0x10000 gives 0x2C016 + 0x20 + 0x10000 = 0x3C036.
    Cardinal Status = T->Visible() ? 0x2C016 : 0x1C016;
    if (S.MultiSelect) {
        Status |= 0x20;
        if (W.EditMenuStatus() & 0x10000)
            Status |= 0x10000;
        if (W.EditMenuStatus() & 0x20000)
            Status |= 0x20000;
        // The highlight is taken off while the set is still the old one, and put on again for the
        // new set below.
        S.UnHighLight(W.DrawControl());
        // Ctrl with a button other than the right one passes false; a right click with Ctrl held
        // counts as one without it.
        S.InsertCurText(!(W.LCtrlPressed() && C.Button != mbRight));
        if (!S.IsSymbolText) {
            // True when the area holds data fields and no plain texts; the status then gets 0x200
            // as well, as for a single field.
            const bool OnlyFields = S.CurArea && S.CurArea->DataFields() &&
                                    S.CurArea->DataFields()->Count() > 0 &&
                                    !(S.CurArea->Texts() && S.CurArea->Texts()->Count() > 0);
            Status |= OnlyFields ? 0x201 : 0x1;
        }
    } else {
        S.SetHiLiText(true);
        // A symbol's text gets neither value, with the exception of measure texts, which are
        // treated like data fields.
        if (!S.IsSymbolText || S.IsMeasureText())
            Status |= (IsDataField(T) || S.IsMeasureText()) ? 0x201 : 0x1;
    }
    S.HighLight(W.DrawControl());
    W.SetEditMenu(Status);
    W.UpdateTextSpeedBar();
    W.EventLaunchers().FireSelectionChanged(&W);
    W.update();
}

int CountOf(const TTexts* L)
{
    return L ? L->Count() : 0;
}

void SelectTexts(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    if (!Page)
        return;
    // Read before the selection is cleared, since CurText is gone afterwards.
    const Integer Group = S.CurText ? S.CurText->ObjGrpID() : 0;
    const TMainTextType Type = CurTextType();
    const bool RefFrames = W.DrawControl() && W.DrawControl()->HasRefFrames();
    W.ClearSelectStatus(true);
    // A current text in a group makes the whole group the result, whichever selection command was
    // called.
    if (Group != 0) {
        S.FindTextsInObjGrp(Page, Group);
        S.FindDataFieldsInObjGrp(Page, Group);
    } else if (C.Func == cf_Sweep) {
        const TLongPoint Start = W.AreaBoxLL();
        S.SetCurArea({Start.X, Start.Y, 0}, Snapped(W, C.Point), ActiveLayer(W));
        S.AreaFindTextsType(Type, Page, true, RefFrames);
    } else {
        const bool InArea = C.Func == cf_AreaSelectLay || C.Func == cf_AreaSelectLays;
        S.SelectAll(Page, ActiveLayer(W), 0, InArea, SelectAllModeOf(C.Func), so_Texts, ct_Auto,
                    Type, W.InDesignSymbol(), RefFrames);
    }
    TTexts* Texts = S.CurArea ? S.CurArea->Texts() : nullptr;
    TDataFields* Fields = S.CurArea ? S.CurArea->DataFields() : nullptr;
    const int N = CountOf(Texts) + CountOf(Fields);
    // A single find is treated like a click: the status fields are filled as SelectClick does,
    // MultiSelect goes off, and SelectClickedText highlights it.
    if (N == 1) {
        const bool Field = CountOf(Fields) == 1;
        S.CurText = Field ? Fields->Items(0) : Texts->Items(0);
        S.IsSymbolText = false;
        S.ObjectOwner = Field ? static_cast<TObjectList*>(Page->DataFields()) : Page->Texts();
        S.SelectPage = Page;
        S.MultiSelect = false;
        SelectClickedText(C);
    } else if (N > 1) {
        // A sweep with a filter below tt_SymbolName that finds several texts gives 0xC034 + 0x3 =
        // 0xC037; if it finds data fields alone, 0x200 is added, giving 0xC237.
        Cardinal Status = C.Func == cf_Sweep ? 0xC034 : 0xC004;
        if (Type < tt_SymbolName)
            Status |= 0x3;
        if (CountOf(Fields) > 0 && CountOf(Texts) == 0)
            Status |= 0x200;
        bool AnyVisible = false, AnyInvisible = false;
        // Both lists are asked and their answers joined, so a visible text and an invisible field
        // report both states.
        for (TTexts* L : {Texts, static_cast<TTexts*>(Fields)})
            if (L) {
                bool V = false, I = false;
                L->VisibleStatus(V, I);
                AnyVisible = AnyVisible || V;
                AnyInvisible = AnyInvisible || I;
            }
        ShowMultiSelection(W, C.Func, Status, AnyVisible, AnyInvisible);
    }
    W.update();
}

void NextPrevText(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.CurText)
        return;
    S.NextPrevText(W.DrawControl(), C.Func == cf_Next);
    // Read again because stepping may have put another text, or none, into the status.
    TGdrText* T = S.CurText;
    if (!T)
        return;
    if (Services().SetSpeedBarTextType)
        Services().SetSpeedBarTextType(T->TextType());
    SetBoxText(T->TheText(), UpperCaseOf(W, T->TextType()), T->TextType());
    // The rectangle starts at the integer limits and is used for the zoom just when TextRect
    // returns true.
    TLongRect R{std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max(),
                std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::min()};
    if (T->TextRect(W.DrawControl(), true, true, R))
        W.AdjustZoomToRect(R);
}

void Dispatch(THandlerCall& C)
{
    switch (C.Func) {
    case cf_Point:
        Point(C);
        break;
    case cf_Draw:
    case cf_AltDraw:
        BeginTextInput(C);
        break;
    case cf_Change:
    case cf_KeyBoard:
    case cf_CountUp:
    case cf_CountDown:
        ChangeText(C);
        break;
    case cf_Cut:
    case cf_Delete:
        CutOrDeleteText(C);
        break;
    case cf_Move:
    case cf_Drag:
    case cf_Rotate:
        MoveText(C);
        break;
    case cf_Click:
        SelectClickedText(C);
        break;
    case cf_DblClk:
    case cf_Data:
        TextData(C);
        break;
    case cf_Copy:
        CopyText(C);
        break;
    // For a single text this command does nothing here; an area copies itself.
    case cf_CopyClipBrd:
        if (Sel(C.Window).MultiSelect)
            HandleAreaCommand(C.Window, C.Point, cf_CopyClipBrd, C.Button);
        break;
    case cf_Paste:
        PasteText(C);
        break;
    case cf_SetData:
        SetTextData(C);
        break;
    case cf_GetData:
        GetTextData(C);
        break;
    case cf_Sweep:
    case cf_SelectAllHeight:
    case cf_SelectAllLay:
    case cf_SelectAllPage:
    case cf_AreaSelectLay:
    case cf_AreaSelectLays:
        SelectTexts(C);
        break;
    case cf_Visible:
    case cf_Invisible:
        SetTextVisible(C);
        break;
    case cf_NegateText:
    case cf_UnderlineText:
        NegateOrUnderline(C);
        break;
    case cf_Next:
    case cf_Prev:
        NextPrevText(C);
        break;
    case cf_Align:
        AlignTexts(C);
        break;
    case cf_Space:
        SpaceTexts(C);
        break;
    case cf_Swop:
        SwapTexts(C);
        break;
    case cf_ToFront:
    case cf_StepForward:
    case cf_ToBack:
    case cf_StepBack:
        TextDrawOrder(C);
        break;
    // Functions the text tool does not know are passed over without a message.
    default:
        break;
    }
}

} // namespace texttool

void SetTextToolServices(TTextToolServices AServices)
{
    // Replaces the whole set at once. An entry left empty in the new set is off from then on, even
    // if it was set before.
    texttool::Services() = std::move(AServices);
}

const TTextToolServices& TextToolServices()
{
    return texttool::Services();
}

int TextTitleWord(const TGdrText* AText)
{
    // A nil text counts as a plain one and gives 152.
    return texttool::IsDataField(AText) ? 2323 : 152;
}

// The tool's entry. The first function passed is the condition, a select status and a current
// page, which Sel and SelectClick rely on without testing; the second does the work.
void HandleTextCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                       TCommFunc AFunc, TMouseButton AButton)
{
    RunHandlerFrame(
        AWindow, APoint, AFunc, AButton,
        [](THandlerCall& C) { return C.Window.SelectStatus() && C.Window.CurPage(); },
        [](THandlerCall& C) {
            // The cross-hair comes back also when a change raises.
            try {
                texttool::Dispatch(C);
            } catch (...) {
                C.Window.HandleCrossHair(ch_On);
                // Thrown on, so the caller still learns of the error once the cross-hair is back.
                throw;
            }
        });
}
