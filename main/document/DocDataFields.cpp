// The project's data fields: the names of project and page data fields kept in step with their
// values, names that pasted or inserted objects bring along, the project-wide data-list walks,
// data-field links of the title blocks, and linked texts.

#include "document/DocDataFields.h"
#include "document/ProjectUndo.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "model/GdrText.h"
#include "model/ObjectLists.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <limits>
#include <memory>
#include <vector>

namespace {

TMissingFieldsDialog& MissingDialog()
{
    // A function-local static is created on first use, so registration works at any point of
    // program start.
    static TMissingFieldsDialog D;
    return D;
}

bool ValidIndex(int AIndex, int ACount)
{
    return AIndex >= 0 && AIndex < ACount;
}

// Never returns null: a missing list gives an empty one, so callers can edit the copy without a
// test.
std::unique_ptr<TStringList> CopyOf(const TStrings* AList)
{
    auto C = std::make_unique<TStringList>();
    if (AList)
        C->Assign(AList);
    return C;
}

// A sorted list without doubles, made on the first name.
void Note(std::unique_ptr<TStringList>& AList, const String& AName)
{
    // The list stays null until a name is noted, so a null pointer later means that nothing is
    // missing. Ignoring duplicates works only on a sorted list, hence both settings.
    if (!AList) {
        AList = std::make_unique<TStringList>();
        AList->SetSorted(true);
        AList->SetDuplicates(dupIgnore);
    }
    AList->Add(AName);
}

} // namespace

// Replaces the dialog registered before. An empty function unregisters it, and the question is
// then answered Cancel.
void SetMissingFieldsDialog(TMissingFieldsDialog ADialog)
{
    MissingDialog() = std::move(ADialog);
}

bool HasMissingFieldsDialog()
{
    return static_cast<bool>(MissingDialog());
}

int ShowMissingFieldsDialog(const TStrings* AProjectNames, const TStrings* ALocalNames)
{
    return MissingDialog() ? MissingDialog()(AProjectNames, ALocalNames) : MissingFieldsCancel;
}

// ---- the name lists and the values beside them

void TDrawing::InsertProjectData(int AIndex, const String& AAskData)
{
    // New lists are made first and swapped in, so names and values never part.
    auto Names = CopyOf(FProjectAskData.get());
    auto Values = CopyOf(FProjectUserData.get());
    // An index outside the list is moved to the nearest end instead of being refused, unlike in
    // the remove and move methods.
    const int At = std::clamp(AIndex, 0, Names->Count());
    Names->Insert(At, AAskData);
    // The value list may be shorter than the name list, so the position is limited a second time.
    // With three names, one value and At 3, the empty value goes in at 1.
    Values->Insert(std::min(At, Values->Count()), String());
    // The swaps cannot fail. An exception in the steps above leaves both members as they were, and
    // the old lists are freed on return.
    FProjectAskData.swap(Names);
    FProjectUserData.swap(Values);
}

void TDrawing::RemoveProjectData(int AIndex)
{
    if (!ValidIndex(AIndex, FProjectAskData->Count()))
        return;
    auto Names = CopyOf(FProjectAskData.get());
    auto Values = CopyOf(FProjectUserData.get());
    Names->Delete(AIndex);
    // A name without a stored value has nothing to delete here.
    if (AIndex < Values->Count())
        Values->Delete(AIndex);
    FProjectAskData.swap(Names);
    FProjectUserData.swap(Values);
}

void TDrawing::MoveProjectData(int FromIndex, int ToIndex)
{
    const int N = FProjectAskData->Count();
    if (!ValidIndex(FromIndex, N) || !ValidIndex(ToIndex, N))
        return;
    auto Names = CopyOf(FProjectAskData.get());
    auto Values = CopyOf(FProjectUserData.get());
    Names->Move(FromIndex, ToIndex);
    if (ValidIndex(FromIndex, Values->Count()) && ValidIndex(ToIndex, Values->Count()))
        Values->Move(FromIndex, ToIndex);
    FProjectAskData.swap(Names);
    FProjectUserData.swap(Values);
}

