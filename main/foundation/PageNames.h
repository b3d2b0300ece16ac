#pragma once

// The display names of the page types and page functions. The main window fills both tables from
// the language texts (again after a language change); the page dialogs and the page information
// read them. A name that was never set, and a value outside its enumeration, is "".

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

String PageTypeName(TDocPageType AType);
void SetPageTypeName(TDocPageType AType, const String& AName);

String PageFunctionName(TPageFunction AFunction);
void SetPageFunctionName(TPageFunction AFunction, const String& AName);
