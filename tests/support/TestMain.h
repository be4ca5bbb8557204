#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orv::test {

// Each test class registers itself; one executable per folder runs the class named on its
// command line, so CTest lists every class as a test of its own.
using Factory = std::function<std::unique_ptr<QObject>()>;
std::map<std::string, Factory>& registry();

// Helpers run in processes of their own (tests of several workstations): the executable
// started with "worker:<name>" and arguments runs the named function instead of a test.
using Worker = std::function<int(int argc, char** argv)>;
std::map<std::string, Worker>& workers();

struct WorkerRegistrar {
    WorkerRegistrar(const char* name, Worker w) { workers()[name] = std::move(w); }
};

struct Registrar {
    Registrar(const char* name, Factory f) { registry()[name] = std::move(f); }
};

} // namespace orv::test

#define ORV_TEST(Class)                                                                            \
    static ::orv::test::Registrar orvRegistrar##Class(#Class,                                      \
                                                      [] { return std::make_unique<Class>(); });
