#pragma once
// The analytics services the game reports to: the engine's own (bare event names), a social
// network's app events (a name with an optional value or parameters, after the service has been
// initialised), a parameterised service (a name with ordered named parameters, and a call that sends
// what it buffered), and the attribution service, which is only started. On the desktop all of them
// append JSON lines to one file; tests use recording back ends that keep every event in order.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/clock.h"

namespace platform {

using AnalyticsValue = std::variant<std::string, std::int32_t>;
// Parameters in sending order.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class EngineAnalytics {
 public:
  virtual ~EngineAnalytics() = default;
  virtual void CustomEvent(std::string_view name) = 0;
};

class SocialAnalytics {
 public:
  virtual ~SocialAnalytics() = default;
  virtual bool IsInitialized() const = 0;
  // Initialises with the build's own settings and this locale; `onComplete` runs once it is done.
  virtual void Initialize(std::string_view locale, std::function<void()> onComplete) = 0;
  // The app came to the front (its start or a resume).
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(std::string_view name, std::optional<float> value, const AnalyticsParams& params) = 0;
};

class ParameterisedAnalytics {
 public:
  virtual ~ParameterisedAnalytics() = default;
  virtual void ReportEvent(std::string_view name, const AnalyticsParams& params) = 0;
  virtual void SendEventsBuffer() = 0;
};

// Install attribution: started once with the build's developer key; it is sent no events.
class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void Start(std::string_view devKey) = 0;
};

class Analytics {
 public:
  Analytics(std::unique_ptr<EngineAnalytics> engine, std::unique_ptr<SocialAnalytics> social,
            std::unique_ptr<ParameterisedAnalytics> parameterised, std::unique_ptr<AttributionService> attribution);

  EngineAnalytics& Engine() { return *engine_; }
  SocialAnalytics& Social() { return *social_; }
  ParameterisedAnalytics& Parameterised() { return *parameterised_; }
  AttributionService& Attribution() { return *attribution_; }

 private:
  std::unique_ptr<EngineAnalytics> engine_;
  std::unique_ptr<SocialAnalytics> social_;
  std::unique_ptr<ParameterisedAnalytics> parameterised_;
  std::unique_ptr<AttributionService> attribution_;
};

// ---- The desktop: one JSON object per line, appended to a file and flushed per event ----
//
// {"time":"2026-12-25T16:30:00Z","service":"parameterised","name":"level_start","parameters":{...}}
// with "value" added for a social event that has one. A file that cannot be opened or written gives
// one warning in the log; events are then dropped (and the file tried again at the next one).
class AnalyticsFile {
 public:
  // `clock` stamps the lines; the system clock when empty.
  AnalyticsFile(std::filesystem::path path, std::shared_ptr<Log> log, std::unique_ptr<Clock> clock = nullptr);
  ~AnalyticsFile();
  AnalyticsFile(const AnalyticsFile&) = delete;
  AnalyticsFile& operator=(const AnalyticsFile&) = delete;

  void Append(std::string_view service, std::string_view name, const AnalyticsParams& params,
              std::optional<float> value = std::nullopt);
  const std::filesystem::path& path() const { return path_; }

 private:
  bool EnsureOpen();
  void Fail(std::string_view what);

  std::filesystem::path path_;
  std::shared_ptr<Log> log_;
  std::unique_ptr<Clock> clock_;
  std::FILE* file_ = nullptr;
  bool warned_ = false;
};

// The three desktop back ends and the attribution starter over one file. The social service is
// initialised as soon as it is asked.
std::unique_ptr<Analytics> MakeDesktopAnalytics(std::shared_ptr<AnalyticsFile> file);

// ---- Tests: every event kept in order ----
struct RecordedAnalyticsEvent {
  std::string service;  // "engine", "social", "parameterised" or "attribution"
  std::string name;
  AnalyticsParams params;
  std::optional<float> value;
};

class AnalyticsRecorder {
 public:
  std::vector<RecordedAnalyticsEvent> events;
  // Calls of SendEventsBuffer.
  int bufferSends = 0;
  // What the social service was initialised with, and the attribution key it was started with.
  std::vector<std::string> socialLocales;
  std::vector<std::string> attributionKeys;

  // When off, the social service stays uninitialised after Initialize until CompleteSocialInit.
  bool socialInitialisesAtOnce = true;
  bool socialInitialised = false;
  void CompleteSocialInit();

  // Names of the events sent to one service, in order.
  std::vector<std::string> Names(std::string_view service) const;
  void Clear() {
    events.clear();
    bufferSends = 0;
  }

  // Completion callbacks of initialisations still pending.
  std::vector<std::function<void()>> pendingSocialInits;
};

std::unique_ptr<Analytics> MakeRecordingAnalytics(std::shared_ptr<AnalyticsRecorder> recorder);

}  // namespace platform
