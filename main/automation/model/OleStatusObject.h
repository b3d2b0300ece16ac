/*
 * Provides a chain of class templates that gives drawing objects their automation members: status
 * object, then status point, then join point. A concrete wrapper passes its own interfaces as
 * template arguments, and each level appends the one it implements. Typed calls go to the model
 * object, which is resolved when the call is made. Late-bound calls run from the most derived
 * class down the chain until one level knows the name.
 */
#pragma once
// The wrappers of drawing objects with a status word (TKvnStatusObject) and with a position
// (TKvnStatusPoint, TKvnJoinPoint), and the bases of the wrappers of lines, texts, arcs,
// symbols and connections: each derived wrapper names its own interfaces first.

#include "automation/model/OleMisc.h"
#include "libraries/automation/abi/OleKvnAutoObjServer.h"
#include "libraries/automation/abi/OleStatusObjectServer.h"
#include "model/MainObject.h"
#include "platform/rtl/Classes.h"

class TDocWindow;
class TDrawing;

namespace kvn {

// The object-group id of a symbol, line, arc or text; -1 for any other object.
std::int32_t ObjectGroupId(TMainObject* AObject);

// Handles the late-bound names of status points. Returns false for an unknown name, leaving
// AResult untouched so the caller can pass the call on.
bool StatusPointExecuteByName(TKvnAutoObject& AWrapper, const String& AName,
                              const QVariant& AParams, QVariant& AResult);

// Base for wrappers of any TStatusObject. The interface pack stands before IKvnStatusObject, so
// the derived wrapper's own interfaces keep the first place.
template <class... Interfaces>
class TKvnStatusObjectT : public TKvnWrapper<Interfaces..., srv::IKvnStatusObject> {
public:
    using TKvnWrapper<Interfaces..., srv::IKvnStatusObject>::TKvnWrapper;

    String ClassName() const override { return QStringLiteral("TKvnStatusObject"); }
    // Resolves the model object on each call; the wrapper keeps no typed pointer of its own here.
    TStatusObject* StatusObjectRef() const { return ModelObjectAs<TStatusObject>(*this); }

