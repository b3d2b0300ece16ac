/*
 * Gives the project tree number handles for the objects of open drawings, and carries out the
 * tree's commands in the main window. The source stores each object's address with its owner's
 * handle, kind and automation id. Before an address is used again, Held checks that the object is
 * still in its owner's list, and the check climbs from a symbol to its page to its project. The
 * tree can therefore keep handles while drawings change or close. The host turns a project handle
 * into its document window and forwards the command there.
 */
#include "mainwindow/ProjectTree.h"

#include "cadfile/ProjectFileIo.h"
#include "cadfile/SelectAreaFiles.h"
#include "designations/ProjectCallbacks.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "dialogs/RenameSymbolsDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HandleTable.h"
#include "foundation/SharedTypes.h"
#include "handlers/AreaHandler.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/views/DrawViewWindow.h"
#include "model/ApplicationData.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/LibType.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <memory>

namespace {

// A null list gives an empty result, so callers need no test of their own.
std::vector<String> Lines(const TStrings* AList)
{
    std::vector<String> Result;
    for (int I = 0; AList && I < AList->Count(); ++I)
        Result.push_back(AList->Strings(I));
    return Result;
}

void SetLine(TStrings* AList, int AIndex, const String& AValue)
{
    if (!AList || AIndex < 0)
        return;
    while (AList->Count() <= AIndex)
        AList->Add(String());
    AList->SetStrings(AIndex, AValue);
}

} // namespace

// ---- source

TDocumentTreeSource::TDocumentTreeSource(std::function<std::vector<TDrawing*>()> AOpenProjects)
    : FOpenProjects(std::move(AOpenProjects))
{}

// Returns 0 for an object that is not a TMainObject. Held then has no id to look up and relies on
// the owner's list alone.
std::uint32_t TDocumentTreeSource::AutomationIdOf(TObject* AObject, TKind AKind)
{
    auto* Main = dynamic_cast<TMainObject*>(AObject);
    if (!Main)
        return 0;
    // The tag the automation interface gives these objects, as it may hand them out later.
    switch (AKind) {
    case k_Project:
        return Main->AutomationHandle(THandleKind::Drawing);
    case k_Page:
        return Main->AutomationHandle(THandleKind::DocPage);
    default:
        return Main->AutomationHandle(THandleKind::MainObject);
    }
}

// Returns the existing handle while object, owner, kind and id are all unchanged, so repeated
// listings give the tree the same numbers. Otherwise a new handle is issued. The method is const
// although it fills the handle tables, because the reading methods register what they find.
TTreeHandle TDocumentTreeSource::Register(TObject* AObject, TTreeHandle AOwner, TKind AKind) const
{
    const std::uint32_t Id = AutomationIdOf(AObject, AKind);
    if (const auto It = FHandles.find(AObject); It != FHandles.end()) {
        // An address met again under another owner, as another kind or as another object is
        // another object: the old handle goes.
        const TEntry& E = FEntries.at(It->second);
        if (E.Owner == AOwner && E.Kind == AKind && E.Id == Id)
            return It->second;
        Drop(It->second);
    }
    // Numbers only count up and a dropped one is not given out again, so an old handle cannot come
    // to mean a newer object. 0 stands for no object.
    const TTreeHandle H = ++FLast;
    FEntries[H] = TEntry{AObject, AOwner, AKind, Id};
    FHandles[AObject] = H;
    return H;
}

// Removes a handle and everything registered below it. With project 1, page 2 owned by 1 and
// symbol 3 owned by 2, Drop(1) removes all three. An unknown handle is ignored, so dropping twice
// does no harm.
void TDocumentTreeSource::Drop(TTreeHandle AHandle) const
{
    const auto It = FEntries.find(AHandle);
    if (It == FEntries.end())
        return;
    // The kind is copied because erasing the entry makes the iterator invalid.
    const TKind Kind = It->second.Kind;
    FHandles.erase(It->second.Object);
    FEntries.erase(It);
    // Only projects, pages and component names own other entries; for the remaining kinds the
    // search below would find nothing.
    if (Kind != k_Project && Kind != k_Page && Kind != k_Entity)
        return;
    // What it owned goes with it.
    std::vector<TTreeHandle> Owned;
    // The owned handles are collected first, as Drop erases from the map this loop walks through.
    for (const auto& [H, E] : FEntries)
        if (E.Owner == AHandle)
            Owned.push_back(H);
    for (TTreeHandle H : Owned)
        Drop(H);
}

void TDocumentTreeSource::Prune(TTreeHandle AOwner, const TTreeHandles& AKept) const
{
    std::vector<TTreeHandle> Gone;
    // The same two steps as in Drop: collect while walking the map, erase afterwards.
    for (const auto& [H, E] : FEntries)
        if (E.Owner == AOwner && std::find(AKept.begin(), AKept.end(), H) == AKept.end())
            Gone.push_back(H);
    for (TTreeHandle H : Gone)
        Drop(H);
}

