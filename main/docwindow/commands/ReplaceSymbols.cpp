/*
 * Exchanges symbols for those of another library file while keeping properties, place and layer.
 * The interactive commands share one path: gather targets, load the new symbol, run ReplaceOne per
 * target into one undo step, title and add that step, then refresh the references or the object
 * list. ReplaceSymbols changes a whole project directly, without the undo history. The mechanical
 * variants take the new file name from the component database through DatabaseMechanicalSymbol and
 * leave symbols without such an entry as they are. A new symbol belongs to the code here until a
 * page or undo step takes it.
 */
#include "docwindow/commands/ReplaceSymbols.h"

#include "document/DocDatabase.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/CommandSupport.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "editing/MainUndoList.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "platform/rtl/SysUtils.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using TTargets = std::vector<std::pair<TGdrSymbol*, TDocPage*>>;

String LibNameOf(const TGdrSymbol* S)
{
    return S && S->LibType() ? S->LibType()->LibName() : String();
}

// The file name without folder and extension, as undo titles show it.
String BareName(const String& AFileName)
{
    // "C:\lib\relay.v2.sym" gives "relay.v2": only the last extension goes. Without a slash the
    // index is -1 and the whole name is used, and a name that begins with its only dot is kept as
    // it is.
    const qsizetype Slash = std::max(AFileName.lastIndexOf(u'\\'), AFileName.lastIndexOf(u'/'));
    String Name = AFileName.mid(Slash + 1);
    const qsizetype Dot = Name.lastIndexOf(u'.');
    return Dot > 0 ? Name.left(Dot) : Name;
}

// S must not be null, unlike in LibNameOf. The result is null for a symbol without texts or whose
// name text is of another class, so callers test it.
TNameText* NameTextOf(const TGdrSymbol* S)
{
    return S->SymbolTexts() ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()) : nullptr;
}

// A borrowed list of the symbols of library AName on APage.
void CollectOnPage(TDocPage* APage, const String& AName, TTargets& ATargets)
{
    if (!APage || !APage->Symbols())
        return;
    TSymbols* Found = nullptr;
    // The search hands back a new list or leaves Found null. The list is freed below without its
    // symbols, which stay on the page, and each target is stored with its page because the
    // replacing needs both.
    APage->Symbols()->PASLibNameFindSymbols(AName, Found);
    for (int I = 0; Found && I < Found->Count(); ++I)
        ATargets.emplace_back(Found->Symbol(I), APage);
    if (Found)
        Found->FreeKeepObjects();
}

void CollectInProject(TDrawing& ADrawing, const String& AName, TTargets& ATargets)
{
    for (int I = 0; ADrawing.Pages() && I < ADrawing.Pages()->Count(); ++I)
        CollectOnPage(ADrawing.Pages()->Page(I), AName, ATargets);
}

void UpdateReferences(TDocWindow& AWindow, const std::vector<TGdrSymbol*>& ASymbols)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || ASymbols.empty())
        return;
    // The hook has to live until the update has returned, since the contact lists are rebuilt from
    // inside it.
    TContactRefHookScope Hook(AWindow);
    if (ASymbols.size() == 1) {
        D->UpdateReference(AWindow.DrawControl(), true, ASymbols.front(), 0, AWindow.CurPage());
        return;
    }
    // Once for all: a pass per symbol walks the project each time.
    auto* List = new TSymbols;
    for (TGdrSymbol* S : ASymbols)
        List->InsertSymbol(S);
    // The temporary list must be freed without its symbols on both ways out, as they belong to
    // their pages.
    try {
        D->UpdateReference(AWindow.DrawControl(), true, List, 0, AWindow.CurPage());
    } catch (...) {
        List->FreeKeepObjects();
        throw;
    }
    List->FreeKeepObjects();
}

