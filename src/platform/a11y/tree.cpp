// SPDX-License-Identifier: GPL-3.0-or-later
// tree.cpp: the window as ATK objects, for the bridge to offer on the accessibility bus: the
// application "zarn" with its frame; in the frame the menu bar's commands, the four sliders, the
// lesson's choices (preset and units, each a combo box of its items) and the speed's buttons, the
// readout band as text, the picture as an image with the page's description, the list of keys and
// the message as text, and the notification that says what the page's live region says. Each
// object has an accessible id; the focused stop is the object reported focused.
#include <atk/atk.h>

#include <cstring>
#include <vector>

#include "a11y/acc.h"
#include "backend.h"

namespace {

// What the tree is made of: an object's kind, its focus stop, and what it shows.
enum kind { K_APP, K_FRAME, K_PANEL, K_BUTTON, K_SLIDER, K_COMBO, K_ITEM, K_TEXT, K_IMAGE };
struct node {
  AtkObject* obj;
  int parent;
  std::vector<int> kids;
  kind k;
  int stop;   // the focus stop, or STOP_NONE
  int choice; // an item's index in its combo box's list (-1: the user's own well)
  bool shown; // showing (the list of keys, the message and the notification come and go)
  bool on;    // enabled
  std::string text;
};

std::vector<node> nodes;
int frame_i, readout_i, picture_i, keys_i, message_i, note_i, combo_i[2];
bool live;

} // namespace

// The GObject types: one with the children and the states, and one for each set of interfaces.
extern "C" {
struct ZaccObj {
  AtkObject parent;
  int i;
};
struct ZaccObjClass {
  AtkObjectClass parent;
};
}