TTreeHandle TDocumentTreeSource::ProjectHandle(TDrawing* AProject)
{
    // Projects are the top of the ownership chain and have owner 0.
    return AProject ? Register(AProject, 0, k_Project) : 0;
}

// The one way from a handle back to its object. AHeld receives the owner's handle and the stored
// address, and reports whether the owner still holds it. The address may belong to an object
// already freed, so AHeld may compare it but must not read through it. A handle that fails is
// dropped, and the caller gets null. A handle of another kind also gives null but stays
// registered.
template <class T, class F>
T* TDocumentTreeSource::Held(TTreeHandle AHandle, TKind AKind, F AHeld) const
{
    const auto It = FEntries.find(AHandle);
    if (It == FEntries.end() || It->second.Kind != AKind)
        return nullptr;
    // A copy, not a reference: AHeld looks up the owner, and when the owner is gone its Drop
    // erases this entry as well.
    const TEntry E = It->second;
    // The cast relies on the kind test above, since each kind is registered with one class only.
    auto* Object = static_cast<T*>(E.Object);
    // A freed object's id is gone from the automation table before its address can hold
    // another object, which the list tests below would take for it.
    if ((E.Id && !Handles().Lookup(E.Id)) || !AHeld(E.Owner, Object)) {
        Drop(AHandle);
        return nullptr;
    }
    return Object;
}

TDrawing* TDocumentTreeSource::Project(TTreeHandle AProject) const
{
    return Held<TDrawing>(AProject, k_Project, [this](TTreeHandle, TDrawing* D) {
        // The list of open projects is asked for anew at each check, so a closed project is
        // noticed at the next use of its handle.
        const std::vector<TDrawing*> Open = FOpenProjects();
        return std::find(Open.begin(), Open.end(), D) != Open.end();
    });
}

TDocPage* TDocumentTreeSource::Page(TTreeHandle APage) const
{
    return Held<TDocPage>(APage, k_Page, [this](TTreeHandle AOwner, TDocPage* P) {
        // Resolving the owner first also proves that D may be read. If the project is closed, D is
        // null and the page address is not looked at.
        const TDrawing* D = Project(AOwner);
        return D && D->Pages()->IndexOf(P) >= 0;
    });
}

TGdrSymbol* TDocumentTreeSource::Symbol(TTreeHandle ASymbol) const
{
    return Held<TGdrSymbol>(ASymbol, k_Symbol, [this](TTreeHandle AOwner, TGdrSymbol* S) {
        // Goes through Page, which in turn goes through Project, so a symbol handle is valid only
        // while the whole chain above it is.
        const TDocPage* P = Page(AOwner);
        return P && P->Symbols() && P->Symbols()->IndexOf(S) >= 0;
    });
}

TTreeHandle TDocumentTreeSource::SymbolHandle(TGdrSymbol* ASymbol)
{
    return HandleOfSymbol(ASymbol);
}

// Goes the other way, from an object to its handle. The drawing must be open, the page in the
// drawing and the symbol on the page before anything is registered; otherwise the result is 0.
TTreeHandle TDocumentTreeSource::HandleOfSymbol(TGdrSymbol* ASymbol) const
{
    if (!ASymbol)
        return 0;
    auto* P = dynamic_cast<TDocPage*>(ASymbol->Page());
    TDrawing* D = P ? P->Drawing() : nullptr;
    const std::vector<TDrawing*> Open = FOpenProjects();
    if (!D || std::find(Open.begin(), Open.end(), D) == Open.end() || D->Pages()->IndexOf(P) < 0 ||
        !P->Symbols() || P->Symbols()->IndexOf(ASymbol) < 0)
        return 0;
    // The owners are registered from the outside in, because each level needs the handle of the
    // one above it. These are the same owners that Pages and PageSymbols use, so the symbol gets
    // the same handle either way.
    return Register(ASymbol, Register(P, Register(D, 0, k_Project), k_Page), k_Symbol);
}

void TDocumentTreeSource::Forget(TDrawing* AProject)
{
    // Looks the project up by address and not through Held, so it also works once the project has
    // left the list of open ones. Its pages, symbols and other entries go with it.
    if (const auto It = FHandles.find(AProject); It != FHandles.end())
        Drop(It->second);
}

bool TDocumentTreeSource::ProjectExists(TTreeHandle AProject) const
{
    return Project(AProject) != nullptr;
}

String TDocumentTreeSource::ProjectFileName(TTreeHandle AProject) const
{
    const TDrawing* D = Project(AProject);
    return D ? D->FileName : String();
}

String TDocumentTreeSource::ProjectTitle(TTreeHandle AProject) const
{
    const TDrawing* D = Project(AProject);
    return D ? D->Title() : String();
}

