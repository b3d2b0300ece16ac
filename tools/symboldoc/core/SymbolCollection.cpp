/*
 * Finds the symbol files that a library text or a project's name list stands for, and counts them
 * in the background. Library texts are normalised and split into masks, which one TSearch walks
 * folder by folder; project names are only matched as text, without looking at the disk.
 * TSymbolCounter runs the same library search on a pool thread and posts the count back to its
 * context object. Its shared state holds a generation number by which a worker or a posted report
 * finds out that it has been superseded.
 */
#include "tools/symboldoc/core/SymbolCollection.h"

#include "tools/symboldoc/core/SymbolMasks.h"

#include "plugins/base/KvnDefs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <vector>

namespace symboldoc {

namespace {

constexpr int CountingLimit = 1000;

// A mask's folder and its file pattern.
std::pair<String, String> SplitMask(const String& AMask)
{
    const qsizetype Slash = std::max(AMask.lastIndexOf(u'/'), AMask.lastIndexOf(u'\\'));
    // "lib/A*.SYM" gives "lib" and "A*.SYM"; a mask without a separator is searched in the current
    // folder.
    return {Slash < 0 ? QStringLiteral(".") : AMask.left(Slash), AMask.mid(Slash + 1)};
}

// The entries of a normalised library text.
QStringList MaskEntries(const String& ALibraryText, const String& ASymbolDir, TKvnDefs& ADefs)
{
    QStringList Entries;
    const String Masks = NormaliseSymbolMask(ALibraryText, ASymbolDir, ADefs);
    for (const String& Mask : Masks.split(QRegularExpression(QStringLiteral("[;|]")))) {
        const String Trimmed = Mask.trimmed();
        if (!Trimmed.isEmpty())
            Entries << Trimmed;
    }
    return Entries;
}

// One object serves all masks of a library, so overlapping masks list a file once and the counting
// limit holds for the whole library, not for each folder. Options is a reference and has to
// outlive the search.
struct TSearch {
    const TLibrarySearch& Options;
    QStringList Found;
    std::set<String> Listed;
    int Visits = 0;
    bool Abandoned = false;

