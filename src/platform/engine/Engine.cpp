/*
 * Owns the game's objects, routines, delayed calls and scenes and drives them one frame at a time.
 * Step moves the clocks, then runs input, starts, fixed steps, updates, routines and delayed
 * calls, draws, and leaves requested destroys and scene changes to EndFrame. Callbacks may add or
 * remove things at almost any point, so behaviours, routines and delayed calls are walked by index
 * while callbacks run, and their entries are nulled or flagged first and erased later. Awake and
 * OnEnable go through RefreshBehaviour, which a suspension counter holds back while a scene or a
 * copy is being built.
 */
#include "platform/engine/Engine.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "platform/audio/AudioBackend.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/DrawSystem.hpp"
#include "platform/render/VideoBackend.hpp"
#include "platform/store/Store.hpp"

namespace platform {
namespace {

// The engine that the static accessors reach. It is a plain pointer, so it belongs to the thread
// that runs the engine; other threads read only the atomic below.
Engine* gCurrent = nullptr;
// Real time of the running engine as of its current frame, for readers on other threads.
std::atomic<double> gPublishedRealTime{0.0};

// Object ids count on across engines (a test makes many), so that no id ever names two objects.
std::atomic<std::uint64_t> gNextObjectId{1};

// Delays often arrive as floats (0.1f is 0.100000001...); rounded to the microsecond they add up
// as the decimal values the game's code wrote, so that 0.1 + 0.25 + 0.25 is due at 0.6.
double Seconds(double value) { return std::round(value * 1e6) / 1e6; }

// Clock comparisons allow for the rounding of sums of frame times (60 frames of 1/60 s must
// make one second).
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

// Runs while the exception is still being handled, so it can be rethrown here to tell its type.
// Nothing leaves this function: the coroutine goes on to its final suspend point instead of
// throwing through resume() into the frame loop.
void Routine::promise_type::unhandled_exception() {
  // The game's code raises no exceptions of its own; one escaping a routine ends that routine.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("a routine ended with an exception: ") + e.what());
  } catch (...) {
    Log::Error("a routine ended with an unknown exception");
  }
}

Engine::Engine(std::unique_ptr<VideoBackend> video, std::unique_ptr<AudioBackend> audio, Store* store)
    : video_(std::move(video)),
      audio_(std::move(audio)),
      store_(store),
      physics2d_(std::make_unique<Physics2DWorld>()),
      picking_(std::make_unique<PickWorld>(*this)),
      drawing_(std::make_unique<DrawSystem>(*this)),
      frameToDraw_(std::make_unique<RenderFrame>()) {
  // Engines nest: each remembers the one before it and the destructor puts that one back, so they
  // must be destroyed in reverse order of creation.
  previousCurrent_ = gCurrent;
  gCurrent = this;
  gPublishedRealTime.store(0.0, std::memory_order_release);
  Store::SetCurrent(store_);
  Input::Reset();
  Log::SetFrame(0);
}

Engine::~Engine() {
  // Destructors that ask for the current engine must find this one, even if another engine has
  // been made or stepped since. Objects go by their destructors here, not through DestroyTree.
  gCurrent = this;
  // Objects first (their components unregister from the subsystems), then routines.
  ++activationSuspended_;
  // Cleared before the objects themselves, so IsAlive is already false for all of them while their
  // destructors run.
  alive_.clear();
  objects_.clear();
  for (RoutineEntry& r : routines_) {
    if (r.handle) r.handle.destroy();
  }
  routines_.clear();
  gCurrent = previousCurrent_;
  // Handed back only if the current store is still this engine's; a store set by someone else
  // stays in place.
  if (Store::Current() == store_) Store::SetCurrent(gCurrent ? gCurrent->store_ : nullptr);
}

Engine& Engine::Current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

World& World::Current() { return Engine::Current(); }

World* World::CurrentOrNull() { return Engine::CurrentOrNull(); }

// Every object is made by an engine (NewObject), so its world is one.
Engine& GameObject::GetEngine() const { return static_cast<Engine&>(world_); }

// --- scenes -------------------------------------------------------------------------------

void Engine::AddScene(std::string name, std::function<void(Engine&)> build) {
  scenes_.push_back({std::move(name), std::move(build)});
}

// Only notes the index; EndFrame does the swap, so the calling object lives to the end of the
// frame. When called twice in one frame, the last valid index wins.
void Engine::LoadScene(int index) {
  if (index < 0 || index >= SceneCount()) {
    Log::Error("LoadScene: there is no scene " + std::to_string(index) + " in the build table");
    return;
  }
  pendingScene_ = index;
}

// The operation is shared between the caller and asyncLoads_, so the load goes on even if the
// caller drops its pointer. EndFrame counts its frames down and sets its progress.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int index) {
  auto op = std::make_shared<AsyncOperation>();
  if (index < 0 || index >= SceneCount()) {
    Log::Error("LoadSceneAsync: there is no scene " + std::to_string(index) + " in the build table");
    return op;  // never done, as a load that cannot happen
  }
  op->sceneIndex_ = index;
  op->framesLeft_ = kAsyncLoadFrames;
  asyncLoads_.push_back(op);
  return op;
}

