/*
 * Copies, compares and fills the four strings and the quantity of a component, and turns the
 * aspect set of a data-field number into compact JSON text and back. The two factories build the
 * one concrete options class, and loading from text goes through its SetAsString. An empty set is
 * written as empty text, and blank text is read as an empty set, so both directions agree. Parsing
 * collects into a local set and stores it last, so a thrown error leaves the object as it was.
 */
#include "model/CompTexts.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// ---------------------------------------------------------------------------------------------
// TCompTexts

TCompTexts::TCompTexts(const String& AName, const String& AArticle, const String& ATypeText,
                       const String& AFunctionText)
    : FName(AName), FTypeText(ATypeText), FArticle(AArticle), FFunctionText(AFunctionText)
{}

TCompTexts* TCompTexts::Copy() const
{
    // The constructor's parameter order differs from that of the fields: the article comes before
    // the type text. The quantity is not a parameter, so it has to be carried over separately.
    auto* Result = new TCompTexts(FName, FArticle, FTypeText, FFunctionText);
    Result->FQuantity = FQuantity;
    return Result;
}

int TCompTexts::SizeIs() const
{
    return int(sizeof(TCompTexts)) +
           int(FName.size() + FTypeText.size() + FArticle.size() + FFunctionText.size());
}

bool TCompTexts::ObjCompare(const TMainObject* AObject) const
{
    // The cast gives nil for nil and for an object of another class, so both compare as different.
    // The quantity must match exactly, without a tolerance.
    const auto* C = dynamic_cast<const TCompTexts*>(AObject);
    return C && C->FName == FName && C->FTypeText == FTypeText && C->FArticle == FArticle &&
           C->FFunctionText == FFunctionText && C->FQuantity == FQuantity;
}

void TCompTexts::SetTexts(const String& AName, const String& AArticle, const String& AFunctionText,
                          const String& ATypeText)
{
    FName = AName;
    FArticle = AArticle;
    FFunctionText = AFunctionText;
    FTypeText = ATypeText;
}

String TCompTexts::GetCompText(TMainTextType TextType) const
{
    switch (TextType) {
    case tt_SymbolName:
        return FName;
    case tt_SymbolType:
        return FTypeText;
    case tt_SymbolArticle:
        return FArticle;
    case tt_SymbolFunction:
        return FFunctionText;
    default:
        return String();
    }
}

bool TCompTexts::SetDataList(const TStrings* AList)
{
    if (!AList)
        return false;
    bool Replaced = false;
    for (String* S : {&FName, &FTypeText, &FArticle, &FFunctionText}) {
        if (!S->startsWith(u'%'))
            continue;
        // Ok tells a real 0 from a failed conversion, which also yields 0: "%0" takes the first
        // item, while "%" and "%x" stay as they are. With five items "%4" is the last valid number
        // and "%5" stays. A replacement that itself begins with "%" is not looked up again.
        bool Ok = false;
        const int N = S->mid(1).trimmed().toInt(&Ok);
        if (Ok && N >= 0 && N < AList->Count()) {
            *S = AList->Strings(N);
            Replaced = true;
        }
    }
    return Replaced;
}

// ---------------------------------------------------------------------------------------------
// TDfOptions

TDfOptions* TDfOptions::CreateFromDataNo(Integer ADataNo)
{
    return new TDfCompNameOptions(ADataNo);
}

TDfOptions* TDfOptions::CreateFromString(Integer ADataNo, const String& AValue)
{
    // Held by a smart pointer until the text is accepted, so that the EConvertError of a damaged
    // text does not leak the object.
    std::unique_ptr<TDfOptions> Result(CreateFromDataNo(ADataNo));
    Result->SetAsString(AValue);
    return Result.release();
}

bool TDfOptions::ObjCompare(const TMainObject* AObject) const
{
    const auto* O = dynamic_cast<const TDfOptions*>(AObject);
    return O && O->FDataNo == FDataNo && O->AsString() == AsString();
}

// ---------------------------------------------------------------------------------------------
// TDfCompNameOptions

namespace {

const QString IncludedAspectsKey = QStringLiteral("IncludedAspects");

} // namespace

TDfCompNameOptions* TDfCompNameOptions::Copy() const
{
    auto* Result = new TDfCompNameOptions(DataNo());
    Result->FIncludedAspects = FIncludedAspects;
    return Result;
}

bool TDfCompNameOptions::ObjCompare(const TMainObject* AObject) const
{
    const auto* O = dynamic_cast<const TDfCompNameOptions*>(AObject);
    return O && O->DataNo() == DataNo() && O->FIncludedAspects == FIncludedAspects;
}

String TDfCompNameOptions::AsString() const
{
    if (FIncludedAspects.Empty())
        return String();
    QJsonArray Aspects;
    // Walking the aspects in a fixed order makes equal sets give equal text, which the comparison
    // in TDfOptions::ObjCompare relies on.
    for (TAspectKind A : {asFunction, asLocation, asProduct})
        if (FIncludedAspects.Contains(A))
            Aspects.append(int(A));
    QJsonObject O;
    O.insert(IncludedAspectsKey, Aspects);
    return String::fromUtf8(QJsonDocument(O).toJson(QJsonDocument::Compact));
}

void TDfCompNameOptions::SetAsString(const String& Value)
{
    if (Value.trimmed().isEmpty()) {
        FIncludedAspects = TDfAspectSet();
        return;
    }
    auto Damaged = [&]() {
        return EConvertError(
            QStringLiteral("Data field %1: damaged options \"%2\"").arg(DataNo()).arg(Value));
    };
    QJsonParseError Error{};
    const QJsonDocument Doc = QJsonDocument::fromJson(Value.toUtf8(), &Error);
    if (Error.error != QJsonParseError::NoError || !Doc.isObject())
        throw Damaged();
    // A missing key is undefined and counts as an empty list, so "{}" clears the set, while a key
    // holding anything but an array is refused.
    const QJsonValue Aspects = Doc.object().value(IncludedAspectsKey);
    if (!Aspects.isUndefined() && !Aspects.isArray())
        throw Damaged();
    TDfAspectSet NewSet;
    for (const QJsonValue& V : Aspects.toArray()) {
        // A string or a fraction such as 1.5 falls back to -1 and is refused, as is 3, which lies
        // above asProduct. A repeated number does no harm in a set.
        const int A = V.toInt(-1);
        if (!V.isDouble() || A < 0 || A > asProduct)
            throw Damaged();
        NewSet.Include(TAspectKind(A));
    }
    FIncludedAspects = NewSet;
}

void TDfCompNameOptions::SetIncludedAspects(Integer AMask)
{
    // Bits above the three aspects are dropped: 13 & 7 = 5, which is function and product.
    FIncludedAspects = TDfAspectSet::FromMask(std::uint64_t(AMask) & 7);
}

void TDfCompNameOptions::SetIsWithAspect(TAspectKind Aspect, bool On)
{
    if (On)
        FIncludedAspects.Include(Aspect);
    else
        FIncludedAspects.Exclude(Aspect);
}

void TDfCompNameOptions::IncludeAllAspects()
{
    FIncludedAspects = TDfAspectSet{asFunction, asLocation, asProduct};
}
