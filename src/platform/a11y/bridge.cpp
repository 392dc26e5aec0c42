// SPDX-License-Identifier: GPL-3.0-or-later
// bridge.cpp: ATK's AT-SPI bridge without a toolkit: the hooks a toolkit gives ATK (the root
// object, the toolkit's name, the global event listeners as signal emission hooks), the bridge
// started when the window opens on X11, GLib's sources served in the back end's wait, and what
// the window says as the page's live region does: the band once it has settled after a change
// (with what changed of the lesson before it), the start of a run, the Re/Im panel shown or
// hidden, a refused file. Without an accessibility bus, or with NO_AT_BRIDGE=1, nothing of it
// runs and nothing is printed (ZARN_A11Y_DEBUG=1 shows GLib's messages).
#include <atk-bridge.h>
#include <atk/atk.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "a11y/a11y.h"
#include "a11y/acc.h"
#include "backend.h"
#include "zarnversion.h"

accstate acc;

namespace {

bool bridged;        // the bridge runs
SDL_Window* window;  // for the objects' places on the screen
std::string said;    // the band as last said
std::string pending; // the band and the lesson's change when the program last waited
jval seen;           // the lesson as it was when the band was last said
int panel = -1;      // whether the Re/Im panel was shown when the program last waited
std::string refused; // the refused file's message last said
bool running;        // a run's frames are being shown
guint quiet;         // the timer that says the band once it has settled
GPollFD fds[16];     // GLib's files in the wait
int nfds, prio;
bool acquired;
const int QUIET = 250; // ms without a change after which the band is said, as on the page

// The emission hooks that stand for the bridge's listeners, by the number it was given.
std::map<guint, std::pair<guint, gulong>> hooks;
guint next_hook = 1;

// GLib's messages go nowhere unless asked for.
void drop(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

AtkObject* get_root() {
  return tree_root();
}
const gchar* toolkit_name() {
  return "zarn";
}
const gchar* toolkit_version() {
  return ZARN_VERSION;
}

// Says the window's activation and the focus again once the bridge listens for them: what was
// said before its first round trips to the registry is lost.
gboolean again(gpointer) {
  if (AtkObject* f = tree_frame()) g_signal_emit_by_name(f, "activate");
  if (focus_now() != STOP_NONE) tree_focus(STOP_NONE, focus_now());
  return G_SOURCE_REMOVE;
}

// A listener for events "Type:Class:signal" or "window:signal", as an emission hook on that
// signal; 0 when there is no such signal.
guint add_listener(GSignalEmissionHook f, const gchar* event) {
  gchar** part = g_strsplit(event, ":", 3);
  guint n = g_strv_length(part), id = 0;
  GType t = 0;
  const char* sig = nullptr;
  if (n == 2 && strcmp(part[0], "window") == 0) {
    t = ATK_TYPE_WINDOW;
    sig = part[1];
  } else if (n == 3) {
    t = g_type_from_name(part[1]);
    sig = part[2];
  }
  if (t && G_TYPE_IS_INTERFACE(t))
    g_type_default_interface_unref(g_type_default_interface_ref(t));
  else if (t)
    g_type_class_unref(g_type_class_ref(t));
  guint s = t ? g_signal_lookup(sig, t) : 0;
  if (s) {
    id = next_hook++;
    hooks[id] = {s, g_signal_add_emission_hook(s, 0, f, nullptr, nullptr)};
    if (n == 2 && strcmp(sig, "activate") == 0) g_idle_add(again, nullptr);
  }
  g_strfreev(part);
  return id;
}

void remove_listener(guint id) {
  auto it = hooks.find(id);
  if (it == hooks.end()) return;
  g_signal_remove_emission_hook(it->second.first, it->second.second);
  hooks.erase(it);
}

// What of the lesson has changed since the band was last said, in the page's words.
std::string leads() {
  std::string t;
  const jval &now = acc.les, &l = acc.say["leads"];
  if (seen.k == jval::NUL) return t;
  auto item = [&](const char* key, const char* name) {
    if (now[key].num(-9) != seen[key].num(-9)) t += (t.empty() ? "" : ". ") + l[name].s;
  };
  item("preset", "preset");
  item("unit", "unit");
  item("speed", "speed");
  item("cross", "chart");
  if (acc.st["solved"].num() > 0 && seen["solved"].num() > 0) item("ww", "width");
  return t.empty() ? t : t + ".";
}

// Says the band, after what changed of the lesson, once nothing has changed for a while.
gboolean settled(gpointer) {
  quiet = 0;
  acc_read();
  std::string band = acc.say["band"].s, lead = leads();
  seen = acc.les;
  seen.names.push_back("solved");
  seen.a.push_back(acc.st["solved"]);
  if (band == said && lead.empty()) return G_SOURCE_REMOVE;
  said = band;
  tree_say(lead.empty() ? band : lead + " " + band);
  return G_SOURCE_REMOVE;
}

} // namespace

void acc_read(void) {
  acc.st = jsonread(zarnpagestate(PAGESTATE, MENU_H));
  acc.les = jsonread(zarnpagestate(PAGELESSON, MENU_H));
  acc.say = jsonread(zarnpagesay(MENU_H));
}

void tree_origin(int* x, int* y) {
  *x = *y = 0;
  if (window) SDL_GetWindowPosition(window, x, y);
}

void a11y_open(SDL_Window* win, const char* title) {
  window = win;
  acc_read();
  if (strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return;
  const char* nab = getenv("NO_AT_BRIDGE");
  if (nab && strcmp(nab, "1") == 0) return;
  if (!getenv("ZARN_A11Y_DEBUG")) g_log_set_default_handler(drop, nullptr);
  AtkUtilClass* u = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
  u->get_root = get_root;
  u->get_toolkit_name = toolkit_name;
  u->get_toolkit_version = toolkit_version;
  u->add_global_event_listener = add_listener;
  u->remove_global_event_listener = remove_listener;
  tree_make(title);
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    tree_free();
    g_type_class_unref(u);
    return;
  }
  bridged = true;
  panel = (int)acc.st["panel"].num();
  said = acc.say["band"].s;
}

void a11y_idle(void) {
  if (!bridged) return;
  acc_read();
  running = false;
  tree_sync();
  int p = (int)acc.st["panel"].num();
  if (panel >= 0 && p != panel)
    tree_say(p ? "The Re/Im panel is shown: " + acc.say["panel"].s : "The Re/Im panel is hidden.");
  panel = p;
  const std::string& msg = acc.say["message"].s;
  if (msg != refused && !msg.empty()) tree_say(msg);
  refused = msg;
  // The band is said once it has not changed for a while: a change starts the wait again.
  std::string now = acc.say["band"].s + "\n" + leads();
  if (now == pending) return;
  pending = now;
  if (quiet) g_source_remove(quiet);
  quiet = 0;
  if (acc.say["band"].s != said || !leads().empty()) quiet = g_timeout_add(QUIET, settled, nullptr);
}

void a11y_running(void) {
  if (!bridged || running) return;
  running = true;
  if (quiet) g_source_remove(quiet);
  quiet = 0;
  acc_read();
  tree_say(acc.say["run"].s);
}

int a11y_prepare(pollfd* p, int n, int max, int* timeout_ms) {
  if (!bridged) return 0;
  GMainContext* c = g_main_context_default();
  acquired = g_main_context_acquire(c);
  if (!acquired) return 0;
  g_main_context_prepare(c, &prio);
  int t = -1;
  nfds = g_main_context_query(c, prio, &t, fds, 16);
  if (nfds > 16) nfds = 16;
  int k = 0;
  for (; k < nfds && n + k < max; ++k) p[n + k] = pollfd{fds[k].fd, (short)fds[k].events, 0};
  if (t >= 0 && (*timeout_ms < 0 || t < *timeout_ms)) *timeout_ms = t;
  return k;
}

void a11y_check(pollfd* p, int n, int count) {
  if (!bridged || !acquired) return;
  for (int k = 0; k < count; ++k) fds[k].revents = (gushort)p[n + k].revents;
  GMainContext* c = g_main_context_default();
  if (g_main_context_check(c, prio, fds, nfds)) g_main_context_dispatch(c);
  g_main_context_release(c);
  acquired = false;
}

void a11y_pump(void) {
  if (bridged) g_main_context_iteration(nullptr, FALSE);
}

void a11y_close(void) {
  if (!bridged) return;
  if (quiet) g_source_remove(quiet);
  quiet = 0;
  atk_bridge_adaptor_cleanup();
  tree_free();
  bridged = false;
}
