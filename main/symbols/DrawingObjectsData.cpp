// The data lists of a container's groups: the answers of a sub-drawing's data query go into its
// objects, its questions come out of them, and a sub-drawing with models (variants) expands the
// chosen model into the values of its tags. The models live in the container's application data.

#include "designations/RefIDStrings.h"
#include "foundation/Language.h"
#include "foundation/StringLists.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/DrawingObjects.h"

#include <memory>

namespace {

// Group 0 uses the bare key and another group has its number appended, so "Tag" stays "Tag" for
// group 0 and becomes "Tag3" for group 3.
String GroupKey(const String& AKey, Integer AGroupNo)
{
    return AGroupNo == 0 ? AKey : AKey + QString::number(AGroupNo);
}

String TagValuesSection(Integer AGroupNo)
{
    return AGroupNo == 0 ? QStringLiteral("[TagValues]")
                         : QStringLiteral("[TagValues%1]").arg(AGroupNo);
}

// The tag number of a data-tag reference ("/@" followed by the number), 0 for anything else.
Integer ModelTagNumber(const String& ATag)
{
    // The marker may stand anywhere in the text; what precedes it is ignored.
    const int At = ATag.indexOf(QStringLiteral("/@"));
    if (At < 0)
        return 0;
    bool Ok = false;
    // The whole rest has to be a number: "/@ 12 " gives 12, while "/@12a" fails the conversion and
    // gives 0.
    const Integer N = ATag.mid(At + 2).trimmed().toInt(&Ok);
    return Ok ? N : 0;
}

// A ";" list whose items may be quoted.
std::unique_ptr<TStringList> SplitValues(const String& AText)
{
    auto L = std::make_unique<TStringList>();
    L->SetDelimiter(u';');
    SetDelimitedTextAnyQuote(L.get(), AText);
    return L;
}

// The pair (AKey, AValue) in key order; a key present takes the value.
void PutPair(TStrings* AList, const String& AKey, const String& AValue)
{
    // The sign carries the result. A positive number is the index of the value of a key already
    // present, which can't be 0 because a key stands before it. Otherwise it is the negated place
    // for a new pair: -4 puts the key at 4 and its value at 5.
    const Integer At = FindDataListInsertPos(AList, AKey);
    if (At > 0) {
        AList->SetStrings(At, AValue);
        return;
    }
    AList->Insert(-At, AKey);
    AList->Insert(-At + 1, AValue);
}

// The model data of a group: its model tag (blank when it has none), its current model and the
// "key=value" lines of its tag-values section.
struct TModelData {
    TModelData(const TApplicationData* AData, Integer AGroupNo)
    {
        // Without application data the fields stay empty, which the methods below treat as a group
        // without a model.
        if (!AData)
            return;
        Tag = AData->ReadString(QStringLiteral("[ModelTag]"), GroupKey("Tag", AGroupNo), String());
        Val = AData->ReadString(QStringLiteral("[ModelTag]"), GroupKey("Val", AGroupNo), String());
        AData->ReadSection(TagValuesSection(AGroupNo), &Values);
    }
    String Tag;
    String Val;
    TStringList Values;
};

} // namespace

// Offers one list of pairs in turn to the symbols, the free texts and the lines, and returns true
// when one of them reports a change. AList itself is altered: its entries are trimmed, and the
// filter may complete a model name in it. AModelVal is written by the filter alone.
bool TDrawingObjects::SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs,
                                  bool WithLines, bool FilterModelData, String& AModelVal)
{
    if (!AList || AList->Count() == 0)
        return false;
    const TSymbolListTagServices* S = TagServices();
    // TagServices does not check this particular function, so it is tested here, before the
    // caller's list is touched.
    if (S && !S->SetDataList)
        throw EInvalidOpException(
            QStringLiteral("The data lists of symbols cannot be reached: not registered"));
    // Trimming has to come before the filter, which compares tag numbers and model titles as exact
    // strings; " 12" would not match "12".
    for (int I = 0; I < AList->Count(); ++I)
        AList->SetStrings(I, AList->Strings(I).trimmed());
    // The filtered list borrows the objects of AList: it must not free them.
    std::unique_ptr<TStringList> Filtered;
    TStrings* Values = AList;
    if (FilterModelData) {
        Filtered = std::make_unique<TStringList>(false);
        FilterModelDataList(AGroupNo, AList, Filtered.get(), AModelVal);
        Values = Filtered.get();
    }
    bool Changed = false;
    if (S)
        Changed = S->SetDataList(*FSymbols, AGroupNo, Values, FLines, AReferenceIDs) || Changed;
    // The call stands to the left of ||, so it runs even when an earlier list has already reported
    // a change.
    if (HasTexts())
        Changed = FTexts->SetDataList(AGroupNo, Values, AReferenceIDs) || Changed;
    if (WithLines && HasLines())
        Changed = FLines->SetDataList(AGroupNo, Values, AReferenceIDs) || Changed;
    return Changed;
}

