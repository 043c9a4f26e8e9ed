// Reads and writes the game's save records with .NET's own BinaryFormatter, so the C++ tests can
// check both directions against the reference serialiser. Build: mcs -out:Quimbly.exe Quimbly.cs
//   mono Quimbly.exe read FILE...                  one JSON line per file (or {"error":...})
//   mono Quimbly.exe write KIND IN.json OUT.dat... KIND is player, rewards or quests
//   mono Quimbly.exe bench FILE COUNT              ns per save and per load of FILE's record
// The record classes below are declared exactly as the game declares them; the assembly must be
// named Quimbly so that type and assembly names in the streams match.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
class PlayerStuffData { int leaves; bool gotBonusLeaves; int gems; int experience;
                        int bestRunScore; int activeSkinID; List<int> availableSkins;
                        int activeAccessoireID; List<int> availableAccessoires; }
[Serializable]
class DailyRewardData { bool[] DailyRewardsStatuses { get; set; }   // auto-property
                        DateTime nextRewardDateTime; DateTime pushRequestDateTime;
                        int pushRequestCounter; }
[Serializable]
class CompletedQuestsData { List<int> completedQuestsIds; }
[Serializable]
class ActiveQuestData { int id; byte type; bool oneRun; int value; }
[Serializable]
class QuestsData { CompletedQuestsData completedQuestsData; List<ActiveQuestData> activeQuestsData; }

static class Program {
  const BindingFlags FIELDS = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;
  const string STATUSES = "<DailyRewardsStatuses>k__BackingField";

  static int Main(string[] args) {
    try {
      if (args.Length >= 1 && args[0] == "read") return Read(args);
      if (args.Length >= 4 && args[0] == "write" && (args.Length - 1) % 3 == 0) return Write(args);
      if (args.Length == 3 && args[0] == "bench") return Bench(args[1], int.Parse(args[2]));
    } catch (Exception e) {
      Console.Error.WriteLine(e);
      return 2;
    }
    Console.Error.WriteLine("usage: read FILE... | write KIND IN.json OUT.dat... | bench FILE COUNT");
    return 1;
  }

  static int Read(string[] args) {
    for (int i = 1; i < args.Length; ++i) {
      try {
        object record;
        using (var f = File.OpenRead(args[i])) record = new BinaryFormatter().Deserialize(f);
        Console.WriteLine(ToJson(record));
      } catch (Exception e) {
        Console.WriteLine("{\"error\":" + Quote(e.GetType().Name + ": " + e.Message) + "}");
      }
    }
    return 0;
  }

  static int Write(string[] args) {
    for (int i = 1; i < args.Length; i += 3) {
      object record = FromJson(args[i], new JsonReader(File.ReadAllText(args[i + 1])).Parse());
      using (var f = File.Create(args[i + 2])) new BinaryFormatter().Serialize(f, record);
    }
    return 0;
  }

  // The same work as the C++ benchmarks: encode the record to bytes, decode it from bytes.
  static int Bench(string file, int count) {
    object record;
    using (var f = File.OpenRead(file)) record = new BinaryFormatter().Deserialize(f);
    byte[] bytes;
    using (var m = new MemoryStream()) { new BinaryFormatter().Serialize(m, record); bytes = m.ToArray(); }
    for (int i = 0; i < count / 10 + 1; ++i) { SaveOnce(record); LoadOnce(bytes); }  // warm up the JIT
    var clock = Stopwatch.StartNew();
    for (int i = 0; i < count; ++i) SaveOnce(record);
    double save = clock.Elapsed.TotalMilliseconds * 1e6 / count;
    clock.Restart();
    for (int i = 0; i < count; ++i) LoadOnce(bytes);
    double load = clock.Elapsed.TotalMilliseconds * 1e6 / count;
    Console.WriteLine("save_ns_per_op " + save.ToString("F0", CultureInfo.InvariantCulture));
    Console.WriteLine("load_ns_per_op " + load.ToString("F0", CultureInfo.InvariantCulture));
    return 0;
  }

  static byte[] SaveOnce(object record) {
    using (var m = new MemoryStream()) { new BinaryFormatter().Serialize(m, record); return m.ToArray(); }
  }

  static object LoadOnce(byte[] bytes) {
    using (var m = new MemoryStream(bytes)) return new BinaryFormatter().Deserialize(m);
  }

