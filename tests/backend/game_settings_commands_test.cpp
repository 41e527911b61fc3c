// The settings transfer's commands through the real set-up and dispatcher,
// against the fake League client's settings model, the fake service's share
// links, a scripted file dialog and game.cfg in a temporary install folder.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <future>

#include "app/app_state.hpp"
#include "fs/files.hpp"
#include "game_settings/settings_backup.hpp"
#include "harness/scripted_file_dialogs.hpp"
#include "core/json/json.hpp"
#include "lcu/lockfile.hpp"
#include "peers/fake_game_settings.hpp"
#include "peers/fake_settings_share.hpp"
#include "support/lcu_fixture.hpp"

namespace tarnwick::game_settings_commands_test {
namespace {

namespace bj = boost::json;

// The failure text, or "" on success.
template <class T>
std::string error_of(const Result<T>& r) {
  // Turns both outcomes into one string, so table-driven cases compare a single value.
  return r ? std::string() : r.error();
}

namespace gs = game_settings;
using test::RecordedRequest;
using testing::TempDir;
using testing::TestApp;

// The client's game settings tree at the start of each test. Apply and undo tests compare the
// model against filtered copies of it.
constexpr const char* kGame =
    R"({"General":{"WindowMode":0,"EnableAudio":true,"AutoAcquireTarget":true},)"
    R"("HUD":{"CameraLockMode":0,"MapScrollSpeed":0.5,"GlobalScale":1},"Volume":{"MasterVolume":1,"MusicVolume":0.5}})";
constexpr const char* kInput =
    R"({"GameEvents":{"evtCastSpell1":"[q]","evtOpenShop":"[p]"},"Quickbinds":{"evtCastSpell1smart":false}})";
// Uses CRLF line endings. The rewrite and restore checks compare byte for byte, so the CRLFs must
// survive.
constexpr const char* kGameCfg = "[General]\r\nWindowMode=0\r\n[Performance]\r\nShadowQuality=4\r\nFrameCapType=10\r\n";

class SettingsTransferTest : public ::testing::Test {
 protected:
  // Order matters: the model and game.cfg exist before the app is built, and the app gets the
  // lockfile connection, the session token and the scripted dialogs before any command runs.
  SettingsTransferTest() {
    model.set("game", kGame);
    model.set("input", kInput);
    std::filesystem::create_directories(install.path() / "Config");
    write_cfg(kGameCfg);
    Config config = testing::lcu_config(certs, install.path());
    config.serverUrl = service.base_url();
    config.shareWebHost = "tarnwick.test";
    app = std::make_unique<TestApp>(config);
    // Without a connection, every client command answers with the closed-client text, as the first
    // gate case shows.
    state().lcu->set_connection(parse_lockfile(client.lockfile_text()));
    set_session_token(*state().server, service.token());
    app->app().shell().set_file_dialogs(dialogs);
  }

  AppState& state() { return *app->state(); }
  std::filesystem::path cfg_path() const { return install.path() / "Config" / "game.cfg"; }
  std::filesystem::path backup_path() const { return app->data_dir() / "game_settings_backup.json"; }
  // Binary mode keeps "\r\n" as written on every platform.
  void write_cfg(const std::string& text) { std::ofstream(cfg_path(), std::ios::binary) << text; }
  void write_cfg_named(const std::string& name, const std::string& text) {
    std::ofstream(cfg_path().parent_path() / name, std::ios::binary) << text;
  }
  std::string read(const std::filesystem::path& path) { return fs::read_file(path).value_or("<none>"); }

  // A document of the current model with `edit` applied to its text.
  std::string document(const std::function<void(bj::object& categories)>& edit = {}) {
    gs::ClientSettings s{gs::filter_settings_tree(model.get("game")), gs::filter_settings_tree(model.get("input")),
                         gs::parse_game_cfg(kGameCfg)};
    auto doc = gs::build_settings_document(s, "Bo", "Tarnwick 1.6.0", "2026-12-13T18:20:05Z");
    if (edit) edit(doc.as_object()["categories"].as_object());
    return json::write(doc);
  }

  // Stores the text under a new share code and opens it through the full https link.
  Reply open_link(const std::string& text) {
    return app->call("settings_open_link", bj::object{{"link", "https://tarnwick.test/s/" + share.put(text)}});
  }

