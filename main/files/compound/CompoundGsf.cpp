/*
 * Turns the bytes of an OLE compound file into a tree of TCompoundElement and back, using libgsf.
 * The exported function returns a table with the version and the entries Read and Write. These run
 * ReadGsf and WriteGsf inside Guard, so no exception leaves the module and failures come back in
 * TCompoundError. ReadStorage and WriteStorage do the work on the tree, calling themselves for
 * each storage inside a storage.
 */
#include "files/CompoundRoutines.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>

namespace {

// libgsf reads and writes class IDs through a bare pointer with no length, so a buffer passed to
// it must hold these 16 bytes.
constexpr int ClassIDSize = 16;
constexpr size_t ReadPiece = 1 << 20;

// Gives back one reference. A unique_ptr does not call its deleter for null, so a failed libgsf
// call can be stored and tested as it is.
struct TGObjectUnref {
    void operator()(gpointer AObject) const { g_object_unref(AObject); }
};
template <typename T> using TGPtr = std::unique_ptr<T, TGObjectUnref>;

struct TGErrorFree {
    void operator()(GError* AError) const { g_error_free(AError); }
};

void InitGsf()
{
    // Several threads may come here at once; call_once lets one of them run gsf_init while the
    // others wait for it.
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

QByteArray NoClassID()
{
    return QByteArray(ClassIDSize, '\0');
}

void ReadStorage(GsfInfile* AStorage, TCompoundElement& AInto, const String& AWhat,
                 Int64 AMaxStreamSize)
{
    // One stream above the limit ends the whole read with an exception, while a child that cannot
    // be opened or read is only marked, and its neighbours are still read. AWhat serves the error
    // text alone.
    const int count = gsf_infile_num_children(AStorage);
    for (int i = 0; i < count; ++i) {
        TGPtr<GsfInput> child(gsf_infile_child_by_index(AStorage, i));
        TCompoundElement element;
        element.Name = String::fromUtf8(gsf_infile_name_by_index(AStorage, i));
        if (!child) {
            element.Damaged = true;
            AInto.Elements.push_back(std::move(element));
            continue;
        }
        // libgsf hands out streams of a compound file as infile objects too, with a child count
        // below 0. The type check alone would take them for storages; an empty storage has 0
        // children and passes.
        if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
            element.Storage = true;
            element.ClassID = NoClassID();
            if (GSF_IS_INFILE_MSOLE(child.get()))
                gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child.get()),
                                              reinterpret_cast<guint8*>(element.ClassID.data()));
            ReadStorage(GSF_INFILE(child.get()), element, AWhat, AMaxStreamSize);
        } else {
            const gsf_off_t size = gsf_input_size(child.get());
            // The size comes from the file, so it is checked before memory is taken for it. A
            // stream of exactly the limit is still accepted.
            if (size > AMaxStreamSize)
                throw EOleSysError(QStringLiteral("Stream \"%1\" of %2 is larger than %3 bytes")
                                       .arg(element.Name, AWhat)
                                       .arg(AMaxStreamSize),
                                   STG_E_DOCFILECORRUPT);
            element.Data.resize(static_cast<qsizetype>(size));
            // A stream of 2.5 MiB is read in pieces of 1, 1 and 0.5 MiB. An empty stream skips the
            // loop and stays undamaged with no data.
            for (gsf_off_t done = 0; done < size;) {
                const size_t piece =
                    static_cast<size_t>(std::min<gsf_off_t>(size - done, ReadPiece));
                if (!gsf_input_read(child.get(), piece,
                                    reinterpret_cast<guint8*>(element.Data.data() + done))) {
                    element.Damaged = true;
                    // The part read so far is dropped, so a damaged stream has no data rather than
                    // a piece that looks whole.
                    element.Data.clear();
                    break;
                }
                done += static_cast<gsf_off_t>(piece);
            }
        }
        AInto.Elements.push_back(std::move(element));
    }
}

void CheckName(const String& AName)
{
    if (!IsValidElementName(AName))
        throw EOleSysError(QStringLiteral("OLE Storage: Invalid name \"%1\"").arg(AName),
                           STG_E_INVALIDNAME);
}

void WriteStorage(GsfOutfile* AStorage, const TCompoundElement& AFrom)
{
    for (const TCompoundElement& element : AFrom.Elements) {
        // Damaged elements are left out of the new file, and their names are not checked either.
        if (element.Damaged)
            continue;
        CheckName(element.Name);
        TGPtr<GsfOutput> child(
            gsf_outfile_new_child(AStorage, element.Name.toUtf8().constData(), element.Storage));
        if (!child)
            throw EOleSysError(
                QStringLiteral("OLE Storage: Cannot create \"%1\"").arg(element.Name),
                STG_E_WRITEFAULT);
        if (element.Storage) {
            // Any other length, such as an empty ID, leaves the class ID unset, since libgsf would
            // read 16 bytes regardless.
            if (element.ClassID.size() == ClassIDSize)
                gsf_outfile_msole_set_class_id(
                    GSF_OUTFILE_MSOLE(child.get()),
                    reinterpret_cast<const guint8*>(element.ClassID.constData()));
            WriteStorage(GSF_OUTFILE(child.get()), element);
        } else if (!element.Data.isEmpty() &&
                   !gsf_output_write(child.get(), static_cast<size_t>(element.Data.size()),
                                     reinterpret_cast<const guint8*>(element.Data.constData()))) {
            throw EOleSysError(QStringLiteral("OLE Storage: Cannot write \"%1\"").arg(element.Name),
                               STG_E_WRITEFAULT);
        }
        // A closed output takes no more data, so this comes after the element's data or all its
        // children were written.
        gsf_output_close(child.get());
    }
}

