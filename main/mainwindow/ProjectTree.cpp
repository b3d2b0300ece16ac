#include "mainwindow/ProjectTree.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/FileNames.h"
#include "foundation/SharedTypes.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "mainwindow/MainForm.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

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

TTreeHandle TDocumentTreeSource::Register(TObject* AObject, TTreeHandle AOwner) const
{
    if (const auto It = FHandles.find(AObject); It != FHandles.end()) {
        // An address met again under another owner is another object: the old handle goes.
        if (FEntries.at(It->second).Owner == AOwner)
            return It->second;
        Drop(It->second);
    }
    const TTreeHandle H = ++FLast;
    FEntries[H] = TEntry{AObject, AOwner};
    FHandles[AObject] = H;
    return H;
}

void TDocumentTreeSource::Drop(TTreeHandle AHandle) const
{
    const auto It = FEntries.find(AHandle);
    if (It == FEntries.end())
        return;
    FHandles.erase(It->second.Object);
    FEntries.erase(It);
    // What it owned goes with it.
    std::vector<TTreeHandle> Owned;
    for (const auto& [H, E] : FEntries)
        if (E.Owner == AHandle)
            Owned.push_back(H);
    for (TTreeHandle H : Owned)
        Drop(H);
}

void TDocumentTreeSource::Prune(TTreeHandle AOwner, const TTreeHandles& AKept) const
{
    std::vector<TTreeHandle> Gone;
    for (const auto& [H, E] : FEntries)
        if (E.Owner == AOwner && std::find(AKept.begin(), AKept.end(), H) == AKept.end())
            Gone.push_back(H);
    for (TTreeHandle H : Gone)
        Drop(H);
}

TTreeHandle TDocumentTreeSource::ProjectHandle(TDrawing* AProject)
{
    return AProject ? Register(AProject, 0) : 0;
}

TDrawing* TDocumentTreeSource::Project(TTreeHandle AProject) const
{
    const auto It = FEntries.find(AProject);
    if (It == FEntries.end() || It->second.Owner != 0)
        return nullptr;
    auto* D = static_cast<TDrawing*>(It->second.Object);
    const std::vector<TDrawing*> Open = FOpenProjects();
    if (std::find(Open.begin(), Open.end(), D) == Open.end()) {
        Drop(AProject);
        return nullptr;
    }
    return D;
}

TDocPage* TDocumentTreeSource::Page(TTreeHandle APage) const
{
    const auto It = FEntries.find(APage);
    if (It == FEntries.end())
        return nullptr;
    const TEntry E = It->second;
    TDrawing* D = Project(E.Owner);
    if (!D) {
        Drop(APage);
        return nullptr;
    }
    if (D->Pages()->IndexOf(E.Object) < 0) {
        Drop(APage);
        return nullptr;
    }
    return static_cast<TDocPage*>(E.Object);
}

TGdrSymbol* TDocumentTreeSource::Symbol(TTreeHandle ASymbol) const
{
    const auto It = FEntries.find(ASymbol);
    if (It == FEntries.end())
        return nullptr;
    const TEntry E = It->second;
    TDocPage* P = FEntries.count(E.Owner) ? Page(E.Owner) : nullptr;
    if (!P || !P->Symbols() || P->Symbols()->IndexOf(E.Object) < 0) {
        Drop(ASymbol);
        return nullptr;
    }
    return static_cast<TGdrSymbol*>(E.Object);
}

TTreeHandle TDocumentTreeSource::SymbolHandle(TGdrSymbol* ASymbol)
{
    if (!ASymbol)
        return 0;
    auto* P = dynamic_cast<TDocPage*>(ASymbol->Page());
    TDrawing* D = P ? P->Drawing() : nullptr;
    const std::vector<TDrawing*> Open = FOpenProjects();
    if (!D || std::find(Open.begin(), Open.end(), D) == Open.end() || D->Pages()->IndexOf(P) < 0 ||
        !P->Symbols() || P->Symbols()->IndexOf(ASymbol) < 0)
        return 0;
    return Register(ASymbol, Register(P, Register(D, 0)));
}

void TDocumentTreeSource::Forget(TDrawing* AProject)
{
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
    if (TDrawing* D = Project(AProject))
        SetLine(D->ProjectUserData(), AIndex, AValue);
}

void TDocumentTreeSource::MarkUnsaved(TTreeHandle AProject)
{
    if (TDrawing* D = Project(AProject))
        D->SetSaved(false);
}

TTreeHandles TDocumentTreeSource::Pages(TTreeHandle AProject) const
{
    TTreeHandles Result;
    const TDrawing* D = Project(AProject);
    if (!D)
        return Result;
    const TDocPages* List = D->Pages();
    for (int I = 0; List && I < List->Count(); ++I)
        Result.push_back(Register(List->Page(I), AProject));
    Prune(AProject, Result);
    return Result;
}

