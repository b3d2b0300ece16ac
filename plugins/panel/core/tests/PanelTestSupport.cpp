/*
 * Builds what the panel tests run against: an SQLite module table, a settings text, small bitmaps,
 * a generated project and a shell script that records its arguments. Column links database and
 * settings, since both the CREATE TABLE statement and the field mapping take their names from it.
 * TKit creates folders first, then pictures, template files, database and settings file, and
 * finally fills an environment that points at them. GenerateProject works in memory and can append
 * matching rows for a later WriteModuleDatabase call.
 */
#include "PanelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

using namespace panel;

namespace paneltest {

QString Column(TFieldRole role)
{
    return "TSR_" + FieldRoleName(role).toUpper();
}

// ASSERT_TRUE returns from this function only, so the caller runs on after a failure. It needs a
// void return type, which is why the TKit constructor and the helpers that return a value use
// EXPECT_TRUE.
void WriteModuleDatabase(const QString& file, const std::vector<TModuleRow>& rows, bool withGroups)
{
    const QString name = QUuid::createUuid().toString();
    {
        // The inner block destroys db and q before removeDatabase runs; Qt warns that the
        // connection is still in use if a handle to it survives.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QStringList columns;
        for (int i = 0; i < FieldRoleCount; ++i)
            if (static_cast<TFieldRole>(i) != TFieldRole::Key)
                columns << Column(static_cast<TFieldRole>(i)) + " TEXT";
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE Modules (" + columns.join(',') + ")"))
            << q.lastError().text().toStdString();
        db.transaction();
        q.prepare("INSERT INTO Modules (TSR_EAN, TSR_MANUFACTOR, TSR_COMPFUNCTION, TSR_AMPS, "
                  "TSR_DESCRIPTION, TSR_TYPE, TSR_PANELTYPE, TSR_MODULES, TSR_PHASES, "
                  "TSR_PANELROWS, TSR_SYMBOLSIZE, TSR_WEIGHT, TSR_PANELDESCRIPTION, TSR_CALCCODE) "
                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const TModuleRow& r : rows) {
            // Values bind by position, so this list must keep the order of the INSERT columns.
            // Type fills both TSR_TYPE and TSR_PANELTYPE, and Description both TSR_DESCRIPTION and
            // TSR_PANELDESCRIPTION.
            for (const QString& v : {r.Ean, r.Manufactor, r.CompFunction, r.Amps, r.Description,
                                     r.Type, r.Type, r.Modules, r.Phases, r.PanelRows, r.SymbolSize,
                                     r.Weight, r.Description, QString("C1")})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        if (withGroups) {
            q.exec("CREATE TABLE TsrGroupMenu (GROUP_ID TEXT, DESCRIPTION TEXT, IMAGE TEXT, "
                   "GROUP_REF_ID TEXT)");
            q.exec("CREATE TABLE TsrGroupText (LANG_CODE TEXT, GROUP_ID TEXT, DESCRIPTION TEXT)");
            q.exec("INSERT INTO TsrGroupMenu VALUES ('MCB','Breakers','grp_mcb','Q'),"
                   "('RCD','Residual','grp_rcd','F')");
            // RCD has a text only under lower-case 'uk', which an exact comparison with 'UK'
            // misses, and SPD has a text but no menu row.
            q.exec("INSERT INTO TsrGroupText VALUES ('UK','MCB','Circuit breaker'),"
                   "('uk','RCD','never'),('UK','SPD','Surge protection')");
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString SettingsText(const QString& imageFolder, const QString& dataSource,
                     const QMap<QString, QStringList>& extra)
{
    QMap<QString, QStringList> s;
    s["ImageLocations"] = {"ImagePath=" + imageFolder,
                           "GroupImagePath=" + imageFolder,
                           "Background=Background.bmp",
                           "Width4Plus=W4P.bmp",
                           "Width4=W4.bmp",
                           "Width3=W3.bmp",
                           "Width2=W2.bmp",
                           "Width1=W1.bmp",
                           "PowerIn=PowerIn.bmp",
                           "UnknownPicture=UnknownPicture.bmp",
                           "Dot=Dot.bmp",
                           "Transparent=Transparent.bmp",
                           "Empty05=Empty05.bmp",
                           "Empty1=Empty1.bmp",
                           "Empty2=Empty2.bmp",
                           "Empty3=Empty3.bmp",
                           "Empty4=Empty4.bmp",
                           "Empty5=Empty5.bmp",
                           "Empty6=Empty6.bmp"};
    s["Template"] = {"ProjectFile=%SYSDIR%PanelTemplate.PRO", "SupplySymbol=%SYSDIR%Supply.SYM"};
    s["SystemData"] = {"WidthSpace=10", "HeightSpace=10", "RailHeight=115000", "ModuleWidth=18000",
                       "RailLayer=3",   "PenColor=1",     "FontFace=Arial"};
    s["DBSetup"] = {"Provider=SQLite", "Params="};
    s["DBTableSelection1"] = {"DataSource=" + dataSource, "TableName=Modules"};
    QStringList fields;
    for (int i = 0; i < FieldRoleCount; ++i) {
        const auto role = static_cast<TFieldRole>(i);
        if (role != TFieldRole::Key)
            fields << FieldRoleName(role) + "=" + Column(role);
    }
    s["DBFields1"] = fields;
    s["DBFieldValues"] = {"Panel=PANEL", "Extras=EXTRA_"};
    // Extra lines go behind the defaults of their section and replace nothing; an unknown section
    // name, even one differing only in case, starts a new section.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s[it.key()] += it.value();
    QString text;
    for (auto it = s.begin(); it != s.end(); ++it)
        text += "[" + it.key() + "]\n" + it.value().join('\n') + "\n\n";
    return text;
}

QMap<QString, QStringList> MappedWeight(QMap<QString, QStringList> extra)
{
    // The map arrives by value, so the caller's stays unchanged. For UK_, the prefix TKit sets,
    // the added line is UK_Weight=TSR_WEIGHT.
    for (const char* language : {"UK_", "DK_", "PL_"})
        extra["DBFields1"] << language + QString("Weight=") + Column(TFieldRole::Weight);
    return extra;
}

void WritePicture(const QString& file)
{
    QImage img(8, 8, QImage::Format_RGB888);
    img.fill(Qt::gray);
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(img.save(file, "BMP"));
}

TKit::TKit(const QString& root, const QMap<QString, QStringList>& extra,
           const std::vector<TModuleRow>& rows)
{
    Work = root + "/work/";
    System = root + "/program/";
    Images = System + "Tessaro/Images/";
    Database = System + "Tessaro/TessaroModules.sqlite";
    QDir().mkpath(Work);
    // This also creates the program folder and its Tessaro folder, which the template files and
    // the database need.
    QDir().mkpath(Images);
    // These names have to match the bitmap names in the ImageLocations section of SettingsText.
    for (const char* name :
         {"Background", "W4P", "W4", "W3", "W2", "W1", "PowerIn", "UnknownPicture", "Dot",
          "Transparent", "Empty05", "Empty1", "Empty2", "Empty3", "Empty4", "Empty5", "Empty6"})
        WritePicture(Images + name + ".bmp");
    for (const char* name : {"PanelTemplate.PRO", "Supply.SYM"}) {
        QFile f(System + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    WriteModuleDatabase(Database, rows);
    QFile ini(Work + "Tessaro.ini");
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        SettingsText("%SYSDIR%Tessaro\\Images\\", "%SYSDIR%Tessaro\\TessaroModules.sqlite", extra)
            .toUtf8());
    ini.close();
    Env.WorkFolder = Work;
    Env.SystemFolder = System;
    Env.LanguagePrefix = "UK_";
    Env.Text = Text;
    // The callback keeps this kit's address, so Env must not be used after the kit is gone, and a
    // copied kit would report into the first one's Messages.
    Env.Report = [this](const QString& m) { Messages << m; };
}

QString Text(int id)
{
    switch (id) {
    case 1:
        return "Tessaro";
    case 46:
        return "Values missing for [%s]";
    case 53:
        return "Module amps: ";
    case 54:
        return "Module: ";
    case 56:
        return "Module type: ";
    case 335:
        return "Error! Databasefield '%s' not found in the database.";
    case 336:
        return "Error! Databasefield '%s' that are mapped by Automation to '%s' is not found. "
               "Correct settings in Automation..";
    case 1501:
        return "Customer";
    case 1502:
        return "Project no.";
    case 1503:
        return "Constructor";
    case 1504:
        return "Approved by";
    case 1505:
        return "Date";
    default:
        return QString("<%1>").arg(id);
    }
}

void GenerateProject(TPanelProject& project, int panels, int modules, int extras,
                     const QString& imageFolder, std::vector<TModuleRow>* rows)
{
    project.Clear(imageFolder + "PowerIn.bmp");
    WritePicture(imageFolder + "Module.bmp");
    // Handles count up from 1001 through the modules and on into the extras: with 3 modules the
    // first extra gets 1004.
    int handle = 1000;
    std::vector<int> handles;
    for (int i = 0; i < modules; ++i) {
        TItemData::TArgs a;
        a.Handle = ++handle;
        a.Article = QString("4011%1").arg(i, 5, 10, QChar('0'));
        // Modules 0, 3 and 6 carry 16/10 in the tree but 16 in their database row; the others have
        // 25 in both.
        const QString amps = i % 3 == 0 ? "16/10" : "25";
        a.Description =
            "MCB###Maker###" + amps + "###Breaker " + QString::number(i) + "###" + a.Article;
        a.PictureFileName = imageFolder + "Module.bmp";
        a.PlaceStatus = TPlaceStatus::ps_Panel;
        a.ModuleWidth = 2;
        a.PhaseStr = "3+N*123N**123N";
        a.Amps = amps;
        a.CompType = "MCB";
        a.CalcCode1 = "C1";
        a.AddedCompFunktionText = "Lights " + QString::number(i);
        a.SymbolName = "-Q" + QString::number(i + 1);
        // A few levels deep: every fifth module hangs under the one before.
        const int parent = i % 5 == 0 || project.Tree.Count() == 1 ? 0 : project.Tree.Count() - 1;
        // Modules 0, 5 and 10 hang under index 0, and the four after each go under the item added
        // last, which gives chains of five. Clear is expected to leave one item, so that module i
        // sits at index i + 1, where the placing loop looks it up.
        project.Tree.AddChild(parent, std::make_unique<TItemData>(a));
        handles.push_back(handle);
        if (rows)
            rows->push_back({a.Article, "Maker", "MCB", i % 3 == 0 ? "16" : "25",
                             "Breaker " + QString::number(i), "B", "1", "3+N"});
    }
    // The count runs on across rows and panels, so a panel starts with the first module not yet
    // placed. Modules beyond the available room stay in the tree only, and surplus panels stay
    // empty.
    int next = 0;
    for (int p = 0; p < panels; ++p) {
        TMyPanel::TArgs a;
        a.Ean = QString("5700%1").arg(p, 4, 10, QChar('0'));
        a.PanelType = "Box";
        a.PanelDescription = "Panel " + QString::number(p);
        a.PanelTabName = "Panel" + QString::number(p + 1);
        a.Manufactor = "Maker";
        a.NumberOfRows = "2";
        a.ModulesPossibleInPanel = "24";
        a.Type = "B";
        auto panel = std::make_unique<TMyPanel>(a, "ROWS", Text, nullptr);
        panel->FPosition = {p * 10, p * 5};
        for (auto& row : panel->FModulePlaces)
            for (int c = 0; c + 1 < static_cast<int>(row.size()) && next < modules;
                 c += 2, ++next) {
                const TItemData& item = project.Tree.Item(next + 1);
                // A module takes the two neighbouring places c and c + 1. The loop condition keeps
                // both inside the row, so a last odd place stays free. Both carry the same article
                // and handle, but only the first names the picture.
                for (int k = 0; k < 2; ++k) {
                    TModulePlaces& m = row[c + k];
                    m.Used = true;
                    m.Article = item.FArticle;
                    m.FHandle = item.FHandle;
                    m.Status = PlaceStatusAt(2, c, c + k);
                    m.ModLength = 2;
                    m.PicShown = k == 0 ? imageFolder + "Module.bmp" : QString();
                }
            }
        // PANEL here and the EXTRA_ prefix below are the values that SettingsText declares under
        // DBFieldValues.
        if (rows)
            rows->push_back({a.Ean, "Maker", "PANEL", "0", a.PanelDescription, "B", "24", "ALL",
                             "2", "600x800x250"});
        project.Panels.push_back(std::move(panel));
    }
    for (int e = 0; e < extras; ++e) {
        TExtraLine x;
        x.Extra.ExtraHandle = ++handle;
        x.Extra.ExtraArticle = QString("7300%1").arg(e, 4, 10, QChar('0'));
        x.Extra.ExtraPicture = imageFolder + "Module.bmp";
        x.Extra.ExtraModuleWidth = 2;
        // Even extras are left unplaced and odd ones placed, so two extras already cover both
        // states.
        x.Extra.ExtraPlaceStatus = e % 2 ? TExtraStatus::es_Placed : TExtraStatus::es_NotPlaced;
        x.Extra.ExtraSymbolName = "-X" + QString::number(e);
        x.Extra.ExtraCompFuncList = "Socket";
        x.Extra.ExtraDescription = "Socket###Maker###T, Socket " + QString::number(e);
        x.Text = "Socket, Maker, Socket " + QString::number(e);
        if (rows)
            rows->push_back({x.Extra.ExtraArticle, "Maker", "EXTRA_Socket", "0",
                             "Socket " + QString::number(e), "T", "1", "1"});
        project.Extras.push_back(x);
    }
    project.Options.PowerDirection = 1;
    project.Options.AmbientTemp = 3;
    project.ProjectData = {"Customer Ltd", "P-17", "Anna", "Bo", "2026-12-31"};
    for (int i = 0; i < TechDataCount; ++i)
        project.TechData[i] = "value " + QString::number(i);
}

void SetModuleField(const QString& database, const QString& ean, TFieldRole role,
                    const QString& value)
{
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(database);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // A column name cannot be a bound parameter, so it is joined into the statement, while
        // value and EAN are bound. An EAN that is not in the table changes no row, and the call
        // still succeeds.
        q.prepare("UPDATE Modules SET " + Column(role) + " = ? WHERE TSR_EAN = ?");
        q.addBindValue(value);
        q.addBindValue(ean);
        ASSERT_TRUE(q.exec());
    }
    QSqlDatabase::removeDatabase(name);
}

QString WriteRecordingLauncher(const QString& file, const QString& record)
{
    QFile script(file);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly)) << file.toStdString();
    // The script fills a .part file and renames it at the end, so a reader that sees record finds
    // all arguments in it. Without arguments the file is empty. The path stands in single quotes
    // and must not contain one itself.
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                                "'%1.part' && mv '%1.part' '%1'\n")
                     .arg(record)
                     .toUtf8());
    script.close();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return file;
}

QStringList RecordedArguments(const QString& record)
{
    // The wait has no time limit, so call this only once the launcher has been started.
    while (!QFile::exists(record))
        QThread::msleep(5);
    QFile in(record);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the piece after the last line break, and empty arguments with it:
    // "a", "" and "b" come back as "a" and "b".
    return QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace paneltest
