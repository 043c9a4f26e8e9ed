/*
 * Writes and reads the player record directly as bytes in one fixed layout, without building an
 * object graph. The constant parts, RootPrefix and ListLayout, are shared: the writer copies them
 * and the reader compares them byte for byte, so only values, ids and list items vary. The writer
 * hands out ids first, then emits the root's values, the lists and their arrays. The reader
 * collects lists and arrays through a Cursor, joins them by id at the end, and gives nullopt for
 * anything unexpected, leaving those bytes to the caller.
 */
#include "persistence/PlayerStuffLayout.h"

#include <array>
#include <cstring>
#include <string_view>

#include "persistence/NrbfTypes.h"
#include "persistence/RecordMapping.h"

namespace quimbly::records {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using Bytes = std::vector<std::uint8_t>;

// These match what the graph writer's counter gives: the root draws 1 and its library 2. They are
// part of the prefix, so changing them would make Skip refuse files already written.
constexpr std::int32_t ROOT_ID = 1;
constexpr std::int32_t LIBRARY_ID = 2;
constexpr std::int32_t FIRST_FREE_ID = 3;  // after the root and the library

void PutU8(Bytes& out, std::uint8_t v) { out.push_back(v); }
void PutRecord(Bytes& out, RecordType t) { out.push_back(static_cast<std::uint8_t>(t)); }
void PutI32(Bytes& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}
void PutString(Bytes& out, std::string_view s) {
  auto length = static_cast<std::uint32_t>(s.size());
  do {
    auto b = static_cast<std::uint8_t>(length & 0x7F);
    length >>= 7;
    out.push_back(length ? (b | 0x80) : b);
  } while (length);
  for (char ch : s) out.push_back(static_cast<std::uint8_t>(ch));
}

// Everything before the root's first value: stream header, the game's library, and the
// PlayerStuffData class with its member names and types. The same for every player.
const Bytes& RootPrefix() {
  static const Bytes prefix = [] {
    Bytes out;
    PutRecord(out, RecordType::SerializedStreamHeader);
    PutI32(out, ROOT_ID);
    PutI32(out, -1);
    PutI32(out, 1);
    PutI32(out, 0);
    PutRecord(out, RecordType::BinaryLibrary);
    PutI32(out, LIBRARY_ID);
    PutString(out, QUIMBLY_ASSEMBLY);
    PutRecord(out, RecordType::ClassWithMembersAndTypes);
    PutI32(out, ROOT_ID);
    PutString(out, "PlayerStuffData");
    constexpr std::array<std::string_view, 9> names = {"leaves",       "gotBonusLeaves",    "gems",
                                                       "experience",   "bestRunScore",      "activeSkinID",
                                                       "availableSkins", "activeAccessoireID", "availableAccessoires"};
    PutI32(out, static_cast<std::int32_t>(names.size()));
    for (auto name : names) PutString(out, name);
    const auto primitive = static_cast<std::uint8_t>(BinaryType::Primitive);
    const auto list = static_cast<std::uint8_t>(BinaryType::SystemClass);
    // One type byte per member in the order of names. The details that follow must keep that order
    // too: Int32, Boolean, four Int32, list class, Int32, list class.
    for (auto t : {primitive, primitive, primitive, primitive, primitive, primitive, list, primitive, list}) PutU8(out, t);
    const auto int32 = static_cast<std::uint8_t>(PrimitiveType::Int32);
    PutU8(out, int32);
    PutU8(out, static_cast<std::uint8_t>(PrimitiveType::Boolean));
    for (int i = 0; i < 4; ++i) PutU8(out, int32);
    PutString(out, INT32_LIST_CLASS);
    PutU8(out, int32);
    PutString(out, INT32_LIST_CLASS);
    PutI32(out, LIBRARY_ID);
    return out;
  }();
  return prefix;
}

// What follows the id of a List<int> record that carries its layout: class name and the members
// _items (Int32 array), _size and _version (Int32).
const Bytes& ListLayout() {
  // Starts after the record byte and the id, since the id depends on which lists are present.
  static const Bytes layout = [] {
    Bytes out;
    PutString(out, INT32_LIST_CLASS);
    PutI32(out, 3);
    for (auto name : {"_items", "_size", "_version"}) PutString(out, name);
    PutU8(out, static_cast<std::uint8_t>(BinaryType::PrimitiveArray));
    PutU8(out, static_cast<std::uint8_t>(BinaryType::Primitive));
    PutU8(out, static_cast<std::uint8_t>(BinaryType::Primitive));
    // The first is the element type of _items, the other two are the types of _size and _version.
    for (int i = 0; i < 3; ++i) PutU8(out, static_cast<std::uint8_t>(PrimitiveType::Int32));
    return out;
  }();
  return layout;
}

// Bytes of the root's values: six Int32 and a Boolean, two list references, and one more Int32.
constexpr std::size_t ROOT_VALUES_MAX = 6 * 4 + 1 + 2 * 5 + 4;
constexpr std::size_t LIST_RECORD_MAX = 1 + 4 + 5 + 4 + 4;  // ClassWithId form, without layout

}  // namespace

