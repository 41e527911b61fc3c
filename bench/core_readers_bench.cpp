// The Riot document readers against a plain Boost.JSON parse of the same
// bytes. The documents are full size: the trimmed test fixtures grown to what
// Riot sends (every participant with ~150 keys and ~130 "challenges" figures;
// a 35-minute timeline with participant frames and ~40 events a minute).
// Aim: reading into the record within 1.5x of the raw parse.
#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/riot/kill_timeline.hpp"
#include "core/riot/match_summary.hpp"

namespace {

namespace bj = boost::json;
using namespace tarnwick;

// Reads the named file from the TARNWICK_CORE_FIXTURES directory as raw bytes and parses the whole
// text as one JSON value. A missing file throws, so no benchmark runs on an empty document.
bj::value fixture(const std::string& name) {
  std::ifstream in(std::string(TARNWICK_CORE_FIXTURES) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return bj::parse(text.str());
}

// Grows the match fixture in place. Each participant's "challenges" object gains 120 figures, a
// 12-entry "missions" object is set, and 80 more top-level keys are added. The grown document is
// then serialised back to text. The counter n goes up once per participant, so each participant's
// integers differ from the others'.
std::string full_match() {
  bj::value doc = fixture("match.json");
  int n = 0;
  // at_pointer throws if /info/participants is absent, and as_array throws if it is not an array,
  // so a fixture of the wrong shape stops setup.
  for (auto& p : doc.at_pointer("/info/participants").as_array()) {
    auto& obj = p.as_object();
    // On a boost::json::object, operator[] inserts null for a missing key, and as_object then
    // throws. Every fixture participant must therefore already hold a "challenges" object.
    auto& challenges = obj["challenges"].as_object();
    for (int i = 0; i < 120; ++i) {
      std::string key = "challengeFigure" + std::to_string(i);
      // Every third figure is a double and the rest are integers, so the reader meets both number
      // kinds. For example, i=3 with n=2 stores 0.123456789*5, and i=4 with n=2 stores 4*7+2 = 30.
      if (i % 3 == 0) challenges[key] = 0.123456789 * (i + n);
      else challenges[key] = i * 7 + n;
    }
    bj::object missions;
    for (int i = 0; i < 12; ++i) missions["playerScore" + std::to_string(i)] = i * 1.5;
    obj["missions"] = std::move(missions);
    for (int i = 0; i < 80; ++i) {
      std::string key = "participantFigure" + std::to_string(i);
      // The branch order decides the kind. Multiples of 10 are booleans (true only for multiples
      // of 20). Other multiples of 7 are strings, and the rest are integers. So i=70, a multiple
      // of both 10 and 7, gets a boolean.
      if (i % 10 == 0) obj[key] = i % 20 == 0;
      else if (i % 7 == 0) obj[key] = "TEXT_VALUE_" + std::to_string(i);
      else obj[key] = 1000 + i * 13 + n;
    }
    ++n;
  }
  return bj::serialize(doc);
}

// Keeps every CHAMPION_KILL event of the fixture. It then replaces the frames with 35 generated
// minutes, each with ten participant frames and 40 events (41 in the last minute), and serialises
// the document.
std::string full_timeline() {
  bj::value doc = fixture("timeline.json");
  auto& frames = doc.at_pointer("/info/frames").as_array();
  bj::array kill_events;
  // The kills are copied out first because the loop reads the original frames, which are
  // overwritten further down.
  for (const auto& frame : frames)
    for (const auto& e : frame.at("events").as_array())
      if (e.at("type") == "CHAMPION_KILL") kill_events.push_back(e);
  bj::array grown;
  for (int minute = 0; minute < 35; ++minute) {
    bj::object participant_frames;
    for (int p = 1; p <= 10; ++p) {
      bj::object champion_stats, damage_stats;
      for (int i = 0; i < 25; ++i) champion_stats["stat" + std::to_string(i)] = minute * 31 + i;
      for (int i = 0; i < 12; ++i) damage_stats["damage" + std::to_string(i)] = minute * 977 + i * p;
      // Participant frames are keyed "1" to "10" as strings, and each also carries the same number
      // as participantId.
      participant_frames[std::to_string(p)] = bj::object{
          {"championStats", std::move(champion_stats)}, {"damageStats", std::move(damage_stats)},
          {"currentGold", 300 + minute}, {"goldPerSecond", 0}, {"jungleMinionsKilled", minute}, {"level", 1 + minute / 2},
          {"minionsKilled", minute * 7}, {"participantId", p}, {"position", bj::object{{"x", 5000 + p}, {"y", 7000 - p}}},
          {"timeEnemySpentControlled", 0}, {"totalGold", 500 + minute * 400}, {"xp", minute * 500}};
    }
    bj::array events;
    for (int i = 0; i < 40; ++i) {
      switch (i % 4) {
        case 0: events.push_back(bj::object{{"itemId", 1055}, {"participantId", i % 10 + 1}, {"timestamp", minute * 60000 + i}, {"type", "ITEM_PURCHASED"}}); break;
        case 1: events.push_back(bj::object{{"creatorId", i % 10 + 1}, {"timestamp", minute * 60000 + i}, {"type", "WARD_PLACED"}, {"wardType", "YELLOW_TRINKET"}}); break;
        case 2: events.push_back(bj::object{{"levelUpType", "NORMAL"}, {"participantId", i % 10 + 1}, {"skillSlot", 1}, {"timestamp", minute * 60000 + i}, {"type", "SKILL_LEVEL_UP"}}); break;
        // Every fourth event is a fixture kill, taken in rotation. For example, i=7 with three
        // kills picks kill 7 % 3 = 1. Because the index is taken modulo the kill count, the
        // fixture must hold at least one kill.
        default: events.push_back(kill_events[static_cast<std::size_t>(i) % kill_events.size()]); break;
      }
    }
    // Only the last minute ends with GAME_END, at 2,100,000 ms, which is 35 × 60,000.
    if (minute == 34) events.push_back(bj::object{{"timestamp", 2100000}, {"type", "GAME_END"}, {"winningTeam", 100}});
    grown.push_back(bj::object{{"events", std::move(events)}, {"participantFrames", std::move(participant_frames)},
                               {"timestamp", minute * 60000}});
  }
  // frames refers into doc, so this assignment swaps the grown frames into the document that gets
  // serialised.
  frames = std::move(grown);
  return bj::serialize(doc);
}

// Built once, on first use, by a function-local static and shared by both benchmarks of this
// document, so growing and serialising stay outside every timed loop.
const std::string& match_text() {
  static const std::string text = full_match();
  return text;
}

const std::string& timeline_text() {
  static const std::string text = full_timeline();
  return text;
}

void BM_MatchRawParse(benchmark::State& state) {
  const std::string& text = match_text();
  for (auto _ : state) benchmark::DoNotOptimize(bj::parse(text));
  // Bytes processed per run give a throughput that can be compared directly between the raw parse
  // and the reader.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_MatchReader(benchmark::State& state) {
  const std::string& text = match_text();
  for (auto _ : state) {
    // The reader is handed a fresh parse on every iteration. Its time therefore includes the same
    // parse as the baseline, and the ratio between the two is what the 1.5x aim is checked
    // against.
    auto summary = parse_match_summary(bj::parse(text));
    // A reader that yields no record marks the run as failed instead of timing a failing path.
    if (!summary) state.SkipWithError("no record");
    benchmark::DoNotOptimize(summary);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_TimelineRawParse(benchmark::State& state) {
  const std::string& text = timeline_text();
  for (auto _ : state) benchmark::DoNotOptimize(bj::parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_TimelineReader(benchmark::State& state) {
  const std::string& text = timeline_text();
  for (auto _ : state) {
    auto timeline = parse_timeline_kills(bj::parse(text));
    // Also fails when no kill was read, since every generated minute carries kill events.
    if (!timeline || timeline->kills.empty()) state.SkipWithError("no record");
    benchmark::DoNotOptimize(timeline);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_MatchRawParse);
BENCHMARK(BM_MatchReader);
BENCHMARK(BM_TimelineRawParse);
BENCHMARK(BM_TimelineReader);