int TDocumentTreeSource::PageIndex(TTreeHandle AProject, TTreeHandle APage) const
{
    const TDrawing* D = Project(AProject);
    const TDocPage* P = Page(APage);
    return D && P ? D->Pages()->IndexOf(const_cast<TDocPage*>(P)) : -1;
}

TTreePageInfo TDocumentTreeSource::PageInfo(TTreeHandle APage) const
{
    TTreePageInfo Info;
    if (TDocPage* P = Page(APage)) {
        Info.Number = P->PageNumber();
        Info.FullTitle = P->FullTitle();
        Info.IsDivider = P->PageFunction() == pf_Divider;
    }
    return Info;
}

std::vector<String> TDocumentTreeSource::PagePrompts(TTreeHandle AProject) const
{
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
        Result.push_back(Register(List->Symbol(I), APage));
    Prune(APage, Result);
    return Result;
}

std::optional<TTreeSymbolInfo> TDocumentTreeSource::SymbolInfo(TTreeHandle ASymbol) const
{
    TGdrSymbol* S = Symbol(ASymbol);
    if (!S)
        return std::nullopt;
    TTreeSymbolInfo Info;
    Info.ObjectType = int(S->SymbolObjectType());
    if (INameTextForms* Names = S->SymbolTexts() ? S->SymbolTexts()->NameForms() : nullptr)
        Info.FullName = Names->GetStringFullName();
    Info.Type = S->SymbolType1();
    Info.SecondType = S->SymbolType2();
    Info.ConnectionNames = S->GetConnectionNames(2, false);
    if (const TGdrLibType* Lib = S->LibType())
        Info.LibraryFileName = GetFileNamePart(0, Lib->LibName());
    Info.Page = FEntries.at(ASymbol).Owner;
    const TLongRect& B = S->SymbolBox();
    Info.Box = TLongBox{B.Left, B.Right, B.Bottom, B.Top, 0, 0};
    Info.Position = S->Position();
    return Info;
}

std::vector<String> TDocumentTreeSource::SectionLines(TTreeHandle, const String&) const
{
    return {};
}

void TDocumentTreeSource::ReplaceSection(TTreeHandle, const String&, const std::vector<String>&) {}

// ---- host

TMainTreeHost::TMainTreeHost(TMainForm& AForm, TDocumentTreeSource& ASource)
    : FForm(AForm), FSource(ASource)
{}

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
    return W && W->CurPage() ? W->Drawing()->Pages()->IndexOf(W->CurPage()) + 1 : 0;
}

void TMainTreeHost::ChangePage(TTreeHandle AProject, int APage)
{
    if (TDocWindow* W = DocWindowOf(AProject))
        W->ChangePage(APage, false, true);
}

void TMainTreeHost::ShowSymbol(TTreeHandle AProject, TTreeHandle ASymbol, const TTreeSymbolInfo&)
{
    TDocWindow* W = DocWindowOf(AProject);
    TGdrSymbol* S = FSource.Symbol(ASymbol);
    if (W && S)
        W->GotoObject(S, 0, false, true, false);
}

TTreeHandle TMainTreeHost::ActiveProject()
{
    TDocWindow* W = FForm.ActiveTDocWindow();
    return W ? FSource.ProjectHandle(W->Drawing()) : 0;
}

TTreeHandle TMainTreeHost::CurrentSymbol()
{
    TDocWindow* W = FForm.ActiveTDocWindow();
    return W && W->SelectStatus() ? FSource.SymbolHandle(W->SelectStatus()->CurSymbol) : 0;
}

void TMainTreeHost::CloseProject(TTreeHandle AProject)
{
    TDocWindow* W = DocWindowOf(AProject);
    QMdiArea* Area = FForm.MdiArea();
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
    BringToFront(AProject);
    QAction* A = FForm.Action(AName);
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
    if (TDocWindow* W = FForm.ActiveTDocWindow(); W && W->CurCommand() != c_Symbol)
        W->ChangeCommand(c_Symbol, false);
}

void TMainTreeHost::EditDataClick()
{
    // The data dialog of the current symbol, as the Edit menu's Data command opens it.
    if (TDocWindow* W = FForm.ActiveTDocWindow())
        W->HandleCommand(cf_Data, mbLeft);
}

QAction* TMainTreeHost::ButtonAction(int AButton)
{
    static const char* const Names[] = {"ActFunctionsSymbolMenu", "ActFunctionsDBMenu",
                                        "ActFunctionsObjectViewer",
                                        "actFunctionsDravoPipeClassDBMenu"};
    return AButton >= 0 && AButton < 4 ? FForm.Action(Names[AButton]) : nullptr;
}
