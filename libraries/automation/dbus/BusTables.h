#pragma once
// The generated tables of the bus (BusTables.cpp): each bus interface with its members in slot
// order, the IDL types of their in- and out-parameters, its events and its introspection XML.

#include <QString>

namespace kvn::bus {

struct TBusMember {
    const char* Name; // "Get_Count", "LoadString"
    const char* In;   // IDL types, comma-separated ("Integer,BSTR"); "" for none
    const char* Out;  // out-parameters then the result
};

struct TBusInterface {
    const char* Name;
    const char* Parent;
    const TBusMember* Members;
    int MemberCount;
    const char* Events; // "201:QuitEvent,..."
    const char* Xml;    // the <interface> element
};

struct TBusRecord {
    const char* Name;
    const char* Fields; // IDL types of the fields in order
};

const TBusInterface* FindBusInterface(const QString& name);
const TBusRecord* FindBusRecord(const QString& name);
// "org.mrlcad": interfaces are "<prefix>.Automation.<Name>", errors
// "<prefix>.Automation.Error.<Kind>".
QString BusPrefix();

} // namespace kvn::bus
