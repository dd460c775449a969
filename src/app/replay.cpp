/*
 * Turns a run into lines of JSON and back. On the recording side, Create writes the start line,
 * then each frame goes through BeginFrame, ReadInput and the engine's step, and Finish adds the
 * end and checksum lines. ReadReplay checks such a file and rebuilds a Replay, which ReplayPlayer
 * feeds to an engine through the same pair of BeginFrame and ReadInput calls. Both directions
 * share the name tables, the running hash and the button paths, so a change to how something is
 * written needs the matching change where it is read. RulesFingerprint stands apart: it plays a
 * short probe game and hashes the outcome.
 */
#include "app/replay.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/display.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/store/memory_settings_store.h"
#include "platform/ui/button.h"
#include "tools/autopilot.h"

namespace app {

using platform::GamepadButton;
using platform::InputFrame;
using platform::KeyCode;
using platform::PointerPhase;
using platform::Vector2;

namespace {

// Indexed by KeyCode's numeric value, which is also the key's bit in an InputFrame set, so the
// order here must follow the enum. The texts are part of the file format: NamesFrom refuses a name
// that is not in the table, so renaming an entry makes recordings that use the old name
// unreadable.
constexpr std::array<std::string_view, InputFrame::kKeys> kKeyNames{
    "A",         "B",          "C",         "D",          "E",     "F",      "G",      "H",         "I",
    "J",         "K",          "L",         "M",          "N",     "O",      "P",      "Q",         "R",
    "S",         "T",          "U",         "V",          "W",     "X",      "Y",      "Z",         "0",
    "1",         "2",          "3",         "4",          "5",     "6",      "7",      "8",         "9",
    "UpArrow",   "DownArrow",  "LeftArrow", "RightArrow", "Space", "Return", "Escape", "Backspace", "Tab",
    "LeftShift", "RightShift", "F1",        "F2",         "F3",    "F4",     "F5",     "F6",        "F7",
    "F8",        "F9",         "F10",       "F11",        "F12"};
// Follows GamepadButton's numeric order in the same way. "A" and "B" are also key names, which is
// no clash because keys and buttons are stored under different fields.
constexpr std::array<std::string_view, InputFrame::kButtons> kButtonNames{
    "A", "B", "X", "Y", "Start", "Back", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};

constexpr std::uint64_t kFnvBasis = 14695981039346656037ULL;
// Takes the hash so far and returns it extended, so hashing a text in pieces gives the same result
// as hashing it whole. The recorder relies on this: it hashes line by line, while ReadReplay
// hashes all the bytes at once.
std::uint64_t Fnv(std::uint64_t h, std::string_view bytes) {
  // The loop variable is unsigned so that bytes from 0x80 up, as in UTF-8 text, are not
  // sign-extended into the upper bits of the hash on platforms where char is signed.
  for (unsigned char c : bytes) {
    h ^= c;
    // Overflow is intended: unsigned arithmetic wraps modulo 2^64.
    h *= 1099511628211ULL;
  }
  return h;
}

std::string_view PhaseName(PointerPhase phase) {
  switch (phase) {
    case PointerPhase::Down:
      return "down";
    case PointerPhase::Move:
      return "move";
    case PointerPhase::Up:
      return "up";
  }
  // Reached only by a value outside the three cases above.
  return "move";
}

// Builds the JSON list by hand, in table order rather than the order of pressing: with bits 22 and
// 40 set, the key table gives ["W","Space"]. The names need no escaping because they come from the
// tables above.
template <std::size_t N>
std::string NameList(const std::bitset<N>& set, const std::array<std::string_view, N>& names) {
  std::string out = "[";
  for (std::size_t i = 0; i < N; ++i) {
    if (!set[i]) continue;
    // The opening bracket counts as one character, so a longer text means a name has already been
    // added.
    if (out.size() > 1) out += ',';
    out += fmt::format("\"{}\"", names[i]);
  }
  return out + "]";
}

// The reverse of NameList. Failure is reported only through the error text, and callers test
// whether that text is empty, so it must be empty on entry. A name listed twice just sets its bit
// twice.
template <std::size_t N>
std::bitset<N> NamesFrom(const nlohmann::json& list, const std::array<std::string_view, N>& names,
                         std::string* error) {
  std::bitset<N> set;
  if (!list.is_array()) {
    *error = "a list of names was expected";
    return set;
  }
  for (const nlohmann::json& item : list) {
    const std::string name = item.is_string() ? item.get<std::string>() : std::string();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
      *error = fmt::format("{} is not a key or button this build knows", item.dump());
      return set;
    }
    // The position in the table is the bit: "C" is found at offset 2 and sets bit 2.
    set[static_cast<std::size_t>(it - names.begin())] = true;
  }
  return set;
}

// Shortest text that reads back as the same float (or double).
std::string Num(float v) {
  return fmt::format("{}", v);
}

// Checks only the shape, exactly two numbers. FrameFrom tests afterwards that both are finite.
std::optional<Vector2> PairFrom(const nlohmann::json& value) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    return std::nullopt;
  return Vector2{value[0].get<float>(), value[1].get<float>()};
}

