/*
 * Turns a loaded drawing into lists of names by walking its tables and the entities of its blocks.
 * TACadFetch owns the document; the getters read from it and keep no results of their own.
 * ReadDrawingLists opens a drawing, calls the getters in turn, sorts what needs sorting and fills
 * the counts and summary lines on the way. DrawingInfoLines later formats the kept data without
 * needing the document. Where tags are gathered through TContained, entries with the same tag
 * count as one, whatever prompt follows the bar.
 */
#include "ACadFetch.h"

#include "EditorTexts.h"

#include "plugins/base/IntList.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/dxfimport/source/DxfSource.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace mapeditor {

namespace {

// "Contained": the trimmed part before "|", with case.
class TContained {
public:
    // Keeps the first entry for a key: after "POS|Position", a bare "POS" is refused and the
    // answer is false. FKeys holds the keys of one list, so use one TContained for one list only.
    bool Add(QStringList& AList, const String& AEntry)
    {
        if (FKeys.contains(Key(AEntry)))
            return false;
        FKeys.insert(Key(AEntry));
        AList << AEntry;
        return true;
    }
    // The new entry takes the place of the old one, so the list order stays; FKeys needs no change
    // because the key is the same. An unknown key is appended.
    void Replace(QStringList& AList, const String& AEntry)
    {
        const String K = Key(AEntry);
        for (String& S : AList)
            if (Key(S) == K) {
                S = AEntry;
                return;
            }
        Add(AList, AEntry);
    }

private:
    static String Key(const String& S) { return GetBarPart(S, false).trimmed(); }
    QSet<String> FKeys;
};

String AttDefEntry(const TAttDefData& A)
{
    String Entry = A.tag;
    if (!A.prompt.isEmpty())
        Entry += u'|' + A.prompt;
    return Entry;
}

// The tags of the attributes that follow an insert, each once.
void AddAttributeTags(const std::vector<TDbEntity>& AList, std::size_t AInsert, QStringList& AOut,
                      TContained& AHeld)
{
    // Attributes belong to an insert only by position: they stand directly behind it in the entity
    // list. The first entity of another kind ends the run, so attributes further on are not
    // counted to this insert.
    for (std::size_t J = AInsert + 1; J < AList.size(); ++J) {
        const auto* A = EntityData<TAttribData>(AList[J]);
        if (!A)
            break;
        AHeld.Add(AOut, A->tag);
    }
}

// Checks the type code and the held data. Callers may then use std::get on the data without it
// throwing.
bool IsInsert(const TDbEntity& E)
{
    return E.Header.enttype == AD_ENT_INSERT && std::holds_alternative<TInsertData>(E.Data);
}

// Names that differ only in case compare equal, and the stable sort leaves them in the order the
// drawing gave.
void SortNames(QStringList& AList)
{
    std::stable_sort(AList.begin(), AList.end(), [](const String& A, const String& B) {
        return A.compare(B, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

TACadFetch::TACadFetch(std::unique_ptr<TDxfSourceDocument> ADocument)
    : FDocument(std::move(ADocument))
{}

// Defined here because the header only declares TDxfSourceDocument, and unique_ptr needs the
// complete type to delete it.
TACadFetch::~TACadFetch() = default;

std::unique_ptr<TACadFetch> TACadFetch::Open(const String& AFileName)
{
    // Refused by the file name's suffix alone, in any case, before the file is opened.
    if (QFileInfo(AFileName).suffix().compare(QLatin1String("dwf"), Qt::CaseInsensitive) == 0)
        throw EInvalidDWGVersion(DwgRefusalText(AFileName));
    return std::make_unique<TACadFetch>(TDxfSourceDocument::Open(AFileName, true));
}

// Answers one entry per placement, in entity order, so a block placed three times comes three
// times. GetBlockDefs relies on that order to let the last placement win.
TBlockDefs TACadFetch::GetBlockReferences() const
{
    const TDxfDatabase& Db = FDocument->Database();
    TBlockDefs Out;
    for (const TDbBlock& B : Db.Blocks)
        for (std::size_t I = 0; I < B.Entities.size(); ++I) {
            if (!IsInsert(B.Entities[I]))
                continue;
            const int Ref = Db.FindBlockByHandle(
                std::get<TInsertData>(B.Entities[I].Data).blockheaderobjhandle);
            // An insert whose handle matches no block has no name to offer and is left out.
            if (Ref < 0)
                continue;
            TBlockDef Def{Db.Blocks[std::size_t(Ref)].Name, {}};
            // A fresh holder for each insert: a repeated tag is dropped within one placement but
            // may come again with the next.
            TContained Held;
            AddAttributeTags(B.Entities, I, Def.second, Held);
            Out.push_back(std::move(Def));
        }
    return Out;
}

// Works in two passes. The first lists the blocks with their definitions' entries, the second
// overwrites the entries of blocks that are placed. A block defining "POS|Position" and placed
// with POS and TYPE ends with "POS", "TYPE"; an unplaced block keeps "POS|Position".
TBlockDefs TACadFetch::GetBlockDefs(bool AAttributes) const
{
    TBlockDefs Out;
    // The value is the position in Out, not in the block table; the two drift apart once a
    // repeated name is skipped.
    QHash<String, std::size_t> Index; // case-folded name
    for (const TDbBlock& B : FDocument->Database().Blocks) {
        const String K = B.Name.toCaseFolded();
        if (Index.contains(K))
            continue;
        Index.insert(K, Out.size());
        TBlockDef Def{B.Name, {}};
        if (AAttributes)
            for (const TDbEntity& E : B.Entities)
                if (const auto* A = EntityData<TAttDefData>(E))
                    Def.second << AttDefEntry(*A);
        Out.push_back(std::move(Def));
    }
    // Placements change only the tags, so the walk over them is spared when the caller wants names
    // alone.
    if (!AAttributes)
        return Out;
    for (TBlockDef& Ref : GetBlockReferences()) {
        const String K = Ref.first.toCaseFolded();
        const auto It = Index.constFind(K);
        if (It == Index.constEnd()) {
            Index.insert(K, Out.size());
            Out.push_back(std::move(Ref));
        } else {
            // Replaces the whole list instead of merging, so prompts from the definitions are gone
            // for a placed block.
            Out[It.value()].second = std::move(Ref.second);
        }
    }
    return Out;
}

// The first entry for a tag wins across the whole drawing. If an attribute POS comes before its
// definition, the list keeps "POS" and the later "POS|Position" is dropped; in the other order the
// prompt stays.
QStringList TACadFetch::GetAttributes() const
{
    QStringList Out;
    TContained Held;
    for (const TDbBlock& B : FDocument->Database().Blocks)
        for (std::size_t I = 0; I < B.Entities.size(); ++I) {
            const TDbEntity& E = B.Entities[I];
            if (IsInsert(E)) {
                AddAttributeTags(B.Entities, I, Out, Held);
            } else if (const auto* D = EntityData<TAttDefData>(E)) {
                if (!D->tag.isEmpty())
                    Held.Add(Out, AttDefEntry(*D));
            } else if (const auto* A = EntityData<TAttribData>(E)) {
                Held.Add(Out, A->tag);
            }
        }
    return Out;
}

// Unlike GetAttributes, this looks at definitions only, so tags found just on placed attributes
// are missing here.
QStringList TACadFetch::GetAttDefs() const
{
    QStringList Out;
    TContained Held;
    for (const TDbBlock& B : FDocument->Database().Blocks)
        for (const TDbEntity& E : B.Entities)
            if (const auto* D = EntityData<TAttDefData>(E))
                Held.Add(Out, AttDefEntry(*D));
    return Out;
}

// The name must match with its case, and the first such block is used; an unknown name gives an
// empty list.
QStringList TACadFetch::GetAttrOfBlockDef(const String& AName) const
{
    QStringList Out;
    const auto& Blocks = FDocument->Database().Blocks;
    const auto It = std::find_if(Blocks.cbegin(), Blocks.cend(),
                                 [&AName](const TDbBlock& B) { return B.Name == AName; });
    if (It == Blocks.cend())
        return Out;
    TContained Held;
    for (std::size_t I = 0; I < It->Entities.size(); ++I) {
        const TDbEntity& E = It->Entities[I];
        if (IsInsert(E))
            AddAttributeTags(It->Entities, I, Out, Held);
        else if (const auto* A = EntityData<TAttribData>(E))
            Held.Add(Out, A->tag);
    }
    // A second pass, so that definitions override attributes wherever they stand: "POS" from the
    // first pass becomes "POS|Position" in its place. Of two definitions with one tag, the later
    // wins.
    for (const TDbEntity& E : It->Entities)
        if (const auto* D = EntityData<TAttDefData>(E))
            Held.Replace(Out, AttDefEntry(*D));
    return Out;
}

QStringList TACadFetch::GetTheTexts() const
{
    QStringList Out;
    QSet<String> Held;
    for (const TDbBlock& B : FDocument->Database().Blocks)
        for (const TDbEntity& E : B.Entities) {
            const String* Text = nullptr;
            if (const auto* D = EntityData<TAttDefData>(E))
                Text = &D->defaultval;
            else if (const auto* T = EntityData<TTextRecData>(E))
                Text = &T->textstr;
            else if (const auto* M = EntityData<TMTextData>(E))
                Text = &M->FullTextStr;
            // An entity without text gets -1 and is skipped like a text without a code.
            const qsizetype At = Text ? Text->indexOf(QLatin1String("%%")) : -1;
            if (At < 0)
                continue;
            // Takes the two percent signs and the character after them, from the first place in
            // the text only: "5%%d %%c" yields "%%d". A text ending in "%%" yields just "%%", as
            // mid stops at the end.
            const String Code = Text->mid(At, 3);
            if (!Held.contains(Code)) {
                Held.insert(Code);
                Out << Code;
            }
        }
    return Out;
}

QStringList TACadFetch::GetLineStyles() const
{
    QStringList Out;
    for (const TLineTypeData& L : FDocument->Database().LineTypes)
        Out << L.Name;
    return Out;
}

QStringList TACadFetch::GetLayers() const
{
    QStringList Out;
    for (const TLayerData& L : FDocument->Database().Layers)
        Out << L.Name;
    return Out;
}

QStringList TACadFetch::GetAppIDs() const
{
    return FDocument->RegisteredApplications();
}

int TACadFetch::FileTypeCode() const
{
    // Trimmed and in upper case, so blanks or small letters in the header variable do not defeat
    // the comparisons below.
    const String Ver = FDocument->Database().Header.AcadVer.trimmed().toUpper();
    // The source counts these old versions as R12; their own rows tell them apart.
    if (Ver == QLatin1String("AC1006"))
        return -4;
    if (Ver == QLatin1String("AC1004"))
        return -5;
    return FDocument->OriginalFileType();
}

String TACadFetch::GetAcadFiletype() const
{
    return FileTypeText(FileTypeCode());
}

// The negative codes -4 and -5 come from FileTypeCode itself. Codes without a row fall through to
// "(unknown)", which differs from the text for -1.
String TACadFetch::FileTypeText(int ACode)
{
    switch (ACode) {
    case 1:
        return QStringLiteral("AutoCAD® Release 12/LT R2 DXF");
    case 4:
        return QStringLiteral("Release 13/LT 95 DWG");
    case 5:
        return QStringLiteral("Release 13/LT 95 DXF");
    case 8:
        return QStringLiteral("Release 14 DWG");
    case 9:
        return QStringLiteral("Release 14 DXF");
    case 12:
        return QStringLiteral("AutoCAD® 2000 (R15) DWG");
    case 13:
        return QStringLiteral("AutoCAD® 2000 (R15) DXF");
    case 14:
        return QStringLiteral("AutoCAD® 2000 (R15) Template");
    case 24:
        return QStringLiteral("AutoCAD® 2004 (R18) DWG");
    case 25:
        return QStringLiteral("AutoCAD® 2004 (R18) DXF");
    case 26:
        return QStringLiteral("AutoCAD® 2004 (R18) Template");
    case 37:
        return QStringLiteral("AutoCAD® 2007 (R21) DXF");
    case 49:
        return QStringLiteral("AutoCAD® 2010 (R24) DXF");
    case 61:
        return QStringLiteral("AutoCAD® 2013 (R27) DXF");
    case 73:
        return QStringLiteral("AutoCAD® 2018 (R32) DXF");
    case -5:
        return QStringLiteral("R9 DXF");
    case -4:
        return QStringLiteral("R10 DXF");
    case -3:
        return QStringLiteral("AutoCAD® Release 12/LT R2 DWG");
    case -1:
        return QStringLiteral("(unknown format)");
    default:
        break;
    }
    return QStringLiteral("(unknown)");
}

// Counts names, not distinct numbers: "1", "2", "0", "-3" and "A1" give 2, while "1" and "01" both
// count.
int NumberedLayerCount(const QStringList& ALayers)
{
    // Pages count from 1; the layer 0 every drawing has is no page.
    return int(std::count_if(ALayers.cbegin(), ALayers.cend(), [](const String& L) {
        bool Ok = false;
        const int N = L.toInt(&Ok);
        return Ok && N > 0;
    }));
}

TDrawingLists ReadDrawingLists(const String& AFileName)
{
    TDrawingLists R;
    R.Summary << ToolTextOr(53012, QStringLiteral("Loaded drawing")) + u':' << AFileName;
    // When opening raises, the caller gets no lists at all, because R is still local.
    const std::unique_ptr<TACadFetch> Fetch = TACadFetch::Open(AFileName);
    R.Summary << String() << QStringLiteral("File type: ") + Fetch->GetAcadFiletype();
    R.Data.DrawingFilename = AFileName;
    const QStringList Apps = Fetch->GetAppIDs();
    R.Summary << String() << QStringLiteral("Registered applications (RegApps) :") << Apps
              << String();
    // Joined with commas because DrawingInfoLines takes the text apart at commas again.
    R.Data.RegApps = Apps.join(u',');
    R.Blocks = Fetch->GetBlockDefs(true);
    std::stable_sort(R.Blocks.begin(), R.Blocks.end(), [](const TBlockDef& A, const TBlockDef& B) {
        return A.first.compare(B.first, Qt::CaseInsensitive) < 0;
    });
    R.Data.BlockDefsCount = int(R.Blocks.size());
    R.Summary << String::number(R.Data.BlockDefsCount) +
                     QStringLiteral(" block definitions (BlockDefs)");
    R.Attributes = Fetch->GetAttributes();
    SortNames(R.Attributes);
    // Counts distinct tags, not entities: ten placements carrying POS add one. Tags differing in
    // case count separately.
    R.Data.AttDefsCount = int(R.Attributes.size());
    R.Summary << String::number(R.Data.AttDefsCount) +
                     QStringLiteral(" attributes (AttDef/Attrib)");
    R.LineStyles = Fetch->GetLineStyles();
    SortNames(R.LineStyles);
    R.Data.LineStylesCount = int(R.LineStyles.size());
    R.Summary << String::number(R.Data.LineStylesCount) + QStringLiteral(" line styles");
    R.Layers = Fetch->GetLayers();
    SortNames(R.Layers);
    R.Data.LayersCount = int(R.Layers.size());
    R.Summary << String::number(R.Data.LayersCount) + QStringLiteral(" layers");
    R.Data.PageCountELPROCAD = NumberedLayerCount(R.Layers);
    return R;
}

QStringList DrawingInfoLines(const TDrawingData& AData)
{
    QStringList L;
    L << ToolTextOr(53035, QStringLiteral("Drawing filename")) + u' ' + AData.DrawingFilename
      << String() << QStringLiteral("Registered application ID´s:");
    String Rest = AData.RegApps;
    // SplitFirstToken takes one name off Rest each time round, which ends the loop: "ACAD,ABC"
    // gives two indented lines. An empty text leaves the heading with no lines under it.
    while (!Rest.isEmpty()) {
        String First;
        SplitFirstToken(QStringLiteral(","), Rest, First);
        L << QStringLiteral("  ") + First;
    }
    L << String() << QStringLiteral("BlockDefs: ") + String::number(AData.BlockDefsCount)
      << QStringLiteral("AttDefs: ") + String::number(AData.AttDefsCount)
      << QStringLiteral("Linestyles: ") + String::number(AData.LineStylesCount)
      << QStringLiteral("Layers: ") + String::number(AData.LayersCount);
    return L;
}

} // namespace mapeditor
