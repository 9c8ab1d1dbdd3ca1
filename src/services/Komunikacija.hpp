#pragma once

// The application-wide coordinator. It lives on the kept-alive object "Komunikacija" made by the
// loading scene; until that scene exists only its shared flags are here, and every call on the
// coordinator object is a guarded lookup of "Komunikacija" (absent: the call is skipped).
class Komunikacija {
 public:
  // True while an overlay advertisement reported by the platform side is on screen; the screens'
  // back key then asks the coordinator to take it away instead of navigating.
  static bool Chartboost;
  // Whether the device had a network connection at the last check; achievement progress is
  // counted only while it is true.
  static bool imaInternet;

  static void ResetStatics();
};
