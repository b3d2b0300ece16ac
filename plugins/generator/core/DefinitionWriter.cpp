/*
 * Turns template rows into a grid of text cells and writes that grid to a list file. SaveToFile
 * picks one of two layouts: the record form, three cells per line, or the sheet form, where
 * optional head and data blocks precede the page lines. Both walk the rows in order and compare
 * each with the one before, so repeated values such as captions, chapters or, in the record form,
 * page numbers can be left out. The grid is complete before the file is written.
 */
#include "DefinitionWriter.h"

#include "GeneratorConfig.h"
#include "ListFileIO.h"
#include "TagListRows.h"

#include "plugins/base/ToolLanguage.h"

#include "plugins/base/KvnOle.h"

#include "platform/rtl/Classes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Tag lists alternate name and value, so a step of 2 from 0 takes the names and from 1 the values.
// A null list gives an empty result.
QStringList Strings(const TStrings* list, int from = 0, int step = 1)
{
    QStringList R;
    for (int I = from; list && I < list->Count(); I += step)
        R << list->Strings(I);
    return R;
}

// Compares by spelling, not on disk: backslashes become slashes, "." and ".." parts are folded and
// case is ignored, so "C:\tpl\.\A.x" equals "c:/tpl/a.x".
bool SameFile(const String& a, const String& b)
{
    return QDir::cleanPath(QString(a).replace(u'\\', u'/'))
               .compare(QDir::cleanPath(QString(b).replace(u'\\', u'/')), Qt::CaseInsensitive) == 0;
}

// "1", "2", "3", ... in order.
bool Positional(const QStringList& names)
{
    for (qsizetype I = 0; I < names.size(); ++I)
        if (names[I] != QString::number(I + 1))
            return false;
    return true;
}

String OptionCell(const char* name, bool value)
{
    return QString::fromLatin1(name) + u'=' +
           (value ? QStringLiteral("yes") : QStringLiteral("no"));
}

String Unquoted(String s)
{
    return s.remove(u'"');
}

void Push(TGrid& grid, const QStringList& cells)
{
    grid.emplace_back(cells.begin(), cells.end());
}

} // namespace

