/*
 * Maps between plain record values and the generic object graph of .NET's binary format. For
 * reading, ForClass binds a MemberReader to one object after checking its class; members are then
 * fetched by name and checked for type, and nested objects and list entries get readers of their
 * own. These carry the ids of the objects above them, so a cycle is caught, and report into one
 * shared DecodeErrors. For writing, a RecordBuilder collects classes, objects and arrays in one
 * graph and answers with references. Whatever is referred to must therefore be added first, the
 * root last, and Finish then gives the graph away.
 */
#include "persistence/RecordMapping.h"

#include <algorithm>

namespace quimbly::records {

using nrbf::BinaryType;
using nrbf::ObjectKind;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

const char* PrimitiveName(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    default: return "?";
  }
}

// Looks at a capital first letter only, which suits type names: "Int32" gives "an Int32", "Byte"
// gives "a Byte".
std::string WithArticle(std::string_view name) {
  bool vowel = !name.empty() && std::string_view("AEIOU").find(name[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(name);
}

// Words for the "found ..." half of an error message. A reference is followed one step, so the
// message names the object it leads to.
std::string Describe(const nrbf::Graph& graph, const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Primitive: return WithArticle(PrimitiveName(v.type));
    case Value::Kind::Reference: break;
  }
  const nrbf::Object* o = graph.Deref(v);
  if (!o) return "a missing object";
  switch (o->kind) {
    case ObjectKind::String: return "a string";
    case ObjectKind::Array: return "an array";
    case ObjectKind::Class: break;
  }
  const nrbf::ClassInfo* info = graph.ClassOf(*o);
  if (!info) return "an object of unknown class";
  std::string text = WithArticle(info->name);
  // A negative library index means the class names no assembly, as with system classes; it must
  // not be used as an index.
  if (info->library >= 0) text += " from assembly '" + graph.libraries[static_cast<std::size_t>(info->library)] + "'";
  return text;
}

// "Quimbly, Version=..." -> "Quimbly"
std::string_view AssemblySimpleName(std::string_view full) {
  // With no comma, find gives npos and substr keeps the whole string.
  std::string_view name = full.substr(0, full.find(','));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// Only the simple assembly name is compared, so a stream with another version, culture or key
// token in the assembly name is still accepted.
bool IsGameClass(const nrbf::Graph& graph, const nrbf::Object& object, std::string_view className) {
  const nrbf::ClassInfo* info = graph.ClassOf(object);
  return info && info->name == className && info->library >= 0 &&
         AssemblySimpleName(graph.libraries[static_cast<std::size_t>(info->library)]) == "Quimbly";
}

// A zero-based single-dimension array.
bool IsVector(const nrbf::Object& o) {
  // all_of is true for an empty range, so an array without stored lower bounds passes. A
  // SingleOffset array passes when its bound is 0.
  return o.kind == ObjectKind::Array && o.array.lengths.size() == 1 &&
         std::all_of(o.array.lowerBounds.begin(), o.array.lowerBounds.end(), [](std::int32_t b) { return b == 0; }) &&
         (o.array.shape == nrbf::ArrayShape::Single || o.array.shape == nrbf::ArrayShape::SingleOffset);
}

bool IsPrimitiveVector(const nrbf::Object& o, PrimitiveType t) {
  return IsVector(o) && o.array.element.binaryType == BinaryType::Primitive && o.array.element.primitive == t;
}

}  // namespace

// Only the first failure is kept, for example "QuestsData.activeQuestsData[2]: null entry". It
// returns false so that a bool function can report and leave in one statement, as ListItems does.
bool DecodeErrors::Fail(const std::string& path, const std::string& message) {
  if (first.empty()) first = path + ": " + message;
  return false;
}

// The reader keeps pointers to the graph, the object and the errors, so all three must outlive it.
MemberReader::MemberReader(const nrbf::Graph& graph, const nrbf::Object& object, std::string path,
                           DecodeErrors& errors, std::vector<std::int32_t> ancestors)
    : graph(&graph), object(&object), path(std::move(path)), errors(&errors), ancestors(std::move(ancestors)) {
  // The object joins its own chain, so a member that refers back to it counts as a cycle. `this->`
  // is needed because the parameter was moved from.
  this->ancestors.push_back(object.id);
}

// The class is checked once, here, before a reader exists. A mismatch is recorded under `path` and
// gives nullopt.
std::optional<MemberReader> MemberReader::ForClass(const nrbf::Graph& graph, const nrbf::Object& object,
                                                   std::string_view className, std::string path,
                                                   DecodeErrors& errors, std::vector<std::int32_t> ancestors) {
  if (!IsGameClass(graph, object, className)) {
    errors.Fail(path, "expected " + WithArticle(className) + " from assembly 'Quimbly', found " +
                          Describe(graph, Value::Reference(object.id)));
    return std::nullopt;
  }
  return MemberReader(graph, object, std::move(path), errors, std::move(ancestors));
}

const Value* MemberReader::Find(std::string_view member) const { return graph->Member(*object, member); }

// nullptr has two meanings: a member that isn't there is no error and leaves the caller's default,
// while one of another type is recorded. The type must match exactly, so an Int64 is refused where
// an Int32 is expected even if its value would fit.
const Value* MemberReader::Primitive(std::string_view member, PrimitiveType type) {
  const Value* v = Find(member);
  if (!v) return nullptr;
  if (!v->Is(type)) {
    errors->Fail(path + "." + std::string(member),
                 "expected " + WithArticle(PrimitiveName(type)) + ", found " + Describe(*graph, *v));
    return nullptr;
  }
  return v;
}

std::int32_t MemberReader::Int32(std::string_view member) {
  const Value* v = Primitive(member, PrimitiveType::Int32);
  return v ? static_cast<std::int32_t>(v->AsInt64()) : 0;
}

bool MemberReader::Boolean(std::string_view member) {
  const Value* v = Primitive(member, PrimitiveType::Boolean);
  return v && v->bits != 0;
}

std::uint8_t MemberReader::Byte(std::string_view member) {
  const Value* v = Primitive(member, PrimitiveType::Byte);
  return v ? static_cast<std::uint8_t>(v->bits) : 0;
}

DateTime MemberReader::Date(std::string_view member) {
  const Value* v = Primitive(member, PrimitiveType::DateTime);
  return v ? DateTime::FromBinaryRaw(v->bits) : DateTime{};
}

// Resolves a reference and refuses one that leads back to this object or to one above it. Only
// that chain is compared, so two members may share one object without an error.
const nrbf::Object* MemberReader::Follow(const Value& value, const std::string& at) {
  const nrbf::Object* target = graph->Deref(value);
  if (!target) {
    errors->Fail(at, "expected an object reference, found " + Describe(*graph, value));
    return nullptr;
  }
  if (std::find(ancestors.begin(), ancestors.end(), target->id) != ancestors.end()) {
    errors->Fail(at, "cyclic reference to object " + std::to_string(target->id));
    return nullptr;
  }
  return target;
}

// nullopt stands for a missing or null member as well as for a failure; the caller has to look at
// the errors to know which. The list readers and Nested work the same way.
std::optional<std::vector<bool>> MemberReader::BooleanArray(std::string_view member) {
  const Value* v = Find(member);
  if (!v || v->IsNull()) return std::nullopt;
  std::string at = path + "." + std::string(member);
  const nrbf::Object* array = Follow(*v, at);
  if (!array) return std::nullopt;
  if (!IsPrimitiveVector(*array, PrimitiveType::Boolean)) {
    errors->Fail(at, "expected a Boolean array, found " + Describe(*graph, *v));
    return std::nullopt;
  }
  std::vector<bool> result;
  result.reserve(array->values.size());
  for (const auto& e : array->values) result.push_back(e.bits != 0);
  return result;
}

// Checks that an object is a List<T> of the wanted element type and hands out its backing array
// and item count. On success `items` may be null, but then `size` is 0. On failure the two outputs
// must not be used.
bool MemberReader::ListItems(const nrbf::Object& list, const std::string& at, std::string_view classPrefix,
                             const nrbf::Object*& items, std::size_t& size) {
  const nrbf::ClassInfo* info = graph->ClassOf(list);
  // Only the beginning of the name is compared, because the assembly details after the element
  // type may differ between streams.
  if (!info || info->library >= 0 || info->name.compare(0, classPrefix.size(), classPrefix) != 0) {
    return errors->Fail(at, "expected a " + std::string(classPrefix) + "...]], found " +
                                Describe(*graph, Value::Reference(list.id)));
  }
  // A list without a _size member counts as empty.
  std::int32_t count = 0;
  if (const Value* s = graph->Member(list, "_size")) {
    if (!s->Is(PrimitiveType::Int32)) return errors->Fail(at + "._size", "expected an Int32, found " + Describe(*graph, *s));
    count = static_cast<std::int32_t>(s->AsInt64());
  }
  items = nullptr;
  const Value* v = graph->Member(list, "_items");
  if (v && !v->IsNull()) {
    items = Follow(*v, at + "._items");
    if (!items) return false;
    if (!IsVector(*items)) return errors->Fail(at + "._items", "expected an array, found " + Describe(*graph, *v));
  }
  std::size_t capacity = items ? items->values.size() : 0;
  // The array may have more slots than items: size 3 with 4 slots is fine, size 5 with 4 slots is
  // refused. Callers index the array up to `size` without another check, so they depend on this.
  // The negative test comes first, as the cast would turn -1 into a huge number.
  if (count < 0 || static_cast<std::size_t>(count) > capacity) {
    return errors->Fail(at + "._size", std::to_string(count) + " does not fit the " + std::to_string(capacity) +
                                           " slots of _items");
  }
  size = static_cast<std::size_t>(count);
  return true;
}

std::optional<std::vector<std::int32_t>> MemberReader::Int32List(std::string_view member) {
  const Value* v = Find(member);
  if (!v || v->IsNull()) return std::nullopt;
  std::string at = path + "." + std::string(member);
  const nrbf::Object* list = Follow(*v, at);
  const nrbf::Object* items = nullptr;
  std::size_t size = 0;
  if (!list || !ListItems(*list, at, "System.Collections.Generic.List`1[[System.Int32,", items, size)) {
    return std::nullopt;
  }
  std::vector<std::int32_t> result;
  // Must come before `items` is touched, which may be null for an empty list.
  if (size == 0) return result;
  if (!IsPrimitiveVector(*items, PrimitiveType::Int32)) {
    errors->Fail(at + "._items", "expected an Int32 array");
    return std::nullopt;
  }
  result.reserve(size);
  // Stops at `size`, leaving out the spare slots behind the items.
  for (std::size_t i = 0; i < size; ++i) result.push_back(static_cast<std::int32_t>(items->values[i].AsInt64()));
  return result;
}

std::optional<MemberReader> MemberReader::Nested(std::string_view member, std::string_view className) {
  const Value* v = Find(member);
  if (!v || v->IsNull()) return std::nullopt;
  std::string at = path + "." + std::string(member);
  const nrbf::Object* target = Follow(*v, at);
  if (!target) return std::nullopt;
  // Passing the chain on lets the nested reader refuse links to any object above it.
  return ForClass(*graph, *target, className, at, *errors, ancestors);
}

std::optional<std::vector<MemberReader>> MemberReader::ObjectList(std::string_view member,
                                                                  std::string_view elementClass) {
  const Value* v = Find(member);
  if (!v || v->IsNull()) return std::nullopt;
  std::string at = path + "." + std::string(member);
  const nrbf::Object* list = Follow(*v, at);
  const nrbf::Object* items = nullptr;
  std::size_t size = 0;
  std::string prefix = "System.Collections.Generic.List`1[[" + std::string(elementClass) + ", Quimbly";
  if (!list || !ListItems(*list, at, prefix, items, size)) return std::nullopt;
  std::vector<MemberReader> result;
  // Returns before `items` is used, since an empty list may have no array at all.
  if (size == 0) return result;
  BinaryType elementType = items->array.element.binaryType;
  // An array declared as plain Object is accepted as well, because ForClass checks the class of
  // each entry below.
  if (elementType != BinaryType::Class && elementType != BinaryType::Object) {
    errors->Fail(at + "._items", "expected an array of " + std::string(elementClass));
    return std::nullopt;
  }
  // Adds the list and its array to the chain, so an entry that points back at either is a cycle.
  // Follow knows only `ancestors`, which is why the entries are resolved by hand below.
  std::vector<std::int32_t> chain = ancestors;
  chain.push_back(list->id);
  chain.push_back(items->id);
  result.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    std::string itemPath = at + "[" + std::to_string(i) + "]";
    const Value& e = items->values[i];
    if (e.IsNull()) {
      errors->Fail(itemPath, "null entry");
      return std::nullopt;
    }
    const nrbf::Object* target = graph->Deref(e);
    if (!target || std::find(chain.begin(), chain.end(), target->id) != chain.end()) {
      errors->Fail(itemPath, target ? "cyclic reference to object " + std::to_string(target->id)
                                    : "expected an object reference, found " + Describe(*graph, e));
      return std::nullopt;
    }
    // Each entry gets its own copy of the chain, without its siblings, so two slots may hold the
    // same object.
    auto reader = ForClass(*graph, *target, elementClass, itemPath, *errors, chain);
    if (!reader) return std::nullopt;
    result.push_back(std::move(*reader));
  }
  return result;
}

