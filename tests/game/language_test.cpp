// The translation table and Main::TL, and the language components that
// switch scene texts and pictures by the stored preference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/manager/main.h"
#include "game/ui/language_components.h"
#include "game/ui/language_image_component.h"
#include "game/ui/language_manager.h"
#include "game/ui/language_text_component.h"
#include "game/ui/multi_lang.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The fixture lies beside the assets folder, under its parent. An unreadable file is reported and
// read as empty text, since a fatal assertion cannot be used in a function that returns a value;
// the tests then fail on their lookups.
std::string fixtureText() {
  const fs::path file = fs::path(CAMPUS_ASSETS_DIR).parent_path() / "tests/fixtures/multilang/MultiLang.txt";
  const auto text = eng::readFileText(file);
  EXPECT_TRUE(text.has_value()) << file;
  return text.value_or("");
}

// Main's translation table and language flags are process-wide: each test
// puts the fixture's table in and gives the previous state back.
class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copies come first, as the clearing and reading below overwrite the originals. Clearing
    // matters because a leftover entry could answer a lookup that the fixture should leave
    // unanswered.
    savedTable_ = Main::MultiLang;
    savedLines_ = Main::qq;
    savedEnglish_ = Main::English;
    savedSpanish_ = Main::Spanish;
    Main::MultiLang.clear();
    Main::qq.clear();
    readMultiLangText(fixtureText(), Main::MultiLang, Main::qq);
  }
  void TearDown() override {
    Main::MultiLang = savedTable_;
    Main::qq = savedLines_;
    Main::English = savedEnglish_;
    Main::Spanish = savedSpanish_;
  }
  // Sets both flags together. With English alone TL gives its argument back, as the first test
  // shows.
  static void useSpanish() {
    Main::English = true;
    Main::Spanish = true;
  }

  // Full copies and not references, so they outlast the clearing of the originals.
  TranslationTable savedTable_;
  std::vector<std::vector<std::string>> savedLines_;
  bool savedEnglish_ = false;
  bool savedSpanish_ = false;
};

TEST_F(TranslationTest, TranslatesOnlyWhileSpanishIsOn) {
  // Goes through the three states in order: neither flag, English alone, then both. "Hat" is in
  // the table throughout, so the first two results come from the flags and not from a missing
  // entry.
  Main::English = false;
  Main::Spanish = false;
  EXPECT_EQ(Main::TL("Hat"), "Hat");
  Main::English = true;
  EXPECT_EQ(Main::TL("Hat"), "Hat");
  useSpanish();
  EXPECT_EQ(Main::TL("Hat"), "Sombrero");
}

TEST_F(TranslationTest, SpanishLookups) {
  useSpanish();
  struct Case {
    const char* english;
    const char* shown;
  };
  const Case cases[] = {
      {"Save Game1", "Guardar Juego1"},
      {"Costume", "Vestuario"},             // the later line replaces the earlier one
      {"Sunny", "Soleado"},                 // fields after the second are ignored
      {"Gym", "Gimnasio"},                  // CR LF line end
      {"Library", "Biblioteca"},
      {"Pool", "Piscina"},                  // last line without a line end
      {"Thunder", "Thunder"},               // no entry: unchanged
      {"帽子", "帽子"},                     // Chinese texts have no entries
      {"a line without any comma", "a line without any comma"},
      {"", ""},
  };
  // A text without an entry comes back unchanged, so callers can pass any caption through TL. The
  // empty string takes the same way out.
  for (const Case& c : cases) EXPECT_EQ(Main::TL(c.english), c.shown) << c.english;
}

TEST_F(TranslationTest, BackslashNStandsForALineBreakInBothFields) {
  useSpanish();
  // In this source "\n" is a real line break, while the file spells it as a backslash and an n.
  // The reader converts both fields, so the caption with the real break is found. The second
  // lookup passes the two characters as spelled, matches no key and comes back as it was.
  EXPECT_EQ(Main::TL("Load Game: Time goes back to morning \n but Eval and Money are restored"),
            "Cargar partida: el tiempo vuelve a la mañana \n pero se restauran la evaluación y el dinero");
  EXPECT_EQ(Main::TL("Load Game: Time goes back to morning \\n but Eval and Money are restored"),
            "Load Game: Time goes back to morning \\n but Eval and Money are restored");
}

