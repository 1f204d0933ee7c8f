// The bridge speaks the accessibility bus's protocol itself over sd-bus, driven
// from FLTK's loop (the nested modal loops included): every call it makes is
// asynchronous, so nothing on the user-interface thread waits for the bus.
// Events come from comparing what the tree shows after each turn of the loop
// with what it showed before, so controls need no calls of their own.
#include "platform/classlib/accessibility/accessibility_bridge.h"

#include "platform/classlib/accessibility/accessible_text.h"
#include "platform/classlib/accessibility/accessible_tree.h"
#include "platform/classlib/accessibility/bus_text.h"
#include "platform/classlib/accessibility/key_forwarding.h"
#include "platform/classlib/accessibility/sd_bus_library.h"
#include "platform/classlib/fltk_tuning/menu_highlight.h"
#include "platform/classlib/fltk_tuning/window_exposure.h"
#include "platform/classlib/objects/component.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Puts the program's control tree on the accessibility bus, answering clients' calls and
// signalling what changed. Pump lets sd-bus dispatch incoming calls to Answer, which finds the
// object for the path and passes the call to the method for its interface. TurnEnded, directly or
// through Drawn, leads to ReportChanges, which compares a new TShown with the kept one and emits
// the differences. Replies and events share the numbers in ids_, from which paths are made. No
// event goes out until Embedded has stored the connection's own bus name.
constexpr char kPathPrefix[] = "/org/a11y/atspi/accessible";
constexpr char kRootPath[] = "/org/a11y/atspi/accessible/root";
constexpr char kCachePath[] = "/org/a11y/atspi/cache";
constexpr char kRegistry[] = "org.a11y.atspi.Registry";
constexpr char kAccessible[] = "org.a11y.atspi.Accessible";
constexpr char kApplication[] = "org.a11y.atspi.Application";
constexpr char kComponent[] = "org.a11y.atspi.Component";
constexpr char kAction[] = "org.a11y.atspi.Action";
constexpr char kText[] = "org.a11y.atspi.Text";
constexpr char kEditableText[] = "org.a11y.atspi.EditableText";
constexpr char kSelection[] = "org.a11y.atspi.Selection";
// Coordinates a client asks in: from the screen's corner (0) or its window's (1).
constexpr uint32_t kWindowCoordinates = 1;
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
constexpr char kEventObject[] = "org.a11y.atspi.Event.Object";
constexpr char kEventWindow[] = "org.a11y.atspi.Event.Window";
constexpr char kEventFocus[] = "org.a11y.atspi.Event.Focus";
// How long changes wait for a shown window that the X server has not exposed yet.
constexpr double kExposureWait = 0.1;

// One unexposed window among those FLTK lists as shown is enough to hold back the whole report,
// since a snapshot covers all windows at once.
bool AWindowAwaitsExposure() {
  for (const Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window))
    if (!WindowExposed(*window))
      return true;
  return false;
}

// A value outside the cases also ends as "panel", so the result is never null and can go straight
// into a message.
const char* RoleName(TAccessibleRole role) {
  switch (role) {
  case roleAlert:
    return "alert";
  case roleComboBox:
    return "combo box";
  case roleDialog:
    return "dialog";
  case roleFrame:
    return "frame";
  case roleImage:
    return "image";
  case roleLabel:
    return "label";
  case roleList:
    return "list";
  case roleListItem:
    return "list item";
  case roleMenu:
    return "menu";
  case roleMenuBar:
    return "menu bar";
  case roleMenuItem:
    return "menu item";
  case rolePushButton:
    return "push button";
  case roleText:
    return "text";
  case roleApplication:
    return "application";
  case rolePanel:
    break;
  }
  return "panel";
}

// What the last turn of the loop showed, to tell what changed since.
struct TShown {
  std::vector<TAccessible> Windows;
  std::optional<TAccessible> Focus;
  std::optional<TAccessible> Active;
  std::optional<TAccessible> Highlighted; // in a pop-up
  std::optional<TAccessible> Expanded;    // the combo box whose pop-up is up
  struct TText {
    // Shared, so that a text whose version has not changed passes from one snapshot to the next
    // without a copy.
    std::shared_ptr<const std::string> Bytes;
    // Empty when the control gives no version; its text is then read again for every report and
    // compared by content.
    std::optional<uint64_t> Version;
    size_t Caret = 0; // a byte offset
  };
  std::map<TComponent*, TText> Texts;                         // of those with text
  // An entry without a value is a list with nothing selected, while a missing entry is a list that
  // was not in the tree. ReportChanges tells a change only for lists that have an entry in both
  // snapshots.
  std::map<TComponent*, std::optional<TAccessible>> Selected; // of lists
  std::map<TComponent*, std::vector<TAccessible>> Children;   // of the others
};

// Its address is handed as a plain pointer to sd-bus and to FLTK's descriptor, check and time-out
// callbacks, so an object must stay where it was made. The destructor takes the callbacks back
// through Disconnect.
class TBridge {
public:
  explicit TBridge(const TSdBusLibrary& sd) : sd_(sd) {}
  ~TBridge() { Disconnect(); }

  bool Connect(const std::string& address);

private:
  void Disconnect();

  // The loop's side: the bus's descriptor, its time-out and the turn's end.
  static void Readable(int, void* bridge) { static_cast<TBridge*>(bridge)->Pump(); }
  static void TimedOut(void* bridge) { static_cast<TBridge*>(bridge)->Pump(); }
  static void TurnEnded(void* bridge);
  static void Drawn(void* bridge);
  void Pump();
  void Watch();

  static int Embedded(sd_bus_message* reply, void* bridge, sd_bus_error*);
  static int Called(sd_bus_message* call, void* bridge, sd_bus_error*);
  // Clients ask for a cache of the whole tree; an empty one makes them ask
  // each object as they need it.
  static int CacheCalled(sd_bus_message* call, void* bridge, sd_bus_error*);
  int Answer(sd_bus_message* call);
  static void ClickLater(void* bridge);

  // Objects and their paths.
  std::string PathOf(const TAccessible& accessible);
  std::optional<TAccessible> FromPath(const std::string& path);
  // Every accessible now in the tree, with its parent.
  std::map<std::string, std::pair<TAccessible, TAccessible>> Tree();
  TAccessible ParentOf(const TAccessible& accessible);
  // Its children; the application's windows in the order they were first
  // shown, so that their places stay while the focus moves between them.
  std::vector<TAccessible> ChildrenOf(const TAccessible& accessible);

  // Replies.
  void AppendReference(sd_bus_message* m, const TAccessible& accessible);
  std::vector<const char*> Interfaces(const TAccessible& accessible);
  bool AppendProperty(sd_bus_message* m, const TAccessible& a, const std::string& interface,
                      const std::string& name);
  int AnswerProperties(sd_bus_message* call, const TAccessible& a, const std::string& member);
  int AnswerAccessible(sd_bus_message* call, const TAccessible& a, const std::string& member);
  int AnswerComponent(sd_bus_message* call, const TAccessible& a, const std::string& member);
  int AnswerAction(sd_bus_message* call, const TAccessible& a, const std::string& member);
  int AnswerText(sd_bus_message* call, const TAccessible& a, const std::string& member);
  int AnswerEditableText(sd_bus_message* call, const TAccessible& a, const std::string& member);
  int AnswerSelection(sd_bus_message* call, const TAccessible& a, const std::string& member);
  sd_bus_message* NewReply(sd_bus_message* call);
  int Send(sd_bus_message* m);