// Starts at 4 and doubles, as List<T> does when items are added one at a time: 3 items give 4, 5
// give 8, 9 give 16. No items give 0.
std::size_t ListCapacity(std::size_t count) {
  if (count == 0) return 0;
  std::size_t capacity = 4;
  while (capacity < count) capacity *= 2;
  return capacity;
}

RecordBuilder::RecordBuilder() {
  // The game's assembly takes slot 0, the index that GameClass and AddGameClass write into what
  // they declare.
  graph.libraries.push_back(QUIMBLY_ASSEMBLY);
  library = 0;
}

nrbf::MemberType RecordBuilder::Primitive(PrimitiveType type) {
  nrbf::MemberType t;
  t.binaryType = BinaryType::Primitive;
  t.primitive = type;
  return t;
}

nrbf::MemberType RecordBuilder::PrimitiveArray(PrimitiveType type) {
  nrbf::MemberType t;
  t.binaryType = BinaryType::PrimitiveArray;
  t.primitive = type;
  return t;
}

// Only the name is filled in; a type from the game's assembly also needs the library index, which
// GameClass adds.
nrbf::MemberType RecordBuilder::SystemClass(std::string name) {
  nrbf::MemberType t;
  t.binaryType = BinaryType::SystemClass;
  t.className = std::move(name);
  return t;
}

