#include "plugins/projectoptions/core/OptionListFiles.h"

#include "platform/rtl/TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace projectoptions {

namespace {

const QString RootName = QStringLiteral("KORVANE_Automation_HarbekExport");
const QString FunctionAspect = QStringLiteral("FunctionAspect");
const QString LocationAspect = QStringLiteral("LocationAspect");
const QString FunctionLine = QStringLiteral("FunctionAspectOPTION=");
const QString LocationLine = QStringLiteral("LocationAspectOPTION=");

// Written beside the target and renamed over it, so a failed export leaves the old file whole.
TOptionFileResult WriteWhole(const String& fileName, const QByteArray& bytes,
                             const TConfirmOverwrite& confirm)
{
    if (QFileInfo::exists(fileName) && !(confirm && confirm(fileName)))
        return TOptionFileResult::NotConfirmed;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return TOptionFileResult::Unwritable;
    return TOptionFileResult::Done;
}

bool ReadWhole(const String& fileName, QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

std::vector<TSupportedFileTypes> MakeSupportedFileTypes(const std::function<String(int)>& text)
{
    using T = TImportFileType;
    std::vector<TSupportedFileTypes> types = {
        {text(100), QStringLiteral("CSV"), false, T::ft_CSV, 0},
        {text(101), QStringLiteral("XLS"), false, T::ft_XLS, 0},
        {text(102), QStringLiteral("XLSX"), false, T::ft_XLSX, 0},
        {text(103), QStringLiteral("XML"), true, T::ft_XML, 0},
        {text(104), QStringLiteral("TXT"), true, T::ft_TXT, 0},
    };
    int index = 0;
    for (TSupportedFileTypes& type : types) {
        if (type.Available)
            type.ItemInd = ++index;
    }
    return types;
}

String DialogFilter(const std::vector<TSupportedFileTypes>& types)
{
    QStringList entries;
    for (const TSupportedFileTypes& type : types) {
        if (type.Available)
            entries.append(type.TheText);
    }
    return entries.join(u'|');
}

QStringList QtDialogFilters(const std::vector<TSupportedFileTypes>& types)
{
    QStringList filters;
    for (const TSupportedFileTypes& type : types) {
        if (!type.Available)
            continue;
        const String description = type.TheText.section(u'|', 0, 0);
        const String masks = type.TheText.section(u'|', 1, 1).replace(u';', u' ');
        filters.append(QStringLiteral("%1 (%2)").arg(description, masks));
    }
    return filters;
}

int FilterIndexOfExtension(const std::vector<TSupportedFileTypes>& types, const String& ext)
{
    for (const TSupportedFileTypes& type : types) {
        if (type.Available && type.Extension == ext)
            return type.ItemInd;
    }
    return 0;
}

TImportFileType FileTypeOfName(const std::vector<TSupportedFileTypes>& types,
                               const String& fileName)
{
    const String ext = QFileInfo(fileName).suffix().toUpper();
    for (const TSupportedFileTypes& type : types) {
        if (type.Extension == ext)
            return type.FileType;
    }
    return TImportFileType::ft_Unknown;
}

TOptionFileResult ImportOptionFile(const String& fileName, TImportFileType type,
                                   TOptionList& functions, TOptionList& locations)
{
    if (!QFileInfo::exists(fileName))
        return TOptionFileResult::Missing;
    switch (type) {
    case TImportFileType::ft_XML:
        return ImportXml(fileName, functions, locations);
    case TImportFileType::ft_TXT:
        return ImportTxt(fileName, functions, locations);
    default:
        return TOptionFileResult::NotSupported;
    }
}

TOptionFileResult ExportOptionFile(const String& fileName, TImportFileType type,
                                   const TOptionList& functions, const TOptionList& locations,
                                   const TConfirmOverwrite& confirm)
{
    switch (type) {
    case TImportFileType::ft_XML:
        return ExportXml(fileName, functions, locations, confirm);
    case TImportFileType::ft_TXT:
        return ExportTxt(fileName, functions, locations, confirm);
    default:
        return TOptionFileResult::NotSupported;
    }
}

TOptionFileResult ImportXml(const String& fileName, TOptionList& functions, TOptionList& locations)
{
    QByteArray bytes;
    if (!ReadWhole(fileName, bytes))
        return TOptionFileResult::Unreadable;
    // The whole document is read before anything is unchecked: a malformed file changes nothing.
    QStringList functionValues, locationValues;
    QXmlStreamReader xml(bytes);
    bool inRoot = false;
    QStringList* aspect = nullptr;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1)
                inRoot = xml.name() == RootName;
            else if (depth == 2 && inRoot)
                aspect = xml.name() == FunctionAspect   ? &functionValues
                         : xml.name() == LocationAspect ? &locationValues
                                                        : nullptr;
            else if (depth == 3 && aspect && xml.attributes().hasAttribute(QStringLiteral("Value")))
                aspect->append(xml.attributes().value(QStringLiteral("Value")).toString());
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 2)
                aspect = nullptr;
            --depth;
        }
    }
    if (xml.hasError())
        return TOptionFileResult::Unreadable;
    functions.SetAllChecked(false);
    locations.SetAllChecked(false);
    for (const String& value : functionValues)
        functions.CheckImported(value);
    for (const String& value : locationValues)
        locations.CheckImported(value);
    return TOptionFileResult::Done;
}

