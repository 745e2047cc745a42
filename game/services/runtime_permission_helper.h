#pragma once
// RuntimePermissionHelper: the phone's run-time permission questions. This
// game runs on the desktop, which asks for no permission: every permission is
// held, none needs explaining and a request asks nothing.
#include <string>
#include <vector>

#include "engine/host/host.h"

namespace game {

class RuntimePermissionHelper {
 public:
  static eng::Host& GetActivity() { return eng::host(); }
  static bool IsAndroidMOrGreater() { return false; }
  static bool HasPermission(const std::string&) { return true; }
  static bool ShouldShowRequestPermissionRationale(const std::string&) { return false; }
  static void RequestPermission(const std::vector<std::string>&) {}
};

}  // namespace game
