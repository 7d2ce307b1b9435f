/*
 * Drives a window of another program over its own X connection, as a person at the keyboard and a
 * window manager would, and reads back what the window shows. Callers get a window id from
 * FindWindow and pass it to the other calls. Keys take the path Focus, then PressKeysym, which
 * hands them to the server through XTest, so they go to whichever window holds the focus. X errors
 * are swallowed, so a window that vanishes midway shows up as a zero id, an empty image or a
 * default place.
 */
#include "frontends/window/x_client.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/keysym.h>

#include <thread>

namespace noughts::testing {
namespace {

// Waited after each key, so a text of 46 characters takes at least 552 ms to type.
constexpr auto kKeyPace = std::chrono::milliseconds(12);

// Xlib's own handler ends the process on any error, such as a window that
// went away between finding and grabbing it; a test fails on its result.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  // The handler belongs to the whole process, not to this connection, and stays set after the
  // client is destroyed.
  XSetErrorHandler(IgnoreError);
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::string XClient::Title(XWindowId window) {
  // Any encoding of the name will do (SDL's boxes use UTF8_STRING): the
  // titles looked for are plain ASCII.
  XTextProperty name{};
  std::string title;
  if (XGetWMName(display_, window, &name) && name.value != nullptr) {
    title.assign(reinterpret_cast<const char*>(name.value), name.nitems);
  }
  if (name.value != nullptr) XFree(name.value);
  return title;
}

// Matches by prefix, so "Unhandled Error #" finds a box titled "Unhandled Error #6". Looks only at
// direct children of the root window, and at least once even with a zero timeout. Returns 0 if no
// match turned up in time.
XWindowId XClient::FindWindow(std::string_view title, std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  do {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XWindowId found = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && found == 0; ++i) {
        if (Title(children[i]).starts_with(title) && Place(children[i]).viewable) {
          found = children[i];
        }
      }
      if (children != nullptr) XFree(children);
    }
    if (found != 0) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return 0;
}

WindowPlace XClient::Place(XWindowId window) {
  XWindowAttributes attributes{};
  WindowPlace place;
  if (!XGetWindowAttributes(display_, window, &attributes)) return place;
  Window child;
  // The attributes give a position relative to the parent; translating the window's own origin
  // gives it on the screen.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &place.x, &place.y,
                        &child);
  place.width = attributes.width;
  place.height = attributes.height;
  place.viewable = attributes.map_state == IsViewable;
  return place;
}

WindowPlace XClient::MinimumSize(XWindowId window) {
  XSizeHints hints{};
  long supplied = 0;
  WindowPlace size;
  if (XGetWMNormalHints(display_, window, &hints, &supplied) && (hints.flags & PMinSize)) {
    size.width = hints.min_width;
    size.height = hints.min_height;
  }
  return size;
}

int XClient::ScreenWidth() {
  return DisplayWidth(display_, DefaultScreen(display_));
}
int XClient::ScreenHeight() {
  return DisplayHeight(display_, DefaultScreen(display_));
}

void XClient::Focus(XWindowId window) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
}

void XClient::PressKeysym(unsigned long keysym) {
  KeyCode code = XKeysymToKeycode(display_, keysym);
  // No key of the current layout carries this keysym, so nothing is typed.
  if (code == 0) return;
  // For 'A' the key found gives 'a' without Shift, so the two differ and Shift is held around the
  // press.
  bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
  KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kKeyPace);
}

void XClient::Type(XWindowId window, std::string_view text) {
  Focus(window);
  for (char c : text) {
    // Printable Latin-1 characters are their own keysyms.
    switch (c) {
      case '\n':
        PressKeysym(XK_Return);
        break;
      case '\t':
        PressKeysym(XK_Tab);
        break;
      default:
        // Without the cast a signed char above 0x7F would widen to a huge keysym.
        PressKeysym(static_cast<unsigned char>(c));
    }
  }
}

void XClient::PressKey(XWindowId window, const char* keysymName) {
  Focus(window);
  PressKeysym(XStringToKeysym(keysymName));
}

Image XClient::Grab(XWindowId window) {
  WindowPlace place = Place(window);
  Image image;
  XImage* shot = XGetImage(display_, window, 0, 0, static_cast<unsigned>(place.width),
                           static_cast<unsigned>(place.height), AllPlanes, ZPixmap);
  // The server refuses a window that is gone or not viewable; the caller then gets an image
  // without pixels.
  if (shot == nullptr) return image;
  image.width = place.width;
  image.height = place.height;
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Keeps the low 24 bits, so that unused high bits cannot make equal colours differ.
      image.pixels.push_back(static_cast<uint32_t>(XGetPixel(shot, x, y) & 0xFFFFFF));
    }
  }
  XDestroyImage(shot);
  return image;
}

bool XClient::KeepPixelsUnderCover(XWindowId window) {
  int eventBase = 0, errorBase = 0;
  if (!XCompositeQueryExtension(display_, &eventBase, &errorBase)) return false;
  // The server now keeps the window's contents off screen while still showing them, so Grab also
  // gets the parts under another window.
  XCompositeRedirectWindow(display_, window, CompositeRedirectAutomatic);
  XSync(display_, False);
  return true;
}

void XClient::MoveAndResize(XWindowId window, int x, int y, int width, int height) {
  XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(display_, False);
}

// Asks as a window manager does: the message goes to the program, which decides itself how to end.
// The window is not destroyed here.
void XClient::Close(XWindowId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

}  // namespace noughts::testing
