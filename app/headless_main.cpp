// morvane-headless: runs the program with keys from a script and the screens written as text.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s KEYFILE [--images DIR]\n", argv[0]);
    return 2;
  }
  return 3;
}