Bytes WritePlayerStuffLayout(const PlayerStuffData& d) {
  const Bytes& prefix = RootPrefix();
  const Bytes& layout = ListLayout();
  const std::optional<std::vector<std::int32_t>>* lists[2] = {&d.availableSkins, &d.availableAccessoires};
  std::size_t size = prefix.size() + ROOT_VALUES_MAX + 2 * LIST_RECORD_MAX + layout.size() + 1;
  for (const auto* list : lists) {
    // An array record takes 10 bytes before its slots: record byte, id, length and element type, 1
    // + 4 + 4 + 1.
    if (*list) size += 10 + 4 * ListCapacity((*list)->size());
  }
  Bytes out;
  out.reserve(size);
  out.insert(out.end(), prefix.begin(), prefix.end());

  // Ids as the graph writer gives them: the lists in member order, then their arrays; empty lists
  // share one empty array, as List<T> does.
  std::int32_t nextId = FIRST_FREE_ID;
  // Two filled lists get ids 3 and 4, and their arrays 5 and 6. A null list takes no id, so with
  // null skins the accessories get list 3 and array 4.
  std::int32_t listIds[2] = {0, 0};
  std::int32_t arrayIds[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    if (*lists[i]) listIds[i] = nextId++;
  }
  std::int32_t emptyArrayId = 0;
  bool writesArray[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    if (!*lists[i]) continue;
    // The second of two empty lists points at the first one's array: lists 3 and 4 both name array
    // 5, and only one array is written.
    if ((*lists[i])->empty() && emptyArrayId != 0) {
      arrayIds[i] = emptyArrayId;
      continue;
    }
    arrayIds[i] = nextId++;
    writesArray[i] = true;
    if ((*lists[i])->empty()) emptyArrayId = arrayIds[i];
  }

  auto reference = [&](int i) {
    if (listIds[i] == 0) {
      PutRecord(out, RecordType::ObjectNull);
    } else {
      PutRecord(out, RecordType::MemberReference);
      PutI32(out, listIds[i]);
    }
  };
  PutI32(out, d.leaves);
  PutU8(out, d.gotBonusLeaves ? 1 : 0);
  PutI32(out, d.gems);
  PutI32(out, d.experience);
  PutI32(out, d.bestRunScore);
  PutI32(out, d.activeSkinID);
  reference(0);
  PutI32(out, d.activeAccessoireID);
  reference(1);

  std::int32_t layoutId = 0;
  for (int i = 0; i < 2; ++i) {
    if (listIds[i] == 0) continue;
    // Whichever list is written first carries the layout; with null skins that is the accessories
    // list.
    if (layoutId == 0) {
      layoutId = listIds[i];
      PutRecord(out, RecordType::SystemClassWithMembersAndTypes);
      PutI32(out, listIds[i]);
      out.insert(out.end(), layout.begin(), layout.end());
    } else {
      PutRecord(out, RecordType::ClassWithId);
      PutI32(out, listIds[i]);
      PutI32(out, layoutId);
    }
    const auto count = static_cast<std::int32_t>((*lists[i])->size());
    PutRecord(out, RecordType::MemberReference);
    PutI32(out, arrayIds[i]);
    PutI32(out, count);  // _size
    PutI32(out, count);  // _version: one change per item added
  }
  // Arrays follow both lists because the graph writer queues them while it writes the lists.
  for (int i = 0; i < 2; ++i) {
    if (!writesArray[i]) continue;
    const auto& items = **lists[i];
    const std::size_t capacity = ListCapacity(items.size());
    PutRecord(out, RecordType::ArraySinglePrimitive);
    PutI32(out, arrayIds[i]);
    PutI32(out, static_cast<std::int32_t>(capacity));
    PutU8(out, static_cast<std::uint8_t>(PrimitiveType::Int32));
    for (auto v : items) PutI32(out, v);
    // The array is as long as the list's capacity; unused slots are zero and lie beyond _size, so
    // the reader leaves them out.
    for (std::size_t k = items.size(); k < capacity; ++k) PutI32(out, 0);
  }
  PutRecord(out, RecordType::MessageEnd);
  return out;
}

