// morvane: the program in its own window.
#include <cstdio>

int main() {
  std::fprintf(stderr, "morvane: the window is not built yet\n");
  return 1;
}
