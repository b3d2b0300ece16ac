#include "foundation/Version.h"

#include "foundation/BuildVersion.h"
#include "foundation/Paths.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QFileInfo>
#include <QSysInfo>

String TFixedFileVersion::BuildStr() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Release).arg(Build);
}

TFixedFileVersion ProgramFileVersion()
{
    return {MRL_VERSION_MAJOR, MRL_VERSION_MINOR, MRL_VERSION_PATCH, MRL_VERSION_BUILD};
}

String ProgramVersionText()
{
    return ProgramFileVersion().BuildStr();
}

String AutomationLevelText()
{
    // Clients compare this text: it stays.
    return QStringLiteral("17.0");
}

bool ParseFixedFileVersion(const String& text, TFixedFileVersion& version)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() > 4)
        return false;
    Word numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const uint n = parts[i].toUInt(&ok);
        if (!ok || n > 65535 || parts[i].startsWith(u'+'))
            return false;
        numbers[i] = Word(n);
    }
    version = {numbers[0], numbers[1], numbers[2], numbers[3]};
    return true;
}

TVersionInfo::TVersionInfo(const String& fileName)
{
    const QFileInfo file(fileName);
    if (!file.exists())
        return;
    if (file.canonicalFilePath() == QFileInfo(ProgramFileName()).canonicalFilePath()) {
        FFixed = ProgramFileVersion();
        FFound = true;
        FValues.insert(QStringLiteral("fileversion"), FFixed.BuildStr());
        FValues.insert(QStringLiteral("productversion"), FFixed.BuildStr());
        FValues.insert(QStringLiteral("productname"), QStringLiteral(MRL_PRODUCT_NAME));
        FValues.insert(QStringLiteral("companyname"), QStringLiteral(MRL_COMPANY_NAME));
        FValues.insert(QStringLiteral("legalcopyright"), QStringLiteral(MRL_LEGAL_COPYRIGHT));
        return;
    }
    String sidecar;
    if (!FindFileNoCase(fileName + QStringLiteral(".ver"), sidecar))
        return;
    TIniFile ini(sidecar); // an unreadable file reads as empty
    TStringList values;
    ini.ReadSectionValues(QStringLiteral("Version"), &values);
    for (int i = 0; i < values.Count(); ++i)
        FValues.insert(values.Names(i).toCaseFolded(), values.ValueFromIndex(i));
    FFound = ParseFixedFileVersion(FileVersion(), FFixed);
}

bool IsTerminalServer()
{
    return false;
}

String GetWindowsVersionText()
{
    return QSysInfo::prettyProductName();
}

void GetWindowsVersionText(String& text)
{
    text = GetWindowsVersionText();
}

bool IsWindowsVistaOrLater()
{
    return true;
}

bool IsWindows8OrLater()
{
    return true;
}
