#pragma once
// The text data rule of the IApp text members: each value applies only when it is 0 or more.

#include <cstdint>

class TGdrText;

namespace kvn::oldapp {

struct TTextDataArgs {
    std::int32_t Width, Height, Origin, OutLine, Color, Bold, Visible, Angle;
};

// Width and height in 1/1000 mm (stored in 1/10 mm, truncated); visible 0 hides and clears the
// force-visible flag, 1 shows, 2 or more shows and forces. Nothing is redrawn.
void ApplyTextData(TGdrText* AText, const TTextDataArgs& AArgs);

} // namespace kvn::oldapp
