// The symbol tool's attaching: a new symbol from the speed bar, the attached one again, copies,
// the paste data and symbols picked by name, article or type follow the cursor.

#include "document/DocDatabase.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageDataLink.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "handlers/AreaHandler.h"
#include "handlers/HandlerServices.h"
#include "handlers/SymbolRoutines.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/LibType.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

namespace symtool {
namespace {

bool RouterOn()
{
    TDefsObject* D = Defs();
    return D && D->RouterOn();
}

// The edit-menu word of an attached symbol.
void AttachedEditStatus(TDocWindow& W, const TGdrSymbol& S, bool FromDraw)
{
    const TSymbolType T = S.SymbolType1();
    const bool Small = T == st_Insertion || T == st_Measure || T == st_Branch;
    // Two examples: a drawn st_Measure gets 0x3000, a copied st_Terminal 0x2200 and then 0x1000,
    // together 0x3200. The words for drawing hold 0x1000 already, so the exception for cables and
    // bus bars counts only when the symbol does not come from Draw.
    Cardinal Status = FromDraw ? (Small ? 0x3000 : 0x3200) : (Small ? 0x2000 : 0x2200);
    if (T != st_Cable && T != st_BusBar)
        Status |= 0x1000;
    W.SetEditMenu(Status);
}

// The window takes over the symbol, so callers fetch it again through CurrentSymbol; their own
// pointer is empty afterwards. The router goes first, as it was started for the symbol that is now
// replaced.
void Attach(TDocWindow& W, std::unique_ptr<TGdrSymbol> S)
{
    W.FreeRouter();
    W.SetCurrentSymbol(std::move(S));
}

void Draw(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    W.ClearSelectStatus(true);
    W.UpdateSymbolSpeedBar();
    TGdrLibType* Type = nullptr;
    // A symbol already attached is kept when the line command hands over with a copied signal;
    // otherwise a new one is made from the speed bar's library type.
    if (!(W.CurrentSymbol() && W.FromLineCommandWithCopiedSignal())) {
        Type = W.SymbolLink() ? W.SymbolLink()->LibType() : nullptr;
        if (Type) {
            auto S = std::make_unique<TGdrSymbol>(Type, true, true);
            S->AutoCreateReference(false);
            S->SetOrientation(W.DrawControl()->CurOrientation());
            Attach(W, std::move(S));
            TGdrSymbol* Attached = W.CurrentSymbol();
            W.CheckNamePreChar(Attached);
            W.SymbolLink()->SetSymbol(Attached);
            StartSymbolRubberBand(W, *Attached, nullptr, false, {}, nullptr);
            W.SetDrawActive(true);
            if (RouterOn())
                StartSymbolRouter(W, *Attached, {}, false, true);
        }
    }
    // Without a type there is nothing to place, so drawing is switched off. Coming from the line
    // command it stays as it was, and a symbol still attached gets its edit status.
    if (!Type && !W.FromLineCommandWithCopiedSignal()) {
        W.SetDrawActive(false);
    } else if (TGdrSymbol* Attached = W.CurrentSymbol()) {
        AttachedEditStatus(W, *Attached, true);
        W.UpdateSymbolSpeedBar();
    }
}

// Takes up the symbol that is already attached without making a new one; with none attached it
// does nothing.
void Get(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrSymbol* S = W.CurrentSymbol();
    if (!S)
        return;
    W.SetFromCompList(false);
    W.SetDragEnabled(false);
    W.CheckNamePreChar(S);
    if (W.SymbTextLink())
        W.SymbTextLink()->GetNameMode = gs_Same;
    StartSymbolRubberBand(W, *S, nullptr, false, {}, nullptr);
    W.ClearSelectStatus(true);
    W.SetDrawActive(true);
    AttachedEditStatus(W, *S, false);
    if (W.SymbolLink()) {
        W.SymbolLink()->SetCompareData(false);
        W.SymbolLink()->GetSymbol(S);
    }
    W.UpdateSymbolSpeedBar();
}

// The band is started again after the link has had the symbol, so it is built from the symbol's
// present state.
void Change(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrSymbol* S = W.CurrentSymbol();
    if (!S || !W.SymbolLink())
        return;
    W.SymbolLink()->SetSymbol(S);
    StartSymbolRubberBand(W, *S, nullptr, false, {}, nullptr);
}

void LoadSpeedBar(TDocWindow& W, TGdrSymbol* S)
{
    if (W.SymbolLink()) {
        W.SymbolLink()->SetCompareData(false);
        W.SymbolLink()->GetSymbol(S);
    }
    W.UpdateSymbolSpeedBar();
}

// Serves three commands: cf_Copy, cf_DragCopy and cf_CopyIdentical. A multiple selection is handed
// to the area tool; otherwise a highlighted symbol is needed.
void Copy(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& Sl = Sel(W);
    // Set before the branch for a multiple selection, so it holds for copies made by the area tool
    // too.
    W.SetLastCopyWasIdenticalCopy(C.Func == cf_CopyIdentical);
    if (Sl.MultiSelect) {
        HandleAreaCommand(W, C.Point, cf_Copy, C.Button);
        return;
    }
    if (!Sl.SymbolHighLighted())
        return;
    TGdrSymbol* From = Sl.CurSymbol;
    // A dragged copy keeps its anchor, the offset at which it was grabbed. For the other two the
    // anchor is zero and the cursor jumps to the symbol's position.
    if (C.Func != cf_DragCopy) {
        Sl.AnkerPoint = {};
        W.MoveCursorTo(From->Position());
    }
    W.SetLastPointed(From->Position());
    W.SetRefOrigo(From->Position());
    W.SetDragEnabled(false);
    std::unique_ptr<TGdrSymbol> Copy(From->Copy());
    // The copy must not stay a member of the source's object group.
    Copy->SetObjGrpID(0);
    if (W.Drawing()->MaxTextLinkId > 0)
        Copy->ClearTextLinks();
    if (W.Drawing()->CurrentPathNaming && Copy->CurrentPathSymbol() && Sl.SelectPage) {
        // With current path naming the copy starts from a base name found by the page. If the page
        // finds none, the name text of the library type is used.
        String Base;
        if (!Sl.SelectPage->GetBaseSymbolName(W.Drawing()->NameFormat(), NameOf(*From), Base,
                                              From->Position()) &&
            Copy->LibType() && Copy->LibType()->SymbolTexts())
            Base = Copy->LibType()->SymbolTexts()->GetSymbStringText(tt_SymbolName);
        if (Copy->SymbolTexts() && Copy->SymbolTexts()->NameText())
            Copy->SymbolTexts()->NameText()->SetTheText(Base);
    }
    // Saved now because clearing the select status further down comes before their last use.
    const T3DLongPoint Anchor = Sl.AnkerPoint;
    TDocPage* SourcePage = Sl.SelectPage;
    Attach(W, std::move(Copy));
    TGdrSymbol* Attached = W.CurrentSymbol();
    W.SetIsCopy(true);
    StartSymbolRubberBand(W, *Attached, nullptr, false, Anchor, nullptr);
    W.ClearSelectStatus(true);
    LoadSpeedBar(W, Attached);
    W.SetDrawActive(true);
    // The host is told of the attached copy as its paste object; Paste asks the same host for it.
    // The page passed is the one copied from, not the current one.
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetPasteObject(W, *Attached, ContactRefsOn(W), false, SourcePage, Byte(c_Symbol));
    AttachedEditStatus(W, *Attached, false);
    if (RouterOn())
        StartSymbolRouter(W, *Attached, Anchor, false, true);
    W.SetFromPickMenu(false);
    W.SetFromCompList(false);
    W.SetFromPlaceAccessory(false);
    // Only a terminal with a main group index other than 0 is concerned, and an identical copy is
    // left out.
    if (Attached->SymbolType1() == st_Terminal && Attached->MainGroupIndex() != 0 &&
        C.Func != cf_CopyIdentical)
        W.SetNewGroupIndex(1);
    if (Attached->SymbolType1() == st_Cable)
        W.SetKeepCableDirection(true);
}

// Attaches a copy of the host's paste object. Without a host, or when the object is not a symbol,
// nothing happens. Unlike Copy, it does not start the router.
void Paste(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    IDocWindowHost* Host = DocWindowHost();
    const TPasteView Data = Host ? Host->PasteObject() : TPasteView{};
    auto* From = dynamic_cast<const TGdrSymbol*>(Data.Object);
    if (!From)
        return;
    W.SetDragEnabled(false);
    std::unique_ptr<TGdrSymbol> Copy(From->Copy());
    W.SetIsCopy(false);
    if (W.Drawing()->MaxTextLinkId > 0)
        Copy->ClearTextLinks();
    Copy->SetObjGrpID(0);
    // Another project's designations and library type come along into this one.
    if (Data.Source != &W)
        Copy->CheckAndInsertReferenceID(W.Drawing()->ReferenceIDs());
    // Done for a paste within the same window as well. The data fields are linked afterwards, to
    // this window's page data.
    Copy->CheckAndInsertLibType(W.Drawing()->LibTypes(), W.PageDataLink());
    if (IPageDataLink* Link = W.PageDataLink(); Link && Copy->DataFields())
        Link->LinkDataFields(Copy->DataFields());
    Attach(W, std::move(Copy));
    TGdrSymbol* Attached = W.CurrentSymbol();
    StartSymbolRubberBand(W, *Attached, nullptr, false, {}, nullptr);
    LoadSpeedBar(W, Attached);
    W.SetDrawActive(true);
    AttachedEditStatus(W, *Attached, false);
}

void KeyBoard(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    String Name = W.LastKeyBordSymbol();
    if (TGdrSymbol* S = W.CurrentSymbol(); S && S->LibType()) {
        // The attached symbol's file name is proposed without folder and extension:
        // "lib/relays/K1.sym" gives "K1". A name without a slash is kept whole, since -1 + 1 is 0,
        // and a dot in first place is not taken for an extension.
        const String File = S->LibType()->LibName();
        Name = File.mid(File.lastIndexOf(u'/') + 1);
        if (const int Dot = Name.lastIndexOf(u'.'); Dot > 0)
            Name = Name.left(Dot);
    }
    if (!AskLineOfText(GetLanguageTextNoHotkey(1268), GetLanguageTextNoHotkey(1269), Name))
        return;
    // Remembered even if no such symbol is found, so the next question can propose it when no
    // symbol is attached.
    W.SetLastKeyBordSymbol(Name);
    if (W.FileNameGetSymbol(Name))
        return;
    // Reached when the name gave no symbol. Names starting with # end with an error message; for
    // others the symbol menu opens if that service is set.
    W.ClearCommandStatus(dm_Off);
    if (Name.startsWith(u'#')) {
        ErrorMessageBox(Format(GetLanguageText(1965), {Name}));
        return;
    }
    if (const auto& Open = SymbolToolServices().OpenSymbolMenu)
        Open(W, 0);
}

// Asks for an article or a type, proposing the one of the attached symbol, and looks it up in the
// component database.
void ArticleOrType(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    const bool Article = C.Func == cf_Article;
    const int Prompt = Article ? 1586 : 1595;
    String Value;
    if (TGdrSymbol* S = W.CurrentSymbol(); S && S->SymbolTexts())
        Value = S->SymbolTexts()->GetSymbStringText(Article ? tt_SymbolArticle : tt_SymbolType);
    if (!AskLineOfText(GetLanguageTextNoHotkey(1268), GetLanguageTextNoHotkey(Prompt), Value))
        return;
    const TSymbolToolServices& Db = SymbolToolServices();
    const auto& Find = Article ? Db.FindDBArticle : Db.FindDBType;
    // Both services are tested before the search, because the symbol value of the record is needed
    // after a find.
    if (!Find || !Db.RecordSymbolValue) {
        ErrorMessageBox(Format(GetLanguageText(62301), {GetLanguageTextNoHotkey(Prompt)}));
        return;
    }
    const int Result = Find(W, Value);
    // The tests differ. An article passes with any result above 0, a type with exactly 1: a result
    // of 3 goes on for an article but opens the symbol menu for a type.
    if (Article ? Result <= 0 : Result != 1) {
        if (Article && Db.SearchArticleInLookup)
            Db.SearchArticleInLookup(W, Value);
        if (Db.OpenSymbolMenu)
            Db.OpenSymbolMenu(W, 1);
        return;
    }
    W.ClearCommandStatus(dm_Off);
    // The record's values are gathered before the symbol is selected.
    ComponentDatabaseBinding().GatherValues();
    const TDocPage* Page = W.CurPage();
    // On a ground plane page in program types 2 and 3 the page's mechanical symbol is chosen.
    // Otherwise it is the record's symbol value, cut to 255 characters.
    if (Page && Page->PageType() == pt_GroundPlane && (ProgramType() == 2 || ProgramType() == 3))
        W.SelectCurSymbol(-1, 0, false, false, false, 0, nullptr, Page->GetDBMecSymbol());
    else
        W.SelectCurSymbol(-1, 0, false, false, true, 0, nullptr, Db.RecordSymbolValue(W).left(255));
}

} // namespace

// All routines hold for any command mode. Where several commands share one, it tells them apart by
// the function in the call.
void RegisterAttachRoutines()
{
    SetSymbolRoutine(cf_Draw, AnyCommandMode, &Draw);
    SetSymbolRoutine(cf_Get, AnyCommandMode, &Get);
    SetSymbolRoutine(cf_Change, AnyCommandMode, &Change);
    for (TCommFunc F : {cf_Copy, cf_DragCopy, cf_CopyIdentical})
        SetSymbolRoutine(F, AnyCommandMode, &Copy);
    SetSymbolRoutine(cf_Paste, AnyCommandMode, &Paste);
    SetSymbolRoutine(cf_KeyBoard, AnyCommandMode, &KeyBoard);
    for (TCommFunc F : {cf_Article, cf_Type})
        SetSymbolRoutine(F, AnyCommandMode, &ArticleOrType);
    // Handles a multiple selection only; with a single symbol this routine does nothing.
    SetSymbolRoutine(cf_CopyClipBrd, AnyCommandMode, [](THandlerCall& C) {
        if (Sel(C.Window).MultiSelect)
            HandleAreaCommand(C.Window, C.Point, cf_CopyClipBrd, C.Button);
    });
}

} // namespace symtool
