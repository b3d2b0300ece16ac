/*
 * Collects the components drawn on pages into a list of entries, merges the symbols that stand for
 * one part or device, and then sorts, counts and trims the list. GetComponents hands objects to
 * InsertComponent, which asks the chosen finder for a match and then appends through
 * InsertCompData or merges through UpdateCompData. The finders rest on hash indexes that are
 * marked invalid when order or naming changes and are rebuilt at the next lookup. Entries point to
 * drawing objects they do not own, so ObjectRemoved drops the list when a held one goes.
 * GetFirstNames and CountMajor compare neighbours and therefore need a sorted list.
 */
#include "symbols/ComponentSort.h"

#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "foundation/DefsObject.h"
#include "foundation/ListItems.h"
#include "foundation/LogMessages.h"
#include "foundation/Quantities.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/TextUtils.h"
#include "model/CompTexts.h"
#include "model/Line.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connections.h"
#include "symbols/DataFieldServices.h"
#include "symbols/MecComps.h"
#include "symbols/NameText.h"
#include "symbols/StringTable.h"

#include <algorithm>
#include <cmath>

namespace {

TNameText* NameTextOf(const TGdrSymbol* S)
{
    return S && S->SymbolTexts() ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()) : nullptr;
}

// The symbol's data fields as the text list they are; nil without any.
TTexts* FieldsOf(const TGdrSymbol* S)
{
    return S->HasDataFields() && S->DataFieldList() ? &S->DataFieldList()->FieldTexts() : nullptr;
}

// A number written in a data field; nothing for a blank or damaged text.
std::optional<double> FieldNumber(TGdrText* AField)
{
    double V = 0;
    // Infinity and NaN are refused as well as unreadable text, because the result is multiplied
    // into an entry's quantity and would spoil each later sum.
    if (!AField || !TryStrToFloat(Trim(AField->GetPASDataText()), V) || !std::isfinite(V))
        return std::nullopt;
    return V;
}

// The first data field of the symbol whose own text is AName (case-sensitive).
TGdrText* NamedField(const TGdrSymbol* S, const String& AName)
{
    const TTexts* F = FieldsOf(S);
    for (int I = 0; F && I < F->Count(); ++I)
        if (TGdrText* T = F->Items(I); T && T->TheText() == AName)
            return T;
    return nullptr;
}

// The first pin in no join group whose reference is active.
const TConnection* FirstActiveReference(const TGdrSymbol* S)
{
    const TConnections* C = S->Connections();
    for (int I = 0; C && I < C->Count(); ++I)
        if (const TConnection* P = (*C)[I]; P && !P->JointTo() && P->HasActiveReference())
            return P;
    return nullptr;
}

String PinNameOf(const TConnection* C)
{
    return C && C->PinTexts() ? C->PinTexts()->PinName() : String();
}

bool IsDataSymbol(const TMainObject* O)
{
    // The cast gives null for a null object too, so callers may pass an entry's FAObject before
    // anything is set in it.
    const auto* S = dynamic_cast<const TGdrSymbol*>(O);
    return S && S->SymbolType1() == st_Data;
}

} // namespace

// ---- TCompData

TCompData::TCompData() = default;

TCompData::~TCompData()
{
    // A TMecData belongs to the entry and goes with it, while a symbol in the same field belongs
    // to the drawing and must stay. The cast tells them apart, and SetMecObject lets in no other
    // kind.
    if (dynamic_cast<TMecData*>(FMecObject))
        delete FMecObject;
}

TGdrSymbol* TCompData::Symbol() const
{
    return dynamic_cast<TGdrSymbol*>(FAObject);
}

void TCompData::KeysChanged()
{
    // An entry without a list has no index to keep up, so its texts may change silently. Once
    // FSorter is set, each change of the name, article or reference has to come through here, or
    // the finders would go on looking under the old keys.
    if (FSorter)
        FSorter->EntryKeysChanged(this);
}

void TCompData::Borrow(const TObject* AObject)
{
    if (FSorter && AObject)
        FSorter->Borrow(AObject);
}

namespace {

// A device key's name and group (DeviceKey: the group follows the last separator).
String DeviceName(const String& AKey)
{
    // The last separator is taken, so a name that holds the separator character itself still
    // splits in the right place: the group behind it is a plain number.
    return AKey.left(AKey.lastIndexOf(u'\x1f'));
}

String DeviceGroup(const String& AKey)
{
    return AKey.mid(AKey.lastIndexOf(u'\x1f') + 1);
}

const String GroupZero = QStringLiteral("0");

} // namespace

// Gives the counted quantity of a device as a reference into the hash, so it must be used before
// the hash changes again. Group 0 means "group not known" and matches any group of the same name.
// A device not met before starts at 0.
double& TCompData::DeviceCount(const String& AKey)
{
    if (auto It = FDeviceQuantities.find(AKey); It != FDeviceQuantities.end())
        return It.value();
    const String Name = DeviceName(AKey);
    QStringList& Keys = FDeviceKeysByName[Name];
    if (!Keys.isEmpty()) {
        // A request without a group falls to the first key noted for the name. With "K1" held in
        // groups 2 and 3, a request for K1 in group 0 reads and changes the count of group 2.
        if (DeviceGroup(AKey) == GroupZero)
            return FDeviceQuantities[Keys.first()];
        const String Zero = Name + u'\x1f' + GroupZero;
        // The first real group takes over what was counted under group 0. If K1 stood in group 0
        // with 2 and group 3 is asked for, the key becomes group 3 and keeps the 2; a later group
        // 4 finds no zero key and starts its own count at 0.
        if (const qsizetype At = Keys.indexOf(Zero); At >= 0) {
            Keys[At] = AKey;
            const double Counted = FDeviceQuantities.take(Zero);
            return FDeviceQuantities[AKey] = Counted;
        }
    }
    Keys.append(AKey);
    return FDeviceQuantities[AKey] = 0;
}

void TCompData::ForgetDevice(const String& AKey)
{
    // The quantity and the key list by name must lose the key together. A key left in the list
    // would make DeviceCount answer for a device that is gone and create its count anew.
    FDeviceQuantities.remove(AKey);
    const String Name = DeviceName(AKey);
    auto It = FDeviceKeysByName.find(Name);
    if (It == FDeviceKeysByName.end())
        return;
    It->removeAll(AKey);
    if (It->isEmpty())
        FDeviceKeysByName.erase(It);
}

// Copies the texts of whichever kind of object the entry stands for: symbol, part line, loose
// texts or page. Fields that a kind does not supply keep their values. A symbol without texts
// returns before the keys are touched, since nothing has changed.
void TCompData::SetCmpData(TMainObject* O, bool DoAddName)
{
    if (auto* S = dynamic_cast<TGdrSymbol*>(O)) {
        if (!S->HasSymbolTexts())
            return;
        const TSymbolTexts* T = S->SymbolTexts();
        FCmpName = T->StringName();
        FCmpSubName = T->StringSubName();
        FCmpType = T->SymbType();
        FCmpArticle = T->Article();
        FCmpFunction = T->SymbFunction();
        if (const TGdrText* A = T->ArticleText()) {
            // Only the low byte of the group number is the section, so 258 (0x102) gives 2.
            FSubDrawingSection = A->GroupNo() & 0xFF;
            FArticleTag = Integer(A->Tag());
        }
        if (TNameText* N = NameTextOf(S)) {
            FReferenceID = N->ReferenceID();
            Borrow(FReferenceID);
        }
        // Cleared first, so that reading a second symbol into the same entry replaces the
        // accessories instead of adding to them.
        FAccessoryProcessedSymbols.clear();
        if (const TElComponent* C = S->Component(); C && C->Accessories())
            for (int I = 0; I < C->Accessories()->Count(); ++I) {
                const TAccessoryQuantity* A = C->Accessories()->Items(I);
                FAccessoryProcessedSymbols.push_back({nullptr, A->Article(), A->TypeText(),
                                                      A->FunctionText(), A->Quantity(), false});
            }
    } else if (auto* L = dynamic_cast<TGdrLine*>(O)) {
        if (const TLineTexts* T = L->PartLine() ? L->LineTexts() : nullptr) {
            FCmpName = T->StringName();
            FCmpType = T->SymbType();
            FCmpArticle = T->Article();
            FCmpFunction = T->SymbFunction();
        }
    } else if (auto* C = dynamic_cast<TCompTexts*>(O)) {
        FCmpType = C->SymbType();
        FCmpArticle = C->Article();
        FCmpFunction = C->SymbFunction();
        // The name of loose texts is taken only on request; the callers that make extra articles
        // leave it out and force the name of the owning entry instead.
        if (DoAddName)
            FCmpName = C->Name();
    } else if (const auto* P = dynamic_cast<const IComponentPage*>(O)) {
        FCmpName = P->GetPageCompText(tt_SymbolName);
        FCmpType = P->GetPageCompText(tt_SymbolType);
        FCmpArticle = P->GetPageCompText(tt_SymbolArticle);
        FCmpFunction = P->GetPageCompText(tt_SymbolFunction);
    }
    KeysChanged();
}

