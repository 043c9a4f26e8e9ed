/*
 * Turns a Graph into bytes by walking it breadth first from the root. Run keeps a queue that
 * starts with the root; writing an object writes its values, and a referenced object met for the
 * first time gets an id from Lookup and joins the queue, unless it is a string, which is written
 * on the spot. Lookup and Library draw from one counter, nextId, so the order of calls decides the
 * ids in the output. A failing step stores its message through Fail and returns false, which ends
 * Run with that error.
 */
#include "persistence/NrbfWriter.h"

#include <string>
#include <unordered_map>

namespace quimbly::nrbf {
namespace {

constexpr std::int32_t HEADER_ID = -1;

// Holds the state of a single run: Run hands its buffer away and nothing resets the counters, so
// each graph needs a fresh Writer. The graph is held by reference and must outlive it.
class Writer {
 public:
  explicit Writer(const Graph& graph)
      : graph(graph), libraryIds(graph.libraries.size(), 0), layoutIds(graph.classes.size(), 0) {}

  engine::Result<std::vector<std::uint8_t>> Run() {
    const Object* root = graph.Root();
    if (!root) return engine::Error{"the root object " + std::to_string(graph.rootId) + " is missing"};
    out.reserve(1024);
    bool isNew;
    std::int32_t rootId = Lookup(*root, isNew);
    Record(RecordType::SerializedStreamHeader);
    I32(rootId);
    I32(HEADER_ID);
    I32(1);
    I32(0);
    queue.push_back(root);
    // Indexed because WriteObject appends to the queue during the loop, which may move its
    // storage. Cycles end too, since after the root an object is queued only when its id is new.
    for (std::size_t next = 0; next < queue.size(); ++next) {
      if (!WriteObject(*queue[next])) return engine::Error{error};
    }
    Record(RecordType::MessageEnd);
    return std::move(out);
  }

 private:
  const Graph& graph;
  std::vector<std::uint8_t> out;
  std::string error;
  std::int32_t nextId = 1;
  std::unordered_map<std::int32_t, std::int32_t> newIds;
  // Cleared when a library record is written, so that the next lookup draws a number even for the
  // same object.
  bool hasLastLookup = false;
  std::int32_t lastLookup = 0;  // the object looked up last, by its id in the graph
  std::vector<std::int32_t> libraryIds;  // 0 until the library record is written
  std::vector<std::int32_t> layoutIds;   // id of the object whose record carries the layout
  std::vector<const Object*> queue;

  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }

  void U8(std::uint8_t v) { out.push_back(v); }
  void Le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I32(std::int32_t v) { Le(static_cast<std::uint32_t>(v), 4); }
  void Record(RecordType t) { U8(static_cast<std::uint8_t>(t)); }
  // The byte length goes first, seven bits at a time from the low end, with the top bit set while
  // more follow: 300 becomes AC 02. The loop runs at least once, so an empty string is a single 0
  // byte.
  void String(const std::string& s) {
    auto length = static_cast<std::uint32_t>(s.size());
    do {
      auto b = static_cast<std::uint8_t>(length & 0x7F);
      length >>= 7;
      U8(length ? (b | 0x80) : b);
    } while (length);
    out.insert(out.end(), s.begin(), s.end());
  }

  // The reference serialiser draws a number from its id counter for every object it looks up,
  // known or new, unless it is the object it looked up last; new objects get the number drawn.
  // So a reference back to an earlier object leaves a gap in the ids that follow.
  std::int32_t Lookup(const Object& object, bool& isNew) {
    isNew = false;
    if (hasLastLookup && lastLookup == object.id) return newIds.at(object.id);
    hasLastLookup = true;
    lastLookup = object.id;
    // Drawn even when the object turns out to be known and the number goes unused. With A = 3 and
    // B = 4 already given, looking up A again draws 5 and returns 3, so the next new object gets
    // 6.
    std::int32_t drawn = nextId++;
    auto [it, inserted] = newIds.emplace(object.id, drawn);
    isNew = inserted;
    return it->second;
  }

  // Writes the library record on first use and afterwards only returns its id. Call it before
  // beginning the record that mentions the library, or the new record would land in the middle of
  // that one.
  bool Library(int index, std::int32_t& id) {
    if (index < 0 || static_cast<std::size_t>(index) >= libraryIds.size()) {
      return Fail("unknown library index " + std::to_string(index));
    }
    auto& written = libraryIds[static_cast<std::size_t>(index)];
    if (written == 0) {
      written = nextId++;
      hasLastLookup = false;
      Record(RecordType::BinaryLibrary);
      I32(written);
      String(graph.libraries[static_cast<std::size_t>(index)]);
    }
    id = written;
    return true;
  }

