#include "CadFileTestSupport.h"

#include "files/FileUtils.h"
#include "files/IoDataCodes.h"
#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "model/ApplicationData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using cadtest::ProjectFileTest;

namespace {

// A project of APages pages with ALines comment lines each; AMark tells versions apart.
std::unique_ptr<TDrawing> LargeProject(int APages, int ALines, const QString& AMark)
{
    TStringList none;
    auto drawing = std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
    drawing->SetLastInternalPIDID(1);
    drawing->Comments()->Add(AMark);
    for (int p = 0; p < APages; ++p) {
        auto* page = new TDocPage(QString::number(p + 1), QStringLiteral("A3"), pt_Schematic, 1.0,
                                  0, 2500, 0, 0, nullptr);
        for (int i = 0; i < ALines; ++i)
            page->PageComments()->Add(
                QStringLiteral("%1 note %2 of page %3").arg(AMark).arg(i).arg(p));
        drawing->AddPage(page);
    }
    drawing->SetPageIndex(1);
    return drawing;
}

class SaveFaultTest : public ProjectFileTest {
protected:
    SaveFaultTest()
    {
        SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(14, 30, 0, 0); });
    }
    ~SaveFaultTest() override { SetSaveFaultHook(nullptr); }

    QString Project() const { return FDir.File(QStringLiteral("plant.PRO")); }
    QByteArray Bytes(const QString& APath) const
    {
        QFile file(APath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The files of the folder other than the project, its backup and the pending backup.
    QStringList Strays() const
    {
        QStringList names = QDir(FDir.Path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("plant.PRO"));
        names.removeAll(QFileInfo(GetBackupFileName(Project())).fileName());
        names.removeAll(QFileInfo(GetPendingBackupFileName(Project())).fileName());
        return names;
    }
    void SetBackups(bool AOn) { FSettings->SetFileBackUps(lt_Project, AOn); }
    // AWork run in a child process (its limits and namespaces stay there); what it answers,
    // after the child ended normally.
    QByteArray InChild(const std::function<QByteArray()>& AWork)
    {
        int result[2];
        if (::pipe(result) != 0)
            return "no pipe";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(result[0]);
            const QByteArray report = AWork();
            if (::write(result[1], report.constData(), size_t(report.size())) < 0)
                ::_exit(2);
            ::_exit(0);
        }
        ::close(result[1]);
        QByteArray report;
        char buffer[4096];
        for (ssize_t n; (n = ::read(result[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, qsizetype(n));
        ::close(result[0]);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            return "the child failed";
        return report;
    }
};

} // namespace

// A failure injected at each step of a save: the previous file and its backup stay byte for
// byte, the failure is reported with the file's name, the project stays unsaved.
TEST_F(SaveFaultTest, AFailureAtEveryStepLeavesFileAndBackupAsTheyWere)
{
    for (const bool backups : {true, false}) {
        SCOPED_TRACE(backups ? "with backups" : "without backups");
        SetBackups(backups);
        auto first = LargeProject(3, 20, QStringLiteral("first"));
        auto second = LargeProject(3, 20, QStringLiteral("second"));
        auto third = LargeProject(3, 20, QStringLiteral("third"));
        ASSERT_TRUE(TrySave(*first, QStringLiteral("plant.PRO")));
        ASSERT_TRUE(TrySave(*second, QStringLiteral("plant.PRO")));
        const QByteArray file = Bytes(Project());
        const QByteArray backup = Bytes(GetBackupFileName(Project()));
        EXPECT_EQ(backup.isEmpty(), !backups);
        for (const TSaveStep step :
             {TSaveStep::Backup, TSaveStep::Create, TSaveStep::Records, TSaveStep::Close}) {
            SCOPED_TRACE(int(step));
            SetSaveFaultHook([step](TSaveStep AStep) { return AStep == step; });
            third->SetSaved(false);
            FMessages.clear();
            EXPECT_FALSE(TrySave(*third, QStringLiteral("plant.PRO")));
            EXPECT_FALSE(third->Saved());
            ASSERT_FALSE(FMessages.isEmpty());
            EXPECT_TRUE(FMessages.join(u' ').contains(Project()))
                << FMessages.join(u'\n').toStdString();
            EXPECT_EQ(Bytes(Project()), file);
            EXPECT_EQ(Bytes(GetBackupFileName(Project())), backup);
            EXPECT_FALSE(QFileInfo::exists(GetPendingBackupFileName(Project())));
            EXPECT_TRUE(Strays().isEmpty()) << Strays().join(u' ').toStdString();
        }
        // After the new file is in place the backup cannot be renewed: the save stands, the
        // previous content waits under the pending name, and the user hears of the backup.
        SetSaveFaultHook([](TSaveStep AStep) { return AStep == TSaveStep::FinishBackup; });
        FMessages.clear();
        EXPECT_TRUE(TrySave(*third, QStringLiteral("plant.PRO")));
        EXPECT_TRUE(third->Saved());
        EXPECT_NE(Bytes(Project()), file);
        if (backups) {
            EXPECT_EQ(Bytes(GetPendingBackupFileName(Project())), file);
            EXPECT_EQ(Bytes(GetBackupFileName(Project())), backup);
            ASSERT_EQ(FMessages.size(), 1);
            EXPECT_TRUE(FMessages.first().contains(GetBackupFileName(Project())));
        }
        SetSaveFaultHook(nullptr);
        QFile::remove(GetPendingBackupFileName(Project()));
        QFile::remove(GetBackupFileName(Project()));
        QFile::remove(Project());
    }
}

// A real write failure at close (the file-size limit stands for a full disk): in a child
// process, so the limit binds nothing else.
TEST_F(SaveFaultTest, AFullDiskAtCloseLeavesFileAndBackupAsTheyWere)
{
    for (const bool backups : {true, false}) {
        SCOPED_TRACE(backups ? "with backups" : "without backups");
        SetBackups(backups);
        auto first = LargeProject(4, 200, QStringLiteral("first"));
        auto second = LargeProject(4, 200, QStringLiteral("second"));
        ASSERT_TRUE(TrySave(*first, QStringLiteral("plant.PRO")));
        ASSERT_TRUE(TrySave(*second, QStringLiteral("plant.PRO")));
        const QByteArray file = Bytes(Project());
        const QByteArray backup = Bytes(GetBackupFileName(Project()));
        auto third = LargeProject(4, 400, QStringLiteral("third"));
        third->SetSaved(false);
        const QByteArray report = InChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(file.size() / 2), rlim_t(file.size() / 2)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            FMessages.clear();
            const bool saved = TrySave(*third, QStringLiteral("plant.PRO"));
            return QByteArray(saved ? "1" : "0") + QByteArray(third->Saved() ? "1" : "0") +
                   FMessages.join(u'\n').toUtf8();
        });
        ASSERT_GE(report.size(), 2);
        EXPECT_EQ(report.left(2), "00") << "the save failed and the project stays unsaved";
        EXPECT_TRUE(QString::fromUtf8(report.mid(2)).contains(Project())) << report.toStdString();
        EXPECT_EQ(Bytes(Project()), file);
        EXPECT_EQ(Bytes(GetBackupFileName(Project())), backup);
        EXPECT_FALSE(QFileInfo::exists(GetPendingBackupFileName(Project())));
        EXPECT_TRUE(Strays().isEmpty()) << Strays().join(u' ').toStdString();
        QFile::remove(GetBackupFileName(Project()));
        QFile::remove(Project());
    }
}