    void Run(const String& AMask)
    {
        if (Abandoned)
            return;
        if (Options.Counting && Visits > CountingLimit)
            Abandoned = true;
        ++Visits;
        const auto [Folder, Pattern] = SplitMask(AMask);
        const QDir Dir(Folder);
        // Name filters without QDir::CaseSensitive match in any case.
        for (const QFileInfo& Entry :
             Dir.entryInfoList({Pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            // Counted before the filters: the limit bounds the entries looked at, so a folder full
            // of other files uses it up too.
            ++Visits;
            if (Options.LastModifiedOnly && !(Entry.lastModified().date() > Options.Date))
                continue;
            // Needed because a mask may be as wide as "*", and sub-folders are searched with "*.*"
            // whatever the mask's own pattern was.
            if (!IsSymbolFile(Entry.fileName()))
                continue;
            const String Name = Dir.filePath(Entry.fileName());
            // Compares paths with their case, unlike FilterProjectSymbolFiles, so two files
            // differing only in case both stay.
            if (Listed.insert(Name).second)
                Found << Name;
        }
        // A folder of more than the limit gives up too, sub-folders or not.
        if (Options.Counting && Visits > CountingLimit)
            Abandoned = true;
        // The recursion below ends because links are left out: a link to a folder above would lead
        // back into the same tree.
        if (!Options.SubFolders || Abandoned)
            return;
        // Plain folders only: no links, no dot-folders.
        for (const QFileInfo& Entry :
             Dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
            ++Visits;
            if (Entry.fileName().startsWith(u'.'))
                continue;
            Run(Dir.filePath(Entry.fileName()) + QStringLiteral("/*.*"));
        }
    }
};

} // namespace

bool IsSymbolFile(const String& AName)
{
    return AName.endsWith(QLatin1String(".SYM"), Qt::CaseInsensitive) ||
           AName.endsWith(QLatin1String(".TYP"), Qt::CaseInsensitive);
}

void DropConfigurationSymbols(QStringList& ANames)
{
    // Looks for the text anywhere in the name, folders included, and minds its case.
    ANames.removeIf(
        [](const String& AName) { return AName.contains(QLatin1String("GRAPHPLAN_CONFIG_SYM")); });
}

QStringList FilterProjectSymbolFiles(const QStringList& ANames, const String& AMask, bool AUseMask,
                                     const String& ASymbolDir, TKvnDefs& ADefs)
{
    QStringList Names;
    std::set<String> Listed;
    // The upper-case form is only the key: of "a.sym" and "A.SYM" the first one met stays, in its
    // own spelling.
    for (const String& Name : ANames)
        if (!Name.isEmpty() && Listed.insert(Name.toUpper()).second)
            Names << Name;
    if (AUseMask) {
        // "*" and "?" match across folders too: the masks are matched against whole names.
        std::vector<QRegularExpression> Masks;
        const String Normal = NormaliseSymbolMask(
            AMask.trimmed().isEmpty() ? QStringLiteral("*") : AMask, ASymbolDir, ADefs);
        for (const String& Mask : Normal.split(QRegularExpression(QStringLiteral("[;|]")))) {
            if (Mask.trimmed().isEmpty())
                continue;
            // Escaping has to come first. It turns "*" into "\*", which is then replaced by ".*";
            // the other way round the new dots would be escaped as well. "A?.SYM" ends as
            // "A.\.SYM".
            String Pattern = QRegularExpression::escape(Mask.trimmed());
            Pattern.replace(QStringLiteral("\\*"), QStringLiteral(".*"))
                .replace(QStringLiteral("\\?"), QStringLiteral("."));
            Masks.emplace_back(QRegularExpression::anchoredPattern(Pattern),
                               QRegularExpression::CaseInsensitiveOption);
        }
        Names.removeIf([&](const String& AName) {
            // The pattern is anchored, so a mask has to cover the whole name. Without any mask
            // none_of holds for each name and the list becomes empty.
            return std::none_of(Masks.begin(), Masks.end(), [&](const QRegularExpression& M) {
                return M.match(AName).hasMatch();
            });
        });
    }
    DropConfigurationSymbols(Names);
    return Names;
}

std::optional<QStringList> CollectLibrarySymbolFiles(const String& ALibraryText,
                                                     const TLibrarySearch& ASearch,
                                                     const String& ASymbolDir, TKvnDefs& ADefs)
{
    TSearch Search{ASearch, {}, {}, 0, false};
    for (const String& Mask : MaskEntries(ALibraryText, ASymbolDir, ADefs))
        Search.Run(Mask);
    // Nothing is returned instead of a partial list, so a search that gave up can't be taken for a
    // small or an empty library.
    if (Search.Abandoned)
        return std::nullopt;
    DropConfigurationSymbols(Search.Found);
    return Search.Found;
}

QStringList MissingLibraryFolders(const String& ALibraryText, const String& ASymbolDir,
                                  TKvnDefs& ADefs)
{
    QStringList Missing;
    for (const String& Mask : MaskEntries(ALibraryText, ASymbolDir, ADefs)) {
        const auto [Folder, Pattern] = SplitMask(Mask);
        String Named;
        // A missing folder is reported as the folder, not as its mask. Where the folder exists, a
        // missing "lib/Old.SYM" is reported as "lib/Old", but a missing "lib/Old.TYP" with its
        // extension.
        if (!QFileInfo(Folder).isDir())
            Named = Folder;
        // A name without a wildcard is a folder that does not exist (the mask took it for a
        // symbol file) or a missing symbol file.
        else if (!Pattern.contains(u'*') && !Pattern.contains(u'?') && !QFileInfo::exists(Mask))
            Named = Pattern.endsWith(QLatin1String(".SYM"), Qt::CaseInsensitive)
                        ? QDir(Folder).filePath(Pattern.chopped(4))
                        : Mask;
        if (!Named.isEmpty() && !Missing.contains(Named))
            Missing << Named;
    }
    return Missing;
}

// The state is shared with the workers and the posted reports, which may still hold it when the
// counter is gone. Context and Report are set here, before the first worker starts, and not
// changed later.
TSymbolCounter::TSymbolCounter(QObject* AContext, std::function<void(int)> AReport)
    : FState(std::make_shared<TState>())
{
    FState->Context = AContext;
    FState->Report = std::move(AReport);
}

TSymbolCounter::~TSymbolCounter()
{
    // Requests are numbered from 1, so -1 matches none of them: waiting workers return at once and
    // reports already posted do nothing. A search under way is not interrupted; the wait lasts
    // until it has finished or given up at the limit.
    FState->Generation = -1;
    FPool.waitForDone();
}

void TSymbolCounter::Request(const String& ALibraryText, TLibrarySearch ASearch,
                             const String& ASymbolDir, TKvnDefs& ADefs)
{
    ASearch.Counting = true;
    // The worker gets folders and aliases read here, in a copy of its own.
    (void)ADefs.Aliases();
    (void)ADefs.SystemDirectory();
    // A home folder that can't be determined does not stop the request; the exception ends here.
    try {
        (void)ADefs.HomeDirectory();
    } catch (const std::exception&) {
    }
    // From here on all earlier requests are out of date, without a lock or a queue to clear.
    const int Generation = ++FState->Generation;
    FPool.start(
        [State = FState, Defs = ADefs, ALibraryText, ASearch, ASymbolDir, Generation]() mutable {
            // Spares the search when a newer request came while this one waited for a thread.
            if (State->Generation != Generation)
                return;
            const std::optional<QStringList> Found =
                CollectLibrarySymbolFiles(ALibraryText, ASearch, ASymbolDir, Defs);
            const int Count = Found ? int(Found->size()) : -1;
            QObject* Context = State->Context;
            if (!Context || State->Generation != Generation)
                return;
            QMetaObject::invokeMethod(
                Context,
                [State, Generation, Count] {
                    // Asked once more on the receiving thread, since a new request or the
                    // destructor may have come between posting and delivery.
                    if (State->Generation == Generation && State->Report)
                        State->Report(Count);
                },
                Qt::QueuedConnection);
        });
}

} // namespace symboldoc
