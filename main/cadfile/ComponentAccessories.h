#pragma once

// The accessories of a project's components travel in application data: the project keeps one
// JSON text per component under "[Components]", keyed by the component's global identifier, and
// each symbol of the component names the identifier under "[Component]" "ComponentID".

#include "platform/rtl/Types.h"

class TAccessoryList;
class TApplicationData;
class TDrawing;

// {"Accessories":[[quantity,"article","type","function"],...]} without blanks.
String AccessoriesToJson(const TAccessoryList* AList);
// Empties the list, then fills it from the text; text that is no such object leaves it empty. A
// quantity that is no number counts 1, missing texts are empty.
void JsonToAccessories(const String& AText, TAccessoryList* AList);
// Deletes accessory texts that stand outside "[Components]".
void RemoveStrayAccessoryLines(TApplicationData* AData);
// Before a save: "[Components]" anew from the components, each symbol naming its component.
void WriteComponentAccessories(TDrawing* ADrawing);
// After a load: the components' accessories and global identifiers from the application data.
void ReadComponentAccessories(TDrawing* ADrawing);