// Accepts exactly what HashText writes in length, 16 digits with leading zeros kept, so a
// shortened hash is refused rather than read as a smaller number.
std::optional<std::uint64_t> HashFrom(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  if (text.size() != 16) return std::nullopt;
  std::uint64_t out = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  // from_chars stops without an error at the first character that is not a hex digit, so the end
  // pointer must be checked too: "12g4567890abcdef" would otherwise read as 0x12.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return out;
}

// One frame line; the error names the field that is wrong.
bool FrameFrom(const nlohmann::json& line, std::optional<double>& lastDt, ReplayFrame& frame,
               std::string* error) {
  if (!line.is_object()) {
    *error = "a frame is not a JSON object";
    return false;
  }
  // Fields may come in any order, and one that is not known is an error rather than skipped, since
  // a replay that ignored part of its input would drift from the recorded run.
  for (const auto& [key, value] : line.items()) {
    if (key == "dt") {
      if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
        *error = "dt is not a frame time";
        return false;
      }
      // Kept in the caller's variable, not in the frame, so that it carries over to later lines.
      // Lines with dt 0.02, no dt, then dt 0.01 give frames of 0.02, 0.02 and 0.01 seconds.
      lastDt = value.get<double>();
    } else if (key == "pause") {
      if (!value.is_boolean()) {
        *error = "pause is not true or false";
        return false;
      }
      frame.pause = value.get<bool>();
    } else if (key == "screen" || key == "stick" || key == "j") {
      const std::optional<Vector2> pair = PairFrom(value);
      if (!pair || !std::isfinite(pair->x) || !std::isfinite(pair->y)) {
        *error = fmt::format("{} is not a pair of numbers", key);
        return false;
      }
      if (key == "screen") {
        frame.screen = *pair;
      } else if (key == "j") {
        frame.joystick = *pair;
      } else {
        frame.input.stick = *pair;
      }
    } else if (key == "keys" || key == "down" || key == "up") {
      // The set comes back even when a name was wrong, so the error text decides before anything
      // is stored in the frame.
      auto set = NamesFrom(value, kKeyNames, error);
      if (!error->empty()) return false;
      (key == "keys"   ? frame.input.keysHeld
       : key == "down" ? frame.input.keysDown
                       : frame.input.keysUp) = set;
    } else if (key == "pad" || key == "pad_down" || key == "pad_up") {
      auto set = NamesFrom(value, kButtonNames, error);
      if (!error->empty()) return false;
      (key == "pad"        ? frame.input.buttonsHeld
       : key == "pad_down" ? frame.input.buttonsDown
                           : frame.input.buttonsUp) = set;
    } else if (key == "ptr") {
      if (!value.is_array()) {
        *error = "ptr is not a list";
        return false;
      }
      for (const nlohmann::json& p : value) {
        if (!p.is_array() || p.size() != 4 || !p[0].is_string() || !p[1].is_number_integer() ||
            !p[2].is_number() || !p[3].is_number()) {
          *error = "a pointer event is not [phase, id, x, y]";
          return false;
        }
        const std::string phase = p[0].get<std::string>();
        platform::PointerInput event;
        if (phase == "down") {
          event.phase = PointerPhase::Down;
        } else if (phase == "move") {
          event.phase = PointerPhase::Move;
        } else if (phase == "up") {
          event.phase = PointerPhase::Up;
        } else {
          *error = fmt::format("pointer phase {} is not down, move or up", p[0].dump());
          return false;
        }
        event.pointerId = p[1].get<int>();
        event.screenPosition = {p[2].get<float>(), p[3].get<float>()};
        // The order in the list is kept, because ReadInput queues the events in this order, and a
        // down and an up of one pointer may fall in the same frame.
        frame.pointers.push_back(event);
      }
    } else if (key == "click") {
      if (!value.is_array()) {
        *error = "click is not a list";
        return false;
      }
      for (const nlohmann::json& c : value) {
        if (!c.is_string()) {
          *error = "a click is not a button's path";
          return false;
        }
        frame.clicks.push_back(c.get<std::string>());
      }
    } else {
      *error = fmt::format("{} is not a field of a frame", key);
      return false;
    }
  }
  // Tested after the loop because dt may stand anywhere in the line. Only a file whose lines have
  // given no dt so far gets here with nothing to carry over.
  if (!lastDt) {
    *error = "the first frame has no dt";
    return false;
  }
  frame.dt = *lastDt;
  return true;
}

}  // namespace

