#pragma once

// The connection window of data-link files: an SQLite file, a PostgreSQL server (host or socket
// folder, port, database, user) or an ODBC data source (DSN or driver string), tried with Test
// and written as a data-link file. A password typed for Test stays in memory; the file never
// holds one.

#include "platform/rtl/Types.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace kvndb {

class TDataLinkDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDataLinkDialog(QWidget* AParent = nullptr);

    // The fields from a connection string ("Provider=SQLite;Data Source=...", PostgreSQL,
    // MSDASQL, DSN= or Driver=).
    void SetConnectionString(const String& AText);
    // The connection string the fields give, without any password.
    String ConnectionString() const;
    // Opens a connection with the fields (and the typed password); the message tells the result.
    bool Test(String& AMessage);
    // Reads the file when it exists, shows the window and writes the file on OK.
    bool EditFile(const String& AFileName);

    QComboBox* Kind() const { return FKind; }
    QLineEdit* File() const { return FFile; }
    QLineEdit* Host() const { return FHost; }
    QLineEdit* Port() const { return FPort; }
    QLineEdit* Database() const { return FDatabase; }
    QLineEdit* User() const { return FUser; }
    QLineEdit* Password() const { return FPassword; }
    QLineEdit* Odbc() const { return FOdbc; }
    QLabel* TestResult() const { return FResult; }

private:
    QComboBox* FKind = nullptr;
    QStackedWidget* FPages = nullptr;
    QLineEdit* FFile = nullptr;
    QLineEdit* FHost = nullptr;
    QLineEdit* FPort = nullptr;
    QLineEdit* FDatabase = nullptr;
    QLineEdit* FUser = nullptr;
    QLineEdit* FPassword = nullptr;
    QLineEdit* FOdbc = nullptr;
    QLabel* FResult = nullptr;
};

} // namespace kvndb
