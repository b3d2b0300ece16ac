/*
 * Checks the PDF pass as the program gets it, through a module file loaded at run time, against
 * the same code linked into the tests. One test adds extras to a generated page and reads the
 * author back with pdfinfo, then gives both routes a broken file and compares their error texts.
 * The other drives the loader into four failures and looks for the path and the reason in the
 * message. MRL_PROGRAM_DIR must name the folder of the module file, and pdfinfo must be on the
 * search path.
 */
#include "platform/pdf/PdfPassRoutines.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LazyModule.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

namespace {

QString ProgramFolder()
{
    return qEnvironmentVariable("MRL_PROGRAM_DIR");
}

// An empty result means the routines were loaded; the path check in the calling test then fails,
// as it should.
String LoadError(TLazyModule& AModule)
{
    try {
        AModule.Routines<TPdfPassRoutines>();
    } catch (const Exception& E) {
        return E.Message();
    }
    return {};
}

} // namespace

// The program reaches the pass through the module file beside it: the same pass as the code the
// tests link, the same error texts.
TEST(PdfPassModule, TheModuleFileAddsTheExtrasAndReportsAsThePass)
{
    TLazyModule Module(PdfPassModuleFile, PdfPassEntry, PdfPassVersion, ProgramFolder());
    const TPdfPassRoutines& Pass = Module.Routines<TPdfPassRoutines>();
    mrltest::TempDir Dir;
    const QString In = Dir.File(QStringLiteral("in.pdf")),
                  Out = Dir.File(QStringLiteral("out.pdf"));
    {
        // The block ends before the pass runs: the painter goes first, then the writer, which
        // completes in.pdf on disk.
        QPdfWriter W(In);
        W.setPageSize(QPageSize(QPageSize::A4));
        QPainter P(&W);
        P.drawText(100, 100, QStringLiteral("page"));
    }
    TPdfExtras E;
    E.Author = QStringLiteral("Jürgen");
    E.Outline = {{QStringLiteral("Chapter"), 0, {}}};
    String Error;
    ASSERT_TRUE(Pass.WriteExtras(In, Out, E, nullptr, Error)) << Error.toStdString();
    QProcess Info;
    Info.start(QStringLiteral("pdfinfo"), {Out});
    ASSERT_TRUE(Info.waitForFinished(mrltest::WaitLimitMs));
    EXPECT_TRUE(Info.readAllStandardOutput().contains("Author:          Jürgen"));

    Dir.Write(QStringLiteral("bad.pdf"), "not a pdf");
    const QString Bad = Dir.File(QStringLiteral("bad.pdf"));
    EXPECT_FALSE(Pass.WriteExtras(Bad, Out, {}, nullptr, Error));
    // The module's routine answers false and fills Error, while the linked one raises, so its text
    // has to be caught to be compared.
    try {
        WritePdfExtras(Bad, Out, {});
        FAIL() << "no error";
    } catch (const Exception& Linked) {
        EXPECT_EQ(Error, Linked.Message());
    }
}

// A module that cannot serve raises an error naming its file, every time it is asked.
TEST(PdfPassModule, AModuleThatCannotServeIsNamed)
{
    mrltest::TempDir Dir;
    Dir.Write(QStringLiteral("MrlPdf.so"), "not a library");
    const struct {
        const char* Case;
        QString Folder;
        const char* Entry;
        int Version;
        const char* Says;
    } Cases[] = {
        {"missing", Dir.File(QStringLiteral("none")), PdfPassEntry, PdfPassVersion, "is missing"},
        {"no library", Dir.Path(), PdfPassEntry, PdfPassVersion, "cannot be loaded"},
        {"no entry", ProgramFolder(), "NoSuchEntry", PdfPassVersion, "has no entry NoSuchEntry"},
        {"other version", ProgramFolder(), PdfPassEntry, PdfPassVersion + 1, "another version"},
    };
    for (const auto& C : Cases) {
        TLazyModule Module(PdfPassModuleFile, C.Entry, C.Version, C.Folder);
        const String Path = C.Folder + QStringLiteral("/MrlPdf.so");
        // The same module object is asked twice, so a failed first load must not pass for a loaded
        // module on the second call.
        for (int Try = 0; Try < 2; ++Try) {
            const String Message = LoadError(Module);
            EXPECT_TRUE(Message.contains(Path)) << C.Case << ": " << Message.toStdString();
            EXPECT_TRUE(Message.contains(QLatin1String(C.Says)))
                << C.Case << ": " << Message.toStdString();
        }
    }
}