nrbf::MemberType RecordBuilder::GameClass(std::string name) const {
  nrbf::MemberType t;
  t.binaryType = BinaryType::Class;
  t.className = std::move(name);
  t.library = library;
  return t;
}

int RecordBuilder::AddGameClass(const char* name, std::vector<Member> members) {
  int index = AddSystemClass(name, std::move(members));
  graph.classes[static_cast<std::size_t>(index)].library = library;
  return index;
}

// Returns the position in graph.classes, which stays valid because classes are only ever appended.
// The member order given here is the order in which AddObject expects the values.
int RecordBuilder::AddSystemClass(const char* name, std::vector<Member> members) {
  nrbf::ClassInfo info;
  info.name = name;
  info.memberNames.reserve(members.size());
  info.memberTypes.reserve(members.size());
  for (auto& m : members) {
    info.memberNames.emplace_back(m.name);
    info.memberTypes.push_back(std::move(m.type));
  }
  graph.classes.push_back(std::move(info));
  return static_cast<int>(graph.classes.size() - 1);
}

// Objects and arrays draw their ids from the same counter, so the order of the Add calls decides
// the ids. The number of values isn't compared with the class here; the caller must pass one for
// each member.
Value RecordBuilder::AddObject(int classIndex, std::vector<Value> values) {
  nrbf::Object o;
  o.kind = ObjectKind::Class;
  o.id = nextId++;
  o.classIndex = classIndex;
  o.values = std::move(values);
  Value ref = Value::Reference(o.id);
  graph.AddObject(std::move(o));
  return ref;
}