// Swaps scenes inside the call instead of at the end of the frame. It must not be called from an
// object of the loaded scene, which would be freed while its own code is running.
void Engine::LoadSceneNow(int index) {
  gCurrent = this;
  if (index < 0 || index >= SceneCount()) {
    Log::Error("LoadSceneNow: there is no scene " + std::to_string(index) + " in the build table");
    return;
  }
  UnloadScene();
  BuildScene(index);
}

std::string Engine::ActiveSceneName() const {
  return activeScene_ >= 0 ? scenes_[static_cast<std::size_t>(activeScene_)].name : std::string();
}

void Engine::UnloadScene() {
  // Copied because DestroyTree takes each root out of the very list it came from. Templates go
  // with the scene; kept-alive roots are not touched.
  const std::vector<GameObject*> roots = sceneRoots_;
  for (GameObject* root : roots) DestroyNow(root);
  const std::vector<GameObject*> templates = templateRoots_;
  for (GameObject* root : templates) DestroyNow(root);
}

void Engine::BuildScene(int index) {
  // Every object of the scene exists before the first Awake runs.
  ++activationSuspended_;
  activeScene_ = index;
  // Marks where this scene's kept-alive roots begin. With 2 roots kept from earlier scenes and one
  // more made by the build, only the entry at index 2 is activated below; the earlier two are
  // already awake.
  const std::size_t keptBefore = keptRoots_.size();
  scenes_[static_cast<std::size_t>(index)].build(*this);
  --activationSuspended_;
  // The scene's objects, and those it made kept-alive while it was built.
  std::vector<GameObject*> roots = sceneRoots_;
  // The min keeps the start within the list should the build have made it shorter than it was.
  roots.insert(roots.end(),
               keptRoots_.begin() + static_cast<std::ptrdiff_t>(std::min(keptBefore, keptRoots_.size())),
               keptRoots_.end());
  for (GameObject* root : roots) {
    // Waking one root runs game code that may remove another, so each pointer of the snapshot is
    // checked before use.
    if (IsAlive(root)) ActivateTree(*root);
  }
  Log::Debug("scene " + std::to_string(index) + " (" + ActiveSceneName() + ") loaded");
}

// --- objects ------------------------------------------------------------------------------

GameObject* Engine::NewObject(std::string name, GameObject* parent, ObjectKind kind) {
  // A child takes the kind of a template or kept-alive parent whatever was asked for, so a whole
  // tree shares its root's fate on a scene change. Under a scene parent the requested kind stands.
  if (parent && parent->Kind() != ObjectKind::Scene) kind = parent->Kind();
  std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name), kind));
  GameObject* object = owned.get();
  // Serials are not reused, while a freed object's address may be. Relaxed order is enough, as
  // only uniqueness matters.
  object->serial_ = gNextObjectId.fetch_add(1, std::memory_order_relaxed);
  objects_.emplace(object->serial_, std::move(owned));
  alive_.insert(object);
  byName_[object->name_].push_back(object);
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(object);
  } else {
    RootsOf(kind).push_back(object);
  }
  // Templates are inactive from the start, so Find passes over them and their behaviours do not
  // wake. Other objects start with their parent's state, or active when they are roots.
  object->activeInHierarchy_ = kind != ObjectKind::Template && (parent ? parent->activeInHierarchy_ : true);
  return object;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, ObjectKind::Scene);
}

