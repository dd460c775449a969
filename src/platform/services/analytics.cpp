/*
 * Provides two sets of back ends for the four analytics services: one writes events to a file as
 * JSON lines, the other keeps them in memory. The file back ends share one AnalyticsFile, and
 * their events go through Append, which builds the line, opens the file if needed, writes and
 * flushes. The recording back ends share one AnalyticsRecorder, whose fields also decide whether
 * social initialisation finishes at once or waits for CompleteSocialInit. The two Make functions
 * wrap either set in an Analytics, so callers use the same interfaces with both.
 */
#include "platform/services/analytics.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform {

// Takes ownership of all four services. None may be null, because the accessors dereference them
// without a check.
Analytics::Analytics(std::unique_ptr<EngineAnalytics> engine, std::unique_ptr<SocialAnalytics> social,
                     std::unique_ptr<ParameterisedAnalytics> parameterised,
                     std::unique_ptr<AttributionService> attribution)
    : engine_(std::move(engine)),
      social_(std::move(social)),
      parameterised_(std::move(parameterised)),
      attribution_(std::move(attribution)) {}

// ---------------------------------------------------------------- the desktop file

AnalyticsFile::AnalyticsFile(std::filesystem::path path, std::shared_ptr<Log> log, std::unique_ptr<Clock> clock)
    : path_(std::move(path)),
      log_(log ? std::move(log) : std::make_shared<Log>()),
      clock_(clock ? std::move(clock) : std::make_unique<SystemClock>()) {}

// The back ends hold the file through shared pointers, so it is closed only when the last holder
// lets go.
AnalyticsFile::~AnalyticsFile() {
  if (file_) std::fclose(file_);
}

// Opens on first use, so a run that reports no event creates no file. Append mode keeps the lines
// of earlier runs. After a failure file_ is null again, which makes the next event try once more.
bool AnalyticsFile::EnsureOpen() {
  if (file_) return true;
  file_ = std::fopen(path_.c_str(), "a");
  if (!file_) {
    Fail(std::strerror(errno));
    return false;
  }
  return true;
}

// Dropping the handle is what lets EnsureOpen reopen the file later. warned_ is never reset, so a
// second failure is silent even if writing worked in between.
void AnalyticsFile::Fail(std::string_view what) {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (warned_) return;
  warned_ = true;
  log_->Warning(fmt::format("analytics: cannot write {} ({}); events are not being recorded", path_.string(), what));
}

void AnalyticsFile::Append(std::string_view service, std::string_view name, const AnalyticsParams& params,
                           std::optional<float> value) {
  // The ordered JSON type keeps keys as inserted, so a line reads time, service, name, parameters,
  // then value if there is one.
  nlohmann::ordered_json line;
  line["time"] = FormatUtc(clock_->UtcNow());
  line["service"] = service;
  line["name"] = name;
  // Starting from an explicit object makes an event without parameters write {} rather than null.
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  // A repeated key keeps its first position but takes the last value: level=3 followed by level=4
  // is written as a single "level":4.
  for (const auto& [key, v] : params) {
    if (const auto* text = std::get_if<std::string>(&v)) {
      parameters[key] = *text;
    } else {
      // The variant has just two alternatives, so what is not a string here is the 32-bit integer.
      parameters[key] = std::get<std::int32_t>(v);
    }
  }
  line["parameters"] = std::move(parameters);
  // JSON has no infinity or NaN: such a value is written as null rather than breaking the line.
  if (value) line["value"] = std::isfinite(*value) ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
  // Invalid UTF-8 in a name is replaced rather than thrown over.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  if (!EnsureOpen()) return;
  // Flushing per event hands the line to the system before Append returns, and brings out write
  // errors that buffering would delay. A line that fails here is not retried.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    Fail(std::strerror(errno));
  }
}

namespace {

class FileEngineAnalytics final : public EngineAnalytics {
 public:
  explicit FileEngineAnalytics(std::shared_ptr<AnalyticsFile> file) : file_(std::move(file)) {}
  void CustomEvent(std::string_view name) override { file_->Append("engine", name, {}); }

 private:
  std::shared_ptr<AnalyticsFile> file_;
};

// Initialisation is only a flag in this back end: events are written whether or not it is set, and
// the locale is ignored.
class FileSocialAnalytics final : public SocialAnalytics {
 public:
  explicit FileSocialAnalytics(std::shared_ptr<AnalyticsFile> file) : file_(std::move(file)) {}
  bool IsInitialized() const override { return initialised_; }
  void Initialize(std::string_view, std::function<void()> onComplete) override {
    // Set before the callback runs, so that a callback asking IsInitialized already gets true.
    initialised_ = true;
    if (onComplete) onComplete();
  }
  void ActivateApp() override { file_->Append("social", "activate_app", {}); }
  void LogAppEvent(std::string_view name, std::optional<float> value, const AnalyticsParams& params) override {
    file_->Append("social", name, params, value);
  }

 private:
  std::shared_ptr<AnalyticsFile> file_;
  bool initialised_ = false;
};

class FileParameterisedAnalytics final : public ParameterisedAnalytics {
 public:
  explicit FileParameterisedAnalytics(std::shared_ptr<AnalyticsFile> file) : file_(std::move(file)) {}
  void ReportEvent(std::string_view name, const AnalyticsParams& params) override {
    file_->Append("parameterised", name, params);
  }
  // Every event is on disk as soon as it is reported: there is no buffer to send.
  void SendEventsBuffer() override {}

