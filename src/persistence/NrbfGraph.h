#pragma once
// The object graph an MS-NRBF stream describes: class instances with named members, strings and
// arrays, linked by object ids. Members are found by name, so a reader never depends on the order
// or the completeness of what an older or newer game version wrote.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/NrbfTypes.h"

namespace quimbly::nrbf {

// How a member or an array element is typed in the stream.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  int library = -1;                               // Class: index into Graph::libraries
};

struct ClassInfo {
  std::string name;
  int library = -1;  // index into Graph::libraries; -1 for the runtime's own classes
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // empty when the stream gave no member types

  int MemberIndex(std::string_view member) const;  // -1 when the class has no such member
};

// A member value or an array element.
struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };

  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::Null;
  // Primitive: integers sign- or zero-extended, Single and Double as their IEEE bits, Boolean as
  // 0 or 1, Char as its code point, DateTime as its raw 64 bits, Decimal as an index into
  // Graph::decimals. Reference: the object id.
  std::uint64_t bits = 0;

  static Value Primitive(PrimitiveType type, std::uint64_t bits) { return {Kind::Primitive, type, bits}; }
  static Value Int32(std::int32_t v) { return Primitive(PrimitiveType::Int32, static_cast<std::uint64_t>(std::int64_t{v})); }
  static Value Boolean(bool v) { return Primitive(PrimitiveType::Boolean, v ? 1 : 0); }
  static Value Byte(std::uint8_t v) { return Primitive(PrimitiveType::Byte, v); }
  static Value Reference(std::int32_t id) {
    return {Kind::Reference, PrimitiveType::Null, static_cast<std::uint64_t>(std::int64_t{id})};
  }

  bool IsNull() const { return kind == Kind::Null; }
  bool IsReference() const { return kind == Kind::Reference; }
  bool Is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
  std::int32_t ReferenceId() const { return static_cast<std::int32_t>(static_cast<std::int64_t>(bits)); }
};

enum class ObjectKind : std::uint8_t { Class, String, Array };

struct ArrayInfo {
  ArrayShape shape = ArrayShape::Single;
  std::vector<std::int32_t> lengths;      // one per dimension
  std::vector<std::int32_t> lowerBounds;  // empty unless the shape has offsets
  MemberType element;
};

struct Object {
  ObjectKind kind = ObjectKind::Class;
  std::int32_t id = 0;
  int classIndex = -1;        // Class: index into Graph::classes
  std::vector<Value> values;  // Class: members in declaration order; Array: elements, row-major
  std::string text;           // String
  ArrayInfo array;            // Array
};

class Graph {
 public:
  std::int32_t rootId = 0;
  std::vector<std::string> libraries;  // assembly names
  std::vector<ClassInfo> classes;
  std::vector<std::string> decimals;   // Decimal values, as the stream spells them

  bool AddObject(Object object);  // false when the id is taken
  const Object* Find(std::int32_t id) const;
  Object* Find(std::int32_t id);
  const Object* Root() const { return Find(rootId); }
  const std::vector<Object>& Objects() const { return objects; }

  const ClassInfo* ClassOf(const Object& object) const;  // null unless a class instance
  const Value* Member(const Object& object, std::string_view member) const;  // null when absent
  const Object* Deref(const Value& value) const;  // null unless a reference to an existing object

 private:
  std::vector<Object> objects;
  std::unordered_map<std::int32_t, std::size_t> byId;
};

}  // namespace quimbly::nrbf
