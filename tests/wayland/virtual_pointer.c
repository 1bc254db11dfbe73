/* A pointer device of the compositor's own, driven from standard input, for
 * the tests on a Wayland session: the moves and clicks it makes reach the
 * programs through the compositor, as a real mouse's do.
 *
 * Usage: virtual_pointer WIDTH HEIGHT   (WAYLAND_DISPLAY names the compositor)
 * WIDTH and HEIGHT are the size of the output layout: absolute places are
 * given in its pixels. One command a line, each answered with "ok" once the
 * compositor has taken it:
 *   move X Y     the pointer to (X, Y)
 *   by DX DY     the pointer moved by (DX, DY), as a mouse moves it
 *   press        the left button pressed
 *   release      the left button released
 *   click        pressed and released
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "virtual-pointer-v1-client.h"

enum { kLeftButton = 0x110 }; /* BTN_LEFT */

static struct wl_seat* seat;
static struct zwlr_virtual_pointer_manager_v1* manager;

static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  (void)data;
  (void)version;
  if (strcmp(interface, wl_seat_interface.name) == 0 && seat == NULL) {
    seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
  }
}

static void GlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener kRegistryListener = {Global, GlobalRemove};

static uint32_t NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

static int Fail(const char* what) {
  fprintf(stderr, "virtual_pointer: %s\n", what);
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: virtual_pointer WIDTH HEIGHT");
  const long width = strtol(argv[1], NULL, 10);
  const long height = strtol(argv[2], NULL, 10);
  if (width <= 0 || height <= 0) return Fail("WIDTH and HEIGHT must be positive");

  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) return Fail("cannot connect to the Wayland compositor");
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, NULL);
  wl_display_roundtrip(display);
  if (manager == NULL) return Fail("the compositor offers no zwlr_virtual_pointer_manager_v1");
  struct zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  if (wl_display_roundtrip(display) < 0) return Fail("the compositor refused the pointer");
  puts("ready");
  fflush(stdout);

  char line[256];
  while (fgets(line, sizeof line, stdin) != NULL) {
    long a = 0;
    long b = 0;
    char command[16] = "";
    const int fields = sscanf(line, "%15s %ld %ld", command, &a, &b);
    if (fields < 1) continue;
    const uint32_t time = NowMs();
    if (strcmp(command, "move") == 0 && fields == 3) {
      if (a < 0) a = 0;
      if (b < 0) b = 0;
      zwlr_virtual_pointer_v1_motion_absolute(pointer, time, (uint32_t)a, (uint32_t)b,
                                              (uint32_t)width, (uint32_t)height);
    } else if (strcmp(command, "by") == 0 && fields == 3) {
      zwlr_virtual_pointer_v1_motion(pointer, time, wl_fixed_from_int((int)a),
                                     wl_fixed_from_int((int)b));
    } else if (strcmp(command, "press") == 0 || strcmp(command, "click") == 0) {
      zwlr_virtual_pointer_v1_button(pointer, time, kLeftButton, WL_POINTER_BUTTON_STATE_PRESSED);
      if (strcmp(command, "click") == 0) {
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_button(pointer, time, kLeftButton,
                                       WL_POINTER_BUTTON_STATE_RELEASED);
      }
    } else if (strcmp(command, "release") == 0) {
      zwlr_virtual_pointer_v1_button(pointer, time, kLeftButton, WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
      fprintf(stderr, "virtual_pointer: unknown command: %s", line);
      puts("error");
      fflush(stdout);
      continue;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    if (wl_display_roundtrip(display) < 0) return Fail("lost the compositor");
    puts("ok");
    fflush(stdout);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(manager);
  if (seat != NULL) wl_seat_destroy(seat);
  wl_registry_destroy(registry);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
