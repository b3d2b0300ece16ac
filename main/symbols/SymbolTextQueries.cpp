// Placed symbol: text and designation queries, the find walk, component strings, symbol data
// fields and the symbol-type caption lists of the dialogs.

#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/TextUtils.h"
#include "symbols/DataFieldServices.h"
#include "symbols/Symbol.h"

namespace {

// Gives null both when there are no symbol texts and when the name is a plain text rather than a
// TNameText, so callers need to test only the result.
TNameText* NameTextOf(const TSymbolTexts* T)
{
    return T ? dynamic_cast<TNameText*>(T->NameText()) : nullptr;
}

// Both bounds count: 300 and 309 are symbol fields, 299 and 310 are not. The data field queries
// below all rely on this range, except the one that asks for 301 alone.
bool IsSymbolField(Integer No)
{
    return No >= 300 && No <= 309;
}

} // namespace

// A symbol without texts counts as blank. The loop skips the name and leaves it for the last line,
// so it is examined only when all other texts are blank.
bool TGdrSymbol::SymbolTextsBlank() const
{
    if (!FSymbolTexts)
        return true;
    // The name last: its display form is the dear one to build.
    TGdrText* Name = FSymbolTexts->NameText();
    for (int I = 0; I < FSymbolTexts->Count(); ++I)
        if (TGdrText* T = FSymbolTexts->Items(I); T && T != Name && !T->IsBlank())
            return false;
    return !Name || Name->IsBlank();
}

// Names and other texts follow different rules. A name is tried as a wildcard pattern only if
// WithWildCards is set, and is otherwise compared whole, ignoring case. Other texts are tried both
// ways whatever the flag says, and never match when blank.
bool TGdrSymbol::CompareSymbolText(TMainTextType ATextType, bool WithWildCards, bool WithSubName,
                                   const String& AText) const
{
    if (!HasSymbolTexts())
        return false;
    TGdrText* T = FSymbolTexts->GetSymbText(ATextType);
    if (!T)
        return false;
    if (auto* Name = dynamic_cast<TNameText*>(T)) {
        // WithSubName decides which form of the name is compared; signals build the form with sub
        // name through a call of their own. AText must therefore be given in the same form, or the
        // whole comparison fails.
        String Value;
        if (!WithSubName)
            Value = Name->GetStringFullName();
        else if (FSymbolType1 == st_Signal)
            Name->GetFullNameSubName(Value, true);
        else
            Value = Name->GetStringFullNameSubName();
        if (WithWildCards)
            return WildCardMatch(AText, Value);
        return !IsBlank(Value) && Value.compare(AText, Qt::CaseInsensitive) == 0;
    }
    const String Value = T->TheText();
    if (IsBlank(Value))
        return false;
    return WildCardMatch(AText, Value) || Value.compare(AText, Qt::CaseInsensitive) == 0;
}