// A value past the end of the table gives an empty name. A negative one becomes a huge index in
// the cast and is caught by the same test.
std::string_view KeyName(KeyCode key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view();
}

std::string_view ButtonName(GamepadButton button) {
  const auto i = static_cast<std::size_t>(button);
  return i < kButtonNames.size() ? kButtonNames[i] : std::string_view();
}

// Pads to 16 digits, which HashFrom insists on: 255 becomes "00000000000000ff". RulesFingerprint
// also hashes this text, so changing its form changes every fingerprint.
std::string HashText(std::uint64_t hash) {
  return fmt::format("{:016x}", hash);
}

// ---------------------------------------------------------------- reading

ReplayRead ReadReplay(const std::filesystem::path& path) {
  // The replay member is filled only at the very end, so a failure at any step returns an error
  // and no half-read replay.
  ReplayRead result;
  const std::string name = path.string();
  auto fail = [&](std::string why) {
    result.error = fmt::format("{}: {}", name, why);
    return result;
  };
  // Binary mode keeps line endings as they are stored. The checksum covers raw bytes, and a
  // translated line end would break the match.
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();

  // The checksum line is the last one and covers every byte before it.
  std::size_t end = text.size();
  if (end > 0 && text[end - 1] == '\n') --end;
  // Finds the line break before the last line, having set aside the one that ends the file. For
  // "A\nB\n", end goes from 4 to 3, the search from index 2 finds the break at 1, and the last
  // line is the "B" starting at 2. With no earlier break the last line starts at 0, and an empty
  // file yields no JSON object and fails below.
  const std::size_t lastStart = text.rfind('\n', end == 0 ? 0 : end - 1);
  const std::size_t checksumAt = lastStart == std::string::npos ? 0 : lastStart + 1;
  const nlohmann::json checksumLine =
      nlohmann::json::parse(text.substr(checksumAt, end - checksumAt), nullptr, false);
  // The line must hold the checksum and nothing else. A file cut short usually ends in a frame or
  // a broken line, which this test tells apart from one whose bytes were altered.
  const std::optional<std::uint64_t> checksum =
      checksumLine.is_object() && checksumLine.size() == 1 && checksumLine.contains("checksum")
          ? HashFrom(checksumLine["checksum"])
          : std::nullopt;
  if (!checksum) return fail("is not a whole replay (it does not end with its checksum line; cut short?)");
  // Compared before the other lines are parsed, so damage is reported as damage and not as some
  // odd field error further down.
  if (Fnv(kFnvBasis, std::string_view(text).substr(0, checksumAt)) != *checksum) {
    return fail("has been changed or damaged since it was recorded (its checksum does not match)");
  }

  Replay replay;
  // The checksum line is left out here, so the end line has to be the last one this loop sees.
  std::istringstream lines(text.substr(0, checksumAt));
  std::string line;
  int number = 0;
  bool ended = false;
  std::optional<double> lastDt;
  std::optional<std::int64_t> endFrames;
  while (std::getline(lines, line)) {
    ++number;
    // Nothing may follow the end line, not even a further frame, because its frame count and state
    // hash describe the run as finished.
    if (ended) return fail(fmt::format("line {} follows the end line", number));
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded()) return fail(fmt::format("line {} is not JSON", number));
    if (number == 1) {
      if (!json.is_object() || json.value("replay", "") != "zumbly") return fail("is not a zumbly replay");
      // Checked ahead of the other start fields, so a file in another format is told so instead of
      // failing on a field that format may lack or spell differently.
      if (json.value("format", 0) != kReplayFormat) {
        return fail(fmt::format("is in replay format {}; this build reads format {}", json.value("format", 0),
                                kReplayFormat));
      }
      ReplayStart& start = replay.start;
      start.version = json.value("version", "");
      const std::optional<scenes::Arena> arena = scenes::ParseArena(json.value("arena", ""));
      if (!arena) return fail(fmt::format("names no arena this build has ({})", json.value("arena", "")));
      start.arena = *arena;
      start.cards = json.value("cards", false);
      // A negative or fractional seed counts as missing, because the seed is an unsigned 64-bit
      // number and must come back exactly.
      if (!json.contains("seed") || !json["seed"].is_number_unsigned()) return fail("has no seed");
      start.seed = json["seed"].get<std::uint64_t>();
      const auto utc = platform::ParseUtc(json.value("start_utc", ""));
      if (!utc) return fail("has no start time");
      start.startUtcSeconds =
          std::chrono::duration_cast<std::chrono::seconds>(utc->time_since_epoch()).count();
      if (!json.contains("settings") || !json["settings"].is_object()) return fail("has no settings");
      for (const auto& [key, value] : json["settings"].items()) {
        // The JSON type decides the stored type: 150 becomes an integer setting and "150" a text
        // one. Create writes the two kinds so that this distinction survives.
        if (value.is_number_integer()) {
          start.settings.push_back({key, value.get<std::int64_t>()});
        } else if (value.is_string()) {
          start.settings.push_back({key, value.get<std::string>()});
        } else {
          return fail(fmt::format("setting {} is neither a number nor a text", key));
        }
      }
      // Only read here. Whether it matches this build is not judged by this function, which can
      // therefore still read a replay made under other rules.
      const std::optional<std::uint64_t> rules =
          json.contains("rules") ? HashFrom(json["rules"]) : std::nullopt;
      if (!rules) return fail("has no rules fingerprint");
      start.rules = *rules;
      continue;
    }
    // The presence of the "end" key marks the line, whatever its value, and must be tested before
    // FrameFrom, which would refuse it as an unknown field.
    if (json.is_object() && json.contains("end")) {
      const std::optional<std::uint64_t> hash =
          json.contains("state_hash") ? HashFrom(json["state_hash"]) : std::nullopt;
      if (!hash || !json.contains("frames") || !json["frames"].is_number_integer()) {
        return fail(fmt::format("line {}: the end line lacks its frame count or state hash", number));
      }
      replay.stateHash = *hash;
      endFrames = json["frames"].get<std::int64_t>();
      ended = true;
      continue;
    }
    ReplayFrame frame;
    std::string error;
    if (!FrameFrom(json, lastDt, frame, &error)) return fail(fmt::format("line {}: {}", number, error));
    replay.frames.push_back(std::move(frame));
  }
  // A file with only a valid checksum line gets this far with no lines read.
  if (number == 0) return fail("is empty");
  if (!ended) return fail("has no end line");
  // Counts the frame lines against what the recorder said it wrote. The dereference relies on the
  // test above: endFrames is set wherever ended is.
  if (*endFrames != static_cast<std::int64_t>(replay.frames.size())) {
    return fail(fmt::format("says it has {} frames but holds {}", *endFrames, replay.frames.size()));
  }
  result.replay = std::move(replay);
  return result;
}

