// A parsed window description: objects with their properties and nested
// objects, each part with its position for error texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formstream/SourcePosition.h"

// How deep objects and collections may nest, together, the root object
// being the first level. Reading recurses per level; the limit keeps a
// hostile description from exhausting the stack.
constexpr int kMaxFormNesting = 256;

// A word of a set or a string of a string list, with where it stands.
struct FormWord {
  std::string text;
  SourcePosition position;
};

struct FormProperty;

// One "item ... end" of a collection value.
struct FormCollectionItem {
  SourcePosition position;
  std::vector<FormProperty> properties;
};

struct FormValue {
  enum class Kind {
    Integer,     // 42, -3
    String,      // 'text' (decoded)
    Identifier,  // clWindow, True, ZConnection1, Button1Click
    Set,         // [akLeft, akTop]
    StringList,  // ( 'line one' 'line two' )
    Collection,  // < item ... end >
  };
  Kind kind = Kind::Integer;
  SourcePosition position;
  int64_t integer = 0;
  std::string text;                       // String, Identifier
  std::vector<FormWord> words;            // Set elements, StringList lines
  std::vector<FormCollectionItem> items;  // Collection

  // "an integer", "a string", ... for error texts.
  static const char* KindName(Kind kind);
};

struct FormProperty {
  std::string name;
  SourcePosition position;
  FormValue value;
};

struct FormObject {
  std::string name;
  SourcePosition position;  // of the name
  std::string class_name;
  SourcePosition class_position;
  std::vector<FormProperty> properties;
  std::vector<FormObject> children;
};