TEST_F(TranslationTest, LinesAreKeptAsRead) {
  // Nine lines but eight table entries: "Costume" stands in the file twice, and the table keeps
  // the later one while the list keeps both.
  ASSERT_EQ(Main::qq.size(), 9u);  // every line with a comma
  EXPECT_EQ(Main::qq[4], (std::vector<std::string>{"Sunny", "Soleado", "Nublado", "Lluvioso"}));
  // The list holds the raw spelling, backslash and n, whereas the table's keys hold real line
  // breaks.
  EXPECT_NE(Main::qq[2][0].find("\\n"), std::string::npos);
}

TEST(MultiLangTextTest, LineWithoutACommaIsSkippedAndNamed) {
  TranslationTable table;
  std::vector<std::vector<std::string>> lines;
  // The capture has to exist before the text is read, or the message about the skipped line would
  // be missed.
  eng::LogCapture log;
  readMultiLangText(fixtureText(), table, lines);
  EXPECT_TRUE(log.contains("line 6 has no comma"));
  EXPECT_EQ(log.count("MultiLang"), 1);
  EXPECT_EQ(table.size(), 8u);
}

TEST(MultiLangTextTest, ByteOrderMarkIsNotPartOfTheFirstText) {
  TranslationTable table;
  std::vector<std::vector<std::string>> lines;
  // The three bytes are the UTF-8 byte order mark. Left in, they would become part of the key and
  // "Hat" would not be found. The literal works because H is not a hex digit; a text beginning
  // with A to F would be swallowed by the last escape.
  readMultiLangText("\xEF\xBB\xBFHat,Sombrero\n", table, lines);
  EXPECT_EQ(table.count("Hat"), 1u);
}

// The game's own resource: well formed, and it covers the captions that the
// English caption routine passes through TL.
TEST(MultiLangResourceTest, GameFileIsWellFormedAndCoversTheCaptions) {
  const auto text = eng::readResourceText("text/MultiLang.txt");
  ASSERT_TRUE(text.has_value());
  TranslationTable table;
  std::vector<std::vector<std::string>> lines;
  eng::LogCapture log;
  readMultiLangText(*text, table, lines);
  EXPECT_EQ(log.count("MultiLang"), 0);
  for (const auto& fields : lines) {
    // Exactly two fields: a comma inside a translation would split it, and the part after it would
    // be ignored in lookups.
    EXPECT_EQ(fields.size(), 2u) << fields[0];
    EXPECT_FALSE(fields[1].empty()) << fields[0];
  }
  const char* captions[] = {
      "<< Costume", "Costume >>", "Hair Color", "<< HairStyle", "HairStyle >>", "EyeColor", "Glasses",
      "(B)New Game\n(no zombie)", "Hat", "Save Game1", "Save Game2", "Costume", "HairColor", "Blood Cloths\nOn",
      "All\nsurvive", "my Seat", "Tennis Court", "Roof Top", "Pool", "Karate", "Dressing\nRoom", "Teacher\nRoom",
      "Gate", "Shop", "Computer\nRoom", "my House", "Gym", "Cafe", "Infirmary", "Playground", "Library", "Holiday",
      "Garden", "Shrine", "Accessory\nStore", "Lunch Time", "Club Time", "After School", "NextDay", "Sea",
      "Mountain", "Sunny", "Thunder\nstorm", "Rainny", "Sun\nshower", "Move Position", "Move Time", "Whether",
  };
  // The keys must match to the character, spaces and line breaks included. A caption changed in
  // the game needs its line in the resource changed with it.
  for (const char* caption : captions) EXPECT_EQ(table.count(caption), 1u) << caption;
}

TEST(MultiLangResourceTest, LoadMultiLangFillsTheTableFromTheResource) {
  const bool spanish = Main::Spanish;
  Main::loadMultiLang();
  Main::Spanish = true;
  // Compares with the key and not with a fixed translation, so the wording in the resource may
  // change without breaking this test.
  EXPECT_NE(Main::TL("Save Game1"), "Save Game1");
  EXPECT_FALSE(Main::qq.empty());
  Main::Spanish = spanish;
}

