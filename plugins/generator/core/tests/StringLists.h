#pragma once
// String lists of the generator's tests from literal items.

#include "platform/rtl/Classes.h"

#include <initializer_list>
#include <memory>

inline std::unique_ptr<TStringList> List(std::initializer_list<const char*> items)
{
    auto L = std::make_unique<TStringList>();
    for (const char* S : items)
        L->Add(QString::fromUtf8(S));
    return L;
}
