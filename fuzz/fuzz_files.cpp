// Fuzzing of the file layer: the container (zip recognition, unpacking, encodings, the line
// reader), the embedded-object block decoder and the metafile check. The first byte of an input
// chooses what its remaining bytes are fed to:
//   bits 0-1: 0 an archive (".zip"), 1 a project file (zip or plain by its bytes), 2 a project
//             file with embedded-object blocks, 3 a metafile;
//   bits 2-4: the code page assumed for files without byte order mark.
// Lines read in a UTF encoding are written back (zipped) and must read back the same.

#include "files/ExtFiler.h"
#include "files/KvnFiles.h"
#include "files/MetaFileChecker.h"
#include "startup/RegisterAll.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString WorkFolder;

QString WriteInput(const QString& AName, const uint8_t* AData, size_t ASize)
{
    const QString name = WorkFolder + AName;
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(AData), static_cast<qint64>(ASize));
    return name;
}

QStringList ReadLines(TKvnFile& AFile)
{
    QStringList lines;
    String line;
    while (!AFile.Eof()) {
        if (AFile.ReadLN(line) != kfOK)
            break;
        lines << line;
    }
    return lines;
}

void CheckRoundTrip(const QStringList& ALines, const QString& AComment)
{
    const QString name = WorkFolder + QStringLiteral("back.pro");
    TKvnFile out;
    if (out.CreateFile(name) != kfOK)
        std::abort();
    out.SetInZip(true);
    out.SetComment(AComment);
    // Unpaired surrogates of UTF-16 input cannot be written as UTF-8: compare what can.
    QStringList expected;
    for (const String& line : ALines) {
        if (out.WriteLn(line) != kfOK)
            std::abort();
        const QByteArray bytes = line.toUtf8();
        expected << TKvnEncoding::UTF8().Decode(bytes.constData(), bytes.size());
    }
    if (out.CloseFile() != kfOK)
        std::abort();
    TKvnFile in;
    if (in.OpenFile(name) != kfOK)
        std::abort();
    const QStringList got = ReadLines(in);
    for (qsizetype i = 0; i < std::max(got.size(), expected.size()); ++i)
        if (i >= got.size() || i >= expected.size() || got[i] != expected[i]) {
            std::fprintf(stderr, "Line %d differs after writing it back\n", int(i));
            std::abort();
        }
}

class TFuzzObj : public IExtObjContent {
public:
    void SaveToStream(TStream* AStream) override
    {
        WriteStreamBytes(AStream, FContent.constData(), FContent.size());
    }
    void LoadFromStream(TStream* AStream) override
    {
        FContent = ReadStreamBytes(AStream, AStream->Size() - AStream->Position());
    }
    int ObjectID() const override { return FID; }
    void SetObjectID(int AValue) override { FID = AValue; }
    bool EmbeddedPicture() const override { return !FOle; }
    bool OleObject() const override { return FOle; }
    bool ValidPicture() const override { return FValid; }
    void SetValidPicture(bool AValue) override { FValid = AValue; }

    QByteArray FContent;
    bool FOle = false;
    bool FValid = true;
    int FID = -1;
};

void FuzzContainer(const QString& AName, int ACodePage)
{
    TKvnFile file;
    file.SetCodePage(ACodePage);
    if (file.OpenFile(AName) != kfOK)
        return;
    const QStringList lines = ReadLines(file);
    file.asString();
    if (file.Encoding() && !file.Encoding()->IsAnsi())
        CheckRoundTrip(lines, file.Comment());
    TFileStream stream(AName, fmOpenRead);
    String comment;
    ReadZipComment(&stream, ACodePage, comment);
}

void FuzzBlocks(const QString& AName, int ACodePage)
{
    TKvnFile file;
    file.SetCodePage(ACodePage);
    if (file.OpenFile(AName) != kfOK)
        return;
    TFuzzObj a, b, c;
    b.FOle = true;
    IExtObjContent* objs[] = {&a, nullptr, &b, &c};
    bool error = false;
    LoadExtObjsFromAsciiFile(file, objs, error);
    // Whatever decoded must encode and decode to the same bytes in both forms.
    for (TFuzzObj* obj : {&a, &b, &c}) {
        if (!obj->FValid)
            continue;
        for (const bool compress : {false, true}) {
            SetExtObjAsciiFormat(compress);
            if (AsciiLinesToBytes(ExtObjToAsciiLines(*obj)) != obj->FContent)
                std::abort();
        }
    }
}

const int CodePages[] = {0, 1250, 1252, 932, 65001, 1200, 1201, 437};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterAll();
    // Small enough that a hostile size cannot exhaust the fuzzer's memory limit.
    SetMaxUnpackedSize(64 << 20);
    WorkFolder = QDir::tempPath() + QStringLiteral("/fuzz_files_%1/").arg(getpid());
    QDir().mkpath(WorkFolder);
    std::atexit([] { QDir(WorkFolder).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    if (ASize < 1)
        return 0;
    const int mode = AData[0] & 3;
    const int codePage = CodePages[(AData[0] >> 2) & 7];
    const uint8_t* data = AData + 1;
    const size_t size = ASize - 1;
    try {
        switch (mode) {
        case 0:
            FuzzContainer(WriteInput(QStringLiteral("input.zip"), data, size), codePage);
            break;
        case 1:
            FuzzContainer(WriteInput(QStringLiteral("input.pro"), data, size), codePage);
            break;
        case 2:
            FuzzBlocks(WriteInput(QStringLiteral("blocks.pro"), data, size), codePage);
            break;
        default: {
            TMetaFileChecker checker;
            checker.Check(
                QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        }
        }
    } catch (const Exception&) {
        // Errors with a message are the expected answer to bad input; crashes are not.
    }
    return 0;
}