// One replace step: the old symbol leaves through AStep, the new one takes its properties, its
// name text's break flags, its place and layer (no snapping).
void ReplaceOne(TDocWindow& AWindow, TUndoList& AStep, TDocPage* APage, TGdrSymbol* AOld,
                TGdrSymbol* ANew, Integer ATime, std::vector<TGdrSymbol*>& APlaced, Cardinal AFlags,
                const std::function<void(TGdrSymbol&)>& AAfterParms = {})
{
    // Everything wanted from the old symbol's name, position and layer is read before RemoveSymbol
    // takes it off the page.
    const TNameText* OldName = NameTextOf(AOld);
    const bool OwnBreak = OldName && OldName->OwnBreakRef();
    const bool BreakText = OldName && OldName->BreakRefText();
    T3DLongPoint Position = AOld->Position();
    const Byte Lay = AOld->Lay();
    const bool Current = APage == AWindow.CurPage();
    TDrawControl* DCt = AWindow.DrawControl();
    AStep.RemoveSymbol(DCt, AOld, APage->Lines(), APage, nullptr, nullptr, false, Current);
    // The order matters: the old properties are copied first, then AAfterParms may override them,
    // and the break flags come last. All this happens before placing, so the symbol reaches the
    // page complete.
    ANew->SetReplaceSymbolParms(AOld, AFlags);
    if (AAfterParms)
        AAfterParms(*ANew);
    if (TNameText* NewName = NameTextOf(ANew)) {
        NewName->SetOwnBreakRef(OwnBreak);
        NewName->SetBreakRefText(BreakText);
    }
    APage->SetPageTime(ATime);
    AStep.PlaceSymbol(DCt, Current, ANew, AWindow.Drawing(), APage, Position, Lay, TSnap{}, false,
                      nullptr, false);
    // PlaceSymbol's outcome is read from the page's list. If the symbol is not there it is deleted
    // at once, so a caller must not use ANew afterwards and should go by APlaced, which names only
    // symbols that stand on a page.
    if (APage->Symbols() && APage->Symbols()->IndexOf(ANew) >= 0)
        APlaced.push_back(ANew);
    else
        delete ANew; // not placed; the old one comes back with the step's undo
}

void ReportUnloadable(const String& AFileName)
{
    MessageDlgOk(ProgramTitle(), Format(GetLanguageText(63200), {AFileName}), mtWarning);
}

} // namespace

TGdrSymbol* LoadReplaceTemplate(TDocWindow& AWindow, const String& AFileName)
{
    TGdrLibType* Type = AWindow.LoadLibType(AFileName);
    // The caller owns the new symbol. Null means that the library file could not be loaded.
    return Type ? new TGdrSymbol(Type, true, true) : nullptr;
}

void FunctionsReplaceSymbolClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsReplaceSymbol, ASender))
        return;
    TSelectStatus* Sel = AWindow.SelectStatus();
    TDrawing* Drawing = AWindow.Drawing();
    TMainUndoList* History = AWindow.MainUndoList();
    if (!Sel || !Drawing || !History || !AWindow.CurPage())
        return;
    // A single selected symbol comes before the area. The area is used only when all its symbols
    // share one library type, and its first symbol then stands for the rest in the dialog.
    TGdrSymbol* Symbol = Sel->CurSymbol;
    int Count = 0;
    const TSymbols* AreaSymbols = Sel->CurArea ? Sel->CurArea->Symbols() : nullptr;
    if (!Symbol && AreaSymbols && AreaSymbols->Count() > 0) {
        if (!AreaSymbols->SameLibTypesSelected()) {
            MessageDlgOk(ProgramTitle(), GetLanguageText(4329), mtWarning);
            return;
        }
        Symbol = AreaSymbols->Symbol(0);
        Count = AreaSymbols->Count();
    }
    // A branch is not offered for replacing. The dialog still opens, and the old name then comes
    // from its request.
    if (Symbol && Symbol->SymbolType1() == st_Branch)
        Symbol = nullptr;
    const TSymbolDialogServices& Dialogs = SymbolDialogServices();
    if (!Dialogs.EditSymbol)
        return;
    TReplaceSymbolRequest Request;
    Request.Symbol = Symbol;
    Request.AreaCount = Count;
    Request.Flags = AWindow.ReplaceSymbolFlags();
    if (!Dialogs.EditSymbol(AWindow, Request))
        return;
    AWindow.SetReplaceSymbolFlags(Request.Flags);

    TTargets Targets;
    // More than one symbol is meant when the dialog says so or when an area was selected. The old
    // name then follows the chosen symbol, if there is one, rather than the text in the request.
    const bool Many = Request.ReplaceAll || Request.AllOnPage || Count > 0;
    String OldName = Request.OldName;
    if (Many) {
        if (Symbol)
            OldName = LibNameOf(Symbol);
        if (Request.ReplaceAll)
            CollectInProject(*Drawing, OldName, Targets);
        else if (Request.AllOnPage)
            CollectOnPage(AWindow.CurPage(), OldName, Targets);
        // A replacement in the whole project ignores the area. With "all on page" the area's
        // symbols are added to those found on the page.
        if (!Request.ReplaceAll && Count > 0)
            for (int I = 0; I < AreaSymbols->Count(); ++I) {
                TGdrSymbol* S = AreaSymbols->Symbol(I);
                // After a selection by name the symbols are taken whatever their library;
                // otherwise only those of the old library are.
                const bool Take =
                    AWindow.LastCommFunc() == cf_SelectName || LibNameOf(S) == OldName;
                // A symbol found on the page and also selected must be listed once. A second entry
                // would try to replace a symbol that has already left the page.
                const bool Listed = std::any_of(Targets.begin(), Targets.end(),
                                                [S](const auto& T) { return T.first == S; });
                if (Take && !Listed)
                    Targets.emplace_back(S, AWindow.CurPage());
            }
        if (Targets.empty())
            return;
    } else if (Symbol) {
        Targets.emplace_back(Symbol, AWindow.CurPage());
    } else {
        return;
    }
    // Nothing changes before the new symbol is in hand.
    std::unique_ptr<TGdrSymbol> Template(LoadReplaceTemplate(AWindow, Request.NewName));
    if (!Template) {
        ReportUnloadable(Request.NewName);
        return;
    }
    // The replaced symbols leave the page: a selection still naming them would act on them.
    AWindow.ClearSelectStatus(true);
    // The area belonged to the selection just cleared, so from here on the work is done from
    // Targets alone.
    AWindow.FileHasChanged();
    const Integer Time = DateTimeToFileDate(DocWindowNow());
    auto Step = std::make_unique<TUndoList>(0);
    std::vector<TGdrSymbol*> Placed;
    Placed.reserve(Targets.size());
    for (std::size_t I = 0; I < Targets.size(); ++I) {
        // The last target gets the template itself, the others get copies: three targets need two
        // copies. Releasing it hands over ownership, so the template is not freed a second time at
        // the end.
        TGdrSymbol* New = I + 1 < Targets.size() ? Template->Copy() : Template.release();
        ReplaceOne(AWindow, *Step, Targets[I].second, Targets[I].first, New, Time, Placed,
                   AWindow.ReplaceSymbolFlags());
    }
    // The title applies to the next item added, so it is set before AddUndoItem. It reads like
    // "relay > contactor", without folders and extensions.
    History->SetNextTitle(1556, 0, AWindow.LastPointed(),
                          Format(QStringLiteral("%s > %s"),
                                 {BareName(OldName.isEmpty() ? LibNameOf(Symbol) : OldName),
                                  BareName(Request.NewName)}));
    // All replacements form one undo step, which the history takes over. The references are
    // updated after that, once for all placed symbols.
    History->AddUndoItem(uf_List, AWindow.CurPage(), Step.release(), nullptr);
    UpdateReferences(AWindow, Placed);
    ObjectListWindowNotify(AWindow, 0, 254, nullptr);
}

