/*
 * Keeps cable wires as raw pointers in plan order and turns pins, ends and wires into text.
 * Whether replacing, clearing or destroying a list also deletes its wires hangs on FOwnsObjects,
 * while Extract and Release hand the pointers out undeleted. The wire list's text is built from
 * the names and pins of both ends.
 */
#include "CablePlanClasses.h"

#include <QStringList>

namespace plan {

String TKvnSymConnList::CommaText() const
{
    QStringList Names;
    for (const TKvnSymConn& C : FItems)
        Names << C.NameText;
    return Names.join(u", ");
}

String TKvnCableEnd::PinName() const
{
    // An index past the pins read counts as no pin, so GetItem cannot throw here.
    if (!KvnSymConns || SymbolPinIndex < 0 || SymbolPinIndex >= KvnSymConns->Count())
        return String();
    return KvnSymConns->GetItem(SymbolPinIndex).NameText;
}

TKvnCablewireList::~TKvnCablewireList()
{
    Clear();
}

void TKvnCablewireList::SetItem(int AIndex, TKvnCablewire* AWire)
{
    TKvnCablewire*& Slot = FItems.at(static_cast<size_t>(AIndex));
    // Without this test an owning list would delete the wire and then keep the dangling pointer.
    if (Slot == AWire)
        return;
    if (FOwnsObjects)
        delete Slot;
    Slot = AWire;
}

void TKvnCablewireList::Insert(int AIndex, TKvnCablewire* AWire)
{
    FItems.insert(FItems.begin() + AIndex, AWire);
}

TKvnCablewire* TKvnCablewireList::Extract(int AIndex)
{
    TKvnCablewire* W = FItems.at(static_cast<size_t>(AIndex));
    FItems.erase(FItems.begin() + AIndex);
    return W;
}

void TKvnCablewireList::Move(int AFrom, int ATo)
{
    if (AFrom == ATo)
        return;
    // ATo is the index after the removal: in A, B, C a Move(0, 2) leaves B, C and inserts at 2,
    // giving B, C, A.
    TKvnCablewire* W = Extract(AFrom);
    Insert(ATo, W);
}

void TKvnCablewireList::Clear()
{
    if (FOwnsObjects) {
        for (TKvnCablewire* W : FItems)
            delete W;
    }
    FItems.clear();
}

std::vector<TKvnCablewire*> TKvnCablewireList::Release()
{
    std::vector<TKvnCablewire*> Items;
    Items.swap(FItems);
    return Items;
}

namespace {

String EndText(const TKvnCableEnd& E)
{
    String S = E.NameText();
    if (E.HasPinName())
        S += u':' + E.PinName();
    return S;
}

} // namespace

String TKvnCablewireList::CommaText() const
{
    QStringList Parts;
    for (const TKvnCablewire* W : FItems) {
        Parts << EndText(W->FromSide) + QStringLiteral(" >> ") + W->CableName() + u':' +
                     W->CableWireName + QStringLiteral(" >> ") + EndText(W->ToSide);
    }
    return Parts.join(u", ");
}

} // namespace plan
