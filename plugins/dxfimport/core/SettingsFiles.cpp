#include "SettingsFiles.h"

#include "plugins/base/ToolUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dxfimport {

String JoinPath(const String& APath, const String& AName)
{
    String Name = AName;
    while (Name.startsWith(u'\\'))
        Name.remove(0, 1);
    if (AName.isEmpty())
        return APath;
    if (APath.endsWith(u'\\'))
        return APath + Name;
    return APath + u'\\' + Name;
}

std::optional<TTextEncoding> GetFileEncoding(const String& AFileName)
{
    QFile F(AFileName);
    if (!F.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray Head = F.read(3);
    if (Head.startsWith("\xEF\xBB\xBF"))
        return TTextEncoding::Utf8Bom;
    if (Head.startsWith("\xFF\xFE"))
        return TTextEncoding::Utf16LE;
    if (Head.startsWith("\xFE\xFF"))
        return TTextEncoding::Utf16BE;
    return std::nullopt;
}

bool CreateUnicodeFile(const String& AFileName)
{
    QFile F(AFileName);
    if (F.exists() || !F.open(QIODevice::NewOnly))
        return false;
    return F.write("\xFF\xFE", 2) == 2;
}

String ImportReportFileName()
{
    return QFileInfo(LogFileName()).absolutePath() + QStringLiteral("/Brask.log");
}

QStringList ImportReportLines(const String& AMessage, const TImportReportContext& AContext)
{
    QStringList Lines;
    Lines << QDateTime::currentDateTime().toString(Qt::ISODate) + QStringLiteral(" ") + AMessage;
    Lines << QStringLiteral("SystemDirectory=") + AContext.SystemDirectory
          << QStringLiteral("HomeDirectory=") + AContext.HomeDirectory
          << QStringLiteral("DWGDXFFile=") + AContext.DwgFile
          << QStringLiteral("MapFile=") + AContext.MapFile << QStringLiteral("LHlog=");
    // The files a report is about, by name only: nothing is copied or sent.
    QStringList Attached;
    try {
        if (!AContext.HomeDirectory.isEmpty() &&
            QFileInfo::exists(QDir(AContext.HomeDirectory).filePath(QStringLiteral("acad.ini"))))
            Attached << QStringLiteral("acad.ini");
        if (!AContext.MapFile.isEmpty() && QFileInfo::exists(AContext.MapFile))
            Attached << QFileInfo(AContext.MapFile).fileName();
    } catch (const std::exception&) {
    }
    Lines << QStringLiteral("Attachments=") + Attached.join(u';');
    return Lines;
}

String ShowImportExceptionReport(const std::exception& AException,
                                 const TImportReportContext& AContext)
{
    const String File = ImportReportFileName();
    QDir().mkpath(QFileInfo(File).absolutePath());
    QFile F(File);
    if (F.open(QIODevice::Append | QIODevice::Text))
        F.write((ImportReportLines(QString::fromUtf8(AException.what()), AContext).join(u'\n') +
                 QStringLiteral("\n\n"))
                    .toUtf8());
    return File;
}

} // namespace dxfimport
