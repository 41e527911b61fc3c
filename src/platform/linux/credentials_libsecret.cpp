/*
 * Keeps credentials in the Secret Service through libsecret, with a run-only store behind it for
 * when no keyring can be reached. Secrets are stored as binary values tagged with target and user,
 * and looked up or cleared by target alone. A write that finds no keyring goes to the run-only
 * store, which read checks first. A later keyring write removes that copy again.
 */
#include "platform/linux/credentials_libsecret.hpp"

#include <libsecret/secret.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/linux/gobject_holder.hpp"

namespace tarnwick::platform {

namespace {

using SecretValueHolder = std::unique_ptr<SecretValue, GFree<secret_value_unref>>;

const SecretSchema* credential_schema() {
  // The attribute list ends with a null name, and the trailing nulls fill the schema's remaining
  // fields.
  static const SecretSchema schema = {
      "gg.tarnwick.app.Credential",
      SECRET_SCHEMA_NONE,
      {
          {"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// No bus, no service on it, or the service cannot be started: the keyring is
// not there at all (as opposed to a keyring that refused the request).
bool keyring_unavailable(const GError* error) {
  if (!error) return false;
  // D-Bus and spawn errors mean the service could not be reached or started. Any I/O error other
  // than cancellation counts the same.
  if (error->domain == G_DBUS_ERROR || error->domain == G_SPAWN_ERROR) return true;
  return error->domain == G_IO_ERROR && error->code != G_IO_ERROR_CANCELLED;
}

std::string error_text(const GError* error) {
  if (error && error->message && *error->message) return error->message;
  return "the keyring refused the request";
}

class LibsecretCredentialStore final : public CredentialStore {
 public:
  std::optional<std::string> read(std::string_view target) override {
    // A secret kept in memory is this run's newest one.
    if (auto kept = run_only_->read(target)) return kept;
    const std::string name(target);
    GError* raw_error = nullptr;
    SecretValueHolder value(secret_password_lookup_binary_sync(credential_schema(), nullptr, &raw_error, "target",
                                                               name.c_str(), nullptr));
    GErrorHolder error(raw_error);
    // A lookup error and a missing item both give none. The holder frees the error either way.
    if (!value) return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    // The length comes from libsecret, so a secret containing zero bytes comes back whole.
    return std::string(bytes ? bytes : "", bytes ? length : 0);
  }

  Result<void> write(std::string_view target, std::string_view user, std::string_view secret) override {
    const std::string name(target), user_name(user);
    SecretValueHolder value(secret_value_new(secret.data(), static_cast<gssize>(secret.size()),
                                             "application/octet-stream"));
    GError* raw_error = nullptr;
    gboolean stored = secret_password_store_binary_sync(credential_schema(), SECRET_COLLECTION_DEFAULT, name.c_str(),
                                                        value.get(), nullptr, &raw_error, "target", name.c_str(),
                                                        "user", user_name.c_str(), nullptr);
    GErrorHolder error(raw_error);
    if (stored) {
      run_only_->remove(target);
      return {};
    }
    // Only a missing keyring falls back to the run-only store; a keyring that refused the request
    // is reported as an error.
    if (keyring_unavailable(error.get())) {
      // Signing in still works; the user is told once why it will not last.
      if (!told_run_only_.exchange(true))
        std::fprintf(stderr, "No system keyring (%s): the session is kept until Tarnwick closes.\n",
                     error_text(error.get()).c_str());
      return run_only_->write(target, user, secret);
    }
    return fail(error_text(error.get()));
  }

  // Both stores are cleared, so a later read finds the old secret in neither. Keyring errors are
  // dropped.
  void remove(std::string_view target) override {
    run_only_->remove(target);
    const std::string name(target);
    GError* raw_error = nullptr;
    secret_password_clear_sync(credential_schema(), nullptr, &raw_error, "target", name.c_str(), nullptr);
    GErrorHolder error(raw_error);
  }

 private:
  std::shared_ptr<CredentialStore> run_only_ = make_run_only_credential_store();
  std::atomic<bool> told_run_only_{false};
};

}  // namespace

std::shared_ptr<CredentialStore> libsecret_credential_store() { return std::make_shared<LibsecretCredentialStore>(); }

}  // namespace tarnwick::platform
