#pragma once

// The accessories of symbols' components in short, for comparing before and after an undo.

#include "symbols/Accessory.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Symbol.h"

#include <initializer_list>
#include <string>

namespace undotest {

// "none" without component, "-" for a component without list, else "article*quantity" joined
// by ","; symbols by "|".
inline std::string AccessoryPrint(std::initializer_list<const TGdrSymbol*> ASymbols)
{
    std::string R;
    for (const TGdrSymbol* S : ASymbols) {
        if (!R.empty())
            R += "|";
        const TElComponent* C = S->Component();
        if (!C) {
            R += "none";
            continue;
        }
        const TAccessoryList* L = C->Accessories();
        if (!L) {
            R += "-";
            continue;
        }
        for (int I = 0; I < L->Count(); ++I)
            R += (I ? "," : "") + L->Items(I)->Article().toStdString() + "*" +
                 QString::number(L->Items(I)->Quantity()).toStdString();
    }
    return R;
}

// A list of "article" entries with the quantities given.
inline TAccessoryList* AccessoryList(std::initializer_list<std::pair<const char*, double>> AItems)
{
    auto* L = new TAccessoryList;
    for (const auto& [Article, Quantity] : AItems)
        L->AddAccessory(Quantity, QString::fromLatin1(Article), QString(), QString());
    return L;
}

} // namespace undotest
