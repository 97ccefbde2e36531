#pragma once
// A clean engine and an empty store of its own per test, with the trace captured.  Whatever the
// engine opens lazily lands in a scratch folder, never in the player's store.
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/engine/support/EngineTest.h"

#include <string>
#include <vector>

namespace game::test {

class GameTest : public ae::test::EngineTest {
protected:
    void SetUp() override {
        ae::test::EngineTest::SetUp();
        ::setenv("AEROSTAT_STORE", scratch_.file("default.sqlite").c_str(), 1);
        store().open(storePath());
        ae::Trace::instance().clear();
        ae::Trace::instance().setCapture(true);
    }
    void TearDown() override {
        ae::Trace::instance().setCapture(false);
        ae::Trace::instance().clear();
        ae::test::EngineTest::TearDown();
        // The application object lives for the process on the phone; here each test makes its own.
        delete ae::Application::shared();
        store().close();
    }

    static ae::KeyValueStore& store() { return ae::KeyValueStore::shared(); }
    std::string storePath() const { return scratch_.file("store.sqlite"); }

    // The captured trace lines whose event is `event` (without their frame number).
    static std::vector<std::string> traced(const std::string& event) {
        std::vector<std::string> out;
        for (const auto& line : ae::Trace::instance().lines()) {
            const auto space = line.find(' ');
            const std::string rest = line.substr(space + 1);
            if (rest == event || rest.rfind(event + " ", 0) == 0) out.push_back(rest);
        }
        return out;
    }
    // The captured trace without frame numbers.
    static std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const auto& line : ae::Trace::instance().lines()) out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }

private:
    storetest::ScratchDir scratch_;
};

} // namespace game::test
