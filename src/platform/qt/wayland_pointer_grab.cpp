// The Wayland grab: the compositor holds its pointer in the band through the
// pointer-constraints protocol (zwp_pointer_constraints_v1), which Qt 6.4
// offers no interface for. Qt's Wayland platform hands out its display, the
// window's surface and the seat's pointer; the constraints are bound on an
// event queue of the game's own, so that Qt's queue and thread are never
// touched. Nothing here waits for the compositor.
//
// The band is a confinement of the game window's surface to a region one row
// high, kept while the window is active (persistent). Putting the pointer
// somewhere is a short lock of the surface with a hint of where the pointer
// should be; compositors move the pointer to the hint when an active lock
// goes. Only one constraint per surface and seat may exist at a time: the
// confinement is taken off for the lock and put back after it.
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QCursor>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "platform/qt/pointer_grab.h"
#include "pointer-constraints-unstable-v1-client-protocol.h"

namespace vorlen {

namespace {

void* NativeResource(const char* name) {
  QPlatformNativeInterface* native =
      qGuiApp != nullptr ? qGuiApp->platformNativeInterface() : nullptr;
  return native != nullptr ? native->nativeResourceForIntegration(name) : nullptr;
}

wl_surface* SurfaceOf(QWidget& window) {
  QWindow* handle = window.windowHandle();
  QPlatformNativeInterface* native =
      qGuiApp != nullptr ? qGuiApp->platformNativeInterface() : nullptr;
  if (handle == nullptr || native == nullptr) return nullptr;
  return static_cast<wl_surface*>(native->nativeResourceForWindow("surface", handle));
}

// The surface's own coordinates of a point of the screen: the window's client
// area begins after the frame Qt draws itself where the compositor draws none.
QPoint SurfacePoint(QWidget& window, QPoint global) {
  const QMargins frame =
      window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
  return global - window.mapToGlobal(QPoint(0, 0)) + QPoint(frame.left(), frame.top());
}

class WaylandPointerGrab final : public PointerGrab {
 public:
  ~WaylandPointerGrab() override;
  bool Hold(QWidget& window, const PixelRect& rect) override;
  void LetGo(QWidget* window) override;
  void Forget(QWidget* window) override;
  std::optional<QPoint> MoveTo(QWidget& window, QPoint global) override;
  std::optional<bool> FocusWithoutWindowManager(QWidget&) const override { return std::nullopt; }

  // The compositor's globals, as the registry lists them.
  static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version);
  static void GlobalRemove(void*, wl_registry*, uint32_t) {}

 private:
  // Binds the compositor's interfaces the first time; false where it lacks one.
  bool Bind();
  // Asks for the confinement of `surface` to `band` (surface coordinates).
  void Confine(wl_surface* surface, const QRect& band);
  void DropConfinement();
  // Asks the compositor to put the pointer at `target` (surface coordinates):
  // a lock with that hint, let go at once.
  void PutPointer(wl_surface* surface, wl_pointer* pointer, QPoint target);
  // Runs the events the compositor sent to the game's own objects (none of
  // them is listened to; they are only taken off the queue).
  void Drain();

  bool bound_ = false;
  wl_display* display_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  zwp_pointer_constraints_v1* constraints_ = nullptr;
  // The confinement asked for, the surface it is on and its band.
  zwp_confined_pointer_v1* confined_ = nullptr;
  wl_surface* surface_ = nullptr;
  QRect band_;
};

constexpr wl_registry_listener kRegistryListener = {&WaylandPointerGrab::Global,
                                                    &WaylandPointerGrab::GlobalRemove};

void WaylandPointerGrab::Global(void* data, wl_registry* registry, uint32_t name,
                                const char* interface, uint32_t version) {
  auto* self = static_cast<WaylandPointerGrab*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0 && self->compositor_ == nullptr) {
    self->compositor_ = static_cast<wl_compositor*>(
        wl_registry_bind(registry, name, &wl_compositor_interface, std::min(version, 4u)));
  } else if (std::strcmp(interface, zwp_pointer_constraints_v1_interface.name) == 0 &&
             self->constraints_ == nullptr) {
    self->constraints_ = static_cast<zwp_pointer_constraints_v1*>(
        wl_registry_bind(registry, name, &zwp_pointer_constraints_v1_interface, 1));
  }
}

