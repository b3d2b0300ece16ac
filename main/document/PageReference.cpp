/*
 * Computes the labels of a page's two reference rulers, compares two sets of ruler settings, and
 * moves the default settings in and out of the settings store. The two-ruler object owns one ruler
 * per axis and answers for the main direction by picking one of them; the label text is stepped
 * from the first label on each request and not stored. The comparison runs one helper over both
 * rulers and then reduces the combined bits. The settings hook builds a reference, lets the stored
 * values overwrite its defaults, and hands it to the settings object together with a writer for
 * the same keys.
 */
#include "document/PageReference.h"

#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"

TBasePageRef::TBasePageRef(bool AHorizontal) : TStatusObject(pr_UpCount)
{
    SetHorizontal(AHorizontal);
}

TBasePageRef* TBasePageRef::Copy() const
{
    auto* R = new TBasePageRef(Horizontal());
    R->LStatus = LStatus;
    R->FPosition = FPosition;
    R->FRefPosition = FRefPosition;
    R->FSpacing = FSpacing;
    R->FNumber = FNumber;
    R->FFirstRef = FFirstRef;
    return R;
}

int TBasePageRef::SizeIs() const
{
    return int(sizeof(TBasePageRef)) + FFirstRef.length() + 1;
}

// The active, horizontal and grid bits of the target stay as they are, so a ruler cannot change
// its axis or be switched on this way.
void TBasePageRef::CopyDefParms(const TBasePageRef* ARef, bool WithFirstRef)
{
    if (!ARef)
        return;
    FSpacing = ARef->FSpacing;
    FNumber = ARef->FNumber;
    SetUpCount(ARef->UpCount());
    FPosition = ARef->FPosition;
    FRefPosition = ARef->FRefPosition;
    if (WithFirstRef)
        FFirstRef = ARef->FFirstRef;
}

void TBasePageRef::GetRefTextAndPos(Integer AIndex, T3DLongPoint& APos, String& AText) const
{
    if (!Active() || AIndex < 0 || AIndex >= FNumber)
        return;
    // The direction moves only the place of a label, not its text. With position 1000, spacing 500
    // and 4 labels, label 0 stands at 1000 counting up, but at step 3, that is 2500, counting
    // down.
    const Integer Step = UpCount() ? AIndex : FNumber - 1 - AIndex;
    // The product is formed in 64 bits, since index times spacing can exceed 32 bits; the sum is
    // narrowed only when it is stored.
    const qint64 Along = qint64(Horizontal() ? FPosition.X : FPosition.Y) + qint64(Step) * FSpacing;
    APos = {FPosition.X, FPosition.Y, 0};
    (Horizontal() ? APos.X : APos.Y) = Integer(Along);
    AText = AIndex == 0
                ? FFirstRef
                : IncrementCounterText(FFirstRef, true, GuessCounterType(FFirstRef), AIndex, false);
}

// Last means the highest index, not the far end: counting down, this label stands at FPosition.
String TBasePageRef::LastRef() const
{
    if (!Active() || FNumber <= 0)
        return FFirstRef;
    return IncrementCounterText(FFirstRef, true, GuessCounterType(FFirstRef), FNumber - 1, false);
}

TPageReference::TPageReference()
    : TStatusObject(pr_MasterRef), FXRef(new TBasePageRef(true)), FYRef(new TBasePageRef(false))
{}

TPageReference::~TPageReference()
{
    delete FXRef;
    delete FYRef;
}

TPageReference* TPageReference::Copy() const
{
    auto* R = new TPageReference();
    R->LStatus = LStatus;
    // The constructor has already made two rulers, so each is deleted as its copy takes the place.
    delete std::exchange(R->FXRef, FXRef->Copy());
    delete std::exchange(R->FYRef, FYRef->Copy());
    // Assigned directly, because SetMainRef would switch on a main ruler that is inactive in the
    // source.
    R->FMainRef = FMainRef;
    return R;
}

int TPageReference::SizeIs() const
{
    return int(sizeof(TPageReference)) + FXRef->SizeIs() + FYRef->SizeIs();
}

void TPageReference::CopyDefParms(const TPageReference* ARef)
{
    if (!ARef)
        return;
    const bool BothMasters = MasterRef() && ARef->MasterRef();
    const auto TakesFirst = [&](TMainRefDir ADir) {
        return BothMasters || (FMainRef != ADir && ARef->FMainRef != ADir);
    };
    FXRef->CopyDefParms(ARef->FXRef, TakesFirst(mr_Horizontal));
    FYRef->CopyDefParms(ARef->FYRef, TakesFirst(mr_Vertical));
}

