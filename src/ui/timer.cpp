/*
 * Takes the frame time off timeRemaining and, on each frame that starts with none left, calls
 * WinCheck instead.
 */
#include "ui/timer.h"

#include <cmath>

#include <fmt/format.h>

#include "core/prototype_manager.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

using namespace platform;

void Timer::Update() {
  if (timeRemaining > 0) {
    timeRemaining -= Time::deltaTime();
    if (timerText) timerText->text = Format(timeRemaining);
    return;
  }
  if (PrototypeManager::instance) PrototypeManager::instance->WinCheck();
  if (!timeUpLogged_) {
    timeUpLogged_ = true;
    Debug::Log("Time is up!");
  }
}

std::string Timer::Format(float t) {
  // Time at or below zero reads 00:00, a last frame that lands exactly on zero included.
  if (t <= 0) return "00:00";
  // The added second makes the clock round up: 75.2 s left gives u = 76.2 and reads 01:16, 0.4 s
  // reads 00:01.
  const float u = t + 1;
  const int minutes = static_cast<int>(std::floor(u / 60));
  const int seconds = static_cast<int>(std::floor(std::fmod(u, 60.0f)));
  return fmt::format("{:02}:{:02}", minutes, seconds);
}
