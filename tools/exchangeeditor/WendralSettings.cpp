/*
 * Finds the address of a link by asking the user's INI file, then the shipped one, then a built-in
 * constant. Reading has side effects: the user's file is first created or converted to UTF-16LE,
 * with a one-time backup, and a failure there leaves as EInOutError before any lookup. The shipped
 * file is only read, never converted.
 */
#include "tools/exchangeeditor/WendralSettings.h"

#include "tools/exchangeeditor/EditorTexts.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/TextEncoding.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace exchangeeditor {

namespace {

const String Section = QStringLiteral("System");
const String Key = QStringLiteral("WendralLink");

// QSaveFile collects the bytes in a temporary file and replaces the target at commit(), so a
// failed write leaves the old file whole.
void WriteWhole(const String& AFileName, const QByteArray& ABytes)
{
    QSaveFile File(AFileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(ABytes) != ABytes.size() || !File.commit())
        throw EInOutError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(AFileName, File.errorString()));
}

String LinkOf(const String& AFileName)
{
    TMemIniFile Ini(AFileName, TIniEncoding::Utf16LE);
    return Ini.ReadString(Section, Key, String());
}

} // namespace

String UserWendralIniFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mrlcad/Wendral.INI");
}

String ShippedWendralIniFileName()
{
    return QDir(KvnDefs().SystemDirectory()).filePath(QStringLiteral("Wendral.INI"));
}

void EnsureUtf16IniFile(const String& AFileName)
{
    const QByteArray Mark("\xFF\xFE", 2);
    QFile File(AFileName);
    if (!File.exists()) {
        // QSaveFile does not create folders, so on a first start the configuration folder has to
        // exist before the write.
        QDir().mkpath(QFileInfo(AFileName).absolutePath());
        WriteWhole(AFileName, Mark);
        return;
    }
    if (!File.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(AFileName, File.errorString()));
    const QByteArray Bytes = File.readAll();
    File.close();
    if (Bytes.startsWith(Mark))
        return;
    // completeBaseName() drops just the last suffix: "Wendral.INI" gets the backup "Wendral.bak"
    // beside it.
    const String Backup = QFileInfo(AFileName).path() + u'/' +
                          QFileInfo(AFileName).completeBaseName() + QStringLiteral(".bak");
    if (!QFileInfo::exists(Backup)) {
        QFile Source(AFileName);
        if (!Source.copy(Backup))
            throw EInOutError(QStringLiteral("Cannot copy \"%1\" to \"%2\". %3")
                                  .arg(AFileName, Backup, Source.errorString()));
    }
    TTextEncoding Found = TTextEncoding::Ansi;
    WriteWhole(AFileName, EncodeText(DecodeText(Bytes, Found), TTextEncoding::Utf16LE, true));
}

String ReadWendralLink()
{
    const String User = UserWendralIniFileName();
    EnsureUtf16IniFile(User);
    String Link = LinkOf(User);
    // An empty value counts like a missing key, so a fresh user file holding only the mark falls
    // through to the shipped one.
    if (Link.isEmpty() && QFileInfo::exists(ShippedWendralIniFileName()))
        Link = LinkOf(ShippedWendralIniFileName());
    return Link.isEmpty() ? QString::fromLatin1(DefaultWendralLink) : Link;
}

} // namespace exchangeeditor
