/*
 * Translates comparison operators to their signs and back, and loads the display texts of the
 * criteria fields. OperatorOfText searches through OperatorText, so the signs are written down
 * once.
 */
#include "tools/toolclient/Criteria.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"

namespace plan {

String OperatorText(TOperator AOperator)
{
    switch (AOperator) {
    case opEqual:
        return QStringLiteral("=");
    case opNotEqual:
        return QStringLiteral("<>");
    case opGreaterThan:
        return QStringLiteral(">");
    case opSmallerThan:
        return QStringLiteral("<");
    case opNone:
        break;
    }
    return String();
}

TOperator OperatorOfText(const String& AText)
{
    // opNone is not tried; an unknown text and an empty one both end at the return below.
    for (const TOperator Op : {opEqual, opNotEqual, opGreaterThan, opSmallerThan})
        if (OperatorText(Op) == AText)
            return Op;
    return opNone;
}

std::array<String, CriteriaFieldCount> CriteriaFieldTexts()
{
    std::array<String, CriteriaFieldCount> Texts;
    Texts[0] = QStringLiteral(" ");
    for (int K = 1; K < CriteriaFieldCount; ++K) {
        // The text numbers follow the order of TCriteriaField: field 1 takes 1456, field 9 takes
        // 1464.
        Texts[size_t(K)] = TlGetLanguageText(Word(1455 + K));
        if (Texts[size_t(K)].isEmpty())
            throw Exception(QStringLiteral("Missing language string (CriteriaField)"));
    }
    return Texts;
}

} // namespace plan
