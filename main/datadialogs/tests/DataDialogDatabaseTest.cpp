// The DB button and the link menu of the data dialog over a copy of the sample component
// database, read through the program's binding of the database library.

#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/DataDialog.h"
#include "datadialogs/DataDlgSupport.h"
#include "datadialogs/ShowDataDialog.h"
#include "datadialogs/tests/DataDialogTestProject.h"
#include "library/tests/LibraryTestSupport.h"
#include "symbols/DataField.h"
#include "tests/testmain/TestSupport.h"
#include "uikit/MrlEdit.h"

#include <QEventLoop>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Connects the dialog to a real sample database through replaceable hooks. The tests steer the
// look-up with Choose, and after Open they read FromDb to learn whether the data came from the
// database.
class DataDialogDatabaseTest : public TDataDialogProject {
protected:
    void SetUp() override
    {
        // A failure here skips the test body. The database lies in the temporary folder Db, so
        // TearDown has to close it before that member is destroyed.
        ASSERT_TRUE(librarytest::OpenSampleDatabase(Db.Path()));
        // The look-up window is the library's: here the user takes the record it opened on,
        // or cancels.
        TDataDlgDatabase D;
        D.SetDataBaseData = &kvndbdlg::SetDataBaseData;
        // Keeps the article for the look-up hook below and also passes it on, so the library and
        // the test work with the same one.
        D.SetDBArticleFound = [this](const String& A) {
            Article = A;
            kvndbdlg::SetDBArticleFound(A);
        };
        D.GetdataBasedata = [this](bool) {
            // False stands for a cancelled window or an article that was not found. The field
            // values are fetched after a successful find, since they belong to the record found.
            if (!Choose || kvndbdlg::FindDBArticle(Article) <= 0)
                return false;
            kvndbdlg::GetFieldValues();
            return true;
        };
        SetDataDlgDatabase(D);
    }
    void TearDown() override
    {
        // The hooks hold a pointer to this fixture, so they are replaced by empty ones before it
        // goes away.
        SetDataDlgDatabase({});
        librarytest::CloseDatabase();
    }

    void Open(const std::function<void(TDataDialog&)>& AAction)
    {
        Answerer.Then(TDialogKind::Form, 1, [&](TDialogRequest& R) {
            auto* F = qobject_cast<TDataDialog*>(R.Form);
            ASSERT_TRUE(F);
            AAction(*F);
        });
        bool FromDatabase = false;
        ShowDataDialog(false, false, false, true, false, dm_Change, ns10, 1, Drawing.get(), Page,
                       &TextLink, SymbolLink.get(), nullptr, nullptr, nullptr, ot_Symbol,
                       FromDatabase);
        // The dialog reports through a reference to a local; the copy lets a test check it once
        // Open has returned.
        FromDb = FromDatabase;
    }

    QStringList LinkNames(const TDataDialog& F) const
    {
        QStringList R;
        for (const QAction* A : F.LinkMenu->actions())
            R << A->text();
        return R;
    }

    mrltest::TempDir Db;
    bool Choose = true;
    String Article;
    bool FromDb = false;
};

// Returns a new field that the caller owns; the test below holds it in a unique_ptr, while the
// string list just gets the bare pointer.
TDataField* Field(const String& AName)
{
    return new TDataField(AName, 0, 2500, 0, TTextOrigin(0), 0, T3DLongPoint{});
}

} // namespace

