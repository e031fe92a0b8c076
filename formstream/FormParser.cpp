/*
 * Parses by recursive descent with one token of lookahead. Each parse method starts with token_ on
 * the first token of its construct and leaves it on the first token after, so the methods chain
 * without backing up. Objects and collections recurse through their properties and children, and
 * share one depth counter that bounds the recursion. The first error throws, so a partial tree is
 * never returned.
 */
#include "formstream/FormParser.h"

#include <cstdint>
#include <string>

#include "formstream/FormLexer.h"

namespace {

class FormParser {
 public:
  FormParser(std::string_view text, std::string source) : lexer_(text, std::move(source)) {
    // Loads the first token, which the parse methods expect to find in token_.
    Shift();
  }

  FormObject ParseDescription() {
    FormObject root = ParseObject();
    if (token_.kind != TokenKind::End) Fail("expected end of text after the last 'end'");
    return root;
  }

 private:
  void Shift() { token_ = lexer_.Next(); }

  // Reports the current token, so it must be called before shifting past the offending one.
  [[noreturn]] void Fail(std::string_view expected) {
    ThrowAt(lexer_.Source(), token_.position,
            std::string(expected) + ", found " + token_.Describe());
  }

  // Keywords are identifier tokens and pass here as well, so a set element may be called end.
  // Callers that must not take a keyword test for it first.
  std::string ExpectIdentifier(std::string_view what, SourcePosition& position) {
    if (token_.kind != TokenKind::Identifier) Fail(std::string("expected ") + std::string(what));
    position = token_.position;
    // Position and text are copied out before Shift replaces the token.
    std::string text = token_.text;
    Shift();
    return text;
  }

  // One more level of objects and collections while it lives.
  class Level {
   public:
    // Opening the 257th level throws. The destructor does not run in that case, so depth_ stays
    // raised, but the error ends the parse and the parser is not used again.
    explicit Level(FormParser& parser) : parser_(parser) {
      if (++parser_.depth_ > kMaxFormNesting)
        ThrowAt(parser_.lexer_.Source(), parser_.token_.position,
                "more than " + std::to_string(kMaxFormNesting) + " nested objects and collections");
    }
    ~Level() { --parser_.depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    FormParser& parser_;
  };

  void ExpectSymbol(char symbol, std::string_view context) {
    if (!token_.IsSymbol(symbol))
      Fail(std::string("expected '") + symbol + "' " + std::string(context));
    Shift();
  }

  FormObject ParseObject() {
    if (!token_.IsKeyword("object")) Fail("expected 'object'");
    // Entered before the shift, so an error about depth points at the word 'object' itself.
    const Level level(*this);
    Shift();
    FormObject object;
    object.name = ExpectIdentifier("a component name after 'object'", object.position);
    ExpectSymbol(':', "after the component name");
    object.class_name = ExpectIdentifier("a class name after ':'", object.class_position);
    // Properties and nested objects may alternate in the text. Each kind keeps its own order, but
    // how the two were interleaved is not recorded.
    for (;;) {
      // The keyword tests must come before the general identifier test below, which would
      // otherwise read 'end' as a property name.
      if (token_.IsKeyword("end")) {
        Shift();
        return object;
      }
      if (token_.IsKeyword("object")) {
        object.children.push_back(ParseObject());
        continue;
      }
      if (token_.kind != TokenKind::Identifier) Fail("expected a property, 'object' or 'end'");
      object.properties.push_back(ParseProperty());
    }
  }

  FormProperty ParseProperty() {
    FormProperty property;
    property.name = ExpectIdentifier("a property name", property.position);
    ExpectSymbol('=', "after the property name");
    property.value = ParseValue();
    return property;
  }

