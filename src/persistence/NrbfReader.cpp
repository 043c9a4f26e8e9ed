/*
 * Parses an MS-NRBF byte stream into a Graph in one forward pass, then checks that the references
 * lead somewhere. The top-level loop hands each record to a reader for its kind; class and array
 * readers go through ReadValues and ReadSlot, which call them again for nested records. The
 * readers share one position, one value budget and one error text, and return false to unwind as
 * soon as something fails. Counts and lengths from the stream are checked before memory is set
 * aside for them.
 */
#include "persistence/NrbfReader.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "persistence/DateTime.h"

namespace quimbly::nrbf {
namespace {

// Also bounds the list of lengths that a BinaryArray record can ask for.
constexpr int MAX_RANK = 32;  // .NET's own limit

struct ElementType {
  BinaryType binaryType;
  PrimitiveType primitive;
};

// What a record in a value position stands for: one value, or a run of nulls.
struct Slot {
  // Used only while nullRun is 0; a run of one or more nulls takes its place.
  Value value;
  std::size_t nullRun = 0;
};

// In the format, 4 is unused and 17 and 18 stand for null and string, so none of these can type a
// bare value.
bool IsDataPrimitive(std::uint8_t t) {
  return (t >= 1 && t <= 3) || (t >= 5 && t <= 16);
}

// The fewest bytes one value can take, used to test an array's length before reading it. A Char
// takes one to three bytes and a Decimal at least its length byte, so both count as 1; the result
// must not be 0, as it is a divisor.
std::size_t MinPrimitiveSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 1;
  }
}

// Relies on the five class record types having consecutive numbers.
bool IsClassRecord(std::uint8_t t) {
  return t >= static_cast<std::uint8_t>(RecordType::ClassWithId) &&
         t <= static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes);
}

bool IsArrayRecord(std::uint8_t t) {
  return t == static_cast<std::uint8_t>(RecordType::BinaryArray) ||
         (t >= static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive) &&
          t <= static_cast<std::uint8_t>(RecordType::ArraySingleString));
}

