// A module for testing the runtime itself without a toolkit, so that every
// interpreter the tests run on loads it: a plain class whose methods do the
// least, or one runtime operation.
#include "runtime/deliverable.hpp"

namespace {

void body(rt::Module& m) {
    m.set("Plain", rt::ClassBuilder(m.name(), "Plain", rt::builtin("object"))
                       .method("noop", {"self"}, [](py::object) {})
                       .method("echo", {"self", "value"}, [](py::object, py::object value) { return value; })
                       .method("field", {"self"}, [](py::object self) { return rt::get(self, RT_S("x")); })
                       .method("say", {"self", "first", "second"},
                               [](py::object, py::object first, py::object second) { rt::print({first, second}); })
                       .method("call_one", {"self", "f", "arg"},
                               [](py::object, py::object f, py::object arg) { return rt::call_one(f, arg); })
                       .method("call_two", {"self", "f", "first", "second"},
                               [](py::object, py::object f, py::object first, py::object second) {
                                   return rt::call(f, {first, second});
                               })
                       .build());
}

}  // namespace

DELIVERABLE(RtPlain, body)