// Works without dialog, selection or undo, and does not update references, so a caller that needs
// these has to see to them. False means that there is no drawing, no symbol of the old library or
// no loadable new file; in each of these cases the project is unchanged.
bool ReplaceSymbols(TDocWindow& AWindow, const String& AOldName, const String& ANewName,
                    Cardinal AFlags)
{
    TDrawing* Drawing = AWindow.Drawing();
    if (!Drawing)
        return false;
    TTargets Targets;
    CollectInProject(*Drawing, AOldName, Targets);
    if (Targets.empty())
        return false;
    std::unique_ptr<TGdrSymbol> Template(LoadReplaceTemplate(AWindow, ANewName));
    if (!Template) {
        ReportUnloadable(ANewName);
        return false;
    }
    TDrawControl* DCt = AWindow.DrawControl();
    for (std::size_t I = 0; I < Targets.size(); ++I) {
        auto [Old, Page] = Targets[I];
        // Gone frees the old symbol at the end of this round. Until then its properties, position,
        // orientation and layer can still be read for the new one.
        std::unique_ptr<TGdrSymbol> Gone(Old);
        // The pins leave their joins while the symbol is still on the page. Otherwise the joins
        // would keep pointing to connections that are freed with it.
        for (int C = 0; Page->Joins() && Old->Connections() && C < Old->Connections()->Count(); ++C)
            if (TConnection* Pin = Old->Connections()->GetItem(C); Pin->JointTo())
                Page->Joins()->RemoveFromJoin(Pin, true);
        Page->Symbols()->DeleteSymbol(Old);
        std::unique_ptr<TGdrSymbol> New(I + 1 < Targets.size() ? Template->Copy()
                                                               : Template.release());
        New->SetReplaceSymbolParms(Old, AFlags);
        T3DLongPoint Position = Old->Position();
        // The new symbol's pins may need joins on a page that had none so far, so a list is made
        // before XPlace is called.
        if (!Page->Joins())
            Page->SetJoins(new TJoins);
        TSymbolHitData* Hit = nullptr;
        // The page takes the symbol over only when the placing succeeds; otherwise New frees it.
        // Hit is an output of XPlace that is deleted here, and deleting it while null does no
        // harm.
        if (New->XPlace(DCt, false, Page->Symbols(), Page->Lines(), Page->Joins(), nullptr, nullptr,
                        Position, Old->Orientation(), Old->Lay(), TSnap{}, false, true, Hit, false))
            Page->InsertSymbol(New.release());
        delete Hit;
    }
    return true;
}

// Replaces the selected symbol by the given file as one undo step. Unlike the replace command it
// asks nothing and leaves the new symbol selected.
void RotateSymbolLibtype(TDocWindow& AWindow, const String& NewFileName)
{
    TSelectStatus* Sel = AWindow.SelectStatus();
    TGdrSymbol* Old = Sel ? Sel->CurSymbol : nullptr;
    TMainUndoList* History = AWindow.MainUndoList();
    TDocPage* Page = AWindow.CurPage();
    if (!Old || !History || !Page)
        return;
    const String OldName = LibNameOf(Old);
    // The rotated variant takes nearly every property of the old symbol.
    AWindow.SetReplaceSymbolFlags(220015);
    std::unique_ptr<TGdrSymbol> New(AWindow.LoadSymbol(NewFileName, false));
    if (!New) {
        ReportUnloadable(NewFileName);
        return;
    }
    AWindow.FileHasChanged();
    const Integer Time = DateTimeToFileDate(DocWindowNow());
    auto Step = std::make_unique<TUndoList>(0);
    Integer LineIndex = -1, PointIndex = -1;
    // A signal reference points to a point of a line. It is turned into indexes and given to the
    // new symbol first, because UnJoinSignal then cuts the old symbol's link and the position
    // could no longer be read from it.
    if (Old->HasJoinSignalRef() &&
        Old->JoinSignalRefToIndexes(Page->Lines(), LineIndex, PointIndex))
        New->IndexesToJoinSignalRef(Page->Lines(), LineIndex, PointIndex);
    Old->UnJoinSignal();
    std::vector<TGdrSymbol*> Placed;
    TGdrSymbol* Made = New.release();
    ReplaceOne(AWindow, *Step, Page, Old, Made, Time, Placed, AWindow.ReplaceSymbolFlags());
    History->SetNextTitle(
        1556, 0, AWindow.LastPointed(),
        Format(QStringLiteral("%s > %s"), {BareName(OldName), BareName(NewFileName)}));
    History->AddUndoItem(uf_List, Page, Step.release(), nullptr);
    UpdateReferences(AWindow, Placed);
    // The old symbol is no longer on the page, so the selection moves to its successor, or to
    // nothing when that could not be placed.
    Sel->CurSymbol = Placed.empty() ? nullptr : Placed.front();
}