  // Events.
  void ReportChanges();
  void Emit(const TAccessible& source, const char* interface, const char* member,
            const std::string& detail, int detail1, int detail2, const std::string* text,
            const TAccessible* child);

  const TSdBusLibrary& sd_;
  // Null before Connect and again after Disconnect; Pump and ReportChanges do nothing then.
  sd_bus* bus_ = nullptr;
  // Stays -1 until Connect hooks into the loop, which tells Disconnect whether there are hooks to
  // remove.
  int fd_ = -1;
  bool writeWatched_ = false;
  // True from the start of a wait for exposure until Drawn runs or no window is waiting, so that
  // the turns in between do not restart the time-out.
  bool awaitingExposure_ = false;
  // Empty until the reply to the first call arrives. References to objects need it, since a client
  // must know which connection a path belongs to.
  std::string uniqueName_;
  int32_t applicationId_ = 0;
  // The number of each component, made when its path is first asked for and dropped by
  // ReportChanges once the component has left the tree.
  std::map<TComponent*, uint64_t> ids_;
  // Only grows, so a number is not given to a second object after the first has gone, and a
  // client's old path cannot come to mean another control.
  uint64_t nextId_ = 1;
  std::vector<std::string> clicks_; // paths of the objects to click at the next turn
  TShown shown_;
  // Works on bus_, so it must be destroyed before the bus is closed.
  std::unique_ptr<TKeyForwarding> keys_;
};

// The one bridge of the process; null when it was not started, was stopped or could not connect.
std::unique_ptr<TBridge> bridge;

// On false the caller drops the object, and the destructor closes whatever part of the bus was
// opened. The loop's hooks are added only after the last step that can fail, so there are none to
// undo on those paths.
bool TBridge::Connect(const std::string& address) {
  if (sd_.New(&bus_) < 0)
    return false;
  // sd-bus takes the address and the client mode only before the bus is started. The two fallbacks
  // serve their path and everything below it, so objects need no registration of their own as
  // controls come and go. No message is processed before Pump, so none can arrive ahead of its
  // handler.
  if (sd_.SetAddress(bus_, address.c_str()) < 0 || sd_.SetBusClient(bus_, 1) < 0 ||
      sd_.Start(bus_) < 0 || sd_.AddFallback(bus_, nullptr, kPathPrefix, Called, this) < 0 ||
      sd_.AddFallback(bus_, nullptr, kCachePath, CacheCalled, this) < 0)
    return false;
  // The embedding names the application's own bus name, which the bus gives
  // in answer to its hello: the reply to a first call carries it, so the
  // embedding follows that reply.
  if (sd_.CallMethodAsync(bus_, nullptr, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "GetId", Embedded, this, "") < 0)
    return false;
  fd_ = sd_.GetFd(bus_);
  Fl::add_fd(fd_, FL_READ, Readable, this);
  Fl::add_check(TurnEnded, this);
  // An empty snapshot makes the first report tell every window as added and created, while texts,
  // selections and children are only recorded, having nothing to be compared with.
  shown_ = {};
  keys_ = std::make_unique<TKeyForwarding>(sd_, bus_, [this] { Watch(); });
  NoteMenuHighlights(true);
  // Starts the traffic and sets the first watches. If processing fails already here, Pump
  // disconnects and Connect still returns true, leaving an idle bridge.
  Pump();
  return true;
}

// May run twice, from Pump when the bus is lost and later from the destructor; the tests of fd_
// and bus_ keep the second run from removing or closing anything again.
void TBridge::Disconnect() {
  NoteMenuHighlights(false);
  keys_.reset();
  if (fd_ >= 0) {
    // Without an event mask this removes the read and the write watch together. Every callback
    // below carries this object's address, so one left behind would run on a destroyed bridge.
    Fl::remove_fd(fd_);
    Fl::remove_check(TurnEnded, this);
    Fl::remove_timeout(TimedOut, this);
    Fl::remove_timeout(ClickLater, this);
    Fl::remove_timeout(Drawn, this);
    fd_ = -1;
  }
  if (bus_) {
    sd_.Close(bus_);
    // Unref returns null, which is how the other methods see that the bus is gone.
    bus_ = sd_.Unref(bus_);
  }
}

// The bus addresses its reply to the caller's unique name, so the destination of this reply is the
// name to embed. Without one the name stays empty and no event is ever sent.
int TBridge::Embedded(sd_bus_message* reply, void* self, sd_bus_error*) {
  auto& b = *static_cast<TBridge*>(self);
  const char* name = b.sd_.MessageGetDestination(reply);
  if (!name)
    return 0;
  b.uniqueName_ = name;
  // The registry gets the bus name and root path as a pair, from which it reaches the rest of the
  // tree. No handler is given for the answer, so nothing depends on it.
  return b.sd_.CallMethodAsync(b.bus_, nullptr, kRegistry, kRootPath, "org.a11y.atspi.Socket",
                               "Embed", nullptr, nullptr, "(so)", name, kRootPath);
}

// Checks run before the loop draws: while a window waits to be exposed or
// drawn, the changes are told once it is, so that a screen reader never delays
// a frame; a window never exposed holds them back a moment at most.
void TBridge::TurnEnded(void* self) {
  auto& b = *static_cast<TBridge*>(self);
  if (AWindowAwaitsExposure()) {
    // Only the first waiting turn starts the time-out. If a wait starts at 0 s and another turn
    // ends at 0.05 s, Drawn still runs at about 0.1 s; restarting it each time would let a busy
    // loop put the report off without end.
    if (!std::exchange(b.awaitingExposure_, true)) {
      Fl::remove_timeout(Drawn, self);
      Fl::add_timeout(kExposureWait, Drawn, self);
    }
    return;
  }
  // The time-out of a finished wait may still be pending. It then compares against the snapshot
  // just stored and, with nothing changed, emits nothing.
  b.awaitingExposure_ = false;
  if (Fl::damage()) {
    // Removing first keeps at most one Drawn pending, however many turns end with drawing still
    // due.
    Fl::remove_timeout(Drawn, self);
    Fl::add_timeout(0, Drawn, self);
  } else {
    b.ReportChanges();
  }
}

void TBridge::Drawn(void* self) {
  auto& b = *static_cast<TBridge*>(self);
  // Lets the next turn start a new wait. While a window stays unexposed, reports therefore still
  // go out, one for each wait of 0.1 s.
  b.awaitingExposure_ = false;
  b.ReportChanges();
}

