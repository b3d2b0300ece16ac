#include "CommandLine.h"

#include <QDir>
#include <QFileInfo>

std::optional<String> HomeFolderArgument(const QStringList& arguments)
{
    for (const String& argument : arguments) {
        if (!argument.startsWith(QLatin1String("/N"), Qt::CaseInsensitive))
            continue;
        String rest = argument.mid(2);
        const bool colon = rest.startsWith(u':');
        if (colon)
            rest.remove(0, 1);
        if (rest.isEmpty())
            return QDir::currentPath();
        if (colon) {
            if (rest.size() >= 2 && rest.startsWith(u'"') && rest.endsWith(u'"'))
                rest = rest.mid(1, rest.size() - 2);
            return rest;
        }
        // Without the colon the word may be another switch: only a folder that is there counts.
        if (QFileInfo(rest).isDir())
            return rest;
    }
    return std::nullopt;
}