// ---------------------------------------------------------------- the rules' fingerprint

std::unique_ptr<platform::SettingsStore> StoreWith(const std::vector<platform::StoredEntry>& settings) {
  auto store = std::make_unique<platform::MemorySettingsStore>();
  for (const platform::StoredEntry& entry : settings) {
    if (const auto* i = std::get_if<std::int64_t>(&entry.value)) {
      // The entry holds 64 bits and SetInt is given an int, so larger values are clamped rather
      // than wrapped: 3000000000 is stored as 2147483647.
      store->SetInt(entry.key, static_cast<int>(std::clamp<std::int64_t>(*i, INT32_MIN, INT32_MAX)));
    } else {
      store->SetString(entry.key, std::get<std::string>(entry.value));
    }
  }
  return store;
}

// Depends on the whole start except its cards flag and its stored rules value: the arena, seed,
// settings and clock shape the probe game, and the version is hashed in at the end. Changing what
// the probe does, even its number of frames, changes the result and so cuts this build off from
// existing recordings.
std::uint64_t RulesFingerprint(const ReplayStart& start) {
  // Long enough for the boot scene to hand over to the arena, with room to spare.
  constexpr int kMaxBootFrames = 60 * 30;
  // Past the autopilot's reading of the start screen and the countdown, into the round.
  constexpr int kProbeRoundFrames = 60 * 8;
  platform::EngineServices services;
  services.log = std::make_shared<platform::Log>();
  services.store = StoreWith(start.settings);
  // A manual clock set to the recorded start keeps the real time of day out of the probe, so the
  // same start can give the same hash on another day.
  services.clock = std::make_unique<platform::ManualClock>(
      std::chrono::system_clock::time_point{std::chrono::seconds{start.startUtcSeconds}});
  services.application = std::make_unique<platform::FakeApplication>();
  std::uint64_t hash = 0;
  {
    platform::Engine probe(std::move(services), start.seed, false);
    scenes::RegisterArena(probe, start.arena);
    probe.LoadSceneNow(scenes::kBootScene);
    // Stops as soon as the arena scene is active. The limit of 1800 steps keeps a boot that never
    // gets there from looping for ever, and the hash is then taken of whatever scene is active.
    for (int frame = 0; frame < kMaxBootFrames && probe.activeSceneIndex() != scenes::kArenaScene; ++frame) {
      probe.Step(kFixedFrameSeconds);
    }
    // Taken before the autopilot is added, so this first hash reflects the loaded arena alone.
    hash = probe.StateHash();
    // The loaded arena shows its layout and content; a short round played by an autopilot that
    // never slips shows the rules of play too (steering, kicks, bots, timers).
    probe.AddSystem(std::make_unique<tools::Autopilot>(probe, tools::Habits::Flawless(), start.seed));
    for (int frame = 0; frame < kProbeRoundFrames; ++frame) probe.Step(kFixedFrameSeconds);
    // The second state hash is folded into the first instead of replacing it, so a difference in
    // either the layout or the play changes the fingerprint.
    hash = Fnv(hash, HashText(probe.StateHash()));
  }
  // The version and the format number count as rules too: two builds that play alike but carry
  // different version texts get different fingerprints.
  return Fnv(Fnv(hash, start.version), fmt::format("format {}", kReplayFormat));
}

