#pragma once
// What back-end tasks may ask of the main window. The desktop shell provides
// it once the window exists; without one (tests, the browser harness) the
// requests do nothing.
namespace tarnwick::platform {

class MainWindowControl {
 public:
  virtual ~MainWindowControl() = default;
  // thread: any; returns at once. When the window "main" exists and is
  // hidden, brings it back (un-minimised and shown) without taking the
  // keyboard focus; a visible window is not touched. Failures are silent.
  virtual void bring_back_if_hidden() = 0;
};

}  // namespace tarnwick::platform
