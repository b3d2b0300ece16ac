/*
 * Cuts the page box down to the frame the page reports, with y growing upward. DrawingBoxOfPage
 * gathers both rectangles and NarrowedToFrame intersects them.
 */
#include "plugins/base/shell/PageFrame.h"

#include "libraries/automation/abi/AllSafe.h"

#include <algorithm>
#include <exception>

TPageBox NarrowedToFrame(const TPageBox& box, const TPageBox& frame)
{
    // Box (0, 0, 210, 250) and frame (20, 5, 205, 292) give (20, 5, 205, 250).
    const TPageBox inside{std::max(box.Left, frame.Left), std::max(box.Bottom, frame.Bottom),
                          std::min(box.Right, frame.Right), std::min(box.Top, frame.Top)};
    if (inside.Right <= inside.Left || inside.Top <= inside.Bottom)
        return box;
    return inside;
}

TPageBox DrawingBoxOfPage(const kvn::KvnPtr<kvn::IApp>& old, const kvn::KvnPtr<kvn::IKvnPage>& page,
                          int index)
{
    using namespace kvn;
    TPageBox box;
    // Stands outside the try: without a page box there is nothing to fall back on, so an exception
    // goes to the caller.
    safe::IApp(old).GetPageBox(index, box.Left, box.Bottom, box.Right, box.Top);
    // Stays all zero unless four values arrive; such a frame has no width, so the box is returned
    // whole.
    TPageBox frame;
    try {
        QVariant result;
        bool handled = false;
        safe::IKvnBase(page.Query<IKvnBase>())
            .ExecuteByName(QStringLiteral("GetFrameRect"), QVariant(), result, handled);
        const QVariantList r = result.toList();
        if (handled && r.size() == 4)
            frame = {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
    } catch (const std::exception&) {
        // An older program names no frame: the page box stands.
    }
    return NarrowedToFrame(box, frame);
}