namespace {

node& me(gpointer o) {
  return nodes[((ZaccObj*)o)->i];
}

gint n_children(AtkObject* o) {
  return (gint)me(o).kids.size();
}

AtkObject* ref_child(AtkObject* o, gint i) {
  node& n = me(o);
  if (i < 0 || i >= (gint)n.kids.size()) return nullptr;
  return (AtkObject*)g_object_ref(nodes[n.kids[i]].obj);
}

gint index_in_parent(AtkObject* o) {
  node& n = me(o);
  if (n.parent < 0) return -1;
  auto& s = nodes[n.parent].kids;
  for (size_t i = 0; i < s.size(); ++i)
    if (nodes[s[i]].obj == o) return (gint)i;
  return -1;
}

AtkStateSet* ref_state_set(AtkObject* o) {
  node& n = me(o);
  AtkStateSet* s = atk_state_set_new();
  if (n.k == K_APP) return s;
  if (n.shown) {
    atk_state_set_add_state(s, ATK_STATE_VISIBLE);
    atk_state_set_add_state(s, ATK_STATE_SHOWING);
  }
  if (n.on) {
    atk_state_set_add_state(s, ATK_STATE_ENABLED);
    atk_state_set_add_state(s, ATK_STATE_SENSITIVE);
  }
  if (n.k == K_FRAME) {
    atk_state_set_add_state(s, ATK_STATE_ACTIVE);
    atk_state_set_add_state(s, ATK_STATE_RESIZABLE);
  }
  if (n.stop != STOP_NONE) {
    atk_state_set_add_state(s, ATK_STATE_FOCUSABLE);
    if (focus_now() == n.stop) atk_state_set_add_state(s, ATK_STATE_FOCUSED);
  }
  if (n.k == K_SLIDER)
    atk_state_set_add_state(s, n.stop == STOP_U ? ATK_STATE_VERTICAL : ATK_STATE_HORIZONTAL);
  if (n.k == K_TEXT) {
    atk_state_set_add_state(s, ATK_STATE_READ_ONLY);
    atk_state_set_add_state(s, ATK_STATE_MULTI_LINE);
  }
  if (n.k == K_ITEM) {
    atk_state_set_add_state(s, ATK_STATE_SELECTABLE);
    if (nodes[n.parent].choice == n.choice) {
      atk_state_set_add_state(s, ATK_STATE_SELECTED);
      atk_state_set_add_state(s, ATK_STATE_CHECKED);
    }
  }
  return s;
}

// --- component: where each object lies on the screen, and focus on request ---

void extents(AtkComponent* c, gint* x, gint* y, gint* w, gint* h, AtkCoordType type) {
  node& n = me(c);
  int l = 0, t = 0, r = CLIENT_W, b = MENU_H + CLIENT_H;
  int stop = n.k == K_ITEM ? nodes[n.parent].stop : n.stop;
  if (stop != STOP_NONE && n.k != K_FRAME)
    focus_rect(stop, &l, &t, &r, &b);
  else if (n.k == K_TEXT || n.k == K_IMAGE || n.k == K_PANEL)
    t = MENU_H;
  int x0, y0, x1, y1;
  user_device(l, t, &x0, &y0);
  user_device(r - 1, b - 1, &x1, &y1);
  int ox = 0, oy = 0;
  if (type == ATK_XY_SCREEN) tree_origin(&ox, &oy);
  *x = x0 + ox, *y = y0 + oy, *w = x1 - x0 + 1, *h = y1 - y0 + 1;
}

gboolean grab_focus(AtkComponent* c) {
  node& n = me(c);
  if (n.stop == STOP_NONE) return FALSE;
  focus_set(n.stop);
  return TRUE;
}

void component_init(AtkComponentIface* i) {
  i->get_extents = extents;
  i->grab_focus = grab_focus;
}

// --- action: a click on a command, a button or an item of a combo box ---

gint n_actions(AtkAction*) {
  return 1;
}

const gchar* action_name(AtkAction*, gint i) {
  return i == 0 ? "click" : nullptr;
}

const gchar* action_keys(AtkAction* a, gint i) {
  static char b[16];
  char key = 0;
  if (i != 0 || !focus_command(me(a).stop, &key)) return nullptr;
  snprintf(b, sizeof b, "<Alt>%c", key - 'A' + 'a');
  return b;
}

gboolean do_action(AtkAction* a, gint i) {
  node& n = me(a);
  if (i != 0 || !n.on) return FALSE;
  if (n.k == K_ITEM)
    focus_click(nodes[n.parent].stop, n.choice);
  else
    focus_click(n.stop, 0);
  return TRUE;
}

void action_init(AtkActionIface* i) {
  i->get_n_actions = n_actions;
  i->get_name = action_name;
  i->get_keybinding = action_keys;
  i->do_action = do_action;
}

// --- value: the sliders ---

struct values {
  double v, lo, hi, step;
  std::string text;
  bool on;
};

values value_of(gpointer o) {
  values s;
  focus_slider(me(o).stop, &s.v, &s.lo, &s.hi, &s.step, &s.text, &s.on);
  return s;
}

void set_double(GValue* g, double v) {
  memset(g, 0, sizeof *g);
  g_value_init(g, G_TYPE_DOUBLE);
  g_value_set_double(g, v);
}

void current(AtkValue* o, GValue* g) {
  set_double(g, value_of(o).v);
}
void minimum(AtkValue* o, GValue* g) {
  set_double(g, value_of(o).lo);
}
void maximum(AtkValue* o, GValue* g) {
  set_double(g, value_of(o).hi);
}
void increment(AtkValue* o, GValue* g) {
  set_double(g, value_of(o).step);
}
gboolean set_current(AtkValue* o, const GValue* g) {
  if (!value_of(o).on || !G_VALUE_HOLDS_DOUBLE(g)) return FALSE;
  focus_value(me(o).stop, g_value_get_double(g));
  return TRUE;
}
void value_and_text(AtkValue* o, gdouble* v, gchar** text) {
  values s = value_of(o);
  *v = s.v;
  if (text) *text = g_strdup(utf8(s.text).c_str());
}
AtkRange* range(AtkValue* o) {
  values s = value_of(o);
  return atk_range_new(s.lo, s.hi, nullptr);
}
gdouble step(AtkValue* o) {
  return value_of(o).step;
}
void set_value(AtkValue* o, gdouble v) {
  if (value_of(o).on) focus_value(me(o).stop, v);
}

void value_init(AtkValueIface* i) {
  i->get_current_value = current;
  i->get_minimum_value = minimum;
  i->get_maximum_value = maximum;
  i->get_minimum_increment = increment;
  i->set_current_value = set_current;
  i->get_value_and_text = value_and_text;
  i->get_range = range;
  i->get_increment = step;
  i->set_value = set_value;
}

// --- text: the readout, the list of keys, the message, the notification ---

// The characters from start to end (-1: the last) of the object's text in UTF-8.
gchar* text_part(AtkText* o, gint start, gint end) {
  const std::string& t = me(o).text;
  glong n = g_utf8_strlen(t.c_str(), -1);
  if (end < 0 || end > n) end = (gint)n;
  if (start < 0) start = 0;
  if (start > end) start = end;
  const char* a = g_utf8_offset_to_pointer(t.c_str(), start);
  const char* b = g_utf8_offset_to_pointer(t.c_str(), end);
  return g_strndup(a, b - a);
}

gint char_count(AtkText* o) {
  return (gint)g_utf8_strlen(me(o).text.c_str(), -1);
}

gunichar char_at(AtkText* o, gint at) {
  const std::string& t = me(o).text;
  if (at < 0 || at >= char_count(o)) return 0;
  return g_utf8_get_char(g_utf8_offset_to_pointer(t.c_str(), at));
}

gint caret(AtkText*) {
  return 0;
}

// The line around offset at (or the whole text for any other unit).
gchar* string_at(AtkText* o, gint at, AtkTextGranularity g, gint* start, gint* end) {
  const std::string& t = me(o).text;
  gint n = char_count(o), a = 0, b = n;
  if (g == ATK_TEXT_GRANULARITY_LINE || g == ATK_TEXT_GRANULARITY_PARAGRAPH) {
    for (gint k = 0; k < n; ++k) {
      if (char_at(o, k) != '\n') continue;
      if (k < at)
        a = k + 1;
      else {
        b = k + 1;
        break;
      }
    }
  }
  (void)t;
  *start = a, *end = b;
  return text_part(o, a, b);
}

void text_init(AtkTextIface* i) {
  i->get_text = text_part;
  i->get_character_count = char_count;
  i->get_character_at_offset = char_at;
  i->get_caret_offset = caret;
  i->get_string_at_offset = string_at;
}

// --- image: the picture ---

const gchar* image_desc(AtkImage*) {
  return atk_object_get_description(nodes[picture_i].obj);
}

void image_size(AtkImage* o, gint* w, gint* h) {
  gint x, y;
  extents(ATK_COMPONENT(o), &x, &y, w, h, ATK_XY_WINDOW);
}

void image_position(AtkImage* o, gint* x, gint* y, AtkCoordType type) {
  gint w, h;
  extents(ATK_COMPONENT(o), x, y, &w, &h, type);
}

void image_init(AtkImageIface* i) {
  i->get_image_description = image_desc;
  i->get_image_size = image_size;
  i->get_image_position = image_position;
}

// --- selection: a combo box's chosen item ---

// The index among the children of the chosen item, or -1.
gint chosen(gpointer o) {
  node& n = me(o);
  for (size_t i = 0; i < n.kids.size(); ++i)
    if (nodes[n.kids[i]].choice == n.choice) return (gint)i;
  return -1;
}

gboolean add_selection(AtkSelection* o, gint i) {
  node& n = me(o);
  if (i < 0 || i >= (gint)n.kids.size() || !n.on) return FALSE;
  focus_click(n.stop, nodes[n.kids[i]].choice);
  return TRUE;
}

AtkObject* ref_selection(AtkSelection* o, gint i) {
  gint k = chosen(o);
  return i == 0 && k >= 0 ? (AtkObject*)g_object_ref(nodes[me(o).kids[k]].obj) : nullptr;
}

gint selection_count(AtkSelection* o) {
  return chosen(o) >= 0;
}

gboolean is_selected(AtkSelection* o, gint i) {
  return i == chosen(o);
}

void selection_init(AtkSelectionIface* i) {
  i->add_selection = add_selection;
  i->ref_selection = ref_selection;
  i->get_selection_count = selection_count;
  i->is_child_selected = is_selected;
}

void window_init(AtkWindowIface*) {}

} // namespace

