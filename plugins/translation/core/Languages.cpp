#include "plugins/translation/core/Languages.h"

#include <unicode/uloc.h>

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QStringList>

#include <unordered_map>

namespace translation {

namespace {

// The Windows abbreviations of the language identifiers.
const QHash<TLangID, const char*>& WindowsAbbreviations()
{
    static const QHash<TLangID, const char*> Table{
        {1025, "ARA"}, {1026, "BGR"}, {1027, "CAT"}, {1028, "CHT"}, {1029, "CSY"}, {1030, "DAN"},
        {1031, "DEU"}, {1032, "ELL"}, {1033, "ENU"}, {1034, "ESP"}, {1035, "FIN"}, {1036, "FRA"},
        {1037, "HEB"}, {1038, "HUN"}, {1039, "ISL"}, {1040, "ITA"}, {1041, "JPN"}, {1042, "KOR"},
        {1043, "NLD"}, {1044, "NOR"}, {1045, "PLK"}, {1046, "PTB"}, {1047, "RMC"}, {1048, "ROM"},
        {1049, "RUS"}, {1050, "HRV"}, {1051, "SKY"}, {1052, "SQI"}, {1053, "SVE"}, {1054, "THA"},
        {1055, "TRK"}, {1056, "URD"}, {1057, "IND"}, {1058, "UKR"}, {1059, "BEL"}, {1060, "SLV"},
        {1061, "ETI"}, {1062, "LVI"}, {1063, "LTH"}, {1065, "FAR"}, {1066, "VIT"}, {1067, "HYE"},
        {1068, "AZE"}, {1069, "EUQ"}, {1071, "MKI"}, {1078, "AFK"}, {1079, "KAT"}, {1080, "FOS"},
        {1081, "HIN"}, {1086, "MSL"}, {1087, "KKZ"}, {1089, "SWK"}, {1091, "UZB"}, {1092, "TTT"},
        {1106, "CYM"}, {1110, "GLC"}, {2052, "CHS"}, {2055, "DES"}, {2057, "ENG"}, {2058, "ESM"},
        {2060, "FRB"}, {2064, "ITS"}, {2067, "NLB"}, {2068, "NON"}, {2070, "PTG"}, {2074, "SRL"},
        {2077, "SVF"}, {2108, "IRE"}, {3076, "ZHH"}, {3079, "DEA"}, {3081, "ENA"}, {3082, "ESN"},
        {3084, "FRC"}, {3098, "SRB"}, {4100, "ZHI"}, {4103, "DEL"}, {4105, "ENC"}, {4108, "FRS"},
        {5127, "DEC"}, {5129, "ENZ"}, {5132, "FRL"}, {6153, "ENI"}, {7177, "ENS"}};
    return Table;
}

QMutex NameTableLock;
QMap<int, String>& NameTable()
{
    static QMap<int, String> Table;
    return Table;
}

String DisplayName(const QByteArray& ALocale, const QByteArray& AInLocale)
{
    UChar Buffer[256];
    UErrorCode Status = U_ZERO_ERROR;
    const int32_t Length =
        uloc_getDisplayName(ALocale.constData(), AInLocale.constData(), Buffer, 256, &Status);
    if (U_FAILURE(Status) || Length <= 0)
        return {};
    return String(reinterpret_cast<const QChar*>(Buffer), std::min<int32_t>(Length, 256));
}

} // namespace

QByteArray IcuLocaleName(TLocaleID ALocale)
{
    char Buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode Status = U_ZERO_ERROR;
    const int32_t Length = uloc_getLocaleForLCID(ALocale, Buffer, sizeof Buffer, &Status);
    if (U_FAILURE(Status) || Length <= 0 || qstrcmp(Buffer, "root") == 0)
        return {};
    return QByteArray(Buffer, Length);
}

const QLocale& LocaleOf(TLocaleID ALocale)
{
    thread_local std::unordered_map<TLocaleID, QLocale> Cache;
    auto It = Cache.find(ALocale);
    if (It == Cache.end()) {
        const QByteArray Name = IcuLocaleName(ALocale);
        // An unknown locale compares as English: the C locale's collator ignores no case.
        It = Cache
                 .emplace(ALocale, Name.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                  : QLocale(QString::fromLatin1(Name)))
                 .first;
    }
    return It->second;
}

const QCollator& LocaleCollator(TLocaleID ALocale)
{
    thread_local std::unordered_map<TLocaleID, QCollator> Cache;
    auto It = Cache.find(ALocale);
    if (It == Cache.end()) {
        QCollator Collator(LocaleOf(ALocale));
        Collator.setCaseSensitivity(Qt::CaseInsensitive);
        It = Cache.emplace(ALocale, std::move(Collator)).first;
    }
    return It->second;
}

String LangIDToName(TLangID ALangID, int AKind)
{
    const QByteArray Locale = IcuLocaleName(ALangID);
    if (Locale.isEmpty())
        return QStringLiteral("<unknown>");
    switch (AKind) {
    case 0: {
        if (const char* Abbreviation = WindowsAbbreviations().value(ALangID))
            return QString::fromLatin1(Abbreviation);
        return QString::fromLatin1(uloc_getISO3Language(Locale.constData())).toUpper();
    }
    case 1:
        return DisplayName(Locale, "en");
    case 3: {
        QMutexLocker Lock(&NameTableLock);
        const String Own = NameTable().value(ALangID);
        if (!Own.isEmpty())
            return Own;
        [[fallthrough]];
    }
    case 2:
        return DisplayName(Locale, QLocale().name().toLatin1());
    case 4:
        return DisplayName(Locale, Locale);
    default:
        return QStringLiteral("<unknown>");
    }
}

void SetLanguageNameList(const String& AText)
{
    QMutexLocker Lock(&NameTableLock);
    NameTable().clear();
    for (const String& Entry : AText.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype Equals = Entry.indexOf(u'=');
        bool Ok = false;
        const int Id = Entry.left(Equals).toInt(&Ok);
        if (Equals > 0 && Ok)
            NameTable().insert(Id, Entry.mid(Equals + 1));
    }
}

String LangsToName(TLangID ALang, const TLangIDArray& ADestLangs)
{
    QStringList Targets;
    for (TLangID Lang : ADestLangs)
        Targets.append(LangIDToName(Lang, 0));
    return LangIDToName(ALang, 0) + QStringLiteral(" - ") + Targets.join(u' ');
}

} // namespace translation
