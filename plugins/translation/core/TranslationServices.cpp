/*
 * Keeps one reference to the host program for the whole process, and turns workbooks into tables
 * of cell texts and back. The reference lies behind a lock and is reached through one getter and
 * one setter, which may therefore be called from different threads. The workbook functions keep no
 * state between calls.
 */
#include "plugins/translation/core/TranslationServices.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "plugins/base/ToolUtil.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryFile>
#include <QUrl>

namespace translation {

namespace {

QMutex ApplicationLock;
kvn::KvnPtr<kvn::IKvnApplication>& Application()
{
    static kvn::KvnPtr<kvn::IKvnApplication> Shared;
    return Shared;
}

} // namespace

// The result is copied while the lock is still held, so the caller has a pointer of its own even
// if another thread replaces the shared one.
kvn::KvnPtr<kvn::IKvnApplication> SharedKvnApplication()
{
    QMutexLocker Lock(&ApplicationLock);
    return Application();
}

void SetSharedKvnApplication(kvn::KvnPtr<kvn::IKvnApplication> AApplication)
{
    QMutexLocker Lock(&ApplicationLock);
    Application() = std::move(AApplication);
}

TGrid ReadTableFromExcel(const String& AFileName, const String& ASheetName)
{
    return ReadNamedSheet(AFileName, {ASheetName});
}

String WriteTableToExcel(const String& AFileName, const TGrid& ATable, bool AVisible,
                         const String& ASheetName)
{
    String Target = AFileName;
    if (Target.isEmpty()) {
        QTemporaryFile Temporary(QDir::temp().filePath(QStringLiteral("mrlcad-XXXXXX.xlsx")));
        // The file has to outlive this object, which is used only to find a free name.
        Temporary.setAutoRemove(false);
        if (!Temporary.open())
            throw EExcelWriteError(QStringLiteral("Cannot write to file %1: %2")
                                       .arg(Temporary.fileTemplate(), Temporary.errorString()));
        Target = Temporary.fileName();
    } else if (QFileInfo(Target).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
        // Drops the last three letters, so "list.XLS" becomes "list.xlsx".
        Target = Target.left(Target.size() - 3) + QStringLiteral("xlsx");
        ToolMessageBox(
            QStringLiteral(
                "The older workbook form cannot be written; the table is saved as \"%1\".")
                .arg(Target),
            String(), TToolDialogType::Information, 0, QMessageBox::Ok);
    }
    WriteWorkbook(Target, {TSheetToWrite{ASheetName, &ATable, {}}});
    if (AVisible)
        QDesktopServices::openUrl(QUrl::fromLocalFile(Target));
    return Target;
}

} // namespace translation