GameObject* Engine::CreateTemplate(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, ObjectKind::Template);
}

std::vector<GameObject*>& Engine::RootsOf(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Scene: return sceneRoots_;
    case ObjectKind::KeptAlive: return keptRoots_;
    case ObjectKind::Template: return templateRoots_;
  }
  return sceneRoots_;
}

const std::vector<GameObject*>* Engine::RootsOfConst(ObjectKind kind) const {
  switch (kind) {
    case ObjectKind::Scene: return &sceneRoots_;
    case ObjectKind::KeptAlive: return &keptRoots_;
    case ObjectKind::Template: return &templateRoots_;
  }
  return nullptr;
}

// Looks the pointer up without reading through it, so it may be asked about an object that is
// already freed.
bool Engine::IsAlive(const GameObject* object) const { return object && alive_.count(object) != 0; }

GameObject* Engine::FindById(std::uint64_t id) const {
  const auto it = objects_.find(id);
  return it != objects_.end() ? it->second.get() : nullptr;
}

// Turns a stored id into a pointer at the moment of use, giving null once the object is gone.
// Numbering starts at 1, which leaves 0 free to mean no object.
GameObject* LiveObject(std::uint64_t id) {
  if (id == 0 || gCurrent == nullptr) return nullptr;
  return gCurrent->FindById(id);
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> out = sceneRoots_;
  out.insert(out.end(), keptRoots_.begin(), keptRoots_.end());
  return out;
}

// Finds active objects only. For "A/B/C" it finds A through this same method and hands "B/C" to
// FindChild; the object found there must be active as well.
GameObject* Engine::Find(std::string_view name) const {
  const auto slash = name.find('/');
  if (slash != std::string_view::npos) {
    GameObject* head = Find(name.substr(0, slash));
    if (!head) return nullptr;
    GameObject* child = head->FindChild(name.substr(slash + 1));
    return child && child->ActiveInHierarchy() ? child : nullptr;
  }
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return nullptr;
  // A single active match needs no search of the tree. With several, the order of the name list
  // cannot decide, because renaming an object moves it to the end, so the tree is walked instead.
  GameObject* only = nullptr;
  int count = 0;
  for (GameObject* o : it->second) {
    if (o->ActiveInHierarchy()) {
      only = o;
      ++count;
    }
  }
  if (count <= 1) return only;
  return FindFirstActiveInOrder(name);
}

GameObject* Engine::FindFirstActiveInOrder(std::string_view name) const {
  // Depth first in creation order: the loaded scene, then the kept-alive objects.
  std::vector<GameObject*> stack;
  for (const std::vector<GameObject*>* roots : {&sceneRoots_, &keptRoots_}) {
    // Pushed in reverse so that the first root comes off the stack first; children are pushed the
    // same way below.
    for (auto r = roots->rbegin(); r != roots->rend(); ++r) stack.push_back(*r);
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->ActiveInHierarchy()) continue;  // nothing below a switched-off object is active
      if (o->Name() == name) return o;
      for (auto c = o->children_.rbegin(); c != o->children_.rend(); ++c) stack.push_back(*c);
    }
  }
  return nullptr;
}

// Expects object.name_ to hold the new name already. Empty lists are dropped, so names no longer
// in use do not pile up in the index.
void Engine::OnNameChanged(GameObject& object, const std::string& oldName) {
  auto& list = byName_[oldName];
  list.erase(std::remove(list.begin(), list.end(), &object), list.end());
  if (list.empty()) byName_.erase(oldName);
  byName_[object.name_].push_back(&object);
}

// Expects object.parent_ to hold the new parent already. It keeps the rule that an object stands
// in a root list exactly while it has no parent.
void Engine::OnParentChanged(GameObject& object, GameObject* oldParent) {
  const ObjectKind kind = object.kind_;
  if (!oldParent) {
    auto& roots = RootsOf(kind);
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
  }
  if (!object.parent_) RootsOf(kind).push_back(&object);
}

