/*
 * Keeps projects, pages, symbols, designations, entities and components in memory as separate
 * tables keyed by handle, and answers a tree's queries from them. Records refer to one another by
 * handle, with 0 meaning no link, and owners also list their children in the order they were
 * added. The adding methods build from the top down, since a child is entered in its owner's list,
 * so the owner must exist first. Removing methods undo both sides of such a link. Most lookups
 * throw on an unknown handle, while the page and symbol queries mostly return an empty result.
 */
#include "uikit/tree/TestProjectModel.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

TTreeHandle TTestProjectModel::AddProject(const String& AFileName, const String& ATitle)
{
    const TTreeHandle H = Next();
    FProjects[H].FileName = AFileName;
    FProjects[H].Title = ATitle;
    return H;
}

TTreeHandle TTestProjectModel::AddPage(TTreeHandle AProject, const String& ANumber,
                                       const String& ATitle, bool ADivider)
{
    const TTreeHandle H = Next();
    TPage& Page = FPages[H];
    Page.Project = AProject;
    Page.Info.Number = ANumber;
    Page.Info.FullTitle = ATitle;
    Page.Info.IsDivider = ADivider;
    Page.Info.TypeFunctionName = QStringLiteral("Schematic ") + ANumber;
    FProjects.at(AProject).Pages.push_back(H);
    return H;
}

// Takes the page out of its project's list and drops its symbols along with it. The handle must be
// a known page, and its project is found through the page's own record.
void TTestProjectModel::RemovePage(TTreeHandle APage)
{
    TTreeHandles& Pages = FProjects.at(FPages.at(APage).Project).Pages;
    Pages.erase(std::find(Pages.begin(), Pages.end(), APage));
    // The symbol list belongs to the page record, so that record has to be erased after this loop.
    for (TTreeHandle Symbol : FPages.at(APage).Symbols)
        FSymbols.erase(Symbol);
    FPages.erase(APage);
}

TTreeHandle TTestProjectModel::AddSymbol(TTreeHandle APage, TTreeSymbolInfo AInfo)
{
    const TTreeHandle H = Next();
    // Overwrites whatever page the caller put in the info, so the symbol's back link agrees with
    // the page list it joins below. RemoveSymbol finds that list through this field.
    AInfo.Page = APage;
    FSymbols[H].Info = AInfo;
    FPages.at(APage).Symbols.push_back(H);
    return H;
}

void TTestProjectModel::RemoveSymbol(TTreeHandle ASymbol)
{
    // A reference into the table, not a copy: the page and component links are read through it, so
    // the record itself must be erased last.
    const TSymbol& S = FSymbols.at(ASymbol);
    TTreeHandles& OnPage = FPages.at(S.Info.Page).Symbols;
    OnPage.erase(std::find(OnPage.begin(), OnPage.end(), ASymbol));
    // A symbol that was never attached has component 0 and stands in no component's list.
    if (S.Component) {
        TTreeHandles& Of = FComponents.at(S.Component).Symbols;
        Of.erase(std::find(Of.begin(), Of.end(), ASymbol));
    }
    FSymbols.erase(ASymbol);
}

// AParent is 0 for a top-level designation. The parent keeps no list of children; ChildIDs finds
// them by scanning FIDOrder, which therefore fixes the order of siblings.
TTreeHandle TTestProjectModel::AddID(TTreeHandle AProject, TAspectKind AAspect, TTreeHandle AParent,
                                     const String& ALeaf)
{
    const TTreeHandle H = Next();
    FIDs[H] = TID{AProject, AParent, AAspect, ALeaf};
    FIDOrder.push_back(H);
    return H;
}

TTreeHandle TTestProjectModel::AddEntity(TTreeHandle AProject, const String& AName,
                                         std::map<TAspectKind, TTreeHandle> AIDs)
{
    const TTreeHandle H = Next();
    FEntities[H] = TEntity{AProject, AName, std::move(AIDs), {}};
    FProjects.at(AProject).Entities.push_back(H);
    return H;
}

void TTestProjectModel::RemoveEntity(TTreeHandle AEntity)
{
    TTreeHandles& Of = FProjects.at(FEntities.at(AEntity).Project).Entities;
    Of.erase(std::find(Of.begin(), Of.end(), AEntity));
    FEntities.erase(AEntity);
}