namespace {

// Every page's values changed on copies by AChange, then all swapped in together.
void ChangeAllPageValues(TDocPages& APages, const std::function<void(TDocPage&)>& AChange)
{
    std::vector<std::unique_ptr<TLocalUserData>> Old;
    Old.reserve(APages.Count());
    for (int I = 0; I < APages.Count(); ++I) {
        TDocPage* P = APages.Page(I);
        auto Copy = std::make_unique<TLocalUserData>();
        Copy->Assign(P->LocalUserData());
        // Each page now works on a copy, and its original waits in Old under the page's index. The
        // copies are equal to the originals, so nothing has changed for a reader yet.
        Old.push_back(P->SetLocalUserData(std::move(Copy)));
    }
    try {
        for (int I = 0; I < APages.Count(); ++I)
            AChange(*APages.Page(I));
    } catch (...) {
        // Every page gets its original back, including those AChange had finished or not yet
        // reached. The exception then goes on to the caller.
        for (int I = 0; I < APages.Count(); ++I)
            (void)APages.Page(I)->SetLocalUserData(std::move(Old[I]));
        throw;
    }
}

} // namespace

void TDrawing::InsertLocalData(int AIndex, const String& AAskData)
{
    auto Names = CopyOf(FLocalAskData.get());
    const int At = std::clamp(AIndex, 0, Names->Count());
    Names->Insert(At, AAskData);
    // The pages get the limited index and not AIndex, so each value lands beside its name.
    ChangeAllPageValues(*FPages, [At](TDocPage& P) { P.InsertLocalUserData(At); });
    FLocalAskData.swap(Names);
}

void TDrawing::RemoveLocalData(int AIndex)
{
    if (!ValidIndex(AIndex, FLocalAskData->Count()))
        return;
    auto Names = CopyOf(FLocalAskData.get());
    Names->Delete(AIndex);
    ChangeAllPageValues(*FPages, [AIndex](TDocPage& P) { P.RemoveLocalUserData(AIndex); });
    // Comes last: if a page throws, this line is not reached and the old names stay with the
    // restored values.
    FLocalAskData.swap(Names);
}

void TDrawing::MoveLocalData(int FromIndex, int ToIndex)
{
    const int N = FLocalAskData->Count();
    if (!ValidIndex(FromIndex, N) || !ValidIndex(ToIndex, N))
        return;
    auto Names = CopyOf(FLocalAskData.get());
    Names->Move(FromIndex, ToIndex);
    // Both indexes were checked against the name list only; how a page with fewer values deals
    // with them is up to its own method.
    ChangeAllPageValues(
        *FPages, [FromIndex, ToIndex](TDocPage& P) { P.MoveLocalUserData(FromIndex, ToIndex); });
    FLocalAskData.swap(Names);
}

// ---- names that objects bring along

