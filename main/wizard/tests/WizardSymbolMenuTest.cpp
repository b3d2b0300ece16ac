// The wizard's database symbol menu on the real component database.

#include "wizard/WizardSymbolMenu.h"
#include "foundation/Language.h"
#include "uicore/Dialogs.h"
#include "wizard/CompSymbolSyntax.h"
#include "wizard/tests/WizardDbFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

namespace {

// Each table row is one input with its expected result, and the streamed input text names the row
// that failed.
TEST(WizardSymbolMenuText, SymbolNamesStatesAndAlternatives)
{
    // A '#' or '*' ends the name only after at least one character: "IEC_CO#2" gives "IEC_CO",
    // while the leading '#' of "#W12" belongs to the name.
    struct {
        const char* Item;
        const char* Plain;
    } plain[] = {{"IEC_CO#2", "IEC_CO"}, {"#W12", "#W12"}, {"IEC_COIL*M", "IEC_COIL"}};
    for (const auto& c : plain)
        EXPECT_EQ(PlainSymbolName(QString::fromUtf8(c.Item)), QString::fromUtf8(c.Plain)) << c.Item;

    struct {
        const char* Text;
        const char* Name;
        int State;
    } states[] = {{"IEC_CO", "IEC_CO", 0},
                  {"IEC_CO\u00a72", "IEC_CO", 2},
                  {"IEC_CO=R*x\u00a7", "IEC_CO", -1},
                  {"A\u00a71B\u00a73", "A\u00a71B", 3}};
    for (const auto& c : states) {
        // No row expects 99, so a call that leaves the state untouched fails the check below.
        int state = 99;
        EXPECT_EQ(SplitStateSuffix(QString::fromUtf8(c.Text), state), QString::fromUtf8(c.Name))
            << c.Text;
        EXPECT_EQ(state, c.State) << c.Text;
    }

    // The list holds one number per symbol: 0 outside brackets, else its place among the
    // alternatives. "A;B#2" is A once and B twice, hence three zeros; "[A|B]#2" runs through the
    // bracket twice, hence 1, 2, 1, 2. A count that is not a number, as in "A#x", leaves a single
    // symbol.
    struct {
        const char* Value;
        std::vector<int> Places;
    } alternatives[] = {
        {"A;B#2", {0, 0, 0}}, {"[A|B]#2", {1, 2, 1, 2}}, {"C;[A|B]", {0, 1, 2}}, {"A#x", {0}}};
    for (const auto& c : alternatives)
        EXPECT_EQ(GetAlternatives(QString::fromUtf8(c.Value)), c.Places) << c.Value;
}

// Fills the base fixture's database with five articles and opens the menu on it. Message boxes are
// answered by code and their texts kept in Boxes, so a test can check what was reported without
// waiting for a user.
class WizardSymbolMenu : public TWizardDbFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because the lines below already use its folder and database.
        TWizardDbFixture::SetUp();
        QFile set(Dir.File("set.KVN"));
        ASSERT_TRUE(set.open(QIODevice::WriteOnly));
        // The empty line and the trailing semicolon are part of the test data: the file still has
        // to read as just the two symbols IEC_K3 and IEC_G1.
        set.write("IEC_K3\r\n\r\nIEC_G1;\r\n");
        set.close();
        // Group T9: two articles of one set, one with alternatives, one set in a file; one
        // article of another group by a maker whose name holds a quote.
        ASSERT_EQ(Python("rows=[('A-1','T9','Arkwell','IEC_COIL;IEC_CO#2','Relay one'),\n"
                         "('A-2','T9','Arkwell','IEC_COIL;IEC_CO#2','Relay two'),\n"
                         "('B-1','T9',\"O'Hara\",'[IEC_LAMP|IEC_FUSE]','Lamp or fuse'),\n"
                         "('B-2','T9','Corvane','FILE=set.KVN','From a file'),\n"
                         "('C-1','0101',\"O'Hara\",'IEC_ESTOP','Stop')]\n"
                         "c.executemany('INSERT INTO Parts (ARTNO,MENULINK,MAKER,SYMBOL,DESCR,"
                         "TYP,PINS) VALUES (?,?,?,?,?,\\'T\\',\\'1,2\\')',rows)\n"
                         "c.commit()\nprint('{}')"),
                  QJsonObject());
        // The answerer captures this fixture, so it must not outlive the test; TearDown replaces
        // it with an empty one.
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Boxes.append(ARequest.Text);
            ARequest.Result = 1;
        });
    }
    void TearDown() override
    {
        // The menu was built on DB, so it is destroyed while the base fixture's data still exists.
        Menu.reset();
        SetDialogAnswerer({});
        TWizardDbFixture::TearDown();
    }
    // Builds the menu from the current values of DB and Alternatives, so a test changes those
    // before calling. An empty AMaker or AGroup means no such filter. The returned reference is
    // valid until the next Open or until TearDown.
    TFormCompWizSymbMenu& Open(const char* AGroup, const char* AMaker, bool AGroupView = true)
    {
        TSymbolMenuSetup setup;
        setup.Field = DB.DataFieldSymbol;
        setup.AllowCombiSelecting = AGroupView;
        setup.GroupNo = QString::fromUtf8(AGroup);
        setup.GroupStr = QStringLiteral("Relays");
        setup.Manufacturer = QString::fromUtf8(AMaker);
        setup.AlternativeIsOn = Alternatives;
        Menu = std::make_unique<TFormCompWizSymbMenu>(nullptr, DB, setup, nullptr);
        return *Menu;
    }
    // These are the stored captions, not the display text, so the "-1- " prefix of numbered
    // alternatives does not appear here.
    QStringList Captions() const
    {
        QStringList captions;
        for (const TMenuEntry& e : Menu->Model().Entries())
            captions.append(e.Caption);
        return captions;
    }
    // Widgets are found by type and object name, so renaming one in the form breaks the tests that
    // ask for it.
    template <class T> T* Find(const char* AName)
    {
        T* w = Menu->findChild<T*>(QString::fromLatin1(AName));
        EXPECT_TRUE(w) << AName;
        return w;
    }

    std::unique_ptr<TFormCompWizSymbMenu> Menu;
    QStringList Boxes;
    // Takes effect at the next Open.
    bool Alternatives = false;
};

