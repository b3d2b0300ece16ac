#include "model/ComponentCharacteristics.h"

#include "model/Line.h"
#include "model/SymbolTexts.h"

String TLineComponentCharacteristica::GetComponentName() const
{
    return FLine && FLine->LineTexts() ? FLine->LineTexts()->Name() : String();
}

TObjectRefID* TLineComponentCharacteristica::GetObjectRefID() const
{
    return FLine ? FLine->ComponentRefID() : nullptr;
}

void TLineComponentCharacteristica::SetComponentName(const String&)
{
    RaiseAbstractError(*this, "SetComponentName");
}

void TLineComponentCharacteristica::ChangeMainGroupIndex(Integer)
{
    RaiseAbstractError(*this, "ChangeMainGroupIndex");
}