// The three kinds of objects add to the same lists and pass NextGrpNo on from one to the next.
// Callers in this class pass nil for a list they do not want. AskData and WithModels reach the
// symbols alone.
void TDrawingObjects::GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames,
                                  bool AskData, bool WithLines, bool WithRefIDs, bool WithModels,
                                  const TRefIDSyntax& ARefIDSyntax, Integer& NextGrpNo)
{
    const TSymbolListTagServices* S = TagServices();
    if (S && !S->GetDataList)
        throw EInvalidOpException(
            QStringLiteral("The data lists of symbols cannot be reached: not registered"));
    if (S)
        S->GetDataList(*FSymbols, AGroupNo, AList, ANames, AskData, WithRefIDs, WithModels,
                       ARefIDSyntax, NextGrpNo);
    if (HasTexts())
        FTexts->GetDataList(this, AGroupNo, AList, ANames, WithRefIDs, NextGrpNo);
    if (WithLines && HasLines())
        FLines->GetDataList(AGroupNo, AList, ANames, WithRefIDs, NextGrpNo);
}

// Passes the pairs through, but replaces the pair of the model tag by one pair per tag of the
// chosen model. With the tag "/@3", "Titles=A;B" and "5=10;20", the answer pair 3, B becomes 5,
// 20.
void TDrawingObjects::FilterModelDataList(Integer AGroupNo, TStrings* AInlist, TStrings* AOutList,
                                          String& AModelVal) const
{
    if (!AInlist || AInlist->Count() == 0)
        return;
    const TModelData M(ApplicationData(), AGroupNo);
    // A usable section needs the titles line and at least one tag line; with less, the input goes
    // through unchanged, objects included.
    if (M.Tag.trimmed().isEmpty() || M.Values.Count() < 2) {
        for (int I = 0; I < AInlist->Count(); ++I)
            AOutList->AddObject(AInlist->Strings(I), AInlist->Objects(I));
        return;
    }
    const String N = QString::number(ModelTagNumber(M.Tag));
    for (int I = 0; I + 1 < AInlist->Count(); I += 2) {
        if (AInlist->Strings(I) != N) {
            AOutList->AddObject(AInlist->Strings(I), AInlist->Objects(I));
            AOutList->AddObject(AInlist->Strings(I + 1), AInlist->Objects(I + 1));
            continue;
        }
        // Set before the search, so the caller gets the answer even when no title matches it.
        AModelVal = AInlist->Strings(I + 1);
        const auto Titles = SplitValues(M.Values.Values(QStringLiteral("Titles")));
        int Model = -1;
        // An exact match goes first: with the titles "A10;A1" the answer "A1" must select the
        // second model, whereas a search by beginning would stop at "A10".
        for (int K = 0; K < Titles->Count() && Model < 0; ++K)
            if (Titles->Strings(K) == AModelVal)
                Model = K;
        if (Model < 0)
            for (int K = 0; K < Titles->Count() && Model < 0; ++K)
                if (Titles->Strings(K).startsWith(AModelVal, Qt::CaseInsensitive)) {
                    // The answer is completed to the full title, in AModelVal and in the input
                    // list alike: "mod" with "Model 1;Model 2" becomes "Model 1". An empty answer
                    // that equals no title takes the first one.
                    Model = K;
                    AModelVal = Titles->Strings(K);
                    AInlist->SetStrings(I + 1, AModelVal);
                }
        // With an unknown model neither the model pair nor values for its tags reach the output.
        if (Model < 0)
            continue;
        for (int K = 0; K < M.Values.Count(); ++K) {
            const String Key = M.Values.Names(K);
            if (Key.compare(QStringLiteral("Titles"), Qt::CaseInsensitive) == 0)
                continue;
            // Position K in a tag's list belongs to the title at position K. A list that begins
            // with "/?" marks a tag that GetModelDataList has the user asked for; its answer
            // arrives as a pair of its own and must not be overwritten here.
            const auto PerModel = SplitValues(M.Values.ValueFromIndex(K));
            if (PerModel->Count() > 0 && PerModel->Strings(0) == QStringLiteral("/?"))
                continue;
            // A tag with fewer values than there are titles gets an empty value: "10;20" has
            // nothing for the third model.
            PutPair(AOutList, Key, Model < PerModel->Count() ? PerModel->Strings(Model) : String());
        }
    }
}