// ---------------------------------------------------------------- button paths

namespace {
// "Name" or "Name#k": the k-th object of that name among those with the same parent.
std::string PathStep(const platform::GameObject& object, const platform::Engine& engine) {
  const platform::Transform* parent = object.transform().parent();
  int same = 0;
  // Returns false on reaching the object itself, which ends the scan, so only siblings ahead of it
  // are counted. The first "Item" is written plainly, the second as "Item#1" and the third as
  // "Item#2".
  auto count = [&](const platform::GameObject& sibling) {
    if (&sibling == &object) return false;
    if (sibling.name() == object.name()) ++same;
    return true;
  };
  if (parent) {
    for (const platform::Transform* child : parent->children()) {
      if (!count(child->gameObject())) break;
    }
  } else {
    // An object without a parent has no child list to search, so its siblings are the engine's
    // other parentless objects. Empty slots and objects that have a parent are passed over without
    // being counted.
    for (const auto& other : engine.objects()) {
      if (!other || other->transform().parent()) continue;
      if (!count(*other)) break;
    }
  }
  return same == 0 ? object.name() : fmt::format("{}#{}", object.name(), same);
}

// Undoes PathStep: "Item#2" gives {"Item", 2} and "Item" gives {"Item", 0}. A '#' with nothing or
// something other than digits after it belongs to the name, so "Item#b" stays whole with index 0.
std::pair<std::string, int> SplitStep(const std::string& step) {
  const std::size_t hash = step.rfind('#');
  if (hash != std::string::npos && hash + 1 < step.size() &&
      std::all_of(step.begin() + static_cast<long>(hash) + 1, step.end(),
                  [](char c) { return c >= '0' && c <= '9'; })) {
    return {step.substr(0, hash), std::stoi(step.substr(hash + 1))};
  }
  return {step, 0};
}
}  // namespace

