#pragma once

// Library types recognised by their graphics: the symbol folder's files are loaded into the
// target drawing once, and a library type drawn from a block is replaced by the first one that
// looks the same; the same comparison gives alike symbols of a page one library type.

#include "plugins/dxfimport/core/ConnectionOrder.h"
#include "plugins/dxfimport/core/KvnContext.h"

#include "libraries/automation/abi/AllInterfaces.h"

#include <vector>

namespace dxfimport {

using TLibTypeList = std::vector<kvn::KvnPtr<kvn::IKvnLibType>>;

// The look of one host text, carried to another.
struct TTextProperties {
    int Color = 0, Origin = 0;
    TFontLook Font;
    int FieldWidth = 0;
    bool WrapText = false;
    int Rotation = 0;
    bool Visible = true;

    void SetPropertiesFrom(const kvn::KvnPtr<kvn::IKvnText>& AText);
    void ApplyPropertiesTo(const kvn::KvnPtr<kvn::IKvnText>& AText) const;
};

class TLibtypeSubstition : public TLibtypeSubstitionBase {
public:
    // Loads every ".SYM" file of the folder, in natural order, into the drawing's library
    // types; those the drawing held already count as contained in the project.
    TLibtypeSubstition(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing, const String& APath);
    // Loaded library types no symbol uses leave the drawing again.
    ~TLibtypeSubstition() override;

    // The contained library types first, then the loaded ones, texts compared.
    kvn::KvnPtr<kvn::IKvnLibType>
    FindLibtypeWithSameGraphics(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                                const kvn::KvnPtr<kvn::IKvnLibType>& ALibType) const;
    void SetAsContainedInProject(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType);
    // The symbol now standing where ASymbol stood, or nil when nothing looks the same.
    kvn::KvnPtr<kvn::IKvnSymbol> SubstituteSymbol(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol);

    const TLibTypeList& LibtypesContainedInProject() const { return FContained; }
    const TLibTypeList& LibtypesLoaded() const { return FLoaded; }

    // The first library type of AList named otherwise than ALibType with the same graphics.
    static kvn::KvnPtr<kvn::IKvnLibType>
    FindLibtypeFromGraphics(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                            const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, bool AIgnoreTexts,
                            const TLibTypeList& AList);
    // Each symbol, from the last, gets a library type of ALibTypes with the same graphics.
    static void
    SetSameLibtypeIfSameGraphics(const std::vector<kvn::KvnPtr<kvn::IKvnSymbol>>& ASymbols,
                                 const kvn::KvnPtr<kvn::IKvnLibTypes>& ALibTypes);

    // Symbols whose library type holds exactly one free text get a library type alike but
    // for texts; the text becomes the label of a pin "_PLC label_" added to it once.
    static void
    SetSameLibtypeIfAlmostSameGraphics(const std::vector<kvn::KvnPtr<kvn::IKvnSymbol>>& ASymbols,
                                       const kvn::KvnPtr<kvn::IKvnLibTypes>& ALibTypes);

private:
    kvn::KvnPtr<kvn::IKvnDrawing> FDrawing;
    TLibTypeList FContained, FLoaded;
};

// ASymbol replaced by a new symbol of ALibType in its place; the symbol that stands there.
kvn::KvnPtr<kvn::IKvnSymbol> ReplaceWithLibType(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                                                const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol,
                                                const kvn::KvnPtr<kvn::IKvnLibType>& ALibType);

} // namespace dxfimport
