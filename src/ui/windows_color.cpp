#include "ui/windows_color.h"

#include <QGuiApplication>
#include <QPalette>

namespace ui {

namespace {

quint32 low32(WinColor value)
{
    return static_cast<quint32>(value & 0xFFFFFFFF);
}

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette role closest to each system colour index.
SystemRole roleOf(int index)
{
    using P = QPalette;
    switch (index) {
    case 0: return {P::Active, P::Button};            // scroll bar
    // The desktop colour has no palette role; the system uses it for the
    // selected record, so it takes the selection colour.
    case 1: return {P::Active, P::Highlight};
    case 2: return {P::Active, P::Highlight};         // active caption
    case 3: return {P::Inactive, P::Highlight};       // inactive caption
    case 4: return {P::Active, P::Window};            // menu
    case 5: return {P::Active, P::Base};              // window
    case 6: return {P::Active, P::Dark};              // window frame
    case 7: return {P::Active, P::WindowText};        // menu text
    case 8: return {P::Active, P::Text};              // window text
    case 9: return {P::Active, P::HighlightedText};   // caption text
    case 10: case 11: return {P::Active, P::Button};  // borders
    case 12: return {P::Active, P::Mid};              // application workspace
    case 13: return {P::Active, P::Highlight};
    case 14: return {P::Active, P::HighlightedText};
    case 15: return {P::Active, P::Button};           // button face
    case 16: return {P::Active, P::Dark};             // button shadow
    case 17: return {P::Disabled, P::Text};           // grey text
    case 18: return {P::Active, P::ButtonText};
    case 19: return {P::Inactive, P::HighlightedText};
    case 20: return {P::Active, P::Light};            // button highlight
    case 21: return {P::Active, P::Shadow};           // 3D dark shadow
    case 22: return {P::Active, P::Midlight};         // 3D light
    case 23: return {P::Active, P::ToolTipText};
    case 24: return {P::Active, P::ToolTipBase};
    case 26: return {P::Active, P::Link};             // hot-tracked item
    case 27: return {P::Active, P::Highlight};        // caption gradients
    case 28: return {P::Inactive, P::Highlight};
    case 29: return {P::Active, P::Highlight};        // menu highlight
    default: return {P::Active, P::Window};           // menu bar and unknown
    }
}

} // namespace

bool isSystemColor(WinColor value)
{
    return (low32(value) & 0xFF000000u) == 0x80000000u;
}

QColor colorFromWindows(WinColor value)
{
    const quint32 v = low32(value);
    if (v == static_cast<quint32>(clNone) || v == static_cast<quint32>(clDefault))
        return QColor();
    if (isSystemColor(value)) {
        const SystemRole r = roleOf(static_cast<int>(v & 0xFF));
        return QGuiApplication::palette().color(r.group, r.role);
    }
    // Any other high byte (palette-relative forms) still carries the RGB.
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

WinColor windowsFromColor(const QColor& color)
{
    if (!color.isValid())
        return clDefault;
    const QColor rgb = color.toRgb();
    return static_cast<WinColor>(rgb.red()) | (static_cast<WinColor>(rgb.green()) << 8)
        | (static_cast<WinColor>(rgb.blue()) << 16);
}

} // namespace ui
