#pragma once

// What placed symbols and library types ask of their data fields. The data fields live in a
// library of their own, which registers these services; until it does, no figure holds data
// fields and nothing here is called. A call while fields exist but no services are registered
// raises EInvalidOpException.

#include "model/SymbolParts.h"

#include <functional>

class TDrawControl;
class TGdrText;
class TMainObject;
class TObjectList;

struct TFigureDataFieldServices {
    // ---- a list of fields
    std::function<void(TDataFields* AList, bool Value)> SetSymbolField;
    std::function<void(TDataFields* AList, bool Value)> SetShowData;
    // Draws the fields of state AState inside a symbol: the picture fields (Pictures) or the rest.
    std::function<void(TDataFields* AList, TDrawControl* ADCt, Integer AState, bool Pictures)>
        OffsDraw;
    std::function<void(TDataFields* AList, TDrawControl* ADCt, Integer AState)> OffsUnDraw;
    std::function<void(TDataFields* AList)> SetLibTypesUsed;
    std::function<void(TDataFields* AList, TMainObject* ALibType, TObjectList*& FoundList)>
        FindLibTypeUsed;
    std::function<bool(TDataFields* AList, Integer ADataNo, const String& AFieldName)>
        DataFieldInUse;
    // ---- one field (an entry of the list, a text)
    std::function<Integer(const TGdrText* AField)> FieldNumber;
    // The library field's text and prefix.
    std::function<void(TGdrText* AField, const TGdrText* ALibField)> Reconnect;
    std::function<void(TGdrText* AField, const TGdrText* ALibField)> Relink;
    // Takes over another field's value: the data pointer of two picture fields, the data text of
    // two other fields, nothing for a mixed pair or a field without data pointer.
    std::function<void(TGdrText* AField, const TGdrText* AFrom)> TakeValueOver;
    // Sets the data text, wrapped to the field width when the field wraps.
    std::function<void(TGdrText* AField, const String& AValue)> SetValueWrapped;
};

void SetFigureDataFieldServices(TFigureDataFieldServices AServices);
bool HasFigureDataFieldServices();
// EInvalidOpException while none are registered.
const TFigureDataFieldServices& DataFieldServices();

// The data link of the lists subsystem: binds the data functions of newly listed fields.
class IDataLink {
public:
    virtual void LinkDataFields(TDataFields* AFields) = 0;

protected:
    ~IDataLink() = default;
};
