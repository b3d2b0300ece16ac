// language_probe <library> <id>: prints the short string of ordinal 1 in hex, so a test can see
// what a library gives under another locale (the system code page is fixed per process).

#include "platform/system/SharedLibrary.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    TSharedLibrary lib({"ls"});
    if (!lib.Load(QFile::decodeName(argv[1])))
        return 1;
    auto* ls = lib.Bind<void(uint16_t, unsigned char*)>(1);
    if (!ls)
        return 1;
    unsigned char result[256] = {};
    ls(uint16_t(std::atoi(argv[2])), result);
    const QByteArray bytes(reinterpret_cast<const char*>(result + 1), result[0]);
    std::printf("%s\n", bytes.toHex().constData());
    return 0;
}