// Copies an object, its components and its children, depth first. Callers must suspend activation:
// Attach would otherwise wake each component before the rest of the tree exists.
GameObject* Engine::CopyTree(const GameObject& original, GameObject* parent) {
  // A copy without a parent is a scene object even when the original is a template; this is how a
  // template yields live objects.
  GameObject* copy = NewObject(original.name_, parent, parent ? parent->Kind() : ObjectKind::Scene);
  copy->activeSelf_ = original.activeSelf_;
  copy->layer_ = original.layer_;
  copy->tag_ = original.tag_;
  copy->transform_.CopyLocalFrom(original.transform_);
  for (const auto& c : original.components_) copy->Attach(c->Clone());
  for (const GameObject* child : original.children_) {
    // Children already waiting for their destruction are not carried over into the copy.
    if (!child->destroyRequested_) CopyTree(*child, copy);
  }
  return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent,
                                std::optional<Placement> placement) {
  // Holds back Awake until the copy is complete and placed, so behaviours see their final position
  // and all their children.
  ++activationSuspended_;
  GameObject* copy = CopyTree(original, parent);
  if (parent) copy->transform_.MarkDirty();
  if (placement) {
    copy->transform_.SetPosition(placement->position);
    copy->transform_.SetEulerAngles(placement->eulerAngles);
  }
  --activationSuspended_;
  // During a scene build the counter is still above zero, and BuildScene wakes the copy together
  // with the rest of the scene.
  if (!ActivationSuspended()) ActivateTree(*copy);
  return copy;
}

void Engine::ActivateTree(GameObject& root) {
  // Recompute the active flags top down, then wake each object's behaviours in tree order.
  root.RefreshActive(root.parent_ ? root.parent_->activeInHierarchy_ : true);
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!IsAlive(o)) continue;
    // Listed first because Awake may attach components and so change components_. Those added on
    // the way are refreshed by OnComponentAttached.
    std::vector<Behaviour*> behaviours;
    for (auto& c : o->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    }
    for (Behaviour* b : behaviours) {
      if (!b->destroyed_) RefreshBehaviour(*b);
    }
    // Read after the behaviours woke, so children they created are visited too. A second
    // RefreshBehaviour does no harm, as awake_ and live_ stop repeated callbacks.
    for (auto c = o->children_.rbegin(); c != o->children_.rend(); ++c) stack.push_back(*c);
  }
}

void Engine::OnComponentAttached(Component& component) {
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    // The order of attachment is also the order in which Update, LateUpdate and FixedUpdate are
    // called.
    behaviours_.push_back(b);
    if (!ActivationSuspended()) RefreshBehaviour(*b);
  }
}

// Brings a behaviour in line with its object's active state and its own enabled flag, and may be
// called at any time. Awake runs once, when the object is first active, even if the behaviour is
// disabled; OnEnable and OnDisable follow each change of live_.
void Engine::RefreshBehaviour(Behaviour& b) {
  if (b.destroyed_) return;
  GameObject& o = b.GetGameObject();
  const bool objectActive = o.ActiveInHierarchy();
  if (objectActive && !b.awake_) {
    // Set before the call, so that a refresh triggered from within Awake does not run it again.
    // live_ is set ahead of its callbacks for the same reason.
    b.awake_ = true;
    b.Awake();
    // Awake may have destroyed the behaviour or switched off its object; OnEnable must not follow
    // then.
    if (b.destroyed_ || !o.ActiveInHierarchy()) {
      if (!o.ActiveInHierarchy()) StopRoutinesOf(b), CancelInvokes(b, {}, true);
      return;
    }
  }
  const bool shouldBeLive = b.enabled_ && o.ActiveInHierarchy();
  if (shouldBeLive && !b.live_) {
    b.live_ = true;
    // Start is only queued here and runs later in ProcessStarts. The two flags keep a behaviour
    // switched off and on again from being queued or started twice.
    if (!b.started_ && !b.startQueued_) {
      b.startQueued_ = true;
      startQueue_.push_back(&b);
    }
    b.OnEnable();
  } else if (!shouldBeLive && b.live_) {
    b.live_ = false;
    b.OnDisable();
  }
  // Only an inactive object ends routines and delayed calls. Disabling just the behaviour leaves
  // them running.
  if (!o.ActiveInHierarchy()) {
    StopRoutinesOf(b);
    CancelInvokes(b, {}, true);
  }
}