TOptionFileResult ImportTxt(const String& fileName, TOptionList& functions, TOptionList& locations)
{
    QByteArray bytes;
    if (!ReadWhole(fileName, bytes))
        return TOptionFileResult::Unreadable;
    // A byte order mark decides; without one the file is in the ANSI code page.
    const TTextEncoding found = DetectTextEncoding(bytes);
    const String text = found == TTextEncoding::Utf8 || found == TTextEncoding::Ansi
                            ? AnsiToString(bytes)
                            : DecodeTextAs(bytes, found);
    functions.SetAllChecked(false);
    locations.SetAllChecked(false);
    const QString option = QStringLiteral("OPTION=");
    for (const String& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const String upper = line.toUpper();
        const qsizetype at = upper.indexOf(option);
        if (at < 0)
            continue;
        const String key = upper.left(at).trimmed();
        const String value = upper.mid(at + option.size()).trimmed();
        if (key.compare(FunctionAspect, Qt::CaseInsensitive) == 0) {
            functions.CheckImported(value);
        } else if (key.compare(LocationAspect, Qt::CaseInsensitive) == 0) {
            locations.CheckImported(value);
        } else {
            functions.CheckImported(value);
            locations.CheckImported(value);
        }
    }
    return TOptionFileResult::Done;
}

TOptionFileResult ExportXml(const String& fileName, const TOptionList& functions,
                            const TOptionList& locations, const TConfirmOverwrite& confirm)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(RootName);
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
    const auto aspect = [&](const QString& name, const QString& element, const TOptionList& list) {
        xml.writeStartElement(name);
        int n = 0;
        for (const String& designation : list.Checked()) {
            xml.writeEmptyElement(element + QString::number(++n));
            xml.writeAttribute(QStringLiteral("Value"), designation);
        }
        xml.writeEndElement();
    };
    aspect(FunctionAspect, QStringLiteral("Function"), functions);
    aspect(LocationAspect, QStringLiteral("Location"), locations);
    xml.writeEndElement();
    xml.writeEndDocument();
    return WriteWhole(fileName, bytes, confirm);
}

TOptionFileResult ExportTxt(const String& fileName, const TOptionList& functions,
                            const TOptionList& locations, const TConfirmOverwrite& confirm)
{
    String text;
    for (const String& designation : functions.Checked())
        text += FunctionLine + designation + QStringLiteral("\r\n");
    for (const String& designation : locations.Checked())
        text += LocationLine + designation + QStringLiteral("\r\n");
    return WriteWhole(fileName, StringToAnsi(text), confirm);
}

} // namespace projectoptions
