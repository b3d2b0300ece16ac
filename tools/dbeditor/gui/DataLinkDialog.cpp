#include "tools/dbeditor/gui/DataLinkDialog.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBEditorRoutines.h"
#include "foundation/Paths.h"
#include "tools/dbeditor/gui/EditorForms.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kvndb {

namespace {

enum TLinkKind {
    lkSQLite,
    lkPostgreSQL,
    lkODBC
};

QLineEdit* Edit(QWidget* AParent, const char* AName)
{
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QString::fromLatin1(AName));
    return e;
}

} // namespace

TDataLinkDialog::TDataLinkDialog(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("DataLinkDialog"));
    setWindowTitle(QStringLiteral("Data link"));
    auto* layout = new QVBoxLayout(this);
    FKind = new QComboBox(this);
    FKind->addItems(
        {QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"), QStringLiteral("ODBC (MSDASQL)")});
    layout->addWidget(FKind);
    FPages = new QStackedWidget(this);
    layout->addWidget(FPages);

    auto* sqlite = new QWidget(FPages);
    auto* sqliteForm = new QFormLayout(sqlite);
    FFile = Edit(sqlite, "File");
    auto* browse = new QPushButton(QStringLiteral("..."), sqlite);
    connect(browse, &QPushButton::clicked, this, [this] {
        const String file = QFileDialog::getOpenFileName(this, String(), FFile->text());
        if (!file.isEmpty())
            FFile->setText(file);
    });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FFile, 1);
    fileRow->addWidget(browse);
    sqliteForm->addRow(QStringLiteral("Database file"), fileRow);
    FPages->addWidget(sqlite);

    auto* pg = new QWidget(FPages);
    auto* pgForm = new QFormLayout(pg);
    FHost = Edit(pg, "Host");
    FPort = Edit(pg, "Port");
    FDatabase = Edit(pg, "Database");
    FUser = Edit(pg, "User");
    pgForm->addRow(QStringLiteral("Host or socket folder"), FHost);
    pgForm->addRow(QStringLiteral("Port"), FPort);
    pgForm->addRow(QStringLiteral("Database"), FDatabase);
    pgForm->addRow(QStringLiteral("User"), FUser);
    FPages->addWidget(pg);

    auto* odbc = new QWidget(FPages);
    auto* odbcForm = new QFormLayout(odbc);
    FOdbc = Edit(odbc, "Odbc");
    odbcForm->addRow(QStringLiteral("DSN=... or Driver={...};..."), FOdbc);
    FPages->addWidget(odbc);

    auto* password = new QFormLayout;
    FPassword = Edit(this, "Password");
    FPassword->setEchoMode(QLineEdit::Password);
    password->addRow(QStringLiteral("Password (for Test only, never stored)"), FPassword);
    layout->addLayout(password);
    FResult = new QLabel(this);
    FResult->setWordWrap(true);
    layout->addWidget(FResult);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* test = buttons->addButton(QStringLiteral("&Test"), QDialogButtonBox::ActionRole);
    connect(test, &QPushButton::clicked, this, [this] {
        String message;
        Test(message);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(FKind, &QComboBox::currentIndexChanged, FPages, &QStackedWidget::setCurrentIndex);
}

void TDataLinkDialog::SetConnectionString(const String& AText)
{
    const String provider = GetConnectionStringValue(AText, QStringLiteral("Provider")).toUpper();
    if (provider.contains(u"POSTGRES")) {
        FKind->setCurrentIndex(lkPostgreSQL);
        FHost->setText(GetConnectionStringValue(AText, QStringLiteral("Data Source")));
        FPort->setText(GetConnectionStringValue(AText, QStringLiteral("Port")));
        FDatabase->setText(GetConnectionStringValue(AText, QStringLiteral("Initial Catalog")));
        FUser->setText(GetConnectionStringValue(AText, QStringLiteral("User ID")));
    } else if (provider.contains(u"MSDASQL") ||
               !GetConnectionStringValue(AText, QStringLiteral("DSN")).isEmpty() ||
               !GetConnectionStringValue(AText, QStringLiteral("Driver")).isEmpty()) {
        FKind->setCurrentIndex(lkODBC);
        String odbc = StripConnectionSecrets(AText);
        FOdbc->setText(odbc);
    } else {
        FKind->setCurrentIndex(lkSQLite);
        FFile->setText(GetConnectionStringValue(AText, QStringLiteral("Data Source")));
    }
}

String TDataLinkDialog::ConnectionString() const
{
    String text;
    switch (FKind->currentIndex()) {
    case lkPostgreSQL:
        text = QStringLiteral("Provider=PostgreSQL");
        SetConnectionStringValue(text, QStringLiteral("Data Source"), FHost->text().trimmed());
        if (!FPort->text().trimmed().isEmpty())
            SetConnectionStringValue(text, QStringLiteral("Port"), FPort->text().trimmed());
        SetConnectionStringValue(text, QStringLiteral("Initial Catalog"),
                                 FDatabase->text().trimmed());
        if (!FUser->text().trimmed().isEmpty())
            SetConnectionStringValue(text, QStringLiteral("User ID"), FUser->text().trimmed());
        break;
    case lkODBC:
        text = FOdbc->text().trimmed();
        if (GetConnectionStringValue(text, QStringLiteral("Provider")).isEmpty())
            text = QStringLiteral("Provider=MSDASQL;") + text;
        break;
    default:
        text = QStringLiteral("Provider=SQLite");
        SetConnectionStringValue(text, QStringLiteral("Data Source"), FFile->text().trimmed());
        break;
    }
    return StripConnectionSecrets(text);
}

bool TDataLinkDialog::Test(String& AMessage)
{
    try {
        TmrlDBConnection conn(ConnectionString(), ctADOConnectString);
        conn.Open(FUser->text().trimmed(), FPassword->text());
        AMessage = conn.Connected() ? QStringLiteral("The connection works")
                                    : QStringLiteral("The connection could not be opened");
    } catch (const Exception& e) {
        AMessage = MaskConnectionString(e.Message());
    }
    FResult->setText(AMessage);
    return AMessage == u"The connection works";
}

bool TDataLinkDialog::EditFile(const String& AFileName)
{
    String found;
    if (FindFileNoCase(AFileName, found)) {
        try {
            SetConnectionString(ReadDataLinkFile(found));
        } catch (const Exception& e) {
            ShowEditorError(e.Message());
        }
    }
    setWindowTitle(QStringLiteral("Data link - ") + QFileInfo(AFileName).fileName());
    if (exec() != QDialog::Accepted)
        return false;
    try {
        WriteUDLFile(AFileName, ConnectionString());
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
        return false;
    }
    return true;
}

} // namespace kvndb