void Engine::Destroy(GameObject* object, float delay) {
  if (!IsAlive(object)) return;
  if (delay > 0) {
    // Kept by serial instead of pointer, because the object may be gone, and its address in use
    // again, when the time comes.
    delayedDestroys_.push_back({object->serial_, GameTime() + Seconds(delay)});
    return;
  }
  // Several requests for one object in a frame queue it once. It stays usable until EndFrame
  // destroys it.
  if (object->destroyRequested_) return;
  object->destroyRequested_ = true;
  pendingDestroys_.push_back(object);
}

void Engine::DestroyNow(GameObject* object) {
  if (!IsAlive(object)) return;
  // Switch the tree off first, so OnDisable runs everywhere before any OnDestroy.
  object->destroyRequested_ = true;
  object->RefreshActive(false);
  DestroyTree(object);
}

void Engine::DestroyTree(GameObject* object) {
  // Copied because each child removes itself from children_. Children go first, so OnDestroy runs
  // from the leaves up to the root.
  const std::vector<GameObject*> children = object->children_;
  for (GameObject* child : children) DestroyTree(child);
  for (auto& c : object->components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      if (b->live_) {
        b->live_ = false;
        b->OnDisable();
      }
      // A behaviour that never woke gets no OnDestroy.
      if (b->awake_) b->OnDestroy();
      b->destroyed_ = true;
      StopRoutinesOf(*b);
      CancelInvokes(*b, {}, true);
      // Nulled instead of erased, because a loop over these lists may be running further up the
      // call stack and relies on its indexes. EndFrame and ProcessStarts drop the nulls.
      std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
      std::replace(startQueue_.begin(), startQueue_.end(), b, static_cast<Behaviour*>(nullptr));
    }
  }
  if (object->parent_) {
    auto& siblings = object->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
  } else {
    auto& roots = RootsOf(object->kind_);
    roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
  }
  auto& named = byName_[object->name_];
  named.erase(std::remove(named.begin(), named.end(), object), named.end());
  if (named.empty()) byName_.erase(object->name_);
  std::replace(pendingDestroys_.begin(), pendingDestroys_.end(), object, static_cast<GameObject*>(nullptr));
  // The object leaves alive_ before it is freed, so IsAlive is false while its components are
  // destructed. Nothing may use it after the next line.
  alive_.erase(object);
  objects_.erase(object->serial_);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!IsAlive(object)) return;
  while (object->parent_) object = object->parent_;
  // By now object is the root of its tree. A child cannot outlive its parent, so keeping one
  // object keeps the whole tree.
  if (object->kind_ == ObjectKind::KeptAlive) return;
  auto& roots = RootsOf(object->kind_);
  roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
  keptRoots_.push_back(object);
  // Every descendant changes kind too, since a later detach or destroy picks the root list by the
  // object's own kind.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->kind_ = ObjectKind::KeptAlive;
    for (GameObject* c : o->children_) stack.push_back(c);
  }
}

// --- routines and delayed calls -------------------------------------------------------------

RoutineId Engine::StartRoutine(Behaviour& owner, Routine routine) {
  if (!owner.GetGameObject().ActiveInHierarchy()) {
    Log::Warning("a routine cannot start on " + owner.GetGameObject().Name() +
                 " because the object is switched off");
    return {};
  }
  // Ownership of the coroutine passes to the routine table; SweepRoutines or the destructor frees
  // it.
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  const std::uint64_t id = nextRoutineId_++;
  routines_.push_back({id, 0, &owner, handle, false, false});
  // The first part runs at once, so when this returns the routine has reached its first wait or
  // has already ended.
  ResumeRoutine(routines_.size() - 1);
  return RoutineId{id};
}