// Looks up one text by the type in R, or, for tt_None, walks through all texts over repeated
// calls. R holds the position of that walk, so the caller must pass the same record again,
// unaltered, to get the next hit. Any of the three lists may be null.
TGdrText* FindFigureText(TFindTextRec& R, TSymbolTexts* ATexts, TTexts* AFields,
                         TConnections* APins, bool APinBySubText)
{
    const Integer Type = R.TextType;
    // The range tests depend on the order of the enum: the symbol text types must stay together
    // between tt_SymbolName and tt_SymbolFunction, and the pin text types between tt_PinName and
    // tt_PinDescription.
    if (Type >= tt_SymbolName && Type <= tt_SymbolFunction) {
        TGdrText* T = ATexts ? ATexts->GetSymbText(Type) : nullptr;
        TGdrText* Found = T ? T->FindText(R.AllText, R.CaseCmp, R.FindText) : nullptr;
        // A name search with a sub text means a pin of the named symbol. The result is then the
        // pin's name text, and a symbol whose name fits but which lacks that pin gives null, not
        // its name.
        if (Found && !R.FindSubText.isEmpty() && Type == tt_SymbolName && APinBySubText) {
            Integer PinIndex = 0;
            TConnection* C = APins ? APins->TextFindNextConnection(PinIndex, R.CaseCmp, tt_PinName,
                                                                   R.FindSubText)
                                   : nullptr;
            return C && C->PinTexts() ? C->PinTexts()->PinNameText() : nullptr;
        }
        return Found;
    }
    if (Type == tt_DataField)
        return AFields ? AFields->FindText(R) : nullptr;
    if (Type >= tt_PinName && Type <= tt_PinDescription)
        return APins ? APins->FindConnectionText(R) : nullptr;
    if (Type != tt_None)
        return nullptr;
    // Every text: the symbol texts, then the data fields, then the pins, resumed where the last
    // call stopped.
    if (R.ConnIndex < 0) {
        if (!ATexts || R.TextIndex >= ATexts->Count()) {
            R.ConnIndex = 0;
            R.TextIndex = 0;
        } else if (TGdrText* Found = ATexts->FindText(R)) {
            return Found;
        } else {
            R.ConnIndex = 0;
            // TextIndex is shared by both text lists, so it must return to 0 or the first data
            // fields would be skipped.
            R.TextIndex = 0;
        }
    }
    // DataFieldsChecked tells the data field stage from the pin stage, as both can have ConnIndex
    // 0. Without it, a walk still at pin 0 would search the data fields again.
    if (R.ConnIndex == 0 && !R.DataFieldsChecked) {
        if (!AFields || R.TextIndex >= AFields->Count()) {
            R.DataFieldsChecked = true;
            R.TextIndex = 0;
        } else if (TGdrText* Found = AFields->FindText(R)) {
            return Found;
        } else {
            R.DataFieldsChecked = true;
            R.TextIndex = 0;
        }
    }
    if (R.DataFieldsChecked && R.ConnIndex >= 0 && APins)
        return APins->FindConnectionText(R);
    return nullptr;
}

TGdrText* TGdrSymbol::FindSymbolText(TFindTextRec& R)
{
    // The signal reference text hangs on FReference and not in the lists FindFigureText knows, so
    // it is handled here. It is found only when asked for by type; the walk over all texts does
    // not reach it.
    if (R.TextType == tt_SignalRef) {
        if (FReference)
            if (TRefText* T = FReference->RefTextObject())
                return T->FindPreText(R.AllText, R.CaseCmp, R.FindText);
        return nullptr;
    }
    // For wire numbers a sub text does not lead to a pin; the name text itself is returned.
    return FindFigureText(R, FSymbolTexts, FieldTexts(), FConnections,
                          FSymbolType1 != st_WireNumber);
}

// Without symbol texts all strings stay as constructed. A name with a reference ID fills both
// StringRefID, the ID alone, and StringFullName, the ID together with the name. Otherwise only the
// plain name is set, and StringRefID is left untouched.
TCompDataStrings TGdrSymbol::GetCompDataStrings() const
{
    TCompDataStrings R;
    if (!FSymbolTexts)
        return R;
    if (TNameText* Name = NameTextOf(FSymbolTexts); Name && Name->ReferenceID()) {
        const TRefIDSyntax Syntax = Name->GetSyntax();
        R.StringRefID =
            Name->ReferenceID()->GetDisplayRefName(false, String(), NameListFormat(), Syntax);
        R.StringFullName = Name->ReferenceID()->GetDisplayRefName(false, Name->TheText(),
                                                                  NameListFormat(), Syntax);
    } else {
        R.StringFullName = FSymbolTexts->Name();
    }
    R.StringArticle = FSymbolTexts->Article();
    R.StringType = FSymbolTexts->SymbType();
    R.StringFunction = FSymbolTexts->SymbFunction();
    return R;
}