// Completes an entry from a further symbol that merges into it. Texts already present win, so the
// first symbol with a non-blank article, type or function decides it. Objects other than symbols
// with texts change nothing.
void TCompData::UpdateCmpData(TMainObject* O)
{
    auto* S = dynamic_cast<TGdrSymbol*>(O);
    if (!S || !S->HasSymbolTexts())
        return;
    const TSymbolTexts* T = S->SymbolTexts();
    bool Changed = false;
    // The symbol's text is read only for a blank field (most entries have all four).
    const auto Fill = [&Changed, T](String& AField, TMainTextType AType) {
        if (!IsBlank(AField))
            return;
        if (const String V = T->GetSymbStringText(AType); V != AField) {
            AField = V;
            Changed = true;
        }
    };
    Fill(FCmpName, tt_SymbolName);
    Fill(FCmpArticle, tt_SymbolArticle);
    Fill(FCmpType, tt_SymbolType);
    Fill(FCmpFunction, tt_SymbolFunction);
    // The group follows the latest symbol even when no text was filled in. It is not part of an
    // index key, so it does not count as a change that calls for re-keying.
    FCmpGroupIndex = S->MainGroupIndex();
    if (Changed)
        KeysChanged();
}

String TCompData::GetCompText(TMainTextType ATextType) const
{
    switch (ATextType) {
    case tt_SymbolName:
        return FCmpName;
    case tt_SymbolType:
        return FCmpType;
    case tt_SymbolArticle:
        return FCmpArticle;
    case tt_SymbolFunction:
        return FCmpFunction;
    default:
        return {};
    }
}

String TCompData::GetDataStr(TMainTextType ATextType, Integer AOrder) const
{
    // Only the name has an ordered form with reference and sub name; the other texts are returned
    // as stored. The result serves as a sort text in GetDataStrings.
    if (ATextType != tt_SymbolName)
        return GetCompText(ATextType);
    String R = FReferenceID ? FReferenceID->GetOrderStringName(AOrder, FCmpName) : FCmpName;
    if (!IsBlank(FCmpSubName))
        R += SettingChar(kk_SubNamePreText) + FCmpSubName;
    return R;
}

void TCompData::DoForceName(const String& AName, bool NameAsSubName)
{
    // With NameAsSubName the entry's own name is kept behind the forced one: "K1" forced on "A"
    // gives K1, the sub name separator, then A. Otherwise the own name is lost.
    FCmpName = NameAsSubName ? AName + SettingChar(kk_SubNamePreText) + FCmpName : AName;
    KeysChanged();
}

void TCompData::DoForceRefID(TObjectRefID* ARefID)
{
    FReferenceID = ARefID;
    Borrow(ARefID);
    KeysChanged();
}

void TCompData::GetCmpFullName(String& AName, const TRefIDSyntax& ASyntax) const
{
    AName = FReferenceID
                ? FReferenceID->GetDisplayRefName(false, FCmpName, NameListFormat(), ASyntax)
                : FCmpName;
}

String TCompData::GetStringCmpFullName(const TRefIDSyntax& ASyntax) const
{
    String R;
    GetCmpFullName(R, ASyntax);
    return R;
}

String TCompData::GetStringCmpFullNameInclSubName(const TRefIDSyntax& ASyntax) const
{
    String R = GetStringCmpFullName(ASyntax);
    if (!FCmpSubName.isEmpty())
        R += SettingChar(kk_SubNamePreText) + FCmpSubName;
    return R;
}

String TCompData::GetStringReferenceID(const TRefIDSyntax& ASyntax) const
{
    return FReferenceID
               ? FReferenceID->GetDisplayRefName(false, String(), NameListFormat(), ASyntax)
               : String();
}

String TCompData::GetSymbolDataValue(const String& AName) const
{
    // Fields of merged symbols are appended in the order they came, so where two symbols carry a
    // field of the same text, the value of the earlier one is returned.
    for (TGdrText* F : FDataFields)
        if (F->TheText() == AName)
            return F->GetPASDataText();
    return {};
}

void TCompData::GetDataFields(const TTexts* ADataFields)
{
    if (!ADataFields || ADataFields->Count() == 0)
        return;
    const TFigureDataFieldServices& Services = DataFieldServices();
    for (int I = 0; I < ADataFields->Count(); ++I) {
        TGdrText* T = ADataFields->Items(I);
        if (!T)
            continue;
        const Integer No = Services.FieldNumber(T);
        // Field numbers 300 to 309 are taken, both ends included, and only with content. The entry
        // keeps the pointer and not the text, hence the Borrow: the field has to outlive the entry
        // or be reported through ObjectRemoved.
        if (No >= 300 && No <= 309 && !IsBlank(T->GetPASDataText())) {
            FDataFields.push_back(T);
            Borrow(T);
        }
    }
}

void TCompData::SetStatusBit(Byte StatusBit, bool SetIt)
{
    FStatus = SetIt ? Byte(FStatus | StatusBit) : Byte(FStatus & ~StatusBit);
}

double TCompData::Quantity() const
{
    return DecodeQuantity(FQuantity);
}

void TCompData::SetQuantity(double Value)
{
    EncodeQuantity(FQuantity, Value);
}

double TCompData::TotalQuantity() const
{
    return DecodeQuantity(FTotalQuantity);
}

void TCompData::SetTotalQuantity(double Value)
{
    EncodeQuantity(FTotalQuantity, Value);
}

void TCompData::SetAObject(TMainObject* Value)
{
    FAObject = Value;
    Borrow(Value);
}

void TCompData::SetPage(TMainObject* Value)
{
    FPage = Value;
    Borrow(Value);
}

void TCompData::AddPage(TMainObject* APage)
{
    // Small lists are searched; a set answers for the long ones.
    constexpr std::size_t SetFrom = 16;
    // The first 16 pages are looked up by a plain search. When the 16th goes in, the set is filled
    // with all of them at that moment; from the 17th on the set alone decides, so a page left out
    // of it would be listed twice. FPageList keeps the order of arrival throughout.
    if (FPageList.size() < SetFrom) {
        if (std::find(FPageList.begin(), FPageList.end(), APage) != FPageList.end())
            return;
        FPageList.push_back(APage);
        if (FPageList.size() == SetFrom)
            FPageSet.insert(FPageList.begin(), FPageList.end());
    } else if (FPageSet.insert(APage).second) {
        FPageList.push_back(APage);
    }
    Borrow(APage);
}

void TCompData::SetStringCmpName(const String& Value)
{
    FCmpName = Value;
    KeysChanged();
}

void TCompData::SetMecObject(TMainObject* Value)
{
    // The first accepted object stays, and later calls are ignored. Only a symbol or a TMecData is
    // let in, since the destructor must be able to tell what it owns. A TMecData is not registered
    // with Borrow because the entry takes it over.
    if (FMecObject || !(dynamic_cast<TGdrSymbol*>(Value) || dynamic_cast<TMecData*>(Value)))
        return;
    FMecObject = Value;
    if (dynamic_cast<TGdrSymbol*>(Value))
        Borrow(Value);
}

void TCompData::SetMecPage(TMainObject* Value)
{
    FMecPage = Value;
    Borrow(Value);
}

bool TCompData::IsCable() const
{
    const TGdrSymbol* S = Symbol();
    return S && S->SymbolType1() == st_Cable;
}

bool TCompData::IsTerminal() const
{
    const TGdrSymbol* S = Symbol();
    return S && S->SymbolType1() == st_Terminal;
}

bool TCompData::IsJumperLink() const
{
    const auto* L = dynamic_cast<const TGdrLine*>(FAObject);
    // A jumper counts here only if it is also a part line. One that is no part line answers false
    // here and in IsLine, so the two tests are not opposites.
    return L && L->JumperLink() && L->PartLine();
}

bool TCompData::IsLine() const
{
    const auto* L = dynamic_cast<const TGdrLine*>(FAObject);
    return L && !L->JumperLink();
}

String TCompData::StringCmpSymbolType() const
{
    const TGdrSymbol* S = Symbol();
    return S ? GetSymbolTypeName(S->SymbolType1()) : String();
}

String TCompData::StringIntCmpSymbolType() const
{
    const TGdrSymbol* S = Symbol();
    return S ? String::number(int(S->SymbolType1())) : String();
}

// ---- TComponentSort

TComponentSort::TComponentSort(IComponentDocument* ADrawing)
    : FDrawing(ADrawing), FPageQuantityList(std::make_unique<TNameStringList>()),
      FIndexGeneration(TReferenceID::TextGeneration()), FIndexNameFormat(NameListFormat()),
      FIndexSyntax(Syntax())
{
    FPageQuantityList->SetSorted(true);
    // Matching by article is the default; a list that merges by component name has to call
    // UseCompFinder before collecting.
    UsePartFinder();
}

TComponentSort::~TComponentSort()
{
    ReleaseEntries();
}

