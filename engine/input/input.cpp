/*
 * Turns queued input events into state that stays stable for a whole frame. The setters for mouse,
 * touch, axes and gyro only append to a queue; pollInput() clears the previous frame's edges and
 * applies events in order. It stops at the first event that would hide a change already made in
 * this poll, and leaves that one and those behind it for the next frame. Getters read the applied
 * state, so queued input shows only after a poll.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/engine.h"
#include "engine/core/log.h"

namespace eng {

// Takes effect at once, unlike the queued setters. The minimum of 1 keeps a minimised window from
// yielding a zero size to divide by.
void Input::setScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

// Takes a full snapshot of the held buttons; apply() works out presses and releases by comparing
// it with the previous one.
void Input::setMouse(Vector2 position, int buttons) {
  Event e(EventKind::Mouse);
  e.position = position;
  e.buttons = buttons & (kMouseLeftBit | kMouseRightBit | kMouseMiddleBit);
  queue_.push_back(e);
}

void Input::queueTouch(EventKind kind, int fingerId, Vector2 position) {
  Event e(kind);
  e.id = fingerId;
  e.position = position;
  queue_.push_back(e);
}

void Input::setAxis(std::string_view name, float value) {
  Event e(EventKind::Axis, std::string(name));
  // NaN is handled separately because clamp would pass it through; 1.7 becomes 1.
  e.value = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
  queue_.push_back(e);
}

void Input::setGyro(const Quaternion& attitude) {
  Event e(EventKind::Gyro);
  e.attitude = attitude;
  queue_.push_back(e);
}

Touch Input::getTouch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<std::size_t>(index)];
}

// The touch list keeps the order in which touches began, so the oldest one wins over the mouse. A
// touch that ended this frame still counts until the next poll.
Vector2 Input::primaryPointerPosition() const {
  return touches_.empty() ? mousePosition_ : touches_.front().position;
}

float Input::getAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

// The pointer is valid only until touches_ next grows or shrinks.
Touch* Input::findTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::pollInput() {
  // Last frame's edges end here.
  for (Digital* d : {&keys_, &buttons_}) {
    d->pressed.clear();
    d->released.clear();
  }
  mousePressed_ = mouseReleased_ = 0;
  // Finished touches stay listed for one frame so the game can see their final phase. They are
  // removed before new events apply, which lets the same finger id begin again.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }

  // Tracks what changed during this poll only. With A down, A up, B down queued, the first poll
  // applies A down and stops; the second applies A up and B down. B waits although it has no
  // conflict, so the order of events is kept.
  PollChanges changes;
  std::size_t applied = 0;
  while (applied < queue_.size() && apply(queue_[applied], changes)) ++applied;
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

bool Input::applyDigital(Digital& d, const std::string& name, bool down, NameSet& changed) {
  // This test comes before the repeat test, so a second event for a key that already changed waits
  // even if it would alter nothing.
  if (changed.contains(name)) return false;
  if (down == d.held.contains(name)) return true;  // key repeat, or a release of something not held
  changed.insert(name);
  if (down) {
    d.held.insert(name);
    d.pressed.insert(name);
  } else {
    d.held.erase(name);
    d.released.insert(name);
  }
  return true;
}

bool Input::apply(const Event& e, PollChanges& changes) {
  switch (e.kind) {
    case EventKind::KeyDown:
    case EventKind::KeyUp:
      return applyDigital(keys_, e.name, e.kind == EventKind::KeyDown, changes.keys);
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
      return applyDigital(buttons_, e.name, e.kind == EventKind::ButtonDown, changes.buttons);
    case EventKind::Mouse: {
      // XOR leaves the buttons that differ: held 01 and new 10 give flipped 11, so 10 is pressed
      // and 01 released. Moves before an edge merge into the latest position; after one, only an
      // identical snapshot is still accepted in this poll.
      const int flipped = e.buttons ^ mouseHeld_;
      // After a button edge the pointer stays where the edge happened for this frame.
      if (changes.mouseEdge && (flipped != 0 || !(e.position == mousePosition_))) return false;
      mousePosition_ = e.position;
      mousePressed_ |= flipped & e.buttons;
      mouseReleased_ |= flipped & ~e.buttons;
      mouseHeld_ = e.buttons;
      if (flipped != 0) changes.mouseEdge = true;
      return true;
    }
    case EventKind::TouchBegin: {
      // If this finger already changed in this poll, the new touch waits, so an end and a fresh
      // begin with the same id fall in different frames.
      if (changes.touches.contains(e.id)) return false;
      if (Touch* t = findTouch(e.id)) {
        logWarning("input: touch " + std::to_string(e.id) + " began while down; taken as a move");
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = TouchPhase::Moved;
        changes.touches[e.id] = EventKind::TouchMove;
        return true;
      }
      touches_.push_back({e.id, TouchPhase::Began, e.position, Vector2::zero()});
      changes.touches[e.id] = EventKind::TouchBegin;
      return true;
    }
    case EventKind::TouchMove: {
      auto seen = changes.touches.find(e.id);
      // Moves merge with earlier moves but wait behind a begin, so the Began phase lasts a full
      // frame. Going from x = 0 to 3 and then 5 adds deltas 3 and 2, for 5 in all.
      if (seen != changes.touches.end() && seen->second != EventKind::TouchMove) return false;
      Touch* t = findTouch(e.id);
      if (!t) {
        logWarning("input: move of touch " + std::to_string(e.id) + " that is not down; ignored");
        return true;
      }
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = TouchPhase::Moved;
      changes.touches[e.id] = EventKind::TouchMove;
      return true;
    }
    case EventKind::TouchEnd:
    case EventKind::TouchCancel: {
      // An end also waits behind a move, so the last Moved phase and its delta are seen before the
      // touch finishes.
      if (changes.touches.contains(e.id)) return false;
      Touch* t = findTouch(e.id);
      if (!t) {
        logWarning("input: end of touch " + std::to_string(e.id) + " that is not down; ignored");
        return true;
      }
      t->phase = e.kind == EventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      changes.touches[e.id] = e.kind;
      return true;
    }
    case EventKind::Axis:
      // Axis values have no edges to preserve: the last one in a poll wins and the queue is not
      // held up.
      axes_[e.name] = e.value;
      return true;
    case EventKind::Gyro:
      gyroAttitude_ = e.attitude;
      gyroReported_ = true;
      return true;
  }
  // An event kind not handled above counts as applied; returning false would leave it blocking the
  // front of the queue.
  return true;
}

// Creates the service on first request and hands it to the engine, so later calls for the same
// engine return the same object.
Input& input(Engine& engine) {
  if (Input* existing = engine.service<Input>()) return *existing;
  return *engine.addService(std::make_unique<Input>());
}

Input& input() { return input(Engine::current()); }

// The engine is const here, so no Input is created; without one the default size is returned.
Vector2 screenSizeOf(const Engine& engine) {
  if (const Input* in = engine.service<Input>()) return in->screenSize();
  return {static_cast<float>(Input::kDefaultScreenWidth), static_cast<float>(Input::kDefaultScreenHeight)};
}

}  // namespace eng