  static object Get(object o, string field) { return o.GetType().GetField(field, FIELDS).GetValue(o); }
  static void Set(object o, string field, object v) { o.GetType().GetField(field, FIELDS).SetValue(o, v); }

  // ---- records to JSON, in the shape of the test data's expected.json ----

  static string ToJson(object record) {
    var s = new StringBuilder();
    if (record is PlayerStuffData) {
      s.Append("{\"leaves\":").Append(Get(record, "leaves"));
      s.Append(",\"gotBonusLeaves\":").Append(Bool(Get(record, "gotBonusLeaves")));
      s.Append(",\"gems\":").Append(Get(record, "gems"));
      s.Append(",\"experience\":").Append(Get(record, "experience"));
      s.Append(",\"bestRunScore\":").Append(Get(record, "bestRunScore"));
      s.Append(",\"activeSkinID\":").Append(Get(record, "activeSkinID"));
      s.Append(",\"availableSkins\":").Append(IntList((List<int>)Get(record, "availableSkins")));
      s.Append(",\"activeAccessoireID\":").Append(Get(record, "activeAccessoireID"));
      s.Append(",\"availableAccessoires\":").Append(IntList((List<int>)Get(record, "availableAccessoires")));
      return s.Append("}").ToString();
    }
    if (record is DailyRewardData) {
      var statuses = (bool[])Get(record, STATUSES);
      if (statuses == null) {
        s.Append("{\"statuses\":null");
      } else {
        s.Append("{\"statuses\":[");
        for (int i = 0; i < statuses.Length; ++i) s.Append(i > 0 ? "," : "").Append(Bool(statuses[i]));
        s.Append("]");
      }
      var next = (DateTime)Get(record, "nextRewardDateTime");
      var push = (DateTime)Get(record, "pushRequestDateTime");
      s.Append(",\"nextTicks\":").Append(next.Ticks).Append(",\"nextKind\":").Append(Quote(next.Kind.ToString()));
      s.Append(",\"pushTicks\":").Append(push.Ticks).Append(",\"pushKind\":").Append(Quote(push.Kind.ToString()));
      s.Append(",\"pushRequestCounter\":").Append(Get(record, "pushRequestCounter"));
      return s.Append("}").ToString();
    }
    if (record is QuestsData) {
      var completed = Get(record, "completedQuestsData");
      s.Append("{\"completed\":").Append(completed == null ? "null" : IntList((List<int>)Get(completed, "completedQuestsIds")));
      var active = (List<ActiveQuestData>)Get(record, "activeQuestsData");
      if (active == null) {
        s.Append(",\"active\":null");
      } else {
        s.Append(",\"active\":[");
        for (int i = 0; i < active.Count; ++i) {
          var q = active[i];
          s.Append(i > 0 ? "," : "").Append("{\"id\":").Append(Get(q, "id")).Append(",\"type\":").Append(Get(q, "type"));
          s.Append(",\"oneRun\":").Append(Bool(Get(q, "oneRun"))).Append(",\"value\":").Append(Get(q, "value")).Append("}");
        }
        s.Append("]");
      }
      return s.Append("}").ToString();
    }
    return "{\"error\":" + Quote("unexpected record " + record.GetType().FullName) + "}";
  }

  static string Bool(object b) { return (bool)b ? "true" : "false"; }

  static string IntList(List<int> list) {
    if (list == null) return "null";
    var s = new StringBuilder("[");
    for (int i = 0; i < list.Count; ++i) s.Append(i > 0 ? "," : "").Append(list[i].ToString(CultureInfo.InvariantCulture));
    return s.Append("]").ToString();
  }

  static string Quote(string text) {
    var s = new StringBuilder("\"");
    foreach (char c in text) {
      if (c == '"' || c == '\\') s.Append('\\').Append(c);
      else if (c < ' ') s.Append("\\u").Append(((int)c).ToString("x4"));
      else s.Append(c);
    }
    return s.Append('"').ToString();
  }

  // ---- JSON to records; lists are filled with Add, the way the game fills them ----

