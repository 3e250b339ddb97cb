#pragma once
#include <QColor>
#include <QtGlobal>

namespace ui {

// Colours as the system stores them: 0x00BBGGRR, red in the low byte. A
// value with the high bit set names a system colour by its index in the low
// byte (0x80000005 is the window colour); such values resolve through the
// application palette when drawn. Values may arrive sign-extended from a
// 32-bit database column (0x80000005 read back as -2147483643): only the
// low 32 bits count.
using WinColor = qint64;

inline constexpr WinColor clBlack = 0x00000000;
inline constexpr WinColor clRed = 0x000000FF;
inline constexpr WinColor clYellow = 0x0000FFFF;
inline constexpr WinColor clFuchsia = 0x00FF00FF;
inline constexpr WinColor clAqua = 0x00FFFF00;
inline constexpr WinColor clWhite = 0x00FFFFFF;
inline constexpr WinColor clBackground = 0x80000001;
inline constexpr WinColor clWindow = 0x80000005;
inline constexpr WinColor clWindowText = 0x80000008;
inline constexpr WinColor clHighlight = 0x8000000D;
inline constexpr WinColor clHighlightText = 0x8000000E;
inline constexpr WinColor clBtnFace = 0x8000000F;
inline constexpr WinColor clBtnText = 0x80000012;
// "No colour" and "the control's default colour": both give an invalid QColor.
inline constexpr WinColor clNone = 0x1FFFFFFF;
inline constexpr WinColor clDefault = 0x20000000;

bool isSystemColor(WinColor value);
// The colour to draw; invalid for clNone and clDefault.
QColor colorFromWindows(WinColor value);
// The plain 0x00BBGGRR value of a colour (system colours cannot be told back
// from their palette colour; keep the original value where it matters).
// An invalid colour gives clDefault.
WinColor windowsFromColor(const QColor& color);

} // namespace ui
