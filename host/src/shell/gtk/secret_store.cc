// The device secret in the Secret Service through libsecret. Every call is asynchronous, so a
// keyring that asks the user to unlock it never blocks the event loop.
#include <libsecret/secret.h>

#include "shell/shell.h"

namespace kesto::shell {
namespace {

std::string take_error(GError* error) {
  std::string message = error ? error->message : "The system keyring did not answer";
  if (error) g_error_free(error);
  return message;
}

class LibsecretStore final : public SecretStore {
 public:
  LibsecretStore(std::string_view identifier, std::string_view product_name)
      : schema_name_(std::string(identifier) + ".DeviceSecret"), product_name_(product_name) {
    schema_ = secret_schema_new(schema_name_.c_str(), SECRET_SCHEMA_NONE, "vault", SECRET_SCHEMA_ATTRIBUTE_STRING,
                                nullptr);
  }
  ~LibsecretStore() override { secret_schema_unref(schema_); }

  void lookup(const std::string& vault, std::function<void(Result<std::optional<std::string>>)> done) override {
    secret_password_lookup(schema_, nullptr, on_lookup, new decltype(done)(std::move(done)), "vault", vault.c_str(),
                           nullptr);
  }

  void store(const std::string& vault, const std::string& secret, std::function<void(Status)> done) override {
    const std::string label = product_name_ + " device key (" + vault + ")";
    secret_password_store(schema_, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, on_stored,
                          new decltype(done)(std::move(done)), "vault", vault.c_str(), nullptr);
  }

  void clear(const std::string& vault, std::function<void(Status)> done) override {
    secret_password_clear(schema_, nullptr, on_cleared, new decltype(done)(std::move(done)), "vault", vault.c_str(),
                          nullptr);
  }

 private:
  static void on_lookup(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::function<void(Result<std::optional<std::string>>)>> done(
        static_cast<std::function<void(Result<std::optional<std::string>>)>*>(data));
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_finish(result, &error);
    if (error) return (*done)(Error{take_error(error)});
    if (!secret) return (*done)(std::optional<std::string>());
    std::string text(secret);
    secret_password_free(secret);
    (*done)(std::optional<std::string>(std::move(text)));
  }

  static void on_stored(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::function<void(Status)>> done(static_cast<std::function<void(Status)>*>(data));
    GError* error = nullptr;
    if (!secret_password_store_finish(result, &error)) return (*done)(Error{take_error(error)});
    (*done)(success());
  }

  static void on_cleared(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::function<void(Status)>> done(static_cast<std::function<void(Status)>*>(data));
    GError* error = nullptr;
    // FALSE without an error means there was nothing to delete, which is what was asked.
    secret_password_clear_finish(result, &error);
    if (error) return (*done)(Error{take_error(error)});
    (*done)(success());
  }

  std::string schema_name_;
  std::string product_name_;
  SecretSchema* schema_;
};

}  // namespace

std::unique_ptr<SecretStore> create_secret_store(std::string_view identifier, std::string_view product_name) {
  return std::make_unique<LibsecretStore>(identifier, product_name);
}

}  // namespace kesto::shell