// The language components, each test in its own data and engine.
class LanguageComponentsTest : public ::testing::Test {
 protected:
  // Once for the whole suite: the scene texts below name their components by type, and the loader
  // looks those names up in the registry.
  static void SetUpTestSuite() {
    eng::registerUiComponents(eng::ComponentRegistry::instance());
    registerLanguageComponents(eng::ComponentRegistry::instance());
  }
  void SetUp() override {
    // The current folders are noted before they are replaced. mkdtemp writes the final name into
    // the array it is given, so the pattern must be writable and not a string constant.
    previousData_ = eng::dataFolder();
    previousAssets_ = eng::assetsFolder();
    char pattern[] = "/tmp/language-test-XXXXXX";
    root_ = ::mkdtemp(pattern);
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "assets" / "scenes");
    eng::setDataFolder(root_ / "data");
    // Preferences are read again after the folder changes, so each test starts from the empty
    // temporary folder and not from values already in memory.
    eng::prefs::reload();
    savedLanguage_ = LanguageManager::mLanguage;
    savedIsLoad_ = LanguageManager::isLoad;
    // A set flag marks the language as already chosen for the process, and a manager loaded by the
    // test would then leave it alone.
    LanguageManager::isLoad = false;
    LanguageManager::mLanguage = Language::Chinese;
  }
  void TearDown() override {
    LanguageManager::mLanguage = savedLanguage_;
    LanguageManager::isLoad = savedIsLoad_;
    // The folders are put back before the reload, so the preferences come from the earlier place
    // again, and the temporary tree goes last, when nothing points to it.
    eng::setAssetsFolder(previousAssets_);
    eng::setDataFolder(previousData_);
    eng::prefs::reload();
    fs::remove_all(root_);
  }

  // Builds a scene with a single manager. The raw string is cut in two around the number, so both
  // halves must still join into valid JSON.
  static std::string managerScene(int initLanguage) {
    return R"({ "name": "lang", "objects": [ { "name": "LanguageManager", "components": [
        { "type": "LanguageManager", "fields": { "initLanguage": )" +
           std::to_string(initLanguage) + R"( } } ] } ] })";
  }
  // A caption that switches, one that does not, and a picture.
  static constexpr const char* kCaptionObjects = R"(
      { "name": "Title", "components": [ { "type": "Text", "fields": { "text": "start" } },
          { "type": "LanguageTextComponent", "fields": { "ChineseText": "开始", "EnglishText": "Start", "isChangLanguage": true } } ] },
      { "name": "Fixed", "active": false, "components": [ { "type": "Text", "fields": { "text": "fixed" } },
          { "type": "LanguageTextComponent", "fields": { "ChineseText": "固定", "EnglishText": "Fixed" } } ] },
      { "name": "Logo", "components": [ { "type": "Image" },
          { "type": "LanguageImageComponent", "fields": { "ChineseSprite": "logo_zh", "EnglishSprite": "logo_en" } } ] })";

  // The object must exist and carry a Text; neither is checked here. The search also finds
  // inactive objects, which "Fixed" needs.
  std::string text(eng::Engine& engine, const char* object) {
    return engine.scene().findAnyPath(std::string("/") + object)->getComponent<eng::Text>()->text;
  }
  std::string sprite(eng::Engine& engine, const char* object) {
    return engine.scene().findAnyPath(std::string("/") + object)->getComponent<eng::Image>()->sprite;
  }

  fs::path root_;
  fs::path previousData_;
  fs::path previousAssets_;
  Language savedLanguage_ = Language::Chinese;
  bool savedIsLoad_ = false;
};