// Returns the symbol file that the component database assigns to the article of S, or an empty
// name when the database is off, the article is blank or unknown, or no field is assigned. AState
// may be null; it is written only when the entry holds a section sign, so callers set it
// beforehand.
String DatabaseMechanicalSymbol(const TGdrSymbol& S, Integer* AState)
{
    const TComponentDatabaseBinding& DB = ComponentDatabaseBinding();
    String Article = S.SymbolTexts() ? S.SymbolTexts()->Article() : String();
    // The part from "/@" on names a variant, not the article.
    if (const qsizetype At = Article.indexOf(QLatin1String("/@")); At > 0)
        Article.truncate(At);
    if (!DB.IsDatabaseOn() || Article.trimmed().isEmpty() || DB.FindArticle(Article) <= 0)
        return String();
    DB.GatherValues();
    const String Column = DB.AssignedFieldName(dfMecSymbol);
    String Name = Column.isEmpty() ? String() : DB.FieldValue(Column);
    // The digits after the section sign give a state and are cut out with it. "REL§12;ALT" sets
    // the state to 12 and leaves "REL;ALT", from which the next step keeps "REL". A sign without
    // digits gives state 0.
    if (const qsizetype At = Name.indexOf(u'\u00a7'); At >= 0) {
        qsizetype End = At + 1;
        while (End < Name.size() && Name[End].isDigit())
            ++End;
        if (AState)
            *AState = Name.mid(At + 1, End - At - 1).toInt();
        Name.remove(At, End - At);
    }
    // Only the first of several names is used. The search starts at the second character, so a
    // semicolon in front does not empty the name.
    if (const qsizetype At = Name.indexOf(u';', 1); At > 0)
        Name = Name.left(At);
    return Name.trimmed();
}

namespace {

// These types are left alone by the mechanical load, even if their article has an entry in the
// database.
bool SkippedByMechanicalLoad(const TGdrSymbol& S)
{
    switch (S.SymbolType1()) {
    case st_Signal:
    case st_WireNumber:
    case st_Measure:
    case st_Branch:
    case st_BusBar:
        return true;
    default:
        return false;
    }
}

} // namespace

