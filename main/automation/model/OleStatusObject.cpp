/*
 * Holds what the wrappers of status objects, status points and join points share outside their
 * templates: the lookup of an object's group id, the late-bound members by name, and the
 * factories. A late-bound call comes from TKvnStatusPointT::ExecuteByName, is tried here first and
 * goes back to the base class when this code answers false. The factories give their wrappers the
 * process-wide application.
 */
#include "automation/model/OleStatusObject.h"

#include "automation/AutomationServices.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "platform/automation/LateBinding.h"
#include "symbols/Symbol.h"

namespace kvn {

// The four classes are tried one after the other, each through its own ObjGrpID. A null object
// fails each cast as well and so gives -1.
std::int32_t ObjectGroupId(TMainObject* AObject)
{
    if (auto* Symbol = dynamic_cast<TGdrSymbol*>(AObject))
        return Symbol->ObjGrpID();
    if (auto* Line = dynamic_cast<TGdrLine*>(AObject))
        return Line->ObjGrpID();
    if (auto* Arc = dynamic_cast<TArc*>(AObject))
        return Arc->ObjGrpID();
    if (auto* Text = dynamic_cast<TGdrText*>(AObject))
        return Text->ObjGrpID();
    return -1;
}

// False means the name was not handled here, and the caller then tries its base class. Setters
// return true and leave AResult as the caller prepared it.
bool StatusPointExecuteByName(TKvnAutoObject& AWrapper, const String& AName,
                              const QVariant& AParams, QVariant& AResult)
{
    const auto Is = [&AName](const char* AKnown) {
        return AName.compare(QLatin1String(AKnown), Qt::CaseInsensitive) == 0;
    };
    // A lambda, so the object is resolved as a TStatusPoint just in the arrow and insulation
    // branches; the other names need no more than a TStatusObject.
    const auto Point = [&AWrapper] { return ModelObjectAs<TStatusPoint>(AWrapper); };
    if (Is("GetPermanentSelectionActive")) {
        // An object that is no TStatusObject makes the name count as unhandled, so the base class
        // still gets its turn.
        auto* Object = dynamic_cast<TStatusObject*>(AWrapper.KvnObject());
        if (!Object)
            return false;
        AResult = Object->PermanentSelectionActive();
    } else if (Is("SetPermanentSelectionActive")) {
        auto* Object = dynamic_cast<TStatusObject*>(AWrapper.KvnObject());
        if (!Object)
            return false;
        Object->SetPermanentSelectionActive(KvnVariantToBool(AParams));
    } else if (Is("GetInternalAPIID")) {
        AResult = ModelObjectAs<TStatusObject>(AWrapper)->InternalOleID();
    } else if (Is("SetInternalAPIID")) {
        // The id is converted to a 32-bit signed number, the same type the typed property uses.
        ModelObjectAs<TStatusObject>(AWrapper)->SetInternalOleID(
            KvnVariantToNumber<std::int32_t>(AParams));
    } else if (Is("SetWithArrow")) {
        Point()->SetWithArrow(KvnVariantToBool(AParams));
    } else if (Is("SetWithInsulation")) {
        Point()->SetWithInsulation(KvnVariantToBool(AParams));
    } else if (Is("GetWithArrow")) {
        AResult = Point()->WithArrow();
    } else if (Is("GetWithInsulation")) {
        AResult = Point()->WithInsulation();
    } else {
        return false;
    }
    return true;
}

KvnPtr<IKvnStatusObject> TKvnStatusObject::GetOleWrapper(TStatusObject* AObject,
                                                         TDocWindow* ADocument, TDrawing* ADrawing)
{
    // Unlike the symbol wrapper's factory, these three do not test for a null object themselves.
    return MakeAutomationObject<IKvnStatusObject, TKvnStatusObject>(AObject, ADocument, ADrawing,
                                                                    AutomationApplication());
}

KvnPtr<IKvnStatusPoint> TKvnStatusPoint::GetOleWrapper(TStatusPoint* AStatusPoint,
                                                       TDocWindow* ADocument, TDrawing* ADrawing)
{
    return MakeAutomationObject<IKvnStatusPoint, TKvnStatusPoint>(AStatusPoint, ADocument, ADrawing,
                                                                  AutomationApplication());
}

KvnPtr<IKvnJoinPoint> TKvnJoinPoint::GetOleWrapper(TJoinPoint* AJoinPoint, TDocWindow* ADocument,
                                                   TDrawing* ADrawing)
{
    return MakeAutomationObject<IKvnJoinPoint, TKvnJoinPoint>(AJoinPoint, ADocument, ADrawing,
                                                              AutomationApplication());
}

} // namespace kvn