// The ruler of the former direction stays active; changing the main direction never switches a
// ruler off.
void TPageReference::SetMainRef(TMainRefDir Value)
{
    if (Value == mr_Horizontal)
        FXRef->SetActive(true);
    else if (Value == mr_Vertical)
        FYRef->SetActive(true);
    FMainRef = Value;
}

bool TPageReference::Active() const
{
    return FXRef->Active() || FYRef->Active();
}

// The main direction is kept, so the main ruler can be inactive afterwards; its last label then
// equals its first.
void TPageReference::SetActive(bool Value)
{
    if (Value)
        return;
    FXRef->SetActive(false);
    FYRef->SetActive(false);
}

TBasePageRef* TPageReference::MainRuler() const
{
    switch (FMainRef) {
    case mr_Horizontal:
        return FXRef;
    case mr_Vertical:
        return FYRef;
    default:
        return nullptr;
    }
}

String TPageReference::MainFirstref() const
{
    const TBasePageRef* R = MainRuler();
    return R ? R->FirstRef() : String();
}

void TPageReference::SetMainFirstref(const String& Value)
{
    if (TBasePageRef* R = MainRuler())
        R->SetFirstRef(Value);
}

String TPageReference::MainLastRef() const
{
    const TBasePageRef* R = MainRuler();
    return R ? R->LastRef() : String();
}

namespace {

// One ruler's part of the change status. AMain: the ruler's direction is the new main direction;
// AOther: the other direction is.
Byte RulerChange(const TBasePageRef& AOld, const TBasePageRef& ANew, bool AMain, bool AOther)
{
    // A switch of activity settles the answer and no other setting is compared. When the new main
    // direction is none, both flags are false and the result is 0.
    if (AOld.Active() != ANew.Active())
        return AMain ? prc_ChainFrom | prc_RefSymbols : AOther ? prc_Page : 0;
    if (!ANew.Active())
        return 0;
    Byte R = 0;
    // Only the coordinate along the ruler's axis is compared; a shift across it does not count as
    // a change.
    const bool Along = ANew.Horizontal() ? AOld.Position().X != ANew.Position().X
                                         : AOld.Position().Y != ANew.Position().Y;
    if (Along || AOld.Spacing() != ANew.Spacing() || AOld.UpCount() != ANew.UpCount())
        R |= prc_Page;
    const bool FirstDiffers = AOld.FirstRef() != ANew.FirstRef();
    const bool NumberDiffers = AOld.Number() != ANew.Number();
    if (AMain) {
        if (FirstDiffers)
            R |= prc_WholeChain;
        if (NumberDiffers)
            R |= prc_ChainFrom;
        if (AOld.RefPosition() != ANew.RefPosition())
            R |= prc_RefSymbols;
    } else if (AOther && (FirstDiffers || NumberDiffers)) {
        R |= prc_Page;
    }
    return R;
}

} // namespace

Byte TPageReference::GetChangeStatus(const TPageReference* ANewPageRef) const
{
    if (!ANewPageRef)
        return 0;
    const TMainRefDir NewMain = ANewPageRef->FMainRef;
    Byte R = 0;
    // Going from one direction to the other affects the chain from here on, while gaining or
    // losing a main direction affects all of it.
    if (FMainRef != NewMain) {
        R |= FMainRef != mr_None && NewMain != mr_None ? prc_ChainFrom : prc_WholeChain;
        if (NewMain != mr_None)
            R |= prc_RefSymbols;
    } else if (FMainRef == mr_None) {
        // Without a main direction before and after, differences between the rulers are not looked
        // at.
        return 0;
    }
    if (MasterRef() != ANewPageRef->MasterRef())
        R |= prc_ChainFrom;
    R |= RulerChange(*FXRef, *ANewPageRef->FXRef, NewMain == mr_Horizontal, NewMain == mr_Vertical);
    R |= RulerChange(*FYRef, *ANewPageRef->FYRef, NewMain == mr_Vertical, NewMain == mr_Horizontal);
    // A wider reach replaces the next narrower one, in this order. A main ruler with new spacing,
    // number and first label gives 1 + 2 + 4 = 7, then 6, then 4. Without the number change it
    // stays 1 + 4 = 5, as the page bit is dropped only beside the chain bit. The symbol bit is
    // never dropped.
    if (R & prc_ChainFrom)
        R &= ~prc_Page;
    if (R & prc_WholeChain)
        R &= ~prc_ChainFrom;
    return R;
}

namespace {

const String PageRefSection = QStringLiteral("PageReference");

// The keys of one ruler, read into it or written from it.
struct TRulerKeys {
    TDefsObject& Defs;
    QChar Prefix;