// Climbs from the object to its root, collecting steps leaf first, then joins them in reverse,
// giving for example "Canvas/Panel/Item#2". The result holds only for the present sibling order;
// adding or removing a like-named sibling ahead of an object changes its path.
std::string ObjectPath(const platform::Engine& engine, const platform::GameObject& object) {
  std::vector<std::string> steps;
  for (const platform::GameObject* at = &object; at;
       at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr) {
    steps.push_back(PathStep(*at, engine));
  }
  std::string path;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += *it;
  }
  return path;
}

// Walks down from the root objects one step at a time, going through siblings in the same order
// PathStep counts them. If one of the two changes its order, the indexes no longer point at the
// same objects.
platform::Button* FindButton(const platform::Engine& engine, const std::string& path) {
  std::vector<std::string> steps;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t slash = path.find('/', from);
    steps.push_back(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  const platform::GameObject* at = nullptr;
  for (const std::string& step : steps) {
    const auto [name, index] = SplitStep(step);
    int seen = 0;
    const platform::GameObject* found = nullptr;
    auto consider = [&](const platform::GameObject& candidate) {
      if (candidate.name() != name) return false;
      // Counts every match but takes only the one whose number is the index: for "Item#2" the
      // first two raise seen to 2 and the third is taken.
      if (seen++ == index) found = &candidate;
      return found != nullptr;
    };
    if (at) {
      for (const platform::Transform* child : at->transform().children()) {
        if (consider(child->gameObject())) break;
      }
    } else {
      for (const auto& object : engine.objects()) {
        if (object && !object->transform().parent() && consider(*object)) break;
      }
    }
    // One missing step ends the search, with no attempt at a near match, since pressing a
    // different button would send the replay astray unnoticed.
    if (!found) return nullptr;
    at = found;
  }
  return at ? at->GetComponent<platform::Button>() : nullptr;
}

// ---------------------------------------------------------------- recording

std::unique_ptr<ReplayRecorder> ReplayRecorder::Create(platform::Engine& engine,
                                                       const std::filesystem::path& path,
                                                       const ReplayStart& start, std::string* error) {
  // An existing file at this path is emptied at once. Binary mode keeps "\n" as one byte, so the
  // file holds the same bytes that Write hashes.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    *error = fmt::format("cannot write the replay file {} ({})", path.string(), std::strerror(errno));
    return nullptr;
  }
  // The constructor is private, which rules out make_unique here.
  std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(engine, std::move(file)));
  nlohmann::json settings = nlohmann::json::object();
  for (const platform::StoredEntry& entry : start.settings) {
    if (const auto* i = std::get_if<std::int64_t>(&entry.value)) {
      settings[entry.key] = *i;
    } else {
      settings[entry.key] = std::get<std::string>(entry.value);
    }
  }
  // The ordered kind keeps keys as they are added, so the line opens with "replay" and "format";
  // the plain kind would sort them.
  nlohmann::ordered_json head;
  head["replay"] = "zumbly";
  head["format"] = kReplayFormat;
  head["version"] = start.version;
  head["arena"] = std::string(scenes::ArenaName(start.arena));
  // Left out when false, which is the default ReadReplay assumes.
  if (start.cards) head["cards"] = true;
  head["seed"] = start.seed;
  head["start_utc"] =
      platform::FormatUtc(std::chrono::system_clock::time_point{std::chrono::seconds{start.startUtcSeconds}});
  head["settings"] = settings;
  head["rules"] = HashText(start.rules);
  // Text that is not UTF-8 is written as replacement characters rather than refused.
  recorder->Write(head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return recorder;
}

