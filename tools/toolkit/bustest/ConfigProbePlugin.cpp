// A plug-in on the tool kit for the bus test: the real program loads it, and it loads the
// configuration of the page of its parameter "Page" in process over the host's IApp and writes
// the configuration's lines to the file of its parameter "Log".

#include "ProbeUIC.h"

#include "plugins/base/CustomPlugin.h"
#include "plugins/base/KvnApplicationEx.h"
#include "plugins/base/KvnOle.h"

#include "platform/rtl/Exceptions.h"

#include <QFile>

namespace {

TProbeUIC UIC;

class TConfigProbePlugin final : public TCustomPlugin {
public:
    bool Execute() override
    {
        String log;
        int32_t page = 0;
        for (const QString& item : Get_ParamString().split(u';')) {
            if (item.startsWith(QStringLiteral("Log=")))
                log = item.mid(4);
            if (item.startsWith(QStringLiteral("Page=")))
                page = item.mid(5).toInt();
        }
        TKvnApplicationEx application(KvnApplication().Get());
        const kvn::KvnPtr<kvn::IApp> app = application.GetOldInterfaceInProcess();
        TKvnOle ole(app.Get());
        UIC.LoadFromPage(ole, page);
        QStringList lines = UIC.Lines();
        lines.prepend(QStringLiteral("InProcess=%1").arg(ole.InProcess()));
        QFile file(log);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            throw EInOutError(QStringLiteral("Cannot write \"%1\"").arg(log));
        file.write((lines.join(u'\n') + u'\n').toUtf8());
        return true;
    }
};

} // namespace

MRL_DEFINE_PLUGIN_ENTRY(TConfigProbePlugin)
