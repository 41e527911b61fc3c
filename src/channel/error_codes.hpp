#pragma once
// The failure texts that are codes rather than sentences: the page turns each
// into its own sentence, so a code is written here once and the page's types
// are generated from this list (tests/contract/), which the page's sentence
// map is checked against.
#include <array>
#include <string_view>

namespace tarnwick::error_code {

inline constexpr std::string_view kServerUnreachable = "SERVER_UNREACHABLE";
inline constexpr std::string_view kSigninRequired = "SIGNIN_REQUIRED";
inline constexpr std::string_view kNotFound = "NOT_FOUND";
// A 403 naming the account's status: this prefix and the status in capitals.
inline constexpr std::string_view kAccountPrefix = "ACCOUNT_";
inline constexpr std::string_view kAccountDenied = "ACCOUNT_DENIED";
inline constexpr std::string_view kAccountPending = "ACCOUNT_PENDING";
inline constexpr std::string_view kAccountDisabled = "ACCOUNT_DISABLED";
inline constexpr std::string_view kCancelled = "CANCELLED";
inline constexpr std::string_view kNoFreePage = "NO_FREE_PAGE";

// Every code the page may receive, in the order the page's types list them.
inline constexpr std::array kAll = {kServerUnreachable, kSigninRequired, kAccountDisabled, kAccountDenied,
                                    kAccountPending,    kCancelled,      kNotFound,        kNoFreePage};

}  // namespace tarnwick::error_code
