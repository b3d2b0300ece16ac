#include "plugins/datafields/core/SymbolFiles.h"

#include "foundation/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <thread>

namespace datafields {

namespace {

const QChar Single = u'\'';
const QChar Double = u'"';

struct TParsedLine {
    QChar Quote;
    String Name;
    String Tail;
};

std::optional<TParsedLine> ParseLine(const String& line)
{
    if (!line.startsWith(DataFieldStart))
        return std::nullopt;
    const String rest = line.mid(DataFieldStart.size());
    TParsedLine parsed;
    parsed.Quote = rest.isEmpty() ? QChar() : rest.front();
    if (parsed.Quote == Single || parsed.Quote == Double) {
        if (rest.size() <= 2)
            return parsed;
        // The closing quote is followed by a blank and closes an even count of quotes.
        int quotes = 1;
        for (qsizetype p = 1; p < rest.size(); ++p) {
            if (rest[p] != parsed.Quote)
                continue;
            ++quotes;
            if (quotes % 2 == 0 && p + 1 < rest.size() && rest[p + 1] == u' ') {
                String name = rest.left(p + 1);
                name.replace(QStringLiteral("''"), QStringLiteral("'"));
                parsed.Name = name.mid(1, name.size() - 2);
                parsed.Tail = rest.mid(p + 2);
                return parsed;
            }
        }
        parsed.Tail = rest;
        return parsed;
    }
    const qsizetype blank = rest.indexOf(u' ');
    if (blank < 0) {
        parsed.Tail = rest;
        return parsed;
    }
    parsed.Name = rest.left(blank);
    parsed.Tail = rest.mid(blank + 1);
    return parsed;
}

QStringList SortedEntries(const String& folder, QDir::Filters filters)
{
    QDir dir(folder);
    return dir.entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

String WithSlash(const String& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool IsSymbolFileName(const String& name)
{
    return name.endsWith(QStringLiteral(".SYM"), Qt::CaseInsensitive);
}

// The entry of a folder whose name equals name without regard to case.
String FindInFolder(const String& folder, const String& name)
{
    if (folder.isEmpty())
        return String();
    const String exact = WithSlash(folder) + name;
    if (QFileInfo(exact).isFile())
        return exact;
    for (const String& entry : SortedEntries(folder, QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return WithSlash(folder) + entry;
    return String();
}

} // namespace

std::optional<TTextLines> ReadTextLines(const String& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    TTextLines text;
    const String all = DecodeText(bytes, text.Encoding);
    const qsizetype firstBreak = all.indexOf(u'\n');
    text.LineEnd = firstBreak > 0 && all[firstBreak - 1] == u'\r' ? QStringLiteral("\r\n")
                   : firstBreak >= 0                              ? QStringLiteral("\n")
                                                                  : QStringLiteral("\r\n");
    text.FinalLineEnd = all.endsWith(u'\n');
    String body = all;
    if (text.FinalLineEnd)
        body.chop(body.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
    if (!all.isEmpty())
        for (String& line : body.split(u'\n')) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            text.Lines.push_back(std::move(line));
        }
    return text;
}

bool WriteTextLines(const String& path, const TTextLines& text)
{
    const QFileInfo info(path);
    // A file without its owner's write bit counts as read-only, also for a privileged user.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        return false;
    String all;
    for (size_t i = 0; i < text.Lines.size(); ++i) {
        all += text.Lines[i];
        if (i + 1 < text.Lines.size() || text.FinalLineEnd)
            all += text.LineEnd;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = EncodeText(all, text.Encoding);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<String> DataFieldName(const String& line)
{
    const auto parsed = ParseLine(line);
    if (!parsed)
        return std::nullopt;
    return parsed->Name;
}

std::optional<String> RenameDataFieldLine(const String& line,
                                          const std::vector<TRenamingDatafields>& renames)
{
    const auto parsed = ParseLine(line);
    if (!parsed)
        return std::nullopt;
    const auto rename = std::find_if(renames.begin(), renames.end(),
                                     [&](const auto& r) { return r.OldName == parsed->Name; });
    if (rename == renames.end())
        return std::nullopt;
    const QChar quote = parsed->Quote == Single || parsed->Quote == Double ? parsed->Quote : Single;
    String name = rename->NewName;
    name.replace(QStringLiteral("'"), QStringLiteral("''"));
    return DataFieldStart + quote + name + quote + u' ' + parsed->Tail;
}

std::vector<TRenamingDatafields> RenamesOf(const std::vector<String>& oldNames,
                                           const std::vector<String>& newNames)
{
    std::vector<TRenamingDatafields> renames;
    for (size_t i = 0; i < oldNames.size() && i < newNames.size(); ++i)
        if (oldNames[i] != newNames[i])
            renames.push_back({oldNames[i], newNames[i]});
    return renames;
}

std::vector<String> SymbolFilesIn(const String& folder)
{
    std::vector<String> files;
    for (const String& name : SortedEntries(folder, QDir::Files))
        if (IsSymbolFileName(name))
            files.push_back(WithSlash(folder) + name);
    return files;
}

std::vector<String> CollectSymbolFiles(const String& folder)
{
    std::vector<String> folders{WithSlash(folder)};
    for (size_t i = 0; i < folders.size(); ++i)
        for (const String& name : SortedEntries(folders[i], QDir::Dirs))
            if (!name.contains(u'.'))
                folders.push_back(folders[i] + name + u'/');
    std::vector<String> files;
    for (const String& dir : folders) {
        const std::vector<String> here = SymbolFilesIn(dir);
        files.insert(files.end(), here.begin(), here.end());
    }
    return files;
}

String PickListFileName(const String& fieldName)
{
    return EncodeFileNameChars(fieldName) + QStringLiteral(".SDD");
}

String TPickListFolders::Find(const String& fieldName) const
{
    const String name = PickListFileName(fieldName);
    String found = FindInFolder(Settings, name);
    if (found.isEmpty())
        found = FindInFolder(Program, name);
    return found;
}

String TPickListFolders::NewPath(const String& fieldName) const
{
    return WithSlash(Settings) + PickListFileName(fieldName);
}

std::optional<std::vector<String>> ReadPickList(const String& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const bool bom = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                     bytes.startsWith("\xFE\xFF");
    TTextEncoding encoding = TTextEncoding::Ansi;
    const String all = bom ? DecodeText(bytes, encoding) : AnsiToString(bytes);
    std::vector<String> lines;
    for (String line : all.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.push_back(line);
    }
    if (!lines.empty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

bool CreateEmptyPickList(const String& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("\xFF\xFE", 2);
    return file.commit();
}

namespace {

struct TFileOutcome {
    enum TKind {
        Unchanged,
        Changed,
        ReadFailed,
        WriteFailed
    } Kind = Unchanged;
    // The renames this file used.
    std::vector<size_t> Used;
};

TFileOutcome RenameInFile(const String& path, const std::vector<TRenamingDatafields>& renames)
{
    TFileOutcome outcome;
    std::optional<TTextLines> text = ReadTextLines(path);
    if (!text) {
        outcome.Kind = TFileOutcome::ReadFailed;
        return outcome;
    }
    bool changed = false;
    for (String& line : text->Lines) {
        const auto parsed = ParseLine(line);
        if (!parsed)
            continue;
        const auto renamed = RenameDataFieldLine(line, renames);
        if (!renamed)
            continue;
        for (size_t r = 0; r < renames.size(); ++r)
            if (renames[r].OldName == parsed->Name) {
                outcome.Used.push_back(r);
                break;
            }
        line = *renamed;
        changed = true;
    }
    if (changed)
        outcome.Kind =
            WriteTextLines(path, *text) ? TFileOutcome::Changed : TFileOutcome::WriteFailed;
    return outcome;
}

} // namespace

TRenameReport RenameDataFields(const std::vector<String>& files,
                               const std::vector<TRenamingDatafields>& renames,
                               const TPickListFolders& pickLists,
                               const std::function<void(int)>& progress)
{
    TRenameReport report;
    std::vector<bool> used(renames.size(), false);
    // Each file is read, changed and synced on its own: the files are spread over a few threads,
    // the report keeps the files' order and the caller's progress is told on its own thread.
    const size_t count = files.size();
    std::vector<TFileOutcome> outcomes(count);
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    const auto work = [&](bool reports) {
        for (size_t f; (f = next++) < count;) {
            try {
                outcomes[f] = RenameInFile(files[f], renames);
            } catch (...) {
                outcomes[f].Kind = TFileOutcome::WriteFailed;
            }
            const size_t finished = ++done;
            if (reports && progress)
                progress(int(finished));
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = count < 32 ? 0 : std::min<size_t>(std::min(cores, 8u) - 1, count / 16);
    std::vector<std::thread> pool;
    for (size_t t = 0; t < helpers; ++t)
        pool.emplace_back(work, false);
    work(true);
    for (std::thread& t : pool)
        t.join();
    if (progress && count > 0)
        progress(int(count));
    for (size_t f = 0; f < count; ++f) {
        const TFileOutcome& outcome = outcomes[f];
        for (const size_t r : outcome.Used)
            used[r] = true;
        if (outcome.Kind == TFileOutcome::ReadFailed)
            report.ReadFailed.push_back(files[f]);
        else if (outcome.Kind == TFileOutcome::Changed)
            report.Changed.push_back(files[f]);
        else if (outcome.Kind == TFileOutcome::WriteFailed)
            report.WriteFailed.push_back(files[f]);
    }
    // A pick list follows its field when the new name has none yet.
    for (size_t r = 0; r < renames.size(); ++r) {
        if (!used[r])
            continue;
        const String from = pickLists.Find(renames[r].OldName);
        if (from.isEmpty() || !pickLists.Find(renames[r].NewName).isEmpty())
            continue;
        const String to = pickLists.NewPath(renames[r].NewName);
        const bool moved =
            QFile::rename(from, to) || (QFile::copy(from, to) && (QFile::remove(from), true));
        if (!moved)
            report.PickListFailed.push_back(renames[r]);
    }
    return report;
}

bool HoldsSeveralDataFields(const String& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Decoding needs the whole file (its encoding); the count stops at the second field.
    TTextEncoding encoding;
    const String all = DecodeText(file.readAll(), encoding);
    int found = 0;
    qsizetype at = 0;
    while (at < all.size()) {
        qsizetype end = all.indexOf(u'\n', at);
        if (end < 0)
            end = all.size();
        if (QStringView(all).mid(at, end - at).startsWith(DataFieldStart) && ++found == 2)
            return true;
        at = end + 1;
    }
    return false;
}

// --- TFieldOrder ------------------------------------------------------------------------------

TFieldOrder::TLoad TFieldOrder::Load(const std::vector<String>& files)
{
    Reset();
    FFiles = files;
    FOrgOrder.assign(files.size(), {});
    FOrder.assign(files.size(), {});
    std::vector<String> firstNames;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::optional<TTextLines> text = ReadTextLines(files[i]);
        if (!text)
            return ReadFailed;
        FNames.clear();
        FLines.clear();
        for (int j = 0; j < int(text->Lines.size()); ++j) {
            const auto name = DataFieldName(text->Lines[size_t(j)]);
            if (name) {
                FNames.push_back(*name);
                FLines.push_back(j);
            }
        }
        if (i == 0) {
            firstNames = FNames;
        } else if (FNames != firstNames) {
            FNames.clear();
            FLines.clear();
            return Differ;
        }
        FOrgOrder[i] = FLines;
        FOrder[i] = FLines;
    }
    return Common;
}

void TFieldOrder::Reset()
{
    FFiles.clear();
    FNames.clear();
    FLines.clear();
    FOrgOrder.clear();
    FOrder.clear();
}

void TFieldOrder::Move(int from, int to)
{
    const auto move = [from, to](auto& v) {
        if (from < 0 || from >= int(v.size()) || to < 0 || to >= int(v.size()))
            return;
        auto item = v[size_t(from)];
        v.erase(v.begin() + from);
        v.insert(v.begin() + to, item);
    };
    move(FNames);
    move(FLines);
    for (auto& order : FOrder)
        move(order);
}

void TFieldOrder::MoveUp(int index)
{
    if (index > 0 && index < int(FNames.size()))
        Move(index, index - 1);
}

void TFieldOrder::MoveDown(int index)
{
    if (index >= 0 && index + 1 < int(FNames.size()))
        Move(index, index + 1);
}

void TFieldOrder::Drop(int from, int to)
{
    if (from < 0 || from >= int(FNames.size()))
        return;
    if (to < 0 || to >= int(FNames.size()))
        to = int(FNames.size()) - 1;
    Move(from, to);
}

bool TFieldOrder::Changed() const
{
    for (size_t k = 0; k + 1 < FLines.size(); ++k)
        if (FLines[k] > FLines[k + 1])
            return true;
    return false;
}

std::vector<TFieldOrder::TApplied> TFieldOrder::Apply()
{
    std::vector<TApplied> notes;
    for (size_t i = 0; i < FFiles.size() && i < FOrder.size(); ++i) {
        const std::optional<TTextLines> source = ReadTextLines(FFiles[i]);
        if (!source) {
            notes.push_back({FFiles[i], false});
            continue;
        }
        TTextLines target = *source;
        const auto& org = FOrgOrder[i];
        const auto& order = FOrder[i];
        const int lines = int(source->Lines.size());
        for (size_t j = 0; j < org.size() && j < order.size(); ++j) {
            for (int k = 0; k < 2; ++k) {
                const int to = org[j] + k;
                const int from = order[j] + k;
                if (to < lines && from < lines)
                    target.Lines[size_t(to)] = source->Lines[size_t(from)];
            }
        }
        notes.push_back({FFiles[i], WriteTextLines(FFiles[i], target)});
    }
    Reset();
    return notes;
}

} // namespace datafields