// Run when the descriptor is ready, when sd-bus's time-out expires and after a report. It must be
// followed by nothing that needs the bus, since it may disconnect.
void TBridge::Pump() {
  if (!bus_)
    return;
  int r;
  // One call of Process handles at most one message. Stopping early could leave messages in
  // sd-bus's own queue while the descriptor shows nothing new to read, so the loop goes on until
  // there is no more work.
  while ((r = sd_.Process(bus_, nullptr)) > 0) {
  }
  if (r < 0) {
    // The bus went away: the program carries on without it.
    Disconnect();
    // Watch would use the bus that Disconnect has just released.
    return;
  }
  Watch();
}

// What sd-bus waits for changes with each message processed or queued, so the write watch and the
// time-out are brought up to date after each of them.
void TBridge::Watch() {
  // Writing is watched only while output is queued. A socket is nearly always ready for writing,
  // so a standing watch would keep the loop spinning.
  const bool wantsWrite = (sd_.GetEvents(bus_) & POLLOUT) != 0;
  if (wantsWrite && !writeWatched_)
    Fl::add_fd(fd_, FL_WRITE, Readable, this);
  else if (!wantsWrite && writeWatched_)
    Fl::remove_fd(fd_, FL_WRITE);
  writeWatched_ = wantsWrite;
  Fl::remove_timeout(TimedOut, this);
  uint64_t until = 0;
  // The time is absolute, in microseconds of the monotonic clock, and UINT64_MAX means that there
  // is none to wait for.
  if (sd_.GetTimeout(bus_, &until) >= 0 && until != UINT64_MAX) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double nowUs =
        static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
    // FLTK wants seconds from now: with until at 5250000 and the clock at 5.0 s, nowUs is 5000000
    // and the delay 0.25. A time already past gives a negative delay, which becomes 0 below.
    const double delay = (static_cast<double>(until) - nowUs) / 1e6;
    Fl::add_timeout(delay > 0 ? delay : 0, TimedOut, this);
  }
}

// ---- Objects and paths -------------------------------------------------------

std::string TBridge::PathOf(const TAccessible& accessible) {
  // No component means the application itself, which has the fixed root path and takes no number.
  if (!accessible.Component)
    return kRootPath;
  // Asking for a path is what gives a component its number: a known one keeps its own, a new one
  // takes nextId_. The first component gets 1 and the path ending in "/1"; its item 3 ends in
  // "/1_3".
  auto [at, added] = ids_.try_emplace(accessible.Component, nextId_);
  if (added)
    ++nextId_;
  std::string path = std::string(kPathPrefix) + "/" + std::to_string(at->second);
  if (accessible.Item >= 0)
    path += "_" + std::to_string(accessible.Item);
  return path;
}

std::vector<TAccessible> TBridge::ChildrenOf(const TAccessible& accessible) {
  std::vector<TAccessible> children = Children(accessible);
  if (!accessible.Component) {
    // Called only for its side effect of numbering windows not seen before. Without it the sort's
    // ids_ lookups would insert 0 for each of them, losing their order and giving them all the
    // same path.
    for (const TAccessible& window : children)
      PathOf(window);
    // Numbers grow with time, so ordering by them gives the order of first showing: windows 2 and
    // 5 stay in that order even when Children lists 5 first.
    std::sort(children.begin(), children.end(), [&](const TAccessible& a, const TAccessible& b) {
      return ids_[a.Component] < ids_[b.Component];
    });
  }
  return children;
}

// Built anew for each lookup, so its answers match the controls as they are now, at the price of a
// walk over the whole tree.
std::map<std::string, std::pair<TAccessible, TAccessible>> TBridge::Tree() {
  std::map<std::string, std::pair<TAccessible, TAccessible>> tree;
  // The application is entered as its own parent, since the walk below only enters children.
  tree[kRootPath] = {TAccessible{}, TAccessible{}};
  std::vector<TAccessible> pending{TAccessible{}};
  while (!pending.empty()) {
    // Copied rather than referred to, because the pop removes the element and the pushes below may
    // move the vector's storage.
    const TAccessible parent = pending.back();
    pending.pop_back();
    for (const TAccessible& child : ChildrenOf(parent)) {
      tree[PathOf(child)] = {child, parent};
      pending.push_back(child);
    }
  }
  return tree;
}

// The path is looked up in the present tree, not taken apart. A path kept by a client after its
// control has gone is therefore not found, instead of leading to a dead pointer.
std::optional<TAccessible> TBridge::FromPath(const std::string& path) {
  const auto tree = Tree();
  const auto found = tree.find(path);
  if (found == tree.end())
    return std::nullopt;
  return found->second.first;
}

TAccessible TBridge::ParentOf(const TAccessible& accessible) {
  const auto tree = Tree();
  const auto found = tree.find(PathOf(accessible));
  // An object no longer in the tree gets the application as its parent, the same answer as for a
  // top-level window.
  return found == tree.end() ? TAccessible{} : found->second.second;
}

// ---- Replies -----------------------------------------------------------------

sd_bus_message* TBridge::NewReply(sd_bus_message* call) {
  sd_bus_message* reply = nullptr;
  sd_.MessageNewMethodReturn(call, &reply);
  return reply;
}

// Takes over the message: it is released here whether or not sending worked, so the caller must
// not touch it afterwards.
int TBridge::Send(sd_bus_message* m) {
  const int r = m ? sd_.Send(bus_, m, nullptr) : -ENOMEM;
  if (m)
    sd_.MessageUnref(m);
  // Success is always 1, because Answer reads 0 as a member nobody handled and would send an error
  // after the reply.
  return r < 0 ? r : 1;
}

void TBridge::AppendReference(sd_bus_message* m, const TAccessible& accessible) {
  sd_.MessageAppend(m, "(so)", uniqueName_.c_str(), PathOf(accessible).c_str());
}

std::vector<const char*> TBridge::Interfaces(const TAccessible& a) {
  // The tests below are those by which Answer admits a call to an interface. They must change
  // together, or clients would be offered an interface whose calls are refused, or never learn of
  // one that works.
  std::vector<const char*> interfaces{kAccessible};
  if (!a.Component)
    interfaces.push_back(kApplication);
  else
    interfaces.push_back(kComponent);
  if (Clickable(a))
    interfaces.push_back(kAction);
  if (TextBytes(a))
    interfaces.push_back(kText);
  if (Editable(a))
    interfaces.push_back(kEditableText);
  if (HasSelection(a))
    interfaces.push_back(kSelection);
  return interfaces;
}

