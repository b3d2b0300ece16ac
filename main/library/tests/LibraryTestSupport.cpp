#include "library/tests/LibraryTestSupport.h"

#include "foundation/LogMessages.h"
#include "library/KvnDBDlg.h"
#include "tests/testmain/TestSupport.h"
#include "uikit/core/Dialogs.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace librarytest {

void StubSet(const char* AFolder, const QString& AName, const QString& AValue)
{
    const QByteArray path = QFile::encodeName(QDir(AFolder).filePath("Hollin.so"));
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr) << path.constData();
    auto* set = reinterpret_cast<void (*)(const char16_t*, const char16_t*)>(
        dlsym(handle, "HollinStubSet"));
    ASSERT_NE(set, nullptr);
    set(reinterpret_cast<const char16_t*>(AName.utf16()),
        reinterpret_cast<const char16_t*>(AValue.utf16()));
    dlclose(handle);
}

TShownMessages::TShownMessages()
{
    SetPlainMessageHandler([this](const String& AText) { Plain.append(AText); });
    SetDialogAnswerer([this](TDialogRequest& ARequest) {
        Boxes.append(ARequest.Text);
        ARequest.Result = 1;
    });
}

TShownMessages::~TShownMessages()
{
    SetPlainMessageHandler({});
    SetDialogAnswerer({});
}

bool OpenSampleDatabase(const QString& AFolder, const QByteArray& AMoreSetup)
{
    const QDir folder(AFolder);
    for (const char* name : {"Components.sqlite", "Components_Parts.IDB", "Components_Menu.IDB"})
        if (!QFile::copy(mrltest::SourceDir() + "/data/Database/" + name, folder.filePath(name)))
            return false;
    return OpenDatabase(AFolder, "[Database]\nDatabaseOn=Yes\nDatabaseFile=Components.sqlite\n"
                                 "DBTable=Parts\nArticleField=ARTNO\nAltArticleField=ALTART\n"
                                 "TypeField=TYP\nFunctionField=FUNC\nSymbolField=SYMBOL\n"
                                 "PinNameField=PINS\n" +
                                     AMoreSetup);
}

bool OpenDatabase(const QString& AFolder, const QByteArray& AIni)
{
    const QDir folder(AFolder);
    QFile ini(folder.filePath("KvnCad.INI"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(AIni);
    ini.close();
    if (!kvndbdlg::LoadDatabaseLibrary(HOLLIN_LIBRARY_DIR))
        return false;
    kvndbdlg::szSetDBSysHomeDir(AFolder, AFolder);
    kvndbdlg::SetDBProgramType(1);
    kvndbdlg::szSetHollinrary(AFolder);
    kvndbdlg::szSetAppIniFileSection("E");
    return kvndbdlg::szLoadDbSetupFromIniFIle(folder.filePath("KvnCad.INI")) &&
           kvndbdlg::SetDatabaseOn(true);
}

void CloseDatabase()
{
    kvndbdlg::CloseDBDll();
    kvndbdlg::FreeDatabaseLibrary();
}

} // namespace librarytest
