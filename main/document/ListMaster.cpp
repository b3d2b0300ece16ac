/*
 * Holds the generation settings of list pages, keeps paired settings in step and duplicates
 * masters. In part and connection masters a data number and a sort field describe one key: each
 * setter stores its own value and moves the partner only when the value lies in the mapped range.
 * Their Copy builds a master of the same class, takes over the status word and the sort keys, then
 * leaves the common settings to CopyListSettingsTo, which duplicates the rule lists instead of
 * sharing them. The last method rewrites the percent lines of local user data.
 */
#include "document/ListMaster.h"

#include "document/DocPage.h"
#include "foundation/StringLists.h"

TListMaster::TListMaster() : FGroupLayers(std::make_unique<TStringList>())
{
    FGroupLayers->Add(QStringLiteral("0"));
}

TListMaster::~TListMaster() = default;

void TListMaster::CreateCriterias()
{
    Criterias = std::make_unique<TCriterias>();
}

void TListMaster::CreateRepeats()
{
    Repeats = std::make_unique<TRepeats>();
}

void TListMaster::CreateReplaces()
{
    Replaces = std::make_unique<TReplaces>();
}

void TListMaster::SetIntegerListSeparation(Integer Value)
{
    // Tested before the cast, so a number such as 3 leaves the old mode in place and never becomes
    // an enum value without a name.
    if (Value >= ls_None && Value <= ls_Lines)
        FListSeparation = TListSeparation(Value);
}

void TListMaster::SetStringSeparationLines(const String& Value)
{
    bool Ok = false;
    // " 12 " gives 12, while "200", "1.5" and an empty text give 1. The range is tested on the int
    // because a cast of 200 to signed char would already have changed the number.
    const int N = Value.trimmed().toInt(&Ok);
    FSeparationLines = Ok && N >= -128 && N <= 127 ? static_cast<signed char>(N) : 1;
}

void TListMaster::CopyListSettingsTo(TListMaster& C) const
{
    C.FStartPage = FStartPage;
    C.FEndPage = FEndPage;
    C.FGroupLayers->Assign(FGroupLayers.get());
    C.FListSeparation = FListSeparation;
    C.FSeparationLines = FSeparationLines;
    // The raw pointer from Copy passes into the ownership of the target. Where this master has no
    // list, the target's is left as it was, which is null in a newly made master.
    if (Criterias)
        C.Criterias.reset(Criterias->Copy());
    if (Repeats)
        C.Repeats.reset(Repeats->Copy());
    if (Replaces)
        C.Replaces.reset(Replaces->Copy());
}

int TListMaster::ListSizeIs() const
{
    return FStartPage.length() + 1 + FEndPage.length() + 1 + (Criterias ? Criterias->SizeIs() : 0) +
           (Repeats ? Repeats->SizeIs() : 0) + (Replaces ? Replaces->SizeIs() : 0);
}

bool TListMaster::AnyListSeparationWith(bool ADontBreak) const
{
    // Lines mode with a count of 0 or less is no separation by itself. With ADontBreak set, all
    // three modes answer true.
    return FListSeparation == ls_Page || (FListSeparation == ls_Lines && FSeparationLines > 0) ||
           (ADontBreak && (FListSeparation == ls_None || FListSeparation == ls_Lines));
}

TIndexMaster* TIndexMaster::Copy() const
{
    auto* R = new TIndexMaster();
    R->LStatus = LStatus;
    return R;
}

namespace {

// The sort field of data numbers 61 to 64 (name, type, article, function).
bool SymbolSortField(int16_t ADataNo, TMainTextType& AField)
{
    if (ADataNo < 61 || ADataNo > 64)
        return false;
    // Needs the four symbol fields to be consecutive enum values in the order of the numbers: 63
    // gives tt_SymbolName + 2, the article. AField is untouched on failure, so the setters can
    // ignore the result.
    AField = TMainTextType(tt_SymbolName + (ADataNo - 61));
    return true;
}

bool SymbolDataNo(TMainTextType AField, int16_t& ADataNo)
{
    if (AField < tt_SymbolName || AField > tt_SymbolFunction)
        return false;
    ADataNo = int16_t(61 + (AField - tt_SymbolName));
    return true;
}

} // namespace

