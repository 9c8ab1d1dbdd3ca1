/*
 * Connects C++ to the browser page through small JavaScript functions embedded with EM_JS, which
 * the functions in platform::web wrap to turn integers and heap strings into C++ types.
 * Notification callbacks run outside any C++ call, so they queue [kind, id] pairs in
 * Module.bananorbitNotes, and NextNotificationEvent takes them out one at a time, oldest first.
 * Wrappers that use this object call bananorbit_notes_init first, because the other functions read
 * it without checking. Page errors travel the other way: JavaScript listeners call a C function
 * through the function table.
 */
#include "platform/web/Browser.hpp"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

namespace {

// clang-format off
EM_JS(int, bananorbit_online, (), { return navigator.onLine ? 1 : 0; });

EM_JS(int, bananorbit_reduced_motion, (), {
  if (typeof matchMedia !== "function") return -1;
  return matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

EM_JS(int, bananorbit_open_tab, (const char* address), {
  try {
    return window.open(UTF8ToString(address), "_blank", "noopener") !== null ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// The text is allocated on the program's heap and the caller must free it. lengthBytesUTF8 leaves
// out the terminating zero, hence the + 1: "granted" takes 8 bytes.
EM_JS(char*, bananorbit_notification_permission, (), {
  var answer = (typeof Notification === "undefined") ? "unsupported" : Notification.permission;
  var size = lengthBytesUTF8(answer) + 1;
  var text = _malloc(size);
  stringToUTF8(answer, text, size);
  return text;
});

// Only the first call does anything; a repeat would otherwise drop queued events and add the
// listeners twice.
EM_JS(void, bananorbit_notes_init, (), {
  if (Module.bananorbitNotes) return;
  Module.bananorbitNotes = { shown: {}, events: [], askAtTap: false };
  var ask = function() {
    var notes = Module.bananorbitNotes;
    if (!notes.askAtTap || typeof Notification === "undefined") return;
    // Cleared before asking, so that a second event from the same tap does not ask again.
    notes.askAtTap = false;
    // Kind 3 is queued whether the request succeeds or fails, and says only that it has ended; the
    // answer is read with NotificationPermission.
    Promise.resolve(Notification.requestPermission()).then(function() {
      notes.events.push([3, 0]);
    }, function() { notes.events.push([3, 0]); });
  };
  window.addEventListener("pointerdown", ask, true);
  window.addEventListener("touchend", ask, true);
  window.addEventListener("keydown", ask, true);
});

EM_JS(void, bananorbit_ask_permission, (), { Module.bananorbitNotes.askAtTap = true; });

EM_JS(int, bananorbit_show_note, (unsigned id, const char* title, const char* body, const char* icon), {
  try {
    if (typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
    // The browser replaces an earlier notification that has the same tag, so reusing an id does
    // not stack two of them.
    var options = { body: UTF8ToString(body), tag: "bananorbit-" + id };
    var iconText = UTF8ToString(icon);
    if (iconText) options.icon = iconText;
    var note = new Notification(UTF8ToString(title), options);
    var notes = Module.bananorbitNotes;
    notes.shown[id] = note;
    // Closing here also leads to onclose, so a click on note 7 queues [1, 7] and later [2, 7].
    note.onclick = function() { window.focus(); notes.events.push([1, id]); note.close(); };
    note.onclose = function() { delete notes.shown[id]; notes.events.push([2, id]); };
    return 1;
  } catch (e) {
    // Some browsers, such as Chrome on Android, throw from the Notification constructor; the
    // caller then sees a plain refusal.
    return 0;
  }
});

// An id that was never shown or has already closed is ignored.
EM_JS(void, bananorbit_close_note, (unsigned id), {
  var note = Module.bananorbitNotes.shown[id];
  if (note) note.close();
});

// Writes kind and id of the oldest event; 0 when there is none.
EM_JS(int, bananorbit_next_note_event, (unsigned* id), {
  var event = Module.bananorbitNotes.events.shift();
  if (!event) return 0;
  HEAPU32[id >> 2] = event[1];
  return event[0];
});

EM_JS(void, bananorbit_save_data, (), { if (Module.bananorbitSave) Module.bananorbitSave(); });

// `report` is the index of a C function in the table of functions, called with the text.
EM_JS(void, bananorbit_watch_errors, (int report), {
  var send = function(what) {
    var size = lengthBytesUTF8(what) + 1;
    var text = _malloc(size);
    stringToUTF8(what, text, size);
    // Catching here keeps a failing report from raising a new page error, and lets the text be
    // freed. The text lives only during the call, so the report must copy what it keeps.
    try { (typeof getWasmTableEntry === "function" ? getWasmTableEntry(report) : wasmTable.get(report))(text); } catch (e) { console.error("crash report failed", e); }
    _free(text);
  };
  window.addEventListener("error", function(e) {
    send("page error: " + (e.message || e) + (e.filename ? " at " + e.filename + ":" + e.lineno : "") +
         (e.error && e.error.stack ? "\n" + e.error.stack : ""));
  });
  window.addEventListener("unhandledrejection", function(e) {
    // A promise can be rejected with any value, not just an Error: a rejection with 5 is reported
    // as "unhandled promise rejection: 5".
    var r = e.reason;
    send("unhandled promise rejection: " + (r && r.stack ? r.stack : String(r)));
  });
  var before = Module.onAbort;
  Module.onAbort = function(what) {
    send("abort: " + what + "\n" + new Error().stack);
    // An abort handler set earlier still runs, after the report.
    if (before) before(what);
  };
});
// clang-format on

}  // namespace

namespace platform::web {

bool Online() { return bananorbit_online() != 0; }

std::optional<bool> PrefersReducedMotion() {
  const int answer = bananorbit_reduced_motion();
  if (answer < 0) return std::nullopt;
  return answer == 1;
}

bool OpenTab(const std::string& address) { return bananorbit_open_tab(address.c_str()) != 0; }

std::string NotificationPermission() {
  char* text = bananorbit_notification_permission();
  std::string answer(text);
  std::free(text);
  return answer;
}

void AskNotificationPermissionAtNextTap() {
  bananorbit_notes_init();
  bananorbit_ask_permission();
}

bool ShowNotification(unsigned id, const std::string& title, const std::string& body,
                      const std::string& icon) {
  bananorbit_notes_init();
  return bananorbit_show_note(id, title.c_str(), body.c_str(), icon.c_str()) != 0;
}

void CloseNotification(unsigned id) {
  bananorbit_notes_init();
  bananorbit_close_note(id);
}

std::optional<NotificationEvent> NextNotificationEvent() {
  bananorbit_notes_init();
  unsigned id = 0;
  // The numbers are the kinds the JavaScript side queues; 0 means the queue is empty.
  switch (bananorbit_next_note_event(&id)) {
    case 1: return NotificationEvent{NotificationEvent::Kind::Clicked, id};
    case 2: return NotificationEvent{NotificationEvent::Kind::Closed, id};
    case 3: return NotificationEvent{NotificationEvent::Kind::Permission, 0};
    default: return std::nullopt;
  }
}

void SaveDataFolder() { bananorbit_save_data(); }

void WatchPageErrors(void (*report)(const char* what)) {
  // A function pointer in WebAssembly is an index into the function table, so it fits an int. The
  // listeners are never removed: the function must stay callable, and a second call would report
  // each error twice.
  bananorbit_watch_errors(static_cast<int>(reinterpret_cast<std::intptr_t>(report)));
}

}  // namespace platform::web