// Runs one routine up to its next wait and records what it waits for. The index stays valid while
// other routines are started inside, because entries are only appended here and SweepRoutines runs
// outside any routine.
void Engine::ResumeRoutine(std::size_t index) {
  Routine::Handle handle = routines_[index].handle;
  // Keeps a nested call from resuming the routine again, and a sweep from destroying its frame,
  // while it is on the stack.
  routines_[index].running = true;
  handle.resume();
  // The vector may have grown while the routine ran: look the entry up again.
  RoutineEntry* entry = &routines_[index];
  entry->running = false;
  if (entry->finished) return;  // stopped while it ran
  if (handle.done()) {
    entry->finished = true;
    return;
  }
  auto& p = handle.promise();
  p.frame = frame_;
  switch (p.wait) {
    case WaitKind::GameTime: p.until = GameTime() + Seconds(p.seconds); break;
    case WaitKind::RealTime: p.until = realTime_ + Seconds(p.seconds); break;
    // A routine waited on gets an entry of its own and starts at once; the parent holds only its
    // id. The exchange empties the parent's handle, so the child's frame has a single owner.
    case WaitKind::Routine: {
      Routine::Handle child = std::exchange(p.pendingChildHandle, {});
      const std::uint64_t childId = nextRoutineId_++;
      p.child = childId;
      // Read before push_back, which may move the vector and leave entry dangling.
      Behaviour* owner = entry->owner;
      const std::uint64_t parentId = entry->id;
      routines_.push_back({childId, parentId, owner, child, false, false});
      ResumeRoutine(routines_.size() - 1);
      break;
    }
    default: break;
  }
}

bool Engine::RoutineDue(const RoutineEntry& e, bool endOfFrame) const {
  const auto& p = e.handle.promise();
  // Comes before the frame check, so a routine that asks in Update to wait for the end of the
  // frame resumes at the end of that same frame.
  if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
  if (p.frame >= frame_) return false;  // never again in the frame in which it suspended
  switch (p.wait) {
    case WaitKind::GameTime: return gameTime_ + kTimeEpsilon >= p.until;
    case WaitKind::RealTime: return realTime_ + kTimeEpsilon >= p.until;
    case WaitKind::NextFrame:
    case WaitKind::None: return true;
    case WaitKind::EndOfFrame: return false;
    case WaitKind::Routine:
      for (const RoutineEntry& other : routines_) {
        if (other.id == p.child) return other.finished;
      }
      return true;  // the child is gone
  }
  return false;
}

void Engine::RunRoutines(bool endOfFrame) {
  // Routines started during the pass have already run their first part; the fixed count leaves
  // them for a later pass.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (routines_[i].finished || routines_[i].running) continue;
    if (RoutineDue(routines_[i], endOfFrame)) ResumeRoutine(i);
  }
}

void Engine::SweepRoutines() {
  // A routine stopped while it runs is finished but still on the stack, so it must not be freed
  // yet.
  auto isDone = [](const RoutineEntry& e) { return e.finished && !e.running; };
  for (RoutineEntry& e : routines_) {
    if (isDone(e) && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  }
  // Parents waiting on a finished child resume by its absence, so finished entries may go.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), isDone), routines_.end());
}

// Only sets a flag, which lets a routine stop itself. Its frame is freed at the next sweep.
void Engine::StopRoutine(RoutineId id) {
  for (RoutineEntry& e : routines_) {
    if (e.id == id.value) e.finished = true;
  }
}

void Engine::StopRoutinesOf(const Behaviour& owner) {
  for (RoutineEntry& e : routines_) {
    if (e.owner == &owner) e.finished = true;
  }
}

void Engine::AddInvoke(Behaviour& owner, std::string name, std::function<void()> call, double delay,
                       double repeat) {
  if (!owner.GetGameObject().ActiveInHierarchy()) {
    Log::Warning("a delayed call cannot start on " + owner.GetGameObject().Name() +
                 " because the object is switched off");
    return;
  }
  // A negative delay counts as 0, and the recorded frame keeps even a delay of 0 from running
  // before the next frame. A repeat of 0 or less means a single call.
  invokes_.push_back({nextInvokeId_++, &owner, std::move(name), std::move(call),
                      GameTime() + Seconds(std::max(0.0, delay)), repeat > 0 ? Seconds(repeat) : repeat,
                      frame_, false});
}

void Engine::CancelInvokes(const Behaviour& owner, std::string_view name, bool all) {
  for (InvokeEntry& e : invokes_) {
    if (e.owner == &owner && (all || e.name == name)) e.cancelled = true;
  }
}

// An empty name asks whether the owner has any delayed call waiting.
bool Engine::IsInvoking(const Behaviour& owner, std::string_view name) const {
  for (const InvokeEntry& e : invokes_) {
    if (e.owner == &owner && !e.cancelled && (name.empty() || e.name == name)) return true;
  }
  return false;
}

void Engine::RunInvokes() {
  const std::size_t count = invokes_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (invokes_[i].cancelled || invokes_[i].frame >= frame_) continue;
    if (gameTime_ + kTimeEpsilon < invokes_[i].due) continue;
    std::function<void()> call = invokes_[i].call;  // the call may add invokes
    // Rescheduled from the due time, not from now, so lateness does not add up: due at 1.0 with a
    // repeat of 0.5 and run at 1.02, it is next due at 1.5. This happens before the call, so the
    // call can still cancel its own repeats.
    if (invokes_[i].repeat > 0) {
      invokes_[i].due += invokes_[i].repeat;
    } else {
      invokes_[i].cancelled = true;
    }
    call();
  }
  invokes_.erase(
      std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
      invokes_.end());
}

