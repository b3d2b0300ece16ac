/*
 * Keeps the recent-files list in three places that must agree: the string list in memory, the menu
 * entries and the file on disk. The constructor reads the file and fills the menu; InsertFile
 * changes the list, then the menu, then the file. Menu entries belong to a position rather than to
 * a file, so a change of order only rewrites their captions. The destructor stores the list a last
 * time.
 */
#include "mainwindow/PickFiles.h"

#include "foundation/Paths.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QSaveFile>
#include <QStringDecoder>
#include <QWidget>

namespace {

// Splits the file's bytes into lines. A byte order mark selects the Unicode decoder; without one
// the bytes are read in the local 8-bit encoding. Empty lines at the end are dropped, so "a", CR
// LF, "b", CR LF gives two lines, not three.
QStringList ReadLines(const QByteArray& ABytes)
{
    QString Text;
    if (ABytes.startsWith("\xFF\xFE") || ABytes.startsWith("\xFE\xFF") ||
        ABytes.startsWith("\xEF\xBB\xBF")) {
        auto Encoding = QStringConverter::encodingForData(ABytes);
        QStringDecoder Decoder(Encoding.value_or(QStringConverter::Utf8));
        Text = Decoder(ABytes);
        // A mark that survived decoding would become part of the first file name.
        if (!Text.isEmpty() && Text.at(0) == QChar(0xFEFF))
            Text.remove(0, 1);
    } else {
        Text = QString::fromLocal8Bit(ABytes);
    }
    // CR LF has to be replaced before the single CR, or each CR LF would turn into two line
    // breaks.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(u'\r', u'\n');
    QStringList Lines = Text.split(u'\n');
    while (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
    return Lines;
}

} // namespace

// The path is made absolute at once, so a later change of the working directory does not send
// Store to another folder.
TPickFiles::TPickFiles(QWidget* AOwner, const String& AFileName, int ALimit, QMenu* AMenu,
                       std::function<void(int AIndex)> AOnClick)
    : FOwner(AOwner), FSetupFile(QFileInfo(AFileName).absoluteFilePath()), FLimit(ALimit),
      FMenu(AMenu), FOnClick(std::move(AOnClick)), FContext(std::make_unique<QObject>())
{
    QFile File(FSetupFile);
    if (File.open(QIODevice::ReadOnly)) {
        // A longer list (another program wrote it) is cut to the limit.
        for (const QString& Line : ReadLines(File.readAll()))
            if (!Line.trimmed().isEmpty() && FFiles.Count() < FLimit)
                FFiles.Add(Line);
        UpdateMenu();
    }
}

TPickFiles::~TPickFiles()
{
    Store();
}

void TPickFiles::Store() const
{
    // QSaveFile writes to a temporary file and replaces the old list only on commit, so a failed
    // or short write leaves the previous list intact.
    QSaveFile File(FSetupFile);
    if (!File.open(QIODevice::WriteOnly))
        return;
    QByteArray Bytes("\xFF\xFE", 2);
    for (int I = 0; I < FFiles.Count(); ++I) {
        const QString Line = FFiles.Strings(I) + QStringLiteral("\r\n");
        Bytes.append(reinterpret_cast<const char*>(Line.utf16()), Line.size() * 2);
    }
    if (File.write(Bytes) == Bytes.size())
        File.commit();
}

String TPickFiles::GetFiles(int AIndex) const
{
    return AIndex >= 0 && AIndex < FFiles.Count() ? FFiles.Strings(AIndex) : String();
}

int TPickFiles::IndexOf(const String& AFileName) const
{
    for (int I = 0; I < FFiles.Count(); ++I) {
        const String& Listed = FFiles.Strings(I);
        if (Listed == AFileName)
            return I;
        // One name in other letters is the same file unless both exist as two files.
        if (Listed.compare(AFileName, Qt::CaseInsensitive) == 0) {
            const QFileInfo A(ResolveFileName(Listed)), B(ResolveFileName(AFileName));
            // When either file is missing, the names count as one. When both exist, the canonical
            // path decides, as a case-sensitive file system can hold "Plan" and "plan" side by
            // side.
            if (!(A.exists() && B.exists()) || A.canonicalFilePath() == B.canonicalFilePath())
                return I;
        }
    }
    return -1;
}

void TPickFiles::InsertFile(const String& AFileName)
{
    const int Index = IndexOf(AFileName);
    // The file is already in front, so neither the menu nor the stored list needs a change.
    if (Index == 0)
        return;
    if (Index > 0) {
        FFiles.Move(Index, 0);
    } else {
        FFiles.Insert(0, AFileName);
        while (FFiles.Count() > FLimit)
            FFiles.Delete(FFiles.Count() - 1);
    }
    UpdateMenu();
    // At once: a program that is killed or crashes still leaves the list with this file.
    Store();
}

void TPickFiles::RemoveFile(int AIndex)
{
    // The stored file still has the entry until the next Store, at the latest in the destructor.
    if (AIndex < 0 || AIndex >= FFiles.Count())
        return;
    FFiles.Delete(AIndex);
    UpdateMenu();
}

void TPickFiles::SetVisible(bool AVisible)
{
    for (const QPointer<QAction>& Item : FMenuItems)
        if (Item)
            Item->setVisible(AVisible);
}

QAction* TPickFiles::MenuItem(int AIndex) const
{
    return AIndex >= 0 && AIndex < int(FMenuItems.size()) ? FMenuItems[size_t(AIndex)].data()
                                                          : nullptr;
}

void TPickFiles::UpdateMenu()
{
    if (!FMenu)
        return;
    const QFontMetrics Metrics(FOwner ? FOwner->font() : FMenu->font());
    for (int I = 0; I < FFiles.Count(); ++I) {
        // An entry is created for a new position, and again where the menu's action has been
        // deleted and its QPointer became null.
        if (I >= int(FMenuItems.size()) || !FMenuItems[size_t(I)]) {
            auto* Item = new QAction(FMenu);
            Item->setProperty("Tag", I);
            // The index is captured by value and stays with the action; the click reports the
            // position, whichever file is shown there now.
            QObject::connect(Item, &QAction::triggered, FContext.get(), [this, I] {
                if (FOnClick)
                    FOnClick(I);
            });
            FMenu->addAction(Item);
            if (I < int(FMenuItems.size()))
                FMenuItems[size_t(I)] = Item;
            else
                FMenuItems.emplace_back(Item);
        }
        QAction* Item = FMenuItems[size_t(I)];
        const String Name = FFiles.Strings(I);
        const String Short = Metrics.elidedText(Name, Qt::ElideMiddle, 600);
        // The number is filled in first. A file name may itself contain "%1", which a later arg
        // call would replace.
        Item->setText(QStringLiteral("&%1 %2").arg(I + 1).arg(Short));
        Item->setToolTip(Short.compare(Name, Qt::CaseInsensitive) != 0 ? Name : String());
    }
}
