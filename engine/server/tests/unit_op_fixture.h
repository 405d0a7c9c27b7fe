/*
 * SetUp clears the commons and seams, makes a KeldExecutable through its interface and initialises
 * it, in that order. object_ and streams_ are plain pointers to the concrete objects behind the
 * interfaces, and unitOp_ holds the reference. Tests go from a TaggedName to a binding, and from
 * there to its host variable or to the image.
 */
#pragma once
// A unit operation of this process over the test host, initialised, with
// access to its bindings by TaggedName and to their host variables.

#include <gtest/gtest.h>

#include <string>

#include "engine/common/commons.h"
#include "engine/control/seams.h"
#include "engine/server/keld_executable.h"
#include "engine/server/tests/test_host.h"
#include "platform/fileio.h"

namespace keld::engine::server::test {

class UnitOp : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    ASSERT_EQ(platform::makeObject<KeldExecutable>(nullptr, nullptr, IKeldExecutable::kIid,
                                                   unitOp_.out()),
              S_OK);
    object_ = static_cast<KeldExecutable*>(unitOp_.get());
    ASSERT_EQ(unitOp_->Initialize(), S_OK);
    Ref<INORVStreamInformations> s;
    ASSERT_EQ(unitOp_->GetStreamInfoCollection(s), S_OK);
    // The local reference s ends with SetUp, so streams_ is only borrowed and relies on the unit
    // operation to keep the collection.
    streams_ = static_cast<StreamInformations*>(s.get());
    platform::clearErrorInfo();
  }
  void TearDown() override {
    resetSeams();
    platform::closeAllUnits();
    platform::takeIoFailure();
  }

  // Returns the first match, passing over bindings with no variable or an unreadable name. A miss
  // records a failure but does not stop the test, so callers may receive null.
  VariableBinding* binding(const std::string& tagged) {
    for (const auto& b : object_->bindings()) {
      std::string name;
      if (b->variable() != nullptr && platform::succeeded(b->variable()->get_TaggedName(&name)) &&
          name == tagged)
        return b.get();
    }
    ADD_FAILURE() << "no binding " << tagged;
    return nullptr;
  }
  // Throws on a missing binding or another kind of variable, because a reference cannot express
  // "none".
  template <class V> V& variable(const std::string& tagged) {
    VariableBinding* b = binding(tagged);
    V* v = b != nullptr ? dynamic_cast<V*>(b->variable()) : nullptr;
    if (v == nullptr) throw std::runtime_error("no variable of that kind: " + tagged);
    return *v;
  }
  NumericVariable& numeric(const std::string& t) { return variable<NumericVariable>(t); }
  EnumVariable& option(const std::string& t) { return variable<EnumVariable>(t); }
  VectorVariable& vector(const std::string& t) { return variable<VectorVariable>(t); }

  UnitOpImage& image() { return object_->image(); }
  float real(ImageArea a, int i, int j) { return image().real(wordOf(a, i, j)); }

  TestHost host_;
  Ref<IKeldExecutable> unitOp_;
  KeldExecutable* object_ = nullptr;
  StreamInformations* streams_ = nullptr;
};

}  // namespace keld::engine::server::test