// False comes back before anything has been appended, so the caller can still throw the message
// away and reply with an error instead.
bool TBridge::AppendProperty(sd_bus_message* m, const TAccessible& a, const std::string& interface,
                             const std::string& name) {
  const auto appendString = [&](const std::string& value) {
    sd_.MessageAppend(m, "v", "s", value.c_str());
  };
  if (interface == kAccessible) {
    if (name == "Name")
      appendString(Name(a));
    else if (name == "Description")
      appendString(Role(a) == roleAlert ? BusText(TextBytes(a).value_or("")) : "");
    else if (name == "Locale")
      appendString("");
    else if (name == "AccessibleId")
      appendString(a.Component ? a.Component->Name() : "");
    else if (name == "ChildCount")
      sd_.MessageAppend(m, "v", "i", static_cast<int32_t>(ChildrenOf(a).size()));
    else if (name == "Parent") {
      // AppendReference writes a bare pair, so the variant around it is opened by hand. The
      // application's parent is the registry's root, which joins this tree to the desktop's.
      sd_.MessageOpenContainer(m, 'v', "(so)");
      if (a.Component)
        AppendReference(m, ParentOf(a));
      else
        sd_.MessageAppend(m, "(so)", kRegistry, kRootPath);
      sd_.MessageCloseContainer(m);
    } else
      return false;
  } else if (interface == kApplication) {
    if (name == "ToolkitName")
      appendString("tallystrip");
    else if (name == "Version")
      appendString("1");
    else if (name == "AtspiVersion")
      appendString("2.1");
    else if (name == "Id")
      sd_.MessageAppend(m, "v", "i", applicationId_);
    else
      return false;
  } else if (interface == kText) {
    // The controls count in bytes and the bus in its own offsets. BusOffset converts, and applied
    // to the full size it gives the total count.
    const std::string bytes = TextBytes(a).value_or("");
    if (name == "CharacterCount")
      sd_.MessageAppend(m, "v", "i", static_cast<int32_t>(BusOffset(bytes, bytes.size())));
    else if (name == "CaretOffset") {
      // The caret is taken to be the selection's second end, here as in SetCaretOffset and in
      // ReportChanges, so all three give clients the same position.
      size_t from = 0, to = 0;
      Selection(a, from, to);
      sd_.MessageAppend(m, "v", "i", static_cast<int32_t>(BusOffset(bytes, to)));
    } else
      return false;
  } else if (interface == kAction && name == "NActions") {
    sd_.MessageAppend(m, "v", "i", int32_t{1});
  } else if (interface == kSelection && name == "NSelectedChildren") {
    // SelectedChild gives one entry or none, so the count is never above 1.
    sd_.MessageAppend(m, "v", "i", SelectedChild(a) ? int32_t{1} : int32_t{0});
  } else {
    return false;
  }
  return true;
}

int TBridge::AnswerProperties(sd_bus_message* call, const TAccessible& a,
                              const std::string& member) {
  const char* interface = nullptr;
  const char* name = nullptr;
  if (member == "Get") {
    // A negative result goes back through Answer to sd-bus, which sends the caller an error for
    // it.
    if (sd_.MessageRead(call, "ss", &interface, &name) < 0)
      return -EINVAL;
    sd_bus_message* reply = NewReply(call);
    if (!AppendProperty(reply, a, interface, name)) {
      // The reply was begun before the name was known to be good, and only Send would have
      // released it.
      sd_.MessageUnref(reply);
      return sd_.ReplyMethodErrorf(call, "org.freedesktop.DBus.Error.UnknownProperty",
                                   "No property %s", name);
    }
    return Send(reply);
  }
  if (member == "GetAll") {
    if (sd_.MessageRead(call, "s", &interface) < 0)
      return -EINVAL;
    // Must list only names that AppendProperty knows for the interface: its result is not checked
    // below, and an unknown name would leave a dictionary entry without a value.
    static const std::map<std::string, std::vector<const char*>> kProperties{
        {kAccessible, {"Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId"}},
        {kApplication, {"ToolkitName", "Version", "AtspiVersion", "Id"}},
        {kText, {"CharacterCount", "CaretOffset"}},
        {kAction, {"NActions"}},
        {kSelection, {"NSelectedChildren"}}};
    sd_bus_message* reply = NewReply(call);
    // An interface that is not in the table gets an empty dictionary rather than an error.
    sd_.MessageOpenContainer(reply, 'a', "{sv}");
    if (const auto found = kProperties.find(interface); found != kProperties.end())
      for (const char* property : found->second) {
        sd_.MessageOpenContainer(reply, 'e', "sv");
        sd_.MessageAppend(reply, "s", property);
        AppendProperty(reply, a, interface, property);
        sd_.MessageCloseContainer(reply);
      }
    sd_.MessageCloseContainer(reply);
    return Send(reply);
  }
  if (member == "Set") {
    // Clients give the application its number; nothing else may be set.
    if (sd_.MessageRead(call, "ss", &interface, &name) >= 0 && !a.Component &&
        std::strcmp(name, "Id") == 0)
      sd_.MessageRead(call, "v", "i", &applicationId_);
    // The empty reply goes out for ignored properties too, so a client setting one sees success
    // while nothing changes.
    return Send(NewReply(call));
  }
  return 0;
}

int TBridge::AnswerAccessible(sd_bus_message* call, const TAccessible& a,
                              const std::string& member) {
  // Made before the member is known; the last branch has to release it again for a member not
  // handled here.
  sd_bus_message* reply = NewReply(call);
  if (member == "GetChildAtIndex") {
    int32_t index = 0;
    sd_.MessageRead(call, "i", &index);
    const auto children = ChildrenOf(a);
    // An index out of range, such as 3 where there are three children, is answered with a
    // reference to the application instead of an error.
    AppendReference(reply, index >= 0 && static_cast<size_t>(index) < children.size()
                               ? children[index]
                               : TAccessible{});
  } else if (member == "GetChildren") {
    sd_.MessageOpenContainer(reply, 'a', "(so)");
    for (const TAccessible& child : ChildrenOf(a))
      AppendReference(reply, child);
    sd_.MessageCloseContainer(reply);
  } else if (member == "GetIndexInParent") {
    // Stays -1 for the application and for an object not found among its parent's children.
    int32_t index = -1;
    if (a.Component) {
      // Must go through ChildrenOf, whose window order is the one GetChildAtIndex uses, so that an
      // index from here leads back to the same object.
      const auto siblings = ChildrenOf(ParentOf(a));
      for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == a)
          index = static_cast<int32_t>(i);
    }
    sd_.MessageAppend(reply, "i", index);
  } else if (member == "GetRelationSet") {
    // The 0 is the number of array elements that follow, so the array is empty.
    sd_.MessageAppend(reply, "a(ua(so))", 0);
  } else if (member == "GetRole") {
    // The value goes out as it is, so the enumerators must have the bus's role numbers.
    sd_.MessageAppend(reply, "u", static_cast<uint32_t>(Role(a)));
  } else if (member == "GetRoleName" || member == "GetLocalizedRoleName") {
    sd_.MessageAppend(reply, "s", RoleName(Role(a)));
  } else if (member == "GetState") {
    const uint64_t states = States(a);
    // The 64 state bits travel as two 32-bit words, the low one first: a state in bit 33 arrives
    // as the value 2 in the second word.
    sd_.MessageAppend(reply, "au", 2, static_cast<uint32_t>(states),
                      static_cast<uint32_t>(states >> 32));
  } else if (member == "GetAttributes") {
    sd_.MessageAppend(reply, "a{ss}", 1, "toolkit", "tallystrip");
  } else if (member == "GetApplication") {
    AppendReference(reply, TAccessible{});
  } else if (member == "GetInterfaces") {
    sd_.MessageOpenContainer(reply, 'a', "s");
    for (const char* interface : Interfaces(a))
      sd_.MessageAppend(reply, "s", interface);
    sd_.MessageCloseContainer(reply);
  } else {
    sd_.MessageUnref(reply);
    return 0;
  }
  return Send(reply);
}

