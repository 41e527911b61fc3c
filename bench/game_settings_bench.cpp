// Opening a settings document of the largest accepted size: reading and
// checking it, comparing it with the client's settings and building the
// preview (what settings_open and settings_open_link do besides I/O).
#include <benchmark/benchmark.h>

#include "game_settings/preview.hpp"
#include "core/json/json.hpp"

namespace {

using namespace tarnwick::game_settings;

std::size_t document_size(const ClientSettings& s) {
  return tarnwick::json::write(build_settings_document(s, "", "", "")).size();
}

struct Fixture {
  std::string text;
  ClientSettings current;
};

// Interface, sound and key-binding settings, about half of them changed,
// padded with blanks to exactly 1,000,000 bytes.
const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f;
    ClientSettings document;
    for (int i = 0; i % 100 != 0 || document_size(document) < 960'000; ++i) {
      const std::string n = std::to_string(i);
      document.game["HUD"]["Setting" + n] = "value " + n;
      document.game["Volume"]["Level" + n] = i * 0.25;
      document.input["GameEvents"]["evtUseItem" + std::to_string(i % 256) + "x" + n] = "[Shift][" + n + "]";
      f.current.game["HUD"]["Setting" + n] = i % 2 ? "value " + n : "other";
      f.current.game["Volume"]["Level" + n] = i % 3 ? i * 0.25 : 1.0;
      f.current.input["GameEvents"]["evtUseItem" + std::to_string(i % 256) + "x" + n] = "[q]";
    }
    f.text = tarnwick::json::write(build_settings_document(document, "Ana", "Tarnwick 1.6.0", "2026-12-13T18:20:05Z"));
    f.text.resize(1'000'000, ' ');
    return f;
  }();
  return made;
}

void BM_OpenAndPreviewMegabyteDocument(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    auto opened = parse_settings_document(f.text);
    auto changes = merge_settings_categories(opened->categories, all_categories(), f.current);
    auto preview = settings_preview("big.tarnwick-settings", *opened, changes);
    benchmark::DoNotOptimize(preview);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_OpenAndPreviewMegabyteDocument)->Unit(benchmark::kMillisecond);

}  // namespace
