// The wizard writing components into a real component database, read back by python3's sqlite3.

#include "wizard/WizardDatabase.h"
#include "database/library/client/KvnDBDlg.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"
#include "wizard/tests/WizardDbFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using WizardDatabase = TWizardDbFixture;

// The values come partly from the fixture's setup text and partly from the copied table. CWCODE
// and MENULINK are found although the setup text has no key that names them.
TEST_F(WizardDatabase, TheTableAsTheWizardSeesIt)
{
    EXPECT_EQ(DB.DataFieldArt, QStringLiteral("ARTNO"));
    EXPECT_EQ(DB.DataFieldArtLength, 30);
    // The fixture adds this column as TEXT(1), which is where the 1 comes from. SetUp switches the
    // component's kind code on when this length is above zero, so a 0 here would also upset the
    // tests that read CWCODE back.
    EXPECT_EQ(DB.DataFieldCWCodeLength, 1);
    EXPECT_EQ(DB.DataFieldLinkTableCode, QStringLiteral("MENULINK"));
    EXPECT_EQ(DB.DataFieldLinkTableCodeLength, 10);
    EXPECT_EQ(DB.DBTableName, QStringLiteral("Parts"));
    // The view offers the mapped fields the other pages do not write.
    for (const char* field : {"DESCR", "MAKER", "PRICE", "STATUS", "APPROVED"})
        EXPECT_TRUE(DB.DBMappedToProcessLast.contains(QLatin1String(field))) << field;
    // These columns are filled from the article, the type, the symbols and the kind. Offering them
    // in the view as well would give one column two sources.
    for (const char* field : {"ARTNO", "TYP", "SYMBOL", "PINS", "REFID", "MECSYM", "CWCODE"})
        EXPECT_FALSE(DB.DBMappedToProcessLast.contains(QLatin1String(field))) << field;
    // The lower-case name is accepted although the setup text spells the field MAKER.
    EXPECT_EQ(DistinctFieldValues(DB, QStringLiteral("maker")).first(), QStringLiteral("Arkwell"));
    // SQL cannot bind a column name as a parameter, so a text that is more than a field name has
    // to end in an exception instead of becoming part of the statement.
    EXPECT_THROW(DistinctFieldValues(DB, QStringLiteral("MAKER FROM Parts; --")), Exception);
}

TEST_F(WizardDatabase, ANewComponentIsWrittenFieldByField)
{
    C.FArticle = QStringLiteral("NEW-1");
    C.FCompName = QStringLiteral("K");
    C.FTableCode = QStringLiteral("0102");
    // Two neighbouring symbols share the name NO on purpose: they are what the folding into NO#2
    // below is tested on.
    C.SymbData = {Symbol("KA", "A1,A2"), Symbol("NO", "13,14"), Symbol("NO", "23,24")};
    SetView("DESCR", QStringLiteral("Relay with two contacts"));
    SetView("PRICE", QStringLiteral("12.5"));
    SetView("APPROVED", QStringLiteral("TRUE"));
    // The type text is a separate argument and not part of the component, and it arrives in the
    // TYP column.
    const TUpdateResult r = UpdateDatabase(C, DB, wm_New, {}, QStringLiteral("Relay"), false);
    ASSERT_TRUE(r.Written) << r.Errors.join(u'\n').toStdString();
    const QJsonObject row = RowOf(QStringLiteral("NEW-1"));
    EXPECT_EQ(row["TYP"].toString(), "Relay");
    // Equal symbols are folded into one name with a count, while the pins keep one group per
    // symbol: three symbols give KA;NO#2 but still three pin groups. Reading a record back depends
    // on both texts agreeing on the number of symbols.
    EXPECT_EQ(row["SYMBOL"].toString(), "KA;NO#2");
    EXPECT_EQ(row["PINS"].toString(), "A1,A2;13,14;23,24");
    EXPECT_EQ(row["REFID"].toString(), "K");
    // No kind is set in this test, so N is what a fresh component writes.
    EXPECT_EQ(row["CWCODE"].toString(), "N");
    EXPECT_EQ(row["MENULINK"].toString(), "0102");
    EXPECT_EQ(row["DESCR"].toString(), "Relay with two contacts");
    EXPECT_DOUBLE_EQ(row["PRICE"].toDouble(), 12.5);
    // The text TRUE from the view is stored as the number 1, not as text.
    EXPECT_EQ(row["APPROVED"].toInt(), 1);
    // Fields the user left grey keep what the record had: nothing.
    EXPECT_TRUE(row["MAKER"].isNull());
}

