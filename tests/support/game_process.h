#pragma once
// Starting the built game as a player's shell would, but without a shell: the program and its
// arguments go to posix_spawn as they are. Standard input is /dev/null; what the game prints goes
// to files the test reads afterwards.

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct GameOutput {
  std::filesystem::path out;  // standard output; empty: /dev/null
  std::filesystem::path err;  // standard error; empty: /dev/null
  bool appendErr = false;     // add to the error file instead of starting it afresh
};

// The started process, or -1 when it could not be started.
inline pid_t SpawnGame(const std::string& program, const std::vector<std::string>& args, const GameOutput& output) {
  std::vector<std::string> strings{program};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::string out = output.out.empty() ? std::string("/dev/null") : output.out.string();
  const std::string err = output.err.empty() ? std::string("/dev/null") : output.err.string();
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(),
                                   O_WRONLY | O_CREAT | (output.appendErr ? O_APPEND : O_TRUNC), 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

struct GameRun {
  int exitCode = -1;  // -1 when it did not start or did not exit by itself
  std::string out;
  std::string err;
};

// Runs the game to its end; what it printed is kept in stdout.txt and stderr.txt in `scratch`.
inline GameRun RunGameIn(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& scratch) {
  const GameOutput output{scratch / "stdout.txt", scratch / "stderr.txt"};
  GameRun run;
  const pid_t pid = SpawnGame(program, args, output);
  if (pid < 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(output.out);
  run.err = ReadAll(output.err);
  return run;
}

}  // namespace testing_support
