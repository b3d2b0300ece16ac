// The binary strings and variants against their Qt forms, the error conversion of the member
// frame, and a call through a generated throwing wrapper.

#include "libraries/automation/abi/AllSafe.h"
#include "platform/automation/OleErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kvn;

namespace {

// The variant is cleared before the result is returned, so the Qt value must not depend on the
// variant's memory.
QVariant RoundTrip(const QVariant& in)
{
    KvnVariant v = KvnFromQVariant(in);
    QVariant out = KvnToQVariant(v);
    KvnVariantClear(&v);
    return out;
}

} // namespace

TEST(Abi, StringsKeepLengthAndEmbeddedZeros)
{
    // The length is given explicitly, since otherwise the text would stop at the zero after "a".
    const QString Text = QString::fromUtf16(u"a\0b\u00e4", 4);
    KvnBStr S = KvnFromQString(Text);
    EXPECT_EQ(KvnStringLength(S), 4u);
    EXPECT_EQ(KvnToQString(S), Text);
    KvnFreeString(S);
    // A null string is valid and counts as empty.
    EXPECT_EQ(KvnStringLength(nullptr), 0u);
    EXPECT_TRUE(KvnToQString(nullptr).isEmpty());
}

TEST(Abi, VariantKindsRoundTrip)
{
    const QVariant Cases[] = {
        QVariant(),
        KvnNullVariant(),
        QVariant::fromValue(short(-7)),
        QVariant(42),
        QVariant::fromValue(qlonglong(1) << 40),
        QVariant(2.5),
        QVariant::fromValue(KvnCurrency{123456}),
        QVariant::fromValue(KvnDate{45000.25}),
        QVariant(QStringLiteral("text")),
        QVariant(true),
        QVariant(false),
        QVariant::fromValue(KvnErrorValue{int32_t(0x80020004u)}),
        QVariant::fromValue(uchar(200)),
        QVariant(QVariantList{1, QStringLiteral("two"), QVariantList{3.0}}),
        QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}),
        QVariant::fromValue(KvnArrayValue{1, QVariantList{7, 8}}),
    };
    for (const QVariant& In : Cases) {
        const QVariant Out = RoundTrip(In);
        // The type is checked separately because QVariant compares numbers by value: a short -7
        // that came back as an int would still be equal.
        EXPECT_EQ(Out.metaType(), In.metaType()) << In.typeName();
        EXPECT_EQ(Out, In) << In.typeName();
    }
}

// Automation's true is -1, all bits set, and not C++'s 1.
TEST(Abi, BooleansAreMinusOneAndZero)
{
    KvnVariant T = KvnFromQVariant(true);
    KvnVariant F = KvnFromQVariant(false);
    EXPECT_EQ(T.Vt, VT_BOOL);
    EXPECT_EQ(T.Bool, -1);
    EXPECT_EQ(F.Bool, 0);
}

// Throws each kind of exception through CallFrame and checks the returned code as well as the text
// and source left in the thread's record. The last case throws nothing.
TEST(Abi, FrameConvertsExceptions)
{
    struct Case {
        std::function<void()> Throw;
        HResult Expected;
        QString Message;
    };
    const Case Cases[] = {
        {[] { throw EOleException(E_INVALIDARG, QStringLiteral("bad")); }, E_INVALIDARG,
         QStringLiteral("bad")},
        // An automation error raised with code 0 reaches the client as E_UNEXPECTED.
        {[] { throw EOleException(0, QStringLiteral("zero")); }, E_UNEXPECTED,
         QStringLiteral("zero")},
        {[] { throw EAbort(QStringLiteral("quiet")); }, E_ABORT_SILENT, QStringLiteral("quiet")},
        {[] { throw Exception(QStringLiteral("plain")); }, E_UNEXPECTED, QStringLiteral("plain")},
        {[] { throw std::runtime_error("std"); }, E_UNEXPECTED, QStringLiteral("std")},
        {[] {}, S_OK, QString()},
    };
    for (const Case& C : Cases) {
        // CallFrame leaves the record alone on success, so without this the last case would still
        // find "std" from the one before it.
        ClearErrorInfo();
        EXPECT_EQ(CallFrame(QStringLiteral("Mrlcad.Thing"), C.Throw), C.Expected)
            << C.Message.toStdString();
        EXPECT_EQ(ErrorInfoDescription(), C.Message);
        if (C.Expected != S_OK) {
            EXPECT_EQ(ErrorInfoSource(), QStringLiteral("Mrlcad.Thing"));
        }
    }
}

