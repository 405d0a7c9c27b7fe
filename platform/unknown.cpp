/*
 * Implements object identity, reference counting and aggregation. Calls on Object go to the outer
 * object when there is one and otherwise to Inner, which owns the real count and deletes the
 * object when it reaches zero.
 */
#include "platform/unknown.h"

namespace keld::platform {

// Pointers to two interfaces of one object can differ, so both are asked for Unknown; two failed
// queries do not count as equal.
bool sameObject(Unknown* a, Unknown* b) {
  if (a == nullptr || b == nullptr)
    return a == b;
  Ref<Unknown> ua;
  Ref<Unknown> ub;
  a->queryInterface(Unknown::kIid, ua.out());
  b->queryInterface(Unknown::kIid, ub.out());
  return ua && ua == ub;
}

Object::~Object() {
  if (module_ != nullptr)
    module_->unlock();
}

HResult Object::queryInterface(const Guid& iid, void** object) {
  if (outer_ != nullptr)
    return outer_->queryInterface(iid, object);
  return inner_.queryInterface(iid, object);
}

std::uint32_t Object::addRef() {
  if (outer_ != nullptr)
    return outer_->addRef();
  return inner_.addRef();
}

std::uint32_t Object::release() {
  if (outer_ != nullptr)
    return outer_->release();
  return inner_.release();
}

HResult Object::Inner::queryInterface(const Guid& iid, void** object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  if (iid == Unknown::kIid) {
    // The identity of an aggregated part is its inner unknown; of a plain
    // object, the object itself.
    if (self_.outer_ != nullptr)
      *object = static_cast<Unknown*>(this);
    else
      *object = static_cast<Unknown*>(&self_);
  } else {
    *object = self_.findInterface(iid);
    // queryOther's giver has already added the reference, so this returns before the counting
    // below.
    if (*object == nullptr)
      return self_.queryOther(iid, object);
  }
  if (*object == nullptr)
    return E_NOINTERFACE;
  // The pointer handed out counts on the object whose interface it is.
  if (iid == Unknown::kIid && self_.outer_ != nullptr)
    addRef();
  else
    self_.addRef();
  return S_OK;
}

std::uint32_t Object::Inner::addRef() {
  return self_.refs_.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint32_t Object::Inner::release() {
  // Release ordering makes other threads' earlier writes visible before the delete.
  const std::uint32_t left = self_.refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0)
    delete &self_;
  return left;
}

HResult Object::construct(Object* object, ModuleLockCount* module, Unknown* outer, const Guid& iid,
                          void** result) {
  object->module_ = module;
  if (module != nullptr)
    module->lock();
  // Set before finalConstruct, so that interfaces queried there already answer for the outer
  // object.
  object->outer_ = outer;
  // The count goes 0, 1, 2 with the query, then back to 1 for the caller; on failure it returns to
  // 0 and the object is deleted.
  Unknown* inner = object->innerUnknown();
  inner->addRef(); // holds the object through finalConstruct
  HResult hr = object->finalConstruct();
  if (succeeded(hr))
    hr = inner->queryInterface(iid, result);
  inner->release(); // the last reference when anything failed
  return hr;
}

} // namespace keld::platform
