// The data tags of a page's own texts (title, component texts, page data values): where their
// tag numbers are recorded ("[PageTags]") and how data lists reach them. The objects' tags are
// the container's.

#include "document/DocPageTags.h"

#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageRefFrameHandler.h"
#include "foundation/DataTags.h"
#include "foundation/Language.h"
#include "model/ApplicationData.h"
#include "model/CompTexts.h"
#include "model/Texts.h"
#include "symbols/SymbolList.h"

#include <memory>
#include <utility>

namespace {

const String PageTagsSection = QStringLiteral("[PageTags]");

class TPageTagEntry : public TObject {
public:
    // The page is only pointed to. The entry belongs to the page's FTagEntries, and a data list
    // that carries it must not free it.
    TPageTagEntry(TDocPage* APage, int ACode) : Page(APage), Code(ACode) {}
    TDocPage* Page;
    int Code;
};

// The tag number a text holds, 0 for none.
int TagOf(const String& AText)
{
    // A text without a tag gives 0, which the recording code treats as nothing to store.
    int N = 0;
    return GetDataTagNo(AText, N) ? N : 0;
}

int NameCount(const TStrings* AskData)
{
    // A missing name list counts as empty, which ends the loops over the page data values before
    // they touch it.
    return AskData ? AskData->Count() : 0;
}

String GroupValKey(Integer AGroupNo)
{
    // Group 0 has the bare key "Val", group 3 has "Val3". SetDataList writes the model value under
    // this key and GetDataList reads it back, so both must build it here.
    return AGroupNo == 0 ? QStringLiteral("Val") : QStringLiteral("Val%1").arg(AGroupNo);
}

void AttachCarrier(TStrings* AList, int APos, TObject* ACarrier)
{
    // A tag list takes the carrier through its own AddTagObject; any other list has it set as the
    // entry's object.
    if (auto* Tags = dynamic_cast<TTagStrings*>(AList))
        Tags->AddTagObject(APos, ACarrier);
    else
        AList->SetObjects(APos, ACarrier);
}

} // namespace

bool PageTagEntryCode(const TObject* ACarrier, TDocPage*& APage, int& ACode)
{
    // The type check tells a page text's entry from the other objects a list carries. Null also
    // gives false, and APage and ACode are then left unchanged.
    const auto* E = dynamic_cast<const TPageTagEntry*>(ACarrier);
    if (!E)
        return false;
    APage = E->Page;
    ACode = E->Code;
    return true;
}

TObject* TDocPage::PageTagEntry(int ACode)
{
    // One entry for each code, made at the first request and reused after that. The vector holds
    // pointers to the entries, so an address already handed to a list stays valid when the vector
    // grows.
    for (const auto& E : FTagEntries)
        if (static_cast<TPageTagEntry*>(E.get())->Code == ACode)
            return E.get();
    FTagEntries.push_back(std::make_unique<TPageTagEntry>(this, ACode));
    return FTagEntries.back().get();
}

bool TDocPage::SetDataTagNos(const TStrings* AskData)
{
    TApplicationData& Data = *ApplicationData();
    // Cleared first, so that a text that has lost its tag since the last run leaves no old number
    // behind.
    Data.EraseSection(PageTagsSection);
    bool Found = false;
    const auto Record = [&](const String& AKey, const String& AText) {
        // Only numbers above 0 are written; the readers take a missing key as 0 and skip that
        // text.
        if (const int N = TagOf(AText); N > 0) {
            Data.WriteInteger(PageTagsSection, AKey, N);
            Found = true;
        }
    };
    Record(QStringLiteral("Title"), Title());
    if (const TCompTexts* C = CompTexts()) {
        Record(QStringLiteral("Name"), C->Name());
        Record(QStringLiteral("Article"), C->Article());
        Record(QStringLiteral("Type"), C->SymbType());
        Record(QStringLiteral("Function"), C->SymbFunction());
    }
    const TLocalUserData* Local = LocalUserData();
    for (int I = 0; I < Local->Count() && I < NameCount(AskData); ++I)
        Record(AskData->Strings(I), Local->Strings(I));
    // The base call stands on the left so that it runs even when Found is already true.
    return TDrawingObjects::SetDataTagNos() || Found;
}