// Replaces every symbol of the page that has a mechanical symbol in the database, as one undo
// step. With UseBoxes a box made from the old symbol stands in, except for names that begin with
// "#X" or "#R" in either case, which are loaded directly.
void ReplaceAllMechanicalSymbols(TDocWindow& AWindow, TDocPage* AMecPage, bool UseBoxes)
{
    TDrawing* Drawing = AWindow.Drawing();
    TMainUndoList* History = AWindow.MainUndoList();
    if (!Drawing || !History || !AMecPage || !AMecPage->Symbols() ||
        AMecPage->Symbols()->Count() == 0)
        return;
    // The page's list changes while its symbols are replaced.
    std::vector<TGdrSymbol*> Listed;
    for (int I = 0; I < AMecPage->Symbols()->Count(); ++I)
        Listed.push_back(AMecPage->Symbols()->Symbol(I));
    AWindow.FileHasChanged();
    const Integer Time = DateTimeToFileDate(DocWindowNow());
    auto Step = std::make_unique<TUndoList>(0);
    std::vector<TGdrSymbol*> Placed;
    String LastOld, LastNew;
    for (TGdrSymbol* Old : Listed) {
        if (SkippedByMechanicalLoad(*Old))
            continue;
        AWindow.SetEditFromProjectSymbol(nullptr);
        String Name = DatabaseMechanicalSymbol(*Old);
        if (Name.isEmpty())
            continue;
        const String Upper = Name.toUpper();
        if (UseBoxes && !Upper.startsWith(QLatin1String("#X")) &&
            !Upper.startsWith(QLatin1String("#R")) && Old->LibType()) {
            // A name that is a figure already keeps its one "#".
            const String BoxName = Name.startsWith(u'#') ? Name : u'#' + Name;
            // The box type is looked for in three stages: the old symbol's own type if it has that
            // name already, then the drawing's types, and last a box copied from the old type. For
            // "ABC" the name is "#ABC", while "#ABC" stays as it is.
            TGdrLibType* Box = LibNameOf(Old) == BoxName
                                   ? Old->LibType()
                                   : Drawing->LibTypes()->FindType(BoxName, 0, false, false);
            if (!Box) {
                Box = Old->LibType()->CopyAsBox(Drawing->DefTexts(), Old->SymbolType1());
                if (!Box)
                    continue;
                Box->SetLibName(BoxName);
                // The type returned by InsertLibType is the one to go on with, so its name and not
                // the wanted one is loaded below.
                Box = Drawing->LibTypes()->InsertLibType(Box, false);
            }
            Name = Box->LibName();
        }
        std::unique_ptr<TGdrSymbol> New(AWindow.LoadSymbol(Name, false));
        if (!New)
            continue;
        // The new library may define another type, but a terminal has to remain a terminal with
        // its own second type.
        if (Old->SymbolType1() == st_Terminal)
            New->SetSymbolType(st_Terminal, Old->SymbolType2());
        TDocPage* Page = Drawing->SymbolFindPage(Old);
        if (!Page)
            continue;
        // The name keeps the library's place relative to the symbol, centred.
        const TNameText* LibName = NameTextOf(New.get());
        // Read before ReplaceOne, which copies the old symbol's properties over the new one. The
        // callback then puts this position back.
        const T3DLongPoint NamePos = LibName ? LibName->Position() : T3DLongPoint{};
        // One title serves the whole step, so it names the last pair that was replaced.
        LastOld = LibNameOf(Old);
        LastNew = Name;
        ReplaceOne(AWindow, *Step, Page, Old, New.release(), Time, Placed, 0x7FFFF,
                   [NamePos](TGdrSymbol& ANew) {
                       if (TNameText* Text = NameTextOf(&ANew)) {
                           Text->SetPosition(NamePos);
                           Text->SetOrigin(to_CC);
                       }
                   });
    }
    AMecPage->SetPageTime(Time);
    // Without any replacement there is nothing to undo, so no empty item gets into the history.
    if (Step->Count() == 0)
        return;
    History->SetNextTitle(
        1556, 0, AWindow.LastPointed(),
        Format(QStringLiteral("%s > %s"), {BareName(LastOld), BareName(LastNew)}));
    History->AddUndoItem(uf_List, AMecPage, Step.release(), nullptr);
    ObjectListWindowNotify(AWindow, 0, 254, nullptr);
}

// Adds its replacements to the caller's undo step and leaves title and history to the caller.
// Replaced symbols are taken out of ASymbols; those left are the ones without a loadable
// mechanical symbol or not on APage.
void ReplaceWithMechanicalSymbols(TDocWindow& AWindow, TUndoList& AStep, TDocPage* APage,
                                  std::vector<TGdrSymbol*>& ASymbols)
{
    if (!APage)
        return;
    const Integer Time = DateTimeToFileDate(DocWindowNow());
    std::vector<TGdrSymbol*> Placed;
    for (auto It = ASymbols.rbegin(); It != ASymbols.rend();) {
        TGdrSymbol* Old = *It;
        Integer State = 0;
        const String Name = DatabaseMechanicalSymbol(*Old, &State);
        std::unique_ptr<TGdrSymbol> New(Name.isEmpty() ? nullptr : AWindow.LoadSymbol(Name, false));
        if (!New || APage->Symbols()->IndexOf(Old) < 0) {
            ++It;
            continue;
        }
        // State 0 stands for an entry without a state, and the new symbol then keeps the one it
        // was loaded with.
        if (State > 0)
            New->SetState(State);
        ReplaceOne(AWindow, AStep, APage, Old, New.release(), Time, Placed, 0x15B6D);
        // A reverse iterator refers to the element before its base, so next(It).base() is the
        // symbol itself. If B goes from A, B, C, erase returns C and the iterator rebuilt from it
        // refers to A, so nothing is skipped.
        It = decltype(It)(ASymbols.erase(std::next(It).base()));
    }
}
