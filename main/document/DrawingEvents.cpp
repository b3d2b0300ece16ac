/*
 * Turns changes to a project document into calls on the launcher's slots. Each Fire method hands
 * its slot and its arguments to FireSlot, which wraps the arguments in the matching information
 * object and calls the slot with the sender. The methods are const and keep no state of their own,
 * so what a Fire reaches depends only on what is bound at that moment.
 */
#include "document/DrawingEvents.h"

#include "document/DocPage.h"

#include "platform/rtl/Exceptions.h"

// A null APage fails like an object of another class, since dynamic_cast gives null for both. The
// check runs only when the slot is bound, because FireSlot creates the object after testing it.
TEventInfoPage::TEventInfoPage(TObject* APage) : Page(dynamic_cast<TDocPage*>(APage))
{
    if (!Page)
        throw EInvalidCast(QStringLiteral("Invalid class typecast: the page event needs a page"));
}

// Assigning a fresh struct also empties any slot added to it later.
void TDrawingMultiEventLaunchers::Clear()
{
    *this = TDrawingMultiEventLaunchers();
}

namespace {

// The object made with new is passed on with the call and not freed here.
template <class TInfo, class... TArgs>
void FireSlot(const TNotifyEventObj& ASlot, TObject* ASender, TArgs... AArgs)
{
    if (ASlot)
        ASlot(ASender, new TInfo(AArgs...));
}

} // namespace

void TDrawingMultiEventLaunchers::FireLineAdded(TObject* ASender, TGdrLine* ALine,
                                                TObject* APage) const
{
    FireSlot<TEventInfoLine>(OnLineAdded, ASender, ALine, APage);
}

void TDrawingMultiEventLaunchers::FireLineRemoved(TObject* ASender, TGdrLine* ALine,
                                                  TObject* APage) const
{
    FireSlot<TEventInfoLine>(OnLineRemoved, ASender, ALine, APage);
}

void TDrawingMultiEventLaunchers::FireTextAdded(TObject* ASender, TGdrText* AText,
                                                TObject* APage) const
{
    FireSlot<TEventInfoText>(OnTextAdded, ASender, AText, APage);
}

void TDrawingMultiEventLaunchers::FireTextRemoved(TObject* ASender, TGdrText* AText,
                                                  TObject* APage) const
{
    FireSlot<TEventInfoText>(OnTextRemoved, ASender, AText, APage);
}

void TDrawingMultiEventLaunchers::FireSymbolAdded(TObject* ASender, TGdrSymbol* ASymbol) const
{
    FireSlot<TEventInfoSymbol>(OnSymbolAdded, ASender, ASymbol);
}

void TDrawingMultiEventLaunchers::FireSymbolRemoved(TObject* ASender, TGdrSymbol* ASymbol) const
{
    FireSlot<TEventInfoSymbol>(OnSymbolRemoved, ASender, ASymbol);
}

void TDrawingMultiEventLaunchers::FireSymbolChanged(TObject* ASender, TGdrSymbol* ASymbol) const
{
    FireSlot<TEventInfoSymbol>(OnSymbolChanged, ASender, ASymbol);
}

void TDrawingMultiEventLaunchers::FirePageAdded(TObject* ASender, TObject* APage) const
{
    FireSlot<TEventInfoPage>(OnPageAdded, ASender, APage);
}

void TDrawingMultiEventLaunchers::FirePageRemoved(TObject* ASender, TObject* APage) const
{
    FireSlot<TEventInfoPage>(OnPageRemoved, ASender, APage);
}