TEST_F(LanguageComponentsTest, StoredPreferenceChoosesTheLanguage) {
  struct Case {
    int stored;  // -1: no preference stored
    int initLanguage;
    Language expected;
  };
  // initLanguage counts just where nothing is stored: -1 with 1 gives English, but a stored 0
  // beats the same 1. A stored 7 is neither language and ends up as Chinese, not as initLanguage.
  const Case cases[] = {
      {-1, 1, Language::English}, {-1, 0, Language::Chinese}, {1, 0, Language::English},
      {0, 1, Language::Chinese},  {7, 1, Language::Chinese},
  };
  for (const Case& c : cases) {
    // The key is deleted and not merely skipped, because a value stored by an earlier row would
    // still be there.
    if (c.stored < 0)
      eng::prefs::deleteKey("Language");
    else
      eng::prefs::setInt("Language", c.stored);
    // Without this the second row would keep the first row's language, since the choice is made
    // once per process.
    LanguageManager::isLoad = false;
    eng::Engine engine;
    ASSERT_TRUE(engine.scene().loadFromText(managerScene(c.initLanguage), "lang"));
    // Checked with no frame run: loading the scene is enough for the manager to choose.
    EXPECT_EQ(LanguageManager::mLanguage, c.expected) << c.stored << " " << c.initLanguage;
    EXPECT_TRUE(LanguageManager::isLoad);
  }
}

TEST_F(LanguageComponentsTest, LaterManagersRemoveThemselves) {
  eng::Engine engine;
  ASSERT_TRUE(engine.scene().loadFromText(managerScene(1), "lang"));
  // Bait for the second manager: if it read the preference, the language would turn to Chinese.
  // English at the end shows that it did not.
  eng::prefs::setInt("Language", 0);
  eng::SceneObject* second = engine.scene().createObject("LanguageManager (1)");
  second->addComponent<LanguageManager>();
  // The second manager is looked for after a frame, which gives its removal time to take effect.
  engine.frame();
  EXPECT_EQ(engine.scene().findAnyPath("/LanguageManager (1)"), nullptr);
  EXPECT_NE(engine.scene().findAnyPath("/LanguageManager"), nullptr);
  EXPECT_EQ(LanguageManager::mLanguage, Language::English);  // fixed for the process
}

TEST_F(LanguageComponentsTest, SwitchWritesTheFormOfTheLanguage) {
  eng::Engine engine;
  ASSERT_TRUE(engine.scene().loadFromText(std::string(R"({ "name": "lang", "objects": [)") + kCaptionObjects + "] }",
                                          "lang"));
  // Set by hand because this scene has no manager. Changing the value alone rewrites nothing; the
  // call below does that.
  LanguageManager::mLanguage = Language::English;
  LanguageManager::ChangLanguge();
  EXPECT_EQ(text(engine, "Title"), "Start");
  EXPECT_EQ(text(engine, "Fixed"), "fixed");  // switching is off for it
  EXPECT_EQ(sprite(engine, "Logo"), "logo_en");
  LanguageManager::mLanguage = Language::Chinese;
  // Switching back shows that both forms stay in the component and that the text on show is
  // replaced, not used up.
  LanguageManager::ChangLanguge();
  EXPECT_EQ(text(engine, "Title"), "开始");
  EXPECT_EQ(sprite(engine, "Logo"), "logo_zh");
}

TEST_F(LanguageComponentsTest, EverySceneLoadedLaterIsSwitchedToo) {
  // A failed assertion inside the lambda leaves just the lambda, so the test would go on and fail
  // at loading the scene.
  const auto writeScene = [&](const char* name, const std::string& text) {
    ASSERT_TRUE(eng::writeFileAtomic(root_ / "assets" / "scenes" / (std::string(name) + ".json"), text));
  };
  writeScene("first", managerScene(1));
  writeScene("second", std::string(R"({ "name": "second", "objects": [)") + kCaptionObjects + "] }");
  // The scenes are loaded by name from the assets folder, so it must point to the temporary tree
  // before the first load.
  eng::setAssetsFolder(root_ / "assets");
  eng::Engine engine;
  ASSERT_TRUE(engine.loadSceneNow("first"));
  // The first scene's manager chose English from its initLanguage of 1, as the fresh folder holds
  // no preference. The captions here start as "start", so "Start" proves that the switch ran again
  // for this scene.
  ASSERT_TRUE(engine.loadSceneNow("second"));  // no manager of its own
  EXPECT_EQ(text(engine, "Title"), "Start");
  EXPECT_EQ(sprite(engine, "Logo"), "logo_en");
}

}  // namespace
