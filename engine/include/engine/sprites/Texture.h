// An image known by its key (its path): size in pixels and, through the content scale factor,
// in points. Pixels are not decoded; a texture made from a snapshot carries the snapshot.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Snapshot;

// Pixel formats a texture may be asked for; recorded, as no pixels are kept.
enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8 };

class Texture : public Object {
public:
    // Null unless both sizes are positive.
    static Texture* create(const std::string& key, int pixelsWide, int pixelsHigh);
    // Null without a snapshot; the size is the snapshot's.
    static Texture* createWithSnapshot(const std::string& key, Snapshot* snapshot);
    ~Texture() override;

    const std::string& getKey() const { return m_key; }
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    Size getContentSizeInPixels() const;
    // In points: pixels divided by the director's content scale factor.
    Size getContentSize() const;

    // The snapshot this texture shows, or null for an image file.
    Snapshot* getSnapshot() const { return m_snapshot; }

    // Image files load premultiplied; a label's rendering may not be.
    bool hasPremultipliedAlpha() const { return m_premultipliedAlpha; }
    void setPremultipliedAlpha(bool premultiplied) { m_premultipliedAlpha = premultiplied; }
    PixelFormat getPixelFormat() const { return m_pixelFormat; }
    void setPixelFormat(PixelFormat format) { m_pixelFormat = format; }

    void setAliasTexParameters() { m_antiAlias = false; }
    void setAntiAliasTexParameters() { m_antiAlias = true; }
    bool isAntiAlias() const { return m_antiAlias; }

private:
    friend class TextureCache;
    friend class RenderTexture;
    void setPixelSize(int wide, int high);
    void setSnapshot(Snapshot* snapshot);

    std::string m_key;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    Snapshot* m_snapshot = nullptr;
    bool m_antiAlias = true;
    bool m_premultipliedAlpha = true;
    PixelFormat m_pixelFormat = PixelFormat::RGBA8888;
};

}  // namespace engine
