#include "library/PickMenuFiles.h"

#include "foundation/FileNames.h"
#include "library/SymbolHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>
#include <set>

namespace {

std::mutex CommonLock;
std::set<String>& CommonMenus()
{
    static std::set<String> menus; // base name + "." + number, upper case
    return menus;
}

String CommonKey(const String& ABase, const String& AExtension)
{
    return (ABase + u'.' + AExtension).toUpper();
}

// The menu number of a file name's extension; -1 for none.
int MenuNumberOf(const QFileInfo& AInfo)
{
    const String extension = AInfo.suffix();
    if (extension.isEmpty() || extension.size() > 4)
        return -1;
    bool ok = false;
    const int number = extension.toInt(&ok);
    return ok ? number : -1;
}

// The base-name files of a folder ("<base>.<anything>", the base compared without case).
QFileInfoList BaseNameFiles(const String& AFolder, const String& ABase)
{
    QFileInfoList files;
    for (const QFileInfo& info :
         QDir(AFolder).entryInfoList({ABase + QStringLiteral(".*")}, QDir::Files))
        if (info.completeBaseName().compare(ABase, Qt::CaseInsensitive) == 0)
            files.append(info);
    return files;
}

// Copies each of AFiles into AFolder, replacing a file of the same name; AOnCopied gets each
// copied file's extension. The failures' target names.
template <class F>
QStringList CopyMenuFiles(const QFileInfoList& AFiles, const String& AFolder, F AOnCopied)
{
    QStringList failed;
    for (const QFileInfo& info : AFiles) {
        const String target = JoinPath(AFolder, info.fileName());
        QFile::remove(target);
        if (!QFile::copy(info.filePath(), target)) {
            failed.append(target);
            continue;
        }
        // The program folder's files may be read-only; the user's copy is the user's.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        AOnCopied(info.suffix());
    }
    return failed;
}

} // namespace

String PickMenuFileName(const String& AFolder, const String& ABase, int ANumber)
{
    return JoinPath(AFolder, ABase + u'.' + String::number(ANumber));
}

std::vector<TPickMenuEntry> ListPickMenus(const String& AFolder, const String& ABase,
                                          bool AWithTitles)
{
    std::vector<TPickMenuEntry> menus;
    for (const QFileInfo& info : BaseNameFiles(AFolder, ABase)) {
        const int number = MenuNumberOf(info);
        if (number <= 0)
            continue;
        TPickMenuEntry entry;
        entry.Number = number;
        entry.Text = QStringLiteral("%1").arg(number, 3);
        if (AWithTitles) {
            QStringList lines;
            if (ReadPickMenuFile(info.filePath(), lines) && !lines.isEmpty())
                entry.Text += u':' + lines.first();
        }
        menus.push_back(entry);
    }
    std::stable_sort(
        menus.begin(), menus.end(),
        [](const TPickMenuEntry& A, const TPickMenuEntry& B) { return A.Text < B.Text; });
    return menus;
}

int PickMenuPosition(const std::vector<TPickMenuEntry>& AMenus, int ANumber)
{
    const String head = QStringLiteral("%1").arg(ANumber, 3);
    for (size_t i = 0; i < AMenus.size(); ++i)
        if (AMenus[i].Text.startsWith(head) &&
            (AMenus[i].Text.size() == head.size() || AMenus[i].Text[head.size()] == u':'))
            return int(i);
    return -1;
}

int NeighbourPickMenu(const std::vector<TPickMenuEntry>& AMenus, int ACurrent, bool ANext)
{
    if (AMenus.empty())
        return ACurrent;
    const int at = PickMenuPosition(AMenus, ACurrent);
    if (at < 0)
        return AMenus.front().Number;
    const int count = int(AMenus.size());
    return AMenus[size_t((at + (ANext ? 1 : count - 1)) % count)].Number;
}

int NewPickMenuNumber(const std::vector<TPickMenuEntry>& AMenus, int ACurrent)
{
    const int at = PickMenuPosition(AMenus, ACurrent);
    if (at < 0)
        return 0;
    if (AMenus.front().Number > 1)
        return 1;
    int number = ACurrent + 1;
    for (size_t i = size_t(at) + 1; i < AMenus.size() && AMenus[i].Number == number; ++i)
        ++number;
    return number > PickMenuLastNumber ? 0 : number;
}

String PickMenuTabText(const String& ATitle)
{
    return ATitle.size() > 20 ? ATitle.left(18) + QStringLiteral("...") : ATitle;
}

bool ReadPickMenuFile(const String& AFileName, QStringList& ALines)
{
    return ReadTextLines(AFileName, ALines);
}

bool WritePickMenuFile(const String& AFileName, const QStringList& ALines)
{
    return WriteUtf16Lines(AFileName, ALines);
}

QStringList CopyAdminPickMenus(const String& AAdminFolder, const String& ASettingsFolder,
                               const String& ABase)
{
    if (AAdminFolder.trimmed().isEmpty() ||
        QDir(AAdminFolder).absolutePath() == QDir(ASettingsFolder).absolutePath())
        return {};
    return CopyMenuFiles(BaseNameFiles(AAdminFolder, ABase), ASettingsFolder,
                         [&ABase](const String& AExtension) {
                             const std::lock_guard<std::mutex> guard(CommonLock);
                             CommonMenus().insert(CommonKey(ABase, AExtension));
                         });
}

QStringList CopyDefaultPickMenus(const String& AProgramFolder, const String& ASettingsFolder,
                                 const String& ABase)
{
    if (AProgramFolder.trimmed().isEmpty() || ASettingsFolder.trimmed().isEmpty() ||
        QDir(AProgramFolder).absolutePath() == QDir(ASettingsFolder).absolutePath() ||
        !BaseNameFiles(ASettingsFolder, ABase).isEmpty())
        return {};
    QDir().mkpath(ASettingsFolder);
    return CopyMenuFiles(BaseNameFiles(AProgramFolder, ABase), ASettingsFolder,
                         [](const String&) {});
}

bool IsCommonPickMenu(const String& ABase, int ANumber)
{
    const std::lock_guard<std::mutex> guard(CommonLock);
    return CommonMenus().count(CommonKey(ABase, String::number(ANumber))) > 0;
}

void ClearCommonPickMenus()
{
    const std::lock_guard<std::mutex> guard(CommonLock);
    CommonMenus().clear();
}
