#include "UnicodeFile.h"

#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray Utf16Mark("\xFF\xFE", 2);

void WriteWhole(const String& name, const QByteArray& bytes)
{
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EInOutError(QStringLiteral("Cannot write \"%1\": %2").arg(name, file.errorString()));
}

} // namespace

bool EnsureUnicodeFile(const String& fileName)
{
    const String native = ResolveFileName(fileName);
    QFile file(native);
    if (!file.exists()) {
        // A fresh user has no settings folder yet.
        QDir().mkpath(QFileInfo(native).absolutePath());
        WriteWhole(native, Utf16Mark);
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot read \"%1\": %2").arg(native, file.errorString()));
    if (file.peek(2) == Utf16Mark)
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    const String backup = GetFileNamePart(3, native) + QStringLiteral(".bak");
    if (!QFileInfo::exists(ResolveFileName(backup)) && !QFile::copy(native, backup))
        throw EInOutError(QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(native, backup));
    TTextEncoding encoding = TTextEncoding::Utf8;
    WriteWhole(native, EncodeText(DecodeText(bytes, encoding), TTextEncoding::Utf16LE, true));
    return true;
}
