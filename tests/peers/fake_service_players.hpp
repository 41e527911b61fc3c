#pragma once
// A player's profile documents on the fake service: account, summoner,
// ranked entries, top mastery and mastery score, from the fixtures under
// tests/fixtures/riot/ with the player's puuid put in.
#include <string>

#include "peers/fake_service.hpp"

namespace tarnwick::test {

// The puuid the profile fixtures were written with.
inline constexpr const char* kProfileFixturePuuid =
    "pu-profile-7dc2a9f1e04b6c38a5d17e9b20f4c6a8d3e1b5f7092c4e6a8b1d3f5e7a9c0b2d4f6e8";

// A profile fixture document with `puuid` in place of the fixture's.
std::string profile_document(const std::string& name, const std::string& puuid);

// Answers the five profile requests of `puuid`: the account on
// `account_route`, the other four on `platform`; the mastery score is 412.
void serve_riot_profile(FakeService& service, const std::string& platform, const std::string& account_route,
                        const std::string& puuid);

}  // namespace tarnwick::test