TEST_F(DataDialogDatabaseTest, TheButtonTakesTheRecordsTextsAndDatabaseFields)
{
    Gather({0});
    Open([this](TDataDialog& F) {
        F.ArticleBox->SetText(QStringLiteral("BRA-Q1003"));
        std::unique_ptr<TDataField> Maker(Field(QStringLiteral("DB[MAKER]"))),
            Alt(Field(QStringLiteral("DB[ALTART]"))), Own(Field(QStringLiteral("Colour")));
        TStringList Values;
        // Three rows cover three outcomes: DB[MAKER] has a value in the record and is overwritten,
        // DB[ALTART] is empty there and keeps "kept", and "Colour" is no database field and stays
        // "red".
        Values.AddObject(QStringLiteral("old"), Maker.get());
        Values.AddObject(QStringLiteral("kept"), Alt.get());
        Values.AddObject(QStringLiteral("red"), Own.get());
        F.SetDataFieldsGrid(F.SymbolFieldsGrid, &Values);
        F.DBbtnClick();
        EXPECT_EQ(F.TypeBox->Text(), QStringLiteral("Motor breaker Q03"));
        EXPECT_EQ(F.FunctionBox->Text(), QStringLiteral("Motor breaker"));
        EXPECT_EQ(F.SymbolFieldsGrid->item(0, 1)->text(), QStringLiteral("Brannholt"));
        EXPECT_EQ(F.SymbolFieldsGrid->item(1, 1)->text(), QStringLiteral("kept"))
            << "an empty database field keeps the value";
        EXPECT_EQ(F.SymbolFieldsGrid->item(2, 1)->text(), QStringLiteral("red"));
        EXPECT_TRUE(F.SymbolFieldsChanged);
        // The links leave out the symbol and pin fields; the default one opens by a click.
        const QStringList Links = LinkNames(F);
        EXPECT_TRUE(Links.contains(QStringLiteral("DATASHEET"), Qt::CaseInsensitive))
            << Links.join(u',').toStdString();
        for (const char* Ignored : {"SYMBOL", "PINS"})
            EXPECT_FALSE(Links.contains(QString::fromLatin1(Ignored), Qt::CaseInsensitive));
        // The plain click takes the default link field's entry, when the database names one.
        const int Tag = F.LinkMenuBtn->property("Tag").toInt();
        // Tag is the position of the default link in the menu, with -1 for none. The entry is
        // compared without regard to case.
        if (F.DefaultUrlLinkField.isEmpty())
            EXPECT_EQ(Tag, -1);
        else
            EXPECT_EQ(F.LinkMenu->actions().value(Tag)->text().toUpper(),
                      F.DefaultUrlLinkField.toUpper());
        EXPECT_TRUE(F.LinkMenuBtn->isEnabled());
    });
    EXPECT_TRUE(FromDb);
}

TEST_F(DataDialogDatabaseTest, ACancelledLookUpOnlyRebuildsTheLinkMenu)
{
    // Makes the look-up hook return false, as if the user had closed the window. It has to be set
    // before the button is clicked.
    Choose = false;
    Gather({0});
    Open([](TDataDialog& F) {
        // Read before the click, so the comparison shows that cancelling left the type text
        // untouched.
        const String Type = F.TypeBox->Text();
        F.ArticleBox->SetText(QStringLiteral("BRA-Q1003"));
        F.DBbtnClick();
        EXPECT_EQ(F.TypeBox->Text(), Type);
        EXPECT_TRUE(F.LinkMenuBtn->isEnabled()) << "the typed article's links are listed";
    });
    EXPECT_FALSE(FromDb);
}

TEST_F(DataDialogDatabaseTest, TypingLooksUpTheLinksOnceItSettles)
{
    Gather({0});
    Open([](TDataDialog& F) {
        // Two changes in quick succession act like typing: the menu button stays disabled while
        // the timer is still running.
        F.ArticleBox->SetText(QStringLiteral("BRA-Q100"));
        F.ArticleBox->SetText(QStringLiteral("BRA-Q1003"));
        EXPECT_FALSE(F.LinkMenuBtn->isEnabled()) << "nothing is looked up per key";
        ASSERT_TRUE(F.ArticleSettleTimer->isActive());
        // The timer needs a running event loop to fire, and the callback itself blocks the dialog,
        // so a local loop is run here.
        QEventLoop Loop;
        // The queued connection delivers quit after the timeout handlers have run, so the menu is
        // already rebuilt when the loop ends.
        QObject::connect(F.ArticleSettleTimer, &QTimer::timeout, &Loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        Loop.exec();
        EXPECT_TRUE(F.LinkMenuBtn->isEnabled());
    });
}
