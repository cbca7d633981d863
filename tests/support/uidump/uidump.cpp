// A GTK module for tests of the real program (loaded through GTK_MODULES; the
// program itself knows nothing of it). It writes to the standard output what the
// program's windows show, as the user sees it:
//   WINDOW <title>                 a window that appeared, then its contents:
//   LABEL <text>                   a text (buttons and message texts included)
//   TIP <text>                     a tooltip (toolbar tools)
//   MENU / END                     a menu of the menu bar, around its items:
//   ITEM <text>\t<key names>\t<mnemonic>   a menu item, its accelerator as shown
//   TRANSLATION <text>             the toolkit catalog's "&Cancel"
//   READY <window id>              the main window is shown; the page tabs have the
//                                  keyboard focus
// Message boxes are answered with Yes (OK when they have no Yes); any other window
// that appears after the main window is reported and closed, and the keyboard focus
// goes back to the page tabs.
#include <wx/translation.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <cstring>
#include <set>
#include <string>

extern "C" {
typedef unsigned long GType;
struct GList {
    void* data;
    GList* next;
    GList* prev;
};
GList* gtk_window_list_toplevels();
void g_list_free(GList*);
int g_type_check_instance_is_a(void*, GType);
GType gtk_label_get_type();
GType gtk_accel_label_get_type();
GType gtk_menu_item_get_type();
GType gtk_menu_bar_get_type();
GType gtk_container_get_type();
GType gtk_message_dialog_get_type();
GType gtk_notebook_get_type();
GType gtk_window_get_type();
const char* gtk_label_get_text(void*);
unsigned gtk_label_get_mnemonic_keyval(void*);
void gtk_container_forall(void*, void (*)(void*, void*), void*);
void* gtk_menu_item_get_submenu(void*);
void gtk_accel_label_get_accel(void*, unsigned*, unsigned*);
char* gtk_accelerator_get_label(unsigned, unsigned);
char* gtk_widget_get_tooltip_text(void*);
int gtk_widget_get_mapped(void*);
int gtk_widget_get_visible(void*);
const char* gtk_window_get_title(void*);
void gtk_dialog_response(void*, int);
void* gtk_dialog_get_widget_for_response(void*, int);
void gtk_window_close(void*);
void gtk_widget_grab_focus(void*);
void* gtk_widget_get_window(void*);
unsigned long gdk_x11_window_get_xid(void*);
unsigned gdk_keyval_to_unicode(unsigned);
struct GtkAccelKey {
    unsigned accel_key;
    unsigned accel_mods;
    unsigned accel_flags : 16;
};
GList* gtk_widget_list_accel_closures(void*);
void* gtk_accel_group_from_accel_closure(void*);
GtkAccelKey* gtk_accel_group_find(void*, int (*)(GtkAccelKey*, void*, void*), void*);
void* gdk_pixbuf_get_from_window(void*, int, int, int, int);
int gdk_pixbuf_save(void*, const char*, const char*, void**, ...);
int gdk_window_get_width(void*);
int gdk_window_get_height(void*);
void g_object_unref(void*);
unsigned g_timeout_add(unsigned, int (*)(void*), void*);
void g_free(void*);
}