TTreeHandle TTestProjectModel::AddComponent(TTreeHandle AEntity, TTreeComponentInfo AInfo)
{
    const TTreeHandle H = Next();
    FComponents[H] = TComponent{AEntity, AInfo, {}};
    FEntities.at(AEntity).Components.push_back(H);
    return H;
}

// Writes the link in both directions: ComponentSymbols reads the component's list, while
// SymbolComponent and SymbolEntity start from the handle kept in the symbol.
void TTestProjectModel::AttachSymbol(TTreeHandle AComponent, TTreeHandle ASymbol)
{
    FComponents.at(AComponent).Symbols.push_back(ASymbol);
    FSymbols.at(ASymbol).Component = AComponent;
}

void TTestProjectModel::SetUsedAspects(TTreeHandle AProject, std::vector<TAspectKind> AAspects)
{
    FProjects.at(AProject).Aspects = std::move(AAspects);
}

void TTestProjectModel::SetPageRefName(TTreeHandle APage, const String& AName)
{
    FPages.at(APage).Info.TotalRefName = AName;
}

void TTestProjectModel::SetPageTitle(TTreeHandle APage, const String& ATitle)
{
    FPages.at(APage).Info.FullTitle = ATitle;
}

void TTestProjectModel::SetProjectData(TTreeHandle AProject, std::vector<String> APrompts,
                                       std::vector<String> AValues)
{
    FProjects.at(AProject).Prompts = std::move(APrompts);
    FProjects.at(AProject).Values = std::move(AValues);
}

// Gives each present page of the project one value slot per prompt. Values keep their index: going
// from three prompts to two drops the third value, going to four adds an empty fourth.
void TTestProjectModel::SetPagePrompts(TTreeHandle AProject, std::vector<String> APrompts)
{
    TProject& P = FProjects.at(AProject);
    P.PagePrompts = std::move(APrompts);
    for (TTreeHandle Page : P.Pages)
        FPages.at(Page).Values.resize(P.PagePrompts.size());
}

void TTestProjectModel::SetSymbolName(TTreeHandle ASymbol, const String& AName)
{
    FSymbols.at(ASymbol).Info.FullName = AName;
}

bool TTestProjectModel::ProjectExists(TTreeHandle AProject) const
{
    return FProjects.count(AProject) > 0;
}

String TTestProjectModel::ProjectFileName(TTreeHandle AProject) const
{
    return FProjects.at(AProject).FileName;
}

String TTestProjectModel::ProjectTitle(TTreeHandle AProject) const
{
    return FProjects.at(AProject).Title;
}

std::vector<String> TTestProjectModel::ProjectPrompts(TTreeHandle AProject) const
{
    return FProjects.at(AProject).Prompts;
}

std::vector<String> TTestProjectModel::ProjectValues(TTreeHandle AProject) const
{
    return FProjects.at(AProject).Values;
}

void TTestProjectModel::SetProjectValue(TTreeHandle AProject, int AIndex, const String& AValue)
{
    // The slot must already exist from SetProjectData. A negative index turns into a huge size_t,
    // so at() throws for it just as for one past the end.
    FProjects.at(AProject).Values.at(size_t(AIndex)) = AValue;
}

void TTestProjectModel::MarkUnsaved(TTreeHandle AProject)
{
    FProjects.at(AProject).Saved = false;
}

TTreeHandles TTestProjectModel::Pages(TTreeHandle AProject) const
{
    return FProjects.at(AProject).Pages;
}

// Zero-based position in the project's page order, or -1 when the project is unknown or does not
// hold the page. With pages 4, 7 and 9, page 7 gives 1.
int TTestProjectModel::PageIndex(TTreeHandle AProject, TTreeHandle APage) const
{
    const auto P = FProjects.find(AProject);
    if (P == FProjects.end())
        return -1;
    const auto It = std::find(P->second.Pages.begin(), P->second.Pages.end(), APage);
    return It == P->second.Pages.end() ? -1 : int(It - P->second.Pages.begin());
}

// An unknown handle, such as that of a removed page, gives a default record instead of an
// exception.
TTreePageInfo TTestProjectModel::PageInfo(TTreeHandle APage) const
{
    const auto It = FPages.find(APage);
    return It == FPages.end() ? TTreePageInfo() : It->second.Info;
}

std::vector<String> TTestProjectModel::PagePrompts(TTreeHandle AProject) const
{
    return FProjects.at(AProject).PagePrompts;
}

std::vector<String> TTestProjectModel::PageValues(TTreeHandle APage) const
{
    const auto It = FPages.find(APage);
    return It == FPages.end() ? std::vector<String>() : It->second.Values;
}

