// The page setups of the round-trip test: list pages with their master, criteria, replace and
// repeat entries, and the pages' designations. They come after the drawn families, whose
// designation lists the pages' designations take from.

#include "RoundTripTestSupport.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListCriteria.h"
#include "document/ListMaster.h"

#include <gtest/gtest.h>

namespace cadtest {

namespace {

// Only the low sixteen bits and the top bit can be set; bits 16 to 30 stay clear. A pick of 0x12
// with the top bit gives 0x80000012, which lies beyond the positive range of a signed 32-bit
// integer.
Cardinal RandomStatus(TRandom& R)
{
    return Cardinal(Pick(R, 0, 0xFFFF)) | (Chance(R, 30) ? 0x80000000u : 0);
}

// --- List pages -------------------------------------------------------------------------------

void RandomRange(TListMaster& M, TRandom& R)
{
    // Start and end are drawn independently, so the end need not follow the start; the comparison
    // asks only that both texts come back unchanged.
    M.SetStartPage(RandomText(R, 2));
    M.SetEndPage(RandomText(R, 2));
    // The layers travel as one text joined with ",": numbers, as the list dialog keeps them.
    M.GroupLayers()->Clear();
    // The count is drawn once, in the loop's initializer. A draw of 0 leaves the list empty, which
    // covers a master without layers.
    for (int i = Pick(R, 0, 4); i > 0; --i)
        M.GroupLayers()->Add(String::number(Pick(R, 0, 255)));
    M.SetIntegerListSeparation(Pick(R, ls_None, ls_Lines));
    M.SetSeparationLines((signed char)(Pick(R, -128, 127)));
}

// Fills the three entry lists, any of which may stay empty. The entries are made with new and not
// deleted here: they are left to the list they are added to.
void RandomEntries(TListMaster& M, TRandom& R)
{
    // Called even when no entry follows, because Add below goes through the M.Criterias pointer.
    // CompareListEntries counts a missing list as an empty one, so an empty list may come back as
    // none.
    M.CreateCriterias();
    for (int i = Pick(R, 0, 3); i > 0; --i) {
        auto* entry = new TCriteria();
        entry->SetStatus(RandomStatus(R));
        // The range passes 255 on purpose of coverage: a number such as 300 cut to one byte would
        // come back as 44 and fail the comparison.
        entry->SetDataNo(Pick(R, 0, 300));
        entry->SetName(RandomText(R, 2));
        entry->SetIntegerOpp(Pick(R, op_Equal, op_NotEqual));
        entry->SetCritText(RandomText(R, 3));
        entry->SetCritOnAccessories(Chance(R, 50));
        M.Criterias->Add(entry);
    }
    M.CreateReplaces();
    for (int i = Pick(R, 0, 2); i > 0; --i) {
        auto* entry = new TReplace();
        entry->SetStatus(RandomStatus(R));
        entry->SetDataNo(Pick(R, 0, 300));
        entry->SetName(RandomText(R, 2));
        entry->SetDataNo2(Pick(R, 0, 300));
        entry->SetName2(RandomText(R, 2));
        M.Replaces->Add(entry);
    }
    M.CreateRepeats();
    for (int i = Pick(R, 0, 2); i > 0; --i) {
        auto* entry = new TRepeat();
        entry->SetStatus(RandomStatus(R));
        entry->SetDataNo(Pick(R, 0, 300));
        entry->SetName(RandomText(R, 2));
        entry->SetRepeatText(RandomText(R, 2));
        M.Repeats->Add(entry);
    }
}

// Some pages become list pages of every kind; the master's class follows the page function.
void GenerateListPages(TDrawing& D, TRandom& R)
{
    static const TPageFunction kinds[] = {pf_Unit, pf_Part,  pf_Comp, pf_Index,
                                          pf_Term, pf_Cable, pf_PLC};
    for (int i = 0; i < D.Pages()->Count(); ++i) {
        TDocPage& P = *D.Pages()->Page(i);
        if (!Chance(R, 45))
            continue;
        // Must come before CreateMasterData, which goes by the page function; in the reverse order
        // the master would be made for the function the page had before.
        P.SetPageFunction(kinds[Pick(R, 0, int(std::size(kinds)) - 1)]);
        P.CreateMasterData();
        TListMaster* master = P.MasterData();
        // A failure returns from this function only, leaving the remaining pages as they were; the
        // caller goes on with the project.
        ASSERT_NE(master, nullptr);
        master->SetStatus(RandomStatus(R));
        if (auto* parts = dynamic_cast<TPartMaster*>(master)) {
            parts->SetDataNo1(int16_t(Pick(R, 0, 120)));
            parts->SetDataNo2(int16_t(Pick(R, 0, 120)));
            parts->SetDatabase(RandomText(R, 2));
            parts->SetMajorSort(RandomText(R, 2));
            // 0 is stored as the default order.
            parts->SetNameOrder(Pick(R, 1, 999));
        } else if (auto* conns = dynamic_cast<TConnMaster*>(master)) {
            conns->SetDataNo(int16_t(Pick(R, 0, 300)));
        } else {
            // Any other master gets a status but no range or entries. CompareListPages mirrors
            // this by returning before CompareRange, so data added here needs a comparison there.
            continue;
        }
        RandomRange(*master, R);
        RandomEntries(*master, R);
    }
}

void CompareRange(const TListMaster& W, const TListMaster& L)
{
    EXPECT_EQ(L.StartPage(), W.StartPage());
    EXPECT_EQ(L.EndPage(), W.EndPage());
    // One joined text checks number, order and content of the layers together.
    EXPECT_EQ(L.GroupLayers()->CommaText(), W.GroupLayers()->CommaText());
    EXPECT_EQ(L.ListSeparation(), W.ListSeparation());
    EXPECT_EQ(L.SeparationLines(), W.SeparationLines());
}

// Compares two lists entry by entry through ACompare, which gets the wanted entry first. A null
// list counts as empty, so null against an empty list passes.
template <class TList, class F>
void CompareEntries(const TList* AWanted, const TList* ALoaded, const char* AWhat, F ACompare)
{
    SCOPED_TRACE(AWhat);
    const int count = AWanted ? AWanted->Count() : 0;
    // Has to be fatal: with two entries wanted and one loaded, the loop would otherwise ask the
    // loaded list for Item(1), past its end.
    ASSERT_EQ(ALoaded ? ALoaded->Count() : 0, count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        ACompare(*AWanted->Item(i), *ALoaded->Item(i));
    }
}

void CompareListEntries(const TListMaster& W, const TListMaster& L)
{
    SCOPED_TRACE("criteria");
    const int criteria = W.Criterias ? W.Criterias->Count() : 0;
    // A different count leaves the whole function, so the replace and repeat entries are then not
    // compared. A wrong count inside CompareEntries ends only that one list's comparison.
    ASSERT_EQ(L.Criterias ? L.Criterias->Count() : 0, criteria);
    for (int i = 0; i < criteria; ++i) {
        const TCriteria* w = W.Criterias->Criteria(i);
        const TCriteria* l = L.Criterias->Criteria(i);
        EXPECT_EQ(l->Status(), w->Status());
        EXPECT_EQ(l->DataNo(), w->DataNo());
        EXPECT_EQ(l->Name(), w->Name());
        EXPECT_EQ(l->Opp(), w->Opp());
        EXPECT_EQ(l->CritText(), w->CritText());
        EXPECT_EQ(l->CritOnAccessories(), w->CritOnAccessories());
    }
    CompareEntries(W.Replaces.get(), L.Replaces.get(), "replace entries",
                   [](const TReplace& w, const TReplace& l) {
                       EXPECT_EQ(l.Status(), w.Status());
                       EXPECT_EQ(l.DataNo(), w.DataNo());
                       EXPECT_EQ(l.Name(), w.Name());
                       EXPECT_EQ(l.DataNo2(), w.DataNo2());
                       EXPECT_EQ(l.Name2(), w.Name2());
                   });
    CompareEntries(W.Repeats.get(), L.Repeats.get(), "repeat entries",
                   [](const TRepeat& w, const TRepeat& l) {
                       EXPECT_EQ(l.Status(), w.Status());
                       EXPECT_EQ(l.DataNo(), w.DataNo());
                       EXPECT_EQ(l.Name(), w.Name());
                       EXPECT_EQ(l.RepeatText(), w.RepeatText());
                   });
}

void CompareListPages(const TDrawing& W, const TDrawing& L)
{
    ForPages(W, L, [](const TDocPage& wp, const TDocPage& lp) {
        const TListMaster* w = wp.MasterData();
        const TListMaster* l = lp.MasterData();
        // Compares whether each side has a master, not the pointers themselves. Once it holds,
        // testing w alone also covers l. A failure returns from the lambda, which ends the check
        // of this page only.
        ASSERT_EQ(l == nullptr, w == nullptr);
        if (!w)
            return;
        EXPECT_EQ(l->Status(), w->Status());
        // The wanted master's class picks the branch, and the loaded one must then cast to the
        // same class before its fields are read.
        if (const auto* wparts = dynamic_cast<const TPartMaster*>(w)) {
            const auto* lparts = dynamic_cast<const TPartMaster*>(l);
            ASSERT_NE(lparts, nullptr);
            EXPECT_EQ(lparts->DataNo1(), wparts->DataNo1());
            EXPECT_EQ(lparts->DataNo2(), wparts->DataNo2());
            // Made from the page function's defaults: the wrong kind of list shows here.
            EXPECT_EQ(lparts->SortField1(), wparts->SortField1());
            EXPECT_EQ(lparts->SortField2(), wparts->SortField2());
            EXPECT_EQ(lparts->Database(), wparts->Database());
            EXPECT_EQ(lparts->MajorSort(), wparts->MajorSort());
            EXPECT_EQ(lparts->NameOrder(), wparts->NameOrder());
        } else if (const auto* wconns = dynamic_cast<const TConnMaster*>(w)) {
            const auto* lconns = dynamic_cast<const TConnMaster*>(l);
            ASSERT_NE(lconns, nullptr);
            // GenerateListPages sets neither the list type nor the sort field, so these two check
            // what the loaded master was created with.
            EXPECT_EQ(lconns->ListType(), wconns->ListType());
            EXPECT_EQ(lconns->DataNo(), wconns->DataNo());
            EXPECT_EQ(lconns->SortField(), wconns->SortField());
        } else {
            EXPECT_NE(dynamic_cast<const TIndexMaster*>(l), nullptr);
            return;
        }
        CompareRange(*w, *l);
        CompareListEntries(*w, *l);
    });
}

// --- Page designations ------------------------------------------------------------------------

TReferenceID* RandomDesignation(TReferenceIDs& AIds, TAspectKind AAspect, const char* APrefix,
                                TRandom& R)
{
    const TReferenceIDList* list = AIds.List(AAspect);
    // The count is tested before the pick, since an empty list would give the range 0 to -1.
    // Reusing an entry lets several pages share one designation.
    if (list && list->Count() > 0 && Chance(R, 60))
        return list->ReferenceIDs(Pick(R, 0, list->Count() - 1));
    // A pick of 7 with the prefix "=G" gives the text "=G7".
    return AIds.AddID(AAspect, QLatin1String(APrefix) + String::number(Pick(R, 1, 99)), String());
}

// Function and location designations travel as texts; a product one, or a designation whose
// text its list finds elsewhere first, goes by the page's designation indexes.
void GeneratePageDesignations(TDrawing& D, TRandom& R)
{
    // Made only when absent, so designations that earlier families put into the project remain
    // available to pick from.
    if (!D.ReferenceIDs())
        (void)D.SetReferenceIDs(std::make_unique<TReferenceIDs>(true));
    TReferenceIDs& ids = *D.ReferenceIDs();
    for (int i = 0; i < D.Pages()->Count(); ++i) {
        TDocPage& P = *D.Pages()->Page(i);
        if (!Chance(R, 60))
            continue;
        // Comes before ReferenceID() is dereferenced below. Pages skipped above are left as they
        // are, so the comparison also has to accept pages without a designation.
        P.InitReferenceID();
        TReferenceIDAspectDictionary* aspects = P.ReferenceID()->Aspects();
        const bool function = Chance(R, 70);
        if (function)
            aspects->AddOrSetValue(asFunction, RandomDesignation(ids, asFunction, "=G", R));
        // Without a function the location is always set, so each page chosen here gets at least
        // one of the two; a product only ever comes on top.
        if (!function || Chance(R, 50))
            aspects->AddOrSetValue(asLocation, RandomDesignation(ids, asLocation, "+R", R));
        if (Chance(R, 20))
            aspects->AddOrSetValue(asProduct, RandomDesignation(ids, asProduct, "-K", R));
    }
}

void ComparePageDesignations(const TDrawing& W, const TDrawing& L)
{
    ForPages(W, L, [](const TDocPage& w, const TDocPage& l) {
        ASSERT_EQ(l.ReferenceID() == nullptr, w.ReferenceID() == nullptr);
        if (!w.ReferenceID())
            return;
        // Compares texts rather than pointers, because the two drawings hold their own designation
        // objects.
        for (TAspectKind aspect : {asFunction, asLocation, asProduct})
            EXPECT_EQ(l.ReferenceID()->Aspects()->GetString(aspect),
                      w.ReferenceID()->Aspects()->GetString(aspect))
                << "aspect " << int(aspect);
    });
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<TProjectFamily>& PageSetupProjectFamilies()
{
    // Each kind listed must turn up in at least one saved project of the round-trip test, so a
    // kind added here needs a generator that produces it. Changing what a generator draws also
    // shifts every later draw from the same TRandom.
    static const std::vector<TProjectFamily> families = {
        {"list pages",
         {io_MasterData, io_MasterConnData, io_MasterIndexData, io_Criteria, io_ReplaceText,
          io_RepeatText},
         GenerateListPages,
         CompareListPages},
        {"page designations", {io_IEC750Data}, GeneratePageDesignations, ComparePageDesignations},
    };
    return families;
}

} // namespace cadtest
