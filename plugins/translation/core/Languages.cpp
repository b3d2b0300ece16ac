/*
 * Maps Windows language identifiers to ICU locales and derives from them display names, collators,
 * code pages and the lists a user picks a language from. IcuLocaleName is the common test: an
 * empty result means ICU cannot place the identifier, and the callers answer that in their own
 * way, with English, "<unknown>", an exception or the system's code page. Locales and collators
 * are cached per thread, while the table of own names is shared between threads and guarded by a
 * mutex. TLanguageObjects owns the language objects; the sorted lists made from it only point at
 * them.
 */
#include "plugins/translation/core/Languages.h"

#include "main/foundation/CodePage.h"
#include "platform/rtl/Exceptions.h"

#include <unicode/uloc.h>

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <unordered_map>

namespace translation {

namespace {

// The Windows abbreviations of the language identifiers.
const QHash<TLangID, const char*>& WindowsAbbreviations()
{
    // An identifier missing here yields a null pointer from value(), which LangIDToName takes as
    // the sign to use the ISO code instead.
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

// Held for every access to NameTable, whose reference must not be used after the lock is released.
QMutex NameTableLock;
QMap<int, String>& NameTable()
{
    static QMap<int, String> Table;
    return Table;
}

using TIcuDisplay = int32_t (*)(const char*, const char*, UChar*, int32_t, UErrorCode*);

// A name longer than the buffer makes ICU report an overflow, which counts as a failure and gives
// an empty string, not a cut one. A name of exactly 256 units has no terminator but is still
// returned whole, because the length is passed along.
String Display(TIcuDisplay AWhat, const QByteArray& ALocale, const QByteArray& AInLocale)
{
    UChar Buffer[256];
    UErrorCode Status = U_ZERO_ERROR;
    const int32_t Length = AWhat(ALocale.constData(), AInLocale.constData(), Buffer, 256, &Status);
    if (U_FAILURE(Status) || Length <= 0)
        return {};
    return String(reinterpret_cast<const QChar*>(Buffer), std::min<int32_t>(Length, 256));
}

String DisplayName(const QByteArray& ALocale, const QByteArray& AInLocale)
{
    return Display(&uloc_getDisplayName, ALocale, AInLocale);
}

// The language alone, without its country, as the system's language-name items give it.
String DisplayLanguage(const QByteArray& ALocale, const QByteArray& AInLocale)
{
    return Display(&uloc_getDisplayLanguage, ALocale, AInLocale);
}

} // namespace

QByteArray IcuLocaleName(TLocaleID ALocale)
{
    char Buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode Status = U_ZERO_ERROR;
    const int32_t Length = uloc_getLocaleForLCID(ALocale, Buffer, sizeof Buffer, &Status);
    // ICU's root locale stands for no language, so it is treated like a failed lookup.
    if (U_FAILURE(Status) || Length <= 0 || qstrcmp(Buffer, "root") == 0)
        return {};
    return QByteArray(Buffer, Length);
}

const QLocale& LocaleOf(TLocaleID ALocale)
{
    // One cache per thread needs no lock. Elements of an unordered_map stay where they are when it
    // grows, so a returned reference remains valid through later calls, but only until its thread
    // ends.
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
        // Built from LocaleOf, so an unknown identifier gets a collator with English rules rather
        // than a failure.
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
        // The lock ends with this block, so the ICU lookup of kind 2 runs without it. An own name
        // that is empty, as from "1030=", counts as none and falls through too.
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
    // Locked across clearing and refilling, so another thread never reads a half-filled table.
    QMutexLocker Lock(&NameTableLock);
    NameTable().clear();
    for (const String& Entry : AText.split(u';', Qt::SkipEmptyParts)) {
        // Only the first "=" divides, so a name may contain more of them. Without any, Equals is
        // -1 and left() returns the whole entry: "1030" alone converts to a number, and the test
        // Equals > 0 is what rejects it. For an identifier given twice the later name wins.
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

TLangID MakeLangID(int APrimary, int ASub)
{
    // Computed in 64 bits so that a large sublanguage is still seen as out of range instead of
    // overflowing. Primary 6 with sublanguage 1 gives 6 | 1024 = 1030.
    const int64_t Value = int64_t(APrimary) | (int64_t(ASub) << 10);
    if (APrimary < 0 || ASub < 0 || Value > 0xFFFF)
        throw ERangeError(QStringLiteral("Range check error"));
    return TLangID(Value);
}

TLocaleID MakeLCID(int ALangID, int ASortID)
{
    if (ALangID < 0 || ALangID > 0xFFFF || ASortID < 0 || ASortID > 0xFFFF)
        throw ERangeError(QStringLiteral("Range check error"));
    // Sort 1 with language 1031 (0x0407) gives 0x10407.
    return (TLocaleID(ASortID) << 16) | TLocaleID(ALangID);
}

String GetLocaleString(TLocaleID ALocale, uint32_t AItem)
{
    if (IcuLocaleName(ALocale).isEmpty())
        throw EConvertError(QStringLiteral("Unknown locale %1").arg(ALocale));
    // Drops the sort identifier: the abbreviation, the localized name and the code page depend on
    // the language alone.
    const TLangID Lang = TLangID(ALocale & 0xFFFF);
    switch (AItem) {
    case LOCALE_SABBREVLANGNAME:
        return LangIDToName(Lang, 0);
    case LOCALE_SENGLANGUAGE:
        return DisplayLanguage(IcuLocaleName(ALocale), "en");
    case LOCALE_SLANGUAGE:
        return LangIDToName(Lang, 2);
    case LOCALE_SNATIVELANGNAME:
        return DisplayLanguage(IcuLocaleName(ALocale), IcuLocaleName(ALocale));
    case LOCALE_IDEFAULTANSICODEPAGE:
        // Empty when the language has no code of its own; CheckLanguageCodepages turns that into
        // 0.
        return LanguageCodeFromId(Lang).isEmpty() ? String()
                                                  : String::number(GetLanguageAnsiCodePage(Lang));
    default:
        throw EConvertError(
            QStringLiteral("Unknown locale item %1 for locale %2").arg(AItem).arg(ALocale));
    }
}

int TypedLanguageIndex(const QStringList& ANames, const std::vector<TLangID>& ALangs,
                       const String& ATyped)
{
    // An empty text is a prefix of every name and would otherwise pick an entry.
    if (ATyped.isEmpty())
        return -1;
    std::vector<int> Matches;
    int Exact = -1;
    for (int I = 0; I < ANames.size() && std::size_t(I) < ALangs.size(); ++I)
        if (ANames[I].startsWith(ATyped, Qt::CaseInsensitive)) {
            Matches.push_back(I);
            // A prefix of the same length is the whole name, apart from case.
            if (Exact < 0 && ANames[I].size() == ATyped.size())
                Exact = I;
        }
    if (Matches.empty())
        return -1;
    // A language's countries are listed alphabetically: the first is rarely the one meant, and a
    // region Qt does not name ("en_029") is listed as the bare language. The locales compare by
    // their ICU names: Qt takes such a region for the main one.
    const QLocale::Language Language = LocaleOf(ALangs[std::size_t(Matches[0])]).language();
    const QString System = QLocale::system().name();
    const QString Main = QLocale(Language).name();
    int MainIndex = -1;
    for (const int I : Matches) {
        const TLangID Lang = ALangs[std::size_t(I)];
        // The first match decides the language; matches of other languages are passed over here.
        if (LocaleOf(Lang).language() != Language)
            continue;
        const QString Name = QString::fromLatin1(IcuLocaleName(Lang));
        // The system's country wins at once. With "German (Austria)", "German (Germany)" and
        // "German (Switzerland)" listed, "german" picks the third on a de_CH system and, through
        // MainIndex, the second on an en_US one.
        if (Name == System)
            return I;
        if (MainIndex < 0 && Name == Main)
            MainIndex = I;
    }
    return MainIndex >= 0 ? MainIndex : Exact >= 0 ? Exact : Matches[0];
}

TLangID SystemDefaultLanguage()
{
    const uint32_t Id = uloc_getLCID(QLocale::system().name().toLatin1().constData());
    return Id == 0 ? TLangID(1033) : TLangID(Id & 0xFFFF);
}

int DefaultAnsiCodePage(TLangID ALangID)
{
    // Both tests are needed: the identifier may be unknown to ICU, or known but without a language
    // code.
    if (IcuLocaleName(ALangID).isEmpty() || LanguageCodeFromId(ALangID).isEmpty())
        return SystemAnsiCodePage();
    return GetLanguageAnsiCodePage(ALangID);
}

int TLangStringList::IndexOfLocaleID(TLocaleID ALocaleID) const
{
    // The index holds only until the next Sort, which moves the entries.
    for (std::size_t I = 0; I < FObjects.size(); ++I)
        if (FObjects[I]->LocaleID() == ALocaleID)
            return int(I);
    return -1;
}

void TLangStringList::Add(const String& AName, TLanguageObject* AObject)
{
    // Name and object share one index, so both lists must always grow together.
    FNames.append(AName);
    FObjects.push_back(AObject);
}

void TLangStringList::Sort()
{
    // Sorts positions instead of the names, so one order can be applied to both lists: "b", "A"
    // gives 1, 0. Being stable, it keeps entries with equal names in the order they were added.
    std::vector<int> Order(FObjects.size());
    for (std::size_t I = 0; I < Order.size(); ++I)
        Order[I] = int(I);
    std::stable_sort(Order.begin(), Order.end(), [this](int A, int B) {
        return FNames[A].compare(FNames[B], Qt::CaseInsensitive) < 0;
    });
    QStringList Names;
    std::vector<TLanguageObject*> Objects;
    for (int I : Order) {
        Names.append(FNames[I]);
        Objects.push_back(FObjects[std::size_t(I)]);
    }
    FNames = std::move(Names);
    FObjects = std::move(Objects);
}

TLanguageObjects::TLanguageObjects()
{
    std::vector<TLocaleID> Ids;
    const int32_t Available = uloc_countAvailable();
    for (int32_t I = 0; I < Available; ++I) {
        // ICU returns 0 for a locale without a Windows identifier. The upper limit below keeps the
        // later cast to TLangID from losing bits.
        const uint32_t Id = uloc_getLCID(uloc_getAvailable(I));
        // Languages of a country only (a neutral id has no sublanguage), as the system lists
        // them, and only ids that name a locale back.
        if (Id != 0 && Id <= 0xFFFF && (Id & 0xFC00) != 0 && !IcuLocaleName(Id).isEmpty())
            Ids.push_back(Id);
    }
    // Several ICU locales can share an identifier; unique() removes only neighbours, so the sort
    // has to come first.
    std::sort(Ids.begin(), Ids.end());
    Ids.erase(std::unique(Ids.begin(), Ids.end()), Ids.end());
    // The name is fixed here in the user's language of this moment; a later change of the default
    // locale does not reach it.
    for (TLocaleID Id : Ids)
        FObjects.push_back(std::make_unique<TLanguageObject>(LangIDToName(TLangID(Id), 2), Id));
}

std::unique_ptr<TLangStringList> TLanguageObjects::GetSortedList() const
{
    // The list holds plain pointers into FObjects and must not be used after this object is gone.
    auto List = std::make_unique<TLangStringList>();
    for (const auto& Object : FObjects)
        List->Add(Object->Name(), Object.get());
    List->Sort();
    return List;
}

namespace {

void ConvertibleCodepages(TCodepageArray& ACodepages)
{
    static const uint32_t Windows[] = {
        37,    437,   500,   708,   720,   737,   775,   850,   852,   855,   857,   858,   860,
        861,   862,   863,   864,   865,   866,   869,   870,   874,   875,   932,   936,   949,
        950,   1026,  1047,  1140,  1141,  1142,  1143,  1144,  1145,  1146,  1147,  1148,  1149,
        1200,  1201,  1250,  1251,  1252,  1253,  1254,  1255,  1256,  1257,  1258,  1361,  10000,
        10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10010, 10017, 10021, 10029, 10079,
        10081, 10082, 12000, 12001, 20127, 20866, 20932, 20936, 20949, 21866, 28591, 28592, 28593,
        28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605, 38598, 50220, 50221, 50222, 50225,
        51932, 51936, 51949, 52936, 54936, 65000, 65001};
    // Whatever the caller's array held is discarded. Filtering keeps the table's order, so the
    // table has to stay ascending for the result to be so.
    ACodepages.clear();
    for (uint32_t CodePage : Windows)
        if (IsCodePageSupported(int(CodePage)))
            ACodepages.push_back(CodePage);
}

} // namespace

void TCodepages::GetInstalled(TCodepageArray& ACodepages)
{
    ConvertibleCodepages(ACodepages);
}

void TCodepages::GetSupported(TCodepageArray& ACodepages)
{
    ConvertibleCodepages(ACodepages);
}

bool IsLanguageInstalled(TLangID ALangID)
{
    // The locale has to be tested as well: for an unknown language DefaultAnsiCodePage answers
    // with the system's code page, which says nothing about that language.
    return !IcuLocaleName(ALangID).isEmpty() && IsCodePageSupported(DefaultAnsiCodePage(ALangID));
}

bool CheckLanguageCodepages(const TLangIDArray& ALanguages, const TCheckLanguageCallback& ACallback,
                            void* AUserData)
{
    for (TLangID Lang : ALanguages) {
        if (IsLanguageInstalled(Lang) || !ACallback)
            continue;
        // GetLocaleString throws for a locale ICU cannot place, so such a language gets an empty
        // text, which becomes code page 0.
        const String CodePage = IcuLocaleName(Lang).isEmpty()
                                    ? String()
                                    : GetLocaleString(Lang, LOCALE_IDEFAULTANSICODEPAGE);
        bool Cancel = false;
        ACallback(AUserData, Lang, CodePage.toInt(), Cancel);
        // Stops at the first cancel; the languages after it are not reported.
        if (Cancel)
            return false;
    }
    return true;
}

} // namespace translation