bool TDocPage::SetDataList(Integer AGroupNo, TStrings* AList, bool FilterModelData, bool WithLines,
                           TReferenceIDs* AReferenceIDs, const TStrings* AskData)
{
    if (!AList || AList->Count() == 0)
        return false;
    String ModelVal;
    // The filtered list borrows the entries' objects of AList: it must not free them.
    std::unique_ptr<TStringList> Filtered;
    TStrings* Values = AList;
    if (FilterModelData) {
        Filtered = std::make_unique<TStringList>(false);
        FilterModelDataList(AGroupNo, AList, Filtered.get(), ModelVal);
        Values = Filtered.get();
        // The value picked out by the filter is remembered only for a group with a model tag.
        // GetDataList later offers it as the current model.
        const String ModelKey =
            AGroupNo == 0 ? QStringLiteral("Tag") : QStringLiteral("Tag%1").arg(AGroupNo);
        if (!ApplicationData()
                 ->ReadString(QStringLiteral("[ModelTag]"), ModelKey, String())
                 .trimmed()
                 .isEmpty())
            ApplicationData()->WriteString(QStringLiteral("[ModelTag]"), GroupValKey(AGroupNo),
                                           ModelVal);
    }
    bool Changed = false;
    TApplicationData& Data = *ApplicationData();
    // The page's own texts belong to group 0 alone; other groups go straight to the objects.
    if (AGroupNo == 0 && Data.SectionExists(PageTagsSection)) {
        // The value of the page text recorded under AKey; the entry gets the text's carrier.
        const auto Lookup = [&](const String& AKey, int ACode, String& AValue) {
            // Goes from the text's key to its recorded tag number, and from that number to the
            // value in the list. If "Title" was recorded as 7, the value found under key "7"
            // becomes the title.
            const Integer N = Data.ReadInteger(PageTagsSection, AKey, 0);
            if (N < 1)
                return false;
            const Integer Pos = FindDataListKey(Values, QString::number(N));
            if (Pos <= 0 || Pos >= Values->Count())
                return false;
            AValue = Values->Strings(Pos);
            AttachCarrier(Values, Pos, PageTagEntry(ACode));
            Changed = true;
            return true;
        };
        String V;
        if (Lookup(QStringLiteral("Title"), pte_Title, V))
            SetTitle(V);
        String Name, Article, Type, Function;
        bool AnyComp = false;
        if (Lookup(QStringLiteral("Name"), pte_Name, V)) {
            AnyComp = true;
            TAspectArray<String> Aspects;
            // The value may hold reference designations in front of the name, as GetDataList
            // writes it, so the two are separated here.
            TRefIDUtils::UnpackString(V, false, Aspects, Name, true);
            TIdDescrStrDictionary* Dict = nullptr;
            const bool HasIDs = TRefIDUtils::GetIDAndDescrDictionary(Aspects, Dict);
            // Takes over the dictionary whether or not it holds any designations, so it is freed
            // on every path.
            std::unique_ptr<TIdDescrStrDictionary> DictOwner(Dict);
            if (HasIDs && AReferenceIDs)
                ReplaceReferenceID(std::unique_ptr<TObjectRefID>(
                    AReferenceIDs->MergeStringReferenceID(*Dict, this)));
        }
        // Lookup has to stand before the "||": the other way round, an earlier hit would skip it,
        // and the text would be neither read nor given its carrier.
        AnyComp = Lookup(QStringLiteral("Article"), pte_Article, Article) || AnyComp;
        AnyComp = Lookup(QStringLiteral("Type"), pte_Type, Type) || AnyComp;
        AnyComp = Lookup(QStringLiteral("Function"), pte_Function, Function) || AnyComp;
        // Without a hit among the four the component texts are not touched.
        if (AnyComp)
            SetPageCompTexts(Name, Article, Function, Type);
        TLocalUserData* Local = LocalUserData();
        // The codes run on from pte_LocalData: page data value 2 is carried as code 8.
        for (int I = 0; I < Local->Count() && I < NameCount(AskData); ++I)
            if (Lookup(AskData->Strings(I), pte_LocalData + I, V))
                Local->SetStrings(I, V);
    }
    String Unused;
    // The objects take their values from the same filtered list. The call comes first so that an
    // earlier change does not suppress it.
    Changed =
        TDrawingObjects::SetDataList(AGroupNo, Values, AReferenceIDs, WithLines, false, Unused) ||
        Changed;
    if (Filtered)
        Filtered->Clear();
    return Changed;
}

