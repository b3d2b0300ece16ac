// The automation values as a QtDBus client has them (arguments of QDBusMessage: QDBusVariant,
// QDBusObjectPath, structures as QDBusArgument), for the tests that drive the program's server
// as an outside QtDBus client would; the program itself marshals with sd-bus (BusValues.h).

#include "automation/model/tests/QtDBusValues.h"

#include "platform/automation/LateBinding.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <algorithm>

namespace kvn::bus::qt {

namespace {

// Declared ahead because the two functions call each other: mixed arrays convert their elements
// through VariantToBus, which hands nested lists back to ArrayToBus.
QVariant VariantToBus(const QVariant& V, const TPublish& APublish);

// An array whose elements are all of one type: ad of Doubles, ai of Integers; else av.
QVariant ArrayToBus(const QVariantList& AItems, const TPublish& APublish)
{
    // The test for emptiness is needed because std::all_of is true for an empty range, and an
    // empty list would then leave as ad instead of av. The types must match exactly: [1.5, 2.0]
    // becomes ad, but [1, 2.0] stays av.
    const auto AllOf = [&AItems](QMetaType AType) {
        return !AItems.isEmpty() &&
               std::all_of(AItems.begin(), AItems.end(),
                           [AType](const QVariant& V) { return V.metaType() == AType; });
    };
    if (AllOf(QMetaType::fromType<double>())) {
        QList<double> Numbers;
        for (const QVariant& Item : AItems)
            Numbers.append(Item.toDouble());
        return QVariant::fromValue(Numbers);
    }
    if (AllOf(QMetaType::fromType<int>())) {
        QList<int> Numbers;
        for (const QVariant& Item : AItems)
            Numbers.append(Item.toInt());
        return QVariant::fromValue(Numbers);
    }
    QVariantList Inner;
    for (const QVariant& Item : AItems)
        Inner.append(VariantToBus(Item, APublish));
    return Inner;
}

// The inner value of a variant on the bus: i, x, d, s, b, y, n, o, as, ad, ai, av (arrays from 0,
// EMPTY and NULL an empty av), ay (bytes: pictures, drawn pages, stream forms).
QVariant VariantToBus(const QVariant& V, const TPublish& APublish)
{
    const QMetaType T = V.metaType();
    // Checked first, so that an invalid or null value does not reach the conversions below.
    // ArrayFromBus turns the empty array back into an invalid QVariant.
    if (!V.isValid() || KvnIsNull(V))
        return QVariantList();
    // Currency, date and error values leave as their bare contents and lose their type:
    // VariantFromBus has no branch that rebuilds them.
    if (T == QMetaType::fromType<KvnCurrency>())
        return qlonglong(V.value<KvnCurrency>().Value);
    if (T == QMetaType::fromType<KvnDate>())
        return V.value<KvnDate>().Value;
    if (T == QMetaType::fromType<KvnErrorValue>())
        return V.value<KvnErrorValue>().Code;
    if (T == QMetaType::fromType<KvnObjectValue>())
        return QVariant::fromValue(QDBusObjectPath(APublish(V)));
    // Widened to x because u is not among the inner types listed above: 4000000000 does not fit an
    // int but stays positive here.
    if (T == QMetaType::fromType<uint>())
        return qlonglong(V.toUInt());
    if (T == QMetaType::fromType<QStringList>())
        return V;
    // Of a KvnArrayValue just the items cross, so the reader gets a plain list counted from 0.
    if (T == QMetaType::fromType<QVariantList>() || T == QMetaType::fromType<KvnArrayValue>()) {
        return ArrayToBus(T == QMetaType::fromType<KvnArrayValue>() ? V.value<KvnArrayValue>().Items
                                                                    : V.toList(),
                          APublish);
    }
    if (T == QMetaType::fromType<int>() || T == QMetaType::fromType<qlonglong>() ||
        T == QMetaType::fromType<double>() || T == QMetaType::fromType<QString>() ||
        T == QMetaType::fromType<bool>() || T == QMetaType::fromType<uchar>() ||
        T == QMetaType::fromType<short>() || T == QMetaType::fromType<QByteArray>())
        return V;
    // Other types go as text; one that QVariant cannot convert gives an empty string.
    return V.toString();
}

QVariant ArrayFromBus(const QDBusArgument& AArg, const TResolve& AResolve);

// A received inner value as the automation variant it stands for.
QVariant VariantFromBus(const QVariant& AInner, const TResolve& AResolve)
{
    const QMetaType T = AInner.metaType();
    if (T == QMetaType::fromType<QDBusObjectPath>())
        return AResolve(AInner.value<QDBusObjectPath>().path());
    if (T == QMetaType::fromType<QDBusVariant>())
        return VariantFromBus(AInner.value<QDBusVariant>().variant(), AResolve);
    // QtDBus leaves containers it has no ready type for, such as av, packed in a QDBusArgument. An
    // array is unpacked here; a structure or a map raises an error.
    if (T == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument Arg = AInner.value<QDBusArgument>();
        if (Arg.currentType() == QDBusArgument::ArrayType)
            return ArrayFromBus(Arg, AResolve);
        RaiseInvalidArgument(QStringLiteral("Unsupported variant on the bus"));
    }
    if (T == QMetaType::fromType<QStringList>())
        return AInner;
    // Arrays of one number type, should they arrive whole.
    if (T == QMetaType::fromType<QList<double>>() || T == QMetaType::fromType<QList<int>>()) {
        const QVariantList Items = AInner.toList();
        // Empty becomes an invalid QVariant, as in ArrayFromBus, so both routes give the same
        // result.
        return Items.isEmpty() ? QVariant() : QVariant(Items);
    }
    // An int holds the whole ushort range, 0 to 65535, without a change of sign.
    if (T == QMetaType::fromType<ushort>())
        return int(AInner.value<ushort>());
    if (T == QMetaType::fromType<qulonglong>())
        return AInner.toLongLong();
    return AInner;
}

QVariant ArrayFromBus(const QDBusArgument& AArg, const TResolve& AResolve)
{
    QVariantList Items;
    // AArg is const, which selects the reading overload of beginArray; the non-const one starts
    // writing.
    AArg.beginArray();
    while (!AArg.atEnd()) {
        QVariant Item;
        // Elements of av are variants and are streamed into a QDBusVariant; those of ad or ai come
        // straight from asVariant. Both ways step past the element, which is what lets atEnd
        // become true.
        if (AArg.currentType() == QDBusArgument::VariantType) {
            QDBusVariant Inner;
            AArg >> Inner;
            Item = VariantFromBus(Inner.variant(), AResolve);
        } else {
            Item = VariantFromBus(AArg.asVariant(), AResolve);
        }
        Items.append(Item);
    }
    AArg.endArray();
    // An empty array stands for EMPTY and NULL.
    if (Items.isEmpty())
        return QVariant();
    return Items;
}

} // namespace

QVariant ToBus(const QVariant& AValue, const QString& AType, const TPublish& APublish)
{
    const QString Sig = BusSignature(AType);
    // The first character of the signature picks the conversion, so the signature must not be
    // empty. The declared type rules here, not the type of the value: an int 3 for a d parameter
    // leaves as 3.0.
    switch (Sig.at(0).unicode()) {
    case 'i':
        return KvnVariantToNumber<int>(AValue);
    case 'u':
        return KvnVariantToNumber<uint>(AValue);
    case 'x':
        return KvnVariantToNumber<qlonglong>(AValue);
    // fromValue keeps the short; the QVariant constructor would promote it to int and the argument
    // would go out as i. The same holds for uchar below.
    case 'n':
        return QVariant::fromValue(KvnVariantToNumber<short>(AValue));
    case 'y':
        return QVariant::fromValue(KvnVariantToNumber<uchar>(AValue));
    case 'b':
        return KvnVariantToBool(AValue);
    case 'd':
        return KvnVariantToNumber<double>(AValue);
    case 's':
        return KvnVariantToString(AValue);
    // The QDBusVariant wrapper makes the argument a v; without it the inner value would travel
    // under its own type.
    case 'v':
        return QVariant::fromValue(QDBusVariant(VariantToBus(AValue, APublish)));
    case 'o':
        return QVariant::fromValue(QDBusObjectPath(APublish(AValue)));
    default: {
        // A record: its fields as a structure; the value is a list of the field values.
        const TBusRecord* R = FindBusRecord(AType);
        const QStringList Fields = BusTypes(R->Fields);
        // Fields are written as ints in the order the record lists them. Values missing at the end
        // become 0 and surplus ones are dropped: for three fields, [5, 7] sends 5, 7, 0.
        const QVariantList Values = AValue.toList();
        QDBusArgument Arg;
        Arg.beginStructure();
        for (qsizetype K = 0; K < Fields.size(); ++K)
            Arg << KvnVariantToNumber<int>(Values.value(K, 0));
        Arg.endStructure();
        return QVariant::fromValue(Arg);
    }
    }
}

QVariant FromBus(const QVariant& AArgument, const QString& AType, const TResolve& AResolve)
{
    const QString Sig = BusSignature(AType);
    switch (Sig.at(0).unicode()) {
    case 'v':
        // The type is tested before value is called, because value reports no error on a mismatch
        // but hands back a default object.
        if (AArgument.metaType() != QMetaType::fromType<QDBusVariant>())
            RaiseInvalidArgument(QStringLiteral("Variant expected"));
        return VariantFromBus(AArgument.value<QDBusVariant>().variant(), AResolve);
    case 'o':
        if (AArgument.metaType() != QMetaType::fromType<QDBusObjectPath>())
            RaiseInvalidArgument(QStringLiteral("Object path expected"));
        return AResolve(AArgument.value<QDBusObjectPath>().path());
    case '(': {
        const TBusRecord* R = FindBusRecord(AType);
        const QStringList Fields = BusTypes(R->Fields);
        if (AArgument.metaType() != QMetaType::fromType<QDBusArgument>())
            RaiseInvalidArgument(QStringLiteral("Structure expected"));
        // Being const, Arg reads the structure; the non-const Arg in ToBus writes one with calls
        // of the same names.
        const QDBusArgument Arg = AArgument.value<QDBusArgument>();
        QVariantList Values;
        Arg.beginStructure();
        for (qsizetype K = 0; K < Fields.size(); ++K) {
            int Field = 0;
            Arg >> Field;
            Values.append(Field);
        }
        Arg.endStructure();
        return Values;
    }
    default:
        return AArgument;
    }
}

void ThrowBusError(const QDBusMessage& AReply)
{
    const QVariantList Args = AReply.arguments();
    const QString Name = AReply.errorName();
    HResult Code = E_UNEXPECTED;
    QString Source;
    QString Description = AReply.errorMessage();
    if (Name.startsWith(BusPrefix())) {
        // The message, then the code (u) and the source.
        Code = E_UNEXPECTED;
        // The first uint is taken as the code and the argument behind it as the source. With ("Bad
        // page", 2147942487, "App") the loop stops at K = 1, giving code 0x80070057 and source
        // "App". Without a uint the code stays E_UNEXPECTED and the source empty.
        for (qsizetype K = 0; K < Args.size(); ++K)
            if (Args[K].metaType() == QMetaType::fromType<uint>()) {
                Code = HResult(Args[K].toUInt());
                Source = Args.value(K + 1).toString();
                break;
            }
    } else {
        // Names outside the program's prefix have their code looked up from the name, and the
        // source stays empty.
        Code = BusErrorCode(Name);
    }
    RaiseBusError(Name, Code, Description, Source);
}

} // namespace kvn::bus::qt
