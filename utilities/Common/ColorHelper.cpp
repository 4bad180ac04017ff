/*
 * Converts colours between hexadecimal text, packed 32-bit integers and float channels from 0 to
 * 1, and defines the named colours. HexToColor and IntToColor divide bytes by 255; the way back
 * mostly runs through ChannelByte, which does the rounding and clamping. The named colours are
 * built by HexToColor during static initialisation, so static initialisers in other source files
 * cannot rely on them being ready.
 */
#include "utilities/Common/ColorHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/text/NumberFormat.h"
#include "utilities/Common/MathHelper.h"

namespace Utilities::Common {

namespace {
// A channel as a byte: times 255, half to even, kept inside 0..255.
uint32_t ChannelByte(float v) {
    // Only NaN differs from itself. It would slip through the clamp's comparisons, and converting
    // it to an integer is undefined.
    if (!(v == v)) return 0;
    float scaled = std::nearbyint(v * 255.0f);
    // Clamping happens while the value is still a float, because converting a negative or
    // oversized float to unsigned is undefined. An input of 0.5 gives 127.5, which rounds to the
    // even 128; 1.2 gives 306 and is cut to 255.
    return static_cast<uint32_t>(std::clamp(scaled, 0.0f, 255.0f));
}

std::string Hex2(uint32_t v) { return engine::Format(static_cast<int>(v), "X2"); }
}  // namespace

engine::Color ColorHelper::HexToColor(std::string_view pHex) {
    std::string hex(pHex);
    for (std::string_view cut : {"0x", "#"}) {
        // The search starts over after each cut, so the markers are removed wherever they stand
        // and not just at the front.
        for (size_t at; (at = hex.find(cut)) != std::string::npos;) hex.erase(at, cut.size());
    }
    // byteAt below indexes characters 0 to 5 without a check, so shorter texts must leave here;
    // they are logged and become opaque black.
    if (hex.size() < 6) {
        engine::Debug::LogError("ColorHelper.HexToColor: not a colour: " + std::string(pHex));
        return engine::Color(0, 0, 0, 1);
    }
    auto byteAt = [&](size_t i) {
        // The first digit is the high half of the byte: "7D" is 7 * 16 + 13 = 125.
        return static_cast<float>(MathHelper::HexToDecimal(hex[i]) * 16 + MathHelper::HexToDecimal(hex[i + 1]));
    };
    // Alpha is read when exactly eight digits remain; with any other length it is 255 and the
    // digits past the sixth are ignored.
    float a = hex.size() == 8 ? byteAt(6) : 255.0f;
    return {byteAt(0) / 255.0f, byteAt(2) / 255.0f, byteAt(4) / 255.0f, a / 255.0f};
}

int ColorHelper::ColorToInt(const engine::Color& c) {
    uint32_t v = (ChannelByte(c.r) << 24) | (ChannelByte(c.g) << 16) | (ChannelByte(c.b) << 8) | ChannelByte(c.a);
    // A red byte of 128 or more sets the sign bit, so the result can be negative: opaque red is
    // 0xFF0000FF, or -16776961. IntToColor undoes this by casting back to unsigned.
    return static_cast<int>(v);
}

engine::Color ColorHelper::IntToColor(int val) {
    // Working on the unsigned value makes the right shifts bring in zeros. Passing the colour back
    // to ColorToInt returns the same integer, since byte / 255 * 255 rounds to the byte again.
    uint32_t u = static_cast<uint32_t>(val);
    return {static_cast<float>((u >> 24) & 0xFF) / 255.0f, static_cast<float>((u >> 16) & 0xFF) / 255.0f,
            static_cast<float>((u >> 8) & 0xFF) / 255.0f, static_cast<float>(u & 0xFF) / 255.0f};
}

std::string ColorHelper::ToHex(const engine::Color& c) {
    return Hex2(ChannelByte(c.r)) + Hex2(ChannelByte(c.g)) + Hex2(ChannelByte(c.b));
}

// The bytes 125, 249 and 255 become about 0.49, 0.98 and 1, with alpha 1 because the text has six
// digits.
const engine::Color ColorHelper::ElectricBlue = ColorHelper::HexToColor("#7DF9FF");
const engine::Color ColorHelper::ElectricGreen = ColorHelper::HexToColor("#00FF00");
const engine::Color ColorHelper::ElectricIndigo = ColorHelper::HexToColor("#6F00FF");
const engine::Color ColorHelper::ElectricLime = ColorHelper::HexToColor("#CCFF00");
const engine::Color ColorHelper::ElectricPurple = ColorHelper::HexToColor("#BF00FF");
const engine::Color ColorHelper::ElectricViolet = ColorHelper::HexToColor("#8F00FF");
const engine::Color ColorHelper::CGBlue = ColorHelper::HexToColor("#007AA5");
const engine::Color ColorHelper::CGRed = ColorHelper::HexToColor("#E03C31");
const engine::Color ColorHelper::DarkBlueGray = ColorHelper::HexToColor("#666699");
const engine::Color ColorHelper::DarkBrown = ColorHelper::HexToColor("#654321");
const engine::Color ColorHelper::DarkByzantium = ColorHelper::HexToColor("#5D3954");
const engine::Color ColorHelper::DarkCornflowerBlue = ColorHelper::HexToColor("#26428B");
const engine::Color ColorHelper::DarkCyan = ColorHelper::HexToColor("#008B8B");
const engine::Color ColorHelper::DarkElectricBlue = ColorHelper::HexToColor("#536878");
const engine::Color ColorHelper::DarkGoldenrod = ColorHelper::HexToColor("#B8860B");
const engine::Color ColorHelper::DarkGreen = ColorHelper::HexToColor("#013220");
const engine::Color ColorHelper::DarkGreenX11 = ColorHelper::HexToColor("#006400");
const engine::Color ColorHelper::DarkJungleGreen = ColorHelper::HexToColor("#1A2421");
const engine::Color ColorHelper::DarkKhaki = ColorHelper::HexToColor("#BDB76B");
const engine::Color ColorHelper::DarkLava = ColorHelper::HexToColor("#483C32");
const engine::Color ColorHelper::DarkLiver = ColorHelper::HexToColor("#534B4F");
const engine::Color ColorHelper::DarkLiverHorses = ColorHelper::HexToColor("#543D37");
const engine::Color ColorHelper::DarkMagenta = ColorHelper::HexToColor("#8B008B");
const engine::Color ColorHelper::DarkMossGreen = ColorHelper::HexToColor("#4A5D23");
const engine::Color ColorHelper::DarkOliveGreen = ColorHelper::HexToColor("#556B2F");
const engine::Color ColorHelper::DarkOrange = ColorHelper::HexToColor("#FF8C00");
const engine::Color ColorHelper::DarkOrchid = ColorHelper::HexToColor("#9932CC");
const engine::Color ColorHelper::DarkPastelGreen = ColorHelper::HexToColor("#03C03C");
const engine::Color ColorHelper::DarkPurple = ColorHelper::HexToColor("#301934");
const engine::Color ColorHelper::DarkRed = ColorHelper::HexToColor("#8B0000");
const engine::Color ColorHelper::DarkSalmon = ColorHelper::HexToColor("#E9967A");
const engine::Color ColorHelper::DarkSeaGreen = ColorHelper::HexToColor("#8FBC8F");
const engine::Color ColorHelper::DarkSienna = ColorHelper::HexToColor("#3C1414");
const engine::Color ColorHelper::DarkSkyBlue = ColorHelper::HexToColor("#8CBED6");
const engine::Color ColorHelper::DarkSlateBlue = ColorHelper::HexToColor("#483D8B");
const engine::Color ColorHelper::DarkSlateGray = ColorHelper::HexToColor("#2F4F4F");
const engine::Color ColorHelper::DarkSpringGreen = ColorHelper::HexToColor("#177245");

bool ColorExtension::IsApproximatelyBlack(const engine::Color& c) {
    // Alpha plays no part, so a transparent black passes too. The tolerance is the smallest
    // positive float, so with the other channels at 0 a single one at 1/255 already fails.
    return c.r + c.g + c.b <= std::numeric_limits<float>::denorm_min();
}

bool ColorExtension::IsApproximatelyWhite(const engine::Color& c) {
    return c.r + c.g + c.b >= 1.0f - std::numeric_limits<float>::denorm_min();
}

uint32_t ColorExtension::ToRGBAHex(const engine::Color32& c) {
    // Each byte is widened first; otherwise it would be promoted to a signed int, and a red of 128
    // or more shifted by 24 would run into the sign bit.
    return (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) | (static_cast<uint32_t>(c.b) << 8) |
           static_cast<uint32_t>(c.a);
}

// The conversion to bytes is the one of Color32 here, not ChannelByte.
uint32_t ColorExtension::ToRGBAHex(const engine::Color& c) { return ToRGBAHex(engine::Color32(c)); }

std::string ColorExtension::ToRGBAHexString(const engine::Color& c) {
    // Uses the same bytes as ColorToInt: white with alpha 0.5 gives "FFFFFF80".
    return engine::StringFormat("{0:X2}{1:X2}{2:X2}{3:X2}", static_cast<int>(ChannelByte(c.r)),
                                static_cast<int>(ChannelByte(c.g)), static_cast<int>(ChannelByte(c.b)),
                                static_cast<int>(ChannelByte(c.a)));
}

}  // namespace Utilities::Common