void TComponentSort::ObjectNotify(TObject* Item, TListNotification Action)
{
    // The link to the sorter follows membership, so an entry taken out no longer reports key
    // changes to a list that does not hold it.
    if (auto* E = dynamic_cast<TCompData*>(Item))
        E->FSorter = Action == lnAdded ? this : nullptr;
    // Append indexes its entry itself and raises FAppending to keep the index alive. Any other
    // addition or removal shifts places, so the index and the name counts have to be built anew.
    if (!FAppending) {
        FIndexValid = false;
        FDefaultNamesValid = false;
    }
}

TCompData* TComponentSort::Items(int AIndex) const
{
    TObject* O = TKvnObjectList::Items(AIndex);
    auto* E = dynamic_cast<TCompData*>(O);
    // A foreign object in the list is refused loudly, while an empty slot comes back as null.
    if (O && !E)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return E;
}

void TComponentSort::Exchange(int AIndex1, int AIndex2)
{
    TKvnObjectList::Exchange(AIndex1, AIndex2);
    // Only the index depends on the order of entries. The counts behind IsOnlyCompWithThisName
    // stay right when entries merely change places.
    FIndexValid = false;
}

void TComponentSort::Move(int ACurIndex, int ANewIndex)
{
    TKvnObjectList::Move(ACurIndex, ANewIndex);
    FIndexValid = false;
}

void TComponentSort::DisposeComps()
{
    // The entries go first, because removals reported to ObjectNotify mark the index invalid. The
    // flag is set to valid further down, when the emptied index again matches the emptied list and
    // numbering restarts at 1.
    FreeObjects();
    FTotalPrice1 = 0;
    FTotalPrice2 = 0;
    FPriceReady = false;
    FNotSorted = true;
    FAnyTerminals = false;
    FItemCount = 0;
    FForceName.clear();
    FForceRefID = nullptr;
    FByArticle.clear();
    FByFullName.clear();
    FByBlankRow.clear();
    FIndexValid = true;
    FDefaultNamesValid = false;
    FNextSeq = 1;
    FBorrowed.clear();
}

bool TComponentSort::ObjectRemoved(const TObject* AObject)
{
    // One held object is enough to drop the whole list: it may be referred to by several entries
    // as page, symbol, field or reference, and merged quantities cannot be taken apart again.
    if (!AObject || !Holds(AObject))
        return false;
    DisposeComps();
    return true;
}

void TComponentSort::Borrow(const TObject* AObject)
{
    // Notes an object that entries point to without owning it. Notes are not withdrawn when a
    // single entry lets go; DisposeComps clears them together.
    FBorrowed.insert(AObject);
}

void TComponentSort::SetForceRefID(TObjectRefID* Value)
{
    FForceRefID = Value;
    if (Value)
        Borrow(Value);
}

void TComponentSort::SetDataList(TStringListArray* Value)
{
    FDataList.reset(Value);
}

void TComponentSort::UsePartFinder()
{
    // Under this finder two objects are the same when their articles are equal; name, group and
    // kind play no part. InsertComponent must therefore be given the article as its first text
    // type.
    FOnFindComp = [this](const String& A, const String& B, Integer G, bool T, TSymbolType S) {
        return PartFindComponent(A, B, G, T, S);
    };
}

void TComponentSort::UseCompFinder()
{
    // Under this finder the full name comes first, and article and group then settle which of the
    // entries with that name fits.
    FOnFindComp = [this](const String& A, const String& B, Integer G, bool T, TSymbolType S) {
        return CompFindComponent(A, B, G, T, S);
    };
}

void TComponentSort::SetUseExtArticles(bool Value)
{
    // The three lists run in parallel: position K of each describes the same extra article.
    // Without a callback they are dropped even though the flag is stored as true, and
    // InsertExtraArticles then finds no lists and does nothing.
    if (Value && FOnGetExtArticlesLists) {
        if (!FExtArticles)
            FExtArticles = std::make_unique<TStringList>();
        if (!FExtArtFactors)
            FExtArtFactors = std::make_unique<TStringList>();
        if (!FExtArtValues)
            FExtArtValues = std::make_unique<TStringList>();
        TStringList* A = FExtArticles.get();
        TStringList* F = FExtArtFactors.get();
        TStringList* V = FExtArtValues.get();
        FOnGetExtArticlesLists(A, F, V);
    } else {
        FExtArticles.reset();
        FExtArtFactors.reset();
        FExtArtValues.reset();
    }
    FUseExtArticles = Value;
}

TRefIDSyntax TComponentSort::Syntax() const
{
    const TReferenceIDs* Store = FDrawing ? FDrawing->ComponentReferenceIDs() : nullptr;
    return Store ? Store->Syntax() : DefaultRefIDSyntax();
}

IComponentDatabase* TComponentSort::Database() const
{
    IComponentDatabase* D = FDrawing ? FDrawing->ComponentDatabase() : nullptr;
    // A database that is switched off is reported as none, so callers need a single null test
    // before using it.
    return D && D->DatabaseOn() ? D : nullptr;
}

void TComponentSort::Warn(const String& AText) const
{
    if (FOnWarning)
        FOnWarning(AText);
    else
        LogMessage(AText);
}

void TComponentSort::Progress(int APercent) const
{
    if (FOnProgress)
        FOnProgress(APercent);
}

// ---- the finders' index

void TComponentSort::BucketInsert(TIndex& AIndex, const String& AKey, TCompData* AEntry)
{
    // A bucket stays ordered by FSeq, which is list order, so the first fitting entry in it is
    // also the first in the list. With 2 and 5 in the bucket, an appended 6 goes to the end at
    // once, while a re-keyed 3 is placed between them.
    std::vector<TCompData*>& V = AIndex[AKey].Entries;
    // Appends come in list order; an entry re-keyed later goes to its place.
    if (V.empty() || V.back()->FSeq < AEntry->FSeq) {
        V.push_back(AEntry);
        return;
    }
    auto It = std::lower_bound(V.begin(), V.end(), AEntry,
                               [](const TCompData* A, TCompData* B) { return A->FSeq < B->FSeq; });
    V.insert(It, AEntry);
}

void TComponentSort::BucketRemove(TIndex& AIndex, const String& AKey, TCompData* AEntry)
{
    auto It = AIndex.find(AKey);
    if (It == AIndex.end())
        return;
    std::vector<TCompData*>& V = It->Entries;
    V.erase(std::remove(V.begin(), V.end(), AEntry), V.end());
    // An emptied bucket is taken out, so a key found in the index has at least one entry behind
    // it.
    if (V.empty())
        AIndex.erase(It);
}

// Compares the global naming state with the one the keys were built under. Raising FKeysEpoch
// makes the stored keys of all entries outdated in one step, without visiting them; RefreshKeys
// then renews each when it is next needed.
void TComponentSort::CheckKeysEpoch()
{
    // A renamed designation, another list format or syntax changes full names in place.
    const TRefIDSyntax S = Syntax();
    if (FIndexGeneration == TReferenceID::TextGeneration() &&
        FIndexNameFormat == NameListFormat() && FIndexSyntax.Equals(S))
        return;
    FIndexGeneration = TReferenceID::TextGeneration();
    FIndexNameFormat = NameListFormat();
    FIndexSyntax = S;
    ++FKeysEpoch;
    FIndexValid = false;
    FDefaultNamesValid = false;
}

void TComponentSort::RefreshKeys(TCompData* AEntry) const
{
    if (!AEntry->FKeysStale && AEntry->FKeysEpoch == FKeysEpoch)
        return;
    // The keys are kept as copies of what the entry was filed under. UnindexEntry needs these and
    // not the current texts, which may already have changed. The full name is built with
    // FIndexSyntax, so CheckKeysEpoch has to run beforehand.
    AEntry->FIndexedArticle = AEntry->FCmpArticle;
    AEntry->FIndexedFullName = AEntry->GetStringCmpFullName(FIndexSyntax);
    AEntry->FKeysStale = false;
    AEntry->FKeysEpoch = FKeysEpoch;
}

const String& TComponentSort::FullNameOf(TCompData* AEntry)
{
    // The epoch check must come first, or a name built under an older syntax would pass as
    // current. The returned reference stays good until the entry's keys are refreshed again.
    CheckKeysEpoch();
    RefreshKeys(AEntry);
    return AEntry->FIndexedFullName;
}

void TComponentSort::IndexEntry(TCompData* AEntry)
{
    RefreshKeys(AEntry);
    BucketInsert(FByArticle, AEntry->FIndexedArticle, AEntry);
    BucketInsert(FByFullName, AEntry->FIndexedFullName, AEntry);
    if (!AEntry->FBlankRowKey.isEmpty())
        BucketInsert(FByBlankRow, AEntry->FBlankRowKey, AEntry);
}

void TComponentSort::UnindexEntry(TCompData* AEntry)
{
    BucketRemove(FByArticle, AEntry->FIndexedArticle, AEntry);
    BucketRemove(FByFullName, AEntry->FIndexedFullName, AEntry);
    if (!AEntry->FBlankRowKey.isEmpty())
        BucketRemove(FByBlankRow, AEntry->FBlankRowKey, AEntry);
}

