// Resources compiled into the program: named blobs looked up by name and
// type. Generated resource files register theirs from static objects, so
// they must be linked as objects (not from a static library).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class ResourceType {
  RawData,    // e.g. a stored window description
  GroupIcon,  // an icon file holding several images
};

void RegisterResource(std::string name, ResourceType type, std::string_view bytes);
void UnregisterResource(std::string_view name, ResourceType type);
// The bytes stay valid for the life of the program (or until unregistered).
std::optional<std::string_view> FindResource(std::string_view name, ResourceType type);

// Registration from a generated file: `static ResourceRegistration r{...};`
struct ResourceRegistration {
  ResourceRegistration(const char* name, ResourceType type, const unsigned char* data,
                       size_t size) {
    RegisterResource(name, type, std::string_view(reinterpret_cast<const char*>(data), size));
  }
};