ReplayRecorder::ReplayRecorder(platform::Engine& engine, std::ofstream file)
    : engine_(engine), file_(std::move(file)), checksum_(kFnvBasis) {
  // Takes over the UI system's single onClick handler. The path is worked out at the moment of the
  // click, from the scene as it then stands, and a click that comes while no frame is open is not
  // recorded.
  engine_.GetOrAddSystem<platform::UiSystem>().onClick = [this](platform::Button& button) {
    if (current_) current_->clicks.push_back(ObjectPath(engine_, button.gameObject()));
  };
}

// The line break is hashed along with the line, as ReadReplay hashes every byte ahead of the
// checksum line. Anything the checksum should cover has to go through here.
void ReplayRecorder::Write(const std::string& line) {
  const std::string text = line + "\n";
  checksum_ = Fnv(checksum_, text);
  file_ << text;
}

// Writes out the previous frame first. A frame stays open until the next begins, or until Finish,
// so that clicks made later in the step still land in it.
void ReplayRecorder::BeginFrame(double dt, std::optional<bool> pause) {
  Flush();
  current_.emplace();
  current_->dt = dt;
  current_->pause = pause;
}

// Takes the screen size every time; Flush decides whether it has changed and needs writing. The
// pointers are those still queued, so this must run before the UI system delivers them.
void ReplayRecorder::ReadInput() {
  if (!current_) return;
  auto& ui = engine_.GetOrAddSystem<platform::UiSystem>();
  current_->input = engine_.GetOrAddSystem<platform::Input>().frame();
  current_->joystick = ui.joystickOverride();
  current_->pointers = ui.queuedPointers();
  current_->screen = ui.screenSize();
}

