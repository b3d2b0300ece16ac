/*
 * Supplies the names and captions of the receivers for each list page. Names come from the mapping
 * file's arrays, captions from tables of text numbers resolved through ToolText or MainText. The
 * two lists are tied together by position alone, so a caption table must keep the order and length
 * of its name array.
 */
#include "HostNames.h"

#include "EditorTexts.h"

#include "foundation/Language.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/dxfimport/core/MapFile.h"

namespace mapeditor {

namespace {

enum TPart {
    Whole,
    Before,
    After
};

// Tool chooses the source: true reads the tool library, false the program's language files. Part
// chooses a side of the bar for texts that carry two.
struct TCaption {
    int Number;
    bool Tool;
    TPart Part = Whole;
};

// The row's position is its meaning: the first number captions the first entry of
// MapSymbolKindNames, and so on. A row inserted or moved here shifts the captions against their
// names.
constexpr TCaption SymbolCaptions[] = {{258, false}, {259, false},  {260, false}, {261, false},
                                       {262, false}, {263, false},  {264, false}, {265, false},
                                       {266, false}, {267, false},  {268, false}, {329, false},
                                       {748, false}, {750, false},  {807, false}, {257, false},
                                       {165, false}, {53011, true}, {53036, true}};

// DELETETEXT's caption is made of two texts (below).
constexpr TCaption TextCaptions[] = {
    {1115, false},       {1120, false},        {1121, false}, {1122, false},       {1117, false},
    {1123, false},       {1124, false},        {1125, false}, {751, false},        {752, false},
    {291, false, After}, {559, false},         {560, false},  {296, false, After}, {169, false},
    {305, false},        {297, false, Before}, {301, false},  {302, false},        {303, false},
    {304, false},        {288, false},         {47, false},   {53010, true},       {311, false},
    {53001, true}};

constexpr TCaption LayerCaptions[] = {{53002, true}, {67, false},   {266, false},  {807, false},
                                      {1117, false}, {1115, false}, {1120, false}, {1527, false},
                                      {165, false},  {53001, true}, {53008, true}, {265, false},
                                      {264, false}};

// A name in a list: the program's menu texts come without their hot-key marks and the "..."
// of an entry that opens a dialog ("Page &number..." names the page number here).
String ListName(String AText)
{
    // The marks go first and blanks are trimmed, so that the dots stand at the very end for the
    // test below. "Page &number... " becomes "Page number"; the last trim removes a blank that
    // stood before the dots.
    AText = StripHotkey(AText).trimmed();
    if (AText.endsWith(QLatin1String("...")))
        AText.chop(3);
    return AText.trimmed();
}

// The bar is split before ListName cleans up, so dots or blanks at the end of either half are
// removed too.
String CaptionText(const TCaption& C)
{
    const String Text = C.Tool ? ToolText(C.Number) : MainText(C.Number);
    switch (C.Part) {
    case Before:
        return ListName(GetBarPart(Text, false));
    case After:
        return ListName(GetBarPart(Text, true));
    case Whole:
        break;
    }
    return ListName(Text);
}

template <std::size_t N> QStringList Names(const std::array<const char*, N>& ANames)
{
    QStringList L;
    for (const char* Name : ANames)
        L << QLatin1String(Name);
    return L;
}

} // namespace

QStringList ReceiverNames(TListPage APage)
{
    switch (APage) {
    case TListPage::Blocks:
        return Names(MapSymbolKindNames);
    case TListPage::Attributes:
        return Names(MapTextKindNames);
    case TListPage::Layers:
        break;
    }
    // Layers leaves the switch to return here, which also gives the function a result on every
    // path.
    return Names(MapLayerRoleNames);
}

QStringList ReceiverCaptions(TListPage APage)
{
    const QStringList Keys = ReceiverNames(APage);
    QStringList Captions;
    auto Add = [&](const TCaption& C, const String& ASuffix) {
        String Text = CaptionText(C);
        // Captions.size() is the index of the row being added, as the append comes after. With two
        // captions done, an empty third takes Keys[2]. A caption table longer than Keys would read
        // past its end here.
        if (Text.isEmpty())
            Text = Keys[Captions.size()];
        Captions << Text + ASuffix;
    };
    switch (APage) {
    case TListPage::Blocks:
        for (const TCaption& C : SymbolCaptions)
            Add(C, String());
        break;
    case TListPage::Attributes:
        // Finds the last row by its address, which works only because the loop takes C by
        // reference. That row alone gets the second text, after a blank.
        for (const TCaption& C : TextCaptions)
            Add(C, &C == &TextCaptions[std::size(TextCaptions) - 1]
                       ? QStringLiteral(" ") + ToolText(53062)
                       : String());
        break;
    case TListPage::Layers: {
        // Read once before the loop, so a missing text is reported once and not for every layer
        // role.
        const String Layer = QStringLiteral(" ") + ToolText(53000);
        for (const TCaption& C : LayerCaptions)
            Add(C, Layer);
        break;
    }
    }
    return Captions;
}

} // namespace mapeditor
