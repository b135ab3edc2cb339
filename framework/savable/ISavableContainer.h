#pragma once
// What the save worker reads from the store, from its own thread.

#include <cstdint>

#include "framework/savable/DataSource.h"

namespace Template {

class ISavableContainer {
 public:
  virtual ~ISavableContainer() = default;
  // The change counter: every Save and Delete adds 1.
  virtual std::uint64_t SavedTimes() const = 0;
  // A consistent copy of the table set (the counts and the array references), taken under the
  // store's lock. Until ReleaseDataSource(copy), the store leaves the copied arrays unchanged:
  // it copies a value array before writing into it in place.
  virtual Template::DataSource DataSource() = 0;
  virtual void ReleaseDataSource(const Template::DataSource& copy) = 0;
};

// A DataSource copy that releases itself.
class PinnedDataSource {
 public:
  explicit PinnedDataSource(ISavableContainer& container) : _container(container), _data(container.DataSource()) {}
  ~PinnedDataSource() { _container.ReleaseDataSource(_data); }
  PinnedDataSource(const PinnedDataSource&) = delete;
  PinnedDataSource& operator=(const PinnedDataSource&) = delete;

  const Template::DataSource& operator*() const { return _data; }
  const Template::DataSource* operator->() const { return &_data; }

 private:
  ISavableContainer& _container;
  Template::DataSource _data;
};

}  // namespace Template