TGrid DefinitionSheetGrid(const TTagListRows& rows, const String& baseDir, const TConfigDump& dump,
                          int rowFlags)
{
    TGrid G;
    G.reserve(size_t(rows.Count()) * 4 + 10);
    const auto Empty = [&G] { G.emplace_back(); };
    if (dump.DumpFolders) {
        Push(G, {QStringLiteral("FOLDERS")});
        const TAliases& Aliases = rows.FolderAliases();
        for (const String& Alias : Aliases.Aliases())
            if (!Alias.isEmpty())
                Push(G, {Alias, Aliases.GetFolder(Alias)});
        Empty();
    }
    if (dump.DumpGenerationOptions) {
        const TConfigGeneration& C = rows.GeneratorConfig();
        static const char* const Sync[] = {"none", "FromPLCref", "ToPLCref"};
        Push(G, {QStringLiteral("GENERATOR OPTIONS")});
        Push(G, {OptionCell("UpdateLists", C.UpdateLists)});
        Push(G, {OptionCell("UpdateFromDB", C.UpdateFromDB)});
        Push(G, {OptionCell("AutoNumSymbolNames", C.AutoNumSymbolNames)});
        // For a value of 3 or more the remainder keeps the index within the three names: 4 writes
        // FromPLCref, as 1 does.
        Push(G, {QStringLiteral("PLCSync=") + QString::fromLatin1(Sync[C.PLCSync % 3])});
        Push(G, {OptionCell("MakeInvisibleUnrefSignals", C.MakeInvisibleUnrefSignals)});
        Push(G, {OptionCell("MakeInvisibleUnrefCables", C.MakeInvisibleUnrefCables)});
        Empty();
    }
    const THeader& Header = *rows.Header();
    // Remembers that the KORVANE DATA heading is written, so the reference designations add it
    // only when the project data block was left out.
    bool DataMark = false;
    if (dump.DumpProjectData && Header.ProjectDataValues()->Count() > 0) {
        Push(G, {QStringLiteral("KORVANE DATA")});
        Empty();
        Push(G, {QStringLiteral("PROJECTDATA")});
        const TStrings* Names = Header.ProjectData();
        const TStrings* Values = Header.ProjectDataValues();
        for (int I = 0; I < Names->Count(); ++I)
            Push(G, {Names->Strings(I), I < Values->Count() ? Values->Strings(I) : String()});
        Empty();
        DataMark = true;
    }
    if (dump.DumpReferenceDesignations && Header.ReferenceIDCount() > 0) {
        if (!DataMark) {
            Push(G, {QStringLiteral("KORVANE DATA")});
            Empty();
        }
        Push(G, {QStringLiteral("REFERENCE DESIGNATIONS")});
        static const char* const Kinds[] = {"FUNCTION", "LOCATION", "PRODUCT"};
        // One pass per kind groups the entries under their headings whatever their order in the
        // header; a kind without entries gets no heading.
        for (int Kind = 1; Kind <= 3; ++Kind) {
            bool Heading = false;
            for (int I = 0; I < Header.ReferenceIDCount(); ++I) {
                const TReferenceIDRec R = Header.GetReferenceID(I);
                if (R.RefIDType != Kind)
                    continue;
                if (!Heading)
                    Push(G, {QString::fromLatin1(Kinds[Kind - 1])});
                Heading = true;
                Push(G, {R.ReferenceID, R.Description});
            }
        }
        Empty();
    }
    Empty();
    Push(G, {QStringLiteral("KORVANE PAGES")});
    Empty();
    const bool Chapters = rows.CheckHasChapters();
    if (Chapters)
        Push(G, {QStringLiteral("TEMPLATE"), QStringLiteral("CHAPTER"), QStringLiteral("PAGE")});
    else
        Push(G, {QStringLiteral("TEMPLATE"), QStringLiteral("PAGE")});
    // Blank cells under the TEMPLATE, CHAPTER and PAGE columns push captions and @names over the
    // columns that hold the values.
    const QStringList Fixed(Chapters ? 3 : 2, String());
    const String Base = QDir::cleanPath(QString(baseDir).replace(u'\\', u'/'));

    const TTagListRowsItem* Prev = nullptr;
    for (int I = 0; I < rows.Count(); ++I) {
        const TTagListRowsItem* Row = rows.Items(I);
        const QStringList Names = Strings(Row->Tags(), 0, 2);
        const QStringList Values = Strings(Row->Tags(), 1, 2);
        const QStringList Captions = Strings(Row->TagHeaderList(), 1, 2);
        const bool PrevCaptions = Prev && Prev->TagHeaderList() && Prev->TagHeaderList()->Count();
        if (Prev && Row->Chapter() != Prev->Chapter())
            Empty();
        // Set when the blank line that ends a captioned group is written, so that the name check
        // below doesn't add a second one.
        bool SpacedAfterCaptions = false;
        if ((rowFlags & rfCaptionRows) && !Captions.isEmpty()) {
            const bool Same = Prev && Strings(Prev->TagHeaderList(), 1, 2) == Captions;
            if (!Same) {
                if (Prev)
                    Empty();
                Push(G, Fixed + Captions);
            }
        } else if (PrevCaptions) {
            Empty();
            SpacedAfterCaptions = true;
        }
        // Names that run "1", "2", "3" say no more than the column order, so their name line is
        // left out unless rfAlwaysNameRows asks for it; "1", "3" does need one.
        if ((rowFlags & rfAlwaysNameRows) || !Positional(Names)) {
            if (!Names.isEmpty()) {
                const QStringList PrevNames = Prev ? Strings(Prev->Tags(), 0, 2) : QStringList();
                // A new template file gets its name line even when the names equal those of the
                // row before.
                const bool Write =
                    !Prev || PrevNames != Names || !SameFile(Prev->Filename(), Row->Filename());
                if (Write) {
                    // With caption rows on, the blank line is skipped so that the name line can
                    // stand directly below its caption line.
                    if (Prev && !(rowFlags & rfCaptionRows))
                        Empty();
                    QStringList Line = Fixed;
                    for (const String& N : Names)
                        Line << u'@' + N;
                    Push(G, Line);
                }
            } else if (PrevCaptions && !SpacedAfterCaptions) {
                Empty();
            }
        }
        QStringList Line;
        const QFileInfo File(QString(Row->Filename()).replace(u'\\', u'/'));
        // Just files directly in the base folder are cut to their name: with base C:/tpl,
        // C:\tpl\a.x becomes a.x while C:\tpl\sub\a.x stays in full.
        const bool InBase = !Base.isEmpty() && SameFile(File.path(), Base);
        Line << (InBase ? File.fileName() : Row->Filename());
        // The chapter is given on its first row and left blank while it stays the same.
        if (Chapters)
            Line << ((!Prev || Row->Chapter() != Prev->Chapter()) ? Row->Chapter() : String());
        Line << (Row->SubTemplate() ? QStringLiteral("~") : Row->PageNumber());
        Line << Values;
        Push(G, Line);
        Prev = Row;
    }
    return G;
}