std::vector<String> TDocumentTreeSource::ProjectPrompts(TTreeHandle AProject) const
{
    const TDrawing* D = Project(AProject);
    return D ? Lines(D->ProjectAskData()) : std::vector<String>();
}

std::vector<String> TDocumentTreeSource::ProjectValues(TTreeHandle AProject) const
{
    const TDrawing* D = Project(AProject);
    return D ? Lines(D->ProjectUserData()) : std::vector<String>();
}

void TDocumentTreeSource::SetProjectValue(TTreeHandle AProject, int AIndex, const String& AValue)
{
    // This method does not set the unsaved mark; MarkUnsaved is a separate call.
    if (TDrawing* D = Project(AProject))
        SetLine(D->ProjectUserData(), AIndex, AValue);
}

void TDocumentTreeSource::MarkUnsaved(TTreeHandle AProject)
{
    if (TDrawing* D = Project(AProject))
        D->SetSaved(false);
}

// The handles come in page order, and a page that is still there keeps the handle it had before.
// An unknown or closed project gives an empty list.
TTreeHandles TDocumentTreeSource::Pages(TTreeHandle AProject) const
{
    TTreeHandles Result;
    const TDrawing* D = Project(AProject);
    if (!D)
        return Result;
    const TDocPages* List = D->Pages();
    for (int I = 0; List && I < List->Count(); ++I)
        Result.push_back(Register(List->Page(I), AProject, k_Page));
    Prune(AProject, Result);
    return Result;
}

int TDocumentTreeSource::PageIndex(TTreeHandle AProject, TTreeHandle APage) const
{
    const TDrawing* D = Project(AProject);
    const TDocPage* P = Page(APage);
    // Counts from 0. The result is -1 when either handle is no longer valid, and also when the
    // page belongs to another project.
    return D && P ? D->Pages()->IndexOf(const_cast<TDocPage*>(P)) : -1;
}

TTreePageInfo TDocumentTreeSource::PageInfo(TTreeHandle APage) const
{
    // A page that is gone leaves the info at its default values; the caller gets no other sign.
    TTreePageInfo Info;
    if (TDocPage* P = Page(APage)) {
        Info.Number = P->PageNumber();
        Info.FullTitle = P->FullTitle();
        Info.IsDivider = P->PageFunction() == pf_Divider;
        const TDrawing* D = P->Drawing();
        // The page reference is written in the project's own designation syntax, or in the default
        // syntax when the project has no designations.
        Info.TotalRefName = P->GetPageRefBet(D && D->ReferenceIDs() ? D->ReferenceIDs()->Syntax()
                                                                    : DefaultRefIDSyntax());
        Info.TypeFunctionName =
            PageTypeFunctionCode(P->MasterPage(), P->PageType(), P->PageFunction());
    }
    return Info;
}

std::vector<String> TDocumentTreeSource::PagePrompts(TTreeHandle AProject) const
{
    // The prompts belong to the project and are shared by its pages, while PageValues reads the
    // values from the single page.
    const TDrawing* D = Project(AProject);
    return D ? Lines(D->LocalAskData()) : std::vector<String>();
}

std::vector<String> TDocumentTreeSource::PageValues(TTreeHandle APage) const
{
    const TDocPage* P = Page(APage);
    return P ? Lines(P->LocalUserData()) : std::vector<String>();
}

void TDocumentTreeSource::SetPageValue(TTreeHandle APage, int AIndex, const String& AValue)
{
    if (TDocPage* P = Page(APage))
        SetLine(P->LocalUserData(), AIndex, AValue);
}

TTreeHandles TDocumentTreeSource::PageSymbols(TTreeHandle APage) const
{
    TTreeHandles Result;
    const TDocPage* P = Page(APage);
    if (!P)
        return Result;
    const TSymbols* List = P->Symbols();
    for (int I = 0; List && I < List->Count(); ++I)
        Result.push_back(Register(List->Symbol(I), APage, k_Symbol));
    // Symbols deleted from the page since the last listing lose their handles here.
    Prune(APage, Result);
    return Result;
}

// Unlike PageInfo, this tells a missing symbol apart from an empty one by returning no value at
// all.
std::optional<TTreeSymbolInfo> TDocumentTreeSource::SymbolInfo(TTreeHandle ASymbol) const
{
    TGdrSymbol* S = Symbol(ASymbol);
    if (!S)
        return std::nullopt;
    TTreeSymbolInfo Info;
    Info.ObjectType = int(S->SymbolObjectType());
    // Each step of the name chain may be null; the full name then stays empty and the rest is
    // still filled in.
    if (INameTextForms* Names = S->SymbolTexts() ? S->SymbolTexts()->NameForms() : nullptr)
        Info.FullName = Names->GetStringFullName();
    Info.Type = S->SymbolType1();
    Info.SecondType = S->SymbolType2();
    Info.ConnectionNames = S->GetConnectionNames(2, false);
    if (const TGdrLibType* Lib = S->LibType())
        Info.LibraryFileName = GetFileNamePart(0, Lib->LibName());
    // Symbol has just confirmed the handle, so its entry exists and at() cannot throw. The owner
    // of a symbol entry is its page.
    Info.Page = FEntries.at(ASymbol).Owner;
    const TLongRect& B = S->SymbolBox();
    Info.Box = TLongBox{B.Left, B.Right, B.Bottom, B.Top, 0, 0};
    Info.Position = S->Position();
    return Info;
}

