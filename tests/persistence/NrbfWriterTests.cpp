// The MS-NRBF writer lays objects out exactly as the reference serialiser does.
#include <gtest/gtest.h>

#include "PersistenceTestUtil.h"
#include "persistence/NrbfReader.h"
#include "persistence/NrbfWriter.h"

namespace quimbly {
namespace {

using nrbf::RecordType;

std::vector<std::uint8_t> Rewrite(const std::vector<std::uint8_t>& bytes) {
  auto graph = nrbf::ReadGraph(bytes);
  EXPECT_TRUE(graph.ok) << graph.error;
  auto written = nrbf::WriteGraph(graph.value);
  EXPECT_TRUE(written.ok) << written.error;
  return written.value;
}

// Reading a reference file and writing the graph back gives the reference's own bytes: same
// object order and ids, same layout reuse, same library placement, same null runs.
TEST(NrbfWriter, RewritesReferenceFilesByteForByte) {
  for (const auto& name : test::ReferenceFileNames()) {
    auto bytes = test::ReferenceFile(name);
    EXPECT_EQ(Rewrite(bytes), bytes) << name;
  }
}

nrbf::Graph ObjectArray(std::size_t size, std::size_t nulls) {
  nrbf::Graph g;
  nrbf::Object array;
  array.kind = nrbf::ObjectKind::Array;
  array.id = 1;
  array.array.lengths = {static_cast<std::int32_t>(size)};
  array.values.resize(size);
  for (std::size_t i = nulls; i < size; ++i) array.values[i] = nrbf::Value::Int32(static_cast<std::int32_t>(i));
  g.AddObject(std::move(array));
  g.rootId = 1;
  return g;
}

TEST(NrbfWriter, WritesNullRunsAsTheReferenceDoes) {
  struct Case {
    std::size_t nulls;
    std::vector<std::uint8_t> record;
  };
  for (const auto& c : std::vector<Case>{{1, {10}}, {2, {13, 2}}, {255, {13, 255}}, {256, {14, 0, 1, 0, 0}}}) {
    auto bytes = nrbf::WriteGraph(ObjectArray(c.nulls + 1, c.nulls));
    ASSERT_TRUE(bytes.ok) << bytes.error;
    // header (17), ArraySingleObject id and length (9), then the run
    std::vector<std::uint8_t> run(bytes.value.begin() + 26, bytes.value.begin() + 26 + static_cast<std::ptrdiff_t>(c.record.size()));
    EXPECT_EQ(run, c.record) << c.nulls << " nulls";
    auto back = nrbf::ReadGraph(bytes.value);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value.Root()->values.size(), c.nulls + 1);
    EXPECT_TRUE(back.value.Root()->values[c.nulls].Is(nrbf::PrimitiveType::Int32));
  }
}

// Hand-made streams with inline records (which .NET itself never writes) come out in the
// reference layout, and that layout is stable under another read and write.
TEST(NrbfWriter, WritesAnyReadableGraphStably) {
  test::StreamBuilder s;
  s.Header().Record(RecordType::ArraySingleObject).I32(1).I32(4);
  s.Library(7, "Lib").Record(RecordType::ClassWithMembersAndTypes).I32(2).Str("Item").I32(2).Str("name").Str("next");
  s.U8(1).U8(2).I32(7).String(3, "first").Reference(1);
  s.Record(RecordType::ClassWithId).I32(4).I32(2).Reference(3).Record(RecordType::ObjectNull);
  s.Record(RecordType::ObjectNullMultiple256).U8(2).End();
  auto once = Rewrite(s.bytes);
  EXPECT_EQ(Rewrite(once), once);
  auto graph = nrbf::ReadGraph(once);
  ASSERT_TRUE(graph.ok) << graph.error;
  const auto& g = graph.value;
  const nrbf::Object* first = g.Deref(g.Root()->values[0]);
  const nrbf::Object* second = g.Deref(g.Root()->values[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(g.Deref(*g.Member(*first, "name"))->text, "first");
  EXPECT_EQ(g.Deref(*g.Member(*first, "next")), g.Root());
  EXPECT_EQ(g.Deref(*g.Member(*second, "name")), g.Deref(*g.Member(*first, "name")));
}

TEST(NrbfWriter, RefusesInconsistentGraphs) {
  nrbf::Graph noRoot;
  noRoot.rootId = 3;
  EXPECT_FALSE(nrbf::WriteGraph(noRoot).ok);

  nrbf::Graph dangling = ObjectArray(1, 0);
  dangling.Find(1)->values[0] = nrbf::Value::Reference(42);
  auto written = nrbf::WriteGraph(dangling);
  EXPECT_NE(written.error.find("missing object 42"), std::string::npos) << written.error;

  auto graph = nrbf::ReadGraph(test::ReferenceFile("player_typical.dat"));
  ASSERT_TRUE(graph.ok);
  graph.value.Find(graph.value.rootId)->values[0] = nrbf::Value::Boolean(true);  // leaves is an Int32
  EXPECT_FALSE(nrbf::WriteGraph(graph.value).ok);
}

}  // namespace
}  // namespace quimbly
