/*
 * Turns an edited list of field definitions into the statements that bring a database table into
 * line with it. TDBFieldList reads the table and remembers the name, type and width a field was
 * loaded with; PlanStructure compares the list with a fresh reading, and ModifyTable carries the
 * plan out through TChange, either column by column or by copying the rows into a new table. The
 * loaded values tie an edited field to its column, so they must survive editing and copying.
 * PlanStructure has to see the list before ModifyTable does, since it puts kept fields back into
 * it.
 */
#include "tools/dbeditor/core/TableStructure.h"

#include "database/library/core/DBStructure.h"

#include <QSqlQuery>

namespace kvndb {

namespace {

bool IsText(TFieldType Type)
{
    return Type == ftString || Type == ftWideString;
}

// Whether the column keeps the kind it was loaded with.
bool KindKept(const TDBField& F)
{
    // An added field has no kind to keep. Width counts for text alone: a text field going from 40
    // to 50 has changed, a number field with another Width has not.
    return !F.oldName.isEmpty() && F.datatype == F.oldDatatype &&
           (!IsText(F.datatype) || F.Width == F.oldWidth);
}

// A failed query answers false, just like a name that belongs to no view or a driver other than
// the two handled here.
bool IsViewName(TmrlDBConnection& Conn, const String& Table)
{
    QSqlQuery q(Conn.Database());
    if (Conn.Driver() == TDBDriver::SQLite)
        q.prepare(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"));
    else if (Conn.Driver() == TDBDriver::PostgreSQL)
        q.prepare(QStringLiteral("SELECT 1 FROM information_schema.views WHERE table_name = ? "
                                 "AND table_schema = current_schema()"));
    else
        return false;
    q.addBindValue(Conn.DatabaseTableName(Table));
    return q.exec() && q.next();
}

// The result points into Indexes, so that vector must outlive it unchanged. The order of Indexes
// decides which one is found when several hold the column.
const dblib::TDBIndexInfo* FirstIndexWith(const std::vector<dblib::TDBIndexInfo>& Indexes,
                                          const String& Column)
{
    for (const dblib::TDBIndexInfo& i : Indexes)
        if (i.Columns.contains(Column))
            return &i;
    return nullptr;
}

// Carries out one structure change on one table. It keeps references to the connection and the
// field list, so both must outlive it, and it opens no transaction itself: ModifyTable puts one
// around the call.
class TChange {
public:
    TChange(TmrlTable& Table, const TDBFieldList& List)
        : fConn(*Table.DBConnection()), fList(List),
          fTable(fConn.DatabaseTableName(Table.TableName())),
          fQTable(dblib::QuoteSQLName(fConn, fTable, true))
    {}

    void InPlace(const QStringList& DeleteFields);
    void Rebuild();

private:
    String Q(const String& Name) const { return dblib::QuoteSQLName(fConn, Name); }
    String QT(const String& Name) const { return dblib::QuoteSQLName(fConn, Name, true); }
    // Rebuild recognises a field's own index by the same "ix_" prefix, so the two places must stay
    // in step.
    String OwnIndex(const String& Field) const
    {
        return dblib::FreeIndexName(fConn, fTable, QStringLiteral("ix_"), Field);
    }
    void Exec(const String& Sql) { dblib::ExecStructure(fConn, Sql); }
    void DropIndex(const dblib::TDBIndexInfo& Index);
    void CreateIndex(const String& Name, const QStringList& Columns, bool Unique,
                     const String& Table);
    void AddKey(const String& Column);
    String BaseType(const TDBField& F) const;

    // The constructor relies on this order of declaration: fTable is computed from fConn, and
    // fQTable from both.
    TmrlDBConnection& fConn;
    const TDBFieldList& fList;
    String fTable;
    String fQTable;
};

// Also names the new type when InPlace alters a column, where a full column definition would not
// be valid SQL.
String TChange::BaseType(const TDBField& F) const
{
    // The cast of a copied value: identity and key words are no type.
    return F.datatype == ftAutoInc ? QStringLiteral("integer")
                                   : dblib::ColumnType(fConn.Driver(), F.datatype, F.Width);
}

// PostgreSQL refuses to drop the index behind a primary key directly, so the constraint is dropped
// and takes its index along. On SQLite PlanStructure sends key changes to Rebuild instead.
void TChange::DropIndex(const dblib::TDBIndexInfo& Index)
{
    if (Index.Primary)
        Exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(fQTable, Q(Index.Name)));
    else
        Exec(QStringLiteral("DROP INDEX %1").arg(Q(Index.Name)));
}

// Table and Columns are expected unquoted, since the quoting happens here.
void TChange::CreateIndex(const String& Name, const QStringList& Columns, bool Unique,
                          const String& Table)
{
    QStringList cols;
    for (const String& c : Columns)
        cols << Q(c);
    Exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
             .arg(Unique ? QStringLiteral("UNIQUE ") : String(), Q(Name), QT(Table),
                  cols.join(u", ")));
}

void TChange::AddKey(const String& Column)
{
    Exec(dblib::KeyStatement(fConn, fTable, Column));
}

// The order of the steps matters: deleted columns go, then the rest are added, retyped and
// renamed, then indexes that no longer fit are dropped, and last the missing ones are created.
// From the third step on, indexes are matched by the new field names, which the columns carry by
// then.
void TChange::InPlace(const QStringList& DeleteFields)
{
    const bool pg = fConn.Driver() == TDBDriver::PostgreSQL;
    for (const String& name : DeleteFields) {
        // The indexes are read again for each deleted column, so one that spans two deleted
        // columns is not dropped twice.
        for (const dblib::TDBIndexInfo& i : dblib::TableIndexes(fConn, fTable))
            if (i.Columns.contains(name))
                DropIndex(i);
        Exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(fQTable, Q(name)));
    }
    const auto columns = dblib::DeclaredColumns(fConn, fTable);
    // Returns the table's own spelling, so a field "Title" over a column "title" still counts as a
    // rename below. An empty name matches nothing, which sends an added field to ADD COLUMN.
    const auto findColumn = [&columns](const String& Name) -> String {
        for (const auto& c : columns)
            if (!Name.isEmpty() && c.first.compare(Name, Qt::CaseInsensitive) == 0)
                return c.first;
        return String();
    };
    for (int n = 0; n < fList.Count(); ++n) {
        const TDBField& f = *fList.Items(n);
        const String column = findColumn(f.oldName);
        if (column.isEmpty()) {
            Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                     .arg(fQTable, dblib::ColumnDefinition(fConn, f, false)));
            continue;
        }
        // This comes before the rename because the statement still uses the old column name. USING
        // converts the stored values explicitly; without it PostgreSQL refuses a change such as
        // text to integer.
        if (pg && !KindKept(f))
            Exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3")
                     .arg(fQTable, Q(column), BaseType(f)));
        if (f.Name != column)
            Exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                     .arg(fQTable, Q(column), Q(f.Name)));
    }
    // Indexes that no longer fit go first, so a key can move from one field to another.
    std::vector<dblib::TDBIndexInfo> indexes = dblib::TableIndexes(fConn, fTable);
    // Marks the fields that already have an index fitting their flags, so the last loop creates
    // none for them.
    std::vector<bool> covered(size_t(fList.Count()), false);
    for (int n = 0; n < fList.Count(); ++n) {
        const TDBField& f = *fList.Items(n);
        for (auto it = indexes.begin(); it != indexes.end();) {
            if (!it->Columns.contains(f.Name)) {
                ++it;
                continue;
            }
            // An index fits when the field is to be indexed and both agree on being the key. When
            // the key moves from a to b, a's primary index fails (true against false) and so does
            // b's plain one (false against true). Both are dropped, and the last loop gives a
            // plain index to a and the key to b.
            if (it->Primary == f.IsPKey && f.IsIndex) {
                covered[size_t(n)] = true;
                break;
            }
            DropIndex(*it);
            it = indexes.erase(it);
            if (!f.IsIndex)
                break;
        }
    }
    // A separate loop, because a table holds one primary key: AddKey would fail while the key of a
    // later field was still waiting to be dropped.
    for (int n = 0; n < fList.Count(); ++n) {
        const TDBField& f = *fList.Items(n);
        if (!f.IsIndex || covered[size_t(n)])
            continue;
        if (f.IsPKey)
            AddKey(f.Name);
        else
            CreateIndex(OwnIndex(f.Name), {f.Name}, false, fTable);
    }
}

