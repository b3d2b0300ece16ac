#include "symbols/Reference.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/DefTexts.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>

namespace {

TActiveDefTextsProvider GActiveDefTexts;

Word ScaledTextSize(Integer ASize, double AScale)
{
    const double V = std::nearbyint(ASize * AScale);
    if (!(V >= 0 && V <= 65535))
        throw ERangeError(QStringLiteral("Range check error: reference text size %1").arg(V));
    return Word(V);
}

} // namespace

void SetActiveDefTextsProvider(TActiveDefTextsProvider AProvider)
{
    GActiveDefTexts = std::move(AProvider);
}

bool HasActiveDefTextsProvider()
{
    return bool(GActiveDefTexts);
}

const TGdrText* ReferenceDefaultText(TMainTextType ATextType)
{
    const TDefTexts* Texts = GActiveDefTexts ? GActiveDefTexts() : nullptr;
    if (!Texts && Defs())
        Texts = Defs()->Texts();
    if (!Texts) {
        static const TDefTexts BuiltIn;
        Texts = &BuiltIn;
    }
    return Texts->GetText(ATextType);
}

// ---------------------------------------------------------------------------------------------
// TRefText

TRefText::TRefText(const String& AText, Integer AWidth, Integer AHeight, Integer ADirection,
                   TTextOrigin AOrigin, TColor APenIndex, const T3DLongPoint& APosition)
    : TGdrText(AText, AWidth, AHeight, ADirection, AOrigin, APenIndex, APosition)
{}

TRefText* TRefText::Copy() const
{
    auto* T = new TRefText(TheText(), StoredWidth(), Height(), Direction(), Origin(), PenIndex(),
                           Position());
    T->SetLay(Lay());
    T->LStatus = LStatus;
    T->SetTextType(TextType());
    T->SetTextOutLine(TextOutLine());
    T->SetFieldWidth(FieldWidth());
    T->FPreText = FPreText;
    T->SetFontNo(FontNo());
    return T;
}

int TRefText::SizeIs() const
{
    return TGdrText::SizeIs() - int(sizeof(TGdrText)) + int(sizeof(TRefText)) +
           int(FPreText.size()) + 1;
}

bool TRefText::ObjCompare(const TMainObject* AObject) const
{
    const auto* T = dynamic_cast<const TRefText*>(AObject);
    return T && T->FPreText == FPreText && TGdrText::ObjCompare(AObject);
}

void TRefText::Draw(TDrawControl* ADCt)
{
    if (FPreText.isEmpty()) {
        TGdrText::Draw(ADCt);
        return;
    }
    if (!::IsBlank(TheText()))
        TGdrText::Draw(ADCt, dkUseGetDiaDrawText);
}

bool TRefText::GetDiaDrawText(TDrawControl* ADCt, String& AText)
{
    if (FPreText.isEmpty())
        return TGdrText::GetDiaDrawText(ADCt, AText);
    AText = FPreText + TheText();
    return true;
}

String TRefText::GetPASDisplayText()
{
    return FPreText + TGdrText::GetPASDisplayText();
}

TLongRectPoints TRefText::GetTextRectPoints(const String& ATextStr, TDrawControl* ADCt,
                                            bool SubIsoOri, const T3DLongPoint& APosition)
{
    return TGdrText::GetTextRectPoints(FPreText.isEmpty() ? ATextStr : FPreText + TheText(), ADCt,
                                       SubIsoOri, APosition);
}

void TRefText::CopyParms(const TMainObject* AText)
{
    TGdrText::CopyParms(AText);
    if (const auto* T = dynamic_cast<const TRefText*>(AText))
        FPreText = T->FPreText;
}

TGdrText* TRefText::FindPreText(bool AllText, bool CaseCmp, const String& AText)
{
    return TextMatches(AllText, CaseCmp, FPreText, AText) ? this : nullptr;
}

void TRefText::AddRefList(TObject* APage, TObject* ASymbol)
{
    FRefList.push_back(APage);
    FRefList.push_back(ASymbol);
}

// ---------------------------------------------------------------------------------------------
// TReference

TReference::TReference(TStatusObject* AOwner) : FOwner(AOwner) {}

TReference::~TReference()
{
    FreeRefObject();
}

void TReference::FreeRefObject()
{
    delete std::exchange(FRefObject, nullptr);
}

TReference* TReference::Copy() const
{
    auto* R = new TReference(FOwner);
    R->FRefType = FRefType;
    R->LStatus = LStatus;
    R->FRefObject = FRefObject ? FRefObject->Copy() : nullptr;
    R->SetColumnLines(ColumnLines());
    return R;
}

int TReference::SizeIs() const
{
    return int(sizeof(TReference)) + (FRefObject ? FRefObject->SizeIs() : 0);
}

bool TReference::ObjCompare(const TMainObject* AObject) const
{
    const auto* R = dynamic_cast<const TReference*>(AObject);
    if (!R || R->FRefType != FRefType || R->Active() != Active())
        return false;
    if (!FRefObject || !R->FRefObject)
        return !FRefObject && !R->FRefObject;
    return FRefObject->ObjCompare(R->FRefObject);
}