TEST_F(WizardDatabase, CopyOfTakesTheCopiedRecordUnderTheWizardsValues)
{
    // The view entries are left as SetUp built them, so the descriptive fields compared below can
    // come from the copied record alone.
    C.FArticle = QStringLiteral("COPY-1");
    C.SymbData = {Symbol("KM3", "1,2")};
    const TUpdateResult r = UpdateDatabase(C, DB, wm_CopyOf, QStringLiteral("DEL-K1001"),
                                           QStringLiteral("Copy"), false);
    ASSERT_TRUE(r.Written) << r.Errors.join(u'\n').toStdString();
    // The source is read after the update, so the last two checks also show that copying left it
    // as it was.
    const QJsonObject source = RowOf(QStringLiteral("DEL-K1001"));
    const QJsonObject copy = RowOf(QStringLiteral("COPY-1"));
    for (const char* field : {"DESCR", "MAKER", "PRICE", "FUNC", "STATUS"})
        EXPECT_EQ(copy[field], source[field]) << field;
    EXPECT_EQ(copy["TYP"].toString(), "Copy");
    EXPECT_EQ(copy["SYMBOL"].toString(), "KM3");
    EXPECT_EQ(copy["PINS"].toString(), "1,2");
    EXPECT_EQ(source["SYMBOL"].toString(), "KM3");
    // Source and copy both have the symbol KM3, so the type is the value that tells whether the
    // source was overwritten: it would then read Copy.
    EXPECT_EQ(source["TYP"].toString(), "Contactor K01");
}

TEST_F(WizardDatabase, LongPinTextsGoToFilesOfTheLibraryFolder)
{
    String pins;
    // Numbers are added until the text passes 220 characters. 1 to 9 give 18 characters, and 68
    // numbers of two digits give 204 more, so the loop ends at 222 characters with 77 as the last
    // number; without the final comma 221 remain.
    for (int i = 1; pins.size() <= 220; ++i)
        pins += QStringLiteral("%1,").arg(i);
    pins.chop(1);
    // The second article has the same reference name and the same pins, so it meets the file the
    // first one has just written.
    for (const char* article : {"LONG-1", "LONG-2"}) {
        C.FArticle = QString::fromLatin1(article);
        // The blank is deliberate: the file name made from this reference name is X1, without it.
        C.FCompName = QStringLiteral("X 1");
        C.SymbData = {Symbol("XT", "")};
        C.SymbData[0].SetPinDataStr(pins);
        const TUpdateResult r = UpdateDatabase(C, DB, wm_New, {}, QString(), false);
        ASSERT_TRUE(r.Written) << r.Errors.join(u'\n').toStdString();
    }
    EXPECT_EQ(RowOf(QStringLiteral("LONG-1"))["PINS"].toString(), "FILE=X1.PIN");
    // X1.PIN is taken by the first article, so a 0 is appended to the name. The file is not shared
    // although the pins are equal, which keeps LONG-1 independent of later changes to LONG-2.
    EXPECT_EQ(RowOf(QStringLiteral("LONG-2"))["PINS"].toString(), "FILE=X10.PIN");
    String error;
    const QStringList lines = librarytest::ReadUtf16LinesByPython(Dir.File("X10.PIN"), error);
    // A failed read would also give no lines, so the error text is checked before the contents.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Joining without a separator gives back the exact text, so the line breaks are added between
    // pieces and the commas stay in the lines.
    EXPECT_EQ(lines.join(QString()), pins);
    EXPECT_GT(lines.size(), 3);
}

TEST_F(WizardDatabase, JumperLinksAreThePinText)
{
    C.SetCWCode(cwc_JumperLinks);
    // The stored number is one less than the number of links: 3 links give #2, and a single link
    // gives an empty text, not #0.
    for (const auto& [links, text] : {std::pair{"3", "#2"}, std::pair{"1", ""}}) {
        C.FArticle = QStringLiteral("JMP-%1").arg(links);
        C.JumpNoOfLinks = QString::fromLatin1(links);
        const TUpdateResult r = UpdateDatabase(C, DB, wm_New, {}, QString(), false);
        ASSERT_TRUE(r.Written) << r.Errors.join(u'\n').toStdString();
        const QJsonObject row = RowOf(C.FArticle);
        EXPECT_EQ(row["PINS"].toString(), QString::fromLatin1(text)) << links;
        EXPECT_EQ(row["CWCODE"].toString(), "J");
        EXPECT_EQ(row["SYMBOL"].toString(), "");
    }
    C.SetCWCode(cwc_Normal);
}

