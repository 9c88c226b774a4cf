// The freeglut window: a texture of the screen picture, scaled by whole multiples with no blur
// (shrunk only in a smaller window), redrawn only when the picture changes or the cursor blinks;
// keys, clicks and closing passed on.
// The window takes each screen's size until the user sizes it; from then on it keeps that size.
// Limits: keys outside ASCII (accented letters and the like) and F11, F12 are not passed on;
// the model is looked at on a timer (no wake-up from the program thread), at most 50 times a
// second while busy and twice a second when quiet; freeglut's callbacks carry no user pointer,
// so the window's state lives in this file; freeglut ignores the window's destruction by another
// client, so a connection of this file's own to the X display watches for it (X only); the X
// library ends the process when the display goes away unless its handler never returns, so that
// handler is where the program's end is waited for then.
#include "console/window/glut_window.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "console/font.h"
#include "console/forced_end.h"
#include "console/keys.h"

namespace console::window {

namespace {

// The model is looked at often while things happen (the user types, the program prints), and
// seldom when all is quiet, so that a program waiting for a key costs next to nothing.
constexpr int BusyTickMilliseconds = 20;
constexpr int QuietTickMilliseconds = 500;
constexpr int BusyForMilliseconds = 1500;    // after the last key, click or change
constexpr int BlinkMilliseconds = 530;       // the cursor is on for this long, then off as long
constexpr int BlinkForMilliseconds = 10000;  // then it stays on, until the next key or change
constexpr int TextureWidth = 1024;           // powers of two, for any OpenGL
constexpr int TextureHeight = 512;

struct Size {
  int width, height;
  bool operator==(const Size&) const = default;
};

struct WindowState {
  WindowPresentation* presentation = nullptr;
  const ScreenModel* screen = nullptr;
  std::shared_future<int> programEnd;  // its exit code; also for a display lost after the window's end
  ScreenPicture picture;
  GLuint texture = 0;
  bool textureStale = true;
  std::optional<uint64_t> shownModel, shownPixels, shownBox;
  int width = ScreenPicture::Width, height = 400;  // the window's size
  // Sizes the program asked for whose reshape has not come yet. A reshape to any other size is
  // the user's (or the window manager's) choice, and the program never sizes the window again.
  std::vector<Size> askedSizes;
  bool userSized = false;
  ::Window xWindow = 0;
  ::Display* destructionWatch = nullptr;  // a connection of its own, told when the window is destroyed
  XErrorHandler otherErrors = nullptr;
  bool gone = false;  // closed by the user or destroyed: nothing may touch it any more
  bool blinkOn = true;
  std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
  int tickChain = 0;  // the timer's value; a tick of an older chain lets its chain end
};

WindowState& State() {
  static WindowState state;
  return state;
}

[[noreturn]] void NoWindow(const char* format, va_list arguments) {
  std::fprintf(stderr, "morvane: cannot open the window: ");
  std::vfprintf(stderr, format, arguments);
  std::fprintf(stderr, "\n");
  std::exit(1);
}

// Whole multiples of the picture, so every screen pixel stays a sharp square; a window smaller than
// the picture shows all of it, shrunk (and smoothed, so that no line drops out).
float Scale(const WindowState& s) {
  const float fit = std::min(static_cast<float>(s.width) / ScreenPicture::Width,
                             static_cast<float>(s.height) / static_cast<float>(s.picture.height()));
  return fit < 1 ? fit : std::floor(fit);
}

int OffsetX(const WindowState& s) {
  return static_cast<int>(static_cast<float>(s.width) - Scale(s) * ScreenPicture::Width) / 2;
}
int OffsetY(const WindowState& s) {
  return static_cast<int>(static_cast<float>(s.height) - Scale(s) * static_cast<float>(s.picture.height())) / 2;
}

void Draw() {
  WindowState& s = State();
  if (s.gone) return;
  if (s.textureStale) {
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ScreenPicture::Width, s.picture.height(), GL_RGB, GL_UNSIGNED_BYTE,
                    s.picture.rgb().data());
    s.textureStale = false;
  }
  glViewport(0, 0, s.width, s.height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, s.width, s.height, 0, -1, 1);  // window pixels, y downwards
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(static_cast<float>(OffsetX(s)), static_cast<float>(OffsetY(s)), 0);
  glScalef(Scale(s), Scale(s), 1);

  const float right = static_cast<float>(ScreenPicture::Width) / TextureWidth;
  const float bottom = static_cast<float>(s.picture.height()) / TextureHeight;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, s.texture);
  glColor3ub(255, 255, 255);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex2i(0, 0);
  glTexCoord2f(right, 0), glVertex2i(ScreenPicture::Width, 0);
  glTexCoord2f(right, bottom), glVertex2i(ScreenPicture::Width, s.picture.height());
  glTexCoord2f(0, bottom), glVertex2i(0, s.picture.height());
  glEnd();
  glDisable(GL_TEXTURE_2D);

