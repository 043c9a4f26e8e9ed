// The MS-NRBF reader: every record kind .NET writes, and clear errors for broken input.
#include <gtest/gtest.h>

#include <cstring>

#include "PersistenceTestUtil.h"
#include "persistence/NrbfReader.h"

namespace quimbly {
namespace {

using nrbf::BinaryType;
using nrbf::ObjectKind;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using test::StreamBuilder;

// Copies the bit pattern with memcpy, so a test can write a double through Le and compare it
// exactly with the bits the reader stores.
std::uint64_t Bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// The argument's type picks the overload: 1.5f gives the 4-byte pattern, while 1.5 would give the
// 8-byte one and no longer match a Single.
std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Uses EXPECT rather than ASSERT because gtest's fatal checks need a function that returns void.
// After a failed read the caller still gets whatever graph the result holds.
nrbf::Graph ReadOk(const std::vector<std::uint8_t>& bytes) {
  auto graph = nrbf::ReadGraph(bytes);
  EXPECT_TRUE(graph.ok) << graph.error;
  return std::move(graph.value);
}

// A system class record with member types; `types` pairs each member with its primitive type.
StreamBuilder& PrimitiveClass(StreamBuilder& s, std::int32_t id, const std::vector<std::pair<const char*, PrimitiveType>>& members) {
  // The layout goes out column by column: the count, all names, all member types, then the extra
  // byte each Primitive member needs. The values are left to the caller, who appends them in the
  // same order.
  s.Record(RecordType::SystemClassWithMembersAndTypes).I32(id).Str("P").I32(static_cast<std::int32_t>(members.size()));
  for (const auto& m : members) s.Str(m.first);
  for (std::size_t i = 0; i < members.size(); ++i) s.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
  for (const auto& m : members) s.U8(static_cast<std::uint8_t>(m.second));
  return s;
}

TEST(NrbfReader, ReadsEveryPrimitiveType) {
  StreamBuilder s;
  s.Header();
  PrimitiveClass(s, 1, {{"b", PrimitiveType::Boolean}, {"u8", PrimitiveType::Byte}, {"c", PrimitiveType::Char},
                        {"c2", PrimitiveType::Char}, {"d", PrimitiveType::Decimal}, {"f64", PrimitiveType::Double},
                        {"i16", PrimitiveType::Int16}, {"i32", PrimitiveType::Int32}, {"i64", PrimitiveType::Int64},
                        {"s8", PrimitiveType::SByte}, {"f32", PrimitiveType::Single}, {"ts", PrimitiveType::TimeSpan},
                        {"dt", PrimitiveType::DateTime}, {"u16", PrimitiveType::UInt16}, {"u32", PrimitiveType::UInt32},
                        {"u64", PrimitiveType::UInt64}});
  // The values carry no tags, so they must follow the member list exactly. E2 82 AC is one UTF-8
  // char, (2 << 12) | (2 << 6) | 0x2C = 0x20AC, and the next char takes two bytes, so a Char has
  // no fixed width. The decimal travels as length-prefixed text.
  s.U8(1).U8(0xFE).Raw({0xE2, 0x82, 0xAC}).Raw({0xC3, 0xA9}).Str("-1.5").Le(Bits(2.5), 8);
  // The small signed values are two's complement: FFFE in two bytes and FE in one must both come
  // back as -2, which catches a missing sign extension. The TimeSpan is 600000000 ticks of 100 ns,
  // one minute.
  s.Le(0xFFFE, 2).I32(-3).I64(-4).U8(0xFE).Le(Bits(1.5f), 4).I64(600000000);
  // A DateTime keeps its kind in the top two bits and its ticks below them, so this is 5 ticks
  // with kind 1. The unsigned members after it hold their largest values, to catch truncation.
  s.Le(5 | (1ull << 62), 8).Le(65535, 2).Le(4294967295u, 4).Le(~0ull, 8).End();

  nrbf::Graph g = ReadOk(s.bytes);
  const nrbf::Object& root = *g.Root();
  // Works only for names the class has, because Member returns null for others, as the last check
  // of this test shows.
  auto m = [&](const char* name) { return *g.Member(root, name); };
  EXPECT_TRUE(m("b").Is(PrimitiveType::Boolean) && m("b").bits == 1);
  EXPECT_EQ(m("u8").bits, 0xFEu);
  EXPECT_EQ(m("c").bits, 0x20ACu);  // €
  EXPECT_EQ(m("c2").bits, 0xE9u);   // é
  // For a decimal, bits is the key of its text in the graph's decimals.
  EXPECT_EQ(g.decimals.at(m("d").bits), "-1.5");
  EXPECT_EQ(m("f64").bits, Bits(2.5));
  EXPECT_EQ(m("i16").AsInt64(), -2);
  EXPECT_EQ(m("i32").AsInt64(), -3);
  EXPECT_EQ(m("i64").AsInt64(), -4);
  EXPECT_EQ(m("s8").AsInt64(), -2);
  EXPECT_EQ(m("f32").bits, Bits(1.5f));
  EXPECT_EQ(m("ts").AsInt64(), 600000000);
  EXPECT_EQ(m("dt").bits, 5 | (1ull << 62));
  EXPECT_EQ(m("u16").bits, 65535u);
  EXPECT_EQ(m("u32").bits, 4294967295u);
  EXPECT_EQ(m("u64").bits, ~0ull);
  EXPECT_EQ(g.Member(root, "absent"), nullptr);
}

TEST(NrbfReader, ReadsUntypedMembersStringsAndReferences) {
  StreamBuilder s;
  // This record kind lists member names but no types, so each value has to be a record that states
  // its own type. The number below therefore carries its type byte with it.
  s.Header().Record(RecordType::SystemClassWithMembers).I32(1).Str("U").I32(3).Str("a").Str("s").Str("t");
  s.Record(RecordType::MemberPrimitiveTyped).U8(static_cast<std::uint8_t>(PrimitiveType::Int32)).I32(7);
  // Defines the string in place as object 2 and then refers to it, so s and t must share one
  // object.
  s.String(2, "hi").Reference(2).End();

  nrbf::Graph g = ReadOk(s.bytes);
  const nrbf::Object& root = *g.Root();
  EXPECT_TRUE(g.ClassOf(root)->memberTypes.empty());
  EXPECT_TRUE(g.Member(root, "a")->Is(PrimitiveType::Int32));
  EXPECT_EQ(g.Member(root, "a")->AsInt64(), 7);
  const nrbf::Object* str = g.Deref(*g.Member(root, "s"));
  ASSERT_NE(str, nullptr);
  EXPECT_EQ(str->kind, ObjectKind::String);
  EXPECT_EQ(str->text, "hi");
  // Compares pointers, not text: a second copy of the string would fail here.
  EXPECT_EQ(g.Deref(*g.Member(root, "t")), str);
}

// Arrays of every shape, null runs, a class reusing an earlier layout, a library announced inside
// an array, references forward, backward and back to the root.
std::vector<std::uint8_t> ArraysStream() {
  StreamBuilder s;
  s.Header().Record(RecordType::SystemClassWithMembersAndTypes).I32(1).Str("R").I32(6);
  s.Str("prim").Str("objs").Str("strs").Str("grid").Str("offset").Str("jagged");
  // The six member types come first, then extra info only for those that need it: type 7, an array
  // of primitives, takes one element type byte, while 5, 6 and 2 take none.
  s.Raw({7, 5, 6, 2, 2, 2}).U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
  // These all point forward: objects 2 to 7 are defined only after the root record is complete.
  s.Reference(2).Reference(3).Reference(4).Reference(5).Reference(6).Reference(7);

  s.Record(RecordType::ArraySinglePrimitive).I32(2).I32(3).U8(8).I32(1).I32(2).I32(3);

  // The 600 slots are filled by 1 object, 1 double, 1 + 200 + 395 nulls, 1 object and 1 reference.
  // A change to one part needs a matching change to a run, or the array no longer ends where the
  // next record starts.
  s.Record(RecordType::ArraySingleObject).I32(3).I32(600);
  // A library record takes up no slot, but it must come before the class that names library 30.
  s.Library(30, "Lib, Version=1.0.0.0");
  s.Record(RecordType::ClassWithMembersAndTypes).I32(8).Str("Game.Item").I32(1).Str("v").U8(0).U8(8).I32(30).I32(9);
  s.Record(RecordType::MemberPrimitiveTyped).U8(static_cast<std::uint8_t>(PrimitiveType::Double)).Le(Bits(1.5), 8);
  s.Record(RecordType::ObjectNull);
  s.Record(RecordType::ObjectNullMultiple256).U8(200);
  s.Record(RecordType::ObjectNullMultiple).I32(395);
  // Object 9 borrows the layout of object 8, so only its value for v follows. The second id names
  // an earlier object that has the layout, not a class.
  s.Record(RecordType::ClassWithId).I32(9).I32(8).I32(10);
  s.Reference(1);

  s.Record(RecordType::ArraySingleString).I32(4).I32(3).String(10, "x").Record(RecordType::ObjectNull).Reference(10);

  // Shape 2 with rank 2 and lengths 2 and 3 takes 2 * 3 = 6 values. No lower bounds are written
  // for this shape.
  s.Record(RecordType::BinaryArray).I32(5).U8(2).I32(2).I32(2).I32(3).U8(0).U8(8);
  for (int i = 0; i < 6; ++i) s.I32(i);

  // Shape 3 puts a lower bound after the length: rank 1, length 2, bound 1, then element type 1
  // for strings.
  s.Record(RecordType::BinaryArray).I32(6).U8(3).I32(1).I32(2).I32(1).U8(1);
  s.String(11, "a").Record(RecordType::ObjectNull);

  // Shape 1 is an array of arrays. Element type 7 needs the inner element type (8) as well, and
  // the first slot points back to array 2.
  s.Record(RecordType::BinaryArray).I32(7).U8(1).I32(1).I32(2).U8(7).U8(8);
  s.Reference(2).Record(RecordType::ObjectNull);
  return s.End().bytes;
}

TEST(NrbfReader, ReadsArraysOfEveryShape) {
  nrbf::Graph g = ReadOk(ArraysStream());
  const nrbf::Object& root = *g.Root();
  auto member = [&](const char* name) { return g.Deref(*g.Member(root, name)); };

  const nrbf::Object* prim = member("prim");
  ASSERT_NE(prim, nullptr);
  ASSERT_EQ(prim->values.size(), 3u);
  EXPECT_EQ(prim->values[2].AsInt64(), 3);

  const nrbf::Object* objs = member("objs");
  ASSERT_EQ(objs->values.size(), 600u);
  const nrbf::Object* item = g.Deref(objs->values[0]);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(g.ClassOf(*item)->name, "Game.Item");
  EXPECT_EQ(g.libraries.at(static_cast<std::size_t>(g.ClassOf(*item)->library)), "Lib, Version=1.0.0.0");
  EXPECT_EQ(g.Member(*item, "v")->AsInt64(), 9);
  EXPECT_TRUE(objs->values[1].Is(PrimitiveType::Double));
  // Slots 2 to 597 are the 596 nulls of the three null records, so a run expanded to the wrong
  // length shows up here or in the two slots after it.
  for (std::size_t i = 2; i < 598; ++i) ASSERT_TRUE(objs->values[i].IsNull()) << i;
  const nrbf::Object* reused = g.Deref(objs->values[598]);
  ASSERT_NE(reused, nullptr);
  // An equal index shows that the layout is shared between both objects instead of stored twice.
  EXPECT_EQ(reused->classIndex, item->classIndex);
  EXPECT_EQ(g.Member(*reused, "v")->AsInt64(), 10);
  EXPECT_EQ(g.Deref(objs->values[599]), &root);

  const nrbf::Object* strs = member("strs");
  EXPECT_EQ(g.Deref(strs->values[0])->text, "x");
  EXPECT_TRUE(strs->values[1].IsNull());
  EXPECT_EQ(g.Deref(strs->values[2]), g.Deref(strs->values[0]));

  const nrbf::Object* grid = member("grid");
  EXPECT_EQ(grid->array.lengths, (std::vector<std::int32_t>{2, 3}));
  // Values are kept flat in stream order: row 1, column 2 of the 2 by 3 grid is slot 1 * 3 + 2 =
  // 5.
  EXPECT_EQ(grid->values[5].AsInt64(), 5);

  const nrbf::Object* offset = member("offset");
  EXPECT_EQ(offset->array.lowerBounds, std::vector<std::int32_t>{1});
  EXPECT_EQ(offset->array.element.binaryType, BinaryType::String);

  const nrbf::Object* jagged = member("jagged");
  EXPECT_EQ(jagged->array.element.binaryType, BinaryType::PrimitiveArray);
  EXPECT_EQ(g.Deref(jagged->values[0]), prim);
}

TEST(NrbfReader, ReadsEveryReferenceFile) {
  for (const auto& name : test::ReferenceFileNames()) {
    auto graph = nrbf::ReadGraph(test::ReferenceFile(name));
    ASSERT_TRUE(graph.ok) << name << ": " << graph.error;
    EXPECT_EQ(graph.value.libraries.size(), 1u) << name;
  }
}

// The error is only a fragment of the expected message, and the name is there to identify the case
// when a check fails.
struct BrokenStream {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* error;
};

// Header returns a reference to the temporary builder, so the move takes its bytes into the result
// before that temporary ends.
StreamBuilder Stream() { return std::move(StreamBuilder().Header()); }

// Each array has one slot, which holds the next array, and the innermost holds a null. The ids run
// from 1 to depth, so the outermost array is the root that the default header names.
std::vector<std::uint8_t> NestedArrays(int depth) {
  StreamBuilder s = Stream();
  for (int i = 0; i < depth; ++i) s.Record(RecordType::ArraySingleObject).I32(i + 1).I32(1);
  s.Record(RecordType::ObjectNull);
  return s.End().bytes;
}

// Many of these streams stop right after the bad field. Their expected message then also proves
// that the field is checked before the reader goes on, since otherwise the error would be a
// truncation.
std::vector<BrokenStream> BrokenStreams() {
  using RT = RecordType;
  auto prim = [](PrimitiveType t) { return static_cast<std::uint8_t>(t); };
  // Writes the layout only as far as the names m0, m1 and so on; the types given here just set the
  // member count. The caller appends the type bytes, any extra info and the values, as in
  // classWith({2, 0}).Raw({2, 0, 8}).
  auto classWith = [](std::initializer_list<std::uint8_t> types) {
    StreamBuilder s = Stream();
    s.Record(RT::SystemClassWithMembersAndTypes).I32(1).Str("C").I32(static_cast<std::int32_t>(types.size()));
    for (std::size_t i = 0; i < types.size(); ++i) s.Str("m" + std::to_string(i));
    return s;
  };
  // In a length prefix, FF FF FF FF 07 decodes to 0x7FFFFFFF, the largest length allowed, while 7F
  // as the fifth byte sets bits above the 31st. The three dimensions of 65536 multiply to 2^48,
  // which would wrap to 0 in 32 bits and slip past a limit. The run of 2 nulls starts on an object
  // member and reaches the Int32 after it. The DateTime has all 62 tick bits set, which lies
  // beyond the year 9999.
  return {
      {"empty file", {}, "truncated"},
      {"not a stream", {'P', 'K', 3, 4}, "not an MS-NRBF stream"},
      {"other version", StreamBuilder().Header(1, 2, 0).End().bytes, "unsupported format version 2.0"},
      {"no end record", Stream().Library(2, "L").bytes, "truncated"},
      {"unknown record", Stream().U8(0x30).bytes, "unknown record type 48"},
      {"remoting record", Stream().U8(21).bytes, "record type 21 is not allowed here"},
      {"second header", Stream().Header().bytes, "record type 0 is not allowed here"},
      {"string longer than the file", Stream().Record(RT::BinaryObjectString).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).bytes,
       "truncated"},
      {"string length of six bytes", Stream().Record(RT::BinaryObjectString).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).bytes,
       "31 bits"},
      {"absurd member count", Stream().Record(RT::SystemClassWithMembersAndTypes).I32(1).Str("C").I32(0x7FFFFFFF).bytes,
       "member count 2147483647 is larger than the file"},
      {"negative member count", Stream().Record(RT::SystemClassWithMembers).I32(1).Str("C").I32(-1).bytes,
       "negative member count"},
      {"absurd primitive array", Stream().Record(RT::ArraySinglePrimitive).I32(1).I32(0x7FFFFFFF).U8(8).bytes,
       "longer than the file"},
      {"negative array length", Stream().Record(RT::ArraySingleObject).I32(1).I32(-4).bytes, "negative array length"},
      {"billions of nulls", Stream().Record(RT::ArraySingleObject).I32(1).I32(0x7FFFFFFF)
                                .Record(RT::ObjectNullMultiple).I32(0x7FFFFFFF).End().bytes,
       "more than 1048576 values"},
      {"dimensions multiplying past the limit",
       Stream().Record(RT::BinaryArray).I32(1).U8(2).I32(3).I32(65536).I32(65536).I32(65536).U8(2).bytes,
       "array of more than"},
      {"rank 2 single array", Stream().Record(RT::BinaryArray).I32(1).U8(0).I32(2).bytes, "invalid array rank 2"},
      {"rank 33", Stream().Record(RT::BinaryArray).I32(1).U8(2).I32(33).bytes, "invalid array rank 33"},
      {"invalid array shape", Stream().Record(RT::BinaryArray).I32(1).U8(9).bytes, "invalid array shape 9"},
      {"null run past the end", Stream().Record(RT::ArraySingleObject).I32(1).I32(3).Record(RT::ObjectNullMultiple256).U8(5).bytes,
       "a run of 5 nulls overruns the 3 values left"},
      {"empty null run", Stream().Record(RT::ArraySingleObject).I32(1).I32(3).Record(RT::ObjectNullMultiple256).U8(0).bytes,
       "empty run of nulls"},
      {"negative null run", Stream().Record(RT::ArraySingleObject).I32(1).I32(3).Record(RT::ObjectNullMultiple).I32(-5).bytes,
       "invalid run of -5 nulls"},
      {"null run over a primitive member", classWith({2, 0}).Raw({2, 0, 8}).Record(RT::ObjectNullMultiple256).U8(2).bytes,
       "covers a primitive member"},
      {"reference to a missing object", classWith({2}).U8(2).Reference(99).End().bytes, "reference to missing object 99"},
      {"missing root", StreamBuilder().Header(5).String(1, "x").End().bytes, "root object 5 is missing"},
      {"layout of an unknown object", Stream().Record(RT::ClassWithId).I32(2).I32(7).bytes,
       "reuses the layout of unknown object 7"},
      {"unknown library", Stream().Record(RT::ClassWithMembersAndTypes).I32(1).Str("C").I32(0).I32(9).bytes,
       "unknown library 9"},
      {"library defined twice", Stream().Library(2, "A").Library(2, "B").bytes, "library id 2 defined twice"},
      {"object defined twice", Stream().String(1, "a").String(1, "b").bytes, "object id 1 defined twice"},
      {"object id 0", Stream().String(0, "a").bytes, "object id 0"},
      {"deep nesting", NestedArrays(100), "records nested deeper than 64"},
      {"date out of range", classWith({0}).Raw({0, prim(PrimitiveType::DateTime)}).Le(0x3FFFFFFFFFFFFFFFull, 8).End().bytes,
       "DateTime out of range"},
      {"primitive type 4", Stream().Record(RT::ArraySinglePrimitive).I32(1).I32(1).U8(4).bytes, "invalid primitive type 4"},
      {"array of strings as primitives", Stream().Record(RT::ArraySinglePrimitive).I32(1).I32(1).U8(18).bytes,
       "invalid primitive type 18"},
      {"member type 9", classWith({9}).U8(9).bytes, "invalid member type 9"},
      {"broken UTF-8 char", classWith({0}).Raw({0, prim(PrimitiveType::Char)}).U8(0xFF).bytes, "invalid UTF-8"},
      {"end record as a member value", classWith({2}).U8(2).End().bytes, "record type 11 is not allowed here"},
  };
}

