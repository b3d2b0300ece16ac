#pragma once

// Whether the line painter passes over a plain path that lies wholly outside its image canvas,
// without converting a point, and draws a plain line's solid stroke from its whole points (the
// pixels are the same either way; off only to compare: every path then goes through doubles).
bool LinePathCulling();
void SetLinePathCulling(bool AOn);