// A-1 and A-2 hold the same symbol value and so make one set. With the file's set that gives two
// records, and 2 + 3 symbols give the five captions.
TEST_F(WizardSymbolMenu, GroupViewOffersWholeSetsAndSingleViewEachSymbolOnce)
{
    TFormCompWizSymbMenu& m = Open("T9", "");
    ASSERT_FALSE(m.CloseTheForm()) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(Find<QCheckBox>("CheckBoxViewMode")->isChecked());
    // One group per distinct value, the file's lines as its set, the alternatives left out.
    EXPECT_EQ(Captions(), QStringList({"IEC_K3", "IEC_G1", "IEC_COIL", "IEC_CO", "IEC_CO"}));
    ASSERT_EQ(m.Model().Records().size(), 2u);
    // The group number has to travel as a bound value and must not be pasted into the SQL text.
    EXPECT_FALSE(m.Query().Sql.contains(QStringLiteral("T9")));
    EXPECT_TRUE(m.Query().Values.contains(QStringLiteral("T9")));

    // A click on one symbol selects its whole set; the choice is the set's article.
    m.SelectRow(3);
    // Row 3 is the first IEC_CO. Rows 2 to 4 all stem from one set, so the status shows the value
    // as stored, count included, and not the single symbol.
    EXPECT_EQ(m.StatusTexts()[1], QStringLiteral("IEC_COIL;IEC_CO#2"));
    m.TakeMenuChoice();
    EXPECT_TRUE(m.ReturningSymbol.isEmpty());
    // Both articles carry this set, and the test leaves open which of them is returned.
    EXPECT_TRUE(m.ReturnEntireEAN == QStringLiteral("A-1") ||
                m.ReturnEntireEAN == QStringLiteral("A-2"))
        << m.ReturnEntireEAN.toStdString();

    // Single view breaks the sets up, drops repeats and sorts by name. IEC_FUSE and IEC_LAMP
    // appear here although alternatives are switched off.
    m.SetGroupView(false);
    EXPECT_EQ(Captions(),
              QStringList({"IEC_CO", "IEC_COIL", "IEC_FUSE", "IEC_G1", "IEC_K3", "IEC_LAMP"}));
    m.SelectRow(1);
    EXPECT_EQ(m.StatusTexts()[0], QStringLiteral("Symbols = 6"));
    // The details view keeps the selection; its tip is the file.
    m.SetViewMode(1);
    const QModelIndex coil = m.Model().index(1, 0);
    EXPECT_EQ(m.Model().data(coil, Qt::ToolTipRole).toString(), m.Model().Entries()[1].Path);
    EXPECT_TRUE(m.Model().Entries()[1].Path.endsWith(QStringLiteral("IEC_COIL.SYM")));
    m.TakeMenuChoice();
    // Single view answers with a symbol and no article, the reverse of the group view above.
    EXPECT_EQ(m.ReturningSymbol, QStringLiteral("IEC_COIL"));
    EXPECT_TRUE(m.ReturnEntireEAN.isEmpty());
}