// ---- components and designations

namespace {

// This order is also the order in which UsedAspects reports and ListHolding searches.
constexpr TAspectKind Aspects[] = {asFunction, asLocation, asProduct};

// Returns an empty vector when the project has no components or no name list.
std::vector<TElComponentNameEntity*> EntitiesOf(const TDrawing& AProject)
{
    const TElProjectComponents* C = AProject.Components();
    return C && C->ComponentNameList() ? C->ComponentNameList()->Entities()
                                       : std::vector<TElComponentNameEntity*>();
}

TReferenceIDList* IDList(const TDrawing& AProject, TAspectKind AAspect)
{
    return AProject.ReferenceIDs() ? AProject.ReferenceIDs()->List(AAspect) : nullptr;
}

// The aspect list of the project that holds the designation; null when none does.
TReferenceIDList* ListHolding(const TDrawing& AProject, const TReferenceID* AID)
{
    // The aspect is not stored with a designation's handle, so it is found by searching the lists.
    // The const_cast only serves IndexOf's parameter type.
    for (TAspectKind A : Aspects)
        if (TReferenceIDList* L = IDList(AProject, A);
            L && L->IndexOf(const_cast<TReferenceID*>(AID)) >= 0)
            return L;
    return nullptr;
}

} // namespace

TElComponentNameEntity* TDocumentTreeSource::Entity(TTreeHandle AEntity) const
{
    return Held<TElComponentNameEntity>(
        AEntity, k_Entity, [this](TTreeHandle AOwner, TElComponentNameEntity* E) {
            const TDrawing* D = Project(AOwner);
            // The vector is kept in a variable because begin and end must come from the same
            // container, and a second EntitiesOf call could return another one.
            const std::vector<TElComponentNameEntity*> All =
                D ? EntitiesOf(*D) : std::vector<TElComponentNameEntity*>();
            return std::find(All.begin(), All.end(), E) != All.end();
        });
}

TElComponent* TDocumentTreeSource::Component(TTreeHandle AComponent) const
{
    // A component hangs below its component name, so its check climbs over Entity to the project.
    return Held<TElComponent>(AComponent, k_Component, [this](TTreeHandle AOwner, TElComponent* C) {
        const TElComponentNameEntity* E = Entity(AOwner);
        return E && E->Components() && E->Components()->IndexOf(C) >= 0;
    });
}

TReferenceID* TDocumentTreeSource::ID(TTreeHandle AID) const
{
    // Designations belong to the project directly. The handle holds as long as one of the aspect
    // lists contains the designation.
    return Held<TReferenceID>(AID, k_ID, [this](TTreeHandle AOwner, TReferenceID* I) {
        const TDrawing* D = Project(AOwner);
        return D && ListHolding(*D, I);
    });
}

// Nothing is pruned here: the designations passed in are one level or one branch, and the
// project's other designations must keep their handles.
TTreeHandles TDocumentTreeSource::IDHandles(TTreeHandle AProject,
                                            const std::vector<TReferenceID*>& AIDs) const
{
    TTreeHandles Result;
    for (TReferenceID* ID : AIDs)
        if (ID)
            Result.push_back(Register(ID, AProject, k_ID));
    return Result;
}

std::vector<TAspectKind> TDocumentTreeSource::UsedAspects(TTreeHandle AProject) const
{
    std::vector<TAspectKind> Result;
    // An aspect counts as used when its list exists and has at least one designation.
    if (const TDrawing* D = Project(AProject))
        for (TAspectKind A : Aspects)
            if (const TReferenceIDList* L = IDList(*D, A); L && L->Count() > 0)
                Result.push_back(A);
    return Result;
}

TTreeHandles TDocumentTreeSource::ChildIDs(TTreeHandle AProject, TAspectKind AAspect,
                                           TTreeHandle AID) const
{
    const TDrawing* D = Project(AProject);
    const TReferenceIDList* L = D ? IDList(*D, AAspect) : nullptr;
    const TReferenceID* Parent = AID ? ID(AID) : nullptr;
    // Handle 0 asks for the top level and is passed on as a null parent. A handle that is set but
    // no longer valid must stop here, or the tree would receive the top level as the children of a
    // vanished designation.
    if (!L || (AID && !Parent))
        return {};
    // The structure is made for this call and freed at its end; only the designations it names are
    // registered.
    const std::unique_ptr<TRefIDChildList> Structure(L->GetStructure());
    return IDHandles(AProject, Structure->GetChilds(Parent));
}

