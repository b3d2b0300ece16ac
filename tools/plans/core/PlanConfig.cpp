/*
 * Copies the settings shared by all plan kinds from one configuration to another, field by field.
 * The derived classes' Assign methods run this one first and then add their own fields, so a new
 * field reaches a copy only once an Assign lists it. Each configuration owns its two item lists,
 * which are copied by content.
 */
#include "PlanConfig.h"

#include "foundation/UnicodeFile.h"

namespace plan {

namespace {

void AssignList(std::unique_ptr<TStringList>& ATarget, const TStringList* ASource)
{
    // Self-assignment arrives with equal pointers, and Clear would then empty the list before it
    // is read.
    if (ATarget.get() == ASource)
        return;
    if (!ASource) {
        ATarget.reset();
        return;
    }
    // An existing list is refilled in place, so pointers handed out by IncludedKvnItems or
    // IgnoredKvnItems stay valid.
    if (!ATarget)
        ATarget = std::make_unique<TStringList>();
    ATarget->Clear();
    ATarget->AddStrings(ASource);
}

} // namespace

TCommonConfig::TCommonConfig(const String& AInifilename)
    : Inifilename(AInifilename), FIncludedKvnItems(std::make_unique<TStringList>()),
      FIgnoredKvnItems(std::make_unique<TStringList>())
{
    EnsureUnicodeFile(AInifilename);
}

void TCommonConfig::Assign(const TCommonConfig& S)
{
    Initialized = S.Initialized;
    Snap = S.Snap;
    DiagramType = S.DiagramType;
    PageTitle = S.PageTitle;
    TopToBottom = S.TopToBottom;
    HorMargin = S.HorMargin;
    TopMargin = S.TopMargin;
    BottomMargin = S.BottomMargin;
    PageHeader1 = S.PageHeader1;
    PageHeader2 = S.PageHeader2;
    SymbolTextsVisible = S.SymbolTextsVisible;
    NewProjectName = S.NewProjectName;
    NewProjectFilename = S.NewProjectFilename;
    Inifilename = S.Inifilename;
    SymbolSubstFile = S.SymbolSubstFile;
    AssignList(FIncludedKvnItems, S.FIncludedKvnItems.get());
    AssignList(FIgnoredKvnItems, S.FIgnoredKvnItems.get());
    CableCriterias = S.CableCriterias;
    TermCriterias = S.TermCriterias;
    ComponentCriterias = S.ComponentCriterias;
    SetPageRefDes = S.SetPageRefDes;
    SortWithinSymbol = S.SortWithinSymbol;
    PrimSortOrder = S.PrimSortOrder;
    SecSortOrder = S.SecSortOrder;
    CenterOnPage = S.CenterOnPage;
    AllowPinSwopTerminals = S.AllowPinSwopTerminals;
    StandardSorted = S.StandardSorted;
}

} // namespace plan