void TDocPage::ReplaceReferenceID(std::unique_ptr<TObjectRefID> ANew)
{
    // The old designation is kept alive to the end of the method, because the frame handler and
    // the symbols need it beside the new one. A first designation replaces nothing, so there is
    // nobody to tell.
    std::unique_ptr<TObjectRefID> Old = std::exchange(FReferenceID, std::move(ANew));
    if (!Old)
        return;
    TRefFrameHandler::PageRefIDReplaced(Old.get(), FReferenceID.get());
    // The symbols are moved from the old aspects to the new ones only if there is a new
    // designation.
    if (Symbols() && FReferenceID)
        Symbols()->ChangeReferenceIDs(nullptr, *Old->Aspects(), *FReferenceID->Aspects());
}

void TDocPage::GetDataList(Integer AGroupNo, TTagStrings* AList, Integer& NextGrpNo,
                           const TRefIDSyntax& ARefIDSyntax, bool WithModels, bool WithRefIDs,
                           bool WithLines, const TStrings* AskData, TStrings* ANames)
{
    const TApplicationData& Data = *ApplicationData();
    if (AGroupNo == 0 && Data.SectionExists(PageTagsSection)) {
        // The counterpart of Lookup in SetDataList: same section, keys and codes, so a value
        // listed here finds its way back to the same text. A text without a recorded number is
        // left out.
        const auto Put = [&](const String& AKey, int ACode, const String& AValue,
                             const String& ACaption) {
            const Integer N = Data.ReadInteger(PageTagsSection, AKey, 0);
            if (N <= 0)
                return;
            const String Key = QString::number(N);
            // Either list may be missing. Where both are given, the value and its caption stand
            // under the same key.
            if (AList)
                AList->AddTagObject(AddDataListValue(Key, AValue, String(), AList),
                                    PageTagEntry(ACode));
            if (ANames)
                AddDataListValue(Key, ACaption, String(), ANames);
        };
        const TCompTexts Empty;
        // A page without component texts uses an empty set, so its recorded tags are still listed,
        // without a text of their own.
        const TCompTexts& C = CompTexts() ? *CompTexts() : Empty;
        Put(QStringLiteral("Title"), pte_Title, Title(), GetLanguageText(176));
        Put(QStringLiteral("Name"), pte_Name, GetPageRefBet(ARefIDSyntax) + C.Name(),
            GetLanguageText(63));
        Put(QStringLiteral("Article"), pte_Article, C.Article(), GetLanguageText(64));
        Put(QStringLiteral("Type"), pte_Type, C.SymbType(), GetLanguageText(65));
        Put(QStringLiteral("Function"), pte_Function, C.SymbFunction(), GetLanguageText(66));
        const TLocalUserData* Local = LocalUserData();
        for (int I = 0; I < Local->Count() && I < NameCount(AskData); ++I)
            Put(AskData->Strings(I), pte_LocalData + I, Local->Strings(I), AskData->Strings(I));
    }
    TDrawingObjects::GetDataList(AGroupNo, AList, ANames, false, WithLines, WithRefIDs, WithModels,
                                 ARefIDSyntax, NextGrpNo);
    if (!AList)
        return;
    // The model choices go in after the entries, and a group without models gets neither a current
    // model nor a group number.
    AList->SetModels(GetDataTagValues(AGroupNo));
    if (AList->Models()) {
        AList->SetCurModel(
            Data.ReadString(QStringLiteral("[ModelTag]"), GroupValKey(AGroupNo), String()));
        AList->SetGroupNo(AGroupNo);
    }
}

void TDocPage::GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames, bool,
                           bool WithLines, bool WithRefIDs, bool WithModels,
                           const TRefIDSyntax& ARefIDSyntax, Integer& NextGrpNo)
{
    // Passes on to the page's own variant, whose arguments stand in another order. Without a
    // drawing there are no ask names, so the page data values are left out.
    GetDataList(AGroupNo, AList, NextGrpNo, ARefIDSyntax, WithModels, WithRefIDs, WithLines,
                Drawing() ? Drawing()->LocalAskData() : nullptr, ANames);
}