String TDocumentTreeSource::IDLeafText(TTreeHandle AID) const
{
    const TReferenceID* I = ID(AID);
    // ID has confirmed the handle, so its entry exists. The owner leads to the project whose lists
    // know the text.
    const TDrawing* D = I ? Project(FEntries.at(AID).Owner) : nullptr;
    const TReferenceIDList* L = D ? ListHolding(*D, I) : nullptr;
    return L ? L->GetStringIDLeaf(I) : String();
}

TTreeHandles TDocumentTreeSource::IDBranch(TTreeHandle AID) const
{
    TReferenceID* I = ID(AID);
    if (!I)
        return {};
    const TTreeHandle Project = FEntries.at(AID).Owner;
    // The local variable hides the method of the same name, hence the explicit this.
    const TDrawing* D = this->Project(Project);
    const TReferenceIDList* L = D ? ListHolding(*D, I) : nullptr;
    return L ? IDHandles(Project, L->GetReferenceIDBranch(I)) : TTreeHandles();
}

TTreeHandles TDocumentTreeSource::ComponentNames(TTreeHandle AProject) const
{
    TTreeHandles Result;
    const TDrawing* D = Project(AProject);
    if (!D)
        return Result;
    // Names that are gone are not pruned here; their handles are dropped when they are next used.
    for (TElComponentNameEntity* E : EntitiesOf(*D))
        Result.push_back(Register(E, AProject, k_Entity));
    return Result;
}

bool TDocumentTreeSource::HasComponentName(TTreeHandle AProject, TTreeHandle AEntity) const
{
    // Entity has to be asked first: it drops a stale handle, and at() would throw for one that has
    // no entry.
    return Entity(AEntity) && FEntries.at(AEntity).Owner == AProject;
}

String TDocumentTreeSource::ComponentName(TTreeHandle AEntity) const
{
    const TElComponentNameEntity* E = Entity(AEntity);
    return E && E->Name() ? E->Name()->GetComponentName() : String();
}

TTreeHandle TDocumentTreeSource::EntityRefID(TTreeHandle AEntity, TAspectKind AAspect) const
{
    const TElComponentNameEntity* E = Entity(AEntity);
    const TObjectRefID* Ref = E && E->Name() ? E->Name()->GetObjectRefID() : nullptr;
    TReferenceID* I = nullptr;
    // Each step may be missing: the name's designation, its aspects, the wanted aspect or the
    // value stored under it. The answer is then 0.
    if (!Ref || !Ref->Aspects() || !Ref->Aspects()->TryGetValue(AAspect, I) || !I)
        return 0;
    const TTreeHandle Project = FEntries.at(AEntity).Owner;
    const TDrawing* D = this->Project(Project);
    // Registered only when one of the project's lists holds the designation. ID makes the same
    // test, so any other handle would be dropped at its first use.
    return D && ListHolding(*D, I) ? Register(I, Project, k_ID) : 0;
}

TTreeHandles TDocumentTreeSource::Components(TTreeHandle AEntity) const
{
    TTreeHandles Result;
    const TElComponentNameEntity* E = Entity(AEntity);
    // The null tests are part of the loop condition, so a vanished name gives an empty list.
    for (int I = 0; E && E->Components() && I < E->Components()->Count(); ++I)
        Result.push_back(Register(E->Components()->Items(I), AEntity, k_Component));
    return Result;
}

TTreeComponentInfo TDocumentTreeSource::ComponentInfo(TTreeHandle AComponent) const
{
    TTreeComponentInfo Info;
    // A component that is gone or has no characteristics gives the default info.
    if (const TElComponent* C = Component(AComponent); C && C->Characteristics()) {
        Info.IsTerminal = C->Characteristics()->IsTerminal();
        Info.MainGroupIndex = int(C->Characteristics()->GetMainGroupIndex());
    }
    return Info;
}

TTreeHandles TDocumentTreeSource::ComponentSymbols(TTreeHandle AComponent) const
{
    TTreeHandles Result;
    if (const TElComponent* C = Component(AComponent))
        for (TGdrSymbol* S : C->Symbols())
            if (const TTreeHandle H = HandleOfSymbol(S))
                Result.push_back(H);
    return Result;
}