int TBridge::AnswerComponent(sd_bus_message* call, const TAccessible& a,
                             const std::string& member) {
  TScreenRect r = Extents(a);
  sd_bus_message* reply = NewReply(call);
  int32_t x = 0, y = 0;
  // Stays 0, meaning the screen, for members that carry no coordinate type.
  uint32_t coordType = 0;
  if (member == "Contains")
    sd_.MessageRead(call, "iiu", &x, &y, &coordType);
  else if (member == "GetExtents" || member == "GetPosition")
    sd_.MessageRead(call, "u", &coordType);
  // The rectangle is moved into the client's system, so Contains can compare the point as it came.
  // A control at 300,200 in a window at 250,150 becomes 50,50; with a width of 34 it holds x from
  // 50 to 83, its right edge being left out.
  if (coordType == kWindowCoordinates) {
    const TScreenRect window = WindowExtents(a);
    r.X -= window.X;
    r.Y -= window.Y;
  }
  if (member == "GetExtents")
    sd_.MessageAppend(reply, "(iiii)", r.X, r.Y, r.Width, r.Height);
  else if (member == "GetPosition")
    sd_.MessageAppend(reply, "ii", r.X, r.Y);
  else if (member == "GetSize")
    sd_.MessageAppend(reply, "ii", r.Width, r.Height);
  else if (member == "Contains")
    sd_.MessageAppend(reply, "b", x >= r.X && y >= r.Y && x < r.X + r.Width && y < r.Y + r.Height);
  else if (member == "GetLayer")
    sd_.MessageAppend(reply, "u", a.Component && Role(a) >= roleDialog ? 3u : 7u);
  else if (member == "GetMDIZOrder")
    sd_.MessageAppend(reply, "n", int16_t{0});
  else if (member == "GetAlpha")
    sd_.MessageAppend(reply, "d", 1.0);
  else {
    sd_.MessageUnref(reply);
    return 0;
  }
  return Send(reply);
}

int TBridge::AnswerAction(sd_bus_message* call, const TAccessible& a, const std::string& member) {
  // Each object has the single action "click", so the action index that calls may carry is not
  // read.
  sd_bus_message* reply = NewReply(call);
  if (member == "GetActions") {
    sd_.MessageAppend(reply, "a(sss)", 1, "click", "", AccessKey(a).c_str());
  } else if (member == "GetName" || member == "GetLocalizedName") {
    sd_.MessageAppend(reply, "s", "click");
  } else if (member == "GetDescription") {
    sd_.MessageAppend(reply, "s", "");
  } else if (member == "GetKeyBinding") {
    sd_.MessageAppend(reply, "s", AccessKey(a).c_str());
  } else if (member == "DoAction") {
    // A click may open a modal window whose loop runs until it closes: the
    // answer goes first, and the click runs at the loop's next turn.
    clicks_.push_back(PathOf(a));
    // What waits is the path, not the object: ClickLater looks it up again, so a control that has
    // gone by then is not clicked.
    Fl::add_timeout(0, ClickLater, this);
    // True says that the click is queued, not that it has been done.
    sd_.MessageAppend(reply, "b", 1);
  } else {
    sd_.MessageUnref(reply);
    return 0;
  }
  return Send(reply);
}

// One click a turn: a click may run a modal loop in which the bridge stops,
// so nothing of the bridge is used after it.
void TBridge::ClickLater(void* self) {
  auto& b = *static_cast<TBridge*>(self);
  // Time-outs can outnumber clicks. Two DoAction calls add two, and the first one to run adds a
  // third for the click still waiting; the third then finds the list empty.
  if (b.clicks_.empty())
    return;
  const std::optional<TAccessible> a = b.FromPath(b.clicks_.front());
  // The entry is removed and the next time-out set before the click, since Click may not return
  // until a modal window closes. Clicks still queued can then run inside that window's loop.
  b.clicks_.erase(b.clicks_.begin());
  if (!b.clicks_.empty())
    Fl::add_timeout(0, ClickLater, self);
  if (a)
    Click(*a);
}

