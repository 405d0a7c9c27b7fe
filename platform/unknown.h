#pragma once
// Reference-counted objects with interface queries.
//
// An interface is an abstract class deriving virtually from Unknown with a
// static `kIid`, its identifier. queryInterface(iid, &p) stores a pointer to
// exactly that interface type (as void*) with one reference added, or gives
// E_NOINTERFACE; Ref<T> holds a counted reference and asks for interfaces by
// their type. Objects are implemented on Object, which keeps the count, can
// live inside an aggregate (its interfaces then answer for the outer object),
// and keeps a server module's lock count while it lives.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/guid.h"
#include "platform/hresult.h"

namespace keld::platform {

class Unknown {
public:
  static constexpr Guid kIid = makeGuid("{00000000-0000-0000-C000-000000000046}");

  virtual HResult queryInterface(const Guid& iid, void** object) = 0;
  virtual std::uint32_t addRef() = 0;
  virtual std::uint32_t release() = 0;

protected:
  virtual ~Unknown() = default;
};

// A counted reference to an interface.
template <class T> class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Adds a reference to p.
  explicit Ref(T* p) : p_(p) {
    if (p_ != nullptr)
      p_->addRef();
  }
  // Takes over a reference that the caller already holds.
  static Ref adopt(T* p) {
    Ref r;
    r.p_ = p;
    return r;
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() { reset(); }

  void reset() {
    if (T* p = std::exchange(p_, nullptr))
      p->release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Gives up the reference without releasing it.
  T* detach() { return std::exchange(p_, nullptr); }

  // The slot for an out parameter (`void** object`) that receives a reference
  // to this interface type: ptr->queryInterface(T::kIid, ref.out()).
  class OutSlot {
  public:
    explicit OutSlot(Ref& r) : ref_(r) {}
    ~OutSlot() { ref_ = Ref::adopt(static_cast<T*>(raw_)); }
    operator void**() { return &raw_; }

  private:
    Ref& ref_;
    void* raw_ = nullptr;
  };
  OutSlot out() { return OutSlot(*this); }

  // Another interface of the same object, or null.
  template <class I> Ref<I> query() const {
    Ref<I> r;
    if (p_ != nullptr)
      p_->queryInterface(I::kIid, r.out());
    return r;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }

private:
  T* p_ = nullptr;
};

// Asks an object for an interface; the result code of the query.
template <class I> HResult queryInterface(Unknown* from, Ref<I>& out) {
  out.reset();
  if (from == nullptr)
    return E_POINTER;
  return from->queryInterface(I::kIid, out.out());
}

// Two interface pointers of one object: the same IUnknown.
bool sameObject(Unknown* a, Unknown* b);

// The number of live objects and server locks of one server library.
class ModuleLockCount {
public:
  void lock() { count_.fetch_add(1, std::memory_order_relaxed); }
  void unlock() { count_.fetch_sub(1, std::memory_order_acq_rel); }
  long value() const { return count_.load(std::memory_order_acquire); }

private:
  std::atomic<long> count_{0};
};

// The base of every object. A class derives from Object and its interfaces
// and answers findInterface() for them (offerInterfaces helps); Unknown is
// answered here. Create objects with makeObject<T>().
class Object : public virtual Unknown {
public:
  HResult queryInterface(const Guid& iid, void** object) override;
  std::uint32_t addRef() override;
  std::uint32_t release() override;

  // The object's own unknown, which holds its life and its own interfaces
  // also when it is part of an aggregate (what the outer object keeps).
  Unknown* innerUnknown() { return &inner_; }

protected:
  Object() : inner_(*this) {}
  ~Object() override;

  // The object's interface for the identifier, as a void* of that interface
  // type (no reference added), or nullptr.
  virtual void* findInterface(const Guid& iid) = 0;
  // Interfaces the object gives out from elsewhere (an aggregated inner
  // object's), asked after findInterface(); the reference is added by the giver.
  virtual HResult queryOther(const Guid& iid, void** object) {
    (void)iid;
    (void)object;
    return E_NOINTERFACE;
  }
  // Runs after construction under a temporary reference; a failure destroys
  // the object and is what creation returns.
  virtual HResult finalConstruct() { return S_OK; }

private:
  template <class T, class... Args>
  friend HResult makeObject(ModuleLockCount*, Unknown*, const Guid&, void**, Args&&...);

  class Inner final : public Unknown {
  public:
    explicit Inner(Object& self) : self_(self) {}
    HResult queryInterface(const Guid& iid, void** object) override;
    std::uint32_t addRef() override;
    std::uint32_t release() override;

  private:
    Object& self_;
  };

  // Finishes a newly made object: lock, aggregate, finalConstruct, the interface.
  static HResult construct(Object* object, ModuleLockCount* module, Unknown* outer, const Guid& iid,
                           void** result);

  std::atomic<std::uint32_t> refs_{0};
  Unknown* outer_ = nullptr; // not counted: the outer object holds this one
  ModuleLockCount* module_ = nullptr;
  Inner inner_;
};

// Finds the interface among those listed: findInterface() of a class that has
// these interfaces reads `return offerInterfaces<IFoo, IBar>(this, iid);`.
template <class... Interfaces, class Self> void* offerInterfaces(Self* self, const Guid& iid) {
  void* found = nullptr;
  ((found == nullptr && iid == Interfaces::kIid
        ? (found = static_cast<void*>(static_cast<Interfaces*>(self)))
        : nullptr),
   ...);
  return found;
}

// Creates an object of class T and returns its interface iid. With an outer
// object the new object becomes part of that aggregate and only Unknown may be
// asked for (anything else gives CLASS_E_NOAGGREGATION); the result is then
// the inner unknown. A class that cannot be aggregated declares
// `static constexpr bool kAggregatable = false;`. While the object lives it
// holds a lock on `module` (when given).
template <class T, class... Args>
HResult makeObject(ModuleLockCount* module, Unknown* outer, const Guid& iid, void** result,
                   Args&&... args) {
  if (result == nullptr)
    return E_POINTER;
  *result = nullptr;
  if (outer != nullptr) {
    if constexpr (requires { T::kAggregatable; }) {
      if (!T::kAggregatable)
        return CLASS_E_NOAGGREGATION;
    }
    if (iid != Unknown::kIid)
      return CLASS_E_NOAGGREGATION;
  }
  T* object = new (std::nothrow) T(std::forward<Args>(args)...);
  if (object == nullptr)
    return E_OUTOFMEMORY;
  return Object::construct(object, module, outer, iid, result);
}

// makeObject for use inside this process: the object's interface I.
template <class T, class I, class... Args> Ref<I> makeRef(Args&&... args) {
  Ref<I> r;
  makeObject<T>(nullptr, nullptr, I::kIid, r.out(), std::forward<Args>(args)...);
  return r;
}

} // namespace keld::platform