Value RecordBuilder::AddArray(nrbf::MemberType element, std::vector<Value> values) {
  nrbf::Object o;
  o.kind = ObjectKind::Array;
  o.id = nextId++;
  // The length has to be taken before `values` is moved into the object below.
  o.array.lengths = {static_cast<std::int32_t>(values.size())};
  o.array.element = std::move(element);
  o.values = std::move(values);
  Value ref = Value::Reference(o.id);
  graph.AddObject(std::move(o));
  return ref;
}

// nullopt gives a null value, an empty vector a real array of length 0. Unlike the array behind a
// list, it has no spare slots and isn't shared.
Value RecordBuilder::BooleanArray(const std::optional<std::vector<bool>>& values) {
  if (!values) return Value{};
  std::vector<Value> elements;
  elements.reserve(values->size());
  for (bool b : *values) elements.push_back(Value::Boolean(b));
  return AddArray(Primitive(PrimitiveType::Boolean), std::move(elements));
}

Value RecordBuilder::ListObject(const char* listClass, nrbf::MemberType itemsType, Value items, std::size_t size) {
  // Each list class is declared once per builder and then reused, so a second Int32 list refers to
  // the first one's class. For a class already known, `itemsType` is ignored.
  auto known = std::find_if(listClasses.begin(), listClasses.end(), [&](const auto& c) { return c.first == listClass; });
  int classIndex = known != listClasses.end() ? known->second : -1;
  if (classIndex < 0) {
    classIndex = AddSystemClass(listClass, {{"_items", std::move(itemsType)},
                                            {"_size", Primitive(PrimitiveType::Int32)},
                                            {"_version", Primitive(PrimitiveType::Int32)}});
    listClasses.emplace_back(listClass, classIndex);
  }
  // A list filled by adding its items has seen one modification per item.
  auto count = static_cast<std::int32_t>(size);
  // Three items in a four-slot array give _size 3 and _version 3; the capacity shows only in the
  // array itself.
  return AddObject(classIndex, {items, Value::Int32(count), Value::Int32(count)});
}

