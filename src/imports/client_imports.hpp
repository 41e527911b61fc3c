#pragma once
// The client-import subsystem's one state object: what its operations need
// from outside, handed in by set-up, and the preset file's store.
#include <memory>

#include "cache/clock.hpp"
#include "ddragon/static_data_store.hpp"
#include "imports/presets.hpp"
#include "lcu/lcu_link.hpp"

namespace tarnwick {

struct ClientImportsPorts {
  std::shared_ptr<LcuLink> link;                 // every League-client request
  std::shared_ptr<StaticDataStore> static_data;  // rune trees and item ids
  std::shared_ptr<Clock> clock;                  // the Swiftplay import's pause
  PresetFiles presets;
};

class ClientImports {
 public:
  explicit ClientImports(ClientImportsPorts ports)
      : link_(std::move(ports.link)),
        static_data_(std::move(ports.static_data)),
        clock_(std::move(ports.clock)),
        presets_(std::move(ports.presets)) {}

  // Shared so a task can keep them alive while it runs.
  const std::shared_ptr<LcuLink>& link() const { return link_; }
  const std::shared_ptr<StaticDataStore>& static_data() const { return static_data_; }
  const std::shared_ptr<Clock>& clock() const { return clock_; }
  PresetStore& presets() { return presets_; }

 private:
  const std::shared_ptr<LcuLink> link_;
  const std::shared_ptr<StaticDataStore> static_data_;
  const std::shared_ptr<Clock> clock_;
  PresetStore presets_;
};

}  // namespace tarnwick
