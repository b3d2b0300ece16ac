/*
 * Checks that several handlers can hang on one event slot, using listeners that write their names
 * into a shared log. A multicast object is built over a slot variable, handlers are included
 * through it, and the test then calls the slot itself; the log shows who ran and in which order.
 * Plain lists run from the last entry to the first, object lists from the first to the last, and
 * the latter also free the information object handed to the slot. The last test drives the same
 * mechanism through a launcher object, whose Fire methods build the information objects
 * themselves.
 */
#include "foundation/Multicast.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A listener that writes its name into a shared log when called.
class TListener : public TObject {
public:
    // The log is held by reference: listeners of one test share it to show their common order, and
    // it must outlive them.
    TListener(QString name, QStringList& log) : FName(std::move(name)), FLog(log) {}

    void OnNotify(TObject* ASender)
    {
        FLog << FName;
        if (Then)
            Then(ASender);
    }
    void OnInfo(TObject*, TEventInfo* AInfo)
    {
        FLog << FName;
        // Kept only to compare addresses. The slot has freed the object by the time it returns, so
        // LastInfo must not be dereferenced after the firing.
        LastInfo = AInfo;
        if (Inspect)
            Inspect(AInfo);
        // Throws last, so that the call is logged and the information inspected before the error
        // leaves the handler.
        if (Throw)
            throw std::runtime_error("handler failed");
    }
    // Each call builds a new event value from the same object and method, so Exclude can find an
    // entry only by comparing values.
    TNotifyEvent Notify() { return TNotifyEvent(this, &TListener::OnNotify); }
    TNotifyEventObj Info() { return TNotifyEventObj(this, &TListener::OnInfo); }

    std::function<void(TObject*)> Then;
    std::function<void(TEventInfo*)> Inspect;
    TEventInfo* LastInfo = nullptr;
    bool Throw = false;

private:
    QString FName;
    QStringList& FLog;
};

// Counts its own destruction in a variable of the test, which shows both a leak (count too low)
// and a double free (count too high).
class TCountedInfo : public TEventInfo {
public:
    explicit TCountedInfo(int& freed) : FFreed(freed) {}
    ~TCountedInfo() override { ++FFreed; }

private:
    int& FFreed;
};

} // namespace

TEST(Multicast, PlainListFiresLastToFirstAndExcludesTheLastEqualEntry)
{
    QStringList log;
    TListener a(QStringLiteral("A"), log), b(QStringLiteral("B"), log);
    TNotifyEvent slot;
    TNotifyEventMulticast multicast(slot);
    multicast.Include(a.Notify());
    multicast.Include(b.Notify());
    // The same handler may be listed twice: the list is now A, B, A.
    multicast.Include(a.Notify());
    EXPECT_EQ(multicast.Count(), 3);

    // Drops the later A and leaves A, B, which fires backwards as B, A. Dropping the first A would
    // leave B, A and log A, B instead.
    multicast.Exclude(a.Notify());
    EXPECT_EQ(multicast.Count(), 2);
    slot(nullptr);
    EXPECT_EQ(log, (QStringList() << "B"
                                  << "A")); // the first A stayed

    TListener c(QStringLiteral("C"), log);
    multicast.Exclude(c.Notify());     // not included: nothing happens
    multicast.Include(TNotifyEvent()); // an entry without code is counted but not called
    EXPECT_EQ(multicast.Count(), 3);
    log.clear();
    slot(nullptr);
    EXPECT_EQ(log, (QStringList() << "B"
                                  << "A"));
    multicast.Clear();
    EXPECT_EQ(multicast.Count(), 0);
    log.clear();
    slot(nullptr);
    EXPECT_TRUE(log.isEmpty());
}

TEST(Multicast, HandlersMayChangeTheListWhileItFires)
{
    QStringList log;
    TListener a(QStringLiteral("A"), log), b(QStringLiteral("B"), log), c(QStringLiteral("C"), log);
    TNotifyEvent slot;
    TNotifyEventMulticast multicast(slot);
    multicast.Include(a.Notify());
    multicast.Include(b.Notify());
    multicast.Include(c.Notify());
    // C is called first; it removes itself and B, and adds a second C.
    c.Then = [&](TObject*) {
        // The list goes from A, B, C to A, and then to A, C. The new C lands at index 1, where a
        // walk that simply counts down would go next and log C twice. The expected C, A therefore
        // also shows that an entry added during a firing is not called in that firing.
        multicast.Exclude(c.Notify());
        multicast.Exclude(b.Notify());
        multicast.Include(c.Notify());
        c.Then = nullptr;
    };
    slot(nullptr);
    EXPECT_EQ(log, (QStringList() << "C"
                                  << "A"));
    EXPECT_EQ(multicast.Count(), 2);
    log.clear();
    // The next firing does reach the new C, which is last in the list and so runs first.
    slot(nullptr);
    EXPECT_EQ(log, (QStringList() << "C"
                                  << "A"));
}

