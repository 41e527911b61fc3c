// The page bridge's rules, as both hosts apply them.
#include <gtest/gtest.h>

#include <array>

#include "page/bridge.hpp"

namespace tarnwick::page_bridge_test {

using namespace tarnwick::page;

// A request passes only with all three conditions together: an exact, case-sensitive origin from
// the list; a key equal to the host's in full, lowercase included; and own_view set.
TEST(PageBridge, OnlyTheRightKeyFromThePageOriginInTheOwnViewPasses) {
  // The host's expected key, 32 lowercase hex characters.
  const std::string key = "00112233445566778899aabbccddeeff";
  // Only these two origins count as the page's own.
  const std::array<std::string_view, 2> origins{"tarnwick://localhost", "http://tarnwick.localhost"};
  // A case may omit the origin or the key, which is what the optionals model.
  struct Case {
    std::optional<std::string_view> origin;
    std::optional<std::string_view> key;
    bool own_view;
    bool allowed;
  };
  // Key variants differ by one character, one extra character, or letter case. Origin variants
  // change the scheme, the case, or add a suffix to the host.
  const Case cases[] = {
      {"tarnwick://localhost", key, true, true},
      {"http://tarnwick.localhost", key, true, true},
      {"tarnwick://localhost", key, false, false},  // another web view
      {"tarnwick://localhost", std::nullopt, true, false},
      {"tarnwick://localhost", "", true, false},
      {"tarnwick://localhost", "00112233445566778899aabbccddeefe", true, false},
      {"tarnwick://localhost", "00112233445566778899aabbccddeeff0", true, false},
      {"tarnwick://localhost", "00112233445566778899AABBCCDDEEFF", true, false},
      {std::nullopt, key, true, false},
      {"null", key, true, false},
      {"https://tarnwick.localhost", key, true, false},
      {"tarnwick://localhost.evil", key, true, false},
      {"TARNWICK://LOCALHOST", key, true, false},
  };
  // The stream text names the origin, key and view of any failing case.
  for (const auto& c : cases) {
    EXPECT_EQ(bridge_allows({c.origin, c.key, c.own_view}, key, origins), c.allowed)
        << c.origin.value_or("(none)") << " " << c.key.value_or("(none)") << " " << c.own_view;
  }
  // A host without a key lets nothing through.
  EXPECT_FALSE(bridge_allows({"tarnwick://localhost", "", true}, "", origins));
}

// A key is 32 lowercase hex characters, and two consecutive keys must differ.
TEST(PageBridge, InvokeKeysAreSixteenRandomBytesInHex) {
  // Two keys from consecutive calls.
  const std::string a = new_invoke_key(), b = new_invoke_key();
  // 32 characters is 16 bytes written in hex.
  EXPECT_EQ(a.size(), 32u);
  // Only lowercase hex digits may appear.
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Consecutive calls must not repeat a key.
  EXPECT_NE(a, b);
}

// The leading slash is dropped. A "/window/" prefix selects a window operation named by the rest.
// Every other path is a command name, with inner slashes kept.
TEST(PageBridge, PathsNameACommandOrAWindowOperation) {
  // The command name is the path without its leading slash.
  EXPECT_EQ(bridge_target("/get_settings").name, "get_settings");
  EXPECT_EQ(bridge_target("/get_settings").kind, BridgeTarget::Kind::Command);
  // The "/window/" prefix selects a window operation.
  EXPECT_EQ(bridge_target("/window/minimize").kind, BridgeTarget::Kind::Window);
  // The window operation is named by the rest of the path.
  EXPECT_EQ(bridge_target("/window/minimize").name, "minimize");
  // Anything else is a command name, to be refused by the dispatcher.
  EXPECT_EQ(bridge_target("/a/b").name, "a/b");
  // An empty path gives an empty command name.
  EXPECT_EQ(bridge_target("").name, "");
}

// JSON is read unless the type is application/octet-stream, which keeps the raw bytes. An empty
// body reads as JSON null. Malformed JSON or duplicate keys make the result empty.
TEST(PageBridge, BodiesReadAsJsonOrRawBytes) {
  // The application/json body is parsed into a JSON value.
  auto object = command_body("application/json", R"({"url":"x"})");
  ASSERT_TRUE(object);
  EXPECT_EQ(std::get<boost::json::value>(*object).as_object().at("url"), "x");
  // fetch() with a string body sends text/plain: still JSON.
  EXPECT_TRUE(command_body("text/plain;charset=UTF-8", "{}"));
  // An empty body with no type still reads as JSON.
  auto empty = command_body("", "");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(std::get<boost::json::value>(*empty).is_null());
  // application/octet-stream keeps the body as raw bytes.
  auto bytes = command_body("application/octet-stream", "\x01\x02");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::get<BytesPayload>(*bytes).bytes, "\x01\x02");
  // Malformed JSON gives no result.
  EXPECT_FALSE(command_body("", "{"));
  EXPECT_FALSE(command_body("", R"({"a":1,"a":2})"));  // duplicate keys are refused, not silently merged
}

// A success becomes 200 with application/json and the text unchanged. A failure becomes 400
// carrying its message. A refusal is 403.
TEST(PageBridge, AnswersAreJsonOrTheErrorTextUnchanged) {
  // The success body is passed through unchanged.
  auto ok = answer_for(std::string(R"({"a":1})"));
  EXPECT_EQ(ok.status, 200u);
  EXPECT_EQ(ok.content_type, "application/json");
  EXPECT_EQ(ok.body, R"({"a":1})");
  // A failure's message becomes the body as it stands.
  auto refused = answer_for(fail("Command x not found"));
  EXPECT_EQ(refused.status, 400u);
  EXPECT_EQ(refused.body, "Command x not found");
  // A refusal answer has status 403.
  EXPECT_EQ(forbidden_answer().status, 403u);
}

// Each value is written as a JSON string literal, so the quote in the key is escaped rather than
// closing the string.
TEST(PageBridge, BootstrapWritesItsValuesAsJsonStrings) {
  EXPECT_EQ(bridge_bootstrap_script("k\"1", "ipc://localhost", "ddimg://localhost"),
            R"(window.__TARNWICK__ = {invokeKey: "k\"1", ipcBase: "ipc://localhost", imageBase: "ddimg://localhost"};)");
}

}  // namespace tarnwick::page_bridge_test
