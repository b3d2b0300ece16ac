/*
 * Runs a test plug-in through its two interfaces, the ANSI one with short strings and the wide one
 * with BSTR texts, and checks that both work on one object. A parameter set on the wide side is
 * read back on the ANSI side, and an error kept by a failed call can be fetched through either.
 * The main window and the warning box belong to the class and not to one plug-in, so what a test
 * sets there outlives the plug-in that used it.
 */
#include "plugins/base/CustomPlugin.h"

#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

using namespace kvn;

namespace {

// A plug-in whose run answers as told; silent when asked.
class TTestPlugin : public TCustomPlugin {
public:
    // Read at every query, so a test can turn a plug-in silent after it was made.
    bool Interactive = true;
    bool Get_UIInteractive() override { return Interactive; }
    bool Execute() override { return true; }
};

// Holds one counted reference for the length of a test. The plug-in is freed by counting, not by
// delete, so a test must give back any reference it takes through QueryInterface.
struct TPluginRef {
    TTestPlugin* Plugin = new TTestPlugin;
    TPluginRef() { Plugin->AddRef(); }
    ~TPluginRef() { Plugin->Release(); }
};

String LastError(IPlugInU* plugin)
{
    KvnBStr text = nullptr;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has a
    // result. The text is copied before it is freed, since the caller owns the BSTR.
    EXPECT_EQ(plugin->GetLastError(&text), S_OK);
    const String result = KvnToQString(text);
    KvnFreeString(text);
    return result;
}

TEST(CustomPlugin, AnsiParametersAreCutWideOnesKeptWhole)
{
    TPluginRef ref;
    // 300 characters are more than the 255 a short string gives back: the ANSI read is cut, the
    // wide read must return all 300.
    const String param(300, u'p');
    ASSERT_EQ(ref.Plugin->WideInterface()->Set_ParamString(KvnBStrArg(param).Get()), S_OK);
    KvnShortString shortText{};
    ASSERT_EQ(ref.Plugin->AnsiInterface()->Get_ParamString(&shortText), S_OK);
    EXPECT_EQ(shortText.Length, 255);
    KvnBStr wide = nullptr;
    ASSERT_EQ(ref.Plugin->WideInterface()->Get_ParamString(&wide), S_OK);
    EXPECT_EQ(KvnToQString(wide), param);
    KvnFreeString(wide);

    // Through the ANSI interface: comma text, blanks separate.
    const KvnShortString in = KvnMakeShortString("CommandLineParameters=a,\"b c\"");
    ASSERT_EQ(ref.Plugin->AnsiInterface()->Set_ParamString(&in), S_OK);
    // The quotes keep the blank inside one item, so the entries are a and b c, not three.
    ASSERT_EQ(ref.Plugin->Params()->Count(), 2);
    EXPECT_EQ(ref.Plugin->Params()->Strings(1), QStringLiteral("b c"));
}

TEST(CustomPlugin, InterfacesAnswerForEachOtherAndCount)
{
    TPluginRef ref;
    void* wide = nullptr;
    ASSERT_EQ(ref.Plugin->AnsiInterface()->QueryInterface(IPlugInU::IID, &wide), S_OK);
    EXPECT_EQ(wide, ref.Plugin->WideInterface());
    void* ansi = nullptr;
    ASSERT_EQ(static_cast<IPlugInU*>(wide)->QueryInterface(IPlugIn::IID, &ansi), S_OK);
    EXPECT_EQ(ansi, ref.Plugin->AnsiInterface());
    void* other = nullptr;
    // A refused query leaves the pointer null and takes no reference.
    EXPECT_EQ(ref.Plugin->AnsiInterface()->QueryInterface(IDispatchK::IID, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // One reference from TPluginRef and one from each successful query make 3. Releasing through
    // either interface lowers the same count, to 2 and then to 1, and the last one is left for the
    // destructor.
    EXPECT_EQ(ref.Plugin->AnsiInterface()->Release(), 2u);
    EXPECT_EQ(ref.Plugin->WideInterface()->Release(), 1u);
}

TEST(CustomPlugin, FailuresStayInsideAndAreKeptForGetLastError)
{
    TPluginRef ref;
    // 7 is neither answer, so the 0 below shows that the failed call wrote its result.
    int16_t done = 7;
    // The guarded run needs the application.
    EXPECT_EQ(ref.Plugin->AnsiInterface()->Execute(&done), E_FAIL);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(LastError(ref.Plugin->WideInterface()), QStringLiteral("KvnApplication not set"));
    KvnShortString shortText{};
    ASSERT_EQ(ref.Plugin->AnsiInterface()->GetLastError(&shortText), S_OK);
    EXPECT_EQ(KvnShortStringBytes(shortText), QByteArray("KvnApplication not set"));
    // The direct run of the wide interface does not ask.
    EXPECT_EQ(ref.Plugin->WideInterface()->Execute(&done), S_OK);
    // True in a 16-bit WordBool is -1, not 1.
    EXPECT_EQ(done, -1);

    KvnPluginProgress progress{};
    // The ANSI getter refuses and its message replaces the one kept before, while the wide getter
    // succeeds and hands out an empty callback.
    EXPECT_EQ(ref.Plugin->AnsiInterface()->Get_OnProgress(&progress), E_FAIL);
    EXPECT_EQ(LastError(ref.Plugin->WideInterface()), QStringLiteral("Not implemented"));
    KvnPluginProgressU wideProgress{};
    EXPECT_EQ(ref.Plugin->WideInterface()->Get_OnProgress(&wideProgress), S_OK);
    EXPECT_EQ(wideProgress.Function, nullptr);
}

TEST(CustomPlugin, MainWindowTokenZeroChangesNothing)
{
    QWidget host;
    // The number passed as window handle is matched with this property of a widget, so 41 on both
    // sides makes host the main window.
    host.setProperty("mrlWindowToken", 41u);
    TPluginRef ref;
    ASSERT_EQ(ref.Plugin->WideInterface()->Set_MainWindowHandle(41), S_OK);
    EXPECT_EQ(TCustomPlugin::MainWindow(), &host);
    ASSERT_EQ(ref.Plugin->AnsiInterface()->Set_MainWindowHandle(0), S_OK);
    EXPECT_EQ(TCustomPlugin::MainWindow(), &host);
}

TEST(CustomPlugin, TypeLibraryFileAndVersion)
{
    mrltest::TempDir dir;
    dir.Write(QStringLiteral("other.TLB"), "<typelib name=\"X\" major=\"2\" minor=\"6\"/>");
    // The program's own name looks for KVNELCAD.TLB, then the first type library of its folder.
    EXPECT_EQ(PluginTypeLibraryFile(dir.File(QStringLiteral("mrlcad"))),
              dir.File(QStringLiteral("other.TLB")));
    dir.Write(QStringLiteral("tool.tlb"), "<typelib major=\"3\" minor=\"0\"/>");
    EXPECT_EQ(PluginTypeLibraryFile(dir.File(QStringLiteral("tool"))),
              dir.File(QStringLiteral("tool.tlb")));
    // There is no none.tlb, so the search falls back to a library of the folder, still other.TLB
    // although tool.tlb is there too.
    EXPECT_EQ(PluginTypeLibraryFile(dir.File(QStringLiteral("none"))),
              dir.File(QStringLiteral("other.TLB")));

    QStringList boxes;
    TCustomPlugin::SetWarningBox(
        [&](const String& caption, const String& text) { boxes << caption + u'|' + text; });
    TPluginRef ref;
    // Version 2.6 is accepted without a message; 3.0 in tool.tlb brings up the box.
    ref.Plugin->CheckTypeLibraryFile(dir.File(QStringLiteral("other.TLB")));
    EXPECT_TRUE(boxes.isEmpty());
    ref.Plugin->CheckTypeLibraryFile(dir.File(QStringLiteral("tool.tlb")));
    EXPECT_EQ(boxes, QStringList{QStringLiteral(
                         "Installation error|Typelibrary (tool.tlb v3.0) is not compatible!")});
    // A silent run gets no box.
    ref.Plugin->Interactive = false;
    ref.Plugin->CheckTypeLibraryFile(dir.File(QStringLiteral("tool.tlb")));
    EXPECT_EQ(boxes.size(), 1);
    // The box function refers to the local list boxes but is kept by the class, so it is taken out
    // before the list goes away.
    TCustomPlugin::SetWarningBox({});
    // The plug-in is still silent here: a file that cannot be found is raised all the same, unlike
    // a wrong version.
    EXPECT_THROW(ref.Plugin->CheckTypeLibraryFile(dir.File(QStringLiteral("missing.TLB"))),
                 Exception);
}

} // namespace