int TBridge::AnswerText(sd_bus_message* call, const TAccessible& a, const std::string& member) {
  // Calls on the text object take the offsets as the bus gives them, while those that reach the
  // control work in bytes and need ByteOffset or BusOffset in between.
  const std::string bytes = TextBytes(a).value_or("");
  const TAccessibleText text(bytes);
  sd_bus_message* reply = NewReply(call);
  const auto appendRange = [&](TTextRange range) {
    sd_.MessageAppend(reply, "sii", text.Range(range.From, range.To).c_str(),
                      static_cast<int32_t>(range.From), static_cast<int32_t>(range.To));
  };
  int32_t offset = 0, end = 0;
  uint32_t kind = 0;
  if (member == "GetText") {
    sd_.MessageRead(call, "ii", &offset, &end);
    // A negative end means up to the end of the text, so an end of -1 becomes the largest possible
    // one.
    sd_.MessageAppend(reply, "s", text.Range(offset, end < 0 ? SIZE_MAX : end).c_str());
  } else if (member == "GetCharacterAtOffset") {
    sd_.MessageRead(call, "i", &offset);
    sd_.MessageAppend(reply, "i", static_cast<int32_t>(text.CharacterAt(offset)));
  } else if (member == "GetTextAtOffset" || member == "GetTextBeforeOffset" ||
             member == "GetTextAfterOffset") {
    sd_.MessageRead(call, "iu", &offset, &kind);
    // The three members differ only in which unit they want, counted from the one holding the
    // offset: -1 the one before, 0 that one, 1 the one after.
    const int shift = member == "GetTextAtOffset" ? 0 : member == "GetTextBeforeOffset" ? -1 : 1;
    appendRange(text.BoundaryRange(offset, static_cast<TTextBoundary>(kind), shift));
  } else if (member == "GetStringAtOffset") {
    sd_.MessageRead(call, "iu", &offset, &kind);
    appendRange(text.GranularityRange(offset, kind));
  } else if (member == "GetNSelections") {
    size_t from = 0, to = 0;
    Selection(a, from, to);
    // An empty selection is only a caret and counts as none; otherwise there is exactly one.
    sd_.MessageAppend(reply, "i", from == to ? 0 : 1);
  } else if (member == "GetSelection") {
    size_t from = 0, to = 0;
    Selection(a, from, to);
    sd_.MessageAppend(reply, "ii", static_cast<int32_t>(BusOffset(bytes, from)),
                      static_cast<int32_t>(BusOffset(bytes, to)));
  } else if (member == "SetSelection" || member == "AddSelection") {
    // SetSelection puts a selection number before the two offsets. With one selection at most its
    // value does not matter, but it has to be read to reach the offsets behind it.
    int32_t index = 0;
    if (member == "SetSelection")
      sd_.MessageRead(call, "i", &index);
    sd_.MessageRead(call, "ii", &offset, &end);
    SetSelection(a, ByteOffset(bytes, offset), ByteOffset(bytes, end));
    sd_.MessageAppend(reply, "b", 1);
  } else if (member == "RemoveSelection" || member == "SetCaretOffset") {
    // Both members collapse the selection to one place. In one-byte text with 2 to 5 selected,
    // RemoveSelection leaves the caret at 5, while SetCaretOffset with 3 puts it at 3.
    size_t from = 0, to = 0;
    Selection(a, from, to);
    if (member == "SetCaretOffset") {
      sd_.MessageRead(call, "i", &offset);
      to = ByteOffset(bytes, offset);
    }
    SetSelection(a, to, to);
    sd_.MessageAppend(reply, "b", 1);
  } else if (member == "GetAttributes" || member == "GetAttributeRun") {
    sd_.MessageRead(call, "i", &offset);
    // No attributes, as the first 0 says, in a single run from 0 to the text's length, whatever
    // offset was asked for.
    sd_.MessageAppend(reply, "a{ss}ii", 0, 0, static_cast<int32_t>(text.Length()));
  } else if (member == "GetDefaultAttributes" || member == "GetDefaultAttributeSet") {
    sd_.MessageAppend(reply, "a{ss}", 0);
  } else if (member == "GetCharacterExtents" || member == "GetRangeExtents") {
    uint32_t coordType = 0;
    if (member == "GetCharacterExtents") {
      sd_.MessageRead(call, "iu", &offset, &coordType);
      // A character is handled as the range of length one that starts at it.
      end = offset + 1;
    } else {
      sd_.MessageRead(call, "iiu", &offset, &end, &coordType);
    }
    // Characters out of view have no box: all -1, as the bus's clients take it.
    const std::optional<TScreenRect> r =
        TextExtents(a, ByteOffset(bytes, offset), ByteOffset(bytes, end));
    const TScreenRect origin = coordType == kWindowCoordinates ? WindowExtents(a) : TScreenRect{};
    if (r)
      sd_.MessageAppend(reply, "iiii", r->X - origin.X, r->Y - origin.Y, r->Width, r->Height);
    else
      sd_.MessageAppend(reply, "iiii", -1, -1, -1, -1);
  } else if (member == "GetOffsetAtPoint") {
    int32_t x = 0, y = 0;
    uint32_t coordType = 0;
    sd_.MessageRead(call, "iiu", &x, &y, &coordType);
    // The opposite of the extents above: the client's point is moved to the screen. In a window at
    // 250,150 the point 50,50 is looked up at 300,200.
    const TScreenRect origin = coordType == kWindowCoordinates ? WindowExtents(a) : TScreenRect{};
    const std::optional<size_t> at = OffsetAtPoint(a, origin.X + x, origin.Y + y);
    // -1 tells the client that there is no text at the point.
    sd_.MessageAppend(reply, "i", at ? static_cast<int32_t>(BusOffset(bytes, *at)) : -1);
  } else {
    sd_.MessageUnref(reply);
    return 0;
  }
  return Send(reply);
}

int TBridge::AnswerEditableText(sd_bus_message* call, const TAccessible& a,
                                const std::string& member) {
  const std::string bytes = TextBytes(a).value_or("");
  int32_t from = 0, to = 0, length = 0;
  // Points to an empty text until a read succeeds; afterwards it points into the call's message,
  // which owns the string and lives as long as this call.
  const char* typed = "";
  if (member == "SetTextContents") {
    sd_.MessageRead(call, "s", &typed);
    // All three members are replacements of a byte range: this one covers the whole text, an
    // insertion an empty range, and a deletion puts nothing in its place.
    ReplaceText(a, 0, bytes.size(), typed);
  } else if (member == "InsertText") {
    sd_.MessageRead(call, "isi", &from, &typed, &length);
    const size_t at = ByteOffset(bytes, from);
    ReplaceText(a, at, at, typed);
  } else if (member == "DeleteText") {
    sd_.MessageRead(call, "ii", &from, &to);
    ReplaceText(a, ByteOffset(bytes, from), ByteOffset(bytes, to), "");
  } else {
    return 0;
  }
  // Made after the change, unlike in the other answers, so an unknown member above leaves no
  // message to release.
  sd_bus_message* reply = NewReply(call);
  sd_.MessageAppend(reply, "b", 1);
  return Send(reply);
}

// Read only: a list's keys do more than select (the picker shows the file), so
// a selection is made by the keys, not over the bus.
int TBridge::AnswerSelection(sd_bus_message* call, const TAccessible& a,
                             const std::string& member) {
  const std::optional<TAccessible> selected = SelectedChild(a);
  int32_t index = 0;
  sd_.MessageRead(call, "i", &index);
  sd_bus_message* reply = NewReply(call);
  // The two members count differently. GetSelectedChild numbers the selected entries, so only 0
  // can exist, while IsChildSelected numbers all entries. With item 4 selected, GetSelectedChild
  // for 0 gives item 4 and IsChildSelected is true for 4. With no such selection the answer is the
  // bus's null reference.
  if (member == "GetSelectedChild" && index == 0 && selected)
    AppendReference(reply, *selected);
  else if (member == "GetSelectedChild")
    sd_.MessageAppend(reply, "(so)", "", "/org/a11y/atspi/null");
  else if (member == "IsChildSelected")
    sd_.MessageAppend(reply, "b", selected && selected->Item == index);
  else {
    sd_.MessageUnref(reply);
    return 0;
  }
  return Send(reply);
}

int TBridge::Called(sd_bus_message* call, void* self, sd_bus_error*) {
  return static_cast<TBridge*>(self)->Answer(call);
}

// Any other member returns 0, leaving sd-bus to treat the call as not handled.
int TBridge::CacheCalled(sd_bus_message* call, void* self, sd_bus_error*) {
  auto& b = *static_cast<TBridge*>(self);
  const char* member = b.sd_.MessageGetMember(call);
  if (!member || std::strcmp(member, "GetItems") != 0)
    return 0;
  sd_bus_message* reply = b.NewReply(call);
  b.sd_.MessageAppend(reply, "a((so)(so)(so)iiassusau)", 0);
  return b.Send(reply);
}