extern "C" {
G_DEFINE_TYPE_WITH_CODE(ZaccObj, zacc_obj, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, component_init))
static void zacc_obj_init(ZaccObj*) {}
static void zacc_obj_class_init(ZaccObjClass* c) {
  AtkObjectClass* a = ATK_OBJECT_CLASS(c);
  a->get_n_children = n_children;
  a->ref_child = ref_child;
  a->get_index_in_parent = index_in_parent;
  a->ref_state_set = ref_state_set;
}

// One type for each set of interfaces, over the one above.
#define ZACC_TYPE(Name, name, iface, init)                                                         \
  struct Name {                                                                                    \
    ZaccObj parent;                                                                                \
  };                                                                                               \
  struct Name##Class {                                                                             \
    ZaccObjClass parent;                                                                           \
  };                                                                                               \
  G_DEFINE_TYPE_WITH_CODE(Name, name, zacc_obj_get_type(), G_IMPLEMENT_INTERFACE(iface, init))     \
  static void name##_init(Name*) {}                                                                \
  static void name##_class_init(Name##Class*) {}

ZACC_TYPE(ZaccFrame, zacc_frame, ATK_TYPE_WINDOW, window_init)
ZACC_TYPE(ZaccButton, zacc_button, ATK_TYPE_ACTION, action_init)
ZACC_TYPE(ZaccSlider, zacc_slider, ATK_TYPE_VALUE, value_init)
ZACC_TYPE(ZaccText, zacc_text, ATK_TYPE_TEXT, text_init)
ZACC_TYPE(ZaccImage, zacc_image, ATK_TYPE_IMAGE, image_init)
ZACC_TYPE(ZaccCombo, zacc_combo, ATK_TYPE_SELECTION, selection_init)
}

