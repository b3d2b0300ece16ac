#pragma once

// The classic system colours the kit's own-drawn controls were designed with, so they look the
// same under every desktop theme.

#include <QColor>

inline const QColor ClassicBtnFace(240, 240, 240);
inline const QColor ClassicBtnShadow(160, 160, 160);
inline const QColor ClassicBtnHighlight(255, 255, 255);
inline const QColor ClassicBtnText(0, 0, 0);
inline const QColor ClassicGrayText(109, 109, 109);
inline const QColor ClassicActiveBorder(180, 180, 180);
inline const QColor ClassicActiveCaption(153, 180, 209);
inline const QColor ClassicCaptionText(0, 0, 0);

// A colour's lightness moved by AAmount steps of a 0..240 scale (negative darkens).
QColor AdjustLuma(const QColor& AColor, int AAmount);
