#pragma once

// The junction-dot rule of DrawJoinDot on its own, for writers that put the same dots into
// other files.

class TJoinPoint;

// Whether DrawJoinDot draws a dot at the point.
bool JoinNeedsDot(const TJoinPoint* APoint, bool AnyMember);
