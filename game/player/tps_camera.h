#pragma once
// TPSCamera: the play camera on "/Main Camera". Late in each frame, after the
// characters have moved, it orbits the player's head under the right stick
// (or swings behind the player when the auto camera is on), keeps a distance
// chosen by the situation, pulls in when something solid stands between the
// player and the camera, and switches to the special views: gun aiming, the
// rifle scope, first person, the phone camera and card game close-up, the
// split-screen stereo view with the gyroscope and the photo booth. On the
// title screen it holds a fixed pose.
//
// It first puts the wanted pose on the scene object "Target" (found by name
// at the first step), then moves itself toward it. Degrees, y up, a positive
// pitch looks down. The player's walking steers by this camera's axes.
//
// Nothing happens before the phone overlay (Main.SmartPhoneFrame) is bound,
// on the title screen, or before loading is complete. A missing "Target",
// player head or muzzle point is logged once and that step is skipped.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Camera;
struct RaycastHit;
class ComponentRegistry;
}  // namespace eng

namespace game {

class Character;
class Main;

class TPSCamera : public eng::Behaviour {
 public:
  static constexpr eng::Vector3 kTitlePosition{-71.74f, 1.41f, 22.85f};
  static constexpr float kTitlePitch = 7.82f;
  static constexpr float kTitleYaw = -250;
  static constexpr float kAutoTurnDegreesPerSecond = 50;
  static constexpr float kAutoTurnMinGap = 30;
  static constexpr float kAutoTurnMaxGap = 150;
  static constexpr float kTooCloseToPivot = 0.4f;
  static constexpr float kCloseShift = 0.2f;

  float cameraRotateSpeed = 80;
  eng::ObjectRef LookAtTarget;  // the player's body
  float horizontalAngle = 0;    // yaw, [0, 360)
  float verticalAngle = 0;      // pitch
  float distance = 5;           // pivot to camera; negative looks back at the player
  float dist = 0;               // pivot to the last occlusion hit
  eng::Ref<Main> main;
  eng::Vector3 Offset;          // pivot relative to the body
  float ax2 = 0, ay2 = 0;       // right stick of this frame
  eng::Vector3 pos;             // the wanted camera point before the occlusion test
  eng::ObjectRef target;        // "Target"
  eng::Ref<eng::Camera> cam;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onLateFrame() override;

 private:
  // Speed, pivot and distance for the situation (aiming, phone, stereo, booth, vehicles, first person).
  void chooseSpeedAndDistance(const Character& player, const eng::Vector3& headOffset);
  void readSticks();
  void autoTurn();
  void orbit(const Character& player);
  void placeTarget(const eng::Vector3& pivot, const eng::Quaternion& orbitRotation);
  void occlusionTest(const eng::Vector3& pivot);
  void placeCamera(const Character& player, const eng::Vector3& pivot, const eng::Quaternion& orbitRotation);
  bool phoneOrCardView() const;
  bool outsidePlayer(const eng::RaycastHit& hit) const;
  void missing(std::string_view name);

  std::vector<std::string> reported_;
};

void registerTpsCamera(eng::ComponentRegistry& registry);

}  // namespace game