// Takes over text, sub name and reference ID in turn. If either symbol lacks a name text, nothing
// changes; if this symbol's name is a plain text, only the text itself is taken.
void TGdrSymbol::AdoptFullNameFrom(const TGdrSymbol* ASymbol, TObject* ADrawing)
{
    if (!ASymbol || !ASymbol->FSymbolTexts || !HasSymbolTexts())
        return;
    TGdrText* OtherText = ASymbol->FSymbolTexts->NameText();
    TGdrText* MineText = FSymbolTexts->NameText();
    if (!OtherText || !MineText)
        return;
    MineText->SetTheText(OtherText->TheText());
    auto* Other = dynamic_cast<TNameText*>(OtherText);
    auto* Mine = dynamic_cast<TNameText*>(MineText);
    if (!Mine)
        return;
    Mine->SetSubName(Other ? Other->SubName() : String());
    TObjectRefID* OtherID = Other ? Other->ReferenceID() : nullptr;
    // A source without a reference ID clears the one here, so the adopted name does not keep
    // showing under its former ID.
    if (!OtherID) {
        Mine->SetReferenceID(nullptr);
        return;
    }
    // This name gets an ID object of its own, owned by Mine, and the contents are assigned into
    // it. Sharing the other symbol's object would tie the two names together.
    if (!Mine->ReferenceID())
        Mine->SetReferenceID(new TObjectRefID(Mine, OtherID->NotifyOwner()));
    Mine->ReferenceID()->Assign(OtherID);
    // Merging comes after Assign, so the document's store sees the adopted values. A null
    // ADrawing, or one that keeps no reference IDs, makes the cast or the lookup give null and
    // skips this step.
    if (auto* Document = dynamic_cast<IReferenceIDsDocument*>(ADrawing))
        if (TReferenceIDs* Store = Document->ReferenceIDs())
            Store->MergeReferenceID(Mine->ReferenceID());
}

void TGdrSymbol::CheckAndInsertReferenceID(TReferenceIDs* ReferenceIDs)
{
    TNameText* Name = NameTextOf(FSymbolTexts);
    if (!Name || !Name->ReferenceID() || !ReferenceIDs)
        return;
    // The owner is set before the merge, so that the store meets an ID that already points to this
    // name text.
    Name->ReferenceID()->SetOwner(Name);
    ReferenceIDs->MergeReferenceID(Name->ReferenceID());
}

void TGdrSymbol::GetUsedReferenceIDs(TReferenceIDs* ReferenceIDs) const
{
    TNameText* Name = NameTextOf(FSymbolTexts);
    if (Name && Name->ReferenceID() && ReferenceIDs)
        ReferenceIDs->GetUsedReferenceIDs(Name->ReferenceID());
}

bool TGdrSymbol::TextReferenceIdInUse(const String& ARefID, TAspectKind Aspect) const
{
    TNameText* Name = NameTextOf(FSymbolTexts);
    return Name && Name->ReferenceID() && Name->ReferenceID()->GetStringID(Aspect) == ARefID;
}

bool TGdrSymbol::ReferenceIDInUse(const TReferenceID* ARefID) const
{
    TNameText* Name = NameTextOf(FSymbolTexts);
    return Name && Name->ReferenceIDInUse(ARefID);
}

bool TGdrSymbol::ReferenceIDsInUse(const TRefIDRec& ARefID, const TAspectKindSet& Aspects) const
{
    TNameText* Name = NameTextOf(FSymbolTexts);
    return Name && TObjectRefID::Equals(Name->ReferenceID(), ARefID, Aspects);
}

// ---- data fields

bool TGdrSymbol::HasDataFields() const
{
    TTexts* F = FieldTexts();
    return F && F->Count() > 0;
}

// An ADataNo below 1 asks for any symbol field. With 305 only a field numbered 305 counts, and
// with 200 nothing can match, since the range test applies as well.
bool TGdrSymbol::HasSymbolDataFields(Integer ADataNo) const
{
    TTexts* F = FieldTexts();
    for (int I = 0; F && I < F->Count(); ++I) {
        const Integer No = DataFieldServices().FieldNumber(F->Items(I));
        if (IsSymbolField(No) && (ADataNo < 1 || No == ADataNo))
            return true;
    }
    return false;
}

bool TGdrSymbol::DataFieldInUse(Integer ADataNo, const String& AFieldName) const
{
    TDataFields* F = DataFields();
    return F && DataFieldServices().DataFieldInUse(F, ADataNo, AFieldName);
}