void ReplayRecorder::Flush() {
  if (!current_) return;
  const ReplayFrame& f = *current_;
  std::vector<std::string> fields;
  // An exact comparison is right here: the reader reuses the previous value as it is, so even the
  // smallest difference has to be written. The default format gives the shortest text that reads
  // back as the same double.
  if (!lastDt_ || *lastDt_ != f.dt) fields.push_back(fmt::format("\"dt\":{}", f.dt));
  lastDt_ = f.dt;
  if (f.pause) fields.push_back(fmt::format("\"pause\":{}", *f.pause));
  if (f.screen && (!lastScreen_ || !(*lastScreen_ == *f.screen))) {
    fields.push_back(fmt::format("\"screen\":[{},{}]", Num(f.screen->x), Num(f.screen->y)));
    lastScreen_ = f.screen;
  }
  const InputFrame& in = f.input;
  auto names = [&](const char* key, const auto& set, const auto& list) {
    if (set.any()) fields.push_back(fmt::format("\"{}\":{}", key, NameList(set, list)));
  };
  names("keys", in.keysHeld, kKeyNames);
  names("down", in.keysDown, kKeyNames);
  names("up", in.keysUp, kKeyNames);
  names("pad", in.buttonsHeld, kButtonNames);
  names("pad_down", in.buttonsDown, kButtonNames);
  names("pad_up", in.buttonsUp, kButtonNames);
  if (in.stick.x != 0 || in.stick.y != 0)
    fields.push_back(fmt::format("\"stick\":[{},{}]", Num(in.stick.x), Num(in.stick.y)));
  // Written even at [0,0], unlike the stick above. A joystick forced to the centre is not the same
  // as one that is not forced, and the player treats the two differently.
  if (f.joystick) fields.push_back(fmt::format("\"j\":[{},{}]", Num(f.joystick->x), Num(f.joystick->y)));
  if (!f.pointers.empty()) {
    std::string list;
    for (const platform::PointerInput& p : f.pointers) {
      if (!list.empty()) list += ',';
      list += fmt::format("[\"{}\",{},{},{}]", PhaseName(p.phase), p.pointerId, Num(p.screenPosition.x),
                          Num(p.screenPosition.y));
    }
    fields.push_back(fmt::format("\"ptr\":[{}]", list));
  }
  if (!f.clicks.empty()) {
    // Object names can hold quotes or backslashes, so the paths go through the JSON library for
    // escaping rather than being pasted in like the table names.
    nlohmann::json clicks = f.clicks;
    fields.push_back(
        fmt::format("\"click\":{}", clicks.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
  }
  // A frame in which nothing changed is still written, as "{}", because each line stands for one
  // frame and Finish records their number.
  std::string line = "{";
  for (const std::string& field : fields) {
    if (line.size() > 1) line += ',';
    line += field;
  }
  Write(line + "}");
  ++frames_;
  // Closes the frame, so a further Flush before the next BeginFrame writes nothing.
  current_.reset();
}

bool ReplayRecorder::Finish(std::uint64_t stateHash) {
  // A repeated call adds no second ending and just reports the state of the file again.
  if (finished_) return static_cast<bool>(file_);
  finished_ = true;
  // The last frame is still open and has to be written before the end line, which states the frame
  // count.
  Flush();
  Write(fmt::format("{{\"end\":true,\"frames\":{},\"state_hash\":\"{}\"}}", frames_, HashText(stateHash)));
  // Bypasses Write, as the checksum covers only the bytes ahead of its own line.
  file_ << fmt::format("{{\"checksum\":\"{}\"}}\n", HashText(checksum_));
  // Flushed before the stream is tested, so that a failure to write buffered text, as on a full
  // disk, shows in the answer.
  file_.flush();
  return static_cast<bool>(file_);
}

// ---------------------------------------------------------------- playing

ReplayPlayer::ReplayPlayer(platform::Engine& engine, Replay replay)
    : engine_(engine), replay_(std::move(replay)) {}

// With no frames left it clears the current frame, which makes ReadInput leave the engine's input
// alone from then on.
std::optional<double> ReplayPlayer::BeginFrame() {
  if (done()) {
    current_ = nullptr;
    return std::nullopt;
  }
  current_ = &replay_.frames[next_++];
  // Before the frame, as a window's size arrives: a window of another size would lay the UI out
  // elsewhere and the recorded pointers would miss.
  if (current_->screen) screen_ = current_->screen;
  auto& ui = engine_.GetOrAddSystem<platform::UiSystem>();
  if (screen_ && !(ui.screenSize() == *screen_)) {
    ui.SetScreenSize(*screen_);
    // The window's size is also what the settings remember, so a headless replay takes it too.
    engine_.GetOrAddSystem<platform::Display>().WindowResized(static_cast<int>(screen_->x),
                                                              static_cast<int>(screen_->y));
  }
  // Comes before the step, at the same point where the recorder was told of the notice.
  if (current_->pause) engine_.NotifyApplicationPause(*current_->pause);
  return current_->dt;
}

void ReplayPlayer::ReadInput() {
  if (!current_) return;
  const ReplayFrame& f = *current_;
  auto& ui = engine_.GetOrAddSystem<platform::UiSystem>();
  engine_.GetOrAddSystem<platform::Input>().ReplaceFrame(f.input);
  // The live events go first; otherwise the real mouse would be mixed in with the recorded
  // pointers.
  ui.DropQueuedPointers();
  for (const platform::PointerInput& p : f.pointers) ui.QueuePointer(p);
  if (f.joystick) {
    ui.SetJoystick(f.joystick->x, f.joystick->y);
  } else {
    // A frame without "j" had no forced joystick, so a value set for an earlier frame must not
    // stay in force.
    ui.ClearJoystick();
  }
  for (const std::string& path : f.clicks) {
    if (platform::Button* button = FindButton(engine_, path)) {
      ui.Click(*button);
    } else {
      // The replay goes on after a missing button, so the warning marks the first visible sign of
      // a drift that the final state hash can then confirm.
      engine_.log().Warning(
          fmt::format("replay: frame {} presses {}, which is not in the scene; the replay has "
                      "gone another way",
                      engine_.timeState().frameCount, path));
    }
  }
}

}  // namespace app
