// Widget events: listeners wired by the scene (persistent) against those added at run time, removal
// one by one or all at once, and the order the listeners run in.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/ui_event.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;

namespace {

// One step of a script run on an event: add a listener (at run time or persistent) named by a
// letter, remove one by the id it was given, or remove all.
struct Op {
  enum Kind { Add, AddPersistent, Remove, RemoveAll } kind;
  char name = 0;
};

struct ScriptCase {
  const char* name;
  std::vector<Op> script;
  std::string heard;  // who runs, in order, when the event is invoked after the script
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << c.name;
}

class UiEventScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(UiEventScript, RunsTheListenersLeftInTheOrderTheyWereAdded) {
  const ScriptCase& c = GetParam();
  UiEvent<const std::string&> event;
  std::string heard;
  std::map<char, ListenerId> ids;
  for (const Op& op : c.script) {
    const auto listener = [&heard, name = op.name](const std::string& text) {
      heard += name;
      EXPECT_EQ(text, "go");
    };
    switch (op.kind) {
      case Op::Add:
        ids[op.name] = event.AddListener(listener);
        break;
      case Op::AddPersistent:
        ids[op.name] = event.AddPersistentListener(listener);
        break;
      case Op::Remove:
        EXPECT_TRUE(event.RemoveListener(ids.at(op.name))) << op.name;
        break;
      case Op::RemoveAll:
        event.RemoveAllListeners();
        break;
    }
  }
  event.Invoke("go");
  EXPECT_EQ(heard, c.heard);
  EXPECT_EQ(event.listenerCount(), static_cast<int>(c.heard.size()));
}

// Upper case: persistent listeners; lower case: added at run time.
INSTANTIATE_TEST_SUITE_P(
    Scripts, UiEventScript,
    ::testing::Values(
        ScriptCase{"RemoveAllTakesOnlyRunTimeListeners",
                   {{Op::Add, 'a'}, {Op::AddPersistent, 'P'}, {Op::Add, 'b'}, {Op::RemoveAll}},
                   "P"},
        ScriptCase{"KindsInterleaveInTheOrderOfAdding",
                   {{Op::AddPersistent, 'P'}, {Op::Add, 'a'}, {Op::AddPersistent, 'Q'}, {Op::Add, 'b'}},
                   "PaQb"},
        ScriptCase{"ReAddedAfterRemoveAllRunAfterThePersistentOnes",
                   {{Op::AddPersistent, 'P'},
                    {Op::Add, 'a'},
                    {Op::AddPersistent, 'Q'},
                    {Op::RemoveAll},
                    {Op::Add, 'a'},
                    {Op::RemoveAll},
                    {Op::Add, 'b'}},
                   "PQb"},
        ScriptCase{"RemoveByIdTakesEitherKind",
                   {{Op::AddPersistent, 'P'},
                    {Op::Add, 'a'},
                    {Op::AddPersistent, 'Q'},
                    {Op::Add, 'b'},
                    {Op::Remove, 'P'},
                    {Op::Remove, 'b'}},
                   "aQ"},
        ScriptCase{"APersistentListenerRemovedByIdStaysGone",
                   {{Op::AddPersistent, 'P'}, {Op::Remove, 'P'}, {Op::RemoveAll}, {Op::Add, 'a'}},
                   "a"},
        ScriptCase{"WithoutPersistentOnesRemoveAllEmptiesTheEvent",
                   {{Op::Add, 'a'}, {Op::Add, 'b'}, {Op::RemoveAll}},
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiEvent, BothKindsShareOneIdSequenceAndRefuseEmptyFunctions) {
  UiEvent<> event;
  const ListenerId a = event.AddListener([] {});
  const ListenerId p = event.AddPersistentListener([] {});
  const ListenerId b = event.AddListener([] {});
  EXPECT_NE(a, 0u);
  EXPECT_LT(a, p);
  EXPECT_LT(p, b);
  EXPECT_EQ(event.AddPersistentListener({}), 0u);
  EXPECT_EQ(event.AddListener({}), 0u);
  EXPECT_EQ(event.listenerCount(), 3);
  EXPECT_FALSE(event.RemoveListener(0));
  EXPECT_TRUE(event.RemoveListener(p));
  EXPECT_FALSE(event.RemoveListener(p));
}

TEST(UiEvent, AListenerThatRemovesAllLetsThisInvokeFinishAndKeepsThePersistentOnes) {
  UiEvent<> event;
  std::string heard;
  event.AddPersistentListener([&] { heard += 'P'; });
  event.AddListener([&] {
    heard += 'a';
    event.RemoveAllListeners();
  });
  event.AddListener([&] { heard += 'b'; });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(heard, "PabP");
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
