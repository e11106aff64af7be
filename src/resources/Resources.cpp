/*
 * Finds a resource's bytes by name, the first match winning.
 */
#include "resources/Resources.h"

namespace Platform {

std::span<const std::uint8_t> ResourceBytes(std::string_view Name) {
    for (const TResource& Resource : Resources())
        if (Resource.Name == Name)
            return Resource.Bytes;
    // An unknown name gives an empty span.
    return {};
}

} // namespace Platform