  bool EnsureLibrary(int index) {
    std::int32_t unused;
    return index < 0 || Library(index, unused);
  }

  // Takes library ids straight from libraryIds, so the caller must have run EnsureLibrary for a
  // Class type; an unwritten library would go out as 0.
  void AdditionalInfo(const MemberType& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass: String(t.className); break;
      case BinaryType::Class:
        String(t.className);
        I32(libraryIds[static_cast<std::size_t>(t.library)]);
        break;
      default: break;
    }
  }

  bool WriteObject(const Object& object) {
    std::int32_t id = newIds.at(object.id);
    switch (object.kind) {
      case ObjectKind::Class: return WriteClass(object, id);
      // Reached only for a string as the root, since WriteValue writes other strings in place.
      case ObjectKind::String:
        Record(RecordType::BinaryObjectString);
        I32(id);
        String(object.text);
        return true;
      case ObjectKind::Array: return WriteArray(object, id);
    }
    return Fail("object of unknown kind");
  }

  bool WriteClass(const Object& object, std::int32_t id) {
    const ClassInfo* info = graph.ClassOf(object);
    if (!info) return Fail("object " + std::to_string(object.id) + " has no class");
    bool typed = !info->memberTypes.empty();
    if (object.values.size() != info->memberNames.size() ||
        (typed && info->memberTypes.size() != info->memberNames.size())) {
      return Fail("object " + std::to_string(object.id) + " does not match its class " + info->name);
    }
    if (!EnsureLibrary(info->library)) return false;
    // The libraries that the layout names go out before the class record starts. On the
    // ClassWithId path they are written already, so this adds nothing.
    for (const auto& t : info->memberTypes) {
      if (t.binaryType == BinaryType::Class && (t.library < 0 || !EnsureLibrary(t.library))) {
        return Fail("member type " + t.className + " has no library");
      }
    }
    auto& layoutId = layoutIds[static_cast<std::size_t>(object.classIndex)];
    if (layoutId != 0) {
      Record(RecordType::ClassWithId);
      I32(id);
      I32(layoutId);
    } else {
      // The first object of a class becomes the holder of its layout. If that is id 3, a later
      // object with id 7 writes only ClassWithId, 7, 3 ahead of its values.
      layoutId = id;
      bool system = info->library < 0;
      Record(typed ? (system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes)
                   : (system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers));
      I32(id);
      String(info->name);
      I32(static_cast<std::int32_t>(info->memberNames.size()));
      for (const auto& name : info->memberNames) String(name);
      for (const auto& t : info->memberTypes) U8(static_cast<std::uint8_t>(t.binaryType));
      // A separate loop because the stream holds the type bytes of all members first and then
      // their extra details.
      for (const auto& t : info->memberTypes) AdditionalInfo(t);
      if (!system) I32(libraryIds[static_cast<std::size_t>(info->library)]);
    }
    static const MemberType untyped;
    for (std::size_t i = 0; i < object.values.size(); ++i) {
      if (!WriteValue(object.values[i], typed ? info->memberTypes[i] : untyped)) return false;
    }
    return true;
  }

