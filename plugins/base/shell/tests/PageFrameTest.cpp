// Where a tool lays its drawing: the page box inside the page's frame.

#include "plugins/base/shell/PageFrame.h"

#include <gtest/gtest.h>

// The page box (the sheet beside its header) is narrowed to the frame the sheet's margins draw;
// a frame that is no rectangle inside the box leaves the box as it is.
TEST(PageFrame, ThePageBoxIsNarrowedToTheFrame)
{
    struct TCase {
        TPageBox Frame, Narrowed;
    };
    const TPageBox box{0, 42000, 230000, 297000};
    for (const TCase& c :
         {TCase{{20000, 10000, 410000, 287000}, {20000, 42000, 230000, 287000}},
          TCase{{0, 0, 420000, 297000}, box}, TCase{{}, box},
          TCase{{300000, 10000, 410000, 287000}, box}, TCase{{20000, 10000, 10000, 10000}, box}})
        EXPECT_EQ(NarrowedToFrame(box, c.Frame), c.Narrowed)
            << c.Frame.Left << "," << c.Frame.Bottom << "," << c.Frame.Right << "," << c.Frame.Top;
}
