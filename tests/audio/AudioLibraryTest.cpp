// The clip library: lookups, the game's own file, and broken files reported by file and field.
#include <gmock/gmock.h>

#include "AudioTestScene.h"
#include "audio/AudioClipsKeys.h"
#include "audio/AudioLibrary.h"
#include "platform/audio/AudioClip.h"

namespace quimbly::test {
namespace {

using ::testing::HasSubstr;
using AudioLibraryTest = AudioTestScene;

TEST_F(AudioLibraryTest, TheFirstElementWithExactlyTheKeyGivesTheClip) {
  WriteWav("a.wav", 0.1f);
  WriteWav("b.wav", 0.2f);
  AudioLibraryResult result = AudioLibrary::Parse(
      R"({"audioClips": [{"key": "a", "clip": "a.wav"}, {"key": "b", "clip": "b.wav"}]})", "lib.json", Folder());
  ASSERT_TRUE(result) << result.Message();
  auto a = result.library->GetAudioClipByKey("a");
  auto b = result.library->GetAudioClipByKey("b");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->IsSilent());
  EXPECT_NE(a, b);
  EXPECT_EQ(result.library->GetAudioClipByKey("a"), a);  // decoded once
  // Keys match exactly: another case, a trailing space or an empty text finds nothing, and a miss
  // gives null rather than an error.
  for (const char* miss : {"", "A", "a ", "c"}) EXPECT_EQ(result.library->GetAudioClipByKey(miss), nullptr) << miss;
  // Keys of the game that the file leaves out are only warned about: they play silence.
  EXPECT_EQ(result.warnings.size(), AudioClipsKeys::ALL.size());
}

TEST_F(AudioLibraryTest, TheGamesLibraryGivesEveryKeyAPlayableClip) {
  AudioLibraryResult result = AudioLibrary::Load(QUIMBLY_ASSETS_DIR);
  ASSERT_TRUE(result) << result.Message();
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  // With equal counts and every key found in the loop below, the file has no room for entries the
  // game does not know; the parser refuses a key given twice.
  EXPECT_EQ(result.library->audioClips.size(), AudioClipsKeys::ALL.size());
  for (const char* key : AudioClipsKeys::ALL) {
    auto clip = result.library->GetAudioClipByKey(key);
    ASSERT_TRUE(clip) << key;
    EXPECT_FALSE(clip->IsSilent()) << key << ": " << clip->error();
  }
}

TEST_F(AudioLibraryTest, BrokenFilesNameTheFileAndTheField) {
  // Both files really exist, so each row fails for its own reason: song.mp3 is refused for its
  // extension and not as missing, and rows that use ok.wav are at fault elsewhere.
  WriteWav("ok.wav", 0.1f);
  WriteFile("song.mp3", "not a sound");
  // A message is the name handed to Parse, then the path of the field, then the problem. List
  // positions count from 0, so a repeated key in the second element is reported at
  // audioClips[1].key.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"{\"audioClips\": [", "lib.json: not valid JSON"},
      {"[]", "lib.json: (document): must be a JSON object"},
      {"{}", "lib.json: audioClips: missing"},
      {R"({"audioClips": {}})", "lib.json: audioClips: expected a list, found object"},
      {R"({"audioClips": [], "clips": []})", "lib.json: clips: unknown field"},
      {R"({"audioClips": [7]})", "lib.json: audioClips[0]: expected an object, found number"},
      {R"({"audioClips": [{"key": "a"}]})", "lib.json: audioClips[0].clip: missing"},
      {R"({"audioClips": [{"clip": "ok.wav"}]})", "lib.json: audioClips[0].key: missing"},
      {R"({"audioClips": [{"key": "", "clip": "ok.wav"}]})", "lib.json: audioClips[0].key: must not be empty"},
      {R"({"audioClips": [{"key": 3, "clip": "ok.wav"}]})", "lib.json: audioClips[0].key: expected a text, found number"},
      {R"({"audioClips": [{"key": "a", "clip": "ok.wav", "volume": 1}]})", "lib.json: audioClips[0].volume: unknown field"},
      {R"({"audioClips": [{"key": "a", "clip": "gone.wav"}]})", "lib.json: audioClips[0].clip: no such file: gone.wav"},
      {R"({"audioClips": [{"key": "a", "clip": "song.mp3"}]})", "lib.json: audioClips[0].clip: must be an .ogg or .wav file"},
      {R"({"audioClips": [{"key": "a", "clip": "../ok.wav"}]})", "lib.json: audioClips[0].clip: must not leave the assets folder"},
      {R"({"audioClips": [{"key": "a", "clip": "/etc/ok.wav"}]})", "lib.json: audioClips[0].clip: must be a path under the assets folder"},
      {R"({"audioClips": [{"key": "a", "clip": "ok.wav"}, {"key": "a", "clip": "ok.wav"}]})",
       "lib.json: audioClips[1].key: \"a\" is already given to an earlier clip"},
  };
  for (const Case& c : cases) {
    AudioLibraryResult result = AudioLibrary::Parse(c.text, "lib.json", Folder());
    EXPECT_FALSE(result) << c.text;
    // A failed parse gives no library at all, not one holding the elements that were fine.
    EXPECT_EQ(result.library, nullptr);
    EXPECT_THAT(result.Message(), HasSubstr(c.message)) << c.text;
  }
  // Every problem is told, not only the first.
  AudioLibraryResult two = AudioLibrary::Parse(
      R"({"audioClips": [{"key": "a"}, {"key": "b", "clip": "x.wav"}]})", "lib.json", Folder());
  // The first element lacks its clip and the second names a file that does not exist: one error
  // each, so parsing goes on after the first.
  EXPECT_EQ(two.errors.size(), 2u);
}

TEST_F(AudioLibraryTest, AMissingFileIsNamed) {
  // The folder is never created. Load reports that through the result like any other error, naming
  // the library file by its path under the assets folder.
  AudioLibraryResult result = AudioLibrary::Load(Folder() / "nowhere");
  EXPECT_FALSE(result);
  EXPECT_THAT(result.Message(), HasSubstr("config/audio_library.json: cannot be read"));
}

}  // namespace
}  // namespace quimbly::test