  bool WriteArray(const Object& object, std::int32_t id) {
    const ArrayInfo& array = object.array;
    const MemberType& element = array.element;
    std::size_t total = array.lengths.empty() ? 0 : 1;
    for (auto length : array.lengths) {
      if (length < 0) return Fail("negative array length");
      total *= static_cast<std::size_t>(length);
    }
    if (total != object.values.size()) return Fail("array " + std::to_string(object.id) + " has the wrong element count");
    if (element.binaryType == BinaryType::Class && (element.library < 0 || !EnsureLibrary(element.library))) {
      return Fail("element type " + element.className + " has no library");
    }
    // The compact records have no place for a rank, lower bounds or a class name, so other shapes
    // and element types go to BinaryArray.
    bool single = array.shape == ArrayShape::Single && array.lengths.size() == 1 && array.lowerBounds.empty();
    if (single && element.binaryType == BinaryType::Primitive) {
      Record(RecordType::ArraySinglePrimitive);
      I32(id);
      I32(array.lengths[0]);
      U8(static_cast<std::uint8_t>(element.primitive));
    } else if (single && (element.binaryType == BinaryType::Object || element.binaryType == BinaryType::String)) {
      Record(element.binaryType == BinaryType::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
      I32(id);
      I32(array.lengths[0]);
    } else {
      Record(RecordType::BinaryArray);
      I32(id);
      U8(static_cast<std::uint8_t>(array.shape));
      I32(static_cast<std::int32_t>(array.lengths.size()));
      for (auto length : array.lengths) I32(length);
      for (auto bound : array.lowerBounds) I32(bound);
      U8(static_cast<std::uint8_t>(element.binaryType));
      AdditionalInfo(element);
    }
    if (element.binaryType == BinaryType::Primitive) {
      for (const auto& v : object.values) {
        if (!WriteValue(v, element)) return false;
      }
      return true;
    }
    // Each pass takes one value or one whole run of nulls: A, null, null, null, B gives A,
    // ObjectNullMultiple256 with 3, then B. A count of 256 no longer fits the single byte and
    // takes the Int32 form.
    for (std::size_t i = 0; i < object.values.size();) {
      std::size_t nulls = 0;
      while (i + nulls < object.values.size() && object.values[i + nulls].IsNull()) ++nulls;
      if (nulls == 0) {
        if (!WriteValue(object.values[i], element)) return false;
        ++i;
        continue;
      }
      if (nulls == 1) {
        Record(RecordType::ObjectNull);
      } else if (nulls < 256) {
        Record(RecordType::ObjectNullMultiple256);
        U8(static_cast<std::uint8_t>(nulls));
      } else {
        Record(RecordType::ObjectNullMultiple);
        I32(static_cast<std::int32_t>(nulls));
      }
      i += nulls;
    }
    return true;
  }

  bool WritePrimitive(const Value& v) {
    switch (v.type) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::SByte: Le(v.bits, 1); return true;
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16: Le(v.bits, 2); return true;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single: Le(v.bits, 4); return true;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: Le(v.bits, 8); return true;
      case PrimitiveType::Char: return WriteChar(v.bits);
      case PrimitiveType::Decimal:
        // For a Decimal, bits is an index into the graph's table of decimal texts.
        if (v.bits >= graph.decimals.size()) return Fail("unknown Decimal value");
        String(graph.decimals[v.bits]);
        return true;
      default: return Fail("primitive type " + std::to_string(static_cast<int>(v.type)) + " cannot hold a value");
    }
  }

  // Encodes one UTF-16 unit as UTF-8 in one to three bytes: E9 becomes C3 A9. Surrogate halves
  // have no UTF-8 form of their own and are refused.
  bool WriteChar(std::uint64_t cp) {
    if (cp < 0x80) {
      U8(static_cast<std::uint8_t>(cp));
    } else if (cp < 0x800) {
      U8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
      U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000 && (cp < 0xD800 || cp > 0xDFFF)) {
      U8(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
      U8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    } else {
      return Fail("Char value out of range");
    }
    return true;
  }

  bool WriteValue(const Value& v, const MemberType& type) {
    // The type is already in the stream, so the value goes out without a record byte; a value of
    // another type could shift everything after it for a reader.
    if (type.binaryType == BinaryType::Primitive) {
      if (!v.Is(type.primitive)) return Fail("a value does not match its primitive member type");
      return WritePrimitive(v);
    }
    switch (v.kind) {
      case Value::Kind::Null: Record(RecordType::ObjectNull); return true;
      case Value::Kind::Primitive:
        Record(RecordType::MemberPrimitiveTyped);
        U8(static_cast<std::uint8_t>(v.type));
        return WritePrimitive(v);
      case Value::Kind::Reference: break;
    }
    const Object* target = graph.Deref(v);
    if (!target) return Fail("reference to missing object " + std::to_string(v.ReferenceId()));
    bool isNew;
    std::int32_t id = Lookup(*target, isNew);
    if (!isNew) {
      Record(RecordType::MemberReference);
      I32(id);
      return true;
    }
    if (target->kind == ObjectKind::String) {
      Record(RecordType::BinaryObjectString);
      I32(id);
      String(target->text);
      return true;
    }
    // Only the reference is written now; the object follows when Run reaches it in the queue. This
    // keeps the output breadth first and avoids recursion into nested objects.
    queue.push_back(target);
    Record(RecordType::MemberReference);
    I32(id);
    return true;
  }
};

}  // namespace

engine::Result<std::vector<std::uint8_t>> WriteGraph(const Graph& graph) { return Writer(graph).Run(); }

}  // namespace quimbly::nrbf
