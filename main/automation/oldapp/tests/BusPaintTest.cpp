// A run of calls over the program's peer socket that draws into the shown project paints its
// window once, after the run's last call, not after every call; a run that goes on past the
// hold's limit paints meanwhile. The server runs in this process on a private bus, the client on
// a thread of its own; the whole run is in the server's socket before the server reads any of
// it, so the run has no gap.

#include "OldAppFixture.h"

#include "automation/BusServer.h"
#include "automation/PaintHold.h"
#include "automation/tests/PrivateBusServer.h"
#include "libraries/automation/abi/KvnOleSvProxy.h"
#include "libraries/automation/dbus/BusConnection.h"
#include "model/Lines.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using bustestsupport::RunUntil;

struct TPaintCount : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

struct BusPaint : oldapptest::OldAppFixture {
    bustestsupport::TPrivateBusServer Bus;
    TDocWindow* Doc = nullptr;
    TPaintCount Count;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        const QString Failure = Bus.Start();
        ASSERT_TRUE(Failure.isEmpty()) << Failure.toStdString();
        Doc = Window(NewProject("paint.pro"));
        Doc->installEventFilter(&Count);
        // The window as the user left it: painted, nothing waiting.
        Doc->update();
        ASSERT_TRUE(RunUntil([this] { return Count.Paints > 0; }));
        QCoreApplication::processEvents();
    }

    // Places ALines lines over the peer in one run; the paints of the project's window from the
    // run's start until it has painted after the run's end.
    int PaintsOfRun(int ALines)
    {
        std::atomic<int> Step{0}; // 1 connected, 2 go, 3 run sent, 4 answered
        std::string Failure;
        std::thread Client([&] {
            try {
                QString Error;
                const auto Connection =
                    kvn::bus::TBusConnection::ConnectPeer(Bus.Server->PeerAddress(), Error);
                if (!Connection)
                    throw std::runtime_error(Error.toStdString());
                {
                    const kvn::bus::IAppProxy Remote(
                        kvn::bus::TKvnBusObject(Connection->Name(), {}, QStringLiteral("/App")));
                    Remote.GetPageCount();
                    Step = 1;
                    while (Step != 2)
                        std::this_thread::yield();
                    std::vector<kvn::bus::TBusPending<int32_t>> Lines;
                    for (int K = 0; K < ALines; ++K)
                        Lines.push_back(Remote.Send_PlaceLine(0, 0, 20000 + 2500 * K, 50000, 0,
                                                              20000 + 2500 * K, 150000, 0));
                    Step = 3;
                    for (const auto& Line : Lines)
                        if (Line.Result() == 0)
                            throw std::runtime_error("a line was not placed");
                }
                kvn::bus::TBusConnection::Disconnect(Connection->Name());
            } catch (const std::exception& E) {
                Failure = E.what();
            }
            Step = 4;
        });
        const bool Connected = RunUntil([&] { return Step != 0; });
        Count.Paints = 0;
        // The server reads nothing until the client has sent the whole run.
        if (Step == 1)
            Step = 2;
        while (Step == 2)
            std::this_thread::yield();
        const bool Answered = RunUntil([&] { return Step == 4; });
        Client.join();
        EXPECT_TRUE(Connected && Answered);
        EXPECT_EQ(Failure, "");
        // The window ends painted.
        EXPECT_TRUE(RunUntil([&] { return Count.Paints > 0; }));
        QCoreApplication::processEvents();
        return Count.Paints;
    }
};

} // namespace

TEST_F(BusPaint, ARunOfCallsPaintsTheProjectOnceAfterItsLastCall)
{
    Bus.Server->PaintHold().SetLimitMs(bustestsupport::HangLimitMs);
    EXPECT_EQ(PaintsOfRun(40), 1);
    EXPECT_EQ(Doc->CurPage()->Lines()->Count(), 40);
    // The next run paints again.
    EXPECT_EQ(PaintsOfRun(5), 1);
}

TEST_F(BusPaint, ARunLongerThanTheLimitPaintsMeanwhile)
{
    Bus.Server->PaintHold().SetLimitMs(0);
    EXPECT_GT(PaintsOfRun(40), 1);
}
