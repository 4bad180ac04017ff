/*
 * Keeps a texture's pixels as a row-major grid of float colours in CPU memory, read and written by
 * pixel, block or whole. Writes pass through Store, which reduces a colour to what the current
 * format can hold, so reads need not look at the format. Reinitialize sets size, format and grid
 * together, and the constructor and both side setters go through it, which keeps the grid's length
 * equal to width x height. Pixel access depends on the readable flag, which Apply can clear and
 * nothing here sets again.
 */
#include "engine/ui/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/math/Maths.h"

namespace engine {

namespace {
int ClampSide(int v, const char* what) {
    if (v < 1) {
        Debug::LogError(std::string("Texture2D: ") + what + " must be at least 1; using 1.");
        return 1;
    }
    if (v > Texture2D::kMaxSize) {
        Debug::LogError(std::string("Texture2D: ") + what + " is above " + std::to_string(Texture2D::kMaxSize) +
                        "; clamped.");
        return Texture2D::kMaxSize;
    }
    return v;
}
// Halves the larger side down to 1, rounding down: 256 x 64 gives 9 levels, 5 x 5 gives 3. Only
// the count is kept; the grid holds the full-size level alone.
int MipCount(int w, int h, bool mipChain) {
    if (!mipChain) return 1;
    int n = 1;
    int s = std::max(w, h);
    while (s > 1) {
        s /= 2;
        ++n;
    }
    return n;
}
float Quantize8(float v) { return static_cast<float>(Color32::ToByte(v)) / 255.0f; }
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain) { Reinitialize(width, height, format, mipChain); }

Texture2D* Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
    return Object::New<Texture2D>(width, height, format, mipChain);
}

void Texture2D::SetWidth(int w) { Reinitialize(w, height()); }
void Texture2D::SetHeight(int h) { Reinitialize(width(), h); }

// The request for a mip chain is not stored, so a level count above 1 stands for it.
bool Texture2D::Reinitialize(int width, int height) { return Reinitialize(width, height, mFormat, mMipmapCount > 1); }

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
    int w = ClampSide(width, "width");
    int h = ClampSide(height, "height");
    // The qualified calls reach the base setters. This class's own overrides call Reinitialize and
    // would recurse without end.
    Texture::SetWidth(w);
    Texture::SetHeight(h);
    // Must precede the fill below, because Store reads mFormat. The cleared pixel therefore
    // depends on the format: RGB24 and R8 turn it into opaque black, Alpha8 into white with alpha
    // 0.
    mFormat = format;
    mMipmapCount = MipCount(w, h, mipChain);
    mPixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Store(Color::Clear()));
    return true;
}

// Channels a format lacks get fixed values instead of the caller's, so a pixel can read back
// different from what was set. RGBAFloat keeps the colour as given, without rounding to 8 bits.
Color Texture2D::Store(const Color& in) const {
    Color c = in;
    switch (mFormat) {
        case TextureFormat::RGBAFloat:
            return c;
        case TextureFormat::Alpha8:
            return Color(1.0f, 1.0f, 1.0f, Quantize8(c.a));
        case TextureFormat::R8:
            return Color(Quantize8(c.r), 0.0f, 0.0f, 1.0f);
        case TextureFormat::RGB24:
            return Color(Quantize8(c.r), Quantize8(c.g), Quantize8(c.b), 1.0f);
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32:
            return Color(Quantize8(c.r), Quantize8(c.g), Quantize8(c.b), Quantize8(c.a));
    }
    return c;
}

bool Texture2D::CheckReadable() const {
    if (mReadable) return true;
    Debug::LogError("Texture2D '" + name() + "' is not readable.");
    return false;
}

int Texture2D::WrapCoord(int v, int size) const {
    if (wrapMode() == TextureWrapMode::Repeat) {
        // The remainder takes the sign of v, so for size 4 a v of -1 gives -1 and is moved up to
        // 3.
        int m = v % size;
        return m < 0 ? m + size : m;
    }
    // Modes other than Repeat all clamp: for size 4, 7 becomes 3 and -2 becomes 0.
    return std::clamp(v, 0, size - 1);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!CheckReadable()) return Color::Clear();
    int px = WrapCoord(x, width());
    int py = WrapCoord(y, height());
    return mPixels[static_cast<size_t>(py) * static_cast<size_t>(width()) + static_cast<size_t>(px)];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!std::isfinite(u) || !std::isfinite(v)) return Color::Clear();
    float fx = u * static_cast<float>(width());
    float fy = v * static_cast<float>(height());
    // Far-out coordinates are folded before the int conversion so it stays in range.
    fx = std::fmod(fx, static_cast<float>(width()) * 4.0f);
    // Four sides are a whole number of repeats, so under Repeat the fold does not change which
    // pixel is hit.
    fy = std::fmod(fy, static_cast<float>(height()) * 4.0f);
    // Floor rather than a plain cast, which would round towards zero: at width 4, u = -0.1 gives
    // -0.4, then -1, which Repeat turns into column 3 instead of 0.
    return GetPixel(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (!CheckReadable()) return;
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        Debug::LogError("Texture2D.SetPixel: (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") is outside the texture.");
        return;
    }
    mPixels[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)] = Store(color);
}

std::vector<Color> Texture2D::GetPixels() const {
    if (!CheckReadable()) return {};
    return mPixels;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int bw, int bh) const {
    if (!CheckReadable()) return {};
    // Comparing x with width() - bw avoids the overflow that x + bw could have; the sign tests
    // come first so the subtraction is in range too. A zero-sized block passes and gives an empty
    // list.
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x > width() - bw || y > height() - bh) {
        Debug::LogError("Texture2D.GetPixels: the block is outside the texture.");
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(bw) * static_cast<size_t>(bh));
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i)
            out.push_back(mPixels[static_cast<size_t>(y + j) * static_cast<size_t>(width()) + static_cast<size_t>(x + i)]);
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, width(), height(), colors); }

void Texture2D::SetPixels(int x, int y, int bw, int bh, const std::vector<Color>& colors) {
    if (!CheckReadable()) return;
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x > width() - bw || y > height() - bh) {
        Debug::LogError("Texture2D.SetPixels: the block is outside the texture.");
        return;
    }
    // Tested before the first write, so a wrong count leaves the block untouched.
    if (colors.size() != static_cast<size_t>(bw) * static_cast<size_t>(bh)) {
        Debug::LogError("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours given for a block of " +
                        std::to_string(static_cast<size_t>(bw) * static_cast<size_t>(bh)) + " pixels.");
        return;
    }
    size_t k = 0;
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i)
            mPixels[static_cast<size_t>(y + j) * static_cast<size_t>(width()) + static_cast<size_t>(x + i)] =
                Store(colors[k++]);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    if (!CheckReadable()) return out;
    out.reserve(mPixels.size());
    for (const Color& c : mPixels) out.emplace_back(c);
    return out;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    std::vector<Color> c;
    c.reserve(colors.size());
    for (const Color32& v : colors) c.emplace_back(v);
    // The whole-texture overload does the readable and count checks and applies the format.
    SetPixels(c);
}

// The first flag is ignored. Dropping readability is one-way: Reinitialize does not restore it.
void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    ++mApplyCount;
    if (makeNoLongerReadable) mReadable = false;
}

}  // namespace engine