 private:
  std::shared_ptr<AnalyticsFile> file_;
};

class FileAttribution final : public AttributionService {
 public:
  explicit FileAttribution(std::shared_ptr<AnalyticsFile> file) : file_(std::move(file)) {}
  // The key stays out of the file: it is the build's secret.
  void Start(std::string_view) override { file_->Append("attribution", "attribution_start", {}); }

 private:
  std::shared_ptr<AnalyticsFile> file_;
};

// ---------------------------------------------------------------- recording

class RecordingEngineAnalytics final : public EngineAnalytics {
 public:
  explicit RecordingEngineAnalytics(std::shared_ptr<AnalyticsRecorder> r) : r_(std::move(r)) {}
  void CustomEvent(std::string_view name) override { r_->events.push_back({"engine", std::string(name), {}, {}}); }

 private:
  std::shared_ptr<AnalyticsRecorder> r_;
};

// Its state lives in the recorder, so a test can read or change it while the Analytics owns this
// object.
class RecordingSocialAnalytics final : public SocialAnalytics {
 public:
  explicit RecordingSocialAnalytics(std::shared_ptr<AnalyticsRecorder> r) : r_(std::move(r)) {}
  bool IsInitialized() const override { return r_->socialInitialised; }
  void Initialize(std::string_view locale, std::function<void()> onComplete) override {
    // Recorded on every call, including repeated ones and those whose completion is still pending.
    r_->socialLocales.emplace_back(locale);
    if (r_->socialInitialisesAtOnce) {
      r_->socialInitialised = true;
      if (onComplete) onComplete();
    } else if (onComplete) {
      // Held until CompleteSocialInit; without a callback there is nothing to queue, and the
      // service simply stays uninitialised until then.
      r_->pendingSocialInits.push_back(std::move(onComplete));
    }
  }
  void ActivateApp() override { r_->events.push_back({"social", "activate_app", {}, {}}); }
  void LogAppEvent(std::string_view name, std::optional<float> value, const AnalyticsParams& params) override {
    r_->events.push_back({"social", std::string(name), params, value});
  }

 private:
  std::shared_ptr<AnalyticsRecorder> r_;
};

class RecordingParameterisedAnalytics final : public ParameterisedAnalytics {
 public:
  explicit RecordingParameterisedAnalytics(std::shared_ptr<AnalyticsRecorder> r) : r_(std::move(r)) {}
  void ReportEvent(std::string_view name, const AnalyticsParams& params) override {
    r_->events.push_back({"parameterised", std::string(name), params, {}});
  }
  void SendEventsBuffer() override { ++r_->bufferSends; }

 private:
  std::shared_ptr<AnalyticsRecorder> r_;
};

class RecordingAttribution final : public AttributionService {
 public:
  explicit RecordingAttribution(std::shared_ptr<AnalyticsRecorder> r) : r_(std::move(r)) {}
  void Start(std::string_view devKey) override {
    // The key is kept in its own list, and the event carries only the fixed name, as in the file
    // back end.
    r_->attributionKeys.emplace_back(devKey);
    r_->events.push_back({"attribution", "attribution_start", {}, {}});
  }

 private:
  std::shared_ptr<AnalyticsRecorder> r_;
};

}  // namespace

// Each back end gets its own copy of the shared pointer. The file must not be null, since it is
// dereferenced at the first event.
std::unique_ptr<Analytics> MakeDesktopAnalytics(std::shared_ptr<AnalyticsFile> file) {
  return std::make_unique<Analytics>(
      std::make_unique<FileEngineAnalytics>(file), std::make_unique<FileSocialAnalytics>(file),
      std::make_unique<FileParameterisedAnalytics>(file), std::make_unique<FileAttribution>(file));
}

// Finishes a delayed initialisation: the flag goes up first, then the waiting callbacks run in the
// order they were queued.
void AnalyticsRecorder::CompleteSocialInit() {
  socialInitialised = true;
  std::vector<std::function<void()>> callbacks;
  // Swapping empties the shared list before any callback runs. A callback that calls Initialize
  // again may append to that list without disturbing this loop, and its own callback then waits
  // for the next CompleteSocialInit.
  callbacks.swap(pendingSocialInits);
  for (auto& callback : callbacks) callback();
}

// Matches the service name exactly, case included; a service with no events gives an empty list,
// and repeated names are kept.
std::vector<std::string> AnalyticsRecorder::Names(std::string_view service) const {
  std::vector<std::string> names;
  for (const auto& e : events) {
    if (e.service == service) names.push_back(e.name);
  }
  return names;
}

std::unique_ptr<Analytics> MakeRecordingAnalytics(std::shared_ptr<AnalyticsRecorder> recorder) {
  return std::make_unique<Analytics>(std::make_unique<RecordingEngineAnalytics>(recorder),
                                     std::make_unique<RecordingSocialAnalytics>(recorder),
                                     std::make_unique<RecordingParameterisedAnalytics>(recorder),
                                     std::make_unique<RecordingAttribution>(recorder));
}

}  // namespace platform