// --- the frame ----------------------------------------------------------------------------

void Engine::QueueInput(const InputEvent& event) { queuedInput_.push_back(event); }

float Engine::DeltaTime() const {
  return static_cast<float>(inFixedStep_ ? Time::kFixedDeltaTime : deltaTime_);
}

int Engine::ScreenWidth() const { return video_->Width(); }
int Engine::ScreenHeight() const { return video_->Height(); }

void Engine::SetApplicationPaused(bool paused) {
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  // Every live behaviour hears of the focus change before any hears of the pause. Behaviours
  // attached by these callbacks lie beyond the count and are not told.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->live_) b->OnApplicationFocus(!paused);
  }
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->live_) b->OnApplicationPause(paused);
  }
  // Saved after the callbacks, so values they wrote on being paused are included.
  if (paused && store_) store_->Save();
}

void Engine::RequestScreenshot(std::string path) { screenshotRequests_.push_back(std::move(path)); }

void Engine::ApplyEvents() {
  // Events held back in the last frame go in first, and those given to QueueInput are appended
  // last.
  std::vector<InputEvent> events = std::move(deferredInput_);
  deferredInput_.clear();
  video_->PollEvents(events);
  events.insert(events.end(), queuedInput_.begin(), queuedInput_.end());
  queuedInput_.clear();
  // Only the events this frame consumes; those held back for the next frame are applied there,
  // so that each lifecycle change happens exactly once.
  const std::size_t consumed = Input::BeginFrame(events, video_->Height(), deferredInput_);
  for (std::size_t i = 0; i < consumed; ++i) {
    const InputEvent& e = events[i];
    switch (e.type) {
      case InputEvent::Type::Background: SetApplicationPaused(true); break;
      case InputEvent::Type::Foreground: SetApplicationPaused(false); break;
      case InputEvent::Type::Quit: quitRequested_ = true; break;
      default: break;
    }
  }
}

void Engine::ProcessStarts() {
  // Starts may switch on further behaviours, which queue behind and start in this same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i];
    // A behaviour switched off before its Start keeps its place with startQueued_ still set, so
    // switching it on again does not queue it twice.
    if (!b || b->started_ || !b->live_) continue;
    b->started_ = true;
    b->startQueued_ = false;
    b->Start();
  }
  // Those not live yet keep their place until they are.
  startQueue_.erase(
      std::remove_if(startQueue_.begin(), startQueue_.end(), [](Behaviour* b) { return !b || b->started_; }),
      startQueue_.end());
}

void Engine::RunFixedSteps() {
  fixedStepsThisFrame_ = 0;
  // Takes as many whole steps as game time has room for. At 60 frames a second game time reads
  // 0.0167, 0.0333 and 0.05, giving no step, one to 0.02 and one to 0.04. At a time scale of 1 the
  // cap on frame time limits this to 17 steps a frame.
  while (fixedTime_ + Time::kFixedDeltaTime <= gameTime_ + kTimeEpsilon) {
    fixedTime_ += Time::kFixedDeltaTime;
    ++fixedStepsThisFrame_;
    inFixedStep_ = true;
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->hasFixedUpdate_ && b->live_ && b->started_) b->FixedUpdate();
    }
    // Physics steps after all FixedUpdate calls, so it works with what they have just set.
    physics2d_->Step();
    inFixedStep_ = false;
  }
}

