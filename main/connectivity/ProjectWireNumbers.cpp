/*
 * Computes a project's nets and links once and returns a closure that finds a link's wire number
 * by combined index.
 */
#include "connectivity/ProjectWireNumbers.h"

#include "connectivity/DrawingPointTable.h"

using namespace VirIdov;

TWireNumberLookup MakeProjectWireNumbers(const TDrawing* ADrawing)
{
    if (!ADrawing)
        return {};
    // The options of a net list over the drawing (0x772) with existing wire numbers ignored.
    TLinklistOptions options = LinklistOptions(0x772);
    options.Include(loIgnoreWireNumbers);
    std::shared_ptr<TDrawingPointTable> table =
        TDrawingPointTable::ForProject(*ADrawing, np_HiddenWireNo, options);
    auto nets = std::make_shared<TNaiveNetlist>();
    table->Table().ComputeNetlist(*nets);
    table->Table().ComputeLinklist(*nets);
    // Table and nets are captured as shared pointers, so both live as long as any copy of the
    // lookup and no call recomputes them.
    return [table, nets](Integer ACombinedIndex) {
        const TLink* link = nullptr;
        return TPointTable::GetLinkFromIndex(*nets, ACombinedIndex, link) ? link->WireNumber
                                                                          : String();
    };
}