bool TDrawing::CheckProjectAndPageDataFields(bool ForceData, TMainObject* AObject, bool AddLocalAsk)
{
    std::unique_ptr<TStringList> MissingProject;
    std::unique_ptr<TStringList> MissingLocal;
    const auto Examine = [&](const TDataFields* AFields) {
        for (int I = 0; AFields && I < AFields->Count(); ++I) {
            const TDataField* F = AFields->GetItem(I);
            if (!F)
                continue;
            // Number 10 marks a field looked up among the project names, number 20 one looked up
            // among the page names. Fields with other numbers are passed over.
            if (F->DataNo() == 10 && FProjectAskData->IndexOf(F->TheText()) < 0)
                Note(MissingProject, F->TheText());
            else if (F->DataNo() == 20 && FLocalAskData->IndexOf(F->TheText()) < 0)
                Note(MissingLocal, F->TheText());
        }
    };
    if (const auto* S = dynamic_cast<const TGdrSymbol*>(AObject)) {
        Examine(S->DataFields());
    } else if (const auto* Other = dynamic_cast<const TDrawing*>(AObject)) {
        // Takes all page data names of the other drawing, also those that no page header uses.
        if (AddLocalAsk)
            for (int I = 0; I < Other->LocalAskData()->Count(); ++I)
                if (FLocalAskData->IndexOf(Other->LocalAskData()->Strings(I)) < 0)
                    Note(MissingLocal, Other->LocalAskData()->Strings(I));
        // Of another drawing only the two headers of each page are examined, not the symbols on
        // the pages.
        for (int I = 0; I < Other->Pages()->Count(); ++I)
            for (int H = 1; H <= 2; ++H)
                if (const TGdrSymbol* Header = Other->Pages()->Page(I)->GetPageHeaders(H))
                    Examine(Header->DataFields());
    }
    if (!MissingProject && !MissingLocal)
        return true;
    const int Answer = ForceData
                           ? MissingFieldsYes
                           : ShowMissingFieldsDialog(MissingProject.get(), MissingLocal.get());
    // No means going on without the missing names, so the caller still gets true.
    if (Answer == MissingFieldsNo)
        return true;
    if (Answer != MissingFieldsYes)
        return false;
    // New names are appended, so the indexes of existing names and values stay valid. The count is
    // read again in each round because every insert swaps in a new, longer list.
    for (int I = 0; MissingProject && I < MissingProject->Count(); ++I)
        InsertProjectData(FProjectAskData->Count(), MissingProject->Strings(I));
    for (int I = 0; MissingLocal && I < MissingLocal->Count(); ++I)
        InsertLocalData(FLocalAskData->Count(), MissingLocal->Strings(I));
    return true;
}

// ---- data fields in use

bool TDrawing::DataFieldInUse(Integer ADataNo, const String& AFieldName) const
{
    for (int I = 0; I < FPages->Count(); ++I)
        if (FPages->Page(I)->DataFieldInUse(ADataNo, AFieldName))
            return true;
    return false;
}

// Adds to AList without clearing it, so the caller decides what it holds beforehand.
void TDrawing::GetSymbolDataFieldNames(TStringList* AList, bool IncludeDefaults) const
{
    if (IncludeDefaults && FSymbolAskData)
        AList->AddStrings(FSymbolAskData.get());
    for (int I = 0; I < FPages->Count(); ++I)
        FPages->Page(I)->GetSymbolDataFieldNames(AList);
}

void TDrawing::GetLineDataFieldNames(TStringList* AList, bool IncludeDefaults) const
{
    if (IncludeDefaults && FLineAskData)
        AList->AddStrings(FLineAskData.get());
    for (int I = 0; I < FPages->Count(); ++I)
        FPages->Page(I)->GetLineDataFieldNames(AList);
}