TRefText* TReference::RefTextObject() const
{
    return dynamic_cast<TRefText*>(FRefObject);
}

void TReference::SetRefType(TRefType Value)
{
    if (Value == FRefType)
        return;
    FreeRefObject();
    switch (Value) {
    case rt_SignalRef:
    case rt_SingleRef:
    case rt_MasterRef: {
        const TGdrText* Def =
            ReferenceDefaultText(Value == rt_SignalRef ? tt_SignalRef : tt_SingleRef);
        auto* T = new TRefText(String(), Def->StoredWidth(), Def->Height(), 0, Def->Origin(),
                               Def->PenIndex(), Def->Position());
        T->SetTextType(Def->TextType());
        T->SetBold(Def->Bold());
        T->SetItalic(Def->Italic());
        T->SetTextOutLine(Def->TextOutLine());
        T->SetFixed(Def->Fixed());
        T->SetInvisible(Def->Invisible());
        FRefObject = T;
        break;
    }
    case rt_Multiref:
    case rt_FixedMultiRef:
        // The column table needs its table figure, loaded into the active project; without it
        // the kind falls back to none.
        Value = rt_None;
        break;
    default:
        // A contact figure is made by the cross-reference work; the kind is kept without it
        // (Validate turns it into none).
        break;
    }
    FRefType = Value;
}

void TReference::SetIORefObject(TMainObject* AObject)
{
    if (AObject == FRefObject)
        return;
    FreeRefObject();
    FRefObject = AObject;
}

bool TReference::Validate()
{
    if (FRefType == rt_None)
        return true;
    if (!FRefObject) {
        FRefType = rt_None;
        return false;
    }
    return true;
}

void TReference::SetBlank()
{
    if (TRefText* T = RefTextObject())
        T->SetTheText(String());
}

void TReference::FreeRefList()
{
    if (TRefText* T = RefTextObject())
        T->FreeRefList();
}

void TReference::AddRefList(TObject* APage, TObject* ASymbol)
{
    if (TRefText* T = RefTextObject())
        T->AddRefList(APage, ASymbol);
}

String TReference::PreText() const
{
    const TRefText* T = RefTextObject();
    return T ? T->PreText() : String();
}

void TReference::SetPreText(const String& Value)
{
    if (TRefText* T = RefTextObject())
        T->SetPreText(Value);
}

String TReference::RefText() const
{
    const TRefText* T = RefTextObject();
    return T ? T->TheText() : String();
}

void TReference::SetRefText(const String& Value)
{
    if (TRefText* T = RefTextObject())
        T->SetTheText(Value);
}

Integer TReference::ColumnLines() const
{
    const TRefText* T = RefTextObject();
    return T ? T->LinkID() : 0;
}

void TReference::SetColumnLines(Integer Value)
{
    if (TRefText* T = RefTextObject())
        T->SetLinkID(Value);
}

T3DLongPoint TReference::Position() const
{
    const TRefText* T = RefTextObject();
    return T ? T->Position() : T3DLongPoint{};
}

void TReference::SetPosition(const T3DLongPoint& APos)
{
    if (TRefText* T = RefTextObject())
        T->SetPosition(APos);
}

void TReference::OffsetText(const T3DLongPoint& AOffs)
{
    if (TRefText* T = RefTextObject())
        T->SetPosition(Offset3DPointCopy(T->Position(), true, AOffs));
}

void TReference::OffsetRotate(TXYDirection Orientation, Integer DeltaDir, const T3DLongPoint& AOffs)
{
    if (TRefText* T = RefTextObject())
        T->OffsetRotate(Orientation, DeltaDir, AOffs);
}

void TReference::Scale(double AScale, const T3DLongPoint& ARef, bool ScaleSize)
{
    TRefText* T = RefTextObject();
    if (!T)
        return;
    if (ScaleSize) {
        const Word H = ScaledTextSize(T->Height(), AScale);
        const Word W = ScaledTextSize(T->StoredWidth(), AScale);
        T->SetHeight(H);
        T->SetWidth(W);
    }
    T->ScalePosition(AScale, ARef);
}

void TReference::Draw(TDrawControl* ADCt)
{
    if (FRefObject && !RefOff())
        FRefObject->Draw(ADCt);
}

void TReference::UnDraw(TDrawControl* ADCt)
{
    if (TRefText* T = RefTextObject())
        T->UnDraw(ADCt);
}

Integer TReference::Direction() const
{
    if (Rotate())
        return Vertical() ? 900 : 1800;
    return Vertical() ? 2700 : 0;
}

QChar TReference::Separator() const
{
    if (FRefType == rt_SignalRef)
        return ShowAllRef() && InColumn() ? QChar(TextLineBreak) : QChar(u',');
    return FRefType == rt_SingleRef ? QChar(u',') : QChar(TextLineBreak);
}
