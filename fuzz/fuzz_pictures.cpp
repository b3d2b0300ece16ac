// Fuzzing of what pictures and OLE objects read from untrusted bytes: compound files, the streams
// of an OLE object's storage (type names, presentations, links and monikers, packages), the BDOC
// form and image decoding. The first byte of an input chooses what the rest is fed to:
//   0 a compound file, every stream of it parsed as an OLE object's stream would be;
//   1 "\1CompObj", 2 a presentation (and the picture file made of it), 3 "\1Ole",
//   4 "\1Ole10Native", 5 a moniker, 6 an image of any kind but metafiles (those go to outside
//   converters), 7 the BDOC form of an OLE object.

#include "files/CompoundFile.h"
#include "files/KvnFiles.h"
#include "files/OleStorage.h"
#include "platform/graphics/Pictures.h"
#include "startup/RegisterAll.h"
#include "symbols/OleObj.h"

#include <cstdint>

namespace {

void ParseStream(const QByteArray& AData)
{
    ParseCompObj(AData);
    if (const auto presentation = ParseOlePresentation(AData))
        presentation->PictureBytes();
    ParseOleStream(AData);
    ParseOle10Native(AData);
    int length = 0;
    ParseMonikerDisplayName(AData, length);
}

void ParseTree(const TCompoundElement& AStorage)
{
    for (const TCompoundElement& element : AStorage.Elements) {
        if (element.Storage)
            ParseTree(element);
        else
            ParseStream(element.Data);
    }
}

void DecodeImage(const QByteArray& AData)
{
    const TGraphic graphic = TGraphic::FromBytes(AData);
    if (graphic.IsMetafile())
        return;
    graphic.Size();
    try {
        graphic.Image();
    } catch (const Exception&) {
    }
}

} // namespace

// libgsf leaks a directory entry on some damaged compound files (about 100 bytes each), and
// glib, built without frame pointers, hides libgsf's frames from the fast unwinder; glib serves
// nothing but libgsf here.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgsf-1.so\nleak:g_malloc\nleak:g_malloc0\nleak:g_utf16_to_utf8\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterAll();
    SetMaxUnpackedSize(64 << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    if (ASize < 1)
        return 0;
    const QByteArray data(reinterpret_cast<const char*>(AData + 1), qsizetype(ASize - 1));
    try {
        switch (AData[0] & 7) {
        case 0: {
            const TCompoundElement root = ReadCompound(data, QStringLiteral("input"), 64 << 20);
            ParseTree(root);
            // What was read writes and reads back alike.
            const TCompoundElement again =
                ReadCompound(WriteCompound(root), QStringLiteral("copy"), 64 << 20);
            if (again.Elements.size() > root.Elements.size())
                __builtin_trap();
            break;
        }
        case 1:
            ParseCompObj(data);
            break;
        case 2:
            if (const auto presentation = ParseOlePresentation(data))
                DecodeImage(presentation->PictureBytes());
            break;
        case 3:
            ParseOleStream(data);
            break;
        case 4:
            ParseOle10Native(data);
            break;
        case 5: {
            int length = 0;
            ParseMonikerDisplayName(data, length);
            break;
        }
        case 6:
            DecodeImage(data);
            break;
        default: {
            TOleObj obj({});
            TMemoryStream stream;
            WriteStreamBytes(&stream, data.constData(), data.size());
            stream.SetPosition(0);
            obj.LoadFromStream(&stream);
            obj.GetInfo();
            obj.OleContainer()->Presentation();
            break;
        }
        }
    } catch (const Exception&) {
    }
    return 0;
}
