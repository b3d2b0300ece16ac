// A plug-in on the plug-in base for the bus test: the real program loads it, and it writes to
// the file of its parameter "Log" what the host gave it and the answers of ProbeCalls, made in
// process over the host's IApp.

#include "ProbeCalls.h"

#include "plugins/base/CustomPlugin.h"
#include "plugins/base/KvnApplicationEx.h"

#include "platform/rtl/Exceptions.h"

#include <QFile>

namespace {

class TProbePlugin final : public TCustomPlugin {
public:
    bool Execute() override
    {
        String log;
        for (const QString& item : Get_ParamString().split(u';'))
            if (item.startsWith(QStringLiteral("Log=")))
                log = item.mid(4);
        // The application's events: subscribing twice works only when leaving unsubscribed.
        int subscriptions = 0;
        for (int i = 0; i < 2; ++i) {
            TKvnApplicationEx events(KvnApplication().Get());
            subscriptions += events.InProcess();
        }
        TKvnApplicationEx application(KvnApplication().Get());
        const kvn::KvnPtr<kvn::IApp> app = application.GetOldInterfaceInProcess();
        TKvnOle ole(app.Get());
        QStringList lines;
        lines << QStringLiteral("Params=") + Get_ParamString();
        lines << QStringLiteral("Folders=%1")
                     .arg(!SystemDirectory().isEmpty() && !HomeDirectory().isEmpty());
        lines << QStringLiteral("InProcess=%1").arg(ole.InProcess());
        lines << QStringLiteral("MainWindow=%1").arg(MainWindow() != nullptr);
        lines << QStringLiteral("Subscriptions=%1").arg(subscriptions);
        // Folders already set: the application is not asked again; cleared, it is.
        const String sys = SystemDirectory(), home = HomeDirectory();
        kvn::IKvnApplication* host = KvnApplication().Get();
        SetDirectories(QStringLiteral("/set/sys"), QStringLiteral("/set/home"));
        Set_KvnApplication(host);
        const bool kept = SystemDirectory() == QStringLiteral("/set/sys") &&
                          HomeDirectory() == QStringLiteral("/set/home");
        SetDirectories({}, {});
        Set_KvnApplication(host);
        const bool asked = !SystemDirectory().isEmpty() && !HomeDirectory().isEmpty();
        SetDirectories(sys, home);
        lines << QStringLiteral("FoldersKept=%1 FoldersAsked=%2").arg(kept).arg(asked);
        lines << ProbeCalls(ole);
        QFile file(log);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            throw EInOutError(QStringLiteral("Cannot write \"%1\"").arg(log));
        file.write((lines.join(u'\n') + u'\n').toUtf8());
        return true;
    }
};

} // namespace

MRL_DEFINE_PLUGIN_ENTRY(TProbePlugin)