namespace {

bool Is(void* w, GType (*type)()) { return w && g_type_check_instance_is_a(w, type()); }

void Line(const char* kind, const std::string& text)
{
    std::printf("%s %s\n", kind, text.c_str());
    std::fflush(stdout);
}

std::string Utf8(unsigned c)
{
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

void Dump(void* widget, void*);

void DumpMenuItem(void* item)
{
    std::string text, keys, mnemonic;
    void* label = nullptr;
    gtk_container_forall(item, [](void* child, void* out) {
        if (Is(child, gtk_label_get_type))
            *static_cast<void**>(out) = child;
    }, &label);
    if (label) {
        text = gtk_label_get_text(label);
        if (const unsigned kv = gtk_label_get_mnemonic_keyval(label); kv && kv != 0xFFFFFF)
            mnemonic = Utf8(gdk_keyval_to_unicode(kv));
    }
    // The key the item's accel label shows: the one of the item's accelerator closure.
    GList* closures = gtk_widget_list_accel_closures(item);
    for (GList* c = closures; c && keys.empty(); c = c->next) {
        void* group = gtk_accel_group_from_accel_closure(c->data);
        GtkAccelKey* key = group ? gtk_accel_group_find(group, [](GtkAccelKey*, void* closure, void* data) {
            return int(closure == data);
        }, c->data) : nullptr;
        if (key && key->accel_key) {
            char* shown = gtk_accelerator_get_label(key->accel_key, key->accel_mods);
            keys = shown;
            g_free(shown);
        }
    }
    g_list_free(closures);
    Line("ITEM", text + "\t" + keys + "\t" + mnemonic);
    if (void* sub = gtk_menu_item_get_submenu(item)) {
        Line("MENU", text);
        gtk_container_forall(sub, [](void* child, void*) {
            if (Is(child, gtk_menu_item_get_type))
                DumpMenuItem(child);
        }, nullptr);
        Line("END", text);
    }
}

void Dump(void* widget, void*)
{
    if (!gtk_widget_get_visible(widget))
        return;
    if (char* tip = gtk_widget_get_tooltip_text(widget)) {
        Line("TIP", tip);
        g_free(tip);
    }
    if (Is(widget, gtk_menu_item_get_type)) {
        DumpMenuItem(widget);
        return;
    }
    if (Is(widget, gtk_label_get_type)) {
        const char* text = gtk_label_get_text(widget);
        if (text && *text)
            Line("LABEL", text);
    }
    if (Is(widget, gtk_container_get_type))
        gtk_container_forall(widget, Dump, nullptr);
}

void* FindNotebook(void* widget)
{
    if (Is(widget, gtk_notebook_get_type))
        return widget;
    void* found = nullptr;
    if (Is(widget, gtk_container_get_type)) {
        struct TFind {
            void* found = nullptr;
        } find;
        gtk_container_forall(widget, [](void* child, void* data) {
            auto* f = static_cast<TFind*>(data);
            if (!f->found)
                f->found = FindNotebook(child);
        }, &find);
        found = find.found;
    }
    return found;
}

bool HasMenuBar(void* widget)
{
    if (Is(widget, gtk_menu_bar_get_type))
        return true;
    bool found = false;
    if (Is(widget, gtk_container_get_type))
        gtk_container_forall(widget, [](void* child, void* data) {
            if (!*static_cast<bool*>(data))
                *static_cast<bool*>(data) = HasMenuBar(child);
        }, &found);
    return found;
}

std::set<void*> g_Seen;
// Windows that appeared, with the ticks since: they are looked at once painted.
std::map<void*, int> g_Appeared;
void* g_Main = nullptr;
int g_Shots = 0;

// With DABREL_UIDUMP_SHOTS=<prefix>, a picture of each window that appeared
// ("SHOT <prefix><n>.png").
void SaveShot(void* w)
{
    const char* prefix = std::getenv("DABREL_UIDUMP_SHOTS");
    void* window = prefix && *prefix ? gtk_widget_get_window(w) : nullptr;
    if (!window)
        return;
    void* pixbuf = gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window),
                                              gdk_window_get_height(window));
    if (!pixbuf)
        return;
    const std::string path = prefix + std::to_string(++g_Shots) + ".png";
    if (gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr))
        Line("SHOT", path);
    g_object_unref(pixbuf);
}
int g_MainTicks = 0;

void FocusTabs()
{
    if (void* book = g_Main ? FindNotebook(g_Main) : nullptr)
        gtk_widget_grab_focus(book);
}

int Tick(void*)
{
    GList* all = gtk_window_list_toplevels();
    bool closed = false;
    for (GList* l = all; l; l = l->next) {
        void* w = l->data;
        if (!gtk_widget_get_mapped(w) || w == g_Main)
            continue;
        const bool message = Is(w, gtk_message_dialog_get_type);
        if (!message && !g_Main && HasMenuBar(w)) {
            // The main window: its contents once it has settled.
            if (++g_MainTicks < 3)
                continue;
            g_Main = w;
            const char* title = gtk_window_get_title(w);
            Line("WINDOW", title ? title : "");
            Dump(w, nullptr);
            Line("TRANSLATION", wxGetTranslation("&Cancel").utf8_string());
            FocusTabs();
            Line("READY", std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(w))));
            continue;
        }
        if (g_Seen.count(w))
            continue;
        const char* title = gtk_window_get_title(w);
        if (!message && !g_Main)
            continue; // a window of the start that is not a message box: left alone
        if (++g_Appeared[w] < 3)
            continue;
        g_Seen.insert(w);
        g_Appeared.erase(w);
        Line("WINDOW", title ? title : "");
        Dump(w, nullptr);
        SaveShot(w);
        if (message) {
            const int yes = -8, ok = -5;
            gtk_dialog_response(w, gtk_dialog_get_widget_for_response(w, yes) ? yes : ok);
        } else {
            gtk_window_close(w);
            closed = true;
        }
    }
    g_list_free(all);
    if (closed)
        FocusTabs();
    // Windows that went may come again (the same dialog opened twice).
    for (auto it = g_Seen.begin(); it != g_Seen.end();) {
        GList* now = gtk_window_list_toplevels();
        bool alive = false;
        for (GList* l = now; l; l = l->next)
            alive = alive || (l->data == *it && gtk_widget_get_mapped(*it));
        g_list_free(now);
        it = alive ? std::next(it) : g_Seen.erase(it);
    }
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void gtk_module_init(int*, char***)
{
    g_timeout_add(150, Tick, nullptr);
}
