// Compiles a language script into the sorted string table of a language string library, so the
// library carries its texts and reads no file at run time.
//   mrl_rc2cpp <script.rc> <output.cpp>

#include "foundation/LanguageRc.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

QByteArray Literal(const QString& text)
{
    QByteArray out = "u\"";
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\' && u != '?')
            out += char(u);
        else
            out += QStringLiteral("\\x%1\" u\"").arg(int(u), 4, 16, QLatin1Char('0')).toLatin1();
    }
    return out + '"';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mrl_rc2cpp <script.rc> <output.cpp>\n");
        return 2;
    }
    TLanguageTexts texts;
    QString error;
    if (!LoadLanguageRcFile(QFile::decodeName(argv[1]), texts, error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    QByteArray out = "// Generated from " + QByteArray(argv[1]) +
                     "; do not edit.\n#include \"libraries/language/strings/LanguageStrings.h\"\n"
                     "namespace {\nconst TStringEntry Entries[] = {\n";
    const std::vector<Word> numbers = texts.Numbers();
    for (Word id : numbers)
        out += "    {" + QByteArray::number(id) + ", " + Literal(texts.Text(id)) + "},\n";
    if (numbers.empty())
        out += "    {0, nullptr},\n";
    out += "};\n}\nextern const TStringTable LibraryStrings = {Entries, " +
           QByteArray::number(qulonglong(numbers.size())) + "};\n";
    QSaveFile file(QFile::decodeName(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