void Engine::Step(double realDeltaSeconds) {
  gCurrent = this;
  Store::SetCurrent(store_);
  ++frame_;
  Log::SetFrame(frame_);
  realDeltaSeconds = std::max(0.0, realDeltaSeconds);
  realTime_ += realDeltaSeconds;
  gPublishedRealTime.store(realTime_, std::memory_order_release);
  unscaledDelta_ = realDeltaSeconds;
  // The cap applies before the scale and to game time only. A stall of 2 s at a scale of 0.5 adds
  // 2 s of real time but about 0.167 s of game time.
  deltaTime_ = std::min(realDeltaSeconds, Time::kMaximumDeltaTime) * timeScale_;
  gameTime_ += deltaTime_;

  ApplyEvents();
  MainThreadQueue::RunPending();
  ProcessStarts();
  RunFixedSteps();
  // Behaviours switched on by queued starts or fixed steps get their Start here, in time for this
  // frame's Update.
  ProcessStarts();

  std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->hasUpdate_ && b->live_ && b->started_) b->Update();
  }
  count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->hasLateUpdate_ && b->live_ && b->started_) b->LateUpdate();
  }

  RunRoutines(false);
  RunInvokes();
  // Swept after the delayed calls, so routines they stopped are freed as well.
  SweepRoutines();

  if (video_->WantsFrames()) {
    drawing_->Build(*frameToDraw_, video_->Width(), video_->Height(), video_->WantsHiddenPictures());
    video_->Present(*frameToDraw_);
  }
  audio_->Update(realTime_);

  EndFrame();
}

void Engine::EndFrame() {
  // The picture has been presented by now. Routines waiting for this point may still request a
  // screenshot or a destroy, and both are handled below in the same frame.
  RunRoutines(true);
  SweepRoutines();

  for (const std::string& path : screenshotRequests_) {
    if (video_->SaveScreenshot(path)) savedScreenshots_.push_back(path);
  }
  screenshotRequests_.clear();

  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (gameTime_ + kTimeEpsilon >= it->due) {
      auto found = objects_.find(it->serial);
      if (found != objects_.end()) DestroyNow(found->second.get());
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Destroying may request further destroys (from OnDestroy); those go too.
  while (!pendingDestroys_.empty()) {
    std::vector<GameObject*> batch = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (GameObject* o : batch) DestroyNow(o);
  }
  // No loop over behaviours_ is running here, so the nulls left by DestroyTree can go and the
  // indexes may shift.
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());

  int sceneToLoad = pendingScene_;
  // Cleared before the new scene is built, so a LoadScene called from one of its Awakes is kept
  // for the end of the next frame.
  pendingScene_ = -1;
  for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
    AsyncOperation& op = **it;
    --op.framesLeft_;
    // Progress rises in equal parts and ends at 0.9, not 1; done_ is what tells that the load has
    // finished.
    op.progress_ = 0.9f * static_cast<float>(kAsyncLoadFrames - op.framesLeft_) / kAsyncLoadFrames;
    if (op.framesLeft_ <= 0) {
      // A scene asked for through LoadScene goes ahead of an async load ending in the same frame;
      // among async loads the earliest request wins.
      if (sceneToLoad < 0) sceneToLoad = op.sceneIndex_;
      op.done_ = true;
      it = asyncLoads_.erase(it);
    } else {
      ++it;
    }
  }
  if (sceneToLoad >= 0) {
    UnloadScene();
    BuildScene(sceneToLoad);
  }

  // Comes last, after the OnDestroy and Awake calls of a scene change, so the store sees their
  // writes in this frame.
  if (store_) store_->EndFrame();
}

// Tells live behaviours once that the game is quitting, then saves what they wrote. The destructor
// does not call it, so the owner must do so while the objects still exist.
void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  gCurrent = this;
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->live_) b->OnApplicationQuit();
  }
  if (store_) store_->Save();
}

// --- Time ---------------------------------------------------------------------------------

float Time::DeltaTime() { return Engine::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
double Time::GameTime() { return Engine::Current().GameTime(); }
double Time::RealtimeSinceStartup() { return Engine::Current().RealTime(); }
// Pairs with the release store in Step. Unlike the other accessors it does not go through
// Engine::Current, so it needs no running engine.
double Time::RealtimeSinceStartupAnyThread() { return gPublishedRealTime.load(std::memory_order_acquire); }
float Time::TimeScale() { return Engine::Current().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
std::int64_t Time::FrameCount() { return Engine::Current().FrameCount(); }

}  // namespace platform