void TComponentSort::EntryKeysChanged(TCompData* AEntry)
{
    FDefaultNamesValid = false;
    // A sequence number of 0 marks an entry that is still being filled and has not been appended;
    // it only becomes stale here and is filed by Append.
    const bool Indexed = FIndexValid && AEntry->FSeq != 0;
    // Unfiling has to happen before the refresh. If the article went from "A1" to "B2", the entry
    // still sits under A1, and the stored key is the only trace of that; once refreshed, it would
    // stay behind in the A1 bucket for good.
    if (Indexed)
        UnindexEntry(AEntry);
    AEntry->FKeysStale = true;
    if (Indexed)
        IndexEntry(AEntry);
}

void TComponentSort::CheckIndex()
{
    // Each lookup starts here. A changed naming state may invalidate the index, so that test
    // precedes the one on FIndexValid. A rebuild numbers the entries from 1 in list order and
    // refiles them.
    CheckKeysEpoch();
    if (FIndexValid)
        return;
    FByArticle.clear();
    FByFullName.clear();
    FByBlankRow.clear();
    FNextSeq = 1;
    for (int I = 0; I < Count(); ++I)
        if (TCompData* E = Items(I)) {
            E->FSorter = this;
            E->FSeq = FNextSeq++;
            IndexEntry(E);
        }
    FIndexValid = true;
}

Integer TComponentSort::PlaceOf(const TCompData* AEntry) const
{
    // While the index holds, entries stand in the order of their numbers.
    return FIndexValid ? Integer(AEntry->FSeq - 1) : IndexOf(AEntry);
}

// Puts a finished entry at the end of the list, which holds it from then on. CheckIndex comes
// first so that FNextSeq continues the list's numbering. The flag around Add stops ObjectNotify
// from discarding the index, which then needs one insertion per entry instead of a rebuild.
void TComponentSort::Append(TCompData* AEntry)
{
    CheckIndex();
    AEntry->FSorter = this;
    AEntry->FSeq = FNextSeq++;
    FAppending = true;
    Add(AEntry);
    FAppending = false;
    FDefaultNamesValid = false;
    IndexEntry(AEntry);
}

Integer TComponentSort::PartFindComponent(const String& ADataStr1, const String&, Integer, bool,
                                          TSymbolType)
{
    CheckIndex();
    auto It = FByArticle.constFind(ADataStr1);
    if (It == FByArticle.constEnd())
        return -1;
    // Optional accessories share the article index but are passed over. Otherwise a real part with
    // the same article would add its quantity to an accessory's row.
    for (TCompData* E : It->Entries)
        if (!E->FIsOptionalAccessory)
            return PlaceOf(E);
    return -1;
}

// Returns the place of the entry to merge with, -1 for none, or -2 when the object must not be
// listed at all. Entries of the same full name are tried in list order. The lookup can also change
// an entry: one that stands for a data symbol takes on the group.
Integer TComponentSort::CompFindComponent(const String& ADataStr1, const String& ADataStr2,
                                          Integer AGroupIndex, bool Terminal,
                                          TSymbolType ASymbolType)
{
    CheckIndex();
    auto It = FByFullName.constFind(ADataStr1);
    if (It == FByFullName.constEnd())
        return -1;
    for (TCompData* E : It->Entries) {
        if (E->FIsOptionalAccessory)
            continue;
        bool Match = false;
        if (IsBlank(ADataStr2)) {
            if (ASymbolType == st_Data || ASymbolType == st_Cable)
                Match = true;
            else if (!Terminal && AGroupIndex == 0)
                return -2;
            else
                Match = E->FCmpGroupIndex == AGroupIndex;
        } else if (IsBlank(E->FCmpArticle)) {
            Match = E->FCmpGroupIndex == AGroupIndex;
            if (IsDataSymbol(E->FAObject)) {
                Match = true;
                // A data symbol's entry starts without the symbol's group, so the first grouped
                // symbol of that name gives it one. Later symbols still match, because the match
                // does not depend on the group here.
                if (E->FCmpGroupIndex == 0)
                    E->FCmpGroupIndex = AGroupIndex;
            }
        } else if (E->FCmpArticle == ADataStr2) {
            // With equal articles, group 0 on either side fits any group: 0 meets 2, but 1 and 2
            // stay apart. The Terminal flag removes this freedom, so an ungrouped terminal joins
            // only an entry of group 0. Different articles leave Match false and the search goes
            // on.
            Match = (!Terminal && (E->FCmpGroupIndex == 0 || AGroupIndex == 0)) ||
                    E->FCmpGroupIndex == AGroupIndex;
        }
        if (Match)
            return PlaceOf(E);
    }
    return -1;
}

// ---- collecting

bool TComponentSort::LayerListed(Integer ALay, const TStringList* GroupLayers)
{
    // "0" in the list admits each layer, and a null list admits none. GetComponents replaces a
    // null argument with a list holding "0", so for its callers null means all layers.
    return GroupLayers && (GroupLayers->IndexOf(QStringLiteral("0")) >= 0 ||
                           GroupLayers->IndexOf(String::number(ALay)) >= 0);
}

bool TComponentSort::IgnoredForMecLoad(const String& AArticle)
{
    IComponentDatabase* D = FMecLoad && !IsBlank(AArticle) ? Database() : nullptr;
    // FindArticle has to come before GetFieldValue, which takes no article and reads from the
    // record found. Only the start of the text counts, in any case: "(ignore) rail" is left out
    // too. A blank or unknown article is not ignored.
    if (!D || D->FindArticle(AArticle) <= 0)
        return false;
    const String Field = D->AssignedFieldName(dbf_MecSymbol);
    return !Field.isEmpty() &&
           D->GetFieldValue(Field).toUpper().startsWith(QStringLiteral("(IGNORE)"));
}

void TComponentSort::GetComponents(TMainObject* APage, bool CheckExists, bool Mechanical,
                                   bool MechLoad, TObject* AList, TMainTextType ATextType1,
                                   TMainTextType ATextType2, bool JumpersOnly,
                                   const TOnIncludeComponent& AOnIncludeComponent,
                                   const String& SearchText, const TStringList* GroupLayers,
                                   bool AddOptAccessory)
{
    TStringList AllLayers;
    if (!GroupLayers) {
        AllLayers.Add(QStringLiteral("0"));
        GroupLayers = &AllLayers;
    }
    const bool All = IsBlank(SearchText) || SearchText == QStringLiteral("*");
    // These types decide which texts InsertComponent compares, so they must be set before the
    // first object is listed. SortComponents, FindArticles and GetPartNames read them later.
    FDataType1 = ATextType1;
    FDataType2 = ATextType2;

    // Takes one object through the filters and into the list. A search text other than "*" shuts
    // out everything that is not a symbol, since only symbols are matched by name.
    const auto ListOne = [&](TMainObject* O) {
        auto* S = dynamic_cast<TGdrSymbol*>(O);
        if (!All &&
            (!S || !WildCardMatch(SearchText, S->SymbolTexts() ? S->SymbolTexts()->StringFullName()
                                                               : String())))
            return;
        bool Existed = false;
        if (!S) {
            InsertComponent(APage, CheckExists, Mechanical, O, JumpersOnly, GroupLayers, Existed);
            return;
        }
        if (MechLoad && (S->ExclMechLoad() || S->NotMechanic()))
            return;
        const TElComponent* Comp = S->Component();
        const String Article = (FMecLoad || AddOptAccessory) && S->SymbolTexts()
                                   ? S->SymbolTexts()->Article()
                                   : String();
        // A component's accessories are listed once, remembered by its global id, however many of
        // its symbols are collected. The id is noted before they are inserted.
        const auto ListAccessories = [&] {
            if (AddOptAccessory && Comp && Comp->Accessories() &&
                Comp->Accessories()->Count() > 0 &&
                !InProcessedAccessoryList(Comp->GlobalComponentID())) {
                AddToProcessedAccessory(Comp->GlobalComponentID());
                InsertComponentAccessory(APage, S, Article, S->GetCompDataStrings().StringFullName);
            }
        };
        if (IgnoredForMecLoad(Article)) {
            // An article marked to be ignored is left out itself, but its optional accessories are
            // still offered.
            ListAccessories();
            return;
        }
        if (AOnIncludeComponent &&
            !AOnIncludeComponent(S->GetCompDataStrings(), TCompDataTypes{ctName}))
            return;
        // Two terminals that refer to each other through the same pin are one terminal drawn
        // twice. The second is skipped if its counterpart is already in the list.
        if (S->SymbolType1() == st_Terminal && S->Connections() && S->Connections()->HasReference())
            if (const TConnection* C = FirstActiveReference(S); C && OppositeRefFound(S, C))
                return;
        bool Merged = false;
        InsertComponent(APage, CheckExists, Mechanical, S, false, GroupLayers, Existed);
        Merged = Existed;
        if (MechLoad && (S->SymbolObjectType() == ot_Symbol || S->SymbolObjectType() == ot_Cable)) {
            const double Q = S->Quantity();
            // Whole quantities from 2 up become separate entries: 3 gives the insertion above and
            // two more. A quantity of 2.5 is not split and stays one entry. The repeats pass false
            // for CheckExists, or they would merge straight back into the first.
            if (Q >= 2 && Q == std::floor(Q)) {
                // A damaged quantity would make the list endless.
                constexpr double MaxRepeats = 10000;
                double N = Q;
                if (N > MaxRepeats) {
                    Warn(QStringLiteral("Symbol %1: quantity %2 is listed %3 times only")
                             .arg(S->GetCompDataStrings().StringFullName)
                             .arg(Q)
                             .arg(MaxRepeats));
                    N = MaxRepeats;
                }
                for (double I = 1; I < N; ++I) {
                    InsertComponent(APage, false, Mechanical, S, false, GroupLayers, Existed);
                    Merged = Merged || Existed;
                }
            }
        }
        if (!Merged)
            ListAccessories();
    };

    if (auto* L = dynamic_cast<TKvnObjectList*>(AList)) {
        for (int I = 0; I < L->Count(); ++I)
            if (auto* O = dynamic_cast<TMainObject*>(L->Items(I)))
                ListOne(O);
    } else if (auto* O = dynamic_cast<TMainObject*>(AList)) {
        ListOne(O);
    }
}

