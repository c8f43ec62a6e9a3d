// The OpenGL renderer's name, asked once by a child process so that the
// game itself never loads the OpenGL driver it is not going to use. The
// child opens a display connection of its own and is given two seconds.
#include "platform/glprobe.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr unsigned kGlRenderer = 0x1F01;
constexpr Uint64 kAnswerWithinMs = 2000;

[[noreturn]] void AnswerFromChild(int answerEnd) {
  std::string name;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = context && getString ? getString(kGlRenderer) : nullptr;
    if (text) name = reinterpret_cast<const char*>(text);
  }
  ssize_t written = write(answerEnd, name.data(), name.size());
  _exit(written == ssize_t(name.size()) ? 0 : 1);
}

// What the child writes before it ends; "" (and the child killed) when it
// takes longer than its time.
std::string ReadAnswer(pid_t child, int answerEnd) {
  std::string answer;
  Uint64 deadline = SDL_GetTicks64() + kAnswerWithinMs;
  char buffer[256];
  for (;;) {
    Uint64 now = SDL_GetTicks64();
    pollfd wait = {answerEnd, POLLIN, 0};
    if (now >= deadline || poll(&wait, 1, int(deadline - now)) <= 0) {
      kill(child, SIGKILL);
      answer.clear();
      break;
    }
    ssize_t got = read(answerEnd, buffer, sizeof buffer);
    if (got <= 0) break;
    answer.append(buffer, size_t(got));
  }
  waitpid(child, nullptr, 0);
  return answer;
}

}  // namespace

std::string AskOpenGLRenderer() {
  int pipeEnds[2];
  if (SDL_WasInit(SDL_INIT_VIDEO) || pipe(pipeEnds) != 0) return "";
  // What the game has buffered is written once, not again by the child.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    AnswerFromChild(pipeEnds[1]);
  }
  close(pipeEnds[1]);
  std::string answer = child > 0 ? ReadAnswer(child, pipeEnds[0]) : "";
  close(pipeEnds[0]);
  return answer;
}