// A child process saving a large project again and again is killed at random moments: the
// project file is always one whole version that loads, and nothing else is left behind but
// the pending backup, which holds one too.
TEST_F(SaveFaultTest, AKilledSaveAlwaysLeavesAWholeFile)
{
    SetBackups(true);
    auto versionA = LargeProject(60, 400, QStringLiteral("A"));
    auto versionB = LargeProject(60, 400, QStringLiteral("B"));
    ASSERT_TRUE(TrySave(*versionB, QStringLiteral("plant.PRO")));
    const QByteArray bytesB = Bytes(Project());
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(TrySave(*versionA, QStringLiteral("plant.PRO")));
    // Only to spread the moments of the kills over about two saves; nothing waits on it.
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
    const QByteArray bytesA = Bytes(Project());
    ASSERT_NE(bytesA, bytesB);
    std::mt19937 random(31);
    std::uniform_int_distribution<long> moment(0, 2 * std::max<long>(saveTime, 1000));
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            if (::write(ready[1], "r", 1) != 1)
                ::_exit(2);
            for (int i = 0;; ++i)
                (void)TrySave(i % 2 == 0 ? *versionB : *versionA, QStringLiteral("plant.PRO"));
        }
        ::close(ready[1]);
        char signal = 0;
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        ::usleep(useconds_t(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const QByteArray now = Bytes(Project());
        ASSERT_TRUE(now == bytesA || now == bytesB) << "a partial project of " << now.size();
        for (const QString& kept :
             {GetBackupFileName(Project()), GetPendingBackupFileName(Project())})
            if (QFileInfo::exists(kept)) {
                const QByteArray bytes = Bytes(kept);
                EXPECT_TRUE(bytes == bytesA || bytes == bytesB) << kept.toStdString();
            }
        // The atomic write's temporary file is unnamed until it replaces the project; only
        // between giving it a name beside the project and the rename over it (Linux cannot link
        // over a file) can a kill leave it, and then it is a whole version too.
        for (const QString& stray : Strays()) {
            ASSERT_TRUE(stray.size() == 16 && stray.startsWith(QStringLiteral("plant.PRO.")))
                << stray.toStdString();
            const QByteArray bytes = Bytes(FDir.File(stray));
            EXPECT_TRUE(bytes == bytesA || bytes == bytesB) << stray.toStdString();
            QFile::remove(FDir.File(stray));
        }
    }
    auto loaded = LoadProject(QStringLiteral("plant.PRO"), String());
    EXPECT_EQ(loaded->Pages()->Count(), 60);
}

