/*
 * Turns one section of a pin-name text into pin records: the section lookup yields one string per
 * pin, the parser splits it into name, function and status code, and the code is stored as a byte.
 */
#include "library/DBPins.h"

#include "foundation/SymbolStrings.h"
#include "model/ObjectLists.h"
#include "symbols/IOStatus.h"
#include "symbols/Symbol.h"

String TDBPin::IOStatusStr() const
{
    return IOStatusToString(IOStatus);
}

void TDBPin::SetIOStatusStr(const String& ACode)
{
    IOStatus = IOStatusFromString(ACode);
}

void TDBPinData::Assign(const TDBPinData& AOther)
{
    FPins.insert(FPins.end(), AOther.FPins.begin(), AOther.FPins.end());
}

void TDBPinData::AddPinsFromStrings(const QStringList& AItems)
{
    for (const String& item : AItems) {
        const TDBPinSection section = ParseDBPinSection(item);
        TDBPin pin(section.PinName);
        pin.FunctionText = section.Function;
        pin.SetIOStatusStr(section.IOStatus);
        FPins.push_back(pin);
    }
}

TDBPins GetDBPinsOfSection(const String& APinNames, int ASection)
{
    // Callers count sections from 0 while the lookup is asked from 1, so ASection 0 requests
    // section 1.
    std::unique_ptr<TNameStringList> items(
        GetDBStringSectionList(APinNames, ASection + 1, nullptr, false));
    if (!items)
        return {};
    QStringList list;
    for (int i = 0; i < items->Count(); ++i)
        list.append(items->Strings(i));
    TDBPinData data;
    data.AddPinsFromStrings(list);
    return data.Pins();
}
