/*
 * Holds the data that undo items keep in order to reverse a change, and the printable names of the
 * undo functions. The records differ in what they own: a library type is held by reference count,
 * line and point flags are plain copies, and parked joins belong to their list until they are
 * released or put back. Flags are restored by point index, so they fit a line whose points are
 * still in the saved order.
 */
#include "editing/UndoItem.h"

#include "model/Joins.h"
#include "model/Line.h"
#include "symbols/LibType.h"

#include <algorithm>

namespace {

// The enum value is the index, so the names must stand in the order of TUndoFunction. A name too
// many does not compile, but one too few leaves a null pointer at the end.
constexpr const char* FunctionNames[UndoFunctionCount] = {"uf_List",
                                                          "uf_Place",
                                                          "uf_JPlace",
                                                          "uf_JRemove",
                                                          "uf_JRefPlace",
                                                          "uf_JRefRemove",
                                                          "uf_LPPlace",
                                                          "uf_LPRemove",
                                                          "uf_JMove",
                                                          "uf_Remove",
                                                          "uf_Move",
                                                          "uf_Change",
                                                          "uf_TxtChange",
                                                          "uf_SChange",
                                                          "uf_ChangeLibType",
                                                          "uf_Scale",
                                                          "uf_UnJoinSignal",
                                                          "Uf_ReJoinSignal",
                                                          "uf_SRotate",
                                                          "uf_SVMirror",
                                                          "uf_SVJMirror",
                                                          "uf_SHMirror",
                                                          "uf_SwitchDir",
                                                          "uf_AltPenChange",
                                                          "uf_ChangeRefID",
                                                          "uf_ListFromRedo",
                                                          "uf_Visible",
                                                          "uf_DrawOrder",
                                                          "uf_ChangeGroupIndex",
                                                          "uf_WithArrow",
                                                          "uf_WithIsolation",
                                                          "uf_WithOutWireNo",
                                                          "uf_RefPosMoved",
                                                          "Uf_JoinParkedLines",
                                                          "uf_Command"};

} // namespace

String UndoFunctionName(TUndoFunction AFunction)
{
    // A value at or past the count gets a placeholder instead of reading beyond the table.
    if (int(AFunction) >= UndoFunctionCount)
        return QStringLiteral("(unknown)");
    return QString::fromLatin1(FunctionNames[AFunction]);
}

TChangeLibTypeData::TChangeLibTypeData(bool ATextsPos, TGdrLibType* ALibType) : FTextsPos(ATextsPos)
{
    // Going through the setter counts the reference, which the destructor gives back by setting
    // null.
    SetLibType(ALibType);
}

TChangeLibTypeData::~TChangeLibTypeData()
{
    SetLibType(nullptr);
}

void TChangeLibTypeData::SetLibType(TGdrLibType* Value)
{
    if (Value == FLibType)
        return;
    // The new type is counted before the old one is released, and the field already holds the new
    // value when that release may free the old type.
    if (Value)
        Value->AddRefCount();
    TGdrLibType* Old = std::exchange(FLibType, Value);
    // The project's type list frees an unheld type; a type off every list is ours to free.
    if (Old)
        Old->ReleaseRefCount(false);
}

// Saves the flags of the line and the point as they are now. Either pointer may be null, and its
// saved flags are then 0.
TJoinSignalData::TJoinSignalData(TGdrLine* ALine, TStatusPoint* APoint)
    : FJoinLine(ALine), FJoinPoint(APoint), FLineStatus(ALine ? ALine->LStatus : 0),
      FPointStatus(APoint ? APoint->LStatus : 0)
{}

// ALine must not be null. The flags are stored in point order, which Restore relies on.
TPointFlagsData::TPointFlagsData(const TGdrLine* ALine) : FLineStatus(ALine->LStatus)
{
    FPointStatus.reserve(std::size_t(ALine->Count()));
    for (int I = 0; I < ALine->Count(); ++I)
        FPointStatus.push_back(ALine->Point(I)->LStatus);
}

void TPointFlagsData::Restore(TGdrLine* ALine) const
{
    ALine->LStatus = FLineStatus;
    // The line may have gained or lost points since the copy. With 5 saved and 3 present, the
    // first 3 are restored; with 7 present, points 5 and 6 keep their own flags.
    const int N = std::min(ALine->Count(), int(FPointStatus.size()));
    for (int I = 0; I < N; ++I)
        ALine->Point(I)->LStatus = FPointStatus[std::size_t(I)];
}

TParkedJoins::~TParkedJoins()
{
    // Joins still parked here are owned by this list and go with it.
    for (TJoin* J : FJoins)
        delete J;
}

bool TParkedJoins::Holds(const TJoin* AJoin) const
{
    return std::find(FJoins.begin(), FJoins.end(), AJoin) != FJoins.end();
}

void TParkedJoins::Release(const TJoin* AJoin)
{
    // Forgets the join without deleting it, so the caller becomes responsible for it. A join that
    // is not held changes nothing.
    FJoins.erase(std::remove(FJoins.begin(), FJoins.end(), AJoin), FJoins.end());
}

void TParkedJoins::Unpark(TJoin* AJoin, TJoins* AJoins)
{
    auto It = std::find(FJoins.begin(), FJoins.end(), AJoin);
    // A join that is not parked here is left untouched, so a second call for the same join does
    // nothing.
    if (It == FJoins.end())
        return;
    // Taken off the list first, so the destructor can no longer delete a join that is in use
    // again.
    FJoins.erase(It);
    AJoin->LinkPoints(true);
    // The search keeps the join from being listed twice. With AJoins null it is linked but
    // inserted nowhere.
    if (AJoins && AJoins->IndexOf(AJoin) < 0)
        AJoins->InsertJoin(AJoin);
}
