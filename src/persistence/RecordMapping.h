#pragma once
// Shared by the three save records: reading typed members out of a graph by name (a missing
// member takes its default, an undeclared one is never looked at) and building the graph that
// the reference serialiser would write for a record. Internal to persistence/.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/DateTime.h"
#include "persistence/NrbfGraph.h"

namespace quimbly::records {

inline constexpr const char* QUIMBLY_ASSEMBLY = "Quimbly, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* INT32_LIST_CLASS =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// The first error wins; later reads return defaults, so a decoder reads straight through and
// checks once at the end.
struct DecodeErrors {
  std::string first;
  bool Fail(const std::string& path, const std::string& message);
};

// Typed, by-name access to the members of one object of the game's own classes.
class MemberReader {
 public:
  // Checks that `object` is an instance of the game's class `className`.
  static std::optional<MemberReader> ForClass(const nrbf::Graph& graph, const nrbf::Object& object,
                                              std::string_view className, std::string path,
                                              DecodeErrors& errors, std::vector<std::int32_t> ancestors = {});

  bool Has(std::string_view member) const { return Find(member) != nullptr; }
  std::int32_t Int32(std::string_view member);
  bool Boolean(std::string_view member);
  std::uint8_t Byte(std::string_view member);
  DateTime Date(std::string_view member);
  std::optional<std::vector<bool>> BooleanArray(std::string_view member);
  std::optional<std::vector<std::int32_t>> Int32List(std::string_view member);
  // A member holding an object of the game's class `className`; nullopt for null or missing.
  std::optional<MemberReader> Nested(std::string_view member, std::string_view className);
  // A List<T> of the game's class `elementClass`; nullopt for null or missing.
  std::optional<std::vector<MemberReader>> ObjectList(std::string_view member, std::string_view elementClass);

 private:
  MemberReader(const nrbf::Graph& graph, const nrbf::Object& object, std::string path, DecodeErrors& errors,
               std::vector<std::int32_t> ancestors);

  const nrbf::Value* Find(std::string_view member) const;
  const nrbf::Value* Primitive(std::string_view member, nrbf::PrimitiveType type);
  // Follows a reference member, refusing a cycle back to an object being decoded.
  const nrbf::Object* Follow(const nrbf::Value& value, const std::string& path);
  // The `_items` array and `_size` of a generic list; false after an error.
  bool ListItems(const nrbf::Object& list, const std::string& path, std::string_view classPrefix,
                 const nrbf::Object*& items, std::size_t& size);

  const nrbf::Graph* graph;
  const nrbf::Object* object;
  std::string path;
  DecodeErrors* errors;
  std::vector<std::int32_t> ancestors;  // ids from the root down to this object
};

// Builds the graph of one record; objects get ids in creation order (the writer renumbers them).
class RecordBuilder {
 public:
  RecordBuilder();

  struct Member {
    const char* name;
    nrbf::MemberType type;
  };
  static nrbf::MemberType Primitive(nrbf::PrimitiveType type);
  static nrbf::MemberType PrimitiveArray(nrbf::PrimitiveType type);
  static nrbf::MemberType SystemClass(std::string name);
  nrbf::MemberType GameClass(std::string name) const;

  int AddGameClass(const char* name, std::vector<Member> members);
  int AddSystemClass(const char* name, std::vector<Member> members);
  nrbf::Value AddObject(int classIndex, std::vector<nrbf::Value> values);
  nrbf::Value BooleanArray(const std::optional<std::vector<bool>>& values);
  nrbf::Value Int32List(const std::optional<std::vector<std::int32_t>>& values);
  // A List<T> of game objects; `elements` are references to them.
  nrbf::Value ObjectList(const char* listClass, const char* elementClass, const std::vector<nrbf::Value>& elements);
  static nrbf::Value Date(DateTime date);

  nrbf::Graph Finish(nrbf::Value root);

 private:
  nrbf::Value AddArray(nrbf::MemberType element, std::vector<nrbf::Value> values);
  nrbf::Value ListArray(const nrbf::MemberType& element, std::vector<nrbf::Value> elements, nrbf::Value spare);
  nrbf::Value ListObject(const char* listClass, nrbf::MemberType itemsType, nrbf::Value items, std::size_t size);

  nrbf::Graph graph;
  std::int32_t nextId = 1;
  int library = 0;
  std::vector<std::pair<std::string, int>> listClasses;  // list class name -> class index
  // Empty lists of one element type share one array, as List<T> does; keyed by element type.
  std::vector<std::pair<std::string, nrbf::Value>> emptyArrays;
};

// List<T> grows its array to 4, then doubles; a list built by adding its items ends up so.
std::size_t ListCapacity(std::size_t count);

}  // namespace quimbly::records