int TBridge::Answer(sd_bus_message* call) {
  uint8_t type = 0;
  // Only method calls get an answer here; 0 leaves any other message to sd-bus.
  if (sd_.MessageGetType(call, &type) < 0 || type != SD_BUS_MESSAGE_METHOD_CALL)
    return 0;
  const char* path = sd_.MessageGetPath(call);
  const char* interface = sd_.MessageGetInterface(call);
  const char* member = sd_.MessageGetMember(call);
  // Looked up before the interface is considered, so a path that is not in the present tree gets
  // UnknownObject for whatever is asked of it.
  const std::optional<TAccessible> a = path ? FromPath(path) : std::nullopt;
  if (!a)
    return sd_.ReplyMethodErrorf(call, "org.freedesktop.DBus.Error.UnknownObject", "No object %s",
                                 path ? path : "");
  // The bus lets a call leave its interface out. It then matches none of the branches and ends as
  // an unknown method.
  const std::string in = interface ? interface : "";
  const std::string m = member ? member : "";
  // Zero means that nobody has replied yet. It stays so for an unknown interface or member, and
  // for an interface this object does not have.
  int r = 0;
  if (in == kProperties)
    r = AnswerProperties(call, *a, m);
  else if (in == kAccessible)
    r = AnswerAccessible(call, *a, m);
  else if (in == kApplication && m == "GetLocale")
    r = Send([&] {
      sd_bus_message* reply = NewReply(call);
      sd_.MessageAppend(reply, "s", "");
      return reply;
    }());
  else if (in == kComponent && a->Component)
    r = AnswerComponent(call, *a, m);
  else if (in == kAction && Clickable(*a))
    r = AnswerAction(call, *a, m);
  else if (in == kText && TextBytes(*a))
    r = AnswerText(call, *a, m);
  else if (in == kEditableText && Editable(*a))
    r = AnswerEditableText(call, *a, m);
  else if (in == kSelection && HasSelection(*a))
    r = AnswerSelection(call, *a, m);
  // The single place that replies for unknown members, so the methods above must return 0 only
  // when they have sent nothing.
  if (r == 0)
    r = sd_.ReplyMethodErrorf(call, "org.freedesktop.DBus.Error.UnknownMethod", "No method %s.%s",
                              in.c_str(), m.c_str());
  // A positive result tells sd-bus that the call is dealt with; 0 would make it look further and
  // possibly send a second reply.
  return r < 0 ? r : 1;
}

// ---- Events ------------------------------------------------------------------

void TBridge::Emit(const TAccessible& source, const char* interface, const char* member,
                   const std::string& detail, int detail1, int detail2, const std::string* text,
                   const TAccessible* child) {
  sd_bus_message* m = nullptr;
  // A signal that cannot be made is dropped: the snapshot moves on, and it is not tried again.
  if (sd_.MessageNewSignal(bus_, &m, PathOf(source).c_str(), interface, member) < 0)
    return;
  // Every event has the same body: a detail text, two numbers, one variant and a reference to the
  // application.
  sd_.MessageAppend(m, "sii", detail.c_str(), detail1, detail2);
  // The variant holds a reference when a child is concerned, and otherwise a string, empty when
  // the event has no text.
  if (child) {
    sd_.MessageOpenContainer(m, 'v', "(so)");
    AppendReference(m, *child);
    sd_.MessageCloseContainer(m);
  } else {
    sd_.MessageAppend(m, "v", "s", text ? text->c_str() : "");
  }
  AppendReference(m, TAccessible{});
  Send(m);
}