// Covers both ends of the mapped range: 31999 is 0x7CFF and gives 0x80077CFF, while 32000 is
// already E_FAIL. Code 0 stays 0.
TEST(Abi, OperatingSystemCodesMapToWin32Results)
{
    const std::pair<int, HResult> Cases[] = {{5, HResult(0x80070005u)},
                                             {2, HResult(0x80070002u)},
                                             {31999, HResult(0x80077CFFu)},
                                             {0, 0},
                                             {32000, E_FAIL}};
    for (const auto& [Code, Expected] : Cases)
        EXPECT_EQ(OleCodeFromException(EOSError(QStringLiteral("os"), Code)), Expected) << Code;
    EXPECT_EQ(OleCodeFromException(EOleException(E_NOTIMPL, {})), E_NOTIMPL);
    EXPECT_EQ(OleCodeFromException(std::runtime_error("x")), E_FAIL);
}

namespace {

// A hand-made dialog object: the throwing wrapper must read its failure and its text.
class TDialog final : public IKvnDialog {
public:
    HResult Result = S_OK;
    // Starts at 1 for the test's own hold on the object. It lives on the stack, so Release only
    // counts and does not delete.
    int Refs = 1;
    HResult QueryInterface(const KvnGuid& iid, void** object) noexcept override
    {
        // Each successful query adds a reference the caller has to give back; the test's final
        // count depends on that.
        if (iid == IKvnDialog::IID || iid == IUnknownK::IID || iid == IDispatchK::IID) {
            *object = static_cast<IKvnDialog*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() noexcept override { return uint32_t(++Refs); }
    uint32_t Release() noexcept override { return uint32_t(--Refs); }
    HResult GetTypeInfoCount(uint32_t*) noexcept override { return E_NOTIMPL; }
    HResult GetTypeInfo(uint32_t, uint32_t, void**) noexcept override { return E_NOTIMPL; }
    HResult GetIDsOfNames(const char16_t*, int32_t*) noexcept override { return E_NOTIMPL; }
    HResult Invoke(int32_t, uint16_t, KvnVariant*, uint32_t, KvnVariant*) noexcept override
    {
        return E_NOTIMPL;
    }
    // The exception does not leave the method: CallFrame turns it into the HResult and stores
    // "refused" and the source for the wrapper to read.
    HResult Execute(int32_t* Value) noexcept override
    {
        return CallFrame(QStringLiteral("Mrlcad.Dialog"), [&] {
            if (Result != S_OK)
                throw EOleException(Result, QStringLiteral("refused"));
            *Value = 2;
        });
    }
};

} // namespace

TEST(Abi, ThrowingWrapperCarriesTheCalleesErrorInformation)
{
    // Must run before the failing call, as the wrapper gets the error text through this reader.
    InstallErrorInfoReader();
    TDialog Dialog;
    {
        safe::IKvnDialog Safe(&Dialog);
        // The wrapper holds a reference of its own, raising the count from 1 to 2.
        EXPECT_EQ(Dialog.Refs, 2);
        EXPECT_EQ(Safe.Execute(), 2);
        // From here on the same object fails, so one wrapper is seen both succeeding and throwing.
        Dialog.Result = E_INVALIDARG;
        try {
            Safe.Execute();
            FAIL() << "no exception";
        } catch (const EOleException& E) {
            EXPECT_EQ(E.Code(), E_INVALIDARG);
            EXPECT_EQ(E.Description(), QStringLiteral("refused"));
            // The source is the one the callee named in its frame, carried across the call along
            // with code and text.
            EXPECT_EQ(E.Source(), QStringLiteral("Mrlcad.Dialog"));
        }
        // The temporary pointer gives its reference back at the end of the statement. The second
        // query asks for an interface that TDialog does not offer and has to come back empty.
        EXPECT_TRUE(bool(Safe.Ptr().Query<IKvnDialog>()));
        EXPECT_FALSE(bool(Safe.Ptr().Query<IKvnApplication>()));
    }
    // The inner block has destroyed the wrapper, so only the starting reference may remain; a
    // higher count would mean a leak.
    EXPECT_EQ(Dialog.Refs, 1);
}
