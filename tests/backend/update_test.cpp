// The start-up update check and install_update against the fake service,
// with a minisign key made for the test.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <sys/stat.h>

#include <cstdlib>
#include <thread>

#include "app/update/minisign.hpp"
#include "app/update/release_manifest.hpp"
#include "app/update/self_replace.hpp"
#include "app/update/update.hpp"
#include "codec/base64.hpp"
#include "fs/files.hpp"
#include "peers/test_certs.hpp"
#include "runtime/runtime.hpp"
#include "support/minisign_signer.hpp"
#include "support/service_fixture.hpp"
#include "tarnwick_version.hpp"

namespace tarnwick::update_test {

using namespace std::chrono_literals;
using tarnwick::testing::MinisignSigner;
using tarnwick::testing::ServiceFixture;
using tarnwick::testing::wait_until;
namespace bj = boost::json;

namespace {

// Puts the same url/signature entry under this platform's key and under "windows-x86_64", so the
// check finds an entry for the platform the test runs on.
std::string manifest(const std::string& version, const bj::value& notes, const std::string& url,
                     const std::string& signature) {
  bj::object platform{{"url", url}, {"signature", signature}};
  bj::object doc{{"version", version}, {"notes", notes}, {"pub_date", "2024-11-20T10:00:00Z"}};
  doc["platforms"] = bj::object{{std::string(update_platform_key()), platform}, {"windows-x86_64", platform}};
  return bj::serialize(doc);
}

// A service offering `version` of the program, signed with `signer`.
struct UpdateFixture {
  // ServiceFixture runs this lambda while it is constructed. The lambda serves artifact at the
  // download path and serves a manifest signed over those exact bytes. It also points the config's
  // manifest URL and public key at them. The body then writes "old program" as the program file,
  // with mode 0700, for install_update to replace.
  explicit UpdateFixture(std::string version = "1.7.0", bj::value notes = "Faster history pages.")
      : f(true, [&](test::FakeService& service, Config& config) {
          service.download("/downloads/tarnwick", artifact);
          service.manifest(manifest(version, notes, service.base_url() + "/downloads/tarnwick", signer.sign(artifact)));
          config.updateManifestUrl = service.base_url() + "/updates/latest.json";
          config.updatePublicKey = signer.public_key();
        }) {
    program = f.app.data_dir() / "tarnwick";
    EXPECT_TRUE(fs::write_file(program, "old program"));
    ::chmod(program.c_str(), 0700);
    // The restart callback only records the path and succeeds, so restarted shows whether an
    // install reached its last step.
    f.state().update->target.set(UpdateTarget{program, [this](const std::filesystem::path& p) -> Result<void> {
                                               restarted.push_back(p);
                                               return {};
                                             }});
  }

  // Both waits must succeed. The first waits for any request under /updates/, and the second waits
  // up to 2s for the update-available event.
  bool wait_for_check() {
    return wait_until([&] { return !f.service.requests_to("/updates/").empty(); }) &&
           wait_until([&] { return !f.events("update-available").empty(); }, 2s);
  }