void TGdrSymbol::GetSymbolDataFieldNames(TStringList* AList) const
{
    TTexts* F = FieldTexts();
    for (int I = 0; F && I < F->Count(); ++I)
        if (IsSymbolField(DataFieldServices().FieldNumber(F->Items(I))))
            AList->Add(F->Items(I)->TheText());
}

// Blank values are left out, so positions here need not agree with those from
// GetSymbolDataFieldNames. With three fields, the second one blank, there are three names but two
// values.
void TGdrSymbol::GetSymbolDataFieldValues(TStringList* AList) const
{
    TTexts* F = FieldTexts();
    for (int I = 0; F && I < F->Count(); ++I)
        if (TGdrText* T = F->Items(I); IsSymbolField(DataFieldServices().FieldNumber(T)))
            if (const String V = T->GetPASDataText(); !IsBlank(V))
                AList->Add(V);
}

// AList is created only at the first matching field, so a null pointer that is still null
// afterwards means there was none. A list passed in is added to, not cleared. Blank values are
// kept here.
void TGdrSymbol::GetSymbolDataFields(Integer ADataNo, TStringList*& AList) const
{
    TTexts* F = FieldTexts();
    for (int I = 0; F && I < F->Count(); ++I) {
        TGdrText* T = F->Items(I);
        const Integer No = DataFieldServices().FieldNumber(T);
        if (!IsSymbolField(No) || (ADataNo >= 1 && No != ADataNo))
            continue;
        if (!AList)
            AList = new TStringList;
        // The field text goes along as the entry's object, and SetSymbolDataFields reads the field
        // name from it. The entry is only a pointer into this symbol, so the field must still
        // exist when the list is used.
        AList->AddObject(T->GetPASDataText(), T);
    }
}

// Takes a list as built by GetSymbolDataFields. Fields are matched by name and not by object, so
// values read from one symbol can be written to another that has fields of the same names. Entries
// without a counterpart are ignored.
void TGdrSymbol::SetSymbolDataFields(const TStringList* AList)
{
    TTexts* F = FieldTexts();
    if (!F || !AList)
        return;
    for (int I = 0; I < AList->Count(); ++I) {
        const auto* Named = dynamic_cast<const TGdrText*>(AList->Objects(I));
        const String FieldName = Named ? Named->TheText() : String();
        for (int K = 0; K < F->Count(); ++K) {
            TGdrText* T = F->Items(K);
            if (IsSymbolField(DataFieldServices().FieldNumber(T)) && T->TheText() == FieldName) {
                DataFieldServices().SetValueWrapped(T, AList->Strings(I));
                // Only the first field of that name takes the value; later ones with the same name
                // stay as they are.
                break;
            }
        }
    }
}

void TGdrSymbol::GetSymbolDBDataFields(TObjectList*& AList) const
{
    if (!HasSymbolDBDataFields())
        return;
    TTexts* F = FieldTexts();
    for (int I = 0; F && I < F->Count(); ++I)
        if (TGdrText* T = F->Items(I); DataFieldServices().FieldNumber(T) == 301) {
            if (!AList)
                AList = new TObjectList(0);
            // The list may already hold entries from earlier calls, so a field is added only if it
            // is not in it yet.
            if (AList->IndexOf(T) < 0)
                AList->Add(T);
        }
}

// ---- caption lists

