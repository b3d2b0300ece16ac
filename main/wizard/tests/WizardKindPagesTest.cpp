// The mechanical, cable, jumper, wire and wire-tray pages of the component wizard, driven on the
// real component database with the shipped symbols; records read back by python3's sqlite3.

#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "foundation/Units.h"
#include "wizard/FormWizardComp.h"
#include "wizard/tests/WizardFormFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// Drives the kind pages through the window's real buttons and fields, then reads the written
// record with Python. The helpers bring a new or stored article to its page; from there a test
// fills the page, checks it and moves on to the field view, which writes. It shares process-wide
// settings with other tests and therefore restores them in TearDown.
class WizardKindPages : public WizardFormSymbols {
protected:
    void SetUp() override
    {
        WizardFormSymbols::SetUp();
        OldSeparator = ProgramDecimalSeparator();
        // The tests type and compare numbers with a point, so the separator cannot be left to
        // whatever was set before.
        SetProgramDecimalSeparator(u'.');
        // The conductor files lie in the database library folder of the settings.
        if (TDefsObject* defs = Defs()) {
            // The old folder is kept for TearDown, because these definitions outlive the test.
            OldLibrary = defs->GetLibraries(lt_Database);
            defs->SetLibraries(lt_Database, Dir.Path() + u'/');
        }
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, before the base class closes the form and the
        // database.
        if (TDefsObject* defs = Defs())
            defs->SetLibraries(lt_Database, OldLibrary);
        SetProgramDecimalSeparator(OldSeparator);
        WizardFormSymbols::TearDown();
    }
    // A new article of a kind, on the page of its kind.
    void StartNew(const char* AArticle, TCWCodes AKind)
    {
        Find<QPushButton>("ButtonNew")->click();
        Find<QLineEdit>("EditCompArt")->setText(QString::fromLatin1(AArticle));
        auto* kinds = Find<QComboBox>("ComboBoxCWCodes");
        // The enum value is used as the row, so the kinds have to be listed in the order of
        // TCWCodes. Setting the row from code does not emit activated in Qt, so the signal is sent
        // by hand to act like a user's choice.
        kinds->setCurrentIndex(int(AKind));
        emit kinds->activated(int(AKind));
        // The result is not checked here, because one test expects the step to be refused. Callers
        // check StateProcess instead.
        Form->ArticleNext();
    }
    // The article read for editing.
    void StartEdit(const char* AArticle)
    {
        Find<QPushButton>("ButtonEdit")->click();
        Find<QLineEdit>("EditCompArt")->setText(QString::fromLatin1(AArticle));
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(Form->ArticleNext());
    }
    bool Black(const char* ALabel)
    {
        // Black marks a value that is active and will be used; the pages show a value that does
        // not count in another colour.
        return Find<QLabel>(ALabel)->palette().color(QPalette::WindowText) == QColor(Qt::black);
    }
    void Insert(const QByteArray& AValues)
    {
        // The argument is one or more bracketed groups of seven values in the order of the
        // columns. It lies inside a Python string in double quotes, so its texts have to use
        // single quotes.
        Python(QByteArray("c.execute(\"INSERT INTO Parts (ARTNO,TYP,CWCODE,SYMBOL,PINS,MECSYM,"
                          "DESCR) VALUES ") +
               AValues + "\")\nc.commit()\nprint('{}')");
    }
    // The table with a pack-unit field and a mechanical field of ASize characters.
    void ReopenWith(int ASize)
    {
        // The columns are added behind the library's back while the table is open; the Reopen that
        // follows makes the database object see them.
        Python(QByteArray("c.execute('ALTER TABLE Parts ADD COLUMN PACKUNIT TEXT(20)')\n"
                          "c.execute('ALTER TABLE Parts ADD COLUMN MECSMALL TEXT(") +
               QByteArray::number(ASize) + ")')\nc.commit()\nprint('{}')");
        // The mechanical symbols move to the new column of limited size, so tests that use this
        // read MECSMALL instead of MECSYM.
        Reopen(SetupIni().replace(QStringLiteral("MecSymbField=MECSYM"),
                                  QStringLiteral("MecSymbField=MECSMALL\nPackUnitField=PACKUNIT")));
    }
    QStringList Cells()
    {
        QStringList cells;
        auto* grid = Find<QTableWidget>("AdvStringGridCable");
        // A cell without an item reads as an empty text, so the result has one entry for each row.
        for (int i = 0; i < grid->rowCount(); ++i)
            cells.append(grid->item(i, 0) ? grid->item(i, 0)->text() : String());
        return cells;
    }
    void SetCells(const QStringList& ACells)
    {
        auto* grid = Find<QTableWidget>("AdvStringGridCable");
        // The items have to exist already, so the number of conductors is set before the cells.
        for (int i = 0; i < ACells.size(); ++i)
            grid->item(i, 0)->setText(ACells[i]);
    }
    void Method(int AIndex)
    {
        // Index 0 selects colours and 1 numbers.
        Form->findChild<QRadioButton*>(QStringLiteral("RadioCableMethod%1").arg(AIndex))->click();
    }
    void Type(QWidget* AWidget, const QString& AText)
    {
        // Sends a key press for each character, because setText would go past the filter that
        // refuses keys.
        for (const QChar c : AText) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(AWidget, &press);
        }
    }

    QChar OldSeparator;
    String OldLibrary;
};