// Collects the group's tags in temporary lists, then hands on the tags to be asked together with
// one pair for the model tag. Without a model tag everything is handed on.
void TDrawingObjects::GetModelDataList(const TRefIDSyntax& ARefIDSyntax, Integer AGroupNo,
                                       TTagStrings* AList, TStrings* ANames, bool AskData,
                                       Integer& NextGrpNo)
{
    // A temporary list exists only for a list the caller passed; Take skips the missing one.
    auto Values = AList ? std::make_unique<TTagStrings>() : nullptr;
    auto Names = ANames ? std::make_unique<TStringList>() : nullptr;
    const TRefIDSyntax Syntax = ARefIDSyntax;
    GetDataList(AGroupNo, Values.get(), Names.get(), AskData, true, true, false, Syntax, NextGrpNo);
    const TModelData M(ApplicationData(), AGroupNo);
    const Integer N = ModelTagNumber(M.Tag);
    // Asked of the user: the stored value is "/?" alone or followed by ";".
    const auto Asked = [&](const String& AKey) {
        const String V = M.Values.Values(AKey);
        return V.left(2) == QStringLiteral("/?") && (V.size() == 2 || V[2] == u';');
    };
    const auto Take = [&](TStrings* AFrom, TStrings* ATo, const String& AModelEntry) {
        if (!AFrom || !ATo)
            return;
        if (M.Tag.trimmed().isEmpty()) {
            for (int I = 0; I < AFrom->Count(); ++I)
                ATo->AddObject(AFrom->Strings(I), AFrom->Objects(I));
            // The objects now hang on ATo, so the temporary list lets go of them before it is
            // destroyed.
            if (auto* T = dynamic_cast<TTagStrings*>(AFrom))
                for (int I = 0; I < T->Count(); ++I)
                    T->SetObjects(I, nullptr);
            return;
        }
        bool ModelPut = false;
        // Runs its body once per list. With N = 5 and the keys 3 and 7, the loop puts the model
        // pair before 7; with 3 and 4 the call after the loop appends it.
        const auto PutModel = [&] {
            if (ModelPut)
                return;
            ModelPut = true;
            ATo->Add(QString::number(N));
            ATo->Add(AModelEntry);
        };
        for (int I = 0; I + 1 < AFrom->Count(); I += 2) {
            const String Key = AFrom->Strings(I);
            if (Key.toInt() > N)
                PutModel();
            if (!Asked(Key))
                continue;
            ATo->AddObject(Key, AFrom->Objects(I));
            ATo->AddObject(AFrom->Strings(I + 1), AFrom->Objects(I + 1));
            // As above, the objects moved with the pair and must not stay in the temporary list
            // too.
            AFrom->SetObjects(I, nullptr);
            AFrom->SetObjects(I + 1, nullptr);
        }
        PutModel();
    };
    // The model entry shows the current model, or the tag itself while none is stored.
    Take(Values.get(), AList, M.Val.isEmpty() ? M.Tag : M.Val);
    Take(Names.get(), ANames, GetLanguageText(2576));
}

// Follows the chain of groups from 0: GetDataList turns Next into the number of the following
// group, and 0 ends the walk. In an empty container Next stays 0, so the loop runs once.
void TDrawingObjects::GetDataTagLists(const TRefIDSyntax& ARefIDSyntax, TTagStringsList*& ALists,
                                      bool AskData, bool WithRefIDs, bool WithModels)
{
    const bool Created = !ALists;
    Integer Group = 0;
    do {
        auto List = std::make_unique<TTagStrings>();
        Integer Next = Group;
        GetDataList(Group, List.get(), nullptr, AskData, true, WithRefIDs, WithModels, ARefIDSyntax,
                    Next);
        if (List->Count() > 0) {
            List->SetGroupNo(Group);
            if (!ALists)
                ALists = new TTagStringsList;
            // The owning list takes over the group's list here.
            ALists->Add(List.release());
        }
        Group = Next;
    } while (Group != 0);
    if (Created && ALists && ALists->Count() == 0)
        delete std::exchange(ALists, nullptr);
}
