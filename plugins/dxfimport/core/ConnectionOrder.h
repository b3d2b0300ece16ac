#pragma once

// The connections of a library type made from a block put into pin-name order, through
// snapshots of every connection and its four texts written back in the new order.

#include "LoadedBlocks.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <array>
#include <optional>

namespace dxfimport {

// The font of a host text; a name the program cannot give and a height of 0 are not written.
struct TFontLook {
    String Name;
    bool Bold = false, Italic = false;
    int Height = 0, Width = 0;

    void Read(const kvn::KvnPtr<kvn::IKvnTextFont>& AFont);
    void Write(const kvn::KvnPtr<kvn::IKvnTextFont>& AFont) const;
};

// A snapshot of one host text (named apart from the drawing records' text data).
struct TTextSnapshot {
    String Value;
    int Origin = 0;
    TFontLook Font;
    int TextType = 0;
    int FieldWidth = 0;
    bool WrapText = false;
    int LinkID = 0;
    kvn::TKvnPoint3D PositionExt{};
    int Color = 0;
    kvn::KvnPtr<kvn::IKvnLayer> Layer;
    int Rotation = 0;
    bool NotTranslated = false;

    // False for no text.
    bool GetData(const kvn::KvnPtr<kvn::IKvnText>& AText);
    // The text type is not written; a height of 0, a missing font name and a missing layer
    // leave the target's.
    void SetData(const kvn::KvnPtr<kvn::IKvnText>& AText) const;
};

struct TConnData {
    explicit TConnData(int AID) : ID(AID) {}
    int ID;
    // Name, function, label and description; only the texts the connection had.
    std::array<std::optional<TTextSnapshot>, 4> Texts;
    kvn::TKvnPoint3D Position{};
    bool IsElectrical = false;
    kvn::TKvnIOStatus IOStatus{};
    bool IsJumperingLink = false, IsCableScreen = false;
    kvn::KvnPtr<kvn::IKvnLayer> Layer;

    // False for no connection or one without connection texts.
    bool GetData(const kvn::KvnPtr<kvn::IKvnConnection>& AConnection);
    // The pin texts first set to the drawing's defaults.
    void SetData(const kvn::KvnPtr<kvn::IKvnConnection>& AConnection,
                 const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing) const;
};

// Pin names in natural order (X2 before X10); the attribute texts bound to connections follow
// them. A connection without texts sorts by its name but is not rewritten, and its attribute
// texts keep their index.
void SortLibTypeConnections(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType,
                            const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                            TLoadedAttribs* AAttribs);

} // namespace dxfimport