TEST_F(WizardKindPages, MechanicalSymbolsAreChosenOrderedAndWritten)
{
    TFormWizardComp& f = Open();
    StartNew("MEC-1", cwc_Normal);
    ASSERT_EQ(f.StateProcess(), SPMaualBuild);
    f.SymbolNext();
    ASSERT_EQ(f.StateProcess(), SPMec);
    auto* list = Find<QListWidget>("ListViewMecs");
    // The position -1 adds the file at the end of the list.
    for (const char* name : {"LAY_18.SYM", "LAY_45.SYM", "LAY_54.SYM"})
        ASSERT_TRUE(f.TakeMecFile(Symbol(name), -1)) << name;
    EXPECT_TRUE(Black("LabelChoosenMecs"));
    ASSERT_EQ(list->count(), 3);
    // The last dropped onto the first goes before it.
    f.MoveMecEntry(2, 0);
    auto names = [&] {
        QStringList n;
        // Reads the order from the component and not from the list widget, since the component is
        // what gets written.
        for (const TArrayOfMecSymbols& r : f.MyComponent().MekType)
            n.append(QFileInfo(r.FFMecType).completeBaseName());
        return n.join(u';');
    };
    EXPECT_EQ(names(), QStringLiteral("LAY_54;LAY_18;LAY_45"));
    list->setCurrentRow(1);
    EXPECT_TRUE(Find<QPushButton>("ButtonMecCopy")->isEnabled());
    // The copy goes directly behind its original, so the second LAY_18 has index 2, the one
    // deleted next.
    f.DuplicateMecEntry(1);
    EXPECT_EQ(names(), QStringLiteral("LAY_54;LAY_18;LAY_18;LAY_45"));
    f.DeleteMecEntry(2);
    EXPECT_EQ(names(), QStringLiteral("LAY_54;LAY_18;LAY_45"));
    EXPECT_FALSE(Find<QPushButton>("ButtonMecDelete")->isEnabled());
    // A file that cannot be loaded is refused by name and changes nothing.
    EXPECT_FALSE(f.TakeMecFile(QStringLiteral("/nowhere/NOMEC.SYM"), 0));
    EXPECT_TRUE(Boxes.last().contains(QStringLiteral("NOMEC")));
    EXPECT_EQ(list->count(), 3);

    // No further symbol fields: on to the field view, and written in the list's order.
    ASSERT_TRUE(f.MecNext());
    EXPECT_EQ(f.StateProcess(), SPFieldView);
    ASSERT_TRUE(f.FieldViewNext()) << f.LastUpdate().Errors.join(u'\n').toStdString();
    // The names are stored without folder and extension, in the order left by moving the last one
    // to the front.
    EXPECT_EQ(RowOf(QStringLiteral("MEC-1"))["MECSYM"].toString(), "LAY_54;LAY_18;LAY_45");

    // Without mechanical symbols the field says so.
    Find<QPushButton>("ButtonFinish")->click();
    StartNew("MEC-2", cwc_Normal);
    // Going on without a normal symbol is allowed for this kind.
    f.SymbolNext();
    ASSERT_TRUE(f.MecNext());
    ASSERT_TRUE(f.FieldViewNext());
    // An empty choice is stored as this marker and not as an empty field.
    EXPECT_EQ(RowOf(QStringLiteral("MEC-2"))["MECSYM"].toString(), "(IGNORE)");
}

