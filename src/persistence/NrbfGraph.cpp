/*
 * Stores the objects of a stream in one vector, with a map from object id to position, and answers
 * lookups by id and by member name. Failed lookups give null or -1, so readers can chain them.
 */
#include "persistence/NrbfGraph.h"

namespace quimbly::nrbf {

int ClassInfo::MemberIndex(std::string_view member) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == member) return static_cast<int>(i);
  }
  return -1;
}

bool Graph::AddObject(Object object) {
  if (objects.empty()) {
    // Save files hold around ten objects; start with room for them.
    objects.reserve(16);
    byId.reserve(16);
  }
  // The map entry is made first, so a duplicate id leaves the vector untouched.
  if (!byId.emplace(object.id, objects.size()).second) return false;
  objects.push_back(std::move(object));
  return true;
}

// The pointer goes into the vector, so a later AddObject may invalidate it.
const Object* Graph::Find(std::int32_t id) const {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : &objects[it->second];
}

Object* Graph::Find(std::int32_t id) {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : &objects[it->second];
}

const ClassInfo* Graph::ClassOf(const Object& object) const {
  if (object.kind != ObjectKind::Class || object.classIndex < 0 ||
      static_cast<std::size_t>(object.classIndex) >= classes.size()) {
    return nullptr;
  }
  return &classes[static_cast<std::size_t>(object.classIndex)];
}

const Value* Graph::Member(const Object& object, std::string_view member) const {
  const ClassInfo* info = ClassOf(object);
  if (!info) return nullptr;
  int i = info->MemberIndex(member);
  // An object may hold fewer values than its class has names.
  if (i < 0 || static_cast<std::size_t>(i) >= object.values.size()) return nullptr;
  return &object.values[static_cast<std::size_t>(i)];
}

const Object* Graph::Deref(const Value& value) const {
  return value.IsReference() ? Find(value.ReferenceId()) : nullptr;
}

}  // namespace quimbly::nrbf
