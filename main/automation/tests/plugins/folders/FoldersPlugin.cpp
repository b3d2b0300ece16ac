// A plug-in on the plug-in base whose run writes the folders it holds, the system folder then
// the home folder, one line each, to the file of its parameter "Log".

#include "plugins/base/CustomPlugin.h"

#include "platform/rtl/Exceptions.h"

#include <QFile>

namespace {

class TFoldersPlugin final : public TCustomPlugin {
public:
    bool Execute() override
    {
        const String Log = Params()->Values(QStringLiteral("Log"));
        QFile File(Log);
        if (!File.open(QIODevice::WriteOnly | QIODevice::Text))
            throw EInOutError(QStringLiteral("Cannot write \"%1\"").arg(Log));
        File.write((SystemDirectory() + u'\n' + HomeDirectory() + u'\n').toUtf8());
        return true;
    }
};

} // namespace

MRL_DEFINE_PLUGIN_ENTRY(TFoldersPlugin)
