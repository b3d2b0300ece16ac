#include "library/tests/LibraryTestSupport.h"

#include "foundation/LogMessages.h"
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

} // namespace librarytest
