#pragma once
// HostControl: a menu control that the host app may take away. Whenever the
// component is enabled it tells the host its object's name, the name of its
// answer method and TestValue; the answer "-1" hides the object (logged as
// "隐藏" and the object's name), any other answer is the component's own.
#include <string>

#include "engine/scene/component.h"

namespace game {

class HostControl : public eng::Behaviour {
 public:
  std::string TestValue = "-1";

 protected:
  HostControl(const char* hostMethod, const char* answerMethod) : hostMethod_(hostMethod), answerMethod_(answerMethod) {}
  void askHost();
  // True (and the object hidden) when the host refused the control.
  bool hideIfRefused(const std::string& value);

 private:
  const char* hostMethod_;
  const char* answerMethod_;
};

// A button that opens one of the host's pages when clicked; the listener is
// added at the first enabling only.
class HostPageButton : public HostControl {
 public:
  bool FirstEnable = false;

  void fields(eng::FieldVisitor& v) override;
  void onEnable() override;
  void openPage();

 protected:
  HostPageButton(const char* hostMethod, const char* answerMethod, const char* pageMethod)
      : HostControl(hostMethod, answerMethod), pageMethod_(pageMethod) {}

 private:
  const char* pageMethod_;
};

// The privacy-policy button.
class PolicyManager : public HostPageButton {
 public:
  PolicyManager() : HostPageButton("SetPolicy", "setPolicy", "Policy") {}
  void Policy() { openPage(); }
  void setPolicy(const std::string& value) { hideIfRefused(value); }
};

// The more-games button.
class MoreGameManager : public HostPageButton {
 public:
  MoreGameManager() : HostPageButton("SetMoreGame", "setMoreGame", "MoreGame") {}
  void MoreGame() { openPage(); }
  void setMoreGame(const std::string& value) { hideIfRefused(value); }
};

}  // namespace game