TCompoundElement ReadGsf(const QByteArray& ABytes, const String& AWhat, Int64 AMaxStreamSize)
{
    InitGsf();
    // With false libgsf neither copies the bytes nor frees them later, so ABytes has to outlive
    // the input. The tree gets its own copies.
    TGPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(ABytes.constData()),
                                               ABytes.size(), false));
    GError* rawError = nullptr;
    TGPtr<GsfInfile> root(gsf_infile_msole_new(input.get(), &rawError));
    // The error is owned from here on, so it is freed on the throw below as well. It may be null,
    // and the message then has an empty reason.
    std::unique_ptr<GError, TGErrorFree> error(rawError);
    if (!root)
        throw EOleSysError(QStringLiteral("%1 is a damaged compound file: %2")
                               .arg(AWhat, error ? String::fromUtf8(error->message) : String()),
                           STG_E_DOCFILECORRUPT);
    TCompoundElement result;
    result.Storage = true;
    result.ClassID = NoClassID();
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(root.get()),
                                  reinterpret_cast<guint8*>(result.ClassID.data()));
    ReadStorage(root.get(), result, AWhat, AMaxStreamSize);
    return result;
}

QByteArray WriteGsf(const TCompoundElement& ARoot)
{
    InitGsf();
    TGPtr<GsfOutput> sink(gsf_output_memory_new());
    TGPtr<GsfOutfile> root(gsf_outfile_msole_new(sink.get()));
    if (ARoot.ClassID.size() == ClassIDSize)
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(root.get()),
                                       reinterpret_cast<const guint8*>(ARoot.ClassID.constData()));
    WriteStorage(root.get(), ARoot);
    // Closing the root writes the file's tables and closes the sink with it.
    const bool closed = gsf_output_close(GSF_OUTPUT(root.get()));
    // The sink is closed before the check for failure, so it is finished on both ways out.
    if (!gsf_output_is_closed(sink.get()))
        gsf_output_close(sink.get());
    if (!closed)
        throw EOleSysError(QStringLiteral("OLE Storage: Cannot write the compound file"),
                           STG_E_WRITEFAULT);
    const gsf_off_t size = gsf_output_size(sink.get());
    // The bytes belong to the sink, which is released on return, so they are copied into the
    // result.
    return QByteArray(
        reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()))),
        static_cast<qsizetype>(size));
}

// Runs AWork; an exception becomes the storage result and text it raises.
template <class F> void Guard(TCompoundError& AError, F AWork) noexcept
{
    try {
        // On success AError is not touched: a caller that uses it again after a failure still
        // finds the old values in it.
        AWork();
        return;
    } catch (const EOleSysError& E) {
        // A storage error keeps its own code; the handlers below give STG_E_DOCFILECORRUPT to
        // errors that bring none.
        AError = {true, E.Message(), E.ErrorCode()};
    } catch (const std::bad_alloc&) {
        // Only flags are set, because building a text would need memory again.
        AError.Failed = AError.NoMemory = true;
    } catch (const Exception& E) {
        AError = {true, E.Message(), STG_E_DOCFILECORRUPT};
    } catch (...) {
        AError = {true, QStringLiteral("OLE Storage: the compound file module failed"),
                  STG_E_DOCFILECORRUPT};
    }
}

void Read(const QByteArray& ABytes, const String& AWhat, Int64 AMaxStreamSize,
          TCompoundElement& ARoot, TCompoundError& AError) noexcept
{
    // ARoot is assigned after ReadGsf has returned, so a failed read leaves the caller's tree as
    // it was. Write treats ABytes the same way.
    Guard(AError, [&] { ARoot = ReadGsf(ABytes, AWhat, AMaxStreamSize); });
}

void Write(const TCompoundElement& ARoot, QByteArray& ABytes, TCompoundError& AError) noexcept
{
    Guard(AError, [&] { ABytes = WriteGsf(ARoot); });
}

// The table is static, so the pointer given out stays valid while the module is loaded.
const TCompoundRoutines Routines{CompoundVersion, &Read, &Write};

} // namespace

// C linkage and default visibility keep the name plain and exported, so that it can be found by
// name at run time.
extern "C" __attribute__((visibility("default"))) const void* MrlCompoundRoutines()
{
    return &Routines;
}
