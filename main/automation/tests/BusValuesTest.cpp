// Automation variants on the bus: arrays of one number type cross as ad and ai, other arrays as
// av, texts as as, and every kind comes back as the array it was.

#include "libraries/automation/dbus/BusValues.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <gtest/gtest.h>

#include <QDBusMetaType>
#include <QDBusVariant>

using namespace kvn;

namespace {

struct TArrayCase {
    const char* Name;
    QVariantList Items;
    const char* Signature;
};

TEST(BusValues, ArraysCrossAsTheirElementTypeAndComeBackWhole)
{
    const TArrayCase Cases[] = {
        {"doubles", {1.5, 20000.0, -3.0}, "ad"},
        {"integers", {1, 2, 3}, "ai"},
        {"mixed", {1, 2.5, QStringLiteral("x")}, "av"},
        {"integers and doubles", {1, 2.0}, "av"},
    };
    for (const TArrayCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QVariant OnTheBus =
            bus::ToBus(QVariant::fromValue(KvnArrayValue{0, C.Items}), QStringLiteral("OleVariant"),
                       [](const QVariant&) { return QStringLiteral("/"); });
        const QVariant Inner = OnTheBus.value<QDBusVariant>().variant();
        EXPECT_EQ(QString::fromLatin1(QDBusMetaType::typeToSignature(Inner.metaType())),
                  QString::fromLatin1(C.Signature));
        // What a receiver reads: the same elements from 0.
        const QVariant Back = bus::FromBus(OnTheBus, QStringLiteral("OleVariant"),
                                           [](const QString&) { return QVariant(); });
        EXPECT_EQ(Back.toList(), C.Items);
    }
    // An empty array is EMPTY: an empty av.
    const QVariant Empty =
        bus::ToBus(QVariant::fromValue(KvnArrayValue{}), QStringLiteral("OleVariant"), {});
    EXPECT_EQ(QString::fromLatin1(
                  QDBusMetaType::typeToSignature(Empty.value<QDBusVariant>().variant().metaType())),
              QStringLiteral("av"));
}

} // namespace