// A parts list counts devices, not symbols: the symbols of one full name and group (coil,
// contacts, a layout symbol of the same designation) are one device, and so are the drawings of
// one numbered terminal, its layout footprint (no terminal itself) included. A terminal without
// a number and a symbol without a name have nothing to share.
String TComponentSort::DeviceKey(const TGdrSymbol* S)
{
    const TSymbolTexts* Texts = S ? S->SymbolTexts() : nullptr;
    if (!Texts)
        return String();
    String Full;
    // A sub name makes a terminal a device of its own, such as number 5 of strip X1. A terminal
    // without one gets no key and is counted symbol by symbol; other symbols fall back to the
    // plain full name.
    if (!IsBlank(Texts->StringSubName()))
        Texts->GetFullNameSubName(Full, true);
    else if (S->SymbolType1() != st_Terminal)
        Texts->GetFullName(Full);
    if (IsBlank(Full))
        return String();
    return Full + u'\x1f' + String::number(S->MainGroupIndex());
}

// A blank article names no part, so it cannot tell which symbols share a row: a device keeps a
// row of its own, the terminals of a strip share one per kind of terminal (their numbers tell
// the devices apart inside it), and symbols without a name one per kind of symbol.
String TComponentSort::BlankRowKey(const TGdrSymbol* S)
{
    const String Kind = S->LibType() ? S->LibType()->LibName() : String();
    if (S->SymbolType1() == st_Terminal) {
        String Strip;
        if (const TSymbolTexts* Texts = S->SymbolTexts())
            Texts->GetFullName(Strip);
        // The leading letters T, D and U keep the three kinds of row apart, so a strip, a device
        // and a nameless symbol cannot meet under one key even when the rest of their texts is
        // equal.
        return u'T' + Strip + u'\x1f' + String::number(S->MainGroupIndex()) + u'\x1f' + Kind;
    }
    const String Device = DeviceKey(S);
    return Device.isEmpty() ? u'U' + Kind : u'D' + Device;
}

Integer TComponentSort::BlankArticleRow(const String& AKey)
{
    CheckIndex();
    auto It = FByBlankRow.constFind(AKey);
    if (It == FByBlankRow.constEnd())
        return -1;
    for (TCompData* E : It->Entries)
        if (!E->FIsOptionalAccessory)
            return PlaceOf(E);
    return -1;
}

// Moves devices counted in rows without an article into the entry that holds the same device with
// an article. It runs over the collected list, because a contact without article may have been met
// before the coil that names it. Emptied rows are only flagged; RemoveNotListed takes them out.
void TComponentSort::JoinDevicesToTheirArticles()
{
    // The entries with an article by the names of the devices they count, in list order.
    QHash<String, std::vector<std::pair<String, TCompData*>>> Holders;
    for (int I = 0; I < Count(); ++I) {
        TCompData* E = Items(I);
        if (IsBlank(E->FCmpArticle) || E->FIsOptionalAccessory || (E->FStatus & cd_NotListed))
            continue;
        for (auto It = E->FDeviceQuantities.cbegin(); It != E->FDeviceQuantities.cend(); ++It)
            Holders[DeviceName(It.key())].emplace_back(It.key(), E);
    }
    if (Holders.isEmpty())
        return;
    const auto HolderOf = [&Holders](const String& AKey) -> TCompData* {
        const String Group = DeviceGroup(AKey);
        for (const auto& [Key, Entry] : Holders.value(DeviceName(AKey))) {
            const String Held = DeviceGroup(Key);
            // Groups fit when they are equal or when one of them is 0, the rule DeviceCount
            // follows. Among several holders the first in list order wins.
            if (Group == GroupZero || Held == Group || Held == GroupZero)
                return Entry;
        }
        return nullptr;
    };
    for (int I = 0; I < Count(); ++I) {
        TCompData* E = Items(I);
        if (E->FBlankRowKey.isEmpty() || (E->FStatus & cd_NotListed))
            continue;
        // Noted before the loop, since ForgetDevice shrinks the hash. Pages and fields move along
        // only when the row stood for a single device; in a shared row nothing tells whose they
        // are. The loop runs over a copy of the keys, so forgetting one does not disturb it.
        const bool OneDevice = E->FDeviceQuantities.size() == 1;
        for (const String& Key : E->FDeviceQuantities.keys()) {
            TCompData* A = HolderOf(Key);
            if (!A)
                continue;
            // The device counts once, in its article's entry.
            const double Given = E->FDeviceQuantities.value(Key);
            double& Counted = A->DeviceCount(Key);
            // The article's entry grows only by what it has not counted. If the row gives 3 and
            // the entry counted 1, it gains 2 and its count becomes 3. If both have 1, it gains 0,
            // and the row still loses its 1.
            A->SetQuantity(A->Quantity() + std::max(0.0, Given - Counted));
            Counted = std::max(Counted, Given);
            E->SetQuantity(std::max(0.0, E->Quantity() - Given));
            E->ForgetDevice(Key);
            if (!OneDevice)
                continue;
            for (TMainObject* P : E->FPageList)
                A->AddPage(P);
            A->FDataFields.insert(A->FDataFields.end(), E->FDataFields.begin(),
                                  E->FDataFields.end());
            // A coil stands for its device, as when it joins the entry by its article.
            if (TGdrSymbol* S = E->Symbol();
                S && (S->SymbolType1() == st_Relay || S->SymbolType1() == st_MasterRef)) {
                A->SetAObject(S);
                A->SetPage(E->FPage);
            }
            A->UpdateCmpData(E->FAObject);
        }
        // A row that still holds another device, or a quantity from symbols without a device key,
        // stays listed.
        if (E->FDeviceQuantities.isEmpty() && E->Quantity() <= 0)
            E->SetStatusBit(cd_NotListed, true);
    }
}