namespace {

bool ContainsText(const TStrings& AList, const String& AName)
{
    // Compares without regard to case whatever the list's own settings are; IndexOf would follow
    // those.
    for (int I = 0; I < AList.Count(); ++I)
        if (AList.Strings(I).compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool TDrawing::SymbolDataFieldInuse(const String& ADataFieldName) const
{
    TStringList Names;
    // The defaults are left out, since a name that is merely on offer in the project's list is not
    // in use.
    GetSymbolDataFieldNames(&Names, false);
    return ContainsText(Names, ADataFieldName);
}

bool TDrawing::LineDataFieldInuse(const String& ADataFieldName) const
{
    TStringList Names;
    GetLineDataFieldNames(&Names, false);
    return ContainsText(Names, ADataFieldName);
}

void TDrawing::GetSymbolDataFieldValues(TStringList* AList) const
{
    for (int I = 0; I < FPages->Count(); ++I)
        FPages->Page(I)->GetSymbolDataFieldValues(AList);
}

void TDrawing::AddUsedSymbolDataFields()
{
    // The list may not exist yet, and the IndexOf test below reads it for every field.
    if (!FSymbolAskData)
        FSymbolAskData = std::make_unique<TStringList>();
    for (int I = 0; I < FPages->Count(); ++I) {
        const TSymbols* Symbols = FPages->Page(I)->Symbols();
        for (int S = 0; Symbols && S < Symbols->Count(); ++S) {
            const TDataFields* Fields = Symbols->Symbol(S)->DataFields();
            // Only fields numbered 300 count, and each name is added once, so calling this again
            // adds nothing new.
            for (int F = 0; Fields && F < Fields->Count(); ++F)
                if (const TDataField* D = Fields->GetItem(F);
                    D && D->DataNo() == 300 && FSymbolAskData->IndexOf(D->TheText()) < 0)
                    FSymbolAskData->Add(D->TheText());
        }
    }
}

// ---- data lists over the pages

bool TDrawing::SetDataList(Integer AGroupNo, TStrings* AList)
{
    bool Changed = false;
    // The page call stands to the left of the or, so every page is processed. The other way round,
    // the first change would end the work for all later pages.
    for (int I = 0; I < FPages->Count(); ++I)
        Changed = FPages->Page(I)->SetDataList(AGroupNo, AList, false, false, FReferenceIDs.get(),
                                               FLocalAskData.get()) ||
                  Changed;
    return Changed;
}

void TDrawing::GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames,
                           const TRefIDSyntax& ARefIDSyntax, Integer& NextGrpNo)
{
    // The project-wide list is the full one: models, designations and lines included.
    const TRefIDSyntax Syntax = ARefIDSyntax;
    // NextGrpNo is handed from page to page by reference, so each page starts from the value the
    // previous one left.
    for (int I = 0; I < FPages->Count(); ++I)
        FPages->Page(I)->GetDataList(AGroupNo, AList, NextGrpNo, Syntax, true, true, true,
                                     FLocalAskData.get(), ANames);
}

bool TDrawing::SetDataTagNos()
{
    bool Found = false;
    // As in SetDataList, the call comes first so that no page is skipped after a hit.
    for (int I = 0; I < FPages->Count(); ++I)
        Found = FPages->Page(I)->SetDataTagNos(FLocalAskData.get()) || Found;
    return Found;
}

// ---- data-field links

void TDrawing::CreateDataFieldLinks()
{
    const auto Resolve = [&](TDataField& F) {
        if (!F.HasLink())
            return;
        TDFLinkData& L = *F.FieldLink();
        // Link indexes count from 1, and 0 means none. PageIndex 3 is page 2 here, while 0 becomes
        // -1 and fails the range test.
        const Integer PageNo = L.PageIndex - 1;
        if (!ValidIndex(PageNo, FPages->Count())) {
            F.SetLinkPage(nullptr);
            return;
        }
        TDocPage* Page = FPages->Page(PageNo);
        F.SetLinkPage(Page);
        const TSymbols* Symbols = Page->Symbols();
        const Integer SymbolNo = L.SymbolIndex - 1;
        if (!Symbols || !ValidIndex(SymbolNo, Symbols->Count())) {
            F.SetLinkSymbol(nullptr);
            F.SetLinkConnection(nullptr);
            return;
        }
        TGdrSymbol* Symbol = Symbols->Symbol(SymbolNo);
        F.SetLinkSymbol(Symbol);
        const TConnections* Conns = Symbol->Connections();
        const Integer ConnNo = L.ConnectionIndex - 1;
        // A missing connection clears only that part; page and symbol stay linked.
        F.SetLinkConnection(Conns && ValidIndex(ConnNo, Conns->Count()) ? Conns->GetItem(ConnNo)
                                                                        : nullptr);
    };
    const auto Visit = [&](const TGdrSymbol* ASymbol) {
        const TDataFields* Fields = ASymbol ? ASymbol->DataFields() : nullptr;
        for (int I = 0; Fields && I < Fields->Count(); ++I)
            if (TDataField* F = Fields->GetItem(I))
                Resolve(*F);
    };
    for (int I = 0; I < FPages->Count(); ++I) {
        const TDocPage* P = FPages->Page(I);
        Visit(P->GetPageHeaders(1));
        Visit(P->GetPageHeaders(2));
        const TSymbols* Symbols = P->Symbols();
        for (int S = 0; Symbols && S < Symbols->Count(); ++S)
            if (const TGdrSymbol* Sym = Symbols->Symbol(S); Sym && Sym->IOSymbolType() == st_Head)
                Visit(Sym);
    }
}

// The reverse of CreateDataFieldLinks: pointers become indexes from 1. All three are set to 0
// first, so a failed call leaves no old values behind.
bool TDrawing::GetDataFieldLinkIndexes(const TDataField* ADataField, Integer& APage,
                                       Integer& ASymbol, Integer& AConnection) const
{
    APage = 0;
    ASymbol = 0;
    AConnection = 0;
    if (!ADataField || !ADataField->HasLink() || !ADataField->LinkPage())
        return false;
    const int PageNo = FPages->IndexOf(ADataField->LinkPage());
    if (PageNo < 0)
        return false;
    APage = PageNo + 1;
    const TDocPage* Page = FPages->Page(PageNo);
    const auto* Symbol = dynamic_cast<const TGdrSymbol*>(ADataField->LinkSymbol());
    if (Symbol && Page->Symbols()) {
        // IndexOf gives -1 for a symbol that is no longer on the page, and adding 1 turns that
        // into 0, the value for none.
        ASymbol = Page->Symbols()->IndexOf(Symbol) + 1;
        if (ADataField->LinkConnection() && Symbol->Connections())
            AConnection = Symbol->Connections()->IndexOf(ADataField->LinkConnection()) + 1;
    }
    return true;
}

// ---- linked texts

void TDrawing::LinkIDFindTexts(Integer ALinkID, TObjectList*& FoundTexts) const
{
    // Starts as null and is passed by reference through all pages, so it can still be null at the
    // end; UpdateLinkedTexts tests for that.
    FoundTexts = nullptr;
    for (int I = 0; I < FPages->Count(); ++I)
        FPages->Page(I)->LinkIDFindTexts(ALinkID, FoundTexts);
}

bool TDrawing::UpdateLinkedTexts(TGdrText* AText, TObject* AUndoList, const String& AStr)
{
    if (!AText || AText->LinkID() == 0)
        return false;
    TObjectList* Raw = nullptr;
    LinkIDFindTexts(AText->LinkID(), Raw);
    const TBorrowedList<TObjectList> Found(Raw);
    // Each text takes three entries, so three or fewer mean that no partner is left. The link is
    // then dropped instead of being searched for at every later change.
    if (!Found || Found->Count() <= 3) {
        AText->SetLinkID(0);
        return false;
    }
    CheckProjectUndoHooks(AUndoList, "UpdateLinkedTexts");
    const Integer Stamp = CurrentPackedTime();
    // Steps from text to text, with the page in the entry after it. Two linked texts give six
    // entries, read at 0 and 3.
    for (int I = 0; I + 2 < Found->Count(); I += 3) {
        auto* T = dynamic_cast<TGdrText*>(Found->GetItemAsPointer(I));
        auto* Page = dynamic_cast<TDocPage*>(Found->GetItemAsPointer(I + 1));
        // AText itself is left as it is; only its partners receive AStr here.
        if (!T || T == AText)
            continue;
        // Copied before the text is set, so the undo item holds the old wording.
        if (AUndoList)
            AddChangeUndoItem(AUndoList, Page, std::unique_ptr<TObject>(T->Copy()), T);
        const String Before = T->TheText();
        T->SetTheText(AStr);
        // Compares the text before and after setting it, so a page whose text was already the same
        // keeps its time. All changed pages share one stamp.
        if (Page && T->TheText() != Before)
            Page->SetPageTime(Stamp);
    }
    return true;
}

Integer TDrawing::GetNewTextLinkID()
{
    // Tested before the increment, because signed overflow is undefined. The counter stays
    // unchanged when this throws.
    if (MaxTextLinkId == std::numeric_limits<Integer>::max())
        throw EIntOverflow(QStringLiteral("Integer overflow: no text link id is left"));
    return ++MaxTextLinkId;
}