// Creates a table under a temporary name, copies the rows, drops the old table and gives the new
// one its name. What disappears with the old table is read beforehand and created again
// afterwards. A column whose field is missing from the list is not copied, so its data is gone
// once this commits.
void TChange::Rebuild()
{
    const bool sqlite = fConn.Driver() == TDBDriver::SQLite;
    const String tmp = dblib::TemporaryTableName(fConn, fTable);
    // Keyed by upper-cased name, like the map renamed below, so that lookups ignore case.
    std::map<String, String> declared;
    for (const auto& c : dblib::DeclaredColumns(fConn, fTable))
        declared[c.first.toUpper()] = c.second;
    // Has to be read before DROP TABLE, which removes the indexes together with the table.
    const std::vector<dblib::TDBIndexInfo> oldIndexes = dblib::TableIndexes(fConn, fTable);

    bool counter = false;
    for (int n = 0; n < fList.Count(); ++n)
        counter = counter || fList.Items(n)->datatype == ftAutoInc;
    // SQLite's counter is its key; a key of another field would be a second one.
    const bool inlineKey = sqlite && !counter;
    // Whether a field other than the one at Except is to carry Name. If a and b exchange names,
    // both old names are taken, so the new table gets the new names at once. If a merely becomes
    // c, the new table is created with a and altered later.
    const auto nameTaken = [this](const String& Name, int Except) {
        for (int n = 0; n < fList.Count(); ++n)
            if (n != Except && fList.Items(n)->Name.compare(Name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QStringList definitions, targets, sources;
    std::map<String, String> renamed;
    // A renamed column is copied under its old name and renamed once the views and triggers
    // are back, so that SQLite rewrites them with it.
    std::vector<std::pair<String, String>> renames;
    for (int n = 0; n < fList.Count(); ++n) {
        const TDBField& f = *fList.Items(n);
        const auto old = declared.find(f.oldName.toUpper());
        const bool later = old != declared.end() && f.Name != f.oldName && !nameTaken(f.oldName, n);
        const String column = later ? f.oldName : f.Name;
        if (later)
            renames.emplace_back(f.oldName, f.Name);
        // An unchanged column takes over its declared type word for word instead of one derived
        // again from datatype and Width. A counter goes the other way, because its type alone does
        // not make it count.
        if (KindKept(f) && f.datatype != ftAutoInc && old != declared.end() &&
            !old->second.isEmpty()) {
            String def = Q(column) + u' ' + old->second;
            if (inlineKey && f.IsPKey)
                def += QStringLiteral(" CONSTRAINT %1 PRIMARY KEY")
                           .arg(Q(QStringLiteral("pk_") + f.Name));
            definitions << def;
        } else {
            // The interim name is set on a copy, as the list itself must keep the final one.
            TmrlDBField named = f;
            named.Name = column;
            definitions << dblib::ColumnDefinition(fConn, named, inlineKey);
        }
        // An added field has no source column, so it stays out of the INSERT and the database
        // fills it in.
        if (f.oldName.isEmpty() || old == declared.end())
            continue;
        renamed[f.oldName.toUpper()] = f.Name;
        targets << Q(column);
        // SQLite converts a value by the affinity of the column it is stored in and needs no cast.
        // PostgreSQL rejects text going into an integer column without one.
        sources << (sqlite || KindKept(f)
                        ? Q(f.oldName)
                        : QStringLiteral("CAST(%1 AS %2)").arg(Q(f.oldName), BaseType(f)));
    }
    QStringList views, triggers;
    // The triggers go with the old table and the views are dropped below, so their statements are
    // saved while they can still be read.
    if (sqlite) {
        QSqlQuery q(fConn.Database());
        q.prepare(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE sql IS NOT NULL AND "
                                 "(type = 'view' OR (type = 'trigger' AND tbl_name = ? "
                                 "COLLATE NOCASE)) ORDER BY rowid"));
        q.addBindValue(fTable);
        if (!q.exec())
            throw EDatabaseError(q.lastError().text());
        while (q.next())
            (q.value(0).toString() == u"view" ? views : triggers) << q.value(1).toString();
    }

    Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QT(tmp), definitions.join(u", ")));
    // If no old column is taken over there is nothing to select, and the new table starts empty.
    if (!targets.isEmpty())
        Exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                 .arg(QT(tmp), targets.join(u", "), sources.join(u", "), fQTable));
    // SQLite checks the schema when a table is renamed, and a view still naming the dropped table
    // would make that fail. The names are collected first, so no view is dropped while the query
    // is still being read.
    if (sqlite) {
        QSqlQuery names(fConn.Database());
        if (!names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")))
            throw EDatabaseError(names.lastError().text());
        QStringList viewNames;
        while (names.next())
            viewNames << names.value(0).toString();
        for (const String& v : viewNames)
            Exec(QStringLiteral("DROP VIEW %1").arg(QT(v)));
    }
    // There is no CASCADE here, so PostgreSQL refuses this while a view still depends on the
    // table.
    Exec(QStringLiteral("DROP TABLE %1").arg(fQTable));
    Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QT(tmp), fQTable));
    for (const String& sql : triggers + views)
        Exec(sql);
    for (const auto& r : renames)
        Exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                 .arg(fQTable, Q(r.first), Q(r.second)));

    // SQLite got its key with the column definitions. PostgreSQL gets it here, after the renames,
    // because AddKey is given the final field name.
    if (!sqlite) {
        for (int n = 0; n < fList.Count(); ++n) {
            const TDBField& f = *fList.Items(n);
            if (f.IsPKey)
                AddKey(f.Name);
            // Copied rows bring their own numbers and do not advance the new sequence. With a
            // highest value of 41 the next one becomes 42, and an empty table starts at 1. The
            // function parses its first argument as an identifier, hence the quoted table name,
            // but takes the column name literally.
            if (f.datatype == ftAutoInc)
                Exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                    "COALESCE(MAX(%3), 0) + 1, false) FROM %4")
                         .arg(String(fQTable).replace(u'\'', QStringLiteral("''")),
                              String(f.Name).replace(u'\'', QStringLiteral("''")), Q(f.Name),
                              fQTable));
        }
    }
    // Indexes over columns that all stay come back under their names; a field's own index
    // ("ix_<name>") follows the field's name, and a single-column index its index flag.
    const auto plainIndexed = [this](const String& Name) {
        // A key field is left out because its constraint already brings an index.
        for (int n = 0; n < fList.Count(); ++n) {
            const TDBField& f = *fList.Items(n);
            if (f.Name == Name)
                return f.IsIndex && !f.IsPKey && f.datatype != ftAutoInc;
        }
        return false;
    };
    QStringList covered;
    // Runs after the old table is gone, so the old index names are free to be used again.
    for (const dblib::TDBIndexInfo& i : oldIndexes) {
        if (i.Primary || i.Name.isEmpty())
            continue;
        QStringList columns;
        for (const String& c : i.Columns) {
            const auto it = renamed.find(c.toUpper());
            if (it != renamed.end())
                columns << it->second;
        }
        // An index that lost a column is not created over the remaining ones, since columns then
        // comes out shorter than i.Columns.
        if (columns.size() != i.Columns.size() ||
            (columns.size() == 1 && !plainIndexed(columns[0])))
            continue;
        // The comparison uses the old column name: when a becomes c, "ix_a" is replaced by a name
        // made from c, while an index with a name of its own keeps it.
        const bool own = columns.size() == 1 && i.Name.compare(QStringLiteral("ix_") + i.Columns[0],
                                                               Qt::CaseInsensitive) == 0;
        CreateIndex(own ? OwnIndex(columns[0]) : i.Name, columns, i.Unique, fTable);
        if (columns.size() == 1)
            covered << columns[0];
    }
    for (int n = 0; n < fList.Count(); ++n) {
        const TDBField& f = *fList.Items(n);
        // A field that sits in a kept index of several columns is indexed already.
        const bool inKept = [&] {
            // With an index over a and b where b was dropped, renamed lacks b, the index was not
            // created above, and a gets one of its own if it is flagged as indexed.
            for (const dblib::TDBIndexInfo& i : oldIndexes)
                if (!i.Primary && i.Columns.size() > 1 && i.Columns.contains(f.oldName))
                    return std::all_of(i.Columns.begin(), i.Columns.end(), [&](const String& c) {
                        return renamed.count(c.toUpper()) > 0;
                    });
            return false;
        }();
        if (plainIndexed(f.Name) && !covered.contains(f.Name) && !inKept)
            CreateIndex(OwnIndex(f.Name), {f.Name}, false, fTable);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

void TDBField::AssignField(const TmrlDBField& Source)
{
    IsIndex = Source.IsIndex;
    IsPKey = Source.IsPKey;
    Name = Source.Name;
    Width = Source.Width;
    datatype = Source.datatype;
    // A plain TmrlDBField leaves the loaded values as they are. Callers copy oldDatatype
    // themselves: in a new field it is ftUnknown, and KindKept would then take the column for
    // changed.
    if (const auto* f = dynamic_cast<const TDBField*>(&Source)) {
        oldName = f->oldName;
        DoCopy = f->DoCopy;
        oldWidth = f->oldWidth;
        oldDeclared = f->oldDeclared;
    }
}

TDBField* TDBFieldList::Add()
{
    return Insert(Count());
}

TDBField* TDBFieldList::Insert(int Index)
{
    // An Index out of range is moved to the nearest end: 9 in a list of three appends. The
    // returned pointer survives later insertions, as the vector holds pointers to the fields.
    Index = std::clamp(Index, 0, Count());
    return fItems.insert(fItems.begin() + Index, std::make_unique<TDBField>())->get();
}

void TDBFieldList::Delete(int Index)
{
    // Index must lie between 0 and Count() - 1; it is not clamped as in Insert.
    fItems.erase(fItems.begin() + Index);
}

void TDBFieldList::Clear()
{
    // The flags IsChanged, SupportInsert and IsView keep their values.
    fItems.clear();
}

// Since the loaded name is compared, a field the user has renamed is still found.
int TDBFieldList::IndexOfFieldName(const String& Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (fItems[size_t(i)]->oldName == Name)
            return i;
    return -1;
}

// Takes the loaded name but returns the type as edited, which is how PlanStructure notices a field
// turned into a counter.
TFieldType TDBFieldList::FieldType(const String& Name) const
{
    const int i = IndexOfFieldName(Name);
    return i < 0 ? ftUnknown : fItems[size_t(i)]->datatype;
}

// List must be a different list: Add grows fItems, which would upset the loop if it ran over the
// same vector.
void TDBFieldList::Assign(const TDBFieldList& List)
{
    for (const auto& item : List.fItems) {
        TDBField* f = Add();
        f->AssignField(*item);
        f->oldDatatype = item->oldDatatype;
    }
}

// Copies just the TmrlDBField part of an item, so the loaded values stay behind.
std::vector<TmrlDBField> TDBFieldList::Definitions() const
{
    std::vector<TmrlDBField> result;
    for (const auto& item : fItems)
        result.push_back(*item);
    return result;
}

void TDBFieldList::LoadFromTable(TmrlTable& Table)
{
    Clear();
    TmrlDBConnection* conn = Table.DBConnection();
    if (!conn || !conn->Connected())
        throw EDatabaseError(QStringLiteral("The table \"%1\" is not open").arg(Table.TableName()));
    SupportInsert = dblib::CanWriteStructure(*conn);
    IsView = IsViewName(*conn, Table.TableName());
    const String table = conn->DatabaseTableName(Table.TableName());
    const std::vector<dblib::TDBIndexInfo> indexes = dblib::TableIndexes(*conn, table);
    std::map<String, String> declared;
    for (const auto& c : dblib::DeclaredColumns(*conn, table))
        declared[c.first] = c.second;
    // Filled apart from fItems, so that an exception halfway leaves the list empty and not half
    // loaded.
    std::vector<std::unique_ptr<TDBField>> loaded;
    for (const TmrlDBField& def : Table.GetMrlFieldDefs()) {
        // A field left out would be dropped with its data by the next rebuild.
        if (def.datatype == ftUnknown)
            throw EDatabaseError(
                QStringLiteral("The field \"%1\" of the table \"%2\" has a type that cannot be "
                               "read; the structure is not loaded")
                    .arg(def.Name, Table.TableName()));
        auto f = std::make_unique<TDBField>();
        f->Name = f->oldName = def.Name;
        f->Width = f->oldWidth = def.Width;
        f->datatype = f->oldDatatype = def.datatype;
        f->oldDeclared = declared[def.Name];
        // The first index holding the column decides the key flag. IsIndex is also set for a
        // column that is one of several in an index.
        if (const dblib::TDBIndexInfo* i = FirstIndexWith(indexes, def.Name)) {
            f->IsIndex = true;
            f->IsPKey = i->Primary;
        }
        loaded.push_back(std::move(f));
    }
    fItems = std::move(loaded);
}

// Reads the table afresh instead of trusting the list, and changes List by putting back missing
// fields that are not to be dropped. Without AskDrop no field is dropped.
TStructurePlan PlanStructure(TmrlTable& Table, TDBFieldList& List, const TAskDropField& AskDrop)
{
    TStructurePlan plan;
    TDBFieldList current;
    current.LoadFromTable(Table);
    const bool sqlite = Table.DBConnection()->Driver() == TDBDriver::SQLite;
    for (int i = 0; i < current.Count(); ++i) {
        const TDBField& field = *current.Items(i);
        if (List.FieldType(field.oldName) == ftAutoInc && field.oldDatatype != ftAutoInc)
            plan.Rebuild = true;
        const int n = List.IndexOfFieldName(field.oldName);
        if (n < 0) {
            if (AskDrop && AskDrop(field.oldName)) {
                plan.DeleteFields << field.oldName;
            } else {
                // Put back before the later fields are checked, so their positions are right
                // again: with b kept in a, b, c, field c is found at 2 as expected.
                TDBField* back = List.Insert(i);
                back->AssignField(field);
                back->oldDatatype = field.oldDatatype;
            }
            continue;
        }
        // Deleted fields shift the later ones forward. With b dropped from a, b, c, field c is
        // expected at 2 - 1 = 1 and counts as unmoved. A new field in front of a puts a at 1
        // instead of 0 and forces a rebuild.
        if (n != i - int(plan.DeleteFields.size()))
            plan.Rebuild = true;
        const TDBField& edited = *List.Items(n);
        // SQLite alters no column and no key: everything but an added field rebuilds there.
        if (sqlite &&
            (edited.Name != edited.oldName || !KindKept(edited) || edited.IsPKey != field.IsPKey))
            plan.Rebuild = true;
    }
    if (sqlite && !plan.DeleteFields.isEmpty())
        plan.Rebuild = true;
    // SQLite's ADD COLUMN cannot add a primary key column. Other fields appended at the end can
    // still be added in place.
    for (int n = 0; n < List.Count(); ++n) {
        const TDBField& f = *List.Items(n);
        if (f.oldName.isEmpty() && sqlite && (f.IsPKey || f.datatype == ftAutoInc))
            plan.Rebuild = true;
    }
    return plan;
}

// List and DeleteFields should come from the same PlanStructure call. DeleteFields matters for the
// change in place alone, because a rebuild leaves out whatever List lacks. The table is closed
// before the transaction starts and is not reopened here.
void ModifyTable(TmrlTable& Table, const TDBFieldList& List, const QStringList& DeleteFields,
                 bool Rebuild)
{
    TmrlDBConnection* conn = Table.DBConnection();
    if (!conn)
        throw EDatabaseError(
            QStringLiteral("The table \"%1\" has no database").arg(Table.TableName()));
    Table.Close();
    dblib::TStructureTransaction transaction(*conn, Table.TableName());
    TChange change(Table, List);
    if (Rebuild)
        change.Rebuild();
    else
        change.InPlace(DeleteFields);
    transaction.Commit();
}

// Without AccessNames letters and digits of other scripts pass too, as QChar decides.
bool IsFieldNameChar(QChar C, bool AccessNames)
{
    return AccessNames ? C.unicode() > 31 && !QStringView(u"!\".[]`").contains(C)
                       : C.isLetterOrNumber() || C == u'_';
}

// Reports the first rule broken. The empty name is caught first because the check of the first
// character needs one. That check applies with AccessNames too, and a name of exactly MaxLength
// characters passes.
std::optional<TCellError> CheckFieldName(const String& Name, bool AccessNames, int MaxLength)
{
    if (Name.isEmpty())
        return TCellError{199, Name, 0};
    if (Name.size() > MaxLength)
        return TCellError{416, Name, 0};
    const QChar first = Name[0];
    if (first == u' ' || first.isDigit() || first == u'_')
        return TCellError{197, Name, 0};
    // Position counts from 1, so 0 can mean that no single character is at fault: "a-b" gives 2
    // for the hyphen.
    for (int i = 0; i < Name.size(); ++i)
        if (!IsFieldNameChar(Name[i], AccessNames))
            return TCellError{332, Name, i + 1};
    return std::nullopt;
}

// Accepts 1 to 255, or 1 to 100 for an indexed field, and ignores spaces around the number. Digits
// too large for an int count as no number.
std::optional<TCellError> CheckFieldSize(const String& Cell, bool Indexed)
{
    bool number = false;
    const int size = Cell.trimmed().toInt(&number);
    if (!number)
        return TCellError{446, Cell, 0};
    if (size < 1 || size > 255)
        return TCellError{196, Cell, 0};
    if (Indexed && size > 100)
        return TCellError{446, Cell, 0};
    return std::nullopt;
}

} // namespace kvndb