// Decides for one object whether it is listed, under which texts, and whether it merges.
// DidAllreadyExist tells the caller that it joined an existing entry. With CheckExists false it is
// appended without a lookup, and neither device counts nor extra articles are handled.
void TComponentSort::InsertComponent(TMainObject* APage, bool CheckExists, bool Mechanical,
                                     TMainObject* O, bool JumpersOnly,
                                     const TStringList* GroupLayers, bool& DidAllreadyExist)
{
    DidAllreadyExist = false;
    String Str1;
    String Str2;
    Integer Group = 0;
    bool Terminal = false;
    Byte Status = 0;
    double Quantity = 1;
    TSymbolType Type = st_Normal;
    auto* S = dynamic_cast<TGdrSymbol*>(O);
    if (S) {
        const TSymbolType T1 = S->SymbolType1();
        if (T1 == st_Signal || T1 == st_MultiSignal || T1 == st_Insertion || T1 == st_Branch ||
            (T1 == st_WireNumber && !FIncludeWirenumbers))
            return;
        if (T1 == st_Data || T1 == st_Cable)
            Type = T1;
        if (FElecMecMode == em_Mechanical && (S->NotMechanic() || !S->Visible()))
            return;
        if (FElecMecMode == em_Electrical &&
            (S->NotElectric() || !S->Visible() || T1 == st_NoneElectric))
            return;
        if (S->SymbolTextsBlank() || !LayerListed(S->Lay(), GroupLayers))
            return;
        const TSymbolTexts* Texts = S->SymbolTexts();
        const auto DataString = [&](TMainTextType AType) {
            if (AType != tt_SymbolName)
                return Texts->GetSymbStringText(AType);
            String Full;
            Texts->GetFullName(Full);
            return Full;
        };
        Str1 = DataString(FDataType1);
        if (FDataType2 != tt_None)
            Str2 = FDataType2 == FDataType1 ? Str1 : DataString(FDataType2);
        Group = S->MainGroupIndex();
        Quantity = S->Quantity();
        if (T1 == st_Terminal) {
            // The flag means a terminal without a group, not any terminal. Such terminals add up
            // in a component list and meet stricter group matching in CompFindComponent.
            Terminal = Group == 0;
            Status = cd_Terminal;
            FAnyTerminals = true;
        }
    } else if (auto* L = dynamic_cast<TGdrLine*>(O)) {
        const TLineTexts* T = L->PartLine() ? L->LineTexts() : nullptr;
        if (!T || !LayerListed(L->Lay(), GroupLayers) || !L->Visible() ||
            (JumpersOnly && !L->JumperLink()))
            return;
        Str1 = T->GetSymbStringText(FDataType1);
        if (FDataType2 != tt_None)
            Str2 = T->GetSymbStringText(FDataType2);
        Quantity = L->Quantity();
        // A line without a quantity is measured by its length instead: a LineLength of 2500000
        // gives 2.5.
        if (Quantity == 0)
            Quantity = L->LineLength() / 1000000.0;
    } else if (const auto* P = dynamic_cast<const IComponentPage*>(O)) {
        Str1 = P->GetPageCompText(FDataType1);
        if (FDataType2 != tt_None)
            Str2 = P->GetPageCompText(FDataType2);
        // Pages are entered hidden, so GetFirstNames and GetPartNames pass over them and
        // RemoveNotListed removes them.
        Status = cd_NotListed;
    } else {
        return;
    }

    TCompData* Entry = nullptr;
    if (!CheckExists) {
        Entry = InsertCompData(APage, Mechanical, O, Status, Quantity, false);
    } else {
        Integer Index = FOnFindComp ? FOnFindComp(Str1, Str2, Group, Terminal, Type) : -1;
        if (Index == -2)
            return;
        // For mechanical loading each ungrouped terminal is to have its own entry, so the finder's
        // match is dropped. A blank-article row found below can still set an index again.
        if (FMecLoad && S && S->SymbolType1() == st_Terminal && Group == 0)
            Index = -1;
        // A component list merges by name already; only its strip terminals add up.
        const String Device = FPartList || Terminal ? DeviceKey(S) : String();
        const String BlankRow = S && FPartList && FDataType1 == tt_SymbolArticle && IsBlank(Str1)
                                    ? BlankRowKey(S)
                                    : String();
        // The finder would throw all objects without an article into one bucket, so its answer is
        // replaced by the row made for them, including by -1 when that row does not exist yet.
        if (!BlankRow.isEmpty())
            Index = BlankArticleRow(BlankRow);
        if (Index < 0) {
            Entry = InsertCompData(APage, Mechanical, O, Status, Quantity, false);
            if (!Device.isEmpty())
                Entry->DeviceCount(Device) = Quantity;
            if (!BlankRow.isEmpty()) {
                Entry->FBlankRowKey = BlankRow;
                // InsertCompData has already filed the entry, at a time when it had no row key, so
                // this one index is completed by hand. If the index is invalid, the next rebuild
                // reads FBlankRowKey itself.
                if (FIndexValid)
                    BucketInsert(FByBlankRow, BlankRow, Entry);
            }
        } else {
            DidAllreadyExist = true;
            if (!Device.isEmpty()) {
                // Only what a device's symbol gives beyond its earlier symbols counts.
                double& Counted = Items(Index)->DeviceCount(Device);
                const double Given = Quantity;
                // A coil and a contact of K1 with quantity 1 each: the contact gives 1, 1 is
                // already counted, and 0 is added. A third symbol with 3 would add 2 and raise the
                // count to 3.
                Quantity = std::max(0.0, Given - Counted);
                Counted = std::max(Counted, Given);
            }
            Entry = UpdateCompData(APage, Index, Mechanical, O, Quantity, Terminal);
        }
        if (S)
            InsertExtraArticles(APage, Mechanical, S, Entry, DidAllreadyExist);
    }
}

// Adds the further articles written in a symbol's data fields, each under the name and reference
// of the entry before it. In a part list an article already present takes the quantity; elsewhere
// a new entry flagged cd_ExtraArticle is made.
void TComponentSort::InsertExtraArticles(TMainObject* APage, bool Mechanical, TGdrSymbol* S,
                                         TCompData* AEntry, bool& DidAllreadyExist)
{
    if (!FUseExtArticles || !S->HasDataFields() || !FExtArticles || !FExtArtFactors ||
        !FExtArtValues || !AEntry)
        return;
    TCompData* Last = AEntry;
    for (int K = 0; K < FExtArticles->Count(); ++K) {
        TGdrText* Field = NamedField(S, FExtArticles->Strings(K));
        if (!Field || IsBlank(Field->GetPASDataText()))
            continue;
        const auto NumberOf = [&](const TStringList* ANames) {
            return K < ANames->Count() ? FieldNumber(NamedField(S, ANames->Strings(K)))
                                       : std::nullopt;
        };
        // A missing or unreadable factor counts as 1 and a missing value as the symbol's quantity.
        // Value 2.5 with factor 2 gives 5; with no value and a symbol quantity of 3, the same
        // factor gives 6.
        const double Factor = NumberOf(FExtArtFactors.get()).value_or(1);
        const double Value = NumberOf(FExtArtValues.get()).value_or(S->Quantity());
        FForceName = Last->FCmpName;
        SetForceRefID(Last->FReferenceID);
        TCompTexts Texts(String(), Field->GetPASDataText());
        TCompData* E = nullptr;
        if (FPartList) {
            const Integer Index =
                FOnFindComp ? FOnFindComp(Texts.Article(), String(), 0, false, st_Normal) : -1;
            if (Index >= 0) {
                E = UpdateCompData(APage, Index, Mechanical, &Texts, Value * Factor, false);
                DidAllreadyExist = true;
            }
        }
        if (!E)
            E = InsertCompData(APage, Mechanical, &Texts, cd_ExtraArticle, Value * Factor, false);
        // Texts lives only for this round of the loop, so the entry must end up pointing at the
        // symbol, also where UpdateCompData put the passed object in place of a data symbol.
        E->SetAObject(S);
        Last = E;
    }
    // The forced name and reference act on each InsertCompData call, so they have to be cleared,
    // or the next ordinary component would be listed under this one's name.
    FForceName.clear();
    FForceRefID = nullptr;
}

TCompData* TComponentSort::InsertCompData(TMainObject* APage, bool Mechanical, TMainObject* O,
                                          Byte AStatus, double AQuantity, bool DoAddName)
{
    auto Entry = std::make_unique<TCompData>();
    TCompData* E = Entry.get();
    // Set before the fields are filled, because Borrow reports pages, symbols and data fields
    // through FSorter and would otherwise drop them unnoticed.
    E->FSorter = this;
    E->AddPage(APage);
    E->FStatus = AStatus;
    E->SetPage(APage);
    auto* S = dynamic_cast<TGdrSymbol*>(O);
    // Loose texts are temporary objects of the caller, so they are read for their contents below
    // but no pointer to them is kept.
    if (S || !dynamic_cast<TCompTexts*>(O))
        E->SetAObject(O);
    if (S) {
        if (S->HasDataFields())
            E->GetDataFields(FieldsOf(S));
        // A data symbol's group is left out on purpose of matching: CompFindComponent lets such an
        // entry take the group of the first symbol that joins it.
        if (S->SymbolType1() != st_Data)
            E->FCmpGroupIndex = S->MainGroupIndex();
        if (S->SymbolType1() == st_Cable) {
            E->FWireCount = S->SubGroupIndex();
            E->FUsedWires = S->Connections() ? S->Connections()->Count() : 0;
        }
    }
    E->SetQuantity(FQuantityInc * AQuantity);
    E->SetCmpData(O, DoAddName);
    if (!FForceName.isEmpty())
        E->DoForceName(FForceName, FNameAsSubName);
    if (FForceRefID)
        E->DoForceRefID(FForceRefID);
    if (!FSimpleList && !FPartList && Mechanical) {
        E->SetMecObject(O);
        E->SetMecPage(APage);
    }
    // Keyed once its texts are final.
    Append(Entry.release());
    return E;
}

