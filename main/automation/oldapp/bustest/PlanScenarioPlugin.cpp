// A plug-in on the plug-in base that makes the plan generator's run in process over the host's
// IApp and writes "InProcess=1" and its fingerprint, one line each, to the file of its parameter
// "Log"; its parameters "Symbols" and "Work" name the sample symbols and the folder of its files.

#include "PlanScenario.h"

#include "plugins/base/CustomPlugin.h"
#include "plugins/base/KvnApplicationEx.h"

#include "platform/rtl/Exceptions.h"

#include <QFile>

namespace {

class TPlanScenarioPlugin final : public TCustomPlugin {
public:
    bool Execute() override
    {
        const String Log = Params()->Values(QStringLiteral("Log"));
        TKvnApplicationEx Application(KvnApplication().Get());
        const kvn::KvnPtr<kvn::IApp> App = Application.GetOldInterfaceInProcess();
        TKvnOle Ole(App.Get());
        const QStringList Print =
            planscenario::Run(Ole, Params()->Values(QStringLiteral("Symbols")),
                              Params()->Values(QStringLiteral("Work")));
        QFile File(Log);
        if (!File.open(QIODevice::WriteOnly | QIODevice::Text))
            throw EInOutError(QStringLiteral("Cannot write \"%1\"").arg(Log));
        // First whether the calls went in process, then the fingerprint.
        File.write(
            (QStringLiteral("InProcess=%1\n").arg(Ole.InProcess()) + Print.join(u'\n') + u'\n')
                .toUtf8());
        return true;
    }
};

} // namespace

MRL_DEFINE_PLUGIN_ENTRY(TPlanScenarioPlugin)
