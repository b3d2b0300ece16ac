#pragma once
// Where a tool lays a drawing it makes onto a page: the page box (the sheet beside its header)
// inside the page's frame (the sheet inside its margins), which the program names by
// "GetFrameRect" on the page.

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

// A page's box: left, bottom, right, top.
struct TPageBox {
    int Left = 0, Bottom = 0, Right = 0, Top = 0;
    bool operator==(const TPageBox&) const = default;
};

// The box inside the frame: a drawing laid out from the sheet's corner starts left of and above
// the frame. A frame that leaves no rectangle inside the box leaves the box.
TPageBox NarrowedToFrame(const TPageBox& box, const TPageBox& frame);

// The page box of the page at index (the old interface's numbering) narrowed to the frame of
// page; an older program that names no frame leaves the page box.
TPageBox DrawingBoxOfPage(const kvn::KvnPtr<kvn::IApp>& old, const kvn::KvnPtr<kvn::IKvnPage>& page,
                          int index);