// Merges an object into the entry at CompIndex and decides which symbol represents it. The caller
// has already reduced AQuantity to the part not yet counted where a device key applies.
TCompData* TComponentSort::UpdateCompData(TMainObject* APage, Integer CompIndex, bool Mechanical,
                                          TMainObject* O, double AQuantity, bool Grp0Terminal)
{
    TCompData* E = Items(CompIndex);
    E->AddPage(APage);
    // A data symbol only holds the place for a component, so any object that joins takes over as
    // the representative.
    if (IsDataSymbol(E->FAObject))
        E->SetAObject(O);
    auto* S = dynamic_cast<TGdrSymbol*>(O);
    if (S) {
        // A coil represents its device better than a contact does, so object and page move to it
        // together. If several coils join, the last one stands.
        if (S->SymbolType1() == st_Relay || S->SymbolType1() == st_MasterRef) {
            E->SetAObject(S);
            E->SetPage(APage);
        }
        if (S->HasDataFields())
            E->GetDataFields(FieldsOf(S));
        if (S->SymbolType1() == st_Cable) {
            // Symbols of one cable may each know a different number of wires, so the largest is
            // kept, while the connections in use add up: 5 and 7 wires with 2 and 3 connections
            // give 7 wires, 5 used.
            E->FWireCount = std::max(E->FWireCount, S->SubGroupIndex());
            E->FUsedWires += S->Connections() ? S->Connections()->Count() : 0;
        }
        // Once symbols with different sub names share the entry, no single one is right for it, so
        // it is emptied. The index needs no update, as the full name key leaves the sub name out.
        if (!E->FCmpSubName.isEmpty() && S->SymbolTexts() &&
            S->SymbolTexts()->StringSubName() != E->FCmpSubName)
            E->FCmpSubName.clear();
    }
    if (FPartList) {
        // A part list sums up each contribution, scaled by FQuantityInc.
        E->SetQuantity(E->Quantity() + FQuantityInc * AQuantity);
    } else if (S) {
        // In a component list the symbols of one component repeat the same quantity, so the
        // largest is taken: 1 and then 3 give 3. Ungrouped terminals are separate pieces and add
        // up. The entry's group is read here before UpdateCmpData overwrites it.
        if (Grp0Terminal || (S->SymbolType1() == st_Terminal && E->FCmpGroupIndex == 0))
            E->SetQuantity(E->Quantity() + AQuantity);
        else if (AQuantity > E->Quantity())
            E->SetQuantity(AQuantity);
        if (FMecLoad && S->SymbolType1() == st_Terminal && S->SubGroupIndex() > 0) {
            // The first merge also enters the terminal the entry began with, ahead of the new one,
            // so the list covers it as well.
            if (E->FSubSymbols.empty())
                if (TGdrSymbol* Rep = E->Symbol();
                    Rep && Rep->SymbolType1() == st_Terminal && Rep->SubGroupIndex() > 0)
                    E->FSubSymbols.push_back(Rep);
            E->FSubSymbols.push_back(S);
            E->Borrow(S);
        }
    } else if (dynamic_cast<TGdrLine*>(O)) {
        E->SetQuantity(E->Quantity() + AQuantity);
    }
    E->UpdateCmpData(O);
    if (!FSimpleList && !FPartList && Mechanical) {
        E->SetMecObject(O);
        E->SetMecPage(APage);
    }
    return E;
}

// Lists each accessory as an entry of its own that carries the owner's name and page but the
// accessory's article, type and function. No lookup is made, so accessories do not merge with each
// other.
void TComponentSort::InsertComponentAccessory(TMainObject* APage, TGdrSymbol* O,
                                              const String& CompDataArt,
                                              const String& CompDataFullName)
{
    const TElComponent* C = O ? O->Component() : nullptr;
    const TAccessoryList* L = C ? C->Accessories() : nullptr;
    for (int I = 0; L && I < L->Count(); ++I) {
        const TAccessoryQuantity* A = L->Items(I);
        auto E = std::make_unique<TCompData>();
        E->FSorter = this;
        E->AddPage(APage);
        E->SetPage(APage);
        E->SetAObject(O);
        E->SetCmpData(O, false);
        E->FCmpGroupIndex = O->MainGroupIndex();
        E->SetQuantity(A->Quantity());
        // These texts replace those just read from the symbol, so they must follow SetCmpData.
        // They need no KeysChanged, because the entry is still stale and Append builds its keys.
        E->FCmpArticle = A->Article();
        E->FCmpType = A->TypeText();
        E->FCmpFunction = A->FunctionText();
        E->FIsOptionalAccessory = true;
        E->FOptionalAccessoryOwnerCmpArticle = CompDataArt;
        E->FOptionalAccessoryOwnerCmpName = CompDataFullName;
        Append(E.release());
    }
}

void TComponentSort::ClearArrayOfProcessedAccessory()
{
    // The list and the set hold the same ids and must be cleared together. DisposeComps does not
    // touch them, so a new collection needs this call, or accessories of components met earlier
    // would be left out.
    FArrayOfAccessedComponent.clear();
    FAccessedComponents.clear();
}

void TComponentSort::AddToProcessedAccessory(std::int64_t CompId)
{
    FArrayOfAccessedComponent.push_back(CompId);
    FAccessedComponents.insert(CompId);
}

bool TComponentSort::InProcessedAccessoryList(std::int64_t CompId) const
{
    return FAccessedComponents.count(CompId) != 0;
}

bool TComponentSort::OppositeRefFound(const TGdrSymbol* S, const TConnection* C)
{
    if (!S || !S->SymbolTexts())
        return false;
    CheckIndex();
    auto It = FByFullName.constFind(S->SymbolTexts()->StringFullName());
    if (It == FByFullName.constEnd())
        return false;
    // The opposite terminal must have the same full name and an active reference of its own on a
    // pin of the same name. Two pins without a name also count as equal.
    for (const TCompData* E : It->Entries) {
        const TGdrSymbol* Rep = E->IsTerminal() ? E->Symbol() : nullptr;
        if (!Rep || !Rep->Connections() || !Rep->Connections()->HasReference())
            continue;
        if (const TConnection* R = FirstActiveReference(Rep); R && PinNameOf(R) == PinNameOf(C))
            return true;
    }
    return false;
}

void TComponentSort::InsertAdditionals(bool InsAdditionals, bool InsDetailData)
{
    if (!InsAdditionals)
        return;
    IComponentDatabase* D = Database();
    // The count is taken before the loop, so the additional articles appended during it are not
    // searched for additionals in turn.
    const int N = Count();
    const int Step = std::max(1, N / 10);
    Progress(0);
    for (int I = 0; I < N; ++I) {
        // Reports about ten times: with 25 entries the step is 2 and the first report, at index 2,
        // is 8 percent. The 64-bit product keeps long lists from overflowing.
        if (I > 0 && I % Step == 0)
            Progress(int(std::int64_t(I) * 100 / N));
        TCompData* E = Items(I);
        if (!D || D->AssignedFieldName(dbf_Additionals).isEmpty() || IsBlank(E->FCmpArticle) ||
            D->FindArticle(E->FCmpArticle) <= 0)
            continue;
        FForceName = E->FCmpName;
        SetForceRefID(E->FReferenceID);
        bool Detail = false;
        // Read while the record of the entry's own article is current; the FindArticle calls for
        // the items below move to other records.
        const String Whole = D->GetAdditionals(Detail);
        if (!Detail || InsDetailData) {
            String Rest = Whole;
            String Item;
            while (TakeFirstListItem(true, u';', Rest, Item)) {
                if (IsBlank(Item))
                    continue;
                // "X##" stands for one piece of X (the splitter leaves "X#").
                bool Single = false;
                if (Item.endsWith(u'#')) {
                    const String Stem = Item.chopped(1);
                    // The whole text is checked because an article may itself end in "#". From
                    // "X##;Y" the item arrives as "X#", "X##" is found, and one piece of X is
                    // listed; without that match the item stays as it is.
                    if (!Stem.isEmpty() && Whole.contains(Stem + QStringLiteral("##"))) {
                        Item = Stem;
                        Single = true;
                    }
                }
                String Type;
                String Function;
                if (D->FindArticle(Item) > 0) {
                    Type = D->GetTypeVal();
                    Function = D->GetFunctionVal();
                }
                TCompTexts Texts(String(), Item, Type, Function);
                TCompData* A = InsertCompData(E->FPage, false, &Texts, cd_ExtraArticle, 1, false);
                // An item not marked as single comes once per piece of its owner: with an owner
                // quantity of 4 it gets 4.
                A->SetQuantity(Single ? 1 : E->Quantity());
            }
        }
        // The detail parts take the place of the assembly, so its own entry is hidden once they
        // are listed. Without InsDetailData the assembly stays and its parts are left out.
        if (Detail && InsDetailData)
            E->SetStatusBit(cd_NotListed, true);
        FForceName.clear();
        FForceRefID = nullptr;
    }
    Progress(100);
}

// ---- keys, sorting and list queries

void TComponentSort::GetDataStrings(TMainTextType ATextType1, TMainTextType ATextType2)
{
    for (int I = 0; I < Count(); ++I) {
        TCompData* E = Items(I);
        E->FXDataStr1 = E->GetDataStr(ATextType1, FNameOrder);
        E->FXDataStr2 =
            ATextType1 == ATextType2 ? E->FXDataStr1 : E->GetDataStr(ATextType2, FNameOrder);
    }
    // Recording the types lets SortComponents see that the cached sort texts already fit and skip
    // building them again.
    FDataType1 = ATextType1;
    FDataType2 = ATextType2;
}

void TComponentSort::GetMajorSortData(const String& AFieldName)
{
    FMajorSort.clear();
    IComponentDatabase* D = Database();
    if (!D || IsBlank(AFieldName) || !D->DatabaseFieldNames().contains(AFieldName))
        return;
    bool Any = false;
    for (int I = 0; I < Count(); ++I) {
        TCompData* E = Items(I);
        E->FMajorSortValue.clear();
        if (!IsBlank(E->FCmpArticle))
            E->FMajorSortValue = D->GetIndexedFieldValue(E->FCmpArticle, AFieldName).toUpper();
        // Entries without a value share one marker, so they form a single group for CountMajor. If
        // no entry has a value, FMajorSort stays empty and SortList ignores this key.
        if (IsBlank(E->FMajorSortValue))
            E->FMajorSortValue = QStringLiteral("\u00FF\u00FF");
        else
            Any = true;
    }
    if (Any)
        FMajorSort = AFieldName;
}