void FillSymbolTypeCaptions(Byte AMode, TStrings* AStrings)
{
    std::vector<TSymbolType> Types;
    std::vector<TSymbolType> Starred;
    const auto Add = [&](std::initializer_list<TSymbolType> L) { Types.insert(Types.end(), L); };
    const auto AddStar = [&](std::initializer_list<TSymbolType> L) {
        Types.insert(Types.end(), L);
        Starred.insert(Starred.end(), L);
    };
    const bool Power = SettingBool(kk_EnablePowerTypes);
    if (AMode == 0) {
        // Runs over the enum values themselves, so a type inserted between st_Normal and st_Data
        // shows up in mode 0 without further change.
        for (int T = st_Normal; T <= st_Data; ++T)
            Types.push_back(TSymbolType(T));
        Add({st_NoneElectric, st_Support, st_Power, st_Cable, st_WireNumber, st_TestPoint,
             st_MultiSignal, st_Insertion, st_PlcRef, st_BusBar});
    } else if (AMode == 1 || AMode == 2) {
        switch (ProgramType()) {
        case 0:
            Add({st_Normal});
            AddStar({st_Signal});
            Add({st_Head});
            break;
        case 1:
            Add({st_Normal, st_Support, st_Head});
            break;
        case 2:
            // An OEM type other than 0, 1 or 2 adds no types here, and the caption list gets
            // nothing.
            if (OemType() == 0 || OemType() == 2) {
                Add({st_Normal, st_Relay, st_Open, st_Close, st_Switch, st_MasterRef, st_WithRef});
                AddStar({st_Reference, st_Signal, st_MultiSignal});
                Add({st_Terminal, st_Plc, st_PlcRef});
                AddStar({st_Data});
                Add({st_NoneElectric, st_Support});
                AddStar({st_Cable, st_WireNumber, st_BusBar});
                // The power types are added in two places because st_PowerFuse belongs after the
                // head symbol; both depend on the same setting.
                if (Power)
                    AddStar({st_PowerSource, st_PowerDistrb, st_PowerLoad, st_PowerCable,
                             st_CableDuct});
                AddStar({st_Insertion, st_LineConnect});
                Add({st_Head});
                if (Power)
                    AddStar({st_PowerFuse});
            } else if (OemType() == 1) {
                Add({st_Normal, st_MasterRef, st_WithRef});
                AddStar({st_Reference, st_Signal, st_Data});
                Add({st_NoneElectric, st_Support});
                AddStar({st_Insertion, st_LineConnect});
                Add({st_Head, st_Flow, st_Reduction});
            }
            break;
        case 3:
            Add({st_Normal, st_Relay, st_Open, st_Close, st_Switch, st_MasterRef, st_WithRef});
            AddStar({st_Reference, st_Signal, st_MultiSignal, st_Data});
            Add({st_NoneElectric, st_Support, st_Power});
            AddStar({st_TestPoint});
            Add({st_Head});
            break;
        case 4:
            Add({st_Normal});
            AddStar({st_Signal});
            Add({st_NoneElectric, st_Support, st_Head});
            break;
        default:
            break;
        }
    } else if (AMode == 3) {
        Add({st_None, st_Normal, st_Relay, st_Open, st_Close, st_Switch, st_Plc});
    }
    for (TSymbolType T : Types) {
        // For program type 0, mode 1 gives normal, signal and head, while mode 2 drops the starred
        // signal and gives normal and head.
        if (AMode == 2 && std::find(Starred.begin(), Starred.end(), T) != Starred.end())
            continue;
        AStrings->Add(GetSymbolTypeName(T));
    }
}

// The order must stay in step with SymbolSelectTypeOfIndex. Program types 2 and 3 get five
// entries, with their own type at index 3 and the last at 4; the others get four, which puts the
// last at index 3.
void FillSymbolSelectCaptions(TStrings* AStrings)
{
    AStrings->Add(QStringLiteral("AUTO"));
    AStrings->Add(GetLanguageText(171));
    AStrings->Add(GetLanguageText(OemType() == 1 ? 3000 : 1771));
    if (ProgramType() == 2)
        AStrings->Add(GetLanguageText(1770));
    else if (ProgramType() == 3)
        AStrings->Add(GetLanguageText(1951));
    AStrings->Add(GetLanguageText(1395));
}

TSymbolSelectType SymbolSelectTypeOfIndex(Integer AIndex)
{
    // Index 3 is a type of its own only where the list has the fourth entry; elsewhere it is
    // the last entry, which selects everything.
    switch (AIndex) {
    case 1:
        return ct_Symbols;
    case 2:
        return ct_Signals;
    case 3:
        if (ProgramType() == 2)
            return ct_WireNumbers;
        if (ProgramType() == 3)
            return ct_TestPoints;
        return ct_All;
    case 4:
        return ct_All;
    case 5:
        return ct_Insertion;
    default:
        // Index 0, the AUTO entry, ends up here, and so does a negative index such as -1 for no
        // selection.
        return ct_Auto;
    }
}