TPartMaster::TPartMaster(TPageFunction APageFunction)
{
    // The setters are used so that the sort fields follow: pf_Comp ends up sorting by name, then
    // article. Other page functions keep the member defaults.
    if (APageFunction == pf_Unit) {
        SetDataNo1(61);
        SetDataNo2(61);
    } else if (APageFunction == pf_Comp) {
        SetDataNo1(61);
        SetDataNo2(63);
    }
    SetIncludeAdditionals(true);
}

void TPartMaster::SetDataNo1(int16_t Value)
{
    FDataNo1 = Value;
    SymbolSortField(Value, FSortField1);
}

void TPartMaster::SetDataNo2(int16_t Value)
{
    FDataNo2 = Value;
    SymbolSortField(Value, FSortField2);
}

void TPartMaster::SetSortField1(TMainTextType Value)
{
    FSortField1 = Value;
    SymbolDataNo(Value, FDataNo1);
}

void TPartMaster::SetSortField2(TMainTextType Value)
{
    FSortField2 = Value;
    SymbolDataNo(Value, FDataNo2);
}

TPartMaster* TPartMaster::Copy() const
{
    auto* R = new TPartMaster(pf_Part);
    // Must follow the construction, which switches IncludeAdditionals on; a source with that bit
    // cleared would otherwise get a copy with it set.
    R->LStatus = LStatus;
    R->SetSortField1(FSortField1);
    R->SetSortField2(FSortField2);
    R->FMajorSort = FMajorSort;
    R->FDatabase = FDatabase;
    CopyListSettingsTo(*R);
    return R;
}

int TPartMaster::SizeIs() const
{
    return int(sizeof(TPartMaster)) + FDatabase.length() + 1 + ListSizeIs();
}

TConnMaster::TConnMaster(TPageFunction APageFunction) : FListType(APageFunction)
{
    if (APageFunction == pf_Term || APageFunction == pf_PLC)
        FDataNo = 105;
    else if (APageFunction == pf_Cable) {
        FDataNo = 2;
        SetSymbOrder(true);
    }
}

void TConnMaster::SetDataNo(int16_t Value)
{
    FDataNo = Value;
    if (FListType == pf_Cable)
        return;
    // Both bases are taken whatever the list type: 107 and 207 both select tt_PinName + 2. Any
    // other number leaves the sort field alone.
    for (int Base : {105, 205})
        if (Value >= Base && Value <= Base + 3)
            FSortField = TMainTextType(tt_PinName + (Value - Base));
}

void TConnMaster::SetSortField(TMainTextType Value)
{
    FSortField = Value;
    if (FListType == pf_Cable || Value < tt_PinName || Value > tt_PinDescription)
        return;
    if (FListType == pf_Term)
        FDataNo = int16_t(105 + (Value - tt_PinName));
    else if (FListType == pf_PLC)
        FDataNo = int16_t(205 + (Value - tt_PinName));
}

TConnMaster* TConnMaster::Copy() const
{
    auto* R = new TConnMaster(FListType);
    R->LStatus = LStatus;
    // Assigned directly, not through the setters, so a number and sort field that do not
    // correspond are copied exactly as they are.
    R->FDataNo = FDataNo;
    R->FSortField = FSortField;
    CopyListSettingsTo(*R);
    return R;
}

int TConnMaster::SizeIs() const
{
    return int(sizeof(TConnMaster)) + ListSizeIs();
}

bool TLocalUserData::SetDataList(const TStrings* AList)
{
    bool Any = false;
    for (int I = 0; I < Count(); ++I) {
        // The percent sign must be the first character of the line.
        if (!Strings(I).startsWith(QLatin1Char('%')))
            continue;
        // Resolved on a copy; the stored line is replaced only when the call reports success.
        String S = Strings(I);
        if (ResolvePercentIndex(AList, S)) {
            SetStrings(I, S);
            Any = true;
        }
    }
    return Any;
}
