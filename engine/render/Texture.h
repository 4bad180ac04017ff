#pragma once
// Texture assets. Nothing is drawn: a texture carries its size and sampling settings. CPU textures with
// pixels (Texture2D) derive from Texture elsewhere; render textures are the targets cameras draw into.
#include <string>

#include "engine/core/Object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

class Texture : public Object {
public:
    Texture() = default;
    Texture(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Negative sizes log an error and become 0.
    virtual void SetWidth(int w);
    virtual void SetHeight(int h);

    FilterMode filterMode() const { return mFilterMode; }
    void SetFilterMode(FilterMode m) { mFilterMode = m; }
    TextureWrapMode wrapMode() const { return mWrapMode; }
    void SetWrapMode(TextureWrapMode m) { mWrapMode = m; }
    int anisoLevel() const { return mAnisoLevel; }
    void SetAnisoLevel(int v) { mAnisoLevel = v; }

protected:
    Texture(const Texture& other) = default;

private:
    int mWidth = 0;
    int mHeight = 0;
    FilterMode mFilterMode = FilterMode::Bilinear;
    TextureWrapMode mWrapMode = TextureWrapMode::Repeat;
    int mAnisoLevel = 1;
};

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7, DefaultHDR = 9, R8 = 16 };
enum class RenderTextureReadWrite { Default = 0, Linear = 1, sRGB = 2 };

// A texture a camera can render into (as a headless model it holds only its description).
class RenderTexture : public Texture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default);

    int depth() const { return mDepth; }
    void SetDepth(int d) { mDepth = d; }
    RenderTextureFormat format() const { return mFormat; }
    void SetFormat(RenderTextureFormat f) { mFormat = f; }
    int antiAliasing() const { return mAntiAliasing; }
    // Sample counts below 1 log an error and become 1.
    void SetAntiAliasing(int samples);
    bool IsCreated() const { return mCreated; }
    bool Create();
    void Release() { mCreated = false; }

    // A texture from the temporary pool: a released one of the same description is reused, else a new
    // one is made. Sizes of 0 or less log an error and give null.
    static RenderTexture* GetTemporary(int width, int height, int depthBuffer = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                       RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default,
                                       int antiAliasing = 1);
    // Gives a temporary texture back to the pool; a texture that did not come from it is ignored.
    static void ReleaseTemporary(RenderTexture* texture);
    // Number of pooled textures currently handed out (for tests and diagnostics).
    static int TemporaryInUse();

private:
    int mDepth = 24;
    RenderTextureFormat mFormat = RenderTextureFormat::Default;
    RenderTextureReadWrite mReadWrite = RenderTextureReadWrite::Default;
    int mAntiAliasing = 1;
    bool mCreated = false;
    bool mTemporary = false;
    bool mInUse = false;
};

}  // namespace engine
