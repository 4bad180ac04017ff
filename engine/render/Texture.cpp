/*
 * Clamps texture sizes and sample counts, and hands out temporary render textures from one shared
 * pool. GetTemporary takes a free pooled texture whose description matches, or adds a new one, and
 * marks it in use. ReleaseTemporary only clears that mark, so the pool keeps the texture for a
 * later request. A reset registered on the first GetTemporary call empties the pool.
 */
#include "engine/render/Texture.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {
std::vector<Ref<RenderTexture>>& Pool() {
    static std::vector<Ref<RenderTexture>> pool;
    return pool;
}

void EnsurePoolReset() {
    // The static's initialiser runs once per process, so repeated GetTemporary calls register the
    // reset only once.
    static const bool done = [] {
        render_detail::EnsureModule();
        render_detail::AddReset([] { Pool().clear(); });
        return true;
    }();
    (void)done;
}
}  // namespace

Texture::Texture(int width, int height) {
    // Inside a constructor these calls reach Texture's own setters, not an override in a derived
    // class.
    SetWidth(width);
    SetHeight(height);
}

void Texture::SetWidth(int w) {
    if (w < 0) {
        Debug::LogError("Texture width cannot be negative: " + std::to_string(w));
        w = 0;
    }
    mWidth = w;
}

void Texture::SetHeight(int h) {
    if (h < 0) {
        Debug::LogError("Texture height cannot be negative: " + std::to_string(h));
        h = 0;
    }
    mHeight = h;
}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height), mDepth(depth), mFormat(format) {}

void RenderTexture::SetAntiAliasing(int samples) {
    if (samples < 1) {
        Debug::LogError("RenderTexture anti-aliasing must be at least 1");
        samples = 1;
    }
    mAntiAliasing = samples;
}

bool RenderTexture::Create() {
    if (width() <= 0 || height() <= 0) {
        Debug::LogError("RenderTexture.Create failed: size must be above 0");
        return false;
    }
    mCreated = true;
    return true;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format,
                                           RenderTextureReadWrite readWrite, int antiAliasing) {
    EnsurePoolReset();
    if (width <= 0 || height <= 0) {
        Debug::LogError("RenderTexture.GetTemporary: size must be above 0");
        return nullptr;
    }
    // Raised before the search, so a request for 0 samples matches a pooled texture that has 1.
    if (antiAliasing < 1) antiAliasing = 1;
    auto& pool = Pool();
    // The loop below reads each entry unchecked, so references that no longer hold a texture must
    // go first.
    std::erase_if(pool, [](const Ref<RenderTexture>& r) { return !r; });
    for (auto& r : pool) {
        RenderTexture* t = r.Get();
        if (t->mInUse || t->width() != width || t->height() != height || t->mDepth != depthBuffer ||
            t->mFormat != format || t->mReadWrite != readWrite || t->mAntiAliasing != antiAliasing)
            continue;
        t->mInUse = true;
        return t;
    }
    auto* t = Object::New<RenderTexture>(width, height, depthBuffer, format);
    t->mReadWrite = readWrite;
    t->mAntiAliasing = antiAliasing;
    t->mTemporary = true;
    t->mInUse = true;
    t->mCreated = true;
    pool.emplace_back(t);
    return t;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (texture == nullptr || texture->IsDestroyed() || !texture->mTemporary) return;
    texture->mInUse = false;
}

int RenderTexture::TemporaryInUse() {
    int n = 0;
    // Counting does not prune the pool, so empty references have to be skipped.
    for (auto& r : Pool())
        if (r && r->mInUse) ++n;
    return n;
}

}  // namespace engine
