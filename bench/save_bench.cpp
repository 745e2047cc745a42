// Loading the save store from a file of 200,000 keys: the start-up cost a
// crafted or overgrown save file can impose.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "game/services/crypt.h"
#include "game/services/save_data.h"
#include "game/services/save_settings.h"

namespace {
namespace fs = std::filesystem;

// A data folder holding a store of `count` keys, and an assets folder whose
// project.json names it; both removed at the end.
class StoreFolders {
 public:
  explicit StoreFolders(int count) {
    char pattern[] = "/tmp/save-bench-XXXXXX";
    root_ = ::mkdtemp(pattern);
    eng::setDataFolder(root_ / "data");
    eng::setAssetsFolder(root_ / "assets");
    eng::writeFileAtomic(root_ / "assets" / "project.json",
                         std::string(R"({"company":"Bench","product":"Store","saveKey":"BenchKey00000000",)"
                                     R"("saveIV":"BenchIv000000000"})"));
    std::string keys;
    std::string values;
    for (int k = 0; k < count; ++k) {
      keys += (k ? ",\"k" : "\"k") + std::to_string(k) + "\"";
      values += (k ? ",\"" : "\"") + std::to_string(k) + "\"";
    }
    const std::string document = R"({"keys":[)" + keys + R"(],"values":[)" + values + "]}";
    const auto bytes = game::Crypt::EncryptB(document, game::loadSaveSettings().cipher());
    eng::writeFileAtomic(game::SaveData::filePath(), *bytes);
    fileBytes_ = bytes->size();
  }
  ~StoreFolders() {
    game::SaveData::reopen();
    fs::remove_all(root_);
  }
  double fileBytes() const { return static_cast<double>(fileBytes_); }

 private:
  fs::path root_;
  std::size_t fileBytes_ = 0;
};

void LoadStoreOf200000Keys(benchmark::State& state) {
  eng::setLogEcho(false);
  const StoreFolders folders(200'000);
  for (auto _ : state) {
    game::SaveData::reopen();
    benchmark::DoNotOptimize(game::SaveData::ContainsKey("k199999"));
  }
  state.counters["fileBytes"] = folders.fileBytes();
}
BENCHMARK(LoadStoreOf200000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