TTreeHandle TDocumentTreeSource::SymbolEntity(TTreeHandle ASymbol) const
{
    const TGdrSymbol* S = Symbol(ASymbol);
    TElComponent* C = S ? S->Component() : nullptr;
    TElComponentNameEntity* E = C ? C->NameEntity() : nullptr;
    if (!E)
        return 0;
    // Climbs from the symbol's entry to its page and from there to the project. Both entries
    // exist, because Symbol has just checked the whole chain.
    const TTreeHandle Page = FEntries.at(ASymbol).Owner;
    const TTreeHandle Project = FEntries.at(Page).Owner;
    return Register(E, Project, k_Entity);
}

TTreeHandle TDocumentTreeSource::SymbolComponent(TTreeHandle ASymbol) const
{
    const TGdrSymbol* S = Symbol(ASymbol);
    TElComponent* C = S ? S->Component() : nullptr;
    // The component is registered under its component name, as Components does. With another owner
    // Register would drop the handle the tree already has and issue a new one.
    const TTreeHandle Entity = C ? SymbolEntity(ASymbol) : 0;
    return Entity ? Register(C, Entity, k_Component) : 0;
}

namespace {

// The tree names sections without their brackets.
String SectionHead(const String& ASection)
{
    // "TagValues" becomes "[TagValues]", the form in which the application data is asked for its
    // sections.
    return u'[' + ASection + u']';
}

} // namespace

// Blank lines are left out. A missing section and one with only blank lines give the same empty
// result.
std::vector<String> TDocumentTreeSource::SectionLines(TTreeHandle APage,
                                                      const String& ASection) const
{
    const TDocPage* P = Page(APage);
    TStringList Lines;
    if (!P || !P->ApplicationData() ||
        !P->ApplicationData()->SectionLines(SectionHead(ASection), &Lines))
        return {};
    std::vector<String> Result;
    for (int I = 0; I < Lines.Count(); ++I)
        if (!Lines[I].trimmed().isEmpty())
            Result.push_back(Lines[I]);
    return Result;
}

void TDocumentTreeSource::ReplaceSection(TTreeHandle APage, const String& ASection,
                                         const std::vector<String>& ALines)
{
    TDocPage* P = Page(APage);
    if (!P || !P->ApplicationData())
        return;
    TStringList Lines;
    for (const String& Line : ALines)
        Lines.Add(Line);
    // The old section is erased before the new lines are written, so a shorter list leaves nothing
    // of the former content behind.
    P->ApplicationData()->EraseSection(SectionHead(ASection));
    P->ApplicationData()->WriteSection(SectionHead(ASection), &Lines);
}

std::optional<TSubDrawingContent> TDocumentTreeSource::ReadSubDrawing(const String& AFile)
{
    // Read as the preview reads: quietly, into a project of the settings' one page, with an
    // evaluator of its own; the reader keeps the settings' reference pre-texts.
    std::unique_ptr<TDrawing> Loaded = NewOnePageDrawing();
    // The reader is given the new drawing's first page as the current one, or null when the
    // drawing starts without pages.
    TDocPage* Current = Loaded->Pages()->Count() > 0 ? Loaded->Pages()->Page(0) : nullptr;
    // Declared after Loaded and therefore released before it. It must live through the call that
    // borrows it below.
    const TServicePtr<TObject> DataLink = CreateDataLink(nullptr);
    // A file that cannot be read, was empty or has no page yields no value, so a returned content
    // has at least one page.
    if (!LoadProjectFileQuietly(AFile, *Loaded, Current, DataLink.get()) ||
        LastLoadedFileWasEmpty() || Loaded->Pages()->Count() == 0)
        return std::nullopt;
    TSubDrawingContent Content;
    Content.PageCount = Loaded->Pages()->Count();
    // Tag values are taken only from a one-page file. With more pages the caller gets the page
    // count and an empty list. The texts are copied, as the loaded drawing is freed on return.
    if (Content.PageCount == 1)
        if (const TApplicationData* Data = Loaded->Pages()->Page(0)->ApplicationData()) {
            TStringList Lines;
            if (Data->SectionLines(QStringLiteral("[TagValues]"), &Lines))
                for (int I = 0; I < Lines.Count(); ++I)
                    if (!Lines[I].trimmed().isEmpty())
                        Content.TagValues.push_back(Lines[I]);
        }
    return Content;
}

bool TDocumentTreeSource::FileReaderBusy() const
{
    return ProjectFileBusy();
}

// ---- host

TMainTreeHost::TMainTreeHost(TMainForm& AForm, TDocumentTreeSource& ASource)
    : FForm(AForm), FSource(ASource)
{}

// Finds the window by comparing drawings. FSource.Project has checked the handle first, so a
// closed project gives null. The other methods that take a project handle start from here.
TDocWindow* TMainTreeHost::DocWindowOf(TTreeHandle AProject)
{
    const TDrawing* D = FSource.Project(AProject);
    if (!D)
        return nullptr;
    for (TDocWindow* W : FForm.AllDocWindows())
        if (W->Drawing() == D)
            return W;
    return nullptr;
}