  FormValue ParseValue() {
    FormValue value;
    // Taken before a sign is consumed, so errors about -3 point at the '-'.
    value.position = token_.position;
    if (token_.IsSymbol('-') || token_.kind == TokenKind::Integer) {
      const bool negative = token_.IsSymbol('-');
      if (negative) Shift();
      if (token_.kind != TokenKind::Integer) Fail("expected an integer after '-'");
      value.kind = FormValue::Kind::Integer;
      // The token carries no sign: -3 arrives as the symbol '-' and the integer 3, and the two are
      // joined here.
      value.integer =
          negative ? -static_cast<int64_t>(token_.integer) : static_cast<int64_t>(token_.integer);
      Shift();
    } else if (token_.kind == TokenKind::String) {
      value.kind = FormValue::Kind::String;
      value.text = ParseConcatenatedString();
    } else if (token_.kind == TokenKind::Identifier) {
      // Without this, a missing value as in "Left = end" would swallow the closing word, and the
      // error would show up far from its cause.
      if (token_.IsKeyword("object") || token_.IsKeyword("end") || token_.IsKeyword("item"))
        Fail("expected a value");
      value.kind = FormValue::Kind::Identifier;
      value.text = token_.text;
      Shift();
    } else if (token_.IsSymbol('[')) {
      value.kind = FormValue::Kind::Set;
      ParseSet(value);
    } else if (token_.IsSymbol('(')) {
      value.kind = FormValue::Kind::StringList;
      Shift();
      // Strings follow each other without a separator: 'a' 'b' gives two lines, while 'a' + 'b'
      // gives the single line ab. "()" gives an empty list.
      while (token_.kind == TokenKind::String) {
        const SourcePosition position = token_.position;
        value.words.push_back({ParseConcatenatedString(), position});
      }
      ExpectSymbol(')', "or a string in the string list");
    } else if (token_.IsSymbol('<')) {
      value.kind = FormValue::Kind::Collection;
      ParseCollection(value);
    } else {
      Fail("expected a value");
    }
    return value;
  }

  // The caller must have checked that the current token is a string.
  std::string ParseConcatenatedString() {
    std::string text = token_.text;
    Shift();
    while (token_.IsSymbol('+')) {
      Shift();
      if (token_.kind != TokenKind::String) Fail("expected a string after '+'");
      text += token_.text;
      Shift();
    }
    return text;
  }

  void ParseSet(FormValue& value) {
    Shift();  // '['
    // The empty set is handled apart because the loop insists on an element after '[' and after
    // each comma, so "[akLeft,]" fails at the ']'.
    if (token_.IsSymbol(']')) {
      Shift();
      return;
    }
    for (;;) {
      FormWord word;
      word.text = ExpectIdentifier("a set element", word.position);
      value.words.push_back(std::move(word));
      if (token_.IsSymbol(']')) {
        Shift();
        return;
      }
      ExpectSymbol(',', "or ']' after a set element");
    }
  }

  void ParseCollection(FormValue& value) {
    // Collections count together with the objects around them: one in a property of the root is
    // level 2.
    const Level level(*this);
    Shift();  // '<'
    while (token_.IsKeyword("item")) {
      FormCollectionItem item;
      item.position = token_.position;
      Shift();
      while (!token_.IsKeyword("end")) {
        if (token_.kind != TokenKind::Identifier) Fail("expected a property or 'end' in the item");
        // The value may be another collection, which leads back into this method one level deeper.
        item.properties.push_back(ParseProperty());
      }
      Shift();
      value.items.push_back(std::move(item));
    }
    ExpectSymbol('>', "or 'item' in the collection");
  }

  FormLexer lexer_;
  FormToken token_;
  int depth_ = 0;
};

}  // namespace

// Each text carries its article, so it fits directly after "expected" or "found".
const char* FormValue::KindName(Kind kind) {
  switch (kind) {
    case Kind::Integer:
      return "an integer";
    case Kind::String:
      return "a string";
    case Kind::Identifier:
      return "an identifier";
    case Kind::Set:
      return "a set";
    case Kind::StringList:
      return "a string list";
    case Kind::Collection:
      return "a collection";
  }
  return "a value";
}

// The tree holds its own strings, so `text` need not outlive the call.
FormObject ParseFormDescription(std::string_view text, std::string source) {
  return FormParser(text, std::move(source)).ParseDescription();
}