  // Filters the client's recorded REST requests by HTTP method, in the order they arrived.
  std::vector<RecordedRequest> client_requests(const std::string& method) {
    std::vector<RecordedRequest> out;
    for (auto& r : client.rest_requests())
      if (r.method == method) out.push_back(r);
    return out;
  }

  test::TestCertificates certs;
  TempDir install;
  test::FakeLeagueClient client{certs};
  test::FakeGameSettings model{client};
  test::FakeService service;
  test::FakeSettingsShare share{service};
  // Shared with the app shell. Each answer() queues one pick, and a dialog with nothing queued
  // counts as cancelled.
  std::shared_ptr<harness::ScriptedFileDialogs> dialogs = std::make_shared<harness::ScriptedFileDialogs>();
  std::unique_ptr<TestApp> app;
};

// With the client closed the gate's text comes first, whatever else is wrong.
TEST_F(SettingsTransferTest, EveryClientCommandAsksTheGateFirst) {
  struct Case {
    std::function<void()> arrange;
    std::string_view text;
  };
  // Each case breaks one condition, from a lost connection to the phases InProgress and Reconnect
  // to a ready flag that is "false", the string "true" or empty. Only a bare true passes.
  const Case cases[] = {
      {[&] { state().lcu->set_connection(std::nullopt); }, gs::kClientClosed},
      {[&] { model.set_phase(R"("InProgress")"); }, gs::kInGame},
      {[&] { model.set_phase(R"("Reconnect")"); }, gs::kInGame},
      {[&] { model.set_ready("false"); }, gs::kStillLoading},
      {[&] { model.set_ready(R"("true")"); }, gs::kStillLoading},
      {[&] { model.set_ready(""); }, gs::kStillLoading},
  };
  // Every round first restores a connected client in ChampSelect with ready true, so only the
  // case's own change is in effect.
  for (const auto& c : cases) {
    state().lcu->set_connection(parse_lockfile(client.lockfile_text()));
    model.set_phase(R"("ChampSelect")");
    model.set_ready("true");
    c.arrange();
    EXPECT_EQ(error_of(app->call("settings_export")), c.text);
    EXPECT_EQ(error_of(app->call("settings_open")), c.text);
    // "nope" is no share link, yet the gate's text comes back, so the gate runs before the link is
    // parsed.
    EXPECT_EQ(error_of(app->call("settings_open_link", bj::object{{"link", "nope"}})), c.text);
    EXPECT_EQ(error_of(app->call("settings_share_create")), c.text);
    // No backup exists either, yet the gate's text still wins.
    EXPECT_EQ(error_of(app->call("settings_undo")), c.text);  // no backup either
  }
  // No dialog opened and nothing reached the service, so the gate stops each command before any of
  // these.
  EXPECT_TRUE(dialogs->requests().empty());
  EXPECT_TRUE(service.server().requests().empty());
  // Here the missing opened document is reported even though the ready flag from the last case is
  // still empty. Category names are lowercase, and "Sound" fails argument checking.
  EXPECT_EQ(app->call("settings_apply", bj::object{{"categories", bj::array{"sound"}}}).error(),
            "Open a settings file first.");
  EXPECT_EQ(app->call("settings_apply", bj::object{{"categories", bj::array{"Sound"}}}).error(),
            "invalid args `categories` for command `settings_apply`: unknown category `Sound`");
}

TEST_F(SettingsTransferTest, ExportWritesThePrettyDocumentWhereTheUserChose) {
  TempDir out;
  const auto path = out.path() / "chosen.tarnwick-settings";
  dialogs->answer(path.string());
  // Taken before the call. The GE check on exportedAt relies on this format's text order matching
  // time order.
  const auto before = gs::format_export_time(std::chrono::system_clock::now());
  auto answer = app->call("settings_export");
  ASSERT_TRUE(answer) << answer.error();
  // The answer is the chosen path as a JSON string.
  EXPECT_EQ(*answer, json::write(bj::string(path.string())));

  const std::string text = read(path);
  auto written = bj::parse(text).as_object();
  EXPECT_GE(std::string(written.at("exportedAt").as_string()), before);
  // The sender name comes from the client, not from the document helper's "Bo".
  EXPECT_EQ(written.at("from"), "Ana");
  EXPECT_EQ(written.at("app"), "Tarnwick 1.6.0");
  EXPECT_EQ(written.at("categories").at("graphics").at("gameCfg").at("Performance").at("FrameCapType"), "10");
  // The file is exactly the pretty writer's output of its own parsed content.
  EXPECT_EQ(text, json::write_pretty(written));  // two-space form, no final line break

  auto request = dialogs->requests().at(0);
  EXPECT_EQ(request.mode, platform::FileDialogMode::Save);
  EXPECT_EQ(request.title, "Import Settings from LoL Client");
  EXPECT_EQ(request.filter_name, "Tarnwick settings (*.tarnwick-settings)");
  EXPECT_EQ(request.filter_pattern, "*.tarnwick-settings");
  EXPECT_EQ(request.proposed_name, "Ana settings.tarnwick-settings");

  // Names made only of removed characters, or none at all, propose "My settings".
  model.set_game_name(R"("<>")");
  EXPECT_EQ(*app->call("settings_export"), "null");  // cancelled: nothing written
  model.set_game_name("");
  EXPECT_EQ(*app->call("settings_export"), "null");
  EXPECT_EQ(dialogs->requests().at(1).proposed_name, "My settings.tarnwick-settings");
  EXPECT_EQ(dialogs->requests().at(2).proposed_name, "My settings.tarnwick-settings");
  // Only the first export exists in the folder: a cancelled export writes nothing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 1);

  // A path in a missing folder fails with the system's error text appended.
  dialogs->answer((out.path() / "missing" / "x.tarnwick-settings").string());
  EXPECT_EQ(app->call("settings_export").error(), "Couldn't save the file: No such file or directory");
}

// A file written by an earlier export is replaced by the new one and not overwritten where it
// lies.
TEST_F(SettingsTransferTest, ExportReplacesAnEarlierExportWholeNeverInPlace) {
  TempDir out;
  const auto path = out.path() / "Ana settings.tarnwick-settings";
  const auto other_name = out.path() / "same file.tarnwick-settings";
  {
    std::ofstream(path, std::ios::binary) << "the last good export";
  }
  // An unusual mode lets the test check that the replacement keeps the old file's permissions.
  std::filesystem::permissions(path, std::filesystem::perms(0640));
  // A second name of the same file sees whether the bytes were rewritten
  // where they lie (what a cut write would leave torn) or replaced whole.
  std::filesystem::create_hard_link(path, other_name);
  dialogs->answer(path.string());
  ASSERT_TRUE(app->call("settings_export"));
  // The hard link still shows the old bytes, so the new content went into a new file renamed over
  // the path.
  EXPECT_EQ(read(other_name), "the last good export");
  EXPECT_EQ(bj::parse(read(path)).at("from"), "Ana");
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
  // Only the file and its link remain: no temporary is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 2) << "no temporary left";
}

TEST_F(SettingsTransferTest, OpenReadsFilesUpToAMegabyteAndKeepsTheLastGoodDocument) {
  TempDir files;
  // A valid document padded with blanks to exactly the limit, and one byte more.
  std::string doc = document();
  const auto exact = files.path() / "exact.tarnwick-settings";
  const auto over = files.path() / "over.tarnwick-settings";
  // Blanks pad the valid document to exactly kMaxDocumentBytes. The "over" file is one byte longer
  // and is refused even though its JSON is valid.
  std::ofstream(exact, std::ios::binary) << doc << std::string(gs::kMaxDocumentBytes - doc.size(), ' ');
  std::ofstream(over, std::ios::binary) << doc << std::string(gs::kMaxDocumentBytes + 1 - doc.size(), ' ');

  dialogs->answer(over.string());
  EXPECT_EQ(app->call("settings_open").error(), gs::kNotASettingsFile);
  // A folder path fails like a non-settings file, not with a system error.
  dialogs->answer(files.path().string());  // a folder is no settings file
  EXPECT_EQ(app->call("settings_open").error(), gs::kNotASettingsFile);
  dialogs->answer(exact.string());
  auto preview = app->call("settings_open");
  ASSERT_TRUE(preview) << preview.error();
  EXPECT_TRUE(preview->starts_with(R"({"fileName":"exact.tarnwick-settings","from":"Bo",)")) << *preview;
  EXPECT_EQ(dialogs->requests().at(0).title, "Export Settings to LoL Client");
  EXPECT_EQ(dialogs->requests().at(0).mode, platform::FileDialogMode::Open);
  // Kept to show that later failed opens leave the opened document as it was.
  auto first = state().game_settings->opened();

  // Cancelling, and a client that fails after a valid file, keep it.
  EXPECT_EQ(*app->call("settings_open"), "null");
  const auto other = files.path() / "other.tarnwick-settings";
  std::ofstream(other, std::ios::binary) << document([](bj::object& c) { c.erase("sound"); });
  dialogs->answer(other.string());
  // The client fails while the new file is read. The error carries the status and message, and the
  // earlier document stays opened.
  client.json("GET", "/lol-game-settings/v1/input-settings", R"({"message":"Busy"})", 503);
  EXPECT_EQ(app->call("settings_open").error(), "League client error 503: Busy");
  EXPECT_EQ(state().game_settings->opened(), first);
}

TEST_F(SettingsTransferTest, PreviewCountsWhatWouldChange) {
  auto preview = open_link(document([](bj::object& c) {
    // 1.0000001 counts as equal to 1, so the sound entry reports 0 changes.
    c["sound"].as_object()["game"].as_object()["Volume"].as_object()["MasterVolume"] = 1.0000001;
    c["camera"].as_object()["game"].as_object()["HUD"].as_object()["CameraLockMode"] = 1;
    c["camera"].as_object()["game"].as_object()["HUD"].as_object()["MapScrollSpeed"] = 0.75;
    c["keybinds"].as_object()["input"].as_object()["GameEvents"].as_object()["evtOpenShop"] = "[Shift][o]";
    // A key the client does not have adds nothing to the keybind summary, which names only the
    // shop change.
    c["keybinds"].as_object()["input"].as_object()["GameEvents"].as_object()["evtNotInClient"] = "[x]";
    // Erasing interface makes its entry report inFile false rather than leaving the entry out.
    c.erase("interface");
  }));
  ASSERT_TRUE(preview) << preview.error();
  auto categories = bj::parse(*preview).at("categories").as_array();
  // All seven categories are listed in a fixed order. The assertions rely on keybinds at 0,
  // interface at 3, camera at 4 and sound at 5.
  ASSERT_EQ(categories.size(), 7u);
  const auto entry = [&](int i) { return categories[i].as_object(); };
  EXPECT_EQ(entry(0).at("summary"), bj::parse(R"(["Shop on Shift+O"])"));
  EXPECT_EQ(entry(3).at("inFile"), false);
  EXPECT_EQ(entry(4).at("changes"), 2);
  EXPECT_EQ(entry(4).at("summary"), bj::parse(R"(["Camera lock mode 1","Map scroll speed 0.75"])"));
  EXPECT_EQ(entry(5).at("changes"), 0);  // 1 and 1.0000001 are equal
  // A link preview names the link without its scheme as its fileName.
  EXPECT_TRUE(std::string_view(bj::parse(*preview).at("fileName").as_string()).starts_with("tarnwick.test/s/sharelnk"));
}

TEST_F(SettingsTransferTest, OpenLinkTakesTheDocumentEitherWayWithoutTheSession) {
  // No session token: opening a link must not depend on being signed in.
  set_session_token(*state().server, std::nullopt);
  const std::string code = share.put(document());
  // The share answers the document once as a JSON string and then as an object, and both are
  // accepted.
  share.answer_as_string(true);
  // Surrounding blanks, trailing slashes and a missing scheme are tolerated, and a bare code works
  // too.
  auto preview = app->call("settings_open_link", bj::object{{"link", "  tarnwick.test/s/" + code + "// "}});
  ASSERT_TRUE(preview) << preview.error();
  EXPECT_TRUE(preview->starts_with(R"({"fileName":"tarnwick.test/s/)" + code + R"(","from":"Bo")")) << *preview;
  share.answer_as_string(false);
  EXPECT_TRUE(app->call("settings_open_link", bj::object{{"link", code}}));
  // No request sent while opening links carries an Authorization header.
  for (const auto& r : service.server().requests()) EXPECT_FALSE(r.header("Authorization")) << r.target;

  // The first code is refused by the link check itself. The second passes that check but has no
  // document behind it, which is told as an expired link.
  EXPECT_EQ(app->call("settings_open_link", bj::object{{"link", "tarnwick.test/s/abcdefgh1O"}}).error(),
            "That doesn't look like a Tarnwick share link (tarnwick.test/s/\u2026).");
  EXPECT_EQ(app->call("settings_open_link", bj::object{{"link", "zzzzzzzzzz"}}).error(), "This link has expired.");

  // Above the file limit the link is refused like a file, however it is spelt.
  const std::string big = document().insert(1, R"("pad":")" + std::string(gs::kMaxDocumentBytes, 'x') + R"(",)");
  EXPECT_EQ(open_link(big).error(), gs::kNotASettingsFile);
  // Each quote character takes two bytes once escaped, so this answer is far above the limit. It
  // is refused with the same text as an oversized file.
  share.answer_raw("hugeanswer", json::write(bj::string(std::string(7 * gs::kMaxDocumentBytes, '"'))));
  EXPECT_EQ(app->call("settings_open_link", bj::object{{"link", "hugeanswer"}}).error(), gs::kNotASettingsFile);
  share.answer_raw("notjsonnnn", "<html>");
  EXPECT_EQ(app->call("settings_open_link", bj::object{{"link", "notjsonnnn"}}).error(), gs::kNotASettingsFile);
}

// Creating a share needs the session: the request carries the bearer token and a compact JSON body
// sent by "Ana".
TEST_F(SettingsTransferTest, ShareLinksAreCreatedListedAndDeletedWithTheSession) {
  auto created = app->call("settings_share_create");
  ASSERT_TRUE(created) << created.error();
  const auto code = share.codes().at(0);
  EXPECT_EQ(*created, R"({"id":")" + code + R"(","url":"https://tarnwick.test/s/)" + code + R"("})");
  auto body = service.requests_to("/settings-share").at(0);
  EXPECT_EQ(body.header("Authorization"), "Bearer " + service.token());
  EXPECT_EQ(body.header("Content-Type"), "application/json");
  EXPECT_EQ(body.body, json::write(bj::parse(body.body)));  // compact
  EXPECT_EQ(bj::parse(body.body).at("from"), "Ana");

  EXPECT_TRUE(app->call("settings_share_list")->starts_with(R"({"links":[{"id":")" + code));
  EXPECT_EQ(app->call("settings_share_delete", bj::object{{"id", "abc"}}).error(), "Unknown link.");
  // Delete accepts a full link as the id, answers "null" and removes the code from the share.
  EXPECT_EQ(*app->call("settings_share_delete", bj::object{{"id", "https://tarnwick.test/s/" + code}}), "null");
  EXPECT_TRUE(share.codes().empty());
  EXPECT_EQ(service.requests_to("/settings-share").back().method, "DELETE");

  // Without a session, list and delete fail before touching the client. Create reads the client
  // first and only then fails, and none of the three reaches the service.
  set_session_token(*state().server, std::nullopt);
  service.server().clear_requests();
  client.clear_requests();
  EXPECT_EQ(app->call("settings_share_list").error(), "SIGNIN_REQUIRED");
  EXPECT_EQ(app->call("settings_share_delete", bj::object{{"id", code}}).error(), "SIGNIN_REQUIRED");
  EXPECT_TRUE(client.rest_requests().empty());
  EXPECT_EQ(app->call("settings_share_create").error(), "SIGNIN_REQUIRED");
  EXPECT_FALSE(client.rest_requests().empty());  // the client was read first
  EXPECT_TRUE(service.server().requests().empty());
}

// Returns an edit that sets one key, category/part/section/key, for use with document().
std::function<void(bj::object&)> set(std::string category, std::string part, std::string section, std::string key,
                                     bj::value value) {
  return [=](bj::object& c) { c[category].as_object()[part].as_object()[section].as_object()[key] = value; };
}

// Apply writes only the changed keys of the chosen categories, but the backup holds the whole
// client state and game.cfg.
TEST_F(SettingsTransferTest, ApplyBacksUpEverythingAndPatchesOnlyChangedKeys) {
  const auto taken_from = gs::format_export_time(std::chrono::system_clock::now());
  ASSERT_TRUE(open_link(document([](bj::object& c) {
    set("camera", "game", "HUD", "CameraLockMode", 1)(c);
    set("sound", "game", "Volume", "MusicVolume", 0)(c);
    set("keybinds", "input", "GameEvents", "evtOpenShop", "[o]")(c);
  })));
  auto applied = app->call("settings_apply", bj::object{{"categories", bj::array{"camera"}}});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(*applied, R"({"changed":1,"notApplied":0})");

  auto patches = client_requests("PATCH");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0].target, "/lol-game-settings/v1/game-settings");
  // Sound and keybinds also differ, but only camera was chosen, so one PATCH goes out with one key
  // in it.
  EXPECT_EQ(patches[0].body, R"({"HUD":{"CameraLockMode":1}})");
  EXPECT_EQ(model.saves(), 1);
  // Graphics was not chosen, so game.cfg stays byte for byte the same.
  EXPECT_EQ(read(cfg_path()), kGameCfg);

  auto backup = gs::read_settings_backup(read(backup_path()));
  ASSERT_TRUE(backup);
  EXPECT_EQ(backup->settings.game, gs::filter_settings_tree(bj::parse(kGame)));
  EXPECT_EQ(backup->settings.input, gs::filter_settings_tree(bj::parse(kInput)));
  EXPECT_EQ(backup->settings.gameCfg, gs::parse_game_cfg(kGameCfg));
  // The file is exactly the text settings_backup_text produces, and its takenAt is no earlier than
  // the start of the test.
  EXPECT_EQ(read(backup_path()), gs::settings_backup_text(backup->settings, backup->takenAt));
  EXPECT_GE(backup->takenAt, taken_from);
  EXPECT_EQ(*app->call("settings_backup_info"), json::write(bj::string(backup->takenAt)));

  // Nothing left to change: no request beyond the reads, the backup untouched.
  const auto stamp = std::filesystem::last_write_time(backup_path()) - std::chrono::hours(1);
  std::filesystem::last_write_time(backup_path(), stamp);
  EXPECT_EQ(*app->call("settings_apply", bj::object{{"categories", bj::array{"camera"}}}),
            R"({"changed":0,"notApplied":0})");
  // An empty category list is valid and changes nothing.
  EXPECT_EQ(*app->call("settings_apply", bj::object{{"categories", bj::array{}}}), R"({"changed":0,"notApplied":0})");
  EXPECT_EQ(std::filesystem::last_write_time(backup_path()), stamp);
  EXPECT_EQ(client_requests("PATCH").size(), 1u);
}

// Of five differing keys, evtCastSpell1, ShadowQuality and WindowMode read back equal, giving
// changed 3. The client keeps evtOpenShop unchanged, and FrameCapType is written as "3" but does
// not compare equal to the number 3, giving notApplied 2.
TEST_F(SettingsTransferTest, ApplyCountsWhatDidNotTakeAndRewritesGameCfg) {
  model.ignore("input", "GameEvents", "evtOpenShop");
  ASSERT_TRUE(open_link(document([](bj::object& c) {
    set("keybinds", "input", "GameEvents", "evtOpenShop", "[o]")(c);
    set("keybinds", "input", "GameEvents", "evtCastSpell1", "[a]")(c);
    set("graphics", "gameCfg", "Performance", "ShadowQuality", "2")(c);
    set("graphics", "gameCfg", "Performance", "FrameCapType", 3)(c);  // written, but never reads back equal
    set("graphics", "game", "General", "WindowMode", 2)(c);
  })));
  // keybinds is named twice but is applied only once.
  auto applied = app->call("settings_apply", bj::object{{"categories", bj::array{"keybinds", "graphics", "keybinds"}}});
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(*applied, R"({"changed":3,"notApplied":2})");
  // game.cfg is rewritten in place, keeping its sections, key order and CRLF endings with only the
  // values changed.
  EXPECT_EQ(read(cfg_path()), "[General]\r\nWindowMode=0\r\n[Performance]\r\nShadowQuality=2\r\nFrameCapType=3\r\n");
  // The input PATCH is the second request, and it still includes the key the client ignores.
  EXPECT_EQ(client_requests("PATCH").at(1).body, R"({"GameEvents":{"evtCastSpell1":"[a]","evtOpenShop":"[o]"}})");
}

// Apply removes only old game.cfg temporaries with a six-character suffix. Recent ones, other
// prefixes, longer suffixes and other files stay.
TEST_F(SettingsTransferTest, ApplySweepsOnlyOurOwnStaleGameCfgTemporaries) {
  const auto config = cfg_path().parent_path();
  const auto now = std::filesystem::file_time_type::clock::now();
  struct Left {
    std::string name;
    bool old;
    bool goes;
  };
  const Left left[] = {
      {"game.cfg.tmp-k1LLed", true, true},
      {"game.cfg.tmp-000000", true, true},
      {"game.cfg.tmp-wr1t1n", false, false},    // a write may still own it
      {"input.ini.tmp-k1LLed", true, false},    // not a file we write
      {"game.cfg.tmp-k1LLed7", true, false},    // not a name we make
      {"PersistedSettings.json", true, false},
  };
  for (const auto& l : left) {
    write_cfg_named(l.name, "x");
    // Five minutes back marks a file as stale, while the current time keeps it fresh.
    std::filesystem::last_write_time(config / l.name, l.old ? now - std::chrono::minutes(5) : now);
  }
  ASSERT_TRUE(open_link(document(set("graphics", "gameCfg", "Performance", "ShadowQuality", "2"))));
  ASSERT_TRUE(app->call("settings_apply", bj::object{{"categories", bj::array{"graphics"}}}));
  EXPECT_EQ(read(cfg_path()), "[General]\r\nWindowMode=0\r\n[Performance]\r\nShadowQuality=2\r\nFrameCapType=10\r\n");
  for (const auto& l : left) EXPECT_EQ(std::filesystem::exists(config / l.name), !l.goes) << l.name;
}

TEST_F(SettingsTransferTest, ApplyWithoutGameCfgWritesTheClientAndSaysSo) {
  // With game.cfg missing, its part of the document cannot differ, so only the client write
  // counts.
  std::filesystem::remove(cfg_path());
  ASSERT_TRUE(open_link(document([](bj::object& c) {
    set("graphics", "game", "General", "WindowMode", 2)(c);
  })));
  // game.cfg is missing, so its part of the document cannot differ: the client part applies.
  EXPECT_EQ(*app->call("settings_apply", bj::object{{"categories", bj::array{"graphics"}}}),
            R"({"changed":1,"notApplied":0})");

  // A game.cfg that went away between reading and writing is reported.
  write_cfg(kGameCfg);
  ASSERT_TRUE(open_link(document([](bj::object& c) {
    set("graphics", "gameCfg", "Performance", "ShadowQuality", "1")(c);
    set("graphics", "game", "General", "WindowMode", 1)(c);
  })));
  // game.cfg disappears during the client PATCH, after it was read. The model still takes the
  // body, so the client write lands.
  client.on("PATCH", "/lol-game-settings/v1/game-settings", [&](const RecordedRequest& r) {
    std::filesystem::remove(cfg_path());
    model.set("game", r.body);
    return test::Reply::json("", 204);
  });
  // The apply fails with the game.cfg text, yet the client change and the backup written before it
  // both remain.
  EXPECT_EQ(app->call("settings_apply", bj::object{{"categories", bj::array{"graphics"}}}).error(),
            "Couldn't find League's game.cfg for the graphics settings.");
  EXPECT_EQ(model.get("game").at("General").at("WindowMode"), 1);
  EXPECT_TRUE(std::filesystem::exists(backup_path()));
}

// Undo restores the backup of the last apply, not the state before the first one.
TEST_F(SettingsTransferTest, UndoRestoresTheStateBeforeTheLastApplyByteForByte) {
  EXPECT_EQ(*app->call("settings_backup_info"), "null");
  ASSERT_TRUE(open_link(document([](bj::object& c) {
    set("sound", "game", "Volume", "MusicVolume", 0)(c);
    set("graphics", "gameCfg", "Performance", "ShadowQuality", "1")(c);
  })));
  ASSERT_TRUE(app->call("settings_apply", bj::object{{"categories", bj::array{"sound"}}}));
  // The client state after the first apply is what the second apply backs up.
  const auto between_game = model.get("game");
  ASSERT_TRUE(app->call("settings_apply", bj::object{{"categories", bj::array{"graphics"}}}));
  EXPECT_NE(read(cfg_path()), kGameCfg);

  client.clear_requests();
  ASSERT_EQ(*app->call("settings_undo"), "null");
  // game.cfg comes back byte for byte, CRLFs included.
  EXPECT_EQ(read(cfg_path()), kGameCfg);
  EXPECT_EQ(model.get("game"), between_game);  // the second apply's backup
  // The restore PATCH sends the whole backed-up game tree, not a difference.
  EXPECT_EQ(bj::parse(client_requests("PATCH").at(0).body), bj::value(between_game));
  // A successful undo deletes the backup, so a second undo finds nothing.
  EXPECT_FALSE(std::filesystem::exists(backup_path()));
  EXPECT_EQ(*app->call("settings_backup_info"), "null");
  EXPECT_EQ(app->call("settings_undo").error(), "There's no import to undo.");
}

TEST_F(SettingsTransferTest, UndoReadsOnlyUsableBackups) {
  struct Case {
    std::string text;
    std::string info;  // settings_backup_info's answer
    std::string undo;  // "" when it succeeds
  };
  // The cases run in order against one backup path. Bad JSON, a wrong format name or a missing
  // input part count as damaged. An array for input is accepted, and the good backup has no
  // takenAt, so its info is "". An unreadable byte counts as no backup at all.
  const Case cases[] = {
      {"{", "null", "The backup is damaged, so it can't be restored."},
      {R"({"format":"tarnwick-settings","game":{},"input":{}})", "null",
       "The backup is damaged, so it can't be restored."},
      {R"({"format":"tarnwick-settings-backup","game":{}})", "null", "The backup is damaged, so it can't be restored."},
      {R"({"format":"tarnwick-settings-backup","game":{"Volume":{"MusicVolume":0.25}},"input":[]})", R"("")", ""},
      {"\xff", "null", "There's no import to undo."},
  };
  for (const auto& c : cases) {
    std::ofstream(backup_path(), std::ios::binary) << c.text;
    EXPECT_EQ(*app->call("settings_backup_info"), c.info) << c.text;
    auto undone = app->call("settings_undo");
    EXPECT_EQ(error_of(undone), c.undo) << c.text;
  }
  // The one good backup had no game.cfg part: only the client was written.
  EXPECT_EQ(model.get("game").at("Volume").at("MusicVolume"), 0.25);
  EXPECT_EQ(read(cfg_path()), kGameCfg);
  EXPECT_EQ(client_requests("PATCH").size(), 1u);

  // A backup with graphics while game.cfg is missing keeps the backup for a retry.
  std::ofstream(backup_path(), std::ios::binary) << gs::settings_backup_text(
      {{}, {}, gs::parse_game_cfg(kGameCfg)}, "2026-01-01T00:00:00Z");
  std::filesystem::remove(cfg_path());
  EXPECT_EQ(app->call("settings_undo").error(), "Couldn't find League's game.cfg for the graphics settings.");
  EXPECT_TRUE(std::filesystem::exists(backup_path()));
  // The save count is two, the earlier undo plus this one: empty trees send no PATCH, only the
  // save.
  EXPECT_EQ(model.saves(), 2);  // empty trees: only the save went out

  // With the save answered false, undo fails with kNotSaved and keeps the backup for another try.
  model.set_save_answer("false");
  write_cfg("[Performance]\nShadowQuality=0\n");
  EXPECT_EQ(app->call("settings_undo").error(), gs::kNotSaved);
  EXPECT_TRUE(std::filesystem::exists(backup_path()));
}

TEST_F(SettingsTransferTest, ApplyAndUndoTakeTurns) {
  ASSERT_TRUE(open_link(document([](bj::object& c) { set("sound", "game", "Volume", "MusicVolume", 0)(c); })));
  // The apply's save answers late; an undo asked meanwhile waits for the apply.
  client.on("POST", "/lol-game-settings/v1/save", test::always([] {
              auto slow = test::Reply::json("true");
              slow.delay = std::chrono::milliseconds(300);
              return slow;
            }()));
  auto apply = std::async(std::launch::async, [&] {
    return app->call("settings_apply", bj::object{{"categories", bj::array{"sound"}}});
  });
  // The apply's save POST has been recorded, so the apply is in progress when the undo starts.
  ASSERT_TRUE(testing::wait_until([&] { return !client_requests("POST").empty(); }));
  auto undo = app->call("settings_undo");
  EXPECT_EQ(*apply.get(), R"({"changed":1,"notApplied":0})");
  // Prints the error text on failure. The undo waited for the apply and then restored the original
  // MusicVolume of 0.5.
  EXPECT_EQ(undo.value_or(undo.error()), "null");
  EXPECT_EQ(model.get("game").at("Volume").at("MusicVolume"), 0.5);
  EXPECT_FALSE(std::filesystem::exists(backup_path()));
}

}  // namespace
}  // namespace tarnwick::game_settings_commands_test
