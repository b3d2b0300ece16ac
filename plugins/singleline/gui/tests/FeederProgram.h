/*
 * Draws a small feeder circuit in the running program and gives tests the project, the handles of
 * its main symbols and a recording user interface. SetUp writes the settings, lets the base
 * fixture start the program, then places the symbols, wires their pins and creates the joins.
 * Placing a symbol returns its handle, and the pin helpers read the symbol back through that
 * handle, so a symbol must be placed before it can be wired.
 */
#pragma once
// The real program in process with a project the fixture draws: the signal INPUT feeds the fuse
// -F1, which feeds the contacts -K1 and -K2, each a lamp (-H1, -H2). With a database, a SQLite
// component database written here maps the single-line symbol field (role 24) and gives the
// articles their single-line symbols.

#include "plugins/singleline/gui/SLDCreateRun.h"
#include "plugins/singleline/gui/SLDWalkProject.h"

#include "plugins/singleline/core/tests/SLDFixtures.h"

#include "libraries/automation/abi/AllSafe.h"

#include "automation/AutomationServices.h"
#include "commandcontrol/CmdCtrl.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"
#include "mainwindow/MainForm.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace sldtest {

using namespace sld;
using namespace kvn;

// Answers without a user and records each text. AskYesNo returns false whatever Yes holds, Confirm
// returns Yes, which a test may change, and both put their text into Questions in the order of the
// calls.
class TAnswers : public ISLDCreateUi {
public:
    QStringList Messages, Reports, Questions;
    bool Yes = true;
    void ShowMessage(const String& text) override { Messages << text; }
    bool AskYesNo(const String& text) override
    {
        Questions << text;
        return false;
    }
    bool Confirm(const String& text) override
    {
        Questions << text;
        return Yes;
    }
    void Report(const String& text) override { Reports << text; }
};

struct TFeederProgram : oldapptest::OldAppFixture {
    // SetUp tests this, so it has to be set earlier, for example in the constructor of a derived
    // fixture.
    bool WithDatabase = false;
    mrltest::TempDir Db;
    KvnPtr<IKvnApplication> Application;
    KvnPtr<IKvnDocument> Project;
    // Zero until SetUp has placed the symbols. The handles of the two lamps are not kept.
    quint32 Input = 0, F1 = 0, K1 = 0, K2 = 0;
    TAnswers Ui;