namespace {

// A forward-only reader that turns false at the first byte it cannot take.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

  // Once false it stays false: later reads return 0 and do not move, so callers can read several
  // fields and test ok once. The methods never take pos past the end, which keeps bytes.size() -
  // pos from wrapping.
  bool ok = true;
  std::size_t pos = 0;

  bool Skip(const Bytes& expected) {
    if (!ok || bytes.size() - pos < expected.size() ||
        std::memcmp(bytes.data() + pos, expected.data(), expected.size()) != 0) {
      return ok = false;
    }
    pos += expected.size();
    return true;
  }
  std::uint8_t U8() {
    if (!ok || pos >= bytes.size()) return ok = false, 0;
    return bytes[pos++];
  }
  std::int32_t I32() {
    if (!ok || bytes.size() - pos < 4) return ok = false, 0;
    const std::uint8_t* p = bytes.data() + pos;
    pos += 4;
    // Widened to unsigned before shifting, so a top byte of 0x80 or more does not shift into the
    // sign of an int: FF FF FF FF gives -1.
    return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                     std::uint32_t{p[3]} << 24);
  }
  std::size_t Left() const { return bytes.size() - pos; }
  const std::uint8_t* At() const { return bytes.data() + pos; }

 private:
  std::span<const std::uint8_t> bytes;
};

struct ListRecord {
  std::int32_t id = 0;
  std::int32_t arrayId = 0;
  std::int32_t size = 0;
};

// items points into the input bytes, four bytes per slot, so it is valid only as long as they are;
// length counts slots, not used items.
struct ArrayRecord {
  std::int32_t id = 0;
  std::int32_t length = 0;
  const std::uint8_t* items = nullptr;
};

// A list member: 0 for null, the list's id for a reference; false for anything else.
bool ListReference(Cursor& c, std::int32_t& id) {
  const auto type = c.U8();
  if (type == static_cast<std::uint8_t>(RecordType::ObjectNull)) {
    id = 0;
    return c.ok;
  }
  // The id is read before the type is checked, which does no harm because a false result ends the
  // whole read. A reference to 0 is refused, as 0 stands for null here.
  id = c.I32();
  return c.ok && type == static_cast<std::uint8_t>(RecordType::MemberReference) && id != 0;
}

std::int32_t ItemAt(const std::uint8_t* p, std::size_t i) {
  p += 4 * i;
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                   std::uint32_t{p[3]} << 24);
}

}  // namespace

