/*
 * Checks that an exception's text comes back intact as a String and as UTF-8 from what(), also
 * after SetMessage, and that handlers and casts for a base class match.
 */
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

TEST(Exceptions, MessageSurvivesAsUtf8AndCatchesByFamily)
{
    try {
        throw EIntOverflow(QStringLiteral("Überlauf in «X»"));
    } catch (const EIntError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Überlauf in «X»"));
        EXPECT_STREQ(e.what(), "Überlauf in «X»");
    }
    EFOpenError open(QStringLiteral("a"));
    open.SetMessage(QStringLiteral("cannot open b.ini"));
    EXPECT_STREQ(open.what(), "cannot open b.ini");
    EXPECT_NE(dynamic_cast<EStreamError*>(&open), nullptr);
}
