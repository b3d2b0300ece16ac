#include "database/library/core/EngineRoutines.h"

#include <mdbtools.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// libmdb formats numbers and dates through the C library, which follows the process locale.
class TCLocale {
public:
    TCLocale() : fC(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
    {
        if (fC)
            fOld = uselocale(fC);
    }
    ~TCLocale()
    {
        if (fC) {
            uselocale(fOld);
            freelocale(fC);
        }
    }
    TCLocale(const TCLocale&) = delete;
    TCLocale& operator=(const TCLocale&) = delete;

private:
    locale_t fC;
    locale_t fOld = locale_t(nullptr);
};

// Binary and OLE objects are not component data and stay out of the copy.
bool Imported(int Type)
{
    switch (Type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case MDB_NUMERIC:
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID:
        return true;
    default:
        return false;
    }
}

// libmdb trusts the file: a damaged one can make it read through a wild pointer. The file is
// therefore read in a child process, which sends tables and rows through a pipe; a crash there
// only ends the import. The stream: 'T' name count {name type size auto}, 'R' {length bytes}
// (length -1 for null), 'X' message, 'E' at the end.
class TPipeWriter {
public:
    explicit TPipeWriter(int Fd) : fFd(Fd) {}
    void Tag(char C) { Bytes(&C, 1); }
    void Int(int32_t V) { Bytes(&V, sizeof V); }
    void Text(const char* S) { Data(S, int32_t(std::strlen(S))); }
    void Data(const char* S, int32_t Length)
    {
        Int(Length);
        if (Length > 0)
            Bytes(S, size_t(Length));
    }
    void Flush()
    {
        size_t done = 0;
        while (done < fBuffer.size()) {
            const ssize_t n = ::write(fFd, fBuffer.data() + done, fBuffer.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                _exit(2);
            done += size_t(n);
        }
        fBuffer.clear();
    }

private:
    void Bytes(const void* P, size_t N)
    {
        fBuffer.append(static_cast<const char*>(P), N);
        if (fBuffer.size() >= 64 * 1024)
            Flush();
    }
    int fFd;
    std::string fBuffer;
};

[[noreturn]] void Finish(TPipeWriter& W, const char* Error)
{
    if (Error) {
        W.Tag('X');
        W.Text(Error);
    } else
        W.Tag('E');
    W.Flush();
    _exit(0);
}

// The child's whole work; it never returns.
[[noreturn]] void ReadInChild(int Fd, const char* Path)
{
    TPipeWriter w(Fd);
    const TCLocale c;
    MdbHandle* mdb = mdb_open(Path, MDB_NOFLAGS);
    if (!mdb)
        Finish(w, "the file cannot be read");
    mdb_set_bind_size(mdb, AccessBindSize);
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb);
    GPtrArray* catalog = mdb_read_catalog(mdb, MDB_TABLE);
    // Every database lists its system tables at least: an empty list was not read.
    if (!catalog || catalog->len == 0)
        Finish(w, "its list of tables cannot be read (the file is damaged or encrypted)");
    for (unsigned i = 0; i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (!mdb_is_user_table(entry))
            continue;
        MdbTableDef* table = mdb_read_table(entry);
        if (!table || !mdb_read_columns(table)) {
            const std::string message =
                std::string("the table \"") + entry->object_name + "\" cannot be read";
            Finish(w, message.c_str());
        }
        struct TBound {
            MdbColumn* Col;
            std::vector<char> Buffer;
            int Length = 0;
        };
        std::vector<TBound> bound;
        // libmdb keeps the addresses of the buffers and lengths.
        bound.reserve(table->num_cols);
        for (unsigned k = 0; k < table->num_cols; ++k) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, k));
            if (!Imported(col->col_type))
                continue;
            bound.push_back({col, std::vector<char>(AccessBindSize, '\0'), 0});
            mdb_bind_column(table, int(k + 1), bound.back().Buffer.data(), &bound.back().Length);
        }
        w.Tag('T');
        w.Text(entry->object_name);
        w.Int(int32_t(bound.size()));
        for (const TBound& b : bound) {
            w.Text(b.Col->name);
            w.Int(b.Col->col_type);
            w.Int(b.Col->col_size);
            w.Int(b.Col->is_long_auto ? 1 : 0);
        }
        mdb_rewind_table(table);
        long row = 0;
        while (!bound.empty() && mdb_fetch_row(table)) {
            ++row;
            w.Tag('R');
            for (TBound& b : bound) {
                // A value filling the whole buffer was cut: refuse rather than import it short.
                if (b.Length >= int(AccessBindSize) - 1) {
                    const std::string message = std::string("the value of \"") + b.Col->name +
                                                "\" in row " + std::to_string(row) + " of \"" +
                                                entry->object_name + "\" is too long";
                    Finish(w, message.c_str());
                }
                w.Data(b.Buffer.data(), b.Length);
                b.Length = 0;
            }
        }
        // A data page that cannot be read (a file cut short) ends the rows as the last one
        // would: the table's list of its pages still names a page after the last one read.
        if (!bound.empty() && table->usage_map &&
            mdb_map_find_next(mdb, table->usage_map, unsigned(table->map_sz), table->cur_phys_pg) >
                0) {
            const std::string message = std::string("the table \"") + entry->object_name +
                                        "\" cannot be read after its row " + std::to_string(row) +
                                        " (the file is damaged or cut short)";
            Finish(w, message.c_str());
        }
        mdb_free_tabledef(table);
    }
    Finish(w, nullptr);
}
} // namespace

void AccessReadInChild(int Fd, const char* Path) noexcept
{
    ReadInChild(Fd, Path);
}