TGrid DefinitionRecordGrid(const TTagListRows& rows, TKvnOle* kvn)
{
    TGrid G;
    Push(G, {QStringLiteral("RECTYPE"), QStringLiteral("TAG"), QStringLiteral("VALUE")});
    const TTagListRowsItem* Prev = nullptr;
    for (int I = 0; I < rows.Count(); ++I) {
        const TTagListRowsItem* Row = rows.Items(I);
        if (!Row->Filename().isEmpty())
            Push(G, {QStringLiteral("TEMPLATE"),
                     Row->SubTemplate() ? QStringLiteral("SUBDRAWING") : QStringLiteral("PAGE"),
                     Row->Filename()});
        // A run of rows on one page yields a single PAGENO record; a row without a number writes
        // none.
        if (!Row->PageNumber().isEmpty() && (!Prev || Prev->PageNumber() != Row->PageNumber()))
            Push(G, {QStringLiteral("PAGEDATA"), QStringLiteral("PAGENO"), Row->PageNumber()});
        const TStrings* Tags = Row->Tags();
        for (int T = 0; Tags && T + 1 < Tags->Count(); T += 2)
            Push(G, {QStringLiteral("TAG"), Tags->Strings(T), Tags->Strings(T + 1)});
        Prev = Row;
    }
    std::unique_ptr<TStringList> Model;
    // Without kvn, or when the section can't be read, the records end after the tags.
    if (kvn && kvn->ApplicationDataReadSection(0, QStringLiteral("TagValues"), Model) && Model) {
        const int Titles = Model->IndexOfName(QStringLiteral("Titles"));
        if (Titles >= 0) {
            // Titles=A;"B" gives one line with 0 and A and one with 1 and B.
            const QStringList Parts = Model->ValueFromIndex(Titles).split(u';');
            for (qsizetype I = 0; I < Parts.size(); ++I)
                Push(G, {QStringLiteral("DUMPTEMPLATEMODELTITLES"), QString::number(I),
                         Unquoted(Parts[I])});
        }
        for (int I = 0; I < Model->Count(); ++I) {
            // Only entries with a whole number as name are tag lines, which also passes over
            // Titles.
            bool IsInt = false;
            const String Name = Model->Names(I);
            Name.toInt(&IsInt);
            if (!IsInt)
                continue;
            QStringList Values = Model->ValueFromIndex(I).split(u';');
            for (String& V : Values)
                V = Unquoted(V);
            Push(G, {QStringLiteral("DUMPTEMPLATEMODELTAGS"), Name, Values.join(u';')});
        }
    }
    return G;
}

String TTagListRows::SaveToFile(const String& fileName, const String& baseDir, TKvnOle* modelData,
                                int form, int rowFlags) const
{
    if (Count() == 0)
        throw EUserException(GetToolString(54052));
    // Built before the wait cursor is set, so an exception from here can't leave the cursor
    // changed.
    const TGrid Grid = form == 1
                           ? DefinitionRecordGrid(*this, modelData)
                           : DefinitionSheetGrid(*this, baseDir, CurrentConfig().Dump(), rowFlags);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const String Written = ExcelIO::WriteListFile(
            fileName, Grid, FDelimiter, QStringLiteral("Project definition"), false, FQuoteChar);
        // Qt stacks override cursors, so both ways out must restore exactly once.
        QApplication::restoreOverrideCursor();
        return Written;
    } catch (const std::exception& E) {
        QApplication::restoreOverrideCursor();
        throw EUserException(GetToolString(5003) + u' ' + fileName + QStringLiteral("\r\n") +
                             String::fromUtf8(E.what()));
    }
}
