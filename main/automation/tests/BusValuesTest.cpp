// Automation values in sd-bus messages: arrays of one number type cross as ad and ai, other
// arrays as av, texts as as, and every kind comes back as the array it was; records cross as
// structures; a wrong type or a message above the size limit is refused as an invalid argument.

#include "libraries/automation/dbus/BusValues.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <gtest/gtest.h>

#include <systemd/sd-bus.h>

#include <sys/socket.h>
#include <unistd.h>

using namespace kvn;

namespace {

// A message to fill and read back: a call on a connection that never needs its other end.
class TMessage {
public:
    TMessage()
    {
        int Fds[2] = {-1, -1};
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Fds), 0);
        FOther = Fds[1];
        EXPECT_GE(sd_bus_new(&FBus), 0);
        EXPECT_GE(sd_bus_set_fd(FBus, Fds[0], Fds[0]), 0);
        EXPECT_GE(sd_bus_start(FBus), 0);
        EXPECT_GE(sd_bus_message_new_method_call(FBus, &FMessage, nullptr, "/x", "org.x", "X"), 0);
    }
    ~TMessage()
    {
        sd_bus_message_unref(FMessage);
        // Not flushed: the other end never authenticates.
        sd_bus_close_unref(FBus);
        ::close(FOther);
    }
    sd_bus_message* Get() const { return FMessage; }
    // Ends the writing: the message reads from its start.
    void Seal()
    {
        ASSERT_GE(sd_bus_message_seal(FMessage, 1, 0), 0);
        ASSERT_GE(sd_bus_message_rewind(FMessage, true), 0);
    }
    QString VariantSignature() const
    {
        char Type = 0;
        const char* Contents = nullptr;
        sd_bus_message_peek_type(FMessage, &Type, &Contents);
        return Type == 'v' ? QString::fromLatin1(Contents) : QString();
    }

private:
    sd_bus* FBus = nullptr;
    sd_bus_message* FMessage = nullptr;
    int FOther = -1;
};

const bus::TPublish NoObjects = [](const QVariant&) { return QStringLiteral("/"); };
const bus::TResolve NoPaths = [](const QString&) { return QVariant(); };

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
        {"empty", {}, "av"},
    };
    for (const TArrayCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMessage M;
        bus::AppendValue(M.Get(), QVariant::fromValue(KvnArrayValue{0, C.Items}),
                         QStringLiteral("OleVariant"), NoObjects);
        M.Seal();
        EXPECT_EQ(M.VariantSignature(), QString::fromLatin1(C.Signature));
        // What a receiver reads: the same elements from 0; an empty array is EMPTY.
        qsizetype Budget = bus::MaxReceivedBytes;
        const QVariant Back =
            bus::ReadValue(M.Get(), QStringLiteral("OleVariant"), NoPaths, Budget);
        if (C.Items.isEmpty())
            EXPECT_FALSE(Back.isValid());
        else
            EXPECT_EQ(Back.toList(), C.Items);
    }
}

TEST(BusValues, RecordsAndScalarsComeBackAsTheyWent)
{
    TMessage M;
    bus::AppendValue(M.Get(), QVariantList{1, -2, 3}, QStringLiteral("TKvnPoint3D"), NoObjects);
    bus::AppendValue(M.Get(), QStringLiteral("Grüße"), QStringLiteral("BSTR"), NoObjects);
    bus::AppendValue(M.Get(), QVariant::fromValue(KvnCurrency{12345}), QStringLiteral("OleVariant"),
                     NoObjects);
    M.Seal();
    EXPECT_EQ(QString::fromLatin1(sd_bus_message_get_signature(M.Get(), true)),
              QStringLiteral("(iii)sv"));
    qsizetype Budget = bus::MaxReceivedBytes;
    EXPECT_EQ(bus::ReadValue(M.Get(), QStringLiteral("TKvnPoint3D"), NoPaths, Budget).toList(),
              (QVariantList{1, -2, 3}));
    EXPECT_EQ(bus::ReadValue(M.Get(), QStringLiteral("BSTR"), NoPaths, Budget).toString(),
              QStringLiteral("Grüße"));
    EXPECT_EQ(bus::ReadValue(M.Get(), QStringLiteral("OleVariant"), NoPaths, Budget).toLongLong(),
              12345);
}

TEST(BusValues, WrongTypesAndOversizeTextsAreInvalidArguments)
{
    const auto Refused = [](const std::function<void(sd_bus_message*)>& AFill,
                            const QString& AType) {
        TMessage M;
        AFill(M.Get());
        M.Seal();
        qsizetype Budget = bus::MaxReceivedBytes;
        try {
            bus::ReadValue(M.Get(), AType, NoPaths, Budget);
        } catch (const EOleException& E) {
            return E.Code() == E_INVALIDARG;
        }
        return false;
    };
    EXPECT_TRUE(Refused([](sd_bus_message* M) { sd_bus_message_append(M, "s", "63"); },
                        QStringLiteral("Integer")));
    EXPECT_TRUE(Refused([](sd_bus_message* M) { sd_bus_message_append(M, "i", 63); },
                        QStringLiteral("OleVariant")));
    EXPECT_TRUE(Refused([](sd_bus_message* M) { sd_bus_message_append(M, "(ii)", 1, 2); },
                        QStringLiteral("TKvnPoint3D")));
    // A variant the automation types have no form for.
    EXPECT_TRUE(
        Refused([](sd_bus_message* M) { sd_bus_message_append(M, "v", "a{si}", 1, "x", 1); },
                QStringLiteral("OleVariant")));
    const std::string Large(bus::MaxReceivedBytes + 1, 'x');
    EXPECT_TRUE(Refused([&](sd_bus_message* M) { sd_bus_message_append(M, "s", Large.c_str()); },
                        QStringLiteral("BSTR")));
    EXPECT_TRUE(Refused(
        [&](sd_bus_message* M) {
            sd_bus_message_append(M, "v", "as", 2, Large.c_str() + 10, Large.c_str() + 10);
        },
        QStringLiteral("OleVariant")));
}

} // namespace
