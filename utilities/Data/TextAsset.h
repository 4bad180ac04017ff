#pragma once
// A text shipped with the application (design data, a default save), registered with the engine's
// resources by name.
#include <string>

#include "engine/core/Object.h"

namespace Utilities::Pattern::Data {

class TextAsset : public engine::Object {
public:
    TextAsset() = default;
    explicit TextAsset(std::string pText) : mText(std::move(pText)) {}
    const std::string& text() const { return mText; }

private:
    std::string mText;
};

}  // namespace Utilities::Pattern::Data