TEST_F(WizardKindPages, TheMechanicalTextMustFitItsField)
{
    // Done before the form is opened, so that the form starts with the new field and its size.
    ReopenWith(12);
    TFormWizardComp& f = Open();
    StartNew("MEC-3", cwc_Normal);
    f.SymbolNext();
    TArrayOfMecSymbols box, front;
    box.SetMecType(QStringLiteral("BOX1"));
    // The state is written behind the name after a section sign, so it takes two characters of the
    // field.
    box.FMecTypeState = 2;
    front.SetMecType(QStringLiteral("FRONT"));
    // "BOX1§2;FRONT" is 12 characters long: it fits.
    f.MyComponent().MekType = {box, front};
    Boxes.clear();
    EXPECT_TRUE(f.CheckMecFieldLength());
    EXPECT_TRUE(Boxes.isEmpty());
    // One more character blocks both ways.
    f.MyComponent().MekType[1].SetMecType(QStringLiteral("FRONT1"));
    // FRONT1 brings the text to 13 characters for a field of 12. Neither direction may leave the
    // page, so the list cannot reach the record too long.
    EXPECT_FALSE(f.MecNext());
    EXPECT_FALSE(f.MecPrevious());
    EXPECT_EQ(f.StateProcess(), SPMec);
    ASSERT_EQ(Boxes.size(), 2);
    // The message takes the field name, its size and the length found, in that order.
    EXPECT_EQ(Boxes.first(), WizardFormat(4191, {QStringLiteral("MECSMALL"), QStringLiteral("12"),
                                                 QStringLiteral("13")}));
    // In multiple edit a list the user did not touch is not written: it passes.
    WizardState().CurrentWizardMode = wm_EditMultiple;
    // With the page switched off the same 13 characters pass, and switching it on makes them fail
    // again: the check depends on whether the list will be written, not just on its length.
    f.EnableMecPage(false);
    EXPECT_TRUE(f.CheckMecFieldLength());
    f.EnableMecPage(true);
    EXPECT_FALSE(f.CheckMecFieldLength());
}

