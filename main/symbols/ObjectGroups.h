#pragma once

// Object groups: drawing objects of one page tied together under a number and a name. The group
// list keeps one entry per number (ascending) with its name, a status word and two insert points;
// membership is the object-group number each groupable object carries.

#include "model/MainObject.h"

#include <functional>
#include <memory>
#include <vector>

class TCommandManager;
class TObjGrps;

class TObjGrp : public TMainObject {
public:
    explicit TObjGrp(Integer AObjGrpID) : FObjGrpID(AObjGrpID) {}
    // Also number, name, status and insert points of another group.
    void Assign(const TMainObject* AObj) override;

    Integer ObjGrpID() const { return FObjGrpID; }
    void SetObjGrpID(Integer Value) { FObjGrpID = Value; }
    const String& ObjGrpName() const { return FObjGrpName; }
    void SetObjGrpName(const String& Value) { FObjGrpName = Value; }
    Integer Status() const { return FStatus; }
    void SetStatus(Integer Value) { FStatus = Value; }
    const T3DLongPoint& InsertPoint1() const { return FInsertPoint1; }
    void SetInsertPoint1(const T3DLongPoint& Value) { FInsertPoint1 = Value; }
    const T3DLongPoint& InsertPoint2() const { return FInsertPoint2; }
    void SetInsertPoint2(const T3DLongPoint& Value) { FInsertPoint2 = Value; }

private:
    Integer FObjGrpID;
    String FObjGrpName;
    Integer FStatus = 0;
    T3DLongPoint FInsertPoint1{};
    T3DLongPoint FInsertPoint2{};
};

// Renames a group as one undoable step: opens a command session of AManager (texts 4709 and
// 4722, title ATitle), runs the rename command, closes the session also when the command
// raises; AList is the group's list. The editing layer registers it; until then a rename raises and
// changes nothing.
using TObjGrpRenameHook =
    std::function<void(TCommandManager& AManager, TObjGrps& AList, TObjGrp& AGroup,
                       const String& ANewName, const String& ATitle)>;
void SetObjGrpRenameHook(TObjGrpRenameHook AHook);
bool HasObjGrpRenameHook();

class TObjGrps {
public:
    TObjGrps() = default;
    virtual ~TObjGrps() = default;
    TObjGrps(const TObjGrps&) = delete;
    TObjGrps& operator=(const TObjGrps&) = delete;

    // Empties the list, freeing the groups.
    virtual void Clear() { FList.clear(); }
    // The same numbers, names, status words and insert points in the same order.
    virtual void Assign(const TObjGrps& AObjGrps);

    int Count() const { return int(FList.size()); }
    TObjGrp* GetItem(int AIndex) const { return FList.at(std::size_t(AIndex)).get(); }
    auto begin() const { return FList.begin(); }
    auto end() const { return FList.end(); }

    // Numbered one above the last group (1 in an empty list; the lowest free positive number when
    // the last has the highest number there is), named "ObjGrp" and the number.
    TObjGrp* AddObjGrp();
    TObjGrp* AddObjGrp(Integer ObjGrpID);
    // In number order, before existing groups of the same number.
    TObjGrp* AddObjGrp(Integer ObjGrpID, const String& Name);
    // In number order, after existing groups of the same number: a list read from records keeps
    // their order, so it is written back the same.
    TObjGrp* AppendObjGrp(Integer ObjGrpID, const String& Name);
    TObjGrp* FindObjGrp(Integer ObjGrpID) const;
    // Ignoring case.
    TObjGrp* FindObjGrp(const String& ObjGrpName) const;
    String GetObjGrpName(Integer ObjGrpID) const;
    void DeleteObjGrp(Integer ObjGrpID);
    void DeleteObjGrp(const TObjGrp* ObjGrp);
    // The first group named OldName (ignoring case) gets NewName as one undoable step; nothing
    // without such a group. EInvalidOperation without the rename hook or a command manager.
    void RenameObjGrp(TCommandManager* ThisCommandManager, const String& OldName,
                      const String& NewName);

private:
    TObjGrp* Insert(Integer ObjGrpID, const String& Name, bool AAfterEqual);

    std::vector<std::unique_ptr<TObjGrp>> FList;
};
