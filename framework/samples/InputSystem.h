#pragma once
// The injection samples' input: a plain component on the system object (so the container offers
// it to `In` points) that reads W, S, D and A into its InputData once a frame.

#include <memory>

#include "engine/core/Behaviour.h"
#include "framework/samples/InputData.h"

namespace Template {

class InputSystem : public engine::Behaviour {
 public:
  // Null until the component has started.
  const Template::InputData* InputData() const { return _inputData.get(); }

  // Before the default order, so the samples that read it see this frame's keys.
  int ExecutionOrder() const override { return -10; }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::unique_ptr<Template::InputData> _inputData;
};

}  // namespace Template
