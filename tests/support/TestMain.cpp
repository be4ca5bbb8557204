/*
 * Serves as the single entry point of the test executables. With "worker:<name>" first, it runs
 * that registered worker on the remaining arguments. With no argument, it runs every registered
 * class and returns the sum of their failures. Otherwise it runs only the class named first.
 */
#include "TestMain.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstring>

namespace orv::test {
// These maps are function-local statics, so Registrar objects built during other files' static
// initialisation always find them constructed.
std::map<std::string, Factory>& registry() {
    static std::map<std::string, Factory> r;
    return r;
}
std::map<std::string, Worker>& workers() {
    static std::map<std::string, Worker> w;
    return w;
}
} // namespace orv::test

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc >= 2 && std::strncmp(argv[1], "worker:", 7) == 0) {
        const auto w = orv::test::workers().find(argv[1] + 7);
        if (w == orv::test::workers().end()) {
            std::fprintf(stderr, "no worker %s\n", argv[1] + 7);
            // Exit code 2 marks an unknown worker or class name.
            return 2;
        }
        return w->second(argc - 2, argv + 2);
    }
    auto& reg = orv::test::registry();
    if (argc < 2) {
        int failed = 0;
        for (auto& [name, make] : reg) {
            auto obj = make();
            // With no arguments given, each class sees only the program name, so QtTest runs it
            // with default options.
            failed += QTest::qExec(obj.get(), 1, argv);
        }
        return failed;
    }
    const auto it = reg.find(argv[1]);
    if (it == reg.end()) {
        std::fprintf(stderr, "no test class %s\n", argv[1]);
        return 2;
    }
    auto obj = it->second();
    // QtTest sees the program name and the options after the class name.
    argv[1] = argv[0];
    return QTest::qExec(obj.get(), argc - 1, argv + 1);
}
