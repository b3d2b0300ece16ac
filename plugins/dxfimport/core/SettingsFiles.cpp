/*
 * Finds, creates and carries over the import's settings and mapping files, and writes the report
 * of a failed import. Failures to write an ini file are logged and not passed on, so the caller
 * gets a file name in any case. The report is built as lines by ImportReportLines and appended to
 * the log by ShowImportExceptionReport.
 */
#include "SettingsFiles.h"

#include "plugins/base/ToolUtil.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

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
    // Tests AName and not the stripped Name: a lone "\" still gives APath with a closing
    // backslash.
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
    // Three bytes hold the longest of the marks tested; a shorter file yields fewer bytes and
    // simply matches less.
    const QByteArray Head = F.read(3);
    if (Head.startsWith("\xEF\xBB\xBF"))
        return TTextEncoding::Utf8Bom;
    if (Head.startsWith("\xFF\xFE"))
        return TTextEncoding::Utf16LE;
    if (Head.startsWith("\xFE\xFF"))
        return TTextEncoding::Utf16BE;
    return std::nullopt;
}

void UpgradeAcadMapFile(const String& AFileName)
{
    const String TextTypes = QStringLiteral("TextTypes");
    const String Key = QStringLiteral("UnmappedAttributesAsDataFields");
    try {
        TMemIniFile Ini(AFileName);
        // A key that is present counts whatever its value, so a user's 0 survives and the file is
        // not rewritten.
        if (Ini.ValueExists(TextTypes, Key))
            return;
        Ini.WriteBool(TextTypes, Key, true);
        Ini.UpdateFile();
    } catch (const Exception& E) {
        // A file the user cannot write is read as it is.
        WriteLog(QStringLiteral("Cannot add the new defaults to \"%1\": %2")
                     .arg(AFileName, E.Message()));
    }
}

String DefaultAcadMapFile(const String& AFolder, const String& AProgramFolder)
{
    const String File = QDir(AFolder).filePath(QStringLiteral("ACAD.MAP"));
    const String Shipped = QDir(AProgramFolder).filePath(QStringLiteral("ACAD.MAP"));
    // A fresh copy is not upgraded in this call, only when the next one finds it. QFile::copy does
    // not create folders, hence mkpath before it.
    if (QFileInfo::exists(File))
        UpgradeAcadMapFile(File);
    else if (QFileInfo::exists(Shipped) && QDir().mkpath(AFolder) && QFile::copy(Shipped, File))
        // The program folder's copy may be read-only; the user's is the user's to edit.
        QFile(File).setPermissions(QFile(File).permissions() | QFileDevice::WriteOwner);
    return File;
}

String ImportSettingsFile(const String& AFolder)
{
    const QDir Folder(AFolder);
    const String File = Folder.filePath(QStringLiteral("Acad.ini"));
    const String Old = Folder.filePath(QStringLiteral("ACAD.INI"));
    const QFileInfo OldInfo(Old);
    // On a file system that ignores case both names are the one file.
    if (!OldInfo.exists() || OldInfo.canonicalFilePath() == QFileInfo(File).canonicalFilePath())
        return File;
    // With no new file there is nothing to merge, and a rename carries over the whole content.
    if (!QFileInfo::exists(File)) {
        QFile::rename(Old, File);
        return File;
    }
    try {
        TMemIniFile From(Old);
        TMemIniFile To(File);
        TStringList Sections, Keys;
        From.ReadSections(&Sections);
        for (int S = 0; S < Sections.Count(); ++S) {
            const String Section = Sections.Strings(S);
            Keys.Clear();
            From.ReadSection(Section, &Keys);
            // Values in the new file win: with A=2 there and A=5, B=1 in the old one, the result
            // is A=2, B=1.
            for (int K = 0; K < Keys.Count(); ++K)
                if (!To.ValueExists(Section, Keys.Strings(K)))
                    To.WriteString(Section, Keys.Strings(K),
                                   From.ReadString(Section, Keys.Strings(K), String()));
        }
        To.UpdateFile();
    } catch (const Exception& E) {
        // The old settings stay where they are, to be taken over next time.
        WriteLog(QStringLiteral("Cannot take over \"%1\": %2").arg(Old, E.Message()));
        return File;
    }
    // Reached only when the merged file was written without an exception; removing the old one
    // earlier could lose its settings.
    QFile::remove(Old);
    return File;
}

bool CreateUnicodeFile(const String& AFileName)
{
    QFile F(AFileName);
    // NewOnly also refuses a file that appears between the check and the opening, so existing
    // content is not cut off. Only the UTF-16 little-endian mark is written.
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
    // A failure in here only shortens the list of names; the "Attachments=" line is written even
    // when it is empty.
    try {
        if (!AContext.HomeDirectory.isEmpty() &&
            QFileInfo::exists(QDir(AContext.HomeDirectory).filePath(QStringLiteral("Acad.ini"))))
            Attached << QStringLiteral("Acad.ini");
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
    // When the log cannot be opened the entry is dropped, yet the name is still returned. The two
    // line breaks end the entry's last line and leave a blank one before the next.
    if (F.open(QIODevice::Append | QIODevice::Text))
        F.write((ImportReportLines(QString::fromUtf8(AException.what()), AContext).join(u'\n') +
                 QStringLiteral("\n\n"))
                    .toUtf8());
    return File;
}

} // namespace dxfimport