// The reader's wording is part of this test, so a reworded message needs its table entry changed
// too. Each message must also give the byte position.
TEST(NrbfReader, RefusesBrokenStreamsWithAClearError) {
  for (const auto& c : BrokenStreams()) {
    auto graph = nrbf::ReadGraph(c.bytes);
    EXPECT_FALSE(graph.ok) << c.name;
    EXPECT_NE(graph.error.find(c.error), std::string::npos) << c.name << ": " << graph.error;
    EXPECT_NE(graph.error.find("(at byte "), std::string::npos) << c.name << ": " << graph.error;
  }
}

// The limit is inclusive: 64 nested arrays pass with the default, and the null in the innermost
// adds no level. The second call shows that the limit follows the option.
TEST(NrbfReader, NestingUpToTheLimitIsFine) {
  EXPECT_TRUE(nrbf::ReadGraph(NestedArrays(64)).ok);
  EXPECT_FALSE(nrbf::ReadGraph(NestedArrays(3), {.maxDepth = 1}).ok);
}

// Two arrays of 3 make 6 values, so a limit of 6 passes and 5 fails, although neither array
// exceeds 5 alone. The second array counts even though nothing refers to it.
TEST(NrbfReader, ValueLimitCountsEveryObject) {
  StreamBuilder s = Stream();
  s.Record(RecordType::ArraySinglePrimitive).I32(1).I32(3).U8(8).I32(1).I32(2).I32(3);
  s.Record(RecordType::ArraySinglePrimitive).I32(2).I32(3).U8(8).I32(1).I32(2).I32(3).End();
  EXPECT_TRUE(nrbf::ReadGraph(s.bytes, {.maxValues = 6}).ok);
  auto graph = nrbf::ReadGraph(s.bytes, {.maxValues = 5});
  EXPECT_NE(graph.error.find("more than 5 values"), std::string::npos) << graph.error;
}

// Every cut-off save file is an error, and no damaged byte crashes the reader (ASan watches).
TEST(NrbfReader, SurvivesTruncationAndDamageOfReferenceFiles) {
  for (const auto& name : test::ReferenceFileNames()) {
    auto bytes = test::ReferenceFile(name);
    // Stops one short of the full size, so the longest cut lacks only the last byte and must still
    // be refused.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      ASSERT_FALSE(nrbf::ReadGraph(cut).ok) << name << " cut to " << n;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // The masks flip the lowest bit, the highest bit and the whole byte, each on a fresh copy so
      // that damage does not add up.
      for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
        auto damaged = bytes;
        damaged[i] ^= flip;
        auto graph = nrbf::ReadGraph(damaged);
        // A damaged stream may still read well, for example when only a stored number changed, so
        // success is accepted and a refusal just has to carry a message.
        if (!graph.ok) {
          ASSERT_FALSE(graph.error.empty());
        }
      }
    }
  }
}

}  // namespace
}  // namespace quimbly
