#pragma once

// The text-type groups of the text and symbol standards page by program type, the text types of
// each group, and the summary of the symbol types taking part in current-path naming.

#include "foundation/DefsObject.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <QList>

#include <utility>

// Groups: 0 free, 1 symbol, 2 connection, 3 references, 4 lines.
enum TTextGroup {
    tg_Free,
    tg_Symbol,
    tg_Connection,
    tg_References,
    tg_Lines
};

// The groups offered in the program type (0..4), in entry order.
QList<TTextGroup> TextGroupsOfProgram(int AProgramType);
// The group's caption text number.
Word TextGroupCaption(TTextGroup AGroup);
// The entries of a group: caption text number and text type.
QList<std::pair<Word, TMainTextType>> TextGroupEntries(TTextGroup AGroup, int AProgramType);
// The text type of an entry of the group; tt_None for any other index.
TMainTextType SelectedTextType(TTextGroup AGroup, int AEntry, int AProgramType);

// The names (text numbers) of terminal, cable, normal, PLC, relay and master-reference symbols in
// this order, those in the set joined by ",".
String CurrentPathSummary(const TSymbolTypeSet& ASymbols);
// The six entries of the current-path chooser, in its order (the first three can change).
const QList<std::pair<Word, TSymbolType>>& CurrentPathChoices();
