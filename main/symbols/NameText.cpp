/*
 * Keeps the name of a symbol, cable or reference frame as a text, a sub name and an optional
 * designation object, and builds from them the strings that are drawn, listed, measured and
 * searched. Drawing and measuring go through one routine, which can shorten the designation
 * relative to the frame at the text's position; the full name forms ignore the frame. Order
 * strings decide how the parts are arranged, and two of them, for diagrams and for lists, are
 * shared by all name texts. Changes to the parts are reported to the owning symbol, so that it can
 * renew what it derived from the name.
 */
#include "symbols/NameText.h"

#include "designations/RefIDSettings.h"
#include "designations/RefIDStrings.h"
#include "foundation/DataTags.h"
#include "foundation/TextUtils.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/EntryClass.h"
#include "model/ObjectLists.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace {

String GNameDiaFormat = DefaultOrderString();
String GNameListFormat = DefaultOrderString();

} // namespace

const String& NameDiaFormat()
{
    return GNameDiaFormat;
}

// Only the shared format is stored. No text or owner is notified, so strings built earlier keep
// the old arrangement until they are built again.
void SetNameDiaFormat(const String& Value)
{
    GNameDiaFormat = Value;
}

const String& NameListFormat()
{
    return GNameListFormat;
}

void SetNameListFormat(const String& Value)
{
    GNameListFormat = Value;
}

// ---------------------------------------------------------------------------------------------
// Construction, copying, comparison

TNameText::TNameText(TObjectType AOwnerType, const String& AText, Integer AWidth, Integer AHeight,
                     Integer ADirection, TTextOrigin AOrigin, TColor APenIndex,
                     const T3DLongPoint& APosition)
    : TGdrText(AText, AWidth, AHeight, ADirection, AOrigin, APenIndex, APosition),
      FOwnerType(AOwnerType)
{
    SetTextType(tt_SymbolName);
}

TNameText::~TNameText() = default;

// The constructor carries over the owner type, which Assign does not copy, and Assign brings the
// remaining state. The caller owns the result.
TNameText* TNameText::Copy() const
{
    auto Result = std::make_unique<TNameText>(FOwnerType, TheText(), StoredWidth(), Height(),
                                              Direction(), Origin(), PenIndex(), Position());
    Result->Assign(this);
    return Result.release();
}

TNameText* NameTextLike(const TGdrText& AText, TObjectType AOwnerType)
{
    auto Result = std::make_unique<TNameText>(AOwnerType, AText.TheText(), AText.StoredWidth(),
                                              AText.Height(), AText.Direction(), AText.Origin(),
                                              AText.PenIndex(), AText.Position());
    // The base Assign is called by name so that only the plain text part is taken. If AText is
    // itself a name text, its sub name and designation stay behind.
    Result->TGdrText::Assign(&AText);
    // Set last, because the constructor has made the type tt_SymbolName.
    Result->SetTextType(AText.TextType());
    return Result.release();
}

void TNameText::Assign(const TMainObject* AObj)
{
    TGdrText::Assign(AObj);
    // A source that is no name text contributes its base part only, and the owner is not notified
    // from here.
    const auto* Other = dynamic_cast<const TNameText*>(AObj);
    if (!Other)
        return;
    SetFontNo(Other->FontNo());
    SetLay(Other->Lay());
    LStatus = Other->LStatus;
    SetTextType(Other->TextType());
    SetTextOutLine(Other->TextOutLine());
    SetFieldWidth(Other->FieldWidth());
    SetTag(Other->Tag());
    SetTagText(Other->TagText());
    FSubName = Other->FSubName;
    if (Other->FReferenceID) {
        // The copy keeps the other's notification (off for a reference frame's name) but always
        // points at this text: an owner pointing at another text could outlive it.
        TObjectRefID* Copy = Other->FReferenceID->Copy();
        Copy->SetOwner(this);
        FReferenceID.reset(Copy);
    }
    NotifyNameFormsChanged();
}

int TNameText::SizeIs() const
{
    return TGdrText::SizeIs() + (FReferenceID ? FReferenceID->SizeIs() : 0) + 4;
}