WaylandPointerGrab::~WaylandPointerGrab() {
  if (display_ == nullptr) return;
  DropConfinement();
  if (constraints_ != nullptr) zwp_pointer_constraints_v1_destroy(constraints_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_flush(display_);
  wl_event_queue_destroy(queue_);
}

bool WaylandPointerGrab::Bind() {
  if (bound_) return constraints_ != nullptr && compositor_ != nullptr;
  bound_ = true;
  display_ = static_cast<wl_display*>(NativeResource("wl_display"));
  if (display_ == nullptr) return false;
  queue_ = wl_display_create_queue(display_);
  // The registry is asked for through a wrapper of the display that sends
  // its events to the game's queue, so Qt's thread never runs them.
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
  registry_ = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  wl_display_roundtrip_queue(display_, queue_);
  return constraints_ != nullptr && compositor_ != nullptr;
}

void WaylandPointerGrab::Drain() {
  if (queue_ != nullptr) wl_display_dispatch_queue_pending(display_, queue_);
}

void WaylandPointerGrab::Confine(wl_surface* surface, const QRect& band) {
  auto* pointer = static_cast<wl_pointer*>(NativeResource("wl_pointer"));
  if (pointer == nullptr) return;
  wl_region* region = wl_compositor_create_region(compositor_);
  wl_region_add(region, band.x(), band.y(), band.width(), band.height());
  confined_ = zwp_pointer_constraints_v1_confine_pointer(
      constraints_, surface, pointer, region, ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_PERSISTENT);
  wl_region_destroy(region);
  surface_ = surface;
  band_ = band;
}

void WaylandPointerGrab::DropConfinement() {
  if (confined_ != nullptr) zwp_confined_pointer_v1_destroy(confined_);
  confined_ = nullptr;
  surface_ = nullptr;
}

void WaylandPointerGrab::PutPointer(wl_surface* surface, wl_pointer* pointer, QPoint target) {
  zwp_locked_pointer_v1* lock = zwp_pointer_constraints_v1_lock_pointer(
      constraints_, surface, pointer, nullptr, ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_ONESHOT);
  // The hint is the pointer's place at the centre of a pixel, as X11's.
  zwp_locked_pointer_v1_set_cursor_position_hint(lock, wl_fixed_from_double(target.x() + 0.5),
                                                 wl_fixed_from_double(target.y() + 0.5));
  // The hint is the surface's state: it takes effect with the surface's next commit.
  wl_surface_commit(surface);
  zwp_locked_pointer_v1_destroy(lock);
}

bool WaylandPointerGrab::Hold(QWidget& window, const PixelRect& rect) {
  if (!Bind()) return false;
  Drain();
  wl_surface* surface = SurfaceOf(window);
  if (surface == nullptr) return false;
  const QRect band = BandInSurface(window, rect);
  if (band.isEmpty()) return false;
  // Renewed every second: the same band on the same surface is left as it is.
  if (confined_ != nullptr && surface_ == surface && band_ == band) return true;
  DropConfinement();
  // As an X server does, the pointer is first brought to the band's nearest
  // point: compositors that hold it only once it is inside the band (mutter,
  // KWin) would otherwise leave it free until the player crosses the band.
  if (auto* pointer = static_cast<wl_pointer*>(NativeResource("wl_pointer"))) {
    const QPoint at = SurfacePoint(window, QCursor::pos());
    PutPointer(surface, pointer,
               QPoint(std::clamp(at.x(), band.left(), band.right()),
                      std::clamp(at.y(), band.top(), band.bottom())));
  }
  Confine(surface, band);
  wl_display_flush(display_);
  return confined_ != nullptr;
}

void WaylandPointerGrab::LetGo(QWidget*) {
  if (confined_ == nullptr) return;
  DropConfinement();
  wl_display_flush(display_);
  Drain();
}

void WaylandPointerGrab::Forget(QWidget* window) {
  LetGo(window);
}

std::optional<QPoint> WaylandPointerGrab::MoveTo(QWidget& window, QPoint global) {
  if (!Bind()) return std::nullopt;
  Drain();
  wl_surface* surface = SurfaceOf(window);
  auto* pointer = static_cast<wl_pointer*>(NativeResource("wl_pointer"));
  if (surface == nullptr || pointer == nullptr) return std::nullopt;
  QPoint target = SurfacePoint(window, global);
  // Held in the band, the pointer goes to the band's nearest point, as on X11.
  const bool held = confined_ != nullptr && surface_ == surface;
  const QRect band = band_;
  if (held) {
    target.setX(std::clamp(target.x(), band.left(), band.right()));
    target.setY(std::clamp(target.y(), band.top(), band.bottom()));
  }
  DropConfinement();
  PutPointer(surface, pointer, target);
  if (held) Confine(surface, band);
  wl_display_flush(display_);
  return global - SurfacePoint(window, global) + target;
}

}  // namespace

QRect BandInSurface(QWidget& window, const PixelRect& rect) {
  const QPoint topLeft = SurfacePoint(window, QPoint(rect.left, rect.top));
  const QRect client(SurfacePoint(window, window.mapToGlobal(QPoint(0, 0))), window.size());
  return QRect(topLeft, QSize(rect.right - rect.left, rect.bottom - rect.top)).intersected(client);
}

std::unique_ptr<PointerGrab> NewWaylandPointerGrab() {
  return std::make_unique<WaylandPointerGrab>();
}

}  // namespace vorlen
