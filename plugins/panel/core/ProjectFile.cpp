/*
 * Turns a panel project into lines of text grouped under section headers, and reads such lines
 * back into a project. Saving goes from ComposeProjectFile through an encoding choice to disk;
 * loading decodes the text, converts an older layout where needed, splits it into sections and
 * fills modules, extras, panels, options and project data in that order. Fields are found by
 * position, so the order in which the writer puts them and the order in which ReadProjectLines
 * takes them have to change together. Pictures are stored by file name and get their folder back
 * on loading, while currents and calculation codes are refreshed from the module lookup. Helpers
 * for the file history and a plain text dump of the project's state follow at the end.
 */
#include "ProjectFile.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <map>

namespace panel {

namespace {

const String Sep = FieldSeparator;
const String CrLf = QStringLiteral("\r\n");

// A stored text must not split its line or its fields.
String Clean(const String& text)
{
    String s = text;
    s.replace(Sep, QStringLiteral(" "));
    // The pair goes before the single characters, so "a\r\nb" becomes "a b" with one space and not
    // two.
    s.replace(CrLf, QStringLiteral(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

String Num(double v)
{
    return FloatToStr(v);
}

// The option lines use this form and are read back as true for a number above 0. The Used flag of
// a module place is written as "-1" or "0" instead, so the two forms are not interchangeable.
String Bool01(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Tells a fault by its return value, so callers can reject the whole file. The shape is checked
// first and leaves value untouched on failure; toInt then catches digits too large for an int,
// such as 3000000000, and sets value to 0.
bool ReadInt(const String& text, int& value)
{
    if (!IsIntegerText(text, false))
        return false;
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// "-1" stands for no value throughout the loading: it comes back without a lookup, without a
// configured column, and as the default handed to FieldValue. RebuiltCurrent and the EAN check
// compare against exactly this text.
String Lookup(const TProjectFileContext& c, const String& key, const String& column)
{
    if (!c.Lookup || column.isEmpty())
        return QStringLiteral("-1");
    return c.Lookup->FieldValue(key, column, QStringLiteral("-1"));
}

// None and ModuleInfo have no list in TSections: lines before the first header and the lines
// naming the writing module are dropped on reading.
enum class TSection {
    None,
    ModuleInfo,
    Conn,
    Data,
    Panels,
    Extra,
    Other,
    ProjectData
};

// The lines of each section, trimmed and without blank ones, in file order. A header that appears
// twice goes on filling the same list.
struct TSections {
    QStringList Conn, Data, Panels, Extra, Other, ProjectData;
    // A panel project has its sections; a text without any is no panel project.
    bool AnyHeader = false;
};

// Headers match whatever their case or surrounding blanks, so " [data]" opens the data section. A
// header line switches the section and is itself never stored; each following line goes to the
// section opened last.
TSections SplitSections(const QStringList& lines)
{
    static const std::pair<const char16_t*, TSection> headers[] = {
        {u"[MODULEINFO]", TSection::ModuleInfo},
        {u"[CONN]", TSection::Conn},
        {u"[DATA]", TSection::Data},
        {u"[PANELS]", TSection::Panels},
        {u"[EXTRA]", TSection::Extra},
        {u"[OTHER]", TSection::Other},
        {u"[PROJECTDATA]", TSection::ProjectData}};
    TSections s;
    TSection current = TSection::None;
    for (const String& raw : lines) {
        const String line = raw.trimmed();
        if (line.isEmpty())
            continue;
        bool header = false;
        for (const auto& [name, section] : headers)
            if (line.compare(String::fromUtf16(name), Qt::CaseInsensitive) == 0) {
                current = section;
                header = true;
            }
        if (header) {
            // Set for [MODULEINFO] as well, although its lines are not kept; ReadProjectLines
            // rejects a text where no header was met.
            s.AnyHeader = true;
            continue;
        }
        switch (current) {
        case TSection::Conn:
            s.Conn << line;
            break;
        case TSection::Data:
            s.Data << line;
            break;
        case TSection::Panels:
            s.Panels << line;
            break;
        case TSection::Extra:
            s.Extra << line;
            break;
        case TSection::Other:
            s.Other << line;
            break;
        case TSection::ProjectData:
            s.ProjectData << line;
            break;
        default:
            break;
        }
    }
    return s;
}

// The current of a module line from its field and the database's current D ("-1": none).
String RebuiltCurrent(const String& field, const String& d, bool rangeRule)
{
    // A field may be "own/set": the part before the slash follows the database, the part after it
    // is kept from the file. Without a slash the database value replaces the field, or the field
    // stays when there is none.
    const bool found = d != u"-1";
    const int slash = field.indexOf(u'/');
    if (slash < 0)
        return found ? d : field;
    // Only the part after the slash is checked. With "20" from the database, "25/16" gives "20/16"
    // and "25/x" gives "20/0".
    String a = NormalizeDecimalSeparator(field.mid(slash + 1));
    if (!IsDecimalText(a, false))
        a = QStringLiteral("0");
    if (!found)
        return field;
    // For a range the upper end counts: "10-16" with the field "13/12" gives "16/12". An open
    // range such as "16-" has no upper end and stays whole, giving "16-/12". Without rangeRule the
    // first case stays "10-16/12".
    if (rangeRule && d.contains(u'-'))
        return (d.endsWith(u'-') ? d : d.mid(d.indexOf(u'-') + 1)) + u'/' + a;
    return d + u'/' + a;
}

// Remembers the answer for each path, good or bad, so a picture shared by many modules is opened
// once. It lives for one ReadProjectLines call, so a picture changed on disk is seen by the next
// load.
class TPictureCheck {
public:
    bool Loads(const String& path)
    {
        auto it = FKnown.find(path);
        if (it != FKnown.end())
            return it->second;
        QImageReader reader(path);
        // canRead recognises the image format without decoding the whole picture. The isFile test
        // keeps folders out, which matters when the stored name is empty and the path is just the
        // image folder.
        const bool ok = QFileInfo(path).isFile() && reader.canRead();
        FKnown.emplace(path, ok);
        return ok;
    }

private:
    std::map<String, bool> FKnown;
};

} // namespace

// Cuts at whichever slash comes last, so mixed paths work: "C:\a/b.bmp" gives "b.bmp". A missing
// slash counts as -1, and a name without either comes back whole. It is applied both on writing
// and on reading, so a file that holds full paths still takes its pictures from the configured
// folders.
String StoredFileName(const String& name)
{
    const int at = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return at < 0 ? name : name.mid(at + 1);
}

// Builds the twenty fields that ReadProjectLines takes by index: 0 position, 1 article, 2 picture,
// 3 to 7 description, 8 width, 9 handle, 10 status, 11 phases, 12 current, 13 type, 14 to 16 the
// second article, 17 added picture, 18 function text, 19 symbol name. Field 12 is not read back;
// the current comes from field 5.
String FormatModuleLine(const TItemData& item, int position)
{
    QStringList f;
    f << IntToStr(position) << Clean(item.FArticle) << StoredFileName(item.FPictureFileName);
    // The description is split before its parts are cleaned, because Clean would turn the
    // separators into spaces. With a second article it can also hold that article's parts, which
    // ReadProjectLines appends, so those are cut off here and stored in fields 14 to 16.
    QStringList desc = item.FDescription.split(Sep);
    if (!item.F2Article.isEmpty())
        desc = desc.mid(0, 5);
    // Empty parts fill up a short description so that the width still lands in field 8.
    while (desc.size() < 5)
        desc << String();
    for (String& d : desc)
        d = Clean(d);
    f << desc;
    f << IntToStr(item.FModuleWidth) << IntToStr(item.FHandle)
      << IntToStr(static_cast<int>(item.FPlaceStatus)) << Clean(item.FPhasesSetup);
    // Both currents are stored only when they differ: "20" and "16" give "20/16", while two times
    // "16" gives "16". RebuiltCurrent relies on the same slash form.
    f << (item.FORGRefAmps != item.FRefAmps ? item.FORGRefAmps + u'/' + item.FRefAmps
                                            : item.FRefAmps);
    f << Clean(item.FCompType) << Clean(item.F2Article);
    f << (item.F2OrgAmp != item.F2Amp ? item.F2OrgAmp + u'/' + item.F2Amp : item.F2Amp);
    f << Clean(item.F2TypeDesc) << StoredFileName(item.FAddedPicture)
      << Clean(item.FCompFunktionText) << Clean(item.FSymbolName);
    return f.join(Sep);
}

QStringList ComposeProjectFile(const TPanelProject& project, const TProjectFileContext& context)
{
    QStringList out;
    out << QStringLiteral("[MODULEINFO]") << QStringLiteral("ModuleName=") + context.ModuleName
        << QStringLiteral("ModuleVersion=") + context.ModuleVersion << String();
    // Node 0 is the tree's root entry and is not written, so the loops over the tree start at 1.
    // The index written as "parent:child" here is the position that opens the child's data line,
    // which ties the two sections together.
    const TModuleTree& tree = project.Tree;
    out << QStringLiteral("[CONN]");
    // A parent of -1 is written as 0, so "0:3" says that node 3 hangs directly under node 0.
    for (int i = 1; i < tree.Count(); ++i)
        out << IntToStr(std::max(0, tree.Parent(i))) + u':' + IntToStr(i);
    out << String() << QStringLiteral("[DATA]");
    for (int i = 1; i < tree.Count(); ++i)
        out << FormatModuleLine(tree.Item(i), i);
    out << String() << QStringLiteral("[PANELS]");
    // One line holds a whole panel: fifteen leading values, then seven for each module place, row
    // by row. Two rows of 12 places therefore add 2 x 12 x 7 = 168 values.
    for (const auto& p : project.Panels) {
        QStringList f;
        f << Clean(p->FEan) << Clean(p->FPanelType) << Clean(p->FPanelDescription)
          << Clean(p->FDescription) << Clean(p->FType) << Clean(p->FPanelNameInTab)
          << Clean(p->FManufactor) << IntToStr(p->FPosition.X) << IntToStr(p->FPosition.Y)
          << IntToStr(p->FNumberOfRows) << IntToStr(p->FColumnsOfRows)
          << Num(p->FModulesPossibleOnEachRow) << Num(p->FModulesPossibleInPanel)
          << IntToStr(static_cast<int>(p->FModulePlaces.size()))
          << IntToStr(p->FModulePlaces.empty() ? 0 : static_cast<int>(p->FModulePlaces[0].size()));
        // The count of places was taken from the first row alone, so all rows need that length;
        // the reader lays the values out as rows times places and would misplace every value after
        // an uneven row.
        for (const auto& row : p->FModulePlaces)
            for (const TModulePlaces& m : row)
                f << (m.Used ? QStringLiteral("-1") : QStringLiteral("0")) << Clean(m.Article)
                  << Clean(m.SecondArticle) << IntToStr(m.FHandle)
                  << IntToStr(static_cast<int>(m.Status)) << IntToStr(m.ModLength)
                  << StoredFileName(m.PicShown);
        // The selected panel follows the places and is the same on every line. Being last, it
        // leaves the positions of the other values alone.
        f << IntToStr(project.SelectedPanel);
        out << f.join(Sep);
    }
    out << String() << QStringLiteral("[EXTRA]");
    for (const TExtraLine& e : project.Extras)
        out << QStringList{Clean(e.Text),
                           IntToStr(e.Extra.ExtraHandle),
                           IntToStr(static_cast<int>(e.Extra.ExtraPlaceStatus)),
                           StoredFileName(e.Extra.ExtraPicture),
                           IntToStr(e.Extra.ExtraModuleWidth),
                           Clean(e.Extra.ExtraArticle),
                           Clean(e.Extra.ExtraSymbolName),
                           Clean(e.Extra.ExtraCompFuncList)}
                   .join(Sep);
    out << String() << QStringLiteral("[OTHER]");
    const TExportOptions& o = project.Options;
    out << QStringLiteral("PowerDirection=") + IntToStr(o.PowerDirection)
        << QStringLiteral("AmbientTemp=") + IntToStr(o.AmbientTemp)
        << QStringLiteral("Wireloss=") + IntToStr(o.Wireloss)
        << QStringLiteral("RatedCurrent=") + IntToStr(o.RatedCurrent)
        << QStringLiteral("ExportOptionPanel=") + Bool01(o.WithPanel)
        << QStringLiteral("ExportOptionHEAT=") + Bool01(o.WithHeat);
    // The line is left out when the configuration does not offer this switch. Loading such a file
    // leaves WithSLD at the value it has after Clear.
    if (!context.Options || context.Options->OnOffWithSLD)
        out << QStringLiteral("ExportOptionSLD=") + Bool01(o.WithSLD);
    out << QStringLiteral("ExportOptionAdvHeatInfo=") + Bool01(o.AdvGrid)
        << QStringLiteral("ExportOptionDrawConnections=") + Bool01(o.DrawConnections)
        << QStringLiteral("ExportOptionCompFuncList=") + Bool01(o.ListOfComponentsFunctions)
        << QStringLiteral("LabelArkIndex=") + IntToStr(o.LabelArkIndex);
    out << String() << QStringLiteral("[PROJECTDATA]");
    for (int i = 0; i < ProjectDataCount; ++i) {
        const QStringList& names = context.ProjectDataKeys[i];
        // The first configured name is the one written; with an empty list text 1501 + i takes its
        // place, so the third entry (i = 2) uses text 1503. context.Text has to be set for that
        // case.
        const String key = names.isEmpty() ? context.Text(1501 + i) : names.first();
        out << key + Sep + Clean(project.ProjectData[i]);
    }
    for (int i = 0; i < TechDataCount; ++i)
        out << TechDataKeys()[i] + Sep + Clean(project.TechData[i]);
    return out;
}

bool WriteProjectFile(const TPanelProject& project, const TProjectFileContext& context,
                      const String& fileName, String& error)
{
    const String text = ComposeProjectFile(project, context).join(CrLf) + CrLf;
    // ANSI is tried first and decoded again as a test. If a single character does not survive the
    // round trip, the whole text is written as UTF-8 with a byte order mark instead.
    QByteArray bytes = StringToAnsi(text);
    if (AnsiToString(bytes) != text)
        bytes = EncodeText(text, TTextEncoding::Utf8Bom);
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // open, short write or failed commit leaves an earlier file in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

TLoadResult LoadPanelFile(const String& fileName, const TProjectFileContext& context,
                          TPanelProject& project)
{
    TLoadResult r;
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile()) {
        r.Error = context.Text(905) + CrLf + fileName;
        return r;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        r.Error = context.Text(900) + CrLf + fileName;
        return r;
    }
    TTextEncoding encoding = TTextEncoding::Ansi;
    String text = DecodeText(file.readAll(), encoding);
    // CRLF is folded first, since turning its two characters separately would double each line
    // break. The empty lines matter: ConvertOldPanelFile uses them to find where its sections end.
    text.replace(CrLf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // The final line break leaves an empty entry after the split, which is no line of the file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The extension only says that the older layout is possible. Whether the lines really have it
    // is decided by ConvertOldPanelFile.
    const bool old = QFileInfo(fileName).suffix().compare(u"TSR2", Qt::CaseInsensitive) == 0;
    // Read beside the project held: a file that fails leaves that project as it was.
    TPanelProject loaded;
    r = ReadProjectLines(lines, old, fileName, context, loaded);
    if (r.Ok)
        project = std::move(loaded);
    return r;
}

// Takes the lines by value because the conversion inserts headers into them. The project is
// emptied at the start and again by fail, so a caller that wants to keep its data passes a
// separate object, as LoadPanelFile does. Missing articles and added pictures only leave messages;
// a missing module picture or a malformed number ends the load.
TLoadResult ReadProjectLines(QStringList lines, bool oldLayout, const String& fileName,
                             const TProjectFileContext& context, TPanelProject& project)
{
    TLoadResult r;
    // Stands in when no options are given and has to live as long as opt, which may refer to it.
    const TConfigOption empty;
    const TConfigOption& opt = context.Options ? *context.Options : empty;
    const auto text = [&](int id) { return context.Text ? context.Text(id) : String(); };
    const String corrupt = text(912) + CrLf + fileName;
    // File names are appended to both folders directly, so the configured paths need their closing
    // separator.
    const String imageFolder = opt.PathToImages;
    const String groupFolder = opt.PathToGroupImages;
    project.Clear(opt.PathToPowerInImg);

    bool panelsOld = false;
    if (oldLayout) {
        if (!ConvertOldPanelFile(lines, r.OldFormat)) {
            r.Error = QStringLiteral("ERROR: Can't convert file with old format, to new format");
            return r;
        }
        // Stays false for a file with the old extension whose lines already have headers, so its
        // panel lines are read in the current layout.
        panelsOld = r.OldFormat;
    }
    const TSections s = SplitSections(lines);
    const auto fail = [&](const String& message) {
        r.Error = message;
        project.Clear(opt.PathToPowerInImg);
        return r;
    };
    if (!s.AnyHeader)
        return fail(corrupt);

    // Modules.
    TPictureCheck pictures;
    QStringList missingPictures;
    String warning;
    // Maps the position stored in the file to the node's present index in the tree. The two can
    // differ, because adding a child may insert it before nodes loaded earlier.
    std::map<int, int> nodeOfPosition;
    for (const String& raw : s.Data) {
        if (!raw.contains(Sep))
            continue;
        const String article = GetField(raw, 1);
        const String picture = imageFolder + StoredFileName(GetField(raw, 2));
        if (!pictures.Loads(picture))
            return fail(text(910) + CrLf + GetField(raw, 2));
        // The file holds no calculation code, so it comes from the lookup on every load; the
        // current is refreshed the same way and may differ from the one saved.
        const String calcCode = Lookup(context, article, opt.Field(TFieldRole::CalcCode));
        const String d = Lookup(context, article, opt.Field(TFieldRole::Amps));
        const String current = RebuiltCurrent(GetField(raw, 5), d, true);
        // Lines with fewer fields are filled up before the later fields are read. Fields 1, 2 and
        // 5 were taken from the raw line because they stand near its front.
        const String line = PadFieldSeparators(raw);
        const auto field = [&](int i) {
            const String v = GetField(line, i);
            return v == NoValueMarker ? String() : v;
        };
        String description = QStringList{field(3), field(4), current, field(6), field(7)}.join(Sep);
        String secondCurrent = field(15);
        String calcCode2;
        // The second article's parts join the description only if both its article and its current
        // are present. FormatModuleLine cuts them off again on saving, so they do not pile up over
        // repeated loads.
        if (!field(14).isEmpty() && !field(15).isEmpty()) {
            const String d2 = Lookup(context, field(14), opt.Field(TFieldRole::Amps));
            calcCode2 = Lookup(context, field(14), opt.Field(TFieldRole::CalcCode));
            secondCurrent = RebuiltCurrent(field(15), d2, false);
            description += Sep + text(54) + field(14) + Sep + text(53) + secondCurrent + Sep +
                           text(56) + field(16);
        }
        int handle = 0, width = 0, position = 0, status = 0;
        // The status is limited to 0 to 2 before it is cast, as ComposeDataDump later uses it as
        // an index into a table of three names.
        if (!ReadInt(field(9), handle) || !ReadInt(field(8), width) ||
            !ReadInt(field(0), position) || !ReadInt(field(10), status) || status < 0 || status > 2)
            return fail(corrupt);
        String added = StoredFileName(field(17));
        if (!added.isEmpty()) {
            // Unlike the module's own picture, an added one may be missing: its name is noted once
            // for the message, and UnknownPicture.bmp takes its place if that file exists,
            // otherwise no picture.
            if (QFileInfo(groupFolder + added).isFile())
                added = groupFolder + added;
            else {
                if (!missingPictures.contains(added))
                    missingPictures << added;
                const String unknown = groupFolder + QStringLiteral("UnknownPicture.bmp");
                added = QFileInfo(unknown).isFile() ? unknown : String();
            }
        }
        // An article without an EAN in the lookup is reported but still loaded. With no lookup at
        // all, every module ends up in this warning.
        if (Lookup(context, article, opt.Field(TFieldRole::EAN)) == u"-1")
            warning += opt.Field(TFieldRole::Key) + QStringLiteral(" = \"") + article +
                       QStringLiteral("\" ") + text(2001) + QStringLiteral(" = ") +
                       GetField(line, 19).replace(NoValueMarker, String()) + CrLf;
        TItemData::TArgs a;
        a.Handle = handle;
        a.Article = article;
        a.Description = description;
        a.PictureFileName = picture;
        a.PlaceStatus = static_cast<TPlaceStatus>(status);
        a.ModuleWidth = width;
        a.PhaseStr = field(11);
        a.Amps = current;
        a.CompType = field(13);
        a.The2Article = field(14);
        a.The2Amp = secondCurrent;
        a.The2TypeDesc = field(16);
        a.AddedPic = added;
        a.AddedCompFunktionText = field(18);
        a.CalcCode1 = calcCode;
        a.CalcCode2 = calcCode2;
        a.SymbolName = GetField(line, 19) == NoValueMarker ? String() : GetField(line, 19);
        // Position 0 means node 0. Any other parent must already be in nodeOfPosition, so a
        // parent's data line has to come before its children's; otherwise parent stays -1.
        const int parentPosition = NodeIndexByHandle(IntToStr(position), s.Conn);
        int parent = -1;
        if (parentPosition == 0)
            parent = 0;
        else if (auto it = nodeOfPosition.find(parentPosition); it != nodeOfPosition.end())
            parent = it->second;
        const int at = project.Tree.AddChild(parent, std::make_unique<TItemData>(a));
        // Nodes at or behind the insertion point have moved up by one. If the new node lands at 2,
        // an entry holding 2 becomes 3. The new node is recorded after this loop, or it would be
        // shifted as well.
        for (auto& [pos, node] : nodeOfPosition)
            if (node >= at)
                ++node;
        nodeOfPosition[position] = at;
    }

    // Extras.
    for (const String& line : s.Extra) {
        // Five separators make six fields, up to the article; shorter lines are passed over
        // without failing the load.
        if (CountSubText(Sep, line) < 5)
            continue;
        TExtraLine e;
        int handle = 0, status = 0, width = 0;
        if (!ReadInt(GetField(line, 1), handle) || !ReadInt(GetField(line, 2), status) ||
            !ReadInt(GetField(line, 4), width) || status < 0 || status > 1)
            return fail(corrupt);
        e.Text = GetField(line, 0);
        e.Extra.ExtraHandle = handle;
        e.Extra.ExtraPlaceStatus = static_cast<TExtraStatus>(status);
        e.Extra.ExtraPicture = imageFolder + StoredFileName(GetField(line, 3));
        e.Extra.ExtraModuleWidth = width;
        e.Extra.ExtraArticle = GetField(line, 5);
        const String f6 = GetField(line, 6);
        const String f7 = GetField(line, 7);
        // The symbol name and the function list are taken as a pair: if either reads as
        // NoValueMarker, both keep their defaults, so lines that end at the article still load.
        if (f6 != NoValueMarker && f7 != NoValueMarker) {
            e.Extra.ExtraSymbolName = f6;
            e.Extra.ExtraCompFuncList = f7;
        }
        const String& article = e.Extra.ExtraArticle;
        String function = Lookup(context, article, opt.Field(TFieldRole::CompFunction));
        // The configured prefix is cut from the function text before translation, so the
        // translation is asked for the bare text.
        if (!opt.DefineExtras.isEmpty() && function.startsWith(opt.DefineExtras))
            function = function.mid(opt.DefineExtras.size());
        e.Extra.ExtraDescription =
            TranslateDBText(context.Translations, function) + Sep +
            Lookup(context, article, opt.Field(TFieldRole::Manufactor)) + Sep +
            Lookup(context, article, opt.Field(TFieldRole::Type)).trimmed() + QStringLiteral(", ") +
            Lookup(context, article, opt.Field(TFieldRole::Description)).trimmed();
        project.Extras.push_back(std::move(e));
    }

    // Panels.
    for (const String& raw : s.Panels) {
        // The older panel line has no value for FColumnsOfRows, the eleventh one read, so "1" is
        // put in its place. It has no second article per place either, which is why that read is
        // skipped further down.
        String line = panelsOld ? InsertFieldAfterTenth(raw) : raw;
        auto p = std::make_unique<TMyPanel>();
        // Each call takes the first field off the line, so the order of the calls below is the
        // file format. Moving, adding or dropping one shifts every value after it.
        const auto next = [&] { return GetField(line, 0, true); };
        p->FEan = next();
        p->FPanelType = next();
        p->FPanelDescription = next();
        p->FDescription = next();
        p->FType = next();
        p->FPanelNameInTab = next();
        p->FManufactor = next();
        int ints[4] = {};
        for (int& v : ints)
            if (!ReadInt(next(), v)) {
                project.Panels.clear();
                return fail(corrupt);
            }
        p->FPosition = {ints[0], ints[1]};
        p->FNumberOfRows = ints[2];
        p->FColumnsOfRows = ints[3];
        // Capacities are reals; "12.5" is a capacity, not a fault.
        double capacities[2] = {};
        for (double& v : capacities) {
            const String t = next();
            if (!IsDecimalText(t, false)) {
                project.Panels.clear();
                return fail(corrupt);
            }
            v = DecimalTextToFloat(t);
        }
        p->FModulesPossibleOnEachRow = capacities[0];
        p->FModulesPossibleInPanel = capacities[1];
        int rows = 0, places = 0;
        if (!ReadInt(next(), rows) || rows < 0) {
            project.Panels.clear();
            return fail(corrupt);
        }
        // The count of places is taken off the line even with no rows, to keep the following reads
        // in step, but is checked only when there are rows that need it.
        const String placesText = next();
        if (rows > 0 && (!ReadInt(placesText, places) || places < 0)) {
            project.Panels.clear();
            return fail(corrupt);
        }
        p->FModulePlaces.assign(rows, std::vector<TModulePlaces>(places));
        for (auto& row : p->FModulePlaces)
            for (TModulePlaces& m : row) {
                const String used = next();
                // The writer uses "-1"; "true" in any case is accepted as well, and every other
                // text means unused.
                m.Used = used == u"-1" || used.compare(u"true", Qt::CaseInsensitive) == 0;
                m.Article = next();
                if (!panelsOld)
                    m.SecondArticle = next();
                int status = 0;
                // The conditions run from left to right, which keeps handle, status and length in
                // file order. The status must be 0 to 4, matching the five names in
                // ComposeDataDump.
                if (!ReadInt(next(), m.FHandle) || !ReadInt(next(), status) ||
                    !ReadInt(next(), m.ModLength) || status < 0 || status > 4) {
                    project.Panels.clear();
                    return fail(corrupt);
                }
                m.Status = static_cast<TModulePlacesStatus>(status);
                const String pic = StoredFileName(next());
                // An empty name stays empty; joined to the folder it would look like a path to a
                // picture.
                m.PicShown = pic.isEmpty() ? String() : imageFolder + pic;
            }
        project.Panels.push_back(std::move(p));
    }

    // Options.
    TExportOptions& o = project.Options;
    // Holds when the file has no Wireloss line or one that is no integer.
    o.Wireloss = 6;
    for (const String& line : s.Other) {
        const String value = line.mid(line.indexOf(u'=') + 1);
        // The two helpers treat bad text differently: index leaves the option as it was, while
        // check sets it to false. For a switch, 0 and negative numbers also mean off.
        const auto index = [&](int& target) {
            if (IsIntegerText(value, false))
                target = value.toInt();
        };
        const auto check = [&](bool& target) {
            target = IsIntegerText(value, false) && value.toInt() > 0;
        };
        if (line.contains(u"PowerDirection="))
            index(o.PowerDirection);
        else if (line.contains(u"AmbientTemp="))
            index(o.AmbientTemp);
        else if (line.contains(u"RatedCurrent="))
            index(o.RatedCurrent);
        else if (line.contains(u"Wireloss="))
            index(o.Wireloss);
        else if (line.contains(u"ExportOptionPanel="))
            check(o.WithPanel);
        else if (line.contains(u"ExportOptionHEAT="))
            check(o.WithHeat);
        else if (line.contains(u"ExportOptionSLD="))
            check(o.WithSLD);
        else if (line.contains(u"ExportOptionAdvHeatInfo=")) {
            check(o.AdvGrid);
            // Only the AdvGrid switch is stored, so the matching heat option is set from it here.
            o.UseAdvHeatOption = o.AdvGrid;
        } else if (line.contains(u"ExportOptionDrawConnections="))
            check(o.DrawConnections);
        else if (line.contains(u"ExportOptionCompFuncList="))
            check(o.ListOfComponentsFunctions);
        else if (line.contains(u"LabelArkIndex="))
            index(o.LabelArkIndex);
    }

    // Project and technical data.
    for (const String& line : s.ProjectData) {
        // The first separator divides key and value. Lines without one and keys that match nothing
        // are ignored.
        const int at = line.indexOf(Sep);
        if (at < 0)
            continue;
        const String key = line.left(at);
        const String value = line.mid(at + Sep.size());
        bool done = false;
        for (int i = 0; i < ProjectDataCount && !done; ++i) {
            QStringList names = context.ProjectDataKeys[i];
            if (names.isEmpty())
                names << text(1501 + i);
            // Any of the configured names is accepted, though only the first is ever written, so
            // files saved under another listed name still load. Project-data names are tried
            // before the technical keys, and the first match ends the search.
            if (names.contains(key, Qt::CaseInsensitive)) {
                project.ProjectData[i] = value;
                done = true;
            }
        }
        for (int i = 0; i < TechDataCount && !done; ++i)
            if (key.compare(TechDataKeys()[i], Qt::CaseInsensitive) == 0) {
                project.TechData[i] = value;
                done = true;
            }
    }

    if (!warning.isEmpty())
        r.MissingModulesWarning = text(358) + CrLf + CrLf + warning + CrLf + text(359);
    if (!missingPictures.isEmpty()) {
        missingPictures.sort();
        r.MissingPicturesMessage = text(900) + CrLf + groupFolder + CrLf;
        for (const String& name : missingPictures)
            r.MissingPicturesMessage += name + CrLf;
    }
    // Reached with warnings too: a caller has to look at both messages even when Ok is set.
    r.Ok = true;
    return r;
}

// Gives a text without headers the current section layout by searching for landmarks, each search
// starting behind the last insertion. The lines "0:1", "1###a", "", "P", "", "2" become [CONN],
// "0:1", [DATA], "1###a", "", [PANELS], "P", "", [EXTRA], "", [OTHER], "PowerDirection=2". If a
// landmark is missing it returns false, with the headers inserted so far still in the lines.
bool ConvertOldPanelFile(QStringList& lines, bool& oldFormat)
{
    oldFormat = false;
    // Lines that already have the header are left alone; this counts as success with oldFormat
    // false.
    if (lines.contains(QStringLiteral("[CONN]")))
        return true;
    int i = 0;
    const auto findFrom = [&](int from, const auto& test) {
        for (int k = from; k < lines.size(); ++k)
            if (test(k))
                return k;
        return -1;
    };
    i = findFrom(0, [&](int k) { return lines[k].contains(u"0:1"); });
    if (i < 0)
        return false;
    lines.insert(i, QStringLiteral("[CONN]"));
    i = findFrom(i + 1, [&](int k) { return lines[k].contains(u"1###"); });
    if (i < 0)
        return false;
    lines.insert(i, QStringLiteral("[DATA]"));
    // An empty line at the very end closes no section, so it is not accepted as a landmark. The
    // size is read at each test because the insertions change it.
    const auto emptyNotLast = [&](int k) { return lines[k].isEmpty() && k < lines.size() - 1; };
    i = findFrom(i + 1, emptyNotLast);
    if (i < 0)
        return false;
    lines.insert(i + 1, QStringLiteral("[PANELS]"));
    i = findFrom(i + 2, emptyNotLast);
    if (i < 0)
        return false;
    lines.insert(i + 1, QStringLiteral("[EXTRA]"));
    lines.insert(i + 2, String());
    // The search starts at i + 3 to skip the header and the blank line just inserted. The first
    // line holding nothing but an integer is the power direction; lines before it fall under
    // [EXTRA].
    i = findFrom(i + 3, [&](int k) {
        return !lines[k].isEmpty() && IsIntegerText(lines[k].trimmed(), false);
    });
    if (i < 0)
        return false;
    lines[i] = QStringLiteral("PowerDirection=") + lines[i].trimmed();
    lines.insert(i, QStringLiteral("[OTHER]"));
    oldFormat = true;
    return true;
}

// Eighteen separators make fields 0 to 18 present: a line with 14 gets four more. Longer lines are
// unchanged, and field 19, the symbol name, may still be absent afterwards.
String PadFieldSeparators(const String& line)
{
    String s = line;
    for (int n = CountSubText(Sep, s); n < 18; ++n)
        s += Sep;
    return s;
}

String InsertFieldAfterTenth(const String& line)
{
    String s = line;
    InsertField(s, 10, QStringLiteral("1"));
    return s;
}

// Both extensions have five characters: "Home.tsr2" becomes "Home.TSRP". A name without the old
// extension is returned as it is.
String CurrentLayoutFileName(const String& fileName)
{
    const int at = fileName.indexOf(QStringLiteral(".TSR2"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return fileName;
    String s = fileName;
    s.replace(at, 5, QStringLiteral(".TSRP"));
    return s;
}

void AddToHistory(QStringList& history, const String& fileName, int historyCount)
{
    if (historyCount <= 0)
        return;
    // Removing the name before putting it in front keeps it in the list once, with the newest
    // first. The list is not shortened here; ShownHistory does that.
    history.removeAll(fileName);
    history.prepend(fileName);
}

// Also tidies the caller's list: missing files and entries beyond the count are dropped from it,
// and a leading "key=" is removed. With a count of 0 or less nothing is shown and the list stays
// as it was.
QStringList ShownHistory(QStringList& history, int historyCount)
{
    QStringList shown;
    if (historyCount <= 0)
        return shown;
    QStringList kept;
    for (String entry : history) {
        const int eq = entry.indexOf(u'=');
        if (eq >= 0)
            entry = entry.mid(eq + 1);
        if (QFileInfo(entry).isFile() && shown.size() < historyCount) {
            // The number comes from the entries shown so far, so skipped files leave no gaps in
            // the numbering.
            shown << IntToStr(shown.size() + 1) + u' ' + entry;
            kept << entry;
        }
    }
    history = kept;
    return shown;
}

// Undoes the numbering of ShownHistory by cutting at the first space only: "2 C:\My plans\a.TSRP"
// gives "C:\My plans\a.TSRP".
String HistoryCaptionFile(const String& caption)
{
    const int at = caption.indexOf(u' ');
    return at < 0 ? caption : caption.mid(at + 1);
}

// Lists the state in memory, including positions and calculated values that the project file does
// not hold. Each key is padded to 50 characters so that the equals signs line up; a longer key is
// not cut.
QStringList ComposeDataDump(const TPanelProject& project)
{
    QStringList out;
    const auto line = [&out](const String& key, const String& value) {
        out << key.leftJustified(50, u' ') + QStringLiteral(" = ") + value;
    };
    const auto real = [](double v) { return FloatToStr(v); };
    // Both tables are indexed by the enum's number, so their order has to follow the enums, and a
    // new enum value needs a name here.
    static const char* const placeStatus[] = {"ps_NotHandled", "ps_Preview", "ps_Panel"};
    static const char* const modulesStatus[] = {"MPS_None", "MPS_Left", "MPS_Right", "MPS_Both",
                                                "MPS_Middles"};
    for (int i = 1; i < project.Tree.Count(); ++i) {
        const TItemData& d = project.Tree.Item(i);
        line(QStringLiteral("NODE ID"), IntToStr(i));
        line(QStringLiteral("FHandle"), IntToStr(d.FHandle));
        line(QStringLiteral("FArticle"), d.FArticle);
        line(QStringLiteral("FDescription"), d.FDescription);
        line(QStringLiteral("FPictureFileName"), d.FPictureFileName);
        line(QStringLiteral("FLane"), IntToStr(d.FLane));
        line(QStringLiteral("FLevel"), IntToStr(d.FLevel));
        line(QStringLiteral("FPictureDimension.PicHeight"),
             IntToStr(d.FPictureDimension.PicHeight));
        line(QStringLiteral("FPictureDimension.PicWidth"), IntToStr(d.FPictureDimension.PicWidth));
        line(QStringLiteral("FRect.Left"), IntToStr(d.FRect.Left));
        line(QStringLiteral("FRect.Top"), IntToStr(d.FRect.Top));
        line(QStringLiteral("FRect.Right"), IntToStr(d.FRect.Right));
        line(QStringLiteral("FRect.Bottom"), IntToStr(d.FRect.Bottom));
        line(QStringLiteral("FMiddleTop.X"), IntToStr(d.FMiddleTop.X));
        line(QStringLiteral("FMiddleTop.Y"), IntToStr(d.FMiddleTop.Y));
        line(QStringLiteral("FMiddleBottom.X"), IntToStr(d.FMiddleBottom.X));
        line(QStringLiteral("FMiddleBottom.Y"), IntToStr(d.FMiddleBottom.Y));
        line(QStringLiteral("FPlaceStatus"),
             String::fromLatin1(placeStatus[static_cast<int>(d.FPlaceStatus)]));
        line(QStringLiteral("FImageName"), d.FImageName);
        line(QStringLiteral("FModuleWidth"), IntToStr(d.FModuleWidth));
        line(QStringLiteral("FPhasesSetup"), d.FPhasesSetup);
        line(QStringLiteral("FModulesBelow"), real(d.FModulesBelow));
        line(QStringLiteral("FCalculatedAmps"), real(d.FCalculatedAmps));
        line(QStringLiteral("FRefAmps"), d.FRefAmps);
        line(QStringLiteral("FORGRefAmps"), d.FORGRefAmps);
        line(QStringLiteral("FCalcCode"), d.FCalcCode);
        line(QStringLiteral("F2CalcCode"), d.F2CalcCode);
        line(QStringLiteral("FCompType"), d.FCompType);
        line(QStringLiteral("F2Article"), d.F2Article);
        line(QStringLiteral("F2Amp"), d.F2Amp);
        line(QStringLiteral("F2OrgAmp"), d.F2OrgAmp);
        line(QStringLiteral("F2TypeDesc"), d.F2TypeDesc);
        line(QStringLiteral("FAddedPicture"), d.FAddedPicture);
        line(QStringLiteral("FCompFunktionText"), d.FCompFunktionText);
        line(QStringLiteral("FAutomationName"), d.FAutomationName);
        line(QStringLiteral("FSymbolName"), d.FSymbolName);
        line(QStringLiteral("FTSRCode"), d.FTSRCode);
        out << String();
    }
    out << String()
        << QStringLiteral(" ***************************************************** PANELS "
                          "*****************************************************")
        << String();
    for (size_t p = 0; p < project.Panels.size(); ++p) {
        const TMyPanel& panel = *project.Panels[p];
        out << QStringLiteral("PANEL (") + IntToStr(int(p)) + QStringLiteral(") = ") +
                   panel.FPanelDescription;
        for (size_t r = 0; r < panel.FModulePlaces.size(); ++r)
            for (size_t c = 0; c < panel.FModulePlaces[r].size(); ++c) {
                const TModulePlaces& m = panel.FModulePlaces[r][c];
                // The bracket stays open on purpose: each key below adds its own ending, as in
                // "FModulePlaces[0,3" and "].Used".
                const String at =
                    QStringLiteral("FModulePlaces[") + IntToStr(int(r)) + u',' + IntToStr(int(c));
                line(at + QStringLiteral("].Used"),
                     m.Used ? QStringLiteral("True") : QStringLiteral("false"));
                line(at + QStringLiteral("].Article"), m.Article);
                line(at + QStringLiteral("].SecondArticle"), m.SecondArticle);
                line(at + QStringLiteral("].Status"),
                     String::fromLatin1(modulesStatus[static_cast<int>(m.Status)]));
                line(at + QStringLiteral("].ModLength"), IntToStr(m.ModLength));
                line(at + QStringLiteral("].FHandle"), IntToStr(m.FHandle));
                line(at + QStringLiteral("].PicShown"), m.PicShown);
                out << String();
            }
        out << String();
    }
    return out;
}

} // namespace panel