    std::int32_t S_Get_InternalAPIID() override { return StatusObjectRef()->InternalOleID(); }
    void S_Set_InternalAPIID(std::int32_t Value) override
    {
        StatusObjectRef()->SetInternalOleID(Value);
    }
    // The reserved members exist because the interface lists them; they are answered through
    // NotImplemented.
    bool S_ReservedQuery(std::int32_t) override
    {
        this->NotImplemented();
        return {};
    }
    bool S_Get_ReservedFlag() override
    {
        this->NotImplemented();
        return {};
    }
    void S_Set_ReservedFlag(bool) override { this->NotImplemented(); }
    std::int32_t S_Get_PermanentSelectionActive() override
    {
        // Answers 1 or 0, never the COM true of -1, so a value read here can be written back
        // through the setter unchanged.
        return StatusObjectRef()->PermanentSelectionActive() ? 1 : 0;
    }
    // Only 1 sets the flag: the COM true (-1) clears it.
    void S_Set_PermanentSelectionActive(std::int32_t Value) override
    {
        StatusObjectRef()->SetPermanentSelectionActive(Value == 1);
    }

    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override
    {
        AResult = QVariant();
        if (AName.compare(QLatin1String("GetObjGrpID"), Qt::CaseInsensitive) == 0) {
            // Resolved by the object's class, so a status object that is no symbol, line, arc or
            // text answers -1 rather than an error.
            AResult = ObjectGroupId(this->KvnObject());
            return true;
        }
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    }
};

// Adds position, visibility, status word and an event sink. Several members are mere defaults that
// a derived wrapper replaces: TKvnSymbol, for one, overrides moving, rotating, scaling and the
// state.
template <class... Interfaces>
class TKvnStatusPointT
    : public TKvnStatusObjectT<Interfaces..., srv::IKvnStatusPoint, srv::IKvnEventSource> {
    using Base = TKvnStatusObjectT<Interfaces..., srv::IKvnStatusPoint, srv::IKvnEventSource>;

public:
    using Base::Base;

    String ClassName() const override { return QStringLiteral("TKvnStatusPoint"); }
    TStatusPoint* StatusPointRef() const { return ModelObjectAs<TStatusPoint>(*this); }

    bool S_Get_Visible() override { return this->StatusObjectRef()->Visible(); }
    void S_Set_Visible(bool Value) override
    {
        // Goes through the wrapper's undo-aware helper, unlike the position setter below.
        this->SetVisibleInUndo(this->StatusObjectRef(), Value);
    }
    TKvnPoint3D S_Get_Position() override { return ToKvnPoint3D(StatusPointRef()->Position()); }
    // Straight into the model: no change bracket, redraw or undo.
    void S_Set_Position(const TKvnPoint3D& Value) override
    {
        StatusPointRef()->SetPosition(FromKvnPoint3D(Value));
    }
    std::int32_t Status() override { return std::int32_t(this->StatusObjectRef()->Status()); }
    std::int32_t S_Get_Status() override { return Status(); }
    void S_Set_Status(std::int32_t Value) override
    {
        // The status word is unsigned in the model and signed in the interface. The cast keeps the
        // bits, so -1 sets all 32 of them.
        this->StatusObjectRef()->SetStatus(Cardinal(Value));
    }
    // A plain positioned object does not move, rotate or scale; Success answers false.
    void S_MoveTo(const TKvnPoint3D&, const KvnPtr<kvn::IKvnPage>&, bool& Success) override
    {
        Success = false;
    }
    // Ignored without an error; unlike S_MoveTo there is no Success to report it.
    void S_Rotate(std::int32_t, const TKvnPoint3D&) override {}
    void S_Scale(float, const TKvnPoint3D&) override {}
    void S_GetXYZ(std::int32_t& X, std::int32_t& Y, std::int32_t& Z) override
    {
        // Reads through the virtual property getter, so an override of the position in a derived
        // wrapper counts here as well.
        const TKvnPoint3D P = S_Get_Position();
        X = P.X;
        Y = P.Y;
        Z = P.Z;
    }
    void S_SetXYZ(std::int32_t X, std::int32_t Y, std::int32_t Z) override
    {
        // Also goes through the virtual setter: for a symbol this ends in
        // TKvnSymbol::S_Set_Position.
        S_Set_Position(MakeKvnPoint3D(X, Y, Z));
    }
    // Plain positioned objects have no state; TKvnSymbol supplies one by overriding this pair.
    std::int32_t S_Get_State() override
    {
        this->NotImplemented();
        return {};
    }
    void S_Set_State(std::int32_t) override { this->NotImplemented(); }

    // The connection point of IKvnStatusPointEvents: a sink is kept, no event is raised.
    std::uint32_t S_Advise(const KvnPtr<IDispatchK>& Sink) override
    {
        return FEvents.Advise(Sink, this);
    }
    void S_Unadvise(std::uint32_t Cookie) override { FEvents.Unadvise(Cookie, this); }

    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override
    {
        AResult = QVariant();
        // The point's own names come first, then Base with the group id, and TKvnAutoObject last.
        // A false answer has not written to AResult.
        if (StatusPointExecuteByName(*this, AName, AParams, AResult))
            return true;
        return Base::ExecuteByName(AName, AParams, AResult);
    }

private:
    // Belongs to this wrapper, so a sink advised on one wrapper is not known to another wrapper of
    // the same object.
    TSingleSink FEvents;
};

// The concrete wrapper for a status object without a position; the empty argument list adds no
// further interface.
class TKvnStatusObject final : public TKvnStatusObjectT<> {
public:
    using TKvnStatusObjectT::TKvnStatusObjectT;
    static KvnPtr<kvn::IKvnStatusObject> GetOleWrapper(TStatusObject* AObject,
                                                       TDocWindow* ADocument, TDrawing* ADrawing);
};

class TKvnStatusPoint final : public TKvnStatusPointT<> {
public:
    using TKvnStatusPointT::TKvnStatusPointT;
    // A new wrapper each call; its application is the process-wide one.
    static KvnPtr<kvn::IKvnStatusPoint> GetOleWrapper(TStatusPoint* AStatusPoint,
                                                      TDocWindow* ADocument, TDrawing* ADrawing);
};

// Adds the join point interface and a class name; behaviour comes from TKvnStatusPointT.
template <class... Interfaces>
class TKvnJoinPointT : public TKvnStatusPointT<Interfaces..., srv::IKvnJoinPoint> {
public:
    using TKvnStatusPointT<Interfaces..., srv::IKvnJoinPoint>::TKvnStatusPointT;
    String ClassName() const override { return QStringLiteral("TKvnJoinPoint"); }
};

class TKvnJoinPoint final : public TKvnJoinPointT<> {
public:
    using TKvnJoinPointT::TKvnJoinPointT;
    static KvnPtr<kvn::IKvnJoinPoint> GetOleWrapper(TJoinPoint* AJoinPoint, TDocWindow* ADocument,
                                                    TDrawing* ADrawing);
};

} // namespace kvn
