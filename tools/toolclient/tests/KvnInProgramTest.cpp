// The facade in process over the real main window's interfaces: the documents of the old
// interface's project and of a handle, page headers and the display flags of a symbol's name.

#include "tools/toolclient/Kvn.h"

#include "main/automation/oldapp/tests/OldAppFixture.h"

#include "libraries/automation/abi/AllSafe.h"

namespace {

using namespace oldapptest;

using KvnInProgram = OldAppFixture;

TEST_F(KvnInProgram, DocumentsHeadersAndNameFlagsThroughTheObjectModel)
{
    const std::int32_t Handle = NewProject("facade.pro", 2);
    const kvn::KvnPtr<kvn::IKvnApplication> Application = kvn::AutomationApplication();
    // The pointer returned by Query lasts only for this statement, so the facade has to hold its
    // own reference to the interface.
    const std::unique_ptr<TKvn> Kvn =
        std::make_unique<TKvn>(Application.Query<kvn::IApp>().Get(), Application.Get());
    const kvn::KvnPtr<kvn::IKvnDocument> Document = Kvn->GetActiveOleProject();
    ASSERT_TRUE(Document);
    EXPECT_EQ(kvn::safe::IKvnDocument(Document).Get_Handle(), Handle);
    // An unknown handle gives an empty pointer and no exception.
    EXPECT_FALSE(Kvn->GetProjectFromHandle(-1));

    const QString Header = mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_X.SYM");
    Kvn->SetPageHeader(Document.Get(), 1, 0, Header);
    const String Read = Kvn->GetPageHeaderFilename(Document.Get(), 1, 0);
    EXPECT_FALSE(Read.isEmpty());
    // The name may come back shortened or in another case than it was set, so a matching end of
    // the path is enough.
    EXPECT_TRUE(Header.endsWith(Read, Qt::CaseInsensitive) ||
                Read.endsWith(QStringLiteral("IEC_X.SYM"), Qt::CaseInsensitive))
        << Read.toStdString();
    // The header set at 1 must not show up at 0.
    EXPECT_TRUE(Kvn->GetPageHeaderFilename(Document.Get(), 0, 0).isEmpty());
    // An empty file name removes the header again.
    Kvn->SetPageHeader(Document.Get(), 1, 0, String());
    EXPECT_TRUE(Kvn->GetPageHeaderFilename(Document.Get(), 1, 0).isEmpty());

    // The header's symbol file serves as an ordinary symbol here. A handle of 0 would mean that
    // nothing was placed, and the option calls below would have no symbol to work on.
    const std::int32_t Symbol = Kvn->PlaceSymbol(Header, 0, 50000, 50000, 0, 0);
    ASSERT_NE(Symbol, 0);
    Kvn->SetSymbolRefDesOptions(0, Symbol, 2);
    EXPECT_EQ(Kvn->GetSymbolRefDesOptions(0, Symbol), 2);
    Kvn->SetSymbolRefDesOptions(0, Symbol, 0);
    EXPECT_EQ(Kvn->GetSymbolRefDesOptions(0, Symbol), 0);
    // An unknown symbol reads as 0, the same answer as a symbol whose options were cleared.
    EXPECT_EQ(Kvn->GetSymbolRefDesOptions(0, 987654), 0) << "no such symbol";
}

} // namespace
