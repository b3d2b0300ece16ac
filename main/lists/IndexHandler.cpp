/*
 * Fills a list with the pages an index shows and lends it to the drawing as its page sort while
 * the handler lives. A run locates the list pages and their fields, then FindPages walks the
 * document under the master's options and sets the item counts, and UpdateIndex finally has the
 * list pages updated. Two options are kept as members because the field callback reads them.
 */
#include "lists/IndexHandler.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "foundation/Language.h"
#include "lists/DataLink.h"
#include "symbols/DataField.h"

TIndexHandler::TIndexHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : TListHandler(AWindow, std::move(AIsWantedField)), FPageSort(new TObjectList())
{
    if (Drawing())
        Drawing()->PageSort = FPageSort.get();
    SetListPageType(pf_Index);
    SetLinkListType(lt_Index);
}

TIndexHandler::~TIndexHandler()
{
    // Only a pointer to this handler's own list is taken back; a list set by someone else in the
    // meantime stays.
    if (Drawing() && Drawing()->PageSort == FPageSort.get())
        Drawing()->PageSort = nullptr;
}

String TIndexHandler::ListName() const
{
    return GetLanguageText(941);
}

void TIndexHandler::FindPages(TListMaster* AMasterData)
{
    FPageSort->Clear();
    auto* Master = dynamic_cast<TIndexMaster*>(AMasterData);
    TabNormalPage = Master && Master->TabNormalPage();
    DividersTitle = Master && Master->DividersTitle();
    const bool AllPages = Master && Master->AllPages();
    const bool ChapterOnly = Master && Master->ChapterOnly();
    const bool DividersOnly = Master && Master->DividersOnly();
    // With FirstListPage() 2 and Number() 3 the walk starts at page index 5, unless AllPages moves
    // the start.
    int From = FirstListPage() + Number();
    if (AllPages)
        From = ChapterOnly ? FirstListPage() : 0;
    for (int I = From; I < PageCount(); ++I) {
        TDocPage* P = PageAt(I);
        const bool Divider = P->PageFunction() == pf_Divider;
        if (DividersOnly) {
            if (Divider && !P->ExcludeIndexList())
                FPageSort->Add(P);
        } else {
            // The next chapter begins at its divider.
            if (ChapterOnly && Divider)
                break;
            if ((!P->Empty() || Divider) && !P->ExcludeIndexList())
                FPageSort->Add(P);
        }
        // Tested after the page was handled, so the marked page can still be listed itself.
        if (P->MarkedAsLastUsedPage())
            break;
    }
    SetItemCount(FPageSort->Count());
    SetListItems(FPageSort->Count());
    SetFirstItem(FPageSort->Count() > 0 ? 0 : -1);
    // Set or cleared on each run, so that a callback from earlier options does not linger.
    if (TabNormalPage || DividersTitle)
        SetOnUpdateDataField([this](TDataField* F, Integer AIndex) { UpdateDataField(F, AIndex); });
    else
        SetOnUpdateDataField({});
}

void TIndexHandler::UpdateDataField(TDataField* ADataField, Integer AItemIndex)
{
    if (AItemIndex < 0 || AItemIndex >= FPageSort->Count())
        return;
    const auto* P = dynamic_cast<const TDocPage*>(FPageSort->Items(AItemIndex));
    if (!P)
        return;
    const bool Divider = P->PageFunction() == pf_Divider;
    if (Divider && DividersTitle) {
        // A divider's row keeps only the fields with these two data numbers.
        if (ADataField->DataNo() != 43 && ADataField->DataNo() != 49)
            ADataField->SetDataText(String());
    } else if (!Divider && TabNormalPage && ADataField->AllowTabbed()) {
        ADataField->SetDataText(u'\t' + ADataField->DataStr());
    }
}

void TIndexHandler::ReLoad()
{
    TListHandler::ReLoad();
    FPageSort->Clear();
    FindListPages();
    FindFields(GetMasterData());
    FindPages(GetMasterData());
}

void TIndexHandler::UpdateIndex(int AStartPage)
{
    if (!FindPagesAndFields(AStartPage))
        return;
    FindPages(GetMasterData());
    UpdateListPages(941, false, false);
}
