/*
 * Holds the rules by which list rows are selected and their texts changed: criteria that accept or
 * reject a value, repeats that replace a text equal to the previous one, and replaces that name
 * another data field when a text is blank. Each rule is tied to a data number, and repeats and
 * replaces also match on a name. The list classes walk their items in order and pass over entries
 * of a foreign type. Criteria and replaces leave their state alone when checked, but repeats
 * remember the last text, so their rows must come in output order and ClearLastText has to
 * separate one run from the next.
 */
#include "document/ListCriteria.h"

#include "foundation/SymbolTypeNames.h"
#include "foundation/TextUtils.h"

#include <array>

TCriteria* TCriteria::Copy() const
{
    auto* R = new TCriteria();
    R->LStatus = LStatus;
    R->FDataNo = FDataNo;
    R->FName = FName;
    R->FOpp = FOpp;
    R->FCritText = FCritText;
    R->fCritOnAccessories = fCritOnAccessories;
    return R;
}

int TCriteria::SizeIs() const
{
    // An estimate rather than an exact size: it adds the lengths in characters to the size of the
    // object.
    return int(sizeof(TCriteria)) + FName.length() + FCritText.length() + 2;
}

bool TCriteria::CheckCriteria(const String& AData) const
{
    // Unless case matters, both sides are put in upper case; changing one only would make equal
    // texts differ.
    const String Crit = CaseSensitive() ? FCritText : FCritText.toUpper();
    const String Data = CaseSensitive() ? AData : AData.toUpper();
    switch (FOpp) {
    case op_Equal:
        return WildCardMatch(Crit, Data);
    case op_NotEqual:
        return !WildCardMatch(Crit, Data);
    case op_Greater:
        return NaturalGreater(Data, Crit);
    // "Less" is the same comparison with its arguments exchanged. Wildcards have a meaning only
    // for equal and not equal.
    case op_Less:
        return NaturalGreater(Crit, Data);
    }
    return false;
}

namespace {

// The position in the table is the numeric value of TOpp, so the order must follow that type:
// StringOpp uses it as an index and SetStringOpp casts it back.
const std::array<const char*, 4> OppTexts = {"=", ">", "<", "<>"};

} // namespace

void TCriteria::SetIntegerOpp(Integer Value)
{
    // A number outside the range is ignored and the former operator stays, which keeps the index
    // into OppTexts valid. SetStringOpp likewise ignores an unknown text.
    if (Value >= op_Equal && Value <= op_NotEqual)
        FOpp = TOpp(Value);
}

String TCriteria::StringOpp() const
{
    return QLatin1String(OppTexts[size_t(FOpp)]);
}

void TCriteria::SetStringOpp(const String& Value)
{
    for (size_t I = 0; I < OppTexts.size(); ++I)
        if (Value == QLatin1String(OppTexts[I]))
            FOpp = TOpp(I);
}

namespace {

template <class TList, class TItem> TList* CopyList(const TList& ASource)
{
    auto* R = new TList();
    for (int I = 0; I < ASource.Count(); ++I)
        if (const auto* Item = dynamic_cast<const TItem*>(ASource.GetItem(I)))
            R->Add(Item->Copy());
    return R;
}

int ItemsSize(const TObjectList& AList)
{
    int N = 0;
    for (int I = 0; I < AList.Count(); ++I)
        if (const TMainObject* O = AList.GetItem(I))
            N += O->SizeIs();
    return N;
}

} // namespace

TCriteria* TCriterias::Criteria(int AIndex) const
{
    return dynamic_cast<TCriteria*>(GetItem(AIndex));
}

TCriterias* TCriterias::Copy() const
{
    return CopyList<TCriterias, TCriteria>(*this);
}

int TCriterias::SizeIs() const
{
    return ItemsSize(*this);
}

bool TCriterias::OrCriterias() const
{
    // The first criterion decides for the whole list whether its members are joined by "or" or by
    // "and"; the setting of the later ones isn't looked at.
    return Count() > 0 && Criteria(0) && Criteria(0)->OrCriteria();
}

// Stops as soon as the answer is certain. With the results false, true an "or" list gives true at
// the second, and an "and" list gives false at the first. An empty list accepts everything.
bool TCriterias::Check(const std::function<bool(const TCriteria&)>& ATest) const
{
    const bool Or = OrCriterias();
    for (int I = 0; I < Count(); ++I) {
        const TCriteria* C = Criteria(I);
        if (!C)
            continue;
        const bool Passed = ATest(*C);
        if (Or && Passed)
            return true;
        if (!Or && !Passed)
            return false;
    }
    return !Or || Count() == 0;
}

