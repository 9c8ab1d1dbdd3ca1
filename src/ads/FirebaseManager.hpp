#pragma once

#include <atomic>
#include <deque>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/sdk/Analytics.hpp"

// The analytics manager on the kept-alive object "FirebaseManager". At its first activation it
// checks the analytics SDK's dependencies; after that each step of its start-up (take the app
// and install the remote defaults, fetch and activate, read the remote value into the
// coordinator) runs in a frame of its own, when the step before has set its flag. It also logs
// the game's plain named events; those logged before the app is there wait in a queue.
class FirebaseManager : public platform::BehaviourOf<FirebaseManager> {
 public:
  static constexpr const char* kRevokeConsentKey = "revoke_consent_settings_required";

  static FirebaseManager* instance;
  static void ResetStatics();

  FirebaseManager();
  FirebaseManager(const FirebaseManager& other);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  platform::sdk::analytics::App* FirebaseApp() const { return _firebaseApp; }
  void FirebaseApp(platform::sdk::analytics::App* app) { _firebaseApp = app; }
  bool IsFirebaseInitialized() const { return _firebaseApp != nullptr; }

  void LogEvent(const std::string& message);
  void LogUserTotalEarnings(double newUserEarnings);
  void FetchDataAsync();

  // The event names logged while there was no app, oldest first.
  const std::deque<std::string>& PendingEvents() const { return _messagesQueueForLog; }

  // The flags the SDK's continuations set; read by the per-frame poll (any thread may set them).
  std::atomic<bool> initFirebase{false};
  std::atomic<bool> firebaseInitialized{false};
  std::atomic<bool> fetchComplete{false};

 private:
  void InitializeFirebase();
  void InitFirebase();
  void FetchComplete(platform::sdk::analytics::TaskStatus task);
  void FetchRemoteConfigData();

  platform::sdk::analytics::App* _firebaseApp = nullptr;
  std::deque<std::string> _messagesQueueForLog;
};
