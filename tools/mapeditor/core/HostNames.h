#pragma once

// The host kinds the three list pages map drawing names to, with their captions by text number.

#include "platform/rtl/Types.h"

#include <QStringList>

namespace mapeditor {

enum class TListPage {
    Blocks,     // symbol kinds
    Attributes, // text kinds
    Layers      // layer roles
};

// Receiver names in page order (as the mapping file's keys, with blanks).
QStringList ReceiverNames(TListPage APage);
// Their captions from the language texts (a missing main text leaves the name).
QStringList ReceiverCaptions(TListPage APage);

} // namespace mapeditor
