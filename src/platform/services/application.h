#pragma once
// What the game asks of the application around it: who it is, opening a web page, whether the
// internet looks reachable (to decide between online features and their offline stand-ins), and
// closing the program.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace platform {

inline constexpr std::string_view kApplicationIdentifier = "com.zumbly.game";

class Application {
 public:
  virtual ~Application() = default;
  virtual std::string identifier() const = 0;
  // True when the request was handed to the system; the page itself may still fail to load.
  virtual bool OpenURL(std::string_view url) = 0;
  virtual bool IsInternetReachable() = 0;

  // Asks the program to close at the end of this frame; the app's frame loop reads the request.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  bool quitRequested_ = false;
};

// The desktop: pages open through xdg-open, links of other schemes only when xdg-mime names an
// application for them (else one log line); reachability is read from the network interfaces
// without sending anything.
class DesktopApplication final : public Application {
 public:
  // `log` must outlive the application.
  explicit DesktopApplication(Log& log) : log_(log) {}

  std::string identifier() const override { return std::string(kApplicationIdentifier); }
  bool OpenURL(std::string_view url) override;
  bool IsInternetReachable() override;

 private:
  Log& log_;
  bool interfaceErrorLogged_ = false;
};

// For tests: remembers every page asked for, and answers reachability as told.
class FakeApplication final : public Application {
 public:
  std::string identifier() const override { return std::string(kApplicationIdentifier); }
  bool OpenURL(std::string_view url) override {
    openedUrls_.emplace_back(url);
    return openSucceeds_;
  }
  bool IsInternetReachable() override { return internetReachable_; }

  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  void SetInternetReachable(bool reachable) { internetReachable_ = reachable; }
  void SetOpenSucceeds(bool succeeds) { openSucceeds_ = succeeds; }

 private:
  std::vector<std::string> openedUrls_;
  bool internetReachable_ = true;
  bool openSucceeds_ = true;
};

}  // namespace platform
