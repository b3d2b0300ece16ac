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

// The language texts that name a page function in captions and the entries of the options
// dialog's page-function box; 0 where a value has none (pf_Net, pf_Conns, outside the range).
Word PageTypeCaptionText(TPageFunction AFunction);
Word PageFunctionBoxText(int AIndex);
// Those texts in the current language, fetched at each call; "" where the number is 0.
String PageTypeCaption(TPageFunction AFunction);
String PageFunctionBoxCaption(int AIndex);