// The array behind a list: the shared empty array, or a fresh one with the capacity List<T> would
// have grown to, its spare slots holding `spare`.
Value RecordBuilder::ListArray(const nrbf::MemberType& element, std::vector<Value> elements, Value spare) {
  // Class elements are keyed by their name, primitives by their type number, so lists of different
  // element types don't share an empty array.
  std::string key = element.className.empty() ? std::to_string(static_cast<int>(element.primitive)) : element.className;
  // Remembered now because `elements` has been moved away by the time it is needed again.
  bool empty = elements.empty();
  if (empty) {
    for (const auto& [name, array] : emptyArrays) {
      if (name == key) return array;
    }
  }
  // Five elements grow to eight slots, the last three holding `spare`; zero elements stay zero.
  elements.resize(ListCapacity(elements.size()), spare);
  Value array = AddArray(element, std::move(elements));
  if (empty) emptyArrays.emplace_back(std::move(key), array);
  return array;
}

Value RecordBuilder::Int32List(const std::optional<std::vector<std::int32_t>>& values) {
  if (!values) return Value{};
  std::vector<Value> elements;
  elements.reserve(ListCapacity(values->size()));
  for (std::int32_t v : *values) elements.push_back(Value::Int32(v));
  Value items = ListArray(Primitive(PrimitiveType::Int32), std::move(elements), Value::Int32(0));
  // The size comes from the input and not from the array, which also counts the spare slots.
  return ListObject(INT32_LIST_CLASS, PrimitiveArray(PrimitiveType::Int32), items, values->size());
}

// The elements must be references to objects already added. Spare slots are null, and the _items
// member is declared as an array type, such as "ActiveQuestData[]".
Value RecordBuilder::ObjectList(const char* listClass, const char* elementClass, const std::vector<Value>& elements) {
  Value items = ListArray(GameClass(elementClass), elements, Value{});
  // ListArray padded its own copy, so `elements` still has the true count.
  return ListObject(listClass, GameClass(std::string(elementClass) + "[]"), items, elements.size());
}

// The counterpart of MemberReader::Date, which rebuilds the date from the same raw bits.
Value RecordBuilder::Date(DateTime date) { return Value::Primitive(PrimitiveType::DateTime, date.ToBinaryRaw()); }

// The graph is moved out, so this must be the last call on a builder and can be made only once.
nrbf::Graph RecordBuilder::Finish(Value root) {
  graph.rootId = root.ReferenceId();
  return std::move(graph);
}

}  // namespace quimbly::records