    // The prefix is put before the whole name, so the horizontal ruler's "PosX" is stored as
    // "XPosX" and the vertical one's as "YPosX".
    String Key(const char* AName) const { return Prefix + QLatin1String(AName); }
    void ReadInt(const char* AName, Integer& AValue) const
    {
        bool Ok = false;
        // The value goes through a local because a failed conversion returns 0, which must not
        // reach AValue.
        const Integer V = Defs.ReadValue(PageRefSection, Key(AName), String()).toInt(&Ok);
        if (Ok)
            AValue = V;
    }
    void ReadFlag(const char* AName, TBasePageRef& R, void (TBasePageRef::*ASet)(bool)) const
    {
        const String V = Defs.ReadValue(PageRefSection, Key(AName), String()).trimmed();
        // Any text other than "1" or "0" leaves the flag alone, so the setter is not called at
        // all.
        if (V == QLatin1String("1") || V == QLatin1String("0"))
            (R.*ASet)(V == QLatin1String("1"));
    }
    void Write(const char* AName, const String& AValue) const
    {
        Defs.WriteValue(PageRefSection, Key(AName), AValue);
    }
    void WriteFlag(const char* AName, bool AValue) const
    {
        Write(AName, AValue ? QStringLiteral("1") : QStringLiteral("0"));
    }
};

void ReadRuler(const TRulerKeys& K, TBasePageRef& R)
{
    K.ReadFlag("Active", R, &TBasePageRef::SetActive);
    K.ReadFlag("UpCount", R, &TBasePageRef::SetUpCount);
    K.ReadFlag("Showgrid", R, &TBasePageRef::SetShowgrid);
    R.SetFirstRef(K.Defs.ReadValue(PageRefSection, K.Key("FirstRef"), R.FirstRef()));
    // Starting from the current position lets one coordinate be read while the other keeps its
    // value.
    TLongPoint P = R.Position();
    K.ReadInt("PosX", P.X);
    K.ReadInt("PosY", P.Y);
    R.SetPosition(P);
    Integer V = R.RefPosition();
    K.ReadInt("RefPosition", V);
    R.SetRefPosition(V);
    V = R.Spacing();
    K.ReadInt("Spacing", V);
    R.SetSpacing(V);
    V = R.Number();
    K.ReadInt("Number", V);
    R.SetNumber(V);
}

void WriteRuler(const TRulerKeys& K, const TBasePageRef& R)
{
    K.WriteFlag("Active", R.Active());
    K.WriteFlag("UpCount", R.UpCount());
    K.WriteFlag("Showgrid", R.Showgrid());
    K.Write("FirstRef", R.FirstRef());
    K.Write("PosX", String::number(R.Position().X));
    K.Write("PosY", String::number(R.Position().Y));
    K.Write("RefPosition", String::number(R.RefPosition()));
    K.Write("Spacing", String::number(R.Spacing()));
    K.Write("Number", String::number(R.Number()));
}

} // namespace

void ReadDefaultPageReference(TDefsObject& ADefs, TPageReference& ARef)
{
    ReadRuler({ADefs, u'X'}, *ARef.XRef());
    ReadRuler({ADefs, u'Y'}, *ARef.YRef());
    bool Ok = false;
    // Read after both rulers, since setting the main direction activates its ruler: "XActive" 0
    // with "MainRef" 1 ends with the horizontal ruler active.
    const int Main =
        ADefs.ReadValue(PageRefSection, QStringLiteral("MainRef"), String()).toInt(&Ok);
    // The range is checked before the cast, so a stored 3 or -1 leaves the main direction
    // unchanged.
    if (Ok && Main >= mr_None && Main <= mr_Vertical)
        ARef.SetMainRef(TMainRefDir(Main));
}

void WriteDefaultPageReference(TDefsObject& ADefs, const TPageReference& ARef)
{
    WriteRuler({ADefs, u'X'}, *ARef.XRef());
    WriteRuler({ADefs, u'Y'}, *ARef.YRef());
    ADefs.WriteValue(PageRefSection, QStringLiteral("MainRef"), String::number(ARef.MainRef()));
}

TSettingsHook PageReferenceSettingsHook()
{
    // The reference is filled before it is handed over with its own deleter. The writer captures
    // nothing and asks for the reference when it runs, so it saves the one held at that time and
    // writes nothing if there is none.
    return {[](TDefsObject& ADefs) {
                auto* R = new TPageReference();
                ReadDefaultPageReference(ADefs, *R);
                ADefs.SetPageReference({R, [](TPageReference* P) { delete P; }});
                ADefs.SetPageReferenceWriter([](TDefsObject& D) {
                    if (D.PageReference())
                        WriteDefaultPageReference(D, *D.PageReference());
                });
            },
            {}};
}
