#include "library/PreviewCacheNames.h"

#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace {

bool IsPlainSymbol(const String& AFileName)
{
    const String ext = GetFileNamePart(1, AFileName);
    const String stem = GetFileNamePart(0, AFileName);
    // Only the exact ".SYM" comes back from the old form; any other spelling keeps its own.
    return ext == QStringLiteral(".SYM") && !stem.endsWith(u'=');
}

} // namespace

String ResolveCacheFolder()
{
    TDefsObject* defs = Defs();
    String root =
        defs ? defs->ReadValue(QStringLiteral("SystemData"), QStringLiteral("CacheDirectory"),
                               QStringLiteral("NotFound"))
                   .trimmed()
             : String();
    const bool configured = !root.isEmpty() && root != u"NotFound";
    if (!configured)
        root = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
               QStringLiteral("/mrlcad/CachedSymbols/");
    root = IncludeTrailingBackslashIfNotBlank(root);
    if (root.isEmpty() || !QDir().mkpath(root))
        return String();
    if (!configured && defs)
        defs->WriteValue(QStringLiteral("SystemData"), QStringLiteral("CacheDirectory"), root);
    return root;
}

String CacheFolderName(const String& AFolder)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(AFolder.toUpper().toUtf8(), QCryptographicHash::Md5)
            .toHex()
            .toUpper());
}

String CachedPictureName(const String& ASymbolFile, Integer ADosTime, Int64 ASize)
{
    const String name = GetFileNamePart(2, ASymbolFile);
    const String base = IsPlainSymbol(name) ? GetFileNamePart(0, name) : name + u'=';
    return base + u'-' + String::number(quint32(ADosTime)) + u'+' + String::number(ASize) +
           QStringLiteral(".BMP");
}

String EncodeDecodeName(const String& ACachedDir, const String& ASymbolFile, Integer ADosTime,
                        Int64 ASize, bool ACreate)
{
    const String folder = JoinPath(ACachedDir, CacheFolderName(GetFileNamePart(4, ASymbolFile)));
    if (ACreate && !QDir(folder).exists())
        QDir().mkpath(folder);
    return JoinPath(folder, CachedPictureName(ASymbolFile, ADosTime, ASize));
}

bool DecodeCachedName(const String& APictureName, TDecodedPicture& AResult)
{
    String name = GetFileNamePart(2, APictureName);
    if (!name.endsWith(u".BMP", Qt::CaseInsensitive))
        return false;
    name.chop(4);
    const qsizetype plus = name.lastIndexOf(u'+');
    if (plus < 0)
        return false;
    const qsizetype minus = name.lastIndexOf(u'-', plus);
    if (minus <= 0)
        return false;
    bool timeOk = false;
    bool sizeOk = false;
    const quint32 time = name.mid(minus + 1, plus - minus - 1).toUInt(&timeOk);
    const Int64 size = name.mid(plus + 1).toLongLong(&sizeOk);
    if (!timeOk || !sizeOk || time == 0 || size < 0)
        return false;
    String base = name.left(minus);
    if (base.endsWith(u'=')) {
        base.chop(1);
        if (GetFileNamePart(1, base).isEmpty())
            return false;
        AResult.FileName = base;
    } else {
        AResult.FileName = base + QStringLiteral(".SYM");
    }
    AResult.DosTime = Integer(time);
    AResult.Size = size;
    return true;
}

int CountCachedPreviews(const String& ASubFolder)
{
    return int(QDir(ASubFolder).entryList({QStringLiteral("*.BMP")}, QDir::Files).size());
}
