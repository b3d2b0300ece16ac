#pragma once

// A tool program's facade over a peer connection to the program's bus server in this process:
// the client runs on a thread of its own, since the server answers from this thread's events.

#include "BenchPaintWatch.h"
#include "BenchPeer.h"

#include "tools/toolclient/Kvn.h"

#include "plugins/base/RefDes.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <thread>

// Runs AClient with a facade over a new peer connection to APeer's server, this thread's events
// serving it; the document windows' paints meanwhile go to APeer.Paints. False with the failure
// in the state.
inline bool RunToolPeerClient(benchmark::State& AState, TBenchPeer& APeer,
                              const std::function<void(TKvn&)>& AClient)
{
    if (!APeer.Server) {
        AState.SkipWithError(APeer.Error.toStdString().c_str());
        return false;
    }
    std::atomic<bool> Done{false};
    std::string Failure;
    APeer.Paints = 0;
    const TPaintCounter Paints("TDocWindow", APeer.Paints);
    std::thread Client([&] {
        try {
            QString Error;
            const auto Connection =
                kvn::bus::TBusConnection::ConnectPeer(APeer.Server->PeerAddress(), Error);
            if (!Connection)
                throw std::runtime_error(Error.toStdString());
            {
                TKvn Kvn(kvn::bus::TKvnBusObject(Connection->Name(), {},
                                                 QStringLiteral("/Application")));
                AClient(Kvn);
            }
            kvn::bus::TBusConnection::Disconnect(Connection->Name());
        } catch (const std::exception& E) {
            Failure = E.what();
        }
        Done = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
    while (!Done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    Client.join();
    if (!Failure.empty()) {
        AState.SkipWithError(Failure.c_str());
        return false;
    }
    return true;
}

// Designations formatted by the program over AKvn, as a tool run has them.
inline void FormatRefDesOver(TKvn& AKvn)
{
    ResetRefDesDisplay();
    SetRefDesFormatter(
        [&AKvn](const TRefDesFormatRequest& R) { return AKvn.FormatRefDes(R); },
        [&AKvn](const std::vector<TRefDesFormatRequest>& R) { return AKvn.FormatRefDes(R); });
}

// A plan diagram whose failed generation is told on the console, not in a window nobody
// answers.
template <class TDiagram> class TConsoleDiagram : public TDiagram {
public:
    using TDiagram::TDiagram;
    void ShowGenerationError(std::exception_ptr AError) override
    {
        try {
            std::rethrow_exception(AError);
        } catch (const std::exception& E) {
            std::fprintf(stderr, "generation failed: %s\n", E.what());
        }
    }
};
