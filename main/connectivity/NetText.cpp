/*
 * Turns a language text with placeholders into a finished message, even when placeholders and
 * values disagree. NetText looks the text up and hands it to NetFormat, which tries the strict
 * Format first; when that throws an Exception, the reason is logged and the same text is filled
 * again loosely. The set of texts already logged is shared between calls and guarded by a mutex.
 */
#include "connectivity/NetText.h"

#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "platform/rtl/Exceptions.h"

#include <QMutex>
#include <QSet>

#include <vector>

namespace {

String AsText(const TVarRec& AArg)
{
    switch (AArg.Kind()) {
    case TVarRec::vtInteger:
    case TVarRec::vtInt64:
        return QString::number(AArg.AsInt64());
    case TVarRec::vtExtended:
        return QString::number(AArg.AsFloat());
    case TVarRec::vtPointer:
        return QString::number(quintptr(AArg.AsPointer()), 16);
    default:
        return AArg.AsString();
    }
}

// Each placeholder takes the next value as text, whatever its type letter asks for.
String FillLoosely(const String& AFormat, const std::vector<String>& AValues)
{
    String result;
    std::size_t next = 0;
    for (qsizetype i = 0; i < AFormat.size(); ++i) {
        const QChar ch = AFormat[i];
        if (ch != u'%') {
            result += ch;
            continue;
        }
        if (i + 1 < AFormat.size() && AFormat[i + 1] == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        // Skips flags, width and precision up to the type letter: in "%-5.2f mm" j stops at the f,
        // and copying goes on with " mm".
        qsizetype j = i + 1;
        while (j < AFormat.size() && !AFormat[j].isLetter())
            ++j;
        // No letter follows, as in "100 %", so the rest is kept as it stands, percent sign
        // included.
        if (j >= AFormat.size()) {
            result += AFormat.mid(i);
            break;
        }
        if (next < AValues.size())
            result += AValues[next];
        ++next;
        i = j;
    }
    return result;
}

void LogOnce(const String& AFormat, const String& AWhy)
{
    static QMutex mutex;
    static QSet<String> logged;
    QMutexLocker lock(&mutex);
    // The key is the text alone: a second failure with another reason stays silent.
    if (logged.contains(AFormat))
        return;
    logged.insert(AFormat);
    LogMessage(
        QStringLiteral("Net message text does not fit its values (%1): %2").arg(AWhy, AFormat));
}

} // namespace

String NetFormat(const String& AFormat, std::initializer_list<TVarRec> AArgs)
{
    try {
        return Format(AFormat, AArgs);
    } catch (const Exception& e) {
        LogOnce(AFormat, e.Message());
    }
    std::vector<String> values;
    for (const TVarRec& arg : AArgs)
        values.push_back(AsText(arg));
    return FillLoosely(AFormat, values);
}

String NetText(Word AId, std::initializer_list<TVarRec> AArgs)
{
    return NetFormat(GetLanguageText(AId), AArgs);
}