std::optional<PlayerStuffData> ReadPlayerStuffLayout(std::span<const std::uint8_t> bytes) {
  Cursor c(bytes);
  // With the prefix equal, the member order and types are known, and the values can be read by
  // position.
  if (!c.Skip(RootPrefix())) return std::nullopt;
  PlayerStuffData d;
  std::int32_t listRefs[2];
  d.leaves = c.I32();
  d.gotBonusLeaves = c.U8() != 0;
  d.gems = c.I32();
  d.experience = c.I32();
  d.bestRunScore = c.I32();
  d.activeSkinID = c.I32();
  if (!ListReference(c, listRefs[0])) return std::nullopt;
  d.activeAccessoireID = c.I32();
  if (!ListReference(c, listRefs[1])) return std::nullopt;
  // One list held by both members is legal but not ours: the graph reader decides it.
  if (listRefs[0] != 0 && listRefs[0] == listRefs[1]) return std::nullopt;

  // The objects after the root: at most the two lists and their arrays, each id once.
  std::array<ListRecord, 2> lists;
  std::array<ArrayRecord, 2> arrays;
  std::size_t listCount = 0, arrayCount = 0;
  std::int32_t layoutId = 0;
  std::array<std::int32_t, 4> seen{};
  std::size_t seenCount = 0;
  // Takes each id once and refuses 0, the root's id, repeats and a fifth id, so the matching by id
  // below finds at most one record.
  auto fresh = [&](std::int32_t id) {
    if (id == 0 || id == ROOT_ID || seenCount == seen.size()) return false;
    for (std::size_t i = 0; i < seenCount; ++i) {
      if (seen[i] == id) return false;
    }
    seen[seenCount++] = id;
    return true;
  };
  // Lists and arrays may come in any order, since they are joined only after the loop. Each pass
  // consumes bytes or returns, so the loop ends.
  for (;;) {
    const auto type = static_cast<RecordType>(c.U8());
    if (!c.ok) return std::nullopt;
    if (type == RecordType::MessageEnd) break;
    if (type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithId) {
      if (listCount == lists.size()) return std::nullopt;
      ListRecord& list = lists[listCount++];
      list.id = c.I32();
      if (type == RecordType::ClassWithId) {
        // layoutId is 0 until a full layout has been read; without the second test a ClassWithId
        // naming 0 would pass before that.
        if (c.I32() != layoutId || layoutId == 0) return std::nullopt;
      } else {
        if (!c.Skip(ListLayout())) return std::nullopt;
        if (layoutId == 0) layoutId = list.id;
      }
      if (c.U8() != static_cast<std::uint8_t>(RecordType::MemberReference)) return std::nullopt;
      list.arrayId = c.I32();
      list.size = c.I32();
      // Read past but not kept; the writer sets it from the item count again.
      c.I32();  // _version
      if (!c.ok || !fresh(list.id)) return std::nullopt;
    } else if (type == RecordType::ArraySinglePrimitive) {
      if (arrayCount == arrays.size()) return std::nullopt;
      ArrayRecord& array = arrays[arrayCount++];
      array.id = c.I32();
      array.length = c.I32();
      if (c.U8() != static_cast<std::uint8_t>(PrimitiveType::Int32) || !c.ok || !fresh(array.id)) return std::nullopt;
      // Ours are a few dozen items; longer ones go to the reader that enforces the stream limits.
      if (array.length < 0 || array.length > 4096 || c.Left() < 4 * static_cast<std::size_t>(array.length)) {
        return std::nullopt;
      }
      // The check above leaves at least 4 * length bytes, so moving pos by hand stays inside the
      // input.
      array.items = c.At();
      c.pos += 4 * static_cast<std::size_t>(array.length);
    } else {
      return std::nullopt;
    }
  }

  // Every object must be used just as the layout uses it: each root reference names one of the
  // lists, and each list's array is one of the arrays.
  std::size_t referenced = 0;
  std::optional<std::vector<std::int32_t>>* members[2] = {&d.availableSkins, &d.availableAccessoires};
  std::size_t arraysUsed = 0;
  bool arrayUsed[2] = {false, false};
  for (int m = 0; m < 2; ++m) {
    if (listRefs[m] == 0) continue;
    const ListRecord* list = nullptr;
    for (std::size_t i = 0; i < listCount; ++i) {
      if (lists[i].id == listRefs[m]) list = &lists[i];
    }
    if (!list) return std::nullopt;
    ++referenced;
    const ArrayRecord* array = nullptr;
    for (std::size_t i = 0; i < arrayCount; ++i) {
      if (arrays[i].id == list->arrayId) {
        array = &arrays[i];
        // Two lists may name one array, as two empty ones do; it then counts once, so arraysUsed
        // is 1 for two lists.
        if (!arrayUsed[i]) ++arraysUsed;
        arrayUsed[i] = true;
      }
    }
    // Spare slots are dropped: _size 1 in an array of length 4 yields one item.
    if (!array || list->size < 0 || list->size > array->length) return std::nullopt;
    auto& items = members[m]->emplace();
    items.resize(static_cast<std::size_t>(list->size));
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = ItemAt(array->items, i);
  }
  // A list or array that nothing refers to means the stream is not this layout. Equal root
  // references were turned away earlier, so referenced counts different lists.
  if (referenced != listCount || arraysUsed != arrayCount) return std::nullopt;
  return d;
}

}  // namespace quimbly::records
