#pragma once
// EventsManager: the round HUD's own small hub with two events, the round's start and its win.
// It belongs to one scene; the last one created is the current one.

#include "core/listener.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class EventsManager : public platform::Behaviour {
 public:
  static platform::Ref<EventsManager> instance;

  ListenerList OnGameStart;
  ListenerList OnWinGame;

  void Awake() override;

  // Calls every OnGameStart subscriber in subscription order.
  void StartGame();
  // Calls every OnWinGame subscriber in subscription order.
  void Win();
};