TEST_F(SaveFaultTest, AReadOnlyTargetIsNotTouched)
{
    auto project = LargeProject(1, 3, QStringLiteral("old"));
    ASSERT_TRUE(TrySave(*project, QStringLiteral("plant.PRO")));
    const QByteArray file = Bytes(Project());
    ASSERT_TRUE(QFile::setPermissions(Project(), QFile::ReadOwner));
    project->Comments()->Add(QStringLiteral("new"));
    project->SetSaved(false);
    EXPECT_FALSE(TrySave(*project, QStringLiteral("plant.PRO")));
    EXPECT_FALSE(project->Saved());
    ASSERT_FALSE(FMessages.isEmpty());
    EXPECT_EQ(FMessages.first(), GetLanguageText(1026) + "&&" + Project());
    QFile::setPermissions(Project(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Bytes(Project()), file);
}

namespace {

// In a child of its own: a user and mount namespace with a small file system at AFolder, as a
// full or read-only disk is; false where the machine allows no namespaces.
bool SmallDiskAt(const QString& AFolder, int AKiloBytes)
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    auto write = [](const char* AFile, const QByteArray& AText) {
        QFile file(QString::fromLatin1(AFile));
        return file.open(QIODevice::WriteOnly) && file.write(AText) == AText.size();
    };
    if (!write("/proc/self/setgroups", "deny") ||
        !write("/proc/self/uid_map",
               QByteArray::number(uid) + " " + QByteArray::number(uid) + " 1") ||
        !write("/proc/self/gid_map",
               QByteArray::number(gid) + " " + QByteArray::number(gid) + " 1"))
        return false;
    QDir().mkpath(AFolder);
    const QByteArray options = "size=" + QByteArray::number(AKiloBytes) + "k";
    return ::mount("tmpfs", QFile::encodeName(AFolder).constData(), "tmpfs", 0,
                   options.constData()) == 0;
}

} // namespace

// A save onto a disk that fills up, and onto one that is read-only: a message names the file
// and the cause, the old file stays as it was, the project stays unsaved, and a save into
// another folder then works.
TEST_F(SaveFaultTest, AFullOrReadOnlyDiskKeepsTheOldFileAndASaveElsewhereWorks)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        // The reader-writer's names are inside the test's folder.
        const QString sub = readOnly ? QStringLiteral("ro") : QStringLiteral("full");
        const QString folder = FDir.File(sub);
        const QString name = sub + QStringLiteral("/plant.PRO");
        const QString target = FDir.File(name);
        const QString elsewhere = sub + QStringLiteral(".PRO");
        const QByteArray report = InChild([&] {
            QByteArray answer;
            if (!SmallDiskAt(folder, 256)) {
                answer = "skip";
            } else {
                auto old = LargeProject(1, 3, QStringLiteral("old"));
                const bool first = TrySave(*old, name);
                const QByteArray before = Bytes(target);
                if (readOnly)
                    ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                            MS_REMOUNT | MS_RDONLY, nullptr);
                auto large =
                    LargeProject(readOnly ? 1 : 60, readOnly ? 3 : 400, QStringLiteral("new"));
                large->SetSaved(false);
                FMessages.clear();
                const bool saved = TrySave(*large, name);
                answer = QByteArray(first ? "1" : "0") + (saved ? "1" : "0") +
                         (large->Saved() ? "1" : "0") + (Bytes(target) == before ? "1" : "0");
                const QString messages = FMessages.join(u'\n');
                FMessages.clear();
                answer += TrySave(*large, elsewhere) && large->Saved() ? "1" : "0";
                answer += messages.toUtf8();
            }
            return answer;
        });
        if (report == "skip")
            GTEST_SKIP() << "no user namespaces here";
        ASSERT_GE(report.size(), 5);
        EXPECT_EQ(report.left(5), "10011")
            << "first save, failed save, still unsaved, old file kept, saved elsewhere";
        const QString messages = QString::fromUtf8(report.mid(5));
        EXPECT_TRUE(messages.contains(target)) << messages.toStdString();
        // The cause in the program's words: no space left, or the file cannot be written.
        const QString cause = readOnly ? QStringLiteral("read-only") : QStringLiteral("space");
        EXPECT_TRUE(messages.contains(cause, Qt::CaseInsensitive))
            << cause.toStdString() << " in " << messages.toStdString();
    }
}

// A folder whose name holds letters beyond Latin-1 and blanks keeps what was saved there.
TEST_F(SaveFaultTest, AFolderOfNonLatinLettersAndBlanksKeepsTheProject)
{
    const QString name = QStringLiteral("Ä Ł 日本 Projekt/Anlage Ä.PRO");
    ASSERT_TRUE(QDir().mkpath(FDir.File(QStringLiteral("Ä Ł 日本 Projekt"))));
    auto project = LargeProject(2, 5, QStringLiteral("drawn"));
    ASSERT_TRUE(TrySave(*project, name));
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(FDir.File(name)));
    auto loaded = LoadProject(name, String());
    ASSERT_EQ(loaded->Pages()->Count(), 2);
    EXPECT_EQ(loaded->Pages()->Page(1)->PageComments()->Strings(4),
              QStringLiteral("drawn note 4 of page 1"));
}