void TComponentSort::SortComponents(const String& AMajorSort, TMainTextType ATextType1,
                                    TMainTextType ATextType2)
{
    // Sort texts and database values are costly to gather, so they are reused until the list is
    // marked unsorted or a different type or field is asked for.
    if (FNotSorted || ATextType1 != FDataType1 || ATextType2 != FDataType2)
        GetDataStrings(ATextType1, ATextType2);
    if (FNotSorted || AMajorSort != FMajorSort)
        GetMajorSortData(AMajorSort);
    SortList();
}

void TComponentSort::SortList()
{
    const int N = Count();
    if (N > 1) {
        // The natural sort keys are computed once per entry, ahead of sorting, instead of in each
        // comparison. The slots are major value, first text and second text, and unused ones stay
        // empty.
        struct TKeyed {
            TCompData* Entry;
            QByteArray Keys[3];
        };
        const bool Major = !IsBlank(FMajorSort);
        const bool Second = FDataType1 != FDataType2;
        std::vector<TKeyed> Keyed;
        Keyed.reserve(std::size_t(N));
        for (int I = 0; I < N; ++I) {
            TCompData* E = Items(I);
            TKeyed K{E, {}};
            if (Major)
                K.Keys[0] = NaturalSortKey(E->FMajorSortValue);
            K.Keys[1] = NaturalSortKey(E->FXDataStr1);
            if (Second)
                K.Keys[2] = NaturalSortKey(E->FXDataStr2);
            Keyed.push_back(std::move(K));
        }
        // The next key counts only where the texts are equal character for character.
        const auto Text = [](const TCompData* E, int AKey) -> const String& {
            return AKey == 0 ? E->FMajorSortValue : AKey == 1 ? E->FXDataStr1 : E->FXDataStr2;
        };
        std::stable_sort(Keyed.begin(), Keyed.end(), [&](const TKeyed& A, const TKeyed& B) {
            // Starts at the first text when there is no major sort and stops before the second
            // when both types are the same. Entries equal in all keys keep their earlier order, as
            // the sort is stable.
            for (int K = Major ? 0 : 1; K <= (Second ? 2 : 1); ++K) {
                if (Text(A.Entry, K) == Text(B.Entry, K))
                    continue;
                return A.Keys[K] < B.Keys[K];
            }
            return false;
        });
        // The pointers are written straight into the list's slots, so no notification is raised
        // and the index has to be invalidated by hand.
        void** Slots = List();
        for (int I = 0; I < N; ++I)
            Slots[I] = Keyed[std::size_t(I)].Entry;
        FIndexValid = false;
    }
    FNotSorted = false;
}

// Counts the run of entries with the same major value from AIndex on and moves AIndex behind it,
// so repeated calls walk from group to group. For values A, a, B a start at 0 returns 2 and sets
// AIndex to 2. Outside the list it returns 0 and leaves AIndex alone.
Integer TComponentSort::CountMajor(Integer& AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return 0;
    const String& Key = Items(AIndex)->FMajorSortValue;
    Integer R = 0;
    while (AIndex + R < Count() &&
           Items(AIndex + R)->FMajorSortValue.compare(Key, Qt::CaseInsensitive) == 0)
        ++R;
    AIndex += R;
    return R;
}

void TComponentSort::SetSeparationCount(Integer AIndex, Integer ACount)
{
    if (AIndex >= 0 && AIndex < Count())
        Items(AIndex)->FSeparationCount = ACount;
}

Integer TComponentSort::GetSeparationCount(Integer AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? Items(AIndex)->FSeparationCount : 0;
}

void TComponentSort::GetFirstNames()
{
    String Last;
    for (int I = 0; I < Count(); ++I) {
        TCompData* E = Items(I);
        if (E->FStatus & cd_NotListed)
            continue;
        const String& Name = FullNameOf(E);
        // Only neighbours are compared, skipping hidden entries, so the list must be sorted by
        // name. For K1, K1, K2, K1 the second is hidden and the last stays. Last starts empty, so
        // entries with an empty name at the front are hidden as well.
        if (Name == Last)
            E->SetStatusBit(cd_NotListed, true);
        else
            Last = Name;
    }
}

void TComponentSort::RemoveNotListed()
{
    std::vector<TCompData*> Keep;
    std::vector<TCompData*> Drop;
    for (int I = 0; I < Count(); ++I) {
        TCompData* E = Items(I);
        (E->FStatus & cd_NotListed ? Drop : Keep).push_back(E);
    }
    if (Drop.empty())
        return;
    // One pass instead of a removal per entry.
    Clear();
    // Adding an entry again restores its link to this list through ObjectNotify. The flag spares
    // an invalidation per entry; it is done once afterwards. The dropped entries are deleted last,
    // when the list no longer points to them.
    FAppending = true;
    for (TCompData* E : Keep)
        Add(E);
    FAppending = false;
    FIndexValid = false;
    FDefaultNamesValid = false;
    for (TCompData* E : Drop)
        delete E;
}

namespace {

void AddArticleName(const TCompData* E, TNameStringList* NameList)
{
    if (IsBlank(E->CmpSubName()))
        NameList->Add(E->StringCmpName());
    else
        NameList->Add(E->StringCmpName() + SettingChar(kk_SubNamePreText) + E->CmpSubName());
}

} // namespace

void TComponentSort::FindArticles(const String& AArticle, TNameStringList* NameList) const
{
    if (IsBlank(AArticle))
        return;
    // When the list is sorted by article, equal articles stand together and the search may end at
    // the first different one. In any other order the whole list is searched.
    const bool StopAfterRun = FDataType1 == tt_SymbolArticle;
    bool Any = false;
    for (int I = 0; I < Count(); ++I) {
        const TCompData* E = Items(I);
        if (E->FCmpArticle == AArticle) {
            AddArticleName(E, NameList);
            Any = true;
        } else if (StopAfterRun && Any) {
            break;
        }
    }
}

void TComponentSort::GetPartNames()
{
    // Every article's names are gathered once, in list order, as FindArticles gathers them.
    struct TNames {
        std::vector<int> Places;
        bool Done = false;
        String Text;
        Integer Count = 0;
    };
    QHash<String, TNames> ByArticle;
    for (int I = 0; I < Count(); ++I)
        if (const String& A = Items(I)->FCmpArticle; !IsBlank(A))
            ByArticle[A].Places.push_back(I);
    const bool StopAfterRun = FDataType1 == tt_SymbolArticle;
    TNameStringList Names;
    for (int I = 0; I < Count(); ++I) {
        TCompData* E = Items(I);
        if (E->FStatus & cd_NotListed)
            continue;
        if (IsBlank(E->FCmpArticle)) {
            E->FCmpNames.clear();
            E->FNoOfCmpNames = 0;
            continue;
        }
        TNames& N = ByArticle[E->FCmpArticle];
        if (!N.Done) {
            Names.Clear();
            Names.SetSorted(false);
            for (std::size_t K = 0; K < N.Places.size(); ++K) {
                // A gap in the places ends the run, just as the break in FindArticles does: places
                // 3, 4 and 7 give the names of 3 and 4 under article order and of all three
                // otherwise.
                if (StopAfterRun && K > 0 && N.Places[K] != N.Places[K - 1] + 1)
                    break;
                AddArticleName(Items(N.Places[K]), &Names);
            }
            // Sorting is off while the names go in and is switched on before count and text are
            // read, so the order is made once. Hidden entries contribute names too, though only
            // listed ones receive the result.
            Names.SetSorted(true);
            N.Count = Names.Count();
            N.Text = Names.GetNameListString();
            N.Done = true;
        }
        E->FCmpNames = N.Text;
        E->FNoOfCmpNames = N.Count;
    }
}

// True when no other entry has the same full name; false outside the list.
bool TComponentSort::IsOnlyCompWithThisName(Integer AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return false;
    // Names are compared in the default syntax and not in the drawing's, so the full name index
    // cannot answer and a count of its own is kept. It is built at the first question and reused
    // until an entry or the naming rules change.
    const TRefIDSyntax S = DefaultRefIDSyntax();
    CheckKeysEpoch();
    if (!FDefaultNamesValid) {
        FDefaultNameCount.clear();
        for (int I = 0; I < Count(); ++I)
            ++FDefaultNameCount[Items(I)->GetStringCmpFullName(S)];
        FDefaultNamesValid = true;
    }
    return FDefaultNameCount.value(Items(AIndex)->GetStringCmpFullName(S)) == 1;
}

void TComponentSort::AddTotalPrice1(double APrice, Integer AIndex)
{
    FTotalPrice1 += APrice;
    // Totals count as complete once the price of the last entry has been added: with an FItemCount
    // of 5 that is index 4. The flag then stays set until DisposeComps, and AddTotalPrice2 can set
    // it just as well.
    if (!FPriceReady)
        FPriceReady = AIndex + 1 == FItemCount;
}

void TComponentSort::AddTotalPrice2(double APrice, Integer AIndex)
{
    FTotalPrice2 += APrice;
    if (!FPriceReady)
        FPriceReady = AIndex + 1 == FItemCount;
}