void TBridge::ReportChanges() {
  // Returning before the snapshot is touched keeps it empty until the name is known, so windows
  // opened earlier are still told as new.
  if (!bus_ || uniqueName_.empty())
    return;
  TShown now;
  // Taken through ChildrenOf, so that the index sent with an added window agrees with
  // GetChildAtIndex.
  now.Windows = ChildrenOf({});
  now.Focus = FocusedAccessible();
  now.Active = ActiveWindow();
  now.Highlighted = HighlightedEntry();
  now.Expanded = ExpandedAccessible();
  // Serves the whole report. Before an object of the last snapshot gets a state event, its path is
  // looked up here, as it may have gone since.
  const auto tree = Tree();
  for (const auto& [path, entry] : tree) {
    const TAccessible& a = entry.first;
    // The application and single items are passed over, since the maps below are keyed by
    // component.
    if (!a.Component || a.Item >= 0)
      continue;
    // A list is recorded by its selection and not by its children, so entries that come and go in
    // it cause no ChildrenChanged events.
    if (HasSelection(a))
      now.Selected[a.Component] = SelectedChild(a);
    else
      now.Children[a.Component] = Children(a);
    // A long receipt is copied only when it changed.
    const std::optional<uint64_t> version = TextVersion(a);
    // Found only if the control had text in the last report; a matching version then lets its
    // bytes be taken over unread.
    const auto before = shown_.Texts.find(a.Component);
    std::shared_ptr<const std::string> bytes;
    if (version && before != shown_.Texts.end() && before->second.Version == version)
      bytes = before->second.Bytes;
    else if (auto text = TextBytes(a))
      bytes = std::make_shared<const std::string>(std::move(*text));
    if (bytes) {
      size_t from = 0, to = 0;
      Selection(a, from, to);
      now.Texts[a.Component] = {std::move(bytes), version, to};
    }
  }

  const auto contains = [](const std::vector<TAccessible>& list, const TAccessible& a) {
    return std::find(list.begin(), list.end(), a) != list.end();
  };
  for (const TAccessible& window : shown_.Windows)
    if (!contains(now.Windows, window)) {
      // The vanished window still has its number, because ids_ is cleared of lost objects only
      // after all events. Clearing it earlier would give the window a new path that no client
      // knows.
      Emit({}, kEventObject, "ChildrenChanged", "remove", 0, 0, nullptr, &window);
      Emit(window, kEventWindow, "Destroy", "", 0, 0, nullptr, nullptr);
    }
  for (size_t i = 0; i < now.Windows.size(); ++i)
    if (!contains(shown_.Windows, now.Windows[i])) {
      Emit({}, kEventObject, "ChildrenChanged", "add", static_cast<int>(i), 0, nullptr,
           &now.Windows[i]);
      Emit(now.Windows[i], kEventWindow, "Create", "", 0, 0, nullptr, nullptr);
    }
  // Controls shown or hidden in one that stays shown; those shown or hidden
  // with their window are told with it.
  for (const auto& [component, children] : now.Children) {
    const auto before = shown_.Children.find(component);
    if (before == shown_.Children.end())
      continue;
    // A removed child is told with its old place and an added one with its new place: going from
    // A, B, C to A, C, D gives a removal at 1 and an addition at 2. A mere change of order is not
    // told.
    for (size_t i = 0; i < before->second.size(); ++i)
      if (!contains(children, before->second[i]))
        Emit({component}, kEventObject, "ChildrenChanged", "remove", static_cast<int>(i), 0,
             nullptr, &before->second[i]);
    for (size_t i = 0; i < children.size(); ++i)
      if (!contains(before->second, children[i]))
        Emit({component}, kEventObject, "ChildrenChanged", "add", static_cast<int>(i), 0, nullptr,
             &children[i]);
  }
  if (now.Active != shown_.Active) {
    // A window that has left the tree was already told as destroyed, so only one still there gets
    // the deactivation.
    if (shown_.Active && tree.count(PathOf(*shown_.Active))) {
      Emit(*shown_.Active, kEventObject, "StateChanged", "active", 0, 0, nullptr, nullptr);
      Emit(*shown_.Active, kEventWindow, "Deactivate", "", 0, 0, nullptr, nullptr);
    }
    if (now.Active) {
      Emit(*now.Active, kEventObject, "StateChanged", "active", 1, 0, nullptr, nullptr);
      Emit(*now.Active, kEventWindow, "Activate", "", 0, 0, nullptr, nullptr);
    }
  }
  for (const auto& [component, text] : now.Texts) {
    const auto before = shown_.Texts.find(component);
    // Text that was not there last time is not a change; it is only recorded.
    if (before == shown_.Texts.end())
      continue;
    const TAccessible a{component};
    // Shared bytes are equal by their pointer, which spares comparing a long text. Bytes read
    // afresh have a new pointer even when nothing changed, so their content decides.
    if (before->second.Bytes != text.Bytes && *before->second.Bytes != *text.Bytes) {
      // The new name goes first: a screen reader speaks it, and may take its
      // time over the text's changes.
      if (NamedByItsText(a)) {
        const std::string name = Name(a);
        Emit(a, kEventObject, "PropertyChange", "accessible-name", 0, 0, &name, nullptr);
      }
      // Each part that is not empty gives an event of its own, the deletion first. A "5" typed
      // after "12" needs only an insertion, of length 1 at offset 2.
      const TTextChange change = TextDifference(*before->second.Bytes, *text.Bytes);
      if (!change.Removed.empty()) {
        // The string is sent as UTF-8, but the length beside it is that of the text before
        // encoding, not the number of UTF-8 bytes.
        const std::string removed = EncodeUtf8(change.Removed);
        Emit(a, kEventObject, "TextChanged", "delete", static_cast<int>(change.At),
             static_cast<int>(change.Removed.size()), &removed, nullptr);
      }
      if (!change.Inserted.empty()) {
        const std::string inserted = EncodeUtf8(change.Inserted);
        Emit(a, kEventObject, "TextChanged", "insert", static_cast<int>(change.At),
             static_cast<int>(change.Inserted.size()), &inserted, nullptr);
      }
    }
    // Outside the test for changed text, since the caret also moves on its own. It is compared in
    // bytes but sent as a bus offset.
    if (text.Caret != before->second.Caret)
      Emit(a, kEventObject, "TextCaretMoved", "",
           static_cast<int>(BusOffset(*text.Bytes, text.Caret)), 0, nullptr, nullptr);
  }
  // The entries' new states go first, since clients keep the states they have
  // read; then the entry a key selected is told as the list's new active
  // entry, so that a screen reader speaks it rather than the list.
  for (const auto& [component, selected] : now.Selected) {
    const auto before = shown_.Selected.find(component);
    // A list that was not there last time is only recorded; its selection then counts as known,
    // not as changed.
    if (before == shown_.Selected.end() || before->second == selected)
      continue;
    const TAccessible list{component};
    // Entries count as focused only while the list itself has the focus; a selection that changes
    // in any other list is told without the focused states.
    const bool focused = now.Focus == list;
    // The old entry may have been removed from the list, and then no state of it is told.
    if (const std::optional<TAccessible>& old = before->second; old && tree.count(PathOf(*old))) {
      Emit(*old, kEventObject, "StateChanged", "selected", 0, 0, nullptr, nullptr);
      if (focused)
        Emit(*old, kEventObject, "StateChanged", "focused", 0, 0, nullptr, nullptr);
    }
    if (selected) {
      Emit(*selected, kEventObject, "StateChanged", "selected", 1, 0, nullptr, nullptr);
      if (focused)
        Emit(*selected, kEventObject, "StateChanged", "focused", 1, 0, nullptr, nullptr);
      Emit(list, kEventObject, "ActiveDescendantChanged", "", 0, 0, nullptr, &*selected);
    }
    // Sent also when the selection has become empty, in which case no entry is named as the active
    // one.
    Emit(list, kEventObject, "SelectionChanged", "", 0, 0, nullptr, nullptr);
  }
  // A pop-up that opens is told before the focus moves into it, one that
  // closes after the focus has left it, so that a screen reader speaks
  // where the focus is, not the pop-up's closing; an entry's new states go
  // before the focus moves to it.
  const bool expandedChanged = now.Expanded != shown_.Expanded;
  if (expandedChanged && now.Expanded)
    Emit(*now.Expanded, kEventObject, "StateChanged", "expanded", 1, 0, nullptr, nullptr);
  if (now.Highlighted != shown_.Highlighted) {
    // The entry often goes with its pop-up; then there is nothing left to deselect.
    if (shown_.Highlighted && tree.count(PathOf(*shown_.Highlighted)))
      Emit(*shown_.Highlighted, kEventObject, "StateChanged", "selected", 0, 0, nullptr, nullptr);
    if (now.Highlighted)
      Emit(*now.Highlighted, kEventObject, "StateChanged", "selected", 1, 0, nullptr, nullptr);
  }
  if (now.Focus != shown_.Focus) {
    if (shown_.Focus && tree.count(PathOf(*shown_.Focus)))
      Emit(*shown_.Focus, kEventObject, "StateChanged", "focused", 0, 0, nullptr, nullptr);
    if (now.Focus) {
      // Moving the focus is told in two ways, as a state change and as an event of the focus
      // interface, so listeners to either one hear of it.
      Emit(*now.Focus, kEventObject, "StateChanged", "focused", 1, 0, nullptr, nullptr);
      Emit(*now.Focus, kEventFocus, "Focus", "", 0, 0, nullptr, nullptr);
    }
  }
  if (expandedChanged && shown_.Expanded && tree.count(PathOf(*shown_.Expanded)))
    Emit(*shown_.Expanded, kEventObject, "StateChanged", "expanded", 0, 0, nullptr, nullptr);
  // Objects no longer in the tree lose their numbers, so a new control at a
  // freed address is a new object.
  for (auto it = ids_.begin(); it != ids_.end();)
    it = tree.count(PathOf({it->first})) ? std::next(it) : ids_.erase(it);
  // Replaced only now, since all the comparisons above read the old snapshot. The next report
  // starts from what this one has told.
  shown_ = std::move(now);
  // The signals so far may only be queued. Pump sends what the socket takes, and Watch then waits
  // to write the rest. It stays last because it may disconnect.
  Pump();
}

} // namespace

void StartAccessibilityBridge(const std::string& busAddress) {
  const TSdBusLibrary* sd = SdBusLibrary();
  // A second start leaves the running bridge alone. A bridge that has lost its bus still exists,
  // so starting again has an effect only after StopAccessibilityBridge.
  if (!sd || bridge)
    return;
  bridge = std::make_unique<TBridge>(*sd);
  // Dropping the object on failure closes a half-opened bus and leaves the pointer null, so a
  // later start can try again.
  if (!bridge->Connect(busAddress))
    bridge.reset();
}

// Does nothing without a bridge. Otherwise the destructor takes the hooks out of the loop before
// it closes the bus.
void StopAccessibilityBridge() {
  bridge.reset();
}
