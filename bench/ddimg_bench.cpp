// The image scheme's two costs that matter: a cache hit (handler, task,
// file read on the blocking pool, answer) and scaling one ranked emblem.
#include <benchmark/benchmark.h>

#include <fstream>
#include <future>

#include "app/commands/static_commands.hpp"
#include "ddragon/emblem_scaling.hpp"
#include "support/png_images.hpp"
#include "support/test_app.hpp"

using namespace tarnwick;

namespace {

void ddimg_cache_hit(benchmark::State& state) {
  Config config;
  config.dataDragonBase = "http://127.0.0.1:1";  // a miss would fail: only hits are measured
  config.communityDragonBase = "http://127.0.0.1:1";
  testing::TestApp app(config);
  const auto file = app.data_dir() / "cache/ddragon/img/cdn/14.23.1/img/item/1001.png";
  std::filesystem::create_directories(file.parent_path());
  // About the size of an item icon.
  std::ofstream(file, std::ios::binary) << testing::write_png_as(testing::colour_content(64, 64), testing::PngKind::Rgba8);
  for (auto _ : state) {
    std::promise<ImageAnswer> done;
    ddimg_protocol_handler(app.app(), "/cdn/14.23.1/img/item/1001.png",
                           [&done](ImageAnswer answer) { done.set_value(std::move(answer)); });
    auto answer = done.get_future().get();
    if (answer.status != 200) {
      state.SkipWithError("not served from the cache");
      return;
    }
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(ddimg_cache_hit)->UseRealTime();

// A downloaded emblem: content of `side` x 0.7 `side` inside transparent margins.
void emblem_scaling(benchmark::State& state) {
  const auto side = static_cast<std::uint32_t>(state.range(0));
  const auto picture = testing::with_margins(testing::colour_content(side, side * 7 / 10), side / 4, side / 3,
                                             side / 4, side / 3);
  const std::string png = testing::write_png_as(picture, testing::PngKind::Rgba8);
  for (auto _ : state) {
    auto out = shrink_emblem_png(png);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(emblem_scaling)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