TEST_F(WizardDatabase, AValueThatDoesNotFitWritesNothing)
{
    // The whole record is kept for comparison, so a partial write to any column would show up.
    const QJsonObject before = RowOf(QStringLiteral("BRA-KA1002"));
    C.FArticle = QStringLiteral("BRA-KA1002");
    C.SymbData = {Symbol("KA", "A1,A2")};
    // These 31 characters are too long for STATUS, and the mark below is no yes or no value. Both
    // are wrong at once to see whether both are reported.
    SetView("STATUS", QStringLiteral("a status far longer than twenty"));
    SetView("APPROVED", QStringLiteral("perhaps"));
    // A field of unbounded size takes any text.
    SetView("DESCR", QString(500, u'd'));
    // The values are checked before anything is posted: the type Changed and the new symbol would
    // fit, but they are not written either.
    TUpdateResult r = UpdateDatabase(C, DB, wm_Edit, {}, QStringLiteral("Changed"), false);
    EXPECT_FALSE(r.Written);
    // An assertion that ends the test, because the lines below index the list. The 500 characters
    // of DESCR add no third error.
    ASSERT_EQ(r.Errors.size(), 2) << r.Errors.join(u'\n').toStdString();
    EXPECT_TRUE(r.Errors[0].contains(QStringLiteral("STATUS")));
    EXPECT_TRUE(r.Errors[0].contains(QStringLiteral("a status far longer")));
    EXPECT_TRUE(r.Errors[1].contains(QStringLiteral("APPROVED")));
    EXPECT_TRUE(r.Errors[1].contains(QStringLiteral("perhaps")));
    EXPECT_EQ(RowOf(QStringLiteral("BRA-KA1002")), before);

    // A new article that cannot be written is not added either.
    C.FArticle = QStringLiteral("NEVER-1");
    r = UpdateDatabase(C, DB, wm_New, {}, QString(), false);
    EXPECT_FALSE(r.Written);
    EXPECT_TRUE(RowOf(QStringLiteral("NEVER-1")).isEmpty());

    // Mended, the next component posts its own values only.
    SetView("STATUS", QStringLiteral("approved"));
    // The mark field takes 0 as well as the word TRUE used for the new component.
    SetView("APPROVED", QStringLiteral("0"));
    C.FArticle = QStringLiteral("BRA-KA1002");
    r = UpdateDatabase(C, DB, wm_Edit, {}, QStringLiteral("Changed"), false);
    ASSERT_TRUE(r.Written) << r.Errors.join(u'\n').toStdString();
    // The description was set before the two failed updates and is still in the view, so it is
    // written now. A failed update leaves the component's entries as they were.
    EXPECT_EQ(RowOf(QStringLiteral("BRA-KA1002"))["DESCR"].toString().size(), 500);
}

TEST_F(WizardDatabase, ARefusedSavePasswordLeavesTheDatabaseAlone)
{
    // The user cancels the password form; every box is recorded.
    QStringList boxes;
    // Result 0 stands for cancel and is given to forms; message boxes get 1 and are recorded.
    SetDialogAnswerer([&](TDialogRequest& ARequest) {
        if (ARequest.Kind == TDialogKind::Form) {
            ARequest.Result = 0;
            return;
        }
        boxes.append(ARequest.Text);
        ARequest.Result = 1;
    });
    TDrawing drawing(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    // The password on the drawing is what makes UpdateDatabaseForProject ask before it writes.
    drawing.SetSavePassWord(QStringLiteral("secret"));
    C.FArticle = QStringLiteral("PW-1");
    const TUpdateResult r = UpdateDatabaseForProject(&drawing, C, DB, wm_New, {}, QString(), false);
    // The answerer holds a reference to the local list, so it is removed before the assertions.
    // One of them can leave the test early, and a later dialog would then append to a list that is
    // gone.
    SetDialogAnswerer({});
    EXPECT_FALSE(r.Written);
    EXPECT_TRUE(RowOf(QStringLiteral("PW-1")).isEmpty());
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last(), GetLanguageText(4196) + GetLanguageText(4194));
    // The text shown to the user is also the single error returned, so a caller can tell the
    // refusal from a successful update without looking at the box.
    EXPECT_EQ(r.Errors, QStringList{GetLanguageText(4196) + GetLanguageText(4194)});
}

TEST_F(WizardDatabase, ARecordLoadsIntoTheComponent)
{
    // This state is shared by the whole process; the fixture's TearDown puts the saved one back.
    WizardState().CurrentWizardMode = wm_Edit;
    ASSERT_GE(kvndbdlg::FindDBArticle(QStringLiteral("BRA-KA1002")), 1);
    LoadComponentRecord(C, DB, QStringLiteral("BRA-KA1002"), true, {});
    ASSERT_EQ(C.SymbData.size(), 1u);
    EXPECT_EQ(C.SymbData[0].SymLibFileName, QStringLiteral("KA"));
    EXPECT_EQ(C.SymbData[0].PinDataStr(), QStringLiteral("A1,A2,11,12,14"));
    EXPECT_EQ(C.FManufactor, QStringLiteral("Brannholt"));
    // Filling the pins from the record must not count as a change made by the user.
    EXPECT_FALSE(C.FPinChaged);
    // The flag makes the test fail when the view has no DESCR entry; without it the loop would
    // pass with nothing checked.
    bool descr = false;
    for (const TArrayOfAllOtherMappedFields& e : C.AllOtherMappedFieldsProcessedLast)
        if (e.FMappedDBFieldName == QLatin1String("DESCR")) {
            descr = true;
            EXPECT_EQ(e.fTheValue,
                      QStringLiteral("Auxiliary relay 110 V, one change-over contact"));
            EXPECT_FALSE(e.DifferentData);
        }
    EXPECT_TRUE(descr);
    // The reverse of what is written for jumpers: #2 is the stored form of three links.
    EXPECT_EQ(JumperLinksFromPinText(QStringLiteral("#2")), 3);
}

} // namespace