namespace {

// Adds an object of the kind under the parent (-1: none) with its role, id and name; its index.
int add(int parent, kind k, AtkRole role, const char* id, const char* name, int stop = STOP_NONE) {
  GType t = k == K_FRAME                   ? zacc_frame_get_type()
            : k == K_BUTTON || k == K_ITEM ? zacc_button_get_type()
            : k == K_SLIDER                ? zacc_slider_get_type()
            : k == K_TEXT                  ? zacc_text_get_type()
            : k == K_IMAGE                 ? zacc_image_get_type()
            : k == K_COMBO                 ? zacc_combo_get_type()
                                           : zacc_obj_get_type();
  int i = (int)nodes.size();
  auto* o = (ZaccObj*)g_object_new(t, nullptr);
  o->i = i;
  nodes.push_back(node{ATK_OBJECT(o), parent, {}, k, stop, -2, true, true, ""});
  if (parent >= 0) {
    nodes[parent].kids.push_back(i);
    atk_object_set_parent(ATK_OBJECT(o), nodes[parent].obj);
  }
  atk_object_set_role(ATK_OBJECT(o), role);
  atk_object_set_name(ATK_OBJECT(o), utf8(name).c_str());
  atk_object_set_accessible_id(ATK_OBJECT(o), id);
  return i;
}

// Sets a state of the object, telling the bridge when it changes.
void set_state(int i, bool& field, bool v, AtkStateType s) {
  if (field == v) return;
  field = v;
  atk_object_notify_state_change(nodes[i].obj, s, v);
}

// Sets an object's text, telling the bridge what went and what came.
void set_text(int i, const std::string& latin1) {
  std::string t = utf8(latin1);
  node& n = nodes[i];
  if (n.text == t) return;
  gint was = (gint)g_utf8_strlen(n.text.c_str(), -1);
  n.text = t;
  if (was) g_signal_emit_by_name(n.obj, "text-changed::delete", 0, was);
  g_signal_emit_by_name(n.obj, "text-changed::insert", 0, (gint)g_utf8_strlen(t.c_str(), -1));
}

// Sets an object's name or description when it changes (the bridge is told by ATK).
void set_name(int i, const std::string& latin1) {
  std::string t = utf8(latin1);
  if (t != atk_object_get_name(nodes[i].obj)) atk_object_set_name(nodes[i].obj, t.c_str());
}
void set_desc(int i, const std::string& latin1) {
  std::string t = utf8(latin1);
  const char* d = atk_object_get_description(nodes[i].obj);
  if (!d || t != d) atk_object_set_description(nodes[i].obj, t.c_str());
}

// The combo box's items anew when its list has changed (the list of presets or unit systems).
void set_items(int c, const jval& list, bool own) {
  size_t want = list.a.size() + own;
  if (nodes[c].kids.size() == want) return;
  for (size_t k = 0; k < list.a.size() + own; ++k) {
    bool mine = own && k == 0;
    std::string name = mine ? "your well" : list.at(k - own).s;
    std::string id =
        std::string(nodes[c].stop == STOP_PRESET ? "preset-" : "units-") + (mine ? "own" : name);
    int i = add(c, K_ITEM, ATK_ROLE_MENU_ITEM, id.c_str(), name.c_str());
    nodes[i].choice = (int)k - own;
    g_signal_emit_by_name(nodes[c].obj, "children-changed::add", (gint)k, nodes[i].obj);
  }
}

} // namespace

