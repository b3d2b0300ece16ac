/*
 * Translates between Qt variants and sd-bus messages, guided by the IDL type names of the member
 * tables. A type name is first turned into a D-Bus signature, whose first character picks the
 * branch for writing or reading. Declared types are converted or checked strictly, while an
 * OleVariant takes its bus type from the value it holds, and variants and arrays recurse into each
 * other. Readers share one budget by reference, so it limits a whole message and not a single
 * value. The last part maps error codes to bus error names and back, with the exact code carried
 * in the body of the reply.
 */
#include "libraries/automation/dbus/BusValues.h"

#include "libraries/automation/dbus/BusConnection.h"
#include "platform/automation/LateBinding.h"

#include <QHash>

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace kvn::bus {

namespace {

// Names missing here are records or interfaces, which BusSignature tells apart. D-Bus has no
// 32-bit float, so Single shares "d" with Double, and Date travels as a plain number too.
const QHash<QString, QString>& ScalarSignatures()
{
    static const QHash<QString, QString> Table = {
        {QStringLiteral("Integer"), QStringLiteral("i")},
        {QStringLiteral("Cardinal"), QStringLiteral("u")},
        {QStringLiteral("Int64"), QStringLiteral("x")},
        {QStringLiteral("Short"), QStringLiteral("n")},
        {QStringLiteral("Byte"), QStringLiteral("y")},
        {QStringLiteral("WordBool"), QStringLiteral("b")},
        {QStringLiteral("Double"), QStringLiteral("d")},
        {QStringLiteral("Single"), QStringLiteral("d")},
        {QStringLiteral("Date"), QStringLiteral("d")},
        {QStringLiteral("BSTR"), QStringLiteral("s")},
        {QStringLiteral("OleVariant"), QStringLiteral("v")},
        // Only the collection paging answers these; nothing sends them.
        {QStringLiteral("ObjectList"), QStringLiteral("ao")},
        {QStringLiteral("HandleList"), QStringLiteral("au")},
    };
    return Table;
}

// The paging every collection answers beside its own interface: the server has it by hand, not
// from the IDL, so the client has its description by hand too.
const TBusMember CollectionMembers[] = {
    {"Count", "", "Integer"},
    {"Range", "Integer,Integer", "ObjectList"},
    {"Ids", "", "HandleList"},
};
// The count comes from the array, so a new row above needs no second change here.
const TBusInterface CollectionInterface = {
    "Collection", "", CollectionMembers, int(std::size(CollectionMembers)), "", ""};

// sd-bus reports failure as a negative errno, hence the sign change for strerror; zero and
// positive results pass. It serves reading as well as writing.
void Check(int AResult)
{
    if (AResult < 0)
        RaiseInvalidArgument(QStringLiteral("The value cannot go on the bus: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(-AResult))));
}

// T must have exactly the width sd-bus reads for AType, since only an address is handed over. For
// 'b' that is an int, so callers pass int and not bool.
template <class T> void AppendBasic(sd_bus_message* M, char AType, T AValue)
{
    Check(sd_bus_message_append_basic(M, AType, &AValue));
}

void AppendText(sd_bus_message* M, const QString& AText)
{
    Check(sd_bus_message_append_basic(M, 's', AText.toUtf8().constData()));
}

void AppendPath(sd_bus_message* M, const QString& APath)
{
    const QByteArray Path = APath.toUtf8();
    // Tested beforehand so that the error can name the path; the append alone would give just an
    // errno.
    if (!sd_bus_object_path_is_valid(Path.constData()))
        RaiseInvalidArgument(QStringLiteral("\"%1\" is not an object path").arg(APath));
    Check(sd_bus_message_append_basic(M, 'o', Path.constData()));
}

// One value inside a variant of signature AInner.
template <class F> void InVariant(sd_bus_message* M, const char* AInner, F&& AAppend)
{
    // AInner must be the full signature of the one value AAppend writes. Closing the container
    // fails if the content is incomplete.
    Check(sd_bus_message_open_container(M, 'v', AInner));
    AAppend();
    Check(sd_bus_message_close_container(M));
}

void AppendVariant(sd_bus_message* M, const QVariant& V, const TPublish& APublish);

// An array whose elements are all of one type: ad of Doubles, ai of Integers; else av.
void AppendArray(sd_bus_message* M, const QVariantList& AItems, const TPublish& APublish)
{
    // False for an empty list, which would otherwise satisfy both tests below. It goes out as an
    // empty "av" instead and is read back as an invalid variant, the same as EMPTY.
    const auto AllOf = [&AItems](QMetaType AType) {
        return !AItems.isEmpty() &&
               std::all_of(AItems.begin(), AItems.end(),
                           [AType](const QVariant& V) { return V.metaType() == AType; });
    };
    if (AllOf(QMetaType::fromType<double>())) {
        // Copied into one block because sd-bus takes a numeric array as contiguous memory with its
        // size in bytes: three doubles are 24. A mixed list such as {1, 2.5} does not come here
        // but goes as "av", with an "i" and a "d" inside.
        std::vector<double> Numbers;
        for (const QVariant& Item : AItems)
            Numbers.push_back(Item.toDouble());
        return InVariant(M, "ad", [&] {
            Check(sd_bus_message_append_array(M, 'd', Numbers.data(),
                                              Numbers.size() * sizeof(double)));
        });
    }
    if (AllOf(QMetaType::fromType<int>())) {
        std::vector<std::int32_t> Numbers;
        for (const QVariant& Item : AItems)
            Numbers.push_back(Item.toInt());
        return InVariant(M, "ai", [&] {
            Check(sd_bus_message_append_array(M, 'i', Numbers.data(),
                                              Numbers.size() * sizeof(std::int32_t)));
        });
    }
    InVariant(M, "av", [&] {
        Check(sd_bus_message_open_container(M, 'a', "v"));
        for (const QVariant& Item : AItems)
            AppendVariant(M, Item, APublish);
        Check(sd_bus_message_close_container(M));
    });
}

// A variant on the bus: i, x, d, s, b, y, n, o, as, ad, ai, av (arrays from 0, EMPTY and NULL an
// empty av), ay (bytes: pictures, drawn pages, stream forms).
void AppendVariant(sd_bus_message* M, const QVariant& V, const TPublish& APublish)
{
    const QMetaType T = V.metaType();
    if (!V.isValid() || KvnIsNull(V))
        return InVariant(M, "av", [&] {
            Check(sd_bus_message_open_container(M, 'a', "v"));
            Check(sd_bus_message_close_container(M));
        });
    if (T == QMetaType::fromType<KvnCurrency>())
        return InVariant(M, "x",
                         [&] { AppendBasic<std::int64_t>(M, 'x', V.value<KvnCurrency>().Value); });
    if (T == QMetaType::fromType<KvnDate>())
        return InVariant(M, "d", [&] { AppendBasic<double>(M, 'd', V.value<KvnDate>().Value); });
    if (T == QMetaType::fromType<KvnErrorValue>())
        return InVariant(M, "i",
                         [&] { AppendBasic<std::int32_t>(M, 'i', V.value<KvnErrorValue>().Code); });
    if (T == QMetaType::fromType<KvnObjectValue>())
        return InVariant(M, "o", [&] { AppendPath(M, APublish(V)); });
    // An unsigned int is widened to 64 bits: 4294967295 would not fit into "i".
    if (T == QMetaType::fromType<uint>() || T == QMetaType::fromType<qlonglong>())
        return InVariant(M, "x", [&] { AppendBasic<std::int64_t>(M, 'x', V.toLongLong()); });
    if (T == QMetaType::fromType<int>())
        return InVariant(M, "i", [&] { AppendBasic<std::int32_t>(M, 'i', V.toInt()); });
    if (T == QMetaType::fromType<double>())
        return InVariant(M, "d", [&] { AppendBasic<double>(M, 'd', V.toDouble()); });
    if (T == QMetaType::fromType<bool>())
        return InVariant(M, "b", [&] { AppendBasic<int>(M, 'b', V.toBool()); });
    if (T == QMetaType::fromType<uchar>())
        return InVariant(M, "y", [&] { AppendBasic<std::uint8_t>(M, 'y', V.value<uchar>()); });
    if (T == QMetaType::fromType<short>())
        return InVariant(M, "n", [&] { AppendBasic<std::int16_t>(M, 'n', V.value<short>()); });
    // Sent as one block of bytes, so a picture does not cost a variant for each byte.
    if (T == QMetaType::fromType<QByteArray>())
        return InVariant(M, "ay", [&] {
            const QByteArray Bytes = V.toByteArray();
            Check(sd_bus_message_append_array(M, 'y', Bytes.constData(), size_t(Bytes.size())));
        });
    if (T == QMetaType::fromType<QStringList>())
        return InVariant(M, "as", [&] {
            Check(sd_bus_message_open_container(M, 'a', "s"));
            for (const QString& Text : V.toStringList())
                AppendText(M, Text);
            Check(sd_bus_message_close_container(M));
        });
    if (T == QMetaType::fromType<QVariantList>() || T == QMetaType::fromType<KvnArrayValue>())
        return AppendArray(
            M,
            T == QMetaType::fromType<KvnArrayValue>() ? V.value<KvnArrayValue>().Items : V.toList(),
            APublish);
    // The fallback for strings and for types not listed above; a type Qt cannot convert to text
    // gives an empty string.
    InVariant(M, "s", [&] { AppendText(M, V.toString()); });
}

[[noreturn]] void Unfit(const QString& AWhat)
{
    RaiseInvalidArgument(AWhat);
}

// Subtracts first and then tests, so using the budget up exactly is allowed. With 10 left, an
// array of 8 bytes passes and leaves 2; another 8 makes it -6 and throws.
void Spend(qsizetype& ABudget, qsizetype ABytes)
{
    ABudget -= ABytes;
    if (ABudget < 0)
        Unfit(QStringLiteral("The message carries more than %1 bytes of texts and arrays")
                  .arg(MaxReceivedBytes));
}

// Returns the type of the next value without moving past it, or 0 at the end of the current
// container and on error. AContents receives the inner signature of a container; it points into
// memory of the message and must not be freed.
char PeekType(sd_bus_message* M, const char** AContents = nullptr)
{
    char Type = 0;
    const char* Contents = nullptr;
    if (sd_bus_message_peek_type(M, &Type, &Contents) <= 0)
        return 0;
    if (AContents)
        *AContents = Contents;
    return Type;
}

// A basic value of type AType as the late binding reads it.
QVariant ReadScalar(sd_bus_message* M, char AType, qsizetype& ABudget)
{
    // The list names the basic types accepted. Others, such as file descriptors ('h') or the 0 of
    // an exhausted container, give an invalid variant and are refused just below.
    const QVariant Value = std::string_view("ybnqiuxtdsog").find(AType) == std::string_view::npos
                               ? QVariant()
                               : ReadBasic(M, AType);
    if (!Value.isValid())
        Unfit(QStringLiteral("Unsupported value on the bus"));
    // Unsigned 16-bit and 64-bit values become int and qlonglong, so callers meet fewer number
    // types. Texts, paths and signatures are charged to the budget by their length; numbers cost
    // nothing here.
    switch (AType) {
    case 'q':
        return int(Value.value<ushort>());
    case 't':
        return qlonglong(Value.toULongLong());
    case 's':
    case 'o':
    case 'g':
        Spend(ABudget, Value.toString().size());
        return Value;
    default:
        return Value;
    }
}

QVariant ReadInner(sd_bus_message* M, const char* ASignature, const TResolve& AResolve,
                   qsizetype& ABudget);

QVariant ReadVariant(sd_bus_message* M, const TResolve& AResolve, qsizetype& ABudget)
{
    const char* Contents = nullptr;
    // Entering needs the exact inner signature, which is why it is peeked first. The same
    // signature then steers the reading of the content.
    if (PeekType(M, &Contents) != 'v' || sd_bus_message_enter_container(M, 'v', Contents) < 0)
        Unfit(QStringLiteral("Variant expected"));
    QVariant Value = ReadInner(M, Contents, AResolve, ABudget);
    // sd-bus refuses to leave a container with unread content, so ReadInner must have consumed the
    // value completely.
    Check(sd_bus_message_exit_container(M));
    return Value;
}

// An array inside a variant; an empty one stands for EMPTY and NULL.
QVariant ReadArray(sd_bus_message* M, const char* AElement, const TResolve& AResolve,
                   qsizetype& ABudget)
{
    const std::string_view Element(AElement);
    // Bytes, doubles and 32-bit integers lie in the message as one block, which is read at once
    // and copied, since the memory belongs to the message. Size is in bytes: 24 bytes of "d" make
    // three items.
    if (Element == "y" || Element == "d" || Element == "i") {
        const void* Data = nullptr;
        size_t Size = 0;
        Check(sd_bus_message_read_array(M, Element[0], &Data, &Size));
        Spend(ABudget, qsizetype(Size));
        // Bytes, like the texts further down, keep their type when empty; the other empty arrays
        // turn into an invalid variant.
        if (Element == "y")
            return QByteArray(static_cast<const char*>(Data), qsizetype(Size));
        QVariantList Items;
        if (Element == "d")
            for (size_t K = 0; K < Size / sizeof(double); ++K)
                Items.append(static_cast<const double*>(Data)[K]);
        else
            for (size_t K = 0; K < Size / sizeof(std::int32_t); ++K)
                Items.append(int(static_cast<const std::int32_t*>(Data)[K]));
        return Items.isEmpty() ? QVariant() : QVariant(Items);
    }
    // Dictionaries and structures inside a variant have no counterpart here and are refused before
    // the array is entered.
    if (Element.empty() || Element[0] == '{' || Element[0] == '(')
        Unfit(QStringLiteral("Unsupported variant on the bus"));
    Check(sd_bus_message_enter_container(M, 'a', AElement));
    QVariantList Items;
    QStringList Texts;
    while (sd_bus_message_at_end(M, false) == 0) {
        // A flat charge per element, so that a long array of empty elements uses up the budget
        // too. Three texts of five characters cost 3 * (8 + 5) = 39.
        Spend(ABudget, 8);
        if (Element == "s")
            Texts.append(ReadScalar(M, 's', ABudget).toString());
        else
            Items.append(ReadInner(M, AElement, AResolve, ABudget));
    }
    // The loop also stops when sd-bus reports an error for the position; leaving the container
    // then fails and throws.
    Check(sd_bus_message_exit_container(M));
    if (Element == "s")
        return Texts;
    return Items.isEmpty() ? QVariant() : QVariant(Items);
}

QVariant ReadInner(sd_bus_message* M, const char* ASignature, const TResolve& AResolve,
                   qsizetype& ABudget)
{
    // The first character decides. For an array the rest is the element signature: "aas" reads an
    // array with elements "as". A structure falls to the default, where ReadScalar refuses it.
    switch (ASignature[0]) {
    case 'v':
        return ReadVariant(M, AResolve, ABudget);
    case 'o':
        return AResolve(ReadScalar(M, 'o', ABudget).toString());
    case 'a':
        return ReadArray(M, ASignature + 1, AResolve, ABudget);
    default:
        return ReadScalar(M, ASignature[0], ABudget);
    }
}

} // namespace

// "Integer,BSTR" gives two names. An empty list gives none, not one empty name, and the argument
// count check in Send relies on that.
QStringList BusTypes(const char* AList)
{
    return QString::fromLatin1(AList).split(u',', Qt::SkipEmptyParts);
}

// Searches the interface itself and then its parents upwards, so the nearest member of a name
// wins. The result points into the tables and is not owned by the caller; null means no such
// member.
const TBusMember* FindBusMember(const QString& AInterface, const QString& AMember)
{
    for (const TBusInterface* I = AInterface == u"Collection" ? &CollectionInterface
                                                              : FindBusInterface(AInterface);
         I; I = FindBusInterface(QString::fromLatin1(I->Parent)))
        for (int K = 0; K < I->MemberCount; ++K)
            if (AMember == QLatin1String(I->Members[K].Name))
                return &I->Members[K];
    return nullptr;
}

// Tries the scalar table, then the records, and takes what is left for an interface, passed as an
// object path. A record with the fields "Integer,Double" gives "(id)", and fields that are records
// nest. A misspelt type name therefore yields "o" and no error.
QString BusSignature(const QString& AType)
{
    if (const auto It = ScalarSignatures().constFind(AType); It != ScalarSignatures().constEnd())
        return *It;
    if (const TBusRecord* R = FindBusRecord(AType))
        return u'(' + BusSignature(BusTypes(R->Fields)) + u')';
    return QStringLiteral("o");
}

// Signatures are simply joined: Integer and BSTR give "is".
QString BusSignature(const QStringList& ATypes)
{
    QString Result;
    for (const QString& T : ATypes)
        Result += BusSignature(T);
    return Result;
}

// Converts the value to the declared type, so an int given for a Double parameter goes out as "d".
// OleVariant is the exception and keeps the type of its value. A failure throws with the message
// partly written, so the caller has to discard it.
void AppendValue(sd_bus_message* M, const QVariant& AValue, const QString& AType,
                 const TPublish& APublish)
{
    const QString Sig = BusSignature(AType);
    switch (Sig.at(0).unicode()) {
    case 'i':
        return AppendBasic<std::int32_t>(M, 'i', KvnVariantToNumber<int>(AValue));
    case 'u':
        return AppendBasic<std::uint32_t>(M, 'u', KvnVariantToNumber<uint>(AValue));
    case 'x':
        return AppendBasic<std::int64_t>(M, 'x', KvnVariantToNumber<qlonglong>(AValue));
    case 'n':
        return AppendBasic<std::int16_t>(M, 'n', KvnVariantToNumber<short>(AValue));
    case 'y':
        return AppendBasic<std::uint8_t>(M, 'y', KvnVariantToNumber<uchar>(AValue));
    case 'b':
        return AppendBasic<int>(M, 'b', KvnVariantToBool(AValue));
    case 'd':
        return AppendBasic<double>(M, 'd', KvnVariantToNumber<double>(AValue));
    case 's':
        return AppendText(M, KvnVariantToString(AValue));
    case 'v':
        return AppendVariant(M, AValue, APublish);
    case 'o':
        return AppendPath(M, APublish(AValue));
    case 'a':
        Unfit(QStringLiteral("An array of %1 cannot be sent").arg(Sig.mid(1)));
    // Only "(" is left for this branch, and BusSignature gives that for known records alone, so R
    // is not null.
    default: {
        // A record: its fields as a structure; the value is a list of the field values.
        const TBusRecord* R = FindBusRecord(AType);
        const QStringList Fields = BusTypes(R->Fields);
        const QVariantList Values = AValue.toList();
        // The container takes the signature without its brackets: "(id)" has 4 characters, and 2
        // of them from position 1 are "id".
        Check(sd_bus_message_open_container(M, 'r',
                                            Sig.mid(1, Sig.size() - 2).toLatin1().constData()));
        // Values missing at the end of the list are sent as 0 converted to the field's type;
        // surplus ones are ignored.
        for (qsizetype K = 0; K < Fields.size(); ++K)
            AppendValue(M, Values.value(K, 0), Fields[K], APublish);
        Check(sd_bus_message_close_container(M));
    }
    }
}

// Demands exactly the declared type and does not convert: an "i" where the table says Int64 ("x")
// is refused. Results come in the order of the message, so values must be read one after another
// without gaps.
QVariant ReadValue(sd_bus_message* M, const QString& AType, const TResolve& AResolve,
                   qsizetype& ABudget)
{
    const QString Sig = BusSignature(AType);
    const char Type = PeekType(M);
    switch (Sig.at(0).unicode()) {
    case 'v':
        return ReadVariant(M, AResolve, ABudget);
    case 'o':
        if (Type != 'o')
            Unfit(QStringLiteral("Object path expected"));
        return AResolve(ReadScalar(M, 'o', ABudget).toString());
    case 'a': {
        const char* Contents = nullptr;
        if (PeekType(M, &Contents) != 'a' || Sig.mid(1) != QLatin1String(Contents))
            Unfit(QStringLiteral("\"%1\" expected").arg(Sig));
        // ReadArray gives an invalid variant for an empty array; toList makes it an empty list, so
        // a declared list stays a list.
        return ReadArray(M, Contents, AResolve, ABudget).toList();
    }
    case '(': {
        if (Type != 'r' || sd_bus_message_enter_container(
                               M, 'r', Sig.mid(1, Sig.size() - 2).toLatin1().constData()) < 0)
            Unfit(QStringLiteral("Structure expected"));
        // The lookup cannot fail here, because a signature with "(" came from the same record.
        const QStringList Fields = BusTypes(FindBusRecord(AType)->Fields);
        QVariantList Values;
        for (const QString& Field : Fields)
            Values.append(ReadValue(M, Field, AResolve, ABudget));
        Check(sd_bus_message_exit_container(M));
        return Values;
    }
    default:
        if (Type != Sig.at(0).toLatin1())
            Unfit(QStringLiteral("\"%1\" expected").arg(Sig));
        return ReadScalar(M, Type, ABudget);
    }
}

// Codes without a name of their own share "HResult". The name is a hint for other clients;
// ThrowBusError takes the code from the body.
QString BusErrorName(HResult ACode)
{
    const QString Base = BusPrefix() + QStringLiteral(".Automation.Error.");
    switch (ACode) {
    case E_FAIL:
        return Base + QStringLiteral("Failed");
    case E_NOTIMPL:
        return Base + QStringLiteral("NotImplemented");
    case E_INVALIDARG:
        return Base + QStringLiteral("InvalidArgument");
    case E_UNEXPECTED:
        return Base + QStringLiteral("Unexpected");
    default:
        return Base + QStringLiteral("HResult");
    }
}

void ReplyBusError(sd_bus_message* ACall, HResult ACode, const QString& ADescription,
                   const QString& ASource)
{
    const QByteArray Name = BusErrorName(ACode).toUtf8();
    const QByteArray Description = ADescription.toUtf8();
    // On the wire the message comes first by itself: the body is (s description, u code, s source).
    const sd_bus_error Error = {Name.constData(),
                                ADescription.isEmpty() ? nullptr : Description.constData(), 0};
    // With an empty description no message is put in, and the body starts with the code.
    // ThrowBusError copes with both forms.
    sd_bus_message* Reply = nullptr;
    if (sd_bus_message_new_method_error(ACall, &Reply, &Error) < 0)
        return;
    const std::uint32_t Code = std::uint32_t(ACode);
    // Given no bus, sd_bus_send uses the one the message was made for. The send takes its own
    // reference, so the unref below is due whether or not it went out.
    if (sd_bus_message_append(Reply, "us", Code, ASource.toUtf8().constData()) >= 0)
        sd_bus_send(nullptr, Reply, nullptr);
    sd_bus_message_unref(Reply);
}

void ReplyPlainError(sd_bus_message* ACall, const QString& AName, const QString& AMessage)
{
    // The text goes through "%s", otherwise a percent sign in it would be read as a format. No
    // code or source follows, so a receiver has just the name to go by.
    sd_bus_reply_method_errorf(ACall, AName.toUtf8().constData(), "%s",
                               AMessage.toUtf8().constData());
}

// Used for errors that bring no code in their body. The ending ".InvalidArgs" counts under every
// prefix, while an unknown method must match in full and gets the code Send throws for a member
// missing from the tables.
HResult BusErrorCode(const QString& AName)
{
    if (AName.endsWith(QLatin1String(".InvalidArgs")))
        return E_INVALIDARG;
    if (AName == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
        return int32_t(0x80020003u);
    return E_UNEXPECTED;
}

void RaiseBusError(const QString& AName, HResult ACode, const QString& ADescription,
                   const QString& ASource)
{
    // The exception is left with the error's name as its text when there is no description.
    throw EOleException(ACode, ADescription.isEmpty() ? AName : ADescription, ASource);
}

void ThrowBusError(sd_bus_message* AReply)
{
    const sd_bus_error* Error = sd_bus_message_get_error(AReply);
    const QString Name = Error && Error->name ? QString::fromUtf8(Error->name) : QString();
    QString Description = Error && Error->message ? QString::fromUtf8(Error->message) : QString();
    // Stays in force when an error under the program's own prefix has no code in its body.
    HResult Code = E_UNEXPECTED;
    QString Source;
    if (Name.startsWith(BusPrefix())) {
        // The message, then the code (u) and the source.
        sd_bus_message_rewind(AReply, true);
        // Skips ahead to the first "u", so the optional description does not matter: in (s, u, s)
        // one text is skipped, in (u, s) none. The loop ends at the end of the body or when a
        // value cannot be skipped.
        for (char Type = PeekType(AReply); Type; Type = PeekType(AReply)) {
            if (Type != 'u') {
                if (sd_bus_message_skip(AReply, nullptr) < 0)
                    break;
                continue;
            }
            std::uint32_t Value = 0;
            const char* Text = nullptr;
            sd_bus_message_read_basic(AReply, 'u', &Value);
            Code = HResult(Value);
            // The source is optional; without it the exception carries an empty one.
            if (PeekType(AReply) == 's' && sd_bus_message_read_basic(AReply, 's', &Text) > 0)
                Source = QString::fromUtf8(Text);
            break;
        }
    } else {
        // Errors of the bus itself, such as a timeout, have no code to read, so the name must do.
        Code = BusErrorCode(Name);
    }
    RaiseBusError(Name, Code, Description, Source);
}

} // namespace kvn::bus
