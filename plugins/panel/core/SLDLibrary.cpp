#include "SLDLibrary.h"

#include "PanelPages.h"

#include "libraries/automation/abi/KvnSafe.h"
#include "platform/rtl/SysUtils.h"
#include "platform/system/SharedLibrary.h"
#include "plugins/singleline/KelsingExports.h"

#include <QFileInfo>

namespace panel {

bool CheckSLDPlugin(const String& path, String& dummyName, const std::function<String(int)>& text,
                    const std::function<void(const String&)>& message)
{
    if (!QFileInfo(path).isFile())
        return false;
    TSharedLibrary library;
    if (!library.Load(QFileInfo(path).absoluteFilePath())) {
        message(text(337));
        return false;
    }
    dummyName = QStringLiteral("SLDDummy");
    if (auto* dummy = reinterpret_cast<TGetSLDDummyName>(library.Procedure("GetSLDDummyName"))) {
        kvn::KvnBStrHolder name;
        dummy(name.Out());
        if (!name.Take().isEmpty())
            dummyName = name.Take();
    }
    bool passes = false;
    if (auto* version =
            reinterpret_cast<TGetSLDVersionNumber>(library.Procedure("GetSLDVersionNumber"))) {
        kvn::KvnBStrHolder number;
        version(number.Out());
        passes = SLDVersionPasses(number.Take());
    }
    if (!passes)
        message(Format(text(338), {SLDRequiredVersion}));
    return passes;
}

} // namespace panel