// The value "[IEC_LAMP|IEC_FUSE]" puts the lamp at place 1 and the fuse at place 2, and those
// places become the prefixes.
TEST_F(WizardSymbolMenu, AlternativesAreNumberedWhenShown)
{
    Alternatives = true;
    TFormCompWizSymbMenu& m = Open("T9", "");
    const QStringList captions = Captions();
    ASSERT_TRUE(captions.contains(QStringLiteral("IEC_LAMP")));
    // The row is looked up because the test does not fix where this set stands among the others;
    // only the two alternatives must be neighbours.
    const int lamp = int(captions.indexOf(QStringLiteral("IEC_LAMP")));
    const QModelIndex index = m.Model().index(lamp, 0);
    EXPECT_EQ(m.Model().data(index, Qt::DisplayRole).toString(), QStringLiteral("-1- IEC_LAMP"));
    EXPECT_EQ(m.Model().data(m.Model().index(lamp + 1, 0), Qt::DisplayRole).toString(),
              QStringLiteral("-2- IEC_FUSE"));
    // No preview: drawn as a symbol not found.
    EXPECT_EQ(m.Model().data(index, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
}

// The maker's name contains a quote, which would end an SQL string early if it were put into the
// statement as plain text.
TEST_F(WizardSymbolMenu, ManufacturerAndGroupFilters)
{
    TFormCompWizSymbMenu& m = Open("T9", "O'Hara", false);
    EXPECT_TRUE(Find<QCheckBox>("CheckBoxViewMode")->isHidden());
    auto* makers = Find<QComboBox>("ComboBoxManufactor");
    EXPECT_EQ(makers->currentText(), QStringLiteral("O'Hara"));
    EXPECT_EQ(makers->itemText(0), QStringLiteral("All (MAKER)"));
    // Group T9 and this maker meet in article B-1 alone, so only its two alternatives remain,
    // sorted by name.
    EXPECT_EQ(Captions(), QStringList({"IEC_FUSE", "IEC_LAMP"}));

    // "Blank" drops the group: the maker's symbols of every group.
    m.TakeGroupChoice(QStringLiteral("Blank=Nothing"));
    // C-1 of group 0101 now joins in with IEC_ESTOP. One filter is enough, so the notice stays
    // hidden.
    EXPECT_EQ(Captions(), QStringList({"IEC_ESTOP", "IEC_FUSE", "IEC_LAMP"}));
    EXPECT_TRUE(Find<QLineEdit>("EditFilterTooUnspecific")->isHidden());

    // Neither filter: nothing is read and the notice says why.
    m.SetManufacturer(0);
    // Entry 0 is "All (MAKER)". With the group already dropped, no filter is left and the query
    // has to stay empty rather than read the whole table.
    EXPECT_TRUE(m.Query().IsEmpty());
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_FALSE(Find<QLineEdit>("EditFilterTooUnspecific")->isHidden());
    EXPECT_EQ(m.StatusTexts()[0], QStringLiteral("Symbols = 0"));
    // Taking a choice from an empty list must leave all the results empty.
    m.TakeMenuChoice();
    EXPECT_TRUE(m.ReturningSymbol.isEmpty() && m.ReturnEntireEAN.isEmpty());
    EXPECT_TRUE(m.ReturnVareGruppeNo.isEmpty());
}

// With no maker field the maker "Arkwell" is ignored: filtering by it would leave only the set of
// A-1 and A-2, but Corvane's file set is counted too.
TEST_F(WizardSymbolMenu, WithoutAManufacturerFieldTheGroupViewIsOn)
{
    // The field is cleared before Open, because the menu is set up from DB when it is built.
    DB.DataFieldManufactor.clear();
    TFormCompWizSymbMenu& m = Open("T9", "Arkwell");
    EXPECT_TRUE(Find<QComboBox>("ComboBoxManufactor")->isHidden());
    auto* group = Find<QCheckBox>("CheckBoxViewMode");
    EXPECT_TRUE(group->isEnabled() && group->isChecked());
    EXPECT_EQ(m.Model().Records().size(), 2u);
}

// A column name cannot be a bound value in SQL, so it has to be checked before it becomes part of
// a statement. The menu reports the refusal through CloseTheForm and one message.
TEST_F(WizardSymbolMenu, AFieldOutsideTheTableClosesTheMenu)
{
    DB.DataFieldSymbol = QStringLiteral("SYMBOL; DROP TABLE Parts");
    TFormCompWizSymbMenu& m = Open("T9", "");
    EXPECT_TRUE(m.CloseTheForm());
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(GetLanguageText(4193)));
    // Reading the row back shows that the table still exists and its value is unchanged.
    EXPECT_EQ(RowOf(QStringLiteral("A-1"))["SYMBOL"].toString(), "IEC_COIL;IEC_CO#2");
}

TEST_F(WizardSymbolMenu, FileValuesAreReadOnlyInTheLibraryFolder)
{
    EXPECT_EQ(LoadIfAFile(QStringLiteral("FILE=set.KVN")), QStringLiteral("IEC_K3;IEC_G1"));
    // A value that names no readable file in the folder comes back unchanged: a missing file, a
    // path that leaves the folder, and a plain symbol without "FILE=".
    for (const char* value : {"FILE=missing.KVN", "FILE=../set.KVN", "IEC_CO"})
        EXPECT_EQ(LoadIfAFile(QString::fromUtf8(value)), QString::fromUtf8(value)) << value;
    QFile empty(Dir.File("empty.KVN"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // An existing but empty file gives an empty string, not the value itself. The prefix also
    // counts in lower case.
    EXPECT_EQ(LoadIfAFile(QStringLiteral("file=empty.KVN")), QString());
}

} // namespace