TEST(Multicast, ObjectListFiresFirstToLastAndFreesTheInfoOnce)
{
    QStringList log;
    TListener a(QStringLiteral("A"), log), b(QStringLiteral("B"), log);
    TNotifyEventObj slot;
    TNotifyEventObjMulticast multicast(slot);
    multicast.Include(a.Info());
    multicast.Include(b.Info());
    multicast.Include(a.Info());
    // A, B, A without its last equal entry is A, B, which fires forwards in that order.
    multicast.Exclude(a.Info());
    int freed = 0;
    TEventInfo* info = new TCountedInfo(freed);
    // Ownership of info passes with the call: nothing here deletes it, and freed must be 1
    // although two handlers received the same object.
    slot(&a, info);
    EXPECT_EQ(log, (QStringList() << "A"
                                  << "B"));
    EXPECT_EQ(a.LastInfo, info);
    EXPECT_EQ(b.LastInfo, info);
    EXPECT_EQ(freed, 1);

    // A handler that raises: the error reaches the caller, the info is still freed once and the
    // list keeps working.
    a.Throw = true;
    log.clear();
    // A runs first and throws, so B is not reached and the log holds A alone, while freed still
    // goes from 1 to 2.
    EXPECT_THROW(slot(nullptr, new TCountedInfo(freed)), std::runtime_error);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(log, (QStringList() << "A"));
    a.Throw = false;
    multicast.Exclude(b.Info());
    EXPECT_EQ(multicast.Count(), 1);
    slot(nullptr, new TCountedInfo(freed));
    EXPECT_EQ(freed, 3);
}

TEST(Multicast, DocumentWindowLaunchers)
{
    QStringList log;
    TListener listener(QStringLiteral("L"), log);
    TDocWinMultiEventLaunchers launchers;
    // Unset slots do nothing and make no information object.
    launchers.FireSelectionChanged(nullptr);
    // The cast picks the overload, since a bare nullptr would fit more than one pointer type.
    launchers.FireNetChanged(nullptr, static_cast<const TNetPoints*>(nullptr));
    launchers.FireAvailSymbolsChanged(nullptr, TAvailSymbolsChange());

    TNotifyEventMulticast selection(launchers.OnSelectionChanged);
    TNotifyEventMulticast close(launchers.OnDocClose);
    TNotifyEventObjMulticast nets(launchers.OnNetChanged);
    TNotifyEventObjMulticast avail(launchers.OnAvailSymbolsChanged);
    selection.Include(listener.Notify());
    close.Include(listener.Notify());
    launchers.FireSelectionChanged(&listener);
    launchers.FireDocClose(&listener);
    launchers.FireDrawingChanged(&listener); // not bound
    EXPECT_EQ(log, (QStringList() << "L"
                                  << "L"));

    // The model objects are only carried, never touched; the information is read during the call.
    int objects[4];
    auto* symbol = reinterpret_cast<TGdrSymbol*>(&objects[0]);
    auto* line = reinterpret_cast<TGdrLine*>(&objects[1]);
    auto* page = reinterpret_cast<TDocPage*>(&objects[2]);
    auto* points = reinterpret_cast<const TNetPoints*>(&objects[3]);
    QStringList seen;
    // Turns a carried pointer into its index in objects, "-" for null and "?" for any other
    // address, so that one character describes one field.
    const auto pointerName = [&](const void* p) {
        for (int i = 0; i < 4; ++i) {
            if (p == &objects[i])
                return QString::number(i);
        }
        return p ? QStringLiteral("?") : QStringLiteral("-");
    };
    TListener netListener(QStringLiteral("N"), log);
    netListener.Inspect = [&](TEventInfo* info) {
        const auto* net = dynamic_cast<TEventInfoNetChanged*>(info);
        // A failed assertion leaves only this lambda, but that is enough to keep net from being
        // dereferenced when the type is wrong.
        ASSERT_NE(net, nullptr);
        seen << pointerName(net->Symbol()) + pointerName(net->Connection()) +
                    pointerName(net->Line()) + pointerName(net->Page()) +
                    pointerName(net->NetPoints());
    };
    nets.Include(netListener.Info());
    TListener availListener(QStringLiteral("V"), log);
    availListener.Inspect = [&](TEventInfo* info) {
        const auto* change = dynamic_cast<TEventInfoAvailSymbolsChanged*>(info);
        ASSERT_NE(change, nullptr);
        // The three texts are filled in by one arg call, so a percent sign inside one of them is
        // not taken for a further place marker.
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(change->Added())
                    .arg(pointerName(change->Symbol()), change->FullName(), change->Article());
    };
    avail.Include(availListener.Info());

    launchers.FireNetChanged(nullptr, symbol);
    launchers.FireNetChanged(nullptr, line, page);
    // The same address as line, but typed as a connection: the overload decides the field, so the
    // 1 moves from the third place to the second.
    launchers.FireNetChanged(nullptr, reinterpret_cast<TConnection*>(&objects[1]), page);
    launchers.FireNetChanged(nullptr, points);
    launchers.FireAvailSymbolsChanged(nullptr, TAvailSymbolsChange{true, symbol, "=A+B-K1", "3RT"});
    EXPECT_EQ(seen, (QStringList() << "0----"
                                   << "--12-"
                                   << "-1-2-"
                                   << "----3"
                                   << "1 0 =A+B-K1 3RT"));

    // Clear must empty the slots even while multicasts bound to them are alive; firing afterwards
    // then acts as on slots that were never set.
    launchers.Clear();
    EXPECT_FALSE(launchers.OnSelectionChanged);
    EXPECT_FALSE(launchers.OnNetChanged);
    log.clear();
    launchers.FireSelectionChanged(nullptr);
    launchers.FireNetChanged(nullptr, symbol);
    EXPECT_TRUE(log.isEmpty());
}
