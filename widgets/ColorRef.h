#pragma once
// Colours as the skin gives them: 0x00BBGGRR values (red in the low byte).

#include <QColor>

#include <cstdint>

constexpr uint32_t kSkinDarkGrey = 0x36312E;  // RGB(46, 49, 54)
constexpr uint32_t kSkinGrey = 0x808080;
constexpr uint32_t kSkinGreen = 0x69BB6B;       // RGB(107, 187, 105)
constexpr uint32_t kSkinLabelGreen = 0x64BF6A;  // RGB(106, 191, 100)

inline QColor FromColorRef(uint32_t colorRef) {
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

inline uint32_t ToColorRef(const QColor& colour) {
    return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8) |
           (static_cast<uint32_t>(colour.blue()) << 16);
}