  // signer and artifact are declared before f because f's constructor lambda reads them by
  // reference. Moving them below f would make it read unconstructed members.
  MinisignSigner signer;
  // Two literals keep "\x7f" apart from "ELF". In one literal the escape would run on into the hex
  // digit E.
  std::string artifact = "\x7f" "ELF new tarnwick build";
  ServiceFixture f;
  std::filesystem::path program;
  std::vector<std::filesystem::path> restarted;
};

}  // namespace

// Both kinds of signature verify, from either the base64 form or the decoded text. Each way of
// failing has its own message: changed data, a signature by another key, a changed trusted
// comment, a signature that doesn't parse, or an empty public key.
TEST(Minisign, VerifiesBothSignatureKindsAndRefusesTampering) {
  MinisignSigner signer, stranger;
  const std::string data = "release bytes";
  EXPECT_TRUE(verify_minisign(signer.public_key(), signer.sign(data), data));
  EXPECT_TRUE(verify_minisign(signer.public_key(), signer.sign(data, false), data));
  // The signature file's text works as well as its base64.
  EXPECT_TRUE(verify_minisign(signer.public_key(), base64_decode(signer.sign(data)).value(), data));

  EXPECT_EQ(verify_minisign(signer.public_key(), signer.sign(data), data + "!"),
            Result<void>(fail("signature verification failed")));
  EXPECT_EQ(verify_minisign(signer.public_key(), signer.sign(data, false), "release bytez"),
            Result<void>(fail("signature verification failed")));
  EXPECT_EQ(verify_minisign(signer.public_key(), stranger.sign(data), data),
            Result<void>(fail("the signature was made with another key")));

  std::string text = base64_decode(signer.sign(data)).value();
  auto at = text.find("timestamp:");
  // Replacing the ten characters "timestamp:" with "timestamp:9" alters only the trusted comment.
  // The data still matches, so the expected error names the comment's signature.
  text.replace(at, 10, "timestamp:9");
  EXPECT_EQ(verify_minisign(signer.public_key(), text, data),
            Result<void>(fail("the trusted comment's signature is invalid")));
  EXPECT_EQ(verify_minisign(signer.public_key(), "bm90IGEgc2lnbmF0dXJl", data), Result<void>(fail("invalid signature")));
  EXPECT_EQ(verify_minisign("", signer.sign(data), data), Result<void>(fail("invalid public key")));
}

// The result is nested. The outer level fails on a malformed manifest, and the inner one is empty
// when the version is not newer than the running 1.6.0. By semantic-version order, a prerelease of
// 1.6.0 is older and build metadata is ignored. A leading "v" is accepted. 1.10.0 is newer because
// the parts compare as numbers. A two-part version, no linux-x86_64 entry, or an entry without a
// signature fails the read.
TEST(ReleaseManifest, OnlyANewerVersionIsARelease) {
  const std::string entry = R"({"url":"https://x/t","signature":"s"})";
  auto read = [&](const std::string& version, const std::string& platforms) {
    return read_release_manifest(bj::parse(R"({"version":")" + version + R"(","platforms":)" + platforms + "}"),
                                 "1.6.0", "linux-x86_64");
  };
  const std::string ours = R"({"linux-x86_64":)" + entry + "}";
  for (std::string older : {"1.6.0", "v1.6.0", "1.5.99", "0.9.0", "1.6.0-rc.1", "1.6.0+build.7"}) {
    auto r = read(older, ours);
    ASSERT_TRUE(r) << older;
    EXPECT_FALSE(*r) << older;
  }
  for (std::string newer : {"1.6.1", "v1.7.0", "2.0.0-beta.1", "1.10.0"}) {
    auto r = read(newer, ours);
    ASSERT_TRUE(r && *r) << newer;
    EXPECT_EQ((*r)->version, newer);
    // A manifest without notes yields empty notes.
    EXPECT_FALSE((*r)->notes);
  }
  EXPECT_FALSE(read("1.7", ours));
  EXPECT_FALSE(read("1.7.0", R"({"windows-x86_64":)" + entry + "}"));
  EXPECT_FALSE(read("1.7.0", R"({"linux-x86_64":{"url":"https://x/t"}})"));
  EXPECT_EQ(compare_versions("1.0.0-alpha", "1.0.0-alpha.1"), -1);
  EXPECT_EQ(compare_versions("1.0.0-alpha.beta", "1.0.0-beta"), -1);
  EXPECT_EQ(compare_versions("1.0.0-beta.2", "1.0.0-beta.11"), -1);
  EXPECT_EQ(compare_versions("1.0.0-rc.1", "1.0.0"), -1);
}

// pending_update returns the same JSON as the event. It is asked twice to show that reading the
// held release does not clear it.
TEST(UpdateCheck, ANewerReleaseIsHeldAndAnnounced) {
  UpdateFixture u;
  ASSERT_TRUE(u.wait_for_check());
  const std::string expected = R"({"version":"1.7.0","notes":"Faster history pages."})";
  EXPECT_EQ(u.f.events("update-available"), std::vector<std::string>{expected});
  EXPECT_EQ(u.f.app.call("pending_update"), tarnwick::Reply(expected));
  EXPECT_EQ(u.f.app.call("pending_update"), tarnwick::Reply(expected));
}

// A null notes value is passed on as null in both the event and the reply.
TEST(UpdateCheck, NotesMayBeAbsent) {
  UpdateFixture u("1.6.1", nullptr);
  ASSERT_TRUE(u.wait_for_check());
  EXPECT_EQ(u.f.events("update-available"), std::vector<std::string>{R"({"version":"1.6.1","notes":null})"});
  EXPECT_EQ(u.f.app.call("pending_update"), tarnwick::Reply(R"({"version":"1.6.1","notes":null})"));
}

// block_on runs the check to its end, so no event by then means none will come. install_update
// with nothing held fails with "No update available".
TEST(UpdateCheck, AnOlderReleaseIsNoUpdate) {
  UpdateFixture u("1.5.0");
  // A check run to its end here has emitted whatever it would.
  u.f.app.runtime().block_on(check_for_update(u.f.app.app()));
  EXPECT_FALSE(u.f.service.requests_to("/updates/").empty());
  EXPECT_TRUE(u.f.events("update-available").empty());
  EXPECT_EQ(u.f.app.call("pending_update"), tarnwick::Reply("null"));
  EXPECT_EQ(u.f.app.call("install_update"), tarnwick::Reply(fail("No update available")));
}

TEST(UpdateCheck, TheRunningVersionIsTheBuildsVersion) {
  // The build's one version is what the check compares and what it announces
  // itself as: a release of that same version is no update.
  UpdateFixture u(kVersion);
  u.f.app.runtime().block_on(check_for_update(u.f.app.app()));
  auto checks = u.f.service.requests_to("/updates/");
  ASSERT_FALSE(checks.empty());
  EXPECT_EQ(checks[0].header("User-Agent"), std::string("Tarnwick/") + kVersion);
  EXPECT_TRUE(u.f.events("update-available").empty());
  EXPECT_EQ(u.f.app.call("pending_update"), tarnwick::Reply("null"));
}

// Calls fetch_release directly, with a client that trusts the test root certificate. This shows
// the manifest is read over HTTPS and the release's url is the one the manifest gives.
TEST(UpdateCheck, TheManifestComesOverHttps) {
  test::TestCertificates certs;
  test::FakeService service(certs);
  MinisignSigner signer;
  service.manifest(manifest("1.7.0", "n", service.base_url() + "/downloads/tarnwick", signer.sign("x")));
  Runtime runtime(1, 1);
  auto client = net::HttpClient::create(runtime.executor(), {.user_agent = "Tarnwick/1.6.0", .ca_file = certs.root_file()});
  ASSERT_TRUE(client) << client.error();
  ASSERT_TRUE(service.base_url().starts_with("https://"));
  auto release = runtime.block_on(fetch_release(**client, service.base_url() + "/updates/latest.json", "1.6.0"));
  ASSERT_TRUE(release && *release) << (release ? "no release" : release.error());
  EXPECT_EQ((*release)->url, service.base_url() + "/downloads/tarnwick");
}

// A successful install leaves the artifact's bytes in the program file with mode exactly 0755,
// changed from the fixture's 0700. Restart is called once with that path, and the one download
// asks for application/octet-stream.
TEST(InstallUpdate, AVerifiedDownloadReplacesTheProgramAndRestartsIt) {
  UpdateFixture u;
  ASSERT_TRUE(u.wait_for_check());
  auto r = u.f.app.call("install_update");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(fs::read_file(u.program).value_or(""), u.artifact);
  struct stat info{};
  ASSERT_EQ(::stat(u.program.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u);
  EXPECT_EQ(u.restarted, std::vector<std::filesystem::path>{u.program});
  auto download = u.f.service.requests_to("/downloads/");
  ASSERT_EQ(download.size(), 1u);
  EXPECT_EQ(download[0].header("Accept"), "application/octet-stream");
  // Only the program file is left: no temporary beside it.
  std::size_t files = 0;
  // Counts every entry in the folder whose name starts with "tarnwick". Any such file left beside
  // the program makes the count exceed one.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(u.program.parent_path()))
    files += entry.path().filename().string().starts_with("tarnwick");
  EXPECT_EQ(files, 1u);
}

// A failed install leaves the held release as it was, so the user can retry. A 404 surfaces with
// its status text. A download that differs from the signed artifact fails verification, keeps "old
// program" in place and never restarts.
TEST(InstallUpdate, AFailedInstallKeepsTheProgramAndTheRelease) {
  UpdateFixture u;
  ASSERT_TRUE(u.wait_for_check());
  const std::string pending = *u.f.app.call("pending_update");

  u.f.service.server().on("GET", "/downloads/tarnwick", test::Reply::text("gone", 404));
  EXPECT_EQ(u.f.app.call("install_update"),
            tarnwick::Reply(fail("Update failed: Download request failed with status: 404 Not Found")));
  EXPECT_EQ(u.f.app.call("pending_update"), tarnwick::Reply(pending));

  // A download that is not what was signed is never put in place.
  u.f.service.download("/downloads/tarnwick", "\x7f" "ELF something else");
  EXPECT_EQ(u.f.app.call("install_update"),
            tarnwick::Reply(fail("Update failed: the download's signature does not match: signature verification failed")));
  EXPECT_EQ(fs::read_file(u.program).value_or(""), "old program");
  EXPECT_TRUE(u.restarted.empty());
  EXPECT_EQ(u.f.app.call("pending_update"), tarnwick::Reply(pending));
}

// A copy installed for all users (its folder not writable by this user): the
// release is still offered, but install_update sends the user to the package
// manager or the install command instead of downloading and failing on a
// permission error. Root may write anywhere, so as root this test passes
// only under the unprivileged run registered in tests/CMakeLists.txt.
TEST(InstallUpdate, AnInstalledCopyTheUserCannotReplaceIsLeftToThePackageManager) {
  UpdateFixture u;
  // The check ends before anything may skip: a test app torn down under a
  // request in flight is the teardown's trouble, not this test's.
  ASSERT_TRUE(u.wait_for_check());
  const auto bin = u.f.app.data_dir() / "system" / "bin";
  std::filesystem::create_directories(bin);
  const auto installed = bin / "tarnwick";
  ASSERT_TRUE(fs::write_file(installed, "installed program"));
  ::chmod(bin.c_str(), 0555);
  // Restores write permission on scope exit, even when the test fails or skips, so the data folder
  // can be removed afterwards.
  struct Restore {
    std::filesystem::path dir;
    ~Restore() { ::chmod(dir.c_str(), 0755); }
  } restore{bin};
  // If this user can still replace the file, the case cannot be tested. Under the unprivileged
  // run, marked by TARNWICK_UNPRIVILEGED_RUN, that counts as a failure; otherwise the test skips.
  if (user_can_replace(installed)) {
    if (std::getenv("TARNWICK_UNPRIVILEGED_RUN")) FAIL() << "the unprivileged run may write into a read-only folder";
    GTEST_SKIP() << "this user may write into any folder";
  }

  // Copies the target, changes only program_file and sets it back, so the recording restart
  // callback is kept.
  auto target = u.f.state().update->target.copy();
  target.program_file = installed;
  u.f.state().update->target.set(target);
  const std::string pending = *u.f.app.call("pending_update");

  // The refusal names the held version, 1.7.0. It comes before any download, and the installed
  // file stays unchanged.
  EXPECT_EQ(u.f.app.call("install_update"),
            tarnwick::Reply(fail("This copy of Tarnwick is installed for all users and can't update itself. Install "
                                 "version 1.7.0 through your system's package manager, or with the install command "
                                 "you installed this copy with.")));
  EXPECT_TRUE(u.f.service.requests_to("/downloads/").empty());
  EXPECT_EQ(fs::read_file(installed).value_or(""), "installed program");
  EXPECT_TRUE(u.restarted.empty());
  EXPECT_EQ(u.f.app.call("pending_update"), tarnwick::Reply(pending));

  // The user's own copy (the build folder, a prefix in the home folder) is
  // replaced in place as before.
  EXPECT_TRUE(user_can_replace(u.program));
}

}  // namespace tarnwick::update_test
