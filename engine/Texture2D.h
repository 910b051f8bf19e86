// A picture's stand-in: its pixel size, read from the PNG header, and the sampling parameters a
// renderer would use. No pixels are decoded.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Texture2D : public Ref {
public:
    enum class Filter { NEAREST, LINEAR };
    enum class Wrap { CLAMP_TO_EDGE, REPEAT, MIRRORED_REPEAT };
    struct TexParams {
        Filter minFilter = Filter::LINEAR;
        Filter magFilter = Filter::LINEAR;
        Wrap wrapS = Wrap::CLAMP_TO_EDGE;
        Wrap wrapT = Wrap::CLAMP_TO_EDGE;
    };

    // Null when the file is missing or is not a PNG with a non-zero size.
    static Texture2D* createWithFile(const std::string& fullPath);
    // A texture of the given size that no file backs (tests, generated pictures).
    static Texture2D* createWithSize(int pixelsWide, int pixelsHigh);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // In points, which are pixels here.
    Size getContentSize() const;
    const std::string& getPath() const { return _path; }

    void setTexParameters(const TexParams& parameters) { _parameters = parameters; }
    const TexParams& getTexParameters() const { return _parameters; }
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

private:
    Texture2D() = default;
    bool initWithFile(const std::string& fullPath);

    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    std::string _path;
    TexParams _parameters;
};

}  // namespace engine