bool TNameText::ObjCompare(const TMainObject* AObject) const
{
    const auto* Other = dynamic_cast<const TNameText*>(AObject);
    return Other && TGdrText::ObjCompare(AObject) && Other->DispAllRef() == DispAllRef();
}

void TNameText::CopyParms(const TMainObject* ANameText)
{
    TGdrText::CopyParms(ANameText);
    const auto* Other = dynamic_cast<const TNameText*>(ANameText);
    if (Other)
        FSubName = Other->FSubName;
    // A source without designation clears this one. Otherwise the object already held is reused
    // and filled, so pointers to it stay valid, and its owner and notification are settled before
    // the contents arrive.
    if (!Other || !Other->FReferenceID) {
        FReferenceID.reset();
    } else {
        if (!FReferenceID)
            FReferenceID = std::make_unique<TObjectRefID>(this, NotifiesOwner());
        FReferenceID->SetOwner(this);
        FReferenceID->SetNotifyOwner(Other->FReferenceID->NotifyOwner());
        FReferenceID->Assign(Other->FReferenceID.get());
    }
    NotifyNameFormsChanged();
}

void TNameText::SetOwner(TStatusObject* AOwner)
{
    TGdrText::SetOwner(AOwner);
    // The designation belongs to this text, not to the text's owner, so it is pointed here again.
    // For a reference frame its notification is also switched off.
    if (FReferenceID) {
        FReferenceID->SetOwner(this);
        if (FOwnerType == ot_RefFrame)
            FReferenceID->SetNotifyOwner(false);
    }
    // The new owner now shows this text's name.
    NotifyNameFormsChanged();
}

void TNameText::SetOwnerType(TObjectType Value)
{
    if (Value == FOwnerType)
        return;
    // The owner type takes part in packing name and sub name, so the built forms can change
    // although the text does not.
    FOwnerType = Value;
    NotifyNameFormsChanged();
}

void TNameText::SetSubName(const String& Value)
{
    if (Value == FSubName)
        return;
    FSubName = Value;
    NotifyNameFormsChanged();
}

void TNameText::SetTheText(const String& Value)
{
    if (Value == TheText())
        return;
    TGdrText::SetTheText(Value);
    NotifyNameChanged();
}

// Used when the text is set or a designation object is handed over. The cast gives null for a
// missing owner or one that is no named symbol, and then nothing happens.
void TNameText::NotifyNameChanged()
{
    if (auto* Symbol = dynamic_cast<INamedSymbol*>(Owner()))
        Symbol->NameChanged();
}

// Used when the text itself may be unchanged but the strings built around it can differ, as with a
// new sub name, owner or owner type.
void TNameText::NotifyNameFormsChanged()
{
    // Met for every name a load reads: the class's answer is remembered.
    if (auto* Symbol = Owner() ? CrossCastEntry<INamedSymbol>(Owner()) : nullptr)
        Symbol->NameFormsChanged();
}

String TNameText::GetDebugString() const
{
    return QStringLiteral("%1 \"%2\" %3")
        .arg(ClassName(), TheText(),
             FReferenceID ? FReferenceID->GetDebugString() : QStringLiteral("(no designation)"));
}

// ---------------------------------------------------------------------------------------------
// Designation

void TNameText::SetReferenceID(TObjectRefID* AValue)
{
    // Takes ownership of AValue, and null removes the designation. The comparison is essential:
    // resetting the pointer to the object it already holds would delete that object, and the
    // overload taking a TRefIDRec passes exactly that pointer.
    if (AValue != FReferenceID.get())
        FReferenceID.reset(AValue);
    if (AValue && FOwnerType != ot_RefFrame)
        AValue->SetOwner(this);
    NotifyNameChanged();
}

void TNameText::InitReferenceID()
{
    // Any designation held before is destroyed and replaced by a new one that does not notify its
    // owner.
    FReferenceID = std::make_unique<TObjectRefID>(this, false);
    NotifyNameFormsChanged();
}

