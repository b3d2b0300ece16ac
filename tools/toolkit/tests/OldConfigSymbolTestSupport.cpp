/*
 * Turns a sample symbol file into test input by editing its bytes in memory, first the header
 * line, then the title, then the fields, and writing the result under a fixed name.
 */
#include "tools/toolkit/tests/OldConfigSymbolTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace toolkittest {

QString WriteOldConfigSymbol(const QString& ASample, const QString& AFolder)
{
    QFile sample(ASample);
    EXPECT_TRUE(sample.open(QIODevice::ReadOnly)) << ASample.toStdString();
    QByteArray text = sample.readAll();
    const QByteArray name = QFileInfo(ASample).fileName().toLatin1();
    const qsizetype endOfHeader = text.indexOf('\n');
    QByteArray header = text.left(endOfHeader);
    // The symbol type is the item before the version.
    const qsizetype version = header.lastIndexOf(" V");
    // In a header ending "X 3 V8" the backward search from the blank before V8 finds the blank
    // before 3, so only the "3" gives way to "14".
    const qsizetype typeStart = header.lastIndexOf(' ', version - 1) + 1;
    header = header.left(typeStart) + "14" + header.mid(version);
    header.replace(name, "OLDCFG.SYM");
    text.replace(0, endOfHeader, header);
    // Searched only after the header is replaced, since a header of another length shifts the
    // later offsets.
    const qsizetype title = text.indexOf(".Title '");
    // The 8 skips .Title and its opening quote; the + 1 takes the closing quote into the replaced
    // part.
    text.replace(title, text.indexOf('\'', title + 8) + 1 - title,
                 ".Title 'OSTRELL_CONFIG_SYMBOL'");
    QByteArray fields;
    for (int k = 0; k < 4; ++k)
        fields += QByteArrayLiteral(".DField 'Config' 0 -3000 0 25 0 0 3 0 0 0 0 0 0 0 0 0 0\r\n"
                                    ".FData \"\" ' ' 0 \"\" 0 \"\" 0\r\n");
    text.replace(".EndType", fields + ".EndType");
    const QString path = AFolder + QStringLiteral("/OLDCFG.SYM");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(text) == text.size());
    return path;
}

} // namespace toolkittest
