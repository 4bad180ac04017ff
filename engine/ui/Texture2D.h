#pragma once
// CPU textures (on the rendering layer's texture base): a pixel grid with get/set and a format that decides how values are stored (8-bit
// formats keep 8 bits per channel; formats without alpha read alpha 1). Nothing is uploaded anywhere;
// Apply only marks the pixels as applied.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5, R8 = 63, RGBAFloat = 20 };
class Texture2D : public Texture {
public:
    // Largest side accepted; bigger or non-positive sizes are clamped with an error.
    static constexpr int kMaxSize = 16384;

    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);
    Texture2D(const Texture2D&) = default;

    // Makes a registered texture (the usual way to get one).
    static Texture2D* Create(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat format() const { return mFormat; }
    int mipmapCount() const { return mMipmapCount; }
    bool isReadable() const { return mReadable; }

    // Coordinates outside the texture follow the wrap mode (repeat, or clamp to the edge).
    Color GetPixel(int x, int y) const;
    // Normalised coordinates, nearest pixel.
    Color GetPixelBilinear(float u, float v) const;
    // Outside the texture: ignored with an error.
    void SetPixel(int x, int y, const Color& color);
    // Row by row from the bottom-left.
    std::vector<Color> GetPixels() const;
    // A block inside the texture; an out-of-range block gives an empty list and an error.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // The whole texture; the count must be width x height (else an error and nothing changes).
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& colors);
    // Marks the changes as applied; `makeNoLongerReadable` makes later pixel access fail with an error.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int applyCount() const { return mApplyCount; }
    // A new size clears the pixels, so the grid always matches the size.
    void SetWidth(int w) override;
    void SetHeight(int h) override;
    // New size (content cleared to transparent black).
    bool Reinitialize(int width, int height);
    bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);

private:
    Color Store(const Color& c) const;
    bool CheckReadable() const;
    int WrapCoord(int v, int size) const;

    TextureFormat mFormat = TextureFormat::RGBA32;
    int mMipmapCount = 1;
    bool mReadable = true;
    int mApplyCount = 0;
    std::vector<Color> mPixels;
};

}  // namespace engine