    // The component database: articles with their single-line symbols, role 24 mapped.
    void WriteDatabase()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "kelsing_feeder");
            db.setDatabaseName(Db.File("Feeder.sqlite"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("CREATE TABLE Parts (ARTNO TEXT(30) PRIMARY KEY, TYP TEXT(60), "
                               "FUNC TEXT(60), SYMBOL TEXT(60), SLDSYM TEXT(60))"));
            // The single-line symbols by their full names (the fixture's program has no symbol
            // folder of its own).
            const String symbols = mrltest::SourceDir() + QStringLiteral("/data/Symbols/");
            // One row for each article; the last part becomes the file name, so A-F gets
            // data/Symbols/SLD_FUSE.SYM under the source folder.
            for (const auto& [article, type, sld] : {std::tuple{"A-F", "Fuse 10A", "SLD_FUSE"},
                                                     {"A-K", "Contactor", "SLD_CONTACTOR"},
                                                     {"A-H", "Lamp", "SLD_MOTOR"}}) {
                q.prepare("INSERT INTO Parts VALUES (?, ?, ?, ?, ?)");
                // Values are bound by position and must follow the column order of the table: the
                // article goes into ARTNO, the type into TYP, FUNC and SYMBOL alike, and the
                // symbol path comes last.
                for (const char* v : {article, type, type, type})
                    q.addBindValue(QString::fromLatin1(v));
                q.addBindValue(symbols + QString::fromLatin1(sld) + QStringLiteral(".SYM"));
                ASSERT_TRUE(q.exec());
            }
        }
        // The block above has ended the life of the database and query objects, as Qt requires
        // before a connection is removed.
        QSqlDatabase::removeDatabase("kelsing_feeder");
        // The names on the right are columns of the Parts table. The table, this mapping and the
        // program settings below have to agree on them.
        const QString idb = QStringLiteral("[App_]\r\nArticleField=ARTNO\r\nTypeField=TYP\r\n"
                                           "FunctionField=FUNC\r\nSymbolField=SYMBOL\r\n"
                                           "SLDSymbolField=SLDSYM\r\n");
        // The mapping is UTF-16 behind a little-endian byte order mark. utf16() gives units of two
        // bytes in the machine's own order, hence the doubled size and the need for a
        // little-endian machine.
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(idb.utf16()), idb.size() * 2);
        Db.Write(QStringLiteral("Feeder_Parts.IDB"), bytes);
        Folder.HomeDir().Write(
            "KvnCad.INI",
            ("[Database]\r\nDatabaseOn=Yes\r\nDatabaseFile=" + Db.File("Feeder.sqlite") +
             "\r\nDBTable=Parts\r\nArticleField=ARTNO\r\nTypeField=TYP\r\nSymbolField=SYMBOL\r\n"
             "SLDSymbolField=SLDSYM\r\n")
                .toUtf8());
    }
    void SetUp() override
    {
        // Without the fixture's database the program has none: settings that say so, not a
        // first start's, which takes the shipped one.
        if (WithDatabase)
            WriteDatabase();
        else
            Folder.HomeDir().Write("KvnCad.INI", "[Database]\r\nDatabaseOn=No\r\n");
        // The settings have to be on disk by now, because the base fixture starts the program with
        // them.
        OldAppFixture::SetUp();
        if (WithDatabase)
            Form->OpenDatabase();
        // The diagram goes into a document of its own beside the project.
        TCmdStatus status = CmdCtrl()->Status();
        // The flag is added to the status just read and the whole status is set back, so the other
        // flags keep their values.
        status[0] |= ps_MDIAppl;
        CmdCtrl()->SetStatus(status);
        Application = AutomationApplication();
        NewProject("feeder.PRO", 2);
        Project = safe::IKvnApplication(Application).Get_ActiveDocument();
        const safe::IKvnPage page = Page(0);
        // The feed runs from high Y to low: signal at 250000, fuse at 200000, contacts at 140000,
        // lamps at 80000. The two branches stand at X 60000 and 140000, on either side of the fuse
        // at 100000.
        Input = Place(page, "../SGSIGNAL.SYM", 100000, 250000, "INPUT", String());
        F1 = Place(page, "IEC_FUSE.SYM", 100000, 200000, "-F1", QStringLiteral("A-F"));
        K1 = Place(page, "IEC_NO.SYM", 60000, 140000, "-K1", QStringLiteral("A-K"));
        K2 = Place(page, "IEC_NO.SYM", 140000, 140000, "-K2", QStringLiteral("A-K"));
        const quint32 h1 = Place(page, "IEC_LAMP.SYM", 60000, 80000, "-H1", QStringLiteral("A-H"));
        const quint32 h2 = Place(page, "IEC_LAMP.SYM", 140000, 80000, "-H2", QStringLiteral("A-H"));
        Wire(page, Pin(Input, 0), Top(F1));
        Wire(page, Bottom(F1), Top(K1));
        Wire(page, Bottom(F1), Top(K2));
        Wire(page, Bottom(K1), Top(h1));
        Wire(page, Bottom(K2), Top(h2));
        // Called after the last wire, so that it sees all five lines, two of which start at the
        // bottom pin of -F1.
        page.CreateJoins();
        safe::IKvnDocument(Project).Set_ActivePage(page.Ptr());
    }
    void TearDown() override
    {
        // The interface pointers are let go before the base fixture takes the program down.
        Project = {};
        Application = {};
        OldAppFixture::TearDown();
    }
    safe::IKvnPage Page(int i) const
    {
        return safe::IKvnPages(
                   safe::IKvnDrawing(safe::IKvnDocument(Project).Get_Drawing()).Get_Pages())
            .Get_Item(i);
    }
    quint32 Place(const safe::IKvnPage& page, const char* file, int x, int y, const char* name,
                  const String& article)
    {
        // The file is relative to data/Symbols, so "../SGSIGNAL.SYM" is taken from data itself.
        const String path =
            mrltest::SourceDir() + QStringLiteral("/data/Symbols/") + QString::fromUtf8(file);
        const KvnPtr<IKvnSymbol> s = page.PlaceSymbol(x, y, 0, path);
        EXPECT_TRUE(s) << file;
        const safe::IKvnSymbol sym(s);
        sym.Set_Name(QString::fromUtf8(name));
        if (!article.isEmpty())
            safe::IKvnText(safe::IKvnSymbolTexts(sym.Get_SymbolTexts()).Get_ArticleText())
                .Set_Text(article);
        return safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(s)).Get_Handle();
    }
    TWalkSymbol Read(quint32 handle) const
    {
        return TKvnWalkProject::Read(safe::IKvnDrawing(safe::IKvnDocument(Project).Get_Drawing())
                                         .GetSymbolFromHandle(-1, int32_t(handle)));
    }
    TKvnPoint3D Pin(quint32 handle, int index) const
    {
        // The symbol is read anew on each call; the index must be below its pin count.
        return Read(handle).Pins[size_t(index)].Position;
    }
    TKvnPoint3D Top(quint32 handle) const
    {
        const TWalkSymbol s = Read(handle);
        return s.Pins[size_t(UpperConnectionIndex(s.Pins))].Position;
    }
    TKvnPoint3D Bottom(quint32 handle) const
    {
        const TWalkSymbol s = Read(handle);
        // 1 minus the upper index gives the other pin, which holds only for symbols with two pins:
        // upper 0 gives 1, upper 1 gives 0.
        return s.Pins[size_t(1 - UpperConnectionIndex(s.Pins))].Position;
    }
    static void Wire(const safe::IKvnPage& page, const TKvnPoint3D& a, const TKvnPoint3D& b)
    {
        const safe::IKvnLine line(
            safe::IKvnLines(safe::IKvnFigure(KvnPtr<IKvnFigure>(page.Ptr())).Get_Lines()).Add());
        line.AddPoint(a.X, a.Y, a.Z);
        // A corner is needed only when both coordinates differ. From (100, 90) to (60, 50) the
        // line runs across to (60, 90) and then down; for a straight wire the corner would fall on
        // one of the ends.
        if (a.X != b.X && a.Y != b.Y)
            line.AddPoint(b.X, a.Y, a.Z);
        line.AddPoint(b.X, b.Y, b.Z);
        line.Set_Electrical(true);
    }
    String AppData(const char* key) const
    {
        String value;
        App.ApplicationDataReadString(-1, QStringLiteral("Kelsing"), QString::fromUtf8(key),
                                      QStringLiteral("<none>"), value);
        return value;
    }
};

} // namespace sldtest
