/*
 * Listens to the two buttons while the component is enabled; Ask and No only switch the card, and
 * Yes ends the application.
 */
#include "ui/quit_question.h"

#include "platform/core/engine.h"

using namespace platform;

void QuitQuestion::OnEnable() {
  if (yesButton) yesButton->onClick.AddListener([this] { Yes(); });
  if (noButton) noButton->onClick.AddListener([this] { No(); });
}

// Clears the buttons' listeners, so that enabling again does not make one click answer twice.
void QuitQuestion::OnDisable() {
  if (yesButton) yesButton->onClick.RemoveAllListeners();
  if (noButton) noButton->onClick.RemoveAllListeners();
}

void QuitQuestion::Ask() {
  if (panel) panel->SetActive(true);
}

void QuitQuestion::Yes() {
  engine().application().Quit();
}

void QuitQuestion::No() {
  if (panel) panel->SetActive(false);
}