QMainWindow* TMainTreeHost::MainWindow()
{
    return &FForm;
}

bool TMainTreeHost::HasDocumentWindow(TTreeHandle AProject)
{
    return DocWindowOf(AProject) != nullptr;
}

void TMainTreeHost::BringToFront(TTreeHandle AProject)
{
    TDocWindow* W = DocWindowOf(AProject);
    QMdiArea* Area = FForm.MdiArea();
    if (!W || !Area)
        return;
    // The MDI area lists its frames, and the document window is the widget inside one; the frame
    // is what has to be activated.
    for (QMdiSubWindow* Sub : Area->subWindowList())
        if (Sub->widget() == W) {
            // The MDI area is drawn once, after the change.
            Area->setUpdatesEnabled(false);
            Area->setActiveSubWindow(Sub);
            Area->setUpdatesEnabled(true);
            Area->update();
            return;
        }
}

int TMainTreeHost::ShownPage(TTreeHandle AProject)
{
    TDocWindow* W = DocWindowOf(AProject);
    // Pages count from 1 here: the first page gives 0 + 1 = 1. A result of 0 means no page, either
    // because there is no window or because IndexOf returned -1.
    return W && W->CurPage() ? W->Drawing()->Pages()->IndexOf(W->CurPage()) + 1 : 0;
}

void TMainTreeHost::ChangePage(TTreeHandle AProject, int APage)
{
    if (TDocWindow* W = DocWindowOf(AProject))
        W->ChangePage(APage, false, true);
}

void TMainTreeHost::ShowSymbol(TTreeHandle AProject, TTreeHandle ASymbol, const TTreeSymbolInfo&)
{
    // The window and the symbol are checked separately, as either may have gone since the tree was
    // filled. The symbol info is not needed here.
    TDocWindow* W = DocWindowOf(AProject);
    TGdrSymbol* S = FSource.Symbol(ASymbol);
    if (W && S)
        W->GotoObject(S, 0, false, true, false);
}

TTreeHandle TMainTreeHost::ActiveProject()
{
    TDocWindow* W = FForm.ActiveTDocWindow();
    // Asking for the handle also registers the project when the tree has not met it yet.
    return W ? FSource.ProjectHandle(W->Drawing()) : 0;
}

TTreeHandle TMainTreeHost::CurrentSymbol()
{
    TDocWindow* W = FForm.ActiveTDocWindow();
    // CurSymbol may be null or lie outside the open pages; SymbolHandle answers 0 in both cases.
    return W && W->SelectStatus() ? FSource.SymbolHandle(W->SelectStatus()->CurSymbol) : 0;
}

void TMainTreeHost::CloseProject(TTreeHandle AProject)
{
    TDocWindow* W = DocWindowOf(AProject);
    QMdiArea* Area = FForm.MdiArea();
    // Without an MDI area or a window the loop runs over an empty list. It ends right after the
    // close, so the remaining frames are not touched once windows may have changed.
    for (QMdiSubWindow* Sub : Area&& W ? Area->subWindowList() : QList<QMdiSubWindow*>())
        if (Sub->widget() == W) {
            Sub->close();
            return;
        }
}

void TMainTreeHost::FocusActiveDocument()
{
    if (TDocWindow* W = FForm.ActiveTDocWindow())
        W->FocusWindow();
}

bool TMainTreeHost::EditDataAvailable()
{
    return FForm.Action("ActEditData") != nullptr;
}

bool TMainTreeHost::RunAction(TTreeHandle AProject, const char* AName)
{
    // The action is given no project, so the project's window is made the active one before the
    // action is looked up and its enabled state read.
    BringToFront(AProject);
    QAction* A = FForm.Action(AName);
    // False means the action did not run. True means it was triggered, not that the data changed.
    if (!A || !A->isEnabled())
        return false;
    A->trigger();
    // The dialog does not tell what it changed: the node's texts are read again.
    return true;
}

bool TMainTreeHost::OptionsProjectData(TTreeHandle AProject)
{
    return RunAction(AProject, "ActOptionsProjectData");
}

bool TMainTreeHost::OptionsPageData(TTreeHandle AProject)
{
    return RunAction(AProject, "ActOptionsPageData");
}

void TMainTreeHost::ChangeToSymbolCommand()
{
    // The command is changed only when another one is active, so a running symbol command is not
    // started over.
    if (TDocWindow* W = FForm.ActiveTDocWindow(); W && W->CurCommand() != c_Symbol)
        W->ChangeCommand(c_Symbol, false);
}

void TMainTreeHost::EditDataClick()
{
    // The data dialog of the current symbol, as the Edit menu's Data command opens it.
    if (TDocWindow* W = FForm.ActiveTDocWindow())
        W->HandleCommand(cf_Data, mbLeft);
}