void TNameText::CheckAndInsertReferenceID(TReferenceIDs* AReferenceIDs)
{
    if (!FReferenceID || !AReferenceIDs)
        return;
    FReferenceID->SetOwner(this);
    AReferenceIDs->MergeReferenceID(FReferenceID.get());
}

void TNameText::GetUsedReferenceIDs(TReferenceIDs* AReferenceIDs) const
{
    if (FReferenceID && AReferenceIDs)
        AReferenceIDs->GetUsedReferenceIDs(FReferenceID.get());
}

// Compares by identity: another object with equal text does not count as in use.
bool TNameText::ReferenceIDInUse(const TReferenceID* ARefID) const
{
    if (!FReferenceID || !ARefID)
        return false;
    for (int A = 0; A < AspectCount; ++A)
        if (FReferenceID->Items(TAspectKind(A)) == ARefID)
            return true;
    return false;
}

void TNameText::SetReferenceID(TAspectKind Aspect, TReferenceID* IDRef)
{
    // A non-null IDRef creates the designation object on first need, while null removes the aspect
    // if it is present.
    if (IDRef) {
        if (!FReferenceID)
            FReferenceID = std::make_unique<TObjectRefID>(this, NotifiesOwner());
        if (FOwnerType != ot_RefFrame)
            FReferenceID->SetOwner(this);
        if (FReferenceID->Items(Aspect) != IDRef)
            FReferenceID->SetItems(Aspect, IDRef);
    } else if (FReferenceID && FReferenceID->Aspects()->ContainsKey(Aspect)) {
        FReferenceID->Aspects()->Remove(Aspect);
    }
    // A designation left without aspects is dropped, since the text builders test the pointer to
    // tell whether there is one. Clearing the only aspect thus brings back the plain name.
    if (FReferenceID && FReferenceID->Empty()) {
        FReferenceID.reset();
        NotifyNameFormsChanged();
    }
}

void TNameText::SetReferenceID(const TRefIDRec& AValue, bool ADispAllRef)
{
    if (!FReferenceID)
        FReferenceID = std::make_unique<TObjectRefID>(this, NotifiesOwner());
    FReferenceID->Assign(AValue);
    // The object is already held, so this call replaces nothing; it sets the owner where the owner
    // type allows it and reports the change.
    SetReferenceID(FReferenceID.get());
    SetDispAllRef(ADispAllRef);
}

void TNameText::SetStringFullName(const String& AText, TReferenceIDs* AReferenceIDs)
{
    TAspectArray<String> Aspects;
    String Name;
    TRefIDUtils::UnpackString(AText, SignalName(), Aspects, Name, true);
    bool AnyAspect = false;
    // Aspects are trimmed before the test, so one made of spaces counts as absent and does not
    // call for the project's designations.
    for (String& A : Aspects) {
        A = Trim(A);
        AnyAspect = AnyAspect || !A.isEmpty();
    }
    if (AnyAspect) {
        // Thrown before anything is stored, so the text keeps its old name and designation when
        // the store is missing.
        if (!AReferenceIDs)
            throw EInvalidOperation(
                QStringLiteral("The designation of \"%1\" needs the project's designations")
                    .arg(AText));
        TIdDescrStrDictionary* Pairs = nullptr;
        TRefIDUtils::GetIDAndDescrDictionary(Aspects, Pairs);
        // The dictionary comes back through a raw pointer, and this holder frees it even if
        // merging throws.
        std::unique_ptr<TIdDescrStrDictionary> Keep(Pairs);
        SetReferenceID(AReferenceIDs->MergeStringReferenceID(*Pairs, this));
    }
    // A reference frame carries a designation only, so its name part is dropped. Without any
    // aspect in AText, the designation already held stays in place.
    SetTheText(FOwnerType == ot_RefFrame ? String() : Name);
    SetSubName(String());
}

// The syntax comes from the drawing's designation store. A text outside a drawing, or in one
// without a store, gets the default.
TRefIDSyntax TNameText::GetSyntax() const
{
    if (const auto* Document = dynamic_cast<const IReferenceIDsDocument*>(OwnerDrawing()))
        if (const TReferenceIDs* Store = Document->ReferenceIDs())
            return Store->Syntax();
    return DefaultRefIDSyntax();
}