  static object FromJson(string kind, object json) {
    var j = (Dictionary<string, object>)json;
    if (kind == "player") {
      var p = new PlayerStuffData();
      foreach (var name in new[] { "leaves", "gems", "experience", "bestRunScore", "activeSkinID", "activeAccessoireID" })
        Set(p, name, (int)(long)j[name]);
      Set(p, "gotBonusLeaves", (bool)j["gotBonusLeaves"]);
      Set(p, "availableSkins", ToIntList(j["availableSkins"]));
      Set(p, "availableAccessoires", ToIntList(j["availableAccessoires"]));
      return p;
    }
    if (kind == "rewards") {
      var r = new DailyRewardData();
      var statuses = j["statuses"] as List<object>;
      if (statuses != null) {
        var a = new bool[statuses.Count];
        for (int i = 0; i < a.Length; ++i) a[i] = (bool)statuses[i];
        Set(r, STATUSES, a);
      }
      Set(r, "nextRewardDateTime", new DateTime((long)j["nextTicks"], Kind((string)j["nextKind"])));
      Set(r, "pushRequestDateTime", new DateTime((long)j["pushTicks"], Kind((string)j["pushKind"])));
      Set(r, "pushRequestCounter", (int)(long)j["pushRequestCounter"]);
      return r;
    }
    if (kind == "quests") {
      var q = new QuestsData();
      if (j["completed"] != null) {
        var c = new CompletedQuestsData();
        Set(c, "completedQuestsIds", ToIntList(j["completed"]));
        Set(q, "completedQuestsData", c);
      }
      var active = j["active"] as List<object>;
      if (active != null) {
        var list = new List<ActiveQuestData>();
        foreach (Dictionary<string, object> e in active) {
          var a = new ActiveQuestData();
          Set(a, "id", (int)(long)e["id"]);
          Set(a, "type", (byte)(long)e["type"]);
          Set(a, "oneRun", (bool)e["oneRun"]);
          Set(a, "value", (int)(long)e["value"]);
          list.Add(a);
        }
        Set(q, "activeQuestsData", list);
      }
      return q;
    }
    throw new ArgumentException("unknown record kind " + kind);
  }

  static List<int> ToIntList(object json) {
    if (json == null) return null;
    var list = new List<int>();
    foreach (var v in (List<object>)json) list.Add((int)(long)v);
    return list;
  }

  static DateTimeKind Kind(string name) { return (DateTimeKind)Enum.Parse(typeof(DateTimeKind), name); }
}

// Just enough JSON for the test records: objects, arrays, integers, strings, true, false, null.
class JsonReader {
  readonly string text;
  int pos;

  public JsonReader(string text) { this.text = text; }

  public object Parse() {
    object v = Value();
    Skip();
    if (pos != text.Length) throw new FormatException("trailing characters at " + pos);
    return v;
  }

  void Skip() { while (pos < text.Length && char.IsWhiteSpace(text[pos])) ++pos; }

  void Expect(char c) {
    Skip();
    if (pos >= text.Length || text[pos] != c) throw new FormatException("expected '" + c + "' at " + pos);
    ++pos;
  }

  bool Peek(char c) { Skip(); return pos < text.Length && text[pos] == c; }

  object Value() {
    Skip();
    if (Peek('{')) {
      ++pos;
      var o = new Dictionary<string, object>();
      if (Peek('}')) { ++pos; return o; }
      do { string key = Str(); Expect(':'); o[key] = Value(); } while (Comma());
      Expect('}');
      return o;
    }
    if (Peek('[')) {
      ++pos;
      var a = new List<object>();
      if (Peek(']')) { ++pos; return a; }
      do a.Add(Value()); while (Comma());
      Expect(']');
      return a;
    }
    if (Peek('"')) return Str();
    if (Word("true")) return true;
    if (Word("false")) return false;
    if (Word("null")) return null;
    int start = pos;
    if (pos < text.Length && text[pos] == '-') ++pos;
    while (pos < text.Length && char.IsDigit(text[pos])) ++pos;
    return long.Parse(text.Substring(start, pos - start), CultureInfo.InvariantCulture);
  }

  bool Comma() { if (Peek(',')) { ++pos; return true; } return false; }

  bool Word(string w) {
    if (string.CompareOrdinal(text, pos, w, 0, w.Length) != 0) return false;
    pos += w.Length;
    return true;
  }

  string Str() {
    Expect('"');
    var s = new StringBuilder();
    while (text[pos] != '"') {
      if (text[pos] == '\\') { ++pos; s.Append(text[pos] == 'n' ? '\n' : text[pos]); } else s.Append(text[pos]);
      ++pos;
    }
    ++pos;
    return s.ToString();
  }
}