TEST_F(WizardKindPages, TheCablePageKeepsItsConductorsInFiles)
{
    // Both files exist before the window opens, which is when it collects them. They differ in the
    // first line, so a set can match one of them only.
    Dir.Write(QStringLiteral("CW_Color.cbl"), "RD\r\nBU\r\n");
    Dir.Write(QStringLiteral("CW_Color1.cbl"), "BK\r\nBN\r\nGY\r\nBU\r\n");
    TFormWizardComp& f = Open();
    ASSERT_EQ(f.CableFiles().size(), 2u);
    StartNew("CAB-1", cwc_Cable);
    ASSERT_EQ(f.StateProcess(), SPCable);
    EXPECT_EQ(Find<QLineEdit>("EditComponentName")->text(), QStringLiteral("W"));
    auto* list = Find<QListWidget>("ListViewCable");
    auto* count = Find<QLineEdit>("EditCableNoOfConductors");
    auto* grid = Find<QTableWidget>("AdvStringGridCable");

    // Only a cable symbol stays.
    EXPECT_FALSE(f.TakeCableSymbol(Symbol("IEC_NO.SYM")));
    EXPECT_EQ(list->count(), 0);
    // The refused symbol must not stay in the component while the list shows nothing.
    EXPECT_TRUE(f.MyComponent().SymbData.empty());
    Boxes.clear();
    EXPECT_FALSE(f.KindPageNext());
    // value(0) gives an empty text when no box was shown, so a missing message fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(Boxes.value(0), GetLanguageText(4548));
    ASSERT_TRUE(f.TakeCableSymbol(Symbol("IEC_W.SYM")));
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(count->isEnabled());

    // The count is kept between 1 and 200; a count that is no number turns the grid off.
    count->setText(QStringLiteral("250"));
    EXPECT_EQ(grid->rowCount(), 200);
    EXPECT_EQ(count->text(), QStringLiteral("200"));
    count->setText(QStringLiteral("0"));
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    count->setText(QStringLiteral("3a"));
    // An unreadable count is left as typed and not corrected, so the user can mend it; until then
    // there is no number of rows to fill.
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(Find<QWidget>("RadioGroupCableConductorsMethod")->isEnabled());
    Boxes.clear();
    EXPECT_FALSE(f.KindPageNext());
    EXPECT_EQ(Boxes.value(0), GetLanguageText(4511) + u' ' + GetLanguageText(64553));

    // Colours: a set whose file starts with the same lines shares that file.
    count->setText(QStringLiteral("3"));
    Method(0);
    // Choosing colours fills every row with BK as a start.
    EXPECT_EQ(Cells(), QStringList(3, QStringLiteral("BK")));
    SetCells({QStringLiteral("BK"), QStringLiteral("BN"), QStringLiteral("GY")});
    auto* unit = Find<QComboBox>("ComboBoxCableLengthMeasure");
    // Here too activated is sent by hand, since setting the index does not count as a user's
    // choice.
    unit->setCurrentIndex(1);
    emit unit->activated(1);
    Find<QLineEdit>("EditCableDiameter")->setText(QStringLiteral("7"));
    Shot("cable");
    ASSERT_TRUE(f.ValidateCablePage());
    // The set BK, BN, GY is the beginning of CW_Color1.cbl, which goes on with BU. The file is
    // shared, and the 3 behind the comma says how many of its lines belong to this cable.
    EXPECT_EQ(f.MyComponent().SymbData[0].PinDataStr(), QStringLiteral("FILE=CW_Color1.cbl,3"));
    // The field asks for a diameter but a radius in millimetres is stored: 7 inch are 177.8 mm,
    // and half of that is 88.9.
    EXPECT_EQ(f.MyComponent().MekType[0].FFMecType, QStringLiteral("#R88.9mm"));
    // A new set is written to the next free name.
    SetCells({QStringLiteral("WH"), QStringLiteral("WH"), QStringLiteral("")});
    Boxes.clear();
    // A colour set with an empty cell is refused, so no incomplete file is written.
    EXPECT_FALSE(f.ValidateCablePage());
    EXPECT_EQ(Boxes.value(0), GetLanguageText(4547));
    SetCells({QStringLiteral("WH"), QStringLiteral("WH"), QStringLiteral("RD")});
    ASSERT_TRUE(f.ValidateCablePage());
    // CW_Color.cbl and CW_Color1.cbl are both taken, and neither begins with WH, WH, RD, so the
    // set gets the number 2.
    EXPECT_EQ(f.MyComponent().SymbData[0].PinDataStr(), QStringLiteral("FILE=CW_Color2.cbl,3"));
    EXPECT_EQ(Dir.Read(QStringLiteral("CW_Color2.cbl")), QByteArray("WH\r\nWH\r\nRD\r\n"));

    // Numbers: 1 to N, not to be edited, in the one numbers file whatever the cells say.
    Method(1);
    EXPECT_EQ(Cells(),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // The numbers follow from the count alone, so the cells are locked.
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
    unit->setCurrentIndex(0);
    emit unit->activated(0);
    ASSERT_TRUE(f.KindPageNext());
    EXPECT_EQ(f.StateProcess(), SPFieldView);
    // The file describes the numbers up to 200, the largest count allowed. One file therefore
    // serves any number cable, and the count in the record does the rest.
    EXPECT_EQ(Dir.Read(QStringLiteral("KVNcableNO.cbl")), QByteArray("1,2,..,199,200\r\n"));
    ASSERT_TRUE(f.FieldViewNext()) << f.LastUpdate().Errors.join(u'\n').toStdString();
    const QJsonObject row = RowOf(QStringLiteral("CAB-1"));
    EXPECT_EQ(row["PINS"].toString(), "FILE=KVNcableNO.cbl,3");
    // The unit is back to millimetres, so the same 7 now gives the radius 3.5.
    EXPECT_EQ(row["MECSYM"].toString(), "#R3.5mm");
    EXPECT_EQ(row["CWCODE"].toString(), "C");
    EXPECT_EQ(row["REFID"].toString(), "W");

    // After a cable the next one starts with three coloured conductors.
    f.ResetComponent(false);
    // The reset starts the next cable with colours although the last one used numbers.
    EXPECT_EQ(count->text(), QStringLiteral("3"));
    EXPECT_EQ(Cells(), QStringList(3, QStringLiteral("BK")));
    EXPECT_EQ(list->count(), 0);

    // A stored colour cable fills its cells from its file.
    Find<QPushButton>("ButtonFinish")->click();
    Insert("('CAB-2','C2','C','IEC_W','FILE=CW_Color1.cbl,4','#R3.5mm','Four cores')");
    StartEdit("CAB-2");
    EXPECT_EQ(f.StateProcess(), SPCable);
    // No column holds the method; the record names a CW_Color file, and the colours method follows
    // from that.
    EXPECT_EQ(f.MyComponent().CableConductorMethod, cm_Colors);
    EXPECT_TRUE(Find<QRadioButton>("RadioCableMethod0")->isChecked());
    EXPECT_EQ(count->text(), QStringLiteral("4"));
    EXPECT_EQ(Cells(), QStringList({QStringLiteral("BK"), QStringLiteral("BN"),
                                    QStringLiteral("GY"), QStringLiteral("BU")}));
    // The stored radius of 3.5 mm is doubled for the diameter field.
    EXPECT_EQ(Find<QLineEdit>("EditCableDiameter")->text(), QStringLiteral("7"));
}

TEST_F(WizardKindPages, AConductorFileIsOnlyAFileOfTheLibraryFolder)
{
    // A name that a plain join would lead out of the folder to another file.
    mrltest::TempDir outside;
    // Its lines differ from the BK that new cells get, so reading this file would be visible in
    // the grid.
    outside.Write(QStringLiteral("CW_Color9.cbl"), "RD\r\nRD\r\n");
    // The folder has to exist for the path through it to resolve. Its name makes the reference
    // begin like a conductor file's name.
    ASSERT_TRUE(QDir(Dir.Path()).mkdir(QStringLiteral("CW_Colorx")));
    const QByteArray name =
        "CW_Colorx/../" + QDir(Dir.Path()).relativeFilePath(outside.File("CW_Color9.cbl")).toUtf8();
    // Makes sure that the path really leads to the file. Otherwise the cells below could show BK
    // simply because nothing was found.
    ASSERT_TRUE(QFileInfo(Dir.File(QString::fromUtf8(name))).exists());
    Insert("('CAB-3','C3','C','IEC_W','FILE=" + name + ",2','','Elsewhere')");
    TFormWizardComp& f = Open();
    StartEdit("CAB-3");
    // The reference is recognised, but the cells come from the colours, not from outside.
    EXPECT_EQ(f.MyComponent().CableConductorMethod, cm_Colors);
    // The count of 2 is still taken from the reference; the outside file's RD must not appear.
    EXPECT_EQ(Cells(), QStringList(2, QStringLiteral("BK")));
}

TEST_F(WizardKindPages, JumperWireAndTrayPages)
{
    // The wire page needs the pack-unit field this adds, and 60 characters leave room for the
    // sizes written here.
    ReopenWith(60);
    TFormWizardComp& f = Open();
    StartNew("JMP-1", cwc_JumperLinks);
    ASSERT_EQ(f.StateProcess(), SPJumperLinks);
    auto* links = Find<QComboBox>("ComboBoxJumperNoOfLinks");
    auto* distance = Find<QLineEdit>("EditDistanceBetConns");
    auto* unit = Find<QComboBox>("ComboBoxJumperLengthMeasure");
    EXPECT_EQ(distance->text(), QStringLiteral("5"));
    links->setCurrentIndex(2);
    Shot("jumper");
    // More links than the picture has show its last state.
    links->setCurrentIndex(6);
    // The list counts from one, so row 6 means seven links, while the picture stops at state 5.
    // The component still keeps the real number, as the #6 in the record shows.
    EXPECT_EQ(Find<QListWidget>("ListViewJumper")->item(0)->data(Qt::UserRole).toInt(), 5);

    // A second separator and a letter are not typed.
    distance->clear();
    distance->setFocus();
    // The first point is accepted, the second and the letter are dropped, which leaves 0.5.
    Type(distance, QStringLiteral("0.5.a"));
    EXPECT_EQ(distance->text(), QStringLiteral("0.5"));
    struct {
        const char* Distance;
        int Unit;
        // Unit 0 is millimetres and 1 is inches. 0.04 inch is 1.016 mm and passes, 0.03 inch is
        // 0.762 mm and fails, and exactly 1 mm passes, so the limit is applied after conversion.
        bool Passes;
    } cases[] = {
        {"", 0, false}, {"0.5", 0, false}, {"0.04", 1, true}, {"0.03", 1, false}, {"1", 0, true}};
    for (const auto& c : cases) {
        distance->setText(QString::fromLatin1(c.Distance));
        unit->setCurrentIndex(c.Unit);
        Boxes.clear();
        EXPECT_EQ(f.ValidateJumperPage(), c.Passes) << c.Distance;
        if (!c.Passes) {
            // An empty field has a message of its own, 4510; a distance that is too small gets
            // 4511.
            EXPECT_TRUE(Boxes.value(0).startsWith(GetLanguageText(*c.Distance ? 4511 : 4510)))
                << c.Distance;
        }
    }
    // Writes what the last case left in the fields, 1 mm, so that case has to be one that passes.
    ASSERT_TRUE(f.KindPageNext());
    ASSERT_TRUE(f.FieldViewNext()) << f.LastUpdate().Errors.join(u'\n').toStdString();
    QJsonObject row = RowOf(QStringLiteral("JMP-1"));
    // Row 6 of the list is seven links, stored as one less.
    EXPECT_EQ(row["PINS"].toString(), "#6");
    EXPECT_EQ(row["MECSMALL"].toString(), "#X1mm");
    EXPECT_EQ(row["CWCODE"].toString(), "J");

    // A stored jumper "#2" has three links; "#X5mm" reads in inch as 0.2.
    Find<QPushButton>("ButtonFinish")->click();
    // Inserted directly and not through Insert, because that helper fills MECSYM while this table
    // is read through MECSMALL.
    Python("c.execute(\"INSERT INTO Parts (ARTNO,CWCODE,PINS,MECSMALL) VALUES "
           "('JMP-2','J','#2','#X5mm')\")\nc.commit()\nprint('{}')");
    // Set before the article is loaded, since loading is what converts the stored length: 5 mm are
    // 0.197 inch, shown as 0.2.
    WizardState().LengthsInInch = true;
    StartEdit("JMP-2");
    EXPECT_EQ(f.StateProcess(), SPJumperLinks);
    EXPECT_EQ(links->currentText(), QStringLiteral("3"));
    EXPECT_EQ(distance->text(), QStringLiteral("0.2"));
    EXPECT_EQ(unit->currentIndex(), 1);
    // Set back at once, because the wire below is entered and read in millimetres.
    WizardState().LengthsInInch = false;
    Find<QPushButton>("ButtonBackToChooseSelectArticleFromJumper")->click();
    EXPECT_EQ(f.StateProcess(), SPSelectArticle);
    Find<QPushButton>("ButtonBackToStart")->click();

    // A wire: diameter and pack unit; a stored radius shows as diameter.
    StartNew("WIR-1", cwc_Wire);
    ASSERT_EQ(f.StateProcess(), SPWire);
    // The comma is accepted although the program's separator is a point. The radius stored for it
    // is half of 1.5, which is 0.75.
    Find<QLineEdit>("EditWireDiameter")->setText(QStringLiteral("1,5"));
    Find<QLineEdit>("EditWireAmountPackage")->setText(QStringLiteral("-100"));
    Boxes.clear();
    EXPECT_FALSE(f.KindPageNext());
    // The message quotes the refused amount on a line of its own.
    EXPECT_EQ(Boxes.value(0), GetLanguageText(4512) + QStringLiteral(":\r\n-100"));
    Find<QLineEdit>("EditWireAmountPackage")->setText(QStringLiteral("100"));
    ASSERT_TRUE(f.KindPageNext());
    ASSERT_TRUE(f.FieldViewNext()) << f.LastUpdate().Errors.join(u'\n').toStdString();
    row = RowOf(QStringLiteral("WIR-1"));
    EXPECT_EQ(row["MECSMALL"].toString(), "#R0.75mm");
    EXPECT_EQ(row["PACKUNIT"].toString(), "100");
    EXPECT_EQ(row["CWCODE"].toString(), "W");
    Find<QPushButton>("ButtonFinish")->click();
    StartEdit("WIR-1");
    // The stored radius of 0.75 mm is doubled, and shown with the program's separator and not the
    // comma typed before.
    EXPECT_EQ(Find<QLineEdit>("EditWireDiameter")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(Find<QLineEdit>("EditWireAmountPackage")->text(), QStringLiteral("100"));
    Find<QPushButton>("ButtonBackToChooseSelectArticleFromWire")->click();
    Find<QPushButton>("ButtonBackToStart")->click();

    // A tray in inch; a size that is no number keeps the type it had when leaving backwards.
    StartNew("TRY-1", cwc_WireTray);
    ASSERT_EQ(f.StateProcess(), SPWireTray);
    auto* trayUnit = Find<QComboBox>("ComboBoxWireTrayLengthMeasure");
    trayUnit->setCurrentIndex(1);
    emit trayUnit->activated(1);
    Find<QLineEdit>("EditWireTrayWidth")->setText(QStringLiteral("4"));
    Find<QLineEdit>("EditWireTrayHeight")->setText(QStringLiteral("2.5"));
    ASSERT_TRUE(f.ValidateWireTrayPage());
    // Tray sizes keep their unit, written as an inch mark, while the cable diameter above was
    // converted to millimetres. X is the width and Y the height.
    EXPECT_EQ(f.MyComponent().MekType[0].FFMecType, QStringLiteral("#X4\"Y2.5\""));
    Find<QLineEdit>("EditWireTrayWidth")->setText(QStringLiteral("4x"));
    Find<QPushButton>("ButtonBackToChooseSelectArticleFromWireTray")->click();
    // Going back does not block on the unreadable width, but it does not build a type from it
    // either: the last valid one stays.
    EXPECT_EQ(f.MyComponent().MekType[0].FFMecType, QStringLiteral("#X4\"Y2.5\""));
    // One unreadable size turns both labels grey, since width and height are stored together in
    // one type.
    EXPECT_FALSE(Black("LabelWireTrayWidth"));
    EXPECT_FALSE(Black("LabelWireTrayHeight"));
    // The next tray starts with this tray's sizes.
    f.ResetComponent(true);
    // Unlike the width, the height was still readable, and it is carried over to the field as well
    // as to the component.
    EXPECT_EQ(Find<QLineEdit>("EditWireTrayHeight")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(f.MyComponent().WireTrayHeight, QStringLiteral("2.5"));
}

TEST_F(WizardKindPages, AWireNeedsAPackUnitField)
{
    TFormWizardComp& f = Open();
    StartNew("WIR-2", cwc_Wire);
    // The default setup text maps no pack-unit field. The wizard then stays on the article page
    // and says why, before anything can be entered that has no column to go to.
    EXPECT_EQ(f.StateProcess(), SPSelectArticle);
    EXPECT_EQ(Boxes.value(0), GetLanguageText(4508));
}

TEST_F(WizardKindPages, SeveralRecordsShareOnlyWhatTheyHaveInCommon)
{
    // The two records differ in symbol and pins and agree in kind, mechanical symbol and
    // description, so both outcomes are covered.
    Insert("('SEV-1','S1','N','IEC_NO','13,14','LAY_18','Shared text'),"
           "('SEV-2','S2','N','IEC_NC','21,22','LAY_18','Shared text')");
    TFormWizardComp& f = Open();
    Find<QPushButton>("ButtonNew")->click();
    const auto shared = f.LoadSeveralRecords({QStringLiteral("SEV-1"), QStringLiteral("SEV-2")});
    EXPECT_FALSE(shared.Symbols);
    EXPECT_FALSE(shared.Pins);
    EXPECT_TRUE(shared.Mecs);
    EXPECT_TRUE(shared.Kind);
    // Where the records differ the component is left empty and not filled from the first record,
    // so one article's symbols cannot be written to the others.
    EXPECT_TRUE(f.MyComponent().SymbData.empty());
    EXPECT_EQ(Find<QListWidget>("ListViewSymbols")->count(), 0);
    EXPECT_FALSE(Black("LabelChoosenSymbols"));
    EXPECT_TRUE(Black("LabelChoosenMecs"));
    // The shared LAY_18 is taken once, not once for each record.
    ASSERT_EQ(f.MyComponent().MekType.size(), 1u);
    for (const TArrayOfAllOtherMappedFields& e : f.MyComponent().AllOtherMappedFieldsProcessedLast)
        if (e.FMappedDBFieldName == QLatin1String("DESCR")) {
            // A value common to the records is shown as active, not grey.
            EXPECT_FALSE(e.DifferentData);
            EXPECT_EQ(e.fTheValue, QStringLiteral("Shared text"));
        }
}

TEST_F(WizardKindPages, TickedExternalRowsFillWhatTheyShare)
{
    // Two ticked rows of an external list, by column.
    const QHash<QString, QStringList> rows = {
        {QStringLiteral("ARTNO"), {QStringLiteral("EXT-1"), QStringLiteral("EXT-2")}},
        {QStringLiteral("CWCODE"), {QStringLiteral("C"), QStringLiteral("C")}},
        {QStringLiteral("SYMBOL"), {QStringLiteral("IEC_W"), QStringLiteral("IEC_W")}},
        {QStringLiteral("PINS"),
         {QStringLiteral("FILE=KVNcableNO.cbl,5;"), QStringLiteral("FILE=KVNcableNO.cbl,5;")}},
        {QStringLiteral("MECSYM"), {QStringLiteral("#R3mm"), QStringLiteral("#R4mm")}},
        {QStringLiteral("DESCR"), {QStringLiteral("Same"), QStringLiteral("Same")}},
        {QStringLiteral("MAKER"), {QStringLiteral("A"), QStringLiteral("B")}}};
    // The wizard reaches the list through these three functions only, so the test can stand in for
    // it with a table. They refer to the local rows, which live until the test ends.
    TFormWizardComp::TExternalRows external;
    external.HasColumn = [&](const String& AField) { return rows.contains(AField); };
    external.Shared = [&](const String& AField, String& AValue) {
        const QStringList cells = rows.value(AField);
        AValue = cells.value(0);
        // The value counts as shared when it occurs as often as there are cells. A field that is
        // not in the table has no cells, 0 equals 0, and the answer is an empty shared text;
        // HasColumn is what tells that case apart.
        if (cells.count(AValue) == cells.size())
            return true;
        // The first cell was already copied out, so it is cleared before reporting that nothing is
        // shared.
        AValue.clear();
        return false;
    };
    external.Cells = [&](const String& AField) { return rows.value(AField); };
    TFormWizardComp& f = Open();
    Find<QPushButton>("ButtonNew")->click();
    f.LoadFromExternalRows(external);
    const TMyComponent& c = f.MyComponent();
    EXPECT_EQ(c.CWCode(), cwc_Cable);
    // The articles are taken as a list although they differ, because they name the records to be
    // written.
    EXPECT_EQ(c.FArticleArray, rows.value(QStringLiteral("ARTNO")));
    ASSERT_EQ(c.SymbData.size(), 1u);
    // The cell ends in a semicolon, the separator between pin groups; with one symbol it does not
    // start a second group and is not kept.
    EXPECT_EQ(c.SymbData[0].PinDataStr(), QStringLiteral("FILE=KVNcableNO.cbl,5"));
    EXPECT_TRUE(Black("LabelCabelSymbol"));
    // Differing diameters are not taken over.
    EXPECT_TRUE(c.MekType.empty());
    EXPECT_FALSE(Black("LabelCableDiameter"));
    // The mechanical part is inactive because #R3mm and #R4mm differ, while the equal symbols stay
    // active. Each part is decided on its own.
    EXPECT_FALSE(f.MecValuesActive());
    EXPECT_TRUE(f.SymbolValuesActive());
    for (const TArrayOfAllOtherMappedFields& e : c.AllOtherMappedFieldsProcessedLast) {
        if (e.FMappedDBFieldName == QLatin1String("DESCR")) {
            EXPECT_EQ(e.fTheValue, QStringLiteral("Same"));
        }
        if (e.FMappedDBFieldName == QLatin1String("MAKER")) {
            // The two makers differ, so the entry is marked and counts as grey, like a field the
            // user did not touch.
            EXPECT_TRUE(e.DifferentData);
        }
    }
}

} // namespace