// ---------------------------------------------------------------------------------------------
// Text forms

TObjectRefID* TNameText::FrameReferenceID(TDrawControl* ADCt)
{
    if (!ADCt)
        return nullptr;
    // Without a frame the name shows relative to nothing.
    try {
        return ADCt->GetPosRefID(Position(), FReferenceID.get());
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TNameText::GetDrawText(const String& ATheText, TDrawControl* ADCt, const String& OrderStr,
                            String& AText)
{
    const String Name = TRefIDStringBuilder::PackNameAndSubname(FOwnerType, ATheText, FSubName);
    if (!FReferenceID) {
        AText = Name;
        // A symbol or cable without designation inside a frame that has one gets the setting's
        // character in front, so that the name is not read as belonging to the frame. A space as
        // the setting turns this off and also saves the frame lookup.
        if ((FOwnerType == ot_Symbol || FOwnerType == ot_Cable) && ADCt && !::IsBlank(TheText())) {
            const QChar ExclCon = RefIDSettingChar(kk_ExclConPreText);
            const TObjectRefID* Frame = ExclCon != u' ' ? FrameReferenceID(ADCt) : nullptr;
            if (Frame && !Frame->Empty())
                AText = ExclCon + Name;
        }
        return;
    }
    TAspectKind Aspect;
    // A described aspect replaces the whole text, name and sub name included.
    if (DescribedAspect(Aspect)) {
        AText = FReferenceID->GetIDDescription(Aspect);
        return;
    }
    const String Order = FormatOwnBreakRefOrder(OrderStr);
    // Without a draw control there is no frame to compare with, so the designation is written in
    // full, just as when the text asks for all of it.
    if (DispAllRef() || !ADCt) {
        FReferenceID->GetRefNameStr(nullptr, false, false, SignalName(), AText, Name, GetSyntax(),
                                    Order);
        return;
    }
    FReferenceID->GetDisplayRefName(FrameReferenceID(ADCt), SignalName(), ADCt->FullExclConcat(),
                                    AText, Name, Order, GetSyntax());
}

bool TNameText::GetDiaDrawText(TDrawControl* ADCt, String& AText)
{
    GetDrawText(TheText(), ADCt, NameDiaFormat(), AText);
    return true;
}

String TNameText::GetPASDisplayText(TDrawControl* ADCt, bool UseDiaFormat)
{
    String S;
    // GetDrawText applies the same break formatting once more. That is harmless, because breaks
    // already in place are not doubled and removed ones stay removed.
    GetDrawText(TheText(), ADCt,
                FormatOwnBreakRefOrder(UseDiaFormat ? NameDiaFormat() : NameListFormat()), S);
    return S;
}

// Needs no draw control: the designation is never shortened against a frame, and a described
// aspect is not considered.
String TNameText::GetPASLastDisplayText(bool UseDiaFormat)
{
    const String Name = GetStringNameSubName();
    if (!FReferenceID)
        return Name;
    String S;
    FReferenceID->GetRefNameStr(
        nullptr, false, false, SignalName(), S, Name, GetSyntax(),
        FormatOwnBreakRefOrder(UseDiaFormat ? NameDiaFormat() : NameListFormat()));
    return S;
}

String TNameText::FullName(const String& AName, const String& AOrderStr)
{
    if (!FReferenceID)
        return AName;
    return FReferenceID->GetDisplayRefName(SignalName(), AName, AOrderStr, GetSyntax());
}

String TNameText::GetFullName()
{
    String S;
    MakeFullName(S, TheText());
    return S;
}

// Takes the syntax from the caller instead of looking it up through the drawing, which suits a
// caller going through many names.
void TNameText::GetFullName(String& AText, const TRefIDSyntax& ASyntax)
{
    AText = FReferenceID ? FReferenceID->GetDisplayRefName(SignalName(), TheText(),
                                                           NameListFormat(), ASyntax)
                         : TheText();
}

void TNameText::MakeFullName(String& AText, const String& AName)
{
    AText = FullName(AName, NameListFormat());
}

void TNameText::MakeFullNameSubName(String& AText, const String& AName, bool StripComments)
{
    // Works on a copy, so stripping the comment from "(" on does not touch the stored sub name.
    String Sub = FSubName;
    if (StripComments)
        Sub = TrimRight(CutAtChar(Sub, true, u'('));
    MakeFullName(AText, TRefIDStringBuilder::PackNameAndSubname(FOwnerType, AName, Sub));
}

void TNameText::GetFullNameSubName(String& AText, bool StripComments)
{
    MakeFullNameSubName(AText, TheText(), StripComments);
}

String TNameText::GetStringRefID()
{
    // An empty name leaves just the designation. The test keeps a text without one from going
    // through the formatting.
    return FReferenceID ? FullName(String(), NameListFormat()) : String();
}

String TNameText::GetStringRefIDBasicFormat()
{
    // The default order makes the result independent of the list format currently set, as in the
    // other basic format methods.
    return FReferenceID ? FullName(String(), DefaultOrderString()) : String();
}

String TNameText::GetStringIDAspect(TAspectKind Aspect) const
{
    return FReferenceID ? FReferenceID->GetStringID(Aspect) : String();
}

String TNameText::GetStringFullName()
{
    return FullName(TheText(), NameListFormat());
}

String TNameText::GetStringFullNameBasicFormat()
{
    return FullName(TheText(), DefaultOrderString());
}

String TNameText::GetStringNameSubName() const
{
    return TRefIDStringBuilder::PackNameAndSubname(FOwnerType, TheText(), FSubName);
}

String TNameText::GetStringFullNameSubName()
{
    // The sub name is added after the finished full name, whereas MakeFullNameSubName packs it
    // with the name before the designation is added. The results can differ when the order string
    // puts something behind the name.
    return TRefIDStringBuilder::PackNameAndSubname(FOwnerType, GetStringFullName(), FSubName);
}

String TNameText::GetStringFullNameSubNameBasicFormat()
{
    return TRefIDStringBuilder::PackNameAndSubname(FOwnerType, GetStringFullNameBasicFormat(),
                                                   FSubName);
}

TRefIDStringBuilder* TNameText::GetStringBuilder()
{
    // One builder is kept for each text and refilled on every call. It stays owned by the text,
    // and the next call overwrites whatever a caller changed in it.
    if (!FStringBuilder)
        FStringBuilder = std::make_unique<TRefIDStringBuilder>();
    TRefIDStringBuilder& B = *FStringBuilder;
    // Clearing first keeps aspects of an earlier designation from surviving when there is none
    // now.
    B.Clear();
    B.SetObjectType(FOwnerType);
    B.SetComponentName(TheText());
    B.SetSubName(FSubName);
    B.SetOmitName(false);
    B.SetOmitSubName(false);
    B.SetOrderString(DefaultOrderString());
    B.SetOverridePrefixOnCompNameWithDot(GetSyntax().DotIsPrefix());
    if (FReferenceID)
        for (TAspectKind A : TAspect::AllAspectKinds())
            B.SetAspectString(A, FReferenceID->GetStringID(A));
    return &B;
}

String TNameText::FormatOwnBreakRefOrder(const String& AOrderStr) const
{
    if (!OwnBreakRef())
        return AOrderStr;
    // With both breaks wanted, "ABC" gets one at place 1, which moves C to place 3, where the
    // second goes: A, break, B, break, C. "AB" becomes three characters long, so place 3 lies
    // outside and no break is left at the end.
    String S = AOrderStr;
    if (!BreakRefText())
        return S.remove(QChar(TextLineBreak));
    // After the first order letter, then after the second (the fourth place once the first
    // break is in), each only where a letter follows.
    for (const qsizetype At : {qsizetype(1), qsizetype(3)})
        if (At < S.size() && S[At] != QChar(TextLineBreak))
            S.insert(At, QChar(TextLineBreak));
    return S;
}

TLongRectPoints TNameText::GetTextRectPoints(const String& ATextStr, TDrawControl* ADCt,
                                             bool SubIsoOri, const T3DLongPoint& APosition)
{
    const bool Diagram = FOwnerType == ot_Symbol || FOwnerType == ot_Cable;
    String S;
    // Measures the string that GetDrawText builds rather than ATextStr alone, so the rectangle has
    // room for the designation and sub name.
    GetDrawText(ATextStr, ADCt, Diagram ? NameDiaFormat() : NameListFormat(), S);
    return TGdrTextUtils::GetTextRectPoints(TextProperties(), S, ADCt, SubIsoOri, APosition);
}

bool TNameText::IsBlank()
{
    String S;
    // An empty name with a designation is not blank. Passing no draw control keeps the frame from
    // shortening the designation away.
    GetDrawText(TheText(), nullptr, NameListFormat(), S);
    return ::IsBlank(S);
}

TGdrText* TNameText::FindText(bool AllText, bool CaseCmp, const String& AText)
{
    if (AText.isEmpty())
        return nullptr;
    String S;
    // The search sees the full name with its sub name, comments included, so a hit may lie in the
    // designation alone.
    GetFullNameSubName(S, false);
    return TextMatches(AllText, CaseCmp, S, AText) ? this : nullptr;
}

void TNameText::Draw(TDrawControl* ADCt)
{
    if (NameTextsInDiaForm)
        TGdrText::Draw(ADCt, dkUseGetDiaDrawText);
    else
        TGdrText::Draw(ADCt);
}

// ---------------------------------------------------------------------------------------------
// Flags, hooks and data

void TNameText::SetIncludeInOLEAutoName(bool V)
{
    SetTag(V ? Tag() | tg_IncludeInOLEAutoName : Tag() & ~tg_IncludeInOLEAutoName);
}

void TNameText::SetNameAndPinName(const String& AName)
{
    // A colon in first place leaves no name in front and is not split. "K1:3" gives the name "K1"
    // and hands "3" to the owner; without the hook the text stays whole.
    if (!FOnSetOwnerPinName || AName.indexOf(u':') < 1)
        return;
    String Name = AName, Pin;
    SplitAtColon(Name, Pin);
    SetTheText(Name);
    FOnSetOwnerPinName(Pin);
}

bool TNameText::SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs)
{
    const Integer Pos = DataListValuePos(AGroupNo, AList);
    // Position 0 stands for no value for this group, and the text is left untouched.
    if (Pos == 0)
        return false;
    const String Value = AList->Strings(Pos);
    String Template = TagText();
    // Template goes in as the stored tag text and may come back changed, so it is written back
    // afterwards.
    const String S = ApplyDataTagValue(Value, Template);
    SetTagText(Template);
    // Values shorter than two characters read as spaces, which keeps the tests below from indexing
    // past the end.
    const QChar C1 = Value.size() > 0 ? Value[0] : QChar(u' ');
    const QChar C2 = Value.size() > 1 ? Value[1] : QChar(u' ');
    if (FOnSetOwnerInvisible)
        FOnSetOwnerInvisible(C1 != u'!', C2, nullptr);
    // A value led by "!" or "?" sets no name. It only switches the OLE automation flag, off for
    // "!" and on for "?", while any other value sets the name and clears the flag.
    if (C1 == u'!' || C1 == u'?') {
        SetIncludeInOLEAutoName(C1 == u'?');
    } else {
        // Without a designation store the whole string becomes the text, so "K1:3" stays as it is
        // while the owner receives "3". With a store the designation is split off first, and then
        // the pin part is taken out of the remaining name.
        if (!AReferenceIDs) {
            const qsizetype Colon = S.indexOf(u':');
            if (FOnSetOwnerPinName && Colon >= 1)
                FOnSetOwnerPinName(S.mid(Colon + 1));
            SetTheText(S);
        } else {
            SetStringFullName(S, AReferenceIDs);
            if (FOwnerType != ot_RefFrame)
                SetNameAndPinName(TheText());
        }
        SetIncludeInOLEAutoName(false);
    }
    BecomeDataListCarrier(AList, Pos);
    return true;
}
