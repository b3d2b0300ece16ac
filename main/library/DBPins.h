#pragma once

// The pins of one section of a component's database pin-name text: each pin's name, function
// text (for PLC pins the I/O address) and I/O status. The preview items of the pick windows
// keep such a list per database entry.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <memory>
#include <vector>

struct TDBPin {
    explicit TDBPin(const String& AName = String()) : Name(AName) {}
    String Name;
    String FunctionText;
    Byte IOStatus = 0;
    // "N" for a status without code.
    String IOStatusStr() const;
    void SetIOStatusStr(const String& ACode);
};

using TDBPins = std::vector<TDBPin>;

class TDBPinData {
public:
    const TDBPins& Pins() const { return FPins; }
    TDBPins& Pins() { return FPins; }
    const String& Text() const { return FText; }
    void SetText(const String& AText) { FText = AText; }
    void Clear() { FPins.clear(); }
    // Appends copies of the other's pins.
    void Assign(const TDBPinData& AOther);
    // Each item "name[function/I:code/W:value]" becomes a pin.
    void AddPinsFromStrings(const QStringList& AItems);

private:
    TDBPins FPins;
    String FText;
};

// The pins of section ASection (from 0) of a pin-name text; empty for a blank text or a missing
// section.
TDBPins GetDBPinsOfSection(const String& APinNames, int ASection);
