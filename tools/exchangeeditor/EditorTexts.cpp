#include "tools/exchangeeditor/EditorTexts.h"

#include "plugins/base/ToolLanguage.h"

#include <QStringList>

namespace exchangeeditor {

const char* const DefaultWendralLink = "https://mrlcad.org/wendral";

TExchangeEditorTexts TExchangeEditorTexts::Load(bool ALocalized)
{
    TExchangeEditorTexts T;
    if (!ALocalized) {
        T.Caption = QStringLiteral("Edit exchange file");
        T.SaveQuestion = QStringLiteral("Save changes to %s?");
        T.SaveBeforeMail = QStringLiteral("Please save changes before sending as email");
        T.OverwriteQuestion = QStringLiteral("The file %s does already exist. Overwrite?");
        T.AboutTitle = QStringLiteral("KORVANE Translation Exchange File Editor");
        T.AboutDescription =
            QStringLiteral("For editing texts in KORVANE projects via KVN-TXF files");
        T.WebAddress = QString::fromLatin1(DefaultWendralLink);
        T.CodePageMissing = QStringLiteral(
            "There is no code page conversion table installed for %s language, codepage %s");
        T.CodePageRecommended =
            QStringLiteral("It is highly recommended, that the code page "
                           "conversion table is installed, before continuing. ");
        T.CodePageDiscarded =
            QStringLiteral("Otherwise, characters that cannot be converted, will be discarded!");
        T.WarningCaption = QStringLiteral("Warning");
        T.FileFilter =
            QStringLiteral("Translation Exchange Files(*.KVN-TXF)|*.KVN-TXF|All files (*.*)|*.*");
        return T;
    }
    T.Caption = GetToolString(45054);
    T.SaveQuestion = GetToolString(45055);
    T.SaveBeforeMail = GetToolString(45057);
    T.OverwriteQuestion = GetToolString(61007);
    T.AboutTitle = GetToolString(45062);
    T.AboutDescription = GetToolString(45063);
    T.WebAddress = GetToolString(45064);
    T.CodePageMissing = GetToolString(45066);
    T.CodePageRecommended = GetToolString(45067);
    T.CodePageDiscarded = GetToolString(45068);
    T.WarningCaption = GetToolString(31);
    const String Ext = QStringLiteral("KVN-TXF");
    T.FileFilter = GetToolString(45143) + QStringLiteral("(*.") + Ext + QStringLiteral(")|*.") +
                   Ext + u'|' + GetToolString(61009) + QStringLiteral(" (*.*)|*.*");
    return T;
}

String DialogFileFilter(const String& AFilter)
{
    const QStringList Parts = AFilter.split(u'|');
    QStringList Filters;
    for (int I = 0; I + 1 < Parts.size(); I += 2) {
        // Names on this system keep their case: the pattern is offered in both.
        QStringList Patterns;
        for (const String& Pattern : Parts[I + 1].split(u';', Qt::SkipEmptyParts)) {
            Patterns << Pattern;
            if (Pattern.toLower() != Pattern)
                Patterns << Pattern.toLower();
        }
        String Name = Parts[I];
        const int Open = Name.lastIndexOf(u'(');
        if (Open >= 0 && Name.endsWith(u')'))
            Name = Name.left(Open).trimmed();
        Filters << Name + QStringLiteral(" (") + Patterns.join(u' ') + u')';
    }
    return Filters.join(QStringLiteral(";;"));
}

String FormatOne(const String& AFormat, const String& AValue)
{
    String Result = AFormat;
    const int At = Result.indexOf(QStringLiteral("%s"));
    if (At >= 0)
        Result.replace(At, 2, AValue);
    return Result;
}

} // namespace exchangeeditor
