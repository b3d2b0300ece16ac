#pragma once

// Whether the line painter passes over a plain path that lies wholly outside its image canvas,
// without converting a point (the pixels are the same either way; off only to compare).
bool LinePathCulling();
void SetLinePathCulling(bool AOn);