bool TCriterias::CheckStringListData(const TStrings* AList, int NameIndex, int ArtIndex,
                                     int TypeIndex) const
{
    return Check([&](const TCriteria& C) {
        int Index = -1;
        switch (C.DataNo()) {
        case 61:
            Index = NameIndex;
            break;
        case 62:
            Index = TypeIndex;
            break;
        case 63:
            Index = ArtIndex;
            break;
        default:
            // Criteria on other data can't be judged from this row and count as passed, as do
            // those whose column index is negative. In an "or" list one such criterion accepts the
            // row.
            return true;
        }
        if (Index < 0)
            return true;
        // A nil list or a row too short for the column is tested as an empty text.
        return C.CheckCriteria(AList && Index < AList->Count() ? AList->Strings(Index) : String());
    });
}

bool TCriterias::WirenumberIsCriteria() const
{
    const String WireNumber = GetSymbolTypeName(st_WireNumber);
    // The text is compared exactly, including case, with the name GetSymbolTypeName gives;
    // wildcards aren't applied.
    for (int I = 0; I < Count(); ++I)
        if (const TCriteria* C = Criteria(I); C && C->DataNo() == 82 && C->CritText() == WireNumber)
            return true;
    return false;
}

TRepeat* TRepeat::Copy() const
{
    auto* R = new TRepeat();
    R->LStatus = LStatus;
    R->FDataNo = FDataNo;
    R->FName = FName;
    R->FRepeatText = FRepeatText;
    // The last text isn't copied, so the copy starts without a previous row.
    return R;
}

int TRepeat::SizeIs() const
{
    return int(sizeof(TRepeat)) + FName.length() + FRepeatText.length() + FLastText.length();
}

TRepeat* TRepeats::Item(int AIndex) const
{
    return dynamic_cast<TRepeat*>(GetItem(AIndex));
}

TRepeats* TRepeats::Copy() const
{
    return CopyList<TRepeats, TRepeat>(*this);
}

int TRepeats::SizeIs() const
{
    return ItemsSize(*this);
}

// For the texts K1, K1, K2 it answers false, true, false. NewData is written only when the answer
// is true, and only the first entry with this number and name is used.
bool TRepeats::CheckRepeat(Integer ADataNo, const String& AName, const String& AData,
                           String& NewData)
{
    for (int I = 0; I < Count(); ++I) {
        TRepeat* R = Item(I);
        if (!R || R->DataNo() != ADataNo || R->Name() != AName)
            continue;
        // A blank text never counts as a repetition, so empty rows following each other stay as
        // they are.
        const bool Repeated = !IsBlank(R->LastText()) && R->LastText() == AData;
        if (Repeated)
            NewData = R->RepeatText();
        // Stored after the comparison, and the original text rather than the replacement, so a
        // third equal row is recognised too.
        R->SetLastText(AData);
        return Repeated;
    }
    return false;
}

void TRepeats::ClearLastText()
{
    for (int I = 0; I < Count(); ++I)
        if (TRepeat* R = Item(I))
            R->SetLastText(String());
}

TReplace* TReplace::Copy() const
{
    auto* R = new TReplace();
    R->LStatus = LStatus;
    R->FDataNo = FDataNo;
    R->FName = FName;
    R->FDataNo2 = FDataNo2;
    R->FName2 = FName2;
    return R;
}

int TReplace::SizeIs() const
{
    return int(sizeof(TReplace)) + FName.length() + FName2.length() + 2;
}

TReplace* TReplaces::Item(int AIndex) const
{
    return dynamic_cast<TReplace*>(GetItem(AIndex));
}

TReplaces* TReplaces::Copy() const
{
    return CopyList<TReplaces, TReplace>(*this);
}

int TReplaces::SizeIs() const
{
    return ItemsSize(*this);
}

// Applies only where the data is blank, and then the first matching entry names the field to use
// instead. When the answer is false both outputs keep their values. The new field is not checked
// for a further replacement.
bool TReplaces::CheckReplace(Integer ADataNo, const String& AName, const String& AData,
                             Integer& NewDataNo, String& NewName) const
{
    if (!IsBlank(AData))
        return false;
    for (int I = 0; I < Count(); ++I)
        if (const TReplace* R = Item(I); R && R->DataNo() == ADataNo && R->Name() == AName) {
            NewDataNo = R->DataNo2();
            NewName = R->Name2();
            return true;
        }
    return false;
}