  const auto& cursor = s.picture.cursor();
  if (cursor.shown && s.blinkOn) {
    glColor3ub(cursor.colour.red, cursor.colour.green, cursor.colour.blue);
    glRecti(cursor.x, cursor.y, cursor.x + cursor.width, cursor.y + cursor.height);
  }
  glutSwapBuffers();
}

// A new size the program asked for is taken off the list; any other is the user's.
void NoteWhoSized(WindowState& s, Size size) {
  const auto asked = std::find(s.askedSizes.begin(), s.askedSizes.end(), size);
  if (asked == s.askedSizes.end()) {
    s.userSized = true;
    s.askedSizes.clear();
  } else {
    s.askedSizes.erase(s.askedSizes.begin(), asked + 1);
  }
}

void Reshape(int width, int height) {
  WindowState& s = State();
  if (width != s.width || height != s.height) NoteWhoSized(s, {width, height});
  s.width = width;
  s.height = height;
  glutPostRedisplay();
}

// The window is gone (closed by the user or destroyed): the program ends at its next console call.
void PassOnWindowGone(WindowState& s) {
  if (s.gone) return;
  s.gone = true;
  s.presentation->windowClosed();
}

bool ProgramEnded(const WindowState& s) {
  return s.programEnd.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The display has gone away (its server ended, the connection dropped), and the window with it:
// a close, as by the user. The X library would end the process as soon as this returned, cutting
// a held transfer, so it never returns: the program's end is waited for here (a held transfer
// finished, unfinished files discarded), and the process ends with its exit code, without the
// libraries' exit handlers, which would talk to the lost display.
[[noreturn]] int DisplayLost(::Display*) {
  WindowState& s = State();
  PassOnWindowGone(s);
  if (s.programEnd.wait_for(std::chrono::duration<double>(ForceEndSecondsAfterClose)) != std::future_status::ready) {
    PrepareForcedEnd("the display's loss", ForceEndSecondsAfterClose);
    std::_Exit(1);
  }
  const int exitCode = s.programEnd.get();
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

bool WindowDestroyed(WindowState& s) {
  while (s.destructionWatch && XPending(s.destructionWatch)) {
    XEvent event;
    XNextEvent(s.destructionWatch, &event);
    if (event.type == DestroyNotify) return true;
  }
  return false;
}

// Requests on a window another client destroyed fail, freeglut's own at its end among them: an
// error about the window means it is gone. Every other error is left to the usual handler.
int ErrorOnWindow(::Display* display, XErrorEvent* error) {
  WindowState& s = State();
  if (error->resourceid != s.xWindow) return s.otherErrors(display, error);
  PassOnWindowGone(s);
  return 0;
}

// freeglut draws straight into its X window, so the current GLX drawable is that window.
void WatchForDestruction(WindowState& s) {
  s.xWindow = glXGetCurrentDrawable();
  s.otherErrors = XSetErrorHandler(ErrorOnWindow);
  s.destructionWatch = XOpenDisplay(nullptr);
  if (!s.destructionWatch) return;
  XSelectInput(s.destructionWatch, s.xWindow, StructureNotifyMask);
  XFlush(s.destructionWatch);
}

// Takes a new picture when the model, its pixels or the box changed since the last one.
bool RefreshPicture(WindowState& s) {
  const std::optional<MessageBoxView> box = s.presentation->box();
  const uint64_t boxGeneration = s.presentation->boxGeneration();
  std::lock_guard lock(s.screen->mutex());
  const uint64_t model = s.screen->generation(), pixels = s.screen->graphics().generation();
  if (s.shownModel == model && s.shownPixels == pixels && s.shownBox == boxGeneration) return false;
  const int oldHeight = s.picture.height();
  s.picture.draw(*s.screen, box ? &*box : nullptr);
  s.shownModel = model;
  s.shownPixels = pixels;
  s.shownBox = boxGeneration;
  s.textureStale = true;
  if (s.picture.height() != oldHeight && !s.userSized) {  // the other screen, in a window the program sized
    const Size size{ScreenPicture::Width, s.picture.height()};
    s.askedSizes.push_back(size);
    glutReshapeWindow(size.width, size.height);
  }
  return true;
}

void Tick(int chain);

// A key, a click or a change: look at the model often again, starting at once.
void BeBusy(WindowState& s) {
  const auto now = std::chrono::steady_clock::now();
  const bool wasQuiet = now - s.lastActivity > std::chrono::milliseconds(BusyForMilliseconds);
  s.lastActivity = now;
  if (wasQuiet) glutTimerFunc(BusyTickMilliseconds, Tick, ++s.tickChain);
}

void Tick(int chain) {
  WindowState& s = State();
  if (chain != s.tickChain) return;
  if (ProgramEnded(s)) {
    glutLeaveMainLoop();
    return;
  }
  if (WindowDestroyed(s)) PassOnWindowGone(s);
  if (s.gone) {  // wait, looking often, for the program's end
    glutTimerFunc(BusyTickMilliseconds, Tick, chain);
    return;
  }
  if (auto title = s.presentation->takeNewTitle()) glutSetWindowTitle(title->c_str());
  s.presentation->quietSound();
  bool redraw = RefreshPicture(s);
  const auto now = std::chrono::steady_clock::now();
  if (redraw) s.lastActivity = now;
  // The cursor blinks from the last key or change on, starting lit.
  const auto sinceActivity = std::chrono::duration_cast<std::chrono::milliseconds>(now - s.lastActivity).count();
  const bool blinking = s.picture.cursor().shown && sinceActivity < BlinkForMilliseconds;
  const bool blinkOn = !blinking || (sinceActivity / BlinkMilliseconds) % 2 == 0;
  if (blinkOn != s.blinkOn) {
    s.blinkOn = blinkOn;
    redraw = redraw || s.picture.cursor().shown;
  }
  if (redraw) glutPostRedisplay();
  const bool busy = sinceActivity <= BusyForMilliseconds;
  const int toNextBlink = BlinkMilliseconds - static_cast<int>(sinceActivity % BlinkMilliseconds) + 1;
  const int quiet = blinking ? toNextBlink : QuietTickMilliseconds;
  glutTimerFunc(busy ? BusyTickMilliseconds : quiet, Tick, chain);
}

// Printable keys and the control keys come as they are; freeglut reports Delete as code 127.
void Keyboard(unsigned char key, int, int) {
  BeBusy(State());
  if (key == 127) {
    State().presentation->keyPressed(ExtendedKey(scan::Delete));
  } else if (key < 128) {
    State().presentation->keyPressed(std::string(1, static_cast<char>(key)));
  }
}

std::optional<uint8_t> ScanCode(int glutKey) {
  if (glutKey >= GLUT_KEY_F1 && glutKey <= GLUT_KEY_F10)
    return static_cast<uint8_t>(scan::F1 + (glutKey - GLUT_KEY_F1));
  switch (glutKey) {
    case GLUT_KEY_PAGE_UP: return scan::PageUp;
    case GLUT_KEY_PAGE_DOWN: return scan::PageDown;
    case GLUT_KEY_UP: return scan::Up;
    case GLUT_KEY_DOWN: return scan::Down;
    case GLUT_KEY_LEFT: return scan::Left;
    case GLUT_KEY_RIGHT: return scan::Right;
    case GLUT_KEY_HOME: return scan::Home;
    case GLUT_KEY_END: return scan::End;
    case GLUT_KEY_INSERT: return scan::Insert;
    case GLUT_KEY_DELETE: return scan::Delete;
    default: return std::nullopt;  // modifiers, F11, F12 and the like
  }
}

void Special(int key, int, int) {
  BeBusy(State());
  if (const auto code = ScanCode(key)) State().presentation->keyPressed(ExtendedKey(*code));
}

void Mouse(int button, int state, int x, int y) {
  WindowState& s = State();
  if (button != GLUT_LEFT_BUTTON || state != GLUT_DOWN) return;
  BeBusy(s);
  const auto box = s.presentation->box();
  if (!box) return;
  if (x < OffsetX(s) || y < OffsetY(s)) return;
  const float scale = Scale(s);
  s.presentation->clicked(ButtonAt(*box, s.picture.height(),
                                   static_cast<int>(static_cast<float>(x - OffsetX(s)) / scale),
                                   static_cast<int>(static_cast<float>(y - OffsetY(s)) / scale)));
}

void Close() { PassOnWindowGone(State()); }

}  // namespace

bool OpenWindow(int& argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr,
                 "morvane: no display to open the window on (DISPLAY is not set); "
                 "start the program from a graphical session\n");
    return false;
  }
  glutInitErrorFunc(NoWindow);
  glutInit(&argc, argv);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowSize(ScreenPicture::Width, ScreenModel::TextRows * GlyphHeight);
  glutCreateWindow("Morvane");
  if (const GLenum status = glewInit(); status != GLEW_OK) {
    std::fprintf(stderr, "morvane: cannot use OpenGL in the window: %s\n",
                 reinterpret_cast<const char*>(glewGetErrorString(status)));
    return false;
  }
  WindowState& s = State();
  glGenTextures(1, &s.texture);
  glBindTexture(GL_TEXTURE_2D, s.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, TextureWidth, TextureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  return true;
}

int ShowUntilDone(WindowPresentation& presentation, std::future<int> programEnd) {
  WindowState& s = State();
  s.presentation = &presentation;
  s.screen = &presentation.screen();
  s.programEnd = programEnd.share();
  XSetIOErrorHandler(DisplayLost);
  WatchForDestruction(s);
  RefreshPicture(s);
  glutDisplayFunc(Draw);
  glutReshapeFunc(Reshape);
  glutKeyboardFunc(Keyboard);
  glutSpecialFunc(Special);
  glutMouseFunc(Mouse);
  glutCloseFunc(Close);
  glutTimerFunc(BusyTickMilliseconds, Tick, s.tickChain);
  glutMainLoop();
  if (s.destructionWatch) XCloseDisplay(s.destructionWatch);
  return s.programEnd.get();
}

}  // namespace console::window