bool TMainTreeHost::CarriesSubDrawing()
{
    TDocWindow* W = FForm.ActiveTDocWindow();
    // True when the current area comes from a subdrawing file. HoldsSelectionArea is true for an
    // area without such a file name; with no area both are false.
    return W && W->CurrentArea() && !W->CurrentArea()->SubDrawing().trimmed().isEmpty();
}

bool TMainTreeHost::HoldsSelectionArea()
{
    TDocWindow* W = FForm.ActiveTDocWindow();
    return W && W->CurrentArea() && W->CurrentArea()->SubDrawing().trimmed().isEmpty();
}

void TMainTreeHost::BeginPlaceSubDrawing(const String& AFile)
{
    // A double click keeps mounting branches and hides the cross-hair while the file follows.
    if (TDocWindow* W = FForm.ActiveTDocWindow()) {
        ::BeginPlaceSubDrawing(*W, AFile, false, true);
        W->FocusWindow();
    }
}

void TMainTreeHost::DropPlace(const String& AFile, bool AIsProject)
{
    if (TDocWindow* W = FForm.ActiveTDocWindow())
        W->DropPlace(AFile, AIsProject);
}

void TMainTreeHost::OpenSubDrawing(const String& AFile)
{
    TDocWindow* W = FForm.OpenFile(AFile, ls_SubDrawing, false, true, true);
    // A file with more than one page stays open as an ordinary drawing; only a one-page file gets
    // the subdrawing settings below.
    if (!W || W->Drawing()->Pages()->Count() != 1)
        return;
    W->SetProjectType(ls_SubDrawing);
    W->SetMultiPage(false);
    W->SetPageTabsVisible();
    W->SetDividerTabsVisible();
}

void TMainTreeHost::NewSubDrawing(const String& AFolder)
{
    // The folder is only noted in the new window as its file path; this method writes no file.
    if (TDocWindow* W = FForm.GetStandardNewFile(ls_SubDrawing, false))
        W->SetFilePath(AFolder);
}

// Saves the selection when the active window holds one, otherwise its whole one-page drawing.
// Returns false when there is nothing to save, when the dialog is cancelled or when no file
// results.
bool TMainTreeHost::SaveSubDrawingAs(const String& AFolder)
{
    TDocWindow* W = FForm.ActiveTDocWindow();
    if (!W || !W->CurPage())
        return false;
    // Neither a selection nor a one-page drawing with objects: nothing to ask a name for.
    const bool Area = HoldsSelectionArea();
    if (!Area && (W->Drawing()->Pages()->Count() != 1 || W->CurPage()->Empty()))
        return false;
    const String Templates = Defs() ? Defs()->GetLibraries(lt_Templates) : String();
    // The test for an empty path is needed because every text starts with the empty one, and each
    // folder would then count as a template folder.
    const bool InTemplates =
        !Templates.isEmpty() && AFolder.startsWith(Templates, Qt::CaseInsensitive);
    // Type and folder are set before the dialog runs, so that it opens in the place chosen in the
    // tree.
    FForm.SetSaveDir(InTemplates ? ls_Template : ls_SubDrawing, AFolder, String());
    String File;
    if (!FForm.RunSaveDialog(File))
        return false;
    // A selection is written by its own function and does not go through the window's FileSaveAs.
    if (Area)
        return SaveSelectAreaAsFile(*W->CurrentArea(), *W->CurPage(), File);
    if (InTemplates)
        W->SetFilePath(GetFileNamePart(4, File));
    W->FileSaveAs(InTemplates ? ls_Template : ls_Project, File, false);
    return QFileInfo::exists(File);
}

void TMainTreeHost::ShowRenameSymbolsDialog()
{
    ShowDragRenameSetup();
}

void TMainTreeHost::ShowListWindow(const String& ATitle, const std::vector<String>& ALines)
{
    TMemoWindowRequest Request;
    Request.Caption = ATitle;
    Request.Width = 450;
    Request.Height = 200;
    Request.Lines = QStringList(ALines.begin(), ALines.end());
    // The memo window is used when a procedure for it is registered; otherwise the interface's own
    // version shows the lines.
    if (HasMemoWindowProc())
        ShowMemoWindow(Request);
    else
        IProjectTreeHost::ShowListWindow(ATitle, ALines);
}

QAction* TMainTreeHost::ButtonAction(int AButton)
{
    // The button number is the position in this table, so the order must stay as the tree counts
    // its buttons, and the limit of 4 below must follow the table's length.
    static const char* const Names[] = {"ActFunctionsSymbolMenu", "ActFunctionsDBMenu",
                                        "ActFunctionsObjectViewer",
                                        "actFunctionsDravoPipeClassDBMenu"};
    return AButton >= 0 && AButton < 4 ? FForm.Action(Names[AButton]) : nullptr;
}