std::string utf8(const std::string& latin1) {
  std::string s;
  for (unsigned char c : latin1) {
    gchar b[8];
    s.append(b, g_unichar_to_utf8(textchar(c), b));
  }
  return s;
}

bool tree_live(void) {
  return live;
}

void tree_make(const char* title) {
  int app = add(-1, K_APP, ATK_ROLE_APPLICATION, "zarn", "zarn");
  frame_i = add(app, K_FRAME, ATK_ROLE_FRAME, "frame", title);
  int bar = add(frame_i, K_PANEL, ATK_ROLE_MENU_BAR, "menubar", "Commands");
  static const char* const ids[5] = {"get", "run", "stop", "reset", "quit"};
  const MENURES& m = menures[0];
  for (int i = 0; i < m.nitems && i < 5; ++i)
    add(bar, K_BUTTON, ATK_ROLE_MENU_ITEM, ids[i], m.items[i].text, i);
  const jval& names = acc.say["names"];
  add(frame_i, K_SLIDER, ATK_ROLE_SLIDER, "s", names["s"].str(), STOP_S);
  add(frame_i, K_SLIDER, ATK_ROLE_SLIDER, "u", names["u"].str(), STOP_U);
  add(frame_i, K_SLIDER, ATK_ROLE_SLIDER, "w", names["w"].str(), STOP_W);
  add(frame_i, K_SLIDER, ATK_ROLE_SLIDER, "eps", names["eps"].str(), STOP_EPS);
  int lesson = add(frame_i, K_PANEL, ATK_ROLE_PANEL, "lesson", "Lesson");
  combo_i[0] = add(lesson, K_COMBO, ATK_ROLE_COMBO_BOX, "preset", "Preset", STOP_PRESET);
  combo_i[1] = add(lesson, K_COMBO, ATK_ROLE_COMBO_BOX, "units", "Units", STOP_UNITS);
  add(lesson, K_BUTTON, ATK_ROLE_PUSH_BUTTON, "chart", "Crossing chart", STOP_CHART);
  add(lesson, K_BUTTON, ATK_ROLE_PUSH_BUTTON, "slower", "halve", STOP_SLOWER);
  add(lesson, K_BUTTON, ATK_ROLE_PUSH_BUTTON, "faster", "double", STOP_FASTER);
  add(lesson, K_BUTTON, ATK_ROLE_PUSH_BUTTON, "fit", "one period in 4 s", STOP_FIT);
  readout_i = add(frame_i, K_TEXT, ATK_ROLE_TEXT, "readout", "readout");
  picture_i =
      add(frame_i, K_IMAGE, ATK_ROLE_IMAGE, "picture",
          "Picture of the double well, with its menu bar and the two handles", STOP_PICTURE);
  keys_i = add(frame_i, K_TEXT, ATK_ROLE_TEXT, "keys", "Keys");
  message_i = add(frame_i, K_TEXT, ATK_ROLE_TEXT, "message", "message");
  note_i = add(frame_i, K_TEXT, ATK_ROLE_NOTIFICATION, "notification", "");
  nodes[keys_i].shown = nodes[message_i].shown = nodes[note_i].shown = false;
  live = true;
  tree_sync();
}