void TTestProjectModel::SetPageValue(TTreeHandle APage, int AIndex, const String& AValue)
{
    // The page needs a slot at this index, which SetPagePrompts makes by resizing.
    FPages.at(APage).Values.at(size_t(AIndex)) = AValue;
}

TTreeHandles TTestProjectModel::PageSymbols(TTreeHandle APage) const
{
    const auto It = FPages.find(APage);
    return It == FPages.end() ? TTreeHandles() : It->second.Symbols;
}

// Empty for an unknown or removed symbol, so a caller can tell that from a symbol with blank info.
std::optional<TTreeSymbolInfo> TTestProjectModel::SymbolInfo(TTreeHandle ASymbol) const
{
    const auto It = FSymbols.find(ASymbol);
    if (It == FSymbols.end())
        return std::nullopt;
    return It->second.Info;
}

std::vector<TAspectKind> TTestProjectModel::UsedAspects(TTreeHandle AProject) const
{
    return FProjects.at(AProject).Aspects;
}

// Direct children only, in the order they were added; AID 0 asks for the top level. If 6 and 8
// were added under 5, and 7 under 6, then asking for 5 gives 6 and 8.
TTreeHandles TTestProjectModel::ChildIDs(TTreeHandle AProject, TAspectKind AAspect,
                                         TTreeHandle AID) const
{
    // With this flag set, the query throws before reading anything, letting a caller's handling of
    // a failed read be exercised.
    if (FailChildIDs)
        throw EListError(QStringLiteral("The designation list is damaged"));
    TTreeHandles Result;
    for (TTreeHandle H : FIDOrder) {
        const TID& ID = FIDs.at(H);
        if (ID.Project == AProject && ID.Aspect == AAspect && ID.Parent == AID)
            Result.push_back(H);
    }
    return Result;
}

String TTestProjectModel::IDLeafText(TTreeHandle AID) const
{
    return FIDs.at(AID).Leaf;
}

// Path from the top-level designation down to AID itself. Climbing from 7 through parent 5 to 0
// builds {7}, then {5, 7}. Handle 0 gives an empty path.
TTreeHandles TTestProjectModel::IDBranch(TTreeHandle AID) const
{
    TTreeHandles Branch;
    for (TTreeHandle H = AID; H; H = FIDs.at(H).Parent)
        Branch.insert(Branch.begin(), H);
    return Branch;
}

TTreeHandles TTestProjectModel::ComponentNames(TTreeHandle AProject) const
{
    return FProjects.at(AProject).Entities;
}

// False also for an entity that exists but belongs to another project.
bool TTestProjectModel::HasComponentName(TTreeHandle AProject, TTreeHandle AEntity) const
{
    const auto It = FEntities.find(AEntity);
    return It != FEntities.end() && It->second.Project == AProject;
}

String TTestProjectModel::ComponentName(TTreeHandle AEntity) const
{
    return FEntities.at(AEntity).Name;
}

// Gives 0 when the entity has no designation in that aspect; the entity itself must exist.
TTreeHandle TTestProjectModel::EntityRefID(TTreeHandle AEntity, TAspectKind AAspect) const
{
    const auto& IDs = FEntities.at(AEntity).IDs;
    const auto It = IDs.find(AAspect);
    return It == IDs.end() ? 0 : It->second;
}

TTreeHandles TTestProjectModel::Components(TTreeHandle AEntity) const
{
    return FEntities.at(AEntity).Components;
}

TTreeComponentInfo TTestProjectModel::ComponentInfo(TTreeHandle AComponent) const
{
    return FComponents.at(AComponent).Info;
}

TTreeHandles TTestProjectModel::ComponentSymbols(TTreeHandle AComponent) const
{
    return FComponents.at(AComponent).Symbols;
}

TTreeHandle TTestProjectModel::SymbolEntity(TTreeHandle ASymbol) const
{
    // SymbolComponent gives 0 both for an unknown symbol and for an unattached one, so either case
    // ends in 0 here without a component lookup.
    const TTreeHandle C = SymbolComponent(ASymbol);
    return C ? FComponents.at(C).Entity : 0;
}

TTreeHandle TTestProjectModel::SymbolComponent(TTreeHandle ASymbol) const
{
    const auto It = FSymbols.find(ASymbol);
    return It == FSymbols.end() ? 0 : It->second.Component;
}
