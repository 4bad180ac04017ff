#pragma once
// Stand-in for the publisher's advertising, analytics and purchase SDK: only its one setup call exists.
#include <functional>

namespace engine {

class PublisherSdk {
public:
    // Sets the SDK up the first time it is called; later calls do nothing.
    static void Initialize();
    static bool IsInitialized();
    // How many times Initialize was called (the setup itself runs once).
    static int InitializeCalls();

    // Runs at the one real setup (tests watch it); empty by default.
    static void SetSetupHandler(std::function<void()> handler);
    static void ResetForTests();
};

}  // namespace engine