void tree_focus(int was, int now) {
  for (node& n : nodes) {
    if (n.stop == STOP_NONE || n.k == K_ITEM) continue;
    if (n.stop == was) atk_object_notify_state_change(n.obj, ATK_STATE_FOCUSED, FALSE);
    if (n.stop == now) {
      atk_object_notify_state_change(n.obj, ATK_STATE_FOCUSED, TRUE);
      // NOTE: the bridge still follows the focus through ATK's focus tracker.
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      atk_focus_tracker_notify(n.obj);
      G_GNUC_END_IGNORE_DEPRECATIONS
    }
  }
}

void tree_sync(void) {
  const jval &st = acc.st, &les = acc.les, &say = acc.say;
  bool solved = st["solved"].num() > 0;
  for (node& n : nodes) {
    int i = (int)(&n - nodes.data());
    if (n.k == K_SLIDER) {
      set_state(i, n.on, solved, ATK_STATE_ENABLED);
      double v, lo, hi, step;
      std::string text;
      bool on;
      focus_slider(n.stop, &v, &lo, &hi, &step, &text, &on);
      std::string t = utf8(text);
      if (t != n.text) {
        n.text = t;
        set_desc(i, text);
        g_object_notify(G_OBJECT(n.obj), "accessible-value");
        g_signal_emit_by_name(n.obj, "value-changed", v, t.c_str());
      }
    }
  }
  set_items(combo_i[0], les["presets"], true);
  set_items(combo_i[1], les["units"], false);
  for (int c = 0; c < 2; ++c) {
    node& n = nodes[c == 0 ? combo_i[0] : combo_i[1]];
    int k = (int)les[c == 0 ? "preset" : "unit"].num(-1);
    if (k == n.choice) continue;
    n.choice = k;
    for (int kid : n.kids) {
      bool sel = nodes[kid].choice == k;
      atk_object_notify_state_change(nodes[kid].obj, ATK_STATE_SELECTED, sel);
      if (sel) atk_object_set_description(n.obj, atk_object_get_name(nodes[kid].obj));
    }
    g_signal_emit_by_name(n.obj, "selection-changed");
  }
  std::string band;
  for (const jval& l : st["band"].a) band += (band.empty() ? "" : "\n") + l.s;
  set_text(readout_i, band);
  std::string d = say["well"].s;
  for (const jval& s : say["states"].a) d += "\n" + s.s;
  if (say["period"].s.size()) d += "\n" + say["period"].s;
  if (st["panel"].num()) d += "\nThe Re/Im panel is shown: " + say["panel"].s;
  if (solved)
    d += "\n" + say["lesson"].s;
  else
    d = "Nothing is drawn yet: choose Get E and PSI.";
  set_desc(picture_i, d);
  set_text(keys_i, say["keys"].s);
  set_state(keys_i, nodes[keys_i].shown, say["keyson"].num() > 0, ATK_STATE_SHOWING);
  set_text(message_i, say["message"].s);
  set_state(message_i, nodes[message_i].shown, !say["message"].s.empty(), ATK_STATE_SHOWING);
}

void tree_say(const std::string& text) {
  if (!live || text.empty()) return;
  std::string t = utf8(text);
  AtkObject* f = nodes[frame_i].obj;
  if (g_signal_lookup("announcement", ATK_TYPE_OBJECT))
    g_signal_emit_by_name(f, "announcement", t.c_str());
  if (g_signal_lookup("notification", ATK_TYPE_OBJECT)) {
    g_signal_emit_by_name(f, "notification", t.c_str(), 0);
    return;
  }
  // An ATK without the notification signal: a notification object shown with the text, which
  // the screen readers of its time speak.
  node& n = nodes[note_i];
  set_state(note_i, n.shown, false, ATK_STATE_SHOWING);
  set_name(note_i, text);
  set_text(note_i, text);
  set_state(note_i, n.shown, true, ATK_STATE_SHOWING);
}

AtkObject* tree_root(void) {
  return nodes.empty() ? nullptr : nodes[0].obj;
}

AtkObject* tree_frame(void) {
  return nodes.empty() ? nullptr : nodes[frame_i].obj;
}

void tree_free(void) {
  live = false;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) g_object_unref(it->obj);
  nodes.clear();
}