class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, const ReadLimits& limits) : data(bytes), limits(limits) {}

  // Each stage runs only if the one before succeeded. The graph is moved out, so a Parser serves
  // one run.
  engine::Result<Graph> Run() {
    if (!ReadHeader() || !ReadTopLevel() || !CheckReferences()) return engine::Error{error};
    return std::move(graph);
  }

 private:
  std::span<const std::uint8_t> data;
  ReadLimits limits;
  std::size_t pos = 0;
  std::size_t valueCount = 0;
  std::string error;
  Graph graph;
  std::unordered_map<std::int32_t, int> libraryIndex;  // stream library id -> Graph::libraries
  // Holds an entry for each class instance, including those that reuse a layout, so a later record
  // may name any of them.
  std::unordered_map<std::int32_t, int> layouts;       // class object id -> Graph::classes
  // Gathered while reading and checked at the end, because a reference may come before the object
  // it names.
  std::vector<std::pair<std::int32_t, std::size_t>> references;  // id, where it was read

  std::size_t Left() const { return data.size() - pos; }

  bool Fail(const std::string& message) {
    // Keeps the first message. The position is added here, so callers that want to point at a
    // record's start set pos back before they fail.
    if (error.empty()) error = message + " (at byte " + std::to_string(pos) + ")";
    return false;
  }

  bool Need(std::size_t n) {
    // Compares with the bytes left instead of adding n to pos, so a huge n cannot wrap around.
    if (n <= Left()) [[likely]] return true;
    return Truncated(n);
  }

  [[gnu::noinline]] bool Truncated(std::size_t n) {
    return Fail("truncated: " + std::to_string(n) + " more bytes needed, " + std::to_string(Left()) + " left");
  }

  // Does no bounds check: callers must have passed Need(n) first. The lowest byte comes first, so
  // 2C 01 00 00 gives 0x2C + (1 << 8) = 300.
  std::uint64_t TakeLe(std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{data[pos + i]} << (8 * i);
    pos += n;
    return v;
  }

  bool U8(std::uint8_t& v) {
    if (!Need(1)) return false;
    v = data[pos++];
    return true;
  }

  bool I32(std::int32_t& v) {
    if (!Need(4)) return false;
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(TakeLe(4)));
    return true;
  }

  // Reads a signed count and refuses negatives, so callers can cast it to size_t without getting a
  // huge number.
  bool Count(const char* what, std::int32_t& n) {
    if (!I32(n)) return false;
    if (n < 0) return Fail(std::string("negative ") + what + " " + std::to_string(n));
    return true;
  }

  bool ObjectId(std::int32_t& id) {
    if (!I32(id)) return false;
    if (id == 0) return Fail("object id 0");
    return true;
  }

  // Every value costs budget first, so null runs and reused layouts cannot balloon memory.
  bool Budget(std::size_t n) {
    // Written as a subtraction so the sum cannot overflow. With a limit of 100 and 90 used, 10
    // more pass and 11 fail.
    if (n > limits.maxValues - std::min(valueCount, limits.maxValues)) {
      return Fail("more than " + std::to_string(limits.maxValues) + " values in the stream");
    }
    valueCount += n;
    return true;
  }

  // The length prefix holds seven bits per byte, lowest first, with the top bit set while more
  // follow: AC 02 gives 0x2C + (2 << 7) = 300.
  bool String(std::string& s) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      std::uint8_t b;
      if (!U8(b)) return false;
      // The fifth byte has room for three bits only. Since 0x07 also excludes the top bit, the
      // loop ends here at the latest.
      if (shift == 28 && b > 0x07) return Fail("string length does not fit 31 bits");
      length |= std::uint32_t{b & 0x7Fu} << shift;
      if (!(b & 0x80)) break;
    }
    // Checked before the copy, so a false length cannot make the string allocate more than the
    // input holds.
    if (!Need(length)) return false;
    s.assign(reinterpret_cast<const char*>(data.data() + pos), length);
    pos += length;
    return true;
  }

  bool ReadHeader() {
    std::uint8_t type;
    if (!U8(type)) return false;
    if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      return Fail("not an MS-NRBF stream: it starts with record type " + std::to_string(type));
    }
    std::int32_t headerId, major, minor;
    // The root id is only noted here, as its object comes later; CheckReferences looks it up. The
    // header id is read to step over it and is not used.
    if (!I32(graph.rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1 || minor != 0) {
      return Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    return true;
  }

  bool ReadTopLevel() {
    for (;;) {
      std::size_t start = pos;
      std::uint8_t type;
      if (!U8(type)) return false;
      std::int32_t id;
      // The normal way out. Input that stops without this record fails in U8 as truncated, and
      // bytes after it are not looked at.
      if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) return true;
      if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        if (!ReadLibrary()) return false;
      } else if (IsClassRecord(type)) {
        if (!ReadClass(type, 0, id)) return false;
      } else if (IsArrayRecord(type)) {
        if (!ReadArray(type, 0, id)) return false;
      } else if (type == static_cast<std::uint8_t>(RecordType::BinaryObjectString)) {
        if (!ReadStringRecord(id)) return false;
      } else {
        // Steps back so the error gives the position of the type byte, not the one after it.
        pos = start;
        return Fail(UnexpectedRecord(type));
      }
    }
  }

  static std::string UnexpectedRecord(std::uint8_t type) {
    // Method calls and returns belong to the format but not to a stored object graph, so they are
    // reported as not allowed instead of unknown.
    if (type > static_cast<std::uint8_t>(RecordType::ArraySingleString) &&
        type != static_cast<std::uint8_t>(RecordType::MethodCall) &&
        type != static_cast<std::uint8_t>(RecordType::MethodReturn)) {
      return "unknown record type " + std::to_string(type);
    }
    return "record type " + std::to_string(type) + " is not allowed here";
  }

  // Runs after the last record, when forward references and cycles can be resolved. The position
  // is set back to where the reference stood, so the message points there and not at the end.
  bool CheckReferences() {
    for (auto [id, at] : references) {
      if (!graph.Find(id)) {
        pos = at;
        return Fail("reference to missing object " + std::to_string(id));
      }
    }
    if (!graph.Root()) return Fail("the root object " + std::to_string(graph.rootId) + " is missing");
    return true;
  }

  bool ReadLibrary() {
    std::int32_t id;
    std::string name;
    if (!ObjectId(id) || !String(name)) return false;
    // The index is the list's size before the push below, so both steps must stay together.
    if (!libraryIndex.emplace(id, static_cast<int>(graph.libraries.size())).second) {
      return Fail("library id " + std::to_string(id) + " defined twice");
    }
    graph.libraries.push_back(std::move(name));
    return true;
  }

  bool LibraryRef(int& index) {
    std::int32_t id;
    if (!I32(id)) return false;
    // Libraries must be defined before they are used; unlike object references, these are not put
    // off to the end.
    auto it = libraryIndex.find(id);
    if (it == libraryIndex.end()) return Fail("reference to unknown library " + std::to_string(id));
    index = it->second;
    return true;
  }

  bool PrimitiveTypeByte(PrimitiveType& t) {
    std::uint8_t b;
    if (!U8(b)) return false;
    if (!IsDataPrimitive(b)) return Fail("invalid primitive type " + std::to_string(b));
    t = static_cast<PrimitiveType>(b);
    return true;
  }

  bool BinaryTypeByte(MemberType& t) {
    std::uint8_t b;
    if (!U8(b)) return false;
    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      return Fail("invalid member type " + std::to_string(b));
    }
    t.binaryType = static_cast<BinaryType>(b);
    return true;
  }

  // Must follow BinaryTypeByte, since the type read there decides what comes next in the stream.
  // The types under default have no extra data.
  bool AdditionalTypeInfo(MemberType& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: return PrimitiveTypeByte(t.primitive);
      case BinaryType::SystemClass: return String(t.className);
      case BinaryType::Class: return String(t.className) && LibraryRef(t.library);
      default: return true;
    }
  }

  bool ReadClass(std::uint8_t type, int depth, std::int32_t& id) {
    // Nested records are read by recursion, so this limit also bounds the call stack.
    if (depth > limits.maxDepth) return Fail("records nested deeper than " + std::to_string(limits.maxDepth));
    auto record = static_cast<RecordType>(type);
    int classIndex;
    // This short form carries only its own id and the id of an earlier instance whose names and
    // types it shares.
    if (record == RecordType::ClassWithId) {
      std::int32_t layoutId;
      if (!ObjectId(id) || !I32(layoutId)) return false;
      auto it = layouts.find(layoutId);
      if (it == layouts.end()) {
        return Fail("object " + std::to_string(id) + " reuses the layout of unknown object " +
                    std::to_string(layoutId));
      }
      classIndex = it->second;
    } else {
      ClassInfo info;
      std::int32_t count;
      if (!ObjectId(id) || !String(info.name) || !Count("member count", count)) return false;
      // Each name takes at least its length byte, so a larger count cannot be true. Without the
      // test, the resize below could ask for memory for two billion names.
      if (static_cast<std::size_t>(count) > Left()) {
        return Fail("member count " + std::to_string(count) + " is larger than the file");
      }
      info.memberNames.resize(static_cast<std::size_t>(count));
      for (auto& name : info.memberNames) {
        if (!String(name)) return false;
      }
      bool typed = record == RecordType::SystemClassWithMembersAndTypes ||
                   record == RecordType::ClassWithMembersAndTypes;
      if (typed) {
        if (!Need(static_cast<std::size_t>(count))) return false;
        info.memberTypes.resize(static_cast<std::size_t>(count));
        // The stream holds the type bytes of all members first and their extra data after that, so
        // this takes two passes.
        for (auto& t : info.memberTypes) {
          if (!BinaryTypeByte(t)) return false;
        }
        for (auto& t : info.memberTypes) {
          if (!AdditionalTypeInfo(t)) return false;
        }
      }
      if (record == RecordType::ClassWithMembers || record == RecordType::ClassWithMembersAndTypes) {
        if (!LibraryRef(info.library)) return false;
      }
      classIndex = static_cast<int>(graph.classes.size());
      graph.classes.push_back(std::move(info));
    }
    // Entered before the members are read, so an object nested in this one can already reuse its
    // layout. The graph lookup catches an id held by a string or array, which have no layout
    // entry.
    if (!layouts.emplace(id, classIndex).second || graph.Find(id)) {
      return Fail("object id " + std::to_string(id) + " defined twice");
    }
    Object object;
    object.kind = ObjectKind::Class;
    object.id = id;
    object.classIndex = classIndex;
    std::size_t count = graph.classes[static_cast<std::size_t>(classIndex)].memberNames.size();
    // Nested records may add classes, so look the type up afresh for every member.
    bool ok = ReadValues(count, depth, object.values, [this, classIndex](std::size_t i) {
      const ClassInfo& info = graph.classes[static_cast<std::size_t>(classIndex)];
      // Without member types each member is read as a record, and primitives then come with their
      // own type byte.
      if (info.memberTypes.empty()) return ElementType{BinaryType::Object, PrimitiveType::Null};
      return ElementType{info.memberTypes[i].binaryType, info.memberTypes[i].primitive};
    });
    // The object joins the graph after its members, so nested objects come before it. AddObject
    // tests the id again because a nested string or array may have taken it meanwhile.
    return ok && AddObject(std::move(object));
  }

  bool AddObject(Object object) {
    std::int32_t id = object.id;
    if (!graph.AddObject(std::move(object))) return Fail("object id " + std::to_string(id) + " defined twice");
    return true;
  }

  bool ReadStringRecord(std::int32_t& id) {
    Object object;
    object.kind = ObjectKind::String;
    if (!ObjectId(id) || !String(object.text)) return false;
    object.id = id;
    return AddObject(std::move(object));
  }

  bool ReadArray(std::uint8_t type, int depth, std::int32_t& id) {
    if (depth > limits.maxDepth) return Fail("records nested deeper than " + std::to_string(limits.maxDepth));
    Object object;
    object.kind = ObjectKind::Array;
    ArrayInfo& array = object.array;
    std::size_t total = 0;
    auto record = static_cast<RecordType>(type);
    if (record == RecordType::BinaryArray) {
      std::uint8_t shape;
      std::int32_t rank;
      if (!ObjectId(id) || !U8(shape)) return false;
      if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
        return Fail("invalid array shape " + std::to_string(shape));
      }
      if (!I32(rank)) return false;
      array.shape = static_cast<ArrayShape>(shape);
      bool rectangular = array.shape == ArrayShape::Rectangular || array.shape == ArrayShape::RectangularOffset;
      // Only the rectangular shapes may have several dimensions; a single or jagged array has
      // exactly one.
      if (rank < 1 || rank > MAX_RANK || (!rectangular && rank != 1)) {
        return Fail("invalid array rank " + std::to_string(rank));
      }
      array.lengths.resize(static_cast<std::size_t>(rank));
      total = 1;
      for (auto& length : array.lengths) {
        if (!Count("array length", length)) return false;
        // Checked against the budget as it grows, so the product cannot overflow.
        total *= static_cast<std::size_t>(length);
        if (total > limits.maxValues) return Fail("array of more than " + std::to_string(limits.maxValues) + " elements");
      }
      // Only the offset shapes store lower bounds, one per dimension. They are kept for the graph
      // and do not change how many elements are read.
      if (array.shape == ArrayShape::SingleOffset || array.shape == ArrayShape::JaggedOffset ||
          array.shape == ArrayShape::RectangularOffset) {
        array.lowerBounds.resize(static_cast<std::size_t>(rank));
        for (auto& bound : array.lowerBounds) {
          if (!I32(bound)) return false;
        }
      }
      if (!BinaryTypeByte(array.element) || !AdditionalTypeInfo(array.element)) return false;
    } else {
      std::int32_t length;
      if (!ObjectId(id) || !Count("array length", length)) return false;
      array.lengths = {length};
      total = static_cast<std::size_t>(length);
      if (record == RecordType::ArraySinglePrimitive) {
        array.element.binaryType = BinaryType::Primitive;
        if (!PrimitiveTypeByte(array.element.primitive)) return false;
      } else {
        array.element.binaryType = record == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
      }
    }
    object.id = id;
    ElementType element{array.element.binaryType, array.element.primitive};
    // With 40 bytes left, an Int32 array can have at most 10 elements. Other arrays skip this
    // test, because a short null record may stand for many elements.
    if (element.binaryType == BinaryType::Primitive &&
        total > Left() / MinPrimitiveSize(element.primitive)) {
      return Fail("array of " + std::to_string(total) + " elements is longer than the file");
    }
    bool ok = ReadValues(total, depth, object.values, [element](std::size_t) { return element; });
    return ok && AddObject(std::move(object));
  }

  // Reads `count` values; typeAt(i) says how slot i is typed. Primitive slots hold bare bytes,
  // every other slot holds a record, and one record may stand for a run of nulls.
  template <typename TypeAt>
  bool ReadValues(std::size_t count, int depth, std::vector<Value>& out, TypeAt typeAt) {
    // The full count is charged up front, so the nulls of a run need no charge of their own.
    if (!Budget(count)) return false;
    // Limited by the bytes left, so a large count in a short file reserves little; the vector
    // still grows if null runs fill more slots.
    out.reserve(std::min(count, Left()));
    std::size_t i = 0;
    while (i < count) {
      ElementType t = typeAt(i);
      if (t.binaryType == BinaryType::Primitive) {
        Value v;
        if (!ReadPrimitive(t.primitive, v)) return false;
        out.push_back(v);
        ++i;
        continue;
      }
      Slot slot;
      if (!ReadSlot(depth, slot)) return false;
      if (slot.nullRun == 0) {
        out.push_back(slot.value);
        ++i;
        continue;
      }
      // i is below count here, so the subtraction cannot wrap. With 5 values and i at 2, a run of
      // 3 fills slots 2 to 4 and a run of 4 is refused.
      if (slot.nullRun > count - i) {
        return Fail("a run of " + std::to_string(slot.nullRun) + " nulls overruns the " +
                    std::to_string(count - i) + " values left");
      }
      // Starts at 1 because slot i is already known not to be primitive. A primitive slot holds
      // bare bytes and cannot be null.
      for (std::size_t j = 1; j < slot.nullRun; ++j) {
        if (typeAt(i + j).binaryType == BinaryType::Primitive) return Fail("a run of nulls covers a primitive member");
      }
      out.insert(out.end(), slot.nullRun, Value{});
      i += slot.nullRun;
    }
    return true;
  }

  bool ReadSlot(int depth, Slot& slot) {
    for (;;) {
      std::size_t start = pos;
      std::uint8_t type;
      if (!U8(type)) return false;
      std::int32_t id = 0;
      switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary:
          if (!ReadLibrary()) return false;
          // A library record may stand before a value but is not one, so the loop goes on to the
          // record that fills the slot.
          continue;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
          // Depth grows here and for arrays, the two kinds of record that can nest. The object
          // goes into the graph and the slot keeps only its id.
          if (!ReadClass(type, depth + 1, id)) return false;
          slot.value = Value::Reference(id);
          return true;
        case RecordType::BinaryObjectString:
          if (!ReadStringRecord(id)) return false;
          slot.value = Value::Reference(id);
          return true;
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          if (!ReadArray(type, depth + 1, id)) return false;
          slot.value = Value::Reference(id);
          return true;
        case RecordType::MemberPrimitiveTyped: {
          PrimitiveType t;
          return PrimitiveTypeByte(t) && ReadPrimitive(t, slot.value);
        }
        case RecordType::MemberReference:
          if (!ObjectId(id)) return false;
          // Keeps the position of the record's type byte for the error message, should the object
          // never turn up.
          references.emplace_back(id, start);
          slot.value = Value::Reference(id);
          return true;
        case RecordType::ObjectNull:
          slot.value = Value{};
          return true;
        case RecordType::ObjectNullMultiple256: {
          std::uint8_t n;
          if (!U8(n)) return false;
          // A run of 0 would look to ReadValues like a single value, so it has to be refused.
          if (n == 0) return Fail("empty run of nulls");
          slot.nullRun = n;
          return true;
        }
        case RecordType::ObjectNullMultiple: {
          std::int32_t n;
          if (!I32(n)) return false;
          if (n <= 0) return Fail("invalid run of " + std::to_string(n) + " nulls");
          slot.nullRun = static_cast<std::size_t>(n);
          return true;
        }
        default:
          pos = start;
          return Fail(UnexpectedRecord(type));
      }
    }
  }

  // Decodes one UTF-8 character of up to three bytes, as a .NET Char is a single UTF-16 unit and
  // cannot hold more. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
  bool ReadChar(std::uint64_t& codePoint) {
    std::uint8_t b0;
    if (!U8(b0)) return false;
    if (b0 < 0x80) {
      codePoint = b0;
      return true;
    }
    std::size_t extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : 0;
    // Catches stray continuation bytes as well as the lead bytes of four-byte sequences.
    if (extra == 0) return Fail("invalid UTF-8 lead byte in a Char");
    if (!Need(extra)) return false;
    std::uint32_t cp = b0 & (extra == 1 ? 0x1Fu : 0x0Fu);
    for (std::size_t i = 0; i < extra; ++i) {
      std::uint8_t b = data[pos++];
      if ((b & 0xC0) != 0x80) return Fail("invalid UTF-8 continuation byte in a Char");
      cp = (cp << 6) | (b & 0x3Fu);
    }
    // Refuses characters written with more bytes than they need, such as C1 81 for 0x41, and the
    // surrogate range, which UTF-8 does not allow.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return Fail("invalid UTF-8 sequence in a Char");
    }
    codePoint = cp;
    return true;
  }

  // Brings each type into the 64-bit form that Value describes. The Need before each TakeLe is
  // required, as TakeLe reads without checking.
  bool ReadPrimitive(PrimitiveType t, Value& out) {
    std::uint64_t bits = 0;
    switch (t) {
      case PrimitiveType::Boolean:
        if (!Need(1)) return false;
        // Any non-zero byte becomes 1, so later code can compare the bits directly.
        bits = TakeLe(1) != 0 ? 1 : 0;
        break;
      case PrimitiveType::Byte:
        if (!Need(1)) return false;
        bits = TakeLe(1);
        break;
      case PrimitiveType::SByte:
        if (!Need(1)) return false;
        bits = static_cast<std::uint64_t>(std::int64_t{static_cast<std::int8_t>(TakeLe(1))});
        break;
      case PrimitiveType::Int16:
        if (!Need(2)) return false;
        // Passing through the signed type extends the sign: FF FF becomes -1 in 64 bits, not
        // 65535.
        bits = static_cast<std::uint64_t>(std::int64_t{static_cast<std::int16_t>(TakeLe(2))});
        break;
      case PrimitiveType::UInt16:
        if (!Need(2)) return false;
        bits = TakeLe(2);
        break;
      case PrimitiveType::Int32:
        if (!Need(4)) return false;
        bits = static_cast<std::uint64_t>(std::int64_t{static_cast<std::int32_t>(TakeLe(4))});
        break;
      case PrimitiveType::UInt32:
      case PrimitiveType::Single:
        if (!Need(4)) return false;
        bits = TakeLe(4);
        break;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
        if (!Need(8)) return false;
        bits = TakeLe(8);
        break;
      case PrimitiveType::DateTime:
        if (!Need(8)) return false;
        bits = TakeLe(8);
        // .NET refuses such a date, so a stream holding one cannot be read by the game either.
        if (!DateTime::FromBinaryRaw(bits).IsValid()) return Fail("DateTime out of range");
        break;
      case PrimitiveType::Char:
        if (!ReadChar(bits)) return false;
        break;
      case PrimitiveType::Decimal: {
        std::string text;
        if (!String(text)) return false;
        // The value holds the position the text is about to take in the list, so it must be read
        // before the push.
        bits = graph.decimals.size();
        graph.decimals.push_back(std::move(text));
        break;
      }
      default:
        return Fail("primitive type " + std::to_string(static_cast<int>(t)) + " cannot hold a value");
    }
    out = Value::Primitive(t, bits);
    return true;
  }
};

}  // namespace

// The graph holds its own copies of names and texts, so `bytes` need not outlive the call.
engine::Result<Graph> ReadGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  return Parser(bytes, limits).Run();
}

}  // namespace quimbly::nrbf
