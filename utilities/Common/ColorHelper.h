#pragma once
// Hexadecimal colours, packing into 32-bit integers, named colours and colour arithmetic.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace Utilities::Common {

class ColorHelper {
public:
    // "#RRGGBB", "0xRRGGBBAA" and the like; alpha 255 when only six digits remain.
    static engine::Color HexToColor(std::string_view pHex);
    // Red in the highest byte, then green, blue, alpha.
    static int ColorToInt(const engine::Color& c);
    static engine::Color IntToColor(int val);
    // "RRGGBB" in upper case, no alpha.
    static std::string ToHex(const engine::Color& pColor);

    static const engine::Color ElectricBlue, ElectricGreen, ElectricIndigo, ElectricLime, ElectricPurple,
        ElectricViolet, CGBlue, CGRed, DarkBlueGray, DarkBrown, DarkByzantium, DarkCornflowerBlue, DarkCyan,
        DarkElectricBlue, DarkGoldenrod, DarkGreen, DarkGreenX11, DarkJungleGreen, DarkKhaki, DarkLava, DarkLiver,
        DarkLiverHorses, DarkMagenta, DarkMossGreen, DarkOliveGreen, DarkOrange, DarkOrchid, DarkPastelGreen,
        DarkPurple, DarkRed, DarkSalmon, DarkSeaGreen, DarkSienna, DarkSkyBlue, DarkSlateBlue, DarkSlateGray,
        DarkSpringGreen;
};

class ColorExtension {
public:
    static engine::Color SetAlpha(const engine::Color& c, float alpha) { return {c.r, c.g, c.b, alpha}; }
    static engine::Color Opaque(const engine::Color& c) { return {c.r, c.g, c.b, 1.0f}; }
    static engine::Color Invert(const engine::Color& c) { return {1.0f - c.r, 1.0f - c.g, 1.0f - c.b, c.a}; }
    static engine::Color Lighter(const engine::Color& c) { return {c.r + 0.0625f, c.g + 0.0625f, c.b + 0.0625f, c.a}; }
    static engine::Color Darker(const engine::Color& c) { return {c.r - 0.0625f, c.g - 0.0625f, c.b - 0.0625f, c.a}; }
    static float Brightness(const engine::Color& c) { return (c.r + c.g + c.b) / 3.0f; }
    static bool IsApproximatelyBlack(const engine::Color& c);
    static bool IsApproximatelyWhite(const engine::Color& c);
    static int ToInt(const engine::Color& c) { return ColorHelper::ColorToInt(c); }
    static uint32_t ToRGBAHex(const engine::Color& c);
    static uint32_t ToRGBAHex(const engine::Color32& c);
    // "RRGGBBAA" in upper case.
    static std::string ToRGBAHexString(const engine::Color& c);
};

}  // namespace Utilities::Common
