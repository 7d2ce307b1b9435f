// A small JSON reader for the fixtures' case files: objects, arrays, strings
// (with the plain escapes), whole numbers, true, false and null. Anything else
// throws, so a damaged fixture fails loudly instead of reading as empty.
#pragma once

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace noughts::testing {

// A parsed value is a tree: kind_ says which of the other fields count, and the accessors check it
// through Expect, so asking a string for its number throws instead of returning 0. Parse runs a
// recursive descent in which Reader::Value picks a method by the next character, and Members and
// Items call Value again for what they hold. {"a":[1,2]} becomes an object with keys_ {"a"} and
// items_ holding one array of two numbers.
class JsonValue {
 public:
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

  static JsonValue Parse(std::string_view text) {
    Reader reader{text};
    JsonValue value = reader.Value();
    // Value stops right behind the value, so a file's last newline must be skipped before the end
    // is checked. "1 2" fails here at offset 2.
    reader.SkipBlanks();
    if (reader.pos != text.size()) reader.Fail("text after the value");
    return value;
  }

  Kind kind() const { return kind_; }
  int64_t number() const { return Expect(Kind::kNumber).number_; }
  const std::string& text() const { return Expect(Kind::kString).text_; }
  const std::vector<JsonValue>& items() const { return Expect(Kind::kArray).items_; }
  // The member named `key`; throws when the object has none.
  const JsonValue& operator[](std::string_view key) const {
    const JsonValue& object = Expect(Kind::kObject);
    // A linear search in the order of the text: when a name occurs twice, the first one is found.
    for (size_t i = 0; i < object.keys_.size(); ++i) {
      if (object.keys_[i] == key) return object.items_[i];
    }
    throw std::runtime_error("JSON: no member \"" + std::string(key) + "\"");
  }

 private:
  struct Reader {
    std::string_view text;
    size_t pos = 0;

    [[noreturn]] void Fail(const std::string& what) const {
      throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(pos));
    }
    void SkipBlanks() {
      while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    }
    // Moves pos over blanks but leaves the character itself unread. Reading punctuation through
    // here is what allows blanks between tokens.
    char Peek() {
      SkipBlanks();
      if (pos == text.size()) Fail("unexpected end");
      return text[pos];
    }
    void Take(char c) {
      if (Peek() != c) Fail(std::string("expected '") + c + "'");
      ++pos;
    }
    // Compares a prefix only and leaves pos alone on a mismatch, so words can be tried in turn. In
    // [true1] the word is taken and the 1 then fails in Take(']').
    bool TakeWord(std::string_view word) {
      if (text.substr(pos, word.size()) != word) return false;
      pos += word.size();
      return true;
    }
    JsonValue Value() {
      JsonValue value;
      char c = Peek();
      if (c == '{') {
        value.kind_ = Kind::kObject;
        Members(value);
      } else if (c == '[') {
        value.kind_ = Kind::kArray;
        Items(value);
      } else if (c == '"') {
        value.kind_ = Kind::kString;
        value.text_ = String();
      } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
        value.kind_ = Kind::kNumber;
        value.number_ = Number();
      } else if (TakeWord("true") || TakeWord("false")) {
        value.kind_ = Kind::kBool;
      } else if (!TakeWord("null")) {
        Fail("unknown value");
      }
      return value;
    }
    void Members(JsonValue& object) {
      Take('{');
      // The loop below demands at least one member, so an empty object must be finished here.
      if (Peek() == '}') {
        ++pos;
        return;
      }
      for (;;) {
        // Also reached after a comma, so {"a":1,} fails here.
        if (Peek() != '"') Fail("expected a member name");
        // Name and value are appended in pairs, which keeps keys_[i] beside items_[i] for
        // operator[].
        object.keys_.push_back(String());
        Take(':');
        object.items_.push_back(Value());
        if (Peek() != ',') break;
        ++pos;
      }
      Take('}');
    }
    void Items(JsonValue& array) {
      Take('[');
      if (Peek() == ']') {
        ++pos;
        return;
      }
      for (;;) {
        array.items_.push_back(Value());
        if (Peek() != ',') break;
        ++pos;
      }
      Take(']');
    }
    std::string String() {
      Take('"');
      std::string out;
      // Reads text[pos] directly, not through Peek, which would swallow blanks inside the string.
      while (pos < text.size() && text[pos] != '"') {
        char c = text[pos++];
        if (c == '\\') {
          if (pos == text.size()) Fail("unfinished escape");
          switch (char e = text[pos++]) {
            case '"':
            case '\\':
            case '/':
              out += e;
              break;
            case 'n':
              out += '\n';
              break;
            case 't':
              out += '\t';
              break;
            default:
              Fail("unsupported escape");
          }
        } else {
          out += c;
        }
      }
      // The loop also ends when the text runs out; only a closing quote may be stepped over.
      if (pos == text.size()) Fail("unfinished string");
      ++pos;
      return out;
    }
    int64_t Number() {
      size_t start = pos;
      if (text[pos] == '-') ++pos;
      while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
      std::string digits(text.substr(start, pos - start));
      if (digits.empty() || digits == "-") Fail("expected digits");
      // Without this check 1.5 would be cut to 1 and the error reported later, as a stray
      // character.
      if (pos < text.size() && (text[pos] == '.' || text[pos] == 'e' || text[pos] == 'E')) {
        Fail("only whole numbers are read");
      }
      // A number too large for 64 bits throws std::out_of_range here, not the std::runtime_error
      // of Fail.
      return std::stoll(digits);
    }
  };

  const JsonValue& Expect(Kind kind) const {
    if (kind_ != kind) throw std::runtime_error("JSON: value of another kind");
    return *this;
  }

  Kind kind_ = Kind::kNull;
  int64_t number_ = 0;
  std::string text_;
  std::vector<std::string> keys_;  // an object's member names, beside items_
  std::vector<JsonValue> items_;
};

}  // namespace noughts::testing
