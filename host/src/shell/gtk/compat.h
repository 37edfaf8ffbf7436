#pragma once
// Differences between the WebKitGTK APIs for GTK 3 (webkit2gtk-4.1) and GTK 4 (webkitgtk-6.0),
// kept out of the backend's logic.
#include <glib.h>
#include <webkit2/webkit2.h>

#include <string>

namespace kesto::shell::gtk_compat {

/// GTK 3's WebKit takes a file URI as a download destination; GTK 4's takes a path.
inline void set_download_destination(WebKitDownload* download, const std::string& path) {
#if GTK_MAJOR_VERSION >= 4
  webkit_download_set_destination(download, path.c_str());
#else
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri) webkit_download_set_destination(download, uri);
  g_free(uri);
#endif
}

/// Turns on the named runtime features (known since WebKitGTK 2.42); unknown names are skipped.
inline void enable_features(WebKitSettings* settings, std::initializer_list<const char*> names) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    for (const char* name : names) {
      if (g_strcmp0(webkit_feature_get_identifier(feature), name) == 0) {
        webkit_settings_set_feature_enabled(settings, feature, TRUE);
      }
    }
  }
  webkit_feature_list_unref(features);
}

}  // namespace kesto::shell::gtk_compat
