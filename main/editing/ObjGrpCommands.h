#pragma once

// The undoable commands of object groups and of turning a text. The group commands address a
// group by its number in the page's group list, never by the group object: deleting a group
// frees it and undoing makes a new one, so a held pointer would outlive it.

#include "editing/Commands.h"
#include "foundation/Geometry.h"
#include "platform/rtl/Types.h"

class TCommandManager;
class TGdrText;
class TMainObject;
class TObjGrp;
class TObjGrps;

// The group number of a symbol, line, arc, text, data field or picture; 0 for other objects.
Integer ObjGrpIDOf(const TMainObject* AObject);

class TChangeObjGrpIDCommand : public TUndoableCommand {
public:
    TChangeObjGrpIDCommand(TMainObject* MainObj, Integer ANewValue);
    void Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }
    static void Execute(TCommandManager& AManager, TMainObject* TheObject, Integer ANewValue);

    TMainObject* FObject;
    Integer FPreviousValue;
    Integer FNewValue;

private:
    void Apply(Integer AValue, bool Notify);
};

class TChangeObjGrpNameCommand : public TUndoableCommand {
public:
    TChangeObjGrpNameCommand(TObjGrps* TheObjGrps, TObjGrp* TheObjGrp, const String& ANewValue);
    void Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }
    static void Execute(TCommandManager& AManager, TObjGrps* TheObjGrps, TObjGrp* TheObjGrp,
                        const String& ANewValue);

    TObjGrps* FObjects;
    Integer FGroupID;
    String FPreviousValue;
    String FNewValue;

private:
    void Apply(const String& AName);
};

class TDeleteObjGrpIDCommand : public TUndoableCommand {
public:
    TDeleteObjGrpIDCommand(TObjGrps* TheObjects, TObjGrp* ThisObjGrp);
    void Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }
    static void Execute(TCommandManager& AManager, TObjGrps* TheObjects, TObjGrp* ThisObjGrp);

    TObjGrps* FObjects;
    Integer FPreviousValueInt;
    String FPreviousValueStr;
    // The group's status and insert points come back with it.
    Integer FStatus = 0;
    T3DLongPoint FInsertPoint1{};
    T3DLongPoint FInsertPoint2{};
};

class TCreateObjGrpCommand : public TUndoableCommand {
public:
    TCreateObjGrpCommand(TObjGrps* TheObjects, const String& ThisName);
    void Execute() override;
    void Undo() override;
    void Redo() override;
    static void Execute(TCommandManager& AManager, TObjGrps* TheObjects, const String& ThisName);

    TObjGrps* FObject;
    String NewValue;
    // The number the group got; a redo takes it again so later steps find their group.
    Integer FGroupID = 0;
};

class TRotateTextCommand : public TUndoableCommand {
public:
    TRotateTextCommand(TGdrText* AText, Integer ADeltaDir) : FText(AText), FDeltaDir(ADeltaDir) {}
    void Execute() override;
    void Undo() override;
    void Redo() override;
    static void Execute(TCommandManager& AManager, TGdrText* AText, Integer ADeltaDir);

    TGdrText* FText;
    Integer FDeltaDir;

private:
    // Turning moves the position about (0, 0) with rounding, so turning back by the angle
    // would drift: the places before and after are kept instead.
    T3DLongPoint FOldPos{}, FNewPos{};
    Integer FOldDir = 0, FNewDir = 0;
};
